// The road of one build and run, end to end: a project folder Demo with a user function, a
// button handler and a creation handler, designed for both looks, goes through the build
// controller on its worker thread, the MinGW tool chain and the runner; the inspector clicks
// the button, answers the message box and reads the text box. An unchanged project is not
// built again, and a line whose C++ does not compile comes back on its Z++ line (from the
// split build and from its single-file retry).

#include "apppaths.h"
#include "controllerharness.h"
#include "crossbuild.h"
#include "demoproject.h"
#include "demorun.h"
#include "inspector.h"
#include "windowsprogram.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The statement the failing copy adds as line 12 of main.zc, inside 按钮1.单击: it passes the
// checks, which leave "#" constants to the headers, but Windows has no constant of this name.
const char *const failingStatement = "    输出(#ZQ_NO_SUCH_CONSTANT)";
const int failingLine = 12;

} // namespace

class TestWineDemoProject : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void buildAndRun_data();
    void buildAndRun();
    void compileErrorOnItsLine();

private:
    QString projectFolder(const QString &name, const QString &extraLine = QString());
    CompilerBuildRequest request(const QString &folder, const QString &arch,
                                 const QString &backend);

    QTemporaryDir m_dir;
};

void TestWineDemoProject::initTestCase()
{
    ZQ_REQUIRE_INSPECTOR();
    const QString failed = BuildTest::prepareProjectRuns(m_dir);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void TestWineDemoProject::cleanupTestCase()
{
    ZQ::setApplicationDirPathForTests(QString());
}

QString TestWineDemoProject::projectFolder(const QString &name, const QString &extraLine)
{
    const QString folder = m_dir.filePath(name + u("/Demo"));
    QString source = u(DemoProject::mainSource);
    if (!extraLine.isEmpty()) {
        QStringList lines = source.split(QLatin1Char('\n'));
        lines.insert(failingLine - 1, extraLine);
        source = lines.join(QLatin1Char('\n'));
    }
    return DemoProject::writeProject(folder, source) ? folder : QString();
}

CompilerBuildRequest TestWineDemoProject::request(const QString &folder, const QString &arch,
                                                  const QString &backend)
{
    return DemoProject::request(folder, arch, backend, DemoProject::mainWindow(backend));
}

void TestWineDemoProject::buildAndRun_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("buttonClass");
    for (const char *arch : {"x86", "x64"}) {
        QTest::newRow(qPrintable(u("%1 win32").arg(QLatin1String(arch))))
            << QString::fromLatin1(arch) << u("win32") << u("ZQ_D2DPushButton");
        QTest::newRow(qPrintable(u("%1 zqwin").arg(QLatin1String(arch))))
            << QString::fromLatin1(arch) << u("zqwin") << u("Button");
    }
}

