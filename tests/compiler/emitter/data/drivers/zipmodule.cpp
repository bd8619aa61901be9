// The zip support library under wine. The folder named by the first argument holds what the
// test prepared: the tree 树 to pack, py.zip made by python3's zipfile (a stored, a deflated and
// a UTF-8 named entry), gbk.zip (a GBK name), two archives whose names climb out (evil1.zip
// "../evil.txt", evil2.zip "C:/x") and a ZIP64 archive; the test checks out.zip with python3
// afterwards.

static std::wstring g_dir;

static std::wstring ZQT_Path(const std::wstring &name)
{
    return g_dir + L"\\" + name;
}

static bool ZQT_Exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

static std::wstring ZQT_Names(const std::vector<ZQ_Any> &names)
{
    std::wstring out;
    for (const ZQ_Any &name : names)
        out += name.toStr() + L"|";
    return out;
}

static void ZQT_Cases()
{
    g_dir = __wargv[1];
    const std::wstring out = ZQT_Path(L"out.zip");

    // Packing a tree: a Chinese name, a nested folder, an empty folder and a 5 MB file.
    ZQT_CHECK("pack the tree", ZQ_ZIP_压缩目录(ZQT_Path(L"树"), out), true);
    ZQT_CHECK("entries of the packed tree", ZQ_ZIP_取条目数(out), 6);
    ZQT_CHECK("names of the packed tree", ZQT_Names(ZQ_ZIP_列文件(out)),
              L"中文名.txt|大文件.bin|子目录/|子目录/深/|子目录/深/文件.bin|空目录/|");
    ZQT_CHECK("a packed entry reads back as text", ZQ_ZIP_解压到文本(out, L"中文名.txt"),
              L"中文内容");
    ZQT_CHECK("a packed entry reads back as bytes",
              ZQ_ZIP_读条目(out, L"大文件.bin").size(), (size_t)5 * 1024 * 1024);
    ZQT_CHECK("a text over its limit is not unpacked",
              ZQ_ZIP_解压到文本(out, L"大文件.bin", 1000), L"");
    ZQT_CHECK("entry exists", ZQ_ZIP_条目是否存在(out, L"子目录/深/文件.bin"), true);
    ZQT_CHECK("entry does not exist", ZQ_ZIP_条目是否存在(out, L"nope.txt"), false);

    // Appending keeps what is there and refuses a second entry of a name.
    ZQT_CHECK("append a file", ZQ_ZIP_追加文件(out, ZQT_Path(L"added.txt"), L"附加/added.txt"), true);
    ZQT_CHECK("entries after appending", ZQ_ZIP_取条目数(out), 7);
    ZQT_CHECK("appended entry reads", ZQ_ZIP_解压到文本(out, L"附加/added.txt"), L"added");
    ZQT_CHECK("the old entries still read", ZQ_ZIP_读条目(out, L"大文件.bin").size(),
              (size_t)5 * 1024 * 1024);
    ZQT_CHECK("append the same name again", ZQ_ZIP_追加文件(out, ZQT_Path(L"added.txt"), L"附加/added.txt"), false);

    // A python3-made archive: stored, deflated and a UTF-8 name.
    ZQT_CHECK("unpack the python archive", ZQ_ZIP_解压到目录(ZQT_Path(L"py.zip"), ZQT_Path(L"py_out")), true);
    ZQT_CHECK("stored entry", ZQT_FileBytes(ZQT_Path(L"py_out\\stored.txt")), std::string("stored data"));
    ZQT_CHECK("deflated entry", ZQT_FileBytes(ZQT_Path(L"py_out\\deflated.txt")),
              std::string(2000, 'z'));
    ZQT_CHECK("UTF-8 named entry", ZQT_FileBytes(ZQT_Path(L"py_out\\中文.txt")),
              std::string("\xE4\xB8\xAD"));
    ZQT_CHECK("entry in a folder", ZQT_FileBytes(ZQT_Path(L"py_out\\dir\\inner.txt")), std::string("inner"));
    ZQT_CHECK("one entry to a file", ZQ_ZIP_解压文件(ZQT_Path(L"py.zip"), L"deflated.txt", ZQT_Path(L"one.txt")), true);
    ZQT_CHECK("the one entry", ZQT_FileBytes(ZQT_Path(L"one.txt")).size(), (size_t)2000);
    ZQT_CHECK("a missing entry is no file", ZQ_ZIP_解压文件(ZQT_Path(L"py.zip"), L"nope", ZQT_Path(L"nope.txt")), false);
    ZQT_CHECK("no file for the missing entry", ZQT_Exists(ZQT_Path(L"nope.txt")), false);

    // A GBK name without the UTF-8 flag.
    ZQT_CHECK("GBK name", ZQT_Names(ZQ_ZIP_列文件(ZQT_Path(L"gbk.zip"))), L"中文.txt|");
    ZQT_CHECK("GBK named entry reads", ZQ_ZIP_解压到文本(ZQT_Path(L"gbk.zip"), L"中文.txt"), L"gbk");

    // Names that climb out of the target: the whole archive is refused, nothing is written.
    ZQT_CHECK("../evil.txt is refused", ZQ_ZIP_解压到目录(ZQT_Path(L"evil1.zip"), ZQT_Path(L"evil_out")), false);
    ZQT_CHECK("the refusal says why", ZQ_ZIP_LastError().find(L"../evil.txt") != std::wstring::npos, true);
    ZQT_CHECK("nothing beside the target", ZQT_Exists(ZQT_Path(L"evil.txt")), false);
    ZQT_CHECK("nothing in the target", ZQT_Exists(ZQT_Path(L"evil_out\\good.txt")), false);
    ZQT_CHECK("C:/x is refused", ZQ_ZIP_解压到目录(ZQT_Path(L"evil2.zip"), ZQT_Path(L"evil_out2")), false);
    ZQT_CHECK("no C:/x", ZQT_Exists(L"C:\\x"), false);

    // ZIP64 is refused with a message.
    ZQT_CHECK("ZIP64 entries", ZQ_ZIP_取条目数(ZQT_Path(L"zip64.zip")), -1);
    ZQT_CHECK("ZIP64 message", ZQ_ZIP_LastError().find(L"ZIP64") != std::wstring::npos, true);
    ZQT_CHECK("ZIP64 names", ZQ_ZIP_列文件(ZQT_Path(L"zip64.zip")).size(), (size_t)0);

    // One file, stored and deflated, through the routed names' functions.
    ZQT_CHECK("pack one file stored", ZQ_ZIP_压缩文件(ZQT_Path(L"added.txt"), ZQT_Path(L"one0.zip"), 0), true);
    ZQT_CHECK("pack one file", ZQ_ZIP_压缩文件(ZQT_Path(L"added.txt"), ZQT_Path(L"one9.zip"), 9), true);
    ZQT_CHECK("stored reads", ZQ_ZIP_解压到文本(ZQT_Path(L"one0.zip"), L"added.txt"), L"added");
    ZQT_CHECK("deflated reads", ZQ_ZIP_解压到文本(ZQT_Path(L"one9.zip"), L"added.txt"), L"added");
    ZQT_CHECK("not a ZIP", ZQ_ZIP_取条目数(ZQT_Path(L"added.txt")), -1);
    ZQT_CHECK("a missing file is not packed", ZQ_ZIP_压缩文件(ZQT_Path(L"none.txt"), ZQT_Path(L"none.zip")), false);
    ZQT_CHECK("no archive for it", ZQT_Exists(ZQT_Path(L"none.zip")), false);
}
