/*
 * Checks how the standard library registry decides which libraries a program needs, from its
 * generated code and its source text. QtTest runs initTestCase first, which fills m_registry from
 * the loader's snapshot and from small libraries written to a temporary folder; the later tests
 * only query it. Each table function feeds the test of the same name one row at a time. The fixed
 * rules are asked twice, once of an empty registry, where nothing but the rules can answer, and
 * once of the filled one. The helper functions for masking, framework crypto commands and drag and
 * drop are also called directly.
 */
#include "stdlibloader.h"
#include "stdlibtestsupport.h"

#include <QtTest>

// Which libraries a program uses: masking, the per-library tests, the fixed rules and the two
// dependencies.
class TestStdlibDetect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void masking_data();
    void masking();
    void fixedRules_data();
    void fixedRules();
    void perLibrary_data();
    void perLibrary();
    void frameworkCrypto();

private:
    StdlibRegistry m_registry; // the shipped modules plus folder libraries of the test
    // Holds the library folders written by initTestCase; QTemporaryDir deletes them when the test
    // object is destroyed.
    QTemporaryDir m_dir;
};

using StdlibTest::writeFile;

// Builds the registry that perLibrary and the second half of fixedRules query. A failed QVERIFY
// here makes QtTest skip the remaining tests, so they never run on a half-filled registry.
void TestStdlibDetect::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A folder library found by its command names, one found by its runtime's functions, one
    // with nothing to contribute, and a folder copy of crypto with framework commands.
    writeFile(m_dir.filePath(QStringLiteral("cmdlib/library.json")), R"({"name":"cmdlib"})");
    // The name, the alias and the C++ function give perLibrary three separate ways to reach this
    // library.
    writeFile(m_dir.filePath(QStringLiteral("cmdlib/commands.json")),
              R"([{"name":"画圆","cppFunction":"ZQ_Circle","aliases":["圆形"]}])");
    writeFile(m_dir.filePath(QStringLiteral("cmdlib/runtime.cpp")), "void ZQ_Circle(int r) {}\n");
    // No commands.json is written for symlib, so a hit on it can only come from the function
    // defined in its runtime.
    writeFile(m_dir.filePath(QStringLiteral("symlib/library.json")), R"({"name":"symlib"})");
    writeFile(m_dir.filePath(QStringLiteral("symlib/runtime.cpp")),
              "int ZQ_SymOnly(int a) { return a; }\n");
    // Has a command but neither a runtime nor a native setting, so using the command must not
    // report the library.
    writeFile(m_dir.filePath(QStringLiteral("idle/library.json")), R"({"name":"idle"})");
    writeFile(m_dir.filePath(QStringLiteral("idle/commands.json")),
              R"([{"name":"闲置","cppFunction":"ZQ_Idle"}])");
    // The folder is called bin but the record is named binonly. perLibrary asks for binonly, so
    // the name in library.json is what counts. There is no runtime.cpp either; the
    // nativeBinaryOnly flag is what sets this library apart from idle.
    writeFile(m_dir.filePath(QStringLiteral("bin/library.json")),
              R"({"name":"binonly","nativeBinaryOnly":true})");
    writeFile(m_dir.filePath(QStringLiteral("bin/commands.json")),
              R"([{"name":"二进制命令","cppFunction":"ZQ_Bin"}])");
    writeFile(m_dir.filePath(QStringLiteral("crypto/library.json")), R"({"name":"crypto"})");
    // The first two commands belong to the framework and must not pull in crypto, while SHA512 is
    // the library's own and must. Keeping both kinds in one library lets the rows in perLibrary
    // tell them apart.
    writeFile(
        m_dir.filePath(QStringLiteral("crypto/commands.json")),
        R"([{"name":"MD5","cppFunction":"ZQ_MD5"},{"name":"取随机字节","cppFunction":"ZQ_RandomBytes"},
                  {"name":"SHA512","cppFunction":"ZQ_SHA512"}])");
    writeFile(m_dir.filePath(QStringLiteral("crypto/runtime.cpp")),
              "std::wstring ZQ_SHA512(std::wstring s);\n");

    // The folder "none" is never created by this test, so the libraries written above do not enter
    // the shared loader here; they are added to the local registry below.
    StdlibLoader::instance().loadAll(m_dir.filePath(QStringLiteral("none")));
    // The snapshot is const and shared, so it is copied into a member that the loads below may
    // change without touching the loader's own registry.
    m_registry = *StdlibLoader::instance().snapshot();
    for (const char *name : {"cmdlib", "symlib", "idle", "bin"})
        QVERIFY(m_registry.loadModuleFromDirectory(m_dir.filePath(QLatin1String(name))));
    // Replace the resource crypto record by the folder copy (the loader would do the same).
    QVERIFY(m_registry.loadModuleFromDirectory(m_dir.filePath(QStringLiteral("crypto"))));
}

