// ============================================================
// Clipboard: opening, text, bitmaps (shared by the screenshot and the clipboard functions)
// ============================================================
// Writers compete with other programs for the clipboard: 8 tries, 25 ms apart.
bool ZqOpenClipboardRetry()
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        if (OpenClipboard(NULL))
            return true;
        Sleep(25);
    }
    return false;
}

// The characters of a clipboard text block: another program's data may lack its terminator,
// so the block's own size bounds it.
std::wstring ZqClipboardBlockText(HANDLE data)
{
    const wchar_t *text = data ? static_cast<const wchar_t *>(GlobalLock(data)) : NULL;
    if (!text)
        return std::wstring();
    const size_t most = GlobalSize(data) / sizeof(wchar_t);
    size_t length = 0;
    while (length < most && text[length] != L'\0')
        ++length;
    std::wstring result(text, length);
    GlobalUnlock(data);
    return result;
}

// A movable block holding the bytes, for SetClipboardData; NULL when memory runs out.
HGLOBAL ZqClipboardBlock(const void *bytes, size_t size)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    void *target = block ? GlobalLock(block) : NULL;
    if (!target) {
        if (block)
            GlobalFree(block);
        return NULL;
    }
    memcpy(target, bytes, size);
    GlobalUnlock(block);
    return block;
}

std::wstring ZQ_GetClipboard()
{
    if (!OpenClipboard(NULL))
        return std::wstring();
    const std::wstring text = ZqClipboardBlockText(GetClipboardData(CF_UNICODETEXT));
    CloseClipboard();
    return text;
}

bool ZQ_SetClipboard(const std::wstring &text)
{
    HGLOBAL block = ZqClipboardBlock(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    if (!block)
        return false;
    if (!ZqOpenClipboardRetry()) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(CF_UNICODETEXT, block) != NULL;
    CloseClipboard();
    if (!set)
        GlobalFree(block);
    return set;
}

// A CF_DIB block of the bitmap: header, colour table for 8 bits or fewer, rows of whole 32-bit
// words. NULL when the bits cannot be read.
static HGLOBAL ZQ_BitmapDibBlock(HBITMAP bitmap)
{
    BITMAP info;
    if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info))
        return NULL;
    const WORD bits = static_cast<WORD>(info.bmBitsPixel * info.bmPlanes);
    const size_t colours = bits <= 8 ? (static_cast<size_t>(1) << bits) : 0;
    const size_t stride = ((static_cast<size_t>(info.bmWidth) * bits + 31) / 32) * 4;
    const size_t imageSize = stride * static_cast<size_t>(info.bmHeight);
    const size_t headerSize = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, headerSize + imageSize);
    BYTE *target = block ? static_cast<BYTE *>(GlobalLock(block)) : NULL;
    if (!target) {
        if (block)
            GlobalFree(block);
        return NULL;
    }
    BITMAPINFOHEADER *header = reinterpret_cast<BITMAPINFOHEADER *>(target);
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = info.bmWidth;
    header->biHeight = info.bmHeight;
    header->biPlanes = 1;
    header->biBitCount = bits;
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(imageSize);
    HDC screen = GetDC(NULL);
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight),
                               target + headerSize, reinterpret_cast<BITMAPINFO *>(header),
                               DIB_RGB_COLORS);
    ReleaseDC(NULL, screen);
    GlobalUnlock(block);
    if (rows == 0) {
        GlobalFree(block);
        return NULL;
    }
    return block;
}

// Puts the bitmap on the clipboard as CF_BITMAP and, beside it, CF_DIB. The clipboard owns the
// bitmap once this returns true; on false the caller still does.
bool ZqClipboardPutBitmap(HBITMAP bitmap)
{
    HGLOBAL dib = ZQ_BitmapDibBlock(bitmap);
    if (!ZqOpenClipboardRetry()) {
        if (dib)
            GlobalFree(dib);
        return false;
    }
    EmptyClipboard();
    const bool set = SetClipboardData(CF_BITMAP, bitmap) != NULL;
    if (dib && !SetClipboardData(CF_DIB, dib))
        GlobalFree(dib);
    CloseClipboard();
    return set;
}

