/*
 * Checks SyntaxHighlighter by turning the colours of a document into readable text and comparing
 * that with expected strings. Each token class gets a colour of its own, describe reads the
 * colours back from a block's layout, and Fixture joins the blocks' descriptions and their user
 * states. Tables cover colouring from scratch and comment lookup by position. The last test makes
 * edits in a live document and demands the same result as a fresh document holding the final text,
 * which shows that changes spread to the later lines they affect.
 */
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
    // The red channel carries the token class as a number from 1 to 12, and kindOf uses it as an
    // index. A new colour needs the next number here and a name at the same place in that table.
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
    // Red 4 gives "string", for example. Red 0 or anything above 12 gives "?", so a format that
    // uses none of the test colours shows up in the comparison and is not taken for uncoloured
    // text.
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
        // Ranges are spread over single characters first, so neighbouring ranges of one kind can
        // merge below and a later range wins where two overlap. Characters in no range keep an
        // empty kind.
        for (int i = range.start; i < range.start + range.length && i < text.size(); ++i)
            kinds[i] = kindOf(range.format);
    }
    QStringList runs;
    int i = 0;
    while (i < text.size()) {
        // Only uncoloured characters split runs or are dropped. Blanks inside a comment have the
        // comment's colour and stay in its run, while "x = 1 + 2" shrinks to "1/number 2/number".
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
        // The colours have to reach the formats before any text is highlighted, since describe can
        // read only the test colours.
        highlighter->applyColorsToFormats();
        document.setPlainText(text);
        // Colour at once: the pass a new highlighter schedules for itself waits for the event
        // loop, which most tests here do not run.
        highlighter->rehighlight();
    }

    QString lines() const
    {
        // A line without colours still adds an empty entry, so the separators keep line positions
        // visible: "var" followed by a string line gives " ⏎ " and then the string.
        QStringList out;
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            out.append(describe(b));
        return out.join(QStringLiteral(" ⏎ "));
    }

    // The user state is what a block hands to the next one, so it tells whether a comment or raw
    // string is still open at the line's end.
    QString states() const
    {
        QStringList out;
        for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
            out.append(QString::number(b.userState()));
        return out.join(QLatin1Char(','));
    }
};

} // namespace

// There is no shared setup: each test builds its own Fixture, so the tests can run singly or in
// any order.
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
    void editsMatchAFullRehighlight_data();
    void editsMatchAFullRehighlight();
};

void TestHighlighter::colouring_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The rows show these states: 0 for nothing open, 1 for an open block comment, 100 plus the
    // number of hyphens for an open raw string, and 133 for a prefix R at the line's end. Because
    // 33 hyphens start no raw string, 133 cannot also mean an open one.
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
    // Keywords need a word boundary, and Chinese characters count as word characters, so a keyword
    // inside a longer word stays plain.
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
    // Constants, unlike keywords, match inside longer words: the second match is coloured and the
    // character after it is left plain.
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
    // The closing mark needs the same two hyphens as the opening. The second line's )" is
    // therefore content and the state stays 102 until )--" brings it back to 0.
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
    // A prefix waits for one line only. If that line does not begin with a quote, it is coloured
    // as usual and its state returns to 0.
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
    // The u8 and L prefixes leave the R that follows them in force, though only the part from R on
    // is coloured. In the row with a name before R, the R belongs to the name and just the quoted
    // part is a string.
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
    // The states are compared as well because the colours alone do not show what the last line
    // leaves open.
    QCOMPARE(fixture.states(), states);
}

void TestHighlighter::keywordFormatIsBoldCommentItalic()
{
    const Fixture fixture(QStringLiteral("如果 // x"));
    const QVector<QTextLayout::FormatRange> formats = fixture.document.begin().layout()->formats();
    // The flags keep the test from passing when the loop meets no keyword or no comment at all.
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
    // The name is a built-in command already, so it is not stored a second time.
    QCOMPARE(fixture.highlighter->extraCommandNames.size(), before);
    // The repeated name must be stored once. The colours checked afterwards change without a
    // rehighlight call from the test, so addCommandNames itself has to recolour the document.
    fixture.highlighter->addCommandNames({QStringLiteral("我的命令"), QStringLiteral("我的命令")});
    QCOMPARE(fixture.highlighter->extraCommandNames, QStringList {QStringLiteral("我的命令")});
    QCOMPARE(fixture.lines(), QStringLiteral("我的命令/function 1/number"));
}

