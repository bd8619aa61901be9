#include "crossbuild.h"
#include "runtimedriver.h"

#include <QtTest>

// The DPI scaling functions under wine, one driver per architecture.
class TestWineDpiScaling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    RuntimeDriver::Driver driver {QStringLiteral("dpiscaling"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/dpiscaling.cpp"),
                                  {QStringLiteral("dpi_scaling.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineDpiScaling)
#include "tst_wine_dpiscaling.moc"
