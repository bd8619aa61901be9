/*
 * Decides which objects of a split build can be reused, by comparing small files that hold hashes,
 * and keeps compiled objects in a cache named by hash and tool key. A driver calls
 * evaluateSplitGates with the detected layout, compiles what the gates name, and passes the same
 * gates and options to markCompiledParts. The link between builds lies on disk: the evaluation
 * leaves the hash files in the folder, and marking copies them to the built-hash names that the
 * next evaluation compares. A hash that cannot be read or an object that cannot be restored leads
 * to a compile, not to an error.
 */
#include "hashfiles.h"

#include "buildfingerprint.h"
#include "resourcescript.h"
#include "savefile.h"
#include "sourcetext.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace BuildHashFiles {

namespace {

const QString cacheFolderName = QStringLiteral(".obj_cache");

QString inFolder(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

bool writeText(const QString &path, const QString &text)
{
    return writeBuildFile(path, text.toUtf8());
}

bool headHolds(const QString &path, int bytes, const QByteArray &needle)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(bytes).contains(needle);
}

} // namespace

QString readTextFileTrimmed(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

QString readTextFileInDir(const QString &folder, const QString &name)
{
    return readTextFileTrimmed(inFolder(folder, name));
}

QString fileContentHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::number(textHash(file.readAll()));
}

QString textFingerprint(const QString &text)
{
    quint32 h = 0;
    // Unsigned arithmetic wraps, which gives the modulo; "ab" yields 97 * 31 + 98 = 3105.
    for (const QChar c : text)
        h = h * 31u + c.unicode();
    return QString::number(h);
}

void markStepBuilt(const QString &folder, const QString &hashName, const QString &builtName)
{
    const QString hashPath = inFolder(folder, hashName);
    const QString builtPath = inFolder(folder, builtName);
    if (!QFileInfo::exists(hashPath))
        return;
    // QFile::copy refuses to overwrite, so the old file goes first. If the copy then fails, the
    // built-hash is missing and the step counts as out of date.
    QFile::remove(builtPath);
    QFile::copy(hashPath, builtPath);
}

QString objectCachePath(const QString &cacheFolder, const QString &tag, const QString &hash)
{
    if (hash.isEmpty())
        return QString();
    return inFolder(cacheFolder, tag + QLatin1Char('_') + hash + QStringLiteral(".obj"));
}

bool copyFileIfTargetMissing(const QString &target, const QString &source)
{
    // Tested before the target: a missing source gives false even when the target is already
    // there.
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return false;
    if (QFileInfo::exists(target))
        return true;
    return QFile::copy(source, target);
}

