/*
 * Finds, parses and caches the built-in command records. The candidate paths feed a loader that
 * returns the first file giving a named record, and the parser fills the record list, the map by
 * cut name and the return-type index in one pass. A process-wide copy, filled on first use under
 * its mutex, serves the catalogue and the name check. The query for the current catalogue reuses
 * that copy while its source file looks unchanged, and otherwise parses afresh without storing the
 * result.
 */
#include "catalogue.h"

#include "apppaths.h"
#include "filereading.h"
#include "sourcetext.h"
#include "stdlibloader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QtDebug>

#include <algorithm>

// The resource object of a static library is dropped unless something references it.
static void initCatalogueResource()
{
    // Q_INIT_RESOURCE has to be expanded outside any namespace, hence this helper at global scope.
    Q_INIT_RESOURCE(commands);
}

QString builtinCommandsResourcePath()
{
    return QStringLiteral(":/commands/builtin_commands.json");
}

QStringList builtinCommandsCandidatePaths(const QString &appDir, const QString &currentDir,
                                          bool developerWalk)
{
    const QString tail = QStringLiteral("/resources/commands/builtin_commands.json");
    if (!developerWalk)
        return {appDir + tail, builtinCommandsResourcePath()};
    return {appDir + tail,
            appDir + QStringLiteral("/..") + tail,
            appDir + QStringLiteral("/../..") + tail,
            appDir + QStringLiteral("/../../..") + tail,
            currentDir + tail,
            builtinCommandsResourcePath()};
}

QStringList builtinCommandsCandidatePaths()
{
    return builtinCommandsCandidatePaths(ZQ::applicationDirPath(), QDir::currentPath(),
                                         StdlibLoader::instance().developerFolderSearch());
}

// A value that is not an array gives an empty list; an element that is not a string becomes an
// empty text and keeps its place.
static QStringList stringList(const QJsonValue &value)
{
    QStringList list;
    const QJsonArray array = value.toArray();
    list.reserve(array.size());
    for (const QJsonValue &element : array)
        list.append(element.toString());
    return list;
}

static void indexReturnType(QHash<QString, QString> &index, const BuiltinCommandRecord &record)
{
    const QString returnType = record.info.returnType.trimmed();
    const QString name = record.writtenName.trimmed();
    // A record lacking either text adds nothing, so the type indexed by an earlier record of the
    // same name survives, although `commands` takes the later record.
    if (returnType.isEmpty() || name.isEmpty())
        return;
    QStringList keys {name};
    for (const QString &alias : record.aliases) {
        if (!alias.trimmed().isEmpty())
            keys.append(alias.trimmed());
    }
    for (const QString &key : qAsConst(keys)) {
        // Both spellings share one hash: a name written with full-width "Ａ" is found under that
        // and under plain "A".
        index.insert(key, returnType);
        index.insert(nfkc(key), returnType);
    }
}

QString BuiltinCommandCatalogue::returnTypeOf(const QString &name) const
{
    const QString key = name.trimmed();
    if (key.isEmpty())
        return QString();
    const auto it = returnTypes.constFind(key);
    return it != returnTypes.constEnd() ? *it : returnTypes.value(nfkc(key));
}

bool parseBuiltinCommandsJson(const QString &path, BuiltinCommandCatalogue &catalogue)
{
    // Cleared before anything can fail, so a false return leaves an empty catalogue and not the
    // records of an earlier call.
    catalogue = BuiltinCommandCatalogue();
    initCatalogueResource();

    QByteArray bytes;
    if (ZQ::readRegularFile(path, &bytes) != ZQ::FileReadStatus::Ok) {
        qWarning().noquote() << "CommandLibrary: Cannot open file:" << path;
        return false;
    }
    bytes = stripUtf8Bom(bytes);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning().noquote() << "CommandLibrary: JSON parse error:" << error.errorString();
        return false;
    }

    // Valid JSON of another shape yields empty objects and arrays here, so it ends in the failure
    // for no named record below.
    const QJsonArray elements = document.object().value(QStringLiteral("commands")).toArray();
    for (const QJsonValue &element : elements) {
        const QJsonObject object = element.toObject();
        BuiltinCommandRecord record;
        record.writtenName = object.value(QStringLiteral("name")).toString();
        const int paren = record.writtenName.indexOf(QLatin1Char('('));
        CommandInfo &info = record.info;
        info.name = paren < 0 ? record.writtenName : record.writtenName.left(paren);
        // Tested after the cut: "(x)" has its parenthesis at 0, leaves an empty name and is
        // skipped like a record without "name".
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
        indexReturnType(catalogue.returnTypes, record);
        catalogue.records.append(record);
    }

    if (catalogue.records.isEmpty()) {
        qWarning().noquote() << "CommandLibrary: No named command in file:" << path;
        return false;
    }
    catalogue.sourcePath = path;
    return true;
}

