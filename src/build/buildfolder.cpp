/*
 * Prepares the folder in which a generated C++ program is compiled, writes the units into it and
 * keeps the small hash files that tell later builds what may be reused. writeSingleFileBuild puts
 * the program into one unit; splitFrameworkProgram and writeFrameworkSplitBuild spread it over
 * several, and writeSplitFallback goes back to one and blocks the split for that program. The
 * state between builds lives in files known by name, so a name written here must agree with the
 * lists that remove it. writeGoodBuildFiles belongs after a successful build, since
 * isUnchangedOnDisk relies on its two stamps to skip the next one.
 */
#include "buildfolder.h"

#include "apppaths.h"
#include "buildfingerprint.h"
#include "controldeclarations.h"
#include "forwarddeclarations.h"
#include "frameworkdeclheader.h"
#include "frameworkruntimesplit.h"
#include "headercleanup.h"
#include "headertextindex.h"
#include "resourcescript.h"
#include "runtimedeclarations.h"
#include "sourcetext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QRegularExpression>

namespace BuildFolder {

namespace {

QString pathIn(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

// Replaces the file as a whole, so an interrupted write never leaves half a unit behind; a
// file that holds the bytes already is left alone.
bool writeTextFile(const QString &path, const QByteArray &bytes)
{
    return writeBuildFile(path, bytes, QIODevice::Text);
}

// The size and SHA-256 of the executable, as "size sha256": what a good build produced. Empty
// when the file cannot be read.
QString executableStamp(const QString &exePath)
{
    // An unreadable executable yields "", which isUnchangedOnDisk refuses even when the stored
    // stamp is empty too, so two failures never count as a match.
    QFile file(exePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::number(file.size()) + QLatin1Char(' ')
        + QString::fromLatin1(hash.result().toHex());
}

// *ok tells a missing file from an empty one, as both give "". At most 4096 bytes are read, ample
// for the one-line hashes and stamps kept here, and trimming makes a trailing line end irrelevant
// to the comparisons.
QString readTrimmed(const QString &path, bool *ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly | QIODevice::Text);
    return *ok ? QString::fromUtf8(file.read(4096)).trimmed() : QString();
}

// With the byte order mark MSVC reads the unit as UTF-8 whatever the system's code page is;
// without it, text outside ASCII could be misread.
QByteArray withBom(const QString &text)
{
    return utf8BomBytes() + text.toUtf8();
}

// The runtime unit of a split core and what it leaves.
const QStringList &runtimeFiles()
{
    // Kept apart from the rest of the split layout because writeFrameworkSplitBuild removes just
    // these when the runtime gets no unit of its own, while splitLayoutFiles appends them to its
    // longer list.
    static const QStringList names = {
        QStringLiteral("generated_framework_runtime.cpp"),
        QStringLiteral("generated_framework_runtime.h"),
        QStringLiteral("framework_runtime.obj"),
        QStringLiteral("framework_runtime.o"),
        QStringLiteral("framework_runtime.hash"),
        QStringLiteral("framework_runtime_built.hash"),
    };
    return names;
}

// The complete set that a split build may leave, the main unit excepted. staleFilesBeforeShortcut
// and writeSplitFallback filter it by the name prefixes "user_source" and "framework_main", so a
// new name that starts with one of these is spared there as well.
const QStringList &splitLayoutFiles()
{
    static const QStringList core = {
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
        // The MinGW driver's objects of the split parts.
        QStringLiteral("framework.o"),
        QStringLiteral("framework_controls.o"),
    };
    static const QStringList names = core + runtimeFiles();
    return names;
}

// The framework objects of both tool chains and the built hashes that vouch for them: stale
// once the preamble they were compiled against changed.
const QStringList &objectsAndBuiltHashes()
{
    // Only the "_built" hashes stand here. The plain ones, such as framework_core.hash, describe
    // the units as written and are written anew by each split build; without its built counterpart
    // an object has nothing left to vouch for it.
    static const QStringList names = {
        QStringLiteral("framework.obj"),
        QStringLiteral("framework_controls.obj"),
        QStringLiteral("framework_dispatch.obj"),
        QStringLiteral("framework_runtime.obj"),
        QStringLiteral("framework.o"),
        QStringLiteral("framework_controls.o"),
        QStringLiteral("framework_runtime.o"),
        QStringLiteral("framework_built.hash"),
        QStringLiteral("framework_core_built.hash"),
        QStringLiteral("framework_controls_built.hash"),
        QStringLiteral("framework_dispatch_built.hash"),
        QStringLiteral("framework_runtime_built.hash"),
        // The main unit includes the preamble as well.
        QStringLiteral("framework_main_built.hash"),
    };
    return names;
}

const QStringList &stepwiseLayoutFiles()
{
    // The lambda fills the list once, on the first call; later calls return a reference to the
    // same static list.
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
        // Gives six names: entry.hash, entry_built.hash and the same pair for controls and events.
        for (const char *part : {"entry", "controls", "events"}) {
            list << QLatin1String(part) + QStringLiteral(".hash")
                 << QLatin1String(part) + QStringLiteral("_built.hash");
        }
        // Both ends count: 0 to 99 gives 100 numbers with four names each, so 400 names. They are
        // removed by name without listing the folder, and a name that does not exist costs only a
        // failed removal.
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
    // Removed as a group when a build ends up without a precompiled preamble, so that neither a
    // header nor a hash of an earlier preamble stays behind.
    static const QStringList names
        = {QStringLiteral("pch.h"), QStringLiteral("pch.cpp"), QStringLiteral("pch.obj"),
           QStringLiteral("pch.pch"), QStringLiteral(".pch_hash"),
           // What earlier MinGW builds kept here (their preamble is shared now), and the
           // shared preamble's hash.
           QStringLiteral("pch.h.gch"), QStringLiteral(".pch_gch_hash"),
           QStringLiteral(".pch_shared_hash")};
    return names;
}

// Names the main units that the given back-end does not use, with their objects. The back-end's
// own unit must never be listed: removeAfterMainUnit runs after that unit has been written and
// would delete it again.
QStringList otherBackendUnits(const QString &uiBackend)
{
    if (uiBackend == QLatin1String("dezu"))
        return {QStringLiteral("main.cpp"), QStringLiteral("main.obj"),
                QStringLiteral("wx_main.cpp"), QStringLiteral("wx_main.obj")};
    if (uiBackend == QLatin1String("wxwidgets"))
        return {QStringLiteral("main.cpp"), QStringLiteral("main.obj"),
                QStringLiteral("dezu_main.cpp"), QStringLiteral("dezu_main.obj")};
    // Names without a case above, such as "win32" and "zqwin", end here and keep main.cpp.
    return {QStringLiteral("dezu_main.cpp"), QStringLiteral("dezu_main.obj"),
            QStringLiteral("wx_main.cpp"), QStringLiteral("wx_main.obj")};
}

// Whether the units include a precompiled preamble after the call; *rewritten says whether it
// changed (the objects compiled against the old one are stale). In the build folder the pair
// pch.h and pch.cpp is written; a shared preamble (MinGW's, which its driver keeps outside the
// build folder) leaves only its hash here, and no pch.h that would hide the shared one from the
// units' "pch.h".
bool refreshPrecompiledHeader(const QString &folder, const QString &program, int cut,
                              bool *rewritten, Preamble *shared)
{
    // Set before the first return, so that the caller reads a defined value on every path.
    if (rewritten)
        *rewritten = false;
    // A preamble of 200 characters or fewer is left in the unit: a cut of 200 stops here, one of
    // 201 goes on. The test also catches a cut that is zero or negative.
    if (cut <= 200)
        return false;
    QString preamble = program.left(cut);
    // The added line feed closes the last line of the header and is part of what is hashed.
    // Callers still drop exactly cut characters from the program, so the offset must not be
    // adjusted for it.
    if (!preamble.endsWith(QLatin1Char('\n')))
        preamble += QLatin1Char('\n');
    const QString preambleHash = hashText(preamble);
    if (shared) {
        removeFiles(folder,
                    {QStringLiteral("pch.h"), QStringLiteral("pch.cpp"),
                     QStringLiteral("pch.h.gch"), QStringLiteral(".pch_gch_hash")});
        // Filled in even when the stored hash matches, so the caller gets the preamble's text on
        // every successful call with a shared preamble, not only after a change.
        shared->text = preamble;
        const QString stamp = pathIn(folder, QStringLiteral(".pch_shared_hash"));
        bool readable = false;
        // The call must stand left of the && because it sets readable, which the right side then
        // tests. A missing stamp thus counts as a change.
        if (readTrimmed(stamp, &readable) == preambleHash && readable)
            return true;
        // A failed write is not reported: the next call then finds no matching stamp and announces
        // a change again, which costs a compilation but reuses nothing stale.
        writeTextFile(stamp, preambleHash.toUtf8());
        if (rewritten)
            *rewritten = true;
        return true;
    }
    // Three things must hold for the pair to stay: the same hash, pch.h present, and pch.pch
    // present. The last is the compiler's product and is removed below after each rewrite, so a
    // build that stopped before making it leads to another rewrite.
    bool readable = false;
    const QString stored = readTrimmed(pathIn(folder, QStringLiteral(".pch_hash")), &readable);
    // A shared preamble's build removed pch.h: the pair is then to be written again.
    if (readable && stored == preambleHash
        && QFileInfo::exists(pathIn(folder, QStringLiteral("pch.h")))
        && QFileInfo::exists(pathIn(folder, QStringLiteral("pch.pch"))))
        return true;
    // On failure the caller gets false and puts the whole program into its unit, without the
    // include of pch.h. The build then goes on without a precompiled preamble.
    if (!writeTextFile(pathIn(folder, QStringLiteral("pch.h")), withBom(preamble)))
        return false;
    if (!writeTextFile(pathIn(folder, QStringLiteral("pch.cpp")),
                       withBom(QStringLiteral("#include \"pch.h\"\n"))))
        return false;
    writeTextFile(pathIn(folder, QStringLiteral(".pch_hash")), preambleHash.toUtf8());
    // The old pch.pch and pch.obj hold the previous preamble. Their removal forces a new
    // compilation of pch.cpp.
    removeFiles(folder, {QStringLiteral("pch.pch"), QStringLiteral("pch.obj")});
    if (rewritten)
        *rewritten = true;
    return true;
}

// What every layout removes once its main unit stands: the base files of an older layout, the
// precompiled-header pair when it is not in use, other back-ends' main units and the stepwise
// layout's files.
void removeAfterMainUnit(const QString &folder, bool pch, const QString &uiBackend)
{
    removeFiles(folder,
                {QStringLiteral("generated_base.cpp"), QStringLiteral("generated_base.h"),
                 QStringLiteral("base.hash")});
    // Skipped while a preamble is in use, because the list also holds .pch_hash and
    // .pch_shared_hash, and the next build needs them to see that nothing changed.
    if (!pch)
        removeFiles(folder, precompiledHeaderFiles());
    removeFiles(folder, otherBackendUnits(uiBackend));
    removeFiles(folder, stepwiseLayoutFiles());
}

void copySkinFiles(const QString &folder, const QString &projectPath, QStringList *warnings)
{
    // A program without a project, or a project without a ui folder, has no skin files; that is
    // not an error and gives no warning.
    const QDir ui(pathIn(projectPath, QStringLiteral("ui")));
    if (projectPath.isEmpty() || !ui.exists())
        return;
    // Takes the XML files directly in ui and does not descend into subfolders.
    const QStringList files = ui.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        const QString target = pathIn(folder, name);
        // QFile::copy refuses to overwrite, so without this removal the copy of an earlier build
        // would stay and edits to the window file would not arrive. A failed copy only adds a
        // warning, and the build goes on.
        QFile::remove(target);
        if (!QFile::copy(ui.filePath(name), target) && warnings)
            warnings->append(
                QStringLiteral("Warning: failed to copy skin file %1 to build directory")
                    .arg(name));
    }
}

// Hash files are bytes: no line-end translation.
void writeBinaryFile(const QString &path, const QByteArray &bytes)
{
    writeBuildFile(path, bytes);
}

// Cuts text[begin, end) out of *text and returns it; nothing when the range is not one.
QString cutOut(QString *text, int begin, int end)
{
    // Accepts the -1 of a failed indexOf on either side and then leaves *text as it was, so
    // callers need not test their markers. With "abcdef", 1 and 3 it returns "bc" and leaves
    // "adef".
    if (begin < 0 || end <= begin || end > text->size())
        return QString();
    const QString piece = text->mid(begin, end - begin);
    text->remove(begin, end - begin);
    return piece;
}

// The print block of the declarations header brings its own variadic ZQ_Print, joined by
// spaces, and a two-text overload. The runtime defines its variadic template itself (joined by
// ", "), which the header carries already: g++ refuses the second definition, and the overload
// would print differently from the single-file build. Both go when the runtime has its own.
void dropSecondPrintTemplates(QString &header)
{
    // The spelling tells the two definitions apart: the runtime writes "void" at the start of the
    // line and "T1 &a1", the header's own block writes "inline void" and "T1& a1". A change of
    // blanks in either generator would stop one of these patterns from matching.
    static const QRegularExpression own(
        QStringLiteral("^template\\s*<typename T1, typename T2, typename\\.\\.\\. Args>\\s*\\n"
                       "void ZQ_Print\\(const T1 &a1"),
        QRegularExpression::MultilineOption);
    if (!own.match(header).hasMatch())
        return;
    const int marker
        = header.indexOf(runtimeDeclarationMarker(RuntimeDeclarationBlock::PrintArray));
    if (marker < 0)
        return;
    // The body is matched lazily up to the first line that holds only a closing brace. A greedy
    // match would run on to the last such line and take unrelated functions with it.
    static const QRegularExpression inlineDefinitions(QStringLiteral(
        "inline void ZQ_Print\\(const std::wstring& a1, const std::wstring& a2\\)[^\\n]*\\n"
        "|template<typename T1, typename T2, typename\\.\\.\\. Args>\\ninline void "
        "ZQ_Print\\(const T1& a1[\\s\\S]*?\\n\\}\\n"));
    // Only the text from the marker on is edited; everything before it passes through unchanged.
    QString tail = header.mid(marker);
    tail.remove(inlineDefinitions);
    header = header.left(marker) + tail;
}

// The last passes over a declarations header, before it is written.
void finishDeclarationHeader(QString &header)
{
    // Runs after all declarations have been collected, as these passes look at the header as a
    // whole; whatever is appended later would escape them.
    dropSecondPrintTemplates(header);
    removeControlIdDefines(header);
    dedupeHandleExterns(header);
    removeStrayStatementLines(header);
    // Both line-end forms are needed: the second pattern wants the line feed directly after the
    // name and does not match a line that ends in CR LF.
    header.remove(QStringLiteral("#define _CRT_SECURE_NO_WARNINGS\r\n"));
    header.remove(QStringLiteral("#define _CRT_SECURE_NO_WARNINGS\n"));
}

// The declarations header of a runtime. The runtime seldom changes between builds: the last
// one's header is kept for the process.
QString runtimeHeader(const QString &runtime)
{
    // The lock is held while the header is built, so a second build with the same runtime waits
    // and then finds it ready instead of building it again. The result is returned by value,
    // copied before the lock is released, so the caller's text does not change when another
    // runtime replaces the cached one.
    static QMutex mutex;
    static QString lastRuntime;
    static QString lastHeader;
    const QMutexLocker locker(&mutex);
    if (runtime != lastRuntime) {
        lastHeader = buildFrameworkDeclHeader(runtime);
        finishDeclarationHeader(lastHeader);
        lastRuntime = runtime;
    }
    return lastHeader;
}

// Holds the hash of the program whose split was given up. writeSplitFallback writes it,
// isFrameworkSplitBlocked compares it, and a split written in full removes it.
const QString splitBlockFile = QStringLiteral("framework_split_blocked.hash");

} // namespace

QString contentVersionTag()
{
    // The leading line feed puts the tag on a line of its own even when the text before it ends
    // without one. Raising codegenVersion changes every hash taken over a text with this tag.
    return QStringLiteral("\n/*ZQ_CODEGEN_VERSION=%1*/").arg(codegenVersion);
}

QString sourceHashVersionTag()
{
    // Appended to the program only for hashing: isUnchangedOnDisk and writeGoodBuildFiles must
    // both use it, or source.hash would never match. A new codegenVersion therefore invalidates
    // earlier builds even when the program is the same.
    return QStringLiteral("\n//ZQ_CODEGEN_VERSION=%1").arg(codegenVersion);
}

QString hashText(const QString &text)
{
    // The hash in decimal, taken over the UTF-8 bytes: "ab" gives "3105". No byte order mark
    // enters, unlike in the unit hashes of writeFrameworkSplitBuild.
    return QString::number(textHash(text.toUtf8()));
}

// Maps every input to one of two names: "X86" gives "x86", while an empty or unknown name gives
// "x64".
QString normalizedPlatform(const QString &platform)
{
    const QString lower = platform.toLower();
    return lower == QLatin1String("x86") ? lower : QStringLiteral("x64");
}

// The same for the configuration: "Debug" gives "debug", and everything else, the empty text
// included, gives "release".
QString normalizedConfiguration(const QString &configuration)
{
    const QString lower = configuration.toLower();
    return lower == QLatin1String("debug") ? lower : QStringLiteral("release");
}

QString singleFileFolderName(const QString &sourceFile, const QString &sourceText)
{
    // Keeps 16 hexadecimal digits, the first 64 bits of the SHA-256, which makes a short folder
    // name without characters that a path could forbid.
    const auto digits = [](const QByteArray &bytes) {
        return QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
    };
    // Text without a file is known only by its content, so an edit leads to another folder.
    if (sourceFile.isEmpty())
        return QStringLiteral("text-") + digits(sourceText.toUtf8());
    // A file is known by its path, so edits keep its folder and what was built there. Making the
    // path absolute and clean lets "a/../b.txt" and "b.txt" share one folder.
    return QStringLiteral("file-")
        + digits(QDir::cleanPath(QFileInfo(sourceFile).absoluteFilePath()).toUtf8());
}

QString projectFolder(const QString &projectPath, const QString &platform,
                      const QString &configuration)
{
    // "/p/app/" with "x64" and "debug" gives "/p/app/build/x64/debug". This must stay the same
    // path that prepareFolder composes for a project. Platform and configuration are used as
    // passed, without normalization.
    return pathIn(QDir::cleanPath(projectPath), QStringLiteral("build")) + QLatin1Char('/')
        + platform + QLatin1Char('/') + configuration;
}

QString linkOnTheWay(const QString &projectPath, const QString &platform,
                     const QString &configuration)
{
    const QString root = pathIn(QDir::cleanPath(projectPath), QStringLiteral("build"));
    // Goes from the outermost folder inwards and reports the first link. The project folder itself
    // is not examined, so a project that is reached through a link can still be built. A step that
    // does not exist yet is no link.
    for (const QString &step :
         {root, root + QLatin1Char('/') + platform,
          root + QLatin1Char('/') + platform + QLatin1Char('/') + configuration}) {
        if (QFileInfo(step).isSymLink())
            return step;
    }
    return QString();
}

bool liesInsideProject(const QString &projectPath, const QString &path, QString *real)
{
    const QString project = QFileInfo(projectPath).canonicalFilePath();
    // canonicalFilePath resolves links but is empty for a path that does not exist, so the folder
    // must have been created before this call. An empty result gives false.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // Set before the verdict, because the caller shows the real location when the answer is false.
    if (real)
        *real = canonical;
    // The added slash keeps a neighbour out: with the project "/p/app", the path "/p/app2/build"
    // shares the first letters but is not inside. The project folder itself does not count as
    // inside either.
    return !project.isEmpty() && canonical.startsWith(project + QLatin1Char('/'));
}

// Returns the created folder, or "" with *error set by the check that failed. The checks have a
// fixed order: characters and links are examined before anything is created, the real location
// only afterwards, because it can be resolved only for an existing folder.
QString prepareFolder(const QString &projectPath, const QString &platform,
                      const QString &configuration, QString *error, const QString &sourceFile,
                      const QString &sourceText)
{
    QString root;
    // Without a project the output goes into a private temporary folder, with a subfolder for each
    // source, so that two single files do not overwrite each other's units.
    if (projectPath.isEmpty()) {
        root = ZQ::privateTempDir(ZQ::PrivateDirKind::BuildOutput, error);
        if (root.isEmpty())
            return QString();
        root += QLatin1Char('/') + singleFileFolderName(sourceFile, sourceText);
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
        const QString link = linkOnTheWay(projectPath, platform, configuration);
        if (!link.isEmpty()) {
            if (error)
                *error = QStringLiteral("编译目录 %1 是一个链接，为免删除或覆盖其他位置的文件，"
                                        "已拒绝生成；请删除该链接")
                             .arg(QDir::toNativeSeparators(link));
            return QString();
        }
    }
    // mkpath also succeeds when the folder exists already. It comes after the link check because
    // it would follow a link and create folders at the link's target.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("无法创建编译输出目录 %1，请检查输出目录权限与磁盘空间")
                         .arg(folder);
        return QString();
    }
    if (!projectPath.isEmpty()) {
        QString real;
        if (!liesInsideProject(projectPath, folder, &real)) {
            if (error)
                *error = QStringLiteral("编译目录 %1 的实际位置 %2 不在项目文件夹内，已拒绝生成")
                             .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(real));
            return QString();
        }
    }
    return folder;
}

