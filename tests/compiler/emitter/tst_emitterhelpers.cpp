#include "emitterhelpers.h"
#include "translator/translatortesting.h"

#include <QJsonDocument>
#include <QtTest>

using namespace Win32Emitter;
using TranslatorTesting::component;

class TestEmitterHelpers : public QObject
{
    Q_OBJECT

private slots:
    void sameNormalizedText_data();
    void sameNormalizedText();
    void parseHexColor_data();
    void parseHexColor();
    void escapeCppString_data();
    void escapeCppString();
    void emitColorCall_data();
    void emitColorCall();
    void emitTreeItems_data();
    void emitTreeItems();
    void findHandlerDefinition_data();
    void findHandlerDefinition();
    void aliases();
    void controlKindNameOf();
};

void TestEmitterHelpers::sameNormalizedText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("constant");
    QTest::addColumn<bool>("same");
    QTest::newRow("exact") << QStringLiteral("居中") << QByteArray("居中") << true;
    QTest::newRow("trimmed") << QStringLiteral("  居中\t") << QByteArray("居中") << true;
    QTest::newRow("full-width letters") << QStringLiteral("ＭＡＸ") << QByteArray("MAX") << true;
    QTest::newRow("case counts") << QStringLiteral("max") << QByteArray("MAX") << false;
    QTest::newRow("other word") << QStringLiteral("最大化") << QByteArray("居中") << false;
}

void TestEmitterHelpers::sameNormalizedText()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, constant);
    QFETCH(bool, same);
    QCOMPARE(Win32Emitter::sameNormalizedText(value, constant.constData()), same);
}

void TestEmitterHelpers::parseHexColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("rgb");
    QTest::newRow("five digits") << QStringLiteral("#12345") << QList<int> {1, 2, 3};
    QTest::newRow("no hash") << QStringLiteral("ABCDEF") << QList<int> {171, 205, 239};
    QTest::newRow("eight digits") << QStringLiteral("#FF112233") << QList<int> {17, 34, 51};
    QTest::newRow("spaces") << QStringLiteral("  #00ff80 ") << QList<int> {0, 255, 128};
    QTest::newRow("not hex") << QStringLiteral("#GGHHII") << QList<int> {1, 2, 3};
    QTest::newRow("empty") << QString() << QList<int> {1, 2, 3};
}

void TestEmitterHelpers::parseHexColor()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, rgb);
    QCOMPARE(Win32Emitter::parseHexColor(text, 1, 2, 3), rgb);
}

void TestEmitterHelpers::escapeCppString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("Chinese unchanged") << QStringLiteral("中文") << QStringLiteral("中文");
    QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a\\\\b");
    QTest::newRow("quote") << QStringLiteral("say \"hi\"") << QStringLiteral("say \\\"hi\\\"");
    QTest::newRow("line breaks and tab")
        << QStringLiteral("a\tb\r\nc") << QStringLiteral("a\\tb\\r\\nc");
    QTest::newRow("other control characters")
        << QStringLiteral("a") + QChar(0x01) + QStringLiteral("7") + QChar(0x7F)
        << QStringLiteral("a\\0017\\177");
}

void TestEmitterHelpers::escapeCppString()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(Win32Emitter::escapeCppString(text), escaped);
}

void TestEmitterHelpers::emitColorCall_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("pass");
    QTest::addColumn<QString>("written");
    QTest::newRow("green") << QVariant(QStringLiteral("#00ff00")) << 1
                           << QStringLiteral(
                                  "    ZQ_VTB_SetTextColor(hwnd_t, (int)RGB(0, 255, 0));\n");
    QTest::newRow("second pass, no hash")
        << QVariant(QStringLiteral(" 102030 ")) << 2
        << QStringLiteral("            ZQ_VTB_SetTextColor(hwnd_t, (int)RGB(16, 32, 48));\n");
    QTest::newRow("three digits") << QVariant(QStringLiteral("#0f0")) << 1 << QString();
    QTest::newRow("eight digits") << QVariant(QStringLiteral("#ff00ff00")) << 1 << QString();
    QTest::newRow("not hex") << QVariant(QStringLiteral("#00gg00")) << 1 << QString();
    QTest::newRow("absent") << QVariant() << 1 << QString();
}

