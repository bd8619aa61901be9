// System information: Windows names, environment, boot time and uptime, INI files, screenshots,
// adapters, the public IP address from the test's own server (its port is the first argument),
// drives and serial numbers.
#define ZQT_OWN_MAIN

// Declared here because wmain calls both itself, around the cases.
static void ZQT_Begin();
static void ZQT_End();

// Set in wmain before the cases run and read when the address of the test's server is put
// together.
static std::wstring g_zqtPort;

// "WxH" of PNG bytes, "not PNG" for anything else.
static std::wstring ZQT_PngSize(const ZQ_ByteArray &png)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // 24 bytes cover the signature (8), the length and type of the first chunk (4 + 4), and the
    // width and height (4 + 4). The size test keeps the reads at 16 and 20 inside the array.
    if (png.size() < 24 || memcmp(png.ptr(), signature, 8) != 0)
        return L"not PNG";
    // PNG stores numbers with the highest byte first: 00 00 00 64 is 100. The first byte is made
    // unsigned long before the shift, as a value from 0x80 up would overflow a signed int.
    const auto big = [&png](size_t at) {
        return (static_cast<unsigned long>(png[at]) << 24) | (png[at + 1] << 16)
            | (png[at + 2] << 8) | png[at + 3];
    };
    return std::to_wstring(big(16)) + L"x" + std::to_wstring(big(20));
}

static std::wstring ZQT_TempFile(const wchar_t *name)
{
    wchar_t folder[MAX_PATH + 1] = {0};
    GetTempPathW(MAX_PATH + 1, folder);
    // GetTempPathW ends the folder with a backslash. The process ID keeps runs at the same time
    // apart; the name has no extension, so the caller or the library adds it.
    return std::wstring(folder) + name + std::to_wstring(GetCurrentProcessId());
}

static std::wstring ZQT_Joined(const std::vector<ZQ_Any> &items)
{
    std::wstring text;
    for (const ZQ_Any &item : items)
        text += (text.empty() ? L"" : L",") + item.toStr();
    return text;
}

static bool ZQT_Digits(const std::wstring &text, const wchar_t *pattern)
{
    // pattern: 'd' a digit, anything else itself
    if (text.size() != wcslen(pattern))
        return false;
    // The lengths are equal by now, so the same index is valid in both texts.
    for (size_t i = 0; i < text.size(); ++i) {
        // A d in the pattern asks for a digit, so a literal letter d can't be asked for; every
        // other character must match exactly.
        if (pattern[i] == L'd' ? !iswdigit(text[i]) : text[i] != pattern[i])
            return false;
    }
    return true;
}