void TestHighlighter::componentPattern()
{
    // No names give an empty pattern. Otherwise each name is escaped, so the dot in "a.b" matches
    // only a dot, and the class at the end lets a name run on through digits, letters, underscores
    // and Chinese characters.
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
    // The line has 12 characters, so column 12 is the place after the last one. It counts as
    // inside, because text typed there would join the comment.
    QTest::newRow("at the end of a line comment") << lineComment << 1 << 12 << true;
    const QString closed = QStringLiteral("a\nx /* (y) */ z");
    QTest::newRow("inside a closed block comment") << closed << 1 << 6 << true;
    QTest::newRow("after a closed block comment") << closed << 1 << 14 << false;
    QTest::newRow("line opened by an earlier block comment")
        << QStringLiteral("/* a\nb (c)\n*/") << 1 << 3 << true;
    QTest::newRow("after the closing of an earlier comment")
        << QStringLiteral("/* a\nb */ (c)") << 1 << 6 << false;
    // The middle line begins in the comment but ends with state 0, so the line below it starts
    // outside.
    QTest::newRow("a closing line of its own ends the comment")
        << QStringLiteral("/* a\n*/\nb (c)") << 2 << 3 << false;
    // Column 9 is the bracket after the closed string. The slashes at columns 4 and 5 are string
    // content and must not turn the rest of the line into a comment.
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
    // isInComment takes a position in the whole document, so the block's start is added to the
    // column.
    const int position = fixture.document.findBlockByNumber(line).position() + column;
    QCOMPARE(fixture.highlighter->isInComment(position), expected);
    // Both values lie just outside the valid positions: characterCount includes the final
    // paragraph separator, so the last position is one less. The answer there must be false.
    QVERIFY(!fixture.highlighter->isInComment(-1));
    QVERIFY(!fixture.highlighter->isInComment(fixture.document.characterCount()));
}

namespace {

// Every token class, and comments and raw strings over lines.
const char editedFixture[] = "// 注释 如果\n"
                             "整数 计数 = 10\n"
                             "文本 标题 = \"如果 // 不是注释\" + '单'\n"
                             "函数 计算总和(整数 a, 小数 b) {\n"
                             "    如果 (a ≥ 3.14) {\n"
                             "        信息框(计算总和(1), \"x\")\n"
                             "        按钮1.标题 = #换行符 + 换行符号\n"
                             "    }\n"
                             "    /* 块注释\n"
                             "    仍是注释 */ 返回 0\n"
                             "    输出(R\"--(原样 \"文本\")--\")\n"
                             "}\n"
                             "函数 按钮1.单击() {\n"
                             "    我的(x1, 2)\n"
                             "}";

// One edit: `removed` characters at the first `anchor` (plus `offset`) replaced by `added`; an
// empty anchor undoes the last edit.
struct TextEdit
{
    QString anchor;
    int offset = 0;
    int removed = 0;
    QString added;
};

} // namespace

// addColumn and QFETCH accept only types known to Qt's meta-type system, and the declaration has
// to stand outside the namespace.
Q_DECLARE_METATYPE(QVector<TextEdit>)

