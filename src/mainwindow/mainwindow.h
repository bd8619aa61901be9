#pragma once

// The IDE's main window: a QMainWindow that the frameless shell creates and embeds. It owns the
// project model, the build controller and the parse service (the latter two on one worker
// thread), the menus, tool bars, docks, status bar, the central code/design area and the welcome
// page.
//
// The window never calls the build controller directly: it invokes the controller's slots by
// name (queued, or blocking-queued where it needs an answer) and hears everything back through
// the controller's signals, delivered queued on the GUI thread.
//
// The bodies live in one source file per concern:
//   mainwindow.cpp             construction and shutdown
//   mainwindowmenus.cpp        the menu bar
//   mainwindowtoolbars.cpp     the three tool bars and the build target combos
//   mainwindowdocks.cpp        the docks and the status bar
//   mainwindowcentral.cpp      the central area, the design page keys, the tab menu, the key filter
//   mainwindowpalettes.cpp     the designer palettes and the design page index
//   mainwindowslots.cpp        the small slots (exit, design modified, build progress, empty ones)
//   mainwindowconnections.cpp  the signal wiring, the run state, the legacy canvas set-up
//   mainwindowprojects.cpp     projects, files, editor tabs, outline, command help, welcome page
//   mainwindowsaving.cpp       new, open, save, close, window settings, component tree, auto-save
//   mainwindowbuild.cpp        build, run, debug, clean, compile results, build settings
//   mainwindowdesigncode.cpp   designer-to-code: event handlers, names and symbols to the editor
//   mainwindowprojecttree*.cpp the project tree's double-click, right-click menu and file
//                              operations
//   mainwindowprojectfiles.cpp the project menu's file commands and the project settings
//   mainwindowedit.cpp         the Edit menu and the design tool bar's alignment
//   mainwindowview.cpp         tool windows, dock switches, code and design pages, zoom, layout
//   mainwindowhelp.cpp         the settings dialog, the help menu and the update check;
//                              changelogdialog.h
//   mainwindowexternal.cpp     external DLL libraries; externallibrarydialog.h
//   mainwindowduilib.cpp       the Duilib page and the XML designs written before a build
//   mainwindowd2d.cpp          the Direct2D page
//   mainwindowdesignloads.cpp  window files loaded into the legacy and native designers
//
// Tests in tests/mainwindow name their QtTest class MainWindowTest, which may read the members.

#include "buildrecords.h"
#include "catalogue.h"
#include "componentwidget.h"
#include "projectinfo.h"
#include "sourcecheck.h"
#include "windowbuildspecs.h"
#include "zqwincomponentwidget.h"
#include "zqwincontroltype.h"

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>

class BuildSettingsDialog;
class CodeEditor;
class ColorPickerDialog;
class CommandLibrary;
class Compiler;
class D2DDesignCanvas;
class D2DToolBox;
class DesignCanvas;
class DuilibDesignCanvas;
class DuilibPropertyPanel;
class DuilibToolBox;
class FindReplaceDialog;
class JsonToolDialog;
class OutputPanel;
class ProjectManager;
class ProjectSettingsDialog;
class PropertyEditor;
class QAction;
class QComboBox;
class QIcon;
class QDockWidget;
class QLabel;
class QMenu;
class QSettings;
class QShortcut;
class QStackedWidget;
class QTabWidget;
class QThread;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class SettingsDialog;
class SnippetDialog;
class SnippetManager;
class StringToolDialog;
class ToolBox;
class WelcomeWidget;
class WindowHandleViewer;
class ZQWinDesignCanvas;
class ZQWinPropertyPanel;
class ZQWinToolBox;
enum class DuilibControlType : qint32;
enum class D2DControlType : int;
class DuilibComponentWidget;
struct ModifiedDesigns;
struct SyntaxColors;

class MainWindow : public QMainWindow
{
    Q_OBJECT

    friend class MainWindowTest;

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The build controller every later window creates: tests hand in a stand-in stage so that
    // no real build runs; null restores `new Compiler`.
    static void setCompilerFactoryForTests(std::function<Compiler *()> factory);

    // Opens a project, source or design file named on the command line (once the window has been
    // painted); the start-up calls it by name, knowing the window only as the shell's content.
    Q_INVOKABLE void openPathAtStartup(const QString &path);
    // Builds what the first window does not show (the command library panel); the start-up
    // calls it by name once that window has been painted. Each part is also built on first use.
    Q_INVOKABLE void buildDeferredParts();

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    // Files and projects.
    void onNewProject();
    void onNewFile();
    void onNewFileInProject();
    void onNewClassFileInProject();
    void onOpenProject();
    void onOpenFile();
    void onSave();
    void onSaveAs();
    void onSaveAll();
    void onSaveAllFromUi();
    void saveAllFilesWorker();
    void onCloseFile();
    void onCloseProject();
    void onCloseAllProjects();
    void closeProjectByPath(const QString &projectPath);
    void onRecentFile();
    void onExit();

