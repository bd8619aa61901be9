#include "crossbuild.h"
#include "mingwtoolchain.h"
#include "runtimedriver.h"
#include "translatedcode.h"

#include <QFileInfo>
#include <QtTest>

// Commands, processes and privileges under wine, with a stand-in cmd.exe beside the drivers:
// commands must still reach the system's cmd.exe. ZQ_RestartAsAdmin is only compiled (it ends
// the program when it works).
class TestWineProcesses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QString problems;
        driver.setGeneratedText(RuntimeDriver::translatedCases(
            {{QStringLiteral("translated echo hi"), QStringLiteral("执行命令(\"echo hi\")"),
              QStringLiteral("L\"hi\\r\\n\"")}},
            &problems));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
        const QString folder = QFileInfo(driver.exe(QStringLiteral("x64"))).absolutePath();
        const ZQTest::CrossBuild standIn = ZQTest::crossCompile(
            {QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/processes_cmd/cmd.cpp")},
            QStringLiteral("x64"), folder + QStringLiteral("/cmd.exe"));
        QVERIFY2(standIn.ok, qPrintable(standIn.log));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    RuntimeDriver::Driver driver {
        QStringLiteral("processes"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/processes.cpp"),
        {QStringLiteral("system_info.cpp"), QStringLiteral("system_environment.cpp"),
         QStringLiteral("system_screens.cpp"), QStringLiteral("processes.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineProcesses)
#include "tst_wine_processes.moc"
