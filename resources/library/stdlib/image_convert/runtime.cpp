// Runtime of the image_convert support library (图片转换库): conversion of picture files
// between BMP, PNG, JPEG, GIF and TIFF (and PNG to icon), their size and format, scaling,
// rotation, flipping and cropping, and pictures held in memory, all with GDI+.
//
// A source is read whole into memory first, so it is never locked and may be the target too.
// A target is written to a temporary file beside it, which replaces the target only when it is
// complete: a failed conversion leaves an existing file whole. The target's format follows its
// extension (.bmp .png .jpg .jpeg .gif .tif .tiff), else the source's. Every function that
// fails says why in 取图片转换错误.

#include <memory>
#include <mutex>

namespace {

// One mutex guards the error text, the table of held pictures and the start of GDI+. It is not
// recursive, so code holding it must not call ZQ_ImgFail, ZQ_ImgStart or ZQ_ImgLoad, which take it
// themselves.
struct ZQ_ImgState
{
    std::mutex lock;
    std::wstring error;
    std::map<intptr_t, std::shared_ptr<Gdiplus::Bitmap>> pictures; // 图片载入内存
    // Numbers start at 1 and go up by one per load, so 0 is free to mean failure and a freed
    // number is not handed out again.
    intptr_t nextPicture = 1;
    ULONG_PTR token = 0; // GDI+ started by the module when the program had not
};

ZQ_ImgState &ZQ_Img()
{
    // Built on the first call, and C++ makes that construction thread-safe, so no other set-up has
    // to run before the first use.
    static ZQ_ImgState state;
    return state;
}

// Records why the current call failed. A later failure overwrites the text, so it is called where
// the reason is known, just before giving up.
void ZQ_ImgFail(const std::wstring &message)
{
    ZQ_ImgState &s = ZQ_Img();
    std::lock_guard<std::mutex> guard(s.lock);
    s.error = message;
}

// Must run before a GDI+ object is created; ZQ_ImgLoad and ZQ_Image_MemoryToBytes do so first. It
// also clears the error, so a call that then succeeds leaves no text from an older failure.
void ZQ_ImgStart()
{
    ZQ_ImgState &s = ZQ_Img();
    std::lock_guard<std::mutex> guard(s.lock);
    s.error.clear();
    // Starts GDI+ when neither the program nor an earlier call has a token. The lock is held
    // across the start, so two threads arriving together cannot both start it.
    if (g_gdiplusToken == 0 && s.token == 0) {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&s.token, &input, NULL);
    }
}

// The formats by their file extension, encoder MIME type and GDI+ raw-format GUID.
struct ZQ_ImgFormat
{
    const wchar_t *name;
    // Null marks a format that can be recognised when read but not written; code choosing an
    // output format must check it.
    const wchar_t *mime;
    GUID raw;
};

// Lookups return pointers into this constant table, so callers may keep them and must not delete
// them. The names are compared in upper case and are also what ZQ_Image_GetFormat returns.
const ZQ_ImgFormat ZQ_ImgFormats[] = {
    {L"BMP",
     L"image/bmp",
     {0xb96b3cab, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}}},
    {L"JPEG",
     L"image/jpeg",
     {0xb96b3cae, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}}},
    {L"PNG",
     L"image/png",
     {0xb96b3caf, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}}},
    {L"GIF",
     L"image/gif",
     {0xb96b3cb0, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}}},
    {L"TIFF",
     L"image/tiff",
     {0xb96b3cb1, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}}},
    {L"ICO",
     nullptr,
     {0xb96b3cb5, 0x0728, 0x11d3, {0x9d, 0x7b, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}}},
};

std::wstring ZQ_ImgUpper(std::wstring text)
{
    for (wchar_t &c : text)
        c = static_cast<wchar_t>(towupper(c));
    return text;
}

// A format named as written ("png", "JPG", "tif" ...); null for none of the five.
const ZQ_ImgFormat *ZQ_ImgFormatNamed(const std::wstring &written)
{
    std::wstring name = ZQ_ImgUpper(written);
    // One leading dot is accepted, so ".jpg" becomes "JPG" and then "JPEG", the spelling used in
    // the table.
    if (!name.empty() && name[0] == L'.')
        name.erase(0, 1);
    if (name == L"JPG")
        name = L"JPEG";
    else if (name == L"TIF")
        name = L"TIFF";
    for (const ZQ_ImgFormat &f : ZQ_ImgFormats) {
        // The test of mime skips ICO, so asking for "ico" gives null here instead of an entry
        // without an encoder.
        if (f.mime && name == f.name)
            return &f;
    }
    return nullptr;
}

