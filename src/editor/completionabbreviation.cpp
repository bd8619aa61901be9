#include "autocompleter.h"

#include "completiontext.h"
#include "pinyininitials.h"

#include <QMutex>

namespace {

// The initials of the names every completer offers (keywords, commands, members, events) are
// the same in every editor: worked out once in the process, and each new completer starts from a
// shared copy instead of computing thousands of them again while its editor opens.
struct SharedInitials
{
    QMutex lock;
    QHash<QString, QString> initials;
};

SharedInitials &sharedInitials()
{
    static SharedInitials shared;
    return shared;
}

} // namespace

void AutoCompleter::rebuildPinyinCache()
{
    SharedInitials &shared = sharedInitials();
    QMutexLocker locker(&shared.lock);
    if (pinyinCache.isEmpty())
        pinyinCache = shared.initials;
    auto cacheAll = [this, &shared](const QStringList &names) {
        for (const QString &name : names) {
            if (pinyinCache.contains(name))
                continue;
            auto known = shared.initials.constFind(name);
            if (known == shared.initials.constEnd())
                known = shared.initials.insert(name, pinyinInitials(name));
            pinyinCache.insert(name, known.value());
        }
    };
    cacheAll(keywords);
    cacheAll(functions);
    cacheAll(constants);
    cacheAll(componentTypes);
    cacheAll(types);
    cacheAll(genericMembers);
    cacheAll(events);
    cacheAll(snippets.keys());
    for (const QStringList &members : qAsConst(typeMembers))
        cacheAll(members);
    for (const QStringList &typeEventList : qAsConst(typeEvents))
        cacheAll(typeEventList);
}

QString AutoCompleter::resolveAbbreviation(const QString &word)
{
    if (word.size() < 2)
        return QString();
    bool anyAsciiLetter = false;
    for (const QChar ch : word)
        anyAsciiLetter = anyAsciiLetter || (ch.unicode() < 128 && ch.isLetter());
    if (!anyAsciiLetter)
        return QString();
    if (isAsciiLetterWord(word))
        return resolveInitialsAbbreviation(word);

    // Chinese characters mixed with initials (按n for 按钮): only names of the word's length.
    return uniqueCandidate(
        [&](const QString &name) {
            return !noPinyinNames.contains(name) && matchesMixedAbbreviation(word, name);
        },
        [&](const QString &name) { return matchesMixedAbbreviation(word, name); });
}

QString AutoCompleter::resolveInitialsAbbreviation(const QString &word)
{
    if (word.size() < 2)
        return QString();
    const QString q = word.toLower();
    auto initialsAre
        = [&](const QString &name) { return initialsCachingMissing(name).toLower() == q; };
    // Members are offered by initials whatever flags the commands of the same name carry.
    return uniqueCandidate(
        [&](const QString &name) {
            return !noPinyinNames.contains(name) && hasCharacterIn(name, 0x4E00, 0x9FFF)
                && initialsAre(name);
        },
        [&](const QString &name) {
            return hasCharacterIn(name, 0x4E00, 0xFFFF) && initialsAre(name);
        });
}

QString AutoCompleter::uniqueCandidate(const std::function<bool(const QString &)> &mainTest,
                                       const std::function<bool(const QString &)> &memberTest)
{
    // The walk stops at the second distinct name: an abbreviation must point at one name.
    QSet<QString> found;
    auto walk = [&](const QStringList &names, const std::function<bool(const QString &)> &test) {
        for (const QString &name : names) {
            if (name.isEmpty() || !test(name))
                continue;
            found.insert(name);
            if (found.size() > 1)
                return false;
        }
        return true;
    };
    const QStringList userFunctionNames = userFunctions.keys();
    const QStringList variableNames = variables.keys();
    for (const QStringList *list : std::initializer_list<const QStringList *> {
             &keywords, &functions, &types, &componentTypes, &genericMembers, &events,
             &userFunctionNames, &variableNames}) {
        if (!walk(*list, mainTest))
            return QString();
    }
    for (const QStringList &members : qAsConst(typeMembers)) {
        if (!walk(members, memberTest))
            return QString();
    }
    return found.size() == 1 ? *found.cbegin() : QString();
}

bool matchesMixedAbbreviation(const QString &word, const QString &name)
{
    if (word.size() != name.size())
        return false;
    ensurePinyinTables();
    for (int i = 0; i < word.size(); ++i) {
        const QChar typed = word.at(i);
        if (typed.unicode() >= 0x4E00) {
            if (name.at(i) != typed)
                return false;
            continue;
        }
        if (!isAsciiLetterWord(QString(typed)))
            return false;
        const QChar initial = pinyinInitialOf(name.at(i));
        if (initial.isNull() || initial.toLower() != typed.toLower())
            return false;
    }
    return true;
}
