// Files, folders and JSON files (section 27). The first argument is a folder that the test
// filled (see tst_wine_files.cpp): encoded files, a tree holding a link to an outside folder, a
// link loop and a 5 GiB sparse file. A stand-in powershell.exe lies beside the driver.

// Defined by the owner-drawn label class, which this driver leaves out.
std::map<HWND, std::wstring> g_labelTexts;

static std::wstring g_dir;

static std::wstring ZQT_Path(const wchar_t *name)
{
    return g_dir + L"\\" + name;
}

// The file's bytes, read without the runtime.
static std::string ZQT_Bytes(const std::wstring &path)
{
    std::string bytes;
    HANDLE file
        = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return "(missing)";
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, NULL) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

static std::wstring ZQT_Items(const ZQ_Array &arr)
{
    std::wstring out;
    for (const ZQ_Any &v : arr) {
        if (!out.empty())
            out += L'|';
        out += v.toStr();
    }
    return out;
}

// A parsed JSON value as "{k:v,...}", nested dictionaries alike, other values as ZQT_Text.
static std::wstring ZQT_Json(const ZQ_Any &v)
{
    if (v.type != ZQ_Any::TypeDict)
        return ZQT_Text(v);
    std::wstring out = L"{";
    if (v.mapPtr) {
        for (const auto &entry : *v.mapPtr) {
            if (out.size() > 1)
                out += L',';
            out += entry.first + L":" + ZQT_Json(entry.second);
        }
    }
    return out + L"}";
}

// How many dictionaries lie inside each other along the keys "0".
static int ZQT_Depth(ZQ_Any v)
{
    int depth = 0;
    while (v.type == ZQ_Any::TypeDict && v.mapPtr) {
        ++depth;
        const auto inner = v.mapPtr->find(L"0");
        if (inner == v.mapPtr->end())
            break;
        const ZQ_Any next = inner->second;
        v = next;
    }
    return depth;
}

static ZQ_Array ZQT_Sorted(ZQ_Array arr)
{
    std::sort(arr.begin(), arr.end(),
              [](const ZQ_Any &a, const ZQ_Any &b) { return a.strVal < b.strVal; });
    return arr;
}

static std::wstring ZQT_Nested(int depth)
{
    return std::wstring(static_cast<size_t>(depth), L'[')
        + std::wstring(static_cast<size_t>(depth), L']');
}

