#include "crossbuild.h"
#include "runtimedriver.h"
#include "translatedcode.h"

#include <QtTest>

// Sound and registry under wine: values, views and the refusal of unknown roots and of tree
// deletions of a root, with Z++ calls translated by the translator. Only the x64 driver runs
// here; the x86 one is built (its views differ only in which one is the default).
class TestWineRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QString problems;
        driver.setGeneratedText(RuntimeDriver::translatedCases(
            {{QStringLiteral("translated write of a Chinese text"),
              QStringLiteral("写注册表(\"HKCU\\\\Software\\\\ZQTest\\\\translated\", \"名\", "
                             "\"中文\")"),
              QStringLiteral("true")},
             {QStringLiteral("translated read of it"),
              QStringLiteral("读注册表(\"HKCU\\\\Software\\\\ZQTest\\\\translated\", \"名\")"),
              QStringLiteral("L\"\\u4e2d\\u6587\"")}},
            &problems));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    RuntimeDriver::Driver driver {QStringLiteral("registry"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/registry.cpp"),
                                  {QStringLiteral("sound_registry.cpp")}};
};

QTEST_GUILESS_MAIN(TestWineRegistry)
#include "tst_wine_registry.moc"
