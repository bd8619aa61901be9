#include "crossbuild.h"
#include "windowsprogram.h"

#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <locale.h>

namespace {

bool hostHasChineseLocale()
{
    const locale_t probe = newlocale(LC_ALL_MASK, "zh_CN.UTF-8", static_cast<locale_t>(nullptr));
    if (probe)
        freelocale(probe);
    return probe != static_cast<locale_t>(nullptr);
}

QByteArray userRegistry(const QString &prefix)
{
    QFile file(prefix + QStringLiteral("/user.reg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char kReplacements[] = "[Software\\\\Wine\\\\Fonts\\\\Replacements]";

} // namespace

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
    // A Chinese Windows program: the ANSI code page is GBK's where the host has the locale.
    if (hostHasChineseLocale())
        QVERIFY2(out.contains(QStringLiteral("code page 936")), qPrintable(out));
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

    // The families Chinese programs ask for lead to the host's CJK font.
    QByteArray registry = userRegistry(prefix);
    QVERIFY2(registry.contains(kReplacements), registry.right(2000).constData());
    QVERIFY(registry.contains("\"Microsoft YaHei UI\"=\"WenQuanYi Micro Hei\""));
    QVERIFY(registry.contains("\"MS Shell Dlg 2\"=\"WenQuanYi Micro Hei\""));

    // A prefix stamped before the font settings existed gets them and keeps what it holds: it
    // is not booted again.
    const int section = registry.indexOf(kReplacements);
    const int next = registry.indexOf("\n[", section + 1);
    registry.remove(section, (next < 0 ? registry.size() : next + 1) - section);
    QVERIFY(!registry.contains("\"SimSun\"=\"WenQuanYi Micro Hei\""));
    {
        QFile file(prefix + QStringLiteral("/user.reg"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(registry) == registry.size());
        QFile stamp(ZQPlatform::winePrefixStamp(prefix));
        QVERIFY(stamp.open(QIODevice::WriteOnly) && stamp.write("complete\n") > 0);
        QFile mine(prefix + QStringLiteral("/drive_c/mine.txt"));
        QVERIFY(mine.open(QIODevice::WriteOnly));
    }
    QVERIFY2(ZQPlatform::ensureWinePrefix(prefix, &error), qPrintable(error));
    QVERIFY(QFileInfo::exists(prefix + QStringLiteral("/drive_c/mine.txt")));
    QVERIFY(userRegistry(prefix).contains("\"SimSun\"=\"WenQuanYi Micro Hei\""));
    QVERIFY(ZQPlatform::ensureWinePrefix(prefix, &error, 1000));
}

QTEST_GUILESS_MAIN(TestWineHarness)
#include "tst_wine_harness.moc"
