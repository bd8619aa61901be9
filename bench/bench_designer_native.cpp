// The native designer's item previews: each of the eleven kinds painted at its default size,
// selected (dashed frame, handles and, for controls, the name tag), and a picture box showing a
// picture from the warm picture cache.
//
// Goals: at most 0.2 ms per item; the picture box with its picture at most 0.3 ms.

#include "widgetbenchmain.h"
#include "zqwincomponentfactory.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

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
    for (auto _ : state) {
        target.paint(item.get());
        benchmark::ClobberMemory();
    }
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
    for (auto _ : state) {
        target.paint(item.get());
        benchmark::ClobberMemory();
    }
    state.SetLabel("300 × 200 PNG scaled into 120 × 120, selected");
}
BENCHMARK(BM_PaintPictureBoxCached)->Unit(benchmark::kMicrosecond);

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
