// A user's work on each designer, tried as a new user would with real pointer and keyboard input
// (xdotool through ZQTest::X11Pointer) on one window that holds the palette, the canvas and the
// property panel: two controls dragged from the palette, the button moved, the text box resized
// by its corner handle, both selected by a rubber band and their tops aligned from the
// right-click menu, Ctrl+Z and Ctrl+Y, the button copied and pasted (legacy only: the native
// designer has no clipboard), a new text typed into the panel's text row and committed by a
// click on the canvas, the design saved and reopened in a fresh canvas. With ZQ_KEEP_SCREENSHOTS
// set, the window is written there after each step (walkthrough_<look>_<nn>_<step>.png).

#include "componentwidget.h"
#include "designcanvas.h"
#include "palettesearch.h"
#include "panelfixture.h"
#include "propertyeditor.h"
#include "propertyeditors.h"
#include "toolbox.h"
#include "x11pointer.h"
#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"
#include "zqwinpropertypanel.h"
#include "zqwintoolbox.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <memory>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool run(ZQTest::X11Pointer &pointer)
{
    const bool ok = pointer.run();
    if (!ok)
        qWarning("%s", qPrintable(pointer.errorText()));
    return ok;
}

// A palette drag to a viewport point; the drag runs Qt's own loop until the drop.
bool paletteDrag(QTreeWidget *tree, const QString &category, const QString &text, QWidget *viewport,
                 QPoint to)
{
    QTreeWidgetItem *entry = ZQTest::treeEntry(tree, category, text);
    if (!entry)
        return false;
    tree->scrollToItem(entry);
    ZQTest::X11Pointer pointer;
    pointer.dragTo(tree->viewport(), tree->visualItemRect(entry).center(), viewport, to);
    pointer.start();
    const bool ok = pointer.waitForFinished();
    if (!ok)
        qWarning("%s", qPrintable(pointer.errorText()));
    return ok;
}

// A left drag in steps, as a hand makes it.
bool drag(QWidget *viewport, QPoint from, QPoint by)
{
    ZQTest::X11Pointer pointer;
    pointer.moveTo(viewport, from).press();
    for (int step = 1; step <= 4; ++step)
        pointer.moveTo(viewport, from + by * step / 4);
    pointer.release();
    return run(pointer);
}

// A right click at the point, then the menu entries of the path clicked as each menu shows.
bool menuPath(QWidget *viewport, QPoint at, const QStringList &path)
{
    ZQTest::X11Pointer rightClick, onEntry;
    int level = 0;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || onEntry.isRunning() || level >= path.size())
            return;
        if (level > 0 && menu->title() != path.at(level - 1))
            return;
        for (QAction *action : menu->actions()) {
            if (action->text() == path.at(level)) {
                onEntry.moveTo(menu, menu->actionGeometry(action).center()).click();
                onEntry.start();
                ++level;
                return;
            }
        }
    });
    poll.start();
    // A menu left open would hold the test.
    QTimer::singleShot(ZQTest::wineWaitMs() / 4, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    rightClick.moveTo(viewport, at).click(Qt::RightButton);
    rightClick.start();
    const bool done = QTest::qWaitFor(
        [&] { return level == path.size() && !onEntry.isRunning() && !rightClick.isRunning(); },
        ZQTest::wineWaitMs() / 4);
    return done && !QApplication::activePopupWidget();
}

bool keys(const QString &chord)
{
    ZQTest::X11Pointer pointer;
    pointer.key(chord);
    return run(pointer);
}

// "id x,y wxh text" of a design's components, for comparing a reopened one.
template<class Item, class Describe>
QStringList summary(const QList<Item *> &items, Describe describe)
{
    QStringList lines;
    for (Item *item : items)
        lines << describe(item);
    return lines;
}

} // namespace

class TestX11DesignWalkthrough : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void legacyDesigner();
    void nativeDesigner();

private:
    void shot(QWidget &window, const QString &look, const QString &step);

    QTemporaryDir m_dir;
    int m_shot = 0;
};

