// Loading the whole registry: resource modules, stdlib-folder libraries, external DLL libraries
// and the project's .zpi declarations.

#include "apppaths.h"
#include "stdlibfiles.h"
#include "stdlibloader.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

static void initStdlibResources()
{
    Q_INIT_RESOURCE(stdlib);
}

void ensureStdlibResources()
{
    static const bool registered = (initStdlibResources(), true);
    Q_UNUSED(registered)
}

namespace {

// Library folders of one stdlib or extdlls folder: directories in listing order, without the
// names that begin with "_" (kept aside on purpose by their authors).
QStringList librarySubfolders(const QString &folder)
{
    QStringList names;
    const QStringList entries
        = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : entries) {
        if (!name.startsWith(QLatin1Char('_')))
            names.append(name);
    }
    return names;
}

// Whether `list` holds a command name that `registry` does not know.
bool bringsNewCommand(const StdlibRegistry &registry, const QList<StdlibCommandInfo> &list)
{
    for (const StdlibCommandInfo &command : list) {
        if (!registry.commands.contains(registry.canonicalCommandName(command.name)))
            return true;
    }
    return false;
}

// The shipped modules, in loading order; returns how many loaded.
int loadResourceModules(StdlibRegistry &registry)
{
    int count = 0;
    for (const QString &key : StdlibLoader::builtinModuleKeys())
        count += registry.loadModuleFromResources(QStringLiteral(":/stdlib/") + key) ? 1 : 0;
    return count;
}

} // namespace

const QStringList &StdlibLoader::builtinModuleKeys()
{
    static const QStringList keys = {
        QStringLiteral("file"),     QStringLiteral("csv"),        QStringLiteral("pugixml"),
        QStringLiteral("zip"),      QStringLiteral("qrcode"),     QStringLiteral("crypto"),
        QStringLiteral("sysinfo"),  QStringLiteral("debug"),      QStringLiteral("regex"),
        QStringLiteral("thread"),   QStringLiteral("hotkey"),     QStringLiteral("http"),
        QStringLiteral("encoding"), QStringLiteral("winapi"),     QStringLiteral("contextmenu"),
        QStringLiteral("balloon"),  QStringLiteral("tray"),       QStringLiteral("dragdrop"),
        QStringLiteral("system"),   QStringLiteral("serial"),     QStringLiteral("audio"),
        QStringLiteral("network"),  QStringLiteral("json"),       QStringLiteral("classes"),
        QStringLiteral("database"), QStringLiteral("javascript"), QStringLiteral("js_es"),
        QStringLiteral("subclass"), QStringLiteral("layout"),     QStringLiteral("image_convert"),
        QStringLiteral("keyboard"), QStringLiteral("mouse"),
    };
    return keys;
}

const QStringList &StdlibLoader::reservedModuleNames()
{
    static const QStringList names
        = builtinModuleKeys() + QStringList {QStringLiteral("excel_basic")};
    return names;
}

int StdlibLoader::loadBuiltinModules()
{
    ensureStdlibResources();
    return update([](StdlibRegistry &r) { return loadResourceModules(r); });
}

int StdlibLoader::loadAll(const QString &stdlibDir)
{
    ExternalLibraryStep externalStep;
    ProjectDeclarationStep projectStep;
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        externalStep = m_externalStep;
        projectStep = m_projectStep;
    }
    const QStringList configured = configuredStdlibDirectories();
    const bool developerWalk = developerFolderSearch();
    ensureStdlibResources();

    return update([&](StdlibRegistry &r) {
        // The .zpi bookkeeping survives; the project's declarations are registered again below.
        r.clearLibrariesAndCommands();
        r.loaded = false;

        int count = loadResourceModules(r);

        const QString appDir = ZQ::applicationDirPath();
        r.stdlibDir = stdlibDir.isEmpty() ? appDir + QStringLiteral("/stdlib") : stdlibDir;

        QSet<QString> loadedFolders;
        const QStringList folders = findStdlibDirectories(r.stdlibDir, configured, developerWalk);
        for (const QString &folder : folders) {
            for (const QString &name : librarySubfolders(folder)) {
                const QString path = folder + QLatin1Char('/') + name;
                if (reservedModuleNames().contains(name)) {
                    const auto existing = r.libraries.constFind(name);
                    const bool replaces
                        = existing == r.libraries.constEnd() || existing->commandNames.isEmpty();
                    const QStringList previousNames = existing == r.libraries.constEnd()
                        ? QStringList()
                        : existing->commandNames;
                    // A later folder of an already replaced module adds only new commands.
                    StdlibRegistry::CommandListCheck accept;
                    if (!replaces)
                        accept = [&r](const QList<StdlibCommandInfo> &list) {
                            return bringsNewCommand(r, list);
                        };
                    if (!r.loadModuleFromDirectory(path, accept))
                        continue;
                    StdlibLibraryInfo info = r.libraries.value(name);
                    for (const QString &previous : previousNames) {
                        if (!info.commandNames.contains(previous))
                            info.commandNames.append(previous);
                    }
                    info.builtin = true;
                    r.libraries.insert(name, info);
                    ++count;
                    // The folder's runtime is compiled into every program that uses the
                    // module, so say where it came from.
                    qWarning().noquote() << "StdlibLoader: built-in module" << name
                                         << (replaces ? "replaced by folder" : "extended by folder")
                                         << QDir::toNativeSeparators(path);
                } else if (!loadedFolders.contains(name)) {
                    if (!r.loadModuleFromDirectory(path))
                        continue;
                    loadedFolders.insert(name);
                    ++count;
                    qInfo().noquote() << "StdlibLoader: library" << name << "loaded from"
                                      << QDir::toNativeSeparators(path);
                }
            }
        }

        const QString extDir = appDir + QStringLiteral("/extdlls");
        if (externalStep && QFileInfo(extDir).isDir()) {
            for (const QString &name : librarySubfolders(extDir)) {
                const QString path = extDir + QLatin1Char('/') + name;
                if (externalStep(r, path)) {
                    ++count;
                    qInfo().noquote() << "StdlibLoader: external library loaded from"
                                      << QDir::toNativeSeparators(path);
                }
            }
        }

        r.loaded = true;
        if (projectStep && !r.projectDir.isEmpty())
            count += projectStep(r, r.projectDir);
        return count;
    });
}
