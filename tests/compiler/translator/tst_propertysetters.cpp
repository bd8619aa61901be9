// The control property setters and their literal checks.

#include "codegenerator.h"
#include "propertysetters.h"
#include "semanticsyntax.h"
#include "sourcetext.h"
#include "testtree.h"
#include "translatortesting.h"

#include <QtTest>

using namespace TranslatorTesting;
using TestTree::makeNode;
using TestTree::Tree;

namespace {

// obj.member, or window.control.member for a dotted object.
Tree memberTarget(const QString &object, const QString &member)
{
    const QStringList parts = object.split(QLatin1Char('.'));
    Parser::ASTNode *node = makeNode(Parser::NodeIdentifier, parts.first(), 3);
    for (int i = 1; i < parts.size(); ++i)
        node = makeNode(Parser::NodeMember, parts.at(i), 3, {node});
    return Tree(makeNode(Parser::NodeMember, member, 3, {node}));
}

Tree literal(const QString &text, const QString &literalType, bool empty = false)
{
    QMap<QString, QString> attributes {{QStringLiteral("literalType"), literalType}};
    if (empty)
        attributes.insert(QStringLiteral("isEmpty"), QStringLiteral("true"));
    return Tree(makeNode(Parser::NodeLiteral, text, 0, {}, attributes));
}

} // namespace

class TestPropertySetters : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void notProperties_data();
    void notProperties();
    void checkedKindsAgreeWithTheCheck();
    void literalChecks_data();
    void literalChecks();
};

void TestPropertySetters::rows_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");
    const auto add = [](const char *tag, const char *names, const char *expected) {
        QTest::newRow(tag) << u(names).split(QLatin1Char(' ')) << u(expected);
    };
    add("1", "追加 append appendText", "ZQ_AppendText(h, v)");
    add("2", "内容 标题 文本 text title content", "ZQ_SetTextStr(h, std::wstring(v))");
    add("3", "左边 X x left Ｘ", "ZQ_SetX(h, v)");
    add("4", "顶边 Y y top", "ZQ_SetY(h, v)");
    add("5", "宽度 width", "ZQ_SetWidth(h, v)");
    add("6", "高度 height", "ZQ_SetHeight(h, v)");
    add("7", "可见 visible", "(ZQ_SetVisible(h, v), ZQ_IsVisible(h))");
    add("8", "启用 enabled", "ZQ_SetEnabled(h, v)");
    add("9", "选中 checked", "(ZQ_SetChecked(h, v), ZQ_IsChecked(h))");
    add("10", "三态 threeState triState", "ZQ_SetCheckBoxThreeState(h, v)");
    add("11", "启用三态 三态模式", "ZQ_SetCheckBoxThreeState(h, v)");
    add("12", "选中状态 checkState", "ZQ_SetCheckState(h, v)");
    add("13", "对齐 checkAlign", "ZQ_SetCheckAlign(h, v)");
    add("14", "图标 icon 小图标 图标路径", "ZQ_SetControlIcon(h, v)");
    add("15", "透明度 opacity", "ZQ_SetWindowOpacity(h, v)");
    add("16", "置顶 topMost", "ZQ_SetWindowTopmost(h, v)");
    add("17", "背景色 背景颜色 backgroundColor bgColor", "ZQ_SetBgColor(h, v)");
    add("18", "前景色 文字颜色 foreColor textColor", "ZQ_SetTextColor(h, v)");
    add("19", "抗锯齿 antialias", "ZQ_DrawCanvas_SetAntialias(h, v ? TRUE : FALSE)");
    add("20", "显示在任务栏 showInTaskbar", "ZQ_SetShowInTaskbar(h, v)");
    add("21", "字体名 字体名称 fontName", "ZQ_SetFontName(h, v)");
    add("22", "字号 字体大小 fontSize", "ZQ_SetFontSize(h, v)");
    add("23", "粗体 fontBold bold", "ZQ_SetFontBold(h, v)");
    add("24", "斜体 fontItalic italic", "ZQ_SetFontItalic(h, v)");
    add("25", "提示 提示文本 tooltip", "ZQ_SetTooltip(h, v)");
    add("26", "align textAlign", "ZQ_SetTextAlign(h, v)");
    add("27", "自动换行 wordWrap", "ZQ_SetWordWrap(h, v)");
    add("28", "自动大小 autoSize", "ZQ_SetAutoSize(h, v)");
    add("29", "只读 readOnly", "ZQ_SetReadOnly(h, v)");
    add("30", "密码模式 passwordMode", "ZQ_SetPasswordMode(h, v)");
    add("31", "密码字符 passwordChar", "ZQ_SetPasswordChar(h, v)");
    add("32", "选中索引 选中项索引 当前索引 selectedIndex currentIndex",
        "ZQ_SetSelectedIndex(h, v)");
    add("33", "确保可见 ensureVisible", "ZQ_ListView_SetEnsureVisible(h, v)");
    add("34", "可编辑 editable", "/* set editable */ (void)0");
    add("35", "图片路径 imagePath", "ZQ_SetControlBackgroundImage(h, v)");
    add("36", "图片 imageBytes", "ZQ_SetWindowBackgroundFromBytes(h, v)");
    add("37", "缩放模式 imageScaleMode", "ZQ_SetWindowBackgroundScaleMode(h, v)");
    add("37a", "背景显示", "ZQ_SetWindowBackgroundScaleMode(h, v)");
    add("38", "背景图 背景图片 backgroundImage backImage", "ZQ_SetControlBackgroundImage(h, v)");
    add("39", "背景模式 backgroundMode", "/* backgroundMode */ (void)0");
    add("40", "值 当前值 value currentValue", "ZQ_SetValue(h, v)");
    add("41", "最小值 min minimum", "ZQ_SetMinValue(h, v)");
    add("42", "最大值 max maximum", "ZQ_SetMaxValue(h, v)");
    add("43", "步长 步进值 step", "ZQ_SetStep(h, v)");
    add("44", "页步长 pageStep", "SendMessageW(h, TBM_SETPAGESIZE, 0, v)");
    add("45", "单步长 singleStep lineSize", "SendMessageW(h, TBM_SETLINESIZE, 0, v)");
    add("46", "刻度间隔 tickInterval tickFrequency", "SendMessageW(h, TBM_SETTICFREQ, v, 0)");
    add("47", "条形颜色 barColor", "ZQ_ProgressBar_SetBarColor(h, v)");
    add("48", "状态 state", "ZQ_ProgressBar_SetState(h, v)");
    add("49", "占位符 占位文本 提示横幅 cueBanner placeholder",
        "ZQ_Edit_SetCueBanner(h, v, false)");
    add("50", "提示获得焦点时 cueBannerFocused",
        "ZQ_Edit_SetCueBanner(h, ZQ_Edit_GetCueBanner(h), v)");
    add("51", "自动同步复选框 autoSyncCheckbox", "ZQ_TreeView_SetAutoSyncCheckbox(h, v)");
    add("52", "备解 注释文本 note", "ZQ_Button_SetNote(h, v)");
    add("52a", "复选框位置", "ZQ_SetCheckAlign(h, v)");
    add("53", "当前标签 currentTab", "ZQ_Tab_SetCurrentTab(h, v)");
}

