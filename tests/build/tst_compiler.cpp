#include "apppaths.h"
#include "codegenerator.h"
#include "compiler.h"
#include "controllerharness.h"
#include "diagnosticstestsupport.h"
#include "processoutput.h"
#include "semanticcheck.h"
#include "toolchainlog.h"
#include "toolchainlogreader.h"
#include "toolchainname.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <new>
#include <stdexcept>

using namespace ControllerTest;

namespace {

ZQ::DesignComponent component(const QString &id)
{
    ZQ::DesignComponent c;
    c.id = id;
    c.type = ZQ::Button;
    return c;
}

CompilerWindowBuildSpec window(const QString &name, const QStringList &ids, bool isMain)
{
    CompilerWindowBuildSpec spec;
    spec.windowName = name;
    spec.uiFile = QStringLiteral("/p/ui/%1.ui").arg(name);
    for (const QString &id : ids)
        spec.components.append(component(id));
    spec.isMainWindow = isMain;
    return spec;
}

QStringList ids(const QList<ZQ::DesignComponent> &components)
{
    QStringList result;
    for (const ZQ::DesignComponent &c : components)
        result << c.id;
    return result;
}

// The g++ error the diagnostics tests know: 'x' undeclared on generated line 120, whose marker
// names merged line 9.
QString undeclaredX(const QString &generated)
{
    return generated + QStringLiteral(":120:5: error: 'x' was not declared in this scope\n");
}

QString undeclaredXMessage(int line)
{
    return QStringLiteral("编译报错（第 %1 行）：标识符“x”未声明\n  提示：请检查拼写或是否已声明")
        .arg(line);
}

} // namespace

class TestCompiler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void signalsSlotsAndInvokablesInMetaOrder();
    void projectRequestTakesMainWindowComponentsInOrder();
    void requestWithoutProjectTakesItsComponents();
    void toolChainChoice_data();
    void toolChainChoice();
    void settersClearTheExecutableOnlyOnChange_data();
    void settersClearTheExecutableOnlyOnChange();
    void snapshotAfterPlatformChange();
    void callsDuringBuildWaitForItsEnd();
    void exceptionsEndTheBuild_data();
    void exceptionsEndTheBuild();
    void diagnosticsReachTheirSignalsAndLists();
    void buildProcessOutputInWholeLines();
    void buildProcessExit_data();
    void buildProcessExit();
    void checkServicesOfAProject();
    void shutdownDeletesServiceAndController();
    void shutdownDuringBuildWaitsForIt();
    void findDefaultAppIconFromBuildTree();
    void findDefaultAppIcon_data();
    void findDefaultAppIcon();
    void rewriteLinePrefix_data();
    void rewriteLinePrefix();

private:
    QString logPath() const { return m_dir.filePath(QStringLiteral("app/log/zqerror.log")); }
    QList<QJsonObject> logRecords() const
    {
        return LogTest::readRecords(logPath(), toolchainLogKeyDigest());
    }

    QTemporaryDir m_dir;
    QString m_generated; // a generated main source with its markers
};

void TestCompiler::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("app"))));
    ZQ::setApplicationDirPathForTests(m_dir.filePath(QStringLiteral("app")));
    // Requests without a project build into the user's private cache folder: here the test's.
    qputenv("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral("cache")).toUtf8());
    m_generated = m_dir.filePath(QStringLiteral("main.cpp"));
    QStringList lines = DiagnosticsTest::fillerLines(130);
    lines[120 - 1] = QStringLiteral("    ZQ_Print(x); // ZQ_LINE: 9");
    DiagnosticsTest::writeLines(m_generated, lines);
}

void TestCompiler::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
    ZQPlatform::setLocalCodePageForTests(nullptr);
}

void TestCompiler::init()
{
    QFile::remove(logPath());
}

