// ============================================================
// Main window procedure
// ============================================================
void CreateControls(HWND);
// The context-menu binding is written after CreateControls, as a file-local function.
static void ZQ_ApplyDesignContextMenuBinds_Main(HWND);
void ZQ_D2DStdControls_Register(void);
int ZQ_ScaleX(HWND hwnd, int x);
int ZQ_ScaleY(HWND hwnd, int y);

// The "classes" support library brings the real timer class and defines the guard first;
// without it timers of that class never run.
#ifndef ZQ_TIMERCLASS_DEFINED
#define ZQ_TIMERCLASS_DEFINED
class ZQ_TimerClass
{
public:
    intptr_t start(intptr_t, const std::function<void()> & = std::function<void()>())
    {
        return 0;
    }
    void stop() {}
    bool isRunning() const
    {
        return false;
    }
};
static void ZQ_TimerClass_ProcessPosted() {}
static bool ZQ_TimerClass_TryHandleWmTimer(HWND, UINT_PTR)
{
    return false;
}
#endif

// The text of a WM_COPYDATA message (the ReceiveText feature takes it from any process): at
// most cbData / 2 characters, up to the first NUL, whether or not the data has one. False
// without data.
static bool ZQ_MainWnd_CopyDataText(const COPYDATASTRUCT *data, std::wstring *text)
{
    if (!data || !data->lpData)
        return false;
    const wchar_t *chars = (const wchar_t *)data->lpData;
    const size_t limit = data->cbData / sizeof(wchar_t);
    size_t length = 0;
    while (length < limit && chars[length] != L'\0')
        ++length;
    text->assign(chars, length);
    return true;
}
