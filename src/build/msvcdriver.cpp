#include "msvcdriver.h"

#include "toolgroupprocess.h"

#include "apppaths.h"
#include "compiler.h"
#include "msvcdiscovery.h"
#include "msvcoptions.h"
#include "resourcescript.h"
#include "stdlibloader.h"
#include "toolchainlog.h"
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

// The step after the tools ran: the result of the exit code and the executable.
bool finishResult(Compiler &c, int exitCode, const QString &exePath, QStringList *errors)
{
    if (exitCode != 0) {
        errors->append(QStringLiteral("本机构建失败，退出代码: %1").arg(exitCode));
        const QString collected = c.collectedBuildOutput();
        if (!collected.isEmpty())
            logToolchainSession(QStringLiteral("msvc"), collected);
        return false;
    }
    return QFileInfo::exists(exePath);
}

} // namespace

MsvcDriver::MsvcDriver(MsvcDriverOptions options)
    : m_options(std::move(options))
{
}

bool MsvcDriver::build(Compiler &c, const ToolchainBuild &build, QStringList *errors)
{
    // 1. The tool chain. Off Windows none is found unless planted, and the notice says so.
    const QString setupScript = findToolchainSetupScript(build.platform);
    if (setupScript.isEmpty()) {
        errors->append(msvcUnavailableMessage(build.platform));
        return false;
    }
    const bool toolchainMode = isSetenvScript(setupScript);
    QString root;
    if (toolchainMode) {
        const QFileInfo folder(QFileInfo(setupScript).absolutePath());
        root = folder.exists() ? folder.canonicalFilePath() : folder.absoluteFilePath();
    }

    // 2. The support libraries the program uses (a module's libraries go only into programs
    // that use it, as with MinGW).
    MsvcOptionInputs in;
    in.platform = build.platform;
    in.debug = build.buildConfig.toLower() == QLatin1String("debug");
    in.toolchainRoot = root;
    in.uiBackend = build.uiBackend;
    in.usesScriptEngine = build.usesScriptEngine;
    in.scriptEngineRoot = build.scriptEngineRoot;
    QStringList excluded = build.excludedModules;
    if (!build.usesScriptEngine && !excluded.contains(QLatin1String("javascript")))
        excluded << QStringLiteral("javascript");
    const std::shared_ptr<const StdlibRegistry> registry
        = build.registry ? build.registry : StdlibLoader::instance().snapshot();
    in.linkLibraries = registry->linkLibrariesOf(build.usedLibraries, excluded);
    QStringList runtimeDlls;
    registry->collectNativeBuildSettings(build.usedLibraries, build.platform, &in.includeFolders,
                                         &in.libraryFolders, &in.libraryFiles, &runtimeDlls);

    // 3. The library check.
    if (toolchainMode
        && !checkLibraries(root, in.arch(), in.linkLibraries, &in.extraLibraryFolders, errors))
        return false;

    // 4. The build folder.
    const QString buildFolder = QFileInfo(build.exePath).absolutePath();
    QDir().mkpath(buildFolder);

    // 5 and 10. The layout and the mode: this build writes the single-file layout only, so the
    // tool-chain folder compiles directly and an installed Visual Studio goes through the
    // batch script.
    if (!toolchainMode || root.isEmpty()) {
        errors->append(
            QStringLiteral(
                "已找到 Visual Studio（%1），但通过批处理脚本编译尚未支持。\n\n请把 toolchain "
                "目录放在 Zelqora 所在目录，或在项目设置中改用 MinGW。")
                .arg(QDir::toNativeSeparators(setupScript)));
        return false;
    }

    const QProcessEnvironment environment
        = msvcToolchainEnvironment(in, QProcessEnvironment::systemEnvironment());

    // 6. The resources: reused when unchanged, else written and compiled with rc.exe.
    const ResourceInputs resources = gatherBuildResources(c, build, m_options.settingsPath);
    QString resourceError;
    const auto compileResources = [&](const QString &script, const QString &object) {
        QString rc = msvcToolchainTool(in, QStringLiteral("rc.exe"));
        if (!QFileInfo::exists(rc)) {
            resourceError = QStringLiteral("未找到 rc.exe（已尝试 %1），无法生成 "
                                           "app_resource.res，请检查工具链或使用批处理编译")
                                .arg(rc);
            return false;
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(buildFolder);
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
    bool reused = false;
    bool resourceFailed = false;
    in.resourceObject
        = prepareMsvcResources(buildFolder, resources, compileResources, &reused, &resourceFailed);
    if (resourceFailed) {
        errors->append(resourceError);
        return false;
    }

    // 7 and 13. The direct compile: options, the main unit, the resource object, the linker.
    in.exePath = build.exePath;
    in.mainSource = build.mainUnitPath;
    const QStringList arguments = msvcDirectArguments(in);
    auto *process = new ZQPlatform::ToolGroupProcess(&c);
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(buildFolder);
    process->setProcessChannelMode(QProcess::MergedChannels);
    c.clearCollectedBuildOutput();
    c.attachBuildProcess(process);
    emit c.compileProgress(70, QStringLiteral("正在调用 MSVC 编译器..."));
    process->start(msvcToolchainTool(in, QStringLiteral("cl.exe")), arguments);

    // 14. The wait, a second at a time with the queued calls let in, for at most a minute.
    const int limit = m_options.maxWaitSeconds;
    const bool finished
        = waitForToolProcess(*process, limit, qMax(1, m_options.waitSliceMs), [&](int seconds) {
              emit c.compileProgress(qMin(90, 70 + seconds / 3),
                                     QStringLiteral("编译中... (%1秒)").arg(seconds));
          });
    if (!finished || process->error() == QProcess::FailedToStart) {
        if (!finished)
            errors->append(
                QStringLiteral(
                    "编译超时（%1秒）。\n\n可能的原因：\n1. 代码引用了不存在的窗口或组件\n"
                    "2. 源码或命令写法存在语法问题\n3. 本机编译器响应缓慢\n\n"
                    "请检查工程输出目录中的生成结果并对照源码修正。")
                    .arg(limit));
        else
            errors->append(QStringLiteral("无法启动 %1").arg(process->program()));
        c.releaseBuildProcess();
        return false;
    }
    const int exitCode = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    c.releaseBuildProcess(); // passes on the output still pending
    return finishResult(c, exitCode, build.exePath, errors);
}
