/*
 * Takes single lines of C prototype text through each stage that turns them into a
 * StdlibCommandInfo, and checks the result of every stage on its own before checking the whole.
 * Text is first normalized, then the parameter list is split at its commas, each piece is read as
 * type and name, and each C type is mapped to a Z++ type. The later tests run parseZpiDeclaration,
 * which shows these stages combined, including which error text a refused line gives. Most checks
 * are table driven: a _data function supplies rows and the function of the same name runs once per
 * row. The set of project type names is shared by the whole process, so it has to be emptied
 * between tests.
 */
#include "zpideclaration.h"

#include <QtTest>

class TestZpiDeclaration : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also after a failed check. A
    // failing QCOMPARE returns early from projectTypes and skips the reset at its end, so without
    // this the names would still map in later tests.
    void cleanup() { setZpiProjectTypeNames({}); }

    void normalize_data();
    void normalize();
    void typeTable_data();
    void typeTable();
    void projectTypes();
    void splitParams_data();
    void splitParams();
    void parameter_data();
    void parameter();
    void declaration();
    void unnamedParameters();
    void voidDeclaration();
    void rejected_data();
    void rejected();
};

// Each row pairs raw C text with its normalized form: qualifiers, annotations and calling
// conventions go, and runs of blanks shrink to one.
void TestZpiDeclaration::normalize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Blanks around a star go as well, so the name ends up touching the star. Code that reads the
    // normalized text has to split at the star and cannot rely on a blank there.
    QTest::newRow("const pointer") << "const WCHAR * name"
                                   << "WCHAR*name";
    // Removing _In_opt_ leaves the blank that followed it, hence the expected "( LPCWSTR". After
    // the comma the two blanks shrink to one.
    QTest::newRow("prototype with annotations")
        << "HWND WINAPI FindWindowW(_In_opt_ LPCWSTR lpClassName, _In_opt_ LPCWSTR lpWindowName)"
        << "HWND FindWindowW( LPCWSTR lpClassName, LPCWSTR lpWindowName)";
    // __declspec goes together with its parenthesized argument, even with blanks inside. If the
    // argument stayed, its parentheses could be taken for the parameter list.
    QTest::newRow("declspec and linkage")
        << "__declspec( dllimport ) EXTERN_C BOOL __stdcall F(void)"
        << "BOOL F(void)";
    QTest::newRow("words in any case") << "CONST Volatile int optional x"
                                       << "int x";
    QTest::newRow("reference and blanks") << "  int\t &\n r  "
                                          << "int&r";
    // The two underscores at the end of HWND__ belong to the name and must not be taken for the
    // start of an annotation.
    QTest::newRow("annotation needs a word boundary") << "HWND__ x"
                                                      << "HWND__ x";
    QTest::newRow("word inside a name stays") << "constant winapiX"
                                              << "constant winapiX";
    // A Chinese letter counts as part of a word, so this const is the tail of a name and not the
    // qualifier.
    QTest::newRow("chinese name keeps its letters") << "int 甲const"
                                                    << "int 甲const";
    QTest::newRow("empty") << "   "
                           << "";
}

void TestZpiDeclaration::normalize()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(normalizeCType(text), expected);
}

