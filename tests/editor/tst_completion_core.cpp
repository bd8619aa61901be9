/*
 * Checks the data behind completion: the fixed name lists, the filling of an AutoCompleter from
 * commands, classes, constants, snippets and component tables, and the scoring and sorting of
 * candidates. A fixture catalogue and a fixture registry are set up once and shared by all tests,
 * so a test that swaps the catalogue has to put it back. Most tests create their own completer,
 * fill it with the loader they are about, or set its lists by hand, and compare the public lists.
 * The scoring tests need no loading at all, because the names are passed in.
 */
#include "apppaths.h"
#include "autocompleter.h"
#include "completiontestsupport.h"
#include "editornamelists.h"
#include "snippetmanager.h"
#include "stdlibtestsupport.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace CompletionTest;

namespace {

// "name:score" per item, in order.
QStringList scored(const QList<CompletionItem> &items)
{
    QStringList out;
    for (const CompletionItem &item : items)
        out.append(item.name + QLatin1Char(':') + QString::number(item.score));
    return out;
}

} // namespace

// The completer's name lists, where they come from, the component tables and the scoring.
class TestCompletionCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void editorNameLists();
    void isMethodMember_data();
    void isMethodMember();
    void splitMembersByKindEmptiesItsOutputs();
    void levenshteinDistance_data();
    void levenshteinDistance();

    void registryNames();
    void fixedListsAndTypes();
    void catalogueConstants();
    void readCatalogueConstantsOfOneFile();
    void looseCatalogueInTheWorkingFolderIsIgnored();
    void snippetsOfTheStore();

    void componentMemberCounts_data();
    void componentMemberCounts();
    void componentTables();

    void matchCandidates_data();
    void matchCandidates();
    void noPinyinNamesAndExternalFlag();
    void supplementaryPassForFunctions();
    void equalScoresByLengthThenCodeUnits();
};

void TestCompletionCore::initTestCase()
{
    // The expected names and counts in the loading tests refer to these fixtures, not to the
    // catalogue shipped with the program.
    useFixtureCatalogue();
    loadFixtureRegistry();
}

void TestCompletionCore::cleanupTestCase()
{
    useCatalogue({});
}

void TestCompletionCore::editorNameLists()
{
    const QStringList properties = propertyNameList();
    const QStringList eventNames = eventNameList();
    const QStringList controls = controlTypeNameList();
    QCOMPARE(properties.size(), 194);
    QCOMPARE(eventNames.size(), 35);
    QCOMPARE(controls.size(), 26);
    // A set drops repeated names, so equal sizes prove that the list has no duplicates.
    for (const QStringList *list : {&properties, &eventNames, &controls})
        QCOMPARE(QSet<QString>(list->cbegin(), list->cend()).size(), list->size());

    // Fixed positions catch a name that was moved or exchanged, which the total count alone would
    // miss.
    QCOMPARE(properties.at(63), QStringLiteral("值"));
    QCOMPARE(properties.at(62), QStringLiteral("组名"));
    QCOMPARE(properties.first(), QStringLiteral("名称"));
    QCOMPARE(properties.last(), QStringLiteral("添加刻度()"));
    // Properties first, then the methods with their empty argument lists.
    QCOMPARE(properties.at(111), QStringLiteral("平滑"));
    // The first method stands at index 112, so indexes 0 to 111 are the 112 properties and the
    // remaining 82 of the 194 entries are methods.
    QCOMPARE(properties.at(112), QStringLiteral("刷新()"));
    // A word may be present in both forms, as 置顶 is. 失去焦点 exists here only as a method, and its
    // bare form belongs to the events.
    QVERIFY(properties.contains(QStringLiteral("置顶")));
    QVERIFY(properties.contains(QStringLiteral("置顶()")));
    QVERIFY(properties.contains(QStringLiteral("失去焦点()")));
    QVERIFY(!properties.contains(QStringLiteral("失去焦点")));
    QVERIFY(eventNames.contains(QStringLiteral("失去焦点")));
    // The list has 35 names, so this compares exactly the last three.
    QCOMPARE(eventNames.mid(32), words(u"滑块移动 滑块按下 滑块释放"));
    QVERIFY(controls.contains(QStringLiteral("滑动条")));
    QCOMPARE(controls.at(19), QStringLiteral("选项卡"));
    QCOMPARE(controls.last(), QStringLiteral("窗口"));
    QVERIFY(properties.contains(QStringLiteral("选项卡位置")));
    QVERIFY(properties.contains(QStringLiteral("主窗口")));

    // A caller's copy is its own.
    QStringList copy = propertyNameList();
    copy.clear();
    QCOMPARE(propertyNameList().size(), 194);
}

