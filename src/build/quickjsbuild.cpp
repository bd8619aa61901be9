/*
 * Probes fixed lists of folders for a script engine's header, sources, libraries and DLLs, and
 * turns what it finds into compile lines, messages and copied files. checkScriptEngine belongs
 * before the tools run, appendScriptEngineCompileLines where the script is written, and
 * finishScriptEngine after the link. The check and the finish each search for the libraries
 * themselves, so they must be given the same root and settings path to judge the same ones.
 */
#include "quickjsbuild.h"

#include "apppaths.h"
#include "compiler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool isDir(const QString &path)
{
    return QFileInfo(path).isDir();
}

bool useDynamicLibrary(const QString &settingsPath)
{
    const QSettings settings(settingsPath.isEmpty() ? ZQ::settingsIniPath() : settingsPath,
                             QSettings::IniFormat);
    // A missing file or key reads as false, which leaves root/lib first.
    return settings.value(QStringLiteral("DynamicLibraries/quickjsUseDynamic"), false).toBool();
}

// Appends each named file of the folder that exists and is not listed yet.
void addNamed(const QString &folder, const QStringList &names, QStringList *libraries)
{
    for (const QString &name : names) {
        const QFileInfo file(folder + QLatin1Char('/') + name);
        if (!file.isFile())
            continue;
        // The native absolute path is both what is stored and what is compared, so a file met
        // again through another name list is recognised.
        const QString path = QDir::toNativeSeparators(file.absoluteFilePath());
        if (!libraries->contains(path))
            libraries->append(path);
    }
}

} // namespace

QString findQuickJsHeaderDir(const QString &root)
{
    for (const QString &folder : {root + QStringLiteral("/lib"), root + QStringLiteral("/dll"),
                                  root, root + QStringLiteral("/include")}) {
        if (isFile(folder + QStringLiteral("/quickjs.h")))
            return folder;
    }
    // The caller puts the result straight after /I, so it gets a folder even when no header was
    // found.
    return root;
}

QStringList findQuickJsLibrary(const QString &root, const QString &settingsPath)
{
    const QStringList preferred {QStringLiteral("qjs.lib"), QStringLiteral("quickjs.lib"),
                                 QStringLiteral("libquickjs.lib")};
    QStringList libraries;
    const QString dll = root + QStringLiteral("/dll");
    const QString lib = root + QStringLiteral("/lib");
    QStringList stages {lib, dll};
    if (useDynamicLibrary(settingsPath))
        stages.prepend(dll);
    for (const QString &folder : qAsConst(stages)) {
        addNamed(folder, preferred, &libraries);
        if (!libraries.isEmpty())
            return libraries;
    }

    // Any library of the usual build folders, from the first folder that holds one: two
    // folders (a Debug and a Release build) would give the linker two engines.
    QStringList folders {lib, dll, root};
    for (const char *sub :
         {"/lib/Release", "/lib/Debug", "/lib/x64", "/lib/x86", "/lib/x64/Release",
          "/lib/x64/Debug", "/lib/Release/x64", "/lib/Debug/x64", "/lib/Release/Win32",
          "/lib/Debug/Win32", "/quickjs_2/lib", "/bin", "/x64/Release", "/x64/Debug", "/msvc",
          "/build", "/out"})
        folders << root + QLatin1String(sub);
    const QStringList named {QStringLiteral("quickjs.lib"), QStringLiteral("libquickjs.lib"),
                             QStringLiteral("qjs.lib"), QStringLiteral("quickjs.dll.lib")};
    for (const QString &folder : qAsConst(folders)) {
        if (!isDir(folder))
            continue;
        // The known names go first so that they lead the list. The wildcard then adds the folder's
        // other libraries: with quickjs.lib and extra.lib, the first call adds quickjs.lib and the
        // second only extra.lib.
        addNamed(folder, named, &libraries);
        addNamed(folder,
                 QDir(folder).entryList({QStringLiteral("*.lib")}, QDir::Files, QDir::Unsorted),
                 &libraries);
        if (!libraries.isEmpty())
            break;
    }
    return libraries;
}

