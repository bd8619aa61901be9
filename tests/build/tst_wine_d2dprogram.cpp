// The Direct2D back-end end to end: a project D2D ("d2dwin") whose window file is in the
// canvas's form (title 演示, 640 × 480, a button 按钮1 at (20, 40) of 100 × 32 below the title
// bar, a label, a text box and a check box), built through the controller with the MinGW tool
// chain for both architectures and run under wine. The run is checked by what the window shows
// (the title and the button's caption drawn on their bands) and by what it does: where it
// stands, which point of it a click reaches, how its title band moves it and how its close
// button ends it.

#include "buildfiles.h"
#include "controllerharness.h"
#include "crossbuild.h"
#include "inspector.h"
#include "projectrequest.h"
#include "screenshot.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QList<int> rectOf(const QJsonValue &value)
{
    QList<int> r;
    for (const QJsonValue &v : value.toArray())
        r << v.toInt();
    return r;
}

} // namespace

class TestWineD2DProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void buildAndRun_data();
    void buildAndRun();
    void brokenWindowFileStartsNoTool();

private:
    QString projectFolder(const QString &arch, const QByteArray &windowFile);
    CompilerBuildRequest request(const QString &folder, const QString &arch);

    QTemporaryDir m_dir;
};

void TestWineD2DProgram::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestWineD2DProgram::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

QString TestWineD2DProgram::projectFolder(const QString &arch, const QByteArray &windowFile)
{
    const QString folder = m_dir.filePath(arch + u("/D2D"));
    BuildTest::writeFile(folder + u("/source/main.zc"), QByteArray("\n"));
    BuildTest::writeFile(folder + u("/ui/主窗口.xml"), windowFile);
    return folder;
}

CompilerBuildRequest TestWineD2DProgram::request(const QString &folder, const QString &arch)
{
    ZQ::ProjectInfo project;
    project.name = u("D2D");
    project.path = folder;
    project.sourceFiles = QStringList {u("source/main.zc")};
    project.compiler = u("MinGW");
    project.uiBackend = u("d2dwin");
    return BuildTest::projectRequest(project, arch, {});
}

void TestWineD2DProgram::buildAndRun_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x64") << u("x64");
    QTest::newRow("x86") << u("x86");
}

