#include "fileassociations.h"

#include "appicon.h"
#include "fileassociationsregistry.h"
#include "savefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace ZQ {

namespace {

const char desktopFileName[] = "zelqora.desktop";
const int toolTimeoutMs = 10000;

bool isChosen(const FileAssociationType &type, const QStringList &extensions)
{
    return extensions.contains(QLatin1String(type.extension));
}

bool isGroupHeader(const QByteArray &content)
{
    return content.startsWith('[') && content.endsWith(']');
}

bool isDefaultsHeader(const QByteArray &content)
{
    return content == "[Default Applications]";
}

bool namesOurDesktopFile(const QByteArray &value)
{
    const QByteArray v = value.trimmed();
    return v == desktopFileName || v == QByteArray(desktopFileName) + ';';
}

// Splits "key=value"; false for comments, blank lines and lines without "=".
bool splitEntry(const QByteArray &content, QByteArray *key, QByteArray *value)
{
    if (content.isEmpty() || content.startsWith('#'))
        return false;
    const int eq = content.indexOf('=');
    if (eq <= 0)
        return false;
    *key = content.left(eq).trimmed();
    *value = content.mid(eq + 1);
    return true;
}

// The lines of the list with their endings, so that untouched lines are copied byte for byte.
QList<QByteArray> linesWithEndings(const QByteArray &list)
{
    QList<QByteArray> lines;
    int start = 0;
    while (start < list.size()) {
        const int newline = list.indexOf('\n', start);
        const int end = newline < 0 ? list.size() : newline + 1;
        lines.append(list.mid(start, end - start));
        start = end;
    }
    return lines;
}

// Edits the "[Default Applications]" groups: sets zelqora.desktop for the types in `set` and
// drops the entries naming zelqora.desktop whose key `drop` accepts. Types not yet listed go
// after the last line of the first such group, or into a new group at the end.
template<typename Drop>
QByteArray editDefaults(const QByteArray &list, const QList<QByteArray> &set, Drop drop)
{
    QList<QByteArray> out;
    QList<QByteArray> missing = set;
    bool inDefaults = false;
    bool inFirstDefaults = false;
    bool seenDefaults = false;
    int insertAt = -1;
    for (const QByteArray &line : linesWithEndings(list)) {
        const QByteArray content = line.trimmed();
        if (isGroupHeader(content)) {
            inDefaults = isDefaultsHeader(content);
            inFirstDefaults = inDefaults && !seenDefaults;
            seenDefaults = seenDefaults || inDefaults;
            out.append(line);
            if (inFirstDefaults)
                insertAt = out.size();
            continue;
        }
        QByteArray key;
        QByteArray value;
        if (inDefaults && splitEntry(content, &key, &value)) {
            if (set.contains(key)) {
                // A second entry of the same type would contradict the first: dropped.
                if (missing.removeAll(key) > 0)
                    out.append(key + '=' + desktopFileName
                               + (line.endsWith("\r\n") ? "\r\n" : "\n"));
                if (inFirstDefaults)
                    insertAt = out.size();
                continue;
            }
            if (namesOurDesktopFile(value) && drop(key))
                continue;
        }
        out.append(line);
        if (inFirstDefaults && !content.isEmpty())
            insertAt = out.size();
    }
    if (missing.isEmpty())
        return out.join();
    if (insertAt < 0) {
        if (!out.isEmpty() && !out.last().endsWith('\n'))
            out.last().append('\n');
        if (!out.isEmpty() && !out.last().trimmed().isEmpty())
            out.append("\n");
        insertAt = out.size();
        out.append("[Default Applications]\n");
        ++insertAt;
    }
    if (insertAt > 0 && !out.at(insertAt - 1).endsWith('\n'))
        out[insertAt - 1].append('\n');
    for (const QByteArray &type : qAsConst(missing))
        out.insert(insertAt++, type + '=' + desktopFileName + '\n');
    return out.join();
}

void writeSettingsKeys(QSettings *settings, const QStringList &extensions)
{
    if (!settings)
        return;
    for (const FileAssociationType &type : fileAssociationTypes())
        settings->setValue(QLatin1String(type.settingsKey), isChosen(type, extensions));
    settings->sync();
}

} // namespace

