// ============================================================
// Button notes and the split button's state
// ============================================================
bool ZQ_Button_SetNote(HWND hwnd, const std::wstring &note)
{
    return SendMessageW(hwnd, BCM_SETNOTE, 0, (LPARAM)note.c_str()) != 0;
}
bool ZQ_Button_SetNote(intptr_t hwnd, const std::wstring &note)
{
    // The cast selects the HWND overload; without it the function would call itself without end.
    return ZQ_Button_SetNote((HWND)hwnd, note);
}

std::wstring ZQ_Button_GetNote(HWND hwnd)
{
    const LRESULT length = SendMessageW(hwnd, BCM_GETNOTELENGTH, 0, 0);
    if (length <= 0)
        return std::wstring();
    // The reported length leaves out the terminating null, hence one more character.
    std::vector<wchar_t> buffer((size_t)length + 1, L'\0');
    DWORD size = (DWORD)buffer.size();
    // The size goes in by address, counted in characters. The result is not checked: if the call
    // writes nothing, the zeroed buffer yields an empty text.
    SendMessageW(hwnd, BCM_GETNOTE, (WPARAM)&size, (LPARAM)buffer.data());
    // Ensures the string constructor stops inside the buffer.
    buffer.back() = L'\0';
    return std::wstring(buffer.data());
}
std::wstring ZQ_Button_GetNote(intptr_t hwnd)
{
    return ZQ_Button_GetNote((HWND)hwnd);
}

bool ZQ_Button_SetDropDownState(HWND hwnd, bool dropped)
{
    return SendMessageW(hwnd, BCM_SETDROPDOWNSTATE, (WPARAM)(dropped ? TRUE : FALSE), 0) != 0;
}
bool ZQ_Button_SetDropDownState(intptr_t hwnd, bool dropped)
{
    return ZQ_Button_SetDropDownState((HWND)hwnd, dropped);
}
