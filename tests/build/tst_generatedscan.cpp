// Scanning generated C++ over literals and comments, and the literal rewrites of the
// declaration header: tables of texts and the results the operations give for them.

#include "generatedliterals.h"
#include "generatedscan.h"

#include <QtTest>

// Qt Test runs each slot once per row of the table built by the slot of the same name ending in
// _data. The slots carry the names of the free functions they test, so the calls inside them need
// the leading ::, since an unqualified name would find the slot itself.
class TestGeneratedScan : public QObject
{
    Q_OBJECT

private slots:
    void skipLiteralOrComment_data();
    void skipLiteralOrComment();
    void skipRawStringLiteral_data();
    void skipRawStringLiteral();
    void skipStringBody_data();
    void skipStringBody();
    void findTopLevelBrace_data();
    void findTopLevelBrace();
    void findNextOpenParen_data();
    void findNextOpenParen();
    void findMatchingClose_data();
    void findMatchingClose();

    // From here on the expected values are whole rewritten texts, where the slots above expect
    // positions.
    void normalizeWideLiterals_data();
    void normalizeWideLiterals();
    void repairLiteralEscapes_data();
    void repairLiteralEscapes();
    void blankStringLiterals_data();
    void blankStringLiterals();
    void blankStringLiteralsInLine_data();
    void blankStringLiteralsInLine();
};

// Texts are written with ` for a double quote, so that the tables read like the C++ they hold.
static QString q(const char *text)
{
    // The replacement takes in each backtick, so a table text cannot hold a real one. Backslashes
    // are still C++ escapes: `a\\`b` in a table becomes six characters, with one backslash before
    // the inner quote.
    return QString::fromUtf8(text).replace(QLatin1Char('`'), QLatin1Char('"'));
}

// The result is the position just past the literal or comment that begins at pos, or pos itself
// when none begins there. A caller can therefore tell by equality that nothing was skipped.
void TestGeneratedScan::skipLiteralOrComment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("result");

    QTest::newRow("ordinary code stays") << q("abc") << 0 << 0;
    QTest::newRow("at the end") << q("ab") << 2 << 2;
    QTest::newRow("string") << q("`ab` x") << 0 << 4;
    QTest::newRow("escaped quote does not close") << q("`a\\`b` x") << 0 << 6;
    // The two backslashes at 2 and 3 form a pair, so the quote at 4 closes the literal and the
    // result is 5. Looking only at the character before the quote would run on past it.
    QTest::newRow("escaped backslash before the quote") << q("`a\\\\` x") << 0 << 5;
    QTest::newRow("wide string") << q("L`ab`;") << 0 << 5;
    QTest::newRow("u8 string") << q("u8`ab`;") << 0 << 6;
    QTest::newRow("u string") << q("u`ab`;") << 0 << 5;
    QTest::newRow("U string") << q("U`ab`;") << 0 << 5;
    // Without a closing quote the end of the text is returned, so a scanning loop still moves
    // forward and stops.
    QTest::newRow("unterminated string") << q("`abc") << 0 << 4;
    QTest::newRow("character literal") << q("'a' x") << 0 << 3;
    QTest::newRow("character literal holding a quote") << q("'`' x") << 0 << 3;
    QTest::newRow("escaped apostrophe") << q("'\\'' x") << 0 << 4;
    // At the L nothing is skipped, unlike the L of a string. A scan that then moves on by one
    // character meets the apostrophe at 1 and skips to 4, as the next row shows.
    QTest::newRow("prefixed character literal at its L") << q("L'a'") << 0 << 0;
    QTest::newRow("prefixed character literal at its quote") << q("L'a'") << 1 << 4;
    QTest::newRow("unterminated character literal") << q("'ab") << 0 << 3;
    // No number parsing takes place: the apostrophe at 1 opens and the one at 5 closes, giving 6.
    // A start on the digit before it would skip nothing.
    QTest::newRow("digit separator opens a character literal") << q("1'000'0") << 1 << 6;
    // The line feed at 4 belongs to the comment, so the scan resumes at 5, on the first character
    // of the next line.
    QTest::newRow("line comment") << q("// a\nb") << 0 << 5;
    QTest::newRow("line comment in the last line") << q("x // a") << 2 << 6;
    QTest::newRow("block comment") << q("/* a */b") << 0 << 7;
    QTest::newRow("block comment with a star inside") << q("/* * / */b") << 0 << 9;
    QTest::newRow("unterminated block comment") << q("/* a") << 0 << 4;
    QTest::newRow("division") << q("a / b") << 2 << 2;
    // The character after the slash decides between comment and division, and here there is none
    // to read.
    QTest::newRow("slash at the end") << q("a /") << 2 << 2;
    QTest::newRow("raw string") << q("R`(a`b)` x") << 0 << 8;
    // Only the text from pos on counts. The scan starts on the R at 3 and does not look back at
    // the letters before it, so telling an identifier from a prefix is left to the caller.
    QTest::newRow("raw string of an identifier ending in R") << q("FOOR`(x)`") << 3 << 9;
}