// The caller owns the lock: the folder stays reserved as long as the returned object lives, and
// its destructor releases it. It must therefore outlive every step that writes to the folder. A
// null result means that the lock was not obtained.
std::unique_ptr<QLockFile> lockFolder(const QString &folder, QString *error)
{
    auto lock = std::make_unique<QLockFile>(pathIn(folder, QLatin1String(folderLockName)));
    // Never stale by age: a long link holds it for minutes; only a dead owner frees it.
    lock->setStaleLockTime(0);
    // Zero means no waiting: a folder in use is reported at once instead of holding up the caller.
    if (lock->tryLock(0))
        return lock;
    // LockFailedError means that another process holds the lock; the other errors come from being
    // unable to create the lock file, so the user is pointed to permissions and disk space.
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
    // cleanPath removes a trailing slash, after which fileName would otherwise be empty: "/p/app/"
    // gives "app.exe". Dots in the folder name stay, so "my.app" gives "my.app.exe".
    return QFileInfo(QDir::cleanPath(projectPath)).fileName() + QStringLiteral(".exe");
}

// These names have to agree with otherBackendUnits, which removes the main units of the back-ends
// not in use.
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

// Returns names only and deletes nothing. The reference stays valid, as both lists are static and
// each is built once.
const QStringList &staleFilesBeforeShortcut(bool split)
{
    // A split keeps its units, objects and built hashes: they are what spares the next build.
    static const QStringList earlier = {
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
    if (split)
        return earlier;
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
            // Leaves out four names: user_source.hash, framework_main.hash and their "_built"
            // counterparts.
            if (!name.startsWith(QLatin1String("user_source"))
                && !name.startsWith(QLatin1String("framework_main")))
                list << name;
        }
        return list;
    }();
    return names;
}

