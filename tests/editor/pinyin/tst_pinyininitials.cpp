#include "catalogue.h"
#include "namecatalogue.h"
#include "pinyininitials.h"

#include <QtTest>

#include <thread>

class TestPinyinInitials : public QObject
{
    Q_OBJECT

private slots:
    // First, so that the two threads are the tables' first users.
    void firstUseFromTwoThreads();
    void initials_data();
    void initials();
    void initialOf_data();
    void initialOf();
    void tableLettersWin();
    void catalogueNamesHaveInitials();
    void candidates_data();
    void candidates();
    void matches_data();
    void matches();
    void longTextDoesNotRecurse();
    void asciiLetterWord_data();
    void asciiLetterWord();
    void score_data();
    void score();
};

void TestPinyinInitials::initials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("initials");
    QTest::newRow("command") << QStringLiteral("取文本长度") << QStringLiteral("qwbcd");
    QTest::newRow("latin and digits") << QStringLiteral("到MD5值") << QStringLiteral("dmd5z");
    QTest::newRow("punctuation only") << QStringLiteral(" _-.,（）") << QString();
    // 理 is not in the fixed table and 处 only among the polyphones: both read through ICU.
    QTest::newRow("characters outside the table") << QStringLiteral("处理") << QStringLiteral("cl");
    QTest::newRow("catalogue words outside the table")
        << QStringLiteral("默认是否管理员") << QStringLiteral("mrsfgly");
    QTest::newRow("ideograph without a reading") << QString(QChar(0x9FFF)) << QString();
    QTest::newRow("polyphone uses table letter")
        << QStringLiteral("多行编辑框") << QStringLiteral("dxbjk");
    QTest::newRow("heavy reads c") << QStringLiteral("重") << QStringLiteral("c");
    QTest::newRow("member name") << QStringLiteral("按钮.标题") << QStringLiteral("anbt");
    QTest::newRow("empty") << QString() << QString();
}

void TestPinyinInitials::initials()
{
    QFETCH(QString, text);
    QFETCH(QString, initials);
    QCOMPARE(pinyinInitials(text), initials);
}

void TestPinyinInitials::initialOf_data()
{
    QTest::addColumn<QChar>("ch");
    QTest::addColumn<QChar>("initial");
    QTest::newRow("upper latin") << QChar(u'Q') << QChar(u'q');
    QTest::newRow("digit") << QChar(u'7') << QChar(u'7');
    QTest::newRow("ideograph") << QChar(u'取') << QChar(u'q');
    QTest::newRow("only non-GB2312 entry") << QChar(u'渲') << QChar(u'x');
    QTest::newRow("ideograph outside the table") << QChar(u'理') << QChar(u'l');
    QTest::newRow("reading with a tone mark on its first letter") << QChar(u'爱') << QChar(u'a');
    QTest::newRow("reading beginning with a vowel") << QChar(u'欧') << QChar(u'o');
    QTest::newRow("polyphone-only character") << QChar(u'处') << QChar(u'c');
    QTest::newRow("ideograph without a reading") << QChar(0x9FFF) << QChar();
    QTest::newRow("full-width A") << QChar(0xFF21) << QChar();
    QTest::newRow("extension A") << QChar(0x3400) << QChar();
    QTest::newRow("surrogate half") << QChar(0xD840) << QChar();
    QTest::newRow("underscore") << QChar(u'_') << QChar();
}

void TestPinyinInitials::initialOf()
{
    QFETCH(QChar, ch);
    QFETCH(QChar, initial);
    QCOMPARE(pinyinInitialOf(ch), initial);
}

// The fixed table comes first: where it holds one reading of a polyphonic character, that
// reading wins over ICU's (长 is zhǎng to ICU, 重 zhòng, 调 tiáo, 栅 zhà), and the polyphones
// keep every letter they list.
void TestPinyinInitials::tableLettersWin()
{
    const struct
    {
        char16_t character;
        char16_t letter;
    } rows[] = {{u'长', u'c'}, {u'重', u'c'}, {u'行', u'x'}, {u'调', u'd'}, {u'乐', u'l'},
                {u'率', u'l'}, {u'弹', u't'}, {u'还', u'h'}, {u'差', u'c'}, {u'为', u'w'},
                {u'的', u'd'}, {u'地', u'd'}, {u'和', u'h'}, {u'角', u'j'}, {u'属', u's'},
                {u'栅', u's'}, {u'传', u'c'}, {u'藏', u'c'}, {u'渲', u'x'}};
    for (const auto &row : rows)
        QCOMPARE(pinyinInitialOf(QChar(row.character)), QChar(row.letter));
    QCOMPARE(pinyinInitialCandidates(u'长'), (QStringList {"c", "z"}));
    QCOMPARE(pinyinInitialCandidates(u'重'), (QStringList {"c", "z"}));

    // Every polyphone's table letter is one of its readings.
    const QString polyphones = QStringLiteral("行长重数度中调间乐弹还种率差空为作贴");
    for (const QChar ch : polyphones)
        QVERIFY2(pinyinInitialCandidates(ch).contains(QString(pinyinInitialOf(ch))),
                 qPrintable(QString(ch)));
}

