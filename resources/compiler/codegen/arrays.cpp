// ============================================================
// Arrays: length, access, change
// ============================================================
// Indexes are 0-based; ZQ_ArrayGet, ZQ_ArraySet and ZQ_ArraySwap also take negative ones,
// counted from the end (-1 is the last element).

int ZQ_ArrayLen(const std::vector<ZQ_Any> &arr)
{
    return static_cast<int>(arr.size());
}

// The length of a text value, 1 for any other value.
int ZQ_ArrayLen(const ZQ_Any &val)
{
    return val.type == ZQ_Any::TypeString ? static_cast<int>(val.strVal.size()) : 1;
}

int ZQ_ArrayLen(const std::wstring &str)
{
    return static_cast<int>(str.size());
}

int ZQ_ArrayLen(const wchar_t *str)
{
    return str ? static_cast<int>(wcslen(str)) : 0;
}

// A negative index counted from the end; -1 when it stays outside.
static long long ZQ_ArrayIndex(size_t size, int index)
{
    const long long i = index < 0 ? static_cast<long long>(size) + index : index;
    return i >= 0 && static_cast<size_t>(i) < size ? i : -1;
}

// The character at index of a text value; any other value (or an index outside) itself.
ZQ_Any ZQ_ArrayGet(const ZQ_Any &val, int index)
{
    if (val.type == ZQ_Any::TypeString && index >= 0
        && static_cast<size_t>(index) < val.strVal.size())
        return ZQ_Any(std::wstring(1, val.strVal[index]));
    return val;
}

// The character at index as a text, or the empty text.
ZQ_Any ZQ_ArrayGet(const std::wstring &str, int index)
{
    if (index >= 0 && static_cast<size_t>(index) < str.size())
        return ZQ_Any(std::wstring(1, str[index]));
    return ZQ_Any(std::wstring());
}

ZQ_Any ZQ_ArrayGet(const wchar_t *str, int index)
{
    return ZQ_ArrayGet(std::wstring(str ? str : L""), index);
}

ZQ_Any ZQ_ArrayGet(const std::vector<ZQ_Any> &arr, int index, const ZQ_Any &defaultVal)
{
    const long long i = ZQ_ArrayIndex(arr.size(), index);
    return i < 0 ? defaultVal : arr[static_cast<size_t>(i)];
}

ZQ_Any ZQ_ArrayGet(const std::vector<ZQ_Any> &arr, int index)
{
    return ZQ_ArrayGet(arr, index, ZQ_Any());
}

ZQ_Any ZQ_ArrayGet3(const std::vector<ZQ_Any> &arr, int index, const ZQ_Any &defaultVal)
{
    return ZQ_ArrayGet(arr, index, defaultVal);
}

// A row of a two-dimensional array and a plane of a three-dimensional one, so that b[1][0]
// reads as the element reads do; outside the array an empty one.
const std::vector<ZQ_Any> &ZQ_ArrayGet(const ZQ_Array2D &arr, int index)
{
    static const std::vector<ZQ_Any> none;
    const long long i = ZQ_ArrayIndex(arr.size(), index);
    return i < 0 ? none : arr[static_cast<size_t>(i)];
}

const ZQ_Array2D &ZQ_ArrayGet(const ZQ_Array3D &arr, int index)
{
    static const ZQ_Array2D none;
    const long long i = ZQ_ArrayIndex(arr.size(), index);
    return i < 0 ? none : arr[static_cast<size_t>(i)];
}

// What an element assignment stores into: the element itself for an index inside the array
// (negative ones counted from the end, as reads count them), else a scratch value of this
// thread, emptied first, whose writes go nowhere. So a[5] = 1 on a two-element array changes
// nothing, as the read of a[5] gives the empty value; and b[1][0] = 5 stores into the row.
ZQ_Any &ZQ_ArrayAt(std::vector<ZQ_Any> &arr, int index)
{
    static thread_local ZQ_Any outside;
    const long long i = ZQ_ArrayIndex(arr.size(), index);
    if (i >= 0)
        return arr[static_cast<size_t>(i)];
    outside = ZQ_Any();
    return outside;
}

std::vector<ZQ_Any> &ZQ_ArrayAt(ZQ_Array2D &arr, int index)
{
    static thread_local std::vector<ZQ_Any> outside;
    const long long i = ZQ_ArrayIndex(arr.size(), index);
    if (i >= 0)
        return arr[static_cast<size_t>(i)];
    outside.clear();
    return outside;
}

ZQ_Array2D &ZQ_ArrayAt(ZQ_Array3D &arr, int index)
{
    static thread_local ZQ_Array2D outside;
    const long long i = ZQ_ArrayIndex(arr.size(), index);
    if (i >= 0)
        return arr[static_cast<size_t>(i)];
    outside.clear();
    return outside;
}

