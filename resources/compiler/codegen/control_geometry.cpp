// ============================================================
// Control geometry, visibility, enabled and check state
// ============================================================
// Positions are relative to the control's parent, the way the designer places controls: a
// control at (10, 20) inside a group box reports 10 and 20. A window without parent reports
// screen coordinates.
static RECT ZQ_WindowRectInParent(HWND hwnd)
{
    RECT rect = {0, 0, 0, 0};
    if (!hwnd || !GetWindowRect(hwnd, &rect))
        return RECT {0, 0, 0, 0};
    // GetParent of a top-level window is its owner, which is no coordinate origin.
    HWND parent = (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : NULL;
    if (parent)
        MapWindowPoints(NULL, parent, reinterpret_cast<POINT *>(&rect), 2);
    return rect;
}

static int ZQ_GetX(HWND hwnd)
{
    return ZQ_WindowRectInParent(hwnd).left;
}

static int ZQ_GetY(HWND hwnd)
{
    return ZQ_WindowRectInParent(hwnd).top;
}

static int ZQ_GetWidth(HWND hwnd)
{
    RECT rect = {0, 0, 0, 0};
    if (!hwnd || !GetWindowRect(hwnd, &rect))
        return 0;
    return rect.right - rect.left;
}

static int ZQ_GetHeight(HWND hwnd)
{
    RECT rect = {0, 0, 0, 0};
    if (!hwnd || !GetWindowRect(hwnd, &rect))
        return 0;
    return rect.bottom - rect.top;
}

// Moves or resizes without touching the z-order or the activation.
static void ZQ_SetX(HWND hwnd, int x)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const RECT rect = ZQ_WindowRectInParent(hwnd);
    SetWindowPos(hwnd, NULL, x, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static void ZQ_SetY(HWND hwnd, int y)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const RECT rect = ZQ_WindowRectInParent(hwnd);
    SetWindowPos(hwnd, NULL, rect.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static void ZQ_SetWidth(HWND hwnd, int width)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    SetWindowPos(hwnd, NULL, 0, 0, width, ZQ_GetHeight(hwnd),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static void ZQ_SetHeight(HWND hwnd, int height)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    SetWindowPos(hwnd, NULL, 0, 0, ZQ_GetWidth(hwnd), height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// True only when the window and all its parents are visible.
static bool ZQ_IsVisible(HWND hwnd)
{
    return hwnd && IsWindowVisible(hwnd) != FALSE;
}

void ZQ_SetVisible(HWND hwnd, bool visible)
{
    if (hwnd)
        ShowWindow(hwnd, visible ? SW_SHOW : SW_HIDE);
}

bool ZQ_IsEnabled(HWND hwnd)
{
    return hwnd && IsWindowEnabled(hwnd) != FALSE;
}

// False when the handle is no window; else the requested state, shown at once.
bool ZQ_SetEnabled(HWND hwnd, bool enabled)
{
    if (!hwnd || !IsWindow(hwnd))
        return false;
    EnableWindow(hwnd, enabled ? TRUE : FALSE);
    RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return enabled;
}

// ---------- Check state ----------
// The owner-drawn check boxes and radio buttons of the ZQWin skin keep their logical state in
// the window property "ZQ_ZqwinCheckState" (absent: unchecked); "ZQ_ZqwinOdKind" marks them.
// States: 0 unchecked, 1 checked, 2 indeterminate.
static bool ZQ_IsOwnerDrawnCheck(HWND hwnd)
{
    return hwnd && GetPropW(hwnd, L"ZQ_ZqwinOdKind") != NULL;
}

int ZQ_GetCheckState(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return 0;
    if (ZQ_IsOwnerDrawnCheck(hwnd))
        return static_cast<int>(reinterpret_cast<intptr_t>(GetPropW(hwnd, L"ZQ_ZqwinCheckState")));
    return static_cast<int>(SendMessageW(hwnd, BM_GETCHECK, 0, 0));
}

static void ZQ_WriteCheckState(HWND hwnd, int state)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    if (ZQ_IsOwnerDrawnCheck(hwnd)) {
        if (state == 0)
            RemovePropW(hwnd, L"ZQ_ZqwinCheckState");
        else
            SetPropW(hwnd, L"ZQ_ZqwinCheckState",
                     reinterpret_cast<HANDLE>(static_cast<intptr_t>(state)));
        // The button does not repaint itself for a state it does not draw.
        InvalidateRect(hwnd, NULL, TRUE);
    }
    SendMessageW(hwnd, BM_SETCHECK, static_cast<WPARAM>(state), 0);
}

bool ZQ_IsChecked(HWND hwnd)
{
    return ZQ_GetCheckState(hwnd) == 1;
}

void ZQ_SetChecked(HWND hwnd, bool checked)
{
    ZQ_WriteCheckState(hwnd, checked ? 1 : 0);
}

// 5 gives the indeterminate state, -1 clears the box.
void ZQ_SetCheckState(HWND hwnd, int state)
{
    ZQ_WriteCheckState(hwnd, state < 0 ? 0 : (state > 2 ? 2 : state));
}

// The button type: the low four bits of the style.
static LONG_PTR ZQ_ButtonType(HWND hwnd)
{
    return GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK;
}

void ZQ_SetCheckBoxThreeState(HWND hwnd, bool threeState)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    const LONG_PTR type = style & BS_TYPEMASK;
    LONG_PTR newType = type;
    if (threeState && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX))
        newType = BS_AUTO3STATE;
    else if (!threeState && (type == BS_3STATE || type == BS_AUTO3STATE))
        newType = BS_AUTOCHECKBOX;
    SetWindowLongPtrW(hwnd, GWL_STYLE, (style & ~static_cast<LONG_PTR>(BS_TYPEMASK)) | newType);
    SendMessageW(hwnd, BM_SETSTYLE, static_cast<WPARAM>(newType), TRUE);
    SetWindowPos(hwnd, NULL, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWindow(hwnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

bool ZQ_IsCheckBoxThreeState(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return false;
    const LONG_PTR type = ZQ_ButtonType(hwnd);
    return type == BS_3STATE || type == BS_AUTO3STATE;
}

// 1 when the box stands on the right of the text.
static int ZQ_GetCheckAlign(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd))
        return 0;
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_RIGHTBUTTON) ? 1 : 0;
}

static void ZQ_SetCheckAlign(HWND hwnd, int align)
{
    if (!hwnd || !IsWindow(hwnd))
        return;
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    const LONG_PTR changed = align == 1 ? (style | BS_RIGHTBUTTON)
                                        : (style & ~static_cast<LONG_PTR>(BS_RIGHTBUTTON));
    SetWindowLongPtrW(hwnd, GWL_STYLE, changed);
    InvalidateRect(hwnd, NULL, TRUE);
}