const std::array<FileAssociationType, 3> &fileAssociationTypes()
{
    static const std::array<FileAssociationType, 3> types = {{
        {".zc", "text/x-zpp", "text/plain", "Z++ Code File", "Z++ 代码文件", ".zc - Z++代码文件",
         "• .zc 代码文件\n", "General/assocZc", "ZPP.CodeFile", "zc_icon.ico"},
        {".zui", "application/x-zelqora-ui", "application/json", "Z++ UI File", "Z++ 界面文件",
         ".zui - Z++界面文件", "• .zui 界面文件\n", "General/assocZui", "ZPP.UIFile",
         "zui_icon.ico"},
        {".zqproj", "application/x-zelqora-project", "application/json", "Z++ Project File",
         "Z++ 项目文件", ".zqproj - Z++项目文件", "• .zqproj 项目文件\n", "General/assocZqproj",
         "ZPP.ProjectFile", "zelqora.ico"},
    }};
    return types;
}

DesktopFolders userDesktopFolders()
{
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
}

QString desktopEntryPath(const QString &dataDir)
{
    return dataDir + QStringLiteral("/applications/") + QLatin1String(desktopFileName);
}

QString mimePackagePath(const QString &dataDir)
{
    return dataDir + QStringLiteral("/mime/packages/zelqora.xml");
}

QString desktopIconPath(const QString &dataDir)
{
    return dataDir + QStringLiteral("/icons/hicolor/256x256/apps/zelqora.png");
}

QString desktopExecValue(const QString &programPath, QString *error)
{
    if (programPath.contains(QLatin1Char('%')) || programPath.contains(QLatin1Char('\n'))
        || programPath.contains(QLatin1Char('\r'))) {
        if (error)
            *error = QStringLiteral("程序路径含有 % 或换行，桌面无法可靠地启动它；请把 Zelqora "
                                    "放到不含这些字符的文件夹后再关联。");
        return QString();
    }
    QString quoted = QStringLiteral("\"");
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted + QStringLiteral(" %f");
}

QString desktopEntryText(const QString &execValue, const QStringList &extensions)
{
    QString mimeTypes;
    for (const FileAssociationType &type : fileAssociationTypes()) {
        if (isChosen(type, extensions))
            mimeTypes += QLatin1String(type.mimeType) + QLatin1Char(';');
    }
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Z++ Zelqora\n"
                          "Exec=%1\n"
                          "Icon=zelqora\n"
                          "MimeType=%2\n"
                          "Terminal=false\n"
                          "Categories=Development;IDE;\n")
        .arg(execValue, mimeTypes);
}

QString mimePackageXml(const QStringList &extensions)
{
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const FileAssociationType &type : fileAssociationTypes()) {
        if (!isChosen(type, extensions))
            continue;
        xml += QStringLiteral("  <mime-type type=\"%1\">\n"
                              "    <comment>%2</comment>\n"
                              "    <comment xml:lang=\"zh_CN\">%3</comment>\n"
                              "    <sub-class-of type=\"%4\"/>\n"
                              "    <glob pattern=\"*%5\"/>\n"
                              "  </mime-type>\n")
                   .arg(QLatin1String(type.mimeType), QLatin1String(type.comment),
                        QString::fromUtf8(type.chineseComment), QLatin1String(type.parentMimeType),
                        QLatin1String(type.extension));
    }
    return xml + QStringLiteral("</mime-info>\n");
}

QByteArray mimeAppsListWithDefaults(const QByteArray &list, const QStringList &extensions)
{
    QList<QByteArray> set;
    QList<QByteArray> ours;
    for (const FileAssociationType &type : fileAssociationTypes()) {
        ours.append(type.mimeType);
        if (isChosen(type, extensions))
            set.append(type.mimeType);
    }
    return editDefaults(list, set, [&ours](const QByteArray &key) { return ours.contains(key); });
}

QByteArray mimeAppsListWithoutDefaults(const QByteArray &list)
{
    return editDefaults(list, {}, [](const QByteArray &) { return true; });
}

#ifndef Q_OS_WIN

namespace {

// What one call wrote, so that a failure can take it back: the previous bytes of each file
// (or that it did not exist) and the folders it made.
class Changes
{
public:
    explicit Changes(QString mimeDir)
        : m_mimeDir(std::move(mimeDir))
    {
    }

