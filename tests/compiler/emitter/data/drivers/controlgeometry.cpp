// Control geometry, visibility, enabled and check state (section 23), on real controls of a
// window the driver creates.

static HWND ZQT_Child(const wchar_t *className, const wchar_t *text, DWORD style, int x, int y,
                      int w, int h, HWND parent)
{
    // WS_CHILD makes x and y count from the parent's client area, and destroying the parent
    // destroys the control as well.
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           NULL, GetModuleHandleW(NULL), NULL);
}

static std::wstring ZQT_Geometry(HWND hwnd)
{
    // Gives "x,y WxH", so one comparison covers all four values and shows when a setter changes
    // more than its own.
    return std::to_wstring(ZQ_GetX(hwnd)) + L"," + std::to_wstring(ZQ_GetY(hwnd)) + L" "
        + std::to_wstring(ZQ_GetWidth(hwnd)) + L"x" + std::to_wstring(ZQ_GetHeight(hwnd));
}

// The states a check box goes through, clicked three times.
static std::wstring ZQT_ClickCycle(HWND box)
{
    std::wstring states;
    for (int i = 0; i < 3; ++i) {
        // BM_CLICK is sent, not posted, so the new state can be read as soon as the call returns.
        SendMessageW(box, BM_CLICK, 0, 0);
        states += std::to_wstring(ZQ_GetCheckState(box));
    }
    return states;
}