static void ZQT_Cases()
{
    g_dir = __wargv[1];
    const std::wstring chinese = L"\u4E2D\u6587";

    // Writing converts first, then replaces the file whole.
    const std::wstring le = ZQT_Path(L"utf16le.out");
    ZQT_CHECK("1200 writes little-endian", ZQ_WriteFile(le, chinese, 1200), true);
    ZQT_CHECK("1200 bytes", ZQT_Bytes(le), std::string("\x2D\x4E\x87\x65"));
    ZQT_CHECK("1200 reads back", ZQ_ReadFile(le, 1200, true, false), chinese);
    ZQT_CHECK("1201 writes big-endian", ZQ_WriteFile(le, chinese, 1201), true);
    ZQT_CHECK("1201 bytes", ZQT_Bytes(le), std::string("\x4E\x2D\x65\x87"));
    ZQT_CHECK("1201 reads back", ZQ_ReadFile(le, 1201), chinese);
    const std::wstring old = ZQT_Path(L"old.txt");
    ZQT_CHECK("code page 12345 fails", ZQ_WriteFile(old, L"new", 12345), false);
    // A character the code page cannot hold writes nothing, instead of a question mark.
    ZQT_CHECK("Chinese in code page 1252 fails", ZQ_WriteFile(old, L"a\u4E2D", 1252), false);
    ZQT_CHECK("the old content stays", ZQT_Bytes(old), std::string("old content"));
    ZQT_CHECK("GBK holds it", ZQ_WriteFile(ZQT_Path(L"gbk.out"), L"\u4E2D", 936), true);
    ZQT_CHECK("written as GBK", ZQ_ReadFile(ZQT_Path(L"gbk.out"), 936), L"\u4E2D");
    ZQT_CHECK("code page 12345 keeps the old content", ZQT_Bytes(old), std::string("old content"));
    ZQ_SetReadOnly(old, true);
    ZQT_CHECK("read-only flag", ZQ_IsReadOnly(old), true);
    ZQT_CHECK("read-only target fails", ZQ_WriteFile(old, L"new"), false);
    ZQT_CHECK("read-only target fails to append", ZQ_AppendFile(old, L"new"), false);
    ZQT_CHECK("read-only target keeps its content", ZQT_Bytes(old), std::string("old content"));
    ZQ_SetReadOnly(old, false);
    ZQT_CHECK("append", ZQ_AppendFile(old, L"+\u4E2D"), true);
    ZQT_CHECK("appended bytes", ZQT_Bytes(old), std::string("old content+\xE4\xB8\xAD"));
    ZQT_CHECK("a folder is no target", ZQ_WriteFile(g_dir, L"x"), false);
    ZQT_CHECK("an empty text writes an empty file", ZQ_WriteFile(ZQT_Path(L"empty.out"), L""),
              true);
    ZQT_CHECK("the empty file", ZQT_Bytes(ZQT_Path(L"empty.out")), std::string());
    const std::wstring hidden = ZQT_Path(L"hidden.out");
    ZQ_WriteFile(hidden, L"1");
    ZQ_SetHidden(hidden, true);
    ZQ_WriteFile(hidden, L"2");
    ZQT_CHECK("replacing keeps the hidden flag", ZQ_IsHidden(hidden), true);
    ZQT_CHECK("replaced content", ZQT_Bytes(hidden), std::string("2"));
    ZQT_CHECK("no temporary file is left", ZQT_Items(ZQ_GetFileList(g_dir, L"*.zqtmp")), L"");

    // Reading: detection, line ends, limits.
    const std::wstring mixed = chinese + L"abc";
    ZQT_CHECK("UTF-8 with mark", ZQ_ReadFile(ZQT_Path(L"utf8bom.txt")), mixed);
    ZQT_CHECK("UTF-8 without mark", ZQ_ReadFile(ZQT_Path(L"utf8.txt")), mixed);
    ZQT_CHECK("GBK", ZQ_ReadFile(ZQT_Path(L"gbk.txt")), mixed);
    ZQT_CHECK("UTF-16 with mark", ZQ_ReadFile(ZQT_Path(L"utf16.txt")), mixed);
    ZQT_CHECK("UTF-8 mark skipped when asked for UTF-8",
              ZQ_ReadFile(ZQT_Path(L"utf8bom.txt"), 65001, true, false), mixed);
    ZQT_CHECK("ASCII detected", ZQ_ReadFile(ZQT_Path(L"ascii.txt"), -1), L"plain");
    ZQT_CHECK("a character cut by the detection window",
              ZQ_ReadFile(ZQT_Path(L"window.txt")).substr(4095), chinese);
    ZQT_CHECK("lone line feeds", ZQ_ReadFile(ZQT_Path(L"lf.txt")), L"a\r\nb\r\n");
    ZQT_CHECK("without format", ZQ_ReadFile(ZQT_Path(L"lf.txt"), 65001, false), L"ab");
    ZQT_CHECK("empty file", ZQ_ReadFile(ZQT_Path(L"empty.txt")), L"");
    ZQT_CHECK("missing file", ZQ_ReadFile(ZQT_Path(L"missing.txt")), L"");
    ZQT_CHECK("mapped file", ZQ_ReadFile(ZQT_Path(L"large.txt")).size(), 2097152u);
    ZQT_CHECK("5 GiB file reads empty", ZQ_ReadFile(ZQT_Path(L"big.bin")), L"");
    ZQT_CHECK("lines", ZQT_Items(ZQ_ReadFileLines(ZQT_Path(L"lines.txt"))), L"a|b||c");
    ZQT_CHECK("lines without empty ones",
              ZQT_Items(ZQ_ReadFileLines(ZQT_Path(L"lines.txt"), 65001, true)), L"a|b|c");
    ZQT_CHECK("at most two lines",
              ZQT_Items(ZQ_ReadFileLines(ZQT_Path(L"lines.txt"), 65001, false, 2)), L"a|b");
    const std::wstring written = ZQT_Path(L"lines.out");
    ZQ_WriteFileLines(written, ZQ_Array {ZQ_Any(1), ZQ_Any(2.5), ZQ_Any(true)});
    ZQT_CHECK("written lines", ZQT_Bytes(written), std::string("1\r\n2.5\r\n\xE7\x9C\x9F\r\n"));

    // Sizes.
    ZQT_CHECK("size of 5 GiB", ZQ_FileSize(ZQT_Path(L"big.bin")), 5368709120LL);
    ZQT_CHECK("size of a missing file", ZQ_FileSize(ZQT_Path(L"missing.txt")), -1LL);
    ZQT_CHECK("size of a folder", ZQ_FileSize(g_dir), -1LL);
    ZQT_CHECK("format 1536", ZQ_FormatFileSize(1536), L"1.50 KB");
    ZQT_CHECK("format 1023", ZQ_FormatFileSize(1023), L"1023 B");
    ZQT_CHECK("format 0", ZQ_FormatFileSize(0), L"0 B");
    ZQT_CHECK("format 1 MiB with 0 decimals", ZQ_FormatFileSize(1048576, 0), L"1 MB");
    ZQT_CHECK("format 5 GiB", ZQ_FormatFileSize(5368709120LL), L"5.00 GB");

    // JSON.
    ZQT_CHECK("array of three", ZQT_Json(ZQ_ParseJsonToAny(L"[1, 2, 3]")),
              L"{0:int:1,1:int:2,2:int:3}");
    ZQT_CHECK("plain number", ZQT_Json(ZQ_ParseJsonToAny(L" 5 ")), L"{value:int:5}");
    ZQT_CHECK("exponent", ZQT_Json(ZQ_ParseJsonToAny(L"1.5e3")), L"{value:double:1500}");
    ZQT_CHECK("negative exponent", ZQT_Json(ZQ_ParseJsonToAny(L"[-2E-1]")),
              L"{0:double:-0.20000000000000001}");
    ZQT_CHECK("beyond int", ZQT_Json(ZQ_ParseJsonToAny(L"3000000000")),
              L"{value:double:3000000000}");
    ZQT_CHECK("smallest int", ZQT_Json(ZQ_ParseJsonToAny(L"-2147483648")),
              L"{value:int:-2147483648}");
    ZQT_CHECK("trailing comma", ZQT_Json(ZQ_ParseJsonToAny(L"{\"a\": 1,}")), L"{}");
    ZQT_CHECK("object",
              ZQT_Json(ZQ_ParseJsonToAny(
                  L"{\"b\": {\"c\": [true, null]}, \"a\": \"\\u4e2d\\n\", \"a\": false}")),
              L"{a:bool:false,b:{c:{0:bool:true,1:none}}}");
    ZQT_CHECK("text escapes", ZQT_Json(ZQ_ParseJsonToAny(L"\"\\u4e2d\\t\\/\"")),
              L"{value:text:\u4E2D\t/}");
    ZQT_CHECK("bad escape", ZQT_Json(ZQ_ParseJsonToAny(L"\"\\x\"")), L"{}");
    ZQT_CHECK("leading plus", ZQT_Json(ZQ_ParseJsonToAny(L"+1")), L"{}");
    ZQT_CHECK("only spaces", ZQT_Json(ZQ_ParseJsonToAny(L"  ")), L"{}");
    ZQT_CHECK("text after the root", ZQT_Json(ZQ_ParseJsonToAny(L"[1] x")), L"{}");
    ZQT_CHECK("512 nested arrays parse", ZQT_Depth(ZQ_ParseJsonToAny(ZQT_Nested(512))), 512);
    ZQT_CHECK("513 nested arrays give an empty dictionary",
              ZQT_Json(ZQ_ParseJsonToAny(ZQT_Nested(513))), L"{}");
    ZQT_CHECK("deep nesting under an object",
              ZQT_Json(ZQ_ParseJsonToAny(L"{\"a\":" + ZQT_Nested(600) + L"}")), L"{}");
    ZQT_CHECK("a million brackets", ZQT_Json(ZQ_ParseJsonToAny(ZQT_Nested(1000000))), L"{}");
    ZQ_Any eleven = ZQ_ParseJsonToAny(L"[0,1,2,3,4,5,6,7,8,9,10]");
    const std::wstring jsonFile = ZQT_Path(L"eleven.json");
    ZQT_CHECK("write JSON", ZQ_WriteJsonFileEx(jsonFile, eleven, false), true);
    ZQT_CHECK("keys in text order", ZQT_Bytes(jsonFile).substr(0, 23),
              std::string("{\"0\":0, \"1\":1, \"10\":10,"));
    ZQT_CHECK("read JSON back", ZQT_Json(ZQ_ReadJsonFileEx(jsonFile)).substr(0, 18),
              L"{0:int:0,1:int:1,1");
    ZQT_CHECK("missing JSON file", ZQT_Json(ZQ_ReadJsonFileEx(ZQT_Path(L"missing.json"))), L"{}");

    // Folders, links and lists.
    const std::wstring deep = ZQT_Path(L"made\\two\\three");
    ZQT_CHECK("create three levels", ZQ_CreateDir(deep), true);
    ZQT_CHECK("three levels exist", ZQ_DirExists(deep), true);
    ZQ_WriteFile(deep + L"\\f.txt", L"x");
    ZQT_CHECK("non-recursive delete of a full folder fails", ZQ_DeleteDir(deep), false);
    ZQT_CHECK("the full folder stays", ZQ_FileExists(deep + L"\\f.txt"), true);
    ZQT_CHECK("recursive delete", ZQ_DeleteDir(ZQT_Path(L"made"), true), true);
    ZQT_CHECK("recursive delete removed it", ZQ_DirExists(ZQT_Path(L"made")), false);
    ZQT_CHECK("files of the tree", ZQT_Items(ZQ_GetFileList(ZQT_Path(L"tree"), L"*.txt", true)),
              L"top.txt|file.txt");
    ZQT_CHECK("folders of the tree", ZQ_GetDirList(ZQT_Path(L"tree"), true).size(), 2u);
    // Windows removes the link itself; wine cannot, so there the link and its folder stay and the
    // delete reports the failure.
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != NULL;
    ZQT_CHECK("recursive delete of a tree with a link", ZQ_DeleteDir(ZQT_Path(L"tree"), true),
              !wine);
    ZQT_CHECK("the tree's own content is gone",
              ZQ_FileExists(ZQT_Path(L"tree\\top.txt")) || ZQ_DirExists(ZQT_Path(L"tree\\sub")),
              false);
    ZQT_CHECK("the tree is gone", ZQ_DirExists(ZQT_Path(L"tree")), wine);
    ZQT_CHECK("the link's target keeps its file", ZQ_FileExists(ZQT_Path(L"outside\\keep.txt")),
              true);
    ZQT_CHECK("a link loop lists finitely",
              ZQT_Items(ZQT_Sorted(ZQ_GetDirList(ZQT_Path(L"loop"), true))), L"a|back");
    ZQT_CHECK("files in a link loop", ZQT_Items(ZQ_GetFileList(ZQT_Path(L"loop"), L"", true, true)),
              ZQT_Path(L"loop\\a\\f.txt"));
    ZQT_CHECK("deleting a link only unlinks", ZQ_DeleteDir(ZQT_Path(L"loop\\back"), true), !wine);
    ZQT_CHECK("the loop's file survives", ZQ_FileExists(ZQT_Path(L"loop\\a\\f.txt")), true);

    // Managing files.
    const std::wstring one = ZQT_Path(L"one.txt");
    ZQ_WriteFile(one, L"1");
    ZQT_CHECK("rename to a parent folder is refused", ZQ_RenameFile(one, L"..\\one.txt"), false);
    ZQT_CHECK("rename with a separator is refused", ZQ_RenameFile(one, L"sub/one.txt"), false);
    ZQT_CHECK("rename", ZQ_RenameFile(one, L"two.txt"), true);
    ZQT_CHECK("renamed", ZQ_FileExists(ZQT_Path(L"two.txt")), true);
    ZQT_CHECK("copy without overwrite", ZQ_CopyFile(ZQT_Path(L"two.txt"), old, false), false);
    ZQT_CHECK("copy", ZQ_CopyFile(ZQT_Path(L"two.txt"), ZQT_Path(L"three.txt")), true);
    ZQT_CHECK("move onto a file without overwrite",
              ZQ_MoveFile(ZQT_Path(L"three.txt"), ZQT_Path(L"two.txt")), false);
    ZQT_CHECK("delete", ZQ_DeleteFile(ZQT_Path(L"three.txt")), true);
    ZQT_CHECK("attributes of a missing file", ZQ_GetFileAttr(ZQT_Path(L"missing.txt")), -1);
    ZQT_CHECK("time of a file", ZQ_GetFileModTime(old).size(), 19u);
    ZQT_CHECK("time of a missing file", ZQ_GetFileCreateTime(ZQT_Path(L"missing.txt")), L"");

    // Paths.
    ZQT_CHECK("file name", ZQ_GetFileName(L"C:/a/b.tar.gz"), L"b.tar.gz");
    ZQT_CHECK("file name without extension", ZQ_GetFileName(L"C:\\a\\b.tar.gz", false), L"b.tar");
    ZQT_CHECK("extension", ZQ_GetFileExt(L"C:\\a\\b.tar.gz"), L"gz");
    ZQT_CHECK("extension with the dot", ZQ_GetFileExt(L"b.TXT", true), L".TXT");
    ZQT_CHECK("no extension under a dotted folder", ZQ_GetFileExt(L"C:\\a.b\\readme"), L"");
    ZQT_CHECK("folder part", ZQ_GetDirPath(L"a/b/c.txt"), L"a\\b");
    ZQT_CHECK("folder part of a bare name", ZQ_GetDirPath(L"c.txt"), L"");
    ZQT_CHECK("combine after a separator", ZQ_CombinePath(L"C:\\a\\", L"b.txt"), L"C:\\a\\b.txt");
    ZQT_CHECK("combine forward slashes", ZQ_CombinePath(L"C:/a", L"b"), L"C:\\a/b");
    ZQT_CHECK("combine four", ZQ_CombinePath(L"a", L"b", L"c", L"d"), L"a\\b\\c/d");
    const std::wstring app = ZQ_GetAppDir();
    ZQT_CHECK("app folder has no trailing separator", app.empty() || app.back() == L'\\', false);
    ZQT_CHECK("the driver lies in the app folder", ZQ_FileExists(app + L"\\powershell.exe"), true);
    const std::wstring temp = ZQ_GetTempDir();
    ZQT_CHECK("temp folder ends with a separator", !temp.empty() && temp.back() == L'\\', true);
    ZQT_CHECK("downloads folder", ZQ_GetDownloadsPath().empty(), false);

    // The .docx reader: the path reaches PowerShell through its environment only.
    const std::wstring docx = ZQT_Path(L"odd %PATH% & ^ name.docx");
    const std::wstring seen = ZQ_ReadFile(docx);
    const std::wstring command = seen.substr(0, seen.find(L"\nenv="));
    ZQT_CHECK("the stand-in ran", seen.substr(0, 4), L"cmd=");
    ZQT_CHECK("the path is in the environment",
              seen.find(L"\nenv=" + docx + L"\nscript=") != std::wstring::npos, true);
    ZQT_CHECK("the path is not on the command line",
              command.find(L"%PATH%") == std::wstring::npos
                  && command.find(L"name.docx") == std::wstring::npos,
              true);
    ZQT_CHECK("the script is encoded", command.find(L" -EncodedCommand ") != std::wstring::npos,
              true);
    ZQT_CHECK("the script reads the variable",
              seen.find(L"::OpenRead($env:ZQ_DOCX_PATH)") != std::wstring::npos, true);
    ZQT_CHECK("a failing reader gives the notice", ZQ_ReadFile(ZQT_Path(L"fail.DOCX")).substr(0, 4),
              L"\u3010\u63D0\u793A\u3011");
}
