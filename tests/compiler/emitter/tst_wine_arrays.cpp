#include "crossbuild.h"
#include "runtimedriver.h"
#include "translatedcode.h"

#include <QtTest>

// Arrays, addresses, the printed line and the text of values under wine.
class TestWineArrays : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        // Calls as the translator writes them from Z++.
        QString problems;
        driver.setGeneratedText(RuntimeDriver::translatedCases(
            {{QStringLiteral("translated split gives four parts"),
              QStringLiteral("文本分割(\"a,b,,c\", \",\")"), QStringLiteral("4"),
              QStringLiteral("static_cast<int>((%1).size())")},
             {QStringLiteral("translated split keeps the empty third part"),
              QStringLiteral("文本分割(\"a,b,,c\", \",\")"), QStringLiteral("ZQ_Any(L\"\")"),
              QStringLiteral("(%1).at(2)")}},
            &problems));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    RuntimeDriver::Driver driver {
        QStringLiteral("arrays"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/arrays.cpp"),
        {QStringLiteral("constants.cpp"), QStringLiteral("console.cpp"),
         QStringLiteral("value_conversions.cpp"), QStringLiteral("math.cpp"),
         QStringLiteral("random_keys.cpp"), QStringLiteral("arrays_address.cpp"),
         QStringLiteral("arrays_multi.cpp"), QStringLiteral("arrays.cpp"),
         QStringLiteral("arrays_search.cpp"), QStringLiteral("arrays_stats.cpp"),
         QStringLiteral("arrays_text.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineArrays)
#include "tst_wine_arrays.moc"