// Takes the text after the last dot and looks it up as a format name; null means no usable
// extension, and the caller decides on a fallback.
const ZQ_ImgFormat *ZQ_ImgFormatOfPath(const std::wstring &path)
{
    const size_t dot = path.find_last_of(L'.');
    const size_t slash = path.find_last_of(L"\\/");
    // A dot before the last slash belongs to a folder: in "C:\a.png\photo" the dot comes first, so
    // the path counts as having no extension.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return nullptr;
    return ZQ_ImgFormatNamed(path.substr(dot + 1));
}

// Judges by the format GDI+ found while decoding, not by the file name. It needs the image as
// decoded from the file, because a bitmap created in memory no longer carries the file's format.
const ZQ_ImgFormat *ZQ_ImgFormatOfImage(Gdiplus::Image &image)
{
    GUID raw;
    if (image.GetRawFormat(&raw) != Gdiplus::Ok)
        return nullptr;
    for (const ZQ_ImgFormat &f : ZQ_ImgFormats) {
        if (IsEqualGUID(raw, f.raw))
            return &f;
    }
    return nullptr;
}

// Asks GDI+ for its installed encoders and copies out the class id of the one with this MIME type;
// false leaves clsid unset.
bool ZQ_ImgEncoder(const wchar_t *mime, CLSID *clsid)
{
    UINT count = 0;
    UINT size = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0)
        return false;
    // The size is in bytes and exceeds count times the structure, because the strings that the
    // entries point to, MimeType among them, lie in the same block. The buffer must therefore live
    // until the search ends.
    std::vector<unsigned char> buffer(size);
    Gdiplus::ImageCodecInfo *codecs = reinterpret_cast<Gdiplus::ImageCodecInfo *>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && lstrcmpiW(codecs[i].MimeType, mime) == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

// A picture read whole from a file into memory (the file is not kept open); null with the
// error text when the file is missing or no picture. The caller deletes it.
Gdiplus::Bitmap *ZQ_ImgLoad(const std::wstring &path, const ZQ_ImgFormat **format = nullptr)
{
    // Comes before the first failure exit, so the error text set below belongs to this call.
    ZQ_ImgStart();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        ZQ_ImgFail(L"无法打开图片文件：" + path);
        return nullptr;
    }
    LARGE_INTEGER size;
    // The limit of 512 MB also keeps the size within a DWORD, which the casts for ReadFile below
    // rely on. An empty file is refused here, before allocation.
    if (!GetFileSizeEx(file, &size) || size.QuadPart <= 0 || size.QuadPart > 512LL * 1024 * 1024) {
        CloseHandle(file);
        ZQ_ImgFail(L"图片文件为空或过大：" + path);
        return nullptr;
    }
    // The block has to be movable memory, since CreateStreamOnHGlobal requires a handle of that
    // kind; it is locked just for the time of the read.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(size.QuadPart));
    void *bytes = memory ? GlobalLock(memory) : nullptr;
    DWORD read = 0;
    // A short read counts as failure, so a partly filled block does not reach the decoder.
    const bool ok = bytes && ReadFile(file, bytes, static_cast<DWORD>(size.QuadPart), &read, NULL)
        && read == static_cast<DWORD>(size.QuadPart);
    CloseHandle(file);
    if (bytes)
        GlobalUnlock(memory);
    IStream *stream = nullptr;
    // When the read failed, no stream is created and the block is still ours to free. Once
    // creation succeeds, TRUE hands the block to the stream, which frees it on its last Release,
    // so the later paths must not free it.
    if (!ok || FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        if (memory)
            GlobalFree(memory);
        ZQ_ImgFail(L"无法读取图片文件：" + path);
        return nullptr;
    }
    // GDI+ may go on reading from the stream for as long as this bitmap lives, so the stream is
    // released after the bitmap is deleted. No other frame is selected, so an animated GIF or a
    // multi-page TIFF gives its first frame.
    Gdiplus::Bitmap *decoded = Gdiplus::Bitmap::FromStream(stream);
    Gdiplus::Bitmap *copy = nullptr;
    if (decoded && decoded->GetLastStatus() == Gdiplus::Ok) {
        // Must be read from the decoded image, before the copy replaces it. On a failed decode the
        // caller's pointer stays as it was, so callers set it to null beforehand.
        if (format)
            *format = ZQ_ImgFormatOfImage(*decoded);
        // A copy of its own, so that the stream can go.
        const UINT w = decoded->GetWidth();
        const UINT h = decoded->GetHeight();
        // Every picture leaves here as 32-bit ARGB whatever the file held, so the later steps deal
        // with a single pixel layout.
        copy = new Gdiplus::Bitmap(static_cast<INT>(w), static_cast<INT>(h), PixelFormat32bppARGB);
        Gdiplus::Graphics g(copy);
        // Source copy writes the pixels with their alpha instead of blending them onto the new
        // bitmap.
        g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        // The size is given in pixels because DrawImage without it scales by resolution: 300
        // pixels at 300 dpi would cover just 96 pixels of a 96 dpi bitmap.
        g.DrawImage(decoded, 0, 0, static_cast<INT>(w), static_cast<INT>(h));
    }
    delete decoded;
    stream->Release();
    // Covers both a failed decode, where copy is still null, and a copy that could not be
    // allocated; delete accepts null.
    if (!copy || copy->GetLastStatus() != Gdiplus::Ok) {
        delete copy;
        ZQ_ImgFail(L"不是可以识别的图片：" + path);
        return nullptr;
    }
    return copy;
}

