// ============================================================
// JSON files
// ============================================================
// JSON objects become dictionaries, arrays dictionaries keyed "0", "1", ...; a scalar root is
// kept under "value". A text that is no JSON, or nests deeper than 512 levels, gives an empty
// dictionary: never a partial result.

bool ZQ_WriteJsonFileEx(const std::wstring &path, const ZQ_Any &data, bool pretty = true)
{
    // The JSON text is built in full before ZQ_WriteFile is called, and the result is that of the
    // write.
    return ZQ_WriteFile(path, ZQ_GenerateJsonFromAny(data, pretty), 65001, 0);
}

// Counts objects and arrays alike. It bounds the recursion, so deeply nested input ends in a parse
// error before it can use up the stack.
static const int ZQ_JsonMaxDepth = 512;

// Moves the caller's cursor past the four blanks JSON allows, and no other Unicode space. May
// leave p at end, so callers test p < end before reading.
static void ZQ_JsonSkipSpace2(const wchar_t *&p, const wchar_t *end)
{
    while (p < end && (*p == L' ' || *p == L'\t' || *p == L'\r' || *p == L'\n'))
        ++p;
}

// The value 0 to 15 of a hex digit in either case, or -1 for any other character: 'b' gives 1 + 10
// = 11.
static int ZQ_JsonHexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// A string at p (on its opening quote).
static std::wstring ZQ_JsonParseStr2(const wchar_t *&p, const wchar_t *end, bool &ok)
{
    std::wstring out;
    if (p >= end || *p != L'"') {
        ok = false;
        return out;
    }
    ++p;
    // On success p ends just behind the closing quote. On failure ok turns false and the text
    // gathered so far is returned, so callers must test ok before using it.
    while (p < end) {
        const wchar_t c = *p++;
        if (c == L'"')
            return out;
        if (c != L'\\') {
            out += c;
            continue;
        }
        if (p >= end)
            break;
        const wchar_t e = *p++;
        switch (e) {
        case L'"':
        case L'\\':
        case L'/':
            out += e;
            break;
        case L'b':
            out += L'\b';
            break;
        case L'f':
            out += L'\f';
            break;
        case L'n':
            out += L'\n';
            break;
        case L'r':
            out += L'\r';
            break;
        case L't':
            out += L'\t';
            break;
        case L'u': {
            // Checked up front so that the four reads below stay inside the text.
            if (end - p < 4) {
                ok = false;
                return out;
            }
            unsigned int unit = 0;
            for (int i = 0; i < 4; ++i) {
                const int digit = ZQ_JsonHexDigit(*p++);
                if (digit < 0) {
                    ok = false;
                    return out;
                }
                unit = unit * 16 + static_cast<unsigned int>(digit);
            }
            out += static_cast<wchar_t>(unit);
            break;
        }
        default:
            ok = false;
            return out;
        }
    }
    ok = false; // no closing quote
    return out;
}

// The dictionaries that were arrays in the text, for callers that keep the difference (the
// value itself has no array type); null when nobody asks.
typedef std::vector<const void *> ZQ_JsonArrayList;

// Declared ahead because values and containers parse each other recursively.
static ZQ_Any ZQ_JsonParseValue2(const wchar_t *&p, const wchar_t *end, bool &ok, int depth,
                                 ZQ_JsonArrayList *arrays);

