// The seven docks around the central area and the status bar. The dock object names are the
// keys under which the dock layout is stored in the window state.

#include "mainwindow.h"

#include "codeeditor.h"
#include "commandlibrary.h"
#include "compiler.h"
#include "outputpanel.h"
#include "projectmanager.h"
#include "propertyeditor.h"
#include "stdlibloader.h"
#include "toolbox.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

QDockWidget *newDock(QMainWindow *window, const QString &title, const QString &objectName,
                     Qt::DockWidgetAreas areas)
{
    auto *dock = new QDockWidget(title, window);
    dock->setObjectName(objectName);
    dock->setAllowedAreas(areas);
    return dock;
}

} // namespace

void MainWindow::pairDockWithSwitch(QDockWidget *dock, QAction *toggle)
{
    if (!dock || !toggle)
        return;
    connect(toggle, &QAction::triggered, dock, [dock, toggle] {
        if (dock->isHidden()) {
            dock->show();
            dock->raise();
        } else {
            dock->hide();
        }
        toggle->setChecked(dock->isVisible());
    });
    connect(dock, &QDockWidget::visibilityChanged, toggle, &QAction::setChecked);
}

void MainWindow::createDockWindows()
{
    setDockNestingEnabled(true);
    setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);
    const Qt::DockWidgetAreas sides = Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;

    // The support-library panel (and with it the first load of the libraries) is made on first
    // use or once the first window has been painted; the dock, hidden on the welcome page, makes
    // it when it is shown before then.
    m_commandLibraryDock
        = newDock(this, QStringLiteral("支持库"), QStringLiteral("CommandLibDock"), sides);
    m_commandLibraryDock->setMinimumWidth(180);
    connect(m_commandLibraryDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible)
            commandLibrary();
    });
    addDockWidget(Qt::LeftDockWidgetArea, m_commandLibraryDock);

    m_toolboxDock = newDock(this, QStringLiteral("工具箱"), QStringLiteral("ToolboxDock"), sides);
    m_toolboxDock->setMinimumWidth(180);
    // Each panel is made inside its final parent: a finished panel moved into a window under
    // the application's style sheet is restyled widget by widget once more.
    m_toolboxStack = new QStackedWidget(m_toolboxDock);
    m_toolboxDock->setWidget(m_toolboxStack);
    m_toolBox = new ToolBox(m_toolboxStack);
    m_toolBox->tree()->collapseAll();
    m_toolboxStack->addWidget(m_toolBox);
    m_toolboxStack->setCurrentWidget(m_toolBox);
    addDockWidget(Qt::LeftDockWidgetArea, m_toolboxDock);

    m_projectDock
        = newDock(this, QStringLiteral("项目"), QStringLiteral("ProjectExplorerDock"), sides);
    m_projectTree = new QTreeWidget;
    m_projectTree->setHeaderLabel(QStringLiteral("项目"));
    m_projectTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_projectTree, &QTreeWidget::itemClicked, this, &MainWindow::onProjectTreeItemClicked);
    connect(m_projectTree, &QTreeWidget::itemDoubleClicked, this,
            &MainWindow::onProjectItemDoubleClicked);
    connect(m_projectTree, &QTreeWidget::customContextMenuRequested, this,
            &MainWindow::onProjectContextMenu);
    m_projectDock->setWidget(m_projectTree);
    addDockWidget(Qt::LeftDockWidgetArea, m_projectDock);

    pairDockWithSwitch(m_commandLibraryDock, m_toggleCommandLibraryAction);
    pairDockWithSwitch(m_toolboxDock, m_toggleToolboxAction);
    pairDockWithSwitch(m_projectDock, m_toggleProjectAction);
    const QList<QAction *> leftSwitches
        = {m_toggleCommandLibraryAction, m_toggleToolboxAction, m_toggleProjectAction};
    for (QAction *toggle : leftSwitches)
        toggle->setChecked(true);
    m_commandLibraryDock->setVisible(true);
    m_toolboxDock->setVisible(true);
    m_projectDock->setVisible(true);
    tabifyDockWidget(m_commandLibraryDock, m_toolboxDock);
    tabifyDockWidget(m_toolboxDock, m_projectDock);
    m_projectDock->raise();
    // Tabifying reports the hidden tabs as invisible; the switches say the docks are open.
    for (QAction *toggle : leftSwitches)
        toggle->setChecked(true);

    m_componentListDock
        = newDock(this, QStringLiteral("组件列表"), QStringLiteral("ComponentListDock"), sides);
    m_componentListDock->setMinimumSize(120, 100);
    m_componentTree = new QTreeWidget;
    m_componentTree->setHeaderHidden(true);
    m_componentTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_componentTree->setAlternatingRowColors(true);
    m_componentTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_componentTree->setIndentation(16);
    m_componentTree->setRootIsDecorated(true);
    m_componentListDock->setWidget(m_componentTree);
    addDockWidget(Qt::RightDockWidgetArea, m_componentListDock);

    m_propertiesDock
        = newDock(this, QStringLiteral("属性"), QStringLiteral("PropertiesDock"), sides);
    m_propertiesDock->setMinimumSize(200, 200);
    m_propertyStack = new QStackedWidget(m_propertiesDock);
    m_propertiesDock->setWidget(m_propertyStack);
    m_propertyEditor = new PropertyEditor(m_propertyStack);
    m_propertyEditor->setupUi();
    m_propertyStack->addWidget(m_propertyEditor);
    addDockWidget(Qt::RightDockWidgetArea, m_propertiesDock);
    pairDockWithSwitch(m_propertiesDock, m_togglePropertiesAction);
    m_togglePropertiesAction->setChecked(true);
    m_propertiesDock->setVisible(true);

    m_codeOutlineTree = new QTreeWidget;
    m_codeOutlineTree->setColumnCount(2);
    m_codeOutlineTree->setHeaderLabels({QStringLiteral("符号"), QStringLiteral("行范围")});
    m_codeOutlineTree->setRootIsDecorated(false);
    m_codeOutlineTree->setUniformRowHeights(true);
    m_codeOutlineTree->setMinimumHeight(120);

    // The panels' text two points above the window's font; a font given in pixels only has no
    // point size, so its fractional size (or 12) takes the place.
    QFont panelFont = font();
    if (panelFont.pointSize() > 0)
        panelFont.setPointSize(panelFont.pointSize() + 2);
    else if (panelFont.pointSizeF() > 0)
        panelFont.setPointSizeF(panelFont.pointSizeF() + 2);
    if (panelFont.pointSize() <= 0 && panelFont.pointSizeF() <= 0)
        panelFont.setPointSize(12);
    m_codeOutlineTree->setFont(panelFont);
    const QFont outlineFont = m_codeOutlineTree->font();
    m_componentTree->setFont(outlineFont);
    m_propertyEditor->setFont(outlineFont);

    connect(m_codeOutlineTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { jumpToOutlineItem(item); });

    m_codeOutlineDock
        = newDock(this, QStringLiteral("代码结构"), QStringLiteral("CodeOutlineDock"), sides);
    m_codeOutlineDock->setWidget(m_codeOutlineTree);
    addDockWidget(Qt::RightDockWidgetArea, m_codeOutlineDock);
    pairDockWithSwitch(m_codeOutlineDock, m_toggleCodeOutlineAction);
    m_codeOutlineDock->setVisible(true);
    m_toggleCodeOutlineAction->setChecked(true);
    tabifyDockWidget(m_componentListDock, m_propertiesDock);
    tabifyDockWidget(m_propertiesDock, m_codeOutlineDock);
    m_codeOutlineDock->raise();

    m_outputDock = newDock(this, QStringLiteral("输出"), QStringLiteral("OutputDock"),
                           Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    m_outputDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                              | QDockWidget::DockWidgetFloatable);
    m_outputPanel = new OutputPanel(m_outputDock);
    m_outputPanel->setMinimumHeight(60);
    m_outputPanel->setMaximumHeight(16777215);
    m_outputPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // At least the tool bar with the hint's whole line and the tab bar in this font.
    m_outputDock->setMinimumHeight(qMax(80, m_outputPanel->minimumSizeHint().height()));
    m_outputDock->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_outputDock->setWidget(m_outputPanel);
    auto *noTitle = new QWidget;
    noTitle->setMaximumHeight(0);
    m_outputDock->setTitleBarWidget(noTitle);
    addDockWidget(Qt::BottomDockWidgetArea, m_outputDock);
    pairDockWithSwitch(m_outputDock, m_toggleOutputAction);
    m_toggleOutputAction->setChecked(true);
    m_outputDock->setVisible(true);

    resizeDocks({m_commandLibraryDock}, {220}, Qt::Horizontal);
    resizeDocks({m_propertiesDock, m_componentListDock, m_codeOutlineDock}, {260, 260, 260},
                Qt::Horizontal);
    resizeDocks({m_componentListDock}, {120}, Qt::Vertical);
    resizeDocks({m_outputDock}, {180}, Qt::Vertical);

    QTimer::singleShot(0, this, &MainWindow::syncViewMenuCheckStates);
}

