// The csv support library under wine: RFC 4180 quoting both ways, GBK files, and a 50 MB file
// written by line and read in blocks with the program's working set kept small. The folder to
// work in is the first argument.

static std::wstring g_dir;

static std::wstring ZQT_Path(const std::wstring &name)
{
    return g_dir + L"\\" + name;
}

// Rows as one text: fields separated by |, rows ended by /.
static std::wstring ZQT_Rows(const std::vector<std::vector<ZQ_Any>> &rows)
{
    std::wstring out;
    for (const std::vector<ZQ_Any> &row : rows) {
        for (size_t i = 0; i < row.size(); ++i)
            out += (i ? L"|" : L"") + row[i].toStr();
        out += L"/";
    }
    return out;
}

static std::vector<ZQ_Any> ZQT_Row(std::initializer_list<const wchar_t *> fields)
{
    std::vector<ZQ_Any> row;
    for (const wchar_t *field : fields)
        row.push_back(ZQ_Any(field));
    return row;
}

static void ZQT_Cases()
{
    g_dir = __wargv[1];

    // Reading: quotes, separators and line breaks inside fields.
    ZQT_CHECK("plain rows", ZQT_Rows(ZQ_CSV_ParseText(L"a,b\r\nc,d\n")), L"a|b/c|d/");
    ZQT_CHECK("quoted separator", ZQT_Rows(ZQ_CSV_ParseText(L"\"a,b\",c")), L"a,b|c/");
    ZQT_CHECK("doubled quote", ZQT_Rows(ZQ_CSV_ParseText(L"\"say \"\"hi\"\"\",x")), L"say \"hi\"|x/");
    ZQT_CHECK("line break in a field", ZQT_Rows(ZQ_CSV_ParseText(L"\"one\r\ntwo\",3\n4,5")),
              L"one\r\ntwo|3/4|5/");
    // A quoted empty field is a record of one empty field; a blank line is none.
    ZQT_CHECK("empty fields", ZQT_Rows(ZQ_CSV_ParseText(L"a,,\n,\n\"\"")), L"a||/|//");
    ZQT_CHECK("blank lines are no rows", ZQT_Rows(ZQ_CSV_ParseText(L"a\n\n\r\nb\r")), L"a/b/");
    ZQT_CHECK("a quote inside a plain field stays", ZQT_Rows(ZQ_CSV_ParseText(L"a\"b,c")), L"a\"b|c/");
    ZQT_CHECK("another separator", ZQT_Rows(ZQ_CSV_ParseText(L"a;b,c\n", L";")), L"a|b,c/");
    ZQT_CHECK("a byte-order mark is no character", ZQT_Rows(ZQ_CSV_ParseText(L"\uFEFFa,b")), L"a|b/");

    // Writing: the fields that need it are quoted.
    ZQT_CHECK("format plain", ZQ_CSV_FormatRow(ZQT_Row({L"a", L"b"})), L"a,b");
    ZQT_CHECK("format what needs quotes",
              ZQ_CSV_FormatRow(ZQT_Row({L"a,b", L"say \"hi\"", L"one\ntwo", L"x\ry", L""})),
              L"\"a,b\",\"say \"\"hi\"\"\",\"one\ntwo\",\"x\ry\",");
    ZQT_CHECK("format with another separator", ZQ_CSV_FormatRow(ZQT_Row({L"a;b", L"c,d"}), L";"),
              L"\"a;b\";c,d");

    // A table through a file and back.
    const std::vector<std::vector<ZQ_Any>> table = {
        ZQT_Row({L"名字", L"说明"}),
        ZQT_Row({L"张三", L"他说\"你好\""}),
        ZQT_Row({L"李四", L"第一行\r\n第二行"}),
        ZQT_Row({L"王五", L"a,b,c"}),
    };
    const std::wstring tablePath = ZQT_Path(L"表.csv");
    ZQT_CHECK("write a table", ZQ_CSV_WriteFile(tablePath, table), true);
    ZQT_CHECK("the table's bytes", ZQT_FileBytes(tablePath),
              std::string("\xEF\xBB\xBF") + "名字,说明\r\n张三,\"他说\"\"你好\"\"\"\r\n"
                  + "李四,\"第一行\r\n第二行\"\r\n王五,\"a,b,c\"\r\n");
    ZQT_CHECK("read the table back", ZQT_Rows(ZQ_CSV_ReadFile(tablePath)), ZQT_Rows(table));
    ZQT_CHECK("a field of it", ZQ_CSV_GetField(ZQ_CSV_ReadFile(tablePath), 2, 1), L"第一行\r\n第二行");
    ZQT_CHECK("a field out of range", ZQ_CSV_GetField(table, 9, 0), L"");
    ZQT_CHECK("rows of the table", ZQ_CSV_CountRows(tablePath), 4);
    ZQT_CHECK("append without a second mark",
              ZQ_CSV_WriteFile(tablePath, {ZQT_Row({L"赵六", L"x"})}, true, true), true);
    ZQT_CHECK("rows after appending", ZQ_CSV_CountRows(tablePath), 5);
    ZQT_CHECK("one mark only", ZQT_FileBytes(tablePath).find("\xEF\xBB\xBF", 3), std::string::npos);
    const std::wstring gbkPath = ZQT_Path(L"gbk.csv");
    ZQT_CHECK("write GBK with LF", ZQ_CSV_WriteFile(gbkPath, {ZQT_Row({L"中文", L"x"})}, true, false, L",", false, 936), true);
    ZQT_CHECK("GBK bytes", ZQT_FileBytes(gbkPath), std::string("\xD6\xD0\xCE\xC4,x\n"));
    ZQT_CHECK("GBK read by detection", ZQT_Rows(ZQ_CSV_ReadFile(gbkPath)), L"中文|x/");
    ZQT_CHECK("a missing file", ZQ_CSV_CountRows(ZQT_Path(L"none.csv")), -1);
    ZQT_CHECK("a missing file opens nothing", ZQ_CSV_OpenRead(ZQT_Path(L"none.csv")), 0);

    // 50 MB by line and back in blocks: every 97th record holds a quoted line break and a
    // doubled quote, so that records and fields cross the 64 KB blocks.
    const std::wstring bigPath = ZQT_Path(L"big.csv");
    const intptr_t out = ZQ_CSV_OpenWrite(bigPath);
    ZQT_CHECK("open for writing", out != 0, true);
    const std::wstring filler(80, L'x');
    long long rows = 0;
    LARGE_INTEGER size = {};
    while (size.QuadPart < 50LL * 1024 * 1024) {
        std::vector<ZQ_Any> row;
        row.push_back(ZQ_Any((long long)rows));
        row.push_back(ZQ_Any(rows % 97 == 0 ? L"两行\n\"引号\"" : L"中文"));
        row.push_back(ZQ_Any(filler));
        ZQ_CSV_WriteRow(out, row);
        ++rows;
        if (rows % 4096 == 0) {
            WIN32_FILE_ATTRIBUTE_DATA data;
            GetFileAttributesExW(bigPath.c_str(), GetFileExInfoStandard, &data);
            size.LowPart = data.nFileSizeLow;
            size.HighPart = (LONG)data.nFileSizeHigh;
        }
    }
    ZQT_CHECK("close the writer", ZQ_CSV_Close(out), true);
    const intptr_t in = ZQ_CSV_OpenRead(bigPath, L",", 65536);
    long long read = 0;
    bool inOrder = true;
    bool fieldsIntact = true;
    while (!ZQ_CSV_AtEnd(in)) {
        const std::vector<std::vector<ZQ_Any>> block = ZQ_CSV_ReadRows(in, 1000);
        for (const std::vector<ZQ_Any> &row : block) {
            inOrder = inOrder && row.size() == 3 && row[0].toStr() == std::to_wstring(read);
            fieldsIntact = fieldsIntact
                && row[1].toStr() == (read % 97 == 0 ? L"两行\n\"引号\"" : L"中文")
                && row[2].toStr() == filler;
            ++read;
        }
    }
    ZQ_CSV_Close(in);
    ZQT_CHECK("every record read", read, rows);
    ZQT_CHECK("records in order", inOrder, true);
    ZQT_CHECK("fields intact across blocks", fieldsIntact, true);
    ZQT_CHECK("records counted by streaming", ZQ_CSV_CountRows(bigPath), (intptr_t)rows);
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    ZQT_VALUE("peak working set", std::to_wstring(memory.PeakWorkingSetSize));
    ZQT_CHECK("peak working set under 64 MB", memory.PeakWorkingSetSize < 64u * 1024 * 1024, true);
    DeleteFileW(bigPath.c_str());
}
