#pragma once

// One scored completion candidate and the orders in which candidate lists are presented.

#include <QList>
#include <QPair>
#include <QString>

#include <vector>

struct CompletionItem
{
    QString name; // exactly as stored in its list
    QString initials; // lower-case pinyin initials of the name
    int score = 0; // higher is better
    QString
        category; // 函数, 用户函数, 属性, 方法, 事件, 关键字, 类型, 变量, 组件, 代码片段 or 常量
    bool external = false; // a 函数 item naming a command of an external library
};

// A scored candidate while a completion list is gathered: the name and the category stay where
// they are (the candidate lists and the category words outlive the gathering), so that tens of
// thousands of matches cost no item of their own until they become labels.
struct ScoredCandidate
{
    const QString *name = nullptr;
    QString initials;
    int score = 0;
    const QString *category = nullptr;
    bool external = false;
    // Where its label is kept between keystrokes (empty until built), or null.
    QString *label = nullptr;
    // Where its initials are kept between keystrokes (`initials` is empty then), or null.
    const QString *keptInitials = nullptr;
    int length = 0; // of the name
    // Added by the extra pass over the commands, which may score a name unlike the main pass.
    bool supplementary = false;

    const QString &initialsText() const { return keptInitials ? *keptInitials : initials; }
};

// Whether a candidate of (score a, name a) comes before one of (score b, name b) in the score
// order below.
inline bool rankedBefore(int scoreA, const QString &nameA, int scoreB, const QString &nameB)
{
    if (scoreA != scoreB)
        return scoreA > scoreB;
    if (nameA.size() != nameB.size())
        return nameA.size() < nameB.size();
    return nameA < nameB;
}

// Highest score first; equal scores by shorter name, then by UTF-16 order of the names, so that
// lists come out the same on every call. Items equal in all three keep their order.
void sortByScore(QList<CompletionItem> &items);
void sortByScore(std::vector<ScoredCandidate> &items);

// Highest score first, equal scores by UTF-16 order of the names.
void sortNameScorePairs(QList<QPair<QString, int>> &pairs);

// Keeps the first item of each name, in order.
QList<CompletionItem> withoutRepeatedNames(const QList<CompletionItem> &items);
void removeRepeatedNames(std::vector<ScoredCandidate> &items);
// The same for a list in the score order in which equal names are next to each other (as they
// are when every item of a name got the same score).
void removeAdjacentRepeatedNames(std::vector<ScoredCandidate> &items);

CompletionItem completionItemOf(const ScoredCandidate &candidate);

// The marker a label of this category begins with (one character and a space), empty for an
// unknown category.
QString completionKindMarker(const QString &category, bool external);
