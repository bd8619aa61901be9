// The component list dock: the tree built from the legacy and native canvases, selection from
// the tree and from the canvas, and the tree's right-click menu and Delete key.

#include "componenttreetesting.h"
#include "designcanvas.h"
#include "mainwindowfixture.h"
#include "propertyeditor.h"
#include "savingtesting.h"
#include "zqwincomponentwidget.h"
#include "zqwindesigncanvas.h"

#include <QDockWidget>
#include <QMenu>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

using ZQTest::treeLines;

QTreeWidgetItem *rowOf(QTreeWidget *tree, const QString &id)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toString() == id)
            return *it;
    }
    return nullptr;
}

QStringList entryTexts(const QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QAction *entry(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
        if (action->menu()) {
            if (QAction *inner = entry(action->menu(), text))
                return inner;
        }
    }
    return nullptr;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void legacyTree();
    void nativeTree();
    void selectingRowsSelectsComponents();
    void canvasSelectionReachesTheTree();
    void menuEntries();
    void deleteOnLayoutAndButton();
    void deleteKeyKeepsTheWindow();

private:
    ZQTest::RuntimeFolder m_runtime; // of the save trace
    // The legacy design of the tests: the window, a horizontal layout with a button placed in it
    // by "_parentLayout" only, a button naming a layout no component has, and a label.
    MainWindow *legacyDesign(ZQTest::MainWindowFixture &fixture);
    ComponentWidget *m_layout = nullptr;
    ComponentWidget *m_inLayout = nullptr;
    ComponentWidget *m_stray = nullptr;
    ComponentWidget *m_label = nullptr;
};

MainWindow *MainWindowTest::legacyDesign(ZQTest::MainWindowFixture &fixture)
{
    MainWindow *window = fixture.create();
    DesignCanvas *canvas = window->m_designCanvas;
    m_layout = canvas->addComponent(ZQ::HorizontalLayout, QPoint(200, 200));
    m_inLayout = canvas->addComponent(ZQ::Button, QPoint(40, 300));
    m_inLayout->setProperty(QStringLiteral("_parentLayout"), m_layout->componentId());
    m_stray = canvas->addComponent(ZQ::Button, QPoint(40, 340));
    m_stray->setProperty(QStringLiteral("_parentLayout"), QStringLiteral("无此布局"));
    m_label = canvas->addComponent(ZQ::Label, QPoint(40, 380));
    // Without an id a component has no row.
    ComponentWidget *anonymous = canvas->addComponent(ZQ::Label, QPoint(40, 420));
    anonymous->setComponentId(QString());
    canvas->clearSelection();
    window->updateComponentList();
    return window;
}

void MainWindowTest::legacyTree()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = legacyDesign(fixture);
    const QString windowName = window->m_designCanvas->components().first()->componentName();
    QCOMPARE(treeLines(window->m_componentTree),
             (QStringList {
                 windowName + " (窗口)",
                 "  水平布局1 (水平布局)",
                 "    按钮1 (按钮)",
                 "  按钮2 (按钮)",
                 "  标签1 (标签)",
             }));
    QVERIFY(window->m_componentTree->topLevelItem(0)->isExpanded());
    QCOMPARE(rowOf(window->m_componentTree, m_inLayout->componentId())->text(0),
             QStringLiteral("按钮1 (按钮)"));
}

void MainWindowTest::nativeTree()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = fixture.create();
    QVERIFY(ZQTest::createProject(window->m_projectManager, "Demo",
                                  fixture.scratchPath("p") + "/Demo", "zqwin"));
    ZQWinDesignCanvas *canvas = window->m_zqwinCanvas;
    canvas->clearComponents();
    ZQWinComponentWidget *form
        = canvas->addComponent(ZQWinControlType::Window, QPointF(0, 0), false);
    QVERIFY(form);
    ZQWinComponentWidget *group
        = canvas->addComponent(ZQWinControlType::GroupBox, QPointF(20, 20), true);
    ZQWinComponentWidget *inside
        = canvas->addComponent(ZQWinControlType::Button, QPointF(10, 30), true);
    inside->setParentItem(group); // a control placed in the group box
    canvas->addComponent(ZQWinControlType::Button, QPointF(200, 30), true);
    canvas->selectComponent(inside, false);
    window->m_centralTabWidget->setCurrentIndex(0); // the project's back-end decides
    window->updateComponentList();

    QCOMPARE(treeLines(window->m_componentTree),
             (QStringList {
                 form->id() + " (窗口)",
                 "  " + group->id() + " (分组框)",
                 "    " + inside->id() + " (按钮) *",
                 "  按钮2 (按钮)",
             }));
}