bool quickJsLibraryIsDynamic(const QStringList &libraries)
{
    if (libraries.isEmpty())
        return false;
    bool allUnderLib = true;
    for (const QString &library : libraries) {
        // The paths arrive with native backslashes and in any case, while the tests below are
        // written with slashes in lower case.
        const QString path
            = QString(library).replace(QLatin1Char('\\'), QLatin1Char('/')).toLower();
        // One such library settles the answer for the whole list, even when it lies under lib:
        // "C:\qjs\lib\quickjs.dll.lib" is dynamic, "C:\qjs\lib\quickjs.lib" is not.
        if (path.endsWith(QLatin1String(".dll.lib")) || path.contains(QLatin1String("/dll/")))
            return true;
        if (!path.contains(QLatin1String("/lib/")))
            allUnderLib = false;
    }
    // A library outside any lib folder, such as "C:\qjs\out\qjs.lib", is taken for an import
    // library.
    return !allUnderLib;
}

ScriptEngineSources scriptEngineSources(const QString &root)
{
    ScriptEngineSources s;
    s.folder
        = isFile(root + QStringLiteral("/quickjs.c")) ? root : root + QStringLiteral("/source");
    QStringList names;
    if (isFile(s.folder + QStringLiteral("/duktape.c"))) {
        // duktape.c takes the place of the whole list, even when QuickJS sources lie beside it.
        s.duktape = true;
        names << QStringLiteral("duktape.c");
    } else {
        names << QStringLiteral("quickjs.c") << QStringLiteral("quickjs-libc.c")
              << QStringLiteral("cutils.c") << QStringLiteral("libunicode.c")
              << QStringLiteral("libregexp.c") << QStringLiteral("libbf.c");
    }
    for (const QString &name : qAsConst(names)) {
        const QString source = s.folder + QLatin1Char('/') + name;
        if (!isFile(source))
            continue;
        // Source and object are added in the same step, so equal indexes belong together; the
        // compile lines rely on that. quickjs-libc.c gives qjs_quickjs-libc.obj.
        s.sources << source;
        s.objects << QStringLiteral("qjs_") + QFileInfo(name).completeBaseName()
                + QStringLiteral(".obj");
    }
    return s;
}

QStringList appendScriptEngineCompileLines(QString *script, const QString &prefix,
                                           const ScriptEngineBuild &engine)
{
    if (!engine.compiled())
        return {};
    const ScriptEngineSources s = scriptEngineSources(engine.root);
    if (s.sources.isEmpty())
        return {};
    // The command is built as a single script line, so the one errorlevel check after it covers
    // every source.
    QString command = prefix + QStringLiteral("/I \"%1\" ").arg(findQuickJsHeaderDir(engine.root));
    for (int i = 0; i < s.sources.size(); ++i) {
        QString source = s.sources.at(i);
        source.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // Both values are filled in by one arg call, so a percent sign in the source path is not
        // taken for the object's marker.
        command += QStringLiteral("/TC /c \"%1\" /Fo\"%2\" ").arg(source, s.objects.at(i));
    }
    *script += QStringLiteral("  ") + command + QStringLiteral("\nif errorlevel 1 exit /b 1\n");
    return s.objects;
}

bool checkScriptEngine(const ScriptEngineBuild &engine, const QString &settingsPath, QString *info,
                       QString *error)
{
    // A program that does not use the engine, or has no root for it, passes here with *info and
    // *error untouched.
    if (!engine.active())
        return true;
    if (engine.fromSources) {
        const ScriptEngineSources s = scriptEngineSources(engine.root);
        // Tests the main files by name, because the source list is also non-empty when only a
        // helper such as cutils.c exists.
        if (isFile(s.folder + QStringLiteral("/quickjs.c"))
            || isFile(s.folder + QStringLiteral("/duktape.c")))
            return true;
        *error = QStringLiteral(
                     "QuickJS 配置为从源码编译，但未找到 quickjs.c 或 duktape.c。\n请确认 QuickJS "
                     "根目录为官方包根目录（含 quickjs.c 或 duktape.c），或含 source/quickjs.c 的 "
                     "toolchain/quickjs 布局。\n当前路径：%1")
                     .arg(engine.root);
        return false;
    }
    // The same search decides in finishScriptEngine whether DLLs are copied.
    const QStringList libraries = findQuickJsLibrary(engine.root, settingsPath);
    if (libraries.isEmpty()) {
        *error = QStringLiteral(
                     "QuickJS 配置为链接预编库，但在该目录及常见子目录中未找到任何 .lib。\n请将 "
                     "quickjs.lib 放入 QuickJS 根目录或 lib/、lib/Release/ 等，或从 quickjs.dll "
                     "生成导入库后再编译。\nQuickJS 路径：%1")
                     .arg(engine.root);
        return false;
    }
    *info = (quickJsLibraryIsDynamic(libraries) ? QStringLiteral("★ QuickJS DLL导入库：%1")
                                                : QStringLiteral("★ QuickJS 静态库：%1"))
                .arg(libraries.join(QStringLiteral("; ")));
    return true;
}

