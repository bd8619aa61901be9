// The declaration header of a split framework: its fixed parts (prologue, embedded runtime
// types, fixed lists), the conditional balance, the control lines and the literal blanking;
// and the runtime it declares: every function a fixed list names has an ordinary definition,
// and nothing the header copies whole calls what other units cannot reach.

#include "declextraction.h"
#include "fixeddeclarations.h"
#include "frameworkdeclheader.h"
#include "generatedscan.h"
#include "programsections.h"
#include "runtimefiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString q(const char *text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('`'), QLatin1Char('"'));
}

const char *const prologue = "#ifndef _WIN32_WINNT\n"
                             "#define _WIN32_WINNT 0x0601\n"
                             "#endif\n"
                             "#include <winsock2.h>\n"
                             "#include <ws2tcpip.h>\n"
                             "#include <windows.h>\n"
                             "#include <commctrl.h>\n"
                             "#include <string>\n"
                             "#include <vector>\n"
                             "#include <map>\n"
                             "#include <functional>\n"
                             "#include <memory>\n"
                             "#include <cstdint>\n"
                             "#include <ctime>\n"
                             "using namespace std;\n"
                             "\n";

// The text of `struct <name>` in a runtime file, from its line to the "};" that ends it.
QString runtimeStruct(const char *file, const char *name)
{
    const QString text = Win32Emitter::runtimeFileText(QLatin1String(file));
    const int start = text.indexOf(QStringLiteral("\nstruct %1 {").arg(QLatin1String(name)));
    const int end = text.indexOf(QLatin1String("\n};\n"), start);
    if (start < 0 || end < 0)
        return QString();
    return text.mid(start + 1, end + 3 - start - 1);
}

// The lines of the header from the first one that equals `from`.
QStringList linesFrom(const QString &header, const QString &from)
{
    const QStringList lines = header.split(QLatin1Char('\n'));
    const int at = lines.indexOf(from);
    return at < 0 ? QStringList() : lines.mid(at);
}

// One function defined at the top level of a runtime file.
struct RuntimeFunction
{
    QString name;
    QString key; // empty for a template
    QString where; // file:line
    QString body;
    bool isStatic = false;
    bool isInline = false;
    bool isTemplate = false;
    bool fileLocal = false; // static and not inline, or in an unnamed namespace
};

// A struct or class definition at the top level, or a static variable.
struct RuntimeText
{
    QVector<RuntimeFunction> functions;
    QStringList copiedBodies; // struct and class definitions, which the header copies whole
    QSet<QString> staticVariables;
};

int lineOf(const QString &text, int pos)
{
    return text.leftRef(pos).count(QLatin1Char('\n')) + 1;
}

