#include "controldeclarations.h"

#include "generatedscan.h"
#include "headertextindex.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

const QLatin1Char lineFeed('\n');
const QLatin1String idDefinePrefix("#define IDC_CTRL_");

// The extern line for a simple handle global: "HWND hwnd_x = NULL;" gives "extern HWND hwnd_x;".
// Empty for anything else: other names, static globals, prototypes returning a handle and
// initialisers that call a function.
QString handleExternLine(const QString &trimmed)
{
    if (!trimmed.startsWith(QLatin1String("HWND ")))
        return QString();
    const int semicolon = trimmed.indexOf(QLatin1Char(';'));
    if (semicolon < 0)
        return QString();
    const int paren = trimmed.indexOf(QLatin1Char('('));
    if (paren >= 0 && paren < semicolon)
        return QString();
    QString declaration = trimmed;
    const int assign = declaration.indexOf(QLatin1String(" = "));
    if (assign > 0)
        declaration = declaration.left(assign).trimmed();
    // "HWND hwnd_x=NULL;" too: an extern line with its initialiser would define the handle a
    // second time.
    const int unspaced = declaration.indexOf(QLatin1Char('='));
    if (unspaced > 0)
        declaration = declaration.left(unspaced).trimmed();
    if (declaration.endsWith(QLatin1Char(';')))
        declaration.chop(1);
    declaration = declaration.trimmed();
    if (!declaration.startsWith(QLatin1String("HWND ")))
        return QString();
    const QString name = declaration.mid(5).trimmed();
    if (!name.startsWith(QLatin1String("hwnd_")) && !name.startsWith(QLatin1String("g_hWnd")))
        return QString();
    return QStringLiteral("extern ") + declaration + QLatin1Char(';');
}

QString handleExtern(const QString &name)
{
    return QStringLiteral("extern HWND %1;").arg(name);
}

// The head of the program: everything before the control creation function.
QString programHead(const QString &text)
{
    int end = text.indexOf(QLatin1String("void CreateControls(HWND hwnd)"));
    if (end < 0)
        end = text.indexOf(QLatin1String("// DA_ZOR_CREATECONTROLS_BEGIN"));
    return end < 0 ? text : text.left(end);
}

bool isAsciiNameChar(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

// Every handle name ("hwnd...") the program defines (see programDefinesHandle), from one pass
// over its lines: asked per handle the entry part uses, the whole program was read each time.
QSet<QString> handlesProgramDefines(const QStringList &programLines)
{
    static const QLatin1String handleWord("hwnd");
    static const QLatin1String created(" = CreateWindow");
    QSet<QString> names;
    for (const QString &line : programLines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("//")))
            continue;
        // "HWND <name>;", "HWND <name> = NULL;" or "HWND <name> = nullptr;" at the start of a
        // line that is not static.
        if (trimmed.startsWith(QLatin1String("HWND "))) {
            int end = 5;
            while (end < trimmed.size() && isAsciiNameChar(trimmed.at(end)))
                ++end;
            const QString name = trimmed.mid(5, end - 5);
            const QStringRef rest = trimmed.midRef(end);
            if (name.startsWith(handleWord)
                && (rest.startsWith(QLatin1Char(';')) || rest.startsWith(QLatin1String(" = NULL;"))
                    || rest.startsWith(QLatin1String(" = nullptr;"))))
                names.insert(name);
        }
        // "<name> = CreateWindow" anywhere: every name the text before it ends with.
        for (int at = trimmed.indexOf(created); at >= 0; at = trimmed.indexOf(created, at + 1)) {
            int start = at;
            while (start > 0 && isAsciiNameChar(trimmed.at(start - 1)))
                --start;
            for (int from = start; from + handleWord.size() <= at; ++from) {
                if (trimmed.midRef(from, handleWord.size()) == handleWord)
                    names.insert(trimmed.mid(from, at - from));
            }
        }
    }
    return names;
}

} // namespace

