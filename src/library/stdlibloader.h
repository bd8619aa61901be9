#pragma once

// The support-library registry: every library and command that a Z++ program may call beyond
// the built-in commands, with the indexes from written names and aliases to the C++ functions.
//
// Threads: the GUI thread reloads and edits the registry while the build thread reads it. The
// data therefore lives in an immutable `StdlibRegistry` value that `StdlibLoader` replaces as a
// whole. Readers either call the loader's const operations (each works on the snapshot current
// at the call) or take one `snapshot()` and ask it everything, which a build does so that
// detection, validation and runtime assembly see the same registry. Writers go through
// `update()`, which edits a private copy and publishes it when done; writers are serialised.

#include "stdlibrecords.h"

#include <QMap>
#include <QMultiMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

// One accepted form of a runtime function: how many arguments a call may pass.
class QJsonDocument;

struct RuntimeSignature
{
    QString name;
    int minArgs = 0;
    int maxArgs = 0;
};

// The registry's contents. A plain value: copying it is cheap (the maps are implicitly shared),
// and a copy never changes behind its holder's back.
struct StdlibRegistry
{
    QString stdlibDir;
    bool loaded = false;
    QMap<QString, StdlibLibraryInfo> libraries; // by library key
    QMap<QString, StdlibCommandInfo> commands; // by command key (canonical name)
    QMap<QString, QString> cppFunctions; // name or alias as written -> C++ function
    QMap<QString, QString> aliases; // normalised alias -> normalised command name
    QString projectLibraryKey = QStringLiteral("__project_zpi__");
    QString projectDir;
    QStringList zpiCommandKeys;
    QMap<QString, StdlibCommandInfo> shadowedCommands;

    // --- look-ups ---
    QString canonicalCommandName(const QString &name) const;
    StdlibCommandInfo commandInfo(const QString &name) const;
    // The record under canonicalCommandName(name), or null; valid while the registry is unchanged.
    const StdlibCommandInfo *findCommand(const QString &name) const;
    bool hasCommand(const QString &name) const;
    QString cppFunctionName(const QString &name) const;
    QString libraryBanner(const QString &libraryKey) const;
    QStringList linkLibrariesExcept(const QStringList &excluded) const;
    // The link libraries of the used libraries that are not excluded, sorted, each once.
    QStringList linkLibrariesOf(const QSet<QString> &used, const QStringList &excluded) const;
    QList<StdlibCommandInfo> allCommands() const;

    // --- build services ---
    // The libraries a program uses, judged from the source text (the generated code when the
    // source is empty). A build detects once and hands the set to the three overloads below
    // that take it; the overloads taking the source text detect for themselves.
    QSet<QString> detectUsedLibraries(const QString &generatedCode, const QStringList &excluded,
                                      const QString &sourceText) const;
    // How often detectUsedLibraries has run in this process (it is the costly scan of a build).
    static quint64 detectionCount();
    QString buildRuntimeSource(const QString &generatedCode, const QStringList &excluded,
                               const QString &sourceText) const;
    QString buildRuntimeSource(const QStringList &excluded, const QSet<QString> &used) const;
    QStringList validateLibraryCalls(const QString &generatedCode, const QStringList &excluded,
                                     const QString &sourceText) const;
    QStringList validateLibraryCalls(const QString &generatedCode, const QStringList &excluded,
                                     const QSet<QString> &used) const;
    void collectNativeBuildSettings(const QString &generatedCode, const QStringList &excluded,
                                    const QString &sourceText, const QString &platform,
                                    QStringList *includeDirs, QStringList *libDirs,
                                    QStringList *linkLibs, QStringList *copyDlls) const;
    void collectNativeBuildSettings(const QSet<QString> &used, const QString &platform,
                                    QStringList *includeDirs, QStringList *libDirs,
                                    QStringList *linkLibs, QStringList *copyDlls) const;
    QStringList completionCommandNames() const;
    QStringList classMemberNames(const QString &className) const;
    QStringList classNames() const;