void TestX11DesignWalkthrough::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ZQ_REQUIRE_X11_POINTER();
    QVERIFY(m_dir.isValid());
}

void TestX11DesignWalkthrough::shot(QWidget &window, const QString &look, const QString &step)
{
    const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    if (keep.isEmpty())
        return;
    QDir().mkpath(keep);
    ++m_shot;
    window.grab().save(QDir(keep).filePath(
        u("walkthrough_%1_%2_%3.png").arg(look).arg(m_shot, 2, 10, QLatin1Char('0')).arg(step)));
}

void TestX11DesignWalkthrough::legacyDesigner()
{
    // The window as the main window wires it: the panel follows the canvas's selection.
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *palette = new ToolBox(&window);
    palette->setFixedWidth(220);
    palette->categoryItem(u("基础组件"))->setExpanded(true);
    auto *canvas = new DesignCanvas;
    auto *panel = new PropertyEditor;
    panel->setupUi();
    panel->setFixedWidth(320);
    layout->addWidget(palette);
    layout->addWidget(canvas, 1);
    layout->addWidget(panel);
    connect(canvas, &DesignCanvas::selectionChanged, panel,
            [=] { panel->setComponent(canvas->selectedComponents().value(0)); });
    canvas->setSceneRect(QRectF(0, 0, 1200, 900));
    canvas->addComponent(ZQ::Window, QPoint(10, 10));
    canvas->setModified(false);
    window.setGeometry(0, 0, 1500, 820);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget *viewport = canvas->viewport();
    const auto view = [&](QPointF scene) { return canvas->mapFromScene(scene); };
    QUndoStack *undo = canvas->undoStack();

    // 1. Two controls from the palette (the legacy designer undoes no addition).
    QVERIFY(paletteDrag(palette->tree(), u("基础组件"), u("按钮"), viewport, view({100, 100})));
    QTRY_VERIFY(canvas->componentById(u("按钮1")));
    ComponentWidget *button = canvas->componentById(u("按钮1"));
    QCOMPARE(button->scenePos(), QPointF(100, 100));
    QCOMPARE(undo->count(), 0);
    QVERIFY(paletteDrag(palette->tree(), u("基础组件"), u("文本框"), viewport, view({300, 200})));
    QTRY_VERIFY(canvas->componentById(u("文本框1")));
    ComponentWidget *edit = canvas->componentById(u("文本框1"));
    QCOMPARE(edit->scenePos(), QPointF(300, 200));
    QCOMPARE(undo->count(), 0);
    shot(window, u("legacy"), u("dropped"));

    // 2. The button moved by a drag: on the 4-pixel grid, one step.
    QVERIFY(drag(viewport, view(button->sceneBoundingRect().center()), QPoint(41, 21)));
    // The step is pushed at the release, which can come after the moves that placed the button.
    QTRY_COMPARE(undo->count(), 1);
    QCOMPARE(button->scenePos(), QPointF(140, 120));
    shot(window, u("legacy"), u("moved"));

    // 3. The text box resized by its bottom-right handle once selected.
    ZQTest::X11Pointer pointer;
    pointer.moveTo(viewport, view(edit->sceneBoundingRect().center())).click();
    QVERIFY(run(pointer));
    QTRY_COMPARE(canvas->selectedComponents(), QList<ComponentWidget *> {edit});
    const QSizeF before = edit->size();
    const QRectF r = edit->sceneBoundingRect();
    QVERIFY(drag(viewport, view(QPointF(r.right() - 1, r.bottom() - 1)), QPoint(41, 21)));
    QTRY_VERIFY(edit->size() != before);
    QTRY_COMPARE(undo->count(), 2);
    const QRectF resized = edit->sceneBoundingRect();
    QCOMPARE(edit->scenePos(), QPointF(300, 200));
    QCOMPARE(int(resized.right()) % 4, 0);
    QCOMPARE(int(resized.bottom()) % 4, 0);
    QVERIFY(qAbs(edit->size().width() - before.width() - 41) <= 2);
    QVERIFY(qAbs(edit->size().height() - before.height() - 21) <= 2);
    shot(window, u("legacy"), u("resized"));

    // 4. Both by a rubber band from outside the window.
    pointer.moveTo(viewport, view({860, 700}))
        .press()
        .moveTo(viewport, view({600, 500}))
        .moveTo(viewport, view({90, 90}))
        .release();
    QVERIFY(run(pointer));
    QTRY_COMPARE(canvas->selectedComponents().size(), 2);
    QVERIFY(canvas->selectedComponents().contains(button));
    QVERIFY(canvas->selectedComponents().contains(edit));
    QCOMPARE(undo->count(), 2);
    shot(window, u("legacy"), u("banded"));

    // 5. Their tops aligned from the right-click menu: one step.
    QVERIFY(
        menuPath(viewport, view(button->sceneBoundingRect().center()), {u("对齐"), u("顶对齐")}));
    QTRY_COMPARE(edit->scenePos().y(), button->scenePos().y());
    QCOMPARE(button->scenePos(), QPointF(140, 120));
    QCOMPARE(undo->count(), 3);
    shot(window, u("legacy"), u("aligned"));

    // 6. Ctrl+Z takes the alignment back, Ctrl+Y makes it again.
    QTRY_VERIFY(canvas->hasFocus());
    QVERIFY(keys(u("ctrl+z")));
    QTRY_COMPARE(edit->scenePos(), QPointF(300, 200));
    QVERIFY(keys(u("ctrl+y")));
    QTRY_COMPARE(edit->scenePos(), QPointF(300, 120));
    shot(window, u("legacy"), u("undone-redone"));

    // 7. The button copied and pasted: a new name, 20 right and down. A click beside the window
    // first, as a click in a selection keeps it.
    pointer.moveTo(viewport, view({860, 300})).click();
    QVERIFY(run(pointer));
    QTRY_VERIFY(canvas->selectedComponents().isEmpty());
    pointer.moveTo(viewport, view(button->sceneBoundingRect().center())).click();
    QVERIFY(run(pointer));
    QTRY_COMPARE(canvas->selectedComponents(), QList<ComponentWidget *> {button});
    QVERIFY(keys(u("ctrl+c")));
    QVERIFY(keys(u("ctrl+v")));
    QTRY_COMPARE(canvas->components().size(), 4);
    ComponentWidget *copy = canvas->components().last();
    QCOMPARE(copy->componentType(), ZQ::Button);
    QVERIFY(copy->componentId() != button->componentId());
    QCOMPARE(copy->scenePos(), button->scenePos() + QPointF(20, 20));
    QCOMPARE(canvas->selectedComponents(), QList<ComponentWidget *> {copy});
    shot(window, u("legacy"), u("pasted"));

    // 8. A new text typed into the panel's text row; a click on the canvas commits it. (Latin
    // letters: xdotool drops the first of several Chinese characters typed in one go.)
    pointer.moveTo(viewport, view(button->sceneBoundingRect().center() - QPointF(20, 0))).click();
    QVERIFY(run(pointer));
    QTRY_COMPARE(canvas->selectedComponents(), QList<ComponentWidget *> {button});
    auto *text = qobject_cast<StringPropertyEditor *>(panel->editors().value(u("text")));
    QVERIFY(text);
    QLineEdit *field = text->lineEdit();
    QTRY_VERIFY(field->isVisible());
    pointer.moveTo(field, QPoint(10, field->height() / 2)).click().key(u("ctrl+a"));
    pointer.type(u("Submit"));
    QVERIFY(run(pointer));
    QTRY_COMPARE(field->text(), u("Submit"));
    pointer.moveTo(viewport, view({860, 300})).click();
    QVERIFY(run(pointer));
    QTRY_COMPARE(button->getProperty(u("text")).toString(), u("Submit"));
    shot(window, u("legacy"), u("typed"));

    // 9. Saved as the main window's Save does, reopened in a fresh canvas.
    const QString path = m_dir.filePath(u("主窗口.zui"));
    canvas->setFilePath(path);
    QVERIFY2(canvas->saveCurrentFile(), qPrintable(canvas->lastError()));
    QVERIFY(!canvas->isModified());
    const auto describe = [](ComponentWidget *c) {
        return u("%1 %2,%3 %4x%5 %6")
            .arg(c->componentId())
            .arg(c->scenePos().x())
            .arg(c->scenePos().y())
            .arg(c->size().width())
            .arg(c->size().height())
            .arg(c->getProperty(u("text")).toString());
    };
    DesignCanvas reopened;
    QVERIFY2(reopened.loadFromFile(path), qPrintable(reopened.lastError()));
    QCOMPARE(summary(reopened.components(), describe), summary(canvas->components(), describe));
    const QString again = m_dir.filePath(u("again.zui"));
    QVERIFY2(reopened.saveToFile(again), qPrintable(reopened.lastError()));
    QCOMPARE(readAll(again), readAll(path));
    shot(window, u("legacy"), u("saved"));
}

