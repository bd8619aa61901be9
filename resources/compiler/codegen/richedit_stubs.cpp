// RichEdit 桩函数
// Without a rich or super text box the generic line and find functions still call these.
static int ZQ_RE_GetLineCount(HWND)
{
    return 0;
}
static void ZQ_RE_GotoLine(HWND, int) {}
static void ZQ_RE_HighlightLine(HWND, int, COLORREF = RGB(255, 255, 200)) {}
static void ZQ_RE_ClearHighlight(HWND) {}
static int ZQ_RE_Find(HWND, const std::wstring &, bool = false)
{
    return -1;
}
static bool ZQ_RE_FindNext(HWND, const std::wstring &, bool = false)
{
    return false;
}
