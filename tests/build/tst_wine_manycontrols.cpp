// A main window of many controls with the real MinGW tool chain through the build controller
// and its own tool time limit: for both architectures the example's window with 400 more
// controls builds split, its main unit defines no function for the events without a handler
// (g++ spent most of a large design's build on those), and the program runs under wine with
// its last control created and the handler of its button still called.

#include "controllerharness.h"
#include "crossbuild.h"
#include "demorun.h"
#include "manycontrolsdesign.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// More than controlsPerPart many times over, so that every part of the creation and of
// WM_COMMAND is written.
constexpr int extraControls = 400;

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The event functions the main unit defines for GCC: heads "void On_..(..) {" before the
// "#else" of the shared empty stubs, or in the whole unit when it has none.
int stubDefinitionsForGcc(const QString &mainUnit)
{
    const int otherCompilers = mainUnit.indexOf(u("\n#else\n"));
    const QString gcc = otherCompilers < 0 ? mainUnit : mainUnit.left(otherCompilers);
    static const QRegularExpression head(u("^(void|bool) On_\\w+\\([^)]*\\) \\{$"),
                                         QRegularExpression::MultilineOption);
    int count = 0;
    for (auto it = head.globalMatch(gcc); it.hasNext(); it.next())
        ++count;
    return count;
}

} // namespace

class TestWineManyControls : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void buildsAndRuns_data();
    void buildsAndRuns();

private:
    QTemporaryDir m_dir;
};

void TestWineManyControls::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    qunsetenv("DA_ZOR_DISABLE_FRAMEWORK_SPLIT");
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestWineManyControls::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

void TestWineManyControls::buildsAndRuns_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x64") << u("x64");
    QTest::newRow("x86") << u("x86");
}

void TestWineManyControls::buildsAndRuns()
{
    QFETCH(QString, arch);
    const QString backend = u("win32");
    const QString folder = m_dir.filePath(arch + u("/Demo"));
    QVERIFY(DemoProject::writeProject(folder, u(DemoProject::mainSource)));
    const QString build = folder + u("/build/%1/release/").arg(arch);
    const QString exe = build + u("Demo.exe");

    // Declared before the controller, which may report while it ends.
    bool started = false;
    int exitCode = -100;
    QStringList output;
    ControllerThread worker;
    const FinishedBuild built = worker.build(DemoProject::request(
        folder, arch, backend, ManyControlsDesign::mainWindow(backend, extraControls)));
    const QString log = built.events.join(u("\n"));
    QVERIFY2(built.success, qPrintable(log.right(8000)));
    QVERIFY2(!log.contains(u("框架拆分编译失败")), qPrintable(log.right(8000)));
    qInfo("build of %d controls (%s): %.1f s", extraControls + 2, qPrintable(arch),
          built.elapsedMs / 1000.0);
    // Only the window's own events and the button's click, which has a handler, are functions
    // of their own; the other stubs of the 400 controls share one empty function.
    const QString mainUnit = readText(build + u("main.cpp"));
    QVERIFY(mainUnit.contains(u("void On__u6309_u94ae1_Click() {")));
    const int definitions = stubDefinitionsForGcc(mainUnit);
    QVERIFY2(definitions < 40, qPrintable(QString::number(definitions)));

    ZQ_REQUIRE_ARCH_RUNS(arch);
    QObject::connect(worker.compiler, &Compiler::debugOutput, worker.recorder,
                     [&output](const QString &text) { output << text; });
    QObject::connect(worker.compiler, &Compiler::runStarted, worker.recorder,
                     [&started](const QString &) { started = true; });
    QObject::connect(worker.compiler, &Compiler::runFinished, worker.recorder,
                     [&exitCode](int code, const QString &) { exitCode = code; });
    worker.call("run", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(started, ZQTest::wineWaitMs());
    QTRY_VERIFY2_WITH_TIMEOUT(output.join(QString()).contains(u("结果：55")),
                              qPrintable(output.join(QString())), ZQTest::wineWaitMs());

    // The last control stands with its identifier (1001 + its list index) and text.
    const ZQTest::Inspection seen
        = ZQTest::inspect({u("wait"), u("title=演示"), DemoRun::exeOption(exe), u("children")});
    QVERIFY2(seen.ok, qPrintable(seen.log));
    const QJsonArray children = seen.step(1).value(u("children")).toArray();
    const int lastId = 1001 + extraControls + 2;
    QString lastText;
    for (const QJsonValue &value : children) {
        const QJsonObject child = value.toObject();
        if (child.value(u("id")).toInt() == lastId)
            lastText = child.value(u("text")).toString();
    }
    QCOMPARE(lastText, ManyControlsDesign::lastControlName(extraControls));
    QCOMPARE(children.size(), extraControls + 2);

    // The example's button (list index 1) still calls its handler, which fills 文本框1 (index 2).
    DemoRun::Controls controls;
    controls.button = 1002;
    controls.edit = 1003;
    QString failure = DemoRun::clickButton(exe, controls);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = DemoRun::closeWindow(exe);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QTRY_COMPARE_WITH_TIMEOUT(exitCode, 0, ZQTest::wineWaitMs());
}

QTEST_GUILESS_MAIN(TestWineManyControls)
#include "tst_wine_manycontrols.moc"
