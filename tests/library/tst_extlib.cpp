/*
 * Exercises the path from a folder with a commands.json to a library in a StdlibRegistry, and the
 * way back out. Most tests write the JSON into a QTemporaryDir, load it into a local registry and
 * compare libraries, commands, aliases and function names. Collisions are provoked against the
 * small registry from baseRegistry(). processRegistry and loadAllUsesExtdllsAndProject work on the
 * shared StdlibLoader instance instead, so they must remove what they put there. Expected warnings
 * are announced before the load with QTest::ignoreMessage, or gathered by a LogCapture that has to
 * exist before the load starts.
 */
#include "extlib.h"
#include "stdlibloader.h"
#include "stdlibtestsupport.h"
#include "zpiregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using StdlibTest::writeFile;

namespace {

// A registry holding one resource-style module "tools" with a command that has an alias.
StdlibRegistry baseRegistry()
{
    // Returned by value, so each test changes its own registry and cannot disturb another.
    StdlibRegistry r;
    StdlibLibraryInfo tools;
    tools.name = QStringLiteral("tools");
    tools.displayName = QStringLiteral("工具库");
    tools.builtin = true;
    r.libraries.insert(tools.name, tools);

    // 打开文件 has the alias 文件.打开 so that a test can collide with a key and with an alias separately.
    // FULL is plain ASCII so that the full-width ＦＵＬＬ can fold onto it.
    StdlibCommandInfo open;
    open.name = QStringLiteral("打开文件");
    open.syntax = QStringLiteral("打开文件(文本 路径) 整数");
    open.cppFunction = QStringLiteral("ZQ_OpenFile");
    open.aliases = QStringList {QStringLiteral("文件.打开")};
    open.library = tools.name;
    StdlibCommandInfo full;
    full.name = QStringLiteral("FULL");
    full.cppFunction = QStringLiteral("ZQ_Full");
    full.library = tools.name;
    // Going through registerLibraryCommands, not inserting into the command map, also fills the
    // alias and function indexes that the tests look names up in.
    r.registerLibraryCommands({open, full}, nullptr);
    return r;
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data supplies the rows for the slot of
// the same name without that ending, which then runs once per row. There is no cleanup() slot
// here, so a test that touches process-wide state has to restore it itself.
class TestExtLib : public QObject
{
    Q_OBJECT

private slots:
    void loadsLibrary();
    void description_data();
    void description();
    void renamesOnCollision();
    void loadingTwiceKeepsOne();
    void refusesAliasesOfOtherCommands();
    void refusesBuiltinCommandNames();
    void dllPaths_data();
    void dllPaths();
    void failuresLeaveRegistryUnchanged_data();
    void failuresLeaveRegistryUnchanged();
    void emptyReloadUnloadsPrevious();
    void unload();
    void listsExternalLibraries();
    void zpiShadowOfUnloadedLibraryStaysGone();
    void processRegistry();
    void loadAllUsesExtdllsAndProject();
    void runtimeSourceInResources();
};

void TestExtLib::loadsLibrary()
{
    QTemporaryDir tmp;
    // The folder is MyExt while the JSON says " demo ", so the key ext_demo shows that the JSON
    // name goes before the folder name and is trimmed before "ext_" is put in front.
    const QString dir = tmp.filePath(QStringLiteral("MyExt"));
    writeFile(dir + "/commands.json", R"J({
        "library": {"name": " demo ", "displayName": " 演示 ", "version": "2.0",
                    "author": "me", "description": "说明"},
        "commands": [
            {"name": "回声", "dll": "bin/echo.dll", "cmd": "echo", "syntax": "回声(文本 内容) 文本"},
            {"name": "再来", "dll": " bin/echo.dll ", "invoke": "Other_Invoke", "category": "我的"},
            {"name": "绝对", "dll": "/opt/ext/abs.dll"},
            {"name": "无库", "cppFunction": "ZQ_Nothing"}
        ]})J");

    StdlibRegistry r = baseRegistry();
    QVERIFY(loadExternalDllLibraries(r, dir));

    const StdlibLibraryInfo lib = r.libraries.value(QStringLiteral("ext_demo"));
    QCOMPARE(lib.name, QStringLiteral("ext_demo"));
    QCOMPARE(lib.displayName, QStringLiteral("演示"));
    QCOMPARE(lib.version, QStringLiteral("2.0"));
    QCOMPARE(lib.author, QStringLiteral("me"));
    QCOMPARE(lib.description, QStringLiteral("说明"));
    // The JSON gives the library no category, so this is the default. 回声 shows the same default
    // below, while 再来 keeps the category it brings.
    QCOMPARE(lib.category, QStringLiteral("外部定义库"));
    QVERIFY(lib.external);
    QVERIFY(!lib.builtin && !lib.hidden);
    QCOMPARE(lib.externalDir, QDir(dir).absolutePath());
    QCOMPARE(lib.commandNames, (QStringList {"回声", "再来", "绝对", "无库"}));
    const QString echoDll = QDir(dir).absolutePath() + QStringLiteral("/bin/echo.dll");
    // 回声 and 再来 name the same file, one of them with blanks around the path. Trimmed and joined to
    // the folder they are equal and are listed once. 绝对 keeps its rooted path and 无库 has no dll,
    // so four commands leave two entries, in command order.
    QCOMPARE(lib.dllPaths, (QStringList {echoDll, "/opt/ext/abs.dll"}));
    QVERIFY(lib.runtimeCode.isEmpty() && lib.libraryDir.isEmpty());

    const StdlibCommandInfo echo = r.commandInfo(QStringLiteral("回声"));
    QCOMPARE(echo.library, QStringLiteral("ext_demo"));
    QCOMPARE(echo.category, QStringLiteral("外部定义库"));
    QCOMPARE(echo.dll, echoDll);
    QCOMPARE(echo.cmd, QStringLiteral("echo"));
    // 回声 sets neither "invoke" nor "cppFunction", so both values here are defaults. Generated
    // calls depend on the second one, which is why it is also looked up through cppFunctionName().
    QCOMPARE(echo.invoke, QStringLiteral("ZQ_Ext_Invoke"));
    QCOMPARE(echo.cppFunction, QStringLiteral("ZQ_Ext_Invoke_CallText"));
    QCOMPARE(r.cppFunctionName(QStringLiteral("回声")), QStringLiteral("ZQ_Ext_Invoke_CallText"));

    const StdlibCommandInfo again = r.commandInfo(QStringLiteral("再来"));
    QCOMPARE(again.category, QStringLiteral("我的"));
    // Without a "cmd" the command's own name is used.
    QCOMPARE(again.cmd, QStringLiteral("再来"));
    QCOMPARE(again.invoke, QStringLiteral("Other_Invoke"));
    QCOMPARE(again.dll, echoDll);
    // A "cppFunction" from the JSON replaces the default, and a command may do without a dll.
    QCOMPARE(r.commandInfo(QStringLiteral("无库")).cppFunction, QStringLiteral("ZQ_Nothing"));

    // The module that was there is untouched.
    QCOMPARE(r.cppFunctionName(QStringLiteral("打开文件")), QStringLiteral("ZQ_OpenFile"));
}

void TestExtLib::description_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("description");

