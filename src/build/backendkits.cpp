/*
 * Looks through a list of root folders for a MinGW build of duilib or wxWidgets and turns the
 * first complete one into compiler and linker arguments. findBackendKit refuses any platform but
 * x64, then hands the roots to the finder of the back-end. A finder skips a root at the first
 * required file it misses and writes to the kit once all of them are there, so a half-filled
 * folder leaves no flags behind and the next root gets its turn. When no root fits, the caller
 * gets an empty kit and a message naming the expected layout.
 */
#include "backendkits.h"

#include "apppaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The header and a library form must lie under the same root: a header in one root and a library
// in another do not add up to a kit.
bool findDuilib(const QStringList &roots, BackendKit *kit)
{
    for (const QString &root : roots) {
        const QDir base(QDir(root).filePath(QStringLiteral("duilib/mingw-x64")));
        const QString include = base.filePath(QStringLiteral("include"));
        const QString lib = base.filePath(QStringLiteral("lib"));
        if (!QFileInfo(include + QStringLiteral("/UIlib.h")).isFile())
            continue;
        const bool staticForm = QFileInfo(lib + QStringLiteral("/libduilib.a")).isFile();
        const QString dll = base.filePath(QStringLiteral("bin/duilib.dll"));
        // The import library alone does not count: without duilib.dll the program would link but
        // not start.
        const bool dllForm = QFileInfo(lib + QStringLiteral("/libduilib.dll.a")).isFile()
            && QFileInfo(dll).isFile();
        if (!staticForm && !dllForm)
            continue;
        kit->compileFlags << QStringLiteral("-I") << QFileInfo(include).canonicalFilePath();
        // The static library wins when both are there: the program then needs no DLL.
        kit->duilibStatic = staticForm;
        if (staticForm)
            kit->compileFlags << QStringLiteral("-DUILIB_STATIC");
        else
            kit->duilibDll = QFileInfo(dll).canonicalFilePath();
        kit->linkArguments << QStringLiteral("-L") << QFileInfo(lib).canonicalFilePath()
                           << QStringLiteral("-lduilib");
        return true;
    }
    return false;
}

bool findWx(const QStringList &roots, BackendKit *kit)
{
    for (const QString &root : roots) {
        const QDir base(QDir(root).filePath(QStringLiteral("wxWidgets_mingw_x64")));
        const QString include = base.filePath(QStringLiteral("include"));
        const QDir lib(base.filePath(QStringLiteral("lib")));
        if (!QFileInfo(include + QStringLiteral("/wx/wx.h")).isFile())
            continue;
        // Sorted by name so that the link line stays the same from build to build.
        const QStringList archives
            = lib.entryList({QStringLiteral("libwx_*.a")}, QDir::Files, QDir::Name);
        const bool base_
            = !lib.entryList({QStringLiteral("libwx_baseu*.a")}, QDir::Files).isEmpty();
        const bool core
            = !lib.entryList({QStringLiteral("libwx_mswu_core*.a")}, QDir::Files).isEmpty();
        // One archive of each of these two kinds is enough to accept the root; other libwx_
        // archives are linked when present.
        if (!base_ || !core)
            continue;
        kit->wideEntry = false;
        kit->compileFlags << QStringLiteral("-I") << QFileInfo(include).canonicalFilePath();
        // The configuration header of the build: lib/wx/include/<name>/wx/setup.h.
        const QDir configs(lib.filePath(QStringLiteral("wx/include")));
        // The first folder in name order that holds the header wins. The wx headers include it as
        // wx/setup.h, hence the path of the folder and not of the file.
        for (const QString &name :
             configs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (QFileInfo(configs.filePath(name + QStringLiteral("/wx/setup.h"))).isFile()) {
                kit->compileFlags << QStringLiteral("-I")
                                  << QFileInfo(configs.filePath(name)).canonicalFilePath();
                break;
            }
        }
        kit->compileFlags << QStringLiteral("-D__WXMSW__") << QStringLiteral("-D_UNICODE")
                          << QStringLiteral("-DUNICODE") << QStringLiteral("-DwxUSE_NO_MANIFEST=1");
        // The wx archives refer to each other, and the linker normally reads an archive once, from
        // left to right. The group makes it go round them until no new symbol is resolved.
        kit->linkArguments << QStringLiteral("-Wl,--start-group");
        for (const QString &name : archives)
            kit->linkArguments << QFileInfo(lib.filePath(name)).canonicalFilePath();
        kit->linkArguments << QStringLiteral("-Wl,--end-group");
        // System libraries follow the group because the archives before them use their symbols.
        for (const char *library : {"comctl32", "uxtheme", "oleacc", "version", "shlwapi", "uuid",
                                    "ole32", "oleaut32", "winspool", "winmm", "gdi32", "comdlg32"})
            kit->linkArguments << QStringLiteral("-l") + QLatin1String(library);
        return true;
    }
    return false;
}

} // namespace

bool backendNeedsKit(const QString &uiBackend)
{
    return uiBackend == QLatin1String("dezu") || uiBackend == QLatin1String("wxwidgets");
}

QStringList backendKitRoots(const QStringList &extraRoots)
{
    const QString app = ZQ::applicationDirPath();
    return QStringList(extraRoots)
        << app + QStringLiteral("/../..") << app + QStringLiteral("/..") << app;
}

bool findBackendKit(const QString &uiBackend, const QString &platform,
                    const QStringList &extraRoots, BackendKit *kit, QString *error)
{
    *kit = BackendKit();
    // Any name but dezu is taken for wxWidgets from here on, so the caller has to ask
    // backendNeedsKit first.
    const bool duilib = uiBackend == QLatin1String("dezu");
    if (platform != QLatin1String("x64")) {
        *error = duilib
            ? QStringLiteral("DUI窗口（duilib）仅支持 x64 平台。请在「项目设置」或新建项目时将"
                             "「平台」选为 x64。")
            : QStringLiteral("WX窗口(wxWidgets)仅支持 x64 平台。请在项目设置或新建项目时将平台"
                             "选为 x64。");
        return false;
    }
    const QStringList roots = backendKitRoots(extraRoots);
    if (duilib ? findDuilib(roots, kit) : findWx(roots, kit))
        return true;
    *kit = BackendKit();
    *error = duilib
        ? QStringLiteral(
            "未找到可供 MinGW 使用的 duilib：请在 IDE 所在目录或其上一、二级目录下放置 "
            "duilib/mingw-x64/，其中 include 含 UIlib.h，lib 含 libduilib.a（或 "
            "libduilib.dll.a 与 bin/duilib.dll）。")
        : QStringLiteral(
            "未找到可供 MinGW 使用的 wxWidgets：请在 IDE 所在目录或其上一、二级目录下放置 "
            "wxWidgets_mingw_x64/，其中须有 include/wx/wx.h、lib/libwx_baseu*.a 与 "
            "lib/libwx_mswu_core*.a。");
    return false;
}
