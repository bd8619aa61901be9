// The main window procedure as the design decides it: the per-control cases of WM_COMMAND,
// WM_NOTIFY and the scroll bars, the context-menu pieces, and where the fixed pieces stand.

#include "../translator/translatortesting.h"
#include "codegenerator.h"
#include "emitrun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace TranslatorTesting;

namespace {

QString windowProcedure(const QList<ZQ::DesignComponent> &components)
{
    CodeGenerator translator;
    translator.addWindowSpec(u("主窗口"), u("ui/主窗口.zui"), components, true, true);
    Win32Emitter::EmitRun run = translator.prepareWin32Run();
    QString text;
    QTextStream out(&text);
    translator.emitWindowProcedure(out, run);
    out.flush();
    return text;
}

// The text from the line that begins with `from` up to the line that begins with `to`.
QString between(const QString &text, const char *from, const char *to)
{
    const int start = text.indexOf(QLatin1String(from));
    const int end = text.indexOf(QLatin1String(to), start + 1);
    return start < 0 || end < 0 ? QString() : text.mid(start, end - start);
}

QVariantMap menuOf(const char *handler)
{
    const QJsonObject item {{"kind", "item"}, {"text", "x"}, {"handler", handler}};
    return {
        {u("designContextMenu"),
         QString::fromUtf8(QJsonDocument(QJsonObject {{"items", QJsonArray {item}}}).toJson())}};
}

const char *const buttonCase
    = "        case IDC_CTRL_1:\n"
      "            if (notifyCode == BN_CLICKED) On_zu_ok_Click();\n"
      "            else if (notifyCode == 0x0204) On_zu_ok_DoubleClick();\n"
      "            else if (notifyCode == 0x0202) On_zu_ok_MouseEnter();\n"
      "            else if (notifyCode == 0x0203) On_zu_ok_MouseLeave();\n"
      "            else if (notifyCode == 0x0205) On_zu_ok_GotFocus();\n"
      "            else if (notifyCode == 0x0206) On_zu_ok_LostFocus();\n"
      "            else if (notifyCode == 0x0210) { int _x=LOWORD(lParam); int "
      "_y=HIWORD(lParam)&0x3FFF; int _btn=(HIWORD(lParam)>>14)&3; On_zu_ok_MouseDown(_x,_y,_btn); "
      "}\n"
      "            else if (notifyCode == 0x0211) { int _x=LOWORD(lParam); int "
      "_y=HIWORD(lParam)&0x3FFF; int _btn=(HIWORD(lParam)>>14)&3; On_zu_ok_MouseUp(_x,_y,_btn); }\n"
      "            else if (notifyCode == 0x0212) { int _x=LOWORD(lParam); int "
      "_y=HIWORD(lParam)&0x3FFF; int _btn=(HIWORD(lParam)>>14)&3; On_zu_ok_MouseMove(_x,_y,_btn); "
      "}\n"
      "            else if (notifyCode == 0x0214) On_zu_ok_KeyDown((int)lParam);\n"
      "            else if (notifyCode == 0x0215) On_zu_ok_KeyUp((int)lParam);\n";

} // namespace

class TestWindowProcedure : public QObject
{
    Q_OBJECT

private slots:
    void withoutComponents();
    void buttons_data();
    void buttons();
    void everyComponentHasACommandCase();
    void listAndComboSelections();
    void notifyCases();
    void scrollBars();
    void contextMenus();
    void fixedPiecesInOrder();
};

void TestWindowProcedure::withoutComponents()
{
    const QString text = windowProcedure({});
    QCOMPARE(between(text, "    case WM_COMMAND:", "    case WM_NOTIFY:"),
             u("    case WM_COMMAND: {\n"
               "        WORD notifyCode = HIWORD(wParam);\n"
               "        WORD ctrlId = LOWORD(wParam);\n"
               "        switch(ctrlId) {\n"
               "        case 0: (void)ctrlId; break;\n"
               "        default: break;\n"
               "        }\n"
               "        (void)notifyCode;\n"
               "        break;\n"
               "    }\n"));
    QVERIFY(between(text, "    case WM_NOTIFY:", "    case WM_HSCROLL:")
                .endsWith(u("        switch(nmhdr->idFrom) {\n"
                            "        case 0: (void)nmhdr; break;\n"
                            "        default: break;\n"
                            "        }\n"
                            "        break;\n"
                            "    }\n")));
    QVERIFY(!text.contains(u("WM_CONTEXTMENU")));
}

