#pragma once

// Built-in commands whose support-library module is not written yet (module_commands.tsv,
// carried with the catalogue). The catalogue documents them, so the editor and the command
// library offer them; until the module is installed nothing translates them, and the check,
// the translator and the panel say so in the same terms.

#include <QHash>
#include <QString>

struct StdlibRegistry;

namespace ZQ {

// The module that supplies the built-in command `name` (trimmed; as the catalogue writes it, or
// in its NFKC form) when it is one of those commands; empty otherwise.
QString pendingCommandModule(const QString &name);

// pendingCommandModule, unless the registry holds a support-library command of that name (the
// module is installed after all): the module whose absence stops a call of `name`.
QString missingCommandModule(const QString &name, const StdlibRegistry &registry);

// For tests of what a missing module does once every shipped line is supplied: `table` (name
// -> module key) stands for module_commands.tsv until restorePendingCommandModules. Call both
// while no other thread looks names up.
void setPendingCommandModulesForTests(const QHash<QString, QString> &table);
void restorePendingCommandModules();

} // namespace ZQ
