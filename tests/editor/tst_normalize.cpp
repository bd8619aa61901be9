/*
 * Checks how the editor tidies a line's spacing, operators and indentation once the caret leaves
 * it or the editor loses focus. The tests load text into a Host, move its caret off a line and
 * compare the document afterwards. After a caret move the rewrite comes late, so tests that expect
 * a change can poll for it, while tests that may find the text unchanged must first let the
 * deferred call run. Losing focus tidies at once and is compared without waiting. The main
 * function runs a second test object from the included header under the same application.
 */
#include "normalizetests.h"

#include <QTimer>

using EditorTest::Host;

namespace {

// Waits until the editor's deferred normalisation of the line the caret left (50 ms after it
// moved) has had its turn. Qt runs due timers in the order they fall due, so a longer timer
// started after that one fires after it, however late a loaded machine gets round to both; a
// fixed wait would end first there.
void waitForDeferredNormalisation()
{
    // The flag is set from the event loop, which qWaitFor keeps running while it polls. The 80 ms
    // only have to exceed the 50 ms delay; 30 s is the limit for a stalled machine. A failed
    // QVERIFY returns from this helper alone, so the calling test still goes on to its own
    // comparison.
    bool due = false;
    QTimer::singleShot(80, [&due] { due = true; });
    QVERIFY(QTest::qWaitFor([&due] { return due; }, 30000));
}

// Normalises the first line of `text` by moving the caret off it, as the user does, and returns
// the document once the deferred call has run.
QString normalizedFirstLine(Host &host, const QString &text)
{
    // The added second line gives the caret somewhere to go; without it the caret could not leave
    // the line under test.
    host.editor->setPlainText(text + QStringLiteral("\n结束"));
    host.setCaret(0);
    host.setCaret(host.editor->document()->lastBlock().position());
    waitForDeferredNormalisation();
    // Drops the three characters added above, the line break and the two of 结束. If the text handed
    // in has several lines, all of them come back, not just the first.
    return host.text().chopped(3);
}

} // namespace

// Qt Test runs the private slots as tests and fills the table of a test from the slot of the same
// name with _data added; that test then runs once per row and reads its columns with QFETCH.
class TestNormalize : public QObject
{
    Q_OBJECT

private slots:
    void line_data();
    void line();
    void rawStringOverLinesAndComments();
    void afterAStringEndingInR();
    void declaredNamesAreNoAbbreviations();
    void oneUndoStepAndTheCaret();
    void caretKeepsItsPlaceInTheText_data();
    void caretKeepsItsPlaceInTheText();
    void cachedLineIsNotRewritten();
};

