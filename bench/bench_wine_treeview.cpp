// The tree-view runtime under wine: 10,000 ZQ_TreeView_AddChild calls under an expanded root of a
// shown tree view (goal: under 100 ms) and ZQ_TreeView_CheckAll with synchronisation on over
// those items (goal: under 200 ms). The driver program times both itself; each benchmark reports
// the time of one run as its manual time. Needs MinGW and wine, as the wine tests do.

#include "runtimedriver.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

const RuntimeDriver::Output *run()
{
    static RuntimeDriver::Driver driver {
        QStringLiteral("bench_treeview"),
        QStringLiteral(ZQ_SOURCE_DIR "/bench/data/treeview_speed.cpp"),
        {QStringLiteral("treeview.cpp"), QStringLiteral("treeview_checks.cpp")}};
    static const bool built = driver.build();
    if (!built) {
        fprintf(stderr, "%s\n", qPrintable(driver.log()));
        return nullptr;
    }
    const RuntimeDriver::Output &output = driver.output(QStringLiteral("x64"));
    for (auto it = output.values.cbegin(); it != output.values.cend(); ++it)
        fprintf(stderr, "%s = %s\n", qPrintable(it.key()), qPrintable(it.value()));
    return output.complete ? &output : nullptr;
}

void report(benchmark::State &state, const char *value, const char *count)
{
    const RuntimeDriver::Output *output = run();
    if (!output) {
        state.SkipWithError("the driver did not build or run");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(output->values.value(QLatin1String(value)).toDouble() / 1000.0);
    state.counters["items"] = output->values.value(QLatin1String(count)).toDouble();
}

void BM_TreeViewAddChild10000(benchmark::State &state)
{
    report(state, "addChildMs", "added");
}

void BM_TreeViewCheckAllSynchronised(benchmark::State &state)
{
    report(state, "checkAllMs", "checked");
}

} // namespace

BENCHMARK(BM_TreeViewAddChild10000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeViewCheckAllSynchronised)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
