// The stepwise MSVC build of the example project split into its parts
// (DA_ZOR_ENABLE_FRAMEWORK_SPLIT=1), through the controller as the main window starts a build,
// with the tool-chain folder and with a planted Visual Studio whose environment is captured:
// the tool runs in order with their arguments, builds that compile only what changed, a failing
// part, a step that runs too long, the Visual Studio environment failing, and the fingerprint
// files of the build folder.

#include "msvcfingerprints.h"
#include "msvcproject.h"

#include <QtTest>

namespace {

const QString dataDir = QStringLiteral(ZQ_TEST_DATA_DIR "/msvc");

// What a split build folder holds that its fingerprint files guard.
const QStringList compiledUnderTheSettings {"pch.pch",
                                            "pch.obj",
                                            "framework.obj",
                                            "framework_controls.obj",
                                            "framework_dispatch.obj",
                                            "main.obj",
                                            "framework_core_built.hash",
                                            "framework_controls_built.hash",
                                            "framework_dispatch_built.hash",
                                            "framework_built.hash",
                                            "framework_main_built.hash"};

const QString compileOptions = QStringLiteral(
    "/nologo /MD /EHsc /std:c++17 /utf-8 /O2 /MP /cgthreads8 /D_CRT_SECURE_NO_WARNINGS /Zc:inline");

// The cl.exe run of one part with the precompiled header.
QString partRun(const QString &source, const QString &object)
{
    return QStringLiteral("cl %1 /Yupch.h /Fppch.pch /c %2 /Fo%3")
        .arg(compileOptions, source, object);
}

QString linkRun(const QString &folder)
{
    return QStringLiteral("link /NOLOGO pch.obj framework.obj framework_runtime.obj "
                          "framework_controls.obj main.obj "
                          "%1/app_resource.res /OUT:%1/Demo.exe @%1/link_opts.rsp")
        .arg(folder);
}

// The driver as the controller runs it, with what the build folder held after its first call
// (before the pipeline's single-file retry).
class ObservedDriver : public ToolchainDriver
{
public:
    explicit ObservedDriver(const MsvcDriverOptions &options)
        : m_driver(options)
    {
    }
    bool build(Compiler &controller, const ToolchainBuild &build, QStringList *errors) override
    {
        const bool built = m_driver.build(controller, build, errors);
        if (!observed) {
            observed = true;
            const QDir folder = QFileInfo(build.exePath).absoluteDir();
            for (const QString &name : folder.entryList({"*.hash"}, QDir::Files))
                hashes.insert(name, QString::fromUtf8(BuildTest::readAll(folder.filePath(name))));
        }
        return built;
    }
    bool buildsFrameworkSplit() const override { return true; }

    bool observed = false;
    QMap<QString, QString> hashes; // by file name, after the first build
private:
    MsvcDriver m_driver;
};

} // namespace

class TestMsvcStepwise : public QObject
{
    Q_OBJECT

private slots:
    void init() { qputenv("DA_ZOR_ENABLE_FRAMEWORK_SPLIT", "1"); }
    void cleanup() { qunsetenv("DA_ZOR_ENABLE_FRAMEWORK_SPLIT"); }
    void toolchainFolder();
    void visualStudio();
    void nothingToCompile();
    void incrementalBuilds();
    void flexKit();
    void failingPart();
    void stepTimeOut();
    void visualStudioFailures_data();
    void visualStudioFailures();
    void fingerprints_data();
    void fingerprints();

private:
    // A Visual Studio whose captured environment puts its stand-in tools on the path.
    static QString plantCapturedVisualStudio(MsvcTest::DemoBuilds &demo);
};

QString TestMsvcStepwise::plantCapturedVisualStudio(MsvcTest::DemoBuilds &demo)
{
    demo.plantVisualStudio();
    const QString bin = demo.path("vs/bin/HostX64/x64");
    for (const char *tool : {"cl.exe", "link.exe", "rc.exe"})
        MsvcTest::writeScript(bin + "/" + tool, MsvcTest::toolStandIn());
    const QString printout = QString::fromUtf8(BuildTest::readAll(dataDir + "/vcvars_stepwise.txt"))
                                 .replace("@BIN@", bin)
                                 .replace("@RECORD@", demo.folder());
    BuildTest::writeFile(demo.path("vcvars.txt"), printout.toUtf8());
    qputenv("ZQT_CMD_OUTPUT", demo.path("vcvars.txt").toUtf8());
    return bin;
}

