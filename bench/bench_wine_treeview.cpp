// The tree-view runtime under wine: 10,000 ZQ_TreeView_AddChild calls under a root of a shown
// tree view (goal: under 100 ms), ZQ_TreeView_CheckAll with synchronisation on over those items
// (goal: under 200 ms), and ZQ_TreeView_UncheckAll over them once they are expanded (the same
// goal). The driver program times both itself; each benchmark reports
// the time of one run as its manual time. Needs MinGW and wine, as the wine tests do.

#include "winedriverbench.h"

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
    static const RuntimeDriver::Output *out = WineBench::output(driver, built);
    return out;
}

void report(benchmark::State &state, const char *value, const char *count, double goalMs)
{
    WineBench::report(state, run(), value, count, "items", goalMs);
}

void BM_TreeViewAddChild10000(benchmark::State &state)
{
    report(state, "addChildMs", "added", 100);
}

void BM_TreeViewCheckAllSynchronised(benchmark::State &state)
{
    report(state, "checkAllMs", "checked", 200);
}

void BM_TreeViewUncheckAllExpanded(benchmark::State &state)
{
    report(state, "uncheckAllExpandedMs", "expandedItems", 200);
}

} // namespace

BENCHMARK(BM_TreeViewAddChild10000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeViewCheckAllSynchronised)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeViewUncheckAllExpanded)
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
