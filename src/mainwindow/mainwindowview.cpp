// The Tools and View menus: the tool windows (each made once, kept and shown again), the dock
// switches, the code and design pages, the editor zoom, full screen and the default dock layout.

#include "mainwindow.h"

#include "codeeditor.h"
#include "colorpickerdialog.h"
#include "d2ddesigncanvas.h"
#include "d2dtoolbox.h"
#include "designcanvas.h"
#include "duilibdesigncanvas.h"
#include "duilibtoolbox.h"
#include "jsontooldialog.h"
#include "snippetdialog.h"
#include "stringtooldialog.h"
#include "toolbox.h"
#include "toolwindows.h"
#include "windowhandleviewer.h"
#include "zqwindesigncanvas.h"
#include "zqwintoolbox.h"

#include <QAction>
#include <QDockWidget>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>

namespace {

// Carries out the window's view commands: opening tool windows, showing and hiding docks, moving
// between the code and design pages, and zooming the current editor. Tool windows are created on
// first use and then reused through member pointers. When the design page is opened, the key from
// currentBackendKey decides the toolbox page, the canvas that gets the focus and the page of the
// design stack together, so the three have to stay in step.
constexpr int kDefaultEditorPointSize = 12;

// The pointer is taken by reference so that the new dialog lands in the caller's member and later
// calls find it. It is a plain pointer that nothing clears when the dialog is destroyed, so a
// dialog must not delete itself on closing.
template<typename Dialog, typename Make> void showToolDialog(Dialog *&dialog, Make make)
{
    if (!dialog)
        dialog = make();
    ZQ::showToolWindow(dialog);
}

void toggleDock(QDockWidget *dock)
{
    if (dock)
        dock->setVisible(!dock->isVisible());
}

} // namespace

void MainWindow::onSnippetManager()
{
    showToolDialog(m_snippetDialog, [this] { return new SnippetDialog(m_snippetManager, this); });
}

void MainWindow::onWindowHandleViewer()
{
    showToolDialog(m_windowHandleViewer, [this] { return new WindowHandleViewer(this); });
}

void MainWindow::onColorPicker()
{
    // The picker starts on orange (255, 128, 0) with every control showing it.
    showToolDialog(m_colorPickerDialog, [this] { return new ColorPickerDialog(this); });
}

void MainWindow::onJsonTool()
{
    showToolDialog(m_jsonToolDialog, [this] { return new JsonToolDialog(this); });
}

void MainWindow::onStringTool()
{
    showToolDialog(m_stringToolDialog, [this] { return new StringToolDialog(this); });
}

void MainWindow::onToggleToolbox()
{
    toggleDock(m_toolboxDock);
}

void MainWindow::onToggleProperties()
{
    toggleDock(m_propertiesDock);
}

void MainWindow::onToggleOutput()
{
    toggleDock(m_outputDock);
}

void MainWindow::onToggleProjectExplorer()
{
    toggleDock(m_projectDock);
}

void MainWindow::syncViewMenuCheckStates()
{
    const QList<QPair<QAction *, QDockWidget *>> pairs {
        {m_toggleCommandLibraryAction, m_commandLibraryDock},
        {m_toggleToolboxAction, m_toolboxDock},
        {m_togglePropertiesAction, m_propertiesDock},
        {m_toggleCodeOutlineAction, m_codeOutlineDock},
        {m_toggleOutputAction, m_outputDock},
        {m_toggleProjectAction, m_projectDock},
    };
    // isVisible is also false while the main window itself is hidden, so a call before it is shown
    // clears the check marks. setChecked emits toggled but not triggered, so slots connected to
    // triggered do not run.
    for (const auto &pair : pairs) {
        if (pair.first && pair.second)
            pair.first->setChecked(pair.second->isVisible());
    }
}

void MainWindow::onSwitchToCode()
{
    // A design without a file path is not written and stays in memory. A failed save is reported,
    // but the switch to the code page still goes ahead.
    if (m_designCanvas && m_designCanvas->isModified() && !m_designCanvas->filePath().isEmpty()) {
        if (!m_designCanvas->saveToFile(m_designCanvas->filePath()))
            reportDesignSaveFailure(m_designCanvas->filePath(), m_designCanvas->lastError());
    }
    if (m_centralTabWidget)
        m_centralTabWidget->setCurrentIndex(0);
}

