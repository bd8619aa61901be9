/*
 * Checks the text repairs applied to library runtimes and third-party sources before they are
 * joined into one program. Most cases are rows of one table: a row names a repair, apply calls the
 * matching function with the row's extra argument, and fixup compares the result with the expected
 * text. Two further tests cover empty input for every repair and a longer crypto runtime. The
 * repairs work on plain text, so many rows show look-alikes that must be left as they are.
 */
#include "stdlibfixups.h"

#include <QtTest>

// One row: which repair, its extra argument, the input and the expected output.
class TestStdlibFixups : public QObject
{
    Q_OBJECT

private slots:
    void fixup_data();
    void fixup();
    void emptyTextUnchanged();
    void cryptoRuntimeKeepsStatements();
};

namespace {

// Maps the name in a row to the repair under test. The line break, pugixml header, preprocessor
// and crypto repairs take no argument and ignore arg. A new repair needs a branch here and an
// entry in the list in emptyTextUnchanged.
QString apply(const QString &op, const QString &arg, const QString &text)
{
    if (op == QLatin1String("lineBreaks"))
        return normalizeLineBreaks(text);
    if (op == QLatin1String("quotedInclude"))
        return removeQuotedIncludeLines(text, arg);
    if (op == QLatin1String("pugixmlHeader"))
        return stripPugixmlHeaderOnlyBlock(text);
    if (op == QLatin1String("preprocessor"))
        return fixPreprocessorLineBreaks(text);
    if (op == QLatin1String("removeFunction"))
        return removeFunctionDefinitions(text, arg);
    if (op == QLatin1String("isolate"))
        return isolateEncodingFunctions(text, arg);
    if (op == QLatin1String("crypto"))
        return dedupeFrameworkCryptoFunctions(text);
    if (op == QLatin1String("prepended"))
        return fixPrependedFile(text, arg);
    // Aborts the run on a mistyped name. Returning an empty string instead would let the
    // empty-input test pass without calling any repair.
    qFatal("unknown operation");
    return QString();
}

} // namespace

