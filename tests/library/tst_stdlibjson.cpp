/*
 * Checks how the loader turns library.json and commands.json text into library and command
 * records. Each test writes its JSON into a temporary folder, hands the path to one of the two
 * static parse functions, and compares the filled-in record, the returned bool or the captured log
 * lines. Rules that vary by input sit in data tables, while file forms and warnings have functions
 * of their own. Strict mode belongs to the whole process, so one test starts this same executable
 * again with an environment variable set and reads the result from its output.
 */
#include "stdlibloader.h"
#include "stdlibtestsupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using StdlibTest::LogCapture;

// QtTest runs the private slots by itself: a slot named like a test plus "_data" fills the table,
// and the test then runs once for each row. The helpers stay outside the slots section so that
// they are not run as tests.
class TestStdlibJson : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void libraryJson_data();
    void libraryJson();
    void libraryJsonRejected_data();
    void libraryJsonRejected();
    void commandBinding_data();
    void commandBinding();
    void paramSpecs_data();
    void paramSpecs();
    void paramsForm();
    void commandsFileForms();
    void implicitBindingWarnedOnce();
    void strictModeInChildProcess();
    void strictModeChild();

private:
    QString write(const QString &name, const QByteArray &content);
    StdlibCommandInfo single(const QByteArray &commandObject);
    // Holds every JSON file of the run and is deleted with the test object.
    QTemporaryDir m_dir;
    // Raised before each use, so two files of the same name never overwrite each other: the first
    // library.json becomes "1_library.json".
    int m_serial = 0;
};

QString TestStdlibJson::write(const QString &name, const QByteArray &content)
{
    const QString path = m_dir.filePath(QStringLiteral("%1_%2").arg(++m_serial).arg(name));
    StdlibTest::writeFile(path, content);
    return path;
}

// Wraps one JSON object in an array, parses it as a whole commands file and returns the only
// command. A failed parse, or a list of any other size, gives a default-constructed record instead
// of stopping the test, so the caller learns of it only through the values it compares.
StdlibCommandInfo TestStdlibJson::single(const QByteArray &commandObject)
{
    QList<StdlibCommandInfo> list;
    const QString path = write(QStringLiteral("commands.json"), "[" + commandObject + "]");
    if (!StdlibLoader::parseCommandsJson(path, QStringLiteral("lib"), QStringLiteral("默认分类"),
                                         list)
        || list.size() != 1)
        return StdlibCommandInfo();
    return list.first();
}

void TestStdlibJson::initTestCase()
{
    // A failure here makes QtTest leave out the test functions, which could not write their files
    // anyway.
    QVERIFY(m_dir.isValid());
}

