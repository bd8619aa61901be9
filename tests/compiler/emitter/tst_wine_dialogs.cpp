#include "crossbuild.h"
#include "designprogram.h"
#include "inspector.h"
#include "mingwtoolchain.h"
#include "runtimedriver.h"

#include <QtTest>

// The common dialogs under wine. The driver opens them one after the other; the inspector
// finds each (the file dialogs by their titles, the others as the program's only dialog),
// closes it with WM_CLOSE, and the driver reports what the closed dialog gave. Choosing in the
// dialogs is only compiled.
class TestWineDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        ZQ_REQUIRE_INSPECTOR();
        driver.setDesignText(DesignProgram::designSectionsWithoutControls());
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }

    void closed_data()
    {
        QTest::addColumn<QString>("arch");
        QTest::newRow("x86") << QStringLiteral("x86");
        QTest::newRow("x64") << QStringLiteral("x64");
    }
    void closed()
    {
        QFETCH(QString, arch);
        ZQ_REQUIRE_ARCH_RUNS(arch);
        const auto program = ZQTest::startWindowsProgram(driver.exe(arch));
        QVERIFY(program->started());
        const QList<QPair<QString, QString>> dialogs
            = {{QStringLiteral("open"), QStringLiteral("title=ZQT open")},
               {QStringLiteral("save"), QStringLiteral("title=ZQT save")},
               {QStringLiteral("multi"), QStringLiteral("title=ZQT multi")},
               {QStringLiteral("folder"), QStringLiteral("class=#32770")},
               {QStringLiteral("colour"), QStringLiteral("class=#32770")},
               {QStringLiteral("font"), QStringLiteral("class=#32770")}};
        QVERIFY2(program->waitForOutput("value\topening\topen"),
                 program->outputSoFar().constData());
        for (int i = 0; i < dialogs.size(); ++i) {
            // The line the driver writes once this dialog has returned.
            const QByteArray next = "value\topening\t"
                + (i + 1 < dialogs.size() ? dialogs.at(i + 1).first.toUtf8() : QByteArray("done"));
            // Wine's dialogs open and close slowly on a loaded machine, and a WM_CLOSE that
            // arrives while a dialog is still setting itself up can be lost: close again until
            // the driver moves on.
            bool closed = false;
            for (int attempt = 0; attempt < 6 && !closed; ++attempt) {
                const ZQTest::Inspection seen = ZQTest::inspect(
                    {QStringLiteral("wait"), dialogs.at(i).second, QStringLiteral("close")},
                    program.get());
                closed = program->waitForOutput(next, seen.ok ? 15000 : 1000);
            }
            QVERIFY2(closed,
                     qPrintable(dialogs.at(i).first + QStringLiteral(": ")
                                + QString::fromUtf8(program->outputSoFar())));
        }
        const ZQTest::WineRun run = program->wait();
        const RuntimeDriver::Output output = RuntimeDriver::parseOutput(run.standardOutput);
        QVERIFY2(output.complete && run.exitCode == 0, run.standardOutput.constData());
        QVERIFY(output.checks.size() >= 10);
        for (const RuntimeDriver::Check &check : output.checks)
            QVERIFY2(check.actual == check.expected,
                     qPrintable(QStringLiteral("%1: %2, expected %3")
                                    .arg(check.name, check.actual, check.expected)));
    }

private:
    RuntimeDriver::Driver driver {QStringLiteral("dialogs"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/dialogs.cpp"),
                                  {QStringLiteral("dialogs.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineDialogs)
#include "tst_wine_dialogs.moc"
