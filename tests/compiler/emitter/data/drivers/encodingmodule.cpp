// The encoding support library under wine: number bases, code pages (the narrow strings of the
// translator's encoding forms and the texts of byte characters of plain calls), the bytes of a
// text in hexadecimal, URL and Unicode escapes.

static void ZQT_Cases()
{
    // Number bases.
    ZQT_CHECK("255 to hexadecimal", ZQ_IntToHex(255), L"FF");
    ZQT_CHECK("0 to hexadecimal", ZQ_IntToHex(0), L"0");
    ZQT_CHECK("-1 to hexadecimal is the complement", ZQ_IntToHex(-1).size(), sizeof(intptr_t) * 2);
    ZQT_CHECK("hexadecimal with prefix", ZQ_HexToInt(L"0xff"), 255);
    ZQT_CHECK("hexadecimal stops at a foreign digit", ZQ_HexToInt(L"1Fz9"), 31);
    ZQT_CHECK("negative hexadecimal", ZQ_HexToInt(L"-10"), -16);
    ZQT_CHECK("5 to binary", ZQ_IntToBin(5), L"101");
    ZQT_CHECK("binary to 5", ZQ_BinToInt(L"0b101"), 5);
    ZQT_CHECK("8 to octal", ZQ_IntToOct(8), L"10");
    ZQT_CHECK("octal to 15", ZQ_OctToInt(L"17"), 15);
    ZQT_CHECK("35 to base 36", ZQ_IntToBase(35, 36), L"Z");
    ZQT_CHECK("base 37 is refused", ZQ_IntToBase(35, 37), L"");
    ZQT_CHECK("base 1 is refused", ZQ_BaseToInt(L"1", 1), 0);
    ZQT_CHECK("base 36 to 35", ZQ_BaseToInt(L"z", 36), 35);
    ZQT_CHECK("hexadecimal to binary", ZQ_Encoding_ConvertBase(L"FF", 16, 2), L"11111111");
    ZQT_CHECK("negative through bases", ZQ_Encoding_ConvertBase(L"-255", 10, 16), L"-FF");
    ZQT_CHECK("hexadecimal of a width", ZQ_Encoding_IntToHexWidth(10, 4), L"000A");
    ZQT_CHECK("a width never cuts", ZQ_Encoding_IntToHexWidth(0x12345, 2), L"12345");

    // 中文 in UTF-8 and in GBK.
    const std::wstring chinese = L"中文";
    ZQT_CHECK("中文 in UTF-8", ZQ_UTF16ToUTF8(chinese), std::string("\xE4\xB8\xAD\xE6\x96\x87"));
    ZQT_CHECK("中文 in GBK", ZQ_UTF16ToGBK(chinese), std::string("\xD6\xD0\xCE\xC4"));
    ZQT_CHECK("中文 in GB2312", ZQ_UTF16ToGB2312(chinese), std::string("\xD6\xD0\xCE\xC4"));
    ZQT_CHECK("中文 in UTF-8, written in hexadecimal", ZQ_Encoding_TextToUTF8Hex(chinese),
              L"E4 B8 AD E6 96 87");
    ZQT_CHECK("中文 in GBK, written in hexadecimal", ZQ_Encoding_TextToGBKHex(chinese), L"D6 D0 CE C4");
    ZQT_CHECK("UTF-16LE in hexadecimal", ZQ_Encoding_TextToCodePageHex(L"A中", 1200), L"41 00 2D 4E");
    ZQT_CHECK("UTF-16BE in hexadecimal", ZQ_Encoding_TextToCodePageHex(L"A中", 1201), L"00 41 4E 2D");
    ZQT_CHECK("UTF-8 hexadecimal back", ZQ_Encoding_UTF8HexToText(L"E4B8ADE6 9687"), chinese);
    ZQT_CHECK("GBK hexadecimal back", ZQ_Encoding_GBKHexToText(L"0xD6,0xD0 CE C4"), chinese);
    ZQT_CHECK("UTF-16LE hexadecimal back", ZQ_Encoding_CodePageHexToText(L"41002D4E", 1200), L"A中");
    ZQT_CHECK("an odd digit is dropped", ZQ_Encoding_UTF8HexToText(L"414"), L"A");
    ZQT_CHECK("UTF-8 bytes to text", ZQ_UTF8ToUTF16(std::string("\xE4\xB8\xAD")), L"中");
    ZQT_CHECK("GBK bytes to text", ZQ_GBKToUTF16(std::string("\xD6\xD0")), L"中");
    ZQT_CHECK("code page bytes to text", ZQ_EncodeToUTF16(std::string("\xD6\xD0"), 936), L"中");
    ZQT_CHECK("text to code page bytes", ZQ_UTF16ToEncode(chinese, 936), std::string("\xD6\xD0\xCE\xC4"));
    ZQT_CHECK("UTF-8 to GBK bytes", ZQ_UTF8ToGBK(std::string("\xE4\xB8\xAD")), std::string("\xD6\xD0"));
    ZQT_CHECK("GBK to UTF-8 bytes", ZQ_GBKToUTF8(std::string("\xD6\xD0")), std::string("\xE4\xB8\xAD"));
    ZQT_CHECK("a character GBK lacks", ZQ_UTF16ToGBK(L"\U0001F600").size() > 0, true);
    // Texts of byte characters, as a plain Z++ call hands them over.
    ZQT_CHECK("byte text: UTF-8 to text", ZQ_UTF8ToUTF16(std::wstring(L"\xE4\xB8\xAD")), L"中");
    ZQT_CHECK("byte text: GBK to UTF-8", ZQ_GBKToUTF8(std::wstring(L"\xD6\xD0")), std::wstring(L"\xE4\xB8\xAD"));
    ZQT_CHECK("byte text: UTF-8 to GBK", ZQ_UTF8ToGBK(std::wstring(L"\xE4\xB8\xAD")), std::wstring(L"\xD6\xD0"));
    ZQT_CHECK("byte text: GBK to text", ZQ_GBKToUTF16(std::wstring(L"\xD6\xD0\xCE\xC4")), chinese);
    ZQT_CHECK("invalid UTF-8 gives the replacement", ZQ_UTF8ToUTF16(std::string("\xFF")), L"\uFFFD");

    // URL and Unicode escapes.
    ZQT_CHECK("URL in GBK", ZQ_Encoding_URLEncodeGBK(L"中 a"), L"%D6%D0%20a");
    ZQT_CHECK("URL from GBK", ZQ_Encoding_URLDecodeGBK(L"%D6%D0+a%2"), L"中 a%2");
    ZQT_CHECK("Unicode escape", ZQ_Encoding_UnicodeEscape(L"a中"), L"a\\u4E2D");
    ZQT_CHECK("Unicode escape of everything", ZQ_Encoding_UnicodeEscape(L"a", false), L"\\u0061");
    ZQT_CHECK("Unicode unescape", ZQ_Encoding_UnicodeUnescape(L"\\u4E2D\\u6587!"), chinese + L"!");
    ZQT_CHECK("Unicode unescape of a pair", ZQ_Encoding_UnicodeUnescape(L"\\uD83D\\uDE00"), L"\U0001F600");
    ZQT_CHECK("Unicode unescape of eight digits", ZQ_Encoding_UnicodeUnescape(L"\\U0001F600"), L"\U0001F600");
    ZQT_CHECK("Unicode unescape of an entity", ZQ_Encoding_UnicodeUnescape(L"&#x4E2D;"), L"中");
    ZQT_CHECK("Unicode unescape leaves the rest", ZQ_Encoding_UnicodeUnescape(L"\\u12 \\x"), L"\\u12 \\x");
    ZQT_CHECK("escape round trip", ZQ_Encoding_UnicodeUnescape(ZQ_Encoding_UnicodeEscape(L"x\U0001F600中")),
              L"x\U0001F600中");

    // Written by the test from Z++ calls through the translator's encoding forms.
    ZQT_TranslatedCases();
}
