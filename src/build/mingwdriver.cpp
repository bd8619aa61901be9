#include "mingwdriver.h"

#include "apppaths.h"
#include "backendkits.h"
#include "backendprograms.h"
#include "buildfolder.h"
#include "cachefolders.h"
#include "compiler.h"
#include "flexlayoutdecision.h"
#include "hashfiles.h"
#include "mingwplan.h"
#include "quickjsbuild.h"
#include "resourcescript.h"
#include "runtimefiles.h"
#include "savefile.h"
#include "scriptengineroot.h"
#include "stdlibloader.h"
#include "toolchainlog.h"
#include "unitpreamble.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#endif

namespace {

bool hasNonAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return true;
    }
    return false;
}

void removeMatching(const QString &folder, const QStringList &patterns)
{
    QDir dir(folder);
    if (!dir.exists())
        return;
    for (const QString &name : dir.entryList(patterns, QDir::Files))
        dir.remove(name);
}

// The libraries of every generated program (its preamble's list), uuid for the COM interface
// ids MSVC takes from its own libraries, the libraries that the main unit of a back-end outside
// the Win32 family names by its own pragmas (g++ ignores them; d2d1 and dwrite for the Direct2D
// program), then those of the support libraries the program uses: a module's libraries (a
// native one of stdlib-native among them) are linked only into the programs that use the module.
QStringList linkLibraries(const ToolchainBuild &build)
{
    QStringList libraries = Win32Emitter::runtimeLinkLibraries();
    if (!libraries.contains(QLatin1String("uuid")))
        libraries << QStringLiteral("uuid");
    if (!isWin32FamilyBackend(build.uiBackend)) {
        for (const QString &library : Win32Emitter::pragmaLinkLibraries(build.generatedCode)) {
            if (!libraries.contains(library))
                libraries << library;
        }
    }
    QStringList excluded = build.excludedModules;
    if (!build.usesScriptEngine && !excluded.contains(QLatin1String("javascript")))
        excluded << QStringLiteral("javascript");
    const QStringList sorted = build.registry
        ? build.registry->linkLibrariesOf(build.usedLibraries, excluded)
        : StdlibLoader::instance().snapshot()->linkLibrariesOf(build.usedLibraries, excluded);
    for (const QString &library : sorted) {
        if (!libraries.contains(library))
            libraries << library;
    }
    return libraries;
}

// The release a QuickJS source folder names in its VERSION file, as a C text's characters
// (letters, digits, '.', '-' and '_'); "unknown" without one.
QString quickJsSourceVersion(const QString &versionFile)
{
    QFile file(versionFile);
    QString version;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QChar c : QString::fromLatin1(file.read(64)).trimmed()) {
            if ((c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char('.')
                || c == QLatin1Char('-') || c == QLatin1Char('_'))
                version += c;
        }
    }
    return version.isEmpty() ? QStringLiteral("unknown") : version;
}

// Where the script engine's parts lie below its root.
struct EngineLayout
{
    QString includeFolder;
    QStringList sources; // source mode
    QString libraryFolder; // library mode
};

// A Duktape root (duktape.h in place of quickjs.h) is laid out alike; a library folder of the
// build's architecture (lib/x86, lib/x64) comes before the shared one.
EngineLayout engineLayout(const QString &root, bool fromSources, const QString &platform)
{
    EngineLayout layout;
    const QDir dir(root);
    const auto header = [&](const char *name) {
        return holdsScriptEngineHeader(dir.filePath(QLatin1String(name)));
    };
    const auto exists
        = [&](const char *name) { return QFileInfo::exists(dir.filePath(QLatin1String(name))); };
    const auto folder
        = [&](const char *name) { return QFileInfo(dir.filePath(QLatin1String(name))).isDir(); };
    if (fromSources) {
        layout.includeFolder = header(".") ? root : dir.filePath(QStringLiteral("include"));
        const QDir sources(exists("quickjs.c") || exists("duktape.c")
                               ? root
                               : dir.filePath(QStringLiteral("source")));
        if (QFileInfo::exists(sources.filePath(QStringLiteral("duktape.c")))) {
            layout.sources << sources.filePath(QStringLiteral("duktape.c"));
            return layout;
        }
        // QuickJS's sources are C, which g++ would compile as C++ (its -x holds for the one file
        // after it), and its engine reads the release it reports from CONFIG_VERSION, which its
        // own build defines from the VERSION file.
        for (const char *name : {"quickjs.c", "quickjs-libc.c", "cutils.c", "libunicode.c",
                                 "libregexp.c", "libbf.c"}) {
            if (QFileInfo::exists(sources.filePath(QLatin1String(name))))
                layout.sources << QStringLiteral("-x") << QStringLiteral("c")
                               << sources.filePath(QLatin1String(name));
        }
        if (!layout.sources.isEmpty())
            layout.sources << QStringLiteral("-x") << QStringLiteral("none")
                           << QStringLiteral("-DCONFIG_VERSION=\"%1\"")
                                  .arg(quickJsSourceVersion(
                                      sources.filePath(QStringLiteral("VERSION"))));
        return layout;
    }
    if (header("lib"))
        layout.includeFolder = dir.filePath(QStringLiteral("lib"));
    else if (header("dll"))
        layout.includeFolder = dir.filePath(QStringLiteral("dll"));
    else if (header("."))
        layout.includeFolder = root;
    else if (folder("include"))
        layout.includeFolder = dir.filePath(QStringLiteral("include"));
    else
        layout.includeFolder = root;
    layout.libraryFolder = mingwScriptEngineLibraryFolder(root, platform);
    return layout;
}

