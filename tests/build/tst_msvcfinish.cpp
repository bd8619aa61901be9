// The steps after the last tool of an MSVC build, on a build folder prepared as the tools leave
// it: the result and its messages, the built-hashes, the project's resources, the object cache,
// the support libraries' DLLs, the clean-up (after a failure too), the executable's time stamp
// and the engine's DLLs of an earlier build.

#include "apppaths.h"
#include "buildfiles.h"
#include "compiler.h"
#include "msvcfinish.h"
#include "msvcstandins.h"
#include "toolchainlog.h"
#include "toolchainlogreader.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

using BuildTest::readAll;
using BuildTest::writeFile;

namespace {

// init() writes each of these into the build folder, and success() and failure() then expect the
// clean-up to have removed every one, whatever the result of the build.
const QStringList intermediates {
    "app_resource.rc",        "menus.rc",         "Demo.exp", "Demo.lib",
    "app_dpi_aware.manifest", "Demo.exe.manifest"};
// These lie beside the intermediates and must outlive the clean-up. app_resource.res stays while
// app_resource.rc goes, so a deletion by base name would make success() fail.
const QStringList kept {"app_resource.res", "rc.hash", "main.obj", "compile.bat", "link_opts.rsp"};

// Where the gates look for a part's object of that hash (the parts' tool key is empty here).
QString cached(const QString &folder, const char *tag, const char *hash)
{
    return BuildHashFiles::objectCachePath(folder + "/.obj_cache", tag,
                                           BuildHashFiles::cachedObjectKey(hash, QString()));
}

// A new QFileInfo for each call reads the time from the file system; one that was kept could
// answer from its cache after the finish had touched the file.
QDateTime modified(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

} // namespace

// The tests call finishMsvcBuild() on files they wrote themselves, so no tool runs. Qt Test calls
// init() and cleanup() around each test function, and around each data row of failure(), so files
// left by one case cannot decide the next.
class TestMsvcFinish : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void success();
    void failure_data();
    void failure();
    void resourceNotCopied();
    void iconTouchesTheExecutable();

private:
    // The build folder lies inside the project folder: Demo/resource holds the sources, and the
    // resource folder under this path is the copy beside the executable.
    QString folder() const { return m_dir->filePath("Demo/build/x64/release"); }
    QString exe() const { return folder() + "/Demo.exe"; }
    QString project() const { return m_dir->filePath("Demo"); }
    // A split build of the project whose tools have run.
    MsvcBuildPlan plan() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMsvcFinish::init()
{
    // Assigning the new QTemporaryDir destroys the previous one, which deletes that test's folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkpath(m_dir->filePath("app")));
    ZQ::setApplicationDirPathForTests(m_dir->filePath("app"));
    for (const QString &name : intermediates + kept)
        writeFile(folder() + "/" + name, "x");
    // Each hash is the length of its own name, for example 9 for framework and 18 for
    // framework_controls, so success() can work out the expected built-hash without a table.
    for (const char *name :
         {"framework", "framework_core", "framework_controls", "framework_main", "user_source"})
        writeFile(folder() + "/" + name + ".hash", QByteArray::number(qstrlen(name)));
    writeFile(folder() + "/framework_dispatch_built.hash", "7"); // its hash file is gone
    // The three objects differ in content, so a cache entry shows which file it was copied from.
    writeFile(folder() + "/framework.obj", "core object");
    writeFile(folder() + "/framework_controls.obj", "controls object");
    writeFile(folder() + "/framework_runtime.obj", "runtime object");
    // This entry sits under plan()'s core hash, 111. If the finish replaced it, its text would
    // turn into "core object".
    writeFile(cached(folder(), "framework", "111"), "cached earlier");
}

void TestMsvcFinish::cleanup()
{
    ZQ::setApplicationDirPathForTests(QString());
}

// The three part flags match the object files written by init(), and the hashes 111, 222 and 333
// are those the tests pass to cached(). Tests that need DLLs, an icon or no project change their
// own copy.
MsvcBuildPlan TestMsvcFinish::plan() const
{
    MsvcBuildPlan p;
    p.buildFolder = folder();
    p.options.exePath = exe();
    p.options.uiBackend = "win32";
    p.projectPath = project();
    p.layout.frameworkSplit = true;
    p.layout.controlsPart = true;
    p.layout.runtimePart = true;
    p.gates.coreHash = "111";
    p.gates.controlsHash = "222";
    p.gates.runtimeHash = "333";
    return p;
}

void TestMsvcFinish::success()
{
    writeFile(exe(), "program");
    // Two days back is far enough that a touch by the finish cannot be mistaken for the stamp set
    // here.
    const QDateTime stamp = QDateTime::currentDateTimeUtc().addDays(-2);
    {
        // setFileTime() needs an open file, and ReadWrite opens it without truncating. The block
        // closes it again before the finish works on the executable.
        QFile file(exe());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    writeFile(project() + "/resource/logo.png", "png");
    writeFile(project() + "/resource/sounds/click.wav", "wav");
    // An older copy already stands in the output folder, so the later check for "png" proves that
    // existing files are replaced; sounds/click.wav covers a sub-folder that has to be created.
    writeFile(folder() + "/resource/logo.png", "old");
    writeFile(m_dir->filePath("native/zlib1.dll"), "zlib");
    writeFile(folder() + "/zlib1.dll", "old zlib");
    for (const char *name : {"quickjs.dll", "libquickjs.dll"})
        writeFile(folder() + "/" + name, "engine of an earlier build");

    MsvcBuildPlan p = plan();
    // missing.dll is never written. The build must still succeed, and the exact list of messages
    // below has no line about it.
    p.runtimeDlls
        = QStringList {m_dir->filePath("native/zlib1.dll"), m_dir->filePath("native/missing.dll")};
    Compiler controller;
    QSignalSpy output(&controller, &Compiler::compileOutput);
    QStringList errors;
    QVERIFY(finishMsvcBuild(controller, p, 0, &errors));
    QVERIFY(errors.isEmpty());
    // The whole list is compared, so the order counts too: the resources are reported before the
    // DLL.
    QCOMPARE(MsvcTest::spiedTexts(output),
             (QStringList {"已同步工程 resource 到输出目录（与 exe 同级）: "
                               + QDir::toNativeSeparators(folder() + "/resource"),
                           "已复制扩展库 DLL 到输出目录: "
                               + QDir::toNativeSeparators(m_dir->filePath("native/zlib1.dll"))}));

    // Every part whose hash file exists is built now; one without keeps its built-hash.
    for (const char *name :
         {"framework", "framework_core", "framework_controls", "framework_main", "user_source"})
        QCOMPARE(readAll(folder() + "/" + name + "_built.hash"), QByteArray::number(qstrlen(name)));
    QCOMPARE(readAll(folder() + "/framework_dispatch_built.hash"), QByteArray("7"));
    QCOMPARE(readAll(folder() + "/resource/logo.png"), QByteArray("png"));
    QCOMPARE(readAll(folder() + "/resource/sounds/click.wav"), QByteArray("wav"));
    // The cache keeps what it had under the core's hash and gains the other parts' objects, where
    // the gates look for them.
    QCOMPARE(readAll(cached(folder(), "framework", "111")), QByteArray("cached earlier"));
    QCOMPARE(readAll(cached(folder(), "controls", "222")), QByteArray("controls object"));
    QCOMPARE(readAll(cached(folder(), "runtime", "333")), QByteArray("runtime object"));
    QCOMPARE(readAll(folder() + "/zlib1.dll"), QByteArray("zlib"));
    for (const QString &name : intermediates)
        QVERIFY2(!QFileInfo::exists(folder() + "/" + name), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(QFileInfo::exists(folder() + "/" + name), qPrintable(name));
    // No icon: the executable keeps its time stamp. No engine: its DLLs of an earlier build go.
    QCOMPARE(modified(exe()).toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
    QVERIFY(!QFileInfo::exists(folder() + "/quickjs.dll"));
    QVERIFY(!QFileInfo::exists(folder() + "/libquickjs.dll"));
}

// The first row leaves an executable in place, so one from an earlier build must not turn exit
// code 2 into a success. The second has exit code 0 but no executable: also a failure, yet without
// a log record.
void TestMsvcFinish::failure_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("logged");
    QTest::newRow("exit code 2") << 2 << true << "本机构建失败，退出代码: 2" << true;
    QTest::newRow("success without an executable")
        << 0 << false << "编译器返回成功但未生成可执行文件" << false;
}

void TestMsvcFinish::failure()
{
    QFETCH(int, exitCode);
    QFETCH(bool, executable);
    QFETCH(QString, message);
    QFETCH(bool, logged);
    if (executable)
        writeFile(exe(), "an earlier program");
    // The resource and the engine's DLL are there to show what a failure leaves undone: the one is
    // not copied, the other not removed.
    writeFile(project() + "/resource/logo.png", "png");
    writeFile(folder() + "/quickjs.dll", "engine");
    Compiler controller;
    // The output is collected before the finish runs, since the log record's raw text must contain
    // it. The second row has the same output and must still log nothing.
    controller.appendCollectedBuildOutput("main.cpp(3): error C2065: 'x': undeclared identifier\n");
    QSignalSpy output(&controller, &Compiler::compileOutput);
    QStringList errors;
    QVERIFY(!finishMsvcBuild(controller, plan(), exitCode, &errors));
    QCOMPARE(errors, QStringList {message});
    // The failure is reported through the errors list and the return value, not through the
    // signal.
    QVERIFY(output.isEmpty());
    // The clean-up runs all the same; nothing else does.
    for (const QString &name : intermediates)
        QVERIFY2(!QFileInfo::exists(folder() + "/" + name), qPrintable(name));
    for (const char *name : {"framework", "framework_core", "user_source"})
        QVERIFY(!QFileInfo::exists(folder() + "/" + name + "_built.hash"));
    QVERIFY(!QFileInfo::exists(folder() + "/resource"));
    QVERIFY(!QFileInfo::exists(cached(folder(), "controls", "222")));
    QVERIFY(QFileInfo::exists(folder() + "/quickjs.dll"));
    const QList<QJsonObject> records
        = LogTest::readRecords(toolchainErrorLogPath(), toolchainLogKeyDigest());
    QCOMPARE(records.size(), logged ? 1 : 0);
    // first() needs a record. When the count is wrong, QCOMPARE has already returned from the
    // test.
    if (logged) {
        QCOMPARE(records.first().value("tool").toString(), QStringLiteral("msvc"));
        QVERIFY(records.first().value("raw").toString().contains("C2065"));
    }
}

// A resource that cannot be copied costs a warning, not the build: the result stays true, errors
// stays empty and the closing message still comes.
void TestMsvcFinish::resourceNotCopied()
{
    writeFile(exe(), "program");
    writeFile(project() + "/resource/a/logo.png", "png");
    writeFile(project() + "/resource/b.txt", "b");
    // The folder has a child, so it can be neither overwritten by a file nor removed as an empty
    // folder.
    QVERIFY(QDir().mkpath(folder() + "/resource/a/logo.png/taken")); // a folder stands there
    Compiler controller;
    QSignalSpy output(&controller, &Compiler::compileOutput);
    QStringList errors;
    QVERIFY(finishMsvcBuild(controller, plan(), 0, &errors));
    QVERIFY(errors.isEmpty());
    const QStringList lines = MsvcTest::spiedTexts(output);
    // The text mixes separators: a backslash after resource, then the relative path with its
    // forward slash. contains() on the list needs the whole line to match.
    QVERIFY2(lines.contains("[警告] 无法复制 resource\\a/logo.png"), qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("已同步工程 resource 到输出目录（与 exe 同级）: "
                           + QDir::toNativeSeparators(folder() + "/resource")));
    QCOMPARE(readAll(folder() + "/resource/b.txt"), QByteArray("b"));
}

void TestMsvcFinish::iconTouchesTheExecutable()
{
    writeFile(exe(), "program");
    const QDateTime stamp = QDateTime::currentDateTimeUtc().addDays(-2);
    {
        QFile file(exe());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    MsvcBuildPlan p = plan();
    p.hasIcon = true;
    p.projectPath.clear(); // and no project: no resources
    Compiler controller;
    QSignalSpy output(&controller, &Compiler::compileOutput);
    QStringList errors;
    QVERIFY(finishMsvcBuild(controller, p, 0, &errors));
    // The stamp is two days old, so a touched executable passes with about a day to spare and an
    // untouched one fails.
    QVERIFY(modified(exe()) > stamp.addDays(1));
    // plan() names no runtime DLLs and the project path is empty, so neither of the messages seen
    // in success() may appear.
    QVERIFY(output.isEmpty());
}

QTEST_GUILESS_MAIN(TestMsvcFinish)
#include "tst_msvcfinish.moc"
