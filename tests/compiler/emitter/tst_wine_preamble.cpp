/*
 * Builds the preamble driver with a resource script of its own and turns its printed checks into
 * test rows.
 */
#include "crossbuild.h"
#include "runtimedriver.h"

#include <QtTest>

// The preamble under wine: encodings, aliases, GDI+, resource paths and the image loaders.
class TestWinePreamble : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        // Added before build(), so that the resources are part of the program when it runs.
        driver.addResourceScript(
            QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/preamble_res/preamble.rc"));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    // No list of runtime sources is passed here.
    RuntimeDriver::Driver driver {QStringLiteral("preamble"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/preamble.cpp")};
};

QTEST_GUILESS_MAIN(TestWinePreamble)
#include "tst_wine_preamble.moc"