// An empty expected string means the C type has no Z++ counterpart. The declaration parser turns
// that result into an unsupported-type error.
void TestZpiDeclaration::typeTable_data()
{
    QTest::addColumn<QString>("cType");
    QTest::addColumn<QString>("expected");
    QTest::newRow("void") << "void"
                          << "空";
    QTest::newRow("VOID") << "VOID"
                          << "空";
    QTest::newRow("BOOL") << "BOOL"
                          << "逻辑";
    QTest::newRow("winbool lower") << "winbool"
                                   << "逻辑";
    QTest::newRow("double") << "double"
                            << "小数";
    QTest::newRow("LPCTSTR") << "LPCTSTR"
                             << "文本";
    QTest::newRow("LPCWSTR") << "LPCWSTR"
                             << "文本";
    QTest::newRow("BSTR") << "BSTR"
                          << "文本";
    QTest::newRow("LPCSTR") << "LPCSTR"
                            << "文本";
    QTest::newRow("HWND") << "HWND"
                          << "整数";
    QTest::newRow("HANDLE") << "HANDLE"
                            << "整数";
    QTest::newRow("HRESULT") << "HRESULT"
                             << "整数";
    // SIZE is a Windows struct, but a name that merely begins with it must not be treated as one.
    QTest::newRow("SIZE_T despite SIZE") << "SIZE_T"
                                         << "整数";
    QTest::newRow("SSIZE_T") << "SSIZE_T"
                             << "整数";
    QTest::newRow("LPARAM") << "LPARAM"
                            << "整数";
    QTest::newRow("DWORD_PTR") << "DWORD_PTR"
                               << "整数";
    QTest::newRow("ATOM") << "ATOM"
                          << "整数";
    QTest::newRow("unsigned int") << "unsigned int"
                                  << "整数";
    QTest::newRow("COLORREF") << "COLORREF"
                              << "整数";
    QTest::newRow("int") << "int"
                         << "整数";
    // A leading H marks a handle only when more letters follow it.
    QTest::newRow("H alone") << "H"
                             << "";
    QTest::newRow("RECT pointer") << "LPRECT"
                                  << "";
    QTest::newRow("RECT*") << "RECT*"
                           << "";
    QTest::newRow("POINT") << "POINT"
                           << "";
    QTest::newRow("STARTUPINFOW") << "LPSTARTUPINFOW"
                                  << "";
    // The ending alone is enough here: MYINFO is no known Windows type, yet it counts as a struct
    // and gets no mapping.
    QTest::newRow("ends with INFO") << "MYINFO"
                                    << "";
    QTest::newRow("ends with STRUCT") << "FOOSTRUCT"
                                      << "";
    // HMSG would pass as a handle by its first letter. The struct check on what follows the H has
    // to come first, otherwise the result would be 整数.
    QTest::newRow("struct name before H rule") << "HMSG"
                                               << "";
    // Only the constant string pointers map to 文本. The writable ones have no mapping.
    QTest::newRow("mutable string pointer") << "LPWSTR"
                                            << "";
    QTest::newRow("char pointer") << "char*"
                                  << "";
    // normalizeCType drops const, so "const WCHAR*" arrives here as "WCHAR*" and can't be told
    // from a writable buffer. It is refused although LPCWSTR, the same type in C, is accepted.
    QTest::newRow("WCHAR pointer (const dropped)") << "WCHAR*"
                                                   << "";
    QTest::newRow("64-bit integer") << "__int64"
                                    << "";
    QTest::newRow("wchar_t") << "wchar_t"
                             << "";
    // A star or ampersand after a built-in type removes its mapping, even where the plain type has
    // one. Project types behave differently, see projectTypes.
    QTest::newRow("pointer to handle") << "HANDLE*"
                                       << "";
    QTest::newRow("reference to handle") << "HWND&"
                                         << "";
    // The argument must be a type alone. With a parameter name still attached, the H rule must not
    // match on the first letter.
    QTest::newRow("handle with blank") << "HWND x"
                                       << "";
}

void TestZpiDeclaration::typeTable()
{
    QFETCH(QString, cType);
    QFETCH(QString, expected);
    QCOMPARE(cTypeToZppType(cType), expected);
}

