// The super text box (section 8, the full virtual text box): boxes made here, in a parent window
// that counts the notifications they send, and driven with the messages a user's input sends.

#include "zq_driver_windows.h"

struct ZQT_Notes
{
    int changed = 0;
    int keyDown = 0;
    int keyUp = 0;
    int enter = 0;
    int mouseDown = 0;
    LPARAM lastMouse = 0;
    LPARAM lastKey = 0;
};
static ZQT_Notes g_notes;

static LRESULT CALLBACK ZQT_ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND) {
        switch (HIWORD(wParam)) {
        case 1:
            ++g_notes.changed;
            break;
        case 0x0210:
            ++g_notes.mouseDown;
            g_notes.lastMouse = lParam;
            break;
        case 0x0214:
            ++g_notes.keyDown;
            g_notes.lastKey = lParam;
            break;
        case 0x0215:
            ++g_notes.keyUp;
            break;
        case 0x0216:
            ++g_notes.enter;
            break;
        default:
            break;
        }
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static HWND g_parent;

// A box of the given client height in lines of 18 pixels (plus its frame).
static HWND ZQT_Box(int lines = 5)
{
    return ZQ_CreateVirtualTextBox(0, 0, 300, lines * 18 + 4, g_parent, 100);
}

static void ZQT_Press(HWND box, WPARAM key)
{
    SendMessageW(box, WM_KEYDOWN, key, 0);
    SendMessageW(box, WM_KEYUP, key, 0);
}

static void ZQT_SetCtrl(bool down)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

static bool ZQT_PutClipboard(const std::wstring &text)
{
    if (!OpenClipboard(NULL))
        return false;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(mem), text.c_str(), bytes);
    GlobalUnlock(mem);
    const bool ok = SetClipboardData(CF_UNICODETEXT, mem) != NULL;
    CloseClipboard();
    return ok;
}

static std::wstring ZQT_Lines(int count)
{
    std::wstring text;
    for (int i = 1; i <= count; ++i) {
        text += L"line " + std::to_wstring(i);
        if (i < count)
            text += L"\r\n";
    }
    return text;
}

