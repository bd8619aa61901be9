// ========== VTB 桩函数（未使用超级文本框时的占位实现） ==========
// Without a super text box no window is ever a virtual text box, yet the class-neutral text
// functions still name these: they accept the same arguments and do nothing.
static bool ZQ_IsVirtualTextBox(HWND)
{
    return false;
}
static void ZQ_RegisterVirtualTextBox() {}
static void ZQ_VTB_SetText(HWND, const std::wstring &) {}
static void ZQ_VTB_AppendText(HWND, const std::wstring &) {}
static std::wstring ZQ_VTB_GetText(HWND)
{
    return std::wstring();
}
static void ZQ_VTB_Clear(HWND) {}
static int ZQ_VTB_GetLineCount(HWND)
{
    return 0;
}
static std::wstring ZQ_VTB_GetLine(HWND, int)
{
    return std::wstring();
}
static std::wstring ZQ_VTB_GetLineText(HWND, int)
{
    return std::wstring();
}
static std::wstring ZQ_VTB_GetSelectedText(HWND)
{
    return std::wstring();
}
static void ZQ_VTB_SelectAll(HWND) {}
static bool ZQ_VTB_Copy(HWND)
{
    return false;
}
static bool ZQ_VTB_Cut(HWND)
{
    return false;
}
static bool ZQ_VTB_Paste(HWND)
{
    return false;
}
static int ZQ_VTB_GetCursorLine(HWND)
{
    return 0;
}
static int ZQ_VTB_GetCursorCol(HWND)
{
    return 0;
}
static void ZQ_VTB_SetCursorPos(HWND, int, int) {}
void ZQ_VTB_ShowLineNumbers(HWND, bool) {}
static void ZQ_VTB_ShowLineNumbers(HWND, const std::wstring &) {}
static void ZQ_VTB_SetLineNumberWidth(HWND, int) {}
void ZQ_VTB_SetReadOnly(HWND, bool) {}
static void ZQ_VTB_SetTextColor(HWND, int) {}
static void ZQ_VTB_SetBgColor(HWND, int) {}
static void ZQ_VTB_SetHighlightColor(HWND, int) {}
static void ZQ_VTB_SetSearchHighlightColor(HWND, int) {}
void ZQ_VTB_SetSyntaxHighlight(HWND, bool) {}
bool ZQ_VTB_GetShowLineNumbers(HWND) { return false; }
bool ZQ_VTB_GetSyntaxHighlight(HWND) { return false; }
static void ZQ_VTB_ScrollToLine(HWND, int) {}
static void ZQ_VTB_ScrollToTop(HWND) {}
static void ZQ_VTB_ScrollToBottom(HWND) {}
static void ZQ_VTB_GotoLine(HWND, int) {}
static void ZQ_VTB_HighlightLine(HWND, int) {}