void TestStdlibJson::libraryJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");

    // Kept apart from the JSON because a raw string literal would take the escapes as plain text;
    // the row below joins the two.
    const QByteArray bom("\xEF\xBB\xBF");
    // Blanks are cut, the empty entry is dropped and a ".lib" ending goes in either letter case,
    // while the case of the rest stays: "GDIPLUS.LIB" gives "GDIPLUS".
    QTest::newRow("link libs normalised")
        << QByteArray(R"J({"name":"a","linkLibs":[" winmm ","","GDIPLUS.LIB","powrprof.lib"]})J")
        << "linkLibs" << QVariant(QStringList {"winmm", "GDIPLUS", "powrprof"});
    // The "defaults" rows compare display name, version and category, in that order. With only a
    // name given, the display name falls back to it.
    QTest::newRow("defaults") << QByteArray(R"J({"name":"a"})J") << "defaults"
                              << QVariant(QStringList {"a", "1.0.0", "扩展分类"});
    // An empty string counts as absent for the display name and the category.
    QTest::newRow("empty display name and category default")
        << QByteArray(R"J({"name":"a","displayName":"","category":"","version":"0.1.0"})J")
        << "defaults" << QVariant(QStringList {"a", "0.1.0", "扩展分类"});
    QTest::newRow("version of wrong type")
        << QByteArray(R"J({"name":"a","version":3})J") << "defaults"
        << QVariant(QStringList {"a", "1.0.0", "扩展分类"});
    QTest::newRow("byte-order mark")
        << bom + R"J({"name":"a","displayName":"显示名"})J"
        << "defaults" << QVariant(QStringList {"显示名", "1.0.0", "扩展分类"});
    // The expected list is both native lists joined, include folders first, so one row covers the
    // trimming of both.
    QTest::newRow("native lists trimmed") << QByteArray(
        R"J({"name":"a","nativeIncludeDirs":[" inc ",""],"runtimePrepend":[" x/y.h"]})J")
                                          << "native" << QVariant(QStringList {"inc", "x/y.h"});
    // This key sets the same flag as "noRuntimeCpp" in the next row.
    QTest::newRow("nativeBinaryOnly") << QByteArray(R"J({"name":"a","nativeBinaryOnly":true})J")
                                      << "noRuntimeCpp" << QVariant(true);
    QTest::newRow("noRuntimeCpp") << QByteArray(R"J({"name":"a","noRuntimeCpp":true})J")
                                  << "noRuntimeCpp" << QVariant(true);
    // A string is not converted to a bool, so "yes" leaves the flag off.
    QTest::newRow("noRuntimeCpp of wrong type")
        << QByteArray(R"J({"name":"a","noRuntimeCpp":"yes"})J") << "noRuntimeCpp"
        << QVariant(false);
    QTest::newRow("hidden") << QByteArray(R"J({"name":"a","hidden":true})J") << "hidden"
                            << QVariant(true);
}

void TestStdlibJson::libraryJson()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    StdlibLibraryInfo info;
    QVERIFY(StdlibLoader::parseLibraryJson(write(QStringLiteral("library.json"), json), info));
    // Stays invalid if a row names a field that no branch knows, and the comparison then fails
    // instead of passing by accident.
    QVariant actual;
    if (field == QLatin1String("linkLibs"))
        actual = info.linkLibs;
    else if (field == QLatin1String("defaults"))
        actual = QStringList {info.displayName, info.version, info.category};
    else if (field == QLatin1String("native"))
        actual = info.nativeIncludeDirs + info.runtimePrepend;
    else if (field == QLatin1String("noRuntimeCpp"))
        actual = info.noRuntimeCpp;
    else if (field == QLatin1String("hidden"))
        actual = info.hidden;
    QCOMPARE(actual, expected);
}

void TestStdlibJson::libraryJsonRejected_data()
{
    // A library needs a top-level object with a non-empty string as its name. The array row holds
    // a good object, but one level too deep.
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("no name") << QByteArray(R"J({"displayName":"x"})J");
    QTest::newRow("empty name") << QByteArray(R"J({"name":""})J");
    QTest::newRow("name not a string") << QByteArray(R"J({"name":5})J");
    QTest::newRow("array") << QByteArray(R"J([{"name":"a"}])J");
    QTest::newRow("broken") << QByteArray(R"J({"name":"a",)J");
}

void TestStdlibJson::libraryJsonRejected()
{
    QFETCH(QByteArray, json);
    StdlibLibraryInfo info;
    QVERIFY(!StdlibLoader::parseLibraryJson(write(QStringLiteral("library.json"), json), info));
    // This file cannot exist, since write() puts a number in front of every name it creates.
    QVERIFY(!StdlibLoader::parseLibraryJson(m_dir.filePath(QStringLiteral("missing.json")), info));
}

