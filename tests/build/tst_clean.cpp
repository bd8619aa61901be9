// Clean: the files of the build folders of both platforms and configurations, in the project
// and in the private build root, the working folders a crashed build left, the shared
// precompiled preambles with their runtime objects, the trace files and the generated-code cache;
// kept while a build runs, and leaving a running program's executable.

#include "apppaths.h"
#include "buildfolder.h"
#include "controllerharness.h"
#include "hostilefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;

namespace {

bool touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// The progress and output a controller reports, in order.
class CleanLog : public QObject
{
public:
    explicit CleanLog(Compiler *compiler)
    {
        connect(compiler, &Compiler::compileProgress, this,
                [this](int percent, const QString &text) {
                    events << QStringLiteral("%1 %2").arg(percent).arg(text);
                });
        connect(compiler, &Compiler::compileOutput, this,
                [this](const QString &text) { events << text; });
        connect(compiler, QOverload<bool, QString, bool>::of(&Compiler::compileFinished), this,
                [this](bool, const QString &, bool) { events << QStringLiteral("finished"); });
    }
    QStringList events;
};

QStringList cleanEvents(int count)
{
    return {
        QStringLiteral("5 清理中... 1/4"),  QStringLiteral("开始清理编译缓存与输出文件..."),
        QStringLiteral("35 清理中... 2/4"), QStringLiteral("65 清理中... 3/4"),
        QStringLiteral("90 清理中... 4/4"), QStringLiteral("清理完成，共删除 %1 个文件").arg(count),
        QStringLiteral("100 清理完成")};
}

} // namespace

class TestClean : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleansEveryFolder();
    void nothingToClean();
    void keptWhileABuildRuns();
    void runningExecutableStays();
    void linkedFoldersAreRefused_data();
    void linkedFoldersAreRefused();
    void anotherProcessBuildKeepsItsFolders();

private:
    QString buildRoot() const { return ZQ::privateTempDir(ZQ::PrivateDirKind::BuildOutput); }
    QString traceFolder() const { return ZQ::privateTempDir(ZQ::PrivateDirKind::Trace); }
    QString project() const { return m_dir.filePath(QStringLiteral("Demo")); }

    QTemporaryDir m_dir;
};

void TestClean::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral("cache")).toUtf8());
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(
        runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    QVERIFY(!buildRoot().isEmpty());
    QVERIFY(!traceFolder().isEmpty());
}

void TestClean::init()
{
    QDir(project()).removeRecursively();
    QDir(buildRoot()).removeRecursively();
    QDir(traceFolder()).removeRecursively();
    QVERIFY(!buildRoot().isEmpty());
    QVERIFY(!traceFolder().isEmpty());
}

void TestClean::cleansEveryFolder()
{
    const QString p = project();
    const QString root = buildRoot();
    const QString trace = traceFolder();
    for (const QString &file :
         {p + "/build/x86/debug/main.o", p + "/build/x86/debug/.zq_code_hash",
          p + "/build/x86/debug/.obj_cache/framework_1.obj",
          p + "/build/x86/debug/.obj_cache/controls_2.obj", p + "/build/x64/release/Demo.exe",
          p + "/build/x64/release/source.hash", root + "/x64/release/program.exe",
          root + "/x86/debug/main.cpp", root + "/stray.txt", root + "/mingw-a1B2c3/main.cpp",
          root + "/mingw-a1B2c3/obj/main.o", root + "/preamble-x64-123/pch.h",
          root + "/preamble-x64-123/pch.h.gch", root + "/preamble-x86-456/runtime_7.obj",
          root + "/preamble-x86-456/.used", trace + "/zq_debug.txt", trace + "/zq_run_trace.txt",
          trace + "/zq_debug_main.cpp"})
        QVERIFY2(touch(file), qPrintable(file));
    // Kept: subfolders of a build folder, folders Clean does not know, other files.
    const QStringList kept
        = {p + "/build/x86/debug/sub/keep.o", p + "/build/arm/debug/a.o", p + "/source/main.zc",
           root + "/x64/other/a.o",           root + "/kits/lib.a",       trace + "/other.txt"};
    for (const QString &file : kept)
        QVERIFY2(touch(file), qPrintable(file));

    ControllerThread worker;
    CleanLog log(worker.compiler);
    worker.onWorker([&] {
        StageCompiler &c = *worker.compiler;
        c.m_projectPath = p;
        c.m_generatedCodeCacheValid = true;
        c.m_cachedCodeHash = QStringLiteral("hash");
        c.m_cachedGeneratedCode = QStringLiteral("code");
        c.m_lastExePath = QStringLiteral("/x/Demo.exe");
    });
    worker.call("clean", Qt::BlockingQueuedConnection);
    worker.events();
    QCOMPARE(log.events, cleanEvents(18));

    for (const QString &file : kept)
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    for (const char *gone : {"/mingw-a1B2c3", "/preamble-x64-123", "/preamble-x86-456"})
        QVERIFY2(!QFileInfo::exists(root + gone), gone);
    QCOMPARE(QDir(p + "/build/x86/debug")
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({".obj_cache", "sub"}));
    QVERIFY(QDir(p + "/build/x86/debug/.obj_cache").isEmpty());
    QVERIFY(QDir(root + "/x64/release").isEmpty());
    worker.onWorker([&] {
        StageCompiler &c = *worker.compiler;
        QCOMPARE(c.m_generatedCodeCacheValid, false);
        QCOMPARE(c.m_cachedCodeHash, QString());
        // The generated code and the last executable stay.
        QCOMPARE(c.m_cachedGeneratedCode, QStringLiteral("code"));
        QCOMPARE(c.m_lastExePath, QStringLiteral("/x/Demo.exe"));
    });
}

