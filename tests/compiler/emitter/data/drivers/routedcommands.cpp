// Commands that reach the runtime through a second spelling or a row of their own, and the
// functions written for names that had none: the type word, emptiness, the file checksum, the
// program's path and INI sections.

// The owner-draw block that defines it is not part of this driver.
std::map<HWND, std::wstring> g_labelTexts;

// User functions as 数组过滤 and 数组映射 receive them: 是偶数(通用 x) 逻辑, 翻倍(通用 x) 通用.
static bool ZQT_IsEven(ZQ_Any value)
{
    return value.intVal % 2 == 0;
}
static ZQ_Any ZQT_Twice(ZQ_Any value)
{
    return ZQ_Any(value.intVal * 2);
}

static void ZQT_Cases()
{
    ZQT_TranslatedCases();

    const std::vector<ZQ_Any> numbers {ZQ_Any(1), ZQ_Any(2), ZQ_Any(3), ZQ_Any(4)};
    ZQT_CHECK("数组过滤 keeps the even numbers",
              ZQ_ArrayJoin(ZQ_ArrayFilter(numbers, &ZQT_IsEven), L", "), L"2, 4");
    ZQT_CHECK("数组映射 doubles", ZQ_ArrayJoin(ZQ_ArrayMap(numbers, &ZQT_Twice), L", "),
              L"2, 4, 6, 8");
    ZQT_CHECK("数组过滤 of nothing", ZQ_ArrayFilter(std::vector<ZQ_Any>(), &ZQT_IsEven).size(), 0u);

    // Type words: a declaration of a variable holding the value would use the same keyword.
    ZQT_CHECK("type of an Any integer", ZQ_GetTypeName(ZQ_Any(7)), L"整数");
    ZQT_CHECK("type of an Any text", ZQ_GetTypeName(ZQ_Any(L"x")), L"文本");
    ZQT_CHECK("type of an Any number", ZQ_GetTypeName(ZQ_Any(1.5)), L"小数");
    ZQT_CHECK("type of no value", ZQ_GetTypeName(ZQ_Any()), L"空");
    ZQT_CHECK("type of an array", ZQ_GetTypeName(std::vector<ZQ_Any> {ZQ_Any(1)}), L"数组");
    ZQT_CHECK("type of a byte set", ZQ_GetTypeName(ZQ_ByteArray()), L"字节集");
    // A literal 0 is a number, never a null text.
    ZQT_CHECK("zero is not empty", ZQ_IsEmpty(0), false);
    ZQT_CHECK("no value is empty", ZQ_IsEmpty(ZQ_Any()), true);
    ZQT_CHECK("Any empty text is empty", ZQ_IsEmpty(ZQ_Any(L"")), true);
    ZQT_CHECK("Any zero is not empty", ZQ_IsEmpty(ZQ_Any(0)), false);
    ZQT_CHECK("empty array is empty", ZQ_IsEmpty(std::vector<ZQ_Any>()), true);

    // CRC-32 check value of "123456789" (0xCBF43926, negative on 32-bit builds).
    const std::wstring digits = ZQT_WriteOwnFile(L"zqt_routes_crc.txt", "123456789");
    ZQT_CHECK("file CRC32 of 123456789",
              static_cast<long long>(static_cast<unsigned int>(ZQ_FileCRC32(digits))),
              3421780262LL);
    ZQT_CHECK("file CRC32 of a missing file", ZQ_FileCRC32(digits + L".missing"),
              static_cast<intptr_t>(-1));
    DeleteFileW(digits.c_str());

    const std::wstring path = ZQ_GetAppPath();
    ZQT_CHECK("program path is the running executable",
              GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && path.size() > 4
                  && path.substr(path.size() - 4) == L".exe",
              true);
    ZQT_CHECK("program path lies in the program folder", path.rfind(ZQ_ExecutableFolder(), 0),
              static_cast<size_t>(0));

    // A line from a redirected input: UTF-8, the line end dropped, nothing after it consumed.
    const std::wstring lines = ZQT_WriteOwnFile(L"zqt_routes_input.txt",
                                                "\xE4\xBD\xA0"
                                                "a\r\nrest");
    HANDLE input
        = CreateFileW(lines.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    const HANDLE savedInput = GetStdHandle(STD_INPUT_HANDLE);
    SetStdHandle(STD_INPUT_HANDLE, input);
    const std::wstring first = ZQ_Input();
    const std::wstring second = ZQ_Input();
    const std::wstring atEnd = ZQ_Input();
    SetStdHandle(STD_INPUT_HANDLE, savedInput);
    CloseHandle(input);
    DeleteFileW(lines.c_str());
    ZQT_CHECK("input line without its CR LF", first, L"你a");
    ZQT_CHECK("input keeps the rest for the next line", second, L"rest");
    ZQT_CHECK("input at the end is empty", atEnd, L"");

    const std::wstring ini
        = ZQT_WriteOwnFile(L"zqt_routes.ini", "[Main]\r\nkey=1\r\n[Other Part]\r\n");
    ZQT_CHECK("INI section present", ZQ_IniSectionExists(ini, L"Main"), true);
    ZQT_CHECK("INI section without keys", ZQ_IniSectionExists(ini, L"Other Part"), true);
    ZQT_CHECK("INI section in another case", ZQ_IniSectionExists(ini, L"main"), true);
    ZQT_CHECK("INI key is no section", ZQ_IniSectionExists(ini, L"key"), false);
    ZQT_CHECK("INI section of a missing file", ZQ_IniSectionExists(ini + L".missing", L"Main"),
              false);
    DeleteFileW(ini.c_str());
}