// The GUI reaches the controller by these names; a renamed or reordered one fails here rather
// than silently at run time.
void TestCompiler::signalsSlotsAndInvokablesInMetaOrder()
{
    const QMetaObject &meta = Compiler::staticMetaObject;
    QStringList methods;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        methods << QString::fromLatin1(meta.method(i).methodSignature());
    const QStringList expected {
        "compileStarted()",
        "compileRetryCleanup()",
        "compileProgress(int,QString)",
        "compileFinished(bool,QString,bool)",
        "compileFinished(bool,QString)",
        "compileError(int,QString)",
        "compileErrorWithFile(QString,int,QString)",
        "compileWarning(QString,int,QString)",
        "compileOutput(QString)",
        "compileOutputWithStyle(QString,int)",
        "runStarted(QString)",
        "runFinished(int,QString)",
        "runOutput(QString)",
        "debugOutput(QString)",
        "applyBuildAndCompile(CompilerBuildRequest)",
        "slotPeekFastSkipSnapshot()",
        "slotSetTargetPlatform(QString)",
        "slotSetBuildConfig(QString)",
        "slotSetDebugMode(bool)",
        "slotSetDebugBreakpoints(CompilerDebugBreakpointsMap)",
        "slotShutdownDestroy()",
        "onProcessOutput()",
        "onProcessError()",
        "onProcessFinished(int,QProcess::ExitStatus)",
        "onRunProcessOutput()",
        "pollRunProcesses()",
        "compile(QString)",
        "clean()",
        "run()",
        "stop()",
        "stopRunForProject(QString)",
    };
    QCOMPARE(methods, expected);
    QCOMPARE(meta.method(meta.methodOffset() + 14).methodType(), QMetaMethod::Slot);
    QCOMPARE(meta.method(meta.methodOffset() + 26).methodType(), QMetaMethod::Method);
    QCOMPARE(QString::fromLatin1(meta.method(meta.methodOffset() + 15).typeName()),
             QStringLiteral("CompilerFastSkipSnapshot"));
}

void TestCompiler::projectRequestTakesMainWindowComponentsInOrder()
{
    ControllerThread worker;
    worker.skipStage();
    CompilerBuildRequest request;
    request.sourceFile = QStringLiteral("/p/source/main.zc");
    request.hasProject = true;
    request.chineseError = false;
    request.buildConfig = QStringLiteral("debug");
    request.staticLink = true;
    request.quickjsRoot = QStringLiteral("/opt/qjs");
    request.projectPath = QStringLiteral("/p");
    request.projectName = QStringLiteral("演示");
    request.platform = QStringLiteral("x64");
    request.useBeautification = true;
    request.beautificationScheme = 5;
    request.sourceText = QStringLiteral("函数 f() {\n}");
    request.mainSourceFile = QStringLiteral("/p/source/main.zc");
    addLineMapRange(request.lineMap, 1, QStringLiteral("/p/source/main.zc"), 2);
    // Two windows marked main both contribute, in order; the other only registers.
    request.windows = {window(QStringLiteral("主窗口"), {"a", "b"}, true),
                       window(QStringLiteral("设置"), {"s"}, false),
                       window(QStringLiteral("第二"), {"c"}, true)};
    request.components = {component(QStringLiteral("ignored"))};
    worker.request(request);

    worker.onWorker([&] {
        StageCompiler &c = *worker.compiler;
        QCOMPARE(ids(c.m_components), QStringList({"a", "b", "c"}));
        QCOMPARE(c.m_codeGenerator->windowSpecs.size(), 3);
        QVERIFY(c.m_codeGenerator->hasDesign);
        QCOMPARE(c.m_codeGenerator->sourceText, request.sourceText);
        QCOMPARE(c.m_sourceText, request.sourceText);
        QCOMPARE(c.m_lineMap, request.lineMap);
        QCOMPARE(c.mainSourceFile(), QStringLiteral("/p/source/main.zc"));
        QCOMPARE(c.m_chineseError, false);
        QCOMPARE(c.m_parseHelper->parser()->friendlyErrorsEnabled(), false);
        QCOMPARE(c.buildConfig(), QStringLiteral("debug"));
        QCOMPARE(c.m_targetPlatform, QStringLiteral("x64"));
        QCOMPARE(c.m_projectPath, QStringLiteral("/p"));
        QCOMPARE(c.m_projectName, QStringLiteral("演示"));
        QCOMPARE(c.m_uiBackend, QStringLiteral("win32")); // the request named none
        QCOMPARE(c.m_useBeautification, true);
        QCOMPARE(c.m_beautificationScheme, 5);
        QCOMPARE(c.m_staticLink, true);
        QCOMPARE(c.m_quickjsRoot, QStringLiteral("/opt/qjs"));
    });

    // The next request starts from a clean translator: no window of the first one is left.
    CompilerBuildRequest second = request;
    second.windows = {window(QStringLiteral("主窗口"), {"z"}, true)};
    second.uiBackend = QStringLiteral("dezu");
    worker.request(second);
    worker.onWorker([&] {
        QCOMPARE(ids(worker.compiler->m_components), QStringList({"z"}));
        QCOMPARE(worker.compiler->m_codeGenerator->windowSpecs.size(), 1);
        QCOMPARE(worker.compiler->m_uiBackend, QStringLiteral("dezu"));
    });
}

