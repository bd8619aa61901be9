// User functions and event handlers: the parameter table, the handler definitions and the
// window context of a handler.

#include "codegenerator.h"
#include "programtesting.h"
#include "translatortesting.h"

#include <QtTest>

using namespace TranslatorTesting;

namespace {

// The parameter table, one key per line: "key: type name[=default][ optional][ reference]".
QString dumpSignatures(const CodeGenerator &translator)
{
    QStringList lines;
    // The expected texts hold only while the table is walked in key order, by code unit: 反
    // (U+53CD) comes before 取 (U+53D6), and a bare name before the same name with its count.
    for (auto it = translator.userFunctionParams.cbegin();
         it != translator.userFunctionParams.cend(); ++it) {
        QStringList params;
        for (const UserFunctionParam &p : *it) {
            QString text = p.cppType + QLatin1Char(' ') + p.name;
            // A default that is marked but has no text still shows, as a bare "=" after the name.
            if (p.hasDefault)
                text += QLatin1Char('=') + p.defaultValue;
            if (p.isOptional)
                text += QStringLiteral(" optional");
            if (p.isReference)
                text += QStringLiteral(" reference");
            params << text;
        }
        lines << it.key() + QStringLiteral(": ") + params.join(QStringLiteral(", "));
    }
    return lines.join(QLatin1Char('\n'));
}

// Stands in for a parsed parameter: the attributes carry what the parser would have found out,
// such as paramType or isReference, and an attribute left out means it was not written.
Node *param(const char *name, const QMap<QString, QString> &attributes,
            const QList<Node *> &children = {})
{
    return nodeOf(Parser::NodeIdentifier, u(name), children, attributes);
}

Node *function(const QString &name, const QList<Node *> &children,
               const QMap<QString, QString> &attributes = {})
{
    return nodeOf(Parser::NodeFunction, name, children, attributes);
}

} // namespace

// Each test that needs a translator builds its own, so no table entry, error or window context
// passes from one test to the next.
class TestUserFunctions : public QObject
{
    Q_OBJECT

private slots:
    void signaturesOfAProgram();
    void signatureFlags();
    void nullRootKeepsTheTable();
    void handlerDefinitions();
    void handlerContextIsRestored();
    void windowContext_data();
    void windowContext();
    void windowEvents();
};

