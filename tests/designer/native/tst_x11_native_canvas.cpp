// The native canvas with its palette in one shown window under a window manager, driven by real
// pointer and keyboard input (xdotool through ZQTest::X11Pointer): a drag from the palette, the
// rubber band, Ctrl-click, a control's drag and Ctrl+Z, the right-click menu's alignment, and the
// arrow-key nudge. The steps build on each other, in the order they are declared. With
// ZQ_KEEP_SCREENSHOTS set, the canvas before the first step and after the last is written there
// (native_canvas_before.png, native_canvas_after.png).

#include "palettesearch.h"
#include "x11pointer.h"
#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"
#include "zqwintoolbox.h"

#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

class TestX11NativeCanvas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void paletteDragCreatesTableSnapped();
    void rubberBandFromOutsideTheWindow();
    void ctrlClickAddsToTheSelection();
    void dragIsOneStepAndCtrlZTakesItBack();
    void rightClickAlignLeft();
    void shiftRightNudges();

private:
    QPoint viewPoint(const ZQWinComponentWidget *item, const QPointF &local) const
    {
        return m_canvas->mapFromScene(item->mapToScene(local));
    }
    void keepScreenshot(const QString &name) const;

    QWidget m_window;
    ZQWinToolBox *m_palette = nullptr;
    ZQWinDesignCanvas *m_canvas = nullptr;
    QPointer<ZQWinComponentWidget> m_table;
    QPointer<ZQWinComponentWidget> m_button;
};

void TestX11NativeCanvas::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZQ_REQUIRE_X11_POINTER();
    qRegisterMetaType<ZQWinComponentWidget *>();
    auto *layout = new QHBoxLayout(&m_window);
    m_palette = new ZQWinToolBox(&m_window);
    m_palette->setFixedWidth(220);
    m_canvas = new ZQWinDesignCanvas(&m_window);
    layout->addWidget(m_palette);
    layout->addWidget(m_canvas, 1);
    m_window.resize(1300, 820);
    m_window.show();
    m_window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
    m_canvas->ensureVisible(QRectF(-50, -50, 1, 1), 0, 0);
    keepScreenshot(QStringLiteral("native_canvas_before.png"));
}

void TestX11NativeCanvas::cleanupTestCase()
{
    keepScreenshot(QStringLiteral("native_canvas_after.png"));
    ZQTest::waitForClearButtonFade(m_palette->searchEdit());
}

void TestX11NativeCanvas::keepScreenshot(const QString &name) const
{
    const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    if (keep.isEmpty())
        return;
    QDir().mkpath(keep);
    QVERIFY(m_canvas->grab().save(QDir(keep).filePath(name)));
}

void TestX11NativeCanvas::paletteDragCreatesTableSnapped()
{
    QTreeWidget *tree = m_palette->tree();
    QTreeWidgetItem *entry
        = ZQTest::treeEntry(tree, QStringLiteral("数据与容器"), QStringLiteral("表格"));
    QVERIFY(entry);
    const QPoint from = tree->visualItemRect(entry).center();
    ZQWinComponentWidget *window = m_canvas->mainWindowItem();
    const QPoint to = viewPoint(window, QPointF(104, 197));

    // Started without waiting: the drag runs Qt's own loop until the drop.
    ZQTest::X11Pointer pointer;
    pointer.dragTo(tree->viewport(), from, m_canvas->viewport(), to);
    pointer.start();
    QVERIFY2(pointer.waitForFinished(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_canvas->components().size(), 2);

    m_table = m_canvas->components().last();
    QCOMPARE(m_table->id(), QStringLiteral("表格1"));
    QCOMPARE(m_table->parentItem(), window);
    // The drop point on the 10-pixel grid of the scene, the window being at (10, 10).
    QCOMPARE(m_table->pos(), QPointF(100, 200));
    QCOMPARE(m_canvas->selection(), QList<ZQWinComponentWidget *> {m_table.data()});
    QVERIFY(m_canvas->isModified());
}

void TestX11NativeCanvas::rubberBandFromOutsideTheWindow()
{
    QVERIFY(m_table);
    m_canvas->clearSelection();
    ZQWinComponentWidget *window = m_canvas->mainWindowItem();
    // Left of the window's frame, then right and down into the table.
    const QPoint start = viewPoint(window, QPointF(-30, 150));
    const QPoint end = viewPoint(window, QPointF(140, 260));
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_canvas->viewport(), start)
        .press()
        .moveTo(m_canvas->viewport(), start + QPoint(20, 10))
        .moveTo(m_canvas->viewport(), end)
        .release();
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_canvas->selection(), QList<ZQWinComponentWidget *> {m_table.data()});
    QVERIFY(!window->isComponentSelected());
}

