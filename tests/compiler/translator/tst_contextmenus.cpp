// Designed context menus: reading the menu JSON, command ids, and the factories, cases and
// binding functions written into the generated program.

#include "contextmenus.h"
#include "translatortesting.h"

#include "crossbuild.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace TranslatorTesting;

namespace {

// A separator, h1, a sub-menu holding h2, an item whose handler is blank, h3.
const char *const sampleMenu = R"({"items": [
    {"kind": "separator"},
    {"kind": "item", "text": "打开", "handler": " h1 "},
    {"kind": "submenu", "text": "更多", "items": [
        {"kind": "item", "text": "Sub \"x\"", "handler": "h2", "icon": {"mode": "embed", "embedId": 3}}
    ]},
    {"kind": "item", "text": "无", "handler": "   "},
    "not an object",
    {"kind": "other", "handler": "h9"},
    {"kind": "item", "text": "退出", "handler": "h3", "icon": {"mode": "resource", "fileName": "a.png"}}
]})";

// A menu of `count` items with handlers.
QString menuOfItems(int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        items.append(QJsonObject {{QStringLiteral("kind"), QStringLiteral("item")},
                                  {QStringLiteral("text"), QStringLiteral("t%1").arg(i)},
                                  {QStringLiteral("handler"), QStringLiteral("h%1").arg(i)}});
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject {{QStringLiteral("items"), items}}).toJson());
}

template<typename F> QString written(F write)
{
    QString text;
    QTextStream out(&text);
    write(out);
    out.flush();
    return text;
}

const QString caseHead = u(
    "    case WM_CONTEXTMENU: {\n"
    "        HWND _zqTgt = (HWND)wParam;\n"
    "        int _zqXs, _zqYs;\n"
    "        if ((intptr_t)lParam == -1) { POINT _zqPt = {0,0}; GetCursorPos(&_zqPt); _zqXs = "
    "_zqPt.x; _zqYs = _zqPt.y; }\n"
    "        else { _zqXs = (int)(short)LOWORD(lParam); _zqYs = (int)(short)HIWORD(lParam); }\n");

QString caseBlock(const QString &target, const QString &factory)
{
    return u("        if (_zqTgt == %1 && ZQ_ContextMenu_IsDesignContextAllowed((intptr_t)_zqTgt)) "
             "{\n"
             "            intptr_t _zqRoot = %2();\n"
             "            if (_zqRoot) {\n"
             "                ZQ_ContextMenu_InvokeDesignPreTrackCallback((intptr_t)_zqTgt, "
             "_zqRoot);\n"
             "                int _zqSel = (int)ZQ_ContextMenu_TrackAt((intptr_t)hwnd, _zqRoot, "
             "_zqXs, _zqYs);\n"
             "                if (_zqSel) ZQ_ContextMenu_InvokeItemCallback(_zqRoot, "
             "(intptr_t)_zqTgt, _zqSel);\n"
             "            }\n"
             "            return 0;\n"
             "        }\n")
        .arg(target, factory);
}

const QString caseTail = u("        break;\n    }\n");

QString subclassLine(const QString &handle)
{
    return u("    { HWND _zqH = %1; if (_zqH) { WNDPROC _zqOp = (WNDPROC)GetWindowLongPtrW(_zqH, "
             "GWLP_WNDPROC); if (_zqOp != ZQ_EditSubclass_ContextMenuBindOnly) { SetPropW(_zqH, "
             "L\"ZQ_OldEditProc\", (HANDLE)_zqOp); SetWindowLongPtrW(_zqH, GWLP_WNDPROC, "
             "(LONG_PTR)ZQ_EditSubclass_ContextMenuBindOnly); } } }\n")
        .arg(handle);
}

// Main window: the window itself, a button, a multi-line text box, a layout, a rich text box.
QList<ZQ::DesignComponent> mainComponents()
{
    return {component(ZQ::Window, u("主窗口")), component(ZQ::Button, u("按钮1")),
            component(ZQ::TextArea, u("多行1")), component(ZQ::HorizontalLayout, u("布局1")),
            component(ZQ::RichEdit, u("富文本1"))};
}

