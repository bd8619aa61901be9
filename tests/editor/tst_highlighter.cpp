#include "syntaxhighlighter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

namespace {

// Colours that tell every token class apart (the defaults share one for components and
// variables).
SyntaxColors distinctColors()
{
    SyntaxColors colors;
    colors.keyword = QColor(1, 0, 0);
    colors.type = QColor(2, 0, 0);
    colors.function = QColor(3, 0, 0);
    colors.string = QColor(4, 0, 0);
    colors.number = QColor(5, 0, 0);
    colors.comment = QColor(6, 0, 0);
    colors.constant = QColor(7, 0, 0);
    colors.component = QColor(8, 0, 0);
    colors.variable = QColor(9, 0, 0);
    colors.userFunction = QColor(10, 0, 0);
    colors.memberEvent = QColor(11, 0, 0);
    colors.operatorColor = QColor(12, 0, 0);
    return colors;
}

QString kindOf(const QTextCharFormat &format)
{
    static const char *const names[]
        = {"",         "keyword",   "type",     "function",     "string", "number",  "comment",
           "constant", "component", "variable", "userFunction", "member", "operator"};
    const int red = format.foreground().color().red();
    return red > 0 && red <= 12 ? QLatin1String(names[red]) : QStringLiteral("?");
}

// The coloured runs of a block as "text/kind", separated by blanks; runs of one kind that touch
// are one run.
QString describe(const QTextBlock &block)
{
    const QString text = block.text();
    QVector<QString> kinds(text.size());
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        for (int i = range.start; i < range.start + range.length && i < text.size(); ++i)
            kinds[i] = kindOf(range.format);
    }
    QStringList runs;
    int i = 0;
    while (i < text.size()) {
        if (kinds[i].isEmpty()) {
            ++i;
            continue;
        }
        int j = i;
        while (j < text.size() && kinds[j] == kinds[i])
            ++j;
        runs.append(text.mid(i, j - i) + QLatin1Char('/') + kinds[i]);
        i = j;
    }
    return runs.join(QLatin1Char(' '));
}

struct Fixture
{
    QTextDocument document;
    SyntaxHighlighter *highlighter;

    explicit Fixture(const QString &text)
    {
        highlighter = new SyntaxHighlighter(&document);
        highlighter->colors = distinctColors();
        highlighter->applyColorsToFormats();
        document.setPlainText(text);
        highlighter->rehighlight();
    }

    QString lines() const
    {
        QStringList out;
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            out.append(describe(b));
        return out.join(QStringLiteral(" ⏎ "));
    }

    QString states() const
    {
        QStringList out;
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            out.append(QString::number(b.userState()));
        return out.join(QLatin1Char(','));
    }
};

} // namespace

class TestHighlighter : public QObject
{
    Q_OBJECT

private slots:
    void colouring_data();
    void colouring();
    void keywordFormatIsBoldCommentItalic();
    void addCommandNames();
    void componentPattern();
    void isInComment_data();
    void isInComment();
};

