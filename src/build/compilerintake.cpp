// Request intake and the setters of the build controller, with the calls kept during a build.

#include "codegenerator.h"
#include "compiler.h"
#include "parsehelper.h"
#include "parser.h"

#include <QMutexLocker>

#include <exception>
#include <new>

void Compiler::applyBuildAndCompile(const CompilerBuildRequest &request)
{
    KeptCall call(KeptCall::Request);
    call.request = request;
    if (!receive(std::move(call)))
        return;
    applyKeptCalls();
    if (m_shutdownRequested)
        finishShutdown(); // deletes the controller: nothing may follow
}

bool Compiler::receive(KeptCall call)
{
    if (m_shutdownRequested)
        return false;
    if (!buildRunning()) {
        apply(call);
        return true;
    }
    // Only the latest request is worth building; setters keep their order around it.
    if (call.kind == KeptCall::Request) {
        for (int i = m_keptCalls.size() - 1; i >= 0; --i) {
            if (m_keptCalls.at(i).kind == KeptCall::Request)
                m_keptCalls.removeAt(i);
        }
    }
    m_keptCalls.append(std::move(call));
    return false;
}

void Compiler::applyKeptCalls()
{
    // A kept request builds here, and calls arriving during that build join the list.
    while (!m_keptCalls.isEmpty() && !m_shutdownRequested)
        apply(m_keptCalls.takeFirst());
}

void Compiler::apply(const KeptCall &call)
{
    switch (call.kind) {
    case KeptCall::Request:
        runRequest(call.request);
        break;
    case KeptCall::TargetPlatform:
        storeBuildSetting(m_targetPlatform, call.text);
        break;
    case KeptCall::BuildConfig:
        storeBuildSetting(m_buildConfig, call.text);
        break;
    case KeptCall::DebugMode:
        // Kept during a build, which records the debug mode it was made with when it ends.
        m_debugMode = call.flag;
        break;
    case KeptCall::DebugBreakpoints:
        m_debugBreakpoints = call.breakpoints;
        break;
    case KeptCall::Clean:
        cleanBuildOutputs();
        break;
    }
}

void Compiler::runRequest(const CompilerBuildRequest &request)
{
    m_requestRunning = true;
    try {
        takeInRequest(request);
        compile(request.sourceFile);
    } catch (const std::bad_alloc &) {
        m_compiling = false;
        emit compileFinished(
            false,
            QStringLiteral("编译器内存分配失败（std::bad_alloc）。请减小工程或关闭其它"
                           "程序；32 位 IDE 可用堆更小。"),
            false);
    } catch (const std::exception &e) {
        m_compiling = false;
        emit compileFinished(
            false, QStringLiteral("编译器异常: %1").arg(QString::fromUtf8(e.what())), false);
    }
    m_requestRunning = false;
}

void Compiler::takeInRequest(const CompilerBuildRequest &request)
{
    if (m_parseHelper && m_parseHelper->parser())
        m_parseHelper->parser()->setFriendlyErrors(request.chineseError);
    m_chineseError = request.chineseError;

    m_codeGenerator->resetForBuild();
    m_components.clear();
    m_menuComponents.clear();
    m_hasProject = request.hasProject;
    if (request.hasProject) {
        QList<ZQ::DesignComponent> otherWindows;
        for (const CompilerWindowBuildSpec &window : request.windows) {
            m_codeGenerator->addWindowSpec(window.windowName, window.uiFile, window.components,
                                           window.isMainWindow, window.isStartupWindow);
            if (window.isMainWindow)
                m_components += window.components;
            else
                otherWindows += window.components;
        }
        m_menuComponents = m_components + otherWindows;
    } else {
        m_components = request.components;
        m_menuComponents = request.components;
        m_codeGenerator->setMainWindowComponents(request.components);
    }

    m_lineMap = request.lineMap;
    m_sourceText = request.sourceText;
    m_codeGenerator->sourceText = request.sourceText;
    {
        QMutexLocker lock(&m_mutex);
        m_mainSourceFile = request.mainSourceFile;
    }
    storeBuildSetting(m_buildConfig, request.buildConfig);
    m_projectPath = request.projectPath;
    m_projectName = request.projectName;
    m_useMinGW = selectsMinGW(request) ? 1 : 0;
    storeBuildSetting(m_targetPlatform, request.platform);
    setUiBackend(request.uiBackend);
    m_useBeautification = request.useBeautification;
    m_beautificationScheme = request.beautificationScheme;
    m_staticLink = request.staticLink;
    m_quickjsRoot = request.quickjsRoot;
}

void Compiler::storeBuildSetting(QString &setting, const QString &value)
{
    // Exact comparison: "Release" after "release" is a change.
    if (value == setting)
        return;
    setting = value;
    m_lastExePath.clear();
    m_cachedCodeHash.clear();
}

void Compiler::slotSetTargetPlatform(const QString &platform)
{
    KeptCall call(KeptCall::TargetPlatform);
    call.text = platform;
    receive(std::move(call));
}

void Compiler::slotSetBuildConfig(const QString &cfg)
{
    KeptCall call(KeptCall::BuildConfig);
    call.text = cfg;
    receive(std::move(call));
}

void Compiler::slotSetDebugMode(bool on)
{
    KeptCall call(KeptCall::DebugMode);
    call.flag = on;
    receive(std::move(call));
}

void Compiler::clean()
{
    receive(KeptCall(KeptCall::Clean));
}

void Compiler::slotSetDebugBreakpoints(const CompilerDebugBreakpointsMap &breakpoints)
{
    KeptCall call(KeptCall::DebugBreakpoints);
    call.breakpoints = breakpoints;
    receive(std::move(call));
}
