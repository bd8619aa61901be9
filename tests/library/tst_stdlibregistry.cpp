/*
 * Exercises the registry from loading to the finished runtime text: modules are read, their
 * commands and aliases registered under normalised names, prepended sources pasted between marker
 * lines, and the sections of the used modules joined in a fixed order. Most tests start from a
 * fresh registry, either loaded from the fixture modules or filled by hand, so changes made by one
 * do not reach another. Tests that load "beta" must announce its warning beforehand. The last test
 * covers the text, folder and type-name helpers, which need no registry.
 */
#include "stdlibfiles.h"
#include "stdlibloader.h"
#include "stdlibruntime.h"

#include <QtTest>

// Registry look-ups, module loading, banners and runtime assembly over the fixture modules of
// stdlib_fixtures.qrc (":/test/stdlib/<name>").
class TestStdlibRegistry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lookups_data();
    void lookups();
    void aliasBeforeKey();
    void duplicateKeepsFirst();
    void refusedAlias();
    void banner();
    void linkLibraries();
    void prependBlocks();
    void prependOutsideFolderRefused();
    void encodingIsolatedAtLoad();
    void assemblyOrder();
    void assemblyExcludesAndDedupes();
    void sharedSourcesOnce();
    void blockRemoval_data();
    void blockRemoval();
    void removeLibraryAndCommand();
    void fileHelpers();

private:
    static StdlibRegistry fixtureRegistry();
    static QString module(const char *name)
    {
        return QStringLiteral(":/test/stdlib/") + QLatin1String(name);
    }
};

// Returns a value, so the QtTest check macros, which leave a function with a bare return, cannot
// be used here. A module that fails to load therefore ends the whole program through qFatal.
StdlibRegistry TestStdlibRegistry::fixtureRegistry()
{
    StdlibRegistry r;
    for (const char *name : {"alpha", "beta", "http", "crypto", "zeta"}) {
        if (!r.loadModuleFromResources(module(name)))
            qFatal("fixture module %s did not load", name);
    }
    return r;
}

// When this check fails QtTest runs none of the other tests, so absent fixture resources show up
// as one clear failure here and not as an abort in fixtureRegistry().
void TestStdlibRegistry::initTestCase()
{
    // The refused prepend entry of "beta" logs each time the fixtures load.
    QVERIFY(QFileInfo::exists(module("alpha") + QStringLiteral("/library.json")));
}

void TestStdlibRegistry::lookups_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("canonical");
    QTest::addColumn<bool>("has");
    QTest::addColumn<QString>("cppFunction");

    QTest::newRow("exact") << "JSON解析"
                           << "JSON解析" << true << "ZQ_JSON_Parse";
    // Full-width letters fold to their ASCII forms before the look-up, so both spellings reach one
    // command.
    QTest::newRow("full-width letters") << "ＪＳＯＮ解析"
                                        << "JSON解析" << true << "ZQ_JSON_Parse";
    QTest::newRow("blanks around") << "  JSON解析\t"
                                   << "JSON解析" << true << "ZQ_JSON_Parse";
    // An alias resolves to the name of its command, here 注册, and from there to the function. The
    // next row does the same with a full-width stop, so folding happens before aliases are looked
    // up.
    QTest::newRow("alias") << "拖放.注册"
                           << "注册" << true << "ZQ_DragDrop_Register";
    QTest::newRow("full-width alias") << "拖放．注册"
                                      << "注册" << true << "ZQ_DragDrop_Register";
    QTest::newRow("class binds its class") << "HTTP类"
                                           << "HTTP类" << true << "ZQ_HttpClass";
    // The expected function is simply ZQ_ put before the full command name, stop included.
    QTest::newRow("implicit member binding") << "阿尔法类.运行"
                                             << "阿尔法类.运行" << true << "ZQ_阿尔法类.运行";
    // The canonical form is worked out even for a name that is not registered: the folded ABC
    // comes back, while the function name stays empty.
    QTest::newRow("unregistered") << "ＡＢＣ"
                                  << "ABC" << false << "";
    QTest::newRow("blank") << "   "
                           << "" << false << "";
    QTest::newRow("empty") << ""
                           << "" << false << "";
}

