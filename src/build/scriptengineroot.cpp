#include "scriptengineroot.h"

#include "apppaths.h"
#include "buildfolder.h"
#include "compiler.h"
#include "quickjsbuild.h"
#include "resourcepayload.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char *const engineHeaders[] = {"quickjs.h", "duktape.h"};

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool isDir(const QString &path)
{
    return QFileInfo(path).isDir();
}

bool holdsAny(const QString &folder, const QStringList &patterns)
{
    return !QDir(folder).entryList(patterns, QDir::Files).isEmpty();
}

QString parentFolder(const QString &folder)
{
    return QDir::cleanPath(folder + QStringLiteral("/.."));
}

// folder, then up to `parents` parent folders, stopping at one that does not exist (or at the
// top of the file system).
QStringList folderAndParents(const QString &folder, int parents)
{
    QStringList folders;
    QString d = QDir::cleanPath(folder);
    for (int i = 0; i <= parents && !d.isEmpty() && isDir(d); ++i) {
        folders << d;
        const QString up = parentFolder(d);
        if (up == d)
            break;
        d = up;
    }
    return folders;
}

} // namespace

bool holdsScriptEngineHeader(const QString &folder)
{
    for (const char *header : engineHeaders) {
        if (isFile(folder + QLatin1Char('/') + QLatin1String(header)))
            return true;
    }
    return false;
}

// A library folder of one architecture comes first: one folder for both would hand an x86 build
// the x64 library.
QString mingwScriptEngineLibraryFolder(const QString &root, const QString &platform)
{
    const QString arch = root + QStringLiteral("/lib/")
        + (platform == QLatin1String("x86") ? QStringLiteral("x86") : QStringLiteral("x64"));
    for (const QString &folder :
         {arch, root + QStringLiteral("/lib"), root + QStringLiteral("/dll")}) {
        if (isDir(folder))
            return folder;
    }
    return root;
}

bool holdsArchitectureLibraries(const QString &root)
{
    for (const char *arch : {"/lib/x86", "/lib/x64"}) {
        if (holdsAny(root + QLatin1String(arch), {QStringLiteral("*.a")}))
            return true;
    }
    return false;
}

bool hasScriptEngineHeader(const QString &root, bool jsEsOnly)
{
    if (root.isEmpty())
        return false;
    if (jsEsOnly && !holdsArchitectureLibraries(root))
        return isFile(root + QStringLiteral("/lib/quickjs.h"))
            || isFile(root + QStringLiteral("/dll/quickjs.h"));
    for (const char *sub : {"", "/include", "/lib", "/dll"}) {
        if (holdsScriptEngineHeader(root + QLatin1String(sub)))
            return true;
    }
    return false;
}

bool tryScriptEngineRoot(const QString &candidate, const ScriptEngineRootQuery &query,
                         QString *root, bool *fromSources)
{
    if (candidate.isEmpty() || !isDir(candidate)
        || !hasScriptEngineHeader(candidate, query.jsEsOnly))
        return false;
    const QString c = QFileInfo(candidate).canonicalFilePath();
    if (query.jsEsOnly && !(query.minGW && holdsArchitectureLibraries(c))) {
        // QuickJS's JS_ES build links its own prebuilt library.
        for (const char *folder : {"/lib/", "/dll/"}) {
            for (const char *name : {"qjs.lib", "quickjs.lib", "libquickjs.lib"}) {
                if (isFile(c + QLatin1String(folder) + QLatin1String(name))) {
                    *root = c;
                    *fromSources = false;
                    return true;
                }
            }
        }
        return false;
    }
    bool sources = false;
    for (const char *name : {"/quickjs.c", "/source/quickjs.c", "/duktape.c", "/source/duktape.c"})
        sources = sources || isFile(c + QLatin1String(name));
    QString libraryFolder = isDir(c + QStringLiteral("/lib")) ? c + QStringLiteral("/lib") : c;
    if (query.minGW)
        libraryFolder = mingwScriptEngineLibraryFolder(c, query.platform);
    const bool libs = holdsAny(libraryFolder, {QStringLiteral("*.lib")});
    const bool archives = holdsAny(libraryFolder, {QStringLiteral("*.a")});
    bool accepted = false;
    bool sourceMode = false;
    if (query.minGW) {
        accepted = libs || archives || sources;
        sourceMode = !libs && !archives;
    } else {
        accepted = libs || sources;
        sourceMode = !libs;
    }
    if (!accepted)
        return false;
    *root = c;
    *fromSources = sourceMode;
    return true;
}

