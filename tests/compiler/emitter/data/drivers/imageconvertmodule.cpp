// The image_convert support library on a picture the test writes: "source.png" in the folder
// named by the first argument (40 x 30 pixels, red on the left half, blue on the right). The
// driver converts it to BMP, JPEG, TIFF and GIF, turns it, flips, crops and scales it, and
// converts the TIFF back to PNG, all beside it; the test reads the results with its own image
// readers. It also checks that a failed conversion leaves an existing target whole.

#define ZQT_OWN_MAIN

static void ZQT_Begin();
static void ZQT_End();

// Set once in wmain before ZQT_Cases runs; ZQT_In reads it on each call, so no path may be built
// earlier.
static std::wstring g_zqtFolder;

static std::wstring ZQT_In(const wchar_t *name)
{
    return g_zqtFolder + L"\\" + name;
}

static long long ZQT_FileSize(const std::wstring &path)
{
    // Reads the size from the file's attributes, so the file is not opened. A missing file gives
    // -1, which no real size can equal.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return -1;
    // The high half is widened to 64 bits before the shift, since shifting a 32-bit value by 32 is
    // undefined.
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The first four bytes of a file in hex.
static std::wstring ZQT_Head(const std::wstring &path)
{
    // Zero-filled, so a file that cannot be opened reads as "00000000" and a short one is padded
    // with zeros; either way the comparison fails with a readable value.
    unsigned char bytes[4] = {0};
    DWORD read = 0;
    HANDLE file
        = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file != INVALID_HANDLE_VALUE) {
        ReadFile(file, bytes, 4, &read, NULL);
        CloseHandle(file);
    }
    wchar_t text[16];
    swprintf(text, 16, L"%02x%02x%02x%02x", bytes[0], bytes[1], bytes[2], bytes[3]);
    return text;
}

