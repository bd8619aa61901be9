/*
 * Runs MinGWDriver inside a real Compiler on a worker thread and checks errors, logs, files and
 * processes afterwards. Most tests put shell scripts in place of windres and g++, which record how
 * they were called, fail, or stall on demand; three tests use the installed cross compiler.
 * runDriver installs a stage that fills a ToolchainBuild, calls the driver and copies the outcome
 * back for the test. The tests share one temporary folder with the application folder, cache,
 * settings and a project, so those that depend on a missing executable or an exact log first
 * delete what earlier runs left.
 */
#include "apppaths.h"
#include "buildfiles.h"
#include "controllerharness.h"
#include "crossbuild.h"
#include "mingwdriver.h"
#include "mingwplan.h"
#include "toolchainlog.h"
#include "toolchainlogreader.h"
#include "windowsprogram.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>

using namespace ControllerTest;

using BuildTest::readAll;
using BuildTest::writeFile;

namespace {

QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The driver starts the tools as processes, so a script needs the execute bit. The permissions are
// replaced as a whole: the owner may read, write and run it, nobody else may do anything.
void writeScript(const QString &path, const QByteArray &body)
{
    writeFile(path, body);
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A main unit as the build writes it: a BOM, the user's lines with their markers.
QByteArray fixtureUnit(const QByteArray &valueLine)
{
    // The BOM's last hex escape ends at '#', which is no hex digit; a letter from a to f there
    // would be swallowed by the escape. The caller's line has to declare value, because the last
    // statement returns it.
    return "\xEF\xBB\xBF#include <windows.h>\n"
           "#include <commctrl.h>\n"
           "int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)\n"
           "{\n"
           "    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};\n"
           "    InitCommonControlsEx(&icc);\n"
        + valueLine
        + " // ZQ_LINE: 3\n"
          "    return value; // ZQ_LINE: 4\n"
          "}\n";
}

// What a run leaves behind, copied out of the worker's compiler. With these defaults a stage that
// did not run shows as a failure with the slot not empty.
struct DriverRun
{
    bool ok = false;
    QStringList errors;
    QStringList debugOutput;
    // True when the compiler's process pointer was null again after build() returned.
    bool slotEmpty = false;
};

} // namespace

class TestMinGWDriver : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slots in the order declared here, with initTestCase first and
    // cleanupTestCase last. A slot ending in _data fills the table for the test of the same name.
    void initTestCase();
    void cleanupTestCase();
    void notFoundWithoutTools();
    void renderedBatchEscapesForCmd();
    void standInFailures_data();
    void standInFailures();
    void buildsBothArchitectures_data();
    void buildsBothArchitectures();
    void errorMapsToTheZppLine();
    void sharedPreambleOncePerText();
    void touchSetsOnlyTheModificationTime();
    void resourceCompilerGetsNamesNotPaths();
    void stopArrivesWhileTheToolsRun_data();
    void stopArrivesWhileTheToolsRun();
    void splitPartsSideBySide_data();
    void splitPartsSideBySide();

private:
    // Runs the driver on the worker thread as the pipeline does at its tool-chain stage.
    DriverRun runDriver(const QString &unit, const QString &arch, const MinGWDriverOptions &options,
                        const QList<ZQ::DesignComponent> &components = {},
                        SignalRecorder **recorder = nullptr, ControllerThread *worker = nullptr);
    // The Chinese folder name is part of the test: it makes the driver take the route for paths
    // with non-ASCII characters.
    QString projectFolder() const { return m_dir.filePath(QStringLiteral("项目/Demo")); }
    // Reads the whole log, so a test that counts records deletes the file before its run.
    QList<QJsonObject> logRecords() const
    {
        return LogTest::readRecords(m_dir.filePath(QStringLiteral("app/log/zqerror.log")),
                                    toolchainLogKeyDigest());
    }
    // The base each test starts from. The settings path leads to the file written in initTestCase,
    // so the user's own settings stay out of the results.
    MinGWDriverOptions options() const
    {
        MinGWDriverOptions o;
        o.settingsPath = m_dir.filePath(QStringLiteral("zqide.ini"));
        return o;
    }

    QTemporaryDir m_dir;
    // Handed to the driver by runDriver on each run. The preamble test sets it and clears it at
    // its end, so that later runs have no preamble step.
    QString m_preambleText; // what the units include as "pch.h"
};

void TestMinGWDriver::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("app"))));
    ZQ::setApplicationDirPathForTests(m_dir.filePath(QStringLiteral("app")));
    // Set before the first driver runs. The tests expect the build folders under
    // cache/zelqora/build in the temporary folder, and this variable is what puts them there.
    qputenv("XDG_CACHE_HOME", m_dir.filePath(QStringLiteral("cache")).toUtf8());
    // QSettings writes its file at the latest when it is destroyed, so the values are on disk once
    // this function returns.
    QSettings ini(m_dir.filePath(QStringLiteral("zqide.ini")), QSettings::IniFormat);
    // The group ends in the project name that runDriver passes, "Demo". With another name these
    // values would not reach the version resource.
    ini.beginGroup(QStringLiteral("ProjectSettings/Demo"));
    ini.setValue(QStringLiteral("fileDescription"), QStringLiteral("演示程序"));
    // The quotes inside the name test its escaping on the way through the resource script.
    ini.setValue(QStringLiteral("companyName"), QStringLiteral("某公司\"好\""));
    ini.setValue(QStringLiteral("version"), QStringLiteral("1.2"));
}

