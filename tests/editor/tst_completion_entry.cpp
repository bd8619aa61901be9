/*
 * Checks an AutoCompleter by filling its public tables by hand, calling one query or scan, and
 * comparing the result with an exact list, string or cache entry. Each test builds its own
 * completer, so tables and caches never carry over between tests; only the catalogue and registry
 * set up before the first test are shared. The table-driven tests get their rows from a partner
 * function and run once per row. Most expected values rest on pinyin initials, the first letters
 * of each character's reading, such as an for 按钮 and wb for 文本.
 */
#include "autocompleter.h"
#include "completiontestsupport.h"
#include "editornamelists.h"

#include <QtTest>

using namespace CompletionTest;

namespace {

// "category:name" per item, in order.
QStringList categorised(const QList<CompletionItem> &items)
{
    QStringList out;
    // Putting the category in the string lets a single QCOMPARE check the order, the name and the
    // category together, for example "属性:文本" before "属性:文字对齐".
    for (const CompletionItem &item : items)
        out.append(item.category + QLatin1Char(':') + item.name);
    return out;
}

// A completer with only the component tables and kinds, as the member correction and the type
// guesses see them.
void fillComponentTables(AutoCompleter &completer)
{
    // Component names, keywords and functions are not assigned here; a test that needs them sets
    // them itself, before or after this call.
    completer.componentTypes = controlTypeNameList();
    completer.loadComponentMembers();
    completer.loadComponentEvents();
}

} // namespace

// What the editor asks the completer: labels, constants, members, type guesses, abbreviations,
// the document scan, registrations and the member-name correction.
class TestCompletionEntry : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots through the meta-object and runs the tests in declaration order.
    // The names initTestCase and cleanupTestCase are reserved: they are called once, before the
    // first test and after the last one.
    void initTestCase();
    void cleanupTestCase();

    void labelsOfTheLoadedCompleter();
    // A slot named like a test plus _data is not run as a test; it supplies the rows for that
    // test. The two names must be changed together, or QFETCH finds no data.
    void memberContext_data();
    void memberContext();
    void plainContextOffersANameOnce();
    void constantCompletions();
    void matchConstants_data();
    void matchConstants();
    void memberCompletionsAndMembersOfType();
    void guessComponentType_data();
    void guessComponentType();
    void typeNameFromObjectName_data();
    void typeNameFromObjectName();
    void componentTypeFromInitials_data();
    void componentTypeFromInitials();

    void rebuildPinyinCacheKeepsEntries();
    void resolveAbbreviation_data();
    void resolveAbbreviation();
    void resolutionFillsTheCache();

    void scanTypesAndMembers();
    void scanVariables_data();
    void scanVariables();
    void scanFunctions();
    void registerCommandNames();
    void registerComponentNames();

    void correctMemberNames_data();
    void correctMemberNames();
    void unclearMembersAreLeftAlone();
    void sampleObjectName();
};

void TestCompletionEntry::initTestCase()
{
    // Neither call takes a completer, so this setup applies to all the tests below and has to come
    // before any of them builds its tables.
    useFixtureCatalogue();
    loadFixtureRegistry();
}

void TestCompletionEntry::cleanupTestCase()
{
    // Replaces the fixture catalogue with an empty one once the last test is done.
    useCatalogue({});
}

void TestCompletionEntry::labelsOfTheLoadedCompleter()
{
    AutoCompleter completer;
    completer.loadCompletionSources();
    completer.rebuildPinyinCache();
    // Added after the sources are loaded, under the same name as a library command, to create the
    // clash that the checks below need.
    completer.userFunctions.insert(QStringLiteral("外部命令"), QStringLiteral("外部命令()"));

    const QStringList command
        = completer.completionsFor(QStringLiteral("qwbcd"), QStringLiteral("qwbcd"));
    // first() on an empty list is an error in Qt, so the emptiness check has to come before it.
    // The label reads marker, name, bar, initials: 取文本长度 gives q, w, b, c, d.
    QVERIFY(!command.isEmpty());
    QCOMPARE(command.first(), QStringLiteral("◆ 取文本长度|qwbcd"));

    // An external library's command; the user function of the same name is de-duplicated away
    // in the plain context, so ask for it alone.
    const QStringList external = completer.completionsFor(QStringLiteral("外部命"), QString());
    QVERIFY(external.contains(QStringLiteral("⧉ 外部命令|wbml")));
    // Passing only the user function names avoids the merge with the library command, so the
    // single result must be the user function itself.
    const QList<CompletionItem> own = completer.matchCandidates(
        completer.userFunctions.keys(), QStringLiteral("外部命"), QStringLiteral("用户函数"));
    QCOMPARE(own.size(), 1);
    // The marker depends on the category and the external flag, not on the name: the same 外部命令
    // carries ⧉ as a library command and ◆ as a user function.
    QCOMPARE(completionKindMarker(own.first().category, own.first().external),
             QStringLiteral("◆ "));

    // The remaining labels pin one marker per kind: # for a constant, ✦ for 数组遍历 and □ for a
    // component. The initials of #红色 are hs, so the leading # adds no letter.
    QVERIFY(completer.completionsFor(QStringLiteral("#红"), QString())
                .contains(QStringLiteral("# #红色|hs")));
    QVERIFY(completer.completionsFor(QStringLiteral("数组遍"), QString())
                .contains(QStringLiteral("✦ 数组遍历|szbl")));
    QVERIFY(completer.completionsFor(QStringLiteral("按钮"), QString())
                .contains(QStringLiteral("□ 按钮|an")));
}