void TestCompiler::requestWithoutProjectTakesItsComponents()
{
    ControllerThread worker;
    worker.skipStage();
    CompilerBuildRequest request;
    request.components = {component(QStringLiteral("按钮1")), component(QStringLiteral("标签1"))};
    request.windows = {window(QStringLiteral("主窗口"), {"w"}, true)};
    worker.request(request);
    worker.onWorker([&] {
        StageCompiler &c = *worker.compiler;
        QCOMPARE(ids(c.m_components), QStringList({"按钮1", "标签1"}));
        QCOMPARE(ids(c.m_codeGenerator->mainWindowComponents), QStringList({"按钮1", "标签1"}));
        QVERIFY(c.m_codeGenerator->windowSpecs.isEmpty());
        QVERIFY(c.checkServices().constantsFile().isEmpty());
    });
}

void TestCompiler::toolChainChoice_data()
{
    QTest::addColumn<QString>("projectCompiler");
    QTest::addColumn<QString>("defaultCompiler");
    QTest::addColumn<int>("useMinGW");

    QTest::newRow("mingw in lower case") << "mingw"
                                         << "MSVC" << 1;
    QTest::newRow("MINGW in upper case") << "MINGW"
                                         << "" << 1;
    QTest::newRow("empty project compiler takes the default") << ""
                                                              << "MinGW" << 1;
    QTest::newRow("project MSVC over default MinGW") << "MSVC"
                                                     << "MinGW" << 0;
    QTest::newRow("default MSVC") << ""
                                  << "MSVC" << 0;
    // This host cannot install MSVC, so its platform default is MinGW.
    QTest::newRow("neither: the platform's default") << ""
                                                     << "" << 1;
    QTest::newRow("another name is not MinGW") << "MinGW-w64"
                                               << "MinGW" << 0;
}

void TestCompiler::toolChainChoice()
{
    QFETCH(QString, projectCompiler);
    QFETCH(QString, defaultCompiler);
    QFETCH(int, useMinGW);

    QCOMPARE(ZQPlatform::defaultToolChainName(), QStringLiteral("MinGW"));
    ControllerThread worker;
    worker.skipStage();
    CompilerBuildRequest request;
    request.projectCompiler = projectCompiler;
    request.defaultCompiler = defaultCompiler;
    worker.request(request);
    worker.onWorker([&] { QCOMPARE(worker.compiler->m_useMinGW, useMinGW); });
}

void TestCompiler::settersClearTheExecutableOnlyOnChange_data()
{
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("changed");

    // Exact comparison: a change of letter case is a change.
    QTest::newRow("configuration") << QByteArray("slotSetBuildConfig") << "Release"
                                   << "release";
    QTest::newRow("platform") << QByteArray("slotSetTargetPlatform") << "x86"
                              << "x64";
}

void TestCompiler::settersClearTheExecutableOnlyOnChange()
{
    QFETCH(QByteArray, slot);
    QFETCH(QString, first);
    QFETCH(QString, changed);

    ControllerThread worker;
    // Only the intake is under test: the pipeline itself starts by forgetting the executable.
    worker.onWorker(
        [&] { worker.compiler->stage = [](StageCompiler &, const QString &) { return true; }; });
    const auto set = [&](const QString &value) {
        worker.call(slot.constData(), Qt::BlockingQueuedConnection, Q_ARG(QString, value));
    };
    const auto remember = [&] {
        worker.onWorker([&] {
            worker.compiler->m_lastExePath = QStringLiteral("/p/build/x64/release/p.exe");
            worker.compiler->m_cachedCodeHash = QStringLiteral("1f_3_ui0");
        });
    };
    set(first);
    remember();
    set(first);
    worker.onWorker([&] {
        QCOMPARE(worker.compiler->m_lastExePath, QStringLiteral("/p/build/x64/release/p.exe"));
        QCOMPARE(worker.compiler->m_cachedCodeHash, QStringLiteral("1f_3_ui0"));
    });
    set(changed);
    worker.onWorker([&] {
        QCOMPARE(worker.compiler->m_lastExePath, QString());
        QCOMPARE(worker.compiler->m_cachedCodeHash, QString());
        const QString stored = slot == "slotSetBuildConfig" ? worker.compiler->m_buildConfig
                                                            : worker.compiler->m_targetPlatform;
        QCOMPARE(stored, changed);
    });

    // A request that repeats the stored text keeps the executable as well.
    remember();
    CompilerBuildRequest request;
    request.buildConfig = slot == "slotSetBuildConfig" ? changed : QString();
    request.platform = slot == "slotSetTargetPlatform" ? changed : QString();
    worker.onWorker([&] {
        worker.compiler->m_buildConfig = request.buildConfig;
        worker.compiler->m_targetPlatform = request.platform;
    });
    worker.request(request);
    worker.onWorker([&] {
        QCOMPARE(worker.compiler->m_lastExePath, QStringLiteral("/p/build/x64/release/p.exe"));
    });
}

