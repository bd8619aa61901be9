// The central area: a stack that shows the welcome page or the workspace; in the workspace the
// code page (editor tabs) and the design page (one canvas per UI back-end in a stack, with a
// code/design switch bar); the design page's Delete and Backspace keys; the editor tab bar's
// menu; and the application-wide key filter that gives Select-All to the error list.

#include "mainwindow.h"

#include "codeeditor.h"
#include "commandlibrary.h"
#include "d2ddesigncanvas.h"
#include "designcanvas.h"
#include "duilibdesigncanvas.h"
#include "duilibpropertypanel.h"
#include "errorlistwidget.h"
#include "outputpanel.h"
#include "projectmanager.h"
#include "zqwindesigncanvas.h"
#include "zqwinpropertypanel.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kDesignStackName = QStringLiteral("designStackedWidget");

// The pages of the design stack, in their fixed order.
enum DesignPage { DuilibPage = 0, LegacyPage = 1, NativePage = 2, Direct2DPage = 3 };

QWidget *expandingPage(QWidget *parent = nullptr)
{
    auto *page = new QWidget(parent);
    page->setMinimumHeight(100);
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return page;
}

// A widget the user types into: the Delete and Backspace keys and Select-All are its own.
bool isEditableText(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(widget))
        return !rich->isReadOnly();
    return false;
}

bool isInside(const QWidget *widget, const QWidget *ancestor)
{
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

} // namespace

int MainWindow::designPageForBackend(const QString &backendKey)
{
    if (backendKey == QLatin1String("dezu"))
        return DuilibPage;
    if (backendKey == QLatin1String("zqwin"))
        return NativePage;
    if (backendKey == QLatin1String("d2dwin"))
        return Direct2DPage;
    return LegacyPage;
}

QString MainWindow::currentBackendKey() const
{
    if (m_projectManager && m_projectManager->hasOpenProject())
        return m_projectManager->currentProject().uiBackend;
    return QStringLiteral("win32");
}

QStackedWidget *MainWindow::designStack() const
{
    if (!m_centralTabWidget || m_centralTabWidget->count() < 2)
        return nullptr;
    QWidget *designPage = m_centralTabWidget->widget(1);
    return designPage ? designPage->findChild<QStackedWidget *>(kDesignStackName) : nullptr;
}