void TestMinGWDriver::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

// Performs one build and returns its outcome. A caller that wants the recorder afterwards has to
// pass its own worker: the local one is destroyed on return, and the recorder pointer would go
// with it.
DriverRun TestMinGWDriver::runDriver(const QString &unit, const QString &arch,
                                     const MinGWDriverOptions &options,
                                     const QList<ZQ::DesignComponent> &components,
                                     SignalRecorder **recorder, ControllerThread *given)
{
    ControllerThread own;
    ControllerThread &worker = given ? *given : own;
    DriverRun run;
    // The recorder is the context object, so the lambda runs in the recorder's thread and not in
    // the one that emits the signal.
    QObject::connect(worker.compiler, &Compiler::debugOutput, worker.recorder,
                     [&run](const QString &text) { run.debugOutput << text; });
    worker.onWorker([&] {
        // The lambda captures locals by reference. That works because the request below is made
        // and finished while this function is still on the stack.
        worker.compiler->stage = [&](StageCompiler &c, const QString &) {
            c.m_generatedMainUnitPath = unit;
            ToolchainBuild build;
            build.mainUnitPath = unit;
            build.exePath = QFileInfo(unit).absolutePath() + QStringLiteral("/Demo.exe");
            build.platform = arch;
            build.projectPath = projectFolder();
            build.projectName = QStringLiteral("Demo");
            build.mainWindowComponents = components;
            build.preambleText = m_preambleText;
            // The driver gets the compiler's own error list, so the messages are collected where
            // the rest of the compiler keeps them.
            run.ok = MinGWDriver(options).build(c, build, &c.m_errors);
            // Copied as soon as build() returns, still inside the stage.
            run.errors = c.m_errors;
            run.slotEmpty = c.m_buildProcess == nullptr;
            // The stage reports success even if the build failed; the driver's verdict travels in
            // run.ok.
            return true;
        };
    });
    CompilerBuildRequest request;
    request.mainSourceFile = projectFolder() + QStringLiteral("/source/main.zc");
    addLineMapRange(request.lineMap, 2, request.mainSourceFile, 10);
    worker.request(request);
    worker.events();
    if (recorder)
        *recorder = worker.recorder;
    return run;
}

void TestMinGWDriver::notFoundWithoutTools()
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "");
    QString error;
    const ZQPlatform::MingwTools tools = findMinGW(QStringLiteral("x86"), &error);
    // Restored before the first check, because a failing QVERIFY leaves the function at once and
    // the tests after it would run without PATH.
    qputenv("PATH", path);
    QVERIFY(!tools.isValid());
    QCOMPARE(
        error,
        QStringLiteral("未找到本机构建工具。\n\n请运行 bash scripts/setup.sh 安装 MinGW "
                       "交叉编译器（i686-w64-mingw32-g++-posix），\n或确保它已加入系统 PATH。"));
}

// Renders a plan of two steps and compares the complete batch text. The first step has an echo and
// a failure code of its own, so its failure ends the batch with 252. The last step's exit code is
// kept in COMPILE_RESULT and becomes the code of the whole batch.
void TestMinGWDriver::renderedBatchEscapesForCmd()
{
    MinGWPlan plan;
    plan.toolFolder = QStringLiteral("/usr/bin");
    plan.compiler = QStringLiteral("/usr/bin/g++");
    // These characters are special to cmd. The expected text doubles % and writes ! as ^!, since
    // delayed expansion is on; & and the brackets stay as they are, because the path stands in
    // double quotes.
    plan.workingFolder = QStringLiteral("/w/50%!&(x)");
    plan.outputPath = QStringLiteral("/w/50%!&(x)/a.exe");
    MinGWStep windres;
    windres.startEcho = QStringLiteral("[WINDRES] Compiling resource file...");
    windres.program = QStringLiteral("/usr/bin/windres");
    windres.arguments = QStringList {QStringLiteral("-i"), QStringLiteral("/w/50%!&(x)/a.rc")};
    windres.failureExitCode = 252;
    windres.failureEcho = QStringLiteral("[WINDRES_ERROR] Resource compilation failed");
    MinGWStep gxx;
    gxx.program = QStringLiteral("/usr/bin/g++");
    gxx.arguments = QStringList {QStringLiteral("-o"), plan.outputPath};
    plan.steps << windres << gxx;
    // In the last line cmd expands %COMPILE_RESULT% when it reads the line, before endlocal
    // discards the variable. Split over two lines, the exit code would be lost.
    QCOMPARE(renderMinGWBatch(plan),
             QStringLiteral("@echo off\nsetlocal EnableDelayedExpansion\nchcp 65001 >nul 2>&1\n"
                            "set \"PATH=/usr/bin;%PATH%\"\n"
                            "if not exist \"/usr/bin/g++\" (\n"
                            "    echo \"[FATAL ERROR] g++.exe not found at: /usr/bin/g++\"\n"
                            "    exit /b 254\n)\n"
                            "cd /d \"/w/50%%^!&(x)\"\nif errorlevel 1 (\n"
                            "    echo \"[ERROR] Cannot change to build directory: /w/50%%^!&(x)\"\n"
                            "    exit /b 253\n)\ndel /q *.o 2>nul\n"
                            "echo \"[WINDRES] Compiling resource file...\"\n"
                            "\"/usr/bin/windres\" \"-i\" \"/w/50%%^!&(x)/a.rc\" 2>&1\n"
                            "if errorlevel 1 (\n"
                            "    echo \"[WINDRES_ERROR] Resource compilation failed\"\n"
                            "    exit /b 252\n)\n"
                            "\"/usr/bin/g++\" \"-o\" \"/w/50%%^!&(x)/a.exe\" 2>&1\n"
                            "set \"COMPILE_RESULT=%ERRORLEVEL%\"\necho.\n"
                            "echo [COMPILE_EXIT_CODE] %COMPILE_RESULT%\n"
                            "if exist \"/w/50%%^!&(x)/a.exe\" (\n    echo [OUTPUT_FILE] EXISTS\n"
                            ") else (\n    echo [OUTPUT_FILE] NOT_FOUND\n)\n"
                            "endlocal & exit /b %COMPILE_RESULT%\n"));
}