void storeCachedObject(const QString &cacheFolder, const QString &tag, const QString &hash,
                       const QString &objectPath)
{
    const QString entry = objectCachePath(cacheFolder, tag, hash);
    // mkpath comes last, so the cache folder is created only when there is an object to store.
    if (entry.isEmpty() || !QFileInfo(objectPath).isFile() || !QDir().mkpath(cacheFolder))
        return;
    // Written whole under its name at once: another build may be copying the entry right now.
    QFile object(objectPath);
    QSaveFile stored(entry);
    if (!object.open(QIODevice::ReadOnly)
        || !stored.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    while (!object.atEnd()) {
        const QByteArray block = object.read(1 << 20);
        // An empty block before the end means the read failed; cancelling discards the new content
        // and leaves an earlier entry of this name as it was.
        if (block.isEmpty() || stored.write(block) != block.size()) {
            stored.cancelWriting();
            return;
        }
    }
    if (!ZQ::commitSaveFile(stored))
        return;

    // Newest first; a name whose rest is no hash belongs to another tag that starts like
    // this one.
    const QString storedPath = QFileInfo(entry).absoluteFilePath();
    // The count starts at 1 for the entry just stored, which the loop skips; with a limit of 8,
    // the seven newest others stay.
    int kept = 1;
    const QFileInfoList entries = QDir(cacheFolder)
                                      .entryInfoList({tag + QStringLiteral("_*.obj")},
                                                     QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo &info : entries) {
        bool isHash = false;
        // runtime_3105.obj has the base name runtime_3105, and what follows the tag and the
        // underscore, 3105, parses as a number.
        info.completeBaseName().mid(tag.size() + 1).toULongLong(&isHash);
        if (!isHash || info.absoluteFilePath() == storedPath)
            continue;
        if (kept < cachedObjectsPerTag)
            ++kept;
        else
            QFile::remove(info.absoluteFilePath());
    }
}

bool sourceIncludesPch(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray head = file.read(32768);
    file.close();
    if (head.startsWith(utf8BomBytes()))
        head.remove(0, 3);
    return head.contains("#include \"pch.h\"") || head.contains("#include <pch.h>");
}

QString normalizePchSourceText(const QByteArray &content)
{
    QString text = QString::fromUtf8(content);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines;
    // Trimming also takes the carriage return, so "  int a;\r\n\r\n\tint b;" becomes "int a;\nint
    // b;", and reformatting of this kind does not change a fingerprint taken from the result.
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    return lines.join(QLatin1Char('\n'));
}

BuildLayout detectBuildLayout(const QString &folder)
{
    BuildLayout layout;
    const QString framework = inFolder(folder, QStringLiteral("generated_framework.cpp"));
    const QString controls = inFolder(folder, QStringLiteral("generated_framework_controls.cpp"));
    const QString runtime = inFolder(folder, QStringLiteral("generated_framework_runtime.cpp"));
    const QString main = inFolder(folder, QStringLiteral("main.cpp"));
    layout.frameworkSplit = QFileInfo::exists(framework) && QFileInfo::exists(main)
        && headHolds(main, 220, QByteArrayLiteral("DA_ZOR_FRAMEWORK_SPLIT_V1"));
    layout.controlsPart = layout.frameworkSplit && QFileInfo::exists(controls);
    layout.runtimePart = layout.frameworkSplit && QFileInfo::exists(runtime);
    layout.precompiledHeader = QFileInfo::exists(inFolder(folder, QStringLiteral("pch.h")))
        && QFileInfo::exists(inFolder(folder, QStringLiteral("pch.cpp")))
        && sourceIncludesPch(main);
    // In a split layout one unit that lacks the include turns the precompiled header off for the
    // whole build; parts that are absent are not asked.
    if (layout.precompiledHeader && layout.frameworkSplit) {
        layout.precompiledHeader = sourceIncludesPch(framework)
            && (!layout.controlsPart || sourceIncludesPch(controls))
            && (!layout.runtimePart || sourceIncludesPch(runtime));
    }
    return layout;
}

QString cachedObjectKey(const QString &hash, const QString &toolKey)
{
    if (hash.isEmpty())
        return QString();
    // The zero character keeps the two texts apart: without it, hash 12 with key 3x and hash 1
    // with key 23x would give one name. The result is a decimal number, which the pruning in
    // storeCachedObject needs to recognise an entry.
    return textFingerprint(hash + QChar(0) + toolKey);
}

namespace {

// One part whose object a cache may hold.
struct CachedPart
{
    const char *tag;
    const char *name; // the hash file is name + ".hash", the built-hash name + "_built.hash"
    const char *object; // + the suffix
    const char *source;
};

// Pass these three objects themselves, not copies: cacheFolderOf tells the parts apart by address.
const CachedPart corePart {"framework", "framework_core", "framework", "generated_framework.cpp"};
const CachedPart controlsPart {"controls", "framework_controls", "framework_controls",
                               "generated_framework_controls.cpp"};
const CachedPart runtimePart {"runtime", "framework_runtime", "framework_runtime",
                              "generated_framework_runtime.cpp"};

QString hashName(const CachedPart &part)
{
    return QLatin1String(part.name) + QStringLiteral(".hash");
}

QString builtName(const CachedPart &part)
{
    return QLatin1String(part.name) + QStringLiteral("_built.hash");
}

QString objectPath(const QString &folder, const char *object, const PartGateOptions &options)
{
    return inFolder(folder, QLatin1String(object) + options.objectSuffix);
}

QString cacheFolderOf(const QString &folder, const CachedPart &part, const PartGateOptions &options)
{
    if ((&part == &runtimePart || &part == &corePart) && !options.sharedCache.isEmpty())
        return options.sharedCache;
    return inFolder(folder, cacheFolderName);
}

// The part's hash, taken from its source when the pipeline wrote none.
QString partHash(const QString &folder, const CachedPart &part)
{
    // A hash file with content is taken as it stands, without a look at the source, so whatever
    // rewrites the source has to renew or remove the hash file too.
    QString hash = readTextFileInDir(folder, hashName(part));
    if (hash.isEmpty()) {
        hash = fileContentHash(inFolder(folder, QLatin1String(part.source)));
        if (!hash.isEmpty())
            writeText(inFolder(folder, hashName(part)), hash);
    }
    return hash;
}

// Whether the part must compile; an object missing or out of date is first looked for in the
// cache, and a restored one is marked built.
bool gatePart(const QString &folder, const CachedPart &part, const QString &hash,
              const PartGateOptions &options, QStringList *restored)
{
    const QString object = objectPath(folder, part.object, options);
    const bool current = QFileInfo::exists(object) && !hash.isEmpty()
        && hash == readTextFileInDir(folder, builtName(part));
    // An empty hash can never be current, so the part compiles without asking the cache, for which
    // it would have no name.
    if (current || hash.isEmpty())
        return !current;
    const QString cached
        = objectCachePath(cacheFolderOf(folder, part, options), QLatin1String(part.tag),
                          cachedObjectKey(hash, options.toolKey));
    if (!QFileInfo(cached).isFile())
        return true;
    // The outdated object has to go because copy does not overwrite. Should the copy fail, no
    // object is left and the part compiles.
    QFile::remove(object);
    if (!QFile::copy(cached, object))
        return true;
    // Taken again: the newest entries are the ones the cache keeps.
    QFile entry(cached);
    if (entry.open(QIODevice::ReadWrite))
        entry.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    // Without this the restored object would look out of date at the next evaluation, since the
    // built-hash would still name the earlier input.
    markStepBuilt(folder, hashName(part), builtName(part));
    restored->append(QFileInfo(object).fileName());
    return false;
}

// Forgets what the built-hashes vouch for when the objects beside them came from another tool
// key: both tool chains build into the same folder.
void forgetOtherToolchain(const QString &folder, const PartGateOptions &options)
{
    const QString recordPath = inFolder(folder, QStringLiteral(".zq_parts_toolchain"));
    const QString record
        = options.objectSuffix + QLatin1Char(' ') + textFingerprint(options.toolKey);
    if (readTextFileTrimmed(recordPath) == record)
        return;
    // Only the records go, the objects stay: a missing built-hash reads as empty, which never
    // equals a non-empty hash, so gatePart goes to the cache or asks for a compile.
    for (const char *name : {"framework", "framework_core", "framework_controls",
                             "framework_runtime", "framework_main", "framework_dispatch"})
        QFile::remove(inFolder(folder, QLatin1String(name) + QStringLiteral("_built.hash")));
    // Written after the removals, so that a run broken off in between repeats them next time.
    writeText(recordPath, record);
}

} // namespace

SplitGates evaluateSplitGates(const QString &folder, const BuildLayout &layout,
                              const PartGateOptions &options)
{
    SplitGates gates;
    // Has to run before a built-hash is read below, or records of another tool key would still
    // count.
    forgetOtherToolchain(folder, options);
    QDir().mkpath(inFolder(folder, cacheFolderName));

    const QString coreObject = objectPath(folder, corePart.object, options);
    const QString whole = readTextFileInDir(folder, QStringLiteral("framework.hash"));
    const QString wholeBuilt = readTextFileInDir(folder, QStringLiteral("framework_built.hash"));
    // A fallback for a core without a hash of its own: the whole-framework hash decides then. A
    // core hash found below replaces this answer.
    gates.core = !QFileInfo::exists(coreObject) || whole.isEmpty() || whole != wholeBuilt;

    gates.coreHash = partHash(folder, corePart);
    if (!gates.coreHash.isEmpty()) {
        gates.core = gatePart(folder, corePart, gates.coreHash, options, &gates.restored);
        if (!gates.core)
            markStepBuilt(folder, QStringLiteral("framework.hash"),
                          QStringLiteral("framework_built.hash"));
    }
    if (layout.controlsPart) {
        gates.controlsHash = partHash(folder, controlsPart);
        gates.controls
            = gatePart(folder, controlsPart, gates.controlsHash, options, &gates.restored);
    }
    if (layout.runtimePart) {
        gates.runtimeHash = partHash(folder, runtimePart);
        QDir().mkpath(cacheFolderOf(folder, runtimePart, options));
        gates.runtime = gatePart(folder, runtimePart, gates.runtimeHash, options, &gates.restored);
    }

    QFile mainFile(inFolder(folder, QStringLiteral("main.cpp")));
    QString mainText;
    if (mainFile.open(QIODevice::ReadOnly))
        mainText = QString::fromUtf8(mainFile.readAll());
    const QChar separator(0);
    // The core hash joins main's text, so a changed core makes main compile again even when
    // main.cpp is the same; the runtime hash below does likewise.
    if (!gates.coreHash.isEmpty())
        mainText += separator + QStringLiteral("core:") + gates.coreHash;
    QFile decl(inFolder(folder, QStringLiteral("generated_framework_decl.h")));
    // When the declarations header can be read, its normalized text stands in for the controls
    // hash: main then compiles again for a changed declaration, but not for a change confined to
    // the controls source.
    if (layout.controlsPart && decl.open(QIODevice::ReadOnly))
        mainText += separator + QStringLiteral("decl:")
            + textFingerprint(normalizePchSourceText(decl.readAll()));
    else if (!gates.controlsHash.isEmpty())
        mainText += separator + QStringLiteral("ctl:") + gates.controlsHash;
    if (!gates.runtimeHash.isEmpty())
        mainText += separator + QStringLiteral("runtime:") + gates.runtimeHash;
    gates.mainFingerprint = textFingerprint(mainText);
    const QString mainBuilt
        = readTextFileInDir(folder, QStringLiteral("framework_main_built.hash"));
    gates.main = !QFileInfo::exists(objectPath(folder, "main", options))
        || gates.mainFingerprint != mainBuilt;
    // Written whatever the gate says; markCompiledParts copies it to the built name once main has
    // compiled.
    writeText(inFolder(folder, QStringLiteral("framework_main.hash")), gates.mainFingerprint);
    return gates;
}

void markCompiledParts(const QString &folder, const BuildLayout &layout, const SplitGates &gates,
                       const PartGateOptions &options)
{
    const auto compiled = [&](bool gated, const char *object) {
        return gated && QFileInfo::exists(objectPath(folder, object, options));
    };
    const auto keep = [&](const CachedPart &part, const QString &hash) {
        markStepBuilt(folder, hashName(part), builtName(part));
        // With an empty hash the key and then the cache path are empty, and storeCachedObject
        // returns at once.
        storeCachedObject(cacheFolderOf(folder, part, options), QLatin1String(part.tag),
                          cachedObjectKey(hash, options.toolKey),
                          objectPath(folder, part.object, options));
    };
    bool framework = false;
    if (compiled(gates.core, corePart.object)) {
        keep(corePart, gates.coreHash);
        framework = true;
    }
    if (layout.controlsPart && compiled(gates.controls, controlsPart.object)) {
        keep(controlsPart, gates.controlsHash);
        framework = true;
    }
    // The whole-framework hash is marked when core or controls compiled; it is what the core gate
    // falls back on.
    if (framework)
        markStepBuilt(folder, QStringLiteral("framework.hash"),
                      QStringLiteral("framework_built.hash"));
    if (layout.runtimePart && compiled(gates.runtime, runtimePart.object))
        keep(runtimePart, gates.runtimeHash);
    if (compiled(gates.main, "main")) {
        markStepBuilt(folder, QStringLiteral("framework_main.hash"),
                      QStringLiteral("framework_main_built.hash"));
        markStepBuilt(folder, QStringLiteral("user_source.hash"),
                      QStringLiteral("user_source_built.hash"));
    }
}

} // namespace BuildHashFiles
