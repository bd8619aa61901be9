/*
 * Turns a folder holding a commands.json into one library of the command registry, and takes such
 * a library out again. Loading has a fixed order: parse the file, unload a library of the same
 * key, then settle each command's name, DLL path and aliases against what the registry holds at
 * that moment, and insert it. The overloads without a registry parameter run the same work through
 * StdlibLoader's update or read its snapshot. The remaining functions plug the loading steps into
 * a loader and hand out the C++ runtime text kept as a resource.
 */
#include "extlib.h"

#include "catalogue.h"
#include "stdlibfiles.h"
#include "stdlibloader.h"
#include "zpiregistry.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

// Q_INIT_RESOURCE declares an external function, so it has to be expanded in the global namespace;
// that is why this helper stands outside the unnamed one below.
static void initExtRuntimeResource()
{
    Q_INIT_RESOURCE(extruntime);
}

namespace {

// The descriptive fields of commands.json, trimmed. A field that is absent or not a string stays
// empty, and the loader then picks a fallback for name, display name, version and description.
struct ExternalDescription
{
    QString name;
    QString displayName;
    QString version;
    QString author;
    QString description;
};

// Accepts two layouts: a nested "library" object, or flat "libraryName", "libraryVersion" and
// similar keys at the top level. A document whose root is not an object gives an all-empty
// description.
ExternalDescription readDescription(const QJsonDocument &doc)
{
    ExternalDescription d;
    if (!doc.isObject())
        return d;
    const QJsonObject top = doc.object();
    auto text = [](const QJsonObject &o, const char *key) {
        return o.value(QLatin1String(key)).toString().trimmed();
    };
    // The layouts are not mixed: once "library" is an object, the flat keys are ignored even for
    // fields the object lacks.
    const QJsonValue library = top.value(QLatin1String("library"));
    if (library.isObject()) {
        const QJsonObject o = library.toObject();
        d.name = text(o, "name");
        d.displayName = text(o, "displayName");
        d.version = text(o, "version");
        d.author = text(o, "author");
        d.description = text(o, "description");
    } else {
        d.name = text(top, "libraryName");
        d.displayName = text(top, "libraryDisplayName");
        d.version = text(top, "libraryVersion");
        d.author = text(top, "libraryAuthor");
        d.description = text(top, "libraryDescription");
    }
    return d;
}

// "C:\...", "C:/..." and "\\host\share\..." (either separator): paths a Windows program
// resolves the same wherever it starts.
bool isWindowsAbsolutePath(const QString &path)
{
    const auto separator = [](QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); };
    // Three characters are needed, so "C:\x.dll" passes but the drive-relative "C:x.dll" does not.
    // The 0x80 bound keeps letters outside ASCII from counting as drive letters.
    if (path.size() >= 3 && path.at(0).isLetter() && path.at(0).unicode() < 0x80
        && path.at(1) == QLatin1Char(':') && separator(path.at(2)))
        return true;
    return path.size() >= 2 && separator(path.at(0)) && separator(path.at(1));
}

// Where the program will look for a command's DLL: a Windows-absolute path as written, any other
// path cleaned and joined to the library folder. Empty when a relative path climbs out of the
// folder or names a drive without a root ("C:x.dll"), which depends on the program's current
// folder on that drive.
QString resolveDllPath(const QString &dll, const QString &dir)
{
    if (isWindowsAbsolutePath(dll) || dll.startsWith(QLatin1Char('/')))
        return dll;
    // Reached only by paths that are not absolute, so a colon in second place means a drive
    // without a root.
    if (dll.size() >= 2 && dll.at(1) == QLatin1Char(':'))
        return QString();
    // With dir "D:/libs/foo", "bin\a.dll" becomes "D:/libs/foo/bin/a.dll" and is kept, while
    // "..\a.dll" cleans to "D:/libs/a.dll" and gives an empty result. The copy of dll is needed
    // because replace changes the string it is called on.
    const QString joined = QDir::cleanPath(
        dir + QLatin1Char('/') + QString(dll).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // The slash after dir matters: without it a sibling such as "D:/libs/foobar" would pass as
    // being inside "D:/libs/foo".
    return joined.startsWith(dir + QLatin1Char('/')) ? joined : QString();
}

// Gives the first text that is not empty, so the callers list their candidates from most to least
// specific and end with a fixed fallback.
QString firstNonEmpty(std::initializer_list<QString> texts)
{
    for (const QString &t : texts) {
        if (!t.isEmpty())
            return t;
    }
    return QString();
}

} // namespace

