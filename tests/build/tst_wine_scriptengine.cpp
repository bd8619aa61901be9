// A project whose main window runs JS引擎类 and JS_ES引擎类 in its creation handler, through the
// build controller on its worker thread, the MinGW tool chain (x64) and the runner: the engine
// comes from the IDE's toolchain folder (the build tree's, which the IDE's folder of the test
// links), the program links the engine's library instead of compiling its source, and prints
// what the scripts returned, what a promise's job did once the program ran the jobs, and what a
// module importing a second module file did. With a setting that names no folder, the build ends
// before the tool chain.

#include "apppaths.h"
#include "controllerharness.h"
#include "crossbuild.h"
#include "inspector.h"
#include "projectrequest.h"
#include "windowsprogram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const mainSource
    = "函数 主窗口.创建完毕() {\n"
      "    JS引擎类 引擎\n"
      "    输出(引擎.执行(\"1 + 2\"))\n"
      "    引擎.执行(\"function 加(a, b) { return a * 10 + b; }\")\n"
      "    输出(引擎.调用函数(\"加\", 4, 2))\n"
      "    引擎.设置变量(\"名字\", \"张三\")\n"
      "    输出(引擎.取变量(\"名字\") + \"，\" + 引擎.版本)\n"
      "    输出(引擎.执行(\"var a = ;\"))\n"
      "    输出(引擎.错误信息)\n"
      "    JS_ES引擎类 异步\n"
      "    异步.执行(\"var 结果 = '未运行'; Promise.resolve(21).then(function (v) "
      "{ 结果 = '值' + v * 2; })\")\n"
      "    输出(异步.取全局文本(\"结果\"))\n"
      "    输出(异步.执行Promise任务())\n"
      "    输出(异步.取全局文本(\"结果\"))\n"
      "    输出(异步.执行模块(\"import { 倍 } from './乙.js'; globalThis.模块结果 = "
      "倍(21);\", \"%1\"))\n"
      "    输出(异步.执行(\"模块结果\") + 异步.错误信息)\n"
      "}\n";

} // namespace

class TestWineScriptEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void engineProgram();
    void missingSettingFolder();

private:
    CompilerBuildRequest request(const QString &name);

    QTemporaryDir m_dir;
    QString m_engine; // the build tree's engine folder, canonical
};

void TestWineScriptEngine::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    m_engine = QFileInfo(ZQTest::testBuildDir() + u("/toolchain/quickjs")).canonicalFilePath();
    QVERIFY2(QFileInfo::exists(m_engine + u("/include/quickjs.h")),
             "the build tree has no script engine (toolchain/quickjs; scripts/setup.sh fetches "
             "QuickJS)");
    QVERIFY(QDir().mkpath(m_dir.filePath(u("app/toolchain"))));
    QVERIFY(QFile::link(m_engine, m_dir.filePath(u("app/toolchain/quickjs"))));
    QString error;
    QVERIFY2(ZQPlatform::ensureWinePrefix(ZQTest::testWinePrefix(), &error), qPrintable(error));
}

void TestWineScriptEngine::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

CompilerBuildRequest TestWineScriptEngine::request(const QString &name)
{
    const QString folder = m_dir.filePath(name);
    // The module the program runs names a file of the project folder; the file it imports lies
    // beside it.
    const QString module
        = ZQTest::windowsPath(folder + u("/甲.js")).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!BuildTest::writeMainSource(folder, QString::fromUtf8(mainSource).arg(module).toUtf8()))
        return CompilerBuildRequest();
    QFile imported(folder + u("/乙.js"));
    if (!imported.open(QIODevice::WriteOnly)
        || imported.write("export function 倍(x) { return x * 2; }\n") < 0)
        return CompilerBuildRequest();
    CompilerWindowBuildSpec spec = BuildTest::mainWindowSpec(u("win32"));
    spec.components = {BuildTest::designComponent(ZQ::Window, u("主窗口"), 0, 0, 320, 200,
                                                  {{u("text"), u("脚本演示")}})};
    return BuildTest::projectRequest(BuildTest::singleSourceProject(name, folder, u("win32")),
                                     u("x64"), {spec});
}

void TestWineScriptEngine::engineProgram()
{
    const CompilerBuildRequest r = request(u("Engine"));
    QVERIFY(!r.sourceText.isEmpty());
    ControllerThread worker;
    QStringList debug;
    QObject receiver;
    QObject::connect(worker.compiler, &Compiler::debugOutput, &receiver,
                     [&](const QString &line) { debug << line; });
    const FinishedBuild built = worker.build(r);
    const QString events = built.events.join(u("\n"));
    QVERIFY2(built.success, qPrintable(events.right(6000)));
    QVERIFY2(built.events.contains(u("output ★ 使用内置脚本引擎（随软件提供的 toolchain 目录）：")
                                   + m_engine),
             qPrintable(events.right(3000)));
    // The g++ line links the engine's x64 library; no source of it is compiled.
    QString script;
    for (const QString &line : qAsConst(debug)) {
        if (line.startsWith(u("=== 编译命令 ===")))
            script = line;
    }
    QVERIFY2(script.contains(m_engine + u("/include")), qPrintable(script));
    QVERIFY2(script.contains(m_engine + u("/lib/x64/libquickjs.a")), qPrintable(script));
    QVERIFY2(!script.contains(u("quickjs.c")) && !script.contains(u("lib/x86")),
             qPrintable(script));

    const QString exe = r.projectPath + u("/build/x64/release/Engine.exe");
    RunLog log(worker.compiler);
    worker.call("run", Qt::QueuedConnection);
    ZQTest::Inspection inspected;
    if (log.waitFor([&] { return !log.events.isEmpty(); }))
        inspected = ZQTest::inspect(
            {u("wait"), u("exe=") + ZQTest::windowsPath(exe), u("title=脚本演示"), u("close")});
    log.waitFor([&] { return log.events.size() >= 2; });
    QVERIFY2(inspected.ok, qPrintable(inspected.log));
    QVERIFY2(log.events.size() >= 2 && log.events.at(1).startsWith(u("finished 0 ")),
             qPrintable(log.seen()));
    const QStringList lines = log.output.split(u("\r\n"));
    QVERIFY2(lines.size() >= 10, qPrintable(log.output));
    QCOMPARE(lines.mid(0, 4),
             (QStringList {u("3"), u("42"), u("张三，QuickJS 2021-03-27"), QString()}));
    QVERIFY2(lines.at(4).startsWith(u("脚本第 1 行出错：SyntaxError")), qPrintable(lines.at(4)));
    // The promise's job waits for 执行Promise任务, which runs it and says so; then the module.
    QCOMPARE(lines.mid(5, 5), (QStringList {u("未运行"), u("1"), u("值42"), QString(), u("42")}));
}

void TestWineScriptEngine::missingSettingFolder()
{
    CompilerBuildRequest r = request(u("Missing"));
    QVERIFY(!r.sourceText.isEmpty());
    r.quickjsRoot = m_dir.filePath(u("no-engine"));
    ControllerThread worker;
    const FinishedBuild built = worker.build(r);
    QVERIFY(built.finished && !built.success);
    QCOMPARE(built.output, u("脚本引擎根目录不存在：") + r.quickjsRoot);
    QVERIFY(!built.cppFailure);
    QVERIFY(!QFileInfo::exists(r.projectPath + u("/build/x64/release/Missing.exe")));
}

QTEST_GUILESS_MAIN(TestWineScriptEngine)
#include "tst_wine_scriptengine.moc"
