#include "crossbuild.h"

#include <QTemporaryDir>
#include <QtTest>

class TestWineHarness : public QObject
{
    Q_OBJECT

private slots:
    void win32Program_data();
    void win32Program();
    void hangingProgramIsKilled();
};

void TestWineHarness::win32Program_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("pointerBits");
    QTest::newRow("x86") << QStringLiteral("x86") << 7 << 32;
    QTest::newRow("x64") << QStringLiteral("x64") << 42 << 64;
}

void TestWineHarness::win32Program()
{
    ZQ_REQUIRE_WINE();
    QFETCH(QString, arch);
    QFETCH(int, exitCode);
    QFETCH(int, pointerBits);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString exe = dir.filePath(QStringLiteral("hello_%1.exe").arg(arch));
    const ZQTest::CrossBuild build = ZQTest::crossCompile(
        {QStringLiteral(ZQ_TEST_DATA_DIR "/win32hello.cpp")}, arch, exe,
        {QStringLiteral("-luser32")});
    QVERIFY2(build.ok, qPrintable(build.log));

    ZQ_REQUIRE_ARCH_RUNS(arch);
    const ZQTest::WineRun run = ZQTest::runWindowsProgram(exe, {QString::number(exitCode)});
    QVERIFY2(run.started, run.standardError.constData());
    QVERIFY(!run.timedOut);
    QCOMPARE(run.exitCode, exitCode);
    const QString out = QString::fromUtf8(run.standardOutput);
    QVERIFY2(out.contains(QStringLiteral("你好，世界")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("pointer bits %1").arg(pointerBits)), qPrintable(out));
}

void TestWineHarness::hangingProgramIsKilled()
{
    ZQ_REQUIRE_WINE();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString src = dir.filePath(QStringLiteral("hang.cpp"));
    QFile f(src);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#include <windows.h>\nint wmain() { Sleep(600000); return 0; }\n");
    f.close();
    const QString exe = dir.filePath(QStringLiteral("hang.exe"));
    const ZQTest::CrossBuild build = ZQTest::crossCompile({src}, QStringLiteral("x64"), exe);
    QVERIFY2(build.ok, qPrintable(build.log));

    const ZQTest::WineRun run = ZQTest::runWindowsProgram(exe, {}, 8000);
    QVERIFY(run.started);
    QVERIFY(run.timedOut);
}

QTEST_GUILESS_MAIN(TestWineHarness)
#include "tst_wine_harness.moc"
