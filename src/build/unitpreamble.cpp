/*
 * Keeps one folder for each fingerprint of the two generated headers and the compile flags, and
 * fills it with a small header and the precompiled form of it. unitPreamble() prepares the folder
 * and tells whether the precompiled file is there; startUnitPreamble() takes that result and runs
 * the compiler without waiting for it. The two meet on disk: the background compile renames its
 * output to the name a later unitPreamble() call looks for. An empty folder in the result means
 * there is nothing to compile, and startUnitPreamble() returns at once for it.
 */
#include "unitpreamble.h"

#include "cachefolders.h"
#include "hashfiles.h"
#include "savefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

const QString folderPrefix = QStringLiteral("units-");
const QString headerName = QStringLiteral("units.h");
const QString precompiledName = QStringLiteral("pch.h.gch");
// Partial outputs are named after the precompiled header: "pch.h.gch.<process id>".
const QString partialPattern = QStringLiteral("pch.h.gch.*");

// A partial output left by a compile that was ended (the IDE closed under it) goes after ten
// minutes.
void removeStalePartials(const QString &folder)
{
    const QDateTime recent = QDateTime::currentDateTimeUtc().addSecs(-600);
    for (const QFileInfo &partial : QDir(folder).entryInfoList({partialPattern}, QDir::Files)) {
        // lastModified() is local time and recent is UTC; QDateTime compares the instants, so no
        // conversion is needed.
        if (partial.lastModified() < recent)
            QFile::remove(partial.absoluteFilePath());
    }
}

// An empty file and an unreadable one both give an empty array; only ok tells them apart.
QByteArray readAll(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

} // namespace

UnitPreamble unitPreamble(const QString &sharedFolder, const QString &buildFolder,
                          const QStringList &flags)
{
    UnitPreamble preamble;
    if (sharedFolder.isEmpty())
        return preamble;
    bool declRead = false;
    bool guaranteeRead = false;
    const QByteArray decl
        = readAll(buildFolder + QStringLiteral("/generated_framework_decl.h"), &declRead);
    const QByteArray guarantee
        = readAll(buildFolder + QStringLiteral("/generated_framework_guarantee.h"), &guaranteeRead);
    if (!declRead || !guaranteeRead)
        return preamble;
    // The zero characters keep the parts apart: without them the flags "-a", "b" and the single
    // flag "-ab" would give one text and share a folder. The order of the flags counts too.
    const QString key = BuildHashFiles::textFingerprint(QString::fromUtf8(decl) + QChar(0)
                                                        + QString::fromUtf8(guarantee) + QChar(0)
                                                        + flags.join(QChar(0)));
    const QString folder = sharedFolder + QLatin1Char('/') + folderPrefix + key;
    const QString header = folder + QLatin1Char('/') + headerName;
    if (!QDir().mkpath(folder)
        || (!QFileInfo::exists(header)
            && !ZQ::saveFileWhole(header,
                                  QByteArrayLiteral("#include \"pch.h\"\n"
                                                    "#include \"generated_framework_decl.h\"\n"))))
        return preamble;
    preamble.folder = folder;
    // Existence is enough as a test because startUnitPreamble() gives the file this name only by
    // renaming a finished output.
    preamble.ready = QFileInfo::exists(folder + QLatin1Char('/') + precompiledName);
    markCacheFolderUsed(folder);
    removeStalePartials(folder);
    pruneCacheFolders(sharedFolder, folderPrefix + QLatin1Char('*'), folder,
                      unitPreamblesPerPreamble);
    return preamble;
}

bool unitPreambleInBackground()
{
    // Only the exact value "1" switches it off; unset, empty or "0" leaves it on.
    return qEnvironmentVariable("DA_ZOR_DISABLE_BUILD_PREPARATION") != QLatin1String("1");
}

void startUnitPreamble(QObject *owner, const UnitPreamble &preamble, const QString &compiler,
                       const QStringList &flags, const QProcessEnvironment &environment)
{
    if (preamble.folder.isEmpty() || preamble.ready)
        return;
    // The folder path doubles as the object name of the process, which is how a second call finds
    // the first one's compile. A finished process stays a child until its deleteLater() is carried
    // out, hence the test of the state.
    for (QProcess *running :
         owner->findChildren<QProcess *>(preamble.folder, Qt::FindDirectChildrenOnly)) {
        if (running->state() != QProcess::NotRunning)
            return;
    }
    auto *process = new QProcess(owner);
    process->setObjectName(preamble.folder);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(preamble.folder);
    const QString gch = preamble.folder + QLatin1Char('/') + precompiledName;
    // Named after this process, so that builds of two IDEs never write one file; put in place
    // whole, since a build may be reading the header already there.
    const QString partial
        = gch + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid());
    QStringList arguments = flags;
    arguments << QStringLiteral("-x") << QStringLiteral("c++-header")
              << preamble.folder + QLatin1Char('/') + headerName << QStringLiteral("-o") << partial;
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished),
                     process, [process, partial, gch](int code, QProcess::ExitStatus status) {
                         // The first build to finish wins: when the header exists by now, or the
                         // rename fails, this partial is dropped and the file in place stays
                         // untouched.
                         if (status != QProcess::NormalExit || code != 0 || QFileInfo::exists(gch)
                             || !QFile::rename(partial, gch))
                             QFile::remove(partial);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, partial](QProcess::ProcessError error) {
                         // A process that failed to start never emits finished(), so the clean-up
                         // is done here. After a crash finished() does follow, and the handler
                         // above takes care of it.
                         if (error == QProcess::FailedToStart) {
                             QFile::remove(partial);
                             process->deleteLater();
                         }
                     });
    process->start(compiler, arguments);
}