// Every ideograph the user meets in a shipped name can be typed by its initial.
void TestPinyinInitials::catalogueNamesHaveInitials()
{
    const BuiltinCommandCatalogue catalogue
        = loadBuiltinCommandCatalogue(QStringList {builtinCommandsResourcePath()});
    QVERIFY(catalogue.isLoaded());
    ensureBuiltinCommandCatalogue();
    QStringList names = builtinNameCatalogue().allNames;
    for (const CommandInfo &info : catalogue.commands)
        names << info.name << info.category.split(QLatin1Char('/'));
    QVERIFY(names.size() > 1000);
    QStringList missing;
    for (const QString &name : qAsConst(names)) {
        for (const QChar ch : name) {
            if (ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF && pinyinInitialOf(ch).isNull())
                missing << QString(ch);
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QString())));

    QVERIFY(matchesPinyinInitials(QStringLiteral("mr"), QStringLiteral("默认")));
    QVERIFY(matchesPinyinInitials(QStringLiteral("sfgly"), QStringLiteral("是否管理员")));
    QCOMPARE(pinyinMatchScore(QStringLiteral("sfgly"), QStringLiteral("是否管理员")), 100);
}

void TestPinyinInitials::candidates_data()
{
    QTest::addColumn<QChar>("ch");
    QTest::addColumn<QStringList>("candidates");
    QTest::newRow("walk/row") << QChar(u'行') << QStringList {"h", "x"};
    QTest::newRow("long/grow") << QChar(u'长') << QStringList {"c", "z"};
    QTest::newRow("rate") << QChar(u'率') << QStringList {"l", "s"};
    QTest::newRow("music/joy") << QChar(u'乐') << QStringList {"l", "y"};
    QTest::newRow("single-reading polyphone") << QChar(u'还') << QStringList {"h"};
    QTest::newRow("polyphone only") << QChar(u'处') << QStringList {"c"};
    QTest::newRow("plain") << QChar(u'文') << QStringList {"w"};
    QTest::newRow("letter") << QChar(u'B') << QStringList {"b"};
    QTest::newRow("digit") << QChar(u'3') << QStringList {"3"};
    QTest::newRow("read through ICU") << QChar(u'理') << QStringList {"l"};
    QTest::newRow("none") << QChar(0x9FFF) << QStringList {};
}

void TestPinyinInitials::candidates()
{
    QFETCH(QChar, ch);
    QFETCH(QStringList, candidates);
    QCOMPARE(pinyinInitialCandidates(ch), candidates);
}

void TestPinyinInitials::matches_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("match");
    const QString cmd = QStringLiteral("取文本长度");
    QTest::newRow("full") << "qwbcd" << cmd << true;
    QTest::newRow("prefix") << "qwb" << cmd << true;
    QTest::newRow("upper-case query") << "QWB" << cmd << true;
    QTest::newRow("text runs out") << "qwbcdx" << cmd << false;
    QTest::newRow("inner run is no prefix") << "wbcd" << cmd << false;
    QTest::newRow("other reading of 长") << "qwbzd" << cmd << true;
    QTest::newRow("hyphen skipped") << "qb" << QStringLiteral("取-本") << true;
    QTest::newRow("walk reading") << "dhbjk" << QStringLiteral("多行编辑框") << true;
    QTest::newRow("row reading") << "dxbjk" << QStringLiteral("多行编辑框") << true;
    QTest::newRow("heavy c") << "c" << QStringLiteral("重") << true;
    QTest::newRow("heavy z") << "z" << QStringLiteral("重") << true;
    QTest::newRow("ICU reading") << "cl" << QStringLiteral("处理") << true;
    QTest::newRow("polyphone-only char") << "c" << QStringLiteral("处理") << true;
    QTest::newRow("character without a reading is passed over")
        << "qb" << QString(QStringLiteral("取") + QChar(0x9FFF) + QStringLiteral("本")) << true;
    QTest::newRow("empty query, empty text") << ""
                                             << "" << true;
    QTest::newRow("empty query") << "" << cmd << true;
    QTest::newRow("empty text") << "q"
                                << "" << false;
    QTest::newRow("member key") << "anbt" << QStringLiteral("按钮.标题") << true;
}

