#include "crossbuild.h"
#include "runtimedriver.h"

#include <QtTest>

// The clipboard under wine, on the test display: text, file lists, HTML offsets, images saved
// as BMP files without leftovers, and other programs' blocks without a terminator.
class TestWineClipboard : public QObject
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
    RuntimeDriver::Driver driver {
        QStringLiteral("clipboard"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/clipboard.cpp"),
        {QStringLiteral("constants.cpp"), QStringLiteral("system_info.cpp"),
         QStringLiteral("system_environment.cpp"), QStringLiteral("system_screens.cpp"),
         QStringLiteral("clipboard.cpp"), QStringLiteral("clipboard_more.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineClipboard)
#include "tst_wine_clipboard.moc"
