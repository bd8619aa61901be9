// ============================================================
// The text of a value (ZQ_ToStr)
// ============================================================
// The numbers as ZQ_Str writes them, except that a floating value always takes "%.15g".
std::wstring ZQ_ToStr(int v)
{
    return ZQ_Str(v);
}
std::wstring ZQ_ToStr(long long v)
{
    return ZQ_Str(v);
}
inline std::wstring ZQ_ToStr(long v)
{
    return ZQ_Str(v);
}
inline std::wstring ZQ_ToStr(unsigned int v)
{
    return ZQ_Str(v);
}
inline std::wstring ZQ_ToStr(unsigned long v)
{
    return ZQ_Str(v);
}
inline std::wstring ZQ_ToStr(unsigned long long v)
{
    return ZQ_Str(v);
}
std::wstring ZQ_ToStr(double v)
{
    wchar_t buffer[64];
    swprintf(buffer, 64, L"%.15g", v);
    return buffer;
}
std::wstring ZQ_ToStr(float v)
{
    return ZQ_Str(v);
}
// A logical value as 真 or 假; without this a bool would print as the integer 1 or 0.
std::wstring ZQ_ToStr(bool v)
{
    return ZQ_Str(v);
}
inline std::wstring ZQ_ToStr(const std::wstring &v)
{
    return v;
}
// A literal would otherwise take the bool form.
inline std::wstring ZQ_ToStr(const wchar_t *v)
{
    return ZQ_Str(v);
}
// Integer, floating ("%.15g"), text, 真/假; a dictionary or no value gives the empty text.
inline std::wstring ZQ_ToStr(const ZQ_Any &v)
{
    switch (v.type) {
    case ZQ_Any::TypeInt:
    case ZQ_Any::TypeDouble:
    case ZQ_Any::TypeString:
    case ZQ_Any::TypeBool:
        return v.toStr();
    default:
        return std::wstring();
    }
}
// Half up to precision decimals: floor(v * 10^precision + 0.5) / 10^precision. A value too large
// to scale has no decimals left to round.
double ZQ_RoundHalfUp(double v, int precision)
{
    const double scale = std::pow(10.0, precision);
    const double scaled = v * scale;
    return std::isfinite(scaled) ? std::floor(scaled + 0.5) / scale : v;
}
// With rounding: rounded half up to precision decimals (0 to 15) and written with exactly that
// many; without it "%.15g".
inline std::wstring ZQ_ToStr(double v, bool rounding, int precision = 2)
{
    if (!rounding)
        return ZQ_ToStr(v);
    if (precision < 0)
        precision = 0;
    if (precision > 15)
        precision = 15;
    const double rounded = ZQ_RoundHalfUp(v, precision);
    wchar_t format[16];
    swprintf(format, 16, L"%%.%df", precision);
    wchar_t buffer[512];
    swprintf(buffer, 512, format, rounded);
    return buffer;
}

// ============================================================
// Numbers from values (ZQ_ToInt, ZQ_ToDouble, ZQ_ToFloat, ZQ_ToLongLong)
// ============================================================
// Texts are read by the C runtime's rules (the leading number, 0 when there is none). Each text
// form also takes a literal, which would otherwise become a logical value. ZQ_ToInt gives the
// width of 整数 (intptr_t: 64 bits in x64 programs, 32 in x86 ones); a text or a number beyond
// that range gives its nearest end for texts, as _wtoi does, and 0 for numbers.
inline intptr_t ZQ_ToInt(const wchar_t *v)
{
    if (!v)
        return 0;
    // wcstoll stops at the first character that is no digit and saturates at the 64-bit range.
    const long long n = std::wcstoll(v, nullptr, 10);
    if (n > static_cast<long long>(INTPTR_MAX))
        return INTPTR_MAX;
    if (n < static_cast<long long>(INTPTR_MIN))
        return INTPTR_MIN;
    return static_cast<intptr_t>(n);
}
inline intptr_t ZQ_ToInt(const std::wstring &v)
{
    return ZQ_ToInt(v.c_str());
}
inline intptr_t ZQ_ToInt(int v)
{
    return v;
}
inline intptr_t ZQ_ToInt(long long v)
{
    return static_cast<intptr_t>(v);
}
// Truncated toward zero; a value outside the range of 整数 (or NaN) gives 0 rather than undefined
// behaviour.
inline intptr_t ZQ_ToInt(double v)
{
    if (sizeof(intptr_t) == 8)
        return v >= -9223372036854775808.0 && v < 9223372036854775808.0 ? static_cast<intptr_t>(v)
                                                                           : 0;
    return v > -2147483649.0 && v < 2147483648.0 ? static_cast<intptr_t>(v) : 0;
}
inline intptr_t ZQ_ToInt(bool v)
{
    return v ? 1 : 0;
}

