// ============================================================
// Byte arrays: creation and editing
// ============================================================
// Sizes, positions and counts are pointer-sized integers; a negative size or count counts as 0.
// A byte given as an integer uses its low 8 bits. Nothing here throws: a size that cannot be had
// gives an empty array (or leaves the array as it was).

static size_t ZqByteCount(intptr_t n)
{
    return n < 0 ? 0 : static_cast<size_t>(n);
}

static unsigned char ZqLowByte(intptr_t value)
{
    return static_cast<unsigned char>(value & 0xFF);
}

// The array of n bytes of fill; false (and an empty array) when the memory cannot be had.
bool ZqSizedBytes(ZQ_ByteArray &bytes, size_t n, unsigned char fill)
{
    try {
        bytes.data.assign(n, fill);
        return true;
    } catch (...) {
        bytes.data.clear();
        bytes.data.shrink_to_fit();
        return false;
    }
}

// The range [start, start + length) of the delete and fill functions: a negative start counts
// as 0, a negative or too long length reaches the end; false when start is at or past the end.
static bool ZqByteRange(size_t size, intptr_t start, intptr_t length, size_t &from, size_t &count)
{
    from = ZqByteCount(start);
    if (from >= size)
        return false;
    count = size - from;
    if (length >= 0 && static_cast<size_t>(length) < count)
        count = static_cast<size_t>(length);
    return true;
}

// A position that may count from the end (-1 the last byte); false when out of range.
static bool ZqBytePosition(size_t size, intptr_t index, size_t &at)
{
    if (index < 0) {
        if (static_cast<size_t>(-(index + 1)) >= size)
            return false;
        at = size - static_cast<size_t>(-(index + 1)) - 1;
        return true;
    }
    if (static_cast<size_t>(index) >= size)
        return false;
    at = static_cast<size_t>(index);
    return true;
}

ZQ_ByteArray ZQ_CreateByteArray(intptr_t size, intptr_t fillValue = 0)
{
    ZQ_ByteArray bytes;
    ZqSizedBytes(bytes, ZqByteCount(size), ZqLowByte(fillValue));
    return bytes;
}

intptr_t ZQ_ByteArrayLength(const ZQ_ByteArray &bytes)
{
    return static_cast<intptr_t>(bytes.size());
}

bool ZQ_ByteArrayIsEmpty(const ZQ_ByteArray &bytes)
{
    return bytes.empty();
}

void ZQ_ByteArrayClear(ZQ_ByteArray &bytes)
{
    bytes.clear();
}

// Grows or shrinks; new bytes hold the fill byte. A size that cannot be had leaves the array.
void ZQ_ByteArrayResize(ZQ_ByteArray &bytes, intptr_t newSize, intptr_t fillValue = 0)
{
    try {
        bytes.data.resize(ZqByteCount(newSize), ZqLowByte(fillValue));
    } catch (...) {
    }
}

intptr_t ZQ_ByteArrayGetByte(const ZQ_ByteArray &bytes, intptr_t index)
{
    size_t at = 0;
    return ZqBytePosition(bytes.size(), index, at) ? bytes[at] : 0;
}

bool ZQ_ByteArraySetByte(ZQ_ByteArray &bytes, intptr_t index, intptr_t value)
{
    size_t at = 0;
    if (!ZqBytePosition(bytes.size(), index, at))
        return false;
    bytes[at] = ZqLowByte(value);
    return true;
}

void ZQ_ByteArrayAppendByte(ZQ_ByteArray &bytes, intptr_t byteValue, intptr_t count = 1)
{
    try {
        bytes.data.insert(bytes.data.end(), ZqByteCount(count), ZqLowByte(byteValue));
    } catch (...) {
    }
}

void ZQ_ByteArrayAppend(ZQ_ByteArray &target, const ZQ_ByteArray &source)
{
    try {
        target.data.insert(target.data.end(), source.data.begin(), source.data.end());
    } catch (...) {
    }
}

ZQ_ByteArray ZQ_ByteArrayMerge(const ZQ_ByteArray &first, const ZQ_ByteArray &second)
{
    ZQ_ByteArray joined;
    try {
        joined.data.reserve(first.size() + second.size());
        joined.data = first.data;
        joined.data.insert(joined.data.end(), second.data.begin(), second.data.end());
    } catch (...) {
        joined.data.clear();
    }
    return joined;
}

