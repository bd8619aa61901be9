// Combo boxes, list boxes, list views and table views of a main window built through the
// pipeline and run under wine, both looks: the creation event adds items and rows, sets a cell,
// imports a CSV file into the table view and prints what it reads back (the designed rows'
// numeric and logical cells among it); the inspector selects and double-clicks list-box items,
// moves the combo box's selection by key, and clicks a list-view row and a column header.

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

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const mainSource = R"(函数 主窗口.创建完毕() {
    下拉框1.添加项目("蓝")
    下拉框1.选中索引 = 0
    列表框1.添加项目("丁")
    列表视图1.添加行("橙子", "5", "橙")
    列表视图1.设置子项(0, 2, "甜")
    整数 导入 = 表格1.导入csv("@FILE@")
    输出("组合读回 " + 到文本(下拉框1.项目数()) + " " + 下拉框1.取项目文本(2))
    输出("列表读回 " + 到文本(列表框1.项目数()) + " " + 列表框1.取项目文本(3))
    输出("视图读回 " + 到文本(列表视图1.项目数()) + " " + 列表视图1.取项目文本(2, 0) + " " + 列表视图1.取项目文本(1, 1))
    数组 甲 = 列表视图1.取行数据(0)
    输出(甲)
    数组 乙 = 表格1.取行数据(2)
    输出("表格读回 " + 到文本(导入) + " " + 到文本(表格1.项目数()) + " " + 表格1.取项目文本(1, 1))
    输出(乙)
}

函数 下拉框1.选择改变(整数 当前索引, 文本 当前文本) {
    输出("组合 " + 到文本(当前索引) + " " + 当前文本)
}

函数 列表框1.选择改变(整数 当前索引, 文本 当前文本) {
    输出("列表 " + 到文本(当前索引) + " " + 当前文本)
}

函数 列表框1.项目双击(整数 当前索引, 文本 当前文本) {
    输出("双击 " + 到文本(当前索引) + " " + 当前文本)
}

函数 列表视图1.选择改变(整数 行索引, 整数 列索引) {
    输出("视图选 " + 到文本(行索引) + " " + 列表视图1.取项目文本(行索引, 0))
}

函数 列表视图1.列头点击(整数 列索引) {
    输出("列头 " + 到文本(列索引))
}
)";

// The main window as each designer hands it over.
CompilerWindowBuildSpec mainWindow(const QString &backend)
{
    CompilerWindowBuildSpec spec = BuildTest::mainWindowSpec(backend);
    const BuildTest::MainWindowPlacement place(backend);
    spec.components = {
        place.window(640, 420, u("列表种类")),
        place.at(ZQ::ComboBox, "下拉框1", 20, 20, 160, 200, {{u("items"), u("红;绿")}}),
        place.at(ZQ::ListBox, "列表框1", 20, 60, 160, 140,
                 {{u("items"), u("甲;乙;丙")}, {u("selectionMode"), u("扩展选择")}}),
        // Designed columns and rows, a numeric and a logical cell among them.
        place.at(ZQ::ListView, "列表视图1", 200, 20, 260, 180,
                 {{u("listViewHeaders"),
                   u("[{\"title\":\"名称\",\"width\":90},{\"title\":\"数量\",\"width\":70},"
                     "{\"title\":\"备注\",\"width\":80}]")},
                  {u("listViewItems"), u("[[\"苹果\",3,\"红\"],[\"香蕉\",true,\"黄\"]]")}}),
        place.at(ZQ::Table, "表格1", 20, 220, 440, 160,
                 {{u("listViewHeaders"),
                   u("[{\"title\":\"序号\",\"width\":60},{\"title\":\"名称\",\"width\":120},"
                     "{\"title\":\"数量\",\"width\":80}]")}}),
    };
    return spec;
}

} // namespace

class TestWineListKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void kindsRun_data();
    void kindsRun();

private:
    QTemporaryDir m_dir;
    QString m_file; // the CSV file as the program sees it
};

void TestWineListKinds::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_file = BuildTest::programDataFile(m_dir, u("listkinds.csv"), true);
    QVERIFY(!m_file.isEmpty());
}

void TestWineListKinds::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

void TestWineListKinds::kindsRun_data()
{
    BuildTest::archAndBackendRows();
}

