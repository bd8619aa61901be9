/*
 * Data-driven Qt tests for a source checker that reports bracket, quote, property-assignment and
 * unknown-command issues with line and column. Every list of issues is flattened to
 * "line:column:message" strings and compared as a whole, so a row fixes position, wording and
 * reporting order together. The data functions feed text to the matching test functions, which
 * call the bracket pass, the property pass, the value classifier or the full check. The table of
 * known names is built once for the whole process from a replaceable provider, so a test that
 * swaps the provider must reset the tables and put the first provider back.
 */
#include "catalogue.h"
#include "namecatalogue.h"
#include "sourcecheck.h"

#include <QFile>
#include <QtTest>

namespace {

// The message goes in last, so a percent sign inside it can't be taken for a placeholder of the
// position.
QString row(int line, int column, const QString &message)
{
    return QStringLiteral("%1:%2:%3").arg(line).arg(column).arg(message);
}

// Order is kept and nothing is sorted, which lets the expected lists check the order in which
// issues are reported.
QStringList rows(const QList<ZqSyntaxIssue> &issues)
{
    QStringList list;
    for (const ZqSyntaxIssue &issue : issues)
        list.append(row(issue.line, issue.column, issue.message));
    return list;
}

QString extraCloser(const QString &c)
{
    return QStringLiteral("多余的右括号「%1」，没有匹配的左括号").arg(c);
}

QString unclosed(const QString &c)
{
    return QStringLiteral("未闭合的左括号「%1」").arg(c);
}

// Each arg call fills the lowest placeholder number still left, so the calls must stay in the
// order %1 to %6. The first position repeats the one the issue itself carries.
QString mismatch(int line, int column, const QString &c, int openLine, int openColumn,
                 const QString &open)
{
    return QStringLiteral("第 %1 行第 %2 列：括号不匹配：此处为「%3」，与第 %4 行第 %5 列的「%6」"
                          "种类不同，无法成对。请检查是否混用了 ()、[]、{}，或存在多余的右括号。")
        .arg(line)
        .arg(column)
        .arg(c)
        .arg(openLine)
        .arg(openColumn)
        .arg(open);
}

QString unknown(const QString &name)
{
    return QStringLiteral("未识别的命令或函数「%1」（请检查拼写；自定义函数需先在本项目其它 "
                          ".zc/.zpp 中定义）")
        .arg(name);
}

// The two-argument arg call replaces both placeholders in one pass, so text in the left side that
// looks like a placeholder is not replaced again by the kind.
QString textProperty(int line, const QString &left, const QString &kind)
{
    return QStringLiteral(
               "第 %1 行：「%2」为文本类属性，不能赋值%3（请使用引号字符串或 到文本(...) "
               "等）。")
        .arg(line)
        .arg(left, kind);
}

QString numericProperty(int line, const QString &left, const QString &kind)
{
    return QStringLiteral("第 %1 行：「%2」为数值类属性，不能赋值%3。").arg(line).arg(left, kind);
}

QString logicalProperty(int line, const QString &left, const QString &kind)
{
    return QStringLiteral("第 %1 行：「%2」为逻辑类属性，只能使用 真 或 假（当前为%3）。")
        .arg(line)
        .arg(left, kind);
}

} // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase first, and pairs a
// slot with the one of the same name ending in _data. As the class lives in a .cpp file, the moc
// include at the end is needed.
class TestSourceCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bracketBalance_data();
    void bracketBalance();
    void crLfGivesTheSamePositions();
    void checkSource_data();
    void checkSource();
    void knownNames();
    void propertyAssignments_data();
    void propertyAssignments();
    void classifyPropertyValue_data();
    void classifyPropertyValue();
    void validFileGivesNothing();
};

// The four entries cover a member command, a command with its parameter list, a name ending in a
// dot and a blank. The provider must be set before the reset, because tables already built would
// not ask it.
void TestSourceCheck::initTestCase()
{
    setSupportLibraryCommandNamesProvider([] {
        return QStringList {QStringLiteral("HTTP类.设置代理"),
                            QStringLiteral("网络请求(文本 网址)"), QStringLiteral("尾点."),
                            QStringLiteral("  ")};
    });
    resetSourceCheckerTablesForTests();
}

