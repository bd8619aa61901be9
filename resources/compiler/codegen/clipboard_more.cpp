// user classes
// ============================================================
// Clipboard: HTML
// ============================================================
static UINT ZQ_HtmlClipboardFormat()
{
    // Registered once and kept for later calls; a failed registration gives 0, which both callers
    // check for.
    static const UINT format = RegisterClipboardFormatW(L"HTML Format");
    return format;
}

// The whole CF_HTML text, header lines included; bounded by the block's size, since another
// program's data may lack its terminator.
std::wstring ZQ_GetClipboardHTML()
{
    const UINT format = ZQ_HtmlClipboardFormat();
    if (!format || !OpenClipboard(NULL))
        return std::wstring();
    std::string bytes;
    HANDLE data = GetClipboardData(format);
    const char *text = data ? static_cast<const char *>(GlobalLock(data)) : NULL;
    if (text) {
        // GlobalSize may exceed what was asked for at allocation, so it serves only as an upper
        // limit and the first null ends the text.
        const size_t most = GlobalSize(data);
        size_t length = 0;
        while (length < most && text[length] != '\0')
            ++length;
        bytes.assign(text, length);
        GlobalUnlock(data);
    }
    CloseClipboard();
    // The bytes were copied while the block was locked, so converting them after the clipboard is
    // closed is fine.
    return Utf8ToWide(bytes);
}

bool ZQ_SetClipboardHTML(const std::wstring &html, const std::wstring &plainText = L"")
{
    const UINT format = ZQ_HtmlClipboardFormat();
    if (!format)
        return false;
    // The offsets in the header count bytes of UTF-8, not characters, so the conversion has to
    // come before any size is taken.
    const std::string fragment = WideToUtf8(html);
    const std::string prefix = "<html><head><meta charset=\"UTF-8\"></head><body><div>";
    const std::string body = prefix + "<!--StartFragment-->" + fragment + "<!--EndFragment-->"
        + "</div></body></html>";
    // The exact length of the header formatted below: its lines take 13 + 22 + 20 + 26 + 24 bytes.
    // The ten-digit zero padding keeps it constant whatever the offsets are. Changing a header
    // line means changing this number.
    const int headerSize = 105;
    // The 20 is the length of the StartFragment marker, so the offset points just past it. With
    // the 52-byte prefix it is 105 + 52 + 20 = 177, and a 3-byte fragment ends at 180.
    const int startFragment = headerSize + static_cast<int>(prefix.size()) + 20;
    char header[160];
    snprintf(header, sizeof(header),
             "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\n"
             "EndFragment:%010d\r\n",
             headerSize, headerSize + static_cast<int>(body.size()), startFragment,
             startFragment + static_cast<int>(fragment.size()));
    const std::string all = std::string(header) + body;
    // The block is filled before the clipboard is opened, so a failed allocation leaves the old
    // contents in place. The extra byte is the terminator.
    HGLOBAL block = ZqClipboardBlock(all.c_str(), all.size() + 1);
    if (!block)
        return false;
    if (!ZqOpenClipboardRetry()) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(format, block) != NULL;
    if (!set)
        GlobalFree(block);
    // Offers the plain text beside the HTML for programs that take no HTML. It is optional: its
    // failure frees its own block and does not change the result.
    if (set && !plainText.empty()) {
        HGLOBAL text
            = ZqClipboardBlock(plainText.c_str(), (plainText.size() + 1) * sizeof(wchar_t));
        if (text && !SetClipboardData(CF_UNICODETEXT, text))
            GlobalFree(text);
    }
    CloseClipboard();
    return set;
}