void TestCompiler::snapshotAfterPlatformChange()
{
    ControllerThread worker;
    worker.onWorker([&] {
        worker.compiler->m_lastExePath = QStringLiteral("/p/p.exe");
        worker.compiler->m_debugModeAtLastBuild = true;
    });
    CompilerFastSkipSnapshot snapshot = worker.snapshot();
    QCOMPARE(snapshot.exePath, QStringLiteral("/p/p.exe"));
    QCOMPARE(snapshot.debugMode, false);
    QCOMPARE(snapshot.builtWithDebugMode, true);

    worker.call("slotSetDebugMode", Qt::QueuedConnection, Q_ARG(bool, true));
    worker.call("slotSetTargetPlatform", Qt::QueuedConnection,
                Q_ARG(QString, QStringLiteral("x64")));
    CompilerDebugBreakpointsMap breakpoints;
    breakpoints.insert(QStringLiteral("/p/source/main.zc"), {3, 9});
    worker.call("slotSetDebugBreakpoints", Qt::QueuedConnection,
                Q_ARG(CompilerDebugBreakpointsMap, breakpoints));
    snapshot = worker.snapshot();
    QCOMPARE(snapshot.exePath, QString());
    QCOMPARE(snapshot.debugMode, true);
    QCOMPARE(snapshot.builtWithDebugMode, true);
    worker.onWorker([&] { QCOMPARE(worker.compiler->m_debugBreakpoints, breakpoints); });
}

// A request and setters that arrive while a build waits for its tool chain are applied after
// it: the running build keeps its files, line map and settings, and only the latest request
// builds next.
void TestCompiler::callsDuringBuildWaitForItsEnd()
{
    ControllerThread worker;
    QSemaphore entered;
    QSemaphore gate;
    // A failed check must not leave the build waiting: the controller's shutdown waits for it.
    const auto openGate = qScopeGuard([&] { gate.release(); });
    QStringList built; // worker thread only
    worker.onWorker([&] {
        worker.compiler->stage = [&](StageCompiler &c, const QString &sourceFile) {
            built << sourceFile + QLatin1Char(' ') + c.mainSourceFile() + QLatin1Char(' ')
                    + c.m_targetPlatform + (c.m_debugMode ? " debug" : " normal");
            if (built.size() == 1) {
                entered.release();
                waitProcessingEvents(gate);
                built << QStringLiteral("after wait: ") + c.mainSourceFile() + QLatin1Char(' ')
                        + c.m_targetPlatform + (c.m_debugMode ? " debug" : " normal");
            }
            c.m_generatedMainUnitPath = m_generated;
            c.m_codeGenerator->setRegistry(DiagnosticsTest::registryWith({}));
            c.translateCompilerOutput(undeclaredX(m_generated));
            return true;
        };
    });

    const auto requestFor = [](const QString &folder, const QString &platform) {
        CompilerBuildRequest request;
        request.hasProject = true;
        request.sourceFile = folder + QStringLiteral("/source/main.zc");
        request.mainSourceFile = request.sourceFile;
        request.platform = platform;
        addLineMapRange(request.lineMap, 1, request.sourceFile, 7);
        addLineMapRange(request.lineMap, 8, folder + QStringLiteral("/source/b.zc"), 4);
        return request;
    };
    worker.queueRequest(requestFor(QStringLiteral("/a"), QStringLiteral("x86")));
    entered.acquire();

    worker.call("slotSetTargetPlatform", Qt::QueuedConnection,
                Q_ARG(QString, QStringLiteral("x64")));
    worker.call("slotSetDebugMode", Qt::QueuedConnection, Q_ARG(bool, true));
    worker.queueRequest(requestFor(QStringLiteral("/b1"), QStringLiteral("x86")));
    worker.queueRequest(requestFor(QStringLiteral("/b2"), QStringLiteral("x86")));
    // A blocking call is answered during the build too; the kept setters do not show yet.
    const CompilerFastSkipSnapshot during = worker.snapshot();
    QCOMPARE(during.debugMode, false);
    gate.release();

    const QStringList expectedEvents {
        QStringLiteral("errorWithFile /a/source/b.zc:2 ") + undeclaredXMessage(2),
        QStringLiteral("errorWithFile /b2/source/b.zc:2 ") + undeclaredXMessage(2)};
    QTRY_COMPARE(worker.events(), expectedEvents);
    worker.onWorker([&] {
        QCOMPARE(built,
                 QStringList({"/a/source/main.zc /a/source/main.zc x86 normal",
                              "after wait: /a/source/main.zc x86 normal",
                              "/b2/source/main.zc /b2/source/main.zc x86 debug"}));
        // The kept platform came before the kept request, whose platform wins.
        QCOMPARE(worker.compiler->m_targetPlatform, QStringLiteral("x86"));
        QCOMPARE(worker.compiler->m_debugMode, true);
        QCOMPARE(worker.compiler->m_errors.size(), 2);
    });
}

