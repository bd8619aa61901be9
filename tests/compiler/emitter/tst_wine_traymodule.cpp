#include "crossbuild.h"
#include "designprogram.h"
#include "inspector.h"
#include "runtimedriver.h"
#include "runtimefiles.h"

#include <QtTest>

// The tray and balloon support libraries under wine, one driver per architecture for both
// small modules: their runtimes as a build assembles them, behind the tray declarations of the
// build and the globals of a program. The inspector sees the balloon tip with its text and
// sees it go when the program hides it.
class TestWineTrayModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        const QString declarations
            = Win32Emitter::runtimeFileText(QStringLiteral("declarations/tray.h"));
        QVERIFY(!declarations.isEmpty());
        driver.setDesignText(DesignProgram::designSectionsWithoutControls());
        driver.setGeneratedText(declarations
                                + RuntimeDriver::moduleRuntimeText(
                                    {QStringLiteral("tray"), QStringLiteral("balloon")}));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    void balloonSeenAndHidden()
    {
        ZQ_REQUIRE_INSPECTOR();
        auto program = ZQTest::startWindowsProgram(driver.exe(QStringLiteral("x64")),
                                                   {QStringLiteral("show")});
        QVERIFY2(program->waitForOutput("ready"), program->outputSoFar().constData());
        const ZQTest::Inspection seen
            = ZQTest::inspect({QStringLiteral("wait"), QStringLiteral("class=tooltips_class32"),
                               QStringLiteral("title=请输入数字"), QStringLiteral("window"),
                               QStringLiteral("wait"), QStringLiteral("title=zqt balloon"),
                               QStringLiteral("click"), QStringLiteral("id=102")},
                              program.get());
        QVERIFY2(seen.ok, qPrintable(seen.log));
        QCOMPARE(seen.step(1).value(QStringLiteral("visible")).toBool(), true);
        QVERIFY2(program->waitForOutput("hidden"), program->outputSoFar().constData());
        const ZQTest::Inspection gone
            = ZQTest::inspect({QStringLiteral("wait"), QStringLiteral("class=tooltips_class32"),
                               QStringLiteral("title=请输入数字"), QStringLiteral("timeout=1500")},
                              program.get());
        QVERIFY2(!gone.ok, "the balloon tip is still shown");
        const ZQTest::Inspection closed = ZQTest::inspect(
            {QStringLiteral("wait"), QStringLiteral("title=zqt balloon"), QStringLiteral("close")},
            program.get());
        QVERIFY2(closed.ok, qPrintable(closed.log));
        QVERIFY(!program->wait().timedOut);
    }

private:
    RuntimeDriver::Driver driver {
        QStringLiteral("traymodule"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/traymodule.cpp"),
        {},
        RuntimeDriver::moduleLinkFlags({QStringLiteral("tray"), QStringLiteral("balloon")})};
};

QTEST_GUILESS_MAIN(TestWineTrayModule)
#include "tst_wine_traymodule.moc"