void TestGeneratedScan::skipLiteralOrComment()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(int, result);
    QCOMPARE(::skipLiteralOrComment(text, pos, text.size()), result);
}

// Raw strings end at a parenthesis, the delimiter and a quote, with no escapes. As above, an
// unchanged position means that no raw string begins there.
void TestGeneratedScan::skipRawStringLiteral_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("result");

    QTest::newRow("no raw string") << q("`ab`") << 0 << 0;
    QTest::newRow("plain") << q("R`(ab)`;") << 0 << 7;
    // The )" at 7 and 8 lacks the delimiter xy and stays in the body; the literal ends with )xy"
    // at 11 to 14, hence 15.
    QTest::newRow("delimiter must follow the parenthesis") << q("R`xy(ab)`cd)xy`;") << 0 << 15;
    QTest::newRow("wide") << q("LR`(a)`;") << 0 << 7;
    QTest::newRow("u8") << q("u8R`(a)`;") << 0 << 8;
    QTest::newRow("u") << q("uR`(a)`;") << 0 << 7;
    QTest::newRow("U") << q("UR`(a)`;") << 0 << 7;
    QTest::newRow("quote before the parenthesis") << q("R``(a)`") << 0 << 7;
    QTest::newRow("no parenthesis") << q("R`abc") << 0 << 5;
    // The opening delimiter is d, so the )" at the end does not close the literal and the result
    // is the text length, 9.
    QTest::newRow("not closed") << q("R`d(abc)`") << 0 << 9;
    QTest::newRow("R alone at the end") << q("R") << 0 << 0;
    // A position beyond the end comes back as it is, neither read from nor pulled back to the
    // length.
    QTest::newRow("past the end") << q("ab") << 5 << 5;
}

void TestGeneratedScan::skipRawStringLiteral()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(int, result);
    QCOMPARE(::skipRawStringLiteral(text, pos, text.size()), result);
}

// The start lies just after the opening quote, which is why the rows pass 1. Starting on the quote
// itself would take it for the closing one.
void TestGeneratedScan::skipStringBody_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("result");

    QTest::newRow("closing quote") << q("`ab`c") << 1 << 4;
    QTest::newRow("escaped quote") << q("`a\\`b`c") << 1 << 6;
    QTest::newRow("apostrophe does not close") << q("`a'b`") << 1 << 5;
    QTest::newRow("no closing quote") << q("`ab") << 1 << 3;
    // A backslash normally takes the next character with it, which from 3 would lead to 5. The
    // result stays within the text, at 4.
    QTest::newRow("backslash at the end") << q("`ab\\") << 1 << 4;
}

void TestGeneratedScan::skipStringBody()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, result);
    QCOMPARE(::skipStringBody(text, start, text.size()), result);
}

