#include "catalogue.h"

#include "apppaths.h"
#include "sourcetext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QtDebug>

// The resource object of a static library is dropped unless something references it.
static void initCatalogueResource()
{
    Q_INIT_RESOURCE(commands);
}

QString builtinCommandsResourcePath()
{
    return QStringLiteral(":/commands/builtin_commands.json");
}

QStringList builtinCommandsCandidatePaths(const QString &appDir, const QString &currentDir)
{
    const QString tail = QStringLiteral("/resources/commands/builtin_commands.json");
    return {appDir + tail,
            appDir + QStringLiteral("/..") + tail,
            appDir + QStringLiteral("/../..") + tail,
            appDir + QStringLiteral("/../../..") + tail,
            currentDir + tail,
            builtinCommandsResourcePath()};
}

QStringList builtinCommandsCandidatePaths()
{
    return builtinCommandsCandidatePaths(ZQ::applicationDirPath(),
                                         QDir::currentPath());
}

static QStringList stringList(const QJsonValue &value)
{
    QStringList list;
    const QJsonArray array = value.toArray();
    list.reserve(array.size());
    for (const QJsonValue &element : array)
        list.append(element.toString());
    return list;
}

bool parseBuiltinCommandsJson(const QString &path, BuiltinCommandCatalogue &catalogue)
{
    catalogue = BuiltinCommandCatalogue();
    initCatalogueResource();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning().noquote() << "CommandLibrary: Cannot open file:" << path;
        return false;
    }
    const QByteArray bytes = stripUtf8Bom(file.readAll());
    file.close();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning().noquote() << "CommandLibrary: JSON parse error:" << error.errorString();
        return false;
    }

    const QJsonArray elements = document.object().value(QStringLiteral("commands")).toArray();
    for (const QJsonValue &element : elements) {
        const QJsonObject object = element.toObject();
        BuiltinCommandRecord record;
        record.writtenName = object.value(QStringLiteral("name")).toString();
        const int paren = record.writtenName.indexOf(QLatin1Char('('));
        CommandInfo &info = record.info;
        info.name = paren < 0 ? record.writtenName : record.writtenName.left(paren);
        if (info.name.isEmpty())
            continue;
        info.category = object.value(QStringLiteral("category")).toString();
        info.description = object.value(QStringLiteral("description")).toString();
        info.syntax = object.value(QStringLiteral("syntax")).toString();
        info.example = object.value(QStringLiteral("example")).toString();
        info.note = object.value(QStringLiteral("note")).toString();
        info.returnType = object.value(QStringLiteral("returnType")).toString();
        info.parameters = stringList(object.value(QStringLiteral("parameters")));
        record.cppFunction = object.value(QStringLiteral("cppFunction")).toString();
        record.aliases = stringList(object.value(QStringLiteral("aliases")));
        record.type = object.value(QStringLiteral("type")).toString();

        catalogue.commands.insert(info.name, info);
        catalogue.records.append(record);
    }

    if (catalogue.records.isEmpty())
        return false;
    catalogue.sourcePath = path;
    return true;
}

BuiltinCommandCatalogue loadBuiltinCommandCatalogue(const QStringList &candidates)
{
    BuiltinCommandCatalogue catalogue;
    for (const QString &path : candidates) {
        if (!path.startsWith(QLatin1String(":/")) && !QFileInfo::exists(path))
            continue;
        if (parseBuiltinCommandsJson(path, catalogue))
            return catalogue;
    }
    qWarning("CommandLibrary: Failed to load builtin commands from JSON");
    return BuiltinCommandCatalogue();
}

BuiltinCommandCatalogue loadBuiltinCommandCatalogue()
{
    return loadBuiltinCommandCatalogue(builtinCommandsCandidatePaths());
}

namespace {

struct SharedCatalogue
{
    QMutex mutex;
    bool loaded = false;
    QStringList candidates; // empty: the program's own candidate paths
    BuiltinCommandCatalogue catalogue;
};

SharedCatalogue &sharedCatalogue()
{
    static SharedCatalogue shared;
    return shared;
}

} // namespace

BuiltinCommandCatalogue builtinCommandCatalogue()
{
    SharedCatalogue &shared = sharedCatalogue();
    QMutexLocker locker(&shared.mutex);
    if (!shared.loaded) {
        shared.loaded = true;
        shared.catalogue = shared.candidates.isEmpty()
            ? loadBuiltinCommandCatalogue()
            : loadBuiltinCommandCatalogue(shared.candidates);
    }
    return shared.catalogue;
}

void resetBuiltinCommandCatalogueForTests(const QStringList &candidates)
{
    SharedCatalogue &shared = sharedCatalogue();
    QMutexLocker locker(&shared.mutex);
    shared.loaded = false;
    shared.candidates = candidates;
    shared.catalogue = BuiltinCommandCatalogue();
}
