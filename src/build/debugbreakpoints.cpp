#include "debugbreakpoints.h"

#include "cppliteral.h"
#include "generatedscan.h"
#include "generatedsource.h"
#include "identifiers.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>

#include <iterator>

namespace {

const QString &supportMarker()
{
    static const QString marker
        = QStringLiteral("// ========== Debug Breakpoint Support ==========");
    return marker;
}

// One form of a path for comparing an editor's file with the merge's: the editor keeps the
// path as it opened it, the merge builds it from the project folder.
QString comparablePath(const QString &path)
{
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString fileLabel(const QString &path)
{
    const QString name = QFileInfo(path).completeBaseName();
    return name.isEmpty() ? QStringLiteral("main") : name;
}

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// A fixed text of the message box as a wide literal whose characters beyond ASCII are written
// as \x and four upper-case digits, so the support block reads the same in any source charset.
// A hex digit right after such an escape would become part of it: the literal is split there.
QString fixedWideLiteral(const QString &text)
{
    QString out = QStringLiteral("L\"");
    bool afterEscape = false;
    for (const QChar c : text) {
        if (afterEscape && isHexDigit(c))
            out += QStringLiteral("\" L\"");
        afterEscape = false;
        if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c.unicode() >= 128) {
            out += QStringLiteral("\\x")
                + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
            afterEscape = true;
        } else {
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

// The ZQ_LINE number of a generated line, 0 for none.
int markerOf(const QString &line)
{
    return zqLineMarkerNumber(line);
}

// Where the support block goes: after the line that opens the user's code, so that it comes
// before every function the user wrote (the handlers follow the program entry) and a split build
// carries it into the unit of the user's code; else in front of the program entry.
int supportBlockPosition(const QString &program)
{
    static const QString userCode = QStringLiteral("// User-defined functions\n");
    const int user = program.indexOf(userCode);
    if (user >= 0)
        return user + userCode.size();
    const int entry = program.indexOf(QLatin1String("int WINAPI wWinMain("));
    if (entry > 0)
        return entry;
    if (entry < 0) {
        const int main = program.indexOf(QLatin1String("int main("));
        if (main > 0)
            return main;
    }
    return -1;
}

// The line without its comment, trimmed.
QString codeOf(const QString &line)
{
    int i = 0;
    while (i < line.size()) {
        const int next = skipLiteralOrComment(line, i, line.size());
        if (next == i) {
            ++i;
            continue;
        }
        if (line.at(i) == QLatin1Char('/'))
            return line.left(i).trimmed();
        i = next;
    }
    return line.trimmed();
}

// Whether the brace at `pos` of `line` opens a block of statements: its head (the text before
// it, or the line before when nothing precedes it) ends a function, statement or lambda head,
// or is a statement or label of its own. Class, namespace, enumeration and initialiser braces
// are not: a call there would not compile.
bool opensStatements(const QString &line, int pos, const QString &previousHead)
{
    QString head = codeOf(line.left(pos));
    if (head.isEmpty())
        head = previousHead;
    if (head.isEmpty())
        return false;
    const QChar last = head.back();
    if (last == QLatin1Char(')') || last == QLatin1Char(']') || last == QLatin1Char(';')
        || last == QLatin1Char('{') || last == QLatin1Char('}') || last == QLatin1Char(':'))
        return true;
    static const QRegularExpression word(
        QStringLiteral("(?:^|[^\\w])(?:else|do|try|const|noexcept|override|mutable)$"));
    return word.match(head).hasMatch();
}

struct Local
{
    QString type;
    int depth = 0; // the number of open blocks where it was declared
};

struct ControlValue
{
    QString label;
    QString expression;
};

// The control properties a source line names, whose handle the program declares.
QVector<ControlValue> controlValues(const QString &sourceLine, const QString &program)
{
    static const QRegularExpression reference(
        QStringLiteral("([\\x{4e00}-\\x{9fff}\\w]+)\\.([\\x{4e00}-\\x{9fff}]+)"));
    static const QHash<QString, QString> reads {
        {QStringLiteral("标题"), QStringLiteral("ZQ_GetText")},
        {QStringLiteral("文本"), QStringLiteral("ZQ_GetText")},
        {QStringLiteral("内容"), QStringLiteral("ZQ_GetText")},
        {QStringLiteral("宽度"), QStringLiteral("ZQ_GetWidth")},
        {QStringLiteral("高度"), QStringLiteral("ZQ_GetHeight")},
        {QStringLiteral("可见"), QStringLiteral("IsWindowVisible")},
    };
    QVector<ControlValue> values;
    auto it = reference.globalMatch(sourceLine);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const auto read = reads.constFind(match.captured(2));
        if (read == reads.constEnd())
            continue;
        const QString label = match.captured(0);
        bool seen = false;
        for (const ControlValue &value : qAsConst(values))
            seen = seen || value.label == label;
        if (seen)
            continue;
        // The handle the translator declares for the control; a name of something else (a
        // window, an object) has none, and reading it would not compile.
        const QString handle = controlHandleName(sanitizeIdentifier(match.captured(1)));
        const QRegularExpression declared(QStringLiteral("\\bHWND\\s+")
                                          + QRegularExpression::escape(handle)
                                          + QStringLiteral("\\b"));
        if (!program.contains(declared))
            continue;
        values.append({label, QStringLiteral("ZQ_ToOutputStr(%1(%2))").arg(*read, handle)});
    }
    return values;
}

// The lines of one breakpoint call: the box names the line of the user's file.
QStringList breakpointCall(const DebugStopPlace &place, const QString &sourceLine,
                           const QMap<QString, Local> &locals,
                           const QVector<ControlValue> &controls)
{
    const QString call
        = QStringLiteral("ZQ_DebugBreakpoint(%1, %2, %3, ")
              .arg(place.line)
              .arg(ZQ::cppWideStringLiteral(place.file), ZQ::cppWideStringLiteral(sourceLine));
    if (locals.isEmpty() && controls.isEmpty())
        return {QStringLiteral("    ") + call + QStringLiteral("L\"\");")};
    QStringList out {QStringLiteral("    { std::wstring _dbg_vars;")};
    for (auto it = locals.constBegin(); it != locals.constEnd(); ++it) {
        // The message names the variable as the user wrote it.
        QString name = userNameOfIdentifier(it.key());
        if (name.isEmpty())
            name = it.key();
        out << QStringLiteral("    _dbg_vars += %1 + ZQ_ToOutputStr(%2) + L\"\\n\";")
                   .arg(ZQ::cppWideStringLiteral(name + QStringLiteral(" = ")), it.key());
    }
    for (const ControlValue &value : controls)
        out << QStringLiteral("    _dbg_vars += %1 + %2 + L\"\\n\";")
                   .arg(ZQ::cppWideStringLiteral(value.label + QStringLiteral(" = ")),
                        value.expression);
    out << QStringLiteral("    ") + call + QStringLiteral("_dbg_vars.c_str()); }");
    return out;
}

// The local variable a handler's line declares ("int x = 1;"), or an empty name.
QString declaredLocal(const QString &trimmed, QString *type)
{
    static const QStringList prefixes {
        QStringLiteral("int "),      QStringLiteral("double "),       QStringLiteral("float "),
        QStringLiteral("bool "),     QStringLiteral("std::wstring "), QStringLiteral("ZQ_Any "),
        QStringLiteral("intptr_t "),
    };
    for (const QString &prefix : prefixes) {
        if (!trimmed.startsWith(prefix))
            continue;
        const QString rest = trimmed.mid(prefix.size()).trimmed();
        int end = rest.indexOf(QLatin1Char('='));
        if (end < 1)
            end = rest.indexOf(QLatin1Char(';'));
        if (end < 1)
            return QString();
        const QString name = rest.left(end).trimmed();
        // Only a plain name: "a[3]" or "a, b" would read something else, or nothing.
        if (!isCppIdentifier(name))
            return QString();
        *type = prefix.trimmed();
        return name;
    }
    return QString();
}

} // namespace

QMap<int, DebugStopPlace> mergedBreakpointLines(const CompilerDebugBreakpointsMap &breakpoints,
                                                const SourceLineMap &lineMap,
                                                const QString &mainSourceFile)
{
    QMap<int, DebugStopPlace> merged;
    if (lineMap.isEmpty()) {
        // One file built as it stands: its lines are the merged lines.
        const QString main = comparablePath(mainSourceFile);
        for (auto it = breakpoints.constBegin(); it != breakpoints.constEnd(); ++it) {
            if (comparablePath(it.key()) != main)
                continue;
            for (int line : it.value()) {
                if (line > 0)
                    merged.insert(line, {fileLabel(it.key()), line});
            }
        }
        return merged;
    }
    QHash<QString, QString> files; // comparable path -> the editor's key
    for (auto it = breakpoints.constBegin(); it != breakpoints.constEnd(); ++it) {
        if (!it.key().isEmpty())
            files.insert(comparablePath(it.key()), it.key());
    }
    QHash<QString, QString> keys; // the merge's path -> the editor's key, "" for none
    for (auto it = lineMap.constBegin(); it != lineMap.constEnd(); ++it) {
        auto key = keys.constFind(it->filePath);
        if (key == keys.constEnd())
            key = keys.insert(it->filePath, files.value(comparablePath(it->filePath)));
        if (!key->isEmpty() && breakpoints.value(*key).contains(it->line))
            merged.insert(it.key(), {fileLabel(*key), it->line});
    }
    return merged;
}

QString debugBreakpointSupportBlock()
{
    QString block = QLatin1Char('\n') + supportMarker() + QLatin1Char('\n');
    block += QStringLiteral("#include <string>\n"
                            "static bool g_zq_debug_stopped = false;\n"
                            "void ZQ_DebugBreakpoint(int zqLine, const wchar_t* fileName, "
                            "const wchar_t* srcLine, const wchar_t* varInfo) {\n"
                            "    if (g_zq_debug_stopped) return;\n"
                            "    std::wstring msg;\n");
    const auto add = [&block](const QString &text) {
        block += QStringLiteral("    msg += %1;\n").arg(fixedWideLiteral(text));
    };
    add(QStringLiteral("断点暂停\n\n文件: "));
    block += QStringLiteral("    if (fileName) msg += fileName;\n");
    add(QStringLiteral("\n行号: "));
    block += QStringLiteral("    msg += std::to_wstring(zqLine);\n");
    add(QStringLiteral("\n\n▶ 代码:\n"));
    block += QStringLiteral("    if (srcLine) msg += srcLine;\n");
    add(QStringLiteral("\n"));
    block += QStringLiteral("    if (varInfo && varInfo[0]) {\n    ");
    add(QStringLiteral("\n变量值:\n"));
    block += QStringLiteral("        msg += varInfo;\n    }\n");
    add(QStringLiteral("\n\n点击 [确定] 继续执行\n点击 [取消] 停止调试"));
    block += QStringLiteral("    if (MessageBoxW(NULL, msg.c_str(), %1, "
                            "MB_OKCANCEL | MB_ICONINFORMATION | MB_TOPMOST) == IDCANCEL) {\n"
                            "        g_zq_debug_stopped = true;\n"
                            "        ExitProcess(0);\n"
                            "    }\n"
                            "}\n\n")
                 .arg(fixedWideLiteral(QStringLiteral("Z++ 调试器")));
    return block;
}

QString insertDebugBreakpoints(const QString &program, const QString &mergedSource,
                               const QMap<int, DebugStopPlace> &lines)
{
    if (lines.isEmpty())
        return program;
    const int at = supportBlockPosition(program);
    if (at < 0)
        return program; // without the function a call would not compile
    const QString withBlock = program.left(at) + debugBreakpointSupportBlock() + program.mid(at);
    const QStringList sourceLines = mergedSource.split(QLatin1Char('\n'));

    QStringList out;
    bool afterBlock = false;
    QVector<bool> blocks; // per open brace: whether it holds statements
    QString previousHead;
    QMap<QString, Local> locals;
    int previousMarker = 0;
    bool called = false;
    const QStringList generated = withBlock.split(QLatin1Char('\n'));
    for (const QString &line : generated) {
        const QString trimmed = line.trimmed();
        if (!afterBlock && trimmed == supportMarker())
            afterBlock = true;
        const bool statementsBefore = !blocks.isEmpty() && blocks.last();
        findInCode(line, 0, line.size(), [&](int i) {
            if (line.at(i) == QLatin1Char('{')) {
                blocks.append(opensStatements(line, i, previousHead));
            } else if (line.at(i) == QLatin1Char('}') && !blocks.isEmpty()) {
                blocks.removeLast();
                for (auto it = locals.begin(); it != locals.end();)
                    it = it->depth > blocks.size() ? locals.erase(it) : std::next(it);
            }
            return false;
        });
        const bool statementsAfter = !blocks.isEmpty() && blocks.last();

        QStringList calls;
        const int marker = afterBlock ? markerOf(line) : 0;
        // One stop per statement: the further lines of a statement written over several carry
        // the same number, and a call between them would split the statement.
        if (marker > 0 && marker != previousMarker && lines.contains(marker)) {
            const QString source
                = marker <= sourceLines.size() ? sourceLines.at(marker - 1).trimmed() : QString();
            calls = breakpointCall(lines.value(marker), source, locals,
                                   controlValues(source, withBlock));
        }
        previousMarker = marker;
        // A line that closes a block first ("} else if (...) {") stops inside the block it
        // opens: before it, the stop would belong to the branch above.
        const bool callAfter = trimmed.startsWith(QLatin1Char('}'));
        if (!calls.isEmpty() && !callAfter && statementsBefore) {
            out += calls;
            called = true;
        }
        out << line;
        if (!calls.isEmpty() && callAfter && statementsAfter) {
            out += calls;
            called = true;
        }

        // Inside a function body (the handlers are functions of the user's code like any other).
        if (!blocks.isEmpty() && blocks.first()) {
            QString type;
            const QString name = declaredLocal(trimmed, &type);
            if (!name.isEmpty())
                locals.insert(name, {type, int(blocks.size())});
        }
        const QString code = codeOf(line);
        if (!code.isEmpty())
            previousHead = code;
    }
    // A program without a stop keeps its text: the block alone would only add a function
    // (and a dependence on MessageBoxW) to back-ends that write no line markers.
    return called ? out.join(QLatin1Char('\n')) : program;
}
