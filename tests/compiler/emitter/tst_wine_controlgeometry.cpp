#include "crossbuild.h"
#include "runtimedriver.h"

#include <QtTest>

// Control geometry, visibility, enabled and check state under wine, one driver per
// architecture.
class TestWineControlGeometry : public QObject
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
    RuntimeDriver::Driver driver {QStringLiteral("controlgeometry"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/controlgeometry.cpp"),
                                  {QStringLiteral("control_geometry.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineControlGeometry)
#include "tst_wine_controlgeometry.moc"
