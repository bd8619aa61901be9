#include "crossbuild.h"

#include "mingwtoolchain.h"
#include "windowsprogram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/types.h>
#endif

namespace ZQTest {

namespace {

QStringList missingMingwTools(bool withResourceCompilers)
{
    QStringList missing;
    for (const QString &arch : {QStringLiteral("x86"), QStringLiteral("x64")}) {
        const ZQPlatform::MingwTools tools = ZQPlatform::findMingwTools(arch);
        if (tools.compiler.isEmpty())
            missing << ZQPlatform::mingwCompilerName(arch);
        if (withResourceCompilers && tools.resourceCompiler.isEmpty())
            missing << ZQPlatform::mingwResourceCompilerName(arch);
    }
    return missing;
}

// Runs g++ of `arch` with `args`; ok when it exits with 0. The log starts with the command line.
CrossBuild runCompiler(const QString &arch, const QStringList &args)
{
    CrossBuild result;
    const ZQPlatform::MingwTools tools = ZQPlatform::findMingwTools(arch);
    if (tools.compiler.isEmpty()) {
        result.log = QStringLiteral("no compiler for ") + arch;
        return result;
    }
    QProcess gxx;
    gxx.setProcessChannelMode(QProcess::MergedChannels);
    gxx.start(tools.compiler, args);
    const bool finished = gxx.waitForFinished(300000);
    result.log = tools.compiler + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QLatin1Char('\n')
        + QString::fromLocal8Bit(gxx.readAll());
    result.ok = finished && gxx.exitStatus() == QProcess::NormalExit && gxx.exitCode() == 0;
    return result;
}

#ifndef Q_OS_WIN
qint64 g_displayPid = 0;

void stopTestDisplay()
{
    if (g_displayPid > 0)
        ::kill(static_cast<pid_t>(g_displayPid), SIGTERM);
    g_displayPid = 0;
}
#endif

} // namespace

QStringList missingCrossTools()
{
    QStringList missing = missingMingwTools(true) + ZQPlatform::missingLaunchTools();
#ifndef Q_OS_WIN
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        missing << QStringLiteral("Xvfb");
#endif
    return missing;
}

QString testDisplay()
{
#ifdef Q_OS_WIN
    return QString();
#else
    static QMutex lock;
    static QString display;
    static bool tried = false;
    QMutexLocker locker(&lock);
    if (tried)
        return display;
    tried = true;
    // Under scripts/x11-run.sh the test already runs on a server with a window manager: the
    // programs it starts and the inspector share that display with the test's own windows.
    if (qEnvironmentVariable("ZQ_X11_RUN") == QLatin1String("1")
        && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        display = qEnvironmentVariable("DISPLAY");
        return display;
    }
    // Never deleted: the server lives until the process ends, and a QProcess destroyed at exit
    // would wait for it. -displayfd makes the server pick a free display and tell its number.
    auto *server = new QProcess;
    server->setProcessChannelMode(QProcess::SeparateChannels);
    server->start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!server->waitForStarted(10000))
        return display;
    QByteArray number;
    QElapsedTimer timer;
    timer.start();
    while (!number.contains('\n') && timer.elapsed() < 20000
           && server->state() == QProcess::Running) {
        server->waitForReadyRead(500);
        number += server->readAllStandardOutput();
    }
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    if (!ok) {
        server->kill();
        return display;
    }
    g_displayPid = server->processId();
    std::atexit(stopTestDisplay);
    display = QStringLiteral(":%1").arg(n);
    qputenv("DISPLAY", display.toLatin1());
    qunsetenv("WAYLAND_DISPLAY");
    return display;
#endif
}

QStringList missingCrossCompilers()
{
    return missingMingwTools(false);
}

QStringList missingPointerTools()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()
        ? QStringList {QStringLiteral("xdotool")}
        : QStringList();
}

