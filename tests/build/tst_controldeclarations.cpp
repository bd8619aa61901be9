// Control identifier defines and window-handle externs across the units of a split framework:
// the guarantee header's start, the declarations header's additions and its last passes.

#include "controldeclarations.h"

#include <QtTest>

namespace {

// The head of a generated program as the emitter writes it, with the lines the handle rule
// must tell apart, then the control creation and the entry.
const QString program = QStringLiteral(
    "\uFEFF#include <windows.h>\n"
    "#define IDC_CTRL_1 1001\n"
    "  #define IDC_CTRL_2 1002\n"
    "#define IDC_CTRL_1 1001\n"
    "HWND g_hWndMain = NULL;\n"
    "HWND hwnd_btnOk = NULL;\n"
    "HWND hwnd_a, hwnd_b;\n"
    "HWND hwnd_c = NULL, hwnd_d = NULL;\n"
    "HWND hwndTemp = NULL;\n"
    "static HWND hwnd_local = NULL;\n"
    "HWND hwnd_made = CreateWindowExW(0, L\"BUTTON\", L\"\", 0, 0, 0, 0, 0, 0, 0, 0, 0);\n"
    "HWND hwnd_btnOk = NULL;\n"
    "HWND FindMain(int);\n"
    "// DA_ZOR_CREATECONTROLS_BEGIN\n"
    "void CreateControls(HWND hwnd) {\n"
    "#define IDC_CTRL_3 1003\n"
    "    HWND hwnd_late = NULL;\n"
    "}\n"
    "// DA_ZOR_CREATECONTROLS_END\n");

} // namespace

// Feeds small program texts to the header helpers and compares the headers that result.
// collectGuaranteeDeclarations returns a new text, while the append, remove and dedupe helpers
// change the QString handed to them, so those tests start from a header and look at it after the
// call. Qt Test finds the private slots through the meta-object and takes a slot ending in _data
// as the row table of the slot it is named after.
class TestControlDeclarations : public QObject
{
    Q_OBJECT

private slots:
    void guaranteeTakesTheHeadOnly();
    void guaranteeWithoutCreateControls_data();
    void guaranteeWithoutCreateControls();
    void declarationsHeaderGetsEachLineOnce();
    void removeControlIdDefinesKeepsEverythingElse_data();
    void removeControlIdDefinesKeepsEverythingElse();
    void handleExterns();
    void programDefinesHandle_data();
    void programDefinesHandle();
    // Shares one table between two tests, so what programDefinesHandle answers for a text and
    // whether appendHandleExterns writes the extern line are held to the same rows. A row added
    // there runs in both.
    void handleExternsFollowDefinitions_data() { programDefinesHandle_data(); }
    void handleExternsFollowDefinitions();
    void dedupeHandleExterns();
};

// Collection stops at the CREATECONTROLS marker, so IDC_CTRL_3 and hwnd_late are absent. Defines
// lose their indent but keep repeats (IDC_CTRL_1 twice), while a repeated handle gives one extern
// (hwnd_btnOk). An initializer is cut at the first equals sign, so the line with hwnd_c and hwnd_d
// declares hwnd_c alone, whereas hwnd_a, hwnd_b has no initializer and passes whole. The static
// handle, the one created on its own line, hwndTemp and the function FindMain are left out.
void TestControlDeclarations::guaranteeTakesTheHeadOnly()
{
    QCOMPARE(collectGuaranteeDeclarations(program),
             QStringLiteral("#define IDC_CTRL_1 1001\n"
                            "#define IDC_CTRL_2 1002\n"
                            "#define IDC_CTRL_1 1001\n"
                            "extern HWND g_hWndMain;\n"
                            "extern HWND hwnd_btnOk;\n"
                            "extern HWND hwnd_a, hwnd_b;\n"
                            "extern HWND hwnd_c;\n"));
}