void TestCompletionCore::isMethodMember_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("method");
    QTest::newRow("parameter list") << QStringLiteral("加载图片()") << true;
    QTest::newRow("full-width parenthesis") << QStringLiteral("刷新（）") << true;
    // The verb 取 needs at least two characters behind it: 取值 is a property, while 取文本 in the next
    // row is a method.
    QTest::newRow("取 of two characters") << QStringLiteral("取值") << false;
    QTest::newRow("取 longer") << QStringLiteral("取文本") << true;
    QTest::newRow("取 alone") << QStringLiteral("取") << false;
    QTest::newRow("显示 verb") << QStringLiteral("显示文本") << true;
    QTest::newRow("设置 verb") << QStringLiteral("设置焦点") << true;
    QTest::newRow("是否选中 verb") << QStringLiteral("是否选中") << true;
    QTest::newRow("开始 verb") << QStringLiteral("开始编辑") << true;
    // The beginning 是否 does not make a method by itself; 是否选中 above is one, and this name and the
    // next are not.
    QTest::newRow("是否最大化") << QStringLiteral("是否最大化") << false;
    QTest::newRow("是否可见") << QStringLiteral("是否可见") << false;
    QTest::newRow("背景颜色") << QStringLiteral("背景颜色") << false;
    QTest::newRow("选中") << QStringLiteral("选中") << false;
    QTest::newRow("当前值") << QStringLiteral("当前值") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestCompletionCore::isMethodMember()
{
    QFETCH(QString, name);
    QFETCH(bool, method);
    // The leading "::" is needed because the test function of the same name hides the free
    // function inside this class.
    QCOMPARE(::isMethodMember(name), method);
}

void TestCompletionCore::splitMembersByKindEmptiesItsOutputs()
{
    // Both lists start with an old entry, so an implementation that only appended would be caught.
    QStringList properties {QStringLiteral("旧")};
    QStringList methods {QStringLiteral("旧()")};
    // None of these names has parentheses; the split rests on the words alone and keeps the input
    // order within each list.
    splitMembersByKind(words(u"名称 文本 清空 加载文件 取行数"), properties, methods);
    QCOMPARE(properties, words(u"名称 文本"));
    QCOMPARE(methods, words(u"清空 加载文件 取行数"));
}

void TestCompletionCore::levenshteinDistance_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("distance");
    // Against an empty text the distance is the length of the other one, since each character has
    // to be inserted.
    QTest::newRow("empty first") << QString() << QStringLiteral("abc") << 3;
    QTest::newRow("empty second") << QStringLiteral("abc") << QString() << 3;
    QTest::newRow("case counts") << QStringLiteral("Abc") << QStringLiteral("abc") << 1;
    QTest::newRow("one character") << QStringLiteral("按钮") << QStringLiteral("按扭") << 1;
    QTest::newRow("equal") << QStringLiteral("按钮") << QStringLiteral("按钮") << 0;
    // Three steps: k becomes s, e becomes i, and g is added at the end.
    QTest::newRow("insert and substitute")
        << QStringLiteral("kitten") << QStringLiteral("sitting") << 3;
}

void TestCompletionCore::levenshteinDistance()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, distance);
    // Qualified for the same reason as in isMethodMember(): the test function's name would hide
    // the free one.
    QCOMPARE(::levenshteinDistance(a, b), distance);
}