void TestCompletionEntry::memberContext_data()
{
    // query is the word being completed and text is the line up to the cursor; the point in text
    // is what selects the member context.
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // category:name of the first items
    QTest::addColumn<int>("count"); // -1: not checked

    // 按钮1 has no recorded type: the kind table gives 按钮, with its events.
    QTest::newRow("kind of the object name")
        << QStringLiteral("单") << QStringLiteral("按钮1.单")
        << QStringList {QStringLiteral("属性:单击"), QStringLiteral("事件:单击")} << 2;
    // The object name has to be cut at the open parenthesis: 按钮1 is looked up, not 取文本长度(按钮1. The
    // query 文 then keeps three properties and no event.
    QTest::newRow("member inside an open call")
        << QStringLiteral("文") << QStringLiteral("取文本长度(按钮1.文")
        << QStringList {QStringLiteral("属性:文本"), QStringLiteral("属性:文字对齐"),
                        QStringLiteral("属性:文字颜色")}
        << 3;
    // An object that leads to no type falls back to the generic lists. The 16 agrees with the size
    // memberCompletions gives for an unknown type further down, which leaves 35 for the events.
    QTest::newRow("no kind, no guess: generic members and events")
        << QString() << QStringLiteral("甲.")
        << QStringList {QStringLiteral("事件:单击"), QStringLiteral("事件:双击"),
                        QStringLiteral("属性:可见")}
        << 16 + 35;
    // The empty list makes the comparison of the first items pass trivially, so this row checks
    // the total alone: 46 instead of the 51 of the generic fallback shows that a type was guessed.
    QTest::newRow("ASCII object guessed by initials")
        << QString() << QStringLiteral("a.") << QStringList() << 34 + 12;
    // With the parenthesis directly before the point there is no object name, so the function 取值
    // is offered as in plain text.
    QTest::newRow("point right after an open call is plain")
        << QStringLiteral("取值") << QStringLiteral("信息框(.")
        << QStringList {QStringLiteral("函数:取值")} << -1;
}

void TestCompletionEntry::memberContext()
{
    QFETCH(QString, query);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(int, count);
    AutoCompleter completer;
    fillComponentTables(completer);
    // Gives the plain-context row something to find; in the member rows this name must not show
    // up.
    completer.functions = words(u"取值");
    const QStringList got = categorised(completer.collectCandidates(query, text));
    // mid() returns fewer items when the list is too short, so missing candidates fail the
    // comparison instead of reading past the end.
    QCOMPARE(got.mid(0, expected.size()), expected);
    if (count >= 0)
        QCOMPARE(got.size(), count);
}

void TestCompletionEntry::plainContextOffersANameOnce()
{
    AutoCompleter completer;
    completer.keywords = words(u"如果 函数");
    completer.loadBuiltinSnippets();
    completer.functions = words(u"如果长");
    const QStringList got
        = categorised(completer.collectCandidates(QStringLiteral("如果"), QString()));
    // The whole list is compared, so a second 如果 from another table would fail here. The keyword
    // 函数 drops out because it does not match the query, and 如果长 and 如果否则 follow as longer names.
    QCOMPARE(got,
             (QStringList {QStringLiteral("关键字:如果"), QStringLiteral("函数:如果长"),
                           QStringLiteral("代码片段:如果否则")}));

    // A recorded variable whose type has members gets those members and no events.
    fillComponentTables(completer);
    // The table holds bare names, yet 年龄 must come back as 属性 and 取年龄 as 方法, so the completer has
    // to work out that split by itself.
    completer.typeMembers.insert(QStringLiteral("学生"), words(u"年龄 取年龄"));
    completer.recordSymbolType(QStringLiteral("小明"), QStringLiteral("学生"));
    QCOMPARE(categorised(completer.collectCandidates(QString(), QStringLiteral("小明."))),
             (QStringList {QStringLiteral("属性:年龄"), QStringLiteral("方法:取年龄")}));
}