// Stand-in tools in a folder searched before PATH: each failure gives its own message.
void TestMinGWDriver::standInFailures_data()
{
    QTest::addColumn<QByteArray>("windres");
    QTest::addColumn<QByteArray>("gxx");
    QTest::addColumn<QString>("error");
    // Whether a tool chain session record is expected: in this table just for the tool that ran
    // and returned an error, not for a failed start, a missing executable or a time-out.
    QTest::addColumn<bool>("logged");
    QTest::addColumn<int>("maxWaitSteps");
    const QByteArray ok = "#!/bin/sh\nexit 0\n";
    // The script exits with 1, but the message names 252, the code of the resource step.
    QTest::newRow("windres fails")
        << QByteArray("#!/bin/sh\necho 'app_resource.rc:3: syntax error'\nexit 1\n") << ok
        << QStringLiteral("本机构建失败，退出代码: 252") << true << 4;
    // The file exists and is executable, yet its interpreter does not exist, so the start itself
    // fails. %1 is replaced by the script's path in the test, as the tools folder is not known
    // here.
    QTest::newRow("tool cannot start") << QByteArray("#!/nonexistent/interpreter\n") << ok
                                       << QStringLiteral("无法启动 %1") << false << 4;
    QTest::newRow("success without executable")
        << ok << ok << QStringLiteral("编译器返回成功但未生成可执行文件") << false << 4;
    // Six slices each, twelve together: the limit is each tool's, so the build is not cut short.
    const QByteArray slow = "#!/bin/sh\nsleep 0.3\nexit 0\n";
    QTest::newRow("tools under the limit each, over it together")
        << slow << slow << QStringLiteral("编译器返回成功但未生成可执行文件") << false << 10;
    // exec keeps the process id, so the number written beside the script is that of the sleep. The
    // limit is 4 slices of 50 ms, about 200 ms; the 4 in the message is the step count.
    QTest::newRow("time-out") << ok
                              << QByteArray("#!/bin/sh\necho $$ > \"$0.pid\"\nexec sleep 30\n")
                              << QStringLiteral("编译超时（4 秒），本机构建已中止") << false << 4;
}

void TestMinGWDriver::standInFailures()
{
    QFETCH(QByteArray, windres);
    QFETCH(QByteArray, gxx);
    QFETCH(QString, error);
    QFETCH(bool, logged);
    QFETCH(int, maxWaitSteps);
    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    const QString windresPath = tools.filePath(ZQPlatform::mingwResourceCompilerName("x64"));
    const QString gxxPath = tools.filePath(ZQPlatform::mingwCompilerName("x64"));
    writeScript(windresPath, windres);
    writeScript(gxxPath, gxx);
    const QString unit = projectFolder() + QStringLiteral("/build/x64/release/main.cpp");
    writeFile(unit, fixtureUnit("    int value = 3;"));
    // An executable left by an earlier row or test would defeat the row that expects none, and old
    // log records would spoil the session count.
    QFile::remove(QFileInfo(unit).absolutePath() + QStringLiteral("/Demo.exe"));
    QFile::remove(m_dir.filePath(QStringLiteral("app/log/zqerror.log")));

    MinGWDriverOptions o = options();
    o.toolDirs = QStringList {tools.path()};
    o.waitSliceMs = 50;
    o.maxWaitSteps = maxWaitSteps;
    QElapsedTimer timer;
    timer.start();
    const DriverRun run = runDriver(unit, QStringLiteral("x64"), o);
    QVERIFY(!run.ok);
    QVERIFY(run.slotEmpty);
    if (error.contains(QLatin1String("%1")))
        error = error.arg(windresPath);
    // The list is searched instead of compared, so further messages beside the expected one are
    // allowed.
    QVERIFY2(run.errors.contains(error), qPrintable(run.errors.join('\n')));
    // The stalled script sleeps for 30 seconds, so staying under 20 shows that the driver ended it
    // instead of waiting for it.
    QVERIFY(timer.elapsed() < 20000);
    QList<QJsonObject> sessions;
    for (const QJsonObject &record : logRecords()) {
        if (record.value(QStringLiteral("k")).toString() == QLatin1String("toolchain_session"))
            sessions << record;
    }
    QCOMPARE(sessions.size(), logged ? 1 : 0);
    if (logged)
        QVERIFY(sessions.first()
                    .value(QStringLiteral("raw"))
                    .toString()
                    .contains(QStringLiteral("[WINDRES_ERROR] Resource compilation failed")));
    // The build's working folder was its own, below the private build folder, and is gone.
    QString working;
    // The prefix is six characters long, four Chinese ones, a colon and a blank, hence mid(6).
    // Without such a line working stays empty and the next check fails.
    for (const QString &line : run.debugOutput) {
        if (line.startsWith(QStringLiteral("编译目录: ")))
            working = line.mid(6);
    }
    QVERIFY2(working.startsWith(m_dir.filePath(QStringLiteral("cache/zelqora/build/mingw-"))),
             qPrintable(working));
    QVERIFY(!QFileInfo::exists(working));
    const QByteArray pid = readAll(gxxPath + QStringLiteral(".pid")).trimmed();
    // Signal 0 sends nothing and merely tests whether the process exists. An ended child that
    // nobody has waited for still exists, so the tool must have been collected as well as killed.
    if (!pid.isEmpty()) // the stalled tool is gone, not left behind
        QVERIFY(::kill(pid.toInt(), 0) != 0);
}

