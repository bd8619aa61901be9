// The thread forms through the pipeline: a program of the example window starts two threads
// with arguments (one of them takes a TCP类 instance along), submits tasks to a pool, waits for
// all of them, and then has the window's thread set the text box; a worker prints the results
// in order. Built for both architectures through the controller and the MinGW tool chain, run
// under wine where the host runs the architecture.

#include "controllerharness.h"
#include "crossbuild.h"
#include "demoproject.h"
#include "demorun.h"
#include "inspector.h"
#include "projectrequest.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The window's thread only starts the coordinating worker: a thread that waits for workers
// which call 调用UI must not be the window's own, which runs what they hand it.
const char *const threadSource = R"(整数 甲结果 = 0
文本 乙结果 = ""
整数 丙结果 = 0
整数 计数 = 0

函数 甲(整数 n, 文本 s) {
    甲结果 = n * 2
    乙结果 = s + "乙"
}

函数 服务(TCP类 连接, 整数 n) {
    连接.设置超时(100)
    连接.关闭()
    丙结果 = n + 1
}

函数 任务(整数 k) {
    原子_加(计数, k)
}

函数 填写结果() {
    文本框1.内容 = "全部完成"
}

函数 总控() {
    TCP类 客户端
    整数 h1 = 启动线程(&甲, 20, "线程")
    整数 h2 = 启动线程(&服务, 客户端, 41)
    整数 池 = 线程池_创建(2)
    提交任务(池, &任务, 1)
    提交任务(池, &任务, 2)
    提交任务(池, &任务, 3)
    线程池_等待(池)
    线程池_销毁(池)
    数组 句柄 = [h1, h2]
    等待所有线程(句柄)
    输出("甲 " + 到文本(甲结果))
    输出("乙 " + 乙结果)
    输出("丙 " + 到文本(丙结果))
    输出("任务 " + 到文本(原子_取值(计数)))
    调用UI(&填写结果)
    输出("界面 " + 文本框1.内容)
}

函数 按钮1.单击() {
    信息框("已点击")
}

函数 主窗口.创建完毕() {
    计数 = 原子_创建(0)
    启动线程(&总控)
}
)";

} // namespace

class TestWineThreadForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void buildAndRun_data();
    void buildAndRun();

private:
    QTemporaryDir m_dir;
};

void TestWineThreadForms::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestWineThreadForms::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

void TestWineThreadForms::buildAndRun_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << u("x86");
    QTest::newRow("x64") << u("x64");
}

void TestWineThreadForms::buildAndRun()
{
    QFETCH(QString, arch);
    const QString folder = m_dir.filePath(arch + u("/Demo"));
    QVERIFY(DemoProject::writeProject(folder, u(threadSource)));
    const QString exe = folder + u("/build/%1/release/Demo.exe").arg(arch);

    // What the run reports; declared before the controller, which may report while it ends.
    QString output;
    bool started = false;
    int exitCode = -100;
    ControllerThread worker;
    const FinishedBuild built = worker.build(
        DemoProject::request(folder, arch, u("win32"), DemoProject::mainWindow(u("win32"))));
    QVERIFY2(built.success, qPrintable(built.events.join(u("\n")).right(6000)));
    QCOMPARE(built.output, u("成功: ") + exe);

    ZQ_REQUIRE_ARCH_RUNS(arch);
    QObject::connect(worker.compiler, &Compiler::debugOutput, worker.recorder,
                     [&](const QString &text) { output += text; });
    QObject::connect(worker.compiler, &Compiler::runStarted, worker.recorder,
                     [&](const QString &) { started = true; });
    QObject::connect(worker.compiler, &Compiler::runFinished, worker.recorder,
                     [&](int code, const QString &) { exitCode = code; });
    worker.call("run", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(started, ZQTest::wineWaitMs());
    // The last line is the worker's, after the window's thread has set the text box for it.
    QTRY_VERIFY2_WITH_TIMEOUT(output.contains(u("界面 ")), qPrintable(output),
                              ZQTest::wineWaitMs());
    QCOMPARE(output, u("甲 40\r\n乙 线程乙\r\n丙 42\r\n任务 6\r\n界面 全部完成\r\n"));

    DemoRun::Controls controls;
    QString failure = DemoRun::findControls(exe, u("ZQ_D2DPushButton"), &controls);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const ZQTest::Inspection read
        = ZQTest::inspect({u("wait"), u("title=演示"), DemoRun::exeOption(exe), u("text"),
                           u("id=%1").arg(controls.edit)});
    QVERIFY2(read.ok, qPrintable(read.log));
    QCOMPARE(read.step(1).value(u("text")).toString(), u("全部完成"));
    failure = DemoRun::closeWindow(exe);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QTRY_COMPARE_WITH_TIMEOUT(exitCode, 0, ZQTest::wineWaitMs());
}

ZQ_HANDOVER_TEST_MAIN(TestWineThreadForms)
#include "tst_wine_threadforms.moc"