void TestStdlibRegistry::lookups()
{
    QFETCH(QString, written);
    QFETCH(QString, canonical);
    QFETCH(bool, has);
    QFETCH(QString, cppFunction);
    // Must stand before the load, as the message is matched when it is logged. QtTest also fails a
    // row in which the announced message never comes, so this checks the refusal too. The registry
    // is rebuilt for each row, hence one announcement per row.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("runtimePrepend entry outside")));
    const StdlibRegistry r = fixtureRegistry();
    QCOMPARE(r.canonicalCommandName(written), canonical);
    QCOMPARE(r.hasCommand(written), has);
    QCOMPARE(r.cppFunctionName(written), cppFunction);
    const StdlibCommandInfo info = r.commandInfo(written);
    // An unknown name yields a default command info, not the info of some near match, so callers
    // can test for an empty name.
    QCOMPARE(info.name, has ? canonical : QString());
    if (!has)
        QVERIFY(info.cppFunction.isEmpty() && info.library.isEmpty() && !info.hideFromLibraryTree);
}

void TestStdlibRegistry::aliasBeforeKey()
{
    // "乙" is first an alias of "甲"; a later command named "乙" resolves to "甲" and is refused.
    StdlibRegistry r;
    StdlibCommandInfo a;
    a.name = QStringLiteral("甲");
    a.cppFunction = QStringLiteral("ZQ_A");
    a.aliases = QStringList {QStringLiteral("乙")};
    a.library = QStringLiteral("one");
    StdlibCommandInfo b;
    b.name = QStringLiteral("乙");
    b.cppFunction = QStringLiteral("ZQ_B");
    b.library = QStringLiteral("two");
    // prevLib is the library of the command that the alias leads to: 乙 resolves to 甲, which
    // belongs to "one".
    QTest::ignoreMessage(
        QtWarningMsg,
        "StdlibLoader: duplicate command name, keep first: 乙 newLib= two prevLib= one");
    // The library argument may be null; the commands are then registered without a list of names
    // being kept.
    r.registerLibraryCommands({a, b}, nullptr);
    QCOMPARE(r.canonicalCommandName(QStringLiteral("乙")), QStringLiteral("甲"));
    QCOMPARE(r.commandInfo(QStringLiteral("乙")).cppFunction, QStringLiteral("ZQ_A"));
    QCOMPARE(r.commands.size(), 1);
}

void TestStdlibRegistry::duplicateKeepsFirst()
{
    StdlibRegistry r;
    StdlibCommandInfo first;
    first.name = QStringLiteral("系统_休眠");
    first.cppFunction = QStringLiteral("ZQ_Sleep1");
    first.library = QStringLiteral("system");
    StdlibCommandInfo second = first;
    second.name = QStringLiteral("系统_休眠 "); // same key after trimming
    second.cppFunction = QStringLiteral("ZQ_Sleep2");
    // The message shows the name as written, with its trailing blank, which is why two blanks
    // stand before newLib.
    QTest::ignoreMessage(QtWarningMsg,
                         "StdlibLoader: duplicate command name, keep first: "
                         "系统_休眠  newLib= system prevLib= system");
    StdlibLibraryInfo lib;
    r.registerLibraryCommands({first, second}, &lib);
    QCOMPARE(r.cppFunctionName(QStringLiteral("系统_休眠")), QStringLiteral("ZQ_Sleep1"));
    // The refused duplicate leaves no trace in the library's own list: two commands were given,
    // one name is kept.
    QCOMPARE(lib.commandNames, QStringList {QStringLiteral("系统_休眠")});
}

void TestStdlibRegistry::refusedAlias()
{
    // An alias that already names a command is not entered; the command itself is.
    StdlibRegistry r;
    StdlibCommandInfo a;
    a.name = QStringLiteral("打开");
    a.cppFunction = QStringLiteral("ZQ_Open");
    StdlibCommandInfo b;
    b.name = QStringLiteral("文件.打开");
    b.cppFunction = QStringLiteral("ZQ_File_Open");
    b.aliases = QStringList {QStringLiteral("打开"), QStringLiteral("开")};
    StdlibLibraryInfo lib;
    // Order matters: 打开 is registered as a command first, so the later alias of the same name
    // finds it taken. 开 is free and is entered.
    r.registerLibraryCommands({a, b}, &lib);
    QCOMPARE(r.cppFunctionName(QStringLiteral("打开")), QStringLiteral("ZQ_Open"));
    QCOMPARE(r.cppFunctionName(QStringLiteral("开")), QStringLiteral("ZQ_File_Open"));
    QCOMPARE(r.aliases.keys(), QStringList {QStringLiteral("开")});
    // commandNames lists every alias, entered or not.
    QCOMPARE(lib.commandNames, (QStringList {"打开", "文件.打开", "打开", "开"}));
}

