/*
 * Checks a ParseHelper through its slots: parsing from source text and from tokens, the pre-scan
 * that fills the class registry from a project folder, and the same slots reached by name on a
 * worker thread. A typical test writes small files into a QTemporaryDir, runs preScanZppDir on it,
 * and compares the registry with expected "name:type" lists. Errors, variable types and classes
 * are read back through getters that reflect the service's current state, so the order of calls
 * matters: results of one parse must be fetched before the next parse replaces them. Classes
 * outlive a parse and accumulate on top of a pre-scan, until a new pre-scan of an existing folder
 * starts again from the library classes.
 */
#include "handover.h"
#include "hostilefiles.h"
#include "parsehelper.h"
#include "parsertestutil.h"
#include "sourcetext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

using TreePtr = TestTree::Tree;

// Parse slots hand back a raw node pointer; wrapping it at the call keeps it from being lost when
// a later check returns early from the test.
TreePtr owned(Parser::ASTNode *node)
{
    return TreePtr(node);
}

// The tests keep no pointer to the lexer or the parser and delete only the ParseHelper.
ParseHelper *newService()
{
    return new ParseHelper(new Lexer, new Parser);
}

// The QVERIFY2 and QCOMPARE here return from this helper only: a failed write marks the test as
// failed, but the calling test runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folders first, so a path such as "source/a.zc" brings its "source" folder
    // into being, which is what decides between the two folder layouts the pre-scan knows.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    // A short write counts as a failure too. The file is closed, and its buffer flushed, when the
    // QFile goes out of scope, so the content is on disk before the caller scans.
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// "name:type" for every property of a class, and "name()" for every method, in key order.
QStringList membersOf(const ClassRegistryMap &registry, const QString &className)
{
    QStringList out;
    // An unknown class yields a default ClassInfo and so an empty list, the same as a class
    // without members. Tests that expect an empty list therefore check contains() separately.
    const Parser::ClassInfo info = registry.value(className);
    // Properties come before methods, whatever their order in the source: a class that declares
    // 设置() first and 名字 second gives "名字:wstring", "设置()".
    for (const Parser::MemberInfo &m : info.properties)
        out << m.name + QLatin1Char(':') + m.type;
    for (const Parser::MemberInfo &m : info.methods)
        out << m.name + QStringLiteral("()");
    return out;
}

// Names the classes that a fresh Parser does not already have. A library class that a project file
// reopens or extends stays out of the result, so its changes must be checked through its members.
QStringList userClassesOf(const ClassRegistryMap &registry)
{
    QStringList out;
    for (const Parser::ClassInfo &info : registry) {
        if (!Parser().classRegistry().contains(info.name))
            out << info.name;
    }
    return out;
}

// Shared valid input: one class with properties and a method, a variable of that class, an integer
// variable and a function. Several tests expect it to parse without errors, and look for 学生, 小明
// and 计数 by name.
const QString sampleSource = QStringLiteral("类 学生 {\n"
                                            "    属性 文本 名字\n"
                                            "    属性 整数 年龄 = 18\n"
                                            "    方法 说话(文本 内容) 文本 { 返回 内容 }\n"
                                            "}\n"
                                            "学生 小明\n"
                                            "整数 计数 = 1\n"
                                            "函数 主函数() { 计数 = 计数 + 1 }\n");

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data is not a test itself;
// it supplies the rows for the slot with the same name before the suffix, so both must be renamed
// together.
class TestParseHelper : public QObject
{
    Q_OBJECT

private slots:
    void parseTokensMatchesParseSource_data();
    void parseTokensMatchesParseSource();
    void errorsBelongToLastParse();
    void missingLexerOrParser();
    void preScanProjectFolder();
    void preScanWithoutSourceFolder();
    void preScanStartsFromLibraryClasses();
    void preScanRecordsEveryMember_data();
    void preScanRecordsEveryMember();
    void preScanSkipsOversizedFiles();
    void preScanPassesOverSpecialFiles();
    void preScanReadsPastNulBytes();
    void preScanReportsTypeDefinitionProblem();
    void slotsByNameOnWorkerThread();
};

void TestParseHelper::parseTokensMatchesParseSource_data()
{
    QTest::addColumn<QString>("source");
    QTest::newRow("classes and functions") << sampleSource;
    // Broken input must give the same tree and the same error texts on both routes, not merely
    // fail on both.
    QTest::newRow("with errors") << QStringLiteral("跳出\n整数 (\n函数 f( {\n");
    // Even an empty source has to produce a tree, because the test requires both results to be
    // non-null.
    QTest::newRow("empty") << QString();
}

