/*
 * Checks the map that commandParamHints() returns, from command name to a list of parameter
 * descriptors, in shape and in content. Regular expressions define what a descriptor may look
 * like, and small helpers recognise a tail or a required entry and pull out its name. The tests
 * pin the lazy build, chosen lists, exact keys, empty lists and equal lists, then run the grammar
 * over the whole table and compare it with the command catalogue. The first test has to run before
 * a lookup has filled the table.
 */
#include "catalogue.h"
#include "paramhints.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// The descriptor grammar of the table: a type word (alternatives joined by "/" or 或) and a
// name, "[…]" when optional with a default after " = ", notes in parentheses, after a blank or
// behind a full-width comma; a function reference; an open-ended tail as the last entry.
const QString typeWord = QStringLiteral("(?:文本|整数|逻辑|通用|数组|字节集|常量|数值|小数|长整数|"
                                        "单浮点|双浮点|窗口|组件|变量|对象|二维数组|三维数组)");
// Several words may be joined without blanks, so 文本/字节集 is one type.
const QString type = typeWord + QStringLiteral("(?:[/或]") + typeWord + QStringLiteral(")*");
// A name ends at a blank, a bracket, an equals sign, an opening parenthesis or a comma of either
// width, which leaves a note or default to the later parts of the form.
const QString name = QStringLiteral("[^\\s\\[\\]=(（,，]+");

// After the name comes either a note in parentheses that runs to the end, or a blank and free
// text. 文本 路径（如 HKCU） takes the first branch, its inner blank being part of the note.
const QRegularExpression requiredForm(QStringLiteral("^") + type + QStringLiteral(" ") + name
                                      + QStringLiteral("(?:[(（].*[)）]| .+)?$"));
// Within the brackets note, default and remark may be missing but keep that order, and none may
// contain a closing bracket. Text behind the bracket needs a full-width comma first, as in [逻辑 格式化
// = 真]，真=带缩进易读.
const QRegularExpression optionalForm(
    QStringLiteral("^\\[") + type + QStringLiteral(" ") + name
    + QStringLiteral("(?:[(（][^\\]]*[)）])?(?: = [^\\]]+)?(?:，[^\\]]*)?\\](?:，.+)?$"));
const QRegularExpression referenceForm(QStringLiteral("^&[\\p{L}_][\\p{L}\\p{N}_]*$"));
// Compared as whole strings. Some, such as [通用 参数2...], also satisfy optionalForm because a name
// may contain dots, so code that cares about position has to ask isTail() before parses().
const QStringList tails {
    "[...]", "[通用 值2, ...]",  "[文本 更多...]", "[通用 参数2...]", "[字节集 ...]",
    "...",   "...(最多10个参数)"};

bool isTail(const QString &descriptor)
{
    return tails.contains(descriptor);
}

bool parses(const QString &descriptor)
{
    return requiredForm.match(descriptor).hasMatch() || optionalForm.match(descriptor).hasMatch()
        || referenceForm.match(descriptor).hasMatch();
}

bool isRequired(const QString &descriptor)
{
    // The bracket test alone would count "..." and "...(最多10个参数)" as required. A reference such as
    // &函数名 does count.
    return !descriptor.startsWith(QLatin1Char('[')) && !isTail(descriptor);
}

// The parameter name of a descriptor: its second word, cut before a note.
QString parameterName(const QString &descriptor)
{
    QString shown = paramDisplayText(descriptor);
    shown.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    // Field 1 of a split at blanks: 整数 最大行数 = 0 gives 最大行数. Text without a blank gives an empty
    // name.
    QString word = shown.section(QLatin1Char(' '), 1, 1);
    const int note = word.indexOf(QRegularExpression(QStringLiteral("[(（]")));
    // The split has already cut 路径（如 HKCU at its inner blank, leaving 路径（如, and this leaves 路径.
    // With no parenthesis (-1), or one at position 0, the word stays whole.
    return note > 0 ? word.left(note) : word;
}