void TestMsvcStepwise::toolchainFolder()
{
    MsvcTest::DemoBuilds demo;
    const QString root
        = QFileInfo(MsvcTest::plantToolchain(demo.app(), {"x64"})).canonicalFilePath();
    const ControllerTest::FinishedBuild b = demo.build();
    QVERIFY2(b.success, qPrintable(b.events.join('\n')));
    const QString f = demo.buildFolder();
    QCOMPARE(demo.takeToolRuns(),
             (QStringList {
                 QStringLiteral("rc /nologo /fo %1/app_resource.res %1/app_resource.rc").arg(f),
                 "cl " + compileOptions + " /Ycpch.h /c pch.cpp /Fppch.pch /Fopch.obj",
                 partRun("generated_framework_runtime.cpp", "framework_runtime.obj"),
                 partRun("generated_framework.cpp", "framework.obj"),
                 partRun("generated_framework_controls.cpp", "framework_controls.obj"),
                 partRun("main.cpp", "main.obj"), linkRun(f)}));
    // Every tool in the tool-chain folder's environment, in the build folder.
    const QStringList link = MsvcTest::toolRecord(demo.folder(), "link");
    QVERIFY(link.contains("cwd " + f));
    QVERIFY(link.contains(QStringLiteral("INCLUDE %1/include;%1/include/um;%1/include/shared;"
                                         "%1/include/ucrt")
                              .arg(root)));
    QVERIFY(
        link.contains(QStringLiteral("LIB %1/lib/x64;%1/lib/um/x64;%1/lib/ucrt/x64").arg(root)));
    QVERIFY(link.contains("CL (unset)"));
    // The response file: the effective linker options one per line.
    const QStringList options = QString::fromUtf8(BuildTest::readAll(f + "/link_opts.rsp"))
                                    .split('\n', Qt::SkipEmptyParts);
    QCOMPARE(options.mid(0, 5),
             (QStringList {"/SUBSYSTEM:WINDOWS", "/INCREMENTAL", "/IGNORE:4232", "/MACHINE:X64",
                           "kernel32.lib"}));
    QCOMPARE(options.size(), 4 + 23);
    for (const char *name : {"framework", "framework_core", "framework_controls", "framework_main"})
        QCOMPARE(BuildTest::readAll(f + "/" + name + "_built.hash"),
                 BuildTest::readAll(f + "/" + name + ".hash"));
}

void TestMsvcStepwise::visualStudio()
{
    MsvcTest::DemoBuilds demo;
    // First with the tool-chain folder: its objects are not linked with Visual Studio's.
    MsvcTest::plantToolchain(demo.app(), {"x64"});
    QVERIFY(demo.build().success);
    QVERIFY(QDir(demo.app() + "/toolchain").removeRecursively());
    QVERIFY(QFile::remove(demo.exe()));
    demo.takeToolRuns();

    plantCapturedVisualStudio(demo);
    QVERIFY(QFile::remove(demo.buildFolder() + "/source.hash")); // the program is unchanged
    const ControllerTest::FinishedBuild b = demo.build();
    QVERIFY2(b.success, qPrintable(b.events.join('\n')));
    const QString f = demo.buildFolder();
    // The resource object is current; everything else is compiled again with the new tools.
    QCOMPARE(demo.takeToolRuns(),
             (QStringList {"cl " + compileOptions + " /Ycpch.h /c pch.cpp /Fppch.pch /Fopch.obj",
                           partRun("generated_framework_runtime.cpp", "framework_runtime.obj"),
                           partRun("generated_framework.cpp", "framework.obj"),
                           partRun("generated_framework_controls.cpp", "framework_controls.obj"),
                           partRun("main.cpp", "main.obj"), linkRun(f)}));
    QCOMPARE(QString::fromUtf8(BuildTest::readAll(f + "/.pch_toolchain")),
             "VCVARS:"
                 + QFileInfo(MsvcTest::visualStudioFolder(demo.windowsRoot()) + "/vcvars64.bat")
                       .canonicalFilePath());
    // The captured environment, without CL.
    const QStringList cl = MsvcTest::toolRecord(demo.folder(), "cl");
    QVERIFY(cl.contains("INCLUDE C:\\Program Files\\Microsoft Visual Studio\\2022\\Community\\VC\\"
                        "Tools\\MSVC\\14.38.33130\\include;C:\\Program Files (x86)\\Windows "
                        "Kits\\10\\include\\10.0.22621.0\\ucrt"));
    QVERIFY(cl.contains("CL (unset)"));
}

