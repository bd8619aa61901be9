// The declarations the framework header takes from the core: struct and class preservation,
// the definitions copied whole, the statement filter and the prototypes, and the faults of the
// plain text rules on small cores that show them (each compiled and linked in the end).

#include "crossbuild.h"
#include "declextraction.h"
#include "embeddedtypes.h"
#include "frameworkdeclheader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Texts are written with ` for a double quote, so that the tables read like the C++ they hold.
QString q(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('`'), QLatin1Char('"'));
}

QString declarationsOf(const QString &statement)
{
    QString header;
    emitDeclarationForStatement(statement, header);
    return header;
}

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// A core with one instance of every construct the plain rules got wrong, and a unit that uses
// each of them through the header: it compiles only when every declaration is right, and links
// only when every declaration names what the core defines.
const char *const faultCore = R"(#include <windows.h>
#include <string>
// Settings of the program
static int g_hidden = 1;
static int hiddenHelper(int a)
{
    return a + g_hidden;
}
const int g_limit = 4;
const wchar_t *const g_title = L"标题";
const wchar_t *g_name = L"名";
int g_counter = 0;
inline int twice(int a)
{
    return a * g_limit;
}
template <typename T> T larger(T a, T b)
{
    return a > b ? a : b;
}
std::wstring ZQ_SubStr(const std::wstring &s, int start, int length = -1)
{
    return length < 0 ? s.substr(start) : s.substr(start, length);
}
std::wstring joinWith(const std::wstring &a, const std::wstring &separator = L"----")
{
    return a + separator + L"\u5c3e";
}
bool isQuote(wchar_t c = L'"')
{
    return c == L'"';
}
// The width of a pointer
#ifdef _WIN64
int pointerBits()
{
    return 64;
}
#else
int pointerBits()
{
    return 32;
}
#endif
HWND g_hWnd_Settings = NULL;
void CreateWindow_Settings(HWND parent)
{
    g_hWnd_Settings = parent;
}
int useHidden()
{
    return hiddenHelper(2);
}
)";

const char *const faultUser = R"(#include "decl.h"
int wmain()
{
    int sum = twice(3) + larger(2, 5) + g_limit + pointerBits() + useHidden() + g_counter;
    std::wstring text = ZQ_SubStr(L"abc", 1) + joinWith(L"x") + g_title + g_name;
    CreateWindow_Settings(g_hWnd_Settings);
    return isQuote() && sum > 0 && !text.empty() ? 0 : 1;
}
)";

} // namespace

class TestDeclExtraction : public QObject
{
    Q_OBJECT

private slots:
    void matchKeywordAt_data();
    void matchKeywordAt();
    void preserveStructOrClass_data();
    void preserveStructOrClass();
    void stripDefinitions_data();
    void stripDefinitions();
    void emitDeclarationForStatement_data();
    void emitDeclarationForStatement();
    void splitStatementsWritesEachStatement();
    void isSimpleAssignment_data();
    void isSimpleAssignment();
    void makePrototypeFromDefinition_data();
    void makePrototypeFromDefinition();
    void functionDeclarationKey_data();
    void functionDeclarationKey();
    void headerOfFaultyConstructs_data();
    void headerOfFaultyConstructs();
    void faultyConstructsCompileAndLink();
};

void TestDeclExtraction::matchKeywordAt_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("result");

    QTest::newRow("struct and a blank") << q("struct A {") << 0 << 6;
    QTest::newRow("after a line feed") << q("x;\nstruct\nA") << 3 << 9;
    QTest::newRow("followed by a comment") << q("struct/**/A") << 0 << 6;
    QTest::newRow("followed by a brace") << q("struct{") << 0 << -1;
    QTest::newRow("longer word") << q("structure x") << 0 << -1;
    QTest::newRow("end of a longer word") << q("mystruct x") << 2 << -1;
    QTest::newRow("nothing after it") << q("struct") << 0 << -1;
}

void TestDeclExtraction::matchKeywordAt()
{
    QFETCH(QString, source);
    QFETCH(int, pos);
    QFETCH(int, result);
    QCOMPARE(::matchKeywordAt(source, pos, QStringLiteral("struct")), result);
}

