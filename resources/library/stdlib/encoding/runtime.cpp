// Runtime of the encoding support library (进制编码转换支持库): number bases and text encodings.
//
// Texts of bytes. A Z++ text is UTF-16; the encoding commands that take or give encoded bytes
// hold one byte per character (U+0000 to U+00FF). The translator may instead hand the functions
// of code page conversions narrow strings of the bytes themselves (its encoding forms), so those
// functions take and give std::string too.

#include <string>
#include <vector>

namespace {

// The bytes of a UTF-16 text in one code page, with no byte order mark and no terminating zero.
// Yields an empty string both for empty text and when the conversion fails, so a caller can't tell
// the two apart.
std::string ZQ_Encoding_Narrow(const std::wstring &text, UINT codePage)
{
    if (text.empty())
        return std::string();
    // 1200 (little-endian UTF-16) and 1201 (big-endian) are written by hand, since
    // WideCharToMultiByte doesn't offer them to native code. U+4E2D becomes 2D 4E under 1200 and
    // 4E 2D under 1201.
    if (codePage == 1200 || codePage == 1201) {
        std::string bytes;
        bytes.reserve(text.size() * 2);
        for (wchar_t c : text) {
            const unsigned char lo = (unsigned char)(c & 0xFF);
            const unsigned char hi = (unsigned char)((c >> 8) & 0xFF);
            bytes += (char)(codePage == 1200 ? lo : hi);
            bytes += (char)(codePage == 1200 ? hi : lo);
        }
        return bytes;
    }
    // The first call only measures. The length is passed explicitly, so n counts no terminator and
    // embedded zero characters are converted like others.
    const int n =
        WideCharToMultiByte(codePage, 0, text.data(), (int)text.size(), NULL, 0, NULL, NULL);
    if (n <= 0)
        return std::string();
    std::string out((size_t)n, '\0');
    WideCharToMultiByte(codePage, 0, text.data(), (int)text.size(), &out[0], n, NULL, NULL);
    return out;
}

// The inverse of ZQ_Encoding_Narrow, with the same empty result for empty input and for failure.
std::wstring ZQ_Encoding_Wide(const std::string &bytes, UINT codePage)
{
    if (bytes.empty())
        return std::wstring();
    if (codePage == 1200 || codePage == 1201) {
        std::wstring out;
        // Takes two bytes per character; a single byte left at the end is dropped.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const unsigned a = (unsigned char)bytes[i];
            const unsigned b = (unsigned char)bytes[i + 1];
            out += (wchar_t)(codePage == 1200 ? (a | b << 8) : (b | a << 8));
        }
        return out;
    }
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), NULL, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring out((size_t)n, L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), &out[0], n);
    return out;
}

// The bytes of a text of byte characters; characters above U+00FF are no bytes and are left out.
std::string ZQ_Encoding_BytesOf(const std::wstring &text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t c : text) {
        if ((unsigned)c < 256)
            bytes += (char)(unsigned char)c;
    }
    return bytes;
}

// The inverse of ZQ_Encoding_BytesOf. The cast through unsigned char matters: where char is
// signed, byte E4 would otherwise be sign-extended to U+FFE4 instead of U+00E4.
std::wstring ZQ_Encoding_TextOfBytes(const std::string &bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    for (char c : bytes)
        text += (wchar_t)(unsigned char)c;
    return text;
}

// The value of a digit in bases up to 36, letters in either case counting from 10. A character
// that is no digit gives 99, which is above every base and above 15, so callers need just one
// comparison to reject it.
int ZQ_Encoding_DigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'z')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'Z')
        return c - L'A' + 10;
    return 99;
}

