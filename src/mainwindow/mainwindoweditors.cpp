// Editors in the main window: making a code editor, the editor tabs and their closing, the
// project tree following the current file, the switch between code and design page, opening a
// window file in its designer, the outline and the command help.

#include "mainwindow.h"

#include "autocompleter.h"
#include "codeeditor.h"
#include "codeoutline.h"
#include "commandhelp.h"
#include "commandhelpbrowser.h"
#include "commandlibrary.h"
#include "d2ddesigncanvas.h"
#include "designcanvas.h"
#include "duilibdesigncanvas.h"
#include "filepaths.h"
#include "outputpanel.h"
#include "projectmanager.h"
#include "projecttree.h"
#include "prompts.h"
#include "propertyeditor.h"
#include "syntaxcolors.h"
#include "syntaxhighlighter.h"
#include "toolbox.h"
#include "zqwindesigncanvas.h"
#include "zqwinpropertypanel.h"
#include "zqwintoolbox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

// A rebuild of the outline waits for a pause in typing: a long file takes milliseconds to scan,
// and a keystroke's budget (highlighting and live check together) is about 5 ms.
constexpr int outlineDelayMs = 150;

} // namespace

CodeEditor *MainWindow::setupCodeEditor()
{
    auto *editor = new CodeEditor;
    if (m_snippetManager && editor->autoCompleter)
        editor->autoCompleter->setSnippetStore(m_snippetManager);

    connect(editor, &CodeEditor::modificationChanged, this, &MainWindow::onCodeModified);
    connect(editor->document(), &QTextDocument::contentsChanged, this, [this, editor] {
        if (m_editorTabWidget && m_editorTabWidget->currentWidget() == editor)
            scheduleCodeOutline();
    });
    connect(editor, &CodeEditor::findRequested, this, &MainWindow::onFind);
    connect(editor, &CodeEditor::replaceRequested, this, &MainWindow::onReplace);
    connect(editor, &CodeEditor::cursorPositionInfo, this, [this](int line, int column) {
        if (!m_cursorPosLabel)
            return;
        m_cursorPosLabel->setText(QStringLiteral("行 %1, 列 %2").arg(line).arg(column));
        // The label's size is fixed (see its creation); a text past it widens it once.
        const int wanted = m_cursorPosLabel->sizeHint().width();
        if (wanted > m_cursorPosLabel->width())
            m_cursorPosLabel->setFixedWidth(wanted);
    });
    connect(editor, &CodeEditor::commandHelpRequested, this, &MainWindow::showCommandHelpAtCursor);
    // The live check's rows go to the error list, replacing the file's earlier ones.
    connect(editor, &CodeEditor::editorSyntaxDiagnostics, this,
            &MainWindow::onEditorSyntaxDiagnostics);
    connect(editor, &CodeEditor::commandAtCursor, this,
            [this](const QString &name) { commandHelpHtml(name); });

    if (CommandLibrary *library = commandLibrary(); library && editor->highlighter) {
        QStringList names;
        for (const CommandInfo &info : library->allCommands())
            names << info.name;
        editor->highlighter->addCommandNames(names);
        if (editor->autoCompleter)
            editor->autoCompleter->registerCommandNames(names);
    }
    if (m_settings) {
        editor->applySyntaxColors(loadSyntaxColors(m_settings));
        m_settings->beginGroup(QStringLiteral("Editor"));
        QFont font(
            m_settings->value(QStringLiteral("fontFamily"), QStringLiteral("Consolas")).toString(),
            m_settings->value(QStringLiteral("fontSize"), 12).toInt());
        font.setStyleHint(QFont::Monospace);
        editor->setEditorFont(font);
        editor->setBackgroundImage(
            m_settings->value(QStringLiteral("editorBackgroundImage")).toString(),
            m_settings->value(QStringLiteral("editorBackgroundOpacity"), 40).toInt());
        m_settings->endGroup();
    }
    return editor;
}

// --- tabs ---

void MainWindow::onTabChanged(int index)
{
    Q_UNUSED(index);
    updateWindowTitle();
    syncComponentNamesToEditor();
    refreshCodeOutline();
    syncProjectTreeSelection();
}

