// ============================================================
// Network status
// ============================================================
#ifndef INTERNET_CONNECTION_MODEM
#define INTERNET_CONNECTION_MODEM 0x01
#endif
#ifndef INTERNET_CONNECTION_LAN
#define INTERNET_CONNECTION_LAN 0x02
#endif

// InternetGetConnectedState from the system folder's wininet.dll: the WinINet header cannot
// stand beside WinHTTP's, and a wininet.dll beside the program must not be the one loaded.
static bool ZQ_InternetConnectedState(DWORD *flags)
{
    typedef BOOL(WINAPI * ConnectedStateFn)(LPDWORD, DWORD);
    static ConnectedStateFn connectedState = NULL;
    static bool looked = false;
    if (!looked) {
        wchar_t folder[MAX_PATH] = {0};
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length > 0 && length < MAX_PATH) {
            const std::wstring dll = std::wstring(folder) + L"\\wininet.dll";
            HMODULE module = LoadLibraryExW(dll.c_str(), NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
            if (module)
                connectedState = reinterpret_cast<ConnectedStateFn>(
                    reinterpret_cast<void *>(GetProcAddress(module, "InternetGetConnectedState")));
        }
        looked = true;
    }
    DWORD state = 0;
    const bool connected = connectedState && connectedState(&state, 0) != FALSE;
    if (flags)
        *flags = state;
    return connected;
}

bool ZQ_IsNetworkConnected()
{
    return ZQ_InternetConnectedState(NULL);
}

std::wstring ZQ_GetNetworkStatus()
{
    DWORD flags = 0;
    if (!ZQ_InternetConnectedState(&flags))
        return L"\u672a\u8fde\u63a5";
    if (flags & INTERNET_CONNECTION_LAN)
        return L"\u5c40\u57df\u7f51";
    if (flags & INTERNET_CONNECTION_MODEM)
        return L"\u62e8\u53f7";
    return L"\u5df2\u8fde\u63a5";
}

// The reply time in milliseconds of one ICMP echo, -1 for no answer.
int ZQ_Ping(const std::wstring &host, int timeout = 1000)
{
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return -1;
    int result = -1;
    HANDLE icmp = IcmpCreateFile();
    if (icmp != INVALID_HANDLE_VALUE) {
        std::string name;
        for (wchar_t c : host)
            name += static_cast<char>(c);
        addrinfo hints;
        memset(&hints, 0, sizeof(hints));
        hints.ai_family = AF_INET;
        addrinfo *found = NULL;
        if (!name.empty() && getaddrinfo(name.c_str(), NULL, &hints, &found) == 0 && found) {
            const IPAddr address
                = reinterpret_cast<const sockaddr_in *>(found->ai_addr)->sin_addr.s_addr;
            char data[32] = "PingTest";
            std::vector<unsigned char> reply(sizeof(ICMP_ECHO_REPLY) + sizeof(data) + 8);
            const DWORD replies = IcmpSendEcho(
                icmp, address, data, sizeof(data), NULL, reply.data(),
                static_cast<DWORD>(reply.size()), static_cast<DWORD>(timeout < 0 ? 0 : timeout));
            const ICMP_ECHO_REPLY *echo = reinterpret_cast<const ICMP_ECHO_REPLY *>(reply.data());
            if (replies > 0 && echo->Status == IP_SUCCESS)
                result = static_cast<int>(echo->RoundTripTime);
            freeaddrinfo(found);
        }
        IcmpCloseHandle(icmp);
    }
    WSACleanup();
    return result;
}

// ============================================================
// Input simulation
// ============================================================
void ZQ_SendKey(int vkCode, bool down = true, bool up = true)
{
    INPUT inputs[2];
    memset(inputs, 0, sizeof(inputs));
    UINT count = 0;
    if (down) {
        inputs[count].type = INPUT_KEYBOARD;
        inputs[count].ki.wVk = static_cast<WORD>(vkCode);
        ++count;
    }
    if (up) {
        inputs[count].type = INPUT_KEYBOARD;
        inputs[count].ki.wVk = static_cast<WORD>(vkCode);
        inputs[count].ki.dwFlags = KEYEVENTF_KEYUP;
        ++count;
    }
    if (count == 0 || SendInput(count, inputs, sizeof(INPUT)) != count || down == up)
        return;
    // A key only pressed or only released changes a state the program may read next; the input
    // can reach the system after SendInput returns (seen under wine on a loaded machine), so wait
    // (at most about 200 ms) until the key reads as sent.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (((GetAsyncKeyState(vkCode) & 0x8000) != 0) == down)
            return;
        Sleep(10);
    }
}

// Moves the cursor and waits (at most about 200 ms) until the system reports it there: the
// move can reach the display later than the call returns (seen under wine with the first move
// of a program), and a read or click right after it would still see the old place.
static void ZqMoveCursorTo(int x, int y)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (!SetCursorPos(x, y))
            return;
        POINT at = {0, 0};
        if (GetCursorPos(&at) && at.x == x && at.y == y)
            return;
        Sleep(10);
    }
}

void ZQ_MouseClick(int button = 0, int x = -1, int y = -1)
{
    if (x >= 0 && y >= 0)
        ZqMoveCursorTo(x, y);
    DWORD downFlag = MOUSEEVENTF_LEFTDOWN;
    DWORD upFlag = MOUSEEVENTF_LEFTUP;
    if (button == 1) {
        downFlag = MOUSEEVENTF_RIGHTDOWN;
        upFlag = MOUSEEVENTF_RIGHTUP;
    } else if (button == 2) {
        downFlag = MOUSEEVENTF_MIDDLEDOWN;
        upFlag = MOUSEEVENTF_MIDDLEUP;
    }
    INPUT inputs[2];
    memset(inputs, 0, sizeof(inputs));
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = downFlag;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = upFlag;
    SendInput(2, inputs, sizeof(INPUT));
}

int ZQ_GetMouseX()
{
    POINT point = {0, 0};
    GetCursorPos(&point);
    return point.x;
}

int ZQ_GetMouseY()
{
    POINT point = {0, 0};
    GetCursorPos(&point);
    return point.y;
}

void ZQ_MoveMouse(int x, int y)
{
    ZqMoveCursorTo(x, y);
}

bool ZQ_GetKeyState(int vkCode)
{
    return (GetAsyncKeyState(vkCode) & 0x8000) != 0;
}
