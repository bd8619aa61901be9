// A project AllKinds built through the controller and run under wine, both looks and both
// architectures (x86 where the host runs it): its main window holds every kind the designers
// offer, the secondary window 设置 one control of each kind. The main window's creation event
// calls methods of every kind and prints what they read back (checked line by line); the
// inspector finds every control inside its parent at its design position, drives each kind by
// input (clicks, keys, double and right clicks; those the tree and list views hit-test at the
// cursor as the system's input) and every event line arrives once, with its arguments, in order.
// A click on 按钮1 loads 设置 (加载窗口), whose controls are driven the same way; WM_CLOSE hides
// it, a second load raises its creation event again, and WM_CLOSE on the main window ends the run
// with 0. Screenshots of both windows land in ZQ_KEEP_SCREENSHOTS when it names a folder.

#include "controllerharness.h"
#include "inspector.h"
#include "kindtesting.h"
#include "projectrequest.h"
#include "windowsprogram.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QPoint>
#include <QTemporaryDir>

#include <QtTest>
#include <functional>

using namespace ControllerTest;
using BuildTest::Child;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QVariantMap props(std::initializer_list<std::pair<const char *, QVariant>> pairs)
{
    QVariantMap map;
    for (const auto &pair : pairs)
        map.insert(u(pair.first), pair.second);
    return map;
}

const QString listHeaders
    = u("[{\"title\":\"名称\",\"width\":90},{\"title\":\"数量\",\"width\":70}]");
const QString listRows = u("[[\"苹果\",\"3\"],[\"香蕉\",\"4\"]]");
const QString treeItems
    = u("[{\"text\":\"根甲\",\"children\":[{\"text\":\"子一\"},{\"text\":\"子二\"}]}]");

// The main window as each designer hands it over: every kind, the tab control with controls on
// both pages and a group box on its second page, the three layouts holding controls and a
// spring each in two of them.
CompilerWindowBuildSpec mainWindow(const QString &backend, const QString &picture)
{
    CompilerWindowBuildSpec spec = BuildTest::mainWindowSpec(backend);
    const BuildTest::MainWindowPlacement place(backend);
    const auto onPage = [](int page, QVariantMap p) {
        p.insert(u("_parentTabWidget"), u("选项卡1"));
        p.insert(u("_tabPageIndex"), page);
        return p;
    };
    spec.components = {
        place.window(960, 470, u("全部种类")),
        place.at(ZQ::Button, "按钮1", 20, 10, 100, 28, props({{"text", u("打开设置")}})),
        place.at(ZQ::Label, "标签1", 130, 12, 90, 24, props({{"text", u("标签甲")}})),
        place.at(ZQ::TextBox, "文本框1", 20, 50, 200, 24, props({{"text", u("文本甲")}})),
        place.at(ZQ::TextArea, "多行文本框1", 20, 84, 200, 60, props({{"text", u("多行甲")}})),
        place.at(ZQ::RichEdit, "富文本框1", 20, 154, 200, 60, props({{"text", u("富甲")}})),
        place.at(ZQ::SuperTextBox, "超级文本框1", 20, 224, 200, 80, props({{"text", u("超甲")}})),
        place.at(ZQ::GroupBox, "分组框1", 20, 314, 200, 70, props({{"text", u("分组甲")}})),
        place.at(ZQ::CheckBox, "复选框1", 30, 340, 150, 24,
                 props({{"text", u("复选甲")}, {"_parentGroupBox", u("分组框1")}})),
        place.at(ZQ::RadioButton, "单选框1", 20, 394, 90, 24,
                 props({{"text", u("单选甲")}, {"checked", true}})),
        place.at(ZQ::RadioButton, "单选框2", 120, 394, 90, 24, props({{"text", u("单选乙")}})),
        place.at(ZQ::ComboBox, "下拉框1", 240, 10, 200, 26, props({{"items", u("红;绿;蓝")}})),
        place.at(ZQ::ListBox, "列表框1", 240, 50, 200, 80, props({{"items", u("甲;乙;丙")}})),
        place.at(ZQ::ProgressBar, "进度条1", 240, 140, 200, 20,
                 props({{"max", 100}, {"value", 20}})),
        place.at(ZQ::Slider, "滑块1", 240, 170, 200, 30, props({{"value", 10}})),
        place.at(ZQ::TreeView, "树形视图1", 240, 210, 200, 120,
                 props({{"treeViewItems", treeItems}})),
        place.at(ZQ::DrawingCanvas, "画布1", 240, 340, 90, 60,
                 props({{"backColor", u("#FFFFFF")}})),
        place.at(ZQ::PictureBox, "图片框1", 340, 340, 64, 64,
                 props({{"imagePath", picture}, {"imageScaleMode", u("拉伸")}})),
        place.at(ZQ::Panel, "面板1", 240, 410, 200, 30,
                 props({{"text", u("面板甲")}, {"backColor", u("#DDEEFF")}})),
        place.at(ZQ::ListView, "列表视图1", 460, 10, 260, 110,
                 props({{"listViewHeaders", listHeaders}, {"listViewItems", listRows}})),
        place.at(ZQ::Table, "表格1", 460, 130, 260, 100, props({{"listViewHeaders", listHeaders}})),
        place.at(ZQ::TabWidget, "选项卡1", 460, 240, 260, 170,
                 props({{"tabTitles", u("第一;第二")}, {"tabMinWidth", 90}})),
        BuildTest::designComponent(ZQ::Button, u("页按钮"), 12, 40, 100, 28,
                                   onPage(0, props({{"text", u("页按钮")}}))),
        BuildTest::designComponent(ZQ::Label, u("页标签"), 12, 40, 100, 24,
                                   onPage(1, props({{"text", u("页标签")}}))),
        BuildTest::designComponent(ZQ::GroupBox, u("页分组"), 12, 70, 200, 70,
                                   onPage(1, props({{"text", u("页分组")}}))),
        BuildTest::designComponent(
            ZQ::CheckBox, u("组复选"), 24, 100, 120, 24,
            onPage(1, props({{"text", u("组复选")}, {"_parentGroupBox", u("页分组")}}))),
        place.at(ZQ::HorizontalLayout, "水平布局1", 740, 10, 200, 44),
        [&] {
            ZQ::DesignComponent c
                = place.at(ZQ::Button, "按钮2", 750, 16, 90, 30,
                           props({{"text", u("按钮乙")}, {"_parentLayout", u("水平布局1")}}));
            // The designer records the handlers made from its event list.
            for (const char *event : {"双击", "鼠标进入", "鼠标离开", "获得焦点", "失去焦点"})
                c.eventHandlers.insert(u(event), u("按钮2_") + u(event));
            return c;
        }(),
        place.at(ZQ::HorizontalSpacer, "水平弹簧1", 850, 16, 80, 30,
                 props({{"_parentLayout", u("水平布局1")}})),
        place.at(ZQ::VerticalLayout, "垂直布局1", 740, 64, 200, 100),
        place.at(ZQ::Label, "标签2", 750, 70, 100, 24,
                 props({{"text", u("标签丙")}, {"_parentLayout", u("垂直布局1")}})),
        place.at(ZQ::VerticalSpacer, "垂直弹簧1", 750, 100, 100, 50,
                 props({{"_parentLayout", u("垂直布局1")}})),
        place.at(ZQ::GridLayout, "网格布局1", 740, 174, 200, 60),
        place.at(ZQ::CheckBox, "复选框2", 750, 180, 120, 24,
                 props({{"text", u("复选乙")}, {"_parentLayout", u("网格布局1")}})),
    };
    return spec;
}

