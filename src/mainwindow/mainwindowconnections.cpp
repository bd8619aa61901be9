// The window's wiring once every widget exists: the project model, the build controller (its
// signals arrive queued from the worker thread), the component list, the property editor and the
// output panel; the bookkeeping of which projects have a running program; the legacy canvas
// with its connections; and the command names handed to the open editors.

#include "mainwindow.h"

#include "apppaths.h"
#include "autocompleter.h"
#include "codeeditor.h"
#include "commandlibrary.h"
#include "compiler.h"
#include "designcanvas.h"
#include "errorlistwidget.h"
#include "outputpanel.h"
#include "outputtextedit.h"
#include "projectmanager.h"
#include "propertyeditor.h"
#include "syntaxhighlighter.h"

#include <QDockWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

void MainWindow::createConnections()
{
    connect(m_projectManager, &ProjectManager::projectCreated, this,
            &MainWindow::handleProjectCreated);
    connect(m_projectManager, &ProjectManager::projectOpened, this,
            &MainWindow::handleProjectOpened);
    const auto refreshTreeOfOpenProject = [this] {
        if (m_projectManager->hasOpenProject())
            refreshProjectTree(m_projectManager->currentProject());
    };
    connect(m_projectManager, &ProjectManager::fileAdded, this, refreshTreeOfOpenProject);
    connect(m_projectManager, &ProjectManager::fileRemoved, this, refreshTreeOfOpenProject);
    connect(m_projectManager, &ProjectManager::windowFileRemoved, this,
            &MainWindow::handleWindowFileRemoved);
    connect(m_projectManager, &ProjectManager::errorOccurred, this, [this](const QString &error) {
        showCriticalMessage(QStringLiteral("项目错误"), error);
    });
    connect(m_projectManager, &ProjectManager::activeProjectChanged, this,
            &MainWindow::handleActiveProjectChanged);

    connect(m_compiler, &Compiler::compileStarted, this, &MainWindow::onCompileStarted);
    connect(m_compiler, &Compiler::compileRetryCleanup, this, [this] {
        if (m_outputPanel)
            m_outputPanel->errorList()->clearAll();
    });
    connect(m_compiler, &Compiler::compileProgress, this, &MainWindow::onCompileProgress);
    connect(m_compiler, QOverload<bool, QString, bool>::of(&Compiler::compileFinished), this,
            QOverload<bool, const QString &, bool>::of(&MainWindow::onCompileFinished));
    connect(m_compiler, &Compiler::compileError, this, &MainWindow::onCompileError);
    connect(m_compiler, &Compiler::compileErrorWithFile, this,
            [this](const QString &file, int line, const QString &error) {
                m_outputPanel->addError(file, line, 0, error);
            });
    connect(m_compiler, &Compiler::compileWarning, this, &MainWindow::onCompileWarning);
    connect(m_compiler, &Compiler::compileOutput, m_outputPanel, &OutputPanel::appendOutput);
    connect(m_compiler, &Compiler::compileOutputWithStyle, this, &MainWindow::appendStyledOutput);
    connect(m_compiler, &Compiler::debugOutput, m_outputPanel, &OutputPanel::appendRunOutput);
    connect(m_compiler, &Compiler::runStarted, this, &MainWindow::onRunStarted);
    connect(m_compiler, &Compiler::runFinished, this, &MainWindow::handleRunFinished);

    connect(m_propertyEditor, &PropertyEditor::propertyChanged, this,
            &MainWindow::onPropertyChanged);
    connect(m_componentTree, &QTreeWidget::itemClicked, this,
            &MainWindow::onComponentTreeItemClicked);
    connect(m_componentTree, &QTreeWidget::itemSelectionChanged, this,
            &MainWindow::onComponentTreeSelectionChanged);
    connect(m_componentTree, &QTreeWidget::customContextMenuRequested, this,
            &MainWindow::onComponentListContextMenuRequested);
    // The tree's Delete key is the window's one Delete shortcut (see createCentralArea), which
    // hands the key to onComponentListDeleteRequested while the tree has the focus.
    connect(m_outputPanel, &OutputPanel::errorItemClicked, this, &MainWindow::onErrorItemClicked);

    syncCommandNamesToEditors();
}

void MainWindow::onCompileWarning(const QString &file, int line, const QString &warning)
{
    QString where = file;
    if (where.isEmpty() && m_projectManager->hasOpenProject())
        where = m_projectManager->currentProjectPath() + QStringLiteral("/source/main.zc");
    m_outputPanel->addWarning(where, line, 0, warning);
    m_outputPanel->tabWidget()->setCurrentIndex(OutputPanel::BuildPage);
    if (OutputTextEdit *output = m_outputPanel->buildOutput()) {
        QTimer::singleShot(0, m_outputPanel, [output] {
            QTextCursor cursor = output->textCursor();
            cursor.movePosition(QTextCursor::End);
            output->setTextCursor(cursor);
            output->ensureCursorVisible();
        });
    }
}

void MainWindow::appendStyledOutput(const QString &text, int style)
{
    QColor colour(212, 212, 212);
    if (style == 1)
        colour = QColor(100, 255, 130);
    else if (style == 2)
        colour = QColor(255, 200, 100);
    if (m_outputPanel->tabWidget()->currentIndex() != OutputPanel::BuildPage)
        m_outputPanel->tabWidget()->setCurrentIndex(OutputPanel::BuildPage);
    m_outputPanel->buildOutput()->appendColoredLine(text, colour);
}

