// Runtime of the keyboard support library (键盘操作库): key presses and text sent through
// SendInput to the window that has the focus, key states and key names.
//
// Keys are virtual-key codes (#键A, #回车, #Ctrl ...). Text goes as Unicode characters, so it
// reaches the focused window whatever its keyboard layout; a line break is sent as Enter.

namespace {

INPUT ZQ_Keyboard_KeyInput(int key, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(key);
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_DIVIDE:
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
        break;
    default:
        break;
    }
    return input;
}

bool ZQ_Keyboard_Send(std::vector<INPUT> &inputs)
{
    if (inputs.empty())
        return true;
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT))
        == inputs.size();
}

bool ZQ_Keyboard_ValidKey(intptr_t key)
{
    return key > 0 && key < 0xFF;
}

// The virtual key of one name of a key combination ("Ctrl", "Shift", "A", "F5", "Enter" ...).
int ZQ_Keyboard_KeyOfName(std::wstring name)
{
    for (wchar_t &c : name)
        c = static_cast<wchar_t>(towupper(c));
    struct Named
    {
        const wchar_t *name;
        int key;
    };
    static const Named names[] = {
        {L"CTRL", VK_CONTROL},
        {L"CONTROL", VK_CONTROL},
        {L"ALT", VK_MENU},
        {L"SHIFT", VK_SHIFT},
        {L"WIN", VK_LWIN},
        {L"ENTER", VK_RETURN},
        {L"RETURN", VK_RETURN},
        {L"ESC", VK_ESCAPE},
        {L"ESCAPE", VK_ESCAPE},
        {L"TAB", VK_TAB},
        {L"SPACE", VK_SPACE},
        {L"BACKSPACE", VK_BACK},
        {L"DELETE", VK_DELETE},
        {L"DEL", VK_DELETE},
        {L"INSERT", VK_INSERT},
        {L"HOME", VK_HOME},
        {L"END", VK_END},
        {L"PAGEUP", VK_PRIOR},
        {L"PAGEDOWN", VK_NEXT},
        {L"LEFT", VK_LEFT},
        {L"RIGHT", VK_RIGHT},
        {L"UP", VK_UP},
        {L"DOWN", VK_DOWN},
        {L"CAPSLOCK", VK_CAPITAL},
        {L"PRINTSCREEN", VK_SNAPSHOT},
    };
    for (const Named &n : names) {
        if (name == n.name)
            return n.key;
    }
    if (name.size() == 1
        && ((name[0] >= L'A' && name[0] <= L'Z') || (name[0] >= L'0' && name[0] <= L'9')))
        return name[0];
    if (name.size() >= 2 && name[0] == L'F') {
        const int n = _wtoi(name.c_str() + 1);
        if (n >= 1 && n <= 24)
            return VK_F1 + n - 1;
    }
    return 0;
}

} // namespace

void ZQ_Keyboard_KeyDown(intptr_t key)
{
    if (!ZQ_Keyboard_ValidKey(key))
        return;
    std::vector<INPUT> inputs {ZQ_Keyboard_KeyInput(static_cast<int>(key), false)};
    ZQ_Keyboard_Send(inputs);
}

void ZQ_Keyboard_KeyUp(intptr_t key)
{
    if (!ZQ_Keyboard_ValidKey(key))
        return;
    std::vector<INPUT> inputs {ZQ_Keyboard_KeyInput(static_cast<int>(key), true)};
    ZQ_Keyboard_Send(inputs);
}

// Presses and releases a key.
bool ZQ_Keyboard_Press(intptr_t key)
{
    if (!ZQ_Keyboard_ValidKey(key))
        return false;
    std::vector<INPUT> inputs {ZQ_Keyboard_KeyInput(static_cast<int>(key), false),
                               ZQ_Keyboard_KeyInput(static_cast<int>(key), true)};
    return ZQ_Keyboard_Send(inputs);
}

// Types the text into the window that has the focus.
void ZQ_Keyboard_TypeText(const std::wstring &text)
{
    std::vector<INPUT> inputs;
    inputs.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        if (c == L'\n' || c == L'\r') {
            inputs.push_back(ZQ_Keyboard_KeyInput(VK_RETURN, false));
            inputs.push_back(ZQ_Keyboard_KeyInput(VK_RETURN, true));
            continue;
        }
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = c;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        inputs.push_back(input);
        input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    ZQ_Keyboard_Send(inputs);
}

// A modifier held while a key is pressed (组合键(#Ctrl, #键C)).
void ZQ_Keyboard_Combo(intptr_t modifier, intptr_t key)
{
    if (!ZQ_Keyboard_ValidKey(modifier) || !ZQ_Keyboard_ValidKey(key))
        return;
    std::vector<INPUT> inputs {ZQ_Keyboard_KeyInput(static_cast<int>(modifier), false),
                               ZQ_Keyboard_KeyInput(static_cast<int>(key), false),
                               ZQ_Keyboard_KeyInput(static_cast<int>(key), true),
                               ZQ_Keyboard_KeyInput(static_cast<int>(modifier), true)};
    ZQ_Keyboard_Send(inputs);
}

// A combination written as text, such as "Ctrl+Shift+S": the keys are pressed in order and
// released backwards. False for a name that is no key.
bool ZQ_Keyboard_SendChord(const std::wstring &chord)
{
    std::vector<int> keys;
    size_t start = 0;
    while (start <= chord.size()) {
        size_t plus = chord.find(L'+', start);
        if (plus == start && plus + 1 < chord.size() && chord[plus + 1] == L'+')
            ++plus; // "Ctrl++" names the plus key itself
        const std::wstring part
            = chord.substr(start, plus == std::wstring::npos ? std::wstring::npos : plus - start);
        const int key = part == L"+" ? VK_OEM_PLUS : ZQ_Keyboard_KeyOfName(part);
        if (key == 0)
            return false;
        keys.push_back(key);
        if (plus == std::wstring::npos)
            break;
        start = plus + 1;
    }
    if (keys.empty())
        return false;
    std::vector<INPUT> inputs;
    for (const int key : keys)
        inputs.push_back(ZQ_Keyboard_KeyInput(key, false));
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
        inputs.push_back(ZQ_Keyboard_KeyInput(*it, true));
    return ZQ_Keyboard_Send(inputs);
}

// True while the key is held down, whichever program has the focus.
bool ZQ_Keyboard_IsDown(intptr_t key)
{
    return ZQ_Keyboard_ValidKey(key) && (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0;
}

bool ZQ_Keyboard_CapsLockOn()
{
    return (GetKeyState(VK_CAPITAL) & 1) != 0;
}

bool ZQ_Keyboard_NumLockOn()
{
    return (GetKeyState(VK_NUMLOCK) & 1) != 0;
}

// The name of a key on this keyboard ("A", "Enter" ...); empty for a code without a name.
std::wstring ZQ_Keyboard_KeyName(intptr_t key)
{
    if (!ZQ_Keyboard_ValidKey(key))
        return std::wstring();
    const INPUT input = ZQ_Keyboard_KeyInput(static_cast<int>(key), false);
    LONG code = static_cast<LONG>(input.ki.wScan) << 16;
    if (input.ki.dwFlags & KEYEVENTF_EXTENDEDKEY)
        code |= 1 << 24;
    wchar_t name[64] = {};
    const int length = GetKeyNameTextW(code, name, 64);
    return std::wstring(name, length > 0 ? length : 0);
}
