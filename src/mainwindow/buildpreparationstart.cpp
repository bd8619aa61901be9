#include "buildpreparationstart.h"

#include "apppaths.h"
#include "buildpreparation.h"
#include "mingwdriver.h"
#include "projectmanager.h"
#include "projectmerge.h"
#include "projecttemplates.h"
#include "savefile.h"
#include "toolchainname.h"
#include "windowbuildspecs.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

// The stock project's name: ASCII, so that its build needs no copies of the units.
const QString projectName = QStringLiteral("Prepared");

// Writes the skeleton of a new Win32 project into folder, each file only when missing; the
// creation time is fixed, so the program stays the same from one start to the next and a
// prepared build ends at the unchanged-program shortcut. False when a file cannot be written.
bool writeSkeleton(const QString &folder, ZQ::ProjectInfo *project)
{
    const QString backend = QStringLiteral("win32");
    const QStringList entries = ProjectManager::skeletonEntries(projectName, backend);
    const QDateTime created(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    const QStringList texts
        = {ZQ::globalsSourceTemplate(backend), ZQ::constantsSourceTemplate(backend),
           ZQ::mainSourceTemplate(projectName, created),
           ZQ::mainWindowDesignTemplate(backend, projectName)};
    for (int i = 0; i < texts.size(); ++i) {
        const QString path = folder + QLatin1Char('/') + entries.at(i);
        if (QFileInfo::exists(path))
            continue;
        if (!QDir().mkpath(QFileInfo(path).absolutePath())
            || !ZQ::saveFileWhole(path, texts.at(i).toUtf8()))
            return false;
    }
    project->name = projectName;
    project->path = folder;
    project->uiBackend = backend;
    project->compiler = QStringLiteral("MinGW");
    project->sourceFiles = entries.mid(0, 3);
    project->globalVarsFile = entries.at(0);
    project->globalConstFile = entries.at(1);
    project->windowFiles = QStringList {entries.at(3)};
    project->uiFiles = QStringList {entries.at(3)};
    project->mainWindowFile = entries.at(3);
    project->startupWindowFile = entries.at(3);
    return true;
}

} // namespace

bool preparationRequest(const QString &root, const QString &platform, CompilerBuildRequest *request)
{
    ZQ::ProjectInfo project;
    if (!writeSkeleton(root + QStringLiteral("/prepared-") + platform, &project))
        return false;
    const ZQ::ProjectMergeResult merged = ZQ::mergeProjectSources(project);
    const ZQ::WindowBuildGather windows = ZQ::gatherWindowBuildSpecs(project, {});
    if (!merged.error.isEmpty() || windows.windows.isEmpty())
        return false;

    request->hasProject = true;
    request->buildConfig = QStringLiteral("release");
    request->projectPath = project.path;
    request->projectName = project.name;
    request->projectCompiler = project.compiler;
    request->defaultCompiler = project.compiler;
    request->platform = platform;
    request->uiBackend = project.uiBackend;
    request->sourceText = merged.text;
    request->sourceFile = merged.mainSourceFile;
    request->mainSourceFile = merged.mainSourceFile;
    request->lineMap = merged.lineMap;
    request->windows = windows.windows;
    request->components = windows.components;
    return true;
}

BuildPreparation *startBuildPreparation(QObject *owner)
{
    if (qEnvironmentVariable("DA_ZOR_DISABLE_BUILD_PREPARATION") == QLatin1String("1"))
        return nullptr;
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Compiler"));
    const QString toolChain
        = settings.value(QStringLiteral("defaultCompiler"), ZQPlatform::defaultToolChainName())
              .toString();
    const QString arch
        = settings.value(QStringLiteral("defaultArch"), QStringLiteral("x64")).toString();
    settings.endGroup();
    if (!toolChain.contains(QLatin1String("mingw"), Qt::CaseInsensitive))
        return nullptr;
    const QString platform = arch == QLatin1String("x86") ? arch : QStringLiteral("x64");
    if (!findMinGW(platform, nullptr).isValid())
        return nullptr;

    const QString root = ZQ::privateTempDir(ZQ::PrivateDirKind::BuildOutput);
    CompilerBuildRequest request;
    if (root.isEmpty() || !preparationRequest(root, platform, &request))
        return nullptr;
    auto *preparation = new BuildPreparation(owner);
    preparation->start(request);
    return preparation;
}
