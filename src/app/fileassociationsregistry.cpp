#include "fileassociationsregistry.h"
#include "fileassociations.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include "apppaths.h"
#include "savefile.h"

#include <QFile>
#include <QTextCodec>
#include <QTimer>

#include <string>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#endif

namespace ZQ {

namespace {

const char classesRoot[] = "HKEY_CURRENT_USER\\Software\\Classes\\";

// A value in the registry editor's form: in double quotes, backslashes doubled and inner
// quotes escaped.
QString registryValue(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString scriptText(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace

QString findFileIconPath(const QString &applicationDir, const QString &iconFile)
{
    static const char *const places[] = {"/resources/icons/file/", "/../resources/icons/file/",
                                         "/../../resources/icons/file/", "/../", "/../../"};
    for (const char *place : places) {
        const QFileInfo candidate(applicationDir + QLatin1String(place) + iconFile);
        if (candidate.exists())
            return QDir::toNativeSeparators(QDir::cleanPath(candidate.absoluteFilePath()));
    }
    return QString();
}

QString registryAssociationScript(const QString &programPath, const QString &applicationDir,
                                  const QStringList &extensions)
{
    QStringList lines {QStringLiteral("Windows Registry Editor Version 5.00"), QString()};
    const auto addKey = [&lines](const QString &key, const QString &value) {
        lines << QLatin1Char('[') + QLatin1String(classesRoot) + key + QLatin1Char(']')
              << QStringLiteral("@=") + registryValue(value) << QString();
    };
    for (const FileAssociationType &type : fileAssociationTypes()) {
        if (!extensions.contains(QLatin1String(type.extension)))
            continue;
        const QString id = QLatin1String(type.programId);
        QString icon = findFileIconPath(applicationDir, QLatin1String(type.iconFile));
        // The project type falls back to the program's own icon file.
        if (icon.isEmpty() && qstrcmp(type.iconFile, "zelqora.ico") == 0)
            icon = findFileIconPath(applicationDir, QStringLiteral("zq.ico"));
        if (icon.isEmpty())
            icon = programPath + QStringLiteral(",0");
        addKey(QLatin1String(type.extension), id);
        addKey(id, QLatin1String(type.comment));
        addKey(id + QStringLiteral("\\DefaultIcon"), icon);
        addKey(id + QStringLiteral("\\shell"), QStringLiteral("open"));
        addKey(id + QStringLiteral("\\shell\\open"), QString());
        addKey(id + QStringLiteral("\\shell\\open\\command"),
               QLatin1Char('"') + programPath + QStringLiteral("\" \"%1\""));
    }
    return scriptText(lines); // each key's lines end with an empty line
}

QString registryRemovalScript()
{
    QStringList lines {QStringLiteral("Windows Registry Editor Version 5.00"), QString()};
    QStringList names;
    for (const FileAssociationType &type : fileAssociationTypes())
        names << QLatin1String(type.extension) << QLatin1String(type.programId);
    // Program identifiers of older versions, which the association no longer creates.
    names << QStringLiteral("ZCFile") << QStringLiteral("ZUIFile") << QStringLiteral("ZQProjFile");
    for (const QString &name : qAsConst(names))
        lines << QStringLiteral("[-") + QLatin1String(classesRoot) + name + QLatin1Char(']');
    return scriptText(lines);
}

#ifdef Q_OS_WIN

namespace {

// Writes the script into the user's private folder; "" and *error on failure.
QString writeScript(const QString &name, const QByteArray &bytes, QString *error)
{
    const QString folder = privateTempDir(PrivateDirKind::Trace, error);
    if (folder.isEmpty())
        return QString();
    const QString path = folder + QLatin1Char('/') + name;
    if (!saveFileWhole(path, bytes)) {
        *error = QStringLiteral("无法创建临时文件。");
        return QString();
    }
    return path;
}

// Imports the script silently, waits for the registry editor at most 10 s (its exit code says
// nothing useful) and tells the shell that associations changed. The script goes 2 s later.
bool importScript(const QString &path, QString *error)
{
    const std::wstring parameters
        = (QStringLiteral("/s \"") + path + QLatin1Char('"')).toStdWString();
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = L"regedit.exe";
    info.lpParameters = parameters.c_str();
    info.nShow = SW_HIDE;
    const bool started = ShellExecuteExW(&info);
    if (started && info.hProcess) {
        WaitForSingleObject(info.hProcess, 10000);
        CloseHandle(info.hProcess);
    }
    QTimer::singleShot(2000, [path] { QFile::remove(path); });
    if (!started) {
        *error = QStringLiteral("无法启动注册表编辑器");
        return false;
    }
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    return true;
}

} // namespace

bool applyRegistryAssociations(const QString &programPath, const QStringList &extensions,
                               QString *error)
{
    const QString script = registryAssociationScript(QDir::toNativeSeparators(programPath),
                                                     applicationDirPath(), extensions);
    const QByteArray bytes
        = QByteArray("\xFF\xFE", 2) + QTextCodec::codecForName("UTF-16LE")->fromUnicode(script);
    const QString path = writeScript(QStringLiteral("zq_file_assoc.reg"), bytes, error);
    return !path.isEmpty() && importScript(path, error);
}

bool removeRegistryAssociations(QString *error)
{
    const QString path = writeScript(QStringLiteral("zq_remove_assoc.reg"),
                                     registryRemovalScript().toLocal8Bit(), error);
    return !path.isEmpty() && importScript(path, error);
}

#endif

} // namespace ZQ
