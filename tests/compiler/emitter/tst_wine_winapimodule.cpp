#include "crossbuild.h"
#include "designprogram.h"
#include "inspector.h"
#include "runtimedriver.h"

#include <QtTest>

// The winapi support library under wine, one driver per architecture, behind the globals of a
// program. The driver's cases find windows, set and read texts, draw on a memory context and
// write into and read from a second process; the inspector reads the pixels the GDI wrappers
// painted and answers the module's message box.
class TestWineWinApiModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        driver.setDesignText(DesignProgram::designSectionsWithoutControls());
        driver.setGeneratedText(RuntimeDriver::moduleRuntimeText({QStringLiteral("winapi")}));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    void paintedAndAsked()
    {
        ZQ_REQUIRE_INSPECTOR();
        auto program = ZQTest::startWindowsProgram(driver.exe(QStringLiteral("x64")),
                                                   {QStringLiteral("show")});
        const ZQTest::Inspection seen = ZQTest::inspect(
            {QStringLiteral("wait"), QStringLiteral("title=zqt winapi"), QStringLiteral("msgbox"),
             QStringLiteral("button=yes"), QStringLiteral("sleep"), QStringLiteral("ms=500"),
             QStringLiteral("pixel"), QStringLiteral("x=70"), QStringLiteral("y=50"),
             QStringLiteral("pixel"), QStringLiteral("x=10"), QStringLiteral("y=10"),
             QStringLiteral("pixel"), QStringLiteral("x=151"), QStringLiteral("y=50")},
            program.get());
        QVERIFY2(seen.ok, qPrintable(seen.log));
        QCOMPARE(seen.step(1).value(QStringLiteral("text")).toString(),
                 QStringLiteral("要继续吗？"));
        QCOMPARE(seen.step(1).value(QStringLiteral("title")).toString(), QStringLiteral("确认"));
        QVERIFY2(program->waitForOutput("answer 6"), program->outputSoFar().constData());
        QCOMPARE(seen.step(3).value(QStringLiteral("rgb")).toString(), QStringLiteral("#2080c0"));
        QVERIFY(seen.step(4).value(QStringLiteral("rgb")).toString() != QStringLiteral("#2080c0"));
        QCOMPARE(seen.step(5).value(QStringLiteral("rgb")).toString(), QStringLiteral("#c80000"));
        const ZQTest::Inspection closed = ZQTest::inspect(
            {QStringLiteral("wait"), QStringLiteral("title=zqt winapi"), QStringLiteral("close")},
            program.get());
        QVERIFY2(closed.ok, qPrintable(closed.log));
        QVERIFY(!program->wait().timedOut);
    }

private:
    RuntimeDriver::Driver driver {QStringLiteral("winapimodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/winapimodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("winapi")})};
};

QTEST_GUILESS_MAIN(TestWineWinApiModule)
#include "tst_wine_winapimodule.moc"
