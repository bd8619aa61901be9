// The clipboard: text, file lists, HTML, images and the monitor, on the test display.

static std::wstring ZQT_TempFolder()
{
    // The zeroed buffer yields an empty string if the call fails. A successful call ends the path
    // with a backslash, so callers append a file name directly.
    wchar_t folder[MAX_PATH + 1] = {0};
    GetTempPathW(MAX_PATH + 1, folder);
    return folder;
}

// The zq_* files of the temporary folder.
static std::vector<std::wstring> ZQT_TempZqFiles()
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((ZQT_TempFolder() + L"zq_*").c_str(), &found);
    // No match also ends here. This value is not a search handle, so it must not reach FindClose.
    if (find == INVALID_HANDLE_VALUE)
        return names;
    // FindFirstFileW has already filled in the first match, so the name is stored before the next
    // one is asked for. Names come without their folder.
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

// Puts a raw block on the clipboard, as another program might.
static bool ZQT_PutRaw(UINT format, const void *bytes, size_t size)
{
    // SetClipboardData needs a movable block. It holds just the given bytes, so a caller can leave
    // out the terminator through the size.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    if (!OpenClipboard(NULL))
        return false;
    // Drops every format already present, so the raw block is the only content a reader can find.
    EmptyClipboard();
    // On success the system owns the block, so it is not freed here.
    const bool set = SetClipboardData(format, block) != NULL;
    CloseClipboard();
    return set;
}

// Joins items for a single comparison. The separator cannot occur in a Windows file name, so two
// paths never look like one.
static std::wstring ZQT_Joined(const ZQ_Array &items)
{
    std::wstring text;
    for (const ZQ_Any &item : items)
        text += (text.empty() ? L"" : L"|") + item.toStr();
    return text;
}

