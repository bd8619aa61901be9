// The Duilib ("dezu") page of the main window: its palette, made once and connected once, adding
// a control at the centre of the view, the property panel following the canvas selection, the
// component tree of the design and selection from it, loading a project's window file, and the
// XML designs written before a build.

#include "mainwindow.h"

#include "d2ddesigncanvas.h"
#include "duilibcomponentwidget.h"
#include "duilibdesigncanvas.h"
#include "duilibpropertypanel.h"
#include "duilibtoolbox.h"
#include "filepaths.h"
#include "outputpanel.h"
#include "projectmanager.h"
#include "projectnames.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTreeWidget>

namespace {

QVariant rowData(const DuilibComponentWidget *control)
{
    // Wide enough for an address on every platform.
    return QVariant(qulonglong(reinterpret_cast<quintptr>(control)));
}

} // namespace

void MainWindow::ensureDuilibToolBox()
{
    if (!m_duilibToolBox)
        m_duilibToolBox = new DuilibToolBox(this);
    // However often a Duilib design is opened, one double-click adds one control.
    connect(m_duilibToolBox, &DuilibToolBox::componentDoubleClicked, this,
            &MainWindow::addDuilibControlAtCenter, Qt::UniqueConnection);
}

void MainWindow::addDuilibControlAtCenter(DuilibControlType type)
{
    if (!m_duilibCanvas)
        return;
    const QPointF centre = m_duilibCanvas->mapToScene(m_duilibCanvas->viewport()->rect().center());
    m_duilibCanvas->addControlAt(type, centre);
}

void MainWindow::onDuilibSelectionChanged()
{
    if (!m_duilibPropertyPanel || !m_duilibCanvas)
        return;
    const QList<DuilibComponentWidget *> selected = m_duilibCanvas->selectedComponents();
    // The panel refreshes only for another control.
    m_duilibPropertyPanel->setComponent(selected.isEmpty() ? nullptr : selected.constFirst());
    updateComponentList();
}

void MainWindow::fillDuilibComponentTree()
{
    DuilibComponentWidget *root = m_duilibCanvas->rootComponent();
    const QList<DuilibComponentWidget *> selected = m_duilibCanvas->selectedComponents();
    auto rowOf = [](const DuilibComponentWidget *control) {
        const QString tag = DuilibComponentWidget::typeName(control->controlType());
        const QString name = control->name().isEmpty() ? tag : control->name();
        auto *row = new QTreeWidgetItem(QStringList {QStringLiteral("%1 (%2)").arg(name, tag)});
        row->setData(0, Qt::UserRole, rowData(control));
        return row;
    };
    QList<QTreeWidgetItem *> selectedRows;
    QTreeWidgetItem *rootRow = nullptr;
    if (root) {
        rootRow = rowOf(root);
        m_componentTree->addTopLevelItem(rootRow);
        rootRow->setExpanded(true);
        if (selected.contains(root))
            selectedRows << rootRow;
    }
    QHash<const DuilibComponentWidget *, QTreeWidgetItem *> rows;
    QList<DuilibComponentWidget *> listed;
    for (DuilibComponentWidget *control : m_duilibCanvas->allComponents()) {
        if (!control || control == root || rows.contains(control))
            continue;
        rows.insert(control, rowOf(control));
        listed << control;
    }
    // Rows nest by graphics parenthood, which has no loops; a row may gain children before it
    // is placed itself.
    for (DuilibComponentWidget *control : qAsConst(listed)) {
        QTreeWidgetItem *parent = rootRow;
        auto *graphicsParent = qobject_cast<DuilibComponentWidget *>(control->parentWidget());
        if (graphicsParent && graphicsParent != root && rows.contains(graphicsParent))
            parent = rows.value(graphicsParent);
        if (parent)
            parent->addChild(rows.value(control));
        else
            m_componentTree->addTopLevelItem(rows.value(control));
        if (selected.contains(control))
            selectedRows << rows.value(control);
    }
    // Rows keep no selection while they are outside the tree.
    for (QTreeWidgetItem *row : qAsConst(selectedRows))
        row->setSelected(true);
}