// Walks the top level of a runtime file: directive lines, namespaces (stepped into), function
// definitions, struct and class definitions and variables.
void scanRuntimeFile(const QString &file, const QString &text, RuntimeText &out)
{
    static const QRegularExpression nameBeforeParen(
        QStringLiteral("(operator\\s*[^\\sA-Za-z0-9_(]+|[A-Za-z_][A-Za-z0-9_]*)\\s*$"));
    static const QRegularExpression staticVariable(
        QStringLiteral("^static\\s+[^(]*?\\b([A-Za-z_][A-Za-z0-9_]*)\\s*(?:=|;|\\[|\\{)"));
    const int n = text.size();
    QVector<bool> unnamed; // the namespaces the walk is in
    int p = 0;
    while (p < n) {
        const int c = skipSpaceAndComments(text, p, n);
        if (c >= n)
            break;
        if (text.at(c) == QLatin1Char('#')) {
            const int lf = text.indexOf(QLatin1Char('\n'), c);
            p = lf < 0 ? n : lf + 1;
            continue;
        }
        if (text.at(c) == QLatin1Char('}')) {
            if (!unnamed.isEmpty())
                unnamed.removeLast();
            p = c + 1;
            continue;
        }
        static const QRegularExpression namespaceOpen(
            QStringLiteral("^namespace\\s*([A-Za-z_][A-Za-z0-9_]*)?\\s*\\{"));
        const QRegularExpressionMatch ns = namespaceOpen.match(text.midRef(c, 200));
        if (ns.hasMatch()) {
            unnamed.append(ns.captured(1).isEmpty());
            p = c + ns.capturedLength();
            continue;
        }
        const int e = statementEnd(text, c);
        const QString construct = text.mid(c, e - c);
        p = e;
        const bool inUnnamed = unnamed.contains(true);
        const QRegularExpressionMatch sv = staticVariable.match(construct);
        if (sv.hasMatch() && !construct.contains(QLatin1Char('('))
            && !construct.startsWith(QLatin1String("static inline"))) {
            // A constant (const itself, not a pointer to const) is copied whole.
            const QString declarator = construct.left(sv.capturedStart(1));
            const int star = declarator.lastIndexOf(QLatin1Char('*'));
            if (!declarator.mid(star + 1).contains(
                    QRegularExpression(QStringLiteral("\\b(const|constexpr)\\b"))))
                out.staticVariables.insert(sv.captured(1));
            continue;
        }
        const int brace = findTopLevelBrace(construct);
        if (brace < 0)
            continue;
        const QString head = construct.left(brace);
        if (head.startsWith(QLatin1String("struct ")) || head.startsWith(QLatin1String("class "))
            || head.contains(
                QRegularExpression(QStringLiteral("^template\\s*<[^{]*>\\s*(struct|class)\\b")))) {
            // One in an unnamed namespace is the unit's own: the header leaves it out.
            if (!inUnnamed)
                out.copiedBodies << construct;
            continue;
        }
        const int open = findNextOpenParen(head, 0, head.size());
        if (open < 0 || head.left(open).contains(QLatin1Char('='))
            || head.startsWith(QLatin1String("enum")))
            continue;
        const QRegularExpressionMatch m = nameBeforeParen.match(head.left(open));
        if (!m.hasMatch())
            continue;
        RuntimeFunction f;
        f.name = m.captured(1).remove(QLatin1Char(' '));
        f.where = QStringLiteral("%1:%2").arg(file).arg(lineOf(text, c));
        f.body = construct.mid(brace);
        f.isTemplate = head.startsWith(QLatin1String("template"));
        const QString specifiers = head.left(m.capturedStart());
        f.isStatic = specifiers.contains(QRegularExpression(QStringLiteral("\\bstatic\\b")));
        f.isInline = specifiers.contains(QRegularExpression(QStringLiteral("\\binline\\b")));
        f.fileLocal = inUnnamed || (f.isStatic && !f.isInline && !f.isTemplate);
        f.key = f.isTemplate ? QString() : functionDeclarationKey(head);
        out.functions.append(f);
    }
}

// Every runtime text a generated program can hold: the section files and the support-library
// modules' runtime code.
RuntimeText scanRuntime()
{
    RuntimeText runtime;
    QStringList files;
    for (const Win32Emitter::ProgramSection &section : Win32Emitter::programSections())
        files << section.files;
    files.removeDuplicates();
    for (const QString &file : qAsConst(files))
        scanRuntimeFile(file, Win32Emitter::runtimeFileText(file), runtime);
    const QString modules = QStringLiteral(ZQ_SOURCE_DIR "/resources/library/stdlib");
    for (const QString &module : QDir(modules).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(modules + QLatin1Char('/') + module + QStringLiteral("/runtime.cpp"));
        if (file.open(QIODevice::ReadOnly))
            scanRuntimeFile(module + QStringLiteral("/runtime.cpp"),
                            QString::fromUtf8(file.readAll()), runtime);
    }
    return runtime;
}

// The identifiers a body uses, literals and comments left out.
QSet<QString> identifiersOf(const QString &body)
{
    QSet<QString> words;
    const int n = body.size();
    int i = 0;
    while (i < n) {
        const int next = skipLiteralOrComment(body, i, n);
        if (next != i) {
            i = next;
            continue;
        }
        const QChar c = body.at(i);
        if (c.isLetter() || c == QLatin1Char('_')) {
            int end = i;
            while (end < n && (body.at(end).isLetterOrNumber() || body.at(end) == QLatin1Char('_')))
                ++end;
            // A member (after "." or "->") is no global name.
            const bool member = i > 0
                && (body.at(i - 1) == QLatin1Char('.')
                    || (i > 1 && body.at(i - 1) == QLatin1Char('>')
                        && body.at(i - 2) == QLatin1Char('-')));
            if (!member)
                words.insert(body.mid(i, end - i));
            i = end;
            continue;
        }
        ++i;
    }
    return words;
}

} // namespace

