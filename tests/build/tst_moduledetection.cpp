// Which support-library modules a build takes in: a program of a button and a text box takes
// none (the framework's own calls and declarations select nothing), a call of a module's command
// takes exactly that module, a call written only in a comment or a text takes none; and the
// MinGW driver links a module's libraries only into the programs that use it, from the
// stdlib-native folder beside the IDE.

#include "apppaths.h"
#include "controllerharness.h"
#include "mingwdriver.h"
#include "mingwtoolchain.h"
#include "recordingdriver.h"
#include "stdlibloader.h"
#include "toolchaindriver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ControllerTest;

namespace {

// Decodes the literal as UTF-8 whatever the locale of the machine, so the Chinese identifiers and
// messages in this source compare equal to the strings the compiler produces.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Sets just the type, the id and the geometry; the other fields of the record keep the defaults of
// DesignComponent.
ZQ::DesignComponent component(int type, const QString &id, int x, int y, int width, int height)
{
    ZQ::DesignComponent c;
    c.type = type;
    c.id = id;
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    return c;
}

// The example program of the end-to-end test: a user function, a button handler and a creation
// handler; `statement` goes into the button handler.
QString exampleSource(const QString &statement)
{
    // The statement lands after the message box line and is followed by a line break before the
    // closing brace. It therefore brings its own indentation but no final line break, and a
    // statement that is a // comment cannot swallow the brace. An empty statement leaves a blank
    // line.
    return u("// 演示程序\n"
             "函数 求和(整数 n) 返回 整数 {\n"
             "    整数 s = 0\n"
             "    整数 i = 0\n"
             "    循环 (i, 1, n + 1) {\n"
             "        s = s + i\n"
             "    }\n"
             "    返回 s\n"
             "}\n"
             "\n"
             "函数 按钮1.单击() {\n"
             "    文本框1.内容 = \"你好，Z++\"\n"
             "    信息框(\"已点击\")\n")
        + statement
        + u("\n}\n"
            "\n"
            "函数 主窗口.创建完毕() {\n"
            "    输出(\"结果：\" + 到文本(求和(10)))\n"
            "}\n");
}

// Turns a list into a set so that comparisons ignore order. Duplicates vanish here too, so a
// module reported twice is caught by counting banners and not by comparing sets.
QSet<QString> names(const QStringList &list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

} // namespace

// The two tests look at the two ends of one path: the first runs source text through the
// controller and checks which modules come out, the second hands the MinGW driver a ready set of
// modules and checks the link flags. Both work in folders below m_dir, which their rows share.
class TestModuleDetection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void modulesOfTheExampleProgram_data();
    void modulesOfTheExampleProgram();
    void linkedOnlyWhenUsed_data();
    void linkedOnlyWhenUsed();

private:
    // Lives as long as the test object, so the folders made in initTestCase stay valid for every
    // row and are deleted at the end.
    QTemporaryDir m_dir;
};

// Points the application folder and the cache into the temporary folder before the modules are
// loaded, so that neither an installed IDE nor a developer's cache influences the result. The
// no-stdlib folder is never created, hence no module can come from there. If a check fails here,
// QtTest runs none of the tests.
void TestModuleDetection::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir().mkpath(m_dir.filePath(u("app"))));
    ZQ::setApplicationDirPathForTests(m_dir.filePath(u("app")));
    qputenv("XDG_CACHE_HOME", m_dir.filePath(u("cache")).toUtf8());
    StdlibLoader::instance().setDeveloperFolderSearch(false);
    StdlibLoader::instance().loadAll(m_dir.filePath(u("no-stdlib")));
}

void TestModuleDetection::cleanupTestCase()
{
    // The path set in initTestCase lies in m_dir, which is deleted with the test object, so the
    // override must not outlive it.
    ZQ::setApplicationDirPathForTests(QString());
}