void TestCompiler::exceptionsEndTheBuild_data()
{
    QTest::addColumn<bool>("outOfMemory");
    QTest::addColumn<QString>("finished");

    QTest::newRow("bad_alloc")
        << true
        << QStringLiteral(
               "finished 0 编译器内存分配失败（std::bad_alloc）。请减小工程或关闭其它程序；"
               "32 位 IDE 可用堆更小。 0");
    QTest::newRow("other exception")
        << false << QStringLiteral("finished 0 编译器异常: 语法树损坏 0");
}

void TestCompiler::exceptionsEndTheBuild()
{
    QFETCH(bool, outOfMemory);
    QFETCH(QString, finished);

    ControllerThread worker;
    int calls = 0;
    worker.onWorker([&] {
        worker.compiler->stage = [&, outOfMemory](StageCompiler &c, const QString &) -> bool {
            if (++calls > 1)
                return true;
            c.m_compiling = true;
            if (outOfMemory)
                throw std::bad_alloc();
            throw std::runtime_error(u8"语法树损坏");
        };
    });
    worker.request(CompilerBuildRequest());
    QCOMPARE(worker.events(), QStringList {finished});
    worker.onWorker([&] { QCOMPARE(worker.compiler->m_compiling, false); });
    // The controller takes the next request as usual.
    worker.request(CompilerBuildRequest());
    worker.onWorker([&] { QCOMPARE(calls, 2); });
}

// The wrapper hands the build's context to the output translator: the generated main source,
// the main source file, the line map and the log; errors and warnings land in their lists.
void TestCompiler::diagnosticsReachTheirSignalsAndLists()
{
    ControllerThread worker;
    CompilerBuildRequest request;
    request.mainSourceFile = QStringLiteral("/p/source/main.zc");
    addLineMapRange(request.lineMap, 8, QStringLiteral("/p/source/b.zc"), 4);
    // The request only brings the context in; no build runs.
    worker.onWorker(
        [&] { worker.compiler->stage = [](StageCompiler &, const QString &) { return true; }; });
    worker.request(request);
    worker.onWorker([&] {
        StageCompiler &c = *worker.compiler;
        c.m_generatedMainUnitPath = m_generated;
        c.m_codeGenerator->setRegistry(DiagnosticsTest::registryWith({}));
        c.translateCompilerOutput(undeclaredX(m_generated)
                                  + QStringLiteral("main.cpp:12:5: warning: unused variable 'n'\n"
                                                   "collect2: error: ld returned 1 exit status\n"));
        QCOMPARE(c.m_errors.size(), 2);
        QCOMPARE(c.m_warnings,
                 QStringList {QStringLiteral("main.cpp:12:5: warning: unused variable 'n'")});
    });
    const QStringList events = worker.events();
    QCOMPARE(events.size(), 3);
    QCOMPARE(events.at(0),
             QStringLiteral("errorWithFile /p/source/b.zc:2 ") + undeclaredXMessage(2));
    QCOMPARE(events.at(1),
             QStringLiteral("warning :0 main.cpp:12:5: warning: unused variable 'n'"));
    QVERIFY2(events.at(2).startsWith(QStringLiteral("error 0 ")), qPrintable(events.at(2)));

    const QList<QJsonObject> records = logRecords();
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(0).value(QStringLiteral("line")).toInt(), 9);
    QCOMPARE(records.at(0).value(QStringLiteral("raw")).toString(),
             undeclaredX(m_generated).trimmed());
    QCOMPARE(records.at(1).value(QStringLiteral("raw")).toString(),
             QStringLiteral("collect2: error: ld returned 1 exit status"));
}