void TestCompletionEntry::constantCompletions()
{
    AutoCompleter completer;
    completer.constants = words(u"#蓝色 #红色值 #红色 #hs长 #hs");
    // The exact name comes first, then 红色 whose initials equal hs, then the longer #hs长 and #红色值.
    // #蓝色 has the initials ls and is left out.
    QCOMPARE(completer.constantCompletions(QStringLiteral("#hs")),
             words(u"#hs #红色 #hs长 #红色值"));
    // A lone # matches all five names. The expected order puts shorter names first and sorts equal
    // lengths by character code: #hs, #红色, #蓝色, then #hs长, #红色值.
    QCOMPARE(completer.constantCompletions(QStringLiteral("#")),
             words(u"#hs #红色 #蓝色 #hs长 #红色值"));
    // An empty query returns the list in its stored order, without sorting.
    QCOMPARE(completer.constantCompletions(QString()), completer.constants);
}

void TestCompletionEntry::matchConstants_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");
    // hs值 starts with the typed text and wins. 红色 and 黄色 both have the initials hs, so their names
    // decide. 蓝色, with ls, is one letter off and still listed last, unlike in constantCompletions.
    QTest::newRow("text prefix before initials, equal scores by name")
        << words(u"黄色 红色 hs值 蓝色") << QStringLiteral("hs") << words(u"hs值 红色 黄色 蓝色");
    // 深红色 has the initials shs, which contain hs after the first letter; that ranks above 蓝色,
    // where one letter differs.
    QTest::newRow("initials inside")
        << words(u"深红色 蓝色") << QStringLiteral("hs") << words(u"深红色 蓝色");
    // The query is split at the underscore and each piece must fit its counterpart: bm fits 编码 and
    // u fits UTF8. GBK fails on the second piece, and plain 编码 has no second piece.
    QTest::newRow("pieces by initials")
        << words(u"编码_UTF8 编码_GBK 编码") << QStringLiteral("bm_u") << words(u"编码_UTF8");
    // 码 is not a letter, so initials cannot apply and the query has to occur literally in the
    // name.
    QTest::newRow("not pinyin: contained text")
        << words(u"#编码_UTF8 #红色") << QStringLiteral("码_") << words(u"#编码_UTF8");
    QTest::newRow("empty query keeps the list") << words(u"乙 甲") << QString() << words(u"乙 甲");
}

void TestCompletionEntry::matchConstants()
{
    QFETCH(QStringList, names);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);
    AutoCompleter completer;
    QCOMPARE(completer.matchConstants(names, query), expected);
}

void TestCompletionEntry::memberCompletionsAndMembersOfType()
{
    AutoCompleter completer;
    fillComponentTables(completer);
    // Properties and methods of the type, each once, never its events.
    completer.typeMembers.insert(QStringLiteral("学生"), words(u"年龄 取年龄 年龄"));
    QCOMPARE(completer.memberCompletions(QStringLiteral("学生"), QString()), words(u"年龄 取年龄"));
    // An unknown type yields the 16 generic members instead of an empty list.
    QCOMPARE(completer.memberCompletions(QStringLiteral("无此类型"), QString()).size(), 16);
    QVERIFY(!completer.memberCompletions(QStringLiteral("Slider"), QString())
                 .contains(QStringLiteral("滑块移动")));
    // bt matches the initials of 标题 alone among the members of Button.
    QCOMPARE(completer.memberCompletions(QStringLiteral("Button"), QStringLiteral("bt")),
             words(u"标题"));

    // The list is copied before the Button entry is removed. membersOfType must then reach the
    // same members through the Chinese name 按钮, which is a separate key in the table.
    const QStringList buttons = completer.typeMembers.value(QStringLiteral("按钮"));
    completer.typeMembers.remove(QStringLiteral("Button"));
    QCOMPARE(completer.membersOfType(QStringLiteral("Button")), buttons);
    // The stored list still holds 年龄 twice; the duplicate is removed on reading, not when it is
    // inserted.
    QCOMPARE(completer.membersOfType(QStringLiteral("学生")), words(u"年龄 取年龄"));
    QCOMPARE(completer.membersOfType(QStringLiteral("无此类型")), completer.genericMembers);
}

