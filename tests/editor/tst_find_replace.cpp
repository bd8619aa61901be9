/*
 * Drives the find and replace dialog over a real editor and checks what a user would see: the
 * selection, the document text, the status line with its colour, and the rows of the result table.
 * A fixture joins the two, fills the dialog's fields by object name, and then the tests call the
 * dialog's slots directly. Stepping, Find All and the replacements share one list of matches and a
 * current index, where -1 means that no match is current. Several tests therefore check when that
 * state is kept and when it is dropped: after typing in the field, editing the document,
 * replacing, or losing the editor.
 */
#include "editortestsupport.h"
#include "findreplacedialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTableWidget>

using EditorTest::Host;

namespace {

// One code editor and the dialog over it.
struct Fixture
{
    // The host comes before the dialog because members are destroyed in reverse order: the dialog
    // goes first, while the editor it was given still exists.
    Host host;
    FindReplaceDialog dialog;

    explicit Fixture(const QString &text)
        : host(text)
    {
        dialog.setEditor(host.editor);
    }

    QLineEdit *field(const char *name) const
    {
        // Looks the widget up by its object name, so the names used in the tests must equal those
        // the dialog sets. An unknown name gives null.
        return dialog.findChild<QLineEdit *>(QLatin1String(name));
    }
    QCheckBox *box(const char *name) const
    {
        return dialog.findChild<QCheckBox *>(QLatin1String(name));
    }
    QTableWidget *table() const
    {
        return dialog.findChild<QTableWidget *>(QStringLiteral("results"));
    }

    // The options as a word of letters: c case, w whole word, r regular expression.
    void search(const QString &text, const QString &options = QString(),
                const QString &replacement = QString())
    {
        // Each call sets both fields and all three boxes, so options left from an earlier search
        // are switched off unless they are named again.
        field("findField")->setText(text);
        field("replaceField")->setText(replacement);
        box("caseSensitive")->setChecked(options.contains(QLatin1Char('c')));
        box("wholeWord")->setChecked(options.contains(QLatin1Char('w')));
        box("regularExpression")->setChecked(options.contains(QLatin1Char('r')));
    }

    QString status() const { return dialog.findChild<QLabel *>(QStringLiteral("status"))->text(); }
    QString statusSheet() const
    {
        // The colour of a message is visible only in the label's style sheet, where the tests look
        // for it as a substring.
        return dialog.findChild<QLabel *>(QStringLiteral("status"))->styleSheet();
    }
    QTextCursor caret() const { return host.editor->textCursor(); }

    // Find All's rows as "line:column".
    QStringList rows() const
    {
        // Columns 0 and 1 hold line and column, both counted from one: a match at the very start
        // of the document reads "1:1". Column 2 holds the excerpt.
        QStringList result;
        for (int row = 0; row < table()->rowCount(); ++row)
            result.append(table()->item(row, 0)->text() + QLatin1Char(':')
                          + table()->item(row, 1)->text());
        return result;
    }
};

// Compared with letter case, so these must be spelled exactly as the dialog writes them into the
// style sheet.
const QString successColour = QStringLiteral("#89d185");
const QString failureColour = QStringLiteral("#f48771");
const QString wrapColour = QStringLiteral("#dcdcaa");

} // namespace

class TestFindReplace : public QObject
{
    Q_OBJECT

private slots:
    void emptyFindField();
    void stepping_data();
    void stepping();
    void typingInTheFieldStartsAgain();
    void matches_data();
    void matches();
    void patternSelectsItsWholeMatch();
    void invalidPattern();
    void excerpt_data();
    void excerpt();
    void findAllListsAndClicks();
    void findAllListsAtMostTenThousandRows();
    void replace_data();
    void replace();
    void replaceAll_data();
    void replaceAll();
    void replaceAllIsOneUndoStep();
    void editingDropsTheMatches();
    void findAndReplaceModes();
    void destroyedEditor();
    void checkMarkIsBuiltIn();
};

void TestFindReplace::emptyFindField()
{
    Fixture f(QStringLiteral("ab ab"));
    // The caret stands inside the first "ab", so a step that moved it or selected something would
    // show.
    f.host.setCaret(1);
    f.dialog.onFindNext();
    f.dialog.onFindPrevious();
    QCOMPARE(f.status(), QString());
    QCOMPARE(f.caret().position(), 1);
    QVERIFY(!f.caret().hasSelection());
    // Stepping with an empty field stays silent, but Find All tells the user that it needs a text.
    f.dialog.onFindAll();
    QCOMPARE(f.status(), QStringLiteral("⚠️ 请输入查找内容"));
    QVERIFY(f.statusSheet().contains(failureColour));
}

