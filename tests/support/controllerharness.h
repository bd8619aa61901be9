#pragma once

// The build controller as the main window runs it: on a worker thread of its own (32 MiB
// stack) with a parse service, reached only through queued and blocking-queued calls by name,
// handed over as handover.h says (the tests' main is ZQ_HANDOVER_TEST_MAIN).
//
// StageCompiler lets a test put its own stage where the pipeline would run, and makes the
// controller's state readable; read it only inside onWorker, which runs a function on the
// worker thread while the test thread waits. SignalRecorder lives on the test thread and hears
// the controller's signals queued, as the GUI does.

#include "compiler.h"
#include "crossbuild.h"
#include "handover.h"
#include "lexer.h"
#include "mingwdriver.h"
#include "parsehelper.h"
#include "parser.h"
#include "patientbuild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>

namespace ControllerTest {

using ZQTest::handOver;

class StageCompiler : public Compiler
{
public:
    // Runs on the worker thread in place of the pipeline; null: the controller's own compile.
    std::function<bool(StageCompiler &, const QString &)> stage;

    bool compile(const QString &sourceFile) override
    {
        return stage ? stage(*this, sourceFile) : Compiler::compile(sourceFile);
    }

    // Stands in for the Win32 emitter's program of a tree; null: the controller's own.
    std::function<QString(StageCompiler &, Parser::ASTNode *)> win32Generator;

    QString generateWin32Program(Parser::ASTNode *root) override
    {
        return win32Generator ? win32Generator(*this, root) : Compiler::generateWin32Program(root);
    }

    using Compiler::m_beautificationScheme;
    using Compiler::m_buildConfig;
    using Compiler::m_buildOutput;
    using Compiler::m_buildProcess;
    using Compiler::m_cachedCodeHash;
    using Compiler::m_cachedGeneratedCode;
    using Compiler::m_chineseError;
    using Compiler::m_codeGenerator;
    using Compiler::m_compiling;
    using Compiler::m_components;
    using Compiler::m_debugBreakpoints;
    using Compiler::m_debugMode;
    using Compiler::m_debugModeAtLastBuild;
    using Compiler::m_errors;
    using Compiler::m_generatedCode;
    using Compiler::m_generatedCodeCacheValid;
    using Compiler::m_generatedMainUnitPath;
    using Compiler::m_lastExePath;
    using Compiler::m_lineMap;
    using Compiler::m_parseHelper;
    using Compiler::m_projectName;
    using Compiler::m_projectPath;
    using Compiler::m_quickjsRoot;
    using Compiler::m_runningPrograms;
    using Compiler::m_runPollTimer;
    using Compiler::m_sourceText;
    using Compiler::m_staticLink;
    using Compiler::m_targetPlatform;
    using Compiler::m_tokenCache;
    using Compiler::m_uiBackend;
    using Compiler::m_useBeautification;
    using Compiler::m_usedLibraries;
    using Compiler::m_useMinGW;
    using Compiler::m_warnings;
};

// Waits on `gate` while letting the worker thread's queued calls in, as the tool-chain drivers
// do while their processes run.
inline void waitProcessingEvents(QSemaphore &gate)
{
    while (!gate.tryAcquire(1, 5))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class SignalRecorder : public QObject
{
public:
    explicit SignalRecorder(Compiler *compiler)
    {
        connect(
            compiler, &Compiler::compileErrorWithFile, this,
            [this](const QString &file, int line, const QString &error) {
                events << QStringLiteral("errorWithFile %1:%2 %3").arg(file).arg(line).arg(error);
            });
        connect(compiler, &Compiler::compileError, this, [this](int line, const QString &error) {
            events << QStringLiteral("error %1 %2").arg(line).arg(error);
        });
        connect(compiler, &Compiler::compileWarning, this,
                [this](const QString &file, int line, const QString &warning) {
                    events << QStringLiteral("warning %1:%2 %3").arg(file).arg(line).arg(warning);
                });
        connect(compiler, QOverload<bool, QString, bool>::of(&Compiler::compileFinished), this,
                [this](bool success, const QString &output, bool cppFailure) {
                    events << QStringLiteral("finished %1 %2 %3")
                                  .arg(success ? 1 : 0)
                                  .arg(output)
                                  .arg(cppFailure ? 1 : 0);
                });
        connect(compiler, &Compiler::compileOutput, this,
                [this](const QString &output) { events << QStringLiteral("output ") + output; });
        connect(compiler, &Compiler::runFinished, this, [this](int code, const QString &key) {
            events << QStringLiteral("runFinished %1 %2").arg(code).arg(key);
        });
    }

    QStringList events;
};

// What one build reported: whether it finished and succeeded, its result text ("成功: " and
// the executable), whether the C++ compilation failed, its events and the wall time of the
// request.
struct FinishedBuild
{
    bool finished = false;
    bool success = false;
    QString output;
    bool cppFailure = false;
    QStringList events;
    qint64 elapsedMs = 0;
};

// What the runner reports of a built program, in the order the test thread hears it: its start
// and end ("started <key>", "finished <code> <key>"), its output, the build's progress and end.
class RunLog : public QObject
{
public:
    explicit RunLog(Compiler *compiler)
    {
        connect(compiler, &Compiler::runStarted, this,
                [this](const QString &key) { events << QStringLiteral("started ") + key; });
        connect(compiler, &Compiler::runFinished, this, [this](int code, const QString &key) {
            events << QStringLiteral("finished %1 %2").arg(code).arg(key);
        });
        connect(compiler, &Compiler::debugOutput, this,
                [this](const QString &text) { output += text; });
        connect(compiler, &Compiler::compileProgress, this,
                [this](int percent, const QString &) { progress << percent; });
        connect(compiler, QOverload<bool, QString, bool>::of(&Compiler::compileFinished), this,
                [this](bool ok, const QString &text, bool) {
                    finished << QStringLiteral("%1 %2").arg(ok).arg(text);
                });
    }
    // Waits until `done` holds, letting the queued signals in, at most timeoutMs (-1: the one
    // setting of waits for a program, ZQTest::wineWaitMs()).
    bool waitFor(const std::function<bool()> &done, int timeoutMs = -1)
    {
        if (timeoutMs < 0)
            timeoutMs = ZQTest::wineWaitMs();
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(20);
        }
        return true;
    }
    // What was seen so far, for the message of a wait that timed out.
    QString seen() const
    {
        return QStringLiteral("events: [%1]\noutput: %2\nbuilds: [%3]")
            .arg(events.join(QStringLiteral(", ")), output, finished.join(QStringLiteral(", ")));
    }
    QStringList events;
    QString output;
    QList<int> progress;
    QStringList finished;
};

class ControllerThread
{
public:
    ControllerThread()
    {
        compiler = new StageCompiler;
        // The programs these tests build are run for what they do, never timed: -O1 compiles
        // them in two thirds of -O2's time (the MinGW driver's own tests and the IDE's keep -O2).
        const MinGWDriverOptions mingw = ZQTest::patientMinGWOptions(QStringLiteral("-O1"));
        compiler->setToolchainDriver(ToolchainKind::MinGW, std::make_unique<MinGWDriver>(mingw));
        helper = new ParseHelper(new Lexer, new Parser);
        compiler->setParseHelper(helper);
        compiler->moveToThread(&worker.thread);
        helper->moveToThread(&worker.thread);
        QObject::connect(compiler, &QObject::destroyed, [this] { compilerGone = true; });
        QObject::connect(helper, &QObject::destroyed, [this] { helperGone = true; });
        recorder = new SignalRecorder(compiler);
    }