void TestControlDeclarations::guaranteeWithoutCreateControls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The last line has no line feed, yet it is still read, and its extern line gets one.
    QTest::newRow("no function, no marker: to the end")
        << QStringLiteral("int x;\n#define IDC_CTRL_9 1009\nHWND hwnd_z;")
        << QStringLiteral("#define IDC_CTRL_9 1009\nextern HWND hwnd_z;\n");
    // The marker ends the search without a CreateControls function after it, so hwnd_z below it is
    // not declared.
    QTest::newRow("marker only") << QStringLiteral(
        "#define IDC_CTRL_9 1009\n// DA_ZOR_CREATECONTROLS_BEGIN\nHWND hwnd_z;\n")
                                 << QStringLiteral("#define IDC_CTRL_9 1009\n");
    // With the function at the very start there is no head to read, and the define inside its body
    // does not count.
    QTest::newRow("function first") << QStringLiteral("void CreateControls(HWND hwnd) {\n"
                                                      "#define IDC_CTRL_9 1009\n}\n")
                                    << QString();
}

void TestControlDeclarations::guaranteeWithoutCreateControls()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(collectGuaranteeDeclarations(text), expected);
}

// The core part is the program up to the marker and supplies the defines and handles. The whole
// program then adds IDC_CTRL_3, which is why that define comes after the externs. hwnd_late also
// lies past the marker but gets no extern. Unlike the guarantee header, the repeated IDC_CTRL_1 is
// written once.
void TestControlDeclarations::declarationsHeaderGetsEachLineOnce()
{
    const int cut = program.indexOf(QLatin1String("// DA_ZOR_CREATECONTROLS_BEGIN"));
    const QString core = program.left(cut);
    // A define whose text is the start of a line already there counts as present.
    QString header = QStringLiteral("#pragma once\n#define IDC_CTRL_2 10020\n");
    appendControlDeclarations(header, core, program);
    QCOMPARE(header,
             QStringLiteral("#pragma once\n"
                            "#define IDC_CTRL_2 10020\n"
                            "#define IDC_CTRL_1 1001\n"
                            "extern HWND g_hWndMain;\n"
                            "extern HWND hwnd_btnOk;\n"
                            "extern HWND hwnd_a, hwnd_b;\n"
                            "extern HWND hwnd_c;\n"
                            "#define IDC_CTRL_3 1003\n"));
}

// Lines that define an IDC_CTRL_ name go, indented or not. Blank lines, the indent of other lines
// and defines such as IDC_X must come through unchanged.
void TestControlDeclarations::removeControlIdDefinesKeepsEverythingElse_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("expected");
    QTest::newRow("indented and empty lines")
        << QStringLiteral("  int a;\n\n  #define IDC_CTRL_1 1\n"
                          "\tvoid f();\n#define IDC_X 2\n")
        << QStringLiteral("  int a;\n\n\tvoid f();\n"
                          "#define IDC_X 2\n");
    // When the removed define is the last line, the line feed that separated it from the line
    // before goes with it, so no empty line is left at the end.
    QTest::newRow("no final line feed")
        << QStringLiteral("int a;\n#define IDC_CTRL_1 1") << QStringLiteral("int a;");
    QTest::newRow("empty") << QString() << QString();
}

void TestControlDeclarations::removeControlIdDefinesKeepsEverythingElse()
{
    QFETCH(QString, header);
    QFETCH(QString, expected);
    removeControlIdDefines(header);
    QCOMPARE(header, expected);
}

// Two sources feed the externs. Plain global handle lines come first in program order: hwndStatus,
// hwnd_x and g_hWndMain, with hwnd_y skipped because the header already has it. Then come handles
// the entry part uses and the program creates: hwnd_made is used three times and declared once.
// hwnd_hidden is used too, but is static and not created here, and hwnd_unknown has no definition,
// so neither gets a line.
void TestControlDeclarations::handleExterns()
{
    const QString framework = QStringLiteral("HWND hwndStatus;\n"
                                             "HWND hwnd_x=NULL ;\n"
                                             "HWND hwnd_y = nullptr;\n"
                                             "HWND hwnd_init = GetDesktopWindow();\n"
                                             "// HWND hwnd_commented;\n"
                                             "static HWND hwnd_hidden = NULL;\n"
                                             "HWND g_hWndMain = NULL;\n"
                                             "void Make() { hwnd_made = CreateWindowExW(0); }\n"
                                             "int WINAPI wWinMain(HINSTANCE hInstance) {\n");
    const QString entry
        = QStringLiteral("    ShowWindow(hwnd_hidden, 1); ShowWindow(hwnd_made, 1);\n"
                         "    hwnd_made = 0; hwnd_made = 0; hwnd_unknown = 0;\n"
                         "    SetFocus(hwnd_x);\n");
    QString header = QStringLiteral("extern HWND hwnd_y;\n");
    appendHandleExterns(header, framework + entry, entry);
    QCOMPARE(header,
             QStringLiteral("extern HWND hwnd_y;\n"
                            "extern HWND hwndStatus;\n"
                            "extern HWND hwnd_x;\n"
                            "extern HWND g_hWndMain;\n"
                            "extern HWND hwnd_made;\n"));

    // The line rule of the guarantee header wants "hwnd_": hwndStatus is not its business.
    QCOMPARE(collectGuaranteeDeclarations(framework),
             QStringLiteral("extern HWND hwnd_x;\nextern HWND hwnd_y;\nextern HWND g_hWndMain;\n"));
}

