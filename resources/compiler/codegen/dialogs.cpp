// ============================================================
// Common dialogs: files, folders
// ============================================================
// "描述|模式|..." as the system wants it: "|" turned into zero characters, and extra zeros
// so that the list ends with two.
static std::wstring ZQ_DialogFilter(const std::wstring &filter, size_t extraZeros)
{
    std::wstring list = filter;
    std::replace(list.begin(), list.end(), L'|', L'\0');
    // For "Text|*.txt" the two strings now have a zero between them. The terminator of c_str()
    // adds one more zero, so even one extra is enough when the filter does not end with a bar.
    list.append(extraZeros, L'\0');
    return list;
}

// Returns the chosen path, or an empty string when the user cancels or the dialog fails; the two
// cases look the same to the caller.
std::wstring ZQ_OpenFileDialog(const std::wstring &title = L"\u6253\u5F00\u6587\u4EF6",
                               const std::wstring &initialDir = L"",
                               const std::wstring &filter = L"\u6240\u6709\u6587\u4EF6 (*.*)|*.*",
                               int filterIndex = 0)
{
    // Must stay a named local: the dialog structure holds only a pointer into it until the call
    // returns.
    const std::wstring filters = ZQ_DialogFilter(filter, 2);
    // The dialog reads this buffer as the initial file name, so it has to start with a zero to
    // open with none.
    wchar_t file[MAX_PATH] = {0};
    OPENFILENAMEW dialog;
    memset(&dialog, 0, sizeof(dialog));
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = GetActiveWindow();
    dialog.lpstrFilter = filters.c_str();
    // The system counts filters from 1 and the parameter from 0, so the default 0 selects the
    // first pair.
    dialog.nFilterIndex = static_cast<DWORD>(filterIndex + 1);
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title.empty() ? NULL : title.c_str();
    dialog.lpstrInitialDir = initialDir.empty() ? NULL : initialDir.c_str();
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
    return GetOpenFileNameW(&dialog) ? std::wstring(file) : std::wstring();
}

std::wstring ZQ_SaveFileDialog(const std::wstring &title = L"\u4FDD\u5B58\u6587\u4EF6",
                               const std::wstring &initialDir = L"",
                               const std::wstring &filter = L"\u6240\u6709\u6587\u4EF6 (*.*)|*.*",
                               const std::wstring &defaultFileName = L"",
                               bool confirmOverwrite = true)
{
    const std::wstring filters = ZQ_DialogFilter(filter, 2);
    wchar_t file[MAX_PATH] = {0};
    // Copies at most MAX_PATH - 1 characters into the zeroed buffer, so the last zero stays as
    // terminator and a longer name is cut.
    wcsncpy(file, defaultFileName.c_str(), MAX_PATH - 1);
    OPENFILENAMEW dialog;
    memset(&dialog, 0, sizeof(dialog));
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = GetActiveWindow();
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title.empty() ? NULL : title.c_str();
    dialog.lpstrInitialDir = initialDir.empty() ? NULL : initialDir.c_str();
    dialog.Flags = OFN_NOCHANGEDIR | (confirmOverwrite ? OFN_OVERWRITEPROMPT : 0);
    return GetSaveFileNameW(&dialog) ? std::wstring(file) : std::wstring();
}

// COM is undone only when this call started it: after a failed CoInitialize it is not ours.
std::wstring ZQ_SelectDirectoryDialog(const std::wstring &title = L"\u9009\u62E9\u76EE\u5F55",
                                      const std::wstring &initialDir = L"",
                                      bool showNewFolderButton = true)
{
    (void)initialDir;
    // The new dialog style chosen below needs COM on this thread.
    const HRESULT init = CoInitialize(NULL);
    wchar_t path[MAX_PATH] = {0};
    BROWSEINFOW browse;
    memset(&browse, 0, sizeof(browse));
    browse.hwndOwner = GetActiveWindow();
    browse.pszDisplayName = path;
    browse.lpszTitle = title.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE
        | (showNewFolderButton ? 0 : BIF_NONEWFOLDERBUTTON);
    std::wstring result;
    LPITEMIDLIST chosen = SHBrowseForFolderW(&browse);
    if (chosen) {
        wchar_t folder[MAX_PATH] = {0};
        // The buffer in pszDisplayName receives only the folder's display name; the full path has
        // to come from the item list.
        if (SHGetPathFromIDListW(chosen, folder))
            result = folder;
        // The caller owns the returned item list and frees it with the COM allocator.
        CoTaskMemFree(chosen);
    }
    // S_FALSE, when COM was already running on this thread, is a success too and needs its
    // matching CoUninitialize.
    if (SUCCEEDED(init))
        CoUninitialize();
    return result;
}

