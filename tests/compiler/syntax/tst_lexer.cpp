#include "lexer.h"
#include "parsertestutil.h"

#include <QThread>
#include <QtTest>

#include <memory>

using ParserTest::lex;

namespace {

// Tokens as "kind:text" (end token included), for table comparisons.
QStringList kindsOf(const Lexer::TokenList &tokens)
{
    QStringList out;
    for (const Lexer::Token &token : tokens)
        out << QString::number(token.type) + QLatin1Char(':') + token.text;
    return out;
}

QStringList kinds(const QString &source)
{
    return kindsOf(lex(source));
}

QStringList split(const QString &expected)
{
    return expected.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class TestLexer : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void positions_data();
    void positions();
    void stringContents_data();
    void stringContents();
    void nextTokenKeepsLineBreaks();
    void keywordTableIsComplete();
    void tokenizeMatchesNextToken();
    void tokenizeDoesNotReset();
    void namesBeyondTheSharedTable();
    void namesOfOneHash();
    void sharedTextsOutliveTheirThread();
    void textsBeyondTheLastingBudget();
    void metaTypesRegistered();
};

void TestLexer::tokens_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected"); // space-separated kind:text, end token last

    QTest::newRow("empty") << ""
                           << "77:";
    QTest::newRow("nested block comment") << "// x\n/* a /* b */ c */d"
                                          << "43:d 77:";
    QTest::newRow("unterminated block comment") << "a /* /* */"
                                                << "43:a 77:";
    QTest::newRow("full-width slashes comment") << "a ／／ 注释\nb"
                                                << "43:a 43:b 77:";
    QTest::newRow("two divides comment") << "a ÷÷ 注释"
                                         << "43:a 77:";
    QTest::newRow("single divide") << "a ÷ b"
                                   << "43:a 47:/ 43:b 77:";
    QTest::newRow("divide-star block comment") << "a ÷* c *÷ b"
                                               << "43:a 43:b 77:";

    QTest::newRow("hex") << "0x10 0X1f"
                         << "40:16 40:31 77:";
    QTest::newRow("hex without digits") << "0x"
                                        << "40:0 77:";
    QTest::newRow("hex of 64 bits, read as C++ reads it") << "0xFFFFFFFFFFFFFFFF"
                                                          << "40:-1 77:";
    QTest::newRow("hex overflow keeps its text for the check") << "0x1FFFFFFFFFFFFFFFF"
                                                               << "40:0x1FFFFFFFFFFFFFFFF 77:";
    QTest::newRow("hex max") << "0x7FFFFFFFFFFFFFFF"
                             << "40:9223372036854775807 77:";
    QTest::newRow("hex full-width digits") << "0x１０"
                                           << "40:16 77:";
    QTest::newRow("two dots") << "3.14.5"
                              << "41:3.14 72:. 40:5 77:";
    QTest::newRow("trailing dot") << "1."
                                  << "41:1. 77:";
    QTest::newRow("leading zeros") << "007 00 0700 0"
                                   << "40:7 40:0 40:700 40:0 77:";
    QTest::newRow("full-width integer") << "１２"
                                        << "40:12 77:";
    QTest::newRow("full-width decimal") << "３.５"
                                        << "41:3.5 77:";
    QTest::newRow("full-width leading zero") << "０７"
                                             << "40:7 77:";
    QTest::newRow("digit then name") << "1abc"
                                     << "40:1 43:abc 77:";

