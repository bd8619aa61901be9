// The registry's look-ups and edits, the module loaders and the process-wide loader object.

#include "apppaths.h"
#include "extlib.h"
#include "stdlibcommandinfo.h"
#include "stdlibfiles.h"
#include "stdlibfixups.h"
#include "stdlibloader.h"
#include "stdlibruntime.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

// NFKC turns full-width forms into plain ones, so "ＡＢＣ１" and "ABC1" compare equal; letter case is
// kept. The second trim is needed because folding can itself produce a space at the edge: a lone
// acute accent U+00B4 becomes a space plus a combining mark.
QString normalizeStdlibName(const QString &name)
{
    return name.trimmed().normalized(QString::NormalizationForm_KC).trimmed();
}

// ---------------------------------------------------------------------------------------------
// Look-ups

QString StdlibRegistry::canonicalCommandName(const QString &name) const
{
    // Gives the key under which a name would be stored, whether or not such a command exists: an
    // unknown name comes back folded, and the registering methods use that as the key of a new
    // command. Blank input gives an empty key.
    const QString t = name.trimmed();
    const QString n = normalizeStdlibName(t);
    if (n.isEmpty())
        return QString();
    // Aliases are asked before command names, so an alias wins over a command of the same
    // spelling. One step is taken: the alias target is not looked up as an alias again.
    QString a = aliases.value(n);
    if (a.isEmpty())
        a = aliases.value(t);
    if (!a.isEmpty())
        return normalizeStdlibName(a);
    if (!t.isEmpty() && commands.contains(t))
        return t;
    return n;
}

// The pointer leads into the command map, so editing the registry or letting go of the snapshot
// that owns it ends its validity. The order of tests must stay the same as in
// canonicalCommandName, or the two would disagree on which record a name means.
const StdlibCommandInfo *StdlibRegistry::findCommand(const QString &name) const
{
    // The key canonicalCommandName gives, found with one look-up of the (large) command map
    // where that function would test the written name and then look the key up again.
    const QString t = name.trimmed();
    const QString n = normalizeStdlibName(t);
    if (n.isEmpty())
        return nullptr;
    QString a = aliases.value(n);
    if (a.isEmpty())
        a = aliases.value(t);
    QString key = n;
    if (!a.isEmpty()) {
        // An alias settles the key: if its target is not registered the result is null, with no
        // fallback to a command spelled like the alias.
        key = normalizeStdlibName(a);
    } else if (!t.isEmpty()) {
        const auto written = commands.constFind(t);
        if (written != commands.cend())
            return &written.value();
        // When folding changed nothing, the look-up below would repeat the one that just failed.
        if (n == t)
            return nullptr;
    }
    const auto found = commands.constFind(key);
    return found == commands.cend() ? nullptr : &found.value();
}

StdlibCommandInfo StdlibRegistry::commandInfo(const QString &name) const
{
    // An unknown name yields a default record with all texts empty; use findCommand or hasCommand
    // where "absent" must be told apart.
    const StdlibCommandInfo *found = findCommand(name);
    return found ? *found : StdlibCommandInfo();
}

bool StdlibRegistry::hasCommand(const QString &name) const
{
    const QString key = canonicalCommandName(name);
    if (!key.isEmpty() && commands.contains(key))
        return true;
    // An alias counts as known even when the command it points to is not in the command map, so
    // true here does not promise that findCommand returns a record.
    const QString n = normalizeStdlibName(name);
    return !n.isEmpty() && aliases.contains(n);
}

QString StdlibRegistry::cppFunctionName(const QString &name) const
{
    const QString t = name.trimmed();
    if (t.isEmpty())
        return QString();
    // The index is keyed by names as written, so the exact spelling is tried first and the folded
    // one next: a full-width "ＡＢＣ" finds an entry stored as "ABC".
    auto it = cppFunctions.constFind(t);
    if (it != cppFunctions.constEnd())
        return *it;
    it = cppFunctions.constFind(t.normalized(QString::NormalizationForm_KC));
    if (it != cppFunctions.constEnd())
        return *it;
    // Last resort for spellings the index lacks, such as a plain form of a name that was
    // registered in full-width letters. It goes through the aliases and command keys, and gives an
    // empty text for unknown names and for commands without a C++ function.
    return commandInfo(t).cppFunction;
}

