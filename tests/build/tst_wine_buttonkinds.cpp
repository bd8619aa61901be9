// The control kinds of a main window built through the pipeline and run under wine, both looks:
// a three-state check box, radio buttons of two groups, a group box whose check box is listed
// before it, a label with border and gradient, a picture box showing a small PNG, a canvas the
// creation event writes on, a panel and a horizontal layout holding a button. The inspector
// finds each window with its class, style and parent, clicks the boxes, the radio and the
// buttons inside the group box and the layout (their clicks reach the handlers), and reads the
// canvas text and the picture on the screen. A build without a project holding one button runs
// its click handler.

#include "controllerharness.h"
#include "inspector.h"
#include "kindtesting.h"
#include "projectrequest.h"
#include "screenshot.h"
#include "windowsprogram.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;
using BuildTest::Child;
using BuildTest::childrenByText;
using BuildTest::pointIn;
using BuildTest::startAndWait;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const mainSource = R"(函数 主窗口.创建完毕() {
    画布1.写文字("WWWW", 10, 8, #红色, 40)
    输出("初始 " + 到文本(复选框1.选中状态) + " " + 到文本(单选框1.选中) + " " + 到文本(单选框3.选中))
}

函数 复选框1.点击() {
    输出("三态 " + 到文本(复选框1.选中状态))
}

函数 复选框2.点击() {
    输出("组内单击")
}

函数 按钮1.单击() {
    输出("布局单击")
}

函数 单选框2.点击() {
    输出("单选 " + 到文本(单选框1.选中) + " " + 到文本(单选框2.选中) + " " + 到文本(单选框3.选中))
}
)";

// The main window as each designer hands it over (the legacy one at designer coordinates below
// a 30 high caption, the native one window-local below its own 40 high title bar).
CompilerWindowBuildSpec mainWindow(const QString &backend, const QString &picture)
{
    CompilerWindowBuildSpec spec = BuildTest::mainWindowSpec(backend);
    const BuildTest::MainWindowPlacement place(backend);
    spec.components = {
        place.window(420, 340, u("按钮种类")),
        place.at(ZQ::CheckBox, "复选框1", 20, 20, 120, 24,
                 {{u("text"), u("三态")}, {u("threeState"), true}}),
        place.at(ZQ::RadioButton, "单选框1", 20, 50, 100, 24,
                 {{u("text"), u("甲一")}, {u("groupName"), u("甲")}, {u("checked"), true}}),
        place.at(ZQ::RadioButton, "单选框2", 20, 80, 100, 24,
                 {{u("text"), u("甲二")}, {u("groupName"), u("甲")}}),
        place.at(ZQ::RadioButton, "单选框3", 20, 110, 100, 24,
                 {{u("text"), u("乙一")}, {u("groupName"), u("乙")}, {u("checked"), true}}),
        // Before its group box in the list.
        place.at(ZQ::CheckBox, "复选框2", 180, 40, 120, 24,
                 {{u("text"), u("组内")}, {u("_parentGroupBox"), u("分组框1")}}),
        place.at(ZQ::GroupBox, "分组框1", 170, 10, 220, 80, {{u("text"), u("分组")}}),
        place.at(ZQ::Label, "标签1", 170, 100, 220, 30,
                 {{u("text"), u("标签")},
                  {u("borderStyle"), u("单线")},
                  {u("gradientPreset"), u("蓝白渐变（水平）")}}),
        place.at(ZQ::PictureBox, "图片框1", 20, 150, 64, 64,
                 {{u("imagePath"), picture}, {u("imageScaleMode"), u("拉伸")}}),
        place.at(ZQ::DrawingCanvas, "画布1", 100, 150, 150, 64, {{u("backColor"), u("#FFFFFF")}}),
        place.at(ZQ::Panel, "面板1", 270, 150, 120, 40,
                 {{u("text"), u("面板")}, {u("backColor"), u("#DDEEFF")}}),
        place.at(ZQ::HorizontalLayout, "水平布局1", 20, 230, 220, 44, {}),
        place.at(ZQ::Button, "按钮1", 30, 236, 100, 30,
                 {{u("text"), u("布局内")}, {u("_parentLayout"), u("水平布局1")}}),
    };
    return spec;
}