    const QString defaultDescription
        = QStringLiteral("外部 DLL 扩展库（仅 commands.json + dll，无 runtime.cpp）");
    const QByteArray commands = R"J([{"name": "甲", "dll": "a.dll"}])J";
    // topLevel, notObject and nameOnly all break off after "commands": and are no valid JSON
    // alone. Each row completes them with the array and a closing brace. The array by itself is a
    // whole document too, which the last two rows use.
    const QByteArray topLevel = R"J({"libraryName": "top", "libraryDisplayName": "顶层",
        "libraryVersion": " 3 ", "libraryDescription": "d", "commands": )J";
    const QByteArray notObject = R"J({"library": "x", "libraryName": "top", "commands": )J";
    const QByteArray nameOnly = R"J({"library": {"name": "n"}, "commands": )J";
    QTest::newRow("top-level keys") << "folder" << topLevel + commands + "}"
                                    << "ext_top"
                                    << "顶层"
                                    << "3"
                                    << "d";
    // Here "library" is the string "x", which must be passed over and not taken as the name. With
    // no display name given, the name "top" serves for both, and the version falls back to 1.0.
    QTest::newRow("library not an object falls back to top-level keys")
        << "folder" << notObject + commands + "}"
        << "ext_top"
        << "top"
        << "1.0" << defaultDescription;
    QTest::newRow("name only") << "folder" << nameOnly + commands + "}"
                               << "ext_n"
                               << "n"
                               << "1.0" << defaultDescription;
    // A bare array has no place for a name, so the folder name supplies both the key and the
    // display name.
    QTest::newRow("array has no description") << "文件夹" << commands << "ext_文件夹"
                                              << "文件夹"
                                              << "1.0" << defaultDescription;
    // Three blanks trim to nothing, so not even the folder gives a name. The key and the display
    // name then come from two different fixed fallbacks.
    QTest::newRow("folder of blanks") << "   " << commands << "ext_External"
                                      << "外部扩展"
                                      << "1.0" << defaultDescription;
}

