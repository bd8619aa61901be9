// The legacy designer's item previews: each kind painted at its default size, and a label with
// every text effect at the largest size the property editors allow (glow 32, stroke 8, shadow
// blur 32, 3D depth 16), painted first after a property change and then again unchanged.
//
// Goals: at most 0.2 ms per item at its default size (pictures from a warm cache); the
// label with all effects at most 25 ms for the first paint after a change and 0.5 ms for a
// repaint without change.
//
// The design canvas with 500 components of mixed kinds in an offscreen 1600 x 1200 view: one
// drag frame (a mouse move while moving, the viewport repainted) at most 8 ms with 50 selected
// and 16 ms with all 500; the undo of a move of 500 components with the repaint at most 16 ms;
// relayoutAll over 500 components in 50 layout containers at most 20 ms.
//
// The previews, the drag frames, the undo and the relayout print the GUI thread's CPU time of
// the timed part as "ours_ms", with "goal_ms" and "ratio" (ours over the goal).
//
// The .zui design file of the same 500 components: saveToFile (the JSON text, the ".bak" copy,
// the write through QSaveFile) at most 50 ms; loadFromFile (read, parse, rebuild, tab pages,
// layout pass) at most 100 ms; the first repaint of the viewport after a load at most 30 ms.
//
// The property panel: setComponent of a label (42 rows built) at most 30 ms, of a button after a
// label (the rows torn down and built again) at most 30 ms; refreshValues of a label at most 5 ms.

#include "componentfactory.h"
#include "componentwidget.h"
#include "designcanvas.h"
#include "goalclock.h"
#include "propertyeditor.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const int kinds[]
    = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 21, 22, 26, 27, 28, 29, 30};

void paintOnce(ComponentWidget *item, QImage *image)
{
    QPainter painter(image);
    item->paint(&painter, nullptr);
}