// Each row gives the text put into the button handler and the modules expected for it. The order
// of the expected modules does not matter, since they are compared as sets.
void TestModuleDetection::modulesOfTheExampleProgram_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("modules");
    QTest::newRow("the example as it is") << QString() << QStringList();
    QTest::newRow("one ZIP call") << u("    ZIP_列文件(\"数据.zip\")") << QStringList {u("zip")};
    QTest::newRow("a routed name of the zip module")
        << u("    压缩文件(\"数据.txt\", \"数据.zip\")") << QStringList {u("zip")};
    // Together with the row for one ZIP call this shows that the comment sign alone makes the
    // difference: the call is the same, the expected list is empty.
    QTest::newRow("the call in a comment") << u("    // ZIP_列文件(\"数据.zip\")") << QStringList();
    QTest::newRow("the call in a text") << u("    输出(\"ZIP_列文件(1)\")") << QStringList();
    QTest::newRow("a module without a text rule")
        << u("    输出(CSV_取行数(\"表.csv\"))") << QStringList {u("csv")};
    QTest::newRow("AES") << u("    输出(AES加密(\"机密\", \"口令\"))") << QStringList {u("crypto")};
    QTest::newRow("a JSON call") << u("    输出(JSON_取文本(JSON解析(\"{}\"), \"a\"))")
                                 << QStringList {u("json")};
    QTest::newRow("a routed name of the json module")
        << u("    输出(取JSON值(\"{\\\"a\\\": 1}\", \"a\"))") << QStringList {u("json")};
    QTest::newRow("an SQLite call")
        << u("    输出(SQLite_打开(\"数据.db\"))") << QStringList {u("database")};
    QTest::newRow("an XPath call") << u("    输出(XML_XPath计数(XML_解析文本(\"<a/>\"), \"//a\"))")
                                   << QStringList {u("pugixml")};
    // The framework's own digests need no module.
    QTest::newRow("MD5") << u("    输出(MD5(\"机密\"))") << QStringList();
    // The address is that of the function 求和 which exampleSource defines, so renaming it there
    // breaks this row and the others that pass a callback.
    QTest::newRow("a thread start") << u("    输出(启动线程(&求和))") << QStringList {u("thread")};
    QTest::newRow("a 系统_ call") << u("    输出(系统_取计算机名())") << QStringList {u("system")};
    QTest::newRow("a routed timer command")
        << u("    整数 定时器 = 创建定时器(1000, &求和)") << QStringList {u("system")};
    QTest::newRow("调试输出") << u("    调试输出(\"按下\")") << QStringList {u("debug")};
    QTest::newRow("a routed name of the sysinfo module")
        << u("    输出(取CPU信息())") << QStringList {u("sysinfo")};
    QTest::newRow("a global hot key")
        << u("    注册全局热键(3, 65, &求和)") << QStringList {u("hotkey")};
    // Two statements joined by a line break, each taking its own module, so the expected set is
    // the union.
    QTest::newRow("keys and the mouse") << u("    键盘输入(\"你好\")\n    输出(取鼠标位置())")
                                        << QStringList {u("keyboard"), u("mouse")};
    QTest::newRow("a serial port")
        << u("    输出(串口_打开(\"COM3\"))") << QStringList {u("serial")};
    QTest::newRow("an audio file")
        << u("    输出(音频_打开(\"a.wav\"))") << QStringList {u("audio")};
    // A library class brings the classes module, which stands on network and json; a request
    // brings http, which stands on network.
    QTest::newRow("a timer object") << u("    定时器类 计时\n    输出(计时.是否运行)")
                                    << QStringList {u("classes"), u("network"), u("json")};
    QTest::newRow("a TCP object") << u("    TCP类 连接\n    连接.连接(\"127.0.0.1\", 80)")
                                  << QStringList {u("classes"), u("network"), u("json")};
    QTest::newRow("an HTTP request")
        << u("    输出(HTTP请求(\"http://127.0.0.1/\"))") << QStringList {u("http"), u("network")};
    QTest::newRow("a UDP command") << u("    输出(UDP_创建())") << QStringList {u("network")};
    QTest::newRow("a context-menu call")
        << u("    整数 菜单 = 右键菜单_创建()") << QStringList {u("contextmenu")};
    QTest::newRow("a drop object")
        << u("    拖放类 拖放\n    拖放.注册(主窗口.句柄)") << QStringList {u("dragdrop")};
    QTest::newRow("a layout node")
        << u("    整数 根 = 弹性布局_创建节点()") << QStringList {u("layout")};
    QTest::newRow("a WinAPI message box")
        << u("    API_信息框(\"你好\")") << QStringList {u("winapi")};
}