QString StdlibRegistry::libraryBanner(const QString &libraryKey) const
{
    // Unknown libraries and libraries without runtime text both give an empty banner, so no empty
    // section is produced.
    const auto it = libraries.constFind(libraryKey);
    if (it == libraries.constEnd() || it->runtimeCode.isEmpty())
        return QString();
    return runtimeSection(*it, it->runtimeCode);
}

QStringList StdlibRegistry::linkLibrariesExcept(const QStringList &excluded) const
{
    // A set: every library's link names once, in no particular order.
    QSet<QString> libs;
    for (auto it = libraries.constBegin(); it != libraries.constEnd(); ++it) {
        if (excluded.contains(it.key()))
            continue;
        for (const QString &lib : it->linkLibs)
            libs.insert(lib);
    }
    return libs.values();
}

// Both lists hold library keys, and exclusion wins over use. Duplicates are compared
// case-sensitively, so "User32.lib" and "user32.lib" would both stay.
QStringList StdlibRegistry::linkLibrariesOf(const QSet<QString> &used,
                                            const QStringList &excluded) const
{
    QStringList libs;
    for (auto it = libraries.constBegin(); it != libraries.constEnd(); ++it) {
        if (!used.contains(it.key()) || excluded.contains(it.key()))
            continue;
        for (const QString &lib : it->linkLibs) {
            if (!libs.contains(lib))
                libs.append(lib);
        }
    }
    libs.sort();
    return libs;
}

QList<StdlibCommandInfo> StdlibRegistry::allCommands() const
{
    return commands.values();
}

// ---------------------------------------------------------------------------------------------
// Edits

void StdlibRegistry::clearLibrariesAndCommands()
{
    // The four maps go together: an alias left behind would still redirect its name to a command
    // that is gone, and hasCommand would still report it.
    libraries.clear();
    commands.clear();
    cppFunctions.clear();
    aliases.clear();
}

void StdlibRegistry::registerLibraryCommands(const QList<StdlibCommandInfo> &list,
                                             StdlibLibraryInfo *library)
{
    for (const StdlibCommandInfo &command : list) {
        // The key goes through the aliases, so a new command named like an earlier command's alias
        // resolves to that earlier command and is refused as a duplicate. The order in which
        // libraries are loaded therefore decides who owns a name.
        const QString key = canonicalCommandName(command.name);
        const auto existing = commands.constFind(key);
        if (existing != commands.constEnd()) {
            qWarning().noquote() << "StdlibLoader: duplicate command name, keep first:"
                                 << command.name << "newLib=" << command.library
                                 << "prevLib=" << existing->library;
            // A refused command leaves no trace: no index entry, no aliases, and no name in the
            // library's commandNames.
            continue;
        }
        // The command must be stored before its aliases are examined: an alias equal to the
        // command's own name is then found in the map and skipped, and does not become an alias
        // pointing to itself.
        commands.insert(key, command);
        // Without a C++ function neither index gets an entry, so the aliases of such a command do
        // not resolve; only the command's own name finds it.
        if (!command.cppFunction.isEmpty()) {
            cppFunctions.insert(command.name, command.cppFunction);
            const QString target = normalizeStdlibName(command.name);
            for (const QString &alias : command.aliases) {
                if (alias.isEmpty())
                    continue;
                const QString aliasKey = canonicalCommandName(alias);
                // The first owner keeps an alias, whether it holds the word as a command name or
                // as an alias. The rest of the command's aliases are still entered.
                if (commands.contains(aliasKey) || aliases.contains(normalizeStdlibName(alias)))
                    continue;
                // The two indexes use different keys on purpose: cppFunctions takes the alias as
                // written, aliases takes the folded form on both sides.
                cppFunctions.insert(alias, command.cppFunction);
                aliases.insert(normalizeStdlibName(alias), target);
            }
        }
        // Runs for commands without a C++ function too, and lists each non-empty alias from the
        // record, including one that was skipped above because another command owns it.
        if (library) {
            library->commandNames.append(command.name);
            for (const QString &alias : command.aliases) {
                if (!alias.isEmpty())
                    library->commandNames.append(alias);
            }
        }
    }
}

