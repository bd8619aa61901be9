// The JavaScript engine in an MSVC build, on engine roots planted in a test folder: where its
// header and libraries are found (with the setting that prefers the DLL), whether the link is
// dynamic, the sources compiled from a source root, the checks before a build, the batch lines
// and the runtime DLLs beside the program.

#include "buildfiles.h"
#include "compiler.h"
#include "msvcproject.h"
#include "msvcstandins.h"
#include "quickjsbuild.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using BuildTest::writeFile;

class TestMsvcEngine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    // Cleared here and not in the two tests that set it, so that it is gone even when a failed
    // check leaves the test early.
    void cleanup() { qunsetenv("DA_ZOR_ENABLE_FRAMEWORK_SPLIT"); }
    void headerFolder_data();
    void headerFolder();
    void libraries_data();
    void libraries();
    void dynamicTest_data();
    void dynamicTest();
    void sources_data();
    void sources();
    void checks();
    void batchLines();
    void runtimeDlls();
    void noEngineRemovesDlls();
    void compiledOnceInTheStepwiseBuild();
    void oneOfTwoBuildsLinked();

private:
    QString root() const { return m_dir->filePath("quickjs"); }
    // Writes the settings file on each call and returns its path. The two values have separate
    // files, so a test can hold both at once, as checks() does.
    QString settings(bool dynamic) const
    {
        const QString path = m_dir->filePath(dynamic ? "dynamic.ini" : "static.ini");
        writeFile(path,
                  dynamic ? "[DynamicLibraries]\nquickjsUseDynamic=true\n"
                          : "[DynamicLibraries]\nquickjsUseDynamic=false\n");
        return path;
    }
    // The library search returns native separators, so expected paths are converted too. On
    // Windows this gives backslashes; elsewhere the path stays as it is.
    QString native(const QString &relative) const
    {
        return QDir::toNativeSeparators(root() + "/" + relative);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMsvcEngine::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The engine root exists from the start but is empty, which is what the "none" and "nothing"
    // rows test.
    QVERIFY(QDir().mkpath(root()));
}

void TestMsvcEngine::headerFolder_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QString>("folder"); // relative to the root, "." for the root
    // The search order is lib, dll, the root, include. The rows drop the earlier places one after
    // another, so each shows which place comes next.
    QTest::newRow("lib first") << QStringList {"lib", "dll", ".", "include"} << "lib";
    QTest::newRow("dll before the root") << QStringList {"dll", "."} << "dll";
    QTest::newRow("the root") << QStringList {".", "include"} << ".";
    QTest::newRow("include") << QStringList {"include"} << "include";
    // Without a header the answer is the root itself, not an empty path.
    QTest::newRow("none") << QStringList {} << ".";
}

void TestMsvcEngine::headerFolder()
{
    QFETCH(QStringList, headers);
    QFETCH(QString, folder);
    for (const QString &where : qAsConst(headers))
        writeFile(root() + "/" + where + "/quickjs.h", "");
    // The root has to come back as it was given, without a trailing "/.".
    QCOMPARE(findQuickJsHeaderDir(root()), folder == "." ? root() : root() + "/" + folder);
}

