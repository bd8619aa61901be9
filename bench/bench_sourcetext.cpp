#include "sourcetext.h"

#include <benchmark/benchmark.h>

// The class-shorthand rewrite runs over every ".zt" file on each build and pre-scan.
static void BM_NormalizeClassShorthand(benchmark::State &state)
{
    QString text;
    for (int i = 0; i < state.range(0); ++i) {
        text += QStringLiteral("类型%1 {\n    整数 年龄\n    文本 名称 // 注释\n    方法 说话() {\n"
                               "        输出(名称)\n    }\n}\n")
                    .arg(i);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(normalizeClassShorthand(text));
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}
BENCHMARK(BM_NormalizeClassShorthand)->Arg(100)->Arg(10000);

BENCHMARK_MAIN();
