// Designer-to-code in the main window: event handlers of components, component names and
// project symbols to the editor, property changes and right-click menu editing.

#include "mainwindow.h"

void MainWindow::onEditEventRequested(ComponentWidget *component, const QString &eventName)
{
    // Finds or generates a legacy component's event handler and shows it.
}

void MainWindow::onZqwinEditEventRequested(ZQWinComponentWidget *component,
                                           const QString &eventName)
{
    // Finds or generates a native component's event handler and shows it.
}

void MainWindow::syncComponentNamesToEditor()
{
    // Hands the component names of the project's windows to the open editors.
}

void MainWindow::onPropertyChanged(const QString &propertyName, const QVariant &value)
{
    // Applies a legacy property change to the selected component.
}

void MainWindow::onDesignContextMenuEditLegacy(ComponentWidget *component)
{
    // Opens the right-click menu designer for a legacy component.
}

void MainWindow::onDesignContextMenuEditZqwin(ZQWinComponentWidget *component)
{
    // Opens the right-click menu designer for a native component.
}

void MainWindow::syncProjectFunctionsToEditor()
{
    // Hands the project's functions, globals and constants to the open editors.
}

void MainWindow::scheduleSyncProjectFunctionsToEditor()
{
    // Runs the project symbol sync once the current event is done.
}
