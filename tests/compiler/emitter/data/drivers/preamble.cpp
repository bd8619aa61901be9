// The preamble (section 1) and the image loaders of section 2. Built with preamble_res/preamble.rc,
// which embeds ":/data/payload.txt".

static bool writeFile(const std::wstring &path, const std::string &bytes)
{
    // CREATE_ALWAYS empties a file left by an earlier run, so old bytes never survive. It creates
    // the file but not its folder, which is why the cases below make their folders first.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
    CloseHandle(file);
    // A failed or short write leaves the count below the size and gives false; an empty text gives
    // true once the file has been created.
    return written == bytes.size();
}

// Reads the start of a file in a single call, at most 256 bytes, which is enough for the short
// texts compared here. A file that cannot be opened gives a readable text instead of an empty one,
// so a failed check shows the cause.
static std::string readFile(const std::wstring &path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return "(cannot open)";
    char buffer[256];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer, &read, NULL);
    CloseHandle(file);
    // The length comes from the read count, so the buffer needs no terminator and zero bytes are
    // kept.
    return std::string(buffer, read);
}

// A 24-bit bottom-up BMP of width x height filled with one colour.
static std::string solidBmp(int width, int height, unsigned char r, unsigned char g,
                            unsigned char b)
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 2 needs 6 bytes, and (6 + 3) & ~3
    // gives 8. A 2x2 image thus has 16 pixel bytes and a file of 70.
    const int stride = (width * 3 + 3) & ~3;
    const int pixels = stride * height;
    // The zero fill also sets what is not written below: the reserved fields, the compression (0
    // is uncompressed) and the padding at the end of each row.
    std::string bmp(54 + pixels, '\0');
    // Stores a value with its low byte first, as BMP headers need: 70 becomes 46 00 00 00.
    auto put32 = [&](int at, unsigned int v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<unsigned int>(bmp.size()));
    // The pixels start at 54, after the 14-byte file header and the 40-byte info header whose size
    // follows.
    put32(10, 54);
    put32(14, 40);
    put32(18, width);
    // A positive height is what marks the rows as bottom-up.
    put32(22, height);
    // Planes and bits per pixel are 2-byte fields; their high bytes are already zero.
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, pixels);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Row 0 is the bottom one. In a 2x2 image the pixel at x 1, y 1 starts at 54 + 8 + 3 =
            // 65, and its bytes go in the order blue, green, red.
            const int at = 54 + y * stride + x * 3;
            bmp[at] = static_cast<char>(b);
            bmp[at + 1] = static_cast<char>(g);
            bmp[at + 2] = static_cast<char>(r);
        }
    }
    return bmp;
}

static std::wstring bitmapSize(HBITMAP bitmap)
{
    if (!bitmap)
        return L"NULL";
    // Zeroed first, so a handle that GetObjectW cannot describe gives "0x0" and not random
    // numbers.
    BITMAP info = {};
    GetObjectW(bitmap, sizeof info, &info);
    return std::to_wstring(info.bmWidth) + L"x" + std::to_wstring(info.bmHeight);
}

