// Where a program's script engine comes from: planted engine folders of QuickJS's layouts (the
// header with .lib or .a libraries or with C sources, the IDE's engine folder with a library per
// architecture) and of Duktape's source, judged for each tool chain; the
// candidates in their order with their lines and messages; the choice through the pipeline, as
// the tool chain receives it; and the MinGW driver's command line for such a folder.

#include "apppaths.h"
#include "controllerharness.h"
#include "mingwdriver.h"
#include "mingwtoolchain.h"
#include "recordingdriver.h"
#include "scriptengineroot.h"
#include "stdlibloader.h"
#include "toolchaindriver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Empty files below root.
bool plant(const QString &root, const QStringList &files)
{
    for (const QString &name : files) {
        const QString path = root + QLatin1Char('/') + name;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return QDir().mkpath(root);
}

QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// The IDE's engine folder as the build tree has it.
const QStringList engineLibraries {u("include/quickjs.h"), u("lib/x86/libquickjs.a"),
                                   u("lib/x64/libquickjs.a")};

} // namespace

class TestScriptEngineRoot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void candidate_data();
    void candidate();
    void order_data();
    void order();
    void settingMessages_data();
    void settingMessages();
    void missingLibraryOfALibraryRoot();
    void throughThePipeline_data();
    void throughThePipeline();
    void mingwCommandLine_data();
    void mingwCommandLine();

private:
    QTemporaryDir m_dir;
    int m_count = 0;
    QString fresh() { return m_dir.filePath(QStringLiteral("t%1").arg(++m_count)); }
};

void TestScriptEngineRoot::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CACHE_HOME", m_dir.filePath(u("cache")).toUtf8());
    StdlibLoader::instance().setDeveloperFolderSearch(false);
    StdlibLoader::instance().loadAll(m_dir.filePath(u("no-stdlib")));
}

void TestScriptEngineRoot::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

void TestScriptEngineRoot::candidate_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("jsEsOnly");
    QTest::addColumn<bool>("minGW");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("expected"); // 0 rejected, 1 source mode, 2 library mode
    const QStringList dllLayout {u("dll/quickjs.h"), u("dll/qjs.lib"), u("dll/qjs.dll")};
    QTest::newRow("JS_ES only: dll/ with quickjs.h and qjs.lib, library")
        << dllLayout << true << false << u("x64") << 2;
    QTest::newRow("JS_ES only: lib/ with quickjs.h and quickjs.lib, library")
        << QStringList {u("lib/quickjs.h"), u("lib/quickjs.lib")} << true << true << u("x64") << 2;
    QTest::newRow("JS_ES only: the sources are no way")
        << QStringList {u("lib/quickjs.h"), u("quickjs.c")} << true << false << u("x64") << 0;
    QTest::newRow("JS_ES only: the header at the root is not looked at")
        << QStringList {u("quickjs.h"), u("lib/qjs.lib")} << true << false << u("x64") << 0;
    QTest::newRow("MSVC: quickjs.c without a .lib, sources")
        << QStringList {u("quickjs.h"), u("quickjs.c")} << false << false << u("x64") << 1;
    QTest::newRow("MSVC: sources under source/")
        << QStringList {u("include/quickjs.h"), u("source/quickjs.c")} << false << false << u("x64")
        << 1;
    QTest::newRow("MSVC: a .lib, library")
        << QStringList {u("include/quickjs.h"), u("lib/quickjs.lib"), u("quickjs.c")} << false
        << false << u("x64") << 2;
    const QStringList archive {u("include/quickjs.h"), u("lib/libquickjs.a")};
    QTest::newRow("MinGW: lib/libquickjs.a, library") << archive << false << true << u("x64") << 2;
    QTest::newRow("MSVC: lib/libquickjs.a alone is nothing")
        << archive << false << false << u("x64") << 0;
    QTest::newRow("MSVC: lib/libquickjs.a with the sources, sources")
        << (archive + QStringList {u("quickjs.c")}) << false << false << u("x64") << 1;
    QTest::newRow("MinGW: an archive at the root without lib/")
        << QStringList {u("quickjs.h"), u("libquickjs.a")} << false << true << u("x86") << 2;
    QTest::newRow("no header") << QStringList {u("lib/qjs.lib"), u("quickjs.c")} << false << true
                               << u("x64") << 0;
    QTest::newRow("a header alone")
        << QStringList {u("include/quickjs.h")} << false << true << u("x64") << 0;
    // Duktape's source in QuickJS's place: its header counts; a JS_ES-only build wants a library.
    const QStringList duktapeSource {u("duktape.h"), u("duk_config.h"), u("duktape.c")};
    QTest::newRow("Duktape source, MinGW") << duktapeSource << false << true << u("x64") << 1;
    QTest::newRow("Duktape source, MSVC") << duktapeSource << false << false << u("x86") << 1;
    QTest::newRow("Duktape source, JS_ES only") << duktapeSource << true << true << u("x64") << 0;
    QTest::newRow("Duktape source under source/")
        << QStringList {u("include/duktape.h"), u("source/duktape.c")} << false << true << u("x64")
        << 1;
    QTest::newRow("the IDE's engine folder, x64")
        << engineLibraries << false << true << u("x64") << 2;
    QTest::newRow("the IDE's engine folder, x86")
        << engineLibraries << false << true << u("x86") << 2;
    QTest::newRow("the IDE's engine folder, JS_ES only")
        << engineLibraries << true << true << u("x86") << 2;
    QTest::newRow("the IDE's engine folder, JS_ES only, MSVC links no archive")
        << engineLibraries << true << false << u("x64") << 0;
    QTest::newRow("an x64 library is no x86 one")
        << QStringList {u("include/quickjs.h"), u("lib/x64/libquickjs.a")} << false << true
        << u("x86") << 0;
}