// A value that is no array (a text, a 通用 value, an element of a one-dimensional array): its
// elements are read-only, so a store into one goes nowhere.
ZQ_Any &ZQ_ArrayAt(ZQ_Any &, int)
{
    static thread_local ZQ_Any nowhere;
    nowhere = ZQ_Any();
    return nowhere;
}

ZQ_Any &ZQ_ArrayAt(std::wstring &, int)
{
    static thread_local ZQ_Any nowhere;
    nowhere = ZQ_Any();
    return nowhere;
}

// Grows the array to index + 1 (new places empty) when the index lies beyond the end; a
// negative index still before the start does nothing.
void ZQ_ArraySet(std::vector<ZQ_Any> &arr, int index, const ZQ_Any &value)
{
    const long long i = index < 0 ? static_cast<long long>(arr.size()) + index : index;
    if (i < 0)
        return;
    try {
        if (static_cast<size_t>(i) >= arr.size())
            arr.resize(static_cast<size_t>(i) + 1);
        arr[static_cast<size_t>(i)] = value;
    } catch (...) {
    }
}

void ZQ_ArrayPush(std::vector<ZQ_Any> &arr, const ZQ_Any &v1)
{
    arr.push_back(v1);
}
void ZQ_ArrayPush(std::vector<ZQ_Any> &arr, const ZQ_Any &v1, const ZQ_Any &v2)
{
    arr.insert(arr.end(), {v1, v2});
}
void ZQ_ArrayPush(std::vector<ZQ_Any> &arr, const ZQ_Any &v1, const ZQ_Any &v2, const ZQ_Any &v3)
{
    arr.insert(arr.end(), {v1, v2, v3});
}
void ZQ_ArrayPush(std::vector<ZQ_Any> &arr, const ZQ_Any &v1, const ZQ_Any &v2, const ZQ_Any &v3,
                  const ZQ_Any &v4)
{
    arr.insert(arr.end(), {v1, v2, v3, v4});
}
void ZQ_ArrayPush(std::vector<ZQ_Any> &arr, const ZQ_Any &v1, const ZQ_Any &v2, const ZQ_Any &v3,
                  const ZQ_Any &v4, const ZQ_Any &v5)
{
    arr.insert(arr.end(), {v1, v2, v3, v4, v5});
}
void ZQ_ArrayPush(std::vector<ZQ_Any> &arr, const ZQ_Any &v1, const ZQ_Any &v2, const ZQ_Any &v3,
                  const ZQ_Any &v4, const ZQ_Any &v5, const ZQ_Any &v6)
{
    arr.insert(arr.end(), {v1, v2, v3, v4, v5, v6});
}
void ZQ_ArrayPush(std::vector<ZQ_Any> &arr, const ZQ_Any &v1, const ZQ_Any &v2, const ZQ_Any &v3,
                  const ZQ_Any &v4, const ZQ_Any &v5, const ZQ_Any &v6, const ZQ_Any &v7)
{
    arr.insert(arr.end(), {v1, v2, v3, v4, v5, v6, v7});
}
void ZQ_ArrayPush(std::vector<ZQ_Any> &arr, const ZQ_Any &v1, const ZQ_Any &v2, const ZQ_Any &v3,
                  const ZQ_Any &v4, const ZQ_Any &v5, const ZQ_Any &v6, const ZQ_Any &v7,
                  const ZQ_Any &v8)
{
    arr.insert(arr.end(), {v1, v2, v3, v4, v5, v6, v7, v8});
}
void ZQ_ArrayPush(std::vector<ZQ_Any> &arr, const ZQ_Any &v1, const ZQ_Any &v2, const ZQ_Any &v3,
                  const ZQ_Any &v4, const ZQ_Any &v5, const ZQ_Any &v6, const ZQ_Any &v7,
                  const ZQ_Any &v8, const ZQ_Any &v9)
{
    arr.insert(arr.end(), {v1, v2, v3, v4, v5, v6, v7, v8, v9});
}
void ZQ_ArrayPush(std::vector<ZQ_Any> &arr, const ZQ_Any &v1, const ZQ_Any &v2, const ZQ_Any &v3,
                  const ZQ_Any &v4, const ZQ_Any &v5, const ZQ_Any &v6, const ZQ_Any &v7,
                  const ZQ_Any &v8, const ZQ_Any &v9, const ZQ_Any &v10)
{
    arr.insert(arr.end(), {v1, v2, v3, v4, v5, v6, v7, v8, v9, v10});
}

