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
    void unfinishedPrefixIsRemade();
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
    const ZQTest::CrossBuild build
        = ZQTest::crossCompile({QStringLiteral(ZQ_TEST_DATA_DIR "/win32hello.cpp")}, arch, exe,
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

void TestWineHarness::unfinishedPrefixIsRemade()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder that is no wine prefix is never cleared, whatever points at it.
    const QString notPrefix = dir.filePath(QStringLiteral("documents"));
    QVERIFY(QDir().mkpath(notPrefix));
    QFile keep(notPrefix + QStringLiteral("/notes.txt"));
    QVERIFY(keep.open(QIODevice::WriteOnly) && keep.write("mine") == 4);
    keep.close();
    QString error;
    QVERIFY(!ZQPlatform::ensureWinePrefix(notPrefix, &error, 60000));
    QCOMPARE(error, QStringLiteral("wine 环境目录不是 wine 环境，未改动：") + notPrefix);
    QVERIFY(QFileInfo::exists(notPrefix + QStringLiteral("/notes.txt")));

    ZQ_REQUIRE_WINE();
    // What an interrupted first boot leaves: system.reg is there, the rest is not. It used to be
    // trusted for ever.
    const QString prefix = dir.filePath(QStringLiteral("prefix"));
    QVERIFY(QDir().mkpath(prefix + QStringLiteral("/drive_c")));
    QFile reg(prefix + QStringLiteral("/system.reg"));
    QVERIFY(reg.open(QIODevice::WriteOnly) && reg.write("WINE REGISTRY Version 2\n") > 0);
    reg.close();
    QFile junk(prefix + QStringLiteral("/drive_c/half.txt"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.close();
    QVERIFY(!QFileInfo::exists(ZQPlatform::winePrefixStamp(prefix)));

    QVERIFY2(ZQPlatform::ensureWinePrefix(prefix, &error), qPrintable(error));
    QVERIFY(QFileInfo::exists(ZQPlatform::winePrefixStamp(prefix)));
    QVERIFY(!QFileInfo::exists(prefix + QStringLiteral("/drive_c/half.txt")));
    QVERIFY(QFileInfo::exists(prefix + QStringLiteral("/drive_c/windows")));
    // A finished prefix is taken as it is.
    QVERIFY(ZQPlatform::ensureWinePrefix(prefix, &error, 1000));
}

QTEST_GUILESS_MAIN(TestWineHarness)
#include "tst_wine_harness.moc"
