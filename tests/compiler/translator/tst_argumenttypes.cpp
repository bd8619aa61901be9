// Argument types of support-library commands, and index access.

#include "codegenerator.h"
#include "stdlibrecords.h"
#include "translatortesting.h"

#include <QtTest>

using namespace TranslatorTesting;

namespace {

StdlibCommandInfo command(const QStringList &parameterTypes)
{
    StdlibCommandInfo record;
    record.name = u("命令甲");
    for (const QString &type : parameterTypes) {
        StdlibParamInfo parameter;
        parameter.name = u("参数");
        parameter.type = type;
        record.paramSpecs.append(parameter);
    }
    return record;
}

const QString conversionHint
    = QStringLiteral("\n  💡 解决方法：使用类型转换函数（如：到文本()、到整数()）或修改参数");

} // namespace

class TestArgumentTypes : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data();
    void arguments();
    void onlyPairedArgumentsCompared();
    void indexAccess_data();
    void indexAccess();
};

void TestArgumentTypes::arguments_data()
{
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<TreeBuilder>("argument");
    QTest::addColumn<int>("line");
    QTest::addColumn<QStringList>("expected");

    const auto fits = [](const char *name, const char *parameter, TreeBuilder argument) {
        QTest::newRow(name) << u(parameter) << argument << 3 << QStringList();
    };
    fits("integer takes a decimal", "整数", [] { return num("3.5"); });
    fits("decimal takes an integer", "小数", [] { return num("3"); });
    fits("handle takes an integer", "句柄", [] { return num("3"); });
    fits("text takes a general value", "文本", [] { return call("无类型函数"); });
    fits("integer takes an untyped variable", "整数", [] { return id("x"); });
    fits("general takes text", "通用", [] { return str("a"); });
    fits("array takes anything", "数组", [] { return str("a"); });
    fits("byte set takes anything", "字节集", [] { return num("1"); });
    fits("omitted argument", "整数", [] { return lit(QString(), "empty"); });

    QTest::newRow("handle refuses text")
        << u("句柄") << TreeBuilder([] { return str("a"); }) << 7
        << QStringList {u("第7行：命令「命令甲」的第1个参数类型不匹配\n  💡 期望类型：句柄\n  💡 "
                          "实际类型：文本")
                        + conversionHint};
    QTest::newRow("logical refuses an integer, without line")
        << u("逻辑") << TreeBuilder([] { return num("1"); }) << 0
        << QStringList {
               u("命令「命令甲」的第1个参数类型不匹配\n  💡 期望类型：逻辑\n  💡 实际类型：整数")
               + conversionHint};
    QTest::newRow("a property given for a number")
        << u("整数") << TreeBuilder([] { return member(id("窗口1"), " 标题 "); }) << 12
        << QStringList {
               u("第12行：命令「命令甲」的第1个参数类型不匹配\n  💡 期望类型：整数\n  💡 "
                 "实际类型：文本\n"
                 "  💡 提示：如果「窗口1.标题」是属性而不是方法，请检查是否应该使用方法调用（例如："
                 "窗口1.标题()）")};
    QTest::newRow("a property given for a number, without line")
        << u("整数") << TreeBuilder([] { return member(id("窗口1"), "标题"); }) << 0
        << QStringList {
               u("命令「命令甲」的第1个参数类型不匹配\n  💡 期望类型：整数\n  💡 实际类型：文本\n"
                 "  💡 提示：如果「窗口1.标题」是属性而不是方法，请检查是否应该使用方法调用（例如："
                 "窗口1.标题()）")};
}

void TestArgumentTypes::arguments()
{
    QFETCH(QString, parameter);
    QFETCH(TreeBuilder, argument);
    QFETCH(int, line);
    QFETCH(QStringList, expected);
    CodeGenerator translator;
    const Tree tree(argument());
    translator.checkCommandArgumentTypes(u("命令甲"), {tree.get()}, command({parameter}), line);
    QCOMPARE(translator.errors, expected);
}

void TestArgumentTypes::onlyPairedArgumentsCompared()
{
    CodeGenerator translator;
    const Tree a(num("1")), b(num("2")), c(num("3"));
    // Text parameters against integers: the third argument has no parameter, the null one is
    // passed over, and a command without parameters compares nothing.
    translator.checkCommandArgumentTypes(u("命令甲"), {a.get(), nullptr, c.get()},
                                         command({u("文本"), u("文本")}), 1);
    QCOMPARE(translator.errors.size(), 1);
    QVERIFY(translator.errors.first().startsWith(u("第1行：命令「命令甲」的第1个参数")));
    translator.checkCommandArgumentTypes(u("命令甲"), {a.get(), b.get()}, command({}), 1);
    QCOMPARE(translator.errors.size(), 1);
}

void TestArgumentTypes::indexAccess_data()
{
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<QString>("expected");

    QTest::newRow("dictionary with a text key")
        << TreeBuilder([] { return indexed(id("配置"), str("端口")); })
        << u("ZQ_DictGet(_u914d_u7f6e, std::wstring(L\"端口\"))");
    QTest::newRow("dictionary known by its identifier")
        << TreeBuilder([] { return indexed(id(" 字典 "), str("k")); })
        << u("ZQ_DictGet(_u5b57_u5178, std::wstring(L\"k\"))");
    QTest::newRow("dictionary with a number")
        << TreeBuilder([] { return indexed(id("配置"), num("1")); })
        << u("ZQ_ArrayGet(_u914d_u7f6e, 1)");
    QTest::newRow("array") << TreeBuilder([] { return indexed(id("列表"), id("i")); })
                           << u("ZQ_ArrayGet(_u5217_u8868, zu_i)");
    QTest::newRow("index of an index")
        << TreeBuilder([] { return indexed(indexed(id("表"), num("1")), num("2")); })
        << u("ZQ_ArrayGet(ZQ_ArrayGet(_u8868, 1), 2)");
    QTest::newRow("without index")
        << TreeBuilder([] { return nodeOf(Parser::NodeIndex, QString(), {id("列表")}); })
        << QString();
}

void TestArgumentTypes::indexAccess()
{
    QFETCH(TreeBuilder, build);
    QFETCH(QString, expected);
    CodeGenerator translator;
    translator.jsonObjectVariables = {u("配置"), u("_u5b57_u5178")};
    const Tree tree(build());
    QCOMPARE(translator.translateIndexAccess(tree.get()), expected);
}

QTEST_GUILESS_MAIN(TestArgumentTypes)
#include "tst_argumenttypes.moc"