// The precompiled preamble every project of one architecture, compiler, flags and preamble text
// shares, and the runtime objects compiled against it.
struct SharedPreamble
{
    QString folder; // "" when the units include no preamble
    QString key;
    bool needsBuild = false; // pch.h.gch is not there yet
    // Held by the build that precompiles the preamble, until its objects are in the cache.
    std::unique_ptr<QLockFile> precompiling;
};

// Name of the lock that the build which precompiles a shared preamble holds in its folder.
const QString precompilingLockName = QStringLiteral(".precompiling.lock");

// Makes this build the one that precompiles the preamble, or waits for the build that does it
// already (the IDE's preparation at its start, another project, another IDE): two compiles of
// the same 280 MB header at once would only slow both down. The holder keeps the lock until its
// runtime object is in the shared cache, so that the waiting build finds that object as well.
// False when the build was stopped while it waited.
bool claimPreamble(Compiler &c, SharedPreamble &preamble)
{
    if (!preamble.needsBuild)
        return true;
    auto lock
        = std::make_unique<QLockFile>(preamble.folder + QLatin1Char('/') + precompilingLockName);
    // Never stale by age: a precompile on a loaded machine takes minutes; a dead owner frees it.
    lock->setStaleLockTime(0);
    bool told = false;
    while (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError)
            return true; // no lock to be had (a read-only folder): compile as before
        if (!told) {
            emit c.compileOutput(QStringLiteral("正在等待预编译头文件的准备完成……"));
            told = true;
        }
        if (c.buildStopRequested())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    preamble.needsBuild = !QFileInfo::exists(preamble.folder + QStringLiteral("/pch.h.gch"));
    if (preamble.needsBuild)
        preamble.precompiling = std::move(lock);
    return true;
}

QString preambleFolderPrefix(const QString &arch)
{
    return QStringLiteral("preamble-") + arch + QLatin1Char('-');
}

SharedPreamble sharedPreamble(const QString &text, const QString &arch, const QString &compiler,
                              const QStringList &flags, QString *error)
{
    SharedPreamble preamble;
    if (text.isEmpty())
        return preamble;
    const QString root = ZQ::privateTempDir(ZQ::PrivateDirKind::BuildOutput, error);
    if (root.isEmpty())
        return preamble;
    preamble.key = BuildHashFiles::textFingerprint(text + QChar(0) + compiler + QChar(0)
                                                   + flags.join(QChar(0)));
    const QString folder = root + QLatin1Char('/') + preambleFolderPrefix(arch) + preamble.key;
    const QString header = folder + QStringLiteral("/pch.h");
    if (!QDir().mkpath(folder)
        || (!QFileInfo::exists(header)
            && !writeBuildFile(header, QByteArray("\xEF\xBB\xBF") + text.toUtf8()))) {
        if (error)
            *error = QStringLiteral("无法写入预编译头文件：%1").arg(header);
        return preamble;
    }
    preamble.folder = folder;
    preamble.needsBuild = !QFileInfo::exists(folder + QStringLiteral("/pch.h.gch"));
    // The newest `sharedPreamblesPerArch` preambles of the architecture stay; the others go
    // with their runtime objects and main units' preambles.
    markCacheFolderUsed(folder);
    pruneCacheFolders(root, preambleFolderPrefix(arch) + QLatin1Char('*'), folder,
                      sharedPreamblesPerArch);
    return preamble;
}