void TestExtLib::description()
{
    QFETCH(QString, folderName);
    QFETCH(QByteArray, json);
    QFETCH(QString, key);
    QFETCH(QString, displayName);
    QFETCH(QString, version);
    QFETCH(QString, description);

    QTemporaryDir tmp;
    const QString dir = tmp.filePath(folderName);
    // EF BB BF is the UTF-8 byte order mark. Qt's JSON parser does not take one, so every row also
    // checks that it is dropped before parsing.
    writeFile(dir + "/commands.json", "\xEF\xBB\xBF" + json);
    // The registry starts empty, so keys() must be exactly the one expected key, and a second
    // library created by mistake would show.
    StdlibRegistry r;
    QVERIFY(loadExternalDllLibraries(r, dir));
    QCOMPARE(r.libraries.keys(), QStringList {key});
    const StdlibLibraryInfo lib = r.libraries.value(key);
    QCOMPARE(lib.displayName, displayName);
    QCOMPARE(lib.version, version);
    QCOMPARE(lib.description, description);
    QCOMPARE(r.commandInfo(QStringLiteral("甲")).library, key);
}

void TestExtLib::renamesOnCollision()
{
    QTemporaryDir tmp;
    // The library's name is t and its display name 工具. Renamed commands get the display name as
    // prefix, while the key still uses the name: 工具.打开文件 in ext_t.
    const QString dir = tmp.filePath(QStringLiteral("t"));
    const QByteArray json = R"J({"library": {"name": "t", "displayName": "工具"},
        "commands": [
            {"name": "打开文件", "dll": "t.dll", "syntax": "打开文件(文本 路径)"},
            {"name": "文件.打开", "dll": "t.dll", "syntax": "另一种写法"},
            {"name": "工具.FULL", "dll": "t.dll"},
            {"name": "ＦＵＬＬ", "dll": "t.dll"}
        ]})J";
    writeFile(dir + "/commands.json", json);

    StdlibRegistry r = baseRegistry();
    // Must stand before the load. QtTest fails the test when an announced message does not arrive,
    // so this also proves that the skip is reported.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("external command skipped.*ＦＵＬＬ")));
    QVERIFY(loadExternalDllLibraries(r, dir));

    const StdlibCommandInfo renamed = r.commandInfo(QStringLiteral("工具.打开文件"));
    QCOMPARE(renamed.name, QStringLiteral("工具.打开文件"));
    // The syntax began with the old command name, so it is renamed along with it. The next
    // command's syntax, 另一种写法, does not begin with its name and stays as written.
    QCOMPARE(renamed.syntax, QStringLiteral("工具.打开文件(文本 路径)"));
    QCOMPARE(renamed.library, QStringLiteral("ext_t"));
    // A name that is an alias of a module command is taken as well.
    const StdlibCommandInfo viaAlias = r.commandInfo(QStringLiteral("工具.文件.打开"));
    QCOMPARE(viaAlias.library, QStringLiteral("ext_t"));
    QCOMPARE(viaAlias.syntax, QStringLiteral("另一种写法"));
    // "ＦＵＬＬ" folds to FULL (taken); its prefixed form 工具.FULL is the library's own third
    // command, which must not be replaced.
    QCOMPARE(r.libraries.value("ext_t").commandNames,
             (QStringList {"工具.打开文件", "工具.文件.打开", "工具.FULL"}));

    // The names that caused the renaming still lead to the module, the alias included.
    QCOMPARE(r.commandInfo(QStringLiteral("打开文件")).library, QStringLiteral("tools"));
    QCOMPARE(r.commandInfo(QStringLiteral("文件.打开")).library, QStringLiteral("tools"));
    QCOMPARE(r.commandInfo(QStringLiteral("FULL")).library, QStringLiteral("tools"));
    QCOMPARE(r.cppFunctionName(QStringLiteral("文件.打开")), QStringLiteral("ZQ_OpenFile"));
}

