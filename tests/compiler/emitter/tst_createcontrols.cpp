// CreateControls: the head with the font DPI, positions and parents of the three passes, layout
// containers, the tail; the common per-control block in its three forms; and a design of every
// kind compiled for x86 and x64, once as one creation function and once in parts.

#include "../translator/syntaxcheck.h"
#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "controlframe.h"
#include "crossbuild.h"
#include "emitrun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace TranslatorTesting;
using Win32Emitter::ControlFrame;
using Win32Emitter::CreationContext;

Q_DECLARE_METATYPE(Win32Emitter::CreationContext)

namespace {

ZQ::DesignComponent placed(int type, const char *name, int x, int y, int w = 80, int h = 24,
                           const QVariantMap &properties = {})
{
    ZQ::DesignComponent c = component(type, u(name), properties);
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    return c;
}

QString createControls(const QList<ZQ::DesignComponent> &components, const char *backend = "win32",
                       const char *file = "ui/主窗口.zui")
{
    CodeGenerator translator;
    translator.setUiBackend(u(backend));
    translator.addWindowSpec(u("主窗口"), u(file), components, true, true);
    Win32Emitter::EmitRun run = translator.prepareWin32Run();
    QString text;
    QTextStream out(&text);
    translator.emitCreateControls(out, run);
    out.flush();
    return text;
}

QString common(const char *backend, int type, CreationContext context,
               const QVariantMap &properties, const QMap<QString, QString> &events = {})
{
    CodeGenerator translator;
    translator.setUiBackend(u(backend));
    ZQ::DesignComponent c = component(type, u("c"), properties);
    c.eventHandlers = events;
    ControlFrame frame;
    frame.context = context;
    frame.handle = u("hwnd_zu_c");
    frame.width = 40;
    frame.height = 30;
    QString text;
    QTextStream out(&text);
    translator.emitCommonControlProperties(out, c, frame);
    out.flush();
    return text;
}

QString geometry(const char *window, int x, int y, int w, int h)
{
    return QStringLiteral("ZQ_ScaleX(%1, %2), ZQ_ScaleY(%1, %3), ZQ_ScaleX(%1, %4), "
                          "ZQ_ScaleY(%1, %5)")
        .arg(QLatin1String(window))
        .arg(x)
        .arg(y)
        .arg(w)
        .arg(h);
}

QString fontBlock(const char *size, const char *weight, const char *italic, const char *face)
{
    return u("    {\n"
             "        HFONT hCustomFont = CreateFontW(-MulDiv(%1, _zqFontDpi, 72), 0, 0, 0, %2, "
             "%3, "
             "FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, "
             "CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L\"%4\");\n"
             "        SendMessageW(hwnd_zu_c, WM_SETFONT, (WPARAM)hCustomFont, TRUE);\n"
             "    }\n")
        .arg(u(size), u(weight), u(italic), u(face));
}

const char *const head
    = "\n// DA_ZOR_CREATECONTROLS_BEGIN\n"
      "void CreateControls(HWND hwnd) {\n"
      "    HFONT hFont = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, "
      "DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH "
      "| FF_DONTCARE, L\"Microsoft YaHei UI\");\n"
      "    // The DPI of every control font, asked once.\n"
      "    const int _zqFontDpi = (int)ZQ_GetDpiForScaling(hwnd, TRUE);\n"
      "    (void)hFont;\n"
      "    (void)_zqFontDpi;\n";

} // namespace

class TestCreateControls : public QObject
{
    Q_OBJECT

private slots:
    void emptyDesign();
    void positions_data();
    void positions();
    void layoutsGetContainers();
    void containersBeforeTheirControls();
    void checkBoxBeforeItsGroupBox();
    void groupBoxChildren();
    void tabPages();
    void nestedTabBeforeItsPages();
    void tail();
    void commonBlock_data();
    void commonBlock();
    void designOfEveryKindCompiles_data();
    void designOfEveryKindCompiles();
};

