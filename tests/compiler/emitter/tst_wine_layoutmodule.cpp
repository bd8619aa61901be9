#include "crossbuild.h"
#include "flexrow.h"
#include "inspector.h"
#include "runtimedriver.h"

#include <QJsonArray>
#include <QtTest>

// The layout support library under wine, one driver per architecture. The driver's cases
// compute boxes; the inspector reads the rectangles of three buttons that a row of nodes laid
// out, and they are the boxes the flexbox engine computes here for the same styles and the
// window's client size.
class TestWineLayoutModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        driver.setGeneratedText(RuntimeDriver::moduleRuntimeText({QStringLiteral("layout")}));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    void controlsWhereTheEngineComputes()
    {
        ZQ_REQUIRE_INSPECTOR();
        auto program = ZQTest::startWindowsProgram(driver.exe(QStringLiteral("x64")),
                                                   {QStringLiteral("show")});
        QVERIFY2(program->waitForOutput("ready"), program->outputSoFar().constData());
        const ZQTest::Inspection seen = ZQTest::inspect(
            {QStringLiteral("wait"), QStringLiteral("title=zqt layout"), QStringLiteral("window"),
             QStringLiteral("children"), QStringLiteral("close")},
            program.get());
        QVERIFY2(seen.ok, qPrintable(seen.log));
        const QJsonArray client = seen.step(1).value(QStringLiteral("client")).toArray();

        QStringList expected = ZQTest::flexRowBoxes(client.at(0).toInt(), client.at(1).toInt());
        for (int i = 0; i < expected.size(); ++i)
            expected[i] = QStringLiteral("%1: ").arg(101 + i) + expected.at(i);
        QStringList placed;
        for (const QJsonValue &value : seen.step(2).value(QStringLiteral("children")).toArray()) {
            const QJsonObject child = value.toObject();
            const QJsonArray r = child.value(QStringLiteral("rect")).toArray();
            placed << QStringLiteral("%1: %2,%3,%4,%5")
                          .arg(child.value(QStringLiteral("id")).toInt())
                          .arg(r.at(0).toInt())
                          .arg(r.at(1).toInt())
                          .arg(r.at(2).toInt())
                          .arg(r.at(3).toInt());
        }
        placed.sort();
        QCOMPARE(placed, expected);
        // The middle button took what the row had to spare.
        QVERIFY(placed.at(1) != QStringLiteral("102: 98,10,158,40"));
        QVERIFY(!program->wait().timedOut);
    }

private:
    RuntimeDriver::Driver driver {QStringLiteral("layoutmodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/layoutmodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("layout")})};
};

QTEST_GUILESS_MAIN(TestWineLayoutModule)
#include "tst_wine_layoutmodule.moc"