void TestMsvcEngine::libraries_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("dynamicSetting");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("lib/quickjs.lib") << QStringList {"lib/quickjs.h", "lib/quickjs.lib"} << false
                                     << QStringList {"lib/quickjs.lib"};
    // Both folders hold a library, yet only the one from lib is returned: the search ends at the
    // first folder that yields something.
    QTest::newRow("static preferred without the setting")
        << QStringList {"lib/quickjs.lib", "dll/qjs.lib"} << false
        << QStringList {"lib/quickjs.lib"};
    QTest::newRow("the setting puts dll first")
        << QStringList {"lib/quickjs.lib", "dll/qjs.lib"} << true << QStringList {"dll/qjs.lib"};
    // The setting is a preference and no requirement; without a dll folder the search falls back
    // to lib.
    QTest::newRow("the setting without a dll folder")
        << QStringList {"lib/quickjs.lib"} << true << QStringList {"lib/quickjs.lib"};
    // All preferred names of one folder are returned, qjs.lib before libquickjs.lib. A foreign
    // name such as other.lib is left out as long as a preferred one is there.
    QTest::newRow("preferred names in their order")
        << QStringList {"lib/libquickjs.lib", "lib/qjs.lib", "lib/other.lib"} << false
        << QStringList {"lib/qjs.lib", "lib/libquickjs.lib"};
    QTest::newRow("dll folder second")
        << QStringList {"dll/quickjs.lib"} << false << QStringList {"dll/quickjs.lib"};
    // Where a folder has no preferred name, any .lib in it is accepted.
    QTest::newRow("any library of lib")
        << QStringList {"lib/engine.lib"} << false << QStringList {"lib/engine.lib"};
    QTest::newRow("lib/Release/foo.lib")
        << QStringList {"lib/Release/foo.lib"} << false << QStringList {"lib/Release/foo.lib"};
    // A library directly in the root comes before those in lib/Debug.
    QTest::newRow("the root's own") << QStringList {"quickjs.dll.lib", "lib/Debug/quickjs.lib"}
                                    << false << QStringList {"quickjs.dll.lib"};
    // A root with both builds links one of them: the first folder that yields a library.
    QTest::newRow("Debug and Release")
        << QStringList {"lib/Debug/quickjs.lib", "lib/Release/quickjs.lib"} << false
        << QStringList {"lib/Release/quickjs.lib"};
    QTest::newRow("build/x.lib") << QStringList {"build/x.lib", "out/y.lib"} << false
                                 << QStringList {"build/x.lib"};
    // Only files ending in .lib count, so a .a archive leaves the result empty.
    QTest::newRow("nothing") << QStringList {"lib/quickjs.a", "lib/readme.txt"} << false
                             << QStringList {};
}

void TestMsvcEngine::libraries()
{
    QFETCH(QStringList, files);
    QFETCH(bool, dynamicSetting);
    QFETCH(QStringList, found);
    for (const QString &file : qAsConst(files))
        writeFile(root() + "/" + file, "");
    QStringList expected;
    for (const QString &file : qAsConst(found))
        expected << native(file);
    // Compares whole lists, so a wrong order or an extra library fails as well.
    QCOMPARE(findQuickJsLibrary(root(), settings(dynamicSetting)), expected);
}

// The answer depends on the path text alone; none of these files exist. A library counts as
// dynamic if it lies outside a lib folder or its name ends in .dll.lib, and one such entry decides
// for the whole list.
void TestMsvcEngine::dynamicTest_data()
{
    QTest::addColumn<QStringList>("libraries");
    QTest::addColumn<bool>("dynamic");
    QTest::newRow("none") << QStringList {} << false;
    QTest::newRow("lib folder") << QStringList {"C:\\q\\lib\\quickjs.lib"} << false;
    QTest::newRow("below lib") << QStringList {"C:\\q\\lib\\Release\\foo.lib"} << false;
    QTest::newRow("dll folder") << QStringList {"C:\\q\\dll\\qjs.lib"} << true;
    // This one lies in lib, but its name marks it as an import library. The capitals show that
    // case is ignored for folder and name.
    QTest::newRow("import library name") << QStringList {"C:\\Q\\LIB\\QUICKJS.DLL.LIB"} << true;
    QTest::newRow("outside lib") << QStringList {"C:\\q\\build\\x.lib"} << true;
    QTest::newRow("one outside lib")
        << QStringList {"C:\\q\\lib\\a.lib", "C:\\q\\x64\\Release\\b.lib"} << true;
}

void TestMsvcEngine::dynamicTest()
{
    QFETCH(QStringList, libraries);
    QFETCH(bool, dynamic);
    QCOMPARE(quickJsLibraryIsDynamic(libraries), dynamic);
}

