// Arrays and addresses (section 28), with the printing of a line (section 10) and the text of a
// value (section 23) they use.

static ZQ_Array ZQT_Ints(std::initializer_list<int> values)
{
    ZQ_Array arr;
    for (int v : values)
        arr.push_back(ZQ_Any(v));
    return arr;
}

// The elements as one text: "int:1 text:a ...".
static std::wstring ZQT_Items(const ZQ_Array &arr)
{
    std::wstring out;
    for (const ZQ_Any &v : arr) {
        // Even an empty text value adds its "text:" prefix, so out is empty only before the first
        // element and two values always have a space between them.
        if (!out.empty())
            out += L' ';
        out += ZQT_Text(v);
    }
    return out;
}

// What ZQ_Print writes while the standard output is a file: the printed bytes. The first print
// of the process fetches the handle, so this runs before any other print.
static std::string ZQT_CapturePrints(void (*prints)())
{
    // MAX_PATH + 1 is the longest result GetTempPathW can give. The path it returns ends with a
    // backslash, so the file name is appended directly.
    wchar_t folder[MAX_PATH + 1] = {0};
    GetTempPathW(MAX_PATH + 1, folder);
    const std::wstring path = std::wstring(folder) + L"zqt_prints.txt";
    // Read access is asked for as well, because the same handle later reads the bytes back.
    // CREATE_ALWAYS empties a file left from an earlier run, so the file size counts this run's
    // bytes only.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, NULL);
    const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, file);
    prints();
    SetStdHandle(STD_OUTPUT_HANDLE, saved);
    std::string bytes(static_cast<size_t>(GetFileSize(file, NULL)), '\0');
    // Writing has left the file pointer behind the last byte. Without this step ReadFile would
    // start there and get nothing.
    SetFilePointer(file, 0, NULL, FILE_BEGIN);
    DWORD got = 0;
    if (!bytes.empty())
        ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &got, NULL);
    // The file was opened without FILE_SHARE_DELETE, so it can't be deleted until this handle is
    // closed.
    CloseHandle(file);
    DeleteFileW(path.c_str());
    return bytes;
}

static void ZQT_Prints()
{
    ZQ_Print(L"\u4E2D\u6587");
    ZQ_Array2D grid = ZQ_Create2DArray(2, 2, ZQ_Any(1));
    ZQ_Set2D(grid, 1, 0, ZQ_Any(L"a"));
    ZQ_Print2D(grid);
}

