#include "editortestsupport.h"

using EditorTest::Host;

class TestOutline : public QObject
{
    Q_OBJECT

private slots:
    void example();
    void headers_data();
    void headers();
    void scopes_data();
    void scopes();
    void emptiesTheNormaliserCache();
};

void TestOutline::example()
{
    Host host(QStringLiteral(
        "函数 求和(整数 a, 小数 b = 1.5, c) 整数 {\n    整数 和 = 0\n}\n文本 标题 = 1"));
    host.call("parseCurrentDocument");
    CodeEditor *e = host.editor;
    QCOMPARE(e->userFunctionNames, QStringList {"求和"});
    QCOMPARE(e->userFunctionParams.value("求和"),
             (QStringList {"整数 a", "[小数 b = 1.5]", "通用 c"}));
    QCOMPARE(e->userFunctionOverloads.value("求和"),
             (QList<QStringList> {{"整数 a", "[小数 b = 1.5]", "通用 c"}}));
    QCOMPARE(e->functionLocals.value("求和"), (QStringList {"a", "b", "c", "和"}));
    QCOMPARE(e->globalVariables, QStringList {"标题"});
}

void TestOutline::headers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("params"); // name=descriptors|... ; overloads joined by " / "
    QTest::addColumn<QString>("locals");

    QTest::newRow("comment header") << "// 函数 f()" << QStringList {} << ""
                                    << "";
    QTest::newRow("no blank after the keyword") << "函数f()" << QStringList {} << ""
                                                << "";
    QTest::newRow("indented, tab") << "    函数\tg(整数 x)" << QStringList {"g"} << "g=整数 x"
                                   << "g=x";
    QTest::newRow("event handler")
        << "函数 组件名.单击() {" << QStringList {"组件名.单击"} << "组件名.单击="
        << "组件名.单击=";
    QTest::newRow("two headers of one name") << "函数 f(整数 a) {\n}\n函数 f(文本 s, 逻辑 b) {\n}"
                                             << QStringList {"f"} << "f=整数 a / 文本 s|逻辑 b"
                                             << "f=a|s|b";
    QTest::newRow("without parentheses") << "函数 f" << QStringList {"f"} << ""
                                         << "f=";
    QTest::newRow("parenthesis first") << "函数 (x)" << QStringList {} << ""
                                       << "";
    QTest::newRow("bare default and keyword")
        << "函数 f(=5, 整数)" << QStringList {"f"} << "f=通用 =5|通用 整数"
        << "f==5";
    QTest::newRow("empty piece") << "函数 f(整数 a,, 整数 b)" << QStringList {"f"}
                                 << "f=整数 a|整数 b"
                                 << "f=a|b";
    QTest::newRow("array parameter")
        << "函数 f(数组 列表[])" << QStringList {"f"} << "f=数组 列表[]"
        << "f=列表[]";
}

void TestOutline::headers()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QString, params);
    QFETCH(QString, locals);
    Host host(text);
    host.call("parseCurrentDocument");
    CodeEditor *e = host.editor;
    QCOMPARE(e->userFunctionNames, names);
    QStringList paramRows;
    for (auto it = e->userFunctionOverloads.cbegin(); it != e->userFunctionOverloads.cend(); ++it) {
        QStringList overloads;
        for (const QStringList &overload : it.value())
            overloads.append(overload.join(QLatin1Char('|')));
        paramRows.append(it.key() + QLatin1Char('=') + overloads.join(QStringLiteral(" / ")));
        QCOMPARE(e->userFunctionParams.value(it.key()), it.value().last());
    }
    QCOMPARE(paramRows.join(QLatin1Char(';')), params);
    QCOMPARE(e->userFunctionParams.keys(), e->userFunctionOverloads.keys());
    QStringList localRows;
    for (auto it = e->functionLocals.cbegin(); it != e->functionLocals.cend(); ++it)
        localRows.append(it.key() + QLatin1Char('=') + it.value().join(QLatin1Char('|')));
    QCOMPARE(localRows.join(QLatin1Char(';')), locals);
}

void TestOutline::scopes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("globals");
    QTest::addColumn<QStringList>("localsOfF");
    QTest::newRow("keyword names")
        << "整数 如果 = 1\n变量 整数 x" << QStringList {} << QStringList {};
    QTest::newRow("inside and after a body") << "函数 f() {\n整数 x = 1\n}\n整数 x = 2\n整数 a, b"
                                             << QStringList {"x", "a"} << QStringList {"x"};
    QTest::newRow("body on one line")
        << "函数 f() { }\n整数 y = 1\n}\n整数 z" << QStringList {"z"} << QStringList {"y"};
    QTest::newRow("a brace in a string opens a body")
        << "文本 s = \"{\"\n整数 k\n}\n整数 m" << QStringList {"s", "k", "m"} << QStringList {};
    QTest::newRow("comment closes nothing")
        << "函数 f() {\n// }\n整数 q\n}" << QStringList {} << QStringList {"q"};
    QTest::newRow("array declaration")
        << "数组 数组名[] = []" << QStringList {"数组名"} << QStringList {};
}

void TestOutline::scopes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, globals);
    QFETCH(QStringList, localsOfF);
    Host host(text);
    host.call("parseCurrentDocument");
    QCOMPARE(host.editor->globalVariables, globals);
    QCOMPARE(host.editor->functionLocals.value(QStringLiteral("f")), localsOfF);
}

void TestOutline::emptiesTheNormaliserCache()
{
    Host host(QStringLiteral("整数 a"));
    host.editor->normalizedLineCache.insert(0, QStringLiteral("x"));
    host.call("parseCurrentDocument");
    QVERIFY(host.editor->normalizedLineCache.isEmpty());
}

QTEST_MAIN(TestOutline)
#include "tst_outline.moc"