void TestWineListKinds::kindsRun()
{
    QFETCH(QString, arch);
    QFETCH(QString, backend);
    const QString folder = m_dir.filePath(u("%1-%2/Lists").arg(backend, arch));
    QVERIFY(
        BuildTest::writeMainSource(folder, u(mainSource).replace(u("@FILE@"), m_file).toUtf8()));
    const QString exe = folder + u("/build/%1/release/Lists.exe").arg(arch);

    ControllerThread worker;
    const FinishedBuild built = worker.build(BuildTest::projectRequest(
        BuildTest::singleSourceProject(u("Lists"), folder, backend), arch, {mainWindow(backend)}));
    QVERIFY2(built.success, qPrintable(built.events.join(u("\n")).right(6000)));
    QCOMPARE(built.output, u("成功: ") + exe);

    ZQ_REQUIRE_ARCH_RUNS(arch);
    QStringList output;
    int exitCode = -100;
    QVERIFY2(BuildTest::startAndWait(worker, output, exitCode, u("表格读回 ")),
             qPrintable(output.join(QString())));
    const auto lines = [&] { return BuildTest::printedLines(output); };
    const auto said = [&](const QString &line) {
        return QTest::qWaitFor([&] { return lines().contains(line); }, ZQTest::wineWaitMs());
    };
    const auto log = [&] { return qPrintable(output.join(QString())); };
    // The added item and row, the cell set over a designed one, the designed numeric and
    // logical cells as their JSON texts; the CSV's header line skipped, its quoted comma and
    // doubled quotes kept, the table numbering its rows.
    QVERIFY2(said(u("组合读回 3 蓝")), log());
    QVERIFY2(said(u("列表读回 4 丁")), log());
    QVERIFY2(said(u("视图读回 3 橙子 true")), log());
    QVERIFY2(said(u("表格读回 3 3 桃,子")), log());
    QVERIFY2(said(u("[\"苹果\", \"3\", \"甜\"]")), log());
    QVERIFY2(said(u("[\"3\", \"说\"好\"\", \"11\"]")), log());

    const QString exeOption = u("exe=") + ZQTest::windowsPath(exe);
    const auto inspect = [&](QStringList steps) {
        steps.prepend(exeOption);
        steps.prepend(u("title=列表种类"));
        steps.prepend(u("wait"));
        return ZQTest::inspect(steps);
    };
    const ZQTest::Inspection seen = inspect({u("timeout=30000"), u("children")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    Child combo, listBox, listView, header;
    for (const Child &c : BuildTest::childrenOf(seen.step(1).value(u("children")).toArray())) {
        const QString cls = c.cls.toLower();
        if (cls == u("combobox"))
            combo = c;
        else if (cls == u("listbox") && c.rect.at(3).toInt() - c.rect.at(1).toInt() > 60)
            listBox = c;
        else if (cls == u("syslistview32")
                 && (!listView.hwnd || c.rect.at(1).toInt() < listView.rect.at(1).toInt()))
            listView = c;
    }
    QVERIFY2(combo.hwnd && listBox.hwnd && listView.hwnd, qPrintable(seen.log));
    for (const Child &c : BuildTest::childrenOf(seen.step(1).value(u("children")).toArray())) {
        if (c.cls.toLower() == u("sysheader32") && c.parent == listView.hwnd)
            header = c;
    }
    QVERIFY2(header.hwnd, qPrintable(seen.log));

    // A list-box item by a click on its row, another by a double click.
    const ZQTest::Inspection itemHeight
        = inspect({u("send"), u("id=%1").arg(listBox.id), u("msg=%1").arg(0x01A1), u("wparam=0"),
                   u("lparam=0")});
    QVERIFY2(itemHeight.ok, qPrintable(itemHeight.log));
    const int item = qMax(10, itemHeight.step(1).value(u("result")).toVariant().toInt());
    const int boxX = listBox.rect.at(0).toInt() + 40;
    const int boxY = listBox.rect.at(1).toInt() + 2;
    QVERIFY(inspect({u("click"), u("x=%1").arg(boxX), u("y=%1").arg(boxY + item + item / 2)}).ok);
    QVERIFY2(said(u("列表 1 乙")), log());
    QVERIFY(inspect({u("dblclick"), u("x=%1").arg(boxX), u("y=%1").arg(boxY + 2 * item + item / 2)})
                .ok);
    QVERIFY2(said(u("双击 2 丙")), log());

    // The combo box's selection one down by key, from the item the creation event chose.
    QVERIFY(inspect({u("key"), u("id=%1").arg(combo.id), u("vk=%1").arg(0x28)}).ok);
    QVERIFY2(said(u("组合 1 绿")), log());

    // The list view's second row below the header (a row's height from the list's own estimate
    // of one and of two rows), then the second column's header.
    const auto approximate = [&](int rows) {
        const ZQTest::Inspection r
            = inspect({u("send"), u("id=%1").arg(listView.id), u("msg=%1").arg(0x1040),
                       u("wparam=%1").arg(rows), u("lparam=%1").arg(0xFFFFFFFFLL)});
        return (r.step(1).value(u("result")).toVariant().toLongLong() >> 16) & 0xFFFF;
    };
    const int row = qMax(12, int(approximate(2) - approximate(1)));
    const int rowY = header.rect.at(3).toInt() + row + row / 2;
    QVERIFY(
        inspect({u("click"), u("x=%1").arg(listView.rect.at(0).toInt() + 30), u("y=%1").arg(rowY)})
            .ok);
    QVERIFY2(said(u("视图选 1 香蕉")), log());
    const int headerY = (header.rect.at(1).toInt() + header.rect.at(3).toInt()) / 2;
    QVERIFY(inspect({u("click"), u("x=%1").arg(header.rect.at(0).toInt() + 90 + 30),
                     u("y=%1").arg(headerY)})
                .ok);
    QVERIFY2(said(u("列头 1")), log());

    const QString screenshot = m_dir.filePath(u("listkinds-%1-%2.bmp").arg(backend, arch));
    const ZQTest::Inspection looked
        = inspect({u("screenshot"), u("file=") + ZQTest::windowsPath(screenshot)});
    QVERIFY2(looked.ok, qPrintable(looked.log));
    const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    if (!keep.isEmpty())
        QFile::copy(screenshot, QDir(keep).filePath(QFileInfo(screenshot).fileName()));

    const ZQTest::Inspection closed = inspect({u("close")});
    QVERIFY2(closed.ok, qPrintable(closed.log));
    QTRY_COMPARE_WITH_TIMEOUT(exitCode, 0, 30000);
}

ZQ_HANDOVER_TEST_MAIN(TestWineListKinds)
#include "tst_wine_listkinds.moc"