// The encoder parameters of a JPEG quality (0 to 100).
struct ZQ_ImgQuality
{
    Gdiplus::EncoderParameters parameters;
    // The parameter block points at this member, so the object must stay in place, uncopied, until
    // the Save that uses it has returned.
    ULONG value;
    explicit ZQ_ImgQuality(intptr_t quality)
    {
        static const GUID encoderQuality
            = {0x1d5be4b5, 0xfa4a, 0x452d, {0x9c, 0xdd, 0x5d, 0xb3, 0x51, 0x05, 0xe7, 0xeb}};
        // Out-of-range values are clamped instead of refused: -5 becomes 0 and 250 becomes 100.
        value = static_cast<ULONG>(quality < 0 ? 0 : quality > 100 ? 100 : quality);
        parameters.Count = 1;
        parameters.Parameter[0].Guid = encoderQuality;
        parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
        parameters.Parameter[0].NumberOfValues = 1;
        parameters.Parameter[0].Value = &value;
    }
};

// A copy in 256 colours for GIF, whose encoders want an indexed picture (some write an empty
// one for anything else): a 6 x 6 x 6 colour cube and 40 greys, each pixel to its nearest.
Gdiplus::Bitmap *ZQ_ImgIndexed(Gdiplus::Bitmap &picture)
{
    const UINT w = picture.GetWidth();
    const UINT h = picture.GetHeight();
    Gdiplus::Bitmap *indexed
        = new Gdiplus::Bitmap(static_cast<INT>(w), static_cast<INT>(h), PixelFormat8bppIndexed);
    // ColorPalette already contains one entry, so 255 more make room for 256.
    std::vector<unsigned char> paletteBytes(sizeof(Gdiplus::ColorPalette)
                                            + 255 * sizeof(Gdiplus::ARGB));
    Gdiplus::ColorPalette *palette = reinterpret_cast<Gdiplus::ColorPalette *>(paletteBytes.data());
    palette->Flags = 0;
    palette->Count = 256;
    // The index is red * 36 + green * 6 + blue, each from 0 to 5 in steps of 51. Entry 180 gives
    // 5, 0, 0 and so pure red (255, 0, 0). The formula for cube below must keep this order.
    for (UINT i = 0; i < 216; ++i)
        palette->Entries[i] = Gdiplus::Color::MakeARGB(255, static_cast<BYTE>(i / 36 * 51),
                                                       static_cast<BYTE>(i / 6 % 6 * 51),
                                                       static_cast<BYTE>(i % 6 * 51));
    for (UINT i = 216; i < 256; ++i) {
        // Spreads 40 greys evenly from 0 at entry 216 to 255 at entry 255; entry 236 is 20 * 255 /
        // 39 = 130.
        const BYTE grey = static_cast<BYTE>((i - 216) * 255 / 39);
        palette->Entries[i] = Gdiplus::Color::MakeARGB(255, grey, grey, grey);
    }
    // The entries are copied into the bitmap here, so they must be complete by now; the local
    // palette is still used below to measure distances.
    indexed->SetPalette(palette);
    Gdiplus::Rect all(0, 0, static_cast<INT>(w), static_cast<INT>(h));
    Gdiplus::BitmapData source;
    Gdiplus::BitmapData target;
    if (picture.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &source)
        != Gdiplus::Ok)
        return indexed;
    if (indexed->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat8bppIndexed, &target)
        == Gdiplus::Ok) {
        for (UINT y = 0; y < h; ++y) {
            // Rows are found through Stride, not width times pixel size, because rows may be
            // padded: in the 8-bit target a row of 5 pixels takes 8 bytes.
            const unsigned char *in
                = static_cast<const unsigned char *>(source.Scan0) + y * source.Stride;
            unsigned char *out = static_cast<unsigned char *>(target.Scan0) + y * target.Stride;
            for (UINT x = 0; x < w; ++x) {
                // 32bppARGB lies in memory as blue, green, red, alpha. The fourth byte is not
                // read, and the palette entries are all opaque.
                const int b = in[x * 4], g = in[x * 4 + 1], r = in[x * 4 + 2];
                // Adding 25 before dividing by 51 rounds to the nearest step: 127 gives 2 (102)
                // and 128 gives 3 (153). White gives 5 * 36 + 5 * 6 + 5 = 215, the last cube
                // entry.
                const int cube = (r + 25) / 51 * 36 + (g + 25) / 51 * 6 + (b + 25) / 51;
                const int grey = (r + g + b) / 3;
                // Rounds the mean to one of the 40 greys: 128 gives 216 + 5119 / 255 = 236. The
                // mean 255 gives 255, so the index stays within the palette.
                const int greyIndex = 216 + (grey * 39 + 127) / 255;
                // Squared distance in RGB, enough for a comparison. For (128, 128, 128) the cube
                // offers 153 at distance 1875 and the greys 130 at distance 12, so the grey wins;
                // on a tie the cube entry is taken.
                const auto distance = [&](Gdiplus::ARGB c) {
                    const int dr = r - static_cast<int>((c >> 16) & 0xFF);
                    const int dg = g - static_cast<int>((c >> 8) & 0xFF);
                    const int db = b - static_cast<int>(c & 0xFF);
                    return dr * dr + dg * dg + db * db;
                };
                out[x] = static_cast<unsigned char>(distance(palette->Entries[greyIndex])
                                                            < distance(palette->Entries[cube])
                                                        ? greyIndex
                                                        : cube);
            }
        }
        indexed->UnlockBits(&target);
    }
    picture.UnlockBits(&source);
    return indexed;
}

