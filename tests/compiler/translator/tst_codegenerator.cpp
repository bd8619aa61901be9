// The translator object: window registration and the control-name table, the maps the semantic
// checks read, the per-build reset, the setters and the small functions kept with it.

#include "codegenerator.h"
#include "semantictesting.h"
#include "translatortesting.h"

#include <QColor>
#include <QRegularExpression>
#include <QtTest>

using namespace TranslatorTesting;

namespace {

using NameMap = QMap<QString, QString>;

const NameMap mainWindowNames {{u("主窗口"), u("g_hWndMain")},
                               {u("MainWindow"), u("g_hWndMain")},
                               {u("主窗"), u("g_hWndMain")}};

NameMap withMainWindowNames(NameMap names)
{
    for (auto it = mainWindowNames.cbegin(); it != mainWindowNames.cend(); ++it)
        names.insert(it.key(), it.value());
    return names;
}

} // namespace

class TestCodeGenerator : public QObject
{
    Q_OBJECT

private slots:
    void kindNames_data();
    void kindNames();
    void backColor_data();
    void backColor();
    void indent();
    void setters();
    void singleWindowNames_data();
    void singleWindowNames();
    void singleWindowState();
    void projectNames();
    void projectRegistrationState();
    void windowMapsForTheChecks();
    void checksAcceptRegisteredControls();
    void resetForBuild();
};

void TestCodeGenerator::kindNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("word");
    QTest::newRow("window") << 0 << u("窗口");
    QTest::newRow("group box") << 1 << u("分组框");
    QTest::newRow("button") << 4 << u("按钮");
    QTest::newRow("text area") << 7 << u("多行文本框");
    QTest::newRow("slider") << 15 << u("滑块");
    QTest::newRow("16 has none") << 16 << u("未知");
    QTest::newRow("tree") << 18 << u("树形视图");
    QTest::newRow("list view") << 19 << u("列表视图");
    QTest::newRow("table named as list view") << 20 << u("列表视图");
    QTest::newRow("picture box") << 22 << u("图片框");
    QTest::newRow("23 has none") << 23 << u("未知");
    QTest::newRow("layout has none") << 26 << u("未知");
    QTest::newRow("horizontal spacer") << 29 << u("水平宛簧");
    QTest::newRow("vertical spacer") << 30 << u("垂直宛簧");
    QTest::newRow("31 has none") << 31 << u("未知");
    QTest::newRow("unset") << 36 << u("未知");
    QTest::newRow("negative") << -1 << u("未知");
}

void TestCodeGenerator::kindNames()
{
    QFETCH(int, type);
    QFETCH(QString, word);
    QCOMPARE(controlKindName(type), word);
}

void TestCodeGenerator::backColor_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("custom");
    QTest::newRow("absent") << QVariant() << false;
    QTest::newRow("empty text") << QVariant(QString()) << false;
    QTest::newRow("white text") << QVariant(u("#ffffff")) << false;
    QTest::newRow("white text with blanks") << QVariant(u(" #FFFFFF ")) << false;
    QTest::newRow("white colour") << QVariant(QColor(Qt::white)) << false;
    QTest::newRow("almost white") << QVariant(u("#fffffe")) << true;
    QTest::newRow("colour name") << QVariant(u("red")) << true;
    QTest::newRow("white with alpha 1") << QVariant(QColor(255, 255, 255, 1)) << true;
    QTest::newRow("transparent") << QVariant(QColor(0, 0, 0, 0)) << false;
    QTest::newRow("half transparent white text") << QVariant(u("#80ffffff")) << true;
    QTest::newRow("not a colour") << QVariant(u("蓝")) << false;
}

void TestCodeGenerator::backColor()
{
    QFETCH(QVariant, value);
    QFETCH(bool, custom);
    QMap<QString, QVariant> properties {{u("text"), u("x")}};
    if (value.isValid())
        properties.insert(u("backColor"), value);
    QCOMPARE(hasCustomBackColor(properties), custom);
}

void TestCodeGenerator::indent()
{
    QCOMPARE(indentSpaces(0), QString());
    QCOMPARE(indentSpaces(1), u("    "));
    QCOMPARE(indentSpaces(3), QString(12, QLatin1Char(' ')));
    QCOMPARE(indentSpaces(-2), QString());
}

