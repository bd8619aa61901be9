// The main unit's precompiled preamble with the real MinGW tool chain: after a good split build
// the controller precompiles the shared preamble and the declarations header together in the
// background; an edit of a handler then compiles the main unit with it (and builds), while an
// edit that changes the declarations header compiles without it (and builds: a preamble of
// another header in front of it would define everything twice). Where the build preparation is
// switched off none is made.

#include "controllerharness.h"
#include "crossbuild.h"
#include "demoproject.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace ControllerTest;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// What the controller tells in its build output (the commands it runs among it).
class DebugText : public QObject
{
public:
    explicit DebugText(Compiler *compiler)
    {
        connect(compiler, &Compiler::debugOutput, this,
                [this](const QString &text) { all += text + QLatin1Char('\n'); });
    }
    QString all;
};

// The folders of the unit preambles precompiled so far in the cache.
QStringList unitPreambles(const QString &cacheRoot)
{
    QStringList found;
    QDirIterator it(cacheRoot, {u("pch.h.gch")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(u("/units-")))
            found << QFileInfo(path).absolutePath();
    }
    return found;
}

} // namespace

class TestUnitPreamble : public QObject
{
    Q_OBJECT

private slots:
    void madeInTheBackgroundAndTakenWhileItFits();
};

void TestUnitPreamble::madeInTheBackgroundAndTakenWhileItFits()
{
    ZQ_REQUIRE_MINGW();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A cache of the test's own: what it precompiles is found by looking, and goes with it.
    const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
    const QByteArray preparationBefore = qgetenv("DA_ZOR_DISABLE_BUILD_PREPARATION");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_CACHE_HOME", cacheBefore);
        qputenv("DA_ZOR_DISABLE_BUILD_PREPARATION", preparationBefore);
    });
    const QString cache = dir.filePath(u("cache"));
    qputenv("XDG_CACHE_HOME", cache.toUtf8());
    const QString project = dir.filePath(u("Demo"));
    const QString buildFolder = project + u("/build/x64/release");
    const CompilerWindowBuildSpec window = DemoProject::mainWindow(u("win32"));
    QString source = u(DemoProject::mainSource);
    ControllerThread worker;
    DebugText debug(worker.compiler);
    const auto buildWith = [&](const QString &text) {
        debug.all.clear();
        if (!DemoProject::writeProject(project, text))
            return FinishedBuild();
        FinishedBuild build
            = worker.build(DemoProject::request(project, u("x64"), u("win32"), window));
        worker.events();
        return build;
    };

    // Switched off: a good build leaves none behind.
    qputenv("DA_ZOR_DISABLE_BUILD_PREPARATION", "1");
    FinishedBuild build = buildWith(source);
    QVERIFY2(build.success, qPrintable(build.events.join(u("\n")).right(3000)));
    QTest::qWait(2000);
    QVERIFY(unitPreambles(cache).isEmpty());

    // Switched on: precompiled on the worker thread after the next good build; a loaded machine
    // takes minutes.
    qunsetenv("DA_ZOR_DISABLE_BUILD_PREPARATION");
    source.replace(u("        s = s + i\n"), u("        s = s + i * 2\n"));
    build = buildWith(source);
    QVERIFY2(build.success, qPrintable(build.events.join(u("\n")).right(3000)));
    QElapsedTimer waited;
    waited.start();
    while (unitPreambles(cache).isEmpty() && waited.elapsed() < 600000)
        QTest::qWait(100);
    const QStringList made = unitPreambles(cache);
    QCOMPARE(made.size(), 1);

    // A line in a handler: the declarations stay, the main unit compiles with the preamble.
    source.replace(u("    信息框(\"已点击\")\n"),
                   u("    信息框(\"已点击\")\n    输出(\"再见\")\n"));
    build = buildWith(source);
    QVERIFY2(build.success, qPrintable(build.events.join(u("\n")).right(3000)));
    QVERIFY2(debug.all.contains(made.first()), qPrintable(debug.all.right(3000)));
    QVERIFY(QFileInfo::exists(buildFolder + u("/main.o")));
    QVERIFY(!QFileInfo::exists(buildFolder + u("/framework_split_blocked.hash")));

    // A new function of the user's: its prototype joins the declarations header, whose
    // preamble is not made yet; the build must not take the other one.
    source += u("\n函数 加倍(整数 n) 返回 整数 {\n    返回 n * 2\n}\n");
    build = buildWith(source);
    QVERIFY2(build.success, qPrintable(build.events.join(u("\n")).right(3000)));
    QVERIFY2(!debug.all.contains(made.first()), qPrintable(debug.all.right(3000)));
    QVERIFY(!QFileInfo::exists(buildFolder + u("/framework_split_blocked.hash")));
}

QTEST_GUILESS_MAIN(TestUnitPreamble)
#include "tst_unitpreamble.moc"
