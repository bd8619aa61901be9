/*
 * Reads the whole file, splits it at line feeds and then at tabs, leaving blanks inside cells
 * alone.
 */
#include "tablefile.h"

#include <QFile>

namespace ZQ {

QList<QStringList> readTableRows(const QString &path, bool *ok)
{
    QList<QStringList> rows;
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    if (!opened)
        return rows;
    const QString text = QString::fromUtf8(file.readAll());
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Tabs alone count as blank too, while "#", a tab and "x" make a row of two cells.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1String("# ")))
            continue;
        rows.append(line.split(QLatin1Char('\t')));
    }
    return rows;
}

} // namespace ZQ