void TestMinGWDriver::buildsBothArchitectures_data()
{
    // "PE32 executable" does not occur in "PE32+ executable" because of the plus sign, so a plain
    // contains() tells the two architectures apart.
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("fileSays");
    QTest::newRow("x86") << QStringLiteral("x86") << QStringLiteral("PE32 executable");
    QTest::newRow("x64") << QStringLiteral("x64") << QStringLiteral("PE32+ executable");
}

// The project lies below a Chinese folder: the unit is compiled from a copy and the executable
// linked in the working folder, then put where the build wants it.
void TestMinGWDriver::buildsBothArchitectures()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);
    QFETCH(QString, fileSays);
    const QString unit = projectFolder() + QStringLiteral("/build/%1/release/main.cpp").arg(arch);
    writeFile(unit, fixtureUnit("    int value = 3;"));
    const QString exe = projectFolder() + QStringLiteral("/build/%1/release/Demo.exe").arg(arch);
    // An old file at the target shows that the driver replaces an existing executable: were it
    // left in place, the checks on type and content would fail.
    writeFile(exe, "old");
    writeFile(projectFolder() + QStringLiteral("/resource/logo.txt"), "logo");
    const QString icon = QStringLiteral(ZQ_SOURCE_DIR "/resources/icons/default/fa.ico");
    ZQ::DesignComponent window;
    window.type = ZQ::Window;
    window.properties.insert(QStringLiteral("icon"), icon);

    const DriverRun run = runDriver(unit, arch, options(), {window});
    QVERIFY2(run.ok, qPrintable(run.errors.join('\n') + run.debugOutput.join('\n')));
    QVERIFY(run.debugOutput.contains(QStringLiteral("源文件路径包含中文字符，复制到编译目录...")));
    QVERIFY(run.debugOutput.contains(QStringLiteral("已复制到: %1").arg(exe)));

    QProcess file;
    // Needs the file command on the machine. peMachine is checked after it, so the architecture is
    // confirmed in two independent ways.
    file.start(QStringLiteral("file"), {exe});
    QVERIFY(file.waitForFinished(10000));
    QVERIFY2(file.readAll().contains(fileSays.toUtf8()), qPrintable(exe));
    QCOMPARE(ZQPlatform::peMachine(exe),
             arch == QLatin1String("x86") ? ZQPlatform::PeMachine::X86
                                          : ZQPlatform::PeMachine::X64);

    const QByteArray bytes = readAll(exe);
    QVERIFY(bytes.contains(utf16(QStringLiteral("演示程序"))));
    QVERIFY(bytes.contains(utf16(QStringLiteral("某公司\"好\"")))); // the quote came through
    QVERIFY(bytes.contains(utf16(QStringLiteral("1.2.0.0"))));
    QVERIFY(bytes.contains("name=\"Microsoft.Windows.Common-Controls\""));
    // The icon's first image, as the icon file holds it.
    const QByteArray ico = readAll(icon);
    // Reads a little-endian 32-bit number. The cast to quint8 matters where char is signed: a byte
    // from 0x80 up would otherwise become negative and set the higher bits.
    const auto le32 = [&](int at) {
        return int(quint8(ico[at])) | int(quint8(ico[at + 1])) << 8 | int(quint8(ico[at + 2])) << 16
            | int(quint8(ico[at + 3])) << 24;
    };
    // An icon file has a 6-byte header followed by its entries. In the first entry the image size
    // is at byte 8 and its offset at byte 12, so they are read at 14 and 18. At most 256 bytes are
    // compared.
    QVERIFY(bytes.contains(ico.mid(le32(6 + 12), qMin(256, le32(6 + 8)))));
    // The project's resource folder beside the executable.
    QCOMPARE(readAll(QFileInfo(exe).absolutePath() + QStringLiteral("/resource/logo.txt")),
             QByteArray("logo"));
}

