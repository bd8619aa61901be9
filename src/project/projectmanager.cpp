#include "projectmanager.h"

#include "apppaths.h"
#include "filereading.h"
#include "projectfile.h"
#include "projectnames.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QSet>
#include <QSettings>

namespace {

const char recentProjectsKey[] = "RecentProjects";

} // namespace

ProjectManager::ProjectManager(QObject *parent)
    : QObject(parent)
    , m_fileWatcher(new QFileSystemWatcher(this))
{
    qRegisterMetaType<ZQ::ProjectInfo>("ZQ::ProjectInfo");
    connect(m_fileWatcher, &QFileSystemWatcher::fileChanged, this, &ProjectManager::onFileChanged);
    connect(m_fileWatcher, &QFileSystemWatcher::directoryChanged, this,
            &ProjectManager::onDirectoryChanged);
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    m_recentProjects = settings.value(QLatin1String(recentProjectsKey)).toStringList();
}

ProjectManager::~ProjectManager()
{
    saveRecentProjects();
}

QString ProjectManager::findOpenProjectKey(const QString &path) const
{
    if (path.isEmpty())
        return QString();
    if (m_openProjects.contains(path))
        return path;
    const QFileInfo info(path);
    const QString normalized
        = QDir::cleanPath(info.isFile() ? info.absolutePath() : info.absoluteFilePath());
    const QStringList keys = m_openProjects.keys();
    for (const QString &key : keys) {
        if (QDir::cleanPath(key) == normalized)
            return key;
    }
    const QString canonical = QFileInfo(normalized).canonicalFilePath();
    if (canonical.isEmpty())
        return QString();
    for (const QString &key : keys) {
        const QString keyCanonical = QFileInfo(key).canonicalFilePath();
        if (!keyCanonical.isEmpty() && keyCanonical == canonical)
            return key;
    }
    return QString();
}

bool ProjectManager::isActiveProject(const QString &path) const
{
    const QString key = findOpenProjectKey(path);
    return !key.isEmpty() && key == m_activeProjectPath;
}

void ProjectManager::storeActiveRecord()
{
    if (!m_activeProjectPath.isEmpty() && m_openProjects.contains(m_activeProjectPath))
        m_openProjects.insert(m_activeProjectPath, m_currentProject);
}

