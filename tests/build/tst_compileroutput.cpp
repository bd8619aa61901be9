#include "compileroutput.h"
#include "diagnosticstestsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace DiagnosticsTest;

using Signal = CompilerDiagnostic::Signal;

namespace {

CompilerDiagnostic withFile(const QString &file, int line, const QString &message)
{
    return {Signal::CompileErrorWithFile, file, line, message};
}

CompilerDiagnostic withoutFile(int line, const QString &message)
{
    return {Signal::CompileError, QString(), line, message};
}

CompilerDiagnostic warning(const QString &message)
{
    return {Signal::CompileWarning, QString(), 0, message};
}

QString undeclaredX(const QString &prefix)
{
    return QStringLiteral("编译报错%1：标识符“x”未声明\n  提示：请检查拼写或是否已声明")
        .arg(prefix);
}

const QString syntaxWithLine
    = QStringLiteral("编译错误（第 9 行）：语法错误\n  💡 提示：请检查括号、分号等符号是否正确配对");
const QString syntaxWithoutLine
    = QStringLiteral("编译错误：语法错误\n  💡 提示：请检查括号、分号等符号是否正确配对\n"
                     "  提示：若无法定位到源码行，请检查括号、引号等是否配对正确。");

} // namespace

class TestCompilerOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void translate_data();
    void translate();
    void lineMapGivesProjectFileAndLine();
    void commandWrittenOnTheLine_data();
    void commandWrittenOnTheLine();
    void withoutMainSourceFileOrGeneratedFile();
    void otherFileLineSaysNothingOfMainSource();
    void everyErrorLineIsLogged();
    void withoutSnapshotTheLoaderAndTheShippedCatalogue();
    void samePath_data();
    void samePath();

private:
    CompilerOutputContext context() const;

    QTemporaryDir m_dir;
    QString m_previousDir;
    QString m_mainSource;
};

// The generated main source lives at C:/B/MAIN.CPP below the temporary folder, which is the
// working folder during the test: a Windows path that opens here too. Lines 100 and 118 carry
// the markers 7 and 9; line 118 also calls a runtime function.
void TestCompilerOutput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    QVERIFY(QDir().mkpath(QStringLiteral("C:/B")));
    QStringList lines = fillerLines(130);
    lines[20 - 1] = QStringLiteral("    int a = 1; // ZQ_LINE: 4 more");
    lines[30 - 1] = QStringLiteral("    int b = 2; // ZQ_LINE: 0");
    lines[40 - 1] = QStringLiteral("    int c = 3; // ZQ_LINE: -3");
    lines[50 - 1] = QStringLiteral("    int d = zz; // ZQ_LINE:  5  ");
    lines[100 - 1] = QStringLiteral("    int x0 = 0; // ZQ_LINE: 7");
    lines[118 - 1] = QStringLiteral("    s = ZQ_GetText(h) + x; // ZQ_LINE:9");
    writeLines(QStringLiteral("C:/B/MAIN.CPP"), lines);
    m_mainSource = m_dir.filePath(QStringLiteral("main.zc"));
}

void TestCompilerOutput::cleanupTestCase()
{
    QDir::setCurrent(m_previousDir);
}

CompilerOutputContext TestCompilerOutput::context() const
{
    CompilerOutputContext c;
    c.generatedMainSourcePath = QStringLiteral("C:/B/MAIN.CPP");
    c.mainSourceFile = m_mainSource;
    c.registry = registryWith({});
    c.catalogue = catalogueWith({{"取文本", "ZQ_GetText"}});
    return c;
}