// The results are ignored on purpose of the callers' lists: most of the names they pass need not
// exist, and an absent file is simply passed over.
void removeFiles(const QString &folder, const QStringList &names)
{
    for (const QString &name : names)
        QFile::remove(pathIn(folder, name));
}

// Compares the cheap part first: the hash of the program decides before the executable, which may
// be large, is read and hashed as a whole. A missing or unreadable hash file means that a build is
// needed.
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
                          QStringList *warnings, Preamble *shared)
{
    // The tools are about to run: until a good build ends, nothing vouches for the executable.
    removeFiles(folder, {QStringLiteral("source.hash"), QStringLiteral("exe.hash")});
    writeTextFile(pathIn(folder, QStringLiteral("user_source.hash")),
                  hashText(mergedSource).toUtf8());
    const int cut = findPreambleEnd(program);
    // No flag for a changed preamble is asked for: the framework objects that would be stale are
    // removed below in any case.
    const bool pch = refreshPrecompiledHeader(folder, program, cut, nullptr, shared);

    // With the preamble precompiled the unit holds only the rest of the program. scan then hands
    // the complete program to the two injections, which would otherwise see a body without its
    // preamble; without precompilation the body is complete and scan stays empty.
    QString body = pch ? program.mid(cut) : program;
    const QString scan = pch ? program : QString();
    body = injectContextMenuDeclarations(body, findPreambleEnd(body), scan);
    // The end of the preamble is searched again, because the first injection may have inserted
    // text and moved it.
    body = injectTrayDeclarations(body, findPreambleEnd(body), scan);
    // The include has to be the first line: when MSVC uses a precompiled header, it skips whatever
    // stands before that include.
    QString unit = pch ? QStringLiteral("#include \"pch.h\"\n") : QString();
    unit += body;
    // On failure source.hash and exe.hash are already gone, so the next build cannot take the old
    // executable for the result of this program.
    if (!writeTextFile(mainUnitPath, withBom(unit))) {
        if (error)
            *error = QStringLiteral("无法写入生成代码文件，请检查输出目录权限与磁盘空间");
        return false;
    }

    removeAfterMainUnit(folder, pch, uiBackend);
    removeFiles(folder, splitLayoutFiles());
    // Duilib reads the window file beside the executable at run time, so only this back-end needs
    // the copies.
    if (uiBackend == QLatin1String("dezu"))
        copySkinFiles(folder, projectPath, warnings);
    return true;
}