// Keys whose list must be empty. Their order is free since the comparison sorts a copy, but a
// repeated name would make it fail, because a map yields a key once. The catalogue comparison
// skips these names.
const QStringList emptyKeys {"取当前目录",
                             "取程序目录",
                             "取临时目录",
                             "取桌面路径",
                             "取文档路径",
                             "取当前时间",
                             "取当前日期",
                             "取时间戳",
                             "取进程列表",
                             "取当前进程ID",
                             "取操作系统",
                             "取系统版本",
                             "取计算机名",
                             "取用户名",
                             "取CPU信息",
                             "取CPU核心数",
                             "取内存使用率",
                             "取屏幕宽度",
                             "取屏幕高度",
                             "取屏幕数量",
                             "取系统语言",
                             "取系统时区",
                             "取主机名",
                             "取MAC地址",
                             "取本机IP",
                             "取剪贴板",
                             "清空剪贴板",
                             "剪贴板是否有文本",
                             "剪贴板是否有图片",
                             "取剪贴板文本",
                             "取剪贴板图片",
                             "取剪贴板文件列表",
                             "剪贴板有文本",
                             "剪贴板有图片",
                             "剪贴板有文件",
                             "取剪贴板HTML",
                             "停止剪贴板监视",
                             "停止监听剪贴板",
                             "取全部环境变量",
                             "系统_取计算机名",
                             "系统_取用户名",
                             "系统_取临时目录",
                             "系统_取Windows目录",
                             "系统_取系统目录",
                             "系统_取程序路径",
                             "系统_取执行文件名",
                             "系统_取运行目录",
                             "系统_取当前目录",
                             "系统_取启动毫秒",
                             "系统_环境变量列表",
                             "串口_枚举",
                             "取磁盘列表",
                             "取主板序列号",
                             "取系统目录",
                             "取Windows目录",
                             "取System32目录",
                             "是否管理员",
                             "HTTP获取状态码",
                             "HTTP获取最终地址",
                             "HTTP获取错误",
                             "HTTP是否成功",
                             "HTTP获取内容长度",
                             "HTTP获取内容类型",
                             "是否联网",
                             "取外网IP",
                             "取所有已注册窗口",
                             "取桌面窗口",
                             "取桌面句柄",
                             "取前台窗口",
                             "取前景句柄",
                             "取鼠标位置",
                             "取线程ID",
                             "清空",
                             "滚动到底部",
                             "滚动到顶部",
                             "查找下一个",
                             "查找上一个",
                             "清除高亮",
                             "取行数",
                             "查看",
                             "释放",
                             "取数量",
                             "遍历开始",
                             "遍历下一个",
                             "遍历结束",
                             "Reset"};

} // namespace

class TestHintTable : public QObject
{
    Q_OBJECT

private slots:
    // Stays first: Qt Test runs the slots in order of declaration, and the later tests all call
    // commandParamHints(), which would leave the table loaded.
    void builtOnFirstLookup();
    void entries_data();
    void entries();
    void keysAreExact();
    void emptyAndSharedLists();
    void everyDescriptorParses();
    void catalogueCommandsAgreeWithTheirSyntax();
};

void TestHintTable::builtOnFirstLookup()
{
    // Holds only if nothing earlier in the process, static initialisers included, has made a
    // lookup.
    QVERIFY(!commandParamHintsLoaded());
    // This lookup builds the table. The count is exact, so adding or removing a key means changing
    // it here.
    QCOMPARE(commandParamHints().size(), 754);
    QVERIFY(commandParamHintsLoaded());
    // Equal addresses show that both calls hand out the same map and not a fresh copy.
    QCOMPARE(&commandParamHints(), &commandParamHints());
}