// Each row is a single line before and after tidying. Rows with equal columns matter as much as
// the others: they pin down what must be left alone, such as == without blanks, although != and <=
// next to it are replaced.
void TestNormalize::line_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("assignment") << "x=1"
                                << "x = 1";
    QTest::newRow("equality") << "a==b"
                              << "a==b";
    QTest::newRow("not equal") << "a!=b"
                               << "a ≠ b";
    QTest::newRow("at most") << "a<=b"
                             << "a ≤ b";
    QTest::newRow("less") << "a<b"
                          << "a < b";
    QTest::newRow("less-greater") << "a<>b"
                                  << "a <> b";
    QTest::newRow("and") << "a&&b"
                         << "a 且 b";
    QTest::newRow("and between blanks") << "a && b"
                                        << "a 且 b";
    QTest::newRow("or") << "a||b"
                        << "a 或 b";
    QTest::newRow("about") << "a~=b"
                           << "a≈b";
    QTest::newRow("division") << "a/b"
                              << "a÷b";
    QTest::newRow("division with blanks") << "a / b"
                                          << "a ÷ b";
    QTest::newRow("divide-assign") << "a /= b"
                                   << "a /= b";
    QTest::newRow("minus-assign") << "a-=1"
                                  << "a-=1";
    // With no operand on its left the slash is not taken for a division, so it does not become ÷
    // as in the rows above.
    QTest::newRow("slash with nothing before") << "/ 2"
                                               << "/ 2";
    QTest::newRow("plus") << "a+b"
                          << "a + b";
    QTest::newRow("increment") << "i++"
                               << "i++";
    QTest::newRow("plus-assign stays one token") << "a+=1"
                                                 << "a+=1";
    // The minus follows an equals sign, so it is a sign and not an operator: blanks go around the
    // equals but not between - and 1.
    QTest::newRow("negative value") << "x=-1"
                                    << "x = -1";
    QTest::newRow("sign after the equals stays attached") << "x=+1"
                                                          << "x = +1";
    QTest::newRow("call") << "f(a,b)"
                          << "f (a, b)";
    QTest::newRow("blanks inside the parentheses") << "f( a )"
                                                   << "f (a)";
    QTest::newRow("full-width punctuation") << "f（x，y）"
                                            << "f (x, y)";
    QTest::newRow("parenthesised value") << "x = (a)"
                                         << "x = (a)";
    QTest::newRow("equals keeps its blank before a parenthesis") << "x = (a,b)"
                                                                 << "x = (a, b)";
    // Only the code before the comment is tidied here. In the next row the comment holds a
    // parenthesis, and then the whole line stays as it is, the code included.
    QTest::newRow("comment stays as written") << "x=1 // a,b"
                                              << "x = 1 // a,b";
    QTest::newRow("comment with a parenthesis") << "x=1 // f(a)"
                                                << "x=1 // f(a)";
    QTest::newRow("slashes inside a string") << "输出(\"a // b\")"
                                             << "输出 (\"a // b\")";
    QTest::newRow("string untouched") << "输出(\"a，b!=c\",1)"
                                      << "输出 (\"a，b!=c\", 1)";
    QTest::newRow("escaped quote") << "s=\"a\\\"!=\""
                                   << "s = \"a\\\"!=\"";
    // Full-width quotes are turned into plain ones and the full-width comma between them becomes a
    // plain one too. In a string already written with plain quotes, as in the row "string
    // untouched", the same comma is kept.
    QTest::newRow("full-width quotes make a string") << "输出(“你好，世界”)"
                                                     << "输出 (\"你好,世界\")";
    QTest::newRow("raw string untouched") << "x=R\"(a,b!=c)\""
                                          << "x = R\"(a,b!=c)\"";
    QTest::newRow("tab indentation") << "\tx=1"
                                     << "    x = 1";
    // One blank beyond a step of four is dropped, so five become four and, in the next row, one
    // becomes none. Six blanks are two beyond a step and stay.
    QTest::newRow("five blanks") << "     x"
                                 << "    x";
    QTest::newRow("one blank") << " x"
                               << "x";
    QTest::newRow("six blanks stay") << "      x"
                                     << "      x";
    // The trailing blanks go along with the tab here, because the indentation is being rewritten.
    QTest::newRow("indentation rewrite drops trailing blanks") << "\tx  "
                                                               << "    x";
    QTest::newRow("comment line") << "// x=1"
                                  << "// x=1";
    QTest::newRow("star line") << "* x=1"
                               << "* x=1";
    QTest::newRow("block comment on the line") << "x=1 /* a */"
                                               << "x=1 /* a */";
}

void TestNormalize::line()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    Host host;
    QCOMPARE(normalizedFirstLine(host, before), after);
}

// Normalising one line depends on the lines above it: y=1 lies inside a raw string and w=1 inside
// a block comment, so both must stay, while z=1 and v=1 after them must be tidied.
void TestNormalize::rawStringOverLinesAndComments()
{
    Host host(QStringLiteral("a=R\"(x\ny=1\n)\"\nz=1\n/* b\nw=1\n*/\nv=1\n结束"));
    // The caret passes through all nine blocks and the wait comes only afterwards, so z=1 in block
    // 3 and v=1 in block 7 must both be handled although the caret has long moved on from them.
    for (int block = 0; block < 9; ++block)
        host.setCaret(host.editor->document()->findBlockByNumber(block).position());
    waitForDeferredNormalisation();
    QCOMPARE(host.text(), QStringLiteral("a=R\"(x\ny=1\n)\"\nz = 1\n/* b\nw=1\n*/\nv = 1\n结束"));
}

// The r at the end of "Player" stands directly before a closing quote and must not be read as the
// start of a raw string. Otherwise the rest of this line, and the lines below it, would count as
// string content and stay untidied.
void TestNormalize::afterAStringEndingInR()
{
    Host host;
    // The text has two lines of its own, so section() picks the first from what the helper
    // returns.
    QCOMPARE(normalizedFirstLine(host, QStringLiteral("输出(\"Player\"+到文本(分数))\nx=1"))
                 .section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("输出 (\"Player\" + 到文本 (分数))"));
    // The second half looks at the line below: x=1 must still be recognised as code.
    Host next(QStringLiteral("输出(\"Player\"+到文本(分数))\nx=1\n结束"));
    next.setCaret(next.editor->document()->findBlockByNumber(1).position());
    next.setCaret(next.editor->document()->lastBlock().position());
    // QTRY_COMPARE polls until the text matches, which suits a change that is expected to come. It
    // could not prove that a line stays unchanged, since it would pass at once.
    QTRY_COMPARE(next.editor->document()->findBlockByNumber(1).text(), QStringLiteral("x = 1"));
}

