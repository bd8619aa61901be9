#include "compiler.h"

#include "apppaths.h"
#include "buildfingerprint.h"
#include "codegenerator.h"
#include "compilercheckservices.h"
#include "compileroutput.h"
#include "parsehelper.h"
#include "parser.h"
#include "stdlibloader.h"
#include "toolchainlog.h"
#include "toolchainname.h"
#include "windowsprogram.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTimer>

namespace {

void registerMetaTypesOnce()
{
    static const bool registered = [] {
        registerBuildRecordMetaTypes();
        registerParserMetaTypes();
        return true;
    }();
    Q_UNUSED(registered);
}

// Releases a process without letting it call back into the controller that is going away.
void killAndDelete(QProcess *process, QObject *owner)
{
    QObject::disconnect(process, nullptr, owner, nullptr);
    if (process->state() != QProcess::NotRunning) {
        ZQPlatform::killProcessTree(process->processId());
        process->kill();
        process->waitForFinished(5000);
    }
    delete process;
}

} // namespace

Compiler::Compiler()
    : m_lexer(new Lexer)
    , m_codeGenerator(new CodeGenerator)
    , m_checkServices(std::make_unique<CompilerCheckServices>(*this))
    , m_minGWDriver(makeToolchainDriver(ToolchainKind::MinGW))
    , m_msvcDriver(makeToolchainDriver(ToolchainKind::Msvc))
{
    registerMetaTypesOnce();
}

Compiler::~Compiler()
{
    if (m_winePrefixJob) {
        const std::lock_guard<std::mutex> hold(m_winePrefixJob->mutex);
        m_winePrefixJob->owner = nullptr;
    }
    delete m_lexer;
    m_lexer = nullptr;
    delete m_parser;
    m_parser = nullptr;
    delete m_codeGenerator;
    m_codeGenerator = nullptr;
    if (m_buildProcess) {
        killAndDelete(m_buildProcess, this);
        m_buildProcess = nullptr;
    }
    for (const RunningProgram &program : qAsConst(m_runningPrograms)) {
        if (program.process)
            killAndDelete(program.process, this);
    }
    m_runningPrograms.clear();
}

QString Compiler::buildConfig() const
{
    return m_buildConfig.isEmpty() ? QStringLiteral("release") : m_buildConfig;
}

QString Compiler::mainSourceFile() const
{
    QMutexLocker lock(&m_mutex);
    return m_mainSourceFile;
}

void Compiler::setUiBackend(const QString &name)
{
    m_uiBackend = name.isEmpty() ? QStringLiteral("win32") : name;
}

QString Compiler::computeContentHash(const QString &text) const
{
    return ::computeContentHash(text, m_components);
}

QString Compiler::computeNormalizedContentHash(const QString &text) const
{
    return ::computeNormalizedContentHash(text, m_components);
}

const SemanticCheckServices &Compiler::checkServices() const
{
    return *m_checkServices;
}

void Compiler::translateCompilerOutput(const QString &output)
{
    CompilerOutputContext context;
    context.generatedMainSourcePath = m_generatedMainUnitPath;
    context.mainSourceFile = mainSourceFile();
    context.lineMap = m_lineMap;
    context.sourceText = m_codeGenerator->sourceText;
    // The build's own snapshot; before the pipeline has loaded the libraries the translator
    // only has an empty one, and the translation then loads the loader's.
    const std::shared_ptr<const StdlibRegistry> registry = m_codeGenerator->registry();
    if (registry && registry->loaded)
        context.registry = registry;
    context.logErrorLine = logToolchainLine;

    const QList<CompilerDiagnostic> diagnostics = ::translateCompilerOutput(context, output);
    for (const CompilerDiagnostic &d : diagnostics) {
        if (d.isError())
            m_errors.append(d.message);
        else
            m_warnings.append(d.message);
        switch (d.signal) {
        case CompilerDiagnostic::Signal::CompileErrorWithFile:
            emit compileErrorWithFile(d.file, d.line, d.message);
            break;
        case CompilerDiagnostic::Signal::CompileError:
            emit compileError(d.line, d.message);
            break;
        case CompilerDiagnostic::Signal::CompileWarning:
            emit compileWarning(d.file, d.line, d.message);
            break;
        }
    }
}

CompilerFastSkipSnapshot Compiler::slotPeekFastSkipSnapshot()
{
    CompilerFastSkipSnapshot snapshot;
    snapshot.exePath = m_lastExePath;
    snapshot.debugMode = m_debugMode;
    snapshot.builtWithDebugMode = m_debugModeAtLastBuild;
    return snapshot;
}

void Compiler::slotShutdownDestroy()
{
    stop();
    if (buildRunning()) {
        // The build is still on the stack below this call (a driver waiting for the process
        // that stop() just killed). Deleting now would pull the controller from under it; the
        // intake finishes the shutdown when the build has returned.
        m_shutdownRequested = true;
        m_keptCalls.clear();
        return;
    }
    finishShutdown();
}

void Compiler::finishShutdown()
{
    delete m_parseHelper;
    m_parseHelper = nullptr;
    delete this;
}

QString Compiler::findDefaultAppIcon()
{
    const QDir programDir(ZQ::applicationDirPath());
    static const char *const candidates[] = {
        "resources/icons/default/fa.ico",
        "../resources/icons/default/fa.ico",
        "../../resources/icons/default/fa.ico",
    };
    for (const char *candidate : candidates) {
        const QFileInfo info(programDir.filePath(QString::fromLatin1(candidate)));
        if (!info.exists() || !info.isFile())
            continue;
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    }
    return QString();
}

QString Compiler::rewriteLinePrefix(int fileLine, const QString &message)
{
    if (fileLine <= 0 || message.isEmpty())
        return message;
    // The parser's two forms: "第 3 行：..." and "Line 3: ...".
    static const QRegularExpression prefix(
        QStringLiteral("^(?:第|Line)[ \\t]*\\d+[ \\t]*(?:行|line)?"));
    const QRegularExpressionMatch match = prefix.match(message);
    if (!match.hasMatch())
        return message;
    return QStringLiteral("Line %1").arg(fileLine) + message.mid(match.capturedLength());
}

QString toolChainName(const CompilerBuildRequest &request)
{
    if (!request.projectCompiler.isEmpty())
        return request.projectCompiler;
    if (!request.defaultCompiler.isEmpty())
        return request.defaultCompiler;
    return ZQPlatform::defaultToolChainName();
}

bool selectsMinGW(const CompilerBuildRequest &request)
{
    return toolChainName(request).compare(QLatin1String("MinGW"), Qt::CaseInsensitive) == 0;
}
