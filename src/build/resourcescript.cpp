#include "resourcescript.h"

#include "resourcepaths.h"
#include "savefile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

#include <algorithm>

namespace {

QByteArray utf16LeWithBom(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    bytes.reserve(2 + text.size() * 2);
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QString fileStamp(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return QString();
    return QStringLiteral("%1|%2|%3")
        .arg(path)
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

QList<ProjectResourceEntry> projectResourceEntries(const QString &projectPath)
{
    QList<ProjectResourceEntry> entries;
    if (projectPath.isEmpty())
        return entries;
    const QDir folder(QDir(projectPath).filePath(QStringLiteral("resource")));
    if (!folder.exists())
        return entries;
    QDirIterator it(folder.absolutePath(), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir::cleanPath(it.next());
        QString relative = folder.relativeFilePath(path);
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (relative.startsWith(QLatin1Char('/')))
            relative.remove(0, 1);
        if (relative.isEmpty())
            continue;
        const QFileInfo info(path);
        ProjectResourceEntry entry;
        entry.relativeName = relative;
        entry.absolutePath = path;
        entry.resourceName = projectResourceName(relative);
        entry.size = info.size();
        entry.modifiedMs = info.lastModified().toMSecsSinceEpoch();
        entries.append(entry);
    }
    // The walk's order depends on the file system; the fingerprint must not.
    std::sort(entries.begin(), entries.end(),
              [](const ProjectResourceEntry &a, const ProjectResourceEntry &b) {
                  return a.relativeName < b.relativeName;
              });
    return entries;
}

// The icon and version lines both scripts share. A value is written "as is\0" for rc.exe, plain
// for windres; every value goes out for windres, only the non-empty optional ones for rc.exe.
QString iconAndVersionBlock(const ResourceInputs &inputs, RcPathStyle style, bool msvc,
                            const QString &originalFilename)
{
    QString s = QStringLiteral("#include <windows.h>\r\n\r\n");
    if (inputs.hasIcon())
        s += QStringLiteral("// Application Icon\r\n1 ICON \"%1\"\r\n\r\n")
                 .arg(rcPathText(inputs.iconPath, style));
    const QString numeric = inputs.numericVersion();
    s += QStringLiteral("// Version Information\r\n1 VERSIONINFO\r\nFILEVERSION %1\r\n"
                        "PRODUCTVERSION %1\r\nFILEFLAGSMASK 0x3fL\r\nFILEFLAGS 0x0L\r\n"
                        "FILEOS 0x40004L\r\nFILETYPE 0x1L\r\nFILESUBTYPE 0x0L\r\nBEGIN\r\n"
                        "    BLOCK \"StringFileInfo\"\r\n    BEGIN\r\n"
                        "        BLOCK \"080404b0\"\r\n        BEGIN\r\n")
             .arg(numeric);
    const QString version = inputs.versionText();
    const struct
    {
        const char *key;
        QString value;
        bool always;
    } values[] = {
        {"CompanyName", inputs.companyName, false},
        {"FileDescription", inputs.fileDescription, false},
        {"FileVersion", version, true},
        {"InternalName", inputs.programName, true},
        {"LegalCopyright", inputs.copyright, false},
        {"OriginalFilename", originalFilename, true},
        {"ProductName", inputs.productName, false},
        {"ProductVersion", version, true},
    };
    for (const auto &v : values) {
        if (msvc && !v.always && v.value.isEmpty())
            continue;
        s += QStringLiteral("            VALUE \"%1\", \"%2%3\"\r\n")
                 .arg(QLatin1String(v.key), rcStringText(v.value),
                      msvc ? QStringLiteral("\\0") : QString());
    }
    s += QStringLiteral("        END\r\n    END\r\n    BLOCK \"VarFileInfo\"\r\n    BEGIN\r\n"
                        "        VALUE \"Translation\", 0x804, 1200\r\n    END\r\nEND\r\n");
    return s;
}

QString manifestLines(const QString &manifestPath, RcPathStyle style)
{
    return QStringLiteral("\r\n// DPI-aware PerMonitorV2 manifest (design size = runtime size at "
                          "any DPI)\r\n1 24 \"%1\"\r\n")
        .arg(rcPathText(manifestPath, style));
}

QString bitmapLines(const ContextMenuBitmaps &bitmaps, RcPathStyle style)
{
    QString text;
    QTextStream out(&text);
    writeDesignContextMenuBitmapsRc(out, bitmaps, style);
    out.flush();
    return text;
}

} // namespace

QString ResourceInputs::numericVersion() const
{
    QStringList fields;
    for (const QString &part : versionParts.mid(0, 4))
        fields << QString::number(versionField(part));
    return fields.join(QLatin1Char(','));
}

QString ResourceInputs::versionText() const
{
    return versionParts.mid(0, 4).join(QLatin1Char('.'));
}

bool ResourceInputs::hasIcon() const
{
    return !iconPath.isEmpty() && QFileInfo(iconPath).isFile();
}

bool writeBuildFile(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode)
{
    QByteArray onDisk = bytes;
#ifdef Q_OS_WIN
    if (mode & QIODevice::Text)
        onDisk.replace("\n", "\r\n");
#endif
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() == onDisk.size() && file.readAll() == onDisk)
        return true;
    file.close();
    return ZQ::saveFileWhole(path, bytes, nullptr, mode);
}

bool isNumericVersion(const QStringList &parts)
{
    for (const QString &part : parts.mid(0, 4)) {
        bool ok = false;
        const int value = part.toInt(&ok);
        if (!ok || value < 0 || value > 65535 || part != QString::number(value))
            return false;
    }
    return true;
}

int versionField(const QString &part)
{
    // The first run of digits ("v1" gives 1, "0-beta" gives 0, "x" gives 0), at most 65535: the
    // resource compiler takes nothing else in the numeric version.
    int i = 0;
    while (i < part.size() && !part.at(i).isDigit())
        ++i;
    qint64 value = 0;
    for (; i < part.size() && part.at(i) >= QLatin1Char('0') && part.at(i) <= QLatin1Char('9');
         ++i) {
        value = qMin<qint64>(value * 10 + (part.at(i).unicode() - '0'), 65535);
    }
    return int(value);
}

QStringList versionParts(const QString &version)
{
    QStringList parts = version.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts;
}

QString rcStringText(const QString &value)
{
    QString text = value;
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // A line break would end the string and start a line of the script of the user's making
    // (an #include among them); the resource compiler reads \r and \n inside a string.
    text.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c == QChar(0x2028) || c == QChar(0x2029))
            c = QLatin1Char(' ');
    }
    return text;
}