void TestHighlighter::colouring_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("states");

    QTest::newRow("keyword, operator, number") << "如果 x ≥ 10"
                                               << "如果/keyword ≥/operator 10/number"
                                               << "0";
    QTest::newRow("ASCII operators are not coloured") << "x = 1 + 2"
                                                      << "1/number 2/number"
                                                      << "0";
    QTest::newRow("keyword in a string") << "\"如果\""
                                         << "\"如果\"/string"
                                         << "0";
    QTest::newRow("keyword after //") << "x // 如果"
                                      << "// 如果/comment"
                                      << "0";
    QTest::newRow("CJK neighbours are word characters") << "如果是 是如果"
                                                        << ""
                                                        << "0";
    QTest::newRow("closed block comment") << "/* a */ 如果"
                                          << "/* a *//comment 如果/keyword"
                                          << "0";
    QTest::newRow("block comment over three lines")
        << "/* 如果\n仍是注释\nx */ 如果"
        << "/* 如果/comment ⏎ 仍是注释/comment ⏎ x *//comment 如果/keyword"
        << "1,1,0";
    QTest::newRow("// inside a string starts no comment") << "输出(\"a // b\")"
                                                          << "输出/function \"a // b\"/string"
                                                          << "0";
    QTest::newRow("a comment after a string holding //") << "x = \"http://a\" // 如果"
                                                         << "\"http://a\"/string // 如果/comment"
                                                         << "0";
    QTest::newRow("quote inside a block comment") << "/* \"如果\" */"
                                                  << "/* \"如果\" *//comment"
                                                  << "0";
    QTest::newRow("function definition")
        << "函数 计算总和(整数 a, 整数 b)"
        << "函数/keyword 计算总和/userFunction 整数/type a/variable 整数/type b/variable"
        << "0";
    QTest::newRow("event handler definition") << "函数 按钮1.单击()"
                                              << "函数/keyword 按钮1/component 单击/member"
                                              << "0";
    QTest::newRow("built-in command and user function")
        << "信息框(计算总和(1))"
        << "信息框/function 计算总和/userFunction 1/number"
        << "0";
    QTest::newRow("constants without boundary") << "x#换行符y 换行符号"
                                                << "#换行符/constant 换行符/constant"
                                                << "0";
    QTest::newRow("numbers") << "3.14 42 x1"
                             << "3.14/number 42/number"
                             << "0";
    QTest::newRow("declaration") << "文本 标题[]"
                                 << "文本/type 标题/variable"
                                 << "0";
    QTest::newRow("member after a dot") << "按钮1.标题 = 1"
                                        << "按钮1/component 标题/member 1/number"
                                        << "0";

    QTest::newRow("raw string") << "x = R\"(a \"b\" // c)\";"
                                << "R\"(a \"b\" // c)\"/string"
                                << "0";
    QTest::newRow("raw string with delimiter") << "R\"--(a)\" )--\" 1"
                                               << "R\"--(a)\" )--\"/string 1/number"
                                               << "0";
    QTest::newRow("open raw string over lines")
        << "x = R\"(abc\n如果\nx)\" 如果"
        << "R\"(abc/string ⏎ 如果/string ⏎ x)\"/string 如果/keyword"
        << "100,100,0";
    QTest::newRow("open raw string with two hyphens")
        << "R\"--(a\n)\"\n)--\""
        << "R\"--(a/string ⏎ )\"/string ⏎ )--\"/string"
        << "102,102,0";
    QTest::newRow("33 hyphens make no raw string") << "R\"" + QString(33, QLatin1Char('-')) + "(a"
                                                   << ""
                                                   << "0";
    QTest::newRow("prefix R at the line end") << "x = R\n\"(abc)\" 1"
                                              << "R/string ⏎ \"(abc)\"/string 1/number"
                                              << "133,0";
    QTest::newRow("prefix R then an ordinary line") << "x = R\n如果 1"
                                                    << "R/string ⏎ 如果/keyword 1/number"
                                                    << "133,0";
    QTest::newRow("user( is no raw string") << "user(1)\n如果"
                                            << "user/userFunction 1/number ⏎ 如果/keyword"
                                            << "0,0";
    QTest::newRow("ptr( is no raw string") << "ptr(\"x\")"
                                           << "ptr/userFunction \"x\"/string"
                                           << "0";
    QTest::newRow("word ending in r at the line end") << "var\n\"(x)\""
                                                      << " ⏎ \"(x)\"/string"
                                                      << "0,0";
    QTest::newRow("lower-case r opens nothing") << "r\"(x)\""
                                                << "\"(x)\"/string"
                                                << "0";
    QTest::newRow("u8 prefix") << "u8R\"(x)\""
                               << "R\"(x)\"/string"
                               << "0";
    QTest::newRow("L prefix") << "LR\"(x)\""
                              << "R\"(x)\"/string"
                              << "0";
    QTest::newRow("name before R") << "aR\"(x)\""
                                   << "\"(x)\"/string"
                                   << "0";
}

void TestHighlighter::colouring()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(QString, states);
    const Fixture fixture(text);
    QCOMPARE(fixture.lines(), expected);
    QCOMPARE(fixture.states(), states);
}

