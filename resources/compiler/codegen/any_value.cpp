// ============================================================
// ZQ_Any: the value of the "any" type
// ============================================================
// A tagged value: which payload counts is told by type. Integers, floating numbers and logical
// values also fill the numeric payloads of the other two kinds, and boolVal is the truth of
// every kind, so a value can be read as any kind without a check. Integers beyond the range of
// int keep their exact value in doubleVal (intVal then holds the low 32 bits). Copies of a
// dictionary share its map.
struct ZQ_Any {
    enum Type { TypeNone, TypeInt, TypeDouble, TypeString, TypeBool, TypeDict };

    Type type;
    int intVal;
    double doubleVal;
    std::wstring strVal;
    bool boolVal;
    std::shared_ptr<std::map<std::wstring, ZQ_Any>> mapPtr;

    ZQ_Any() : type(TypeNone), intVal(0), doubleVal(0), boolVal(false) {}
    ZQ_Any(int v) : type(TypeInt), intVal(v), doubleVal(v), boolVal(v != 0) {}
    // intptr_t is long long in 64-bit programs; 32-bit programs take 64-bit results here too.
    ZQ_Any(long long v)
        : type(TypeInt)
        , intVal(static_cast<int>(v))
        , doubleVal(static_cast<double>(v))
        , boolVal(v != 0)
    {
    }
    // The other integer types, so that no integer argument is ambiguous.
    ZQ_Any(long v) : ZQ_Any(static_cast<long long>(v)) {}
    ZQ_Any(unsigned int v) : ZQ_Any(static_cast<long long>(v)) {}
    ZQ_Any(unsigned long v) : ZQ_Any(static_cast<long long>(v)) {}
    ZQ_Any(unsigned long long v)
        : type(TypeInt)
        , intVal(static_cast<int>(v))
        , doubleVal(static_cast<double>(v))
        , boolVal(v != 0)
    {
    }
    ZQ_Any(double v) : type(TypeDouble), intVal(truncToInt(v)), doubleVal(v), boolVal(v != 0) {}
    ZQ_Any(const std::wstring &v)
        : type(TypeString), intVal(0), doubleVal(0), strVal(v), boolVal(!v.empty())
    {
    }
    ZQ_Any(const wchar_t *v)
        : type(TypeString), intVal(0), doubleVal(0), strVal(v ? v : L""), boolVal(v && *v)
    {
    }
    ZQ_Any(bool v) : type(TypeBool), intVal(v ? 1 : 0), doubleVal(v ? 1.0 : 0.0), boolVal(v) {}

    int toInt() const { return intVal; }
    double toDouble() const { return doubleVal; }
    // The integer value without the int limit: the exact integer of an integer value, a floating
    // value truncated toward zero (clamped to the 64-bit range), 0 for the other kinds.
    long long toInt64() const
    {
        if (type != TypeInt && type != TypeDouble && type != TypeBool)
            return 0;
        if (doubleVal != doubleVal)
            return 0;
        if (doubleVal >= 9223372036854775807.0)
            return 9223372036854775807LL;
        if (doubleVal <= -9223372036854775807.0 - 1.0)
            return -9223372036854775807LL - 1;
        return static_cast<long long>(doubleVal);
    }

    std::wstring toStr() const
    {
        wchar_t buffer[64];
        switch (type) {
        case TypeInt:
            if (doubleVal == static_cast<double>(intVal))
                swprintf(buffer, 64, L"%d", intVal);
            else
                swprintf(buffer, 64, L"%lld", toInt64());
            return buffer;
        case TypeDouble:
            swprintf(buffer, 64, L"%.15g", doubleVal);
            return buffer;
        case TypeString:
            return strVal;
        case TypeBool:
            return boolVal ? L"\u771F" : L"\u5047";
        case TypeDict:
            return L"[\u5B57\u5178]";
        default:
            return std::wstring();
        }
    }

    // A text when either side is a text; else floating when either side is floating; else the
    // integer sum. Adding two values is always this operator, never a text-joining one.
    ZQ_Any operator+(const ZQ_Any &other) const
    {
        if (type == TypeString || other.type == TypeString)
            return ZQ_Any(toStr() + other.toStr());
        if (type == TypeDouble || other.type == TypeDouble)
            return ZQ_Any(doubleVal + other.doubleVal);
        return ZQ_Any(wrapInt(static_cast<long long>(intVal) + other.intVal));
    }
    ZQ_Any operator-(const ZQ_Any &other) const
    {
        if (type == TypeDouble || other.type == TypeDouble)
            return ZQ_Any(doubleVal - other.doubleVal);
        return ZQ_Any(wrapInt(static_cast<long long>(intVal) - other.intVal));
    }
    ZQ_Any operator*(const ZQ_Any &other) const
    {
        if (type == TypeDouble || other.type == TypeDouble)
            return ZQ_Any(doubleVal * other.doubleVal);
        return ZQ_Any(wrapInt(static_cast<long long>(intVal) * other.intVal));
    }
    // Floating division follows IEEE rules; integer division by 0 gives 0.
    ZQ_Any operator/(const ZQ_Any &other) const
    {
        if (type == TypeDouble || other.type == TypeDouble)
            return ZQ_Any(doubleVal / other.doubleVal);
        if (other.intVal == 0)
            return ZQ_Any(0);
        return ZQ_Any(wrapInt(static_cast<long long>(intVal) / other.intVal));
    }