// Lines and columns count from 1. An empty expected list means the text is balanced, and
// bracketBalance relies on that for its second comparison as well.
void TestSourceCheck::bracketBalance_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("balanced") << QStringLiteral("如果 (a[1]) {\n  输出(b)\n}") << QStringList();
    QTest::newRow("extra closer") << QStringLiteral(")")
                                  << QStringList {row(1, 1, extraCloser(")"))};
    QTest::newRow("( then ]") << QStringLiteral("(]")
                              << QStringList {row(1, 2, mismatch(1, 2, "]", 1, 1, "("))};
    // The closing brace uses up the round bracket on top of the stack, not the brace below it. So
    // the bracket at column 1 is still open at the end and gives a second issue, while the round
    // one gets no issue of its own.
    QTest::newRow("{ ( }") << QStringLiteral("{(}")
                           << QStringList {
                                  row(1, 3,
                                      "第 1 行第 3 列：花括号「}」出现时仍有未闭合的圆括号「(」。"
                                      "请检查是否少写了「)」，或多写了「}」。"),
                                  row(1, 1, unclosed("{"))};
    // One issue is expected, not two: the wrong closer also takes the open brace off the stack, so
    // it is not reported again as unclosed.
    QTest::newRow("{ )") << QStringLiteral("{\n  输出)")
                         << QStringList {
                                row(2, 5,
                                    "第 2 行第 5 列：圆括号「)」不能与此前的花括号「{」配对"
                                    "（「)」只应与「(」成对）。常见原因是「输出(...)」等调用的"
                                    "圆括号多写或少写，导致后面的括号整体错位；请从本行向上检查"
                                    "圆括号与花括号是否成对。")};
    QTest::newRow("[ )") << QStringLiteral("a[1)")
                         << QStringList {row(1, 4,
                                             "第 1 行第 4 列：圆括号「)」与方括号「[」不能配对，"
                                             "请检查是否把数组下标与函数调用的括号写混。")};
    QTest::newRow("[ }") << QStringLiteral("[}")
                         << QStringList {row(1, 2,
                                             "第 1 行第 2 列：花括号「}」与方括号「[」不能配对，"
                                             "请检查数组与代码块的括号是否匹配。")};
    // This pair uses the general mismatch wording, as "(]" does. The pairs in the four rows above
    // have messages of their own.
    QTest::newRow("{ ]") << QStringLiteral("{\n]")
                         << QStringList {row(2, 1, mismatch(2, 1, "]", 1, 1, "{"))};
    // Brackets left open are reported in the order they were opened, outermost first, after the
    // whole text has been read.
    QTest::newRow("unclosed from bottom to top")
        << QStringLiteral("{\n  (\n [")
        << QStringList {row(1, 1, unclosed("{")), row(2, 3, unclosed("(")),
                        row(3, 2, unclosed("["))};
    QTest::newRow("brackets in string") << QStringLiteral("输出(\"(]{\")") << QStringList();
    QTest::newRow("brackets after //") << QStringLiteral("a = 1 // ((]\n") << QStringList();
    // If the slashes started a comment here, the closing quote would be lost and a quote issue
    // would appear. Just the round bracket at column 3 is open.
    QTest::newRow("// inside string")
        << QStringLiteral("输出(\"//\"") << QStringList {row(1, 3, unclosed("("))};
    QTest::newRow("escaped quote") << QStringLiteral("输出(\"a\\\"(\")") << QStringList();
    // The text ends in two backslashes and a quote. The first backslash escapes the second, so the
    // quote does close the string.
    QTest::newRow("escaped backslash") << QStringLiteral("输出(\"a\\\\\")") << QStringList();
    QTest::newRow("string spans lines") << QStringLiteral("输出(\"a\n(b\")") << QStringList();
    QTest::newRow("open string at last line")
        << QStringLiteral("a\nbc \"(x") << QStringList {row(2, 6, "字符串的双引号未闭合")};
    // The last line has no characters, so the column stays at 1 instead of falling to 0. The quote
    // issue comes before the unclosed brackets.
    QTest::newRow("open string, empty last line")
        << QStringLiteral("{\"abc\n")
        << QStringList {row(2, 1, "字符串的双引号未闭合"), row(1, 1, unclosed("{"))};
    // Comments as the lexer reads them: brackets and quotes inside are no code.
    QTest::newRow("brackets and quotes in block comments")
        << QStringLiteral("/* ( it's \" */\n输出(1) /* ] */ )")
        << QStringList {row(2, 15, extraCloser(")"))};
    // Block comments nest: the first end mark closes the inner comment, so the round bracket at
    // column 14 is still comment text and the closer at column 19 is the first code.
    QTest::newRow("nested block comment")
        << QStringLiteral("/* a /* b */ ( */ ]") << QStringList {row(1, 19, extraCloser("]"))};
    QTest::newRow("block comment spans lines, columns go on")
        << QStringLiteral("x /* (\n  '\n */ (") << QStringList {row(3, 5, unclosed("("))};
    // A comment that never ends is no issue in itself, and it swallows the quote on the next line.
    QTest::newRow("unterminated block comment runs to the end")
        << QStringLiteral("a(1) /* (\n\"") << QStringList();
    QTest::newRow("quotes in line comments, full-width and ÷ slashes")
        << QStringLiteral("a // it's\nb ／／ \"(\nc ÷÷ '\nd /／ (") << QStringList();
    QTest::newRow("one full-width slash is no comment")
        << QStringLiteral("a ／ (") << QStringList {row(1, 5, unclosed("("))};
    QTest::newRow("comment marks inside strings")
        << QStringLiteral("输出(\"/*\") (\n输出('//') ]")
        << QStringList {row(2, 10, mismatch(2, 10, "]", 1, 10, "("))};
    QTest::newRow("tab counts one")
        << QStringLiteral("\t\t)") << QStringList {row(1, 3, extraCloser(")"))};
    // Columns count UTF-16 code units, as QString does. The first character takes two of them, so
    // the bracket is at column 3.
    QTest::newRow("surrogate pair counts two")
        << QStringLiteral("𠀀)") << QStringList {row(1, 3, extraCloser(")"))};
    // Full-width brackets are the lexer's spellings of the ASCII ones.
    QTest::newRow("full-width balanced")
        << QStringLiteral("函数 甲（） ｛\n  列表【1】 = 乙［2］\n｝") << QStringList();
    // A full-width opener pairs with an ASCII closer. In the mismatch message both brackets appear
    // as they are spelled in the source.
    QTest::newRow("full-width mixed with ASCII")
        << QStringLiteral("输出（1)\n{ 】")
        << QStringList {row(2, 3, mismatch(2, 3, "】", 2, 1, "{"))};
    QTest::newRow("full-width extra closer")
        << QStringLiteral("a）") << QStringList {row(1, 2, extraCloser("）"))};
    QTest::newRow("full-width unclosed")
        << QStringLiteral("｛\n【")
        << QStringList {row(1, 1, unclosed("｛")), row(2, 1, unclosed("【"))};
    // This message has fixed ASCII brackets in its wording, so it reads the same for full-width
    // source, unlike the general mismatch text.
    QTest::newRow("full-width } with (")
        << QStringLiteral("（｝")
        << QStringList {row(1, 2,
                            "第 1 行第 2 列：花括号「}」出现时仍有未闭合的圆括号「(」。"
                            "请检查是否少写了「)」，或多写了「}」。")};
    // Single-quoted texts are strings, as in the lexer.
    QTest::newRow("brackets in single quotes")
        << QStringLiteral("输出('(第一个')") << QStringList();
    QTest::newRow("double quote in single quotes") << QStringLiteral("输出('\"')") << QStringList();
    QTest::newRow("single quote in double quotes")
        << QStringLiteral("输出(\"'(\")") << QStringList();
    QTest::newRow("escaped single quote") << QStringLiteral("输出('a\\'(')") << QStringList();
    QTest::newRow("open single-quoted string")
        << QStringLiteral("x = 'abc") << QStringList {row(1, 8, "字符串的单引号未闭合")};
}