ContextMenuHandlers oneHandler(int id)
{
    return {qMakePair(id, u("h"))};
}

} // namespace

class TestContextMenus : public QObject
{
    Q_OBJECT

private slots:
    void hasItems_data();
    void hasItems();
    void commandIds();
    void idsRunOutAfter8175Items();
    void factory();
    void iconArguments_data();
    void iconArguments();
    void mainWindowCaseAndBinds();
    void mainWindowWithoutMenus();
    void subWindowCaseAndBinds();
    void generatedCodeCompiles_data();
    void generatedCodeCompiles();
};

void TestContextMenus::hasItems_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("expected");
    QTest::newRow("blanks") << u("   ") << false;
    QTest::newRow("array document") << u("[]") << false;
    QTest::newRow("object without items") << u(R"({"kind": "item"})") << false;
    QTest::newRow("empty items") << u(R"({"items": []})") << false;
    QTest::newRow("items not an array") << u(R"({"items": {"kind": "item"}})") << false;
    QTest::newRow("malformed") << u(R"({"items": [)") << false;
    QTest::newRow("one separator, blanks around")
        << u(R"(  {"items": [{"kind": "separator"}]} )") << true;
}

void TestContextMenus::hasItems()
{
    QFETCH(QString, json);
    QFETCH(bool, expected);
    QCOMPARE(menuJsonHasItems(json), expected);
}

void TestContextMenus::commandIds()
{
    int counter = firstContextMenuCommandId;
    const ContextMenuHandlers first = collectMenuHandlers(u(sampleMenu), counter);
    QCOMPARE(first,
             (ContextMenuHandlers {qMakePair(57345, u("h1")), qMakePair(57346, u("h2")),
                                   qMakePair(57347, u("h3"))}));
    // The counter is shared: the next menu of the program goes on from there.
    const ContextMenuHandlers second = collectMenuHandlers(menuOfItems(2), counter);
    QCOMPARE(second, (ContextMenuHandlers {qMakePair(57348, u("h0")), qMakePair(57349, u("h1"))}));
    QCOMPARE(counter, 57350);

    int untouched = 100;
    QVERIFY(collectMenuHandlers(u("[1, 2]"), untouched).isEmpty());
    QVERIFY(collectMenuHandlers(u("{\"items\": 5}"), untouched).isEmpty());
    QCOMPARE(untouched, 100);
}

void TestContextMenus::idsRunOutAfter8175Items()
{
    int counter = firstContextMenuCommandId;
    const QString menu = menuOfItems(8176);
    const ContextMenuHandlers handlers = collectMenuHandlers(menu, counter);
    QCOMPARE(handlers.size(), 8175);
    QCOMPARE(handlers.last(), qMakePair(65519, u("h8174")));
    // The dropped item still advanced the counter; a later menu gets nothing.
    QCOMPARE(counter, 65521);
    QVERIFY(collectMenuHandlers(menuOfItems(1), counter).isEmpty());

    // The factory writes the items with an id and stops where the list ends.
    const QString text = written(
        [&](QTextStream &out) { generateContextMenuFactory(out, u("F"), menu, u("o"), handlers); });
    QCOMPARE(text.count(u("ZQ_ContextMenu_AddItem(")), 8175);
    QVERIFY(text.contains(u("L\"t8174\", 65519,")));
    QVERIFY(!text.contains(u("t8175")));
}

