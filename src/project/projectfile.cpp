#include "projectfile.h"

#include "toolchainname.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QSet>

namespace ZQ {

namespace {

const char timeFormat[] = "yyyy-MM-ddTHH:mm:ss";

// The entries in their order, each once. One pass with a set: a project of tens of thousands
// of files opens and saves in linear time.
QStringList withoutRepeats(const QStringList &list)
{
    QStringList once;
    once.reserve(list.size());
    QSet<QString> seen;
    seen.reserve(list.size());
    for (const QString &entry : list) {
        const int before = seen.size();
        seen.insert(entry);
        if (seen.size() != before)
            once.append(entry);
    }
    return once;
}

QJsonArray toArrayWithoutDuplicates(const QStringList &list)
{
    return QJsonArray::fromStringList(withoutRepeats(list));
}

QString timeText(const QDateTime &time)
{
    return time.isNull() ? QString() : time.toLocalTime().toString(QLatin1String(timeFormat));
}

QDateTime timeFromJson(const QJsonValue &value)
{
    if (!value.isString())
        return QDateTime();
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODate);
    return time.isValid() ? time : QDateTime();
}

QString stringOr(const QJsonObject &object, const char *key, const QString &fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : fallback;
}

bool boolOr(const QJsonObject &object, const char *key, bool fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : fallback;
}

int intOr(const QJsonObject &object, const char *key, int fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toInt(fallback) : fallback;
}

QStringList listOf(const QJsonObject &object, const char *key)
{
    QStringList list;
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray())
        return list;
    const QJsonArray array = value.toArray();
    list.reserve(array.size());
    for (const QJsonValue &element : array)
        list.append(element.toString());
    return withoutRepeats(list);
}

// The back-end a "win32" project really has, judged by the extensions of its window files.
QString inferredBackend(const ProjectInfo &info)
{
    QStringList files = info.windowFiles;
    files << info.mainWindowFile << info.startupWindowFile;
    auto present = [&files](const char *extension) {
        for (const QString &file : qAsConst(files)) {
            if (file.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    const bool zui = present(".zui");
    const bool zqwin = present(".zqwin");
    const bool xml = present(".xml");
    if (zqwin && !zui && !xml)
        return QStringLiteral("zqwin");
    if (xml && !zui && !zqwin)
        return QStringLiteral("dezu");
    return QStringLiteral("win32");
}

} // namespace

QJsonObject projectToJson(const ProjectInfo &info)
{
    QJsonObject object;
    object.insert(QStringLiteral("name"), info.name);
    object.insert(QStringLiteral("version"), info.version);
    object.insert(QStringLiteral("author"), info.author);
    object.insert(QStringLiteral("description"), info.description);
    object.insert(QStringLiteral("targetPlatform"), info.targetPlatform);
    object.insert(QStringLiteral("compiler"), info.compiler);
    object.insert(QStringLiteral("unicode"), info.unicode);
    object.insert(QStringLiteral("sourceFiles"), toArrayWithoutDuplicates(info.sourceFiles));
    object.insert(QStringLiteral("uiFiles"), toArrayWithoutDuplicates(info.uiFiles));
    object.insert(QStringLiteral("resourceFiles"), toArrayWithoutDuplicates(info.resourceFiles));
    object.insert(QStringLiteral("windowFiles"), toArrayWithoutDuplicates(info.windowFiles));
    object.insert(QStringLiteral("mainWindowFile"), info.mainWindowFile);
    object.insert(QStringLiteral("startupWindowFile"), info.startupWindowFile);
    object.insert(QStringLiteral("globalVarsFile"), info.globalVarsFile);
    object.insert(QStringLiteral("globalConstFile"), info.globalConstFile);
    object.insert(QStringLiteral("encryptSource"), info.encryptSource);
    object.insert(QStringLiteral("encryptLevel"), info.encryptLevel);
    object.insert(QStringLiteral("uiBackend"),
                  info.uiBackend.isEmpty() ? QStringLiteral("win32") : info.uiBackend);
    object.insert(QStringLiteral("useBeautification"), info.useBeautification);
    object.insert(QStringLiteral("beautificationScheme"), info.beautificationScheme);
    object.insert(QStringLiteral("created"), timeText(info.created));
    object.insert(QStringLiteral("modified"), timeText(info.modified));
    return object;
}

QByteArray projectFileBytes(const ProjectInfo &info)
{
    // Qt keeps an object's keys sorted and indents by four spaces.
    return QJsonDocument(projectToJson(info)).toJson(QJsonDocument::Indented);
}

ProjectInfo projectFromJson(const QJsonObject &o)
{
    ProjectInfo info;
    info.name = stringOr(o, "name", QString());
    info.version = stringOr(o, "version", QStringLiteral("1.0.0"));
    info.author = stringOr(o, "author", QString());
    info.description = stringOr(o, "description", QString());
    info.targetPlatform = stringOr(o, "targetPlatform", QStringLiteral("x64"));
    // A project without a tool chain gets the one this host can build with; a file that names
    // one keeps it, and a build then reports when that tool chain is missing.
    info.compiler = stringOr(o, "compiler", ZQPlatform::defaultToolChainName());
    info.unicode = boolOr(o, "unicode", true);
    info.sourceFiles = listOf(o, "sourceFiles");
    info.uiFiles = listOf(o, "uiFiles");
    info.resourceFiles = listOf(o, "resourceFiles");
    info.windowFiles = listOf(o, "windowFiles");
    info.mainWindowFile = stringOr(o, "mainWindowFile", QString());
    info.startupWindowFile = stringOr(o, "startupWindowFile", QString());
    info.globalVarsFile = stringOr(o, "globalVarsFile", QString());
    info.globalConstFile = stringOr(o, "globalConstFile", QString());
    info.encryptSource = boolOr(o, "encryptSource", false);
    info.encryptLevel = intOr(o, "encryptLevel", 1);
    info.uiBackend = stringOr(o, "uiBackend", QString());
    if (info.uiBackend.isEmpty() || info.uiBackend == QLatin1String("advanced"))
        info.uiBackend = QStringLiteral("win32");
    info.useBeautification = boolOr(o, "useBeautification", false);
    info.beautificationScheme = intOr(o, "beautificationScheme", 3);
    if (info.beautificationScheme < 0 || info.beautificationScheme > 5)
        info.beautificationScheme = 3;
    info.created = timeFromJson(o.value(QLatin1String("created")));
    info.modified = timeFromJson(o.value(QLatin1String("modified")));

    if (info.windowFiles.isEmpty() && !info.uiFiles.isEmpty()) {
        info.windowFiles = info.uiFiles;
        info.mainWindowFile = info.windowFiles.first();
        info.startupWindowFile = info.windowFiles.first();
    }
    if (!info.windowFiles.isEmpty() && info.mainWindowFile.isEmpty()) {
        info.mainWindowFile = info.windowFiles.first();
        if (info.startupWindowFile.isEmpty())
            info.startupWindowFile = info.mainWindowFile;
    }
    if (info.uiBackend == QLatin1String("win32"))
        info.uiBackend = inferredBackend(info);
    return info;
}

QString windowFileExtension(const QString &uiBackend)
{
    if (uiBackend == QLatin1String("dezu") || uiBackend == QLatin1String("d2dwin"))
        return QStringLiteral(".xml");
    if (uiBackend == QLatin1String("zqwin"))
        return QStringLiteral(".zqwin");
    return QStringLiteral(".zui");
}

} // namespace ZQ