void TestCreateControls::emptyDesign()
{
    QCOMPARE(createControls({}),
             u(head) + u("\n    // TabWidget\n}\n// DA_ZOR_CREATECONTROLS_END\n\n"));
    // A button in another window brings the Direct2D controls, registered first.
    CodeGenerator translator;
    translator.addWindowSpec(u("主窗口"), u("ui/主窗口.zui"), {}, true, true);
    translator.addWindowSpec(u("设置"), u("ui/设置.zui"),
                             {component(ZQ::Window, u("设置")), component(ZQ::Button, u("b"))},
                             false, false);
    Win32Emitter::EmitRun run = translator.prepareWin32Run();
    QString text;
    QTextStream out(&text);
    translator.emitCreateControls(out, run);
    out.flush();
    QCOMPARE(text,
             u(head)
                 + u("    ZQ_D2DStdControls_Register();\n"
                     "\n    // TabWidget\n}\n// DA_ZOR_CREATECONTROLS_END\n\n"));
}

void TestCreateControls::positions_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("windowRecord");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("expected");
    QTest::newRow("win32 without window: origin 10, caption 30")
        << u("win32") << u("ui/a.zui") << false << 50 << 70 << geometry("hwnd", 40, 30, 80, 24);
    QTest::newRow("zqwin without window, .zui: caption 40")
        << u("zqwin") << u("ui/a.zui") << false << 50 << 70 << geometry("hwnd", 40, 20, 80, 24);
    QTest::newRow("window record gives the origin")
        << u("win32") << u("ui/a.zui") << true << 130 << 90 << geometry("hwnd", 30, 10, 80, 24);
    QTest::newRow(".ZQWIN in capitals is window-local")
        << u("zqwin") << u("ui/a.ZQWIN") << true << 130 << 90 << geometry("hwnd", 130, 90, 80, 24);
    QTest::newRow("a negative position becomes 0")
        << u("win32") << u("ui/a.zui") << false << -4 << 20 << geometry("hwnd", 0, 0, 80, 24);
}

void TestCreateControls::positions()
{
    QFETCH(QString, backend);
    QFETCH(QString, file);
    QFETCH(bool, windowRecord);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, expected);
    QList<ZQ::DesignComponent> list;
    if (windowRecord)
        list << placed(ZQ::Window, "主窗口", 100, 50, 400, 300);
    list << placed(ZQ::Panel, "p", x, y);
    const QString text
        = createControls(list, backend.toUtf8().constData(), file.toUtf8().constData());
    QVERIFY2(
        text.contains(QStringLiteral("    hwnd_zu_p = CreateWindowW(L\"STATIC\", L\"\", WS_CHILD "
                                     "| WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, ")
                      + expected + QStringLiteral(", hwnd, NULL, g_hInstance, NULL);\n")),
        qPrintable(text));
}

void TestCreateControls::layoutsGetContainers()
{
    // The button comes before its layout in the list; the container is still made first.
    const QString text
        = createControls({placed(ZQ::Button, "b", 70, 95, 5, 3, {{u("_parentLayout"), u("row")}}),
                          placed(ZQ::HorizontalLayout, "row", 60, 80, 200, 40)});
    const QString container = u("    hwnd_zu_row = CreateWindowW(L\"STATIC\", L\"\", WS_CHILD | "
                                "WS_VISIBLE | WS_CLIPSIBLINGS, ")
        + geometry("hwnd", 50, 40, 200, 40) + u(", hwnd, NULL, g_hInstance, NULL);\n");
    QVERIFY2(text.contains(container), qPrintable(text));
    const int button = text.indexOf(geometry("hwnd_zu_row", 10, 15, 10, 10));
    QVERIFY2(button > text.indexOf(container), qPrintable(text));
    QVERIFY(!text.contains(u("GetDC(NULL)")));
}