// Names registered as project types map to themselves, and trailing stars and ampersands are
// ignored for them: 点位*& still gives 点位.
void TestZpiDeclaration::projectTypes()
{
    // HINFO is chosen because the ending INFO would otherwise give it an empty result, so it shows
    // which rule is asked first.
    setZpiProjectTypeNames({QStringLiteral("点位"), QStringLiteral("HINFO")});
    QCOMPARE(cTypeToZppType(QStringLiteral("点位")), QStringLiteral("点位"));
    QCOMPARE(cTypeToZppType(QStringLiteral("点位*")), QStringLiteral("点位"));
    QCOMPARE(cTypeToZppType(QStringLiteral("点位*&")), QStringLiteral("点位"));
    // A project type wins over the struct row.
    QCOMPARE(cTypeToZppType(QStringLiteral("HINFO")), QStringLiteral("HINFO"));
    QCOMPARE(zpiProjectTypeNames().size(), 2);

    StdlibCommandInfo c;
    // The star is lost in the Z++ parameter "点位 p" but kept in nativeType, so the exact C type can
    // still be read from the parsed command.
    QVERIFY(parseZpiDeclaration(QStringLiteral("点位 取点(点位* p)"), &c));
    QCOMPARE(c.returnType, QStringLiteral("点位"));
    QCOMPARE(c.parameters, QStringList {QStringLiteral("点位 p")});
    QCOMPARE(c.paramSpecs.at(0).nativeType, QStringLiteral("点位*"));

    // An empty set withdraws the names at once, so no earlier lookup result may be kept.
    setZpiProjectTypeNames({});
    QCOMPARE(cTypeToZppType(QStringLiteral("点位")), QString());
}

// Rows give a raw parameter list and the trimmed pieces expected from it.
void TestZpiDeclaration::splitParams_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two") << " int a , LPCWSTR b " << QStringList {"int a", "LPCWSTR b"};
    QTest::newRow("empty") << "" << QStringList {};
    // Only a comma outside all brackets separates parameters. The comma in (int, int) is met at
    // depth 1 and stays, the next one is met at depth 0 and splits, which gives two pieces.
    QTest::newRow("comma in parentheses")
        << "int (*f)(int, int), int b" << QStringList {"int (*f)(int, int)", "int b"};
    QTest::newRow("comma in brackets")
        << "int a[2,3], int b" << QStringList {"int a[2,3]", "int b"};
    // The empty piece is kept so that the parser can refuse "F(, int a)" later. Dropping it here
    // would quietly turn that into a function with one parameter.
    QTest::newRow("empty piece before comma counts") << ", int b" << QStringList {"", "int b"};
    QTest::newRow("empty last piece dropped") << "int a, " << QStringList {"int a"};
    // A closing bracket without an opening one must not take the depth below zero. At depth -1 the
    // following comma would no longer count as a separator and both parameters would merge.
    QTest::newRow("stray closing bracket") << "int a), int b" << QStringList {"int a)", "int b"};
}

void TestZpiDeclaration::splitParams()
{
    QFETCH(QString, list);
    QFETCH(QStringList, expected);
    QCOMPARE(splitCParams(list), expected);
}

// For rows with ok false the type and name columns are only fillers, because parameter() compares
// them on success alone.
void TestZpiDeclaration::parameter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("cType");
    QTest::addColumn<QString>("name");
    QTest::newRow("type and name") << "LPCTSTR lpClassName" << true << "LPCTSTR"
                                   << "lpClassName";
    QTest::newRow("pointer glued to name") << "const WCHAR * name" << true << "WCHAR*"
                                           << "name";
    // A lone word is read as a type without a name, provided that type has a mapping. The next row
    // shows the same form refused for char*.
    QTest::newRow("bare handle") << "HWND" << true << "HWND"
                                 << "";
    QTest::newRow("bare unsupported type") << "char*" << false << ""
                                           << "";
    // void has a mapping as a return type but is still no parameter. An argument list of just void
    // is handled in the declaration parser, see voidDeclaration.
    QTest::newRow("void") << "VOID" << false << ""
                          << "";
    QTest::newRow("function pointer") << "int (*cb)(int)" << false << ""
                                      << "";
    // The last word is the name and everything before it is the type, so types of several words
    // need no list of their own.
    QTest::newRow("two-word type") << "unsigned int count" << true << "unsigned int"
                                   << "count";
    QTest::newRow("chinese name") << "INT 数量" << true << "INT"
                                  << "数量";
    QTest::newRow("empty") << "  " << false << ""
                           << "";
}

