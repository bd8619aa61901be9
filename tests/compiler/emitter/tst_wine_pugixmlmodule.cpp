#include "crossbuild.h"
#include "runtimedriver.h"

#include <QTemporaryDir>
#include <QtTest>

// The pugixml support library (MSXML 6) under wine, one driver per architecture (x86 built; run
// where the host runs it), each in a folder of its own.
class TestWinePugixmlModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        QString log;
        QVERIFY2(RuntimeDriver::buildAndRunModuleDriver(driver, QStringLiteral("pugixml"),
                                                        root.path(), &ran, &log),
                 qPrintable(log));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    QTemporaryDir root;
    QStringList ran;
    RuntimeDriver::Driver driver {QStringLiteral("pugixmlmodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/pugixmlmodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("pugixml")})};
};

QTEST_GUILESS_MAIN(TestWinePugixmlModule)
#include "tst_wine_pugixmlmodule.moc"