// Works through the commands one by one: a command that is refused is logged and skipped while the
// others still load. The commands inserted earlier in the same run count as taken names for the
// later ones.
bool loadExternalDllLibraries(StdlibRegistry &registry, const QString &folder)
{
    const QFileInfo folderInfo(folder);
    if (folder.trimmed().isEmpty() || !folderInfo.isDir())
        return false;
    const QString dir = folderInfo.absoluteFilePath();
    const QString commandsPath = dir + QStringLiteral("/commands.json");
    if (!QFileInfo::exists(commandsPath))
        return false;

    QJsonDocument doc;
    if (!readJsonFile(commandsPath, doc))
        return false;
    const ExternalDescription d = readDescription(doc);
    const QString folderName = QFileInfo(dir).fileName().trimmed();
    // The "ext_" prefix keeps these keys apart from other library names and is one of the marks
    // unloadExternalLibrary goes by. A file without a name in the folder "foo" gets the key
    // "ext_foo".
    const QString key
        = QStringLiteral("ext_") + firstNonEmpty({d.name, folderName, QStringLiteral("External")});
    const QString displayName
        = firstNonEmpty({d.displayName, d.name, folderName, QStringLiteral("外部扩展")});

    QList<StdlibCommandInfo> list;
    // Parsing comes before the unload below, so a commands.json that cannot be parsed leaves the
    // loaded library of that key in place.
    if (!StdlibLoader::parseCommandsDocument(doc, commandsPath, key, QStringLiteral("外部定义库"),
                                             list))
        return false;

    // The old commands have to go first; otherwise a reload would find its own names taken and
    // register every command under a prefixed name.
    if (registry.libraries.contains(key))
        unloadExternalLibrary(registry, key);

    StdlibLibraryInfo library;
    library.name = key;
    library.displayName = displayName;
    library.version = firstNonEmpty({d.version, QStringLiteral("1.0")});
    library.author = d.author;
    library.description = firstNonEmpty(
        {d.description,
         QStringLiteral("外部 DLL 扩展库（仅 commands.json + dll，无 runtime.cpp）")});
    library.category = QStringLiteral("外部定义库");
    library.external = true;
    library.externalDir = dir;

    int count = 0;
    for (StdlibCommandInfo command : qAsConst(list)) {
        const QString oldName = command.name;
        // On a clash the display name goes in front: "取整" from a library shown as "工具" becomes
        // "工具.取整". The syntax line is changed along with it, but only when it starts with the old
        // name.
        if (registry.commands.contains(registry.canonicalCommandName(oldName))) {
            command.name = displayName + QLatin1Char('.') + oldName;
            if (!command.syntax.isEmpty() && command.syntax.startsWith(oldName))
                command.syntax.replace(0, oldName.size(), command.name);
            // The prefixed name must not take the place of someone else's command either.
            if (registry.commands.contains(registry.canonicalCommandName(command.name))) {
                qWarning().noquote()
                    << "StdlibLoader: external command skipped, name taken:" << oldName << "as"
                    << command.name << "lib=" << key;
                continue;
            }
        }

        // A built-in command or member must stay what the language defines: a library that
        // could take one over would have correct calls of it routed to its DLL.
        if (isBuiltinCommandName(command.name)) {
            qWarning().noquote() << "StdlibLoader: external command refused, built-in name:"
                                 << command.name << "lib=" << key;
            continue;
        }

        // A command without a dll entry is accepted and keeps its empty path; only a given path
        // has to resolve.
        if (!command.dll.isEmpty()) {
            const QString resolved = resolveDllPath(command.dll, dir);
            if (resolved.isEmpty()) {
                qWarning().noquote()
                    << "StdlibLoader: external command refused, dll outside the library folder:"
                    << command.dll << "command=" << command.name << "lib=" << key;
                continue;
            }
            command.dll = resolved;
        }
        if (!command.dll.isEmpty() && !library.dllPaths.contains(command.dll))
            library.dllPaths << command.dll;
        // The same key under which the library record is stored; unloading compares a command's
        // library with it.
        command.library = key;

        // An alias that already names a command (its key first, then the aliases) would redirect
        // that command to this DLL: it is refused, and left out of the record so that unloading
        // cannot remove an entry that belongs to another command.
        QStringList accepted;
        // The command itself is not in the registry yet, so an alias equal to its own name would
        // slip through the lookups; comparing with ownKey catches it.
        const QString ownKey = registry.canonicalCommandName(command.name);
        for (const QString &alias : qAsConst(command.aliases)) {
            if (alias.isEmpty())
                continue;
            const QString normal = normalizeStdlibName(alias);
            const bool namesCommand = registry.commands.contains(normal)
                || registry.commands.contains(alias.trimmed()) || normal == ownKey;
            if (namesCommand || registry.aliases.contains(normal)
                || registry.commands.contains(registry.canonicalCommandName(alias))) {
                qWarning().noquote() << "StdlibLoader: external alias refused, name taken:" << alias
                                     << "command=" << command.name << "lib=" << key;
                continue;
            }
            if (isBuiltinCommandName(alias)) {
                qWarning().noquote()
                    << "StdlibLoader: external alias refused, built-in name:" << alias
                    << "command=" << command.name << "lib=" << key;
                continue;
            }
            // Kept as written in the file; the normalised form serves only for the checks above.
            accepted << alias;
        }
        command.aliases = accepted;

        // An empty result means the registry did not take the command, so it is neither listed in
        // the library nor counted.
        if (registry.insertCommand(command).isEmpty())
            continue;
        library.commandNames << command.name;
        ++count;
    }

    // The library record is stored last and only when it has commands, so an empty library never
    // shows up among the registered ones.
    if (count == 0)
        return false;
    registry.libraries.insert(key, library);
    return true;
}