void TestParseHelper::parseTokensMatchesParseSource()
{
    QFETCH(QString, source);
    std::unique_ptr<ParseHelper> service(newService());
    const TreePtr fromSource = owned(service->parseSource(source));
    // The errors must be copied now: the parseTokens call below runs on the same service and
    // replaces them.
    const QStringList sourceErrors = service->getParserErrors();

    // The tokens are made outside the service, so this route goes round the service's own lexer.
    // Equal dumps and errors show that parseSource adds nothing to the result beyond lexing.
    const TreePtr fromTokens = owned(service->parseTokens(ParserTest::lex(source).toList()));
    QVERIFY(fromSource);
    QVERIFY(fromTokens);
    QCOMPARE(TestTree::dumpTree(fromTokens.get()), TestTree::dumpTree(fromSource.get()));
    QCOMPARE(service->getParserErrors(), sourceErrors);
}

void TestParseHelper::errorsBelongToLastParse()
{
    std::unique_ptr<ParseHelper> service(newService());
    const TreePtr bad = owned(service->parseSource(QStringLiteral("跳出\n")));
    const QStringList errors = service->getParserErrors();
    QVERIFY(!errors.isEmpty());
    QVERIFY2(errors.first().startsWith(QStringLiteral("第 1 行：文件作用域不允许 \"跳出\"")),
             qPrintable(errors.first()));

    // A pre-scan reports nothing and leaves the errors of the last parse in place.
    QTemporaryDir project;
    // The class is valid, but the second line repeats the statement that has just caused a parse
    // error. If the pre-scan recorded errors of its own, the comparison below would see them.
    writeFile(project.filePath(QStringLiteral("a.zc")), "类 甲 { 属性 整数 x }\n跳出 跳出\n");
    service->preScanZppDir(project.path());
    QCOMPARE(service->getParserErrors(), errors);

    // A clean parse must empty the error list and not append to it.
    const TreePtr good = owned(service->parseSource(sampleSource));
    QVERIFY(good);
    QCOMPARE(service->getParserErrors(), QStringList());
    // Variable types mix two spellings: a class keeps its source name, 学生, while the built-in 整数
    // is stored as the C++ type intptr_t. The C++ name of the class is found in its registry entry
    // instead.
    QCOMPARE(service->getVarTypes().value(QStringLiteral("小明")), QStringLiteral("学生"));
    QCOMPARE(service->getVarTypes().value(QStringLiteral("计数")), QStringLiteral("intptr_t"));
    QCOMPARE(service->getClassRegistry().value(QStringLiteral("学生")).cppName,
             QStringLiteral("ZQ_User_学生_t"));
}

void TestParseHelper::missingLexerOrParser()
{
    QTemporaryDir project;
    writeFile(project.filePath(QStringLiteral("a.zc")), "类 甲 { }\n");

    ParseHelper none(nullptr, nullptr);
    QVERIFY(!none.parseSource(sampleSource));
    QVERIFY(!none.parseTokens({}));
    QVERIFY(none.getParserErrors().isEmpty());
    // With no parser there is no registry at all, so even the library classes are absent.
    QVERIFY(none.getClassRegistry().isEmpty());
    QVERIFY(none.getVarTypes().isEmpty());
    // Passes by returning: with neither lexer nor parser the call must be harmless, though the
    // folder does hold a source file.
    none.preScanZppDir(project.path());

    // Without a lexer the source slot and the pre-scan do nothing; token lists still parse.
    ParseHelper parserOnly(nullptr, new Parser);
    QVERIFY(!parserOnly.parseSource(sampleSource));
    parserOnly.preScanZppDir(project.path());
    QVERIFY(!parserOnly.getClassRegistry().contains(QStringLiteral("甲")));
    // The token list comes from the test's own lexing helper, so a service without a lexer can
    // still register 学生 from it.
    const TreePtr tree = owned(parserOnly.parseTokens(ParserTest::lex(sampleSource).toList()));
    QVERIFY(tree);
    QVERIFY(parserOnly.getClassRegistry().contains(QStringLiteral("学生")));
}