// Digits of one base, read after blanks, a sign and (for 16, 8, 2) the 0x, 0o, 0b prefix; the
// reading stops at the first character that is no digit of the base. Wraps like unsigned
// arithmetic of the integer's width.
long long ZQ_Encoding_ParseBase(const std::wstring &text, int base)
{
    if (base < 2 || base > 36)
        return 0;
    size_t i = 0;
    while (i < text.size() && iswspace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    // The prefix is skipped only when it matches the base, because its letter can be a digit
    // elsewhere: "0b1" is 1 in base 2 but 0xB1 = 177 in base 16.
    if (i + 1 < text.size() && text[i] == L'0') {
        const wchar_t p = (wchar_t)towlower(text[i + 1]);
        if ((base == 16 && p == L'x') || (base == 8 && p == L'o') || (base == 2 && p == L'b'))
            i += 2;
    }
    // Accumulating unsigned keeps overflow well defined, and sixteen F digits in base 16 come out
    // as -1. Text without digits gives 0, the same as a real zero.
    unsigned long long value = 0;
    for (; i < text.size(); ++i) {
        const int d = ZQ_Encoding_DigitValue(text[i]);
        if (d >= base)
            break;
        value = value * (unsigned long long)base + (unsigned long long)d;
    }
    return negative ? -(long long)value : (long long)value;
}

// A value in a base, without sign: negative numbers as the two's complement of intptr_t.
std::wstring ZQ_Encoding_FormatBase(intptr_t value, int base)
{
    if (base < 2 || base > 36)
        return std::wstring();
    // Going through uintptr_t first keeps the pointer's width: -1 in base 16 is eight F digits in
    // a 32-bit build and sixteen in a 64-bit one. A direct widening would give sixteen in both.
    unsigned long long v = (unsigned long long)(uintptr_t)value;
    // The loop below writes nothing for zero, so zero needs its own answer.
    if (v == 0)
        return L"0";
    static const wchar_t digits[] = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::wstring out;
    while (v) {
        // Remainders come out lowest digit first, hence the insertion at the front. For 255 in
        // base 16, 15 is written twice, giving FF.
        out.insert(out.begin(), digits[v % (unsigned)base]);
        v /= (unsigned)base;
    }
    return out;
}

// Two uppercase digits per byte with one space between bytes and none at the ends, so bytes E4 B8
// give "E4 B8". ZQ_Encoding_BytesOfHex reads this form back.
std::wstring ZQ_Encoding_HexOfBytes(const std::string &bytes)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = (unsigned char)bytes[i];
        if (i)
            out += L' ';
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Pairs of hexadecimal digits; blanks, commas and 0x prefixes between the pairs are skipped, an
// odd digit at the end is dropped, and reading stops at any other character.
std::string ZQ_Encoding_BytesOfHex(const std::wstring &hex)
{
    std::string out;
    // The first digit of a pair still waiting for its second, or -1 between pairs.
    int high = -1;
    for (size_t i = 0; i < hex.size(); ++i) {
        const wchar_t c = hex[i];
        // The separators are skipped before high is looked at, so they may also stand inside a
        // pair: "4 1" gives byte 41.
        if (c == L' ' || c == L',' || c == L'\t' || c == L'\r' || c == L'\n')
            continue;
        // A prefix is recognized only between pairs. After a pending digit, the 0 is taken as the
        // second digit of that pair.
        if (high < 0 && c == L'0' && i + 1 < hex.size() && (hex[i + 1] == L'x' || hex[i + 1] == L'X')) {
            ++i;
            continue;
        }
        const int d = ZQ_Encoding_DigitValue(c);
        if (d > 15)
            break;
        if (high < 0) {
            high = d;
        } else {
            out += (char)(unsigned char)(high << 4 | d);
            high = -1;
        }
    }
    return out;
}

// Letters, digits and - _ . ~ stay as they are; other bytes become % and two digits, a space being
// %20. The test is per byte, not per character, so a double-byte character whose second byte is a
// letter is mixed: bytes 81 41 give "%81A".
std::wstring ZQ_Encoding_PercentEncode(const std::string &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::wstring out;
    for (char ch : bytes) {
        const unsigned char c = (unsigned char)ch;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_' || c == '.' || c == '~') {
            out += (wchar_t)c;
        } else {
            out += L'%';
            out += (wchar_t)digits[c >> 4];
            out += (wchar_t)digits[c & 15];
        }
    }
    return out;
}

// Collects bytes rather than characters, because one double-byte character may be spread over an
// escape and a plain letter, as in "%81A". The caller decodes them together once the whole text is
// read.
std::string ZQ_Encoding_PercentDecode(const std::wstring &text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        // A % without two hexadecimal digits after it falls through to the last branch and stays a
        // literal %.
        if (c == L'%' && i + 2 < text.size() && ZQ_Encoding_DigitValue(text[i + 1]) < 16
            && ZQ_Encoding_DigitValue(text[i + 2]) < 16) {
            out += (char)(unsigned char)(ZQ_Encoding_DigitValue(text[i + 1]) << 4
                                         | ZQ_Encoding_DigitValue(text[i + 2]));
            i += 2;
        } else if (c == L'+') {
            // Read as a space, as in form data. ZQ_Encoding_PercentEncode writes a real plus as
            // %2B, so its output still decodes correctly.
            out += ' ';
        } else {
            // A character that was never escaped is turned into its code page 936 bytes, to match
            // the escaped ones around it.
            out += ZQ_Encoding_Narrow(std::wstring(1, c), 936);
        }
    }
    return out;
}

