// The one-pass source checker and its kept-lines form against the checker as it stood before
// (sourcecheck_reference.h), on generated documents with brackets, quotes, comments, property
// assignments and calls: every result must be the same.

#include "sourcecheck.h"
#include "sourcecheck_reference.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

QStringList rows(const QList<ZqSyntaxIssue> &issues)
{
    QStringList list;
    for (const ZqSyntaxIssue &issue : issues)
        list << QStringLiteral("%1:%2:%3").arg(issue.line).arg(issue.column).arg(issue.message);
    return list;
}

// Pieces of Z++ lines, some of them whole statements, some a bracket, quote or comment mark on
// their own, so that the documents cover balanced text as well as every kind of imbalance.
const QStringList &fragments()
{
    static const QStringList pieces {QStringLiteral("输出(1)"),
                                     QStringLiteral("未知甲(2)"),
                                     QStringLiteral("未知乙（3）"),
                                     QStringLiteral("我的函数 (x)"),
                                     QStringLiteral("对象.方法(1)"),
                                     QStringLiteral("3甲(1)"),
                                     QStringLiteral("按钮1.标题 = 100"),
                                     QStringLiteral("按钮1.标题 = \"好\""),
                                     QStringLiteral("按钮1.宽度 = \"a\""),
                                     QStringLiteral("按钮1.可见 = 1"),
                                     QStringLiteral("按钮1.可见 = 真"),
                                     QStringLiteral("a.b.标题 = 真"),
                                     QStringLiteral("标签1.宽度 = -3.5"),
                                     QStringLiteral("x == y"),
                                     QStringLiteral("如果 (真) {"),
                                     QStringLiteral("}"),
                                     QStringLiteral("{"),
                                     QStringLiteral("("),
                                     QStringLiteral(")"),
                                     QStringLiteral("["),
                                     QStringLiteral("]"),
                                     QStringLiteral("【"),
                                     QStringLiteral("］"),
                                     QStringLiteral("｛"),
                                     QStringLiteral("｝"),
                                     QStringLiteral("\""),
                                     QStringLiteral("'"),
                                     QStringLiteral("\\"),
                                     QStringLiteral("\"文本 (\""),
                                     QStringLiteral("'它(的'"),
                                     QStringLiteral("\"a\\\"b\""),
                                     QStringLiteral("/*"),
                                     QStringLiteral("*/"),
                                     QStringLiteral("/* it's ( */"),
                                     QStringLiteral("/* a /* b */ c */"),
                                     QStringLiteral("// 注释 \" ("),
                                     QStringLiteral("／／ '"),
                                     QStringLiteral("÷÷ x"),
                                     QStringLiteral("/"),
                                     QStringLiteral("*"),
                                     QStringLiteral("\"http://x\""),
                                     QStringLiteral(" "),
                                     QStringLiteral("\t"),
                                     QStringLiteral("甲"),
                                     QStringLiteral("="),
                                     QStringLiteral("."),
                                     QStringLiteral("#红色"),
                                     QStringLiteral("网络请求(1)"),
                                     QStringLiteral("设置代理(1)"),
                                     QStringLiteral("按钮1.宽度 = 真"),
                                     QString(QChar(0)),
                                     QStringLiteral("\v"),
                                     QStringLiteral("\u2028")};
    return pieces;
}