static ZQ_Any ZQ_JsonParseArr2(const wchar_t *&p, const wchar_t *end, bool &ok, int depth,
                               ZQ_JsonArrayList *arrays)
{
    ZQ_Any list = ZQ_NewDictAny();
    ++p; // [
    ZQ_JsonSkipSpace2(p, end);
    if (p < end && *p == L']') {
        ++p;
        // An array is noted only once it closes, so inner arrays come before the one that holds
        // them. The pointer serves as identity and owns nothing: it is good only while the parsed
        // value keeps that dictionary alive.
        if (arrays)
            arrays->push_back(list.mapPtr.get());
        return list;
    }
    // [7,8] becomes "0" -> 7 and "1" -> 8. After a comma a value must follow: in "[1,]" the next
    // round meets the bracket, which starts no value, and the parse fails.
    for (size_t index = 0; ok; ++index) {
        const ZQ_Any value = ZQ_JsonParseValue2(p, end, ok, depth, arrays);
        if (!ok)
            break;
        (*list.mapPtr)[std::to_wstring(index)] = value;
        ZQ_JsonSkipSpace2(p, end);
        if (p < end && *p == L',') {
            ++p;
            continue;
        }
        if (p < end && *p == L']') {
            ++p;
            if (arrays)
                arrays->push_back(list.mapPtr.get());
            return list;
        }
        ok = false;
    }
    return ZQ_Any();
}

static ZQ_Any ZQ_JsonParseObj2(const wchar_t *&p, const wchar_t *end, bool &ok, int depth,
                               ZQ_JsonArrayList *arrays)
{
    ZQ_Any object = ZQ_NewDictAny();
    ++p; // {
    ZQ_JsonSkipSpace2(p, end);
    if (p < end && *p == L'}') {
        ++p;
        return object;
    }
    // Each round reads one key, colon and value. A comma leads back to the key, so "{"a":1,}"
    // fails on the missing quote. A key given twice keeps its last value.
    while (ok) {
        ZQ_JsonSkipSpace2(p, end);
        const std::wstring key = ZQ_JsonParseStr2(p, end, ok);
        if (!ok)
            break;
        ZQ_JsonSkipSpace2(p, end);
        if (p >= end || *p != L':') {
            ok = false;
            break;
        }
        ++p;
        const ZQ_Any value = ZQ_JsonParseValue2(p, end, ok, depth, arrays);
        if (!ok)
            break;
        (*object.mapPtr)[key] = value;
        ZQ_JsonSkipSpace2(p, end);
        if (p < end && *p == L',') {
            ++p;
            continue;
        }
        if (p < end && *p == L'}') {
            ++p;
            return object;
        }
        ok = false;
    }
    return ZQ_Any();
}

// A number: "-"? digits ("." digits)? (e|E (+|-)? digits)?. Integers within the range of int
// stay integers; everything else is floating.
static ZQ_Any ZQ_JsonParseNumber2(const wchar_t *&p, const wchar_t *end, bool &ok)
{
    const wchar_t *start = p;
    // Skips a run of digits and tells whether there was at least one, which rejects "-", "1." and
    // "1e".
    const auto digits = [&] {
        const wchar_t *first = p;
        while (p < end && *p >= L'0' && *p <= L'9')
            ++p;
        return p > first;
    };
    if (p < end && *p == L'-')
        ++p;
    bool integral = true;
    if (!digits()) {
        ok = false;
        return ZQ_Any();
    }
    if (p < end && *p == L'.') {
        ++p;
        integral = false;
        if (!digits()) {
            ok = false;
            return ZQ_Any();
        }
    }
    if (p < end && (*p == L'e' || *p == L'E')) {
        ++p;
        integral = false;
        if (p < end && (*p == L'+' || *p == L'-'))
            ++p;
        if (!digits()) {
            ok = false;
            return ZQ_Any();
        }
    }
    // wcstod gets a copy of just the characters accepted above, so it can't read on into forms
    // JSON lacks, such as hex.
    const std::wstring token(start, p);
    const double value = wcstod(token.c_str(), NULL);
    // The range is tested before the cast, as converting a double that doesn't fit an int is
    // undefined. 2147483647 stays an int, 2147483648 becomes a double, and so does 1.0 because of
    // its point.
    if (integral && value >= -2147483648.0 && value <= 2147483647.0)
        return ZQ_Any(static_cast<int>(value));
    return ZQ_Any(value);
}