// The secondary window as its designer hands it over (its own records, placed as the main
// window's are): one control of each kind.
CompilerWindowBuildSpec settingsWindow(const QString &backend, const QString &picture)
{
    const BuildTest::MainWindowPlacement place(backend);
    CompilerWindowBuildSpec spec;
    spec.windowName = u("设置");
    spec.uiFile = place.native ? u("ui/设置.zqwin") : u("ui/设置.zui");
    const auto onPage = [](int page, QVariantMap p) {
        p.insert(u("_parentTabWidget"), u("设选项卡"));
        p.insert(u("_tabPageIndex"), page);
        return p;
    };
    spec.components = {
        // A client area of 760 x 420: the native designer's window holds its title band too.
        BuildTest::designComponent(ZQ::Window, u("设置"), place.ox, place.oy, 760,
                                   place.native ? 460 : 420, props({{"text", u("设置窗口")}})),
        place.at(ZQ::Button, "设按钮", 20, 10, 100, 28, props({{"text", u("设按钮")}})),
        place.at(ZQ::Label, "设标签", 130, 12, 90, 24, props({{"text", u("设标签")}})),
        place.at(ZQ::TextBox, "设文本", 20, 50, 200, 24, props({{"text", u("设文本")}})),
        place.at(ZQ::TextArea, "设多行", 20, 84, 200, 50, props({{"text", u("设多行")}})),
        place.at(ZQ::RichEdit, "设富文本", 20, 144, 200, 50, props({{"text", u("设富文本")}})),
        place.at(ZQ::SuperTextBox, "设超级", 20, 204, 200, 60, props({{"text", u("设超级")}})),
        place.at(ZQ::GroupBox, "设分组", 20, 274, 200, 60, props({{"text", u("设分组")}})),
        place.at(ZQ::CheckBox, "设组复选", 30, 300, 150, 24,
                 props({{"text", u("设组复选")}, {"_parentGroupBox", u("设分组")}})),
        place.at(ZQ::CheckBox, "设复选", 20, 344, 90, 24, props({{"text", u("设复选")}})),
        place.at(ZQ::RadioButton, "设单选", 120, 344, 90, 24, props({{"text", u("设单选")}})),
        place.at(ZQ::ComboBox, "设下拉", 240, 10, 200, 26, props({{"items", u("子;丑")}})),
        place.at(ZQ::ListBox, "设列表", 240, 50, 200, 60, props({{"items", u("寅;卯")}})),
        place.at(ZQ::ProgressBar, "设进度", 240, 120, 200, 20, props({{"value", 30}})),
        place.at(ZQ::Slider, "设滑块", 240, 150, 200, 30, props({{"value", 10}})),
        place.at(ZQ::TreeView, "设树", 240, 190, 200, 90, props({{"treeViewItems", treeItems}})),
        place.at(ZQ::DrawingCanvas, "设画布", 240, 290, 90, 50,
                 props({{"backColor", u("#FFFFFF")}})),
        place.at(ZQ::PictureBox, "设图片", 340, 290, 50, 50,
                 props({{"imagePath", picture}, {"imageScaleMode", u("拉伸")}})),
        place.at(ZQ::Panel, "设面板", 240, 350, 200, 30,
                 props({{"text", u("设面板")}, {"backColor", u("#DDEEFF")}})),
        place.at(ZQ::ListView, "设视图", 460, 10, 280, 100,
                 props({{"listViewHeaders", listHeaders}, {"listViewItems", listRows}})),
        place.at(ZQ::Table, "设表格", 460, 120, 280, 80,
                 props({{"listViewHeaders", listHeaders}, {"listViewItems", listRows}})),
        place.at(ZQ::TabWidget, "设选项卡", 460, 210, 280, 120,
                 props({{"tabTitles", u("甲页;乙页")}, {"tabMinWidth", 90}})),
        BuildTest::designComponent(ZQ::Button, u("设页按钮"), 12, 40, 100, 28,
                                   onPage(1, props({{"text", u("设页按钮")}}))),
        place.at(ZQ::HorizontalLayout, "设水平", 460, 340, 280, 40),
        place.at(ZQ::Button, "设布局按钮", 470, 345, 100, 30,
                 props({{"text", u("设布局按钮")}, {"_parentLayout", u("设水平")}})),
        place.at(ZQ::HorizontalSpacer, "设弹簧", 580, 345, 100, 30,
                 props({{"_parentLayout", u("设水平")}})),
    };
    return spec;
}