void TestEmitterHelpers::emitColorCall()
{
    QFETCH(QVariant, value);
    QFETCH(int, pass);
    QFETCH(QString, written);
    QMap<QString, QVariant> properties;
    if (value.isValid())
        properties.insert(QStringLiteral("foreColor"), value);
    QString out;
    QTextStream stream(&out);
    Win32Emitter::emitColorCall(stream, properties, QStringLiteral("foreColor"),
                                QStringLiteral("ZQ_VTB_SetTextColor"), QStringLiteral("hwnd_t"),
                                pass == 1 ? CreationPass::First : CreationPass::Second);
    stream.flush();
    QCOMPARE(out, written);
}

void TestEmitterHelpers::emitTreeItems_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("pass");
    QTest::addColumn<QString>("written");
    QTest::newRow("two top-level items, the first with a child")
        << QByteArray(R"([{"text":"根","children":[{"text":"叶"}]},{"text":"b"}])") << 1
        << QStringLiteral(
               "    { HTREEITEM _tvP1 = (HTREEITEM)ZQ_TreeView_AddRoot(hwnd_tv, "
               "std::wstring(L\"根\"));\n"
               "    ZQ_TreeView_AddChild(hwnd_tv, (HTREEITEM)_tvP1, std::wstring(L\"叶\"));\n"
               "    }\n"
               "    ZQ_TreeView_AddRoot(hwnd_tv, std::wstring(L\"b\"));\n");
    QTest::newRow("second pass, nested, quotes escaped, non-objects skipped")
        << QByteArray(R"([1,{"text":"a\"","children":[{"text":"b","children":[{"text":"c"}]}]}])")
        << 2
        << QStringLiteral(
               "            { HTREEITEM _tvTabP1 = (HTREEITEM)ZQ_TreeView_AddRoot(hwnd_tv, "
               "std::wstring(L\"a\\\"\"));\n"
               "            { HTREEITEM _tvTabP2 = (HTREEITEM)ZQ_TreeView_AddChild(hwnd_tv, "
               "(HTREEITEM)_tvTabP1, std::wstring(L\"b\"));\n"
               "            ZQ_TreeView_AddChild(hwnd_tv, (HTREEITEM)_tvTabP2, "
               "std::wstring(L\"c\"));\n"
               "            }\n"
               "            }\n");
    QTest::newRow("empty children are none")
        << QByteArray(R"([{"text":"x","children":[]}])") << 1
        << QStringLiteral("    ZQ_TreeView_AddRoot(hwnd_tv, std::wstring(L\"x\"));\n");
}

void TestEmitterHelpers::emitTreeItems()
{
    QFETCH(QByteArray, json);
    QFETCH(int, pass);
    QFETCH(QString, written);
    QString out;
    QTextStream stream(&out);
    int counter = 0;
    Win32Emitter::emitTreeItems(stream, QJsonDocument::fromJson(json).array(), QString(),
                                QStringLiteral("hwnd_tv"), counter,
                                pass == 1 ? CreationPass::First : CreationPass::Second);
    stream.flush();
    QCOMPARE(out, written);
}

void TestEmitterHelpers::findHandlerDefinition_data()
{
    QTest::addColumn<QStringList>("aliases");
    QTest::addColumn<QStringList>("handlers");
    QTest::addColumn<QString>("found");
    QTest::newRow("second alias") << QStringList {"按钮1", "确定"} << QStringList {"确定.单击"}
                                  << QStringLiteral("确定.单击");
    QTest::newRow("first alias wins")
        << QStringList {"按钮1", "确定"} << QStringList {"确定.单击", "按钮1.单击"}
        << QStringLiteral("按钮1.单击");
    QTest::newRow("NFKC form") << QStringList {"ＯＫ"} << QStringList {"OK.单击"}
                               << QStringLiteral("OK.单击");
    QTest::newRow("none") << QStringList {"按钮2"} << QStringList {"按钮1.单击"} << QString();
}

