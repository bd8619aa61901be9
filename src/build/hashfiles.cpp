#include "hashfiles.h"

#include "buildfingerprint.h"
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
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
    if (entry.isEmpty() || !QFileInfo(objectPath).isFile() || !QDir().mkpath(cacheFolder))
        return;
    QFile::remove(entry);
    if (!QFile::copy(objectPath, entry))
        return;
    // A copy keeps the source's times on some systems: the entry just stored is the newest.
    QFile stored(entry);
    if (stored.open(QIODevice::ReadWrite))
        stored.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    stored.close();

    // Newest first; a name whose rest is no hash belongs to another tag that starts like
    // this one.
    const QString storedPath = QFileInfo(entry).absoluteFilePath();
    int kept = 1;
    const QFileInfoList entries = QDir(cacheFolder)
                                      .entryInfoList({tag + QStringLiteral("_*.obj")},
                                                     QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo &info : entries) {
        bool isHash = false;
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
    const QString main = inFolder(folder, QStringLiteral("main.cpp"));
    layout.frameworkSplit = QFileInfo::exists(framework) && QFileInfo::exists(main)
        && headHolds(main, 220, QByteArrayLiteral("DA_ZOR_FRAMEWORK_SPLIT_V1"));
    layout.controlsPart = layout.frameworkSplit && QFileInfo::exists(controls);
    layout.precompiledHeader = QFileInfo::exists(inFolder(folder, QStringLiteral("pch.h")))
        && QFileInfo::exists(inFolder(folder, QStringLiteral("pch.cpp")))
        && sourceIncludesPch(main);
    if (layout.precompiledHeader && layout.frameworkSplit) {
        layout.precompiledHeader
            = sourceIncludesPch(framework) && (!layout.controlsPart || sourceIncludesPch(controls));
    }
    return layout;
}

SplitGates evaluateSplitGates(const QString &folder, const BuildLayout &layout,
                              const QString &objectSuffix)
{
    SplitGates gates;
    const QString cacheFolder = inFolder(folder, cacheFolderName);
    QDir().mkpath(cacheFolder);

    const QString coreObject = inFolder(folder, QStringLiteral("framework") + objectSuffix);
    const QString controlsObject
        = inFolder(folder, QStringLiteral("framework_controls") + objectSuffix);
    const QString mainObject = inFolder(folder, QStringLiteral("main") + objectSuffix);

    const QString whole = readTextFileInDir(folder, QStringLiteral("framework.hash"));
    const QString wholeBuilt = readTextFileInDir(folder, QStringLiteral("framework_built.hash"));
    gates.core = !QFileInfo::exists(coreObject) || whole.isEmpty() || whole != wholeBuilt;

    // A part hash the pipeline did not write is taken from the part's source.
    auto partHash = [&](const QString &hashName, const QString &sourceName) {
        QString hash = readTextFileInDir(folder, hashName);
        if (hash.isEmpty()) {
            hash = fileContentHash(inFolder(folder, sourceName));
            if (!hash.isEmpty())
                writeText(inFolder(folder, hashName), hash);
        }
        return hash;
    };
    gates.coreHash = partHash(QStringLiteral("framework_core.hash"),
                              QStringLiteral("generated_framework.cpp"));
    const QString coreBuilt
        = readTextFileInDir(folder, QStringLiteral("framework_core_built.hash"));
    QString controlsBuilt;
    if (layout.controlsPart) {
        gates.controlsHash = partHash(QStringLiteral("framework_controls.hash"),
                                      QStringLiteral("generated_framework_controls.cpp"));
        controlsBuilt = readTextFileInDir(folder, QStringLiteral("framework_controls_built.hash"));
    }

    if (!gates.coreHash.isEmpty()) {
        if (!QFileInfo::exists(coreObject) && gates.coreHash == coreBuilt)
            copyFileIfTargetMissing(
                coreObject,
                objectCachePath(cacheFolder, QStringLiteral("framework"), gates.coreHash));
        gates.core = !QFileInfo::exists(coreObject) || gates.coreHash != coreBuilt;
    }

    if (layout.controlsPart) {
        if (!QFileInfo::exists(controlsObject) && !gates.controlsHash.isEmpty()
            && gates.controlsHash == controlsBuilt)
            copyFileIfTargetMissing(
                controlsObject,
                objectCachePath(cacheFolder, QStringLiteral("controls"), gates.controlsHash));
        gates.controls = !QFileInfo::exists(controlsObject) || gates.controlsHash.isEmpty()
            || gates.controlsHash != controlsBuilt;
    }

    QFile mainFile(inFolder(folder, QStringLiteral("main.cpp")));
    QString mainText;
    if (mainFile.open(QIODevice::ReadOnly))
        mainText = QString::fromUtf8(mainFile.readAll());
    const QChar separator(0);
    if (!gates.coreHash.isEmpty())
        mainText += separator + QStringLiteral("core:") + gates.coreHash;
    QFile decl(inFolder(folder, QStringLiteral("generated_framework_decl.h")));
    if (layout.controlsPart && decl.open(QIODevice::ReadOnly))
        mainText += separator + QStringLiteral("decl:")
            + textFingerprint(normalizePchSourceText(decl.readAll()));
    else if (!gates.controlsHash.isEmpty())
        mainText += separator + QStringLiteral("ctl:") + gates.controlsHash;
    gates.mainFingerprint = textFingerprint(mainText);
    const QString mainBuilt
        = readTextFileInDir(folder, QStringLiteral("framework_main_built.hash"));
    gates.main = !QFileInfo::exists(mainObject) || gates.mainFingerprint != mainBuilt;
    writeText(inFolder(folder, QStringLiteral("framework_main.hash")), gates.mainFingerprint);
    return gates;
}

} // namespace BuildHashFiles
