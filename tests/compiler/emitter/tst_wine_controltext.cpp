#include "crossbuild.h"
#include "runtimedriver.h"

#include <QtTest>

// Reading, setting and appending control text, loading files into rich edits (encodings, the
// size limit, characters split by the 4 MiB chunks), line highlight, find and the edit extras
// under wine, one driver per architecture, with the stubs of a design without super text box.
class TestWineControlText : public QObject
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
        QStringLiteral("controltext"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/controltext.cpp"),
        {QStringLiteral("vtb_stubs.cpp"), QStringLiteral("control_text_read.cpp"),
         QStringLiteral("control_text_set.cpp"), QStringLiteral("vtb_find_stubs.cpp"),
         QStringLiteral("richedit.cpp"), QStringLiteral("edit_find.cpp"),
         QStringLiteral("edit_extras.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineControlText)
#include "tst_wine_controltext.moc"