void TestExtLib::loadingTwiceKeepsOne()
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("twice"));
    writeFile(dir + "/commands.json", R"J([{"name": "甲", "dll": "a.dll", "aliases": ["甲甲"]},
                                          {"name": "乙", "dll": "b.dll"}])J");
    StdlibRegistry r = baseRegistry();
    QVERIFY(loadExternalDllLibraries(r, dir));
    // Taken after the first load, so it includes the commands of tools.
    const int commands = r.commands.size();
    // The second load must drop the first copy before it checks for collisions. Otherwise 甲 would
    // clash with itself and return under a prefixed name, and the counts and commandNames below
    // would differ.
    QVERIFY(loadExternalDllLibraries(r, dir));
    QCOMPARE(r.commands.size(), commands);
    QCOMPARE(externalLibraries(r).size(), 1);
    QCOMPARE(r.libraries.value("ext_twice").commandNames, (QStringList {"甲", "乙"}));
    QVERIFY(r.hasCommand(QStringLiteral("甲甲")));
    QCOMPARE(r.commandInfo(QStringLiteral("甲甲")).name, QStringLiteral("甲"));
}

void TestExtLib::refusesAliasesOfOtherCommands()
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("alias"));
    // Four of the five aliases must fall away, each for another reason: a command's key, another
    // command's alias once trimmed, a key after folding full-width letters, and the command's own
    // name. Only 新别名 is free.
    writeFile(dir + "/commands.json", R"J([{"name": "外部打开", "dll": "a.dll",
        "aliases": ["打开文件", " 文件.打开 ", "ＦＵＬＬ", "外部打开", "新别名"]}])J");

    StdlibRegistry r = baseRegistry();
    // Copies from before the load, compared with the indexes after unloading at the end of the
    // test.
    const QMap<QString, QString> functionsBefore = r.cppFunctions;
    const QMap<QString, QString> aliasesBefore = r.aliases;
    // One expected warning per refused alias. The name is escaped because the dot in 文件.打开 would
    // otherwise match any character.
    for (const char *refused : {"打开文件", "文件.打开", "ＦＵＬＬ", "外部打开"})
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("external alias refused.*")
                               + QRegularExpression::escape(QString::fromUtf8(refused))));
    QVERIFY(loadExternalDllLibraries(r, dir));

    // Built-in commands keep their functions, whether named by key or by alias.
    QCOMPARE(r.cppFunctionName(QStringLiteral("打开文件")), QStringLiteral("ZQ_OpenFile"));
    QCOMPARE(r.cppFunctionName(QStringLiteral("文件.打开")), QStringLiteral("ZQ_OpenFile"));
    QCOMPARE(r.cppFunctionName(QStringLiteral("ＦＵＬＬ")), QStringLiteral("ZQ_Full"));
    QCOMPARE(r.commandInfo(QStringLiteral("文件.打开")).library, QStringLiteral("tools"));
    // Refusing an alias does not cost the command itself: 外部打开 is registered with the one alias
    // that was left.
    QCOMPARE(r.commandInfo(QStringLiteral("外部打开")).aliases, QStringList {"新别名"});
    QCOMPARE(r.commandInfo(QStringLiteral("新别名")).name, QStringLiteral("外部打开"));
    QCOMPARE(r.cppFunctionName(QStringLiteral("新别名")), QStringLiteral("ZQ_Ext_Invoke_CallText"));

    // Unloading gives back exactly the indexes there were.
    QVERIFY(unloadExternalLibrary(r, QStringLiteral("ext_alias")));
    QCOMPARE(r.cppFunctions, functionsBefore);
    QCOMPARE(r.aliases, aliasesBefore);
}