void MainWindow::createCentralArea()
{
    m_centralStack = new QStackedWidget(this);
    m_centralStack->setMinimumHeight(100);
    m_centralStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_workspaceWidget = expandingPage(m_centralStack);
    auto *workspaceLayout = new QVBoxLayout(m_workspaceWidget);
    workspaceLayout->setContentsMargins(0, 0, 0, 0);
    workspaceLayout->setSpacing(0);

    m_centralTabWidget = new QTabWidget(m_workspaceWidget);
    m_centralTabWidget->setTabPosition(QTabWidget::South);
    m_centralTabWidget->setDocumentMode(true);
    m_centralTabWidget->setMinimumHeight(100);
    connect(m_centralTabWidget, &QTabWidget::currentChanged, this,
            &MainWindow::onCentralTabChanged);

    m_editorTabWidget = new QTabWidget;
    m_editorTabWidget->setTabsClosable(true);
    m_editorTabWidget->setMovable(true);
    m_editorTabWidget->setDocumentMode(true);
    m_editorTabWidget->setMinimumHeight(100);
    m_editorTabWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_editorTabWidget->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editorTabWidget, &QTabWidget::currentChanged, this, &MainWindow::onTabChanged);
    connect(m_editorTabWidget, &QTabWidget::tabCloseRequested, this,
            &MainWindow::onTabCloseRequested);
    connect(m_editorTabWidget->tabBar(), &QWidget::customContextMenuRequested, this,
            &MainWindow::showEditorTabMenu);

    QWidget *designPage = expandingPage();
    auto *designLayout = new QVBoxLayout(designPage);
    designLayout->setContentsMargins(0, 0, 0, 0);
    designLayout->setSpacing(0);
    // The pages are made inside their final parents: a finished page moved into a widget under
    // the application's style sheet is restyled widget by widget once more.
    auto *stack = new QStackedWidget(designPage);
    stack->setObjectName(kDesignStackName);
    designLayout->addWidget(stack, 1);
    m_duilibCanvas = new DuilibDesignCanvas(stack);
    stack->addWidget(m_duilibCanvas);
    m_designCanvas = createDesignCanvas();
    stack->addWidget(m_designCanvas);
    m_zqwinCanvas = new ZQWinDesignCanvas(stack);
    stack->addWidget(m_zqwinCanvas);
    m_d2dCanvas = new D2DDesignCanvas(stack);
    stack->addWidget(m_d2dCanvas);

    // The native and Duilib property panels join the stack after the legacy editor.
    m_zqwinPropertyPanel = new ZQWinPropertyPanel(m_zqwinCanvas, m_propertyStack,
                                                  ZQWinPropertyPanel::Rows::OnFirstUse);
    m_propertyStack->addWidget(m_zqwinPropertyPanel);
    m_duilibPropertyPanel = new DuilibPropertyPanel(m_duilibCanvas, m_propertyStack);
    m_propertyStack->addWidget(m_duilibPropertyPanel);

    connect(m_duilibCanvas, &DuilibDesignCanvas::selectionChanged, this,
            &MainWindow::onDuilibSelectionChanged);
    // Both XML designs mark the window unsaved as the native one does.
    connect(m_duilibCanvas, &DuilibDesignCanvas::fileModified, this,
            [this] { onDesignModified(true); });
    connect(m_d2dCanvas, &D2DDesignCanvas::fileModifiedChanged, this,
            &MainWindow::onDesignModified);

    connect(m_zqwinCanvas, &ZQWinDesignCanvas::selectionChanged, this,
            &MainWindow::onZqwinSelectionChanged);
    connect(m_zqwinCanvas, &ZQWinDesignCanvas::openPropertiesRequested, this,
            &MainWindow::onZqwinOpenPropertiesRequested);
    connect(m_zqwinCanvas, &ZQWinDesignCanvas::gotoCommandLibraryRequested, this,
            &MainWindow::showCommandLibraryClass);
    connect(m_zqwinCanvas, &ZQWinDesignCanvas::editEventRequested, this,
            &MainWindow::onZqwinEditEventRequested);
    connect(m_zqwinCanvas, &ZQWinDesignCanvas::designContextMenuEditRequested, this,
            &MainWindow::onDesignContextMenuEditZqwin);
    connect(m_zqwinCanvas, &ZQWinDesignCanvas::modificationChanged, this,
            &MainWindow::onZqwinModificationChanged);
    connect(m_zqwinPropertyPanel, &ZQWinPropertyPanel::zqwinEditEventRequested, this,
            &MainWindow::onZqwinEditEventRequested);

    updateDesignerPanels();

    auto *switchBar = new QWidget;
    auto *switchLayout = new QHBoxLayout(switchBar);
    switchLayout->setContentsMargins(4, 4, 4, 4);
    switchLayout->setSpacing(8);
    auto *switchGroup = new QButtonGroup(switchBar);
    auto *codeButton = new QRadioButton(QStringLiteral("代码"));
    auto *designButton = new QRadioButton(QStringLiteral("设计"));
    designButton->setChecked(true);
    switchGroup->addButton(codeButton, 0);
    switchGroup->addButton(designButton, 1);
    switchLayout->addWidget(codeButton);
    switchLayout->addWidget(designButton);
    switchLayout->addStretch();
    connect(switchGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_centralTabWidget->setCurrentIndex(id);
        if (id == 0)
            syncComponentNamesToEditor();
    });
    designLayout->addWidget(switchBar);

    m_centralTabWidget->addTab(m_editorTabWidget, resourceIcon(QStringLiteral("code.png")),
                               QStringLiteral("代码"));
    m_centralTabWidget->addTab(designPage, resourceIcon(QStringLiteral("design.png")),
                               QStringLiteral("设计"));
    m_centralTabWidget->setCurrentIndex(1);

    // One Delete key for the window: two enabled shortcuts on one key would fire neither, so the
    // component tree's deletion and the design page's share it. A focused text field takes the
    // key before any shortcut.
    m_deleteShortcut = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    m_deleteShortcut->setContext(Qt::WindowShortcut);
    connect(m_deleteShortcut, &QShortcut::activated, this, &MainWindow::onDeleteKey);
    m_backspaceShortcut = new QShortcut(QKeySequence(Qt::Key_Backspace), this);
    m_backspaceShortcut->setContext(Qt::WindowShortcut);
    m_backspaceShortcut->setEnabled(m_centralTabWidget->currentIndex() == 1);
    connect(m_backspaceShortcut, &QShortcut::activated, this,
            [this] { deleteOnDesignPage(false); });
    connect(m_centralTabWidget, &QTabWidget::currentChanged, this,
            &MainWindow::selectDesignPageForCentralTab);
    connect(m_centralTabWidget, &QTabWidget::currentChanged, this,
            [this](int index) { m_backspaceShortcut->setEnabled(index == 1); });
    // The design tab became current before the page selector was connected; without this the
    // stack would stay on its first page (Duilib's) until the tab changes.
    selectDesignPageForCentralTab(m_centralTabWidget->currentIndex());

    workspaceLayout->addWidget(m_centralTabWidget);
    m_centralStack->addWidget(m_workspaceWidget);
    setCentralWidget(m_centralStack);
}

