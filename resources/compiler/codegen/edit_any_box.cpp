// ============================================================
// Text box methods for every text control
// ============================================================
// Read-only state, colours and a line's text for any text box: the super text box's own
// functions for a virtual text box, the class-neutral ones for every other window (the
// text-box methods name one function whatever the control).
void ZQ_Edit_SetReadOnly(HWND hwnd, bool readOnly)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        ZQ_VTB_SetReadOnly(hwnd, readOnly);
    else
        ZQ_SetReadOnly(hwnd, readOnly);
}

void ZQ_Edit_SetTextColor(HWND hwnd, int colour)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        ZQ_VTB_SetTextColor(hwnd, colour);
    else
        ZQ_SetTextColor(hwnd, colour);
}

void ZQ_Edit_SetBgColor(HWND hwnd, int colour)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        ZQ_VTB_SetBgColor(hwnd, colour);
    else
        ZQ_SetBgColor(hwnd, colour);
}

// Line `line` (from 1) without its line break; empty out of range.
std::wstring ZQ_Edit_GetLineText(HWND hwnd, int line)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        return ZQ_VTB_GetLineText(hwnd, line);
    if (!hwnd || line < 1 || line > (int)SendMessageW(hwnd, EM_GETLINECOUNT, 0, 0))
        return std::wstring();
    const LRESULT index = SendMessageW(hwnd, EM_LINEINDEX, (WPARAM)(line - 1), 0);
    if (index < 0)
        return std::wstring();
    const int length = (int)SendMessageW(hwnd, EM_LINELENGTH, (WPARAM)index, 0);
    if (length <= 0)
        return std::wstring();
    // EM_GETLINE reads the buffer's size from its first word and writes no terminator.
    std::wstring text((size_t)length + 1, L'\0');
    *(WORD *)&text[0] = (WORD)std::min(length + 1, 0xFFFF);
    const int got = (int)SendMessageW(hwnd, EM_GETLINE, (WPARAM)(line - 1), (LPARAM)&text[0]);
    text.resize((size_t)std::max(0, std::min(got, length)));
    return text;
}
