#include "unitpreamble.h"

#include "hashfiles.h"
#include "savefile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace {

const QString folderPrefix = QStringLiteral("units-");
const QString headerName = QStringLiteral("units.h");
const QString precompiledName = QStringLiteral("pch.h.gch");
// Partial outputs are named after the precompiled header: "pch.h.gch.<process id>".
const QString partialPattern = QStringLiteral("pch.h.gch.*");

QDateTime usedAt(const QString &folder)
{
    return QFileInfo(folder + QStringLiteral("/.used")).lastModified();
}

// Keeps the newest unit preambles of the shared folder, the one in use among them, and any used
// in the last minutes (a build of another IDE may be compiling against it); a partial output left
// by a compile that was ended (the IDE closed under it) goes after as long.
void prune(const QString &sharedFolder, const QString &inUse)
{
    const QDateTime recent = QDateTime::currentDateTimeUtc().addSecs(-600);
    QStringList folders;
    const QDir shared(sharedFolder);
    for (const QString &name :
         shared.entryList({folderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = shared.filePath(name);
        if (folder != inUse)
            folders << folder;
        const QDir dir(folder);
        for (const QFileInfo &partial : dir.entryInfoList({partialPattern}, QDir::Files)) {
            if (partial.lastModified() < recent)
                QFile::remove(partial.absoluteFilePath());
        }
    }
    std::sort(folders.begin(), folders.end(),
              [](const QString &a, const QString &b) { return usedAt(a) > usedAt(b); });
    for (int i = unitPreamblesPerPreamble - 1; i < folders.size(); ++i) {
        if (usedAt(folders.at(i)) < recent)
            QDir(folders.at(i)).removeRecursively();
    }
}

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
    preamble.ready = QFileInfo::exists(folder + QLatin1Char('/') + precompiledName);
    // Written whole each time: its time of change is the unit preamble's last use.
    ZQ::saveFileWhole(folder + QStringLiteral("/.used"), QByteArray());
    prune(sharedFolder, folder);
    return preamble;
}

bool unitPreambleInBackground()
{
    return qEnvironmentVariable("DA_ZOR_DISABLE_BUILD_PREPARATION") != QLatin1String("1");
}

void startUnitPreamble(QObject *owner, const UnitPreamble &preamble, const QString &compiler,
                       const QStringList &flags, const QString &toolFolder)
{
    if (preamble.folder.isEmpty() || preamble.ready)
        return;
    for (QProcess *running :
         owner->findChildren<QProcess *>(preamble.folder, Qt::FindDirectChildrenOnly)) {
        if (running->state() != QProcess::NotRunning)
            return;
    }
    auto *process = new QProcess(owner);
    process->setObjectName(preamble.folder);
    process->setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString path = env.value(QStringLiteral("PATH"));
    env.insert(QStringLiteral("PATH"),
               path.isEmpty() ? toolFolder : toolFolder + QDir::listSeparator() + path);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process->setProcessEnvironment(env);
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
                         if (status != QProcess::NormalExit || code != 0 || QFileInfo::exists(gch)
                             || !QFile::rename(partial, gch))
                             QFile::remove(partial);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, partial](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             QFile::remove(partial);
                             process->deleteLater();
                         }
                     });
    process->start(compiler, arguments);
}
