// The operations of the project model that write into a project folder: a new project's
// skeleton and the windows of a project. None of them replaces a file that is already there,
// and none writes, renames or deletes anything outside the project folder, whatever the
// project file lists.

#include "projectmanager.h"

#include "projectfile.h"
#include "projectio.h"
#include "projectnames.h"
#include "projecttemplates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <algorithm>

namespace {

const QString mainWindowName = QStringLiteral("主窗口");

bool entryExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Seconds only: the project file keeps no more, so a record read back equals the one made.
QDateTime currentTimeToTheSecond()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QTime time = now.time();
    return QDateTime(now.date(), QTime(time.hour(), time.minute(), time.second()));
}

} // namespace

QString ProjectManager::windowFileExtension(const QString &uiBackend)
{
    return ZQ::windowFileExtension(uiBackend);
}

QStringList ProjectManager::skeletonEntries(const QString &name, const QString &uiBackend)
{
    return {QStringLiteral("source/globals.zc"), QStringLiteral("source/constants.zc"),
            QStringLiteral("source/main.zc"),
            QStringLiteral("ui/") + mainWindowName + windowFileExtension(uiBackend),
            name + QStringLiteral(".zqproj")};
}

bool ProjectManager::skeletonTaken(const QString &folder, const QString &name,
                                   const QString &uiBackend)
{
    const QStringList entries = skeletonEntries(name, uiBackend);
    return std::any_of(entries.begin(), entries.end(), [&folder](const QString &rel) {
        return entryExists(folder + QLatin1Char('/') + rel);
    });
}

QString ProjectManager::freeProjectName(const QString &location, const QString &name,
                                        const QString &uiBackend)
{
    QString candidate = name;
    for (int n = 2; skeletonTaken(location + QLatin1Char('/') + candidate, candidate, uiBackend);
         ++n)
        candidate = name + QString::number(n);
    return candidate;
}

bool ProjectManager::canEditWindows() const
{
    return m_hasProject && !m_singleFileMode && !m_activeProjectPath.isEmpty();
}

QString ProjectManager::windowDesignPath(const QString &windowName) const
{
    return QStringLiteral("ui/") + windowName + windowFileExtension(m_currentProject.uiBackend);
}

bool ProjectManager::refuseTypedWindowName(const QString &windowName)
{
    const QString problem = ZQ::typedNameProblem(windowName, ZQ::TypedNameKind::Window);
    if (problem.isEmpty())
        return false;
    emit errorOccurred(problem);
    return true;
}

// True (after saying why) when one of the entries already exists or lies outside the folder.
bool ProjectManager::refuseExisting(const QStringList &relativePaths)
{
    const QString root = m_currentProject.path;
    for (const QString &rel : relativePaths) {
        const QString full = root + QLatin1Char('/') + rel;
        if (!ZQ::isInsideProjectFolder(root, rel)) {
            emit errorOccurred(tr("Path outside the project folder: %1").arg(full));
            return true;
        }
        if (entryExists(full)) {
            emit errorOccurred(tr("File already exists: %1").arg(full));
            return true;
        }
    }
    return false;
}

