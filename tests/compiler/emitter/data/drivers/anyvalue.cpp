// ZQ_Any, the mixed arithmetic, ZQ_Str and the text operators (sections 2 and 3).

static void ZQT_Cases()
{
    // Kinds and payloads of the constructors.
    ZQT_CHECK("default", ZQ_Any(), L"none");
    ZQT_CHECK("default prints empty", ZQ_Any().toStr(), L"");
    ZQT_CHECK("double toInt truncates", ZQ_Any(2.9).toInt(), 2);
    ZQT_CHECK("negative double toInt truncates", ZQ_Any(-2.9).toInt(), -2);
    ZQT_CHECK("huge double toInt is clamped", ZQ_Any(1e20).toInt(), 2147483647);
    ZQT_CHECK("bool payloads", ZQ_Any(true).doubleVal + ZQ_Any(true).intVal, 2.0);
    ZQT_CHECK("null wide pointer", ZQ_Any(static_cast<const wchar_t *>(nullptr)), L"text:");
    ZQT_CHECK("empty text is false", ZQ_Any(L"").boolVal, false);
    ZQT_CHECK("long long kind", ZQ_Any(3000000000LL), L"int:3000000000");
    ZQT_CHECK("long long keeps 3e9 in doubleVal", ZQ_Any(3000000000LL).doubleVal, 3e9);
    ZQT_CHECK("long long intVal is the low 32 bits", ZQ_Any(3000000000LL).intVal, -1294967296);
    ZQT_CHECK("intptr_t", ZQ_Any(static_cast<intptr_t>(-5)), L"int:-5");
    ZQT_CHECK("unsigned", ZQ_Any(4000000000u), L"int:4000000000");
    ZQT_CHECK("wchar_t is an integer", ZQ_Any(L'A'), L"int:65");

    // Texts of the kinds.
    ZQT_CHECK("true prints", ZQ_Any(true).toStr(), L"\u771F");
    ZQT_CHECK("false prints", ZQ_Any(false).toStr(), L"\u5047");
    ZQ_Any dict;
    dict.type = ZQ_Any::TypeDict;
    ZQT_CHECK("dictionary prints", dict.toStr(), L"[\u5B57\u5178]");
    ZQT_CHECK("double prints 15 digits", ZQ_Any(0.1 + 0.2).toStr(), L"0.3");

    // Arithmetic between values.
    ZQT_CHECK("true plus 2", ZQ_Any(true) + ZQ_Any(2), L"int:3");
    ZQT_CHECK("text plus int", ZQ_Any(L"a") + ZQ_Any(1), L"text:a1");
    ZQT_CHECK("int plus text", ZQ_Any(1) + ZQ_Any(L"a"), L"text:1a");
    ZQT_CHECK("text plus text", ZQ_Any(L"a") + ZQ_Any(L"b"), L"text:ab");
    ZQT_CHECK("int plus double", ZQ_Any(1) + ZQ_Any(2.5), L"double:3.5");
    // The compound assignments follow the operators.
    ZQ_Any sum(1);
    sum += 2;
    ZQT_CHECK("plus-assign", sum, L"int:3");
    sum += L"x";
    ZQT_CHECK("plus-assign a text", sum, L"text:3x");
    ZQ_Any product(1.5);
    product *= 2;
    product -= ZQ_Any(0.5);
    ZQT_CHECK("times- and minus-assign", product, L"double:2.5");
    ZQ_Any quotient(7);
    quotient /= 2;
    ZQT_CHECK("integer divide-assign", quotient, L"int:3");
    quotient /= 0;
    ZQT_CHECK("divide-assign by zero", quotient, L"int:0");
    ZQT_CHECK("int overflow wraps", ZQ_Any(2147483647) + ZQ_Any(1), L"int:-2147483648");
    ZQT_CHECK("minus text counts 0", ZQ_Any(5) - ZQ_Any(L"x"), L"int:5");
    ZQT_CHECK("times", ZQ_Any(6) * ZQ_Any(7), L"int:42");
    ZQT_CHECK("integer division", ZQ_Any(7) / ZQ_Any(2), L"int:3");
    ZQT_CHECK("integer division by 0", ZQ_Any(7) / ZQ_Any(0), L"int:0");
    ZQT_CHECK("floating division by 0", ZQ_Any(1.0) / ZQ_Any(0), L"double:inf");

    // A plain number on either side.
    ZQT_CHECK("int divided by zero value", 10 / ZQ_Any(0), 0);
    ZQT_CHECK("value minus int", ZQ_Any(7) - 2, 5);
    ZQT_CHECK("text times int", ZQ_Any(L"9") * 2, 0);
    ZQT_CHECK("double times value", 2.5 * ZQ_Any(2), 5.0);
    ZQT_CHECK("value divided by double 0", ZQ_Any(3.0) / 0.0, 0.0);
    ZQT_CHECK("long long plus value", 1LL + ZQ_Any(3000000000LL), 3000000001LL);
    ZQT_CHECK("intptr_t times value", static_cast<intptr_t>(3) * ZQ_Any(4), 12LL);
    ZQT_CHECK("value divided by long long 0", ZQ_Any(5) / 0LL, 0LL);

    // ZQ_Str.
    ZQT_CHECK("ZQ_Str 0.1 + 0.2", ZQ_Str(0.1 + 0.2), L"0.3");
    ZQT_CHECK("ZQ_Str 1e20", ZQ_Str(1e20), L"1e+20");
    ZQT_CHECK("ZQ_Str 3.14", ZQ_Str(3.14), L"3.14");
    ZQT_CHECK("ZQ_FormatDouble", ZQ_FormatDouble(-0.5), L"-0.5");
    ZQT_CHECK("ZQ_Str float", ZQ_Str(0.1f), L"0.100000001");
    ZQT_CHECK("ZQ_Str long long", ZQ_Str(1099511627776LL), L"1099511627776");
    ZQT_CHECK("ZQ_Str size_t", ZQ_Str(static_cast<size_t>(7)), L"7");
    ZQT_CHECK("ZQ_Str bool", ZQ_Str(true), L"\u771F");
    ZQT_CHECK("ZQ_Str null", ZQ_Str(static_cast<const wchar_t *>(nullptr)), L"");
    ZQT_CHECK("ZQ_Str value", ZQ_Str(ZQ_Any(2.5)), L"2.5");
    ZQT_CHECK("ZQ_AnyToString", ZQ_AnyToString(ZQ_Any(L"t")), L"t");

    // Joining texts.
    const std::wstring lib = L"LIB.DLL";
    ZQT_CHECK("dll plus 255", lib + 255, L"LIB.DLL+0xFF");
    ZQT_CHECK("exe1 is no module", std::wstring(L"a.exe1") + 1, L"a.exe11");
    const std::wstring module = std::wstring(L"game.exe") + 4096;
    ZQT_CHECK("exe plus 4096", module, L"game.exe+0x1000");
    ZQT_CHECK("offset chain", module + 16, L"game.exe+0x1000+0x10");
    ZQT_CHECK("upper-case +0X chains", std::wstring(L"x+0X1") + 2, L"x+0X1+0x2");
    ZQT_CHECK("plain text plus int", std::wstring(L"count: ") + 5, L"count: 5");
    ZQT_CHECK("text plus intptr_t", std::wstring(L"n=") + static_cast<intptr_t>(-3), L"n=-3");
    ZQT_CHECK("text plus long long", std::wstring(L"n=") + 3000000000LL, L"n=3000000000");
#ifdef _WIN64
    ZQT_CHECK("module minus one", std::wstring(L"m.dll") + (-1), L"m.dll+0xFFFFFFFFFFFFFFFF");
#else
    ZQT_CHECK("module minus one", std::wstring(L"m.dll") + (-1), L"m.dll+0xFFFFFFFF");
    ZQT_CHECK("module offset keeps 32 bits", std::wstring(L"m.dll") + 0x100000010LL, L"m.dll+0x10");
#endif
    ZQT_CHECK("int joined before text", 5 + std::wstring(L"x"), L"5x");
    ZQT_CHECK("long long plus text", 3000000000LL + std::wstring(L"x"), L"3000000000x");
    ZQT_CHECK("text plus double", std::wstring(L"x") + 1.5, L"x1.5");
    ZQT_CHECK("double plus text", 0.25 + std::wstring(L"x"), L"0.25x");
    ZQT_CHECK("text plus value", std::wstring(L"x") + ZQ_Any(true), L"x\u771F");
    ZQT_CHECK("value plus text", ZQ_Any(2) + std::wstring(L"x"), L"2x");
    ZQT_CHECK("value plus literal", ZQ_Any(1) + L"q", L"1q");
    ZQT_CHECK("literal plus value", L"q" + ZQ_Any(1), L"q1");
    ZQT_CHECK("text plus UTF-8", std::wstring(L"a") + std::string("\xE4\xB8\xAD"), L"a\u4E2D");
    ZQT_CHECK("UTF-8 plus text", std::string("\xE4\xB8\xAD") + std::wstring(L"a"), L"\u4E2Da");
    ZQT_CHECK("literal plus UTF-8", L"a" + std::string("b"), L"ab");
    ZQT_CHECK("UTF-8 plus null literal", std::string("b") + static_cast<const wchar_t *>(nullptr),
              L"b");
    ZQT_CHECK("wide character still appends", std::wstring(L"a") + L'b', L"ab");
}