    // The compound assignments (+=, -=, *=, /=) by the operators above. Only on a variable or an
    // element: on a temporary copy, such as a read of a dictionary entry, the change would be
    // lost, and the build says so instead.
    ZQ_Any &operator+=(const ZQ_Any &other) &
    {
        return *this = *this + other;
    }
    ZQ_Any &operator-=(const ZQ_Any &other) &
    {
        return *this = *this - other;
    }
    ZQ_Any &operator*=(const ZQ_Any &other) &
    {
        return *this = *this * other;
    }
    ZQ_Any &operator/=(const ZQ_Any &other) &
    {
        return *this = *this / other;
    }

    // The truth of every kind, for the conditions of 如果 and 当, 非 and 且 / 或.
    explicit operator bool() const { return boolVal; }

    // One more or one less: an integer stays an integer, a floating value floating; a logical
    // value counts as 1 or 0.
    ZQ_Any &operator++() & { return *this = *this + ZQ_Any(1); }
    ZQ_Any &operator--() & { return *this = *this - ZQ_Any(1); }
    ZQ_Any operator++(int) &
    {
        ZQ_Any before = *this;
        ++*this;
        return before;
    }
    ZQ_Any operator--(int) &
    {
        ZQ_Any before = *this;
        --*this;
        return before;
    }

    // Found only beside a ZQ_Any operand, so that no other pair of types is compared or
    // negated through a conversion to ZQ_Any.
    friend ZQ_Any operator-(const ZQ_Any &v)
    {
        if (v.type == TypeDouble)
            return ZQ_Any(-v.doubleVal);
        return ZQ_Any(wrapInt(-static_cast<long long>(v.intVal)));
    }
    // Numbers (integers, floating and logical values) compare by value, two texts as texts, a
    // text and another kind by their texts; an empty value is equal only to an empty value.
    static int compare(const ZQ_Any &a, const ZQ_Any &b)
    {
        const auto numeric = [](const ZQ_Any &v) {
            return v.type == TypeInt || v.type == TypeDouble || v.type == TypeBool;
        };
        if (numeric(a) && numeric(b)) {
            if (a.type == TypeInt && b.type == TypeInt) {
                const long long x = a.toInt64(), y = b.toInt64();
                return x < y ? -1 : x > y ? 1 : 0;
            }
            return a.doubleVal < b.doubleVal ? -1 : a.doubleVal > b.doubleVal ? 1 : 0;
        }
        if (a.type == TypeNone || b.type == TypeNone)
            return a.type == b.type ? 0 : a.type == TypeNone ? -1 : 1;
        if (a.type == TypeDict && b.type == TypeDict && a.mapPtr == b.mapPtr)
            return 0;
        const std::wstring x = a.toStr(), y = b.toStr();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    friend bool operator==(const ZQ_Any &a, const ZQ_Any &b) { return compare(a, b) == 0; }
    friend bool operator!=(const ZQ_Any &a, const ZQ_Any &b) { return compare(a, b) != 0; }
    friend bool operator<(const ZQ_Any &a, const ZQ_Any &b) { return compare(a, b) < 0; }
    friend bool operator>(const ZQ_Any &a, const ZQ_Any &b) { return compare(a, b) > 0; }
    friend bool operator<=(const ZQ_Any &a, const ZQ_Any &b) { return compare(a, b) <= 0; }
    friend bool operator>=(const ZQ_Any &a, const ZQ_Any &b) { return compare(a, b) >= 0; }

    // A floating value truncated toward zero, clamped to the range of int (NaN gives 0).
    static int truncToInt(double v)
    {
        if (v != v)
            return 0;
        if (v >= 2147483647.0)
            return 2147483647;
        if (v <= -2147483648.0)
            return -2147483647 - 1;
        return static_cast<int>(v);
    }
    // The low 32 bits, as integer arithmetic wraps.
    static int wrapInt(long long v) { return static_cast<int>(static_cast<unsigned int>(v)); }
};