static bool ZQT_TemporaryLeft()
{
    WIN32_FIND_DATAW found;
    // One match is enough to answer, so the handle is closed at once without walking further. Only
    // the test folder itself is searched, not its subfolders.
    HANDLE find = FindFirstFileW(ZQT_In(L"*.zqtmp*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

static void ZQT_Cases()
{
    const std::wstring source = ZQT_In(L"source.png");
    ZQT_CHECK("width", ZQ_Image_GetWidth(source), (intptr_t)40);
    ZQT_CHECK("height", ZQ_Image_GetHeight(source), (intptr_t)30);
    ZQT_CHECK("format", ZQ_Image_GetFormat(source), L"PNG");
    ZQT_CHECK("to BMP", ZQ_Image_ToBmp(source, ZQT_In(L"out.bmp")), true);
    ZQT_CHECK("to JPEG", ZQ_Image_ToJpeg(source, ZQT_In(L"out.jpg"), 95), true);
    ZQT_CHECK("to TIFF", ZQ_Image_ToTiff(source, ZQT_In(L"out.tif")), true);
    ZQT_CHECK("to GIF", ZQ_Image_ToGif(source, ZQT_In(L"out.gif")), true);
    ZQT_CHECK("the BMP's format", ZQ_Image_GetFormat(ZQT_In(L"out.bmp")), L"BMP");
    ZQT_CHECK("the JPEG's format", ZQ_Image_GetFormat(ZQT_In(L"out.jpg")), L"JPEG");
    ZQT_CHECK("the TIFF's format", ZQ_Image_GetFormat(ZQT_In(L"out.tif")), L"TIFF");
    ZQT_CHECK("the GIF's format", ZQ_Image_GetFormat(ZQT_In(L"out.gif")), L"GIF");
    ZQT_CHECK("TIFF back to PNG", ZQ_Image_Convert(ZQT_In(L"out.tif"), ZQT_In(L"tif.png")), true);
    // The extension .dat names no image format here, so the third argument has to decide. Without
    // such a name, an extension like .xyz makes the conversion fail.
    ZQT_CHECK("by a format name", ZQ_Image_Convert(source, ZQT_In(L"named.dat"), L"bmp"), true);
    ZQT_CHECK("its format", ZQ_Image_GetFormat(ZQT_In(L"named.dat")), L"BMP");
    ZQT_CHECK("an unknown extension", ZQ_Image_Convert(source, ZQT_In(L"out.xyz")), false);
    ZQT_CHECK("turned by 90 degrees", ZQ_Image_Rotate(source, ZQT_In(L"rotated.png"), 90), true);
    ZQT_CHECK("the turned width", ZQ_Image_GetWidth(ZQT_In(L"rotated.png")), (intptr_t)30);
    ZQT_CHECK("not by 45 degrees", ZQ_Image_Rotate(source, ZQT_In(L"no.png"), 45), false);
    ZQT_CHECK("flipped", ZQ_Image_Flip(source, ZQT_In(L"flipped.png")), true);
    ZQT_CHECK("cropped", ZQ_Image_Crop(source, ZQT_In(L"cropped.png"), 0, 0, 10, 5), true);
    // Packs both sides into one number, width * 100 + height: 10 * 100 + 5 = 1005.
    ZQT_CHECK("the crop's size",
              ZQ_Image_GetWidth(ZQT_In(L"cropped.png")) * 100
                  + ZQ_Image_GetHeight(ZQT_In(L"cropped.png")),
              (intptr_t)1005);
    // Starting at x = 35 with a width of 10 would end at 45, past the 40 pixels of the source. The
    // crop is refused, not trimmed to fit.
    ZQT_CHECK("a crop past the edge", ZQ_Image_Crop(source, ZQT_In(L"no.png"), 35, 0, 10, 5),
              false);
    ZQT_CHECK("scaled keeping the aspect",
              ZQ_Image_Resize(source, ZQT_In(L"scaled.png"), 20, 20, true), true);
    // 40 x 30 must fit into 20 x 20, so the tighter ratio 20 / 40 wins: 20 wide and 30 / 2 = 15
    // high, packed as 2015.
    ZQT_CHECK("the scaled size",
              ZQ_Image_GetWidth(ZQT_In(L"scaled.png")) * 100
                  + ZQ_Image_GetHeight(ZQT_In(L"scaled.png")),
              (intptr_t)2015);
    ZQT_CHECK("an icon", ZQ_Image_PngToIcon(source, ZQT_In(L"out.ico"), 32), true);
    // An icon file starts with a zero word and then the type 1, little-endian: 00 00 01 00.
    ZQT_CHECK("an icon file's header", ZQT_Head(ZQT_In(L"out.ico")), L"00000100");

    // A picture in memory.
    const intptr_t picture = ZQ_Image_LoadToMemory(source);
    ZQT_CHECK("in memory", picture != 0, true);
    const ZQ_ByteArray png = ZQ_Image_MemoryToBytes(picture);
    // The size is tested first, so the indexing never runs on an empty result when encoding fails.
    ZQT_CHECK("as PNG bytes", png.size() > 8 && png[0] == 0x89 && png[1] == 'P', true);
    const ZQ_ByteArray jpeg = ZQ_Image_MemoryToBytes(picture, L"JPEG", 80);
    ZQT_CHECK("as JPEG bytes", jpeg.size() > 2 && jpeg[0] == 0xFF && jpeg[1] == 0xD8, true);
    ZQT_CHECK("freed", ZQ_Image_FreeMemory(picture), true);
    // The handle's value stays in the variable after the free. A second free must report false,
    // and reading it must give empty bytes.
    ZQT_CHECK("freed twice", ZQ_Image_FreeMemory(picture), false);
    ZQT_CHECK("bytes of a freed picture", ZQ_Image_MemoryToBytes(picture).size(), (size_t)0);

    // A conversion over itself, and failures that leave the target whole.
    ZQT_CHECK("a copy",
              CopyFileW(ZQT_In(L"out.bmp").c_str(), ZQT_In(L"self.bmp").c_str(), FALSE) != FALSE,
              true);
    ZQT_CHECK("converted onto itself", ZQ_Image_Convert(ZQT_In(L"self.bmp"), ZQT_In(L"self.bmp")),
              true);
    // Taken after the last successful write to out.bmp and before the first failing one, so any
    // later difference comes from a failure.
    const long long kept = ZQT_FileSize(ZQT_In(L"out.bmp"));
    ZQT_CHECK("from a missing file", ZQ_Image_ToBmp(ZQT_In(L"none.png"), ZQT_In(L"out.bmp")),
              false);
    // Must directly follow the failed conversion, before another call can replace the error.
    // Comparing with 0 requires the message to start with this text, and leaves its ending free.
    ZQT_CHECK("says why", ZQ_Image_GetLastError().find(L"无法打开图片文件") == 0, true);
    ZQT_WriteOwnFile(L"text.png", "not a picture");
    ZQT_CHECK("from a file that is no picture",
              ZQ_Image_ToBmp(ZQ_ExecutableFolder() + L"\\text.png", ZQT_In(L"out.bmp")), false);
    ZQT_CHECK("the target is whole", ZQT_FileSize(ZQT_In(L"out.bmp")), kept);
    ZQT_CHECK("into a missing folder", ZQ_Image_ToPng(source, ZQT_In(L"none\\out.png")), false);
    // Has to stay after the failing conversions, since those are the ones that could leave a
    // half-written file behind.
    ZQT_CHECK("no temporary file is left", ZQT_TemporaryLeft(), false);
}

int wmain(int argc, wchar_t **argv)
{
    ZQT_Begin();
    // Without an argument the pictures are looked for in the current folder.
    g_zqtFolder = argc > 1 ? argv[1] : L".";
    ZQT_Cases();
    ZQT_End();
    return 0;
}
