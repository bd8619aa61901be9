// ============================================================
// Clipboard: text, formats present, file lists
// ============================================================
std::wstring ZQ_GetClipboardText()
{
    return ZQ_GetClipboard();
}

bool ZQ_SetClipboardText(const std::wstring &text)
{
    return ZQ_SetClipboard(text);
}

bool ZQ_ClearClipboard()
{
    // A failure to open the clipboard reports false and leaves its contents as they were.
    if (!ZqOpenClipboardRetry())
        return false;
    const bool emptied = EmptyClipboard() != FALSE;
    CloseClipboard();
    return emptied;
}

bool ZQ_ClipboardHasText()
{
    // The availability calls work without opening the clipboard, so these checks need no matching
    // close.
    return IsClipboardFormatAvailable(CF_UNICODETEXT) || IsClipboardFormatAvailable(CF_TEXT);
}

bool ZQ_ClipboardHasImage()
{
    return IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_DIB);
}

bool ZQ_ClipboardHasFiles()
{
    return IsClipboardFormatAvailable(CF_HDROP) != FALSE;
}

// Each path as long as the list says it is: no fixed buffer cuts a long path.
ZQ_Array ZQ_GetClipboardFiles()
{
    ZQ_Array files;
    if (!OpenClipboard(NULL))
        return files;
    // The handle belongs to the clipboard: it is read before CloseClipboard and not freed here.
    HDROP drop = static_cast<HDROP>(GetClipboardData(CF_HDROP));
    if (drop) {
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, NULL, 0);
        for (UINT i = 0; i < count; ++i) {
            const UINT length = DragQueryFileW(drop, i, NULL, 0);
            // The reported length leaves out the terminator, so the buffer has one character more;
            // the resize below cuts it off again.
            std::wstring path(static_cast<size_t>(length) + 1, L'\0');
            const UINT got = DragQueryFileW(drop, i, &path[0], length + 1);
            path.resize(got <= length ? got : length);
            files.push_back(ZQ_Any(path));
        }
    }
    CloseClipboard();
    return files;
}

bool ZQ_SetClipboardFiles(const ZQ_Array &fa)
{
    std::vector<std::wstring> paths;
    for (const ZQ_Any &item : fa) {
        // Other types and empty strings are skipped; an empty entry would read as the end of the
        // list.
        if (item.type == ZQ_Any::TypeString && !item.strVal.empty())
            paths.push_back(item.strVal);
    }
    if (paths.empty())
        return false;
    // Starts at 1 for the extra null that closes the list. Paths of 4 and 5 characters give 1 + 5
    // + 6 = 12.
    size_t characters = 1;
    for (const std::wstring &path : paths)
        characters += path.size() + 1;
    // GHND zeroes the memory, so the DROPFILES fields not set below stay 0, and makes it movable,
    // as SetClipboardData requires.
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(wchar_t));
    BYTE *target = block ? static_cast<BYTE *>(GlobalLock(block)) : NULL;
    if (!target) {
        if (block)
            GlobalFree(block);
        return false;
    }
    DROPFILES *header = reinterpret_cast<DROPFILES *>(target);
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    wchar_t *list = reinterpret_cast<wchar_t *>(target + sizeof(DROPFILES));
    for (const std::wstring &path : paths) {
        // Copies the terminator too, since it separates one path from the next.
        memcpy(list, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
        list += path.size() + 1;
    }
    *list = L'\0';
    GlobalUnlock(block);
    if (!ZqOpenClipboardRetry()) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(CF_HDROP, block) != NULL;
    CloseClipboard();
    // After a successful SetClipboardData the system owns the block, so it is freed only on
    // failure.
    if (!set)
        GlobalFree(block);
    return set;
}