// The second comparison ties hasBracketOrQuoteIssue to the bracket pass: it must recognise each
// non-empty result here, since checkSource expects such an issue to suppress the later checks.
void TestSourceCheck::bracketBalance()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const QList<ZqSyntaxIssue> issues = checkBracketBalance(text);
    QCOMPARE(rows(issues), expected);
    QCOMPARE(hasBracketOrQuoteIssue(issues), !expected.isEmpty());
}

void TestSourceCheck::crLfGivesTheSamePositions()
{
    const QString lf = QStringLiteral("甲(\n  ]\n\"x\n)");
    QString crlf = lf;
    crlf.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    QCOMPARE(rows(checkBracketBalance(crlf)), rows(checkBracketBalance(lf)));
    QCOMPARE(rows(checkBracketBalance(crlf)),
             (QStringList {row(2, 3, mismatch(2, 3, "]", 1, 2, "(")),
                           row(4, 1, "字符串的双引号未闭合")}));
}

// Expected order is bracket and quote issues alone if there are any, otherwise property issues and
// then unknown names, each group from top to bottom.
void TestSourceCheck::checkSource_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("knownNames");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    const QStringList none;
    QTest::newRow("bracket issue hides the rest")
        << "a.zc" << none << QStringLiteral("按钮1.标题 = 100\n未知命令(1\n")
        << QStringList {row(2, 5, unclosed("("))};
    QTest::newRow("quote issue hides the rest")
        << "a.zc" << none << QStringLiteral("未知命令(1)\n输出(\"a)")
        << QStringList {row(2, 6, "字符串的双引号未闭合"), row(2, 3, unclosed("("))};
    QTest::newRow("unknown command") << "a.zc" << none << QStringLiteral("\n  未知命令(1)")
                                     << QStringList {row(2, 3, unknown("未知命令"))};
    QTest::newRow("built-in and keyword")
        << "a.zc" << none << QStringLiteral("如果 (真) {\n  输出(到文本(1))\n}") << QStringList();
    // The catalogue knows this member by its qualified name, 窗口.居中, so the bare name is still
    // unknown. Support-library members differ: they are known by both names.
    QTest::newRow("catalogue member with call suffix")
        << "a.zc" << none << QStringLiteral("居中()") << QStringList {row(1, 1, unknown("居中"))};
    // Spaces may stand between name and bracket, and the issue points at the start of the name.
    QTest::newRow("name apart from its (") << "a.zc" << none << QStringLiteral("我的函数   (1)")
                                           << QStringList {row(1, 1, unknown("我的函数"))};
    QTest::newRow("several on a line, column order")
        << "a.zc" << none << QStringLiteral("甲(1) + 乙_2(2)")
        << QStringList {row(1, 1, unknown("甲")), row(1, 8, unknown("乙_2"))};
    // A name after a dot, a name starting with a digit, and a bracket with no name right before it
    // are not looked up.
    QTest::newRow("not examined") << "a.zc" << none
                                  << QStringLiteral(
                                         "对象.方法(1)\n3甲(1)\n数组[1](2)\n(1)(2)\n   (3)")
                                  << QStringList();
    QTest::newRow("call after // in a string")
        << "a.zc" << none << QStringLiteral("输出(\"http://x\") 未知(1)") << QStringList();
    QTest::newRow("call inside a string")
        << "a.zc" << none << QStringLiteral("输出(\"未知(1)\")") << QStringList();
    QTest::newRow("call inside single quotes")
        << "a.zc" << none << QStringLiteral("输出('未知(1)', 乙(2))")
        << QStringList {row(1, 13, unknown("乙"))};
    // Names from the caller are trimmed before the lookup, and blank entries in the list do no
    // harm.
    QTest::newRow("caller's names trimmed")
        << "a.zc" << QStringList {QStringLiteral("  我的函数 "), QString(), QStringLiteral(" ")}
        << QStringLiteral("我的函数(1)\n他的函数(2)")
        << QStringList {row(2, 1, unknown("他的函数"))};
    // The .zpi ending is compared without regard to case. It turns off the unknown-name check
    // alone; the property check still runs.
    QTest::newRow("declaration file, any case")
        << "/p/Win32.ZPI" << none << QStringLiteral("未知(1)\n按钮1.标题 = 100")
        << QStringList {row(2, 7, textProperty(2, "按钮1.标题", "整数或小数"))};
    QTest::newRow("declaration file keeps bracket issues")
        << "decl.zpi" << none << QStringLiteral("未知(1") << QStringList {row(1, 3, unclosed("("))};
    QTest::newRow("property issues come first")
        << QString() << none << QStringLiteral("未知(1)\n按钮1.可见 = 1\n另一个(2)")
        << QStringList {row(2, 7, logicalProperty(2, "按钮1.可见", "数值")),
                        row(1, 1, unknown("未知")), row(3, 1, unknown("另一个"))};
    QTest::newRow("full-width parenthesis")
        << "a.zc" << none << QStringLiteral("未知乙（1）\n 输出（ 未知丙 （2））")
        << QStringList {row(1, 1, unknown("未知乙")), row(2, 6, unknown("未知丙"))};
    QTest::newRow("quote in a block comment leaves the later passes on")
        << "a.zc" << QStringList {QStringLiteral("甲")}
        << QStringLiteral("/* it's fine */\n函数 甲() {\n  未知乙(1)\n}")
        << QStringList {row(3, 3, unknown("未知乙"))};
    QTest::newRow("calls and properties in comments are not examined")
        << "a.zc" << none
        << QStringLiteral("/* 未知(1)\n 按钮1.标题 = 5 /* 嵌套 */ 未知(2) */ 乙(1)\n"
                          "按钮1.可见 = 1 ／／ 未知(3)\n// 按钮1.标题 = 5\n丙(2) ÷÷ \"")
        << QStringList {row(3, 7, logicalProperty(3, "按钮1.可见", "数值")),
                        row(2, 31, unknown("乙")), row(5, 1, unknown("丙"))};
    // 网址 is a parameter name in the provider's second entry, not a command, so calling it is an
    // unknown name.
    QTest::newRow("support-library commands")
        << "a.zc" << none << QStringLiteral("设置代理(1)\n网络请求(2)\n网址(3)")
        << QStringList {row(3, 1, unknown("网址"))};
}