bool frameworkSplitWanted(bool minGW, const QString &uiBackend)
{
    // Other back-ends are refused before the environment is read, so no variable can switch the
    // split on for them.
    if (uiBackend != QLatin1String("zqwin") && uiBackend != QLatin1String("win32"))
        return false;
    // Only the exact value "1" counts, and switching off wins: with both variables set to "1"
    // there is no split.
    if (qEnvironmentVariable("DA_ZOR_DISABLE_FRAMEWORK_SPLIT") == QLatin1String("1"))
        return false;
    // Measured on MinGW, the fixed runtime compiled once makes an edit of user code several
    // times cheaper; MSVC keeps the opt-in.
    return minGW || qEnvironmentVariable("DA_ZOR_ENABLE_FRAMEWORK_SPLIT") == QLatin1String("1");
}

bool isFrameworkSplitBlocked(const QString &folder, const QString &program)
{
    bool readable = false;
    const QString stored = readTrimmed(pathIn(folder, splitBlockFile), &readable);
    // The hash covers the whole program, so the block ends with the first edit that changes the
    // generated text, and the split is tried again.
    return readable && !stored.isEmpty() && stored == hashText(program);
}

FrameworkSplit splitFrameworkProgram(const QString &program, const QString &userPrototypes)
{
    FrameworkSplit parts;
    // The entry must start a line after some framework text. A position of -1 means it was not
    // found, and 0 means nothing precedes it, in which case looking at the character before it
    // would leave the string. The parts are then returned without split being set.
    const int entryAt = program.indexOf(QLatin1String("int WINAPI wWinMain(HINSTANCE hInstance"));
    if (entryAt <= 0 || program.at(entryAt - 1) != QLatin1Char('\n'))
        return parts;
    parts.split = true;
    QString framework = program.left(entryAt);
    const QString entryPoint = program.mid(entryAt);

    // The user's code goes with the entry, so that an edit of it changes the main unit only.
    const int userBegin = framework.indexOf(QLatin1String("// User-defined functions"));
    // A missing marker leaves userEnd at -1, and cutOut then takes nothing: the user's code stays
    // in the framework part, and the program remains complete.
    const int userEnd = userBegin < 0
        ? -1
        : framework.indexOf(QLatin1String("// Event handler declarations"), userBegin);
    parts.userCode = cutOut(&framework, userBegin, userEnd);
    // The prototypes are taken out of the framework for the same reason as the code: a changed
    // signature would otherwise change the core unit. They are removed only when they directly
    // follow the heading line, so similar text elsewhere is left alone.
    if (!userPrototypes.isEmpty()) {
        const int section
            = framework.indexOf(QLatin1String("// User function forward declarations (after"));
        // The + 1 steps behind the line feed and turns the -1 of a missing one into 0, so the test
        // below covers both a missing section and a missing line end.
        const int lineEnd = section < 0 ? -1 : framework.indexOf(QLatin1Char('\n'), section) + 1;
        if (lineEnd > 0 && framework.midRef(lineEnd).startsWith(userPrototypes))
            framework.remove(lineEnd, userPrototypes.size());
    }
    parts.framework = framework;
    // The user's functions come before the entry point, in the order they had in the program.
    parts.entry = parts.userCode + entryPoint;

    const int begin = framework.indexOf(QLatin1String("// DA_ZOR_CREATECONTROLS_BEGIN"));
    // The clamp is needed because QString takes a negative start position as counted from the end,
    // so a missing begin marker would search only the last character.
    const int start
        = framework.indexOf(QLatin1String("void CreateControls(HWND hwnd)"), qMax(begin, 0));
    const QString endMarker = QStringLiteral("// DA_ZOR_CREATECONTROLS_END");
    const int end = start < 0 ? -1 : framework.indexOf(endMarker, start);
    // Only the complete sequence of begin marker, function and end marker is cut out. Otherwise
    // controls stays empty, and the core keeps the whole framework.
    if (begin >= 0 && start >= 0 && start < end) {
        parts.controls = framework.mid(start, end - start).trimmed();
        // Skips the line breaks after the end marker, so the core does not keep a run of empty
        // lines where the block was. parts.framework still holds the block, which
        // writeFrameworkSplitBuild uses for the control declarations.
        int after = end + endMarker.size();
        while (after < framework.size()
               && (framework.at(after) == QLatin1Char('\n')
                   || framework.at(after) == QLatin1Char('\r')))
            ++after;
        parts.core = framework.left(begin) + framework.mid(after);
    } else {
        parts.core = framework;
    }
    return parts;
}

