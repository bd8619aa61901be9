#include "modulecommands.h"

#include "sourcetext.h"
#include "stdlibloader.h"
#include "tablefile.h"

#include <QHash>

// The resource object of a static library is dropped unless something references it.
static void initCommandsResource()
{
    Q_INIT_RESOURCE(commands);
}

namespace ZQ {

namespace {

const QHash<QString, QString> &pendingModules()
{
    static const QHash<QString, QString> modules = [] {
        initCommandsResource();
        QHash<QString, QString> table;
        for (const QStringList &row :
             readTableRows(QStringLiteral(":/commands/module_commands.tsv"))) {
            const QString name = row.value(0).trimmed();
            if (row.size() < 2 || name.isEmpty())
                continue;
            table.insert(name, row.at(1).trimmed());
            table.insert(nfkc(name), row.at(1).trimmed());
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

} // namespace ZQ
