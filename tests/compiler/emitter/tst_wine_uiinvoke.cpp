#include "crossbuild.h"
#include "designprogram.h"
#include "runtimedriver.h"

#include <QtTest>

// The cross-thread UI invoke queue under wine, one driver per architecture; the driver stands
// on the globals the emitter writes for a program without controls.
class TestWineUiInvoke : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        driver.setDesignText(DesignProgram::designSectionsWithoutControls());
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    RuntimeDriver::Driver driver {QStringLiteral("uiinvoke"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/uiinvoke.cpp"),
                                  {QStringLiteral("ui_invoke.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineUiInvoke)
#include "tst_wine_uiinvoke.moc"