bool writeFrameworkSplitBuild(const QString &folder, const QString &mainUnitPath,
                              const QString &program, const FrameworkSplit &parts,
                              const QString &mergedSource, const QString &userPrototypes,
                              const QString &runtimeText,
                              const std::function<void(QString &)> &addControlIds,
                              const QString &uiBackend, const QString &projectPath, QString *error,
                              QStringList *warnings, Preamble *shared)
{
    Q_UNUSED(projectPath)
    Q_UNUSED(warnings)
    const auto fail = [error](const char *message) {
        // Each failing step ends the build with its own message. The split block is lifted only at
        // the very end, so a build that stops here leaves an existing block in place.
        if (error)
            *error = QString::fromUtf8(message);
        return false;
    };
    writeTextFile(pathIn(folder, QStringLiteral("user_source.hash")),
                  hashText(mergedSource).toUtf8());
    const int cut = findPreambleEnd(program);
    bool rewritten = false;
    const bool pch = refreshPrecompiledHeader(folder, program, cut, &rewritten, shared);
    // A new preamble makes all framework objects stale, even those whose own unit text did not
    // change, so the unit hashes alone would not reveal it.
    if (rewritten)
        removeFiles(folder, objectsAndBuiltHashes());

    QString guarantee = collectGuaranteeDeclarations(program);
    // An empty std::function throws when it is called, so passing none has to be tested for.
    if (addControlIds)
        addControlIds(guarantee);
    if (!writeTextFile(pathIn(folder, QStringLiteral("generated_framework_guarantee.h")),
                       withBom(QStringLiteral("#pragma once\n") + guarantee)))
        return fail("无法写入界面框架辅助声明文件，请检查输出目录权限与磁盘空间");

    const bool hasControls = !parts.controls.isEmpty();
    // The header starts from what the core defines and then grows by what the main and controls
    // units need from it. Every step takes the header as the earlier ones left it, so the cleaning
    // pass has to come last.
    QString decl = buildFrameworkDeclHeader(parts.core);
    appendControlDeclarations(decl, parts.core, parts.framework);
    appendHandleExterns(decl, program, parts.entry);
    // Everything that will be compiled against this header: the entry with the user's code and,
    // when present, the controls.
    QString usage = parts.entry;
    if (hasControls)
        usage += QLatin1Char('\n') + parts.controls;
    appendUserAndRuntimeDeclarations(decl, parts.core, usage);
    appendDefinedFunctionPrototypes(decl, parts.entry);
    if (hasControls)
        appendDefinedFunctionPrototypes(decl, parts.controls);
    appendRuntimeForwardDeclarations(decl, parts.entry, parts.core, runtimeText);
    if (hasControls)
        appendRuntimeForwardDeclarations(decl, parts.controls, parts.core, runtimeText);
    HeaderTextIndex declIndex(decl);
    // Takes the prototypes line by line and leaves out blank lines, comments and lines that the
    // header holds already.
    for (const QString &line : userPrototypes.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty() && !trimmed.startsWith(QLatin1String("//"))
            && !declIndex.contains(trimmed))
            declIndex.appendLine(trimmed);
    }
    finishDeclarationHeader(decl);
    // Guarded by a macro as well: g++ forgets "#pragma once" of a header it read into a
    // precompiled header, and the main unit's precompiled preamble holds this one.
    if (!writeTextFile(pathIn(folder, QStringLiteral("generated_framework_decl.h")),
                       withBom(QStringLiteral("#pragma once\n"
                                              "#ifndef ZQ_GENERATED_FRAMEWORK_DECL_H\n"
                                              "#define ZQ_GENERATED_FRAMEWORK_DECL_H\n"
                                              "#include \"generated_framework_guarantee.h\"\n")
                               + decl + QStringLiteral("\n#endif\n"))))
        return fail("无法写入界面框架声明头文件，请检查输出目录权限与磁盘空间");

    // With the preamble precompiled, the runtime goes into a unit of its own, which every project
    // of the same control kinds and libraries shares.
    const QString pchLine = QStringLiteral("#include \"pch.h\"\n\n");
    // Tried only with a precompiled preamble; otherwise the default value leads to the branch
    // where the runtime stays in the core unit.
    const FrameworkRuntimeCut runtime
        = pch ? cutFrameworkRuntime(parts.core, cut) : FrameworkRuntimeCut();
    QString coreUnit;
    QString runtimeUnit;
    if (runtime.cut) {
        // cut was measured in the complete program. The same offset works here, and for parts.core
        // below, only because both texts open with that same preamble; a change ahead of the cut
        // would shift it.
        runtimeUnit = pchLine + runtime.runtime.mid(cut);
        if (!writeTextFile(
                pathIn(folder, QStringLiteral("generated_framework_runtime.h")),
                withBom(QStringLiteral("#pragma once\n") + runtimeHeader(runtime.runtime))))
            return fail("无法写入界面框架运行库声明文件，请检查输出目录权限与磁盘空间");
        if (!writeTextFile(pathIn(folder, QStringLiteral("generated_framework_runtime.cpp")),
                           withBom(runtimeUnit)))
            return fail("无法写入界面框架运行库文件，请检查输出目录权限与磁盘空间");
        coreUnit = pchLine + QStringLiteral("#include \"generated_framework_runtime.h\"\n\n")
            + runtime.design;
    } else {
        // A runtime unit of an earlier build would define again what the core unit now contains,
        // so its source, objects and hashes go together.
        removeFiles(folder, runtimeFiles());
        coreUnit = pch ? pchLine + parts.core.mid(cut) : parts.core;
    }
    if (!writeTextFile(pathIn(folder, QStringLiteral("generated_framework.cpp")),
                       withBom(coreUnit)))
        return fail("无法写入界面框架实现文件，请检查输出目录权限与磁盘空间");
    QString controlsUnit;
    if (hasControls) {
        controlsUnit = (pch ? pchLine : QString())
            + QStringLiteral("#include \"generated_framework_decl.h\"\n\n") + parts.controls;
        if (!writeTextFile(pathIn(folder, QStringLiteral("generated_framework_controls.cpp")),
                           withBom(controlsUnit)))
            return fail("无法写入界面控件框架文件，请检查输出目录权限与磁盘空间");
    } else {
        // The old controls unit and its objects belong to a design that had this block.
        // controlsUnit stays empty, and its hash below is then that of the byte order mark alone.
        removeFiles(folder,
                    {QStringLiteral("generated_framework_controls.cpp"),
                     QStringLiteral("framework_controls.obj"),
                     QStringLiteral("framework_controls.o")});
    }
    // The dispatch unit is never written; its hash (of the empty unit) follows below.
    removeFiles(folder,
                {QStringLiteral("generated_framework_dispatch.cpp"),
                 QStringLiteral("framework_dispatch.obj"),
                 QStringLiteral("framework_dispatch_built.hash")});

    // The hashes include the mark that each unit is written with. An empty unit is thus not 0: the
    // bytes EF BB BF give 239 * 961 + 187 * 31 + 191 = 235667, which is what the dispatch hash
    // holds.
    const QByteArray bom = utf8BomBytes();
    // The core unit includes the runtime's header: a change of the runtime recompiles it.
    const QByteArray runtimeBytes = bom + runtimeUnit.toUtf8();
    const QByteArray core = bom + coreUnit.toUtf8()
        + (runtime.cut ? "\n\x01ZQ_FW_RUNTIME_SPLIT\x01\n" + runtimeBytes : QByteArray());
    const QByteArray controls = bom + controlsUnit.toUtf8();
    const QByteArray dispatch = bom;
    // The separators mark where a part ends. Without them, text that moves from the end of the
    // core to the start of the controls would leave the joined bytes, and so the hash, unchanged.
    const QByteArray whole = core + "\n\x01ZQ_FW_CTRL_SPLIT\x01\n" + controls
        + "\n\x01ZQ_FW_DISPATCH_SPLIT\x01\n" + dispatch;
    const auto hashOf = [](const QByteArray &bytes) { return QByteArray::number(textHash(bytes)); };
    writeBinaryFile(pathIn(folder, QStringLiteral("framework.hash")), hashOf(whole));
    writeBinaryFile(pathIn(folder, QStringLiteral("framework_core.hash")), hashOf(core));
    writeBinaryFile(pathIn(folder, QStringLiteral("framework_controls.hash")), hashOf(controls));
    writeBinaryFile(pathIn(folder, QStringLiteral("framework_dispatch.hash")), hashOf(dispatch));
    // Without a cut there is no such hash, as the branch above removed the one of an earlier
    // build.
    if (runtime.cut)
        writeBinaryFile(pathIn(folder, QStringLiteral("framework_runtime.hash")),
                        hashOf(runtimeBytes));

    QString unit = pch ? pchLine : QString();
    // These declarations may repeat what the header already says; C++ allows a function to be
    // declared more than once, so they only fill a gap if there is one.
    unit += QStringLiteral("// DA_ZOR_FRAMEWORK_SPLIT_V1\n"
                           "#include \"generated_framework_decl.h\"\n\n"
                           "// DA_ZOR_FRAMEWORK_SPLIT_MAIN_EXTERN_FALLBACK\n"
                           "extern void __ZQ_InitGlobalVariables();\n"
                           "extern void ZQ_InitGdiPlus();\n");
    if (!userPrototypes.isEmpty()) {
        unit += QStringLiteral("// DA_ZOR_USER_FUNC_DECL_FALLBACK_BEGIN\n") + userPrototypes;
        // Keeps the end marker on a line of its own instead of behind the last prototype.
        if (!userPrototypes.endsWith(QLatin1Char('\n')))
            unit += QLatin1Char('\n');
        unit += QStringLiteral("// DA_ZOR_USER_FUNC_DECL_FALLBACK_END\n\n");
    }
    unit += parts.entry;
    if (!writeTextFile(mainUnitPath, withBom(unit)))
        return fail("无法写入生成代码文件，请检查输出目录权限与磁盘空间");

    // Reached only when every checked write above succeeded. A block left by an earlier program
    // has then served its purpose.
    QFile::remove(pathIn(folder, splitBlockFile));
    removeAfterMainUnit(folder, pch, uiBackend);
    return true;
}