// The counterpart of registerLibraryCommands for callers that mean to override: here the last one
// wins, without a warning. A name that is currently an alias resolves first, so with alias "B"
// pointing to "A", a command named "B" is stored under "A".
QString StdlibRegistry::insertCommand(const StdlibCommandInfo &command)
{
    const QString key = canonicalCommandName(command.name);
    // A blank name stores nothing, and the empty return value tells the caller so.
    if (key.isEmpty())
        return key;
    commands.insert(key, command);
    if (!command.cppFunction.isEmpty()) {
        cppFunctions.insert(command.name, command.cppFunction);
        for (const QString &alias : command.aliases) {
            if (alias.isEmpty())
                continue;
            cppFunctions.insert(alias, command.cppFunction);
            // No test for an earlier owner: an alias that led to another command now leads to this
            // one. This is why removeCommand checks ownership before it deletes an entry.
            aliases.insert(normalizeStdlibName(alias), normalizeStdlibName(command.name));
        }
    }
    return key;
}

// `key` is taken literally, with no folding or alias look-up; pass the value insertCommand
// returned or one from canonicalCommandName.
bool StdlibRegistry::removeCommand(const QString &key)
{
    const auto it = commands.constFind(key);
    if (it == commands.constEnd())
        return false;
    const StdlibCommandInfo command = *it;
    // Only entries that still point at this command go: an alias it was refused, or a name that
    // another command took over since, belongs to someone else.
    const QString target = normalizeStdlibName(command.name);
    auto removeOwnFunction = [&](const QString &written) {
        const auto f = cppFunctions.constFind(written);
        // An entry is ours only while it names this command's function. If another command has
        // since claimed the word for a different function, its entry stays.
        if (f != cppFunctions.constEnd() && *f == command.cppFunction)
            cppFunctions.remove(written);
    };
    if (!command.cppFunction.isEmpty())
        removeOwnFunction(command.name);
    for (const QString &alias : command.aliases) {
        if (alias.isEmpty())
            continue;
        const QString aliasKey = normalizeStdlibName(alias);
        // The alias index decides ownership. If "B" was refused at registration because it belongs
        // to another command, its target differs from ours and both of its entries are left alone.
        if (aliases.value(aliasKey) != target)
            continue;
        if (!command.cppFunction.isEmpty())
            removeOwnFunction(alias);
        aliases.remove(aliasKey);
    }
    commands.remove(key);
    return true;
}

