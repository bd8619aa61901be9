#include "crossbuild.h"
#include "runtimedriver.h"

#include <QTemporaryDir>
#include <QtTest>

// The JS_ES引擎类 class of the js_es support library under wine, one driver per architecture (x86
// built; run where the host runs it), each in a folder of its own, on the engine the build tree
// compiles into toolchain/quickjs. The driver is shared with the other script class.
class TestWineJsesEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        QString log;
        QVERIFY2(RuntimeDriver::buildAndRunScriptEngineDriver(driver, QStringLiteral("js_es"),
                                                              root.path(), &ran, &log),
                 qPrintable(log));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    QTemporaryDir root;
    QStringList ran;
    RuntimeDriver::Driver driver = RuntimeDriver::scriptEngineDriver(
        QStringLiteral("js_es"), QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/scriptengine.cpp"));
};

QTEST_GUILESS_MAIN(TestWineJsesEngine)
#include "tst_wine_jsesengine.moc"
