// A project AllKinds built through the controller and run under wine, both looks: a click on
// 按钮1 of the main window loads the secondary window 设置, whose controls of several kinds (a
// group box with a check box inside, a layout with a text box, a slider, a list view and a tab
// control with a button on its second page) stand in their parents at their design positions;
// the inspector drives them by input and each event line arrives once; WM_CLOSE hides 设置 and a
// second load raises its creation event again; WM_CLOSE on the main window ends the run with 0.
//
// Still to come here: every kind in the main window with its methods read back, the x86 runs.

#include "controllerharness.h"
#include "inspector.h"
#include "kindtesting.h"
#include "projectrequest.h"
#include "windowsprogram.h"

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
    输出("主窗口 创建完毕")
}

函数 按钮1.单击() {
    输出("加载 设置")
    载入("设置")
}

函数 设置.创建完毕() {
    输出("设置 创建完毕")
}

函数 设置按钮.单击() {
    输出("设置按钮 单击")
}

函数 页按钮.单击() {
    输出("页按钮 单击")
}

函数 组复选.单击() {
    输出("组复选 单击")
}

函数 设置滑块.值改变(整数 当前值) {
    输出("设置滑块 " + 到文本(当前值))
}
)";

// The secondary window as its designer hands it over: the legacy designer at designer
// coordinates below a caption 30 high, the native one window-local below its 40 high title bar.
CompilerWindowBuildSpec settingsWindow(const QString &backend)
{
    const BuildTest::MainWindowPlacement place(backend);
    CompilerWindowBuildSpec spec;
    spec.windowName = u("设置");
    spec.uiFile = place.native ? u("ui/设置.zqwin") : u("ui/设置.zui");
    const QVariantMap onPage {{u("_parentTabWidget"), u("设置选项卡")}, {u("_tabPageIndex"), 1}};
    spec.components = {
        BuildTest::designComponent(ZQ::Window, u("设置"), place.ox, place.oy, 520, 360,
                                   {{u("text"), u("设置窗口")}}),
        place.at(ZQ::Button, "设置按钮", 20, 20, 100, 28, {{u("text"), u("设置按钮")}}),
        place.at(ZQ::GroupBox, "设置分组", 20, 60, 200, 80, {{u("text"), u("设置分组")}}),
        place.at(ZQ::CheckBox, "组复选", 30, 90, 120, 24,
                 {{u("text"), u("组复选")}, {u("_parentGroupBox"), u("设置分组")}}),
        place.at(ZQ::HorizontalLayout, "设置行", 20, 150, 200, 40),
        place.at(ZQ::TextBox, "设置文本", 30, 155, 150, 26,
                 {{u("text"), u("文本甲")}, {u("_parentLayout"), u("设置行")}}),
        place.at(ZQ::Slider, "设置滑块", 20, 200, 200, 30, {{u("value"), 10}}),
        place.at(ZQ::ListView, "设置列表", 20, 240, 200, 100),
        place.at(ZQ::TabWidget, "设置选项卡", 240, 20, 260, 240, {{u("tabTitles"), u("一;二")}}),
        [&] {
            QVariantMap p = onPage;
            p.insert(u("text"), u("页按钮"));
            return BuildTest::designComponent(ZQ::Button, u("页按钮"), 12, 40, 100, 28, p);
        }(),
    };
    return spec;
}

CompilerWindowBuildSpec mainWindow(const QString &backend)
{
    CompilerWindowBuildSpec spec = BuildTest::mainWindowSpec(backend);
    const BuildTest::MainWindowPlacement place(backend);
    spec.components = {
        place.window(400, 200, u("全部种类")),
        place.at(ZQ::Button, "按钮1", 20, 20, 120, 30, {{u("text"), u("打开设置")}}),
    };
    return spec;
}

} // namespace

class TestWineAllKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void secondaryWindowRuns_data();
    void secondaryWindowRuns();

private:
    QTemporaryDir m_dir;
};

void TestWineAllKinds::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestWineAllKinds::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

// One program per look, x64 (the x86 runs are still to come).
void TestWineAllKinds::secondaryWindowRuns_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<int>("buttonY");
    // The legacy designer's records lose the window's origin and caption; the native designer's
    // are window-local and kept as they are, its title bar's 40 included.
    QTest::newRow("x64 win32") << u("win32") << 20;
    QTest::newRow("x64 zqwin") << u("zqwin") << 60;
}

