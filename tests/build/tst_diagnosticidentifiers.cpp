/*
 * Tests three jobs done on names in compiler output: pulling the quoted name out of an error line,
 * decoding a name spelled with Unicode escapes, and judging whether a name is generated and
 * whether it can be shown to a user. Each job has a table of inputs with expected results and one
 * slot that checks a single row. The rows are independent and share no state, so a case can be
 * added or removed alone.
 */
#include "diagnosticidentifiers.h"

#include <QtTest>

// Qt Test pairs the slots by name: extract_data() fills the table, then extract() runs once per
// row. Renaming one of a pair without the other breaks the link.
class TestDiagnosticIdentifiers : public QObject
{
    Q_OBJECT

private slots:
    void extract_data();
    void extract();
    void decode_data();
    void decode();
    void classify_data();
    void classify();
};

void TestDiagnosticIdentifiers::extract_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    // Used on both sides of the length limit: a quoted run of 400 characters is accepted, one of
    // 401 is passed over.
    const QString run400(400, QLatin1Char('a'));
    QTest::newRow("msvc apostrophes")
        << QStringLiteral("main.cpp(7): error C2065: 'x': undeclared identifier")
        << QStringLiteral("x");
    QTest::newRow("msvc chinese quotes")
        << QStringLiteral("main.cpp(7): error C2065: “变量1”: 未声明的标识符")
        << QStringLiteral("变量1");
    QTest::newRow("g++ utf-8 quotes")
        << QStringLiteral("main.cpp:7:3: error: ‘x’ was not declared in this scope")
        << QStringLiteral("x");
    QTest::newRow("ld backtick and apostrophe")
        << QStringLiteral("ld: a.o:main.cpp:(.text+0x1e): undefined reference to `ZQ_Foo(int)'")
        << QStringLiteral("ZQ_Foo(int)");
    QTest::newRow("corner brackets")
        << QStringLiteral("命令「取文本」有误") << QStringLiteral("取文本");
    QTest::newRow("straight double quotes")
        << QStringLiteral("unresolved external symbol \"void __cdecl ZQ_Foo(int)\"")
        << QStringLiteral("void __cdecl ZQ_Foo(int)");
    // The first quoted run is a source file with a position, so the search must go on to the next
    // one. The upper-case extension must not hide that.
    QTest::newRow("quoted file skipped")
        << QStringLiteral("'Main.CPP(3)' then 'count' undeclared") << QStringLiteral("count");
    QTest::newRow("message text skipped")
        << QStringLiteral("'see error C2065' then 'y'") << QStringLiteral("y");
    // The kind of quote outranks the position: 'b' wins although “甲” comes first in the line.
    QTest::newRow("apostrophes before other quotes")
        << QStringLiteral("“甲” and 'b'") << QStringLiteral("b");
    QTest::newRow("trimmed") << QStringLiteral("' spaced '") << QStringLiteral("spaced");
    // A run that is blank after trimming does not end the search, even when the next candidate
    // uses another kind of quote.
    QTest::newRow("blank run skipped") << QStringLiteral("'  ' and “名”") << QStringLiteral("名");
    QTest::newRow("400 characters taken") << QStringLiteral("'%1'").arg(run400) << run400;
    // The letter after %1 is no digit, so arg() still sees marker 1, and the run becomes 400 + 1
    // characters.
    QTest::newRow("401 characters skipped")
        << QStringLiteral("'%1a' 'z'").arg(run400) << QStringLiteral("z");
    // QString compares null and empty as equal, so this row accepts either.
    QTest::newRow("nothing quoted")
        << QStringLiteral("collect2: error: ld returned 1 exit status") << QString();
}

void TestDiagnosticIdentifiers::extract()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(extractErrorIdentifier(line), expected);
}

void TestDiagnosticIdentifiers::decode_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two escapes") << QStringLiteral("_u4E2D_u6587") << QStringLiteral("中文");
    QTest::newRow("leading underscores skipped")
        << QStringLiteral("__u4E2D") << QStringLiteral("中");
    QTest::newRow("bare u form") << QStringLiteral("u4E2D") << QStringLiteral("中");
    QTest::newRow("lower-case digits") << QStringLiteral("_u8ba1_u6570") << QStringLiteral("计数");
    QTest::newRow("a user's ascii name") << QStringLiteral("zu_count") << QStringLiteral("count");
    // Plain letters may stand among these escapes: 8ba1 and 6570 give 计数, x stays, 002e gives the
    // full stop, y stays. Compare "ascii after escape" below, where upper-case digits followed by
    // x give nothing.
    QTest::newRow("a user's mixed name")
        << QStringLiteral("_u8ba1_u6570x_u002ey") << QStringLiteral("计数x.y");
    // The capital U form carries eight digits. This character lies above FFFF, so the QString
    // holds it as two code units.
    QTest::newRow("a user's name beyond the plane")
        << QStringLiteral("_U00020bb7") << QString::fromUcs4(U"\U00020BB7");
    QTest::newRow("not hexadecimal") << QStringLiteral("_u00zz") << QString();
    // Number parsers such as QString::toInt accept a leading sign, so "+4E2" could pass as four
    // digits unless each character is checked.
    QTest::newRow("plus sign is no digit") << QStringLiteral("_u+4E2") << QString();
    QTest::newRow("ascii after escape") << QStringLiteral("_u4E2Dx") << QString();
    QTest::newRow("too short") << QStringLiteral("_u12") << QString();
    QTest::newRow("runtime name") << QStringLiteral("ZQ_User_x") << QString();
    QTest::newRow("only underscores") << QStringLiteral("___") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestDiagnosticIdentifiers::decode()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(decodeUnicodeEscapedName(name), expected);
}

// The two answers are separate: a name can be generated yet presentable, as with an escape that
// stands for Chinese text, or neither, as with a C++ type.
void TestDiagnosticIdentifiers::classify_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("generated");
    QTest::addColumn<bool>("presentable");

    QTest::newRow("runtime function") << QStringLiteral("ZQ_ListView_AddRow") << true << false;
    QTest::newRow("escape after underscores") << QStringLiteral("__u4E2D") << true << true;
    QTest::newRow("window handle of a Chinese name")
        << QStringLiteral("hwnd_u4E2Dx") << true << true;
    QTest::newRow("upper-case escape") << QStringLiteral("a_U4E2D") << true << true;
    QTest::newRow("chinese") << QStringLiteral("计数器") << false << true;
    QTest::newRow("plain") << QStringLiteral("count") << false << true;
    QTest::newRow("qualified") << QStringLiteral("std::wstring") << false << false;
    QTest::newRow("template") << QStringLiteral("vector<int>") << false << false;
    QTest::newRow("size type") << QStringLiteral("size_t") << false << false;
    QTest::newRow("function type") << QStringLiteral("Function(int)") << false << false;
    // Guards against matching the bare word: "Function(int)" above is refused, while a user's name
    // that merely contains Function stays presentable.
    QTest::newRow("function word without parenthesis")
        << QStringLiteral("myFunction") << false << true;
    QTest::newRow("std function") << QStringLiteral("std::function<void()>") << false << false;
    QTest::newRow("blank") << QStringLiteral("  ") << false << false;
}

void TestDiagnosticIdentifiers::classify()
{
    QFETCH(QString, name);
    QFETCH(bool, generated);
    QFETCH(bool, presentable);
    QCOMPARE(isGeneratedIdentifier(name), generated);
    QCOMPARE(isPresentableIdentifier(name), presentable);
}

// No window is needed, so a core application is enough. The moc include below is required because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestDiagnosticIdentifiers)
#include "tst_diagnosticidentifiers.moc"