ResourceInputs gatherResourceInputs(const QList<ZQ::DesignComponent> &mainWindowComponents,
                                    const QList<ZQ::DesignComponent> &menuComponents,
                                    const QString &projectPath, const QString &projectName,
                                    const QString &settingsPath, const QString &defaultIcon)
{
    ResourceInputs inputs;
    for (const ZQ::DesignComponent &component : mainWindowComponents) {
        if (component.type != ZQ::Window)
            continue;
        const QString icon = component.properties.value(QStringLiteral("icon")).toString();
        inputs.iconPath = resolveResourcePath(icon, projectPath);
        break;
    }
    if (inputs.iconPath.isEmpty())
        inputs.iconPath = resolveResourcePath(defaultIcon, projectPath);

    inputs.programName = projectName;
    if (inputs.programName.isEmpty() && !projectPath.isEmpty())
        inputs.programName = QFileInfo(projectPath).baseName();
    if (inputs.programName.isEmpty())
        inputs.programName = QStringLiteral("ZQProgram");

    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("ProjectSettings/") + inputs.programName);
    inputs.productName
        = settings.value(QStringLiteral("productName"), inputs.programName).toString();
    inputs.fileDescription = settings.value(QStringLiteral("fileDescription")).toString();
    inputs.companyName = settings.value(QStringLiteral("companyName")).toString();
    inputs.copyright = settings.value(QStringLiteral("copyright")).toString();
    const QString version
        = settings.value(QStringLiteral("version"), QStringLiteral("1.0.0.0")).toString();
    inputs.versionParts = versionParts(version);
    settings.endGroup();

    inputs.bitmaps = collectDesignContextMenuBitmaps(menuComponents, projectPath, &inputs.warnings);
    inputs.projectResources = projectResourceEntries(projectPath);
    if (!isNumericVersion(inputs.versionParts))
        inputs.warnings << QStringLiteral(
                               "版本号「%1」不全是 0 到 65535 的数字，文件版本按 %2 写入")
                               .arg(version,
                                    inputs.numericVersion().replace(QLatin1Char(','),
                                                                    QLatin1Char('.')));
    return inputs;
}