// Tool output reaches the diagnostics in whole lines even when a read ends inside a line or a
// character; bytes that are no UTF-8 are read in the local code page.
void TestCompiler::buildProcessOutputInWholeLines()
{
    QTextCodec *const gbk = QTextCodec::codecForName("GBK");
    QVERIFY(gbk);
    ZQPlatform::setLocalCodePageForTests(gbk);
    ControllerThread worker;
    CompilerBuildRequest request;
    addLineMapRange(request.lineMap, 8, QStringLiteral("/p/source/b.zc"), 4);
    worker.onWorker([&] {
        worker.compiler->stage = [&](StageCompiler &c, const QString &) {
            c.m_generatedMainUnitPath = m_generated;
            c.m_codeGenerator->setRegistry(DiagnosticsTest::registryWith({}));
            const QString line = undeclaredX(m_generated);
            const int cut = line.indexOf(QStringLiteral("was"));
            // The g++ line in two writes, a line in GBK, then "中" (UTF-8 E4 B8 AD) with the
            // write ending after its first byte; a warning on standard error last.
            const QString script = QStringLiteral(
                "printf '%s' \"$1\"; sleep 0.2; printf '%s' \"$2\"; sleep 0.2; "
                "printf '\\326\\320\\316\\304\\n'; sleep 0.2; printf '\\344'; sleep 0.2; "
                "printf '\\270\\255\\n'; sleep 0.2; printf '%s\\n' \"$3\" >&2");
            const QStringList arguments {
                QStringLiteral("-c"), script,
                QStringLiteral("sh"), line.left(cut),
                line.mid(cut),        QStringLiteral("main.cpp:3:1: warning: unused 'y'")};
            QProcess *process = new QProcess(&c);
            c.m_buildProcess = process;
            QObject::connect(process, SIGNAL(readyReadStandardOutput()), &c,
                             SLOT(onProcessOutput()));
            QObject::connect(process, SIGNAL(readyReadStandardError()), &c, SLOT(onProcessError()));
            QObject::connect(process, SIGNAL(finished(int, QProcess::ExitStatus)), &c,
                             SLOT(onProcessFinished(int, QProcess::ExitStatus)));
            process->start(QStringLiteral("sh"), arguments);
            process->waitForFinished(10000);
            return true;
        };
    });
    worker.request(request);
    QCOMPARE(
        worker.events(),
        (QStringList {QStringLiteral("errorWithFile /p/source/b.zc:2 ") + undeclaredXMessage(2),
                      QStringLiteral("warning :0 main.cpp:3:1: warning: unused 'y'")}));
    worker.onWorker([&] {
        // Standard error is translated but not collected.
        QCOMPARE(worker.compiler->m_buildOutput,
                 undeclaredX(m_generated) + QStringLiteral("中文\n中\n"));
    });
    ZQPlatform::setLocalCodePageForTests(nullptr);
}

void TestCompiler::buildProcessExit_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("errorCollected");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("logged");

    const QStringList exitLog {QStringLiteral("[process_exit] code=2")};
    QTest::newRow("exit 0") << 0 << false << QStringList() << QStringList();
    QTest::newRow("exit 2 after an error") << 2 << true << QStringList() << exitLog;
    QTest::newRow("exit 2 without an error")
        << 2 << false
        << QStringList {QStringLiteral(
               "error 0 编译失败：工具链进程异常结束（退出码 2）。请检查工程与"
               "编译环境后重试。")}
        << exitLog;
}

void TestCompiler::buildProcessExit()
{
    QFETCH(int, exitCode);
    QFETCH(bool, errorCollected);
    QFETCH(QStringList, events);
    QFETCH(QStringList, logged);

    ControllerThread worker;
    worker.onWorker([&] {
        worker.compiler->stage = [&](StageCompiler &c, const QString &) {
            if (errorCollected)
                c.m_errors << QStringLiteral("编译错误：语法错误");
            QProcess *process = new QProcess(&c);
            c.m_buildProcess = process;
            QObject::connect(process, SIGNAL(finished(int, QProcess::ExitStatus)), &c,
                             SLOT(onProcessFinished(int, QProcess::ExitStatus)));
            process->start(QStringLiteral("sh"),
                           {QStringLiteral("-c"), QStringLiteral("exit %1").arg(exitCode)});
            process->waitForFinished(10000);
            return true;
        };
    });
    worker.request(CompilerBuildRequest());
    QCOMPARE(worker.events(), events);
    QStringList raws;
    for (const QJsonObject &record : logRecords()) {
        QCOMPARE(record.value(QStringLiteral("line")).toInt(-1), 0);
        raws << record.value(QStringLiteral("raw")).toString();
    }
    QCOMPARE(raws, logged);
    worker.onWorker([&] { QCOMPARE(worker.compiler->m_errors.size(), errorCollected ? 1 : 0); });
}

