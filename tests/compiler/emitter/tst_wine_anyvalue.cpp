#include "crossbuild.h"
#include "runtimedriver.h"

#include <QtTest>

// ZQ_Any and the text operators under wine, one driver per architecture.
class TestWineAnyValue : public QObject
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
    RuntimeDriver::Driver driver {QStringLiteral("anyvalue"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/anyvalue.cpp")};
};

QTEST_GUILESS_MAIN(TestWineAnyValue)
#include "tst_wine_anyvalue.moc"
