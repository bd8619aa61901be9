// [section 23] value conversions other than the text of a value: not written yet

// ============================================================
// The text of a value (ZQ_ToStr)
// ============================================================
// The numbers as ZQ_Str writes them, except that a floating value always takes "%.15g".
inline std::wstring ZQ_ToStr(int v)
{
    return ZQ_Str(v);
}
inline std::wstring ZQ_ToStr(long long v)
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
inline std::wstring ZQ_ToStr(double v)
{
    wchar_t buffer[64];
    swprintf(buffer, 64, L"%.15g", v);
    return buffer;
}
inline std::wstring ZQ_ToStr(float v)
{
    return ZQ_Str(v);
}
// A logical value as 真 or 假; without this a bool would print as the integer 1 or 0.
inline std::wstring ZQ_ToStr(bool v)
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
    const double scale = std::pow(10.0, precision);
    const double scaled = v * scale;
    // A value too large to scale has no decimals left to round.
    const double rounded = std::isfinite(scaled) ? std::floor(scaled + 0.5) / scale : v;
    wchar_t format[16];
    swprintf(format, 16, L"%%.%df", precision);
    wchar_t buffer[512];
    swprintf(buffer, 512, format, rounded);
    return buffer;
}