void TestPropertySetters::rows()
{
    QFETCH(QStringList, names);
    QFETCH(QString, expected);
    QCOMPARE(propertySetterTable().size(), 55);
    CodeGenerator translator;
    // The value is an expression, so no literal check applies.
    const Tree value(makeNode(Parser::NodeIdentifier, u("v")));
    for (const QString &name : names) {
        const Tree target = memberTarget(u("控件1"), name);
        const std::optional<QString> result = translator.translatePropertySetter(
            nfkc(name), name, u("h"), u("v"), target.get(), value.get(), 1);
        QVERIFY2(result.has_value(), qPrintable(name));
        QCOMPARE(*result, expected);
    }
    QVERIFY(translator.errors.isEmpty());
}

void TestPropertySetters::notProperties_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("capital W") << u("Width");
    QTest::newRow("upper case") << u("TEXT");
    QTest::newRow("left as Chinese read word only") << u("左边距");
    QTest::newRow("empty") << QString();
    QTest::newRow("unrelated") << u("值2");
}

void TestPropertySetters::notProperties()
{
    QFETCH(QString, name);
    CodeGenerator translator;
    const Tree target = memberTarget(u("计数器"), name);
    const Tree value = literal(u("1"), u("int"));
    QVERIFY(!translator
                 .translatePropertySetter(name, name, u("h"), u("1"), target.get(), value.get(), 1)
                 .has_value());
    QVERIFY(translator.errors.isEmpty());
}

void TestPropertySetters::checkedKindsAgreeWithTheCheck()
{
    // Each setter that judges literals judges them by the kind the pre-generation check gives
    // the same name, so the two never disagree about a literal.
    int checkedRows = 0;
    for (const PropertySetter &setter : propertySetterTable()) {
        if (setter.check == Semantic::PropertyValueKind::None)
            continue;
        ++checkedRows;
        for (const QString &name : setter.names) {
            QVERIFY2(Semantic::propertyValueKind(name) == setter.check, qPrintable(name));
        }
    }
    QCOMPARE(checkedRows, 13);
}