class TestFrameworkDeclHeader : public QObject
{
    Q_OBJECT

private slots:
    void headerOfAnEmptyCore();
    void embeddedBlockIsTheRuntimesText();
    void openConditionalIsClosedOnce();
    void controlLines_data();
    void controlLines();
    void literalsOfExtractedAndCopiedLines();
    void runtimeDefinitionsFitTheHeader();
};

void TestFrameworkDeclHeader::headerOfAnEmptyCore()
{
    const QString header = buildFrameworkDeclHeader(QString());
    QVERIFY(header.startsWith(QLatin1String(prologue)
                              + QStringLiteral("// __ZQ_EMBEDDED_RUNTIME_TYPES_PRELUDE__\n"
                                               "// __ZQ_EMBEDDED_RUNTIME_TYPES_BEGIN__\n")));
    // After the block: one empty line, then the three lists under their headings, and nothing
    // else.
    const QStringList rest
        = linesFrom(header, QStringLiteral("// __ZQ_EMBEDDED_RUNTIME_TYPES_END__"));
    QCOMPARE(rest.mid(0, 4),
             QStringList({q("// __ZQ_EMBEDDED_RUNTIME_TYPES_END__"), QString(), QString(),
                          q("// ----- 运行时符号声明（后备） -----")}));
    QCOMPARE(rest.at(4), q("extern HINSTANCE g_hInstance;"));
    const int fileApi
        = rest.indexOf(q("// ----- 文件与目录 API（framework TU 实现，供 main.cpp 链接） -----"));
    const int controls = rest.indexOf(
        q("// ----- CreateControls / 设计器生成（controls TU）依赖的框架符号 -----"));
    // 180 fallback lines, an empty line before each heading, 38 and 15 lines and the last line
    // feed.
    QCOMPARE(fileApi, 4 + 180 + 1);
    QCOMPARE(rest.at(fileApi - 2), q("void SingleLineEdit_ApplyFormatRect(HWND);"));
    QCOMPARE(rest.at(fileApi + 1), q("bool ZQ_FileExists(const std::wstring& path);"));
    QCOMPARE(controls, fileApi + 1 + 38 + 1);
    QCOMPARE(rest.mid(controls + 15),
             QStringList({q("HBITMAP ZQ_LoadImageToBitmapScaled(const "
                            "std::wstring& path, int width, int height);"),
                          QString()}));
    // The 32-bit operators keep their conditional, balanced, so nothing is added after it.
    const QStringList all = header.split(QLatin1Char('\n'));
    const int bits = all.indexOf(q("#if !defined(_WIN64) && !defined(__x86_64__)"));
    QVERIFY(bits > 0);
    QCOMPARE(
        all.mid(bits + 1, 3),
        QStringList({q("std::wstring operator+(const std::wstring&, intptr_t);"),
                     q("std::wstring operator+(intptr_t, const std::wstring&);"), q("#endif")}));
    // Defaults keep their texts, in every list: a unit calling without the argument must pass
    // what the definition means.
    QVERIFY(all.contains(q("int ZQ_ListView_ImportCsv(HWND, const std::wstring&, const "
                           "std::wstring& delimiter = L`,`, int maxRows = 0, const std::wstring& "
                           "encoding = std::wstring(), bool clearFirst = false, const "
                           "std::wstring& rowDelimiter = std::wstring(), bool importHeader = "
                           "false);")));
    QVERIFY(all.contains(q("bool ZQ_WriteFileLines(const std::wstring& path, const "
                           "std::vector<ZQ_Any>& lines, int encoding = 65001, const "
                           "std::wstring& lineEnd = L`\\r\\n`);")));
    QVERIFY(all.contains(q("bool ZQ_Subclass_TreeView_Hex(intptr_t, const std::wstring& = L``, "
                           "const std::wstring& = L``, const std::wstring& = L``);")));
    // The embedded block keeps its texts.
    QVERIFY(header.contains(q("L`%.15g`")));
    QVERIFY(header.contains(q("L`[\\u5B57\\u5178]`")));
}

