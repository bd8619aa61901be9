#include "crossbuild.h"
#include "designprogram.h"
#include "inspector.h"
#include "runtimedriver.h"
#include "screenshot.h"

#include <QtTest>

// The Direct2D push button and text box under wine, one driver per architecture. Their text,
// keys and notifications must hold whether or not wine can make a render target; the driver
// reports which it could.
class TestWineDirect2D : public QObject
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

    void whatWineDid()
    {
        ZQ_REQUIRE_ARCH_RUNS(QStringLiteral("x64"));
        const RuntimeDriver::Output &out = driver.output(QStringLiteral("x64"));
        for (auto it = out.values.constBegin(); it != out.values.constEnd(); ++it)
            qInfo("%s: %s", qPrintable(it.key()), qPrintable(it.value()));
    }

    // The controls on screen report their texts to another program as well, and show them: each
    // control's area holds more than one flat colour and is not the window's background, and
    // captions that differ only in their Chinese characters look different (drawn as boxes,
    // they look the same). The screenshot of the window stays in the build tree.
    void seenFromOutside()
    {
        ZQ_REQUIRE_INSPECTOR();
        auto program = ZQTest::startWindowsProgram(driver.exe(QStringLiteral("x64")),
                                                   {QStringLiteral("show")});
        QVERIFY2(program->waitForOutput("ready"), program->outputSoFar().constData());
        const QString shotFile
            = QDir(ZQTest::testBuildDir()).absoluteFilePath(QStringLiteral("direct2d_window.bmp"));
        const QString shot = ZQTest::windowsPath(shotFile);
        const ZQTest::Inspection seen = ZQTest::inspect(
            {QStringLiteral("wait"), QStringLiteral("class=ZQT_D2DHost"), QStringLiteral("text"),
             QStringLiteral("id=41"), QStringLiteral("text"), QStringLiteral("id=42"),
             QStringLiteral("children"), QStringLiteral("screenshot"),
             QStringLiteral("file=") + shot, QStringLiteral("close")},
            program.get());
        QVERIFY2(seen.ok, qPrintable(seen.log));
        QCOMPARE(seen.step(1).value("text").toString(), QStringLiteral("Direct2D edit text"));
        QCOMPARE(seen.step(2).value("text").toString(), QStringLiteral("Direct2D button"));
        qInfo("screenshot: %s", qPrintable(shotFile));
        QVERIFY(!program->wait().timedOut);

        const ZQTest::Screenshot picture(shotFile, seen.step(4));
        QVERIFY2(!picture.isNull(), qPrintable(shotFile));
        QHash<int, QImage> area;
        for (const QJsonValue &child : seen.step(3).value("children").toArray()) {
            const QJsonObject o = child.toObject();
            area.insert(o.value("id").toInt(),
                        picture.area(ZQTest::inspectorRect(o.value("rect").toArray())));
        }
        const QRgb background = ZQTest::commonColour(picture.area(QRect(270, 250, 240, 40)));
        // 41, 42: the text box and the coloured button; 43, 44 the Chinese buttons; 45, 46 the
        // Chinese labels of GDI.
        for (int id : {41, 42, 43, 44, 45, 46}) {
            QVERIFY2(area.contains(id), qPrintable(seen.log));
            const QImage &control = area.value(id);
            QVERIFY2(ZQTest::colourCount(control) > 2, qPrintable(QString::number(id)));
            if (id != 45 && id != 46)
                QVERIFY2(ZQTest::commonColour(control) != background,
                         qPrintable(QString::number(id)));
        }
        QVERIFY(!ZQTest::samePixels(area.value(43), area.value(44)));
        QVERIFY(!ZQTest::samePixels(area.value(45), area.value(46)));
    }

private:
    RuntimeDriver::Driver driver {
        QStringLiteral("direct2d"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/direct2d.cpp"),
        {QStringLiteral("control_geometry.cpp"), QStringLiteral("window_management.cpp"),
         QStringLiteral("window_management_more.cpp"), QStringLiteral("appearance.cpp"),
         QStringLiteral("dpi_scaling.cpp"), QStringLiteral("zq_std_window_d2d_runtime.inc")}};
};

QTEST_GUILESS_MAIN(TestWineDirect2D)
#include "tst_wine_direct2d.moc"
