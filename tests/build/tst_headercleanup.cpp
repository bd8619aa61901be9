// The last pass over the declarations header of a split framework: what statement code left in
// it goes, declarations, balanced conditional groups and the embedded types block stay.

#include "headercleanup.h"

#include <QtTest>

// Checks one function, removeStrayStatementLines, which edits a header string in place. Each test
// builds a small header, runs the function and compares the whole text, so a lost line feed or a
// changed blank fails as surely as a wrongly kept line. The table tests cover single lines and
// conditional groups. The others cover regions where the single-line rules must not reach: the
// embedded types block and the bodies of copied definitions.
class TestHeaderCleanup : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void conditionalGroups_data();
    void conditionalGroups();
    void typesBlockStaysWhole();
    void keptLinesStayAsTheyWere();
    void bodiesOfCopiedDefinitionsStayWhole();
};

// Each row is one line and whether it survives at file scope. The rows come in near pairs that
// differ in one feature, so together they mark where a rule starts and stops.
void TestHeaderCleanup::lines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("kept");
    QTest::newRow("declaration") << QStringLiteral("void f(int a);") << true;
    QTest::newRow("include") << QStringLiteral("#include <windows.h>") << true;
    QTest::newRow("define") << QStringLiteral("#define X 1") << true;
    QTest::newRow("pragma") << QStringLiteral("#pragma once") << true;
    // A blank line is content too: the header must come back with its two line feeds in a row.
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("comment with an apostrophe") << QStringLiteral("// the user's code") << true;
    // An odd number of quotes that count marks a broken piece of a literal. The apostrophe in the
    // comment row above has no partner either, yet that line stays.
    QTest::newRow("one double quote") << QStringLiteral("  L\"broken") << false;
    QTest::newRow("one apostrophe") << QStringLiteral("char c = 'a;") << false;
    // The text is L"a\"b" with three double quotes. The middle one follows a single backslash and
    // is left out, so two count and the line stays.
    QTest::newRow("escaped quote does not count")
        << QStringLiteral("const wchar_t *q = L\"a\\\"b\";") << true;
    // Here two backslashes stand before the middle quote. They escape each other, so all three
    // quotes count, the number is odd and the line goes.
    QTest::newRow("doubled backslash leaves the quote counting")
        << QStringLiteral("const wchar_t *q = L\"a\\\\\"b\";") << false;
    // A spaced < between plain names turns an extern line into a comparison. The three rows after
    // it keep their angle brackets because they belong to a template such as vector or
    // std::function, even when a spaced > or == follows.
    QTest::newRow("extern with a spaced comparison")
        << QStringLiteral("extern int a < b;") << false;
    QTest::newRow("extern with a template word")
        << QStringLiteral("extern std::function<bool(int)> f == g;") << true;
    QTest::newRow("extern vector") << QStringLiteral("extern vector<int> v > w;") << true;
    QTest::newRow("extern with unspaced brackets")
        << QStringLiteral("extern std::vector<int> values;") << true;
    // A comparison goes when both sides are plain names, with or without the semicolon. A number,
    // a call or a member on the right, as in the three rows after the next, is enough to keep the
    // line.
    QTest::newRow("comparison statement") << QStringLiteral("a <= b;") << false;
    QTest::newRow("bare comparison") << QStringLiteral("count != limit") << false;
    QTest::newRow("comparison with a number") << QStringLiteral("a < 3;") << true;
    QTest::newRow("comparison with a call") << QStringLiteral("a < f();") << true;
    QTest::newRow("comparison with a member") << QStringLiteral("a < s.b;") << true;
    // A ZQ_ call goes when braces stand among its arguments and a semicolon ends it. Without
    // braces, with the braces around the call instead of inside it, or without the semicolon, the
    // line stays.
    QTest::newRow("runtime call with a lambda")
        << QStringLiteral("ZQ_ThreadPool_Submit(pool, []() { work(); });") << false;
    QTest::newRow("runtime call with a braced list") << QStringLiteral("ZQ_Show({1, 2});") << false;
    QTest::newRow("runtime call without braces") << QStringLiteral("ZQ_Show(1, 2);") << true;
    QTest::newRow("braces outside the call")
        << QStringLiteral("inline void g() { ZQ_Show(1); }") << true;
    QTest::newRow("runtime call with braces, no semicolon")
        << QStringLiteral("ZQ_Show({1})") << true;
}

void TestHeaderCleanup::lines()
{
    QFETCH(QString, line);
    QFETCH(bool, kept);
    // The neighbours show that a removed line takes exactly one line feed with it: what is left is
    // "int before;\nint after;", with no blank line between and none added at the end.
    const QString before = QStringLiteral("int before;");
    const QString after = QStringLiteral("int after;");
    QString header = before + QLatin1Char('\n') + line + QLatin1Char('\n') + after;
    removeStrayStatementLines(header);
    const QString expected = kept ? before + QLatin1Char('\n') + line + QLatin1Char('\n') + after
                                  : before + QLatin1Char('\n') + after;
    QCOMPARE(header, expected);
}

