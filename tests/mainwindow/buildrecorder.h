#pragma once

// A build controller for main-window tests of Build, Run and Debug: the controller's own intake
// on the window's worker thread, with every call the window makes by name recorded (the whole
// build request included) and the compile replaced by an outcome the test chooses. Run starts no
// program; Stop and Clean do what the controller does.
//
//     RecordingCompiler::install();            // after the MainWindowFixture, before create()
//     MainWindow *window = fixture.create();
//     RecordingCompiler *c = RecordingCompiler::of(window->m_compiler);
//     c->setOutcome(RecordingCompiler::Succeed);
//     window->onBuild();
//     QTRY_COMPARE(c->requests().size(), 1);
//
// Include "moc_buildrecorder.cpp" once at the end of the test source.

#include "buildrecords.h"
#include "controllerharness.h"
#include "mainwindow.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryFile>

class RecordingCompiler : public ControllerTest::StageCompiler
{
    Q_OBJECT

public:
    enum Outcome {
        StayBuilding, // reports the start, never the end
        Succeed, // start, then success; the executable is a file that exists
        Fail, // start, then failure with failureOutput
    };

    RecordingCompiler()
    {
        m_exe.open();
        stage = [this](StageCompiler &c, const QString &) {
            Outcome outcome;
            QString output;
            bool cpp;
            {
                QMutexLocker lock(&m_mutex);
                outcome = m_outcome;
                output = m_failureOutput;
                cpp = m_cppFailure;
                m_seenDebugMode << c.m_debugMode;
                m_seenBreakpoints << c.m_debugBreakpoints;
            }
            emit c.compileStarted();
            if (outcome == Succeed) {
                c.m_lastExePath = m_exe.fileName();
                c.m_debugModeAtLastBuild = c.m_debugMode;
                emit c.compileFinished(true, QStringLiteral("成功: ") + m_exe.fileName(), false);
            } else if (outcome == Fail) {
                emit c.compileFinished(false, output, cpp);
            }
            return outcome == Succeed;
        };
    }

    // Makes every later main window use a recording controller.
    static void install()
    {
        MainWindow::setCompilerFactoryForTests([] { return new RecordingCompiler; });
    }
    static RecordingCompiler *of(Compiler *compiler)
    {
        return static_cast<RecordingCompiler *>(compiler);
    }

    void setOutcome(Outcome outcome, const QString &failureOutput = QString(),
                    bool cppFailure = true)
    {
        QMutexLocker lock(&m_mutex);
        m_outcome = outcome;
        m_failureOutput = failureOutput;
        m_cppFailure = cppFailure;
    }

    QList<CompilerBuildRequest> requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }
    // "debugMode true", "breakpoints a.zc:3,5", "request", "run", "clean", "stop <path>",
    // "platform x86", "config debug", in arrival order.
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    // The controller's debug mode and breakpoints as each build saw them.
    QList<bool> seenDebugMode() const
    {
        QMutexLocker lock(&m_mutex);
        return m_seenDebugMode;
    }
    QList<CompilerDebugBreakpointsMap> seenBreakpoints() const
    {
        QMutexLocker lock(&m_mutex);
        return m_seenBreakpoints;
    }
    void clearCalls()
    {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
    }
    QString exePath() const { return m_exe.fileName(); }

    // Runs work on the worker thread while the caller waits.
    void onWorker(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(this, work, Qt::BlockingQueuedConnection);
    }

public slots:
    // The same names as the controller's slots: a call by name finds these first.
    void applyBuildAndCompile(const CompilerBuildRequest &request)
    {
        record(QStringLiteral("request"));
        {
            QMutexLocker lock(&m_mutex);
            m_requests << request;
        }
        Compiler::applyBuildAndCompile(request);
    }
    void slotSetDebugMode(bool on)
    {
        record(QStringLiteral("debugMode %1").arg(on ? "true" : "false"));
        Compiler::slotSetDebugMode(on);
    }
    void slotSetDebugBreakpoints(const CompilerDebugBreakpointsMap &breakpoints)
    {
        QStringList files;
        for (auto it = breakpoints.constBegin(); it != breakpoints.constEnd(); ++it) {
            QStringList lines;
            for (int line : it.value())
                lines << QString::number(line);
            files << it.key() + QLatin1Char(':') + lines.join(QLatin1Char(','));
        }
        record(QStringLiteral("breakpoints ") + files.join(QLatin1Char(' ')));
        Compiler::slotSetDebugBreakpoints(breakpoints);
    }
    void slotSetTargetPlatform(const QString &platform)
    {
        record(QStringLiteral("platform ") + platform);
        Compiler::slotSetTargetPlatform(platform);
    }
    void slotSetBuildConfig(const QString &config)
    {
        record(QStringLiteral("config ") + config);
        Compiler::slotSetBuildConfig(config);
    }
    bool run()
    {
        record(QStringLiteral("run"));
        return true;
    }
    void clean()
    {
        record(QStringLiteral("clean"));
        Compiler::clean();
    }
    void stopRunForProject(const QString &path)
    {
        record(QStringLiteral("stop ") + path);
        Compiler::stopRunForProject(path);
    }

private:
    void record(const QString &call)
    {
        QMutexLocker lock(&m_mutex);
        m_calls << call;
    }

    mutable QMutex m_mutex;
    Outcome m_outcome = Succeed;
    QString m_failureOutput;
    bool m_cppFailure = true;
    QList<CompilerBuildRequest> m_requests;
    QStringList m_calls;
    QList<bool> m_seenDebugMode;
    QList<CompilerDebugBreakpointsMap> m_seenBreakpoints;
    QTemporaryFile m_exe;
};

#include "applog.h"
#include "outputpanel.h"
#include "outputtextedit.h"
#include "projectinfo.h"
#include "projectmanager.h"
#include "testfiles.h"
#include "toolchainname.h"

#include <QFile>
#include <QTemporaryDir>

namespace BuildTesting {

inline QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The record the new-project dialog hands over for a project Demo in folder.
inline ZQ::ProjectInfo demoProject(const QString &folder, const QString &backend)
{
    ZQ::ProjectInfo info;
    info.name = QStringLiteral("Demo");
    info.path = folder;
    info.targetPlatform = QStringLiteral("x64");
    info.uiBackend = backend;
    info.unicode = true;
    info.compiler = ZQPlatform::defaultToolChainName();
    info.version = QStringLiteral("1.0.0");
    return info;
}

inline QString buildOutput(const OutputPanel *panel)
{
    return panel->buildOutput()->toPlainText();
}

inline QStringList buildOutputLines(const OutputPanel *panel)
{
    return buildOutput(panel).split(QLatin1Char('\n'));
}

// Points XDG_RUNTIME_DIR (the run trace's folder) at a private folder for the test's life, so
// no other test process appends to the trace this test reads.
class RuntimeDirSandbox
{
public:
    RuntimeDirSandbox()
        : m_old(qgetenv("XDG_RUNTIME_DIR"))
        , m_wasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        QFile::setPermissions(m_dir.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    ~RuntimeDirSandbox()
    {
        if (m_wasSet)
            qputenv("XDG_RUNTIME_DIR", m_old);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_wasSet;
};

inline QStringList runTrace()
{
    QFile file(ZQ::runTracePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY2(!ZQTest::writeTestFile(path, bytes).isEmpty(), qPrintable(path));
}

} // namespace BuildTesting
