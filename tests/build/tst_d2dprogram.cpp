// The generated Direct2D program: the whole text for a project without a window file and for a
// design (goldens), the designed parts inside it, hostile names, and the text's compile under
// both MinGW compilers.

#include "backendprograms.h"
#include "crossbuild.h"
#include "d2dwindowfiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A design in the canvas's own form: a button, a label and a text box, then a check box the
// program does not create, and a second button after it.
const QByteArray designFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<Window size="640,480" 
        text="演示"
        backColor="#2D2D30"
        titleBarColor="#3C3C3C">

    <Button name="按钮1"
              pos="20,40"
              size="100,32"
              bkcolor="#404048"
              enabled="true"
              textcolor="#FFFFFF"
              visible="true"
              text="按钮1"
    />

    <Label name="标签1"
              pos="20,90"
              size="80,24"
              enabled="true"
              textcolor="#FFFFFF"
              visible="true"
              text="用户名"
    />

    <Edit name="文本框1"
              pos="20,130"
              size="150,28"
              enabled="true"
              placeholder="请输入..."
              visible="true"
    />

    <CheckBox name="复选框1"
              pos="20,180"
              size="100,24"
              text="记住我"
    />

    <Button name="确定"
              pos="200,40"
              size="100,32"
    />

</Window>
)";

