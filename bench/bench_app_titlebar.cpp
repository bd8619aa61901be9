// One paint of the 1400 by 40 title bar with a 4000 by 3000 image skin: the first paint scales
// the image, the following ones (a hover over a button repaints the bar) reuse the scaled copy.
// Goal for the following paint: under 1 ms. Run with
//   build/bench/bench_app_titlebar

#include "customtitlebar.h"
#include "widgetbenchmain.h"

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

namespace {

QString writeLargeImage(const QTemporaryDir &dir)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, QColor(20, 90, 160));
    gradient.setColorAt(1, QColor(200, 120, 40));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    const QString path = dir.filePath(QStringLiteral("skin.png"));
    image.save(path);
    return path;
}

void paintBar(CustomTitleBar &bar, QImage &target)
{
    bar.render(&target, QPoint(), QRegion(), QWidget::DrawWindowBackground);
}

// Each iteration sets the image again (a new path each time), so every paint is a first one.
void BM_TitleBarFirstPaint(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = writeLargeImage(dir);
    QImage target(1400, 40, QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CustomTitleBar bar;
        bar.resize(1400, 40);
        // A copy under another name: the bar keeps nothing of an earlier image.
        const QString copy = dir.filePath(QStringLiteral("copy%1.png").arg(i++ % 2));
        QFile::remove(copy);
        QFile::copy(path, copy);
        bar.setBackgroundImage(copy);
        state.ResumeTiming();
        paintBar(bar, target);
    }
}
BENCHMARK(BM_TitleBarFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TitleBarFollowingPaint(benchmark::State &state)
{
    QTemporaryDir dir;
    CustomTitleBar bar;
    bar.resize(1400, 40);
    bar.setBackgroundImage(writeLargeImage(dir));
    QImage target(1400, 40, QImage::Format_ARGB32_Premultiplied);
    paintBar(bar, target);
    for (auto _ : state)
        paintBar(bar, target);
}
BENCHMARK(BM_TitleBarFollowingPaint)->Unit(benchmark::kMicrosecond);

} // namespace

ZQ_WIDGET_BENCHMARK_MAIN()
