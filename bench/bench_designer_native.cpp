// The native designer's item previews: each of the eleven kinds painted at its default size,
// selected (dashed frame, handles and, for controls, the name tag), and a picture box showing a
// picture from the warm picture cache. And its canvas with 500 controls of mixed kinds in one
// window, in an offscreen 1600 × 1200 view: one drag frame of a control (its move step and the
// full repaint of the viewport), the undo of a "左对齐" over all of them with the repaint, a save
// with its trace, and a load.
//
// Goals: at most 0.2 ms per item; the picture box with its picture at most 0.3 ms. A drag frame
// at most 8 ms, the undo of the alignment at most 16 ms, a save at most 50 ms, a load at most
// 100 ms.
//
// Ctrl+A over 200 controls and one arrow-key step of all of them, each with the repaint: one
// frame (16.7 ms) each of the GUI thread's CPU time; Ctrl+A also with the property panel following
// the selection as the main window has it follow.
//
// Where a goal is given, the GUI thread's CPU time of the timed part is printed as "ours_ms",
// with "goal_ms" and "ratio" (ours over the goal).
//
// And its property panel, shown: setTarget of a label (the largest set of rows: the visibility
// of every row and every editor loaded) at most 10 ms; syncToTarget with nothing to write (its
// two trace lines included) at most 2 ms.

#include "goalclock.h"
#include "widgetbenchmain.h"
#include "zqwincomponentfactory.h"
#include "zqwindesigncanvas.h"
#include "zqwinpropertypanel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QUndoStack>

#include <memory>

namespace {

// The item painted as a view paints it: over its whole bounding rectangle, the item's own
// origin on a whole pixel as on the canvas (a half-pixel shift would put every edge of the
// picture between pixels).
struct PaintTarget
{
    explicit PaintTarget(ZQWinComponentWidget *item)
        : image(item->boundingRect().toAlignedRect().size(), QImage::Format_ARGB32_Premultiplied)
        , origin(item->boundingRect().toAlignedRect().topLeft())
    {
    }

    void paint(ZQWinComponentWidget *item)
    {
        QPainter painter(&image);
        painter.translate(-origin);
        item->paint(&painter, nullptr);
    }

    QImage image;
    QPointF origin;
};

std::unique_ptr<ZQWinComponentWidget> selectedItem(ZQWinControlType type)
{
    std::unique_ptr<ZQWinComponentWidget> item(createZqwinComponent(type));
    item->setId(ZQWinComponentWidget::typeDisplayName(type) + QStringLiteral("1"));
    item->setComponentSelected(true);
    return item;
}

void BM_PaintSelectedKind(benchmark::State &state)
{
    const auto type = ZQWinControlType(state.range(0));
    auto item = selectedItem(type);
    PaintTarget target(item.get());
    target.paint(item.get()); // fonts warm
    GoalClock clock;
    clock.start();
    for (auto _ : state) {
        target.paint(item.get());
        benchmark::ClobberMemory();
    }
    clock.stop();
    clock.report(state, 0.2);
    state.SetLabel(ZQWinComponentWidget::typeDisplayName(type).toStdString());
}
BENCHMARK(BM_PaintSelectedKind)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

void BM_PaintPictureBoxCached(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    QImage picture(300, 200, QImage::Format_ARGB32);
    picture.fill(QColor(40, 160, 90));
    if (!picture.save(path)) {
        state.SkipWithError("cannot write the picture");
        return;
    }
    auto item = selectedItem(ZQWinControlType::PictureBox);
    item->setProperty(QStringLiteral("imagePath"), path);
    PaintTarget target(item.get());
    target.paint(item.get()); // the picture enters the cache
    GoalClock clock;
    clock.start();
    for (auto _ : state) {
        target.paint(item.get());
        benchmark::ClobberMemory();
    }
    clock.stop();
    clock.report(state, 0.3);
    state.SetLabel("300 × 200 PNG scaled into 120 × 120, selected");
}
BENCHMARK(BM_PaintPictureBoxCached)->Unit(benchmark::kMicrosecond);

void sendMouse(ZQWinDesignCanvas &canvas, QEvent::Type type, const QPoint &at,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), canvas.viewport()->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &event);
}