// Gives an empty string when the file cannot be opened, so a missing golden shows up as a failed
// comparison with the generated text. The file is read without text mode, so its line endings
// count in that comparison.
QString golden(const char *name)
{
    QFile file(QStringLiteral(ZQ_TEST_DATA_DIR "/backends/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The body of CreateD2DComponents, from after its clearing line to its closing brace.
QString componentsBody(const QString &program)
{
    // The clearing line is looked for from the function's head onward, so the same line earlier in
    // the program is not taken. Should the head be missing, the search begins at the last
    // character, finds nothing and gives -1, which leads to the empty result.
    const QString open = QStringLiteral("    g_componentMgr.Clear();\n");
    const int start
        = program.indexOf(open, program.indexOf(QStringLiteral("void CreateD2DComponents()")));
    // The closing brace is the first one alone at the start of a line. The braces that end the
    // click handlers are indented and followed by a semicolon, so they do not match.
    const int end = program.indexOf(QStringLiteral("\n}\n"), start);
    // The end + 1 keeps the line feed in front of the brace. A function with just a blank line
    // after the clearing line therefore gives "\n" and not an empty string, which
    // withoutWindowFile relies on.
    return start < 0 || end < 0 ? QString()
                                : program.mid(start + open.size(), end + 1 - start - open.size());
}

// Writes the text as UTF-8, with an empty result standing for failure. The QFile is closed when
// the function returns, so the compiler finds the whole text on disk.
QString writeSource(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return QString();
    return path;
}

} // namespace

// Checks the generated text at three depths: whole against golden files, in single lines and
// fragments, and by compiling it. The tests build their projects in their own QTemporaryDir, which
// has to stay alive while generateD2DProgram reads the project, since its folder is removed with
// the object.
class TestD2DProgram : public QObject
{
    Q_OBJECT

private slots:
    void withoutWindowFile();
    void design();
    void designedParts_data();
    void designedParts();
    void hostileNamesStayLiterals();
    void windowProcedure();
    void compiles_data();
    void compiles();
};

void TestD2DProgram::withoutWindowFile()
{
    QTemporaryDir dir;
    // A null pointer asks for a project with no window file at all, which is a different case from
    // a file with empty content.
    const QString program = generateD2DProgram(BuildTest::d2dProject(dir, nullptr));
    QCOMPARE(program, golden("d2d_default.golden"));
    // No components means no creation code: what is left of the body is one blank line.
    QCOMPARE(componentsBody(program), QStringLiteral("\n"));
    QVERIFY(
        program.contains(QStringLiteral("    int winWidth = 800;\n    int winHeight = 600;\n")));
    QVERIFY(program.contains(QStringLiteral(
        "    DrawTitleBar(g_pRenderTarget, L\"\\u9ad8\\u7ea7\\u81ea\\u7ed8\\u7a97\\u53e3\");\n")));
    QVERIFY(program.endsWith(QStringLiteral("}\n")));
}

void TestD2DProgram::design()
{
    QTemporaryDir dir;
    const QString program = generateD2DProgram(BuildTest::d2dProject(dir, &designFile));
    QCOMPARE(program, golden("d2d_design.golden"));
    // The file's order; the check box makes nothing.
    QCOMPARE(componentsBody(program),
             QStringLiteral("\n"
                            "    // 创建按钮: 按钮1\n"
                            "    D2DButton* btn_1 = new D2DButton();\n"
                            "    btn_1->m_name = L\"\\u6309\\u94ae1\";\n"
                            "    btn_1->m_text = L\"\\u6309\\u94ae1\";\n"
                            "    btn_1->m_onClick = []() {\n"
                            "        // TODO: 在此处添加按钮点击事件处理代码\n"
                            "        MessageBoxW(g_hWndMain, L\"\\u6309\\u94ae1 "
                            "\\u88ab\\u70b9\\u51fb\", L\"\\u63d0\\u793a\", MB_OK);\n"
                            "    };\n"
                            "    btn_1->SetRect(20, 40, 100, 32);\n"
                            "    g_componentMgr.Add(btn_1);\n"
                            "\n"
                            "    // 创建标签: 标签1\n"
                            "    D2DLabel* lbl_1 = new D2DLabel();\n"
                            "    lbl_1->m_name = L\"\\u6807\\u7b7e1\";\n"
                            "    lbl_1->m_text = L\"\\u7528\\u6237\\u540d\";\n"
                            "    lbl_1->SetRect(20, 90, 80, 24);\n"
                            "    g_componentMgr.Add(lbl_1);\n"
                            "\n"
                            "    // 创建文本框: 文本框1\n"
                            "    D2DTextBox* txt_1 = new D2DTextBox();\n"
                            "    txt_1->m_name = L\"\\u6587\\u672c\\u68461\";\n"
                            "    txt_1->m_text = L\"\";\n"
                            "    txt_1->SetRect(20, 130, 150, 28);\n"
                            "    g_componentMgr.Add(txt_1);\n"
                            "\n"
                            "    // 创建按钮: 确定\n"
                            "    D2DButton* btn_2 = new D2DButton();\n"
                            "    btn_2->m_name = L\"\\u786e\\u5b9a\";\n"
                            "    btn_2->m_text = L\"\\u6309\\u94ae\";\n"
                            "    btn_2->m_onClick = []() {\n"
                            "        // TODO: 在此处添加按钮点击事件处理代码\n"
                            "        MessageBoxW(g_hWndMain, L\"\\u786e\\u5b9a "
                            "\\u88ab\\u70b9\\u51fb\", L\"\\u63d0\\u793a\", MB_OK);\n"
                            "    };\n"
                            "    btn_2->SetRect(200, 40, 100, 32);\n"
                            "    g_componentMgr.Add(btn_2);\n"
                            "\n"));
}

void TestD2DProgram::designedParts_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");

    // A title that is present but empty is used as it stands; the default title is for a missing
    // attribute.
    QTest::newRow("empty title") << BuildTest::d2dWindowFile("size=\"300,200\" text=\"\"", "")
                                 << QStringList {
                                        QStringLiteral("    DrawTitleBar(g_pRenderTarget, L\"\");"),
                                        QStringLiteral("    int winWidth = 300;"),
                                        QStringLiteral("    int winHeight = 200;")};
    // Zero is a valid size and is not replaced by 800 x 600.
    QTest::newRow("size 0,0") << BuildTest::d2dWindowFile("size=\"0,0\"", "")
                              << QStringList {QStringLiteral("    int winWidth = 0;"),
                                              QStringLiteral("    int winHeight = 0;")};
    // A label with no text attribute shows the default label caption, as a button without text
    // shows its own.
    QTest::newRow("label without text")
        << BuildTest::d2dWindowFile("size=\"300,200\"", "<Label/>")
        << QStringList {QStringLiteral("    lbl_1->m_text = L\"\\u6807\\u7b7e\";")};
}

void TestD2DProgram::designedParts()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    // Splitting into lines makes the check below an exact match of a whole line, indent included,
    // so an expected line cannot be found inside a longer one.
    const QStringList program
        = generateD2DProgram(BuildTest::d2dProject(dir, &file)).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        QVERIFY2(program.contains(line), qPrintable(line));
}

// A quote, a backslash and a line break (&#10; in the file) in names and texts: literals that
// hold them as values and comments that stay comments.
const QByteArray hostileFile
    = BuildTest::d2dWindowFile("size=\"300,200\" text=\"A&quot;B\\C\"",
                               "<Button name=\"x&quot;);system(&quot;calc\" text=\"t\\&quot;\"/>\n"
                               "<Label name=\"back\\\" text=\"&#10;\"/>\n"
                               "<Edit name=\"line&#10;exit(3);\"/>\n");