void TestX11NativeCanvas::ctrlClickAddsToTheSelection()
{
    QVERIFY(m_table);
    m_button = m_canvas->addComponent(ZQWinControlType::Button, QPointF(20, 60), true);
    const QPoint onButton = viewPoint(m_button, QPointF(50, 16));
    const QPoint onTable = viewPoint(m_table, QPointF(180, 110));
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_canvas->viewport(), onButton).click();
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_canvas->selection(), QList<ZQWinComponentWidget *> {m_button.data()});
    pointer.keyDown(QStringLiteral("ctrl"))
        .moveTo(m_canvas->viewport(), onTable)
        .click()
        .keyUp(QStringLiteral("ctrl"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_canvas->selection(),
                 (QList<ZQWinComponentWidget *> {m_button.data(), m_table.data()}));
    // A press does not move: no geometry step came of the clicks.
    QCOMPARE(m_canvas->undoStack()->undoText(), QStringLiteral("添加组件"));
}

void TestX11NativeCanvas::dragIsOneStepAndCtrlZTakesItBack()
{
    QVERIFY(m_button);
    const int steps = m_canvas->undoStack()->count();
    const QPoint grab = viewPoint(m_button, QPointF(50, 16));
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_canvas->viewport(), grab)
        .press()
        .moveTo(m_canvas->viewport(), grab + QPoint(10, 5))
        .moveTo(m_canvas->viewport(), grab + QPoint(40, 30))
        .moveTo(m_canvas->viewport(), grab + QPoint(61, 39))
        .release();
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_button->pos(), QPointF(80, 100)); // snapped on release
    QCOMPARE(m_canvas->undoStack()->count(), steps + 1);
    QCOMPARE(m_canvas->undoStack()->undoText(), QStringLiteral("移动或调整大小"));
    QTRY_VERIFY(m_canvas->hasFocus());

    pointer.key(QStringLiteral("ctrl+z"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_button->pos(), QPointF(20, 60));
    QCOMPARE(m_canvas->undoStack()->index(), steps);
}

void TestX11NativeCanvas::rightClickAlignLeft()
{
    QVERIFY(m_button && m_table);
    m_canvas->selectComponent(m_button, false);
    m_canvas->selectComponent(m_table, true);
    QVERIFY(m_button->pos().x() != m_table->pos().x());

    // The menu runs its own loop inside the right press: the clicks on its entries are started
    // from a timer once each menu is shown.
    ZQTest::X11Pointer rightClick, onAlign, onLeft;
    int phase = 0;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || onAlign.isRunning() || onLeft.isRunning())
            return;
        if (phase == 0) {
            for (QAction *action : menu->actions()) {
                if (action->text() == QStringLiteral("对齐")) {
                    onAlign.moveTo(menu, menu->actionGeometry(action).center()).click();
                    onAlign.start();
                    phase = 1;
                }
            }
        } else if (phase == 1 && menu->title() == QStringLiteral("对齐")) {
            for (QAction *action : menu->actions()) {
                if (action->text() == QStringLiteral("左对齐")) {
                    onLeft.moveTo(menu, menu->actionGeometry(action).center()).click();
                    onLeft.start();
                    phase = 2;
                }
            }
        }
    });
    poll.start();
    // A menu left open would hold the test: it closes after a generous wait.
    QTimer::singleShot(ZQTest::wineWaitMs() / 4, this, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    rightClick.moveTo(m_canvas->viewport(), viewPoint(m_button, QPointF(50, 16)))
        .click(Qt::RightButton);
    rightClick.start();
    QTRY_VERIFY_WITH_TIMEOUT(phase == 2 && !onLeft.isRunning()
                                 && !QApplication::activePopupWidget(),
                             ZQTest::wineWaitMs() / 4 + 2000);
    poll.stop();
    QVERIFY2(rightClick.waitForFinished(), qPrintable(rightClick.errorText()));
    QCOMPARE(m_canvas->selection().size(), 2); // the right click kept both
    QTRY_COMPARE(m_table->pos().x(), 20.0);
    QCOMPARE(m_button->pos().x(), 20.0);
    QCOMPARE(m_canvas->undoStack()->undoText(), QStringLiteral("左对齐"));
}

void TestX11NativeCanvas::shiftRightNudges()
{
    QVERIFY(m_button && m_table);
    const QPointF button = m_button->pos();
    const QPointF table = m_table->pos();
    m_canvas->setFocus();
    QTRY_VERIFY(m_canvas->hasFocus());
    ZQTest::X11Pointer pointer;
    pointer.key(QStringLiteral("shift+Right"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_button->pos(), button + QPointF(5, 0));
    QCOMPARE(m_table->pos(), table + QPointF(5, 0));
    QCOMPARE(m_canvas->undoStack()->undoText(), QStringLiteral("微调移动"));
}

QTEST_MAIN(TestX11NativeCanvas)
#include "tst_x11_native_canvas.moc"