    QTest::newRow("if call") << "如果(真)"
                             << "13:如果 63:( 32:真 64:) 77:";
    QTest::newRow("keyword glued to keyword") << "如果真"
                                              << "43:如果真 77:";
    QTest::newRow("keyword glued to digit") << "变量1"
                                            << "43:变量1 77:";
    QTest::newRow("keyword glued to latin") << "如果a"
                                            << "43:如果a 77:";
    QTest::newRow("keyword before quote") << "返回\"x\""
                                          << "43:返回 42:x 77:";
    QTest::newRow("keyword before percent") << "如果%"
                                            << "43:如果 48:% 77:";
    QTest::newRow("keyword before full-width bang") << "非！"
                                                    << "43:非 37:! 77:";
    QTest::newRow("keyword before full-width paren") << "如果（"
                                                     << "13:如果 63:( 77:";
    QTest::newRow("keyword before full-width equals") << "真＝"
                                                      << "32:真 49:= 77:";
    QTest::newRow("keyword before dot") << "文本.长度"
                                        << "5:文本 72:. 43:长度 77:";
    QTest::newRow("else-if one word") << "否则如果"
                                      << "15:否则如果 77:";
    QTest::newRow("else then if") << "否则 如果"
                                  << "14:否则 13:如果 77:";
    QTest::newRow("longest keyword first") << "计次循环 长整数 双浮点"
                                           << "20:计次循环 2:长整数 3:双浮点 77:";
    QTest::newRow("drag-drop class is a name") << "拖放类 x"
                                               << "43:拖放类 43:x 77:";
    QTest::newRow("class keyword alone") << "类 学生类"
                                         << "26:类 43:学生类 77:";
    QTest::newRow("logical words keep spelling") << "且 并且 或 或者 非"
                                                 << "35:且 35:并且 36:或 36:或者 37:非 77:";
    QTest::newRow("global is a name") << "全局 整数 a"
                                      << "43:全局 2:整数 43:a 77:";

    QTest::newRow("ideographic full stop") << "a。b"
                                           << "43:a 78:。 43:b 77:";
    QTest::newRow("hash word") << "#包含（x"
                               << "43:#包含（x 77:";
    QTest::newRow("hash word stops at ascii") << "#if(x"
                                              << "43:#if 63:( 43:x 77:";
    QTest::newRow("full-width brackets")
        << "（1，2）【1】［2］｛｝"
        << "63:( 40:1 69:, 40:2 64:) 67:[ 40:1 68:] 67:[ 40:2 68:] 65:{ 66:} 77:";
    QTest::newRow("full-width marks end names") << "甲；乙：丙"
                                                << "43:甲 70:; 43:乙 71:: 43:丙 77:";
    QTest::newRow("typographic quotes in names") << "“甲”…"
                                                 << "43:“甲”… 77:";
    QTest::newRow("single bar") << "|"
                                << "78:| 77:";
    QTest::newRow("double bar") << "a||b"
                                << "43:a 36:|| 43:b 77:";
    QTest::newRow("ampersands") << "& &&"
                                << "62:& 35:&& 77:";
    QTest::newRow("full-width assign pairs") << "＝= ＝＝ =＝"
                                             << "50:== 49:= 49:= 49:= 49:= 77:";
    QTest::newRow("full-width bang") << "！= ！ ! !="
                                     << "51:!= 37:! 37:! 51:!= 77:";
    QTest::newRow("math operators") << "≠≤≥≈×÷"
                                    << "51:!= 54:<= 55:>= 50:== 46:* 47:/ 77:";
    QTest::newRow("compound operators")
        << "+= -= *= /= ++ -- <= >= =="
        << "56:+= 57:-= 58:*= 59:/= 60:++ 61:-- 54:<= 55:>= 50:== 77:";
    QTest::newRow("second char ascii only") << "+＝ <≤"
                                            << "44:+ 49:= 52:< 54:<= 77:";
    QTest::newRow("punctuation") << "? : . ; %"
                                 << "73:? 71:: 72:. 70:; 48:% 77:";
    QTest::newRow("unknown ascii") << "@ ` $"
                                   << "78:@ 78:` 78:$ 77:";
    QTest::newRow("ideographic space is a name") << "a\u3000b"
                                                 << "43:a\u3000b 77:";
    QTest::newRow("null character")
        << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
        << QString(QStringLiteral("43:a 78:") + QChar(0) + QStringLiteral(" 43:b 77:"));

    QTest::newRow("raw string") << "r\"(x)\""
                                << "42:x 77:";
    QTest::newRow("raw string upper with space") << "R \"(x)\""
                                                 << "42:x 77:";
    QTest::newRow("raw string with line break before quote") << "r\n\"(x)\""
                                                             << "42:x 77:";
    QTest::newRow("r before plain string") << "r\"x\""
                                           << "43:r 42:x 77:";
    QTest::newRow("raw string keeps quotes") << "r\"-(a\")\"b)-\""
                                             << "42:a\")\"b 77:";
    QTest::newRow("raw string 32 dashes")
        << QString(QStringLiteral("r\"") + QString(32, '-') + QStringLiteral("(x)")
                   + QString(32, '-') + QStringLiteral("\""))
        << "42:x 77:";
    QTest::newRow("raw string 33 dashes")
        << QString(QStringLiteral("r\"") + QString(33, '-') + QStringLiteral("(x)"))
        << "78:r\" 63:( 43:x 64:) 77:";
    QTest::newRow("unterminated raw string") << "r\"(abc"
                                             << "42:abc 77:";
    QTest::newRow("unterminated string") << "\"abc"
                                         << "42:abc 77:";
}