void TestX11DesignWalkthrough::nativeDesigner()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *palette = new ZQWinToolBox(&window);
    palette->setFixedWidth(220);
    auto *canvas = new ZQWinDesignCanvas(&window);
    auto *panel = new ZQWinPropertyPanel(canvas, &window);
    panel->setFixedWidth(340);
    layout->addWidget(palette);
    layout->addWidget(canvas, 1);
    layout->addWidget(panel);
    // As the main window drives it: the first selected control is the panel's target.
    connect(canvas, &ZQWinDesignCanvas::selectionChanged, panel, [=] {
        if (ZQWinComponentWidget *first = canvas->selection().value(0))
            panel->setTarget(first);
        else
            panel->clearTarget();
    });
    window.setGeometry(0, 0, 1600, 820);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    canvas->ensureVisible(QRectF(-50, -50, 1, 1), 0, 0);
    QWidget *viewport = canvas->viewport();
    ZQWinComponentWidget *win = canvas->mainWindowItem();
    QVERIFY(win);
    const auto view = [&](const ZQWinComponentWidget *item, QPointF local) {
        return canvas->mapFromScene(item->mapToScene(local));
    };
    QUndoStack *undo = canvas->undoStack();
    const int start = undo->count();

    // 1. Two controls from the palette, window-local on the 10-pixel grid, one step each.
    QVERIFY(paletteDrag(palette->tree(), u("基础组件"), u("按钮"), viewport, view(win, {101, 99})));
    QTRY_COMPARE(canvas->components().size(), 2);
    ZQWinComponentWidget *button = canvas->components().last();
    QCOMPARE(button->id(), u("按钮1"));
    QCOMPARE(button->pos(), QPointF(100, 100));
    QVERIFY(
        paletteDrag(palette->tree(), u("基础组件"), u("文本框"), viewport, view(win, {300, 200})));
    QTRY_COMPARE(canvas->components().size(), 3);
    ZQWinComponentWidget *edit = canvas->components().last();
    QCOMPARE(edit->pos(), QPointF(300, 200));
    QCOMPARE(undo->count(), start + 2);
    // The first save names the file; Ctrl+S saves there later.
    const QString path = m_dir.filePath(u("主窗口.zqwin"));
    QVERIFY2(canvas->saveToFile(path), qPrintable(canvas->lastError()));
    shot(window, u("native"), u("dropped"));

    // 2. The button moved by a drag, snapped on release.
    QVERIFY(drag(viewport, view(button, {30, 12}), QPoint(61, 39)));
    QTRY_COMPARE(undo->count(), start + 3);
    QCOMPARE(button->pos(), QPointF(160, 140));
    shot(window, u("native"), u("moved"));

    // 3. The text box resized by its bottom-right handle once selected.
    ZQTest::X11Pointer pointer;
    pointer.moveTo(viewport, view(edit, {20, 8})).click();
    QVERIFY(run(pointer));
    QTRY_COMPARE(canvas->selection(), QList<ZQWinComponentWidget *> {edit});
    const QSizeF before = edit->size();
    QVERIFY(drag(viewport, view(edit, {before.width() - 2, before.height() - 2}), QPoint(40, 20)));
    QTRY_COMPARE(undo->count(), start + 4);
    QCOMPARE(edit->size(), before + QSizeF(40, 20));
    QCOMPARE(edit->pos(), QPointF(300, 200));
    shot(window, u("native"), u("resized"));

    // 4. Both by a rubber band from left of the window.
    pointer.moveTo(viewport, view(win, {-30, 60}))
        .press()
        .moveTo(viewport, view(win, {-10, 70}))
        .moveTo(viewport, view(win, {400, 300}))
        .release();
    QVERIFY(run(pointer));
    QTRY_COMPARE(canvas->selection().size(), 2);
    QVERIFY(canvas->selection().contains(button));
    QVERIFY(canvas->selection().contains(edit));
    shot(window, u("native"), u("banded"));

    // 5. Tops aligned from the right-click menu: one step.
    QVERIFY(menuPath(viewport, view(button, {30, 12}), {u("对齐"), u("顶对齐")}));
    QTRY_COMPARE(edit->pos().y(), button->pos().y());
    QCOMPARE(undo->count(), start + 5);
    const QPointF aligned = edit->pos();
    shot(window, u("native"), u("aligned"));

    // 6. Ctrl+Z and Ctrl+Y.
    QTRY_VERIFY(canvas->hasFocus());
    QVERIFY(keys(u("ctrl+z")));
    QTRY_COMPARE(edit->pos(), QPointF(300, 200));
    QVERIFY(keys(u("ctrl+y")));
    QTRY_COMPARE(edit->pos(), aligned);
    shot(window, u("native"), u("undone-redone"));

    // 7. A new text typed into the panel's text row; a click on the canvas commits it as one
    // step. (Latin letters: xdotool drops the first of several Chinese characters.)
    pointer.moveTo(viewport, view(win, {600, 400})).click();
    QVERIFY(run(pointer));
    pointer.moveTo(viewport, view(button, {30, 12})).click();
    QVERIFY(run(pointer));
    QTRY_COMPARE(panel->target(), button);
    auto *text = qobject_cast<QLineEdit *>(ZQTest::panelField(panel, u("文本 / 标题")));
    QVERIFY(text);
    panel->editorPage()->ensureWidgetVisible(text);
    const int typedAt = undo->count();
    pointer.moveTo(text, text->rect().center()).click().key(u("ctrl+a")).type(u("Submit"));
    QVERIFY(run(pointer));
    QTRY_COMPARE(text->text(), u("Submit"));
    pointer.moveTo(viewport, view(win, {600, 400})).click();
    QVERIFY(run(pointer));
    QTRY_COMPARE(button->getProperty(u("text")).toString(), u("Submit"));
    QCOMPARE(undo->count(), typedAt + 1);
    QCOMPARE(undo->undoText(), u("修改属性"));
    shot(window, u("native"), u("typed"));

    // 8. Ctrl+S saves to the file of the first save; the main window first commits what the
    // panel still holds.
    panel->syncToTarget();
    QTRY_VERIFY(canvas->hasFocus());
    QVERIFY(canvas->isModified());
    QVERIFY(keys(u("ctrl+s")));
    QTRY_VERIFY(!canvas->isModified());
    const auto describe = [](ZQWinComponentWidget *c) {
        return u("%1 %2,%3 %4x%5 %6")
            .arg(c->id())
            .arg(c->pos().x())
            .arg(c->pos().y())
            .arg(c->size().width())
            .arg(c->size().height())
            .arg(c->getProperty(u("text")).toString());
    };
    ZQWinDesignCanvas reopened;
    QVERIFY2(reopened.loadFromFile(path), qPrintable(reopened.lastError()));
    QCOMPARE(summary(reopened.components(), describe), summary(canvas->components(), describe));
    const QString again = m_dir.filePath(u("again.zqwin"));
    QVERIFY2(reopened.saveToFile(again), qPrintable(reopened.lastError()));
    QCOMPARE(readAll(again), readAll(path));
    shot(window, u("native"), u("saved"));
}

QTEST_MAIN(TestX11DesignWalkthrough)
#include "tst_x11_design_walkthrough.moc"