void MainWindow::onCodeModified()
{
    auto *editor = qobject_cast<CodeEditor *>(sender());
    // Only a modified document is unsaved work: an undo back to the saved text (or the text a
    // file was just opened with) leaves the mark only while something else is unsaved.
    if (editor && editor->document()->isModified())
        m_designModified = true;
    else
        m_designModified = hasUnsavedEdits();
    const int index = editor && m_editorTabWidget ? m_editorTabWidget->indexOf(editor) : -1;
    if (index >= 0) {
        const QString title = m_editorTabWidget->tabText(index);
        const bool modified = editor->document()->isModified();
        if (modified && !title.startsWith(QLatin1Char('*')))
            m_editorTabWidget->setTabText(index, QLatin1Char('*') + title);
        else if (!modified && title.startsWith(QLatin1Char('*')))
            m_editorTabWidget->setTabText(index, title.mid(1));
    }
    updateWindowTitle();
}

void MainWindow::showNoLegacyComponent()
{
    if (m_propertyEditor && m_propertyEditor->component())
        m_propertyEditor->setComponent(nullptr);
}

void MainWindow::markUnsavedEditsAfterLoading()
{
    // A canvas reports "modified" while a load builds its items; what was loaded is not
    // unsaved work.
    m_designModified = hasUnsavedEdits();
    updateWindowTitle();
}

bool MainWindow::hasUnsavedEdits() const
{
    if ((m_designCanvas && m_designCanvas->isModified())
        || (m_zqwinCanvas && m_zqwinCanvas->isModified())
        || (m_duilibCanvas && m_duilibCanvas->isModified())
        || (m_d2dCanvas && m_d2dCanvas->modified()))
        return true;
    for (int i = 0; m_editorTabWidget && i < m_editorTabWidget->count(); ++i) {
        auto *open = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
        if (open && open->document()->isModified())
            return true;
    }
    return false;
}

bool MainWindow::closeEditorTab(int index)
{
    if (!m_editorTabWidget || index < 0 || index >= m_editorTabWidget->count())
        return false;
    QWidget *widget = m_editorTabWidget->widget(index);
    auto *editor = qobject_cast<CodeEditor *>(widget);
    if (editor && editor->document()->isModified()) {
        const int answer = ZQ::askSaveDiscardCancel(this, QStringLiteral("保存更改"),
                                                    QStringLiteral("是否保存更改?"));
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Save) {
            if (!editor->filePath().isEmpty()) {
                saveCodeFile(editor->filePath(), editor, true, true, true);
            } else {
                m_editorTabWidget->setCurrentIndex(index);
                onSave();
            }
            // A save that failed or was cancelled keeps the tab and its text.
            if (editor->document()->isModified())
                return false;
        }
        index = m_editorTabWidget->indexOf(editor);
        if (index < 0)
            return true;
    }
    m_editorTabWidget->removeTab(index);
    // Every page goes with its tab: an editor, or a picture preview.
    widget->deleteLater();
    return true;
}

void MainWindow::onTabCloseRequested(int index)
{
    closeEditorTab(index);
}

void MainWindow::closeEditorTabForFile(const QString &filePath)
{
    if (filePath.isEmpty() || !m_editorTabWidget)
        return;
    const QString path = QFileInfo(filePath).absoluteFilePath();
    for (int i = m_editorTabWidget->count() - 1; i >= 0; --i) {
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(i));
        if (editor && !editor->filePath().isEmpty()
            && QFileInfo(editor->filePath()).absoluteFilePath() == path) {
            m_editorTabWidget->removeTab(i);
            editor->deleteLater();
            return;
        }
    }
}

void MainWindow::syncProjectTreeSelection()
{
    if (!m_editorTabWidget || !m_projectTree)
        return;
    auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget());
    if (!editor || editor->filePath().isEmpty())
        return;
    QWidget *focus = QApplication::focusWidget();
    const bool hadFocus = focus && (focus == editor || editor->isAncestorOf(focus));
    const QString target = QDir::cleanPath(editor->filePath());
    QTreeWidgetItem *match = nullptr;
    for (int i = 0; i < m_projectTree->topLevelItemCount() && !match; ++i) {
        QTreeWidgetItem *top = m_projectTree->topLevelItem(i);
        const QString path = top->data(0, ProjectTree::PathRole).toString();
        if (!path.isEmpty() && ZQ::sameFilePath(QDir::cleanPath(path), target))
            match = top;
        else
            match = findProjectTreeItemByPath(top, target);
    }
    if (!match)
        return;
    {
        const QSignalBlocker blocker(m_projectTree);
        m_projectTree->setCurrentItem(match);
    }
    if (hadFocus) {
        QPointer<CodeEditor> guard(editor);
        QTimer::singleShot(0, this, [this, guard] {
            if (!guard || !m_editorTabWidget || m_editorTabWidget->currentWidget() != guard)
                return;
            QWidget *now = QApplication::focusWidget();
            if (!now || (now != guard && !guard->isAncestorOf(now)))
                guard->setFocus(Qt::OtherFocusReason);
        });
    }
}