void TestCompletionCore::registryNames()
{
    AutoCompleter completer;
    completer.loadCompletionSources();

    // Commands: cut before "(", nothing for a name that begins with "(", no hidden library, no
    // class.
    QVERIFY(completer.functions.contains(QStringLiteral("测试命令")));
    QVERIFY(!completer.functions.contains(QStringLiteral("测试命令(整数 甲)")));
    QVERIFY(!completer.functions.contains(QString()));
    QVERIFY(!completer.functions.contains(QStringLiteral("别名甲")));
    QVERIFY(!completer.functions.contains(QStringLiteral("隐藏命令")));
    QVERIFY(!completer.functions.contains(QStringLiteral("测试类")));
    QVERIFY(completer.functions.contains(QStringLiteral("工具命令")));
    // The record's command names without its "#" constants, then the registry's.
    QStringList recordCommands;
    // The expected start of the function list is rebuilt from the catalogue itself, so the
    // comparison covers both the order and the removal of constants without repeating the names
    // here.
    for (const QString &name : builtinNameCatalogue().commandNames) {
        if (!name.startsWith(QLatin1Char('#')))
            recordCommands.append(name);
    }
    QCOMPARE(completer.functions.mid(0, recordCommands.size()), recordCommands);
    QVERIFY(!completer.functions.contains(QStringLiteral("#红色")));
    QVERIFY(completer.constants.contains(QStringLiteral("#红色")));
    QCOMPARE(completer.functions.count(QStringLiteral("输出")), 1);

    // A name that begins with "(" adds nothing itself, but its aliases keep their marks.
    for (const char16_t *name : {u"别名甲", u"静默命令", u"静默别名"})
        QVERIFY2(completer.noPinyinNames.contains(QString::fromUtf16(name)),
                 qPrintable(QString::fromUtf16(name)));
    QVERIFY(!completer.noPinyinNames.contains(QString()));
    QVERIFY(!completer.noPinyinNames.contains(QStringLiteral("静默别名(整数 x)")));
    // An external command is not automatically exempt from matching by initials; the two marks are
    // kept in separate sets.
    QVERIFY(!completer.noPinyinNames.contains(QStringLiteral("外部命令")));
    // By category and by an "ext_" library key; aliases too, cut the same way.
    for (const char16_t *name : {u"外部命令", u"外部别名", u"工具命令", u"工具别名"})
        QVERIFY2(completer.externalNames.contains(QString::fromUtf16(name)),
                 qPrintable(QString::fromUtf16(name)));
    QVERIFY(!completer.externalNames.contains(QStringLiteral("测试命令")));

    // Classes: types, with their members under the class name in command-key order, "Class."
    // removed.
    for (const char16_t *name : {u"测试类", u"空类", u"隐藏类", u"面板类"})
        QVERIFY2(completer.types.contains(QString::fromUtf16(name)),
                 qPrintable(QString::fromUtf16(name)));
    // A member whose prefix is not the class name is kept as well, and the order is that of the
    // command keys, not of declaration.
    QCOMPARE(completer.typeMembers.value(QStringLiteral("测试类")), words(u"别的前缀 取长度"));
    QCOMPARE(completer.typeMembers.value(QStringLiteral("隐藏类")), words(u"成员"));
    // A class without members is still offered as a type but gets no entry here, so contains()
    // tells it apart from a class with members.
    QVERIFY(!completer.typeMembers.contains(QStringLiteral("空类")));
    QCOMPARE(completer.typeMembers.value(QStringLiteral("面板类")), words(u"专有"));
    // The component list of Panel is written after the classes and wins.
    QCOMPARE(completer.typeMembers.value(QStringLiteral("Panel")),
             commonMemberNames() + words(u"背景颜色"));
}

void TestCompletionCore::fixedListsAndTypes()
{
    AutoCompleter completer;
    completer.loadCompletionSources();
    QCOMPARE(completer.keywords, languageKeywords());
    QCOMPARE(completer.componentTypes, controlTypeNameList());
    // Only the first 14 entries are fixed. Class names from the registry are in the same list, so
    // its full size is not compared here.
    QCOMPARE(
        completer.types.mid(0, 14),
        words(u"整数 长整数 小数 单浮点 双浮点 文本 逻辑 数组 二维数组 三维数组 字节集 通用 空 "
              u"变量"));
    QCOMPARE(completer.events, eventNameList());
    QCOMPARE(completer.snippets.size(), 19);
    QCOMPARE(completer.snippets.value(QStringLiteral("当")),
             QStringLiteral("当 (条件) {\n    \n}"));
    // Two names lead to the same snippet text; changing only one of them breaks this.
    QCOMPARE(completer.snippets.value(QStringLiteral("数组遍历")),
             completer.snippets.value(QStringLiteral("遍历")));
    QCOMPARE(completer.snippets.value(QStringLiteral("弹窗")), QStringLiteral("弹窗(\"内容\")"));
    QVERIFY(completer.snippets.value(QStringLiteral("HTTP下载模板"))
                .contains(QStringLiteral("file.zip\", \"D:/下载/file.zip\", &下载进度)")));

    // A second fill gives the same lists.
    const QStringList functions = completer.functions;
    // The lists are copied before the second fill. A loader that appended without clearing or
    // checking would double entries and differ from these copies.
    const QStringList constants = completer.constants;
    const QStringList types = completer.types;
    const QMap<QString, QStringList> members = completer.typeMembers;
    const QMap<QString, QStringList> typeEvents = completer.typeEvents;
    const QMap<QString, QString> snippets = completer.snippets;
    const QSet<QString> noPinyin = completer.noPinyinNames;
    const QSet<QString> external = completer.externalNames;
    completer.loadCompletionSources();
    QCOMPARE(completer.functions, functions);
    QCOMPARE(completer.constants, constants);
    QCOMPARE(completer.types, types);
    QCOMPARE(completer.typeMembers, members);
    QCOMPARE(completer.typeEvents, typeEvents);
    QCOMPARE(completer.snippets, snippets);
    QCOMPARE(completer.noPinyinNames, noPinyin);
    QCOMPARE(completer.externalNames, external);
    // Taken after the second fill, so these sizes also show that neither list grew.
    QCOMPARE(completer.genericMembers.size(), 16);
    QCOMPARE(completer.keywords.size(), 40);
}