BuiltinCommandCatalogue loadBuiltinCommandCatalogue(const QStringList &candidates)
{
    BuiltinCommandCatalogue catalogue;
    for (const QString &path : candidates) {
        // A ":/" path skips the existence check because the resource may not be registered until
        // parseBuiltinCommandsJson() runs.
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

// The one cached catalogue. load() takes no lock itself, so its callers must hold `mutex`, which
// also guards every other field.
struct SharedCatalogue
{
    QMutex mutex;
    bool loaded = false;
    QStringList candidates; // empty: the program's own candidate paths
    BuiltinCommandCatalogue catalogue;
    QSet<QString> names; // every name and alias, trimmed and NFKC-folded
    // The source file's state when it was read (a loose file; nothing for the resource copy).
    QDateTime sourceModified;
    qint64 sourceSize = -1;

    void load()
    {
        // Set even when nothing could be loaded: the empty catalogue is then kept, and later calls
        // do not retry until a reset.
        loaded = true;
        catalogue = candidates.isEmpty() ? loadBuiltinCommandCatalogue()
                                         : loadBuiltinCommandCatalogue(candidates);
        const QFileInfo source(catalogue.sourcePath);
        sourceModified = source.lastModified();
        // With nothing loaded the source path is empty, so the size stays at -1.
        sourceSize = source.exists() ? source.size() : -1;
        names.clear();
        for (const BuiltinCommandRecord &record : qAsConst(catalogue.records)) {
            // The written and the cut name both go in, so "窗口.居中()" and "窗口.居中" are each
            // recognised.
            for (const QString &name :
                 QStringList {record.writtenName, record.info.name} + record.aliases) {
                const QString folded = normalizeStdlibName(name);
                if (!folded.isEmpty())
                    names.insert(folded);
            }
        }
    }
};

SharedCatalogue &sharedCatalogue()
{
    // C++ initialises a local static once even when threads race to the first call; the mutex
    // inside covers everything after that.
    static SharedCatalogue shared;
    return shared;
}

} // namespace

BuiltinCommandCatalogue builtinCommandCatalogue()
{
    SharedCatalogue &shared = sharedCatalogue();
    QMutexLocker locker(&shared.mutex);
    if (!shared.loaded)
        shared.load();
    // The copy is made before the locker releases the mutex, so the caller's catalogue is
    // independent of a later reset.
    return shared.catalogue;
}

BuiltinCommandCatalogue currentBuiltinCommandCatalogue()
{
    const QStringList paths = builtinCommandsCandidatePaths();
    // The same test the loader applies before parsing, so this is the first path it would try.
    const auto first = std::find_if(paths.cbegin(), paths.cend(), [](const QString &path) {
        return path.startsWith(QLatin1String(":/")) || QFileInfo::exists(path);
    });
    if (first != paths.cend()) {
        SharedCatalogue &shared = sharedCatalogue();
        QMutexLocker locker(&shared.mutex);
        const QFileInfo source(*first);
        // If the first existing file was unusable, the shared copy came from a later candidate;
        // its sourcePath then differs and the files are read again. A copy loaded from test
        // candidates is not reused either. A loose file must match in both time and size, while a
        // resource cannot change under a running program and needs only the path.
        if (shared.loaded && shared.candidates.isEmpty() && shared.catalogue.isLoaded()
            && shared.catalogue.sourcePath == *first
            && (first->startsWith(QLatin1String(":/"))
                || (source.lastModified() == shared.sourceModified
                    && source.size() == shared.sourceSize)))
            return shared.catalogue;
    }
    // Reached with the mutex released. The result is not put into the shared copy, so
    // builtinCommandCatalogue() keeps returning what it loaded first.
    return loadBuiltinCommandCatalogue(paths);
}

bool isBuiltinCommandName(const QString &name)
{
    const QString folded = normalizeStdlibName(name);
    // An empty name is answered without triggering the first load.
    if (folded.isEmpty())
        return false;
    SharedCatalogue &shared = sharedCatalogue();
    QMutexLocker locker(&shared.mutex);
    if (!shared.loaded)
        shared.load();
    return shared.names.contains(folded);
}

void resetBuiltinCommandCatalogueForTests(const QStringList &candidates)
{
    SharedCatalogue &shared = sharedCatalogue();
    QMutexLocker locker(&shared.mutex);
    // Clearing the flag is what forces the reload. The stored time and size may stay, since load()
    // overwrites them and they are compared only while `loaded` is true.
    shared.loaded = false;
    shared.candidates = candidates;
    shared.catalogue = BuiltinCommandCatalogue();
    shared.names.clear();
}
