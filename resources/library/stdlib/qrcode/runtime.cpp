// Runtime of the qrcode support library (二维码生成库): a QR code encoder of our own after
// ISO/IEC 18004 (byte mode with the UTF-8 designator for texts beyond ASCII, versions 1 to 40,
// levels L, M, Q and H, all eight masks scored by the four penalty rules), giving the module
// matrix or a BMP or PNG image (through GDI+) in chosen colours, optionally with a gradient.

namespace {

// Error-correction codewords per block and number of blocks, by level (L, M, Q, H) and version.
const signed char ZQ_QR_EccPerBlock[4][41] = {
    {-1, 7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {-1, 13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {-1, 17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};
const signed char ZQ_QR_Blocks[4][41] = {
    {-1, 1, 1, 1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7, 8,
     8,  9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {-1, 1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {-1, 1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {-1, 1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};
// The level's two bits in the format information.
const int ZQ_QR_FormatLevel[4] = {1, 0, 3, 2};

thread_local std::wstring ZQ_QR_Error;

bool ZQ_QR_Fail(const std::wstring &message)
{
    ZQ_QR_Error = message;
    OutputDebugStringW((L"二维码生成库: " + message + L"\n").c_str());
    return false;
}

int ZQ_QR_RawModules(int version)
{
    int result = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int align = version / 7 + 2;
        result -= (25 * align - 10) * align - 55;
        if (version >= 7)
            result -= 36;
    }
    return result;
}

int ZQ_QR_DataCodewords(int version, int level)
{
    return ZQ_QR_RawModules(version) / 8
        - ZQ_QR_EccPerBlock[level][version] * ZQ_QR_Blocks[level][version];
}

std::vector<int> ZQ_QR_AlignmentPositions(int version)
{
    std::vector<int> positions;
    if (version == 1)
        return positions;
    const int count = version / 7 + 2;
    const int step = version == 32 ? 26 : (version * 4 + count * 2 + 1) / (count * 2 - 2) * 2;
    positions.assign(static_cast<size_t>(count), 6);
    int position = version * 4 + 10;
    for (int i = count - 1; i >= 1; --i, position -= step)
        positions[static_cast<size_t>(i)] = position;
    return positions;
}

unsigned char ZQ_QR_Multiply(unsigned char x, unsigned char y)
{
    int z = 0;
    for (int i = 7; i >= 0; --i) {
        z = (z << 1) ^ ((z >> 7) * 0x11D);
        z ^= ((y >> i) & 1) * x;
    }
    return static_cast<unsigned char>(z);
}

std::vector<unsigned char> ZQ_QR_Divisor(int degree)
{
    std::vector<unsigned char> result(static_cast<size_t>(degree), 0);
    result.back() = 1;
    unsigned char root = 1;
    for (int i = 0; i < degree; ++i) {
        for (size_t j = 0; j < result.size(); ++j) {
            result[j] = ZQ_QR_Multiply(result[j], root);
            if (j + 1 < result.size())
                result[j] ^= result[j + 1];
        }
        root = ZQ_QR_Multiply(root, 0x02);
    }
    return result;
}

std::vector<unsigned char> ZQ_QR_Remainder(const std::vector<unsigned char> &data,
                                           const std::vector<unsigned char> &divisor)
{
    std::vector<unsigned char> result(divisor.size(), 0);
    for (unsigned char b : data) {
        const unsigned char factor = b ^ result.front();
        result.erase(result.begin());
        result.push_back(0);
        for (size_t i = 0; i < result.size(); ++i)
            result[i] ^= ZQ_QR_Multiply(divisor[i], factor);
    }
    return result;
}

class ZQ_QrCode
{
public:
    int version = 1;
    int size = 21;
    std::vector<std::vector<bool>> modules;
    std::vector<std::vector<bool>> function;

    void set(int x, int y, bool dark)
    {
        modules[static_cast<size_t>(y)][static_cast<size_t>(x)] = dark;
        function[static_cast<size_t>(y)][static_cast<size_t>(x)] = true;
    }

    void drawFunctionPatterns(int level)
    {
        for (int i = 0; i < size; ++i) {
            set(6, i, i % 2 == 0);
            set(i, 6, i % 2 == 0);
        }
        const int corners[3][2] = {{3, 3}, {size - 4, 3}, {3, size - 4}};
        for (const auto &corner : corners) {
            for (int dy = -4; dy <= 4; ++dy) {
                for (int dx = -4; dx <= 4; ++dx) {
                    const int x = corner[0] + dx;
                    const int y = corner[1] + dy;
                    const int distance = std::max(std::abs(dx), std::abs(dy));
                    if (x >= 0 && x < size && y >= 0 && y < size)
                        set(x, y, distance != 2 && distance != 4);
                }
            }
        }
        const std::vector<int> positions = ZQ_QR_AlignmentPositions(version);
        const size_t count = positions.size();
        for (size_t i = 0; i < count; ++i) {
            for (size_t j = 0; j < count; ++j) {
                if ((i == 0 && j == 0) || (i == 0 && j == count - 1) || (i == count - 1 && j == 0))
                    continue;
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx)
                        set(positions[i] + dx, positions[j] + dy,
                            std::max(std::abs(dx), std::abs(dy)) != 1);
                }
            }
        }
        drawFormat(level, 0);
        if (version >= 7) {
            int remainder = version;
            for (int i = 0; i < 12; ++i)
                remainder = (remainder << 1) ^ ((remainder >> 11) * 0x1F25);
            const long bits = static_cast<long>(version) << 12 | remainder;
            for (int i = 0; i < 18; ++i) {
                const bool dark = (bits >> i) & 1;
                const int a = size - 11 + i % 3;
                const int b = i / 3;
                set(a, b, dark);
                set(b, a, dark);
            }
        }
    }

    void drawFormat(int level, int mask)
    {
        const int data = ZQ_QR_FormatLevel[level] << 3 | mask;
        int remainder = data;
        for (int i = 0; i < 10; ++i)
            remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
        const int bits = (data << 10 | remainder) ^ 0x5412;
        const auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
        for (int i = 0; i <= 5; ++i)
            set(8, i, bit(i));
        set(8, 7, bit(6));
        set(8, 8, bit(7));
        set(7, 8, bit(8));
        for (int i = 9; i < 15; ++i)
            set(14 - i, 8, bit(i));
        for (int i = 0; i < 8; ++i)
            set(size - 1 - i, 8, bit(i));
        for (int i = 8; i < 15; ++i)
            set(8, size - 15 + i, bit(i));
        set(8, size - 8, true);
    }

    void drawCodewords(const std::vector<unsigned char> &data)
    {
        size_t i = 0;
        for (int right = size - 1; right >= 1; right -= 2) {
            if (right == 6)
                right = 5;
            for (int vertical = 0; vertical < size; ++vertical) {
                for (int j = 0; j < 2; ++j) {
                    const int x = right - j;
                    const bool upward = ((right + 1) & 2) == 0;
                    const int y = upward ? size - 1 - vertical : vertical;
                    if (!function[static_cast<size_t>(y)][static_cast<size_t>(x)]
                        && i < data.size() * 8) {
                        modules[static_cast<size_t>(y)][static_cast<size_t>(x)]
                            = ((data[i >> 3] >> (7 - (i & 7))) & 1) != 0;
                        ++i;
                    }
                }
            }
        }
    }

    void applyMask(int mask)
    {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                bool invert = false;
                switch (mask) {
                case 0:
                    invert = (x + y) % 2 == 0;
                    break;
                case 1:
                    invert = y % 2 == 0;
                    break;
                case 2:
                    invert = x % 3 == 0;
                    break;
                case 3:
                    invert = (x + y) % 3 == 0;
                    break;
                case 4:
                    invert = (x / 3 + y / 2) % 2 == 0;
                    break;
                case 5:
                    invert = x * y % 2 + x * y % 3 == 0;
                    break;
                case 6:
                    invert = (x * y % 2 + x * y % 3) % 2 == 0;
                    break;
                default:
                    invert = ((x + y) % 2 + x * y % 3) % 2 == 0;
                    break;
                }
                if (invert && !function[static_cast<size_t>(y)][static_cast<size_t>(x)])
                    modules[static_cast<size_t>(y)][static_cast<size_t>(x)]
                        = !modules[static_cast<size_t>(y)][static_cast<size_t>(x)];
            }
        }
    }

    bool dark(int x, int y) const
    {
        return modules[static_cast<size_t>(y)][static_cast<size_t>(x)];
    }

    long penalty() const
    {
        long score = 0;
        // Runs of five or more, and finder-like patterns, in rows and columns.
        for (int pass = 0; pass < 2; ++pass) {
            for (int a = 0; a < size; ++a) {
                int run = 0;
                bool colour = false;
                std::vector<bool> line(static_cast<size_t>(size));
                for (int b = 0; b < size; ++b) {
                    const bool d = pass == 0 ? dark(b, a) : dark(a, b);
                    line[static_cast<size_t>(b)] = d;
                    if (b > 0 && d == colour) {
                        ++run;
                        if (run == 5)
                            score += 3;
                        else if (run > 5)
                            ++score;
                    } else {
                        colour = d;
                        run = 1;
                    }
                }
                static const bool pattern[7] = {true, false, true, true, true, false, true};
                for (int b = 0; b + 7 <= size; ++b) {
                    bool match = true;
                    for (int k = 0; k < 7 && match; ++k)
                        match = line[static_cast<size_t>(b + k)] == pattern[k];
                    if (!match)
                        continue;
                    const auto light = [&](int from, int to) {
                        for (int k = from; k < to; ++k) {
                            if (k >= 0 && k < size && line[static_cast<size_t>(k)])
                                return false;
                        }
                        return true;
                    };
                    if (light(b - 4, b) || light(b + 7, b + 11))
                        score += 40;
                }
            }
        }
        int darkCount = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                darkCount += dark(x, y) ? 1 : 0;
                if (x + 1 < size && y + 1 < size) {
                    const bool d = dark(x, y);
                    if (d == dark(x + 1, y) && d == dark(x, y + 1) && d == dark(x + 1, y + 1))
                        score += 3;
                }
            }
        }
        const long total = static_cast<long>(size) * size;
        const long k = (std::labs(darkCount * 20L - total * 10L) + total - 1) / total - 1;
        return score + k * 10;
    }
};

void ZQ_QR_AppendBits(std::vector<bool> &bits, unsigned long value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        bits.push_back(((value >> i) & 1) != 0);
}

bool ZQ_QR_Encode(const std::wstring &text, int level, ZQ_QrCode &code)
{
    if (level < 0 || level > 3)
        return ZQ_QR_Fail(L"纠错级别应为 0（L）、1（M）、2（Q）或 3（H）");
    std::string bytes;
    if (!text.empty()) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                          NULL, 0, NULL, NULL);
        bytes.assign(n > 0 ? static_cast<size_t>(n) : 0, '\0');
        if (n > 0)
            WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0],
                                n, NULL, NULL);
    }
    bool ascii = true;
    for (char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    int version = 1;
    int needed = 0;
    for (; version <= 40; ++version) {
        needed
            = (ascii ? 0 : 12) + 4 + (version < 10 ? 8 : 16) + static_cast<int>(bytes.size()) * 8;
        if (needed <= ZQ_QR_DataCodewords(version, level) * 8)
            break;
    }
    if (version > 40)
        return ZQ_QR_Fail(L"内容过长（UTF-8 下 " + std::to_wstring(bytes.size())
                          + L" 字节），所选纠错级别下二维码容纳不下");
    std::vector<bool> bits;
    if (!ascii) {
        ZQ_QR_AppendBits(bits, 0x7, 4); // ECI
        ZQ_QR_AppendBits(bits, 26, 8); // UTF-8
    }
    ZQ_QR_AppendBits(bits, 0x4, 4); // byte mode
    ZQ_QR_AppendBits(bits, static_cast<unsigned long>(bytes.size()), version < 10 ? 8 : 16);
    for (char c : bytes)
        ZQ_QR_AppendBits(bits, static_cast<unsigned char>(c), 8);
    const size_t capacity = static_cast<size_t>(ZQ_QR_DataCodewords(version, level)) * 8;
    ZQ_QR_AppendBits(bits, 0, static_cast<int>(std::min<size_t>(4, capacity - bits.size())));
    ZQ_QR_AppendBits(bits, 0, static_cast<int>((8 - bits.size() % 8) % 8));
    for (unsigned char pad = 0xEC; bits.size() < capacity; pad ^= 0xEC ^ 0x11)
        ZQ_QR_AppendBits(bits, pad, 8);
    std::vector<unsigned char> data(bits.size() / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        data[i >> 3] |= static_cast<unsigned char>(bits[i] << (7 - (i & 7)));

    // Blocks with their error correction, interleaved.
    const int blocks = ZQ_QR_Blocks[level][version];
    const int eccLength = ZQ_QR_EccPerBlock[level][version];
    const int raw = ZQ_QR_RawModules(version) / 8;
    const int shortBlocks = blocks - raw % blocks;
    const int shortLength = raw / blocks;
    const std::vector<unsigned char> divisor = ZQ_QR_Divisor(eccLength);
    std::vector<std::vector<unsigned char>> parts;
    size_t k = 0;
    for (int i = 0; i < blocks; ++i) {
        const size_t length
            = static_cast<size_t>(shortLength - eccLength + (i < shortBlocks ? 0 : 1));
        std::vector<unsigned char> part(data.begin() + static_cast<long>(k),
                                        data.begin() + static_cast<long>(k + length));
        k += length;
        const std::vector<unsigned char> ecc = ZQ_QR_Remainder(part, divisor);
        if (i < shortBlocks)
            part.push_back(0);
        part.insert(part.end(), ecc.begin(), ecc.end());
        parts.push_back(part);
    }
    std::vector<unsigned char> codewords;
    for (size_t i = 0; i < parts.front().size(); ++i) {
        for (size_t j = 0; j < parts.size(); ++j) {
            if (i != static_cast<size_t>(shortLength - eccLength)
                || j >= static_cast<size_t>(shortBlocks))
                codewords.push_back(parts[j][i]);
        }
    }

    code.version = version;
    code.size = version * 4 + 17;
    code.modules.assign(static_cast<size_t>(code.size),
                        std::vector<bool>(static_cast<size_t>(code.size), false));
    code.function = code.modules;
    code.drawFunctionPatterns(level);
    code.drawCodewords(codewords);
    int best = 0;
    long bestPenalty = -1;
    for (int mask = 0; mask < 8; ++mask) {
        code.applyMask(mask);
        code.drawFormat(level, mask);
        const long score = code.penalty();
        if (bestPenalty < 0 || score < bestPenalty) {
            best = mask;
            bestPenalty = score;
        }
        code.applyMask(mask); // undoes it
    }
    code.applyMask(best);
    code.drawFormat(level, best);
    return true;
}

bool ZQ_QR_ParseColour(const std::wstring &text, COLORREF &colour)
{
    std::wstring t;
    for (wchar_t c : text) {
        if (!iswspace(c))
            t += c;
    }
    if (t.size() == 7 && t[0] == L'#') {
        wchar_t *end = nullptr;
        const unsigned long value = wcstoul(t.c_str() + 1, &end, 16);
        if (end && *end == 0) {
            colour = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
            return true;
        }
    }
    return false;
}

bool ZQ_QR_EncoderClsid(const wchar_t *mime, CLSID &clsid)
{
    UINT count = 0;
    UINT bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0)
        return false;
    std::vector<unsigned char> buffer(bytes);
    Gdiplus::ImageCodecInfo *codecs = reinterpret_cast<Gdiplus::ImageCodecInfo *>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(codecs[i].MimeType, mime) == 0) {
            clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

// The image of the code in a file format, four modules of quiet zone around it.
bool ZQ_QR_Image(const ZQ_QrCode &code, const wchar_t *mime, COLORREF front, COLORREF back,
                 COLORREF end, int gradient, ZQ_ByteArray &out)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, NULL) != Gdiplus::Ok)
        return ZQ_QR_Fail(L"GDI+ 无法启动");
    bool ok = false;
    {
        const int scale = std::max(2, 400 / (code.size + 8));
        const int side = (code.size + 8) * scale;
        Gdiplus::Bitmap bitmap(side, side, PixelFormat24bppRGB);
        Gdiplus::Rect rect(0, 0, side, side);
        Gdiplus::BitmapData pixels;
        if (bitmap.LockBits(&rect, Gdiplus::ImageLockModeWrite, PixelFormat24bppRGB, &pixels)
            == Gdiplus::Ok) {
            for (int y = 0; y < side; ++y) {
                unsigned char *row = static_cast<unsigned char *>(pixels.Scan0) + y * pixels.Stride;
                for (int x = 0; x < side; ++x) {
                    const int mx = x / scale - 4;
                    const int my = y / scale - 4;
                    const bool dark = mx >= 0 && my >= 0 && mx < code.size && my < code.size
                        && code.dark(mx, my);
                    COLORREF colour = back;
                    if (dark) {
                        colour = front;
                        if (gradient == 1 || gradient == 2) {
                            const double t
                                = static_cast<double>(gradient == 1 ? y : x) / (side - 1);
                            const auto mix = [t](int a, int b) {
                                return static_cast<int>(a + (b - a) * t + 0.5);
                            };
                            colour = RGB(mix(GetRValue(front), GetRValue(end)),
                                         mix(GetGValue(front), GetGValue(end)),
                                         mix(GetBValue(front), GetBValue(end)));
                        }
                    }
                    row[x * 3] = GetBValue(colour);
                    row[x * 3 + 1] = GetGValue(colour);
                    row[x * 3 + 2] = GetRValue(colour);
                }
            }
            bitmap.UnlockBits(&pixels);
            CLSID clsid;
            IStream *stream = nullptr;
            if (ZQ_QR_EncoderClsid(mime, clsid)
                && SUCCEEDED(CreateStreamOnHGlobal(NULL, TRUE, &stream))) {
                if (bitmap.Save(stream, &clsid, NULL) == Gdiplus::Ok) {
                    HGLOBAL memory = NULL;
                    if (SUCCEEDED(GetHGlobalFromStream(stream, &memory))) {
                        STATSTG stat;
                        if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME))) {
                            const void *data = GlobalLock(memory);
                            out = ZQ_ByteArray(static_cast<const unsigned char *>(data),
                                               static_cast<size_t>(stat.cbSize.QuadPart));
                            GlobalUnlock(memory);
                            ok = !out.empty();
                        }
                    }
                }
                stream->Release();
            }
        }
    }
    Gdiplus::GdiplusShutdown(token);
    return ok || ZQ_QR_Fail(L"图像编码失败（GDI+）");
}

} // namespace