static void ZQT_Cases()
{
    g_parent = ZQT_Window(L"ZQT_VtbParent", ZQT_ParentProc, L"vtb", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                          400, NULL);
    ShowWindow(g_parent, SW_SHOW);

    // Lines: every form of line break, and the empty box.
    HWND box = ZQT_Box();
    ZQT_CHECK("a box is a virtual text box", ZQ_IsVirtualTextBox(box), true);
    ZQT_CHECK("its parent is none", ZQ_IsVirtualTextBox(g_parent), false);
    ZQT_CHECK("empty box: one line", ZQ_VTB_GetLineCount(box), 1);
    ZQT_CHECK("empty box: caret line", ZQ_VTB_GetCurrentLine(box), 1);
    ZQT_CHECK("empty box: caret column", ZQ_VTB_GetCurrentColumn(box), 1);
    ZQT_CHECK("empty box: line 1", ZQ_VTB_GetLineText(box, 1), L"");
    ZQ_VTB_SetText(box, L"a\r\nb\rc\nd");
    ZQT_CHECK("CR LF, CR and LF: four lines", ZQ_VTB_GetLineCount(box), 4);
    ZQT_CHECK("line 1 without its CR LF", ZQ_VTB_GetLineText(box, 1), L"a");
    ZQT_CHECK("line 2 without its CR", ZQ_VTB_GetLineText(box, 2), L"b");
    ZQT_CHECK("line 3 without its LF", ZQ_VTB_GetLineText(box, 3), L"c");
    ZQT_CHECK("last line", ZQ_VTB_GetLineText(box, 4), L"d");
    ZQT_CHECK("line 0 is empty", ZQ_VTB_GetLineText(box, 0), L"");
    ZQT_CHECK("line 5 is empty", ZQ_VTB_GetLineText(box, 5), L"");
    ZQ_VTB_SetText(box, L"x\r\n");
    ZQT_CHECK("a trailing break opens a line", ZQ_VTB_GetLineCount(box), 2);
    ZQ_VTB_SetCursorPos(box, 9, 9);
    ZQT_CHECK("cursor clamped to the last line", ZQ_VTB_GetCurrentLine(box), 2);
    ZQT_CHECK("and to its end", ZQ_VTB_GetCurrentColumn(box), 1);
    ZQ_VTB_SetText(box, L"abc\r\ndef");
    ZQ_VTB_SetCursorPos(box, 1, 9);
    ZQT_CHECK("column capped at the line's end", ZQ_VTB_GetCurrentColumn(box), 4);
    ZQ_VTB_Clear(box);
    ZQT_CHECK("cleared: one line", ZQ_VTB_GetLineCount(box), 1);
    ZQT_CHECK("cleared: no text", ZQ_VTB_GetText(box), L"");

    // Going to a line: the target clamped and highlighted, the view centred within its range.
    VirtualTextData *d = g_virtualTextBoxes[box];
    ZQT_CHECK("five visible lines", d->visibleLines, 5);
    ZQ_VTB_SetText(box, L"1\n2\n3");
    ZQ_VTB_GotoLine(box, 0);
    ZQT_CHECK("line 0 highlights the first", d->highlightLine, 0);
    ZQ_VTB_GotoLine(box, 99);
    ZQT_CHECK("line 99 highlights the last", d->highlightLine, 2);
    ZQT_CHECK("a short text does not scroll", d->scrollY, 0);
    ZQ_VTB_SetText(box, ZQT_Lines(100));
    ZQ_VTB_GotoLine(box, 50);
    ZQT_CHECK("line 50 centred", d->scrollY, 47);
    ZQ_VTB_GotoLine(box, 100);
    ZQT_CHECK("the last line: the maximum scroll", d->scrollY, 95);
    ZQ_VTB_HighlightLine(box, 0);
    ZQT_CHECK("highlight 0 removes it", d->highlightLine, -1);
    ZQ_VTB_AppendText(box, L"\r\nmore");
    ZQT_CHECK("appending keeps the end in view", d->scrollY, 96);

    // Finding: every occurrence, the first current, wrapping both ways.
    ZQ_VTB_SetText(box, L"abab");
    ZQT_CHECK("ab in abab", ZQ_VTB_Find(box, L"AB"), 2);
    ZQT_CHECK("case-sensitive AB", ZQ_VTB_Find(box, L"AB", true), 0);
    ZQT_CHECK("nothing found: no next", ZQ_VTB_FindNext(box), false);
    ZQT_CHECK("an empty text", ZQ_VTB_Find(box, L""), 0);
    ZQT_CHECK("non-overlapping aa in aaaa", (ZQ_VTB_SetText(box, L"aaaa"), ZQ_VTB_Find(box, L"aa")),
              2);
    ZQ_VTB_SetText(box, L"ab\nx\nab");
    ZQ_VTB_Find(box, L"ab");
    ZQT_CHECK("the first occurrence is current", d->currentSearchIndex, 0);
    ZQT_CHECK("its line is highlighted", d->highlightLine, 0);
    ZQT_CHECK("next", ZQ_VTB_FindNext(box), true);
    ZQT_CHECK("next goes to line 3", d->highlightLine, 2);
    ZQ_VTB_FindNext(box);
    ZQT_CHECK("next after the last wraps to the first", d->currentSearchIndex, 0);
    ZQ_VTB_FindPrev(box);
    ZQT_CHECK("previous before the first wraps to the last", d->currentSearchIndex, 1);
    ZQT_CHECK("finding leaves the caret", d->cursorPos, 0);

    // The gutter.
    ZQ_VTB_SetText(box, L"x");
    ZQ_VTB_ShowLineNumbers(box, std::wstring(L"1"));
    ZQT_CHECK("text 1 shows the gutter", d->showLineNumbers, true);
    ZQT_CHECK("gutter of one line", d->lineNumberWidth, 52);
    ZQ_VTB_SetText(box, ZQT_Lines(9999));
    ZQT_CHECK("gutter of 9999 lines", d->lineNumberWidth, 52);
    ZQ_VTB_AppendText(box, L"\n");
    ZQT_CHECK("gutter of 10000 lines", d->lineNumberWidth, 60);
    ZQ_VTB_SetLineNumberWidth(box, 10);
    ZQT_CHECK("a width keeps at least 30", d->lineNumberWidth, 30);
    ZQ_VTB_ShowLineNumbers(box, std::wstring(L"假"));
    ZQT_CHECK("text 假 hides the gutter", d->showLineNumbers, false);
    ZQT_CHECK("the property reads the gutter", ZQ_VTB_GetShowLineNumbers(box), false);
    ZQ_VTB_ShowLineNumbers(box, true);
    ZQT_CHECK("the property reads the gutter shown", ZQ_VTB_GetShowLineNumbers(box), true);
    ZQ_VTB_ShowLineNumbers(box, false);
    ZQ_VTB_SetSyntaxHighlight(box, false);
    ZQT_CHECK("highlighting off", ZQ_VTB_GetSyntaxHighlight(box), false);
    ZQ_VTB_SetSyntaxHighlight(box, true);
    ZQT_CHECK("highlighting on", ZQ_VTB_GetSyntaxHighlight(box), true);
    ZQT_CHECK("no box: no gutter", ZQ_VTB_GetShowLineNumbers(NULL), false);
    ZQT_CHECK("a hidden gutter is 0 wide", d->lineNumberWidth, 0);
    ZQ_VTB_SetLineNumberWidth(box, 80);
    ZQT_CHECK("no width while hidden", d->lineNumberWidth, 0);
    DestroyWindow(box);
    ZQT_CHECK("a destroyed box is none", ZQ_IsVirtualTextBox(box), false);

    // Typing: one "changed" per character; a read-only box takes nothing but reports keys.
    box = ZQT_Box();
    d = g_virtualTextBoxes[box];
    g_notes = ZQT_Notes();
    SendMessageW(box, WM_CHAR, L'h', 0);
    SendMessageW(box, WM_CHAR, L'中', 0);
    SendMessageW(box, WM_CHAR, 8, 0);
    ZQT_CHECK("typed text", ZQ_VTB_GetText(box), L"h中");
    ZQT_CHECK("one changed per character", g_notes.changed, 2);
    ZQT_Press(box, VK_RETURN);
    ZQT_CHECK("Enter breaks the line", ZQ_VTB_GetText(box), L"h中\r\n");
    ZQT_Press(box, VK_BACK);
    ZQT_CHECK("Backspace takes one character of CR LF", ZQ_VTB_GetText(box), L"h中\r");
    ZQ_VTB_SetText(box, L"ro");
    ZQ_VTB_SetReadOnly(box, true);
    g_notes = ZQT_Notes();
    SendMessageW(box, WM_CHAR, L'x', 0);
    ZQT_Press(box, VK_RETURN);
    ZQT_Press(box, VK_TAB);
    ZQT_Press(box, VK_DELETE);
    ZQT_CHECK("read-only: text unchanged", ZQ_VTB_GetText(box), L"ro");
    ZQT_CHECK("read-only: no changed", g_notes.changed, 0);
    ZQT_CHECK("read-only: key downs", g_notes.keyDown, 3);
    ZQT_CHECK("read-only: key ups", g_notes.keyUp, 3);
    ZQT_CHECK("read-only: Enter", g_notes.enter, 1);
    ZQT_CHECK("key down carries the key code", (int)g_notes.lastKey, VK_DELETE);
    ZQ_VTB_SetReadOnly(box, false);

    // Tab: the property's blanks, clamped to 32; 4 without it.
    ZQ_VTB_SetText(box, L"");
    ZQT_Press(box, VK_TAB);
    ZQT_CHECK("Tab without the property", ZQ_VTB_GetText(box), std::wstring(4, L' '));
    ZQ_VTB_SetText(box, L"");
    SetPropW(box, L"ZQ_VTB_TabSpaces", (HANDLE)(INT_PTR)100);
    g_notes = ZQT_Notes();
    ZQT_Press(box, VK_TAB);
    ZQT_CHECK("Tab with the property 100", ZQ_VTB_GetText(box), std::wstring(32, L' '));
    ZQT_CHECK("Tab is one change", g_notes.changed, 1);

    // The clipboard through Ctrl: one "changed" for a paste and for a cut.
    ZQ_VTB_SetText(box, L"ab");
    ZQ_VTB_SetCursorPos(box, 1, 3);
    ZQT_CHECK("clipboard filled", ZQT_PutClipboard(L"XY"), true);
    ZQT_SetCtrl(true);
    g_notes = ZQT_Notes();
    SendMessageW(box, WM_KEYDOWN, 'V', 0);
    ZQT_CHECK("Ctrl+V pastes at the caret", ZQ_VTB_GetText(box), L"abXY");
    ZQT_CHECK("Ctrl+V: one changed", g_notes.changed, 1);
    SendMessageW(box, WM_KEYDOWN, 'A', 0);
    ZQT_CHECK("Ctrl+A selects all", ZQ_VTB_GetSelectedText(box), L"abXY");
    g_notes = ZQT_Notes();
    SendMessageW(box, WM_KEYDOWN, 'X', 0);
    ZQT_CHECK("Ctrl+X cuts", ZQ_VTB_GetText(box), L"");
    ZQT_CHECK("Ctrl+X: one changed", g_notes.changed, 1);
    ZQT_SetCtrl(false);
    ZQT_CHECK("the cut text is on the clipboard", ZQ_VTB_Paste(box), true);
    ZQT_CHECK("and pastes back", ZQ_VTB_GetText(box), L"abXY");
    ZQT_CHECK("copy without a selection", ZQ_VTB_Copy(box), false);
    ZQ_VTB_SetReadOnly(box, true);
    ZQT_CHECK("no paste into a read-only box", ZQ_VTB_Paste(box), false);
    ZQ_VTB_SetReadOnly(box, false);

    // The mouse: a press places the caret and reports x and y, a double click selects a word.
    ZQ_VTB_SetText(box, L"alpha beta_2 中文字");
    g_notes = ZQT_Notes();
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(280, 7));
    SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(280, 7));
    ZQT_CHECK("a press beyond the text: the line's end", ZQ_VTB_GetCurrentColumn(box), 17);
    ZQT_CHECK("mouse down reported", g_notes.mouseDown, 1);
    ZQT_CHECK("its x", (int)LOWORD(g_notes.lastMouse), 280);
    ZQT_CHECK("its y and button 0", (int)HIWORD(g_notes.lastMouse), 7);
    SendMessageW(box, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(280, 7));
    ZQT_CHECK("a double click selects Chinese words", ZQ_VTB_GetSelectedText(box), L"中文字");
    ZQ_VTB_SetCursorPos(box, 1, 9);
    SendMessageW(box, WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    ZQT_CHECK("a double click in a word with an underscore", ZQ_VTB_GetSelectedText(box),
              L"beta_2");
    ZQT_CHECK("the caret at the word's end", ZQ_VTB_GetCurrentColumn(box), 13);
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 3));
    SendMessageW(box, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(280, 3));
    SendMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(280, 3));
    ZQT_CHECK("a drag selects", ZQ_VTB_GetSelectedText(box), L"alpha beta_2 中文字");
    ZQT_Press(box, VK_LEFT);
    ZQT_CHECK("a key collapses the selection", ZQ_VTB_GetSelectedText(box), L"");

    // Other windows are left alone.
    ZQT_CHECK("find on another window", ZQ_VTB_Find(g_parent, L"a"), 0);
    ZQT_CHECK("line count of another window", ZQ_VTB_GetLineCount(g_parent), 0);
    DestroyWindow(g_parent);
}