void TestFrameworkDeclHeader::embeddedBlockIsTheRuntimesText()
{
    const QString any = runtimeStruct("any_value.cpp", "ZQ_Any");
    const QString bytes = runtimeStruct("dictionaries_json.cpp", "ZQ_ByteArray");
    QVERIFY(any.contains(QLatin1String("long long toInt64() const")));
    QVERIFY(bytes.contains(QLatin1String("std::vector<unsigned char> data;")));
    const QString block = q("// __ZQ_EMBEDDED_RUNTIME_TYPES_BEGIN__\n#include <cstdint>\n"
                            "#include <map>\n#include <memory>\nstruct ZQ_InputBoxResult;\n"
                            "struct ZQ_HTTP_Response;\n")
        + any + q("\n\n") + bytes + q("\n// __ZQ_EMBEDDED_RUNTIME_TYPES_END__\n");
    const QString header = buildFrameworkDeclHeader(QString());
    QVERIFY2(header.contains(block), qPrintable(header.left(6000)));
    // The core's own definitions of those types are dropped, their names marked.
    const QString withTypes = buildFrameworkDeclHeader(
        q("int first;\n") + any
        + q("\nstruct ZQ_InputBoxResult {\n    std::wstring text;\n    int "
            "code;\n};\n"));
    QCOMPARE(withTypes.count(q("struct ZQ_Any {")), 1);
    QVERIFY(withTypes.contains(q("// __ZQ_SKIP_EMBEDDED_STRUCT__ ZQ_Any\n")));
    QVERIFY(withTypes.contains(q("// __ZQ_SKIP_EMBEDDED_STRUCT__ ZQ_InputBoxResult\n")));
    QVERIFY(!withTypes.contains(q("std::wstring text;")));
}

void TestFrameworkDeclHeader::openConditionalIsClosedOnce()
{
    const QString header
        = buildFrameworkDeclHeader(q("#ifdef ZQ_FEATURE\nint f(int a)\n{\n    return a;\n}\n"));
    const QStringList lines = linesFrom(header, q("#ifdef ZQ_FEATURE"));
    QCOMPARE(
        lines.mid(0, 5),
        QStringList({q("#ifdef ZQ_FEATURE"), q("int f(int a);"), QString(), q("#endif"), q("")}));
    QCOMPARE(header.count(q("\n#endif\n")),
             buildFrameworkDeclHeader(QString()).count(q("\n#endif\n")) + 1);
}

void TestFrameworkDeclHeader::controlLines_data()
{
    QTest::addColumn<QString>("lines"); // inside a function body, where extraction sees nothing
    QTest::addColumn<QStringList>("present"); // lines written once
    QTest::addColumn<QStringList>("absent"); // lines not written

    QTest::newRow("control identifier once")
        << q("#define IDC_CTRL_0 1001\n#define IDC_CTRL_0 1001\n")
        << QStringList {q("#define IDC_CTRL_0 1001")} << QStringList();
    QTest::newRow("identifier inside a longer line is not added")
        << q("#define IDC_CTRL_1 10011\n#define IDC_CTRL_1 1001\n")
        << QStringList {q("#define IDC_CTRL_1 10011")}
        << QStringList {q("#define IDC_CTRL_1 1001")};
    QTest::newRow("static handle") << q("static HWND hwnd_list = NULL;\n")
                                   << QStringList {q("extern HWND hwnd_list;")} << QStringList();
    QTest::newRow("two handles") << q("HWND hwnd_a, hwnd_b;\n")
                                 << QStringList {q("extern HWND hwnd_a, hwnd_b;")} << QStringList();
    QTest::newRow("control handle") << q("HWND hwnd_ok = nullptr;\n")
                                    << QStringList {q("extern HWND hwnd_ok;")} << QStringList();
    QTest::newRow("window handle")
        << q("HWND g_hWnd_Settings = NULL;\n") << QStringList {q("extern HWND g_hWnd_Settings;")}
        << QStringList();
    QTest::newRow("window handle without a value") << q("HWND g_hWnd_Other;\n") << QStringList()
                                                   << QStringList {q("extern HWND g_hWnd_Other;")};
    QTest::newRow("window creation")
        << q("void CreateWindow_Settings(HWND parent, int mode) {\n")
        << QStringList {q("void CreateWindow_Settings(HWND parent, int mode);")}
        << QStringList {q("void CreateWindow_Settings();")};
}