void TestPropertySetters::literalChecks_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("literalText");
    QTest::addColumn<QString>("literalType");
    QTest::addColumn<bool>("emptyLiteral");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("error");
    const QString none;
    QTest::newRow("text property, integer")
        << u("按钮1") << u("文本") << u("123") << u("int") << false << none
        << u("第 4 "
             "行：「按钮1."
             "文本」为文本类属性，不能使用整数字面量赋值（请使用引号字符串或表达式）。");
    QTest::newRow("text property, decimal")
        << u("按钮1") << u("标题") << u("1.5") << u("double") << false << none
        << u("第 4 "
             "行：「按钮1."
             "标题」为文本类属性，不能使用小数字面量赋值（请使用引号字符串或表达式）。");
    QTest::newRow("text property, logical")
        << u("按钮1") << u("追加") << u("真") << u("bool") << false << none
        << u("第 4 "
             "行：「按钮1.追加」为文本类属性，不能使用真/"
             "假字面量赋值（请使用引号字符串或表达式）。");
    QTest::newRow("text property, string")
        << u("按钮1") << u("文本") << u("好") << u("string") << false
        << u("ZQ_SetTextStr(h, std::wstring(L\"好\"))") << none;
    QTest::newRow("size property, string, path through the window")
        << u("窗口2.按钮1") << u("宽度") << u("宽") << u("string") << false << none
        << u("第 4 行：「窗口2.按钮1.宽度」为数值类位置/尺寸属性，不能赋值为文本。");
    QTest::newRow("size property, logical")
        << u("按钮1") << u("宽度") << u("真") << u("bool") << false << none
        << u("第 4 行：「按钮1.宽度」为数值类位置/尺寸属性，不能赋值为真/假。");
    QTest::newRow("size property, decimal") << u("按钮1") << u("宽度") << u("1.5") << u("double")
                                            << false << u("ZQ_SetWidth(h, 1.5)") << none;
    QTest::newRow("logical property, integer")
        << u("复选框1") << u("选中") << u("1") << u("int") << false << none
        << u("第 4 行：「复选框1.选中」为逻辑类属性，只能使用 真 或 假（当前为数值）。");
    QTest::newRow("logical property, string")
        << u("复选框1") << u("可见") << u("是") << u("string") << false << none
        << u("第 4 行：「复选框1.可见」为逻辑类属性，只能使用 真 或 假（当前为文本）。");
    QTest::newRow("logical property, logical")
        << u("复选框1") << u("选中") << u("true") << u("bool") << false
        << u("(ZQ_SetChecked(h, true), ZQ_IsChecked(h))") << none;
    QTest::newRow("three-state row checks")
        << u("复选框1") << u("三态") << u("1") << u("int") << false << none
        << u("第 4 行：「复选框1.三态」为逻辑类属性，只能使用 真 或 假（当前为数值）。");
    QTest::newRow("a name holding three-state does not")
        << u("复选框1") << u("启用三态") << u("1") << u("int") << false
        << u("ZQ_SetCheckBoxThreeState(h, 1)") << none;
    QTest::newRow("antialias, decimal")
        << u("画布1") << u("抗锯齿") << u("0.5") << u("double") << false << none
        << u("第 4 行：「画布1.抗锯齿」为逻辑类属性，只能使用 真 或 假（当前为数值）。");
    QTest::newRow("an omitted value passes") << u("按钮1") << u("宽度") << QString() << u("string")
                                             << true << u("ZQ_SetWidth(h, v)") << none;
    QTest::newRow("unchecked row takes any literal")
        << u("选项卡1") << u("当前标签") << u("二") << u("string") << false
        << u("ZQ_Tab_SetCurrentTab(h, L\"二\")") << none;
    QTest::newRow("no-op row ignores the value")
        << u("编辑框1") << u("可编辑") << u("假") << u("bool") << false
        << u("/* set editable */ (void)0") << none;
}

void TestPropertySetters::literalChecks()
{
    QFETCH(QString, object);
    QFETCH(QString, member);
    QFETCH(QString, literalText);
    QFETCH(QString, literalType);
    QFETCH(bool, emptyLiteral);
    QFETCH(QString, expected);
    QFETCH(QString, error);
    CodeGenerator translator;
    const Tree target = memberTarget(object, member);
    const Tree value = literal(literalText, literalType, emptyLiteral);
    // The value text as the expression translator would give it.
    const QString valueText = emptyLiteral       ? u("v")
        : literalType == QLatin1String("string") ? u("L\"%1\"").arg(literalText)
        : literalType == QLatin1String("bool")   ? u("true")
                                                 : literalText;
    const std::optional<QString> result = translator.translatePropertySetter(
        member, member, u("h"), valueText, target.get(), value.get(), 4);
    QVERIFY(result.has_value());
    QCOMPARE(*result, expected);
    QCOMPARE(translator.errors, error.isEmpty() ? QStringList() : QStringList {error});
}

QTEST_GUILESS_MAIN(TestPropertySetters)
#include "tst_propertysetters.moc"
