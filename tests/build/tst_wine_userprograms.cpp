// Programs as users write them, through the build controller, the MinGW tool chain and the
// runner: the single-file template and other programs without a design, whose entry is 主函数;
// the class template in a project with a designed main window; a program without 主函数, which
// stays the empty window; and a compile error inside 主函数, which comes back on its Z++ line.
// One program holds the rows of the translator faults that stopped such programs (user
// classes, 通用 conversions, element stores, printed comparisons, division by zero, products
// of constants) and of the XML module's XPath queries.

#include "apppaths.h"
#include "controllerharness.h"
#include "crossbuild.h"
#include "inspector.h"
#include "projectrequest.h"
#include "windowsprogram.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The single-file template of the new-project dialog, verbatim.
const char *const helloTemplate = "// 新建 Z++ 文件\n"
                                  "\n"
                                  "函数 主函数() 整数 {\n"
                                  "    输出(\"你好，世界！\")\n"
                                  "    返回(0)\n"
                                  "}\n";

// The class template of the new-class-file command, for the class 学生, verbatim.
const char *const classTemplate = "// ============================================\n"
                                  "// 自定义类示例：类定义 + 构造函数 + 方法 + 使用\n"
                                  "// ============================================\n"
                                  "\n"
                                  "类 学生 {\n"
                                  "    // 成员变量（属性）\n"
                                  "    属性 文本 姓名\n"
                                  "    属性 整数 年龄 = 0\n"
                                  "\n"
                                  "    // 构造函数：用于初始化对象\n"
                                  "    方法 构造(文本 名, 整数 岁) {\n"
                                  "        姓名 = 名\n"
                                  "        年龄 = 岁\n"
                                  "    }\n"
                                  "\n"
                                  "    // 普通方法：返回简介文本\n"
                                  "    方法 取简介() 返回 文本 {\n"
                                  "        返回 \"姓名：\" + 姓名 + \"，年龄：\" + 到文本(年龄)\n"
                                  "    }\n"
                                  "}\n"
                                  "\n"
                                  "// 程序入口：演示如何创建并使用自定义类对象\n"
                                  "函数 主函数() 整数 {\n"
                                  "    学生 对象1 = 学生(\"张三\", 25)\n"
                                  "    输出(对象1.取简介())\n"
                                  "    返回(0)\n"
                                  "}\n";

// One line printed per row below, then a message box, which needs no window of the program's;
// 主函数's result is the exit code.
const char *const rowsProgram = "类 点 {\n"
                                "    属性 整数 x = 3\n"
                                "    方法 取() 整数 {\n"
                                "        返回 x\n"
                                "    }\n"
                                "}\n"
                                "\n"
                                "整数 𠮷 = 1\n"
                                "整数 𠀋 = 2\n"
                                "整数 a_u4e2d = 3\n"
                                "整数 a中 = 4\n"
                                "整数 结果？ = 5\n"
                                "整数 结果… = 6\n"
                                "整数 time = 7\n"
                                "整数 ERROR = 8\n"
                                "\n"
                                "函数 主函数() 整数 {\n"
                                "    点 p = 点()\n"
                                "    输出(p.取())\n"
                                "    通用 v = 5\n"
                                "    输出(到整数(v) + 1)\n"
                                "    通用 t = \"2.5\"\n"
                                "    输出(到小数(t))\n"
                                "    数组 a[] = [1, 2]\n"
                                "    a[0] = 9\n"
                                "    输出(a)\n"
                                "    a[0] += 1\n"
                                "    a[-1] = 4\n"
                                "    a[5] = 1\n"
                                "    输出(a)\n"
                                "    数组 b[][] = [[1, 2], [3, 4]]\n"
                                "    b[1][0] = 5\n"
                                "    输出(b[1][0])\n"
                                "    b[7][0] = 6\n"
                                "    输出(b[0], b[1])\n"
                                "    输出(取年份() >= 2024)\n"
                                "    输出(取年份())\n"
                                "    整数 零 = 0\n"
                                "    输出(5 / 零, 5 % 零, 7 / 2, -7 / 2, 7 % -3)\n"
                                "    输出(100000 * 100000, 30 * 24 * 60 * 60 * 1000)\n"
                                "    输出(到整数(\"99999999999999999999\"), 到整数(\" -12x\"))\n"
                                "    输出(𠮷, 𠀋, a_u4e2d, a中, 结果？, 结果…, time, ERROR)\n"
                                "    通用 g = 5\n"
                                "    输出(g > 3, 3 < g, g == 5, g % 3, -7.5 % 2)\n"
                                "    数组 c[] = [1, 2]\n"
                                "    c[0]++\n"
                                "    c[1] += 5\n"
                                "    输出(c)\n"
                                "    整数 文档 = XML_解析文本(\"<书库><书 名='/甲'>甲</书>\""
                                " + \"<书 名='/乙[2]'>乙</书></书库>\")\n"
                                "    文本 短 = \"<根><b>x</b><b>y</b></根>\"\n"
                                "    输出(XML_XPath取文本(XML_解析文本(短), \"/根/b[2]\"),"
                                " XML_XPath计数(文档, \"/书库/书[2]\"),"
                                " XML_XPath计数(文档, \"/书库/书\"),"
                                " XML_XPath取文本(文档, \"/书库/书[last()]/@名\"),"
                                " XML_XPath取文本(文档, \"/ 书库/书[@名 = '/乙[2]']/text()\"))\n"
                                "    信息框(\"行已写完\")\n"
                                "    返回(3)\n"
                                "}\n";