void TestMsvcEngine::sources_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("objects");
    QTest::addColumn<bool>("duktape");
    // Object names are "qjs_" plus the base name, so cutils.c gives qjs_cutils.obj. Their order is
    // fixed and does not follow the planting order, and an unknown file such as other.c is not
    // compiled.
    QTest::newRow("quickjs at the root")
        << QStringList {"quickjs.c", "libbf.c", "cutils.c", "quickjs-libc.c", "other.c"} << "."
        << QStringList {"qjs_quickjs.obj", "qjs_quickjs-libc.obj", "qjs_cutils.obj",
                        "qjs_libbf.obj"}
        << false;
    QTest::newRow("source folder")
        << QStringList {"source/quickjs.c", "source/libregexp.c", "source/libunicode.c"} << "source"
        << QStringList {"qjs_quickjs.obj", "qjs_libunicode.obj", "qjs_libregexp.obj"} << false;
    // With duktape.c present it is the only source; quickjs.c and cutils.c beside it are ignored.
    QTest::newRow("duktape wins") << QStringList {"quickjs.c", "duktape.c", "cutils.c"} << "."
                                  << QStringList {"qjs_duktape.obj"} << true;
}

void TestMsvcEngine::sources()
{
    QFETCH(QStringList, files);
    QFETCH(QString, folder);
    QFETCH(QStringList, objects);
    QFETCH(bool, duktape);
    for (const QString &file : qAsConst(files))
        writeFile(root() + "/" + file, "");
    const ScriptEngineSources s = scriptEngineSources(root());
    const QString base = folder == "." ? root() : root() + "/" + folder;
    QCOMPARE(s.folder, base);
    QCOMPARE(s.objects, objects);
    QCOMPARE(s.duktape, duktape);
    // Sources and objects must be equally long, as each source is compiled to one object.
    QCOMPARE(s.sources.size(), objects.size());
    for (const QString &source : s.sources)
        QVERIFY(source.startsWith(base + "/") && QFileInfo(source).isFile());
}

// The steps build on each other: files planted for one check stay for the next, so their order
// must be kept.
void TestMsvcEngine::checks()
{
    ScriptEngineBuild engine;
    engine.used = true;
    engine.root = root();
    QString info;
    QString error;
    const QString staticSettings = settings(false);
    // The root is still empty here, so the check of a prebuilt engine has to fail and fill in the
    // error text.
    QVERIFY(!checkScriptEngine(engine, staticSettings, &info, &error));
    QCOMPARE(error,
             QStringLiteral("QuickJS 配置为链接预编库，但在该目录及常见子目录中未找到任何 .lib。\n"
                            "请将 quickjs.lib 放入 QuickJS 根目录或 lib/、lib/Release/ 等，或从 "
                            "quickjs.dll 生成导入库后再编译。\nQuickJS 路径：%1")
                 .arg(root()));
    writeFile(root() + "/lib/quickjs.lib", "");
    QVERIFY(checkScriptEngine(engine, staticSettings, &info, &error));
    QCOMPARE(info, "★ QuickJS 静态库：" + native("lib/quickjs.lib"));
    writeFile(root() + "/dll/qjs.lib", "");
    // lib/quickjs.lib is still there; it is the dynamic setting that makes dll/qjs.lib the choice
    // and changes the wording of the info.
    QVERIFY(checkScriptEngine(engine, settings(true), &info, &error));
    QCOMPARE(info, "★ QuickJS DLL导入库：" + native("dll/qjs.lib"));

    // From here on the libraries planted above no longer help, because the check now looks for
    // sources.
    engine.fromSources = true;
    writeFile(root() + "/cutils.c", ""); // no quickjs.c: not a source root
    QVERIFY(!checkScriptEngine(engine, staticSettings, &info, &error));
    QCOMPARE(error,
             QStringLiteral("QuickJS 配置为从源码编译，但未找到 quickjs.c 或 duktape.c。\n"
                            "请确认 QuickJS 根目录为官方包根目录（含 quickjs.c 或 "
                            "duktape.c），或含 source/quickjs.c 的 toolchain/quickjs "
                            "布局。\n当前路径：%1")
                 .arg(root()));
    writeFile(root() + "/source/quickjs.c", "");
    QVERIFY(checkScriptEngine(engine, staticSettings, &info, &error));

    // Without a root, or without the engine, nothing is checked.
    error.clear();
    // The braces fill used, root and fromSources in that order. This is an engine in use without a
    // root; the next one is an unused engine with a root that does not exist.
    QVERIFY(checkScriptEngine(ScriptEngineBuild {true, QString(), false}, staticSettings, &info,
                              &error));
    QVERIFY(checkScriptEngine(ScriptEngineBuild {false, m_dir->filePath("none"), false},
                              staticSettings, &info, &error));
    // Shows that neither call wrote an error, which is why the text was cleared before them.
    QVERIFY(error.isEmpty());
}

