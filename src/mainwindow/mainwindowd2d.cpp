// The Direct2D ("d2dwin") page of the main window: its palette, made once and connected once,
// adding a control at the palette's fixed place, and loading a project's window file.

#include "mainwindow.h"

#include "d2ddesigncanvas.h"
#include "d2dtoolbox.h"
#include "filepaths.h"

#include <QFileInfo>

void MainWindow::ensureD2dToolBox()
{
    if (!m_d2dToolBox)
        m_d2dToolBox = new D2DToolBox(this);
    if (!m_d2dToolBoxConnected) {
        m_d2dToolBoxConnected = true;
        connect(m_d2dToolBox, &D2DToolBox::componentDoubleClicked, this,
                &MainWindow::onD2dToolboxComponentDoubleClicked);
    }
}

void MainWindow::onD2dToolboxComponentDoubleClicked(D2DControlType type)
{
    if (!m_d2dCanvas)
        return;
    // Below the main window's title bar when there is one; the canvas refuses unknown kinds.
    const QPointF point = m_d2dCanvas->mainWindow() ? QPointF(100, 132) : QPointF(100, 100);
    if (D2DComponentWidget *added = m_d2dCanvas->addComponent(type, point, true))
        m_d2dCanvas->selectComponent(added);
}

bool MainWindow::keepModifiedD2dDesign()
{
    if (!m_d2dCanvas || !m_d2dCanvas->modified() || m_d2dCanvas->currentFile().isEmpty())
        return true;
    if (m_d2dCanvas->saveToFile(QString()))
        return true;
    showCriticalMessage(QStringLiteral("错误"),
                        designSaveFailureText(m_d2dCanvas->currentFile(), QString()));
    return false;
}

bool MainWindow::showDirect2DMainWindow(const QString &mainFile, bool reloadShownFile)
{
    bool ok = true;
    if (m_d2dCanvas) {
        const bool shown = ZQ::sameFilePath(m_d2dCanvas->currentFile(), mainFile);
        // The design on the canvas is written before another takes its place; when it cannot
        // be, or the file cannot be read, it stays with its file and its mark.
        if ((reloadShownFile || !shown) && (ok = keepModifiedD2dDesign())) {
            if (!QFileInfo::exists(mainFile)) {
                // The design becomes the missing file, which the next save writes.
                m_d2dCanvas->setCurrentFile(mainFile);
            } else if (!m_d2dCanvas->loadFromFile(mainFile)) {
                showCriticalMessage(QStringLiteral("错误"), m_d2dCanvas->lastLoadError());
                ok = false;
            }
        }
    }
    if (m_toolboxDock) {
        ensureD2dToolBox();
        showToolboxPage(m_d2dToolBox);
    }
    return ok;
}