void TestCompletionEntry::guessComponentType_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("type");
    // 超级文本框 also contains 文本框, so trying the shorter kind first would give TextBox. 单选按钮 in the
    // next row contains 按钮 in the same way.
    QTest::newRow("longer kind first")
        << QStringLiteral("超级文本框2") << QStringLiteral("VirtualTextBox");
    QTest::newRow("radio button") << QStringLiteral("单选按钮1") << QStringLiteral("RadioButton");
    QTest::newRow("main window") << QStringLiteral("主窗口") << QStringLiteral("Window");
    QTest::newRow("window") << QStringLiteral("窗口3") << QStringLiteral("Window");
    QTest::newRow("canvas by the kind table")
        << QStringLiteral("画布1") << QStringLiteral("DrawingCanvas");
    QTest::newRow("text box") << QStringLiteral("文本框") << QStringLiteral("TextBox");
    // No kind name occurs in an, so the guess falls through to the initials of the kinds. 甲 in the
    // next row matches neither way and gives an empty type.
    QTest::newRow("by initials") << QStringLiteral("an") << QStringLiteral("Button");
    QTest::newRow("nothing") << QStringLiteral("甲") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestCompletionEntry::guessComponentType()
{
    QFETCH(QString, object);
    QFETCH(QString, type);
    AutoCompleter completer;
    fillComponentTables(completer);
    QCOMPARE(completer.guessComponentType(object), type);
}

void TestCompletionEntry::typeNameFromObjectName_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("kind");
    QTest::newRow("digits removed") << QStringLiteral("按钮12") << QStringLiteral("按钮");
    // Stripping the digits gives 单选按钮, which is then mapped to the kind name 单选框; 主窗口 is mapped to
    // 窗口 likewise.
    QTest::newRow("radio button alias") << QStringLiteral("单选按钮3") << QStringLiteral("单选框");
    QTest::newRow("main window") << QStringLiteral("主窗口") << QStringLiteral("窗口");
    QTest::newRow("not in the kind table") << QStringLiteral("图片框1") << QString();
    // Only digits at the end are stripped. The name stays 按钮1a, and that is not a kind.
    QTest::newRow("digits inside stay") << QStringLiteral("按钮1a") << QString();
}

void TestCompletionEntry::typeNameFromObjectName()
{
    QFETCH(QString, object);
    QFETCH(QString, kind);
    // No component tables are loaded, so this lookup must work on a freshly constructed completer.
    AutoCompleter completer;
    QCOMPARE(completer.typeNameFromObjectName(object), kind);
}

void TestCompletionEntry::componentTypeFromInitials_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("type");
    QTest::newRow("equal initials") << QStringLiteral("wbk") << QStringLiteral("TextBox");
    QTest::newRow("case ignored") << QStringLiteral("WBK") << QStringLiteral("TextBox");
    // The one extra letter in ana costs some score but leaves an close enough to be chosen.
    QTest::newRow("word longer than the initials")
        << QStringLiteral("ana") << QStringLiteral("Button");
    QTest::newRow("two edits score below 55") << QStringLiteral("qqq") << QString();
    QTest::newRow("not a letter word") << QStringLiteral("a1") << QString();
    QTest::newRow("kind without an alias is never chosen") << QStringLiteral("bg") << QString();
}

void TestCompletionEntry::componentTypeFromInitials()
{
    QFETCH(QString, word);
    QFETCH(QString, type);
    AutoCompleter completer;
    fillComponentTables(completer);
    QCOMPARE(completer.componentTypeFromInitials(word), type);
}

void TestCompletionEntry::rebuildPinyinCacheKeepsEntries()
{
    AutoCompleter completer;
    fillComponentTables(completer);
    completer.keywords = words(u"如果");
    // zz is deliberately not the initials of 按钮. If it survives the rebuild, existing entries are
    // kept and only missing ones are added.
    completer.pinyinCache.insert(QStringLiteral("按钮"), QStringLiteral("zz"));
    // The variable is recorded before the rebuild, so its absence from the cache afterwards shows
    // that the rebuild does not include variable names.
    completer.variables.insert(QStringLiteral("变量甲"), QStringLiteral("整数"));
    completer.rebuildPinyinCache();
    QCOMPARE(completer.pinyinCache.value(QStringLiteral("按钮")), QStringLiteral("zz"));
    QCOMPARE(completer.pinyinCache.value(QStringLiteral("文本")), QStringLiteral("wb"));
    QVERIFY(completer.pinyinCache.contains(QStringLiteral("如果")));
    QVERIFY(completer.pinyinCache.contains(QStringLiteral("下拉展开")));
    QVERIFY(!completer.pinyinCache.contains(QStringLiteral("变量甲")));
}

