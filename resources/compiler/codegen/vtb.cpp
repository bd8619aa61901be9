// ========== 超级文本框（虚拟文本框） ==========
// A text control of the runtime's own for large texts: the whole text in one string, a table of
// line offsets so that any line is reached directly, only the visible lines painted into an
// off-screen bitmap, a small tokenizer colouring source text, an optional line-number gutter.
// It reports its events to its parent as WM_COMMAND notifications with codes of its own.
#include <cwctype>
#include <map>
#include <set>

enum SyntaxType {
    SYNTAX_NONE = 0,
    SYNTAX_KEYWORD,
    SYNTAX_STRING,
    SYNTAX_NUMBER,
    SYNTAX_COMMENT,
    SYNTAX_FUNCTION,
    SYNTAX_OPERATOR
};

struct VirtualTextData
{
    std::wstring content;
    std::vector<int> lineOffsets = std::vector<int>(1, 0);
    int scrollY = 0;
    int scrollX = 0;
    int lineHeight = 18;
    int visibleLines = 0;
    HFONT hFont = NULL;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bgColor = RGB(255, 255, 255);
    bool showLineNumbers = false;
    int lineNumberWidth = 0;
    COLORREF lineNumberColor = RGB(128, 128, 128);
    COLORREF lineNumberBgColor = RGB(240, 240, 240);
    int highlightLine = -1;
    COLORREF highlightColor = RGB(255, 255, 200);
    std::vector<int> searchResults;
    int currentSearchIndex = -1;
    COLORREF searchHighlightColor = RGB(255, 255, 0);
    bool readOnly = false;
    int cursorPos = 0;
    int selStart = 0;
    int selEnd = 0;
    bool hasFocus = false;
    bool caretVisible = true;
    bool syntaxHighlight = true;
    std::set<std::wstring> keywords;
    COLORREF keywordColor = RGB(0, 0, 200);
    COLORREF stringColor = RGB(163, 21, 21);
    COLORREF numberColor = RGB(128, 0, 128);
    COLORREF commentColor = RGB(0, 128, 0);
    COLORREF functionColor = RGB(128, 0, 0);
    bool isDragging = false;
    // What the scroll bar was last given: setting it again costs a redraw of the frame (under
    // wine more than the rest of a keystroke), so it is set only when a value changes.
    int shownScrollMax = -1;
    int shownScrollPage = -1;
    int shownScrollPos = -1;
};

static std::map<HWND, VirtualTextData *> g_virtualTextBoxes;

enum {
    ZQ_VTBN_CHANGE = 1,
    ZQ_VTBN_SETFOCUS = 0x0205,
    ZQ_VTBN_KILLFOCUS = 0x0206,
    ZQ_VTBN_LBUTTONDOWN = 0x0210,
    ZQ_VTBN_LBUTTONUP = 0x0211,
    ZQ_VTBN_MOUSEMOVE = 0x0212,
    ZQ_VTBN_KEYDOWN = 0x0214,
    ZQ_VTBN_KEYUP = 0x0215,
    ZQ_VTBN_ENTER = 0x0216,
    ZQ_VTBN_SCROLL = 0x0217
};

static VirtualTextData *VTB_Data(HWND hwnd)
{
    std::map<HWND, VirtualTextData *>::iterator it = g_virtualTextBoxes.find(hwnd);
    return it == g_virtualTextBoxes.end() ? NULL : it->second;
}

static bool ZQ_IsVirtualTextBox(HWND hwnd)
{
    return VTB_Data(hwnd) != NULL;
}

static void VTB_Notify(HWND hwnd, int code, LPARAM lParam)
{
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM((WORD)GetDlgCtrlID(hwnd), (WORD)code), lParam);
}

static void VTB_NotifyChanged(HWND hwnd)
{
    VTB_Notify(hwnd, ZQ_VTBN_CHANGE, (LPARAM)hwnd);
}

static int VTB_LineCount(const VirtualTextData *d)
{
    return (int)d->lineOffsets.size();
}

static void VTB_UpdateGutter(VirtualTextData *d)
{
    if (!d->showLineNumbers) {
        d->lineNumberWidth = 0;
        return;
    }
    int digits = 1;
    for (int n = VTB_LineCount(d); n >= 10; n /= 10)
        ++digits;
    if (digits < 4)
        digits = 4;
    d->lineNumberWidth = digits * 8 + 20;
}

// One linear pass: a CR LF pair ends one line, so does a lone CR or LF.
static void VTB_RebuildLines(VirtualTextData *d)
{
    d->lineOffsets.clear();
    d->lineOffsets.push_back(0);
    const wchar_t *p = d->content.data();
    const int n = (int)d->content.size();
    for (int i = 0; i < n; ++i) {
        const wchar_t c = p[i];
        if (c == L'\n') {
            d->lineOffsets.push_back(i + 1);
        } else if (c == L'\r') {
            if (i + 1 < n && p[i + 1] == L'\n')
                ++i;
            d->lineOffsets.push_back(i + 1);
        }
    }
    VTB_UpdateGutter(d);
}

static int VTB_LineStart(const VirtualTextData *d, int line)
{
    return d->lineOffsets[line];
}

// The end of a line's text, before its line break.
static int VTB_LineEnd(const VirtualTextData *d, int line)
{
    int end = line + 1 < VTB_LineCount(d) ? d->lineOffsets[line + 1] : (int)d->content.size();
    const int start = d->lineOffsets[line];
    while (end > start && (d->content[end - 1] == L'\n' || d->content[end - 1] == L'\r'))
        --end;
    return end;
}

