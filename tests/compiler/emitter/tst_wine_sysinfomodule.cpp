#include "crossbuild.h"
#include "runtimedriver.h"

#include <QTemporaryDir>
#include <QtTest>

// The sysinfo support library under wine, one driver per architecture (x86 built; run where
// the host runs it), each in a folder of its own.
class TestWineSysinfoModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        QString log;
        QVERIFY2(RuntimeDriver::buildAndRunModuleDriver(driver, QStringLiteral("sysinfo"),
                                                        root.path(), &ran, &log),
                 qPrintable(log));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    QTemporaryDir root;
    QStringList ran;
    RuntimeDriver::Driver driver {QStringLiteral("sysinfomodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/sysinfomodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("sysinfo")})};
};

QTEST_GUILESS_MAIN(TestWineSysinfoModule)
#include "tst_wine_sysinfomodule.moc"
