#pragma once

// Test harness for generated Win32 programs: cross-compile C++ sources into a Windows .exe with
// MinGW and run it under wine, with a time-out and a kill of the whole process group at the end.
//
// Tests that use it are named tst_wine_*.cpp (CTest label "wine") and start with
// ZQ_REQUIRE_WINE(): without the tools such a test skips, except under CI=true, where it fails.
//
// Every program a test process starts runs on one virtual X display of that process (an Xvfb
// started on first use) and in one wine prefix, testWinePrefix() (a folder of the process's own
// linking the shared prefix of the build, so that it has a wine server and a desktop of its own):
// the programs and the window inspector (inspector.h) see one window list and one screen.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtTest>

#include "windowsprogram.h"

#include <QProcess>

#include <memory>

namespace ZQTest {

struct CrossBuild
{
    bool ok = false;
    QString exePath;
    QString log; // compiler command line and output
};

struct WineRun
{
    bool started = false;
    bool timedOut = false;
    // Ended by a signal: exitCode is then the signal's number (1 for SIGHUP), not a code the
    // program returned.
    bool crashed = false;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// Tools missing on this machine (compilers for both architectures, wine, Xvfb).
QStringList missingCrossTools();

// How long a test waits for a sign of a Windows program it started: its first output, its
// window, its end. One setting for every such wait, ZQ_WINE_WAIT_MS (milliseconds), 120000 when
// unset: under load wine takes long to start a program, and CI and slow machines raise the one
// setting instead of each test guessing a time of its own. Waits given as -1 take it.
int wineWaitMs();

// The X display of this test process, ":N". The first call starts an Xvfb (ended when the
// process exits) and puts its DISPLAY into the environment, so launches need no xvfb-run of
// their own. Empty on Windows, and when Xvfb cannot start (launches then make their own). A
// test run by scripts/x11-run.sh (ZQ_X11_RUN=1) gets the display it runs on: its own windows,
// the programs it starts and the inspector then share one screen and one window manager.
QString testDisplay();

// The flags crossCompile and crossPrecompileHeader compile with, before their own.
QStringList crossCompileFlags();

// Precompiles header for arch into header + ".gch" with crossCompileFlags() and extraFlags; a
// source compiled with the same flags that includes the header first then reads the .gch.
CrossBuild crossPrecompileHeader(const QString &header, const QString &arch,
                                 const QStringList &extraFlags = {});

// The build tree the tests run in ($ZQ_BUILD_DIR, which CTest sets; else the temporary folder):
// what tests build once per build tree goes there.
QString testBuildDir();

// The wine prefix of this build tree: <build dir>/wineprefix, created once.
QString testWinePrefix();

// Compiles sources (and links them) for arch "x86" or "x64" into outputExe. extraFlags come
// after the sources, so "-lgdi32" and the like go there.
CrossBuild crossCompile(const QStringList &sources, const QString &arch, const QString &outputExe,
                        const QStringList &extraFlags = {});

// Compiles sources for arch "x86" or "x64" with -std=c++17 -fsyntax-only and the base MinGW
// flags: no object, no link. This host builds x86 code even where it cannot run it, so generated
// text is checked for both architectures this way. `ok` tells whether the compiler accepted it.
CrossBuild crossSyntaxCheck(const QStringList &sources, const QString &arch,
                            const QStringList &extraFlags = {});

// Compilers missing on this machine (both architectures; no resource compiler, no wine).
QStringList missingCrossCompilers();

// What real pointer input on the test display needs beyond ZQ_REQUIRE_WINE(): xdotool.
QStringList missingPointerTools();

// Runs xdotool with the arguments on testDisplay() (its own commands, "sleep 0.2" among them,
// follow one another in one run) and waits for it. False when it could not start, did not end
// in time or ended with an error; *log then says why.
bool runXdotool(const QStringList &arguments, QString *log = nullptr);

// A Windows program started by startWindowsProgram, running on the test display.
class WindowsProgram
{
public:
    WindowsProgram(const QString &exe, const QStringList &args);
    // Ends the program (and what it started) when it still runs.
    ~WindowsProgram();
    WindowsProgram(const WindowsProgram &) = delete;
    WindowsProgram &operator=(const WindowsProgram &) = delete;

    QString exePath() const { return exe; }
    bool started() const { return run.started; }
    // Waits until the program ends, at most timeoutMs (-1: wineWaitMs()); then ends it
    // (timedOut). The output is everything the program wrote.
    WineRun wait(int timeoutMs = -1);
    // Waits until the standard output holds `text`, at most timeoutMs (-1: wineWaitMs()); false
    // when the program ends or the time runs out first.
    bool waitForOutput(const QByteArray &text, int timeoutMs = -1);
    // What the program has written to its standard output so far.
    QByteArray outputSoFar();
    // Ends the program and everything it started.
    void kill();

private:
    void collect();

    QString exe;
    QProcess process;
    WineRun run;
    bool finished = false;
};

// Starts exe under wine (directly on Windows) and returns at once.
std::unique_ptr<WindowsProgram> startWindowsProgram(const QString &exe,
                                                    const QStringList &args = {});

// Runs exe under wine (directly on Windows) and waits at most timeoutMs (-1: wineWaitMs()).
WineRun runWindowsProgram(const QString &exe, const QStringList &args = {}, int timeoutMs = -1);

// How a run of exe went, for a failure message: started, timed out, the exit code or signal,
// then everything it wrote to its standard output and standard error.
QString describeRun(const QString &exe, const WineRun &run);

} // namespace ZQTest

// Skips a case that runs an x86 program on a host that cannot execute 32-bit code (a kernel
// without 32-bit support makes wine's 32-bit loader unusable). This is a limit of the machine,
// not a missing package, so it skips under CI=true as well; the x86 build itself still runs.
#define ZQ_REQUIRE_ARCH_RUNS(arch)                                                                 \
    do {                                                                                           \
        if ((arch) == QLatin1String("x86") && !ZQPlatform::hostRunsX86Programs())                  \
            QSKIP("this host cannot execute 32-bit x86 programs (kernel without 32-bit "           \
                  "support); the x86 program was built but not run");                              \
    } while (false)

// Skips the test when tools are missing, except under CI=true, where it fails.
#define ZQ_REQUIRE_TOOLS(missingList)                                                              \
    do {                                                                                           \
        const QStringList zqMissing = (missingList);                                               \
        if (!zqMissing.isEmpty()) {                                                                \
            const QByteArray zqWhy = "missing tools: " + zqMissing.join(' ').toUtf8();             \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                               \
                QFAIL(zqWhy.constData());                                                          \
            QSKIP(zqWhy.constData());                                                              \
        }                                                                                          \
    } while (false)

// Everything that building and running Win32 programs needs.
#define ZQ_REQUIRE_WINE() ZQ_REQUIRE_TOOLS(ZQTest::missingCrossTools())

// Real pointer input for programs under wine (runXdotool).
#define ZQ_REQUIRE_XDOTOOL() ZQ_REQUIRE_TOOLS(ZQTest::missingPointerTools())

// The two cross compilers only: for tests that compile or syntax-check without running.
#define ZQ_REQUIRE_MINGW() ZQ_REQUIRE_TOOLS(ZQTest::missingCrossCompilers())
