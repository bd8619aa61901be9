#include "buildfolder.h"

#include "apppaths.h"
#include "buildfingerprint.h"
#include "runtimedeclarations.h"
#include "sourcetext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace BuildFolder {

namespace {

QString pathIn(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

// Replaces the file as a whole, so an interrupted write never leaves half a unit behind.
bool writeTextFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The size and SHA-256 of the executable, as "size sha256": what a good build produced. Empty
// when the file cannot be read.
QString executableStamp(const QString &exePath)
{
    QFile file(exePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::number(file.size()) + QLatin1Char(' ')
        + QString::fromLatin1(hash.result().toHex());
}

QString readTrimmed(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly | QIODevice::Text);
    return *ok ? QString::fromUtf8(file.read(4096)).trimmed() : QString();
}

QByteArray withBom(const QString &text)
{
    return utf8BomBytes() + text.toUtf8();
}

const QStringList &splitLayoutFiles()
{
    static const QStringList names = {
        QStringLiteral("generated_framework.cpp"),
        QStringLiteral("generated_framework_controls.cpp"),
        QStringLiteral("generated_framework_dispatch.cpp"),
        QStringLiteral("framework.obj"),
        QStringLiteral("framework_controls.obj"),
        QStringLiteral("framework_dispatch.obj"),
        QStringLiteral("generated_framework_decl.h"),
        QStringLiteral("generated_framework_guarantee.h"),
        QStringLiteral("framework.hash"),
        QStringLiteral("framework_built.hash"),
        QStringLiteral("framework_core.hash"),
        QStringLiteral("framework_core_built.hash"),
        QStringLiteral("framework_controls.hash"),
        QStringLiteral("framework_controls_built.hash"),
        QStringLiteral("framework_dispatch.hash"),
        QStringLiteral("framework_dispatch_built.hash"),
        QStringLiteral("framework_main.hash"),
        QStringLiteral("framework_main_built.hash"),
        QStringLiteral("user_source.hash"),
        QStringLiteral("user_source_built.hash"),
    };
    return names;
}

const QStringList &stepwiseLayoutFiles()
{
    static const QStringList names = [] {
        QStringList list = {
            QStringLiteral("generated_runtime.cpp"),
            QStringLiteral("generated_runtime.h"),
            QStringLiteral("user_code.cpp"),
            QStringLiteral("user_entry.cpp"),
            QStringLiteral("user_controls.cpp"),
            QStringLiteral("user_events.cpp"),
            QStringLiteral("runtime.hash"),
            QStringLiteral("runtime_built.hash"),
            QStringLiteral("runtime.obj"),
            QStringLiteral("user_code.obj"),
            QStringLiteral("user_entry.obj"),
            QStringLiteral("user_controls.obj"),
            QStringLiteral("user_events.obj"),
            QStringLiteral("user_controls_main.cpp"),
            QStringLiteral("user_controls_main.obj"),
            QStringLiteral("user_controls_decl.h"),
            QStringLiteral("controls_main.hash"),
            QStringLiteral("controls_main_built.hash"),
        };
        for (const char *part : {"entry", "controls", "events"}) {
            list << QLatin1String(part) + QStringLiteral(".hash")
                 << QLatin1String(part) + QStringLiteral("_built.hash");
        }
        for (int n = 0; n <= 99; ++n) {
            list << QStringLiteral("user_control_%1.cpp").arg(n)
                 << QStringLiteral("user_control_%1.obj").arg(n)
                 << QStringLiteral("control_%1.hash").arg(n)
                 << QStringLiteral("control_%1_built.hash").arg(n);
        }
        return list;
    }();
    return names;
}

const QStringList &precompiledHeaderFiles()
{
    static const QStringList names
        = {QStringLiteral("pch.h"), QStringLiteral("pch.cpp"), QStringLiteral("pch.obj"),
           QStringLiteral("pch.pch"), QStringLiteral(".pch_hash"),
           // The MinGW driver's precompiled preamble: large, and useless without pch.h.
           QStringLiteral("pch.h.gch"), QStringLiteral(".pch_gch_hash")};
    return names;
}

QStringList otherBackendUnits(const QString &uiBackend)
{
    if (uiBackend == QLatin1String("dezu"))
        return {QStringLiteral("main.cpp"), QStringLiteral("main.obj"),
                QStringLiteral("wx_main.cpp"), QStringLiteral("wx_main.obj")};
    if (uiBackend == QLatin1String("wxwidgets"))
        return {QStringLiteral("main.cpp"), QStringLiteral("main.obj"),
                QStringLiteral("dezu_main.cpp"), QStringLiteral("dezu_main.obj")};
    return {QStringLiteral("dezu_main.cpp"), QStringLiteral("dezu_main.obj"),
            QStringLiteral("wx_main.cpp"), QStringLiteral("wx_main.obj")};
}

// Whether the precompiled-header pair for this preamble is in use after the call.
bool refreshPrecompiledHeader(const QString &folder, const QString &program, int cut)
{
    if (cut <= 200)
        return false;
    QString preamble = program.left(cut);
    if (!preamble.endsWith(QLatin1Char('\n')))
        preamble += QLatin1Char('\n');
    const QString preambleHash = hashText(preamble);
    bool readable = false;
    const QString stored = readTrimmed(pathIn(folder, QStringLiteral(".pch_hash")), &readable);
    if (readable && stored == preambleHash
        && QFileInfo::exists(pathIn(folder, QStringLiteral("pch.pch"))))
        return true;
    if (!writeTextFile(pathIn(folder, QStringLiteral("pch.h")), withBom(preamble)))
        return false;
    if (!writeTextFile(pathIn(folder, QStringLiteral("pch.cpp")),
                       withBom(QStringLiteral("#include \"pch.h\"\n"))))
        return false;
    writeTextFile(pathIn(folder, QStringLiteral(".pch_hash")), preambleHash.toUtf8());
    removeFiles(folder, {QStringLiteral("pch.pch"), QStringLiteral("pch.obj")});
    return true;
}

void copySkinFiles(const QString &folder, const QString &projectPath, QStringList *warnings)
{
    const QDir ui(pathIn(projectPath, QStringLiteral("ui")));
    if (projectPath.isEmpty() || !ui.exists())
        return;
    const QStringList files = ui.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString target = pathIn(folder, name);
        QFile::remove(target);
        if (!QFile::copy(ui.filePath(name), target) && warnings)
            warnings->append(
                QStringLiteral("Warning: failed to copy skin file %1 to build directory")
                    .arg(name));
    }
}

} // namespace