void MainWindow::onSwitchToDesign()
{
    if (!m_centralTabWidget)
        return;
    m_centralTabWidget->setCurrentIndex(1);
    const QString backend = currentBackendKey();
    QStackedWidget *stack = designStack();
    QWidget *focus = nullptr;
    // A key other than the three tested here ends in the last branch, with m_toolBox and
    // m_designCanvas. In the other branches the ensure call has to stay ahead of the line that
    // reads the toolbox member.
    if (backend == QLatin1String("dezu")) {
        if (m_toolboxDock) {
            ensureDuilibToolBox();
            showToolboxPage(m_duilibToolBox);
        }
        focus = m_duilibCanvas;
    } else if (backend == QLatin1String("zqwin")) {
        if (m_toolboxDock) {
            ensureZqwinToolBox();
            showToolboxPage(m_zqwinToolBox);
        }
        focus = m_zqwinCanvas;
    } else if (backend == QLatin1String("d2dwin")) {
        if (m_toolboxDock) {
            ensureD2dToolBox();
            showToolboxPage(m_d2dToolBox);
        }
        focus = m_d2dCanvas;
    } else {
        showToolboxPage(m_toolBox);
        focus = m_designCanvas;
    }
    if (stack)
        stack->setCurrentIndex(designPageForBackend(backend));
    // Comes after the page change, because QStackedWidget may move the focus itself when its
    // current page changes.
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    updateDesignerPanels();
}

void MainWindow::onZoomIn()
{
    // No upper limit: the editor grows a point at a time.
    if (CodeEditor *editor = currentCodeEditor())
        editor->zoomIn();
}

void MainWindow::onZoomOut()
{
    // The editor stops at one point.
    if (CodeEditor *editor = currentCodeEditor())
        editor->zoomOut();
}

void MainWindow::onZoomReset()
{
    CodeEditor *editor = currentCodeEditor();
    if (!editor)
        return;
    // The size is set both in fontPointSize and in the font, so that the two agree. The font is a
    // copy of the editor's own with only the size changed: an editor zoomed to 20 points returns
    // to 12 and keeps its family and style.
    editor->fontPointSize = kDefaultEditorPointSize;
    QFont font = editor->font();
    font.setPointSize(kDefaultEditorPointSize);
    editor->setEditorFont(font);
}

void MainWindow::onFullScreen()
{
    // Inside the frameless shell this window is a child widget, which cannot be full screen:
    // the top-level window is what the user sees go full screen.
    QWidget *top = window();
    // showNormal also drops the maximized state, so a window that was maximized before going full
    // screen comes back at its normal size.
    if (top->isFullScreen())
        top->showNormal();
    else
        top->showFullScreen();
}

void MainWindow::onResetLayout()
{
    for (QDockWidget *dock :
         {m_projectDock, m_toolboxDock, m_commandLibraryDock, m_propertiesDock, m_outputDock}) {
        if (dock)
            dock->show();
    }
    // Splitting and tabbing relate these docks to one another, so the left side is rebuilt only
    // when all three exist. The project dock ends on top, with the toolbox and command library as
    // tabs below it; the raise brings the toolbox tab to the front.
    if (m_projectDock && m_toolboxDock && m_commandLibraryDock) {
        addDockWidget(Qt::LeftDockWidgetArea, m_projectDock);
        addDockWidget(Qt::LeftDockWidgetArea, m_toolboxDock);
        addDockWidget(Qt::LeftDockWidgetArea, m_commandLibraryDock);
        splitDockWidget(m_projectDock, m_toolboxDock, Qt::Vertical);
        tabifyDockWidget(m_toolboxDock, m_commandLibraryDock);
        m_toolboxDock->raise();
    }
    if (m_propertiesDock)
        addDockWidget(Qt::RightDockWidgetArea, m_propertiesDock);
    if (m_outputDock)
        addDockWidget(Qt::BottomDockWidgetArea, m_outputDock);
    if (m_projectDock && m_toolboxDock) {
        // Sizes are set after the arrangement, since moving docks can change them again. The
        // project dock is asked to be 180 high, and the two docks share one column 220 wide;
        // resizeDocks still respects minimum and maximum sizes.
        resizeDocks({m_projectDock}, {180}, Qt::Vertical);
        resizeDocks({m_projectDock, m_toolboxDock}, {220, 220}, Qt::Horizontal);
    }
    if (m_propertiesDock)
        resizeDocks({m_propertiesDock}, {280}, Qt::Horizontal);
    if (m_outputDock)
        resizeDocks({m_outputDock}, {180}, Qt::Vertical);
    statusBar()->showMessage(QStringLiteral("已恢复默认布局"), 3000);
}