static int VTB_LineOf(const VirtualTextData *d, int offset)
{
    std::vector<int>::const_iterator it
        = std::upper_bound(d->lineOffsets.begin(), d->lineOffsets.end(), offset);
    int line = (int)(it - d->lineOffsets.begin()) - 1;
    return line < 0 ? 0 : line;
}

static int VTB_ClampLine(const VirtualTextData *d, int line)
{
    if (line < 0)
        return 0;
    if (line >= VTB_LineCount(d))
        return VTB_LineCount(d) - 1;
    return line;
}

static int VTB_OffsetOf(const VirtualTextData *d, int line, int column)
{
    line = VTB_ClampLine(d, line);
    const int start = VTB_LineStart(d, line);
    const int length = VTB_LineEnd(d, line) - start;
    if (column < 0)
        column = 0;
    if (column > length)
        column = length;
    return start + column;
}

static int VTB_MaxScroll(const VirtualTextData *d)
{
    const int m = VTB_LineCount(d) - d->visibleLines;
    return m < 0 ? 0 : m;
}

static int VTB_ClampScroll(const VirtualTextData *d, int y)
{
    const int m = VTB_MaxScroll(d);
    if (y > m)
        y = m;
    return y < 0 ? 0 : y;
}

static int VTB_TextStartX(const VirtualTextData *d)
{
    return d->showLineNumbers ? d->lineNumberWidth : 5;
}