void MainWindow::selectDesignPageForCentralTab(int index)
{
    if (index != 1)
        return;
    QStackedWidget *stack = designStack();
    if (!stack) {
        if (m_designCanvas)
            m_designCanvas->setFocus();
        return;
    }
    stack->setCurrentIndex(designPageForBackend(currentBackendKey()));
    if (QWidget *canvas = stack->currentWidget())
        canvas->setFocus();
    // The tab's own handler ran before the page changed: the property page follows it now.
    updateDesignerPanels();
}

void MainWindow::onDeleteKey()
{
    if (m_componentTree && isInside(QApplication::focusWidget(), m_componentTree)) {
        onComponentListDeleteRequested();
        return;
    }
    deleteOnDesignPage(true);
}

void MainWindow::deleteOnDesignPage(bool includeDirect2D)
{
    if (!m_centralTabWidget || m_centralTabWidget->currentIndex() != 1)
        return;
    const QString backend = currentBackendKey();
    int selected = 0;
    if (backend == QLatin1String("dezu"))
        selected = m_duilibCanvas ? m_duilibCanvas->selectedComponents().size() : 0;
    else if (backend == QLatin1String("zqwin"))
        selected = m_zqwinCanvas ? m_zqwinCanvas->selection().size() : 0;
    else if (backend == QLatin1String("d2dwin"))
        selected = m_d2dCanvas ? m_d2dCanvas->selectedComponents().size() : 0;
    else
        selected = m_designCanvas ? m_designCanvas->selectedComponents().size() : 0;
    // With one item selected the key may be meant for the text field that edits it.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && selected <= 1 && isEditableText(focus))
        return;
    deleteDesignSelection(includeDirect2D);
}

void MainWindow::deleteSelectedDesignComponents()
{
    deleteDesignSelection(true);
}

bool MainWindow::deleteDesignSelection(bool includeDirect2D)
{
    const QString backend = currentBackendKey();
    if (backend == QLatin1String("dezu") && m_duilibCanvas
        && !m_duilibCanvas->selectedComponents().isEmpty()) {
        m_duilibCanvas->deleteSelectedComponents();
        return true;
    }
    if (backend == QLatin1String("zqwin") && m_zqwinCanvas
        && !m_zqwinCanvas->selection().isEmpty()) {
        m_zqwinCanvas->deleteSelectedComponents();
        return true;
    }
    if (includeDirect2D && backend == QLatin1String("d2dwin") && m_d2dCanvas
        && !m_d2dCanvas->selectedComponents().isEmpty()) {
        // A copy: each removal changes the canvas's selection.
        const QList<D2DComponentWidget *> items = m_d2dCanvas->selectedComponents();
        for (D2DComponentWidget *item : items)
            m_d2dCanvas->removeComponent(item);
        return true;
    }
    if (m_designCanvas && !m_designCanvas->selectedComponents().isEmpty()) {
        m_designCanvas->deleteSelectedComponents();
        updateComponentList();
        return true;
    }
    return false;
}

void MainWindow::onZqwinSelectionChanged()
{
    if (!m_zqwinPropertyPanel || !m_zqwinCanvas)
        return;
    const QList<ZQWinComponentWidget *> selected = m_zqwinCanvas->selection();
    if (selected.isEmpty())
        m_zqwinPropertyPanel->clearTarget();
    else
        m_zqwinPropertyPanel->setTarget(selected.constFirst());
    updateComponentList();
}

void MainWindow::onZqwinOpenPropertiesRequested()
{
    if (m_centralTabWidget && m_centralTabWidget->currentIndex() != 1)
        m_centralTabWidget->setCurrentIndex(1);
    updateDesignerPanels();
    if (m_propertiesDock) {
        m_propertiesDock->show();
        m_propertiesDock->raise();
    }
    if (m_togglePropertiesAction)
        m_togglePropertiesAction->setChecked(true);
    syncViewMenuCheckStates();
    if (m_zqwinPropertyPanel) {
        if (m_zqwinCanvas && !m_zqwinCanvas->selection().isEmpty())
            m_zqwinPropertyPanel->setTarget(m_zqwinCanvas->selection().constFirst());
        m_zqwinPropertyPanel->setFocus();
    }
}