// Appends one code point as UTF-16. Values above 10FFFF and lone surrogates become U+FFFD, so the
// halves of a pair must be joined before the call.
void ZQ_Encoding_AppendCodePoint(std::wstring &out, unsigned long cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out += (wchar_t)0xFFFD;
    } else if (cp >= 0x10000) {
        // For 1F600 the rest is F600: its upper ten bits, 3D, give D83D and its lower ten, 200,
        // give DE00.
        cp -= 0x10000;
        out += (wchar_t)(0xD800 + (cp >> 10));
        out += (wchar_t)(0xDC00 + (cp & 0x3FF));
    } else {
        out += (wchar_t)cp;
    }
}

// Up to `count` hexadecimal digits at text[at]; false when fewer than `least` are there.
bool ZQ_Encoding_HexDigitsAt(const std::wstring &text, size_t at, size_t least, size_t count,
                             unsigned long *value, size_t *used)
{
    // Callers ask for at most 8 digits, which just fills the 32 bits of unsigned long on Windows.
    // The outputs are written only on success, so a failed attempt leaves the caller's values
    // alone.
    unsigned long v = 0;
    size_t n = 0;
    while (n < count && at + n < text.size() && ZQ_Encoding_DigitValue(text[at + n]) < 16) {
        v = v * 16 + (unsigned long)ZQ_Encoding_DigitValue(text[at + n]);
        ++n;
    }
    if (n < least)
        return false;
    *value = v;
    *used = n;
    return true;
}

} // namespace

// --- number bases ---

std::wstring ZQ_IntToHex(intptr_t value)
{
    return ZQ_Encoding_FormatBase(value, 16);
}

// In a 32-bit build the cast keeps the low 32 bits, so the text ZQ_IntToHex writes for a negative
// number reads back as that number in either build.
intptr_t ZQ_HexToInt(const std::wstring &text)
{
    return (intptr_t)ZQ_Encoding_ParseBase(text, 16);
}

std::wstring ZQ_IntToBin(intptr_t value)
{
    return ZQ_Encoding_FormatBase(value, 2);
}

intptr_t ZQ_BinToInt(const std::wstring &text)
{
    return (intptr_t)ZQ_Encoding_ParseBase(text, 2);
}

std::wstring ZQ_IntToOct(intptr_t value)
{
    return ZQ_Encoding_FormatBase(value, 8);
}

intptr_t ZQ_OctToInt(const std::wstring &text)
{
    return (intptr_t)ZQ_Encoding_ParseBase(text, 8);
}

// A base outside 2 to 36 gives an empty text; ZQ_BaseToInt gives 0 for it.
std::wstring ZQ_IntToBase(intptr_t value, intptr_t base)
{
    return ZQ_Encoding_FormatBase(value, (int)base);
}

intptr_t ZQ_BaseToInt(const std::wstring &text, intptr_t base)
{
    return (intptr_t)ZQ_Encoding_ParseBase(text, (int)base);
}

// Unlike ZQ_IntToBase, this writes a negative number with a minus sign rather than as two's
// complement: "-FF" from 16 to 10 gives "-255".
std::wstring ZQ_Encoding_ConvertBase(const std::wstring &text, intptr_t from, intptr_t to)
{
    // Checked here because the parser answers a bad base with 0, which would then be formatted as
    // a valid "0".
    if (from < 2 || from > 36 || to < 2 || to > 36)
        return std::wstring();
    const long long value = ZQ_Encoding_ParseBase(text, (int)from);
    if (value < 0)
        return L"-" + ZQ_Encoding_FormatBase((intptr_t)-value, (int)to);
    return ZQ_Encoding_FormatBase((intptr_t)value, (int)to);
}

// Pads with zeros on the left, so 255 at width 4 gives 00FF. The width is a minimum: longer
// numbers are not cut, and a zero or negative width adds nothing. Padding stops at 64 digits.
std::wstring ZQ_Encoding_IntToHexWidth(intptr_t value, intptr_t width)
{
    std::wstring hex = ZQ_Encoding_FormatBase(value, 16);
    if (width > 64)
        width = 64;
    while ((intptr_t)hex.size() < width)
        hex.insert(hex.begin(), L'0');
    return hex;
}