// Each row pairs a text with its masked form. A masked character becomes one blank and line feeds
// stay, so positions and line numbers in the masked text still match the input.
void TestStdlibDetect::masking_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("line comment") << "a // b\nc"
                                  << "a     \nc";
    // A full-width solidus is one QString character and gives one blank: two of them, a blank and
    // four characters make seven, plus the blank already after "a" gives eight.
    QTest::newRow("full-width solidus") << "a ／／ 读入文件\nb"
                                        << "a        \nb";
    QTest::newRow("mixed solidus") << "a/／x\nb"
                                   << "a   \nb";
    QTest::newRow("nested block comment") << "a /* x /* y */ z */ b"
                                          << "a                   b";
    QTest::newRow("block keeps line feeds") << "/*a\nb*/c"
                                            << "   \n   c";
    // The quotes survive and only the content is blanked, so the text still shows where a string
    // stood.
    QTest::newRow("strings keep quotes") << "f(\"JSON\", 'x')"
                                         << "f(\"    \", ' ')";
    // The escaped quote must not close the string: a, the backslash, the quote and b become four
    // blanks, and the c after the real closing quote stays.
    QTest::newRow("escape in string") << "\"a\\\"b\" c"
                                      << "\"    \" c";
    // An unclosed string stops at the line feed. Otherwise one missing quote would hide the rest
    // of the program, here the word JSON on the next line.
    QTest::newRow("open string ends at line end") << "\"abc\nJSON"
                                                  << "\"   \nJSON";
    QTest::newRow("single slash and lone star") << "a / b * c"
                                                << "a / b * c";
    // A slash as the last character has no successor to look at, so this row covers the end of the
    // text.
    QTest::newRow("trailing slash") << "a/"
                                    << "a/";
}

void TestStdlibDetect::masking()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    const QString out = maskCommentsAndStrings(input);
    QCOMPARE(out, expected);
    // Checks the length on its own, so a row whose expected text was typed with a blank too many
    // or too few cannot redefine the rule.
    QCOMPARE(out.size(), input.size());
}