void TestCompletionCore::catalogueConstants()
{
    AutoCompleter completer;
    completer.loadCompletionSources();
    // 109 constants are fixed, at indexes 0 to 108, and the fixture catalogue adds three new ones
    // behind them.
    QCOMPARE(completer.constants.size(), 109 + 3);
    QCOMPARE(completer.constants.first(), QStringLiteral("#编码_UTF8"));
    QCOMPARE(completer.constants.at(8), QStringLiteral("#信息"));
    QCOMPARE(completer.constants.at(108), QStringLiteral("#E"));
    // The catalogue's names not yet present, in file order, each once.
    QCOMPARE(completer.constants.mid(109), words(u"#新常量 #带空格 #后来的"));
    // This name is both in the fixed list and in the fixture catalogue, and must not be added a
    // second time.
    QCOMPARE(completer.constants.count(QStringLiteral("#编码_UTF8")), 1);
    QCOMPARE(completer.constants.count(QStringLiteral("#红色")), 1);
}

void TestCompletionCore::readCatalogueConstantsOfOneFile()
{
    QTemporaryDir temp;
    const QString noConstants = temp.filePath(QStringLiteral("plain.json"));
    // A valid catalogue with a command but no name that begins with "#".
    StdlibTest::writeFile(noConstants, R"({"commands": [{"name": "输出"}]})");
    const QString broken = temp.filePath(QStringLiteral("broken.json"));
    StdlibTest::writeFile(broken, "{\"commands\": [");

    AutoCompleter completer;
    // One constant is present beforehand, to show that reading a file adds to the list and does
    // not replace it.
    completer.constants = words(u"#红色");
    QVERIFY(completer.readCatalogueConstants(dataPath(QStringLiteral("catalogue.json"))));
    QCOMPARE(completer.constants, words(u"#红色 #编码_UTF8 #新常量 #带空格 #后来的"));
    // The return value tells whether the file could be read, not whether it contributed anything:
    // this one succeeds and the size stays 5.
    QVERIFY(completer.readCatalogueConstants(noConstants));
    QCOMPARE(completer.constants.size(), 5);

    // The expected warning has to be announced before the call that causes it, and Qt Test fails
    // the function if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("JSON parse error")));
    QVERIFY(!completer.readCatalogueConstants(broken));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot open file")));
    QVERIFY(!completer.readCatalogueConstants(temp.filePath(QStringLiteral("absent.json"))));
    // Both failed reads left the list as it was, so a bad file does not cost the constants already
    // collected.
    QCOMPARE(completer.constants.size(), 5);
}

// The IDE may be started from any folder: a catalogue lying there must not feed completion.
void TestCompletionCore::looseCatalogueInTheWorkingFolderIsIgnored()
{
    QTemporaryDir work;
    const QByteArray loose = R"({"commands": [{"name": "#不该出现"}, {"name": "不该出现的命令"}]})";
    // One copy lies in the later working folder and one in its parent, so a relative look-up is
    // caught both directly and one level up.
    StdlibTest::writeFile(work.filePath(QStringLiteral("resources/commands/builtin_commands.json")),
                          loose);
    StdlibTest::writeFile(
        work.filePath(QStringLiteral("sub/resources/commands/builtin_commands.json")), loose);
    // Remembered because the working folder belongs to the whole process, and the other tests
    // should not run inside a directory that is deleted at the end of this one.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work.filePath(QStringLiteral("sub"))));
    // No build tree above the program's folder either: what remains is the resource copy.
    ZQ::setApplicationDirPathForTests(work.filePath(QStringLiteral("x/y/z/bin")));
    StdlibLoader::instance().setDeveloperFolderSearch(false);
    useCatalogue({});

    AutoCompleter completer;
    completer.loadCompletionSources();
    // Copied now, because the fixture catalogue is put back before the comparisons and the record
    // would then name a different source.
    const QString used = builtinCommandCatalogue().sourcePath;
    QVERIFY(QDir::setCurrent(previous));
    ZQ::setApplicationDirPathForTests(QString());
    // Folder, application path and catalogue are restored before the comparisons below. A failing
    // comparison returns from the function at once, and the following tests would otherwise run
    // with this setup.
    useFixtureCatalogue();

    QCOMPARE(used, builtinCommandsResourcePath());
    QVERIFY(!completer.constants.contains(QStringLiteral("#不该出现")));
    QVERIFY(!completer.functions.contains(QStringLiteral("不该出现的命令")));
    // The program's own catalogue was read instead.
    QVERIFY(completer.constants.size() > 109);
    // This command shows that a real catalogue was loaded. Without such a check, an empty result
    // would also satisfy the two negative checks above.
    QVERIFY(completer.functions.contains(QStringLiteral("列表视图.单击")));
}

