#pragma once

// The translator's tables that ship as data files in its resources (resources/compiler/, shared
// with the catalogue generator): command and constant names, command aliases and default
// arguments. Internal to the translator.

#include <QMap>
#include <QString>
#include <QStringList>

namespace NameTables {

// Z++ command or constant name -> C++ text.
QMap<QString, QString> commandNames();
// Runtime function -> default text per parameter; an empty text marks a parameter without one.
QMap<QString, QStringList> defaultArguments();
// Alternative command word -> canonical word; read once, shared by every caller.
const QMap<QString, QString> &commandAliasTable();

} // namespace NameTables
