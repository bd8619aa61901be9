// The json support library under wine: paths into nested objects and arrays, defaults for what
// is missing, Chinese keys, setters that make their path, arrays kept as arrays through text and
// files, UTF-8 and GBK files, and texts that are no JSON with the place of the fault. The folder
// to work in is the first argument.

std::map<HWND, std::wstring> g_labelTexts; // the globals section of a program defines it
static std::wstring g_dir;

static std::wstring ZQT_Path(const std::wstring &name)
{
    return g_dir + L"\\" + name;
}

static void ZQT_Cases()
{
    // Must come before the first ZQT_Path call, which builds on it.
    g_dir = __wargv[1];

    // The list has eleven elements so that one of them needs a two-digit index. The key containing
    // a dot is not looked up by path below; it only takes part in the comparison after saving and
    // reloading.
    const int doc = ZQ_JSON_Parse(
        L"{\"用户\": {\"名字\": \"小明\", \"年龄\": 18, \"身高\": 1.75, \"会员\": true,"
        L" \"地址\": [{\"城市\": \"北京\"}, {\"城市\": \"上海\", \"邮编\": \"200000\"}]},"
        L" \"列表\": [10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110], \"空\": null,"
        L" \"矩阵\": [[1, 2], [3, 4]], \"a.b\": 1}");
    ZQT_CHECK("parse gives a handle", doc > 0, true);

    // Paths: keys, indices, both nested.
    ZQT_CHECK("nested key", ZQ_JSON_GetString(doc, L"用户.名字"), L"小明");
    ZQT_CHECK("key in an array element", ZQ_JSON_GetString(doc, L"用户.地址[1].城市"), L"上海");
    ZQT_CHECK("array of arrays", ZQ_JSON_GetInt(doc, L"矩阵[1][0]"), 3);
    // Index 10 is the eleventh element, 110. A path reader that took only the first digit would
    // land on [1] and give 20.
    ZQT_CHECK("index past ten", ZQ_JSON_GetInt(doc, L"列表[10]"), 110);
    ZQT_CHECK("int", ZQ_JSON_GetInt(doc, L"用户.年龄"), 18);
    ZQT_CHECK("double", ZQ_JSON_GetDouble(doc, L"用户.身高"), 1.75);
    ZQT_CHECK("bool", ZQ_JSON_GetBool(doc, L"用户.会员"), true);
    ZQT_CHECK("number as text", ZQ_JSON_GetString(doc, L"用户.年龄"), L"18");
    // An object read as text comes back as compact JSON: the space after the colon in the parsed
    // text is gone.
    ZQT_CHECK("object as text", ZQ_JSON_GetString(doc, L"用户.地址[0]"), L"{\"城市\":\"北京\"}");

    // What is missing, or of another kind, gives the default.
    ZQT_CHECK("missing key", ZQ_JSON_GetString(doc, L"用户.电话", L"无"), L"无");
    // The last valid index is 10, so 11 is the first one outside.
    ZQT_CHECK("index past the end", ZQ_JSON_GetInt(doc, L"列表[11]", -1), -1);
    ZQT_CHECK("index on an object", ZQ_JSON_GetString(doc, L"用户[0]", L"无"), L"无");
    // The age is the number 18, so there is nothing to step into and the default 7 comes back.
    ZQT_CHECK("below a scalar", ZQ_JSON_GetInt(doc, L"用户.年龄.岁", 7), 7);
    ZQT_CHECK("text is no int", ZQ_JSON_GetInt(doc, L"用户.名字", 5), 5);
    // A null counts as present for ZQ_JSON_Has, yet reading it as text gives the default. Callers
    // that must tell null from missing need ZQ_JSON_Has.
    ZQT_CHECK("null gives the default text", ZQ_JSON_GetString(doc, L"空", L"默认"), L"默认");
    ZQT_CHECK("bad index", ZQ_JSON_GetInt(doc, L"列表[x]", 9), 9);
    ZQT_CHECK("null exists", ZQ_JSON_Has(doc, L"空"), true);
    ZQT_CHECK("missing does not exist", ZQ_JSON_Has(doc, L"用户.地址[2]"), false);

    // Types, keys, arrays.
    ZQT_CHECK("types",
              ZQ_JSON_GetType(doc) + L"," + ZQ_JSON_GetType(doc, L"列表") + L","
                  + ZQ_JSON_GetType(doc, L"用户.名字") + L"," + ZQ_JSON_GetType(doc, L"用户.年龄")
                  + L"," + ZQ_JSON_GetType(doc, L"用户.身高") + L","
                  + ZQ_JSON_GetType(doc, L"用户.会员") + L"," + ZQ_JSON_GetType(doc, L"空") + L","
                  + ZQ_JSON_GetType(doc, L"没有"),
              L"对象,数组,文本,整数,小数,逻辑,空,");
    // Keys come back sorted by character code, not in the order of the parsed text, where 名字 stood
    // first.
    ZQT_CHECK("keys", ZQT_JoinTexts(ZQ_JSON_GetKeys(doc, L"用户")), L"会员|名字|地址|年龄|身高");
    ZQT_CHECK("keys of an array", ZQ_JSON_GetKeys(doc, L"列表").size(), 0);
    ZQT_CHECK("array length", ZQ_JSON_ArrayLength(doc, L"列表"), 11);
    // -1 sets "not an array" apart from a real length.
    ZQT_CHECK("length of no array", ZQ_JSON_ArrayLength(doc, L"用户"), -1);
    ZQT_CHECK("array to list", ZQT_JoinTexts(ZQ_JSON_ArrayToList(doc, L"矩阵")), L"[1,2]|[3,4]");
    // Elements keep their array order. Sorted as text, 100 and 110 would come before 20.
    ZQT_CHECK("list in order", ZQT_JoinTexts(ZQ_JSON_ArrayToList(doc, L"列表")),
              L"10|20|30|40|50|60|70|80|90|100|110");

    // Setters make the path they lack; an index one past the end appends.
    const int made = ZQ_JSON_NewObject();
    // Creates three levels in one call: the object 甲, the array 乙 in it, and an object as element
    // 0 to hold 丙.
    ZQT_CHECK("set through a new path", ZQ_JSON_SetString(made, L"甲.乙[0].丙", L"值"), true);
    // 乙 holds one element at this point, so index 1 is exactly one past the end and appends.
    ZQT_CHECK("append by index", ZQ_JSON_SetInt(made, L"甲.乙[1]", 2), true);
    // With two elements, index 5 would leave a gap, so nothing is written. The error must be read
    // before the next call on the library.
    ZQT_CHECK("an index beyond the end fails", ZQ_JSON_SetInt(made, L"甲.乙[5]", 2), false);
    ZQT_CHECK("the failure says why", ZQ_JSON_GetError(), L"路径“甲.乙[5]”的下标超出数组长度");
    // A new array is empty, so only index 0 could start it. The key 丁 must not remain as a
    // half-made path.
    ZQT_CHECK("a new path beyond index 0 fails", ZQ_JSON_SetInt(made, L"丁[3]", 1), false);
    ZQT_CHECK("and leaves nothing behind", ZQ_JSON_Has(made, L"丁"), false);
    // Element 1 is the number 2; a setter does not replace a scalar with an object to get deeper.
    ZQT_CHECK("below a scalar fails", ZQ_JSON_SetInt(made, L"甲.乙[1].戊", 1), false);
    ZQ_JSON_SetDouble(made, L"数", 2.5);
    ZQ_JSON_SetBool(made, L"真假", false);
    ZQ_JSON_SetNull(made, L"无");
    ZQ_JSON_SetJson(made, L"嵌入", L"{\"列\": [1, {\"深\": []}]}");
    // 标签 does not exist yet, so the first append creates the array and the following ones extend
    // it.
    ZQ_JSON_AppendString(made, L"标签", L"新");
    ZQ_JSON_AppendInt(made, L"标签", 3);
    ZQ_JSON_AppendJson(made, L"标签", L"[true]");
    ZQ_JSON_AppendBool(made, L"标签", true);
    ZQ_JSON_AppendDouble(made, L"标签", 0.5);
    ZQT_CHECK("appending to an object fails", ZQ_JSON_AppendInt(made, L"甲", 1), false);
    // Keys are again in character-code order, and the failed calls above have left no trace. The
    // empty array under 深 stays [] and does not turn into null or an object.
    ZQT_CHECK("written back with arrays", ZQ_JSON_ToText(made),
              L"{\"嵌入\":{\"列\":[1,{\"深\":[]}]},\"数\":2.5,\"无\":null,"
              L"\"标签\":[\"新\",3,[true],true,0.5],\"甲\":{\"乙\":[{\"丙\":\"值\"},2]},"
              L"\"真假\":false}");
    // Index 1 holds the 3; the elements after it each move down by one index.
    ZQ_JSON_Remove(made, L"标签[1]");
    ZQT_CHECK("removing from an array moves the rest up", ZQ_JSON_ToText(made, L"标签"),
              L"[\"新\",[true],true,0.5]");
    ZQ_JSON_SetString(made, L"说", L"他说\"好\"\n");
    ZQT_CHECK("escaped", ZQ_JSON_ToText(made, L"说"), L"\"他说\\\"好\\\"\\n\"");

    // A copy is a document of its own.
    const int copy = ZQ_JSON_Clone(made);
    ZQ_JSON_SetInt(copy, L"甲.乙[1]", 99);
    ZQ_JSON_Clear(copy, L"嵌入.列");
    // The copy now has 99 at this path and the source still 2, so the two share no nodes.
    ZQT_CHECK("the original stays", ZQ_JSON_ToText(made, L"甲.乙[1]"), L"2");
    ZQT_CHECK("copy changed", ZQ_JSON_GetInt(copy, L"甲.乙[1]"), 99);
    ZQT_CHECK("a cleared array stays an array", ZQ_JSON_ToText(copy, L"嵌入.列"), L"[]");

    // A root array.
    const int list = ZQ_JSON_Parse(L" [ \"a\", [ ], { } ] ");
    ZQT_CHECK("root array index", ZQ_JSON_GetString(list, L"[0]"), L"a");
    ZQT_CHECK("root array text", ZQ_JSON_ToText(list), L"[\"a\",[],{}]");
    // Pretty output indents by two spaces, but empty arrays and objects stay on one line.
    ZQT_CHECK("pretty", ZQ_JSON_ToText(list, L"", true), L"[\n  \"a\",\n  [],\n  {}\n]");

    // Files: UTF-8 written and read back; GBK read by detection and by name, and written.
    const std::wstring utf8Path = ZQT_Path(L"数据.json");
    ZQT_CHECK("save", ZQ_JSON_SaveFile(doc, utf8Path), true);
    const int again = ZQ_JSON_LoadFile(utf8Path);
    ZQT_CHECK("reload equal", ZQ_JSON_ToText(again), ZQ_JSON_ToText(doc));
    ZQT_CHECK("saved as UTF-8",
              ZQT_FileBytes(utf8Path).find("\xE5\xB0\x8F\xE6\x98\x8E") != std::string::npos, true);
    const std::wstring gbkPath = ZQT_Path(L"gbk.json");
    // Writes 名字 and 张三 as GBK. The bytes are not valid UTF-8, which gives detection something to
    // tell the encodings apart by.
    ZQT_WriteFileBytes(gbkPath, "{\"\xC3\xFB\xD7\xD6\": \"\xD5\xC5\xC8\xFD\"}");
    ZQT_CHECK("GBK file detected", ZQ_JSON_GetString(ZQ_JSON_LoadFile(gbkPath), L"名字"), L"张三");
    ZQT_CHECK("GBK file named", ZQ_JSON_GetString(ZQ_JSON_LoadFile(gbkPath, L"GBK"), L"名字"),
              L"张三");
    const std::wstring gbkOut = ZQT_Path(L"gbk_out.json");
    ZQT_CHECK("save as GBK",
              ZQ_JSON_SaveFileAs(ZQ_JSON_Parse(L"{\"名字\":\"张三\"}"), gbkOut, L"GBK", false),
              true);
    ZQT_CHECK("GBK bytes", ZQT_FileBytes(gbkOut), "{\"\xC3\xFB\xD7\xD6\":\"\xD5\xC5\xC8\xFD\"}");
    // é and ā exist in GBK but the emoji does not; one character that cannot be encoded is enough
    // to refuse the whole save.
    ZQT_CHECK("GBK cannot hold it",
              ZQ_JSON_SaveFileAs(ZQ_JSON_Parse(L"[\"\u00E9\u0101\U0001F600\"]"), gbkOut, L"GBK"),
              false);
    ZQT_CHECK("GBK refusal says so", ZQ_JSON_GetError().find(L"GBK 不能表示") != std::wstring::npos,
              true);
    // The refused save must leave the earlier contents, so encoding has to succeed before the
    // target is overwritten.
    ZQT_CHECK("and the file stays", ZQT_FileBytes(gbkOut),
              "{\"\xC3\xFB\xD7\xD6\":\"\xD5\xC5\xC8\xFD\"}");
    ZQT_CHECK("missing file", ZQ_JSON_LoadFile(ZQT_Path(L"没有.json")), 0);
    ZQT_CHECK("missing file says so", ZQ_JSON_GetError().find(L"无法打开文件") == 0, true);
    ZQT_CHECK("unknown encoding", ZQ_JSON_LoadFile(gbkPath, L"EBCDIC"), 0);

    // Texts that are no JSON: no handle, and where reading stopped.
    ZQT_CHECK("bad text", ZQ_JSON_Parse(L"{\n  \"a\": 1,\n  \"b\": tru\n}"), 0);
    ZQT_CHECK("bad text position", ZQ_JSON_GetError(),
              L"JSON 文本有误：第 3 行第 8 列（第 20 个字符）");
    ZQT_CHECK("trailing text", ZQ_JSON_Parse(L"[1] x"), 0);
    // The array itself is complete; the x after it, the 5th character, is the fault.
    ZQT_CHECK("trailing text position", ZQ_JSON_GetError(),
              L"JSON 文本有误：第 1 行第 5 列（第 5 个字符）");
    ZQT_CHECK("empty text", ZQ_JSON_Parse(L""), 0);
    // Relies on && running left to right: the parse has to finish before the error is read.
    ZQT_CHECK("a good parse clears the error",
              ZQ_JSON_Parse(L"1") > 0 && ZQ_JSON_GetError().empty(), true);
    // The free runs first, then the read on the stale handle gives its default -5. That read also
    // sets the error checked next.
    ZQT_CHECK("freed handle", ZQ_JSON_Free(copy) && ZQ_JSON_GetInt(copy, L"甲.乙[1]", -5) == -5,
              true);
    ZQT_CHECK("freed handle says so", ZQ_JSON_GetError(),
              L"无效的 JSON 句柄 " + std::to_wstring(copy));

    // Texts without a handle (取JSON值, 置JSON值, JSON是否有键).
    ZQT_CHECK("value of a text", ZQ_JSON_ValueOf(L"{\"用户\": {\"名字\": \"小明\"}}", L"用户.名字"),
              ZQ_Any(L"小明"));
    ZQT_CHECK("int of a text", ZQ_JSON_ValueOf(L"{\"a\": [5, 6]}", L"a[1]"), ZQ_Any(6));
    ZQT_CHECK("default of a text", ZQ_JSON_ValueOf(L"{\"a\": 1}", L"b", ZQ_Any(L"无")),
              ZQ_Any(L"无"));
    // A text that cannot be parsed behaves like a missing key and gives the default.
    ZQT_CHECK("default of a bad text", ZQ_JSON_ValueOf(L"{", L"a", ZQ_Any(3)), ZQ_Any(3));
    ZQT_CHECK("set in an empty text", ZQ_JSON_SetValueOf(L"", L"名字", ZQ_Any(L"小明")),
              L"{\"名字\":\"小明\"}");
    // The array has two elements, so index 2 appends, by the same rule as for setters on a handle.
    ZQT_CHECK("set keeps arrays", ZQ_JSON_SetValueOf(L"{\"a\": [1, 2]}", L"a[2]", ZQ_Any(3)),
              L"{\"a\":[1,2,3]}");
    // The input comes back unchanged, so a caller that stores the result does not lose its text.
    ZQT_CHECK("set on a bad text returns it", ZQ_JSON_SetValueOf(L"{x", L"a", ZQ_Any(1)), L"{x");
    // The value is null, but the key is there, so it counts.
    ZQT_CHECK("has key", ZQ_JSON_HasKeyOf(L"{\"a\": {\"b\": null}}", L"a.b"), true);
    ZQT_CHECK("has no key", ZQ_JSON_HasKeyOf(L"{\"a\": 1}", L"a.b"), false);
}
