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

// A library folder that is a link to somewhere outside the stdlib folder being searched still
// loads (links are how some installations share libraries), but where it really lives is said.
void reportFolderLinkLeaving(const QString &folder, const QString &path)
{
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QString realPath = QFileInfo(path).canonicalFilePath();
    if (realFolder.isEmpty() || realPath.isEmpty()
        || realPath.startsWith(realFolder + QLatin1Char('/')))
        return;
    qWarning().noquote() << "StdlibLoader: library folder is a link out of"
                         << QDir::toNativeSeparators(folder) << ":"
                         << QDir::toNativeSeparators(path) << "->"
                         << QDir::toNativeSeparators(realPath);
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

        // The rules for the reserved module names go by the name a library gives itself: a
        // folder "innocent" whose library.json says "crypto" replaces the crypto module as
        // surely as a folder "crypto" does, so it must be treated (and reported) as one.
        QSet<QString> loadedNames;
        const QStringList folders = findStdlibDirectories(r.stdlibDir, configured, developerWalk);
        for (const QString &folder : folders) {
            for (const QString &name : librarySubfolders(folder)) {
                const QString path = folder + QLatin1Char('/') + name;
                reportFolderLinkLeaving(folder, path);
                QString libraryName;
                bool reserved = false;
                bool replaces = false;
                QStringList previousNames;
                const auto accept = [&](const StdlibLibraryInfo &info,
                                        const QList<StdlibCommandInfo> &list) {
                    libraryName = info.name;
                    if (libraryName == r.projectLibraryKey) {
                        qWarning().noquote()
                            << "StdlibLoader: reserved library name refused:" << libraryName
                            << "folder=" << QDir::toNativeSeparators(path);
                        return false;
                    }
                    reserved = reservedModuleNames().contains(libraryName);
                    if (!reserved)
                        return !loadedNames.contains(libraryName);
                    const auto existing = r.libraries.constFind(libraryName);
                    replaces
                        = existing == r.libraries.constEnd() || existing->commandNames.isEmpty();
                    previousNames = existing == r.libraries.constEnd() ? QStringList()
                                                                       : existing->commandNames;
                    // A later folder of an already replaced module adds only new commands.
                    return replaces || bringsNewCommand(r, list);
                };
                if (!r.loadModuleFromDirectory(path, accept))
                    continue;
                ++count;
                if (!reserved) {
                    loadedNames.insert(libraryName);
                    qInfo().noquote() << "StdlibLoader: library" << libraryName << "loaded from"
                                      << QDir::toNativeSeparators(path);
                    continue;
                }
                StdlibLibraryInfo info = r.libraries.value(libraryName);
                for (const QString &previous : qAsConst(previousNames)) {
                    if (!info.commandNames.contains(previous))
                        info.commandNames.append(previous);
                }
                info.builtin = true;
                r.libraries.insert(libraryName, info);
                // The folder's runtime is compiled into every program that uses the module, so
                // say where it came from.
                qWarning().noquote() << "StdlibLoader: built-in module" << libraryName
                                     << (replaces ? "replaced by folder" : "extended by folder")
                                     << QDir::toNativeSeparators(path);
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
