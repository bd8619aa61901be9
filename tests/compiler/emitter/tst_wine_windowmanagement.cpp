#include "crossbuild.h"
#include "runtimedriver.h"

#include <QtTest>

// Window management under wine, one driver per architecture. A second copy of the x64 driver,
// started first, holds a window whose title the driver's own window shares in part: the title
// search has to prefer that other program's window.
class TestWineWindowManagement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY2(driver.build(), qPrintable(driver.log()));
        target = ZQTest::startWindowsProgram(driver.exe(QStringLiteral("x64")),
                                             {QStringLiteral("target")});
        QVERIFY2(target->started() && target->waitForOutput("ready"),
                 target->outputSoFar().constData());
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    RuntimeDriver::Driver driver {
        QStringLiteral("windowmanagement"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/windowmanagement.cpp"),
        {QStringLiteral("window_management.cpp"), QStringLiteral("window_management_more.cpp")}};
    std::unique_ptr<ZQTest::WindowsProgram> target;
};

QTEST_GUILESS_MAIN(TestWineWindowManagement)
#include "tst_wine_windowmanagement.moc"
