#include "crossbuild.h"
#include "designprogram.h"
#include "runtimedriver.h"

#include <QtTest>

// Background images, images from bytes and QR matrices, the picture box and the drawing canvas
// under wine, one driver per architecture.
class TestWinePictures : public QObject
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
        QStringLiteral("pictures"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/pictures.cpp"),
        {QStringLiteral("control_geometry.cpp"), QStringLiteral("window_management.cpp"),
         QStringLiteral("window_backgrounds.cpp"), QStringLiteral("picture_box.cpp"),
         QStringLiteral("window_management_more.cpp"), QStringLiteral("appearance.cpp"),
         QStringLiteral("draw_canvas.cpp"), QStringLiteral("dpi_scaling.cpp")}};
};

QTEST_GUILESS_MAIN(TestWinePictures)
#include "tst_wine_pictures.moc"