// The checks run in order and share values: five, grid, grown and ragged carry the result of one
// step into the next, and three and empty are used again much further down. A step inserted or
// moved changes what later checks expect.
static void ZQT_Cases()
{
    ZQT_CHECK("prints are UTF-8 lines", ZQT_CapturePrints(ZQT_Prints),
              std::string("\xE4\xB8\xAD\xE6\x96\x87\r\n[\r\n  [1, 1],\r\n  [\"a\", 1]\r\n]\r\n"));

    // The text of a value.
    ZQT_CHECK("ToStr of true", ZQ_ToStr(true), L"\u771F");
    ZQT_CHECK("ToStr of a literal", ZQ_ToStr(L"abc"), L"abc");
    // The sum is really 0.30000000000000004 as a double; the text must not show that tail.
    ZQT_CHECK("ToStr of a double", ZQ_ToStr(0.1 + 0.2), L"0.3");
    ZQT_CHECK("ToStr rounded to 2", ZQ_ToStr(3.14159, true, 2), L"3.14");
    ZQT_CHECK("ToStr rounded to 0", ZQ_ToStr(3.14159, true, 0), L"3");
    // With no count given, rounding uses two decimals.
    ZQT_CHECK("ToStr rounded keeps zeros", ZQ_ToStr(2.0, true), L"2.00");
    ZQT_CHECK("ToStr not rounded", ZQ_ToStr(3.14159, false, 2), L"3.14159");
    ZQT_CHECK("ToStr of a dictionary", ZQ_ToStr(ZQ_NewDictAny()), L"");
    // 4000000000 is above the int maximum of 2147483647; passing through a 32-bit int would give
    // -294967296.
    ZQT_CHECK("ToStr of unsigned", ZQ_ToStr(4000000000u), L"4000000000");

    // Access.
    const ZQ_Array three = ZQT_Ints({1, 2, 3});
    // A negative index counts from the end: -1 + 3 = 2, the last element. Index -4 gives -1, which
    // is still outside, so the fallback value is returned.
    ZQT_CHECK("get -1", ZQ_ArrayGet(three, -1), L"int:3");
    ZQT_CHECK("get at the size", ZQ_ArrayGet(three, 3), L"none");
    ZQT_CHECK("get -4", ZQ_ArrayGet(three, -4, ZQ_Any(L"d")), L"text:d");
    ZQT_CHECK("get a character", ZQ_ArrayGet(L"abc", 1), L"text:b");
    ZQT_CHECK("get of a value", ZQ_ArrayGet(ZQ_Any(5), 0), L"int:5");
    ZQT_CHECK("length of a text value", ZQ_ArrayLen(ZQ_Any(L"abcd")), 4);
    ZQT_CHECK("length of a literal", ZQ_ArrayLen(L"ab"), 2);
    ZQ_Array grown = ZQT_Ints({1, 2});
    // Index 5 in an array of two grows it to six elements, and the gap at 2 to 4 is filled with
    // empty values.
    ZQ_ArraySet(grown, 5, ZQ_Any(9));
    ZQT_CHECK("set beyond the end grows", ZQT_Items(grown), L"int:1 int:2 none none none int:9");
    // -7 + 6 = -1 lies before the start. Growth happens only at the far end, so the size stays 6.
    ZQ_ArraySet(grown, -7, ZQ_Any(0));
    ZQT_CHECK("set before the start does nothing", grown.size(), 6u);
    ZQ_ArraySet(grown, -1, ZQ_Any(8));
    ZQT_CHECK("set -1", ZQT_Text(grown.back()), L"int:8");

    // Element stores (a[i] = v): the element itself inside the array, nothing outside it.
    ZQ_Array pair = ZQT_Ints({1, 2});
    ZQ_ArrayAt(pair, 0) = 9;
    // Index -1 is element 1 here, so 2 + 3 gives the 5 expected below. The next two stores, at 5
    // and at -3 + 2 = -1, fall outside and must leave the array alone.
    ZQ_ArrayAt(pair, -1) += 3;
    ZQ_ArrayAt(pair, 5) = 1;
    ZQ_ArrayAt(pair, -3) = 1;
    ZQT_CHECK("stores inside, none outside", ZQT_Items(pair), L"int:9 int:5");
    // The value 1 was just stored outside the array twice; a later read outside must not bring it
    // back.
    ZQT_CHECK("the place outside reads empty", ZQ_ArrayAt(pair, 7), L"none");
    ZQ_Array2D grid = {ZQT_Ints({1, 2}), ZQT_Ints({3, 4})};
    ZQ_ArrayAt(ZQ_ArrayAt(grid, 1), 0) = 5;
    // Row 2 does not exist, yet the outer call still needs something to index, so a missing row
    // has to accept a store and drop it. The next line does the same with a missing column in a
    // real row.
    ZQ_ArrayAt(ZQ_ArrayAt(grid, 2), 0) = 6;
    ZQ_ArrayAt(ZQ_ArrayAt(grid, 0), 9) = 7;
    ZQT_CHECK("a 2D store", ZQT_Items(ZQ_ArrayGet(grid, 1)), L"int:5 int:4");
    ZQT_CHECK("2D stores outside", ZQT_Items(grid[0]) + L" / " + ZQT_Items(grid[1]),
              L"int:1 int:2 / int:5 int:4");
    ZQT_CHECK("a 2D read", ZQ_ArrayGet(ZQ_ArrayGet(grid, -1), 0), L"int:5");
    ZQT_CHECK("a row outside reads empty", ZQ_ArrayGet(grid, 2).size(), 0u);
    ZQ_Array3D box(2, ZQ_Array2D(2, ZQ_Array(2)));
    ZQ_ArrayAt(ZQ_ArrayAt(ZQ_ArrayAt(box, 1), 1), 1) = L"z";
    ZQT_CHECK("a 3D store and read", ZQ_ArrayGet(ZQ_ArrayGet(ZQ_ArrayGet(box, 1), 1), 1),
              L"text:z");
    std::wstring letters = L"abc";
    ZQ_ArrayAt(letters, 0) = L"x";
    ZQ_Any number(4);
    ZQ_ArrayAt(number, 0) = 1;
    ZQT_CHECK("elements of a text or a value are read-only", letters + ZQ_Str(number), L"abc4");

    // Change.
    ZQ_Array five = ZQT_Ints({1, 2, 3, 4, 5});
    // Only four elements follow index 0, so the count of 10 is cut to 4.
    ZQ_ArrayRemove(five, 1, 10);
    ZQT_CHECK("remove 10 from index 1 of five", ZQT_Items(five), L"int:1");
    ZQ_ArrayPush(five, 2, L"x", 2.5);
    ZQT_CHECK("push three", ZQT_Items(five), L"int:1 int:2 text:x double:2.5");
    ZQT_CHECK("pop", ZQ_ArrayPop(five), L"double:2.5");
    ZQ_ArrayInsert(five, 3, ZQ_Any(7));
    // The array has four elements by now. Index 3 was equal to the size and appended; 9 is past it
    // and is ignored.
    ZQ_ArrayInsert(five, 9, ZQ_Any(8));
    ZQT_CHECK("insert at the end, not beyond", ZQT_Items(five), L"int:1 int:2 text:x int:7");
    // A negative start is not counted from the end here, unlike in ZQ_ArrayGet: it begins at
    // element 0. Counting back would have given text:x int:7.
    ZQT_CHECK("slice", ZQT_Items(ZQ_ArraySlice(five, -2, 2)), L"int:1 int:2");
    ZQT_CHECK("slice to the end", ZQT_Items(ZQ_ArraySlice(five, 2)), L"text:x int:7");
    ZQT_CHECK("slice beyond", ZQ_ArraySlice(five, 4).size(), 0u);
    ZQ_ArraySwap(five, 0, -1);
    ZQT_CHECK("swap with -1", ZQT_Items(five), L"int:7 int:2 text:x int:1");
    // The count sets the new size too, so four elements become two. Without a count the size is
    // kept.
    ZQ_ArrayFill(five, ZQ_Any(0), 2);
    ZQT_CHECK("fill with a count", ZQT_Items(five), L"int:0 int:0");
    ZQ_ArrayFill(five, ZQ_Any(L"z"));
    ZQT_CHECK("fill every element", ZQT_Items(five), L"text:z text:z");
    ZQ_Array empty;
    ZQ_ArrayShuffle(empty);
    ZQ_Array one = ZQT_Ints({4});
    ZQ_ArrayShuffle(one);
    ZQT_CHECK("shuffle of one element", ZQT_Items(one), L"int:4");
    ZQT_CHECK("random of nothing", ZQ_ArrayRandom(empty), L"none");

    // Random choice reaches beyond 32767 elements.
    ZQ_Array many(100000, ZQ_Any(0));
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = ZQ_Any(static_cast<int>(i));
    int highest = 0;
    for (int i = 0; i < 2000; ++i)
        highest = std::max(highest, ZQ_ArrayRandom(many).toInt());
    ZQT_CHECK("random choice beyond 32767", highest > 32767, true);
    ZQ_ArrayShuffle(many);
    ZQT_CHECK("shuffle moves far elements",
              many.back().toInt() != 99999 || many.front().toInt() != 0, true);
    // Sorting puts the values back in index order, so element 12345 holds 12345 again if the
    // shuffle only moved elements.
    ZQ_ArraySort(many);
    ZQT_CHECK("shuffle keeps the elements", many[12345].toInt(), 12345);

    // Search, count, unique, sort.
    ZQ_Array mixed = {ZQ_Any(1), ZQ_Any(L"1"), ZQ_Any(2.5), ZQ_Any(3)};
    ZQT_CHECK("find the text 1 finds the integer", ZQ_ArrayFind(mixed, ZQ_Any(L"1")), 0);
    ZQT_CHECK("find from index 1", ZQ_ArrayFind(mixed, ZQ_Any(1), 1), 1);
    ZQT_CHECK("find nothing", ZQ_ArrayFind(mixed, ZQ_Any(9)), -1);
    ZQT_CHECK("count by text", ZQ_ArrayCount(mixed, ZQ_Any(1)), 2);
    ZQT_CHECK("contains 3", ZQ_ArrayContains(mixed, ZQ_Any(3.0)), true);
    ZQT_CHECK("fuzzy contains of an empty text", ZQ_ArrayContains(mixed, ZQ_Any(L""), true), true);
    ZQT_CHECK("fuzzy contains inside", ZQ_ArrayContains(mixed, ZQ_Any(L".5"), true), true);
    ZQ_Array unique = mixed;
    ZQ_ArrayUnique(unique);
    ZQT_CHECK("unique of 1 and the text 1", ZQT_Items(unique), L"int:1 double:2.5 int:3");
    // The kind of value is compared before its size, which is why 3 comes ahead of 2.5.
    ZQ_Array sorted = {ZQ_Any(2.5), ZQ_Any(3), ZQ_Any(1)};
    ZQ_ArraySort(sorted);
    ZQT_CHECK("integers before floating values", ZQT_Items(sorted), L"int:1 int:3 double:2.5");
    ZQ_ArraySort(sorted, false);
    ZQT_CHECK("descending", ZQT_Items(sorted), L"double:2.5 int:3 int:1");
    // NaN compares false with everything, which breaks the ordering std::sort relies on unless the
    // comparison treats it specially. The loop mixes 20 more NaNs with 0, 1, 2 and so on, so 0
    // must come first. A NaN is recognised by being unequal to itself.
    ZQ_Array withNan = {ZQ_Any(2.0), ZQ_Any(std::nan("")), ZQ_Any(1.0)};
    for (int i = 0; i < 40; ++i)
        withNan.push_back(ZQ_Any(i % 2 ? std::nan("") : 0.5 * i));
    ZQ_ArraySort(withNan);
    ZQT_CHECK("NaN sorts last",
              withNan.front().doubleVal == 0
                  && withNan.back().doubleVal != withNan.back().doubleVal,
              true);

    // Statistics.
    const ZQ_Array stats = {ZQ_Any(1), ZQ_Any(2.5), ZQ_Any(true), ZQ_Any(L"9")};
    ZQT_CHECK("sum", ZQ_ArraySum(stats), 4.5);
    ZQT_CHECK("average", ZQ_ArrayAvg(stats), 1.125);
    ZQT_CHECK("max", ZQ_ArrayMax(stats), 2.5);
    ZQT_CHECK("min", ZQ_ArrayMin(stats), 0.0);
    ZQT_CHECK("average of nothing", ZQ_ArrayAvg(empty), 0.0);

    // Splitting and joining.
    ZQT_CHECK("split a,b,,c", ZQT_Items(ZQ_StrSplit(L"a,b,,c")), L"text:a text:b text: text:c");
    ZQT_CHECK("split ignoring empty parts", ZQT_Items(ZQ_StrSplit(L"a,b,,c", L",", 0, false, true)),
              L"text:a text:b text:c");
    // The limit of 2 leaves the rest unsplit in the last part, separators included. A limit of 0
    // means no limit.
    ZQT_CHECK("split into two parts", ZQT_Items(ZQ_StrSplit(L"a,b,,c", L",", 2)),
              L"text:a text:b,,c");
    // The middle part is only white space, so trimming must come before the test for empty parts
    // for it to be dropped.
    ZQT_CHECK("split trimming", ZQT_Items(ZQ_StrSplit(L" a ;\t\r\n; b", L";", 0, true, true)),
              L"text:a text:b");
    ZQT_CHECK("split with a longer separator", ZQT_Items(ZQ_StrSplit(L"1<>2<>", L"<>")),
              L"text:1 text:2 text:");
    ZQT_CHECK("split without the separator", ZQT_Items(ZQ_StrSplit(L"abc", L";")), L"text:abc");
    ZQT_CHECK("split with an empty separator", ZQT_Items(ZQ_StrSplit(L"abc", L"")), L"text:abc");
    ZQT_CHECK("split of nothing", ZQ_StrSplit(L"").size(), 0u);
    ZQT_CHECK("join numbers and logical values",
              ZQ_ArrayJoin(ZQ_Array {ZQ_Any(1), ZQ_Any(2.5), ZQ_Any(true)}, L","), L"1,2.5,\u771F");

    // Two and three dimensions.
    ZQ_Array2D ragged = {ZQT_Ints({1, 2, 3}), ZQT_Ints({4}), ZQT_Ints({5, 6})};
    // Row 1 has no column 1 and is skipped, so a position in the result is not always the row
    // number.
    ZQT_CHECK("column of a ragged array", ZQT_Items(ZQ_Get2DCol(ragged, 1)), L"int:2 int:6");
    ZQT_CHECK("rows and columns", ZQ_Get2DRows(ragged) * 10 + ZQ_Get2DCols(ragged), 33);
    ZQT_CHECK("get outside a short row", ZQ_Get2D(ragged, 1, 1, ZQ_Any(-1)), L"int:-1");
    // Unlike ZQ_ArraySet, a store past the end of a row does not grow it.
    ZQ_Set2D(ragged, 1, 3, ZQ_Any(9));
    ZQT_CHECK("set outside does nothing", ragged[1].size(), 1u);
    ZQ_Remove2DRow(ragged, 0);
    ZQ_Add2DRow(ragged, ZQT_Ints({7}));
    ZQT_CHECK("remove and add rows", ZQT_Items(ZQ_Get2DRow(ragged, 2)), L"int:7");
    ZQT_CHECK("negative rows give no array", ZQ_Create2DArray(-1, 3).size(), 0u);
    ZQT_CHECK("negative columns give no array", ZQ_Create2DArray(2, -3).size(), 0u);
    ZQT_CHECK("impossible size gives no array", ZQ_Create2DArray(2147483647, 2147483647).size(),
              0u);
    ZQT_CHECK("negative 3D size gives no array", ZQ_Create3DArray(2, -1, 2).size(), 0u);
    ZQ_Array3D cube = ZQ_Create3DArray(2, 3, 4, ZQ_Any(L"c"));
    // The three sizes are packed into one number: 2 * 100 + 3 * 10 + 4 = 234.
    ZQT_CHECK("3D sizes",
              ZQ_Get3DSize(cube, 0) * 100 + ZQ_Get3DSize(cube, 1) * 10 + ZQ_Get3DSize(cube, 2),
              234);
    ZQT_CHECK("3D size of nothing", ZQ_Get3DSize(ZQ_Array3D(), 2), 0);
    ZQ_Set3D(cube, 1, 2, 3, ZQ_Any(5));
    ZQT_CHECK("3D set and get", ZQ_Get3D(cube, 1, 2, 3), L"int:5");
    ZQT_CHECK("3D get outside", ZQ_Get3D(cube, 1, 3, 0), L"none");

    // Addresses.
    int variable = 0;
    const std::wstring hex = ZQ_GetAddress(variable);
    ZQT_CHECK("address in hexadecimal", hex.substr(0, 2) == L"0x" && hex.size() > 2, true);
    // This matches only if the function takes its argument by reference; a copy would have another
    // address.
    ZQT_CHECK("address in decimal", ZQ_GetAddress(variable, false),
              std::to_wstring(reinterpret_cast<uintptr_t>(&variable)));
    ZQT_CHECK("address of an empty array", ZQ_GetArrayAddress(empty), L"0x0");
    ZQT_CHECK("address beyond the end", ZQ_GetArrayAddress(three, 3), L"0x0");
    ZQT_CHECK("address of element 0", ZQ_GetArrayAddress(three), ZQ_GetAddress(three[0]));
    // The size counts the three elements and the array object itself, not spare capacity.
    ZQT_CHECK("memory size", ZQ_GetArrayMemorySize(three),
              static_cast<int>(3 * sizeof(ZQ_Any) + sizeof(ZQ_Array)));

    // Display texts of the printed items.
    ZQT_CHECK("display of an int", ZQ_ToOutputStr(-7), L"-7");
    ZQT_CHECK("display of a sum of doubles", ZQ_ToOutputStr(0.1 + 0.2), L"0.3");
    ZQT_CHECK("display of a logical value", ZQ_ToOutputStr(false), L"\u5047");
    ZQT_CHECK("display of an empty value", ZQ_ToOutputStr(ZQ_Any()), L"[\u7A7A]");
    ZQT_CHECK("display of a null pointer", ZQ_ToOutputStr(static_cast<const wchar_t *>(nullptr)),
              L"");
    ZQT_CHECK("display of UTF-8 bytes", ZQ_ToOutputStr(std::string("\xE4\xB8\xAD")), L"\u4E2D");
    // Texts inside an array are quoted, while a text displayed alone is not.
    ZQT_CHECK("display of an array quotes its texts",
              ZQ_ToOutputStr(std::vector<ZQ_Any> {ZQ_Any(1), ZQ_Any(L"a"), ZQ_Any(2.5)}),
              L"[1, \"a\", 2.5]");
    ZQT_CHECK("display of a three-dimensional array",
              ZQ_ToOutputStr(ZQ_Create3DArray(2, 1, 2, ZQ_Any(L"x"))),
              L"[[[\"x\", \"x\"]], [[\"x\", \"x\"]]]");

    // Written by the test from Z++ calls through the translator.
    ZQT_TranslatedCases();
}