void TestExtLib::refusesBuiltinCommandNames()
{
    // The built-in catalogue is not in the registry, so the registry's collision rule let an
    // external library take 信息框 and 延时: a correct 信息框("你好") then failed the check and
    // would have been routed to the DLL.
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("taker"));
    // The first three commands are refused outright: a plain name, one that matches only after
    // trimming, and one with a dot. 弹个框 is a free name, so it stays and merely loses two of its
    // three aliases.
    writeFile(dir + "/commands.json", R"J([
        {"name": "信息框", "dll": "t.dll"},
        {"name": " 延时 ", "dll": "t.dll"},
        {"name": "按钮.标题", "dll": "t.dll"},
        {"name": "弹个框", "dll": "t.dll", "aliases": ["延时", "信息框", "弹框"]}
    ])J");
    // Declared before the load so that it sees the messages of the load.
    StdlibTest::LogCapture log;
    StdlibRegistry r = baseRegistry();
    QVERIFY(loadExternalDllLibraries(r, dir));
    const StdlibLibraryInfo library = r.libraries.value(QStringLiteral("ext_taker"));
    QCOMPARE(library.commandNames, QStringList {QStringLiteral("弹个框")});
    QVERIFY(!r.hasCommand(QStringLiteral("信息框")));
    QVERIFY(!r.hasCommand(QStringLiteral("延时")));
    QCOMPARE(r.commandInfo(QStringLiteral("弹个框")).aliases, QStringList {QStringLiteral("弹框")});
    QVERIFY(!r.cppFunctions.contains(QStringLiteral("信息框")));
    // The message quotes the name as it stands in the JSON. That is why 延时 appears with its own
    // blanks in addition to the separating ones, although it was recognised without them.
    QCOMPARE(
        log.lines().filter(
            QStringLiteral("StdlibLoader: external command refused, built-in name:")),
        (QStringList {
            "StdlibLoader: external command refused, built-in name: 信息框 lib= ext_taker",
            "StdlibLoader: external command refused, built-in name:  延时  lib= ext_taker",
            "StdlibLoader: external command refused, built-in name: 按钮.标题 lib= ext_taker"}));
    // The two are 延时 and 信息框, listed as aliases of 弹个框.
    QCOMPARE(log.count(QStringLiteral("StdlibLoader: external alias refused, built-in name:")), 2);
}

void TestExtLib::dllPaths_data()
{
    QTest::addColumn<QString>("dll");
    // An empty value means that the command must be refused. Any other value that does not start
    // with "./" is compared as it stands.
    QTest::addColumn<QString>("expected"); // relative to the library folder when it starts "./"

    // Rooted Windows paths and shares come through unchanged on every platform, with their
    // backslashes and the case of the drive letter.
    QTest::newRow("drive path kept") << "C:\\ext\\a.dll"
                                     << "C:\\ext\\a.dll";
    QTest::newRow("drive path with slashes") << "d:/ext/a.dll"
                                             << "d:/ext/a.dll";
    QTest::newRow("share kept") << "\\\\host\\share\\a.dll"
                                << "\\\\host\\share\\a.dll";
    // "." is dropped and "x/.." cancels out, which turns bin/./x/../a.dll into bin/a.dll.
    QTest::newRow("relative cleaned") << "bin/./x/../a.dll"
                                      << "./bin/a.dll";
    QTest::newRow("backslashes joined") << "bin\\a.dll"
                                        << "./bin/a.dll";
    QTest::newRow("climbs out") << "../a.dll"
                                << "";
    // Backslashes have to count as separators before the check. The path enters bin, returns to
    // the library folder and climbs once more, so it ends outside. Read as one long file name it
    // would seem to be inside.
    QTest::newRow("climbs out with backslashes") << "bin\\..\\..\\a.dll"
                                                 << "";
    // On Windows C:a.dll is relative to the current folder of drive C, so it is neither a full
    // path nor one below the library folder.
    QTest::newRow("drive without root") << "C:a.dll"
                                        << "";
}

