// The Direct2D palette and canvas side by side under a window manager, driven by real pointer
// and keyboard input (xdotool through ZQTest::X11Pointer): a drag from the palette through Qt's
// drag loop, moving and resizing with the mouse, Ctrl+Z, and a new project's window designed,
// saved and opened again.

#include "d2ddesigncanvas.h"
#include "d2dtoolbox.h"
#include "projecttemplates.h"
#include "x11pointer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

namespace {

QTreeWidgetItem *paletteRow(const D2DToolBox &palette, const QString &text)
{
    const QList<QTreeWidgetItem *> found
        = palette.componentTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

class TestX11D2DCanvas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void droppedButtonLandsAtTheDropPoint();
    void dragMovesAndCtrlZPutsItBack();
    void bottomRightHandleResizes();
    void newProjectWindowDesignedSavedAndOpened();

private:
    // Drags the palette's entry onto the canvas, releasing at the viewport point; the control
    // it added, or null.
    D2DComponentWidget *dropFromPalette(const QString &entry, const QPoint &viewportPoint);
    // The viewport point of a scene point.
    QPoint viewportPoint(const QPointF &scenePoint) const
    {
        return m_canvas->mapFromScene(scenePoint);
    }
    // Presses at from, moves in steps to to and releases there (viewport points).
    bool dragOnCanvas(const QPoint &from, const QPoint &to);

    QWidget m_window;
    D2DToolBox *m_palette = nullptr;
    D2DDesignCanvas *m_canvas = nullptr;
};

void TestX11D2DCanvas::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZQ_REQUIRE_X11_POINTER();
    auto *layout = new QHBoxLayout(&m_window);
    m_palette = new D2DToolBox;
    m_palette->setFixedWidth(200);
    m_canvas = new D2DDesignCanvas;
    layout->addWidget(m_palette);
    layout->addWidget(m_canvas, 1);
    // The main window binds Ctrl+Z to the canvas's own undo stack; so does this window.
    QAction *undo = m_canvas->undoStack()->createUndoAction(&m_window);
    undo->setShortcut(QKeySequence::Undo);
    m_window.addAction(undo);
    m_window.resize(1100, 760);
    m_window.show();
    m_window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
}

void TestX11D2DCanvas::init()
{
    m_canvas->clearComponents();
    m_canvas->undoStack()->clear();
    m_canvas->setCurrentFile(QString());
}

D2DComponentWidget *TestX11D2DCanvas::dropFromPalette(const QString &entry,
                                                      const QPoint &viewportPoint)
{
    QTreeWidgetItem *row = paletteRow(*m_palette, entry);
    if (!row)
        return nullptr;
    QWidget *tree = m_palette->componentTree()->viewport();
    const QPoint start = m_palette->componentTree()->visualItemRect(row).center();
    QWidget *target = m_canvas->viewport();
    const int before = m_canvas->components().size();
    // The drag starts past the start-drag distance and then runs in Qt's own loop; the script
    // goes on meanwhile, so the moves over the canvas reach the drag as a user's would.
    ZQTest::X11Pointer pointer;
    pointer.moveTo(tree, start)
        .press()
        .moveTo(tree, start + QPoint(QApplication::startDragDistance() + 6, 0))
        .moveTo(tree, start + QPoint(QApplication::startDragDistance() + 20, 4))
        .moveTo(target, viewportPoint - QPoint(12, 8))
        .moveTo(target, viewportPoint)
        .release();
    if (!pointer.run()) {
        qWarning("%s", qPrintable(pointer.errorText()));
        return nullptr;
    }
    if (!QTest::qWaitFor([&] { return m_canvas->components().size() > before; }))
        return nullptr;
    return m_canvas->components().last();
}

bool TestX11D2DCanvas::dragOnCanvas(const QPoint &from, const QPoint &to)
{
    QWidget *target = m_canvas->viewport();
    ZQTest::X11Pointer pointer;
    pointer.moveTo(target, from).press();
    for (int step = 1; step <= 4; ++step)
        pointer.moveTo(target, from + (to - from) * step / 4);
    pointer.release();
    const bool ok = pointer.run();
    if (!ok)
        qWarning("%s", qPrintable(pointer.errorText()));
    return ok;
}

