// Runtime of the mouse support library (鼠标操作库): pointer moves, clicks, drags and the
// wheel through SendInput, the pointer's position and the window under it, clicks posted
// straight into a window, and the pointer's limits.
//
// Coordinates are screen pixels; where a position is optional, -1 for both keeps the pointer
// where it is. Buttons: 0 left, 1 right, 2 middle.

namespace {

bool ZQ_Mouse_SendInputs(std::vector<INPUT> &inputs)
{
    return !inputs.empty()
        && SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT))
        == inputs.size();
}

INPUT ZQ_Mouse_Event(DWORD flags, LONG dx = 0, LONG dy = 0, DWORD data = 0)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.mouseData = data;
    input.mi.dwFlags = flags;
    return input;
}

DWORD ZQ_Mouse_DownFlag(intptr_t button)
{
    return button == 1 ? MOUSEEVENTF_RIGHTDOWN
        : button == 2  ? MOUSEEVENTF_MIDDLEDOWN
                       : MOUSEEVENTF_LEFTDOWN;
}

DWORD ZQ_Mouse_UpFlag(intptr_t button)
{
    return button == 1 ? MOUSEEVENTF_RIGHTUP
        : button == 2  ? MOUSEEVENTF_MIDDLEUP
                       : MOUSEEVENTF_LEFTUP;
}

// Moves the pointer first when a position is given.
bool ZQ_Mouse_MoveIfGiven(intptr_t x, intptr_t y)
{
    return (x == -1 && y == -1) || SetCursorPos(static_cast<int>(x), static_cast<int>(y));
}

bool ZQ_Mouse_Clicks(intptr_t x, intptr_t y, intptr_t button, int count)
{
    if (button < 0 || button > 2 || !ZQ_Mouse_MoveIfGiven(x, y))
        return false;
    std::vector<INPUT> inputs;
    for (int i = 0; i < count; ++i) {
        inputs.push_back(ZQ_Mouse_Event(ZQ_Mouse_DownFlag(button)));
        inputs.push_back(ZQ_Mouse_Event(ZQ_Mouse_UpFlag(button)));
    }
    return ZQ_Mouse_SendInputs(inputs);
}

std::wstring ZQ_Mouse_WindowText(HWND window, bool className)
{
    wchar_t text[512] = {};
    if (!window)
        return std::wstring();
    const int length
        = className ? GetClassNameW(window, text, 512) : GetWindowTextW(window, text, 512);
    return std::wstring(text, length > 0 ? length : 0);
}

} // namespace

bool ZQ_Mouse_Move(intptr_t x, intptr_t y)
{
    return SetCursorPos(static_cast<int>(x), static_cast<int>(y)) != FALSE;
}

// Moves by a distance in pixels (as a real mouse moves, pointer speed applies).
bool ZQ_Mouse_MoveBy(intptr_t dx, intptr_t dy)
{
    std::vector<INPUT> inputs {
        ZQ_Mouse_Event(MOUSEEVENTF_MOVE, static_cast<LONG>(dx), static_cast<LONG>(dy))};
    return ZQ_Mouse_SendInputs(inputs);
}

bool ZQ_Mouse_Click(intptr_t x = -1, intptr_t y = -1, intptr_t button = 0)
{
    return ZQ_Mouse_Clicks(x, y, button, 1);
}

void ZQ_Mouse_DoubleClick(intptr_t x = -1, intptr_t y = -1)
{
    ZQ_Mouse_Clicks(x, y, 0, 2);
}

void ZQ_Mouse_RightClick(intptr_t x = -1, intptr_t y = -1)
{
    ZQ_Mouse_Clicks(x, y, 1, 1);
}

bool ZQ_Mouse_MiddleClick(intptr_t x = -1, intptr_t y = -1)
{
    return ZQ_Mouse_Clicks(x, y, 2, 1);
}

bool ZQ_Mouse_Down(intptr_t button = 0)
{
    if (button < 0 || button > 2)
        return false;
    std::vector<INPUT> inputs {ZQ_Mouse_Event(ZQ_Mouse_DownFlag(button))};
    return ZQ_Mouse_SendInputs(inputs);
}

bool ZQ_Mouse_Up(intptr_t button = 0)
{
    if (button < 0 || button > 2)
        return false;
    std::vector<INPUT> inputs {ZQ_Mouse_Event(ZQ_Mouse_UpFlag(button))};
    return ZQ_Mouse_SendInputs(inputs);
}

