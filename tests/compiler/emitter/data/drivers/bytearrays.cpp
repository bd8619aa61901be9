// Byte arrays (section 48), on the files block, the system random source of section 45 and the
// digests of section 44.

// The owner-draw block that defines it is not part of this driver.
std::map<HWND, std::wstring> g_labelTexts;

// Bytes as upper-case hexadecimal pairs separated by spaces, written without the runtime.
static std::wstring ZQT_Hex(const ZQ_ByteArray &bytes)
{
    // An empty array gives an empty text, so a failed comparison shows two quotes with nothing
    // between them rather than a stray space.
    std::wstring out;
    // Two hexadecimal digits and the terminating zero need three places, so a byte value, at most
    // FF, always fits.
    wchar_t pair[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        swprintf(pair, 4, L"%02X", bytes.data[i]);
        // The space goes before each pair but the first, so the expected texts of the cases end
        // without one.
        if (i > 0)
            out += L' ';
        out += pair;
    }
    return out;
}

// The cast keeps the low 8 bits of each number, so a value outside 0 to 255 would wrap without a
// message; 0x141 would be stored as 41.
static ZQ_ByteArray ZQT_Bytes(std::initializer_list<int> values)
{
    ZQ_ByteArray bytes;
    for (int v : values)
        bytes.data.push_back(static_cast<unsigned char>(v));
    return bytes;
}

// The length comes from strlen: the terminating zero is left out, and a text with a zero byte
// inside would be cut there. Cases that need zero bytes use ZQT_Bytes.
static ZQ_ByteArray ZQT_Ascii(const char *text)
{
    return ZQ_ByteArray(reinterpret_cast<const unsigned char *>(text), strlen(text));
}

// Joins the items with "|", each in the form ZQT_Text gives it, with its type in front. The
// expected texts therefore check the type as well as the value, as in "int:0|int:255" or
// "text:61|text:|text:63", where the middle item is an empty text.
static std::wstring ZQT_Items(const std::vector<ZQ_Any> &items)
{
    std::wstring out;
    for (size_t i = 0; i < items.size(); ++i)
        out += (i > 0 ? L"|" : L"") + ZQT_Text(items[i]);
    return out;
}

// The 64-bit and the 32-bit program get different names, so both can run from one folder without
// writing to or deleting the other's file.
static std::wstring ZQT_OwnPath(const wchar_t *name)
{
#ifdef _WIN64
    return ZQ_ExecutableFolder() + L"\\x64_" + name;
#else
    return ZQ_ExecutableFolder() + L"\\x86_" + name;
#endif
}

// Replaces the whole file through the Windows API alone, so a fixture does not depend on the file
// functions under test. A short write counts as a failure, and the handle is closed on both
// outcomes, before the runtime opens the same path.
static bool ZQT_WriteRaw(const std::wstring &path, const std::string &bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL)
        && written == bytes.size();
    CloseHandle(file);
    return ok;
}

