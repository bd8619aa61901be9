// ============================================================
// Strings
// ============================================================
// Texts are UTF-16: every length, index and count is in code units (a Chinese character counts
// one). Indexes are 0-based; a search that finds nothing gives -1. Occurrences never overlap:
// a search goes on behind the text it matched. Nothing here throws.

// The four characters the trim family strips.
static bool ZQ_IsTrimSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

std::wstring ZQ_LowerCopy(const std::wstring &s)
{
    std::wstring lowered(s);
    for (wchar_t &c : lowered)
        c = static_cast<wchar_t>(towlower(c));
    return lowered;
}

static int ZQ_FoundIndex(size_t pos)
{
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

// ---------- Length and access ----------
// Code units; without charMode the UTF-8 bytes the text needs, counted per code unit (a
// surrogate half counts 3).
static int ZQ_StrLen(const std::wstring &s, bool charMode = true)
{
    if (charMode)
        return static_cast<int>(s.size());
    long long bytes = 0;
    for (wchar_t c : s)
        bytes += c < 0x80 ? 1 : (c < 0x800 ? 2 : 3);
    return bytes > 2147483647LL ? 2147483647 : static_cast<int>(bytes);
}

// The length of a text, an array (its outer level), a byte array, or of a number's text.
static intptr_t ZQ_LengthEx(const std::wstring &s)
{
    return static_cast<intptr_t>(s.size());
}
static intptr_t ZQ_LengthEx(const wchar_t *s)
{
    return s ? static_cast<intptr_t>(wcslen(s)) : 0;
}
static intptr_t ZQ_LengthEx(const ZQ_Array &a)
{
    return static_cast<intptr_t>(a.size());
}
static intptr_t ZQ_LengthEx(const ZQ_Array2D &a)
{
    return static_cast<intptr_t>(a.size());
}
static intptr_t ZQ_LengthEx(const ZQ_Array3D &a)
{
    return static_cast<intptr_t>(a.size());
}
static intptr_t ZQ_LengthEx(const ZQ_ByteArray &a)
{
    return static_cast<intptr_t>(a.size());
}
static intptr_t ZQ_LengthEx(int v)
{
    wchar_t buffer[32];
    swprintf(buffer, 32, L"%d", v);
    return static_cast<intptr_t>(wcslen(buffer));
}
static intptr_t ZQ_LengthEx(long long v)
{
    wchar_t buffer[32];
    swprintf(buffer, 32, L"%lld", v);
    return static_cast<intptr_t>(wcslen(buffer));
}
// The other integer types, so that no integer argument is ambiguous.
static intptr_t ZQ_LengthEx(long v)
{
    return ZQ_LengthEx(static_cast<long long>(v));
}
static intptr_t ZQ_LengthEx(unsigned int v)
{
    return ZQ_LengthEx(static_cast<long long>(v));
}
static intptr_t ZQ_LengthEx(unsigned long v)
{
    return ZQ_LengthEx(static_cast<long long>(v));
}
static intptr_t ZQ_LengthEx(unsigned long long v)
{
    wchar_t buffer[32];
    swprintf(buffer, 32, L"%llu", v);
    return static_cast<intptr_t>(wcslen(buffer));
}
static intptr_t ZQ_LengthEx(double v)
{
    wchar_t buffer[64];
    swprintf(buffer, 64, L"%.15g", v);
    return static_cast<intptr_t>(wcslen(buffer));
}
static intptr_t ZQ_LengthEx(bool)
{
    return 1;
}

// Empty when start is negative or not below the length; the rest when len is negative.
std::wstring ZQ_SubStr(const std::wstring &s, int start, int len = -1)
{
    if (start < 0 || static_cast<size_t>(start) >= s.size())
        return std::wstring();
    if (len < 0)
        return s.substr(static_cast<size_t>(start));
    return s.substr(static_cast<size_t>(start), static_cast<size_t>(len));
}

static std::wstring ZQ_StrLeft(const std::wstring &s, int len)
{
    if (len <= 0)
        return std::wstring();
    if (static_cast<size_t>(len) >= s.size())
        return s;
    return s.substr(0, static_cast<size_t>(len));
}

static std::wstring ZQ_StrRight(const std::wstring &s, int len)
{
    if (len <= 0)
        return std::wstring();
    if (static_cast<size_t>(len) >= s.size())
        return s;
    return s.substr(s.size() - static_cast<size_t>(len));
}

static std::wstring ZQ_StrChar(const std::wstring &s, int pos)
{
    if (pos < 0 || static_cast<size_t>(pos) >= s.size())
        return std::wstring();
    return std::wstring(1, s[static_cast<size_t>(pos)]);
}

static int ZQ_CharCode(const std::wstring &s)
{
    return s.empty() ? 0 : static_cast<int>(static_cast<unsigned short>(s[0]));
}

// One code unit: the low 16 bits of code; empty for 0 or less.
static std::wstring ZQ_CodeToChar(int code)
{
    if (code <= 0)
        return std::wstring();
    return std::wstring(1, static_cast<wchar_t>(code & 0xFFFF));
}

// ---------- Search ----------
// An empty sub is found at 0.
static int ZQ_StrFind(const std::wstring &s, const std::wstring &sub)
{
    return ZQ_FoundIndex(s.find(sub));
}

// The last occurrence starting at or before startPos; a negative startPos means the last code
// unit.
static int ZQ_StrFindLast(const std::wstring &s, const std::wstring &sub, int startPos = -1)
{
    size_t from = std::wstring::npos;
    if (startPos >= 0)
        from = static_cast<size_t>(startPos);
    else if (!s.empty())
        from = s.size() - 1;
    return ZQ_FoundIndex(s.rfind(sub, from));
}

// The start of every occurrence, left to right; none for an empty sub.
static ZQ_Array ZQ_StrFindAll(const std::wstring &s, const std::wstring &sub)
{
    ZQ_Array positions;
    if (sub.empty())
        return positions;
    for (size_t pos = s.find(sub); pos != std::wstring::npos; pos = s.find(sub, pos + sub.size()))
        positions.push_back(ZQ_Any(static_cast<int>(pos)));
    return positions;
}

// Case-insensitive search from start, code unit by code unit; no match for an empty needle or a
// start beyond the text.
static size_t ZQ_StrFindCi(const std::wstring &hay, const std::wstring &needle, size_t start)
{
    if (needle.empty() || start > hay.size() || needle.size() > hay.size() - start)
        return std::wstring::npos;
    for (size_t i = start; i + needle.size() <= hay.size(); ++i) {
        size_t j = 0;
        while (j < needle.size() && towlower(hay[i + j]) == towlower(needle[j]))
            ++j;
        if (j == needle.size())
            return i;
    }
    return std::wstring::npos;
}

static size_t ZQ_StrFindFrom(const std::wstring &s, const std::wstring &sub, size_t start,
                             bool caseSensitive)
{
    return caseSensitive ? s.find(sub, start) : ZQ_StrFindCi(s, sub, start);
}

// The form the translator's default arguments call: from start (a negative start counts as 0),
// with or without regard to case; -1 when start lies beyond the text.
static int ZQ_StrFind(const std::wstring &s, const std::wstring &sub, int start,
                      bool caseSensitive)
{
    const size_t from = start < 0 ? 0 : static_cast<size_t>(start);
    if (from > s.size())
        return -1;
    if (sub.empty())
        return static_cast<int>(from);
    return ZQ_FoundIndex(ZQ_StrFindFrom(s, sub, from, caseSensitive));
}

// The nth occurrence (1-based); false for an empty sub, nth below 1 or fewer occurrences.
static bool ZQ_StrNthMatchPos(const std::wstring &s, const std::wstring &sub, int nth,
                              bool caseSensitive, size_t &outPos)
{
    if (sub.empty() || nth < 1)
        return false;
    size_t pos = 0;
    for (int found = 0;; pos += sub.size()) {
        pos = ZQ_StrFindFrom(s, sub, pos, caseSensitive);
        if (pos == std::wstring::npos)
            return false;
        if (++found == nth) {
            outPos = pos;
            return true;
        }
    }
}

static bool ZQ_StrContains(const std::wstring &s, const std::wstring &sub,
                           bool caseSensitive = true)
{
    if (sub.empty())
        return true;
    if (caseSensitive)
        return s.find(sub) != std::wstring::npos;
    return ZQ_LowerCopy(s).find(ZQ_LowerCopy(sub)) != std::wstring::npos;
}

static bool ZQ_StrStartsWith(const std::wstring &s, const std::wstring &prefix,
                             bool caseSensitive = true)
{
    if (prefix.size() > s.size())
        return false;
    const std::wstring head = s.substr(0, prefix.size());
    return caseSensitive ? head == prefix : ZQ_LowerCopy(head) == ZQ_LowerCopy(prefix);
}

static bool ZQ_StrEndsWith(const std::wstring &s, const std::wstring &suffix,
                           bool caseSensitive = true)
{
    if (suffix.size() > s.size())
        return false;
    const std::wstring tail = s.substr(s.size() - suffix.size());
    return caseSensitive ? tail == suffix : ZQ_LowerCopy(tail) == ZQ_LowerCopy(suffix);
}

static int ZQ_StrCount(const std::wstring &s, const std::wstring &sub, bool caseSensitive = true)
{
    if (sub.empty())
        return 0;
    const std::wstring hay = caseSensitive ? s : ZQ_LowerCopy(s);
    const std::wstring needle = caseSensitive ? sub : ZQ_LowerCopy(sub);
    int count = 0;
    for (size_t pos = hay.find(needle); pos != std::wstring::npos;
         pos = hay.find(needle, pos + needle.size()))
        ++count;
    return count;
}

// Negative, 0 or positive, as the standard comparison of the texts.
static int ZQ_StrCompare(const std::wstring &s1, const std::wstring &s2, bool caseSensitive = true)
{
    const int r = caseSensitive ? s1.compare(s2) : ZQ_LowerCopy(s1).compare(ZQ_LowerCopy(s2));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// An optional sign, then digits with at most one "."; at least one digit: "." alone is no
// number.
static bool ZQ_IsNumeric(const std::wstring &s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-'))
        ++i;
    if (i == s.size())
        return false;
    bool dot = false;
    bool digit = false;
    for (; i < s.size(); ++i) {
        if (s[i] == L'.') {
            if (dot)
                return false;
            dot = true;
        } else if (iswdigit(s[i])) {
            digit = true;
        } else {
            return false;
        }
    }
    return digit;
}

// True for the empty text and a text of whitespace only.
static bool ZQ_StrIsEmpty(const std::wstring &s)
{
    for (wchar_t c : s) {
        if (!iswspace(c))
            return false;
    }
    return true;
}

// ---------- Replacing and trimming ----------
// An empty from changes nothing. replaceAll replaces every occurrence (the other options then
// count for nothing); else replaceNth (1-based) replaces only that occurrence; else the first
// replaceMax occurrences are replaced (negative: no limit).
static std::wstring ZQ_StrReplace(const std::wstring &s, const std::wstring &from,
                                  const std::wstring &to, bool replaceAll = true,
                                  bool caseSensitive = true, intptr_t replaceNth = 0,
                                  intptr_t replaceMax = 1)
{
    if (from.empty())
        return s;
    if (replaceAll) {
        std::wstring result;
        if (caseSensitive) {
            result = s;
            for (size_t pos = result.find(from); pos != std::wstring::npos;
                 pos = result.find(from, pos + to.size())) {
                result.replace(pos, from.size(), to);
            }
            return result;
        }
        const std::wstring hay = ZQ_LowerCopy(s);
        const std::wstring needle = ZQ_LowerCopy(from);
        size_t last = 0;
        for (size_t pos = hay.find(needle); pos != std::wstring::npos;
             pos = hay.find(needle, last)) {
            result.append(s, last, pos - last);
            result += to;
            last = pos + from.size();
        }
        result.append(s, last, std::wstring::npos);
        return result;
    }
    if (replaceNth >= 1) {
        size_t pos = 0;
        if (replaceNth > 2147483647 || !ZQ_StrNthMatchPos(s, from, static_cast<int>(replaceNth),
                                                           caseSensitive, pos))
            return s;
        std::wstring result(s);
        result.replace(pos, from.size(), to);
        return result;
    }
    long long remaining = replaceMax < 0 ? 2147483647LL : static_cast<long long>(replaceMax);
    std::wstring result(s);
    size_t start = 0;
    while (remaining > 0) {
        const size_t pos = ZQ_StrFindFrom(result, from, start, caseSensitive);
        if (pos == std::wstring::npos)
            break;
        result.replace(pos, from.size(), to);
        start = pos + to.size();
        --remaining;
    }
    return result;
}

// The first occurrence only, case-sensitive; an empty from puts to in front of the text.
static std::wstring ZQ_StrReplaceFirst(const std::wstring &s, const std::wstring &from,
                                       const std::wstring &to)
{
    const size_t pos = s.find(from);
    if (pos == std::wstring::npos)
        return s;
    std::wstring result(s);
    result.replace(pos, from.size(), to);
    return result;
}

// Mode 1 strips the left end, 2 the right end, 3 every space, tab, carriage return and line feed
// anywhere, any other mode both ends.
static std::wstring ZQ_Trim(const std::wstring &s, int mode)
{
    if (mode == 3) {
        std::wstring result;
        result.reserve(s.size());
        for (wchar_t c : s) {
            if (!ZQ_IsTrimSpace(c))
                result += c;
        }
        return result;
    }
    size_t begin = 0;
    size_t end = s.size();
    if (mode != 2) {
        while (begin < end && ZQ_IsTrimSpace(s[begin]))
            ++begin;
    }
    if (mode != 1) {
        while (end > begin && ZQ_IsTrimSpace(s[end - 1]))
            --end;
    }
    return s.substr(begin, end - begin);
}

static std::wstring ZQ_Trim(const std::wstring &s)
{
    return ZQ_Trim(s, 0);
}

// ---------- Text between markers ----------
// Calls piece with every text between a left marker and the next right marker, left to right,
// until it returns false. The markers are searched in lowered copies when not case-sensitive;
// the pieces come from the text itself.
template <typename Piece>
static void ZQ_StrEachBetween(const std::wstring &s, const std::wstring &left,
                              const std::wstring &right, bool caseSensitive, Piece piece)
{
    const std::wstring hay = caseSensitive ? s : ZQ_LowerCopy(s);
    const std::wstring l = caseSensitive ? left : ZQ_LowerCopy(left);
    const std::wstring r = caseSensitive ? right : ZQ_LowerCopy(right);
    size_t pos = 0;
    while (pos < hay.size()) {
        const size_t open = hay.find(l, pos);
        if (open == std::wstring::npos)
            return;
        const size_t begin = open + l.size();
        const size_t close = hay.find(r, begin);
        if (close == std::wstring::npos || !piece(s.substr(begin, close - begin)))
            return;
        pos = close + r.size();
    }
}

// An empty left marker takes the pieces from where the scan stands; both empty give none.
static ZQ_Array ZQ_StrMidT(const std::wstring &s, const std::wstring &left,
                           const std::wstring &right, bool caseSensitive = true)
{
    ZQ_Array pieces;
    if (left.empty() && right.empty())
        return pieces;
    ZQ_StrEachBetween(s, left, right, caseSensitive, [&](const std::wstring &piece) {
        pieces.push_back(ZQ_Any(piece));
        return true;
    });
    return pieces;
}

// The form of the "取中间文本" command: both markers required, at most maxMatches pieces
// (negative: no limit), each trimmed of space, tab, carriage return and line feed when trimEach,
// empty pieces dropped when ignoreEmpty, only the first pair of markers without getAll.
static ZQ_Array ZQ_StrExtractBetweenAll(const std::wstring &s, const std::wstring &left,
                                        const std::wstring &right, bool caseSensitive = false,
                                        bool ignoreEmpty = true, bool getAll = true,
                                        intptr_t maxMatches = -1, bool trimEach = true)
{
    ZQ_Array pieces;
    const size_t cap = maxMatches < 0 ? static_cast<size_t>(2147483647)
                                      : static_cast<size_t>(maxMatches);
    if (left.empty() || right.empty() || cap == 0)
        return pieces;
    ZQ_StrEachBetween(s, left, right, caseSensitive, [&](const std::wstring &text) {
        const std::wstring piece = trimEach ? ZQ_Trim(text, 0) : text;
        if (!piece.empty() || !ignoreEmpty)
            pieces.push_back(ZQ_Any(piece));
        return getAll && pieces.size() < cap;
    });
    return pieces;
}

// The text before the first delimiter; the whole text without one.
static std::wstring ZQ_StrLeftT(const std::wstring &s, const std::wstring &delim,
                                bool caseSensitive = true)
{
    const size_t pos = caseSensitive ? s.find(delim) : ZQ_LowerCopy(s).find(ZQ_LowerCopy(delim));
    return pos == std::wstring::npos ? s : s.substr(0, pos);
}

// The text after the first delimiter; empty without one.
static std::wstring ZQ_StrRightT(const std::wstring &s, const std::wstring &delim,
                                 bool caseSensitive = true)
{
    const size_t pos = caseSensitive ? s.find(delim) : ZQ_LowerCopy(s).find(ZQ_LowerCopy(delim));
    return pos == std::wstring::npos ? std::wstring() : s.substr(pos + delim.size());
}