void TestUserFunctions::signaturesOfAProgram()
{
    CodeGenerator translator;
    // The order of the overloads is the point here. 取 grows from one parameter to two and 反
    // shrinks from two to one, yet both bare names end with two. 同 is defined twice with one
    // parameter: 同_1 takes the double of the second, while 同 keeps the intptr_t of the first, as
    // an equal length does not replace it.
    const ParsedProgram program = parseInto(translator, u(R"(
类 学生 {
    属性 文本 姓名
}
函数 计算(整数 a, 文本 b) 返回 空 {
}
函数 取(整数 a) {
}
函数 取(整数 a, 整数 b) {
}
函数 反(整数 a, 整数 b) {
}
函数 反(整数 a) {
}
函数 同(整数 a) {
}
函数 同(小数 甲) {
}
函数 缺省(整数 n = 10, 文本 t = "北") {
}
函数 种类(通用 a, 逻辑 b, 字节集 c, 小数 d, 学生 f, 整数 &g) {
}
函数 按钮1.被单击() {
}
)"));
    VERIFY_PARSED(program);
    // Per arity the later definition, under the bare name the longest list (the earlier one of
    // equal length); handlers are not in the table.
    QCOMPARE(dumpSignatures(translator),
             u("反: intptr_t zu_a, intptr_t zu_b\n"
               "反_1: intptr_t zu_a\n"
               "反_2: intptr_t zu_a, intptr_t zu_b\n"
               "取: intptr_t zu_a, intptr_t zu_b\n"
               "取_1: intptr_t zu_a\n"
               "取_2: intptr_t zu_a, intptr_t zu_b\n"
               "同: intptr_t zu_a\n"
               "同_1: double _u7532\n"
               "种类: ZQ_Any zu_a, bool zu_b, ZQ_ByteArray zu_c, double zu_d, "
               "ZQ_User__u5b66_u751f_t zu_f, intptr_t zu_g reference\n"
               "种类_6: ZQ_Any zu_a, bool zu_b, ZQ_ByteArray zu_c, double zu_d, "
               "ZQ_User__u5b66_u751f_t zu_f, intptr_t zu_g reference\n"
               "缺省: intptr_t zu_n=10, std::wstring zu_t=std::wstring(L\"北\")\n"
               "缺省_2: intptr_t zu_n=10, std::wstring zu_t=std::wstring(L\"北\")\n"
               "计算: intptr_t zu_a, std::wstring zu_b\n"
               "计算_2: intptr_t zu_a, std::wstring zu_b"));
}

// Builds the tree by hand, because the attribute combinations matter here and not the syntax that
// leads to them.
void TestUserFunctions::signatureFlags()
{
    CodeGenerator translator;
    // A default marked without its value, an optional parameter, a parameter without type, a
    // runtime class and a word nobody knows.
    const Tree root(nodeOf(
        Parser::NodeProgram, QString(),
        {function(u("f"),
                  {param("a", {{u("paramType"), u("整数")}, {u("hasDefault"), u("")}}),
                   param("b", {{u("paramType"), u("文本")}, {u("isOptional"), u("true")}}),
                   param("c", {}), param("d", {{u("paramType"), u("ZQ_TcpClass")}}),
                   param("f", {{u("paramType"), u("单精度小数")}}),
                   param("e", {{u("paramType"), u("怪词")}, {u("isReference"), u("yes")}})})}));
    // hasDefault counts though its value is empty, so a comes out as "zu_a=". isOptional is "true"
    // and sets its flag, but isReference with "yes" does not. A missing type becomes intptr_t, an
    // unknown one ZQ_Any.
    translator.collectUserFunctionSignatures(root.get());
    QCOMPARE(dumpSignatures(translator),
             u("f: intptr_t zu_a=, std::wstring zu_b optional, intptr_t zu_c, ZQ_TcpClass zu_d, "
               "float zu_f, ZQ_Any zu_e\n"
               "f_6: intptr_t zu_a=, std::wstring zu_b optional, intptr_t zu_c, ZQ_TcpClass zu_d, "
               "float zu_f, ZQ_Any zu_e"));
}

void TestUserFunctions::nullRootKeepsTheTable()
{
    CodeGenerator translator;
    // An entry from before the call: it would be gone if a null root emptied the table instead of
    // leaving it alone.
    translator.userFunctionParams.insert(u("旧"), {});
    translator.collectUserFunctionSignatures(nullptr);
    QVERIFY(translator.userFunctionParams.contains(u("旧")));
    QVERIFY(translator.collectEventHandlerDefinitions(nullptr).isEmpty());
    QCOMPARE(translator.generateEventHandlerDefinition(nullptr), QString());
}

void TestUserFunctions::handlerDefinitions()
{
    CodeGenerator translator;
    // Both windows own a 按钮1, so the window of the handler decides which handle an assignment
    // reaches: hwnd_u6309_u94ae1 from the plain handler, hwnd_u7a97_u53e32_u6309_u94ae1 from the
    // one of 窗口2.
    translator.addWindowSpec(u("主窗口"), QString(), {component(ZQ::Button, u("按钮1"))}, true,
                             true);
    translator.addWindowSpec(u("窗口2"), QString(), {component(ZQ::Button, u("按钮1"))}, false,
                             false);
    const ParsedProgram program = parseInto(translator, u(R"(
函数 按钮1.被单击() {
    按钮1.文本 = "主"
}
函数 窗口2.按钮1.被单击() {
    按钮1.文本 = "二"
}
函数 主窗口.被关闭() 返回 逻辑 {
    返回 真
}
函数 ｆ() {
}
)"));
    VERIFY_PARSED(program);
    // A handler with full-width letters and a hand-made one without a body.
    program.root->children.append(
        function(u("按钮１.双击"), {param("x", {{u("paramType"), u("整数")}})}));
    const QMap<QString, QString> handlers
        = translator.collectEventHandlerDefinitions(program.root.get());
    // The handler written with a full-width １ is found under two keys, as written and with the
    // plain digit. The full-width form sorts after every key that starts with 按钮1, since U+FF11 is
    // above the ASCII digits.
    QCOMPARE(handlers.keys(),
             (QStringList {u("主窗口.被关闭"), u("按钮1.双击"), u("按钮1.被单击"), u("按钮１.双击"),
                           u("窗口2.按钮1.被单击")}));
    // The dot of the name is escaped like the Chinese characters, as _u002e, while the digit 1
    // stays as it is.
    QCOMPARE(handlers.value(u("按钮1.被单击")),
             u("void _u6309_u94ae1_u002e_u88ab_u5355_u51fb() {\n"
               "    ZQ_SetTextStr(hwnd_u6309_u94ae1, std::wstring(std::wstring(L\"主\"))); // "
               "ZQ_LINE:3\n"
               "}\n"));
    QCOMPARE(handlers.value(u("窗口2.按钮1.被单击")),
             u("void _u7a97_u53e32_u002e_u6309_u94ae1_u002e_u88ab_u5355_u51fb() {\n"
               "    ZQ_SetTextStr(hwnd_u7a97_u53e32_u6309_u94ae1, "
               "std::wstring(std::wstring(L\"二\"))); // ZQ_LINE:6\n"
               "}\n"));
    // The declared result type 逻辑 turns the void of the other handlers into bool.
    QCOMPARE(handlers.value(u("主窗口.被关闭")),
             u("bool _u4e3b_u7a97_u53e3_u002e_u88ab_u5173_u95ed() {\n"
               "    return true; // ZQ_LINE:9\n"
               "}\n"));
    // The function name comes from the written form, hence _uff11, and a missing body gives empty
    // braces instead of an error.
    QCOMPARE(handlers.value(u("按钮１.双击")),
             u("void _u6309_u94ae_uff11_u002e_u53cc_u51fb(intptr_t zu_x) {\n}\n"));
    // Both keys lead to one and the same definition text, so the plain key does not bring a second
    // function name.
    QCOMPARE(handlers.value(u("按钮1.双击")), handlers.value(u("按钮１.双击")));
    QCOMPARE(translator.errors, QStringList());
}

void TestUserFunctions::handlerContextIsRestored()
{
    CodeGenerator translator;
    // A value the handler's own name could not produce: finding it again afterwards shows that the
    // context was put back and not merely recomputed.
    translator.currentHandlerObject = u("之前");
    const Tree handler(function(u("窗口2.按钮1.被单击"), {block({})}));
    QCOMPARE(translator.generateEventHandlerDefinition(handler.get()),
             u("void _u7a97_u53e32_u002e_u6309_u94ae1_u002e_u88ab_u5355_u51fb() {\n}\n"));
    QCOMPARE(translator.currentHandlerObject, u("之前"));
}

void TestUserFunctions::windowContext_data()
{
    QTest::addColumn<QString>("mainWindow");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // With two parts the event decides: 创建完毕 belongs to a window, so the part before the dot is
    // the window. 单击 belongs to a control, so the main window is taken, or 主窗口 when none is named.
    QTest::newRow("window event") << QString() << u("主窗口.创建完毕") << u("主窗口");
    QTest::newRow("control event, single window") << QString() << u("按钮1.单击") << u("主窗口");
    QTest::newRow("control event, project") << u(" 登录窗口 ") << u("按钮1.单击") << u("登录窗口");
    QTest::newRow("window, control and event")
        << u("登录窗口") << u("窗口2.按钮1.单击") << u("窗口2");
    QTest::newRow("event of another window, blanks")
        << u("登录窗口") << u(" 窗口3 . 失活 ") << u("窗口3");
    // ⽂ (a Kangxi radical) is 文 in NFKC form.
    QTest::newRow("event in a compatibility form")
        << QString() << u("窗口2.接收⽂本") << u("窗口2");
    QTest::newRow("no dot") << QString() << u("计算") << QString();
}

void TestUserFunctions::windowContext()
{
    QFETCH(QString, mainWindow);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    CodeGenerator translator;
    translator.mainWindowName = mainWindow;
    // A stale context, so that the row without a dot shows it being emptied and not just left
    // alone.
    translator.currentHandlerObject = u("旧");
    translator.setEventWindowContext(name);
    QCOMPARE(translator.currentHandlerObject, expected);
}

void TestUserFunctions::windowEvents()
{
    const QStringList &events = windowEventNames();
    // Pins the count, both ends and index 9, so an event added, removed or moved across these
    // places is noticed here.
    QCOMPARE(events.size(), 17);
    QCOMPARE(events.first(), u("创建完毕"));
    QCOMPARE(events.at(9), u("滚轮滚动"));
    QCOMPARE(events.last(), u("接收文本"));
}

QTEST_GUILESS_MAIN(TestUserFunctions)
#include "tst_userfunctions.moc"