void TestSourceCheck::checkSource()
{
    QFETCH(QString, fileName);
    QFETCH(QStringList, knownNames);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // The leading :: is needed, because the member function of the same name hides the free one.
    QCOMPARE(rows(::checkSource(knownNames, fileName, text)), expected);
}

void TestSourceCheck::knownNames()
{
    const QSet<QString> known = checkSourceKnownNames();
    // The set holds keywords, catalogue names and provider names. A parameter list is cut off, a
    // member command is added with and without its class, and a name with nothing after its dot
    // stays whole.
    for (const char16_t *name :
         {u"如果", u"模块", u"输出", u"#红色", u"窗口.居中", u"列表视图.单击", u"HTTP类.设置代理",
          u"设置代理", u"网络请求", u"尾点."})
        QVERIFY2(known.contains(QString::fromUtf16(name)), qPrintable(QString::fromUtf16(name)));
    QVERIFY(!known.contains(QStringLiteral("窗口.居中()")));
    QVERIFY(!known.contains(QString()));

    // Built once: a provider set later is not asked until the set is rebuilt.
    setSupportLibraryCommandNamesProvider(
        [] { return QStringList {QStringLiteral("后来的命令")}; });
    QVERIFY(!checkSourceKnownNames().contains(QStringLiteral("后来的命令")));
    resetSourceCheckerTablesForTests();
    QVERIFY(checkSourceKnownNames().contains(QStringLiteral("后来的命令")));
    // A rebuild replaces the provider's names instead of adding to them, so those of the first
    // provider are gone.
    QVERIFY(!checkSourceKnownNames().contains(QStringLiteral("设置代理")));

    // Without a provider the built-in names are still known, and the support-library commands
    // come from the registry the program ships: member commands by both names, classes not.
    setSupportLibraryCommandNamesProvider(nullptr);
    resetSourceCheckerTablesForTests();
    const QSet<QString> fromRegistry = checkSourceKnownNames();
    QVERIFY(fromRegistry.contains(QStringLiteral("输出")));
    QVERIFY(fromRegistry.contains(QStringLiteral("HTTP类.设置协议头")));
    QVERIFY(fromRegistry.contains(QStringLiteral("设置协议头")));
    QVERIFY(!fromRegistry.contains(QStringLiteral("后来的命令")));
    QCOMPARE(rows(::checkSource({}, QStringLiteral("a.zc"), QStringLiteral("设置协议头(1)"))),
             QStringList());
    // Provider and tables outlive this test, so the slots that follow need the first provider
    // installed again.
    initTestCase();
}