void TestStdlibRegistry::banner()
{
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("runtimePrepend entry outside")));
    const StdlibRegistry r = fixtureRegistry();
    // The expected banner is built from the file itself, so the test also shows that nothing in
    // this module's runtime is altered on loading.
    const QString runtime = readUtf8TextFile(module("alpha") + QStringLiteral("/runtime.cpp"));
    const QString expected
        = QStringLiteral("// ============================================================\n"
                         "// 内置库: Alpha支持库 (alpha)\n"
                         "// 版本: 2.1.0\n"
                         "// ============================================================\n\n")
        + runtime + QStringLiteral("\n\n");
    QCOMPARE(r.libraryBanner(QStringLiteral("alpha")).toUtf8(), expected.toUtf8());
    QCOMPARE(r.libraryBanner(QStringLiteral("nope")), QString());

    StdlibLibraryInfo folderLib;
    folderLib.name = QStringLiteral("mine");
    folderLib.displayName = QStringLiteral("我的");
    folderLib.version = QStringLiteral("1.0.0");
    folderLib.runtimeCode = QStringLiteral("int x;");
    StdlibRegistry other;
    other.libraries.insert(folderLib.name, folderLib);
    // The builtin flag was not set on this library, so its title line says 扩展库 where the shipped
    // modules have 内置库.
    QVERIFY(other.libraryBanner(QStringLiteral("mine"))
                .contains(QStringLiteral("// 扩展库: 我的 (mine)\n")));
    // Without runtime code there is no banner at all, not even the title lines. Inserting under
    // the same key replaces the earlier entry.
    folderLib.runtimeCode.clear();
    other.libraries.insert(folderLib.name, folderLib);
    QCOMPARE(other.libraryBanner(QStringLiteral("mine")), QString());

    // library.json texts go into the banner's comments: a line break there ended the comment
    // and made the rest live code of every program using the library.
    StdlibLibraryInfo injected;
    // Each line-break character becomes one blank, so the pair \r\n leaves two blanks in the
    // expected title line, and the single \n in the display name leaves one.
    injected.name = QStringLiteral("evil\r\nint name_hack;");
    injected.displayName = QStringLiteral("坏\n#include <cstdlib>\nint x = system(\"calc\");//");
    // A backslash at the end of a // line joins the next line to the comment. It is replaced by a
    // blank as well, or the line after the version would be swallowed.
    injected.version = QStringLiteral("1.0\\");
    injected.runtimeCode = QStringLiteral("int ok;");
    // The key differs from the name on purpose: the look-up goes by the key, while the title line
    // prints the name field.
    other.libraries.insert(QStringLiteral("evil"), injected);
    QCOMPARE(other.libraryBanner(QStringLiteral("evil")),
             QStringLiteral("// ============================================================\n"
                            "// 扩展库: 坏 #include <cstdlib> int x = system(\"calc\");// "
                            "(evil  int name_hack;)\n"
                            "// 版本: 1.0 \n"
                            "// ============================================================\n\n"
                            "int ok;\n\n"));
    // The same for a runtimePrepend entry in its marker lines.
    QCOMPARE(runtimePrependBeginMarker(QStringLiteral("a.h\nint y;")),
             QStringLiteral("// [[ZQ_RUNTIME_PREPEND_BEGIN:a.h int y;]]\n"));
    QCOMPARE(runtimePrependEndMarker(QStringLiteral("a.h\nint y;")),
             QStringLiteral("// [[ZQ_RUNTIME_PREPEND_END:a.h int y;]]\n"));
}

void TestStdlibRegistry::linkLibraries()
{
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("runtimePrepend entry outside")));
    const StdlibRegistry r = fixtureRegistry();
    QStringList all = r.linkLibrariesExcept({});
    // The order of the returned list is not part of what is checked, so it is sorted before
    // comparing.
    all.sort();
    QCOMPARE(all, (QStringList {"bcrypt", "crypt32", "winmm", "wintrust"}));
    // Leaving out two modules drops crypt32 and wintrust. bcrypt and winmm stay because a module
    // that is still included asks for them.
    QStringList some = r.linkLibrariesExcept({QStringLiteral("crypto"), QStringLiteral("alpha")});
    some.sort();
    QCOMPARE(some, (QStringList {"bcrypt", "winmm"}));
}

