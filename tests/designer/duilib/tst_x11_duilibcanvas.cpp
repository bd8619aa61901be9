// The Duilib canvas beside its palette under a window manager, driven by real pointer and
// keyboard input (xdotool through ZQTest::X11Pointer), on the main window of a new "dezu"
// project: a drag from the palette, a handle drag, a middle-button pan, the arrow keys and
// Ctrl+S. The steps run in order on one design, as a user would go.

#include "duilibdesigncanvas.h"
#include "duilibtoolbox.h"
#include "projectmanager.h"
#include "x11pointer.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

// Drives a palette and a canvas, laid side by side in one window, with real input and checks both
// the live design and the saved file. QtTest runs the private slots in the order they are
// declared, and each builds on the state the earlier ones left. The palette drag creates the
// button and keeps it in m_button; the later slots resize it, move it and save it, and the last
// one only scrolls the view. A slot that uses m_button first checks that it still exists.
// Positions go from item coordinates through viewPoint() to viewport coordinates, which is what
// the pointer steps are given.
class TestX11DuilibCanvas : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paletteDragLandsInClientArea();
    void handleDragResizes();
    void arrowKeysThenCtrlSSave();
    void middleDragPans();

private:
    DuilibComponentWidget *clientArea() const;
    QPoint viewPoint(const QGraphicsItem *item, const QPointF &local) const;

    QTemporaryDir m_dir;
    ProjectManager m_projects;
    QWidget m_window;
    DuilibToolBox *m_palette = nullptr;
    DuilibDesignCanvas *m_canvas = nullptr;
    QString m_windowFile;
    // Becomes null by itself if the canvas deletes the button, so the later slots fail on their
    // first check instead of using a dangling pointer.
    QPointer<DuilibComponentWidget> m_button;
};

void TestX11DuilibCanvas::initTestCase()
{
    // The input arrives through the X server, so another platform plugin would never receive it.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZQ_REQUIRE_X11_POINTER();

    ZQ::ProjectInfo project;
    project.name = QStringLiteral("演示工程");
    project.path = m_dir.filePath(project.name);
    project.uiBackend = QStringLiteral("dezu");
    project.targetPlatform = QStringLiteral("x64");
    project.version = QStringLiteral("1.0.0");
    project.unicode = true;
    QVERIFY(m_projects.createProject(project));
    m_windowFile = project.path + QStringLiteral("/ui/主窗口.xml");

    auto *layout = new QHBoxLayout(&m_window);
    m_palette = new DuilibToolBox(&m_window);
    m_palette->setFixedWidth(220);
    m_canvas = new DuilibDesignCanvas(&m_window);
    layout->addWidget(m_palette);
    layout->addWidget(m_canvas, 1);
    m_window.resize(1300, 800);
    QVERIFY2(m_canvas->loadFromFile(m_windowFile), qPrintable(m_canvas->lastError()));
    // Loading must leave the design unmodified, or the later checks of isModified() would prove
    // nothing about the drop or the save.
    QVERIFY(!m_canvas->isModified());
    m_window.show();
    m_window.activateWindow();
    // Key events go to the active window, so the steps must not begin before the window manager
    // has activated this one.
    QVERIFY(QTest::qWaitForWindowActive(&m_window));
    QVERIFY(clientArea());
}

DuilibComponentWidget *TestX11DuilibCanvas::clientArea() const
{
    DuilibComponentWidget *root = m_canvas->rootComponent();
    // The client area is the second child of the root's first child. QList::value() gives a null
    // pointer for an index out of range, so a design with another structure yields null here.
    DuilibComponentWidget *outer = root ? root->childComponents().value(0) : nullptr;
    return outer ? outer->childComponents().value(1) : nullptr;
}

QPoint TestX11DuilibCanvas::viewPoint(const QGraphicsItem *item, const QPointF &local) const
{
    return m_canvas->mapFromScene(item->mapToScene(local));
}

