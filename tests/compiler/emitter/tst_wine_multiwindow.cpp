#include "crossbuild.h"
#include "designprogram.h"
#include "runtimedriver.h"
#include "translatedcode.h"

#include <QtTest>

// Windows by name, the modal loop, window events and the run-time sub-windows under wine, and
// window methods as the translator writes them, one driver per architecture.
class TestWineMultiWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        driver.setDesignText(DesignProgram::designSectionsWithoutControls());
        // A window's methods as the translator writes them from Z++, on the handle zqtWindow.
        QString problems;
        driver.setGeneratedText(
            QStringLiteral(
                "static HWND zqtWindow = NULL;\n"
                "static HWND &zu_zqtWindow = zqtWindow; // the Z++ name zqtWindow in C++\n")
            + RuntimeDriver::translatedCases(
                {{QStringLiteral("translated 隐藏 hides the window"),
                  QStringLiteral("zqtWindow.隐藏()"), QStringLiteral("false"),
                  QStringLiteral("(%1, IsWindowVisible(zqtWindow) != FALSE)")},
                 {QStringLiteral("translated 是否可见 by the handle"),
                  QStringLiteral("zqtWindow.是否可见()"), QStringLiteral("false")},
                 {QStringLiteral("translated setTopMost by the handle"),
                  QStringLiteral("zqtWindow.setTopMost()"), QStringLiteral("true"),
                  QStringLiteral("(%1, (GetWindowLongPtrW(zqtWindow, GWL_EXSTYLE) & "
                                 "WS_EX_TOPMOST) != 0)")}},
                &problems));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    // The modal loop takes the quit message; it posts it again, so the main loop still ends
    // with the quit's exit code.
    void quitDuringModal()
    {
        ZQ_REQUIRE_ARCH_RUNS(QStringLiteral("x64"));
        const QString exe = driver.exe(QStringLiteral("x64"));
        const ZQTest::WineRun run = ZQTest::runWindowsProgram(exe, {"quit"});
        // An exit code alone does not tell wine's failures from the program's.
        const QString seen = ZQTest::describeRun(exe, run);
        QVERIFY2(run.started && !run.timedOut && !run.crashed && run.exitCode == 42,
                 qPrintable(seen));
        const RuntimeDriver::Output output = RuntimeDriver::parseOutput(run.standardOutput);
        QVERIFY2(output.complete, qPrintable(seen));
        QCOMPARE(output.values.value(QStringLiteral("modal result")), QStringLiteral("0"));
        QCOMPARE(output.values.value(QStringLiteral("main loop ended with")), QStringLiteral("42"));
    }

private:
    RuntimeDriver::Driver driver {
        QStringLiteral("multiwindow"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/multiwindow.cpp"),
        {QStringLiteral("control_geometry.cpp"), QStringLiteral("window_management.cpp"),
         QStringLiteral("window_management_more.cpp"), QStringLiteral("appearance.cpp"),
         QStringLiteral("multi_window.cpp"), QStringLiteral("dpi_scaling.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineMultiWindow)
#include "tst_wine_multiwindow.moc"