void TestHintTable::entries_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("descriptors");
    QTest::newRow("assigned three times") << "取左边" << QStringList {"文本 数据", "整数 长度"};
    QTest::newRow("the method's list stands") << "设置只读" << QStringList {"逻辑 只读"};
    QTest::newRow("later list of URL编码")
        << "URL编码" << QStringList {"文本 数据", "[常量 编码 = #UTF8]"};
    QTest::newRow("later list of Base64解码") << "Base64解码" << QStringList {"文本 Base64字符串"};
    QTest::newRow("shared list") << "SHA1字节集"
                                 << QStringList {"字节集 数据", "[逻辑 返回字节集 = 假]"};
    // Four backslashes in the source are two in the string, so the table text itself holds them
    // doubled.
    QTest::newRow("backslashes") << "读注册表"
                                 << QStringList {"文本 路径（如 HKCU\\\\Software\\\\App）",
                                                 "文本 值名称", "[文本 默认值 = \"\"]"};
    // At run time these descriptors hold a backslash before the quotes, whereas the default in the
    // 读注册表 row is two bare quotes.
    QTest::newRow("escaped quotes")
        << "导入csv"
        << QStringList {"文本 文件路径",
                        "[文本 列分隔符 = \\\",\\\"，默认逗号，同时识别中文逗号]",
                        "[整数 最大行数 = 0]",
                        "[文本 编码 = \\\"\\\"，留空=自动识别]",
                        "[逻辑 清空原数据 = 假]",
                        "[文本 记录分隔符 = #换行符]",
                        "[逻辑 导入表头 = 假，假=跳过第一行表头]"};
    QTest::newRow("a note after the bracket")
        << "写JSON"
        << QStringList {"文本 文件路径", "通用 数据",
                        "[逻辑 格式化 = 真]，真=带缩进易读，假=一行紧凑"};
}

void TestHintTable::entries()
{
    QFETCH(QString, key);
    QFETCH(QStringList, descriptors);
    // A missing key yields an empty list, which fails here because no row expects one.
    QCOMPARE(commandParamHints().value(key), descriptors);
}

void TestHintTable::keysAreExact()
{
    const QMap<QString, QStringList> &table = commandParamHints();
    QVERIFY(table.contains(QStringLiteral("MD5")));
    // Lookups neither fold case nor trim. A caller has to pass the name as the table spells it and
    // without the object in front: 添加项目, not 列表视图1.添加项目.
    QVERIFY(!table.contains(QStringLiteral("md5")));
    QVERIFY(!table.contains(QStringLiteral("MD5 ")));
    QVERIFY(table.contains(QStringLiteral("添加项目")));
    QVERIFY(!table.contains(QStringLiteral("列表视图1.添加项目")));
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        QVERIFY2(!it.key().contains(QLatin1Char('.')) && !it.key().contains(QLatin1Char(' ')),
                 qPrintable(it.key()));
    }
    const QStringList longest = table.value(QStringLiteral("HTTP请求Ex字节"));
    QCOMPARE(longest.size(), 14);
    QCOMPARE(longest.first(), QStringLiteral("文本 请求方式"));
    QCOMPARE(longest.last(), QStringLiteral("[整数 超时 = 15000]"));
}

void TestHintTable::emptyAndSharedLists()
{
    const QMap<QString, QStringList> &table = commandParamHints();
    QStringList empty;
    // A QMap iterates in ascending key order, so the collected names are already sorted and can be
    // compared position by position with the sorted copy of emptyKeys.
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (it.value().isEmpty())
            empty.append(it.key());
    }
    QStringList expected = emptyKeys;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(empty, expected);

    // A key and the key whose list it must equal. Several may share one list, as 到单浮点 and 到双浮点 do
    // with 到小数.
    const QList<QPair<QString, QString>> shared {
        {"取文本长度", "文本长度"},    {"到单浮点", "到小数"},
        {"到双浮点", "到小数"},        {"监听剪贴板", "开始剪贴板监视"},
        {"到字节集", "文本到字节集"},  {"MD5字节集", "字节集MD5"},
        {"SHA512字节集", "字节集MD5"}, {"SHA256字节集", "字节集SHA256"},
        {"移动鼠标", "鼠标移动"},      {"模拟点击", "鼠标点击"},
        {"模拟按键", "发送按键"},      {"按键状态", "发送按键"},
        {"虚拟加载", "急速插入"}};
    for (const auto &pair : shared) {
        // Two absent keys would both give an empty list and compare equal, so the second key must
        // first prove non-empty.
        QVERIFY2(!table.value(pair.second).isEmpty(), qPrintable(pair.second));
        QVERIFY2(table.value(pair.first) == table.value(pair.second), qPrintable(pair.first));
    }
    QCOMPARE(table.value(QStringLiteral("监听剪贴板")), QStringList {QStringLiteral("&函数名")});
}