    bool makeFolder(const QString &dir, QString *error)
    {
        QStringList missing;
        QString cursor = QDir::cleanPath(dir);
        while (!QFileInfo::exists(cursor)) {
            missing.prepend(cursor);
            const QString parent = QFileInfo(cursor).path();
            if (parent == cursor)
                break;
            cursor = parent;
        }
        if (QFileInfo::exists(cursor) && !QFileInfo(cursor).isDir()) {
            *error = QStringLiteral("%1 不是文件夹").arg(QDir::toNativeSeparators(cursor));
            return false;
        }
        for (const QString &folder : qAsConst(missing)) {
            if (!QDir().mkdir(folder)) {
                *error = QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder));
                return false;
            }
            m_folders.append(folder);
        }
        return true;
    }

    bool write(const QString &path, const QByteArray &bytes, QString *error)
    {
        if (!makeFolder(QFileInfo(path).path(), error))
            return false;
        Previous previous {path, QFileInfo::exists(path), {}};
        if (previous.existed) {
            QFile old(path);
            if (!old.open(QIODevice::ReadOnly)) {
                *error = QStringLiteral("无法读取 %1：%2")
                             .arg(QDir::toNativeSeparators(path), old.errorString());
                return false;
            }
            previous.bytes = old.readAll();
        }
        QString reason;
        if (!saveFileWhole(path, bytes, &reason)) {
            *error = QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(path), reason);
            return false;
        }
        m_files.append(previous);
        return true;
    }

    // Restores the files and removes the folders made, deepest first. A folder made for the
    // MIME database holds only what this call and the database tool wrote into it.
    void undo()
    {
        for (int i = m_files.size() - 1; i >= 0; --i) {
            const Previous &previous = m_files.at(i);
            if (!previous.existed) {
                QFile::remove(previous.path);
                continue;
            }
            saveFileWhole(previous.path, previous.bytes);
        }
        for (int i = m_folders.size() - 1; i >= 0; --i) {
            const QString &folder = m_folders.at(i);
            if (folder == m_mimeDir) {
                QDir(folder).removeRecursively();
                continue;
            }
            // The desktop database's cache in a folder made by this call.
            QFile::remove(folder + QStringLiteral("/mimeinfo.cache"));
            QDir().rmdir(folder);
        }
        m_files.clear();
        m_folders.clear();
    }

    bool madeFolder(const QString &dir) const { return m_folders.contains(QDir::cleanPath(dir)); }

private:
    struct Previous
    {
        QString path;
        bool existed;
        QByteArray bytes;
    };
    QString m_mimeDir;
    QList<Previous> m_files;
    QStringList m_folders;
};

// Runs a database tool for at most 10 s. A tool that is not installed is an error only when
// required.
bool runDatabaseTool(const QString &name, const QString &folder, bool required, QString *error)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty()) {
        if (required)
            *error = QStringLiteral("找不到 %1（请安装 shared-mime-info）").arg(name);
        return !required;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {folder});
    if (!process.waitForStarted(toolTimeoutMs)) {
        *error = QStringLiteral("无法启动 %1：%2").arg(name, process.errorString());
        return false;
    }
    if (!process.waitForFinished(toolTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        *error = QStringLiteral("%1 在 10 秒内没有结束").arg(name);
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString output = QString::fromLocal8Bit(process.readAll()).trimmed().left(400);
        *error = QStringLiteral("%1 失败（退出码 %2）").arg(name).arg(process.exitCode());
        if (!output.isEmpty())
            *error += QStringLiteral("：") + output;
        return false;
    }
    return true;
}

bool rebuildDatabases(const QString &dataDir, QString *error)
{
    const QString mimeDir = dataDir + QStringLiteral("/mime");
    const QString applicationsDir = dataDir + QStringLiteral("/applications");
    if (QFileInfo(mimeDir).isDir()
        && !runDatabaseTool(QStringLiteral("update-mime-database"), mimeDir, true, error))
        return false;
    return !QFileInfo(applicationsDir).isDir()
        || runDatabaseTool(QStringLiteral("update-desktop-database"), applicationsDir, false,
                           error);
}