bool runXdotool(const QStringList &arguments, QString *log)
{
    const auto fail = [log](const QString &why) {
        if (log)
            *log = why;
        return false;
    };
    const QString display = testDisplay();
    if (display.isEmpty())
        return fail(QStringLiteral("no test display"));
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xdotool.setProcessEnvironment(environment);
    xdotool.setProcessChannelMode(QProcess::MergedChannels);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForStarted(10000))
        return fail(QStringLiteral("xdotool could not be started: %1").arg(xdotool.errorString()));
    if (!xdotool.waitForFinished(30000)) {
        xdotool.kill();
        xdotool.waitForFinished(5000);
        return fail(QStringLiteral("xdotool did not finish within 30 s"));
    }
    const QString output = QString::fromLocal8Bit(xdotool.readAll());
    if (log)
        *log = output;
    if (xdotool.exitStatus() != QProcess::NormalExit || xdotool.exitCode() != 0)
        return fail(QStringLiteral("xdotool %1 ended with %2: %3")
                        .arg(arguments.join(QLatin1Char(' ')))
                        .arg(xdotool.exitCode())
                        .arg(output));
    return true;
}

QString testBuildDir()
{
    const QString buildDir = qEnvironmentVariable("ZQ_BUILD_DIR");
    return buildDir.isEmpty() ? QDir::tempPath() : buildDir;
}

namespace {

void removeOwnPrefix(const QString &folder)
{
    // Links, the registry copies and the device folder of links only: removing them leaves the
    // shared prefix they point into as it is.
    QDir dir(folder);
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo &entry : dir.entryInfoList(all)) {
        if (entry.isSymLink() || entry.isFile()) {
            QFile::remove(entry.absoluteFilePath());
        } else if (entry.isDir() && entry.fileName() == QLatin1String("dosdevices")) {
            QDir devices(entry.absoluteFilePath());
            for (const QFileInfo &device : devices.entryInfoList(all))
                QFile::remove(device.absoluteFilePath());
            dir.rmdir(entry.fileName());
        }
    }
    dir.rmdir(folder);
}

// Ends the wine server of a test's own prefix, and every program it still serves, and waits for
// it. wine finds a prefix's server by the folder's device and inode, and a folder made right after
// another was removed often gets the inode just freed: a test that made its prefix then could
// reach the server of a test that had just ended, still running over a removed folder, with its
// desktop on a display that was gone. No server is started where none runs.
void stopOwnWineServer(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), folder);
    QProcess server;
    server.setProcessEnvironment(environment);
    server.setProcessChannelMode(QProcess::MergedChannels);
    server.start(QStringLiteral("wineserver"), {QStringLiteral("-k")});
    if (server.waitForStarted(10000) && !server.waitForFinished(30000)) {
        server.kill();
        server.waitForFinished(5000);
    }
}

QString g_ownPrefix;
QString g_sessionLog;

// Starts the wine session of a test's own prefix (its server, wineboot, the services, the driver
// hosts, the desktop on the test display) under a program of its own that runs until the test
// process ends: cmd reading a pipe only the test holds. The first program of a prefix starts
// the session, and every process of it inherits that program's standard error: a fault of a
// driver host in wine's kernel (ntoskrnl.exe in winedevice.exe, under load) stood in the
// standard error of the test's first program as if it were that program's. And the server
// outlives a program by three seconds only: the next program of a test started while it was
// shutting down. What the session's processes write goes to a log of its own, shown at the end.
// Returns when the session is up; without one the programs start it as before.
void startWineSession(const QString &prefix, const QString &log)
{
    QFile::remove(log);
    testDisplay();
    const QString cmd = prefix + QStringLiteral("/drive_c/windows/system32/cmd.exe");
    const ZQPlatform::ProgramLaunch launch = ZQPlatform::windowsProgramLaunch(
        cmd, {}, QProcessEnvironment::systemEnvironment(), prefix);
    // Never deleted: it ends with the test's server, or when the test process is gone and the
    // pipe with it.
    auto *session = new QProcess;
    session->setProcessEnvironment(launch.environment);
    session->setStandardErrorFile(log);
    session->start(launch.program, launch.arguments);
    if (!session->waitForStarted(10000))
        return;
    const QByteArray ready = "zq-wine-session-ready";
    session->write("echo " + ready + "\r\n");
    QByteArray output;
    QElapsedTimer timer;
    timer.start();
    while (!output.contains(ready) && session->state() == QProcess::Running
           && timer.elapsed() < wineWaitMs()) {
        session->waitForReadyRead(500);
        output += session->readAllStandardOutput();
    }
}