// Writes a picture in a format: to a temporary file beside the target that replaces it when
// complete.
bool ZQ_ImgSave(Gdiplus::Bitmap &image, const std::wstring &target, const ZQ_ImgFormat *format,
                intptr_t quality)
{
    // Callers pass the result of a format lookup straight in, so an unknown name or extension is
    // reported here and not by each of them.
    if (!format) {
        ZQ_ImgFail(L"不支持的图片格式（可用 BMP、PNG、JPEG、GIF、TIFF）：" + target);
        return false;
    }
    CLSID encoder;
    if (!ZQ_ImgEncoder(format->mime, &encoder)) {
        ZQ_ImgFail(std::wstring(L"系统没有这种图片格式的编码器：") + format->name);
        return false;
    }
    // Being in the target's own folder keeps the final move a rename on one volume, and the
    // process id keeps two programs writing the same target from sharing a temporary file.
    const std::wstring temporary
        = target + L".zqtmp" + std::to_wstring(static_cast<unsigned long>(GetCurrentProcessId()));
    ZQ_ImgQuality jpeg(quality);
    // Quality is passed to the JPEG encoder alone; the other formats are saved without parameters.
    const bool isJpeg = lstrcmpW(format->name, L"JPEG") == 0;
    Gdiplus::Bitmap *indexed = lstrcmpW(format->name, L"GIF") == 0 ? ZQ_ImgIndexed(image) : nullptr;
    const Gdiplus::Status status
        = (indexed ? *indexed : image)
              .Save(temporary.c_str(), &encoder, isJpeg ? &jpeg.parameters : nullptr);
    delete indexed;
    if (status != Gdiplus::Ok) {
        DeleteFileW(temporary.c_str());
        ZQ_ImgFail(L"无法写入图片文件：" + target);
        return false;
    }
    // The target is touched here for the first time, after a full write. If the move is refused,
    // for instance because another program holds the target open, the old file stays and the
    // temporary one is removed.
    if (!MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        ZQ_ImgFail(L"无法替换目标文件：" + target);
        return false;
    }
    return true;
}

