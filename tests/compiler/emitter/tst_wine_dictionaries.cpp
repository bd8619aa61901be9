#include "crossbuild.h"
#include "runtimedriver.h"

#include <QtTest>

// Dictionaries, JSON text and ZQ_ByteArray under wine, one driver per architecture.
class TestWineDictionaries : public QObject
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
    RuntimeDriver::Driver driver {QStringLiteral("dictionaries"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/dictionaries.cpp")};
};

QTEST_GUILESS_MAIN(TestWineDictionaries)
#include "tst_wine_dictionaries.moc"