// The QR code of text. level: 0 L, 1 M, 2 Q, 3 H. format "" gives the matrix, one byte per
// module row by row (1 dark, 0 light; the side is the square root of the size); "BMP" or "PNG"
// the image file. colours: "#前景,#背景[,#渐变终止]" (black on white when empty); gradient:
// ZQ_QR_GRAD_VERTICAL or _HORIZONTAL runs from the foreground to the third colour. An empty
// byte set on failure (too long a text, a bad level, format or colour), the reason sent to the
// debugger output.
ZQ_ByteArray ZQ_QR_EncodeMatrix(const std::wstring &text, int level = 0,
                                const std::wstring &format = L"", const std::wstring &colours = L"",
                                int gradient = ZQ_QR_GRAD_DEFAULT)
{
    ZQ_QrCode code;
    if (!ZQ_QR_Encode(text, level, code))
        return ZQ_ByteArray();
    std::wstring kind;
    for (wchar_t c : format)
        kind += static_cast<wchar_t>(towupper(c));
    if (kind.empty()) {
        ZQ_ByteArray matrix;
        for (int y = 0; y < code.size; ++y) {
            for (int x = 0; x < code.size; ++x)
                matrix.append(code.dark(x, y) ? 1 : 0);
        }
        ZQ_QR_Error.clear();
        return matrix;
    }
    const wchar_t *mime = kind == L"PNG" ? L"image/png" : kind == L"BMP" ? L"image/bmp" : nullptr;
    if (!mime)
        return ZQ_QR_Fail(L"不支持的图像格式：" + format + L"（可用 BMP 或 PNG）"), ZQ_ByteArray();
    COLORREF front = RGB(0, 0, 0);
    COLORREF back = RGB(255, 255, 255);
    COLORREF end = front;
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (!colours.empty() && start <= colours.size()) {
        const size_t comma = colours.find(L',', start);
        parts.push_back(colours.substr(
            start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    COLORREF *targets[3] = {&front, &back, &end};
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i >= 3 || !ZQ_QR_ParseColour(parts[i], *targets[i]))
            return ZQ_QR_Fail(L"颜色应写为 #RRGGBB，以逗号分隔前景、背景和渐变终止色：" + colours),
                   ZQ_ByteArray();
    }
    if (parts.size() < 3)
        end = front;
    ZQ_ByteArray image;
    if (!ZQ_QR_Image(code, mime, front, back, end, gradient, image))
        return ZQ_ByteArray();
    ZQ_QR_Error.clear();
    return image;
}
