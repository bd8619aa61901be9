// The batch mode of MSVC builds: the whole "compile.bat" of each layout, compared with the
// written-out scripts of data/msvc/batch (where "@TMP@" stands for the test's folder), its
// rewrite only when its text changes, and a script that cannot be written. Builds through the
// controller use a planted Visual Studio and the stand-in cmd.exe; the layouts an installed
// Visual Studio never builds in batch (the framework split goes stepwise) are written from plans.

#include "msvcbatch.h"
#include "msvcproject.h"

#include <QtTest>

namespace {

const QString dataDir = QStringLiteral(ZQ_TEST_DATA_DIR "/msvc/batch");

// The script of the data folder for a test folder: "@TMP@" is the folder as found, "@WTMP@" the
// same with backslashes (the engine's sources are written so).
QString expectedScript(const QString &name, const QString &folder)
{
    return QString::fromUtf8(BuildTest::readAll(dataDir + QLatin1Char('/') + name))
        .replace(QStringLiteral("@WTMP@"),
                 QString(folder).replace(QLatin1Char('/'), QLatin1Char('\\')))
        .replace(QStringLiteral("@TMP@"), folder);
}

QString lineDiff(const QString &actual, const QString &expected)
{
    const QStringList a = actual.split(QLatin1Char('\n'));
    const QStringList e = expected.split(QLatin1Char('\n'));
    for (int i = 0; i < qMax(a.size(), e.size()); ++i) {
        if (a.value(i) != e.value(i))
            return QStringLiteral("line %1:\n  actual:   %2\n  expected: %3")
                .arg(i + 1)
                .arg(a.value(i), e.value(i));
    }
    return QString();
}

} // namespace

#define COMPARE_SCRIPT(actual, expected)                                                           \
    QVERIFY2((actual) == (expected), qPrintable(lineDiff(actual, expected)))

class TestMsvcBatch : public QObject
{
    Q_OBJECT

private slots:
    void visualStudioBuilds_data();
    void visualStudioBuilds();
    void rewrittenOnlyWhenChanged();
    void scriptNotWritable();
    void plannedLayouts_data();
    void plannedLayouts();
};

void TestMsvcBatch::visualStudioBuilds_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QStringList>("scripts"); // of the planted Visual Studio
    QTest::addColumn<bool>("flex"); // with a kit beside the IDE
    QTest::addColumn<QString>("engine"); // "", "prebuilt", "sources"
    QTest::addColumn<QString>("expected");
    QTest::newRow("x64, precompiled header, resource compiled")
        << "x64" << QStringList {"vcvars64.bat"} << false << ""
        << "vs_x64_pch.bat";
    QTest::newRow("x86 with vcvarsall.bat, kit, prebuilt engine")
        << "x86" << QStringList {"vcvars64.bat", "vcvarsall.bat"} << true << "prebuilt"
        << "vs_x86_kit_engine.bat";
    QTest::newRow("x86 without vcvarsall.bat, engine from sources")
        << "x86" << QStringList {"vcvars64.bat"} << false << "sources"
        << "vs_x86_engine_sources.bat";
}

void TestMsvcBatch::visualStudioBuilds()
{
    QFETCH(QString, arch);
    QFETCH(QStringList, scripts);
    QFETCH(bool, flex);
    QFETCH(QString, engine);
    QFETCH(QString, expected);
    MsvcTest::DemoBuilds demo;
    const QString engineRoot = demo.path("quickjs");
    if (engine == "prebuilt") {
        BuildTest::writeFile(engineRoot + "/lib/quickjs.h", "");
        BuildTest::writeFile(engineRoot + "/lib/quickjs.lib", "");
    } else if (engine == "sources") {
        BuildTest::writeFile(engineRoot + "/quickjs.h", "");
        for (const char *name : {"quickjs.c", "libregexp.c", "cutils.c"})
            BuildTest::writeFile(engineRoot + "/" + name, "");
    }
    if (!engine.isEmpty())
        demo.setDriver(std::make_unique<MsvcTest::EngineDriver>(
            ScriptEngineBuild {true, engineRoot, engine == "sources"}));
    demo.plantVisualStudio(scripts);
    CompilerWindowBuildSpec window = DemoProject::mainWindow("win32");
    if (flex) {
        for (const char *name : {"taitank.h", "taitank_node.cc", "taitank.cc"})
            BuildTest::writeFile(demo.app() + "/thirdparty/Taitank/src/" + name, "");
        window.components[0].properties.insert("flexLayout", true);
    }
    const ControllerTest::FinishedBuild b = demo.build(demo.request(arch, window));
    QVERIFY2(b.success, qPrintable(b.events.join('\n')));
    QCOMPARE(b.output, "成功: " + demo.exe(arch));
    // The stand-in cmd.exe keeps the script it was given.
    const QString script = QString::fromUtf8(BuildTest::readAll(demo.path("cmd.record")));
    COMPARE_SCRIPT(script, expectedScript(expected, demo.folder()));
    QCOMPARE(BuildTest::readAll(demo.buildFolder(arch) + "/compile.bat"), script.toUtf8());
}

