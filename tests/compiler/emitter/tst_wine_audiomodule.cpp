#include "crossbuild.h"
#include "runtimedriver.h"

#include <QTemporaryDir>
#include <QtTest>

// The audio support library under wine, one driver per architecture (x86 built; run where the
// host runs it), each in a folder of its own. Wine here has no sound device: playing is tested
// for its answer, never for sound.
class TestWineAudioModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        QString log;
        QVERIFY2(RuntimeDriver::buildAndRunModuleDriver(driver, QStringLiteral("audio"),
                                                        root.path(), &ran, &log),
                 qPrintable(log));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    QTemporaryDir root;
    QStringList ran;
    RuntimeDriver::Driver driver {QStringLiteral("audiomodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/audiomodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("audio")})};
};

QTEST_GUILESS_MAIN(TestWineAudioModule)
#include "tst_wine_audiomodule.moc"