QString contentVersionTag()
{
    return QStringLiteral("\n/*ZQ_CODEGEN_VERSION=%1*/").arg(codegenVersion);
}

QString sourceHashVersionTag()
{
    return QStringLiteral("\n//ZQ_CODEGEN_VERSION=%1").arg(codegenVersion);
}

QString hashText(const QString &text)
{
    return QString::number(textHash(text.toUtf8()));
}

QString normalizedPlatform(const QString &platform)
{
    const QString lower = platform.toLower();
    return lower == QLatin1String("x86") ? lower : QStringLiteral("x64");
}

QString normalizedConfiguration(const QString &configuration)
{
    const QString lower = configuration.toLower();
    return lower == QLatin1String("debug") ? lower : QStringLiteral("release");
}

QString singleFileFolderName(const QString &sourceFile)
{
    if (sourceFile.isEmpty())
        return QStringLiteral("file-none");
    const QByteArray path = QDir::cleanPath(QFileInfo(sourceFile).absoluteFilePath()).toUtf8();
    return QStringLiteral("file-")
        + QString::fromLatin1(
               QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(16));
}

QString prepareFolder(const QString &projectPath, const QString &platform,
                      const QString &configuration, QString *error, const QString &sourceFile)
{
    QString root;
    if (projectPath.isEmpty()) {
        root = ZQ::privateTempDir(ZQ::PrivateDirKind::BuildOutput, error);
        if (root.isEmpty())
            return QString();
        root += QLatin1Char('/') + singleFileFolderName(sourceFile);
    } else {
        root = pathIn(QDir::cleanPath(projectPath), QStringLiteral("build"));
    }
    const QString folder = root + QLatin1Char('/') + platform + QLatin1Char('/') + configuration;
#ifndef Q_OS_WIN
    // Wine cannot start a program from a folder whose Windows path would hold a character that
    // Windows forbids in names: say so before building what could not run.
    for (const QChar c : QDir::cleanPath(projectPath)) {
        if (QStringLiteral("\"\\*?|<>").contains(c)) {
            if (error)
                *error = QStringLiteral("项目路径 %1 含有字符「%2」，Windows 程序无法从这里启动；"
                                        "请把项目移到路径不含该字符的文件夹")
                             .arg(projectPath, c);
            return QString();
        }
    }
#endif
    // The build removes and replaces files by name in its folder: followed through a link it
    // would delete and overwrite the user's files elsewhere.
    if (!projectPath.isEmpty()) {
        for (const QString &step : {root, root + QLatin1Char('/') + platform, folder}) {
            if (QFileInfo(step).isSymLink()) {
                if (error)
                    *error = QStringLiteral("编译目录 %1 是一个链接，为免删除或覆盖其他位置的文件，"
                                            "已拒绝生成；请删除该链接")
                                 .arg(QDir::toNativeSeparators(step));
                return QString();
            }
        }
    }
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("无法创建编译输出目录 %1，请检查输出目录权限与磁盘空间")
                         .arg(folder);
        return QString();
    }
    if (!projectPath.isEmpty()) {
        const QString project = QFileInfo(projectPath).canonicalFilePath();
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (project.isEmpty() || !real.startsWith(project + QLatin1Char('/'))) {
            if (error)
                *error = QStringLiteral("编译目录 %1 的实际位置 %2 不在项目文件夹内，已拒绝生成")
                             .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(real));
            return QString();
        }
    }
    return folder;
}

