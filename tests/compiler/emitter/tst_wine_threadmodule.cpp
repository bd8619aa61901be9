#include "crossbuild.h"
#include "runtimedriver.h"

#include <QTemporaryDir>
#include <QtTest>

// The thread support library under wine, one driver per architecture (x86 built; run where the
// host runs it), each in a folder of its own.
class TestWineThreadModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        QString log;
        QVERIFY2(RuntimeDriver::buildAndRunModuleDriver(driver, QStringLiteral("thread"),
                                                        root.path(), &ran, &log),
                 qPrintable(log));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    QTemporaryDir root;
    QStringList ran;
    RuntimeDriver::Driver driver {QStringLiteral("threadmodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/threadmodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("thread")})};
};

QTEST_GUILESS_MAIN(TestWineThreadModule)
#include "tst_wine_threadmodule.moc"