// Inspector steps on a child: verb at a point of it (fractions of its size), verb on its
// handle with further options, and a click of the system's input at an offset in it.
QStringList at(const char *verb, const Child &c, double fx, double fy)
{
    return QStringList {u(verb)} + BuildTest::pointIn(c, fx, fy);
}

QStringList by(const char *verb, const Child &c, const QStringList &options)
{
    return QStringList {u(verb), u("hwnd=%1").arg(c.hwnd)} + options;
}

QStringList real(const Child &c, int dx, int dy, const QStringList &options = {})
{
    return QStringList {u("inputclick"), u("x=%1").arg(c.rect.at(0).toInt() + dx),
                        u("y=%1").arg(c.rect.at(1).toInt() + dy)}
    + options;
}

// The screen position of a window's client area from the inspector's wait step (its window
// rectangle and client size, the frame equal on the sides and below).
QPoint clientOrigin(const QJsonObject &wait)
{
    const QJsonArray rect = wait.value(u("rect")).toArray();
    const QJsonArray client = wait.value(u("client")).toArray();
    const int border = (rect.at(2).toInt() - rect.at(0).toInt() - client.at(0).toInt()) / 2;
    return {rect.at(0).toInt() + border, rect.at(3).toInt() - border - client.at(1).toInt()};
}

// The children of a window as the inspector lists them, found by "text:T", by "class:C:n" (the
// n-th of the class) or by "parent:T" (the window holding the child of text T).
class KindLayout
{
public:
    explicit KindLayout(const QJsonArray &children)
        : m_children(BuildTest::childrenOf(children))
    {
        for (const QJsonValue &value : children)
            m_texts << value.toObject().value(u("text")).toString();
    }

    Child child(const char *key) const
    {
        const QStringList parts = u(key).split(QLatin1Char(':'));
        if (parts.value(0) == u("parent")) {
            const qint64 parent = child(qPrintable(u("text:") + parts.value(1))).parent;
            for (const Child &c : m_children) {
                if (c.hwnd == parent)
                    return c;
            }
            return Child();
        }
        int n = parts.value(2).toInt();
        for (int i = 0; i < m_children.size(); ++i) {
            const bool match = parts.value(0) == u("text")
                ? m_texts.at(i) == parts.value(1)
                : m_children.at(i).cls.compare(parts.value(1), Qt::CaseInsensitive) == 0;
            if (match && n-- == 0)
                return m_children.at(i);
        }
        return Child();
    }

    struct Place
    {
        const char *key;
        const char *parent; // "" for the window
        int x;
        int y;
    };