static void ZQT_Cases()
{
    // A popup has no frame, and being visible it lets the controls on it count as visible too.
    const HWND main = CreateWindowExW(0, L"STATIC", L"main", WS_POPUP | WS_VISIBLE, 40, 30, 400,
                                      300, NULL, NULL, GetModuleHandleW(NULL), NULL);
    const HWND group = ZQT_Child(L"BUTTON", L"group", BS_GROUPBOX, 50, 60, 200, 150, main);
    // The parent is the group box, not the main window. On the screen the button lies at 40 + 50 +
    // 10 = 100 across and 30 + 60 + 20 = 110 down, but 10,20 is expected.
    const HWND button = ZQT_Child(L"BUTTON", L"b", BS_PUSHBUTTON, 10, 20, 80, 25, group);

    // Geometry relative to the parent.
    ZQT_CHECK("control in a group box", ZQT_Geometry(button), L"10,20 80x25");
    ZQT_CHECK("the group box in the window", ZQT_Geometry(group), L"50,60 200x150");
    ZQT_CHECK("a window without parent: screen coordinates", ZQT_Geometry(main), L"40,30 400x300");
    // The four setters work on the same button one after the other, so each expected text carries
    // the changes of those before it.
    ZQ_SetWidth(button, 120);
    ZQT_CHECK("SetWidth keeps the position", ZQT_Geometry(button), L"10,20 120x25");
    ZQ_SetHeight(button, 33);
    ZQT_CHECK("SetHeight keeps the position", ZQT_Geometry(button), L"10,20 120x33");
    ZQ_SetX(button, 30);
    ZQT_CHECK("SetX keeps y and size", ZQT_Geometry(button), L"30,20 120x33");
    ZQ_SetY(button, 5);
    ZQT_CHECK("SetY keeps x and size", ZQT_Geometry(button), L"30,5 120x33");
    // A made-up value that no create call returned. The getters have to answer it with zeros, and
    // the setters have to leave it alone.
    const HWND notWindow = reinterpret_cast<HWND>(static_cast<intptr_t>(0x7FFF0));
    ZQT_CHECK("no window", ZQT_Geometry(notWindow), L"0,0 0x0");
    ZQ_SetX(notWindow, 5);

    // Visibility and input.
    const HWND page = ZQT_Child(L"STATIC", L"", 0, 0, 0, 100, 100, main);
    const HWND onPage = ZQT_Child(L"BUTTON", L"p", BS_PUSHBUTTON, 1, 1, 20, 20, page);
    ZQT_CHECK("visible control on a visible page", ZQ_IsVisible(onPage), true);
    // Only the page is hidden. The button keeps its own visible style, so the answer has to take
    // the parents into account.
    ZQ_SetVisible(page, false);
    ZQT_CHECK("visible control on a hidden page", ZQ_IsVisible(onPage), false);
    ZQ_SetVisible(page, true);
    ZQT_CHECK("shown again", ZQ_IsVisible(onPage), true);
    ZQT_CHECK("SetEnabled false returns false", ZQ_SetEnabled(button, false), false);
    ZQT_CHECK("disabled", ZQ_IsEnabled(button), false);
    ZQT_CHECK("SetEnabled true returns true", ZQ_SetEnabled(button, true), true);
    ZQT_CHECK("enabled", ZQ_IsEnabled(button), true);
    const HWND gone = ZQT_Child(L"BUTTON", L"x", BS_PUSHBUTTON, 0, 0, 10, 10, main);
    DestroyWindow(gone);
    // The result is the state reached, not the one asked for: enabling a window that is gone gives
    // false.
    ZQT_CHECK("SetEnabled on a destroyed window", ZQ_SetEnabled(gone, true), false);
    ZQT_CHECK("a destroyed window is not visible", ZQ_IsVisible(gone), false);

    // Check state of a native check box.
    const HWND box = ZQT_Child(L"BUTTON", L"c", BS_AUTOCHECKBOX, 10, 200, 100, 20, main);
    ZQT_CHECK("an automatic check box is not three-state", ZQ_IsCheckBoxThreeState(box), false);
    ZQ_SetChecked(box, true);
    ZQT_CHECK("SetChecked", ZQ_IsChecked(box), true);
    // The box starts checked, so the first two clicks give 0 and 1. The third click is made but
    // cut from the comparison.
    ZQT_CHECK("two clicks of a two-state box", ZQT_ClickCycle(box).substr(0, 2), L"01");
    ZQ_SetCheckBoxThreeState(box, true);
    ZQT_CHECK("switched to three states", ZQ_IsCheckBoxThreeState(box), true);
    // Starting from 0, the three clicks give 1, 2 and 0 again, which reads "120".
    ZQ_SetCheckState(box, 0);
    ZQT_CHECK("a click cycles through three states", ZQT_ClickCycle(box), L"120");
    // Values outside 0 to 2 are brought to the nearer end: 5 becomes 2, and -1 below becomes 0.
    ZQ_SetCheckState(box, 5);
    ZQT_CHECK("SetCheckState 5 is indeterminate", ZQ_GetCheckState(box), 2);
    ZQT_CHECK("indeterminate is not checked", ZQ_IsChecked(box), false);
    ZQ_SetCheckState(box, -1);
    ZQT_CHECK("SetCheckState -1 clears", ZQ_GetCheckState(box), 0);
    ZQ_SetCheckBoxThreeState(box, false);
    ZQT_CHECK("switched back", ZQ_IsCheckBoxThreeState(box), false);
    // Button types are numbers in the low bits of the style, not separate flags, so the mask has
    // to be applied before comparing.
    ZQT_CHECK("back to an automatic check box",
              static_cast<int>(GetWindowLongPtrW(box, GWL_STYLE) & BS_TYPEMASK),
              static_cast<int>(BS_AUTOCHECKBOX));
    const HWND push = ZQT_Child(L"BUTTON", L"q", BS_PUSHBUTTON, 0, 0, 10, 10, main);
    // Only check boxes may change their type; otherwise a push button would turn into a check box
    // here.
    ZQ_SetCheckBoxThreeState(push, true);
    ZQT_CHECK("a push button stays one", ZQ_IsCheckBoxThreeState(push), false);

    ZQT_CHECK("check box on the left", ZQ_GetCheckAlign(box), 0);
    ZQ_SetCheckAlign(box, 1);
    ZQT_CHECK("check box on the right", ZQ_GetCheckAlign(box), 1);
    ZQ_SetCheckAlign(box, 2);
    ZQT_CHECK("any other value: on the left again", ZQ_GetCheckAlign(box), 0);

    // An owner-drawn check box of the ZQWin skin: the state is the window property's.
    const HWND drawn = ZQT_Child(L"BUTTON", L"o", BS_OWNERDRAW, 10, 230, 100, 20, main);
    // The property marks the button as a check box of the skin. Windows keeps no check state for
    // an owner-drawn button, so the module has to.
    SetPropW(drawn, L"ZQ_ZqwinOdKind", reinterpret_cast<HANDLE>(static_cast<intptr_t>(2)));
    ZQT_CHECK("owner-drawn, no state yet", ZQ_GetCheckState(drawn), 0);
    ZQ_SetCheckState(drawn, 2);
    ZQT_CHECK("owner-drawn indeterminate", ZQ_GetCheckState(drawn), 2);
    ZQT_CHECK("kept in the property",
              static_cast<int>(reinterpret_cast<intptr_t>(GetPropW(drawn, L"ZQ_ZqwinCheckState"))),
              2);
    // Written past ZQ_SetCheckState, so the getter must read the property on each call and not a
    // copy of its own.
    SetPropW(drawn, L"ZQ_ZqwinCheckState", reinterpret_cast<HANDLE>(static_cast<intptr_t>(1)));
    ZQT_CHECK("a state the skin wrote (a click)", ZQ_IsChecked(drawn), true);
    ZQ_SetChecked(drawn, false);
    // State 0 is stored as no property at all, which reads the same as a box that never had a
    // state.
    ZQT_CHECK("unchecked removes the property", GetPropW(drawn, L"ZQ_ZqwinCheckState") == NULL,
              true);
    ZQT_CHECK("owner-drawn unchecked", ZQ_GetCheckState(drawn), 0);

    ZQT_CHECK("check state of no window", ZQ_GetCheckState(notWindow), 0);
    ZQ_SetCheckBoxThreeState(notWindow, true);
    ZQ_SetCheckAlign(notWindow, 1);
    ZQT_CHECK("check align of no window", ZQ_GetCheckAlign(notWindow), 0);
    // Takes the group box, the page and all the other controls down with it.
    DestroyWindow(main);
}