// Removes and returns the last element; the empty value for an empty array.
ZQ_Any ZQ_ArrayPop(std::vector<ZQ_Any> &arr)
{
    if (arr.empty())
        return ZQ_Any();
    ZQ_Any last = arr.back();
    arr.pop_back();
    return last;
}

// Inserts before index when 0 <= index <= size.
void ZQ_ArrayInsert(std::vector<ZQ_Any> &arr, int index, const ZQ_Any &val)
{
    if (index >= 0 && static_cast<size_t>(index) <= arr.size())
        arr.insert(arr.begin() + index, val);
}

// Removes count elements from index (fewer at the end).
void ZQ_ArrayRemove(std::vector<ZQ_Any> &arr, int index, int count = 1)
{
    if (count <= 0 || index < 0 || static_cast<size_t>(index) >= arr.size())
        return;
    const size_t end = std::min(arr.size(), static_cast<size_t>(index) + static_cast<size_t>(count));
    arr.erase(arr.begin() + index, arr.begin() + static_cast<std::ptrdiff_t>(end));
}

void ZQ_ArrayClear(std::vector<ZQ_Any> &arr)
{
    arr.clear();
}

ZQ_Any ZQ_ArrayFirst(const std::vector<ZQ_Any> &arr, const ZQ_Any &defaultVal = ZQ_Any())
{
    return arr.empty() ? defaultVal : arr.front();
}

ZQ_Any ZQ_ArrayLast(const std::vector<ZQ_Any> &arr, const ZQ_Any &defaultVal = ZQ_Any())
{
    return arr.empty() ? defaultVal : arr.back();
}

// length elements from start (a negative start counts as 0, a negative length means to the end).
std::vector<ZQ_Any> ZQ_ArraySlice(const std::vector<ZQ_Any> &arr, int start, int length = -1)
{
    const size_t from = start < 0 ? 0 : static_cast<size_t>(start);
    if (from >= arr.size())
        return std::vector<ZQ_Any>();
    const size_t left = arr.size() - from;
    const size_t count = length < 0 || static_cast<size_t>(length) > left ? left
                                                                        : static_cast<size_t>(length);
    return std::vector<ZQ_Any>(arr.begin() + static_cast<std::ptrdiff_t>(from),
                               arr.begin() + static_cast<std::ptrdiff_t>(from + count));
}

std::vector<ZQ_Any> ZQ_ArrayConcat(const std::vector<ZQ_Any> &arr1, const std::vector<ZQ_Any> &arr2)
{
    std::vector<ZQ_Any> joined(arr1);
    joined.insert(joined.end(), arr2.begin(), arr2.end());
    return joined;
}

std::vector<ZQ_Any> ZQ_ArrayCopy(const std::vector<ZQ_Any> &arr)
{
    return arr;
}

void ZQ_ArrayReverse(std::vector<ZQ_Any> &arr)
{
    std::reverse(arr.begin(), arr.end());
}

// A negative count overwrites every element; otherwise the array becomes count copies.
void ZQ_ArrayFill(std::vector<ZQ_Any> &arr, const ZQ_Any &value, int count = -1)
{
    if (count < 0) {
        std::fill(arr.begin(), arr.end(), value);
        return;
    }
    try {
        arr.assign(static_cast<size_t>(count), value);
    } catch (...) {
        arr.clear();
    }
}

void ZQ_ArraySwap(std::vector<ZQ_Any> &arr, int i, int j)
{
    const long long a = ZQ_ArrayIndex(arr.size(), i);
    const long long b = ZQ_ArrayIndex(arr.size(), j);
    if (a >= 0 && b >= 0)
        std::swap(arr[static_cast<size_t>(a)], arr[static_cast<size_t>(b)]);
}

// 数组过滤 and 数组映射 take the user's function by address (&函数名): a function of one value,
// whatever its parameter and result types (a name that also has other overloads picks this one).
template <typename R, typename A>
std::vector<ZQ_Any> ZQ_ArrayFilter(const std::vector<ZQ_Any> &arr, R (*keep)(A))
{
    std::vector<ZQ_Any> result;
    if (!keep)
        return result;
    for (const ZQ_Any &item : arr) {
        if (ZQ_ToBool(ZQ_Any(keep(item))))
            result.push_back(item);
    }
    return result;
}

template <typename R, typename A>
std::vector<ZQ_Any> ZQ_ArrayMap(const std::vector<ZQ_Any> &arr, R (*convert)(A))
{
    std::vector<ZQ_Any> result;
    if (!convert)
        return result;
    result.reserve(arr.size());
    for (const ZQ_Any &item : arr)
        result.push_back(ZQ_Any(convert(item)));
    return result;
}
