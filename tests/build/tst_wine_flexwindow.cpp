// A window designed with flex layout, end to end: the legacy designer's main window records with
// "flexLayout" on (a row, items at the start, padding 10, gap 8) and three buttons 80, 60 and 80
// wide, the middle one growing. Built through the controller with the MinGW tool chain, the
// program compiles the framework's flex part on the layout module's engine; under wine the
// inspector reads the buttons' rectangles, and they are the boxes the engine computes here for
// the same styles and the window's client size.

#include "apppaths.h"
#include "controllerharness.h"
#include "crossbuild.h"
#include "flexrow.h"
#include "inspector.h"
#include "projectrequest.h"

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

} // namespace

class TestWineFlexWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_INSPECTOR();
        const QString failed = BuildTest::prepareProjectRuns(m_dir);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
    void cleanupTestCase() { ZQ::setApplicationDirPathForTests(QString()); }
    void laidOutAsTheEngineComputes();

private:
    QTemporaryDir m_dir;
};

void TestWineFlexWindow::laidOutAsTheEngineComputes()
{
    const QString arch = u("x64");
    const QString folder = m_dir.filePath(u("Flex"));
    QVERIFY(BuildTest::writeMainSource(folder, "函数 主窗口.创建完毕() {\n}\n"));
    const BuildTest::MainWindowPlacement at(u("win32"));
    ZQ::DesignComponent window = at.window(420, 200, u("弹性窗口"));
    window.properties.insert(u("flexLayout"), true);
    window.properties.insert(u("flexDirection"), u("水平"));
    window.properties.insert(u("justifyContent"), u("起始"));
    window.properties.insert(u("alignItems"), u("起始"));
    window.properties.insert(u("flexPadding"), 10);
    window.properties.insert(u("flexGap"), 8);
    CompilerWindowBuildSpec spec = BuildTest::mainWindowSpec(u("win32"));
    spec.components
        = {window, at.at(ZQ::Button, "按钮1", 10, 10, 80, 30, {{u("text"), u("一")}}),
           at.at(ZQ::Button, "按钮2", 98, 10, 60, 30, {{u("text"), u("二")}, {u("flexGrow"), 1}}),
           at.at(ZQ::Button, "按钮3", 166, 10, 80, 30, {{u("text"), u("三")}})};
    const CompilerBuildRequest request = BuildTest::projectRequest(
        BuildTest::singleSourceProject(u("Flex"), folder, u("win32")), arch, {spec});

    ControllerThread worker;
    worker.request(request);
    const QString exe = folder + u("/build/%1/release/Flex.exe").arg(arch);
    const QStringList events = worker.events();
    QVERIFY2(events.contains(u("finished 1 成功: %1 0").arg(exe)),
             qPrintable(events.join(u("\n")).right(6000)));

    bool started = false;
    QObject::connect(worker.compiler, &Compiler::runStarted, worker.recorder,
                     [&](const QString &) { started = true; });
    worker.call("run", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(started, ZQTest::wineWaitMs());
    const QString exeOption = u("exe=") + ZQTest::windowsPath(exe);
    const ZQTest::Inspection seen
        = ZQTest::inspect({u("wait"), u("title=弹性窗口"), exeOption, u("sleep"), u("ms=300"),
                           u("window"), u("children"), u("close")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    const QJsonArray client = seen.step(2).value(u("client")).toArray();

    // What the designer's flex layout gives for that client area.
    const QStringList expected = ZQTest::flexRowBoxes(client.at(0).toInt(), client.at(1).toInt());
    QStringList placed;
    for (const QJsonValue &value : seen.step(3).value(u("children")).toArray()) {
        const QJsonObject child = value.toObject();
        if (!QStringList {u("一"), u("二"), u("三")}.contains(child.value(u("text")).toString()))
            continue;
        const QJsonArray r = child.value(u("rect")).toArray();
        placed << QStringLiteral("%1,%2,%3,%4")
                      .arg(r.at(0).toInt())
                      .arg(r.at(1).toInt())
                      .arg(r.at(2).toInt())
                      .arg(r.at(3).toInt());
    }
    std::sort(placed.begin(), placed.end(), [](const QString &a, const QString &b) {
        return a.section(QLatin1Char(','), 0, 0).toInt()
            < b.section(QLatin1Char(','), 0, 0).toInt();
    });
    QVERIFY2(placed.size() == 3, qPrintable(seen.log.right(4000)));
    QCOMPARE(placed, expected);
    QVERIFY(placed.at(1) != QStringLiteral("98,10,158,40")); // the middle one grew
}

QTEST_GUILESS_MAIN(TestWineFlexWindow)
#include "tst_wine_flexwindow.moc"
