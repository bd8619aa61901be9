// ============================================================
// Byte arrays: comparison, search, replacement and splitting
// ============================================================

// The first match of pattern at or after from; npos when none (or the pattern is empty).
static size_t ZqFindBytes(const ZQ_ByteArray &bytes, const ZQ_ByteArray &pattern, size_t from)
{
    if (pattern.empty() || pattern.size() > bytes.size() || from > bytes.size() - pattern.size())
        return static_cast<size_t>(-1);
    const auto at = std::search(bytes.data.begin() + static_cast<std::ptrdiff_t>(from),
                                bytes.data.end(), pattern.data.begin(), pattern.data.end());
    return at == bytes.data.end() ? static_cast<size_t>(-1)
                                  : static_cast<size_t>(at - bytes.data.begin());
}

// The difference of the first differing bytes (without caseSensitive A-Z count as a-z), else of
// the sizes.
intptr_t ZQ_ByteArrayCompare(const ZQ_ByteArray &b1, const ZQ_ByteArray &b2,
                             bool caseSensitive = true)
{
    const size_t common = std::min(b1.size(), b2.size());
    for (size_t i = 0; i < common; ++i) {
        int x = b1[i];
        int y = b2[i];
        if (!caseSensitive) {
            if (x >= 'A' && x <= 'Z')
                x += 'a' - 'A';
            if (y >= 'A' && y <= 'Z')
                y += 'a' - 'A';
        }
        if (x != y)
            return x - y;
    }
    return static_cast<intptr_t>(b1.size()) - static_cast<intptr_t>(b2.size());
}

bool ZQ_ByteArrayEquals(const ZQ_ByteArray &b1, const ZQ_ByteArray &b2)
{
    return b1 == b2;
}

// The first match at or after start (a negative start counts as 0), or with reverse the last
// match that starts at or after start; -1 when there is none.
intptr_t ZQ_ByteArrayFind(const ZQ_ByteArray &bytes, const ZQ_ByteArray &pattern,
                          intptr_t start = 0, bool reverse = false)
{
    const size_t from = ZqByteCount(start);
    const size_t none = static_cast<size_t>(-1);
    size_t found = ZqFindBytes(bytes, pattern, from);
    if (reverse && found != none) {
        for (size_t next = ZqFindBytes(bytes, pattern, found + 1); next != none;
             next = ZqFindBytes(bytes, pattern, next + 1))
            found = next;
    }
    return found == none ? -1 : static_cast<intptr_t>(found);
}

// Start positions of the matches without overlap, at most maxCount when it is above 0.
std::vector<ZQ_Any> ZQ_ByteArrayFindAll(const ZQ_ByteArray &bytes, const ZQ_ByteArray &pattern,
                                        intptr_t maxCount = 0)
{
    std::vector<ZQ_Any> positions;
    const size_t none = static_cast<size_t>(-1);
    for (size_t at = ZqFindBytes(bytes, pattern, 0); at != none;
         at = ZqFindBytes(bytes, pattern, at + pattern.size())) {
        if (maxCount > 0 && positions.size() >= static_cast<size_t>(maxCount))
            break;
        positions.push_back(ZQ_Any(static_cast<long long>(at)));
    }
    return positions;
}

bool ZQ_ByteArrayContains(const ZQ_ByteArray &bytes, const ZQ_ByteArray &pattern)
{
    return ZQ_ByteArrayFind(bytes, pattern) >= 0;
}

intptr_t ZQ_ByteArrayCount(const ZQ_ByteArray &bytes, const ZQ_ByteArray &pattern,
                           bool allowOverlap = false)
{
    intptr_t count = 0;
    const size_t none = static_cast<size_t>(-1);
    for (size_t at = ZqFindBytes(bytes, pattern, 0); at != none;
         at = ZqFindBytes(bytes, pattern, at + (allowOverlap ? 1 : pattern.size())))
        ++count;
    return count;
}

bool ZQ_ByteArrayStartsWith(const ZQ_ByteArray &bytes, const ZQ_ByteArray &prefix)
{
    return prefix.size() <= bytes.size()
        && std::equal(prefix.data.begin(), prefix.data.end(), bytes.data.begin());
}

bool ZQ_ByteArrayEndsWith(const ZQ_ByteArray &bytes, const ZQ_ByteArray &suffix)
{
    return suffix.size() <= bytes.size()
        && std::equal(suffix.data.begin(), suffix.data.end(),
                      bytes.data.end() - static_cast<std::ptrdiff_t>(suffix.size()));
}

// Matches replaced from left to right without overlap, at most maxCount when it is above 0; a
// copy for an empty find.
ZQ_ByteArray ZQ_ByteArrayReplace(const ZQ_ByteArray &bytes, const ZQ_ByteArray &find,
                                 const ZQ_ByteArray &replace, intptr_t maxCount = 0)
{
    ZQ_ByteArray out;
    const size_t none = static_cast<size_t>(-1);
    try {
        size_t done = 0;
        intptr_t replaced = 0;
        for (size_t at = ZqFindBytes(bytes, find, 0);
             at != none && (maxCount <= 0 || replaced < maxCount);
             at = ZqFindBytes(bytes, find, at + find.size())) {
            out.data.insert(out.data.end(), bytes.data.begin() + static_cast<std::ptrdiff_t>(done),
                            bytes.data.begin() + static_cast<std::ptrdiff_t>(at));
            out.append(replace);
            done = at + find.size();
            ++replaced;
        }
        out.data.insert(out.data.end(), bytes.data.begin() + static_cast<std::ptrdiff_t>(done),
                        bytes.data.end());
    } catch (...) {
        out.data.clear();
    }
    return out;
}

// The parts between the delimiters, each as upper-case hexadecimal text (an array element holds
// no byte array; 十六进制到字节集 turns a part back). Empty parts are kept; with maxCount above 0
// there are at most that many parts, the last holding the rest; an empty delimiter gives the
// whole array as one part.
std::vector<ZQ_Any> ZQ_ByteArraySplit(const ZQ_ByteArray &bytes, const ZQ_ByteArray &delimiter,
                                      intptr_t maxCount = 0)
{
    std::vector<ZQ_Any> parts;
    const size_t none = static_cast<size_t>(-1);
    size_t from = 0;
    for (size_t at = ZqFindBytes(bytes, delimiter, 0); at != none;
         at = ZqFindBytes(bytes, delimiter, at + delimiter.size())) {
        if (maxCount > 0 && parts.size() + 1 >= static_cast<size_t>(maxCount))
            break;
        parts.push_back(ZQ_Any(ZqHexOfBytes(bytes.ptr() + from, at - from, true)));
        from = at + delimiter.size();
    }
    parts.push_back(ZQ_Any(ZqHexOfBytes(bytes.ptr() + from, bytes.size() - from, true)));
    return parts;
}
