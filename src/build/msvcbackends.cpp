#include "msvcbackends.h"

#include "apppaths.h"
#include "compiler.h"
#include "resourcescript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

// The folders the UI libraries are looked for in, in order: the IDE folder's "../..", its ".."
// and the folder itself, joined as they are (not cleaned).
QStringList libraryRoots()
{
    const QString app = ZQ::applicationDirPath();
    return {app + QStringLiteral("/../.."), app + QStringLiteral("/.."), app};
}

const char duilibBase[] = "/duilib/x64-windows-static";

} // namespace

bool findMsvcDuilib(const QString &platform, MsvcDuilib *duilib, QString *error)
{
    *duilib = MsvcDuilib();
    if (platform == QLatin1String("x86")) {
        *error = QStringLiteral("ZQ窗口（duilib）仅支持 x64 平台。请在「项目设置」或新建项目时将"
                                "「平台」选为 x64。");
        return false;
    }
    for (const QString &root : libraryRoots()) {
        const QString include = root + QLatin1String(duilibBase) + QStringLiteral("/include");
        const QString lib = root + QLatin1String(duilibBase) + QStringLiteral("/lib");
        if (!isFile(include + QStringLiteral("/UIlib.h"))
            || !isFile(lib + QStringLiteral("/duilib.lib")))
            continue;
        duilib->includeFolder = canonical(include);
        duilib->libraryFolder = canonical(lib);
        duilib->dll = isFile(duilib->libraryFolder + QStringLiteral("/../bin/duilib.dll"));
        return true;
    }
    const QString example = QDir::toNativeSeparators(
        QDir::cleanPath(ZQ::applicationDirPath() + QStringLiteral("/../duilib")));
    *error = QStringLiteral("未找到 duilib：请确保存在 duilib/x64-windows-static/include（含 "
                            "UIlib.h）和 duilib/x64-windows-static/lib（含 duilib.lib）。\n"
                            "可放在 IDE 所在目录的上级（如 %1）或与 exe 同级的 duilib 下。")
                 .arg(example);
    return false;
}

bool findMsvcWxWidgets(const QString &platform, MsvcWxWidgets *wx, QString *error)
{
    *wx = MsvcWxWidgets();
    if (platform == QLatin1String("x86")) {
        *error = QStringLiteral("WX窗口(wxWidgets)仅支持 x64 平台。请在项目设置或新建项目时将平台"
                                "选为 x64。");
        return false;
    }
    for (const QString &root : libraryRoots()) {
        const QString folder = root + QStringLiteral("/wxWidgets_x64");
        if (!isFile(folder + QStringLiteral("/wxbase32u.lib"))
            || !isFile(folder + QStringLiteral("/include/wx/wx.h"))
            || !QFileInfo(folder + QStringLiteral("/mswu")).isDir())
            continue;
        wx->folder = canonical(folder);
        wx->includeFolder = canonical(folder + QStringLiteral("/include"));
        if (QFileInfo(folder + QStringLiteral("/include/msvc")).isDir())
            wx->includeMsvcFolder = canonical(folder + QStringLiteral("/include/msvc"));
        break;
    }
    if (!wx->folder.isEmpty() && !wx->includeFolder.isEmpty())
        return true;
    *wx = MsvcWxWidgets();
    *error = QStringLiteral(
        "未找到 wxWidgets 库目录：请确保 IDE 根目录下存在 wxWidgets_x64/ 并包含：\n"
        "  wxWidgets_x64/include/wx/wx.h\n  wxWidgets_x64/mswu/wx/setup.h\n"
        "  wxWidgets_x64/wxbase32u.lib\n请将完整的 wxWidgets_x64 目录放在 IDE 根目录下。");
    return false;
}

const QStringList &layoutKitSourceNames()
{
    static const QStringList names {
        QStringLiteral("taitank"),          QStringLiteral("taitank_cache"),
        QStringLiteral("taitank_config"),   QStringLiteral("taitank_flex"),
        QStringLiteral("taitank_flexline"), QStringLiteral("taitank_node"),
        QStringLiteral("taitank_style"),    QStringLiteral("taitank_util")};
    return names;
}

