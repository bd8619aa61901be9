// ============================================================
// Setting and appending control text
// ============================================================
// The colour a static control's old text is wiped with: its own background colour, else the
// colour of its parent's class brush when that is a real solid brush, else the button face.
static COLORREF ZQ_StaticWipeColor(HWND hwnd)
{
    const COLORREF own = (COLORREF)(UINT_PTR)GetPropW(hwnd, L"ZQ_BgColor");
    if (own != 0 && own != CLR_INVALID)
        return own;
    HWND parent = GetParent(hwnd);
    if (parent) {
        const ULONG_PTR brush = (ULONG_PTR)GetClassLongPtrW(parent, GCLP_HBRBACKGROUND);
        // Small values are system colour indexes plus one, not brushes.
        if (brush > (ULONG_PTR)(COLOR_MENUBAR + 1)) {
            LOGBRUSH info = {};
            if (GetObjectW((HBRUSH)brush, sizeof(info), &info) == sizeof(info)
                && info.lbStyle == BS_SOLID)
                return info.lbColor;
        }
    }
    return GetSysColor(COLOR_BTNFACE);
}

void ZQ_SetText(HWND hwnd, const std::wstring &text)
{
    if (!hwnd)
        return;
    if (ZQ_IsVirtualTextBox(hwnd)) {
        ZQ_VTB_SetText(hwnd, text);
        return;
    }
    const std::wstring cls = ZQ_WindowClassName(hwnd);
    if (cls == L"ZQ_OwnerDrawLabel") {
        // The label stores the text and repaints itself; its parent paints the background.
        SendMessageW(hwnd, WM_SETTEXT, 0, (LPARAM)text.c_str());
        HWND parent = GetParent(hwnd);
        if (parent)
            RedrawWindow(parent, NULL, NULL,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return;
    }
    if (cls.find(L"STATIC") != std::wstring::npos) {
        const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
        if (!(style & SS_NOPREFIX)) {
            // An ampersand shows as itself.
            SetWindowLongPtrW(hwnd, GWL_STYLE, style | SS_NOPREFIX);
            InvalidateRect(hwnd, NULL, TRUE);
        }
        // A transparent static does not erase the longer text it had: wipe it first.
        SetWindowTextW(hwnd, L"");
        HDC dc = GetDC(hwnd);
        if (dc) {
            RECT client;
            GetClientRect(hwnd, &client);
            HBRUSH brush = CreateSolidBrush(ZQ_StaticWipeColor(hwnd));
            FillRect(dc, &client, brush);
            DeleteObject(brush);
            ReleaseDC(hwnd, dc);
        }
        HDC eraseDc = GetDC(hwnd);
        if (eraseDc) {
            SendMessageW(hwnd, WM_ERASEBKGND, (WPARAM)eraseDc, 0);
            ReleaseDC(hwnd, eraseDc);
        }
        RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        SetWindowTextW(hwnd, text.c_str());
        InvalidateRect(hwnd, NULL, TRUE);
        RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        UpdateWindow(hwnd);
    } else {
        SetWindowTextW(hwnd, text.c_str());
    }
    InvalidateRect(hwnd, NULL, TRUE);
    UpdateWindow(hwnd);
}

void ZQ_SetText(HWND hwnd, int value)
{
    wchar_t buffer[32];
    swprintf(buffer, 32, L"%d", value);
    ZQ_SetText(hwnd, std::wstring(buffer));
}

void ZQ_SetText(HWND hwnd, double value)
{
    wchar_t buffer[64];
    swprintf(buffer, 64, L"%.15g", value);
    ZQ_SetText(hwnd, std::wstring(buffer));
}

void ZQ_SetText(HWND hwnd, const ZQ_Any &value)
{
    ZQ_SetText(hwnd, value.toStr());
}

// A literal would match both the text and the ZQ_Any form.
void ZQ_SetText(HWND hwnd, const wchar_t *text)
{
    ZQ_SetText(hwnd, std::wstring(text ? text : L""));
}

// The one form assignments to a content or title property use, so that no call has to choose
// among the overloads above.
void ZQ_SetTextStr(HWND hwnd, std::wstring text)
{
    ZQ_SetText(hwnd, text);
}

// ---------- Streaming text into rich edits ----------
struct ZQ_StreamData
{
    const wchar_t *text;
    size_t length; // characters
    size_t position; // characters already delivered
};

static DWORD CALLBACK ZQ_StreamCallback(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG *count)
{
    ZQ_StreamData *data = reinterpret_cast<ZQ_StreamData *>(cookie);
    const size_t remaining = (data->length - data->position) * sizeof(wchar_t);
    size_t bytes = size > 0 ? static_cast<size_t>(size) : 0;
    if (bytes > remaining)
        bytes = remaining;
    bytes -= bytes % sizeof(wchar_t);
    if (bytes > 0)
        memcpy(buffer, data->text + data->position, bytes);
    data->position += bytes / sizeof(wchar_t);
    *count = static_cast<LONG>(bytes);
    return 0;
}

static bool ZQ_IsRichEdit(HWND hwnd)
{
    const std::wstring cls = ZQ_WindowClassName(hwnd);
    return cls.find(L"RICHEDIT") != std::wstring::npos || cls.find(L"RichEdit") != std::wstring::npos
        || cls.find(L"Msftedit") != std::wstring::npos;
}

// Streams text in as Unicode plain text, replacing everything or only the selection.
static void ZQ_StreamInText(HWND hwnd, const std::wstring &text, bool selectionOnly)
{
    ZQ_StreamData data = {text.c_str(), text.size(), 0};
    EDITSTREAM stream = {};
    stream.dwCookie = (DWORD_PTR)&data;
    stream.pfnCallback = ZQ_StreamCallback;
    SendMessageW(hwnd, EM_STREAMIN, SF_TEXT | SF_UNICODE | (selectionOnly ? SFF_SELECTION : 0),
                 (LPARAM)&stream);
}

// Redraw, undo and change notifications off for a bulk change; the mask to restore comes back.
static LRESULT ZQ_BeginBulkEdit(HWND hwnd)
{
    SendMessageW(hwnd, WM_SETREDRAW, FALSE, 0);
    SendMessageW(hwnd, EM_SETUNDOLIMIT, 0, 0);
    const LRESULT mask = SendMessageW(hwnd, EM_GETEVENTMASK, 0, 0);
    SendMessageW(hwnd, EM_SETEVENTMASK, 0, 0);
    return mask;
}

static void ZQ_EndBulkEdit(HWND hwnd, LRESULT mask)
{
    SendMessageW(hwnd, EM_SETEVENTMASK, 0, mask);
    SendMessageW(hwnd, EM_SETUNDOLIMIT, 100, 0);
    SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_NOERASE | RDW_UPDATENOW);
}

