// ============================================================
// Arrays: search, count, unique, sort
// ============================================================
// Elements are mostly compared by their texts: the integer 1, the floating 1.0 and the text "1"
// are equal here.
#include <set>

// Without fuzzy: an element of the same kind and payload, or with the same text. With fuzzy: an
// element whose text contains the value's text or lies within it.
bool ZQ_ArrayContains(const std::vector<ZQ_Any> &arr, const ZQ_Any &val, bool fuzzy = false)
{
    const std::wstring text = val.toStr();
    for (const ZQ_Any &e : arr) {
        const std::wstring own = e.toStr();
        if (fuzzy) {
            if (own.find(text) != std::wstring::npos || text.find(own) != std::wstring::npos)
                return true;
            continue;
        }
        if (e.type == val.type) {
            switch (e.type) {
            case ZQ_Any::TypeString:
                if (e.strVal == val.strVal)
                    return true;
                break;
            case ZQ_Any::TypeInt:
            case ZQ_Any::TypeDouble:
                if (e.doubleVal == val.doubleVal)
                    return true;
                break;
            case ZQ_Any::TypeBool:
                if (e.boolVal == val.boolVal)
                    return true;
                break;
            default:
                break;
            }
        }
        if (own == text)
            return true;
    }
    return false;
}

// The first index from startIndex (negative counts as 0) whose text equals the value's; -1.
int ZQ_ArrayFind(const std::vector<ZQ_Any> &arr, const ZQ_Any &val, int startIndex = 0)
{
    const std::wstring text = val.toStr();
    for (size_t i = startIndex < 0 ? 0 : static_cast<size_t>(startIndex); i < arr.size(); ++i) {
        if (arr[i].toStr() == text)
            return static_cast<int>(i);
    }
    return -1;
}

int ZQ_ArrayCount(const std::vector<ZQ_Any> &arr, const ZQ_Any &value)
{
    const std::wstring text = value.toStr();
    int count = 0;
    for (const ZQ_Any &e : arr) {
        if (e.toStr() == text)
            ++count;
    }
    return count;
}

// Keeps the first element of each distinct text, in order.
void ZQ_ArrayUnique(std::vector<ZQ_Any> &arr)
{
    std::set<std::wstring> seen;
    std::vector<ZQ_Any> kept;
    for (const ZQ_Any &e : arr) {
        if (seen.insert(e.toStr()).second)
            kept.push_back(e);
    }
    arr.swap(kept);
}

// Whether a comes before b: by kind (none, integer, floating, text, logical, dictionary), then
// numbers by value (NaN after every other number) and texts by code units; logical values and
// dictionaries are equal among themselves.
static bool ZQ_ArrayLess(const ZQ_Any &a, const ZQ_Any &b)
{
    if (a.type != b.type)
        return a.type < b.type;
    if (a.type == ZQ_Any::TypeInt || a.type == ZQ_Any::TypeDouble) {
        const bool aNan = a.doubleVal != a.doubleVal;
        const bool bNan = b.doubleVal != b.doubleVal;
        if (aNan || bNan)
            return !aNan && bNan;
        return a.doubleVal < b.doubleVal;
    }
    if (a.type == ZQ_Any::TypeString)
        return a.strVal < b.strVal;
    return false;
}

void ZQ_ArraySort(std::vector<ZQ_Any> &arr, bool ascending = true)
{
    if (ascending)
        std::sort(arr.begin(), arr.end(), ZQ_ArrayLess);
    else
        std::sort(arr.begin(), arr.end(),
                  [](const ZQ_Any &a, const ZQ_Any &b) { return ZQ_ArrayLess(b, a); });
}