// Each container is made before what stands in it, however the designer listed them.
void TestCreateControls::containersBeforeTheirControls()
{
    const QString text = createControls(
        {placed(ZQ::Button, "b", 80, 100, 40, 20, {{u("_parentLayout"), u("inner")}}),
         placed(ZQ::VerticalLayout, "inner", 70, 90, 100, 60, {{u("_parentLayout"), u("outer")}}),
         placed(ZQ::HorizontalLayout, "outer", 60, 80, 200, 100)});
    const QString container = u("CreateWindowW(L\"STATIC\", L\"\", WS_CHILD | WS_VISIBLE | "
                                "WS_CLIPSIBLINGS, ");
    const int outer
        = text.indexOf(u("    hwnd_zu_outer = ") + container + geometry("hwnd", 50, 40, 200, 100)
                       + u(", hwnd, NULL, g_hInstance, NULL);\n"
                           "    ZQ_AttachContainerForwarding(hwnd_zu_outer);\n"));
    const int inner = text.indexOf(u("    hwnd_zu_inner = ") + container
                                   + geometry("hwnd_zu_outer", 10, 10, 100, 60)
                                   + u(", hwnd_zu_outer, NULL, g_hInstance, NULL);\n"
                                       "    ZQ_AttachContainerForwarding(hwnd_zu_inner);\n"));
    const int button = text.indexOf(u("    hwnd_zu_b = CreateWindowW(L\"ZQ_D2DPushButton\""));
    QVERIFY2(outer > 0 && inner > outer && button > inner, qPrintable(text));
    QVERIFY(text.contains(geometry("hwnd_zu_inner", 10, 10, 40, 20) + u(", hwnd_zu_inner,")));
    // Containers that stand in each other make no endless walk: both are still written.
    const QString cycle = createControls(
        {placed(ZQ::HorizontalLayout, "x", 0, 50, 50, 50, {{u("_parentLayout"), u("y")}}),
         placed(ZQ::HorizontalLayout, "y", 0, 50, 50, 50, {{u("_parentLayout"), u("x")}})});
    QCOMPARE(cycle.count(u("ZQ_AttachContainerForwarding(")), 2);
}

void TestCreateControls::checkBoxBeforeItsGroupBox()
{
    const QString text = createControls(
        {placed(ZQ::Window, "主窗口", 0, 0, 400, 300),
         placed(ZQ::CheckBox, "c", 40, 90, 80, 20, {{u("_parentGroupBox"), u("g")}}),
         placed(ZQ::GroupBox, "g", 20, 60, 200, 100),
         placed(ZQ::GroupBox, "inner", 30, 70, 150, 80, {{u("_parentGroupBox"), u("g")}}),
         placed(ZQ::RadioButton, "r", 35, 100, 60, 20, {{u("_parentGroupBox"), u("inner")}})},
        "zqwin", "ui/主窗口.zqwin");
    const int box = text.indexOf(u("    hwnd_zu_g = CreateWindowW(L\"BUTTON\", L\"\", WS_CHILD | "
                                   "WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_GROUPBOX | "
                                   "BS_OWNERDRAW, ")
                                 + geometry("hwnd", 20, 60, 200, 100) + u(", hwnd, NULL, "));
    const int inner = text.indexOf(u("    hwnd_zu_inner = CreateWindowW(L\"BUTTON\""));
    const int check = text.indexOf(
        u("    hwnd_zu_c = CreateWindowW(L\"BUTTON\", L\"\", WS_CHILD | WS_VISIBLE | WS_TABSTOP | "
          "WS_CLIPSIBLINGS | BS_OWNERDRAW, ")
        + geometry("hwnd_zu_g", 20, 30, 80, 20) + u(", hwnd_zu_g, (HMENU)IDC_CTRL_1, "));
    const int radio
        = text.indexOf(geometry("hwnd_zu_inner", 5, 30, 60, 20) + u(", hwnd_zu_inner, "));
    QVERIFY2(box > 0 && inner > box && check > inner && radio > check, qPrintable(text));
    QVERIFY(text.contains(geometry("hwnd_zu_g", 10, 10, 150, 80) + u(", hwnd_zu_g, NULL, ")));
}

void TestCreateControls::groupBoxChildren()
{
    const QString text = createControls(
        {placed(ZQ::GroupBox, "g", 110, 140, 200, 100),
         placed(ZQ::Panel, "inner", 100, 150, 50, 20, {{u("_parentGroupBox"), u("g")}})});
    // The group box's client position is (100, 100); left of it the child stays negative.
    QVERIFY2(text.contains(geometry("hwnd_zu_g", -10, 10, 50, 20) + u(", hwnd_zu_g, NULL")),
             qPrintable(text));
}

