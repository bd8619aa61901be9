#include "frameworkdeclheader.h"

#include "declextraction.h"
#include "embeddedtypes.h"
#include "fixeddeclarations.h"
#include "generatedliterals.h"
#include "generatedscan.h"

#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QVector>

namespace {

const QLatin1Char lineFeed('\n');

using Range = QPair<int, int>; // [first, last) character of the header

const char *const prologue = "#ifndef _WIN32_WINNT\n"
                             "#define _WIN32_WINNT 0x0601\n"
                             "#endif\n"
                             "#include <winsock2.h>\n"
                             "#include <ws2tcpip.h>\n"
                             "#include <windows.h>\n"
                             "#include <commctrl.h>\n"
                             "#include <string>\n"
                             "#include <vector>\n"
                             "#include <map>\n"
                             "#include <functional>\n"
                             "#include <memory>\n"
                             "#include <cstdint>\n"
                             "#include <ctime>\n"
                             "using namespace std;\n"
                             "\n";

// The lines of a text, split at line feeds; the last one may have none.
QStringList linesOf(const QString &text)
{
    return text.split(lineFeed);
}

// Step 4: the core's leading blank, directive, comment and using lines go to the header as
// they are; returns where the first other line starts (the text's length when there is none).
int appendLeadingLines(const QString &core, QString &header)
{
    int start = 0;
    while (start < core.size()) {
        const int lf = core.indexOf(lineFeed, start);
        const int end = lf < 0 ? core.size() : lf + 1;
        const QString t = core.mid(start, end - start).trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1Char('#')) && !t.startsWith(QLatin1String("//"))
            && !t.startsWith(QLatin1String("using ")))
            return start;
        header += core.midRef(start, end - start);
        start = end;
    }
    return core.size();
}

// Steps 8 and 14: one "#endif" for every conditional group the header opens beyond those it
// closes.
void balanceConditionals(QString &header)
{
    for (int open = conditionalBalance(header); open > 0; --open)
        header += QStringLiteral("\n#endif\n");
}

void appendUnlessPresent(QString &header, const QString &line)
{
    if (!header.contains(line))
        header += line + lineFeed;
}

// Step 9: control identifiers, handle variables and the window-creation functions.
void appendControlLines(QString &header, const QStringList &coreLines)
{
    for (const QString &line : coreLines) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String("#define IDC_CTRL_"))) {
            appendUnlessPresent(header, t);
        } else if ((t.startsWith(QLatin1String("HWND hwnd_"))
                    || t.startsWith(QLatin1String("static HWND hwnd_")))
                   && t.contains(QLatin1Char(';'))) {
            QString u = t.startsWith(QLatin1String("static ")) ? t.mid(7) : t;
            const int assign = u.indexOf(QLatin1String(" = "));
            if (assign > 0)
                u = u.left(assign);
            if (u.endsWith(QLatin1Char(';')))
                u.chop(1);
            appendUnlessPresent(header, QStringLiteral("extern ") + u.trimmed() + QLatin1Char(';'));
        } else if (t.startsWith(QLatin1String("void CreateWindow_"))) {
            // With its parameter list: "void CreateWindow_X();" would declare another
            // function than the core defines.
            const int open = t.indexOf(QLatin1Char('('));
            const int close = open > 0 ? findMatchingClose(t, open, t.size()) : -1;
            if (close > open)
                appendUnlessPresent(header, t.left(close + 1) + QLatin1Char(';'));
        }
    }
}

// Step 10: extern lines for the handle definitions the core initialises (or leaves empty).
void appendHandleDefinitions(QString &header, const QStringList &coreLines)
{
    static const QRegularExpression control(
        QStringLiteral("^HWND\\s+(hwnd_[A-Za-z0-9_]+)\\s*(?:=\\s*(?:NULL|nullptr)\\s*)?;\\s*$"));
    static const QRegularExpression window(
        QStringLiteral("^HWND\\s+(g_hWnd_[A-Za-z0-9_]+)\\s*=\\s*(?:NULL|nullptr)\\s*;\\s*$"));
    for (const QString &line : coreLines) {
        const QString t = line.trimmed();
        QRegularExpressionMatch m = control.match(t);
        if (!m.hasMatch())
            m = window.match(t);
        if (m.hasMatch())
            appendUnlessPresent(header, QStringLiteral("extern HWND %1;").arg(m.captured(1)));
    }
}

// A fixed list under its heading. A function the header declares already is left out: a
// default argument given twice does not compile.
void appendFixedList(QString &header, FixedDeclarationList list, QSet<QString> &declared)
{
    header += lineFeed + fixedDeclarationHeading(list) + lineFeed;
    for (const QString &line : fixedDeclarationLines(list)) {
        const QString key = functionDeclarationKey(line);
        if (!key.isEmpty()) {
            if (declared.contains(key))
                continue;
            declared.insert(key);
        }
        header += line + lineFeed;
    }
}

// Step 12: string literals emptied line by line, except in the embedded types block, in
// directive lines and in the definitions copied whole.
QString blankLiteralsByLine(const QString &header, const QVector<Range> &copies)
{
    const QStringList lines = linesOf(header);
    QStringList result;
    result.reserve(lines.size());
    bool inBlock = false;
    int offset = 0;
    int copy = 0; // the first copy that does not end before this line
    for (const QString &line : lines) {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1String(embeddedTypesBeginMarker)))
            inBlock = true;
        while (copy < copies.size() && copies.at(copy).second <= offset)
            ++copy;
        const bool copied = copy < copies.size() && copies.at(copy).first <= offset;
        if (inBlock || copied || t.startsWith(QLatin1Char('#')))
            result << line;
        else
            result << blankStringLiteralsInLine(line);
        if (t.startsWith(QLatin1String(embeddedTypesEndMarker)))
            inBlock = false;
        offset += line.size() + 1;
    }
    return result.join(lineFeed);
}

} // namespace

QString buildFrameworkDeclHeader(const QString &coreText)
{
    const QString core = coreText.startsWith(QChar(0xFEFF)) ? coreText.mid(1) : coreText;

    QString header = QLatin1String(prologue);
    header += QStringLiteral("// __ZQ_EMBEDDED_RUNTIME_TYPES_PRELUDE__\n");
    header += embeddedRuntimeTypesBlock();
    if (!header.endsWith(lineFeed))
        header += lineFeed;
    header += lineFeed;

    const int start = appendLeadingLines(core, header);

    // Extraction, in the core's order: a copied definition may use what stands before it.
    QVector<Range> copies;
    for (const DeclarationPiece &piece : stripDefinitionPieces(core, start)) {
        if (piece.kind == DeclarationPiece::Copy) {
            copies.append(Range(header.size(), header.size() + piece.text.size()));
            header += piece.text;
            continue;
        }
        const QString declarations
            = blankStringLiterals(normalizeWideLiterals(repairLiteralEscapes(piece.text)));
        splitStatements(declarations, header);
    }
    balanceConditionals(header);

    const QStringList coreLines = linesOf(core);
    appendControlLines(header, coreLines);
    appendHandleDefinitions(header, coreLines);

    QSet<QString> declared = declaredFunctionKeys(header);
    appendFixedList(header, FixedDeclarationList::Fallback, declared);
    header = blankLiteralsByLine(header, copies);
    appendFixedList(header, FixedDeclarationList::FileApi, declared);
    appendFixedList(header, FixedDeclarationList::ControlsSide, declared);
    balanceConditionals(header);
    return header;
}