void TestCompletionCore::snippetsOfTheStore()
{
    SnippetManager store(QString {});
    CodeSnippet own;
    own.name = QStringLiteral("我的片段");
    own.content = QStringLiteral("输出(\"我的\")");
    QVERIFY(store.addSnippet(own));
    CodeSnippet replaced;
    // Same name as one of the fixed snippets, to see which of the two texts ends up in the
    // completer.
    replaced.name = QStringLiteral("当");
    replaced.content = QStringLiteral("当 (真) {\n}");
    QVERIFY(store.addSnippet(replaced));

    AutoCompleter completer;
    completer.loadCompletionSources(&store);
    QCOMPARE(completer.snippets.value(QStringLiteral("我的片段")), own.content);
    // The store is applied over the fixed snippets, so the user's text for an existing name wins.
    QCOMPARE(completer.snippets.value(QStringLiteral("当")), replaced.content);
    QCOMPARE(completer.snippets.value(QStringLiteral("循环范围")),
             QStringLiteral("整数 计数 = 0\n循环(计数, 1, 10) {\n    输出(计数)\n}"));
    // Goes through the whole store, so a snippet lost on the way is reported by its name.
    for (const CodeSnippet &snippet : store.allSnippets())
        QVERIFY2(completer.snippets.contains(snippet.name), qPrintable(snippet.name));
}

void TestCompletionCore::componentMemberCounts_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("members");
    QTest::addColumn<int>("events"); // 0: no event list
    // The first key is the reference and the others must give the same list. The 22 rows hold 47
    // keys in total, and the 16 rows with events hold 35; componentTables() expects these two
    // sums.
    QTest::newRow("Window") << QStringLiteral("Window 窗口 主窗口") << 50 << 25;
    QTest::newRow("Button") << QStringLiteral("Button 按钮") << 34 << 12;
    QTest::newRow("Label") << QStringLiteral("Label 标签") << 27 << 11;
    QTest::newRow("TextBox") << QStringLiteral("TextBox 文本框") << 39 << 13;
    QTest::newRow("TextArea") << QStringLiteral("TextArea 多行文本框") << 42 << 13;
    QTest::newRow("RichEdit") << QStringLiteral("RichEdit 富文本框") << 28 << 13;
    QTest::newRow("VirtualTextBox") << QStringLiteral("VirtualTextBox 超级文本框") << 47 << 14;
    QTest::newRow("CheckBox") << QStringLiteral("CheckBox 复选框") << 20 << 12;
    QTest::newRow("RadioButton") << QStringLiteral("RadioButton 单选框 单选按钮") << 15 << 12;
    QTest::newRow("ComboBox") << QStringLiteral("ComboBox 下拉框 下拉列表") << 28 << 16;
    QTest::newRow("ListBox") << QStringLiteral("ListBox 列表框") << 27 << 13;
    QTest::newRow("ProgressBar") << QStringLiteral("ProgressBar 进度条") << 34 << 12;
    QTest::newRow("Slider") << QStringLiteral("Slider 滑块") << 27 << 15;
    QTest::newRow("GroupBox") << QStringLiteral("GroupBox 分组框") << 12 << 0;
    QTest::newRow("Panel") << QStringLiteral("Panel 面板") << 10 << 0;
    QTest::newRow("DrawingCanvas") << QStringLiteral("DrawingCanvas 画布") << 15 << 0;
    QTest::newRow("PictureBox") << QStringLiteral("PictureBox 图片框") << 16 << 0;
    QTest::newRow("TreeView") << QStringLiteral("TreeView 树形视图") << 48 << 20;
    QTest::newRow("ListView") << QStringLiteral("ListView 列表视图") << 51 << 17;
    QTest::newRow("TabWidget") << QStringLiteral("TabWidget 选项卡") << 40 << 16;
    QTest::newRow("DatePicker") << QStringLiteral("DatePicker 日期选择器") << 14 << 0;
    QTest::newRow("TimePicker") << QStringLiteral("TimePicker 时间选择器") << 13 << 0;
}