bool reddish(const QString &rgb)
{
    const uint value = rgb.mid(1).toUInt(nullptr, 16);
    const int r = int(value >> 16), g = int((value >> 8) & 0xFF), b = int(value & 0xFF);
    return r > 150 && g < 110 && b < 110;
}

constexpr qint64 wsBorder = 0x00800000;

} // namespace

class TestWineButtonKinds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void kindsRun_data();
    void kindsRun();
    void buildWithoutProject();

private:
    QString projectFolder(const QString &name);
    CompilerBuildRequest request(const QString &folder, const QString &arch,
                                 const QString &backend);

    QTemporaryDir m_dir;
    QString m_picture; // the PNG as the program sees it
};

void TestWineButtonKinds::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_picture = BuildTest::programDataFile(m_dir, u("picture_red16.png"), false);
    QVERIFY(!m_picture.isEmpty());
}

void TestWineButtonKinds::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

QString TestWineButtonKinds::projectFolder(const QString &name)
{
    const QString folder = m_dir.filePath(name + u("/Kinds"));
    return BuildTest::writeMainSource(folder, QByteArray(mainSource)) ? folder : QString();
}

CompilerBuildRequest TestWineButtonKinds::request(const QString &folder, const QString &arch,
                                                  const QString &backend)
{
    return BuildTest::projectRequest(BuildTest::singleSourceProject(u("Kinds"), folder, backend),
                                     arch, {mainWindow(backend, m_picture)});
}

void TestWineButtonKinds::kindsRun_data()
{
    BuildTest::archAndBackendRows();
}