void TestWineD2DProgram::buildAndRun()
{
    QFETCH(QString, arch);
    const QString folder = projectFolder(
        arch, BuildTest::readAll(QStringLiteral(ZQ_TEST_DATA_DIR "/backends/d2d_demo_window.xml")));
    QVERIFY(!folder.isEmpty());
    const QString exe = folder + u("/build/%1/release/D2D.exe").arg(arch);

    ControllerThread worker;
    QStringList debug;
    QObject::connect(worker.compiler, &Compiler::debugOutput, worker.recorder,
                     [&](const QString &text) { debug << text; });
    worker.request(request(folder, arch));
    const QStringList events = worker.events();
    QVERIFY2(events.contains(u("finished 1 成功: %1 0").arg(exe)),
             qPrintable(events.join(u("\n")).right(6000)));
    const QStringList skipped = events.filter(u("高级自绘窗口程序暂不创建这些组件"));
    QCOMPARE(skipped.size(), 1);
    QVERIFY2(skipped.first().endsWith(u("高级自绘窗口程序暂不创建这些组件：复选框1（CheckBox）")),
             qPrintable(skipped.first()));
    // g++ ignores the program's library pragmas: the driver names them itself.
    const QString script = debug.filter(u("=== 编译命令 ===")).join(u("\n"));
    QVERIFY2(script.contains(u("\"-ld2d1\"")) && script.contains(u("\"-ldwrite\"")),
             qPrintable(script.right(3000)));

    ZQ_REQUIRE_ARCH_RUNS(arch);
    ZQ_REQUIRE_XDOTOOL();
    bool started = false;
    int exitCode = -100;
    QObject::connect(worker.compiler, &Compiler::runStarted, worker.recorder,
                     [&](const QString &) { started = true; });
    QObject::connect(worker.compiler, &Compiler::runFinished, worker.recorder,
                     [&](int code, const QString &) { exitCode = code; });
    worker.call("run", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(started, 60000);

    const QStringList wait = {u("wait"), u("class=D2DAdvancedWindow"), u("title=高级自绘窗口"),
                              u("exe=") + ZQTest::windowsPath(exe), u("timeout=30000")};
    const ZQTest::Inspection placed
        = ZQTest::inspect(wait + QStringList {u("window"), u("workarea")});
    QVERIFY2(placed.ok, qPrintable(placed.log));
    const QList<int> rect = rectOf(placed.step(1).value(u("rect")));
    const QList<int> work = rectOf(placed.step(2).value(u("workarea")));
    QCOMPARE(rect.size(), 4);
    QCOMPARE(work.size(), 4);
    QCOMPARE(rect.at(2) - rect.at(0), 640);
    QCOMPARE(rect.at(3) - rect.at(1), 480);
    QCOMPARE(rect.at(0), work.at(0) + (work.at(2) - work.at(0) - 640) / 2);
    QCOMPARE(rect.at(1), work.at(1) + (work.at(3) - work.at(1) - 480) / 2);

    // What the designer shows: the title on the title band, the button's caption on its face
    // (32 below its stored rectangle), each area more than its own flat colour and the button
    // not the window's background.
    const QString shotFile = m_dir.filePath(u("d2d-%1.bmp").arg(arch));
    const ZQTest::Inspection shown = ZQTest::inspect(
        wait + QStringList {u("screenshot"), u("file=") + ZQTest::windowsPath(shotFile)});
    QVERIFY2(shown.ok, qPrintable(shown.log));
    const ZQTest::Screenshot picture(shotFile, shown.step(1));
    QVERIFY2(!picture.isNull(), qPrintable(shotFile));
    const QImage title = picture.area(QRect(0, 0, 640 - 3 * 45, 32));
    const QImage button = picture.area(QRect(20, 72, 100, 32));
    const QRgb background = ZQTest::commonColour(picture.area(QRect(300, 200, 300, 200)));
    QVERIFY2(ZQTest::colourCount(title) > 2, qPrintable(shotFile));
    QVERIFY2(ZQTest::colourCount(button) > 2, qPrintable(shotFile));
    QVERIFY2(ZQTest::commonColour(button) != background, qPrintable(shotFile));

    // Where the designer shows the button (32 below its stored rectangle) a press reaches it:
    // the box of its click handler comes up. A click where the stored rectangle alone would
    // draw it (24 above the button's top) raises nothing: no second box follows.
    const ZQTest::Inspection clicked = ZQTest::inspect(
        wait
        + QStringList {u("move"), u("x=70"), u("y=56"), u("click"), u("x=70"), u("y=56"), u("move"),
                       u("x=70"), u("y=88"), u("click"), u("x=70"), u("y=88"), u("msgbox"),
                       u("button=ok"), u("timeout=20000")});
    QVERIFY2(clicked.ok, qPrintable(clicked.log));
    QCOMPARE(clicked.step(5).value(u("title")).toString(), u("提示"));
    QCOMPARE(clicked.step(5).value(u("text")).toString(), u("按钮1 被点击"));
    // An absence has no event to wait for: a bounded look for a second box.
    const ZQTest::Inspection second
        = ZQTest::inspect(wait + QStringList {u("msgbox"), u("timeout=2000")});
    QVERIFY2(!second.ok, qPrintable(second.log));

    // Real input: the title band moves the window by the drag.
    const int left = rect.at(0);
    const int top = rect.at(1);
    QString log;
    const auto at = [](int x, int y) {
        return QStringList {QString::number(x), QString::number(y)};
    };
    QVERIFY2(ZQTest::runXdotool(QStringList {u("mousemove")} + at(left + 200, top + 16)
                                    + QStringList {u("sleep"), u("0.3"), u("mousedown"), u("1"),
                                                   u("sleep"), u("0.3"), u("mousemove")}
                                    + at(left + 220, top + 28)
                                    + QStringList {u("sleep"), u("0.3"), u("mousemove")}
                                    + at(left + 240, top + 41)
                                    + QStringList {u("sleep"), u("0.3"), u("mouseup"), u("1")},
                                &log),
             qPrintable(log));
    QRect moved;
    QTRY_VERIFY2_WITH_TIMEOUT(
        [&] {
            const ZQTest::Inspection now = ZQTest::inspect(wait + QStringList {u("window")});
            const QList<int> r = rectOf(now.step(1).value(u("rect")));
            if (r.size() == 4)
                moved = QRect(QPoint(r.at(0), r.at(1)), QPoint(r.at(2) - 1, r.at(3) - 1));
            return moved.topLeft() == QPoint(left + 40, top + 25);
        }(),
        qPrintable(QStringLiteral("window at %1,%2").arg(moved.left()).arg(moved.top())), 10000);
    QCOMPARE(moved.size(), QSize(640, 480));

    // The close glyph is client area: its click reaches the program, which ends with 0.
    QVERIFY2(ZQTest::runXdotool(QStringList {u("mousemove")}
                                    + at(moved.left() + 618, moved.top() + 16)
                                    + QStringList {u("sleep"), u("0.3"), u("click"), u("1")},
                                &log),
             qPrintable(log));
    QTRY_COMPARE_WITH_TIMEOUT(exitCode, 0, 30000);
}

void TestWineD2DProgram::brokenWindowFileStartsNoTool()
{
    const QString folder = projectFolder(
        u("broken"),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Window size=\"640,480\">\n"
                   "    <Button name=\"A&B\"/>\n</Window>\n"));
    QVERIFY(!folder.isEmpty());
    ControllerThread worker;
    QStringList debug;
    QObject::connect(worker.compiler, &Compiler::debugOutput, worker.recorder,
                     [&](const QString &text) { debug << text; });
    worker.request(request(folder, u("x64")));
    const QStringList events = worker.events();
    QVERIFY2(events.filter(u("finished 0 ")).size() == 1, qPrintable(events.join(u("\n"))));
    const QStringList errors = events.filter(u("窗口文件 ui/主窗口.xml 第 3 行第 "));
    QVERIFY2(!errors.isEmpty() && errors.first().contains(u("；程序未生成。")),
             qPrintable(events.join(u("\n"))));
    QVERIFY2(debug.filter(u("MinGW 路径")).isEmpty(), qPrintable(debug.join(u("\n"))));
    QVERIFY(!QFileInfo::exists(folder + u("/build/x64/release/D2D.exe")));
}

ZQ_HANDOVER_TEST_MAIN(TestWineD2DProgram)
#include "tst_wine_d2dprogram.moc"
