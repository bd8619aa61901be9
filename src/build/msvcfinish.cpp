#include "msvcfinish.h"

#include "compiler.h"
#include "mingwdriver.h"
#include "toolchainlog.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

// Every file below the project's resource folder, at the same place below the build folder's,
// where the program looks for it at run time.
void syncProjectResources(Compiler &c, const QString &projectPath, const QString &buildFolder)
{
    if (projectPath.isEmpty())
        return;
    const QDir from(QDir(projectPath).filePath(QStringLiteral("resource")));
    if (!from.exists())
        return;
    const QDir to(QDir(buildFolder).filePath(QStringLiteral("resource")));
    bool copied = false;
    QDirIterator it(from.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = from.relativeFilePath(source);
        const QString target = to.filePath(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (QFile::copy(source, target))
            copied = true;
        else
            emit c.compileOutput(QStringLiteral("[警告] 无法复制 resource\\") + relative);
    }
    if (copied)
        emit c.compileOutput(QStringLiteral("已同步工程 resource 到输出目录（与 exe 同级）: ")
                             + QDir::toNativeSeparators(to.path()));
}

// The framework objects under their hashes (and the parts' tool key, as the gates look for
// them), unless the cache holds them already.
void keepCachedObjects(const MsvcBuildPlan &plan)
{
    using namespace BuildHashFiles;
    const QString cache = plan.buildFolder + QStringLiteral("/.obj_cache");
    const auto keep = [&](const QString &hash, const char *tag, const char *object) {
        const QString path = plan.buildFolder + QLatin1Char('/') + QLatin1String(object);
        const QString key = cachedObjectKey(hash, plan.gateOptions.toolKey);
        if (key.isEmpty() || !QFileInfo::exists(path)
            || QFileInfo::exists(objectCachePath(cache, QLatin1String(tag), key)))
            return;
        storeCachedObject(cache, QLatin1String(tag), key, path);
    };
    keep(plan.gates.coreHash, "framework", "framework.obj");
    if (plan.layout.controlsPart)
        keep(plan.gates.controlsHash, "controls", "framework_controls.obj");
    if (plan.layout.runtimePart)
        keep(plan.gates.runtimeHash, "runtime", "framework_runtime.obj");
}

void copySupportDlls(Compiler &c, const QStringList &dlls, const QString &exeFolder)
{
    for (const QString &dll : dlls) {
        const QFileInfo file(dll);
        if (!file.isFile())
            continue;
        const QString target = exeFolder + QLatin1Char('/') + file.fileName();
        QFile::remove(target);
        if (QFile::copy(dll, target))
            emit c.compileOutput(QStringLiteral("已复制扩展库 DLL 到输出目录: %1")
                                     .arg(QDir::toNativeSeparators(dll)));
    }
}

void removeMatching(const QString &folder, const QStringList &patterns)
{
    QDir dir(folder);
    for (const QString &name : dir.entryList(patterns, QDir::Files))
        dir.remove(name);
}

} // namespace

bool finishMsvcBuild(Compiler &c, const MsvcBuildPlan &plan, int exitCode, QStringList *errors)
{
    const QString exePath = plan.options.exePath;
    const QString exeFolder = QFileInfo(exePath).absolutePath();
    bool ok = false;
    if (exitCode != 0) {
        errors->append(QStringLiteral("本机构建失败，退出代码: %1").arg(exitCode));
        const QString collected = c.collectedBuildOutput();
        if (!collected.isEmpty())
            logToolchainSession(QStringLiteral("msvc"), collected);
    } else if (!QFileInfo::exists(exePath)) {
        // Without a text the user would see a failed build and no reason.
        errors->append(QStringLiteral("编译器返回成功但未生成可执行文件"));
    } else {
        ok = true;
    }

    if (ok) {
        for (const char *name :
             {"framework", "framework_core", "framework_controls", "framework_runtime",
              "framework_dispatch", "framework_main", "user_source"})
            BuildHashFiles::markStepBuilt(plan.buildFolder,
                                          QLatin1String(name) + QStringLiteral(".hash"),
                                          QLatin1String(name) + QStringLiteral("_built.hash"));
        syncProjectResources(c, plan.projectPath, plan.buildFolder);
        if (plan.layout.frameworkSplit)
            keepCachedObjects(plan);
        if (plan.options.uiBackend == QLatin1String("dezu"))
            finishMsvcDuilib(c, plan.duilib, exeFolder, plan.projectPath, errors);
        copySupportDlls(c, plan.runtimeDlls, exeFolder);
    }

    // After a failure too: the resource script and manifest are written again only when their
    // fingerprint changes, and no import library or export file stays beside the program.
    removeMatching(plan.buildFolder,
                   {QStringLiteral("*.rc"), QStringLiteral("*.exp"), QStringLiteral("*.lib")});
    if (QFileInfo(exeFolder).isDir())
        removeMatching(
            exeFolder,
            {QStringLiteral("*.exp"), QStringLiteral("*.lib"), QStringLiteral("*.manifest")});

    if (ok) {
        if (plan.hasIcon)
            touchExecutable(exePath);
        finishScriptEngine(c, plan.engine, exeFolder, plan.settingsPath);
    }
    return ok;
}