void TestWineDemoProject::buildAndRun()
{
    QFETCH(QString, arch);
    QFETCH(QString, backend);
    QFETCH(QString, buttonClass);
    const QString folder = projectFolder(u("%1-%2").arg(backend, arch));
    QVERIFY(!folder.isEmpty());
    const QString exe = folder + u("/build/%1/release/Demo.exe").arg(arch);

    // What the run reports; declared before the controller, which may report while it ends.
    QStringList debugOutput;
    bool started = false;
    int exitCode = -100;
    ControllerThread worker;
    const CompilerBuildRequest r = request(folder, arch, backend);
    const FinishedBuild first = worker.build(r);
    QVERIFY2(first.success, qPrintable(first.events.join(u("\n")).right(6000)));
    QCOMPARE(first.output, u("成功: ") + exe);
    QVERIFY(QFileInfo::exists(exe));
    qInfo("full build of the example (%s, %s): %.1f s", qPrintable(arch), qPrintable(backend),
          first.elapsedMs / 1000.0);

    // Unchanged: no tool runs, the program stays as it was.
    const QDateTime builtAt = QFileInfo(exe).lastModified();
    const FinishedBuild again = worker.build(r);
    QCOMPARE(QFileInfo(exe).lastModified(), builtAt);
    QVERIFY2(again.success, qPrintable(again.events.join(u("\n"))));
    QVERIFY2(again.events.join(u("\n")).contains(u("生成码无变化，使用已有 exe")),
             qPrintable(again.events.join(u("\n"))));
    qInfo("no-op rebuild: %.2f s, %.3f of the full build", again.elapsedMs / 1000.0,
          double(again.elapsedMs) / qMax<qint64>(1, first.elapsedMs));

    // Without a project or default compiler the build still takes MinGW (once: it is a full
    // build of its own).
    if (arch == QLatin1String("x86") && backend == QLatin1String("win32")) {
        // A folder of its own, so that the build is not skipped as unchanged.
        const QString copy = projectFolder(u("no-compiler"));
        CompilerBuildRequest noCompiler = request(copy, arch, backend);
        noCompiler.projectCompiler.clear();
        noCompiler.defaultCompiler.clear();
        ControllerThread other;
        const FinishedBuild defaulted = other.build(noCompiler);
        QVERIFY2(defaulted.success, qPrintable(defaulted.events.join(u("\n")).right(4000)));
        QCOMPARE(defaulted.output, u("成功: ") + copy + u("/build/x86/release/Demo.exe"));
    }

    ZQ_REQUIRE_ARCH_RUNS(arch);
    QObject::connect(worker.compiler, &Compiler::debugOutput, worker.recorder,
                     [&](const QString &text) { debugOutput << text; });
    QObject::connect(worker.compiler, &Compiler::runStarted, worker.recorder,
                     [&](const QString &) { started = true; });
    QObject::connect(worker.compiler, &Compiler::runFinished, worker.recorder,
                     [&](int code, const QString &) { exitCode = code; });
    worker.call("run", Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(started, ZQTest::wineWaitMs());
    QTRY_VERIFY2_WITH_TIMEOUT(debugOutput.join(QString()).contains(u("结果：55")),
                              qPrintable(debugOutput.join(QString())), ZQTest::wineWaitMs());

    DemoRun::Controls controls;
    QString failure = DemoRun::findControls(exe, buttonClass, &controls);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString screenshot = m_dir.filePath(u("screenshot-%1-%2.bmp").arg(backend, arch));
    failure = DemoRun::clickButton(exe, controls, screenshot);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    failure = DemoRun::closeWindow(exe);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QTRY_COMPARE_WITH_TIMEOUT(exitCode, 0, ZQTest::wineWaitMs());
    const QString keep = qEnvironmentVariable("ZQ_KEEP_SCREENSHOTS");
    if (!keep.isEmpty())
        QFile::copy(screenshot, QDir(keep).filePath(QFileInfo(screenshot).fileName()));
}

void TestWineDemoProject::compileErrorOnItsLine()
{
    const QString folder = projectFolder(u("failing"), u(failingStatement));
    QVERIFY(!folder.isEmpty());
    ControllerThread worker;
    const CompilerBuildRequest r = request(folder, u("x64"), u("win32"));
    const FinishedBuild b = worker.build(r);
    QVERIFY(b.finished);
    QVERIFY(!b.success);
    QVERIFY(b.cppFailure);
    const QString mainFile = folder + u("/source/main.zc");
    bool found = false;
    for (const QString &event : b.events) {
        if (!event.startsWith(u("errorWithFile ")))
            continue;
        // "errorWithFile <file>:<merged line> <message>": the line map takes the merged line
        // back to main.zc.
        const int space = event.indexOf(QLatin1Char(' '), 14);
        const QString where = event.mid(14, space - 14);
        const int colon = where.lastIndexOf(QLatin1Char(':'));
        const int merged = where.mid(colon + 1).toInt();
        const auto origin = r.lineMap.constFind(merged);
        const QString message = event.mid(space + 1);
        if (origin != r.lineMap.constEnd() && origin->filePath == mainFile
            && origin->line == failingLine
            && (message.startsWith(u("编译错误（第")) || message.startsWith(u("编译报错（第")))) {
            qInfo("%s (merged line %d: %s:%d)", qPrintable(event), merged,
                  qPrintable(origin->filePath), origin->line);
            found = true;
        }
    }
    QVERIFY2(found, qPrintable(b.events.join(u("\n")).right(6000)));
    // The program was split (the user's code in the main unit) before it fell back to one unit,
    // which reports the error as well.
    QVERIFY(b.events.contains(u("output ★ 框架拆分编译失败，已回退为单文件完整生成后重试...")));
}

ZQ_HANDOVER_TEST_MAIN(TestWineDemoProject)
#include "tst_wine_demoproject.moc"