QString collectGuaranteeDeclarations(const QString &programText)
{
    QString result;
    HeaderTextIndex index(result);
    const QStringList lines = programHead(withoutByteOrderMark(programText)).split(lineFeed);
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(idDefinePrefix)) {
            index.appendLine(trimmed);
            continue;
        }
        const QString externLine = handleExternLine(trimmed);
        if (!externLine.isEmpty() && !index.contains(externLine))
            index.appendLine(externLine);
    }
    return result;
}

namespace {

void appendIdDefinesAndHandleExterns(HeaderTextIndex &header, const QString &text)
{
    const QStringList lines = withoutByteOrderMark(text).split(lineFeed);
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(idDefinePrefix)) {
            if (!header.contains(trimmed))
                header.appendLine(trimmed);
            continue;
        }
        const QString externLine = handleExternLine(trimmed);
        if (!externLine.isEmpty() && !header.contains(externLine))
            header.appendLine(externLine);
    }
}

} // namespace

void appendIdDefinesAndHandleExterns(QString &header, const QString &text)
{
    HeaderTextIndex index(header);
    appendIdDefinesAndHandleExterns(index, text);
}

void appendControlDeclarations(QString &header, const QString &coreText,
                               const QString &frameworkText)
{
    HeaderTextIndex index(header);
    appendIdDefinesAndHandleExterns(index, coreText);
    const QStringList lines = withoutByteOrderMark(frameworkText).split(lineFeed);
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(idDefinePrefix) && !index.contains(trimmed))
            index.appendLine(trimmed);
    }
}

void removeControlIdDefines(QString &header)
{
    if (header.isEmpty())
        return;
    QStringList kept;
    const QStringList pieces = header.split(lineFeed);
    for (const QString &piece : pieces) {
        if (!piece.trimmed().startsWith(idDefinePrefix))
            kept.append(piece);
    }
    header = kept.join(lineFeed);
}

void appendHandleExterns(QString &header, const QString &programText, const QString &entryText)
{
    static const QRegularExpression global(QStringLiteral(
        "^HWND\\s+([A-Za-z_][A-Za-z0-9_]*)\\s*(?:=\\s*(?:NULL|nullptr)\\s*)?;\\s*$"));
    static const QRegularExpression use(QStringLiteral("\\b(hwnd[a-zA-Z0-9_]+)\\b"));

    HeaderTextIndex index(header);
    const QStringList lines = programText.split(lineFeed);
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("//")) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch match = global.match(trimmed);
        if (!match.hasMatch())
            continue;
        const QString name = match.captured(1);
        if (name.isEmpty()
            || (!name.startsWith(QLatin1String("hwnd"))
                && !name.startsWith(QLatin1String("g_hWnd"))))
            continue;
        const QString externLine = handleExtern(name);
        if (!index.contains(externLine))
            index.appendLine(externLine);
    }

    const QSet<QString> defined = handlesProgramDefines(lines);
    QSet<QString> seen;
    QRegularExpressionMatchIterator it = use.globalMatch(entryText);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        const QString externLine = handleExtern(name);
        if (index.contains(externLine))
            continue;
        if (defined.contains(name))
            index.appendLine(externLine);
    }
}

bool programDefinesHandle(const QString &programText, const QString &name)
{
    return !programText.isEmpty()
        && handlesProgramDefines(programText.split(lineFeed)).contains(name);
}

void dedupeHandleExterns(QString &header)
{
    if (header.isEmpty())
        return;
    QSet<QString> taken;
    QStringList kept;
    const QStringList pieces = header.split(lineFeed);
    for (const QString &piece : pieces) {
        const QString trimmed = piece.trimmed();
        if (trimmed.startsWith(QLatin1String("extern HWND "))
            && trimmed.endsWith(QLatin1Char(';'))) {
            if (taken.contains(trimmed))
                continue;
            taken.insert(trimmed);
        }
        kept.append(piece);
    }
    header = kept.join(lineFeed);
}