void TestCompilerOutput::translate_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QList<CompilerDiagnostic>>("expected");

    const QString main = QDir(m_dir.path()).filePath(QStringLiteral("main.zc"));
    QTest::newRow("msvc location in another spelling of the path")
        << QStringLiteral("C:\\b\\main.cpp(120): error C2065: 'x': undeclared identifier")
        << QList<CompilerDiagnostic> {
               withFile(main, 9, undeclaredX(QStringLiteral("（第 9 行）")))};
    QTest::newRow("g++ location relative to the build folder")
        << QStringLiteral("main.cpp:120:5: error: 'x' was not declared in this scope")
        << QList<CompilerDiagnostic> {
               withFile(main, 9, undeclaredX(QStringLiteral("（第 9 行）")))};
    QTest::newRow("g++ in a UTF-8 locale")
        << QStringLiteral("main.cpp:120:5: error: ‘x’ was not declared in this scope")
        << QList<CompilerDiagnostic> {
               withFile(main, 9, undeclaredX(QStringLiteral("（第 9 行）")))};
    QTest::newRow("g++ location without column")
        << QStringLiteral("C:/B/main.cpp:118: error: 'x' was not declared in this scope")
        << QList<CompilerDiagnostic> {
               withFile(main, 9, undeclaredX(QStringLiteral("（第 9 行）")))};
    QTest::newRow("marker on the line itself")
        << QStringLiteral("main.cpp(100): error C2143: syntax error: missing ';' before '}'")
        << QList<CompilerDiagnostic> {
               withFile(main, 7,
                        QStringLiteral("编译错误（第 7 行）：语法错误\n"
                                       "  💡 提示：请检查括号、分号等符号是否正确配对"))};
    // Lines 20 to 40 carry no valid marker; line 50's number stands between blanks.
    QTest::newRow("above the first marker")
        << QStringLiteral("main.cpp(45): error C2143: syntax error: missing ';'")
        << QList<CompilerDiagnostic> {withoutFile(0, syntaxWithoutLine)};
    QTest::newRow("marker between blanks")
        << QStringLiteral("main.cpp(60): error C2143: syntax error: missing ';'")
        << QList<CompilerDiagnostic> {
               withFile(main, 5,
                        QStringLiteral("编译错误（第 5 行）：语法错误\n"
                                       "  💡 提示：请检查括号、分号等符号是否正确配对"))};
    // "(5,3)" is no location; the identifier fallback finds the marker of the line naming zz.
    QTest::newRow("line and column in parentheses")
        << QStringLiteral("main.cpp(5,3): error C2065: 'zz': undeclared identifier")
        << QList<CompilerDiagnostic> {withFile(
               main, 5,
               QStringLiteral(
                   "编译报错（第 5 行）：标识符“zz”未声明\n  提示：请检查拼写或是否已声明"))};
    // The translator's spellings of the user's names read back as the names written.
    QTest::newRow("an ascii name behind its prefix")
        << QStringLiteral("main.cpp:120:5: error: ‘zu_time’ was not declared in this scope")
        << QList<CompilerDiagnostic> {
               withFile(main, 9,
                        QStringLiteral("编译报错（第 9 行）：标识符“time”未声明\n"
                                       "  提示：请检查“time”是变量/对象/命令还是 #常量；"
                                       "若是变量请确认已在当前作用域或全局文件中声明"))};
    QTest::newRow("a handler name with its full stop")
        << QStringLiteral("main.cpp:120:5: error: ‘_u6309_u94ae1_u002e_u5355_u51fb’ was "
                          "not declared in this scope")
        << QList<CompilerDiagnostic> {
               withFile(main, 9,
                        QStringLiteral("编译报错（第 9 行）：标识符“按钮1.单击”未声明\n"
                                       "  提示：请检查“按钮1.单击”是变量/对象/命令还是 #常量；"
                                       "若是变量请确认已在当前作用域或全局文件中声明"))};
    // A full disk is said once, on no line of the program, and what failed after it is not.
    const QString diskFull = QStringLiteral("磁盘空间不足：编译工具无法写入文件，程序未生成。\n"
                                            "  提示：这不是 Z++ 源代码的错误。请清理磁盘（项目的 "
                                            "build 目录、系统临时目录）后重新编译。");
    QTest::newRow("a full disk while compiling a line")
        << QStringLiteral("main.cpp:120:5: fatal error: error writing to /tmp/ccX.s: No space "
                          "left on device\nmain.cpp:120:5: error: 'x' was not declared in this "
                          "scope")
        << QList<CompilerDiagnostic> {withoutFile(0, diskFull)};
    QTest::newRow("a full disk while linking")
        << QStringLiteral("/usr/bin/ld: final link failed: No space left on device\n"
                          "collect2: error: ld returned 1 exit status")
        << QList<CompilerDiagnostic> {withoutFile(0, diskFull)};
    QTest::newRow("a full disk in Windows' words, after an error")
        << QStringLiteral("main.cpp(118): error C2059: syntax error\n"
                          "LINK : fatal error LNK1180: There is not enough space on the disk.")
        << QList<CompilerDiagnostic> {withFile(main, 9, syntaxWithLine), withoutFile(0, diskFull)};
    // A library ld cannot find is named, not left to the generic message of ld's exit.
    QTest::newRow("a missing support library")
        << QStringLiteral("/usr/bin/x86_64-w64-mingw32-ld: cannot find -lsqlite3: No such file "
                          "or directory\ncollect2: error: ld returned 1 exit status")
        << QList<CompilerDiagnostic> {withoutFile(
               0,
               QStringLiteral("链接失败：找不到库 libsqlite3.a，程序未生成。\n"
                              "  提示：这不是 Z++ 源代码的错误。支持库自带的库应在 IDE 旁的 "
                              "stdlib-native/x64（32 位程序为 stdlib-native/x86）文件夹中，"
                              "请重新构建或安装 IDE；系统库请检查 MinGW 是否完整。"))};
    QTest::newRow("error and warning in one line")
        << QStringLiteral("main.cpp(118): error C2220: the following warning is treated as an "
                          "error: syntax error")
        << QList<CompilerDiagnostic> {withFile(main, 9, syntaxWithLine)};
    QTest::newRow("two identical lines, carriage returns and blanks")
        << QStringLiteral("\r\n  main.cpp(118): error C2059: syntax error\r\n\n"
                          "main.cpp(118): error C2059: syntax error\r\n   ")
        << QList<CompilerDiagnostic> {withFile(main, 9, syntaxWithLine),
                                      withFile(main, 9, syntaxWithLine)};
    QTest::newRow("notes and framework files give nothing")
        << QStringLiteral("main.cpp(7): note: see declaration of 'f'\n"
                          "main.cpp(118): NOTE: x error C2059\n"
                          "generated_framework.cpp(3): error C2059: syntax error\n"
                          "C:\\b\\GENERATED_FRAMEWORK_DECL.H(3): error C2059: syntax error\n"
                          "main.cpp(118): error C2665: 尝试匹配参数列表“(int)”时\n"
                          "main.cpp(118): error C2065: 参见“x”的声明")
        << QList<CompilerDiagnostic>();
    QTest::newRow("a mere word error gives nothing")
        << QStringLiteral("g++ -Werror -o main.exe main.cpp\n"
                          "main.cpp: In function 'void On__error()':\n"
                          "main.cpp:118:5:   required from here\n"
                          "In file included from error_codes.h:3,\n"
                          "                 from main.cpp:1:\n"
                          "Build error log written to zqerror.log\n"
                          "main.cpp(118): warning treated as error")
        << QList<CompilerDiagnostic>();
    QTest::newRow("warnings")
        << QStringLiteral("main.cpp(118): warning C4996: 'ZQ_Foo': deprecated\n"
                          "  main.cpp:12:5: warning: unused variable 'n' [-Wunused-variable]  \n"
                          "LINK : warning LNK4098: defaultlib 'MSVCRT' conflicts")
        << QList<CompilerDiagnostic> {
               warning(
                   QStringLiteral("编译警告：命令调用可能存在兼容性问题（已隐藏内部实现细节）")),
               warning(QStringLiteral(
                   "main.cpp:12:5: warning: unused variable 'n' [-Wunused-variable]")),
               warning(QStringLiteral("LINK : warning LNK4098: defaultlib 'MSVCRT' conflicts"))};
    QTest::newRow("command tag of a quoted runtime name")
        << QStringLiteral("main.cpp(118): error C2059: syntax error near 'ZQ_GetText'")
        << QList<CompilerDiagnostic> {
               withFile(main, 9, QStringLiteral("「取文本()」\n") + syntaxWithLine)};
    QTest::newRow("empty chunk") << QString() << QList<CompilerDiagnostic>();
    QTest::newRow("blank chunk") << QStringLiteral("\n \r\n\t\n") << QList<CompilerDiagnostic>();
}