static void VTB_UpdateScrollBar(HWND hwnd, VirtualTextData *d)
{
    RECT rc;
    GetClientRect(hwnd, &rc);
    d->visibleLines = d->lineHeight > 0 ? (rc.bottom - rc.top) / d->lineHeight : 0;
    d->scrollY = VTB_ClampScroll(d, d->scrollY);
    const int max = VTB_LineCount(d) - 1;
    const int page = d->visibleLines > 0 ? d->visibleLines : 1;
    if (max == d->shownScrollMax && page == d->shownScrollPage && d->scrollY == d->shownScrollPos)
        return;
    d->shownScrollMax = max;
    d->shownScrollPage = page;
    d->shownScrollPos = d->scrollY;
    SCROLLINFO si;
    ZeroMemory(&si, sizeof(si));
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = max;
    si.nPage = (UINT)page;
    si.nPos = d->scrollY;
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

static void VTB_Repaint(HWND hwnd)
{
    InvalidateRect(hwnd, NULL, FALSE);
}

// Scrolls by the least amount that shows the line.
static void VTB_ShowLine(HWND hwnd, VirtualTextData *d, int line)
{
    if (line < d->scrollY)
        d->scrollY = line;
    else if (d->visibleLines > 0 && line >= d->scrollY + d->visibleLines)
        d->scrollY = line - d->visibleLines + 1;
    d->scrollY = VTB_ClampScroll(d, d->scrollY);
    (void)hwnd;
}

static bool VTB_HasSelection(const VirtualTextData *d)
{
    return d->selStart != d->selEnd;
}

static void VTB_DeleteSelection(VirtualTextData *d)
{
    int a = std::min(d->selStart, d->selEnd);
    int b = std::max(d->selStart, d->selEnd);
    const int n = (int)d->content.size();
    a = std::max(0, std::min(a, n));
    b = std::max(0, std::min(b, n));
    d->content.erase((size_t)a, (size_t)(b - a));
    d->cursorPos = d->selStart = d->selEnd = a;
}

// Inserts at the caret, replacing the selection; the line table is rebuilt.
static void VTB_Insert(VirtualTextData *d, const std::wstring &text)
{
    if (VTB_HasSelection(d))
        VTB_DeleteSelection(d);
    int pos = std::max(0, std::min(d->cursorPos, (int)d->content.size()));
    d->content.insert((size_t)pos, text);
    d->cursorPos = d->selStart = d->selEnd = pos + (int)text.size();
    VTB_RebuildLines(d);
}

static int VTB_TextWidth(HDC dc, const wchar_t *text, int length)
{
    if (length <= 0)
        return 0;
    SIZE size;
    if (!GetTextExtentPoint32W(dc, text, length, &size))
        return 0;
    return size.cx;
}

// The pixel position of a column of a line, measured with the box's font.
static int VTB_ColumnX(HWND hwnd, VirtualTextData *d, int line, int column)
{
    HDC dc = GetDC(hwnd);
    if (!dc)
        return 0;
    HGDIOBJ old = SelectObject(dc, d->hFont);
    const int x = VTB_TextWidth(dc, d->content.data() + VTB_LineStart(d, line), column);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return x;
}

static void VTB_PlaceIme(HWND hwnd, VirtualTextData *d)
{
    HIMC imc = ImmGetContext(hwnd);
    if (!imc)
        return;
    const int line = VTB_LineOf(d, d->cursorPos);
    const int column = d->cursorPos - VTB_LineStart(d, line);
    const int x = VTB_TextStartX(d) + VTB_ColumnX(hwnd, d, line, column) - d->scrollX;
    const int y = (line - d->scrollY) * d->lineHeight;
    COMPOSITIONFORM cf;
    ZeroMemory(&cf, sizeof(cf));
    cf.dwStyle = CFS_POINT;
    cf.ptCurrentPos.x = x;
    cf.ptCurrentPos.y = y;
    ImmSetCompositionWindow(imc, &cf);
    CANDIDATEFORM cand;
    ZeroMemory(&cand, sizeof(cand));
    cand.dwIndex = 0;
    cand.dwStyle = CFS_CANDIDATEPOS;
    cand.ptCurrentPos.x = x;
    cand.ptCurrentPos.y = y + d->lineHeight;
    ImmSetCandidateWindow(imc, &cand);
    ImmReleaseContext(hwnd, imc);
}

static bool VTB_IsWordChar(wchar_t c)
{
    return iswalnum(c) || c == L'_' || c >= 0x4E00;
}

// One token of a line from a position: its kind and its length.
static SyntaxType VTB_NextToken(const VirtualTextData *d, const wchar_t *line, int length, int pos,
                                int *tokenLength)
{
    *tokenLength = 0;
    if (pos >= length)
        return SYNTAX_NONE;
    const wchar_t c = line[pos];
    if (c == L'/' && pos + 1 < length && line[pos + 1] == L'/') {
        *tokenLength = length - pos;
        return SYNTAX_COMMENT;
    }
    if (c == L'"' || c == L'\'') {
        int i = pos + 1;
        while (i < length && line[i] != c) {
            if (line[i] == L'\\')
                ++i;
            ++i;
        }
        if (i < length)
            ++i;
        if (i > length)
            i = length;
        *tokenLength = i - pos;
        return SYNTAX_STRING;
    }
    if (iswdigit(c) || (c == L'.' && pos + 1 < length && iswdigit(line[pos + 1]))) {
        int i = pos;
        bool point = false;
        while (i < length && (iswdigit(line[i]) || (line[i] == L'.' && !point))) {
            if (line[i] == L'.')
                point = true;
            ++i;
        }
        *tokenLength = i - pos;
        return SYNTAX_NUMBER;
    }
    if (VTB_IsWordChar(c)) {
        int i = pos;
        while (i < length && VTB_IsWordChar(line[i]))
            ++i;
        *tokenLength = i - pos;
        if (d->keywords.count(std::wstring(line + pos, (size_t)(i - pos))))
            return SYNTAX_KEYWORD;
        int j = i;
        while (j < length && iswspace(line[j]))
            ++j;
        if (j < length && line[j] == L'(')
            return SYNTAX_FUNCTION;
        return SYNTAX_NONE;
    }
    *tokenLength = 1;
    return SYNTAX_NONE;
}

static COLORREF VTB_TokenColor(const VirtualTextData *d, SyntaxType type)
{
    switch (type) {
    case SYNTAX_KEYWORD:
        return d->keywordColor;
    case SYNTAX_STRING:
        return d->stringColor;
    case SYNTAX_NUMBER:
        return d->numberColor;
    case SYNTAX_COMMENT:
        return d->commentColor;
    case SYNTAX_FUNCTION:
        return d->functionColor;
    default:
        return d->textColor;
    }
}

// Draws a piece of a line (line-relative columns from..to) that the selection [selA, selB) may
// overlap: before it in its colour, the selected part in white, the rest in its colour.
static void VTB_DrawPiece(HDC dc, const wchar_t *line, int from, int to, int selA, int selB,
                          COLORREF color, int x0, int y)
{
    int cuts[4] = {from, std::max(from, std::min(selA, to)), std::max(from, std::min(selB, to)),
                   to};
    for (int k = 0; k < 3; ++k) {
        const int a = cuts[k];
        const int b = cuts[k + 1];
        if (b <= a)
            continue;
        SetTextColor(dc, k == 1 ? RGB(255, 255, 255) : color);
        const int x = x0 + VTB_TextWidth(dc, line, a);
        TextOutW(dc, x, y, line + a, b - a);
    }
}

static void VTB_Paint(HWND hwnd, VirtualTextData *d)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    HDC mem = (width > 0 && height > 0) ? CreateCompatibleDC(hdc) : NULL;
    HBITMAP bmp = mem ? CreateCompatibleBitmap(hdc, width, height) : NULL;
    if (!mem || !bmp) {
        if (mem)
            DeleteDC(mem);
        EndPaint(hwnd, &ps);
        return;
    }
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    HBRUSH back = CreateSolidBrush(d->bgColor);
    FillRect(mem, &rc, back);
    DeleteObject(back);
    HGDIOBJ oldFont = SelectObject(mem, d->hFont);
    SetBkMode(mem, TRANSPARENT);
    SIZE charSize;
    if (!GetTextExtentPoint32W(mem, L"A", 1, &charSize))
        charSize.cx = 8;

    if (d->showLineNumbers) {
        RECT gutter = {0, 0, d->lineNumberWidth - 5, height};
        HBRUSH gb = CreateSolidBrush(d->lineNumberBgColor);
        FillRect(mem, &gutter, gb);
        DeleteObject(gb);
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(200, 200, 200));
        HGDIOBJ oldPen = SelectObject(mem, pen);
        MoveToEx(mem, d->lineNumberWidth - 5, 0, NULL);
        LineTo(mem, d->lineNumberWidth - 5, height);
        SelectObject(mem, oldPen);
        DeleteObject(pen);
    }

    const int startX = VTB_TextStartX(d);
    const int caretLine = VTB_LineOf(d, d->cursorPos);
    const int selA = std::min(d->selStart, d->selEnd);
    const int selB = std::max(d->selStart, d->selEnd);
    const int lines = VTB_LineCount(d);
    int y = 0;
    for (int line = d->scrollY; line <= d->scrollY + d->visibleLines && line < lines;
         ++line, y += d->lineHeight) {
        const int start = VTB_LineStart(d, line);
        const int end = VTB_LineEnd(d, line);
        const int length = end - start;
        const wchar_t *text = d->content.data() + start;
        const bool current = line == caretLine && d->hasFocus && selA == selB;
        if (current || line == d->highlightLine) {
            RECT hl = {startX - 2, y, width, y + d->lineHeight};
            HBRUSH hb = CreateSolidBrush(d->highlightColor);
            FillRect(mem, &hl, hb);
            DeleteObject(hb);
        }
        if (d->showLineNumbers) {
            wchar_t number[16];
            swprintf(number, 16, L"%d", line + 1);
            RECT nr = {5, y, d->lineNumberWidth - 10, y + d->lineHeight};
            SetTextColor(mem, line == caretLine && d->hasFocus ? d->textColor : d->lineNumberColor);
            DrawTextW(mem, number, -1, &nr, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        }
        // Selection within this line, in line-relative columns.
        int lineSelA = 0;
        int lineSelB = 0;
        const int nextStart = line + 1 < lines ? d->lineOffsets[line + 1] : (int)d->content.size();
        if (selA < selB && selA < std::max(nextStart, end + 1) && selB > start) {
            lineSelA = std::max(selA, start) - start;
            lineSelB = std::min(selB, end) - start;
            if (lineSelA > length)
                lineSelA = length;
            const int x1 = startX - d->scrollX + VTB_TextWidth(mem, text, lineSelA);
            int x2 = startX - d->scrollX + VTB_TextWidth(mem, text, lineSelB);
            if (selB > end && line + 1 < lines)
                x2 += charSize.cx;
            RECT sr = {x1, y, x2, y + d->lineHeight};
            HBRUSH sb = CreateSolidBrush(RGB(51, 153, 255));
            FillRect(mem, &sr, sb);
            DeleteObject(sb);
        }
        const int x0 = startX - d->scrollX;
        if (d->syntaxHighlight && length > 0) {
            int pos = 0;
            while (pos < length) {
                int tokenLength = 0;
                const SyntaxType type = VTB_NextToken(d, text, length, pos, &tokenLength);
                if (tokenLength <= 0)
                    break;
                VTB_DrawPiece(mem, text, pos, pos + tokenLength, lineSelA, lineSelB,
                              VTB_TokenColor(d, type), x0, y);
                pos += tokenLength;
            }
        } else if (length > 0) {
            VTB_DrawPiece(mem, text, 0, length, lineSelA, lineSelB, d->textColor, x0, y);
        }
        if (line == caretLine && d->hasFocus && d->caretVisible && !d->readOnly) {
            const int cx = x0 + VTB_TextWidth(mem, text, d->cursorPos - start);
            HPEN pen = CreatePen(PS_SOLID, 2, d->textColor);
            HGDIOBJ oldPen = SelectObject(mem, pen);
            MoveToEx(mem, cx, y + 2, NULL);
            LineTo(mem, cx, y + d->lineHeight - 2);
            SelectObject(mem, oldPen);
            DeleteObject(pen);
        }
    }

    BitBlt(hdc, 0, 0, width, height, mem, 0, 0, SRCCOPY);
    SelectObject(mem, oldFont);
    SelectObject(mem, oldBmp);
    DeleteObject(bmp);
    DeleteDC(mem);
    EndPaint(hwnd, &ps);
}