// A statement that passes the checks but is no C++ (the checks leave "#" constants to the
// headers, and Windows has none of this name), as line 3 of main.zc.
const char *const failingEntry = "函数 主函数() 整数 {\n"
                                 "    输出(1)\n"
                                 "    输出(#ZQ_NO_SUCH_CONSTANT)\n"
                                 "    返回(0)\n"
                                 "}\n";

// Recursion without end: the stack overflows (two calls, so the compiler cannot make it a loop).
const char *const crashingProgram = "函数 深(整数 n) 整数 {\n"
                                    "    如果 (n < 0) {\n"
                                    "        返回 0\n"
                                    "    }\n"
                                    "    返回 深(n + 1) - 深(n + 2)\n"
                                    "}\n"
                                    "\n"
                                    "函数 主函数() 整数 {\n"
                                    "    输出(\"开始\")\n"
                                    "    输出(深(0))\n"
                                    "    返回(0)\n"
                                    "}\n";
struct Build
{
    bool success = false;
    bool cppFailure = false;
    QString output;
    QStringList events;
};

struct Run
{
    int exitCode = -100;
    QString output;
    QString seen; // for failure messages
    // Of buildAndRun: what the inspector saw, and what failed ("" when the build and the
    // inspection succeeded).
    ZQTest::Inspection inspected;
    QString failed;
};

} // namespace

class TestWineUserPrograms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void singleFileTemplate_data();
    void singleFileTemplate();
    void rows_data();
    void rows();
    void classTemplateWithADesign();
    void withoutEntryFunctionTheEmptyWindow();
    void compileErrorInTheEntryFunction();
    void crashEndsTheRun();

private:
    // A project folder `name` holding the files (path under the project folder, text).
    QString project(const QString &name, const QList<QPair<QString, QString>> &files);
    // The request the main window makes for the project; with a title, a designed main window.
    CompilerBuildRequest request(const QString &folder, const QString &arch,
                                 const QString &title = QString());
    Build build(ControllerThread &worker, const CompilerBuildRequest &request);
    // Runs the last build to its end; a window it shows is closed by `whileRunning` first.
    Run run(ControllerThread &worker, const std::function<void()> &whileRunning = {});
    // Builds the project for x64 (with a title, a designed main window) and runs it to its end;
    // while it runs, the inspector takes `steps` for this program's windows only.
    Run buildAndRun(const QString &folder, const QStringList &steps,
                    const QString &title = QString());
    QString exe(const QString &folder, const QString &arch) const;

    QTemporaryDir m_dir;
    // The one run of the rows program, made for the first row.
    std::optional<Run> m_rowsRun;
};