bool StdlibRegistry::removeLibrary(const QString &key)
{
    if (!libraries.contains(key))
        return false;
    // The keys are gathered first because removeCommand changes the map, which must not happen
    // while it is being iterated.
    QStringList keys;
    for (auto it = commands.constBegin(); it != commands.constEnd(); ++it) {
        // Ownership comes from each record's library field and not from commandNames, which is
        // empty for resource modules. A command this library lost as a duplicate carries the other
        // library's key and survives.
        if (it->library == key)
            keys.append(it.key());
    }
    for (const QString &k : qAsConst(keys))
        removeCommand(k);
    libraries.remove(key);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Module loaders

namespace {

// Runtime text, prepended files and symbols of a library read from `folder`. The runtime is
// compiled into the user's programs, so a runtime.cpp that is a link out of the folder is
// refused like a prepended file that climbs out.
void readRuntime(const QString &folder, StdlibLibraryInfo &info)
{
    // A missing or refused runtime.cpp does not fail the load: the library is still registered
    // with its commands, and the runtime text stays as it was in `info`.
    const QString runtimePath = folder + QStringLiteral("/runtime.cpp");
    if (QFileInfo::exists(runtimePath)) {
        if (containedLibraryPath(folder, QStringLiteral("runtime.cpp")).isEmpty()) {
            qWarning().noquote() << "StdlibLoader: runtime.cpp outside the library folder refused:"
                                 << QFileInfo(runtimePath).canonicalFilePath()
                                 << "library=" << info.name << "folder=" << folder;
        } else {
            // The encoding step works on the library's own text alone, since prepended sources are
            // handled only afterwards.
            info.runtimeCode = readUtf8TextFile(runtimePath);
            info.runtimeCode = isolateEncodingFunctions(info.runtimeCode, info.name);
        }
    }
    prependRuntimeSources(folder, info);
    // Comes last, when the runtime text and the prepended sources have been dealt with.
    collectRuntimeSymbols(info);
}

// The native build entries of a folder library that the tool-chain drivers may receive: no
// entry that a driver would read as an option ("-..."), and only paths inside the folder.
// "${platform}" and "$(Platform)" stand for a folder name, so they cannot lead out.
QStringList containedNativeEntries(const QStringList &entries, const QString &folder,
                                   const QString &library, bool bareNamesAllowed)
{
    QStringList out;
    for (const QString &entry : entries) {
        // The substitution serves the check alone. The entry is kept with its macro, so
        // collectNativeBuildSettings can still fill in the real platform later.
        const QString probe = substitutePlatformMacros(entry, QStringLiteral("x86"));
        // Where bare names are allowed, "user32.lib" passes without being a file of the folder,
        // because it may be a system library. A colon rules this out, so "C:foo.lib" goes through
        // the path check.
        const bool bare = bareNamesAllowed && !probe.contains(QLatin1Char('/'))
            && !probe.contains(QLatin1Char('\\')) && !probe.contains(QLatin1Char(':'));
        const bool fits = !entry.startsWith(QLatin1Char('-'))
            && (bare || !containedLibraryPath(folder, probe).isEmpty());
        if (fits) {
            out.append(entry);
            continue;
        }
        // One refused entry costs only itself; the other entries and the library still load.
        qWarning().noquote() << "StdlibLoader: native build entry refused:" << entry
                             << "library=" << library << "folder=" << folder;
    }
    return out;
}

} // namespace

bool StdlibRegistry::loadModuleFromResources(const QString &modulePath)
{
    const QString libraryJson = modulePath + QStringLiteral("/library.json");
    const QString commandsJson = modulePath + QStringLiteral("/commands.json");
    // Unlike a folder library, a resource module must have a library.json; commands.json is
    // optional. Each failing return comes before the first edit, so a false result means an
    // unchanged registry.
    if (!QFileInfo::exists(libraryJson))
        return false;
    StdlibLibraryInfo info;
    if (!StdlibLoader::parseLibraryJson(libraryJson, info))
        return false;
    info.builtin = true;
    readRuntime(modulePath, info);
    QList<StdlibCommandInfo> list;
    if (QFileInfo::exists(commandsJson))
        StdlibLoader::parseCommandsJson(commandsJson, info.name, info.category, list);
    // A library record of the same name is replaced, whereas its commands follow the rule that the
    // first registration wins.
    libraries.insert(info.name, info);
    // A resource module keeps an empty commandNames in the registry: the stdlib-folder rule
    // that lets a folder replace a module relies on it.
    registerLibraryCommands(list, nullptr);
    return true;
}

bool StdlibRegistry::loadModuleFromDirectory(const QString &folderPath,
                                             const CommandListCheck &accept)
{
    const QFileInfo folder(folderPath);
    if (!folder.isDir())
        return false;
    const QString libraryJson = folderPath + QStringLiteral("/library.json");
    const QString commandsJson = folderPath + QStringLiteral("/commands.json");
    StdlibLibraryInfo info;
    // A library.json that exists but cannot be used rejects the folder, even if a commands.json
    // lies beside it. The fallback below is for folders that have no library.json at all.
    if (QFileInfo::exists(libraryJson)) {
        if (!StdlibLoader::parseLibraryJson(libraryJson, info))
            return false;
    } else if (QFileInfo::exists(commandsJson)) {
        // The folder's own name becomes the library key. A path ending in a slash has an empty
        // file name and is refused, since a library without a key could not be stored.
        info.name = folder.fileName();
        if (info.name.isEmpty())
            return false;
        info.displayName = info.name;
        info.version = QStringLiteral("1.0.0");
        info.category = QStringLiteral("自定义");
        info.noRuntimeCpp = true;
    } else {
        return false;
    }
    QList<StdlibCommandInfo> list;
    if (QFileInfo::exists(commandsJson))
        StdlibLoader::parseCommandsJson(commandsJson, info.name, info.category, list);
    // Up to this point only local values were filled, so refusing needs no undo. The check sees
    // the native entries as declared, before any are filtered out.
    if (accept && !accept(info, list))
        return false;

    info.builtin = false;
    // Stored as an absolute path, so that entries resolved during a later build do not depend on
    // the working folder at that time.
    info.libraryDir = folder.absoluteFilePath();
    // Filtering precedes the search for a single .lib below, so a list whose entries were all
    // refused counts as empty there. Only the link libraries may be bare names; folders and DLLs
    // must be paths inside the library.
    info.nativeIncludeDirs
        = containedNativeEntries(info.nativeIncludeDirs, info.libraryDir, info.name, false);
    info.nativeLibPaths
        = containedNativeEntries(info.nativeLibPaths, info.libraryDir, info.name, false);
    info.nativeScopedLinkLibs
        = containedNativeEntries(info.nativeScopedLinkLibs, info.libraryDir, info.name, true);
    info.nativeCopyDlls
        = containedNativeEntries(info.nativeCopyDlls, info.libraryDir, info.name, false);
    readRuntime(folderPath, info);

    // Convenience for a folder that declares no link library: only .lib files directly in it are
    // considered, not those in subfolders.
    if (info.nativeScopedLinkLibs.isEmpty()) {
        const QStringList libs
            = QDir(folderPath).entryList({QStringLiteral("*.lib")}, QDir::Files, QDir::Name);
        // With a lone "foo.lib" the folder becomes library and include path through "." and
        // "foo.lib" is linked as a bare name, which the build then finds in that path. Paths that
        // were declared are kept and "." is not added to them.
        if (libs.size() == 1) {
            if (info.nativeLibPaths.isEmpty())
                info.nativeLibPaths.append(QStringLiteral("."));
            if (info.nativeIncludeDirs.isEmpty())
                info.nativeIncludeDirs.append(QStringLiteral("."));
            info.nativeScopedLinkLibs.append(libs.first());
            // A library that consists of a .lib and has no runtime text is marked as having no
            // runtime source.
            if (info.runtimeCode.isEmpty())
                info.noRuntimeCpp = true;
        } else if (libs.size() > 1) {
            // With several candidates none is chosen. The library is still registered, but without
            // link libraries until library.json names them.
            qWarning().noquote() << "StdlibLoader: 目录内有多个 .lib，请在"
                                    " library.json 中用 nativeScopedLinkLibs 指定链接库:"
                                 << folderPath;
        }
    }

    // Must come before the insert: it fills info.commandNames, and the map stores a copy, so names
    // added afterwards would be missing from the registry.
    registerLibraryCommands(list, &info);
    libraries.insert(info.name, info);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The loader object

StdlibLoader &StdlibLoader::instance()
{
    // The process-wide loader loads external DLL libraries and the project's .zpi declarations
    // from its first use on; there is no start-up code that could be forgotten. Both steps live
    // in this library and use only the registry they are handed, never instance(), so the
    // function-local statics cannot recurse.
    static StdlibLoader loader;
    // The comma expression ties the installation to the initialiser of a static, so it runs once,
    // after the loader is constructed, and threads that arrive meanwhile wait until it has
    // finished.
    static const bool stepsInstalled = (installExternalLoadingSteps(loader), true);
    Q_UNUSED(stepsInstalled)
    return loader;
}

std::shared_ptr<const StdlibRegistry> StdlibLoader::current() const
{
    // Held only while the pointer is copied. Readers then work without a lock, as the registry
    // behind the pointer is not changed once published.
    std::lock_guard<std::mutex> guard(m_stateLock);
    return m_current;
}

void StdlibLoader::publish(std::shared_ptr<const StdlibRegistry> next)
{
    std::shared_ptr<const StdlibRegistry> previous;
    {
        // Taking the old pointer out and putting the new one in form one step under the lock, so
        // no reader can meet the empty pointer in between. Releasing the old one may free whole
        // maps, which would otherwise keep readers waiting.
        std::lock_guard<std::mutex> guard(m_stateLock);
        previous = std::move(m_current);
        m_current = std::move(next);
    }
    // `previous` is released here, outside the lock; readers holding it keep their copy.
}

std::shared_ptr<const StdlibRegistry> StdlibLoader::snapshot() const
{
    return current();
}

bool StdlibLoader::isLoaded() const
{
    // Each of these forwarding calls takes the registry that is current at that moment, so two
    // calls in a row may answer from different states. Take one snapshot() where the answers must
    // agree.
    return current()->loaded;
}

bool StdlibLoader::loadModuleFromResources(const QString &modulePath)
{
    ensureStdlibResources();
    // update() publishes its copy even when the module loader returns false; the copy is then
    // equal in content to the registry it replaces.
    return update([&](StdlibRegistry &r) { return r.loadModuleFromResources(modulePath); });
}

bool StdlibLoader::loadModuleFromDirectory(const QString &folderPath)
{
    // No acceptance check is passed, so a folder with usable description files is taken even if it
    // replaces a library of the same name.
    return update([&](StdlibRegistry &r) { return r.loadModuleFromDirectory(folderPath); });
}

QString StdlibLoader::stdlibDir() const
{
    return current()->stdlibDir;
}

QMap<QString, StdlibLibraryInfo> StdlibLoader::libraries() const
{
    return current()->libraries;
}

QMap<QString, StdlibCommandInfo> StdlibLoader::commands() const
{
    return current()->commands;
}

StdlibLibraryInfo StdlibLoader::libraryInfo(const QString &libraryKey) const
{
    // An unknown key gives a default record with an empty name.
    return current()->libraries.value(libraryKey);
}

QList<StdlibCommandInfo> StdlibLoader::allCommands() const
{
    return current()->allCommands();
}

QString StdlibLoader::canonicalCommandName(const QString &name) const
{
    return current()->canonicalCommandName(name);
}

StdlibCommandInfo StdlibLoader::commandInfo(const QString &name) const
{
    // The record is handed out by value because the snapshot may be released as soon as the call
    // ends; a findCommand pointer could then dangle, which is why one is obtained only from a
    // registry the caller holds.
    return current()->commandInfo(name);
}

bool StdlibLoader::hasCommand(const QString &name) const
{
    return current()->hasCommand(name);
}

QString StdlibLoader::cppFunctionName(const QString &name) const
{
    return current()->cppFunctionName(name);
}

QString StdlibLoader::libraryBanner(const QString &libraryKey) const
{
    return current()->libraryBanner(libraryKey);
}

QStringList StdlibLoader::linkLibrariesExcept(const QStringList &excluded) const
{
    return current()->linkLibrariesExcept(excluded);
}

QSet<QString> StdlibLoader::detectUsedLibraries(const QString &generatedCode,
                                                const QStringList &excluded,
                                                const QString &sourceText) const
{
    // The returned set belongs to the registry of this call. For validation or runtime assembly
    // with the same set, use the overloads on a snapshot.
    return current()->detectUsedLibraries(generatedCode, excluded, sourceText);
}

QString StdlibLoader::buildRuntimeSource(const QString &generatedCode, const QStringList &excluded,
                                         const QString &sourceText) const
{
    return current()->buildRuntimeSource(generatedCode, excluded, sourceText);
}

void StdlibLoader::setConfiguredStdlibDirectories(const QStringList &folders)
{
    // Guarded by the state lock and not the writer lock, so changing the setting does not wait for
    // a running load. Nothing is reloaded; the folders count from the next search on.
    std::lock_guard<std::mutex> guard(m_stateLock);
    m_configuredDirs = folders;
}

QStringList StdlibLoader::configuredStdlibDirectories() const
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    return m_configuredDirs;
}

void StdlibLoader::setDeveloperFolderSearch(bool on)
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    m_developerSearch = on;
}