// A compile error on a marked line reaches the Z++ file and line, with one session record.
void TestMinGWDriver::errorMapsToTheZppLine()
{
    ZQ_REQUIRE_MINGW();
    const QString unit = projectFolder() + QStringLiteral("/build/x64/release/main.cpp");
    writeFile(unit, fixtureUnit("    int value = undefined_value;"));
    QFile::remove(QFileInfo(unit).absolutePath() + QStringLiteral("/Demo.exe"));
    QFile::remove(m_dir.filePath(QStringLiteral("app/log/zqerror.log")));
    // Owned by the test, because the recorder is read after runDriver has returned.
    ControllerThread worker;
    SignalRecorder *recorder = nullptr;
    const DriverRun run = runDriver(unit, QStringLiteral("x64"), options(), {}, &recorder, &worker);
    QVERIFY(!run.ok);
    // For the compile step the code is the one g++ itself returned, unlike the resource step with
    // its fixed 252.
    QVERIFY(run.errors.contains(QStringLiteral("本机构建失败，退出代码: 1")));
    // Merged line 3 is line 2 of main.zc (the map starts at merged line 2).
    const QString prefix
        = QStringLiteral("errorWithFile %1/source/main.zc:2 ").arg(projectFolder());
    QStringList mapped;
    for (const QString &event : recorder->events) {
        if (event.startsWith(prefix))
            mapped << event.mid(prefix.size());
    }
    // One error must give one event: reporting it twice, or under a second line, fails here.
    QCOMPARE(mapped.size(), 1);
    QVERIFY2(mapped.first().startsWith(QStringLiteral("编译错误（第 2 行）"))
                 || mapped.first().startsWith(QStringLiteral("编译报错（第 2 行）")),
             qPrintable(mapped.first()));
    int sessions = 0;
    for (const QJsonObject &record : logRecords()) {
        if (record.value(QStringLiteral("k")).toString() == QLatin1String("toolchain_session")) {
            ++sessions;
            QCOMPARE(record.value(QStringLiteral("tool")).toString(), QStringLiteral("mingw"));
        }
    }
    QCOMPARE(sessions, 1);
}

// The preamble behind pch.h is precompiled on the first build and again only when it changes.
void TestMinGWDriver::sharedPreambleOncePerText()
{
    ZQ_REQUIRE_MINGW();
    const QString root = m_dir.filePath(QStringLiteral("cache/zelqora/build"));
    QByteArray body = fixtureUnit("    int value = 3;");
    // The unit now gets windows.h through pch.h alone, so it compiles only if the driver supplies
    // that header from the preamble text.
    body.replace("#include <windows.h>\n", "#include \"pch.h\"\n");
    const auto unitIn = [&](const QString &folder) {
        const QString unit = folder + QStringLiteral("/main.cpp");
        writeFile(unit, body);
        return unit;
    };
    const QString first = unitIn(projectFolder() + QStringLiteral("/build/x64/release"));
    const QString second = unitIn(m_dir.filePath(QStringLiteral("other/build/x64/release")));
    // Whether the header was precompiled is read from the progress output, since a reused one
    // leaves the same files behind.
    const auto precompiled = [&](const DriverRun &run) {
        return run.debugOutput.join('\n').contains(QStringLiteral("[PCH] Precompiling pch.h..."));
    };
    const auto preambles
        = [&] { return QDir(root).entryList({QStringLiteral("preamble-x64-*")}, QDir::Dirs); };
    // The folder counts below are exact, so the test starts from none.
    for (const QString &folder : preambles())
        QDir(root + QLatin1Char('/') + folder).removeRecursively();

    m_preambleText = QStringLiteral("#include <windows.h>\n");
    DriverRun run = runDriver(first, QStringLiteral("x64"), options());
    QVERIFY2(run.ok, qPrintable(run.errors.join('\n')));
    QVERIFY(precompiled(run));
    QCOMPARE(preambles().size(), 1);
    const QString shared = root + QLatin1Char('/') + preambles().constFirst();
    QCOMPARE(readAll(shared + QStringLiteral("/pch.h")),
             QByteArray("\xEF\xBB\xBF#include <windows.h>\n"));
    QVERIFY(QFileInfo(shared + QStringLiteral("/pch.h.gch")).size() > 0);
    // The header lives in the shared folder; none may appear beside the user's unit.
    QVERIFY(!QFileInfo::exists(QFileInfo(first).absolutePath() + QStringLiteral("/pch.h")));
    // Another project with the same preamble, and the first one again: nothing to precompile.
    run = runDriver(second, QStringLiteral("x64"), options());
    QVERIFY2(run.ok, qPrintable(run.errors.join('\n')));
    QVERIFY(!precompiled(run));
    run = runDriver(first, QStringLiteral("x64"), options());
    QVERIFY(run.ok);
    QVERIFY(!precompiled(run));

    // Two more preambles, the older ones unused for an hour: two stay, the newest among them.
    const auto age = [&](const QString &folder, int seconds) {
        // The modification time of .used stands for the last use of a preamble. setFileTime needs
        // an open file, hence the open() before it.
        QFile used(root + QLatin1Char('/') + folder + QStringLiteral("/.used"));
        QVERIFY(used.open(QIODevice::ReadWrite));
        QVERIFY(used.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-seconds),
                                 QFileDevice::FileModificationTime));
    };
    // Step one of the trace: the first preamble was last used two hours ago. The second one is
    // then built, and two folders remain.
    age(preambles().constFirst(), 7200);
    m_preambleText = QStringLiteral("#include <windows.h>\n#include <commctrl.h>\n");
    run = runDriver(first, QStringLiteral("x64"), options());
    QVERIFY(run.ok);
    QVERIFY(precompiled(run));
    QCOMPARE(preambles().size(), 2);
    for (const QString &folder : preambles()) {
        // The first preamble is skipped and stays the oldest at 7200 seconds, against 3600 for the
        // second. When the third is built, the first has to go.
        if (folder != QFileInfo(shared).fileName())
            age(folder, 3600);
    }
    m_preambleText = QStringLiteral("#include <windows.h>\n#include <shellapi.h>\n");
    run = runDriver(first, QStringLiteral("x64"), options());
    QVERIFY(run.ok);
    QVERIFY(precompiled(run));
    const QStringList kept = preambles();
    QCOMPARE(kept.size(), 2);
    QVERIFY(!kept.contains(QFileInfo(shared).fileName()));
    m_preambleText.clear();
}

