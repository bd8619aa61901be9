#include "crossbuild.h"
#include "runtimedriver.h"

#include <QTemporaryDir>
#include <QtTest>

// The json support library under wine, one driver per architecture (x86 built; run where the
// host runs it), each in a folder of its own. The module reads through the framework's JSON
// parser, so the driver holds the file sections too.
class TestWineJsonModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        QString log;
        QVERIFY2(RuntimeDriver::buildAndRunModuleDriver(driver, QStringLiteral("json"), root.path(),
                                                        &ran, &log),
                 qPrintable(log));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    QTemporaryDir root;
    QStringList ran;
    RuntimeDriver::Driver driver {
        QStringLiteral("jsonmodule"),
        QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/jsonmodule.cpp"),
        {QStringLiteral("constants.cpp"), QStringLiteral("vtb_stubs.cpp"),
         QStringLiteral("control_text_read.cpp"), QStringLiteral("control_text_set.cpp"),
         QStringLiteral("value_conversions.cpp"), QStringLiteral("datetime.cpp"),
         QStringLiteral("files.cpp"), QStringLiteral("files_json.cpp")},
        RuntimeDriver::moduleLinkFlags({QStringLiteral("json")})};
};

QTEST_GUILESS_MAIN(TestWineJsonModule)
#include "tst_wine_jsonmodule.moc"
