// ============================================================
// Base64, URL, HTML, hexadecimal and \u encodings of texts
// ============================================================
// Texts are encoded as their UTF-8 bytes; decoded bytes are read back as UTF-8 up to the first
// zero byte. Decoders pass over what they cannot read.

// The bytes of Base64 text: characters outside the alphabet are passed over; with padEnds the
// first "=" ends the input. Each four characters give three bytes, a trailing two or three
// give one or two.
static std::string ZqBase64Bytes(const std::wstring &text, bool urlSafe, bool padEnds)
{
    std::string out;
    unsigned int group = 0;
    int count = 0;
    for (wchar_t c : text) {
        if (c == L'=' && padEnds)
            break;
        int value = -1;
        if (c >= L'A' && c <= L'Z')
            value = c - L'A';
        else if (c >= L'a' && c <= L'z')
            value = c - L'a' + 26;
        else if (c >= L'0' && c <= L'9')
            value = c - L'0' + 52;
        else if (c == (urlSafe ? L'-' : L'+'))
            value = 62;
        else if (c == (urlSafe ? L'_' : L'/'))
            value = 63;
        if (value < 0)
            continue;
        group = (group << 6) | static_cast<unsigned int>(value);
        if (++count == 4) {
            out += static_cast<char>((group >> 16) & 0xFF);
            out += static_cast<char>((group >> 8) & 0xFF);
            out += static_cast<char>(group & 0xFF);
            group = 0;
            count = 0;
        }
    }
    if (count == 2) {
        out += static_cast<char>((group >> 4) & 0xFF);
    } else if (count == 3) {
        out += static_cast<char>((group >> 10) & 0xFF);
        out += static_cast<char>((group >> 2) & 0xFF);
    }
    return out;
}

// The value of up to two characters read as sscanf's "%x" reads them (leading hexadecimal
// digits); false when nothing can be read.
static bool ZqScanHex(const std::wstring &piece, unsigned int &value)
{
    return swscanf(piece.c_str(), L"%x", &value) == 1;
}

std::wstring ZQ_Base64Encode(const std::wstring &text)
{
    const std::string bytes = WideToUtf8(text);
    return ZQ_Base64OfBytes(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}

std::wstring ZQ_Base64Decode(const std::wstring &text)
{
    return Utf8ToWide(ZqBase64Bytes(text, false, true));
}

std::wstring ZQ_URLEncode(const std::wstring &text)
{
    const std::string bytes = WideToUtf8(text);
    std::wstring out;
    wchar_t hex[4];
    for (unsigned char b : bytes) {
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-'
            || b == '_' || b == '.' || b == '~') {
            out += static_cast<wchar_t>(b);
        } else {
            swprintf(hex, 4, L"%%%02X", b);
            out += hex;
        }
    }
    return out;
}

std::wstring ZQ_URLDecode(const std::wstring &text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        unsigned int value = 0;
        if (c == L'%' && i + 2 < text.size() && ZqScanHex(text.substr(i + 1, 2), value)) {
            bytes += static_cast<char>(value & 0xFF);
            i += 2;
        } else if (c == L'+') {
            bytes += ' ';
        } else {
            bytes += static_cast<char>(c & 0xFF);
        }
    }
    return Utf8ToWide(bytes);
}

std::wstring ZQ_HTMLEncode(const std::wstring &text)
{
    std::wstring out;
    wchar_t entity[12];
    for (wchar_t c : text) {
        switch (c) {
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L'&':
            out += L"&amp;";
            break;
        case L'"':
            out += L"&quot;";
            break;
        case L'\'':
            out += L"&#39;";
            break;
        default:
            if (static_cast<unsigned int>(c) > 127) {
                swprintf(entity, 12, L"&#x%04X;", static_cast<unsigned int>(c));
                out += entity;
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::wstring ZQ_HTMLDecode(const std::wstring &text)
{
    static const struct
    {
        const wchar_t *name;
        wchar_t value;
    } named[] = {{L"&lt;", L'<'},   {L"&gt;", L'>'},   {L"&amp;", L'&'},
                 {L"&quot;", L'"'}, {L"&#39;", L'\''}, {L"&nbsp;", L' '}};
    std::wstring out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != L'&') {
            out += text[i++];
            continue;
        }
        const size_t left = text.size() - i;
        // A numeric reference: the digits up to the next ";" within reach.
        const auto numeric = [&](size_t digitsAt, size_t reach, const wchar_t *format) {
            const size_t semicolon = text.find(L';', digitsAt);
            if (semicolon == std::wstring::npos || semicolon - digitsAt > reach
                || semicolon == digitsAt)
                return false;
            unsigned int value = 0;
            if (swscanf(text.substr(digitsAt, semicolon - digitsAt).c_str(), format, &value) != 1)
                return false;
            out += static_cast<wchar_t>(value & 0xFFFF);
            i = semicolon + 1;
            return true;
        };
        if (text.compare(i, 3, L"&#x") == 0 && left >= 7) {
            if (!numeric(i + 3, 8, L"%x"))
                out += text[i++];
            continue;
        }
        if (text.compare(i, 2, L"&#") == 0 && left >= 5) {
            if (!numeric(i + 2, 10, L"%u"))
                out += text[i++];
            continue;
        }
        bool replaced = false;
        for (const auto &entity : named) {
            const size_t length = wcslen(entity.name);
            if (text.compare(i, length, entity.name) == 0) {
                out += entity.value;
                i += length;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

std::wstring ZQ_HexEncode(const std::wstring &text)
{
    const std::string bytes = WideToUtf8(text);
    return ZqHexOfBytes(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size(), true);
}

std::wstring ZQ_HexDecode(const std::wstring &text)
{
    std::string bytes;
    unsigned int value = 0;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        if (ZqScanHex(text.substr(i, 2), value))
            bytes += static_cast<char>(value & 0xFF);
    }
    return Utf8ToWide(bytes);
}

std::wstring ZQ_UnicodeEncode(const std::wstring &text)
{
    std::wstring out;
    wchar_t escape[8];
    for (wchar_t c : text) {
        if ((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9')) {
            out += c;
        } else {
            swprintf(escape, 8, L"\\u%04X", static_cast<unsigned int>(c));
            out += escape;
        }
    }
    return out;
}

std::wstring ZQ_UnicodeDecode(const std::wstring &text)
{
    std::wstring out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned int value = 0;
        if (text[i] == L'\\' && i + 5 < text.size() && text[i + 1] == L'u'
            && swscanf(text.substr(i + 2, 4).c_str(), L"%x", &value) == 1) {
            out += static_cast<wchar_t>(value & 0xFFFF);
            i += 6;
        } else {
            out += text[i++];
        }
    }
    return out;
}