void TestCodeGenerator::setters()
{
    CodeGenerator translator;
    QCOMPARE(translator.uiBackend(), u("win32"));
    translator.setUiBackend(u("dezu"));
    QCOMPARE(translator.uiBackend(), u("dezu"));
    translator.setUiBackend(QString());
    QCOMPARE(translator.uiBackend(), u("win32"));
    QCOMPARE(translator.beautificationScheme, 3);
    translator.setUseBeautification(true);
    translator.setBeautificationScheme(5);
    QVERIFY(translator.useBeautification);
    QCOMPARE(translator.beautificationScheme, 5);

    translator.addExternHandleName(QString());
    translator.addExternHandleName(u("hwnd_a"));
    QCOMPARE(translator.externHandleNames, QSet<QString> {u("hwnd_a")});

    VarTypesMap types {{u("计数"), u("整数")}};
    translator.varTypes.insert(u("旧"), u("文本"));
    translator.setVarTypes(types);
    QCOMPARE(translator.varTypes, types);

    ClassRegistryMap classes;
    classes[u("学生")].cppName = u("ZQ_User_学生_t");
    translator.setClassRegistry(classes);
    QCOMPARE(translator.classRegistry.keys(), QStringList {u("学生")});
}

void TestCodeGenerator::singleWindowNames_data()
{
    QTest::addColumn<QList<ZQ::DesignComponent>>("components");
    QTest::addColumn<NameMap>("expected");

    QTest::newRow("no components") << QList<ZQ::DesignComponent>() << mainWindowNames;

    // The later of two equal ids takes the name; each keeps its kind-number alias.
    QTest::newRow("two equal ids") << QList<ZQ::DesignComponent> {component(ZQ::Button, u("按钮")),
                                                                  component(ZQ::Button, u("按钮"))}
                                   << withMainWindowNames({{u("按钮"), u("hwnd_u6309_u94ae_1")},
                                                           {u("按钮1"), u("hwnd_u6309_u94ae")},
                                                           {u("按钮2"), u("hwnd_u6309_u94ae_1")}});

    // 按钮1 is the second button's id, so the first button's alias is not handed out.
    QTest::newRow("alias taken by an id")
        << QList<ZQ::DesignComponent> {component(ZQ::Button, u("确定")),
                                       component(ZQ::Button, u("按钮1"))}
        << withMainWindowNames({{u("确定"), u("hwnd_u786e_u5b9a")},
                                {u("按钮1"), u("hwnd_u6309_u94ae1")},
                                {u("按钮2"), u("hwnd_u6309_u94ae1")}});

    QTest::newRow("names from position and property")
        << QList<ZQ::DesignComponent> {component(ZQ::Label, u("a")), component(ZQ::Label, u("b")),
                                       component(ZQ::Label, QString(), {{u("name"), QString()}}),
                                       component(ZQ::Label, QString())}
        << withMainWindowNames({{u("a"), u("hwnd_zu_a")},
                                {u("b"), u("hwnd_zu_b")},
                                {QString(), u("hwnd_unnamed")},
                                {u("ctrl_3"), u("hwnd_zu_ctrl_3")},
                                {u("标签1"), u("hwnd_zu_a")},
                                {u("标签2"), u("hwnd_zu_b")},
                                {u("标签3"), u("hwnd_unnamed")},
                                {u("标签4"), u("hwnd_zu_ctrl_3")}});

    QTest::newRow("layouts and spacers get no handle")
        << QList<ZQ::DesignComponent> {component(ZQ::Window, u("w")),
                                       component(ZQ::HorizontalLayout, u("行")),
                                       component(ZQ::VerticalSpacer, u("空")),
                                       component(ZQ::CheckBox, u("选"))}
        << withMainWindowNames({{u("选"), u("hwnd_u9009")}, {u("复选框1"), u("hwnd_u9009")}});

    QTest::newRow("a control named 主窗口 loses the name")
        << QList<ZQ::DesignComponent> {component(ZQ::Label, u("主窗口"))}
        << withMainWindowNames({{u("标签1"), u("hwnd_u4e3b_u7a97_u53e3")}});

    QTest::newRow("full-width id, name property, prefixed identifiers")
        << QList<ZQ::DesignComponent> {component(ZQ::Button, u("ｂｔｎ１")),
                                       component(ZQ::Button, u("ok"), {{u("name"), u(" 确定 ")}}),
                                       component(ZQ::TextBox, u("new")),
                                       component(ZQ::TextBox, u("1abc"))}
        << withMainWindowNames({{u("ｂｔｎ１"), u("hwnd_uff42_uff54_uff4e_uff11")},
                                {u("btn1"), u("hwnd_uff42_uff54_uff4e_uff11")},
                                {u("按钮1"), u("hwnd_uff42_uff54_uff4e_uff11")},
                                {u("ok"), u("hwnd_zu_ok")},
                                {u(" 确定 "), u("hwnd_zu_ok")},
                                {u("确定"), u("hwnd_zu_ok")},
                                {u("按钮2"), u("hwnd_zu_ok")},
                                {u("new"), u("hwnd_zu_new")},
                                {u("文本框1"), u("hwnd_zu_new")},
                                {u("1abc"), u("hwnd_zu_1abc")},
                                {u("文本框2"), u("hwnd_zu_1abc")}});

    QTest::newRow("tab pages")
        << QList<ZQ::DesignComponent> {component(ZQ::Button, u("按钮1"),
                                                 {{u("_parentTabWidget"), u("选项卡1")}}),
                                       component(ZQ::Button, u("ok"),
                                                 {{u("_parentTabWidget"), u("选项卡1")}})}
        << withMainWindowNames({{u("按钮1"), u("hwnd_u9009_u9879_u53611_u6309_u94ae1")},
                                {u("ok"), u("hwnd_u9009_u9879_u53611_zu_ok")},
                                {u("按钮2"), u("hwnd_u9009_u9879_u53611_zu_ok")}});
}

