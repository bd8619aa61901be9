#include "crossbuild.h"
#include "runtimedriver.h"

#include <QtTest>

// Date and time and the window shortcuts under wine.
class TestWineDateTime : public QObject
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
    RuntimeDriver::Driver driver {QStringLiteral("datetime"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/datetime.cpp"),
                                  {QStringLiteral("datetime.cpp"), QStringLiteral("datetime_text.cpp"),
                                   QStringLiteral("window_shortcuts.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineDateTime)
#include "tst_wine_datetime.moc"