void TestExtLib::dllPaths()
{
    QFETCH(QString, dll);
    QFETCH(QString, expected);
    QTemporaryDir tmp;
    // Made absolute because the expected paths are built by joining strings to it.
    const QString dir = QFileInfo(tmp.filePath(QStringLiteral("paths"))).absoluteFilePath();
    QJsonObject command {{"name", "取路径"}, {"dll", dll}};
    // A second command with a good dll keeps the library from being empty. Without it the load
    // would return false in the rows where 取路径 is refused, and the checks on the result could not
    // run.
    QJsonObject other {{"name", "别的"}, {"dll", "ok.dll"}};
    writeFile(dir + "/commands.json", QJsonDocument(QJsonArray {command, other}).toJson());
    StdlibTest::LogCapture log;
    StdlibRegistry r;
    QVERIFY(loadExternalDllLibraries(r, dir));
    if (expected.isEmpty()) {
        QVERIFY(!r.hasCommand(QStringLiteral("取路径")));
        // The refusal is logged once and quotes the path as written in the JSON, not the resolved
        // one.
        QCOMPARE(log.count(
                     QStringLiteral(
                         "StdlibLoader: external command refused, dll outside the library folder: ")
                     + dll),
                 1);
        // A refused dll must not remain in the library's list either.
        QCOMPARE(r.libraries.value(QStringLiteral("ext_paths")).dllPaths,
                 QStringList {dir + QStringLiteral("/ok.dll")});
        return;
    }
    // mid(1) drops only the dot: "./bin/a.dll" becomes dir followed by "/bin/a.dll".
    if (expected.startsWith(QLatin1String("./")))
        expected = dir + expected.mid(1);
    QCOMPARE(r.commandInfo(QStringLiteral("取路径")).dll, expected);
    // 取路径 stands before 别的 in the array, so its dll comes first.
    QCOMPARE(r.libraries.value(QStringLiteral("ext_paths")).dllPaths.first(), expected);
}

void TestExtLib::failuresLeaveRegistryUnchanged_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("json");
    // The first two rows have the same empty JSON. They differ by folder name: the test creates
    // every folder except "nowhere", and writes a file only when there is JSON.
    QTest::newRow("missing folder") << "nowhere" << QByteArray();
    QTest::newRow("no commands.json") << "empty" << QByteArray();
    QTest::newRow("unparsable") << "bad" << QByteArray("[{\"name\": ");
}

void TestExtLib::failuresLeaveRegistryUnchanged()
{
    QFETCH(QString, folder);
    QFETCH(QByteArray, json);
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(folder);
    if (folder != QLatin1String("nowhere"))
        QDir().mkpath(dir);
    if (!json.isEmpty())
        writeFile(dir + "/commands.json", json);

    StdlibRegistry r = baseRegistry();
    const QStringList commands = r.commands.keys();
    const QStringList libraries = r.libraries.keys();
    QVERIFY(!loadExternalDllLibraries(r, dir));
    // An empty path has to fail as well. QDir would take it for the current directory, and a
    // commands.json there would be loaded.
    QVERIFY(!loadExternalDllLibraries(r, QString()));
    QCOMPARE(r.commands.keys(), commands);
    QCOMPARE(r.libraries.keys(), libraries);
}

void TestExtLib::emptyReloadUnloadsPrevious()
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("shrink"));
    writeFile(dir + "/commands.json", R"J([{"name": "甲", "dll": "a.dll"}])J");
    StdlibRegistry r;
    QVERIFY(loadExternalDllLibraries(r, dir));
    // An empty array is valid JSON, unlike the unparsable case above, which leaves the registry
    // alone. Here the load also returns false, but the library loaded earlier from this folder is
    // removed. A false result therefore does not mean that nothing changed.
    writeFile(dir + "/commands.json", "[]");
    QVERIFY(!loadExternalDllLibraries(r, dir));
    QVERIFY(!r.libraries.contains(QStringLiteral("ext_shrink")));
    QVERIFY(!r.hasCommand(QStringLiteral("甲")));
}