LayoutKit findLayoutKit()
{
    const QString app = ZQ::applicationDirPath();
    LayoutKit kit;
    for (const QString &root : {app, app + QStringLiteral("/.."), app + QStringLiteral("/../..")}) {
        const QString src = root + QStringLiteral("/thirdparty/Taitank/src");
        if (!isFile(src + QStringLiteral("/taitank.h")))
            continue;
        kit.folder = canonical(src);
        for (const QString &name : layoutKitSourceNames()) {
            const QString source = kit.folder + QLatin1Char('/') + name + QStringLiteral(".cc");
            if (isFile(source)) {
                kit.sources << source;
                kit.objects << name + QStringLiteral(".obj");
            }
        }
        break;
    }
    return kit;
}

void applyLayoutKitSwitch(const QString &buildFolder, bool inUse, LayoutKit *kit)
{
    QDir folder(buildFolder);
    const QString marker = folder.filePath(QLatin1String(layoutMarkerName));
    if (inUse && kit->inUse()) {
        writeBuildFile(marker, "1");
        return;
    }
    *kit = LayoutKit();
    if (!QFileInfo::exists(marker))
        return;
    // Compiled with the kit's definition: compiled again without it.
    QStringList stale;
    for (const QString &name : layoutKitSourceNames())
        stale << name + QStringLiteral(".obj");
    stale << QStringLiteral("pch.pch") << QStringLiteral("pch.obj") << QStringLiteral(".pch_hash")
          << QStringLiteral("framework.obj") << QStringLiteral("framework_controls.obj")
          << QStringLiteral("framework_runtime.obj") << QStringLiteral("framework_dispatch.obj")
          << QStringLiteral("framework_built.hash") << QStringLiteral("framework_core_built.hash")
          << QStringLiteral("framework_controls_built.hash")
          << QStringLiteral("framework_runtime_built.hash")
          << QStringLiteral("framework_dispatch_built.hash");
    for (const QString &name : qAsConst(stale))
        folder.remove(name);
    QFile::remove(marker);
}

void finishMsvcDuilib(Compiler &c, const MsvcDuilib &duilib, const QString &exeFolder,
                      const QString &projectPath, QStringList *errors)
{
    const QString target = exeFolder + QStringLiteral("/duilib.dll");
    const QString nativeFolder = QDir::toNativeSeparators(exeFolder);
    if (duilib.dll) {
        QString source = duilib.libraryFolder.isEmpty()
            ? QString()
            : duilib.libraryFolder + QStringLiteral("/../bin/duilib.dll");
        if (source.isEmpty() || !isFile(source))
            source = ZQ::applicationDirPath() + QStringLiteral("/../..") + QLatin1String(duilibBase)
                + QStringLiteral("/bin/duilib.dll");
        if (isFile(source)) {
            QFile::remove(target);
            if (QFile::copy(source, target))
                emit c.compileOutput(
                    QStringLiteral("已复制 duilib.dll 到输出目录: %1").arg(nativeFolder));
            else
                errors->append(
                    QStringLiteral("复制 duilib.dll 到 %1 失败（请检查权限或目标是否被占用）")
                        .arg(nativeFolder));
        }
    } else {
        if (QFileInfo::exists(target) && QFile::remove(target))
            emit c.compileOutput(
                QStringLiteral("已移除输出目录中的 duilib.dll（静态链接，无需 DLL）"));
        emit c.compileOutput(QStringLiteral("使用静态链接 duilib（UILIB_STATIC）"));
    }
    if (projectPath.isEmpty())
        return;
    const QDir ui(QDir(projectPath).filePath(QStringLiteral("ui")));
    if (!ui.exists())
        return;
    for (const QString &name : ui.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        const QString copy = exeFolder + QLatin1Char('/') + name;
        QFile::remove(copy);
        if (QFile::copy(ui.filePath(name), copy))
            emit c.compileOutput(
                QStringLiteral("已复制 %1 到输出目录（运行时加载此布局）").arg(name));
    }
}