void TestMsvcEngine::batchLines()
{
    const QString prefix = "cl.exe /nologo /MD ";
    QString script = "@echo off\n";
    ScriptEngineBuild engine {true, root(), true};
    // No sources: nothing written.
    QVERIFY(appendScriptEngineCompileLines(&script, prefix, engine).isEmpty());
    QCOMPARE(script, QString("@echo off\n"));
    writeFile(root() + "/source/quickjs.c", "");
    writeFile(root() + "/source/cutils.c", "");
    writeFile(root() + "/include/quickjs.h", "");
    // Appends to the script and returns the objects, which the caller then has to hand to the
    // linker.
    const QStringList objects = appendScriptEngineCompileLines(&script, prefix, engine);
    QCOMPARE(objects, (QStringList {"qjs_quickjs.obj", "qjs_cutils.obj"}));
    // The source paths are written with backslashes, while the include folder keeps its forward
    // slashes.
    const QString source = QString(root() + "/source/").replace('/', '\\');
    // One cl command compiles all sources, repeating /TC /c and /Fo for each. A single errorlevel
    // line after it ends the batch file if any of them fails.
    QCOMPARE(script,
             QStringLiteral("@echo off\n  cl.exe /nologo /MD /I \"%1/include\" /TC /c "
                            "\"%2quickjs.c\" /Fo\"qjs_quickjs.obj\" /TC /c "
                            "\"%2cutils.c\" /Fo\"qjs_cutils.obj\" \n"
                            "if errorlevel 1 exit /b 1\n")
                 .arg(root(), source));
    // A prebuilt engine writes no compile lines.
    engine.fromSources = false;
    QVERIFY(appendScriptEngineCompileLines(&script, prefix, engine).isEmpty());
}

void TestMsvcEngine::runtimeDlls()
{
    // Despite its name this is the folder of the program, not the program file. It does not exist
    // yet, and the static case must leave it so.
    const QString exe = m_dir->filePath("out");
    ScriptEngineBuild engine {true, root(), false};
    writeFile(root() + "/lib/quickjs.lib", "");
    Compiler controller;
    QSignalSpy output(&controller, &Compiler::compileOutput);
    finishScriptEngine(controller, engine, exe, settings(false));
    QCOMPARE(MsvcTest::spiedTexts(output),
             QStringList {"★ QuickJS 使用静态库链接，无需复制 DLL。"});
    QVERIFY(!QFileInfo::exists(exe));

    // Dynamic (a library outside /lib/), no DLL anywhere: the hint and the folder.
    QVERIFY(QFile::remove(root() + "/lib/quickjs.lib"));
    // The library's place alone makes the link dynamic: build/ lies outside lib/, though the file
    // name is the same as before.
    writeFile(root() + "/build/quickjs.lib", "");
    output.clear();
    finishScriptEngine(controller, engine, exe, settings(false));
    // The folder is created even when there is no DLL to copy. This is checked before the next
    // comparison, as canonicalFilePath returns an empty text for a folder that does not exist.
    QVERIFY(QFileInfo(exe).isDir());
    QCOMPARE(MsvcTest::spiedTexts(output),
             (QStringList {"★ 未在 QuickJS 目录找到 .dll。请将 quickjs.dll（或 libquickjs.dll）"
                           "放入该目录（或 lib/）后重新编译："
                               + root(),
                           "   build 目录（exe 所在）：" + QFileInfo(exe).canonicalFilePath()}));

    // libquickjs.dll alone lands twice; an old quickjs.dll is replaced.
    writeFile(root() + "/runtime/libquickjs.dll", "engine");
    writeFile(root() + "/runtime/notes.txt", "");
    // Without this old file the test could not tell a replaced quickjs.dll from one that was
    // merely added.
    writeFile(exe + "/quickjs.dll", "old");
    output.clear();
    finishScriptEngine(controller, engine, exe, settings(false));
    QCOMPARE(MsvcTest::spiedTexts(output),
             QStringList {QStringLiteral(
                              "★ QuickJS 运行库已从 %1 复制到 Z++ 项目 build 目录（2 个 DLL）：%2")
                              .arg(root(), QFileInfo(exe).canonicalFilePath())});
    // The content "engine" shows that the copy under the second name comes from libquickjs.dll and
    // has overwritten "old".
    QCOMPARE(BuildTest::readAll(exe + "/quickjs.dll"), QByteArray("engine"));
    QCOMPARE(BuildTest::readAll(exe + "/libquickjs.dll"), QByteArray("engine"));
    QVERIFY(!QFileInfo::exists(exe + "/notes.txt"));

    // Every folder in its order: the root's and bin's DLLs as well.
    writeFile(root() + "/bin/helper.dll", "helper");
    writeFile(root() + "/zlib.dll", "zlib");
    // The four are libquickjs.dll, its copy quickjs.dll, helper.dll from bin and zlib.dll from the
    // root.
    QCOMPARE(copyScriptEngineDlls(root(), exe), 4);
    QCOMPARE(BuildTest::readAll(exe + "/helper.dll"), QByteArray("helper"));

    // Compiled from sources: nothing.
    output.clear();
    engine.fromSources = true;
    finishScriptEngine(controller, engine, exe, settings(false));
    // The engine is then part of the program itself, so there is no DLL to copy and no message to
    // show.
    QVERIFY(output.isEmpty());
}