void TestWineUserPrograms::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // Prepared now: the runner's notice of a first preparation would stand in the output.
    QString error;
    QVERIFY2(ZQPlatform::ensureWinePrefix(ZQTest::testWinePrefix(), &error), qPrintable(error));
}

void TestWineUserPrograms::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

QString TestWineUserPrograms::project(const QString &name,
                                      const QList<QPair<QString, QString>> &files)
{
    const QString folder = m_dir.filePath(name);
    for (const auto &[path, text] : files) {
        const QString full = folder + QLatin1Char('/') + path;
        if (!QDir().mkpath(QFileInfo(full).absolutePath()))
            return QString();
        QFile file(full);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            return QString();
    }
    return folder;
}

CompilerBuildRequest TestWineUserPrograms::request(const QString &folder, const QString &arch,
                                                   const QString &title)
{
    ZQ::ProjectInfo info;
    info.name = QFileInfo(folder).fileName();
    info.path = folder;
    info.sourceFiles = QStringList {u("source/main.zc")};
    info.compiler = u("MinGW");
    info.uiBackend = u("win32");
    QList<CompilerWindowBuildSpec> windows;
    if (!title.isEmpty()) {
        CompilerWindowBuildSpec spec;
        spec.windowName = u("主窗口");
        spec.uiFile = u("ui/主窗口.zui");
        spec.isMainWindow = true;
        spec.isStartupWindow = true;
        spec.components = {BuildTest::designComponent(ZQ::Window, u("主窗口"), 0, 0, 320, 200,
                                                      {{u("text"), title}})};
        windows = {spec};
    }
    return BuildTest::projectRequest(info, arch, windows);
}

Build TestWineUserPrograms::build(ControllerThread &worker, const CompilerBuildRequest &request)
{
    Build b;
    const int before = worker.events().size();
    worker.request(request);
    b.events = worker.events().mid(before);
    for (const QString &event : qAsConst(b.events)) {
        if (!event.startsWith(u("finished ")))
            continue;
        b.success = event.startsWith(u("finished 1 "));
        b.cppFailure = event.endsWith(u(" 1"));
        b.output = event.mid(11, event.size() - 13);
    }
    return b;
}

Run TestWineUserPrograms::run(ControllerThread &worker, const std::function<void()> &whileRunning)
{
    RunLog log(worker.compiler);
    worker.call("run", Qt::QueuedConnection);
    Run r;
    if (log.waitFor([&] { return !log.events.isEmpty(); }) && whileRunning)
        whileRunning();
    log.waitFor([&] { return log.events.size() >= 2; });
    if (log.events.size() >= 2 && log.events.at(1).startsWith(u("finished ")))
        r.exitCode = log.events.at(1).section(QLatin1Char(' '), 1, 1).toInt();
    r.output = log.output;
    r.seen = log.seen();
    return r;
}

Run TestWineUserPrograms::buildAndRun(const QString &folder, const QStringList &steps,
                                      const QString &title)
{
    ControllerThread worker;
    const Build built = build(worker, request(folder, u("x64"), title));
    if (!built.success) {
        Run failed;
        failed.failed = built.events.join(u("\n")).right(6000);
        return failed;
    }
    // The program's own windows: the option belongs to the first step.
    QStringList own = steps;
    own.insert(1, u("exe=") + ZQTest::windowsPath(exe(folder, u("x64"))));
    ZQTest::Inspection inspected;
    Run ran = run(worker, [&] { inspected = ZQTest::inspect(own); });
    ran.inspected = inspected;
    if (!inspected.ok)
        ran.failed = inspected.log;
    return ran;
}

QString TestWineUserPrograms::exe(const QString &folder, const QString &arch) const
{
    return folder + u("/build/%1/release/%2.exe").arg(arch, QFileInfo(folder).fileName());
}

void TestWineUserPrograms::singleFileTemplate_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << u("x86");
    QTest::newRow("x64") << u("x64");
}

