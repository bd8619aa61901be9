#pragma once

// Build requests of the wine tests' projects as the main window makes them: the design records
// a designer hands over, the project's sources merged, every window's records appended in window
// order.

#include "apppaths.h"
#include "buildrecords.h"
#include "crossbuild.h"
#include "projectmerge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariantMap>

namespace BuildTest {

inline ZQ::DesignComponent designComponent(int type, const QString &id, int x, int y, int width,
                                           int height, const QVariantMap &properties = {})
{
    ZQ::DesignComponent c;
    c.type = type;
    c.id = id;
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        c.properties.insert(it.key(), it.value());
    return c;
}

// Where each designer puts the main window's records: the legacy one at designer coordinates
// (the window's corner at 100, 50, its caption 30 high), the native one window-local below its
// own 40 high title bar. Controls are placed by their offsets below the caption.
struct MainWindowPlacement
{
    explicit MainWindowPlacement(const QString &backend)
        : native(backend == QLatin1String("zqwin"))
        , ox(native ? 0 : 100)
        , oy(native ? 0 : 50)
        , top(oy + (native ? 40 : 30))
    {
    }
    ZQ::DesignComponent window(int width, int height, const QString &title) const
    {
        return designComponent(ZQ::Window, QStringLiteral("主窗口"), ox, oy, width, height,
                               {{QStringLiteral("text"), title}});
    }
    ZQ::DesignComponent at(int type, const char *id, int x, int y, int width, int height,
                           const QVariantMap &properties = {}) const
    {
        return designComponent(type, QString::fromUtf8(id), ox + x, top + y, width, height,
                               properties);
    }
    bool native;
    int ox;
    int oy;
    int top;
};

// The main window's record as a designer hands it over, without its components: 主窗口, the
// main and startup window, its window file by the look ("zqwin": the native designer's).
inline CompilerWindowBuildSpec mainWindowSpec(const QString &backend)
{
    CompilerWindowBuildSpec spec;
    spec.windowName = QStringLiteral("主窗口");
    spec.isMainWindow = true;
    spec.isStartupWindow = true;
    spec.uiFile = backend == QLatin1String("zqwin") ? QStringLiteral("ui/主窗口.zqwin")
                                                    : QStringLiteral("ui/主窗口.zui");
    return spec;
}

// The project of a wine test: `name` in `folder`, its one source source/main.zc, MinGW and the
// back-end.
inline ZQ::ProjectInfo singleSourceProject(const QString &name, const QString &folder,
                                           const QString &backend)
{
    ZQ::ProjectInfo project;
    project.name = name;
    project.path = folder;
    project.sourceFiles = QStringList {QStringLiteral("source/main.zc")};
    project.compiler = QStringLiteral("MinGW");
    project.uiBackend = backend;
    return project;
}

// Writes the project's source/main.zc below `folder`; false when it cannot.
inline bool writeMainSource(const QString &folder, const QByteArray &source)
{
    const QString path = folder + QStringLiteral("/source/main.zc");
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(source) == source.size();
}

// A release build of the project (name, path, sources, compiler and back-end set) for arch.
inline CompilerBuildRequest projectRequest(const ZQ::ProjectInfo &project, const QString &arch,
                                           const QList<CompilerWindowBuildSpec> &windows)
{
    const ZQ::ProjectMergeResult merged = ZQ::mergeProjectSources(project);
    CompilerBuildRequest r;
    r.hasProject = true;
    r.buildConfig = QStringLiteral("release");
    r.projectPath = project.path;
    r.projectName = project.name;
    r.projectCompiler = project.compiler;
    r.platform = arch;
    r.uiBackend = project.uiBackend;
    r.sourceText = merged.text;
    r.sourceFile = merged.mainSourceFile;
    r.mainSourceFile = merged.mainSourceFile;
    r.lineMap = merged.lineMap;
    r.windows = windows;
    for (const CompilerWindowBuildSpec &window : windows)
        r.components += window.components;
    return r;
}

// Before the first build of such a test: the folder kept when ZQ_KEEP_TEST_DIR=1, the IDE's
// folder inside it, the runner on the test's wine prefix and display. What failed, or "".
inline QString prepareProjectRuns(QTemporaryDir &dir)
{
    if (!dir.isValid())
        return QStringLiteral("no temporary folder");
    dir.setAutoRemove(qEnvironmentVariable("ZQ_KEEP_TEST_DIR") != QLatin1String("1"));
    if (!QDir().mkpath(dir.filePath(QStringLiteral("app"))))
        return QStringLiteral("cannot make the application folder");
    ZQ::setApplicationDirPathForTests(dir.filePath(QStringLiteral("app")));
    qputenv("ZQ_WINEPREFIX", ZQTest::testWinePrefix().toUtf8());
    return ZQTest::testDisplay().isEmpty() ? QStringLiteral("no test display") : QString();
}

} // namespace BuildTest