    // Edit.
    void onUndo();
    void onRedo();
    void onCut();
    void onCopy();
    void onPaste();
    void onDelete();
    void onSelectAll();
    void onFind();
    void onReplace();
    void onGotoLine();
    void onToggleComment();
    void onFormatCode();
    void onFormatCurrentZcFile();

    // Tools.
    void onSnippetManager();
    void onWindowHandleViewer();
    void onColorPicker();
    void onJsonTool();
    void onStringTool();

    // View and layout.
    void onToggleToolbox();
    void onToggleProperties();
    void onToggleOutput();
    void onToggleProjectExplorer();
    void syncViewMenuCheckStates();
    void onSwitchToCode();
    void onSwitchToDesign();
    void onZoomIn();
    void onZoomOut();
    void onZoomReset();
    void onFullScreen();
    void onResetLayout();
    void onAlignLeft();
    void onAlignRight();
    void onAlignTop();
    void onAlignBottom();
    void onAlignHCenter();
    void onAlignVCenter();
    void onSameWidth();
    void onSameHeight();
    void onSameSize();

    // Project files.
    void onAddNewFile();
    void onAddNewUIFile();
    void onAddNewWindow();
    void onAddExistingFile();
    void onAddExistingUIFile();
    void onRemoveFile();
    void onProjectSettings();

    // Build and run.
    void onBuild();
    void onRebuild();
    void onClean();
    void onRun();
    void onDebug();
    void onStopRun();
    void onBuildSettings();
    void saveAllFilesBeforeBuild();

    // External DLL libraries.
    void onLoadExternalDllLibrary();
    void onUnloadExternalDllLibrary();

    // Tools and help menus.
    void onSettings();
    void onPluginManager();
    void onThemeManager();
    void onHelp();
    void onShortcutsGuide();
    void onTemplateLibrary();
    void onCheckUpdate();
    void onChangelog();
    void onAbout();
    void onOpenZqErrorLogDecoder();

    // Designers.
    void onComponentSelected(const QString &componentId);
    void onPropertyChanged(const QString &propertyName, const QVariant &value);
    void onDesignModified(bool modified);
    void onEditEventRequested(ComponentWidget *component, const QString &eventName);
    void onZqwinEditEventRequested(ZQWinComponentWidget *component, const QString &eventName);
    void onDesignContextMenuEditLegacy(ComponentWidget *component);
    void onDesignContextMenuEditZqwin(ZQWinComponentWidget *component);
    void syncComponentNamesToEditor();
    void refreshCodeOutline();
    void syncProjectFunctionsToEditor();
    void syncProjectTreeSelection();
    void onComponentTreeItemClicked(QTreeWidgetItem *item, int column);
    void onComponentTreeSelectionChanged();
    void updateComponentList();
    void onComponentListContextMenuRequested(const QPoint &pos);
    void onComponentListDeleteRequested();
    void onZqwinToolboxComponentDoubleClicked(ZQWinControlType type);

    // Command library, editor tabs and the project tree.
    void onCommandSelected(const CommandInfo &info);
    void onCommandDoubleClicked(const QString &commandText);
    void onCodeModified();
    void onCursorPositionChanged();
    void onTabChanged(int index);
    void onCentralTabChanged(int index);
    void onTabCloseRequested(int index);
    void closeEditorTabForFile(const QString &filePath);
    void onProjectTreeItemClicked(QTreeWidgetItem *item, int column);
    void onProjectItemDoubleClicked(QTreeWidgetItem *item, int column);
    void onProjectContextMenu(const QPoint &pos);

    // What the build controller reports.
    void onCompileStarted();
    void onCompileProgress(int percent, const QString &message);
    void onCompileFinished(bool success, const QString &output, bool isCppBuildFailure);
    void onCompileFinished(bool success, const QString &output);
    void onCompileError(int line, const QString &error);
    void onErrorItemClicked(const QString &file, int line, int column, const QString &message);
    void onPlatformChanged(int index);
    void onBuildConfigChanged(int index);