// 主函数 runs, its output reaches the runner and its result is the exit code; no window keeps
// the program, so it ends by itself. The unchanged second build keeps the executable.
void TestWineUserPrograms::singleFileTemplate()
{
    QFETCH(QString, arch);
    const QString folder = project(u("Hello-") + arch, {{u("source/main.zc"), u(helloTemplate)}});
    QVERIFY(!folder.isEmpty());
    ControllerThread worker;
    const CompilerBuildRequest r = request(folder, arch);
    const Build first = build(worker, r);
    QVERIFY2(first.success, qPrintable(first.events.join(u("\n")).right(6000)));
    QCOMPARE(first.output, u("成功: ") + exe(folder, arch));
    // The split build compiles: no error row and no fallback to one unit.
    for (const QString &event : first.events)
        QVERIFY2(!event.startsWith(u("error")) && !event.contains(u("回退为单文件")),
                 qPrintable(event.left(2000)));
    QCOMPARE(ZQPlatform::peMachine(exe(folder, arch)),
             arch == u("x86") ? ZQPlatform::PeMachine::X86 : ZQPlatform::PeMachine::X64);
    QFile unit(folder + u("/build/%1/release/main.cpp").arg(arch));
    QVERIFY(unit.open(QIODevice::ReadOnly));
    const QString generated = QString::fromUtf8(unit.readAll());
    QVERIFY(!generated.contains(u("CreateWindowW(L\"ZQWnd\"")));
    const Build again = build(worker, r);
    QVERIFY2(again.success && again.output == u("生成码无变化，使用已有 exe"),
             qPrintable(again.events.join(u("\n"))));

    ZQ_REQUIRE_ARCH_RUNS(arch);
    const Run ran = run(worker);
    QVERIFY2(ran.exitCode == 0, qPrintable(ran.seen));
    QCOMPARE(ran.output, u("你好，世界！\r\n"));
}

void TestWineUserPrograms::rows_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a user class's method") << 0 << u("3");
    QTest::newRow("到整数 of a 通用 value") << 1 << u("6");
    QTest::newRow("到小数 of a 通用 text") << 2 << u("2.5");
    QTest::newRow("an element assigned") << 3 << u("[9, 2]");
    QTest::newRow("compound, from the end, outside: nothing else changes") << 4 << u("[10, 4]");
    QTest::newRow("two dimensions read back") << 5 << u("5");
    QTest::newRow("a row outside changes nothing") << 6 << u("[1, 2], [5, 4]");
    QTest::newRow("a comparison after an integer command") << 7 << u("真");
    QTest::newRow("the integer command itself")
        << 8 << QString::number(QDate::currentDate().year());
    QTest::newRow("integer division and remainder: 0 for a zero divisor")
        << 9 << u("0, 0, 3, -3, 1");
    QTest::newRow("constant products in the width of 整数 (x64)")
        << 10 << u("10000000000, 2592000000");
    QTest::newRow("到整数 in the width of 整数 (x64), saturating")
        << 11 << u("9223372036854775807, -12");
    QTest::newRow("names that were one identifier, and names of the headers")
        << 12 << u("1, 2, 3, 4, 5, 6, 7, 8");
    QTest::newRow("a 通用 value compared with numbers; remainders")
        << 13 << u("真, 真, 真, 2, -1.5");
    QTest::newRow("an element incremented and added to") << 14 << u("[2, 7]");
    QTest::newRow("XPath steps and positions under names in Chinese; literals kept")
        << 15 << u("y, 1, 2, /乙[2], 乙");
}

void TestWineUserPrograms::rows()
{
    QFETCH(int, line);
    QFETCH(QString, expected);
    // Built and run once, for the first row; a failure fails every row without another build.
    if (!m_rowsRun) {
        const QString folder = project(u("Rows"), {{u("source/main.zc"), u(rowsProgram)}});
        QVERIFY(!folder.isEmpty());
        m_rowsRun = buildAndRun(folder, {u("msgbox"), u("button=ok")});
    }
    QVERIFY2(m_rowsRun->failed.isEmpty(), qPrintable(m_rowsRun->failed));
    QCOMPARE(m_rowsRun->inspected.step(0).value(u("text")).toString(), u("行已写完"));
    QVERIFY2(m_rowsRun->exitCode == 3, qPrintable(m_rowsRun->seen));
    // Each 输出 writes one line.
    QStringList lines = m_rowsRun->output.split(u("\r\n"));
    QCOMPARE(lines.size(), 17);
    QCOMPARE(lines.value(line), expected);
}