void TestStdlibFixups::fixup_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // The pair \r\n must become one line feed, not two, while a lone \r also counts as a break.
    QTest::newRow("mixed line breaks") << "lineBreaks"
                                       << ""
                                       << "a\r\nb\rc\nd"
                                       << "a\nb\nc\nd";

    // Blanks around the # and after the file name do not protect the line, and it goes together
    // with its line break. The remaining \r\n becomes \n.
    QTest::newRow("quoted include dropped, spaced #")
        << "quotedInclude"
        << "pugixml.hpp"
        << "  #  include   \"pugixml.hpp\"  \r\nint a;\r\n#include \"pugixml.hpp\"\n"
        << "int a;\n";
    // Only a quoted include with nothing after it is dropped. The last line also gains the line
    // feed it lacked.
    QTest::newRow("angle include and commented include kept")
        << "quotedInclude"
        << "pugixml.hpp"
        << "#include <pugixml.hpp>\n#include \"pugixml.hpp\" // keep\nx"
        << "#include <pugixml.hpp>\n#include \"pugixml.hpp\" // keep\nx\n";
    // The dot in the header name must match a dot only. Used unescaped as a pattern, "a.h" would
    // also remove the include of "abh".
    QTest::newRow("header name is escaped") << "quotedInclude"
                                            << "a.h"
                                            << "#include \"abh\"\n#include \"a.h\"\n"
                                            << "#include \"abh\"\n";

    // The inner condition goes with its own #endif, while the outer #ifndef keeps its own.
    // Removing one #endif too many or too few would unbalance the file.
    QTest::newRow("pugixml header-only block")
        << "pugixmlHeader"
        << ""
        << "#ifndef X\n#if defined(PUGIXML_HEADER_ONLY) && !defined(PUGIXML_SOURCE)\n"
           "#\tdefine PUGIXML_SOURCE \"pugixml.cpp\"\n#\tinclude PUGIXML_SOURCE\n#endif\n"
           "#endif // X"
        << "#ifndef X\n#endif // X\n";
    // Without the surrounding condition only the define is dropped; the #endif belongs to
    // something else and stays.
    QTest::newRow("pugixml define outside block dropped")
        << "pugixmlHeader"
        << ""
        << "#define PUGIXML_SOURCE 1\r\nint a;\r\n#endif\r\n"
        << "int a;\n#endif\n";

    // The comment glued to #else moves to its own line. The include without a file name disappears
    // but its line feed stays, which leaves an empty line.
    QTest::newRow("glued #else split, bare include gone") << "preprocessor"
                                                          << ""
                                                          << "#if A\n#include\n#else// c\n#endif"
                                                          << "#if A\n\n#else\n// c\n#endif\n";
    QTest::newRow("#else with blank before comment unchanged")
        << "preprocessor"
        << ""
        << "#if A\n#else // c\n#endif // end\nx\n"
        << "#if A\n#else // c\n#endif // end\nx\n";

    // Both the prototype and the definition go. The braces must be counted: the first closing
    // brace ends only the inner if, so stopping there would leave "return s; }" behind. The blank
    // line after the body goes too.
    QTest::newRow("prototype and nested body removed")
        << "removeFunction"
        << "ZQ_MD5"
        << "int a;\nstd::wstring ZQ_MD5(const std::wstring &s);\nstatic std::wstring "
           "ZQ_MD5(const std::wstring &s) {\n    if (s.empty()) { return L\"\"; }\n    "
           "return s;\n}\n\nint b;\n"
        << "int a;\nint b;\n";
    // ZQ_MD5 is only the beginning of this name, so the function stays.
    QTest::newRow("longer name untouched")
        << "removeFunction"
        << "ZQ_MD5"
        << "int x;\nstd::wstring ZQ_MD5Hex(int a) { return L\"\"; }\n"
        << "int x;\nstd::wstring ZQ_MD5Hex(int a) { return L\"\"; }\n";
    // The braces never balance, so there is no end to cut at and the text is left whole rather
    // than removed to its end.
    QTest::newRow("unclosed body ends the removal") << "removeFunction"
                                                    << "ZQ_MD5"
                                                    << "int x;\nvoid ZQ_MD5(int a) {\n  if (a) {\n"
                                                    << "int x;\nvoid ZQ_MD5(int a) {\n  if (a) {\n";
    // "return ZQ_MD5(s);" has the shape of a prototype, a word followed by name, arguments and
    // semicolon. Taking return for a type would delete the statement.
    QTest::newRow("return statement is not a head")
        << "removeFunction"
        << "ZQ_MD5"
        << "std::wstring f(const std::wstring &s) {\n    return ZQ_MD5(s);\n}\n"
        << "std::wstring f(const std::wstring &s) {\n    return ZQ_MD5(s);\n}\n";
    // The same trap with other keywords that can stand before a call; each of these lines would
    // read as a prototype if its keyword were taken for a type.
    QTest::newRow("else, case, throw, new, delete statements kept")
        << "removeFunction"
        << "Utf8ToWide"
        << "if (a)\n    x();\nelse Utf8ToWide(s);\ncase Utf8ToWide(1):\nthrow Utf8ToWide(e);\n"
           "p = 0;\nnew Utf8ToWide(2);\ndelete Utf8ToWide(p);\n"
        << "if (a)\n    x();\nelse Utf8ToWide(s);\ncase Utf8ToWide(1):\nthrow Utf8ToWide(e);\n"
           "p = 0;\nnew Utf8ToWide(2);\ndelete Utf8ToWide(p);\n";

    // The guard macro and the bare call get the library's prefix. The name inside
    // ZQ_HTTP_Utf8ToWide is already prefixed and must not be changed a second time.
    QTest::newRow("network isolation")
        << "isolate"
        << "network"
        << "#ifndef ZQ_ENCODING_FUNCS_DEFINED\nstd::wstring x = Utf8ToWide(s) + "
           "ZQ_HTTP_Utf8ToWide(s);\n"
        << "#ifndef ZQ_NETWORK_ENCODING_FUNCS_DEFINED\nstd::wstring x = "
           "ZQ_Network_Utf8ToWide(s) + ZQ_HTTP_Utf8ToWide(s);\n";
    QTest::newRow("file isolation")
        << "isolate"
        << "file"
        << "GbkToWide(a); WideToGbk(b); WideToUtf8(c);"
        << "ZQ_File_GbkToWide(a); ZQ_File_WideToGbk(b); ZQ_File_WideToUtf8(c);";
    // json is not among the isolated libraries, so both the guard and the call keep their shared
    // names.
    QTest::newRow("json untouched") << "isolate"
                                    << "json"
                                    << "#ifdef ZQ_ENCODING_FUNCS_DEFINED\nUtf8ToWide(s);\n"
                                    << "#ifdef ZQ_ENCODING_FUNCS_DEFINED\nUtf8ToWide(s);\n";
    // Unlike network, http loses its own definition as well: the static function is removed, its
    // guard is renamed and left empty, and the remaining call points to the prefixed name.
    QTest::newRow("http drops its copies, renames calls")
        << "isolate"
        << "http"
        << "#ifndef ZQ_ENCODING_FUNCS_DEFINED\nstatic std::wstring Utf8ToWide(const "
           "std::string &s) { return {}; }\n#endif\nauto w = Utf8ToWide(s);\n"
        << "#ifndef ZQ_HTTP_ENCODING_FUNCS_DEFINED\n#endif\nauto w = ZQ_HTTP_Utf8ToWide(s);\n";

    // Three repairs at once: the framework function is cut and leaves its line feed, the function
    // glued to a closing brace starts a new line, and the final #endif gets a line feed so that
    // text appended later cannot run into it.
    QTest::newRow("crypto: glued brace and final endif")
        << "crypto"
        << ""
        << "bool ZQ_SHA1(int a) { return 1; }\r\nint k() { return 0; }void ZQ_Other() {}\n#endif"
        << "\nint k() { return 0; }\nvoid ZQ_Other() {}\n#endif\n";
    // With nothing to repair, the text keeps its \r\n breaks.
    QTest::newRow("crypto: endif with break left alone") << "crypto"
                                                         << ""
                                                         << "int a;\r\n#endif\r\n"
                                                         << "int a;\r\n#endif\r\n";

    // The entry is recognised by its file name, whatever its folder or letter case.
    QTest::newRow("miniz.h header includes")
        << "prepended"
        << "third_party/MINIZ.H"
        << "#include \"miniz_common.h\"\n#include \"miniz_tdef.h\"\n#include \"miniz_tinfl.h\"\n"
           "#include \"miniz_zip.h\"\nint z;\n"
        << "int z;\n";
    QTest::newRow("miniz_zip.c own include") << "prepended"
                                             << "third_party/miniz_zip.c"
                                             << "int a;\n#include \"miniz.h\"\nint b;\n"
                                             << "int a;\nint b;\n";
    // Covers an include that is indented, followed by a blank, and one that ends the text without
    // a line break. The \r\n after the #if line is not part of the match and stays.
    QTest::newRow("miniz.c indented include after a preprocessor line")
        << "prepended"
        << "miniz.c"
        << "#if defined(X)\r\n  #include \"miniz.h\" \r\n#endif\n#include \"miniz.h\""
        << "#if defined(X)\r\n#endif\n";
    // Two blanks after template mark the place where <> was lost, so it is put back there. With a
    // single blank, as in the next line, the text is left alone.
    QTest::newRow("pugixml.cpp template specialisation")
        << "prepended"
        << "third_party/pugixml.cpp"
        << "#include \"pugixml.hpp\"\ntemplate  allocation_function x;\ntemplate int y;\n"
        << "template<>allocation_function x;\ntemplate int y;\n";
    // No line feed is added at the end here; only the include line is taken out.
    QTest::newRow("qrcodegen.c own include") << "prepended"
                                             << "qrcodegen.c"
                                             << "#include \"qrcodegen.h\"\r\nint q;"
                                             << "int q;";
    // A file name outside the known entries gets no repair, even if it includes a header that is
    // removed elsewhere.
    QTest::newRow("other entry unchanged") << "prepended"
                                           << "third_party/fast_csv.hpp"
                                           << "#include \"miniz.h\"\n"
                                           << "#include \"miniz.h\"\n";
}

