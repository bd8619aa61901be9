#include "crossbuild.h"
#include "runtimedriver.h"

#include <QTemporaryDir>
#include <QtTest>

// The database support library under wine, one driver per architecture (x86 built; run where
// the host runs it), each in a folder of its own. SQLite comes from the build's native library.
class TestWineDatabaseModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        QString log;
        QVERIFY2(RuntimeDriver::buildAndRunModuleDriver(driver, QStringLiteral("database"),
                                                        root.path(), &ran, &log),
                 qPrintable(log));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    QTemporaryDir root;
    QStringList ran;
    RuntimeDriver::Driver driver {QStringLiteral("databasemodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/databasemodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("database")})};
};

QTEST_GUILESS_MAIN(TestWineDatabaseModule)
#include "tst_wine_databasemodule.moc"