void TestCompletionCore::componentMemberCounts()
{
    QFETCH(QString, keys);
    QFETCH(int, members);
    QFETCH(int, events);
    AutoCompleter completer;
    // The two component loaders work without loadCompletionSources(), so these counts do not
    // depend on the fixture catalogue.
    completer.loadComponentMembers();
    completer.loadComponentEvents();
    const QStringList keyList = keys.split(QLatin1Char(' '));
    const QStringList first = completer.typeMembers.value(keyList.first());
    QCOMPARE(first.size(), members);
    // A repeated member would make the set smaller than the expected count.
    QCOMPARE(QSet<QString>(first.cbegin(), first.cend()).size(), members);
    for (const QString &key : keyList) {
        QCOMPARE(completer.typeMembers.value(key), first);
        // For a type without events the key is absent, and value() then returns an empty list with
        // size 0.
        QCOMPARE(completer.typeEvents.value(key).size(), events);
        // Every event list starts with the 11 common events. Label has 11 in all and therefore
        // nothing of its own, while Button adds one.
        if (events > 0)
            QCOMPARE(completer.typeEvents.value(key).mid(0, 11), commonEventNames());
    }
}

void TestCompletionCore::componentTables()
{
    AutoCompleter completer;
    // An entry from elsewhere, such as a registered class, has to survive the loading of the
    // component tables.
    completer.typeMembers.insert(QStringLiteral("自带"), words(u"甲"));
    completer.loadComponentMembers();
    completer.loadComponentEvents();
    // 47 component keys and the entry made by hand above.
    QCOMPARE(completer.typeMembers.size(), 47 + 1);
    QCOMPARE(completer.typeEvents.size(), 35);
    QCOMPARE(completer.typeMembers.value(QStringLiteral("自带")), words(u"甲"));

    QCOMPARE(completer.typeMembers.value(QStringLiteral("主窗口")).mid(0, 3),
             words(u"名称 标题 左边"));
    QCOMPARE(completer.typeMembers.value(QStringLiteral("Window")).last(),
             QStringLiteral("开始拖动"));
    // The nine common members and these six make the 15 expected for RadioButton in
    // componentMemberCounts_data().
    QCOMPARE(completer.typeMembers.value(QStringLiteral("单选按钮")),
             commonMemberNames() + words(u"文本 提示文本 字体名称 字体大小 选中 标题"));
    QCOMPARE(completer.typeMembers.value(QStringLiteral("下拉框")).mid(0, 6),
             words(u"名称 左边 顶边 宽度 可见 启用"));
    // A component's member list may contain an event name too, so members and events are not
    // disjoint.
    QVERIFY(completer.typeMembers.value(QStringLiteral("按钮")).contains(QStringLiteral("单击")));
    // The canvas has 15 members, so this compares the last three, which are drawing methods with
    // their parentheses.
    QCOMPARE(completer.typeMembers.value(QStringLiteral("画布")).mid(12),
             words(u"写文字() 清空绘制() 重画()"));
    // An alias is not copied into the member table. It has to be resolved to its component type
    // first, as the next line does.
    QVERIFY(!completer.typeMembers.contains(QStringLiteral("密码框")));
    QCOMPARE(componentTypeAliases().value(QStringLiteral("密码框")), QStringLiteral("TextBox"));
    QCOMPARE(componentTypeAliases().size(), 28);
    QVERIFY(!componentTypeAliases().contains(QStringLiteral("主窗口")));
    QCOMPARE(componentTypeAliases().value(QStringLiteral("日历")), QStringLiteral("DatePicker"));

    QVERIFY(completer.typeEvents.value(QStringLiteral("画布")).isEmpty());
    QVERIFY(completer.typeEvents.value(QStringLiteral("DrawingCanvas")).isEmpty());
    QCOMPARE(completer.typeEvents.value(QStringLiteral("多行文本框")),
             commonEventNames() + words(u"内容改变 回车"));
    // Skips the 11 common events; the five left make up the 16 of the TabWidget row.
    QCOMPARE(completer.typeEvents.value(QStringLiteral("选项卡")).mid(11),
             words(u"选项卡切换 选项改变 页改变 切换 选项卡切换前"));

    QCOMPARE(
        completer.genericMembers,
        words(u"名称 文本 标题 宽度 高度 左边 顶边 可见 启用 背景色 背景颜色 文字颜色 字体名称 "
              u"字体大小 粗体 提示文本"));
    // Loading again must not add the 16 generic members a second time.
    completer.loadComponentMembers();
    QCOMPARE(completer.genericMembers.size(), 16);
    QCOMPARE(completer.events, eventNameList());
}