void TestContextMenus::factory()
{
    int counter = firstContextMenuCommandId;
    const ContextMenuHandlers handlers = collectMenuHandlers(u(sampleMenu), counter);
    const QString text = written([&](QTextStream &out) {
        generateContextMenuFactory(out, u("ZQ_DesignCtx_Main_1"), u(sampleMenu), u("_u6309"),
                                   handlers);
    });
    const QString lambda = u(", [](intptr_t _zqH,int _zqC){ (void)_zqH;(void)_zqC; On__u6309_Ctx_");
    QCOMPARE(text,
             u("static intptr_t ZQ_DesignCtx_Main_1() {\n"
               "    static intptr_t _zqRid = 0;\n"
               "    if (_zqRid) return _zqRid;\n"
               "    _zqRid = ZQ_ContextMenu_Create();\n"
               "    if (!_zqRid) return 0;\n"
               "    intptr_t r = _zqRid;\n"
               "    ZQ_ContextMenu_AddSeparator((intptr_t)r);\n"
               "    ZQ_ContextMenu_AddItem((intptr_t)r, L\"\\u6253\\u5f00\", 57345")
                 + lambda
                 + u("57345(); }, L\"\", 0);\n"
                     "    { intptr_t _zqSub = ZQ_ContextMenu_AddSubmenu((intptr_t)r, "
                     "L\"\\u66f4\\u591a\");\n"
                     "    ZQ_ContextMenu_AddItem((intptr_t)_zqSub, L\"Sub \\\"x\\\"\", 57346")
                 + lambda
                 + u("57346(); }, L\"\",3);\n"
                     "    }\n"
                     "    ZQ_ContextMenu_AddItem((intptr_t)r, L\"\\u9000\\u51fa\", 57347")
                 + lambda
                 + u("57347(); }, L\"a.png\", 0);\n"
                     "    return _zqRid;\n"
                     "}\n\n"));

    // No object, no factory.
    const QString none = written([&](QTextStream &out) {
        generateContextMenuFactory(out, u("F"), u("[]"), u("o"), handlers);
    });
    QVERIFY(none.isEmpty());
}

void TestContextMenus::iconArguments_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("ending");
    QTest::newRow("embed 3") << u(R"({"mode": "embed", "embedId": 3})") << u("L\"\",3);\n");
    QTest::newRow("embed 0") << u(R"({"mode": "embed", "embedId": 0})") << u("L\"\", 0);\n");
    QTest::newRow("embed without id, file name ignored")
        << u(R"({"mode": "embed", "fileName": "a.png"})") << u("L\"\", 0);\n");
    QTest::newRow("resource") << u(R"({"mode": "resource", "fileName": "图.png"})")
                              << u("L\"\\u56fe.png\", 0);\n");
    QTest::newRow("resource without file") << u(R"({"mode": "resource"})") << u("L\"\", 0);\n");
    QTest::newRow("other mode") << u(R"({"mode": "x", "embedId": 4})") << u("L\"\", 0);\n");
}

void TestContextMenus::iconArguments()
{
    QFETCH(QString, icon);
    QFETCH(QString, ending);
    const QString json
        = u(R"({"items": [{"kind": "item", "text": "a", "handler": "h", "icon": %1}]})").arg(icon);
    int counter = 7;
    const ContextMenuHandlers handlers = collectMenuHandlers(json, counter);
    const QString text = written([&](QTextStream &out) {
        int position = 0;
        generateContextMenu(out,
                            QJsonDocument::fromJson(json.toUtf8())
                                .object()
                                .value(QStringLiteral("items"))
                                .toArray(),
                            u("p"), u("o"), handlers, position);
        QCOMPARE(position, 1);
    });
    QCOMPARE(text,
             u("    ZQ_ContextMenu_AddItem((intptr_t)p, L\"a\", 7, [](intptr_t _zqH,int _zqC){ "
               "(void)_zqH;(void)_zqC; On_o_Ctx_7(); }, ")
                 + ending);
}

