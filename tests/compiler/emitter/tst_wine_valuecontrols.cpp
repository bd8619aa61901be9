#include "crossbuild.h"
#include "designprogram.h"
#include "runtimedriver.h"
#include "translatedcode.h"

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
        // A command link's note methods as the translator writes them, on the handle zqtLink.
        QString problems;
        driver.setGeneratedText(
            QStringLiteral("static HWND zqtLink = NULL;\n"
                           "static HWND &zu_zqtLink = zqtLink; // the Z++ name zqtLink in C++\n")
            + RuntimeDriver::translatedCases(
                {{QStringLiteral("translated 设置注释 sets the note"),
                  QStringLiteral("zqtLink.设置注释(\"译文\")"), QStringLiteral("L\"译文\""),
                  QStringLiteral("(%1, ZQ_Button_GetNote(zqtLink))")},
                 {QStringLiteral("translated getNote reads it"),
                  QStringLiteral("zqtLink.getNote()"), QStringLiteral("L\"译文\"")}},
                &problems));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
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
         QStringLiteral("control_properties.cpp"), QStringLiteral("progress_colors.cpp"),
         QStringLiteral("button_notes.cpp"), QStringLiteral("dpi_scaling.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineValueControls)
#include "tst_wine_valuecontrols.moc"
