// The framework core cut into its runtime and its design part: where the cuts fall, which
// globals the runtime gets as externs, and which statics it lifts.

#include "frameworkruntimesplit.h"

#include <QtTest>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A core as the split build hands it over: the preamble, a runtime head, the design's control
// identifiers and globals, the runtime proper, and the design's tail.
const char *const preamble
    = "#include <windows.h>\n#ifndef X\nstatic int inPreamble() { return 0; }\n"
      "#endif\n";
const char *const runtimeHead = "static bool ZQ_IsResource(const wchar_t *p) { return p; }\n";
const char *const globals = "// Control IDs\n"
                            "#define IDC_CTRL_0 1001\n"
                            "// Global variables\n"
                            "HINSTANCE g_hInstance;\n"
                            "HWND g_hWndMain;\n"
                            "DWORD g_mainThreadId = 0;\n"
                            "HWND hwnd_u6309_u94ae1;\n";
const char *const runtimeRest = "// Built-in constants\n"
                                "const int ZQ_ONE = 1;\n"
                                "static HWND ZQ_Main() { return g_hWndMain; }\n"
                                "DWORD ZQ_Thread() { return g_mainThreadId; }\n";
const char *const tail = "// Event handler declarations\n"
                         "void On_MainWindow_Create();\n"
                         "LRESULT CALLBACK WndProc(HWND h, UINT m, WPARAM w, LPARAM l) {\n"
                         "    ZQ_Main();\n"
                         "    return 0;\n"
                         "}\n";

QString core()
{
    return u(preamble) + u(runtimeHead) + u(globals) + u(runtimeRest) + u(tail);
}

} // namespace

class TestFrameworkRuntimeSplit : public QObject
{
    Q_OBJECT

private slots:
    void cutsAtTheMarkers();
    void withoutMarkersNothingIsCut_data();
    void withoutMarkersNothingIsCut();
    void liftsFileScopeStatics_data();
    void liftsFileScopeStatics();
};

void TestFrameworkRuntimeSplit::cutsAtTheMarkers()
{
    const QString text = core();
    const int preambleEnd = u(preamble).size();
    const FrameworkRuntimeCut parts = cutFrameworkRuntime(text, preambleEnd);
    QVERIFY(parts.cut);
    // The preamble keeps its static (every unit has its own copy); the runtime's are lifted,
    // and of the design's globals only those the runtime names are declared, not the control
    // handles, so the runtime is the same text for every design.
    QCOMPARE(parts.runtime,
             u(preamble)
                 + u("bool ZQ_IsResource(const wchar_t *p) { return p; }\n"
                     "// Globals of the design part\n"
                     "extern HWND g_hWndMain;\n"
                     "extern DWORD g_mainThreadId;\n"
                     "// Built-in constants\n"
                     "const int ZQ_ONE = 1;\n"
                     "HWND ZQ_Main() { return g_hWndMain; }\n"
                     "DWORD ZQ_Thread() { return g_mainThreadId; }\n"));
    QCOMPARE(parts.design, u(globals) + u(tail));

    // Another design, the same runtime.
    QString other = text;
    other.replace(u("HWND hwnd_u6309_u94ae1;\n"), u("HWND hwnd_a;\nHWND hwnd_b = NULL;\n"));
    other.replace(u("#define IDC_CTRL_0 1001\n"),
                  u("#define IDC_CTRL_0 1001\n#define IDC_CTRL_1 1002\n"));
    other.replace(u("    ZQ_Main();\n"), u("    ZQ_Main();\n    ZQ_Thread();\n"));
    QCOMPARE(cutFrameworkRuntime(other, preambleEnd).runtime, parts.runtime);
}

void TestFrameworkRuntimeSplit::withoutMarkersNothingIsCut_data()
{
    QTest::addColumn<QString>("marker");
    QTest::newRow("control identifiers") << u("// Control IDs\n");
    QTest::newRow("constants") << u("// Built-in constants");
    QTest::newRow("handler declarations") << u("// Event handler declarations");
}

void TestFrameworkRuntimeSplit::withoutMarkersNothingIsCut()
{
    QFETCH(QString, marker);
    QString text = core();
    text.replace(marker, u("// renamed\n"));
    const FrameworkRuntimeCut parts = cutFrameworkRuntime(text, u(preamble).size());
    QVERIFY(!parts.cut);
    QVERIFY(parts.runtime.isEmpty());
    QVERIFY(parts.design.isEmpty());
}

void TestFrameworkRuntimeSplit::liftsFileScopeStatics_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lifted");
    QTest::newRow("function and variable")
        << u("static int a = 1;\nstatic void f() {}\n") << u("int a = 1;\nvoid f() {}\n");
    QTest::newRow("inline and template")
        << u("static inline int g() { return 1; }\ntemplate<typename T>\nstatic auto h(T t) "
             "{ return t; }\n")
        << u("inline int g() { return 1; }\ntemplate<typename T>\nauto h(T t) { return t; }\n");
    QTest::newRow("locals and members stay")
        << u("void f() {\nstatic int calls = 0;\n}\nstruct S {\nstatic int n;\n};\n")
        << u("void f() {\nstatic int calls = 0;\n}\nstruct S {\nstatic int n;\n};\n");
    QTest::newRow("indented and later in the line stay")
        << u("  static int a;\nconst static int b = 1;\n")
        << u("  static int a;\nconst static int b = 1;\n");
    QTest::newRow("braces in literals, comments and directives do not count")
        << u("const char *s = \"{\";\n// {\n#define OPEN {\nstatic int a;\n/* { */\nstatic int "
             "b;\n")
        << u("const char *s = \"{\";\n// {\n#define OPEN {\nint a;\n/* { */\nint b;\n");
    QTest::newRow("a literal over lines")
        << u("const wchar_t *t = LR\"(\nstatic int x;\n)\";\nstatic int y;\n")
        << u("const wchar_t *t = LR\"(\nstatic int x;\n)\";\nint y;\n");
    QTest::newRow("continued directive") << u("#define M(x) \\\nstatic int x;\nstatic int z;\n")
                                         << u("#define M(x) \\\nstatic int x;\nint z;\n");
    QTest::newRow("static_assert is no static")
        << u("static_assert(true, \"\");\n") << u("static_assert(true, \"\");\n");
}

void TestFrameworkRuntimeSplit::liftsFileScopeStatics()
{
    QFETCH(QString, text);
    QFETCH(QString, lifted);
    QCOMPARE(liftFileScopeStatics(text), lifted);
}

QTEST_GUILESS_MAIN(TestFrameworkRuntimeSplit)
#include "tst_frameworkruntimesplit.moc"