    // Welcome page and auto-save.
    void onShowWelcome();
    void onOpenRecentProject(const QString &path);
    void onRemoveRecentProject(const QString &path);
    void onClearAllRecentProjects();
    void onOpenDocumentation();
    void onViewExamples();
    void onAutoSave();
    void updateAutoSaveTimer();

private:
    // ---- Construction (mainwindow.cpp and the files named above) ----
    void createMenus();
    void createToolBars();
    void createDockWindows();
    // The command library panel, made on first use into its dock.
    CommandLibrary *commandLibrary() const;
    void createCommandLibrary();
    void createStatusBar();
    void createCentralArea();
    void createConnections();
    // Shows a dock when hidden (raised) or hides it, and keeps the View switch's check mark on
    // the dock's visibility.
    void pairDockWithSwitch(QDockWidget *dock, QAction *toggle);
    // The legacy canvas with its connections and its first window; not yet parented.
    DesignCanvas *createDesignCanvas();
    // An icon of the window's resources: ":/icons/" + name.
    static QIcon resourceIcon(const QString &name);

    // ---- Central area (mainwindowcentral.cpp) ----
    // The design stack's page for a UI back-end key: 0 "dezu", 2 "zqwin", 3 "d2dwin", else 1.
    static int designPageForBackend(const QString &backendKey);
    // The UI back-end of the active project, "win32" without one.
    QString currentBackendKey() const;
    QStackedWidget *designStack() const;
    void selectDesignPageForCentralTab(int index);
    // The design page's Delete and Backspace keys; the Direct2D canvas only for Delete.
    void deleteOnDesignPage(bool includeDirect2D);
    void onDeleteKey();
    void showEditorTabMenu(const QPoint &pos);
    void jumpToOutlineItem(QTreeWidgetItem *item);
    void onZqwinSelectionChanged();
    void onZqwinOpenPropertiesRequested();
    void showCommandLibraryClass(const QString &componentTypeName);
    void onZqwinModificationChanged(bool modified);

    // ---- Palettes (mainwindowpalettes.cpp) ----
    void showToolboxPage(QWidget *palette);
    void ensureZqwinToolBox();
    int currentDesignPageIndex() const;

    // ---- Signal wiring and run state (mainwindowconnections.cpp) ----
    void appendStyledOutput(const QString &text, int style);
    void onCompileWarning(const QString &file, int line, const QString &warning);
    void onRunStarted(const QString &canonicalProjectPath);
    void handleRunFinished(int exitCode, const QString &canonicalProjectPath);
    void syncCommandNamesToEditors();
    void onLegacyComponentSelected(ComponentWidget *component);
    void onLegacySelectionChanged();
    void onLegacyComponentDeselected(ComponentWidget *component);
    void onLegacyComponentsChanged();

    // ---- Projects, files and editor tabs (mainwindowprojects.cpp) ----
    void handleProjectCreated(const ZQ::ProjectInfo &info);
    void handleProjectOpened(const ZQ::ProjectInfo &info);
    void handleActiveProjectChanged(const QString &projectPath);
    void handleWindowFileRemoved(const QString &windowName);
    void updateDesignerPanels();
    QSet<QString> collectProjectComponentIds(const QString &excludedWindowFile) const;
    QString activeProjectPath() const;
    QString projectPathForFile(const QString &filePath) const;
    void activateProjectOfFile(const QString &filePath);
    void openFile(const QString &filePath);
    bool saveCurrentFile(const QString &filePath);
    void updateWindowTitle();
    void refreshEditorTabTitles();
    void updateActionStates();
    void rebuildRecentFilesMenu();
    void addRecentFile(const QString &filePath);
    void showCriticalMessage(const QString &title, const QString &text);
    void showWarningMessage(const QString &title, const QString &text);
    void refreshProjectTree(const ZQ::ProjectInfo &info);
    void buildProjectTree(const ZQ::ProjectInfo &info, bool isActive);
    void createWelcomePage();
    // The welcome page as the central stack's page; null before createWelcomePage made it.
    QWidget *welcomePageWidget() const;
    void leaveWelcomePage();
    QString qualifyEventHandlerNames(const QString &text, const QString &windowName) const;
    void openUiFileInDesigner(const QString &filePath);
    CodeEditor *setupCodeEditor();
    bool saveCodeFile(const QString &filePath, CodeEditor *editor, bool syncFunctions,
                      bool refreshTabs, bool showStatus);
    void showCommandHelpAtCursor(const QString &commandName);
    QString commandHelpHtml(const QString &commandName) const;

    // ---- Saving, closing, window settings, component tree (mainwindowsaving.cpp) ----
    void saveCurrentUIFile();
    void commitZqwinPropertyPanelEdits();
    bool saveZqwinProjectCanvasIfModified(bool showStatus);
    void saveAllFilesWorkerImpl(bool deferDiskPhase);
    void collectModifiedDesigns(bool hasProject, ModifiedDesigns &designs);
    void finishSaveAllPostWrite(int savedCount, bool projectSaved);
    void restoreWindowSettings();
    void saveWindowSettings();
    void reapplySettings();
    void previewEditorBackground(const QString &imagePath, int opacityPercent);
    void applySyntaxColorsToEditors(const SyntaxColors &colors);
    void reloadAutoSaveSettings();
    void applyEditorSettings();
    void applyOutputFontSettings();
    void applyEditorBackgroundSettings();
    void createShortcuts();

