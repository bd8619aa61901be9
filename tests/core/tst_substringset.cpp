#include "substringset.h"

#include <QRandomGenerator>
#include <QtTest>

class TestSubstringSet : public QObject
{
    Q_OBJECT

private slots:
    void answersLikeContains_data();
    void answersLikeContains();
    void randomTextsOverSmallAlphabet();
};

void TestSubstringSet::answersLikeContains_data()
{
    QTest::addColumn<QStringList>("needles");
    QTest::addColumn<QString>("text");

    // Needles inside needles, sharing prefixes and suffixes: found through the failure links.
    QTest::newRow("nested and overlapping")
        << QStringList {"JSON", "JSON类", "SON", "ZQ_Http", "ZQ_HttpClass", "Class", "s"}
        << QStringLiteral("x = JSON类() ZQ_HttpClas");
    QTest::newRow("chinese commands")
        << QStringList {"读入文件", "文件", "写入文件", "进程", "取进程列表", "列表视图"}
        << QStringLiteral("内容 = 读入文件(路径)\n取进程列表()");
    QTest::newRow("outside the basic plane")
        << QStringList {QString::fromUcs4(U"\U0001F600"), QString::fromUcs4(U"\U0001F601a")}
        << QString::fromUcs4(U"x\U0001F601a\U0001F600");
    QTest::newRow("repeated needle and empty one")
        << QStringList {"ab", "", "ab", "b"} << QStringLiteral("cab");
    QTest::newRow("nothing found") << QStringList {"abc", "bcd"} << QStringLiteral("abdbc");
    QTest::newRow("empty text") << QStringList {"a"} << QString();
    // More first characters than the root's edge list is searched for: the direct table.
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QString(QChar(0x4E00 + i)) + QStringLiteral("命令");
    many << QStringLiteral("一命") << QStringLiteral("命令") << QStringLiteral("令X");
    QTest::newRow("many first characters")
        << many
        << QStringLiteral("丁命令 一命令X 乙命 ") + QChar(0x4E00 + 199) + QStringLiteral("命令");
    // States with hundreds of needles, whose next units differ in both bytes: their children
    // are ordered by counting passes over the units, not by comparisons.
    QRandomGenerator random(5);
    const QVector<ushort> units {'a', 'z', 0x0101, 0x01FF, 0x4E00, 0x4E01, 0x9FA5, 0xFF0F};
    QStringList grouped;
    QString text;
    for (int i = 0; i < 700; ++i) {
        QString needle = i % 2 ? QStringLiteral("命令") : QStringLiteral("ZQ_");
        for (int k = 0, n = 1 + int(random.bounded(4)); k < n; ++k)
            needle += QChar(units.at(int(random.bounded(units.size()))));
        grouped << needle;
        if (i % 3 == 0)
            text += needle + QLatin1Char(' ');
    }
    QTest::newRow("large groups") << grouped << text;
    QTest::newRow("symbol calls") << QStringList {"ZQ_Beta_Run(", "ZQ_Beta(", "ZQ_Beta_Run"}
                                  << QStringLiteral("ZQ_Beta_Run (1); ZQ_Beta_Run2(2)");
}

void TestSubstringSet::answersLikeContains()
{
    QFETCH(QStringList, needles);
    QFETCH(QString, text);
    const QVector<bool> found = ZQ::SubstringSet(needles).found(text);
    QCOMPARE(found.size(), needles.size());
    for (int i = 0; i < needles.size(); ++i)
        QVERIFY2(found.at(i) == (!needles.at(i).isEmpty() && text.contains(needles.at(i))),
                 qPrintable(needles.at(i)));
}

void TestSubstringSet::randomTextsOverSmallAlphabet()
{
    // Over three letters every overlap the automaton must handle turns up quickly.
    QRandomGenerator random(17);
    const QString alphabet = QStringLiteral("ab中");
    auto word = [&](int maxLength) {
        QString w;
        const int length = 1 + int(random.bounded(maxLength));
        for (int i = 0; i < length; ++i)
            w += alphabet.at(int(random.bounded(alphabet.size())));
        return w;
    };
    for (int round = 0; round < 300; ++round) {
        QStringList needles;
        for (int i = 0, n = 1 + int(random.bounded(12)); i < n; ++i)
            needles << word(6);
        const QString text = word(40);
        const ZQ::SubstringSet set(needles);
        const QVector<bool> found = set.found(text);
        for (int i = 0; i < needles.size(); ++i)
            QVERIFY2(found.at(i) == text.contains(needles.at(i)),
                     qPrintable(needles.at(i) + QStringLiteral(" in ") + text));
        // Marking into an earlier answer keeps what it held.
        QVector<bool> accumulated(needles.size(), true);
        set.markFound(text, &accumulated);
        QCOMPARE(accumulated, QVector<bool>(needles.size(), true));
    }
}

QTEST_GUILESS_MAIN(TestSubstringSet)
#include "tst_substringset.moc"
