// The native property panel beside its canvas in one shown window under a window manager, as
// the main window drives it (the first selected control becomes the target), with real pointer
// and keyboard input: a click selects a control and shows its rows, a typed text is committed
// when the canvas is clicked and repaints the control, Ctrl+Z on the canvas takes it back into
// the field, and Tab walks the rows without writing anything. The steps build on each other.
// With ZQ_KEEP_SCREENSHOTS set, the panel is written there for a button, a label and a table
// (native_panel_button.png, native_panel_label.png, native_panel_table.png).

#include "x11pointer.h"
#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"
#include "zqwinpropertypanel.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QUndoStack>
#include <QtTest>

// QtTest runs the private slots in the order declared here, and no init() resets anything between
// them. The order must stay: the click selects the button that the typing test edits, and the step
// that test pushes is the one Ctrl+Z takes back.
class TestX11NativePanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void clickSelectsAndShowsRows();
    void typedTextCommitsOnCanvasClick();
    void ctrlZOnTheCanvasShowsTheOldText();
    void tabWalksWithoutCommitting();

private:
    QPoint viewPoint(const ZQWinComponentWidget *item, const QPointF &local) const
    {
        return m_canvas->mapFromScene(item->mapToScene(local));
    }
    // The editor widget in the row with this label, or null when no row has it. Callers use the
    // result unchecked, so a renamed label crashes the test instead of failing it.
    QWidget *field(const QString &label) const;
    QLineEdit *textEdit() const
    {
        return qobject_cast<QLineEdit *>(field(QStringLiteral("文本 / 标题")));
    }
    QImage buttonFace() const;
    void keepScreenshots();

    // Parent of the canvas and the panel, which go when it is destroyed with the test object.
    QWidget m_window;
    ZQWinDesignCanvas *m_canvas = nullptr;
    ZQWinPropertyPanel *m_panel = nullptr;
    // Becomes null by itself if the item is deleted, which the first test checks before using it.
    QPointer<ZQWinComponentWidget> m_button;
};

void TestX11NativePanel::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZQ_REQUIRE_X11_POINTER();
    qRegisterMetaType<ZQWinComponentWidget *>();
    auto *layout = new QHBoxLayout(&m_window);
    m_canvas = new ZQWinDesignCanvas(&m_window);
    m_panel = new ZQWinPropertyPanel(m_canvas, &m_window);
    m_panel->setFixedWidth(380);
    layout->addWidget(m_canvas, 1);
    layout->addWidget(m_panel);
    // The panel is the connection's context object, so the lambda is no longer called once the
    // panel is gone.
    connect(m_canvas, &ZQWinDesignCanvas::selectionChanged, m_panel, [this] {
        const auto selection = m_canvas->selection();
        if (selection.isEmpty())
            m_panel->clearTarget();
        else
            m_panel->setTarget(selection.first());
    });
    m_button = m_canvas->addComponent(ZQWinControlType::Button, QPointF(40, 60), true);
    m_button->setProperty(QStringLiteral("text"), QStringLiteral("旧文本"));
    // The first test expects the editor page hidden, so the run has to start with nothing
    // selected.
    m_canvas->clearSelection();
    m_window.resize(1300, 820);
    m_window.show();
    m_window.activateWindow();
    // Typed keys go to the window that has the focus, so no test may start before this one is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
    // Scrolls to the scene's upper left, so that the button at (40, 60) is in the viewport and a
    // real click can reach it.
    m_canvas->ensureVisible(QRectF(-50, -50, 1, 1), 0, 0);
}

void TestX11NativePanel::cleanupTestCase()
{
    // Done after the last test, because the controls added for the pictures would change the
    // selection and the undo stack.
    keepScreenshots();
}

QWidget *TestX11NativePanel::field(const QString &label) const
{
    // If the page's layout is no form, the cast gives null, the loop condition stops at once and
    // the result is null.
    auto *form = qobject_cast<QFormLayout *>(m_panel->editorPage()->widget()->layout());
    for (int row = 0; form && row < form->rowCount(); ++row) {
        QLayoutItem *labelItem = form->itemAt(row, QFormLayout::LabelRole);
        auto *text = labelItem ? qobject_cast<QLabel *>(labelItem->widget()) : nullptr;
        if (text && text->text() == label)
            return form->itemAt(row, QFormLayout::FieldRole)->widget();
    }
    return nullptr;
}

QImage TestX11NativePanel::buttonFace() const
{
    // The mapped rectangle is a polygon, hence boundingRect(). Taking 4 pixels off each side
    // leaves the edge out of the comparison: 100 × 32 would become 92 × 24.
    const QRect rect = m_canvas->mapFromScene(m_button->sceneBoundingRect()).boundingRect();
    return m_canvas->viewport()->grab(rect.adjusted(4, 4, -4, -4)).toImage();
}

