// ============================================================
// Variable addresses
// ============================================================

std::wstring ZQ_AddressText(const void *address, bool asHex)
{
    wchar_t buffer[64];
    if (asHex)
        swprintf(buffer, 64, L"0x%p", address);
    else
        swprintf(buffer, 64, L"%llu",
                 static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address)));
    return buffer;
}

// The variable's address: "0x" and hexadecimal digits, or decimal without asHex.
template <typename T> std::wstring ZQ_GetAddress(const T &value, bool asHex = true)
{
    return ZQ_AddressText(static_cast<const void *>(&value), asHex);
}

// The address of element index (of the first element for a negative index); "0x0" for an empty
// array or an index at or beyond the end.
std::wstring ZQ_GetArrayAddress(const std::vector<ZQ_Any> &arr, int index = -1)
{
    if (arr.empty() || (index >= 0 && static_cast<size_t>(index) >= arr.size()))
        return L"0x0";
    return ZQ_AddressText(&arr[index < 0 ? 0 : static_cast<size_t>(index)], true);
}

// The elements' own size plus the vector's; texts and dictionaries they hold are not counted.
int ZQ_GetArrayMemorySize(const std::vector<ZQ_Any> &arr)
{
    const unsigned long long size = sizeof(ZQ_Any) * static_cast<unsigned long long>(arr.size())
        + sizeof(std::vector<ZQ_Any>);
    return size > 2147483647ULL ? 2147483647 : static_cast<int>(size);
}