void MainWindow::onCentralTabChanged(int index)
{
    updateDesignerPanels();
    if (index == 0) {
        auto *editor = m_editorTabWidget
            ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
            : nullptr;
        if (editor) {
            QPointer<CodeEditor> guard(editor);
            QTimer::singleShot(0, this, [this, guard] {
                if (guard && m_editorTabWidget && m_editorTabWidget->currentWidget() == guard)
                    guard->setFocus(Qt::OtherFocusReason);
            });
        }
        refreshCodeOutline();
    } else if (index == 1 && m_projectManager && m_projectManager->hasOpenProject()) {
        refreshCodeOutline();
        const ZQ::ProjectInfo info = m_projectManager->currentProject();
        auto *editor = m_editorTabWidget
            ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
            : nullptr;
        if (editor && !editor->filePath().isEmpty() && m_designCanvas) {
            const QString base
                = QFileInfo(editor->filePath()).fileName().section(QLatin1Char('.'), 0, 0);
            const QString design
                = (base == QLatin1String("main") || base == QLatin1String("globals")
                   || base == QLatin1String("constants"))
                ? info.path + QLatin1Char('/') + info.mainWindowFile
                : info.path + QStringLiteral("/ui/") + base + QStringLiteral(".zui");
            // Only a legacy design goes into the legacy canvas (the main window file of a
            // native project is a .zqwin file).
            if (design.endsWith(QLatin1String(".zui"), Qt::CaseInsensitive)
                && QFileInfo(design).isFile()
                && !ZQ::sameFilePath(m_designCanvas->filePath(), design))
                loadLegacyDesign(design);
        }
        if (info.uiBackend == QLatin1String("zqwin") && m_zqwinCanvas)
            m_zqwinCanvas->setFocus(Qt::OtherFocusReason);
        else if (m_designCanvas)
            m_designCanvas->setFocus(Qt::OtherFocusReason);
    }
    updateWindowTitle();
}

// --- window files in their designer ---

void MainWindow::openUiFileInDesigner(const QString &filePath)
{
    const QString path = QFileInfo(filePath).absoluteFilePath();
    if (!QFileInfo::exists(path)) {
        showCriticalMessage(QStringLiteral("错误"), QStringLiteral("文件不存在: %1").arg(path));
        return;
    }
    m_keepDesignerOnProjectSwitch = true;
    activateProjectOfFile(path);
    // However this ends, a later project switch reloads its designer again.
    struct KeepDesignerReset
    {
        bool &flag;
        ~KeepDesignerReset() { flag = false; }
    } reset {m_keepDesignerOnProjectSwitch};

    if (m_centralTabWidget)
        m_centralTabWidget->setCurrentIndex(1);
    QStackedWidget *stack = designStack();
    const bool project = m_projectManager && m_projectManager->hasOpenProject();

    // Each loader writes the design it replaces first; a failed write or read keeps the design
    // shown with its file, the reason shown once, and nothing says the file was loaded.
    bool loaded = false;
    if (path.endsWith(QLatin1String(".zui"), Qt::CaseInsensitive)) {
        if (stack)
            stack->setCurrentIndex(designPageForBackend(QStringLiteral("win32")));
        if (m_toolboxDock && m_toolBox)
            showToolboxPage(m_toolBox);
        if (m_zqwinPropertyPanel)
            m_zqwinPropertyPanel->clearTarget();
        if (m_designCanvas) {
            loaded = loadLegacyDesign(path);
            m_designCanvas->update();
        }
        showNoLegacyComponent();
    } else if (path.endsWith(QLatin1String(".zqwin"), Qt::CaseInsensitive)) {
        if (stack)
            stack->setCurrentIndex(designPageForBackend(QStringLiteral("zqwin")));
        showNoLegacyComponent();
        if (m_zqwinPropertyPanel)
            m_zqwinPropertyPanel->clearTarget();
        if (m_toolboxDock) {
            ensureZqwinToolBox();
            showToolboxPage(m_zqwinToolBox);
        }
        loaded = loadNativeDesign(path, true);
    } else if (path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) {
        // A Direct2D project's XML is a Direct2D window; any other is a Duilib one.
        const bool direct2D
            = project && m_projectManager->currentProject().uiBackend == QLatin1String("d2dwin");
        if (stack)
            stack->setCurrentIndex(
                designPageForBackend(direct2D ? QStringLiteral("d2dwin") : QStringLiteral("dezu")));
        loaded = direct2D ? showDirect2DMainWindow(path, true) : showDuilibMainWindow(path, true);
    } else {
        showWarningMessage(QStringLiteral("提示"), QStringLiteral("不支持的界面文件类型。"));
        return;
    }
    updateDesignerPanels();
    updateComponentList();
    syncComponentNamesToEditor();
    markUnsavedEditsAfterLoading();
    if (loaded)
        statusBar()->showMessage(QStringLiteral("已加载界面 %1").arg(QFileInfo(path).fileName()),
                                 3000);
}

