#include "runtimedeclarations.h"

#include "generatedscan.h"
#include "runtimefiles.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QLatin1Char lineFeed('\n');

QString blockFileName(RuntimeDeclarationBlock block)
{
    switch (block) {
    case RuntimeDeclarationBlock::ContextMenu:
        return QStringLiteral("declarations/context_menu.h");
    case RuntimeDeclarationBlock::Tray:
        return QStringLiteral("declarations/tray.h");
    case RuntimeDeclarationBlock::ThreadPool:
        return QStringLiteral("declarations/thread_pool.h");
    case RuntimeDeclarationBlock::PrintArray:
        return QStringLiteral("declarations/print_array.h");
    }
    return QString();
}

// The trimmed line that starts at `start`, and where the next line starts (the text's length
// when this is the last one).
QString trimmedLineAt(const QString &text, int start, int *next)
{
    const int end = text.indexOf(lineFeed, start);
    *next = end < 0 ? text.size() : end + 1;
    return text.mid(start, (end < 0 ? text.size() : end) - start).trimmed();
}

bool startsWithAny(const QString &text, std::initializer_list<const char *> prefixes)
{
    for (const char *prefix : prefixes) {
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// Step 2: "extern <type> <name>;" for every global of the user-globals section that is written
// "<type> <name> = <value>;" with one of the four simple types.
void appendGlobalExterns(QString &header, const QString &core)
{
    const int g = core.indexOf(QLatin1String("// User global variables"));
    if (g < 0)
        return;
    const int h = core.indexOf(lineFeed, g);
    if (h < 0)
        return;
    const int l = core.indexOf(QLatin1String("// User function forward declarations"), h);
    if (l < 0 || l <= h)
        return;
    const QStringList lines = core.mid(h + 1, l - h - 1).split(lineFeed);
    for (const QString &line : lines) {
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1String("//")))
            continue;
        const int semicolon = t.indexOf(QLatin1Char(';'));
        if (semicolon < 0)
            continue;
        const QString d = t.left(semicolon).trimmed();
        const int assign = d.indexOf(QLatin1String(" = "));
        if (assign < 1)
            continue;
        const QString left = d.left(assign).trimmed();
        if (left.startsWith(QLatin1String("static "))
            || !startsWithAny(left, {"intptr_t ", "std::wstring ", "double ", "bool "})
            || left.contains(QLatin1Char('(')))
            continue;
        const QString externLine = QStringLiteral("extern ") + left + QLatin1Char(';');
        if (!header.contains(externLine))
            header += externLine + lineFeed;
    }
}

// Step 3: the prototypes after the forward-declarations marker, up to the first line that is
// no prototype or the first empty line after one.
void appendUserPrototypes(QString &header, const QString &core)
{
    const int m = core.indexOf(QLatin1String("// User function forward declarations"));
    if (m < 0)
        return;
    const int o = core.indexOf(lineFeed, m);
    if (o < 0)
        return;
    bool taken = false;
    int next = o + 1;
    while (next < core.size()) {
        const QString t = trimmedLineAt(core, next, &next);
        if (t.isEmpty()) {
            if (taken)
                return;
            continue;
        }
        const int open = t.indexOf(QLatin1Char('('));
        if (t.startsWith(QLatin1String("//")) || t.contains(QLatin1Char('{'))
            || !t.endsWith(QLatin1Char(';')) || open < 0
            || t.indexOf(QLatin1Char(')'), open + 1) < 0)
            return;
        if (!header.contains(t))
            header += t + lineFeed;
        taken = true;
    }
}

void appendBlockUnlessMarked(QString &header, RuntimeDeclarationBlock block)
{
    if (!header.contains(runtimeDeclarationMarker(block)))
        header += runtimeDeclarationBlock(block);
}

int clampedPosition(int position, int size)
{
    if (position > size)
        return size;
    return position < 1 ? 0 : position;
}

QString injectBlock(const QString &code, int position, const QString &scanText,
                    const QLatin1String &useMark, RuntimeDeclarationBlock block,
                    bool withFunctional)
{
    const QString &scanned = scanText.isEmpty() ? code : scanText;
    if (!scanned.contains(useMark) || code.contains(runtimeDeclarationMarker(block)))
        return code;
    QString inserted;
    if (withFunctional && !code.contains(QLatin1String("#include <functional>")))
        inserted = QStringLiteral("#include <functional>\n");
    inserted += runtimeDeclarationBlock(block) + lineFeed;
    QString result = code;
    result.insert(clampedPosition(position, code.size()), inserted);
    return result;
}

} // namespace