void TestLexer::tokens()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QCOMPARE(kinds(source), split(expected));
}

void TestLexer::positions_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected"); // space-separated text@line:column

    QTest::newRow("empty end token") << ""
                                     << "@1:1";
    QTest::newRow("line breaks dropped") << "a\nb"
                                         << "a@1:1 b@2:1 @2:2";
    QTest::newRow("chinese columns") << "中文 b"
                                     << "中文@1:1 b@1:4 @1:5";
    QTest::newRow("surrogate pair counts two") << "\U00020000 a"
                                               << "\U00020000@1:1 a@1:4 @1:5";
    QTest::newRow("carriage return is a column") << "a\r\nb"
                                                 << "a@1:1 b@2:1 @2:2";
    QTest::newRow("tab is one column") << "\ta"
                                       << "a@1:2 @1:3";
    QTest::newRow("string spanning lines") << "\"x\ny\" c"
                                           << "x\ny@1:1 c@2:4 @2:5";
    QTest::newRow("block comment spanning lines") << "/*\n\n*/ d"
                                                  << "d@3:4 @3:5";
    QTest::newRow("raw string spanning lines") << "r\"(\n)\" e"
                                               << "\n@1:1 e@2:4 @2:5";
    QTest::newRow("two-char operator") << "a+=1"
                                       << "a@1:1 +=@1:2 1@1:4 @1:5";
    QTest::newRow("keyword") << " 如果 x"
                             << "如果@1:2 x@1:5 @1:6";
}

void TestLexer::positions()
{
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QStringList got;
    for (const Lexer::Token &token : lex(source))
        got << token.text + QStringLiteral("@") + QString::number(token.line) + QLatin1Char(':')
                + QString::number(token.column);
    QCOMPARE(got, split(expected));
}

void TestLexer::stringContents_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("content");
    QTest::newRow("double quote in single quotes") << "'a\"b'"
                                                   << "a\"b";
    QTest::newRow("single quote in double quotes") << "\"it's\""
                                                   << "it's";
    QTest::newRow("unknown escape keeps char") << "\"\\q\""
                                               << "q";
    QTest::newRow("newline escape") << "\"a\\nb\""
                                    << "a\nb";
    QTest::newRow("tab escape") << "\"a\\tb\""
                                << "a\tb";
    QTest::newRow("escaped quote") << "\"a\\\"b\""
                                   << "a\"b";
    QTest::newRow("escaped backslash") << "\"a\\\\b\""
                                       << "a\\b";
    QTest::newRow("escaped single quote") << "'\\''"
                                          << "'";
    QTest::newRow("backslash at end") << "\"a\\"
                                      << "a";
    QTest::newRow("chinese content") << "\"你好，世界\""
                                     << "你好，世界";
    QTest::newRow("full-width digits stay in strings") << "\"１２\""
                                                       << "１２";
    // Short literals without escapes share one text per content; the rest are made one by one.
    const QString units64(64, QChar(0x5B57));
    QTest::newRow("64 units") << "\"" + units64 + "\"" << units64;
    QTest::newRow("65 units") << "\"" + units64 + "字\"" << units64 + "字";
    QTest::newRow("escape after 64 units") << "\"" + units64 + "\\n\"" << units64 + "\n";
    QTest::newRow("unterminated short") << "\"字字"
                                        << "字字";
}

void TestLexer::stringContents()
{
    QFETCH(QString, source);
    QFETCH(QString, content);
    const Lexer::TokenList tokens = lex(source);
    QCOMPARE(tokens.size(), 2);
    QCOMPARE(tokens.at(0).type, int(Lexer::StringLiteral));
    QCOMPARE(tokens.at(0).text, content);
}

void TestLexer::nextTokenKeepsLineBreaks()
{
    Lexer lexer;
    lexer.setSource(QStringLiteral("a // c\nb"));
    QList<int> types;
    for (;;) {
        const Lexer::Token token = lexer.nextToken();
        types << token.type;
        if (token.type == Lexer::EndOfInput)
            break;
    }
    QCOMPARE(
        types,
        (QList<int> {Lexer::Identifier, Lexer::LineBreak, Lexer::Identifier, Lexer::EndOfInput}));
}