void TestMinGWDriver::touchSetsOnlyTheModificationTime()
{
    const QString exe = m_dir.filePath(QStringLiteral("touched.exe"));
    writeFile(exe, "MZ-bytes");
    QFile file(exe);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Three days back, far outside the 60 seconds allowed below, so the old time cannot pass for a
    // new one.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    file.close();
    touchExecutable(exe);
    // A new QFileInfo is made after the call, since an existing one could answer from its cache.
    const QDateTime touched = QFileInfo(exe).lastModified();
    QVERIFY(qAbs(touched.secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(readAll(exe), QByteArray("MZ-bytes"));
    touchExecutable(m_dir.filePath(QStringLiteral("missing.exe"))); // nothing happens
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("missing.exe"))));
}

// windres passes its input to the preprocessor through a shell: it must see no path of the
// user's (a cache folder named "$(...)" ran a command), only names in its working folder.
void TestMinGWDriver::resourceCompilerGetsNamesNotPaths()
{
    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    const QString windres = tools.filePath(ZQPlatform::mingwResourceCompilerName("x64"));
    // The script notes its arguments and folder beside itself. It fails unless app_resource.rc
    // exists under that bare name, which proves that the driver started it in the folder holding
    // the file.
    writeScript(windres,
                "#!/bin/sh\necho \"$@\" > \"$0.args\"\npwd > \"$0.cwd\"\n"
                "test -f app_resource.rc || exit 1\nexit 0\n");
    // Ends the build right after the resource step, which is all this test needs.
    writeScript(tools.filePath(ZQPlatform::mingwCompilerName("x64")), "#!/bin/sh\nexit 1\n");
    const QString unit = projectFolder() + QStringLiteral("/build/x64/release/main.cpp");
    writeFile(unit, fixtureUnit("    int value = 3;"));
    MinGWDriverOptions o = options();
    o.toolDirs = QStringList {tools.path()};
    const DriverRun run = runDriver(unit, QStringLiteral("x64"), o);
    QVERIFY(!run.ok);
    // Code 1 comes from the g++ script. Had the resource script not found its input, the code
    // would be 252, so this also shows that the step before succeeded.
    QCOMPARE(run.errors, QStringList {QStringLiteral("本机构建失败，退出代码: 1")});
    // The complete argument list, joined by echo with single blanks. A path in place of one of the
    // names would show here.
    QCOMPARE(readAll(windres + QStringLiteral(".args")),
             QByteArray("-c 65001 -i app_resource.rc -O coff -o app_resource.o\n"));
    QVERIFY(readAll(windres + QStringLiteral(".cwd"))
                .startsWith(m_dir.filePath(QStringLiteral("cache/zelqora/build/mingw-")).toUtf8()));
}

// Whether a process of this id still runs (a zombie waiting for its parent does not).
static bool processRuns(const QByteArray &pid)
{
    // Linux only. The empty id is tested first because "/proc//stat" is the same as /proc/stat,
    // which exists and describes the whole system.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid.trimmed())));
    if (pid.trimmed().isEmpty() || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The command name stands in brackets and may itself contain blanks or brackets, so the last
    // ')' is the one to trust. In "12 (sleep) S 1" it is at index 9, and the state letter two
    // further on.
    const int close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) != "Z";
}

