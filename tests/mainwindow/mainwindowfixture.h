#pragma once

// A main window for tests, built as the application builds it but in a sandbox: the application
// folder (and with it the settings file "conf/zqide.ini") and the per-user data, configuration
// and cache folders are a temporary folder of the fixture; the change log's welcome note stays
// shut (DA_ZOR_SKIP_CHANGELOG_WELCOME); every modal question is answered by
// a ScriptedPromptService; the build controller is a ControllerTest::StageCompiler on the
// window's real worker thread (32 MiB stack, calls by name, queued signals). Its `stage` is
// empty, so a build request runs the real pipeline unless the test sets one (inside onWorker).
//
//     ZQTest::MainWindowFixture fixture;
//     fixture.setSetting("Compiler/buildConfig", "Debug"); // before create()
//     MainWindow *window = fixture.create();
//     fixture.compiler()->...                               // read it inside onWorker()
//     fixture.destroy();                                   // or let the fixture go
//
// Tests whose QtTest class is named MainWindowTest may read the window's members.

#include "apppaths.h"
#include "controllerharness.h"
#include "mainwindow.h"
#include "scriptedpromptservice.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>
#include <QtTest>

#include <functional>
#include <memory>

namespace ZQTest {

class MainWindowFixture
{
public:
    MainWindowFixture()
    {
        QVERIFY2(m_root.isValid(), "no temporary folder");
        for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            m_savedEnvironment.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            const QString folder = m_root.filePath(QString::fromLatin1(name).toLower());
            QDir().mkpath(folder);
            qputenv(name, QFile::encodeName(folder));
        }
        // The change log's welcome note would open modally after the first show; a test that
        // wants it clears the variable.
        m_savedEnvironment.append({"DA_ZOR_SKIP_CHANGELOG_WELCOME",
                                   qgetenv("DA_ZOR_SKIP_CHANGELOG_WELCOME"),
                                   qEnvironmentVariableIsSet("DA_ZOR_SKIP_CHANGELOG_WELCOME")});
        qputenv("DA_ZOR_SKIP_CHANGELOG_WELCOME", "1");
        const QString application = m_root.filePath(QStringLiteral("app"));
        QDir().mkpath(application);
        ZQ::setApplicationDirPathForTests(application);
        MainWindow::setCompilerFactoryForTests([this] {
            auto *compiler = new ControllerTest::StageCompiler;
            m_compiler = compiler;
            QObject::connect(
                compiler, &QObject::destroyed, &m_context,
                [this] {
                    ++m_compilerDestructions;
                    m_compilerDestroyedOnGuiThread = QThread::currentThread() == qApp->thread();
                },
                Qt::DirectConnection);
            return compiler;
        });
    }

    ~MainWindowFixture()
    {
        destroy();
        MainWindow::setCompilerFactoryForTests(nullptr);
        ZQ::setApplicationDirPathForTests(QString());
        for (const SavedVariable &saved : qAsConst(m_savedEnvironment)) {
            if (saved.wasSet)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }

    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    // The settings file the window reads; values set here before create() are what a user's
    // file holds at start.
    QString settingsPath() const { return ZQ::settingsIniPath(); }
    void setSetting(const QString &key, const QVariant &value)
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
    }
    // A folder of the sandbox for a test's own files (projects and the like).
    QString scratchPath(const QString &name) const
    {
        const QString path = m_root.filePath(QStringLiteral("scratch/") + name);
        QDir().mkpath(path);
        return path;
    }

    MainWindow *create(QWidget *parent = nullptr)
    {
        destroy();
        m_compilerDestructions = 0;
        m_window = new MainWindow(parent);
        m_thread = m_window->findChild<QThread *>();
        if (m_thread)
            QObject::connect(
                m_thread, &QThread::finished, &m_context, [this] { m_threadFinished = true; },
                Qt::DirectConnection);
        m_threadFinished = false;
        return m_window;
    }

    // Deletes the window (its shutdown runs) and forgets its controller.
    void destroy()
    {
        delete m_window.data();
        m_window = nullptr;
        m_thread = nullptr;
        m_compiler = nullptr;
    }

    MainWindow *window() const { return m_window; }
    // The window's build controller; null once the window is gone. Its state belongs to the
    // worker thread: read it inside onWorker().
    ControllerTest::StageCompiler *compiler() const { return m_compiler; }
    // Runs `work` on the worker thread while the test thread waits.
    void onWorker(const std::function<void()> &work)
    {
        QVERIFY(m_compiler);
        QMetaObject::invokeMethod(m_compiler, work, Qt::BlockingQueuedConnection);
    }

    ScriptedPromptService &prompts() { return m_prompts; }

    // What the last destroy() showed of the shutdown.
    int compilerDestructions() const { return m_compilerDestructions; }
    bool compilerDestroyedOnGuiThread() const { return m_compilerDestroyedOnGuiThread; }
    bool workerThreadFinished() const { return m_threadFinished; }

private:
    struct SavedVariable
    {
        QByteArray name;
        QByteArray value;
        bool wasSet = false;
    };

    QTemporaryDir m_root;
    QObject m_context; // of the fixture's connections to the window's objects
    QList<SavedVariable> m_savedEnvironment;
    ScriptedPromptService m_prompts;
    QPointer<MainWindow> m_window;
    QPointer<QThread> m_thread;
    ControllerTest::StageCompiler *m_compiler = nullptr;
    int m_compilerDestructions = 0;
    bool m_compilerDestroyedOnGuiThread = false;
    bool m_threadFinished = false;
};

} // namespace ZQTest