    // ---- Designer-to-code (mainwindowdesigncode.cpp) ----
    void scheduleSyncProjectFunctionsToEditor();

    // ---- Design deletion, the settings dialog, the Direct2D and Duilib palettes, the project
    //      tree's file operations (mainwindowcentral, -help, -d2d, -duilib, -projecttreefiles) ----
    void deleteSelectedDesignComponents();
    void ensureSettingsDialog();
    void ensureD2dToolBox();
    void addDuilibControlAtCenter(DuilibControlType type);
    void createResourceFile(QString resourceFolder);
    void createResourceSubfolder(QString resourceFolder);
    void addResourceFiles(QString resourceFolder);
    void renameSourceFile(QString filePath);
    void removeSourceFileFromProject(QString filePath);
    void deleteSourceFile(QString filePath, QTreeWidgetItem *item);
    void renameResourceFile(QString filePath);
    void deleteResourceFile(QString filePath);
    void renameWindowFromTree(QString windowName);
    void deleteWindowFromTree(QString windowName);
    void cleanProjectOutputFolder();

    // ---- Members ----
    ProjectManager *m_projectManager = nullptr;
    Compiler *m_compiler = nullptr;
    QThread *m_compileThread = nullptr;
    QStackedWidget *m_centralStack = nullptr;
    WelcomeWidget *m_welcomeWidget = nullptr;
    QWidget *m_workspaceWidget = nullptr;
    QTabWidget *m_centralTabWidget = nullptr;
    QTabWidget *m_editorTabWidget = nullptr;
    DesignCanvas *m_designCanvas = nullptr;
    DuilibDesignCanvas *m_duilibCanvas = nullptr;
    ZQWinDesignCanvas *m_zqwinCanvas = nullptr;
    D2DDesignCanvas *m_d2dCanvas = nullptr;
    bool m_keepDesignerOnProjectSwitch = false;
    QDockWidget *m_toolboxDock = nullptr;
    QDockWidget *m_propertiesDock = nullptr;
    QDockWidget *m_outputDock = nullptr;
    QDockWidget *m_projectDock = nullptr;
    QDockWidget *m_commandLibraryDock = nullptr;
    QDockWidget *m_componentListDock = nullptr;
    QDockWidget *m_codeOutlineDock = nullptr;
    QStackedWidget *m_toolboxStack = nullptr;
    ToolBox *m_toolBox = nullptr;
    ZQWinToolBox *m_zqwinToolBox = nullptr;
    bool m_zqwinToolBoxConnected = false;
    DuilibToolBox *m_duilibToolBox = nullptr;
    D2DToolBox *m_d2dToolBox = nullptr;
    bool m_d2dToolBoxConnected = false;
    QStackedWidget *m_propertyStack = nullptr;
    PropertyEditor *m_propertyEditor = nullptr;
    ZQWinPropertyPanel *m_zqwinPropertyPanel = nullptr;
    DuilibPropertyPanel *m_duilibPropertyPanel = nullptr;
    OutputPanel *m_outputPanel = nullptr;
    QTreeWidget *m_projectTree = nullptr;
    CommandLibrary *m_commandLibrary = nullptr;
    QTreeWidget *m_componentTree = nullptr;
    QTreeWidget *m_codeOutlineTree = nullptr;
    QToolBar *m_mainToolBar = nullptr;
    QToolBar *m_buildToolBar = nullptr;
    QToolBar *m_designToolBar = nullptr;
    QAction *m_buildAction = nullptr;
    QAction *m_runAction = nullptr;
    QAction *m_debugAction = nullptr;
    QAction *m_stopAction = nullptr;
    QAction *m_hLayoutAction = nullptr;
    QAction *m_vLayoutAction = nullptr;
    QAction *m_breakLayoutAction = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLabel *m_cursorPosLabel = nullptr;
    QLabel *m_encodingLabel = nullptr;
    QLabel *m_platformLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QComboBox *m_platformCombo = nullptr;
    QComboBox *m_buildConfigCombo = nullptr;
    QList<QAction *> m_recentFileActions;
    QAction *m_recentFilesSeparator = nullptr;
    QAction *m_toggleCommandLibraryAction = nullptr;
    QAction *m_toggleToolboxAction = nullptr;
    QAction *m_togglePropertiesAction = nullptr;
    QAction *m_toggleCodeOutlineAction = nullptr;
    QAction *m_toggleOutputAction = nullptr;
    QAction *m_toggleProjectAction = nullptr;
    FindReplaceDialog *m_findReplaceDialog = nullptr;
    SettingsDialog *m_settingsDialog = nullptr;
    SnippetDialog *m_snippetDialog = nullptr;
    WindowHandleViewer *m_windowHandleViewer = nullptr;
    ColorPickerDialog *m_colorPickerDialog = nullptr;
    JsonToolDialog *m_jsonToolDialog = nullptr;
    StringToolDialog *m_stringToolDialog = nullptr;
    SnippetManager *m_snippetManager = nullptr;
    bool m_designModified = false;
    QSettings *m_settings = nullptr;
    QStringList m_recentFiles;
    int m_maxRecentFiles = 10;
    bool m_isCompiling = false;
    // The project of the build whose rows the error list holds (rows without a file, or with a
    // file relative to it, are its rows).
    QString m_errorListProject;
    bool m_hasRunningProgram = false;
    QSet<QString> m_runningProjects;
    bool m_runAfterCompile = false;
    QString m_lastDebugBuildKey;
    QString m_pendingDebugBuildKey;
    QElapsedTimer m_requestTimer;
    QElapsedTimer m_compileTimer;
    qint64 m_lastCompileMs = -1;
    qint64 m_lastRequestMs = -1;
    bool m_runTimingActive = false;
    bool m_runTimingDebug = false;
    QTimer *m_autoSaveTimer = nullptr;
    bool m_autoSaveEnabled = false;
    int m_autoSaveInterval = 300;
    bool m_componentTreeSyncing = false;
    bool m_firstShowHandled = false;

