// DPI scaling (section 53). The DPI the system reports is the test's to choose: the driver
// replaces GetProcAddress in its own import table, so that the runtime finds fake
// GetDpiForWindow and GetDpiForSystem functions (or none) reporting the DPI a case wants.

#include <cstring>

typedef FARPROC(WINAPI *ZQT_GetProcAddressFn)(HMODULE, LPCSTR);
static ZQT_GetProcAddressFn ZQT_realGetProcAddress = nullptr;
static bool ZQT_faked = false; // answer the two DPI names with the fakes below
static bool ZQT_haveForWindow = false;
static bool ZQT_haveForSystem = false;
static UINT ZQT_windowDpi = 96;
static UINT ZQT_systemDpi = 96;

static UINT WINAPI ZQT_FakeDpiForWindow(HWND)
{
    return ZQT_windowDpi;
}

static UINT WINAPI ZQT_FakeDpiForSystem()
{
    return ZQT_systemDpi;
}

static FARPROC WINAPI ZQT_FakeGetProcAddress(HMODULE module, LPCSTR name)
{
    if (ZQT_faked && reinterpret_cast<ULONG_PTR>(name) > 0xFFFF) {
        if (std::strcmp(name, "GetDpiForWindow") == 0)
            return ZQT_haveForWindow
                ? reinterpret_cast<FARPROC>(reinterpret_cast<void *>(&ZQT_FakeDpiForWindow))
                : nullptr;
        if (std::strcmp(name, "GetDpiForSystem") == 0)
            return ZQT_haveForSystem
                ? reinterpret_cast<FARPROC>(reinterpret_cast<void *>(&ZQT_FakeDpiForSystem))
                : nullptr;
    }
    return ZQT_realGetProcAddress(module, name);
}

// Points this program's import of GetProcAddress at ZQT_FakeGetProcAddress.
static bool ZQT_HookGetProcAddress()
{
    BYTE *base = reinterpret_cast<BYTE *>(GetModuleHandleW(NULL));
    const IMAGE_DOS_HEADER *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const IMAGE_NT_HEADERS *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY imports
        = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const FARPROC real = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetProcAddress");
    ZQT_realGetProcAddress = reinterpret_cast<ZQT_GetProcAddressFn>(reinterpret_cast<void *>(real));
    bool patched = false;
    for (IMAGE_IMPORT_DESCRIPTOR *module
         = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         module->Name; ++module) {
        for (IMAGE_THUNK_DATA *thunk
             = reinterpret_cast<IMAGE_THUNK_DATA *>(base + module->FirstThunk);
             thunk->u1.Function; ++thunk) {
            if (reinterpret_cast<FARPROC>(thunk->u1.Function) != real)
                continue;
            DWORD old = 0;
            VirtualProtect(&thunk->u1.Function, sizeof thunk->u1.Function, PAGE_READWRITE, &old);
            thunk->u1.Function = reinterpret_cast<ULONG_PTR>(&ZQT_FakeGetProcAddress);
            VirtualProtect(&thunk->u1.Function, sizeof thunk->u1.Function, old, &old);
            patched = true;
        }
    }
    return patched;
}

static void ZQT_Fake(bool forWindow, UINT windowDpi, bool forSystem, UINT systemDpi)
{
    ZQT_faked = true;
    ZQT_haveForWindow = forWindow;
    ZQT_windowDpi = windowDpi;
    ZQT_haveForSystem = forSystem;
    ZQT_systemDpi = systemDpi;
}

static void ZQT_Cases()
{
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                        GetModuleHandleW(NULL), NULL);
    ZQT_CHECK("a window to scale for", window != NULL, true);
    ZQT_CHECK("GetProcAddress hooked", ZQT_HookGetProcAddress(), true);

    // Not DPI aware: Windows scales already, so values pass unchanged whatever the DPI.
    ZQT_Fake(true, 144, true, 144);
    g_zqDpiAware = FALSE;
    ZQT_CHECK("not aware: 46 stays 46", ZQ_ScaleX(window, 46), 46);
    ZQT_CHECK("not aware: 40 stays 40", ZQ_ScaleY(window, 40), 40);
    ZQT_CHECK("not aware: the DPI is 96", ZQ_GetDpi(window), 96);

    g_zqDpiAware = TRUE;
    ZQT_CHECK("144 DPI: ScaleY 40", ZQ_ScaleY(window, 40), 60);
    ZQT_CHECK("144 DPI: ScaleX 46", ZQ_ScaleX(window, 46), 69);
    ZQT_CHECK("144 DPI: 47 rounds to 71", ZQ_ScaleX(window, 47), 71);
    ZQT_CHECK("144 DPI: negative value", ZQ_ScaleX(window, -47), -71);
    ZQT_CHECK("144 DPI: the DPI", ZQ_GetDpi(window), 144);

    // The window's DPI unless it is 96 or 0: then the system's.
    ZQT_Fake(true, 120, true, 144);
    ZQT_CHECK("window at 120 DPI", ZQ_ScaleX(window, 96), 120);
    ZQT_CHECK("window at 120 DPI: the DPI", ZQ_GetDpi(window), 120);
    ZQT_CHECK("null window: the system DPI", ZQ_ScaleX(NULL, 96), 144);
    ZQT_Fake(true, 96, true, 144);
    ZQT_CHECK("window reporting 96: the system DPI", ZQ_ScaleX(window, 96), 144);
    ZQT_Fake(true, 0, true, 168);
    ZQT_CHECK("window reporting 0: the system DPI", ZQ_ScaleY(window, 96), 168);
    ZQT_Fake(false, 120, true, 144);
    ZQT_CHECK("no GetDpiForWindow: the system DPI", ZQ_ScaleX(window, 96), 144);

    // Without either function, or with a system DPI of 0, the screen's: 96 in the test prefix.
    ZQT_Fake(false, 0, false, 0);
    ZQT_CHECK("neither function: the screen DPI", ZQ_ScaleX(window, 46), 46);
    ZQT_Fake(false, 0, true, 0);
    ZQT_CHECK("system DPI 0: the screen DPI", ZQ_ScaleY(window, 40), 40);

    // The real functions of the test prefix (96 DPI).
    ZQT_faked = false;
    ZQT_CHECK("wine's own DPI functions", ZQ_ScaleX(window, 46), 46);
    DestroyWindow(window);
}
