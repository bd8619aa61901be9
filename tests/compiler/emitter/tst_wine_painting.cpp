/*
 * Builds the painting driver on top of the design sections of a program without controls, then
 * reports each check it prints as a row of its own.
 */
#include "crossbuild.h"
#include "designprogram.h"
#include "runtimedriver.h"

#include <QtTest>

// The painting and skin helpers of the main window procedure under wine, one driver per
// architecture.
class TestWinePainting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        // Set before build(), because the driver is compiled together with this text.
        driver.setDesignText(DesignProgram::designSectionsWithoutControls());
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    // The painting helpers are built along with the geometry, background, appearance and scaling
    // sources.
    RuntimeDriver::Driver driver {
        QStringLiteral("painting"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/painting.cpp"),
        {QStringLiteral("control_geometry.cpp"), QStringLiteral("window_management.cpp"),
         QStringLiteral("window_backgrounds.cpp"), QStringLiteral("window_management_more.cpp"),
         QStringLiteral("appearance.cpp"), QStringLiteral("dpi_scaling.cpp"),
         QStringLiteral("wndproc_prelude.cpp"), QStringLiteral("wndproc_painting.cpp")}};
};

QTEST_GUILESS_MAIN(TestWinePainting)
#include "tst_wine_painting.moc"