void TestCompletionEntry::resolveAbbreviation_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("resolved");
    QTest::newRow("one character") << QStringLiteral("a") << QString();
    QTest::newRow("no ASCII letter, even an exact name") << QStringLiteral("按钮") << QString();
    QTest::newRow("initials") << QStringLiteral("an") << QStringLiteral("按钮");
    QTest::newRow("initials in capitals") << QStringLiteral("AN") << QStringLiteral("按钮");
    // The keyword 标题 and the member 标图 both give bt. With two different names the word is
    // ambiguous and stays unresolved.
    QTest::newRow("keyword and member share initials") << QStringLiteral("bt") << QString();
    // 文本 is both a function and a type; the same name found twice counts as one candidate, not as
    // an ambiguity.
    QTest::newRow("one name in two lists") << QStringLiteral("wb") << QStringLiteral("文本");
    QTest::newRow("noPinyin in the main lists") << QStringLiteral("qwb") << QString();
    // 画布 is barred from the initials search in the function list, but that bar does not apply to
    // the member list of 窗口, where it is found.
    QTest::newRow("noPinyin name still found as a member")
        << QStringLiteral("hb") << QStringLiteral("画布");
    QTest::newRow("ASCII-only command never by initials") << QStringLiteral("abc") << QString();
    QTest::newRow("constants and snippets not searched") << QStringLiteral("hs") << QString();
    // A mixed word is compared position by position: 按 must equal the first character, and n must
    // be the initial of 钮.
    QTest::newRow("mixed") << QStringLiteral("按n") << QStringLiteral("按钮");
    // 文b would fit 文本, but 框 then has no character left to match, so the lengths must be equal.
    QTest::newRow("mixed never another length") << QStringLiteral("文b框") << QString();
    QTest::newRow("mixed with a digit") << QStringLiteral("a1") << QString();
    QTest::newRow("mixed with an underscore") << QStringLiteral("ab_") << QString();
}

void TestCompletionEntry::resolveAbbreviation()
{
    QFETCH(QString, word);
    QFETCH(QString, resolved);
    AutoCompleter completer;
    completer.keywords = words(u"标题");
    completer.functions = words(u"按钮 文本 取文本 abc");
    completer.types = words(u"文本");
    completer.noPinyinNames = {QStringLiteral("取文本"), QStringLiteral("画布")};
    // Puts 画布 in the main lists as well as in the members of 窗口 below, so the noPinyin rows can
    // tell the two searches apart.
    completer.functions.append(QStringLiteral("画布"));
    completer.typeMembers.insert(QStringLiteral("窗口"), words(u"边界 画布"));
    completer.typeMembers.insert(QStringLiteral("图片"), words(u"标图"));
    completer.constants = words(u"#红色");
    completer.snippets.insert(QStringLiteral("红色"), QStringLiteral("#红色"));
    QCOMPARE(completer.resolveAbbreviation(word), resolved);
}

void TestCompletionEntry::resolutionFillsTheCache()
{
    AutoCompleter completer;
    completer.functions = words(u"按钮 abc 文本 按扭");
    completer.typeMembers.insert(QStringLiteral("窗口"), words(u"标题"));
    // 按钮 and 按扭 are both "an..."; the walk ends at 按扭, the member list is never reached.
    completer.pinyinCache.insert(QStringLiteral("按扭"), QStringLiteral("an"));
    // The second name with the initials an makes the result ambiguous and ends the search. The
    // cache entries checked next show how far it got: 按钮 and 文本 were computed on the way, 标题 was
    // not.
    QCOMPARE(completer.resolveInitialsAbbreviation(QStringLiteral("an")), QString());
    QVERIFY(completer.pinyinCache.contains(QStringLiteral("按钮")));
    QVERIFY(completer.pinyinCache.contains(QStringLiteral("文本")));
    // A name without Chinese characters is skipped before its initials are worked out, so it
    // leaves no cache entry.
    QVERIFY(!completer.pinyinCache.contains(QStringLiteral("abc")));
    QVERIFY(!completer.pinyinCache.contains(QStringLiteral("标题")));
}