void TestStdlibJson::commandBinding_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("cppFunction");
    QTest::addColumn<QString>("cmd");
    QTest::addColumn<QString>("invoke");

    QTest::newRow("explicit function")
        << QByteArray(R"J({"name":"f","cppFunction":"ZQ_F"})J") << "ZQ_F"
        << ""
        << "ZQ_Ext_Invoke";
    // A class has no function of its own to name, so its "cppClass" lands in the cppFunction
    // field.
    QTest::newRow("class only") << QByteArray(
        R"J({"name":"HTTP类","type":"class","cppClass":"ZQ_HttpClass"})J")
                                << "ZQ_HttpClass"
                                << ""
                                << "ZQ_Ext_Invoke";
    // Without any binding the function is "ZQ_" plus the command name. The name here is plain
    // ASCII, which keeps the log empty as the test demands.
    QTest::newRow("implicit") << QByteArray(R"J({"name":"plain"})J") << "ZQ_plain"
                              << ""
                              << "ZQ_Ext_Invoke";
    // Once "dll" is given, the command's own "ZQ_X" gives way to the common call function, and the
    // command name stands in for the absent "cmd".
    QTest::newRow("dll overrides function")
        << QByteArray(R"J({"name":"取值","dll":" bin/x.dll ","cppFunction":"ZQ_X"})J")
        << "ZQ_Ext_Invoke_CallText"
        << "取值"
        << "ZQ_Ext_Invoke";
    // A DLL command is bound to the DLL: no implicit-binding warning (checked below).
    QTest::newRow("dll with cmd and invoke")
        << QByteArray(R"J({"name":"取值","dll":"x.dll","cmd":" get ","invoke":" Entry "})J")
        << "ZQ_Ext_Invoke_CallText"
        << "get"
        << "Entry";
}

void TestStdlibJson::commandBinding()
{
    QFETCH(QByteArray, command);
    QFETCH(QString, cppFunction);
    QFETCH(QString, cmd);
    QFETCH(QString, invoke);
    // Must exist before the parse, or the lines logged there would be missed.
    LogCapture log;
    const StdlibCommandInfo c = single(command);
    QCOMPARE(log.lines(), QStringList());
    QCOMPARE(c.cppFunction, cppFunction);
    QCOMPARE(c.cmd, cmd);
    QCOMPARE(c.invoke, invoke);
    // Library and category are the arguments passed by single(), as no row sets a category itself.
    QCOMPARE(c.library, QStringLiteral("lib"));
    QCOMPARE(c.category, QStringLiteral("默认分类"));
}

void TestStdlibJson::paramSpecs_data()
{
    QTest::addColumn<QString>("syntax");
    QTest::addColumn<QStringList>("specs"); // name|type|optional

    // Square brackets make a parameter optional. The default is not split off: "接受文件 = 真" as a
    // whole is the name.
    QTest::newRow("typed and optional default")
        << "注册(整数 窗口句柄, [逻辑 接受文件 = 真])"
        << QStringList {"窗口句柄|整数|0", "接受文件 = 真|逻辑|1"};
    QTest::newRow("array word") << "f(数组 列表)" << QStringList {"列表|数组|0"};
    // The type word 文本 is cut from the front without looking for a word end, so the rest, "数组 名单",
    // becomes the name.
    QTest::newRow("type words are plain prefixes")
        << "f(文本数组 名单)" << QStringList {"数组 名单|文本|0"};
    // A word in front of a blank is taken as the type even if it is unknown; a lone word is a name
    // of type 通用.
    QTest::newRow("unknown type before blank")
        << "f(HTTP类 客户端, 值)" << QStringList {"客户端|HTTP类|0", "值|通用|0"};
    QTest::newRow("brackets on second line")
        << "对象.设置协议头\n对象.设置协议头 (文本 头名称, 文本 值)"
        << QStringList {"头名称|文本|0", "值|文本|0"};
    // The comma inside 回调(x, y) does not split the list, the inner brackets vanish from the name,
    // and "..." gives no parameter.
    QTest::newRow("variadic and nested brackets")
        << "f(整数 a, 通用 回调(x, y), ...)" << QStringList {"a|整数|0", "回调x, y|通用|0"};
    QTest::newRow("no brackets") << "f 整数 a" << QStringList {};
    QTest::newRow("close before open") << "f) (" << QStringList {};
    QTest::newRow("empty list") << "f()" << QStringList {};
}

