// ============================================================
// Reading control text
// ============================================================
// The owner-drawn label keeps its text in this map (its window text stays empty); the label
// class defines it, further down the runtime.
extern std::map<HWND, std::wstring> g_labelTexts;

static std::wstring ZQ_WindowClassName(HWND hwnd)
{
    wchar_t name[256] = {0};
    if (!hwnd || GetClassNameW(hwnd, name, 256) <= 0)
        return std::wstring();
    return name;
}

static std::wstring ZQ_GetWindowTextW(HWND hwnd)
{
    if (!hwnd)
        return std::wstring();
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0)
        return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, &text[0], length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

// The content of any control: a super text box's text, a label's stored text, else the window
// text.
std::wstring ZQ_GetText(HWND hwnd)
{
    if (ZQ_IsVirtualTextBox(hwnd))
        return ZQ_VTB_GetText(hwnd);
    if (ZQ_WindowClassName(hwnd) == L"ZQ_OwnerDrawLabel") {
        const auto found = g_labelTexts.find(hwnd);
        if (found != g_labelTexts.end())
            return found->second;
    }
    return ZQ_GetWindowTextW(hwnd);
}