void TestHighlighter::editsMatchAFullRehighlight_data()
{
    QTest::addColumn<QVector<TextEdit>>("edits");
    // A line after the edited one, as the edits leave it: the change reached it.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");

    QString pasted;
    for (int i = 0; i < 30; ++i)
        pasted += QStringLiteral("整数 贴%1 = 取文本长度(\"/*\") // %1\n").arg(i);

    QTest::newRow("block comment opened") << QVector<TextEdit> {{"整数 计数", 0, 0, "/* "}} << 5
                                          << "        信息框(计算总和(1), \"x\")/comment";
    QTest::newRow("block comment opened, then undone")
        << QVector<TextEdit> {{"整数 计数", 0, 0, "/* "}, {}} << 5
        << "信息框/function 计算总和/userFunction 1/number \"x\"/string";
    QTest::newRow("block comment left open")
        << QVector<TextEdit> {{"注释 */", 3, 2, ""}} << 11 << "}/comment";
    // The comment now ends on its first line, so block 9 must lose the comment colour it began
    // with although its own text is unchanged.
    QTest::newRow("block comment closed earlier")
        << QVector<TextEdit> {{"块注释", 0, 0, "*/ "}} << 9 << "返回/keyword 0/number";
    QTest::newRow("raw string left open")
        << QVector<TextEdit> {{")--\")", 0, 4, ""}} << 12 << "函数 按钮1.单击() {/string";
    QTest::newRow("raw-string prefix at a line's end")
        << QVector<TextEdit> {{"= 10", 4, 0, " R"}} << 2
        << "文本/type 标题/variable \"如果 // 不是注释\"/string '单'/string";
    // The inserted line break moves the later lines down by one, so block 4 is the function line
    // that was block 3. No )" comes before its end, so it is all string.
    QTest::newRow("raw string opened on the line after its prefix")
        << QVector<TextEdit> {{"= 10", 4, 0, " R\n\"(如果"}} << 4
        << "函数 计算总和(整数 a, 小数 b) {/string";
    QTest::newRow("keyword typed on") << QVector<TextEdit> {{"如果 (a", 2, 0, "x"}} << 4
                                      << "如果x/userFunction ≥/operator 3.14/number";
    // The new quote pairs with the one that used to open "x". The quote left over at the end has
    // no partner and stays uncoloured.
    QTest::newRow("quote opened in a call") << QVector<TextEdit> {{"计算总和(1)", 0, 0, "\""}} << 5
                                            << "信息框/function \"计算总和(1), \"/string";
    QTest::newRow("many lines pasted")
        << QVector<TextEdit> {{"函数 按钮1", 0, 0, pasted}} << 20
        << "整数/type 贴8/variable 取文本长度/function \"/*\"/string // 8/comment";
    // The 46 characters are three whole lines with their line breaks: 29, 6 and 11. The comment's
    // opening goes with them, so its former second line moves up to block 6 and starts outside a
    // comment.
    QTest::newRow("lines across the comment deleted")
        << QVector<TextEdit> {{"        按钮1", 0, 46, ""}} << 6 << "返回/keyword 0/number";
    // The length is taken from the decoded string, because cursor positions count UTF-16 units and
    // the UTF-8 bytes are more.
    QTest::newRow("everything replaced")
        << QVector<TextEdit> {{"// 注释", 0, int(QString::fromUtf8(editedFixture).size()),
                               "/*\n如果\n*/ 如果"}}
        << 2 << "*//comment 如果/keyword";
}

void TestHighlighter::editsMatchAFullRehighlight()
{
    QFETCH(QVector<TextEdit>, edits);
    QFETCH(int, line);
    QFETCH(QString, expected);
    Fixture edited(QString::fromUtf8(editedFixture));
    // A document reports its edits once it has a layout, as an editor's has. A new highlighter
    // colours its document once more on the next turn of the event loop and leaves edits before
    // it alone; after it, each edit colours what it touched.
    edited.document.documentLayout();
    QCoreApplication::processEvents();
    for (const TextEdit &edit : qAsConst(edits)) {
        if (edit.anchor.isEmpty()) {
            edited.document.undo();
            continue;
        }
        // An index in the plain text is also a document position here, since each block break
        // counts as one character in both.
        const int at = edited.document.toPlainText().indexOf(edit.anchor);
        QVERIFY2(at >= 0, qPrintable(edit.anchor));
        QTextCursor cursor(&edited.document);
        cursor.setPosition(at + edit.offset);
        // The selection covers the characters to remove and insertText replaces it, so one call
        // serves for inserting, deleting and replacing, and a single undo takes it back.
        cursor.setPosition(at + edit.offset + edit.removed, QTextCursor::KeepAnchor);
        cursor.insertText(edit.added);
    }
    // Only the lines the edits touched, and those whose state changed, were coloured again.
    const Fixture fresh(edited.document.toPlainText());
    QCOMPARE(edited.lines(), fresh.lines());
    QCOMPARE(edited.states(), fresh.states());
    const QTextBlock block = edited.document.findBlockByNumber(line);
    // A line that lost its colours has an empty description; its plain text is compared instead,
    // so the failure message shows which line it was.
    QCOMPARE(describe(block).isEmpty() ? block.text() : describe(block), expected);
}

QTEST_MAIN(TestHighlighter)
#include "tst_highlighter.moc"
