#include "crossbuild.h"
#include "runtimedriver.h"

#include <QTemporaryDir>
#include <QtTest>

// The JS引擎类 class of the javascript support library under wine, one driver per architecture (x86
// built; run where the host runs it), each in a folder of its own, on the engine the build tree
// compiles into toolchain/quickjs. The driver is shared with the other script class.
class TestWineJsEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        QString log;
        QVERIFY2(RuntimeDriver::buildAndRunScriptEngineDriver(driver, QStringLiteral("javascript"),
                                                              root.path(), &ran, &log),
                 qPrintable(log));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    QTemporaryDir root;
    QStringList ran;
    RuntimeDriver::Driver driver = RuntimeDriver::scriptEngineDriver(
        QStringLiteral("javascript"), QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/scriptengine.cpp"));
};

QTEST_GUILESS_MAIN(TestWineJsEngine)
#include "tst_wine_jsengine.moc"
