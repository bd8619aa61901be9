// Reading and setting control text, loading files into rich edits, line highlight, find and the
// edit extras (sections 12, 19, 22, 23 and 39, with the stubs of sections 9 and 21). The driver
// writes its files into a folder of its own under the temporary folder.

// Defined by the owner-drawn label class and the appearance runtime, which this driver leaves
// out.
std::map<HWND, std::wstring> g_labelTexts;
bool g_zqwinSelfDrawActive = false;

// ZQT_Path builds on this folder, so ZQT_Cases sets it before the first file is written.
static std::wstring g_dir;

static std::wstring ZQT_Path(const wchar_t *name)
{
    return g_dir + L"\\" + name;
}

static bool ZQT_Write(const wchar_t *name, const std::string &bytes)
{
    // Replaces an earlier file of that name. The file is opened without sharing, so it must be
    // closed again before it can be read.
    HANDLE file
        = CreateFileW(ZQT_Path(name).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, NULL);
    CloseHandle(file);
    // A write that stops short counts as a failure as well.
    return ok && written == bytes.size();
}

// A file of the given size without data: the file system keeps it sparse.
static bool ZQT_WriteSparse(const wchar_t *name, LONGLONG size)
{
    HANDLE file
        = CreateFileW(ZQT_Path(name).c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER at;
    at.QuadPart = size;
    // Moving the pointer past the end changes nothing by itself; SetEndOfFile then makes that
    // position the new size, without any data being written.
    const BOOL ok = SetFilePointerEx(file, at, NULL, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return ok != FALSE;
}

static HWND ZQT_Child(const wchar_t *className, const wchar_t *text, DWORD style, HWND parent)
{
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 200,
                           parent, NULL, GetModuleHandleW(NULL), NULL);
}

// Characters [from, from + count) of a rich edit, read without its whole text.
static std::wstring ZQT_Range(HWND edit, LONG from, LONG count)
{
    // One character more than asked for, because EM_GETTEXTRANGE also writes a closing zero.
    std::wstring buffer(static_cast<size_t>(count) + 1, L'\0');
    TEXTRANGEW range;
    range.chrg.cpMin = from;
    range.chrg.cpMax = from + count;
    range.lpstrText = &buffer[0];
    const LRESULT got = SendMessageW(edit, EM_GETTEXTRANGE, 0, (LPARAM)&range);
    // The message returns the number of characters copied without the zero, so a range reaching
    // past the end of the text comes back shorter.
    buffer.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return buffer;
}

static LONG ZQT_Length(HWND edit)
{
    // Counts characters exactly and as Unicode (code page 1200), without copying the text out.
    GETTEXTLENGTHEX query = {GTL_NUMCHARS | GTL_PRECISE, 1200};
    return (LONG)SendMessageW(edit, EM_GETTEXTLENGTHEX, (WPARAM)&query, 0);
}

static std::wstring ZQT_Selection(HWND edit)
{
    CHARRANGE range = {0, 0};
    SendMessageW(edit, EM_EXGETSEL, 0, (LPARAM)&range);
    // Two equal numbers mean a caret without a selection, such as "14-14".
    return std::to_wstring(range.cpMin) + L"-" + std::to_wstring(range.cpMax);
}

// The background of the first character of a 0-based line: "auto" or the colour in hex.
static std::wstring ZQT_LineBackground(HWND edit, int line)
{
    // The format can be asked only for a selection, so the first character of the line is
    // selected. This moves the caret, and later selection checks must set their own first.
    const LRESULT start = SendMessageW(edit, EM_LINEINDEX, (WPARAM)line, 0);
    SendMessageW(edit, EM_SETSEL, (WPARAM)start, (LPARAM)(start + 1));
    CHARFORMAT2W format = {};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_BACKCOLOR;
    SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&format);
    // With the automatic background set, crBackColor holds no colour of the text, so it must not
    // be printed.
    if (format.dwEffects & CFE_AUTOBACKCOLOR)
        return L"auto";
    wchar_t hex[16];
    // A COLORREF keeps red in its lowest byte, so RGB(0x11, 0x22, 0x33) prints as "332211".
    swprintf(hex, 16, L"%06lx", (unsigned long)format.crBackColor);
    return hex;
}