// Statements that keep brackets and quotes balanced, so that the later checks run.
const QStringList &balancedLines()
{
    static const QStringList lines {
        QStringLiteral("输出(1)"), QStringLiteral("  未知甲(2) + 乙_2(3)"),
        QStringLiteral("未知乙（3）"), QStringLiteral("按钮1.标题 = 100 // 数字"),
        QStringLiteral("按钮1.标题 = \"好\""), QStringLiteral("按钮1.宽度 = 假"),
        QStringLiteral("    按钮1.可见 = \"是\""), QStringLiteral("按钮1.可见 = 1 /* 注 */"),
        QStringLiteral("/* 未知(1) it's */ 丙(2)"), QStringLiteral("/* 多行"),
        QStringLiteral("还在注释里 按钮1.标题 = 5 未知(9)"), QStringLiteral("*/ 丁(1)"),
        QStringLiteral("// 按钮1.标题 = 5 未知(8)"), QStringLiteral("输出(\"http://x\") 未知(1)"),
        QStringLiteral("输出('未知(1)', 乙(2))"), QStringLiteral("对象.方法(1)"),
        QStringLiteral("如果 (真) { 输出(1) }"), QStringLiteral("函数 甲() { 乙(1) }"),
        QStringLiteral("x = a.b"), QStringLiteral("a.标题 == b"), QStringLiteral("c ÷÷ 未知(4)"),
        // How an assignment splits into object, property and value.
        QStringLiteral("甲 = 按钮1.标题 = 5"), QStringLiteral("按钮1.标题=5"),
        QStringLiteral("按钮1.标题\t=\t真"), QStringLiteral("按钮1 .宽度 = \"x\""),
        QStringLiteral("按钮1.宽度 ="), QStringLiteral("按钮1.宽度 =   "),
        QStringLiteral("按钮1.宽度 = \u3000\"x\""), QStringLiteral("按钮1.宽度 = \uFF15"),
        QStringLiteral("按钮1.宽度 = -0.5 "), QStringLiteral("按钮1.宽度 = 1."),
        QStringLiteral("按钮1.宽度 = .5"), QStringLiteral("按钮1.可见 = \"假\""),
        QStringLiteral("按钮1.可见 = 假 + 1"), QStringLiteral("按钮1.可见 = 真 // 注"),
        QStringLiteral(".标题 = 1"), QStringLiteral("按钮1.标题 == 1"),
        QStringLiteral("按钮1.标题 = a == 1"), QStringLiteral("按钮1.标题 = (1)"),
        QStringLiteral("a.b = 按钮1.可见 = 2"), QStringLiteral("按钮1.ｗｉｄｔｈ = 真"),
        QStringLiteral("按钮1.宽度 = 1\v"), QStringLiteral("按钮1.宽度 \f= 真"),
        QStringLiteral("按钮1.可见 = 1\u2028"), QStringLiteral("按钮1.可见\u0085 = 1"),
        QStringLiteral("按钮1.标题 = 2\r3"), QStringLiteral("")};
    return lines;
}

QString soup(QRandomGenerator &random, int pieces)
{
    QString text;
    for (int i = 0; i < pieces; ++i) {
        const int r = random.bounded(10);
        if (r == 0)
            text += QLatin1Char('\n');
        else if (r == 1)
            // A backslash right before a carriage return is left out: the old checker read it
            // in two ways at once there (a difference it kept to itself, not one to keep).
            text += text.endsWith(QLatin1Char('\\')) ? QStringLiteral(" \r\n")
                                                     : QStringLiteral("\r\n");
        else
            text += fragments().at(random.bounded(fragments().size()));
    }
    return text;
}

QString balanced(QRandomGenerator &random, int lines)
{
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << balancedLines().at(random.bounded(balancedLines().size()));
    return out.join(random.bounded(4) == 0 ? QStringLiteral("\r\n") : QStringLiteral("\n"));
}