QString runtimeDeclarationBlock(RuntimeDeclarationBlock block)
{
    return Win32Emitter::runtimeFileText(blockFileName(block));
}

QString runtimeDeclarationMarker(RuntimeDeclarationBlock block)
{
    switch (block) {
    case RuntimeDeclarationBlock::ContextMenu:
        return QStringLiteral("// __DA_ZOR_CTXMENU_DECL__");
    case RuntimeDeclarationBlock::Tray:
        return QStringLiteral("// __DA_ZOR_TRAY_DECL__");
    case RuntimeDeclarationBlock::ThreadPool:
        return QStringLiteral("// __DA_ZOR_THREADPOOL_DECL__");
    case RuntimeDeclarationBlock::PrintArray:
        return QStringLiteral("// __DA_ZOR_PRINT_ARRAY_DECL__");
    }
    return QString();
}

int findPreambleEnd(const QString &text)
{
    if (text.isEmpty())
        return 0;
    int depth = 0;
    int start = 0;
    while (true) {
        int next = 0;
        const QString t = trimmedLineAt(text, start, &next);
        if (startsWithAny(t, {"#if ", "#ifdef ", "#ifndef "}))
            ++depth;
        else if (t.startsWith(QLatin1String("#endif")))
            --depth;
        const bool preamble = t.isEmpty() || t.startsWith(QLatin1Char('#'))
            || t.startsWith(QLatin1String("//")) || depth > 0;
        if (!preamble)
            return start;
        if (next >= text.size())
            return text.size();
        start = next;
    }
}

void appendUserAndRuntimeDeclarations(QString &header, const QString &coreText,
                                      const QString &usageText)
{
    const QString core = withoutByteOrderMark(coreText);
    appendGlobalExterns(header, core);
    appendUserPrototypes(header, core);

    const QString functionalInclude = QStringLiteral("#include <functional>\n");
    if (!header.contains(QLatin1String("<functional>")))
        header += functionalInclude;
    appendBlockUnlessMarked(header, RuntimeDeclarationBlock::ContextMenu);
    appendBlockUnlessMarked(header, RuntimeDeclarationBlock::Tray);
    const QString initPrototype = QStringLiteral("void __ZQ_InitGlobalVariables();");
    if (!header.contains(initPrototype))
        header += initPrototype + lineFeed;
    appendBlockUnlessMarked(header, RuntimeDeclarationBlock::PrintArray);

    static const QRegularExpression poolCreate(
        QStringLiteral("\\bZQ_ThreadPool_Create\\s*\\([^;]*\\)\\s*;"));
    if (!usageText.isEmpty() && usageText.contains(QLatin1String("ZQ_ThreadPool_"))
        && !poolCreate.match(header).hasMatch()) {
        if (!header.contains(QLatin1String("<functional>")))
            header += functionalInclude;
        header += runtimeDeclarationBlock(RuntimeDeclarationBlock::ThreadPool);
    }
}

QString injectContextMenuDeclarations(const QString &code, int position, const QString &scanText)
{
    return injectBlock(code, position, scanText, QLatin1String("ZQ_ContextMenu_"),
                       RuntimeDeclarationBlock::ContextMenu, true);
}

QString injectTrayDeclarations(const QString &code, int position, const QString &scanText)
{
    return injectBlock(code, position, scanText, QLatin1String("ZQ_Tray_"),
                       RuntimeDeclarationBlock::Tray, false);
}

QString ensureMemoryInclude(const QString &code)
{
    if (code.contains(QLatin1String("#include <memory>"))
        || code.contains(QLatin1String("#include<memory>")))
        return code;
    if (!code.contains(QLatin1String("ZQ_Thread_Start"))
        && !code.contains(QLatin1String("ZQ_ThreadPool_Submit"))
        && !code.contains(QLatin1String("__zq_sp_")))
        return code;

    const QString include = QStringLiteral("#include <memory>\n");
    QString result = code;
    for (const char *anchor : {"#include <functional>", "#include<functional>", "#include <string>",
                               "#include<string>"}) {
        const int at = code.indexOf(QLatin1String(anchor));
        if (at < 0)
            continue;
        const int end = code.indexOf(lineFeed, at);
        if (end < 0)
            result += lineFeed + include;
        else
            result.insert(end + 1, include);
        return result;
    }
    result.insert(clampedPosition(findPreambleEnd(code), code.size()), include);
    return result;
}