void TestDeclExtraction::preserveStructOrClass_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("rest"); // the source from the position afterwards

    QTest::newRow("struct with a comment before it")
        << q("\n// a point\nstruct Point {\n    int x;\n    int y;\n};\nint after;") << true
        << q("// __ZQ_PRESERVED_STRUCT_OR_CLASS__ Point\n\n// a point\nstruct Point {\n    int "
             "x;\n    int y;\n};\n")
        << q("\nint after;");
    QTest::newRow("embedded type is dropped")
        << q("struct ZQ_Any {\n    int t;\n};\nx") << true
        << q("// __ZQ_SKIP_EMBEDDED_STRUCT__ ZQ_Any\n") << q("\nx");
    QTest::newRow("base clause") << q("struct Derived : public Base { int a; };") << true
                                 << q("// __ZQ_PRESERVED_STRUCT_OR_CLASS__ Derived\nstruct Derived "
                                      ": public Base { int a; };\n")
                                 << QString();
    QTest::newRow("alignment group before the name")
        << q("struct alignas(8) Wide { char c; };") << true
        << q("// __ZQ_PRESERVED_STRUCT_OR_CLASS__ Wide\nstruct alignas(8) Wide { char c; };\n")
        << QString();
    QTest::newRow("class with a variable after it")
        << q("class Timer { int id; } g_timer;") << true
        << q("// __ZQ_PRESERVED_STRUCT_OR_CLASS__ Timer\nclass Timer { int id; }\n")
        << q(" g_timer;");
    QTest::newRow("braces in literals inside") << q("struct S { const char *t = `}`; };") << true
                                               << q("// __ZQ_PRESERVED_STRUCT_OR_CLASS__ S\nstruct "
                                                    "S { const char *t = `}`; };\n")
                                               << QString();
    QTest::newRow("forward declaration")
        << q("struct Forward;") << false << QString() << q("struct Forward;");
    QTest::newRow("function returning a struct")
        << q("struct Point makePoint(int x) { return {}; }") << false << QString()
        << q("struct Point makePoint(int x) { return {}; }");
    QTest::newRow("enum class") << q("enum class Mode { A };") << false << QString()
                                << q("enum class Mode { A };");
    QTest::newRow("typedef of an anonymous struct")
        << q("typedef struct { int a; } Pair;") << false << QString()
        << q("typedef struct { int a; } Pair;");
    QTest::newRow("struct template")
        << q("template <typename T> struct Box { T v; };") << false << QString()
        << q("template <typename T> struct Box { T v; };");
    QTest::newRow("anonymous struct with a variable")
        << q("struct { int a; } g_anon;") << false << QString() << q("struct { int a; } g_anon;");
    QTest::newRow("never closed") << q("struct Open { int a;") << false << QString()
                                  << q("struct Open { int a;");
}

void TestDeclExtraction::preserveStructOrClass()
{
    QFETCH(QString, source);
    QFETCH(bool, consumed);
    QFETCH(QString, output);
    QFETCH(QString, rest);
    QString header;
    int pos = 0;
    QCOMPARE(::preserveStructOrClass(source, &pos, header), consumed);
    QCOMPARE(header, output);
    QCOMPARE(source.mid(pos), rest);
}