bool ProjectManager::openProject(const QString &projectFile)
{
    const QFileInfo fileInfo(projectFile);
    const QString folder = QDir::cleanPath(fileInfo.absolutePath());
    const QString openKey = findOpenProjectKey(folder);
    if (!openKey.isEmpty())
        return setActiveProject(openKey);

    QByteArray bytes;
    if (ZQ::readRegularFile(projectFile, &bytes) != ZQ::FileReadStatus::Ok) {
        emit errorOccurred(tr("Failed to open project file"));
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (!document.isObject()) {
        emit errorOccurred(tr("Invalid project file format"));
        return false;
    }

    storeActiveRecord();
    m_currentProject = ZQ::projectFromJson(document.object());
    // The name decides where the project is saved; one that would leave the folder
    // ("../x", "a/b") is not used, the opened file's own name is kept instead.
    if (!ZQ::isSafePathSegment(m_currentProject.name)) {
        QString fileName = fileInfo.fileName();
        if (fileName.endsWith(QLatin1String(".zqproj"), Qt::CaseInsensitive))
            fileName.chop(7);
        m_currentProject.name = fileName;
    }
    m_currentProject.path = folder;
    m_hasProject = true;
    m_singleFileMode = false;

    // The lists were read without repeats, and the scan adds only what they lack.
    scanProjectFiles();

    m_openProjects.insert(folder, m_currentProject);
    m_activeProjectPath = folder;
    m_isModified = false;
    if (!m_currentProject.path.isEmpty())
        m_fileWatcher->addPath(m_currentProject.path);

    addRecentProject(projectFile);
    emit projectOpened(m_currentProject);
    emit activeProjectChanged(folder);
    return true;
}

bool ProjectManager::saveProject()
{
    // A single-file program has no project file: saving one would plant a ".zqproj" beside
    // the program (or in "/" for a program never saved).
    if (!m_hasProject || m_singleFileMode)
        return false;
    // Every way a name enters the record checks it; this keeps a save inside the folder even so.
    if (!ZQ::isSafePathSegment(m_currentProject.name)) {
        emit errorOccurred(tr("Failed to save project"));
        return false;
    }
    const QString file = m_currentProject.path + QLatin1Char('/') + m_currentProject.name
        + QStringLiteral(".zqproj");
    if (!writeProjectFile(file)) {
        emit errorOccurred(tr("Failed to save project"));
        return false;
    }
    m_isModified = false;
    m_currentProject.modified = QDateTime::currentDateTime();
    emit projectSaved();
    return true;
}

bool ProjectManager::writeProjectFile(const QString &filePath)
{
    // Written aside and renamed over the old file: a failed or short write leaves the old
    // project file as it was. Unbuffered, because a short write while a buffer is flushed at
    // commit goes unreported (a full disk would pass for a save).
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = ZQ::projectFileBytes(m_currentProject);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void ProjectManager::resetToNoProject()
{
    m_currentProject = ZQ::ProjectInfo();
    m_hasProject = false;
    m_isModified = false;
    m_singleFileMode = false;
    m_activeProjectPath.clear();
}

bool ProjectManager::closeProject(const QString &path)
{
    const QString key = findOpenProjectKey(path);
    if (key.isEmpty()) {
        if (!m_openProjects.isEmpty())
            return false;
        if (m_hasProject) {
            unwatchAll();
            resetToNoProject();
            emit projectClosed();
        }
        return true;
    }
    unwatchAll();
    m_openProjects.remove(key);
    emit projectClosed(key);
    if (key != m_activeProjectPath)
        return true;
    if (!m_openProjects.isEmpty()) {
        setActiveProject(m_openProjects.firstKey());
        return true;
    }
    resetToNoProject();
    emit projectClosed();
    return true;
}

bool ProjectManager::closeAllProjects()
{
    unwatchAll();
    const QStringList keys = m_openProjects.keys();
    for (const QString &key : keys)
        emit projectClosed(key);
    m_openProjects.clear();
    resetToNoProject();
    emit projectClosed();
    return true;
}

bool ProjectManager::setActiveProject(const QString &path)
{
    const QString key = findOpenProjectKey(path);
    if (key.isEmpty())
        return false;
    if (key != m_activeProjectPath) {
        storeActiveRecord();
        m_activeProjectPath = key;
        m_currentProject = m_openProjects.value(key);
        m_hasProject = true;
        m_singleFileMode = false;
        emit activeProjectChanged(key);
    }
    return true;
}

ZQ::ProjectInfo ProjectManager::projectInfo(const QString &key) const
{
    if (!key.isEmpty() && key == m_activeProjectPath)
        return m_currentProject;
    return m_openProjects.value(key);
}

QString ProjectManager::relativePath(const QString &filePath) const
{
    return QDir(m_currentProject.path).relativeFilePath(filePath);
}

bool ProjectManager::addFile(const QString &filePath)
{
    if (!m_hasProject || m_singleFileMode)
        return false;
    const QString rel = relativePath(filePath);
    if (m_currentProject.sourceFiles.contains(rel))
        return false;
    m_currentProject.sourceFiles.append(rel);
    m_isModified = true;
    emit fileAdded(filePath);
    return true;
}

bool ProjectManager::addResourceFile(const QString &filePath)
{
    if (!m_hasProject || m_singleFileMode)
        return false;
    const QString rel = relativePath(filePath);
    if (rel.isEmpty() || m_currentProject.resourceFiles.contains(rel))
        return false;
    m_currentProject.resourceFiles.append(rel);
    m_isModified = true;
    emit fileAdded(filePath);
    return true;
}

bool ProjectManager::addUiFile(const QString &filePath)
{
    if (!m_hasProject || m_singleFileMode)
        return false;
    const QString rel = relativePath(filePath);
    if (m_currentProject.uiFiles.contains(rel))
        return false;
    m_currentProject.uiFiles.append(rel);
    m_isModified = true;
    emit fileAdded(filePath);
    return true;
}

bool ProjectManager::removeFile(const QString &filePath)
{
    if (!m_hasProject || m_singleFileMode)
        return false;
    const QString rel = relativePath(filePath);
    const int removed = m_currentProject.sourceFiles.removeAll(rel)
        + m_currentProject.uiFiles.removeAll(rel) + m_currentProject.resourceFiles.removeAll(rel);
    if (removed == 0)
        return false;
    m_isModified = true;
    emit fileRemoved(filePath);
    return true;
}

bool ProjectManager::renameFile(const QString &oldPath, const QString &newPath)
{
    if (!m_hasProject || m_singleFileMode)
        return false;
    const QString oldRel = relativePath(oldPath);
    const QString newRel = relativePath(newPath);
    for (QStringList *list : {&m_currentProject.sourceFiles, &m_currentProject.uiFiles,
                              &m_currentProject.resourceFiles}) {
        const int at = list->indexOf(oldRel);
        if (at < 0)
            continue;
        (*list)[at] = newRel;
        m_isModified = true;
        emit fileRenamed(oldPath, newPath);
        return true;
    }
    return false;
}

void ProjectManager::updateProjectSettings(const ZQ::ProjectInfo &info)
{
    // The name is the project file's name: a typed name that could not name a file keeps the
    // old one (and says why); the other settings are taken all the same.
    const QString problem = info.name == m_currentProject.name
        ? QString()
        : ZQ::typedNameProblem(info.name, ZQ::TypedNameKind::Project);
    if (problem.isEmpty())
        m_currentProject.name = info.name;
    else
        emit errorOccurred(problem);
    m_currentProject.version = info.version;
    m_currentProject.author = info.author;
    m_currentProject.description = info.description;
    m_currentProject.targetPlatform = info.targetPlatform;
    m_currentProject.compiler = info.compiler;
    m_currentProject.unicode = info.unicode;
    m_isModified = true;
    saveProject();
}

void ProjectManager::addRecentProject(const QString &projectFile)
{
    m_recentProjects.removeAll(projectFile);
    m_recentProjects.prepend(projectFile);
    while (m_recentProjects.size() > m_maxRecentProjects)
        m_recentProjects.removeLast();
    saveRecentProjects();
    emit recentProjectsChanged();
}

void ProjectManager::saveRecentProjects()
{
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    settings.setValue(QLatin1String(recentProjectsKey), m_recentProjects);
}

void ProjectManager::scanProjectFiles()
{
    if (!m_hasProject || m_currentProject.path.isEmpty())
        return;
    ZQ::ProjectInfo &p = m_currentProject;
    bool added = false;
    auto addFound = [&added](QStringList &list, const QString &folder, const QStringList &patterns,
                             const QString &prefix) {
        const QStringList names = QDir(folder).entryList(patterns, QDir::Files, QDir::Name);
        // A set beside the list: a folder of tens of thousands of files is no quadratic scan.
        QSet<QString> listed(list.cbegin(), list.cend());
        for (const QString &name : names) {
            const QString entry = prefix + name;
            if (!listed.contains(entry)) {
                listed.insert(entry);
                list.append(entry);
                added = true;
            }
        }
    };
    addFound(p.sourceFiles, p.path + QStringLiteral("/source"),
             {QStringLiteral("*.zc"), QStringLiteral("*.zpi"), QStringLiteral("*.zt")},
             QStringLiteral("source/"));
    addFound(p.sourceFiles, p.path, {QStringLiteral("*.zpi"), QStringLiteral("*.zt")}, QString());

    const QString ui = p.path + QStringLiteral("/ui");
    const QString first = p.uiBackend == QLatin1String("dezu") ? QStringLiteral("*.xml")
        : p.uiBackend == QLatin1String("zqwin")                ? QStringLiteral("*.zqwin")
                                                               : QStringLiteral("*.zui");
    const bool zuiSecond
        = p.uiBackend == QLatin1String("dezu") || p.uiBackend == QLatin1String("zqwin");
    addFound(p.windowFiles, ui, {first}, QStringLiteral("ui/"));
    addFound(p.windowFiles, ui, {zuiSecond ? QStringLiteral("*.zui") : QStringLiteral("*.xml")},
             QStringLiteral("ui/"));

    if (p.mainWindowFile.isEmpty() && !p.windowFiles.isEmpty()) {
        p.mainWindowFile = p.windowFiles.first();
        if (p.startupWindowFile.isEmpty())
            p.startupWindowFile = p.mainWindowFile;
        m_isModified = true;
        saveProject();
    } else if (added) {
        m_isModified = true;
        saveProject();
    }
}

QStringList ProjectManager::watchedPaths() const
{
    return m_fileWatcher->directories() + m_fileWatcher->files();
}

void ProjectManager::unwatchAll()
{
    const QStringList paths = watchedPaths();
    if (!paths.isEmpty())
        m_fileWatcher->removePaths(paths);
}

void ProjectManager::onFileChanged(const QString &path)
{
    emit fileChanged(path);
}

void ProjectManager::onDirectoryChanged(const QString &)
{
    emit projectModified();
}
