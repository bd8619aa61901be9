/*
 * Serves three lists of declarations from runtime text files, each split into a heading and its
 * lines. Both public functions go through one lookup, which reads and keeps all three lists on its
 * first call, whichever is asked for.
 */
#include "fixeddeclarations.h"

#include "runtimefiles.h"

namespace {

QString listFileName(FixedDeclarationList list)
{
    switch (list) {
    case FixedDeclarationList::Fallback:
        return QStringLiteral("declarations/fallback.h");
    case FixedDeclarationList::FileApi:
        return QStringLiteral("declarations/file_api.h");
    case FixedDeclarationList::ControlsSide:
        return QStringLiteral("declarations/controls_side.h");
    }
    // Reached only by a value outside the enumeration.
    return QString();
}

// The heading and the declaration lines of one list file: its first line and the rest.
struct ListFile
{
    QString heading;
    QStringList lines;
};

ListFile readList(FixedDeclarationList list)
{
    ListFile file;
    const QStringList lines
        = Win32Emitter::runtimeFileText(listFileName(list)).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // Trimming also removes a carriage return left by the split at line feeds, and indentation
        // is lost with it.
        const QString t = line.trimmed();
        if (t.isEmpty())
            continue;
        // The first line that is not blank becomes the heading, whatever it holds, so a list file
        // must begin with its heading comment.
        if (file.heading.isEmpty())
            file.heading = t;
        else
            file.lines << t;
    }
    return file;
}

const ListFile &listFile(FixedDeclarationList list)
{
    static const ListFile fallback = readList(FixedDeclarationList::Fallback);
    static const ListFile fileApi = readList(FixedDeclarationList::FileApi);
    static const ListFile controlsSide = readList(FixedDeclarationList::ControlsSide);
    switch (list) {
    case FixedDeclarationList::FileApi:
        return fileApi;
    case FixedDeclarationList::ControlsSide:
        return controlsSide;
    // Leaves the switch for the shared return, which also answers a value outside the enumeration.
    case FixedDeclarationList::Fallback:
        break;
    }
    return fallback;
}

} // namespace

QString fixedDeclarationHeading(FixedDeclarationList list)
{
    return listFile(list).heading;
}

QStringList fixedDeclarationLines(FixedDeclarationList list)
{
    return listFile(list).lines;
}
