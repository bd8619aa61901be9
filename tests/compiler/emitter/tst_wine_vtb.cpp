#include "crossbuild.h"
#include "runtimedriver.h"

#include <QtTest>

// The super text box under wine, one driver per architecture: lines and their breaks, going to
// lines, finding, the gutter, typing, read-only boxes, Tab, the clipboard keys and the mouse.
class TestWineVtb : public QObject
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
    RuntimeDriver::Driver driver {QStringLiteral("vtb"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/vtb.cpp"),
                                  {QStringLiteral("vtb.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineVtb)
#include "tst_wine_vtb.moc"