void TestWindowProcedure::buttons_data()
{
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<bool>("dropDown");
    QTest::newRow("plain") << QVariantMap() << false;
    QTest::newRow("普通") << QVariantMap {{u("buttonType"), u("普通")}} << false;
    QTest::newRow("分割按钮") << QVariantMap {{u("buttonType"), u("分割按钮")}} << true;
}

void TestWindowProcedure::buttons()
{
    QFETCH(QVariantMap, properties);
    QFETCH(bool, dropDown);
    const QString text = windowProcedure(
        {component(ZQ::Window, u("主窗口")), component(ZQ::Button, u("ok"), properties)});
    const QString cases
        = between(text, "        case IDC_CTRL_1:", "        }\n        (void)notifyCode");
    QVERIFY2(cases.startsWith(QLatin1String(buttonCase)), qPrintable(cases));
    const QString rest = cases.mid(int(strlen(buttonCase)));
    if (dropDown) {
        QCOMPARE(rest,
                 u("            else if (notifyCode == BCN_DROPDOWN) {\n"
                   "                On_zu_ok_DropDownMenu();\n"
                   "                HMENU hMenu = (HMENU)GetPropW((HWND)lParam, "
                   "L\"ZQ_DropDownMenu\");\n"
                   "                if (hMenu) {\n"
                   "                    RECT rect;\n"
                   "                    GetWindowRect((HWND)lParam, &rect);\n"
                   "                    TrackPopupMenu(hMenu, TPM_LEFTALIGN|TPM_TOPALIGN, "
                   "rect.left, rect.bottom, 0, hwnd, NULL);\n"
                   "                }\n"
                   "            }\n"
                   "            break;\n"));
    } else {
        QCOMPARE(rest, u("            break;\n"));
    }
    // A window with components has no default in WM_COMMAND.
    QVERIFY(!between(text, "    case WM_COMMAND:", "    case WM_NOTIFY:").contains(u("default:")));
}

void TestWindowProcedure::everyComponentHasACommandCase()
{
    const QList<int> kinds
        = {ZQ::Window,   ZQ::Panel,    ZQ::GroupBox,  ZQ::ProgressBar,   ZQ::Slider,
           ZQ::TreeView, ZQ::ListView, ZQ::TabWidget, ZQ::DrawingCanvas, ZQ::HorizontalLayout};
    QList<ZQ::DesignComponent> components;
    for (int kind : kinds)
        components << component(kind, u("c") + QString::number(components.size()));
    const QString commands
        = between(windowProcedure(components), "    case WM_COMMAND:", "    case WM_NOTIFY:");
    for (int i = 0; i < kinds.size(); ++i)
        QVERIFY2(commands.contains(
                     QStringLiteral("        case IDC_CTRL_%1:\n            break;\n").arg(i)),
                 qPrintable(QString::number(i)));
}