// --- code pages: the forms' narrow strings ---

std::string ZQ_UTF16ToUTF8(const std::wstring &text)
{
    return ZQ_Encoding_Narrow(text, CP_UTF8);
}

std::string ZQ_UTF16ToGBK(const std::wstring &text)
{
    return ZQ_Encoding_Narrow(text, 936);
}

// Uses code page 936, exactly as ZQ_UTF16ToGBK does, so characters beyond the GB2312 set are
// converted too.
std::string ZQ_UTF16ToGB2312(const std::wstring &text)
{
    return ZQ_Encoding_Narrow(text, 936);
}

// CP_ACP is the system's ANSI code page, not 7-bit ASCII, so the bytes for characters above U+007F
// depend on the machine's settings.
std::string ZQ_UTF16ToASCII(const std::wstring &text)
{
    return ZQ_Encoding_Narrow(text, CP_ACP);
}

std::string ZQ_UTF16ToEncode(const std::wstring &text, intptr_t codePage = CP_UTF8)
{
    return ZQ_Encoding_Narrow(text, (UINT)codePage);
}

std::wstring ZQ_UTF8ToUTF16(const std::string &bytes)
{
    return ZQ_Encoding_Wide(bytes, CP_UTF8);
}

std::wstring ZQ_GBKToUTF16(const std::string &bytes)
{
    return ZQ_Encoding_Wide(bytes, 936);
}

std::wstring ZQ_GB2312ToUTF16(const std::string &bytes)
{
    return ZQ_Encoding_Wide(bytes, 936);
}

std::wstring ZQ_ASCIIToUTF16(const std::string &bytes)
{
    return ZQ_Encoding_Wide(bytes, CP_ACP);
}

std::wstring ZQ_EncodeToUTF16(const std::string &bytes, intptr_t codePage = CP_UTF8)
{
    return ZQ_Encoding_Wide(bytes, (UINT)codePage);
}

// Goes through UTF-16, as Windows has no direct conversion between two code pages. Characters that
// 936 lacks are replaced by its default character, so converting back may not restore the input.
std::string ZQ_UTF8ToGBK(const std::string &utf8)
{
    return ZQ_Encoding_Narrow(ZQ_Encoding_Wide(utf8, CP_UTF8), 936);
}

std::string ZQ_GBKToUTF8(const std::string &gbk)
{
    return ZQ_Encoding_Narrow(ZQ_Encoding_Wide(gbk, 936), CP_UTF8);
}

// --- code pages: texts of byte characters (a call the translator writes plainly) ---

std::wstring ZQ_UTF8ToUTF16(const std::wstring &bytes)
{
    return ZQ_Encoding_Wide(ZQ_Encoding_BytesOf(bytes), CP_UTF8);
}

std::wstring ZQ_GBKToUTF16(const std::wstring &bytes)
{
    return ZQ_Encoding_Wide(ZQ_Encoding_BytesOf(bytes), 936);
}

std::wstring ZQ_GB2312ToUTF16(const std::wstring &bytes)
{
    return ZQ_Encoding_Wide(ZQ_Encoding_BytesOf(bytes), 936);
}

std::wstring ZQ_ASCIIToUTF16(const std::wstring &bytes)
{
    return ZQ_Encoding_Wide(ZQ_Encoding_BytesOf(bytes), CP_ACP);
}

std::wstring ZQ_EncodeToUTF16(const std::wstring &bytes, intptr_t codePage = CP_UTF8)
{
    return ZQ_Encoding_Wide(ZQ_Encoding_BytesOf(bytes), (UINT)codePage);
}

// BytesOf yields a std::string, which selects the narrow overload for the inner call; passing the
// wide text on would call this function again without end.
std::wstring ZQ_UTF8ToGBK(const std::wstring &utf8)
{
    return ZQ_Encoding_TextOfBytes(ZQ_UTF8ToGBK(ZQ_Encoding_BytesOf(utf8)));
}

std::wstring ZQ_GBKToUTF8(const std::wstring &gbk)
{
    return ZQ_Encoding_TextOfBytes(ZQ_GBKToUTF8(ZQ_Encoding_BytesOf(gbk)));
}

// --- the bytes of a text, written in hexadecimal ---