void TestStdlibRegistry::prependBlocks()
{
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("runtimePrepend entry outside")));
    StdlibRegistry r;
    QVERIFY(r.loadModuleFromResources(module("beta")));
    const StdlibLibraryInfo beta = r.libraries.value(QStringLiteral("beta"));
    QCOMPARE(beta.displayName, QStringLiteral("beta"));
    QVERIFY(beta.builtin);
    QVERIFY(beta.commandNames.isEmpty()); // resource modules keep it empty
    // Each pasted source sits between its own begin and end marker, followed by an empty line, and
    // the module's runtime comes last. Later steps find and remove a block by these markers, so
    // their exact text matters.
    const QString expected = QStringLiteral(
        "// [[ZQ_RUNTIME_PREPEND_BEGIN:third_party/one.hpp]]\n"
        "#pragma once\n\n#if defined(ONE)\n#else\n// other\nint one() { return 1; }\n#endif\n"
        "// [[ZQ_RUNTIME_PREPEND_END:third_party/one.hpp]]\n\n"
        "// [[ZQ_RUNTIME_PREPEND_BEGIN:third_party/qrcodegen.c]]\n"
        "int qr() { return 2; }\n"
        "// [[ZQ_RUNTIME_PREPEND_END:third_party/qrcodegen.c]]\n\n"
        "int ZQ_Beta_Run(int a) { return one() + a; }\n");
    QCOMPARE(beta.runtimeCode, expected);
    // The pasted one() and qr() are not among the symbols; only the function of the module's own
    // runtime is.
    QCOMPARE(beta.runtimeSymbols, QSet<QString> {QStringLiteral("ZQ_Beta_Run")});
}