void TestClean::nothingToClean()
{
    touch(project() + "/build/x64/release/main.o");
    ControllerThread worker;
    CleanLog log(worker.compiler);
    // Without a project the project's folders are not touched.
    worker.call("clean", Qt::BlockingQueuedConnection);
    worker.events();
    QCOMPARE(log.events, cleanEvents(0));
    QVERIFY(QFileInfo::exists(project() + "/build/x64/release/main.o"));
}

void TestClean::keptWhileABuildRuns()
{
    const QString object = project() + "/build/x64/release/main.o";
    QVERIFY(touch(object));
    ControllerThread worker;
    CleanLog log(worker.compiler);
    QSemaphore entered;
    QSemaphore gate;
    // A failed check must not leave the build waiting: the controller's shutdown waits for it.
    const auto openGate = qScopeGuard([&] { gate.release(); });
    bool objectAtEndOfBuild = false;
    worker.onWorker([&] {
        worker.compiler->stage = [&](StageCompiler &c, const QString &) {
            // A driver waiting for its tool chain lets the queued calls in.
            c.m_compiling = true;
            entered.release();
            waitProcessingEvents(gate);
            objectAtEndOfBuild = QFileInfo::exists(object);
            c.m_compiling = false;
            emit c.compileFinished(true, QString(), false);
            return true;
        };
    });
    CompilerBuildRequest request;
    request.hasProject = true;
    request.projectPath = project();
    worker.queueRequest(request);
    entered.acquire();
    worker.call("clean", Qt::QueuedConnection);
    // Delivered after the clean, inside the build's wait.
    worker.snapshot();
    QVERIFY(QFileInfo::exists(object));
    gate.release();
    // The worker can take a call of ours inside the build's wait, before it sees the gate open:
    // one round trip to it may come back before the build ended, so wait for the clean's end.
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     worker.events();
                     return log.events.contains(QStringLiteral("100 清理完成"));
                 },
                 ZQTest::wineWaitMs()),
             qPrintable(log.events.join(QLatin1Char('|'))));
    QVERIFY2(objectAtEndOfBuild, qPrintable(log.events.join(QLatin1Char('|'))));
    QVERIFY(!QFileInfo::exists(object));
    QCOMPARE(log.events.mid(log.events.indexOf(QStringLiteral("finished"))),
             QStringList {QStringLiteral("finished")} + cleanEvents(1));
}

void TestClean::runningExecutableStays()
{
    const QString folder = project() + "/build/x64/debug";
    QVERIFY(touch(folder + "/Demo.exe"));
    QVERIFY(touch(folder + "/main.o"));
    ControllerThread worker;
    CleanLog log(worker.compiler);
    worker.onWorker([&] {
        StageCompiler &c = *worker.compiler;
        c.m_projectPath = project();
        // As the runner lists a program it started, under another spelling of the same path.
        c.m_runningPrograms.append({ZQ::normalizeProjectPath(project()), nullptr,
                                    project() + "/build/x64/../x64/debug/Demo.exe"});
    });
    worker.call("clean", Qt::BlockingQueuedConnection);
    worker.events();
    QCOMPARE(log.events, cleanEvents(1));
    QVERIFY(QFileInfo::exists(folder + "/Demo.exe"));
    QVERIFY(!QFileInfo::exists(folder + "/main.o"));
    worker.onWorker([&] { worker.compiler->m_runningPrograms.clear(); });
}

