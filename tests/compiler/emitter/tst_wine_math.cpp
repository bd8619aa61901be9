/*
 * Builds a driver program from drivers/math.cpp and two runtime sources, then turns the checks it
 * prints into test rows. Three more checks start as Z++ expressions and go through the translator
 * first. Qt Test runs initTestCase before the data function, so the rows are read from a driver
 * that has been built.
 */
#include "crossbuild.h"
#include "runtimedriver.h"
#include "translatedcode.h"

#include <QtTest>

// Mathematics, bits, random numbers, random keys, bytes and UUIDs under wine.
class TestWineMath : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        // Calls as the translator writes them from Z++.
        QString problems;
        // 2.5 and 1.375 are exact in binary, so both are true ties; rounding half to even would
        // give 2 for the first instead of 3.
        driver.setGeneratedText(RuntimeDriver::translatedCases(
            {{QStringLiteral("translated round of 2.5"), QStringLiteral("四舍五入(2.5)"),
              QStringLiteral("3")},
             {QStringLiteral("translated round to two decimals"),
              QStringLiteral("四舍五入(1.375, 2)"), QStringLiteral("1.38")},
             {QStringLiteral("translated remainder by 0"), QStringLiteral("求余(7, 0)"),
              QStringLiteral("0")}},
            &problems));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    RuntimeDriver::Driver driver {QStringLiteral("math"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/math.cpp"),
                                  {QStringLiteral("math.cpp"), QStringLiteral("random_keys.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineMath)
#include "tst_wine_math.moc"