// A program that no longer uses the engine loses the two engine DLLs an earlier build may have
// left. Other DLLs stay, and nothing is reported.
void TestMsvcEngine::noEngineRemovesDlls()
{
    const QString exe = m_dir->filePath("out");
    for (const char *name : {"quickjs.dll", "libquickjs.dll", "other.dll"})
        writeFile(exe + "/" + name, "x");
    Compiler controller;
    QSignalSpy output(&controller, &Compiler::compileOutput);
    finishScriptEngine(controller, ScriptEngineBuild {false, root(), false}, exe, QString());
    QVERIFY(!QFileInfo::exists(exe + "/quickjs.dll"));
    QVERIFY(!QFileInfo::exists(exe + "/libquickjs.dll"));
    QVERIFY(QFileInfo::exists(exe + "/other.dll"));
    QVERIFY(output.isEmpty());
}

void TestMsvcEngine::compiledOnceInTheStepwiseBuild()
{
    // Switches on the build in separate steps, in which the framework parts, the program and the
    // engine get their own cl runs before one link.
    qputenv("DA_ZOR_ENABLE_FRAMEWORK_SPLIT", "1");
    MsvcTest::DemoBuilds demo;
    const QString engine = demo.path("quickjs");
    for (const char *name : {"quickjs.h", "quickjs.c", "cutils.c"})
        writeFile(engine + "/" + name, "");
    // Gives the build an engine that is used and compiled from its sources; the planted header and
    // both sources lie directly in its root.
    demo.setDriver(
        std::make_unique<MsvcTest::EngineDriver>(ScriptEngineBuild {true, engine, true}));
    MsvcTest::plantToolchain(demo.app(), {"x64"});
    const ControllerTest::FinishedBuild first = demo.build();
    QVERIFY2(first.success, qPrintable(first.events.join('\n')));
    const QString options = "/nologo /MD /EHsc /std:c++17 /utf-8 /O2 /MP /cgthreads8 "
                            "/D_CRT_SECURE_NO_WARNINGS /Zc:inline";
    const QString f = demo.buildFolder();
    // takeToolRuns hands over the runs since its last call, so the counts below, 8 and then 2 and
    // 2, each belong to one build.
    QStringList runs = demo.takeToolRuns();
    QCOMPARE(runs.size(), 8); // rc, the header, four parts, the engine, the link
    // Both engine sources go into a single cl run, placed after the program's parts and before the
    // link.
    QCOMPARE(runs.at(6),
             QStringLiteral("cl %1 /I %2 /TC /c %2/quickjs.c /Foqjs_quickjs.obj /TC /c "
                            "%2/cutils.c /Foqjs_cutils.obj")
                 .arg(options, engine));
    // The objects are named relative to the build folder, the engine's after main.obj. The
    // resource and the program have full paths.
    QCOMPARE(runs.at(7),
             QStringLiteral("link /NOLOGO pch.obj framework.obj framework_runtime.obj "
                            "framework_controls.obj main.obj qjs_quickjs.obj qjs_cutils.obj "
                            "%1/app_resource.res /OUT:%1/Demo.exe @%1/link_opts.rsp")
                 .arg(f));

    // An edit of the program compiles its main part, not the engine again.
    QString source = QString::fromUtf8(DemoProject::mainSource);
    // Adds an output line after the message box call, which changes the code of the main part
    // only.
    source.replace("信息框(\"已点击\")", "信息框(\"已点击\")\n    输出(\"再见\")");
    QVERIFY(DemoProject::writeProject(demo.project(), source));
    QVERIFY(demo.build().success);
    runs = demo.takeToolRuns();
    // Just main.cpp and the link are run again.
    QCOMPARE(runs.size(), 2);
    QVERIFY(runs.at(0).endsWith("/c main.cpp /Fomain.obj"));
    // The link still has to name the engine's objects from the first build, although they were not
    // compiled this time.
    QVERIFY(runs.at(1).contains(" qjs_quickjs.obj qjs_cutils.obj "));

    // A changed engine source compiles the engine once more.
    writeFile(engine + "/cutils.c", "int x;");
    // The program's own source has not changed since the last build. Removing the stored hash
    // keeps the build from treating it as already done.
    QVERIFY(QFile::remove(f + "/source.hash"));
    QVERIFY(demo.build().success);
    runs = demo.takeToolRuns();
    QCOMPARE(runs.size(), 2);
    // Only cutils.c was changed, but the run also names qjs_quickjs.obj: the engine is compiled as
    // a whole or not at all.
    QVERIFY(runs.at(0).contains("/Foqjs_quickjs.obj"));
}