void TestX11DuilibCanvas::paletteDragLandsInClientArea()
{
    QTreeWidget *tree = m_palette->tree();
    // The search includes nested entries, and the size check below makes sure that the text names
    // exactly one of them.
    const QList<QTreeWidgetItem *> found
        = tree->findItems(QStringLiteral("按钮"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    // visualItemRect() is in the coordinates of the tree's viewport, so the drag has to start from
    // that viewport and not from the tree itself.
    const QPoint from = tree->visualItemRect(found.first()).center();
    DuilibComponentWidget *client = clientArea();
    QVERIFY(client->childComponents().isEmpty());
    const QPoint to = viewPoint(client, client->boundingRect().center());

    // Started without waiting: the drag runs Qt's own loop until the drop.
    ZQTest::X11Pointer pointer;
    pointer.dragTo(tree->viewport(), from, m_canvas->viewport(), to);
    pointer.start();
    QVERIFY2(pointer.waitForFinished(), qPrintable(pointer.errorText()));
    // The drop may still be in the event queue when the pointer has finished, so the count is
    // polled.
    QTRY_COMPARE(client->childComponents().size(), 1);

    m_button = client->childComponents().first();
    QCOMPARE(m_button->controlType(), DuilibControlType::Button);
    // Stacked by the client area's layout (inset 8) whatever the drop point.
    QCOMPARE(m_button->pos(), QPointF(8, 8));
    QCOMPARE(m_button->size(), QSizeF(120, 34));
    QCOMPARE(m_canvas->selectedComponents(), QList<DuilibComponentWidget *> {m_button});
    QVERIFY(m_canvas->isModified());
}

void TestX11DuilibCanvas::handleDragResizes()
{
    QVERIFY(m_button);
    QVERIFY(m_button->isComponentSelected());
    // Dragging handle 5 changes width and height and leaves the position alone. The moves are
    // offsets from the grab point and do not add up: the last one, (40, 20), turns 120 x 34 into
    // 160 x 54, whatever the stop at (10, 5) did before.
    const QPoint handle = viewPoint(m_button, m_button->handleRect(5).center());
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_canvas->viewport(), handle)
        .press()
        .moveTo(m_canvas->viewport(), handle + QPoint(10, 5))
        .moveTo(m_canvas->viewport(), handle + QPoint(40, 20))
        .release();
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    QTRY_COMPARE(m_button->attribute(QStringLiteral("width")), QStringLiteral("160"));
    QCOMPARE(m_button->attribute(QStringLiteral("height")), QStringLiteral("54"));
    QCOMPARE(m_button->pos(), QPointF(8, 8));
}

void TestX11DuilibCanvas::arrowKeysThenCtrlSSave()
{
    QVERIFY(m_button);
    ZQTest::X11Pointer pointer;
    // The point (60, 20) lies well inside the 160 x 54 button. The click also gives the canvas the
    // keyboard focus that the keys need.
    pointer.moveTo(m_canvas->viewport(), viewPoint(m_button, QPointF(60, 20)))
        .click()
        .key(QStringLiteral("Right"))
        .key(QStringLiteral("Right"))
        .key(QStringLiteral("shift+Down"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    // From (8, 8), each plain arrow key moves by 1 and the one with Shift by 5: x is 8 + 1 + 1 =
    // 10 and y is 8 + 5 = 13.
    QTRY_COMPARE(m_button->pos(), QPointF(10, 13));
    QVERIFY(m_canvas->hasFocus());

    pointer.key(QStringLiteral("ctrl+s"));
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    // The modified flag set since the drop clears only once the save is done, so the file is not
    // read before this.
    QTRY_VERIFY(!m_canvas->isModified());
    QCOMPARE(m_canvas->currentFilePath(), m_windowFile);

    // Opened again: the button is in the client area with its new size.
    DuilibDesignCanvas reopened;
    QVERIFY(reopened.loadFromFile(m_windowFile));
    DuilibComponentWidget *root = reopened.rootComponent();
    const DuilibComponentWidget *client
        = root->childComponents().value(0)->childComponents().value(1);
    QCOMPARE(client->childComponents().size(), 1);
    const DuilibComponentWidget *button = client->childComponents().first();
    QCOMPARE(button->controlType(), DuilibControlType::Button);
    QCOMPARE(button->attribute(QStringLiteral("width")), QStringLiteral("160"));
    QCOMPARE(button->attribute(QStringLiteral("text")), QStringLiteral("Button"));
    QVERIFY(!reopened.isModified());
}

void TestX11DuilibCanvas::middleDragPans()
{
    // A smaller window makes the design overflow the view. Both scroll ranges must exceed 100, so
    // that the expected values 50 and 40 are not cut off at the end of a range.
    m_window.resize(700, 500);
    QScrollBar *horizontal = m_canvas->horizontalScrollBar();
    QScrollBar *vertical = m_canvas->verticalScrollBar();
    QTRY_VERIFY(horizontal->maximum() > 100 && vertical->maximum() > 100);
    // Starting from zero makes the final scroll values equal to the distance dragged.
    horizontal->setValue(0);
    vertical->setValue(0);

    const QPoint start(300, 300);
    ZQTest::X11Pointer pointer;
    pointer.moveTo(m_canvas->viewport(), start)
        .press(Qt::MiddleButton)
        .moveTo(m_canvas->viewport(), start - QPoint(20, 10))
        .moveTo(m_canvas->viewport(), start - QPoint(50, 40))
        .release(Qt::MiddleButton);
    QVERIFY2(pointer.run(), qPrintable(pointer.errorText()));
    // The content follows the pointer: 50 left and 40 up shows what lay right and below.
    QTRY_COMPARE(horizontal->value(), 50);
    QCOMPARE(vertical->value(), 40);
    // Releasing the button must also end the panning state, which shows in the cursor.
    QCOMPARE(m_canvas->viewport()->cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(TestX11DuilibCanvas)
#include "tst_x11_duilibcanvas.moc"