void TestWindowProcedure::listAndComboSelections()
{
    const QString text = windowProcedure(
        {component(ZQ::ListBox, u("lst")), component(ZQ::ComboBox, u("cmb")),
         component(ZQ::CheckBox, u("chk")), component(ZQ::SuperTextBox, u("vtb"))});
    const QString list = between(text, "        case IDC_CTRL_0:", "        case IDC_CTRL_1:");
    QCOMPARE(list,
             u("        case IDC_CTRL_0:\n"
               "            if (notifyCode == LBN_SELCHANGE) {\n"
               "                int _currentIndex = ZQ_ListBox_GetBestIndex((HWND)lParam);\n"
               "                std::wstring _currentText;\n"
               "                if (_currentIndex >= 0) {\n"
               "                    int _zqLen = (int)SendMessageW((HWND)lParam, LB_GETTEXTLEN, "
               "(WPARAM)_currentIndex, 0);\n"
               "                    if (_zqLen > 0) {\n"
               "                        _currentText.resize((size_t)_zqLen + 1);\n"
               "                        int _zqGot = (int)SendMessageW((HWND)lParam, LB_GETTEXT, "
               "(WPARAM)_currentIndex, (LPARAM)&_currentText[0]);\n"
               "                        _currentText.resize(_zqGot > 0 ? (size_t)_zqGot : 0);\n"
               "                    }\n"
               "                }\n"
               "                On_zu_lst_SelectChange(_currentIndex, _currentText);\n"
               "            }\n"
               "            else if (notifyCode == LBN_DBLCLK) {\n"
               "                int _dblIdx = ZQ_ListBox_GetBestIndex((HWND)lParam);\n"
               "                std::wstring _dblText;\n"
               "                if (_dblIdx >= 0) {\n"
               "                    int _zqLen = (int)SendMessageW((HWND)lParam, LB_GETTEXTLEN, "
               "(WPARAM)_dblIdx, 0);\n"
               "                    if (_zqLen > 0) {\n"
               "                        _dblText.resize((size_t)_zqLen + 1);\n"
               "                        int _zqGot = (int)SendMessageW((HWND)lParam, LB_GETTEXT, "
               "(WPARAM)_dblIdx, (LPARAM)&_dblText[0]);\n"
               "                        _dblText.resize(_zqGot > 0 ? (size_t)_zqGot : 0);\n"
               "                    }\n"
               "                }\n"
               "                On_zu_lst_DoubleClick(_dblIdx, _dblText);\n"
               "            }\n"
               "            break;\n"));
    const QString combo = between(text, "        case IDC_CTRL_1:", "        case IDC_CTRL_2:");
    QVERIFY(combo.contains(
        u("int _currentIndex = (int)SendMessageW((HWND)lParam, CB_GETCURSEL, 0, 0);")));
    QVERIFY(combo.contains(u("CB_GETLBTEXTLEN")));
    QVERIFY(combo.endsWith(
        u("            else if (notifyCode == CBN_DROPDOWN) On_zu_cmb_DropDown();\n"
          "            else if (notifyCode == CBN_CLOSEUP) On_zu_cmb_CloseUp();\n"
          "            else if (notifyCode == CBN_EDITCHANGE) On_zu_cmb_TextChange();\n"
          "            break;\n")));
    QCOMPARE(between(text, "        case IDC_CTRL_2:", "        case IDC_CTRL_3:"),
             u("        case IDC_CTRL_2:\n"
               "            if (notifyCode == BN_CLICKED) {\n"
               "                On_zu_chk_Click();\n"
               "                On_zu_chk_ValueChange();\n"
               "            }\n"
               "            break;\n"));
    const QString super
        = between(text, "        case IDC_CTRL_3:", "        }\n        (void)notifyCode");
    QVERIFY(
        super.startsWith(u("        case IDC_CTRL_3:\n"
                           "            if (notifyCode == 1) On_zu_vtb_TextChange();\n"
                           "            else if (notifyCode == 0x0205) On_zu_vtb_GotFocus();\n")));
    QVERIFY(super.endsWith(u("            else if (notifyCode == 0x0216) On_zu_vtb_Enter();\n"
                             "            else if (notifyCode == 0x0217) On_zu_vtb_Scroll();\n"
                             "            break;\n")));
}

void TestWindowProcedure::notifyCases()
{
    const QString text
        = windowProcedure({component(ZQ::Button, u("b")), component(ZQ::TreeView, u("tree")),
                           component(ZQ::Table, u("grid")), component(ZQ::TabWidget, u("tabs"))});
    const QString notify = between(text, "    case WM_NOTIFY:", "    case WM_HSCROLL:");
    QVERIFY(
        notify.startsWith(u("    case WM_NOTIFY: {\n"
                            "        LPNMHDR nmhdr = (LPNMHDR)lParam;\n"
                            "        if (nmhdr->code == NM_CUSTOMDRAW) {\n"
                            "            LRESULT _zqLvCd = ZQ_ZqwinListViewNmCustomDraw(lParam);\n"
                            "            if (_zqLvCd != (LRESULT)-1) return _zqLvCd;\n"
                            "        }\n"
                            "        if (nmhdr->code == LVN_GETDISPINFOW && "
                            "ZQ_ListView_HandleVirtualGetDispInfo(lParam))\n"
                            "            return 0;\n"
                            "        switch(nmhdr->idFrom) {\n"
                            "        case IDC_CTRL_1:\n")));
    QVERIFY(!notify.contains(u("case IDC_CTRL_0:")));
    QVERIFY(notify.contains(u("        case IDC_CTRL_2:\n")));
    QVERIFY(notify.contains(u("        case IDC_CTRL_3:\n")));
    QVERIFY(!notify.contains(u("(void)nmhdr")));
    QVERIFY(notify.contains(u("On_zu_tree_RightClick(_zqHitItem, _zqScreenX, _zqScreenY);")));
    QVERIFY(notify.contains(u("On_zu_grid_DoubleClick(_zqRow, _zqCol);")));
    QVERIFY(notify.contains(u("if (!On_zu_tabs_TabChanging(_zqOldTab, _zqNewTab)) return TRUE;")));
    QVERIFY(notify.endsWith(u("        default: break;\n        }\n        break;\n    }\n")));
}

