#include "sourcetext.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestSourceText : public QObject
{
    Q_OBJECT

private slots:
    void stripBom_data();
    void stripBom();
    void shorthand_data();
    void shorthand();
    void shorthandLineByLine();
    void collectZtFiles();
};

void TestSourceText::stripBom_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::newRow("present") << QByteArray("\xEF\xBB\xBF类 A {}") << QByteArray("类 A {}");
    QTest::newRow("absent") << QByteArray("类 A {}") << QByteArray("类 A {}");
    QTest::newRow("only") << QByteArray("\xEF\xBB\xBF") << QByteArray();
    QTest::newRow("partial") << QByteArray("\xEF\xBB") << QByteArray("\xEF\xBB");
    QTest::newRow("twice keeps second") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF")
                                        << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestSourceText::stripBom()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QCOMPARE(stripUtf8Bom(input), output);
    QCOMPARE(utf8BomBytes(), QByteArray("\xEF\xBB\xBF"));
}

void TestSourceText::shorthand_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("comment after brace") << QStringLiteral("学生{ // 注释")
                                         << QStringLiteral("类 学生 { // 注释");
    QTest::newRow("commented-out opening") << QStringLiteral("// 学生 {")
                                           << QStringLiteral("// 学生 {");
    QTest::newRow("empty body opens nothing")
        << QStringLiteral("学生 {}\n整数 年龄") << QStringLiteral("类 学生 {}\n整数 年龄");
    QTest::newRow("CR LF becomes LF") << QStringLiteral("A {\r\n  整数 x\r\n}\r\n")
                                      << QStringLiteral("类 A {\n  属性 整数 x\n}\n");
    QTest::newRow("lone CR splits lines") << QStringLiteral("A {\r文本 s\r}")
                                          << QStringLiteral("类 A {\n属性 文本 s\n}");
    QTest::newRow("full form untouched")
        << QStringLiteral("类 A {\n    属性 整数 x\n}") << QStringLiteral("类 A {\n    属性 整数 x\n}");
    QTest::newRow("digit-led name is no class") << QStringLiteral("1A {\n整数 x\n}")
                                                << QStringLiteral("1A {\n整数 x\n}");
    QTest::newRow("underscore name and rest")
        << QStringLiteral("  _点 { 整数 x") << QStringLiteral("  类 _点 { 整数 x");
    QTest::newRow("brace in string counts")
        << QStringLiteral("A {\n文本 s = \"}\"\n整数 y\n}")
        << QStringLiteral("类 A {\n属性 文本 s = \"}\"\n整数 y\n}");
    QTest::newRow("two classes") << QStringLiteral("A {\n整数 x\n}\nB {\n小数 y\n}")
                                 << QStringLiteral("类 A {\n属性 整数 x\n}\n类 B {\n属性 小数 y\n}");
    QTest::newRow("skipped member prefixes")
        << QStringLiteral("A {\n/* c */\n* c\n属性 整数 x\n方法 f() {\n}\n}")
        << QStringLiteral("类 A {\n/* c */\n* c\n属性 整数 x\n方法 f() {\n}\n}");
    QTest::newRow("empty text") << QString() << QString();
}

void TestSourceText::shorthand()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QCOMPARE(normalizeClassShorthand(input), output);
}

void TestSourceText::shorthandLineByLine()
{
    const QStringList in = {
        QStringLiteral("学生 {"),        QStringLiteral("    整数 年龄"),
        QStringLiteral("    // 年龄"),   QStringLiteral("    方法 说话() {"),
        QStringLiteral("        输出(年龄)"), QStringLiteral("    }"),
        QStringLiteral("}"),            QStringLiteral("整数 外面"),
    };
    const QStringList expected = {
        QStringLiteral("类 学生 {"),       QStringLiteral("    属性 整数 年龄"),
        QStringLiteral("    // 年龄"),   QStringLiteral("    方法 说话() {"),
        QStringLiteral("        输出(年龄)"), QStringLiteral("    }"),
        QStringLiteral("}"),            QStringLiteral("整数 外面"),
    };
    QCOMPARE(normalizeClassShorthand(in.join(QLatin1Char('\n'))).split(QLatin1Char('\n')),
             expected);
}

void TestSourceText::collectZtFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("source")));
    const QStringList files = {QStringLiteral("source/b.zt"), QStringLiteral("source/A.ZT"),
                               QStringLiteral("a.zt"),        QStringLiteral("source/x.zc"),
                               QStringLiteral("c.zt.bak")};
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.zt")));

    const QString root = QFileInfo(dir.path()).absoluteFilePath();
    QStringList expected = {root + QStringLiteral("/a.zt"), root + QStringLiteral("/source/A.ZT"),
                            root + QStringLiteral("/source/b.zt")};
    QCOMPARE(collectZtSourceFiles(dir.path()), expected);
    QCOMPARE(collectZtSourceFiles(dir.path() + QStringLiteral("/missing")), QStringList());
}

QTEST_GUILESS_MAIN(TestSourceText)
#include "tst_sourcetext.moc"
