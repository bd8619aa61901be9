// The Duilib design canvas with a window of 500 controls in ten vertical layouts: loading the
// window file, laying everything out again, saving it, and a warm full repaint of the view.
//
// Goals (offscreen): load under 50 ms, relayoutAll under 5 ms, save under 20 ms, a warm full
// repaint under 16 ms.

#include "duilibdesigncanvas.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Ten columns side by side, each of 50 controls of the common kinds.
QByteArray windowOf500Controls()
{
    static const char *const rows[] = {
        R"(<Button name="b%1" text="按钮 %1" width="120" height="30" />)",
        R"(<Label name="l%1" text="标签 %1" textcolor="#FFCCCCCC" />)",
        R"(<Edit name="e%1" text="文本 %1" bkcolor="#FFFFFFFF" height="24" />)",
        R"(<CheckBox name="c%1" text="☐ 选项 %1" selected="true" textcolor="#FFCCCCCC" )"
        R"(bordercolor="#FF969696" />)",
        R"(<Progress name="p%1" value="40" height="12" />)",
    };
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<Window size=\"1600,1200\" caption=\"0,0,0,38\">\n"
                     "  <HorizontalLayout bkcolor=\"#FF2D2D30\" inset=\"8,8,8,8\">\n";
    int n = 0;
    for (int column = 0; column < 10; ++column) {
        xml += "    <VerticalLayout inset=\"2,2,2,2\">\n";
        for (int i = 0; i < 50; ++i, ++n)
            xml += "      " + QString::fromUtf8(rows[n % 5]).arg(n).toUtf8() + "\n";
        xml += "    </VerticalLayout>\n";
    }
    xml += "  </HorizontalLayout>\n</Window>\n";
    return xml;
}

struct Fixture
{
    QTemporaryDir dir;
    QString path;
    DuilibDesignCanvas canvas;

    Fixture()
    {
        path = dir.filePath(QStringLiteral("主窗口.xml"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(windowOf500Controls());
        file.close();
        canvas.resize(1280, 900);
        canvas.loadFromFile(path);
    }
};

void BM_Load(benchmark::State &state)
{
    Fixture fixture;
    for (auto _ : state) {
        if (!fixture.canvas.loadFromFile(fixture.path))
            state.SkipWithError("the window file did not load");
    }
    state.counters["controls"] = fixture.canvas.allComponents().size();
    state.SetLabel("read, parse, make the items, repair, lay out (the old design is destroyed)");
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_RelayoutAll(benchmark::State &state)
{
    Fixture fixture;
    for (auto _ : state)
        fixture.canvas.relayoutAll(fixture.canvas.rootComponent());
}
BENCHMARK(BM_RelayoutAll)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State &state)
{
    Fixture fixture;
    const QString target = fixture.dir.filePath(QStringLiteral("saved.xml"));
    for (auto _ : state) {
        if (!fixture.canvas.saveToFile(target))
            state.SkipWithError("the window file was not saved");
    }
    state.SetLabel("text, UTF-8, written beside the target and renamed");
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_WarmRepaint(benchmark::State &state)
{
    Fixture fixture;
    fixture.canvas.show();
    QApplication::processEvents();
    fixture.canvas.viewport()->repaint(); // fonts and glyphs cached
    for (auto _ : state)
        fixture.canvas.viewport()->repaint();
    state.SetLabel("the whole 1280 x 900 view, grid and every visible control");
}
BENCHMARK(BM_WarmRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