void TestFindReplace::stepping_data()
{
    QTest::addColumn<QString>("steps"); // n next, p previous
    QTest::addColumn<int>("selected"); // start of the selection
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("colour");
    // "ab" at 0, 6 and 12.
    QTest::newRow("first") << "n" << 0 << "✓ 第 1/3 个匹配" << successColour;
    QTest::newRow("second") << "nn" << 6 << "✓ 第 2/3 个匹配" << successColour;
    QTest::newRow("third") << "nnn" << 12 << "✓ 第 3/3 个匹配" << successColour;
    QTest::newRow("wraps to the first") << "nnnn" << 0 << "🔄 已循环到第一个匹配项" << wrapColour;
    // With no current match, going back starts at the end, and this counts as wrapping although
    // nothing was selected before.
    QTest::newRow("previous from none is the last")
        << "p" << 12 << "🔄 已循环到最后一个匹配项" << wrapColour;
    // Two steps forward reach the match at 6, and one back returns to the one at 0, with the
    // ordinary message and not the wrap one.
    QTest::newRow("previous steps back") << "nnp" << 0 << "✓ 第 1/3 个匹配" << successColour;
    QTest::newRow("previous before the first wraps")
        << "np" << 12 << "🔄 已循环到最后一个匹配项" << wrapColour;
}

void TestFindReplace::stepping()
{
    QFETCH(QString, steps);
    QFETCH(int, selected);
    QFETCH(QString, status);
    QFETCH(QString, colour);
    Fixture f(QStringLiteral("ab x  ab y  ab"));
    // The first press takes the document's first match wherever the caret stands.
    f.host.setCaret(9);
    // From the caret at 9, a search that started there would find 12 first. The expected 0 after
    // one "n" rules that out.
    f.search(QStringLiteral("ab"));
    for (const QChar step : steps) {
        if (step == QLatin1Char('n'))
            f.dialog.onFindNext();
        else
            f.dialog.onFindPrevious();
    }
    QCOMPARE(f.caret().selectionStart(), selected);
    QCOMPARE(f.caret().selectedText(), QStringLiteral("ab"));
    QCOMPARE(f.status(), status);
    QVERIFY(f.statusSheet().contains(colour));
}

void TestFindReplace::typingInTheFieldStartsAgain()
{
    Fixture f(QStringLiteral("abc abd abc"));
    f.search(QStringLiteral("ab"));
    f.dialog.onFindNext();
    f.dialog.onFindNext();
    QCOMPARE(f.caret().selectionStart(), 4);
    // The key is added to the end of the field, making "abc". That drops the current match and
    // clears the status, so the next step starts from 0 again and counts two matches, not three.
    QTest::keyClick(f.field("findField"), Qt::Key_C);
    QCOMPARE(f.dialog.currentIndex(), -1);
    QCOMPARE(f.status(), QString());
    f.dialog.onFindNext();
    QCOMPARE(f.caret().selectionStart(), 0);
    QCOMPARE(f.status(), QStringLiteral("✓ 第 1/2 个匹配"));
}

