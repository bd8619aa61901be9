#include "crossbuild.h"
#include "runtimedriver.h"

#include <QTemporaryDir>
#include <QtTest>

// The regex support library under wine, one driver per architecture (x86 built; run where
// the host runs it), each in a folder of its own.
class TestWineRegexModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        QString log;
        QVERIFY2(RuntimeDriver::buildAndRunModuleDriver(driver, QStringLiteral("regex"),
                                                        root.path(), &ran, &log),
                 qPrintable(log));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    QTemporaryDir root;
    QStringList ran;
    RuntimeDriver::Driver driver {QStringLiteral("regexmodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/regexmodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("regex")})};
};

QTEST_GUILESS_MAIN(TestWineRegexModule)
#include "tst_wine_regexmodule.moc"