// The class template in a file of its own beside a main window with a creation handler: 主函数
// runs after the handler, and the window stays until it is closed.
void TestWineUserPrograms::classTemplateWithADesign()
{
    const QString folder = project(
        u("Classes"),
        {{u("source/main.zc"), u("函数 主窗口.创建完毕() {\n    输出(\"创建完毕\")\n}\n")},
         {u("source/学生.zpp"), u(classTemplate)}});
    QVERIFY(!folder.isEmpty());
    const Run ran
        = buildAndRun(folder, {u("wait"), u("title=学生演示"), u("close")}, u("学生演示"));
    QVERIFY2(ran.failed.isEmpty(), qPrintable(ran.failed));
    QVERIFY2(ran.exitCode == 0, qPrintable(ran.seen));
    QCOMPARE(ran.output, u("创建完毕\r\n姓名：张三，年龄：25\r\n"));
}

// Without 主函数 and without a design the program is the empty window, as before.
void TestWineUserPrograms::withoutEntryFunctionTheEmptyWindow()
{
    const QString folder
        = project(u("Empty"), {{u("source/main.zc"), u("函数 主() {\n    输出(1)\n}\n")}});
    QVERIFY(!folder.isEmpty());
    const Run ran = buildAndRun(folder, {u("wait"), u("class=ZQWnd"), u("close")});
    QVERIFY2(ran.failed.isEmpty(), qPrintable(ran.failed));
    QCOMPARE(ran.inspected.step(0).value(u("title")).toString(), u("ZQ Program"));
    QVERIFY2(ran.exitCode == 0, qPrintable(ran.seen));
}

void TestWineUserPrograms::compileErrorInTheEntryFunction()
{
    const QString folder = project(u("Failing"), {{u("source/main.zc"), u(failingEntry)}});
    QVERIFY(!folder.isEmpty());
    ControllerThread worker;
    const Build built = build(worker, request(folder, u("x64")));
    QVERIFY(!built.success);
    QVERIFY(built.cppFailure);
    // "errorWithFile <file>:<line> <message>": main.zc, line 3, and the message says so.
    const QString where = u("errorWithFile %1:3 ").arg(folder + u("/source/main.zc"));
    bool found = false;
    for (const QString &event : qAsConst(built.events))
        found = found || (event.startsWith(where) && event.contains(u("（第 3 行）")));
    QVERIFY2(found, qPrintable(built.events.join(u("\n")).right(6000)));
}

ZQ_HANDOVER_TEST_MAIN(TestWineUserPrograms)
// A crash ends the run: no debugger keeps the program open, the output written before it arrives
// and the exit code is not success. (Under wine a stack overflow ends the process at once, exit
// code 1, without the filter's line; other exceptions get "程序异常退出（异常代码 0x…）".)
void TestWineUserPrograms::crashEndsTheRun()
{
    ZQ_REQUIRE_ARCH_RUNS(u("x64"));
    const QString folder = project(u("Crash"), {{u("source/main.zc"), u(crashingProgram)}});
    QVERIFY(!folder.isEmpty());
    ControllerThread worker;
    const Build built = build(worker, request(folder, u("x64")));
    QVERIFY2(built.success, qPrintable(built.events.join(u("\n")).right(6000)));
    const Run ran = run(worker);
    QVERIFY2(ran.exitCode != -100 && ran.exitCode != 0, qPrintable(ran.seen));
    QVERIFY2(ran.output.startsWith(u("开始\r\n")), qPrintable(ran.output));
}

#include "tst_wine_userprograms.moc"
