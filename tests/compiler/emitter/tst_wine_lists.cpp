#include "crossbuild.h"
#include "designprogram.h"
#include "runtimedriver.h"

#include <QtTest>

// The item functions of combo boxes, list boxes and list views, the list-box event helpers and
// the display information of virtual lists under wine, one driver per architecture.
class TestWineLists : public QObject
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
        QStringLiteral("lists"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/lists.cpp"),
        {QStringLiteral("vtb_stubs.cpp"), QStringLiteral("control_text_read.cpp"),
         QStringLiteral("combo_list.cpp"), QStringLiteral("listview_images.cpp"),
         QStringLiteral("ui_invoke.cpp"), QStringLiteral("listview_data.cpp"),
         QStringLiteral("listview_proxy.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineLists)
#include "tst_wine_lists.moc"