void removeOwnPrefixAtExit()
{
    if (g_ownPrefix.isEmpty())
        return;
    stopOwnWineServer(g_ownPrefix);
    removeOwnPrefix(g_ownPrefix);
    g_ownPrefix.clear();
    QFile log(g_sessionLog);
    if (log.open(QIODevice::ReadOnly)) {
        const QByteArray written = log.readAll();
        if (!written.trimmed().isEmpty())
            std::fprintf(stderr, "wine's own processes of this test wrote:\n%s\n",
                         written.constData());
        log.close();
        log.remove();
    }
}

} // namespace

QString testWinePrefix()
{
    static QMutex lock;
    static QString prefix;
    QMutexLocker locker(&lock);
    if (!prefix.isEmpty())
        return prefix;
    const QString shared = QDir(testBuildDir()).absoluteFilePath(QStringLiteral("wineprefix"));
    prefix = shared;
#ifndef Q_OS_WIN
    // One wine server serves one prefix folder, and its desktop belongs to the explorer process
    // the first program started, on that program's display. Every test process has a display of
    // its own that ends with it: shared by all tests, the desktop went down with the first test
    // to end, and the programs of the tests still running could no longer show a window (nor
    // keep the cursor where they put it). Each test process takes a folder of its own that links
    // the entries of the shared prefix, booted once: a server and a desktop of its own, on its
    // own display. The registry files are copies: wine writes a registry file that is a link
    // straight into the file it points to, so every server wrote the shared registry at its
    // exit, at the same time as the others (a prefix whose registry lost keys). The device
    // folder is a folder of its own with copies of the links, for the ports a test links there.
    QString error;
    if (!ZQPlatform::ensureWinePrefix(shared, &error))
        return prefix;
    const QString own
        = QDir(testBuildDir())
              .absoluteFilePath(
                  QStringLiteral("wineprefixes/%1").arg(QCoreApplication::applicationPid()));
    // A folder of this name is what a test with the same process number left (it was killed).
    stopOwnWineServer(own);
    removeOwnPrefix(own);
    if (!QDir().mkpath(own))
        return prefix;
    const QDir base(shared);
    const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo &entry : base.entryInfoList(all)) {
        const QString target = own + QLatin1Char('/') + entry.fileName();
        bool made = false;
        if (entry.isFile() && entry.fileName().endsWith(QLatin1String(".reg"))) {
            made = QFile::copy(entry.absoluteFilePath(), target);
        } else if (entry.isDir() && entry.fileName() == QLatin1String("dosdevices")) {
            made = QDir().mkdir(target);
            for (const QFileInfo &device : QDir(entry.absoluteFilePath()).entryInfoList(all)) {
                made = made
                    && QFile::link(device.symLinkTarget().isEmpty()
                                       ? device.absoluteFilePath()
                                       : QFile::symLinkTarget(device.absoluteFilePath()),
                                   target + QLatin1Char('/') + device.fileName());
            }
        } else {
            made = QFile::link(entry.absoluteFilePath(), target);
        }
        if (!made) {
            removeOwnPrefix(own);
            return prefix;
        }
    }
    prefix = own;
    g_ownPrefix = own;
    g_sessionLog = own + QStringLiteral(".session.log");
    startWineSession(own, g_sessionLog);
    // While the application still exists (its programs end before the test's display does, which
    // an exit handler registered later stops); at exit where there is none.
    if (QCoreApplication::instance())
        qAddPostRoutine(removeOwnPrefixAtExit);
    else
        std::atexit(removeOwnPrefixAtExit);
#endif
    return prefix;
}

QStringList crossCompileFlags()
{
    return QStringList {QStringLiteral("-std=c++17"), QStringLiteral("-O1")}
    + ZQPlatform::mingwBaseFlags();
}

CrossBuild crossPrecompileHeader(const QString &header, const QString &arch,
                                 const QStringList &extraFlags)
{
    const QString output = header + QStringLiteral(".gch");
    QStringList args = crossCompileFlags();
    args << extraFlags << QStringLiteral("-x") << QStringLiteral("c++-header") << header
         << QStringLiteral("-o") << output;
    CrossBuild result = runCompiler(arch, args);
    result.ok = result.ok && QFileInfo::exists(output);
    result.exePath = output;
    return result;
}

