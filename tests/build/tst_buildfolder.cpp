/*
 * Checks with Qt Test how BuildFolder names, creates, fills and clears the folder a program is
 * built in. The tests work on real files: init() supplies a new temporary directory, touch()
 * plants files that hold "old", a call into BuildFolder follows, and read() or QFile::exists()
 * shows what was rewritten, kept or removed. Expected contents are compared byte for byte,
 * including the UTF-8 byte-order mark the writers put first. The split tests pass a program
 * through splitFrameworkProgram() and hand the resulting parts to the writer together with the
 * whole program. Several tests build on files left by their own earlier steps, so the order of
 * calls inside them matters.
 */
#include "buildfingerprint.h"
#include "buildfolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The build folder of a single-file build: names, the precompiled-header pair, the main unit,
// the files of other layouts and back-ends, and the on-disk shortcut.
class TestBuildFolder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test treats this name specially: it runs before each test function and again before each
    // data row, and is not a test itself.
    void init();
    // A slot ending in _data fills the table for the slot of the same name without the suffix,
    // which then runs once per row. Renaming one of the two without the other breaks the pairing.
    void names_data();
    void names();
    void normalisation_data();
    void normalisation();
    void folders();
    void shortPreambleHasNoPrecompiledHeader();
    void longPreambleGetsThePair();
    void unchangedPreambleKeepsThePair();
    void sharedPreambleLeavesOnlyItsHash();
    void otherLayoutsAndBackendsAreRemoved();
    void unwritableMainUnitFails();
    void onDiskShortcut();
    void linkedFolderIsRefused_data();
    void linkedFolderIsRefused();
    void projectReachedThroughALinkBuilds();
    void unstartablePathIsRefused_data();
    void unstartablePathIsRefused();
    void splitDecision_data();
    void splitDecision();
    void splitCuts_data();
    void splitCuts();
    void splitBuildFiles();
    void splitBuildCutsTheRuntime();
    void failedSplitFallsBackAndBlocks();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Creates the files or truncates existing ones, so a file that still reads "old" after a build
    // call was not written again. QVERIFY returns from the function it stands in, so a failed open
    // ends this helper and marks the test as failed.
    void touch(const QStringList &names)
    {
        for (const QString &name : names) {
            QFile f(path(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("old");
        }
    }
    // A missing file and an empty one both give an empty array. Tests that care about the
    // difference ask QFile::exists() instead.
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs the single-file writer without a Preamble argument, so a long preamble gets its pch.h
    // in the build folder itself. The main unit's name follows from the backend, and error and
    // warnings are dropped; tests that look at the message call the writer directly.
    bool write(const QString &program, const QString &backend = QStringLiteral("win32"))
    {
        QString error;
        QStringList warnings;
        return BuildFolder::writeSingleFileBuild(
            m_dir->path(), path(BuildFolder::mainUnitName(backend)), program, QStringLiteral("源"),
            backend, QString(), &error, &warnings);
    }
    // A preamble of more than 200 characters.
    static QString longPreamble()
    {
        // Ten lines of 29 characters and two of 30 (the numbers 10 and 11) make 350 characters,
        // well past the 200. The short preamble used elsewhere, one include of windows.h with its
        // line break, has 21.
        QString p;
        for (int i = 0; i < 12; ++i)
            p += QStringLiteral("#include <header_number_%1.h>\n").arg(i);
        return p;
    }

    // Owns the directory of the running test. Destroying the QTemporaryDir deletes the directory
    // with its contents, so nothing written below path() outlives the test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestBuildFolder::init()
{
    // The assignment drops the directory of the previous test or data row, so no planted file
    // carries over from one to the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestBuildFolder::names_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("exe");
    QTest::addColumn<QString>("unit");
    QTest::newRow("no project") << ""
                                << "win32"
                                << "program.exe"
                                << "main.cpp";
    // zqwin shares main.cpp with win32, while the other three backends in this table have a prefix
    // of their own. That is why a change of backend can leave another backend's main unit in the
    // folder.
    QTest::newRow("Demo") << "/p/Demo"
                          << "zqwin"
                          << "Demo.exe"
                          << "main.cpp";
    // A trailing slash must not yield an empty name: "/p/演示/" still gives "演示.exe", non-ASCII
    // characters included.
    QTest::newRow("trailing slash") << "/p/演示/"
                                    << "dezu"
                                    << "演示.exe"
                                    << "dezu_main.cpp";
    QTest::newRow("wx") << "/p/W"
                        << "wxwidgets"
                        << "W.exe"
                        << "wx_main.cpp";
    QTest::newRow("d2d") << "/p/D"
                         << "d2dwin"
                         << "D.exe"
                         << "d2d_main.cpp";
}

void TestBuildFolder::names()
{
    QFETCH(QString, project);
    QFETCH(QString, backend);
    QFETCH(QString, exe);
    QFETCH(QString, unit);
    QCOMPARE(BuildFolder::executableName(project), exe);
    QCOMPARE(BuildFolder::mainUnitName(backend), unit);
}

// Platform and configuration become folder names, so any spelling has to end in a known one. Case
// is folded, and an empty or unknown value falls back: "arm64" and "profile" give x64/release,
// just as two empty strings do.
void TestBuildFolder::normalisation_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<QString>("folder");
    QTest::newRow("empty") << ""
                           << ""
                           << "x64/release";
    QTest::newRow("upper case") << "X86"
                                << "Debug"
                                << "x86/debug";
    QTest::newRow("unknown") << "arm64"
                             << "profile"
                             << "x64/release";
}

void TestBuildFolder::normalisation()
{
    QFETCH(QString, platform);
    QFETCH(QString, configuration);
    QFETCH(QString, folder);
    QCOMPARE(BuildFolder::normalizedPlatform(platform) + QLatin1Char('/')
                 + BuildFolder::normalizedConfiguration(configuration),
             folder);
}

void TestBuildFolder::folders()
{
    QString error;
    // With a project, the folder lies inside it as build/platform/configuration. The project
    // folder does not exist yet here, so the call has to create the whole chain, which the next
    // check confirms.
    QCOMPARE(BuildFolder::prepareFolder(path(QStringLiteral("Demo")), QStringLiteral("x86"),
                                        QStringLiteral("debug"), &error),
             path(QStringLiteral("Demo/build/x86/debug")));
    QVERIFY(QFileInfo(path(QStringLiteral("Demo/build/x86/debug"))).isDir());

    // Without a project: the user's private folder, never a shared one in the temporary folder.
    const QByteArray cache = qgetenv("XDG_CACHE_HOME");
    // The private folder is found through XDG_CACHE_HOME. Pointing it into the temporary directory
    // keeps the test out of the user's real cache and makes the resulting path predictable.
    qputenv("XDG_CACHE_HOME", path(QStringLiteral("cache")).toUtf8());
    // Each single file has a folder of its own, keyed by its path: two windows building two
    // files never replace each other's program.exe.
    const QString folder
        = BuildFolder::prepareFolder(QString(), QStringLiteral("x64"), QStringLiteral("release"),
                                     &error, QStringLiteral("/home/u/甲.zc"));
    // Same file with a redundant "/./" in its path. The path has to be cleaned before it becomes
    // the key, or one file would get two build folders. The test creates none of these source
    // files; the key comes from the path.
    const QString same
        = BuildFolder::prepareFolder(QString(), QStringLiteral("x64"), QStringLiteral("release"),
                                     &error, QStringLiteral("/home/u/./甲.zc"));
    const QString other
        = BuildFolder::prepareFolder(QString(), QStringLiteral("x64"), QStringLiteral("release"),
                                     &error, QStringLiteral("/home/u/乙.zc"));
    // Unnamed text: each program a folder of its own.
    const QString unnamed
        = BuildFolder::prepareFolder(QString(), QStringLiteral("x64"), QStringLiteral("release"),
                                     &error, QString(), QStringLiteral("输出(1)"));
    const QString otherUnnamed
        = BuildFolder::prepareFolder(QString(), QStringLiteral("x64"), QStringLiteral("release"),
                                     &error, QString(), QStringLiteral("输出(2)"));
    // Put back before the checks on the results, because a failing check returns from the method
    // at once and would leave later tests with the redirected cache.
    qputenv("XDG_CACHE_HOME", cache);
    QVERIFY2(QRegularExpression(QStringLiteral("/text-[0-9a-f]{16}/x64/release$"))
                 .match(unnamed)
                 .hasMatch(),
             qPrintable(unnamed));
    // An empty string is what prepareFolder() returns when it refuses, and it would differ from
    // the other folder too, so emptiness is ruled out separately.
    QVERIFY(otherUnnamed != unnamed && !otherUnnamed.isEmpty());
    // The last 28 characters are the 16 hexadecimal digits of the key and the 12 of
    // "/x64/release". What remains is the fixed part of the path, up to and including "file-".
    QCOMPARE(folder.left(folder.size() - 28), path(QStringLiteral("cache/zelqora/build/file-")));
    QVERIFY2(QRegularExpression(QStringLiteral("/file-[0-9a-f]{16}/x64/release$"))
                 .match(folder)
                 .hasMatch(),
             qPrintable(folder));
    QCOMPARE(same, folder);
    QVERIFY(other != folder);
    QVERIFY(QFileInfo(folder).isDir() && QFileInfo(other).isDir());
    // The mask leaves just the read bits of group and others, and both have to be clear: generated
    // code in the cache is readable by its owner alone.
    QCOMPARE(QFileInfo(path(QStringLiteral("cache/zelqora"))).permissions()
                 & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
}

// A preamble at or below the limit stays in the main unit, and what an earlier build with a long
// preamble left behind has to go.
void TestBuildFolder::shortPreambleHasNoPrecompiledHeader()
{
    // Plants the leftovers of both compilers: pch.pch and pch.obj belong to MSVC, pch.h.gch to
    // GCC, which picks it up by itself whenever "pch.h" is included. A stale one left here could
    // be used for the wrong preamble.
    touch({QStringLiteral("pch.h"), QStringLiteral("pch.cpp"), QStringLiteral("pch.obj"),
           QStringLiteral("pch.pch"), QStringLiteral(".pch_hash"), QStringLiteral("pch.h.gch"),
           QStringLiteral(".pch_gch_hash")});
    QVERIFY(write(QStringLiteral("#include <windows.h>\nint x;\n")));
    QCOMPARE(read(QStringLiteral("main.cpp")),
             QByteArray("\xEF\xBB\xBF#include <windows.h>\nint x;\n"));
    for (const char *name :
         {"pch.h", "pch.cpp", "pch.obj", "pch.pch", ".pch_hash", "pch.h.gch", ".pch_gch_hash"})
        QVERIFY2(!QFile::exists(path(QLatin1String(name))), name);
}

// The preamble moves out of the main unit into pch.h, and one include of "pch.h" takes its place.
// pch.cpp holds just that include, giving the compiler a unit from which to create the precompiled
// header.
void TestBuildFolder::longPreambleGetsThePair()
{
    // No .pch_hash is planted, so nothing shows which preamble these two files were compiled from,
    // and the writer has to drop them.
    touch({QStringLiteral("pch.pch"), QStringLiteral("pch.obj")});
    const QString preamble = longPreamble();
    QVERIFY(write(preamble + QStringLiteral("int x;\n")));
    QCOMPARE(read(QStringLiteral("pch.h")), QByteArray("\xEF\xBB\xBF") + preamble.toUtf8());
    QCOMPARE(read(QStringLiteral("pch.cpp")), QByteArray("\xEF\xBB\xBF#include \"pch.h\"\n"));
    QCOMPARE(read(QStringLiteral("main.cpp")),
             QByteArray("\xEF\xBB\xBF#include \"pch.h\"\nint x;\n"));
    // The hash covers the preamble text without the byte-order mark that pch.h starts with. The
    // next build compares against it to decide whether the pair can stay.
    QCOMPARE(read(QStringLiteral(".pch_hash")), BuildFolder::hashText(preamble).toUtf8());
    // The old compiled header belongs to another preamble.
    QVERIFY(!QFile::exists(path(QStringLiteral("pch.pch"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("pch.obj"))));
}

void TestBuildFolder::unchangedPreambleKeepsThePair()
{
    const QString preamble = longPreamble();
    QVERIFY(write(preamble + QStringLiteral("int x;\n")));
    // Planted after the first write, so .pch_hash still matches the preamble while the files
    // themselves hold "old". If the second write touched either of them, the content would show
    // it.
    touch({QStringLiteral("pch.pch"), QStringLiteral("pch.h")});
    // Only the code after the preamble changes, so main.cpp is rewritten and the precompiled pair
    // is not.
    QVERIFY(write(preamble + QStringLiteral("int y;\n")));
    QCOMPARE(read(QStringLiteral("pch.h")), QByteArray("old")); // not written again
    QCOMPARE(read(QStringLiteral("pch.pch")), QByteArray("old"));
    QCOMPARE(read(QStringLiteral("main.cpp")),
             QByteArray("\xEF\xBB\xBF#include \"pch.h\"\nint y;\n"));
    // A MinGW build of the same folder took pch.h away (its preamble is shared): the pair is
    // written again.
    QFile::remove(path(QStringLiteral("pch.h")));
    // A matching hash is not enough: with pch.h gone the pair has to be written anew even though
    // .pch_hash agrees. pch.pch goes as well, since it was compiled from the earlier file.
    QVERIFY(write(preamble + QStringLiteral("int z;\n")));
    QCOMPARE(read(QStringLiteral("pch.h")), QByteArray("\xEF\xBB\xBF") + preamble.toUtf8());
    QVERIFY(!QFile::exists(path(QStringLiteral("pch.pch"))));
}

// Passing a Preamble as the last argument asks the writer to hand the preamble back instead of
// writing pch.h beside the units. The caller gets the text, and the folder keeps .pch_shared_hash
// as its record of it.
void TestBuildFolder::sharedPreambleLeavesOnlyItsHash()
{
    touch({QStringLiteral("pch.h"), QStringLiteral("pch.cpp"), QStringLiteral("pch.h.gch"),
           QStringLiteral(".pch_gch_hash")});
    const QString preamble = longPreamble();
    QString error;
    QStringList warnings;
    BuildFolder::Preamble shared;
    QVERIFY(BuildFolder::writeSingleFileBuild(
        m_dir->path(), path(QStringLiteral("main.cpp")), preamble + QStringLiteral("int x;\n"),
        QStringLiteral("源"), QStringLiteral("win32"), QString(), &error, &warnings, &shared));
    QCOMPARE(shared.text, preamble);
    // The main unit looks the same as with a local pair. The include of "pch.h" is resolved
    // elsewhere, through the compiler's search path.
    QCOMPARE(read(QStringLiteral("main.cpp")),
             QByteArray("\xEF\xBB\xBF#include \"pch.h\"\nint x;\n"));
    // No pch.h here: the units' "pch.h" would find it before the shared one.
    for (const char *gone : {"pch.h", "pch.cpp", "pch.h.gch", ".pch_gch_hash"})
        QVERIFY2(!QFile::exists(path(QLatin1String(gone))), gone);
    QCOMPARE(read(QStringLiteral(".pch_shared_hash")), BuildFolder::hashText(preamble).toUtf8());

    // A short preamble is no precompiled one.
    BuildFolder::Preamble none;
    // Same folder, now with the 21-character preamble. An empty text tells the caller there is
    // nothing to precompile, and the .pch_shared_hash of the write above has to disappear with it.
    QVERIFY(BuildFolder::writeSingleFileBuild(m_dir->path(), path(QStringLiteral("main.cpp")),
                                              QStringLiteral("#include <windows.h>\nint x;\n"),
                                              QStringLiteral("源"), QStringLiteral("win32"),
                                              QString(), &error, &warnings, &none));
    QVERIFY(none.text.isEmpty());
    QVERIFY(!QFile::exists(path(QStringLiteral(".pch_shared_hash"))));
}

void TestBuildFolder::otherLayoutsAndBackendsAreRemoved()
{
    // The order counts: the first ten entries must be removed by the build below, and the last two
    // must survive it. Add a removable name before d2d_main.cpp and raise the count passed to
    // mid() accordingly.
    const QStringList stale = {
        QStringLiteral("generated_framework.cpp"),
        QStringLiteral("framework_core_built.hash"),
        QStringLiteral("user_source.hash"),
        QStringLiteral("user_control_99.obj"),
        QStringLiteral("control_0_built.hash"),
        QStringLiteral("events_built.hash"),
        QStringLiteral("generated_base.h"),
        QStringLiteral("main.cpp"),
        QStringLiteral("main.obj"),
        QStringLiteral("dezu_main.cpp"),
        QStringLiteral("d2d_main.cpp"),
        QStringLiteral("framework_split_blocked.hash"),
    };
    touch(stale);
    // A wxwidgets build writes wx_main.cpp, so main.cpp and dezu_main.cpp are leftovers of other
    // backends here. An object file such as main.obj goes too, or it could stand in for a unit
    // that no longer exists.
    QVERIFY(write(QStringLiteral("int x;\n"), QStringLiteral("wxwidgets")));
    QVERIFY(QFile::exists(path(QStringLiteral("wx_main.cpp"))));
    QVERIFY(QFile::exists(path(QStringLiteral("d2d_main.cpp"))));
    // The block record has to outlive a single-file build. A program whose split failed is built
    // in this layout, and losing the record would make the next build try the split again.
    QVERIFY(QFile::exists(path(QStringLiteral("framework_split_blocked.hash"))));
    for (const QString &name : stale.mid(0, 10))
        QVERIFY2(!QFile::exists(path(name)), qPrintable(name));

    touch({QStringLiteral("generated_framework_decl.h"), QStringLiteral("runtime_built.hash"),
           QStringLiteral("framework_main.hash")});
    // This list is applied before the on-disk shortcut is considered, so it must not name a file
    // the shortcut may still need. framework_main.hash is therefore absent from it.
    BuildFolder::removeFiles(m_dir->path(), BuildFolder::staleFilesBeforeShortcut());
    QVERIFY(!QFile::exists(path(QStringLiteral("generated_framework_decl.h"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("runtime_built.hash"))));
    // Removed only after the main unit, which the shortcut may spare.
    QVERIFY(QFile::exists(path(QStringLiteral("framework_main.hash"))));
}

void TestBuildFolder::unwritableMainUnitFails()
{
    // A directory cannot be opened for writing by any user, so this fails even when the tests run
    // as root, where cleared permission bits would not stop the write.
    QVERIFY(QDir().mkpath(path(QStringLiteral("main.cpp")))); // a folder in the unit's place
    QString error;
    QStringList warnings;
    QVERIFY(!BuildFolder::writeSingleFileBuild(
        m_dir->path(), path(QStringLiteral("main.cpp")), QStringLiteral("int x;\n"), QString(),
        QStringLiteral("win32"), QString(), &error, &warnings));
    QCOMPARE(error, QStringLiteral("无法写入生成代码文件，请检查输出目录权限与磁盘空间"));
}

// Follows one executable through its life: recorded by a good build, accepted as unchanged, then
// rejected after each kind of change, and finally disowned as soon as another build starts.
void TestBuildFolder::onDiskShortcut()
{
    const QString program = QStringLiteral("int x;\n");
    const QString exe = path(QStringLiteral("program.exe"));
    // The executable has to exist before the record is written, because its size and SHA-256 are
    // taken from the file on disk.
    touch({QStringLiteral("program.exe")});
    BuildFolder::writeGoodBuildFiles(m_dir->path(), exe, QStringLiteral("a"), QStringLiteral("b"),
                                     QStringLiteral("123"), program);
    // The two code hashes are stored one per line in a single file, each with a line break after
    // it, while the inputs hash is stored bare.
    QCOMPARE(read(QStringLiteral(".zq_code_hash")), QByteArray("a\nb\n"));
    QCOMPARE(read(QStringLiteral(".zq_inputs_hash")), QByteArray("123"));
    QCOMPARE(read(QStringLiteral(".zq_codegen_version")), QByteArray("1144"));
    // textHash of the program with "\n//ZQ_CODEGEN_VERSION=1144", in decimal.
    QCOMPARE(read(QStringLiteral("source.hash")), QByteArray("1699984661"));

    // The size and SHA-256 of the executable the good build left ("old").
    QCOMPARE(read(QStringLiteral("exe.hash")),
             QByteArray("3 cba06b5736faf67e54b07b561eae94395e774c517a7d910a54369e1263ccfbd4"));

    QVERIFY(BuildFolder::isUnchangedOnDisk(m_dir->path(), exe, program));
    // One added space is enough to reject the shortcut: the program is compared through the hash
    // in source.hash, not by meaning.
    QVERIFY(!BuildFolder::isUnchangedOnDisk(m_dir->path(), exe, program + QLatin1Char(' ')));
    // Another executable of the same size (a stopped build's, another build's) is not trusted.
    {
        // The inner block closes the file, and so flushes it, before the check reads it. "new" has
        // three bytes like "old", so the size still agrees and the SHA-256 alone tells them apart.
        QFile f(exe);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("new");
    }
    QVERIFY(!BuildFolder::isUnchangedOnDisk(m_dir->path(), exe, program));
    QVERIFY(QFile::remove(exe));
    QVERIFY(!BuildFolder::isUnchangedOnDisk(m_dir->path(), exe, program)); // no executable

    // The next build's tools run: until it ends well nothing vouches for an executable.
    touch({QStringLiteral("program.exe")});
    QVERIFY(write(QStringLiteral("int y;\n")));
    QVERIFY(!QFile::exists(path(QStringLiteral("source.hash"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("exe.hash"))));
    QVERIFY(!BuildFolder::isUnchangedOnDisk(m_dir->path(), exe, program));
}

// Each row turns one level between the project folder and the build folder into a link, since a
// link at any of them leads the build's writes somewhere else.
void TestBuildFolder::linkedFolderIsRefused_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("build") << "build";
    QTest::newRow("platform") << "build/x64";
    QTest::newRow("configuration") << "build/x64/release";
}

// A build folder (or one on its way from the project folder) that is a link would have the
// build delete and overwrite the files it points to.
void TestBuildFolder::linkedFolderIsRefused()
{
    QFETCH(QString, link);
    // These lie in the directory the link will point to. main.cpp is a name the build itself
    // writes and removes, and user.lib stands for a file that has nothing to do with it.
    touch({QStringLiteral("main.cpp"), QStringLiteral("user.lib")});
    const QString project = path(QStringLiteral("项目/Demo"));
    // Creates the real folders above the link and nothing at its own place, or the link could not
    // be made. For "build/x64" that is the project folder with a real build folder inside.
    QVERIFY(QDir().mkpath(QFileInfo(project + QLatin1Char('/') + link).absolutePath()));
    QVERIFY(QFile::link(m_dir->path(), project + QLatin1Char('/') + link));
    QString error;
    // Refusal is an empty path plus a message. The message names the link itself, not the full
    // build folder, so the user knows which one to delete.
    QCOMPARE(BuildFolder::prepareFolder(project, QStringLiteral("x64"), QStringLiteral("release"),
                                        &error),
             QString());
    QCOMPARE(error,
             QStringLiteral("编译目录 %1 是一个链接，为免删除或覆盖其他位置的文件，"
                            "已拒绝生成；请删除该链接")
                 .arg(project + QLatin1Char('/') + link));
    QCOMPARE(read(QStringLiteral("main.cpp")), QByteArray("old"));
    QCOMPARE(read(QStringLiteral("user.lib")), QByteArray("old"));
}

// A project opened through a link to its folder builds in its own build folder.
void TestBuildFolder::projectReachedThroughALinkBuilds()
{
    // The check for links starts below the project folder; the project folder itself may be one.
    // The result keeps the spelling the caller used, with "alias" in it rather than the link's
    // target.
    const QString project = path(QStringLiteral("Demo"));
    QVERIFY(QDir().mkpath(project));
    QVERIFY(QFile::link(project, path(QStringLiteral("alias"))));
    QString error;
    QCOMPARE(BuildFolder::prepareFolder(path(QStringLiteral("alias")), QStringLiteral("x86"),
                                        QStringLiteral("debug"), &error),
             path(QStringLiteral("alias/build/x86/debug")));
    QVERIFY(error.isEmpty());
}

void TestBuildFolder::unstartablePathIsRefused_data()
{
    QTest::addColumn<QString>("character");
    // These are legal in a Linux file name but not in a Windows one, where the backslash is a
    // separator. The character serves as the row's tag too, so a failure names it.
    for (const char *c : {"\"", "\\", "*", "?", "|", "<"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

// Wine cannot start a program below such a folder (exit 53): the build refuses before it runs.
void TestBuildFolder::unstartablePathIsRefused()
{
    QFETCH(QString, character);
    const QString project = path(QStringLiteral("演示") + character + QStringLiteral("1"));
    QString error;
    QCOMPARE(BuildFolder::prepareFolder(project, QStringLiteral("x64"), QStringLiteral("release"),
                                        &error),
             QString());
    // Giving both values to one arg() call replaces %1 and %2 in a single pass, so a percent sign
    // inside the project path would not be taken for a placeholder.
    QCOMPARE(error,
             QStringLiteral("项目路径 %1 含有字符「%2」，Windows 程序无法从这里启动；"
                            "请把项目移到路径不含该字符的文件夹")
                 .arg(project, character));
    // The refusal has to come before any folder is created, or an unusable project path would
    // leave empty folders behind.
    QVERIFY(!QFileInfo::exists(project));
}

namespace {

// The shape of a generated Win32 program, section by section, as far as the cuts read it.
const char *const splitProgram
    = "#include <windows.h>\n"
      "// User function forward declarations (after Array3D / before rest of runtime)\n"
      "int 求和(int n);\n"
      "\n"
      "int ZQ_Runtime() { return 1; }\n"
      "// User-defined functions\n"
      "int g_total = 0;\n"
      "int 求和(int n) { return n; }\n"
      "// Event handler declarations\n"
      "void On_Main_Create();\n"
      "\n"
      "// DA_ZOR_CREATECONTROLS_BEGIN\n"
      "void CreateControls(HWND hwnd) {\n"
      "    (void)hwnd;\n"
      "}\n"
      "// DA_ZOR_CREATECONTROLS_END\n"
      "\n"
      "static void ZQ_Tail() {}\n"
      "int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) { return 0; }\n";

} // namespace

// MinGW splits unless turned off, MSVC splits only when asked to, and the off switch wins when
// both are set. The d2dwin and dezu rows stay unsplit even with MinGW, and for d2dwin even with
// the opt-in set.
void TestBuildFolder::splitDecision_data()
{
    QTest::addColumn<bool>("minGW");
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("enable");
    QTest::addColumn<QString>("disable");
    QTest::addColumn<bool>("wanted");
    QTest::newRow("MinGW by default")
        << true << QStringLiteral("win32") << QString() << QString() << true;
    QTest::newRow("MinGW zqwin") << true << QStringLiteral("zqwin") << QString() << QString()
                                 << true;
    QTest::newRow("MinGW turned off")
        << true << QStringLiteral("win32") << QString() << QStringLiteral("1") << false;
    // The off switch counts by its value, not by being present: "0" leaves the split on.
    QTest::newRow("MinGW other value")
        << true << QStringLiteral("win32") << QString() << QStringLiteral("0") << true;
    QTest::newRow("MSVC without opt-in")
        << false << QStringLiteral("win32") << QString() << QString() << false;
    QTest::newRow("MSVC opted in")
        << false << QStringLiteral("win32") << QStringLiteral("1") << QString() << true;
    QTest::newRow("MSVC both switches")
        << false << QStringLiteral("win32") << QStringLiteral("1") << QStringLiteral("1") << false;
    QTest::newRow("Direct2D never")
        << true << QStringLiteral("d2dwin") << QStringLiteral("1") << QString() << false;
    QTest::newRow("dezu never") << true << QStringLiteral("dezu") << QString() << QString()
                                << false;
}

void TestBuildFolder::splitDecision()
{
    QFETCH(bool, minGW);
    QFETCH(QString, backend);
    QFETCH(QString, enable);
    QFETCH(QString, disable);
    QFETCH(bool, wanted);
    // An empty cell means the variable is absent, so it is removed rather than set to an empty
    // value. This also shields the rows from whatever the environment of the test run contains.
    const auto set = [](const char *name, const QString &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    };
    set("DA_ZOR_ENABLE_FRAMEWORK_SPLIT", enable);
    set("DA_ZOR_DISABLE_FRAMEWORK_SPLIT", disable);
    const bool got = BuildFolder::frameworkSplitWanted(minGW, backend);
    // Both variables are cleared before the comparison, because a failing QCOMPARE returns at once
    // and would leave them set for the tests that follow.
    qunsetenv("DA_ZOR_ENABLE_FRAMEWORK_SPLIT");
    qunsetenv("DA_ZOR_DISABLE_FRAMEWORK_SPLIT");
    QCOMPARE(got, wanted);
}

// The program is cut into three parts: the user's functions and the entry point form one, the text
// between the CREATECONTROLS markers another, and the core keeps the rest in its original order.
void TestBuildFolder::splitCuts_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("prototypes");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QString>("core");
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QString>("entry");

    const QString whole = QString::fromUtf8(splitProgram);
    const QString entryPoint = QStringLiteral(
        "int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) { return 0; }\n");
    // The user section runs from its heading to the next one, "// Event handler declarations". It
    // moves out of the middle of the program to stand before wWinMain in the entry part.
    const QString userCode = QString::fromUtf8("// User-defined functions\n"
                                               "int g_total = 0;\n"
                                               "int 求和(int n) { return n; }\n");
    // The prototype handed in is taken out of the core, while the heading above it stays. The
    // marker lines vanish with the controls, and the blank lines on both sides of the block shrink
    // to one.
    QTest::newRow("all cuts")
        << whole << QString::fromUtf8("int 求和(int n);\n") << true
        << QStringLiteral("#include <windows.h>\n"
                          "// User function forward declarations (after Array3D / before rest of "
                          "runtime)\n"
                          "\n"
                          "int ZQ_Runtime() { return 1; }\n"
                          "// Event handler declarations\n"
                          "void On_Main_Create();\n"
                          "\n"
                          "static void ZQ_Tail() {}\n")
        << QStringLiteral("void CreateControls(HWND hwnd) {\n    (void)hwnd;\n}")
        << userCode + entryPoint;

    // Prototypes that the section does not hold as given stay where they are.
    QString noMarkers = whole;
    // With the end marker missing there is no telling where the block stops, so nothing is cut:
    // the begin marker and CreateControls() stay in the core and the controls part is empty. The
    // program is still split at its other places.
    noMarkers.remove(QStringLiteral("// DA_ZOR_CREATECONTROLS_END\n"));
    QTest::newRow("no end marker, other prototypes")
        << noMarkers << QStringLiteral("int other();\n") << true
        << QString::fromUtf8("#include <windows.h>\n"
                             "// User function forward declarations (after Array3D / before rest "
                             "of runtime)\n"
                             "int 求和(int n);\n"
                             "\n"
                             "int ZQ_Runtime() { return 1; }\n"
                             "// Event handler declarations\n"
                             "void On_Main_Create();\n"
                             "\n"
                             "// DA_ZOR_CREATECONTROLS_BEGIN\n"
                             "void CreateControls(HWND hwnd) {\n"
                             "    (void)hwnd;\n"
                             "}\n"
                             "\n"
                             "static void ZQ_Tail() {}\n")
        << QString() << userCode + entryPoint;

    QString noEntry = whole;
    // The split needs wWinMain to find where the entry part starts. With plain WinMain there is no
    // such place, and the whole program stays in one piece.
    noEntry.replace(QStringLiteral("int WINAPI wWinMain(HINSTANCE hInstance"),
                    QStringLiteral("int WINAPI WinMain(HINSTANCE hInstance"));
    QTest::newRow("no wide entry")
        << noEntry << QString() << false << QString() << QString() << QString();
    // The entry point stands at the very start, so there is nothing in front of it that could
    // become the core.
    QTest::newRow("entry on the first line")
        << entryPoint << QString() << false << QString() << QString() << QString();
}

void TestBuildFolder::splitCuts()
{
    QFETCH(QString, program);
    QFETCH(QString, prototypes);
    QFETCH(bool, split);
    const BuildFolder::FrameworkSplit parts
        = BuildFolder::splitFrameworkProgram(program, prototypes);
    QCOMPARE(parts.split, split);
    // A program that was not split has no parts to compare; the empty strings in those rows are
    // placeholders.
    if (!split)
        return;
    QTEST(parts.core, "core");
    QTEST(parts.controls, "controls");
    QTEST(parts.entry, "entry");
}

void TestBuildFolder::splitBuildFiles()
{
    const QString program = longPreamble() + QString::fromUtf8(splitProgram);
    const QString prototypes = QString::fromUtf8("int 求和(int n);\n");
    // Three kinds of leftover: the record of an earlier failed split, a unit of another layout and
    // the main unit of another backend. A split build has to clear them, as the last loop checks.
    touch({QStringLiteral("framework_split_blocked.hash"), QStringLiteral("user_entry.cpp"),
           QStringLiteral("dezu_main.cpp")});
    const BuildFolder::FrameworkSplit parts
        = BuildFolder::splitFrameworkProgram(program, prototypes);
    QVERIFY(parts.split);
    QString error;
    QStringList warnings;
    QVERIFY2(BuildFolder::writeFrameworkSplitBuild(
                 m_dir->path(), path(QStringLiteral("main.cpp")), program, parts,
                 QStringLiteral("源"), prototypes, QString(),
                 [](QString &header) { header += QStringLiteral("#define IDC_CTRL_1 1001\n"); },
                 QStringLiteral("win32"), QString(), &error, &warnings),
             qPrintable(error));

    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray main = read(QStringLiteral("main.cpp"));
    // The main unit is the entry part with its declarations in front. The functions it calls now
    // live in other units, so it needs the shared header, the extern lines and the user prototypes
    // ahead of the user's code.
    QVERIFY(main.startsWith(bom
                            + "#include \"pch.h\"\n\n"
                              "// DA_ZOR_FRAMEWORK_SPLIT_V1\n"
                              "#include \"generated_framework_decl.h\"\n\n"
                              "// DA_ZOR_FRAMEWORK_SPLIT_MAIN_EXTERN_FALLBACK\n"
                              "extern void __ZQ_InitGlobalVariables();\n"
                              "extern void ZQ_InitGdiPlus();\n"
                              "// DA_ZOR_USER_FUNC_DECL_FALLBACK_BEGIN\n"
                              "int 求和(int n);\n"
                              "// DA_ZOR_USER_FUNC_DECL_FALLBACK_END\n\n"
                              "// User-defined functions\n"
                              "int g_total = 0;\n"));
    QVERIFY(main.endsWith("int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) "
                          "{ return 0; }\n"));

    const QByteArray core = read(QStringLiteral("generated_framework.cpp"));
    QVERIFY(core.startsWith(bom + "#include \"pch.h\"\n\n"));
    QVERIFY(core.contains("int ZQ_Runtime()"));
    // The user's global is defined in the main unit. A second definition in the core would make
    // the linker report a duplicate symbol.
    QVERIFY(!core.contains("g_total"));
    QVERIFY(!core.contains("CreateControls"));
    QVERIFY(!core.contains("header_number_"));
    // The controls unit ends at the closing brace with no line break, exactly as the split
    // delivered it. Its hash depends on these bytes, so an added newline would change the number
    // expected below.
    QCOMPARE(read(QStringLiteral("generated_framework_controls.cpp")),
             bom
                 + "#include \"pch.h\"\n\n#include \"generated_framework_decl.h\"\n\n"
                   "void CreateControls(HWND hwnd) {\n    (void)hwnd;\n}");
    QVERIFY(
        read(QStringLiteral("generated_framework_guarantee.h")).startsWith(bom + "#pragma once\n"));
    QVERIFY(read(QStringLiteral("generated_framework_guarantee.h"))
                .endsWith("#define IDC_CTRL_1 1001\n"));
    const QByteArray decl = read(QStringLiteral("generated_framework_decl.h"));
    // Guarded by a macro too: g++ forgets "#pragma once" of a header held by a precompiled one.
    QVERIFY(decl.startsWith(bom
                            + "#pragma once\n#ifndef ZQ_GENERATED_FRAMEWORK_DECL_H\n"
                              "#define ZQ_GENERATED_FRAMEWORK_DECL_H\n"
                              "#include \"generated_framework_guarantee.h\"\n"));
    QVERIFY(decl.endsWith("\n#endif\n"));
    QVERIFY(decl.contains("int 求和(int n);\n"));

    // Each part's hash is the decimal textHash of its unit's bytes; the dispatch unit is the
    // byte-order mark alone.
    QCOMPARE(read(QStringLiteral("framework_controls.hash")), QByteArray("2772935833"));
    // For the three bytes 239, 187 and 191 of the mark, the number can be checked by hand: (239 *
    // 31 + 187) * 31 + 191 = 235667.
    QCOMPARE(read(QStringLiteral("framework_dispatch.hash")), QByteArray("235667"));
    // read() returns nothing for a missing file, which would also differ from framework.hash, so
    // the core's hash is first shown to exist.
    QVERIFY(!read(QStringLiteral("framework_core.hash")).isEmpty());
    QVERIFY(read(QStringLiteral("framework_core.hash")) != read(QStringLiteral("framework.hash")));

    // No Preamble was passed, so pch.h is written into this folder. user_source.hash belongs to
    // the split layout, whereas a single-file build removes it as stale.
    QVERIFY(QFile::exists(path(QStringLiteral("pch.h"))));
    QVERIFY(QFile::exists(path(QStringLiteral("user_source.hash"))));
    for (const char *gone : {"framework_split_blocked.hash", "user_entry.cpp", "dezu_main.cpp"})
        QVERIFY2(!QFile::exists(path(QLatin1String(gone))), gone);
}

void TestBuildFolder::splitBuildCutsTheRuntime()
{
    // The example's shape: the runtime between the design's globals and its handler
    // declarations, with a shared preamble.
    const QString runtimeLine = QStringLiteral("static HWND ZQ_Main() { return g_hWndMain; }\n");
    // Builds a program from two variable pieces: the runtime's functions and the window handles of
    // the design. Changing one while holding the other shows which unit's hash reacts.
    const auto programWith = [&](const QString &runtime, const QString &handles) {
        return longPreamble() + QStringLiteral("static int ZQ_Head() { return 0; }\n")
            + QStringLiteral("// Control IDs\n#define IDC_CTRL_0 1001\n// Global variables\n"
                             "HWND g_hWndMain;\n")
            + handles + QStringLiteral("// Built-in constants\nconst int ZQ_ONE = 1;\n") + runtime
            + QString::fromUtf8("// User-defined functions\nint 求和(int n) { return n; }\n")
            + QStringLiteral("// Event handler declarations\nvoid On_Main_Create();\n"
                             "void ZQ_Design() { ZQ_Main(); }\n"
                             "// DA_ZOR_CREATECONTROLS_BEGIN\n"
                             "void CreateControls(HWND hwnd) {\n    (void)hwnd;\n}\n"
                             "// DA_ZOR_CREATECONTROLS_END\n"
                             "int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) "
                             "{ return 0; }\n");
    };
    // True only if the write succeeds and the preamble comes back unchanged for sharing. The parts
    // must come from the same program text that is passed on with them.
    const auto build = [&](const QString &program) {
        QString error;
        QStringList warnings;
        BuildFolder::Preamble shared;
        const BuildFolder::FrameworkSplit parts
            = BuildFolder::splitFrameworkProgram(program, QString());
        const bool ok = BuildFolder::writeFrameworkSplitBuild(
            m_dir->path(), path(QStringLiteral("main.cpp")), program, parts, QStringLiteral("源"),
            QString(), QString(), {}, QStringLiteral("win32"), QString(), &error, &warnings,
            &shared);
        return ok && shared.text == longPreamble();
    };
    QVERIFY(build(programWith(runtimeLine, QStringLiteral("HWND hwnd_a;\n"))));

    const QByteArray bom("\xEF\xBB\xBF");
    // The runtime is gathered from two places: what stands before "// Control IDs" and what runs
    // from the built-in constants to the user's functions. "static" is dropped so that the other
    // units can link to these functions. g_hWndMain is defined in the core and so becomes extern
    // here; hwnd_a is not used by the runtime and does not appear.
    QCOMPARE(read(QStringLiteral("generated_framework_runtime.cpp")),
             bom
                 + "#include \"pch.h\"\n\n"
                   "int ZQ_Head() { return 0; }\n"
                   "// Globals of the design part\nextern HWND g_hWndMain;\n"
                   "// Built-in constants\nconst int ZQ_ONE = 1;\n"
                   "HWND ZQ_Main() { return g_hWndMain; }\n");
    // The core includes the runtime's header where the runtime's text used to be. It keeps the
    // definitions of the globals, the handle of this design among them.
    QCOMPARE(read(QStringLiteral("generated_framework.cpp")),
             bom
                 + "#include \"pch.h\"\n\n#include \"generated_framework_runtime.h\"\n\n"
                   "// Control IDs\n#define IDC_CTRL_0 1001\n// Global variables\n"
                   "HWND g_hWndMain;\nHWND hwnd_a;\n"
                   "// Event handler declarations\nvoid On_Main_Create();\n"
                   "void ZQ_Design() { ZQ_Main(); }\n");
    const QByteArray header = read(QStringLiteral("generated_framework_runtime.h"));
    QVERIFY(header.startsWith(bom + "#pragma once\n"));
    // ZQ_Design() in the core calls ZQ_Main(), whose body is now in another unit, so the header
    // has to declare it.
    QVERIFY2(header.contains("HWND ZQ_Main();"), header.constData());
    QVERIFY(!QFile::exists(path(QStringLiteral("pch.h"))));
    const QByteArray runtimeHash = read(QStringLiteral("framework_runtime.hash"));
    // Taken over the file as written, byte-order mark included, so the recorded hash can be
    // recomputed from the file on disk.
    QCOMPARE(runtimeHash,
             QByteArray::number(textHash(read(QStringLiteral("generated_framework_runtime.cpp")))));
    const QByteArray coreHash = read(QStringLiteral("framework_core.hash"));

    // Another design keeps the runtime; a change of the runtime changes the core's hash too,
    // since the core includes the runtime's header.
    QVERIFY(build(programWith(runtimeLine, QStringLiteral("HWND hwnd_b;\n"))));
    QCOMPARE(read(QStringLiteral("framework_runtime.hash")), runtimeHash);
    QVERIFY(read(QStringLiteral("framework_core.hash")) != coreHash);
    const QByteArray otherDesign = read(QStringLiteral("framework_core.hash"));
    // The design keeps hwnd_b here, so a new core hash can come from nothing but the added runtime
    // function.
    QVERIFY(build(programWith(runtimeLine + QStringLiteral("int ZQ_More() { return 2; }\n"),
                              QStringLiteral("HWND hwnd_b;\n"))));
    QVERIFY(read(QStringLiteral("framework_runtime.hash")) != runtimeHash);
    QVERIFY(read(QStringLiteral("framework_core.hash")) != otherDesign);

    // Without a precompiled preamble the core stays one unit.
    QString error;
    QStringList warnings;
    // Cuts off the 350 characters of the preamble, so the program starts directly with code. The
    // build goes into the same folder, where the runtime files of the builds above have become
    // stale and must be removed.
    const QString bare = programWith(runtimeLine, QString()).mid(longPreamble().size());
    QVERIFY(BuildFolder::writeFrameworkSplitBuild(
        m_dir->path(), path(QStringLiteral("main.cpp")), bare,
        BuildFolder::splitFrameworkProgram(bare, QString()), QStringLiteral("源"), QString(),
        QString(), {}, QStringLiteral("win32"), QString(), &error, &warnings));
    for (const char *gone : {"generated_framework_runtime.cpp", "generated_framework_runtime.h",
                             "framework_runtime.hash"})
        QVERIFY2(!QFile::exists(path(QLatin1String(gone))), gone);
    QVERIFY(read(QStringLiteral("generated_framework.cpp")).contains("ZQ_Main()"));
}

void TestBuildFolder::failedSplitFallsBackAndBlocks()
{
    const QString program = QString::fromUtf8(splitProgram);
    const QString main = path(QStringLiteral("main.cpp"));
    // Sources, objects and hashes of a split build. main.o is among them because the split's main
    // unit is also called main.cpp: its object holds just the entry part and must not be linked as
    // the whole program.
    const QStringList splitFiles = {
        QStringLiteral("generated_framework.cpp"),
        QStringLiteral("generated_framework_decl.h"),
        QStringLiteral("framework.o"),
        QStringLiteral("framework_controls.o"),
        QStringLiteral("main.o"),
        QStringLiteral("framework_core_built.hash"),
        QStringLiteral("framework_main_built.hash"),
    };
    touch(splitFiles);
    // Without a block file nothing is blocked, so a program gets its first try at the split.
    QVERIFY(!BuildFolder::isFrameworkSplitBlocked(m_dir->path(), program));
    // Writes the whole program as one main unit, clears the split's files and records the program
    // as blocked, so the next build of the same text does not repeat a split that has already
    // failed.
    QVERIFY(BuildFolder::writeSplitFallback(m_dir->path(), main, program));
    QCOMPARE(read(QStringLiteral("main.cpp")), QByteArray("\xEF\xBB\xBF") + program.toUtf8());
    for (const QString &name : splitFiles)
        QVERIFY2(!QFile::exists(path(name)), qPrintable(name));
    QVERIFY(BuildFolder::isFrameworkSplitBlocked(m_dir->path(), program));
    // Any change of the program tries the split again.
    QVERIFY(!BuildFolder::isFrameworkSplitBlocked(m_dir->path(), program + QLatin1Char(' ')));
    // An empty block file blocks nothing.
    QFile block(path(QStringLiteral("framework_split_blocked.hash")));
    // Truncating keeps the file but empties it, so this tests the content and not the file's
    // presence. The program is the one that was blocked a moment ago, so the missing record alone
    // lifts the block.
    QVERIFY(block.open(QIODevice::WriteOnly | QIODevice::Truncate));
    block.close();
    QVERIFY(!BuildFolder::isFrameworkSplitBlocked(m_dir->path(), program));
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(TestBuildFolder)
#include "tst_buildfolder.moc"