// The Duilib DLL beside a program of the DLL form; a static program leaves none there.
void finishDuilib(Compiler &c, const BackendKit &kit, const QString &exeFolder, QStringList *errors)
{
    const QString target = exeFolder + QStringLiteral("/duilib.dll");
    if (!kit.duilibStatic) {
        QFile::remove(target);
        if (QFile::copy(kit.duilibDll, target))
            emit c.compileOutput(QStringLiteral("已复制 duilib.dll 到输出目录: %1")
                                     .arg(QDir::toNativeSeparators(exeFolder)));
        else
            errors->append(
                QStringLiteral("复制 duilib.dll 到 %1 失败（请检查权限或目标是否被占用）")
                    .arg(QDir::toNativeSeparators(exeFolder)));
        return;
    }
    if (QFileInfo::exists(target) && QFile::remove(target))
        emit c.compileOutput(QStringLiteral("已移除输出目录中的 duilib.dll（静态链接，无需 DLL）"));
    emit c.compileOutput(QStringLiteral("使用静态链接 duilib（UILIB_STATIC）"));
}

} // namespace

QString minGWNotFoundMessage(const QString &arch)
{
    return QStringLiteral(
               "未找到本机构建工具。\n\n请运行 bash scripts/setup.sh 安装 MinGW 交叉编译器"
               "（%1），\n或确保它已加入系统 PATH。")
        .arg(ZQPlatform::mingwCompilerName(arch));
}

ZQPlatform::MingwTools findMinGW(const QString &arch, QString *error, const QStringList &extraDirs)
{
#ifdef Q_OS_WIN
    ZQPlatform::MingwTools tools;
    tools.arch = arch;
    const QString app = ZQ::applicationDirPath();
    QStringList candidates = extraDirs;
    candidates << app + QStringLiteral("/compiler/mingw64/bin")
               << app + QStringLiteral("/compiler/mingw32/bin")
               << app + QStringLiteral("/../compiler/mingw64/bin")
               << app + QStringLiteral("/../compiler/mingw32/bin")
               << QStringLiteral("C:/Qt/Tools/mingw810_64/bin")
               << QStringLiteral("C:/Qt/Tools/mingw810_32/bin")
               << QStringLiteral("C:/Qt/Tools/mingw730_64/bin")
               << QStringLiteral("C:/Qt/Tools/mingw730_32/bin")
               << QStringLiteral("C:/Qt/Tools/mingw530_32/bin")
               << QStringLiteral("C:/Qt/5.15.2/mingw81_64/bin")
               << QStringLiteral("C:/Qt/5.15.2/mingw81_32/bin") << QStringLiteral("C:/MinGW/bin")
               << QStringLiteral("C:/mingw64/bin") << QStringLiteral("C:/mingw32/bin")
               << QStringLiteral("C:/msys64/mingw64/bin")
               << QStringLiteral("C:/msys64/mingw32/bin");
    candidates << qEnvironmentVariable("PATH").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &folder : qAsConst(candidates)) {
        if (QFileInfo::exists(folder + QStringLiteral("/g++.exe"))) {
            tools.compiler = folder + QStringLiteral("/g++.exe");
            tools.resourceCompiler = folder + QStringLiteral("/windres.exe");
            return tools;
        }
    }
#else
    const ZQPlatform::MingwTools tools = ZQPlatform::findMingwTools(arch, extraDirs);
    if (tools.isValid())
        return tools;
#endif
    if (error)
        *error = minGWNotFoundMessage(arch);
    return ZQPlatform::MingwTools();
}

// The parts of a split layout that its gates want compiled, longest first, and the objects
// the link takes in place of the main unit.
struct SplitBuild
{
    BuildHashFiles::BuildLayout layout;
    BuildHashFiles::PartGateOptions options;
    BuildHashFiles::SplitGates gates;
    QStringList units; // to compile, each into its object beside it
    QStringList objects; // for the link; empty without a split
};

SplitBuild gatedSplitBuild(const QString &folder, const BuildHashFiles::PartGateOptions &options)
{
    using namespace BuildHashFiles;
    SplitBuild split;
    split.layout = detectBuildLayout(folder);
    if (!split.layout.frameworkSplit)
        return split;
    split.options = options;
    split.gates = evaluateSplitGates(folder, split.layout, options);
    const QString base = folder + QLatin1Char('/');
    const auto add = [&](bool present, bool gated, const char *unit, const char *object) {
        if (!present)
            return;
        split.objects << base + QLatin1String(object) + options.objectSuffix;
        if (gated)
            split.units << base + QLatin1String(unit);
    };
    add(split.layout.runtimePart, split.gates.runtime, "generated_framework_runtime.cpp",
        "framework_runtime");
    add(true, split.gates.core, "generated_framework.cpp", "framework");
    add(split.layout.controlsPart, split.gates.controls, "generated_framework_controls.cpp",
        "framework_controls");
    add(true, split.gates.main, "main.cpp", "main");
    return split;
}