inline double ZQ_ToDouble(const std::wstring &v)
{
    return _wtof(v.c_str());
}
inline double ZQ_ToDouble(const wchar_t *v)
{
    return v ? _wtof(v) : 0.0;
}
inline double ZQ_ToDouble(int v)
{
    return v;
}
inline double ZQ_ToDouble(double v)
{
    return v;
}
inline double ZQ_ToDouble(bool v)
{
    return v ? 1.0 : 0.0;
}
// Rounded half up to precision decimals when rounding is set.
inline double ZQ_ToDouble(double v, bool rounding, int precision = 2)
{
    return rounding ? ZQ_RoundHalfUp(v, precision) : v;
}
inline double ZQ_ToDouble(const std::wstring &v, bool rounding, int precision = 2)
{
    return ZQ_ToDouble(_wtof(v.c_str()), rounding, precision);
}
inline double ZQ_ToDouble(const wchar_t *v, bool rounding, int precision = 2)
{
    return ZQ_ToDouble(v ? _wtof(v) : 0.0, rounding, precision);
}
inline double ZQ_ToDouble(int v, bool, int = 2)
{
    return v;
}

inline float ZQ_ToFloat(const std::wstring &v)
{
    return static_cast<float>(_wtof(v.c_str()));
}
inline float ZQ_ToFloat(const wchar_t *v)
{
    return v ? static_cast<float>(_wtof(v)) : 0.0f;
}
inline float ZQ_ToFloat(int v)
{
    return static_cast<float>(v);
}
inline float ZQ_ToFloat(bool v)
{
    return v ? 1.0f : 0.0f;
}
inline float ZQ_ToFloat(double v)
{
    return static_cast<float>(v);
}
inline float ZQ_ToFloat(float v)
{
    return v;
}

inline long long ZQ_ToLongLong(const std::wstring &v)
{
    return _wtoi64(v.c_str());
}
inline long long ZQ_ToLongLong(const wchar_t *v)
{
    return v ? _wtoi64(v) : 0;
}
inline long long ZQ_ToLongLong(int v)
{
    return v;
}
inline long long ZQ_ToLongLong(bool v)
{
    return v ? 1 : 0;
}
// Truncated; outside the long long range 0.
inline long long ZQ_ToLongLong(double v)
{
    return v > -9223372036854775808.0 && v < 9223372036854775808.0 ? static_cast<long long>(v) : 0;
}
inline long long ZQ_ToLongLong(long long v)
{
    return v;
}

// A 通用 value (an array element, a dictionary value, a 遍历 element): a number as it is, a
// logical value as 1 or 0, a text as the text forms read it, anything else 0.
inline intptr_t ZQ_ToInt(const ZQ_Any &v)
{
    switch (v.type) {
    case ZQ_Any::TypeInt:
        return ZQ_ToInt(v.toInt64());
    case ZQ_Any::TypeDouble:
        return ZQ_ToInt(v.doubleVal);
    case ZQ_Any::TypeBool:
        return v.boolVal ? 1 : 0;
    case ZQ_Any::TypeString:
        return ZQ_ToInt(v.strVal);
    default:
        return 0;
    }
}
inline double ZQ_ToDouble(const ZQ_Any &v)
{
    switch (v.type) {
    case ZQ_Any::TypeInt:
    case ZQ_Any::TypeDouble:
    case ZQ_Any::TypeBool:
        return v.doubleVal;
    case ZQ_Any::TypeString:
        return ZQ_ToDouble(v.strVal);
    default:
        return 0.0;
    }
}
inline double ZQ_ToDouble(const ZQ_Any &v, bool rounding, int precision = 2)
{
    return ZQ_ToDouble(ZQ_ToDouble(v), rounding, precision);
}
inline float ZQ_ToFloat(const ZQ_Any &v)
{
    return static_cast<float>(ZQ_ToDouble(v));
}
inline long long ZQ_ToLongLong(const ZQ_Any &v)
{
    switch (v.type) {
    case ZQ_Any::TypeInt:
        return v.toInt64();
    case ZQ_Any::TypeDouble:
        return ZQ_ToLongLong(v.doubleVal);
    case ZQ_Any::TypeBool:
        return v.boolVal ? 1 : 0;
    case ZQ_Any::TypeString:
        return ZQ_ToLongLong(v.strVal);
    default:
        return 0;
    }
}

// ============================================================
// Chinese financial numerals (ZQ_ToRMBUpper, ZQ_ToChineseUpper)
// ============================================================
static const wchar_t *const ZQ_UpperDigits[] = {L"\u96F6", L"\u58F9", L"\u8D30", L"\u53C1",
                                                L"\u8086", L"\u4F0D", L"\u9646", L"\u67D2",
                                                L"\u634C", L"\u7396"};