void TestHeaderCleanup::conditionalGroups_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("expected");
    // The guarded declaration the core's leading lines bring: unguarded it collides with the
    // system header that declares it already.
    const QString guarded = QStringLiteral("#ifndef DPI_AWARENESS_CONTEXT_UNAWARE\n"
                                           "DECLARE_HANDLE(DPI_AWARENESS_CONTEXT);\n"
                                           "#else // declared\n"
                                           "void g();\n"
                                           "#endif\n");
    // The #else of this group carries a comment, so the directive must be recognised by its first
    // word and not by the whole line.
    QTest::newRow("balanced group stays") << guarded << guarded;
    QTest::newRow("nested groups stay")
        << QStringLiteral("#ifdef A\n#if B\nint b;\n#elif C\nint c;\n#endif\n#endif\n")
        << QStringLiteral("#ifdef A\n#if B\nint b;\n#elif C\nint c;\n#endif\n#endif\n");
    // Both #else and #endif lack an opening line and go, while the declaration between them stays.
    QTest::newRow("closing line without opening")
        << QStringLiteral("int a;\n#else\nint b;\n#endif\n") << QStringLiteral("int a;\nint b;\n");
    // The unclosed #ifdef goes together with its #else, which here ends in a blank. Both branches
    // are then plain declarations.
    QTest::newRow("opening line without closing")
        << QStringLiteral("#ifdef _WIN64\nint a;\n#else \nint b;\n")
        << QStringLiteral("int a;\nint b;\n");
    // The first #endif pairs with #if A, so just the second one is stray. Matching has to follow
    // nesting and not merely count directives.
    QTest::newRow("stray end after a group") << QStringLiteral("#if A\nint a;\n#endif\n#endif\n")
                                             << QStringLiteral("#if A\nint a;\n#endif\n");
}

void TestHeaderCleanup::conditionalGroups()
{
    QFETCH(QString, header);
    QFETCH(QString, expected);
    removeStrayStatementLines(header);
    QCOMPARE(header, expected);
}

void TestHeaderCleanup::typesBlockStaysWhole()
{
    // The types block holds directives and literals of its own (x86 and x64 constructors of
    // the value type) and is the emitter's text, not copied statement code.
    const QString block = QStringLiteral("// __ZQ_EMBEDDED_RUNTIME_TYPES_BEGIN__\n"
                                         "struct ZQ_Any {\n"
                                         "#ifdef _WIN64\n"
                                         "    ZQ_Any(intptr_t v);\n"
                                         "#else\n"
                                         "    ZQ_Any(int v);\n"
                                         "    const wchar_t *quote = L\"\\\\\";\n"
                                         "    ZQ_Init({1});\n"
                                         "#endif\n"
                                         "};\n"
                                         "// __ZQ_EMBEDDED_RUNTIME_TYPES_END__\n");
    // A closing line after the block has no opening line outside it.
    QString header = block + QStringLiteral("#endif\n");
    // Inside the markers ZQ_Init({1}); survives although a line of that shape goes elsewhere. The
    // block's own #ifdef must not be taken as the partner of the #endif after it, so that one is
    // removed.
    removeStrayStatementLines(header);
    QCOMPARE(header, block);
}

void TestHeaderCleanup::keptLinesStayAsTheyWere()
{
    // The line a == b; is recognised despite its indent and carriage return, and leaves with its
    // whole "\r\n". The tab, the trailing blanks, the empty CRLF line and the unended last line
    // must come back unchanged.
    QString header = QStringLiteral("\t  void f();  \r\n\r\n    a == b;\r\nint x;");
    removeStrayStatementLines(header);
    QCOMPARE(header, QStringLiteral("\t  void f();  \r\n\r\nint x;"));
    // An empty header must not gain a line feed from being split and joined again. Null and empty
    // QStrings compare equal, so either result passes.
    QString empty;
    removeStrayStatementLines(empty);
    QCOMPARE(empty, QString());
}

void TestHeaderCleanup::bodiesOfCopiedDefinitionsStayWhole()
{
    // An inline function the header copies whole: its statements are no stray lines (the
    // runtime's text printer lost its return and printed garbage in the main unit).
    const QString body = QStringLiteral(
        "// __ZQ_PRESERVED_DEFINITION__\n"
        "inline std::wstring ZQ_ToOutputStr(const std::vector<std::wstring> &v)\n"
        "{\n"
        "    return ZQ_BracketList(v, [](const std::wstring &e) { return L\"\\\"\" + e; });\n"
        "    const wchar_t quote = L'\"';\n"
        "    if (a == b)\n"
        "        ZQ_Do({1});\n"
        "}\n");
    // At file scope after it, the same lines go.
    QString header = body + QStringLiteral("    ZQ_Do({1});\n    a == b;\nvoid f();\n");
    // The two lines after the body are of the kinds found inside it, indent included. What decides
    // is therefore whether a line lies within the preserved definition, not how it looks.
    removeStrayStatementLines(header);
    QCOMPARE(header, body + QStringLiteral("void f();\n"));
}

// The class is declared in a .cpp file, so its moc output has to be included below. Without that,
// the members Q_OBJECT declares would have no definition at link time.
QTEST_GUILESS_MAIN(TestHeaderCleanup)
#include "tst_headercleanup.moc"
