// The command library panel with the catalogue and support libraries the program ships: building
// it, and one search keystroke (a pinyin abbreviation typed letter by letter, then cleared).
//
// Goals: construction under 50 ms offscreen, a search keystroke under 5 ms.

#include "commandlibrary.h"
#include "stdlibloader.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

void BM_PanelConstruction(benchmark::State &state)
{
    StdlibLoader::instance().loadAll(QString());
    for (auto _ : state) {
        auto *panel = new CommandLibrary;
        benchmark::DoNotOptimize(panel);
        state.PauseTiming();
        delete panel;
        state.ResumeTiming();
    }
    state.SetLabel("construction only; destruction outside the timing");
}
BENCHMARK(BM_PanelConstruction)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SearchKeystroke(benchmark::State &state)
{
    StdlibLoader::instance().loadAll(QString());
    CommandLibrary panel;
    QLineEdit *search = panel.findChild<QLineEdit *>();
    const QStringList keystrokes {
        QStringLiteral("q"),   QStringLiteral("qw"), QStringLiteral("qwb"), QStringLiteral("qwbc"),
        QStringLiteral("qwb"), QStringLiteral("qw"), QStringLiteral("q"),   QString()};
    int i = 0;
    for (auto _ : state) {
        search->setText(keystrokes.at(i));
        i = (i + 1) % keystrokes.size();
    }
    state.SetLabel("mean over typing and erasing qwbc");
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
