#pragma once

// The example project Demo built with MSVC through the controller, as the main window starts a
// build, with stand-in tools (msvcstandins.h): a test application folder (below which a
// tool-chain folder can be planted), a test folder standing for drive C: (where a Visual Studio
// is planted), cmd.exe first on PATH. One fixture per test function: init() makes it, and the
// destructor puts the process-wide settings back.

#include "apppaths.h"
#include "controllerharness.h"
#include "demoproject.h"
#include "msvcdriver.h"
#include "msvcstandins.h"
#include "quickjsbuild.h"
#include "windowsroot.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace MsvcTest {

// The vcvars scripts of a Visual Studio 2022 Community below the test drive C:.
inline QString visualStudioFolder(const QString &windowsRoot)
{
    return windowsRoot
        + QStringLiteral(
               "/Program Files/Microsoft Visual Studio/2022/Community/VC/Auxiliary/Build");
}

// The MSVC driver given the script engine as the pipeline hands it over once it has found the
// engine's root.
class EngineDriver : public ToolchainDriver
{
public:
    EngineDriver(const ScriptEngineBuild &engine, const MsvcDriverOptions &options = {})
        : m_engine(engine)
        , m_driver(options)
    {
    }
    bool build(Compiler &controller, const ToolchainBuild &build, QStringList *errors) override
    {
        ToolchainBuild withEngine = build;
        withEngine.usesScriptEngine = m_engine.used;
        withEngine.scriptEngineRoot = m_engine.root;
        withEngine.scriptEngineFromSources = m_engine.fromSources;
        return m_driver.build(controller, withEngine, errors);
    }
    bool buildsFrameworkSplit() const override { return m_driver.buildsFrameworkSplit(); }

private:
    ScriptEngineBuild m_engine;
    MsvcDriver m_driver;
};

class DemoBuilds
{
public:
    // An MsvcDriver with `options` builds MSVC projects until setDriver gives another.
    explicit DemoBuilds(const MsvcDriverOptions &options = {})
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(app()));
        ZQ::setApplicationDirPathForTests(app());
        ZQPlatform::setWindowsRootForTests(windowsRoot());
        m_path = qgetenv("PATH");
        writeCmdStandIn(path(QStringLiteral("bin")));
        qputenv("PATH", path(QStringLiteral("bin")).toUtf8() + ':' + m_path);
        qputenv("ZQT_CMD_RECORD", path(QStringLiteral("cmd.record")).toUtf8());
        qputenv("XDG_CACHE_HOME", path(QStringLiteral("cache")).toUtf8());
        qputenv("ZQT_RECORD_DIR", m_dir.path().toUtf8());
        qunsetenv("ProgramFiles(x86)");
        QVERIFY(DemoProject::writeProject(project(), QString::fromUtf8(DemoProject::mainSource)));
        setDriver(std::make_unique<MsvcDriver>(options));
    }

    void setDriver(std::unique_ptr<ToolchainDriver> driver)
    {
        ToolchainDriver *raw = driver.release();
        m_worker.onWorker([this, raw] {
            m_worker.compiler->setToolchainDriver(ToolchainKind::Msvc,
                                                  std::unique_ptr<ToolchainDriver>(raw));
        });
    }

    ~DemoBuilds()
    {
        ZQ::setApplicationDirPathForTests(QString());
        ZQPlatform::setWindowsRootForTests(QString());
        qputenv("PATH", m_path);
        for (const char *name : {"ZQT_CMD_OUTPUT", "ZQT_CMD_EXIT", "ZQT_CMD_SLEEP", "ZQT_CL_OUTPUT",
                                 "ZQT_CL_EXIT", "ZQT_CL_SLEEP", "ZQT_CL_WHEN", "ZQT_LINK_EXIT",
                                 "ZQT_LINK_SLEEP", "ZQT_LINK_WHEN", "ZQT_RC_EXIT", "ZQT_MARK"})
            qunsetenv(name);
    }

    QString folder() const { return m_dir.path(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString app() const { return path(QStringLiteral("app")); }
    QString windowsRoot() const { return path(QStringLiteral("c")); }
    QString project() const { return path(QStringLiteral("Demo")); }
    QString buildFolder(const QString &arch = QStringLiteral("x64"),
                        const QString &configuration = QStringLiteral("release")) const
    {
        return project() + QStringLiteral("/build/") + arch + QLatin1Char('/') + configuration;
    }
    QString exe(const QString &arch = QStringLiteral("x64")) const
    {
        return buildFolder(arch) + QStringLiteral("/Demo.exe");
    }

    // A Visual Studio with the named scripts; the path of the first.
    QString plantVisualStudio(const QStringList &scripts = {QStringLiteral("vcvars64.bat")}) const
    {
        for (const QString &script : scripts)
            BuildTest::writeFile(visualStudioFolder(windowsRoot()) + QLatin1Char('/') + script,
                                 "@echo off\r\n");
        return visualStudioFolder(windowsRoot()) + QLatin1Char('/') + scripts.first();
    }

    // The request the main window makes for the project with the main window `window`.
    CompilerBuildRequest request(const QString &arch = QStringLiteral("x64"),
                                 const CompilerWindowBuildSpec &window
                                 = DemoProject::mainWindow(QStringLiteral("win32"))) const
    {
        ZQ::ProjectInfo info = BuildTest::singleSourceProject(QStringLiteral("Demo"), project(),
                                                              QStringLiteral("win32"));
        info.compiler = QStringLiteral("MSVC");
        return BuildTest::projectRequest(info, arch, {window});
    }

    ControllerTest::FinishedBuild build(const CompilerBuildRequest &request)
    {
        return m_worker.build(request);
    }
    ControllerTest::FinishedBuild build() { return build(request()); }

    // The tool runs the stand-ins recorded since the last call, one line each.
    QStringList takeToolRuns() const
    {
        const QString log = path(QStringLiteral("sequence.log"));
        const QStringList runs = QString::fromUtf8(BuildTest::readAll(log))
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QFile::remove(log);
        return runs;
    }

    ControllerTest::ControllerThread &worker() { return m_worker; }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
    ControllerTest::ControllerThread m_worker;
};

} // namespace MsvcTest
