// The main window's settings and window events: geometry, dock layout, recent files, auto-save
// and the editor's look restored at start and stored at close; settings the settings dialog
// changed applied to the open editors and the output panel; the first show, the close with its
// unsaved-changes question, file drops and the window-wide shortcuts.

#include "mainwindow.h"

#include "apppaths.h"
#include "changelogdialog.h"
#include "codeeditor.h"
#include "d2ddesigncanvas.h"
#include "designcanvas.h"
#include "duilibdesigncanvas.h"
#include "findreplacedialog.h"
#include "linenumberarea.h"
#include "outputpanel.h"
#include "projectmanager.h"
#include "prompts.h"
#include "syntaxcolors.h"
#include "welcomewidget.h"
#include "zqwindesigncanvas.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMetaObject>
#include <QMimeData>
#include <QPointer>
#include <QSettings>
#include <QShortcut>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace {

constexpr int kDockLayoutVersion = 4;
constexpr int kDefaultWidth = 1480;
constexpr int kDefaultHeight = 960;

bool isUsableWidth(int width)
{
    return width >= 800 && width <= 3840;
}

bool isUsableHeight(int height)
{
    return height >= 600 && height <= 2160;
}

int clampedAutoSaveInterval(int seconds)
{
    return qBound(30, seconds, 3600);
}

QList<CodeEditor *> codeEditorsOf(QTabWidget *tabs)
{
    QList<CodeEditor *> editors;
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        if (auto *editor = qobject_cast<CodeEditor *>(tabs->widget(i)))
            editors << editor;
    }
    return editors;
}

// Whatever hides or shows the watched dialog turns the shortcut off or on with it.
class VisibilityFollower : public QObject
{
public:
    VisibilityFollower(QShortcut *shortcut, QObject *parent)
        : QObject(parent)
        , m_shortcut(shortcut)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_shortcut && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
            m_shortcut->setEnabled(event->type() == QEvent::Show);
        return QObject::eventFilter(watched, event);
    }

private:
    // The main window deletes its shortcut before the dialog, whose hiding at its own deletion
    // still comes through here.
    QPointer<QShortcut> m_shortcut;
};

} // namespace

QWidget *MainWindow::settingsWindow()
{
    // Embedded in the frameless shell, the shell is the window the user moves and sizes.
    return window();
}

void MainWindow::restoreWindowSettings()
{
    QWidget *top = settingsWindow();
    m_settings->beginGroup(QStringLiteral("MainWindow"));
    const QByteArray geometry = m_settings->value(QStringLiteral("geometry")).toByteArray();
    const QByteArray state = m_settings->value(QStringLiteral("state")).toByteArray();
    const int layoutVersion = m_settings->value(QStringLiteral("dockLayoutVersion"), 0).toInt();
    const int width = m_settings->value(QStringLiteral("windowWidth"), 0).toInt();
    const int height = m_settings->value(QStringLiteral("windowHeight"), 0).toInt();
    m_settings->endGroup();

    bool geometryRestored = false;
    if (!geometry.isEmpty()) {
        // A probe that is never shown tells the size the stored geometry gives.
        QMainWindow probe;
        probe.restoreGeometry(geometry);
        const QSize size = probe.size();
        if (!isUsableWidth(size.width()) || !isUsableHeight(size.height())) {
            qWarning() << "Invalid geometry data detected, clearing it. Size:" << size.width()
                       << "x" << size.height();
            m_settings->remove(QStringLiteral("MainWindow/geometry"));
            m_settings->sync();
        } else {
            geometryRestored = top->restoreGeometry(geometry);
        }
    }
    if (!geometryRestored) {
        if (isUsableWidth(width) && isUsableHeight(height))
            top->resize(width, height);
        else
            top->resize(kDefaultWidth, kDefaultHeight);
    }
    if (top != this) {
        top->setProperty("geometryRestored", geometryRestored);
        if (top->metaObject()->indexOfMethod("fitToScreen(bool)") >= 0)
            QMetaObject::invokeMethod(top, "fitToScreen", Q_ARG(bool, false));
    }

    if (!state.isEmpty()) {
        if (layoutVersion == kDockLayoutVersion) {
            if (!restoreState(state, 0))
                qWarning("MainWindow: restoreState failed, layout reset to default");
        } else if (layoutVersion == 0) {
            // A file from before the layout carried a version: one try, then it carries one.
            if (restoreState(state, 0))
                m_settings->setValue(QStringLiteral("MainWindow/dockLayoutVersion"),
                                     kDockLayoutVersion);
            else
                m_settings->remove(QStringLiteral("MainWindow/state"));
            m_settings->sync();
        } else {
            m_settings->remove(QStringLiteral("MainWindow/state"));
            m_settings->remove(QStringLiteral("MainWindow/dockLayoutVersion"));
            m_settings->sync();
        }
    }

    m_recentFiles = m_settings->value(QStringLiteral("RecentFiles/files")).toStringList();
    m_autoSaveEnabled
        = m_settings->value(QStringLiteral("General/autoSaveEnabled"), false).toBool();
    m_autoSaveInterval = clampedAutoSaveInterval(
        m_settings->value(QStringLiteral("General/autoSaveInterval"), 300).toInt());

    applySyntaxColorsToEditors(loadSyntaxColors(m_settings));
    applyEditorSettings();
    applyOutputFontSettings();

    rebuildRecentFilesMenu();
    if (m_welcomeWidget)
        m_welcomeWidget->setRecentProjects(m_recentFiles);
    updateAutoSaveTimer();
}