static void ZQT_Cases()
{
    // Windows names by version.
    ZQT_CHECK("10.0.22000 is Windows 11", ZQ_WindowsNameOf(10, 0, 22000), L"Windows 11");
    // Windows 10 and 11 share version 10.0, so the build number alone separates them, and these
    // two cases sit on either side of the border.
    ZQT_CHECK("10.0.21999 is Windows 10", ZQ_WindowsNameOf(10, 0, 21999), L"Windows 10");
    ZQT_CHECK("6.3 is Windows 8.1", ZQ_WindowsNameOf(6, 3, 9600), L"Windows 8.1");
    ZQT_CHECK("6.1 is Windows 7", ZQ_WindowsNameOf(6, 1, 7601), L"Windows 7");
    ZQT_CHECK("6.0 is Windows Vista", ZQ_WindowsNameOf(6, 0, 6002), L"Windows Vista");
    // Versions without a name of their own, such as 5.1 and 6.4, give plain Windows and not the
    // nearest known name.
    ZQT_CHECK("5.1 is Windows", ZQ_WindowsNameOf(5, 1, 2600), L"Windows");
    ZQT_CHECK("6.4 is Windows", ZQ_WindowsNameOf(6, 4, 0), L"Windows");
    // These values depend on the machine, so they are reported without an expected result.
    ZQT_VALUE("version", ZQ_GetOSVersion());
    ZQT_VALUE("os", ZQ_GetOS());
    ZQT_VALUE("language", ZQ_GetSystemLanguage());
    ZQT_CHECK("computer name", ZQ_GetComputerName().empty(), false);
    ZQT_CHECK("user name", ZQ_GetUserName().empty(), false);
    ZQT_CHECK("processors", ZQ_GetCPUCores() > 0, true);
    ZQT_CHECK("available below total",
              ZQ_GetAvailMemory() > 0 && ZQ_GetAvailMemory() <= ZQ_GetTotalMemory(), true);
    ZQT_VALUE("screen",
              std::to_wstring(ZQ_GetScreenWidth()) + L"x" + std::to_wstring(ZQ_GetScreenHeight()));
    ZQT_CHECK("system folder", ZQ_GetSystem32Dir(), ZQ_GetWindowsDir() + L"\\system32");

    // Environment.
    ZQT_CHECK("set a variable", ZQ_SetEnv(L"ZQT_VAR", L"\u4E2D\u6587"), true);
    ZQT_CHECK("read it", ZQ_GetEnv(L"ZQT_VAR"), L"\u4E2D\u6587");
    ZQT_CHECK("missing variable", ZQ_GetEnv(L"ZQT_NO_SUCH_VAR"), L"");

    // Boot time and uptime.
    ZQT_CHECK("boot time format", ZQT_Digits(ZQ_GetBootTime(), L"dddd-dd-dd dd:dd:dd"), true);
    // A token used twice must be replaced both times, and characters that belong to no token must
    // stay.
    ZQT_CHECK("tokens everywhere", ZQT_Digits(ZQ_GetBootTime(L"YYYY/YYYY ss"), L"dddd/dddd dd"),
              true);
    // This passes the format as a ZQ_Any. Only the century is compared, so the case holds in any
    // year from 2000 to 2099.
    ZQT_CHECK("boot year", ZQ_GetBootTime(ZQ_Any(L"YYYY")).substr(0, 2), L"20");
    // Read once, before the other units, so each later call sees a slightly later clock. The
    // tolerances allow for that: 0.01 minutes is 600 ms, 0.001 hours is 3.6 s and 0.001 days is
    // 86.4 s.
    const double ms = ZQ_GetUptime(L"ms");
    ZQT_CHECK("uptime in minutes", std::fabs(ZQ_GetUptime(L"m") - ms / 60000) < 0.01, true);
    ZQT_CHECK("uptime in hours", std::fabs(ZQ_GetUptime(L"h") - ms / 3600000) < 0.001, true);
    ZQT_CHECK("uptime in 天", std::fabs(ZQ_GetUptime(L"\u5929") - ms / 86400000) < 0.001, true);
    ZQT_CHECK("unknown unit is seconds", std::fabs(ZQ_GetUptime(ZQ_Any(L"x")) - ms / 1000) < 5,
              true);

    // INI files.
    const std::wstring ini = ZQT_TempFile(L"zqt_ini_") + L".ini";
    // A new INI file is written in the ANSI code page: the value stays ASCII.
    ZQT_CHECK("write a key", ZQ_WriteIni(ini, L"main", L"name", L"value"), true);
    // An empty value is not the same as no key: ZQ_IniKeyExists must find this one below and not
    // find "none".
    ZQT_CHECK("write an empty key", ZQ_WriteIni(ini, L"main", L"empty", L""), true);
    ZQT_CHECK("write another section", ZQ_WriteIni(ini, L"other", L"k", L"v"), true);
    ZQT_CHECK("read the key", ZQ_ReadIni(ini, L"main", L"name"), L"value");
    ZQT_CHECK("default of a missing key", ZQ_ReadIni(ini, L"main", L"none", L"d"), L"d");
    ZQT_CHECK("empty key exists", ZQ_IniKeyExists(ini, L"main", L"empty"), true);
    ZQT_CHECK("missing key does not", ZQ_IniKeyExists(ini, L"main", L"none"), false);
    // Sections and keys are expected in the order in which they were written.
    ZQT_CHECK("sections", ZQT_Joined(ZQ_GetIniSectionList(ini)), L"main,other");
    ZQT_CHECK("keys", ZQT_Joined(ZQ_GetIniKeyList(ini, L"main")), L"name,empty");
    ZQT_CHECK("keys of a missing section", ZQ_GetIniKeyList(ini, L"none").size(), 0u);
    ZQT_CHECK("delete a key", ZQ_DeleteIni(ini, L"main", L"name"), true);
    ZQT_CHECK("deleted key", ZQ_IniKeyExists(ini, L"main", L"name"), false);
    ZQT_CHECK("delete a section", ZQ_DeleteIniSection(ini, L"other"), true);
    // The section main remains because it still holds the key "empty" after "name" was deleted.
    ZQT_CHECK("sections after", ZQT_Joined(ZQ_GetIniSectionList(ini)), L"main");
    DeleteFileW(ini.c_str());

    // Screenshots as PNG.
    ZQT_CHECK("5 x 5 at 10, 10", ZQT_PngSize(ZQ_CaptureSelect(L"", 10, 10, 5, 5, false)), L"5x5");
    // The last two numbers are a corner here: 110 - 10 is 100 and 60 - 10 is 50. In the case
    // above, 5 and 5 lie before the start point 10, 10 and count as a size.
    ZQT_CHECK("corner 110, 60 is 100 x 50",
              ZQT_PngSize(ZQ_CaptureSelect(L"", 10, 10, 110, 60, false)), L"100x50");
    // With -1 throughout, the picture covers the virtual screen, which spans all monitors.
    ZQT_CHECK("the display", ZQT_PngSize(ZQ_CaptureSelect(L"", -1, -1, -1, -1, false)),
              std::to_wstring(GetSystemMetrics(SM_CXVIRTUALSCREEN)) + L"x"
                  + std::to_wstring(GetSystemMetrics(SM_CYVIRTUALSCREEN)));
    const std::wstring shot = ZQT_TempFile(L"zqt_shot_");
    // The last argument asks for a copy on the clipboard, which the two format checks below rely
    // on. The path has no extension, so the library has to append it.
    ZQ_CaptureSelect(shot, 0, 0, 8, 8, true);
    const DWORD attributes = GetFileAttributesW((shot + L".png").c_str());
    ZQT_CHECK("saved with .png appended", attributes != INVALID_FILE_ATTRIBUTES, true);
    DeleteFileW((shot + L".png").c_str());
    ZQT_CHECK("copied as a bitmap", IsClipboardFormatAvailable(CF_BITMAP) != FALSE, true);
    // Windows converts between bitmap and DIB on request, so both formats are available once
    // either one is set.
    ZQT_CHECK("copied as a DIB", IsClipboardFormatAvailable(CF_DIB) != FALSE, true);

    // Adapters and addresses: the test parses the JSON.
    ZQT_VALUE("adapters", ZQ_EnumNetworkAdaptersJson());
    ZQT_VALUE("adapters pretty", ZQ_EnumNetworkAdaptersJson(ZQ_Any(1)));
    ZQT_VALUE("local ip", ZQ_GetLocalIP());
    ZQT_VALUE("local mac", ZQ_GetLocalMAC());

    // Public IP from the test's server: an address, an HTML page, status 500 and silence.
    const std::wstring base = L"http://127.0.0.1:" + g_zqtPort;
    // Each row holds a path on the server and the expected result; an empty text means that no
    // address may be taken from that answer.
    const wchar_t *const paths[][2] = {{L"/ip", L"203.0.113.7"},
                                       {L"/html", L""},
                                       {L"/500", L""},
                                       {L"/silent", L""},
                                       {L"/long", L""}};
    for (const auto &path : paths) {
        // The time is taken around the call alone. The limit matters most for /silent, where only
        // a time-out of the library's own can end the wait.
        const ULONGLONG start = GetTickCount64();
        const std::wstring ip = ZQ_GetPublicIP(base + path[0]);
        const ULONGLONG took = GetTickCount64() - start;
        const std::string name = "public IP of " + WideToUtf8(path[0]);
        ZQT_CHECK(name.c_str(), ip, path[1]);
        ZQT_CHECK((name + " within 8 s").c_str(), took < 8000, true);
    }
    ZQT_CHECK("public IP of a bad URL", ZQ_GetPublicIP(L"not a url"), L"");

    // Drives and serial numbers.
    ZQT_CHECK("drive C", ZQT_Joined(ZQ_GetDrives()).find(L"C:\\") != std::wstring::npos, true);
    ZQT_CHECK("C is fixed", ZQ_GetDiskType(L"C:\\"), L"\u56FA\u5B9A\u78C1\u76D8");
    // Other programs write meanwhile: the three values come from three calls.
    const long long total = ZQ_GetDiskTotal(L"C:\\");
    ZQT_CHECK("used within total", ZQ_GetDiskUsed(L"C:\\") > 0 && ZQ_GetDiskUsed(L"C:\\") < total,
              true);
    ZQT_CHECK("free within total", ZQ_GetDiskFree(L"C:\\") > 0 && ZQ_GetDiskFree(L"C:\\") < total,
              true);
    // A drive that can't be asked gives 0, not an error.
    ZQT_CHECK("missing drive", ZQ_GetDiskTotal(L"Q:\\no\\"), 0LL);
    ZQT_VALUE("file system", ZQ_GetDiskFS(L"C:\\"));
    // Kept because two later cases, index -1 and the query inside another apartment, must return
    // the same serial.
    const std::wstring disk = ZQ_GetDiskPhysicalSerial(0);
    ZQT_CHECK("disk 0 serial", disk.empty(), false);
    ZQT_CHECK("disk -1 is disk 0", ZQ_GetDiskPhysicalSerial(-1), disk);
    ZQT_VALUE("board serial", ZQ_GetMotherboardSerial());
    // The entries differ in kind: stock phrases in varying case and spacing, a run of digits, an
    // empty text and one repeated character.
    const wchar_t *const placeholders[]
        = {L"to be filled by o.e.m.", L"N / A", L"Default string", L"0123456789", L"", L"xxxx"};
    // The label is built inside the call, so the temporary string lives until ZQT_CHECK has
    // returned and its c_str() stays valid.
    for (const wchar_t *placeholder : placeholders)
        ZQT_CHECK(("placeholder " + WideToUtf8(placeholder)).c_str(),
                  ZQ_WmiSerialLooksPlaceholder(placeholder), true);
    ZQT_CHECK("a real serial", ZQ_WmiSerialLooksPlaceholder(L"PF2ABC12"), false);
    // COM stays usable for the caller after a query on an apartment it opened itself.
    CoInitializeEx(NULL, COINIT_MULTITHREADED);
    // The thread is already in a multithreaded apartment here, so the query has to work in an
    // apartment it didn't choose.
    ZQT_CHECK("query inside another apartment", ZQ_GetDiskPhysicalSerial(0), disk);
    IUnknown *probe = NULL;
    // Creating an object fails on a thread without COM, so success shows that the query didn't
    // undo the caller's CoInitializeEx.
    ZQT_CHECK("caller's COM still initialised",
              SUCCEEDED(CoCreateInstance(CLSID_WbemLocator, NULL, CLSCTX_INPROC_SERVER,
                                         IID_IUnknown, reinterpret_cast<void **>(&probe))),
              true);
    // The pointer stays null if the creation failed. The release has to come before
    // CoUninitialize, which may unload the code behind the object.
    if (probe)
        probe->Release();
    CoUninitialize();
}

int wmain(int argc, wchar_t **argv)
{
    // This must be set before ZQT_Cases. Without an argument the port is 1, so the addresses are
    // still well formed.
    g_zqtPort = argc > 1 ? argv[1] : L"1";
    ZQT_Begin();
    ZQT_Cases();
    ZQT_End();
    // The return value doesn't depend on the checks; their results are in the output.
    return 0;
}
