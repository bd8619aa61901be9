// ============================================================
// Numbers with ZQ_Any, ZQ_Str and text concatenation
// ============================================================
// Division and remainder of two integers: truncating as C++ does, 0 for a zero divisor (as the
// division of ZQ_Any values and ZQ_Mod give), and no trap for the one quotient that overflows
// (the smallest value divided by -1 wraps to itself; its remainder is 0).
template <typename A, typename B>
constexpr auto ZQ_IntDiv(A a, B b) -> decltype(a / b)
{
    using R = decltype(a / b);
    return b == 0 ? R(0) : b == -1 ? R(0ULL - static_cast<unsigned long long>(a)) : R(a / b);
}
template <typename A, typename B>
constexpr auto ZQ_IntMod(A a, B b) -> decltype(a % b)
{
    using R = decltype(a % b);
    return b == 0 || b == -1 ? R(0) : R(a % b);
}
// The remainder of ZQ_Any values: floating (fmod) when either side is floating, else the
// integer one, 0 for a zero divisor as the division gives.
ZQ_Any operator%(const ZQ_Any &a, const ZQ_Any &b)
{
    if (a.type == ZQ_Any::TypeDouble || b.type == ZQ_Any::TypeDouble)
        return ZQ_Any(std::fmod(a.doubleVal, b.doubleVal));
    if (b.intVal == 0 || b.intVal == -1)
        return ZQ_Any(0);
    return ZQ_Any(a.intVal % b.intVal);
}
// The remainder when either side is floating: fmod, on a ZQ_Any by its operator.
inline double ZQ_FloatMod(double a, double b)
{
    return std::fmod(a, b);
}
inline ZQ_Any ZQ_FloatMod(const ZQ_Any &a, const ZQ_Any &b)
{
    return a % b;
}
// A plain number on either side of a ZQ_Any keeps the number's type: int on toInt(), long long
// (intptr_t of 64-bit programs) on toInt64(), double on toDouble(). A zero divisor gives 0.
int operator+(int a, const ZQ_Any &b)
{
    return ZQ_Any::wrapInt(static_cast<long long>(a) + b.toInt());
}
int operator-(int a, const ZQ_Any &b)
{
    return ZQ_Any::wrapInt(static_cast<long long>(a) - b.toInt());
}
int operator*(int a, const ZQ_Any &b)
{
    return ZQ_Any::wrapInt(static_cast<long long>(a) * b.toInt());
}
int operator/(int a, const ZQ_Any &b)
{
    return b.toInt() == 0 ? 0 : ZQ_Any::wrapInt(static_cast<long long>(a) / b.toInt());
}
int operator+(const ZQ_Any &a, int b)
{
    return ZQ_Any::wrapInt(static_cast<long long>(a.toInt()) + b);
}
int operator-(const ZQ_Any &a, int b)
{
    return ZQ_Any::wrapInt(static_cast<long long>(a.toInt()) - b);
}
int operator*(const ZQ_Any &a, int b)
{
    return ZQ_Any::wrapInt(static_cast<long long>(a.toInt()) * b);
}
int operator/(const ZQ_Any &a, int b)
{
    return b == 0 ? 0 : ZQ_Any::wrapInt(static_cast<long long>(a.toInt()) / b);
}

// 64-bit arithmetic wraps as the 32-bit one does; the smallest value divided by -1 gives itself.
inline long long ZQ_AnyWrap64(unsigned long long v)
{
    return static_cast<long long>(v);
}
inline long long ZQ_AnyDiv64(long long a, long long d)
{
    if (d == 0)
        return 0;
    if (d == -1)
        return ZQ_AnyWrap64(0ULL - static_cast<unsigned long long>(a));
    return a / d;
}
inline long long operator+(long long a, const ZQ_Any &b)
{
    return ZQ_AnyWrap64(static_cast<unsigned long long>(a) + b.toInt64());
}
inline long long operator-(long long a, const ZQ_Any &b)
{
    return ZQ_AnyWrap64(static_cast<unsigned long long>(a) - b.toInt64());
}
inline long long operator*(long long a, const ZQ_Any &b)
{
    return ZQ_AnyWrap64(static_cast<unsigned long long>(a) * b.toInt64());
}
inline long long operator/(long long a, const ZQ_Any &b)
{
    return ZQ_AnyDiv64(a, b.toInt64());
}
inline long long operator+(const ZQ_Any &a, long long b)
{
    return ZQ_AnyWrap64(static_cast<unsigned long long>(a.toInt64()) + b);
}
inline long long operator-(const ZQ_Any &a, long long b)
{
    return ZQ_AnyWrap64(static_cast<unsigned long long>(a.toInt64()) - b);
}
inline long long operator*(const ZQ_Any &a, long long b)
{
    return ZQ_AnyWrap64(static_cast<unsigned long long>(a.toInt64()) * b);
}
inline long long operator/(const ZQ_Any &a, long long b)
{
    return ZQ_AnyDiv64(a.toInt64(), b);
}

double operator+(double a, const ZQ_Any &b)
{
    return a + b.toDouble();
}
double operator-(double a, const ZQ_Any &b)
{
    return a - b.toDouble();
}
double operator*(double a, const ZQ_Any &b)
{
    return a * b.toDouble();
}
double operator/(double a, const ZQ_Any &b)
{
    return b.toDouble() == 0 ? 0 : a / b.toDouble();
}
double operator+(const ZQ_Any &a, double b)
{
    return a.toDouble() + b;
}
double operator-(const ZQ_Any &a, double b)
{
    return a.toDouble() - b;
}
double operator*(const ZQ_Any &a, double b)
{
    return a.toDouble() * b;
}
double operator/(const ZQ_Any &a, double b)
{
    return b == 0 ? 0 : a.toDouble() / b;
}