    // What stands elsewhere than in its parent at (x, y) of the parent's client area (`band`
    // lower on the window itself); "" when everything is where it was designed.
    QString misplaced(qint64 window, int band, const QList<Place> &places) const
    {
        QStringList wrong;
        for (const Place &place : places) {
            const Child c = child(place.key);
            const bool onWindow = !*place.parent;
            const Child parent = onWindow ? Child() : child(place.parent);
            const qint64 parentHandle = onWindow ? window : parent.hwnd;
            if (!c.hwnd || !parentHandle) {
                wrong << u("%1 missing").arg(u(place.key));
                continue;
            }
            const int x = c.rect.at(0).toInt() - (onWindow ? 0 : parent.rect.at(0).toInt());
            const int y = c.rect.at(1).toInt() - (onWindow ? band : parent.rect.at(1).toInt());
            if (c.parent != parentHandle || x != place.x || y != place.y)
                wrong << u("%1 at %2, %3 in %4 (expected %5, %6 in %7)")
                             .arg(u(place.key))
                             .arg(x)
                             .arg(y)
                             .arg(c.parent)
                             .arg(place.x)
                             .arg(place.y)
                             .arg(parentHandle);
        }
        return wrong.join(u("\n"));
    }

private:
    QList<Child> m_children;
    QStringList m_texts;
};

// Input for one window, run as one inspector call, and the event lines it is to print: each in
// the order given, each as many times as given (other events' lines may come between them).
struct Drive
{
    QStringList steps;
    QStringList expected;

    void add(const QStringList &action, std::initializer_list<QString> lines)
    {
        steps << action << u("sleep") << u("ms=250");
        for (const QString &line : lines)
            expected << line;
    }
    void add(const QStringList &action, std::initializer_list<const char *> lines)
    {
        steps << action << u("sleep") << u("ms=250");
        for (const char *line : lines)
            expected << u(line);
    }

    // What is wrong with the lines printed from `mark` on once they are all there (or the wait
    // ran out): "" when nothing is.
    QString waitForLines(const std::function<QStringList()> &lines, int mark) const
    {
        const auto inOrder = [&](const QStringList &seen) {
            int from = 0;
            for (const QString &line : expected) {
                from = seen.indexOf(line, from);
                if (from < 0)
                    return false;
                ++from;
            }
            return true;
        };
        const bool arrived
            = QTest::qWaitFor([&] { return inOrder(lines().mid(mark)); }, ZQTest::wineWaitMs());
        const QStringList seen = lines().mid(mark);
        QStringList wrong;
        if (!arrived)
            wrong << u("not every line arrived in order");
        for (const QString &line : expected) {
            if (seen.count(line) != expected.count(line))
                wrong << u("%1: %2 times, expected %3")
                             .arg(line)
                             .arg(seen.count(line))
                             .arg(expected.count(line));
        }
        wrong.removeDuplicates();
        if (wrong.isEmpty())
            return QString();
        return wrong.join(u("\n")) + u("\nexpected:\n  ") + expected.join(u("\n  "))
            + u("\nprinted:\n  ") + seen.join(u("\n  "));
    }
};

} // namespace

class TestWineAllKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void allKindsRun_data();
    void allKindsRun();

private:
    // Runs the built program through worker and drives both windows.
    // output and exitCode are the caller's, declared before the worker: the controller's
    // signals reach them until the worker is gone.
    void drive(ControllerThread &worker, QStringList &output, int &exitCode, const QString &exe,
               const QString &arch, const QString &backend);

    QTemporaryDir m_dir;
    QString m_picture; // the PNG as the program sees it
};

void TestWineAllKinds::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_picture = BuildTest::programDataFile(m_dir, u("picture_red16.png"), false);
    QVERIFY(!m_picture.isEmpty());
}

void TestWineAllKinds::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

void TestWineAllKinds::allKindsRun_data()
{
    BuildTest::archAndBackendRows();
}