void TestParseHelper::preScanProjectFolder()
{
    // The layout with a "source" folder. It covers the four extensions, an upper-case one, a type
    // used in one file and declared in another, and entries that must be passed over.
    QTemporaryDir project;
    const QString source = project.filePath(QStringLiteral("source"));
    // Ordinary class syntax in the code files.
    writeFile(source + QStringLiteral("/main.zc"),
              "类 学生 {\n"
              "    方法 设置(整数 值) { }\n"
              "    属性 文本 名字\n"
              "    属性 成绩单 成绩\n"
              "}\n"
              "函数 主函数() { }\n");
    // The upper-case extension must match as well, so the comparison of extensions has to ignore
    // case.
    writeFile(source + QStringLiteral("/工具.ZC"), "类 工具 { 属性 逻辑 开 }\n");
    writeFile(source + QStringLiteral("/库.zpp"),
              "\xEF\xBB\xBF类 成绩单 {\n    属性 小数 平均\n    属性 数组 科目\n}\n");
    // Shorthand type files, one with a byte-order mark and CR LF line ends, one in each folder.
    writeFile(source + QStringLiteral("/点.zt"),
              "\xEF\xBB\xBF点 {\r\n  整数 x\r\n  整数 y\r\n}\r\n");
    // This file lies beside the "source" folder, not in it: .zt files are picked up from the
    // project folder too, even when "source" exists.
    writeFile(project.filePath(QStringLiteral("颜色.zt")), "颜色 {\n  文本 名称 = \"红\"\n}\n");
    // A type-definition file that the merged source never holds.
    writeFile(source + QStringLiteral("/类型.zd"),
              "// 形状\n类型 矩形 {\n    整数 宽\n    整数 高 = 1\n    文本 标签[8]\n}\n");
    // Not scanned: hidden files, folders named like sources, other extensions.
    writeFile(source + QStringLiteral("/.隐藏.zc"), "类 隐藏 { }\n");
    // The folder's own name ends in .zc, so a listing by name alone would offer it as a file. 内层
    // must not turn up either, which means the scan does not descend into subfolders.
    writeFile(source + QStringLiteral("/目录.zc/内.zc"), "类 内层 { }\n");
    writeFile(source + QStringLiteral("/说明.txt"), "类 说明 { }\n");

    std::unique_ptr<ParseHelper> service(newService());
    service->preScanZppDir(project.path());
    // Held by value, so the checks below see the state right after the pre-scan, whatever the
    // later parse adds.
    const ClassRegistryMap registry = service->getClassRegistry();

    // Sorted on both sides because the order of the registry is not what is being tested.
    QStringList classes = userClassesOf(registry);
    classes.sort();
    QStringList expected
        = {QStringLiteral("学生"), QStringLiteral("工具"), QStringLiteral("成绩单"),
           QStringLiteral("点"),   QStringLiteral("矩形"), QStringLiteral("颜色")};
    expected.sort();
    QCOMPARE(classes, expected);

    // 成绩单 is declared in another file, yet the member carries its C++ name, ZQ_User_成绩单_t; the
    // type is resolved across files. The parameter 值 of 设置 must not appear.
    QCOMPARE(membersOf(registry, QStringLiteral("学生")),
             QStringList({QStringLiteral("名字:wstring"), QStringLiteral("成绩:ZQ_User_成绩单_t"),
                          QStringLiteral("设置()")}));
    QCOMPARE(membersOf(registry, QStringLiteral("成绩单")),
             QStringList({QStringLiteral("平均:double"), QStringLiteral("科目:ZQ_Array")}));
    QCOMPARE(membersOf(registry, QStringLiteral("点")),
             QStringList({QStringLiteral("x:intptr_t"), QStringLiteral("y:intptr_t")}));
    QCOMPARE(membersOf(registry, QStringLiteral("颜色")),
             QStringList({QStringLiteral("名称:wstring")}));
    // Properties are listed by key, not by declaration: 标签 is declared last but sorts between 宽
    // and 高. The array size in 标签[8] and the initial value of 高 leave no trace in the recorded
    // types.
    QCOMPARE(membersOf(registry, QStringLiteral("矩形")),
             QStringList({QStringLiteral("宽:intptr_t"), QStringLiteral("标签:wstring"),
                          QStringLiteral("高:intptr_t")}));
    QCOMPARE(membersOf(registry, QStringLiteral("工具")), QStringList({QStringLiteral("开:bool")}));
    QCOMPARE(registry.value(QStringLiteral("矩形")).cppName, QStringLiteral("ZQ_User_矩形_t"));
    // The library classes stay.
    QVERIFY(registry.contains(QStringLiteral("HTTP类")));

    // Pre-scanned types are known to the parse of the merged source.
    const TreePtr tree = owned(service->parseSource(QStringLiteral("矩形 框\n点 原点\n")));
    QCOMPARE(service->getParserErrors(), QStringList());
    QCOMPARE(service->getVarTypes().value(QStringLiteral("框")), QStringLiteral("矩形"));
    QCOMPARE(service->getVarTypes().value(QStringLiteral("原点")), QStringLiteral("点"));
}