void TestX11NativePanel::keepScreenshots()
{
    const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    if (keep.isEmpty())
        return;
    QDir().mkpath(keep);
    const struct
    {
        ZQWinControlType type;
        const char *file;
    } shots[] = {{ZQWinControlType::Button, "native_panel_button.png"},
                 {ZQWinControlType::Label, "native_panel_label.png"},
                 {ZQWinControlType::TableView, "native_panel_table.png"}};
    for (const auto &shot : shots) {
        // The three controls pile up at one place, which does not matter since only the panel is
        // grabbed.
        ZQWinComponentWidget *comp = m_canvas->addComponent(shot.type, QPointF(300, 200), true);
        m_canvas->selectComponent(comp, false);
        // Lets posted layout and update events run before the panel is grabbed.
        QCoreApplication::processEvents();
        m_panel->grab().save(QDir(keep).filePath(QString::fromLatin1(shot.file)));
    }
}

void TestX11NativePanel::clickSelectsAndShowsRows()
{
    QVERIFY(m_button);
    QVERIFY(m_panel->editorPage()->isHidden());
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_canvas->viewport(), viewPoint(m_button, QPointF(50, 16))).click();
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    // The click reaches Qt through the X server some time after run() returns, so the first check
    // after it polls; the ones below follow from the target being set.
    QTRY_COMPARE(m_panel->target(), m_button.data());
    QVERIFY(m_panel->editorPage()->isVisible());
    QVERIFY(m_panel->emptyLabel()->isHidden());
    QCOMPARE(textEdit()->text(), QStringLiteral("旧文本"));
    QVERIFY(field(QStringLiteral("文字对齐"))->isVisible());
    // Rows that do not suit the control are hidden, not removed: field() still finds the title bar
    // colour row for a button.
    QVERIFY(!field(QStringLiteral("标题栏色"))->isVisible());
}

void TestX11NativePanel::typedTextCommitsOnCanvasClick()
{
    QVERIFY(m_panel->target() == m_button);
    // Steps are counted from here, so whatever the setup left on the stack does not matter.
    const int steps = m_canvas->undoStack()->count();
    const QImage before = buttonFace();
    QLineEdit *edit = textEdit();
    // The page scrolls; a field outside its visible part could not be hit by the click on its
    // centre.
    m_panel->editorPage()->ensureWidgetVisible(edit);
    ZQTest::X11Pointer pointer;
    // Ctrl+A selects the old text, so the typing replaces it instead of adding to it.
    pointer.moveTo(edit, edit->rect().center())
        .click()
        .key(QStringLiteral("ctrl+a"))
        .type(QStringLiteral("OK Ready"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(edit->text(), QStringLiteral("OK Ready"));
    // Typing alone writes nothing.
    QCOMPARE(m_canvas->undoStack()->count(), steps);

    // The click goes to the same button, so the field loses the focus while the target stays and
    // the text is written to the right control.
    pointer.moveTo(m_canvas->viewport(), viewPoint(m_button, QPointF(50, 16))).click();
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_button->getProperty("text").toString(), QStringLiteral("OK Ready"));
    QCOMPARE(m_canvas->undoStack()->count(), steps + 1);
    QCOMPARE(m_canvas->undoStack()->undoText(), QStringLiteral("修改属性"));
    QTRY_VERIFY(buttonFace() != before);
    QCOMPARE(m_panel->target(), m_button.data());
}

void TestX11NativePanel::ctrlZOnTheCanvasShowsTheOldText()
{
    QTRY_VERIFY(m_canvas->hasFocus());
    // Undo moves the index and leaves the count, as the step can still be redone: with one step
    // the index goes from 1 to 0 and the count stays 1.
    const int index = m_canvas->undoStack()->index();
    ZQTest::X11Pointer pointer;
    pointer.key(QStringLiteral("ctrl+z"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_button->getProperty("text").toString(), QStringLiteral("旧文本"));
    QCOMPARE(m_canvas->undoStack()->index(), index - 1);
    QCOMPARE(textEdit()->text(), QStringLiteral("旧文本"));
}

void TestX11NativePanel::tabWalksWithoutCommitting()
{
    const int steps = m_canvas->undoStack()->count();
    // Copies from before the walk, so a value rewritten on leaving a field shows up whichever row
    // did it.
    const auto properties = m_button->properties();
    const QRectF geometry = m_button->geometry();
    QLineEdit *edit = textEdit();
    ZQTest::X11Pointer pointer;
    pointer.moveTo(edit, edit->rect().center()).click();
    for (int i = 0; i < 6; ++i)
        pointer.key(QStringLiteral("Tab"));
    // One step back after six forward also covers leaving a field in the other direction, and the
    // focus ends away from the text field.
    pointer.key(QStringLiteral("shift+Tab"));
    QVERIFY2(pointer.run(30000), qPrintable(pointer.errorText()));
    QTRY_VERIFY(!edit->hasFocus());
    // That nothing happens cannot be polled for; the wait gives a late commit time to arrive
    // before the comparisons.
    QTest::qWait(100);
    QCOMPARE(m_canvas->undoStack()->count(), steps);
    QCOMPARE(m_button->properties(), properties);
    QCOMPARE(m_button->geometry(), geometry);
}

QTEST_MAIN(TestX11NativePanel)
#include "tst_x11_native_panel.moc"
