#include "compileroutput.h"

#include "diagnosticidentifiers.h"
#include "diagnosticrules.h"
#include "generatedsource.h"
#include "stdlibloader.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace {

// Lines that only explain another diagnostic, and diagnostics of the fixed framework files.
bool isSkippedLine(const QString &t)
{
    return t.contains(QLatin1String("note:"), Qt::CaseInsensitive)
        || t.contains(QStringLiteral("参见“")) || t.contains(QStringLiteral("尝试匹配参数列表"))
        || t.contains(QLatin1String("generated_framework_decl.h"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("generated_framework.cpp"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("generated_framework_runtime."), Qt::CaseInsensitive);
}

// An error by its shape, never by a mere "error" in a name or an option (-Werror, On__error):
// MSVC "error C2065", "error LNK2019", "fatal error"; g++ ": error:", ": fatal error:"; GNU ld's
// "undefined reference" and "multiple definition"; "collect2: error".
bool hasErrorShape(const QString &t)
{
    static const QRegularExpression msvc(QStringLiteral("\\berror [A-Z]{1,3}\\d{4}\\b"));
    return t.contains(QLatin1String(": error:")) || t.contains(QLatin1String("fatal error"))
        || t.contains(QLatin1String("undefined reference"))
        || t.contains(QLatin1String("multiple definition"))
        || t.contains(QLatin1String("collect2: error")) || msvc.match(t).hasMatch();
}

// A tool that could not write for want of space: the system's words in English (g++, ld and
// cc1plus under LC_ALL=C, Windows' own error text) and in Chinese.
bool saysDiskIsFull(const QString &t)
{
    return t.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("not enough space on the disk"), Qt::CaseInsensitive)
        || t.contains(QStringLiteral("设备上没有空间"))
        || t.contains(QStringLiteral("磁盘空间不足"));
}

const QString diskFullMessage = QStringLiteral(
    "磁盘空间不足：编译工具无法写入文件，程序未生成。\n"
    "  提示：这不是 Z++ 源代码的错误。请清理磁盘（项目的 build 目录、系统临时目录）后重新编译。");

// A warning by its shape: MSVC "warning C4996", "warning LNK4098"; g++ ": warning:".
bool hasWarningShape(const QString &t)
{
    static const QRegularExpression msvc(QStringLiteral("\\bwarning [A-Z]{1,3}\\d{4}\\b"));
    return t.contains(QLatin1String(": warning:")) || msvc.match(t).hasMatch();
}

struct Location
{
    QString file; // empty when the line names none
    int line = 0; // generated line; 0 when none
    int end = 0; // where the text after "file(line): " or "file:line:column: " begins
};

// MSVC writes "file(line): ", g++ "file:line:column: " or "file:line: "; lacking both, the
// first "(digits)" of the line still gives a line without a file.
Location locate(const QString &t)
{
    static const QRegularExpression msvc(QStringLiteral("^(.+?\\.\\w+)\\((\\d+)\\)\\s*:\\s*"));
    static const QRegularExpression gnu(
        QStringLiteral("^((?:[A-Za-z]:)?[^:]+?\\.\\w+):(\\d+)(?::\\d+)?:\\s*"));
    static const QRegularExpression anyLine(QStringLiteral("\\((\\d+)\\)"));
    Location location;
    for (const QRegularExpression *pattern : {&msvc, &gnu}) {
        const QRegularExpressionMatch match = pattern->match(t);
        if (match.hasMatch()) {
            location.file = match.captured(1).trimmed();
            location.line = match.captured(2).toInt();
            location.end = match.capturedEnd(0);
            return location;
        }
    }
    location.line = anyLine.match(t).captured(1).toInt();
    return location;
}

bool isAbsoluteOnAnyHost(const QString &slashed)
{
    return slashed.startsWith(QLatin1Char('/'))
        || (slashed.size() >= 3 && slashed.at(0).isLetter() && slashed.at(1) == QLatin1Char(':')
            && slashed.at(2) == QLatin1Char('/'));
}

QString withSlashes(const QString &path)
{
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString comparablePath(const QString &path)
{
    const QString slashed = withSlashes(path);
    // No file has a NUL in its name; the file system is not asked about one.
    if (isAbsoluteOnAnyHost(slashed) || slashed.contains(QChar(0)))
        return QDir::cleanPath(slashed);
    return QDir::cleanPath(QFileInfo(slashed).absoluteFilePath());
}

// The location names the generated main source. A relative name is relative to the compiler's
// working folder, which the process does not know: it matches the end of the generated path.
bool namesGeneratedMainSource(const QString &file, const QString &generatedPath)
{
    if (samePath(file, generatedPath))
        return true;
    const QString slashed = withSlashes(file);
    if (slashed.isEmpty() || isAbsoluteOnAnyHost(slashed))
        return false;
    const QString tail = QDir::cleanPath(slashed);
    if (tail.startsWith(QLatin1String("../")) || tail == QLatin1String(".."))
        return false;
    return comparablePath(generatedPath).endsWith(QLatin1Char('/') + tail, Qt::CaseInsensitive);
}

bool namesUndeclaredIdentifier(const QString &t)
{
    return t.contains(QLatin1String("undeclared identifier"))
        || t.contains(QStringLiteral("未声明的标识符"))
        || t.contains(QLatin1String("was not declared in this scope"));
}

// The name behind an undeclared-identifier error: the quoted one, else a window-handle global
// or an escaped Chinese name of the generated code.
QString undeclaredName(const QString &t)
{
    static const QRegularExpression generated(QStringLiteral(
        "(hwnd_[A-Za-z0-9_]+|g_hWnd_[A-Za-z0-9_]+|_[A-Za-z0-9_]*u[0-9A-Fa-f]{4}[A-Za-z0-9_]*)"));
    const QString quoted = extractErrorIdentifier(t);
    if (!quoted.isEmpty())
        return quoted;
    return generated.match(t).captured(1).trimmed();
}

class ErrorLineTranslator
{
public:
    explicit ErrorLineTranslator(const CompilerOutputContext &context)
        : m_context(context)
        , m_source(context.generatedMainSourcePath)
    {
    }

    CompilerDiagnostic translate(const QString &t);

private:
    // Made on the first error line: a chunk without errors needs no map.
    const RuntimeCommandMap &map()
    {
        if (!m_map)
            m_map = runtimeCommandMapFor(m_context);
        return *m_map;
    }

    // The text of a merged Z++ line (from 1); split on the first error line that asks.
    QString zqLineText(int line)
    {
        if (!m_sourceLines)
            m_sourceLines = m_context.sourceText.split(QLatin1Char('\n'));
        return line >= 1 && line <= m_sourceLines->size() ? m_sourceLines->at(line - 1) : QString();
    }

    const CompilerOutputContext &m_context;
    GeneratedMainSource m_source;
    std::optional<RuntimeCommandMap> m_map;
    std::optional<QStringList> m_sourceLines;
};

CompilerDiagnostic ErrorLineTranslator::translate(const QString &t)
{
    const Location location = locate(t);
    const QString &generatedPath = m_context.generatedMainSourcePath;
    const bool inMainSource = !generatedPath.isEmpty() && !location.file.isEmpty()
        && namesGeneratedMainSource(location.file, generatedPath);

    int zqLine = inMainSource ? readZqLineMarkers(m_source, location.line) : 0;
    if (zqLine < 1 && namesUndeclaredIdentifier(t))
        zqLine = findZqLineForIdentifier(m_source, undeclaredName(t));
    if (zqLine < 0)
        zqLine = 0;
    if (m_context.logErrorLine)
        m_context.logErrorLine(zqLine, t);

    // The merged line becomes the line of the project file the user opens; the message names
    // the same line as the row it is shown in.
    CompilerDiagnostic diagnostic;
    diagnostic.line = zqLine;
    if (zqLine >= 1) {
        const auto origin = m_context.lineMap.constFind(zqLine);
        if (origin != m_context.lineMap.constEnd() && !origin->filePath.isEmpty()
            && origin->line >= 1) {
            diagnostic.file = origin->filePath;
            diagnostic.line = origin->line;
        } else {
            diagnostic.file = m_context.mainSourceFile;
        }
    }

    DiagnosticLine line;
    line.text = t;
    line.zqLine = zqLine;
    line.prefix = zqLine >= 1 ? QStringLiteral("（第 %1 行）").arg(diagnostic.line) : QString();
    // A line number of another file says nothing about the generated main source.
    line.generatedLine = inMainSource || location.file.isEmpty() ? location.line : 0;
    line.messageStart = location.end;
    line.writtenLine = zqLineText(zqLine);

    QString message = translateErrorLine(line, map(), m_source);
    QString command = commandFromQuotedIdentifier(map(), t, line.writtenLine);
    if (command.isEmpty())
        command = commandFromQuotedText(map(), t, line.writtenLine);
    if (!command.isEmpty() && !message.startsWith(QStringLiteral("「")))
        message = QStringLiteral("「%1()」\n").arg(command) + message;
    diagnostic.message = message;

    diagnostic.signal = zqLine >= 1 && !diagnostic.file.isEmpty()
        ? CompilerDiagnostic::Signal::CompileErrorWithFile
        : CompilerDiagnostic::Signal::CompileError;
    if (diagnostic.signal == CompilerDiagnostic::Signal::CompileError)
        diagnostic.file.clear();
    return diagnostic;
}

CompilerDiagnostic translateWarningLine(const QString &t)
{
    CompilerDiagnostic diagnostic;
    diagnostic.signal = CompilerDiagnostic::Signal::CompileWarning;
    // Runtime names of the generated code never reach the user.
    diagnostic.message = t.contains(QLatin1String("ZQ_"))
        ? QStringLiteral("编译警告：命令调用可能存在兼容性问题（已隐藏内部实现细节）")
        : t;
    return diagnostic;
}

} // namespace

bool samePath(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return comparablePath(a).compare(comparablePath(b), Qt::CaseInsensitive) == 0;
}

RuntimeCommandMap runtimeCommandMapFor(const CompilerOutputContext &context)
{
    std::shared_ptr<const StdlibRegistry> registry = context.registry;
    if (!registry) {
        StdlibLoader &loader = StdlibLoader::instance();
        if (!loader.isLoaded())
            loader.loadAll(QString());
        registry = loader.snapshot();
    }
    if (context.catalogue.isLoaded())
        return buildRuntimeCommandMap(*registry, context.catalogue);
    return buildRuntimeCommandMap(*registry, builtinCommandCatalogue());
}

// The library GNU ld could not find ("cannot find -lsqlite3"); "" for every other line.
QString missingLibraryOf(const QString &t)
{
    static const QRegularExpression missing(QStringLiteral("cannot find -l([A-Za-z0-9_.+-]+)"));
    return missing.match(t).captured(1);
}

// A support library's own library (SQLite's, the script engine's) is built into
// stdlib-native/<arch> beside the IDE; a system library comes with MinGW.
QString missingLibraryMessage(const QString &library)
{
    return QStringLiteral("链接失败：找不到库 lib%1.a，程序未生成。\n"
                          "  提示：这不是 Z++ 源代码的错误。支持库自带的库应在 IDE 旁的 "
                          "stdlib-native/x64（32 位程序为 stdlib-native/x86）文件夹中，"
                          "请重新构建或安装 IDE；系统库请检查 MinGW 是否完整。")
        .arg(library);
}

QList<CompilerDiagnostic> translateCompilerOutput(const CompilerOutputContext &context,
                                                  const QString &output)
{
    QList<CompilerDiagnostic> diagnostics;
    ErrorLineTranslator errors(context);
    const QStringList pieces = output.split(QLatin1Char('\n'));
    bool diskFull = false;
    bool libraryMissing = false;
    for (const QString &piece : pieces) {
        const QString t = piece.trimmed();
        if (t.isEmpty() || isSkippedLine(t))
            continue;
        // Named once per library, on no line of the program; ld's exit after it says nothing
        // more.
        const QString library = missingLibraryOf(t);
        if (!library.isEmpty()) {
            CompilerDiagnostic diagnostic;
            diagnostic.signal = CompilerDiagnostic::Signal::CompileError;
            diagnostic.message = missingLibraryMessage(library);
            diagnostics.append(diagnostic);
            if (context.logErrorLine)
                context.logErrorLine(0, t);
            libraryMissing = true;
            continue;
        }
        if (libraryMissing && t.contains(QLatin1String("collect2: error")))
            continue;
        // Said once, on no line of the program, whatever file the tool was writing.
        if (saysDiskIsFull(t)) {
            if (!diskFull) {
                CompilerDiagnostic diagnostic;
                diagnostic.signal = CompilerDiagnostic::Signal::CompileError;
                diagnostic.message = diskFullMessage;
                diagnostics.append(diagnostic);
                if (context.logErrorLine)
                    context.logErrorLine(0, t);
            }
            diskFull = true;
            continue;
        }
        // What failed after it (ld's exit, an unfinished file) failed for the same want.
        if (diskFull)
            continue;
        if (hasErrorShape(t))
            diagnostics.append(errors.translate(t));
        else if (hasWarningShape(t))
            diagnostics.append(translateWarningLine(t));
    }
    return diagnostics;
}