void TestZpiDeclaration::parameter()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, cType);
    QFETCH(QString, name);
    // Starting from a text no row expects proves that parseCParam really writes both outputs. For
    // the bare handle the name has to be set to empty, not just left alone.
    QString gotType = QStringLiteral("untouched");
    QString gotName = QStringLiteral("untouched");
    QCOMPARE(parseCParam(text, &gotType, &gotName), ok);
    if (ok) {
        QCOMPARE(gotType, cType);
        QCOMPARE(gotName, name);
    }
}

// Checks each field of a plain two-parameter declaration. Z++ types go into the readable fields,
// the C spelling into the native ones, and the semicolon and trailing comment leave no trace.
void TestZpiDeclaration::declaration()
{
    StdlibCommandInfo c;
    QString error;
    QVERIFY(parseZpiDeclaration(
        QStringLiteral("HWND FindWindow(LPCTSTR lpClassName, LPCTSTR lpWindowName); // user32"), &c,
        &error));
    QCOMPARE(c.name, QStringLiteral("FindWindow"));
    QCOMPARE(c.category, QStringLiteral("项目 WinAPI"));
    QCOMPARE(c.description, QStringLiteral("来自 .zpi 的 WinAPI 声明"));
    QCOMPARE(c.returnType, QStringLiteral("整数"));
    QCOMPARE(c.parameters, (QStringList {"文本 lpClassName", "文本 lpWindowName"}));
    QCOMPARE(c.syntax, QStringLiteral("FindWindow(文本 lpClassName, 文本 lpWindowName) 整数"));
    QCOMPARE(c.cppFunction, QStringLiteral("FindWindow"));
    QCOMPARE(c.nativeDeclaration, true);
    QCOMPARE(c.nativeReturnType, QStringLiteral("HWND"));
    QCOMPARE(c.library, QStringLiteral("__project_zpi__"));
    QCOMPARE(c.paramSpecs.size(), 2);
    QCOMPARE(c.paramSpecs.at(1).name, QStringLiteral("lpWindowName"));
    QCOMPARE(c.paramSpecs.at(1).type, QStringLiteral("文本"));
    QCOMPARE(c.paramSpecs.at(1).nativeType, QStringLiteral("LPCTSTR"));
    QCOMPARE(c.paramSpecs.at(1).optional, false);
    QVERIFY(error.isEmpty());

    // Calling conventions, annotations and a two-word return type.
    QVERIFY(parseZpiDeclaration(
        QStringLiteral("unsigned int WINAPI GetNumber(_In_ SIZE_T count, _In_opt_ HANDLE h)"), &c));
    // The same c is filled a second time, so these checks also show that nothing of FindWindow is
    // left over. The error argument is omitted here, which the parser must allow.
    QCOMPARE(c.name, QStringLiteral("GetNumber"));
    QCOMPARE(c.nativeReturnType, QStringLiteral("unsigned int"));
    QCOMPARE(c.syntax, QStringLiteral("GetNumber(整数 count, 整数 h) 整数"));
}

// The number in a made-up name counts the unnamed parameters and not the positions: LPARAM stands
// third but becomes arg2, because x has its own name.
void TestZpiDeclaration::unnamedParameters()
{
    StdlibCommandInfo c;
    QVERIFY(parseZpiDeclaration(QStringLiteral("BOOL MoveIt(HWND, int x, LPARAM)"), &c));
    QCOMPARE(c.parameters, (QStringList {"整数 arg1", "整数 x", "整数 arg2"}));
    QCOMPARE(c.paramSpecs.at(0).name, QStringLiteral("arg1"));
    QCOMPARE(c.paramSpecs.at(2).name, QStringLiteral("arg2"));
    QCOMPARE(c.paramSpecs.at(2).nativeType, QStringLiteral("LPARAM"));
}