void TestParseHelper::preScanWithoutSourceFolder()
{
    // Without a "source" folder, the project folder itself is scanned for all four extensions.
    QTemporaryDir project;
    writeFile(project.filePath(QStringLiteral("a.zc")), "类 甲 { 属性 整数 x }\n");
    writeFile(project.filePath(QStringLiteral("b.zd")), "类型 乙 { 文本 名 }\n");
    writeFile(project.filePath(QStringLiteral("c.zpp")), "类 丙 { }\n");
    writeFile(project.filePath(QStringLiteral("d.zt")), "丁 {\n 整数 y\n}\n");

    std::unique_ptr<ParseHelper> service(newService());
    service->preScanZppDir(project.path());
    QStringList classes = userClassesOf(service->getClassRegistry());
    classes.sort();
    QStringList expected
        = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")};
    expected.sort();
    QCOMPARE(classes, expected);

    // A missing folder leaves the registry alone; an empty path (which would name the working
    // folder) scans nothing.
    service->preScanZppDir(project.filePath(QStringLiteral("没有")));
    // The four classes of the first scan are still there. That differs from an existing folder
    // with no source files, which resets the registry to the library classes.
    QCOMPARE(userClassesOf(service->getClassRegistry()).size(), 4);
    std::unique_ptr<ParseHelper> fresh(newService());
    fresh->preScanZppDir(QString());
    QVERIFY(userClassesOf(fresh->getClassRegistry()).isEmpty());
}

void TestParseHelper::preScanStartsFromLibraryClasses()
{
    QTemporaryDir project;
    const QString first = project.filePath(QStringLiteral("source/a.zc"));
    const QString second = project.filePath(QStringLiteral("source/b.zd"));
    // HTTP类 is a library class. The empty redeclaration here must neither remove nor add members,
    // while the type definition in the other file adds 额外 to it.
    writeFile(first, "类 甲 { 属性 整数 x }\nHTTP类 { }\n");
    writeFile(second, "类型 乙 { 文本 名 }\n类型 HTTP类 { 整数 额外 }\n");

    std::unique_ptr<ParseHelper> service(newService());
    service->preScanZppDir(project.path());
    QVERIFY(service->getClassRegistry().contains(QStringLiteral("甲")));
    QVERIFY(service->getClassRegistry().contains(QStringLiteral("乙")));
    QVERIFY(service->getClassRegistry()
                .value(QStringLiteral("HTTP类"))
                .properties.contains(QStringLiteral("额外")));

    // Deleted between two pre-scans with no parse between them.
    QVERIFY(QFile::remove(second));
    service->preScanZppDir(project.path());
    QVERIFY(service->getClassRegistry().contains(QStringLiteral("甲")));
    QVERIFY(!service->getClassRegistry().contains(QStringLiteral("乙")));
    // Compared with a fresh Parser, so 额外 must have gone together with its file. The redeclaration
    // in the remaining .zc file is still scanned and must leave the library members as they were.
    QCOMPARE(membersOf(service->getClassRegistry(), QStringLiteral("HTTP类")),
             membersOf(Parser().classRegistry(), QStringLiteral("HTTP类")));

    // Deleted after a parse: the next build's registry has only what its files declare.
    const TreePtr tree = owned(service->parseSource(QStringLiteral("类 临时 { }\n")));
    // 临时 comes from the parse and not from a file, so the next pre-scan has to drop it along with
    // 甲.
    QVERIFY(service->getClassRegistry().contains(QStringLiteral("临时")));
    QVERIFY(QFile::remove(first));
    service->preScanZppDir(project.path());
    // The "source" folder still exists but is now empty, so the scan runs and leaves no user
    // classes.
    QCOMPARE(userClassesOf(service->getClassRegistry()), QStringList());
}