// The file read in chunks as ZQ_LoadFile reads it: the number of pieces, then the decoded text
// from two characters before the first piece's end to the end.
static std::wstring ZQT_Chunked(const wchar_t *name, UINT codePage)
{
    HANDLE file = CreateFileW(ZQT_Path(name).c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                              OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return L"(missing)";
    std::wstring text;
    size_t firstPiece = 0;
    int pieces = 0;
    ZQ_ReadDecodedChunks(file, codePage, ZQ_LOADFILE_CHUNK_BYTES, [&](const std::wstring &piece) {
        // The first piece is measured in decoded characters, not bytes, since its length is used
        // below as a position in the text.
        if (pieces++ == 0)
            firstPiece = piece.size();
        text += piece;
    });
    CloseHandle(file);
    // Two characters before the joint are enough to see whether a character split between chunks
    // came out whole. A first piece shorter than that starts the excerpt at 0.
    const size_t from = firstPiece >= 2 ? firstPiece - 2 : 0;
    return std::to_wstring(pieces) + L" pieces, " + text.substr(from);
}

// The code page automatic detection picks from the start of a file.
static UINT ZQT_Detected(const wchar_t *name)
{
    HANDLE file = CreateFileW(ZQT_Path(name).c_str(), GENERIC_READ, FILE_SHARE_READ, NULL,
                              OPEN_EXISTING, 0, NULL);
    unsigned char head[4096];
    DWORD got = 0;
    // Shorter files fill only part of the buffer, so the detection gets the number of bytes really
    // read.
    ReadFile(file, head, sizeof(head), &got, NULL);
    CloseHandle(file);
    return ZQ_GuessCodePage(head, got, true);
}

static LRESULT CALLBACK ZQT_PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Enough for a window that only has to carry the label's class name; the label text comes from
    // g_labelTexts.
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static void ZQT_Cases()
{
    wchar_t temp[MAX_PATH + 1] = {0};
    GetTempPathW(MAX_PATH + 1, temp);
    // GetTempPathW ends its path with a backslash, so none is added. The process identifier keeps
    // drivers running at the same time out of each other's folder.
    g_dir = std::wstring(temp) + L"zqt_controltext_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(g_dir.c_str(), NULL);
    // Loading this library registers the RICHEDIT50W class; without it the rich edit below could
    // not be created.
    LoadLibraryW(L"Msftedit.dll");

    const HWND main = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP, 0, 0, 640, 480, NULL, NULL,
                                      GetModuleHandleW(NULL), NULL);
    const HWND rich = ZQT_Child(L"RICHEDIT50W", L"", ES_MULTILINE | WS_VSCROLL, main);
    const HWND edit = ZQT_Child(L"EDIT", L"", ES_MULTILINE, main);
    const HWND label = ZQT_Child(L"STATIC", L"", 0, main);

    // Reading and setting text.
    WNDCLASSW labelClass = {};
    labelClass.lpfnWndProc = ZQT_PlainProc;
    labelClass.hInstance = GetModuleHandleW(NULL);
    labelClass.lpszClassName = L"ZQ_OwnerDrawLabel";
    RegisterClassW(&labelClass);
    const HWND drawn = ZQT_Child(L"ZQ_OwnerDrawLabel", L"", 0, main);
    // The window itself was created with an empty text, so the text read back can only come from
    // this map.
    g_labelTexts[drawn] = L"标签文字";
    ZQT_CHECK("an owner-drawn label gives its stored text", ZQ_GetText(drawn), L"标签文字");
    ZQT_CHECK("a rich edit is told by its class", ZQ_IsRichEdit(rich), true);
    ZQT_CHECK("an edit is no rich edit", ZQ_IsRichEdit(edit), false);
    // A static control takes a single ampersand as the mark of an underlined letter, so the text
    // set must still read back with exactly one.
    ZQ_SetText(label, std::wstring(L"A & B"));
    ZQT_CHECK("an ampersand on a static shows as itself", ZQ_GetText(label), L"A & B");
    ZQ_SetText(label, std::wstring(L"x"));
    ZQT_CHECK("a shorter text replaces a longer one", ZQ_GetText(label), L"x");
    ZQ_SetText(edit, 42);
    ZQT_CHECK("an integer", ZQ_GetText(edit), L"42");
    // 0.1 has no exact binary form: 17 digits would give 0.10000000000000001, while 15 digits give
    // 0.1.
    ZQ_SetText(edit, 0.1);
    ZQT_CHECK("a double with 15 digits", ZQ_GetText(edit), L"0.1");
    ZQ_SetText(edit, ZQ_Any(L"任意"));
    ZQT_CHECK("a ZQ_Any by its text", ZQ_GetText(edit), L"任意");
    ZQ_SetTextStr(edit, L"赋值");
    ZQT_CHECK("the assignment form", ZQ_GetText(edit), L"赋值");
    ZQT_CHECK("no window gives no text", ZQ_GetText(HWND(NULL)), L"");

    // Fast set and append.
    ZQ_SetTextFast(rich, L"first");
    ZQT_CHECK("a fast set streams into the rich edit", ZQ_GetText(rich), L"first");
    ZQ_AppendText(rich, L" second");
    ZQT_CHECK("a short append", ZQ_GetText(rich), L"first second");
    // A rich edit takes 32,767 characters by default, fewer than the 40,000 appended next, so the
    // limit is raised to 1,048,576.
    SendMessageW(rich, EM_EXLIMITTEXT, 0, 1 << 20);
    ZQ_AppendText(rich, std::wstring(40000, L'z'));
    ZQT_CHECK("a long append is streamed whole", ZQT_Length(rich), 12 + 40000);
    // "first second" has 12 characters, so positions 10 and 11 are "nd" and the appended text
    // begins at 12.
    ZQT_CHECK("the long append follows the text", ZQT_Range(rich, 10, 4), L"ndzz");
    ZQ_SetText(edit, std::wstring());
    ZQ_AppendText(edit, ZQ_Any(L"空"));
    ZQT_CHECK("an append to an empty edit", ZQ_GetText(edit), L"空");
    ZQ_AppendText(edit, std::wstring());
    ZQT_CHECK("an empty append changes nothing", ZQ_GetText(edit), L"空");

    // Loading files.
    const std::string zhong = "\xE4\xB8\xAD";
    // Starts with the byte-order mark. Here the high byte of each character comes first, in the
    // next file the low byte.
    ZQT_Write(L"utf16be.txt", std::string("\xFE\xFF\x4E\x2D\x65\x87", 6));
    ZQT_Write(L"utf16le.txt", std::string("\xFF\xFE\x2D\x4E\x87\x65", 6));
    // "abc" stands as a literal of its own because a, b and c are hex digits: written directly
    // after \x87 they would become part of that escape.
    ZQT_Write(L"utf8.txt", zhong + "\xE6\x96\x87" + "abc");
    ZQT_Write(L"utf8bom.txt", "\xEF\xBB\xBF" + zhong + "x");
    ZQT_Write(L"gbk.txt", "\xD6\xD0\xCE\xC4");
    ZQT_Write(L"ascii.txt", "plain text");
    ZQT_Write(L"empty.txt", "");
    // The size of one read in bytes, 4,194,304; the boundary files below are laid out around it.
    const size_t chunk = 4u * 1024u * 1024u;
    // A Chinese character first, so that detection picks UTF-8; the next one straddles the
    // boundary of the first 4 MiB chunk.
    ZQT_Write(L"boundary_utf8.txt", zhong + std::string(chunk - 4, 'a') + zhong + "end");
    // The first byte of the two-byte character is the last of the first chunk, and its second byte
    // opens the next one.
    ZQT_Write(L"boundary_gbk.txt", std::string(chunk - 1, 'a') + "\xD6\xD0" + "end");
    // 600 MiB lies above the 500 MiB at which ZQ_LoadFile refuses a file; no data has to be
    // written for it.
    ZQT_WriteSparse(L"huge.txt", 600LL * 1024 * 1024);

    ZQT_CHECK("UTF-16 big-endian", ZQ_LoadFile(rich, ZQT_Path(L"utf16be.txt")), true);
    ZQT_CHECK("UTF-16 big-endian text", ZQ_GetText(rich), L"\u4E2D\u6587");
    ZQT_CHECK("UTF-16 little-endian", ZQ_LoadFile(rich, ZQT_Path(L"utf16le.txt")), true);
    ZQT_CHECK("UTF-16 little-endian text", ZQ_GetText(rich), L"\u4E2D\u6587");
    ZQ_LoadFile(rich, ZQT_Path(L"utf8.txt"));
    ZQT_CHECK("UTF-8 without mark is detected", ZQ_GetText(rich), L"中文abc");
    ZQ_LoadFile(rich, ZQT_Path(L"utf8bom.txt"));
    ZQT_CHECK("UTF-8 mark skipped", ZQ_GetText(rich), L"中x");
    ZQ_LoadFile(rich, ZQT_Path(L"gbk.txt"));
    ZQT_CHECK("GBK by default", ZQ_GetText(rich), L"中文");
    ZQ_LoadFile(rich, ZQT_Path(L"ascii.txt"));
    ZQT_CHECK("ASCII unchanged", ZQ_GetText(rich), L"plain text");
    // Read as GBK, the six bytes of the two Chinese characters pair up into three characters, and
    // "abc" makes 6. Detected as UTF-8 the length would be 5.
    ZQ_LoadFile(rich, ZQT_Path(L"utf8.txt"), 936);
    ZQT_CHECK("an explicit code page is not detected again", ZQT_Length(rich), 6);
    ZQT_CHECK("an empty file", ZQ_LoadFile(rich, ZQT_Path(L"empty.txt")), true);
    ZQT_CHECK("an empty file empties the control", ZQ_GetText(rich), L"");

    // The chunked reading of large files, at its real chunk size; a rich edit under wine takes
    // minutes for 4 MiB, so the pieces are joined here.
    ZQT_CHECK("UTF-8 across the chunk boundary", ZQT_Chunked(L"boundary_utf8.txt", CP_UTF8),
              L"2 pieces, aa中end");
    ZQT_CHECK("GBK across the chunk boundary", ZQT_Chunked(L"boundary_gbk.txt", 936),
              L"2 pieces, aa中end");
    ZQT_CHECK("UTF-8 is detected from the start", ZQT_Detected(L"boundary_utf8.txt"), 65001);
    // A known text for the failures that follow: a refused load must not empty the control first.
    ZQ_SetText(rich, std::wstring(L"kept"));
    ZQT_CHECK("a file above 500 MiB", ZQ_LoadFile(rich, ZQT_Path(L"huge.txt")), false);
    ZQT_CHECK("the control keeps its text", ZQ_GetText(rich), L"kept");
    ZQT_CHECK("a missing file", ZQ_LoadFile(rich, ZQT_Path(L"missing.txt")), false);
    ZQT_CHECK("an empty path", ZQ_LoadFile(rich, L""), false);
    ZQT_CHECK("no window", ZQ_LoadFile(HWND(NULL), ZQT_Path(L"ascii.txt")), false);
    ZQT_CHECK("the control is untouched after failures", ZQ_GetText(rich), L"kept");
    ZQ_SetText(label, std::wstring(L"static"));
    ZQT_CHECK("a plain static takes no file", ZQ_LoadFile(label, ZQT_Path(L"ascii.txt")), false);
    ZQT_CHECK("the static keeps its text", ZQ_GetText(label), L"static");
    // An edit takes the decoded text, as much as its limit allows.
    ZQ_SetText(edit, std::wstring(L"edit"));
    ZQT_CHECK("an edit loads a file", ZQ_LoadFile(edit, ZQT_Path(L"utf8.txt")), true);
    ZQT_CHECK("the edit's decoded text", ZQ_GetText(edit), L"中文abc");
    // With room for 4 characters, "plain text" is cut to "plai", and the load still counts as
    // successful.
    SendMessageW(edit, EM_SETLIMITTEXT, 4, 0);
    ZQT_CHECK("an edit within its limit", ZQ_LoadFile(edit, ZQT_Path(L"ascii.txt")), true);
    ZQT_CHECK("the text cut at the limit", ZQ_GetText(edit), L"plai");
    // A limit of 0 gives the edit its largest size back, so the later texts are not cut.
    SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
    ZQT_CHECK("a missing file leaves the edit", ZQ_LoadFile(edit, ZQT_Path(L"missing.txt")), false);
    ZQT_CHECK("the edit keeps its text", ZQ_GetText(edit), L"plai");

    // Lines, highlight and find.
    ZQ_SetTextFast(rich, L"ab one\rtwo ab\rthree ab\rfour");
    ZQT_CHECK("line count", ZQ_GetLineCount(rich), 4);
    ZQ_GotoLine(rich, 3);
    ZQT_CHECK("goto line puts the caret at the line start", ZQT_Selection(rich), L"14-14");
    ZQ_GotoLine(rich, 99);
    ZQT_CHECK("goto line beyond the end goes to the last line", ZQT_Selection(rich), L"23-23");
    ZQ_HighlightLine(rich, 2, RGB(0x11, 0x22, 0x33));
    ZQT_CHECK("the highlighted line's background", ZQT_LineBackground(rich, 1), L"332211");
    ZQT_CHECK("another line keeps its background", ZQT_LineBackground(rich, 0), L"auto");
    ZQ_HighlightLine(rich, 0);
    ZQT_CHECK("line 0 clears the highlight", ZQT_LineBackground(rich, 1), L"auto");
    ZQ_HighlightLine(rich, 3);
    ZQ_ClearHighlight(rich);
    ZQT_CHECK("clearing", ZQT_LineBackground(rich, 2), L"auto");

    // Without the third argument the case of letters is ignored, so "AB" matches at 0, 11 and 20.
    ZQT_CHECK("find counts every match", ZQ_Find(rich, L"AB"), 3);
    ZQT_CHECK("find selects the first", ZQT_Selection(rich), L"0-2");
    ZQT_CHECK("a case-sensitive find", ZQ_Find(rich, L"AB", true), 0);
    // The case-sensitive search found nothing, so the search is started anew to give ZQ_FindNext a
    // text and a first match.
    ZQ_Find(rich, L"ab");
    ZQT_CHECK("next", ZQ_FindNext(rich), true);
    ZQT_CHECK("the second match", ZQT_Selection(rich), L"11-13");
    ZQ_FindNext(rich);
    ZQT_CHECK("the third match", ZQT_Selection(rich), L"20-22");
    ZQT_CHECK("next wraps", ZQ_FindNext(rich), true);
    ZQT_CHECK("back at the first", ZQT_Selection(rich), L"0-2");
    ZQT_CHECK("previous searches forwards", ZQ_FindPrev(rich), true);
    ZQT_CHECK("previous gives the next match", ZQT_Selection(rich), L"11-13");
    ZQT_CHECK("find of an empty text", ZQ_Find(rich, L""), 0);
    ZQT_CHECK("find of an absent text", ZQ_Find(rich, L"zzz"), 0);
    ZQT_CHECK("next without a match", ZQ_FindNext(rich), false);
    ZQT_CHECK("next on an edit that never searched", ZQ_FindNext(edit), false);
    ZQ_ScrollToBottom(rich);
    ZQT_CHECK("scroll to the bottom puts the caret at the end", ZQT_Selection(rich), L"27-27");
    ZQ_ScrollToTop(rich);
    ZQT_CHECK("scroll to the top", ZQT_Selection(rich), L"0-0");

    // Edit extras.
    ZQ_SetText(edit, std::wstring(L"hello world"));
    // The arguments are a start and a length: from 6, five characters give "world".
    ZQ_Edit_SelectText(edit, 6, 5);
    ZQT_CHECK("selected text", ZQ_Edit_GetSelectedText(edit), L"world");
    // 3 + 100 lies past the 11 characters of the text, so the selection stops at 11.
    ZQ_Edit_SelectText(edit, 3, 100);
    ZQT_CHECK("a selection past the end is clamped", ZQ_Edit_GetSelectedText(edit), L"lo world");
    ZQ_Edit_SelectText(edit, 4, 0);
    ZQT_CHECK("an empty selection", ZQ_Edit_GetSelectedText(edit), L"");
    ZQ_Edit_SelectAll(edit);
    ZQT_CHECK("select all", ZQ_Edit_GetSelectedText(edit), L"hello world");
    // Neither this call nor the next has anything to show; both only have to return without
    // touching the edit.
    ZQ_Edit_ShowBalloonTip(HWND(NULL), L"t", L"x");
    ZQ_Edit_ShowBalloonTip((intptr_t)edit, L"", L"");
    ZQT_CHECK("a balloon without text changes nothing", ZQ_GetText(edit), L"hello world");
    ZQ_Edit_SetCueBanner(HWND(NULL), L"cue");
    ZQT_CHECK("no cue banner without a window", ZQ_Edit_GetCueBanner((intptr_t)0), L"");

    // Without super text boxes the stubs answer.
    ZQT_CHECK("no window is a virtual text box", ZQ_IsVirtualTextBox(rich), false);
    // The text does contain "ab", so -1 can only be the stub's fixed answer and not the result of
    // a search.
    ZQT_CHECK("virtual find stub", ZQ_VTB_Find(rich, L"ab"), -1);
    ZQT_CHECK("virtual find-next stub", ZQ_VTB_FindNext(rich), false);
    ZQT_CHECK("virtual line count stub", ZQ_VTB_GetLineCount(rich), 0);

    DestroyWindow(main);
    // Has to name each file written above, because RemoveDirectoryW removes only an empty folder.
    // missing.txt is never created and so is not listed.
    const wchar_t *names[]
        = {L"utf16be.txt", L"utf16le.txt", L"utf8.txt",          L"utf8bom.txt",      L"gbk.txt",
           L"ascii.txt",   L"empty.txt",   L"boundary_utf8.txt", L"boundary_gbk.txt", L"huge.txt"};
    for (const wchar_t *name : names)
        DeleteFileW(ZQT_Path(name).c_str());
    RemoveDirectoryW(g_dir.c_str());
}