void TestFindReplace::matches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QStringList>("rows");

    // Four lines with "ab" alone, after an underscore, before a letter and after CJK letters.
    const QString words = QStringLiteral("ab cd\n_ab\nabc\n按钮ab");
    QTest::newRow("plain") << words << "ab"
                           << "" << QStringList {"1:1", "2:2", "3:1", "4:3"};
    // An underscore is a boundary, a letter (also a CJK one) is not.
    QTest::newRow("whole word") << words << "ab"
                                << "w" << QStringList {"1:1", "2:2"};
    // The "ab" at offset 1 follows a letter and is rejected. The search then has to go on to the
    // one at offset 4, which is column 5.
    QTest::newRow("whole word resumes after a rejected start") << "aab ab"
                                                               << "ab"
                                                               << "w" << QStringList {"1:5"};
    QTest::newRow("case ignored") << "Ab ab AB"
                                  << "ab"
                                  << "" << QStringList {"1:1", "1:4", "1:7"};
    QTest::newRow("case sensitive") << "Ab ab AB"
                                    << "ab"
                                    << "c" << QStringList {"1:4"};
    QTest::newRow("pattern ignoring case") << "a1 A2 b3"
                                           << "a\\d"
                                           << "r" << QStringList {"1:1", "1:4"};
    QTest::newRow("pattern with case") << "a1 A2 b3"
                                       << "a\\d"
                                       << "rc" << QStringList {"1:1"};
    // Three columns for "ab" and the blank come first, so the two characters are one match at
    // column 4.
    QTest::newRow("pattern with Unicode properties") << "ab 按钮 cd"
                                                     << "\\p{Han}+"
                                                     << "r" << QStringList {"1:4"};
    // With both options set the pattern still matches inside "abc", where a whole word search for
    // plain "ab" would find nothing.
    QTest::newRow("whole word has no effect on a pattern") << "abc"
                                                           << "ab"
                                                           << "rw" << QStringList {"1:1"};
    // "\s" matches a line break, so this would give a match if the whole text were searched at
    // once and not line by line.
    QTest::newRow("matches never span lines") << "a\nb"
                                              << "a\\sb"
                                              << "r" << QStringList();
    // "x*" also matches with length zero, for example before "a". Only the "xx" at column 2 is
    // listed.
    QTest::newRow("empty matches are left out") << "axxb"
                                                << "x*"
                                                << "r" << QStringList {"1:2"};
}

void TestFindReplace::matches()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, options);
    QFETCH(QStringList, rows);
    Fixture f(text);
    f.search(find, options);
    f.dialog.onFindAll();
    QCOMPARE(f.rows(), rows);
    if (rows.isEmpty()) {
        QCOMPARE(f.status(), QStringLiteral("⚠️ 未找到匹配项"));
        // The dialog has not been shown here, so isVisible() would be false in any case.
        // isHidden() tells whether the table itself is hidden.
        QVERIFY(f.table()->isHidden());
    } else {
        QCOMPARE(f.status(), QStringLiteral("✓ 找到 %1 处匹配").arg(rows.size()));
        QVERIFY(f.statusSheet().contains(successColour));
        QVERIFY(!f.table()->isHidden());
    }
}

void TestFindReplace::patternSelectsItsWholeMatch()
{
    Fixture f(QStringLiteral("x aXXXXb y"));
    f.search(QStringLiteral("a.*b"), QStringLiteral("r"), QStringLiteral("Z"));
    f.dialog.onFindNext();
    QCOMPARE(f.caret().selectedText(), QStringLiteral("aXXXXb"));
    // The selection has to match the pattern from its first to its last character. It is then
    // replaced as a whole, leaving the blanks around it.
    f.dialog.onReplace();
    QCOMPARE(f.host.text(), QStringLiteral("x Z y"));
    QCOMPARE(f.status(), QStringLiteral("✓ 已替换"));
}

void TestFindReplace::invalidPattern()
{
    Fixture f(QStringLiteral("a(b"));
    f.search(QStringLiteral("(a"), QStringLiteral("r"));
    f.dialog.onFindAll();
    // The message is taken from QRegularExpression itself, so the test does not depend on how the
    // library words it.
    const QString error = QRegularExpression(QStringLiteral("(a")).errorString();
    QVERIFY(!error.isEmpty());
    QCOMPARE(f.status(), QStringLiteral("❌ 正则表达式无效: ") + error);
    QVERIFY(f.statusSheet().contains(failureColour));
    // Unlike a search without matches, a pattern that does not compile leaves the table showing,
    // with no rows.
    QVERIFY(!f.table()->isHidden());
    QCOMPARE(f.table()->rowCount(), 0);
    f.dialog.onFindNext();
    QCOMPARE(f.status(), QStringLiteral("⚠️ 未找到匹配项"));
}

void TestFindReplace::excerpt_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QString digits;
    // Repeating digits make each character tell its place modulo ten, so an excerpt cut a few
    // characters off would not compare equal.
    for (int i = 0; i < 130; ++i)
        digits.append(QChar('0' + i % 10));
    QString longLine = digits;
    // Two characters replace two, so the line keeps its 130 characters, now with the only "ab" at
    // 60. The excerpt holds 100 characters starting 40 before the match, from 20 up to but not
    // including 120.
    longLine.replace(60, 2, QStringLiteral("ab"));
    QTest::newRow("short line trimmed") << "   x = ab  "
                                        << "x = ab";
    QTest::newRow("long line around the match")
        << longLine << QStringLiteral("...") + longLine.mid(20, 100) + QStringLiteral("...");
    // The excerpt is taken around the match also when the line is indented.
    QTest::newRow("indented long line") << QStringLiteral("        ")
            + longLine << QStringLiteral("...") + longLine.mid(20, 100) + QStringLiteral("...");
    QString early = digits;
    // Forty characters before the match at 10 would be -30, so the excerpt starts at 0 instead and
    // still takes 100 characters.
    early.replace(10, 2, QStringLiteral("ab"));
    QTest::newRow("match near the start")
        << early << QStringLiteral("...") + early.left(100) + QStringLiteral("...");
}

