#include "crossbuild.h"
#include "designprogram.h"
#include "runtimedriver.h"

#include <QtTest>

// Progress bars and sliders, the button subclass and notes, progress bar colours and tab
// controls under wine, one driver per architecture, with the runtime files they stand on in
// program order.
class TestWineValueControls : public QObject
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
        QStringLiteral("valuecontrols"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/valuecontrols.cpp"),
        {QStringLiteral("value_controls.cpp"), QStringLiteral("tab_control.cpp"),
         QStringLiteral("control_geometry.cpp"), QStringLiteral("window_management.cpp"),
         QStringLiteral("window_management_more.cpp"), QStringLiteral("appearance.cpp"),
         QStringLiteral("progress_colors.cpp"), QStringLiteral("button_notes.cpp"),
         QStringLiteral("dpi_scaling.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineValueControls)
#include "tst_wine_valuecontrols.moc"
