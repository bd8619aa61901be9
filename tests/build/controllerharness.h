#pragma once

// The build controller as the main window runs it: on a worker thread of its own (32 MiB
// stack) with a parse service, reached only through queued and blocking-queued calls by name.
//
// StageCompiler lets a test put its own stage where the pipeline would run, and makes the
// controller's state readable; read it only inside onWorker, which runs a function on the
// worker thread while the test thread waits. SignalRecorder lives on the test thread and hears
// the controller's signals queued, as the GUI does.

#include "compiler.h"
#include "lexer.h"
#include "parsehelper.h"
#include "parser.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>

namespace ControllerTest {

class StageCompiler : public Compiler
{
public:
    // Runs on the worker thread in place of the pipeline; null: the controller's own compile.
    std::function<bool(StageCompiler &, const QString &)> stage;

    bool compile(const QString &sourceFile) override
    {
        return stage ? stage(*this, sourceFile) : Compiler::compile(sourceFile);
    }

    using Compiler::m_beautificationScheme;
    using Compiler::m_buildConfig;
    using Compiler::m_buildOutput;
    using Compiler::m_buildProcess;
    using Compiler::m_cachedCodeHash;
    using Compiler::m_chineseError;
    using Compiler::m_codeGenerator;
    using Compiler::m_compiling;
    using Compiler::m_components;
    using Compiler::m_debugBreakpoints;
    using Compiler::m_debugMode;
    using Compiler::m_debugModeAtLastBuild;
    using Compiler::m_errors;
    using Compiler::m_generatedMainUnitPath;
    using Compiler::m_lastExePath;
    using Compiler::m_lineMap;
    using Compiler::m_parseHelper;
    using Compiler::m_projectName;
    using Compiler::m_projectPath;
    using Compiler::m_quickjsRoot;
    using Compiler::m_sourceText;
    using Compiler::m_staticLink;
    using Compiler::m_targetPlatform;
    using Compiler::m_uiBackend;
    using Compiler::m_useBeautification;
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

class ControllerThread
{
public:
    ControllerThread()
    {
        thread.setStackSize(32 * 1024 * 1024);
        compiler = new StageCompiler;
        helper = new ParseHelper(new Lexer, new Parser);
        compiler->setParseHelper(helper);
        compiler->moveToThread(&thread);
        helper->moveToThread(&thread);
        context.moveToThread(&thread);
        QObject::connect(compiler, &QObject::destroyed, [this] { compilerGone = true; });
        QObject::connect(helper, &QObject::destroyed, [this] { helperGone = true; });
        recorder = new SignalRecorder(compiler);
        thread.start();
    }

    ~ControllerThread()
    {
        if (!compilerGone)
            QMetaObject::invokeMethod(compiler, "slotShutdownDestroy",
                                      Qt::BlockingQueuedConnection);
        QThread *const testThread = QThread::currentThread();
        onWorker([this, testThread] { context.moveToThread(testThread); });
        thread.quit();
        thread.wait();
        delete recorder;
    }

    ControllerThread(const ControllerThread &) = delete;
    ControllerThread &operator=(const ControllerThread &) = delete;

    // Runs f on the worker thread and waits for it.
    void onWorker(const std::function<void()> &f)
    {
        QMetaObject::invokeMethod(&context, f, Qt::BlockingQueuedConnection);
    }

    // Delivers the signals emitted so far to the recorder.
    QStringList events()
    {
        onWorker([] {});
        QCoreApplication::processEvents();
        return recorder->events;
    }

    void queueRequest(const CompilerBuildRequest &request)
    {
        QVERIFY(QMetaObject::invokeMethod(compiler, "applyBuildAndCompile", Qt::QueuedConnection,
                                          Q_ARG(CompilerBuildRequest, request)));
    }
    void request(const CompilerBuildRequest &request)
    {
        QVERIFY(QMetaObject::invokeMethod(compiler, "applyBuildAndCompile",
                                          Qt::BlockingQueuedConnection,
                                          Q_ARG(CompilerBuildRequest, request)));
    }
    CompilerFastSkipSnapshot snapshot()
    {
        CompilerFastSkipSnapshot result;
        [&] {
            QVERIFY(QMetaObject::invokeMethod(compiler, "slotPeekFastSkipSnapshot",
                                              Qt::BlockingQueuedConnection,
                                              Q_RETURN_ARG(CompilerFastSkipSnapshot, result)));
        }();
        return result;
    }

    QThread thread;
    QObject context; // runs onWorker's functions on the worker thread
    StageCompiler *compiler = nullptr;
    ParseHelper *helper = nullptr;
    SignalRecorder *recorder = nullptr;
    std::atomic<bool> compilerGone {false};
    std::atomic<bool> helperGone {false};
};

} // namespace ControllerTest