void MainWindow::onRunStarted(const QString &canonicalProjectPath)
{
    if (!canonicalProjectPath.isEmpty())
        m_runningProjects.insert(ZQ::normalizeProjectPath(canonicalProjectPath));
    updateActionStates();
}

void MainWindow::handleRunFinished(int exitCode, const QString &canonicalProjectPath)
{
    if (m_outputPanel) {
        if (!canonicalProjectPath.isEmpty())
            m_outputPanel->appendOutput(QStringLiteral("程序已退出（项目路径: %1），退出码: %2")
                                            .arg(canonicalProjectPath)
                                            .arg(exitCode));
        else
            m_outputPanel->appendOutput(
                QStringLiteral("程序启动失败或已取消（未关联项目路径），退出码: %1").arg(exitCode));
    }
    if (!canonicalProjectPath.isEmpty())
        m_runningProjects.remove(ZQ::normalizeProjectPath(canonicalProjectPath));
    m_runAfterCompile = false;
    updateActionStates();
}

void MainWindow::syncCommandNamesToEditors()
{
    // With no editor open there is no one to tell (an editor opened later asks the library).
    if (!m_editorTabWidget || m_editorTabWidget->count() == 0)
        return;
    const CommandLibrary *library = commandLibrary();
    if (!library)
        return;
    QStringList names;
    const QList<CommandInfo> commands = library->allCommands();
    names.reserve(commands.size());
    for (const CommandInfo &info : commands)
        names.append(info.name);
    for (int i = 0; i < m_editorTabWidget->count(); ++i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
        if (!editor)
            continue;
        if (editor->highlighter)
            editor->highlighter->addCommandNames(names);
        if (editor->autoCompleter)
            editor->autoCompleter->registerCommandNames(names);
    }
}

DesignCanvas *MainWindow::createDesignCanvas()
{
    auto *canvas = new DesignCanvas;
    canvas->setMinimumHeight(100);
    canvas->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    connect(canvas, &DesignCanvas::modificationChanged, this, &MainWindow::onDesignModified);
    connect(canvas, &DesignCanvas::componentSelected, this, &MainWindow::onLegacyComponentSelected);
    connect(canvas, &DesignCanvas::selectionChanged, this, &MainWindow::onLegacySelectionChanged);
    connect(canvas, &DesignCanvas::componentDeselected, this,
            &MainWindow::onLegacyComponentDeselected);
    connect(canvas, &DesignCanvas::editEventRequested, this, &MainWindow::onEditEventRequested);
    connect(canvas, &DesignCanvas::designContextMenuEditRequested, this,
            &MainWindow::onDesignContextMenuEditLegacy);
    connect(canvas, &DesignCanvas::componentAdded, this, &MainWindow::onLegacyComponentsChanged);
    connect(canvas, &DesignCanvas::componentRemoved, this, &MainWindow::onLegacyComponentsChanged);
    connect(canvas, &DesignCanvas::gotoCommandLibraryRequested, this,
            &MainWindow::showCommandLibraryClass, Qt::DirectConnection);
    connect(
        canvas, &DesignCanvas::uiLoaded, this,
        [this] {
            updateComponentList();
            syncComponentNamesToEditor();
        },
        Qt::DirectConnection);

    canvas->addComponent(ZQ::ComponentType(0), QPoint(10, 10));
    // The first window is the canvas's starting point, not a change of the user's.
    if (canvas->isModified())
        canvas->setModified(false);
    return canvas;
}

void MainWindow::onLegacyComponentSelected(ComponentWidget *component)
{
    if (!component)
        return;
    if (m_propertyEditor)
        m_propertyEditor->setComponent(component);
    if (m_designCanvas)
        m_designCanvas->setFocus();
}

void MainWindow::onLegacySelectionChanged()
{
    if (!m_componentTree || !m_designCanvas)
        return;
    // The tree's own selection handler pushes its selection to the canvas; this is the other
    // direction, so it must not run.
    const QSignalBlocker blocker(m_componentTree);
    m_componentTree->clearSelection();
    const QList<ComponentWidget *> selected = m_designCanvas->selectedComponents();
    for (const ComponentWidget *component : selected) {
        if (!component)
            continue;
        for (QTreeWidgetItemIterator it(m_componentTree); *it; ++it) {
            if ((*it)->data(0, Qt::UserRole).toString() == component->componentId()) {
                (*it)->setSelected(true);
                break;
            }
        }
    }
    // Blocked signals leave the view unaware of the new selection until it repaints.
    m_componentTree->viewport()->update();
}

void MainWindow::onLegacyComponentDeselected(ComponentWidget *component)
{
    Q_UNUSED(component)
    if (m_propertyEditor)
        m_propertyEditor->setComponent(nullptr);
    if (m_componentTree) {
        const QSignalBlocker blocker(m_componentTree);
        m_componentTree->clearSelection();
    }
}

void MainWindow::onLegacyComponentsChanged()
{
    if (m_editorTabWidget && m_editorTabWidget->count() > 0)
        syncComponentNamesToEditor();
    updateComponentList();
}