void TestClean::linkedFoldersAreRefused_data()
{
    QTest::addColumn<QString>("linked");
    QTest::addColumn<QString>("inside");
    QTest::newRow("configuration folder") << "build/x64/release"
                                          << "";
    QTest::newRow("platform folder") << "build/x64"
                                     << "release";
    QTest::newRow("build folder") << "build"
                                  << "x64/release";
}

// A build folder that is a link, or one below a linked folder, leads to the user's files
// elsewhere: Clean says so and leaves them; the project's other build folders are cleaned.
void TestClean::linkedFoldersAreRefused()
{
    QFETCH(QString, linked);
    QFETCH(QString, inside);
    const QString victim = m_dir.filePath(QStringLiteral("victim"));
    QDir(victim).removeRecursively();
    const QString victimFolder = inside.isEmpty() ? victim : victim + QLatin1Char('/') + inside;
    QStringList userFiles;
    for (int i = 0; i < 3; ++i)
        userFiles << victimFolder + QStringLiteral("/文档%1.txt").arg(i);
    userFiles << victimFolder + QStringLiteral("/.hidden");
    for (const QString &file : userFiles)
        QVERIFY(touch(file));
    const QString p = project();
    if (linked != QLatin1String("build"))
        QVERIFY(touch(p + "/build/x86/debug/main.o"));
    QVERIFY(QDir().mkpath(QFileInfo(p + QLatin1Char('/') + linked).path()));
    QVERIFY(ZQTest::makeLink(victim, p + QLatin1Char('/') + linked));

    ControllerThread worker;
    CleanLog log(worker.compiler);
    worker.onWorker([&] { worker.compiler->m_projectPath = p; });
    worker.call("clean", Qt::BlockingQueuedConnection);
    worker.events();

    for (const QString &file : userFiles)
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    const QString refusal
        = QStringLiteral("编译目录 %1 是一个链接，为免删除其他位置的文件，已跳过清理；请删除该链接")
              .arg(QDir::toNativeSeparators(p + QLatin1Char('/') + linked));
    QVERIFY2(log.events.contains(refusal), qPrintable(log.events.join(QLatin1Char('|'))));
    if (linked != QLatin1String("build")) {
        QVERIFY(!QFileInfo::exists(p + "/build/x86/debug/main.o"));
        QVERIFY(log.events.contains(QStringLiteral("清理完成，共删除 1 个文件")));
    } else {
        QVERIFY(log.events.contains(QStringLiteral("清理完成，共删除 0 个文件")));
    }
}

// Another IDE process's build holds its build folder and its MinGW working folder: Clean keeps
// them, and the shared preambles that build compiles against, until the build ends.
void TestClean::anotherProcessBuildKeepsItsFolders()
{
    const QString p = project();
    const QString root = buildRoot();
    const QString buildFolder = p + "/build/x64/release";
    const QString working = root + "/mingw-Other1";
    const QStringList files = {buildFolder + "/Demo.exe", buildFolder + "/main.o",
                               working + "/main.cpp", root + "/preamble-x64-9/pch.h.gch"};
    for (const QString &file : files)
        QVERIFY(touch(file));
    QString error;
    auto buildLock = BuildFolder::lockFolder(buildFolder, &error);
    auto workingLock = BuildFolder::lockFolder(working, &error);
    QVERIFY2(buildLock && workingLock, qPrintable(error));

    ControllerThread worker;
    CleanLog log(worker.compiler);
    worker.onWorker([&] { worker.compiler->m_projectPath = p; });
    worker.call("clean", Qt::BlockingQueuedConnection);
    worker.events();
    for (const QString &file : files)
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    QVERIFY2(log.events.contains(QStringLiteral("编译目录 %1 正被另一个构建使用，已跳过清理")
                                     .arg(QDir::toNativeSeparators(buildFolder))),
             qPrintable(log.events.join(QLatin1Char('|'))));
    QVERIFY(log.events.contains(QStringLiteral("清理完成，共删除 0 个文件")));

    // Once that build has ended, everything goes; the locks are no files of the build.
    buildLock.reset();
    workingLock.reset();
    log.events.clear();
    worker.call("clean", Qt::BlockingQueuedConnection);
    worker.events();
    for (const QString &file : files)
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    QVERIFY(!QFileInfo::exists(working));
    QCOMPARE(log.events, cleanEvents(4));
}

ZQ_HANDOVER_TEST_MAIN(TestClean)
#include "tst_clean.moc"
