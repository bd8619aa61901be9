#include "emittertexts.h"

namespace Win32Emitter {

namespace {

EmitterTexts makeTexts()
{
    EmitterTexts t;
    t.backend = {QStringLiteral("zqwin"), QStringLiteral(".zqwin"),
                 QStringLiteral(":/codegen/zq_std_window_d2d_runtime.inc")};
    t.names = {QStringLiteral("ctrl_%1"),        QStringLiteral("_"),
               QStringLiteral("name"),           QStringLiteral("_parentTabWidget"),
               QStringLiteral("g_hWndMain"),     QStringLiteral("g_hWnd_"),
               QStringLiteral("hwnd"),           QStringLiteral("ZQ_DesignCtx_Main_"),
               QStringLiteral("ZQ_DesignCtx_S"), QStringLiteral("bool ")};
    t.window = {QStringLiteral("titleBarColor"),  QStringLiteral("borderResizable"),
                QStringLiteral("text"),           QStringLiteral("icon"),
                QStringLiteral("startPosition"),  QStringLiteral("windowState"),
                QStringLiteral("opacity"),        QStringLiteral("topMost"),
                QStringLiteral("borderless"),     QStringLiteral("resizable"),
                QStringLiteral("minimizeBox"),    QStringLiteral("maximizeBox"),
                QStringLiteral("showInTaskbar"),  QStringLiteral("backgroundImage"),
                QStringLiteral("backgroundMode"), QStringLiteral("backColor")};
    t.control = {QStringLiteral("backColor"),
                 QStringLiteral("foreColor"),
                 QStringLiteral("borderColor"),
                 QStringLiteral("cornerRadius"),
                 QStringLiteral("textAlign"),
                 QStringLiteral("alignment"),
                 QStringLiteral("readOnly"),
                 QStringLiteral("maxLength"),
                 QStringLiteral("password"),
                 QStringLiteral("placeholder"),
                 QStringLiteral("wordWrap"),
                 QStringLiteral("tabWidth"),
                 QStringLiteral("showLineNumbers"),
                 QStringLiteral("syntaxHighlight"),
                 QStringLiteral("pictureBorderWidth"),
                 QStringLiteral("pictureBorderColor"),
                 QStringLiteral("imagePath"),
                 QStringLiteral("imageScaleMode"),
                 QStringLiteral("antialias"),
                 QStringLiteral("threeState"),
                 QStringLiteral("checkState"),
                 QStringLiteral("checkAlign"),
                 QStringLiteral("checked"),
                 QStringLiteral("groupName"),
                 QStringLiteral("editable"),
                 QStringLiteral("items"),
                 QStringLiteral("selectedIndex"),
                 QStringLiteral("selectionMode"),
                 QStringLiteral("sorted"),
                 QStringLiteral("horizontalScroll"),
                 QStringLiteral("itemHeight"),
                 QStringLiteral("columnWidth"),
                 QStringLiteral("gridLines"),
                 QStringLiteral("checkBoxes"),
                 QStringLiteral("headerBackColor"),
                 QStringLiteral("headerForeColor"),
                 QStringLiteral("rowHeaderVisible"),
                 QStringLiteral("rowHeaderWidth"),
                 QStringLiteral("rowHeaderTitle"),
                 QStringLiteral("buttons"),
                 QStringLiteral("flatButtons"),
                 QStringLiteral("tabPaddingX"),
                 QStringLiteral("tabPaddingY"),
                 QStringLiteral("tabMinWidth"),
                 QStringLiteral("currentIndex"),
                 QStringLiteral("contextMenuEnabled"),
                 QStringLiteral("designContextMenu")};
    t.values = {QStringLiteral("bottom"), QStringLiteral("left"), QStringLiteral("right"),
                QStringLiteral("TRUE"), QStringLiteral("FALSE")};
    t.colours = {QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), QStringLiteral("#F0F0F0"),
                 QStringLiteral("#C0C0C0"), QStringLiteral("#505058"), QStringLiteral("#00000000"),
                 QStringLiteral("#2d2d30"), QStringLiteral("#202020")};
    t.runtime = {QStringLiteral("ZQ_LoadImageToBitmapStretch"),
                 QStringLiteral("ZQ_LoadImageToBitmapScaled"),
                 QStringLiteral(
                     "ZQ_ScaleX(%1, %2), ZQ_ScaleY(%1, %3), ZQ_ScaleX(%1, %4), ZQ_ScaleY(%1, %5)"),
                 QStringLiteral("ZQ_ScaleX(hwnd, %1), ZQ_ScaleY(hwnd, %2), ZQ_ScaleX(hwnd, %3), "
                                "ZQ_ScaleY(hwnd, %4)")};
    t.styles = {
        QStringLiteral("BS_OWNERDRAW"),
        QStringLiteral(" | BS_OWNERDRAW"),
        QStringLiteral("BS_AUTOCHECKBOX"),
        QStringLiteral("BS_AUTO3STATE"),
        QStringLiteral("BS_AUTORADIOBUTTON"),
        QStringLiteral("BS_GROUPBOX"),
        QStringLiteral(" | BS_RIGHTBUTTON"),
        QStringLiteral(" | BS_RIGHT"),
        QStringLiteral(" | BS_CENTER"),
        QStringLiteral("CBS_DROPDOWN"),
        QStringLiteral("CBS_DROPDOWNLIST"),
        QStringLiteral(" | LBS_MULTIPLESEL"),
        QStringLiteral(" | LBS_EXTENDEDSEL"),
        QStringLiteral(" | LBS_NOSEL"),
        QStringLiteral(" | LBS_SORT"),
        QStringLiteral(" | WS_HSCROLL"),
        QStringLiteral(" | ES_MULTILINE | ES_AUTOHSCROLL"),
        QStringLiteral(" | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL"),
        QStringLiteral(" | ES_AUTOHSCROLL | WS_HSCROLL"),
        QStringLiteral(" | WS_BORDER | ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL | ES_AUTOVSCROLL"
                       " | ES_NOHIDESEL"),
        QStringLiteral(" | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | WS_BORDER | ES_MULTILINE"
                       " | ES_WANTRETURN | WS_VSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL"),
        QStringLiteral("WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS"),
        QStringLiteral("WS_POPUP | WS_CLIPCHILDREN"),
        QStringLiteral("WS_POPUP | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX"
                       " | WS_CLIPCHILDREN")};
    return t;
}

} // namespace

const EmitterTexts &emitterTexts()
{
    static const EmitterTexts texts = makeTexts();
    return texts;
}

} // namespace Win32Emitter
