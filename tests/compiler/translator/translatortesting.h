#pragma once

// Small builders shared by the translator tests.

#include "buildrecords.h"

#include <QString>
#include <QVariantMap>

namespace TranslatorTesting {

inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A design component of a kind with an id and properties.
inline ZQ::DesignComponent component(int type, const QString &id,
                                     const QVariantMap &properties = {})
{
    ZQ::DesignComponent c;
    c.type = type;
    c.id = id;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        c.properties.insert(it.key(), it.value());
    return c;
}

} // namespace TranslatorTesting