QByteArray readFileOrEmpty(const QString &path, bool *ok, QString *error)
{
    *ok = true;
    if (!QFileInfo::exists(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *ok = false;
        *error = QStringLiteral("无法读取 %1：%2")
                     .arg(QDir::toNativeSeparators(path), file.errorString());
        return {};
    }
    return file.readAll();
}

QByteArray iconPng()
{
    const QImage image = applicationIcon().pixmap(256, 256).toImage();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool applyDesktopAssociations(const QString &programPath, const QStringList &extensions,
                              const DesktopFolders &folders, QString *error)
{
    const QString exec = desktopExecValue(programPath, error);
    if (exec.isEmpty())
        return false;
    if (folders.data.isEmpty() || folders.config.isEmpty()) {
        *error = QStringLiteral("找不到用户的数据或配置文件夹");
        return false;
    }
    const QString mimeDir = folders.data + QStringLiteral("/mime");
    const QString listPath = folders.config + QStringLiteral("/mimeapps.list");
    bool readable = true;
    const QByteArray list = readFileOrEmpty(listPath, &readable, error);
    if (!readable)
        return false;

    Changes changes(QDir::cleanPath(mimeDir));
    const bool written = changes.write(desktopEntryPath(folders.data),
                                       desktopEntryText(exec, extensions).toUtf8(), error)
        && changes.write(mimePackagePath(folders.data), mimePackageXml(extensions).toUtf8(), error)
        && changes.write(desktopIconPath(folders.data), iconPng(), error)
        && changes.write(listPath, mimeAppsListWithDefaults(list, extensions), error);
    if (!written || !rebuildDatabases(folders.data, error)) {
        const bool madeMimeDir = changes.madeFolder(mimeDir);
        changes.undo();
        // The databases forget the types again; what they say now changes nothing.
        if (!madeMimeDir) {
            QString ignored;
            rebuildDatabases(folders.data, &ignored);
        }
        return false;
    }
    return true;
}

bool removeDesktopAssociations(const DesktopFolders &folders, QString *error)
{
    if (folders.data.isEmpty() || folders.config.isEmpty()) {
        *error = QStringLiteral("找不到用户的数据或配置文件夹");
        return false;
    }
    for (const QString &path : {desktopEntryPath(folders.data), mimePackagePath(folders.data),
                                desktopIconPath(folders.data)}) {
        QFile file(path);
        if (QFileInfo(path).isSymLink() || file.exists()) {
            if (!file.remove()) {
                *error = QStringLiteral("无法删除 %1：%2")
                             .arg(QDir::toNativeSeparators(path), file.errorString());
                return false;
            }
        }
    }
    const QString listPath = folders.config + QStringLiteral("/mimeapps.list");
    bool readable = true;
    const QByteArray list = readFileOrEmpty(listPath, &readable, error);
    if (!readable)
        return false;
    const QByteArray edited = mimeAppsListWithoutDefaults(list);
    if (edited != list) {
        QString reason;
        if (!saveFileWhole(listPath, edited, &reason)) {
            *error
                = QStringLiteral("无法写入 %1：%2").arg(QDir::toNativeSeparators(listPath), reason);
            return false;
        }
    }
    if (!rebuildDatabases(folders.data, error))
        return false;
    return true;
}

} // namespace

#endif

bool applyFileAssociations(const QString &programPath, const QStringList &extensions,
                           const DesktopFolders &folders, QSettings *settings, QString *error)
{
    QString reason;
    bool anyChosen = false;
    for (const FileAssociationType &type : fileAssociationTypes())
        anyChosen = anyChosen || isChosen(type, extensions);
    bool done = false;
    if (!anyChosen) {
        reason = QStringLiteral("没有选择文件类型");
    } else {
#ifdef Q_OS_WIN
        Q_UNUSED(folders);
        done = applyRegistryAssociations(programPath, extensions, &reason);
#else
        done = applyDesktopAssociations(programPath, extensions, folders, &reason);
#endif
    }
    if (done)
        writeSettingsKeys(settings, extensions);
    else if (error)
        *error = reason;
    return done;
}

bool removeFileAssociations(const DesktopFolders &folders, QSettings *settings, QString *error)
{
    QString reason;
#ifdef Q_OS_WIN
    Q_UNUSED(folders);
    const bool done = removeRegistryAssociations(&reason);
#else
    const bool done = removeDesktopAssociations(folders, &reason);
#endif
    if (done)
        writeSettingsKeys(settings, {});
    else if (error)
        *error = reason;
    return done;
}

} // namespace ZQ