CommandLibrary *MainWindow::commandLibrary() const
{
    if (!m_commandLibrary && m_commandLibraryDock)
        const_cast<MainWindow *>(this)->createCommandLibrary();
    return m_commandLibrary;
}

void MainWindow::buildDeferredParts()
{
    commandLibrary();
}

void MainWindow::createCommandLibrary()
{
    // The constructor has handed the settings' library folders to the loader.
    const bool firstLoad = !StdlibLoader::instance().isLoaded();
    QElapsedTimer loadTimer;
    loadTimer.start();
    // Made with the open project's back-end and inside its dock: its tree is built once, and
    // not restyled by a move into the window.
    const QString backend = m_projectManager && m_projectManager->hasOpenProject()
        ? m_projectManager->currentProject().uiBackend
        : QString();
    m_commandLibrary = new CommandLibrary(m_commandLibraryDock, backend);
    if (firstLoad)
        qInfo("MainWindow: support libraries loaded in %lld ms", loadTimer.elapsed());
    connect(m_commandLibrary, &CommandLibrary::commandSelected, this,
            &MainWindow::onCommandSelected);
    connect(m_commandLibrary, &CommandLibrary::commandDoubleClicked, this,
            &MainWindow::onCommandDoubleClicked);
    // The panels' font, which the outline tree carries.
    const QFont panelFont = m_codeOutlineTree ? m_codeOutlineTree->font() : font();
    m_commandLibrary->treeWidget()->setFont(panelFont);
    m_commandLibrary->searchBox()->setFont(panelFont);
    m_commandLibrary->searchBox()->setFixedHeight(qMax(QFontMetrics(panelFont).height() + 12, 28));
    m_commandLibraryDock->setWidget(m_commandLibrary);
}