void MainWindow::saveWindowSettings()
{
    if (!m_settings)
        return;
    QWidget *top = settingsWindow();
    m_settings->beginGroup(QStringLiteral("MainWindow"));
    m_settings->setValue(QStringLiteral("geometry"), top->saveGeometry());
    m_settings->setValue(QStringLiteral("windowWidth"), top->width());
    m_settings->setValue(QStringLiteral("windowHeight"), top->height());
    m_settings->setValue(QStringLiteral("state"), saveState(0));
    m_settings->setValue(QStringLiteral("dockLayoutVersion"), kDockLayoutVersion);
    m_settings->endGroup();

    m_settings->setValue(QStringLiteral("RecentFiles/files"), m_recentFiles);
    m_settings->setValue(QStringLiteral("General/autoSaveEnabled"), m_autoSaveEnabled);
    m_settings->setValue(QStringLiteral("General/autoSaveInterval"), m_autoSaveInterval);

    if (auto *editor = m_editorTabWidget
            ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
            : nullptr) {
        m_settings->beginGroup(QStringLiteral("Editor"));
        m_settings->setValue(QStringLiteral("fontFamily"), editor->font().family());
        m_settings->setValue(QStringLiteral("fontSize"), editor->fontPointSize);
        m_settings->setValue(QStringLiteral("tabWidth"), editor->tabWidth);
        m_settings->setValue(QStringLiteral("showLineNumbers"),
                             editor->lineNumberArea && !editor->lineNumberArea->isHidden());
        m_settings->setValue(QStringLiteral("highlightCurrentLine"),
                             editor->highlightCurrentLineEnabled);
        m_settings->setValue(QStringLiteral("wordWrap"), editor->wordWrapEnabled);
        m_settings->endGroup();
    }

    QString lastProject;
    if (m_projectManager && m_projectManager->hasOpenProject()) {
        const ZQ::ProjectInfo project = m_projectManager->currentProject();
        lastProject = project.path + QLatin1Char('/') + project.name + QStringLiteral(".zqproj");
    }
    m_settings->setValue(QStringLiteral("LastSession/lastProject"), lastProject);
}

void MainWindow::reapplySettings()
{
    // The settings dialog wrote through a settings object of its own.
    m_settings->sync();
    reloadAutoSaveSettings();
    applyEditorSettings();
    applyOutputFontSettings();
    applyEditorBackgroundSettings();
}

void MainWindow::reloadAutoSaveSettings()
{
    m_settings->sync();
    m_autoSaveEnabled
        = m_settings->value(QStringLiteral("General/autoSaveEnabled"), false).toBool();
    m_autoSaveInterval = clampedAutoSaveInterval(
        m_settings->value(QStringLiteral("General/autoSaveInterval"), 300).toInt());
    updateAutoSaveTimer();
}