// ---------- Text of values ----------
std::wstring ZQ_Str(const std::wstring &s)
{
    return s;
}
std::wstring ZQ_Str(const wchar_t *s)
{
    return s ? std::wstring(s) : std::wstring();
}
std::wstring ZQ_Str(int v)
{
    wchar_t buffer[32];
    swprintf(buffer, 32, L"%d", v);
    return buffer;
}
std::wstring ZQ_Str(long long v)
{
    wchar_t buffer[32];
    swprintf(buffer, 32, L"%lld", v);
    return buffer;
}
// The other integer types, so that no integer argument is ambiguous.
inline std::wstring ZQ_Str(long v)
{
    return ZQ_Str(static_cast<long long>(v));
}
inline std::wstring ZQ_Str(unsigned int v)
{
    return ZQ_Str(static_cast<long long>(v));
}
inline std::wstring ZQ_Str(unsigned long v)
{
    return ZQ_Str(static_cast<long long>(v));
}
inline std::wstring ZQ_Str(unsigned long long v)
{
    wchar_t buffer[32];
    swprintf(buffer, 32, L"%llu", v);
    return buffer;
}
// At most 15 significant digits: 3.14 prints as "3.14", 0.1 + 0.2 as "0.3".
static std::wstring ZQ_FormatDouble(double v)
{
    wchar_t buffer[64];
    swprintf(buffer, 64, L"%.15g", v);
    return buffer;
}
std::wstring ZQ_Str(double v)
{
    return ZQ_FormatDouble(v);
}
std::wstring ZQ_Str(float v)
{
    wchar_t buffer[64];
    swprintf(buffer, 64, L"%.9g", static_cast<double>(v));
    return buffer;
}
std::wstring ZQ_Str(bool v)
{
    return v ? L"\u771F" : L"\u5047";
}
std::wstring ZQ_Str(const ZQ_Any &v)
{
    return v.toStr();
}
std::wstring ZQ_AnyToString(const ZQ_Any &v)
{
    return v.toStr();
}

// ---------- Joining texts ----------
std::wstring operator+(const std::wstring &a, const ZQ_Any &b)
{
    return a + b.toStr();
}
std::wstring operator+(const ZQ_Any &a, const std::wstring &b)
{
    return a.toStr() + b;
}
// A wide literal after a value: without this, the literal could become either a text or a value.
inline std::wstring operator+(const ZQ_Any &a, const wchar_t *b)
{
    return a.toStr() + (b ? b : L"");
}
std::wstring operator+(const std::wstring &a, const std::string &b)
{
    return a + Utf8ToWide(b);
}
std::wstring operator+(const std::string &a, const std::wstring &b)
{
    return Utf8ToWide(a) + b;
}
std::wstring operator+(const wchar_t *a, const std::string &b)
{
    return std::wstring(a ? a : L"") + Utf8ToWide(b);
}
std::wstring operator+(const std::string &a, const wchar_t *b)
{
    return Utf8ToWide(a) + (b ? b : L"");
}

// A text ending in ".exe" or ".dll", or already holding "+0x", is the start of a module-offset
// expression: adding a number to it appends the number as a hexadecimal offset.
static bool ZQ_IsModuleExprChainLhs(const std::wstring &lhs)
{
    if (lhs.empty())
        return false;
    if (lhs.size() >= 4) {
        std::wstring tail = lhs.substr(lhs.size() - 4);
        for (wchar_t &c : tail) {
            if (c >= L'A' && c <= L'Z')
                c = static_cast<wchar_t>(c - L'A' + L'a');
        }
        if (tail == L".exe" || tail == L".dll")
            return true;
    }
    return lhs.find(L"+0x") != std::wstring::npos || lhs.find(L"+0X") != std::wstring::npos;
}

// "game.exe" + 4096 gives "game.exe+0x1000"; "count: " + 5 gives "count: 5". The offset is
// pointer-sized: in a 32-bit program -1 gives "+0xFFFFFFFF".
static std::wstring ZQ_WStringPlusInt64(const std::wstring &lhs, long long rhs)
{
    wchar_t buffer[48];
    if (ZQ_IsModuleExprChainLhs(lhs))
        swprintf(buffer, 48, L"+0x%llX",
                 static_cast<unsigned long long>(
                     static_cast<uintptr_t>(static_cast<intptr_t>(rhs))));
    else
        swprintf(buffer, 48, L"%lld", rhs);
    return lhs + buffer;
}

// A text and an integer join in 32-bit and 64-bit programs alike: int is intptr_t in 32-bit
// programs, long long in 64-bit ones.
std::wstring operator+(const std::wstring &a, long long b)
{
    return ZQ_WStringPlusInt64(a, b);
}
std::wstring operator+(long long a, const std::wstring &b)
{
    return ZQ_Str(a) + b;
}
std::wstring operator+(const std::wstring &a, int b)
{
    return ZQ_WStringPlusInt64(a, b);
}
std::wstring operator+(int a, const std::wstring &b)
{
    return ZQ_Str(a) + b;
}
std::wstring operator+(const std::wstring &a, double b)
{
    return a + ZQ_Str(b);
}
std::wstring operator+(double a, const std::wstring &b)
{
    return ZQ_Str(a) + b;
}
