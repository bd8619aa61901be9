#pragma once

// The generated main source of a build as the compiler-output translator reads it: the C++ file
// that holds the translated user code, whose statement lines end in "// ZQ_LINE:" and the line
// of the merged Z++ source.
//
// One object serves one translation call. The file is read on first use and kept for the rest
// of the call, so the position mapping, the identifier fallback and the search for runtime calls
// near a line read it once between them, and always from the build that produced the output.

#include <QMap>
#include <QString>
#include <QStringList>

class GeneratedMainSource
{
public:
    explicit GeneratedMainSource(const QString &path = QString());

    QString path() const { return m_path; }
    // False when the path is empty or the file cannot be read.
    bool isReadable();
    // The file's text (UTF-8) split at line feeds, empty pieces kept; empty when not readable.
    const QStringList &lines();
    // Generated line (from 1) to its marker's Z++ line, for every line that carries a marker.
    const QMap<int, int> &markers();

private:
    void load();

    QString m_path;
    bool m_loaded = false;
    bool m_readable = false;
    QStringList m_lines;
    bool m_markersRead = false;
    QMap<int, int> m_markers;
};

// The number of the "// ZQ_LINE:" marker on one line of generated code: the rest of the line
// after the marker, trimmed, must be a decimal number above 0. 0 when the line has no marker.
int zqLineMarkerNumber(const QString &line);

// The Z++ line of a generated line: its own marker, else the nearest marker above it; 0 when
// there is none, the line is below 1 or the file cannot be read.
int readZqLineMarkers(GeneratedMainSource &source, int generatedLine);

// The marker on the first line that contains `identifier` (letter case as written) and carries
// a marker; 0 when there is none. Markers on other lines are not consulted.
int findZqLineForIdentifier(GeneratedMainSource &source, const QString &identifier);