void ZQ_SetTextFast(HWND hwnd, const std::wstring &text)
{
    if (!hwnd)
        return;
    if (ZQ_IsVirtualTextBox(hwnd)) {
        ZQ_VTB_SetText(hwnd, text);
        return;
    }
    if (text.empty() || !ZQ_IsRichEdit(hwnd)) {
        SetWindowTextW(hwnd, text.c_str());
        return;
    }
    const LRESULT mask = ZQ_BeginBulkEdit(hwnd);
    ZQ_StreamInText(hwnd, text, false);
    ZQ_EndBulkEdit(hwnd, mask);
}

void ZQ_AppendText(HWND hwnd, const std::wstring &text)
{
    if (!hwnd || text.empty())
        return;
    if (ZQ_IsVirtualTextBox(hwnd)) {
        ZQ_VTB_AppendText(hwnd, text);
        return;
    }
    if (GetWindowTextLengthW(hwnd) == 0) {
        ZQ_SetTextFast(hwnd, text);
        return;
    }
    const bool rich = ZQ_IsRichEdit(hwnd);
    const LRESULT mask = ZQ_BeginBulkEdit(hwnd);
    const int end = GetWindowTextLengthW(hwnd);
    SendMessageW(hwnd, EM_SETSEL, (WPARAM)end, (LPARAM)end);
    if (rich && text.size() > 32768)
        ZQ_StreamInText(hwnd, text, true);
    else
        SendMessageW(hwnd, EM_REPLACESEL, FALSE, (LPARAM)text.c_str());
    ZQ_EndBulkEdit(hwnd, mask);
    SendMessageW(hwnd, EM_SCROLLCARET, 0, 0);
}

void ZQ_AppendText(HWND hwnd, const ZQ_Any &text)
{
    ZQ_AppendText(hwnd, text.toStr());
}

void ZQ_AppendText(HWND hwnd, const wchar_t *text)
{
    ZQ_AppendText(hwnd, std::wstring(text ? text : L""));
}

// ---------- Path normalisation ----------
// A design path (":/...") resolved to a real file, then every "/" turned into "\".
std::wstring ZQ_NormalizePath(const std::wstring &path)
{
    std::wstring out = ZQ_ResolveResourcePath(path);
    std::replace(out.begin(), out.end(), L'/', L'\\');
    return out;
}