// Reads a file back without the runtime. A file that cannot be opened gives "(missing)", which
// differs from the empty string of an empty file. Since only reading is shared, a writer that
// still held the file open would show up here as "(missing)" too.
static std::string ZQT_ReadRaw(const std::wstring &path)
{
    std::string bytes;
    HANDLE file
        = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return "(missing)";
    char buffer[256];
    DWORD got = 0;
    // ReadFile reports the end of the file as success with 0 bytes, so the count must be tested
    // too or the loop would never end.
    while (ReadFile(file, buffer, sizeof buffer, &got, NULL) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// One record of the scrambled error log: "ZQE", the level, an 8-byte hint and the Base64 of the
// text's bytes XORed with the runtime's key and rotated left by 3 (what the reader undoes).
static std::string ZQT_LogRecord(int level, const std::string &text)
{
    ZQ_ByteArray scrambled;
    // The key repeats every 8 bytes. The rotation brings the three bits pushed out at the top back
    // in at the bottom: 0x81 becomes 0x408 | 0x04, and the mask leaves 0x0C. Working in unsigned
    // int keeps the shifted-out bits until the mask drops them.
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned int b = static_cast<unsigned char>(text[i]) ^ ZQ_ERROR_LOG_KEY[i % 8];
        scrambled.append(static_cast<unsigned char>(((b << 3) | (b >> 5)) & 0xFF));
    }
    std::string body = "ZQE";
    body += static_cast<char>(level);
    // The hint is filler of the right length: the mark takes bytes 0 to 2 of the body, the level
    // byte 3 and the hint bytes 4 to 11, so the Base64 text has to start at byte 12.
    body += "hinthint";
    body += WideToUtf8(ZQ_ByteArrayToBase64(scrambled));
    // The record starts with the length of the body, low byte first and without counting its own 4
    // bytes. "first error" has 11 bytes, hence 16 Base64 characters and a body of 3 + 1 + 8 + 16 =
    // 28, written as 1C 00 00 00.
    std::string record;
    for (int i = 0; i < 4; ++i)
        record += static_cast<char>((body.size() >> (8 * i)) & 0xFF);
    return record + body;
}

// The variable b is changed in place and reused, so an expected text depends on all the edits
// since b was last assigned. A case put between two edits must leave b as it was, or the later
// expectations shift.
static void ZQT_Cases()
{
    // Creation and editing; sizes that cannot be had give empty arrays, nothing throws.
    ZQT_CHECK("create 3 of 0x1FF", ZQT_Hex(ZQ_CreateByteArray(3, 0x1FF)), L"FF FF FF");
    ZQT_CHECK("create -1", ZQ_CreateByteArray(-1).size(), 0u);
    ZQT_CHECK("create INTPTR_MAX", ZQ_CreateByteArray(INTPTR_MAX).size(), 0u);
    ZQ_ByteArray b = ZQT_Bytes({1, 2, 3});
    // Only the two new places take the fill value 9; the three old bytes stay.
    ZQ_ByteArrayResize(b, 5, 9);
    ZQT_CHECK("resize grows with the fill", ZQT_Hex(b), L"01 02 03 09 09");
    // A size that cannot be had leaves the array untouched here, while ZQ_CreateByteArray answers
    // it with an empty array. A negative size, below, does empty the array.
    ZQ_ByteArrayResize(b, INTPTR_MAX);
    ZQT_CHECK("resize to INTPTR_MAX leaves it", ZQT_Hex(b), L"01 02 03 09 09");
    ZQ_ByteArrayResize(b, -4);
    ZQT_CHECK("resize to -4 empties", ZQ_ByteArrayLength(b), static_cast<intptr_t>(0));
    b = ZQT_Bytes({10, 20, 30});
    // A negative index counts from the end: -1 means 3 - 1 = 2, the byte 30, while -4 would mean
    // -1 and is out of range. Out of range gives 0, which a caller cannot tell from a stored zero
    // byte.
    ZQT_CHECK("get byte -1 is the last", ZQ_ByteArrayGetByte(b, -1), static_cast<intptr_t>(30));
    ZQT_CHECK("get byte -4 is out", ZQ_ByteArrayGetByte(b, -4), static_cast<intptr_t>(0));
    ZQT_CHECK("get byte 3 is out", ZQ_ByteArrayGetByte(b, 3), static_cast<intptr_t>(0));
    // The value is cut to its low byte, 300 - 256 = 44. The && makes the write happen before the
    // byte is looked at.
    ZQT_CHECK("set byte 300 stores 44", ZQ_ByteArraySetByte(b, 0, 300) && b.data[0] == 44, true);
    ZQT_CHECK("set byte out of range", ZQ_ByteArraySetByte(b, 3, 1), false);
    b = ZQT_Bytes({1});
    // 0x141 is cut to 41 and added twice; a count of -3 adds nothing.
    ZQ_ByteArrayAppendByte(b, 0x141, 2);
    ZQ_ByteArrayAppendByte(b, 7, -3);
    ZQT_CHECK("append byte twice, then -3 times", ZQT_Hex(b), L"01 41 41");
    // Position -5 lands at the front and 99 at the end, behind the four bytes there are by then.
    ZQ_ByteArrayInsert(b, -5, ZQT_Bytes({0}));
    ZQ_ByteArrayInsert(b, 99, ZQT_Bytes({0xEE}));
    ZQT_CHECK("insert clamps the position", ZQT_Hex(b), L"00 01 41 41 EE");
    // Unlike the index of ZQ_ByteArrayGetByte, a negative start is not counted from the end but
    // becomes 0, and the count stays 2: 00 01 go and 41 41 EE remain. Counted from the end, the
    // last two bytes would have gone.
    ZQ_ByteArrayDelete(b, -2, 2);
    ZQT_CHECK("delete from a negative start", ZQT_Hex(b), L"41 41 EE");
    // Start 3 is the length of the array, so this call removes nothing. The next one has a
    // negative count, which means everything from position 1 on, and leaves the single 41.
    ZQ_ByteArrayDelete(b, 3);
    ZQ_ByteArrayDelete(b, 1, -7);
    ZQT_CHECK("delete to the end", ZQT_Hex(b), L"41");
    b = ZQT_Bytes({1, 2, 3, 4, 5});
    // From position 3 only two bytes are left, so a count of 9 fills those two and the array does
    // not grow.
    ZQ_ByteArrayFill(b, 0xAA, 3, 9);
    ZQT_CHECK("fill to the end", ZQT_Hex(b), L"01 02 03 AA AA");
    b = ZQT_Bytes({1, 2, 3, 4, 5});
    // Here a negative start does count from the end: 5 - 3 = 2, so the bytes from position 2 on
    // are taken. With -9 the start would be -4 and is raised to 0.
    ZQT_CHECK("mid -3", ZQT_Hex(ZQ_ByteArrayMid(b, -3)), L"03 04 05");
    ZQT_CHECK("mid -9 starts at 0", ZQT_Hex(ZQ_ByteArrayMid(b, -9, 2)), L"01 02");
    // A length of -2 leaves out one byte, not two: 5 - 2 + 1 = 4 bytes remain. With -99, below,
    // nothing remains and the result is empty.
    ZQT_CHECK("mid 0, -2 leaves the last out", ZQT_Hex(ZQ_ByteArrayMid(b, 0, -2)), L"01 02 03 04");
    ZQT_CHECK("mid 1, 99 clamps", ZQT_Hex(ZQ_ByteArrayMid(b, 1, 99)), L"02 03 04 05");
    ZQT_CHECK("mid at the end", ZQ_ByteArrayMid(b, 5).size(), 0u);
    ZQT_CHECK("mid length 0", ZQ_ByteArrayMid(b, 1, 0).size(), 0u);
    ZQT_CHECK("mid length -99", ZQ_ByteArrayMid(b, 1, -99).size(), 0u);
    ZQT_CHECK("left 2 / right 2",
              ZQT_Hex(ZQ_ByteArrayLeft(b, 2)) + L"/" + ZQT_Hex(ZQ_ByteArrayRight(b, 2)),
              L"01 02/04 05");
    // Too large a count gives the whole array, a negative one gives nothing; it is not counted
    // from the other end as in ZQ_ByteArrayMid.
    ZQT_CHECK("left 9 / right -1",
              ZQT_Hex(ZQ_ByteArrayLeft(b, 9)) + L"/" + ZQT_Hex(ZQ_ByteArrayRight(b, -1)),
              L"01 02 03 04 05/");
    ZQT_CHECK("reverse", ZQT_Hex(ZQ_ByteArrayReverse(ZQT_Bytes({1, 2, 3}))), L"03 02 01");
    // Only the ends are trimmed, so the zero between 5 and 6 stays. In the next case 0x107 is cut
    // to 07, and an array of nothing else ends up empty.
    ZQT_CHECK("trim 0", ZQT_Hex(ZQ_ByteArrayTrim(ZQT_Bytes({0, 0, 5, 0, 6, 0}))), L"05 00 06");
    ZQT_CHECK("trim all", ZQ_ByteArrayTrim(ZQT_Bytes({7, 7}), 0x107).size(), 0u);
    ZQT_CHECK("repeat 3", ZQT_Hex(ZQ_ByteArrayRepeat(ZQT_Bytes({1, 2}), 3)), L"01 02 01 02 01 02");
    ZQT_CHECK("repeat -1", ZQ_ByteArrayRepeat(ZQT_Bytes({1, 2}), -1).size(), 0u);
    // Two bytes taken INTPTR_MAX times are more than an array can hold. The size must be checked
    // before it is used, since a product that wrapped round would give a small buffer.
    ZQT_CHECK("repeat INTPTR_MAX overflows to empty",
              ZQ_ByteArrayRepeat(ZQT_Bytes({1, 2}), INTPTR_MAX).size(), 0u);
    ZQT_CHECK("merge", ZQT_Hex(ZQ_ByteArrayMerge(ZQT_Bytes({1}), ZQT_Bytes({2, 3}))), L"01 02 03");

    // Text in encodings: the numbers of the Part and the code-page constants.
    ZQT_CHECK("UTF-8 by default", ZQT_Hex(ZQ_TextToByteArray(L"\u4e2d")), L"E4 B8 AD");
    ZQT_CHECK("65001 is UTF-8", ZQT_Hex(ZQ_TextToByteArray(L"\u4e2d", 65001)), L"E4 B8 AD");
    // 0 stands for UTF-8 and not for the code page of the system, so the result is the same on
    // every machine.
    ZQT_CHECK("#编码_ANSI (0) is UTF-8", ZQT_Hex(ZQ_TextToByteArray(L"\u4e2d", ZQ_ENCODING_ANSI)),
              L"E4 B8 AD");
    ZQT_CHECK("1 is GBK", ZQT_Hex(ZQ_TextToByteArray(L"\u4e2d\u6587", 1)), L"D6 D0 CE C4");
    ZQT_CHECK("936 is GBK", ZQT_Hex(ZQ_TextToByteArray(L"\u4e2d\u6587", ZQ_ENCODING_GBK)),
              L"D6 D0 CE C4");
    // U+4E2D has the bytes 4E and 2D; 2 and 1200 put the low byte first, 3 and 1201 the high one.
    // None of the results carries a byte order mark.
    ZQT_CHECK("2 is low byte first", ZQT_Hex(ZQ_TextToByteArray(L"\u4e2d", 2)), L"2D 4E");
    ZQT_CHECK("1200 is low byte first", ZQT_Hex(ZQ_TextToByteArray(L"\u4e2d", ZQ_ENCODING_UNICODE)),
              L"2D 4E");
    ZQT_CHECK("3 is high byte first", ZQT_Hex(ZQ_TextToByteArray(L"\u4e2d", 3)), L"4E 2D");
    ZQT_CHECK("1201 is high byte first", ZQT_Hex(ZQ_TextToByteArray(L"\u4e2d", 1201)), L"4E 2D");
    ZQT_CHECK("empty text", ZQ_TextToByteArray(L"").size(), 0u);
    const ZQ_ByteArray gbk = ZQT_Bytes({0xD6, 0xD0, 0xCE, 0xC4});
    ZQT_CHECK("D6 D0 CE C4 with 936", ZQ_ByteArrayToText(gbk, 936), L"\u4e2d\u6587");
    ZQT_CHECK("D6 D0 CE C4 with 1", ZQ_ByteArrayToText(gbk, 1), L"\u4e2d\u6587");
    // D6 would start a two-byte sequence in UTF-8, but D0 cannot continue one. The bytes are
    // therefore not valid UTF-8, and the automatic choice comes to GBK.
    ZQT_CHECK("GBK automatically", ZQ_ByteArrayToText(gbk, 5), L"\u4e2d\u6587");
    ZQT_CHECK("GBK with -1 (automatic)", ZQ_ByteArrayToText(gbk, ZQ_ENCODING_AUTO),
              L"\u4e2d\u6587");
    ZQT_CHECK("UTF-8 mark skipped",
              ZQ_ByteArrayToText(ZQT_Bytes({0xEF, 0xBB, 0xBF, 0xE4, 0xB8, 0xAD}), 5), L"\u4e2d");
    ZQT_CHECK("FF FE mark", ZQ_ByteArrayToText(ZQT_Bytes({0xFF, 0xFE, 0x2D, 0x4E}), 5), L"\u4e2d");
    // A mark with nothing behind it is still taken as a mark, so the text is empty and not two
    // stray characters.
    ZQT_CHECK("FF FE alone", ZQ_ByteArrayToText(ZQT_Bytes({0xFF, 0xFE}), 5), L"");
    ZQT_CHECK("FE FF mark", ZQ_ByteArrayToText(ZQT_Bytes({0xFE, 0xFF, 0x4E, 0x2D}), 5), L"\u4e2d");
    ZQT_CHECK("high byte first back", ZQ_ByteArrayToText(ZQT_Bytes({0x4E, 0x2D}), 3), L"\u4e2d");
    // Two bytes make one character, so the third byte has no partner and is dropped.
    ZQT_CHECK("1200 back, odd byte ignored",
              ZQ_ByteArrayToText(ZQT_Bytes({0x2D, 0x4E, 0x41}), 1200), L"\u4e2d");
    // The length of the array decides where the text ends, not a zero byte: 61 00 62 gives three
    // characters.
    ZQT_CHECK("zero bytes are decoded", ZQ_ByteArrayToText(ZQT_Bytes({0x61, 0, 0x62})).size(), 3u);
    ZQT_CHECK("到文本 decodes automatically", ZQ_ToStr(gbk), L"\u4e2d\u6587");

    // Hexadecimal and Base64.
    ZQT_CHECK("hex with separator and lines",
              ZQ_ByteArrayToHex(ZQT_Bytes({1, 2, 3}), true, L" ", 2), L"01 02 \n03");
    ZQT_CHECK("hex in lower case", ZQ_ByteArrayToHex(ZQT_Bytes({0xAB, 0xCD}), false), L"abcd");
    // The 0 of a 0x or 0X prefix must not count as a digit, or the pairs behind it would shift by
    // one.
    ZQT_CHECK("hex 0x and commas", ZQT_Hex(ZQ_HexToByteArray(L"0x41, 0X42,0x4a")), L"41 42 4A");
    ZQT_CHECK("hex colons", ZQT_Hex(ZQ_HexToByteArray(L"41:42:4A")), L"41 42 4A");
    // The digits 4, 1 and 2 are left once g and - are passed over; 4 and 1 make a byte, and the
    // lone 2 is dropped.
    ZQT_CHECK("hex odd digit dropped, junk passed over", ZQT_Hex(ZQ_HexToByteArray(L"4g1-2")),
              L"41");
    // FB FF splits into the six-bit values 62, 63 and 60. The first two are + and / in the usual
    // alphabet and - and _ in the URL-safe one, which also goes without the = at the end. These
    // two bytes thus show both differences.
    ZQT_CHECK("Base64 URL-safe of FB FF", ZQ_ByteArrayToBase64(ZQT_Bytes({0xFB, 0xFF}), true),
              L"-_8");
    ZQT_CHECK("Base64 of FB FF", ZQ_ByteArrayToBase64(ZQT_Bytes({0xFB, 0xFF})), L"+/8=");
    ZQT_CHECK("Base64 URL-safe back", ZQT_Hex(ZQ_Base64ToByteArray(L"-_8")), L"FB FF");
    ZQT_CHECK("Base64 back", ZQT_Hex(ZQ_Base64ToByteArray(L"+/8=")), L"FB FF");
    // The = signs and the line break are passed over, so the four Q are read as one group: four
    // times 010000 gives 41 04 10. A decoder that stopped at = would give 41 alone.
    ZQT_CHECK("Base64: = does not end", ZQT_Hex(ZQ_Base64ToByteArray(L"QQ==\r\nQQ")), L"41 04 10");
    ZQT_CHECK("to array", ZQT_Items(ZQ_ByteArrayToArray(ZQT_Bytes({0, 255}))), L"int:0|int:255");
    // 328 is 0x148 and keeps 48, -1 keeps FF, and the text "7" gives 0 rather than 7.
    ZQT_CHECK("from array (a text counts as 0)",
              ZQT_Hex(ZQ_ArrayToByteArray({ZQ_Any(328), ZQ_Any(-1), ZQ_Any(L"7")})), L"48 FF 00");

    // Numbers.
    ZQT_CHECK("258 in 2 bytes", ZQT_Hex(ZQ_IntToByteArray(258, 2)), L"02 01");
    ZQT_CHECK("258 in 2 bytes big-endian", ZQT_Hex(ZQ_IntToByteArray(258, 2, true)), L"01 02");
    ZQT_CHECK("-1 in 8 bytes", ZQT_Hex(ZQ_IntToByteArray(-1, 8)), L"FF FF FF FF FF FF FF FF");
    ZQT_CHECK("9 bytes is no width", ZQ_IntToByteArray(1, 9).size(), 0u);
    ZQT_CHECK("0 bytes is no width", ZQ_IntToByteArray(1, 0).size(), 0u);
    // The value is not sign-extended from its width: FF FF in 2 bytes is 65535 and not -1.
    ZQT_CHECK("get FF FF in 2 bytes", ZQ_ByteArrayGetInt(ZQT_Bytes({0xFF, 0xFF}), 0, 2),
              static_cast<intptr_t>(65535));
    ZQT_CHECK("get big-endian", ZQ_ByteArrayGetUInt(ZQT_Bytes({1, 2, 3}), 1, 2, true),
              static_cast<intptr_t>(0x0203));
    ZQT_CHECK("get past the end", ZQ_ByteArrayGetInt(ZQT_Bytes({1, 2, 3}), 1, 4),
              static_cast<intptr_t>(0));
    // A negative offset is refused here and gives 0, whereas ZQ_ByteArrayGetByte would count it
    // from the end and give 3.
    ZQT_CHECK("get at -1", ZQ_ByteArrayGetInt(ZQT_Bytes({1, 2, 3}), -1, 1),
              static_cast<intptr_t>(0));
    // Sixteen bytes leave room for 9, so only the width itself can be the reason for the 0.
    ZQT_CHECK("get with width 9", ZQ_ByteArrayGetInt(ZQ_CreateByteArray(16, 1), 0, 9),
              static_cast<intptr_t>(0));
    b = ZQ_CreateByteArray(4);
    // Setting works on b in place and answers whether it did; a refusal shows as "false" in place
    // of the bytes. In the next case 4 bytes from offset 2 would end at 6, beyond the 4 there are.
    ZQT_CHECK("set big-endian",
              ZQ_ByteArraySetInt(b, 0, 0x01020304, 4, true) ? ZQT_Hex(b) : L"false",
              L"01 02 03 04");
    ZQT_CHECK("set past the end", ZQ_ByteArraySetInt(b, 2, 1, 4), false);
    ZQT_CHECK("set with width -1", ZQ_ByteArraySetInt(b, 0, 1, -1), false);
    ZQT_CHECK("1.5 as single", ZQT_Hex(ZQ_FloatToByteArray(1.5)), L"00 00 C0 3F");
    ZQT_CHECK("1.5 as double big-endian", ZQT_Hex(ZQ_FloatToByteArray(1.5, true, true)),
              L"3F F8 00 00 00 00 00 00");
    b = ZQ_CreateByteArray(8);
    // -2.25 can be stored exactly in binary, so the comparison needs no tolerance. If setting were
    // refused, 0.0 would take its place and the case would fail.
    ZQT_CHECK("set and get a double",
              ZQ_ByteArraySetFloat(b, 0, -2.25, true) ? ZQ_ByteArrayGetFloat(b, 0, true) : 0.0,
              -2.25);
    // A double from offset 1 would end at 9 in an array of 8. The single from offset 5 below ends
    // at 9 as well, and reading it gives 0.0.
    ZQT_CHECK("set a double past the end", ZQ_ByteArraySetFloat(b, 1, 1.0, true), false);
    ZQT_CHECK("get a single past the end", ZQ_ByteArrayGetFloat(b, 5), 0.0);

    // Comparison and search.
    const ZQ_ByteArray abc = ZQT_Ascii("abc");
    ZQT_CHECK("compare abc abd", ZQ_ByteArrayCompare(abc, ZQT_Ascii("abd")),
              static_cast<intptr_t>(-1));
    ZQT_CHECK("compare ABC abc without case", ZQ_ByteArrayCompare(ZQT_Ascii("ABC"), abc, false),
              static_cast<intptr_t>(0));
    ZQT_CHECK("compare a prefix", ZQ_ByteArrayCompare(ZQT_Ascii("ab"), abc),
              static_cast<intptr_t>(-1));
    const ZQ_ByteArray abab = ZQT_Ascii("abab");
    // Searching backwards with start 0 finds the last match, at 2, so the 0 does not confine the
    // search to the front of the array.
    ZQT_CHECK("find reverse", ZQ_ByteArrayFind(abab, ZQT_Ascii("ab"), 0, true),
              static_cast<intptr_t>(2));
    ZQT_CHECK("find from -5", ZQ_ByteArrayFind(abab, ZQT_Ascii("b"), -5), static_cast<intptr_t>(1));
    // An empty pattern is never found, although it could be said to match at 0. A caller can thus
    // take any result from 0 up as a real match.
    ZQT_CHECK("find empty pattern", ZQ_ByteArrayFind(abab, ZQ_ByteArray()),
              static_cast<intptr_t>(-1));
    ZQT_CHECK("find longer pattern", ZQ_ByteArrayFind(abc, abab), static_cast<intptr_t>(-1));
    ZQT_CHECK("find all", ZQT_Items(ZQ_ByteArrayFindAll(abab, ZQT_Ascii("b"))), L"int:1|int:3");
    ZQT_CHECK("find all at most 1", ZQT_Items(ZQ_ByteArrayFindAll(abab, ZQT_Ascii("b"), 1)),
              L"int:1");
    // Without overlap the search goes on behind each match and finds 0 and 2; with overlap it
    // moves on by one byte and finds 0, 1 and 2.
    const ZQ_ByteArray aaaa = ZQT_Bytes({0xAA, 0xAA, 0xAA, 0xAA});
    ZQT_CHECK("count AA AA in four", ZQ_ByteArrayCount(aaaa, ZQT_Bytes({0xAA, 0xAA})),
              static_cast<intptr_t>(2));
    ZQT_CHECK("count with overlap", ZQ_ByteArrayCount(aaaa, ZQT_Bytes({0xAA, 0xAA}), true),
              static_cast<intptr_t>(3));
    ZQT_CHECK("starts/ends with longer",
              ZQ_ByteArrayStartsWith(abc, abab) || ZQ_ByteArrayEndsWith(abc, abab), false);
    ZQT_CHECK("starts and ends",
              ZQ_ByteArrayStartsWith(abc, ZQT_Ascii("ab"))
                  && ZQ_ByteArrayEndsWith(abc, ZQT_Ascii("bc")),
              true);
    ZQT_CHECK("replace at most once",
              ZQT_Hex(ZQ_ByteArrayReplace(ZQT_Ascii("a-b-c"), ZQT_Ascii("-"), ZQT_Ascii("+"), 1)),
              L"61 2B 62 2D 63");
    ZQT_CHECK("replace with empty find copies",
              ZQT_Hex(ZQ_ByteArrayReplace(abc, ZQ_ByteArray(), abc)), L"61 62 63");
    const ZQ_ByteArray csv = ZQT_Ascii("a,b,,c");
    // The parts come as hexadecimal text and not as byte arrays. Two commas in a row keep the
    // empty part between them, so the parts keep their positions.
    ZQT_CHECK("split a,b,,c", ZQT_Items(ZQ_ByteArraySplit(csv, ZQT_Ascii(","))),
              L"text:61|text:62|text:|text:63");
    // The limit counts the parts: the second one takes all the rest, b,,c as 622C2C63, with its
    // commas left in.
    ZQT_CHECK("split at most 2", ZQT_Items(ZQ_ByteArraySplit(csv, ZQT_Ascii(","), 2)),
              L"text:61|text:622C2C63");
    ZQT_CHECK("split by nothing", ZQT_Items(ZQ_ByteArraySplit(csv, ZQ_ByteArray())),
              L"text:612C622C2C63");
    ZQT_CHECK("a part turns back",
              ZQT_Hex(ZQ_HexToByteArray(ZQ_ByteArraySplit(csv, ZQT_Ascii(","), 2)[1].strVal)),
              L"62 2C 2C 63");

    // Bitwise operations: empty keys and masks, shifts modulo 8.
    ZQT_CHECK("xor with an empty key", ZQ_ByteArrayXor(abc, ZQ_ByteArray()).size(), 0u);
    ZQT_CHECK("and with an empty mask", ZQ_ByteArrayAnd(abc, ZQ_ByteArray()).size(), 0u);
    ZQT_CHECK("or with an empty mask", ZQ_ByteArrayOr(abc, ZQ_ByteArray()).size(), 0u);
    // The key starts again after its two bytes: 01^F0 = F1, 02^0F = 0D, 03^F0 = F3.
    ZQT_CHECK("xor key repeats",
              ZQT_Hex(ZQ_ByteArrayXor(ZQT_Bytes({1, 2, 3}), ZQT_Bytes({0xF0, 0x0F}))), L"F1 0D F3");
    ZQT_CHECK("xor with 0x1FF uses FF", ZQT_Hex(ZQ_ByteArrayXor(ZQT_Bytes({0x0F}), 0x1FF)), L"F0");
    ZQT_CHECK("and with intptr_t",
              ZQT_Hex(ZQ_ByteArrayAnd(ZQT_Bytes({0x3C}), static_cast<intptr_t>(0x0F))), L"0C");
    ZQT_CHECK("not", ZQT_Hex(ZQ_ByteArrayNot(ZQT_Bytes({0x0F, 0xFF}))), L"F0 00");
    // The distance is taken modulo 8, so -1 means 7: 03 << 7 is 0x180, and 80 remains.
    ZQT_CHECK("shift left by -1 shifts by 7", ZQT_Hex(ZQ_ByteArrayShiftLeft(ZQT_Bytes({0x03}), -1)),
              L"80");
    ZQT_CHECK("shift left by intptr_t -1",
              ZQT_Hex(ZQ_ByteArrayShiftLeft(ZQT_Bytes({0x03}), static_cast<intptr_t>(-1))), L"80");
    // Each byte is shifted on its own. The top bit of 81 is lost and does not reach its neighbour,
    // so both bytes end up as 02.
    ZQT_CHECK("shift left by 9 shifts by 1",
              ZQT_Hex(ZQ_ByteArrayShiftLeft(ZQT_Bytes({0x81, 0x01}), 9)), L"02 02");
    ZQT_CHECK("shift right by -4", ZQT_Hex(ZQ_ByteArrayShiftRight(ZQT_Bytes({0x81}), -4)), L"08");

    // CRC-32 and digests (upper case).
#ifdef _WIN64
    ZQT_CHECK("CRC32 of 123456789", ZQ_ByteArrayCRC32(ZQT_Ascii("123456789")),
              static_cast<intptr_t>(3421780262LL));
#else
    // A 32-bit intptr_t cannot hold 3421780262, so the same 32 bits come out as a negative number:
    // 3421780262 - 4294967296 = -873187034.
    ZQT_CHECK("CRC32 of 123456789", ZQ_ByteArrayCRC32(ZQT_Ascii("123456789")),
              static_cast<intptr_t>(-873187034));
#endif
    ZQT_CHECK("CRC32 from 0",
              ZQ_ByteArrayCRC32(ZQT_Ascii("123456789"), 0)
                  != ZQ_ByteArrayCRC32(ZQT_Ascii("123456789")),
              true);
    ZQT_CHECK("MD5 of abc", ZQ_ByteArrayMD5(abc), L"900150983CD24FB0D6963F7D28E17F72");
    ZQT_CHECK("SHA-1 of abc", ZQ_ByteArraySHA1(abc, true),
              L"A9993E364706816ABA3E25717850C26C9CD0D89D");
    ZQT_CHECK("SHA-256 of empty", ZQ_ByteArraySHA256(ZQ_ByteArray()),
              L"E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
    ZQT_CHECK("SHA-512 of abc", ZQ_ByteArraySHA512(abc).substr(0, 16), L"DDAF35A193617ABA");

    // HMAC: a key longer than the block counts as its digest.
    const std::wstring longKey(100, L'k');
    // HMAC replaces a key longer than the block, 64 bytes for SHA-256, by its digest, so both
    // calls must agree. ZQ_SHA256 gives hexadecimal text, which has to be turned into its 32 bytes
    // first; the 64 characters themselves would be another key.
    ZQT_CHECK("HMAC-SHA256 with a 100-byte key", ZQ_HMAC_SHA256(L"message", longKey),
              ZQ_HMAC_SHA256(ZQ_HexToByteArray(ZQ_SHA256(longKey)), L"message"));

    // Compression: LZNT1 in "ZQCZ" when smaller, else stored in "ZQCM".
    const ZQ_ByteArray zeros = ZQ_CreateByteArray(4096);
    const ZQ_ByteArray packed = ZQ_ByteArrayCompress(zeros);
    ZQT_CHECK("4096 zero bytes survive", ZQ_ByteArrayDecompress(packed) == zeros, true);
    // The size is tested first because memcmp reads 4 bytes. Both marks are accepted, so the case
    // holds whether or not compressing made the data smaller.
    ZQT_CHECK("4096 zero bytes carry a header",
              packed.size() >= 8
                  && (memcmp(packed.ptr(), "ZQCZ", 4) == 0 || memcmp(packed.ptr(), "ZQCM", 4) == 0),
              true);
    ZQT_CHECK("4096 zero bytes grow by at most the header", packed.size() <= 4104u, true);
    const ZQ_ByteArray ten = ZQ_ByteArrayCompress(ZQT_Ascii("0123456789"));
    // The header has 8 bytes: the mark ZQCM, then the length 10 with the low byte first. The text
    // follows unchanged.
    ZQT_CHECK("10 bytes are stored",
              ZQT_Hex(ZQ_ByteArrayLeft(ten, 8)) + L" " + ZQ_ToStr(ZQ_ByteArrayMid(ten, 8)),
              L"5A 51 43 4D 0A 00 00 00 0123456789");
    ZQT_CHECK("stored form back", ZQ_ToStr(ZQ_ByteArrayDecompress(ten)), L"0123456789");
    // Behind the mark and the size 10 comes the chunk header 0xB003, low byte first. In the flag
    // byte 02 the first item is a plain byte, 61, and the second a back reference, 0x0006: one
    // byte back, 6 + 3 = 9 bytes long. That makes 1 + 9 = 10 times a.
    const ZQ_ByteArray stream
        = ZQT_Bytes({'Z', 'Q', 'C', 'Z', 10, 0, 0, 0, 0x03, 0xB0, 0x02, 0x61, 0x06, 0x00});
    ZQT_CHECK("ZQCZ stream gives ten a", ZQ_ToStr(ZQ_ByteArrayDecompress(stream)), L"aaaaaaaaaa");
    ZQ_ByteArray changed = stream;
    // The stream still unpacks to 10 bytes, but the header now promises 11, so the result is
    // refused as a whole.
    changed.data[4] = 11;
    ZQT_CHECK("a size unlike the result", ZQ_ByteArrayDecompress(changed).size(), 0u);
    changed = stream;
    // This turns the chunk header 0xB003 into 0x3003 and so clears the bit that marks the chunk as
    // compressed. Its four bytes would then count as plain data, which is not the promised 10.
    changed.data[9] = 0x30;
    ZQT_CHECK("a changed chunk header", ZQ_ByteArrayDecompress(changed).size(), 0u);
    changed = stream;
    // The highest size byte makes the promised length 0x2000000A, 512 MiB and 10 bytes. The limit
    // keeps a damaged header from asking for that much memory.
    changed.data[7] = 0x20;
    ZQT_CHECK("a stored size above 256 MiB", ZQ_ByteArrayDecompress(changed).size(), 0u);
    changed = ten;
    changed.data[4] = 9;
    ZQT_CHECK("a stored form of the wrong size", ZQ_ByteArrayDecompress(changed).size(), 0u);
    // Data without a mark is passed through, while a damaged packed form gives an empty array, so
    // the two can be told apart.
    ZQT_CHECK("no header comes back unchanged", ZQT_Hex(ZQ_ByteArrayDecompress(abc)), L"61 62 63");

    // Files.
    const std::wstring three = ZQT_OwnPath(L"three.bin");
    ZQT_WriteRaw(three, "xyz");
    // The length is cut to what the file holds. Offset and length must not simply be added for
    // that, since a sum with INTPTR_MAX can overflow.
    ZQT_CHECK("3-byte file read with INTPTR_MAX",
              ZQ_ToStr(ZQ_ReadFileByteArray(three, 0, INTPTR_MAX)), L"xyz");
    ZQT_CHECK("read from 1, 1 byte", ZQ_ToStr(ZQ_ReadFileByteArray(three, 1, 1)), L"y");
    ZQT_CHECK("read from the end", ZQ_ReadFileByteArray(three, 3).size(), 0u);
    ZQT_CHECK("read length 0", ZQ_ReadFileByteArray(three, 0, 0).size(), 0u);
    ZQT_CHECK("read a missing file", ZQ_ReadFileByteArray(three + L".missing").size(), 0u);
    ZQT_CHECK("write appends in mode 1",
              ZQ_WriteFileByteArray(three, ZQT_Ascii("!"), 1) ? ZQT_ReadRaw(three) : "false",
              "xyz!");
    ZQT_CHECK("write replaces in mode 0",
              ZQ_WriteFileByteArray(three, ZQT_Ascii("ab")) ? ZQT_ReadRaw(three) : "false", "ab");
    // This builds on the case before it, which left "ab" in the file. The cases on this file have
    // to stay in their order.
    ZQT_CHECK("write from memory without overwrite appends",
              ZQ_WriteFileFromMemory(three, ZQT_Ascii("c"), L"UTF8", false) ? ZQT_ReadRaw(three)
                                                                            : "false",
              "abc");
    ZQT_CHECK("write an empty array from memory", ZQ_WriteFileFromMemory(three, ZQ_ByteArray()),
              false);

    // Memory blocks: only listed ones are read, at most their size, and freed once.
    char *block = static_cast<char *>(malloc(5));
    // The five bytes have no terminating zero, so a reader that trusted the requested size 10 or
    // looked for a zero would run past the block.
    memcpy(block, "hello", 5);
    const intptr_t handle = ZQ_ListMemoryBlock(block, 5);
    ZQT_CHECK("listed block as text, size 10", ZQ_ByteArrayToTextFromMemory(handle, 10), L"hello");
    ZQT_CHECK("listed block to a file, size 10",
              ZQ_WriteFileFromHandleAndSize(three, handle, 10) ? ZQT_ReadRaw(three) : "false",
              "hello");
    // Taking the block over ends its listing, so this has to come after the reads as text and into
    // a file. The driver must not free the block itself, and the second call with the same address
    // finds nothing.
    ZQT_CHECK("listed block taken over, size 10", ZQ_ToStr(ZQ_ByteArrayFromMemory(handle, 10)),
              L"hello");
    ZQT_CHECK("the same address again", ZQ_ByteArrayFromMemory(handle, 5).size(), 0u);
    // An array on the stack is readable memory that was never listed. Reading it would go
    // unnoticed, but freeing it would damage the heap, so the refusal has to come from the list
    // and not from a failed access.
    char local[8] = "unlist";
    const intptr_t unlisted = reinterpret_cast<intptr_t>(local);
    ZQT_CHECK("an unlisted address", ZQ_ByteArrayFromMemory(unlisted, 6).size(), 0u);
    ZQT_CHECK("an unlisted address as text", ZQ_ByteArrayToTextFromMemory(unlisted, 6), L"");
    ZQT_CHECK("an unlisted address to a file", ZQ_WriteFileFromHandleAndSize(three, unlisted, 6),
              false);
    DeleteFileW(three.c_str());

    // Random bytes come from the system source only.
    ZQT_CHECK("16 random bytes", ZQ_RandomByteArray(16).size(), 16u);
    // Two equal draws of 128 random bits are so unlikely that a failure here means the source
    // repeats itself.
    ZQT_CHECK("two draws differ", ZQ_RandomByteArray(16) != ZQ_RandomByteArray(16), true);
    ZQT_CHECK("-1 random bytes", ZQ_RandomByteArray(-1).size(), 0u);

    // The error log beside the executable: level-2 records only, up to a length above 10 MiB.
    const std::wstring log = ZQ_ExecutableFolder() + L"\\ZQerror.log";
    std::string fixture = ZQT_LogRecord(2, "first error");
    fixture += ZQT_LogRecord(1, "level one");
    // Bytes 0 to 3 are the length, so byte 4 is the Z of the mark. The length stays right, and the
    // reader can step over this record to the next one.
    std::string other = ZQT_LogRecord(2, "not ours");
    other[4] = 'X';
    fixture += other;
    fixture += ZQT_LogRecord(2, "\xE7\xAC\xAC\xE4\xBA\x8C");
    // The bytes 01 00 A0 00 are the length 0x00A00001, one more than 10 MiB, at which reading
    // stops, so the good record behind it must not appear. The count 4 is needed because the
    // literal contains zero bytes, at which the string would otherwise end.
    fixture += std::string("\x01\x00\xA0\x00", 4) + ZQT_LogRecord(2, "after the stop");
    ZQT_WriteRaw(log, fixture);
    ZQT_CHECK("error log", ZQ_ReadErrorLog(), L"first error\n\u7b2c\u4e8c");
    // The file has to go before the last case, which expects an empty text where there is no log.
    DeleteFileW(log.c_str());
    ZQT_CHECK("no error log", ZQ_ReadErrorLog(), L"");

    ZQT_TranslatedCases();
}