void TestFindReplace::excerpt()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    Fixture f(line);
    f.search(QStringLiteral("ab"));
    f.dialog.onFindAll();
    QCOMPARE(f.table()->rowCount(), 1);
    QCOMPARE(f.table()->item(0, 2)->text(), expected);
}

void TestFindReplace::findAllListsAndClicks()
{
    Fixture f(QStringLiteral("整数 结果 = 1\n    结果 = 结果 + 2\n"));
    // Made lower than 500 on purpose, so that the growth to make room for the results can be seen
    // below.
    f.dialog.resize(700, 300);
    f.search(QStringLiteral("结果"));
    f.dialog.onFindAll();
    QCOMPARE(f.rows(), (QStringList {"1:4", "2:5", "2:10"}));
    QCOMPARE(f.table()->item(1, 2)->text(), QStringLiteral("结果 = 结果 + 2"));
    QCOMPARE(f.status(), QStringLiteral("✓ 找到 3 处匹配"));
    QCOMPARE(f.dialog.height(), 500);
    // Listing the matches makes none of them current.
    QCOMPARE(f.dialog.currentIndex(), -1);

    f.dialog.onResultItemClicked(2, 0);
    // The second line starts at 10, after nine characters and the line break. Column 10 of that
    // line is offset 9, which gives 19.
    QCOMPARE(f.caret().selectionStart(), 10 + 9);
    QCOMPARE(f.caret().selectedText(), QStringLiteral("结果"));
    QCOMPARE(f.dialog.currentIndex(), 2);
    // Next goes on from the clicked row, and the click leaves the status alone.
    QCOMPARE(f.status(), QStringLiteral("✓ 找到 3 处匹配"));
    // Row 2 is the last of three matches, so the step after it wraps to the one at offset 3.
    f.dialog.onFindNext();
    QCOMPARE(f.caret().selectionStart(), 3);
    QCOMPARE(f.status(), QStringLiteral("🔄 已循环到第一个匹配项"));
    // A row outside the list is ignored and the selection stays where it was.
    f.dialog.onResultItemClicked(7, 0); // no such row
    QCOMPARE(f.caret().selectionStart(), 3);
}

void TestFindReplace::findAllListsAtMostTenThousandRows()
{
    QStringList lines;
    // 201 lines of 50 letters give 10050 matches, 50 more than the table lists.
    for (int i = 0; i < 201; ++i)
        lines.append(QString(50, QLatin1Char('a')));
    Fixture f(lines.join(QLatin1Char('\n')));
    f.search(QStringLiteral("a"));
    f.dialog.onFindAll();
    QCOMPARE(f.table()->rowCount(), 10000);
    QCOMPARE(f.status(), QStringLiteral("✓ 找到 10050 处匹配（列出前 10000 处）"));
    f.dialog.onFindPrevious();
    // Each line takes 51 characters with its break, except the last, which has none. The text is
    // 201 * 51 - 1 long, so its last letter is at 201 * 51 - 2. Stepping thus reaches matches that
    // have no row in the table.
    QCOMPARE(f.caret().selectionStart(), 201 * 51 - 2);
    QCOMPARE(f.status(), QStringLiteral("🔄 已循环到最后一个匹配项"));
}

void TestFindReplace::replace_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("from"); // the selection
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("next"); // the selection afterwards
    // "abc ABC abc"
    QTest::newRow("a match") << "" << 0 << 3 << "x ABC abc"
                             << "✓ 已替换"
                             << "ABC";
    // Whether the selection is a match follows the case option too: without it "ABC" counts as
    // "abc" and is replaced.
    QTest::newRow("a match in other case") << "" << 4 << 7 << "abc x abc"
                                           << "✓ 已替换"
                                           << "abc";
    // The same selection with the case option is refused, and both the text and the selection stay
    // as they are.
    QTest::newRow("other case with the case option") << "c" << 4 << 7 << "abc ABC abc"
                                                     << "⚠️ 当前选中内容不是匹配项"
                                                     << "ABC";
    // Selects "bc ", which has the right length but is no match. The refusal does not move on to
    // the next one.
    QTest::newRow("no match") << "" << 1 << 4 << "abc ABC abc"
                              << "⚠️ 当前选中内容不是匹配项"
                              << "bc ";
    QTest::newRow("no selection") << "" << 2 << 2 << "abc ABC abc"
                                  << "⚠️ 当前选中内容不是匹配项"
                                  << "";
    // After a replacement the next match is selected. Behind the last one there is none, so the
    // first is taken.
    QTest::newRow("the last match wraps to the first") << "" << 8 << 11 << "abc ABC x"
                                                       << "✓ 已替换"
                                                       << "abc";
}