void MainWindowTest::selectingRowsSelectsComponents()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = legacyDesign(fixture);
    window->m_centralTabWidget->setCurrentIndex(0);
    QTreeWidget *tree = window->m_componentTree;
    // The tree's own signal runs the handler, as a click does.
    rowOf(tree, m_label->componentId())->setSelected(true);
    QCoreApplication::processEvents(); // the tree is rebuilt after the change
    rowOf(tree, m_stray->componentId())->setSelected(true);
    QCoreApplication::processEvents();

    const QList<ComponentWidget *> selected = window->m_designCanvas->selectedComponents();
    QCOMPARE(selected.size(), 2);
    QVERIFY(selected.contains(m_label) && selected.contains(m_stray));
    // The first in the tree's selection order is the one the property panel shows.
    QCOMPARE(window->m_propertyEditor->component(), m_label);
    QCOMPARE(window->m_centralTabWidget->currentIndex(), 1);
    // The rebuilt tree shows both rows selected.
    QVERIFY(rowOf(tree, m_label->componentId())->isSelected());
    QVERIFY(rowOf(tree, m_stray->componentId())->isSelected());
}

void MainWindowTest::canvasSelectionReachesTheTree()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = legacyDesign(fixture);
    window->m_centralTabWidget->setCurrentIndex(0);
    DesignCanvas *canvas = window->m_designCanvas;
    canvas->selectComponent(m_label, false);
    canvas->selectComponent(m_inLayout, true);

    QTreeWidget *tree = window->m_componentTree;
    QVERIFY(rowOf(tree, m_label->componentId())->isSelected());
    QVERIFY(rowOf(tree, m_inLayout->componentId())->isSelected());
    // The tree's handler did not run: it would have switched to the design page.
    QCOMPARE(window->m_centralTabWidget->currentIndex(), 0);
    QCOMPARE(canvas->selectedComponents().size(), 2);
}

void MainWindowTest::menuEntries()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = legacyDesign(fixture);
    QTreeWidget *tree = window->m_componentTree;
    auto menuFor = [&](const QList<ComponentWidget *> &targets) {
        tree->clearSelection();
        for (ComponentWidget *component : targets)
            rowOf(tree, component->componentId())->setSelected(true);
        QTreeWidgetItem *first = rowOf(tree, targets.first()->componentId());
        return window->buildComponentListMenu(tree->visualItemRect(first).center());
    };
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->m_componentListDock->show();

    ComponentWidget *form = window->m_designCanvas->components().first();
    std::unique_ptr<QMenu> menu(menuFor({form}));
    QVERIFY(menu);
    QCOMPARE(entryTexts(menu.get()), (QStringList {"定位到画布", "属性"}));
    menu.reset(menuFor({m_layout}));
    QCOMPARE(entryTexts(menu.get()), (QStringList {"删除", "定位到画布", "属性", "-", "布局"}));
    QCOMPARE(entryTexts(entry(menu.get(), "布局")->menu()),
             (QStringList {"设为水平布局", "设为垂直布局", "-", "取消布局"}));
    menu.reset(menuFor({m_layout, m_label}));
    QCOMPARE(entryTexts(menu.get()), (QStringList {"删除", "定位到画布", "属性", "-", "布局"}));
    QCOMPARE(entryTexts(entry(menu.get(), "布局")->menu()), (QStringList {"取消布局"}));
    menu.reset(menuFor({m_label}));
    QCOMPARE(entryTexts(menu.get()), (QStringList {"删除", "定位到画布", "属性"}));
}

void MainWindowTest::deleteOnLayoutAndButton()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = legacyDesign(fixture);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    window->m_componentListDock->show();
    QTreeWidget *tree = window->m_componentTree;
    tree->clearSelection();
    rowOf(tree, m_layout->componentId())->setSelected(true);
    rowOf(tree, m_stray->componentId())->setSelected(true);
    const QString layoutId = m_layout->componentId();
    std::unique_ptr<QMenu> menu(
        window->buildComponentListMenu(tree->visualItemRect(rowOf(tree, layoutId)).center()));
    QVERIFY(menu);
    entry(menu.get(), "删除")->trigger();

    // The layout is dissolved, its member and the other button stay.
    const QList<ComponentWidget *> left = window->m_designCanvas->components();
    QVERIFY(std::none_of(left.begin(), left.end(),
                         [&](ComponentWidget *c) { return c->componentId() == layoutId; }));
    QVERIFY(left.contains(m_inLayout));
    QVERIFY(left.contains(m_stray));
    QVERIFY(!rowOf(tree, layoutId));
    QCOMPARE(rowOf(tree, m_inLayout->componentId())->parent(), tree->topLevelItem(0));
}

void MainWindowTest::deleteKeyKeepsTheWindow()
{
    ZQTest::MainWindowFixture fixture;
    MainWindow *window = legacyDesign(fixture);
    QTreeWidget *tree = window->m_componentTree;
    ComponentWidget *form = window->m_designCanvas->components().first();
    tree->setCurrentItem(rowOf(tree, form->componentId()));
    const int before = window->m_designCanvas->components().size();
    window->onComponentListDeleteRequested();
    QCOMPARE(window->m_designCanvas->components().size(), before);

    // A button goes; the canvas selection elsewhere is not what is deleted.
    window->m_designCanvas->selectComponent(m_stray, false);
    const QString labelId = m_label->componentId();
    tree->setCurrentItem(rowOf(tree, labelId));
    window->onComponentListDeleteRequested();
    QCOMPARE(window->m_designCanvas->components().size(), before - 1);
    QVERIFY(window->m_designCanvas->components().contains(m_stray));
    QVERIFY(!rowOf(tree, labelId));
}

QTEST_MAIN(MainWindowTest)
#include "tst_components.moc"