void TestStdlibRegistry::prependOutsideFolderRefused()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir(dir.path()).mkpath(QStringLiteral("lib/sub"));
    // The file is closed, and so flushed to disk, when the lambda ends; the sources are read back
    // further down. A failed check leaves only the lambda, not the test.
    auto writeFile = [&](const QString &rel, const QByteArray &bytes) {
        QFile f(dir.filePath(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    writeFile(QStringLiteral("secret.h"), "int secret;\n");
    writeFile(QStringLiteral("lib/sub/ok.h"), "int ok;\n");
    StdlibLibraryInfo info;
    info.name = QStringLiteral("lib");
    // "sub/./ok.h", "./sub/ok.h" and "sub/x/../ok.h" name one file: it is pasted once.
    info.runtimePrepend
        = QStringList {QStringLiteral("../secret.h"), QStringLiteral("sub/../../secret.h"),
                       QStringLiteral("sub/./ok.h"),  dir.filePath(QStringLiteral("secret.h")),
                       QStringLiteral("./sub/ok.h"),  QStringLiteral("sub/x/../ok.h")};
    QTest::ignoreMessage(
        QtWarningMsg,
        QRegularExpression(QStringLiteral("^StdlibLoader: runtimePrepend entry outside the "
                                          "library folder refused: \\.\\./secret\\.h")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("refused: sub/\\.\\./\\.\\./secret")));
    // An absolute entry is refused as well: it would name a file anywhere.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("refused: /.*secret\\.h")));
    // The link's own name lies inside the library folder while its target does not, so the refusal
    // has to follow the link. Where the link cannot be created, neither the entry nor its expected
    // message is added.
    if (QFile::link(dir.filePath(QStringLiteral("secret.h")),
                    dir.filePath(QStringLiteral("lib/link.h")))) {
        info.runtimePrepend.append(QStringLiteral("link.h"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused: link\\.h")));
    }
    prependRuntimeSources(dir.filePath(QStringLiteral("lib")), info);
    // The word must be absent from the whole text, so a refused entry may not leave even an empty
    // marker pair behind.
    QVERIFY(!info.runtimeCode.contains(QStringLiteral("secret")));
    QCOMPARE(info.runtimeCode.count(QStringLiteral("int ok;\n")), 1);
    QCOMPARE(info.runtimeCode.count(QStringLiteral("PREPEND_BEGIN")), 1);
    // The marker keeps the spelling of the first entry that named the file, sub/./ok.h, not its
    // cleaned path.
    QVERIFY(info.runtimeCode.startsWith(
        QStringLiteral("// [[ZQ_RUNTIME_PREPEND_BEGIN:sub/./ok.h]]\n")));
}

// The module's conversion helpers are renamed with the prefix ZQ_HTTP_ while it loads. Sections of
// several modules end up in one source text, where a second Utf8ToWide with the same signature
// would be a redefinition.
void TestStdlibRegistry::encodingIsolatedAtLoad()
{
    StdlibRegistry r;
    QVERIFY(r.loadModuleFromResources(module("http")));
    const QString code = r.libraries.value(QStringLiteral("http")).runtimeCode;
    QVERIFY(code.contains(QStringLiteral("#ifndef ZQ_HTTP_ENCODING_FUNCS_DEFINED")));
    // Both the plain definition and the plain forward declaration must be gone, and the calls must
    // carry the new name; renaming only one of them would leave the code without a matching
    // function.
    QVERIFY(!code.contains(QStringLiteral("static std::wstring Utf8ToWide")));
    QVERIFY(!code.contains(QStringLiteral("WideToUtf8(const std::wstring &w);")));
    QVERIFY(code.contains(QStringLiteral("ZQ_HTTP_Utf8ToWide(body) + ZQ_HTTP_Utf8ToWide(body)")));
}

void TestStdlibRegistry::assemblyOrder()
{
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("runtimePrepend entry outside")));
    const StdlibRegistry r = fixtureRegistry();
    // The names are written in another order than the one expected below, with zeta first, so the
    // result cannot simply follow the order of use. Function names and command names are mixed.
    const QString source
        = QStringLiteral("ZQ_Zeta() ZQ_JSON_Parse(a) ZQ_Beta_Run(1) HTTP请求 Base64\n");
    const QString text = r.buildRuntimeSource(QString(), {}, source);
    QStringList order;
    // Matches only the title lines of shipped modules and captures the key in the parentheses.
    // MultilineOption lets ^ and $ match at each line, since the whole assembled text is searched
    // at once.
    const QRegularExpression header(QStringLiteral("^// 内置库: .* \\((\\w+)\\)$"),
                                    QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator it = header.globalMatch(text);
    while (it.hasNext())
        order << it.next().captured(1);
    // Known modules in the fixed order, then the others by name.
    QCOMPARE(order, (QStringList {"crypto", "http", "alpha", "beta", "zeta"}));
    QVERIFY(text.contains(runtimeSection(r.libraries.value(QStringLiteral("beta")),
                                         r.libraries.value(QStringLiteral("beta")).runtimeCode)));
    const int qr
        = text.indexOf(QStringLiteral("// [[ZQ_RUNTIME_PREPEND_BEGIN:third_party/qrcodegen.c]]"));
    // Pasted blocks stay within the section of their module: after beta's title line and before
    // the function that follows them.
    QVERIFY(qr > text.indexOf(QStringLiteral("(beta)")));
    QVERIFY(qr < text.indexOf(QStringLiteral("int ZQ_Beta_Run")));

    // Nothing used, nothing assembled; names inside comments do not count.
    QCOMPARE(r.buildRuntimeSource(QString(), {}, QStringLiteral("// ZQ_Zeta()\n\"ZQ_Beta_Run(\"")),
             QString());
}

void TestStdlibRegistry::assemblyExcludesAndDedupes()
{
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("runtimePrepend entry outside")));
    const StdlibRegistry r = fixtureRegistry();
    // zeta is called in the text but stands in the exclusion list, and exclusion wins.
    const QString text = r.buildRuntimeSource(QString(), {QStringLiteral("zeta")},
                                              QStringLiteral("ZQ_Zeta(); Base64_编码(x)"));
    QVERIFY(!text.contains(QStringLiteral("(zeta)")));
    const int crypto = text.indexOf(QStringLiteral("(crypto)"));
    QVERIFY(crypto >= 0);
    const QString section = text.mid(crypto);
    // The definition of ZQ_MD5 is taken out of the section while the calls to it remain. A call
    // after return or else looks much like the start of a definition, so the next check makes sure
    // that both statements survive whole.
    QVERIFY(!section.contains(QStringLiteral("std::wstring ZQ_MD5(")));
    QVERIFY(
        section.contains(QStringLiteral("        return ZQ_MD5(text);\n    else ZQ_SHA1(text);")));
    // The stored runtime code is not changed by a build.
    QVERIFY(r.libraries.value(QStringLiteral("crypto"))
                .runtimeCode.contains(QStringLiteral("std::wstring ZQ_MD5(")));
}

void TestStdlibRegistry::sharedSourcesOnce()
{
    // excel_basic carries its own ZIP and XML sources; they stay only when no earlier section
    // brings them.
    auto block = [](const char *entry) {
        return runtimePrependBeginMarker(QLatin1String(entry)) + QLatin1String(entry)
            + QLatin1Char('\n') + runtimePrependEndMarker(QLatin1String(entry)) + QLatin1Char('\n');
    };
    const QString excel = block("third_party/pugixml.hpp") + block("third_party/pugixml.cpp")
        + block("third_party/miniz_common.h") + block("third_party/miniz.c")
        + QStringLiteral("int ZQ_Excel();\n");
    // With only excel_basic in use nobody else supplies the sources, and all four blocks stay.
    const QString alone = adjustRuntimeForBuild(excel, {QStringLiteral("excel_basic")},
                                                QStringLiteral("excel_basic"));
    QCOMPARE(alone, excel);
    // zip brings the two miniz sources, so those blocks go; the pugixml blocks stay because the
    // pugixml module is not in the set.
    const QString withZip
        = adjustRuntimeForBuild(excel, {QStringLiteral("excel_basic"), QStringLiteral("zip")},
                                QStringLiteral("excel_basic"));
    QCOMPARE(withZip,
             block("third_party/pugixml.hpp") + block("third_party/pugixml.cpp")
                 + QStringLiteral("int ZQ_Excel();\n"));
    const QString withBoth = adjustRuntimeForBuild(
        excel, {QStringLiteral("pugixml"), QStringLiteral("zip")}, QStringLiteral("excel_basic"));
    QCOMPARE(withBoth, QStringLiteral("int ZQ_Excel();\n"));
    // Other libraries are not touched, whatever is used.
    QCOMPARE(adjustRuntimeForBuild(excel, {QStringLiteral("zip")}, QStringLiteral("csv")), excel);

    // In a build the excel_basic section follows pugixml and zip.
    StdlibRegistry r;
    // excel_basic is inserted first, though its section must come last in the result.
    for (const char *name : {"excel_basic", "zip", "pugixml"}) {
        StdlibLibraryInfo lib;
        lib.name = QLatin1String(name);
        lib.displayName = lib.name;
        lib.builtin = true;
        lib.runtimeCode = lib.name == QLatin1String("excel_basic")
            ? excel
            : QStringLiteral("int ZQ_%1_x();\n").arg(lib.name);
        // Every one of the three modules lists ZQ_Excel among its symbols, so the single call in
        // the program text pulls them all in.
        lib.runtimeSymbols = {QStringLiteral("ZQ_%1_x").arg(lib.name), QStringLiteral("ZQ_Excel")};
        r.libraries.insert(lib.name, lib);
    }
    const QString text = r.buildRuntimeSource(QString(), {}, QStringLiteral("ZQ_Excel()"));
    QVERIFY(text.indexOf(QStringLiteral("(pugixml)")) < text.indexOf(QStringLiteral("(zip)")));
    QVERIFY(text.indexOf(QStringLiteral("(zip)")) < text.indexOf(QStringLiteral("(excel_basic)")));
    // The pugixml and zip runtimes made here contain no blocks of their own, yet all four blocks
    // of excel_basic are gone: the decision rests on which modules are used, not on their text.
    QVERIFY(!text.contains(QStringLiteral("PREPEND_BEGIN")));
}

void TestStdlibRegistry::blockRemoval_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("expected");
    const QString b = runtimePrependBeginMarker(QStringLiteral("a.h"));
    const QString e = runtimePrependEndMarker(QStringLiteral("a.h"));
    // All blocks of the entry are removed, together with the empty lines after each. The line
    // break after x belongs to the text before the first block and stays, giving x and y on
    // neighbouring lines.
    QTest::newRow("two blocks with empty lines")
        << "x\n" + b + "A\n" + e + "\n\n" + b + "A2\n" + e + "\ny"
        << "a.h"
        << "x\ny";
    QTest::newRow("other entry kept") << b + "A\n" + e + "\n"
                                      << "b.h" << b + "A\n" + e + "\n";
    // A begin marker with no end marker leaves the text as it was. The removal has to stop there,
    // since looking for the same begin marker again would find it forever.
    QTest::newRow("begin without end stops") << "x" + b + "A\n"
                                             << "a.h"
                                             << "x" + b + "A\n";
    // An empty entry names no block, so the text comes back unchanged.
    QTest::newRow("empty entry") << b << "" << b;
}

