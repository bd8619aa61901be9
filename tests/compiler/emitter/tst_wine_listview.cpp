#include "crossbuild.h"
#include "designprogram.h"
#include "runtimedriver.h"

#include <QtTest>

// The list-view runtime under wine (items and their text mirror, columns, view modes, icons,
// the owner-data proxy, encodings and the three importers), one driver per architecture, with
// common controls 6 so that image lists draw their alpha.
class TestWineListView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        driver.setDesignText(DesignProgram::designSectionsWithoutControls());
        driver.addResourceScript(
            QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/commoncontrols6_res/commoncontrols6.rc"));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    RuntimeDriver::Driver driver {
        QStringLiteral("listview"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/listview.cpp"),
        {QStringLiteral("vtb_stubs.cpp"), QStringLiteral("control_text_read.cpp"),
         QStringLiteral("combo_list.cpp"), QStringLiteral("listview_images.cpp"),
         QStringLiteral("ui_invoke.cpp"), QStringLiteral("listview_data.cpp"),
         QStringLiteral("listview_proxy.cpp"), QStringLiteral("listview_import.cpp"),
         QStringLiteral("listview_selection.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineListView)
#include "tst_wine_listview.moc"