    // The design page's keys: Delete (also the component tree's) and Backspace.
    QShortcut *m_deleteShortcut = nullptr;
    QShortcut *m_backspaceShortcut = nullptr;

    // ---- Later additions: each concern adds its declarations in a block of its own below,
    // headed by a comment naming the concern. ----

    // ---- Saving and closing, window settings and events, the component tree
    // (mainwindowsaving.cpp, mainwindowclosing.cpp, mainwindowsettings.cpp,
    // mainwindowcomponents.cpp) ----
    // Save-all now (or with its disk phase deferred): true when every modified code tab and every
    // design and record it set out to write was written. An unnamed modified tab is named through
    // Save when askNames, else left alone.
    bool saveAllFiles(bool deferDiskPhase, bool askNames);
    // The designs and the project record of save-all; count rises for each design written.
    bool runSaveAllDiskPhase(const QByteArray &tracePrefix, const ModifiedDesigns &designs,
                             int &count, bool &projectSaved);
    void reportDesignSaveFailure(const QString &file, const QString &reason);
    // Asks for a file name; false when cancelled, empty or refused (with its warning).
    bool askTypedFileName(const QString &title, const QString &label, const QString &initial,
                          QString *name);
    // Names an unnamed tab in the project's source folder and writes it; false when the user
    // cancelled or declined to overwrite.
    bool nameUnnamedEditorInProject(CodeEditor *editor);
    static bool belongsToProject(const QString &filePath, const QString &projectPath);
    QList<CodeEditor *> modifiedEditorsOf(const QString &projectPath) const;
    // Removes the code tabs of the project (all of them for a null path).
    void removeEditorTabsOf(const QString &projectPath);
    // The project whose hand-off has just shown its main window (until the next active-project
    // change).
    QString m_handedOffProject;
    // The pictures the menu designer offers as icons: the project's resource entries and the
    // files of its resource folder, relative to the project folder.
    static QStringList projectResourcePictures(const ZQ::ProjectInfo &project);
    // The right-click menu designer on a component's menu; false when cancelled (or no project).
    bool editDesignContextMenu(const QString &shownName, QString *menuJson);
    // Where showCriticalMessage puts its texts while auto-save runs (null otherwise), and the
    // auto-save failure last shown in a box.
    QStringList *m_gatheredFailures = nullptr;
    QString m_autoSaveFailure;
    // The design on each of the four canvases: what a close lists (label), whether it belongs
    // to a project (file), how it is written (false: the failure shown) and emptied.
    struct CanvasDesign
    {
        QString label;
        QString file;
        bool modified = false;
        std::function<bool()> save;
        std::function<void()> close;
    };
    QList<CanvasDesign> canvasDesigns();
    // The modified designs whose files belong to the project (all of them for a null path).
    QList<CanvasDesign> modifiedDesignsOf(const QString &projectPath);
    // Empties the canvases of the project (all for a null path), except modified designs of
    // other projects; then the legacy palette and empty panels.
    void closeDesignsOf(const QString &projectPath);
    void clearDesignersAndPanels(const QString &projectPath);
    // Empties the error list of the output panel.
    void clearErrorList();
    // Removes the error rows of the project's files and, when its build filled the list, the
    // build's rows without a file.
    void dropErrorRowsOf(const QString &projectPath);
    // Keeps the rows of the active project and of files outside every open project: another
    // project's build or live-check rows go.
    void keepErrorRowsOfActiveProject();
    // Writes the tabs, the designs and (withProjectRecord) the project record; false at the
    // first write that fails, which has shown why.
    bool saveForClose(const QList<CodeEditor *> &editors, const QList<CanvasDesign> &designs,
                      bool withProjectRecord);
    // Asks about the listed unsaved work (none: no question); false when the close must stop:
    // cancelled, or saveAll (run for "全部保存") failed.
    bool mayClose(const QString &title, const QString &list, const std::function<bool()> &saveAll);
    bool askNewCodeFileName(QString *name);
    // A new code tab without a file holding the text, current, on the code page, focused.
    CodeEditor *openUnsavedCodeTab(const QString &title, const QString &text);
    // The window whose geometry is stored: the frameless shell around this one, or this one.
    QWidget *settingsWindow();
    bool hasUnsavedWork() const;
    void switchEditorTab(int step);
    void formatCurrentEditor();
    // Lets the Escape shortcut follow the find dialog's visibility once the dialog exists.
    void followFindDialog();
    void fillNativeComponentTree();
    void fillLegacyComponentTree();
    // The first legacy component in a scene with the id (not the window when skipWindow).
    ComponentWidget *legacyComponentById(const QString &id, bool skipWindow) const;
    QList<ComponentWidget *> componentListTargets() const;
    // The component tree's right-click menu for a position in its viewport (null when none
    // opens); the caller owns it.
    QMenu *buildComponentListMenu(const QPoint &pos);