void TestWineAllKinds::secondaryWindowRuns()
{
    QFETCH(QString, backend);
    QFETCH(int, buttonY);
    const QString arch = u("x64");
    const QString folder = m_dir.filePath(u("%1-%2/AllKinds").arg(backend, arch));
    QVERIFY(BuildTest::writeMainSource(folder, QByteArray(mainSource)));
    const QString exe = folder + u("/build/%1/release/AllKinds.exe").arg(arch);

    QStringList output;
    int exitCode = -100;
    ControllerThread worker;
    const FinishedBuild built = worker.build(
        BuildTest::projectRequest(BuildTest::singleSourceProject(u("AllKinds"), folder, backend),
                                  arch, {mainWindow(backend), settingsWindow(backend)}));
    QVERIFY2(built.success, qPrintable(built.events.join(u("\n")).right(6000)));
    QCOMPARE(built.output, u("成功: ") + exe);

    QVERIFY2(startAndWait(worker, output, exitCode, u("主窗口 创建完毕")),
             qPrintable(output.join(u("\n"))));
    const auto count = [&](const QString &line) { return output.join(QString()).count(line); };
    const auto saidTimes = [&](const QString &line, int times) {
        return QTest::qWaitFor([&] { return count(line) >= times; }, 20000) && count(line) == times;
    };
    const QString exeOption = u("exe=") + ZQTest::windowsPath(exe);
    const auto inspect = [&](const char *title, QStringList steps) {
        steps.prepend(exeOption);
        steps.prepend(u("title=") + u(title));
        steps.prepend(u("wait"));
        return ZQTest::inspect(steps);
    };

    // 按钮1 loads 设置: its creation event once.
    ZQTest::Inspection seen = inspect("全部种类", {u("timeout=30000"), u("children")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    const Child opener
        = childrenByText(seen.step(1).value(u("children")).toArray()).value(u("打开设置"));
    QVERIFY2(opener.hwnd, qPrintable(seen.log));
    seen = inspect("全部种类", {u("click"), u("id=%1").arg(opener.id)});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    QVERIFY2(saidTimes(u("设置 创建完毕"), 1), qPrintable(output.join(u("\n"))));

    // Its controls in their parents, at their design positions in them.
    seen = inspect("设置窗口", {u("timeout=30000"), u("children")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    const QJsonArray children = seen.step(1).value(u("children")).toArray();
    const QMap<QString, Child> child = childrenByText(children);
    for (const char *text : {"设置按钮", "设置分组", "组复选", "文本甲"})
        QVERIFY2(child.contains(u(text)), qPrintable(u(text) + u(" missing: ") + seen.log));
    // The window's own controls have the window as parent, the button among them.
    const qint64 windowHandle = child.value(u("设置按钮")).parent;
    QVERIFY(windowHandle != 0);
    QCOMPARE(child.value(u("设置分组")).parent, windowHandle);
    QCOMPARE(child.value(u("组复选")).parent, child.value(u("设置分组")).hwnd);
    Child slider, list, tab, row;
    for (const QJsonValue &value : children) {
        const Child c = childrenByText({value.toObject()}).first();
        const QString cls = c.cls.toLower();
        if (cls == u("msctls_trackbar32"))
            slider = c;
        else if (cls == u("syslistview32"))
            list = c;
        else if (cls == u("systabcontrol32"))
            tab = c;
        else if (c.hwnd == child.value(u("文本甲")).parent)
            row = c;
    }
    QVERIFY2(slider.hwnd && list.hwnd && tab.hwnd && row.hwnd, qPrintable(seen.log));
    QCOMPARE(slider.parent, windowHandle);
    QCOMPARE(list.parent, windowHandle);
    QCOMPARE(tab.parent, windowHandle);
    QCOMPARE(row.parent, windowHandle);
    // At 96 DPI: the button at its place in the client area; the check box 10, 30 into its box.
    const Child button = child.value(u("设置按钮"));
    QCOMPARE(button.rect.at(0).toInt(), 20);
    QCOMPARE(button.rect.at(1).toInt(), buttonY);
    const Child box = child.value(u("设置分组"));
    const Child check = child.value(u("组复选"));
    QCOMPARE(check.rect.at(0).toInt() - box.rect.at(0).toInt(), 10);
    QCOMPARE(check.rect.at(1).toInt() - box.rect.at(1).toInt(), 30);

    // Input: a click on the button, on the check box and in the slider's channel.
    seen = inspect("设置窗口", QStringList {u("click")} + BuildTest::pointIn(button, 0.5, 0.5));
    QVERIFY2(seen.ok, qPrintable(seen.log));
    QVERIFY2(saidTimes(u("设置按钮 单击"), 1), qPrintable(output.join(u("\n"))));
    seen = inspect("设置窗口", QStringList {u("click")} + BuildTest::pointIn(check, 0.2, 0.5));
    QVERIFY2(seen.ok, qPrintable(seen.log));
    QVERIFY2(saidTimes(u("组复选 单击"), 1), qPrintable(output.join(u("\n"))));
    const ZQTest::Inspection focused
        = inspect("设置窗口", QStringList {u("click")} + BuildTest::pointIn(slider, 0.5, 0.5));
    QVERIFY2(focused.ok, qPrintable(focused.log));
    QVERIFY2(QTest::qWaitFor([&] { return count(u("设置滑块 ")) >= 1; }, 20000),
             qPrintable(output.join(u("\n"))));

    // The page button: the second tab by a click of the user, then the button on its page.
    seen = inspect("设置窗口",
                   {u("inputclick"), u("x=%1").arg(tab.rect.at(0).toInt() + 60),
                    u("y=%1").arg(tab.rect.at(1).toInt() + 10)});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    seen = inspect("设置窗口", {u("sleep"), u("ms=500"), u("children")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    const Child pageButton
        = childrenByText(seen.step(2).value(u("children")).toArray()).value(u("页按钮"));
    QVERIFY2(pageButton.hwnd, qPrintable(seen.log));
    seen = inspect("设置窗口", QStringList {u("click")} + BuildTest::pointIn(pageButton, 0.5, 0.5));
    QVERIFY2(seen.ok, qPrintable(seen.log));
    QVERIFY2(saidTimes(u("页按钮 单击"), 1), qPrintable(output.join(u("\n"))));

    // WM_CLOSE hides 设置; loading it again raises its creation event a second time.
    seen = inspect("设置窗口", {u("close")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    seen = inspect("全部种类", {u("sleep"), u("ms=500"), u("click"), u("id=%1").arg(opener.id)});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    QVERIFY2(saidTimes(u("设置 创建完毕"), 2), qPrintable(output.join(u("\n"))));
    QCOMPARE(count(u("设置按钮 单击")), 1);

    seen = inspect("全部种类", {u("close")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    QTRY_COMPARE_WITH_TIMEOUT(exitCode, 0, 30000);
}

ZQ_HANDOVER_TEST_MAIN(TestWineAllKinds)
#include "tst_wine_allkinds.moc"