void TestHighlighter::keywordFormatIsBoldCommentItalic()
{
    const Fixture fixture(QStringLiteral("如果 // x"));
    const QVector<QTextLayout::FormatRange> formats = fixture.document.begin().layout()->formats();
    bool sawKeyword = false;
    bool sawComment = false;
    for (const QTextLayout::FormatRange &range : formats) {
        if (kindOf(range.format) == QLatin1String("keyword")) {
            QCOMPARE(range.format.fontWeight(), int(QFont::Bold));
            sawKeyword = true;
        }
        if (kindOf(range.format) == QLatin1String("comment")) {
            QVERIFY(range.format.fontItalic());
            sawComment = true;
        }
    }
    QVERIFY(sawKeyword && sawComment);
}

void TestHighlighter::addCommandNames()
{
    Fixture fixture(QStringLiteral("我的命令(1)"));
    QCOMPARE(fixture.lines(), QStringLiteral("我的命令/userFunction 1/number"));
    const int before = fixture.highlighter->extraCommandNames.size();
    fixture.highlighter->addCommandNames({QStringLiteral("信息框")});
    QCOMPARE(fixture.highlighter->extraCommandNames.size(), before);
    fixture.highlighter->addCommandNames({QStringLiteral("我的命令"), QStringLiteral("我的命令")});
    QCOMPARE(fixture.highlighter->extraCommandNames, QStringList {QStringLiteral("我的命令")});
    QCOMPARE(fixture.lines(), QStringLiteral("我的命令/function 1/number"));
}

void TestHighlighter::componentPattern()
{
    QCOMPARE(SyntaxHighlighter::buildComponentPattern({}), QString());
    QCOMPARE(
        SyntaxHighlighter::buildComponentPattern({QStringLiteral("a.b"), QStringLiteral("c(")}),
        QStringLiteral("(?:a\\.b|c\\()[0-9A-Za-z_\\x{4e00}-\\x{9fff}]*"));
    const Fixture fixture(QStringLiteral("标签_标题 = 超级文本框2"));
    QCOMPARE(fixture.lines(), QStringLiteral("标签_标题/component 超级文本框2/component"));
}

void TestHighlighter::isInComment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line"); // 0-based block
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("expected");

    // The second line of each document is the one asked about.
    const QString lineComment = QStringLiteral("整数 a = 1\nb = 2 // (x)");
    QTest::newRow("before //") << lineComment << 1 << 2 << false;
    QTest::newRow("inside // text") << lineComment << 1 << 9 << true;
    QTest::newRow("at the end of a line comment") << lineComment << 1 << 12 << true;
    const QString closed = QStringLiteral("a\nx /* (y) */ z");
    QTest::newRow("inside a closed block comment") << closed << 1 << 6 << true;
    QTest::newRow("after a closed block comment") << closed << 1 << 14 << false;
    QTest::newRow("line opened by an earlier block comment")
        << QStringLiteral("/* a\nb (c)\n*/") << 1 << 3 << true;
    QTest::newRow("after the closing of an earlier comment")
        << QStringLiteral("/* a\nb */ (c)") << 1 << 6 << false;
    QTest::newRow("a closing line of its own ends the comment")
        << QStringLiteral("/* a\n*/\nb (c)") << 2 << 3 << false;
    QTest::newRow("// inside a string") << QStringLiteral("a\n输出(\"//\") (x)") << 1 << 9 << false;
    QTest::newRow("the column of line 2 is no position of line 1")
        << QStringLiteral("x // comment on line one\nabc") << 1 << 1 << false;
}

void TestHighlighter::isInComment()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(bool, expected);
    const Fixture fixture(text);
    // Highlight a different block last, so that no answer leans on the ranges of the line
    // coloured last.
    fixture.highlighter->rehighlightBlock(fixture.document.begin());
    const int position = fixture.document.findBlockByNumber(line).position() + column;
    QCOMPARE(fixture.highlighter->isInComment(position), expected);
    QVERIFY(!fixture.highlighter->isInComment(-1));
    QVERIFY(!fixture.highlighter->isInComment(fixture.document.characterCount()));
}

QTEST_MAIN(TestHighlighter)
#include "tst_highlighter.moc"
