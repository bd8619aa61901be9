#include "crossbuild.h"
#include "runtimedriver.h"
#include "translatedcode.h"

#include <QtTest>

// The encoding support library under wine, one driver per architecture (x86 built; run where the
// host runs it), on its runtime as a build assembles it.
class TestWineEncodingModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        // The runtime, then calls as the translator writes them from Z++ (the runtime text loads
        // the shipped modules the translation needs).
        const QString runtime = RuntimeDriver::moduleRuntimeText({QStringLiteral("encoding")});
        const QString chinese = QStringLiteral("std::wstring(L\"中文\")");
        QString problems;
        const QString calls = RuntimeDriver::translatedCases(
            {{QStringLiteral("translated UTF-8 to GBK keeps Chinese text"),
              QStringLiteral("UTF8转GBK(\"中文\")"), chinese},
             {QStringLiteral("translated UTF-16 to GBK"), QStringLiteral("UTF16转GBK(\"中文\")"),
              chinese},
             {QStringLiteral("translated UTF-16 to code page 936"),
              QStringLiteral("UTF16转编码(\"中文\", 936)"), chinese},
             {QStringLiteral("translated GBK to UTF-8 bytes"), QStringLiteral("GBK转UTF8(\"中\")"),
              QStringLiteral("std::wstring(L\"\\xE4\\xB8\\xAD\")")},
             {QStringLiteral("translated UTF-8 to UTF-16"), QStringLiteral("UTF8转UTF16(\"中文\")"),
              chinese},
             {QStringLiteral("translated code page 936 to UTF-16"),
              QStringLiteral("编码转UTF16(\"中文\", 936)"), chinese}},
            &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        driver.setGeneratedText(runtime + calls);
        QVERIFY2(driver.build(), qPrintable(driver.log()));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

private:
    RuntimeDriver::Driver driver {QStringLiteral("encodingmodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/encodingmodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("encoding")})};
};

QTEST_GUILESS_MAIN(TestWineEncodingModule)
#include "tst_wine_encodingmodule.moc"