bool ProjectManager::createProject(const ZQ::ProjectInfo &info)
{
    storeActiveRecord();
    const ZQ::ProjectInfo before = m_currentProject;
    auto fail = [this, &before](const QString &message) {
        m_currentProject = before;
        emit errorOccurred(message);
        return false;
    };
    if (!ZQ::isSafePathSegment(info.name))
        return fail(tr("Invalid project name"));

    m_currentProject = info;
    m_currentProject.created = currentTimeToTheSecond();
    m_currentProject.modified = m_currentProject.created;
    ZQ::ProjectInfo &p = m_currentProject;

    if (p.path.isEmpty() || !QDir().mkpath(p.path))
        return fail(tr("Failed to create project directory"));

    const QStringList entries = skeletonEntries(p.name, p.uiBackend);
    const QString &globals = entries.at(0);
    const QString &constants = entries.at(1);
    const QString &mainSource = entries.at(2);
    const QString &mainWindow = entries.at(3);
    const QString &projectFile = entries.at(4);
    // A folder that already holds any of these is refused as a whole, before anything is
    // written: a template must never replace a user's file.
    if (refuseExisting(entries)) {
        m_currentProject = before;
        return false;
    }

    QDir folder(p.path);
    for (const char *sub : {"source", "ui", "resource", "output"})
        folder.mkdir(QLatin1String(sub));

    auto writeSource = [&p](const QString &rel, const QString &text) {
        if (!ZQ::writeNewTextFile(p.path + QLatin1Char('/') + rel, text))
            return false;
        p.sourceFiles.append(rel);
        return true;
    };
    if (writeSource(globals, ZQ::globalsSourceTemplate(p.uiBackend)))
        p.globalVarsFile = globals;
    if (writeSource(constants, ZQ::constantsSourceTemplate(p.uiBackend)))
        p.globalConstFile = constants;
    writeSource(mainSource, ZQ::mainSourceTemplate(p.name, p.created));
    if (ZQ::writeNewTextFile(p.path + QLatin1Char('/') + mainWindow,
                             ZQ::mainWindowDesignTemplate(p.uiBackend, p.name))) {
        p.windowFiles.append(mainWindow);
        p.uiFiles.append(mainWindow);
        p.mainWindowFile = mainWindow;
        p.startupWindowFile = mainWindow;
    }

    const QString projectFilePath = p.path + QLatin1Char('/') + projectFile;
    if (!writeProjectFile(projectFilePath))
        return fail(tr("Failed to save project file"));

    m_openProjects.insert(info.path, m_currentProject);
    m_activeProjectPath = info.path;
    m_hasProject = true;
    m_isModified = false;
    m_singleFileMode = false;
    if (!info.path.isEmpty())
        m_fileWatcher->addPath(info.path);
    addRecentProject(projectFilePath);
    emit projectCreated(m_currentProject);
    emit activeProjectChanged(info.path);
    return true;
}

bool ProjectManager::addNewWindow(const QString &windowName)
{
    if (!canEditWindows()) {
        emit errorOccurred(tr("No project open"));
        return false;
    }
    if (refuseTypedWindowName(windowName))
        return false;
    ZQ::ProjectInfo &p = m_currentProject;
    const QString rel = windowDesignPath(windowName);
    if (p.windowFiles.contains(rel)) {
        emit errorOccurred(tr("Window '%1' already exists").arg(windowName));
        return false;
    }
    const QString codeRel = QStringLiteral("source/") + windowName + QStringLiteral(".zc");
    if (refuseExisting({rel, codeRel}))
        return false;

    QDir(p.path).mkpath(QStringLiteral("ui"));
    QString error;
    if (!ZQ::writeNewTextFile(p.path + QLatin1Char('/') + rel,
                              ZQ::windowDesignTemplate(p.uiBackend, windowName), &error)) {
        emit errorOccurred(tr("Failed to create window file: %1").arg(error));
        return false;
    }
    if (ZQ::writeNewTextFile(p.path + QLatin1Char('/') + codeRel,
                             ZQ::windowCodeTemplate(windowName))
        && !p.sourceFiles.contains(codeRel)) {
        p.sourceFiles.append(codeRel);
    }
    p.windowFiles.append(rel);
    m_isModified = true;
    emit windowFileAdded(windowName);
    emit projectModified();
    return true;
}

bool ProjectManager::removeWindow(const QString &windowName)
{
    if (!canEditWindows())
        return false;
    ZQ::ProjectInfo &p = m_currentProject;
    const QString rel = windowDesignPath(windowName);
    if (rel == p.mainWindowFile) {
        emit errorOccurred(tr("Cannot remove main window"));
        return false;
    }
    const int at = p.windowFiles.indexOf(rel);
    if (at < 0)
        return false;
    const QStringList codeFiles = {QStringLiteral("source/") + windowName + QStringLiteral(".zc"),
                                   QStringLiteral("src/") + windowName + QStringLiteral(".zc")};
    // Names come from the project file: one that climbs out of the folder deletes nothing.
    for (const QString &entry : QStringList {rel} + codeFiles) {
        if (!ZQ::isInsideProjectFolder(p.path, entry)) {
            emit errorOccurred(
                tr("Path outside the project folder: %1").arg(p.path + QLatin1Char('/') + entry));
            return false;
        }
    }
    p.windowFiles.removeAt(at);
    if (rel == p.startupWindowFile) {
        p.startupWindowFile = p.mainWindowFile;
        emit startupWindowChanged(ZQ::windowNameOfFile(p.mainWindowFile));
    }
    QFile::remove(p.path + QLatin1Char('/') + rel);
    for (const QString &code : codeFiles) {
        const int codeAt = p.sourceFiles.indexOf(code);
        if (codeAt < 0)
            continue;
        p.sourceFiles.removeAt(codeAt);
        QFile::remove(p.path + QLatin1Char('/') + code);
    }
    m_isModified = true;
    emit windowFileRemoved(windowName);
    emit projectModified();
    return true;
}

