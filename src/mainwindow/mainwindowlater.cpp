// Main window commands not written yet: edit, view and layout, the project file commands and
// settings, the tools and help menus, external DLL libraries, the project tree's menu and file
// operations, and the Duilib and Direct2D pieces. Each does nothing until it is written.

#include "mainwindow.h"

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

void MainWindow::onCheckUpdate()
{
    // Checks for a newer version.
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