std::wstring ZQ_Encoding_TextToUTF8Hex(const std::wstring &text)
{
    return ZQ_Encoding_HexOfBytes(ZQ_Encoding_Narrow(text, CP_UTF8));
}

// Hexadecimal reading stops at the first foreign character, so the bytes before it are still
// decoded.
std::wstring ZQ_Encoding_UTF8HexToText(const std::wstring &hex)
{
    return ZQ_Encoding_Wide(ZQ_Encoding_BytesOfHex(hex), CP_UTF8);
}

std::wstring ZQ_Encoding_TextToGBKHex(const std::wstring &text)
{
    return ZQ_Encoding_HexOfBytes(ZQ_Encoding_Narrow(text, 936));
}

std::wstring ZQ_Encoding_GBKHexToText(const std::wstring &hex)
{
    return ZQ_Encoding_Wide(ZQ_Encoding_BytesOfHex(hex), 936);
}

std::wstring ZQ_Encoding_TextToCodePageHex(const std::wstring &text, intptr_t codePage)
{
    return ZQ_Encoding_HexOfBytes(ZQ_Encoding_Narrow(text, (UINT)codePage));
}

std::wstring ZQ_Encoding_CodePageHexToText(const std::wstring &hex, intptr_t codePage)
{
    return ZQ_Encoding_Wide(ZQ_Encoding_BytesOfHex(hex), (UINT)codePage);
}

// --- URL and Unicode escapes ---

std::wstring ZQ_Encoding_URLEncodeGBK(const std::wstring &text)
{
    return ZQ_Encoding_PercentEncode(ZQ_Encoding_Narrow(text, 936));
}

std::wstring ZQ_Encoding_URLDecodeGBK(const std::wstring &text)
{
    return ZQ_Encoding_Wide(ZQ_Encoding_PercentDecode(text), 936);
}

std::wstring ZQ_Encoding_UnicodeEscape(const std::wstring &text, bool onlyNonAscii = true)
{
    static const wchar_t digits[] = L"0123456789ABCDEF";
    std::wstring out;
    for (wchar_t c : text) {
        if (onlyNonAscii && (unsigned)c < 0x80) {
            out += c;
            continue;
        }
        out += L"\\u";
        // Shifts of 12, 8, 4 and 0 take the four digits from the highest down, leading zeros
        // included.
        for (int shift = 12; shift >= 0; shift -= 4)
            out += digits[(c >> shift) & 15];
    }
    return out;
}

std::wstring ZQ_Encoding_UnicodeUnescape(const std::wstring &text)
{
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned long cp = 0;
        size_t used = 0;
        if (text[i] == L'\\' && i + 1 < text.size() && (text[i + 1] == L'u' || text[i + 1] == L'U')) {
            const bool wide = text[i + 1] == L'U';
            if (ZQ_Encoding_HexDigitsAt(text, i + 2, wide ? 8 : 4, wide ? 8 : 4, &cp, &used)) {
                // A high surrogate written as \uD83D\uDE00 joins its low half.
                if (!wide && cp >= 0xD800 && cp <= 0xDBFF && i + 11 < text.size()
                    && text[i + 6] == L'\\' && text[i + 7] == L'u') {
                    unsigned long low = 0;
                    size_t lowUsed = 0;
                    if (ZQ_Encoding_HexDigitsAt(text, i + 8, 4, 4, &low, &lowUsed) && low >= 0xDC00
                        && low <= 0xDFFF) {
                        ZQ_Encoding_AppendCodePoint(out, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
                        // The pair spans 12 characters; the loop's own increment supplies the last
                        // step.
                        i += 11;
                        continue;
                    }
                }
                // Reached for a single escape, including a high surrogate with no valid low half
                // after it, which comes out as U+FFFD.
                ZQ_Encoding_AppendCodePoint(out, cp);
                i += 1 + used;
                continue;
            }
        }
        // The closing semicolon is required; without it, or with more than 6 digits, the & is
        // copied as plain text.
        if (text[i] == L'&' && i + 3 < text.size() && text[i + 1] == L'#'
            && (text[i + 2] == L'x' || text[i + 2] == L'X')
            && ZQ_Encoding_HexDigitsAt(text, i + 3, 1, 6, &cp, &used) && i + 3 + used < text.size()
            && text[i + 3 + used] == L';') {
            ZQ_Encoding_AppendCodePoint(out, cp);
            // Leaves i on the semicolon, which the loop then passes.
            i += 3 + used;
            continue;
        }
        out += text[i];
    }
    return out;
}