CrossBuild crossCompile(const QStringList &sources, const QString &arch, const QString &outputExe,
                        const QStringList &extraFlags)
{
    QDir().mkpath(QFileInfo(outputExe).absolutePath());
    QStringList args = crossCompileFlags();
    args << sources << QStringLiteral("-o") << outputExe << extraFlags;
    CrossBuild result = runCompiler(arch, args);
    result.ok = result.ok && QFileInfo::exists(outputExe);
    result.exePath = outputExe;
    return result;
}

CrossBuild crossSyntaxCheck(const QStringList &sources, const QString &arch,
                            const QStringList &extraFlags)
{
    QStringList args;
    args << QStringLiteral("-std=c++17") << QStringLiteral("-fsyntax-only")
         << ZQPlatform::mingwBaseFlags() << sources << extraFlags;
    return runCompiler(arch, args);
}

WindowsProgram::WindowsProgram(const QString &exe, const QStringList &args)
    : exe(exe)
{
    QString error;
    const QString prefix = testWinePrefix();
    if (!ZQPlatform::ensureWinePrefix(prefix, &error)) {
        run.standardError = error.toUtf8();
        finished = true;
        return;
    }
    testDisplay();
    const ZQPlatform::ProgramLaunch launch = ZQPlatform::windowsProgramLaunch(
        exe, args, QProcessEnvironment::systemEnvironment(), prefix);
    process.setProcessEnvironment(launch.environment);
    process.start(launch.program, launch.arguments);
    run.started = process.waitForStarted(10000);
    finished = !run.started;
}

WindowsProgram::~WindowsProgram()
{
    if (!finished)
        kill();
}

void WindowsProgram::collect()
{
    run.standardOutput += process.readAllStandardOutput();
    run.standardError += process.readAllStandardError();
}

int wineWaitMs()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ZQ_WINE_WAIT_MS", &ok);
    // At most an hour: the inspector is given twice the wait, which must stay an int.
    return ok && ms > 0 ? qMin(ms, 3600000) : 120000;
}

WineRun WindowsProgram::wait(int timeoutMs)
{
    if (timeoutMs < 0)
        timeoutMs = wineWaitMs();
    if (!finished) {
        if (!process.waitForFinished(timeoutMs)) {
            run.timedOut = true;
            kill();
        }
        finished = true;
        run.exitCode = process.exitCode();
        run.crashed = process.exitStatus() == QProcess::CrashExit;
    }
    collect();
    return run;
}

bool WindowsProgram::waitForOutput(const QByteArray &text, int timeoutMs)
{
    if (timeoutMs < 0)
        timeoutMs = wineWaitMs();
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        collect();
        if (run.standardOutput.contains(text))
            return true;
        if (finished || process.state() != QProcess::Running || timer.elapsed() >= timeoutMs)
            return false;
        process.waitForReadyRead(int(qMin<qint64>(200, timeoutMs - timer.elapsed())));
    }
}

QByteArray WindowsProgram::outputSoFar()
{
    collect();
    return run.standardOutput;
}

void WindowsProgram::kill()
{
    if (process.state() != QProcess::NotRunning) {
        ZQPlatform::killProcessTree(process.processId());
        process.waitForFinished(5000);
        run.exitCode = process.exitCode();
        run.crashed = process.exitStatus() == QProcess::CrashExit;
    }
    finished = true;
    collect();
}

std::unique_ptr<WindowsProgram> startWindowsProgram(const QString &exe, const QStringList &args)
{
    return std::make_unique<WindowsProgram>(exe, args);
}

WineRun runWindowsProgram(const QString &exe, const QStringList &args, int timeoutMs)
{
    return WindowsProgram(exe, args).wait(timeoutMs);
}

QString describeRun(const QString &exe, const WineRun &run)
{
    return QStringLiteral("%1: started %2, timed out %3, %4 %5\n%6\n%7")
        .arg(exe)
        .arg(run.started)
        .arg(run.timedOut)
        .arg(run.crashed ? QStringLiteral("ended by signal") : QStringLiteral("exit code"))
        .arg(run.exitCode)
        .arg(QString::fromUtf8(run.standardOutput), QString::fromUtf8(run.standardError));
}

} // namespace ZQTest