void TestHintTable::everyDescriptorParses()
{
    const QMap<QString, QStringList> &table = commandParamHints();
    QStringList bad;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        const QStringList &list = it.value();
        for (int i = 0; i < list.size(); ++i) {
            const QString &descriptor = list.at(i);
            // A tail is judged by position alone: at index 1 of a list of three it is a fault,
            // even if its text also fits optionalForm.
            const bool ok = isTail(descriptor) ? i == list.size() - 1 : parses(descriptor);
            if (!ok)
                bad.append(it.key() + QStringLiteral(": ") + descriptor);
        }
    }
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QLatin1Char('\n'))));
}

void TestHintTable::catalogueCommandsAgreeWithTheirSyntax()
{
    const BuiltinCommandCatalogue catalogue = builtinCommandCatalogue();
    QVERIFY(catalogue.isLoaded());
    const QMap<QString, QStringList> &table = commandParamHints();
    QStringList faults;
    QStringList renamed;
    int catalogueKeys = 0;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        // Keys outside the catalogue have nothing to be compared with, and the empty ones are
        // already pinned by emptyAndSharedLists().
        if (!catalogue.commands.contains(it.key()) || emptyKeys.contains(it.key()))
            continue;
        // Lists the table fixes itself, against the catalogue: 随机数 makes its maximum
        // required, and the clipboard watch takes its function reference always.
        if (it.key() == QStringLiteral("随机数") || it.key() == QStringLiteral("监听剪贴板")
            || it.key() == QStringLiteral("开始剪贴板监视")) {
            // Exempt from the comparison but still part of the total checked after the loop.
            ++catalogueKeys;
            continue;
        }
        ++catalogueKeys;
        const QString syntax
            = catalogue.commands.value(it.key()).syntax.section(QLatin1Char('\n'), 0, 0);
        const QStringList written = splitSignatureParams(syntax);
        const int tableRequired
            = int(std::count_if(it.value().cbegin(), it.value().cend(), isRequired));
        // The comparison is one-sided. Two required entries in the table against one in the syntax
        // is a fault, since the hint would demand what the command lets a caller omit; one against
        // two passes.
        const int syntaxRequired = int(std::count_if(written.cbegin(), written.cend(), isRequired));
        if (it.value().isEmpty() && !written.isEmpty())
            faults.append(it.key() + QStringLiteral(": empty, syntax ") + syntax);
        else if (tableRequired > syntaxRequired)
            faults.append(it.key() + QStringLiteral(": more required than ") + syntax);
        QStringList ours;
        QStringList theirs;
        for (const QString &d : it.value())
            ours.append(parameterName(d));
        for (const QString &d : written)
            theirs.append(parameterName(d));
        // Both name lists are cut to the shorter length: three names against two compare the first
        // two, so extra parameters at the end are no renaming.
        if (ours.mid(0, theirs.size()) != theirs.mid(0, ours.size()))
            renamed.append(it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(" ; "))
                           + QStringLiteral("  <>  ") + syntax);
    }
    // Guards against a run that passes because hardly any key was found in the catalogue.
    QVERIFY(catalogueKeys > 300);
    // Where the table names parameters otherwise than the catalogue's syntax line.
    for (const QString &line : qAsConst(renamed))
        qInfo("%s", qPrintable(line));
    // Differing names are printed for information and do not fail the test; the faults decide.
    qInfo("%d of %d catalogue keys name parameters otherwise", int(renamed.size()), catalogueKeys);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestHintTable)
#include "tst_hint_table.moc"
