// The slots whose whole behaviour is small: leaving the application, the design's modified
// mark, the build's progress line, and the receivers that deliberately do nothing.

#include "mainwindow.h"

#include <QLabel>

void MainWindow::onExit()
{
    // Embedded in the frameless shell, closing this widget would only hide it inside the shell;
    // the top-level window forwards its close to this window's close handling.
    window()->close();
}

void MainWindow::onDesignModified(bool modified)
{
    // Only saving clears the mark; a canvas reporting "unmodified" does not.
    if (modified)
        m_designModified = true;
    updateWindowTitle();
}

void MainWindow::onCompileProgress(int percent, const QString &message)
{
    Q_UNUSED(percent) // the status line shows the stage, not the number
    if (m_statusLabel)
        m_statusLabel->setText(message);
}

void MainWindow::onCompileFinished(bool success, const QString &output)
{
    onCompileFinished(success, output, false);
}

void MainWindow::onOpenZqErrorLogDecoder() { }

void MainWindow::onComponentSelected(const QString &componentId)
{
    Q_UNUSED(componentId)
}

void MainWindow::onComponentTreeItemClicked(QTreeWidgetItem *item, int column)
{
    // Selection changes, not clicks, move the canvas selection.
    Q_UNUSED(item)
    Q_UNUSED(column)
}

void MainWindow::onCursorPositionChanged()
{
    // The status bar's cursor label keeps its first text.
}

void MainWindow::onProjectTreeItemClicked(QTreeWidgetItem *item, int column)
{
    // A single click only selects; a double click opens.
    Q_UNUSED(item)
    Q_UNUSED(column)
}