void TestContextMenus::mainWindowCaseAndBinds()
{
    const QList<ZQ::DesignComponent> components = mainComponents();
    const MainControlStems stems {
        {1, u("_u6309_u94ae1")}, {2, u("_u591a_u884c1")}, {3, u("_u5e03_u5c401")}, {4, u("rich1")}};
    // The window, the button, the text box, the layout and the rich text box have menus; an
    // index beyond the list is skipped.
    const MainContextMenus menus {{0, oneHandler(1)}, {1, oneHandler(2)}, {2, oneHandler(3)},
                                  {3, oneHandler(4)}, {4, oneHandler(5)}, {9, oneHandler(6)}};
    const QString cases = written(
        [&](QTextStream &out) { generateMainContextMenuCase(out, components, stems, menus); });
    QCOMPARE(cases,
             caseHead + caseBlock(u("hwnd"), u("ZQ_DesignCtx_Main_0"))
                 + caseBlock(u("hwnd_u6309_u94ae1"), u("ZQ_DesignCtx_Main_1"))
                 + caseBlock(u("hwnd_u591a_u884c1"), u("ZQ_DesignCtx_Main_2"))
                 + caseBlock(u("hwnd_rich1"), u("ZQ_DesignCtx_Main_4")) + caseTail);

    const QString binds = written(
        [&](QTextStream &out) { generateMainContextMenuBinds(out, components, stems, menus); });
    QCOMPARE(binds,
             u("static void ZQ_ApplyDesignContextMenuBinds_Main(HWND hwndMain) {\n"
               "    (void)hwndMain;\n"
               "    ZQ_ContextMenu_Bind((intptr_t)hwnd_u6309_u94ae1, ZQ_DesignCtx_Main_1());\n")
                 + subclassLine(u("hwnd_u591a_u884c1"))
                 + u("    ZQ_ContextMenu_Bind((intptr_t)hwnd_u591a_u884c1, "
                     "ZQ_DesignCtx_Main_2());\n")
                 + subclassLine(u("hwnd_rich1"))
                 + u("    ZQ_ContextMenu_Bind((intptr_t)hwnd_rich1, ZQ_DesignCtx_Main_4());\n"
                     "}\n\n"));
}

void TestContextMenus::mainWindowWithoutMenus()
{
    const QList<ZQ::DesignComponent> components = mainComponents();
    const QString cases
        = written([&](QTextStream &out) { generateMainContextMenuCase(out, components, {}, {}); });
    QVERIFY(cases.isEmpty());
    const QString binds
        = written([&](QTextStream &out) { generateMainContextMenuBinds(out, components, {}, {}); });
    QCOMPARE(binds,
             u("static void ZQ_ApplyDesignContextMenuBinds_Main(HWND hwndMain) {\n"
               "    (void)hwndMain;\n"
               "}\n\n"));
}

void TestContextMenus::subWindowCaseAndBinds()
{
    const QList<ZQ::DesignComponent> components {component(ZQ::Window, u("设置")),
                                                 component(ZQ::Button, u("确定")),
                                                 component(ZQ::VerticalSpacer, u("弹簧"))};
    const QString windowId = u("_u8bbe_u7f6e");
    const SubWindowControlStems stems {{{1, 1}, u("_u786e_u5b9a")}};
    // Entries of windows 0 and 2 belong to other windows; (1, 2) is a spacer.
    const SubWindowContextMenus menus {{{0, 1}, oneHandler(1)},
                                       {{1, 0}, oneHandler(2)},
                                       {{1, 1}, oneHandler(3)},
                                       {{1, 2}, oneHandler(4)},
                                       {{2, 0}, oneHandler(5)}};
    const QString cases = written([&](QTextStream &out) {
        generateSubWindowContextMenuCase(out, components, 1, windowId, stems, menus);
    });
    QCOMPARE(cases,
             caseHead + caseBlock(u("hwnd"), u("ZQ_DesignCtx_S1_0"))
                 + caseBlock(u("hwnd_u8bbe_u7f6e_u786e_u5b9a"), u("ZQ_DesignCtx_S1_1")) + caseTail);
    const QString binds = written([&](QTextStream &out) {
        generateSubWindowContextMenuBinds(out, components, 1, windowId, stems, menus);
    });
    QCOMPARE(binds,
             u("static void ZQ_ApplyDesignContextMenuBinds_Sub__u8bbe_u7f6e(HWND hwndSub) {\n"
               "    (void)hwndSub;\n"
               "    ZQ_ContextMenu_Bind((intptr_t)hwnd_u8bbe_u7f6e_u786e_u5b9a, "
               "ZQ_DesignCtx_S1_1());\n"
               "}\n\n"));

    // A window none of whose components has a menu gets no case; its binding function, when
    // asked for, has an empty body.
    const QString noCase = written([&](QTextStream &out) {
        generateSubWindowContextMenuCase(out, components, 3, u("w3"), stems, menus);
    });
    QVERIFY(noCase.isEmpty());
    const QString emptyBinds = written([&](QTextStream &out) {
        generateSubWindowContextMenuBinds(out, components, 3, u("w3"), stems, menus);
    });
    QCOMPARE(emptyBinds,
             u("static void ZQ_ApplyDesignContextMenuBinds_Sub_w3(HWND hwndSub) {\n"
               "    (void)hwndSub;\n"
               "}\n\n"));
}

