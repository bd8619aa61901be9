/*
 * Answers which support-library module a built-in command still waits for, using a table read once
 * from the embedded module_commands.tsv. Both lookups go through pendingModules, which prefers a
 * table set for tests; missingCommandModule then withdraws the answer when the registry already
 * holds the command.
 */
#include "modulecommands.h"

#include "sourcetext.h"
#include "stdlibloader.h"
#include "tablefile.h"

#include <QHash>

#include <memory>

// The resource object of a static library is dropped unless something references it.
static void initCommandsResource()
{
    Q_INIT_RESOURCE(commands);
}

namespace ZQ {

namespace {

// Stores each name as written and in NFKC form, so that a lookup only has to trim. Blank names are
// dropped, and a later row replaces an earlier one of the same name.
void addPending(QHash<QString, QString> &table, const QString &name, const QString &module)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    table.insert(trimmed, module.trimmed());
    table.insert(nfkc(trimmed), module.trimmed());
}

std::unique_ptr<QHash<QString, QString>> &testTable()
{
    static std::unique_ptr<QHash<QString, QString>> table;
    return table;
}

const QHash<QString, QString> &pendingModules()
{
    // Asked on every call, ahead of the static table, so setting or dropping the test table takes
    // effect at once.
    if (testTable())
        return *testTable();
    static const QHash<QString, QString> modules = [] {
        initCommandsResource();
        QHash<QString, QString> table;
        for (const QStringList &row :
             readTableRows(QStringLiteral(":/commands/module_commands.tsv"))) {
            // Rows without both a name and a module column are skipped.
            if (row.size() >= 2)
                addPending(table, row.at(0), row.at(1));
        }
        return table;
    }();
    return modules;
}

} // namespace

QString pendingCommandModule(const QString &name)
{
    return pendingModules().value(name.trimmed());
}

QString missingCommandModule(const QString &name, const StdlibRegistry &registry)
{
    const QString module = pendingCommandModule(name);
    if (module.isEmpty())
        return QString();
    const QString trimmed = name.trimmed();
    if (registry.findCommand(trimmed) || registry.findCommand(nfkc(trimmed)))
        return QString();
    return module;
}

void setPendingCommandModulesForTests(const QHash<QString, QString> &table)
{
    auto replaced = std::make_unique<QHash<QString, QString>>();
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        addPending(*replaced, it.key(), it.value());
    testTable() = std::move(replaced);
}

void restorePendingCommandModules()
{
    testTable().reset();
}

} // namespace ZQ