bool StdlibLoader::developerFolderSearch() const
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    // The variable is read on each call and only the exact value "1" counts. It can turn the
    // search on but never off.
    return m_developerSearch || qgetenv("ZQ_STDLIB_DEV_SEARCH") == "1";
}

void StdlibLoader::setExternalLibraryStep(ExternalLibraryStep step)
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    // An empty function clears the step.
    m_externalStep = std::move(step);
}

void StdlibLoader::setProjectDeclarationStep(ProjectDeclarationStep step)
{
    std::lock_guard<std::mutex> guard(m_stateLock);
    m_projectStep = std::move(step);
}

QStringList StdlibLoader::findStdlibDirectories(const QString &extraDir) const
{
    // Each getter takes and releases the state lock by itself. Holding that lock around this call
    // would deadlock, because the mutex is not recursive.
    return findStdlibDirectories(extraDir, configuredStdlibDirectories(), developerFolderSearch());
}

QStringList StdlibLoader::findStdlibDirectories(const QString &extraDir,
                                                const QStringList &configured, bool developerWalk)
{
    // The order of the calls below is the search order; `seen` is passed along with the list so
    // that a folder reached by several routes is listed once.
    QStringList list;
    QSet<QString> seen;
    if (!extraDir.trimmed().isEmpty())
        addStdlibDirectoryCandidate(extraDir, list, seen);
    const QString appDir = ZQ::applicationDirPath();
    // With an unknown application folder the joined text would be "/stdlib", a folder at the root
    // of the drive, so the step is skipped.
    if (!appDir.isEmpty()) {
        addStdlibDirectoryCandidate(appDir + QStringLiteral("/stdlib"), list, seen);
        addStdlibDirectoryCandidate(appDir + QStringLiteral("/resources/stdlib"), list, seen);
    }
    // Folders outside the installation replace built-in runtimes that end up compiled into the
    // user's programs, so only folders the user chose are searched beyond the application's.
    for (const QString &folder : configured) {
        if (!folder.trimmed().isEmpty())
            addStdlibDirectoryCandidate(folder, list, seen);
    }
    if (developerWalk) {
        QDir dir(appDir);
        // Level 0 is the application folder itself, so at most seven parents are visited. From
        // "/a/b/c" the walk tries that folder, "/a/b", "/a" and "/", then cdUp fails and ends it.
        // The empty test matters because QDir of an empty path means the working folder.
        for (int level = 0; level < 8 && !appDir.isEmpty(); ++level) {
            addStdlibDirectoryCandidate(dir.absoluteFilePath(QStringLiteral("stdlib")), list, seen);
            addStdlibDirectoryCandidate(dir.absoluteFilePath(QStringLiteral("resources/stdlib")),
                                        list, seen);
            if (!dir.cdUp())
                break;
        }
        // Searched last, so the working folder never comes before a folder found by the other
        // routes.
        const QString cwd = QDir::currentPath();
        addStdlibDirectoryCandidate(cwd + QStringLiteral("/stdlib"), list, seen);
        addStdlibDirectoryCandidate(cwd + QStringLiteral("/resources/stdlib"), list, seen);
    }
    return list;
}

// Copies just the eight display fields shared with the built-in catalogue; aliases, library and
// C++ function are dropped, so look those up in the registry record. A display field added to both
// records must be added here too.
CommandInfo commandInfoOf(const StdlibCommandInfo &record)
{
    CommandInfo info;
    info.name = record.name;
    info.category = record.category;
    info.description = record.description;
    info.syntax = record.syntax;
    info.example = record.example;
    info.note = record.note;
    info.returnType = record.returnType;
    info.parameters = record.parameters;
    return info;
}