    // --- editing (used by the loaders; call only on the copy that `update()` hands out) ---
    // Empties libraries, commands and both indexes; the .zpi bookkeeping stays.
    void clearLibrariesAndCommands();
    // The module loaders. False when the module has no readable library.json with a name.
    bool loadModuleFromResources(const QString &modulePath);
    // `accept`, when given, sees the folder's library record (as its description files give it)
    // and commands before the runtime is read; when it says no, the registry stays as it was and
    // the loader returns false. Native build entries that start with "-" or lead out of the
    // folder are refused with a warning.
    using CommandListCheck
        = std::function<bool(const StdlibLibraryInfo &, const QList<StdlibCommandInfo> &)>;
    bool loadModuleFromDirectory(const QString &folderPath, const CommandListCheck &accept = {});
    // Registers commands of one library: the first registration of a key wins, a later one is
    // logged as a duplicate; aliases that already resolve are skipped. When `library` is given,
    // each registered name and its aliases are appended to its commandNames.
    void registerLibraryCommands(const QList<StdlibCommandInfo> &list, StdlibLibraryInfo *library);
    // Stores `command` under its canonical name, replacing a record of that key, and enters its
    // name and aliases in the indexes (replacing entries). Returns the key.
    QString insertCommand(const StdlibCommandInfo &command);
    // Removes the command of `key` with its name and alias entries; false when absent.
    bool removeCommand(const QString &key);
    // Removes a library and every command whose `library` is `key`; false when absent.
    bool removeLibrary(const QString &key);
};

class StdlibLoader
{
public:
    static StdlibLoader &instance();

    StdlibLoader(const StdlibLoader &) = delete;
    StdlibLoader &operator=(const StdlibLoader &) = delete;

    // The current registry. Holders keep seeing exactly this state, whatever reloads follow.
    std::shared_ptr<const StdlibRegistry> snapshot() const;
    // Edits the registry: `change` receives a private copy that is published atomically when
    // it returns. `change` must not call back into the loader. Returns what `change` returns.
    template<typename Change>
    auto update(Change change) -> decltype(change(std::declval<StdlibRegistry &>()));

    bool isLoaded() const;
    // Empties the registry and loads the resource modules, the stdlib-folder libraries, the
    // external DLL libraries and the project's .zpi declarations. Returns how many were loaded.
    int loadAll(const QString &stdlibDir);
    int loadBuiltinModules();
    bool loadModuleFromResources(const QString &modulePath);
    bool loadModuleFromDirectory(const QString &folderPath);

    QString stdlibDir() const;
    QMap<QString, StdlibLibraryInfo> libraries() const;
    QMap<QString, StdlibCommandInfo> commands() const;
    StdlibLibraryInfo libraryInfo(const QString &libraryKey) const;
    QList<StdlibCommandInfo> allCommands() const;
    QString canonicalCommandName(const QString &name) const;
    StdlibCommandInfo commandInfo(const QString &name) const;
    bool hasCommand(const QString &name) const;
    QString cppFunctionName(const QString &name) const;
    QString libraryBanner(const QString &libraryKey) const;
    QStringList linkLibrariesExcept(const QStringList &excluded) const;

    QSet<QString> detectUsedLibraries(const QString &generatedCode, const QStringList &excluded,
                                      const QString &sourceText) const;
    QString buildRuntimeSource(const QString &generatedCode, const QStringList &excluded,
                               const QString &sourceText) const;
    QStringList validateLibraryCalls(const QString &generatedCode, const QStringList &excluded,
                                     const QString &sourceText) const;
    void collectNativeBuildSettings(const QString &generatedCode, const QStringList &excluded,
                                    const QString &sourceText, const QString &platform,
                                    QStringList *includeDirs, QStringList *libDirs,
                                    QStringList *linkLibs, QStringList *copyDlls) const;
    QStringList completionCommandNames() const;
    QStringList classMemberNames(const QString &className) const;
    QStringList classNames() const;

