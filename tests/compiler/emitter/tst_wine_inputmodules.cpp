#include "crossbuild.h"
#include "designprogram.h"
#include "runtimedriver.h"

#include <QtTest>

// The hotkey, keyboard and mouse support libraries under wine, one driver for the three per
// architecture (x86 built; run where the host runs it), on the test display; the driver stands
// on the globals the emitter writes for a program without controls. Real key presses for the
// hot keys come from xdotool.
class TestWineInputModules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        driver.setDesignText(DesignProgram::designSectionsWithoutControls());
        driver.setGeneratedText(RuntimeDriver::moduleRuntimeText(modules()));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    // Wine passes a key pressed on the X display to a global hot key (RegisterHotKey) and, with
    // the driver's window in front, to a local one (the keyboard hook).
    void realKeyPresses()
    {
        ZQ_REQUIRE_XDOTOOL();
        const QString arch = QStringLiteral("x64");
        auto program = ZQTest::startWindowsProgram(driver.exe(arch), {QStringLiteral("keys")});
        QVERIFY(program->started());
        QVERIFY2(program->waitForOutput("ready\n"), program->outputSoFar().constData());
        QString log;
        QVERIFY2(ZQTest::runXdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+j"),
                                     QStringLiteral("sleep"), QStringLiteral("0.3"),
                                     QStringLiteral("key"), QStringLiteral("ctrl+k")},
                                    &log),
                 qPrintable(log));
        const ZQTest::WineRun run = program->wait();
        const RuntimeDriver::Output output = RuntimeDriver::parseOutput(run.standardOutput);
        QVERIFY2(output.complete, run.standardOutput.constData());
        for (const RuntimeDriver::Check &check : output.checks)
            QVERIFY2(check.actual == check.expected,
                     qPrintable(check.name + QStringLiteral(": ") + check.actual));
    }

private:
    static QStringList modules()
    {
        return {QStringLiteral("hotkey"), QStringLiteral("keyboard"), QStringLiteral("mouse")};
    }
    RuntimeDriver::Driver driver {QStringLiteral("inputmodules"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/inputmodules.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags(modules())};
};

QTEST_GUILESS_MAIN(TestWineInputModules)
#include "tst_wine_inputmodules.moc"