bool ProjectManager::renameWindow(const QString &oldName, const QString &newName)
{
    if (!canEditWindows())
        return false;
    if (refuseTypedWindowName(newName))
        return false;
    ZQ::ProjectInfo &p = m_currentProject;
    const QString oldRel = windowDesignPath(oldName);
    const QString newRel = windowDesignPath(newName);
    if (p.windowFiles.contains(newRel)) {
        emit errorOccurred(tr("Window '%1' already exists").arg(newName));
        return false;
    }
    if (!ZQ::isInsideProjectFolder(p.path, oldRel)) {
        emit errorOccurred(
            tr("Path outside the project folder: %1").arg(p.path + QLatin1Char('/') + oldRel));
        return false;
    }
    // The window's code file goes with it: the build finds a window's handlers by the name of
    // its code file.
    const QString oldCode = QStringLiteral("source/") + oldName + QStringLiteral(".zc");
    const QString newCode = QStringLiteral("source/") + newName + QStringLiteral(".zc");
    const bool withCode = QFileInfo::exists(p.path + QLatin1Char('/') + oldCode);
    if (refuseExisting(withCode ? QStringList {newRel, newCode} : QStringList {newRel}))
        return false;
    if (!QFile::rename(p.path + QLatin1Char('/') + oldRel, p.path + QLatin1Char('/') + newRel)) {
        emit errorOccurred(tr("Failed to rename window file"));
        return false;
    }
    if (withCode) {
        if (!QFile::rename(p.path + QLatin1Char('/') + oldCode,
                           p.path + QLatin1Char('/') + newCode)) {
            // Both or neither: the design goes back to its old name.
            QFile::rename(p.path + QLatin1Char('/') + newRel, p.path + QLatin1Char('/') + oldRel);
            emit errorOccurred(tr("Failed to rename window code file"));
            return false;
        }
        const int codeAt = p.sourceFiles.indexOf(oldCode);
        if (codeAt >= 0)
            p.sourceFiles[codeAt] = newCode;
    }
    const int at = p.windowFiles.indexOf(oldRel);
    if (at >= 0)
        p.windowFiles[at] = newRel;
    if (p.mainWindowFile == oldRel) {
        p.mainWindowFile = newRel;
        emit mainWindowChanged(newName);
    }
    if (p.startupWindowFile == oldRel) {
        p.startupWindowFile = newRel;
        emit startupWindowChanged(newName);
    }
    m_isModified = true;
    emit windowFileRenamed(oldName, newName);
    emit projectModified();
    return true;
}

void ProjectManager::chooseWindow(QString ZQ::ProjectInfo::*role, const QString &windowName,
                                  void (ProjectManager::*changed)(const QString &))
{
    if (!canEditWindows())
        return;
    const QString rel = windowDesignPath(windowName);
    if (!m_currentProject.windowFiles.contains(rel))
        return;
    m_currentProject.*role = rel;
    m_isModified = true;
    emit(this->*changed)(windowName);
    emit projectModified();
}

void ProjectManager::setMainWindow(const QString &windowName)
{
    chooseWindow(&ZQ::ProjectInfo::mainWindowFile, windowName, &ProjectManager::mainWindowChanged);
}

void ProjectManager::setStartupWindow(const QString &windowName)
{
    chooseWindow(&ZQ::ProjectInfo::startupWindowFile, windowName,
                 &ProjectManager::startupWindowChanged);
}