// The part after the last dot decides whether a property takes text, a number or a logical value.
// A row expects an issue when a literal of another kind is assigned to it.
void TestSourceCheck::propertyAssignments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    const QString title = QStringLiteral("按钮1.标题");
    const QString width = QStringLiteral("按钮1.宽度");
    const QString visible = QStringLiteral("按钮1.可见");
    // The column is the length of the left side plus one: 按钮1.标题 has six characters, which gives
    // 7.
    QTest::newRow("number to text")
        << QStringLiteral("按钮1.标题 = 100")
        << QStringList {row(1, 7, textProperty(1, title, "整数或小数"))};
    QTest::newRow("logical to text") << QStringLiteral("\n按钮1.标题=真")
                                     << QStringList {row(2, 7, textProperty(2, title, "真/假"))};
    // Indentation does not shift the column; the four leading spaces are left out of the length,
    // so it is 7 again.
    QTest::newRow("text to numeric, indented")
        << QStringLiteral("    按钮1.宽度 = \"abc\"")
        << QStringList {row(1, 7, numericProperty(1, width, "文本"))};
    QTest::newRow("logical to numeric")
        << QStringLiteral("按钮1.宽度 = 假")
        << QStringList {row(1, 7, numericProperty(1, width, "真/假"))};
    QTest::newRow("number to logical")
        << QStringLiteral("按钮1.可见 = 1")
        << QStringList {row(1, 7, logicalProperty(1, visible, "数值"))};
    QTest::newRow("text to logical")
        << QStringLiteral("按钮1.可见 = \"是\"")
        << QStringList {row(1, 7, logicalProperty(1, visible, "文本"))};
    QTest::newRow("negative and decimal")
        << QStringLiteral("按钮1.标题 = -3.25")
        << QStringList {row(1, 7, textProperty(1, title, "整数或小数"))};
    QTest::newRow("fitting values") << QStringLiteral("按钮1.标题 = \"好\"\n按钮1.宽度 = -12\n"
                                                      "按钮1.可见 = 假\n按钮1.x = 0.5")
                                    << QStringList();
    // Values that are not plain literals have no known kind and give no issue, even where part of
    // them looks like a number or text.
    QTest::newRow("non-literal values")
        << QStringLiteral("按钮1.标题 = 1e5\n按钮1.标题 = 0x10\n按钮1.标题 = .5\n按钮1.标题 = 5.\n"
                          "按钮1.标题 = １２\n按钮1.标题 = 变量名\n按钮1.标题 = a + 1\n"
                          "按钮1.标题 = 到文本(100)\n按钮1.宽度 = 取值(\"a\")\n按钮1.标题 = \"")
        << QStringList();
    QTest::newRow("comparison") << QStringLiteral("如果 (按钮1.宽度 == 100) {") << QStringList();
    // The whole left side goes into the message and the column: eight characters, so column 9.
    QTest::newRow("nested left side")
        << QStringLiteral("窗口.面板.标题 = 5")
        << QStringList {row(1, 9, textProperty(1, "窗口.面板.标题", "整数或小数"))};
    QTest::newRow("full-width X") << QStringLiteral(
        "按钮1.Ｘ = \"a\"") << QStringList {row(1, 6, numericProperty(1, "按钮1.Ｘ", "文本"))};
    QTest::newRow("unknown property")
        << QStringLiteral("按钮1.背景颜色 = 100\n标题 = 100") << QStringList();
    // The comment has to be removed before the value is classified, since "5 // 数字" as a whole
    // would not be a number.
    QTest::newRow("comment cut") << QStringLiteral("按钮1.标题 = 5 // 数字\n// 按钮1.标题 = 5")
                                 << QStringList {row(1, 7, textProperty(1, title, "整数或小数"))};
    QTest::newRow("// inside a quoted value")
        << QStringLiteral("按钮1.宽度 = \"http://x\"") << QStringList();
    QTest::newRow("empty quoted text")
        << QStringLiteral("按钮1.宽度 = \"\"")
        << QStringList {row(1, 7, numericProperty(1, width, "文本"))};
}