void TestDeclExtraction::stripDefinitions_data()
{
    QTest::addColumn<QString>("core");
    QTest::addColumn<QString>("declarations");
    QTest::addColumn<QString>("copied"); // what went into the header on the way

    QTest::newRow("function body becomes a semicolon")
        << q("int add(int a, int b)\n{\n    return a + b;\n}\n") << q("int add(int a, int b);\n")
        << QString();
    QTest::newRow("prototype and globals stay")
        << q("int f(int a);\nHWND hwnd_ok = NULL;\n") << q("int f(int a);\nHWND hwnd_ok = NULL;\n")
        << QString();
    QTest::newRow("qualifier after the parameter list keeps the body")
        << q("int f(int a) const { return g(a); }\n") << q("int f(int a)const { return g(a); }\n")
        << QString();
    QTest::newRow("parenthesis never closed")
        << q("int f(int a,\nint g;") << q("int f(int a,\nint g;") << QString();
    QTest::newRow("body closing a conditional")
        << q("#ifdef A\nvoid f() {\n#endif\n}\nint g;\n")
        << q("#ifdef A\nvoid f();\n#endif\n\nint g;\n") << QString();
    QTest::newRow("balanced conditionals in a body")
        << q("void f() {\n#ifdef A\n    g();\n#endif\n}\n") << q("void f();\n") << QString();
    // A directive line ends where it ends: its last parenthesis does not join it to the next
    // line.
    QTest::newRow("directive with parentheses")
        << q("#define SCALE(x) ((x) * 2)\nint g;\n") << q("#define SCALE(x) ((x) * 2)\nint g;\n")
        << QString();
    QTest::newRow("macro call before a line break")
        << q("DECLARE_HANDLE(H);\n#define H_NONE ((H)-4)\n#endif\nint g;\n")
        << q("DECLARE_HANDLE(H);\n#define H_NONE ((H)-4)\n#endif\nint g;\n") << QString();
    QTest::newRow("struct between globals")
        << q("int a;\nstruct P { int f() { return 1; } };\nint b;\n") << q("int a;\nint b;\n")
        << q("// __ZQ_PRESERVED_STRUCT_OR_CLASS__ P\n\nstruct P { int f() { return 1; } };\n");
    QTest::newRow("directive before a struct")
        << q("#ifdef _WIN64\nstruct W { int (a); };\n#endif\n") << q("#ifdef _WIN64\n\n#endif\n")
        << q("// __ZQ_PRESERVED_STRUCT_OR_CLASS__ W\nstruct W { int (a); };\n");
    QTest::newRow("inline function is copied")
        << q("// doubles\ninline int twice(int a) { return a * 2; }\nint use(int b);\n")
        << q("\nint use(int b);\n")
        << q("// __ZQ_PRESERVED_DEFINITION__\n// doubles\ninline int twice(int a) { return a * 2; "
             "}\n");
    QTest::newRow("template is copied")
        << q("template <typename T>\nT pick(const T &a)\n{\n    return a;\n}\n") << q("\n")
        << q("// __ZQ_PRESERVED_DEFINITION__\ntemplate <typename T>\nT pick(const T &a)\n{\n    "
             "return a;\n}\n");
    QTest::newRow("constant is copied, a pointer to const is not")
        << q("const int ZQ_MAX = 10;\nconst wchar_t *g_name = L`x`;\n")
        << q("\nconst wchar_t *g_name = L`x`;\n")
        << q("// __ZQ_PRESERVED_DEFINITION__\nconst int ZQ_MAX = 10;\n");
    QTest::newRow("static constant and static inline are copied")
        << q("static const wchar_t kName[] = L`n`;\nstatic inline int one() { return 1; }\n")
        << q("\n")
        << q("// __ZQ_PRESERVED_DEFINITION__\nstatic const wchar_t kName[] = L`n`;\n"
             "// __ZQ_PRESERVED_DEFINITION__\n\nstatic inline int one() { return 1; }\n");
    QTest::newRow("function returning const") << q("const wchar_t *name(int i) { return L``; }\n")
                                              << q("const wchar_t *name(int i);\n") << QString();
    QTest::newRow("unnamed namespace is left out")
        << q("namespace {\nint hidden() { return 1; }\n}\nint visible();\n")
        << q("\nint visible();\n") << QString();
}

void TestDeclExtraction::stripDefinitions()
{
    QFETCH(QString, core);
    QFETCH(QString, declarations);
    QFETCH(QString, copied);
    QString header;
    QCOMPARE(::stripDefinitions(core, 0, header), declarations);
    QCOMPARE(header, copied);
}