// The content offset under a client position.
static int VTB_HitTest(HWND hwnd, VirtualTextData *d, int x, int y)
{
    const int line = VTB_ClampLine(d, d->scrollY + (d->lineHeight > 0 ? y / d->lineHeight : 0));
    const int start = VTB_LineStart(d, line);
    const int length = VTB_LineEnd(d, line) - start;
    const int target = x - VTB_TextStartX(d) + d->scrollX;
    HDC dc = GetDC(hwnd);
    int column = length;
    if (dc) {
        HGDIOBJ old = SelectObject(dc, d->hFont);
        for (int n = 0; n <= length; ++n) {
            if (VTB_TextWidth(dc, d->content.data() + start, n) >= target) {
                column = n;
                break;
            }
        }
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
    }
    return start + column;
}

static LPARAM VTB_MouseParam(LPARAM lParam, int button)
{
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    return MAKELPARAM((WORD)x, (WORD)((y & 0x3FFF) | ((button & 3) << 14)));
}

static int VTB_TabSpaces(HWND hwnd)
{
    HANDLE value = GetPropW(hwnd, L"ZQ_VTB_TabSpaces");
    int n = value ? (int)(INT_PTR)value : 4;
    if (n < 1)
        n = 1;
    if (n > 32)
        n = 32;
    return n;
}

// After an insertion by typing or the IME: caret shown, scroll bar, IME windows, "changed".
static void VTB_AfterTyping(HWND hwnd, VirtualTextData *d)
{
    d->caretVisible = true;
    VTB_UpdateScrollBar(hwnd, d);
    VTB_PlaceIme(hwnd, d);
    VTB_NotifyChanged(hwnd);
    VTB_Repaint(hwnd);
}

static bool ZQ_VTB_Copy(HWND hwnd);
static bool ZQ_VTB_Cut(HWND hwnd);
static bool ZQ_VTB_Paste(HWND hwnd);
static void ZQ_VTB_SelectAll(HWND hwnd);