// Returns to one unit that holds the whole program with its preamble, without an include of pch.h.
// The result tells whether that unit could be written.
bool writeSplitFallback(const QString &folder, const QString &mainUnitPath, const QString &program)
{
    // Written first, so the split is not tried again for this program even if a later step here
    // fails.
    writeBinaryFile(pathIn(folder, splitBlockFile), hashText(program).toUtf8());
    QStringList names;
    for (const QString &name : splitLayoutFiles()) {
        if (!name.startsWith(QLatin1String("user_source")))
            names << name;
    }
    // These objects may come from the main unit of the split, which lacks the framework; the
    // complete unit has to be compiled anew.
    names << QStringLiteral("main.obj") << QStringLiteral("main.o");
    removeFiles(folder, names);
    return writeTextFile(mainUnitPath, withBom(program));
}

// To be called only after a successful build, with the executable in its final place: its stamp is
// taken here and vouches for whatever file is found.
void writeGoodBuildFiles(const QString &folder, const QString &exePath, const QString &contentHash,
                         const QString &normalizedHash, const QString &inputsHash,
                         const QString &program)
{
    // Two lines, the exact hash first and the one that ignores white space second; a reader
    // depends on this order.
    writeTextFile(pathIn(folder, QStringLiteral(".zq_code_hash")),
                  (contentHash + QLatin1Char('\n') + normalizedHash + QLatin1Char('\n')).toUtf8());
    writeTextFile(pathIn(folder, QStringLiteral(".zq_inputs_hash")), inputsHash.toUtf8());
    // The executable need not lie in the build folder, so the version file goes beside the
    // executable and its folder is created when absent.
    const QString exeFolder = QFileInfo(exePath).absolutePath();
    QDir().mkpath(exeFolder);
    writeTextFile(pathIn(exeFolder, QStringLiteral(".zq_codegen_version")),
                  QByteArray::number(codegenVersion));
    writeTextFile(pathIn(folder, QStringLiteral("exe.hash")), executableStamp(exePath).toUtf8());
    // Written last, after the stamp of the executable. isUnchangedOnDisk needs both, so after
    // writeSingleFileBuild removed the two, an interruption before this line leads to a new build.
    writeTextFile(pathIn(folder, QStringLiteral("source.hash")),
                  hashText(program + sourceHashVersionTag()).toUtf8());
}

} // namespace BuildFolder