void TestCompletionCore::matchCandidates_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected"); // name:score in list order

    // An empty query gives every name 50 and keeps the input order. 本 stays before 按 here,
    // although sortByScore() would exchange them.
    QTest::newRow("empty query offers all")
        << words(u"本 按 ab") << QString() << words(u"本:50 按:50 ab:50");
    // The abbreviation jx is tied to this one name. It is not made of the initials, and the
    // shorter 插入 does not match it.
    QTest::newRow("fixed abbreviation")
        << words(u"急速插入 插入") << QStringLiteral("jx") << words(u"急速插入:99");
    QTest::newRow("ht: equal initials and drawing names")
        << words(u"绘图 绘图_画线") << QStringLiteral("ht") << words(u"绘图:100 绘图_画线:88");
    // A prefix match scores 95 minus the characters that are left over: abcd has two more than ab,
    // which gives 93.
    QTest::newRow("prefix by length")
        << words(u"abcd") << QStringLiteral("ab") << words(u"abcd:93");
    QTest::newRow("case ignored") << words(u"Ab") << QStringLiteral("ab") << words(u"Ab:100");
    QTest::newRow("initials equal")
        << words(u"取文本长度") << QStringLiteral("QWBCD") << words(u"取文本长度:100");
    // The initials are qwbcd, so qwb is a true prefix of them and scores 88, below the 100 for all
    // initials in the row above.
    QTest::newRow("initials prefix")
        << words(u"取文本长度") << QStringLiteral("qwb") << words(u"取文本长度:88");
    // The initials of #蓝色 do not begin with h, so it drops out. The other two differ by one point
    // because 值 makes the second name one character longer.
    QTest::newRow("# query decided by the prefix stage")
        << words(u"#红色 #红色值 #蓝色") << QStringLiteral("#hs") << words(u"#红色:92 #红色值:91");
    // The Chinese part must match as written and the h is then compared with the rest: 画 fits, 矩
    // does not, and plain 绘图 has nothing left to compare.
    QTest::newRow("Chinese prefix then initials")
        << words(u"绘图_画线 绘图_矩形 绘图") << QStringLiteral("绘图h") << words(u"绘图_画线:90");
    // One replaced letter scores 64 and two score 50, as the next row shows. xyz is three steps
    // away and is not offered.
    QTest::newRow("edit distance one")
        << words(u"abd xyz") << QStringLiteral("abc") << words(u"abd:64");
    QTest::newRow("edit distance two")
        << words(u"aed") << QStringLiteral("abc") << words(u"aed:50");
    // With a query of two letters one typing error would already match half of it, so ad is not
    // offered although its distance is one.
    QTest::newRow("two letters never reach the distance")
        << words(u"ad") << QStringLiteral("ab") << QStringList();
    // The name carries no "#" and is still found by a query that begins with one. The tail u fits
    // UTF8 and rules out GBK.
    QTest::newRow("two-part query: head exact, tail by initials")
        << words(u"编码_UTF8 编码_GBK") << QStringLiteral("#编码_u") << words(u"编码_UTF8:94");
    QTest::newRow("plain text contains nothing")
        << words(u"输出") << QStringLiteral("输入") << QStringList();
    QTest::newRow("empty candidate never matches")
        << QStringList {QString()} << QStringLiteral("a") << QStringList();
    // Around the limit of the prefix score: 95 extra characters give 95 - 95 = 0 and the name is
    // dropped, 94 give 1 and it stays.
    QTest::newRow("too long for a positive score")
        << QStringList {QStringLiteral("a") + QString(95, QLatin1Char('b')),
                        QStringLiteral("a") + QString(94, QLatin1Char('b'))}
        << QStringLiteral("a")
        << QStringList {QStringLiteral("a") + QString(94, QLatin1Char('b')) + QStringLiteral(":1")};
}

void TestCompletionCore::matchCandidates()
{
    QFETCH(QStringList, names);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    AutoCompleter completer;
    // The category is one that does not get the supplementary pass for functions, so the scores
    // come from the main pass alone.
    QCOMPARE(scored(completer.matchCandidates(names, query, QStringLiteral("常量"))), expected);
}

void TestCompletionCore::noPinyinNamesAndExternalFlag()
{
    AutoCompleter completer;
    completer.noPinyinNames = {QStringLiteral("取文本"), QStringLiteral("abc")};
    completer.externalNames = {QStringLiteral("外部命令")};
    const QStringList names = words(u"取文本 abc 外部命令");

    // Without its mark 取文本 would score 100 here, since qwb are exactly its initials.
    QVERIFY(completer.matchCandidates(names, QStringLiteral("qwb"), QStringLiteral("关键字"))
                .isEmpty());
    // The mark goes further than initials: a marked name is not found by Latin letters even when
    // the query equals the name.
    QVERIFY(
        scored(completer.matchCandidates(names, QStringLiteral("abc"), QStringLiteral("关键字")))
            .isEmpty());
    // Typed in Chinese, a marked name is found as usual, by the prefix rule with one character
    // left over: 95 - 1 = 94.
    QCOMPARE(
        scored(completer.matchCandidates(names, QStringLiteral("取文"), QStringLiteral("关键字"))),
        words(u"取文本:94"));

    const QList<CompletionItem> functions
        = completer.matchCandidates(names, QStringLiteral("wbml"), QStringLiteral("函数"));
    QCOMPARE(functions.size(), 1);
    // The flag depends on the category as well as on the name. The same name asked for as 用户函数
    // further down is not external.
    QVERIFY(functions.first().external);
    QCOMPARE(functions.first().initials, QStringLiteral("wbml"));
    QCOMPARE(functions.first().category, QStringLiteral("函数"));
    const QList<CompletionItem> other
        = completer.matchCandidates(names, QStringLiteral("wbml"), QStringLiteral("用户函数"));
    QCOMPARE(other.size(), 1);
    QVERIFY(!other.first().external);
}

