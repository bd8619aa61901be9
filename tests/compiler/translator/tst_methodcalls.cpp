// Method calls: the object expression and argument texts every method form reads, the lookup of
// list controls by name, the shape of a method entry and the generic method form.

#include "codegenerator.h"
#include "methodcalls.h"
#include "translatortesting.h"

#include <QtTest>

using namespace TranslatorTesting;

namespace {

void setUp(CodeGenerator &translator)
{
    translator.addWindowSpec(
        u("主窗口"), QString(),
        {component(ZQ::ListBox, u("列表框1")), component(ZQ::ListBox, u("列表1"))}, true, true);
    translator.addWindowSpec(u("窗口1"), QString(), {component(ZQ::Button, u("按钮1"))}, false,
                             false);
}

const QString list = QStringLiteral("hwnd_u5217_u8868_u68461");

} // namespace

class TestMethodCalls : public QObject
{
    Q_OBJECT

private slots:
    void heads_data();
    void heads();
    void listControlsByName_data();
    void listControlsByName();
    void entryShape();
    void genericForm_data();
    void genericForm();
};

void TestMethodCalls::heads_data()
{
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<bool>("classMember"); // 列表1 is a member of the class being written
    QTest::addColumn<QString>("object");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("a window's control")
        << TreeBuilder([] { return call(member(member(id("窗口1"), "按钮1"), "禁止")); }) << false
        << u("hwnd_u7a97_u53e31_u6309_u94ae1") << QStringList();
    QTest::newRow("an unknown window's control")
        << TreeBuilder([] { return call(member(member(id("窗口9"), "按钮1"), "禁止")); }) << false
        << u("_u7a97_u53e39._u6309_u94ae1") << QStringList();
    QTest::newRow("arguments translated once, in order") << TreeBuilder([] {
        return call(member(id("列表框1"), "插入"), {num("1"), str("a")});
    }) << false << list << QStringList {u("1"), u("std::wstring(L\"a\")")};
    QTest::newRow("a list method takes the control by its name")
        << TreeBuilder([] { return call(member(id("列表1"), "添加项目"), {id("x")}); }) << true
        << u("hwnd_u5217_u88681") << QStringList {u("x")};
    QTest::newRow("other methods take the translation")
        << TreeBuilder([] { return call(member(id("列表1"), "清空")); }) << true
        << u("_u5217_u88681") << QStringList();
    QTest::newRow("an English list method")
        << TreeBuilder([] { return call(member(id("列表1"), "importCsv")); }) << true
        << u("hwnd_u5217_u88681") << QStringList();
}

void TestMethodCalls::heads()
{
    QFETCH(TreeBuilder, build);
    QFETCH(bool, classMember);
    QFETCH(QString, object);
    QFETCH(QStringList, texts);
    CodeGenerator translator;
    setUp(translator);
    if (classMember)
        translator.currentClassMembers.insert(u("列表1"));
    const Tree tree(build());
    const MethodCall call = translator.methodCallOf(tree.get());
    QCOMPARE(call.object, object);
    QCOMPARE(call.texts, texts);
    QCOMPARE(call.arguments.size(), texts.size());
}

void TestMethodCalls::listControlsByName_data()
{
    QTest::addColumn<QString>("object"); // the object's name
    QTest::addColumn<QString>("window"); // the window whose handler is being written
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("recorded"); // the handle is among the referenced ones

    // 列表框12 is on no window: the handle its default name would give, and it is referenced.
    QTest::newRow("a default name")
        << u("列表框12") << QString() << u("hwnd_u5217_u8868_u684612") << true;
    QTest::newRow("a kind without a number")
        << u("列表框A") << QString() << u("_u5217_u8868_u6846A") << false;
    // 按钮1 names no control of the main window, but one of the window being handled.
    QTest::newRow("the handled window's control")
        << u("按钮1") << u("窗口1") << u("hwnd_u7a97_u53e31_u6309_u94ae1") << false;
}

void TestMethodCalls::listControlsByName()
{
    QFETCH(QString, object);
    QFETCH(QString, window);
    QFETCH(QString, expected);
    QFETCH(bool, recorded);
    CodeGenerator translator;
    setUp(translator);
    translator.currentHandlerObject = window;
    const Tree tree(call(member(id(object.toUtf8().constData()), "添加项目"), {id("x")}));
    const MethodCall head = translator.methodCallOf(tree.get());
    QCOMPARE(head.object, expected);
    QCOMPARE(translator.usedHandleVariables.contains(expected), recorded);
}

void TestMethodCalls::entryShape()
{
    MethodEntry addRow;
    addRow.chinese = QStringList {u("添加行")};
    addRow.english = QStringList {u("addRow")};
    addRow.minArguments = 1;
    MethodCall call;
    call.member = u(" 添加行 ");
    call.normalisedMember = u("添加行");
    call.texts = QStringList {u("x")};
    QVERIFY(methodEntryMatches(addRow, call));
    // As written, the blanks count.
    MethodEntry asWritten = addRow;
    asWritten.normalised = false;
    QVERIFY(!methodEntryMatches(asWritten, call));
    // Too few arguments passes the entry by.
    call.texts.clear();
    QVERIFY(!methodEntryMatches(addRow, call));
    // English names as written, in their case.
    call.texts = QStringList {u("x")};
    call.member = u("AddRow");
    call.normalisedMember = u("AddRow");
    QVERIFY(!methodEntryMatches(addRow, call));
    call.member = u("addRow");
    QVERIFY(methodEntryMatches(addRow, call));
    QCOMPARE(methodEntryStretches().size(), 11);
}

void TestMethodCalls::genericForm_data()
{
    QTest::addColumn<TreeBuilder>("build");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a getter without arguments stays as it is")
        << TreeBuilder([] { return call(member(id("列表框1"), "当前索引")); })
        << u("ZQ_GetSelectedIndex(") + list + u(")");
    QTest::newRow("a getter with arguments gets them")
        << TreeBuilder([] { return call(member(id("列表框1"), "当前索引"), {num("1")}); })
        << u("ZQ_GetSelectedIndex(") + list + u(")(1)");
    QTest::newRow("an unknown method") << TreeBuilder([] {
        return call(member(id("obj"), "未知方法"), {num("1"), num("2")});
    }) << u("obj._u672a_u77e5_u65b9_u6cd5(1, 2)");
    QTest::newRow("a chain of methods")
        << TreeBuilder([] { return call(member(call(member(id("a"), "f")), "g"), {id("x")}); })
        << u("a.f().g(x)");
    QTest::newRow("a window's control method")
        << TreeBuilder([] { return call(member(member(id("窗口1"), "按钮1"), "禁止")); })
        << u("g_hWnd__u7a97_u53e31._u6309_u94ae1._u7981_u6b62()");
}

void TestMethodCalls::genericForm()
{
    QFETCH(TreeBuilder, build);
    QFETCH(QString, expected);
    CodeGenerator translator;
    setUp(translator);
    const Tree tree(build());
    QCOMPARE(translator.translateCall(tree.get()), expected);
    QCOMPARE(translator.errors, QStringList());
}

QTEST_GUILESS_MAIN(TestMethodCalls)
#include "tst_methodcalls.moc"
