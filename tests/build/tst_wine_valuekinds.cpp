// Progress bars, sliders, tree views and tab controls of a main window built through the
// pipeline and run under wine, both looks: the creation event fills the tree, sets the bar's
// range, adds a page and prints what it reads back; the inspector clicks the second tab (the
// events print the pages), finds that page's controls inside its panel (a group box's contents
// among them), selects a tree item and toggles its box by key (the parent becomes partly
// checked, as the tree synchronises), and moves the slider by key.

#include "controllerharness.h"
#include "inspector.h"
#include "kindtesting.h"
#include "projectrequest.h"
#include "windowsprogram.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;
using BuildTest::Child;
using BuildTest::childrenByText;
using BuildTest::startAndWait;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const mainSource = R"(函数 主窗口.创建完毕() {
    树形视图1.展开节点(树形视图1.取根节点())
    整数 根 = 树形视图1.添加根节点("代码根")
    整数 子 = 树形视图1.添加子节点(根, "代码子")
    进度条1.设置范围(0, 200)
    进度条1.增加(50)
    选项卡1.添加页("第三")
    输出("读回 " + 树形视图1.取节点文本(子) + " " + 到文本(树形视图1.取子节点数(根)) + " " + 到文本(进度条1.取百分比()) + " " + 到文本(选项卡1.取页数()))
}

函数 选项卡1.选项卡切换前(整数 旧页, 整数 新页) 逻辑 {
    输出("切换前 " + 到文本(旧页) + " " + 到文本(新页))
    返回 真
}

函数 选项卡1.选项改变(整数 选中索引) {
    输出("改变 " + 到文本(选中索引))
}

函数 滑块1.值改变(整数 当前值) {
    输出("滑块 " + 到文本(当前值) + " 父 " + 到文本(树形视图1.取选中状态(树形视图1.取根节点())) + " 子 " + 到文本(树形视图1.取选中状态(树形视图1.取第一个子节点(树形视图1.取根节点()))))
}

函数 树形视图1.选择改变(整数 节点) {
    输出("选择 " + 树形视图1.取节点文本(节点))
}

函数 树形视图1.复选框状态改变(整数 节点, 逻辑 选中) {
    输出("勾选 " + 树形视图1.取节点文本(节点) + " " + 到文本(选中))
}
)";

// The main window as each designer hands it over; the page children at the tab's coordinates.
CompilerWindowBuildSpec mainWindow(const QString &backend)
{
    CompilerWindowBuildSpec spec = BuildTest::mainWindowSpec(backend);
    const BuildTest::MainWindowPlacement place(backend);
    const QVariantMap onPage {{u("_parentTabWidget"), u("选项卡1")}, {u("_tabPageIndex"), 1}};
    const auto page = [&](QVariantMap properties) {
        for (auto it = onPage.cbegin(); it != onPage.cend(); ++it)
            properties.insert(it.key(), it.value());
        return properties;
    };
    spec.components = {
        place.window(520, 380, u("数值种类")),
        place.at(ZQ::ProgressBar, "进度条1", 20, 20, 200, 20, {{u("max"), 100}, {u("value"), 50}}),
        place.at(ZQ::Slider, "滑块1", 20, 50, 200, 30, {{u("value"), 10}}),
        place.at(
            ZQ::TreeView, "树形视图1", 20, 90, 200, 200,
            {{u("checkBoxes"), true},
             {u("autoSyncCheckbox"), true},
             {u("treeViewItems"),
              u("[{\"text\":\"根甲\",\"children\":[{\"text\":\"子一\"},{\"text\":\"子二\"}]}]")}}),
        place.at(ZQ::TabWidget, "选项卡1", 240, 20, 260, 280,
                 {{u("tabTitles"), u("第一;第二")}, {u("tabMinWidth"), 90}}),
        // On the second page: a button, a coloured label, and a group box with a check box and
        // a label (the third pass).
        BuildTest::designComponent(ZQ::Button, u("按钮1"), 12, 40, 100, 28,
                                   page({{u("text"), u("页按钮")}})),
        BuildTest::designComponent(
            ZQ::Label, u("标签1"), 12, 80, 120, 24,
            page({{u("text"), u("页标签")}, {u("foreColor"), u("#FF0000")}})),
        BuildTest::designComponent(ZQ::GroupBox, u("分组框1"), 12, 120, 220, 120,
                                   page({{u("text"), u("页分组")}})),
        BuildTest::designComponent(
            ZQ::CheckBox, u("复选框1"), 24, 150, 120, 24,
            page({{u("text"), u("组复选")}, {u("_parentGroupBox"), u("分组框1")}})),
        BuildTest::designComponent(
            ZQ::Label, u("标签2"), 24, 190, 120, 24,
            page({{u("text"), u("组标签")}, {u("_parentGroupBox"), u("分组框1")}})),
    };
    return spec;
}

} // namespace

class TestWineValueKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void kindsRun_data();
    void kindsRun();

private:
    QTemporaryDir m_dir;
};

void TestWineValueKinds::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestWineValueKinds::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

void TestWineValueKinds::kindsRun_data()
{
    BuildTest::archAndBackendRows();
}

void TestWineValueKinds::kindsRun()
{
    QFETCH(QString, arch);
    QFETCH(QString, backend);
    const QString folder = m_dir.filePath(u("%1-%2/Values").arg(backend, arch));
    QVERIFY(BuildTest::writeMainSource(folder, QByteArray(mainSource)));
    const QString exe = folder + u("/build/%1/release/Values.exe").arg(arch);

    QStringList output;
    int exitCode = -100;
    ControllerThread worker;
    const FinishedBuild built = worker.build(BuildTest::projectRequest(
        BuildTest::singleSourceProject(u("Values"), folder, backend), arch, {mainWindow(backend)}));
    QVERIFY2(built.success, qPrintable(built.events.join(u("\n")).right(6000)));
    QCOMPARE(built.output, u("成功: ") + exe);

    ZQ_REQUIRE_ARCH_RUNS(arch);
    QVERIFY2(startAndWait(worker, output, exitCode, u("读回 ")), qPrintable(output.join(u("\n"))));
    const auto said = [&](const QString &line) {
        return QTest::qWaitFor([&] { return output.join(u("\n")).contains(line); }, 20000);
    };
    // The child's text, the root's one child, 100 of 0..200, three pages.
    QVERIFY2(said(u("读回 代码子 1 50 3")), qPrintable(output.join(u("\n"))));

    const QString exeOption = u("exe=") + ZQTest::windowsPath(exe);
    const auto inspect = [&](QStringList steps) {
        steps.prepend(exeOption);
        steps.prepend(u("title=数值种类"));
        steps.prepend(u("wait"));
        return ZQTest::inspect(steps);
    };
    ZQTest::Inspection seen = inspect({u("timeout=30000"), u("children")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    QMap<QString, Child> child;
    Child tab, tree, slider, bar;
    for (const QJsonValue &value : seen.step(1).value(u("children")).toArray()) {
        const Child c = childrenByText({value.toObject()}).first();
        const QString cls = c.cls.toLower();
        if (cls == u("systabcontrol32"))
            tab = c;
        else if (cls == u("systreeview32"))
            tree = c;
        else if (cls == u("msctls_trackbar32"))
            slider = c;
        else if (cls == u("msctls_progress32"))
            bar = c;
    }
    QVERIFY2(tab.hwnd && tree.hwnd && slider.hwnd && bar.hwnd, qPrintable(seen.log));

    // The second tab, as a click of the user: the events name the pages.
    const int tabX = tab.rect.at(0).toInt() + 135;
    const int tabY = tab.rect.at(1).toInt() + 10;
    const ZQTest::Inspection clicked
        = inspect({u("inputclick"), u("x=%1").arg(tabX), u("y=%1").arg(tabY)});
    QVERIFY2(clicked.ok, qPrintable(clicked.log));
    QVERIFY2(said(u("切换前 0 1")), qPrintable(output.join(u("\n"))));
    QVERIFY2(said(u("改变 1")), qPrintable(output.join(u("\n"))));

    // The page's controls stand in its panel, a child of the tab control; the group box's
    // contents in the group box.
    seen = inspect({u("children")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    const QJsonArray list = seen.step(1).value(u("children")).toArray();
    child = childrenByText(list);
    for (const char *text : {"页按钮", "页标签", "页分组", "组复选", "组标签"})
        QVERIFY2(child.contains(u(text)), qPrintable(u(text) + u(" missing: ") + seen.log));
    const qint64 panel = child.value(u("页按钮")).parent;
    QCOMPARE(child.value(u("页标签")).parent, panel);
    QCOMPARE(child.value(u("页分组")).parent, panel);
    QCOMPARE(child.value(u("组复选")).parent, child.value(u("页分组")).hwnd);
    QCOMPARE(child.value(u("组标签")).parent, child.value(u("页分组")).hwnd);
    Child panelWindow;
    for (const QJsonValue &value : list) {
        if (value.toObject().value(u("hwnd")).toVariant().toLongLong() == panel)
            panelWindow = childrenByText({value.toObject()}).first();
    }
    QCOMPARE(panelWindow.cls, u("ZQ_TabPanel"));
    QCOMPARE(panelWindow.parent, tab.hwnd);

    // A tree item selected and its box toggled by key; the parent is then partly checked, which
    // the slider's event prints after the key that moves it.
    const ZQTest::Inspection height
        = inspect({u("send"), u("id=%1").arg(tree.id), u("msg=%1").arg(0x111C), u("wparam=0"),
                   u("lparam=0")});
    QVERIFY2(height.ok, qPrintable(height.log));
    const int row = qMax(12, height.step(1).value(u("result")).toVariant().toInt());
    const int left = tree.rect.at(0).toInt();
    const int top = tree.rect.at(1).toInt();
    // The root by a click on its row, its first child by the down key.
    const ZQTest::Inspection chosen
        = inspect({u("click"), u("x=%1").arg(left + 70), u("y=%1").arg(top + 3 + row / 2)});
    QVERIFY2(chosen.ok, qPrintable(chosen.log));
    QVERIFY2(said(u("选择 根甲")), qPrintable(output.join(u("\n"))));
    const ZQTest::Inspection down
        = inspect({u("key"), u("id=%1").arg(tree.id), u("vk=%1").arg(0x28)});
    QVERIFY2(down.ok, qPrintable(down.log));
    QVERIFY2(said(u("选择 子一")), qPrintable(output.join(u("\n"))));
    // A click on the child's box: it stands left of the text, one indent further in than the
    // root's. Wine's tree reports no box change (NM_TVSTATEIMAGECHANGING) to the window, so
    // 复选框状态改变 stays silent here; the synchronisation follows all the same.
    const ZQTest::Inspection indent
        = inspect({u("send"), u("id=%1").arg(tree.id), u("msg=%1").arg(0x1106), u("wparam=0"),
                   u("lparam=0")});
    QVERIFY2(indent.ok, qPrintable(indent.log));
    const int step = qMax(8, indent.step(1).value(u("result")).toVariant().toInt());
    // The click synchronises the root through a message the program posts to itself while it
    // handles the click: on a loaded machine the key below could arrive before it, so the key
    // waits until the root's box has changed (TVM_GETNEXTITEM for the root, TVM_GETITEMSTATE).
    const ZQTest::Inspection rootItem = inspect(
        {u("send"), u("id=%1").arg(tree.id), u("msg=0x110A"), u("wparam=0"), u("lparam=0")});
    QVERIFY2(rootItem.ok, qPrintable(rootItem.log));
    const qint64 root = rootItem.step(1).value(u("result")).toVariant().toLongLong();
    const auto rootBox = [&] {
        const ZQTest::Inspection state
            = inspect({u("send"), u("id=%1").arg(tree.id), u("msg=0x1127"),
                       u("wparam=%1").arg(root), u("lparam=0xF000")});
        return state.ok ? state.step(1).value(u("result")).toVariant().toLongLong() : -1;
    };
    const qint64 rootBefore = rootBox();
    const ZQTest::Inspection box = inspect({u("click"), u("x=%1").arg(left + 2 + 2 * step + 8),
                                            u("y=%1").arg(top + 3 + row + row / 2)});
    QVERIFY2(box.ok, qPrintable(box.log));
    QVERIFY(QTest::qWaitFor([&] { return rootBox() != rootBefore; }, 20000));
    const ZQTest::Inspection right
        = inspect({u("key"), u("id=%1").arg(slider.id), u("vk=%1").arg(0x27)});
    QVERIFY2(right.ok, qPrintable(right.log));
    QVERIFY2(said(u("滑块 11 父 2 子 1")), qPrintable(output.join(u("\n"))));

    const ZQTest::Inspection closed = inspect({u("close")});
    QVERIFY2(closed.ok, qPrintable(closed.log));
    QTRY_COMPARE_WITH_TIMEOUT(exitCode, 0, 30000);
}

ZQ_HANDOVER_TEST_MAIN(TestWineValueKinds)
#include "tst_wine_valuekinds.moc"