void TestScriptEngineRoot::candidate()
{
    QFETCH(QStringList, files);
    QFETCH(bool, jsEsOnly);
    QFETCH(bool, minGW);
    QFETCH(QString, platform);
    QFETCH(int, expected);
    const QString folder = fresh();
    QVERIFY(plant(folder, files));
    ScriptEngineRootQuery query;
    query.jsEsOnly = jsEsOnly;
    query.minGW = minGW;
    query.platform = platform;
    QString root;
    bool fromSources = false;
    const bool accepted = tryScriptEngineRoot(folder, query, &root, &fromSources);
    QCOMPARE(accepted ? (fromSources ? 1 : 2) : 0, expected);
    QCOMPARE(root, accepted ? canonical(folder) : QString());
    QVERIFY(!tryScriptEngineRoot(folder + u("/none"), query, &root, &fromSources));
    QVERIFY(!tryScriptEngineRoot(QString(), query, &root, &fromSources));
}

// The planted candidates below a layout of folders: app is the IDE's folder (a/b/c/d/e/f/g/app
// under the test's folder), project the project's; the first accepted candidate wins.
void TestScriptEngineRoot::order_data()
{
    QTest::addColumn<QStringList>("roots"); // engine folders planted, relative to the test folder
    QTest::addColumn<bool>("jsEsOnly");
    QTest::addColumn<bool>("carried"); // the IDE carries an engine (planted at carried/)
    QTest::addColumn<QString>("expectedRoot"); // "" for none
    QTest::addColumn<QStringList>("expectedOutput"); // %1 stands for the chosen root

    const QString beside = u("★ 使用软件目录下的脚本引擎（%2）：%1");
    QTest::newRow("jsengine two levels above the IDE wins over the project's")
        << QStringList {u("a/b/c/d/e/f/jsengine"), u("p/proj/jsengine")} << false << false
        << u("a/b/c/d/e/f/jsengine") << QStringList {beside.arg(u("%1"), u("jsengine"))};
    QTest::newRow("beside the IDE itself")
        << QStringList {u("a/b/c/d/e/f/g/app/jsengine")} << false << false
        << u("a/b/c/d/e/f/g/app/jsengine") << QStringList {beside.arg(u("%1"), u("jsengine"))};
    QTest::newRow("seven folders up is the last")
        << QStringList {u("a/jsengine")} << false << false << u("a/jsengine")
        << QStringList {beside.arg(u("%1"), u("jsengine"))};
    QTest::newRow("eight folders up it is not found")
        << QStringList {u("jsengine")} << false << false << QString() << QStringList();
    QTest::newRow("JS_ES only looks for quickjs")
        << QStringList {u("a/b/c/d/e/jsengine"), u("a/b/c/d/e/f/quickjs")} << true << false
        << u("a/b/c/d/e/f/quickjs") << QStringList {beside.arg(u("%1"), u("quickjs"))};
    QTest::newRow("the second name, a library, says it copies the DLL")
        << QStringList {u("a/b/c/d/e/f/g/quickjs-2024-01-13")} << false << false
        << u("a/b/c/d/e/f/g/quickjs-2024-01-13")
        << QStringList {beside.arg(u("%1"), u("quickjs-2024-01-13")),
                        u("  (DLL mode: required DLL will be copied to output directory after "
                          "build.)")};
    QTest::newRow("beside the project")
        << QStringList {u("p/proj/jsengine")} << false << false << u("p/proj/jsengine")
        << QStringList {u("★ 使用工程目录下的脚本引擎：%1")};
    QTest::newRow("beside the project's folder")
        << QStringList {u("p/jsengine"), u("p/proj/quickjs-2024-01-13")} << false << false
        << u("p/jsengine") << QStringList {u("★ 使用工程目录下的脚本引擎：%1")};
    QTest::newRow("the project's second name")
        << QStringList {u("p/quickjs-2024-01-13")} << false << false << u("p/quickjs-2024-01-13")
        << QStringList {u("★ 使用工程目录下的脚本引擎：%1")};
    QTest::newRow("the IDE's toolchain folder after the project")
        << QStringList {u("a/b/c/d/e/f/toolchain/quickjs")} << false << false
        << u("a/b/c/d/e/f/toolchain/quickjs")
        << QStringList {u("★ 使用内置脚本引擎（随软件提供的 toolchain 目录）：%1")};
    QTest::newRow("the project comes before the toolchain folder")
        << QStringList {u("a/b/c/d/e/f/toolchain/quickjs"), u("p/proj/jsengine")} << false << false
        << u("p/proj/jsengine") << QStringList {u("★ 使用工程目录下的脚本引擎：%1")};
    QTest::newRow("the toolchain folder six levels up is the last")
        << QStringList {u("a/b/toolchain/quickjs")} << false << false << u("a/b/toolchain/quickjs")
        << QStringList {u("★ 使用内置脚本引擎（随软件提供的 toolchain 目录）：%1")};
    QTest::newRow("seven levels up it is not found")
        << QStringList {u("a/toolchain/quickjs")} << false << false << QString() << QStringList();
    QTest::newRow("the carried engine last") << QStringList() << false << true << u("carried")
                                             << QStringList {u("★ 使用内置脚本引擎资源：%1")};
    QTest::newRow("nothing") << QStringList() << false << false << QString() << QStringList();
}