void TestStdlibFixups::fixup()
{
    QFETCH(QString, op);
    QFETCH(QString, arg);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(apply(op, arg, input), expected);
}

// Several repairs end their text with a line feed, and an empty text must not turn into a lone
// "\n". The argument "file" is an isolated library for isolate, and for prepended it is a name
// without a repair.
void TestStdlibFixups::emptyTextUnchanged()
{
    for (const char *op : {"lineBreaks", "quotedInclude", "pugixmlHeader", "preprocessor",
                           "removeFunction", "isolate", "crypto", "prepended"}) {
        QCOMPARE(apply(QLatin1String(op), QStringLiteral("file"), QString()), QString());
    }
    QCOMPARE(ensureTrailingNewline(QString()), QString());
    QCOMPARE(ensureTrailingNewline(QStringLiteral("a")), QStringLiteral("a\n"));
}

// Runs one realistic runtime through the crypto repair, where the same framework name occurs as
// prototype, definition and call.
void TestStdlibFixups::cryptoRuntimeKeepsStatements()
{
    // A crypto runtime that also calls the framework functions: only the definitions go.
    const QString runtime
        = QStringLiteral("std::wstring ZQ_MD5(const std::wstring &t);\n"
                         "std::wstring ZQ_MD5(const std::wstring &t) {\n    return t;\n}\n"
                         "std::wstring ZQ_Base64(const std::wstring &t) {\n"
                         "    if (t.empty())\n        return ZQ_MD5(t);\n"
                         "    else ZQ_SHA1(t);\n    return ZQ_RandomBytes(4);\n}\n");
    const QString out = dedupeFrameworkCryptoFunctions(runtime);
    // Prototype and definition of ZQ_MD5 shrink to one line feed. The calls after return and else
    // stay, as does ZQ_Base64, which is not removed by this repair.
    QCOMPARE(out,
             QStringLiteral("\nstd::wstring ZQ_Base64(const std::wstring &t) {\n"
                            "    if (t.empty())\n        return ZQ_MD5(t);\n"
                            "    else ZQ_SHA1(t);\n    return ZQ_RandomBytes(4);\n}\n"));
}

QTEST_GUILESS_MAIN(TestStdlibFixups)
#include "tst_stdlibfixups.moc"