// 500 controls of five kinds, 72 × 32 in cells of 76 × 36, in one window of 1700 × 1000: all of
// them in view, none over another.
std::unique_ptr<ZQWinDesignCanvas> canvasOf500()
{
    auto canvas = std::make_unique<ZQWinDesignCanvas>();
    canvas->resize(1600, 1200);
    canvas->show();
    canvas->mainWindowItem()->resize(1700, 1000);
    const ZQWinControlType kinds[]
        = {ZQWinControlType::Button, ZQWinControlType::Label, ZQWinControlType::TextBox,
           ZQWinControlType::CheckBox, ZQWinControlType::RadioButton};
    for (int i = 0; i < 500; ++i) {
        const QPointF at(20 + (i % 22) * 76, 50 + (i / 22) * 36);
        ZQWinComponentWidget *comp = canvas->addComponent(kinds[i % 5], at, true);
        comp->resize(72, 32);
    }
    canvas->undoStack()->clear();
    QCoreApplication::processEvents();
    return canvas;
}

void BM_NativeCanvasDragFrame(benchmark::State &state)
{
    auto canvas = canvasOf500();
    ZQWinComponentWidget *grip = canvas->components().at(250);
    const QPoint press = canvas->mapFromScene(grip->scenePos() + QPointF(30, 16));
    sendMouse(*canvas, QEvent::MouseButtonPress, press, Qt::LeftButton);
    int frame = 0;
    GoalClock clock;
    clock.start();
    for (auto _ : state) {
        const int offset = (++frame % 2) ? 7 : 3;
        sendMouse(*canvas, QEvent::MouseMove, press + QPoint(offset, offset), Qt::LeftButton);
        canvas->viewport()->repaint();
    }
    clock.stop();
    sendMouse(*canvas, QEvent::MouseButtonRelease, press, Qt::NoButton);
    clock.report(state, 8);
    state.SetLabel("one control of 500, move and full repaint");
}
BENCHMARK(BM_NativeCanvasDragFrame)->Unit(benchmark::kMillisecond);

// The first `count` controls of the 500, the rest deleted.
std::unique_ptr<ZQWinDesignCanvas> canvasOf(int count)
{
    auto canvas = canvasOf500();
    const QList<ZQWinComponentWidget *> components = canvas->components();
    canvas->clearSelection();
    int kept = 0;
    for (ZQWinComponentWidget *comp : components) {
        if (comp->isWindow())
            continue;
        if (++kept > count)
            canvas->selectComponent(comp, true);
    }
    canvas->deleteSelectedComponents();
    canvas->undoStack()->clear();
    QCoreApplication::processEvents();
    return canvas;
}

void sendKey(ZQWinDesignCanvas &canvas, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&canvas, &press);
}

// Times `step` with the viewport's repaint after it, against one frame.
template<typename Prepare, typename Step>
void timeFrames(benchmark::State &state, Prepare prepare, Step step, ZQWinDesignCanvas &canvas)
{
    GoalClock clock;
    for (auto _ : state) {
        prepare();
        const double start = threadSeconds();
        clock.start();
        step();
        canvas.viewport()->repaint();
        clock.stop();
        state.SetIterationTime(threadSeconds() - start);
    }
    state.counters["controls"] = double(canvas.components().size() - 1);
    clock.report(state, 1000.0 / 60.0);
}

// Ctrl+A from an empty selection, each time.
void timeSelectAll(benchmark::State &state, ZQWinDesignCanvas &canvas)
{
    timeFrames(
        state,
        [&] {
            canvas.clearSelection();
            canvas.viewport()->repaint();
        },
        [&] { sendKey(canvas, Qt::Key_A, Qt::ControlModifier); }, canvas);
}