void MainWindow::applyEditorSettings()
{
    m_settings->beginGroup(QStringLiteral("Editor"));
    QFont font(
        m_settings->value(QStringLiteral("fontFamily"), QStringLiteral("Consolas")).toString(),
        m_settings->value(QStringLiteral("fontSize"), 12).toInt());
    const int tabWidth = m_settings->value(QStringLiteral("tabWidth"), 4).toInt();
    const bool lineNumbers = m_settings->value(QStringLiteral("showLineNumbers"), true).toBool();
    const bool currentLine
        = m_settings->value(QStringLiteral("highlightCurrentLine"), true).toBool();
    const bool wordWrap = m_settings->value(QStringLiteral("wordWrap"), false).toBool();
    m_settings->endGroup();
    font.setStyleHint(QFont::Monospace);

    for (CodeEditor *editor : codeEditorsOf(m_editorTabWidget)) {
        editor->setEditorFont(font);
        editor->tabWidth = tabWidth;
        editor->setTabStopDistance(
            tabWidth * QFontMetricsF(editor->font()).horizontalAdvance(QLatin1Char(' ')));
        if (editor->lineNumberArea) {
            editor->lineNumberArea->setVisible(lineNumbers);
            // The editor keeps its left margin at the gutter's width.
            QMetaObject::invokeMethod(editor, "updateLineNumberAreaWidth", Q_ARG(int, 0));
        }
        editor->highlightCurrentLineEnabled = currentLine;
        editor->highlightCurrentLine();
        editor->wordWrapEnabled = wordWrap;
        editor->setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    }
}

void MainWindow::applyOutputFontSettings()
{
    if (!m_outputPanel)
        return;
    QFont font(
        m_settings->value(QStringLiteral("Compiler/outputFontFamily"), QStringLiteral("Consolas"))
            .toString(),
        qBound(6, m_settings->value(QStringLiteral("Compiler/outputFontSize"), 10).toInt(), 48));
    font.setStyleHint(QFont::TypeWriter);
    m_outputPanel->setOutputFont(font);
}

void MainWindow::applyEditorBackgroundSettings()
{
    if (!m_settings || !m_editorTabWidget)
        return;
    const QString image
        = m_settings->value(QStringLiteral("Editor/editorBackgroundImage")).toString();
    const int opacity
        = m_settings->value(QStringLiteral("Editor/editorBackgroundOpacity"), 40).toInt();
    for (CodeEditor *editor : codeEditorsOf(m_editorTabWidget))
        editor->setBackgroundImage(image, opacity);
}

void MainWindow::applySyntaxColorsToEditors(const SyntaxColors &colors)
{
    for (CodeEditor *editor : codeEditorsOf(m_editorTabWidget))
        editor->applySyntaxColors(colors);
    applyEditorBackgroundSettings();
}

void MainWindow::previewEditorBackground(const QString &imagePath, int opacityPercent)
{
    const QString path = imagePath.trimmed();
    for (CodeEditor *editor : codeEditorsOf(m_editorTabWidget)) {
        CodeEditor::EditorBgUnderlay *underlay = editor->backgroundUnderlay;
        if (!underlay)
            continue;
        underlay->imagePath = path;
        if (!path.isEmpty() && QFileInfo::exists(path))
            underlay->sourcePixmap.load(path);
        else
            underlay->sourcePixmap = QPixmap();
        underlay->updateScaledPixmap();
        underlay->update();
        underlay->opacity = qBound(0.0, qBound(0, opacityPercent, 100) / 100.0, 1.0);
        underlay->update();
    }
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    syncViewMenuCheckStates();
    updateWindowTitle();
    if (m_firstShowHandled)
        return;
    m_firstShowHandled = true;
    QSettings settings(ZQ::settingsIniPath(), QSettings::IniFormat);
    const bool shown
        = settings.value(QStringLiteral("General/changelogWelcomeShown"), false).toBool();
    if (!shown && qEnvironmentVariableIsEmpty("DA_ZOR_SKIP_CHANGELOG_WELCOME"))
        QTimer::singleShot(250, this, [this] { showChangelogDialog(this, true); });
}