// A press at one point, a move and the release at another.
bool ZQ_Mouse_Drag(intptr_t fromX, intptr_t fromY, intptr_t toX, intptr_t toY, intptr_t button = 0)
{
    if (button < 0 || button > 2 || !ZQ_Mouse_Move(fromX, fromY))
        return false;
    std::vector<INPUT> down {ZQ_Mouse_Event(ZQ_Mouse_DownFlag(button))};
    if (!ZQ_Mouse_SendInputs(down))
        return false;
    Sleep(20);
    const bool moved = ZQ_Mouse_Move(toX, toY);
    Sleep(20);
    std::vector<INPUT> up {ZQ_Mouse_Event(ZQ_Mouse_UpFlag(button))};
    return ZQ_Mouse_SendInputs(up) && moved;
}

// Notches of 120 turn the wheel by one step: positive up, negative down.
void ZQ_Mouse_Wheel(intptr_t amount)
{
    std::vector<INPUT> inputs {
        ZQ_Mouse_Event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(static_cast<LONG>(amount)))};
    ZQ_Mouse_SendInputs(inputs);
}

// Positive to the right, negative to the left.
bool ZQ_Mouse_HWheel(intptr_t amount)
{
    std::vector<INPUT> inputs {
        ZQ_Mouse_Event(MOUSEEVENTF_HWHEEL, 0, 0, static_cast<DWORD>(static_cast<LONG>(amount)))};
    return ZQ_Mouse_SendInputs(inputs);
}

// "x,y" on the screen.
std::wstring ZQ_Mouse_GetPosition()
{
    POINT point = {};
    GetCursorPos(&point);
    return std::to_wstring(point.x) + L"," + std::to_wstring(point.y);
}

intptr_t ZQ_Mouse_GetX()
{
    POINT point = {};
    GetCursorPos(&point);
    return point.x;
}

intptr_t ZQ_Mouse_GetY()
{
    POINT point = {};
    GetCursorPos(&point);
    return point.y;
}

// The window under the pointer (a control where one is there), 0 for none.
intptr_t ZQ_Mouse_WindowUnderCursor()
{
    POINT point = {};
    GetCursorPos(&point);
    return reinterpret_cast<intptr_t>(WindowFromPoint(point));
}

std::wstring ZQ_Mouse_WindowTitleUnderCursor()
{
    return ZQ_Mouse_WindowText(reinterpret_cast<HWND>(ZQ_Mouse_WindowUnderCursor()), false);
}

std::wstring ZQ_Mouse_WindowClassUnderCursor()
{
    return ZQ_Mouse_WindowText(reinterpret_cast<HWND>(ZQ_Mouse_WindowUnderCursor()), true);
}

bool ZQ_Mouse_IsButtonDown(intptr_t button = 0)
{
    if (button < 0 || button > 2)
        return false;
    int key = button == 1 ? VK_RBUTTON : button == 2 ? VK_MBUTTON : VK_LBUTTON;
    if (GetSystemMetrics(SM_SWAPBUTTON) && button < 2)
        key = key == VK_LBUTTON ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

// Shows or hides the pointer over this program's windows.
void ZQ_Mouse_ShowCursor(bool show)
{
    if (show) {
        while (ShowCursor(TRUE) < 0) { }
    } else {
        while (ShowCursor(FALSE) >= 0) { }
    }
}

// Keeps the pointer inside a rectangle of the screen until ZQ_Mouse_Unclip.
bool ZQ_Mouse_Clip(intptr_t left, intptr_t top, intptr_t right, intptr_t bottom)
{
    if (right <= left || bottom <= top)
        return false;
    const RECT area = {static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                       static_cast<LONG>(bottom)};
    return ClipCursor(&area) != FALSE;
}

bool ZQ_Mouse_Unclip()
{
    return ClipCursor(NULL) != FALSE;
}

intptr_t ZQ_Mouse_DoubleClickTime()
{
    return static_cast<intptr_t>(GetDoubleClickTime());
}

bool ZQ_Mouse_ButtonsSwapped()
{
    return GetSystemMetrics(SM_SWAPBUTTON) != 0;
}

// A click posted into a window at a point of its client area, without moving the pointer:
// the window's procedure sees it, wherever the window lies and whatever covers it.
bool ZQ_Mouse_PostClick(intptr_t window, intptr_t x, intptr_t y, intptr_t button = 0)
{
    HWND target = reinterpret_cast<HWND>(window);
    if (!target || !IsWindow(target) || button < 0 || button > 2)
        return false;
    const UINT down = button == 1 ? WM_RBUTTONDOWN : button == 2 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    const UINT up = button == 1 ? WM_RBUTTONUP : button == 2 ? WM_MBUTTONUP : WM_LBUTTONUP;
    const WPARAM held = button == 1 ? MK_RBUTTON : button == 2 ? MK_MBUTTON : MK_LBUTTON;
    const LPARAM at = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    return PostMessageW(target, WM_MOUSEMOVE, 0, at) && PostMessageW(target, down, held, at)
        && PostMessageW(target, up, 0, at);
}
