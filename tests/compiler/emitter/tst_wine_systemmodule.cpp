#include "crossbuild.h"
#include "designprogram.h"
#include "runtimedriver.h"

#include <QTemporaryDir>
#include <QtTest>

// The system support library under wine, one driver per architecture (x86 built; run where the
// host runs it), each in a folder of its own. The driver is built with ZQ_SYSTEM_POWER_RECORD:
// shutting down, restarting, logging off, sleeping, hibernating and locking only record the
// call they would make, and the session is never ended. The timers stand on the globals the
// emitter writes for a program without controls.
class TestWineSystemModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        driver.setDesignText(DesignProgram::designSectionsWithoutControls());
        QString log;
        QVERIFY2(RuntimeDriver::buildAndRunModuleDriver(driver, QStringLiteral("system"),
                                                        root.path(), &ran, &log),
                 qPrintable(log));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    QTemporaryDir root;
    QStringList ran;
    RuntimeDriver::Driver driver {QStringLiteral("systemmodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/systemmodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("system")})
                                      << QStringLiteral("-DZQ_SYSTEM_POWER_RECORD")};
};

QTEST_GUILESS_MAIN(TestWineSystemModule)
#include "tst_wine_systemmodule.moc"