bool MainWindow::hasUnsavedWork() const
{
    for (CodeEditor *editor : codeEditorsOf(m_editorTabWidget)) {
        if (editor->document()->isModified())
            return true;
        if (editor->filePath().isEmpty() && !editor->toPlainText().trimmed().isEmpty())
            return true;
    }
    // A design is unsaved work whether or not its project is still open.
    return hasUnsavedEdits();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!hasUnsavedWork()) {
        saveWindowSettings();
        event->accept();
        return;
    }
    const int answer = ZQ::askSaveDiscardCancel(
        this, QStringLiteral("保存更改"),
        m_projectManager->hasOpenProject() ? QStringLiteral("项目有未保存的更改。\n是否保存?")
                                           : QStringLiteral("有未保存的更改。\n是否保存?"));
    if (answer == QMessageBox::Save) {
        // The window goes only when everything was written: a failed or cancelled write keeps
        // it open with the work still in it.
        if (!saveAllFiles(false, true) || !saveForClose({}, modifiedDesignsOf(QString()), false)) {
            event->ignore();
            return;
        }
    } else if (answer != QMessageBox::Discard) {
        event->ignore();
        return;
    }
    saveWindowSettings();
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        // A project file opens the project, as its recent-files entry does.
        if (path.endsWith(QLatin1String(".zqproj"), Qt::CaseInsensitive))
            onOpenRecentProject(path);
        else
            openFile(path);
    }
    event->acceptProposedAction();
}

void MainWindow::switchEditorTab(int step)
{
    if (!m_editorTabWidget || m_editorTabWidget->count() == 0)
        return;
    const int count = m_editorTabWidget->count();
    m_editorTabWidget->setCurrentIndex((m_editorTabWidget->currentIndex() + step + count) % count);
}

void MainWindow::formatCurrentEditor()
{
    auto *editor = m_editorTabWidget
        ? qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())
        : nullptr;
    if (!editor)
        return;
    editor->formatDocument();
    if (m_outputPanel)
        m_outputPanel->appendSuccess(QStringLiteral("代码格式化完成"));
}

void MainWindow::createShortcuts()
{
    m_nextTabShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Tab")), this);
    m_nextTabShortcut->setContext(Qt::WindowShortcut);
    connect(m_nextTabShortcut, &QShortcut::activated, this, [this] { switchEditorTab(1); });

    m_previousTabShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Tab")), this);
    m_previousTabShortcut->setContext(Qt::WindowShortcut);
    connect(m_previousTabShortcut, &QShortcut::activated, this, [this] { switchEditorTab(-1); });

    // Escape belongs to the code editor (its suggestion and parameter hint close on it) unless
    // the find dialog is up: the shortcut is on only while that dialog shows.
    m_escapeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escapeShortcut->setContext(Qt::WindowShortcut);
    m_escapeShortcut->setEnabled(false);
    connect(m_escapeShortcut, &QShortcut::activated, this, [this] {
        if (m_findReplaceDialog && m_findReplaceDialog->isVisible())
            m_findReplaceDialog->hide();
    });
    connect(qApp, &QApplication::focusChanged, this, [this] { followFindDialog(); });

    // Ctrl+Shift+F is the Edit menu's "格式化代码": a second shortcut on the same keys would make
    // both ambiguous, so the window keeps only Alt+Shift+F.
    m_formatShortcut = new QShortcut(QKeySequence(QStringLiteral("Alt+Shift+F")), this);
    m_formatShortcut->setContext(Qt::WindowShortcut);
    connect(m_formatShortcut, &QShortcut::activated, this, &MainWindow::formatCurrentEditor);
}

void MainWindow::followFindDialog()
{
    if (!m_findReplaceDialog || m_findReplaceDialog == m_followedFindDialog)
        return;
    // The find dialog is made on first use; from then on its showing and hiding switch Escape.
    m_followedFindDialog = m_findReplaceDialog;
    m_findReplaceDialog->installEventFilter(
        new VisibilityFollower(m_escapeShortcut, m_findReplaceDialog));
    m_escapeShortcut->setEnabled(m_findReplaceDialog->isVisible());
}