void TestMinGWDriver::stopArrivesWhileTheToolsRun_data()
{
    // g++ is a driver: the work is done by its children, which must end with it. $1 of the
    // child is the executable the link would write.
    // `waitsIn`: the g++ call that waits, by a word of its arguments (any call when empty);
    // every other call only leaves a mark.
    QTest::addColumn<QByteArray>("child");
    QTest::addColumn<QByteArray>("waitsIn");
    // Leaves a file in the tools' temporary folder, so the check that this folder is gone has
    // something to clean up.
    QTest::newRow("compile") << QByteArray("printf s > \"$TMPDIR/cc1.s\"; exec sleep 60")
                             << QByteArray();
    // No exec here: the shell outlives its sleep. If the sleep alone were killed, the shell would
    // go on and write the executable, which the test would then find.
    QTest::newRow("link") << QByteArray("sleep 60; printf MZ > \"$1\"") << QByteArray();
    // The preamble is an optional step whose failure the build goes on from: a stop there
    // must not go on to compile the unit.
    QTest::newRow("preamble") << QByteArray("exec sleep 60") << QByteArray("c++-header");
}

// The driver lets queued calls in while it waits: the GUI's stop reaches the controller during
// a long compile, and ends it with every tool below it, and their temporary files.
void TestMinGWDriver::stopArrivesWhileTheToolsRun()
{
    QFETCH(QByteArray, child);
    QFETCH(QByteArray, waitsIn);
    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    writeScript(tools.filePath(ZQPlatform::mingwResourceCompilerName("x64")),
                "#!/bin/sh\nexit 0\n");
    const QString gxx = tools.filePath(ZQPlatform::mingwCompilerName("x64"));
    const QString unit = projectFolder() + QStringLiteral("/build/x64/release/main.cpp");
    const QString exe = QFileInfo(unit).absolutePath() + QStringLiteral("/Demo.exe");
    // With an empty waitsIn the case pattern is "**" and matches any call. In the child, "child"
    // becomes $0 and the executable's path $1. The .started file is touched last, after the
    // process id and temporary folder are written, so whoever sees it can read both.
    writeScript(gxx,
                "#!/bin/sh\n"
                "case \"$*\" in *"
                    + waitsIn
                    + "*) ;; *) touch \"$0.other\"; exit 0 ;; esac\n"
                      "sh -c '"
                    + child + "' child \"" + exe.toUtf8()
                    + "\" &\n"
                      "echo $! > \"$0.child\"\n"
                      "echo \"$TMPDIR\" > \"$0.tmp\"\n"
                      "touch \"$0.started\"\n"
                      "wait\n");
    writeFile(unit, fixtureUnit("    int value = 3;"));
    // The end of the test demands that no executable exists, so one from an earlier test has to go
    // first.
    QFile::remove(exe);
    QFile::remove(QFileInfo(unit).absolutePath() + QStringLiteral("/pch.h"));
    MinGWDriverOptions o = options();
    o.toolDirs = QStringList {tools.path()};
    o.waitSliceMs = 100;
    QSemaphore ended;

    ControllerThread worker;
    QStringList errors;
    worker.onWorker([&] {
        worker.compiler->stage = [&](StageCompiler &c, const QString &) {
            ToolchainBuild build;
            build.mainUnitPath = unit;
            build.exePath = exe;
            build.platform = QStringLiteral("x64");
            // The shared preamble is precompiled first, for this stand-in compiler only.
            if (!waitsIn.isEmpty())
                build.preambleText = QStringLiteral("#include <windows.h>\n");
            MinGWDriver(o).build(c, build, &c.m_errors);
            {
                // The semaphore's hand-over is inside Qt, unseen by the thread sanitizer.
                const std::lock_guard<std::mutex> guard(ZQTest::handOverLock());
                errors = c.m_errors;
            }
            ended.release();
            return true;
        };
    });
    // Queued and not awaited: the test thread must stay free to send the stop while the build is
    // running.
    worker.queueRequest(CompilerBuildRequest());
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(gxx + QStringLiteral(".started")) && timer.elapsed() < 20000)
        QThread::msleep(20);
    QVERIFY(QFileInfo::exists(gxx + QStringLiteral(".started")));
    const QByteArray childPid = readAll(gxx + QStringLiteral(".child"));
    // Without this the later check that the child is gone would also pass if it had not run at
    // all.
    QVERIFY(processRuns(childPid));
    const QString toolTemp = QString::fromUtf8(readAll(gxx + QStringLiteral(".tmp")).trimmed());
    // The tools' temporary files go below the build's own working folder, not the shared one.
    QVERIFY2(toolTemp.startsWith(m_dir.filePath(QStringLiteral("cache/zelqora/build/mingw-"))),
             qPrintable(toolTemp));
    timer.restart();
    // The call is carried out on the worker's thread and returns once stop is done there. That
    // thread is inside build() at this moment, so the call can come through early only because the
    // driver handles events while it waits.
    worker.call("stop", Qt::BlockingQueuedConnection);
    QVERIFY(timer.elapsed() < 10000);
    // The stage fills errors before it releases the semaphore, so the list is read only after this
    // has succeeded.
    QVERIFY(ended.tryAcquire(1, 10000));
    ZQTest::handOver();
    // The whole list is compared: a stop gives this one message and no exit code or time-out
    // beside it.
    QCOMPARE(errors, QStringList {QStringLiteral("编译已停止")});
    // The child ended with the driver: it can write no executable after the failure, and its
    // temporary folder is gone.
    QVERIFY(!processRuns(childPid));
    QVERIFY(!QFileInfo::exists(exe));
    QVERIFY(!QFileInfo::exists(toolTemp));
    // No tool started after the stop.
    QVERIFY(!QFileInfo::exists(gxx + QStringLiteral(".other")));
}

