// The list-view runtime under wine. Goals on this machine: ZQ_ListView_ImportDelimitedFile of
// 10,000 rows of five fields under 1 s; ZQ_ListView_VirtualLoad of 1,000,000 rows of five fields
// (about 40 MB of UTF-8) under 3 s, scrolled to its end and painted; ZQ_ListView_ImportCsv of
// 100,000 quoted rows under 1 s; 1,000 rows added one by one through ZQ_ListView_AddRow in no
// more than 1.2 times the control's own inserts of them (the ratio is the counter "percent" of
// BM_ListViewAddRow1000). The driver program times every step itself; each benchmark reports
// the time of one run as its manual time. Needs MinGW and wine, as the wine tests do.

#include "designprogram.h"
#include "winedriverbench.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

const RuntimeDriver::Output *run()
{
    static RuntimeDriver::Driver driver {
        QStringLiteral("bench_listview"),
        QStringLiteral(ZQ_SOURCE_DIR "/bench/data/listview_speed.cpp"),
        {QStringLiteral("vtb_stubs.cpp"), QStringLiteral("control_text_read.cpp"),
         QStringLiteral("combo_list.cpp"), QStringLiteral("listview_images.cpp"),
         QStringLiteral("ui_invoke.cpp"), QStringLiteral("listview_data.cpp"),
         QStringLiteral("listview_proxy.cpp"), QStringLiteral("listview_import.cpp"),
         QStringLiteral("listview_selection.cpp")}};
    // The design sections and common controls 6, as a built program has them.
    static const bool built = [] {
        driver.setDesignText(DesignProgram::designSectionsWithoutControls());
        driver.addResourceScript(QStringLiteral(ZQ_SOURCE_DIR
                                                "/tests/compiler/emitter/data/drivers/"
                                                "commoncontrols6_res/commoncontrols6.rc"));
        return driver.build();
    }();
    static const RuntimeDriver::Output *out = WineBench::output(driver, built);
    return out;
}

void report(benchmark::State &state, const char *value, const char *count, const char *counter)
{
    WineBench::report(state, run(), value, count, counter);
}

void BM_ListViewImportDelimited10000(benchmark::State &state)
{
    report(state, "delimitedMs", "delimitedRows", "rows");
}

void BM_ListViewVirtualLoad1000000(benchmark::State &state)
{
    report(state, "virtualMs", "virtualRows", "rows");
}

void BM_ListViewImportCsv100000(benchmark::State &state)
{
    report(state, "csvMs", "csvRows", "rows");
}

void BM_ListViewOwnInserts1000(benchmark::State &state)
{
    report(state, "ownInsertMs", "addRowCount", "rows");
}

void BM_ListViewAddRow1000(benchmark::State &state)
{
    report(state, "addRowMs", "addRowRatioPercent", "percent");
}

void BM_ListViewAddRow1000Unscrolled(benchmark::State &state)
{
    report(state, "addRowUnscrolledMs", "addRowCount", "rows");
}

} // namespace

BENCHMARK(BM_ListViewImportDelimited10000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListViewVirtualLoad1000000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListViewImportCsv100000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListViewOwnInserts1000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListViewAddRow1000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListViewAddRow1000Unscrolled)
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