void TestCreateControls::tabPages()
{
    const QString text = createControls(
        {placed(ZQ::TabWidget, "tabs", 10, 40, 300, 200, {{u("tabPosition"), u("left")}}),
         placed(ZQ::Panel, "onPage", 100, 50, 40, 20,
                {{u("_parentTabWidget"), u("tabs")}, {u("_tabPageIndex"), u("1")}}),
         placed(ZQ::HorizontalSpacer, "gap", 100, 50, 40, 20, {{u("_parentTabWidget"), u("tabs")}}),
         placed(ZQ::GroupBox, "g", 120, 60, 100, 80, {{u("_parentTabWidget"), u("tabs")}}),
         placed(ZQ::Panel, "inG", 130, 90, 40, 20,
                {{u("_parentTabWidget"), u("tabs")}, {u("_parentGroupBox"), u("g")}}),
         placed(ZQ::Panel, "otherTab", 130, 90, 40, 20,
                {{u("_parentTabWidget"), u("nowhere")}, {u("_parentGroupBox"), u("g")}}),
         placed(ZQ::Panel, "lost", 1, 1, 40, 20, {{u("_parentTabWidget"), u("nowhere")}})});
    const QString pass2 = text.mid(text.indexOf(u("    // TabWidget\n")));
    QVERIFY2(
        pass2.contains(
            u("    {\n"
              "        HWND hTabPanel = ZQ_Tab_GetTabPanel(hwnd_zu_tabs, 1);\n"
              "        if (hTabPanel) {\n"
              "            hwnd_zu_tabs_zu_onPage = CreateWindowW(L\"STATIC\", L\"\", WS_CHILD "
              "| WS_VISIBLE, ")
            + geometry("hwnd", 38, 48, 40, 20)
            + u(", hTabPanel, NULL, g_hInstance, NULL);\n"
                "            SendMessageW(hwnd_zu_tabs_zu_onPage, WM_SETFONT, (WPARAM)hFont, "
                "TRUE);\n"
                "            g_childTabInfo[hwnd_zu_tabs_zu_onPage] = "
                "std::make_pair(hwnd_zu_tabs, 1);\n"
                "        }\n"
                "    }\n")),
        qPrintable(pass2));
    // The spring leaves an empty block.
    QVERIFY(pass2.contains(u("        HWND hTabPanel = ZQ_Tab_GetTabPanel(hwnd_zu_tabs, 0);\n"
                             "        if (hTabPanel) {\n"
                             "        }\n")));
    // Inside the group box on the tab: only pass 3, the tab-page block with the box as parent
    // and the tab page's common block.
    QVERIFY2(pass2.contains(u("            hwnd_zu_tabs_zu_inG = CreateWindowW(L\"STATIC\", L\"\", "
                              "WS_CHILD | WS_VISIBLE, ")
                            + geometry("hwnd_zu_tabs_zu_g", 10, 30, 40, 20)
                            + u(", hwnd_zu_tabs_zu_g, NULL, g_hInstance, NULL);\n"
                                "            SendMessageW(hwnd_zu_tabs_zu_inG, WM_SETFONT, "
                                "(WPARAM)hFont, TRUE);\n"
                                "            g_childTabInfo[hwnd_zu_tabs_zu_inG] = "
                                "std::make_pair(hwnd_zu_tabs, 0);\n")),
             qPrintable(pass2));
    QCOMPARE(text.count(u("hwnd_zu_tabs_zu_inG =")), 1);
    QVERIFY(!text.contains(u("otherTab =")));
    QVERIFY(!text.contains(u("lost =")));
    QVERIFY(text.contains(u("    if (hwnd_zu_tabs) ZQ_Tab_ResizePanels(hwnd_zu_tabs);\n")));
}

// A tab control on another's page, listed after the controls on its own pages, has its pages
// when they are filled.
void TestCreateControls::nestedTabBeforeItsPages()
{
    const QString text = createControls(
        {placed(ZQ::TabWidget, "tabs", 10, 40, 300, 200),
         placed(ZQ::Button, "b", 40, 120, 40, 20,
                {{u("_parentTabWidget"), u("inner")}, {u("_tabPageIndex"), u("1")}}),
         placed(ZQ::TabWidget, "inner", 20, 80, 250, 150,
                {{u("_parentTabWidget"), u("tabs")}, {u("_tabPageIndex"), u("0")}})});
    const QString pass2 = text.mid(text.indexOf(u("    // TabWidget\n")));
    const int made = pass2.indexOf(u("hwnd_zu_tabs_zu_inner = "));
    const int filled = pass2.indexOf(u("ZQ_Tab_GetTabPanel(hwnd_zu_tabs_zu_inner, 1)"));
    QVERIFY2(made > 0 && filled > made, qPrintable(pass2));
}