void TestCompilerOutput::translate()
{
    QFETCH(QString, output);
    QFETCH(QList<CompilerDiagnostic>, expected);
    QCOMPARE(translateCompilerOutput(context(), output), expected);
}

// A multi-file project: merged line 9 is line 2 of b.zc, and the message names that line too.
void TestCompilerOutput::lineMapGivesProjectFileAndLine()
{
    CompilerOutputContext c = context();
    addLineMapRange(c.lineMap, 1, QStringLiteral("/p/source/main.zc"), 6);
    addLineMapRange(c.lineMap, 8, QStringLiteral("/p/source/b.zc"), 4);
    const QList<CompilerDiagnostic> mapped = translateCompilerOutput(
        c,
        QStringLiteral("main.cpp(120): error C2065: 'x': undeclared identifier\n"
                       "main.cpp(100): error C2065: 'x': undeclared identifier"));
    const QList<CompilerDiagnostic> expected {
        withFile(QStringLiteral("/p/source/b.zc"), 2, undeclaredX(QStringLiteral("（第 2 行）"))),
        // Merged line 7 is a boundary comment of no file: the main source file and line 7.
        withFile(m_mainSource, 7, undeclaredX(QStringLiteral("（第 7 行）")))};
    QCOMPARE(mapped, expected);
}