void TestMinGWDriver::splitPartsSideBySide_data()
{
    QTest::addColumn<QString>("failing"); // the object whose compile fails, "" for none
    // Listed in the order in which the test looks for the marks, since the two lists are compared
    // element by element.
    QTest::addColumn<QStringList>("built"); // the parts marked built afterwards
    QTest::newRow("all compile") << QString()
                                 << QStringList {"framework_runtime", "framework_core",
                                                 "framework_controls", "framework_main"};
    // The main unit is started last: once the core fails it is not started; the two running
    // beside the core end and count.
    QTest::newRow("the core fails")
        << QStringLiteral("framework.o") << QStringList {"framework_runtime", "framework_controls"};
}

// The parts of a split layout compile side by side, at most three tools at once; each part that
// compiled is built even when another failed.
void TestMinGWDriver::splitPartsSideBySide()
{
    QFETCH(QString, failing);
    QFETCH(QStringList, built);
    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    writeScript(tools.filePath(ZQPlatform::mingwResourceCompilerName("x64")),
                "#!/bin/sh\nexit 0\n");
    const QString gxx = tools.filePath(ZQPlatform::mingwCompilerName("x64"));
    // A compile notes its start and end (nanoseconds) and writes its object; the failing one
    // ends first. The link writes the executable.
    writeScript(gxx,
                "#!/bin/sh\n"
                "out=''; compile=0; prev=''\n"
                "for a in \"$@\"; do\n"
                "  [ \"$prev\" = -o ] && out=\"$a\"; [ \"$a\" = -c ] && compile=1; prev=\"$a\"\n"
                "done\n"
                "if [ $compile = 0 ]; then printf MZ > \"$out\"; exit 0; fi\n"
                "echo \"start $(date +%s%N)\" >> \"$0.log\"\n"
                "if [ -e \"$0.fail-$(basename \"$out\")\" ]; then\n"
                "  sleep 0.2; echo \"end $(date +%s%N)\" >> \"$0.log\"; echo bad; exit 1\n"
                "fi\n"
                "sleep 1\n"
                "echo \"end $(date +%s%N)\" >> \"$0.log\"\n"
                "printf o > \"$out\"\n");
    // The script looks for a file named after its own path, ".fail-" and the object's base name.
    // Its mere existence makes that one compile fail; the content is not read.
    if (!failing.isEmpty())
        writeFile(gxx + QStringLiteral(".fail-") + failing, "");
    const QString folder = m_dir.filePath(QStringLiteral("side/build/x64/release"));
    // Both rows use this folder, and marks left by the first would count as built in the second.
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    const QString unit = folder + QStringLiteral("/main.cpp");
    writeFile(unit, "\xEF\xBB\xBF// DA_ZOR_FRAMEWORK_SPLIT_V1\nint main();\n");
    // Each file just holds its own name, as the script does not read its input files.
    for (const char *name : {"generated_framework.cpp", "generated_framework_controls.cpp",
                             "generated_framework_runtime.cpp", "generated_framework_decl.h"})
        writeFile(folder + QLatin1Char('/') + QLatin1String(name), name);
    MinGWDriverOptions o = options();
    o.toolDirs = QStringList {tools.path()};
    o.waitSliceMs = 100;
    DriverRun run = runDriver(unit, QStringLiteral("x64"), o);
    QCOMPARE(run.ok, failing.isEmpty());

    // The most tools that ran at once.
    QList<QPair<qint64, int>> events;
    // A log line such as "start 17" becomes the pair (17, +1), an end gives -1. The empty piece
    // after the last line feed has one word and is skipped.
    for (const QByteArray &line : readAll(gxx + QStringLiteral(".log")).split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2)
            events.append({words.at(1).toLongLong(), words.at(0) == "start" ? 1 : -1});
    }
    // Pairs sort by time and then by the second value. At equal times the -1 comes first, so a
    // tool that starts just as another ends does not count as running beside it.
    std::sort(events.begin(), events.end());
    int running = 0;
    int most = 0;
    for (const auto &event : qAsConst(events)) {
        running += event.second;
        most = qMax(most, running);
    }
    // Four compiles give 8 events. When the core fails the main unit is not started, which leaves
    // 3 compiles and 6 events; the link returns before it logs anything.
    QCOMPARE(events.size(), failing.isEmpty() ? 8 : 6);
    // Equality checks both sides: the limit is not exceeded, and it is reached, so the parts
    // really run side by side.
    QCOMPARE(most, maxParallelTools);
    QStringList marked;
    for (const char *part :
         {"framework_runtime", "framework_core", "framework_controls", "framework_main"}) {
        if (QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(part)
                              + QStringLiteral("_built.hash")))
            marked << QLatin1String(part);
    }
    QCOMPARE(marked, built);
}

ZQ_HANDOVER_TEST_MAIN(TestMinGWDriver)
#include "tst_mingwdriver.moc"