void TestMsvcStepwise::nothingToCompile()
{
    MsvcTest::DemoBuilds demo;
    MsvcTest::plantToolchain(demo.app(), {"x64"});
    QVERIFY(demo.build().success);
    demo.takeToolRuns();
    QVERIFY(demo.build().success);
    QCOMPARE(demo.takeToolRuns(), QStringList());
    // Without the pipeline's shortcut the driver finds every gate passing.
    const QDateTime before = QFileInfo(demo.exe()).lastModified();
    QVERIFY(QFile::remove(demo.buildFolder() + "/source.hash"));
    const ControllerTest::FinishedBuild b = demo.build();
    QVERIFY(b.success);
    QCOMPARE(demo.takeToolRuns(), QStringList());
    QCOMPARE(QFileInfo(demo.exe()).lastModified(), before);
}

void TestMsvcStepwise::incrementalBuilds()
{
    MsvcTest::DemoBuilds demo;
    MsvcTest::plantToolchain(demo.app(), {"x64"});
    QVERIFY(demo.build().success);
    demo.takeToolRuns();
    const QString f = demo.buildFolder();

    // A line more in a handler: the main part alone.
    QString source = QString::fromUtf8(DemoProject::mainSource);
    source.replace("信息框(\"已点击\")", "信息框(\"已点击\")\n    输出(\"再见\")");
    QVERIFY(DemoProject::writeProject(demo.project(), source));
    QVERIFY(demo.build().success);
    QCOMPARE(demo.takeToolRuns(), (QStringList {partRun("main.cpp", "main.obj"), linkRun(f)}));

    // The button moved: the controls part alone.
    CompilerWindowBuildSpec moved = DemoProject::mainWindow("win32");
    moved.components[1].x += 40;
    QVERIFY(demo.build(demo.request("x64", moved)).success);
    QCOMPARE(demo.takeToolRuns(),
             (QStringList {partRun("generated_framework_controls.cpp", "framework_controls.obj"),
                           linkRun(f)}));

    // Moved back: the controls object of the first build comes from the cache.
    QVERIFY(demo.build().success);
    QCOMPARE(demo.takeToolRuns(), QStringList {linkRun(f)});
    QCOMPARE(BuildTest::readAll(f + "/framework_controls_built.hash"),
             BuildTest::readAll(f + "/framework_controls.hash"));
}

void TestMsvcStepwise::flexKit()
{
    MsvcTest::DemoBuilds demo;
    MsvcTest::plantToolchain(demo.app(), {"x64"});
    const QString kit = demo.app() + "/thirdparty/Taitank/src";
    for (const char *name : {"taitank.h", "taitank.cc", "taitank_style.cc"})
        BuildTest::writeFile(kit + "/" + name, "");
    CompilerWindowBuildSpec flex = DemoProject::mainWindow("win32");
    flex.components[0].properties.insert("flexLayout", true);
    QVERIFY(demo.build(demo.request("x64", flex)).success);
    const QString f = demo.buildFolder();
    const QString kitOptions = compileOptions + " /I " + kit + " /DTAITANK_AVAILABLE";
    const auto kitPart = [&](const QString &source, const QString &object) {
        return QStringLiteral("cl %1 /Yupch.h /Fppch.pch /c %2 /Fo%3")
            .arg(kitOptions, source, object);
    };
    const QString link = QStringLiteral("link /NOLOGO pch.obj framework.obj framework_runtime.obj "
                                        "framework_controls.obj main.obj taitank.obj "
                                        "taitank_style.obj "
                                        "%1/app_resource.res /OUT:%1/Demo.exe @%1/link_opts.rsp")
                             .arg(f);
    QCOMPARE(
        demo.takeToolRuns().mid(1),
        (QStringList {QStringLiteral("cl %1 /c %2/taitank.cc /Fotaitank.obj").arg(kitOptions, kit),
                      QStringLiteral("cl %1 /c %2/taitank_style.cc /Fotaitank_style.obj")
                          .arg(kitOptions, kit),
                      "cl " + kitOptions + " /I " + kit
                          + " /DTAITANK_AVAILABLE /Ycpch.h /c pch.cpp /Fppch.pch /Fopch.obj",
                      kitPart("generated_framework_runtime.cpp", "framework_runtime.obj"),
                      kitPart("generated_framework.cpp", "framework.obj"),
                      kitPart("generated_framework_controls.cpp", "framework_controls.obj"),
                      kitPart("main.cpp", "main.obj"), link}));
    QCOMPARE(BuildTest::readAll(f + "/.zq_layout_enabled"), QByteArray("1"));

    // The kit's sources are compiled again only when they change.
    QString source = QString::fromUtf8(DemoProject::mainSource);
    source.replace("信息框(\"已点击\")", "信息框(\"已点击\")\n    输出(\"再见\")");
    QVERIFY(DemoProject::writeProject(demo.project(), source));
    QVERIFY(demo.build(demo.request("x64", flex)).success);
    QCOMPARE(demo.takeToolRuns(), (QStringList {kitPart("main.cpp", "main.obj"), link}));

    // Flex layout off: what was compiled with the kit's definition is compiled again without it.
    QVERIFY(demo.build().success);
    QCOMPARE(demo.takeToolRuns(),
             (QStringList {"cl " + compileOptions + " /Ycpch.h /c pch.cpp /Fppch.pch /Fopch.obj",
                           partRun("generated_framework_runtime.cpp", "framework_runtime.obj"),
                           partRun("generated_framework.cpp", "framework.obj"),
                           partRun("generated_framework_controls.cpp", "framework_controls.obj"),
                           partRun("main.cpp", "main.obj"), linkRun(f)}));
    QVERIFY(!QFileInfo::exists(f + "/.zq_layout_enabled"));
    QVERIFY(!QFileInfo::exists(f + "/taitank.obj"));
}