void TestCompilerOutput::commandWrittenOnTheLine_data()
{
    QTest::addColumn<QString>("zqLine");
    QTest::addColumn<QString>("message");
    // Several commands translate into ZQ_ToInt; the catalogue lists 取整 first.
    const QString mismatch
        = QStringLiteral("「%1()」\n编译错误（第 7 行）：命令%1参数类型不匹配。");
    QTest::newRow("到整数 on the line")
        << QStringLiteral("    输出(到整数(v) + 1)") << mismatch.arg(QStringLiteral("到整数"));
    QTest::newRow("取整 on the line")
        << QStringLiteral("    整数 n = 取整(v)") << mismatch.arg(QStringLiteral("取整"));
    QTest::newRow("the longest name the line holds") << QStringLiteral("    整数 n = 文本转整数(v)")
                                                     << mismatch.arg(QStringLiteral("文本转整数"));
    QTest::newRow("none of them on the line: the first")
        << QStringLiteral("    输出(v)") << mismatch.arg(QStringLiteral("取整"));
}

// A message names the command the user wrote on the line, not the first of those that share the
// runtime function.
void TestCompilerOutput::commandWrittenOnTheLine()
{
    QFETCH(QString, zqLine);
    QFETCH(QString, message);
    CompilerOutputContext c = context();
    c.catalogue = catalogueWith({{"取整", "ZQ_ToInt"},
                                 {"到整数", "ZQ_ToInt"},
                                 {"转整数", "ZQ_ToInt"},
                                 {"文本转整数", "ZQ_ToInt"}});
    QStringList source;
    for (int i = 1; i <= 9; ++i)
        source << (i == 7 ? zqLine : QStringLiteral("// 行"));
    c.sourceText = source.join(QLatin1Char('\n'));
    const QList<CompilerDiagnostic> result = translateCompilerOutput(
        c,
        QStringLiteral("main.cpp:100:5: error: no matching function for call to "
                       "'ZQ_ToInt(ZQ_Any&)'"));
    QCOMPARE(result, QList<CompilerDiagnostic> {withFile(m_mainSource, 7, message)});
}

void TestCompilerOutput::withoutMainSourceFileOrGeneratedFile()
{
    const QString line = QStringLiteral("main.cpp(120): error C2065: 'x': undeclared identifier");
    CompilerOutputContext noMain = context();
    noMain.mainSourceFile.clear();
    QCOMPARE(
        translateCompilerOutput(noMain, line),
        QList<CompilerDiagnostic> {withoutFile(9, undeclaredX(QStringLiteral("（第 9 行）")))});

    CompilerOutputContext noGenerated = context();
    noGenerated.generatedMainSourcePath = QStringLiteral("C:/B/missing.cpp");
    const QString missingPathLine
        = QStringLiteral("C:/B/missing.cpp(120): error C2065: 'x': undeclared identifier");
    QCOMPARE(translateCompilerOutput(noGenerated, missingPathLine),
             QList<CompilerDiagnostic> {withoutFile(0, undeclaredX(QString()))});
}

