#pragma once

// How the components of one window get their names and identifiers. Window registration and
// control-handle resolution both derive a control's handle variable this way, so the two always
// agree. Internal to the translator.

#include "buildrecords.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace ComponentNaming {

// Trimmed, then in NFKC form: the spelling under which names are also registered and compared.
QString normalizedName(const QString &name);

// A component's name: its id as it stands; when that is empty, its "name" property as text
// (even an empty one); without that property "ctrl_" and its position in the window's list.
QString componentName(const ZQ::DesignComponent &component, int position);

// Every name a window's components already carry: ids and "name" properties, trimmed and in
// NFKC form. A kind-number alias that one of them takes is not handed out.
QSet<QString> takenNames(const QList<ZQ::DesignComponent> &components);

// Hands out the identifiers of one window's components in list order.
class IdentifierSequence
{
public:
    // The sanitised name, prefixed with its tab control when it sits on a tab page, made unique
    // among the identifiers handed out before by "_1", "_2" ...
    QString next(const ZQ::DesignComponent &component, const QString &name);

private:
    QSet<QString> handedOut;
};

// Counts the components of each kind in list order: the second button is 按钮2.
class KindCounter
{
public:
    QString nextAlias(int type);

private:
    QHash<int, int> counts;
};

} // namespace ComponentNaming
