#include "crossbuild.h"
#include "runtimedriver.h"
#include "translatedcode.h"

#include <QtTest>

// Date and time and the window shortcuts under wine.
class TestWineDateTime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        // Calls as the translator writes them from Z++.
        QString problems;
        driver.setGeneratedText(RuntimeDriver::translatedCases(
            {{QStringLiteral("translated weekday of 2000-03-05"),
              QStringLiteral("取星期(\"2000-03-05\")"), QStringLiteral("7")},
             {QStringLiteral("translated parse of 20240305"),
              QStringLiteral("解析时间(\"20240305\")"),
              QStringLiteral("L\"2024-03-05 00:00:00\"")}},
            &problems));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    RuntimeDriver::Driver driver {QStringLiteral("datetime"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/datetime.cpp"),
                                  {QStringLiteral("datetime.cpp"),
                                   QStringLiteral("datetime_text.cpp"),
                                   QStringLiteral("window_shortcuts.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineDateTime)
#include "tst_wine_datetime.moc"