void TestMsvcStepwise::failingPart()
{
    auto *observed = new ObservedDriver({});
    MsvcTest::DemoBuilds demo;
    demo.setDriver(std::unique_ptr<ToolchainDriver>(observed));
    MsvcTest::plantToolchain(demo.app(), {"x64"});
    qputenv("ZQT_CL_WHEN", "main.cpp"); // the part, not the single file of the retry
    qputenv("ZQT_CL_EXIT", "2");
    const ControllerTest::FinishedBuild b = demo.build();
    const QString f = demo.buildFolder();
    const QStringList runs = demo.takeToolRuns();
    QCOMPARE(runs.mid(1, 5),
             (QStringList {"cl " + compileOptions + " /Ycpch.h /c pch.cpp /Fppch.pch /Fopch.obj",
                           partRun("generated_framework_runtime.cpp", "framework_runtime.obj"),
                           partRun("generated_framework.cpp", "framework.obj"),
                           partRun("generated_framework_controls.cpp", "framework_controls.obj"),
                           partRun("main.cpp", "main.obj")}));
    // No link after the failed part; the pipeline then builds the program as one unit.
    QVERIFY(runs.at(6).startsWith("cl /nologo /MD"));
    QVERIFY(runs.at(6).contains(" " + f + "/main.cpp "));
    QVERIFY(b.success);
    QVERIFY2(b.events.contains("output 本机构建失败（程序主体）"), qPrintable(b.events.join('\n')));
    // The parts before the failing one were marked built when the split build ended.
    QVERIFY(observed->observed);
    for (const char *name :
         {"framework", "framework_core", "framework_controls", "framework_runtime"})
        QCOMPARE(observed->hashes.value(QLatin1String(name) + "_built.hash"),
                 observed->hashes.value(QLatin1String(name) + ".hash"));
    QVERIFY(!observed->hashes.value("framework_main.hash").isEmpty());
    QVERIFY(!observed->hashes.contains("framework_main_built.hash"));
    QVERIFY(!observed->hashes.contains("user_source_built.hash"));
}

void TestMsvcStepwise::stepTimeOut()
{
    MsvcDriverOptions options;
    options.stepTimeoutMs = 1000; // for the five minutes of a real step
    options.waitSliceMs = 50;
    MsvcTest::DemoBuilds demo(options);
    MsvcTest::plantToolchain(demo.app(), {"x64"});
    qputenv("ZQT_LINK_SLEEP", "300");
    QElapsedTimer timer;
    timer.start();
    const ControllerTest::FinishedBuild b = demo.build();
    QVERIFY(timer.elapsed() < 60000);
    // The split's messages, then the single-file retry, which needs no linker of its own.
    QVERIFY2(b.events.contains("output link 超时（1 秒）\n本机构建失败（程序连接步骤）"),
             qPrintable(b.events.join('\n')));
    QVERIFY(b.success);
}

void TestMsvcStepwise::visualStudioFailures_data()
{
    QTest::addColumn<QByteArray>("exitCode");
    QTest::addColumn<bool>("tools");
    QTest::addColumn<QString>("message");
    QTest::newRow("capture fails")
        << QByteArray("1") << true
        << "框架拆分需直连 MSVC，但初始化 Visual Studio 环境失败：退出码 1：";
    QTest::newRow("no cl.exe on the path")
        << QByteArray("0") << false
        << "使用本机 Visual Studio 时：在环境变量 PATH 中未找到编译或链接程序。请确认已安装"
           "「桌面程序开发」相关组件并可从命令行调用。";
}