void TestMsvcBatch::rewrittenOnlyWhenChanged()
{
    MsvcTest::DemoBuilds demo;
    demo.plantVisualStudio();
    QVERIFY(demo.build().success);
    const QString script = demo.buildFolder() + "/compile.bat";
    // Without the executable the next build runs the tools again, with the resource object of
    // the first: no resource compile, the object still linked.
    QVERIFY(QFile::remove(demo.exe()));
    QVERIFY(demo.build().success);
    COMPARE_SCRIPT(QString::fromUtf8(BuildTest::readAll(script)),
                   expectedScript("vs_x64_reused.bat", demo.folder()));

    // The same text once more: the file and its time stamp stay.
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
    {
        QFile file(script);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QVERIFY(QFile::remove(demo.exe()));
    QFile::remove(demo.path("cmd.record"));
    QVERIFY(demo.build().success);
    QVERIFY(QFileInfo::exists(demo.path("cmd.record"))); // the script ran
    QCOMPARE(QFileInfo(script).lastModified().toUTC().toSecsSinceEpoch(), old.toSecsSinceEpoch());
}

void TestMsvcBatch::scriptNotWritable()
{
    MsvcTest::DemoBuilds demo;
    demo.plantVisualStudio();
    QVERIFY(QDir().mkpath(demo.buildFolder() + "/compile.bat/taken"));
    const ControllerTest::FinishedBuild b = demo.build();
    QVERIFY(b.finished);
    QVERIFY(!b.success);
    QCOMPARE(b.output, QStringLiteral("无法创建编译脚本"));
    QVERIFY(!QFileInfo::exists(demo.path("cmd.record")));
}

void TestMsvcBatch::plannedLayouts_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("expected");
    QTest::newRow("split, precompiled header, runtime and controls parts, kit, every part")
        << "split pch runtime controls kit"
        << "split_pch_controls_kit.bat";
    QTest::newRow("split, precompiled header, no controls part, main only, resource reused")
        << "split pch main-only reused debug"
        << "split_pch_main_only.bat";
    QTest::newRow("split without precompiled header, controls part, engine from sources")
        << "split controls engine-sources"
        << "split_controls_engine.bat";
    QTest::newRow("single file without precompiled header, tool-chain folder, prebuilt engine")
        << "single toolchain engine-prebuilt"
        << "single_toolchain_engine.bat";
    QTest::newRow("single file without precompiled header, Duilib DLL, support libraries")
        << "single dezu"
        << "single_duilib.bat";
}

// A plan as the driver forms it for a build folder <tmp>/b, by the words of `layout`.
void TestMsvcBatch::plannedLayouts()
{
    QFETCH(QString, layout);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString tmp = dir.path();
    const QStringList words = layout.split(' ');
    const auto has = [&](const char *word) { return words.contains(QLatin1String(word)); };

    MsvcBuildPlan plan;
    MsvcOptionInputs &in = plan.options;
    in.platform = "x64";
    in.debug = has("debug");
    in.uiBackend = has("dezu") ? "dezu" : "win32";
    plan.buildFolder = tmp + "/b";
    in.exePath = tmp + "/b/Demo.exe";
    in.mainSource = tmp + "/b/main.cpp";
    in.resourceObject = tmp + "/b/app_resource.res";
    plan.resourceScript = tmp + "/b/app_resource.rc";
    plan.resourceReused = has("reused");
    if (has("toolchain")) {
        plan.toolchainMode = true;
        in.toolchainRoot = tmp + "/tc";
        plan.setupScript = tmp + "/tc/setenv.bat";
        BuildTest::writeFile(tmp + "/tc/bin/x64/rc.exe", "");
    } else {
        plan.setupScript = tmp + "/vs/vcvars64.bat";
    }
    plan.layout.frameworkSplit = has("split");
    plan.layout.controlsPart = has("controls");
    plan.layout.runtimePart = has("runtime");
    plan.layout.precompiledHeader = has("pch");
    plan.gates.core = !has("main-only");
    plan.gates.controls = !has("main-only");
    plan.gates.runtime = !has("main-only");
    plan.gates.main = true;
    if (has("kit")) {
        plan.kit.folder = tmp + "/kit";
        plan.kit.sources = QStringList {tmp + "/kit/taitank.cc", tmp + "/kit/taitank_util.cc"};
        plan.kit.objects = QStringList {"taitank.obj", "taitank_util.obj"};
        in.layoutKitFolder = plan.kit.folder;
        in.layoutKitSources = plan.kit.sources;
    }
    if (has("engine-sources") || has("engine-prebuilt")) {
        plan.engine = ScriptEngineBuild {true, tmp + "/qjs", has("engine-sources")};
        BuildTest::writeFile(tmp + "/qjs/include/quickjs.h", "");
        in.engineHeaderFolder = tmp + "/qjs/include";
        if (has("engine-sources")) {
            BuildTest::writeFile(tmp + "/qjs/source/quickjs.c", "");
            BuildTest::writeFile(tmp + "/qjs/source/libbf.c", "");
        } else {
            in.engineLibraries
                = QStringList {QDir::toNativeSeparators(tmp + "/qjs/lib/quickjs.lib")};
        }
    }
    if (has("dezu")) {
        in.duilibInclude = tmp + "/duilib/include";
        in.duilibLibrary = tmp + "/duilib/lib";
        in.duilibDll = true;
        in.linkLibraries = QStringList {"zip"};
        in.includeFolders = QStringList {tmp + "/native/include"};
        in.libraryFolders = QStringList {tmp + "/native/lib"};
    }
    const QString script = msvcBatchScript(plan);
    COMPARE_SCRIPT(script, expectedScript(expected, tmp));
}

ZQ_HANDOVER_TEST_MAIN(TestMsvcBatch)
#include "tst_msvcbatch.moc"