// A long document: balanced lines, with blocks, comments and brackets opened on one line and
// closed many lines below (nested, each closed before the one around it), a quoted text over
// two lines, and now and then a stray closing bracket. The scan carries state and open brackets
// from line to line.
QString longDocument(QRandomGenerator &random, int lines)
{
    static const QList<QPair<QString, QString>> spans {
        {QStringLiteral("函数 甲(整数 a) {"), QStringLiteral("}")},
        {QStringLiteral("/* 注释开始 (("), QStringLiteral("注释结束 */ 未知(1)")},
        {QStringLiteral("列表 = ["), QStringLiteral("]")},
        {QStringLiteral("如果（a）｛"), QStringLiteral("｝")},
    };
    QStringList out;
    QStringList pending;
    for (int i = 0; i < lines; ++i) {
        const int r = random.bounded(100);
        if (r < 6) {
            const QPair<QString, QString> &span = spans.at(random.bounded(spans.size()));
            out << span.first;
            pending << span.second;
        } else if (r < 12 && !pending.isEmpty()) {
            out << pending.takeLast();
        } else if (r < 14) {
            out << QStringLiteral("输出(\"跨行") << QStringLiteral("文本\")");
        } else if (r < 15 && random.bounded(4) == 0) {
            out << QStringLiteral("】");
        } else {
            out << balancedLines().at(random.bounded(balancedLines().size()));
        }
    }
    while (!pending.isEmpty())
        out << pending.takeLast();
    return out.join(QLatin1Char('\n'));
}

// Replaces a few characters of `text` at a random place by a fragment, a new line, one
// character or nothing, as typing does. False when the place is not one an editor would edit.
bool randomEdit(QRandomGenerator &random, QString &text, int &position, int &removed, int &added)
{
    position = random.bounded(text.size() + 1);
    removed = qMin(int(random.bounded(6)), text.size() - position);
    // A carriage return and its line feed stay together, as an editor keeps them.
    if (removed > 0 && text.at(position + removed - 1) == QLatin1Char('\r'))
        --removed;
    QString inserted;
    const int kind = random.bounded(4);
    if (kind == 0)
        inserted = fragments().at(random.bounded(fragments().size()));
    else if (kind == 1)
        inserted = QLatin1Char('\n') + balancedLines().at(random.bounded(balancedLines().size()));
    else if (kind == 2)
        inserted = QString(QChar(u'甲'));
    if (position > 0 && text.at(position - 1) == QLatin1Char('\r'))
        return false;
    if (inserted.startsWith(QLatin1Char('\r')) || inserted.endsWith(QLatin1Char('\\')))
        inserted += QLatin1Char(' ');
    text.replace(position, removed, inserted);
    added = inserted.size();
    return true;
}

const QStringList callerNames {QStringLiteral("  我的函数 "), QStringLiteral("甲")};

} // namespace

class TestSourceCheckDiff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void valueKinds();
    void wholeDocuments();
    void edits();
    void editsInLongDocuments();
};

void TestSourceCheckDiff::initTestCase()
{
    setSupportLibraryCommandNamesProvider([] {
        return QStringList {QStringLiteral("HTTP类.设置代理"), QStringLiteral("网络请求")};
    });
    resetSourceCheckerTablesForTests();
}

// Values the kind patterns read in more than one way: signs, dots, digits of other scripts,
// line ends before and after.
void TestSourceCheckDiff::valueKinds()
{
    const QStringList values {
        QStringLiteral("12"),      QStringLiteral("-12"),     QStringLiteral("-"),
        QStringLiteral("1.5"),     QStringLiteral("-0.25"),   QStringLiteral("1."),
        QStringLiteral(".5"),      QStringLiteral("1.2.3"),   QStringLiteral("--1"),
        QStringLiteral("1e5"),     QStringLiteral("\uFF11"),  QStringLiteral("\u0663"),
        QStringLiteral("5\n"),     QStringLiteral("5\r"),     QStringLiteral("5\r\n"),
        QStringLiteral("\n5"),     QStringLiteral("5\n\n"),   QStringLiteral("1.5\n"),
        QStringLiteral("5\u2028"), QStringLiteral("5\v"),     QStringLiteral("5 "),
        QStringLiteral("真"),      QStringLiteral("假\n"),    QStringLiteral("\"\""),
        QStringLiteral("\""),      QStringLiteral("\"a\"\n"), QStringLiteral(""),
    };
    for (const QString &value : values)
        QCOMPARE(int(classifyPropertyValue(value)), int(Reference::classifyPropertyValue(value)));
}