// Inserts at pos clamped to 0 .. size.
void ZQ_ByteArrayInsert(ZQ_ByteArray &target, intptr_t pos, const ZQ_ByteArray &source)
{
    const size_t at = std::min(ZqByteCount(pos), target.size());
    try {
        target.data.insert(target.data.begin() + static_cast<std::ptrdiff_t>(at),
                           source.data.begin(), source.data.end());
    } catch (...) {
    }
}

void ZQ_ByteArrayDelete(ZQ_ByteArray &bytes, intptr_t start, intptr_t length = -1)
{
    size_t from = 0;
    size_t count = 0;
    if (!ZqByteRange(bytes.size(), start, length, from, count))
        return;
    const auto first = bytes.data.begin() + static_cast<std::ptrdiff_t>(from);
    bytes.data.erase(first, first + static_cast<std::ptrdiff_t>(count));
}

void ZQ_ByteArrayFill(ZQ_ByteArray &bytes, intptr_t value, intptr_t start = 0, intptr_t length = -1)
{
    size_t from = 0;
    size_t count = 0;
    if (!ZqByteRange(bytes.size(), start, length, from, count))
        return;
    std::fill_n(bytes.data.begin() + static_cast<std::ptrdiff_t>(from), count, ZqLowByte(value));
}

// The bytes [from, from + count), count already within the array.
static ZQ_ByteArray ZqByteSlice(const ZQ_ByteArray &bytes, size_t from, size_t count)
{
    ZQ_ByteArray part;
    try {
        part.data.assign(bytes.data.begin() + static_cast<std::ptrdiff_t>(from),
                         bytes.data.begin() + static_cast<std::ptrdiff_t>(from + count));
    } catch (...) {
        part.data.clear();
    }
    return part;
}

// A negative start counts from the end (at least 0); a negative length leaves out that many
// bytes less one at the end (-1 reaches the end, -2 leaves out the last byte).
ZQ_ByteArray ZQ_ByteArrayMid(const ZQ_ByteArray &bytes, intptr_t start, intptr_t length = -1)
{
    const intptr_t size = static_cast<intptr_t>(bytes.size());
    if (start < 0)
        start = start < -size ? 0 : size + start;
    if (start >= size)
        return ZQ_ByteArray();
    if (length < 0)
        length = length < -size ? 0 : size - start + length + 1;
    if (length <= 0)
        return ZQ_ByteArray();
    if (length > size - start)
        length = size - start;
    return ZqByteSlice(bytes, static_cast<size_t>(start), static_cast<size_t>(length));
}

ZQ_ByteArray ZQ_ByteArrayLeft(const ZQ_ByteArray &bytes, intptr_t length)
{
    return ZqByteSlice(bytes, 0, std::min(ZqByteCount(length), bytes.size()));
}

ZQ_ByteArray ZQ_ByteArrayRight(const ZQ_ByteArray &bytes, intptr_t length)
{
    const size_t count = std::min(ZqByteCount(length), bytes.size());
    return ZqByteSlice(bytes, bytes.size() - count, count);
}

ZQ_ByteArray ZQ_ByteArrayReverse(const ZQ_ByteArray &bytes)
{
    ZQ_ByteArray reversed = ZqByteSlice(bytes, 0, bytes.size());
    std::reverse(reversed.data.begin(), reversed.data.end());
    return reversed;
}

ZQ_ByteArray ZQ_ByteArrayCopy(const ZQ_ByteArray &bytes)
{
    return ZqByteSlice(bytes, 0, bytes.size());
}

// Without the byte at both ends.
ZQ_ByteArray ZQ_ByteArrayTrim(const ZQ_ByteArray &bytes, intptr_t byteValue = 0)
{
    const unsigned char b = ZqLowByte(byteValue);
    size_t from = 0;
    size_t to = bytes.size();
    while (from < to && bytes[from] == b)
        ++from;
    while (to > from && bytes[to - 1] == b)
        --to;
    return ZqByteSlice(bytes, from, to - from);
}

// count copies one after another; empty for a count of 0 or less and for a size that cannot be
// had (size times count beyond what memory can address included).
ZQ_ByteArray ZQ_ByteArrayRepeat(const ZQ_ByteArray &bytes, intptr_t count)
{
    ZQ_ByteArray repeated;
    const size_t times = ZqByteCount(count);
    if (times == 0 || bytes.empty() || times > repeated.data.max_size() / bytes.size())
        return repeated;
    try {
        repeated.data.reserve(bytes.size() * times);
        for (size_t i = 0; i < times; ++i)
            repeated.data.insert(repeated.data.end(), bytes.data.begin(), bytes.data.end());
    } catch (...) {
        repeated.data.clear();
        repeated.data.shrink_to_fit();
    }
    return repeated;
}
