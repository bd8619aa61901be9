// The JSON tool and the string tool on large inputs: each operation of a 10 MB text should take
// under a second, and twice the input about twice the time. Each case runs once before the
// timing, so that a single timed run of a large case does not also pay for the process's first
// touch of that much memory. Run with
//   build/bench/bench_app_tools --benchmark_filter=...

#include "jsontools.h"
#include "stringconversions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// A JSON document of about `bytes` bytes: records with texts, numbers, flags and nesting.
QString jsonDocument(qint64 bytes)
{
    QString text = QStringLiteral("[");
    for (int i = 0; text.size() < bytes; ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QStringLiteral("{\"名称\":\"记录 %1\",\"id\":%1,\"ratio\":%2,\"ok\":true,"
                               "\"tags\":[\"a\",\"b\\n\",null],\"nested\":{\"z\":[1,2,3],"
                               "\"a\":\"text with \\\"quotes\\\" and 中文\"}}")
                    .arg(i)
                    .arg(i / 7.0);
    }
    text += QLatin1Char(']');
    return text;
}

// A text of `units` UTF-16 units: words of ASCII and Chinese, blanks, signs, line breaks.
QString plainText(qint64 units)
{
    const QString piece
        = QStringLiteral("Hello World_foo-bar 中文 a+b%2 <tag attr=\"x\">&amp;</tag> "
                         "myVarName\tTab\n");
    QString text;
    text.reserve(int(units + piece.size()));
    while (text.size() < units)
        text += piece;
    text.truncate(int(units));
    return text;
}

void setLabel(benchmark::State &state, qint64 inputUnits)
{
    state.SetBytesProcessed(state.iterations() * inputUnits);
    state.SetLabel(std::to_string(inputUnits / kMiB) + " Mi units");
}

void BM_JsonFormat(benchmark::State &state)
{
    const QString text = jsonDocument(state.range(0) * kMiB);
    benchmark::DoNotOptimize(ZQ::formatJson(text, 2));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZQ::formatJson(text, 2));
    setLabel(state, text.size());
}

void BM_JsonCompress(benchmark::State &state)
{
    const QString text = jsonDocument(state.range(0) * kMiB);
    benchmark::DoNotOptimize(ZQ::compactJson(text));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZQ::compactJson(text));
    setLabel(state, text.size());
}

void BM_JsonSortKeys(benchmark::State &state)
{
    const QString text = jsonDocument(state.range(0) * kMiB);
    benchmark::DoNotOptimize(ZQ::sortJsonKeys(text));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZQ::sortJsonKeys(text));
    setLabel(state, text.size());
}

// range(0): the conversion; range(1): MiB of plain text, which decodings get in encoded form.
void BM_StringConversion(benchmark::State &state)
{
    using ZQ::StringConversion;
    const auto conversion = StringConversion(state.range(0));
    QString text = plainText(state.range(1) * kMiB);
    switch (conversion) {
    case StringConversion::Base64Decode:
        text = ZQ::convertString(StringConversion::Base64Encode, text);
        break;
    case StringConversion::UrlDecode:
        text = ZQ::convertString(StringConversion::UrlEncode, text);
        break;
    case StringConversion::HtmlDecode:
        text = ZQ::convertString(StringConversion::HtmlEncode, text);
        break;
    case StringConversion::UnicodeDecode:
        text = ZQ::convertString(StringConversion::UnicodeEncode, text);
        break;
    case StringConversion::Trim: // something to cut, so that the text is copied
        text = QStringLiteral("  \n") + text + QStringLiteral("\n ");
        break;
    default:
        break;
    }
    benchmark::DoNotOptimize(ZQ::convertString(conversion, text));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZQ::convertString(conversion, text));
    setLabel(state, text.size());
}

void BM_TextStatistics(benchmark::State &state)
{
    const QString text = plainText(state.range(0) * kMiB);
    benchmark::DoNotOptimize(ZQ::textStatistics(text));
    for (auto _ : state)
        benchmark::DoNotOptimize(ZQ::textStatistics(text));
    setLabel(state, text.size());
}

void conversionArgs(benchmark::internal::Benchmark *bench)
{
    for (int conversion = int(ZQ::StringConversion::Upper);
         conversion <= int(ZQ::StringConversion::UnicodeDecode); ++conversion) {
        bench->Args({conversion, 10});
        bench->Args({conversion, 20});
    }
}

} // namespace

BENCHMARK(BM_JsonFormat)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonCompress)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JsonSortKeys)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringConversion)->Apply(conversionArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextStatistics)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