void TestMsvcStepwise::visualStudioFailures()
{
    QFETCH(QByteArray, exitCode);
    QFETCH(bool, tools);
    QFETCH(QString, message);
    auto *observed = new ObservedDriver({});
    MsvcTest::DemoBuilds demo;
    demo.setDriver(std::unique_ptr<ToolchainDriver>(observed));
    const QString bin = plantCapturedVisualStudio(demo);
    if (!tools)
        QVERIFY(QFile::remove(bin + "/cl.exe"));
    qputenv("ZQT_CMD_EXIT", exitCode);
    const ControllerTest::FinishedBuild b = demo.build();
    // The split's message is shown before the single-file retry through the batch script.
    const QString shown
        = b.events.filter(QRegularExpression("^output (框架拆分|使用本机)")).value(0);
    QVERIFY2(shown.startsWith("output " + message), qPrintable(b.events.join('\n')));
    QCOMPARE(demo.takeToolRuns(), QStringList());
}

void TestMsvcStepwise::fingerprints_data()
{
    QTest::addColumn<QString>("layout"); // "split", "split pch", "pch", "" (single file)
    QTest::addColumn<QString>("stored"); // the three values before: dbgfmt|cxxstd|toolchain
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QStringList>("removed");
    const QStringList header {"pch.pch", "pch.obj"};
    const QStringList &split = compiledUnderTheSettings;
    QTest::newRow("unchanged") << "split pch"
                               << "NONE|c++17|/tc" << false << QStringList();
    QTest::newRow("release to debug") << "split pch"
                                      << "NONE|c++17|/tc" << true << header;
    QTest::newRow("another standard, split") << "split"
                                             << "NONE|c++14|/tc" << false << split;
    QTest::newRow("another standard, single file")
        << ""
        << "NONE|c++14|/tc" << false << (QStringList {"pch.pch", "pch.obj", "main.obj"});
    QTest::newRow("another tool chain, split with the header")
        << "split pch"
        << "NONE|c++17|VCVARS:C:\\VS\\vcvars64.bat" << false << split;
    // The objects of two compilers are not linked together without the header either.
    QTest::newRow("another tool chain, split without the header")
        << "split"
        << "NONE|c++17|VCVARS:C:\\VS\\vcvars64.bat" << false << split;
    QTest::newRow("another tool chain, single file with the header")
        << "pch"
        << "NONE|c++17|other" << false << (QStringList {"pch.pch", "pch.obj", "main.obj"});
    QTest::newRow("another tool chain, neither") << ""
                                                 << "NONE|c++17|other" << false << QStringList();
    QTest::newRow("first build of the folder") << "split"
                                               << "||" << false << split;
}

void TestMsvcStepwise::fingerprints()
{
    QFETCH(QString, layout);
    QFETCH(QString, stored);
    QFETCH(bool, debug);
    QFETCH(QStringList, removed);
    QTemporaryDir dir;
    const QStringList all = compiledUnderTheSettings
        + QStringList {"pch.h", "framework_core.hash", "user_source_built.hash",
                       "app_resource.res"};
    for (const QString &name : all)
        BuildTest::writeFile(dir.filePath(name), "x");
    const QStringList values = stored.split('|');
    const char *files[] = {".pch_dbgfmt", ".pch_cxxstd", ".pch_toolchain"};
    for (int i = 0; i < 3; ++i) {
        if (!values.at(i).isEmpty())
            BuildTest::writeFile(dir.filePath(files[i]), values.at(i).toUtf8() + "\n");
    }
    BuildHashFiles::BuildLayout l;
    l.frameworkSplit = layout.contains("split");
    l.precompiledHeader = layout.contains("pch");
    refreshMsvcFingerprints(dir.path(), debug, l, "/tc");
    for (const QString &name : all)
        QVERIFY2(QFileInfo::exists(dir.filePath(name)) != removed.contains(name), qPrintable(name));
    QCOMPARE(BuildTest::readAll(dir.filePath(".pch_dbgfmt")).trimmed(),
             debug ? QByteArray("Z7") : "NONE");
    QCOMPARE(BuildTest::readAll(dir.filePath(".pch_cxxstd")).trimmed(), QByteArray("c++17"));
    if (!layout.isEmpty())
        QCOMPARE(BuildTest::readAll(dir.filePath(".pch_toolchain")).trimmed(), QByteArray("/tc"));
    else if (values.at(2).isEmpty())
        QVERIFY(!QFileInfo::exists(dir.filePath(".pch_toolchain")));
}

ZQ_HANDOVER_TEST_MAIN(TestMsvcStepwise)
#include "tst_msvcstepwise.moc"
