// ============================================================
// Lines, highlight and find in any text box
// ============================================================
// Super text boxes have their own functions; other edits go through the rich-edit ones (stubs
// when the design has no rich or super text box).
static std::map<HWND, std::wstring> g_richEditSearchText;

void ZQ_GotoLine(HWND hwnd, int line)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        ZQ_VTB_GotoLine(hwnd, line);
    else
        ZQ_RE_GotoLine(hwnd, line);
}

void ZQ_HighlightLine(HWND hwnd, int line, COLORREF color = RGB(255, 255, 200))
{
    if (ZQ_IsVirtualTextBox(hwnd))
        ZQ_VTB_HighlightLine(hwnd, line);
    else if (line > 0)
        ZQ_RE_HighlightLine(hwnd, line, color);
    else
        ZQ_RE_ClearHighlight(hwnd);
}

void ZQ_ClearHighlight(HWND hwnd)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        ZQ_VTB_HighlightLine(hwnd, -1);
    else
        ZQ_RE_ClearHighlight(hwnd);
}

int ZQ_Find(HWND hwnd, const std::wstring &text, bool caseSensitive = false)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        return ZQ_VTB_Find(hwnd, text, caseSensitive);
    g_richEditSearchText[hwnd] = text;
    return ZQ_RE_Find(hwnd, text, caseSensitive);
}

bool ZQ_FindNext(HWND hwnd)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        return ZQ_VTB_FindNext(hwnd);
    const auto found = g_richEditSearchText.find(hwnd);
    if (found == g_richEditSearchText.end())
        return false;
    return ZQ_RE_FindNext(hwnd, found->second, false);
}

// Edit controls search forwards only: the previous match is the next one, wrapping round.
bool ZQ_FindPrev(HWND hwnd)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        return ZQ_VTB_FindPrev(hwnd);
    return ZQ_FindNext(hwnd);
}

int ZQ_GetLineCount(HWND hwnd)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        return ZQ_VTB_GetLineCount(hwnd);
    return ZQ_RE_GetLineCount(hwnd);
}