// Line 118 of the main source calls ZQ_GetText: an operator error located there names that
// command; the same line number in another file names none.
void TestCompilerOutput::otherFileLineSaysNothingOfMainSource()
{
    const QList<CompilerDiagnostic> result = translateCompilerOutput(
        context(),
        QStringLiteral("main.cpp(118): error C2676: binary '+': no operator found\n"
                       "controls.cpp(118): error C2676: binary '+': no operator found\n"
                       "error C2676: binary '+' at (118)"));
    const QList<CompilerDiagnostic> expected {
        withFile(
            m_mainSource, 9,
            QStringLiteral(
                "编译错误（第 9 "
                "行）：命令「取文本」的「加法/文本拼接（+）」附近使用了当前类型不支持的运算。")),
        withoutFile(
            0,
            QStringLiteral("编译错误：的「加法/文本拼接（+）」附近使用了当前类型不支持的运算。")),
        // Without a file, "(118)" still counts as a line of the generated main source.
        withoutFile(0,
                    QStringLiteral("编译错误：命令「取文本」的「加法/"
                                   "文本拼接（+）」附近使用了当前类型不支持的运算。"))};
    QCOMPARE(result, expected);
}

void TestCompilerOutput::everyErrorLineIsLogged()
{
    QList<QPair<int, QString>> logged;
    CompilerOutputContext c = context();
    c.logErrorLine = [&logged](int line, const QString &text) { logged.append({line, text}); };
    translateCompilerOutput(
        c,
        QStringLiteral("  main.cpp(120): error C2065: 'x': undeclared identifier  \n"
                       "main.cpp(118): warning C4996: 'f': deprecated\n"
                       "main.cpp(7): note: see 'x' error C2065\n"
                       "collect2: error: ld returned 1 exit status"));
    const QList<QPair<int, QString>> expected {
        {9, QStringLiteral("main.cpp(120): error C2065: 'x': undeclared identifier")},
        {0, QStringLiteral("collect2: error: ld returned 1 exit status")}};
    QCOMPARE(logged, expected);
}

// A context without a registry snapshot loads the support libraries when nothing is loaded yet,
// and one without a catalogue reads the shipped one.
void TestCompilerOutput::withoutSnapshotTheLoaderAndTheShippedCatalogue()
{
    QVERIFY(!StdlibLoader::instance().isLoaded());
    const RuntimeCommandMap map = runtimeCommandMapFor(CompilerOutputContext());
    QVERIFY(StdlibLoader::instance().isLoaded());
    QCOMPARE(map.value(QStringLiteral("ZQ_JSON_Parse")).value(0), QStringLiteral("JSON解析"));
    QCOMPARE(map.value(QStringLiteral("ZQ_ArrayLen")),
             QStringList({QStringLiteral("数组长度"), QStringLiteral("取数组长度")}));
}

void TestCompilerOutput::samePath_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");

    QTest::newRow("windows separators and case")
        << QStringLiteral("C:\\b\\main.cpp") << QStringLiteral("C:/B/MAIN.CPP") << true;
    QTest::newRow("dot segments") << QStringLiteral("/tmp/x/../b/./main.cpp")
                                  << QStringLiteral("/tmp/b/main.cpp") << true;
    QTest::newRow("a drive path is never relative")
        << QStringLiteral("C:/B/main.cpp")
        << QDir::current().filePath(QStringLiteral("C:/B/MAIN.cpp")) << false;
    QTest::newRow("other file") << QStringLiteral("C:/b/main.cpp") << QStringLiteral("C:/b/ui.cpp")
                                << false;
    QTest::newRow("empty") << QString() << QString() << false;
}

void TestCompilerOutput::samePath()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QCOMPARE(::samePath(a, b), same);
}

QTEST_GUILESS_MAIN(TestCompilerOutput)
#include "tst_compileroutput.moc"