void TestFindReplace::replace()
{
    QFETCH(QString, options);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, text);
    QFETCH(QString, status);
    QFETCH(QString, next);
    Fixture f(QStringLiteral("abc ABC abc"));
    f.search(QStringLiteral("abc"), options, QStringLiteral("x"));
    f.host.select(from, to);
    // No search was run before, so the selection made by hand is judged on its own and needs no
    // current match.
    f.dialog.onReplace();
    QCOMPARE(f.host.text(), text);
    QCOMPARE(f.status(), status);
    QCOMPARE(f.caret().selectedText(), next);
}

void TestFindReplace::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("count");
    QTest::newRow("case ignored") << "abc ABC\nAbc"
                                  << "abc"
                                  << ""
                                  << "x"
                                  << "x x\nx" << 3;
    QTest::newRow("case option leaves other case") << "abc ABC\nAbc"
                                                   << "abc"
                                                   << "c"
                                                   << "x"
                                                   << "x ABC\nAbc" << 1;
    QTest::newRow("whole word leaves a longer word") << "abc abcd abc"
                                                     << "abc"
                                                     << "w"
                                                     << "x"
                                                     << "x abcd x" << 2;
    QTest::newRow("pattern") << "a1 b22 c"
                             << "\\d+"
                             << "r"
                             << "#"
                             << "a# b# c" << 2;
    // The pattern has a group, but "\1" and "$1" are inserted as they stand and not filled with
    // what it matched.
    QTest::newRow("replacement is literal") << "ab"
                                            << "(a)"
                                            << "r"
                                            << "\\1$1"
                                            << "\\1$1b" << 1;
    // "xx" and the last "x" are replaced, giving a count of 2. The zero-length matches before "a"
    // and "b" add no "-".
    QTest::newRow("empty matches are skipped") << "axxbx"
                                               << "x*"
                                               << "r"
                                               << "-"
                                               << "a-b-" << 2;
    // Inserted text is not searched again, so each "a" becomes "aa" once and the replacement ends.
    QTest::newRow("replacement holding the find text") << "a a"
                                                       << "a"
                                                       << ""
                                                       << "aa"
                                                       << "aa aa" << 2;
    // Nothing changes for an empty find text, and the status still reports success, with a count
    // of 0.
    QTest::newRow("empty find text") << "abc"
                                     << ""
                                     << ""
                                     << "x"
                                     << "abc" << 0;
}

void TestFindReplace::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, options);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);
    QFETCH(int, count);
    Fixture f(text);
    f.search(find, options, replacement);
    f.dialog.onReplaceAll();
    QCOMPARE(f.host.text(), expected);
    QCOMPARE(f.status(), QStringLiteral("✓ 已替换 %1 处").arg(count));
    QVERIFY(f.statusSheet().contains(successColour));
    // The old positions no longer fit the changed text, so no match stays current.
    QCOMPARE(f.dialog.currentIndex(), -1);
}

void TestFindReplace::replaceAllIsOneUndoStep()
{
    const QString original = QStringLiteral("结果 = 1\n输出(结果)\n结果 = 结果 + 1");
    Fixture f(original);
    f.search(QStringLiteral("结果"));
    // Opens the result table, and this decides the status checked below. Without an open table,
    // Replace All ends with its count, as in the test above.
    f.dialog.onFindAll();
    f.field("replaceField")->setText(QStringLiteral("总数"));
    f.dialog.onReplaceAll();
    QCOMPARE(f.host.text(), QStringLiteral("总数 = 1\n输出(总数)\n总数 = 总数 + 1"));
    // The visible table was listed again: nothing is left.
    QCOMPARE(f.status(), QStringLiteral("⚠️ 未找到匹配项"));
    f.host.editor->undo();
    QCOMPARE(f.host.text(), original);
    // The one undo has used up the whole history, so all four replacements were in a single step.
    QVERIFY(!f.host.editor->document()->isUndoAvailable());
}