QString objectOf(const QString &unit)
{
    static const QHash<QString, QString> objects = {
        {QStringLiteral("generated_framework_runtime.cpp"), QStringLiteral("framework_runtime.o")},
        {QStringLiteral("generated_framework.cpp"), QStringLiteral("framework.o")},
        {QStringLiteral("generated_framework_controls.cpp"),
         QStringLiteral("framework_controls.o")},
        {QStringLiteral("main.cpp"), QStringLiteral("main.o")},
    };
    const QFileInfo info(unit);
    return info.absolutePath() + QLatin1Char('/') + objects.value(info.fileName());
}

void touchExecutable(const QString &path)
{
#ifdef Q_OS_WIN
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    const std::wstring wide = path.toStdWString();
    SHChangeNotify(SHCNE_UPDATEITEM, SHCNF_PATHW | SHCNF_FLUSHNOWAIT, wide.c_str(), nullptr);
    HANDLE file
        = CreateFileW(wide.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    SetFileTime(file, nullptr, nullptr, &now);
    CloseHandle(file);
#else
    QFile file(path);
    // ExistingOnly: a missing executable is not to be made here.
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
#endif
}

MinGWDriver::MinGWDriver(MinGWDriverOptions options)
    : m_options(std::move(options))
{
}

bool MinGWDriver::build(Compiler &c, const ToolchainBuild &build, QStringList *errors)
{
    // Steps 1 to 4: the tools.
    emit c.debugOutput(QStringLiteral("★★★ 编译器版本: 2026-01-24-v5 ★★★"));
    const QStringList libraries = linkLibraries(build);
    QString error;
    const ZQPlatform::MingwTools tools = findMinGW(build.platform, &error, m_options.toolDirs);
    const QString toolFolder = QFileInfo(tools.compiler).absolutePath();
    emit c.debugOutput(QStringLiteral("MinGW 路径: %1")
                           .arg(tools.isValid() ? toolFolder : QStringLiteral("未找到")));
    if (!tools.isValid()) {
        errors->append(error);
        return false;
    }
    emit c.debugOutput(
        QStringLiteral("g++ 路径: %1 (存在: %2)")
            .arg(tools.compiler,
                 QFileInfo::exists(tools.compiler) ? QStringLiteral("是") : QStringLiteral("否")));

    // The outside UI library of a Duilib or wxWidgets program, before any tool runs: without it
    // g++ would end in a missing header.
    BackendKit kit;
    if (backendNeedsKit(build.uiBackend)
        && !findBackendKit(build.uiBackend, build.platform, m_options.kitRoots, &kit, &error)) {
        errors->append(error);
        return false;
    }

    // Step 5: a working folder of this build's own, so that builds never remove each other's
    // files; it goes when the build ends.
    const QString privateRoot = ZQ::privateTempDir(ZQ::PrivateDirKind::BuildOutput, &error);
    if (privateRoot.isEmpty()) {
        errors->append(error);
        return false;
    }
    QTemporaryDir workingDir(privateRoot + QStringLiteral("/mingw-XXXXXX"));
    if (!workingDir.isValid()) {
        errors->append(QStringLiteral("无法创建编译目录：%1").arg(privateRoot));
        return false;
    }
    const QString working = workingDir.path();
    // Held until the folder goes: a Clean of another IDE process keeps the folder, and the
    // shared preamble this build compiles against, while it is held.
    const std::unique_ptr<QLockFile> workingLock = BuildFolder::lockFolder(working, &error);
    if (!workingLock) {
        errors->append(error);
        return false;
    }
    emit c.debugOutput(QStringLiteral("编译目录: %1").arg(working));

    // Steps 6 to 8: the resource script, with the manifest that loads Common Controls 6 (g++
    // ignores the preamble's manifest pragma).
    const ResourceInputs resources = gatherBuildResources(c, build, m_options.settingsPath);
    const RcPathStyle style = hostMinGWPathStyle();
    const QString manifestPath = working + QLatin1Char('/') + QLatin1String(manifestFileName);
    const bool manifest = writeBuildFile(manifestPath, applicationManifest());
    const QString scriptPath = working + QStringLiteral("/app_resource.rc");
    QString resourceObject;
    if (writeBuildFile(scriptPath,
                       minGWResourceScript(resources, QFileInfo(build.exePath).fileName(),
                                           manifest ? manifestPath : QString(), style)))
        resourceObject = working + QStringLiteral("/app_resource.o");
    // The object of the last build, kept beside the units under the fingerprint of what went
    // into it: an edit of the code compiles no resource again. (A folder the tools may not read
    // by its path compiles it in the working folder every time.)
    const QString buildFolder = QFileInfo(build.mainUnitPath).absolutePath();
    const QString keptResource = buildFolder + QStringLiteral("/app_resource.o");
    const QString keptResourceStamp = buildFolder + QStringLiteral("/app_resource_o.hash");
    const QString resourceKey = BuildHashFiles::textFingerprint(
        resourceFingerprint(resources) + QChar(0) + QFileInfo(build.exePath).fileName() + QChar(0)
        + tools.resourceCompiler + QChar(0) + QString::fromLatin1(applicationManifest()));
    bool resourceKept = false;
    if (!resourceObject.isEmpty() && !hasNonAscii(keptResource) && QFileInfo(keptResource).isFile()
        && BuildHashFiles::readTextFileTrimmed(keptResourceStamp) == resourceKey) {
        resourceObject = keptResource;
        resourceKept = true;
        emit c.debugOutput(QStringLiteral("[CACHE] app_resource.o unchanged"));
    }

    // Step 9: a source path the tools may not read is copied into the working folder; the copy
    // names the original in a line directive, so diagnostics still point at the main unit, and
    // -I below lets it find pch.h beside the original.
    QString source = build.mainUnitPath;
    if (hasNonAscii(source)) {
        emit c.debugOutput(QStringLiteral("源文件路径包含中文字符，复制到编译目录..."));
        const QString copy = working + QLatin1Char('/') + QFileInfo(source).fileName();
        QFile original(source);
        QByteArray bytes;
        const bool read = original.open(QIODevice::ReadOnly);
        if (read)
            bytes = original.readAll();
        const QByteArray bom("\xEF\xBB\xBF");
        const bool hadBom = bytes.startsWith(bom);
        QString directive = source;
        directive.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        directive.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        const QByteArray text = (hadBom ? bom : QByteArray()) + "#line 1 \"" + directive.toUtf8()
            + "\"\n" + (hadBom ? bytes.mid(bom.size()) : bytes);
        if (read && writeBuildFile(copy, text)) {
            source = copy;
            emit c.debugOutput(QStringLiteral("已复制到: %1").arg(copy));
        } else {
            emit c.debugOutput(QStringLiteral("警告: 无法复制文件，尝试使用原路径"));
        }
    }

    // Step 10: the same for the output.
    QString output = build.exePath;
    const bool temporaryOutput = hasNonAscii(output);
    if (temporaryOutput) {
        output = working + QStringLiteral("/zq_temp_output.exe");
        emit c.debugOutput(QStringLiteral("输出路径包含中文字符: %1").arg(build.exePath));
        emit c.debugOutput(QStringLiteral("使用临时输出路径: %1").arg(output));
    }

    // Steps 11 and 12: the plan.
    const bool engine = build.usesScriptEngine && !build.scriptEngineRoot.isEmpty();
    const EngineLayout layout = engine
        ? engineLayout(build.scriptEngineRoot, build.scriptEngineFromSources, build.platform)
        : EngineLayout();
    // The flags an object depends on; the include folders of this build come on top.
    QStringList toolFlags = ZQPlatform::mingwBaseFlags();
    if (!kit.wideEntry)
        toolFlags.removeAll(QStringLiteral("-municode"));
    toolFlags << QStringLiteral("-mwindows") << m_options.optimisation
              << QStringLiteral("-fno-diagnostics-show-caret")
              << QStringLiteral("-fdiagnostics-color=never");
    if (engine)
        toolFlags << QStringLiteral("-I") << layout.includeFolder;
    toolFlags << kit.compileFlags;
    SharedPreamble preamble
        = sharedPreamble(build.preambleText, build.platform, tools.compiler, toolFlags, &error);
    if (!build.preambleText.isEmpty() && preamble.folder.isEmpty()) {
        errors->append(error);
        return false;
    }
    if (!claimPreamble(c, preamble)) {
        errors->append(QStringLiteral("编译已停止"));
        return false;
    }
    // The shared preamble first: the build folder holds no pch.h of its own.
    QStringList flags;
    if (!preamble.folder.isEmpty())
        flags << QStringLiteral("-I") << preamble.folder;
    flags << QStringLiteral("-I") << buildFolder << toolFlags;

    // The framework's flex part, by the flex decision both drivers take; its engine comes with
    // the layout module, which the runtime holds whenever the decision can be yes. Only the
    // units see the macro: the shared preamble does not depend on it.
    const bool flex = build.usedLibraries.contains(QStringLiteral("layout"))
        && FlexLayoutDecision::programUsesFlexLayout(build.mainWindowComponents, buildFolder);
    if (flex)
        flags << QStringLiteral("-DTAITANK_AVAILABLE");
    // A split layout: the parts to compile, and the objects the link takes in place of the unit.
    BuildHashFiles::PartGateOptions gateOptions;
    gateOptions.objectSuffix = QStringLiteral(".o");
    gateOptions.toolKey = preamble.key.isEmpty()
        ? BuildHashFiles::textFingerprint(tools.compiler + QChar(0) + toolFlags.join(QChar(0)))
        : preamble.key;
    // The runtime part compiles differently with the flex macro: its objects are not shared
    // with the programs without it.
    if (flex)
        gateOptions.toolKey += QStringLiteral("+flex");
    gateOptions.sharedCache = preamble.folder;
    const SplitBuild split = gatedSplitBuild(buildFolder, gateOptions);
    for (const QString &name : qAsConst(split.gates.restored))
        emit c.debugOutput(QStringLiteral("[CACHE] %1 restored from the object cache").arg(name));
    QStringList gxx = flags;
    gxx << QStringLiteral("-o") << output;
    if (split.objects.isEmpty())
        gxx << source;
    else
        gxx << split.objects;
    gxx << layout.sources;
    if (!resourceObject.isEmpty())
        gxx << resourceObject;
    gxx << kit.linkArguments;
    if (engine && !build.scriptEngineFromSources && QFileInfo(layout.libraryFolder).isDir()) {
        const QDir libs(layout.libraryFolder);
        gxx << QStringLiteral("-L") << libs.absolutePath();
        for (const QString &name :
             libs.entryList({QStringLiteral("*.a"), QStringLiteral("*.lib")}, QDir::Files))
            gxx << libs.absoluteFilePath(name);
    }
    const QString native = stdlibNativeFolder(build.platform);
    if (!native.isEmpty())
        gxx << QStringLiteral("-L") + native;
    for (const QString &library : libraries)
        gxx << QStringLiteral("-l") + library;

    // Side by side: the resource with the preamble, then the parts (the resource joins them
    // when the preamble is there already).
    const int preambleGroup = 1;
    const int partsGroup = 2;
    MinGWPlan plan;
    plan.toolFolder = toolFolder;
    plan.compiler = tools.compiler;
    plan.workingFolder = working;
    plan.outputPath = output;
    if (!resourceObject.isEmpty() && !resourceKept) {
        MinGWStep windres;
        windres.startEcho = QStringLiteral("[WINDRES] Compiling resource file...");
        windres.program = tools.resourceCompiler;
        // 65001: the script is UTF-8, and the version strings are Chinese.
        // windres hands its preprocessor one command line through a shell: the script goes by
        // its name in the working folder (the tool's own), so no path of the user's is read by
        // a shell ("$(...)" in a cache folder ran as a command).
        windres.arguments
            = QStringList {QStringLiteral("-c"), QStringLiteral("65001"),
                           QStringLiteral("-i"), QFileInfo(scriptPath).fileName(),
                           QStringLiteral("-O"), QStringLiteral("coff"),
                           QStringLiteral("-o"), QFileInfo(resourceObject).fileName()};
        windres.failureExitCode = 252;
        windres.failureEcho = QStringLiteral("[WINDRES_ERROR] Resource compilation failed");
        windres.successEcho = QStringLiteral("[WINDRES] Resource compiled successfully");
        windres.group = preamble.needsBuild ? preambleGroup : partsGroup;
        // The stamp goes first: it no longer vouches for the kept object.
        QFile::remove(keptResourceStamp);
        if (!hasNonAscii(keptResource)) {
            windres.succeeded = [resourceObject, keptResource, keptResourceStamp, resourceKey] {
                QFile::remove(keptResource);
                if (QFile::copy(resourceObject, keptResource))
                    writeBuildFile(keptResourceStamp, resourceKey.toUtf8());
            };
        }
        plan.steps << windres;
    }
    // The preamble precompiled once for every project that shares it, into a name of this
    // build's own and then put in place whole: another build may be reading it.
    if (preamble.needsBuild) {
        const QString gch = preamble.folder + QStringLiteral("/pch.h.gch");
        const QString partial = QFileInfo(workingDir.path()).fileName();
        const QString written = gch + QLatin1Char('.') + partial;
        MinGWStep pch;
        pch.startEcho = QStringLiteral("[PCH] Precompiling pch.h...");
        pch.program = tools.compiler;
        pch.arguments = toolFlags;
        pch.arguments << QStringLiteral("-x") << QStringLiteral("c++-header")
                      << preamble.folder + QStringLiteral("/pch.h") << QStringLiteral("-o")
                      << written;
        pch.optional = true;
        pch.failureEcho = QStringLiteral("[PCH] Precompiling failed, compiling without it");
        pch.group = preambleGroup;
        pch.succeeded = [written, gch] {
            if (!QFile::rename(written, gch))
                QFile::remove(written);
        };
        plan.steps << pch;
    }
    // The main and controls units begin with the shared preamble and the declarations header:
    // where those two are precompiled together already, the units take them from there.
    const UnitPreamble units = split.layout.frameworkSplit
        ? unitPreamble(preamble.folder, buildFolder, flags)
        : UnitPreamble();
    if (units.ready)
        emit c.debugOutput(QStringLiteral("[CACHE] declarations header precompiled"));
    for (const QString &unit : split.units) {
        const QString object = objectOf(unit);
        QFile::remove(object);
        MinGWStep part;
        const QString name = QFileInfo(unit).fileName();
        part.startEcho = QStringLiteral("[G++] Compiling %1...").arg(name);
        part.program = tools.compiler;
        if (units.ready
            && (name == QLatin1String("main.cpp")
                || name == QLatin1String("generated_framework_controls.cpp")))
            part.arguments << QStringLiteral("-I") << units.folder;
        part.arguments << flags;
        part.arguments << QStringLiteral("-c") << unit << QStringLiteral("-o") << object;
        part.failureExitCode = 1;
        part.failureEcho
            = QStringLiteral("[G++_ERROR] Compiling %1 failed").arg(QFileInfo(unit).fileName());
        part.group = partsGroup;
        plan.steps << part;
    }
    MinGWStep compile;
    compile.startEcho = split.objects.isEmpty() ? QStringLiteral("[G++] Starting compilation...")
                                                : QStringLiteral("[G++] Linking...");
    compile.program = tools.compiler;
    compile.arguments = gxx;
    plan.steps << compile;

    // Step 13: what will run. Off Windows no cmd.exe runs a batch file: the programs start
    // straight from their argument lists, and those are what the user is shown.
#ifdef Q_OS_WIN
    emit c.debugOutput(QStringLiteral("=== 编译脚本内容 ===\n") + renderMinGWBatch(plan));
#else
    emit c.debugOutput(QStringLiteral("=== 编译命令 ===\n") + renderMinGWCommands(plan));
#endif

    // Steps 14 to 16: run it, letting queued calls in while the tools work.
    c.clearCollectedBuildOutput();
    emit c.compileProgress(70, QStringLiteral("正在调用本机构建工具..."));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // English diagnostics without carets or colours: the shapes the translation reads.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    MinGWPlanHooks hooks;
    hooks.attach = [&c](QProcess *process) { c.attachBuildProcess(process); };
    hooks.release = [&c] { c.releaseBuildProcess(); };
    hooks.watch = [&c](QProcess *process) { c.watchToolProcess(process); };
    hooks.echo = [&c](const QString &text) { c.appendToolOutput(text); };
    hooks.translateOutput = [&c](bool translated) { c.setToolOutputTranslated(translated); };
    hooks.waitingStep = [&c](int n) {
        emit c.compileProgress(qMin(90, 70 + n / 6),
                               QStringLiteral("正在编译...（已等待 %1 秒）").arg(n));
        QCoreApplication::processEvents();
    };
    hooks.stopped = [&c] { return c.buildStopRequested(); };
    const MinGWPlanResult result
        = runMinGWPlan(plan, env, hooks, m_options.waitSliceMs, m_options.maxWaitSteps);
    if (result.end == MinGWPlanEnd::TimedOut) {
        errors->append(
            QStringLiteral("编译超时（%1 秒），本机构建已中止").arg(m_options.maxWaitSteps));
        return false;
    }
    if (result.end == MinGWPlanEnd::Stopped) {
        errors->append(QStringLiteral("编译已停止"));
        return false;
    }
    if (result.end == MinGWPlanEnd::FailedToStart) {
        errors->append(QStringLiteral("无法启动 %1").arg(result.program));
        return false;
    }

    // Each part that compiled is built, even when another one failed: g++ leaves no object
    // behind a failed compile.
    if (split.layout.frameworkSplit)
        BuildHashFiles::markCompiledParts(buildFolder, split.layout, split.gates, split.options);

    // Step 17.
    const int exitCode = result.exitCode;
    if (exitCode != 0) {
        errors->append(QStringLiteral("本机构建失败，退出代码: %1").arg(exitCode));
        const QString collected = c.collectedBuildOutput();
        if (!collected.isEmpty())
            logToolchainSession(QStringLiteral("mingw"), collected);
    }

    // Step 18: the executable where the build wants it.
    bool present = false;
    if (!temporaryOutput) {
        present = QFileInfo::exists(build.exePath);
    } else if (QFileInfo::exists(output)) {
        emit c.debugOutput(QStringLiteral("从临时目录复制exe到目标位置..."));
        QDir().mkpath(QFileInfo(build.exePath).absolutePath());
        QFile::remove(build.exePath);
        if (QFile::copy(output, build.exePath)) {
            emit c.debugOutput(QStringLiteral("已复制到: %1").arg(build.exePath));
            QFile::remove(output);
            present = true;
        } else {
            emit c.debugOutput(QStringLiteral("错误: 无法复制exe到目标位置"));
            errors->append(QStringLiteral("无法复制exe到目标位置: %1").arg(build.exePath));
        }
        emit c.debugOutput(QStringLiteral("输出文件路径: %1").arg(build.exePath));
        emit c.debugOutput(QStringLiteral("文件存在检查: %1")
                               .arg(present ? QStringLiteral("是") : QStringLiteral("否")));
    }

    // Step 19: the outcome. A success of g++ without an executable is a failure with a reason.
    const QString exeFolder = QFileInfo(build.exePath).absolutePath();
    const bool ok = exitCode == 0 && present;
    if (exitCode == 0 && !present) {
        emit c.debugOutput(QStringLiteral("⚠ 警告: 编译器返回成功但输出文件未生成！"));
        emit c.debugOutput(
            QStringLiteral("  可能原因: 1.中文路径问题 2.链接错误被忽略 3.路径不存在"));
        if (!QFileInfo(exeFolder).isDir()) {
            emit c.debugOutput(QStringLiteral("  ✗ 输出目录不存在: %1").arg(exeFolder));
            errors->append(QStringLiteral("输出目录不存在: %1").arg(exeFolder));
        } else {
            // Its folder is there: without a message the build failed with nothing to read.
            errors->append(QStringLiteral("编译器返回成功但未生成可执行文件"));
        }
    }
    if (ok && !build.projectPath.isEmpty()) {
        const QDir from(QDir(build.projectPath).filePath(QStringLiteral("resource")));
        if (from.exists()) {
            const QString to = QDir(exeFolder).filePath(QStringLiteral("resource"));
            QDir().mkpath(to);
            const QStringList names = from.entryList(QDir::Files);
            for (const QString &name : names) {
                const QString target = to + QLatin1Char('/') + name;
                QFile::remove(target);
                if (!QFile::copy(from.filePath(name), target))
                    emit c.compileOutput(QStringLiteral("[警告] 无法复制 resource\\") + name);
            }
            if (!names.isEmpty())
                emit c.compileOutput(
                    QStringLiteral("已同步工程 resource 到输出目录（与 exe 同级）: ")
                    + QDir::toNativeSeparators(to));
        }
    }

    // Step 20: what a link leaves beside the executable (the working folder goes as a whole),
    // by the executable's own name only: the folder may hold the user's libraries.
    {
        const QString base = QFileInfo(build.exePath).completeBaseName();
        QStringList names;
        for (const char *suffix :
             {".exp", ".lib", ".a", ".manifest", ".exe.manifest", ".ilk", ".pdb"})
            names << base + QLatin1String(suffix);
        removeMatching(exeFolder, names);
    }

    if (ok && build.uiBackend == QLatin1String("dezu"))
        finishDuilib(c, kit, exeFolder, errors);

    // Step 21.
    if (ok && !units.folder.isEmpty() && !units.ready && c.backgroundWork()
        && unitPreambleInBackground())
        startUnitPreamble(&c, units, tools.compiler, flags, toolEnvironment(env, toolFolder));
    if (ok) {
        if (resources.hasIcon())
            touchExecutable(build.exePath);
        if (engine && !build.scriptEngineFromSources) {
            const int copied = copyScriptEngineDlls(build.scriptEngineRoot, exeFolder);
            if (copied == 0)
                emit c.compileOutput(QStringLiteral(
                    "★ 未在 QuickJS 目录找到 .dll（可放在 lib/、runtime/ 或根目录）"));
            else
                emit c.compileOutput(
                    QStringLiteral(
                        "★ QuickJS 运行库已从 %1 复制到 Z++ 项目 build 目录（%2 个 DLL）：%3")
                        .arg(build.scriptEngineRoot)
                        .arg(copied)
                        .arg(QFileInfo(exeFolder).canonicalFilePath()));
        }
    }
    return ok;
}