void TestStdlibJson::paramSpecs()
{
    QFETCH(QString, syntax);
    QFETCH(QStringList, specs);
    // Built as an object so that the line break in one of the syntax texts is escaped properly in
    // the JSON.
    QJsonObject o {{"name", "f"}, {"cppFunction", "ZQ_f"}, {"syntax", syntax}};
    const StdlibCommandInfo c = single(QJsonDocument(o).toJson(QJsonDocument::Compact));
    QStringList actual;
    for (const StdlibParamInfo &p : c.paramSpecs)
        actual << QStringLiteral("%1|%2|%3").arg(p.name, p.type).arg(p.optional ? 1 : 0);
    QCOMPARE(actual, specs);
}

void TestStdlibJson::paramsForm()
{
    // Without "parameters" and "syntax" both are made from "params": a description follows the
    // name after a colon, a type goes before the name and a default after an equals sign.
    StdlibCommandInfo c = single(R"J({"name":"画框","cppFunction":"ZQ_Box","params":[
        {"name":"x","type":"整数","default":"0","description":"宽度"},
        {"name":"y","type":"整数"}]})J");
    QCOMPARE(c.parameters, (QStringList {"x: 宽度", "y"}));
    QCOMPARE(c.syntax, QStringLiteral("画框(整数 x = 0, 整数 y)"));

    // "parameters" wins over "params"; a given syntax stays.
    c = single(R"J({"name":"JSON解析","cppFunction":"ZQ_JSON_Parse","syntax":"JSON解析(文本 t)",
        "parameters":["t: 文本", ""],"params":[{"name":"q","type":"文本"}]})J");
    // The empty entry is kept here, unlike in link libraries and aliases.
    QCOMPARE(c.parameters, (QStringList {"t: 文本", ""}));
    QCOMPARE(c.syntax, QStringLiteral("JSON解析(文本 t)"));

    // With a syntax but no "parameters", the names still come from "params" and only the syntax is
    // left alone.
    c = single(
        R"J({"name":"g","cppFunction":"ZQ_g","syntax":"g(整数 a)","params":[{"name":"q","type":"文本"}]})J");
    QCOMPARE(c.parameters, QStringList {"q"});
    QCOMPARE(c.syntax, QStringLiteral("g(整数 a)"));
}

void TestStdlibJson::commandsFileForms()
{
    QList<StdlibCommandInfo> list;
    const QString wrapped
        = write(QStringLiteral("commands.json"),
                R"J({"commands":[{"name":"a","cppFunction":"ZQ_a"},{"description":"no name"},
                                     {"name":"b","cppFunction":"ZQ_b","category":"自己","aliases":[" b2 ",""]}]})J");
    QVERIFY(StdlibLoader::parseCommandsJson(wrapped, QStringLiteral("k"), QStringLiteral("默认"),
                                            list));
    // Three entries are given; the one without a name is passed over and does not fail the file.
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(1).category, QStringLiteral("自己"));
    QCOMPARE(list.at(1).aliases, QStringList {"b2"});

    // Emptied so that the next check does not depend on whether parsing clears the list it is
    // handed.
    list.clear();
    // An object without "commands" is a valid file with nothing in it, whereas broken JSON and a
    // missing file, tested next, are failures.
    QVERIFY(StdlibLoader::parseCommandsJson(write(QStringLiteral("c.json"), R"J({"other":1})J"),
                                            QStringLiteral("k"), QString(), list));
    QVERIFY(list.isEmpty());
    QVERIFY(!StdlibLoader::parseCommandsJson(write(QStringLiteral("c.json"), "[{"),
                                             QStringLiteral("k"), QString(), list));
    QVERIFY(!StdlibLoader::parseCommandsJson(m_dir.filePath(QStringLiteral("none.json")),
                                             QStringLiteral("k"), QString(), list));
}