// A brace counts only outside parentheses, literals and comments; -1 means there is none.
void TestGeneratedScan::findTopLevelBrace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");

    QTest::newRow("brace inside parentheses") << q("f(a{b}) {c}") << 8;
    QTest::newRow("brace in a string") << q("x = `{` ; {") << 10;
    QTest::newRow("brace in a comment") << q("// {\nint f() {") << 13;
    QTest::newRow("parenthesis in a string does not count") << q("f(`(`) {") << 7;
    QTest::newRow("no brace") << q("int x;") << -1;
    QTest::newRow("brace first") << q("{a}") << 0;
    // The parenthesis never closes, so the brace at 3 is still nested and is not reported.
    QTest::newRow("unclosed parenthesis") << q("f( {") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestGeneratedScan::findTopLevelBrace()
{
    QFETCH(QString, text);
    QFETCH(int, result);
    QCOMPARE(::findTopLevelBrace(text), result);
}

// The search includes pos itself, and the result is an index into the whole text, not an offset
// from pos.
void TestGeneratedScan::findNextOpenParen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("result");

    QTest::newRow("first") << q("int f(a)") << 0 << 5;
    QTest::newRow("in a block comment") << q("/* ( */ f(") << 0 << 9;
    QTest::newRow("in a string") << q("`(` f(") << 0 << 5;
    QTest::newRow("in a character literal") << q("'(' f(") << 0 << 5;
    QTest::newRow("from a position") << q("f(a) g(b)") << 3 << 6;
    QTest::newRow("at the position") << q("f(a)") << 1 << 1;
    QTest::newRow("none") << q("int x;") << 0 << -1;
}

void TestGeneratedScan::findNextOpenParen()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(int, result);
    QCOMPARE(::findNextOpenParen(text, pos, text.size()), result);
}

// The value of open is the index of the opening character, and that character picks the pair to
// count; other kinds of brackets do not change the depth.
void TestGeneratedScan::findMatchingClose_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("open");
    QTest::addColumn<int>("result");

    QTest::newRow("parenthesis") << q("f(a(b)c) d") << 1 << 7;
    // The braces at 3, 7 and 13 lie in a string, a character literal and a comment, so the depth
    // first returns to zero at 18.
    QTest::newRow("brace over literals") << q("{ `}` '}' /* } */ }") << 0 << 18;
    QTest::newRow("braces ignore parentheses") << q("{ ( }") << 0 << 4;
    QTest::newRow("not closed") << q("{ {}") << 0 << -1;
}

void TestGeneratedScan::findMatchingClose()
{
    QFETCH(QString, text);
    QFETCH(int, open);
    QFETCH(int, result);
    QCOMPARE(::findMatchingClose(text, open, text.size()), result);
}

// Two things are repaired: white space between the L and its quote is dropped, and line breaks
// inside a wide body become blanks. Each replaced character gives one blank, so CR LF gives two
// and the body keeps its length.
void TestGeneratedScan::normalizeWideLiterals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("prefix on the line before") << q("L\n`ab`") << q("L`ab`");
    QTest::newRow("prefix before CR LF") << q("f(L\r\n`ab`)") << q("f(L`ab`)");
    QTest::newRow("prefix before CR") << q("L\r`ab`") << q("L`ab`");
    QTest::newRow("blanks and a tab") << q("L  \t`x`") << q("L`x`");
    QTest::newRow("line feed in the body") << q("L`a\nb`") << q("L`a b`");
    QTest::newRow("CR LF in the body") << q("L`a\r\nb`") << q("L`a  b`");
    QTest::newRow("line continuation") << q("L`a\\\nb`") << q("L`a  b`");
    QTest::newRow("escaped quote stays inside") << q("L`a\\`\nb`") << q("L`a\\` b`");
    QTest::newRow("narrow literal keeps its line break") << q("`a\nb`") << q("`a\nb`");
    QTest::newRow("unclosed is left alone") << q("L`a\nb") << q("L`a\nb");
    QTest::newRow("L closing a narrow literal starts a wide one") << q("`AL`\nx`") << q("`AL` x`");
}

void TestGeneratedScan::normalizeWideLiterals()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(::normalizeWideLiterals(text), result);
}