    QShortcut *m_nextTabShortcut = nullptr;
    QShortcut *m_previousTabShortcut = nullptr;
    QShortcut *m_escapeShortcut = nullptr;
    QShortcut *m_formatShortcut = nullptr;
    QPointer<QObject> m_followedFindDialog;

    // ---- Projects and files: the hand-off, opening and writing code files, editor tabs, the
    // outline and the command help. ----
    // One routine behind handleProjectCreated and handleProjectOpened.
    void handOffProject(const ZQ::ProjectInfo &info, bool created);
    // The native designer with a project's main window file (loaded when it exists; the one
    // already shown again only with reloadShownFile; a missing one becomes the canvas's file)
    // and its palette. False when the design shown could not be written or the file not read:
    // the canvas then keeps its design and file.
    bool showNativeMainWindow(const QString &mainFile, bool reloadShownFile);
    // Window files read into the legacy or native canvas in place of the design shown, which is
    // written first; false (the reason shown once) when that write or the read fails, the
    // canvas keeping its design, file and modified flag.
    bool loadLegacyDesign(const QString &path);
    bool loadNativeDesign(const QString &path, bool reloadShownFile);
    // A modified native design with a file is written; false (shown) when it cannot be.
    bool keepModifiedNativeDesign();
    // Writes the native design to its file; false (shown) when it cannot, a missing file
    // included.
    bool writeNativeDesign();
    void reportDesignLoadFailure(const QString &reason);
    // Empties the legacy canvas: no components, no file, not modified.
    void emptyLegacyCanvas();
    // The seven docks hidden while the welcome page shows.
    QList<QDockWidget *> workspaceDocks() const;
    // The documentation page: the setting Help/siteUrl (a web site of ours) + "/docs".
    QUrl documentationUrl() const;
    // A tab's label: the file name ("未命名" without a file), after the project's name while
    // two or more projects are open.
    QString editorTabLabel(const QString &filePath) const;
    // Loads the design that belongs to a code file just opened into its designer.
    void loadCompanionDesign(const QString &codeFilePath);
    // Writes an editor's text whole or not at all (QSaveFile); on failure the box "无法保存文件"
    // and false, the editor left modified.
    bool writeEditorFile(const QString &filePath, CodeEditor *editor);
    // Closes a tab after the save question; false when it stays open (cancelled, or the save
    // failed).
    bool closeEditorTab(int index);
    // The outline waits for a pause in typing.
    void scheduleCodeOutline();
    // The help tab in front without taking the focus from the editor.
    void showHelpTabKeepingFocus() const;
    // The legacy property editor shows no component (nothing to do when it shows none).
    void showNoLegacyComponent();
    // The unsaved mark (and the title) after designs were loaded: set only while something is
    // really unsaved.
    void markUnsavedEditsAfterLoading();
    // Whether any code tab or the legacy or native design has unsaved changes.
    bool hasUnsavedEdits() const;

