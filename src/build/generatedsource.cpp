/*
 * Reads the generated C++ file once and turns the markers at its line ends into a map from
 * generated lines to Z++ lines. lines() and isReadable() trigger load(), and markers() builds the
 * map through lines() on its first call, so callers need no set-up order. The two lookups return 0
 * when nothing matches.
 */
#include "generatedsource.h"

#include <QFile>

GeneratedMainSource::GeneratedMainSource(const QString &path)
    : m_path(path)
{
}

void GeneratedMainSource::load()
{
    if (m_loaded)
        return;
    // Set before the attempt, so a file that failed to open is not tried again by this object.
    m_loaded = true;
    if (m_path.isEmpty())
        return;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_readable = true;
    m_lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

bool GeneratedMainSource::isReadable()
{
    load();
    return m_readable;
}

const QStringList &GeneratedMainSource::lines()
{
    load();
    return m_lines;
}

const QMap<int, int> &GeneratedMainSource::markers()
{
    if (!m_markersRead) {
        m_markersRead = true;
        const QStringList &all = lines();
        for (int i = 0; i < all.size(); ++i) {
            const int number = zqLineMarkerNumber(all.at(i));
            if (number > 0)
                m_markers.insert(i + 1, number);
        }
    }
    return m_markers;
}

int zqLineMarkerNumber(const QString &line)
{
    static const QLatin1String marker("// ZQ_LINE:");
    const int at = line.indexOf(marker);
    if (at < 0)
        return 0;
    const QString rest = line.mid(at + marker.size()).trimmed();
    if (rest.isEmpty())
        return 0;
    for (const QChar c : rest) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    bool ok = false;
    const int number = rest.toInt(&ok);
    // Digits too large for an int leave ok false and give 0.
    return ok && number > 0 ? number : 0;
}

int readZqLineMarkers(GeneratedMainSource &source, int generatedLine)
{
    if (generatedLine <= 0)
        return 0;
    const QMap<int, int> &table = source.markers();
    // The entry of the line itself, else the last one before it.
    auto it = table.upperBound(generatedLine);
    if (it == table.constBegin())
        return 0;
    --it;
    return it.value();
}

int findZqLineForIdentifier(GeneratedMainSource &source, const QString &identifier)
{
    const QString name = identifier.trimmed();
    if (name.isEmpty())
        return 0;
    for (const QString &line : source.lines()) {
        if (!line.contains(name))
            continue;
        const int number = zqLineMarkerNumber(line);
        if (number > 0)
            return number;
    }
    return 0;
}
