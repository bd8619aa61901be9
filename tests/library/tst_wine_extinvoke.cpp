// End to end: the runtime text that generated programs carry calls a MinGW-built DLL through its
// exported entry point, under wine.

#include "crossbuild.h"

#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

class TestWineExtInvoke : public QObject
{
    Q_OBJECT

private slots:
    void callsDll_data();
    void callsDll();
};

void TestWineExtInvoke::callsDll_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << QStringLiteral("x86");
    QTest::newRow("x64") << QStringLiteral("x64");
}

void TestWineExtInvoke::callsDll()
{
    ZQ_REQUIRE_WINE();
    QFETCH(QString, arch);

    const QString data = QStringLiteral(ZQ_TEST_DATA_DIR "/extinvoke");
    const QString runtimeDir = QStringLiteral(ZQ_SOURCE_DIR "/resources/runtime");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    // The DLL beside the program, as an external library keeps it in its own folder.
    const QString dll = dir.filePath(QStringLiteral("zqext.dll"));
    const ZQTest::CrossBuild dllBuild = ZQTest::crossCompile(
        {data + QStringLiteral("/echo_dll.cpp")}, arch, dll, {QStringLiteral("-shared")});
    QVERIFY2(dllBuild.ok, qPrintable(dllBuild.log));

    const QString exe = dir.filePath(QStringLiteral("caller.exe"));
    const ZQTest::CrossBuild exeBuild = ZQTest::crossCompile(
        {QStringLiteral("-I") + runtimeDir, data + QStringLiteral("/caller.cpp")}, arch, exe);
    QVERIFY2(exeBuild.ok, qPrintable(exeBuild.log));

    // A bare file name: the loader finds it in the program's own folder.
    const QString dllArg = QStringLiteral("zqext.dll");
    ZQ_REQUIRE_ARCH_RUNS(arch);
    const ZQTest::WineRun run = ZQTest::runWindowsProgram(exe, {dllArg});
    QVERIFY2(run.started && !run.timedOut, run.standardError.constData());
    QCOMPARE(run.exitCode, 0);

    QMap<QString, QString> lines;
    const QList<QByteArray> output = run.standardOutput.split('\n');
    for (QByteArray line : output) {
        line = line.trimmed();
        const int eq = line.indexOf('=');
        if (eq > 0)
            lines.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
    }
    const QByteArray all = run.standardOutput + run.standardError;

    QCOMPARE(lines.value("normal"), QStringLiteral("echo:echo|[1,\"a\"]|"));
    QCOMPARE(lines.value("chinese"), QStringLiteral("你好，世界|"));
    QCOMPARE(lines.value("negative"), QStringLiteral("|DLL invoke returned error: -7"));
    // A later call that succeeds does not carry the earlier failure.
    QCOMPARE(lines.value("again"), QStringLiteral("echo:echo|{}|"));

    const QString missingDll = lines.value("missingdll");
    QVERIFY2(missingDll.startsWith(QLatin1Char('|')), qPrintable(missingDll));
    QVERIFY2(missingDll.contains(dllArg + QStringLiteral(".missing.dll")), qPrintable(missingDll));
    QVERIFY2(missingDll.contains(QStringLiteral("ZQ_Ext_Invoke")), qPrintable(missingDll));

    const QString missingEntry = lines.value("missingentry");
    QVERIFY2(missingEntry.startsWith(QLatin1Char('|')), qPrintable(missingEntry));
    QVERIFY2(missingEntry.contains(QStringLiteral("No_Such_Entry")), qPrintable(missingEntry));
    QVERIFY2(missingEntry.contains(dllArg), qPrintable(missingEntry));

    // The failed name was not cached in place of the DLL's other entry points.
    QCOMPARE(lines.value("otherentry"), QStringLiteral("other:echo|"));
    // A DLL that fills the whole buffer is cut at its last element.
    QVERIFY2(lines.contains("filllength"), all.constData());
    QCOMPARE(lines.value("filllength"), QStringLiteral("4095 x|"));
    // A failure on another thread leaves the main thread's last error empty.
    QCOMPARE(lines.value("threaded"), QStringLiteral("DLL invoke returned error: -7|"));
}

QTEST_GUILESS_MAIN(TestWineExtInvoke)
#include "tst_wine_extinvoke.moc"