// ============================================================
// Clipboard: images
// ============================================================
// The clipboard's bitmap as a BMP file in the temporary folder. The name GetTempFileNameW
// reserves is renamed to the ".bmp" name and written: no empty file stays behind.
std::wstring ZQ_GetClipboardImage()
{
    if (!OpenClipboard(NULL))
        return std::wstring();
    std::wstring result;
    // The clipboard owns this bitmap, so it is not deleted here, and the clipboard stays open
    // until its pixels have been read.
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP info;
    wchar_t folder[MAX_PATH + 1] = {0};
    wchar_t reserved[MAX_PATH + 1] = {0};
    const DWORD folderLength = GetTempPathW(MAX_PATH + 1, folder);
    // A folder length above MAX_PATH means the path did not fit the buffer. GetTempFileNameW comes
    // last because it creates a file, which from then on must be renamed or deleted.
    if (bitmap && GetObjectW(bitmap, sizeof(info), &info) && folderLength > 0
        && folderLength <= MAX_PATH && GetTempFileNameW(folder, L"zq_", 0, reserved)) {
        const std::wstring path = std::wstring(reserved) + L".bmp";
        if (!MoveFileW(reserved, path.c_str())) {
            DeleteFileW(reserved);
        } else {
            const WORD bits = static_cast<WORD>(info.bmBitsPixel * info.bmPlanes);
            // Up to 8 bits per pixel the pixels are indexes into a colour table of 2^bits entries,
            // 256 for 8 bits; deeper bitmaps have no table.
            const DWORD colours = bits <= 8 ? (1u << bits) : 0;
            // BMP rows are padded to a multiple of 4 bytes. A row of 5 pixels at 24 bits has 120
            // bits, and (120 + 31) / 32 = 4 units make 16 bytes.
            const DWORD stride = ((static_cast<DWORD>(info.bmWidth) * bits + 31) / 32) * 4;
            const DWORD imageSize = stride * static_cast<DWORD>(info.bmHeight);
            // One buffer holds the info header and the colour table right behind it, as GetDIBits
            // expects and as the file stores them.
            std::vector<BYTE> header(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD), 0);
            BITMAPINFOHEADER *infoHeader = reinterpret_cast<BITMAPINFOHEADER *>(header.data());
            infoHeader->biSize = sizeof(BITMAPINFOHEADER);
            infoHeader->biWidth = info.bmWidth;
            // A positive height asks for the rows bottom-up, the usual order in a BMP file.
            infoHeader->biHeight = info.bmHeight;
            infoHeader->biPlanes = 1;
            infoHeader->biBitCount = bits;
            infoHeader->biCompression = BI_RGB;
            infoHeader->biSizeImage = imageSize;
            std::vector<BYTE> pixels(imageSize);
            HDC memory = CreateCompatibleDC(NULL);
            // Fills the pixels and, for low colour depths, the colour table in header as well, so
            // header may be written only after this call.
            const int rows = memory ? GetDIBits(memory, bitmap, 0, static_cast<UINT>(info.bmHeight),
                                                pixels.data(),
                                                reinterpret_cast<BITMAPINFO *>(header.data()),
                                                DIB_RGB_COLORS)
                                    : 0;
            if (memory)
                DeleteDC(memory);
            bool written = false;
            if (rows > 0) {
                BITMAPFILEHEADER fileHeader;
                memset(&fileHeader, 0, sizeof(fileHeader));
                fileHeader.bfType = 0x4D42;
                // Pixels start after both headers and the table: 14 + 40 = 54 bytes at 24 bits, 14
                // + 40 + 1024 = 1078 at 8 bits.
                fileHeader.bfOffBits = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + header.size());
                fileHeader.bfSize = fileHeader.bfOffBits + imageSize;
                // CREATE_ALWAYS truncates the empty file that the rename left under this name.
                HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, NULL);
                if (file != INVALID_HANDLE_VALUE) {
                    DWORD done = 0;
                    // The parts go out in file order, and the chain stops at the first failed or
                    // short write, as on a full disk.
                    written = WriteFile(file, &fileHeader, sizeof(fileHeader), &done, NULL)
                        && done == sizeof(fileHeader)
                        && WriteFile(file, header.data(), static_cast<DWORD>(header.size()),
                                     &done, NULL)
                        && done == header.size()
                        && WriteFile(file, pixels.data(), imageSize, &done, NULL)
                        && done == imageSize;
                    // Closed before the cleanup below, since a file opened without sharing cannot
                    // be deleted while the handle is open.
                    CloseHandle(file);
                }
            }
            // The path is returned only for a completely written file; otherwise the file is
            // removed and the result stays empty.
            if (written)
                result = path;
            else
                DeleteFileW(path.c_str());
        }
    }
    CloseClipboard();
    return result;
}

bool ZQ_SetClipboardImageFromFile(const std::wstring &imagePath)
{
    std::wstring path = imagePath;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    if (path.empty())
        return false;
    // GDI+ is started on first need. If the token is still 0 afterwards, loading falls through to
    // LoadImageW.
    if (g_gdiplusToken == 0)
        ZQ_InitGdiPlus();
    HBITMAP bitmap = NULL;
    Gdiplus::Bitmap *image = g_gdiplusToken != 0 ? ZQ_LoadGdiplusImage(path) : NULL;
    if (image) {
        // Transparent pixels become white.
        if (image->GetHBITMAP(Gdiplus::Color(255, 255, 255, 255), &bitmap) != Gdiplus::Ok)
            bitmap = NULL;
        // The HBITMAP from GetHBITMAP is a separate GDI object and outlives the image.
        delete image;
    }
    // Second attempt with plain GDI, which reads BMP files; it also runs when GDI+ loaded the
    // image but gave no bitmap.
    if (!bitmap)
        bitmap = static_cast<HBITMAP>(
            LoadImageW(NULL, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!bitmap)
        return false;
    // The bitmap is deleted here only when the put fails; after a success this function must leave
    // the handle alone.
    if (!ZqClipboardPutBitmap(bitmap)) {
        DeleteObject(bitmap);
        return false;
    }
    return true;
}

bool ZQ_SetClipboardImage(const std::wstring &imagePath)
{
    return ZQ_SetClipboardImageFromFile(imagePath);
}

// ============================================================
// Clipboard monitoring
// ============================================================
// The runtime watches no clipboard: starting reports false, so no caller waits for a callback
// that never comes.
static HWND _ZQ_ClipboardListenerHwnd = NULL;

// A call without arguments lands here, as only this overload has a default.
bool ZQ_StartClipboardMonitor(const std::wstring &callbackName = L"")
{
    (void)callbackName;
    return false;
}

// The form of a call that names its callback as &函数名.
bool ZQ_StartClipboardMonitor(void (*callback)())
{
    (void)callback;
    return false;
}

// Succeeds even without an earlier start, since there is no listener to shut down.
bool ZQ_StopClipboardMonitor()
{
    _ZQ_ClipboardListenerHwnd = NULL;
    return true;
}
