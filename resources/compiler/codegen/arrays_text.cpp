// ============================================================
// Arrays: splitting texts and joining elements
// ============================================================

static std::wstring ZQ_TrimSplitPart(const std::wstring &part)
{
    const size_t first = part.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return std::wstring();
    const size_t last = part.find_last_not_of(L" \t\r\n");
    return part.substr(first, last - first + 1);
}

// The parts of str between the occurrences of delim. With trimWhitespace each part loses outer
// spaces, tabs and line breaks; with ignoreEmpty empty parts are dropped; with maxParts above 0
// the last part holds the rest of the text. An empty text gives no part, an empty delim the
// whole text as its one part.
std::vector<ZQ_Any> ZQ_StrSplit(const std::wstring &str, const std::wstring &delim = L",",
                                int maxParts = 0, bool trimWhitespace = false,
                                bool ignoreEmpty = false)
{
    std::vector<ZQ_Any> parts;
    if (str.empty())
        return parts;
    const auto keep = [&](std::wstring part) {
        if (trimWhitespace)
            part = ZQ_TrimSplitPart(part);
        if (!(ignoreEmpty && part.empty()))
            parts.push_back(ZQ_Any(part));
    };
    size_t start = 0;
    if (!delim.empty()) {
        size_t at;
        while ((maxParts <= 0 || parts.size() + 1 < static_cast<size_t>(maxParts))
               && (at = str.find(delim, start)) != std::wstring::npos) {
            keep(str.substr(start, at - start));
            start = at + delim.size();
        }
    }
    keep(str.substr(start));
    return parts;
}

// The elements' texts with delim between them.
std::wstring ZQ_ArrayJoin(const std::vector<ZQ_Any> &arr, const std::wstring &delim)
{
    std::wstring out;
    for (size_t i = 0; i < arr.size(); ++i) {
        if (i > 0)
            out += delim;
        out += arr[i].toStr();
    }
    return out;
}