void TestExtLib::unload()
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("u"));
    writeFile(dir + "/commands.json", R"J([{"name": "甲", "dll": "a.dll", "aliases": ["甲二"]}])J");
    StdlibRegistry r = baseRegistry();
    QVERIFY(loadExternalDllLibraries(r, dir));

    // Both calls return false, one for an unknown name and one for a library that is present but
    // not external. The second must leave tools and its commands in place.
    QVERIFY(!unloadExternalLibrary(r, QStringLiteral("ext_never_loaded")));
    QVERIFY(!unloadExternalLibrary(r, QStringLiteral("tools")));
    QVERIFY(r.hasCommand(QStringLiteral("打开文件")));

    QVERIFY(unloadExternalLibrary(r, QStringLiteral("ext_u")));
    QVERIFY(!r.libraries.contains(QStringLiteral("ext_u")));
    QVERIFY(!r.hasCommand(QStringLiteral("甲")));
    QVERIFY(!r.hasCommand(QStringLiteral("甲二")));
    // A command and its alias each have their own entry in the function index, so both entries
    // must go.
    QVERIFY(!r.cppFunctions.contains(QStringLiteral("甲")));
    QVERIFY(!r.cppFunctions.contains(QStringLiteral("甲二")));
    // With the library gone, a second unload finds nothing and reports false.
    QVERIFY(!unloadExternalLibrary(r, QStringLiteral("ext_u")));
}

void TestExtLib::listsExternalLibraries()
{
    StdlibRegistry r = baseRegistry();
    // legacy and other share a category and neither sets external, so the "ext_" prefix is what
    // gets legacy listed. marked has no such prefix and is listed for its flag alone.
    StdlibLibraryInfo legacy;
    legacy.name = QStringLiteral("ext_legacy");
    legacy.category = QStringLiteral("外部扩展");
    StdlibLibraryInfo notExt;
    notExt.name = QStringLiteral("other");
    notExt.category = QStringLiteral("外部扩展");
    StdlibLibraryInfo marked;
    marked.name = QStringLiteral("b_marked");
    marked.external = true;
    r.libraries.insert(legacy.name, legacy);
    r.libraries.insert(notExt.name, notExt);
    r.libraries.insert(marked.name, marked);

    QStringList names;
    for (const StdlibLibraryInfo &l : externalLibraries(r))
        names << l.name;
    // Sorted by name, not by insertion, since legacy was put in first.
    QCOMPARE(names, (QStringList {"b_marked", "ext_legacy"}));
    // A legacy "ext_" record can be unloaded although it is not marked external.
    QVERIFY(unloadExternalLibrary(r, QStringLiteral("ext_legacy")));
}

void TestExtLib::zpiShadowOfUnloadedLibraryStaysGone()
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("z"));
    writeFile(dir + "/commands.json", R"J([{"name": "Beep", "dll": "a.dll"}])J");
    const QString project = tmp.filePath(QStringLiteral("project"));
    writeFile(project + "/api.zpi", "BOOL Beep(DWORD freq, DWORD ms);\n");

    StdlibRegistry r = baseRegistry();
    QVERIFY(loadExternalDllLibraries(r, dir));
    // The project's declaration uses a name the library already holds. It counts as one new
    // command and takes the name over, which nativeDeclaration shows.
    QCOMPARE(registerProjectZpiCommands(r, project), 1);
    QVERIFY(r.commandInfo(QStringLiteral("Beep")).nativeDeclaration);

    // Beep now belongs to the project, so unloading the library that held it before must not
    // remove it.
    QVERIFY(unloadExternalLibrary(r, QStringLiteral("ext_z")));
    QVERIFY(r.commandInfo(QStringLiteral("Beep")).nativeDeclaration);
    // Clearing the project must not bring back the command it covered, because the library behind
    // that command has been unloaded in the meantime. The function index is checked as well, since
    // a leftover entry there would still resolve the name.
    clearProjectZpiCommands(r);
    QVERIFY(!r.hasCommand(QStringLiteral("Beep")));
    QVERIFY(!r.cppFunctions.contains(QStringLiteral("Beep")));
}