DuilibComponentWidget *MainWindow::duilibControlOfRow(const QTreeWidgetItem *row) const
{
    if (!row || !m_duilibCanvas)
        return nullptr;
    const QVariant data = row->data(0, Qt::UserRole);
    bool ok = false;
    const qulonglong address = data.toULongLong(&ok);
    if (!ok || address == 0)
        return nullptr;
    // A row outlives the control it shows when the design changed since the tree was built:
    // only an address the canvas still holds is a control.
    for (DuilibComponentWidget *control : m_duilibCanvas->allComponents()) {
        if (reinterpret_cast<quintptr>(control) == quintptr(address))
            return control;
    }
    return nullptr;
}

DuilibComponentWidget *MainWindow::selectDuilibRows(const QList<QTreeWidgetItem *> &rows)
{
    m_duilibCanvas->clearSelection();
    DuilibComponentWidget *primary = nullptr;
    for (const QTreeWidgetItem *row : rows) {
        DuilibComponentWidget *control = duilibControlOfRow(row);
        if (!control)
            continue;
        m_duilibCanvas->selectComponent(control, true);
        if (!primary)
            primary = control;
    }
    return primary;
}

bool MainWindow::writeDuilibDesign(const QString &target, QString *error)
{
    if (m_duilibCanvas->saveToFile(target))
        return true;
    if (error)
        *error
            = designSaveFailureText(target.isEmpty() ? m_duilibCanvas->currentFilePath() : target,
                                    m_duilibCanvas->lastError());
    return false;
}

bool MainWindow::keepModifiedDuilibDesign()
{
    if (!m_duilibCanvas || !m_duilibCanvas->isModified()
        || m_duilibCanvas->currentFilePath().isEmpty())
        return true;
    QString error;
    if (writeDuilibDesign(QString(), &error))
        return true;
    showCriticalMessage(QStringLiteral("错误"), error);
    return false;
}

bool MainWindow::loadDuilibDesign(const QString &file)
{
    if (!m_duilibCanvas)
        return false;
    // The design on the canvas is written before another takes its place; when it cannot be,
    // it stays.
    if (!keepModifiedDuilibDesign())
        return false;
    if (m_duilibCanvas->loadFromFile(file))
        return true;
    showCriticalMessage(QStringLiteral("错误"), m_duilibCanvas->lastError());
    return false;
}

bool MainWindow::showDuilibMainWindow(const QString &mainFile, bool reloadShownFile)
{
    const bool shown
        = m_duilibCanvas && ZQ::sameFilePath(m_duilibCanvas->currentFilePath(), mainFile);
    bool ok = true;
    // A missing file leaves the canvas as it was.
    if (m_duilibCanvas && QFileInfo::exists(mainFile) && (reloadShownFile || !shown))
        ok = loadDuilibDesign(mainFile);
    if (m_toolboxDock) {
        ensureDuilibToolBox();
        showToolboxPage(m_duilibToolBox);
    }
    return ok;
}

bool MainWindow::writeXmlDesignsBeforeBuild()
{
    if (!m_projectManager || !m_projectManager->hasOpenProject())
        return true;
    const QString projectFolder = m_projectManager->currentProjectPath();
    QStringList errors;
    // The Duilib build reads the window file: the design is written whether or not it changed,
    // with the window's size as the canvas shows it. Only a design of this project: another
    // project's file is not what this build reads.
    DuilibComponentWidget *root = m_duilibCanvas ? m_duilibCanvas->rootComponent() : nullptr;
    const QString duilibFile = m_duilibCanvas ? m_duilibCanvas->currentFilePath() : QString();
    if (root && !duilibFile.isEmpty() && ZQ::isInsideProjectFolder(projectFolder, duilibFile)) {
        const QSizeF size = root->size();
        root->setAttribute(
            QStringLiteral("size"),
            QStringLiteral("%1,%2").arg(qRound(size.width())).arg(qRound(size.height())));
        QString error;
        if (!writeDuilibDesign(duilibFile, &error))
            errors << error;
    }
    // The Direct2D build reads its window file too: what the user last saw is built.
    const QString d2dFile = m_d2dCanvas ? m_d2dCanvas->currentFile() : QString();
    if (m_d2dCanvas && m_d2dCanvas->modified() && !d2dFile.isEmpty()
        && ZQ::isInsideProjectFolder(projectFolder, d2dFile) && !m_d2dCanvas->saveToFile(QString()))
        errors << designSaveFailureText(d2dFile, QString());
    // The build must not read an old design: it stops with the reasons.
    for (const QString &error : qAsConst(errors)) {
        if (m_outputPanel)
            m_outputPanel->appendError(error);
    }
    return errors.isEmpty();
}