    mutable QString m_lastCursorCommand; // the command name the cursor was last on
    QTimer *m_outlineTimer = nullptr;

    // ---- Build and run (mainwindowbuild.cpp, mainwindowbuildresults.cpp, mainwindowrun.cpp,
    // mainwindowbuildsettings.cpp) ----
private slots:
    // An editor's live check: its "[语法检查] " rows in the error list are replaced.
    void onEditorSyntaxDiagnostics(const QString &filePath, const QList<ZqSyntaxIssue> &issues);

private:
    // The main window's records from the native or the legacy canvas when one holds windowFile.
    ZQ::LiveWindowRecords liveMainWindowRecords(const ZQ::ProjectInfo &project,
                                                const QString &windowFile) const;
    // A build without a project: the records of the design page's legacy canvas.
    QList<ZQ::DesignComponent> singleFileDesignComponents() const;
    // Writes every modified code tab that has a file; false (with a red line) when one cannot be
    // written: the build must not read its old text.
    bool writeModifiedCodeTabs();
    // Ends a build that did not reach the controller: the error (when given) as a red line, both
    // build flags cleared.
    void stopBuildPreparation(const QString &error);
    void prepareAndQueueBuild();
    static bool projectHasZqwinWindows(const ZQ::ProjectInfo &project,
                                       const QList<CompilerWindowBuildSpec> &windows);
    bool activeProjectRuns() const;
    void applyBuildSettings(const BuildSettingsDialog &dialog);
    bool m_codeSaveBeforeBuildFailed = false;

    // ---- Edit, view and help commands, external DLL libraries, the change log, the Duilib and
    // Direct2D pages (mainwindowedit.cpp, mainwindowview.cpp, mainwindowhelp.cpp,
    // mainwindowexternal.cpp, mainwindowduilib.cpp, mainwindowd2d.cpp) ----
private slots:
    void onD2dToolboxComponentDoubleClicked(D2DControlType type);

private:
    CodeEditor *currentCodeEditor() const;
    bool designPageShown() const;
    // Made on first use; the current code editor becomes its target.
    void ensureFindDialog();
    // An alignment or same-size command: the native canvas for "zqwin", else the legacy one.
    void alignOnDesignCanvas(void (ZQWinDesignCanvas::*native)(), void (DesignCanvas::*legacy)());
    // The settings dialog on a category; afterwards the colours (accepted) or the stored
    // editor background (rejected) reach every open editor.
    void runSettingsDialog(int category);
    // The web site of the help pages: the setting Help/siteUrl without trailing slashes.
    QString siteAddress() const;
    // Opens the address in the browser; without one, tells the user the address instead (the
    // desktop's opener would say so only on its standard error).
    void openWebAddress(const QUrl &url, const QString &what);
    void insertTemplateAtCursor(QTreeWidget *templates);
    // "无法保存界面文件: %1" with the designer's reason, or the file when it gives none.
    static QString designSaveFailureText(const QString &file, const QString &reason);
    // The deletion of the Delete key (the Direct2D canvas too) and of Backspace (without it);
    // false when nothing was selected.
    bool deleteDesignSelection(bool includeDirect2D);
    void ensureDuilibToolBox();
    void onDuilibSelectionChanged();
    void fillDuilibComponentTree();
    // The control a component-tree row names, when the canvas still holds it.
    DuilibComponentWidget *duilibControlOfRow(const QTreeWidgetItem *row) const;
    // Selects the rows' controls on the canvas; the first of them.
    DuilibComponentWidget *selectDuilibRows(const QList<QTreeWidgetItem *> &rows);
    // Saves to target (the canvas's file when empty); false with the failure text.
    bool writeDuilibDesign(const QString &target, QString *error);
    // A modified design with a file is written before another replaces it; false (the failure
    // shown) when it could not be.
    bool keepModifiedDuilibDesign();
    bool keepModifiedD2dDesign();
    // Loads a window file into the Duilib canvas; a failure shows the designer's reason.
    bool loadDuilibDesign(const QString &file);
    // A project's window file in its designer (when it exists; the one already shown again only
    // with reloadShownFile) with the designer's palette. The Direct2D canvas takes the file as
    // its own unless its design could not be written. False when the design shown could not be
    // written or the file not read.
    bool showDuilibMainWindow(const QString &mainFile, bool reloadShownFile);
    bool showDirect2DMainWindow(const QString &mainFile, bool reloadShownFile);
    // The Duilib design of the active project (always) and a modified Direct2D design, written
    // before a build; false (with red lines) when one could not be written.
    bool writeXmlDesignsBeforeBuild();