// The pass is called directly, without the bracket check in front, so a row may hold an open
// quote. It appends to the list it is given.
void TestSourceCheck::propertyAssignments()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QList<ZqSyntaxIssue> issues;
    checkPropertyAssignments(text, issues);
    QCOMPARE(rows(issues), expected);
}

// The kind travels through the table as an int, which Qt Test can store and print without further
// registration.
void TestSourceCheck::classifyPropertyValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("kind");

    QTest::newRow("真") << QStringLiteral("真") << int(ValueKind::Logical);
    QTest::newRow("假") << QStringLiteral("假") << int(ValueKind::Logical);
    QTest::newRow("integer") << QStringLiteral("-42") << int(ValueKind::Number);
    QTest::newRow("decimal") << QStringLiteral("3.14") << int(ValueKind::Number);
    QTest::newRow("text") << QStringLiteral("\"a b\"") << int(ValueKind::Text);
    QTest::newRow("empty text") << QStringLiteral("\"\"") << int(ValueKind::Text);
    // A lone quote can't serve as both opening and closing mark; a text value needs at least two
    // characters.
    QTest::newRow("one quote") << QStringLiteral("\"") << int(ValueKind::Unknown);
    // The bracket pass treats single-quoted text as a string, but here it has no kind, so
    // assigning it gives no property issue.
    QTest::newRow("single quotes") << QStringLiteral("'a'") << int(ValueKind::Unknown);
    QTest::newRow("exponent") << QStringLiteral("1e3") << int(ValueKind::Unknown);
    QTest::newRow("full-width digits") << QStringLiteral("１") << int(ValueKind::Unknown);
    QTest::newRow("empty") << QString() << int(ValueKind::Unknown);
}

void TestSourceCheck::classifyPropertyValue()
{
    QFETCH(QString, value);
    QFETCH(int, kind);
    QCOMPARE(int(::classifyPropertyValue(value)), kind);
}

// A valid source written with full-width brackets and single-quoted texts gives no issue.
void TestSourceCheck::validFileGivesNothing()
{
    // The macro must expand to a string literal, as it is joined with the path by literal
    // concatenation.
    QFile file(QStringLiteral(ZQ_TEST_DATA_DIR "/sourcecheck/window.zc"));
    // Without this check a missing file would read as empty text, which has no issues, and the
    // test would pass.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QCOMPARE(rows(::checkSource({QStringLiteral("我的函数"), QStringLiteral("计数")},
                                file.fileName(), text)),
             QStringList());
}

// The guiless main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestSourceCheck)
#include "tst_sourcecheck.moc"