void TestDeclExtraction::emitDeclarationForStatement_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("header");

    QTest::newRow("prototype") << q("int add(int a, int b)") << q("int add(int a, int b);\n");
    QTest::newRow("prototype with a default")
        << q("void f(int a = 5)") << q("void f(int a = 5);\n");
    QTest::newRow("handle with NULL") << q("\nHWND hwnd_ok = NULL") << q("extern HWND hwnd_ok;\n");
    QTest::newRow("initialised by a call")
        << q("int total = compute(3)") << q("extern int total;\n");
    QTest::newRow("pointer") << q("const wchar_t *g_name = L`x`")
                             << q("extern const wchar_t *g_name;\n");
    QTest::newRow("brace initialiser")
        << q("std::atomic<int> g_n{0}") << q("extern std::atomic<int> g_n;\n");
    QTest::newRow("already extern") << q("extern int g_x") << q("extern int g_x;\n");
    QTest::newRow("definition with its body")
        << q("int f(int a)const {\n    return a;\n}") << q("int f(int a)const;\n");
    QTest::newRow("typedef") << q("typedef int Handle") << q("typedef int Handle;\n");
    QTest::newRow("forward declaration") << q("struct Forward") << q("struct Forward;\n");
    QTest::newRow("enum") << q("enum Mode { A, B }") << q("enum Mode { A, B };\n");
    QTest::newRow("lone word") << q("ZQ_MARKER") << QString();
    QTest::newRow("assignment") << q("counter = 5") << QString();
    QTest::newRow("increment") << q("x++") << QString();
    QTest::newRow("comparison") << q("a < b") << QString();
    QTest::newRow("if") << q("if (ready) go()") << QString();
    QTest::newRow("loop") << q("for (;;) run()") << QString();
    QTest::newRow("block") << q("{ x = 1; }") << QString();
    // File-local names: "extern static" is no C++, and other units cannot reach them.
    QTest::newRow("static global") << q("static int g_hidden = 1") << QString();
    QTest::newRow("static map") << q("static std::map<int, int> g_cache") << QString();
    QTest::newRow("static function") << q("static int helper(int a)") << QString();
    // Comment and directive lines in front of a statement stand on their own lines; the rest is
    // declared as usual.
    QTest::newRow("comment line before a prototype")
        << q("\n// Reads the file\nint readAll(int f)")
        << q("// Reads the file\nint readAll(int f);\n");
    QTest::newRow("ifdef before a prototype")
        << q("\n#ifdef _WIN64\nint wide(int a)") << q("#ifdef _WIN64\nint wide(int a);\n");
    QTest::newRow("endif of a body before a global")
        << q("\n#endif\nHWND hwnd_a") << q("#endif\nextern HWND hwnd_a;\n");
    QTest::newRow("block comment and continued directive")
        << q("/* note */\n#define LONG_ONE 1 + \\\n    2\nint g")
        << q("/* note */\n#define LONG_ONE 1 + \\\n    2\nextern int g;\n");
    QTest::newRow("only comments") << q("\n// one\n// two\n") << q("// one\n// two\n");
    QTest::newRow("closing brace") << q("}") << q("}\n");
    QTest::newRow("empty") << QString() << QString();
}

void TestDeclExtraction::emitDeclarationForStatement()
{
    QFETCH(QString, statement);
    QFETCH(QString, header);
    QCOMPARE(declarationsOf(statement), header);
}

void TestDeclExtraction::splitStatementsWritesEachStatement()
{
    // Literals and comments do not end statements; a closing brace at top level does.
    QString header;
    ::splitStatements(q("int a = f(`;`);\nenum E { X, Y };\nvoid g(); // g; done\n"
                        "namespace N { int h(); }\nint last"),
                      header);
    QCOMPARE(header,
             q("extern int a;\nenum E { X, Y };\nvoid g();\n// g; done\n"
               "namespace N { int h(); };\nextern int last;\n"));
}

void TestDeclExtraction::isSimpleAssignment_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("simple");

    QTest::newRow("plain") << q("counter = 5;") << true;
    QTest::newRow("without semicolon") << q(" x=f(1) ") << true;
    QTest::newRow("compound") << q("x += 5;") << false;
    QTest::newRow("comparison") << q("a == b") << false;
    QTest::newRow("not equal") << q("a != b") << false;
    QTest::newRow("less or equal first, then assignment") << q("a <= b") << false;
    QTest::newRow("declaration") << q("int x = 5;") << false;
    QTest::newRow("member") << q("a.b = 5;") << false;
    QTest::newRow("no assignment") << q("f(x);") << false;
    QTest::newRow("leading equals") << q("= 5") << false;
    QTest::newRow("empty") << q(";") << false;
}

void TestDeclExtraction::isSimpleAssignment()
{
    QFETCH(QString, statement);
    QFETCH(bool, simple);
    QCOMPARE(::isSimpleAssignment(statement), simple);
}

void TestDeclExtraction::makePrototypeFromDefinition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");

    QTest::newRow("definition") << q(" int f(int a) { return a; } ") << q("int f(int a);");
    QTest::newRow("qualifier stays")
        << q("int f(int a) const { return a; }") << q("int f(int a) const;");
    QTest::newRow("no body") << q(" int f(int a) ") << q("int f(int a)");
    QTest::newRow("initialiser list") << q("int v[] = { 1, 2 }") << q("int v[] = { 1, 2 }");
    QTest::newRow("lambda") << q("auto f = [](int a) { return a; }")
                            << q("auto f = [](int a) { return a; }");
    QTest::newRow("no parameter list") << q("struct S { int a; }") << q("struct S { int a; }");
    QTest::newRow("enum") << q("enum E (x) { A }") << q("enum E (x) { A }");
    QTest::newRow("template") << q("template <typename T> T f(T a) { return a; }")
                              << q("template <typename T> T f(T a) { return a; }");
    QTest::newRow("assignment in the head")
        << q("void f(S s = {}) { }") << q("void f(S s = {}) { }");
    QTest::newRow("empty") << QString() << QString();
}

