#include "crossbuild.h"
#include "designprogram.h"
#include "runtimedriver.h"

#include <QtTest>

// Message boxes and input boxes under wine, one driver per architecture; a second thread of the
// driver answers the boxes. The driver stands on the globals the emitter writes for a program
// without controls.
class TestWineMessageBoxes : public QObject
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

    // A quit message that arrives while an input box is open cancels the box and still ends the
    // program's main loop, with the quit's exit code.
    void quitWhileOpen_data()
    {
        QTest::addColumn<QString>("arch");
        QTest::newRow("x86") << QStringLiteral("x86");
        QTest::newRow("x64") << QStringLiteral("x64");
    }
    void quitWhileOpen()
    {
        QFETCH(QString, arch);
        ZQ_REQUIRE_ARCH_RUNS(arch);
        const ZQTest::WineRun run = ZQTest::runWindowsProgram(driver.exe(arch), {"quit"});
        QVERIFY2(run.started && !run.timedOut, run.standardError.constData());
        QCOMPARE(run.exitCode, 42);
        const RuntimeDriver::Output output = RuntimeDriver::parseOutput(run.standardOutput);
        QVERIFY(output.complete);
        QCOMPARE(output.values.value(QStringLiteral("quit result")), QStringLiteral("|0"));
        QCOMPARE(output.values.value(QStringLiteral("main window enabled after")),
                 QStringLiteral("true"));
    }

private:
    RuntimeDriver::Driver driver {QStringLiteral("messageboxes"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/messageboxes.cpp"),
                                  {QStringLiteral("message_boxes.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineMessageBoxes)
#include "tst_wine_messageboxes.moc"