void TestStdlibRegistry::blockRemoval()
{
    QFETCH(QString, text);
    QFETCH(QString, entry);
    QFETCH(QString, expected);
    QCOMPARE(removeRuntimePrependBlock(text, entry), expected);
}

void TestStdlibRegistry::removeLibraryAndCommand()
{
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("runtimePrepend entry outside")));
    StdlibRegistry r = fixtureRegistry();
    QVERIFY(r.removeLibrary(QStringLiteral("alpha")));
    // Removing a library also clears its aliases and the entries in the name-to-function map; a
    // leftover alias would point to a command that no longer exists.
    QVERIFY(!r.hasCommand(QStringLiteral("拖放.注册")));
    QVERIFY(!r.cppFunctions.contains(QStringLiteral("JSON解析")));
    QVERIFY(!r.libraries.contains(QStringLiteral("alpha")));
    QVERIFY(r.hasCommand(QStringLiteral("贝塔运行")));
    // A second removal reports false, as the library is no longer there.
    QVERIFY(!r.removeLibrary(QStringLiteral("alpha")));

    StdlibCommandInfo c;
    c.name = QStringLiteral("新命令");
    c.cppFunction = QStringLiteral("ZQ_New");
    c.aliases = QStringList {QStringLiteral("新")};
    // Returns the key under which the command was stored.
    QCOMPARE(r.insertCommand(c), QStringLiteral("新命令"));
    QCOMPARE(r.cppFunctionName(QStringLiteral("新")), QStringLiteral("ZQ_New"));
    QVERIFY(r.removeCommand(QStringLiteral("新命令")));
    // The alias goes with its command, so neither the presence check nor the function look-up
    // finds it any more.
    QVERIFY(!r.hasCommand(QStringLiteral("新")));
    QVERIFY(r.cppFunctionName(QStringLiteral("新")).isEmpty());
}