int copyScriptEngineDlls(const QString &root, const QString &exeFolder)
{
    QStringList folders;
    // The order matters for equal names: each folder's copy replaces the one before, so a DLL in
    // root/bin wins over one in root/lib.
    for (const char *sub : {"/lib/quickjs", "/lib", "/dll", "/runtime"}) {
        if (isDir(root + QLatin1String(sub)))
            folders << root + QLatin1String(sub);
    }
    folders << root;
    if (isDir(root + QStringLiteral("/bin")))
        folders << root + QStringLiteral("/bin");
    int copied = 0;
    const auto copy = [&](const QString &from, const QString &name) {
        const QString target = exeFolder + QLatin1Char('/') + name;
        // QFile::copy does not overwrite, so the old file has to go first. If it cannot be
        // removed, the copy fails and is not counted.
        QFile::remove(target);
        if (QFile::copy(from, target))
            ++copied;
    };
    for (const QString &folder : qAsConst(folders)) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList({QStringLiteral("*.dll")}, QDir::Files)) {
            copy(dir.filePath(name), name);
            // The second copy is counted too: a lone libquickjs.dll gives 2. It serves programs
            // that load the engine as quickjs.dll.
            if (name == QLatin1String("libquickjs.dll"))
                copy(dir.filePath(name), QStringLiteral("quickjs.dll"));
        }
    }
    return copied;
}

void finishScriptEngine(Compiler &c, const ScriptEngineBuild &engine, const QString &exeFolder,
                        const QString &settingsPath)
{
    if (!engine.used) {
        // DLLs left by an earlier build that used the engine would otherwise stay beside the
        // program.
        if (isDir(exeFolder)) {
            QFile::remove(exeFolder + QStringLiteral("/quickjs.dll"));
            QFile::remove(exeFolder + QStringLiteral("/libquickjs.dll"));
        }
        return;
    }
    // Leaves an engine compiled from sources, and one without a root, with nothing to copy.
    if (!engine.prebuilt())
        return;
    if (!quickJsLibraryIsDynamic(findQuickJsLibrary(engine.root, settingsPath))) {
        emit c.compileOutput(QStringLiteral("★ QuickJS 使用静态库链接，无需复制 DLL。"));
        return;
    }
    // Must come before the copying, as QFile::copy creates no folders, and before
    // canonicalFilePath, which returns an empty string for a path that does not exist.
    QDir().mkpath(exeFolder);
    const int copied = copyScriptEngineDlls(engine.root, exeFolder);
    const QString built = QFileInfo(exeFolder).canonicalFilePath();
    // Only reported: the function returns nothing, so missing DLLs do not turn the finished build
    // into a failure.
    if (copied == 0) {
        emit c.compileOutput(QStringLiteral("★ 未在 QuickJS 目录找到 .dll。请将 quickjs.dll（或 "
                                            "libquickjs.dll）放入该目录（或 lib/）后重新编译：%1")
                                 .arg(engine.root));
        emit c.compileOutput(QStringLiteral("   build 目录（exe 所在）：%1").arg(built));
        return;
    }
    emit c.compileOutput(
        QStringLiteral("★ QuickJS 运行库已从 %1 复制到 Z++ 项目 build 目录（%2 个 DLL）：%3")
            .arg(engine.root)
            .arg(copied)
            .arg(built));
}