void TestCompletionEntry::scanTypesAndMembers()
{
    AutoCompleter completer;
    completer.types = words(u"整数 文本");
    // 深处 sits one block deeper, inside the method, so it is no member of 学生. 类 老师 opens no block,
    // so the 属性 line after it belongs to nobody. 坐标 becomes a type merely by opening a block,
    // without 类.
    completer.scanDocumentSymbols(QStringLiteral("类 学生 {\n"
                                                 "    属性 整数 年龄\n"
                                                 "    方法 取年龄() {\n"
                                                 "        整数 深处\n"
                                                 "    }\n"
                                                 "    文本 名字[2] = \"\"\n"
                                                 "}\n"
                                                 "学生 小明\n"
                                                 "类 老师\n"
                                                 "属性 整数 工号\n"
                                                 "坐标 {\n"
                                                 "    整数 x\n"
                                                 "}\n"
                                                 "否则 {\n"
                                                 "    整数 计数\n"
                                                 "}\n"));
    // New types are appended behind the existing ones in the order they appear in the text.
    QCOMPARE(completer.types, words(u"整数 文本 学生 老师 坐标"));
    QCOMPARE(completer.typeMembers.value(QStringLiteral("学生")), words(u"年龄 取年龄 名字"));
    QVERIFY(!completer.typeMembers.contains(QStringLiteral("老师")));
    QCOMPARE(completer.typeMembers.value(QStringLiteral("坐标")), words(u"x"));
    // 学生 is declared in the same text, so the scan must add a type before it reaches the lines
    // that use it.
    QCOMPARE(completer.symbolTypeOf(QStringLiteral("小明")), QStringLiteral("学生"));
    // A keyword opening a block is no type: the variable inside it is recorded as usual.
    QCOMPARE(completer.symbolTypeOf(QStringLiteral("计数")), QStringLiteral("整数"));
    QVERIFY(completer.pinyinCache.contains(QStringLiteral("年龄")));
    QVERIFY(completer.pinyinCache.contains(QStringLiteral("学生")));

    // Types and members stay for the completer's life; a second scan adds nothing twice.
    completer.scanDocumentSymbols(QStringLiteral("类 学生 {\n属性 整数 年龄\n}\n"));
    QCOMPARE(completer.types.count(QStringLiteral("学生")), 1);
    QCOMPARE(completer.typeMembers.value(QStringLiteral("学生")), words(u"年龄 取年龄 名字"));
}

void TestCompletionEntry::scanVariables_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type"); // empty: nothing recorded
    // The brackets and the initial value are cut off, so the lookup works with 分数 and not with
    // 分数[10].
    QTest::newRow("array brackets")
        << QStringLiteral("整数 分数[10] = 0") << QStringLiteral("分数") << QStringLiteral("整数");
    // 数组 is a keyword: never a variable, whatever the declaration says.
    QTest::newRow("keyword array name")
        << QStringLiteral("整数 数组[10] = 0") << QStringLiteral("数组") << QString();
    // The name column holds what a careless split after the type would record. symbolTypeOf gives
    // an empty string for a name without a record.
    QTest::newRow("no space after the type")
        << QStringLiteral("整数=5") << QStringLiteral("=5") << QString();
    QTest::newRow("keyword as a name")
        << QStringLiteral("整数 如果 = 1") << QStringLiteral("如果") << QString();
    QTest::newRow("not a name") << QStringLiteral("整数 a.b = 1") << QStringLiteral("a.b")
                                << QString();
    QTest::newRow("indented") << QStringLiteral("    文本 标题 = \"x\"") << QStringLiteral("标题")
                              << QStringLiteral("文本");
}

void TestCompletionEntry::scanVariables()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(QString, type);
    AutoCompleter completer;
    completer.types = words(u"整数 文本");
    completer.scanDocumentSymbols(line);
    QCOMPARE(completer.symbolTypeOf(name), type);
    // Checking the size as well catches a variable recorded under a name other than the one looked
    // up.
    QCOMPARE(completer.variables.size(), type.isEmpty() ? 0 : 1);
}

