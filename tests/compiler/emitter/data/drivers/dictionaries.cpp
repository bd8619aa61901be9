// Dictionaries, JSON text from values and ZQ_ByteArray (section 2).

static ZQ_Any dictOf(std::initializer_list<std::pair<const wchar_t *, ZQ_Any>> entries)
{
    ZQ_Any d = ZQ_NewDictAny();
    for (const auto &entry : entries)
        ZQ_DictSet(d, entry.first, entry.second);
    return d;
}

static std::wstring repeated(const std::wstring &text, int count)
{
    std::wstring out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

static void ZQT_Cases()
{
    // Dictionaries.
    ZQ_Any n(5);
    ZQ_DictSet(n, L"k", ZQ_Any(L"v"));
    ZQT_CHECK("DictSet turns an integer into a dictionary", n, L"dict");
    ZQT_CHECK("... holding the one entry", ZQ_GenerateJsonFromAny(n), L"{\"k\":\"v\"}");
    ZQT_CHECK("DictGet of a missing key", ZQ_DictGet(n, L"x"), L"none");
    ZQT_CHECK("DictGet of a text value", ZQ_DictGet(ZQ_Any(L"k"), L"k"), L"none");
    ZQ_Any bare;
    bare.type = ZQ_Any::TypeDict;
    ZQT_CHECK("DictGet of a dictionary without a map", ZQ_DictGet(bare, L"k"), L"none");
    ZQ_DictSet(bare, L"k", ZQ_Any(1));
    ZQT_CHECK("DictSet gives a map to a dictionary without one", ZQ_DictGet(bare, L"k"), L"int:1");
    ZQ_Any shared = n;
    ZQ_DictSet(shared, L"k", ZQ_Any(2));
    ZQT_CHECK("copies share one map", ZQ_DictGet(n, L"k"), L"int:2");
    ZQT_CHECK("a new dictionary is empty", ZQ_GenerateJsonFromAny(ZQ_NewDictAny()), L"{}");

    // JSON text.
    const ZQ_Any ba = dictOf({{L"b", ZQ_Any(1)}, {L"a", ZQ_Any(L"x")}});
    ZQT_CHECK("compact: keys sorted, a space after each comma", ZQ_GenerateJsonFromAny(ba),
              L"{\"a\":\"x\", \"b\":1}");
    ZQT_CHECK("pretty: an entry a line, a final line feed", ZQ_GenerateJsonFromAny(ba, true),
              L"{\n  \"a\": \"x\",\n  \"b\": 1\n}\n");
    ZQT_CHECK("pretty empty dictionary", ZQ_GenerateJsonFromAny(ZQ_NewDictAny(), true), L"{}\n");
    ZQT_CHECK("none", ZQ_GenerateJsonFromAny(ZQ_Any()), L"null");
    ZQT_CHECK("pretty none", ZQ_GenerateJsonFromAny(ZQ_Any(), true), L"null\n");
    const ZQ_Any nested = dictOf({{L"o", dictOf({{L"k", ZQ_Any(true)}})}, {L"e", ZQ_NewDictAny()}});
    ZQT_CHECK("pretty nesting", ZQ_GenerateJsonFromAny(nested, true),
              L"{\n  \"e\": {},\n  \"o\": {\n    \"k\": true\n  }\n}\n");
    ZQT_CHECK("compact nesting", ZQ_GenerateJsonFromAny(nested), L"{\"e\":{}, \"o\":{\"k\":true}}");
    ZQT_CHECK("scalars",
              ZQ_GenerateJsonFromAny(dictOf({{L"f", ZQ_Any(false)},
                                             {L"d", ZQ_Any(0.1)},
                                             {L"i", ZQ_Any(-7)},
                                             {L"l", ZQ_Any(3000000000LL)}})),
              L"{\"d\":0.1, \"f\":false, \"i\":-7, \"l\":3000000000}");
    ZQT_CHECK(
        "NaN and infinity are null",
        ZQ_GenerateJsonFromAny(dictOf(
            {{L"n", ZQ_Any(std::nan(""))}, {L"p", ZQ_Any(HUGE_VAL)}, {L"m", ZQ_Any(-HUGE_VAL)}})),
        L"{\"m\":null, \"n\":null, \"p\":null}");

    // Escaping.
    ZQT_CHECK("tab, U+0001 and a Chinese character", ZQ_JsonEscapeW(L"a\t\x01\x4E2D"),
              L"\"a\\t\\u0001\x4E2D\"");
    ZQT_CHECK("quote, backslash, \\b \\f \\r \\n", ZQ_JsonEscapeW(L"\"\\\b\f\r\n"),
              L"\"\\\"\\\\\\b\\f\\r\\n\"");
    ZQT_CHECK("U+001F lower-case hex", ZQ_JsonEscapeW(L"\x1F"), L"\"\\u001f\"");
    ZQT_CHECK("DEL and U+2028 copied", ZQ_JsonEscapeW(L"\x7F\x2028"), L"\"\x7F\x2028\"");
    ZQT_CHECK("escaped key", ZQ_GenerateJsonFromAny(dictOf({{L"a\"b", ZQ_Any(1)}})),
              L"{\"a\\\"b\":1}");

    // A dictionary that holds itself ends in null at depth 512 instead of overflowing the stack.
    ZQ_Any self = ZQ_NewDictAny();
    ZQ_DictSet(self, L"x", self);
    ZQT_CHECK("self-holding dictionary, compact", ZQ_GenerateJsonFromAny(self),
              repeated(L"{\"x\":", 512) + L"null" + repeated(L"}", 512));
    const std::wstring pretty = ZQ_GenerateJsonFromAny(self, true);
    const std::wstring head = L"{\n  \"x\": {\n    \"x\": {";
    ZQT_CHECK("self-holding dictionary, pretty, begins", pretty.substr(0, head.size()), head);
    ZQT_CHECK("self-holding dictionary, pretty, ends", pretty.substr(pretty.size() - 4), L"}\n}\n");
    ZQT_CHECK("self-holding dictionary, pretty, one null",
              pretty.find(L"null") != std::wstring::npos
                  && pretty.find(L"null") == pretty.rfind(L"null"),
              true);
    self.mapPtr->clear(); // breaks the cycle

    // ZQ_ByteArray.
    const unsigned char bytes[] = {1, 2, 0xFF};
    ZQ_ByteArray fromPointer(bytes, 3);
    ZQT_CHECK("from pointer and length", static_cast<int>(fromPointer.size()), 3);
    ZQT_CHECK("byte at index", static_cast<int>(fromPointer[2]), 255);
    ZQT_CHECK("null pointer gives an empty array", ZQ_ByteArray(nullptr, 4).empty(), true);
    ZQT_CHECK("empty array has no pointer", ZQ_ByteArray().ptr() == nullptr, true);
    ZQT_CHECK("pointer of a filled array", fromPointer.ptr() == &fromPointer.data[0], true);
    ZQ_ByteArray zeros(static_cast<size_t>(4));
    ZQT_CHECK("from a size: zero bytes",
              static_cast<int>(zeros.size()) * 10 + static_cast<int>(zeros[3]), 40);
    ZQ_ByteArray joined = fromPointer + ZQ_ByteArray(std::vector<unsigned char> {9});
    ZQT_CHECK("plus joins", static_cast<int>(joined.size()) * 10 + static_cast<int>(joined[3]), 49);
    ZQT_CHECK("plus leaves the left side", static_cast<int>(fromPointer.size()), 3);
    joined.append(static_cast<unsigned char>(7));
    joined.append(fromPointer);
    ZQT_CHECK("append a byte and an array", static_cast<int>(joined.size()), 8);
    ZQT_CHECK("equal arrays", ZQ_ByteArray(bytes, 3) == fromPointer, true);
    ZQT_CHECK("different arrays", ZQ_ByteArray(bytes, 2) != fromPointer, true);
    joined.resize(2);
    ZQT_CHECK("resize", static_cast<int>(joined.size()), 2);
    joined.clear();
    ZQT_CHECK("clear", joined.empty(), true);
}