void TestCodeGenerator::singleWindowNames()
{
    QFETCH(QList<ZQ::DesignComponent>, components);
    QFETCH(NameMap, expected);
    CodeGenerator translator;
    translator.controlHandleNames.insert(u("旧"), u("hwnd_old"));
    translator.setMainWindowComponents(components);
    QCOMPARE(translator.controlHandleNames, expected);
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString &handle : translator.controlHandleNames)
        QVERIFY2(identifier.match(handle).hasMatch(), qPrintable(handle));
}

void TestCodeGenerator::singleWindowState()
{
    CodeGenerator translator;
    translator.setMainWindowComponents({});
    QVERIFY(!translator.hasDesign);
    const QList<ZQ::DesignComponent> components {component(ZQ::Button, u("a"))};
    translator.setMainWindowComponents(components);
    QVERIFY(translator.hasDesign);
    QCOMPARE(translator.mainWindowComponents, components);
    QVERIFY(translator.windowSpecs.isEmpty());
    QVERIFY(translator.mainWindowName.isEmpty());
    // The checks know the components as those of the main window.
    QCOMPARE(translator.windowControlNames(),
             (QMap<QString, QSet<QString>> {{u("主窗口"), {u("主窗口"), u("a")}}}));
    QCOMPARE(translator.controlKindsByName(), (QMap<QString, QString> {{u("a"), u("按钮")}}));
}

// A project: a sub-window registered before the main window, both with a control 确定. The
// main window's control owns the plain name whatever the order; the sub-window's is reachable
// through its window's name.
void TestCodeGenerator::projectNames()
{
    CodeGenerator translator;
    translator.addWindowSpec(u("设置"), u("设置.zui"),
                             {component(ZQ::Window, u("设置")), component(ZQ::Button, u("确定")),
                              component(ZQ::HorizontalLayout, u("行")),
                              component(ZQ::Button, QString(), {{u("name"), u("取消")}})},
                             false, false);
    translator.addWindowSpec(u("登录窗口"), u("登录窗口.zui"),
                             {component(ZQ::Button, u("确定")), component(ZQ::Label, u("ｔｉｐ"))},
                             true, true);

    const QString subOk = u("hwnd_u8bbe_u7f6e_u786e_u5b9a");
    const QString subRow = u("hwnd_u8bbe_u7f6e_u884c");
    const QString subCancel = u("hwnd_u8bbe_u7f6e_u53d6_u6d88");
    const QString mainOk = u("hwnd_u786e_u5b9a");
    const QString mainTip = u("hwnd_uff54_uff49_uff50");
    const NameMap expected {
        {u("设置"), u("g_hWnd__u8bbe_u7f6e")},
        {u("设置.确定"), subOk},
        {u("设置.行"), subRow},
        {u("行"), subRow},
        {u("设置.取消"), subCancel},
        {u("取消"), subCancel},
        {u("登录窗口"), u("g_hWndMain")},
        {u("登录窗口.确定"), mainOk},
        {u("确定"), mainOk},
        {u("按钮1"), mainOk},
        {u("主窗口.确定"), mainOk},
        {u("登录窗口.ｔｉｐ"), mainTip},
        {u("登录窗口.tip"), mainTip},
        {u("ｔｉｐ"), mainTip},
        {u("tip"), mainTip},
        {u("标签1"), mainTip},
        {u("主窗口.ｔｉｐ"), mainTip},
        {u("主窗口.tip"), mainTip},
    };
    QCOMPARE(translator.controlHandleNames, expected);
}