void MainWindow::jumpToOutlineItem(QTreeWidgetItem *item)
{
    if (!item || !m_editorTabWidget)
        return;
    const int line = item->data(0, Qt::UserRole).toInt();
    if (line < 1)
        return;
    if (m_centralTabWidget && m_centralTabWidget->currentIndex() != 0)
        m_centralTabWidget->setCurrentIndex(0);
    if (auto *editor = qobject_cast<CodeEditor *>(m_editorTabWidget->currentWidget())) {
        editor->goToLine(line);
        editor->setFocus();
    }
}

void MainWindow::createStatusBar()
{
    m_statusLabel = new QLabel(QStringLiteral("就绪"));
    m_statusLabel->setMinimumWidth(80);
    statusBar()->addWidget(m_statusLabel);

    auto *spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    statusBar()->addWidget(spacer, 1);

    m_cursorPosLabel = new QLabel(QStringLiteral("行 1, 列 1"));
    // A fixed size, wide enough for a long file's numbers: a label that may grow asks the whole
    // window to lay itself out again whenever its text changes, which is on every keystroke.
    statusBar()->addPermanentWidget(m_cursorPosLabel);
    m_cursorPosLabel->ensurePolished();
    const QString widest = QStringLiteral("行 000000, 列 0000");
    m_cursorPosLabel->setFixedSize(
        qMax(120, m_cursorPosLabel->fontMetrics().horizontalAdvance(widest) + 8),
        m_cursorPosLabel->sizeHint().height());

    m_encodingLabel = new QLabel(QStringLiteral("UTF-8"));
    m_encodingLabel->setMinimumWidth(60);
    statusBar()->addPermanentWidget(m_encodingLabel);

    QString platform;
    if (m_platformCombo)
        platform = m_platformCombo->currentData().toString();
    m_platformLabel = new QLabel(platform.isEmpty() ? QStringLiteral("x64") : platform);
    m_platformLabel->setMinimumWidth(40);
    statusBar()->addPermanentWidget(m_platformLabel);

    const QString version = QCoreApplication::applicationVersion();
    m_versionLabel = new QLabel(version.isEmpty() ? QStringLiteral("版本 —")
                                                  : QStringLiteral("版本 %1").arg(version));
    m_versionLabel->setMinimumWidth(72);
    m_versionLabel->setToolTip(QStringLiteral("Z++ Zelqora 当前版本"));
    statusBar()->addPermanentWidget(m_versionLabel);
}
