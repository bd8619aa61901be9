// The legacy designer's item previews: each kind painted at its default size, and a label with
// every text effect at the largest size the property editors allow (glow 32, stroke 8, shadow
// blur 32, 3D depth 16), painted first after a property change and then again unchanged.
//
// Goals: at most 0.2 ms per item at its default size (pictures from a warm cache); the
// label with all effects at most 25 ms for the first paint after a change and 0.5 ms for a
// repaint without change.

#include "componentfactory.h"
#include "componentwidget.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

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
    for (auto _ : state) {
        paintOnce(item.get(), &image);
        benchmark::ClobberMemory();
    }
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
    for (auto _ : state) {
        label->setProperty("text", (++round % 2) ? QStringLiteral("标签") : QStringLiteral("标题"));
        paintOnce(label.get(), &image);
        benchmark::ClobberMemory();
    }
    state.SetLabel("glow 32, stroke 8, blur 32, depth 16; a text change, then the paint");
}
BENCHMARK(BM_LabelEffectsFirstPaint)->Unit(benchmark::kMillisecond);

void BM_LabelEffectsRepaint(benchmark::State &state)
{
    auto label = labelWithAllEffects();
    QImage image(label->size().toSize(), QImage::Format_ARGB32_Premultiplied);
    paintOnce(label.get(), &image);
    for (auto _ : state) {
        paintOnce(label.get(), &image);
        benchmark::ClobberMemory();
    }
    state.SetLabel("the same label painted again without a change");
}
BENCHMARK(BM_LabelEffectsRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