// Loads, changes (a step that returns the picture to write, or null for a failure it has
// reported) and saves.
template<typename Step>
bool ZQ_ImgTransform(const std::wstring &source, const std::wstring &target, Step step)
{
    const ZQ_ImgFormat *sourceFormat = nullptr;
    Gdiplus::Bitmap *picture = ZQ_ImgLoad(source, &sourceFormat);
    if (!picture)
        return false;
    // The step may change the picture in place and return it, or return a new bitmap, which then
    // belongs to this function.
    Gdiplus::Bitmap *result = step(picture);
    bool done = false;
    if (result) {
        const ZQ_ImgFormat *format = ZQ_ImgFormatOfPath(target);
        // A target without a known extension keeps the source's format, or becomes PNG when that
        // has no encoder: an icon saved to "out" is written as PNG.
        if (!format)
            format = sourceFormat && sourceFormat->mime ? sourceFormat : ZQ_ImgFormatNamed(L"PNG");
        done = ZQ_ImgSave(*result, target, format, 90);
    }
    // For a step working in place both pointers are the same, and without this test the bitmap
    // would be deleted twice.
    if (result != picture)
        delete result;
    delete picture;
    return done;
}

// Returns a new bitmap that the caller deletes, and leaves the given one unchanged. The size is
// taken as given, so keeping proportions and checking limits are the caller's work.
Gdiplus::Bitmap *ZQ_ImgScaled(Gdiplus::Bitmap *picture, INT width, INT height)
{
    Gdiplus::Bitmap *scaled = new Gdiplus::Bitmap(width, height, PixelFormat32bppARGB);
    Gdiplus::Graphics g(scaled);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    // Samples at pixel centres; without it the scaled picture sits half a pixel off and its edges
    // suffer.
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g.DrawImage(picture, 0, 0, width, height);
    return scaled;
}

// The in-memory counterpart of ZQ_ImgSave: encodes into a growing memory stream and copies the
// result into bytes, which is left untouched on failure.
bool ZQ_ImgEncodeTo(Gdiplus::Image &image, const ZQ_ImgFormat *format, intptr_t quality,
                    ZQ_ByteArray *bytes)
{
    CLSID encoder;
    if (!format || !ZQ_ImgEncoder(format->mime, &encoder)) {
        ZQ_ImgFail(L"不支持的图片格式");
        return false;
    }
    IStream *stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(NULL, TRUE, &stream)))
        return false;
    ZQ_ImgQuality jpeg(quality);
    const bool isJpeg = lstrcmpW(format->name, L"JPEG") == 0;
    bool done = image.Save(stream, &encoder, isJpeg ? &jpeg.parameters : nullptr) == Gdiplus::Ok;
    HGLOBAL memory = NULL;
    // The handle still belongs to the stream, so the bytes are copied and the handle unlocked
    // before Release frees it.
    if (done && SUCCEEDED(GetHGlobalFromStream(stream, &memory))) {
        // The length comes from the stream, because the memory block behind it can be larger than
        // what was written.
        STATSTG stat = {};
        stream->Stat(&stat, STATFLAG_NONAME);
        const unsigned char *data = static_cast<const unsigned char *>(GlobalLock(memory));
        *bytes = ZQ_ByteArray(data, static_cast<size_t>(stat.cbSize.QuadPart));
        GlobalUnlock(memory);
    } else {
        done = false;
        ZQ_ImgFail(L"无法编码图片");
    }
    stream->Release();
    return done;
}

} // namespace