    ~ControllerThread()
    {
        if (!compilerGone)
            shutdown();
        worker.stop();
        delete recorder;
    }

    ControllerThread(const ControllerThread &) = delete;
    ControllerThread &operator=(const ControllerThread &) = delete;

    // Runs f on the worker thread and waits for it.
    void onWorker(const std::function<void()> &f) { worker.onWorker(f); }

    // A slot of the controller by name, as the GUI calls it.
    template<typename... Args> void call(const char *slot, Qt::ConnectionType type, Args... args)
    {
        QVERIFY(ZQTest::handOverCall(compiler, slot, type, args...));
    }

    // Delivers the signals emitted so far to the recorder.
    QStringList events()
    {
        onWorker([] {});
        QCoreApplication::processEvents();
        return recorder->events;
    }

    // The main window's last call. Made from the worker thread: the controller deletes itself
    // in it, and a call from the test thread reads the object once more after handing it over.
    void shutdown()
    {
        onWorker([this] {
            QVERIFY(
                QMetaObject::invokeMethod(compiler, "slotShutdownDestroy", Qt::DirectConnection));
        });
    }

    // For tests of what a request leaves in the controller: the stage ends at once instead of
    // translating and running the compiler (a full MinGW build each, about half a minute).
    void skipStage()
    {
        onWorker(
            [this] { compiler->stage = [](StageCompiler &, const QString &) { return true; }; });
    }

    void queueRequest(const CompilerBuildRequest &request)
    {
        call("applyBuildAndCompile", Qt::QueuedConnection, Q_ARG(CompilerBuildRequest, request));
    }
    void request(const CompilerBuildRequest &request)
    {
        call("applyBuildAndCompile", Qt::BlockingQueuedConnection,
             Q_ARG(CompilerBuildRequest, request));
    }
    // One blocking build and what it reported.
    FinishedBuild build(const CompilerBuildRequest &buildRequest)
    {
        FinishedBuild b;
        const int before = events().size();
        QElapsedTimer timer;
        timer.start();
        request(buildRequest);
        b.elapsedMs = timer.elapsed();
        b.events = events().mid(before);
        for (const QString &event : qAsConst(b.events)) {
            if (!event.startsWith(QStringLiteral("finished ")))
                continue;
            b.finished = true;
            b.success = event.startsWith(QStringLiteral("finished 1 "));
            b.cppFailure = event.endsWith(QStringLiteral(" 1"));
            b.output = event.mid(11, event.size() - 13);
        }
        return b;
    }
    CompilerFastSkipSnapshot snapshot()
    {
        CompilerFastSkipSnapshot result;
        call("slotPeekFastSkipSnapshot", Qt::BlockingQueuedConnection,
             Q_RETURN_ARG(CompilerFastSkipSnapshot, result));
        return result;
    }

    ZQTest::WorkerThread worker {32 * 1024 * 1024};
    StageCompiler *compiler = nullptr;
    ParseHelper *helper = nullptr;
    SignalRecorder *recorder = nullptr;
    std::atomic<bool> compilerGone {false};
    std::atomic<bool> helperGone {false};
};

} // namespace ControllerTest
