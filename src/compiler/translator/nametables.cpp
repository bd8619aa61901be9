#include "nametables.h"

#include "tablefile.h"

#include <QDebug>

// The resources of a static library are registered only when something names them; the macro
// must stand outside every namespace.
static void initTranslatorResources()
{
    Q_INIT_RESOURCE(translator);
}

namespace {

QList<QStringList> tableRows(const char *name)
{
    initTranslatorResources();
    const QString path = QStringLiteral(":/translator/") + QLatin1String(name);
    bool ok = false;
    const QList<QStringList> rows = ZQ::readTableRows(path, &ok);
    if (!ok)
        qWarning().noquote() << "CodeGenerator: cannot read" << path;
    return rows;
}

QMap<QString, QString> pairTable(const char *name)
{
    QMap<QString, QString> table;
    for (const QStringList &row : tableRows(name))
        table.insert(row.value(0), row.value(1));
    return table;
}

} // namespace

namespace NameTables {

QMap<QString, QString> commandNames()
{
    return pairTable("name_table.tsv");
}

QMap<QString, QStringList> defaultArguments()
{
    QMap<QString, QStringList> table;
    for (QStringList row : tableRows("default_arguments.tsv")) {
        const QString function = row.takeFirst();
        for (QString &text : row) {
            if (text == QLatin1String("-"))
                text.clear();
        }
        table.insert(function, row);
    }
    return table;
}

const QMap<QString, QString> &commandAliasTable()
{
    static const QMap<QString, QString> table = pairTable("command_aliases.tsv");
    return table;
}

} // namespace NameTables
