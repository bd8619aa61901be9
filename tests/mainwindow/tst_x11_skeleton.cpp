// The main window's keys with real keyboard input under a window manager: the design page's
// Delete and Backspace against a focused text field, the legacy canvas and the component tree,
// and Select-All while the error list shows.

#include "mainwindowfixture.h"

#include "codeeditor.h"
#include "componentwidget.h"
#include "designcanvas.h"
#include "errorlistwidget.h"
#include "outputpanel.h"
#include "propertyeditor.h"
#include "propertyeditors.h"
#include "x11pointer.h"

#include <QDockWidget>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lineEditKeepsItsKeys_data();
    void lineEditKeepsItsKeys();
    void canvasDeletesSelection_data();
    void canvasDeletesSelection();
    void componentTreeDeleteLeavesCanvas();
    void selectAllWithErrorListShowing();

private:
    // A shown, active window on its design page with two buttons on the legacy canvas.
    MainWindow *prepare(ZQTest::MainWindowFixture &fixture, int selected)
    {
        MainWindow *window = fixture.create();
        // The window opens on the welcome page, with its docks hidden: the workspace as a user
        // reaches it.
        window->leaveWelcomePage();
        window->resize(1400, 900);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        DesignCanvas *canvas = window->m_designCanvas;
        ComponentWidget *first = canvas->addComponent(ZQ::Button, QPoint(60, 80));
        ComponentWidget *second = canvas->addComponent(ZQ::Button, QPoint(60, 160));
        if (!first || !second)
            return nullptr;
        canvas->clearSelection();
        canvas->selectComponent(first, false);
        if (selected > 1)
            canvas->selectComponent(second, true);
        return window;
    }
    static int buttonCount(const DesignCanvas *canvas)
    {
        int count = 0;
        for (const ComponentWidget *component : canvas->components())
            count += component->componentType() == ZQ::Button;
        return count;
    }
};

void MainWindowTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZQ_REQUIRE_X11_POINTER();
}

void MainWindowTest::lineEditKeepsItsKeys_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("cursorKey"); // where the cursor goes first

    QTest::newRow("Delete, one selected") << 1 << "Delete"
                                          << "Home";
    QTest::newRow("Delete, two selected") << 2 << "Delete"
                                          << "Home";
    QTest::newRow("Backspace, one selected") << 1 << "BackSpace"
                                             << "End";
    QTest::newRow("Backspace, two selected") << 2 << "BackSpace"
                                             << "End";
}

void MainWindowTest::lineEditKeepsItsKeys()
{
    QFETCH(int, selected);
    QFETCH(QString, key);
    QFETCH(QString, cursorKey);

    ZQTest::MainWindowFixture fixture;
    MainWindow *window = prepare(fixture, selected);
    QVERIFY(window);
    DesignCanvas *canvas = window->m_designCanvas;
    window->m_propertiesDock->raise();
    // The name field of the button the editor shows.
    auto *nameRow = qobject_cast<StringPropertyEditor *>(
        window->m_propertyEditor->editors().value(QStringLiteral("name")));
    QVERIFY(nameRow);
    QLineEdit *field = nameRow->lineEdit();
    window->m_propertyEditor->findChild<QScrollArea *>()->verticalScrollBar()->setValue(0);
    QTRY_VERIFY(field->isVisible());
    const QString before = field->text();
    QVERIFY2(before.startsWith(QStringLiteral("按钮")), qPrintable(before));
    const QString expected = cursorKey == QLatin1String("Home") ? before.mid(1) : before.chopped(1);

    // From elsewhere: a move to where the pointer already is never ends.
    ZQTest::X11Pointer input;
    input.moveTo(window, QPoint(8, 8));
    input.moveTo(field, field->rect().center()).click().key(cursorKey).key(key);
    QVERIFY2(input.run(), qPrintable(input.errorText()));
    QTRY_COMPARE(field->text(), expected);
    QCOMPARE(buttonCount(canvas), 2);
    QCOMPARE(canvas->selectedComponents().size(), selected);
}

void MainWindowTest::canvasDeletesSelection_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("Delete") << "Delete";
    QTest::newRow("Backspace") << "BackSpace";
}

void MainWindowTest::canvasDeletesSelection()
{
    QFETCH(QString, key);

    ZQTest::MainWindowFixture fixture;
    MainWindow *window = prepare(fixture, 2);
    QVERIFY(window);
    DesignCanvas *canvas = window->m_designCanvas;
    canvas->setFocus();
    QTRY_VERIFY(canvas->hasFocus());

    ZQTest::X11Pointer input;
    input.key(key);
    QVERIFY2(input.run(), qPrintable(input.errorText()));
    QTRY_COMPARE(buttonCount(canvas), 0);
    QCOMPARE(canvas->components().size(), 1); // the window stays
}

void MainWindowTest::componentTreeDeleteLeavesCanvas()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = prepare(fixture, 2);
    QVERIFY(window);
    DesignCanvas *canvas = window->m_designCanvas;
    window->m_componentListDock->raise();
    QTRY_VERIFY(window->m_componentTree->isVisible());
    window->m_componentTree->setFocus();
    QTRY_VERIFY(window->m_componentTree->hasFocus());

    // The key is the tree's (its slot decides what the tree's selection loses), not the
    // design page's.
    ZQTest::X11Pointer input;
    input.key(QStringLiteral("Delete"));
    QVERIFY2(input.run(), qPrintable(input.errorText()));
    QTest::qWait(200);
    QCOMPARE(buttonCount(canvas), 2);
    QCOMPARE(canvas->selectedComponents().size(), 2);
}

void MainWindowTest::selectAllWithErrorListShowing()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = prepare(fixture, 1);
    QVERIFY(window);
    OutputPanel *panel = window->m_outputPanel;
    panel->addError(QStringLiteral("/p/a.zc"), 3, 0, QStringLiteral("错误一"));
    panel->addError(QStringLiteral("/p/a.zc"), 5, 0, QStringLiteral("错误二"));
    QCOMPARE(panel->tabWidget()->currentIndex(), int(OutputPanel::ErrorPage));
    ErrorListWidget *errors = panel->errorList();
    errors->clearSelection();

    auto *editor = new CodeEditor;
    editor->setPlainText(QStringLiteral("整数 a = 1\n输出(a)"));
    window->m_editorTabWidget->addTab(editor, QStringLiteral("a.zc"));
    window->m_centralTabWidget->setCurrentIndex(0);
    window->m_editorTabWidget->setCurrentWidget(editor);
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());

    ZQTest::X11Pointer input;
    input.key(QStringLiteral("ctrl+a"));
    QVERIFY2(input.run(), qPrintable(input.errorText()));
    QTRY_COMPARE(editor->textCursor().selectedText(),
                 QStringLiteral("整数 a = 1") + QChar(QChar::ParagraphSeparator)
                     + QStringLiteral("输出(a)"));
    QVERIFY(errors->selectedItems().isEmpty());

    window->m_projectDock->raise();
    QTRY_VERIFY(window->m_projectTree->isVisible());
    window->m_projectTree->setFocus();
    QTRY_VERIFY(window->m_projectTree->hasFocus());
    input.key(QStringLiteral("ctrl+a"));
    QVERIFY2(input.run(), qPrintable(input.errorText()));
    QTRY_COMPARE(errors->selectedItems().size(), 2);
    QVERIFY(errors->hasFocus());
}

QTEST_MAIN(MainWindowTest)
#include "tst_x11_skeleton.moc"
