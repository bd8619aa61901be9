// Sound and registry. The keys live under HKCU\Software\ZQTest\<run> and
// HKLM\Software\ZQTest\<run>, <run> the driver's process id, and are deleted at the end.

static std::wstring ZQT_RunKey(const wchar_t *root)
{
    wchar_t key[96];
    swprintf(key, 96, L"%ls\\Software\\ZQTest\\run%lu", root,
             static_cast<unsigned long>(GetCurrentProcessId()));
    return key;
}

static void ZQT_Cases()
{
    const std::wstring key = ZQT_RunKey(L"HKCU");
    const std::wstring tail = key.substr(4); // "\Software\ZQTest\run<pid>"

    // Values: the key path is created on the way.
    ZQT_CHECK("write text", ZQ_RegWrite(key + L"\\a\\b", L"text", L"\u4E2D\u6587"), true);
    ZQT_CHECK("read text", ZQ_RegRead(key + L"\\a\\b", L"text"), L"\u4E2D\u6587");
    ZQT_CHECK("long root name reads the same key",
              ZQ_RegRead(L"HKEY_CURRENT_USER" + tail + L"\\a\\b", L"text"), L"\u4E2D\u6587");
    ZQT_CHECK("write DWORD 4294967295", ZQ_RegWrite(key, L"max", -1), true);
    ZQT_CHECK("read DWORD 4294967295", ZQ_RegRead(key, L"max"), L"4294967295");
    ZQT_CHECK("empty text", ZQ_RegWrite(key, L"empty", std::wstring()), true);
    ZQT_CHECK("read empty text", ZQ_RegRead(key, L"empty", L"default"), L"");
    ZQT_CHECK("missing value gives the default", ZQ_RegRead(key, L"none", L"default"), L"default");
    ZQT_CHECK("missing key gives the default", ZQ_RegRead(key + L"\\none", L"x", L"d"), L"d");
    ZQT_CHECK("binary value gives the default",
              RegSetKeyValueW(HKEY_CURRENT_USER, tail.substr(1).c_str(), L"bin", REG_BINARY,
                              "\x01\x02", 2)
                      == ERROR_SUCCESS
                  ? ZQ_RegRead(key, L"bin", L"d")
                  : std::wstring(L"not written"),
              L"d");
    // A text stored without its terminator ends at the stored length.
    ZQT_CHECK("unterminated text",
              RegSetKeyValueW(HKEY_CURRENT_USER, tail.substr(1).c_str(), L"raw", REG_SZ, L"abc", 6)
                      == ERROR_SUCCESS
                  ? ZQ_RegRead(key, L"raw")
                  : std::wstring(L"not written"),
              L"abc");
    ZQT_CHECK("value above 4096 characters gives the default",
              ZQ_RegWrite(key, L"big", std::wstring(5000, L'x')) ? ZQ_RegRead(key, L"big", L"d")
                                                                 : std::wstring(L"not written"),
              L"d");
    ZQT_CHECK("root alone exists", ZQ_RegKeyExists(L"HKCU"), true);
    ZQT_CHECK("key exists", ZQ_RegKeyExists(key + L"\\a"), true);
    ZQT_CHECK("missing key does not exist", ZQ_RegKeyExists(key + L"\\none"), false);

    // Value deletion.
    ZQT_CHECK("delete a missing value", ZQ_RegDelete(key, L"none"), false);
    ZQT_CHECK("delete a value", ZQ_RegDelete(key, L"empty"), true);
    ZQT_CHECK("deleted value is gone", ZQ_RegRead(key, L"empty", L"gone"), L"gone");
    ZQT_CHECK("key stays after its value went", ZQ_RegKeyExists(key), true);

    // Roots are matched exactly: none of these names the current user's keys, and no tree
    // deletion empties a root.
    ZQT_CHECK("sentinel written", ZQ_RegWrite(key + L"\\sentinel", L"v", L"kept"), true);
    const wchar_t *const refused[] = {L"HKCU", L"HKCU\\", L"HKCU\\\\", L"HKEY_CURRENT_USER\\"};
    for (const wchar_t *path : refused) {
        const std::string name = "tree deletion of " + WideToUtf8(path) + " refused";
        ZQT_CHECK(name.c_str(), ZQ_RegDelete(path), false);
    }
    const std::wstring otherRoots[]
        = {L"HKEY_CURRENT_CONFIG" + tail, L"HKCUx" + tail, L"hkcu" + tail, tail.substr(1)};
    for (const std::wstring &path : otherRoots) {
        const std::string name = WideToUtf8(path.substr(0, path.find(L'\\')));
        ZQT_CHECK(("tree deletion with root " + name + " refused").c_str(), ZQ_RegDelete(path),
                  false);
        ZQT_CHECK(("read with root " + name + " gives the default").c_str(),
                  ZQ_RegRead(path + L"\\sentinel", L"v", L"d"), L"d");
        ZQT_CHECK(("write with root " + name + " refused").c_str(),
                  ZQ_RegWrite(path + L"\\other", L"v", L"x"), false);
        ZQT_CHECK(("existence with root " + name).c_str(), ZQ_RegKeyExists(path), false);
    }
    ZQT_CHECK("sentinel kept", ZQ_RegRead(key + L"\\sentinel", L"v"), L"kept");
    ZQT_CHECK("HKCU\\Software kept", ZQ_RegKeyExists(L"HKCU\\Software"), true);

    // Views: under HKLM\Software the 32-bit and the 64-bit view are two keys.
    const std::wstring machine = ZQT_RunKey(L"HKLM");
    ZQT_CHECK("write the 64-bit view",
              ZQ_RegWriteExStr(machine, L"view", L"64", ZQ_REG_VIEW_WOW64_64), true);
    ZQT_CHECK("write the 32-bit view",
              ZQ_RegWriteExStr(machine, L"view", L"32", ZQ_REG_VIEW_WOW64_32), true);
    ZQT_CHECK("number in the 32-bit view", ZQ_RegWriteExInt(machine, L"n", 7, ZQ_REG_VIEW_WOW64_32),
              true);
    ZQT_CHECK("read the 64-bit view", ZQ_RegReadEx(machine, L"view", L"", ZQ_REG_VIEW_WOW64_64),
              L"64");
    ZQT_CHECK("read the 32-bit view", ZQ_RegReadEx(machine, L"view", L"", ZQ_REG_VIEW_WOW64_32),
              L"32");
    ZQT_CHECK("number read in its view", ZQ_RegReadEx(machine, L"n", L"", ZQ_REG_VIEW_WOW64_32),
              L"7");
    ZQT_CHECK("number absent from the other view",
              ZQ_RegReadEx(machine, L"n", L"none", ZQ_REG_VIEW_WOW64_64), L"none");
    // Another number is the default view: the program's own, 64-bit here.
    ZQT_CHECK("another view number reads the default view", ZQ_RegReadEx(machine, L"view", L"", 5),
              sizeof(void *) == 8 ? L"64" : L"32");
    ZQT_CHECK("plain read is the default view", ZQ_RegRead(machine, L"view"),
              sizeof(void *) == 8 ? L"64" : L"32");

    // Sound: no device here, and a missing file is no sound either.
    ZQT_CHECK("missing sound file", ZQ_PlaySound(L"C:\\no\\such.wav", false), false);
    ZQ_StopSound();

    ZQT_TranslatedCases();

    // Tree deletion of what the driver made.
    ZQT_CHECK("delete the test key", ZQ_RegDelete(key + L"\\"), true);
    ZQT_CHECK("test key gone", ZQ_RegKeyExists(key), false);
    HKEY view = NULL;
    for (REGSAM sam : {KEY_WOW64_64KEY, KEY_WOW64_32KEY}) {
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\ZQTest", 0, KEY_ALL_ACCESS | sam, &view)
            == ERROR_SUCCESS) {
            RegDeleteTreeW(view, machine.substr(machine.rfind(L'\\') + 1).c_str());
            RegCloseKey(view);
        }
    }
    ZQT_CHECK("translated key deleted", ZQ_RegDelete(L"HKCU\\Software\\ZQTest\\translated"), true);
}