void TestFindReplace::editingDropsTheMatches()
{
    Fixture f(QStringLiteral("x ab y ab"));
    f.search(QStringLiteral("ab"));
    f.dialog.onFindAll();
    f.host.setCaret(0);
    // Three characters at the start move the first "ab" from 2 to 5. Positions kept from before
    // the edit would select the wrong text, so the next step has to search again, and it starts
    // from the first match.
    f.host.type(QStringLiteral("长前缀"));
    QCOMPARE(f.dialog.currentIndex(), -1);
    f.dialog.onFindNext();
    QCOMPARE(f.caret().selectedText(), QStringLiteral("ab"));
    QCOMPARE(f.caret().selectionStart(), 5);
    QCOMPARE(f.status(), QStringLiteral("✓ 第 1/2 个匹配"));
}

void TestFindReplace::findAndReplaceModes()
{
    Fixture f(QStringLiteral("甲 ab 乙"));
    f.dialog.showReplaceMode();
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("查找和替换"));
    // A child widget is visible only if its window is too, so this also proves that the mode shows
    // the dialog.
    QVERIFY(f.field("replaceField")->isVisible());
    f.search(QStringLiteral("ab"));
    f.dialog.onFindNext();
    QCOMPARE(f.dialog.currentIndex(), 0);

    // The document has six characters. The anchor is at 6 and the caret at 4, so the selected text
    // must be taken in document order.
    f.host.select(6, 4); // "乙" and the blank before it, selected backwards
    f.dialog.showFindMode();
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("查找"));
    QVERIFY(!f.field("replaceField")->isVisible());
    QCOMPARE(f.field("findField")->text(), QStringLiteral(" 乙"));
    // The text taken over is selected in the field, so that typing replaces it.
    QCOMPARE(f.field("findField")->selectedText(), QStringLiteral(" 乙"));
    // The new find text drops the match that was current in the former search.
    QCOMPARE(f.dialog.currentIndex(), -1);

    // A selection over lines stays out of the field.
    f.host.editor->setPlainText(QStringLiteral("一\n二"));
    // Positions 0 to 3 cover both characters and the line break, so the field keeps its earlier
    // text.
    f.host.select(0, 3);
    f.dialog.showFindMode();
    QCOMPARE(f.field("findField")->text(), QStringLiteral(" 乙"));

    f.dialog.showReplaceMode();
    QVERIFY(f.field("replaceField")->isVisible());
    QCOMPARE(f.dialog.windowTitle(), QStringLiteral("查找和替换"));
}

void TestFindReplace::destroyedEditor()
{
    Fixture f(QStringLiteral("ab ab"));
    f.search(QStringLiteral("ab"), QString(), QStringLiteral("x"));
    f.dialog.onFindAll();
    f.dialog.onFindNext();
    const QString status = f.status();
    // The dialog must notice this by itself: nothing calls setEditor() to tell it that the editor
    // is gone.
    delete f.host.editor;
    QVERIFY(!f.dialog.editor());
    // With the fields filled, a result row listed and a match current, each of these calls has
    // something to act on. Without an editor they must return and leave the status alone.
    f.dialog.onFindNext();
    f.dialog.onFindPrevious();
    f.dialog.onReplace();
    f.dialog.onReplaceAll();
    f.dialog.onResultItemClicked(0, 0);
    f.dialog.showFindMode();
    f.dialog.showReplaceMode();
    QCOMPARE(f.status(), status);
    f.dialog.onFindAll();
    // Find All does answer without an editor, with the message that an empty field gives, although
    // the field still holds "ab".
    QCOMPARE(f.status(), QStringLiteral("⚠️ 请输入查找内容"));
}

void TestFindReplace::checkMarkIsBuiltIn()
{
    FindReplaceDialog dialog;
    // The ":/" path is read from the resources built into the program. The renderer is invalid if
    // the file is absent there or is not readable as SVG.
    QVERIFY(QSvgRenderer(QStringLiteral(":/icons/checkbox_check.svg")).isValid());
}

// Creates the application object that widgets need and runs the private slots as tests. The moc
// file below is included because the class with Q_OBJECT is declared in this source file and not
// in a header.
QTEST_MAIN(TestFindReplace)
#include "tst_find_replace.moc"