void TestContextMenus::generatedCodeCompiles_data()
{
    QTest::addColumn<QString>("arch");
    QTest::newRow("x86") << u("x86");
    QTest::newRow("x64") << u("x64");
}

void TestContextMenus::generatedCodeCompiles()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, arch);
    const QList<ZQ::DesignComponent> components = mainComponents();
    const MainControlStems stems {{1, u("_u6309_u94ae1")}, {2, u("_u591a_u884c1")}};
    int counter = firstContextMenuCommandId;
    const MainContextMenus menus {{1, collectMenuHandlers(u(sampleMenu), counter)},
                                  {2, collectMenuHandlers(menuOfItems(1), counter)}};
    QString program;
    QTextStream out(&program);
    // The runtime functions the generated pieces call, as the context-menu library declares
    // them, and the callbacks and handles the emitter writes.
    out << "#include <windows.h>\n#include <cstdint>\n"
           "typedef void (*ZQ_ContextMenuCallback)(intptr_t, int);\n"
           "intptr_t ZQ_ContextMenu_Create();\n"
           "bool ZQ_ContextMenu_AddItem(intptr_t, const wchar_t *, int, ZQ_ContextMenuCallback "
           "= nullptr, const wchar_t * = L\"\", int = 0);\n"
           "bool ZQ_ContextMenu_AddSeparator(intptr_t);\n"
           "intptr_t ZQ_ContextMenu_AddSubmenu(intptr_t, const wchar_t *);\n"
           "bool ZQ_ContextMenu_IsDesignContextAllowed(intptr_t);\n"
           "void ZQ_ContextMenu_InvokeDesignPreTrackCallback(intptr_t, intptr_t);\n"
           "intptr_t ZQ_ContextMenu_TrackAt(intptr_t, intptr_t, int, int);\n"
           "bool ZQ_ContextMenu_InvokeItemCallback(intptr_t, intptr_t, int);\n"
           "bool ZQ_ContextMenu_Bind(intptr_t, intptr_t);\n"
           "LRESULT CALLBACK ZQ_EditSubclass_ContextMenuBindOnly(HWND, UINT, WPARAM, LPARAM);\n"
           "HWND hwnd_u6309_u94ae1, hwnd_u591a_u884c1;\n";
    for (const auto &list : menus) {
        for (const auto &entry : list)
            out << "void On__u6309_Ctx_" << entry.first << "() {}\n";
    }
    generateContextMenuFactory(out, mainContextMenuFactoryName(1), u(sampleMenu), u("_u6309"),
                               menus.value(1));
    generateContextMenuFactory(out, mainContextMenuFactoryName(2), menuOfItems(1), u("_u6309"),
                               menus.value(2));
    generateMainContextMenuBinds(out, components, stems, menus);
    out << "LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {\n"
           "    switch (msg) {\n";
    generateMainContextMenuCase(out, components, stems, menus);
    out << "    }\n    return DefWindowProcW(hwnd, msg, wParam, lParam);\n}\n";
    out.flush();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("menus.cpp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(program.toUtf8());
    file.close();
    const ZQTest::CrossBuild result = ZQTest::crossSyntaxCheck({path}, arch);
    QVERIFY2(result.ok, qPrintable(result.log));
}

QTEST_GUILESS_MAIN(TestContextMenus)
#include "tst_contextmenus.moc"