void TestScriptEngineRoot::order()
{
    QFETCH(QStringList, roots);
    QFETCH(bool, jsEsOnly);
    QFETCH(bool, carried);
    QFETCH(QString, expectedRoot);
    QFETCH(QStringList, expectedOutput);
    const QString base = fresh();
    QVERIFY(QDir().mkpath(base + u("/a/b/c/d/e/f/g/app")));
    QVERIFY(QDir().mkpath(base + u("/p/proj")));
    for (const QString &root : roots)
        QVERIFY(plant(base + QLatin1Char('/') + root, engineLibraries));
    QVERIFY(plant(base + u("/carried"), engineLibraries));
    ScriptEngineRootQuery query;
    query.appFolder = base + u("/a/b/c/d/e/f/g/app");
    query.projectPath = base + u("/p/proj");
    query.jsEsOnly = jsEsOnly;
    query.platform = u("x64");
    if (carried)
        query.carriedEngine = [&] { return base + u("/carried"); };
    else
        query.carriedEngine = [] { return QString(); };
    const ScriptEngineRoot result = resolveScriptEngineRoot(query);
    if (expectedRoot.isEmpty()) {
        QVERIFY(!result.ok);
        QCOMPARE(result.root, QString());
        QCOMPARE(result.error,
                 u("工程使用了脚本相关类，但未找到脚本引擎目录。\n\nJS_ES支持库请放置 quickjs "
                   "文件夹，结构为 quickjs/lib/quickjs.h + qjs.lib，或 quickjs/dll/quickjs.h + "
                   "qjs.lib + qjs.dll。\nSet the QuickJS root in Settings if needed."));
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.error));
    const QString root = canonical(base + QLatin1Char('/') + expectedRoot);
    QCOMPARE(result.root, root);
    QVERIFY(!result.fromSources);
    QStringList output;
    for (const QString &line : expectedOutput)
        output << (line.contains(u("%1")) ? line.arg(root) : line);
    QCOMPARE(result.output, output);
}