void TestCodeGenerator::projectRegistrationState()
{
    CodeGenerator translator;
    const QList<ZQ::DesignComponent> mainComponents {component(ZQ::Button, u("a"))};
    translator.addWindowSpec(u("窗口2"), u("w2.zui"), {component(ZQ::Label, u("b"))}, false, false);
    QVERIFY(translator.hasDesign);
    QVERIFY(translator.mainWindowName.isEmpty());
    QVERIFY(translator.mainWindowComponents.isEmpty());
    translator.addWindowSpec(u("主窗口"), u("main.zui"), mainComponents, true, true);
    QCOMPARE(translator.mainWindowName, u("主窗口"));
    QCOMPARE(translator.mainWindowComponents, mainComponents);
    QCOMPARE(translator.windowSpecs.size(), 2);
    const CompilerWindowBuildSpec &first = translator.windowSpecs.at(0);
    QCOMPARE(first.windowName, u("窗口2"));
    QCOMPARE(first.uiFile, u("w2.zui"));
    QVERIFY(!first.isMainWindow && !first.isStartupWindow);
    QVERIFY(translator.windowSpecs.at(1).isStartupWindow);
}

void TestCodeGenerator::windowMapsForTheChecks()
{
    CodeGenerator translator;
    ZQ::DesignComponent renamed = component(ZQ::CheckBox, u("勾选"), {{u("name"), u("选项")}});
    renamed.originalName = u("复选框1");
    translator.addWindowSpec(
        u("主窗口"), QString(),
        {component(ZQ::Window, u("主窗口")), component(ZQ::Button, u("按钮1")), renamed}, true,
        true);
    translator.addWindowSpec(u("窗口2"), QString(),
                             {component(ZQ::Button, u("按钮1")),
                              component(ZQ::Slider, QString(), {{u("name"), u("滑杆")}}),
                              component(ZQ::Label, QString())},
                             false, false);

    const QMap<QString, QSet<QString>> names {
        {u("主窗口"), {u("主窗口"), u("按钮1"), u("勾选"), u("复选框1"), u("选项")}},
        {u("窗口2"), {u("窗口2"), u("按钮1"), u("滑杆")}},
    };
    QCOMPARE(translator.windowControlNames(), names);
    const NameMap kinds {{u("按钮1"), u("按钮")}, {u("勾选"), u("复选框")}, {u("滑杆"), u("滑块")}};
    QCOMPARE(translator.controlKindsByName(), kinds);
}

// The maps, copied into the check's services, let the check accept a registered control and
// report an unregistered one in its own words.
void TestCodeGenerator::checksAcceptRegisteredControls()
{
    CodeGenerator translator;
    translator.addWindowSpec(u("主窗口"), QString(), {component(ZQ::Label, u("标签1"))}, true,
                             true);
    translator.addWindowSpec(u("窗口2"), QString(), {component(ZQ::Button, u("按钮1"))}, false,
                             false);

    SemanticTesting::ParsedProgram program(u("函数 测试() {\n"
                                             "    窗口2.按钮1.标题 = \"好\"\n"
                                             "    按钮1.可视 = 真\n"
                                             "    按钮9.标题 = \"坏\"\n"
                                             "}\n"));
    QCOMPARE(program.parseErrors(), QStringList());
    program.services.controlNames = translator.windowControlNames();
    program.services.controlKinds = translator.controlKindsByName();
    QCOMPARE(program.check(), QStringList {u("第 4 行：未声明的标识符 按钮9")});
}

void TestCodeGenerator::resetForBuild()
{
    CodeGenerator translator;
    translator.addWindowSpec(u("主窗口"), QString(), {component(ZQ::Button, u("a"))}, true, true);
    translator.usedHandleVariables.insert(u("hwnd_a"));
    translator.addExternHandleName(u("hwnd_b"));
    translator.currentHandlerObject = u("主窗口");
    translator.sourceText = u("输出(1)");
    translator.varTypes.insert(u("x"), u("整数"));
    translator.errors.append(u("旧错误"));
    translator.setUiBackend(u("d2dwin"));

    translator.resetForBuild();
    QVERIFY(translator.windowSpecs.isEmpty());
    QVERIFY(translator.controlHandleNames.isEmpty());
    QVERIFY(translator.mainWindowComponents.isEmpty());
    QVERIFY(translator.usedHandleVariables.isEmpty());
    QVERIFY(translator.externHandleNames.isEmpty());
    QVERIFY(translator.mainWindowName.isEmpty());
    QVERIFY(translator.currentHandlerObject.isEmpty());
    QVERIFY(!translator.hasDesign);
    // What the build hands over again, and what generation empties itself, stays.
    QCOMPARE(translator.sourceText, u("输出(1)"));
    QCOMPARE(translator.varTypes.value(u("x")), u("整数"));
    QCOMPARE(translator.errors, QStringList {u("旧错误")});
    QCOMPARE(translator.uiBackend(), u("d2dwin"));
    QCOMPARE(translator.commandNameMap.size(), 1022);
    QCOMPARE(translator.defaultArguments.size(), 207);
}

QTEST_GUILESS_MAIN(TestCodeGenerator)
#include "tst_codegenerator.moc"
