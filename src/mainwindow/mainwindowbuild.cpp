// Build, run, debug, clean and stop from the main window, the compile results and the error
// navigation, the build settings and the target choice.

#include "mainwindow.h"

void MainWindow::onBuild()
{
    // Saves everything, gathers the windows and the merged source and queues the build request.
}

void MainWindow::onRebuild()
{
    // Cleans, then builds; nothing while a build runs.
}

void MainWindow::onClean()
{
    // Shows the cleaning status and queues the controller's clean.
}

void MainWindow::onRun()
{
    // Builds and starts the program when the build succeeds.
}

void MainWindow::onDebug()
{
    // Builds in debug mode with the open editors' breakpoints and starts the program.
}

void MainWindow::onStopRun()
{
    // Stops the active project's running program.
}

void MainWindow::onBuildSettings()
{
    // Shows the build settings dialog and stores its choices.
}

void MainWindow::saveAllFilesBeforeBuild()
{
    // Commits pending property edits and saves designs, code tabs and the project.
}

void MainWindow::onCompileStarted()
{
    // Marks the build running and disables the build actions.
}

void MainWindow::onCompileFinished(bool success, const QString &output, bool isCppBuildFailure)
{
    // Reports the build's result, re-enables the actions and starts the program after Run.
}

void MainWindow::onCompileError(int line, const QString &error)
{
    // Lists a build error without a file.
}

void MainWindow::onErrorItemClicked(const QString &file, int line, int column,
                                    const QString &message)
{
    // Opens the file of an error at its line and marks the related lines.
}

void MainWindow::onPlatformChanged(int index)
{
    // Tells the controller the chosen platform and stores it.
}

void MainWindow::onBuildConfigChanged(int index)
{
    // Tells the controller the chosen configuration and stores it.
}