// The cases share one clipboard and run in order: many checks read what the step before them left
// there.
static void ZQT_Cases()
{
    // Text.
    ZQT_CHECK("set Chinese text", ZQ_SetClipboardText(L"\u4E2D\u6587 text"), true);
    ZQT_CHECK("has text", ZQ_ClipboardHasText(), true);
    ZQT_CHECK("get Chinese text", ZQ_GetClipboardText(), L"\u4E2D\u6587 text");
    ZQT_CHECK("the short names agree", ZQ_GetClipboard(), L"\u4E2D\u6587 text");
    // Empty and missing text both read back as an empty string; only ZQ_ClipboardHasText tells
    // them apart.
    ZQT_CHECK("set empty text", ZQ_SetClipboard(L""), true);
    ZQT_CHECK("empty text is text", ZQ_ClipboardHasText(), true);
    ZQT_CHECK("get empty text", ZQ_GetClipboardText(), L"");
    ZQT_CHECK("clear", ZQ_ClearClipboard(), true);
    ZQT_CHECK("no text after clearing", ZQ_ClipboardHasText(), false);
    ZQT_CHECK("no text read after clearing", ZQ_GetClipboardText(), L"");
    // Another program's text without its terminator ends with its block.
    ZQT_CHECK("unterminated text put", ZQT_PutRaw(CF_UNICODETEXT, L"abcdefgh", 16), true);
    // (wine's clipboard ends such a block with a zero in its last place.)
    const std::wstring unterminated = ZQ_GetClipboardText();
    // The 16 bytes are eight two-byte characters without a terminator. Seven or eight may come
    // back, but a longer result would mean reading past the block.
    ZQT_CHECK("unterminated text read within its block",
              unterminated.size() <= 8 && unterminated.substr(0, 7) == L"abcdefg", true);

    // File lists: only the non-empty texts, and each path whole, however long.
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'd') + L"\\f.txt";
    // The number and the empty text must be dropped, leaving three paths in their order. The long
    // one has 3 + 300 + 6 = 309 characters, more than MAX_PATH.
    ZQ_Array files = {ZQ_Any(L"C:\\a.txt"), ZQ_Any(5), ZQ_Any(L""), ZQ_Any(L"C:\\\u4E2D.txt"),
                      ZQ_Any(longPath)};
    ZQT_CHECK("set files", ZQ_SetClipboardFiles(files), true);
    ZQT_CHECK("has files", ZQ_ClipboardHasFiles(), true);
    ZQT_CHECK("get files", ZQT_Joined(ZQ_GetClipboardFiles()),
              L"C:\\a.txt|C:\\\u4E2D.txt|" + longPath);
    // A list with nothing left after filtering fails just as an empty list does.
    ZQT_CHECK("no usable file", ZQ_SetClipboardFiles(ZQ_Array {ZQ_Any(1), ZQ_Any(L"")}), false);
    ZQT_CHECK("no files", ZQ_SetClipboardFiles(ZQ_Array()), false);
    ZQ_ClearClipboard();
    ZQT_CHECK("no files after clearing", ZQ_GetClipboardFiles().size(), 0u);

    // HTML: byte offsets of the fragment.
    const std::wstring fragment = L"<b>\u4E2D\u6587</b>";
    ZQT_CHECK("set HTML", ZQ_SetClipboardHTML(fragment, L"\u4E2D\u6587"), true);
    // The header counts bytes, so the text goes back to UTF-8 before offsets are used as indexes.
    const std::string html = WideToUtf8(ZQ_GetClipboardHTML());
    const std::string utf8 = WideToUtf8(fragment);
    ZQT_CHECK("header start", html.substr(0, 35),
              std::string("Version:0.9\r\nStartHTML:0000000105\r\n"));
    ZQT_CHECK("StartFragment 177", html.find("StartFragment:0000000177\r\n") != std::string::npos,
              true);
    char end[40];
    // The fragment is 3 + 6 + 4 = 13 bytes in UTF-8 but 9 characters wide, so the end is 190;
    // counting characters would give 186.
    snprintf(end, sizeof end, "EndFragment:%010d\r\n", static_cast<int>(177 + utf8.size()));
    ZQT_CHECK("EndFragment counts UTF-8 bytes", html.find(end) != std::string::npos, true);
    ZQT_CHECK("the fragment's byte range", html.substr(177, utf8.size()), utf8);
    // Offsets are padded to ten digits: a three-digit length gets seven zeros in front.
    ZQT_CHECK("EndHTML is the whole length",
              html.find("EndHTML:" + std::string(10 - std::to_string(html.size()).size(), '0')
                        + std::to_string(html.size()))
                  != std::string::npos,
              true);
    ZQT_CHECK("plain text beside it", ZQ_GetClipboardText(), L"\u4E2D\u6587");
    // Without the second argument, the plain text of the previous call must go as well.
    ZQT_CHECK("HTML without plain text", ZQ_SetClipboardHTML(L"x"), true);
    ZQT_CHECK("no plain text then", ZQ_ClipboardHasText(), false);
    // Registering the same name again returns the same format number, so this block lands where a
    // reader of that format looks.
    static const UINT htmlFormat = RegisterClipboardFormatW(L"HTML Format");
    ZQT_CHECK("unterminated HTML put", ZQT_PutRaw(htmlFormat, "Version:0.9", 11), true);
    // Asks for 12 characters although 11 were stored, so one stray character at the end would
    // show.
    ZQT_CHECK("unterminated HTML read", ZQ_GetClipboardHTML().substr(0, 12), L"Version:0.9");
    ZQ_ClearClipboard();
    ZQT_CHECK("no HTML", ZQ_GetClipboardHTML(), L"");

    // Images: no bitmap, no file; each bitmap one BMP file and nothing else.
    const std::vector<std::wstring> before = ZQT_TempZqFiles();
    ZQT_CHECK("no image", ZQ_GetClipboardImage(), L"");
    ZQT_CHECK("no file for no image", ZQT_TempZqFiles().size(), before.size());
    const std::wstring png = ZQT_TempFolder() + L"zqt_image.png";
    // Supplies a 6 by 4 image. The name starts with zqt_, so the zq_* listing does not count it.
    ZQ_CaptureSelect(png, 0, 0, 6, 4, false);
    ZQT_CHECK("set an image file", ZQ_SetClipboardImageFromFile(png), true);
    ZQT_CHECK("has an image", ZQ_ClipboardHasImage(), true);
    const std::wstring first = ZQ_GetClipboardImage();
    // Reading the same image again must create another file, not reuse the first path.
    const std::wstring second = ZQ_GetClipboardImage();
    const std::vector<std::wstring> after = ZQT_TempZqFiles();
    ZQT_CHECK("two files more", after.size(), before.size() + 2);
    std::wstring odd;
    for (const std::wstring &name : after) {
        // Files left from earlier are skipped. The length test comes first because size() - 4
        // would wrap around for shorter names.
        if (std::find(before.begin(), before.end(), name) == before.end()
            && (name.size() < 4 || name.substr(name.size() - 4) != L".bmp"))
            odd += name + L" ";
    }
    ZQT_CHECK("only .bmp files are new", odd, L"");
    ZQT_CHECK("two different files", first != second && !first.empty(), true);
    HANDLE file
        = CreateFileW(first.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    char head[2] = {0, 0};
    DWORD got = 0;
    ReadFile(file, head, 2, &got, NULL);
    BITMAPINFOHEADER info = {};
    // The BMP file header takes 14 bytes; the header with the dimensions follows it.
    SetFilePointer(file, 14, NULL, FILE_BEGIN);
    ReadFile(file, &info, sizeof info, &got, NULL);
    CloseHandle(file);
    ZQT_CHECK("a BMP file", std::string(head, 2), std::string("BM"));
    // The height must be positive, meaning rows stored from the bottom up; a top-down bitmap would
    // read 6x-4.
    ZQT_CHECK("of the image's size",
              std::to_wstring(info.biWidth) + L"x" + std::to_wstring(info.biHeight), L"6x4");
    DeleteFileW(first.c_str());
    DeleteFileW(second.c_str());
    ZQT_CHECK("the other name", ZQ_SetClipboardImage(png), true);
    DeleteFileW(png.c_str());
    // The path worked a moment ago, so only the deleted file can cause this failure.
    ZQT_CHECK("missing image file", ZQ_SetClipboardImageFromFile(png), false);
    ZQT_CHECK("empty image path", ZQ_SetClipboardImageFromFile(L""), false);

    // The runtime watches no clipboard, and says so.
    ZQT_CHECK("monitor not started", ZQ_StartClipboardMonitor(L"changed"), false);
    // Stopping succeeds even though no monitor was started.
    ZQT_CHECK("monitor stopped", ZQ_StopClipboardMonitor(), true);
}
