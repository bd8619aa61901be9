// The common dialogs, each closed from outside with WM_CLOSE: the driver says which dialog it
// opens next ("value\topening\t<name>"), the test's inspector finds and closes it.

static std::wstring ZQT_Joined(const std::vector<ZQ_Any> &items)
{
    std::wstring text;
    for (const ZQ_Any &item : items)
        text += (text.empty() ? L"" : L"|") + item.toStr();
    return text;
}

// Flushed at once: the dialog that follows blocks the driver, and the test waits for this line
// in a pipe, where the C library holds output back.
static void ZQT_Opening(const wchar_t *name)
{
    ZQT_VALUE("opening", name);
    std::fflush(stdout);
}

static void ZQT_Cases()
{
    // The multi-select result buffer and the filter text, without a dialog.
    const wchar_t many[] = L"C:\\dir\0a.txt\0b.txt\0\u4E2D.txt\0\0";
    ZQT_CHECK("folder and three names", ZQT_Joined(ZQ_ParseMultiSelect(many, 30)),
              L"C:\\dir\\a.txt|C:\\dir\\b.txt|C:\\dir\\\u4E2D.txt");
    const wchar_t one[] = L"C:\\dir\\only.txt\0\0";
    ZQT_CHECK("a lone path", ZQT_Joined(ZQ_ParseMultiSelect(one, 17)), L"C:\\dir\\only.txt");
    ZQT_CHECK("nothing chosen", ZQ_ParseMultiSelect(L"\0\0", 2).size(), 0u);
    ZQT_CHECK("filter pairs end with two zeros", ZQ_DialogFilter(L"T|*.txt|A|*.*", 2),
              std::wstring(L"T\0*.txt\0A\0*.*\0\0", 16));

    ZQT_Opening(L"open");
    ZQT_CHECK("open closed", ZQ_OpenFileDialog(L"ZQT open", L"", L"T|*.txt|A|*.*", 1), L"");
    ZQT_Opening(L"save");
    ZQT_CHECK("save closed", ZQ_SaveFileDialog(L"ZQT save", L"C:\\", L"T|*.txt", L"name.txt"), L"");
    ZQT_Opening(L"multi");
    ZQT_CHECK("multi-select closed", ZQ_MultiSelectFileDialog(L"ZQT multi").size(), 0u);
    ZQT_Opening(L"folder");
    ZQT_CHECK("folder closed", ZQ_SelectDirectoryDialog(L"ZQT folder", L"", false), L"");
    // COM stays as the caller left it: uninitialised again after the dialog's own start.
    ZQT_CHECK("COM undone after the folder dialog", CoInitialize(NULL), S_OK);
    CoUninitialize();
    ZQT_Opening(L"colour");
    ZQT_CHECK("colour closed", ZQ_ColorDialog(0x123456), -1);
    ZQT_Opening(L"font");
    ZQT_CHECK("font closed", ZQ_FontDialog(L"Tahoma", 10), L"");
    ZQT_Opening(L"done");
}
