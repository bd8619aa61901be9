/*
 * Checks restyled controls in two ways: through the driver's own check rows, and by starting the
 * x64 driver with "show" and reading pixels of its window. For the second way the driver prints
 * named points and then "ready"; restyledFaces() turns the points into inspector steps and
 * compares the colours by position. The order in which the pixels are asked for must therefore
 * match the order of the expected colours.
 */
#include "crossbuild.h"
#include "inspector.h"
#include "runtimedriver.h"

#include <QRegularExpression>
#include <QtTest>

// The subclass support library under wine, one driver per architecture. The driver's cases
// restyle and restore controls; the inspector reads a beautified button's face, the alternate
// and single-row colours of a list view and a restyled progress bar from the screen.
class TestWineSubclassModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        driver.setGeneratedText(RuntimeDriver::moduleRuntimeText({QStringLiteral("subclass")}));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    void restyledFaces()
    {
        ZQ_REQUIRE_INSPECTOR();
        auto program = ZQTest::startWindowsProgram(driver.exe(QStringLiteral("x64")),
                                                   {QStringLiteral("show")});
        QVERIFY2(program->waitForOutput("ready"), program->outputSoFar().constData());
        // The points the driver printed, by name.
        QMap<QString, QPoint> at;
        // Takes lines of a name and two whole numbers, such as "row1 40 52"; "ready" has no
        // numbers and does not match. The optional \r allows for CR LF, as $ matches only before
        // the line feed.
        static const QRegularExpression line(QStringLiteral("^(\\w+) (-?\\d+) (-?\\d+)\\r?$"),
                                             QRegularExpression::MultilineOption);
        auto it = line.globalMatch(QString::fromUtf8(program->outputSoFar()));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            at.insert(m.captured(1), QPoint(m.captured(2).toInt(), m.captured(3).toInt()));
        }
        // value() gives (0, 0) for an unknown name, so a missing point is better caught here than
        // as a wrong colour later.
        QCOMPARE(at.size(), 4);
        QStringList steps {QStringLiteral("wait"), QStringLiteral("title=zqt subclass"),
                           QStringLiteral("sleep"), QStringLiteral("ms=300")};
        const auto pixel = [&](const QPoint &p) {
            steps << QStringLiteral("pixel") << QStringLiteral("x=%1").arg(p.x())
                  << QStringLiteral("y=%1").arg(p.y());
        };
        pixel(QPoint(30, 40)); // the button, left of its caption
        for (const char *name : {"row1", "row2", "bar", "back"})
            pixel(at.value(QLatin1String(name)));
        steps << QStringLiteral("close");
        const ZQTest::Inspection seen = ZQTest::inspect(steps, program.get());
        QVERIFY2(seen.ok, qPrintable(seen.log));
        QStringList colours;
        // Step 0 is the wait with its title and step 1 the sleep, so the five pixels are steps 2
        // to 6 and the close is step 7.
        for (int i = 2; i <= 6; ++i)
            colours << seen.step(i).value(QStringLiteral("rgb")).toString();
        QCOMPARE(colours,
                 (QStringList {QStringLiteral("#1e88e5"), QStringLiteral("#ffebee"),
                               QStringLiteral("#c8e6c9"), QStringLiteral("#43a047"),
                               QStringLiteral("#e6e6e6")}));
        QVERIFY(!program->wait().timedOut);
    }

private:
    RuntimeDriver::Driver driver {QStringLiteral("subclassmodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/subclassmodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("subclass")})};
};

QTEST_GUILESS_MAIN(TestWineSubclassModule)
#include "tst_wine_subclassmodule.moc"