// Returns a copy made under the lock, so the text stays valid while other calls change the stored
// one.
std::wstring ZQ_Image_GetLastError()
{
    ZQ_ImgState &s = ZQ_Img();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.error;
}

// Converts a picture file to the format named ("BMP", "PNG", "JPEG", "GIF", "TIFF"; empty:
// the target's extension); quality 0 to 100 for JPEG.
bool ZQ_Image_Convert(const std::wstring &source, const std::wstring &target,
                      const std::wstring &format = L"", intptr_t quality = 90)
{
    Gdiplus::Bitmap *picture = ZQ_ImgLoad(source);
    if (!picture)
        return false;
    // A named format wins over the extension: with "PNG" the target "a.jpg" receives PNG data.
    // Without a name the extension must be a known one, as there is no fallback to the source's
    // format here.
    const ZQ_ImgFormat *chosen
        = format.empty() ? ZQ_ImgFormatOfPath(target) : ZQ_ImgFormatNamed(format);
    const bool done = ZQ_ImgSave(*picture, target, chosen, quality);
    delete picture;
    return done;
}

bool ZQ_Image_ToBmp(const std::wstring &source, const std::wstring &target)
{
    return ZQ_Image_Convert(source, target, L"BMP");
}

bool ZQ_Image_ToPng(const std::wstring &source, const std::wstring &target)
{
    return ZQ_Image_Convert(source, target, L"PNG");
}

bool ZQ_Image_ToJpeg(const std::wstring &source, const std::wstring &target, intptr_t quality = 90)
{
    return ZQ_Image_Convert(source, target, L"JPEG", quality);
}

bool ZQ_Image_ToGif(const std::wstring &source, const std::wstring &target)
{
    return ZQ_Image_Convert(source, target, L"GIF");
}

bool ZQ_Image_ToTiff(const std::wstring &source, const std::wstring &target)
{
    return ZQ_Image_Convert(source, target, L"TIFF");
}