void TestWindowProcedure::scrollBars()
{
    const QString text
        = windowProcedure({component(ZQ::Slider, u("s")), component(ZQ::ProgressBar, u("p"))});
    QCOMPARE(between(text, "    case WM_HSCROLL:", "    case WM_ERASEBKGND:"),
             u("    case WM_HSCROLL:\n"
               "    case WM_VSCROLL: {\n"
               "        HWND ctrlHwnd = (HWND)lParam;\n"
               "        if (ctrlHwnd == hwnd_zu_s) {\n"
               "            UINT _zqTbCode = (UINT)LOWORD(wParam);\n"
               "            int pos = (int)SendMessageW(ctrlHwnd, TBM_GETPOS, 0, 0);\n"
               "            On_zu_s_ValueChange(pos);\n"
               "            if (_zqTbCode == TB_THUMBTRACK) On_zu_s_ThumbTrack(pos);\n"
               "            else if (_zqTbCode == TB_THUMBPOSITION || _zqTbCode == TB_ENDTRACK) "
               "On_zu_s_ThumbRelease(pos);\n"
               "            return 0;\n"
               "        }\n"
               "        if (ctrlHwnd == hwnd_zu_p) {\n"
               "            int pos = (int)SendMessageW(ctrlHwnd, PBM_GETPOS, 0, 0);\n"
               "            On_zu_p_ValueChange(pos);\n"
               "            return 0;\n"
               "        }\n"
               "        (void)ctrlHwnd;\n"
               "        break;\n"
               "    }\n"));
}

void TestWindowProcedure::contextMenus()
{
    const QString text
        = windowProcedure({component(ZQ::Window, u("主窗口"), menuOf("onWindow")),
                           component(ZQ::Button, u("b"), menuOf("onButton")),
                           component(ZQ::HorizontalLayout, u("row"), menuOf("onRow"))});
    // Declared before WndProc: each item's callback, then the menu's factory.
    const QString head = text.left(text.indexOf(u("LRESULT CALLBACK WndProc")));
    QVERIFY(head.contains(u("_Ctx_57345();\nstatic intptr_t ZQ_DesignCtx_Main_0();\n")));
    QVERIFY(
        head.contains(u("void On_zu_b_Ctx_57346();\nstatic intptr_t ZQ_DesignCtx_Main_1();\n")));
    const QString contextCase = between(text, "    case WM_CONTEXTMENU:", "    case WM_NOTIFY:");
    QVERIFY(contextCase.contains(u("if (_zqTgt == hwnd && ")));
    QVERIFY(contextCase.contains(u("if (_zqTgt == hwnd_zu_b && ")));
    // A menu bound to a layout is never matched.
    QVERIFY(!contextCase.contains(u("hwnd_zu_row")));
    QVERIFY(!contextCase.contains(u("ZQ_DesignCtx_Main_2")));
}

void TestWindowProcedure::fixedPiecesInOrder()
{
    const QString text = windowProcedure({component(ZQ::Button, u("b"))});
    const QStringList order = {
        u("// DA_ZOR_WNDPROC_BEGIN\n"),
        u("void CreateControls(HWND);\n"),
        u("#ifndef ZQ_TIMERCLASS_DEFINED\n"),
        u("static void ZQ_ZqwinDrawCaptionGlyphGdip(HDC hdc, int left, int top, int right, int "
          "bottom,"),
        u("LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)\n"),
        u("    case WM_COMMAND: {\n"),
        u("    case WM_NOTIFY: {\n"),
        u("    case WM_HSCROLL:\n"),
        u("    case WM_ERASEBKGND:\n"),
        u("    case WM_DRAWITEM:\n"),
        u("    case WM_CTLCOLORSTATIC:\n"),
        u("    case WM_NCHITTEST: {\n"),
        u("    case WM_DESTROY:\n"),
        u("    case WM_CREATE:\n        g_hWndMain = hwnd;\n        CreateControls(hwnd);\n"),
        u("    case WM_CLOSE:\n        if (!On_MainWindow_CloseQuery())\n"),
        u("    case WM_COPYDATA: {\n"),
        u("    case WM_HOTKEY:\n"),
        u("    return DefWindowProcW(hwnd, msg, wParam, lParam);\n}\n"),
    };
    int at = -1;
    for (const QString &piece : order) {
        const int found = text.indexOf(piece);
        QVERIFY2(found > at, qPrintable(piece));
        at = found;
    }
    QVERIFY(!text.contains(u("DA_ZOR_WNDPROC_END")));
    QVERIFY(!text.contains(u("GetDC(NULL)")));
}

QTEST_GUILESS_MAIN(TestWindowProcedure)
#include "tst_windowprocedure.moc"