// Runs a complete build request up to the tool chain, where a recording driver takes the place of
// the real one and no g++ is needed. The checks then use what was handed to it: the set of used
// modules and the main unit on disk.
void TestModuleDetection::modulesOfTheExampleProgram()
{
    QFETCH(QString, statement);
    QFETCH(QStringList, modules);
    ControllerThread worker;
    // Shared between this function and the driver, which the compiler owns, so the record can be
    // read here after the build.
    auto handed = std::make_shared<BuildTest::HandedBuild>();
    worker.onWorker([&] {
        worker.compiler->setToolchainDriver(ToolchainKind::MinGW,
                                            std::make_unique<BuildTest::RecordingDriver>(handed));
    });
    const QString folder = m_dir.filePath(u("project"));
    CompilerBuildRequest r;
    r.hasProject = true;
    r.projectPath = folder;
    r.projectName = u("Demo");
    // The program text travels in the request; main.zc itself is not written by this test.
    r.sourceText = exampleSource(statement);
    r.mainSourceFile = folder + u("/source/main.zc");
    r.platform = u("x64");
    r.buildConfig = u("release");
    // Has to name the same tool chain the recorder was installed for above, otherwise the build
    // would not reach the recorder.
    r.projectCompiler = u("MinGW");
    r.uiBackend = u("win32");
    CompilerWindowBuildSpec window;
    window.windowName = u("主窗口");
    window.isMainWindow = true;
    window.isStartupWindow = true;
    window.uiFile = u("ui/主窗口.zui");
    // The ids must match the names used in exampleSource, where 按钮1, 文本框1 and 主窗口 own the handlers
    // and the property that is set.
    window.components = {component(ZQ::Window, u("主窗口"), 100, 50, 400, 300),
                         component(ZQ::Button, u("按钮1"), 120, 100, 100, 30),
                         component(ZQ::TextBox, u("文本框1"), 120, 150, 200, 26)};
    r.windows = {window};
    r.components = window.components;
    worker.request(r);
    const QStringList events = worker.events();
    // A build that stops before the tool chain leaves nothing to compare, so the events are
    // printed to show where it ended.
    QVERIFY2(handed->called, qPrintable(events.join(QLatin1Char('\n'))));
    QCOMPARE(names(QStringList(handed->build.usedLibraries.cbegin(),
                               handed->build.usedLibraries.cend())),
             names(modules));
    // The main unit the tool chain compiles carries a banner per module, and only those.
    QFile unit(handed->build.mainUnitPath);
    QVERIFY(unit.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(unit.readAll());
    // Counting catches extra or repeated banners. A timer object, for example, expects classes,
    // network and json, so exactly three; a plain program expects none.
    QCOMPARE(text.count(u("// 内置库: ")), modules.size());
    // The pattern includes the closing bracket and the start of the next line, so a module name
    // elsewhere in the unit does not count as its banner.
    for (const QString &module : modules)
        QVERIFY2(text.contains(u(" (%1)\n// 版本").arg(module)), qPrintable(module));
}

// The rows for system and sysinfo mirror each other: the library one of them must link is the one
// the other must not.
void TestModuleDetection::linkedOnlyWhenUsed_data()
{
    QTest::addColumn<QStringList>("used");
    QTest::addColumn<QStringList>("linked");
    QTest::addColumn<QStringList>("notLinked");
    QTest::newRow("no module") << QStringList() << QStringList()
                               << QStringList {u("-lz"),       u("-lbcrypt"), u("-lwintrust"),
                                               u("-lsqlite3"), u("-lodbc32"), u("-lpowrprof"),
                                               u("-lpdh")};
    QTest::newRow("system") << QStringList {u("system")} << QStringList {u("-lpowrprof")}
                            << QStringList {u("-lpdh")};
    QTest::newRow("sysinfo") << QStringList {u("sysinfo")} << QStringList {u("-lpdh")}
                             << QStringList {u("-lpowrprof")};
    QTest::newRow("zip") << QStringList {u("zip")} << QStringList {u("-lz")}
                         << QStringList {u("-lbcrypt"), u("-lwintrust")};
    QTest::newRow("crypto") << QStringList {u("crypto")}
                            << QStringList {u("-lbcrypt"), u("-lcrypt32"), u("-lwintrust")}
                            << QStringList {u("-lz")};
    QTest::newRow("database") << QStringList {u("database")}
                              << QStringList {u("-lsqlite3"), u("-lodbc32")}
                              << QStringList {u("-lz"), u("-lbcrypt")};
    // zlib inflates the gzip answers WinHTTP leaves compressed.
    QTest::newRow("http") << QStringList {u("http"), u("network")} << QStringList {u("-lz")}
                          << QStringList {u("-lbcrypt"), u("-lsqlite3")};
}

// The driver's g++ is a stand-in that writes down its arguments.
void TestModuleDetection::linkedOnlyWhenUsed()
{
    QFETCH(QStringList, used);
    QFETCH(QStringList, linked);
    QFETCH(QStringList, notLinked);
    // A new folder for each row, so an args.txt left by an earlier row can never be read as the
    // result of this one.
    QTemporaryDir tools;
    QVERIFY(tools.isValid());
    const QString gxx = tools.filePath(ZQPlatform::mingwCompilerName("x64"));
    const QString argsFile = tools.filePath(u("args.txt"));
    // Writes one argument per line, which lets the checks below compare whole arguments. It then
    // exits with 1, so the driver sees a failed compilation; no executable is needed, as the
    // command line is all that is examined.
    BuildTest::writeExecutableScript(gxx,
                                     "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '"
                                         + argsFile.toUtf8() + "'\nexit 1\n");
    QVERIFY(BuildTest::writeExecutableScript(
        tools.filePath(ZQPlatform::mingwResourceCompilerName("x64")), "#!/bin/sh\nexit 0\n"));
    // This is the stdlib-native folder beside the application folder chosen in initTestCase. It
    // stays empty, since the test only asks for its -L flag, and it must exist before the driver
    // runs.
    const QString native = m_dir.filePath(u("app/stdlib-native/x64"));
    QVERIFY(QDir().mkpath(native));

    const QString unit = m_dir.filePath(u("driver/build/x64/release/main.cpp"));
    QVERIFY(QDir().mkpath(QFileInfo(unit).absolutePath()));
    QFile file(unit);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("int main() { return 0; }\n");
    file.close();

    ControllerThread worker;
    worker.onWorker([&] {
        // Replaces the compile stage with a direct call of the driver. The lambda holds references
        // to locals of this function, which are declared before the worker and so outlive it. It
        // returns true even though the driver's g++ fails.
        worker.compiler->stage = [&](StageCompiler &c, const QString &) {
            ToolchainBuild build;
            build.mainUnitPath = unit;
            build.exePath = QFileInfo(unit).absolutePath() + u("/Demo.exe");
            build.platform = u("x64");
            build.projectPath = m_dir.filePath(u("driver"));
            build.projectName = u("Demo");
            // The modules are set by hand, so this test does not depend on how they are detected.
            build.usedLibraries = names(used);
            build.registry = StdlibLoader::instance().snapshot();
            MinGWDriverOptions options;
            options.toolDirs = QStringList {tools.path()};
            options.settingsPath = m_dir.filePath(u("zqide.ini"));
            MinGWDriver(options).build(c, build, &c.m_errors);
            return true;
        };
    });
    CompilerBuildRequest request;
    request.mainSourceFile = m_dir.filePath(u("driver/source/main.zc"));
    worker.request(request);
    worker.events();

    QFile args(argsFile);
    QVERIFY2(args.open(QIODevice::ReadOnly), "g++ was not run");
    // Splitting by line makes the checks match entire arguments: -lz is found only as itself and
    // not as the beginning of a longer library name.
    const QStringList arguments = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'));
    QVERIFY2(arguments.contains(u("-L") + QDir::cleanPath(native)),
             qPrintable(arguments.join(QLatin1Char(' '))));
    for (const QString &flag : linked)
        QVERIFY2(arguments.contains(flag), qPrintable(flag));
    for (const QString &flag : notLinked)
        QVERIFY2(!arguments.contains(flag), qPrintable(flag));
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestModuleDetection)
#include "tst_moduledetection.moc"
