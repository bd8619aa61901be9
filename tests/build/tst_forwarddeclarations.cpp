// Prototypes the entry and controls units of a split framework need: the functions they define
// themselves and the ZQ_ runtime functions the core or the support-library runtime defines.

#include "forwarddeclarations.h"

#include <QtTest>

namespace {

// A framework core with the shapes a runtime function is written in and the uses of its name
// that must not be taken for a signature.
const QString core = QStringLiteral(
    "\uFEFF#include <windows.h>\n"
    "// ZQ_Text(const std::wstring &s) in a comment\n"
    "static std::wstring ZQ_Join(const std::wstring &a,\n"
    "                            const std::wstring &b)\n"
    "{\n"
    "    std::wstring r = ZQ_Join(a, L\")\");\n"
    "    return ZQ_Join(r, b);\n"
    "}\n"
    "inline intptr_t ZQ_Len(const std::wstring &s) { return (intptr_t)s.size(); }\n"
    "void ZQ_Later(int a);\n"
    "void ZQ_Later(int a) {\n"
    "    ZQ_Len(L\"x\");\n"
    "    obj.ZQ_Len(L\"y\");\n"
    "    p->ZQ_Len(L\"z\");\n"
    "    if (ZQ_Len(L\"w\")) {}\n"
    "    ZQ_Later(a += 1);\n"
    "}\n");

} // namespace

class TestForwardDeclarations : public QObject
{
    Q_OBJECT

private slots:
    void definedFunctionPrototypes();
    void findSignatures_data();
    void findSignatures();
    void snippetLengthLimit();
    void isCandidateSignature_data();
    void isCandidateSignature();
    void runtimeForwardDeclarations();
    void secondarySourceOnlyWhenPrimaryHasNothing();
};

void TestForwardDeclarations::definedFunctionPrototypes()
{
    const QString controls = QStringLiteral("void CreateControls(HWND hwnd)\n"
                                            "{\n"
                                            "}\n"
                                            "  intptr_t 求和(intptr_t n) {\n"
                                            "static void Hidden() {\n"
                                            "inline bool Inlined() {\n"
                                            "ZQ_Any Other() {\n"
                                            "void Spread(int a,\n"
                                            "            int b) {\n"
                                            "LRESULT CALLBACK WndProc(HWND h) {\n"
                                            "std::wstring 名字() {\n");
    QString header = QStringLiteral("intptr_t 求和(intptr_t n);\n");
    appendDefinedFunctionPrototypes(header, controls);
    QCOMPARE(header,
             QStringLiteral("intptr_t 求和(intptr_t n);\n"
                            "void CreateControls(HWND hwnd);\n"));
    QString unchanged = QStringLiteral("x");
    appendDefinedFunctionPrototypes(unchanged, QString());
    QCOMPARE(unchanged, QStringLiteral("x"));
}

void TestForwardDeclarations::findSignatures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("static over two lines, calls and returns left")
        << QStringLiteral("ZQ_Join")
        << QStringList {QStringLiteral(
               "std::wstring ZQ_Join(const std::wstring &a, const std::wstring &b);")};
    // The plain call statement, member and pointer accesses, the condition and the compound
    // assignment are no signatures.
    QTest::newRow("inline definition, uses left")
        << QStringLiteral("ZQ_Len")
        << QStringList {QStringLiteral("intptr_t ZQ_Len(const std::wstring &s);")};
    QTest::newRow("declaration and definition once")
        << QStringLiteral("ZQ_Later") << QStringList {QStringLiteral("void ZQ_Later(int a);")};
    QTest::newRow("only in a comment") << QStringLiteral("ZQ_Text") << QStringList();
    QTest::newRow("nowhere") << QStringLiteral("ZQ_None") << QStringList();
}

void TestForwardDeclarations::findSignatures()
{
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    QCOMPARE(::findSignatures(core.mid(1), name), expected);
}

void TestForwardDeclarations::snippetLengthLimit()
{
    auto withParameterOfLength = [](int total) {
        const QString head = QStringLiteral("void ZQ_Long(");
        return head + QString(total - head.size() - 1, QLatin1Char('a')) + QLatin1Char(')');
    };
    const QString accepted = withParameterOfLength(4096);
    QCOMPARE(accepted.size(), 4096);
    QCOMPARE(::findSignatures(accepted + QStringLiteral(" {}\n"), QStringLiteral("ZQ_Long")),
             QStringList {accepted + QLatin1Char(';')});
    QCOMPARE(::findSignatures(withParameterOfLength(4097) + QStringLiteral(" {}\n"),
                              QStringLiteral("ZQ_Long")),
             QStringList());
}

