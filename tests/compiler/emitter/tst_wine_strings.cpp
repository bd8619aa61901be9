#include "crossbuild.h"
#include "designprogram.h"
#include "runtimedriver.h"

#include <QtTest>

// The string runtime under wine, one driver per architecture, on the array types the emitter's
// constants section defines.
class TestWineStrings : public QObject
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
    RuntimeDriver::Driver driver {
        QStringLiteral("strings"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/strings.cpp"),
        {QStringLiteral("strings.cpp"), QStringLiteral("strings_more.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineStrings)
#include "tst_wine_strings.moc"