void TestCreateControls::tail()
{
    const auto menu = [](bool enabled) {
        const QJsonObject item {{"kind", "item"}, {"text", "x"}, {"handler", "h"}};
        return QVariantMap {
            {u("designContextMenu"),
             QString::fromUtf8(QJsonDocument(QJsonObject {{"items", QJsonArray {item}}}).toJson())},
            {u("contextMenuEnabled"), enabled}};
    };
    const QString text
        = createControls({placed(ZQ::Window, "主窗口", 0, 0, 400, 300, menu(false)),
                          placed(ZQ::Panel, "on", 20, 50, 40, 20, menu(true)),
                          placed(ZQ::Panel, "off", 20, 80, 40, 20, menu(false)),
                          placed(ZQ::HorizontalLayout, "row", 20, 120, 40, 20, menu(false))});
    QVERIFY(text.endsWith(u("    ZQ_ContextMenu_SetDesignContextAllowed((intptr_t)hwnd, false);\n"
                            "    ZQ_ContextMenu_SetDesignContextAllowed((intptr_t)hwnd_zu_off, "
                            "false);\n"
                            "}\n// DA_ZOR_CREATECONTROLS_END\n\n")));
}

void TestCreateControls::commonBlock_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<int>("type");
    QTest::addColumn<CreationContext>("context");
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<QString>("expected");
    const CreationContext first = CreationContext::MainWindow;
    const CreationContext page = CreationContext::TabPage;
    const QString defaults = fontBlock("9", "400", "FALSE", "Microsoft YaHei UI");

    QTest::newRow("no property: the default font")
        << u("win32") << int(ZQ::Panel) << first << QVariantMap() << defaults;
    QTest::newRow("默认 face, size 0, bold, italic")
        << u("win32") << int(ZQ::Panel) << first
        << QVariantMap {{u("fontName"), u(" 默认 ")},
                        {u("fontSize"), 0},
                        {u("fontBold"), true},
                        {u("fontItalic"), true}}
        << fontBlock("9", "700", "TRUE", "Microsoft YaHei UI");
    QTest::newRow("a face with a quote and a backslash is escaped")
        << u("win32") << int(ZQ::Panel) << first
        << QVariantMap {{u("fontName"), u("My \"Font\\X")}, {u("fontSize"), 12}}
        << fontBlock("12", "400", "FALSE", "My \\\"Font\\\\X");
    QTest::newRow("colours go through the literal escapes")
        << u("win32") << int(ZQ::Panel) << first
        << QVariantMap {{u("foreColor"), u("#FF0000\"")}, {u("backColor"), u("#00FF00\\")}}
        << defaults
            + u("    ZQ_SetTextColor(hwnd_zu_c, L\"#FF0000\\\"\");\n"
                "    ZQ_SetBgColor(hwnd_zu_c, L\"#00FF00\\\\\");\n");
    QTest::newRow("black text writes nothing")
        << u("win32") << int(ZQ::Panel) << first << QVariantMap {{u("foreColor"), u("#000000")}}
        << defaults;
    QTest::newRow("a label: no font, no background, a text colour")
        << u("win32") << int(ZQ::Label) << first
        << QVariantMap {{u("foreColor"), u("#123456")}, {u("backColor"), u("#FFFFFF")}}
        << u("    ZQ_SetTextColor(hwnd_zu_c, L\"#123456\");\n");
    QTest::newRow("a text box is white by default")
        << u("win32") << int(ZQ::TextBox) << first << QVariantMap()
        << defaults + u("    ZQ_SetBgColor(hwnd_zu_c, L\"#FFFFFF\");\n");
    QTest::newRow("not under zqwin")
        << u("zqwin") << int(ZQ::TextArea) << first << QVariantMap() << defaults;
    QTest::newRow("a zqwin button gets explicit colours")
        << u("zqwin") << int(ZQ::Button) << first << QVariantMap {{u("foreColor"), u("#000000")}}
        << defaults
            + u("    ZQ_SetBgColor(hwnd_zu_c, L\"#C0C0C0\");\n"
                "    ZQ_SetTextColor(hwnd_zu_c, L\"#000000\");\n");
    QTest::newRow("tooltip, hidden, disabled")
        << u("win32") << int(ZQ::Panel) << first
        << QVariantMap {{u("tooltip"), u("a\"b\nc")}, {u("visible"), false}, {u("enabled"), false}}
        << defaults
            + u("    ZQ_SetTooltip(hwnd_zu_c, L\"a\\\"b\\nc\");\n"
                "    ZQ_SetVisible(hwnd_zu_c, false);\n"
                "    ZQ_SetEnabled(hwnd_zu_c, false);\n");
    QTest::newRow("secondary window: state first")
        << u("win32") << int(ZQ::Panel) << CreationContext::SecondaryWindow
        << QVariantMap {{u("visible"), false}, {u("tooltip"), u("t")}}
        << u("    ZQ_SetVisible(hwnd_zu_c, false);\n") + defaults
            + u("    ZQ_SetTooltip(hwnd_zu_c, L\"t\");\n");
    QTest::newRow("tab page: shared font only")
        << u("win32") << int(ZQ::Panel) << page
        << QVariantMap {{u("backColor"), u("#FF0000")}, {u("tooltip"), u("t")}}
        << u("            SendMessageW(hwnd_zu_c, WM_SETFONT, (WPARAM)hFont, TRUE);\n");
    QTest::newRow("tab page: zqwin text box with corner radius 1")
        << u("zqwin") << int(ZQ::TextBox) << page << QVariantMap {{u("cornerRadius"), 1}}
        << u("            ZQ_SetBgColor(hwnd_zu_c, (int)(COLORREF)g_zqwinClientBgColor);\n"
             "            ZQ_SetTextColor(hwnd_zu_c, (int)(COLORREF)RGB(204, 204, 204));\n"
             "            { int _cw = ZQ_ScaleX(hwnd, 40); int _ch = ZQ_ScaleY(hwnd, 30); HRGN _rg "
             "= CreateRoundRectRgn(0, 0, _cw, _ch, 2, 2); if (_rg) SetWindowRgn(hwnd_zu_c, _rg, "
             "TRUE); }\n"
             "            SendMessageW(hwnd_zu_c, WM_SETFONT, (WPARAM)hFont, TRUE);\n");
    QTest::newRow("tab page: zqwin button colours always")
        << u("zqwin") << int(ZQ::Button) << page << QVariantMap {{u("backColor"), u("#102030")}}
        << u("            ZQ_SetTextColor(hwnd_zu_c, L\"#000000\");\n"
             "            ZQ_SetBgColor(hwnd_zu_c, L\"#102030\");\n"
             "            SendMessageW(hwnd_zu_c, WM_SETFONT, (WPARAM)hFont, TRUE);\n");
}