void TestForwardDeclarations::isCandidateSignature_data()
{
    QTest::addColumn<QString>("snippet");
    QTest::addColumn<bool>("candidate");
    QTest::newRow("declaration") << QStringLiteral("void ZQ_F(int a)") << true;
    QTest::newRow("pointer return") << QStringLiteral("char *ZQ_F(int a)") << true;
    QTest::newRow("plain call statement") << QStringLiteral("ZQ_F(1)") << false;
    QTest::newRow("longer name") << QStringLiteral("void ZQ_FX(int a)") << false;
    QTest::newRow("prefix of a longer name") << QStringLiteral("void MyZQ_F(int a)") << false;
    QTest::newRow("no parameters") << QStringLiteral("int ZQ_F") << false;
    QTest::newRow("assignment") << QStringLiteral("x = ZQ_F(1)") << false;
    QTest::newRow("compound assignment") << QStringLiteral("total += ZQ_F(1)") << false;
    QTest::newRow("after a statement") << QStringLiteral("a(); int ZQ_F(int a)") << false;
    QTest::newRow("condition") << QStringLiteral("if (ZQ_F(1)") << false;
    QTest::newRow("return") << QStringLiteral("return ZQ_F(1)") << false;
    QTest::newRow("argument of a call")
        << QStringLiteral("SetWindowPos(hwnd, NULL, 0, 0, ZQ_F(hwnd)") << false;
    QTest::newRow("throw") << QStringLiteral("THROW ZQ_F(1)") << false;
    QTest::newRow("lambda argument") << QStringLiteral("void ZQ_F([]() { go(); })") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestForwardDeclarations::isCandidateSignature()
{
    QFETCH(QString, snippet);
    QFETCH(bool, candidate);
    QCOMPARE(::isCandidateSignature(snippet, QStringLiteral("ZQ_F")), candidate);
}

void TestForwardDeclarations::runtimeForwardDeclarations()
{
    const QString entry = QStringLiteral("int WINAPI wWinMain(HINSTANCE hInstance) {\n"
                                         "    ZQ_Join(L\"a\", L\"b\");\n"
                                         "    ZQ_Len (L\"c\");\n"
                                         "    ZQ_Declared(1);\n"
                                         "    ZQ_Nowhere(2);\n"
                                         "    ZQ_Join(L\"again\", L\"\");\n"
                                         "}\n");
    QString header = QStringLiteral("void ZQ_Declared(int a);\n");
    appendRuntimeForwardDeclarations(header, entry, core, QString());
    QCOMPARE(header,
             QStringLiteral("void ZQ_Declared(int a);\n"
                            "std::wstring ZQ_Join(const std::wstring &a, const std::wstring &b);\n"
                            "intptr_t ZQ_Len(const std::wstring &s);\n"));

    // Nothing to look in, or nothing called: nothing happens.
    QString untouched = QStringLiteral("h\n");
    appendRuntimeForwardDeclarations(untouched, entry, QString(), QString());
    appendRuntimeForwardDeclarations(untouched, QStringLiteral("f(1);"), core, core);
    QCOMPARE(untouched, QStringLiteral("h\n"));
}

void TestForwardDeclarations::secondarySourceOnlyWhenPrimaryHasNothing()
{
    const QString runtime = QStringLiteral("std::wstring ZQ_Join(int wrong);\n"
                                           "bool ZQ_FromModule(const wchar_t *path) {\n"
                                           "    return true;\n"
                                           "}\n");
    QString header;
    appendRuntimeForwardDeclarations(header, QStringLiteral("ZQ_Join(a, b); ZQ_FromModule(p);"),
                                     core, runtime);
    QCOMPARE(header,
             QStringLiteral("std::wstring ZQ_Join(const std::wstring &a, const std::wstring &b);\n"
                            "bool ZQ_FromModule(const wchar_t *path);\n"));
}

QTEST_GUILESS_MAIN(TestForwardDeclarations)
#include "tst_forwarddeclarations.moc"