static void VTB_KeyDown(HWND hwnd, VirtualTextData *d, WPARAM key)
{
    const int line = VTB_LineOf(d, d->cursorPos);
    const int column = d->cursorPos - VTB_LineStart(d, line);
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool changed = false;
    if (ctrl && (key == 'A' || key == 'C' || key == 'X' || key == 'V')) {
        // The cut and the paste report their own change.
        if (key == 'A')
            ZQ_VTB_SelectAll(hwnd);
        else if (key == 'C')
            ZQ_VTB_Copy(hwnd);
        else if (key == 'X' && !d->readOnly)
            ZQ_VTB_Cut(hwnd);
        else if (key == 'V' && !d->readOnly)
            ZQ_VTB_Paste(hwnd);
        VTB_Repaint(hwnd);
        return;
    }
    switch (key) {
    case VK_LEFT:
        if (d->cursorPos > 0)
            --d->cursorPos;
        break;
    case VK_RIGHT:
        if (d->cursorPos < (int)d->content.size())
            ++d->cursorPos;
        break;
    case VK_UP:
        if (line > 0)
            d->cursorPos = VTB_OffsetOf(d, line - 1, column);
        break;
    case VK_DOWN:
        if (line + 1 < VTB_LineCount(d))
            d->cursorPos = VTB_OffsetOf(d, line + 1, column);
        break;
    case VK_HOME:
        d->cursorPos = VTB_LineStart(d, line);
        break;
    case VK_END:
        d->cursorPos = VTB_LineEnd(d, line);
        break;
    case VK_PRIOR:
        d->cursorPos = VTB_OffsetOf(d, std::max(0, line - d->visibleLines), column);
        d->scrollY = std::max(0, d->scrollY - d->visibleLines);
        break;
    case VK_NEXT:
        d->cursorPos
            = VTB_OffsetOf(d, std::min(VTB_LineCount(d) - 1, line + d->visibleLines), column);
        d->scrollY = std::min(VTB_MaxScroll(d), d->scrollY + d->visibleLines);
        break;
    case VK_DELETE:
    case VK_BACK:
        if (d->readOnly)
            break;
        if (VTB_HasSelection(d)) {
            VTB_DeleteSelection(d);
        } else if (key == VK_DELETE && d->cursorPos < (int)d->content.size()) {
            d->content.erase((size_t)d->cursorPos, 1);
        } else if (key == VK_BACK && d->cursorPos > 0) {
            --d->cursorPos;
            d->content.erase((size_t)d->cursorPos, 1);
        }
        VTB_RebuildLines(d);
        changed = true;
        break;
    case VK_RETURN:
        if (d->readOnly)
            break;
        VTB_Insert(d, L"\r\n");
        changed = true;
        break;
    case VK_TAB:
        if (d->readOnly)
            break;
        VTB_Insert(d, std::wstring((size_t)VTB_TabSpaces(hwnd), L' '));
        changed = true;
        break;
    default:
        break;
    }
    if (changed)
        VTB_NotifyChanged(hwnd);
    d->selStart = d->selEnd = d->cursorPos;
    d->caretVisible = true;
    VTB_ShowLine(hwnd, d, VTB_LineOf(d, d->cursorPos));
    VTB_UpdateScrollBar(hwnd, d);
    VTB_PlaceIme(hwnd, d);
    VTB_Repaint(hwnd);
}

static void VTB_SetScroll(HWND hwnd, VirtualTextData *d, int y)
{
    y = VTB_ClampScroll(d, y);
    if (y == d->scrollY)
        return;
    d->scrollY = y;
    d->shownScrollPos = y;
    SetScrollPos(hwnd, SB_VERT, y, TRUE);
    VTB_Repaint(hwnd);
    VTB_Notify(hwnd, ZQ_VTBN_SCROLL, (LPARAM)hwnd);
}

