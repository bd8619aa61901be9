#include "msvcdiscovery.h"

#include "apppaths.h"
#include "windowsroot.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const char *const editions[] = {"2022/Community", "2022/Professional", "2022/Enterprise"};
const char *const editions2019[] = {"2019/Community", "2019/Professional"};

QStringList vcvarsCandidates(const QString &script)
{
    QStringList candidates;
    for (const char *edition : editions)
        candidates << QStringLiteral("C:/Program Files/Microsoft Visual Studio/%1/VC/Auxiliary/"
                                     "Build/%2")
                          .arg(QLatin1String(edition), script);
    for (const char *edition : editions2019)
        candidates << QStringLiteral("C:/Program Files (x86)/Microsoft Visual Studio/%1/VC/"
                                     "Auxiliary/Build/%2")
                          .arg(QLatin1String(edition), script);
    return candidates;
}

bool exists(const QString &windowsPath)
{
    const QString path = ZQPlatform::hostWindowsPath(windowsPath);
    return !path.isEmpty() && QFileInfo::exists(path);
}

// The sub-folders of a folder, newest version first.
QStringList versionFoldersNewestFirst(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return versionFolderLess(b, a); });
    return names;
}

} // namespace

bool versionFolderLess(const QString &a, const QString &b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (int i = 0; i < qMin(left.size(), right.size()); ++i) {
        bool leftNumber = false;
        bool rightNumber = false;
        const qulonglong l = left.at(i).toULongLong(&leftNumber);
        const qulonglong r = right.at(i).toULongLong(&rightNumber);
        if (leftNumber && rightNumber) {
            if (l != r)
                return l < r;
        } else if (left.at(i) != right.at(i)) {
            return left.at(i) < right.at(i);
        }
    }
    if (left.size() != right.size())
        return left.size() < right.size();
    return a < b;
}

QString findToolchainSetupScript(const QString &arch)
{
    const QString setenv = ZQ::applicationDirPath() + QStringLiteral("/toolchain/setenv.bat");
    if (QFileInfo::exists(setenv))
        return setenv;
    QStringList candidates = vcvarsCandidates(QStringLiteral("vcvars64.bat"));
    if (arch == QLatin1String("x86")) {
        // The choice rests on 2022 Community alone: without it the 64-bit scripts are
        // searched, and the capture asks their vcvarsall.bat for x86.
        const QStringList x86 = vcvarsCandidates(QStringLiteral("vcvars32.bat"));
        if (exists(x86.first()))
            candidates = x86;
    }
    for (const QString &candidate : qAsConst(candidates)) {
        if (exists(candidate))
            return ZQPlatform::hostWindowsPath(candidate);
    }
    return QString();
}

bool isSetenvScript(const QString &scriptPath)
{
    return QFileInfo(scriptPath)
               .fileName()
               .compare(QLatin1String("setenv.bat"), Qt::CaseInsensitive)
        == 0;
}

QStringList findWindowsLibDirs(const QString &arch)
{
    const QString a = arch == QLatin1String("x86") ? QStringLiteral("x86") : QStringLiteral("x64");
    QStringList result;
    QString programFiles = QString::fromUtf8(qgetenv("ProgramFiles(x86)"));
    if (programFiles.isEmpty())
        programFiles = QStringLiteral("C:/Program Files (x86)");
    if (programFiles.startsWith(QLatin1Char('/')))
        programFiles.clear();
    const QString kits = programFiles.isEmpty()
        ? QString()
        : ZQPlatform::hostWindowsPath(programFiles + QStringLiteral("/Windows Kits/10/Lib"));
    if (!kits.isEmpty() && QFileInfo(kits).isDir()) {
        for (const QString &version : versionFoldersNewestFirst(kits)) {
            const QFileInfo folder(kits + QLatin1Char('/') + version + QStringLiteral("/um/") + a);
            if (folder.isDir())
                result << folder.absoluteFilePath();
        }
    }
    for (const char *year : {"2022", "2019", "2017"}) {
        const QString tools = ZQPlatform::hostWindowsPath(
            QStringLiteral("C:/Program Files/Microsoft Visual Studio/%1/VC/Tools/MSVC")
                .arg(QLatin1String(year)));
        if (tools.isEmpty() || !QFileInfo(tools).isDir())
            continue;
        for (const QString &version : versionFoldersNewestFirst(tools)) {
            const QFileInfo folder(tools + QLatin1Char('/') + version + QStringLiteral("/lib/")
                                   + a);
            if (folder.isDir())
                result << folder.absoluteFilePath();
        }
    }
    return result;
}

QStringList defaultWin32ImportLibraries()
{
    return QStringList {
        QStringLiteral("kernel32"), QStringLiteral("user32"),   QStringLiteral("gdi32"),
        QStringLiteral("comctl32"), QStringLiteral("advapi32"), QStringLiteral("shell32"),
        QStringLiteral("ole32"),    QStringLiteral("oleaut32"), QStringLiteral("ws2_32"),
        QStringLiteral("wininet"),  QStringLiteral("gdiplus"),  QStringLiteral("odbc32"),
        QStringLiteral("crypt32"),  QStringLiteral("imm32"),    QStringLiteral("psapi"),
        QStringLiteral("dbghelp"),  QStringLiteral("version"),  QStringLiteral("winhttp"),
        QStringLiteral("comdlg32"), QStringLiteral("iphlpapi"), QStringLiteral("winmm"),
        QStringLiteral("rpcrt4"),   QStringLiteral("msimg32")};
}

bool libraryExistsInFolder(const QString &library, const QString &folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return false;
    const QString sought
        = library.endsWith(QLatin1String(".lib")) ? library : library + QStringLiteral(".lib");
    const QStringList files = dir.entryList(QDir::Files, QDir::Unsorted);
    return std::any_of(files.cbegin(), files.cend(), [&](const QString &name) {
        return name.compare(sought, Qt::CaseInsensitive) == 0;
    });
}