void BM_NativeCanvasSelectAll200(benchmark::State &state)
{
    auto canvas = canvasOf(200);
    timeSelectAll(state, *canvas);
}
BENCHMARK(BM_NativeCanvasSelectAll200)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same with the property panel following the selection as the main window has it follow:
// on every selectionChanged it shows the first selected control.
void BM_NativeCanvasSelectAll200WithPanel(benchmark::State &state)
{
    auto canvas = canvasOf(200);
    ZQWinPropertyPanel panel(canvas.get());
    panel.resize(380, 900);
    panel.show();
    QObject::connect(canvas.get(), &ZQWinDesignCanvas::selectionChanged, &panel, [&] {
        const QList<ZQWinComponentWidget *> selected = canvas->selection();
        if (selected.isEmpty())
            panel.clearTarget();
        else
            panel.setTarget(selected.constFirst());
    });
    QCoreApplication::processEvents();
    timeSelectAll(state, *canvas);
}
BENCHMARK(BM_NativeCanvasSelectAll200WithPanel)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NativeCanvasArrowMove200(benchmark::State &state)
{
    auto canvas = canvasOf(200);
    sendKey(*canvas, Qt::Key_A, Qt::ControlModifier);
    int step = 0;
    timeFrames(
        state, [] {},
        [&] { sendKey(*canvas, (++step % 2) ? Qt::Key_Right : Qt::Key_Left, Qt::NoModifier); },
        *canvas);
}
BENCHMARK(BM_NativeCanvasArrowMove200)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_NativeCanvasUndoAlignLeftOf500(benchmark::State &state)
{
    auto canvas = canvasOf500();
    for (ZQWinComponentWidget *comp : canvas->components()) {
        if (!comp->isWindow())
            canvas->selectComponent(comp, true);
    }
    canvas->alignLeft();
    QUndoStack *stack = canvas->undoStack();
    if (stack->count() != 1 || stack->text(0) != QStringLiteral("左对齐")) {
        state.SkipWithError("the alignment made no single step");
        return;
    }
    GoalClock clock;
    for (auto _ : state) {
        clock.start();
        stack->undo();
        canvas->viewport()->repaint();
        clock.stop();
        state.PauseTiming();
        stack->redo();
        canvas->viewport()->repaint();
        state.ResumeTiming();
    }
    clock.report(state, 16);
    state.SetLabel("undo of a 左对齐 over 500 selected controls and the repaint");
}
BENCHMARK(BM_NativeCanvasUndoAlignLeftOf500)->Unit(benchmark::kMillisecond);

// The trace goes to a private folder of the benchmark's own, as the IDE's goes to the user's.
struct TraceFolder
{
    TraceFolder()
    {
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(
            runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    QTemporaryDir dir;
};

void BM_NativeCanvasSave500(benchmark::State &state)
{
    TraceFolder trace;
    auto canvas = canvasOf500();
    const QString file = trace.dir.filePath(QStringLiteral("主窗口.zqwin"));
    for (auto _ : state) {
        if (!canvas->saveToFile(file)) {
            state.SkipWithError(qPrintable(canvas->lastError()));
            return;
        }
    }
    state.SetLabel("500 controls with the backup and the trace");
}
BENCHMARK(BM_NativeCanvasSave500)->Unit(benchmark::kMillisecond);

void BM_NativeCanvasLoad500(benchmark::State &state)
{
    TraceFolder trace;
    const QString file = trace.dir.filePath(QStringLiteral("主窗口.zqwin"));
    {
        auto source = canvasOf500();
        if (!source->saveToFile(file)) {
            state.SkipWithError(qPrintable(source->lastError()));
            return;
        }
    }
    auto canvas = std::make_unique<ZQWinDesignCanvas>();
    canvas->resize(1600, 1200);
    canvas->show();
    for (auto _ : state) {
        if (!canvas->loadFromFile(file)) {
            state.SkipWithError(qPrintable(canvas->lastError()));
            return;
        }
        // The replaced design's items go too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.SetLabel("500 controls, the last design's items deleted");
}
BENCHMARK(BM_NativeCanvasLoad500)->Unit(benchmark::kMillisecond);

// A canvas with a label and a button, and the panel beside it as the main window shows it.
struct PanelBench
{
    PanelBench()
        : panel(&canvas)
    {
        canvas.resize(1000, 700);
        panel.resize(380, 900);
        canvas.show();
        panel.show();
        label = canvas.addComponent(ZQWinControlType::Label, QPointF(40, 60), true);
        button = canvas.addComponent(ZQWinControlType::Button, QPointF(40, 120), true);
        QCoreApplication::processEvents();
    }

    ZQWinDesignCanvas canvas;
    ZQWinPropertyPanel panel;
    ZQWinComponentWidget *label = nullptr;
    ZQWinComponentWidget *button = nullptr;
};

void BM_NativePanelSetTargetLabel(benchmark::State &state)
{
    PanelBench bench;
    for (auto _ : state) {
        // From another kind each time, so every row's visibility really changes.
        state.PauseTiming();
        bench.panel.setTarget(bench.button);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        bench.panel.setTarget(bench.label);
        // The layout the rows' new visibility asks for, as the next frame would do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}
BENCHMARK(BM_NativePanelSetTargetLabel)->Unit(benchmark::kMillisecond);

void BM_NativePanelSyncNothingToWrite(benchmark::State &state)
{
    PanelBench bench;
    bench.panel.setTarget(bench.label);
    const int steps = bench.canvas.undoStack()->count();
    for (auto _ : state)
        bench.panel.syncToTarget();
    if (bench.canvas.undoStack()->count() != steps)
        state.SkipWithError("the pass wrote a value nobody edited");
}
BENCHMARK(BM_NativePanelSyncNothingToWrite)->Unit(benchmark::kMicrosecond);

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