// The rewrite works on the plain text and does not ask whether an escape lies in a literal, as the
// last row shows.
void TestGeneratedScan::repairLiteralEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");

    QTest::newRow("escaped empty default")
        << q("int f(const std::wstring& s = L\\`\\`);") << q("int f(const std::wstring& s = L``);");
    QTest::newRow("user type") << q("return L`\\x28user type\\x29`;")
                               << q("return L`(user type)`;");
    QTest::newRow("four digits") << q("L`\\x4e2d`") << q("L`\\u4e2d`");
    QTest::newRow("upper-case digits") << q("L`\\x4E2D`") << q("L`\\u4E2D`");
    QTest::newRow("a fifth digit stays behind") << q("L`\\x4e2d5`") << q("L`\\u4e2d5`");
    QTest::newRow("two digits are left alone") << q("L`\\x4e`") << q("L`\\x4e`");
    QTest::newRow("outside a literal too") << q("x\\x0041") << q("x\\u0041");
}

void TestGeneratedScan::repairLiteralEscapes()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(::repairLiteralEscapes(text), result);
}

// The body goes while the prefix and both quotes stay, so the result is still a valid argument of
// the same type.
void TestGeneratedScan::blankStringLiterals_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");

    QTest::newRow("wide") << q("f(L`abc`);") << q("f(L``);");
    QTest::newRow("ordinary with an escaped quote") << q("f(`a\\`b`);") << q("f(``);");
    QTest::newRow("empty") << q("f(``);") << q("f(``);");
    QTest::newRow("two literals") << q("f(`a`, L`b`);") << q("f(``, L``);");
    QTest::newRow("raw string stays") << q("f(R`(a`b)`);") << q("f(R`(a`b)`);");
    QTest::newRow("not closed: the rest stays")
        << q("f(`a`, `b);\nint x;") << q("f(``, `b);\nint x;");
    QTest::newRow("u8 literal is met at its quote") << q("f(u8`ab`);") << q("f(u8``);");
    // A literal right after "=" is a default argument or a constant's value: other units
    // must see what the definition means.
    QTest::newRow("wide default stays") << q("int f(const std::wstring& d = L`----`);")
                                        << q("int f(const std::wstring& d = L`----`);");
    QTest::newRow("ordinary default stays")
        << q("void f(const char* s =`x`);") << q("void f(const char* s =`x`);");
    // One = before the literal keeps it, but the second = of a comparison does not, so the body is
    // emptied here.
    QTest::newRow("comparison is no default") << q("b = (s == L`x`);") << q("b = (s == L``);");
    // A quote inside a character literal or a comment opens nothing.
    QTest::newRow("character literal holding a quote")
        << q("bool f(wchar_t c = L'`');\nint g(L`ab`);")
        << q("bool f(wchar_t c = L'`');\nint g(L``);");
    QTest::newRow("apostrophe in a comment")
        << q("// the handle's `x\nf(`ab`);") << q("// the handle's `x\nf(``);");
}

void TestGeneratedScan::blankStringLiterals()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(::blankStringLiterals(text), result);
}

// The single-line form differs on an unterminated literal: it drops the rest and adds a closing
// quote, where the form above leaves the rest alone.
void TestGeneratedScan::blankStringLiteralsInLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("result");

    QTest::newRow("wide") << q("void f(L`abc`);") << q("void f(L``);");
    QTest::newRow("escaped quote") << q("f(`a\\`b`, 1);") << q("f(``, 1);");
    QTest::newRow("unterminated") << q("f(`abc") << q("f(``");
    QTest::newRow("wide unterminated") << q("f(L`abc") << q("f(L``");
    QTest::newRow("default stays") << q("int f(int n, const std::wstring& s = L`,`);")
                                   << q("int f(int n, const std::wstring& s = L`,`);");
    QTest::newRow("character literal") << q("f(L'`', `ab`);") << q("f(L'`', ``);");
    QTest::newRow("comment") << q("int x; // say `hi") << q("int x; // say `hi");
    QTest::newRow("no literal") << q("int x;") << q("int x;");
}

void TestGeneratedScan::blankStringLiteralsInLine()
{
    QFETCH(QString, line);
    QFETCH(QString, result);
    QCOMPARE(::blankStringLiteralsInLine(line), result);
}

// The tests need no window, so the macro sets up a QCoreApplication only. The moc output is
// included below because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestGeneratedScan)
#include "tst_generatedscan.moc"