// The number in a row name is the number of the rule it covers. Rows that fill code exercise the
// rules for generated code; rows that fill source exercise those for the program text. A row may
// also list libraries that must stay out.
void TestStdlibDetect::fixedRules_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // An empty source is more than a missing value: the source rules then search the masked code
    // instead, as two rows near the end show.
    const QString none;
    QTest::newRow("1 contextmenu")
        << "ZQ_ContextMenu_Show();" << none << QStringList {"contextmenu"} << QStringList {};
    QTest::newRow("2 file") << "ZQ_File_Copy();" << none << QStringList {"file"} << QStringList {};
    QTest::newRow("3 tray") << "ZQ_Tray_Add();" << none << QStringList {"tray"} << QStringList {};
    QTest::newRow("4 image") << "ZQ_Image_Scale();" << none << QStringList {"image_convert"}
                             << QStringList {};
    // The classes library depends on network and json, so one class name has to yield all three.
    QTest::newRow("5 timer class") << "ZQ_TimerClass t;" << none
                                   << QStringList {"classes", "network", "json"} << QStringList {};
    QTest::newRow("6 hotkey") << "ZQ_Hotkey_Unregister(1);" << none << QStringList {"hotkey"}
                              << QStringList {};
    QTest::newRow("7 qrcode") << "ZQ_QR_EncodeMatrix(s);" << none << QStringList {"qrcode"}
                              << QStringList {};
    QTest::newRow("8 winapi wa") << "ZQ_wa_Beep();" << none << QStringList {"winapi"}
                                 << QStringList {};
    QTest::newRow("9 thread pool")
        << "ZQ_ThreadPool_Run();" << none << QStringList {"thread"} << QStringList {};
    QTest::newRow("10 winapi drawing")
        << "ZQ_绘图_画线();" << none << QStringList {"winapi"} << QStringList {};
    QTest::newRow("11 xml") << "ZQ_XML_Load();" << none << QStringList {"pugixml"}
                            << QStringList {};
    QTest::newRow("12 system") << "ZQ_系统_关机();" << none << QStringList {"system"}
                               << QStringList {};
    // The rules for generated code search it unmasked, so even a commented call counts. The source
    // is a plain "x" so that no source rule can cause the hit.
    QTest::newRow("generated rules read comments too")
        << "// ZQ_File_Copy()"
        << "x" << QStringList {"file"} << QStringList {};
    QTest::newRow("13 file") << none << "内容 = 读入文件(\"a.txt\")" << QStringList {"file"}
                             << QStringList {};
    QTest::newRow("14 encoding") << none << "进制转换(1)" << QStringList {"encoding"}
                                 << QStringList {};
    QTest::newRow("15 thread") << none << "ZQ_InvokeUI(f)" << QStringList {"thread"}
                               << QStringList {};
    QTest::newRow("16 hotkey") << none << "注册热键(1)" << QStringList {"hotkey"} << QStringList {};
    QTest::newRow("17 debug") << none << "断言(真)" << QStringList {"debug"} << QStringList {};
    QTest::newRow("18 regex") << none << "正则匹配(a)" << QStringList {"regex"} << QStringList {};
    QTest::newRow("19 crypto") << none << "HMAC_MD5(a)" << QStringList {"crypto"} << QStringList {};
    // This rule matches in the middle of a longer word, unlike the drag and drop word below, which
    // needs a boundary before it.
    QTest::newRow("20 sysinfo inside a word")
        << none << "取进程列表()" << QStringList {"sysinfo"} << QStringList {};
    // Dependencies run one way: classes bring json, but json must not bring classes.
    QTest::newRow("21 json") << none << "JSON解析(t)" << QStringList {"json"}
                             << QStringList {"classes"};
    QTest::newRow("22 database") << none << "打开SQLite(p)" << QStringList {"database"}
                                 << QStringList {};
    // http adds network but not json; only classes add both. The next row checks that network does
    // not add http in return.
    QTest::newRow("23 http brings network")
        << none << "HTTP请求(u)" << QStringList {"http", "network"} << QStringList {"json"};
    QTest::newRow("24 network") << none << "WebSocket连接()" << QStringList {"network"}
                                << QStringList {"http"};
    QTest::newRow("25 classes bring network and json")
        << none << "HTTP类 客户端" << QStringList {"classes", "network", "json"} << QStringList {};
    QTest::newRow("26 js_es") << none << "JS_ES引擎类 e" << QStringList {"js_es"} << QStringList {};
    QTest::newRow("27 subclass") << none << "美化按钮(b)" << QStringList {"subclass"}
                                 << QStringList {};
    QTest::newRow("28 layout") << none << "弹性布局()" << QStringList {"layout"} << QStringList {};
    QTest::newRow("29 audio") << none << "音频_播放(f)" << QStringList {"audio"} << QStringList {};
    QTest::newRow("30 winapi messages")
        << none << "发送窗口消息()" << QStringList {"winapi"} << QStringList {};
    QTest::newRow("31 contextmenu")
        << none << "右键菜单()" << QStringList {"contextmenu"} << QStringList {};
    QTest::newRow("32 dragdrop class")
        << none << "拖放类 d" << QStringList {"dragdrop"} << QStringList {};
    QTest::newRow("32 dragdrop generated") << "ZQ_DragDrop_Register(h);"
                                           << "x" << QStringList {"dragdrop"} << QStringList {};
    // The text contains the drag and drop member name followed by a parenthesis, but another
    // character stands directly before it, so it is a different word and must not match.
    QTest::newRow("dragdrop word without separator")
        << none << "反注册(h)" << QStringList {} << QStringList {"dragdrop"};
    QTest::newRow("source comment does not count")
        << none << "// 读入文件(a)\n\"JSON\"" << QStringList {} << QStringList {"file", "json"};
    QTest::newRow("full-width comment does not count")
        << none << "／／HTTP类\nx = 1" << QStringList {} << QStringList {"classes", "network"};
    // The comment is masked, yet the call behind it still contains JSON, so json is found although
    // no source was given.
    QTest::newRow("empty source searches masked code")
        << "/* JSON */ x = ZQ_JSON_Get();" << none << QStringList {"json"} << QStringList {};
    // The counterpart of the row above: the class name stands only inside the comment, so nothing
    // is left after masking.
    QTest::newRow("masked code comment")
        << "/* HTTP类 */" << none << QStringList {} << QStringList {"classes"};
    QTest::newRow("MD5 alone is the framework's")
        << none << "MD5(\"a\")" << QStringList {} << QStringList {"crypto"};
}

// Asks for the same texts with and without loaded libraries, passing an empty exclusion list both
// times.
void TestStdlibDetect::fixedRules()
{
    QFETCH(QString, code);
    QFETCH(QString, source);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    // A default-constructed registry holds no libraries, so this result comes from the fixed rules
    // and their dependencies alone.
    const QSet<QString> used = StdlibRegistry().detectUsedLibraries(code, {}, source);
    for (const QString &name : present)
        QVERIFY2(used.contains(name), qPrintable(name));
    // The absent list is checked against the empty registry only; the loaded one below is asked
    // just for the present names.
    for (const QString &name : absent)
        QVERIFY2(!used.contains(name), qPrintable(name));
    // The same over the loaded modules: they add nothing for these texts beyond the rules.
    const QSet<QString> loaded = m_registry.detectUsedLibraries(code, {}, source);
    for (const QString &name : present)
        QVERIFY2(loaded.contains(name), qPrintable(name));
}