void TestSourceCheckDiff::wholeDocuments()
{
    QRandomGenerator random(20241215);
    int unblocked = 0;
    for (int round = 0; round < 3000; ++round) {
        const QString text = round % 2 ? soup(random, 1 + random.bounded(40))
                                       : balanced(random, 1 + random.bounded(30));
        const QString file = round % 7 == 0 ? QStringLiteral("decl.ZPI") : QStringLiteral("a.zc");
        const QStringList expected = rows(Reference::checkSource(callerNames, file, text));
        QCOMPARE(rows(checkSource(callerNames, file, text)), expected);
        QCOMPARE(rows(checkBracketBalance(text)), rows(Reference::checkBracketBalance(text)));
        QList<ZqSyntaxIssue> old, now;
        Reference::checkPropertyAssignments(text, old);
        checkPropertyAssignments(text, now);
        QCOMPARE(rows(now), rows(old));
        if (!hasBracketOrQuoteIssue(Reference::checkBracketBalance(text)))
            ++unblocked;
    }
    // The later checks must have had their turn often.
    QVERIFY2(unblocked > 1000, qPrintable(QString::number(unblocked)));
}

void TestSourceCheckDiff::edits()
{
    QRandomGenerator random(7);
    for (int document = 0; document < 60; ++document) {
        QString text = balanced(random, 40 + random.bounded(40));
        SourceChecker checker;
        QCOMPARE(rows(checker.check(callerNames, QStringLiteral("a.zc"), text)),
                 rows(Reference::checkSource(callerNames, QStringLiteral("a.zc"), text)));
        for (int edit = 0; edit < 40; ++edit) {
            int position = 0;
            int removed = 0;
            int added = 0;
            if (!randomEdit(random, text, position, removed, added))
                continue;
            const QStringList expected
                = rows(Reference::checkSource(callerNames, QStringLiteral("a.zc"), text));
            QCOMPARE(rows(checker.checkChange(callerNames, QStringLiteral("a.zc"), text, position,
                                              removed, added)),
                     expected);
        }
        // A change that does not fit the previous text falls back to a whole check.
        QCOMPARE(rows(checker.checkChange(callerNames, QStringLiteral("a.zc"), text, 0, 5, 0)),
                 rows(Reference::checkSource(callerNames, QStringLiteral("a.zc"), text)));
    }
}

// Documents of hundreds of lines, where an edit lies far below the top and brackets, comments
// and quoted texts opened above it are still open: the scan of an edited text starts near the
// edit, from what it knew of the lines above.
void TestSourceCheckDiff::editsInLongDocuments()
{
    QRandomGenerator random(1215);
    int unblocked = 0;
    for (int document = 0; document < 30; ++document) {
        QString text = longDocument(random, 150 + random.bounded(300));
        SourceChecker checker;
        QCOMPARE(rows(checker.check(callerNames, QStringLiteral("a.zc"), text)),
                 rows(Reference::checkSource(callerNames, QStringLiteral("a.zc"), text)));
        for (int edit = 0; edit < 30; ++edit) {
            int position = 0;
            int removed = 0;
            int added = 0;
            if (!randomEdit(random, text, position, removed, added))
                continue;
            const QList<ZqSyntaxIssue> expected
                = Reference::checkSource(callerNames, QStringLiteral("a.zc"), text);
            if (!hasBracketOrQuoteIssue(expected))
                ++unblocked;
            QCOMPARE(rows(checker.checkChange(callerNames, QStringLiteral("a.zc"), text, position,
                                              removed, added)),
                     rows(expected));
        }
    }
    // Bracket issues are the common case here; the later checks must still have had turns.
    QVERIFY2(unblocked > 20, qPrintable(QString::number(unblocked)));
}

QTEST_GUILESS_MAIN(TestSourceCheckDiff)
#include "tst_sourcecheckdiff.moc"