void TestCreateControls::commonBlock()
{
    QFETCH(QString, backend);
    QFETCH(int, type);
    QFETCH(CreationContext, context);
    QFETCH(QVariantMap, properties);
    QFETCH(QString, expected);
    QCOMPARE(common(backend.toUtf8().constData(), type, context, properties), expected);
}

void TestCreateControls::designOfEveryKindCompiles_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("arch");
    QTest::addColumn<int>("copies");
    for (const char *backend : {"win32", "zqwin"}) {
        for (const char *arch : {"x86", "x64"})
            QTest::newRow(qPrintable(u("%1 %2").arg(u(backend), u(arch))))
                << u(backend) << u(arch) << 1;
        // Four copies of the kinds make three parts: the creation code and the WM_COMMAND
        // cases are written as parts.
        QTest::newRow(qPrintable(u("%1 x64 in parts").arg(u(backend))))
            << u(backend) << u("x64") << 4;
    }
}

// A design with a list box and no super text box: the window procedure, the creation code and
// the stubs of the kinds not created yet compile together with the runtime. Tree views wait for
// their runtime; a tab control (not created yet) holds controls on its page and in a group box
// there, so that both tab-page passes are compiled.
void TestCreateControls::designOfEveryKindCompiles()
{
    ZQ_REQUIRE_MINGW();
    QFETCH(QString, backend);
    QFETCH(QString, arch);
    QFETCH(int, copies);
    CodeGenerator translator;
    translator.setUiBackend(backend);
    const QList<int> kinds = {
        ZQ::Button,         ZQ::TextBox,         ZQ::TextArea,    ZQ::CheckBox,      ZQ::ListBox,
        ZQ::ComboBox,       ZQ::Slider,          ZQ::ProgressBar, ZQ::ListView,      ZQ::Panel,
        ZQ::Label,          ZQ::PictureBox,      ZQ::RadioButton, ZQ::DrawingCanvas, ZQ::GroupBox,
        ZQ::VerticalLayout, ZQ::HorizontalSpacer};
    const QVariantMap look {{u("fontName"), u("A\"B")},     {u("tooltip"), u("提示\n")},
                            {u("backColor"), u("#203040")}, {u("foreColor"), u("#FFEEDD")},
                            {u("threeState"), true},        {u("checkState"), u("选中")},
                            {u("checked"), true},           {u("backImage"), u("C:\\a\"b.png")}};
    QList<ZQ::DesignComponent> list {placed(ZQ::Window, "主窗口", 0, 0, 400, 300)};
    for (int copy = 0; copy < copies; ++copy) {
        const QString tabs = u("tabs%1").arg(copy);
        const QString box = u("pageBox%1").arg(copy);
        for (int kind : kinds)
            list << placed(kind, qPrintable(u("k%1_%2").arg(kind).arg(copy)), 20,
                           40 + 10 * list.size(), 60, 20, look);
        list << placed(ZQ::TabWidget, qPrintable(tabs), 100, 40, 280, 200);
        QVariantMap onPage = look;
        onPage.insert(u("_parentTabWidget"), tabs);
        list << placed(ZQ::GroupBox, qPrintable(box), 110, 80, 200, 150, onPage);
        QVariantMap inBox = onPage;
        inBox.insert(u("_parentGroupBox"), box);
        for (int kind : kinds) {
            list << placed(kind, qPrintable(u("p%1_%2").arg(kind).arg(copy)), 120, 90, 60, 20,
                           onPage);
            list << placed(kind, qPrintable(u("g%1_%2").arg(kind).arg(copy)), 130, 100, 60, 20,
                           inBox);
        }
    }
    translator.addWindowSpec(u("主窗口"), u("ui/主窗口.zui"), list, true, true);
    QString program = translator.generateFramework(nullptr);
    // Where the build inserts the support libraries: what they and later runtime parts bring.
    const QString anchor = u("typedef std::vector<std::vector<std::vector<ZQ_Any>>> ZQ_Array3D;\n");
    QVERIFY(program.contains(anchor));
    QString standIns = u("void ZQ_Hotkey_OnHotKey(int);\n");
    for (const char *function :
         {"__ZQ_InitGlobalVariables", "ZQ_Network_ShutdownAll", "ZQ_Thread_CleanupAll",
          "ZQ_DragDrop_UnregisterAll", "ZQ_ContextMenu_DestroyAll"})
        standIns += u("void %1();\n").arg(u(function));
    // The owner-drawn label and edit subclass runtime, while its section is a placeholder.
    if (!program.contains(u("void ZQ_RegisterOwnerDrawLabelClass(")))
        standIns += u("void ZQ_RegisterOwnerDrawLabelClass();\n"
                      "LRESULT CALLBACK SingleLineEditSubclassProc(HWND, UINT, WPARAM, LPARAM);\n"
                      "void SingleLineEdit_ApplyFormatRect(HWND);\n");
    program.replace(anchor, anchor + standIns);
    // The runtime releases the screen DCs it takes; the creation code takes none.
    const int begin = program.indexOf(u("// DA_ZOR_CREATECONTROLS_BEGIN"));
    const int end = program.indexOf(u("// DA_ZOR_CREATECONTROLS_END"));
    QVERIFY(begin > 0 && end > begin);
    QVERIFY(!program.mid(begin, end - begin).contains(u("GetDC(NULL)")));
    QVERIFY(program.mid(begin, end - begin).contains(u("-MulDiv(9, _zqFontDpi, 72)")));
    if (copies > 1) {
        // Every part is called, in order, and the WM_COMMAND part an identifier is sent to
        // holds its case.
        const QString creation = program.mid(begin, end - begin);
        QVERIFY(creation.contains(u("CreateControlsPart1(hwnd, hFont, _zqFontDpi);\n"
                                    "    CreateControlsPart2(hwnd, hFont, _zqFontDpi);\n")));
        const int second = program.indexOf(u("void ZQ_MainCommandPart2("));
        const int third = program.indexOf(u("void ZQ_MainCommandPart3("), second);
        QVERIFY(second > 0 && third > second);
        const QString part = program.mid(second, third - second);
        QVERIFY(part.contains(u("case IDC_CTRL_100:")));
        QVERIFY(part.contains(u("case IDC_CTRL_199:")));
        QVERIFY(!part.contains(u("case IDC_CTRL_99:")) && !part.contains(u("case IDC_CTRL_200:")));
        QVERIFY(program.contains(u("commandParts[(ctrlId - IDC_CTRL_0) / 100]")));
    }
    const QString problems = TranslatorTesting::syntaxProblems(program, arch);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.left(6000)));
}

QTEST_GUILESS_MAIN(TestCreateControls)
#include "tst_createcontrols.moc"