std::unique_ptr<QLockFile> lockFolder(const QString &folder, QString *error)
{
    auto lock = std::make_unique<QLockFile>(pathIn(folder, QStringLiteral(".zq_build.lock")));
    // Never stale by age: a long link holds it for minutes; only a dead owner frees it.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    if (error) {
        *error = lock->error() == QLockFile::LockFailedError
            ? QStringLiteral("编译目录 %1 正被另一个构建使用，请等它结束后再生成").arg(folder)
            : QStringLiteral("无法锁定编译目录 %1，请检查输出目录权限与磁盘空间").arg(folder);
    }
    return nullptr;
}

QString executableName(const QString &projectPath)
{
    if (projectPath.isEmpty())
        return QStringLiteral("program.exe");
    return QFileInfo(QDir::cleanPath(projectPath)).fileName() + QStringLiteral(".exe");
}

QString mainUnitName(const QString &uiBackend)
{
    if (uiBackend == QLatin1String("dezu"))
        return QStringLiteral("dezu_main.cpp");
    if (uiBackend == QLatin1String("wxwidgets"))
        return QStringLiteral("wx_main.cpp");
    if (uiBackend == QLatin1String("d2dwin"))
        return QStringLiteral("d2d_main.cpp");
    return QStringLiteral("main.cpp");
}

const QStringList &staleFilesBeforeShortcut()
{
    static const QStringList names = [] {
        QStringList list = {
            QStringLiteral("generated_runtime.cpp"), QStringLiteral("generated_runtime.h"),
            QStringLiteral("user_code.cpp"),         QStringLiteral("user_entry.cpp"),
            QStringLiteral("user_controls.cpp"),     QStringLiteral("user_controls_main.cpp"),
            QStringLiteral("user_controls_decl.h"),  QStringLiteral("runtime.obj"),
            QStringLiteral("user_code.obj"),         QStringLiteral("user_entry.obj"),
            QStringLiteral("user_controls.obj"),     QStringLiteral("runtime.hash"),
            QStringLiteral("runtime_built.hash"),    QStringLiteral("entry.hash"),
            QStringLiteral("entry_built.hash"),      QStringLiteral("controls.hash"),
            QStringLiteral("controls_built.hash"),
        };
        // The dispatch unit is never written, and without a split the whole framework set is
        // stale (the split's user_source and framework_main hashes are removed after the main
        // unit is written).
        for (const QString &name : splitLayoutFiles()) {
            if (!name.startsWith(QLatin1String("user_source"))
                && !name.startsWith(QLatin1String("framework_main")))
                list << name;
        }
        return list;
    }();
    return names;
}

