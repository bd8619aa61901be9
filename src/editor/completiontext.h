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

// English component type to the Chinese kind name its objects are named after (Button -> 按钮).
const QMap<QString, QString> &componentKindOfType();
