// The Direct2D designer with 500 components, offscreen. Goals: a save under 30 ms, a load under
// 100 ms (every component through addComponent and its undo command), one move step of a
// selected item with the canvas's full-viewport repaint under 16 ms, 100 undo steps and 100 redo
// steps under 50 ms; loads of 10,000 and 20,000 components that grow linearly (twice the
// components, about twice the time). Run with
//   build/bench/bench_designer_d2d

#include "d2ddesigncanvas.h"
#include "widgetbenchmain.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

namespace {

constexpr int componentCount = 500;

// 500 controls of every kind over the main window and the visible grid beside it.
void fill(D2DDesignCanvas &canvas, int count = componentCount)
{
    for (int i = 0; i < count; ++i) {
        const auto type = D2DControlType(1 + i % 9);
        const QPointF at(20 + (i % 25) * 44, 50 + (i / 25) * 38);
        canvas.addComponent(type, at, false)->resize(60, 30);
    }
}

void sendMouse(D2DDesignCanvas &canvas, QEvent::Type type, const QPointF &scenePoint,
               Qt::MouseButtons buttons)
{
    const QPoint at = canvas.mapFromScene(scenePoint);
    QMouseEvent event(type, at, canvas.viewport()->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &event);
}

void BM_Save(benchmark::State &state)
{
    QTemporaryDir dir;
    D2DDesignCanvas canvas;
    fill(canvas);
    const QString path = dir.filePath(QStringLiteral("主窗口.xml"));
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.saveToFile(path));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("主窗口.xml"));
    {
        D2DDesignCanvas canvas;
        fill(canvas);
        canvas.saveToFile(path);
    }
    D2DDesignCanvas canvas;
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.loadFromFile(path));
    state.counters["components"] = double(canvas.components().size());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_LoadLarge(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("主窗口.xml"));
    {
        D2DDesignCanvas canvas;
        fill(canvas, int(state.range(0)));
        canvas.saveToFile(path);
    }
    D2DDesignCanvas canvas;
    for (auto _ : state)
        benchmark::DoNotOptimize(canvas.loadFromFile(path));
    state.counters["components"] = double(canvas.components().size());
}
BENCHMARK(BM_LoadLarge)->Arg(10000)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MoveStepWithRepaint(benchmark::State &state)
{
    D2DDesignCanvas canvas;
    canvas.resize(1280, 900);
    canvas.show();
    fill(canvas);
    QApplication::processEvents();
    D2DComponentWidget *item = canvas.components().at(250);
    QPointF at = item->mapToScene(QPointF(30, 15));
    sendMouse(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        at += QPointF((step++ % 2) ? -3 : 3, 1);
        sendMouse(canvas, QEvent::MouseMove, at, Qt::LeftButton);
        canvas.viewport()->repaint();
    }
    sendMouse(canvas, QEvent::MouseButtonRelease, at, Qt::NoButton);
}
BENCHMARK(BM_MoveStepWithRepaint)->Unit(benchmark::kMillisecond);

// 100 steps back and 100 forward over moves, additions and removals.
void BM_UndoRedo(benchmark::State &state)
{
    D2DDesignCanvas canvas;
    fill(canvas);
    canvas.undoStack()->clear();
    for (int i = 0; i < 100; ++i) {
        D2DComponentWidget *comp = canvas.components().at(1 + (i * 7) % 400);
        switch (i % 4) {
        case 0:
        case 1: {
            const QPointF oldPos = comp->pos();
            comp->setPos(oldPos + QPointF(5, 3));
            emit comp->geometryEditCommitted(comp, oldPos, comp->size(), comp->pos(), comp->size());
            break;
        }
        case 2:
            canvas.addComponent(D2DControlType::Button, QPointF(30, 40), true);
            break;
        default:
            canvas.removeComponent(comp);
            break;
        }
    }
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            canvas.undoStack()->undo();
        for (int i = 0; i < 100; ++i)
            canvas.undoStack()->redo();
    }
    state.counters["commands"] = double(canvas.undoStack()->count());
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMillisecond);

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