// Each row gives the text of a .zc file and the members expected for class 甲, properties first and
// in key order, then methods.
void TestParseHelper::preScanRecordsEveryMember_data()
{
    QTest::addColumn<QByteArray>("zcText");
    QTest::addColumn<QStringList>("members");
    QTest::newRow("several properties on one line")
        << QByteArray("类 甲 { 属性 文本 名字 属性 整数 年龄 方法 说话() { } }")
        << QStringList({"名字:wstring", "年龄:intptr_t", "说话()"});
    // The method body holds a local declaration and a brace pair of its own. Neither may end the
    // class early, or 名字 after it would be lost.
    QTest::newRow("method parameters are no members")
        << QByteArray("类 甲 {\n 方法 设置(整数 值) { 整数 局部 = 值 }\n 属性 文本 名字\n}")
        << QStringList({"名字:wstring", "设置()"});
    // Commas, brackets and braces inside initial values must be skipped as a unit. In particular,
    // the closing brace of {1} must not end the class, which d after it would reveal.
    QTest::newRow("initial values with brackets and braces")
        << QByteArray("类 甲 {\n 属性 整数 a = (1 + 2)\n 属性 数组 b = [1, 2]\n"
                      " 属性 通用 c = {1}\n 属性 逻辑 d\n}")
        << QStringList({"a:intptr_t", "b:ZQ_Array", "c:ZQ_Any", "d:bool"});
    // 乙 is declared after its use and still resolves, so class names must be known before member
    // types are settled. 丙 is declared nowhere and falls back to ZQ_Any.
    QTest::newRow("member typed by a later class")
        << QByteArray("类 甲 { 属性 乙 伙伴 属性 丙 未知 }\n类 乙 { }")
        << QStringList({"伙伴:ZQ_User_乙_t", "未知:ZQ_Any"});
    // The second body adds to the first and does not replace it.
    QTest::newRow("class reopened in the same file")
        << QByteArray("类 甲 { 属性 整数 a }\n类 甲 { 属性 整数 b }")
        << QStringList({"a:intptr_t", "b:intptr_t"});
    // Members read before the end of the text are kept, although the closing brace never comes.
    QTest::newRow("unclosed body") << QByteArray("类 甲 { 属性 整数 a 属性 整数 b")
                                   << QStringList({"a:intptr_t", "b:intptr_t"});
    QTest::newRow("empty body") << QByteArray("类 甲 { }") << QStringList();
}

void TestParseHelper::preScanRecordsEveryMember()
{
    QFETCH(QByteArray, zcText);
    QFETCH(QStringList, members);
    QTemporaryDir project;
    writeFile(project.filePath(QStringLiteral("a.zc")), zcText);
    std::unique_ptr<ParseHelper> service(newService());
    service->preScanZppDir(project.path());
    // Needed for the "empty body" row, where a missing class and a class without members would
    // give the same empty list.
    QVERIFY(service->getClassRegistry().contains(QStringLiteral("甲")));
    QCOMPARE(membersOf(service->getClassRegistry(), QStringLiteral("甲")), members);
}

void TestParseHelper::preScanSkipsOversizedFiles()
{
    QTemporaryDir project;
    // Files are padded without being written out (sparse), so the test stays cheap; the pre-scan
    // must take the size from the file system and never read them.
    const QString big = project.filePath(QStringLiteral("source/大.zd"));
    writeFile(big, "类型 大 { 整数 x }\n");
    QFile bigFile(big);
    // One byte over the limit, the smallest size that must be refused. The text at the start is
    // still a valid definition, so 大 would be registered if the file were read.
    QVERIFY(bigFile.resize(maxSourceFileBytes + 1));
    const QString bigZt = project.filePath(QStringLiteral("source/大二.zt"));
    writeFile(bigZt, "大二 {\n 整数 x\n}\n");
    QFile bigZtFile(bigZt);
    QVERIFY(bigZtFile.resize(maxSourceFileBytes + 1));
    // A file of exactly the limit is still scanned.
    QByteArray atLimit("类 小 { }\n");
    // Fills up with spaces after the 12 bytes of "类 小 { }\n", so the total is exactly
    // maxSourceFileBytes and the padding adds no tokens.
    atLimit.append(QByteArray(int(maxSourceFileBytes) - atLimit.size(), ' '));
    writeFile(project.filePath(QStringLiteral("source/小.zc")), atLimit);

    // The expected warnings must be announced before the scan. Qt Test fails the test if an
    // announced message does not arrive, so this also checks that the user is told about the
    // skipped file.
    QTest::ignoreMessage(
        QtWarningMsg,
        qPrintable(QStringLiteral("ParseHelper: 源文件过大（48 MB）：%1，预扫描已跳过")
                       .arg(QDir::toNativeSeparators(big))));
    QTest::ignoreMessage(
        QtWarningMsg,
        qPrintable(QStringLiteral("ParseHelper: 源文件过大（48 MB）：%1，预扫描已跳过")
                       .arg(QDir::toNativeSeparators(bigZt))));
    std::unique_ptr<ParseHelper> service(newService());
    service->preScanZppDir(project.path());
    QCOMPARE(userClassesOf(service->getClassRegistry()), QStringList({QStringLiteral("小")}));
}