static std::wstring pixelOf(HBITMAP bitmap, int x, int y)
{
    if (!bitmap)
        return L"NULL";
    // GetPixel needs the bitmap selected into a device context, and a bitmap can be in only one at
    // a time. The old object is put back before the context is deleted, which leaves the bitmap
    // free for the next call.
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Here y counts from the top. A point outside the bitmap gives CLR_INVALID, which would be
    // printed as #ffffff.
    const COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    wchar_t text[16];
    swprintf(text, 16, L"#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

static void ZQT_Cases()
{
    // Encodings.
    const std::wstring chinese = L"\u4E2D\u6587";
    // U+4E2D lies above U+07FF and so takes three bytes: its bits 0100 111000 101101 go into E4 B8
    // AD.
    ZQT_CHECK("UTF-8 of 中文", WideToUtf8(chinese), "\xE4\xB8\xAD\xE6\x96\x87");
    ZQT_CHECK("UTF-8 round trip", Utf8ToWide(WideToUtf8(chinese)), chinese);
    ZQT_CHECK("GBK of 中文", WideToGbk(chinese), "\xD6\xD0\xCE\xC4");
    ZQT_CHECK("GBK round trip", GbkToWide(WideToGbk(chinese)), chinese);
    ZQT_CHECK("empty UTF-8", Utf8ToWide(std::string()), L"");
    ZQT_CHECK("empty GBK", WideToGbk(std::wstring()), "");
    // The length of 3 keeps the zero and the "b" in the argument; without it the constructor
    // itself would stop at the zero and the check would prove nothing.
    ZQT_CHECK("UTF-8 stops at a zero", WideToUtf8(std::wstring(L"a\0b", 3)), "a");

    // Handler parameter aliases.
    int _node = 1, _row = 2, _col = 3, _zqSelIdx = 4;
    std::wstring _zqSelText = L"t";
    // The identifiers spell the code points of the Chinese names, 节点 being U+8282 U+70B9. They
    // read the locals declared above, so those must keep exactly these names.
    ZQT_CHECK("alias of 节点", _u8282_u70b9, 1);
    ZQT_CHECK("alias of 行", _u884c, 2);
    ZQT_CHECK("alias of 列", _u5217, 3);
    ZQT_CHECK("alias of 当前索引", _u5f53_u524d_u7d22_u5f15, 4);
    ZQT_CHECK("alias of 当前文本", _u5f53_u524d_u6587_u672c, L"t");

    // GDI+ start and stop.
    ZQ_InitGdiPlus();
    ZQT_CHECK("GDI+ started", g_gdiplusToken != 0, true);
    ZQ_ShutdownGdiPlus();
    ZQT_CHECK("GDI+ stopped", g_gdiplusToken == 0, true);
    // The token is already 0 here, so a second stop has to leave it at 0.
    ZQ_ShutdownGdiPlus();
    ZQT_CHECK("GDI+ stopped twice", g_gdiplusToken == 0, true);

    // Resource paths and names.
    ZQT_CHECK("resource path", ZQ_IsQtStyleResourcePath(L":/a"), true);
    ZQT_CHECK("resource path with backslash", ZQ_IsQtStyleResourcePath(L":\\a"), true);
    ZQT_CHECK("too short", ZQ_IsQtStyleResourcePath(L":/"), false);
    ZQT_CHECK("drive path", ZQ_IsQtStyleResourcePath(L"C:/a.png"), false);
    ZQT_CHECK("name of empty path", ZQ_ResourceRcNameForPath(L""), L"ZQRES_14650fb0739d0383");
    ZQT_CHECK("name of :/img/a.png", ZQ_ResourceRcNameForPath(L":/img/a.png"),
              L"ZQRES_3ad2ba0910c9b896");
    ZQT_CHECK("name ignores case and separators", ZQ_ResourceRcNameForPath(L":\\IMG\\A.PNG"),
              L"ZQRES_3ad2ba0910c9b896");
    ZQT_CHECK("name of a Chinese path",
              ZQ_ResourceRcNameForPath(L":/\u56FE\u7247/\u6807\u5FD7.png"),
              L"ZQRES_5b9f032e1cbeaa5d");
    // Only the ASCII letter is lowered: É stays C3 89, where é would be C3 A9.
    ZQT_CHECK("key of a path", ZQ_ResourceUtf8LowerKey(L":\\A\u00C9"), ":/a\xC3\x89");

    const std::wstring exeFolder = ZQ_ExecutableFolder();
    // CreateDirectoryW makes one level per call, so the parent comes first. Its failure on a
    // folder that already exists does no harm to a second run.
    CreateDirectoryW((exeFolder + L"\\resource").c_str(), NULL);
    CreateDirectoryW((exeFolder + L"\\resource\\img").c_str(), NULL);
    CreateDirectoryW((exeFolder + L"\\resource\\a..b").c_str(), NULL);
    writeFile(exeFolder + L"\\resource\\img\\t.txt", "in the resource folder");
    writeFile(exeFolder + L"\\resource\\a..b\\x.txt", "dots inside a name");
    // This lies one level above the resource folder, so the ".." paths below name a file that
    // exists; getting them back unchanged shows a refusal and not a missing file.
    writeFile(exeFolder + L"\\secret.txt", "outside");
    writeFile(exeFolder + L"\\resource\\img\\red.bmp", solidBmp(2, 2, 255, 0, 0));

    ZQT_CHECK("other paths stay", ZQ_ResolveResourcePath(L"C:/a.png"), L"C:/a.png");
    ZQT_CHECK("file in the resource folder", ZQ_ResolveResourcePath(L":/img/t.txt"),
              exeFolder + L"\\resource\\img\\t.txt");
    ZQT_CHECK("backslashes and leading separators", ZQ_ResolveResourcePath(L":\\\\img\\t.txt"),
              exeFolder + L"\\resource\\img\\t.txt");
    ZQT_CHECK("a folder is no file", ZQ_ResolveResourcePath(L":/img"), L":/img");
    ZQT_CHECK("missing file", ZQ_ResolveResourcePath(L":/img/none.txt"), L":/img/none.txt");
    ZQT_CHECK(".. is refused", ZQ_ResolveResourcePath(L":/../secret.txt"), L":/../secret.txt");
    // The first ".." only cancels img, the second leaves the resource folder; the mixed separators
    // must not hide either of them.
    ZQT_CHECK("inner .. is refused", ZQ_ResolveResourcePath(L":/img/..\\..\\secret.txt"),
              L":/img/..\\..\\secret.txt");
    ZQT_CHECK("dots inside a name are no ..", readFile(ZQ_ResolveResourcePath(L":/a..b/x.txt")),
              "dots inside a name");

    const std::wstring extracted = ZQ_ResolveResourcePath(L":/data/payload.txt");
    const size_t folder = extracted.find(L"ZelqoraRes\\");
    // What precedes ZelqoraRes depends on the machine, so only the rest is compared. If the folder
    // is not found, the whole path is shown in the failed check.
    ZQT_CHECK("embedded resource is extracted",
              folder == std::wstring::npos ? extracted : extracted.substr(folder),
              L"ZelqoraRes\\ZQRES_d561136d0468f147\\data\\payload.txt");
    ZQT_CHECK("extracted bytes", readFile(extracted), "embedded \xE4\xB8\xAD");
    ZQT_CHECK("embedded name found in another case",
              readFile(ZQ_ResolveResourcePath(L":\\DATA\\Payload.TXT")), "embedded \xE4\xB8\xAD");

    // Image loaders.
    ZQ_InitGdiPlus();
    const std::wstring red = exeFolder + L"\\resource\\img\\red.bmp";
    HBITMAP natural = ZQ_LoadImageToBitmap(red);
    ZQT_CHECK("natural size", bitmapSize(natural), L"2x2");
    ZQT_CHECK("natural colour", pixelOf(natural, 1, 1), L"#ff0000");
    ZQT_CHECK("through the resource folder", bitmapSize(ZQ_LoadImageToBitmap(L":/img/red.bmp")),
              L"2x2");
    // The file exists but holds plain text, so this fails in decoding and not in opening.
    ZQT_CHECK("not an image", bitmapSize(ZQ_LoadImageToBitmap(exeFolder + L"\\secret.txt")),
              L"NULL");
    ZQT_CHECK("missing image", bitmapSize(ZQ_LoadImageToBitmap(L"Z:\\none\\none.png")), L"NULL");

    HBITMAP fourByFour = ZQ_LoadImageToBitmapScaled(red, 4, 4);
    ZQT_CHECK("scaled 4x4 size", bitmapSize(fourByFour), L"4x4");
    ZQT_CHECK("scaled 4x4 fills its corner", pixelOf(fourByFour, 0, 0), L"#ff0000");
    HBITMAP wide = ZQ_LoadImageToBitmapScaled(red, 10, 6);
    ZQT_CHECK("scaled with margin size", bitmapSize(wide), L"10x6");
    // A square image fits into 10x6 as 6x6 at most, so centring leaves at least two columns free
    // on each side: (0, 0) lies in the margin and (4, 2) in the image.
    ZQT_CHECK("scaled margin is the background", pixelOf(wide, 0, 0), L"#f0f0f0");
    ZQT_CHECK("scaled image is centred", pixelOf(wide, 4, 2), L"#ff0000");
    ZQT_CHECK("scaled missing image", bitmapSize(ZQ_LoadImageToBitmapScaled(L"", 4, 4)), L"NULL");

    ZQT_CHECK("stretched size", bitmapSize(ZQ_LoadImageToBitmapStretch(red, 7, 3)), L"7x3");
    // A width of 0 is raised to 1, since a bitmap needs at least one column.
    ZQT_CHECK("stretched width 0", bitmapSize(ZQ_LoadImageToBitmapStretch(red, 0, 3)), L"1x3");
    // Pixel (3, 1) is the middle of 7x3, away from edges where stretching may blend colours.
    ZQT_CHECK("stretched colour", pixelOf(ZQ_LoadImageToBitmapStretch(red, 7, 3), 3, 1),
              L"#ff0000");
    ZQ_ShutdownGdiPlus();
}
