#pragma once

// The projects of the Duilib and wxWidgets wine tests: a folder with its main.zc and, when given,
// its ui/主窗口.xml, built for an architecture through the controller with a MinGW driver whose
// kit roots name the stand-in kits (or nothing), then run and looked at with the inspector.

#include "controllerharness.h"
#include "inspector.h"
#include "mingwdriver.h"
#include "projectrequest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QtTest>

#include <memory>

namespace BuildTest {

inline bool writeProjectFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

struct BackendBuild
{
    QStringList events; // the recorder's
    QStringList debugOutput;
    QString exe;
    bool toolsRan() const
    {
        for (const QString &line : debugOutput) {
            if (line.startsWith(QStringLiteral("=== 编译命令 ===")))
                return true;
        }
        return false;
    }
};

// Builds the project folder `folder` named after its last part with the back-end for arch;
// withKits: the stand-in kits are the driver's kit roots.
inline BackendBuild buildBackendProject(ControllerTest::ControllerThread &worker,
                                        const QString &folder, const QString &backend,
                                        const QString &arch, bool withKits)
{
    BackendBuild result;
    const QString name = QFileInfo(folder).fileName();
    result.exe = folder + QStringLiteral("/build/%1/release/%2.exe").arg(arch, name);
    MinGWDriverOptions options = ZQTest::patientMinGWOptions();
    if (withKits)
        options.kitRoots = QStringList {QStringLiteral(ZQ_STANDIN_KIT_ROOT)};
    worker.onWorker([&] {
        worker.compiler->setToolchainDriver(ToolchainKind::MinGW,
                                            std::make_unique<MinGWDriver>(options));
    });
    const QMetaObject::Connection connection
        = QObject::connect(worker.compiler, &Compiler::debugOutput, worker.recorder,
                           [&result](const QString &text) { result.debugOutput << text; });
    ZQ::ProjectInfo project;
    project.name = name;
    project.path = folder;
    project.sourceFiles = QStringList {QStringLiteral("source/main.zc")};
    project.compiler = QStringLiteral("MinGW");
    project.uiBackend = backend;
    worker.recorder->events.clear();
    worker.request(projectRequest(project, arch, {}));
    result.events = worker.events();
    QObject::disconnect(connection);
    return result;
}

struct ProgramRun
{
    bool started = false;
    ZQTest::Inspection seen; // steps: wait, window (1), workarea (2), close
    int exitCode = -100; // runFinished's, -100 when it did not come
};

// Runs the built program through the controller, waits for its window of class cls, reads the
// window and the work area, closes it and waits for the program's end.
inline ProgramRun runInspectAndClose(ControllerTest::ControllerThread &worker, const QString &exe,
                                     const QString &cls)
{
    ProgramRun run;
    const QMetaObject::Connection started
        = QObject::connect(worker.compiler, &Compiler::runStarted, worker.recorder,
                           [&run](const QString &) { run.started = true; });
    const QMetaObject::Connection finished
        = QObject::connect(worker.compiler, &Compiler::runFinished, worker.recorder,
                           [&run](int code, const QString &) { run.exitCode = code; });
    worker.call("run", Qt::QueuedConnection);
    QElapsedTimer timer;
    timer.start();
    while (!run.started && timer.elapsed() < 60000)
        QTest::qWait(20);
    if (!run.started) {
        QObject::disconnect(started);
        QObject::disconnect(finished);
        return run;
    }
    run.seen = ZQTest::inspect({QStringLiteral("wait"), QStringLiteral("class=") + cls,
                                QStringLiteral("exe=") + ZQTest::windowsPath(exe),
                                QStringLiteral("timeout=30000"), QStringLiteral("window"),
                                QStringLiteral("workarea"), QStringLiteral("close")});
    timer.restart();
    while (run.seen.ok && run.exitCode == -100 && timer.elapsed() < 30000)
        QTest::qWait(20);
    QObject::disconnect(started);
    QObject::disconnect(finished);
    return run;
}

// A rectangle of an inspector step as {left, top, right, bottom}.
inline QList<int> rectOf(const QJsonValue &value)
{
    QList<int> r;
    for (const QJsonValue &v : value.toArray())
        r << v.toInt();
    return r;
}

} // namespace BuildTest