    // ---- Designer to code (i68) ----
    // The code file an event request of the window designed in `canvasFile` belongs to (a
    // window code file, created with its two header lines when missing, or the main code
    // file); `windowCodeName` gets the window code file's name ("" for the main code file).
    QString eventCodeFilePath(const QString &canvasFile, QString *windowCodeName);
    // Steps shared by both designers' requests: the window's project made active, a modified
    // design saved, the code page shown, the code file chosen and its tab returned.
    CodeEditor *openEventCode(const QString &canvasFile, bool hasCanvas, bool modified,
                              const std::function<void(const QString &)> &save,
                              QString *windowCodeName);
    // The code tab for `target`: its open tab, else the file opened, else the current code
    // tab or a new "main.zc" tab.
    CodeEditor *eventCodeEditor(const QString &target);
    // Moves to the handler or appends its stub; returns the signature line.
    QString showEventHandler(CodeEditor *editor, const QString &componentName, int type,
                             const QString &eventName, const QString &codeFileName);
    // The `.zpi` files of the project folder with their sizes and times ("" without one).
    static QString projectZpiSignature(const QString &projectDir);
    // The .zpi state the command library was last reloaded for ("": no project's commands).
    QString m_zpiSignature;
    bool m_projectSymbolSyncRunning = false;

    // ---- The project tree's actions, menus and file operations, the project file commands and
    // the project settings (mainwindowprojecttree.cpp, mainwindowprojecttreemenu.cpp,
    // mainwindowprojecttreefiles.cpp, mainwindowprojectfiles.cpp) ----
public:
    // How the tree starts a program detached (the terminal); tests record the starts instead.
    // An empty function restores QProcess::startDetached.
    using DetachedStarter = std::function<void(const QString &program, const QStringList &arguments,
                                               const QString &workingDirectory)>;
    static void setDetachedStarterForTests(DetachedStarter starter);

private:
    // A tree path cleaned and made absolute against the open projects; the project owning it
    // becomes the active one while two or more are open (which rebuilds the tree).
    QString resolveProjectTreePath(const QString &path);
    void openProjectTreeFile(const QString &path, bool isResource);
    // A picture in an editor tab of its own, one tab per file.
    void showResourcePreview(const QString &path);
    // The right-click menu of the node at pos (viewport coordinates), or null when none opens;
    // the caller owns it.
    QMenu *buildProjectContextMenu(const QPoint &pos);
    void addProjectRootEntries(QMenu *menu, const QString &path);
    void addSourceFolderEntries(QMenu *menu);
    void addWindowFolderEntries(QMenu *menu);
    void addResourceFolderEntries(QMenu *menu, const QString &path, const QString &resourcePath);
    void addWindowGroupEntries(QMenu *menu, QTreeWidgetItem *item, const QString &name);
    void addWindowFileEntries(QMenu *menu, QTreeWidgetItem *item, const QString &path, bool design);
    void addSourceFileEntries(QMenu *menu, QTreeWidgetItem *item, const QString &path);
    void addResourceFileEntries(QMenu *menu, const QString &path, const QString &resourcePath);
    void addEmptyAreaEntries(QMenu *menu);
    bool projectTreeHolds(const QTreeWidgetItem *item) const;
    // The double-click on a node the menu captured, when the tree still holds it.
    void openProjectTreeNode(QTreeWidgetItem *item);
    QString activeProjectFolder() const; // "" without an active project
    void refreshActiveProjectTree(bool withMessage);
    void startDetachedProgram(const QString &program, const QStringList &arguments,
                              const QString &workingDirectory);
    // A text input (false when cancelled) and a yes/no question with "否" as default.
    bool askProjectFileText(const QString &title, const QString &label, const QString &initial,
                            QString *answer);
    bool confirmFileOperation(const QString &title, const QString &text);
    // False, after the warning title / "…不在项目文件夹内…", when a path's real location (its
    // folder's links followed) is outside the active project's folder: a tree operation acts on
    // the project's own files only, whatever a project file lists or a folder links to.
    bool insideActiveProject(const QString &title, const QStringList &paths);
    // True with a project open; else the warning "警告" with text.
    bool requireOpenProject(const QString &text);
    // The settings dialog of the active project filled from the settings; null without one.
    std::unique_ptr<ProjectSettingsDialog> createProjectSettingsDialog();
    void applyProjectSettings(const ProjectSettingsDialog &dialog);
};

// The canonical text of a breakpoint map ("a.zc|3,5,;" for a.zc with the lines 5 and 3): files
// in code-unit order, lines ascending, each line followed by ",", each file by ";". A debug run
// skips its compile only when this text equals the last debug build's.
QString breakpointSignature(const CompilerDebugBreakpointsMap &breakpoints);