// ============================================================
// Screenshots
// ============================================================
static bool ZQ_FindImageEncoder(const wchar_t *mimeType, CLSID *clsid)
{
    UINT count = 0;
    UINT size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return false;
    std::vector<BYTE> buffer(size);
    Gdiplus::ImageCodecInfo *codecs = reinterpret_cast<Gdiplus::ImageCodecInfo *>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && _wcsicmp(codecs[i].MimeType, mimeType) == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

static bool ZQ_SaveHBitmapToImageFile(HBITMAP hBmp, const std::wstring &savePathIn,
                                      std::wstring *outRealPath = nullptr)
{
    std::wstring path = savePathIn;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    if (path.empty() || !hBmp)
        return false;
    const size_t slash = path.find_last_of(L'\\');
    const std::wstring last = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const size_t dot = last.find_last_of(L'.');
    if (dot == std::wstring::npos)
        path += L".png";
    std::wstring extension = dot == std::wstring::npos ? L"png" : last.substr(dot + 1);
    for (wchar_t &c : extension)
        c = static_cast<wchar_t>(towlower(c));
    const wchar_t *mime = L"image/png";
    if (extension == L"jpg" || extension == L"jpeg")
        mime = L"image/jpeg";
    else if (extension == L"bmp")
        mime = L"image/bmp";
    else if (extension == L"gif")
        mime = L"image/gif";
    else if (extension == L"tif" || extension == L"tiff")
        mime = L"image/tiff";
    if (g_gdiplusToken == 0)
        ZQ_InitGdiPlus();
    CLSID encoder;
    if (g_gdiplusToken == 0 || !ZQ_FindImageEncoder(mime, &encoder))
        return false;
    Gdiplus::Bitmap image(hBmp, NULL);
    if (image.GetLastStatus() != Gdiplus::Ok
        || image.Save(path.c_str(), &encoder, NULL) != Gdiplus::Ok)
        return false;
    if (outRealPath)
        *outRealPath = path;
    return true;
}

static ZQ_ByteArray ZQ_HBitmapToPngBytes(HBITMAP hbm)
{
    ZQ_ByteArray bytes;
    if (g_gdiplusToken == 0)
        ZQ_InitGdiPlus();
    CLSID encoder;
    if (!hbm || g_gdiplusToken == 0 || !ZQ_FindImageEncoder(L"image/png", &encoder))
        return bytes;
    IStream *stream = NULL;
    if (FAILED(CreateStreamOnHGlobal(NULL, TRUE, &stream)) || !stream)
        return bytes;
    {
        Gdiplus::Bitmap image(hbm, NULL);
        STATSTG stat;
        memset(&stat, 0, sizeof(stat));
        HGLOBAL memory = NULL;
        if (image.GetLastStatus() == Gdiplus::Ok
            && image.Save(stream, &encoder, NULL) == Gdiplus::Ok
            && SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME))
            && SUCCEEDED(GetHGlobalFromStream(stream, &memory)) && memory) {
            const unsigned char *data = static_cast<const unsigned char *>(GlobalLock(memory));
            const size_t size = static_cast<size_t>(stat.cbSize.QuadPart);
            if (data && size <= GlobalSize(memory))
                bytes = ZQ_ByteArray(data, size);
            if (data)
                GlobalUnlock(memory);
        }
    }
    stream->Release();
    return bytes;
}

ZQ_ByteArray ZQ_CaptureSelect(const std::wstring &savePath = L"", int left = -1, int top = -1,
                              int right = -1, int bottom = -1, bool copyToClipboard = true)
{
    int x, y, width, height;
    if (left >= 0 && top >= 0 && right > 0 && bottom > 0) {
        x = left;
        y = top;
        if (right > left && bottom > top) {
            width = right - left;
            height = bottom - top;
        } else {
            width = right;
            height = bottom;
        }
    } else {
        x = GetSystemMetrics(SM_XVIRTUALSCREEN);
        y = GetSystemMetrics(SM_YVIRTUALSCREEN);
        width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
        height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
        if (width <= 0 || height <= 0) {
            x = 0;
            y = 0;
            width = GetSystemMetrics(SM_CXSCREEN);
            height = GetSystemMetrics(SM_CYSCREEN);
        }
    }
    HDC screen = GetDC(NULL);
    if (!screen)
        return ZQ_ByteArray();
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(screen, width, height) : NULL;
    if (!bitmap) {
        if (memory)
            DeleteDC(memory);
        ReleaseDC(NULL, screen);
        return ZQ_ByteArray();
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY);
    SelectObject(memory, old);

    const ZQ_ByteArray png = ZQ_HBitmapToPngBytes(bitmap);
    if (!savePath.empty())
        ZQ_SaveHBitmapToImageFile(bitmap, savePath);
    if (copyToClipboard) {
        HBITMAP copy = static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0,
                                                      LR_CREATEDIBSECTION));
        if (copy && !ZqClipboardPutBitmap(copy))
            DeleteObject(copy);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    return png;
}