void TestScriptEngineRoot::settingMessages_data()
{
    QTest::addColumn<QString>("setting"); // relative to the test folder
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("error"); // %1 stands for the setting; "" for a success
    QTest::newRow("a folder that does not exist")
        << u("none") << QStringList() << u("脚本引擎根目录不存在：%1");
    QTest::newRow("a folder without a library or sources")
        << u("engine") << QStringList {u("include/quickjs.h")}
        << u("脚本引擎目录不完整：需在根目录或 include/ 下找到头文件，并提供源码形式的 .c "
             "或可链接的 .lib/.a 预编库。当前：%1");
    QTest::newRow("a folder without the header")
        << u("engine") << QStringList {u("lib/libquickjs.a")}
        << u("脚本引擎目录不完整：需在根目录或 include/ 下找到头文件，并提供源码形式的 .c "
             "或可链接的 .lib/.a 预编库。当前：%1");
    QTest::newRow("a usable folder, before the one beside the IDE")
        << u("engine") << QStringList {u("quickjs.h"), u("quickjs.c")} << QString();
}

void TestScriptEngineRoot::settingMessages()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, files);
    QFETCH(QString, error);
    const QString base = fresh();
    if (!files.isEmpty())
        QVERIFY(plant(base + QLatin1Char('/') + setting, files));
    QVERIFY(plant(base + u("/app/jsengine"), engineLibraries));
    ScriptEngineRootQuery query;
    query.setting = base + QLatin1Char('/') + setting;
    query.appFolder = base + u("/app");
    query.platform = u("x64");
    const ScriptEngineRoot result = resolveScriptEngineRoot(query);
    if (!error.isEmpty()) {
        QVERIFY(!result.ok);
        QCOMPARE(result.error, error.arg(query.setting));
        QCOMPARE(result.output, QStringList());
        return;
    }
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.fromSources);
    QCOMPARE(result.output,
             QStringList {u("★ 使用设置中的脚本引擎目录：%1").arg(canonical(query.setting))});
}

// A JS_ES root of DLL form is accepted, but a MinGW build looks for its library in lib/ when
// that folder exists.
void TestScriptEngineRoot::missingLibraryOfALibraryRoot()
{
    const QString root = fresh();
    QVERIFY(plant(root, {u("dll/quickjs.h"), u("dll/qjs.lib"), u("lib/readme.txt")}));
    ScriptEngineRootQuery query;
    query.setting = root;
    query.jsEsOnly = true;
    query.platform = u("x64");
    const ScriptEngineRoot result = resolveScriptEngineRoot(query);
    QVERIFY(!result.ok);
    const QString c = canonical(root);
    QCOMPARE(result.error,
             u("在 JS 引擎目录中未找到可用的链接库（.lib 或 .a），无法完成链接。\n请任选其一：\n1) "
               "将 quickjs.lib / libquickjs.a 放入 %1/lib 或 %1/dll；或\n2) Generate quickjs.lib "
               "from quickjs.dll and place it in the directory above.")
                 .arg(c));
    query.minGW = false;
    QVERIFY2(resolveScriptEngineRoot(query).ok, "MSVC finds dll/qjs.lib");
}