void TestCompletionEntry::scanFunctions()
{
    AutoCompleter completer;
    completer.types = words(u"整数");
    // The stored signature drops the keyword 函数 and the result type but keeps the parameter list
    // as written, including brackets and defaults. In 倒置 the closing parenthesis comes before the
    // opening one, so no function is recorded.
    completer.scanDocumentSymbols(QStringLiteral("函数 求和(整数 a, 整数 b) 整数 {\n"
                                                 "    返回 a + b\n"
                                                 "}\n"
                                                 "函数 画([整数 x = 1, 整数 y = 2])\n"
                                                 "函数 倒置)(\n"));
    QCOMPARE(completer.userFunctions.value(QStringLiteral("求和")),
             QStringLiteral("求和(整数 a, 整数 b)"));
    QCOMPARE(completer.userFunctions.value(QStringLiteral("画")),
             QStringLiteral("画([整数 x = 1, 整数 y = 2])"));
    QVERIFY(!completer.userFunctions.contains(QStringLiteral("倒置")));
    QCOMPARE(completer.userFunctions.size(), 2);
    // Parameters are recorded as variables with their types, which is what gives them member
    // completion later.
    QCOMPARE(completer.symbolTypeOf(QStringLiteral("a")), QStringLiteral("整数"));
    QCOMPARE(completer.symbolTypeOf(QStringLiteral("b")), QStringLiteral("整数"));
    QCOMPARE(completer.symbolTypeOf(QStringLiteral("x")), QStringLiteral("整数"));
    QVERIFY(!completer.variables.contains(QStringLiteral("y")));
    QVERIFY(completer.pinyinCache.contains(QStringLiteral("求和")));
}

void TestCompletionEntry::registerCommandNames()
{
    AutoCompleter completer;
    completer.functions = words(u"输出");
    // A dotted name goes to the members of the part before the point, a plain one to the
    // functions. The repeated 新命令 and the known 输出 add nothing, and "按钮." has no member to add.
    completer.registerCommandNames(words(u"按钮.单击 新命令 新命令 输出 学生.年龄 按钮."));
    QCOMPARE(completer.functions, words(u"输出 新命令"));
    QCOMPARE(completer.typeMembers.value(QStringLiteral("按钮")), words(u"单击"));
    // A component's member is stored under both its Chinese and its English type name, so a lookup
    // by either finds it. 学生 is no component and gets one entry.
    QCOMPARE(completer.typeMembers.value(QStringLiteral("Button")), words(u"单击"));
    QCOMPARE(completer.typeMembers.value(QStringLiteral("学生")), words(u"年龄"));
    QVERIFY(completer.pinyinCache.contains(QStringLiteral("新命令")));
    QVERIFY(completer.pinyinCache.contains(QStringLiteral("单击")));
}

void TestCompletionEntry::registerComponentNames()
{
    AutoCompleter completer;
    fillComponentTables(completer);
    completer.componentNames = words(u"按钮1");
    // The dotted names become members of 按钮's English type and of 主窗口, and do not enter
    // componentNames. Of the plain names only 按钮2 is new.
    completer.registerComponentNames(words(u"Button.自定义 按钮2 按钮1 主窗口.编辑框1"));
    QVERIFY(
        completer.typeMembers.value(QStringLiteral("Button")).contains(QStringLiteral("自定义")));
    QVERIFY(completer.membersOfType(QStringLiteral("Button")).contains(QStringLiteral("自定义")));
    QCOMPARE(completer.typeMembers.value(QStringLiteral("主窗口")).last(),
             QStringLiteral("编辑框1"));
    QCOMPARE(completer.componentNames, words(u"按钮1 按钮2"));
    QVERIFY(completer.pinyinCache.contains(QStringLiteral("自定义")));
}

void TestCompletionEntry::correctMemberNames_data()
{
    QTest::addColumn<QStringList>("components");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("corrected");
    // an gives the type Button and wb its member 文本. With no component in the design, the object
    // name is the kind followed by 1.
    QTest::newRow("first name of the kind")
        << QStringList() << QStringLiteral("an.wb = 1") << QStringLiteral("按钮1.文本 = 1");
    // An existing button is preferred to the made-up name; 标签1 is passed over because it is of
    // another kind.
    QTest::newRow("a component of the design")
        << words(u"标签1 按钮3") << QStringLiteral("an.wb = 1") << QStringLiteral("按钮3.文本 = 1");
    QTest::newRow("capitals") << QStringList() << QStringLiteral("AN.wb")
                              << QStringLiteral("AN.wb");
    QTest::newRow("digit in the object")
        << QStringList() << QStringLiteral("a1.wb") << QStringLiteral("a1.wb");
    QTest::newRow("one-letter object")
        << QStringList() << QStringLiteral("x.wb") << QStringLiteral("x.wb");
    QTest::newRow("one-letter member")
        << QStringList() << QStringLiteral("an.w") << QStringLiteral("an.w");
    // Only the lower-case run directly before the point is replaced, so X stays in front of the
    // new name.
    QTest::newRow("run after a capital")
        << QStringList() << QStringLiteral("Xan.wb") << QStringLiteral("X按钮1.文本");
    QTest::newRow("inside a string")
        << QStringList() << QStringLiteral("输出(\"an.wb\")") << QStringLiteral("输出(\"an.wb\")");
    // The scanned text is 输出("\"an.wb"). If the escaped quote closed the string, an.wb would count
    // as code and be rewritten.
    QTest::newRow("escaped quote stays in the string")
        << QStringList() << QStringLiteral("输出(\"\\\"an.wb\")")
        << QStringLiteral("输出(\"\\\"an.wb\")");
    QTest::newRow("before and after a comment")
        << QStringList() << QStringLiteral("an.wb = 1 // an.bt")
        << QStringLiteral("按钮1.文本 = 1 // an.bt");
    // Both pairs in the line are corrected. 窗口1 is not a button, so the made-up 按钮1 is used each
    // time.
    QTest::newRow("two pairs") << words(u"窗口1") << QStringLiteral("an.wb = an.bt")
                               << QStringLiteral("按钮1.文本 = 按钮1.标题");
    QTest::newRow("window") << words(u"窗口1 按钮1") << QStringLiteral("ck.bt = \"\"")
                            << QStringLiteral("窗口1.标题 = \"\"");
}