void TestLexer::keywordTableIsComplete()
{
    const QHash<QString, int> &table = Lexer::keywordTable();
    QCOMPARE(table.size(), 41);
    QCOMPARE(table.value(QStringLiteral("拖放类")), int(Lexer::Identifier));
    QCOMPARE(table.value(QStringLiteral("计次循环")), int(Lexer::KeywordLoop));
    QVERIFY(!table.contains(QStringLiteral("全局")));
    // Every keyword standing alone lexes to its own kind.
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const Lexer::TokenList tokens = lex(it.key());
        QCOMPARE(tokens.size(), 2);
        QCOMPARE(tokens.at(0).type, it.value());
        QCOMPARE(tokens.at(0).text, it.key());
    }
}

void TestLexer::tokenizeMatchesNextToken()
{
    // tokenize() shares repeated texts; the tokens must be the same as one by one.
    const QString source = QStringLiteral("甲 = 甲 + 1\n乙(甲, 1, 0x1, \"甲\") 1 甲");
    Lexer single;
    single.setSource(source);
    QList<Lexer::Token> expected;
    for (;;) {
        const Lexer::Token token = single.nextToken();
        if (token.type != Lexer::LineBreak)
            expected << token;
        if (token.type == Lexer::EndOfInput)
            break;
    }
    const Lexer::TokenList tokens = lex(source);
    QCOMPARE(tokens.size(), expected.size());
    for (int i = 0; i < tokens.size(); ++i) {
        QCOMPARE(tokens.at(i).type, expected.at(i).type);
        QCOMPARE(tokens.at(i).text, expected.at(i).text);
        QCOMPARE(tokens.at(i).line, expected.at(i).line);
        QCOMPARE(tokens.at(i).column, expected.at(i).column);
    }
}

void TestLexer::tokenizeDoesNotReset()
{
    Lexer lexer;
    lexer.setSource(QStringLiteral("a b"));
    QCOMPARE(lexer.nextToken().text, QStringLiteral("a"));
    const Lexer::TokenList rest = lexer.tokenize();
    QCOMPARE(rest.size(), 2);
    QCOMPARE(rest.at(0).text, QStringLiteral("b"));
    lexer.setSource(QStringLiteral("c"));
    QCOMPARE(lexer.tokenize().at(0).text, QStringLiteral("c"));
}

void TestLexer::namesBeyondTheSharedTable()
{
    // The names of a thread's lists share strings across runs up to a bound, then the table
    // starts afresh: lists made before keep their texts, and every text stays right.
    const Lexer::TokenList before = lex(QStringLiteral("甲 乙 甲"));
    QString many;
    for (int i = 0; i < 70000; ++i)
        many += QStringLiteral("名") + QString::number(i) + QLatin1Char(' ');
    const Lexer::TokenList tokens = lex(many + QStringLiteral("名0 名69999"));
    QCOMPARE(tokens.size(), 70003);
    QCOMPARE(tokens.at(0).text, QStringLiteral("名0"));
    QCOMPARE(tokens.at(65536).text, QStringLiteral("名65536"));
    QCOMPARE(tokens.at(69999).text, QStringLiteral("名69999"));
    QCOMPARE(tokens.at(70000).text, QStringLiteral("名0"));
    QCOMPARE(tokens.at(70001).text, QStringLiteral("名69999"));
    const Lexer::TokenList after = lex(QStringLiteral("甲 乙"));
    QCOMPARE(before.at(0).text, QStringLiteral("甲"));
    QCOMPARE(before.at(2).text, QStringLiteral("甲"));
    QCOMPARE(after.at(1).text, QStringLiteral("乙"));
}