void TestCompiler::checkServicesOfAProject()
{
    const QString project = m_dir.filePath(QStringLiteral("项目"));
    const QString constants = project + QStringLiteral("/source/constants.zc");
    ControllerThread worker;
    CompilerBuildRequest request;
    request.hasProject = true;
    request.projectPath = project;
    request.sourceText = QStringLiteral("文本 版本号 = \"1.0.0\"\n函数 f() {\n 输出(#版本号)\n}");
    addLineMapRange(request.lineMap, 1, constants, 1);
    addLineMapRange(request.lineMap, 2, project + QStringLiteral("/source/main.zc"), 3);
    request.windows = {window(QStringLiteral("主窗口"), {"按钮1"}, true)};
    worker.skipStage();
    worker.request(request);

    const auto check = [&] {
        QStringList errors;
        worker.onWorker([&] {
            StageCompiler &c = *worker.compiler;
            Parser::ASTNode *root = c.m_parseHelper->parseSource(c.m_sourceText);
            QStringList warnings;
            errors = Semantic::runSemanticChecks(root, &warnings, c.checkServices());
            Parser::ASTNode::deleteNode(root);
        });
        return errors;
    };
    worker.onWorker([&] {
        const SemanticCheckServices &services = worker.compiler->checkServices();
        QCOMPARE(services.constantsFile(), constants);
        QCOMPARE(services.lineMap(), request.lineMap);
        QVERIFY(services.windowControlNames()
                    .value(QStringLiteral("主窗口"))
                    .contains(QStringLiteral("按钮1")));
        QCOMPARE(services.controlKindsByName().value(QStringLiteral("按钮1")),
                 QStringLiteral("按钮"));
        QVERIFY(services.ownParserClassRegistry().isEmpty()); // the pipeline has no parser yet
    });
    QCOMPARE(check(), QStringList());

    // Without a project there is no constants file, and "#" before a global is wrong.
    request.hasProject = false;
    worker.request(request);
    QCOMPARE(
        check(),
        QStringList {QStringLiteral(
            "第 3 行：全局变量「版本号」应直接写变量名，不要加 # 前缀（# 仅用于全局常量）。")});
}

void TestCompiler::shutdownDeletesServiceAndController()
{
    ControllerThread worker;
    worker.shutdown();
    QVERIFY(worker.compilerGone);
    QVERIFY(worker.helperGone);
    QCOMPARE(worker.events(), QStringList()); // nothing was running: no runFinished
}

// Shutdown arrives while a driver waits for its process: the process is killed, the wait ends,
// and only then are the parse service and the controller deleted; a request kept meanwhile is
// not built.
void TestCompiler::shutdownDuringBuildWaitsForIt()
{
    ControllerThread worker;
    QSemaphore entered;
    int builds = 0;
    bool serviceDuringBuild = false;
    worker.onWorker([&] {
        worker.compiler->stage = [&](StageCompiler &c, const QString &) {
            ++builds;
            QProcess *process = new QProcess(&c);
            c.m_buildProcess = process;
            process->start(QStringLiteral("sleep"), {QStringLiteral("30")});
            process->waitForStarted();
            entered.release();
            while (process->state() != QProcess::NotRunning) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                process->waitForFinished(5);
            }
            serviceDuringBuild = c.m_parseHelper != nullptr;
            return true;
        };
    });
    worker.queueRequest(CompilerBuildRequest());
    entered.acquire();
    worker.queueRequest(CompilerBuildRequest());
    worker.shutdown();
    QTRY_VERIFY(worker.compilerGone);
    QVERIFY(worker.helperGone);
    worker.onWorker([&] {
        QCOMPARE(builds, 1);
        QVERIFY(serviceDuringBuild);
    });
}