void TestDeclExtraction::makePrototypeFromDefinition()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(::makePrototypeFromDefinition(text), result);
}

void TestDeclExtraction::functionDeclarationKey_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QString>("key");

    QTest::newRow("names and defaults go")
        << q("std::wstring ZQ_ReadFile(const std::wstring &path, int encoding = 65001, bool "
             "keep = true);")
        << q("ZQ_ReadFile(const std::wstring&,int,bool)");
    QTest::newRow("the list's own form")
        << q("std::wstring ZQ_ReadFile(const std::wstring& path, int encoding = 65001, bool "
             "preserveFormat = true);")
        << q("ZQ_ReadFile(const std::wstring&,int,bool)");
    QTest::newRow("type words stay")
        << q("void ZQ_MessageBox(unsigned long long, const std::wstring&);")
        << q("ZQ_MessageBox(unsigned long long,const std::wstring&)");
    QTest::newRow("named type words")
        << q("void ZQ_MessageBox(unsigned long long v, const std::wstring &t = L`提示`)")
        << q("ZQ_MessageBox(unsigned long long,const std::wstring&)");
    QTest::newRow("qualified type")
        << q("void f(const std::wstring)") << q("f(const std::wstring)");
    QTest::newRow("const handle") << q("void f(const HWND)") << q("f(const HWND)");
    QTest::newRow("operator") << q("int operator+(const ZQ_Any &a, int b);")
                              << q("operator+(const ZQ_Any&,int)");
    QTest::newRow("calling convention")
        << q("LRESULT CALLBACK WndProc(HWND h, UINT m, WPARAM w, LPARAM l)")
        << q("WndProc(HWND,UINT,WPARAM,LPARAM)");
    QTest::newRow("function type argument")
        << q("void ZQ_DragDrop_SetDropCallback(intptr_t h, std::function<void(intptr_t)> cb);")
        << q("ZQ_DragDrop_SetDropCallback(intptr_t,std::function<void(intptr_t)>)");
    QTest::newRow("template argument with a comma")
        << q("void f(std::map<HWND, HBRUSH> &m)") << q("f(std::map<HWND,HBRUSH>&)");
    QTest::newRow("definition") << q("// twice\ninline int twice(int a) { return a * 2; }")
                                << q("twice(int)");
    QTest::newRow("void parameter list") << q("int f(void);") << q("f()");
    QTest::newRow("no parameters") << q("extern std::wstring ZQ_GetText();") << q("ZQ_GetText()");
    QTest::newRow("variable") << q("extern HWND g_x;") << QString();
    QTest::newRow("template") << q("template <typename T> void f(T);") << QString();
    QTest::newRow("call") << q("ZQ_Call(1, 2);") << QString();
    QTest::newRow("function pointer type") << q("typedef int (*Fn)(int);") << QString();
    QTest::newRow("directive") << q("#define F(x) x") << QString();
}

void TestDeclExtraction::functionDeclarationKey()
{
    QFETCH(QString, declaration);
    QFETCH(QString, key);
    QCOMPARE(::functionDeclarationKey(declaration), key);
}