void TestX11D2DCanvas::droppedButtonLandsAtTheDropPoint()
{
    const QPoint at = viewportPoint(QPointF(240, 200));
    D2DComponentWidget *button = dropFromPalette(QStringLiteral("按钮"), at);
    QVERIFY(button);
    QCOMPARE(button->controlType(), D2DControlType::Button);
    QCOMPARE(button->name(), QStringLiteral("按钮1"));
    QCOMPARE(button->pos(), m_canvas->mapToScene(at));
    QCOMPARE(button->size(), QSizeF(100, 32));
    QVERIFY(!button->isDesignSelected());
    QCOMPARE(m_canvas->undoStack()->count(), 1);
    QVERIFY(m_canvas->modified());
}

void TestX11D2DCanvas::dragMovesAndCtrlZPutsItBack()
{
    D2DComponentWidget *button
        = dropFromPalette(QStringLiteral("按钮"), viewportPoint(QPointF(300, 260)));
    QVERIFY(button);
    const QPointF dropped = button->pos();
    const int steps = m_canvas->undoStack()->count();

    const QPoint grip = viewportPoint(dropped + QPointF(50, 16));
    QVERIFY(dragOnCanvas(grip, grip + QPoint(30, 20)));
    QTRY_COMPARE(button->pos(), dropped + QPointF(30, 20));
    QVERIFY(button->isDesignSelected());
    QCOMPARE(m_canvas->selectedComponents(), {button});
    QCOMPARE(m_canvas->undoStack()->count(), steps + 1);

    ZQTest::X11Pointer pointer;
    pointer.key(QStringLiteral("ctrl+z"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(button->pos(), dropped);
    QCOMPARE(m_canvas->undoStack()->index(), steps);
}

void TestX11D2DCanvas::bottomRightHandleResizes()
{
    D2DComponentWidget *button
        = dropFromPalette(QStringLiteral("按钮"), viewportPoint(QPointF(260, 300)));
    QVERIFY(button);
    const QPointF place = button->pos();
    // Unselected: a press on the handle selects the button and resizes it at once.
    const QPoint handle = viewportPoint(place + QPointF(100, 32));
    QVERIFY(dragOnCanvas(handle, handle + QPoint(40, 24)));
    QTRY_COMPARE(button->size(), QSizeF(140, 56));
    QCOMPARE(button->pos(), place);
    QVERIFY(button->isDesignSelected());
}

void TestX11D2DCanvas::newProjectWindowDesignedSavedAndOpened()
{
    // As a new d2dwin project leaves it: ui/主窗口.xml from the project's window template.
    QTemporaryDir project;
    QVERIFY(project.isValid());
    QVERIFY(QDir(project.path()).mkpath(QStringLiteral("ui")));
    const QString file = project.filePath(QStringLiteral("ui/主窗口.xml"));
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(ZQ::mainWindowDesignTemplate(QStringLiteral("d2dwin"), QStringLiteral("记账本"))
                      .toUtf8());
    }
    QVERIFY2(m_canvas->loadFromFile(file), qPrintable(m_canvas->lastLoadError()));
    QCOMPARE(m_canvas->components().size(), 1);

    QVERIFY(dropFromPalette(QStringLiteral("按钮"), viewportPoint(QPointF(120, 150))));
    QVERIFY(dropFromPalette(QStringLiteral("文本框"), viewportPoint(QPointF(120, 220))));
    QVERIFY(m_canvas->modified());
    QVERIFY(m_canvas->saveToFile(QString())); // Save All writes to the canvas's file
    QVERIFY(!m_canvas->modified());

    D2DDesignCanvas reopened;
    QVERIFY2(reopened.loadFromFile(file), qPrintable(reopened.lastLoadError()));
    QCOMPARE(reopened.mainWindow()->getProperty(QStringLiteral("text")).toString(),
             QStringLiteral("记账本"));
    const QList<D2DComponentWidget *> components = reopened.components();
    QCOMPARE(components.size(), 3);
    QCOMPARE(components.at(1)->controlType(), D2DControlType::Button);
    QCOMPARE(components.at(1)->name(), QStringLiteral("按钮1"));
    QCOMPARE(components.at(1)->pos(), QPointF(120, 150));
    QCOMPARE(components.at(2)->controlType(), D2DControlType::TextBox);
    QCOMPARE(components.at(2)->name(), QStringLiteral("文本框1"));
    QCOMPARE(components.at(2)->pos(), QPointF(120, 220));
}

QTEST_MAIN(TestX11D2DCanvas)
#include "tst_x11_d2dcanvas.moc"