// --- outline ---

void MainWindow::scheduleCodeOutline()
{
    if (!m_outlineTimer) {
        m_outlineTimer = new QTimer(this);
        m_outlineTimer->setSingleShot(true);
        m_outlineTimer->setInterval(outlineDelayMs);
        connect(m_outlineTimer, &QTimer::timeout, this, &MainWindow::refreshCodeOutline);
    }
    m_outlineTimer->start();
}

void MainWindow::refreshCodeOutline()
{
    if (!m_codeOutlineTree)
        return;
    if (m_outlineTimer)
        m_outlineTimer->stop();
    auto *editor = m_editorTabWidget
        ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
        : nullptr;
    if (!editor) {
        m_codeOutlineTree->clear();
        return;
    }
    fillCodeOutline(m_codeOutlineTree, editor->document());
}

// --- command help ---

void MainWindow::onCommandSelected(const CommandInfo &info)
{
    if (!m_outputPanel)
        return;
    m_outputPanel->showCommandHelp(info);
    if (info.name.isEmpty())
        return;
    m_outputPanel->setToolbarHint(commandHintHtml(info));
}

void MainWindow::onCommandDoubleClicked(const QString &commandText)
{
    if (m_centralTabWidget)
        m_centralTabWidget->setCurrentIndex(0);
    auto *editor = m_editorTabWidget
        ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
        : nullptr;
    if (!editor)
        return;
    editor->insertPlainText(commandText);
    editor->setFocus(Qt::OtherFocusReason);
}

void MainWindow::showCommandHelpAtCursor(const QString &commandName)
{
    if (!m_outputPanel)
        return;
    m_outputPanel->tabWidget()->setCurrentIndex(OutputPanel::HelpPage);
    if (QWidget *browser = m_outputPanel->helpBrowser()) {
        QPointer<QWidget> guard(browser);
        QTimer::singleShot(0, this, [guard] {
            if (guard)
                guard->setFocus(Qt::OtherFocusReason);
        });
    }
    if (commandName.isEmpty()) {
        m_outputPanel->showHelpPlaceholder(
            QStringLiteral("将光标置于命令名称或参数内后按 F1 查看帮助"));
        return;
    }
    CommandInfo info;
    if (!lookUpCommandInfo(commandLibrary(), commandName, &info))
        info = customFunctionInfo(commandName);
    m_outputPanel->showCommandHelp(info);
}

void MainWindow::showHelpTabKeepingFocus() const
{
    // The cursor moves in the editor: the help follows it without taking the focus away.
    if (m_outputPanel && m_outputPanel->tabWidget())
        m_outputPanel->tabWidget()->setCurrentIndex(OutputPanel::HelpPage);
}

QString MainWindow::commandHelpHtml(const QString &commandName) const
{
    if (commandName == m_lastCursorCommand)
        return QString();
    m_lastCursorCommand = commandName;
    if (commandName.isEmpty()) {
        if (m_outputPanel) {
            m_outputPanel->clearToolbarHint();
            m_outputPanel->showDefaultHelpTip();
        }
        return QString();
    }
    const CommandLibrary *library = commandLibrary();
    if (!library)
        return QString();
    CommandInfo info;
    if (!lookUpCommandInfo(library, commandName, &info)) {
        const QString hint = customFunctionHintHtml(commandName);
        if (m_outputPanel) {
            m_outputPanel->setToolbarHint(hint, QStringLiteral("这是用户自定义的函数"));
            showHelpTabKeepingFocus();
            m_outputPanel->updateCommandHelp(customFunctionInfo(commandName));
        }
        return hint;
    }
    const QString hint = commandHintHtml(info);
    if (m_outputPanel) {
        m_outputPanel->setToolbarHint(hint, commandHintToolTip(info));
        showHelpTabKeepingFocus();
        m_outputPanel->updateCommandHelp(info);
    }
    return hint;
}