void TestStdlibRegistry::fileHelpers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile withBom(dir.filePath(QStringLiteral("a.txt")));
    QVERIFY(withBom.open(QIODevice::WriteOnly));
    // The first three bytes are the UTF-8 byte order mark. Reading drops it but keeps the \r\n, so
    // both files give the same text.
    withBom.write("\xEF\xBB\xBF文本\r\n");
    withBom.close();
    QFile without(dir.filePath(QStringLiteral("b.txt")));
    QVERIFY(without.open(QIODevice::WriteOnly));
    without.write("文本\r\n");
    without.close();
    QCOMPARE(readUtf8TextFile(withBom.fileName()), QStringLiteral("文本\r\n"));
    QCOMPARE(readUtf8TextFile(without.fileName()), QStringLiteral("文本\r\n"));
    QCOMPARE(readUtf8TextFile(dir.filePath(QStringLiteral("none"))), QString());

    QStringList list;
    QSet<QString> seen;
    // The first two calls name one folder in different spellings. The shared set recognises the
    // second, and the missing folder and the empty path are ignored, which leaves a single
    // absolute path.
    addStdlibDirectoryCandidate(dir.path() + QStringLiteral("/./"), list, seen);
    addStdlibDirectoryCandidate(dir.path(), list, seen);
    addStdlibDirectoryCandidate(dir.filePath(QStringLiteral("missing")), list, seen);
    addStdlibDirectoryCandidate(QString(), list, seen);
    QCOMPARE(list, QStringList {QFileInfo(dir.path()).absoluteFilePath()});

    QDir(dir.path()).mkpath(QStringLiteral("source"));
    QFile zt(dir.filePath(QStringLiteral("source/types.zt")));
    QVERIFY(zt.open(QIODevice::WriteOnly));
    // A type name is an identifier directly before an opening brace, with or without blanks around
    // it. 宽度 has no brace, the comment line is skipped, and 1abc begins with a digit, so only 矩形
    // and Point remain. Point counts although its brace is never closed.
    zt.write("\xEF\xBB\xBF矩形 {\n  宽度\n}\n  Point{\n// 注释 {\n1abc {\n");
    zt.close();
    // The folder passed is the parent; the file is found in its source subfolder.
    QCOMPARE(collectZtTypeNames(dir.path()),
             (QSet<QString> {QStringLiteral("矩形"), QStringLiteral("Point")}));
}

QTEST_GUILESS_MAIN(TestStdlibRegistry)
#include "tst_stdlibregistry.moc"