void TestFrameworkDeclHeader::controlLines()
{
    QFETCH(QString, lines);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const QString header = buildFrameworkDeclHeader(q("void body()\n{\n") + lines + q("}\n"));
    const QStringList all = header.split(QLatin1Char('\n'));
    for (const QString &line : present)
        QCOMPARE(all.count(line), 1);
    for (const QString &line : absent)
        QVERIFY2(!all.contains(line), qPrintable(line));
}

void TestFrameworkDeclHeader::literalsOfExtractedAndCopiedLines()
{
    const QString header = buildFrameworkDeclHeader(
        q("int first;\nstatic_assert(sizeof(int) == 4, `four bytes`);\n"
          "inline std::wstring hello()\n{\n    return L`你好`;\n}\n"
          "struct Greeting {\n    const wchar_t *text() const { return L`早`; }\n};\n"
          "#pragma comment(lib, `user32.lib`)\n"));
    const QStringList lines = header.split(QLatin1Char('\n'));
    QVERIFY(lines.contains(q("static_assert(sizeof(int) == 4, ``);")));
    QVERIFY(lines.contains(q("    return L`你好`;")));
    QVERIFY(lines.contains(q("    const wchar_t *text() const { return L`早`; }")));
    QVERIFY(lines.contains(q("#pragma comment(lib, `user32.lib`)")));
}

void TestFrameworkDeclHeader::runtimeDefinitionsFitTheHeader()
{
    const RuntimeText runtime = scanRuntime();
    QVERIFY(runtime.functions.size() > 1000);

    // The functions the fixed lists name: each needs one ordinary external definition with
    // its parameter types, since units that only see the list call it.
    QStringList misfits;
    for (FixedDeclarationList list : {FixedDeclarationList::Fallback, FixedDeclarationList::FileApi,
                                      FixedDeclarationList::ControlsSide}) {
        for (const QString &line : fixedDeclarationLines(list)) {
            const QString key = functionDeclarationKey(line);
            if (key.isEmpty())
                continue;
            const QString name = key.left(key.indexOf(QLatin1Char('(')));
            bool ordinary = false;
            QStringList wrong; // inline or static with these parameter types
            QStringList templates;
            for (const RuntimeFunction &f : runtime.functions) {
                if (f.name != name)
                    continue;
                if (f.isTemplate)
                    templates << f.where + QStringLiteral(" (template)");
                else if (f.key == key && (f.isStatic || f.isInline))
                    wrong << f.where + (f.isInline ? q(" (inline)") : q(" (static)"));
                else if (f.key == key)
                    ordinary = true;
            }
            if (!ordinary)
                wrong << templates;
            if (!wrong.isEmpty())
                misfits << key + QStringLiteral(": ") + wrong.join(QStringLiteral(", "));
        }
    }

    // What the header copies whole (inline functions, templates, structs) must not call a
    // file-local function or read a static variable: other units have neither.
    QSet<QString> fileLocal = runtime.staticVariables;
    for (const RuntimeFunction &f : runtime.functions) {
        if (f.fileLocal)
            fileLocal.insert(f.name);
    }
    QStringList calls;
    const auto check = [&](const QString &what, const QString &body) {
        const QSet<QString> used = identifiersOf(body);
        for (const QString &name : used) {
            if (fileLocal.contains(name))
                calls << what + QStringLiteral(" uses ") + name;
        }
    };
    for (const RuntimeFunction &f : runtime.functions) {
        if ((f.isInline || f.isTemplate) && !f.fileLocal)
            check(f.name + QStringLiteral(" (") + f.where + QLatin1Char(')'), f.body);
    }
    for (const QString &body : runtime.copiedBodies)
        check(body.left(body.indexOf(QLatin1Char('{'))).trimmed(), body);
    calls.sort();
    calls.removeDuplicates();

    for (const QString &line : qAsConst(misfits))
        qInfo("listed but not an ordinary definition: %s", qPrintable(line));
    for (const QString &line : qAsConst(calls))
        qInfo("copied whole but calls a file-local name: %s", qPrintable(line));
    QVERIFY(misfits.isEmpty());
    QVERIFY(calls.isEmpty());
}

QTEST_GUILESS_MAIN(TestFrameworkDeclHeader)
#include "tst_frameworkdeclheader.moc"