// An icon file of one square picture (PNG inside, as icons hold large pictures) of size x size
// pixels, 16 to 256.
bool ZQ_Image_PngToIcon(const std::wstring &source, const std::wstring &target, intptr_t size = 32)
{
    // Checked before loading, so a bad size costs no file access; the upper bound is also the
    // largest size an icon entry can express.
    if (size < 16 || size > 256) {
        ZQ_ImgFail(L"图标尺寸必须在 16 到 256 之间");
        return false;
    }
    Gdiplus::Bitmap *picture = ZQ_ImgLoad(source);
    if (!picture)
        return false;
    // Both sides get the same size, so a source that is not square is stretched rather than
    // padded.
    Gdiplus::Bitmap *scaled = ZQ_ImgScaled(picture, static_cast<INT>(size), static_cast<INT>(size));
    ZQ_ByteArray png;
    const bool encoded = ZQ_ImgEncodeTo(*scaled, ZQ_ImgFormatNamed(L"PNG"), 90, &png);
    delete scaled;
    delete picture;
    if (!encoded)
        return false;
    ZQ_ByteArray icon;
    // Icon files store numbers with the low byte first: 300 (0x012C) is written as 2C 01, and
    // put32 writes the low half before the high half.
    const auto put16 = [&](unsigned v) {
        icon.append(static_cast<unsigned char>(v & 0xFF));
        icon.append(static_cast<unsigned char>((v >> 8) & 0xFF));
    };
    const auto put32 = [&](unsigned v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    // The header takes 6 bytes and the single picture entry 16. Their fields have fixed places, so
    // the order of these calls is the file layout.
    put16(0);
    put16(1); // an icon
    put16(1); // one picture
    // Width and height have one byte each, which cannot hold 256; the format writes that size as
    // 0.
    icon.append(static_cast<unsigned char>(size >= 256 ? 0 : size));
    icon.append(static_cast<unsigned char>(size >= 256 ? 0 : size));
    icon.append(0);
    icon.append(0);
    // One colour plane, then 32 bits per pixel.
    put16(1);
    put16(32);
    put32(static_cast<unsigned>(png.size()));
    // Offset of the PNG data from the start of the file: 6 + 16 = 22. It changes if a second entry
    // is added.
    put32(22);
    icon.append(png);
    const std::wstring temporary
        = target + L".zqtmp" + std::to_wstring(static_cast<unsigned long>(GetCurrentProcessId()));
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD written = 0;
    const bool ok = file != INVALID_HANDLE_VALUE
        && WriteFile(file, icon.ptr(), static_cast<DWORD>(icon.size()), &written, NULL)
        && written == icon.size();
    // The file was opened without sharing, so it must be closed before MoveFileExW can rename it.
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (!ok
        || !MoveFileExW(temporary.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        ZQ_ImgFail(L"无法写入图标文件：" + target);
        return false;
    }
    return true;
}

// Decodes the whole file to learn one number, so asking for width and height reads it twice. 0
// means failure, with the reason in the error text.
intptr_t ZQ_Image_GetWidth(const std::wstring &path)
{
    Gdiplus::Bitmap *picture = ZQ_ImgLoad(path);
    const intptr_t width = picture ? static_cast<intptr_t>(picture->GetWidth()) : 0;
    delete picture;
    return width;
}

intptr_t ZQ_Image_GetHeight(const std::wstring &path)
{
    Gdiplus::Bitmap *picture = ZQ_ImgLoad(path);
    const intptr_t height = picture ? static_cast<intptr_t>(picture->GetHeight()) : 0;
    delete picture;
    return height;
}

// "BMP", "PNG", "JPEG", "GIF", "TIFF" or "ICO" by the file's content; empty for anything else.
std::wstring ZQ_Image_GetFormat(const std::wstring &path)
{
    const ZQ_ImgFormat *format = nullptr;
    // The picture itself is not needed; loading it fills in the format from the content, so a JPEG
    // named "photo.png" gives "JPEG".
    Gdiplus::Bitmap *picture = ZQ_ImgLoad(path, &format);
    delete picture;
    return format ? std::wstring(format->name) : std::wstring();
}

// Scales to width x height; keeping the aspect, the picture fits inside that size instead.
bool ZQ_Image_Resize(const std::wstring &source, const std::wstring &target, intptr_t width,
                     intptr_t height, bool keepAspect = false)
{
    if (width < 1 || height < 1 || width > 32768 || height > 32768) {
        ZQ_ImgFail(L"宽度和高度必须在 1 到 32768 之间");
        return false;
    }
    return ZQ_ImgTransform(source, target, [&](Gdiplus::Bitmap *picture) {
        INT w = static_cast<INT>(width);
        INT h = static_cast<INT>(height);
        if (keepAspect) {
            const double sw = double(picture->GetWidth());
            const double sh = double(picture->GetHeight());
            // The smaller ratio makes both sides fit: 800 x 600 into 200 x 200 gives min(0.25,
            // 0.333) = 0.25, so 200 x 150. Small pictures are enlarged too: 50 x 50 into 200 x 100
            // becomes 100 x 100.
            const double factor = std::min(double(width) / sw, double(height) / sh);
            w = std::max(1, static_cast<INT>(sw * factor + 0.5));
            // Adding 0.5 rounds to the nearest pixel, and the minimum of 1 keeps thin pictures
            // valid: 1000 x 1 into 100 x 100 would otherwise get a height of 0.
            h = std::max(1, static_cast<INT>(sh * factor + 0.5));
        }
        return ZQ_ImgScaled(picture, w, h);
    });
}

// Turns clockwise by 90, 180 or 270 degrees.
bool ZQ_Image_Rotate(const std::wstring &source, const std::wstring &target, intptr_t degrees)
{
    // The remainder keeps the sign of degrees in C++, so 360 is added and the remainder taken
    // again: -90 becomes 270 and 450 becomes 90.
    const intptr_t turn = ((degrees % 360) + 360) % 360;
    if (turn != 90 && turn != 180 && turn != 270 && turn != 0) {
        ZQ_ImgFail(L"只能按 90 度的倍数旋转");
        return false;
    }
    return ZQ_ImgTransform(source, target, [&](Gdiplus::Bitmap *picture) {
        // Turns the loaded copy in place, so the same pointer is returned. A turn of 0 is accepted
        // too; the file is then just encoded again.
        picture->RotateFlip(turn == 90        ? Gdiplus::Rotate90FlipNone
                                : turn == 180 ? Gdiplus::Rotate180FlipNone
                                : turn == 270 ? Gdiplus::Rotate270FlipNone
                                              : Gdiplus::RotateNoneFlipNone);
        return picture;
    });
}

// Mirrors left to right (horizontal) or top to bottom.
bool ZQ_Image_Flip(const std::wstring &source, const std::wstring &target, bool horizontal = true)
{
    return ZQ_ImgTransform(source, target, [&](Gdiplus::Bitmap *picture) {
        picture->RotateFlip(horizontal ? Gdiplus::RotateNoneFlipX : Gdiplus::RotateNoneFlipY);
        return picture;
    });
}

// The part from (x, y) of width x height; it must lie inside the picture.
bool ZQ_Image_Crop(const std::wstring &source, const std::wstring &target, intptr_t x, intptr_t y,
                   intptr_t width, intptr_t height)
{
    return ZQ_ImgTransform(source, target, [&](Gdiplus::Bitmap *picture) -> Gdiplus::Bitmap * {
        // Tested inside the step because the picture's size is known only after loading. The far
        // edge may touch the border: with a width of 100, x = 60 and width = 40 pass, while 41
        // fails.
        if (x < 0 || y < 0 || width < 1 || height < 1
            || x + width > static_cast<intptr_t>(picture->GetWidth())
            || y + height > static_cast<intptr_t>(picture->GetHeight())) {
            ZQ_ImgFail(L"裁剪区域超出了图片范围");
            return nullptr;
        }
        Gdiplus::Bitmap *part = new Gdiplus::Bitmap(static_cast<INT>(width),
                                                    static_cast<INT>(height), PixelFormat32bppARGB);
        Gdiplus::Graphics g(part);
        g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        // Copies the source rectangle one to one; UnitPixel makes its coordinates pixels, so the
        // picture's resolution does not change what is cut out.
        g.DrawImage(picture, Gdiplus::Rect(0, 0, static_cast<INT>(width), static_cast<INT>(height)),
                    static_cast<INT>(x), static_cast<INT>(y), static_cast<INT>(width),
                    static_cast<INT>(height), Gdiplus::UnitPixel);
        return part;
    });
}

// A picture held by the module for 图片内存转字节集; 0 when the file is no picture.
intptr_t ZQ_Image_LoadToMemory(const std::wstring &path)
{
    Gdiplus::Bitmap *picture = ZQ_ImgLoad(path);
    if (!picture)
        return 0;
    // The lock is taken after loading, since ZQ_ImgLoad locks the same mutex and would block on it
    // otherwise.
    ZQ_ImgState &s = ZQ_Img();
    std::lock_guard<std::mutex> guard(s.lock);
    const intptr_t id = s.nextPicture++;
    // From here the table owns the bitmap, until ZQ_Image_FreeMemory removes the entry.
    s.pictures[id] = std::shared_ptr<Gdiplus::Bitmap>(picture);
    return id;
}

// The encoded bytes of a picture in memory; empty for an unknown picture or format.
ZQ_ByteArray ZQ_Image_MemoryToBytes(intptr_t picture, const std::wstring &format = L"PNG",
                                    intptr_t quality = 90)
{
    ZQ_ImgStart();
    // This second reference keeps the bitmap alive while it is encoded, even if another thread
    // frees the number meanwhile. The inner block ends the lock before ZQ_ImgFail or
    // ZQ_ImgEncodeTo may need it.
    std::shared_ptr<Gdiplus::Bitmap> held;
    {
        ZQ_ImgState &s = ZQ_Img();
        std::lock_guard<std::mutex> guard(s.lock);
        auto it = s.pictures.find(picture);
        if (it != s.pictures.end())
            held = it->second;
    }
    ZQ_ByteArray bytes;
    if (!held)
        ZQ_ImgFail(L"图片编号无效：请先用 图片载入内存 载入");
    else
        ZQ_ImgEncodeTo(*held, ZQ_ImgFormatNamed(format), quality, &bytes);
    return bytes;
}

// Drops the table's reference; the bitmap goes at once unless an encoding still holds it. An
// unknown or already freed number gives false and leaves the error text as it was.
bool ZQ_Image_FreeMemory(intptr_t picture)
{
    ZQ_ImgState &s = ZQ_Img();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.pictures.find(picture);
    if (it == s.pictures.end())
        return false;
    s.pictures.erase(it);
    return true;
}