void TestParseHelper::preScanPassesOverSpecialFiles()
{
    // A project folder is outside input: a link to /dev/zero (size 0, endless) once made the
    // pre-scan allocate until std::bad_alloc, and a FIFO would block it forever.
    QTemporaryDir project;
    const QString source = project.filePath(QStringLiteral("source"));
    // The same endless device under .zc, .zt and .zd, since the file kinds must each be guarded.
    QVERIFY(ZQTest::makeLink(QStringLiteral("/dev/zero"), source + QStringLiteral("/零.zc")));
    QVERIFY(ZQTest::makeLink(QStringLiteral("/dev/zero"), source + QStringLiteral("/零.zt")));
    QVERIFY(ZQTest::makeLink(QStringLiteral("/dev/zero"), source + QStringLiteral("/零.zd")));
    if (!ZQTest::makeFifo(source + QStringLiteral("/管道.zc"))
        || !ZQTest::makeFifo(source + QStringLiteral("/管道.zt")))
        QSKIP("this system cannot make a FIFO");
    // A link to the FIFO checks that the file type is taken from the target, not from the link.
    QVERIFY(ZQTest::makeLink(source + QStringLiteral("/管道.zc"),
                             source + QStringLiteral("/管道链接.zc")));
    writeFile(source + QStringLiteral("/好.zc"), "类 好 { }\n");

    std::unique_ptr<ParseHelper> service(newService());
    service->preScanZppDir(project.path());
    // The ordinary file is still registered, so special files are passed over without ending the
    // scan.
    QCOMPARE(userClassesOf(service->getClassRegistry()), QStringList({QStringLiteral("好")}));
}

void TestParseHelper::preScanReadsPastNulBytes()
{
    // Decoding stopped at the first NUL byte, so the classes after it were never registered.
    QTemporaryDir project;
    // The length is given because a QByteArray built from a bare literal would itself stop at the
    // NUL. It must match the text in UTF-8: 18 bytes up to the NUL, 2 for the NUL and its line
    // end, 18 for 乙, together 38. Adjust it whenever the text changes.
    writeFile(project.filePath(QStringLiteral("类型.zt")),
              QByteArray("甲 {\n 整数 x\n}\n\0\n乙 {\n 整数 y\n}\n", 38));
    // Here the NUL is the very first byte, so a decoder that stops at it would see an empty file.
    // The 13 bytes are the NUL plus 12 of text.
    writeFile(project.filePath(QStringLiteral("a.zc")), QByteArray("\0类 丙 { }\n", 13));
    std::unique_ptr<ParseHelper> service(newService());
    service->preScanZppDir(project.path());
    QStringList classes = userClassesOf(service->getClassRegistry());
    classes.sort();
    QCOMPARE(classes,
             (QStringList {QStringLiteral("丙"), QStringLiteral("乙"), QStringLiteral("甲")}));
}

void TestParseHelper::preScanReportsTypeDefinitionProblem()
{
    QTemporaryDir project;
    const QString path = project.filePath(QStringLiteral("类型.zd"));
    writeFile(path, "类型 点 {\n整数 x\n双浮点 y\n");
    QTest::ignoreMessage(
        QtWarningMsg,
        qPrintable(QStringLiteral("ParseHelper: %1: 第 3 行：无法识别的成员行（应以 整数/文本/数组 "
                                  "等类型开头）")
                       .arg(QDir::toNativeSeparators(path))));
    std::unique_ptr<ParseHelper> service(newService());
    service->preScanZppDir(project.path());
    QCOMPARE(membersOf(service->getClassRegistry(), QStringLiteral("点")),
             QStringList({QStringLiteral("x:intptr_t")}));
}

