// New, open, save and close in the main window, the window settings and window events, the
// component tree and auto-save.

#include "mainwindow.h"
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QShowEvent>

void MainWindow::onNewProject()
{
    // Creates a project or a single-file program through the new-project dialog.
}

void MainWindow::onNewFile()
{
    // Opens a new unsaved code tab (in the project's source folder when one is open).
}

void MainWindow::onAddNewFile()
{
    // The same as the new-file command.
}

void MainWindow::onNewFileInProject()
{
    // Asks a name and creates a code file in the project's source folder.
}

void MainWindow::onNewClassFileInProject()
{
    // Asks a class name and creates a class file with an example class.
}

void MainWindow::onOpenProject()
{
    // Chooses and opens a project or a single-file program.
}

void MainWindow::onOpenFile()
{
    // Chooses and opens a file.
}

void MainWindow::onSave()
{
    // Saves the current code tab or the current design.
}

void MainWindow::onSaveAs()
{
    // Saves the current code tab under a new name.
}

void MainWindow::onSaveAll()
{
    // Saves every open file and design at once.
}

void MainWindow::onSaveAllFromUi()
{
    // Queues the save-all worker so the menu closes first.
}

void MainWindow::saveAllFilesWorker()
{
    // Saves every open file and design, writing the designs after the event loop turned.
}

void MainWindow::onRecentFile()
{
    // Opens the recent file of the menu entry that sent the signal.
}

void MainWindow::saveCurrentUIFile()
{
    // Saves the modified designs of the design pages.
}

void MainWindow::commitZqwinPropertyPanelEdits()
{
    // Pushes pending native property-panel edits into the native design.
}

bool MainWindow::saveZqwinProjectCanvasIfModified(bool showStatus)
{
    // Schedules the save of a modified native canvas of a native project.
    return false;
}

void MainWindow::saveAllFilesWorkerImpl(bool deferDiskPhase)
{
    // Saves every open file and design, now or after the event loop turned.
}

void MainWindow::collectModifiedDesigns(bool hasProject, ModifiedDesigns &designs)
{
    // Lists what the disk phase of save-all must write.
}

void MainWindow::finishSaveAllPostWrite(int savedCount, bool projectSaved)
{
    // Reports the end of save-all in the status bar and the title.
}

void MainWindow::onCloseFile()
{
    // Closes the current code tab.
}

void MainWindow::onCloseProject()
{
    // Closes the active project.
}

void MainWindow::onCloseAllProjects()
{
    // Closes every open project.
}

void MainWindow::closeProjectByPath(const QString &projectPath)
{
    // Closes one open project, asking to save its unsaved files.
}

void MainWindow::restoreWindowSettings()
{
    // Restores geometry, dock layout, recent files and auto-save settings.
}

void MainWindow::saveWindowSettings()
{
    // Stores geometry, dock layout and recent files.
}

void MainWindow::reapplySettings()
{
    // Re-reads the settings the settings dialog changed and applies them.
}

void MainWindow::previewEditorBackground(const QString &imagePath, int opacityPercent)
{
    // Shows an editor background on every open editor without storing it.
}

void MainWindow::applySyntaxColorsToEditors(const SyntaxColors &colors)
{
    // Gives every open editor the colours, then the stored background.
}

void MainWindow::reloadAutoSaveSettings()
{
    // Reads the auto-save settings and restarts the timer.
}

void MainWindow::applyEditorSettings()
{
    // Gives every open editor the stored font and tab width.
}

void MainWindow::applyOutputFontSettings()
{
    // Gives the output panel the stored font.
}

void MainWindow::applyEditorBackgroundSettings()
{
    // Gives every open editor the stored background image.
}

void MainWindow::createShortcuts()
{
    // Installs the window-wide shortcuts.
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Asks to save unsaved files, stores the window settings and accepts or ignores the close.
    QMainWindow::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepts dragged files that the window can open.
    QMainWindow::dragEnterEvent(event);
}

void MainWindow::dropEvent(QDropEvent *event)
{
    // Opens dropped files by their kind.
    QMainWindow::dropEvent(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    // Runs the first-show work once: fitting to the screen, the change log.
    QMainWindow::showEvent(event);
}

void MainWindow::updateComponentList()
{
    // Rebuilds the component tree of the design on screen.
}

void MainWindow::onComponentTreeSelectionChanged()
{
    // Pushes the component tree's selection to the canvas.
}

void MainWindow::onComponentListContextMenuRequested(const QPoint &pos)
{
    // Shows the component tree's menu (layouts, order, deletion).
}

void MainWindow::onComponentListDeleteRequested()
{
    // Deletes the components selected in the component tree.
}

void MainWindow::onAutoSave()
{
    // Saves the modified files when auto-save is on.
}