void TestExtLib::processRegistry()
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("proc"));
    writeFile(dir + "/commands.json", R"J([{"name": "进程命令", "dll": "p.dll"}])J");
    // The overloads without a registry argument work on StdlibLoader::instance().
    QVERIFY(loadExternalDllLibraries(dir));
    QVERIFY(StdlibLoader::instance().hasCommand(QStringLiteral("进程命令")));
    bool listed = false;
    for (const StdlibLibraryInfo &l : externalLibraries())
        listed = listed || l.name == QLatin1String("ext_proc");
    QVERIFY(listed);
    // This is a check and the clean-up in one: the instance outlives the test, and later slots use
    // it too.
    QVERIFY(unloadExternalLibrary(QStringLiteral("ext_proc")));
    QVERIFY(!StdlibLoader::instance().hasCommand(QStringLiteral("进程命令")));
}

void TestExtLib::loadAllUsesExtdllsAndProject()
{
    // Nothing installs the loading steps by hand here: the process-wide loader has them.
    const QString extDir = QCoreApplication::applicationDirPath() + QStringLiteral("/extdlls");
    QDir(extDir).removeRecursively(); // left over from an interrupted run
    writeFile(
        extDir + "/hello/commands.json",
        R"J({"library": {"name": "hello"}, "commands": [{"name": "问好", "dll": "h.dll"}]})J");
    // A folder whose name starts with "_" is passed over, so 搁置 must not turn up after the load.
    writeFile(extDir + "/_aside/commands.json", R"J([{"name": "搁置", "dll": "a.dll"}])J");
    QTemporaryDir tmp;
    const QString project = tmp.filePath(QStringLiteral("proj"));
    writeFile(project + "/win.zpi", "BOOL IsWindow(HWND);\n");

    StdlibLoader &loader = StdlibLoader::instance();
    // Registered before loadAll(), so that the load has to carry the declaration over into the
    // registry it builds.
    QCOMPARE(registerProjectZpiCommands(project), 1);
    // The nostdlib folder is never created, so no library can come from this path.
    const int count = loader.loadAll(tmp.filePath(QStringLiteral("nostdlib")));
    // Removed before the first check, because a failing QCOMPARE leaves the function at once and
    // the folder would stay beside the test program for the next run. The checks below need only
    // the registry.
    QDir(extDir).removeRecursively();

    QCOMPARE(count, 32 + 1 + 1);
    const StdlibLibraryInfo hello = loader.libraryInfo(QStringLiteral("ext_hello"));
    QVERIFY(hello.external);
    QCOMPARE(hello.externalDir, QDir(extDir + "/hello").absolutePath());
    QCOMPARE(loader.commandInfo(QStringLiteral("问好")).cmd, QStringLiteral("问好"));
    QVERIFY(!loader.hasCommand(QStringLiteral("搁置")));
    // The project's declarations come back with every reload.
    QVERIFY(loader.commandInfo(QStringLiteral("IsWindow")).nativeDeclaration);

    // The project is cleared before the registry is emptied. Emptying alone would not do, since a
    // later reload would bring the project's declarations back.
    clearProjectZpiCommands();
    loader.update([](StdlibRegistry &r) { r = StdlibRegistry(); });
}

void TestExtLib::runtimeSourceInResources()
{
    // ZQ_SOURCE_DIR is a string literal that the preprocessor joins to the path. The file from the
    // source tree is compared with the text built into the program, so a copy that has fallen
    // behind fails here.
    QFile source(QStringLiteral(ZQ_SOURCE_DIR "/resources/runtime/zq_ext_invoke.cpp"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QString text = extInvokeRuntimeSource();
    QCOMPARE(text, QString::fromUtf8(source.readAll()));
    // This is the function that external commands call by default, so renaming it in the runtime
    // source without changing the loader's default would break their generated calls.
    QVERIFY(text.contains(QStringLiteral("std::wstring ZQ_Ext_Invoke_CallText(")));
    QVERIFY(text.contains(QStringLiteral("std::wstring ZQ_Ext_GetLastError()")));
}

QTEST_GUILESS_MAIN(TestExtLib)
#include "tst_extlib.moc"