void TestDeclExtraction::headerOfFaultyConstructs_data()
{
    QTest::addColumn<QString>("core");
    QTest::addColumn<QStringList>("present"); // lines of the header
    QTest::addColumn<QStringList>("absent"); // texts the header must not hold

    QTest::newRow("static global")
        << q("static int g_hidden = 1;\nstatic int helper(int a) { return a; }\n") << QStringList()
        << QStringList {q("g_hidden"), q("helper")};
    QTest::newRow("const global") << q("const int g_limit = 4;\n")
                                  << QStringList {q("const int g_limit = 4;")}
                                  << QStringList {q("extern const int")};
    QTest::newRow("inline function")
        << q("inline int twice(int a)\n{\n    return a * 2;\n}\n")
        << QStringList {q("inline int twice(int a)"), q("    return a * 2;")}
        << QStringList {q("int twice(int a);")};
    QTest::newRow("template") << q(
        "template <typename T> T larger(T a, T b)\n{\n    return a > b ? a : b;\n}\n")
                              << QStringList {q("template <typename T> T larger(T a, T b)"),
                                              q("    return a > b ? a : b;")}
                              << QStringList();
    // The fallback list declares ZQ_SubStr with its default as well.
    QTest::newRow("default given twice")
        << q("std::wstring ZQ_SubStr(const std::wstring &s, int start, int length = -1)\n"
             "{\n    return s;\n}\n")
        << QStringList {q("std::wstring ZQ_SubStr(const std::wstring &s, int start, int length = "
                          "-1);")}
        << QStringList {q("std::wstring ZQ_SubStr(const std::wstring&, int, int = -1);")};
    QTest::newRow("string defaults stay")
        << q("std::wstring joinWith(const std::wstring &a, const std::wstring &sep = L`----`)\n"
             "{\n    return a + sep;\n}\n")
        << QStringList {q("std::wstring joinWith(const std::wstring &a, const std::wstring &sep = "
                          "L`----`);"),
                        q("int ZQ_ListView_ImportDelimitedFile(HWND, const std::wstring&, const "
                          "std::wstring& delimiter = L`----`, int maxRows = 0, const "
                          "std::wstring& encoding = L`UTF-8`, bool clearFirst = false, const "
                          "std::wstring& rowDelimiter = std::wstring());"),
                        q("std::vector<ZQ_Any> ZQ_GetFileList(const std::wstring& dir, const "
                          "std::wstring& filter = L`*.*`, bool recursive = false, bool fullPath "
                          "= false);")}
        << QStringList();
    QTest::newRow("character literal holding a quote")
        << q("bool isQuote(wchar_t c = L'`')\n{\n    return c == L'`';\n}\nint g_after = 0;\n")
        << QStringList {q("bool isQuote(wchar_t c = L'`');"), q("extern int g_after;")}
        << QStringList();
    QTest::newRow("comment line and ifdef before a prototype")
        << q("int first;\n// The width of a pointer\n#ifdef _WIN64\nint bits()\n{\n    return "
             "64;\n}\n#endif\n")
        << QStringList {q("// The width of a pointer"), q("#ifdef _WIN64"), q("int bits();"),
                        q("#endif")}
        << QStringList();
    QTest::newRow("window creation keeps its parameters")
        << q("int first;\nvoid CreateWindow_Settings(HWND parent)\n{\n}\n")
        << QStringList {q("void CreateWindow_Settings(HWND parent);")}
        << QStringList {q("void CreateWindow_Settings();")};
}

void TestDeclExtraction::headerOfFaultyConstructs()
{
    QFETCH(QString, core);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const QString header = buildFrameworkDeclHeader(core);
    const QStringList lines = header.split(QLatin1Char('\n'));
    for (const QString &line : present)
        QVERIFY2(lines.contains(line), qPrintable(QStringLiteral("missing: ") + line));
    // Everything after the embedded block: the block's own text is fixed.
    const QString extracted = header.mid(header.indexOf(QLatin1String(embeddedTypesEndMarker)));
    for (const QString &text : absent)
        QVERIFY2(!extracted.contains(text), qPrintable(QStringLiteral("present: ") + text));
}

void TestDeclExtraction::faultyConstructsCompileAndLink()
{
    ZQ_REQUIRE_MINGW();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString core = dir.filePath(QStringLiteral("core.cpp"));
    const QString user = dir.filePath(QStringLiteral("user.cpp"));
    QVERIFY(writeText(core, QString::fromUtf8(faultCore)));
    QVERIFY(writeText(dir.filePath(QStringLiteral("decl.h")),
                      QStringLiteral("#pragma once\n")
                          + buildFrameworkDeclHeader(QString::fromUtf8(faultCore))));
    QVERIFY(writeText(user, QString::fromUtf8(faultUser)));
    for (const QString arch : {QStringLiteral("x64"), QStringLiteral("x86")}) {
        const ZQTest::CrossBuild build = ZQTest::crossCompile(
            {core, user}, arch, dir.filePath(arch + QStringLiteral("/fixture.exe")));
        QVERIFY2(build.ok, qPrintable(arch + QLatin1Char('\n') + build.log));
    }
}

QTEST_GUILESS_MAIN(TestDeclExtraction)
#include "tst_declextraction.moc"
