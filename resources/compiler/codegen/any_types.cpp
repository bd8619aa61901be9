// ============================================================
// Type words and emptiness of values
// ============================================================
// The word 取类型 gives is the Z++ type keyword of the value: the one a declaration of a
// variable holding it would use.

inline std::wstring ZQ_GetTypeName(int)
{
    return L"整数";
}
inline std::wstring ZQ_GetTypeName(long long)
{
    return L"长整数";
}
inline std::wstring ZQ_GetTypeName(double)
{
    return L"小数";
}
inline std::wstring ZQ_GetTypeName(float)
{
    return L"单浮点";
}
inline std::wstring ZQ_GetTypeName(bool)
{
    return L"逻辑";
}
inline std::wstring ZQ_GetTypeName(const std::wstring &)
{
    return L"文本";
}
inline std::wstring ZQ_GetTypeName(const wchar_t *)
{
    return L"文本";
}
inline std::wstring ZQ_GetTypeName(const std::vector<ZQ_Any> &)
{
    return L"数组";
}
inline std::wstring ZQ_GetTypeName(const ZQ_ByteArray &)
{
    return L"字节集";
}
inline std::wstring ZQ_GetTypeName(const ZQ_Any &value)
{
    switch (value.type) {
    case ZQ_Any::TypeInt:
        return L"整数";
    case ZQ_Any::TypeDouble:
        return L"小数";
    case ZQ_Any::TypeString:
        return L"文本";
    case ZQ_Any::TypeBool:
        return L"逻辑";
    case ZQ_Any::TypeDict:
        return L"字典";
    default:
        return L"空";
    }
}

// Empty: no value, an empty text, an empty array, byte set or dictionary. A number or a truth
// value is a value, whatever it is.
inline bool ZQ_IsEmpty(const ZQ_Any &value)
{
    switch (value.type) {
    case ZQ_Any::TypeNone:
        return true;
    case ZQ_Any::TypeString:
        return value.strVal.empty();
    case ZQ_Any::TypeDict:
        return !value.mapPtr || value.mapPtr->empty();
    default:
        return false;
    }
}
// Numbers are written out so that a literal 0 is a number, not a null text pointer.
inline bool ZQ_IsEmpty(int)
{
    return false;
}
inline bool ZQ_IsEmpty(long long)
{
    return false;
}
inline bool ZQ_IsEmpty(double)
{
    return false;
}
inline bool ZQ_IsEmpty(bool)
{
    return false;
}
inline bool ZQ_IsEmpty(const std::wstring &text)
{
    return text.empty();
}
inline bool ZQ_IsEmpty(const wchar_t *text)
{
    return text == nullptr || *text == L'\0';
}
inline bool ZQ_IsEmpty(const std::vector<ZQ_Any> &values)
{
    return values.empty();
}
inline bool ZQ_IsEmpty(const ZQ_ByteArray &bytes)
{
    return bytes.data.empty();
}

// 到逻辑: a number is true when it is not zero, a text when it is not empty; a dictionary when it
// holds something, an empty value never.
inline bool ZQ_ToBool(const ZQ_Any &value)
{
    switch (value.type) {
    case ZQ_Any::TypeNone:
        return false;
    case ZQ_Any::TypeString:
        return !value.strVal.empty();
    case ZQ_Any::TypeDict:
        return value.mapPtr && !value.mapPtr->empty();
    case ZQ_Any::TypeBool:
        return value.boolVal;
    default:
        return value.doubleVal != 0;
    }
}
