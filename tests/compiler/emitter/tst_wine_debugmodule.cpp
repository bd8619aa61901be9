#include "crossbuild.h"
#include "runtimedriver.h"

#include <QTemporaryDir>
#include <QtTest>

// The debug support library under wine, one driver per architecture (x86 built; run where the
// host runs it), each in a folder of its own; the log lines are read from the driver's standard
// output, where the IDE's runner takes them.
class TestWineDebugModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ZQ_REQUIRE_WINE();
        QVERIFY(root.isValid());
        QString log;
        QVERIFY2(RuntimeDriver::buildAndRunModuleDriver(driver, QStringLiteral("debug"),
                                                        root.path(), &ran, &log),
                 qPrintable(log));
    }
    void cases_data() { driver.addCheckRows(); }
    void cases() { RuntimeDriver::verifyCheckRow(); }

    void logLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("present");
        QTest::newRow("调试输出") << QStringLiteral("[DEBUG] 调试输出的文本") << true;
        QTest::newRow("a number") << QStringLiteral("[DEBUG] 42") << true;
        QTest::newRow("the default level") << QStringLiteral("[DEBUG] 默认级别") << true;
        QTest::newRow("trace") << QStringLiteral("[TRACE] 跟踪一行") << true;
        QTest::newRow("info") << QStringLiteral("[INFO] 信息一行") << true;
        QTest::newRow("warning") << QStringLiteral("[WARN] 警告一行") << true;
        QTest::newRow("error") << QStringLiteral("[ERROR] 错误一行") << true;
        QTest::newRow("a variable") << QStringLiteral("[DEBUG] 次数 = 3") << true;
        QTest::newRow("bytes") << QStringLiteral("00000000  41 00 ff") << true;
        QTest::newRow("below the level") << QStringLiteral("被过滤的信息") << false;
        QTest::newRow("at the level") << QStringLiteral("[WARN] 过滤后的警告") << true;
        QTest::newRow("a failed assertion")
            << QStringLiteral("[ERROR] 断言失败: 数量不能为负") << true;
        QTest::newRow("unequal values")
            << QStringLiteral("[ERROR] 断言失败: 求和: 实际 3，期望 4") << true;
        QTest::newRow("a holding assertion") << QStringLiteral("算术") << false;
        QTest::newRow("a stopped timer") << QStringLiteral("[DEBUG] 睡眠: ") << true;
    }
    void logLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, present);
        QVERIFY(!ran.isEmpty());
        for (const QString &arch : qAsConst(ran)) {
            const QString output = driver.output(arch).log;
            QVERIFY2(output.contains(line) == present,
                     qPrintable(arch + QStringLiteral(": ") + line));
        }
    }

private:
    QTemporaryDir root;
    QStringList ran;
    RuntimeDriver::Driver driver {QStringLiteral("debugmodule"),
                                  QStringLiteral(ZQ_TEST_DATA_DIR "/drivers/debugmodule.cpp"),
                                  {},
                                  RuntimeDriver::moduleLinkFlags({QStringLiteral("debug")})};
};

QTEST_GUILESS_MAIN(TestWineDebugModule)
#include "tst_wine_debugmodule.moc"