// Moves p only on a full match, so a misspelt word is reported at its first letter. What follows
// isn't looked at: in "truex" the caller trips over the x.
static bool ZQ_JsonWord(const wchar_t *&p, const wchar_t *end, const wchar_t *word)
{
    const size_t n = wcslen(word);
    if (static_cast<size_t>(end - p) < n || wcsncmp(p, word, n) != 0)
        return false;
    p += n;
    return true;
}

// Picks the parser by the first character. All of them share the cursor p and the flag ok, which
// they only ever clear; once it is false, the returned value means nothing.
static ZQ_Any ZQ_JsonParseValue2(const wchar_t *&p, const wchar_t *end, bool &ok, int depth,
                                 ZQ_JsonArrayList *arrays)
{
    ZQ_JsonSkipSpace2(p, end);
    if (p >= end) {
        ok = false;
        return ZQ_Any();
    }
    switch (*p) {
    case L'{':
    case L'[':
        // The root has depth 0, so the 512th nested container arrives with 511 and passes, while
        // the 513th arrives with 512 and is refused.
        if (depth >= ZQ_JsonMaxDepth) {
            ok = false;
            return ZQ_Any();
        }
        return *p == L'{' ? ZQ_JsonParseObj2(p, end, ok, depth + 1, arrays)
                          : ZQ_JsonParseArr2(p, end, ok, depth + 1, arrays);
    case L'"':
        return ZQ_Any(ZQ_JsonParseStr2(p, end, ok));
    case L't':
        if (ZQ_JsonWord(p, end, L"true"))
            return ZQ_Any(true);
        break;
    case L'f':
        if (ZQ_JsonWord(p, end, L"false"))
            return ZQ_Any(false);
        break;
    case L'n':
        if (ZQ_JsonWord(p, end, L"null"))
            return ZQ_Any();
        break;
    default:
        return ZQ_JsonParseNumber2(p, end, ok);
    }
    ok = false;
    return ZQ_Any();
}

// The one JSON parser of the program. The root as written (a scalar stays a scalar); on a text
// that is no JSON false, with *errorAt the offset where reading stopped. arrays, when given,
// receives the dictionaries that were arrays.
bool ZQ_JsonParseText(const std::wstring &jsonText, ZQ_Any &root, size_t *errorAt,
                      ZQ_JsonArrayList *arrays)
{
    const wchar_t *begin = jsonText.data();
    const wchar_t *p = begin;
    const wchar_t *end = p + jsonText.size();
    bool ok = true;
    root = ZQ_JsonParseValue2(p, end, ok, 0, arrays);
    if (ok) {
        ZQ_JsonSkipSpace2(p, end);
        // Only blanks may follow the root: "1 2" fails here with the offset 2.
        ok = p == end;
    }
    if (!ok) {
        root = ZQ_Any();
        if (errorAt)
            *errorAt = static_cast<size_t>(p - begin);
    }
    return ok;
}

// Callers always get a dictionary, so empty text, invalid text and "{}" look the same here.
// ZQ_JsonParseText tells them apart.
ZQ_Any ZQ_ParseJsonToAny(const std::wstring &jsonText)
{
    if (jsonText.empty())
        return ZQ_NewDictAny();
    ZQ_Any root;
    if (!ZQ_JsonParseText(jsonText, root, NULL, NULL))
        return ZQ_NewDictAny();
    // An array root passes too, being a dictionary already. Only scalars get wrapped: 42 becomes
    // "value" -> 42.
    if (root.type == ZQ_Any::TypeDict)
        return root;
    ZQ_Any wrapped = ZQ_NewDictAny();
    (*wrapped.mapPtr)[L"value"] = root;
    return wrapped;
}

// A missing file gives an empty dictionary, just as invalid content does.
ZQ_Any ZQ_ReadJsonFileEx(const std::wstring &path)
{
    if (path.empty() || !ZQ_FileExists(path))
        return ZQ_NewDictAny();
    return ZQ_ParseJsonToAny(ZQ_ReadFile(path, 65001, true, true));
}
