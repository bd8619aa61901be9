#include "crossbuild.h"
#include "runtimedriver.h"

#include <QtTest>

// The crypto support library under wine, one driver per architecture (x86 built; run where the
// host runs it), on its runtime as a build assembles it.
class TestWineCryptoModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        driver.setGeneratedText(RuntimeDriver::moduleRuntimeText({QStringLiteral("crypto")}));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    RuntimeDriver::Driver driver {QStringLiteral("cryptomodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/cryptomodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("crypto")})};
};

QTEST_GUILESS_MAIN(TestWineCryptoModule)
#include "tst_wine_cryptomodule.moc"