void MainWindow::showCommandLibraryClass(const QString &componentTypeName)
{
    CommandLibrary *library = commandLibrary();
    if (!library)
        return;
    m_commandLibraryDock->show();
    m_commandLibraryDock->raise();
    library->gotoComponentClass(componentTypeName);
}

void MainWindow::onZqwinModificationChanged(bool modified)
{
    if (modified) {
        m_designModified = true;
        updateWindowTitle();
        syncComponentNamesToEditor();
    } else {
        updateWindowTitle();
    }
}

void MainWindow::showEditorTabMenu(const QPoint &pos)
{
    QTabBar *bar = m_editorTabWidget->tabBar();
    const int index = bar->tabAt(pos);
    QMenu menu(this);
    connect(
        menu.addAction(resourceIcon(QStringLiteral("new_file.png")), QStringLiteral("新建文件")),
        &QAction::triggered, this, &MainWindow::onNewFileInProject);
    menu.addSeparator();
    if (index >= 0) {
        connect(menu.addAction(resourceIcon(QStringLiteral("save.png")), QStringLiteral("保存")),
                &QAction::triggered, this, [this, index] {
                    m_editorTabWidget->setCurrentIndex(index);
                    onSave();
                });
        connect(menu.addAction(QStringLiteral("另存为...")), &QAction::triggered, this,
                [this, index] {
                    m_editorTabWidget->setCurrentIndex(index);
                    onSaveAs();
                });
        menu.addSeparator();
        connect(menu.addAction(resourceIcon(QStringLiteral("close.png")), QStringLiteral("关闭")),
                &QAction::triggered, this, [this, index] { onTabCloseRequested(index); });
        if (m_editorTabWidget->count() >= 2) {
            connect(menu.addAction(QStringLiteral("关闭其他")), &QAction::triggered, this,
                    [this, index] {
                        for (int i = m_editorTabWidget->count() - 1; i >= 0; --i) {
                            if (i != index)
                                onTabCloseRequested(i);
                        }
                    });
            connect(menu.addAction(QStringLiteral("关闭所有")), &QAction::triggered, this, [this] {
                // Stops at the first tab that stays open: its save prompt was cancelled.
                while (m_editorTabWidget->count() > 0) {
                    const int before = m_editorTabWidget->count();
                    onTabCloseRequested(0);
                    if (m_editorTabWidget->count() == before)
                        break;
                }
            });
        }
        menu.addSeparator();
        auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->widget(index));
        const QString path = editor ? editor->filePath() : QString();
        if (!path.isEmpty()) {
            connect(menu.addAction(QStringLiteral("在文件管理器中显示")), &QAction::triggered, this,
                    [path] {
                        QDesktopServices::openUrl(
                            QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
                    });
            connect(menu.addAction(QStringLiteral("复制文件路径")), &QAction::triggered, this,
                    [path] { QApplication::clipboard()->setText(QDir::toNativeSeparators(path)); });
        }
    }
    menu.exec(bar->mapToGlobal(pos));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !m_outputPanel
        || !m_outputPanel->isVisible()
        || !static_cast<QKeyEvent *>(event)->matches(QKeySequence::SelectAll))
        return QMainWindow::eventFilter(watched, event);

    QWidget *focus = QApplication::focusWidget();
    // Text views keep Select-All for themselves, and so does anything the user types into: after
    // a failed build the error page shows, and the code editor must still select its text.
    if (focus
        && (qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus)
            || isEditableText(focus) || isInside(focus, m_outputPanel)))
        return QMainWindow::eventFilter(watched, event);
    QTabWidget *tabs = m_outputPanel->tabWidget();
    ErrorListWidget *errors = m_outputPanel->errorList();
    if (!tabs || !errors || tabs->currentIndex() != OutputPanel::ErrorPage
        || isInside(focus, errors))
        return QMainWindow::eventFilter(watched, event);

    // Claimed before the shortcut map sees the key, so the Edit menu's Select-All does not take
    // it; the key press that follows does the work.
    event->accept();
    if (type == QEvent::KeyPress) {
        QTimer::singleShot(0, this, [this] {
            if (!m_outputPanel
                || m_outputPanel->tabWidget()->currentIndex() != OutputPanel::ErrorPage)
                return;
            m_outputPanel->errorList()->setFocus();
            m_outputPanel->errorList()->selectAll();
        });
    }
    return true;
}