void TestCompletionEntry::correctMemberNames()
{
    QFETCH(QStringList, components);
    QFETCH(QString, line);
    QFETCH(QString, corrected);
    AutoCompleter completer;
    fillComponentTables(completer);
    completer.componentNames = components;
    QCOMPARE(completer.correctMemberNames(line), corrected);
}

void TestCompletionEntry::unclearMembersAreLeftAlone()
{
    AutoCompleter completer;
    fillComponentTables(completer);
    // Two members with equal initials: no clear winner.
    completer.typeMembers[QStringLiteral("Button")].append(QStringLiteral("温本"));
    QCOMPARE(completer.bestMemberForInitials(QStringLiteral("Button"), QStringLiteral("wb")),
             QString());
    QCOMPARE(completer.correctMemberNames(QStringLiteral("an.wb")), QStringLiteral("an.wb"));

    // A best score below 40.
    completer.typeMembers.insert(QStringLiteral("Label"),
                                 {QStringLiteral("wb") + QString(56, QLatin1Char('x'))});
    QCOMPARE(completer.bestMemberForInitials(QStringLiteral("Label"), QStringLiteral("wb")),
             QString());
    completer.typeMembers.insert(QStringLiteral("Label"),
                                 {QStringLiteral("wb") + QString(55, QLatin1Char('x'))});
    QCOMPARE(completer.bestMemberForInitials(QStringLiteral("Label"), QStringLiteral("wb")),
             QStringLiteral("wb") + QString(55, QLatin1Char('x')));
    // An empty type gives no member; the generic list is not used as a fallback here.
    QCOMPARE(completer.bestMemberForInitials(QString(), QStringLiteral("wb")), QString());
}

void TestCompletionEntry::sampleObjectName()
{
    AutoCompleter completer;
    // A fitting name is the kind followed by digits, optionally behind a window name and a point,
    // so 按钮x never qualifies. The first fit in the list wins: 按钮1 comes before 主窗口.按钮20.
    completer.componentNames = words(u"按钮1 窗口1 主窗口.按钮20 按钮x");
    QCOMPARE(completer.sampleObjectName(QStringLiteral("Window")), QStringLiteral("窗口1"));
    QCOMPARE(completer.sampleObjectName(QStringLiteral("Button")), QStringLiteral("按钮1"));
    // No date picker is in the list, so the name is built from the kind plus 1. A type without a
    // kind, or an empty type, gives an empty string.
    QCOMPARE(completer.sampleObjectName(QStringLiteral("DatePicker")),
             QStringLiteral("日期选择器1"));
    QCOMPARE(completer.sampleObjectName(QStringLiteral("Unknown")), QString());
    QCOMPARE(completer.sampleObjectName(QString()), QString());
    completer.componentNames = words(u"按钮x 主窗口.按钮20");
    // Without a window in the list the fallback is 主窗口, not 窗口1 as the kind-plus-1 rule would
    // give.
    QCOMPARE(completer.sampleObjectName(QStringLiteral("Window")), QStringLiteral("主窗口"));
    QCOMPARE(completer.sampleObjectName(QStringLiteral("Button")), QStringLiteral("主窗口.按钮20"));
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include below is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCompletionEntry)
#include "tst_completion_entry.moc"
