#include "crossbuild.h"
#include "designprogram.h"
#include "runtimedriver.h"

#include <QtTest>

// The cross-thread UI invoke queue and its list-view posters under wine, one driver per
// architecture; the driver stands on the globals the emitter writes for a program without controls.
class TestWineUiInvoke : public QObject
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
        QStringLiteral("uiinvoke"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/uiinvoke.cpp"),
        {QStringLiteral("vtb_stubs.cpp"), QStringLiteral("control_text_read.cpp"),
         QStringLiteral("combo_list.cpp"), QStringLiteral("listview_images.cpp"),
         QStringLiteral("ui_invoke.cpp"), QStringLiteral("listview_data.cpp"),
         QStringLiteral("listview_proxy.cpp"), QStringLiteral("listview_selection.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineUiInvoke)
#include "tst_wine_uiinvoke.moc"