void TestControlDeclarations::programDefinesHandle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("defined");
    QTest::newRow("plain global") << QStringLiteral("  HWND hwnd_a;\n") << true;
    QTest::newRow("null") << QStringLiteral("HWND hwnd_a = NULL;") << true;
    QTest::newRow("nullptr") << QStringLiteral("HWND hwnd_a = nullptr;") << true;
    QTest::newRow("static") << QStringLiteral("static HWND hwnd_a = NULL;") << false;
    // A CreateWindow assignment counts as a definition even on a static line, in contrast to the
    // row above.
    QTest::newRow("static but created")
        << QStringLiteral("static HWND hwnd_a = CreateWindowExW(0);") << true;
    QTest::newRow("created in a statement")
        << QStringLiteral("void f() {\n    hwnd_a = CreateWindowW(0);\n}") << true;
    QTest::newRow("commented") << QStringLiteral("// HWND hwnd_a;\n") << false;
    // The name must end where the handle ends: hwnd_ab begins with hwnd_a but does not define it.
    QTest::newRow("longer name") << QStringLiteral("HWND hwnd_ab;\n") << false;
    QTest::newRow("created, the name the end of a longer one")
        << QStringLiteral("int x = 0; myhwnd_a = CreateWindowW(0); hwnd_b = CreateWindowW(0);")
        << true;
    QTest::newRow("created, a longer name")
        << QStringLiteral("hwnd_ab = CreateWindowW(0);") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestControlDeclarations::programDefinesHandle()
{
    QFETCH(QString, text);
    QFETCH(bool, defined);
    // The leading :: is needed, since inside this class the plain name finds the test slot instead
    // of the function under test.
    QCOMPARE(::programDefinesHandle(text, QStringLiteral("hwnd_a")), defined);
}

// The declarations header gets the extern line of a handle the entry part uses exactly where the
// program defines it.
void TestControlDeclarations::handleExternsFollowDefinitions()
{
    QFETCH(QString, text);
    QFETCH(bool, defined);
    QString header = QStringLiteral("#pragma once\n");
    appendHandleExterns(header, text,
                        QStringLiteral("void f() { ShowWindow(hwnd_a, SW_SHOW); hwnd_b; }"));
    // The semicolon is part of the searched text, so an extern line for hwnd_ab cannot pass as one
    // for hwnd_a.
    QCOMPARE(header.contains(QStringLiteral("extern HWND hwnd_a;")), defined);
}

// The first copy of an extern line stays and later ones go, compared without their indent. Other
// repeated lines, such as the two void f(); lines, are not touched. The last hwnd_b line goes
// although it has no line feed, and the line feed at the end of the result is the one before the
// blank line.
void TestControlDeclarations::dedupeHandleExterns()
{
    QString header = QStringLiteral("extern HWND hwnd_a;\n"
                                    "void f();\n"
                                    "    extern HWND hwnd_a;\n"
                                    "void f();\n"
                                    "extern HWND hwnd_b;\n"
                                    "\n"
                                    "extern HWND hwnd_b;");
    ::dedupeHandleExterns(header);
    QCOMPARE(header,
             QStringLiteral("extern HWND hwnd_a;\n"
                            "void f();\n"
                            "void f();\n"
                            "extern HWND hwnd_b;\n"));
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestControlDeclarations)
#include "tst_controldeclarations.moc"