void removeFiles(const QString &folder, const QStringList &names)
{
    for (const QString &name : names)
        QFile::remove(pathIn(folder, name));
}

bool isUnchangedOnDisk(const QString &folder, const QString &exePath, const QString &program)
{
    bool readable = false;
    const QString stored = readTrimmed(pathIn(folder, QStringLiteral("source.hash")), &readable);
    if (!readable || stored != hashText(program + sourceHashVersionTag()))
        return false;
    // Only the executable that the good build left is trusted: a stopped or concurrent build
    // may have put another one there since.
    bool stampReadable = false;
    const QString stamp = readTrimmed(pathIn(folder, QStringLiteral("exe.hash")), &stampReadable);
    return stampReadable && !stamp.isEmpty() && stamp == executableStamp(exePath);
}

bool writeSingleFileBuild(const QString &folder, const QString &mainUnitPath,
                          const QString &program, const QString &mergedSource,
                          const QString &uiBackend, const QString &projectPath, QString *error,
                          QStringList *warnings)
{
    // The tools are about to run: until a good build ends, nothing vouches for the executable.
    removeFiles(folder, {QStringLiteral("source.hash"), QStringLiteral("exe.hash")});
    writeTextFile(pathIn(folder, QStringLiteral("user_source.hash")),
                  hashText(mergedSource).toUtf8());
    const int cut = findPreambleEnd(program);
    const bool pch = refreshPrecompiledHeader(folder, program, cut);

    QString body = pch ? program.mid(cut) : program;
    const QString scan = pch ? program : QString();
    body = injectContextMenuDeclarations(body, findPreambleEnd(body), scan);
    body = injectTrayDeclarations(body, findPreambleEnd(body), scan);
    QString unit = pch ? QStringLiteral("#include \"pch.h\"\n") : QString();
    unit += body;
    if (!writeTextFile(mainUnitPath, withBom(unit))) {
        if (error)
            *error = QStringLiteral("无法写入生成代码文件，请检查输出目录权限与磁盘空间");
        return false;
    }

    removeFiles(folder,
                {QStringLiteral("generated_base.cpp"), QStringLiteral("generated_base.h"),
                 QStringLiteral("base.hash")});
    if (!pch)
        removeFiles(folder, precompiledHeaderFiles());
    removeFiles(folder, otherBackendUnits(uiBackend));
    removeFiles(folder, splitLayoutFiles());
    removeFiles(folder, stepwiseLayoutFiles());
    if (uiBackend == QLatin1String("dezu"))
        copySkinFiles(folder, projectPath, warnings);
    return true;
}

void writeGoodBuildFiles(const QString &folder, const QString &exePath, const QString &contentHash,
                         const QString &normalizedHash, const QString &inputsHash,
                         const QString &program)
{
    writeTextFile(pathIn(folder, QStringLiteral(".zq_code_hash")),
                  (contentHash + QLatin1Char('\n') + normalizedHash + QLatin1Char('\n')).toUtf8());
    writeTextFile(pathIn(folder, QStringLiteral(".zq_inputs_hash")), inputsHash.toUtf8());
    const QString exeFolder = QFileInfo(exePath).absolutePath();
    QDir().mkpath(exeFolder);
    writeTextFile(pathIn(exeFolder, QStringLiteral(".zq_codegen_version")),
                  QByteArray::number(codegenVersion));
    writeTextFile(pathIn(folder, QStringLiteral("exe.hash")), executableStamp(exePath).toUtf8());
    writeTextFile(pathIn(folder, QStringLiteral("source.hash")),
                  hashText(program + sourceHashVersionTag()).toUtf8());
}

} // namespace BuildFolder