static LRESULT CALLBACK VTB_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    VirtualTextData *d = VTB_Data(hwnd);
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTTAB | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_CREATE: {
        d = new VirtualTextData();
        d->hFont = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
        static const wchar_t *const words[] = {
            L"如果", L"否则", L"循环",     L"当",     L"跳出",   L"继续",   L"返回",     L"整数",
            L"小数", L"文本", L"逻辑",     L"数组",   L"变量",   L"真",     L"假",       L"空",
            L"函数", L"事件", L"结束",     L"并且",   L"或者",   L"不是",   L"等于",     L"大于",
            L"小于", L"if",   L"else",     L"for",    L"while",  L"break",  L"continue", L"return",
            L"int",  L"double", L"string", L"bool",   L"var",    L"function", L"true",   L"false",
            L"null", L"and",  L"or",       L"not"};
        for (size_t i = 0; i < sizeof(words) / sizeof(words[0]); ++i)
            d->keywords.insert(words[i]);
        g_virtualTextBoxes[hwnd] = d;
        VTB_UpdateScrollBar(hwnd, d);
        SetTimer(hwnd, 1, 500, NULL);
        return 0;
    }
    case WM_DESTROY:
        KillTimer(hwnd, 1);
        g_virtualTextBoxes.erase(hwnd);
        delete d;
        return 0;
    default:
        break;
    }
    if (!d)
        return DefWindowProcW(hwnd, msg, wParam, lParam);

    switch (msg) {
    case WM_TIMER:
        if (wParam == 1 && d->hasFocus) {
            d->caretVisible = !d->caretVisible;
            VTB_Repaint(hwnd);
        }
        return 0;
    case WM_SETFOCUS:
        d->hasFocus = true;
        d->caretVisible = true;
        VTB_PlaceIme(hwnd, d);
        VTB_Repaint(hwnd);
        VTB_Notify(hwnd, ZQ_VTBN_SETFOCUS, (LPARAM)hwnd);
        return 0;
    case WM_KILLFOCUS:
        d->hasFocus = false;
        VTB_Repaint(hwnd);
        VTB_Notify(hwnd, ZQ_VTBN_KILLFOCUS, (LPARAM)hwnd);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        SetCapture(hwnd);
        d->isDragging = true;
        const int pos = VTB_HitTest(hwnd, d, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        d->cursorPos = d->selStart = d->selEnd = pos;
        d->caretVisible = true;
        VTB_PlaceIme(hwnd, d);
        VTB_Repaint(hwnd);
        VTB_Notify(hwnd, ZQ_VTBN_LBUTTONDOWN, VTB_MouseParam(lParam, 0));
        return 0;
    }
    case WM_MOUSEMOVE: {
        const int button = (wParam & MK_RBUTTON) ? 1 : (wParam & MK_MBUTTON) ? 2 : 0;
        VTB_Notify(hwnd, ZQ_VTBN_MOUSEMOVE, VTB_MouseParam(lParam, button));
        if (d->isDragging) {
            const int pos = VTB_HitTest(hwnd, d, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            d->cursorPos = d->selEnd = pos;
            VTB_ShowLine(hwnd, d, VTB_LineOf(d, pos));
            VTB_UpdateScrollBar(hwnd, d);
            VTB_Repaint(hwnd);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        d->isDragging = false;
        ReleaseCapture();
        VTB_Notify(hwnd, ZQ_VTBN_LBUTTONUP, VTB_MouseParam(lParam, 0));
        return 0;
    case WM_LBUTTONDBLCLK: {
        SetFocus(hwnd);
        const int n = (int)d->content.size();
        int a = std::max(0, std::min(d->cursorPos, n));
        int b = a;
        const wchar_t *p = d->content.data();
        const auto word = [](wchar_t c) {
            return iswalnum(c) || c == L'_' || (c >= 0x4E00 && c <= 0x9FFF);
        };
        while (a > 0 && word(p[a - 1]))
            --a;
        while (b < n && word(p[b]))
            ++b;
        d->selStart = a;
        d->selEnd = b;
        d->cursorPos = b;
        VTB_Repaint(hwnd);
        return 0;
    }
    case WM_KEYDOWN:
        VTB_Notify(hwnd, ZQ_VTBN_KEYDOWN, (LPARAM)wParam);
        if (wParam == VK_RETURN)
            VTB_Notify(hwnd, ZQ_VTBN_ENTER, (LPARAM)hwnd);
        if (VTB_Data(hwnd))
            VTB_KeyDown(hwnd, d, wParam);
        return 0;
    case WM_KEYUP:
        VTB_Notify(hwnd, ZQ_VTBN_KEYUP, (LPARAM)wParam);
        return 0;
    case WM_CHAR:
        if (!d->readOnly && wParam >= 32 && wParam != 127) {
            VTB_Insert(d, std::wstring(1, (wchar_t)wParam));
            VTB_AfterTyping(hwnd, d);
        }
        return 0;
    case WM_IME_COMPOSITION:
        if (lParam & GCS_RESULTSTR) {
            if (!d->readOnly) {
                HIMC imc = ImmGetContext(hwnd);
                if (imc) {
                    const LONG bytes = ImmGetCompositionStringW(imc, GCS_RESULTSTR, NULL, 0);
                    if (bytes > 0) {
                        std::wstring text((size_t)bytes / sizeof(wchar_t), L'\0');
                        ImmGetCompositionStringW(imc, GCS_RESULTSTR, &text[0], (DWORD)bytes);
                        VTB_Insert(d, text);
                        VTB_AfterTyping(hwnd, d);
                    }
                    ImmReleaseContext(hwnd, imc);
                }
            }
            // The default processing would hand the result over once more as WM_CHAR.
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_IME_STARTCOMPOSITION:
        VTB_PlaceIme(hwnd, d);
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_PAINT:
        VTB_Paint(hwnd, d);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        VTB_UpdateScrollBar(hwnd, d);
        VTB_Repaint(hwnd);
        return 0;
    case WM_VSCROLL: {
        int y = d->scrollY;
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            --y;
            break;
        case SB_LINEDOWN:
            ++y;
            break;
        case SB_PAGEUP:
            y -= d->visibleLines;
            break;
        case SB_PAGEDOWN:
            y += d->visibleLines;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO si;
            ZeroMemory(&si, sizeof(si));
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            GetScrollInfo(hwnd, SB_VERT, &si);
            y = si.nTrackPos;
            break;
        }
        case SB_TOP:
            y = 0;
            break;
        case SB_BOTTOM:
            y = VTB_MaxScroll(d);
            break;
        default:
            break;
        }
        VTB_SetScroll(hwnd, d, y);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        const int lines = ((short)HIWORD(wParam) / 120) * 3;
        VTB_SetScroll(hwnd, d, d->scrollY - lines);
        return 0;
    }
    case WM_SETFONT: {
        d->hFont = (HFONT)wParam;
        HDC dc = GetDC(hwnd);
        if (dc) {
            HGDIOBJ old = SelectObject(dc, d->hFont ? (HGDIOBJ)d->hFont
                                                    : GetStockObject(DEFAULT_GUI_FONT));
            TEXTMETRICW tm;
            if (GetTextMetricsW(dc, &tm) && tm.tmHeight + tm.tmExternalLeading > 0)
                d->lineHeight = tm.tmHeight + tm.tmExternalLeading;
            SelectObject(dc, old);
            ReleaseDC(hwnd, dc);
        }
        VTB_UpdateScrollBar(hwnd, d);
        if (LOWORD(lParam))
            VTB_Repaint(hwnd);
        return 0;
    }
    case WM_GETFONT:
        return (LRESULT)d->hFont;
    default:
        break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static void ZQ_RegisterVirtualTextBox()
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSEXW wc;
    ZeroMemory(&wc, sizeof(wc));
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = VTB_WndProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.hCursor = LoadCursor(NULL, IDC_IBEAM);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = L"ZQ_VirtualTextBox";
    registered = RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND ZQ_CreateVirtualTextBox(int x, int y, int w, int h, HWND parent, int id)
{
    ZQ_RegisterVirtualTextBox();
    return CreateWindowExW(WS_EX_CLIENTEDGE, L"ZQ_VirtualTextBox", L"",
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL, x, y, w, h, parent,
                           (HMENU)(INT_PTR)id, GetModuleHandleW(NULL), NULL);
}

static void ZQ_VTB_SetText(HWND hwnd, const std::wstring &text)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return;
    d->content = text;
    d->scrollY = 0;
    d->cursorPos = d->selStart = d->selEnd = 0;
    VTB_RebuildLines(d);
    VTB_UpdateScrollBar(hwnd, d);
    VTB_NotifyChanged(hwnd);
    VTB_Repaint(hwnd);
}

static void ZQ_VTB_AppendText(HWND hwnd, const std::wstring &text)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return;
    d->content += text;
    VTB_RebuildLines(d);
    d->scrollY = VTB_MaxScroll(d);
    VTB_UpdateScrollBar(hwnd, d);
    VTB_NotifyChanged(hwnd);
    VTB_Repaint(hwnd);
}

static std::wstring ZQ_VTB_GetText(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    return d ? d->content : std::wstring();
}

static void ZQ_VTB_Clear(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return;
    d->content.clear();
    VTB_RebuildLines(d);
    d->scrollY = 0;
    d->cursorPos = d->selStart = d->selEnd = 0;
    VTB_UpdateScrollBar(hwnd, d);
    VTB_NotifyChanged(hwnd);
    VTB_Repaint(hwnd);
}

static int ZQ_VTB_GetLineCount(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    return d ? VTB_LineCount(d) : 0;
}

static std::wstring ZQ_VTB_GetLineText(HWND hwnd, int line)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d || line < 1 || line > VTB_LineCount(d))
        return std::wstring();
    const int start = VTB_LineStart(d, line - 1);
    return d->content.substr((size_t)start, (size_t)(VTB_LineEnd(d, line - 1) - start));
}

