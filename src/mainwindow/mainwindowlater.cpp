// Main window commands not written yet: edit, view and layout, the project file commands and
// settings, the tools and help menus, external DLL libraries, the project tree's menu and file
// operations, and the Duilib and Direct2D pieces. Each does nothing until it is written.

#include "mainwindow.h"
#include "updatecheck.h"

void MainWindow::onUndo()
{
    // Undoes in the current editor or design.
}

void MainWindow::onRedo()
{
    // Redoes in the current editor or design.
}

void MainWindow::onCut()
{
    // Cuts from the current editor or design.
}

void MainWindow::onCopy()
{
    // Copies from the current editor or design.
}

void MainWindow::onPaste()
{
    // Pastes into the current editor or design.
}

void MainWindow::onDelete()
{
    // Deletes the selection of the current editor or design.
}

void MainWindow::onSelectAll()
{
    // Selects all in the current editor or design.
}

void MainWindow::onFind()
{
    // Opens the find dialog for the current editor.
}

void MainWindow::onReplace()
{
    // Opens the replace dialog for the current editor.
}

void MainWindow::onGotoLine()
{
    // Asks a line and moves the current editor there.
}

void MainWindow::onToggleComment()
{
    // Comments or uncomments the current lines.
}

void MainWindow::onFormatCode()
{
    // Formats the current editor's text.
}

void MainWindow::onFormatCurrentZcFile()
{
    // Tidies the current source file's lines.
}

void MainWindow::onSnippetManager()
{
    // Shows the snippet dialog.
}

void MainWindow::onWindowHandleViewer()
{
    // Shows the window-handle viewer.
}

void MainWindow::onColorPicker()
{
    // Shows the colour picker.
}

void MainWindow::onJsonTool()
{
    // Shows the JSON tool.
}

void MainWindow::onStringTool()
{
    // Shows the string tool.
}

void MainWindow::onToggleToolbox()
{
    // Shows or hides the toolbox dock.
}

void MainWindow::onToggleProperties()
{
    // Shows or hides the properties dock.
}

void MainWindow::onToggleOutput()
{
    // Shows or hides the output dock.
}

void MainWindow::onToggleProjectExplorer()
{
    // Shows or hides the project dock.
}

void MainWindow::syncViewMenuCheckStates()
{
    // Sets the View switches from the docks' visibility.
}

void MainWindow::onSwitchToCode()
{
    // Shows the code page.
}

void MainWindow::onSwitchToDesign()
{
    // Shows the design page of the active project's designer.
}

void MainWindow::onZoomIn()
{
    // Zooms the current editor or canvas in.
}

void MainWindow::onZoomOut()
{
    // Zooms the current editor or canvas out.
}

void MainWindow::onZoomReset()
{
    // Resets the zoom of the current editor or canvas.
}

void MainWindow::onFullScreen()
{
    // Switches full-screen mode.
}

void MainWindow::onResetLayout()
{
    // Puts the docks back in their first layout.
}

void MainWindow::onAlignLeft()
{
    // Aligns the selected components on their left edges.
}

void MainWindow::onAlignRight()
{
    // Aligns the selected components on their right edges.
}

void MainWindow::onAlignTop()
{
    // Aligns the selected components on their top edges.
}

void MainWindow::onAlignBottom()
{
    // Aligns the selected components on their bottom edges.
}

void MainWindow::onAlignHCenter()
{
    // Centres the selected components horizontally.
}

void MainWindow::onAlignVCenter()
{
    // Centres the selected components vertically.
}

void MainWindow::onSameWidth()
{
    // Gives the selected components the first one's width.
}

void MainWindow::onSameHeight()
{
    // Gives the selected components the first one's height.
}

void MainWindow::onSameSize()
{
    // Gives the selected components the first one's size.
}

void MainWindow::deleteSelectedDesignComponents()
{
    // Deletes the selection of the current project's designer.
}

void MainWindow::onAddNewUIFile()
{
    // Adds a new window design file to the project.
}

void MainWindow::onAddNewWindow()
{
    // Asks a window name and creates its design and code files.
}

void MainWindow::onAddExistingFile()
{
    // Adds an existing code file to the project.
}

void MainWindow::onAddExistingUIFile()
{
    // Adds an existing design file to the project.
}

void MainWindow::onRemoveFile()
{
    // Removes the selected file from the project.
}

void MainWindow::onProjectSettings()
{
    // Shows the project settings dialog of the active project.
}

void MainWindow::onLoadExternalDllLibrary()
{
    // Loads an external DLL library folder into the support libraries.
}

void MainWindow::onUnloadExternalDllLibrary()
{
    // Unloads chosen external DLL libraries.
}

void MainWindow::ensureSettingsDialog()
{
    // Creates the settings dialog once and connects it.
}

void MainWindow::onSettings()
{
    // Shows the settings dialog.
}

void MainWindow::onPluginManager()
{
    // Says that plug-ins are not available.
}

void MainWindow::onThemeManager()
{
    // Shows the colour-scheme page of the settings.
}

void MainWindow::onHelp()
{
    // Opens the help documentation.
}

void MainWindow::onShortcutsGuide()
{
    // Shows the list of shortcuts.
}

void MainWindow::onTemplateLibrary()
{
    // Shows the template library.
}

void MainWindow::onCheckUpdate()
{
    ZQ::checkForUpdates(this);
}

void MainWindow::onChangelog()
{
    // Shows the change log.
}

void MainWindow::onAbout()
{
    // Shows the About box.
}

void MainWindow::onProjectItemDoubleClicked(QTreeWidgetItem *item, int column)
{
    // Opens a project tree node's file or window by its kind.
}

void MainWindow::onProjectContextMenu(const QPoint &pos)
{
    // Shows the menu of the project tree node under the pointer.
}

void MainWindow::createResourceFile(QString resourceFolder)
{
    // Asks a name and creates an empty file in a resource folder.
}

void MainWindow::createResourceSubfolder(QString resourceFolder)
{
    // Asks a name and creates a folder in a resource folder.
}

void MainWindow::addResourceFiles(QString resourceFolder)
{
    // Copies chosen files into a resource folder.
}

void MainWindow::renameSourceFile(QString filePath)
{
    // Renames a source file on disk and in the project.
}

void MainWindow::removeSourceFileFromProject(QString filePath)
{
    // Removes a source file from the project, keeping it on disk.
}

void MainWindow::deleteSourceFile(QString filePath, QTreeWidgetItem *item)
{
    // Deletes a source file from disk and the project.
}

void MainWindow::renameResourceFile(QString filePath)
{
    // Renames a resource file.
}

void MainWindow::deleteResourceFile(QString filePath)
{
    // Deletes a resource file.
}

void MainWindow::renameWindowFromTree(QString windowName)
{
    // Renames a window with its design and code files.
}

void MainWindow::deleteWindowFromTree(QString windowName)
{
    // Deletes a window with its design and code files.
}

void MainWindow::cleanProjectOutputFolder()
{
    // Deletes the project's build output.
}

void MainWindow::ensureD2dToolBox()
{
    // Creates the Direct2D palette once and connects its double-click.
}

void MainWindow::addDuilibControlAtCenter(DuilibControlType type)
{
    // Adds a Duilib control at the centre of the Duilib canvas.
}
