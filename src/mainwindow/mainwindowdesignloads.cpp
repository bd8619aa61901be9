// Loading a window file into the legacy or native designer in place of the design shown. The
// design on the canvas is written first; when that write or the read of the new file fails, the
// canvas keeps its design, its file and its modified flag, and the user reads why, once.

#include "mainwindow.h"

#include "designcanvas.h"
#include "filepaths.h"
#include "projectmanager.h"
#include "projectnames.h"
#include "zqwindesigncanvas.h"
#include "zqwinpropertypanel.h"
#include "zqwintoolbox.h"

#include <QDir>
#include <QFileInfo>

void MainWindow::reportDesignLoadFailure(const QString &reason)
{
    showCriticalMessage(QStringLiteral("错误"), reason);
}

bool MainWindow::loadLegacyDesign(const QString &path)
{
    if (!m_designCanvas)
        return false;
    // The design shown is written first: the ids kept apart below are read from the files.
    const QString shown = m_designCanvas->filePath();
    if (m_designCanvas->isModified() && !shown.isEmpty() && !m_designCanvas->components().isEmpty()
        && !m_designCanvas->saveToFile(shown)) {
        reportDesignSaveFailure(shown, m_designCanvas->lastError());
        return false;
    }
    // New components of this window take no id another window of the project uses.
    QString relative;
    if (m_projectManager && m_projectManager->hasOpenProject()) {
        const QString folder = m_projectManager->currentProjectPath();
        if (ZQ::isInsideProjectFolder(folder, path))
            relative = QDir(folder).relativeFilePath(path);
    }
    const QSet<QString> reserved = m_designCanvas->reservedIds();
    m_designCanvas->setReservedIds(collectProjectComponentIds(relative));
    if (m_designCanvas->loadFromFile(path))
        return true;
    m_designCanvas->setReservedIds(reserved);
    reportDesignLoadFailure(m_designCanvas->lastError());
    return false;
}

bool MainWindow::keepModifiedNativeDesign()
{
    if (!m_zqwinCanvas || !m_zqwinCanvas->isModified() || m_zqwinCanvas->filePath().isEmpty())
        return true;
    return writeNativeDesign();
}

bool MainWindow::writeNativeDesign()
{
    commitZqwinPropertyPanelEdits();
    const QString file = m_zqwinCanvas->filePath();
    if (m_zqwinCanvas->saveToFile(file))
        return true;
    reportDesignSaveFailure(file, m_zqwinCanvas->lastError());
    return false;
}

bool MainWindow::loadNativeDesign(const QString &path, bool reloadShownFile)
{
    if (!m_zqwinCanvas)
        return false;
    // The file shown keeps what the canvas holds of it, unsaved edits included.
    if (!reloadShownFile && ZQ::sameFilePath(m_zqwinCanvas->filePath(), path))
        return true;
    if (!keepModifiedNativeDesign())
        return false;
    if (m_zqwinPropertyPanel)
        m_zqwinPropertyPanel->clearTarget();
    if (m_zqwinCanvas->loadFromFile(path))
        return true;
    reportDesignLoadFailure(m_zqwinCanvas->lastError());
    return false;
}

bool MainWindow::showNativeMainWindow(const QString &mainFile, bool reloadShownFile)
{
    if (m_zqwinPropertyPanel)
        m_zqwinPropertyPanel->clearTarget();
    bool shown = true;
    if (m_zqwinCanvas) {
        if (QFileInfo::exists(mainFile)) {
            shown = loadNativeDesign(mainFile, reloadShownFile);
        } else if (!ZQ::sameFilePath(m_zqwinCanvas->filePath(), mainFile)) {
            // The project has no main window file yet: the window on the canvas becomes it,
            // written there (never into the project it came from) by the next save.
            shown = keepModifiedNativeDesign();
            if (shown) {
                m_zqwinCanvas->setFilePath(mainFile);
                m_zqwinCanvas->setModified(true);
            }
        }
    }
    if (m_toolboxDock) {
        ensureZqwinToolBox();
        showToolboxPage(m_zqwinToolBox);
    }
    return shown;
}