void TestStdlibJson::implicitBindingWarnedOnce()
{
    // Strict mode fails a file with such a binding, so the checks below hold in normal mode only.
    if (isStrictStdlibJson())
        QSKIP("normal mode only");
    // Only the first of the five may warn. The others are a method, a name starting with "#", an
    // ASCII name and a command with an explicit function.
    const QString path = write(QStringLiteral("commands.json"),
                               R"J([{"name":"取随机数"},{"name":"成员","type":"method"},
                                   {"name":"#常量"},{"name":"ascii_only"},{"name":"有绑定","cppFunction":"ZQ_B"}])J");
    // Placed outside the loop so that it collects the lines of all three parses; one line in total
    // shows that repeats stay silent.
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        QList<StdlibCommandInfo> list;
        QVERIFY(StdlibLoader::parseCommandsJson(path, QStringLiteral("onceLib"), QString(), list));
        QCOMPARE(list.size(), 5);
        QCOMPARE(list.first().cppFunction, QStringLiteral("ZQ_取随机数"));
    }
    QCOMPARE(log.lines(),
             QStringList {QStringLiteral(
                 "StdlibLoader: [onceLib] command \"取随机数\" relies on implicit cpp binding "
                 "\"ZQ_取随机数\"; add explicit ASCII \"cppFunction\" (or \"cppClass\" for "
                 "types) in commands.json.")});
}

void TestStdlibJson::strictModeInChildProcess()
{
    if (isStrictStdlibJson())
        QSKIP("this is the child");
    // Strict mode is read once per process, so it is checked in a fresh one.
    QProcess child;
    // The given environment replaces the inherited one, so the child needs a copy of everything,
    // not just the new variable.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZPP_STRICT_STDLIB_JSON"), QStringLiteral("YES"));
    child.setProcessEnvironment(env);
    // The argument is a QtTest function name and limits the child to that one test.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("strictModeChild")});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray output = child.readAllStandardOutput();
    QVERIFY2(child.exitCode() == 0, output.constData());
    // The exit code is 0 for a skipped test as well, so only this line proves that the child
    // really ran in strict mode.
    QVERIFY(output.contains("PASS   : TestStdlibJson::strictModeChild"));
}

void TestStdlibJson::strictModeChild()
{
    // This is an ordinary slot, so the normal run reaches it too and skips it here.
    if (!isStrictStdlibJson())
        QSKIP("runs in the strict child process");
    QList<StdlibCommandInfo> list;
    const QString classes
        = write(QStringLiteral("commands.json"),
                R"J([{"name":"a","cppFunction":"ZQ_a"},{"name":"甲类","type":"class"},
                                      {"name":"b","cppFunction":"ZQ_b"}])J");
    {
        // Ends with the block, which keeps its lines apart from those counted by the second
        // capture.
        LogCapture log;
        QVERIFY(!StdlibLoader::parseCommandsJson(classes, QStringLiteral("k"), QString(), list));
        QCOMPARE(log.count(QStringLiteral("class command missing cppClass: 甲类 in")), 1);
    }
    // Two of the three commands are well bound, yet only one is listed: "a" was added before the
    // parse gave up at 甲类, and "b" after it was not.
    QCOMPARE(list.size(), 1);

    list.clear();
    const QString implicit = write(QStringLiteral("commands.json"),
                                   R"J([{"name":"a","cppFunction":"ZQ_a"},{"name":"隐式"}])J");
    LogCapture log;
    QVERIFY(!StdlibLoader::parseCommandsJson(implicit, QStringLiteral("k"), QString(), list));
    QCOMPARE(list.size(), 1);
    QCOMPARE(log.count(QStringLiteral("relies on implicit cpp binding")), 1);
    // The message carries the full path, so the count is tied to this very file.
    QCOMPARE(log.count(QStringLiteral("Strict mode (ZPP_STRICT_STDLIB_JSON=1): failing parse of ")
                       + implicit),
             1);
}

// Needs an application object but no display; the object also supplies the path from which the
// child process is started.
QTEST_GUILESS_MAIN(TestStdlibJson)
#include "tst_stdlibjson.moc"
