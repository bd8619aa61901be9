#pragma once

// The project model of the IDE: the working record of the active project, one record per open
// project keyed by its folder, a watcher on the project folders, the recent project files and
// the state of a single-file program. It shows nothing: every change is a signal, every failure
// errorOccurred with a short text for the main window's message box. GUI thread only.

#include "projectinfo.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QFileSystemWatcher;

class ProjectManager : public QObject
{
    Q_OBJECT

public:
    explicit ProjectManager(QObject *parent = nullptr);
    ~ProjectManager() override;

    // Key of the open project that a folder or a file inside it names; "" when none.
    QString findOpenProjectKey(const QString &path) const;
    bool isActiveProject(const QString &path) const;

    bool createProject(const ZQ::ProjectInfo &info);
    bool openProject(const QString &projectFile);
    bool saveProject();
    bool closeProject(const QString &path);
    bool closeAllProjects();
    bool setActiveProject(const QString &path);
    ZQ::ProjectInfo projectInfo(const QString &key) const;

    bool openSingleFileProgram(const QString &filePath);
    void startNewSingleFileProgram(const QString &code);
    bool parseSingleFileSections(const QString &text);
    bool isSingleFileMode() const { return m_singleFileMode; }
    QString singleFileCode() const { return m_singleFileCode; }
    QString singleFileUi() const { return m_singleFileUi; }
    QString singleFilePath() const { return m_singleFilePath; }

    bool addFile(const QString &filePath);
    // Lists a window design file of the legacy designer in uiFiles (once); false without a
    // project, in single-file mode or when it is listed already.
    bool addUiFile(const QString &filePath);
    // A picture or other resource of the project (a path inside its folder); false when listed.
    bool addResourceFile(const QString &filePath);
    bool removeFile(const QString &filePath);
    bool renameFile(const QString &oldPath, const QString &newPath);
    void updateProjectSettings(const ZQ::ProjectInfo &info);

    void addRecentProject(const QString &projectFile);
    QStringList recentProjects() const { return m_recentProjects; }

    bool addNewWindow(const QString &windowName);
    bool removeWindow(const QString &windowName);
    bool renameWindow(const QString &oldName, const QString &newName);
    void setMainWindow(const QString &windowName);
    void setStartupWindow(const QString &windowName);
    static QString windowFileExtension(const QString &uiBackend);
    // The entries a new project of that name and back-end writes into its folder.
    static QStringList skeletonEntries(const QString &name, const QString &uiBackend);
    // True when the folder holds one of those entries: createProject refuses it.
    static bool skeletonTaken(const QString &folder, const QString &name, const QString &uiBackend);
    // The name itself when its folder under the location is free, else the first free one of
    // name2, name3 ...
    static QString freeProjectName(const QString &location, const QString &name,
                                   const QString &uiBackend);

    bool hasOpenProject() const { return !m_activeProjectPath.isEmpty(); }
    bool isModified() const { return m_isModified; }
    ZQ::ProjectInfo currentProject() const { return m_currentProject; }
    QString currentProjectPath() const { return m_currentProject.path; }
    QStringList openProjectPaths() const { return m_openProjects.keys(); }
    QStringList watchedPaths() const;

signals:
    void projectCreated(const ZQ::ProjectInfo &info);
    void projectOpened(const ZQ::ProjectInfo &info);
    void projectSaved();
    void projectClosed();
    void projectClosed(const QString &projectPath);
    void projectModified();
    void activeProjectChanged(const QString &projectPath);
    void fileAdded(const QString &filePath);
    void fileRemoved(const QString &filePath);
    void fileRenamed(const QString &oldPath, const QString &newPath);
    void fileChanged(const QString &filePath);
    void windowFileAdded(const QString &windowName);
    void windowFileRemoved(const QString &windowName);
    void windowFileRenamed(const QString &oldName, const QString &newName);
    void mainWindowChanged(const QString &windowName);
    void startupWindowChanged(const QString &windowName);
    void recentProjectsChanged();
    void errorOccurred(const QString &error);

private slots:
    void onFileChanged(const QString &path);
    void onDirectoryChanged(const QString &path);

private:
    bool writeProjectFile(const QString &filePath);
    void scanProjectFiles();
    void unwatchAll();
    void saveRecentProjects();
    void storeActiveRecord();
    void resetToNoProject();
    void enterSingleFileMode();
    bool canEditWindows() const;
    QString windowDesignPath(const QString &windowName) const;
    QString relativePath(const QString &filePath) const;
    bool refuseTypedWindowName(const QString &windowName);
    bool refuseExisting(const QStringList &relativePaths);
    void chooseWindow(QString ZQ::ProjectInfo::*role, const QString &windowName,
                      void (ProjectManager::*changed)(const QString &));

    ZQ::ProjectInfo m_currentProject;
    bool m_hasProject = false;
    bool m_isModified = false;
    bool m_singleFileMode = false;
    QMap<QString, ZQ::ProjectInfo> m_openProjects;
    QString m_activeProjectPath;
    QFileSystemWatcher *m_fileWatcher = nullptr;
    QStringList m_recentProjects;
    int m_maxRecentProjects = 10;
    QString m_singleFileCode;
    QString m_singleFileUi;
    QString m_singleFilePath;
};
