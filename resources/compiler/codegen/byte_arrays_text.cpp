// ============================================================
// Byte arrays: text in encodings, hexadecimal, Base64 and value arrays
// ============================================================
// Encoding numbers: 0 UTF-8 (the default), 1 GBK, 2 UTF-16 low byte first, 3 high byte first,
// 4 the system's ANSI code page, 5 automatic (decoding only). The code-page numbers of the
// #编码_ constants are taken as well: 65001 UTF-8, 936 GBK, 20936 GB2312, 1200 and 1201 UTF-16,
// -1 automatic. Any other number is UTF-8 (so #编码_ANSI, which is 0, is UTF-8 here).

// The code page of an encoding number, -1 for automatic decoding. The files block reads code
// page 0 as the ANSI one and 1200/1201 as UTF-16.
static int ZqByteTextCodePage(intptr_t encoding, bool decoding)
{
    switch (encoding) {
    case 1:
    case 936:
        return 936;
    case 20936:
        return 20936;
    case 2:
    case 1200:
        return 1200;
    case 3:
    case 1201:
        return 1201;
    case 4:
        return 0;
    case 5:
    case -1:
        return decoding ? -1 : 65001;
    default:
        return 65001;
    }
}

// Bytes in a code page that must hold nothing invalid; false when they do.
static bool ZqDecodeStrict(const unsigned char *bytes, size_t size, UINT codePage,
                           std::wstring &text)
{
    text.clear();
    if (size == 0)
        return true;
    if (size > 0x7FFFFFFF)
        return false;
    const char *p = reinterpret_cast<const char *>(bytes);
    const int length
        = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, p, static_cast<int>(size), NULL, 0);
    if (length <= 0)
        return false;
    text.resize(static_cast<size_t>(length));
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, p, static_cast<int>(size), &text[0],
                               length)
        == length;
}

// Automatic decoding: a UTF-16 mark with an even number of bytes after it, else UTF-8 (a mark
// skipped) when it is valid, else GBK when that is valid, else nothing.
static std::wstring ZqDecodeAutomatic(const unsigned char *bytes, size_t size)
{
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        if (size == 2)
            return std::wstring();
        if ((size - 2) % 2 == 0)
            return ZQ_DecodeBytes(bytes + 2, size - 2, 1200);
    }
    if (size >= 4 && bytes[0] == 0xFE && bytes[1] == 0xFF && (size - 2) % 2 == 0)
        return ZQ_DecodeBytes(bytes + 2, size - 2, 1201);
    const size_t skip = size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    std::wstring text;
    if (ZqDecodeStrict(bytes + skip, size - skip, CP_UTF8, text))
        return text;
    if (ZqDecodeStrict(bytes, size, 936, text))
        return text;
    return std::wstring();
}

// The text of bytes in an encoding number; the whole span is decoded, zero bytes included.
static std::wstring ZqDecodeByteText(const unsigned char *bytes, size_t size, intptr_t encoding)
{
    if (size == 0)
        return std::wstring();
    const int codePage = ZqByteTextCodePage(encoding, true);
    if (codePage == -1)
        return ZqDecodeAutomatic(bytes, size);
    return ZQ_DecodeBytes(bytes, size, codePage);
}

ZQ_ByteArray ZQ_TextToByteArray(const std::wstring &text, intptr_t encoding = 0)
{
    std::string bytes;
    if (!ZQ_EncodeText(text, ZqByteTextCodePage(encoding, false), bytes))
        return ZQ_ByteArray();
    return ZQ_ByteArray(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}

std::wstring ZQ_ByteArrayToText(const ZQ_ByteArray &bytes, intptr_t encoding = 0)
{
    return ZqDecodeByteText(bytes.ptr(), bytes.size(), encoding);
}

// "到文本" of a byte array: automatic decoding.
std::wstring ZQ_ToStr(const ZQ_ByteArray &bytes)
{
    return ZqDecodeByteText(bytes.ptr(), bytes.size(), 5);
}

// Two digits per byte; the separator before every byte but the first, then a line feed before
// each byte whose index is a positive multiple of bytesPerLine.
std::wstring ZQ_ByteArrayToHex(const ZQ_ByteArray &bytes, bool upperCase = true,
                               const std::wstring &separator = L"", intptr_t bytesPerLine = 0)
{
    const wchar_t *digits = upperCase ? L"0123456789ABCDEF" : L"0123456789abcdef";
    std::wstring out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            out += separator;
            if (bytesPerLine > 0 && i % static_cast<size_t>(bytesPerLine) == 0)
                out += L'\n';
        }
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Hexadecimal digits paired in order; "0x" and "0X" and every other character passed over; an
// unpaired last digit dropped.
ZQ_ByteArray ZQ_HexToByteArray(const std::wstring &hex)
{
    ZQ_ByteArray bytes;
    int high = -1;
    for (size_t i = 0; i < hex.size(); ++i) {
        const wchar_t c = hex[i];
        if (c == L'0' && i + 1 < hex.size() && (hex[i + 1] == L'x' || hex[i + 1] == L'X')) {
            ++i;
            continue;
        }
        int value = -1;
        if (c >= L'0' && c <= L'9')
            value = c - L'0';
        else if (c >= L'a' && c <= L'f')
            value = c - L'a' + 10;
        else if (c >= L'A' && c <= L'F')
            value = c - L'A' + 10;
        if (value < 0)
            continue;
        if (high < 0) {
            high = value;
        } else {
            bytes.append(static_cast<unsigned char>((high << 4) | value));
            high = -1;
        }
    }
    return bytes;
}

// Standard Base64 with "=" fill; with urlSafe "-" and "_" for "+" and "/" and no fill.
std::wstring ZQ_ByteArrayToBase64(const ZQ_ByteArray &bytes, bool urlSafe = false)
{
    std::wstring text = ZQ_Base64OfBytes(bytes.ptr(), bytes.size());
    if (urlSafe) {
        std::replace(text.begin(), text.end(), L'+', L'-');
        std::replace(text.begin(), text.end(), L'/', L'_');
        text.erase(std::remove(text.begin(), text.end(), L'='), text.end());
    }
    return text;
}

// The URL-safe alphabet when the text holds "-" or "_"; "=" and everything outside the alphabet
// is passed over.
ZQ_ByteArray ZQ_Base64ToByteArray(const std::wstring &base64)
{
    const bool urlSafe = base64.find_first_of(L"-_") != std::wstring::npos;
    const std::string bytes = ZqBase64Bytes(base64, urlSafe, false);
    return ZQ_ByteArray(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}

std::vector<ZQ_Any> ZQ_ByteArrayToArray(const ZQ_ByteArray &bytes)
{
    std::vector<ZQ_Any> values;
    values.reserve(bytes.size());
    for (unsigned char b : bytes.data)
        values.push_back(ZQ_Any(static_cast<int>(b)));
    return values;
}

ZQ_ByteArray ZQ_ArrayToByteArray(const std::vector<ZQ_Any> &values)
{
    ZQ_ByteArray bytes;
    bytes.data.reserve(values.size());
    for (const ZQ_Any &value : values)
        bytes.append(static_cast<unsigned char>(value.toInt() & 0xFF));
    return bytes;
}