void BM_PaintKind(benchmark::State &state)
{
    std::unique_ptr<ComponentWidget> item(createComponent(kinds[state.range(0)]));
    QImage image(item->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    paintOnce(item.get(), &image); // fonts and pictures warm
    GoalClock clock;
    clock.start();
    for (auto _ : state) {
        paintOnce(item.get(), &image);
        benchmark::ClobberMemory();
    }
    clock.stop();
    clock.report(state, 0.2);
    state.SetLabel(item->typeDisplayName().toStdString());
}
// The argument is an index into the kinds.
BENCHMARK(BM_PaintKind)->DenseRange(0, 24)->Unit(benchmark::kMicrosecond);

std::unique_ptr<ComponentWidget> labelWithAllEffects()
{
    std::unique_ptr<ComponentWidget> label(createComponent(ZQ::Label));
    label->setProperties({{"textGlow", true},
                          {"textGlowSize", 32},
                          {"textStroke", true},
                          {"textStrokeWidth", 8},
                          {"textShadow", true},
                          {"textShadowBlur", 32},
                          {"text3D", true},
                          {"text3DDepth", 16}});
    return label;
}

void BM_LabelEffectsFirstPaint(benchmark::State &state)
{
    auto label = labelWithAllEffects();
    QImage image(label->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    int round = 0;
    GoalClock clock;
    clock.start();
    for (auto _ : state) {
        label->setProperty("text", (++round % 2) ? QStringLiteral("标签") : QStringLiteral("标题"));
        paintOnce(label.get(), &image);
        benchmark::ClobberMemory();
    }
    clock.stop();
    clock.report(state, 25);
    state.SetLabel("glow 32, stroke 8, blur 32, depth 16; a text change, then the paint");
}
BENCHMARK(BM_LabelEffectsFirstPaint)->Unit(benchmark::kMillisecond);

void BM_LabelEffectsRepaint(benchmark::State &state)
{
    auto label = labelWithAllEffects();
    QImage image(label->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    paintOnce(label.get(), &image);
    GoalClock clock;
    clock.start();
    for (auto _ : state) {
        paintOnce(label.get(), &image);
        benchmark::ClobberMemory();
    }
    clock.stop();
    clock.report(state, 0.5);
    state.SetLabel("the same label painted again without a change");
}
BENCHMARK(BM_LabelEffectsRepaint)->Unit(benchmark::kMicrosecond);

void sendMouse(DesignCanvas &canvas, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), canvas.viewport()->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &event);
}

// 500 components of mixed kinds (no label effects) on a main window large enough for them.
std::unique_ptr<DesignCanvas> canvasOf500()
{
    auto canvas = std::make_unique<DesignCanvas>();
    canvas->resize(1600, 1200);
    canvas->show();
    canvas->setCanvasSize(1540, 1120);
    canvas->addComponent(ZQ::Window, QPoint(10, 10));
    const ZQ::ComponentType kinds[]
        = {ZQ::Button, ZQ::Label, ZQ::TextBox, ZQ::CheckBox, ZQ::Panel, ZQ::GroupBox};
    // A grid of 25 x 20 cells of 60 x 52, each component 56 x 44: all of them in view, none
    // over another.
    for (int i = 0; i < 500; ++i) {
        const QPointF at(20 + (i % 25) * 60, 48 + (i / 25) * 52);
        ComponentWidget *component = canvas->addComponent(kinds[i % 6], canvas->mapFromScene(at));
        component->setProperty(QStringLiteral("width"), 56);
        component->setProperty(QStringLiteral("height"), 44);
    }
    QCoreApplication::processEvents();
    return canvas;
}

void selectFirst(DesignCanvas &canvas, int count)
{
    canvas.clearSelection();
    const QList<ComponentWidget *> components = canvas.components();
    for (int i = 1; i <= count && i < components.size(); ++i)
        canvas.selectComponent(components.at(i), true);
}

void BM_CanvasDragFrame(benchmark::State &state)
{
    auto canvas = canvasOf500();
    selectFirst(*canvas, int(state.range(0)));
    ComponentWidget *grip = canvas->selectedComponents().first();
    const QPoint press = canvas->mapFromScene(grip->scenePos() + QPointF(20, 10));
    sendMouse(*canvas, QEvent::MouseButtonPress, press, Qt::LeftButton);
    int frame = 0;
    GoalClock clock;
    clock.start();
    for (auto _ : state) {
        const int offset = (++frame % 2) ? 7 : 3;
        sendMouse(*canvas, QEvent::MouseMove, press + QPoint(offset, offset), Qt::LeftButton);
        canvas->viewport()->repaint();
    }
    // Against the goal: the GUI thread's CPU time of a frame.
    clock.stop();
    sendMouse(*canvas, QEvent::MouseButtonRelease, press, Qt::NoButton);
    clock.report(state, state.range(0) <= 50 ? 8 : 16);
    state.SetLabel(std::to_string(state.range(0)) + " of 500 selected, move and full repaint");
}
BENCHMARK(BM_CanvasDragFrame)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_CanvasUndoMoveOf500(benchmark::State &state)
{
    auto canvas = canvasOf500();
    selectFirst(*canvas, 500);
    ComponentWidget *grip = canvas->selectedComponents().first();
    const QPoint press = canvas->mapFromScene(grip->scenePos() + QPointF(20, 10));
    sendMouse(*canvas, QEvent::MouseButtonPress, press, Qt::LeftButton);
    sendMouse(*canvas, QEvent::MouseMove, press + QPoint(8, 8), Qt::LeftButton);
    sendMouse(*canvas, QEvent::MouseButtonRelease, press + QPoint(8, 8), Qt::NoButton);
    QUndoStack *stack = canvas->undoStack();
    if (stack->count() != 1 || stack->text(0) != QStringLiteral("移动 500 个组件")) {
        state.SkipWithError("the drag made no move entry of 500");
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
    state.SetLabel("undo of a MoveComponentsCommand of 500 and the repaint");
}
BENCHMARK(BM_CanvasUndoMoveOf500)->Unit(benchmark::kMillisecond);

void BM_CanvasRelayout500In50(benchmark::State &state)
{
    auto canvas = std::make_unique<DesignCanvas>();
    canvas->resize(1600, 1200);
    canvas->setCanvasSize(1540, 1120);
    canvas->addComponent(ZQ::Window, QPoint(10, 10));
    // 50 horizontal layouts of 300 x 100, each over 9 buttons: 500 components in all.
    for (int c = 0; c < 50; ++c) {
        const QPointF origin(20 + (c % 5) * 300, 50 + (c / 5) * 108);
        ComponentWidget *layout
            = canvas->addComponent(ZQ::HorizontalLayout, canvas->mapFromScene(origin));
        layout->setProperty(QStringLiteral("width"), 296);
        layout->setProperty(QStringLiteral("height"), 104);
        layout->setProperty(QStringLiteral("flexWrap"), true);
        for (int m = 0; m < 9; ++m) {
            ComponentWidget *button = canvas->addComponent(
                ZQ::Button,
                canvas->mapFromScene(origin + QPointF(8 + (m % 3) * 90, 8 + (m / 3) * 30)));
            button->setProperty(QStringLiteral("width"), 80);
            button->setProperty(QStringLiteral("height"), 24);
        }
    }
    canvas->relayoutAll(); // the members become the layouts' child items
    GoalClock clock;
    clock.start();
    for (auto _ : state) {
        canvas->relayoutAll();
        benchmark::ClobberMemory();
    }
    clock.stop();
    clock.report(state, 20);
    state.SetLabel("relayoutAll, 500 components in 50 layout containers");
}
BENCHMARK(BM_CanvasRelayout500In50)->Unit(benchmark::kMillisecond);

// The 500 components saved once, for the loads.
QString saved500(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("Main.zui"));
    auto canvas = canvasOf500();
    return canvas->saveToFile(path) ? path : QString();
}

void BM_CanvasSave500(benchmark::State &state)
{
    QTemporaryDir dir;
    auto canvas = canvasOf500();
    const QString path = dir.filePath(QStringLiteral("Main.zui"));
    if (!canvas->saveToFile(path)) {
        state.SkipWithError("the first save failed");
        return;
    }
    for (auto _ : state) {
        if (!canvas->saveToFile(path)) {
            state.SkipWithError("a save failed");
            return;
        }
    }
    state.SetLabel("saveToFile of 500 components, " + std::to_string(QFileInfo(path).size() / 1024)
                   + " KB, with the .bak copy");
}
BENCHMARK(BM_CanvasSave500)->Unit(benchmark::kMillisecond);

// The canvas of a load shown as the main window shows it.
std::unique_ptr<DesignCanvas> shownCanvas()
{
    auto canvas = std::make_unique<DesignCanvas>();
    canvas->resize(1600, 1200);
    canvas->show();
    QCoreApplication::processEvents(); // exposed: a repaint before paints nothing
    return canvas;
}

void BM_CanvasLoad500(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = saved500(dir);
    auto canvas = shownCanvas();
    for (auto _ : state) {
        if (!canvas->loadFromFile(path) || canvas->components().size() != 501) {
            state.SkipWithError("the load failed");
            return;
        }
        state.PauseTiming();
        // The replaced design's items go at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel("loadFromFile of 500 components: read, parse, rebuild, tabs, layout pass");
}
BENCHMARK(BM_CanvasLoad500)->Unit(benchmark::kMillisecond);

void BM_CanvasFirstRepaintAfterLoad500(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = saved500(dir);
    auto canvas = shownCanvas();
    for (auto _ : state) {
        state.PauseTiming();
        if (!canvas->loadFromFile(path)) {
            state.SkipWithError("the load failed");
            return;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        canvas->viewport()->repaint();
    }
    state.SetLabel("the viewport's first repaint after loading 500 components");
}
// A fixed count: each timed repaint costs a load untimed.
BENCHMARK(BM_CanvasFirstRepaintAfterLoad500)->Iterations(30)->Unit(benchmark::kMillisecond);

struct PanelBench
{
    std::unique_ptr<DesignCanvas> canvas = std::make_unique<DesignCanvas>();
    PropertyEditor panel;
    ComponentWidget *label = nullptr;
    ComponentWidget *button = nullptr;
    PanelBench()
    {
        canvas->resize(1000, 800);
        canvas->addComponent(ZQ::Window, QPoint(10, 10));
        label = canvas->addComponent(ZQ::Label, QPoint(60, 80));
        button = canvas->addComponent(ZQ::Button, QPoint(60, 200));
        panel.setupUi();
        panel.resize(320, 900);
        panel.show();
        QCoreApplication::processEvents();
    }
    // The torn-down rows go at the next turn of the event loop; untimed.
    void flush(benchmark::State &state)
    {
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
};

void BM_PanelSetLabel(benchmark::State &state)
{
    PanelBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.panel.setComponent(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        bench.panel.setComponent(bench.label);
    }
    state.SetLabel("setComponent of a label from an empty panel (42 rows)");
}
BENCHMARK(BM_PanelSetLabel)->Unit(benchmark::kMillisecond);

void BM_PanelButtonAfterLabel(benchmark::State &state)
{
    PanelBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.panel.setComponent(bench.label);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        bench.panel.setComponent(bench.button);
        bench.flush(state);
    }
    state.SetLabel("setComponent of a button after a label (rows torn down and built)");
}
BENCHMARK(BM_PanelButtonAfterLabel)->Unit(benchmark::kMillisecond);

void BM_PanelRefreshLabel(benchmark::State &state)
{
    PanelBench bench;
    bench.panel.setComponent(bench.label);
    for (auto _ : state)
        bench.panel.refreshValues();
    state.SetLabel("refreshValues of a label's 42 rows");
}
BENCHMARK(BM_PanelRefreshLabel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