void TestMsvcEngine::oneOfTwoBuildsLinked()
{
    qputenv("DA_ZOR_ENABLE_FRAMEWORK_SPLIT", "1");
    MsvcTest::DemoBuilds demo;
    const QString engine = demo.path("quickjs");
    writeFile(engine + "/include/quickjs.h", "");
    writeFile(engine + "/lib/Debug/quickjs.lib", "");
    writeFile(engine + "/lib/Release/quickjs.lib", "");
    // Here the engine is prebuilt, so the driver has to search the root for a library and not
    // compile anything from it.
    demo.setDriver(
        std::make_unique<MsvcTest::EngineDriver>(ScriptEngineBuild {true, engine, false}));
    // Resolved to the canonical path because the recorded LIB line carries it in that form.
    const QString root
        = QFileInfo(MsvcTest::plantToolchain(demo.app(), {"x64"})).canonicalFilePath();
    const ControllerTest::FinishedBuild b = demo.build();
    QVERIFY2(b.success, qPrintable(b.events.join('\n')));
    QVERIFY(b.events.contains("output ★ QuickJS 静态库：" + engine + "/lib/Release/quickjs.lib"));
    const QStringList runs = demo.takeToolRuns();
    QVERIFY(runs.last().startsWith("link "));
    // The engine's library is the last argument, after the response file with the link options.
    QVERIFY(runs.last().endsWith("/link_opts.rsp " + engine + "/lib/Release/quickjs.lib"));
    QVERIFY(!runs.last().contains("Debug"));
    // Its folder joins LIB once.
    QVERIFY(
        MsvcTest::toolRecord(demo.folder(), "link")
            .contains(QStringLiteral("LIB %1/lib/x64;%1/lib/um/x64;%1/lib/ucrt/x64;%2/lib/Release")
                          .arg(root, engine)));
    // Shows that the finishing step ran as well and took the library in lib/Release for a static
    // one.
    QVERIFY(b.events.contains("output ★ QuickJS 使用静态库链接，无需复制 DLL。"));
}

ZQ_HANDOVER_TEST_MAIN(TestMsvcEngine)
#include "tst_msvcengine.moc"