// The pass that offers short command abbreviations runs only while the main pass found fewer
// than 24 names; it ignores noPinyin marks and caches what it computes.
void TestCompletionCore::supplementaryPassForFunctions()
{
    // One value on each side of the limit of 24.
    for (const int found : {23, 24}) {
        AutoCompleter completer;
        QStringList names;
        // Every qw0, qw1 and so on begins with the query, so the main pass finds exactly this many
        // names; 取文本 is kept out of it by its mark.
        for (int i = 0; i < found; ++i)
            names.append(QStringLiteral("qw%1").arg(i));
        names.append(QStringLiteral("取文本"));
        completer.noPinyinNames.insert(QStringLiteral("取文本"));

        const QList<CompletionItem> items
            = completer.matchCandidates(names, QStringLiteral("qw"), QStringLiteral("函数"));
        if (found == 23) {
            // 23 names and the one from the extra pass. The other branch also expects 24, so the
            // size alone would not tell the two cases apart; the last name and the cache do.
            QCOMPARE(items.size(), 24);
            QCOMPARE(items.last().name, QStringLiteral("取文本"));
            QCOMPARE(items.last().score, 85);
            // The full initials are stored, not just the part that matched the query.
            QCOMPARE(completer.pinyinCache.value(QStringLiteral("取文本")), QStringLiteral("qwb"));
        } else {
            QCOMPARE(items.size(), 24);
            // An empty cache entry shows that the pass did not run at all, not merely that its
            // result was cut off.
            QVERIFY(!completer.pinyinCache.contains(QStringLiteral("取文本")));
        }
        // Other categories never get the pass.
        QCOMPARE(
            completer.matchCandidates(names, QStringLiteral("qw"), QStringLiteral("关键字")).size(),
            found);
    }
}

void TestCompletionCore::equalScoresByLengthThenCodeUnits()
{
    QList<CompletionItem> items;
    for (const char16_t *name : {u"按本度", u"按", u"ab", u"本", u"Z", u"低分"}) {
        CompletionItem item;
        item.name = QString::fromUtf16(name);
        // One low score, to show that the score comes before the length: 低分 is shorter than 按本度
        // and still ends up last.
        item.score = item.name == QStringLiteral("低分") ? 10 : 50;
        items.append(item);
    }
    sortByScore(items);
    // Among the names with 50 the length decides first, then the UTF-16 value: Z is U+005A, 按 is
    // U+6309 and 本 is U+672C.
    QCOMPARE(scored(items), words(u"Z:50 按:50 本:50 ab:50 按本度:50 低分:10"));

    // The same order reaches the labels: an empty query offers every keyword at 50.
    AutoCompleter completer;
    completer.keywords = words(u"按本度 按 ab 本");
    // The input order was 按本度, 按, ab, 本, so these labels are sorted and not just passed on. A
    // keyword label has the marker ▶, and its code after "|" is made of the initials.
    QCOMPARE(completer.completionsFor(QString(), QString()),
             (QStringList {QStringLiteral("▶ 按|a"), QStringLiteral("▶ 本|b"),
                           QStringLiteral("▶ ab|ab"), QStringLiteral("▶ 按本度|abd")}));

    QList<QPair<QString, int>> pairs {
        {QStringLiteral("bb"), 5}, {QStringLiteral("a"), 5}, {QStringLiteral("ccc"), 9}};
    // The pairs follow the same order: 9 comes first, then the shorter of the two names that share
    // the score 5.
    sortNameScorePairs(pairs);
    QCOMPARE(pairs.at(0).first, QStringLiteral("ccc"));
    QCOMPARE(pairs.at(1).first, QStringLiteral("a"));
    QCOMPARE(pairs.at(2).first, QStringLiteral("bb"));
}

QTEST_GUILESS_MAIN(TestCompletionCore)
#include "tst_completion_core.moc"