static void ZQ_VTB_ScrollToLine(HWND hwnd, int line)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return;
    d->scrollY = VTB_ClampScroll(d, line);
    VTB_UpdateScrollBar(hwnd, d);
    VTB_Repaint(hwnd);
}

static void ZQ_VTB_ScrollToTop(HWND hwnd)
{
    ZQ_VTB_ScrollToLine(hwnd, 0);
}

static void ZQ_VTB_ScrollToBottom(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (d)
        ZQ_VTB_ScrollToLine(hwnd, VTB_MaxScroll(d));
}

static void ZQ_VTB_GotoLine(HWND hwnd, int line)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return;
    const int target = VTB_ClampLine(d, line - 1);
    d->scrollY = VTB_ClampScroll(d, target - d->visibleLines / 2);
    d->highlightLine = target;
    VTB_UpdateScrollBar(hwnd, d);
    VTB_Repaint(hwnd);
}

static void ZQ_VTB_HighlightLine(HWND hwnd, int line)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return;
    d->highlightLine = line > 0 ? line - 1 : -1;
    VTB_Repaint(hwnd);
}

void ZQ_VTB_ShowLineNumbers(HWND hwnd, bool show)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return;
    d->showLineNumbers = show;
    VTB_UpdateGutter(d);
    VTB_Repaint(hwnd);
}

static void ZQ_VTB_ShowLineNumbers(HWND hwnd, const std::wstring &show)
{
    ZQ_VTB_ShowLineNumbers(hwnd, !(show.empty() || show == L"0" || show == L"false" || show == L"假"));
}

static void ZQ_VTB_SetLineNumberWidth(HWND hwnd, int width)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d || !d->showLineNumbers)
        return;
    d->lineNumberWidth = std::max(30, width);
    VTB_Repaint(hwnd);
}

static void ZQ_VTB_SetTextColor(HWND hwnd, int color)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return;
    d->textColor = (COLORREF)color;
    VTB_Repaint(hwnd);
}

static void ZQ_VTB_SetBgColor(HWND hwnd, int color)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return;
    d->bgColor = (COLORREF)color;
    VTB_Repaint(hwnd);
}

static void ZQ_VTB_SetHighlightColor(HWND hwnd, int color)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return;
    d->highlightColor = (COLORREF)color;
    VTB_Repaint(hwnd);
}

static void ZQ_VTB_SetSearchHighlightColor(HWND hwnd, int color)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return;
    d->searchHighlightColor = (COLORREF)color;
    VTB_Repaint(hwnd);
}

