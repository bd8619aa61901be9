// A pinyin completion query over 5,000 names (the editor's built-in names and the command
// catalogue's, filled up with generated ones), with each name's initials computed once before,
// as the completer keeps them.
//
// Goal: under 2 ms median per query.

#include "catalogue.h"
#include "namecatalogue.h"
#include "pinyininitials.h"

#include <benchmark/benchmark.h>

#include <QSet>

namespace {

struct Candidate
{
    QString name;
    QString initials;
};

QVector<Candidate> candidates()
{
    ensureBuiltinCommandCatalogue();
    QStringList names = builtinNameCatalogue().allNames;
    for (const CommandInfo &info : loadBuiltinCommandCatalogue().commands)
        names << info.name;
    const QString stock = QStringLiteral("取文本长度左右中间设置获取读写默认是否管理员列表数组"
                                         "窗口按钮标签图片时间日期网络文件目录颜色字体大小");
    for (int i = 0; names.size() < 20000; ++i) {
        QString name;
        for (int k = i; name.size() < 2 + i % 5; k = k / stock.size() + k % 7 + 3)
            name += stock.at(k % stock.size());
        names << name + QString::number(i % 10);
    }
    QVector<Candidate> out;
    QSet<QString> seen;
    for (const QString &name : qAsConst(names)) {
        if (out.size() == 5000)
            break;
        if (seen.contains(name))
            continue;
        seen.insert(name);
        out.append({name, pinyinInitials(name)});
    }
    return out;
}

void BM_PinyinQuery(benchmark::State &state)
{
    const QVector<Candidate> names = candidates();
    const QStringList queries {QStringLiteral("qwbcd"), QStringLiteral("sz"), QStringLiteral("mr"),
                               QStringLiteral("dhbjk"), QStringLiteral("x")};
    int i = 0;
    int matched = 0;
    for (auto _ : state) {
        const QString &query = queries.at(i++ % queries.size());
        matched = 0;
        // The completer's rules for a typed abbreviation: the initials prefix (any reading),
        // then the grade for the candidates no other rule took.
        for (const Candidate &c : names) {
            if (matchesPinyinInitials(query, c.name, c.initials)
                || pinyinMatchScore(query, c.name, c.initials) >= 1)
                ++matched;
        }
        benchmark::DoNotOptimize(matched);
    }
    state.counters["names"] = names.size();
    state.SetLabel("initials cached");
}
BENCHMARK(BM_PinyinQuery)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