// Follows the values of hostileFile from XML to C++. The title decodes to A"B\C and is written as
// A\"B\\C. The button text decodes to t\" and is written as t\\\". The &#10; reference gives a
// real line feed, where a raw line break in an attribute would be turned into a space; it becomes
// \n in a literal and a space in a comment.
void TestD2DProgram::hostileNamesStayLiterals()
{
    QTemporaryDir dir;
    const QString program = generateD2DProgram(BuildTest::d2dProject(dir, &hostileFile));
    const QStringList lines = program.split(QLatin1Char('\n'));
    for (const QString &line : {
             QStringLiteral("    DrawTitleBar(g_pRenderTarget, L\"A\\\"B\\\\C\");"),
             QStringLiteral("    // 创建按钮: x\");system(\"calc"),
             QStringLiteral("    btn_1->m_name = L\"x\\\");system(\\\"calc\";"),
             QStringLiteral("    btn_1->m_text = L\"t\\\\\\\"\";"),
             QStringLiteral("        MessageBoxW(g_hWndMain, L\"x\\\");system(\\\"calc "
                            "\\u88ab\\u70b9\\u51fb\", L\"\\u63d0\\u793a\", MB_OK);"),
             // A backslash at the end of a comment would splice the next line into it.
             QStringLiteral("    // 创建标签: back "),
             QStringLiteral("    lbl_1->m_name = L\"back\\\\\";"),
             QStringLiteral("    lbl_1->m_text = L\"\\n\";"),
             QStringLiteral("    // 创建文本框: line exit(3);"),
             QStringLiteral("    txt_1->m_name = L\"line\\nexit(3);\";"),
         })
        QVERIFY2(lines.contains(line), qPrintable(line));
    // If the line break in the text box's name got into the comment, the rest of the name would
    // stand on a line of its own as a statement.
    QVERIFY(!lines.contains(QStringLiteral("exit(3);")));
}

// What the window procedure does with the title band and the keys, as written.
void TestD2DProgram::windowProcedure()
{
    QTemporaryDir dir;
    const QString program = generateD2DProgram(BuildTest::d2dProject(dir, &designFile));
    // One Backspace, one character: only WM_CHAR carries it.
    QVERIFY(!program.contains(QStringLiteral("VK_BACK")));
    QVERIFY(!program.contains(QStringLiteral("WM_KEYDOWN")));
    // The caption buttons are client area; the rest of the band moves the window.
    QVERIFY(program.contains(
        QStringLiteral("return HitTestTitleBarButton(x, y) >= 0 ? HTCLIENT : HTCAPTION;")));
    // The handle the click handler's message box needs, set before Direct2D starts.
    const int create = program.indexOf(QStringLiteral("case WM_CREATE:"));
    QVERIFY(create > 0);
    // Both searches start at the WM_CREATE case, so an assignment or a call earlier in the program
    // does not enter into the order.
    QVERIFY(program.indexOf(QStringLiteral("g_hWndMain = hwnd;"), create)
            < program.indexOf(QStringLiteral("InitDirect2D(hwnd)"), create));
    // Components drawn below the title bar, where their clicks land.
    QVERIFY(program.contains(
        QStringLiteral("D2D1::Matrix3x2F::Translation(0.0f, (FLOAT)TITLE_BAR_HEIGHT);")));
    // Takes off the same offset that the translation adds. The button designed at y 40 is drawn at
    // TITLE_BAR_HEIGHT + 40, and a click there reaches the components as y 40 again.
    QVERIFY(
        program.contains(QStringLiteral("g_componentMgr.OnMouseDown(x, y - TITLE_BAR_HEIGHT);")));
    QCOMPARE(program.count(QStringLiteral("#pragma comment(lib, \"d2d1.lib\")")), 1);
    QCOMPARE(program.count(QStringLiteral("#pragma comment(lib, \"dwrite.lib\")")), 1);
}

// Gives six rows: two architectures times no file, the design and the hostile file. hasFile is a
// column of its own because an empty QByteArray could not tell a missing window file from an empty
// one.
void TestD2DProgram::compiles_data()
{
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("hasFile");
    for (const char *arch : {"x86", "x64"}) {
        const QString a = QLatin1String(arch);
        QTest::addRow("%s default", arch) << a << QByteArray() << false;
        QTest::addRow("%s design", arch) << a << designFile << true;
        QTest::addRow("%s hostile", arch) << a << hostileFile << true;
    }
}

void TestD2DProgram::compiles()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);
    QFETCH(QByteArray, file);
    QFETCH(bool, hasFile);
    QTemporaryDir dir;
    // The source goes into the same temporary folder that holds the project, so dir must outlive
    // the compile below.
    const QString source
        = writeSource(dir, QStringLiteral("main.cpp"),
                      generateD2DProgram(BuildTest::d2dProject(dir, hasFile ? &file : nullptr)));
    QVERIFY(!source.isEmpty());
    const ZQTest::CrossBuild check = ZQTest::crossSyntaxCheck(
        {source}, arch, {QStringLiteral("-Wall"), QStringLiteral("-Wno-unknown-pragmas")});
    QVERIFY2(check.ok, qPrintable(check.log));
    // Warnings do not stop a compile, so the log is searched for them even when the check
    // succeeded.
    QVERIFY2(!check.log.contains(QStringLiteral("warning:")), qPrintable(check.log));
}

QTEST_GUILESS_MAIN(TestD2DProgram)
#include "tst_d2dprogram.moc"
