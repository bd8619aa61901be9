// The layout support library: layout nodes (ownership, children, boxes) and, started with
// "show", a window whose three buttons a row of nodes lays out: 80, 60 and 80 wide, 30 high,
// 8 apart, the middle one growing, inside a padding of 10. It prints "ready" once they are in
// place, and lays them out again when the window changes size.

#define ZQT_SHOW_MAIN

#include "zq_driver_windows.h"

static intptr_t ZQT_Node(double width, double height)
{
    const intptr_t node = ZQ_Layout_CreateNode();
    ZQ_Layout_SetWidth(node, width);
    ZQ_Layout_SetHeight(node, height);
    return node;
}

static std::wstring ZQT_Box(intptr_t node)
{
    std::wstring text;
    for (const ZQ_Any &v : ZQ_Layout_GetBox(node))
        text += (text.empty() ? L"" : L",") + std::to_wstring(std::lround(v.toDouble()));
    return text;
}

// The row of the "show" mode, also what the cases compute.
static intptr_t ZQT_Row(intptr_t *a, intptr_t *b, intptr_t *c)
{
    const intptr_t root = ZQ_Layout_CreateNode();
    ZQ_Layout_SetDirection(root, 0);
    ZQ_Layout_SetAlignItems(root, 0);
    ZQ_Layout_SetPadding(root, 10, 10, 10, 10);
    *a = ZQT_Node(80, 30);
    *b = ZQT_Node(60, 30);
    *c = ZQT_Node(80, 30);
    ZQ_Layout_SetGrow(*b, 1);
    ZQ_Layout_SetMargin(*b, 0, 0, 0, 8);
    ZQ_Layout_SetMargin(*c, 0, 0, 0, 8);
    ZQ_Layout_InsertChild(root, *a);
    ZQ_Layout_InsertChild(root, *b);
    ZQ_Layout_InsertChild(root, *c);
    return root;
}

static void ZQT_Cases()
{
    intptr_t a = 0, b = 0, c = 0;
    const intptr_t root = ZQT_Row(&a, &b, &c);
    ZQT_CHECK("calculate", ZQ_Layout_Calculate(root, 400, 100), true);
    // 400 - 20 padding - 16 gaps - 220 = 144 to grow: the middle one is 204 wide.
    ZQT_CHECK("first box", ZQT_Box(a), L"10,10,80,30");
    ZQT_CHECK("growing box", ZQT_Box(b), L"98,10,204,30");
    ZQT_CHECK("last box", ZQT_Box(c), L"310,10,80,30");
    ZQT_CHECK("a child computes its root",
              ZQ_Layout_Calculate(b, 300, 100) && ZQT_Box(b) == L"98,10,104,30", true);
    ZQ_Layout_SetJustify(root, 3);
    ZQ_Layout_SetGrow(b, 0);
    ZQ_Layout_Calculate(root, 400, 100);
    ZQT_CHECK("space between", ZQT_Box(c), L"310,10,80,30");
    ZQT_CHECK("space between, middle", ZQT_Box(b), L"170,10,60,30");
    ZQ_Layout_SetDirection(root, 1);
    ZQ_Layout_SetJustify(root, 0);
    ZQ_Layout_SetAlignItems(root, 3);
    ZQ_Layout_SetMargin(b, 8, 0, 0, 0);
    ZQ_Layout_SetMargin(c, 8, 0, 0, 0);
    ZQ_Layout_Calculate(root, 400, 200);
    ZQT_CHECK("a stretched column keeps the set widths", ZQT_Box(c), L"10,86,80,30");

    // Ownership: a node has one parent, no cycles, only roots are freed.
    ZQT_CHECK("a child twice", ZQ_Layout_InsertChild(root, a), false);
    const intptr_t lone = ZQ_Layout_CreateNode();
    ZQT_CHECK("a node into itself", ZQ_Layout_InsertChild(lone, lone), false);
    ZQT_CHECK("a root into its own child", ZQ_Layout_InsertChild(a, root), false);
    ZQT_CHECK("free a child", ZQ_Layout_FreeNode(a), false);
    ZQT_CHECK("free the root", ZQ_Layout_FreeNode(root), true);
    ZQT_CHECK("its children are gone", ZQ_Layout_GetBox(b).size(), (size_t)0);
    ZQT_CHECK("set on a freed node", ZQ_Layout_SetWidth(c, 10), false);
    ZQT_CHECK("free it twice", ZQ_Layout_FreeNode(root), false);
    ZQT_CHECK("an unknown node's box", ZQ_Layout_GetBox(9999).size(), (size_t)0);
    ZQT_CHECK("bind to a missing window", ZQ_Layout_BindWindow(lone, 12345), false);
    ZQT_CHECK("apply to a missing window", ZQ_Layout_ApplyToWindow(lone, 0), false);
    ZQ_Layout_FreeNode(lone);
}

static intptr_t g_zqtRoot = 0;

static LRESULT CALLBACK ZQT_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SIZE && g_zqtRoot)
        ZQ_Layout_ApplyToWindow(g_zqtRoot, (intptr_t)hwnd);
    if (msg == WM_DESTROY)
        PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static int ZQT_Show()
{
    HWND window = ZQT_Window(L"ZQT_LayoutShow", ZQT_Proc, L"zqt layout",
                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 420, 160, NULL);
    intptr_t nodes[3];
    g_zqtRoot = ZQT_Row(&nodes[0], &nodes[1], &nodes[2]);
    for (int i = 0; i < 3; ++i) {
        HWND button = CreateWindowExW(0, L"BUTTON", std::to_wstring(i + 1).c_str(),
                                      WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window,
                                      (HMENU)(INT_PTR)(101 + i), GetModuleHandleW(NULL), NULL);
        ZQ_Layout_BindWindow(nodes[i], (intptr_t)button);
    }
    ZQ_Layout_ApplyToWindow(g_zqtRoot, (intptr_t)window);
    ZQT_ShowUntilClosed();
    return 0;
}