// Slots are found by name at run time here, so renaming one or changing a parameter type breaks
// these calls without a compile error.
void TestParseHelper::slotsByNameOnWorkerThread()
{
    QTemporaryDir project;
    writeFile(project.filePath(QStringLiteral("source/a.zd")), "类型 点 {\n整数 x\n整数 y\n}\n");

    // The service is reached as the build controller reaches it, handed over where the thread
    // sanitizer sees it.
    ZQTest::WorkerThread worker(32 * 1024 * 1024);
    // Created on the test thread without a parent, because moveToThread refuses objects that have
    // one. After the move, the test reaches the service only through calls handed to the worker.
    ParseHelper *service = newService();
    service->moveToThread(&worker.thread);
    // Deletes the service on its own thread, as the build controller's shutdown does, also when
    // a check below fails; the worker stops after it.
    struct Shutdown
    {
        ZQTest::WorkerThread &worker;
        ParseHelper *service;
        ~Shutdown()
        {
            // The pointer is copied into the lambda, so the deletion on the worker does not reach
            // back into this guard.
            worker.onWorker([s = service] { delete s; });
        }
    } shutdown {worker, service};

    // The connection blocks until the slot has finished, so the return value is already in the
    // caller's local variable afterwards. Such a call from the service's own thread would
    // deadlock.
    const auto call = [service](const char *slot, QGenericReturnArgument ret,
                                QGenericArgument arg = QGenericArgument()) {
        return ZQTest::handOverCall(service, slot, Qt::BlockingQueuedConnection, ret, arg);
    };

    QVERIFY(ZQTest::handOverCall(service, "preScanZppDir", Qt::BlockingQueuedConnection,
                                 Q_ARG(QString, project.path())));
    ClassRegistryMap registry;
    QVERIFY(call("getClassRegistry", Q_RETURN_ARG(ClassRegistryMap, registry)));
    QCOMPARE(membersOf(registry, QStringLiteral("点")),
             QStringList({QStringLiteral("x:intptr_t"), QStringLiteral("y:intptr_t")}));

    // The result type spelled as the build controller spells it.
    Parser::ASTNode *root = nullptr;
    // 点 is known only from the pre-scan, and the last line is the only error. The parse must
    // therefore use the scanned types, report one error and still return a program node with
    // children.
    QVERIFY(call("parseSource", Q_RETURN_ARG(Parser::ASTNode *, root),
                 Q_ARG(QString, sampleSource + QStringLiteral("点 原点\n跳出\n"))));
    const TreePtr sourceTree = owned(root);
    QVERIFY(sourceTree);
    QCOMPARE(sourceTree->type, int(Parser::NodeProgram));
    QVERIFY(!sourceTree->children.isEmpty());

    QStringList errors;
    QVERIFY(call("getParserErrors", Q_RETURN_ARG(QStringList, errors)));
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral("跳出")), qPrintable(errors.first()));

    VarTypesMap varTypes;
    QVERIFY(call("getVarTypes", Q_RETURN_ARG(VarTypesMap, varTypes)));
    QCOMPARE(varTypes.value(QStringLiteral("原点")), QStringLiteral("点"));
    QCOMPARE(varTypes.value(QStringLiteral("小明")), QStringLiteral("学生"));

    // The registry now holds both sources of classes: 学生 from the parse and 点 from the pre-scan
    // before it.
    QVERIFY(call("getClassRegistry", Q_RETURN_ARG(ClassRegistryMap, registry)));
    QVERIFY(registry.contains(QStringLiteral("学生")));
    QVERIFY(registry.contains(QStringLiteral("点")));

    // root still points to the tree that sourceTree holds. Clearing it keeps that tree from being
    // wrapped a second time if the next call delivers no result.
    root = nullptr;
    QVERIFY(call("parseTokens", Q_RETURN_ARG(Parser::ASTNode *, root),
                 Q_ARG(QList<Lexer::Token>, ParserTest::lex(sampleSource).toList())));
    const TreePtr tokenTree = owned(root);
    QVERIFY(tokenTree);
    QVERIFY(call("getParserErrors", Q_RETURN_ARG(QStringList, errors)));
    // The single error of the previous parse must be gone, since sampleSource alone has none.
    QCOMPARE(errors, QStringList());
}

// The moc output is included after this because the Q_OBJECT class is defined in a .cpp file and
// not in a header.
ZQ_HANDOVER_TEST_MAIN(TestParseHelper)
#include "tst_parsehelper.moc"
