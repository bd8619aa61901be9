// Projects and files in the main window: the hand-off of a created or opened project, the
// active project, opening files by kind, the window title, recent files and action states, the
// project tree, the welcome page and opening at start, editor tabs and window files, the code
// editor set-up, the outline and command help.

#include "mainwindow.h"

void MainWindow::handleProjectCreated(const ZQ::ProjectInfo &info)
{
    // Takes over a freshly created project: tree, designer page and palette, main window file.
}

void MainWindow::handleProjectOpened(const ZQ::ProjectInfo &info)
{
    // Takes over an opened project: tree, designer page and palette, main window file.
}

void MainWindow::handleActiveProjectChanged(const QString &projectPath)
{
    // Follows a change of the active project: tree, designer, back-end of the command library.
}

void MainWindow::handleWindowFileRemoved(const QString &windowName)
{
    // Closes what shows a removed window's design and code.
}

void MainWindow::updateDesignerPanels()
{
    // Shows the property page and palette of the designer on screen.
}

QSet<QString> MainWindow::collectProjectComponentIds(const QString &excludedWindowFile) const
{
    // Collects the component ids of the project's other window files.
    return {};
}

QString MainWindow::activeProjectPath() const
{
    // Returns the canonical path of the active project, empty without one.
    return {};
}

QString MainWindow::projectPathForFile(const QString &filePath) const
{
    // Returns the key of the open project that holds a file, empty when none does.
    return {};
}

void MainWindow::activateProjectOfFile(const QString &filePath)
{
    // Makes the project holding a design file the active one when several are open.
}

void MainWindow::openFile(const QString &filePath)
{
    // Opens a file by its kind: a design in its designer, anything else in a code tab.
}

bool MainWindow::saveCurrentFile(const QString &filePath)
{
    // Writes the current code tab to a path.
    return false;
}

void MainWindow::updateWindowTitle()
{
    // Builds the title from the application, the project, the current file and the modified marker.
}

void MainWindow::refreshEditorTabTitles()
{
    // Gives each editor tab its file name and modified marker.
}

void MainWindow::updateActionStates()
{
    // Enables and disables the actions from the open project, the build and the running programs.
}

void MainWindow::rebuildRecentFilesMenu()
{
    // Fills and shows the recent-file entries from the recent list.
}

void MainWindow::addRecentFile(const QString &filePath)
{
    // Puts a file first in the recent list and rebuilds the menu.
}

void MainWindow::showCriticalMessage(const QString &title, const QString &text)
{
    // Shows a modal critical box with the application icon.
}

void MainWindow::showWarningMessage(const QString &title, const QString &text)
{
    // Shows a modal warning box with the application icon.
}

void MainWindow::refreshProjectTree(const ZQ::ProjectInfo &info)
{
    // Rebuilds the project tree keeping the expanded nodes.
}

void MainWindow::buildProjectTree(const ZQ::ProjectInfo &info, bool isActive)
{
    // Adds one project root with its windows, sources and resources.
}

void MainWindow::createWelcomePage()
{
    // Creates the welcome page, connects it and adds it to the central stack.
}

QWidget *MainWindow::welcomePageWidget() const
{
    // Returns the welcome page, which is a widget.
    return nullptr;
}

void MainWindow::leaveWelcomePage()
{
    // Shows the workspace and the docks in place of the welcome page.
}

void MainWindow::openPathAtStartup(const QString &path)
{
    // Opens a project, source or design file named on the command line.
}

QString MainWindow::qualifyEventHandlerNames(const QString &text, const QString &windowName) const
{
    // Puts the window name before the control name of every default-form handler.
    return text;
}

void MainWindow::openUiFileInDesigner(const QString &filePath)
{
    // Loads a window file into the designer page of its kind.
}

CodeEditor *MainWindow::setupCodeEditor()
{
    // Creates a code editor with the editor settings and connects it to the window.
    return nullptr;
}

bool MainWindow::saveCodeFile(const QString &filePath, CodeEditor *editor, bool syncFunctions,
                              bool refreshTabs, bool showStatus)
{
    // Writes one editor (the current tab's when null) to disk as UTF-8.
    return false;
}

void MainWindow::showCommandHelpAtCursor(const QString &commandName)
{
    // Shows the help page of the command under the editor's cursor.
}

QString MainWindow::commandHelpHtml(const QString &commandName) const
{
    // Returns the help text of a command for the editor's tool tip.
    return {};
}

void MainWindow::onOpenRecentProject(const QString &path)
{
    // Opens a project of the welcome page's recent list.
}

void MainWindow::onRemoveRecentProject(const QString &path)
{
    // Removes a project from the recent list.
}

void MainWindow::onClearAllRecentProjects()
{
    // Empties the recent list.
}

void MainWindow::onOpenDocumentation()
{
    // Opens the documentation.
}

void MainWindow::onViewExamples()
{
    // Opens the examples.
}

void MainWindow::onShowWelcome()
{
    // Shows the welcome page in place of the workspace.
}

void MainWindow::updateAutoSaveTimer()
{
    // Starts or stops the auto-save timer from the auto-save settings.
}

void MainWindow::onTabChanged(int index)
{
    // Follows the current code tab: title, outline, tree selection.
}

void MainWindow::onCodeModified()
{
    // Marks the current tab and the title modified.
}

void MainWindow::onTabCloseRequested(int index)
{
    // Closes an editor tab, asking to save a modified one.
}

void MainWindow::closeEditorTabForFile(const QString &filePath)
{
    // Closes the tab of a file without asking.
}

void MainWindow::syncProjectTreeSelection()
{
    // Selects the current file's node in the project tree.
}

void MainWindow::onCentralTabChanged(int index)
{
    // Follows the switch between the code page and the design page.
}

void MainWindow::refreshCodeOutline()
{
    // Rebuilds the code outline of the current editor.
}

void MainWindow::onCommandSelected(const CommandInfo &info)
{
    // Shows a command's help in the output panel.
}

void MainWindow::onCommandDoubleClicked(const QString &commandText)
{
    // Inserts a command's text into the current editor.
}