void TestPinyinInitials::matches()
{
    QFETCH(QString, query);
    QFETCH(QString, text);
    QFETCH(bool, match);
    QCOMPARE(matchesPinyinInitials(query, text), match);
    QCOMPARE(matchesPinyinInitials(query, text, pinyinInitials(text)), match);
}

// A long text of characters without initials must not exhaust the stack.
void TestPinyinInitials::longTextDoesNotRecurse()
{
    const QString text = QString(2000000, QChar(0x9FFF)) + QStringLiteral("行");
    QVERIFY(matchesPinyinInitials(QStringLiteral("h"), text));
    QVERIFY(!matchesPinyinInitials(QStringLiteral("q"), text));
}

void TestPinyinInitials::asciiLetterWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("mixed case") << "Abc" << true;
    QTest::newRow("digit") << "ab1" << false;
    QTest::newRow("space") << "a b" << false;
    QTest::newRow("underscore") << "a_b" << false;
    QTest::newRow("dot") << "a.b" << false;
    QTest::newRow("chinese") << QStringLiteral("a取") << false;
    QTest::newRow("full-width") << QString(QChar(0xFF41)) << false;
    QTest::newRow("kelvin sign") << QString(QChar(0x212A)) << false;
}

void TestPinyinInitials::asciiLetterWord()
{
    QFETCH(QString, text);
    QFETCH(bool, result);
    QCOMPARE(isAsciiLetterWord(text), result);
}

void TestPinyinInitials::score_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("score");
    const QString cmd = QStringLiteral("取文本长度");
    QTest::newRow("equal initials") << "qwbcd" << cmd << 100;
    QTest::newRow("equal, upper-case") << "QWBCD" << cmd << 100;
    QTest::newRow("prefix") << "qwb" << cmd << 88;
    QTest::newRow("polyphone reading") << "dhbjk" << QStringLiteral("多行编辑框") << 88;
    QTest::newRow("polyphone counts whole text") << "qz" << QStringLiteral("取 长") << 87;
    QTest::newRow("inner run") << "wbcd" << cmd << 69;
    QTest::newRow("latin prefix") << "ab"
                                  << "abc-x" << 90 + 2 - 4;
    QTest::newRow("text prefix beyond initials") << "a-"
                                                 << "a-b" << 60;
    QTest::newRow("text contains") << "-b"
                                   << "a-b" << 40;
    QTest::newRow("in-order hits") << "qbd" << cmd << 35;
    QTest::newRow("one hit") << "xq" << cmd << 25;
    QTest::newRow("no hit") << "xy" << cmd << 0;
    QTest::newRow("empty query") << "" << cmd << 1;
    QTest::newRow("empty text") << "q"
                                << "" << 0;
    QTest::newRow("empty both") << ""
                                << "" << 1;
}

void TestPinyinInitials::score()
{
    QFETCH(QString, query);
    QFETCH(QString, text);
    QFETCH(int, score);
    QCOMPARE(pinyinMatchScore(query, text), score);
    QCOMPARE(pinyinMatchScore(query, text, pinyinInitials(text)), score);
}

void TestPinyinInitials::firstUseFromTwoThreads()
{
    // Both threads may build the tables at once; each must see them complete.
    // Standard threads: their join is visible to the thread sanitizer, QThread::wait (inside the
    // uninstrumented Qt) is not.
    QString results[2];
    std::thread threads[2];
    for (int i = 0; i < 2; ++i)
        threads[i] = std::thread(
            [&results, i] { results[i] = pinyinInitials(QStringLiteral("取文本长度")); });
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(results[0], QStringLiteral("qwbcd"));
    QCOMPARE(results[1], QStringLiteral("qwbcd"));
}

QTEST_GUILESS_MAIN(TestPinyinInitials)
#include "tst_pinyininitials.moc"