ScriptEngineRoot resolveScriptEngineRoot(const ScriptEngineRootQuery &query)
{
    ScriptEngineRoot result;
    const auto accept = [&](const QString &candidate) {
        return tryScriptEngineRoot(candidate, query, &result.root, &result.fromSources);
    };
    const QString folderName
        = query.jsEsOnly ? QStringLiteral("quickjs") : QStringLiteral("jsengine");
    const QString secondName = QStringLiteral("quickjs-2024-01-13");

    bool found = false;
    if (!query.setting.isEmpty()) {
        if (!isDir(query.setting)) {
            result.error = QStringLiteral("脚本引擎根目录不存在：%1").arg(query.setting);
            return result;
        }
        if (!accept(query.setting)) {
            result.error = QStringLiteral("脚本引擎目录不完整：需在根目录或 include/ "
                                          "下找到头文件，并提供源码形式的 .c 或可链接的 .lib/.a "
                                          "预编库。当前：%1")
                               .arg(query.setting);
            return result;
        }
        result.output << QStringLiteral("★ 使用设置中的脚本引擎目录：%1").arg(result.root);
        found = true;
    }
    for (const QString &d : found ? QStringList() : folderAndParents(query.appFolder, 7)) {
        if (accept(d + QLatin1Char('/') + folderName)) {
            result.output << QStringLiteral("★ 使用软件目录下的脚本引擎（%1）：%2")
                                 .arg(folderName, result.root);
            found = true;
            break;
        }
        if (!query.jsEsOnly && accept(d + QLatin1Char('/') + secondName)) {
            result.output << QStringLiteral("★ 使用软件目录下的脚本引擎（%1）：%2")
                                 .arg(secondName, result.root);
            if (!result.fromSources)
                result.output << QStringLiteral(
                    "  (DLL mode: required DLL will be copied to output directory after build.)");
            found = true;
            break;
        }
    }
    if (!found && !query.projectPath.isEmpty()) {
        const QString project = QDir::cleanPath(query.projectPath);
        QStringList candidates {project + QLatin1Char('/') + folderName,
                                parentFolder(project) + QLatin1Char('/') + folderName};
        if (!query.jsEsOnly)
            candidates << project + QLatin1Char('/') + secondName
                       << parentFolder(project) + QLatin1Char('/') + secondName;
        for (const QString &candidate : qAsConst(candidates)) {
            if (accept(candidate)) {
                result.output << QStringLiteral("★ 使用工程目录下的脚本引擎：%1").arg(result.root);
                found = true;
                break;
            }
        }
    }
    for (const QString &d : found ? QStringList() : folderAndParents(query.appFolder, 6)) {
        if (accept(d + QStringLiteral("/toolchain/quickjs"))) {
            result.output << QStringLiteral("★ 使用内置脚本引擎（随软件提供的 toolchain 目录）：%1")
                                 .arg(result.root);
            found = true;
            break;
        }
    }
    if (!found && query.carriedEngine) {
        const QString carried = query.carriedEngine();
        if (!carried.isEmpty() && accept(carried)) {
            result.output << QStringLiteral("★ 使用内置脚本引擎资源：%1").arg(result.root);
            found = true;
        }
    }
    if (!found) {
        result.root.clear();
        result.error = QStringLiteral(
            "工程使用了脚本相关类，但未找到脚本引擎目录。\n\nJS_ES支持库请放置 quickjs "
            "文件夹，结构为 quickjs/lib/quickjs.h + qjs.lib，或 quickjs/dll/quickjs.h + qjs.lib + "
            "qjs.dll。\nSet the QuickJS root in Settings if needed.");
        return result;
    }

    // In library mode the tool chain must find something to link.
    if (!result.fromSources) {
        const QString lib = result.root + QStringLiteral("/lib");
        const QString dll = result.root + QStringLiteral("/dll");
        bool linkable = false;
        if (query.minGW) {
            linkable = holdsAny(mingwScriptEngineLibraryFolder(result.root, query.platform),
                                {QStringLiteral("*.lib"), QStringLiteral("*.a")});
        } else {
            // The preferred names of the MSVC driver's search are found by its broad search
            // too, so whether it finds any library tells the same.
            linkable = !findQuickJsLibrary(result.root, query.settingsPath).isEmpty();
        }
        if (!linkable) {
            result.error
                = QStringLiteral("在 JS 引擎目录中未找到可用的链接库（.lib 或 "
                                 ".a），无法完成链接。\n请任选其一：\n1) 将 quickjs.lib / "
                                 "libquickjs.a 放入 %1 或 %2；或\n2) Generate quickjs.lib from "
                                 "quickjs.dll and place it in the directory above.")
                      .arg(lib, dll);
            result.root.clear();
            return result;
        }
    }
    result.ok = true;
    return result;
}

bool Compiler::chooseScriptEngineRoot()
{
    m_scriptEngineRoot.clear();
    m_scriptEngineFromSources = false;
    if (!m_usesScriptEngine)
        return true;
    ScriptEngineRootQuery query;
    query.setting = m_quickjsRoot;
    query.appFolder = ZQ::applicationDirPath();
    query.projectPath = m_projectPath;
    query.jsEsOnly = m_usesJsEsOnly;
    query.minGW = m_useMinGW == 1;
    query.platform = BuildFolder::normalizedPlatform(m_targetPlatform);
    query.carriedEngine = extractBuiltinQuickJs;
    const ScriptEngineRoot choice = resolveScriptEngineRoot(query);
    for (const QString &line : choice.output)
        emit compileOutput(line);
    if (!choice.ok) {
        m_errors.append(choice.error);
        return false;
    }
    m_scriptEngineRoot = choice.root;
    m_scriptEngineFromSources = choice.fromSources;
    return true;
}
