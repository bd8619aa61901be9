#pragma once

// Helpers shared by the completion engine's files.

#include <QMap>
#include <QString>

// True when one of the name's UTF-16 code units lies in [lowest, highest].
inline bool hasCharacterIn(const QString &name, char16_t lowest, char16_t highest)
{
    for (const QChar ch : name) {
        if (ch.unicode() >= lowest && ch.unicode() <= highest)
            return true;
    }
    return false;
}

// Whether `name` lower-cased begins with `lowered` (already lower case), without lower-casing
// the whole name: this runs for every candidate on every keystroke.
inline bool startsWithLowered(const QString &name, const QString &lowered)
{
    if (lowered.size() > name.size())
        return false;
    for (int i = 0; i < lowered.size(); ++i) {
        const QChar ch = name.at(i);
        if (ch.isSurrogate())
            return name.toLower().startsWith(lowered); // case of a non-BMP letter
        if (ch.toLower() != lowered.at(i))
            return false;
    }
    return true;
}

// English component type to the Chinese kind name its objects are named after (Button -> 按钮).
const QMap<QString, QString> &componentKindOfType();