void TestScriptEngineRoot::throughThePipeline_data()
{
    QTest::addColumn<QString>("handler"); // the body of the creation handler
    QTest::addColumn<QString>("setting"); // "engine" for the planted folder, "none" for none
    QTest::addColumn<bool>("uses");
    QTest::addColumn<QString>("line"); // the expected output line, %1 the root; "" for none
    QTest::addColumn<QString>("error"); // "" for a good build; %1 the setting
    QTest::newRow("JS引擎类 takes the IDE's toolchain folder")
        << u("    JS引擎类 引擎\n    输出(引擎.执行(\"1 + 2\"))") << QString() << true
        << u("★ 使用内置脚本引擎（随软件提供的 toolchain 目录）：%1") << QString();
    QTest::newRow("JS_ES引擎类 alone too")
        << u("    JS_ES引擎类 引擎\n    引擎.设置超时(100)\n    输出(引擎.执行(\"1 + 2\"))")
        << QString() << true << u("★ 使用内置脚本引擎（随软件提供的 toolchain 目录）：%1")
        << QString();
    QTest::newRow("the setting") << u("    JS引擎类 引擎\n    输出(引擎.版本)") << u("engine")
                                 << true << u("★ 使用设置中的脚本引擎目录：%1") << QString();
    QTest::newRow("a missing setting ends the build")
        << u("    JS引擎类 引擎\n    输出(引擎.版本)") << u("none") << true << QString()
        << u("脚本引擎根目录不存在：%1");
    QTest::newRow("the class named in a comment only")
        << u("    // JS引擎类 引擎\n    输出(1)") << u("none") << false << QString() << QString();
}

void TestScriptEngineRoot::throughThePipeline()
{
    QFETCH(QString, handler);
    QFETCH(QString, setting);
    QFETCH(bool, uses);
    QFETCH(QString, line);
    QFETCH(QString, error);
    const QString base = fresh();
    QVERIFY(QDir().mkpath(base + u("/app")));
    QVERIFY(plant(base + u("/toolchain/quickjs"), engineLibraries));
    QVERIFY(plant(base + u("/engine"), engineLibraries));
    ZQ::setApplicationDirPathForTests(base + u("/app"));

    ControllerThread worker;
    auto handed = std::make_shared<BuildTest::HandedBuild>();
    worker.onWorker([&] {
        worker.compiler->setToolchainDriver(ToolchainKind::MinGW,
                                            std::make_unique<BuildTest::RecordingDriver>(handed));
    });
    CompilerBuildRequest r;
    r.hasProject = true;
    r.projectPath = base + u("/project");
    r.projectName = u("Demo");
    r.sourceText = u("函数 主窗口.创建完毕() {\n") + handler + u("\n}\n");
    r.mainSourceFile = r.projectPath + u("/source/main.zc");
    r.platform = u("x64");
    r.buildConfig = u("release");
    r.projectCompiler = u("MinGW");
    r.uiBackend = u("win32");
    if (!setting.isEmpty())
        r.quickjsRoot = base + QLatin1Char('/') + setting;
    CompilerWindowBuildSpec window;
    window.windowName = u("主窗口");
    window.isMainWindow = true;
    window.isStartupWindow = true;
    window.uiFile = u("ui/主窗口.zui");
    ZQ::DesignComponent main;
    main.type = ZQ::Window;
    main.id = u("主窗口");
    window.components = {main};
    r.windows = {window};
    r.components = window.components;
    const FinishedBuild built = worker.build(r);
    const QString events = built.events.join(QLatin1Char('\n'));
    if (!error.isEmpty()) {
        QVERIFY2(!built.success && !handed->called, qPrintable(events));
        QCOMPARE(built.output, error.arg(r.quickjsRoot));
        return;
    }
    QVERIFY2(built.success && handed->called, qPrintable(events));
    QCOMPARE(handed->build.usesScriptEngine, uses);
    if (!uses) {
        QCOMPARE(handed->build.scriptEngineRoot, QString());
        QVERIFY(!events.contains(u("脚本引擎")));
        QVERIFY(!handed->build.generatedCode.contains(u("quickjs.h")));
        return;
    }
    const QString root
        = canonical(setting.isEmpty() ? base + u("/toolchain/quickjs") : r.quickjsRoot);
    QCOMPARE(handed->build.scriptEngineRoot, root);
    QVERIFY(!handed->build.scriptEngineFromSources);
    QVERIFY2(built.events.contains(u("output ") + line.arg(root)), qPrintable(events));
}