void TestLexer::namesOfOneHash()
{
    // Pairs of names that an unseeded 32-bit FNV-1a hash (the table's hash once) maps to one
    // value, the kind of names a hostile file repeats: each name keeps its own text, first met
    // and met again, whatever the table's hash makes of them.
    const QStringList names = {
        QStringLiteral("\u5683\u9dbd\u79d7"), QStringLiteral("\u587b\u56c0\u8594"),
        QStringLiteral("\u596c\u5803\u9edf"), QStringLiteral("\u5e6b\u80b1\u5fea"),
        QStringLiteral("\u610f\u50fc\u7aa6"), QStringLiteral("\u77a6\u9d30\u6623"),
        QStringLiteral("\u5975\u593e\u91fd"), QStringLiteral("\u7f18\u8281\u5709"),
        QStringLiteral("\u4ece\u9c93\u54f1"), QStringLiteral("\u5432\u8183\u90ed"),
    };
    const QString source
        = names.join(QLatin1Char(' ')) + QLatin1Char('\n') + names.join(QLatin1Char(' '));
    const Lexer::TokenList tokens = lex(source);
    QCOMPARE(tokens.size(), 2 * names.size() + 1);
    for (int i = 0; i < 2 * names.size(); ++i) {
        QCOMPARE(tokens.at(i).type, Lexer::Identifier);
        QCOMPARE(tokens.at(i).text, names.at(i % names.size()));
    }
}

// Names, numbers and short literals are shared texts that live as long as the process: a list
// handed on from the thread that made it keeps them after that thread has ended, a copy changed
// by its holder leaves the others alone, and an empty literal stays a null text as before.
void TestLexer::sharedTextsOutliveTheirThread()
{
    Lexer::TokenList tokens;
    std::unique_ptr<QThread> thread(QThread::create([&tokens] {
        tokens = lex(QStringLiteral("学生 = \"张三\" + 12 + \"张三\" + \"\" + 学生 + '李四'"));
    }));
    thread->start();
    QVERIFY(thread->wait(10000));
    thread.reset();
    QCOMPARE(
        kindsOf(tokens),
        split(QStringLiteral("43:学生 49:= 42:张三 44:+ 40:12 44:+ 42:张三 44:+ 42: 44:+ 43:学生 "
                             "44:+ 42:李四 77:")));
    QVERIFY(tokens.at(8).text.isNull());
    QString changed = tokens.at(2).text;
    changed.append(QStringLiteral("丰"));
    changed[0] = QChar(0x674E);
    QCOMPARE(changed, QStringLiteral("李三丰"));
    QCOMPARE(tokens.at(6).text, QStringLiteral("张三"));
    QCOMPARE(lex(QStringLiteral("\"张三\" 学生")).at(0).text, QStringLiteral("张三"));
    QCOMPARE(lex(QStringLiteral("\"张三\" 学生")).at(1).text, QStringLiteral("学生"));
}

void TestLexer::textsBeyondTheLastingBudget()
{
    // A thread's shared texts stop at a budget of a few megabytes; past it names are made as
    // ordinary texts and every one stays right, in the list that went past and in later lists.
    std::unique_ptr<QThread> thread(QThread::create([] {
        QString many;
        const int count = 120000;
        for (int i = 0; i < count; ++i)
            many += QStringLiteral("名称%1 ").arg(i, 10, 10, QLatin1Char('0'));
        const Lexer::TokenList tokens = lex(many + QStringLiteral("名称0000000007"));
        QCOMPARE(tokens.size(), count + 2);
        QCOMPARE(tokens.at(7).text, QStringLiteral("名称0000000007"));
        QCOMPARE(tokens.at(100000).text, QStringLiteral("名称0000100000"));
        QCOMPARE(tokens.at(count - 1).text, QStringLiteral("名称0000119999"));
        QCOMPARE(tokens.at(count).text, QStringLiteral("名称0000000007"));
        const Lexer::TokenList later = lex(QStringLiteral("名称0000119999 \"短\" 新名"));
        QCOMPARE(kindsOf(later), split(QStringLiteral("43:名称0000119999 42:短 43:新名 77:")));
    }));
    thread->start();
    QVERIFY(thread->wait(60000));
}

void TestLexer::metaTypesRegistered()
{
    Lexer lexer;
    lexer.setSource(QString());
    QVERIFY(QMetaType::type("QList<Lexer::Token>") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("QVector<Lexer::Token>") != QMetaType::UnknownType);
    const QVariant value = QVariant::fromValue(lex(QStringLiteral("a")).toList());
    QCOMPARE(value.value<QList<Lexer::Token>>().size(), 2);
    const QVariant vector = QVariant::fromValue(lex(QStringLiteral("a b")));
    QCOMPARE(vector.value<Lexer::TokenList>().size(), 3);
}

QTEST_GUILESS_MAIN(TestLexer)
#include "tst_lexer.moc"