// The integer part (non-negative, already floored) in financial digits: 零 for 0. Groups of four
// digits take 万, 亿, 兆 and, past the 10^16 where those end, the further traditional units 京, 垓,
// 秭, 穰, 沟, 涧, 正, 载; beyond 10^48 a group takes no unit.
std::wstring ZQ_UpperInteger(double value)
{
    static const wchar_t *const units[] = {L"", L"\u62FE", L"\u4F70", L"\u4EDF"};
    static const wchar_t *const groups[] = {L"", L"\u4E07", L"\u4EBF", L"\u5146", L"\u4EAC",
                                            L"\u5793", L"\u79ED", L"\u7A70", L"\u6C9F",
                                            L"\u6DA7", L"\u6B63", L"\u8F7D"};
    if (!(value >= 1.0) || !std::isfinite(value))
        return ZQ_UpperDigits[0];
    wchar_t buffer[400];
    swprintf(buffer, 400, L"%.0f", value);
    const std::wstring digits = buffer;
    const int count = static_cast<int>(digits.size());
    std::wstring text;
    bool pendingZero = false;
    for (int position = count - 1; position >= 0; --position) {
        const int digit = digits[count - 1 - position] - L'0';
        if (digit == 0) {
            if (!text.empty())
                pendingZero = true;
        } else {
            if (pendingZero)
                text += ZQ_UpperDigits[0];
            pendingZero = false;
            text += ZQ_UpperDigits[digit];
            text += units[position % 4];
        }
        if (position > 0 && position % 4 == 0) {
            bool groupUsed = false;
            for (int p = position; p < position + 4 && p < count; ++p)
                groupUsed = groupUsed || digits[count - 1 - p] != L'0';
            const size_t group = static_cast<size_t>(position / 4);
            if (groupUsed && group < sizeof(groups) / sizeof(groups[0]))
                text += groups[group];
        }
    }
    while (text.size() > 0 && text.compare(text.size() - 1, 1, ZQ_UpperDigits[0]) == 0)
        text.erase(text.size() - 1);
    return text.empty() ? std::wstring(ZQ_UpperDigits[0]) : text;
}

// An amount of money: 负 for a negative amount, the yuan, then 角 and 分, or 整 without them.
inline std::wstring ZQ_ToRMBUpper(double value)
{
    const bool negative = value < 0;
    const double amount = std::fabs(value);
    const double yuan = std::floor(amount + 0.000000001);
    const int jiao = static_cast<int>(std::fmod(std::floor((amount - yuan) * 10 + 0.000001), 10.0));
    const int fen = static_cast<int>(std::fmod(std::floor((amount - yuan) * 100 + 0.000001), 10.0));
    std::wstring text;
    // An amount that rounds to nothing is no debt: "零元整", not "负零元整".
    if (negative && (yuan >= 1.0 || jiao > 0 || fen > 0))
        text = L"\u8D1F";
    text += ZQ_UpperInteger(yuan) + L"\u5143";
    if (jiao <= 0 && fen <= 0)
        return text + L"\u6574";
    if (jiao > 0)
        text += std::wstring(ZQ_UpperDigits[jiao]) + L"\u89D2";
    if (fen > 0)
        text += std::wstring(ZQ_UpperDigits[fen]) + L"\u5206";
    return text;
}
inline std::wstring ZQ_ToRMBUpper(const std::wstring &v)
{
    return ZQ_ToRMBUpper(_wtof(v.c_str()));
}
inline std::wstring ZQ_ToRMBUpper(const wchar_t *v)
{
    return ZQ_ToRMBUpper(v ? _wtof(v) : 0.0);
}
inline std::wstring ZQ_ToRMBUpper(int v)
{
    return ZQ_ToRMBUpper(static_cast<double>(v));
}
inline std::wstring ZQ_ToRMBUpper(long long v)
{
    return ZQ_ToRMBUpper(static_cast<double>(v));
}

// A number: the integer part, then 点 and one digit per decimal of its "%.15g" text.
inline std::wstring ZQ_ToChineseUpper(double value)
{
    const double number = std::fabs(value);
    std::wstring text = value < 0 ? L"\u8D1F" : L"";
    text += ZQ_UpperInteger(std::floor(number + 0.000000001));
    wchar_t buffer[64];
    swprintf(buffer, 64, L"%.15g", number);
    const wchar_t *point = wcschr(buffer, L'.');
    if (point) {
        text += L"\u70B9";
        for (const wchar_t *c = point + 1; *c; ++c) {
            if (*c >= L'0' && *c <= L'9')
                text += ZQ_UpperDigits[*c - L'0'];
        }
    }
    return text;
}
inline std::wstring ZQ_ToChineseUpper(const std::wstring &v)
{
    return ZQ_ToChineseUpper(_wtof(v.c_str()));
}
inline std::wstring ZQ_ToChineseUpper(const wchar_t *v)
{
    return ZQ_ToChineseUpper(v ? _wtof(v) : 0.0);
}
inline std::wstring ZQ_ToChineseUpper(int v)
{
    return ZQ_ToChineseUpper(static_cast<double>(v));
}
inline std::wstring ZQ_ToChineseUpper(long long v)
{
    return ZQ_ToChineseUpper(static_cast<double>(v));
}