// A declared name must come out as written, with only the spacing around it changed. The name dx
// is declared on the line above its use; ok is not declared in the document at all and is known
// only through projectGlobalNames, which has to be set before the caret leaves the line.
void TestNormalize::declaredNamesAreNoAbbreviations()
{
    Host host(QStringLiteral("整数 dx = 1\ndx=dx+1\n结束"));
    host.setCaret(host.editor->document()->findBlockByNumber(1).position());
    host.setCaret(host.editor->document()->lastBlock().position());
    QTRY_COMPARE(host.editor->document()->findBlockByNumber(1).text(),
                 QStringLiteral("dx = dx + 1"));
    Host project(QStringLiteral("ok=1\n结束"));
    project.editor->projectGlobalNames = QStringList {QStringLiteral("ok")};
    project.setCaret(0);
    project.setCaret(project.editor->document()->lastBlock().position());
    QTRY_COMPARE(project.editor->document()->firstBlock().text(), QStringLiteral("ok = 1"));
}

void TestNormalize::oneUndoStepAndTheCaret()
{
    Host host(QStringLiteral("  x=1,2\n结束"));
    host.select(6, 2); // a selection on the line, anchor right of the caret
    // Waits longer than the 50 ms delay, so that a deferred call started by placing the selection
    // is over before the caret leaves the line.
    QTest::qWait(80);
    host.setCaret(host.editor->document()->lastBlock().position());
    QTRY_COMPARE(host.editor->document()->firstBlock().text(), QStringLiteral("  x = 1, 2"));
    // Tidying adds three blanks, two around the equals and one after the comma. A single undo must
    // take back all three, so they have to form one edit; as separate edits, some would remain.
    host.editor->undo();
    QCOMPARE(host.editor->document()->firstBlock().text(), QStringLiteral("  x=1,2"));
}

// A column counts the characters before the caret. The caret keeps its place in the text, so it
// moves by whatever tidying adds in front of it.
void TestNormalize::caretKeepsItsPlaceInTheText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("tidied");
    QTest::addColumn<int>("tidiedColumn");
    // The caret at the end of what was just typed stays at the end.
    QTest::newRow("end of a call") << "\t输出(\"已点击\")" << 10 << "    输出 (\"已点击\")" << 14;
    // The new blank goes in exactly at the caret and ends up behind it, so column 1 stays 1. In
    // the next row the caret is behind the sign, has that blank in front of it and moves from 2 to
    // 3.
    QTest::newRow("behind the name") << "x=1" << 1 << "x = 1" << 1;
    QTest::newRow("behind the sign") << "x=1" << 2 << "x = 1" << 3;
    QTest::newRow("in the indentation") << "\tx=1" << 0 << "    x = 1" << 0;
    // The caret is between 1 and +. The two blanks around the equals shift it from 3 to 5; those
    // around the plus lie behind it and do not count.
    QTest::newRow("inside an expression") << "x=1+2" << 3 << "x = 1 + 2" << 5;
}

// Focus leaves the editor (another window, a dialog) while the caret is on a line that gets
// tidied: typing goes on where it stopped, not a few characters earlier inside the text.
void TestNormalize::caretKeepsItsPlaceInTheText()
{
    QFETCH(QString, typed);
    QFETCH(int, column);
    QFETCH(QString, tidied);
    QFETCH(int, tidiedColumn);
    Host host(typed + QStringLiteral("\n结束"));
    // The editor must really hold the focus first: clearFocus() on a widget without it sends no
    // focus-out event, and nothing would be tidied.
    host.window.activateWindow();
    QApplication::setActiveWindow(&host.window);
    host.editor->setFocus();
    QTRY_VERIFY(host.editor->hasFocus());
    host.setCaret(column);
    host.editor->clearFocus();
    // Compared without waiting, so the rewrite on losing focus has to be finished when
    // clearFocus() returns.
    QCOMPARE(host.editor->document()->firstBlock().text(), tidied);
    QCOMPARE(host.editor->textCursor().blockNumber(), 0);
    QCOMPARE(host.editor->textCursor().positionInBlock(), tidiedColumn);
}

void TestNormalize::cachedLineIsNotRewritten()
{
    Host host(QStringLiteral("x=1\n结束"));
    host.editor->normalizedLineCache.insert(0, QStringLiteral("x=1"));
    host.setCaret(0);
    host.setCaret(host.editor->document()->lastBlock().position());
    waitForDeferredNormalisation();
    QCOMPARE(host.editor->document()->firstBlock().text(), QStringLiteral("x=1"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestNormalize normalize;
    TestNormalizeFocus focus;
    // The single | runs both test objects even if one fails; || would skip the second after a
    // failure in the first. The result is zero only if both return zero.
    return QTest::qExec(&normalize, argc, argv) | QTest::qExec(&focus, argc, argv);
}

#include "moc_normalizetests.cpp"
#include "tst_normalize.moc"