// Each row asks about one library in the filled registry, so others found for the same text do not
// matter. The excluded column is handed on as the list of libraries to skip.
void TestStdlibDetect::perLibrary_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QString>("library");
    QTest::addColumn<bool>("used");

    QTest::newRow("command name in code") << ""
                                          << "画圆(3)" << QStringList {} << "cmdlib" << true;
    QTest::newRow("alias in code") << ""
                                   << "圆形(3)" << QStringList {} << "cmdlib" << true;
    // The source is empty here, so the function name in the generated code is the only clue.
    QTest::newRow("runtime name in generated code") << "ZQ_Circle(3);"
                                                    << "" << QStringList {} << "cmdlib" << true;
    QTest::newRow("command name only in a comment")
        << ""
        << "x = 1 // 画圆(3)" << QStringList {} << "cmdlib" << false;
    QTest::newRow("command name only in a string")
        << ""
        << "输出(\"画圆\")" << QStringList {} << "cmdlib" << false;
    QTest::newRow("excluded") << ""
                              << "画圆(3)" << QStringList {"cmdlib"} << "cmdlib" << false;
    // A blank between the name and the parenthesis still counts as a call.
    QTest::newRow("runtime symbol called in source")
        << ""
        << "ZQ_SymOnly (1) ZQ_SymOnly(2)" << QStringList {} << "symlib" << true;
    // The same call as above, but in the generated code with an empty source: runtime functions
    // are looked for in the source only.
    QTest::newRow("runtime symbol needs the source") << "ZQ_SymOnly(2)"
                                                     << "" << QStringList {} << "symlib" << false;
    QTest::newRow("runtime symbol without call")
        << ""
        << "ZQ_SymOnly" << QStringList {} << "symlib" << false;
    QTest::newRow("library without runtime or native settings")
        << ""
        << "闲置()" << QStringList {} << "idle" << false;
    QTest::newRow("binary-only library by command")
        << ""
        << "二进制命令()" << QStringList {} << "binonly" << true;
    QTest::newRow("dragdrop member call after separator")
        << ""
        << "d.注册(h)" << QStringList {} << "dragdrop" << true;
    QTest::newRow("dragdrop member name inside a word")
        << ""
        << "反注册(h)" << QStringList {} << "dragdrop" << false;
    // Both commands are listed in the folder copy of crypto and still do not count, because the
    // framework supplies them.
    QTest::newRow("crypto framework command ignored")
        << ""
        << "MD5(a) 取随机字节(4)" << QStringList {} << "crypto" << false;
    QTest::newRow("crypto own command") << ""
                                        << "SHA512(a)" << QStringList {} << "crypto" << true;
    // Excluding a library switches off its own test only; a fixed rule that matches the text adds
    // it regardless.
    QTest::newRow("excluded still added by a fixed rule")
        << ""
        << "JSON解析(t)" << QStringList {"json"} << "json" << true;
}

void TestStdlibDetect::perLibrary()
{
    QFETCH(QString, code);
    QFETCH(QString, source);
    QFETCH(QStringList, excluded);
    QFETCH(QString, library);
    QFETCH(bool, used);
    QCOMPARE(m_registry.detectUsedLibraries(code, excluded, source).contains(library), used);
}

// Calls the two helpers directly. A match on either the command name or the C++ function is enough
// for a framework command, and case matters: md5 with ZQ_md5 is not one.
void TestStdlibDetect::frameworkCrypto()
{
    QVERIFY(isFrameworkCryptoCommand(QStringLiteral("HMAC_SHA256"), QString()));
    QVERIFY(isFrameworkCryptoCommand(QStringLiteral("x"), QStringLiteral("ZQ_RandomBytes")));
    QVERIFY(!isFrameworkCryptoCommand(QStringLiteral("md5"), QStringLiteral("ZQ_md5")));
    // The program text is the first argument and the generated code the second, the reverse of
    // detectUsedLibraries. The member name counts after a separator or at the start of the text,
    // with a blank allowed before the parenthesis, but not after a letter.
    QVERIFY(usesDragDropLibrary(QStringLiteral("拖放.注册(h)"), QString()));
    QVERIFY(usesDragDropLibrary(QStringLiteral("注册 (h)"), QString()));
    QVERIFY(!usesDragDropLibrary(QStringLiteral("x注册(h)"), QString()));
    QVERIFY(usesDragDropLibrary(QString(), QStringLiteral("ZQ_DragDropClass d;")));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestStdlibDetect)
#include "tst_stdlibdetect.moc"
