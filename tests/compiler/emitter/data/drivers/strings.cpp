// The string runtime (sections 24 and 29). Every case runs inside ZQT_CHECK's catch-all, which
// prints "threw" for a case that throws.

static std::wstring ZQT_Join(const ZQ_Array &a)
{
    std::wstring out = L"[";
    // The index decides the comma, so an empty element still gets its separator. Every value
    // carries its type from ZQT_Text, which is why results below read int:0 or text:a and a number
    // can't pass for a text.
    for (size_t i = 0; i < a.size(); ++i)
        out += (i ? L"," : L"") + ZQT_Text(a[i]);
    return out + L"]";
}

// Each case builds its input from literals, with zhongwen as the one shared value, so cases can be
// moved or removed without touching the others.
static void ZQT_Cases()
{
    // Two characters, each one wide unit long but three bytes in UTF-8.
    const std::wstring zhongwen = L"\x4E2D\x6587";

    // Length and access.
    ZQT_CHECK("StrLen characters", ZQ_StrLen(zhongwen + L"a"), 3);
    // 3 + 3 for the two Chinese characters and 1 for the letter make 7.
    ZQT_CHECK("StrLen UTF-8 bytes", ZQ_StrLen(zhongwen + L"a", false), 7);
    // 8 is 2 for U+00E9 plus 3 for each half of the surrogate pair, counted separately. Counting
    // the pair as one character of 4 bytes would give 6.
    ZQT_CHECK("StrLen bytes of U+00E9 and a surrogate pair", ZQ_StrLen(L"\xE9\xD83D\xDE00", false),
              8);
    // Both truth values count 1, so the length is not that of the words true and false.
    ZQT_CHECK("LengthEx true", ZQ_LengthEx(true), 1LL);
    ZQT_CHECK("LengthEx false", ZQ_LengthEx(false), 1LL);
    // For numbers the length is that of the written form, sign and decimal point included: -12 and
    // 0.5 have three characters, -3000000000 has eleven.
    ZQT_CHECK("LengthEx -12", ZQ_LengthEx(-12), 3LL);
    ZQT_CHECK("LengthEx 0.5", ZQ_LengthEx(0.5), 3LL);
    ZQT_CHECK("LengthEx of a wide literal", ZQ_LengthEx(L"abcd"), 4LL);
    ZQT_CHECK("LengthEx of a long long", ZQ_LengthEx(-3000000000LL), 11LL);
    ZQT_CHECK("LengthEx of a size", ZQ_LengthEx(static_cast<size_t>(100)), 3LL);
    // For containers the result is a count, not the length of a text made from them.
    ZQT_CHECK("LengthEx of an array", ZQ_LengthEx(ZQ_Array {ZQ_Any(1), ZQ_Any(2)}), 2LL);
    ZQT_CHECK("LengthEx of a 2D array", ZQ_LengthEx(ZQ_Array2D(3)), 3LL);
    ZQT_CHECK("LengthEx of a 3D array", ZQ_LengthEx(ZQ_Array3D(4)), 4LL);
    ZQT_CHECK("LengthEx of a byte array", ZQ_LengthEx(ZQ_ByteArray(static_cast<size_t>(5))), 5LL);
    ZQT_CHECK("SubStr at the length", ZQ_SubStr(L"abc", 3), L"");
    // A length that runs past the end is cut to what is left: from index 1 of three characters
    // that is two.
    ZQT_CHECK("SubStr beyond the end", ZQ_SubStr(L"abc", 1, 10), L"bc");
    // A negative start gives an empty text and is not moved to 0, unlike the position of
    // ZQ_StrInsert below.
    ZQT_CHECK("SubStr negative start", ZQ_SubStr(L"abc", -1, 2), L"");
    ZQT_CHECK("SubStr rest", ZQ_SubStr(L"abcd", 1), L"bcd");
    // An explicit length of 0 takes nothing, while leaving the length out, as in the case above,
    // takes the rest.
    ZQT_CHECK("SubStr length 0", ZQ_SubStr(L"abcd", 1, 0), L"");
    ZQT_CHECK("StrLeft", ZQ_StrLeft(zhongwen + L"a", 1), L"\x4E2D");
    ZQT_CHECK("StrLeft 0", ZQ_StrLeft(L"abc", 0), L"");
    ZQT_CHECK("StrLeft beyond", ZQ_StrLeft(L"abc", 9), L"abc");
    ZQT_CHECK("StrRight", ZQ_StrRight(L"abc", 2), L"bc");
    ZQT_CHECK("StrRight negative", ZQ_StrRight(L"abc", -2), L"");
    ZQT_CHECK("StrChar", ZQ_StrChar(zhongwen, 1), L"\x6587");
    // Joining the two results lets one check cover the index past the end and the negative one:
    // both must be empty.
    ZQT_CHECK("StrChar out of range", ZQ_StrChar(L"a", 1) + ZQ_StrChar(L"a", -1), L"");
    ZQT_CHECK("CharCode", ZQ_CharCode(L"\x4E2D"), 0x4E2D);
    // Read as a signed 16-bit number, 0xFFFF would come out as -1.
    ZQT_CHECK("CharCode above 0x7FFF is positive", ZQ_CharCode(L"\xFFFF"), 65535);
    ZQT_CHECK("CharCode of empty", ZQ_CharCode(L""), 0);
    ZQT_CHECK("CodeToChar", ZQ_CodeToChar(0x4E2D), L"\x4E2D");
    // Code 0 gives an empty text, not a text holding a null character; it mirrors ZQ_CharCode,
    // which gives 0 for an empty text.
    ZQT_CHECK("CodeToChar of 0", ZQ_CodeToChar(0), L"");
    // 0x10041 cut to 16 bits is 0x0041, the letter A.
    ZQT_CHECK("CodeToChar keeps the low 16 bits", ZQ_CodeToChar(0x10041), L"A");

    // Search.
    ZQT_CHECK("StrFind", ZQ_StrFind(L"abcabc", L"c"), 2);
    ZQT_CHECK("StrFind absent", ZQ_StrFind(L"abc", L"x"), -1);
    // An empty search text is found at 0 here, yet ZQ_StrFindAll and ZQ_StrCount below report no
    // match for it.
    ZQT_CHECK("StrFind empty", ZQ_StrFind(L"abc", L""), 0);
    ZQT_CHECK("StrFindLast", ZQ_StrFindLast(L"abcabc", L"bc"), 4);
    // The limit applies to where a match starts: bc starts at 1 and 4, and only 1 is not above 3.
    ZQT_CHECK("StrFindLast at or before 3", ZQ_StrFindLast(L"abcabc", L"bc", 3), 1);
    ZQT_CHECK("StrFindLast absent", ZQ_StrFindLast(L"abc", L"x"), -1);
    ZQT_CHECK("StrFindLast in empty text", ZQ_StrFindLast(L"", L"a"), -1);
    // The search goes on behind each match, so the possible match at 1 is passed over.
    ZQT_CHECK("StrFindAll without overlap", ZQT_Join(ZQ_StrFindAll(L"aaaa", L"aa")),
              L"[int:0,int:2]");
    ZQT_CHECK("StrFindAll empty search text", ZQT_Join(ZQ_StrFindAll(L"abc", L"")), L"[]");
    ZQT_CHECK("StrContains ignoring case", ZQ_StrContains(L"Hello", L"hELL", false), true);
    // Without the last argument the comparison minds case; false turns that off.
    ZQT_CHECK("StrContains with case", ZQ_StrContains(L"Hello", L"hELL"), false);
    ZQT_CHECK("StrContains empty", ZQ_StrContains(L"", L""), true);
    ZQT_CHECK("StrStartsWith", ZQ_StrStartsWith(L"Hello", L"he", false), true);
    ZQT_CHECK("StrStartsWith longer prefix", ZQ_StrStartsWith(L"He", L"Hello"), false);
    ZQT_CHECK("StrEndsWith", ZQ_StrEndsWith(L"Hello", L"LO", false), true);
    ZQT_CHECK("StrEndsWith case", ZQ_StrEndsWith(L"Hello", L"LO"), false);
    ZQT_CHECK("StrCount without overlap", ZQ_StrCount(L"aaaa", L"aa"), 2);
    ZQT_CHECK("StrCount ignoring case", ZQ_StrCount(L"AbcABC", L"abc", false), 2);
    ZQT_CHECK("StrCount empty", ZQ_StrCount(L"abc", L""), 0);
    // Only the signs are checked, so callers can't count on a particular number.
    ZQT_CHECK("StrCompare", ZQ_StrCompare(L"a", L"b") < 0 && ZQ_StrCompare(L"b", L"a") > 0, true);
    ZQT_CHECK("StrCompare ignoring case", ZQ_StrCompare(L"ABC", L"abc", false), 0);
    ZQT_CHECK("IsNumeric negative decimal", ZQ_IsNumeric(L"-12.5"), true);
    // A dot needs a digit on at least one side: "." and "-." fail, while "+.5" and "5." pass.
    ZQT_CHECK("IsNumeric a lone dot", ZQ_IsNumeric(L"."), false);
    ZQT_CHECK("IsNumeric a sign and a dot", ZQ_IsNumeric(L"-."), false);
    ZQT_CHECK("IsNumeric dot then digit", ZQ_IsNumeric(L"+.5"), true);
    ZQT_CHECK("IsNumeric digit then dot", ZQ_IsNumeric(L"5."), true);
    ZQT_CHECK("IsNumeric empty", ZQ_IsNumeric(L""), false);
    ZQT_CHECK("IsNumeric a lone sign", ZQ_IsNumeric(L"-"), false);
    ZQT_CHECK("IsNumeric two dots", ZQ_IsNumeric(L"1.2.3"), false);
    ZQT_CHECK("IsNumeric a letter", ZQ_IsNumeric(L"12a"), false);
    ZQT_CHECK("StrIsEmpty of whitespace", ZQ_StrIsEmpty(L" \t\r\n"), true);
    ZQT_CHECK("StrIsEmpty of empty", ZQ_StrIsEmpty(L""), true);
    ZQT_CHECK("StrIsEmpty of text", ZQ_StrIsEmpty(L" a "), false);

    // Replacing.
    ZQT_CHECK("replace every a by aa", ZQ_StrReplace(L"aaa", L"a", L"aa"), L"aaaaaa");
    // The arguments after the replacement are: replace all, mind case, which occurrence (counted
    // from 1), and the greatest number of replacements.
    ZQT_CHECK("replace the first only", ZQ_StrReplace(L"aaa", L"a", L"b", false), L"baa");
    ZQT_CHECK("replace the second", ZQ_StrReplace(L"aaa", L"a", L"b", false, true, 2), L"aba");
    // An occurrence that doesn't exist leaves the text as it was.
    ZQT_CHECK("replace the fourth of three", ZQ_StrReplace(L"aaa", L"a", L"b", false, true, 4),
              L"aaa");
    ZQT_CHECK("replace ignoring case", ZQ_StrReplace(L"AbcABC", L"abc", L"x", true, false), L"xx");
    ZQT_CHECK("replace the second ignoring case",
              ZQ_StrReplace(L"AbcABC", L"abc", L"x", false, false, 2), L"Abcx");
    // Occurrence 0 picks no single match and leaves the choice to the limit. The first two letters
    // become bb each, and the other two stay: bbbb and aa.
    ZQT_CHECK("replace at most two", ZQ_StrReplace(L"aaaa", L"a", L"bb", false, true, 0, 2),
              L"bbbbaa");
    // A limit of -1 means no limit, while 0 in the next case replaces nothing.
    ZQT_CHECK("replace without limit", ZQ_StrReplace(L"aaa", L"a", L"b", false, true, 0, -1),
              L"bbb");
    ZQT_CHECK("replace at most none", ZQ_StrReplace(L"aaa", L"a", L"b", false, true, 0, 0), L"aaa");
    // The limit passed here is 3, so the first three letters, of either case, become x and the
    // fourth stays.
    ZQT_CHECK("replace at most two ignoring case",
              ZQ_StrReplace(L"AaAa", L"a", L"x", false, false, 0, 3), L"xxxa");
    // With an empty search text ZQ_StrReplace changes nothing, but ZQ_StrReplaceFirst below puts
    // the replacement in front.
    ZQT_CHECK("replace an empty text", ZQ_StrReplace(L"abc", L"", L"x"), L"abc");
    ZQT_CHECK("ReplaceFirst", ZQ_StrReplaceFirst(L"abab", L"b", L"x"), L"axab");
    ZQT_CHECK("ReplaceFirst absent", ZQ_StrReplaceFirst(L"abc", L"x", L"y"), L"abc");
    ZQT_CHECK("ReplaceFirst empty search text", ZQ_StrReplaceFirst(L"abc", L"", L"x"), L"xabc");

    // Trimming and case.
    ZQT_CHECK("Trim both ends", ZQ_Trim(L" \t a b \r\n"), L"a b");
    // Mode 1 trims the front, mode 2 the back, and mode 3 also removes whitespace inside the text.
    ZQT_CHECK("Trim mode 1", ZQ_Trim(L"  a  ", 1), L"a  ");
    ZQT_CHECK("Trim mode 2", ZQ_Trim(L"  a  ", 2), L"  a");
    ZQT_CHECK("Trim mode 3", ZQ_Trim(L" a\tb\r\nc ", 3), L"abc");
    ZQT_CHECK("Trim whitespace only", ZQ_Trim(L" \t\r\n"), L"");
    // U+3000, the wide space, is kept. The literals are split because a hexadecimal escape takes
    // every hex digit that follows: joined, the a would become part of the escape.
    ZQT_CHECK("Trim keeps other whitespace",
              ZQ_Trim(L"\x3000"
                      L"a"),
              L"\x3000"
              L"a");
    ZQT_CHECK("TrimLeft", ZQ_TrimLeft(L"  a "), L"a ");
    ZQT_CHECK("TrimRight", ZQ_TrimRight(L" a  "), L" a");
    ZQT_CHECK("ToUpper", ZQ_ToUpper(L"abc\x4E2D"), L"ABC\x4E2D");
    ZQT_CHECK("ToLower", ZQ_ToLower(L"ABC"), L"abc");
    ZQT_CHECK("Capitalize", ZQ_StrCapitalize(L"hello World"), L"Hello World");
    ZQT_CHECK("Capitalize empty", ZQ_StrCapitalize(L""), L"");
    // A tab starts a new word as a space does, the rest of each word turns to lower case, and the
    // double space survives. ZQ_StrCapitalize above leaves the rest alone.
    ZQT_CHECK("Title", ZQ_StrTitle(L"hELLO  wORLD\tx"), L"Hello  World\tX");

    // Building.
    ZQT_CHECK("Repeat", ZQ_StrRepeat(L"ab", 3), L"ababab");
    ZQT_CHECK("Repeat 0", ZQ_StrRepeat(L"ab", 0), L"");
    // Eight characters 2147483647 times would be over 17 thousand million; the answer must be an
    // empty text, as a throw would fail the case.
    ZQT_CHECK("Repeat too long a text", ZQ_StrRepeat(L"abcdefgh", 2147483647), L"");
    // The number is how many fill characters are added, not the final width: 7 with two zeros is
    // 007.
    ZQT_CHECK("Pad 7 with two zeros", ZQ_StrPad(L"7", 2, L"0"), L"007");
    ZQT_CHECK("Pad behind", ZQ_StrPad(L"7", 2, L"0", false), L"700");
    // An empty fill text falls back to spaces.
    ZQT_CHECK("Pad with an empty fill", ZQ_StrPad(L"7", 2, L""), L"  7");
    ZQT_CHECK("Pad takes the first character", ZQ_StrPad(L"7", 1, L"xy"), L"x7");
    ZQT_CHECK("Pad 0", ZQ_StrPad(L"7", 0, L"0"), L"7");
    ZQT_CHECK("Reverse", ZQ_StrReverse(L"abc"), L"cba");
    ZQT_CHECK("Insert", ZQ_StrInsert(L"ac", 1, L"b"), L"abc");
    // Position 9 is brought back to the end, giving abc, and -9 to the start, giving cab.
    ZQT_CHECK("Insert clamped", ZQ_StrInsert(L"ab", 9, L"c") + ZQ_StrInsert(L"ab", -9, L"c"),
              L"abccab");
    ZQT_CHECK("Delete", ZQ_StrDelete(L"abcd", 1, 2), L"ad");
    ZQT_CHECK("Delete to the end", ZQ_StrDelete(L"abcd", 2, 99), L"ab");
    // Index 4 is the length itself, so nothing is there to delete.
    ZQT_CHECK("Delete out of range", ZQ_StrDelete(L"abcd", 4), L"abcd");
    ZQT_CHECK("Delete length 0", ZQ_StrDelete(L"abcd", 1, 0), L"abcd");

    // Formatting.
    ZQT_CHECK("Format %d%%", ZQ_StrFormat(L"%d%%", ZQ_Any(5)), L"5%");
    // A slot with no argument left turns into nothing.
    ZQT_CHECK("Format two slots, one argument", ZQ_StrFormat(L"[%s][%s]", ZQ_Any(L"x")), L"[x][]");
    ZQT_CHECK("Format a sixth slot stays",
              ZQ_StrFormat(L"%s%s%s%s%s%s", ZQ_Any(1), ZQ_Any(2), ZQ_Any(3), ZQ_Any(4), ZQ_Any(5)),
              L"12345%s");
    // Once the fifth argument is used the rest is copied as it stands, so even %% keeps both
    // signs, unlike in the first formatting case.
    ZQT_CHECK("Format after the fifth argument %% stays",
              ZQ_StrFormat(L"%d%d%d%d%d%%", ZQ_Any(1), ZQ_Any(2), ZQ_Any(3), ZQ_Any(4), ZQ_Any(5)),
              L"12345%%");
    // C's printf would give 2.500000 here.
    ZQT_CHECK("Format %f takes the value's text", ZQ_StrFormat(L"%f", ZQ_Any(2.5)), L"2.5");
    // The unknown pair uses up no argument, so %s still gets the a.
    ZQT_CHECK("Format other pairs stay", ZQ_StrFormat(L"%x%s", ZQ_Any(L"a")), L"%xa");
    ZQT_CHECK("Format a final %", ZQ_StrFormat(L"a%", ZQ_Any(1)), L"a%");

    // Text between markers.
    ZQT_CHECK("MidT", ZQT_Join(ZQ_StrMidT(L"<a><b>x<c", L"<", L">")), L"[text:a,text:b]");
    ZQT_CHECK("MidT ignoring case", ZQT_Join(ZQ_StrMidT(L"XaYxbY", L"x", L"y", false)),
              L"[text:a,text:b]");
    // With an empty left marker each piece starts where the last right marker ended; c is dropped
    // because no marker closes it.
    ZQT_CHECK("MidT empty left", ZQT_Join(ZQ_StrMidT(L"a]b]c", L"", L"]")), L"[text:a,text:b]");
    ZQT_CHECK("MidT both empty", ZQT_Join(ZQ_StrMidT(L"abc", L"", L"")), L"[]");
    // An empty right marker matches at once behind the left one, so each < yields an empty piece.
    ZQT_CHECK("MidT empty right", ZQT_Join(ZQ_StrMidT(L"a<b<", L"<", L"")), L"[text:,text:]");
    // By default pieces are trimmed and empty ones dropped.
    ZQT_CHECK("ExtractBetweenAll defaults",
              ZQT_Join(ZQ_StrExtractBetweenAll(L"[ a ][][b]", L"[", L"]")), L"[text:a,text:b]");
    // The arguments after the markers are: mind case, skip empty pieces, take all pairs, greatest
    // number of pieces (-1 for no limit), and trim.
    ZQT_CHECK("ExtractBetweenAll keeping empty pieces",
              ZQT_Join(ZQ_StrExtractBetweenAll(L"[ a ][][b]", L"[", L"]", false, false)),
              L"[text:a,text:,text:b]");
    ZQT_CHECK("ExtractBetweenAll untrimmed",
              ZQT_Join(ZQ_StrExtractBetweenAll(L"[ a ]", L"[", L"]", false, true, true, -1, false)),
              L"[text: a ]");
    // The first pair is empty and skipped, but the search doesn't go on to [a], so the result is
    // empty.
    ZQT_CHECK("ExtractBetweenAll only the first pair",
              ZQT_Join(ZQ_StrExtractBetweenAll(L"[][a][b]", L"[", L"]", false, true, false)),
              L"[]");
    ZQT_CHECK("ExtractBetweenAll at most one",
              ZQT_Join(ZQ_StrExtractBetweenAll(L"[a][b]", L"[", L"]", false, true, true, 1)),
              L"[text:a]");
    ZQT_CHECK("ExtractBetweenAll at most none",
              ZQT_Join(ZQ_StrExtractBetweenAll(L"[a][b]", L"[", L"]", false, true, true, 0)),
              L"[]");
    ZQT_CHECK("ExtractBetweenAll ignores case by default",
              ZQT_Join(ZQ_StrExtractBetweenAll(L"KaY", L"k", L"y")), L"[text:a]");
    // Unlike ZQ_StrMidT, which takes an empty left marker, this one returns nothing when a marker
    // is empty.
    ZQT_CHECK("ExtractBetweenAll needs both markers",
              ZQT_Join(ZQ_StrExtractBetweenAll(L"a]", L"", L"]")), L"[]");
    ZQT_CHECK("LeftT", ZQ_StrLeftT(L"key=value=x", L"="), L"key");
    // Without the delimiter the whole text counts as the left part, and ZQ_StrRightT gives an
    // empty one.
    ZQT_CHECK("LeftT without the delimiter", ZQ_StrLeftT(L"abc", L"="), L"abc");
    // The split is at the first delimiter; later ones stay in the right part.
    ZQT_CHECK("RightT", ZQ_StrRightT(L"key=value=x", L"="), L"value=x");
    ZQT_CHECK("RightT without the delimiter", ZQ_StrRightT(L"abc", L"="), L"");
    ZQT_CHECK("RightT ignoring case", ZQ_StrRightT(L"aXb", L"x", false), L"b");
}