QString resourceFingerprint(const ResourceInputs &inputs)
{
    QString folder;
    for (const ProjectResourceEntry &entry : inputs.projectResources)
        folder += QStringLiteral("%1|%2|%3;")
                      .arg(entry.relativeName)
                      .arg(entry.size)
                      .arg(entry.modifiedMs);
    // Joined in one go: a value holding "%1" must not be taken for a marker.
    const QStringList fields {fileStamp(inputs.hasIcon() ? inputs.iconPath : QString()),
                              inputs.programName,
                              inputs.productName,
                              inputs.fileDescription,
                              inputs.companyName,
                              inputs.copyright,
                              inputs.versionText(),
                              QStringLiteral("dpi_aware"),
                              designContextMenuBitmapsStamp(inputs.bitmaps),
                              folder};
    return QString::number(qHash(fields.join(QLatin1Char('|')).toUtf8(), 0));
}

QByteArray applicationManifest()
{
    static const char text[]
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
          "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\" "
          "xmlns:asmv3=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
          "  <dependency>\r\n"
          "    <dependentAssembly>\r\n"
          "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" "
          "version=\"6.0.0.0\" processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" "
          "language=\"*\"/>\r\n"
          "    </dependentAssembly>\r\n"
          "  </dependency>\r\n"
          "  <asmv3:application>\r\n"
          "    <asmv3:windowsSettings>\r\n"
          "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
          "PerMonitorV2, PerMonitor</dpiAwareness>\r\n"
          "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
          "true</dpiAware>\r\n"
          "    </asmv3:windowsSettings>\r\n"
          "  </asmv3:application>\r\n"
          "  <compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">\r\n"
          "    <application>\r\n"
          "      <supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>\r\n"
          "      <supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>\r\n"
          "    </application>\r\n"
          "  </compatibility>\r\n"
          "</assembly>\r\n";
    return QByteArray(text);
}

QByteArray msvcResourceScript(const ResourceInputs &inputs, bool withManifest)
{
    const RcPathStyle style = RcPathStyle::Backslashes;
    QString s
        = iconAndVersionBlock(inputs, style, true, inputs.programName + QStringLiteral(".exe"));
    if (withManifest)
        s += manifestLines(QLatin1String(manifestFileName), style);
    s += bitmapLines(inputs.bitmaps, style);
    if (!inputs.projectResources.isEmpty()) {
        s += QStringLiteral("\r\n// Z++ project resource directory: resource/**, runtime path "
                            "form :/dir/file.ext\r\n");
        for (const ProjectResourceEntry &entry : inputs.projectResources)
            s += QStringLiteral("\"%1\" RCDATA \"%2\"\r\n")
                     .arg(entry.resourceName, rcPathText(entry.absolutePath, style));
    }
    return utf16LeWithBom(s);
}

QByteArray minGWResourceScript(const ResourceInputs &inputs, const QString &exeFileName,
                               const QString &manifestPath, RcPathStyle style)
{
    QString s = iconAndVersionBlock(inputs, style, false, exeFileName);
    if (!manifestPath.isEmpty())
        s += manifestLines(manifestPath, style);
    s += bitmapLines(inputs.bitmaps, style);
    return s.toUtf8();
}

QString prepareMsvcResources(const QString &buildFolder, const ResourceInputs &inputs,
                             const std::function<bool(const QString &, const QString &)> &compile,
                             bool *reused, bool *compileFailed)
{
    *reused = false;
    *compileFailed = false;
    const QDir folder(buildFolder);
    const QString stampPath = folder.filePath(QStringLiteral("rc.hash"));
    const QString objectPath = folder.filePath(QStringLiteral("app_resource.res"));
    const QString fingerprint = resourceFingerprint(inputs);
    QFile stamp(stampPath);
    if (QFileInfo::exists(objectPath) && stamp.open(QIODevice::ReadOnly)) {
        const bool same = QString::fromUtf8(stamp.readAll()).trimmed() == fingerprint;
        stamp.close();
        if (same) {
            *reused = true;
            return objectPath;
        }
    }
    const bool manifest
        = writeBuildFile(folder.filePath(QLatin1String(manifestFileName)), applicationManifest());
    const QString scriptPath = folder.filePath(QStringLiteral("app_resource.rc"));
    if (!writeBuildFile(scriptPath, msvcResourceScript(inputs, manifest)))
        return QString();
    // The old stamp goes first: it no longer describes the object that will be there.
    QFile::remove(stampPath);
    if (!compile(scriptPath, objectPath)) {
        *compileFailed = true;
        return QString();
    }
    writeBuildFile(stampPath, fingerprint.toUtf8());
    return objectPath;
}
