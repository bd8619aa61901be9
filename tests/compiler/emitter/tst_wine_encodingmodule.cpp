#include "crossbuild.h"
#include "runtimedriver.h"

#include <QtTest>

// The encoding support library under wine, one driver per architecture (x86 built; run where the
// host runs it), on its runtime as a build assembles it.
class TestWineEncodingModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        driver.setGeneratedText(RuntimeDriver::moduleRuntimeText({QStringLiteral("encoding")}));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    RuntimeDriver::Driver driver {QStringLiteral("encodingmodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/encodingmodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("encoding")})};
};

QTEST_GUILESS_MAIN(TestWineEncodingModule)
#include "tst_wine_encodingmodule.moc"