    // --- where stdlib folders are looked for ---
    // Folders the user configured in the settings; searched after the application folder.
    void setConfiguredStdlibDirectories(const QStringList &folders);
    QStringList configuredStdlibDirectories() const;
    // Developer switch: also walk up from the application folder and look in the working folder
    // (running from a build tree). Off by default; the environment variable
    // ZQ_STDLIB_DEV_SEARCH=1 turns it on as well.
    void setDeveloperFolderSearch(bool on);
    bool developerFolderSearch() const;
    // Existing, distinct stdlib folders for `extraDir`, in search order, with the settings above.
    QStringList findStdlibDirectories(const QString &extraDir) const;
    static QStringList findStdlibDirectories(const QString &extraDir, const QStringList &configured,
                                             bool developerWalk);

    // --- loading steps that other parts of the library plug in ---
    // instance() installs the steps of extlib.h; a test may replace or clear them.
    // Loads one external DLL library folder into the registry being built; true on success.
    using ExternalLibraryStep = std::function<bool(StdlibRegistry &, const QString &folder)>;
    // Registers the .zpi declarations of a project; returns the number registered.
    using ProjectDeclarationStep = std::function<int(StdlibRegistry &, const QString &projectDir)>;
    void setExternalLibraryStep(ExternalLibraryStep step);
    void setProjectDeclarationStep(ProjectDeclarationStep step);

    // --- description files ---
    static bool parseLibraryJson(const QString &path, StdlibLibraryInfo &info);
    static bool parseCommandsJson(const QString &path, const QString &libraryKey,
                                  const QString &defaultCategory, QList<StdlibCommandInfo> &out);
    // The same on a document already read from `path` (named in messages only).
    static bool parseCommandsDocument(const QJsonDocument &doc, const QString &path,
                                      const QString &libraryKey, const QString &defaultCategory,
                                      QList<StdlibCommandInfo> &out);

    // The 32 module keys in loading order, and the 33 names a stdlib folder may replace.
    static const QStringList &builtinModuleKeys();
    static const QStringList &reservedModuleNames();

private:
    StdlibLoader() = default;
    std::shared_ptr<const StdlibRegistry> current() const;
    void publish(std::shared_ptr<const StdlibRegistry> next);

    mutable std::mutex m_stateLock; // guards the members below
    std::mutex m_writeLock; // serialises writers (held for a whole update or load)
    std::shared_ptr<const StdlibRegistry> m_current = std::make_shared<const StdlibRegistry>();
    QStringList m_configuredDirs;
    bool m_developerSearch = false;
    ExternalLibraryStep m_externalStep;
    ProjectDeclarationStep m_projectStep;
};

template<typename Change>
auto StdlibLoader::update(Change change) -> decltype(change(std::declval<StdlibRegistry &>()))
{
    std::lock_guard<std::mutex> writer(m_writeLock);
    auto next = std::make_shared<StdlibRegistry>(*current());
    if constexpr (std::is_void_v<decltype(change(*next))>) {
        change(*next);
        publish(std::move(next));
    } else {
        auto result = change(*next);
        publish(std::move(next));
        return result;
    }
}

// Strict reading of commands.json (environment variable ZPP_STRICT_STDLIB_JSON).
bool isStrictStdlibJson();

// The parameters a syntax text names, as a command's paramSpecs (the brackets are searched in
// the whole text, so a text of several forms gives them all together: call it per line for one).
QList<StdlibParamInfo> paramSpecsFromSyntax(const QString &syntax);

// Trimmed and folded to Unicode NFKC: the form under which command names are compared.
QString normalizeStdlibName(const QString &name);

// Usage detection helpers.
QString maskCommentsAndStrings(const QString &text);
bool usesDragDropLibrary(const QString &searchText, const QString &generatedCode);
bool isFrameworkCryptoCommand(const QString &commandName, const QString &runtimeName);

// Native build settings helper: "${platform}" and "$(Platform)" become "x64" or "x86".
QString substitutePlatformMacros(const QString &path, const QString &platform);