void ZQ_VTB_SetReadOnly(HWND hwnd, bool readOnly)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (d)
        d->readOnly = readOnly;
}

bool ZQ_VTB_GetShowLineNumbers(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    return d && d->showLineNumbers;
}

bool ZQ_VTB_GetSyntaxHighlight(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    return d && d->syntaxHighlight;
}

void ZQ_VTB_SetSyntaxHighlight(HWND hwnd, bool on)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return;
    d->syntaxHighlight = on;
    VTB_Repaint(hwnd);
}

static void ZQ_VTB_AddKeyword(HWND hwnd, const std::wstring &word)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (d)
        d->keywords.insert(word);
}

static std::wstring ZQ_VTB_GetSelectedText(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return std::wstring();
    const int n = (int)d->content.size();
    const int a = std::max(0, std::min(std::min(d->selStart, d->selEnd), n));
    const int b = std::max(0, std::min(std::max(d->selStart, d->selEnd), n));
    return d->content.substr((size_t)a, (size_t)(b - a));
}

static int ZQ_VTB_GetCurrentLine(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    return d ? VTB_LineOf(d, d->cursorPos) + 1 : 1;
}

static int ZQ_VTB_GetCurrentColumn(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return 1;
    return d->cursorPos - VTB_LineStart(d, VTB_LineOf(d, d->cursorPos)) + 1;
}

static void ZQ_VTB_SetCursorPos(HWND hwnd, int line, int column)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return;
    const int l = VTB_ClampLine(d, std::max(0, line - 1));
    d->cursorPos = d->selStart = d->selEnd = VTB_OffsetOf(d, l, std::max(0, column - 1));
    d->caretVisible = true;
    if (l < d->scrollY || l >= d->scrollY + d->visibleLines)
        d->scrollY = std::max(0, l - d->visibleLines / 2);
    VTB_UpdateScrollBar(hwnd, d);
    VTB_Repaint(hwnd);
}

static void ZQ_VTB_SelectAll(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d)
        return;
    d->selStart = 0;
    d->selEnd = d->cursorPos = (int)d->content.size();
    VTB_Repaint(hwnd);
}

static bool ZQ_VTB_Copy(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d || !VTB_HasSelection(d))
        return false;
    const std::wstring text = ZQ_VTB_GetSelectedText(hwnd);
    if (!OpenClipboard(hwnd))
        return false;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool ok = false;
    if (mem) {
        void *p = GlobalLock(mem);
        if (p) {
            memcpy(p, text.c_str(), bytes);
            GlobalUnlock(mem);
            ok = SetClipboardData(CF_UNICODETEXT, mem) != NULL;
        }
        if (!ok)
            GlobalFree(mem);
    }
    CloseClipboard();
    return ok;
}

static bool ZQ_VTB_Cut(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d || d->readOnly || !VTB_HasSelection(d) || !ZQ_VTB_Copy(hwnd))
        return false;
    VTB_DeleteSelection(d);
    VTB_RebuildLines(d);
    VTB_UpdateScrollBar(hwnd, d);
    VTB_NotifyChanged(hwnd);
    VTB_Repaint(hwnd);
    return true;
}

static bool ZQ_VTB_Paste(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d || d->readOnly || !OpenClipboard(hwnd))
        return false;
    std::wstring text;
    bool have = false;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) {
        const wchar_t *p = (const wchar_t *)GlobalLock(data);
        if (p) {
            text = p;
            have = true;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (have && !text.empty()) {
        VTB_Insert(d, text);
        VTB_UpdateScrollBar(hwnd, d);
        VTB_NotifyChanged(hwnd);
        VTB_Repaint(hwnd);
    }
    return true;
}

static void VTB_GoToResult(HWND hwnd, VirtualTextData *d)
{
    ZQ_VTB_GotoLine(hwnd, VTB_LineOf(d, d->searchResults[(size_t)d->currentSearchIndex]) + 1);
}

static int ZQ_VTB_Find(HWND hwnd, const std::wstring &text, bool caseSensitive = false)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d || text.empty())
        return 0;
    d->searchResults.clear();
    d->currentSearchIndex = -1;
    std::wstring hay = d->content;
    std::wstring needle = text;
    if (!caseSensitive) {
        for (size_t i = 0; i < hay.size(); ++i)
            hay[i] = (wchar_t)towlower(hay[i]);
        for (size_t i = 0; i < needle.size(); ++i)
            needle[i] = (wchar_t)towlower(needle[i]);
    }
    for (size_t at = hay.find(needle); at != std::wstring::npos;
         at = hay.find(needle, at + needle.size()))
        d->searchResults.push_back((int)at);
    if (d->searchResults.empty())
        return 0;
    d->currentSearchIndex = 0;
    VTB_GoToResult(hwnd, d);
    return (int)d->searchResults.size();
}

static bool ZQ_VTB_FindNext(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d || d->searchResults.empty())
        return false;
    d->currentSearchIndex = (d->currentSearchIndex + 1) % (int)d->searchResults.size();
    VTB_GoToResult(hwnd, d);
    return true;
}

static bool ZQ_VTB_FindPrev(HWND hwnd)
{
    VirtualTextData *d = VTB_Data(hwnd);
    if (!d || d->searchResults.empty())
        return false;
    const int n = (int)d->searchResults.size();
    d->currentSearchIndex = (d->currentSearchIndex - 1 + n) % n;
    VTB_GoToResult(hwnd, d);
    return true;
}