// ============================================================
// Common dialogs: colour, font, several files
// ============================================================
int ZQ_ColorDialog(int initialColor = 0xFFFFFF)
{
    // Static, so the custom colours the user defines stay available in later calls until the
    // program ends.
    static COLORREF custom[16] = {0};
    CHOOSECOLORW dialog;
    memset(&dialog, 0, sizeof(dialog));
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = GetActiveWindow();
    // A COLORREF is 0x00BBGGRR, red in the lowest byte. The mask clears the top byte, so -1 comes
    // in as white, 0xFFFFFF.
    dialog.rgbResult = static_cast<COLORREF>(initialColor) & 0xFFFFFF;
    dialog.lpCustColors = custom;
    dialog.Flags = CC_FULLOPEN | CC_RGBINIT;
    // -1 can mean "no choice" because a colour, with its top byte zero, is never negative.
    return ChooseColorW(&dialog) ? static_cast<int>(dialog.rgbResult) : -1;
}

std::wstring ZQ_FontDialog(const std::wstring &initialFontName = L"", int initialSize = 12,
                           const std::wstring &title = L"\u9009\u62E9\u5B57\u4F53")
{
    (void)title;
    LOGFONTW font;
    memset(&font, 0, sizeof(font));
    wcsncpy(font.lfFaceName, initialFontName.c_str(), LF_FACESIZE - 1);
    HDC screen = GetDC(NULL);
    // Points to pixels: 12 points at 96 dots per inch give 12 * 96 / 72 = 16, stored as -16. The
    // negative sign asks for character height rather than cell height. 96 stands in when there is
    // no screen context.
    font.lfHeight = -MulDiv(initialSize, screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96, 72);
    if (screen)
        ReleaseDC(NULL, screen);
    CHOOSEFONTW dialog;
    memset(&dialog, 0, sizeof(dialog));
    dialog.lStructSize = sizeof(dialog);
    dialog.lpLogFont = &font;
    dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    // Only the face name is returned; a size or style picked in the dialog is not passed on.
    return ChooseFontW(&dialog) ? std::wstring(font.lfFaceName) : std::wstring();
}

// The result buffer of a multiple choice: "path\0\0" for one file, "folder\0name\0name\0\0"
// for several.
static std::vector<ZQ_Any> ZQ_ParseMultiSelect(const wchar_t *buffer, size_t size)
{
    std::vector<ZQ_Any> paths;
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (size_t i = 0; i < size; ++i) {
        if (buffer[i] != L'\0')
            continue;
        // An empty part means two zeros in a row, the end of the list. A buffer that starts with a
        // zero therefore gives no parts.
        if (i == start)
            break;
        parts.push_back(std::wstring(buffer + start, i - start));
        start = i + 1;
    }
    if (parts.size() == 1) {
        paths.push_back(ZQ_Any(parts[0]));
    } else {
        // The first part is the folder: "C:\data", "a.txt", "b.txt" give "C:\data\a.txt" and
        // "C:\data\b.txt". With no parts the loop does not run and the result is empty.
        for (size_t i = 1; i < parts.size(); ++i)
            paths.push_back(ZQ_Any(parts[0] + L"\\" + parts[i]));
    }
    return paths;
}

std::vector<ZQ_Any> ZQ_MultiSelectFileDialog(
    const std::wstring &title = L"\u9009\u62E9\u6587\u4EF6", const std::wstring &initialDir = L"",
    const std::wstring &filter = L"\u6240\u6709\u6587\u4EF6 (*.*)|*.*|")
{
    // One extra zero suffices: the default filter ends with a bar, which itself becomes a zero.
    const std::wstring filters = ZQ_DialogFilter(filter, 1);
    // All chosen names share this buffer, so it is far larger than MAX_PATH. A selection that does
    // not fit makes the call fail, and the result is empty.
    std::vector<wchar_t> buffer(65536, L'\0');
    OPENFILENAMEW dialog;
    memset(&dialog, 0, sizeof(dialog));
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = g_hWndMain;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    dialog.lpstrTitle = title.empty() ? NULL : title.c_str();
    dialog.lpstrInitialDir = initialDir.empty() ? NULL : initialDir.c_str();
    // OFN_EXPLORER goes with the multiple choice: it makes the dialog separate the names by zeros,
    // which ZQ_ParseMultiSelect relies on. Without it they would be separated by spaces.
    dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    if (!GetOpenFileNameW(&dialog))
        return std::vector<ZQ_Any>();
    return ZQ_ParseMultiSelect(buffer.data(), buffer.size());
}