void TestCompiler::findDefaultAppIconFromBuildTree()
{
    const QString buildDir = qEnvironmentVariable("ZQ_BUILD_DIR");
    QVERIFY(!buildDir.isEmpty());
    ZQ::setApplicationDirPathForTests(buildDir + QStringLiteral("/bin"));
    const QString found = Compiler::findDefaultAppIcon();
    ZQ::setApplicationDirPathForTests(m_dir.filePath(QStringLiteral("app")));
    QCOMPARE(found,
             QFileInfo(buildDir + QStringLiteral("/resources/icons/default/fa.ico"))
                 .canonicalFilePath());
    QFile shipped(QStringLiteral(ZQ_SOURCE_DIR "/resources/icons/default/fa.ico"));
    QFile copied(found);
    QVERIFY(shipped.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly));
    const QByteArray icon = shipped.readAll();
    QCOMPARE(copied.readAll(), icon);
    QCOMPARE(icon.left(4), QByteArray("\0\0\1\0", 4)); // an icon file
}

void TestCompiler::findDefaultAppIcon_data()
{
    QTest::addColumn<QStringList>("icons"); // relative to the tree's root
    QTest::addColumn<QString>("found"); // "" for none

    // The program runs in <root>/a/b/bin.
    const QString beside = QStringLiteral("a/b/bin/resources/icons/default/fa.ico");
    const QString oneUp = QStringLiteral("a/b/resources/icons/default/fa.ico");
    const QString twoUp = QStringLiteral("a/resources/icons/default/fa.ico");
    QTest::newRow("two folders above only") << QStringList {twoUp} << twoUp;
    QTest::newRow("one above wins over two") << QStringList {twoUp, oneUp} << oneUp;
    QTest::newRow("beside wins") << QStringList {beside, oneUp, twoUp} << beside;
    QTest::newRow("none") << QStringList() << QString();
    QTest::newRow("a folder of that name is no icon")
        << QStringList {oneUp + QStringLiteral("/"), twoUp} << twoUp;
}

void TestCompiler::findDefaultAppIcon()
{
    QFETCH(QStringList, icons);
    QFETCH(QString, found);

    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    QVERIFY(QDir(tree.path()).mkpath(QStringLiteral("a/b/bin")));
    for (const QString &icon : icons) {
        const QString path = tree.filePath(icon);
        if (icon.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(path));
            continue;
        }
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Reached through a link, the result is still the canonical path.
    const QString link = tree.filePath(QStringLiteral("link"));
    QVERIFY(QFile::link(tree.path(), link));
    ZQ::setApplicationDirPathForTests(link + QStringLiteral("/a/b/bin"));
    const QString result = Compiler::findDefaultAppIcon();
    ZQ::setApplicationDirPathForTests(m_dir.filePath(QStringLiteral("app")));
    QCOMPARE(result,
             found.isEmpty() ? QString() : QFileInfo(tree.filePath(found)).canonicalFilePath());
}

void TestCompiler::rewriteLinePrefix_data()
{
    QTest::addColumn<int>("fileLine");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("rewritten");

    QTest::newRow("friendly form") << 12 << QStringLiteral("第 3 行：缺少右括号\n  提示：补上）")
                                   << QStringLiteral("Line 12：缺少右括号\n  提示：补上）");
    QTest::newRow("without blanks")
        << 12 << QStringLiteral("第3行：缺少右括号") << QStringLiteral("Line 12：缺少右括号");
    QTest::newRow("short form") << 40 << QStringLiteral("Line 3: Unexpected token (near ')')")
                                << QStringLiteral("Line 40: Unexpected token (near ')')");
    QTest::newRow("file line 0") << 0 << QStringLiteral("第 3 行：缺少右括号")
                                 << QStringLiteral("第 3 行：缺少右括号");
    QTest::newRow("negative file line")
        << -1 << QStringLiteral("Line 3: x") << QStringLiteral("Line 3: x");
    QTest::newRow("no prefix") << 12 << QStringLiteral("语法错误：第 3 行")
                               << QStringLiteral("语法错误：第 3 行");
    QTest::newRow("no digits") << 12 << QStringLiteral("第 三 行：x")
                               << QStringLiteral("第 三 行：x");
    QTest::newRow("empty") << 12 << QString() << QString();
}

void TestCompiler::rewriteLinePrefix()
{
    QFETCH(int, fileLine);
    QFETCH(QString, message);
    QFETCH(QString, rewritten);
    QCOMPARE(Compiler::rewriteLinePrefix(fileLine, message), rewritten);
}

ZQ_HANDOVER_TEST_MAIN(TestCompiler)
#include "tst_compiler.moc"
