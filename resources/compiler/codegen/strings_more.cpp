// ============================================================
// Further string functions
// ============================================================
static std::wstring ZQ_TrimLeft(const std::wstring &s)
{
    return ZQ_Trim(s, 1);
}

static std::wstring ZQ_TrimRight(const std::wstring &s)
{
    return ZQ_Trim(s, 2);
}

// Case changes work code unit by code unit.
static std::wstring ZQ_ToUpper(const std::wstring &s)
{
    std::wstring result(s);
    for (wchar_t &c : result)
        c = static_cast<wchar_t>(towupper(c));
    return result;
}

static std::wstring ZQ_ToLower(const std::wstring &s)
{
    return ZQ_LowerCopy(s);
}

// The first code unit upper-cased, the rest unchanged.
static std::wstring ZQ_StrCapitalize(const std::wstring &s)
{
    std::wstring result(s);
    if (!result.empty())
        result[0] = static_cast<wchar_t>(towupper(result[0]));
    return result;
}

// Each word's first code unit upper-cased, its others lower-cased; words are separated by
// whitespace.
static std::wstring ZQ_StrTitle(const std::wstring &s)
{
    std::wstring result(s);
    bool wordStart = true;
    for (wchar_t &c : result) {
        if (iswspace(c)) {
            wordStart = true;
            continue;
        }
        c = static_cast<wchar_t>(wordStart ? towupper(c) : towlower(c));
        wordStart = false;
    }
    return result;
}

// Texts too long to build come back empty: nothing here throws.
static const size_t ZQ_STR_MAX_BUILT = 0x7FFFFFFF;

static std::wstring ZQ_StrRepeat(const std::wstring &s, int count)
{
    if (count <= 0 || s.empty())
        return std::wstring();
    if (s.size() > ZQ_STR_MAX_BUILT / static_cast<size_t>(count))
        return std::wstring();
    try {
        std::wstring result;
        result.reserve(s.size() * static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            result += s;
        return result;
    } catch (...) {
        return std::wstring();
    }
}

// Adds exactly padCount copies of padChar's first character (a space when padChar is empty) in
// front, or behind without leftPad. padCount is the number added, not a width.
static std::wstring ZQ_StrPad(const std::wstring &s, int padCount, const std::wstring &padChar = L" ",
                              bool leftPad = true)
{
    if (padCount <= 0)
        return s;
    if (static_cast<size_t>(padCount) > ZQ_STR_MAX_BUILT - s.size())
        return s;
    try {
        const std::wstring fill(static_cast<size_t>(padCount), padChar.empty() ? L' ' : padChar[0]);
        return leftPad ? fill + s : s + fill;
    } catch (...) {
        return s;
    }
}

static std::wstring ZQ_StrReverse(const std::wstring &s)
{
    return std::wstring(s.rbegin(), s.rend());
}

// pos is clamped to the text.
static std::wstring ZQ_StrInsert(const std::wstring &s, int pos, const std::wstring &text)
{
    const size_t at = pos < 0 ? 0 : (static_cast<size_t>(pos) > s.size() ? s.size()
                                                                          : static_cast<size_t>(pos));
    std::wstring result(s);
    result.insert(at, text);
    return result;
}

// Removes len code units from pos (fewer at the end); unchanged for a pos outside the text or a
// len of 0 or less.
static std::wstring ZQ_StrDelete(const std::wstring &s, int pos, int len = 1)
{
    if (pos < 0 || static_cast<size_t>(pos) >= s.size() || len <= 0)
        return s;
    std::wstring result(s);
    result.erase(static_cast<size_t>(pos), static_cast<size_t>(len));
    return result;
}

// "%s", "%d" and "%f" each take the next argument's text (the letter only marks a slot), "%%"
// is one "%", other "%" pairs stay. Nothing is touched after the fifth argument, "%%" included.
static std::wstring ZQ_StrFormat(const std::wstring &fmt, const ZQ_Any &a1 = ZQ_Any(),
                                 const ZQ_Any &a2 = ZQ_Any(), const ZQ_Any &a3 = ZQ_Any(),
                                 const ZQ_Any &a4 = ZQ_Any(), const ZQ_Any &a5 = ZQ_Any())
{
    const ZQ_Any *args[5] = {&a1, &a2, &a3, &a4, &a5};
    std::wstring result;
    result.reserve(fmt.size());
    int used = 0;
    size_t i = 0;
    while (i < fmt.size() && used < 5) {
        const wchar_t c = fmt[i];
        if (c != L'%') {
            result += c;
            ++i;
            continue;
        }
        if (i + 1 == fmt.size())
            break;
        const wchar_t next = fmt[i + 1];
        if (next == L's' || next == L'd' || next == L'f')
            result += args[used++]->toStr();
        else if (next == L'%')
            result += L'%';
        else
            result.append(fmt, i, 2);
        i += 2;
    }
    result.append(fmt, i, std::wstring::npos);
    return result;
}