// Clears the shadowed records before removing the library itself. Either the external flag or the
// "ext_" prefix is enough to qualify; any other library is left alone and gives false.
bool unloadExternalLibrary(StdlibRegistry &registry, const QString &libraryKey)
{
    const auto it = registry.libraries.constFind(libraryKey);
    if (it == registry.libraries.constEnd())
        return false;
    if (!it->external && !libraryKey.startsWith(QLatin1String("ext_")))
        return false;
    // A .zpi declaration may have replaced one of the library's commands; it must not bring that
    // command back after the library is gone.
    for (auto s = registry.shadowedCommands.begin(); s != registry.shadowedCommands.end();) {
        // erase returns the iterator after the removed entry, so the loop advances by hand only
        // when it keeps one.
        if (s->library == libraryKey)
            s = registry.shadowedCommands.erase(s);
        else
            ++s;
    }
    return registry.removeLibrary(libraryKey);
}

// A library counts as external by its flag, which loadExternalDllLibraries sets, or by the
// category "外部扩展" together with an "ext_" name. The records are returned as copies.
QList<StdlibLibraryInfo> externalLibraries(const StdlibRegistry &registry)
{
    QList<StdlibLibraryInfo> out;
    for (const StdlibLibraryInfo &library : registry.libraries) {
        if (library.external
            || (library.category == QStringLiteral("外部扩展")
                && library.name.startsWith(QLatin1String("ext_"))))
            out << library;
    }
    return out;
}

// The call inside the lambda has two arguments and so picks the overload that works on the
// registry handed in by update.
bool loadExternalDllLibraries(const QString &folder)
{
    return StdlibLoader::instance().update(
        [&](StdlibRegistry &registry) { return loadExternalDllLibraries(registry, folder); });
}

bool unloadExternalLibrary(const QString &libraryKey)
{
    return StdlibLoader::instance().update(
        [&](StdlibRegistry &registry) { return unloadExternalLibrary(registry, libraryKey); });
}

QList<StdlibLibraryInfo> externalLibraries()
{
    // The temporary snapshot lives until the end of this expression, long enough for the records
    // to be copied out of it.
    return externalLibraries(*StdlibLoader::instance().snapshot());
}

void installExternalLoadingSteps(StdlibLoader &loader)
{
    loader.setExternalLibraryStep([](StdlibRegistry &registry, const QString &folder) {
        return loadExternalDllLibraries(registry, folder);
    });
    loader.setProjectDeclarationStep([](StdlibRegistry &registry, const QString &projectDir) {
        return registerProjectZpiCommands(registry, projectDir);
    });
}

// Registers the resource before opening it, since the ":/runtime" path is not guaranteed to exist
// until then. On failure the caller gets an empty text and a warning is logged.
QString extInvokeRuntimeSource()
{
    initExtRuntimeResource();
    QFile file(QStringLiteral(":/runtime/zq_ext_invoke.cpp"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "ExtLib: runtime text missing from the resources";
        return QString();
    }
    return decodeUtf8Text(file.readAll());
}
