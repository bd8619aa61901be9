// Filling and checking a shown tree view under wine: 10,000 ZQ_TreeView_AddChild calls under a
// root (an item without children does not expand, so the children are added folded), then
// ZQ_TreeView_CheckAll with synchronisation on, and ZQ_TreeView_UncheckAll once the root is
// expanded and its children shown; each timed in milliseconds.

static LRESULT CALLBACK ZQT_BenchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static double ZQT_Ms(const LARGE_INTEGER &from, const LARGE_INTEGER &to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (double)(to.QuadPart - from.QuadPart) * 1000.0 / (double)frequency.QuadPart;
}

static void ZQT_Cases()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ZQT_BenchProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"ZQT_BenchTop";
    RegisterClassW(&wc);
    const HWND main
        = CreateWindowExW(0, L"ZQT_BenchTop", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                          600, NULL, NULL, GetModuleHandleW(NULL), NULL);
    const HWND tree = CreateWindowExW(0, WC_TREEVIEWW, L"",
                                      WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES
                                          | TVS_LINESATROOT | TVS_CHECKBOXES,
                                      0, 0, 380, 560, main, NULL, GetModuleHandleW(NULL), NULL);
    const HTREEITEM root = ZQ_TreeView_AddRoot(tree, L"root");
    ZQ_TreeView_Expand(tree, root);
    UpdateWindow(tree);

    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    int added = 0;
    for (int i = 0; i < 10000; ++i) {
        if (ZQ_TreeView_AddChild(tree, root, L"child " + std::to_wstring(i)))
            ++added;
    }
    QueryPerformanceCounter(&end);
    ZQT_VALUE("added", added);
    ZQT_VALUE("addChildMs", ZQT_Ms(start, end));

    ZQ_TreeView_SetAutoSyncCheckbox(tree, true);
    QueryPerformanceCounter(&start);
    ZQ_TreeView_CheckAll(tree);
    QueryPerformanceCounter(&end);
    ZQT_VALUE("checkAllMs", ZQT_Ms(start, end));
    ZQT_VALUE("checked", (int)ZQ_TreeView_GetAllChecked(tree).size());

    // The tree lays out every expanded item; writing a state to one of them costs more.
    ZQ_TreeView_Expand(tree, root);
    UpdateWindow(tree);
    QueryPerformanceCounter(&start);
    ZQ_TreeView_UncheckAll(tree);
    QueryPerformanceCounter(&end);
    ZQT_VALUE("uncheckAllExpandedMs", ZQT_Ms(start, end));
    ZQT_VALUE("expandedItems", ZQ_TreeView_IsExpanded(tree, root) ? added + 1 : 0);
    ZQT_VALUE("stillChecked", (int)ZQ_TreeView_GetAllChecked(tree).size());
    DestroyWindow(main);
}
