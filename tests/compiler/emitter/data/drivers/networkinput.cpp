// Network status, ICMP echoes and synthesised input on the test display.

static void ZQT_Cases()
{
    const std::wstring status = ZQ_GetNetworkStatus();
    ZQT_CHECK("status is one of four",
              status == L"\u672A\u8FDE\u63A5" || status == L"\u5C40\u57DF\u7F51"
                  || status == L"\u62E8\u53F7" || status == L"\u5DF2\u8FDE\u63A5",
              true);
    ZQT_CHECK("connected agrees with the status",
              ZQ_IsNetworkConnected() == (status != L"\u672A\u8FDE\u63A5"), true);
    ZQT_VALUE("status", status);

    // The test decides about the loopback echo: ICMP may be refused to this user.
    ZQT_VALUE("ping loopback", ZQ_Ping(L"127.0.0.1"));
    const ULONGLONG start = GetTickCount64();
    ZQT_CHECK("ping an unresolvable name", ZQ_Ping(L"no-such-host.invalid", 3000), -1);
    ZQT_CHECK("unresolvable name answered at once", GetTickCount64() - start < 500, true);
    ZQT_CHECK("ping of nothing", ZQ_Ping(L""), -1);

    // The mouse.
    ZQ_MoveMouse(100, 50);
    ZQT_CHECK("moved x", ZQ_GetMouseX(), 100);
    ZQT_CHECK("moved y", ZQ_GetMouseY(), 50);
    ZQ_MouseClick(0, 300);
    ZQT_CHECK("a click with only x leaves x", ZQ_GetMouseX(), 100);
    ZQT_CHECK("a click with only x leaves y", ZQ_GetMouseY(), 50);
    ZQ_MouseClick(1, 200, 120);
    ZQT_CHECK("a click at a point moves there", ZQ_GetMouseX() == 200 && ZQ_GetMouseY() == 120,
              true);

    // Keys: a key held down by a down-only event, released by an up-only one.
    ZQ_SendKey(VK_SHIFT, true, false);
    Sleep(50);
    ZQT_CHECK("shift down", ZQ_GetKeyState(VK_SHIFT), true);
    ZQ_SendKey(VK_SHIFT, false, true);
    Sleep(50);
    ZQT_CHECK("shift up", ZQ_GetKeyState(VK_SHIFT), false);
    ZQ_SendKey(VK_CONTROL, false, false);
    ZQT_CHECK("nothing sent", ZQ_GetKeyState(VK_CONTROL), false);
}
