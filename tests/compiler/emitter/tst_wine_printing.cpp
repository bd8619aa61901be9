#include "crossbuild.h"
#include "designprogram.h"
#include "runtimedriver.h"

#include <QtTest>

// Printing and the value conversions under wine, one driver per architecture. The printed lines
// are read from the pipe the program writes to, as the IDE reads a program it runs.
class TestWinePrinting : public QObject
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

    // UTF-8 with CR LF through a pipe, Chinese intact; one write per call, so a two-dimensional
    // array's inner line breaks stay bare.
    void printedThroughAPipe_data()
    {
        QTest::addColumn<QString>("arch");
        QTest::newRow("x86") << QStringLiteral("x86");
        QTest::newRow("x64") << QStringLiteral("x64");
    }
    void printedThroughAPipe()
    {
        QFETCH(QString, arch);
        ZQ_REQUIRE_ARCH_RUNS(arch);
        const ZQTest::WineRun run = ZQTest::runWindowsProgram(driver.exe(arch), {"print"});
        QVERIFY2(run.started && !run.timedOut && run.exitCode == 0, run.standardError.constData());
        const QByteArray expected
            = QByteArrayLiteral("\xe4\xb8\xad\xe6\x96\x87 text\r\n"
                                "1, \xe7\x9c\x9f\r\n"
                                "\xe7\x9c\x9f\r\n"
                                "[\xe7\xa9\xba]\r\n"
                                "[]\r\n"
                                "[]\r\n"
                                "[1, \"a\", 2.5, \xe7\x9c\x9f, ]\r\n"
                                "[\n  [1, \"x\"],\n  [2]\n]\r\n"
                                "0.3\r\n"
                                "\xe4\xb8\xad\r\n"
                                "\r\n"
                                "a, 2.5, b\r\n"
                                "(user type)\r\n"
                                "1, (user type)\r\n"
                                "5\r\n"
                                "lit\r\n"
                                "-1\r\n"
                                "[0A FF]\r\n"
                                "[\"p\", \"q\"]\r\n"
                                "[\xe7\x9c\x9f, \xe5\x81\x87]\r\n"
                                "[\n  [\n    [1],\n    [2]\n  ],\n  [\n    [\"z\"]\n  ]\n]\r\n"
                                "[\"e\"]\r\n");
        QCOMPARE(run.standardOutput, expected);
    }

private:
    RuntimeDriver::Driver driver {
        QStringLiteral("printing"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/printing.cpp"),
        {QStringLiteral("console.cpp"), QStringLiteral("value_conversions.cpp")}};
};

QTEST_GUILESS_MAIN(TestWinePrinting)
#include "tst_wine_printing.moc"
