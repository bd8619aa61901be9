// The designer palettes in the toolbox dock (one shown at a time), the native palette made on
// first need, and which design page is on screen.

#include "mainwindow.h"

#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"
#include "zqwintoolbox.h"

#include <QAction>
#include <QDockWidget>
#include <QStackedWidget>
#include <QTabWidget>

void MainWindow::showToolboxPage(QWidget *palette)
{
    if (!m_toolboxDock || !m_toolboxStack || !palette)
        return;
    if (m_toolboxStack->indexOf(palette) < 0)
        m_toolboxStack->addWidget(palette); // reparents it to the stack
    m_toolboxStack->setCurrentWidget(palette);
    for (QAction *layout : {m_hLayoutAction, m_vLayoutAction, m_breakLayoutAction}) {
        if (layout)
            layout->setEnabled(false);
    }
}

void MainWindow::ensureZqwinToolBox()
{
    if (!m_zqwinToolBox)
        m_zqwinToolBox = new ZQWinToolBox(this);
    if (!m_zqwinToolBoxConnected) {
        m_zqwinToolBoxConnected = true;
        connect(m_zqwinToolBox, &ZQWinToolBox::componentDoubleClicked, this,
                &MainWindow::onZqwinToolboxComponentDoubleClicked);
    }
}

void MainWindow::onZqwinToolboxComponentDoubleClicked(ZQWinControlType type)
{
    if (!m_zqwinCanvas)
        return;
    const QPointF position = m_zqwinCanvas->findFreePosition(type);
    if (ZQWinComponentWidget *added = m_zqwinCanvas->addComponent(type, position, true))
        m_zqwinCanvas->selectComponent(added, false);
}

int MainWindow::currentDesignPageIndex() const
{
    if (!m_centralTabWidget || m_centralTabWidget->currentIndex() != 1)
        return -1;
    const QStackedWidget *stack = designStack();
    return stack ? stack->currentIndex() : -1;
}
