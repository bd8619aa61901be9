#include "completionranking.h"

#include <QMap>
#include <QSet>

#include <algorithm>

void sortByScore(QList<CompletionItem> &items)
{
    std::stable_sort(items.begin(), items.end(),
                     [](const CompletionItem &a, const CompletionItem &b) {
                         if (a.score != b.score)
                             return a.score > b.score;
                         if (a.name.size() != b.name.size())
                             return a.name.size() < b.name.size();
                         return a.name < b.name;
                     });
}

void sortNameScorePairs(QList<QPair<QString, int>> &pairs)
{
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const QPair<QString, int> &a, const QPair<QString, int> &b) {
                         if (a.second != b.second)
                             return a.second > b.second;
                         return a.first < b.first;
                     });
}

QList<CompletionItem> withoutRepeatedNames(const QList<CompletionItem> &items)
{
    QList<CompletionItem> kept;
    kept.reserve(items.size());
    QSet<QString> seen;
    for (const CompletionItem &item : items) {
        if (seen.contains(item.name))
            continue;
        seen.insert(item.name);
        kept.append(item);
    }
    return kept;
}

QString completionKindMarker(const QString &category, bool external)
{
    static const QMap<QString, QString> markers = {
        {QStringLiteral("函数"), QStringLiteral("◆ ")},
        {QStringLiteral("用户函数"), QStringLiteral("◆ ")},
        {QStringLiteral("属性"), QStringLiteral("● ")},
        {QStringLiteral("方法"), QStringLiteral("▸ ")},
        {QStringLiteral("事件"), QStringLiteral("⚡ ")},
        {QStringLiteral("关键字"), QStringLiteral("▶ ")},
        {QStringLiteral("类型"), QStringLiteral("■ ")},
        {QStringLiteral("变量"), QStringLiteral("○ ")},
        {QStringLiteral("组件"), QStringLiteral("□ ")},
        {QStringLiteral("代码片段"), QStringLiteral("✦ ")},
        {QStringLiteral("常量"), QStringLiteral("# ")},
    };
    const auto it = markers.constFind(category);
    if (it == markers.constEnd())
        return QString();
    if (external && it.value() == QStringLiteral("◆ "))
        return QStringLiteral("⧉ ");
    return it.value();
}