// "(void)" and "()" both mean no parameters. With a void return type the syntax text ends after
// the parenthesis, where other functions show their return type.
void TestZpiDeclaration::voidDeclaration()
{
    StdlibCommandInfo c;
    QVERIFY(parseZpiDeclaration(QStringLiteral("void DebugBreak(void);"), &c));
    QCOMPARE(c.returnType, QStringLiteral("空"));
    QVERIFY(c.parameters.isEmpty());
    QVERIFY(c.paramSpecs.isEmpty());
    QCOMPARE(c.syntax, QStringLiteral("DebugBreak()"));
    QCOMPARE(c.nativeReturnType, QStringLiteral("void"));

    QVERIFY(parseZpiDeclaration(QStringLiteral("VOID Beep2()"), &c));
    QCOMPARE(c.syntax, QStringLiteral("Beep2()"));
}

// An empty message marks text that holds no declaration, for which the error string must stay as
// it was. The other messages tell which stage refused the line: signature, return type, parameter
// type or parameter form.
void TestZpiDeclaration::rejected_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "   "
                           << "";
    QTest::newRow("comment only") << "// BOOL F(int a)"
                                  << "";
    // A leading # discards the whole text, including a valid declaration after it. This matters
    // when the file reader joins lines, see the preprocessor rows in tst_zpiregistry.cpp.
    QTest::newRow("preprocessor") << "#include <windows.h> BOOL F(int a)"
                                  << "";
    QTest::newRow("no parentheses") << "BOOL F"
                                    << "签名格式无法识别";
    // Normalizing gives "char*f(void)", which has no blank between return type and name. The
    // signature itself therefore fails, before the return type is looked at.
    QTest::newRow("star before name") << "char *f(void)"
                                      << "签名格式无法识别";
    QTest::newRow("no return type") << "F(int a)"
                                    << "签名格式无法识别";
    // The comment is cut before the signature is matched and takes the closing parenthesis with
    // it.
    QTest::newRow("text after the comment is cut") << "BOOL F(int a // )"
                                                   << "签名格式无法识别";
    QTest::newRow("string pointer return") << "LPWSTR GetName(void)"
                                           << "返回类型暂不支持";
    QTest::newRow("struct return") << "POINT Where(void)"
                                   << "返回类型暂不支持";
    QTest::newRow("RECT pointer parameter") << "BOOL GetRect(HWND h, LPRECT r)"
                                            << "参数类型暂不支持";
    // This piece splits cleanly into type "unsigned long long" and name n, so only the type lookup
    // fails. The bare char* further down already fails while the piece is being read, hence its
    // different message.
    QTest::newRow("unsupported named type") << "int F(unsigned long long n)"
                                            << "参数类型暂不支持";
    QTest::newRow("handle pointer parameter") << "BOOL Open(HANDLE *out)"
                                              << "参数类型暂不支持";
    QTest::newRow("function pointer") << "int F(int (*cb)(int))"
                                      << "参数格式暂不支持";
    QTest::newRow("bare unsupported type") << "int F(char*)"
                                           << "参数格式暂不支持";
    QTest::newRow("variadic") << "int F(LPCSTR fmt, ...)"
                              << "参数格式暂不支持";
    QTest::newRow("empty piece") << "int F(, int a)"
                                 << "参数格式暂不支持";
}

// A refusal must leave the caller's command as it was, and the error too when no message is
// expected. Both start with marker texts so that a stray write shows up.
void TestZpiDeclaration::rejected()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    StdlibCommandInfo c;
    c.name = QStringLiteral("unchanged");
    QString error = QStringLiteral("none");
    QVERIFY(!parseZpiDeclaration(text, &c, &error));
    QCOMPARE(error, message.isEmpty() ? QStringLiteral("none") : message);
    QCOMPARE(c.name, QStringLiteral("unchanged"));
    // Both output pointers may be null, and the refusal must still be returned.
    QVERIFY(!parseZpiDeclaration(text, nullptr, nullptr));
}

// Runs the tests on a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestZpiDeclaration)
#include "tst_zpideclaration.moc"
