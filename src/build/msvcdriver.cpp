#include "msvcdriver.h"

#include "toolgroupprocess.h"

#include "apppaths.h"
#include "buildsteprunner.h"
#include "compiler.h"
#include "flexlayoutdecision.h"
#include "msvcbatch.h"
#include "msvcdiscovery.h"
#include "msvcfingerprints.h"
#include "msvcfinish.h"
#include "msvcoptions.h"
#include "msvcstepwise.h"
#include "resourcescript.h"
#include "stdlibloader.h"
#include "toolprocess.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>

namespace {

// The library checks that passed, by tool-chain root, architecture and library list: the extra
// system library folders each found. Only the worker thread builds.
QHash<QString, QStringList> &libraryCheckCache()
{
    static QHash<QString, QStringList> cache;
    return cache;
}

// Every import library the program links, found in the tool-chain folder or else in an installed
// SDK or Visual Studio, before any tool runs. The folders of the latter come back in *extra.
bool checkLibraries(const QString &root, const QString &arch, const QStringList &linkLibraries,
                    QStringList *extra, QStringList *errors)
{
    QStringList libraries = defaultWin32ImportLibraries();
    for (const QString &library : linkLibraries) {
        if (!libraries.contains(library))
            libraries << library;
    }
    const QString key
        = root + QLatin1Char('|') + arch + QLatin1Char('|') + libraries.join(QLatin1Char(','));
    const auto cached = libraryCheckCache().constFind(key);
    if (cached != libraryCheckCache().cend()) {
        *extra = *cached;
        return true;
    }
    QStringList folders;
    for (const char *sub : {"/lib/", "/lib/um/", "/lib/ucrt/"}) {
        const QFileInfo folder(root + QLatin1String(sub) + arch);
        if (folder.isDir())
            folders << folder.absoluteFilePath();
    }
    if (folders.size() < 3) {
        errors->append(
            QStringLiteral("内置 toolchain 不完整，缺少 lib 目录。\n\n必须包含：toolchain/"
                           "lib/%1/、toolchain/lib/um/%1/、toolchain/lib/ucrt/%1/")
                .arg(arch));
        return false;
    }
    QStringList found;
    QStringList missing;
    for (const QString &library : qAsConst(libraries)) {
        const bool inToolchain
            = std::any_of(folders.cbegin(), folders.cend(), [&](const QString &folder) {
                  return libraryExistsInFolder(library, folder);
              });
        if (inToolchain)
            continue;
        bool inSystem = false;
        for (const QString &folder : findWindowsLibDirs(arch)) {
            if (libraryExistsInFolder(library, folder)) {
                const QString path = QFileInfo(folder).absoluteFilePath();
                if (!found.contains(path))
                    found << path;
                inSystem = true;
                break;
            }
        }
        if (!inSystem)
            missing << library + QStringLiteral(".lib");
    }
    if (!missing.isEmpty()) {
        errors->append(
            QStringLiteral(
                "以下链接库在内置 toolchain 和本机系统中均未找到，无法链接：\n\n%1\n\n请任选其一："
                "\n1) 运行 bin\\release\\Copy-MinimalLibs-ToToolchain.ps1 或 "
                "Copy-WindowsSDK-ToToolchain.ps1 补全内置 toolchain；\n2) 安装 Visual Studio 或 "
                "Windows 10/11 SDK 后重试（将自动从系统路径查找）。")
                .arg(missing.join(QLatin1Char('\n'))));
        return false;
    }
    libraryCheckCache().insert(key, found);
    *extra = found;
    return true;
}

// Waits for the attached build process of a direct or batch run, a second at a time with the
// worker thread's queued calls let in, for at most maxSeconds; then passes on its last output
// and releases it. False with the failure text when it ran too long or did not start; else its
// exit code in *exitCode.
bool waitForBuildProcess(Compiler &c, QProcess &process, const MsvcDriverOptions &options,
                         int *exitCode, QStringList *errors)
{
    const int limit = options.maxWaitSeconds;
    const bool finished
        = waitForToolProcess(process, limit, qMax(1, options.waitSliceMs), [&](int seconds) {
              emit c.compileProgress(qMin(90, 70 + seconds / 3),
                                     QStringLiteral("编译中... (%1秒)").arg(seconds));
          });
    if (!finished || process.error() == QProcess::FailedToStart) {
        if (!finished)
            errors->append(
                QStringLiteral(
                    "编译超时（%1秒）。\n\n可能的原因：\n1. 代码引用了不存在的窗口或组件\n"
                    "2. 源码或命令写法存在语法问题\n3. 本机编译器响应缓慢\n\n"
                    "请检查工程输出目录中的生成结果并对照源码修正。")
                    .arg(limit));
        else
            errors->append(QStringLiteral("无法启动 %1").arg(process.program()));
        c.releaseBuildProcess();
        return false;
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    c.releaseBuildProcess(); // passes on the output still pending
    return true;
}

// Starts the build process of a direct or batch run in the controller's slot.
QProcess *startBuildProcess(Compiler &c, const QProcessEnvironment &environment,
                            const QString &folder, const QString &program,
                            const QStringList &arguments)
{
    auto *process = new ZQPlatform::ToolGroupProcess(&c);
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(folder);
    process->setProcessChannelMode(QProcess::MergedChannels);
    c.clearCollectedBuildOutput();
    c.attachBuildProcess(process);
    emit c.compileProgress(70, QStringLiteral("正在调用 MSVC 编译器..."));
    process->start(program, arguments);
    return process;
}

} // namespace

MsvcDriver::MsvcDriver(MsvcDriverOptions options)
    : m_options(std::move(options))
{
}

bool MsvcDriver::build(Compiler &c, const ToolchainBuild &build, QStringList *errors)
{
    // 1. The tool chain. Off Windows none is found unless planted, and the notice says so.
    MsvcBuildPlan plan;
    plan.setupScript = findToolchainSetupScript(build.platform);
    if (plan.setupScript.isEmpty()) {
        errors->append(msvcUnavailableMessage(build.platform));
        return false;
    }
    plan.toolchainMode = isSetenvScript(plan.setupScript);
    MsvcOptionInputs &in = plan.options;
    if (plan.toolchainMode) {
        const QFileInfo folder(QFileInfo(plan.setupScript).absolutePath());
        in.toolchainRoot = folder.exists() ? folder.canonicalFilePath() : folder.absoluteFilePath();
    }
    const QString &root = in.toolchainRoot;
    plan.toolchainFingerprint
        = msvcToolchainFingerprint(plan.toolchainMode, root, plan.setupScript);

    // 2. The support libraries the program uses (a module's libraries go only into programs
    // that use it, as with MinGW).
    in.platform = build.platform;
    in.debug = build.buildConfig.toLower() == QLatin1String("debug");
    in.uiBackend = build.uiBackend;
    in.usesScriptEngine = build.usesScriptEngine;
    in.scriptEngineRoot = build.scriptEngineRoot;
    in.exePath = build.exePath;
    in.mainSource = build.mainUnitPath;
    QStringList excluded = build.excludedModules;
    if (!build.usesScriptEngine && !excluded.contains(QLatin1String("javascript")))
        excluded << QStringLiteral("javascript");
    const std::shared_ptr<const StdlibRegistry> registry
        = build.registry ? build.registry : StdlibLoader::instance().snapshot();
    in.linkLibraries = registry->linkLibrariesOf(build.usedLibraries, excluded);
    registry->collectNativeBuildSettings(build.usedLibraries, build.platform, &in.includeFolders,
                                         &in.libraryFolders, &in.libraryFiles, &plan.runtimeDlls);

    // 3. The library check.
    if (plan.toolchainMode
        && !checkLibraries(root, in.arch(), in.linkLibraries, &in.extraLibraryFolders, errors))
        return false;

    // The UI back-end's library and the script engine are checked before any tool runs (a
    // direct build compiles its resources next).
    QString error;
    if (build.uiBackend == QLatin1String("dezu")) {
        if (!findMsvcDuilib(build.platform, &plan.duilib, &error)) {
            errors->append(error);
            return false;
        }
        in.duilibInclude = plan.duilib.includeFolder;
        in.duilibLibrary = plan.duilib.libraryFolder;
        in.duilibDll = plan.duilib.dll;
    } else if (build.uiBackend == QLatin1String("wxwidgets")) {
        MsvcWxWidgets wx;
        if (!findMsvcWxWidgets(build.platform, &wx, &error)) {
            errors->append(error);
            return false;
        }
        in.wxFolder = wx.folder;
        in.wxInclude = wx.includeFolder;
        in.wxIncludeMsvc = wx.includeMsvcFolder;
    }
    plan.settingsPath = m_options.settingsPath;
    plan.engine = ScriptEngineBuild {build.usesScriptEngine, build.scriptEngineRoot,
                                     build.scriptEngineFromSources};
    QString engineInfo;
    if (!checkScriptEngine(plan.engine, plan.settingsPath, &engineInfo, &error)) {
        errors->append(error);
        return false;
    }
    if (!engineInfo.isEmpty())
        emit c.compileOutput(engineInfo);
    if (plan.engine.active())
        in.engineHeaderFolder = findQuickJsHeaderDir(plan.engine.root);
    if (plan.engine.compiled())
        in.engineSources = scriptEngineSources(plan.engine.root).sources;
    if (plan.engine.prebuilt())
        in.engineLibraries = findQuickJsLibrary(plan.engine.root, plan.settingsPath);

    // 4. The build folder.
    plan.buildFolder = QFileInfo(build.exePath).absolutePath();
    QDir().mkpath(plan.buildFolder);

    // 5 and 9. The layout, the settings its objects were compiled under, and the flexbox kit:
    // both may remove objects, so the gates are read after them.
    plan.layout = BuildHashFiles::detectBuildLayout(plan.buildFolder);
    refreshMsvcFingerprints(plan.buildFolder, in.debug, plan.layout, plan.toolchainFingerprint);
    plan.kit = findLayoutKit();
    applyLayoutKitSwitch(plan.buildFolder,
                         plan.kit.inUse()
                             && FlexLayoutDecision::programUsesFlexLayout(
                                 build.mainWindowComponents, plan.buildFolder),
                         &plan.kit);
    in.layoutKitFolder = plan.kit.folder;
    in.layoutKitSources = plan.kit.sources;
    const bool split = plan.layout.frameworkSplit;
    if (split) {
        plan.gateOptions.objectSuffix = QStringLiteral(".obj");
        plan.gateOptions.toolKey = msvcPartToolKey(plan);
        plan.gates
            = BuildHashFiles::evaluateSplitGates(plan.buildFolder, plan.layout, plan.gateOptions);
        for (const QString &name : qAsConst(plan.gates.restored))
            emit c.debugOutput(
                QStringLiteral("[CACHE] %1 restored from the object cache").arg(name));
        evaluateSourceSetGates(&plan);
    }

    // 10. The mode: the framework split goes part by part, with the tool-chain folder or the
    // installed Visual Studio; a single file compiles directly with the tool-chain folder, and
    // through the batch script with Visual Studio, which sets up its environment there.
    const bool direct = plan.toolchainMode && !root.isEmpty() && !split;
    const bool stepwise
        = split && (plan.toolchainMode ? !root.isEmpty() : QFileInfo::exists(plan.setupScript));

    // 6. The resources: reused when unchanged, else written and compiled with rc.exe (by the
    // batch script in that mode; the old object goes at once, so that no stale object ever
    // stands beside the new stamp).
    const ResourceInputs resources = gatherBuildResources(c, build, m_options.settingsPath);
    plan.hasIcon = resources.hasIcon();
    QString resourceError;
    const QProcessEnvironment environment = direct
        ? msvcToolchainEnvironment(in, QProcessEnvironment::systemEnvironment())
        : QProcessEnvironment();
    const auto compileResources = [&](const QString &script, const QString &object) {
        plan.resourceScript = script;
        if (!direct) {
            QFile::remove(object);
            return true;
        }
        QString rc = msvcToolchainTool(in, QStringLiteral("rc.exe"));
        if (!QFileInfo::exists(rc)) {
            resourceError = QStringLiteral("未找到 rc.exe（已尝试 %1），无法生成 "
                                           "app_resource.res，请检查工具链或使用批处理编译")
                                .arg(rc);
            return false;
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(plan.buildFolder);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(rc, {QStringLiteral("/nologo"), QStringLiteral("/fo"), object, script});
        c.watchToolProcess(&process);
        const int slice = qMax(1, m_options.waitSliceMs);
        const bool finished = waitForToolProcess(
            process, qMax(1, (m_options.resourceTimeoutMs + slice - 1) / slice), slice);
        c.watchToolProcess(nullptr);
        if (!finished) {
            process.kill();
            process.waitForFinished(5000);
        }
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            resourceError = QStringLiteral("资源编译 (rc.exe) 失败");
            return false;
        }
        return true;
    };
    bool resourceFailed = false;
    in.resourceObject = prepareMsvcResources(plan.buildFolder, resources, compileResources,
                                             &plan.resourceReused, &resourceFailed);
    if (resourceFailed) {
        errors->append(resourceError);
        return false;
    }
    if (direct)
        plan.resourceReused = true; // compiled already

    // 11. Nothing to compile and the executable there: no tool runs.
    if (split && stepwiseHasNothingToDo(plan))
        return true;

    // 13 and 14. The run, its wait and the finishing steps.
    if (stepwise)
        return runMsvcStepwise(c, plan, m_options, errors);
    QProcess *process = nullptr;
    if (direct) {
        process = startBuildProcess(c, environment, plan.buildFolder,
                                    msvcToolchainTool(in, QStringLiteral("cl.exe")),
                                    msvcDirectArguments(in));
    } else {
        if (!writeMsvcResponseFile(plan)
            || !writeMsvcBatchScript(plan.buildFolder, msvcBatchScript(plan))) {
            errors->append(QStringLiteral("无法创建编译脚本"));
            return false;
        }
        process = startBuildProcess(
            c, QProcessEnvironment::systemEnvironment(), plan.buildFolder,
            QStringLiteral("cmd.exe"),
            {QStringLiteral("/c"),
             QDir::toNativeSeparators(plan.buildFolder + QStringLiteral("/compile.bat"))});
    }
    int exitCode = 0;
    if (!waitForBuildProcess(c, *process, m_options, &exitCode, errors))
        return false;
    return finishMsvcBuild(c, plan, exitCode, errors);
}