void TestWineAllKinds::allKindsRun()
{
    QFETCH(QString, arch);
    QFETCH(QString, backend);
    const QString folder = m_dir.filePath(u("%1-%2/AllKinds").arg(backend, arch));
    QFile source(QStringLiteral(ZQ_TEST_DATA_DIR "/allkinds/main.zc"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QVERIFY(BuildTest::writeMainSource(folder, source.readAll()));
    const QString exe = folder + u("/build/%1/release/AllKinds.exe").arg(arch);

    const CompilerBuildRequest request = BuildTest::projectRequest(
        BuildTest::singleSourceProject(u("AllKinds"), folder, backend), arch,
        {mainWindow(backend, m_picture), settingsWindow(backend, m_picture)});
    QStringList output;
    int exitCode = -100;
    ControllerThread worker;
    const FinishedBuild built = worker.build(request);
    QVERIFY2(built.success, qPrintable(built.events.join(u("\n")).right(8000)));
    QCOMPARE(built.output, u("成功: ") + exe);
    qInfo("build (%s, %s): %.1f s", qPrintable(arch), qPrintable(backend),
          built.elapsedMs / 1000.0);
    ZQ_REQUIRE_ARCH_RUNS(arch);
    drive(worker, output, exitCode, exe, arch, backend);
}

void TestWineAllKinds::drive(ControllerThread &worker, QStringList &output, int &exitCode,
                             const QString &exe, const QString &arch, const QString &backend)
{
    QVERIFY2(BuildTest::startAndWait(worker, output, exitCode, u("主窗口 创建完毕")),
             qPrintable(output.join(QString())));
    const auto lines = [&] { return BuildTest::printedLines(output); };
    // The creation event's read-backs, line by line (appending raises the text boxes' change
    // event; the rich text box appends with its events held back).
    const QStringList created {
        u("按钮 打开设置 提示甲 100"),
        u("标签 标签乙"),
        u("文本框 文本甲"),
        u("多行文本框1 内容改变"),
        u("多行 2 第二行"),
        u("富文本 2 2"),
        u("超级文本框1 内容改变"),
        u("超级 2 超二"),
        u("复选 真 复选甲"),
        u("单选 真 假"),
        u("下拉 3 4 紫 1"),
        u("列表 4 丁 假"),
        u("进度 35"),
        u("滑块 2 10"),
        u("树 子丙 1 真"),
        u("视图 3 橙子 七 2"),
        u("表格 1 桃"),
        u("选项卡 3 第三 0"),
        u("画布 16777215"),
        u("图片 拉伸"),
        u("分组 分组甲"),
        u("面板 200"),
        u("主窗口 创建完毕"),
    };
    QCOMPARE(lines(), created);

    const QString exeOption = u("exe=") + ZQTest::windowsPath(exe);
    const auto inspect = [&](const char *title, QStringList steps) {
        steps.prepend(exeOption);
        steps.prepend(u("title=") + u(title));
        steps.prepend(u("wait"));
        return ZQTest::inspect(steps);
    };
    const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    const auto screenshot = [&](const char *title, const QString &name) {
        const QString file = m_dir.filePath(u("%1-%2-%3.bmp").arg(name, backend, arch));
        const ZQTest::Inspection shot
            = inspect(title, {u("screenshot"), u("file=") + ZQTest::windowsPath(file)});
        if (shot.ok && !keep.isEmpty())
            QImage(file).save(QDir(keep).filePath(QFileInfo(file).completeBaseName() + u(".png")));
        return shot;
    };

    // Every control in its parent at its design position there.
    ZQTest::Inspection seen = inspect("全部种类", {u("timeout=30000"), u("children")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    const QJsonObject mainWait = seen.step(0);
    const QJsonArray mainList = seen.step(1).value(u("children")).toArray();
    const KindLayout main(mainList);
    const qint64 mainHandle = mainWait.value(u("hwnd")).toVariant().toLongLong();
    // The native look draws its title band inside the main window, above its controls.
    const int band = backend == u("zqwin") ? 40 : 0;
    QString misplaced = main.misplaced(
        mainHandle, band,
        {{"text:打开设置", "", 20, 10},
         {"text:标签乙", "", 130, 12},
         {"class:Edit:0", "", 20, 50},
         {"class:Edit:1", "", 20, 84},
         {"class:RichEdit50W:0", "", 20, 154},
         {"class:ZQ_VirtualTextBox:0", "", 20, 224},
         {"text:分组甲", "", 20, 314},
         {"text:复选甲", "text:分组甲", 10, 26},
         {"text:单选甲", "", 20, 394},
         {"text:单选乙", "", 120, 394},
         {"class:ComboBox:0", "", 240, 10},
         {"class:ListBox:0", "", 240, 50},
         {"class:msctls_progress32:0", "", 240, 140},
         {"class:msctls_trackbar32:0", "", 240, 170},
         {"class:SysTreeView32:0", "", 240, 210},
         {"class:ZQ_DrawCanvas:0", "", 240, 340},
         {"class:ZQ_PictureBox:0", "", 340, 340},
         {"text:面板甲", "", 240, 410},
         {"class:SysListView32:0", "", 460, 10},
         {"class:SysListView32:1", "", 460, 130},
         {"class:SysTabControl32:0", "", 460, 240},
         // Tab pages: on their panels, 2 and 27 left of and above the tab's design corner.
         {"text:页按钮", "class:ZQ_TabPanel:0", 10, 13},
         {"text:页标签", "class:ZQ_TabPanel:1", 10, 13},
         {"text:页分组", "class:ZQ_TabPanel:1", 10, 43},
         {"text:组复选", "text:页分组", 12, 30},
         // Layouts: their containers on the window, the controls in them.
         {"parent:按钮乙", "", 740, 10},
         {"text:按钮乙", "parent:按钮乙", 10, 6},
         {"parent:标签丙", "", 740, 64},
         {"text:标签丙", "parent:标签丙", 10, 6},
         {"parent:复选乙", "", 740, 174},
         {"text:复选乙", "parent:复选乙", 10, 6}});
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced + u("\n") + seen.log));
    QVERIFY(screenshot("全部种类", u("allkinds-main")).ok);

    // Input to every kind: the events' lines arrive once each, with their arguments, in order.
    const QPoint mainOrigin = clientOrigin(mainWait);
    const auto screen = [&](const QPoint &origin, const Child &c, int dx, int dy) {
        return u("%1 %2")
            .arg(origin.x() + c.rect.at(0).toInt() + dx)
            .arg(origin.y() + c.rect.at(1).toInt() + dy);
    };
    const Child b2 = main.child("text:按钮乙");
    const Child tree = main.child("class:SysTreeView32:0");
    const Child view = main.child("class:SysListView32:0");
    const Child table = main.child("class:SysListView32:1");
    const Child tab = main.child("class:SysTabControl32:0");
    const Child text = main.child("class:Edit:0");
    const Child super = main.child("class:ZQ_VirtualTextBox:0");
    const Child combo = main.child("class:ComboBox:0");
    const Child listBox = main.child("class:ListBox:0");
    const Child slider = main.child("class:msctls_trackbar32:0");
    Drive drive;
    drive.add(at("move", b2, 0.5, 0.5), {"按钮2 鼠标移动 45 15 0", "按钮2 鼠标进入"});
    drive.add(at("click", b2, 0.25, 0.5),
              {"按钮2 鼠标移动 22 15 0", "按钮2 鼠标按下 22 15 0", "按钮2 鼠标弹起 22 15 0",
               "按钮2 单击"});
    // The double click is no second click; its button-up is reported as the first one.
    drive.add(at("dblclick", b2, 0.75, 0.5),
              {"按钮2 鼠标移动 67 15 0", "按钮2 鼠标按下 67 15 0", "按钮2 鼠标弹起 67 15 0",
               "按钮2 单击", "按钮2 双击", "按钮2 鼠标弹起 67 15 0"});
    drive.add(by("key", b2, {u("vk=65")}), {"按钮2 键盘按下 65", "按钮2 键盘弹起 65"});
    drive.add(at("click", main.child("text:标签乙"), 0.5, 0.5), {"标签1 鼠标进入", "标签1 单击"});
    drive.add(at("dblclick", main.child("text:标签乙"), 0.5, 0.5), {"标签1 单击", "标签1 双击"});
    const Child picture = main.child("class:ZQ_PictureBox:0");
    drive.add(at("click", picture, 0.5, 0.5), {"图片框1 鼠标进入", "图片框1 单击"});
    drive.add(at("dblclick", picture, 0.5, 0.5), {"图片框1 单击", "图片框1 双击"});
    drive.add(at("click", text, 0.5, 0.5),
              {"文本框1 鼠标按下 98 10 0", "文本框1 获得焦点", "文本框1 鼠标弹起 98 10 0"});
    drive.add(by("chars", text, {u("text=x")}), {"文本框1 内容改变"});
    drive.add(by("key", text, {u("vk=13")}),
              {"文本框1 键盘按下 13", "文本框1 回车", "文本框1 键盘弹起 13"});
    drive.add(by("chars", main.child("class:Edit:1"), {u("text=y")}), {"多行文本框1 内容改变"});
    drive.add(by("chars", main.child("class:RichEdit50W:0"), {u("text=z")}),
              {"富文本框1 内容改变"});
    drive.add(at("click", super, 0.5, 0.5),
              {"文本框1 失去焦点", "超级文本框1 获得焦点", "超级文本框1 鼠标按下 98 38 0",
               "超级文本框1 鼠标弹起 98 38 0"});
    drive.add(by("chars", super, {u("text=w")}), {"超级文本框1 内容改变"});
    drive.add(by("key", super, {u("vk=13")}),
              {"超级文本框1 键盘按下 13", "超级文本框1 回车", "超级文本框1 内容改变",
               "超级文本框1 键盘弹起 13"});
    drive.add(at("click", main.child("text:复选甲"), 0.2, 0.5),
              {"超级文本框1 失去焦点", "复选框1 单击", "复选框1 值改变"});
    drive.add(at("click", main.child("text:单选乙"), 0.2, 0.5), {"单选框2 单击", "单选框2 值改变"});
    drive.add(by("key", combo, {u("vk=40")}), {"下拉框1 选择改变 1 绿"});
    drive.add(QStringList {u("inputclick")} + BuildTest::pointIn(combo, 0.95, 0.5),
              {"下拉框1 下拉展开"});
    drive.add(by("key", combo, {u("vk=27")}), {"下拉框1 收起"});
    drive.add(at("click", listBox, 0.3, 0.35), {"列表框1 选择改变 1 乙"});
    drive.add(at("dblclick", listBox, 0.3, 0.6),
              {"列表框1 选择改变 2 丙", "列表框1 项目双击 2 丙"});
    // Each scroll code raises the value event: the step and the end of the track.
    drive.add(by("key", slider, {u("vk=39")}),
              {"滑块1 值改变 12", "滑块1 值改变 12", "滑块1 滑块释放 12"});
    drive.add(real(tree, 30, 10), {"树形视图1 单击 根甲", "树形视图1 选择改变 根甲"});
    drive.add(by("key", tree, {u("vk=40")}), {"树形视图1 按键按下 40", "树形视图1 选择改变 根乙"});
    drive.add(real(tree, 30, 10, {u("count=2")}),
              {"树形视图1 单击 根甲", "树形视图1 选择改变 根甲", "树形视图1 双击 根甲",
               "树形视图1 展开前 根甲", "树形视图1 展开后 根甲"});
    drive.add(real(tree, 30, 10, {u("button=right")}),
              {"树形视图1 右键单击 根甲 " + screen(mainOrigin, tree, 30, 10)});
    drive.add(real(view, 30, 46), {"列表视图1 选择改变 1 0", "列表视图1 单击 1 0"});
    drive.add(real(view, 30, 28, {u("count=2")}),
              {"列表视图1 选择改变 0 0", "列表视图1 单击 0 0", "列表视图1 双击 0 0",
               "列表视图1 项目激活 0 0"});
    drive.add(real(view, 30, 28, {u("button=right")}),
              {"列表视图1 右键单击 0 0 " + screen(mainOrigin, view, 30, 28)});
    drive.add(real(view, 120, 10), {"列表视图1 列头点击 1"});
    drive.add(by("key", view, {u("vk=40")}), {"列表视图1 按键按下 40", "列表视图1 选择改变 1 0"});
    drive.add(real(table, 30, 28), {"表格1 选择改变 0 0", "表格1 单击 0 0"});
    drive.add(at("click", main.child("text:页按钮"), 0.5, 0.5), {"页按钮 单击"});
    drive.add(real(tab, 135, 10), {"选项卡1 选项卡切换前 0 1", "选项卡1 选项改变 1"});
    drive.add(real(tab, 40, 10, {u("button=right")}),
              {"选项卡1 右键单击 0 " + screen(mainOrigin, tab, 40, 10)});
    drive.add(at("click", main.child("text:组复选"), 0.2, 0.5), {"组复选 单击", "组复选 值改变"});
    const int mainMark = lines().size();
    seen = inspect("全部种类", drive.steps);
    QVERIFY2(seen.ok, qPrintable(seen.log));
    QString wrong = drive.waitForLines(lines, mainMark);
    if (!wrong.isEmpty())
        qWarning().noquote() << wrong;
    QVERIFY(wrong.isEmpty());

    // 按钮1 loads 设置: its creation event once, its controls placed and driven the same way.
    // The button is clicked as a user clicks it, through the system's input with the pointer on
    // it. A posted press and release bypass the input state: the main window's activation, or
    // the pointer's own position (where the last real-input step left it), arriving between
    // them took the button's capture or pressed state back, and the release reported nothing.
    const Child opener = main.child("text:打开设置");
    const auto clickOpener = [&](int loads) {
        const int width = opener.rect.at(2).toInt() - opener.rect.at(0).toInt();
        const int height = opener.rect.at(3).toInt() - opener.rect.at(1).toInt();
        const ZQTest::Inspection clicked = inspect("全部种类", real(opener, width / 2, height / 2));
        if (clicked.ok
            && QTest::qWaitFor([&] { return lines().count(u("设置 创建完毕")) == loads; },
                               ZQTest::wineWaitMs()))
            return QString();
        const QStringList all = lines();
        return u("exit code %1 (-100: running)\n%2\nlast lines:\n%3")
            .arg(exitCode)
            .arg(clicked.log, all.mid(qMax(0, all.size() - 12)).join(u("\n")));
    };
    QString failure = clickOpener(1);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    seen = inspect("设置窗口", {u("timeout=30000"), u("children")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    const QJsonObject settingsWait = seen.step(0);
    QCOMPARE(settingsWait.value(u("client")).toArray(), QJsonArray({760, 420}));
    const KindLayout settings(seen.step(1).value(u("children")).toArray());
    misplaced = settings.misplaced(settingsWait.value(u("hwnd")).toVariant().toLongLong(), 0,
                                   {{"text:设按钮", "", 20, 10},
                                    {"text:设标签", "", 130, 12},
                                    {"class:Edit:0", "", 20, 50},
                                    {"class:Edit:1", "", 20, 84},
                                    {"class:RichEdit50W:0", "", 20, 144},
                                    {"class:ZQ_VirtualTextBox:0", "", 20, 204},
                                    {"text:设分组", "", 20, 274},
                                    {"text:设组复选", "text:设分组", 10, 26},
                                    {"text:设复选", "", 20, 344},
                                    {"text:设单选", "", 120, 344},
                                    {"class:ComboBox:0", "", 240, 10},
                                    {"class:ListBox:0", "", 240, 50},
                                    {"class:msctls_progress32:0", "", 240, 120},
                                    {"class:msctls_trackbar32:0", "", 240, 150},
                                    {"class:SysTreeView32:0", "", 240, 190},
                                    {"class:ZQ_DrawCanvas:0", "", 240, 290},
                                    {"class:ZQ_PictureBox:0", "", 340, 290},
                                    {"text:设面板", "", 240, 350},
                                    {"class:SysListView32:0", "", 460, 10},
                                    {"class:SysListView32:1", "", 460, 120},
                                    {"class:SysTabControl32:0", "", 460, 210},
                                    {"text:设页按钮", "class:ZQ_TabPanel:1", 10, 13},
                                    {"parent:设布局按钮", "", 460, 340},
                                    {"text:设布局按钮", "parent:设布局按钮", 10, 5}});
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced + u("\n") + seen.log));
    QVERIFY(screenshot("设置窗口", u("allkinds-settings")).ok);

    const QPoint settingsOrigin = clientOrigin(settingsWait);
    const Child sTree = settings.child("class:SysTreeView32:0");
    const Child sView = settings.child("class:SysListView32:0");
    const Child sSuper = settings.child("class:ZQ_VirtualTextBox:0");
    Drive second;
    second.add(at("click", settings.child("text:设按钮"), 0.5, 0.5), {"设按钮 单击"});
    second.add(at("click", settings.child("text:设标签"), 0.5, 0.5),
               {"设标签 鼠标进入", "设标签 单击"});
    second.add(at("dblclick", settings.child("text:设标签"), 0.5, 0.5),
               {"设标签 单击", "设标签 双击"});
    second.add(at("dblclick", settings.child("class:ZQ_PictureBox:0"), 0.5, 0.5),
               {"设图片 鼠标进入", "设图片 单击", "设图片 双击"});
    second.add(by("chars", settings.child("class:Edit:0"), {u("text=x")}), {"设文本 内容改变"});
    second.add(by("chars", settings.child("class:Edit:1"), {u("text=y")}), {"设多行 内容改变"});
    second.add(by("chars", settings.child("class:RichEdit50W:0"), {u("text=z")}),
               {"设富文本 内容改变"});
    second.add(at("click", sSuper, 0.5, 0.5) + by("chars", sSuper, {u("text=w")}),
               {"设超级 内容改变"});
    second.add(at("click", settings.child("text:设组复选"), 0.2, 0.5), {"设组复选 单击"});
    second.add(at("click", settings.child("text:设复选"), 0.2, 0.5), {"设复选 单击"});
    second.add(at("click", settings.child("text:设单选"), 0.2, 0.5), {"设单选 单击"});
    second.add(by("key", settings.child("class:ComboBox:0"), {u("vk=40")}),
               {"设下拉 选择改变 1 丑"});
    second.add(at("dblclick", settings.child("class:ListBox:0"), 0.3, 0.2),
               {"设列表 选择改变 0 寅", "设列表 项目双击 0 寅"});
    second.add(by("key", settings.child("class:msctls_trackbar32:0"), {u("vk=39")}),
               {"设滑块 值改变 11", "设滑块 值改变 11", "设滑块 滑块释放 11"});
    second.add(real(sTree, 30, 10), {"设树 单击 根甲", "设树 选择改变 根甲"});
    second.add(real(sTree, 30, 10, {u("button=right")}),
               {"设树 右键单击 根甲 " + screen(settingsOrigin, sTree, 30, 10)});
    second.add(real(sView, 30, 46), {"设视图 选择改变 1 0", "设视图 单击 1 0"});
    second.add(
        real(sView, 30, 28, {u("count=2")}),
        {"设视图 选择改变 0 0", "设视图 单击 0 0", "设视图 双击 0 0", "设视图 项目激活 0 0"});
    second.add(real(settings.child("class:SysListView32:1"), 30, 28),
               {"设表格 选择改变 0 0", "设表格 单击 0 0"});
    second.add(real(settings.child("class:SysTabControl32:0"), 135, 10),
               {"设选项卡 选项卡切换前 0 1", "设选项卡 选项改变 1"});
    second.add(at("click", settings.child("text:设页按钮"), 0.5, 0.5), {"设页按钮 单击"});
    second.add(at("click", settings.child("text:设布局按钮"), 0.5, 0.5), {"设布局按钮 单击"});
    const int settingsMark = lines().size();
    seen = inspect("设置窗口", second.steps);
    QVERIFY2(seen.ok, qPrintable(seen.log));
    wrong = second.waitForLines(lines, settingsMark);
    if (!wrong.isEmpty())
        qWarning().noquote() << wrong;
    QVERIFY(wrong.isEmpty());

    // WM_CLOSE hides 设置; loading it again raises its creation event a second time.
    seen = inspect("设置窗口", {u("close")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    failure = clickOpener(2);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(lines().count(u("设按钮 单击")), 1);

    seen = inspect("全部种类", {u("close")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    QTRY_COMPARE_WITH_TIMEOUT(exitCode, 0, 30000);
}

ZQ_HANDOVER_TEST_MAIN(TestWineAllKinds)
#include "tst_wine_allkinds.moc"