void TestEmitterHelpers::findHandlerDefinition()
{
    QFETCH(QStringList, aliases);
    QFETCH(QStringList, handlers);
    QFETCH(QString, found);
    QMap<QString, QString> definitions;
    for (const QString &h : handlers)
        definitions.insert(h, QStringLiteral("void f() {}"));
    QCOMPARE(Win32Emitter::findHandlerDefinition(aliases, QStringLiteral(".单击"), definitions),
             found);
}

void TestEmitterHelpers::aliases()
{
    ZQ::DesignComponent unnamed = component(ZQ::Button, QString());
    const QList<ZQ::DesignComponent> window
        = {component(ZQ::Window, QStringLiteral("w")), component(ZQ::Button, QStringLiteral("ok")),
           component(ZQ::Label, QString(), {{QStringLiteral("name"), QStringLiteral("说明")}}),
           unnamed, component(ZQ::Label, QString(), {{QStringLiteral("name"), QString()}})};

    QVERIFY(aliasUsedByOtherControl(QStringLiteral("说明"), QStringLiteral("ok"), window, 1));
    QVERIFY(aliasUsedByOtherControl(QStringLiteral("ctrl_3"), QStringLiteral("ok"), window, 1));
    QVERIFY(aliasUsedByOtherControl(QStringLiteral("w"), QStringLiteral("ok"), window, 1));
    QVERIFY(!aliasUsedByOtherControl(QStringLiteral("ok"), QStringLiteral("ok"), window, 1));
    QVERIFY(!aliasUsedByOtherControl(QString(), QStringLiteral("ok"), window, 1));
    // The control's own index is skipped, whatever name it has.
    QVERIFY(!aliasUsedByOtherControl(QStringLiteral("ctrl_3"), QStringLiteral("x"), window, 3));
    QVERIFY(!aliasUsedByOtherControl(QStringLiteral("ctrl_4"), QStringLiteral("x"), window, 1));

    CompilerWindowBuildSpec sub;
    sub.windowName = QStringLiteral("设置");
    sub.components = {component(ZQ::Window, QStringLiteral("设置")),
                      component(ZQ::Button, QStringLiteral("保存")),
                      component(ZQ::HorizontalLayout, QStringLiteral("行")),
                      component(ZQ::Button, QStringLiteral("取消"))};
    const QList<ZQ::DesignComponent> none;
    QVERIFY(aliasUsedInSubWindow(QStringLiteral("取消"), QStringLiteral("保存"), none, 1, sub));
    // The window record and the layouts answer to no alias of a sub-window.
    QVERIFY(!aliasUsedInSubWindow(QStringLiteral("设置"), QStringLiteral("保存"), none, 1, sub));
    QVERIFY(!aliasUsedInSubWindow(QStringLiteral("行"), QStringLiteral("保存"), none, 1, sub));
    QVERIFY(!aliasUsedInSubWindow(QStringLiteral("取消"), QStringLiteral("保存"), none, 3, sub));
    QVERIFY(aliasUsedInSubWindow(QStringLiteral("说明"), QStringLiteral("保存"), window, 1, sub));
}

void TestEmitterHelpers::controlKindNameOf()
{
    QCOMPARE(Win32Emitter::controlKindNameOf(ZQ::Button), QStringLiteral("按钮"));
    QCOMPARE(Win32Emitter::controlKindNameOf(ZQ::Table), QStringLiteral("列表视图"));
    QCOMPARE(Win32Emitter::controlKindNameOf(17), QStringLiteral("未知"));
}

QTEST_GUILESS_MAIN(TestEmitterHelpers)
#include "tst_emitterhelpers.moc"
