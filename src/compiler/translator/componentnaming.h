#pragma once

// How the components of the windows get their names and identifiers. Window registration,
// control-handle resolution and the Win32 emitter all take a control's variable, handle and
// event names from controlNameTable, so that code always reaches the control it names.

#include "buildrecords.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ComponentNaming {

// Trimmed, then in NFKC form: the spelling under which names are also registered and compared.
QString normalizedName(const QString &name);

// The rest of a name after a control-kind word (按钮 in 按钮12) when that rest is all decimal
// digits; empty otherwise, and when the name does not begin with the word. The name is compared
// as written and, failing that, as `nameForm` (its trimmed NFKC form) with the word's NFKC form.
QString numberAfterKindWord(const QString &name, const QString &nameForm, const QString &word);

// The control-kind words that designer default names begin with (按钮 in 按钮7), in the order
// they are tried.
const QStringList &controlKindWords();
// Whether numberAfterKindWord finds a number after one of the control-kind words.
bool isKindWordNumberName(const QString &name, const QString &nameForm);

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

// The C++ names of one window's components, by position in the window's list.
struct WindowControlNames
{
    // Unique within the window (IdentifierSequence, every component in list order, the window's
    // own record and layouts included).
    QStringList variables;
    // The handle variable of each component; empty for the window's own record (type 0).
    QStringList handles;
    // E of the component's event functions On_E_<event>: the variable name in the main window,
    // window + "_" + variable in another window (with the handle's suffix, if it got one).
    QStringList eventPrefixes;
};

// The names of every window of a build. Handle variables and event prefixes are unique across
// all windows: a handle that an earlier one already took (the main window's "w_btn" and the
// "btn" of window "w" both make hwnd_w_btn) gets "_1", "_2" ..., the same number on its event
// prefix. The main window's window handles and controls come first (those not on a tab page,
// then those on one), then the other windows in list order: the order the globals declare them.
// Everything that names a control's handle or events takes it from here.
struct ControlNameTable
{
    WindowControlNames mainWindow;
    // Secondary windows only, by position in the registered window list.
    QMap<int, WindowControlNames> windows;
};

// The table for a build's main-window components and registered windows (whose main window, if
// any, is mainComponents again and is skipped).
ControlNameTable controlNameTable(const QList<ZQ::DesignComponent> &mainComponents,
                                  const QList<CompilerWindowBuildSpec> &windows);

} // namespace ComponentNaming
