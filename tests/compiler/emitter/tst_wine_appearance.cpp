#include "crossbuild.h"
#include "designprogram.h"
#include "inspector.h"
#include "runtimedriver.h"

#include <QtTest>

// Colours, fonts, tooltips, alignment, password mode, the ZQWin skin's check controls and the
// properties of designed windows and controls under wine, one driver per architecture; the
// inspector reads the pixels of two STATICs of which only the first was coloured.
class TestWineAppearance : public QObject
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

    void colourStaysWithItsWindow()
    {
        ZQ_REQUIRE_INSPECTOR();
        auto program = ZQTest::startWindowsProgram(driver.exe(QStringLiteral("x64")),
                                                   {QStringLiteral("show")});
        QVERIFY2(program->waitForOutput("ready"), program->outputSoFar().constData());
        const ZQTest::Inspection seen = ZQTest::inspect(
            {QStringLiteral("wait"), QStringLiteral("class=ZQT_Parent"), QStringLiteral("pixel"),
             QStringLiteral("x=50"), QStringLiteral("y=25"), QStringLiteral("pixel"),
             QStringLiteral("x=50"), QStringLiteral("y=65"), QStringLiteral("pixel"),
             QStringLiteral("x=300"), QStringLiteral("y=250"), QStringLiteral("close")},
            program.get());
        QVERIFY2(seen.ok, qPrintable(seen.log));
        QCOMPARE(seen.step(1).value("rgb").toString(), QStringLiteral("#ff0000"));
        // The second STATIC shows the window's face colour, as before the first was coloured.
        QCOMPARE(seen.step(2).value("rgb").toString(), seen.step(3).value("rgb").toString());
        QVERIFY(!program->wait().timedOut);
    }

private:
    RuntimeDriver::Driver driver {
        QStringLiteral("appearance"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/appearance.cpp"),
        {QStringLiteral("listview_images.cpp"), QStringLiteral("control_geometry.cpp"),
         QStringLiteral("window_management.cpp"), QStringLiteral("window_management_more.cpp"),
         QStringLiteral("appearance.cpp"), QStringLiteral("control_properties.cpp"),
         QStringLiteral("dpi_scaling.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineAppearance)
#include "tst_wine_appearance.moc"
