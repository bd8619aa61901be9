// Native build settings of the used folder libraries, and the name listings for completion.

#include "stdlibloader.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Keeps the first spelling met and drops later ones that differ only in case: after "User32.lib",
// an entry "user32.LIB" adds nothing. The scan is linear and `list` must not be null, which the
// callers check up front.
void appendUnique(QStringList *list, const QString &entry)
{
    if (!list->contains(entry, Qt::CaseInsensitive))
        list->append(entry);
}

// An entry that is already absolute ignores `base`; a relative one is joined to it and its "." and
// ".." parts are folded. With base "D:/ext/foo", "include" gives "D:/ext/foo/include" and "."
// gives "D:/ext/foo" itself.
QString absoluteAgainst(const QString &base, const QString &entry)
{
    return QDir::cleanPath(QDir(base).absoluteFilePath(entry));
}

} // namespace

QString substitutePlatformMacros(const QString &path, const QString &platform)
{
    // A "64" anywhere in the platform text is enough, so "x64" and "Win64" both select x64.
    // Everything else, an empty text included, falls to x86.
    const bool x64 = platform.contains(QLatin1String("x64"), Qt::CaseInsensitive)
        || platform.contains(QLatin1String("64"));
    const QString arch = x64 ? QStringLiteral("x64") : QStringLiteral("x86");
    QString out = path;
    // Both macro spellings match in any case and at every occurrence: "lib/$(PLATFORM)/foo.lib"
    // with platform "Win32" becomes "lib/x86/foo.lib".
    out.replace(QLatin1String("${platform}"), arch, Qt::CaseInsensitive);
    out.replace(QLatin1String("$(Platform)"), arch, Qt::CaseInsensitive);
    return out;
}

void StdlibRegistry::collectNativeBuildSettings(const QString &generatedCode,
                                                const QStringList &excluded,
                                                const QString &sourceText, const QString &platform,
                                                QStringList *includeDirs, QStringList *libDirs,
                                                QStringList *linkLibs, QStringList *copyDlls) const
{
    // Tested here as well as in the overload below, so that a call with a missing output list
    // returns before the costly detection scan starts.
    if (!includeDirs || !libDirs || !linkLibs || !copyDlls)
        return;
    collectNativeBuildSettings(detectUsedLibraries(generatedCode, excluded, sourceText), platform,
                               includeDirs, libDirs, linkLibs, copyDlls);
}

