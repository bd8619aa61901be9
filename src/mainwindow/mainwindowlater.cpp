// Main window commands not written yet: the update check. It does nothing until it is written.

#include "mainwindow.h"

void MainWindow::onCheckUpdate()
{
    // Checks for a newer version.
}
