// The file support library under wine, in the folder named by the first argument, where the
// test put a 200 MB file of numbered lines (big.txt), a tree with a link out of it (tree/link
// -> outside) and the encoded files below.

static std::wstring g_dir;

static std::wstring ZQT_Path(const std::wstring &name)
{
    return g_dir + L"\\" + name;
}

static ZQ_ByteArray ZQT_Bytes(const char *bytes, size_t size)
{
    return ZQ_ByteArray((const unsigned char *)bytes, size);
}

static std::string ZQT_String(const ZQ_ByteArray &bytes)
{
    return std::string(bytes.data.begin(), bytes.data.end());
}

static std::wstring ZQT_List(const std::vector<ZQ_Any> &items)
{
    std::wstring out;
    for (const ZQ_Any &item : items) {
        std::wstring path = item.toStr();
        if (path.compare(0, g_dir.size(), g_dir) == 0)
            path = path.substr(g_dir.size() + 1);
        out += path + L"|";
    }
    return out;
}

static void ZQT_Cases()
{
    g_dir = __wargv[1];
    const std::wstring chinese = L"中文";

    // Texts: the byte-order mark decides; without one UTF-8 when valid, else GBK.
    ZQ_WriteBinaryFile(ZQT_Path(L"utf8bom.txt"), ZQT_Bytes("\xEF\xBB\xBF\xE4\xB8\xAD\xE6\x96\x87", 9));
    ZQ_WriteBinaryFile(ZQT_Path(L"utf8.txt"), ZQT_Bytes("\xE4\xB8\xAD\xE6\x96\x87", 6));
    ZQ_WriteBinaryFile(ZQT_Path(L"gbk.txt"), ZQT_Bytes("\xD6\xD0\xCE\xC4", 4));
    ZQ_WriteBinaryFile(ZQT_Path(L"utf16le.txt"), ZQT_Bytes("\xFF\xFE\x2D\x4E\x87\x65", 6));
    ZQ_WriteBinaryFile(ZQT_Path(L"utf16be.txt"), ZQT_Bytes("\xFE\xFF\x4E\x2D\x65\x87", 6));
    ZQT_CHECK("UTF-8 with BOM", ZQ_File_ReadText(ZQT_Path(L"utf8bom.txt")), chinese);
    ZQT_CHECK("UTF-8", ZQ_File_ReadText(ZQT_Path(L"utf8.txt")), chinese);
    ZQT_CHECK("GBK", ZQ_File_ReadText(ZQT_Path(L"gbk.txt")), chinese);
    ZQT_CHECK("UTF-16LE", ZQ_File_ReadText(ZQT_Path(L"utf16le.txt")), chinese);
    ZQT_CHECK("UTF-16BE", ZQ_File_ReadText(ZQT_Path(L"utf16be.txt")), chinese);
    ZQT_CHECK("GBK stated", ZQ_File_ReadText(ZQT_Path(L"gbk.txt"), 936), chinese);
    ZQT_CHECK("UTF-8 stated drops its mark", ZQ_File_ReadText(ZQT_Path(L"utf8bom.txt"), 65001), chinese);
    ZQT_CHECK("detect UTF-8 with BOM", ZQ_File_DetectEncoding(ZQT_Path(L"utf8bom.txt")), 65001);
    ZQT_CHECK("detect GBK", ZQ_File_DetectEncoding(ZQT_Path(L"gbk.txt")), 936);
    ZQT_CHECK("detect UTF-16BE", ZQ_File_DetectEncoding(ZQT_Path(L"utf16be.txt")), 1201);
    ZQT_CHECK("detect a missing file", ZQ_File_DetectEncoding(ZQT_Path(L"none.txt")), 0);
    ZQT_CHECK("read a missing file", ZQ_File_ReadText(ZQT_Path(L"none.txt")), L"");

    const std::wstring out = ZQT_Path(L"out.txt");
    ZQT_CHECK("write UTF-8", ZQ_File_WriteText(out, chinese), true);
    ZQT_CHECK("UTF-8 bytes", ZQT_String(ZQ_ReadBinaryFile(out)), std::string("\xE4\xB8\xAD\xE6\x96\x87"));
    ZQT_CHECK("write GBK", ZQ_File_WriteText(out, chinese, 936), true);
    ZQT_CHECK("GBK bytes", ZQT_String(ZQ_ReadBinaryFile(out)), std::string("\xD6\xD0\xCE\xC4"));
    ZQT_CHECK("write UTF-16LE with BOM", ZQ_File_WriteText(out, chinese, 1200, true), true);
    ZQT_CHECK("UTF-16LE bytes", ZQT_String(ZQ_ReadBinaryFile(out)), std::string("\xFF\xFE\x2D\x4E\x87\x65"));
    ZQT_CHECK("append", ZQ_File_AppendText(out, L"A", 1200), true);
    ZQT_CHECK("appended text", ZQ_File_ReadText(out), chinese + L"A");
    ZQT_CHECK("no temporary file left", ZQ_File_ListFiles(g_dir, L"*.zqtmp*").size(), (size_t)0);
    ZQT_CHECK("write into a missing folder fails", ZQ_File_WriteText(ZQT_Path(L"none\\x.txt"), L"x"), false);

    std::vector<ZQ_Any> lines = {ZQ_Any(L"一"), ZQ_Any(L""), ZQ_Any(L"三")};
    ZQT_CHECK("write lines", ZQ_File_WriteLines(ZQT_Path(L"lines.txt"), lines), true);
    ZQT_CHECK("lines' bytes", ZQT_String(ZQ_ReadBinaryFile(ZQT_Path(L"lines.txt"))),
              std::string("\xE4\xB8\x80\r\n\r\n\xE4\xB8\x89\r\n"));
    ZQT_CHECK("read lines", ZQT_List(ZQ_File_ReadLines(ZQT_Path(L"lines.txt"))), L"一||三|");

    // Binary files and ranges.
    ZQT_CHECK("write bytes", ZQ_WriteBinaryFile(ZQT_Path(L"bin"), ZQT_Bytes("\0\1\2\3\4\5", 6)), true);
    ZQT_CHECK("read bytes", ZQ_ReadBinaryFile(ZQT_Path(L"bin")).size(), (size_t)6);
    ZQT_CHECK("a range", ZQT_String(ZQ_File_ReadBytes(ZQT_Path(L"bin"), 2, 3)), std::string("\2\3\4", 3));
    ZQT_CHECK("a range past the end", ZQT_String(ZQ_File_ReadBytes(ZQT_Path(L"bin"), 4, 10)), std::string("\4\5", 2));
    ZQT_CHECK("a range beyond the end", ZQ_File_ReadBytes(ZQT_Path(L"bin"), 6, 1).size(), (size_t)0);
    ZQT_CHECK("append bytes", ZQ_File_AppendBytes(ZQT_Path(L"bin"), ZQT_Bytes("\6", 1)), true);
    ZQT_CHECK("size after appending", ZQ_File_GetSize(ZQT_Path(L"bin")), 7.0);

    // Streams: lines ended by CR LF, LF and CR, and a last line without an end.
    const intptr_t w = ZQ_File_StreamOpen(ZQT_Path(L"stream.txt"), L"写");
    ZQT_CHECK("stream for writing", w != 0, true);
    ZQ_File_StreamWriteText(w, L"甲\r\n乙\n\n丙\r丁");
    ZQT_CHECK("close the writer", ZQ_File_StreamClose(w), true);
    ZQT_CHECK("close twice", ZQ_File_StreamClose(w), false);
    const intptr_t r = ZQ_File_StreamOpen(ZQT_Path(L"stream.txt"));
    std::wstring seen;
    while (!ZQ_File_StreamEof(r))
        seen += ZQ_File_StreamReadLine(r) + L"|";
    ZQT_CHECK("stream lines", seen, L"甲|乙||丙|丁|");
    ZQT_CHECK("position at the end", ZQ_File_StreamTell(r), 17.0);
    ZQT_CHECK("seek back", ZQ_File_StreamSeek(r, 5), true);
    ZQT_CHECK("a line after seeking", ZQ_File_StreamReadLine(r), L"乙");
    ZQT_CHECK("a block", ZQT_String(ZQ_File_StreamReadBlock(r, 1)), std::string("\n"));
    ZQ_File_StreamClose(r);
    ZQT_CHECK("an unknown stream", ZQ_File_StreamReadLine(12345), L"");
    ZQT_CHECK("an unknown mode", ZQ_File_StreamOpen(ZQT_Path(L"stream.txt"), L"改"), 0);
    const intptr_t u16 = ZQ_File_StreamOpen(ZQT_Path(L"utf16le.txt"));
    ZQT_CHECK("a UTF-16 stream", ZQ_File_StreamReadLine(u16), chinese);
    ZQ_File_StreamClose(u16);

    // 200 MB through a stream, by lines and by blocks.
    const std::wstring big = ZQT_Path(L"big.txt");
    const intptr_t lineStream = ZQ_File_StreamOpen(big);
    long long count = 0;
    bool numbered = true;
    std::wstring last;
    while (!ZQ_File_StreamEof(lineStream)) {
        last = ZQ_File_StreamReadLine(lineStream);
        if (count % 100000 == 0)
            numbered = numbered && last.compare(0, 8, std::to_wstring(100000000 + count).substr(1)) == 0;
        ++count;
    }
    ZQ_File_StreamClose(lineStream);
    ZQT_CHECK("lines of the 200 MB file", count, 2097152LL);
    ZQT_CHECK("the lines in order", numbered, true);
    ZQT_CHECK("its last line", last.substr(0, 8), std::wstring(L"02097151"));
    const intptr_t blockStream = ZQ_File_StreamOpen(big);
    long long bytes = 0;
    for (;;) {
        const ZQ_ByteArray block = ZQ_File_StreamReadBlock(blockStream, 1 << 20);
        if (block.empty())
            break;
        bytes += (long long)block.size();
    }
    ZQ_File_StreamClose(blockStream);
    ZQT_CHECK("bytes of the 200 MB file", bytes, 200LL * 1024 * 1024);
    ZQT_CHECK("its size", ZQ_File_GetSize(big), 209715200.0);
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    ZQT_CHECK("peak working set under 64 MB", memory.PeakWorkingSetSize < 64u * 1024 * 1024, true);

    // Copy, move, rename, delete, attributes and times.
    ZQT_CHECK("copy", ZQ_File_Copy(ZQT_Path(L"utf8.txt"), ZQT_Path(L"copy.txt")), true);
    ZQT_CHECK("copy without overwriting", ZQ_File_Copy(ZQT_Path(L"gbk.txt"), ZQT_Path(L"copy.txt"), false), false);
    ZQT_CHECK("move", ZQ_File_Move(ZQT_Path(L"copy.txt"), ZQT_Path(L"moved.txt")), true);
    ZQT_CHECK("moved away", ZQ_File_Exists(ZQT_Path(L"copy.txt")), false);
    ZQT_CHECK("rename", ZQ_File_Rename(ZQT_Path(L"moved.txt"), L"renamed.txt"), true);
    ZQT_CHECK("rename with a path is refused", ZQ_File_Rename(ZQT_Path(L"renamed.txt"), L"..\\x.txt"), false);
    ZQT_CHECK("read-only", ZQ_File_SetAttributes(ZQT_Path(L"renamed.txt"), 1), true);
    ZQT_CHECK("attributes", ZQ_File_GetAttributes(ZQT_Path(L"renamed.txt")) & 1, 1);
    ZQT_CHECK("set the time", ZQ_File_SetModifiedTime(ZQT_Path(L"renamed.txt"), L"2024-01-02 03:04:05"), true);
    ZQT_CHECK("read the time", ZQ_File_GetModifiedTime(ZQT_Path(L"renamed.txt")), L"2024-01-02 03:04:05");
    ZQT_CHECK("a created time", ZQ_File_GetCreatedTime(ZQT_Path(L"renamed.txt")).size(), (size_t)19);
    ZQT_CHECK("a read-only file is deleted", ZQ_File_Delete(ZQT_Path(L"renamed.txt")), true);
    ZQT_CHECK("gone", ZQ_File_Exists(ZQT_Path(L"renamed.txt")), false);
    ZQT_CHECK("a folder is no file", ZQ_File_Exists(g_dir), false);
    ZQT_CHECK("size of a missing file", ZQ_File_GetSize(ZQT_Path(L"none")), -1.0);

    // Folders: filters, recursion in name order, links not followed.
    ZQT_CHECK("create nested folders", ZQ_File_CreateDir(ZQT_Path(L"新\\二\\三")), true);
    ZQT_CHECK("an existing folder", ZQ_File_CreateDir(ZQT_Path(L"新")), true);
    ZQ_File_WriteText(ZQT_Path(L"新\\b.txt"), L"b");
    ZQ_File_WriteText(ZQT_Path(L"新\\a.md"), L"a");
    ZQ_File_WriteText(ZQT_Path(L"新\\二\\c.TXT"), L"c");
    ZQ_File_WriteText(ZQT_Path(L"新\\二\\三\\d.bin"), L"d");
    ZQT_CHECK("files", ZQT_List(ZQ_File_ListFiles(ZQT_Path(L"新"))), L"新\\a.md|新\\b.txt|");
    ZQT_CHECK("files with filters, recursively",
              ZQT_List(ZQ_File_ListFiles(ZQT_Path(L"新"), L"*.txt; *.md", true)),
              L"新\\a.md|新\\b.txt|新\\二\\c.TXT|");
    ZQT_CHECK("folders, recursively", ZQT_List(ZQ_File_ListDirs(ZQT_Path(L"新"), true)),
              L"新\\二|新\\二\\三|");
    ZQT_CHECK("copy a folder", ZQ_File_CopyDir(ZQT_Path(L"新"), ZQT_Path(L"副本")), true);
    ZQT_CHECK("the copy", ZQ_File_ReadText(ZQT_Path(L"副本\\二\\三\\d.bin")), L"d");
    ZQT_CHECK("a full folder is not removed plainly", ZQ_File_RemoveDir(ZQT_Path(L"新")), false);
    ZQT_CHECK("removed with contents", ZQ_File_RemoveDir(ZQT_Path(L"新"), true), true);
    ZQT_CHECK("the folder is gone", ZQ_File_DirExists(ZQT_Path(L"新")), false);
    ZQT_CHECK("a linked folder is listed, not entered",
              ZQT_List(ZQ_File_ListFiles(ZQT_Path(L"tree"), L"*", true)), L"tree\\top.txt|");
    // Under wine a folder link cannot be removed without harm to its target: it stays, the
    // rest of the tree goes (the test sees that the target is whole).
    ZQ_File_RemoveDir(ZQT_Path(L"tree"), true);
    ZQT_CHECK("the tree's own files are removed", ZQ_File_Exists(ZQT_Path(L"tree\\top.txt")), false);

    // Paths.
    ZQT_CHECK("file name", ZQ_File_PathFileName(L"C:\\a\\b.txt"), L"b.txt");
    ZQT_CHECK("extension", ZQ_File_PathExtension(L"C:\\a.d\\b.tar.gz"), L".gz");
    ZQT_CHECK("no extension", ZQ_File_PathExtension(L"C:\\a.d\\b"), L"");
    ZQT_CHECK("a dot file has none", ZQ_File_PathExtension(L".profile"), L"");
    ZQT_CHECK("directory", ZQ_File_PathDirectory(L"C:\\a\\b.txt"), L"C:\\a");
    ZQT_CHECK("directory of a root file", ZQ_File_PathDirectory(L"C:\\b.txt"), L"C:\\");
    ZQT_CHECK("combine with a rooted name", ZQ_File_PathCombine(L"C:\\a\\", L"\\b.txt"), L"\\b.txt");
    ZQT_CHECK("combine with a drive", ZQ_File_PathCombine(L"C:\\a", L"D:\\b.txt"), L"D:\\b.txt");
    ZQT_CHECK("combine after a separator", ZQ_File_PathCombine(L"C:\\a\\", L"b.txt"), L"C:\\a\\b.txt");
    ZQT_CHECK("combine relative", ZQ_File_PathCombine(L"C:\\a", L"b\\c.txt"), L"C:\\a\\b\\c.txt");
    ZQT_CHECK("absolute", ZQ_File_PathAbsolute(L"C:\\a\\..\\b\\.\\c.txt"), L"C:\\b\\c.txt");
}
