// Runtime of the balloon support library (气球提示支持库): balloon tool tips pointing at any
// window or control, one per target, shown below the target's middle until they are hidden or
// their time runs out.
//
// Each tip is a tracking tool tip of its own (TTS_BALLOON) owned by the target's top-level
// window, so it stays above that window and goes with it. The tip's window text is the tip's
// text too, which is how tools that read windows (screen readers, tests) see it. Tips live on
// the thread that showed them; call the functions from the window's thread.

namespace {

struct ZQ_BalloonEntry
{
    HWND tip = NULL;
    UINT_PTR timer = 0;
};

std::map<HWND, ZQ_BalloonEntry> &ZQ_Balloons()
{
    static std::map<HWND, ZQ_BalloonEntry> balloons;
    return balloons;
}

void ZQ_BalloonDrop(HWND target)
{
    std::map<HWND, ZQ_BalloonEntry> &balloons = ZQ_Balloons();
    auto it = balloons.find(target);
    if (it == balloons.end())
        return;
    const ZQ_BalloonEntry entry = it->second;
    balloons.erase(it);
    if (entry.timer)
        KillTimer(NULL, entry.timer);
    if (entry.tip && IsWindow(entry.tip))
        DestroyWindow(entry.tip);
}

VOID CALLBACK ZQ_BalloonTimeout(HWND, UINT, UINT_PTR timer, DWORD)
{
    std::map<HWND, ZQ_BalloonEntry> &balloons = ZQ_Balloons();
    for (auto it = balloons.begin(); it != balloons.end(); ++it) {
        if (it->second.timer == timer) {
            ZQ_BalloonDrop(it->first);
            return;
        }
    }
    KillTimer(NULL, timer);
}

} // namespace

// Shows a balloon below the target (replacing the target's earlier one); hides it after
// `milliseconds` when that is above 0. Icon: 0 none, 1 information, 2 warning, 3 error.
bool ZQ_BalloonTip_Show(intptr_t window, const std::wstring &text,
                        const std::wstring &title = L"", int milliseconds = 0, int icon = 1)
{
    HWND target = (HWND)window;
    if (!target || !IsWindow(target) || text.empty())
        return false;
    ZQ_BalloonDrop(target);
    HWND owner = GetAncestor(target, GA_ROOT);
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, NULL,
                               WS_POPUP | TTS_NOPREFIX | TTS_BALLOON | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                               owner ? owner : target, NULL, GetModuleHandleW(NULL), NULL);
    if (!tip)
        return false;
    std::wstring shown = text;
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = target;
    tool.uId = reinterpret_cast<UINT_PTR>(target);
    tool.lpszText = &shown[0];
    if (!SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
        DestroyWindow(tip);
        return false;
    }
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 320);
    if (!title.empty() || icon > 0) {
        const int kind = icon >= 0 && icon <= 3 ? icon : 1;
        SendMessageW(tip, TTM_SETTITLEW, static_cast<WPARAM>(kind),
                     reinterpret_cast<LPARAM>(title.c_str()));
    }
    SetWindowTextW(tip, text.c_str());
    RECT r = {0, 0, 0, 0};
    GetWindowRect(target, &r);
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM((r.left + r.right) / 2, r.bottom - 2));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    ZQ_BalloonEntry entry;
    entry.tip = tip;
    if (milliseconds > 0)
        entry.timer = SetTimer(NULL, 0, static_cast<UINT>(milliseconds), ZQ_BalloonTimeout);
    ZQ_Balloons()[target] = entry;
    return true;
}

// Hides the target's balloon; 0 hides every balloon. False when there was none to hide.
bool ZQ_BalloonTip_Hide(intptr_t window = 0)
{
    std::map<HWND, ZQ_BalloonEntry> &balloons = ZQ_Balloons();
    if (window == 0) {
        const bool any = !balloons.empty();
        while (!balloons.empty())
            ZQ_BalloonDrop(balloons.begin()->first);
        return any;
    }
    if (!balloons.count((HWND)window))
        return false;
    ZQ_BalloonDrop((HWND)window);
    return true;
}