void TestScriptEngineRoot::mingwCommandLine_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("fromSources");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("present"); // %1 stands for the root
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("the IDE's engine folder, x64")
        << engineLibraries << false << u("x64")
        << QStringList {u("-I"), u("%1/include"), u("-L"), u("%1/lib/x64"),
                        u("%1/lib/x64/libquickjs.a")}
        << QStringList {u("%1/lib/x86/libquickjs.a"), u("%1/quickjs.c")};
    QTest::newRow("the IDE's engine folder, x86")
        << engineLibraries << false << u("x86")
        << QStringList {u("%1/include"), u("%1/lib/x86"), u("%1/lib/x86/libquickjs.a")}
        << QStringList {u("%1/lib/x64/libquickjs.a")};
    // g++ takes QuickJS's sources as C, each after its own -x, and the release they report from
    // the folder's VERSION file.
    QTest::newRow("QuickJS's sources at the root")
        << QStringList {u("quickjs.h"),   u("quickjs.c"),    u("cutils.c"),
                        u("libregexp.c"), u("libunicode.c"), u("libbf.c")}
        << true << u("x64") << QStringList {u("-I"),           u("%1"),
                                            u("-x"),           u("c"),
                                            u("%1/quickjs.c"), u("%1/libbf.c"),
                                            u("none"),         u("-DCONFIG_VERSION=\"unknown\"")}
        << QStringList {u("-L"), u("%1/quickjs-libc.c")};
    QTest::newRow("Duktape's source at the root")
        << QStringList {u("duktape.h"), u("duk_config.h"), u("duktape.c")} << true << u("x64")
        << QStringList {u("-I"), u("%1"), u("%1/duktape.c")} << QStringList {u("-L"), u("%1/lib")};
}

// The driver's g++ is a stand-in that writes down its arguments.
void TestScriptEngineRoot::mingwCommandLine()
{
    QFETCH(QStringList, files);
    QFETCH(bool, fromSources);
    QFETCH(QString, platform);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const QString base = fresh();
    const QString root = base + u("/engine");
    QVERIFY(plant(root, files));
    QVERIFY(QDir().mkpath(base + u("/tools")));
    const QString argsFile = base + u("/args.txt");
    BuildTest::writeExecutableScript(base + u("/tools/") + ZQPlatform::mingwCompilerName(platform),
                                     "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '"
                                         + argsFile.toUtf8() + "'\nexit 1\n");
    QVERIFY(BuildTest::writeExecutableScript(base + u("/tools/")
                                                 + ZQPlatform::mingwResourceCompilerName(platform),
                                             "#!/bin/sh\nexit 0\n"));
    const QString unit = base + u("/project/build/%1/release/main.cpp").arg(platform);
    QVERIFY(QDir().mkpath(QFileInfo(unit).absolutePath()));
    QFile file(unit);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("int main() { return 0; }\n");
    file.close();
    QVERIFY(QDir().mkpath(base + u("/app")));
    ZQ::setApplicationDirPathForTests(base + u("/app"));

    ControllerThread worker;
    worker.onWorker([&] {
        worker.compiler->stage = [&](StageCompiler &c, const QString &) {
            ToolchainBuild build;
            build.mainUnitPath = unit;
            build.exePath = QFileInfo(unit).absolutePath() + u("/Demo.exe");
            build.platform = platform;
            build.projectPath = base + u("/project");
            build.projectName = u("Demo");
            build.usesScriptEngine = true;
            build.scriptEngineRoot = canonical(root);
            build.scriptEngineFromSources = fromSources;
            build.registry = StdlibLoader::instance().snapshot();
            MinGWDriverOptions options;
            options.toolDirs = QStringList {base + u("/tools")};
            options.settingsPath = base + u("/zqide.ini");
            MinGWDriver(options).build(c, build, &c.m_errors);
            return true;
        };
    });
    CompilerBuildRequest request;
    request.mainSourceFile = base + u("/project/source/main.zc");
    worker.request(request);
    worker.events();

    QFile args(argsFile);
    QVERIFY2(args.open(QIODevice::ReadOnly), "g++ was not run");
    const QStringList arguments = QString::fromUtf8(args.readAll()).split(QLatin1Char('\n'));
    const QString c = canonical(root);
    const auto rooted
        = [&](const QString &flag) { return flag.contains(u("%1")) ? flag.arg(c) : flag; };
    for (const QString &flag : present)
        QVERIFY2(arguments.contains(rooted(flag)),
                 qPrintable(rooted(flag) + u(" in ") + arguments.join(u(" "))));
    for (const QString &flag : absent)
        QVERIFY2(!arguments.contains(rooted(flag)), qPrintable(rooted(flag)));
}

QTEST_GUILESS_MAIN(TestScriptEngineRoot)
#include "tst_scriptengineroot.moc"