void StdlibRegistry::collectNativeBuildSettings(const QSet<QString> &used, const QString &platform,
                                                QStringList *includeDirs, QStringList *libDirs,
                                                QStringList *linkLibs, QStringList *copyDlls) const
{
    // All four lists are required; with one missing, none is filled. The lists are appended to and
    // never cleared, so entries the caller put there stay, in front.
    if (!includeDirs || !libDirs || !linkLibs || !copyDlls)
        return;
    // The map iterates in key order, so the same set of used libraries gives the same order of
    // folders and link names on each build.
    for (auto it = libraries.constBegin(); it != libraries.constEnd(); ++it) {
        const StdlibLibraryInfo &lib = *it;
        // Resource modules never get a libraryDir from their loader, so only folder libraries
        // pass. The folder is the base against which their relative entries are resolved.
        if (!used.contains(lib.name) || lib.libraryDir.isEmpty())
            continue;
        const QString base = lib.libraryDir;
        // Macros are replaced here and not at load time, because the stored entries serve both
        // platforms and the target is known only to the build. Entries that are blank after
        // trimming disappear.
        auto entries = [&](const QStringList &raw) {
            QStringList out;
            for (const QString &e : raw) {
                const QString s = substitutePlatformMacros(e.trimmed(), platform);
                if (!s.isEmpty())
                    out.append(s);
            }
            return out;
        };
        // Include and library folders are passed on without a check that they exist, unlike the
        // library files and DLLs below.
        for (const QString &e : entries(lib.nativeIncludeDirs))
            appendUnique(includeDirs, absoluteAgainst(base, e));
        for (const QString &e : entries(lib.nativeLibPaths))
            appendUnique(libDirs, absoluteAgainst(base, e));
        for (const QString &e : entries(lib.nativeScopedLinkLibs)) {
            // A bare name such as "user32" is left for the linker to find in its search folders;
            // anything with a separator is treated as a file of this library.
            const bool bareName = !e.contains(QLatin1Char('/')) && !e.contains(QLatin1Char('\\'))
                && QFileInfo(e).isRelative();
            // "user32" becomes "user32.lib", while "foo.LIB" stays as written because the suffix
            // test ignores case.
            if (bareName) {
                appendUnique(linkLibs,
                             e.endsWith(QLatin1String(".lib"), Qt::CaseInsensitive)
                                 ? e
                                 : e + QStringLiteral(".lib"));
                continue;
            }
            // library.json is written on Windows: either separator may appear.
            const QString file
                = absoluteAgainst(base, QString(e).replace(QLatin1Char('\\'), QLatin1Char('/')));
            // A path to a file that does not exist is skipped without a message, so the linker
            // never receives it.
            const QFileInfo info(file);
            if (!info.isFile())
                continue;
            // For "libs/x64/foo.lib" under "D:/ext/foo", the folder "D:/ext/foo/libs/x64" joins
            // libDirs and the full file path joins linkLibs, with the platform's own separators.
            appendUnique(libDirs, QDir::cleanPath(info.absolutePath()));
            appendUnique(linkLibs, QDir::toNativeSeparators(file));
        }
        for (const QString &e : entries(lib.nativeCopyDlls)) {
            const QString file = absoluteAgainst(base, e);
            // A listed DLL that is absent, for instance for the other platform, is left out
            // silently and does not stop the build settings from being collected.
            if (QFileInfo(file).isFile())
                appendUnique(copyDlls, file);
        }
    }
}

QStringList StdlibRegistry::completionCommandNames() const
{
    // Collected first so that each command needs one set look-up. A command whose library is not
    // registered at all is missing from the set and stays out, just like one of a hidden library.
    QSet<QString> visible;
    for (auto it = libraries.constBegin(); it != libraries.constEnd(); ++it) {
        if (!it->hidden)
            visible.insert(it->name);
    }
    QStringList names;
    for (const StdlibCommandInfo &command : commands) {
        // Members of classes are left out here; classMemberNames lists them by class. Aliases are
        // not offered, only the command's own name.
        if (command.memberOf.isEmpty() && visible.contains(command.library))
            names.append(command.name);
    }
    return names;
}

// The class name is compared exactly, with no trimming, folding or alias look-up. An empty name
// matches every command without a class, so pass a real one.
QStringList StdlibRegistry::classMemberNames(const QString &className) const
{
    QStringList names;
    for (const StdlibCommandInfo &command : commands) {
        if (command.memberOf == className)
            names.append(command.name);
    }
    return names;
}

// Selects by the record's type alone, so unlike completionCommandNames it also returns classes of
// hidden libraries.
QStringList StdlibRegistry::classNames() const
{
    QStringList names;
    for (const StdlibCommandInfo &command : commands) {
        if (command.type == QLatin1String("class"))
            names.append(command.name);
    }
    return names;
}

void StdlibLoader::collectNativeBuildSettings(const QString &generatedCode,
                                              const QStringList &excluded,
                                              const QString &sourceText, const QString &platform,
                                              QStringList *includeDirs, QStringList *libDirs,
                                              QStringList *linkLibs, QStringList *copyDlls) const
{
    // The temporary snapshot lives until the call has finished, so detection and collection see
    // one registry even if a reload is published meanwhile.
    snapshot()->collectNativeBuildSettings(generatedCode, excluded, sourceText, platform,
                                           includeDirs, libDirs, linkLibs, copyDlls);
}

QStringList StdlibLoader::completionCommandNames() const
{
    return snapshot()->completionCommandNames();
}

QStringList StdlibLoader::classMemberNames(const QString &className) const
{
    return snapshot()->classMemberNames(className);
}

QStringList StdlibLoader::classNames() const
{
    return snapshot()->classNames();
}
