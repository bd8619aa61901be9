#include "crossbuild.h"
#include "designprogram.h"
#include "inspector.h"
#include "runtimedriver.h"
#include "runtimefiles.h"

#include <QFile>
#include <QtTest>

// Owner-drawn labels, the group box and edit subclasses under wine, one driver per
// architecture, behind the context-menu module as a program has it; what the labels show is
// read from the screen by the inspector.
class TestWineOwnerDraw : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QString design = DesignProgram::designSectionsWithoutControls()
            + Win32Emitter::runtimeFileText(QStringLiteral("declarations/context_menu.h"));
        QFile module(
            QStringLiteral(ZQ_SOURCE_DIR "/resources/library/stdlib/contextmenu/runtime.cpp"));
        QVERIFY(module.open(QIODevice::ReadOnly));
        driver.setDesignText(design + QString::fromUtf8(module.readAll()));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    // A shorter text leaves no trace of the longer one, on a plain window and over a
    // background image; the partial border draws three lines along the top and the left only.
    void whatTheLabelsShow()
    {
        ZQ_REQUIRE_INSPECTOR();
        auto program = ZQTest::startWindowsProgram(driver.exe(QStringLiteral("x64")),
                                                   {QStringLiteral("show")});
        QVERIFY2(program->waitForOutput("ready"), program->outputSoFar().constData());
        // Points of the long text's line right of the short text, and points in the first
        // letter's box.
        QStringList steps;
        const auto pixel = [&](int x, int y) {
            steps << QStringLiteral("pixel") << QStringLiteral("x=%1").arg(x)
                  << QStringLiteral("y=%1").arg(y);
        };
        QList<int> windowsAt;
        for (const char *title : {"zqt plain", "zqt picture"}) {
            windowsAt << steps.size();
            steps << QStringLiteral("wait") << QStringLiteral("title=%1").arg(QLatin1String(title));
            for (int y = 16; y <= 56; y += 8) {
                for (int x = 60; x <= 380; x += 10)
                    pixel(x, y);
            }
            for (int y = 14; y <= 56; y += 4) {
                for (int x = 12; x <= 45; x += 3)
                    pixel(x, y);
            }
        }
        const int borderAt = steps.size();
        steps << QStringLiteral("wait") << QStringLiteral("title=zqt plain");
        for (int y : {100, 101, 102, 103})
            pixel(60, y);
        for (int x : {10, 11, 12, 13})
            pixel(x, 125);
        pixel(60, 149);
        pixel(109, 125);
        steps << QStringLiteral("close");
        const ZQTest::Inspection seen = ZQTest::inspect(steps, program.get(), 120000);
        QVERIFY2(seen.ok, qPrintable(seen.log.right(3000)));

        const QStringList backgrounds = {QStringLiteral("#2878c8"), QStringLiteral("#14a03c")};
        int step = 0;
        for (int w = 0; w < 2; ++w) {
            ++step; // the wait
            int trace = 0;
            for (int y = 16; y <= 56; y += 8) {
                for (int x = 60; x <= 380; x += 10) {
                    const QString rgb = seen.step(step++).value("rgb").toString();
                    if (rgb != backgrounds.at(w))
                        ++trace;
                }
            }
            QCOMPARE(trace, 0);
            int red = 0;
            for (int y = 14; y <= 56; y += 4) {
                for (int x = 12; x <= 45; x += 3)
                    red += seen.step(step++).value("rgb").toString() == QLatin1String("#ff0000");
            }
            QVERIFY2(red > 0, "the short text is drawn");
        }
        ++step;
        QStringList border;
        for (int i = 0; i < 10; ++i)
            border << seen.step(step++).value("rgb").toString();
        QCOMPARE(border,
                 (QStringList {"#00ff00", "#00ff00", "#00ff00", "#ffffff", "#00ff00", "#00ff00",
                               "#00ff00", "#ffffff", "#ffffff", "#ffffff"}));
        QVERIFY(!program->wait().timedOut);
    }

private:
    RuntimeDriver::Driver driver {
        QStringLiteral("ownerdraw"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/ownerdraw.cpp"),
        {QStringLiteral("value_controls.cpp"), QStringLiteral("owner_draw.cpp"),
         QStringLiteral("control_geometry.cpp"), QStringLiteral("window_management.cpp"),
         QStringLiteral("window_backgrounds.cpp"), QStringLiteral("owner_draw_underlay.cpp"),
         QStringLiteral("window_management_more.cpp"), QStringLiteral("appearance.cpp"),
         QStringLiteral("dpi_scaling.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineOwnerDraw)
#include "tst_wine_ownerdraw.moc"