void TestWineButtonKinds::kindsRun()
{
    QFETCH(QString, arch);
    QFETCH(QString, backend);
    const bool zqwin = backend == QLatin1String("zqwin");
    const QString folder = projectFolder(u("%1-%2").arg(backend, arch));
    QVERIFY(!folder.isEmpty());
    const QString exe = folder + u("/build/%1/release/Kinds.exe").arg(arch);

    QStringList output;
    int exitCode = -100;
    ControllerThread worker;
    const FinishedBuild built = worker.build(request(folder, arch, backend));
    QVERIFY2(built.success, qPrintable(built.events.join(u("\n")).right(6000)));
    QCOMPARE(built.output, u("成功: ") + exe);
    qInfo("build of the kinds (%s, %s): %.1f s", qPrintable(arch), qPrintable(backend),
          built.elapsedMs / 1000.0);

    ZQ_REQUIRE_ARCH_RUNS(arch);
    QVERIFY2(startAndWait(worker, output, exitCode, u("初始 ")), qPrintable(output.join(u("\n"))));
    const auto said = [&](const QString &line) {
        return QTest::qWaitFor([&] { return output.join(u("\n")).contains(line); }, 20000);
    };
    // The three-state box starts unchecked, the radios the design checked are. The system's
    // radios of one parent are one group: checking 乙一 unchecked 甲一 there.
    QVERIFY2(said(zqwin ? u("初始 0 真 真") : u("初始 0 假 真")), qPrintable(output.join(u("\n"))));

    const QString exeOption = u("exe=") + ZQTest::windowsPath(exe);
    const ZQTest::Inspection seen = ZQTest::inspect(
        {u("wait"), u("title=按钮种类"), exeOption, u("timeout=30000"), u("children")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    const QJsonArray list = seen.step(1).value(u("children")).toArray();
    const QMap<QString, Child> child = childrenByText(list);
    for (const char *text :
         {"三态", "甲一", "甲二", "乙一", "组内", "分组", "标签", "面板", "布局内"})
        QVERIFY2(child.contains(u(text)), qPrintable(u(text) + u(" missing: ") + seen.log));

    // Check boxes and radio buttons: native automatic ones, or owner-drawn ones of the look.
    const auto buttonType = [&](const char *text) { return child.value(u(text)).style & 0xF; };
    QCOMPARE(child.value(u("三态")).cls.toLower(), u("button"));
    QCOMPARE(buttonType("三态"), zqwin ? 0xB : 0x6); // BS_OWNERDRAW, BS_AUTO3STATE
    QCOMPARE(buttonType("甲二"), zqwin ? 0xB : 0x9); // BS_AUTORADIOBUTTON (| BS_OWNERDRAW)
    // The look's group box is owner-drawn and stays a group box (both types, all four bits)
    // after the design's text colour.
    QCOMPARE(buttonType("分组"), zqwin ? 0xF : 0x7);
    // The box's check box is its child, though the design listed it first.
    QCOMPARE(child.value(u("组内")).parent, child.value(u("分组")).hwnd);
    QCOMPARE(child.value(u("标签")).cls, u("ZQ_OwnerDrawLabel"));
    QVERIFY(child.value(u("标签")).style & wsBorder);
    QCOMPARE(child.value(u("面板")).cls.toLower(), u("static"));
    const Child button = child.value(u("布局内"));
    QCOMPARE(button.cls, zqwin ? u("Button") : u("ZQ_D2DPushButton"));
    Child picture;
    Child canvas;
    Child container;
    for (const QJsonValue &value : list) {
        const QJsonObject o = value.toObject();
        if (o.value(u("class")).toString() == u("ZQ_PictureBox"))
            picture = childrenByText({o}).first();
        if (o.value(u("class")).toString() == u("ZQ_DrawCanvas"))
            canvas = childrenByText({o}).first();
        if (o.value(u("hwnd")).toVariant().toLongLong() == button.parent)
            container = childrenByText({o}).first();
    }
    QVERIFY2(picture.hwnd && canvas.hwnd, qPrintable(seen.log));
    // The layout's container holds the button.
    QCOMPARE(container.cls.toLower(), u("static"));

    // Clicks: the three states in turn; the group box's and the layout's buttons hand theirs on.
    const auto click = [&](const Child &c) {
        const ZQTest::Inspection clicked = ZQTest::inspect(
            {u("wait"), u("title=按钮种类"), exeOption, u("click"), u("id=%1").arg(c.id)});
        return clicked.ok;
    };
    for (const char *state : {"三态 1", "三态 2", "三态 0"}) {
        QVERIFY(click(child.value(u("三态"))));
        QVERIFY2(said(u(state)), qPrintable(output.join(u("\n"))));
    }
    QVERIFY(click(child.value(u("组内"))));
    QVERIFY2(said(u("组内单击")), qPrintable(output.join(u("\n"))));
    QVERIFY(click(button));
    QVERIFY2(said(u("布局单击")), qPrintable(output.join(u("\n"))));
    // The partner of its group is unchecked; with the native look's own groups the radio of
    // the other group name stays checked, the system's radios make one group of a parent's.
    QVERIFY(click(child.value(u("甲二"))));
    QVERIFY2(said(zqwin ? u("单选 假 真 真") : u("单选 假 真 假")),
             qPrintable(output.join(u("\n"))));

    // The canvas text and the picture on the screen.
    QStringList pixels {u("wait"), u("title=按钮种类"), exeOption};
    for (double fy : {0.3, 0.45, 0.6})
        for (double fx : {0.08, 0.12, 0.16, 0.2, 0.24, 0.28})
            pixels << u("pixel") << pointIn(canvas, fx, fy);
    pixels << u("pixel") << pointIn(picture, 0.5, 0.5);
    const QString screenshot = m_dir.filePath(u("screenshot-%1-%2.bmp").arg(backend, arch));
    pixels << u("screenshot") << u("file=") + ZQTest::windowsPath(screenshot);
    const ZQTest::Inspection looked = ZQTest::inspect(pixels);
    QVERIFY2(looked.ok, qPrintable(looked.log));
    bool textSeen = false;
    for (int i = 1; i < looked.steps.size() - 2; ++i)
        textSeen = textSeen || reddish(looked.step(i).value(u("rgb")).toString());
    QVERIFY2(textSeen, qPrintable(looked.log));
    QVERIFY2(reddish(looked.step(looked.steps.size() - 2).value(u("rgb")).toString()),
             qPrintable(looked.log));
    // What the screen shows: the layout's button has its caption on a face of its own, and
    // the radios 甲一 and 乙一 (both unchecked where the text is, neither focused) differ in
    // their Chinese captions, which boxes drawn for missing glyphs would make look the same.
    const ZQTest::Screenshot shown(screenshot, looked.step(looked.steps.size() - 1));
    QVERIFY2(!shown.isNull(), qPrintable(screenshot));
    const auto rectOf = [](const Child &c) { return ZQTest::inspectorRect(c.rect); };
    const QImage face = shown.area(rectOf(button));
    QVERIFY2(ZQTest::colourCount(face) > 2, qPrintable(screenshot));
    QVERIFY2(ZQTest::commonColour(face) != ZQTest::commonColour(shown.area(rectOf(container))),
             qPrintable(screenshot));
    const auto captionOf = [&](const char *text) {
        return shown.area(rectOf(child.value(u(text))).adjusted(24, 0, 0, 0));
    };
    QVERIFY2(ZQTest::colourCount(captionOf("甲一")) > 2, qPrintable(screenshot));
    QVERIFY2(!ZQTest::samePixels(captionOf("甲一"), captionOf("乙一")), qPrintable(screenshot));

    const ZQTest::Inspection closed
        = ZQTest::inspect({u("wait"), u("title=按钮种类"), exeOption, u("close")});
    QVERIFY2(closed.ok, qPrintable(closed.log));
    QTRY_COMPARE_WITH_TIMEOUT(exitCode, 0, 30000);
}

// A request without a project: the main window's components alone, one button whose handler
// the checks accept and the click reaches.
void TestWineButtonKinds::buildWithoutProject()
{
    const QString source = m_dir.filePath(u("single/程序.zc"));
    QVERIFY(QDir().mkpath(QFileInfo(source).absolutePath()));
    // Builds without a project share one output folder: the test's own folder in the program's
    // text makes every run build, none reuse an earlier run's program.
    const QByteArray code = "函数 按钮1.单击() {\n    输出(\"单击了按钮1\")\n}\n\n"
                            "函数 主窗口.创建完毕() {\n    输出(\"已创建 "
        + m_dir.path().toUtf8() + "\")\n}\n";
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(code);
    }
    CompilerBuildRequest r;
    r.hasProject = false;
    r.buildConfig = u("release");
    r.platform = u("x64");
    r.uiBackend = u("win32");
    r.defaultCompiler = u("MinGW");
    r.sourceText = QString::fromUtf8(code);
    r.sourceFile = source;
    r.mainSourceFile = source;
    r.components = {BuildTest::designComponent(ZQ::Window, u("主窗口"), 100, 50, 300, 200,
                                               {{u("text"), u("单窗口")}}),
                    BuildTest::designComponent(ZQ::Button, u("按钮1"), 120, 100, 100, 30,
                                               {{u("text"), u("按")}})};
    ControllerThread worker;
    const FinishedBuild built = worker.build(r);
    QVERIFY2(built.success, qPrintable(built.events.join(u("\n")).right(6000)));
    QVERIFY2(built.output.startsWith(u("成功: ")), qPrintable(built.events.join(u("\n"))));
    const QString exe = built.output.mid(4);
    QVERIFY2(QFileInfo::exists(exe), qPrintable(exe));

    ZQ_REQUIRE_ARCH_RUNS(u("x64"));
    QStringList output;
    int exitCode = -100;
    QVERIFY2(startAndWait(worker, output, exitCode, u("已创建")), qPrintable(output.join(u("\n"))));
    const QString exeOption = u("exe=") + ZQTest::windowsPath(exe);
    const ZQTest::Inspection seen = ZQTest::inspect(
        {u("wait"), u("title=单窗口"), exeOption, u("timeout=30000"), u("children")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    const Child pressed
        = childrenByText(seen.step(1).value(u("children")).toArray()).value(u("按"));
    QVERIFY2(pressed.id != 0, qPrintable(seen.log));
    const ZQTest::Inspection clicked = ZQTest::inspect(
        {u("wait"), u("title=单窗口"), exeOption, u("click"), u("id=%1").arg(pressed.id)});
    QVERIFY2(clicked.ok, qPrintable(clicked.log));
    QTRY_VERIFY_WITH_TIMEOUT(output.join(QString()).contains(u("单击了按钮1")), 20000);
    const ZQTest::Inspection closed
        = ZQTest::inspect({u("wait"), u("title=单窗口"), exeOption, u("close")});
    QVERIFY2(closed.ok, qPrintable(closed.log));
    QTRY_COMPARE_WITH_TIMEOUT(exitCode, 0, 30000);
}

ZQ_HANDOVER_TEST_MAIN(TestWineButtonKinds)
#include "tst_wine_buttonkinds.moc"
