// Printing (section 10) and the value conversions (section 23). Started with the argument
// "print" the driver only prints a fixed series of lines through ZQ_Print, which the test reads
// byte for byte from the pipe; without it, it runs its checks.
#define ZQT_OWN_MAIN

static void ZQT_Begin();
static void ZQT_End();

// A type that the printing functions have no case for; it shows their fallback text.
struct ZQT_UserType
{
    int x = 0;
};

// The order and number of the calls are part of the expected output, so a call added, moved or
// dropped here changes what the test must expect.
static void ZQT_PrintSeries()
{
    ZQ_Print(std::wstring(L"中文 text"));
    ZQ_Print(1, true);
    ZQ_Print(true);
    ZQ_Print(ZQ_NewDictAny());
    ZQ_Print(std::vector<ZQ_Any>());
    ZQ_Print(ZQ_ByteArray());
    ZQ_Print(std::vector<ZQ_Any> {ZQ_Any(1), ZQ_Any(L"a"), ZQ_Any(2.5), ZQ_Any(true), ZQ_Any()});
    // The rows differ in length, so no row may be printed with the length of the first.
    ZQ_Print(ZQ_Array2D {{ZQ_Any(1), ZQ_Any(L"x")}, {ZQ_Any(2)}});
    // As a double the sum is 0.30000000000000004, so this line shows how many digits printing
    // keeps.
    ZQ_Print(0.1 + 0.2);
    // The UTF-8 bytes of 中 in a narrow string, which takes another overload than the wide texts.
    ZQ_Print(std::string("\xe4\xb8\xad"));
    ZQ_Print(std::wstring());
    ZQ_Print(L"a", 2.5, ZQ_Any(L"b"));
    ZQ_Print(ZQT_UserType());
    ZQ_Print(1, ZQT_UserType());
    ZQ_Print(5);
    ZQ_Print(L"lit");
    // This is 18446744073709551615; going through a signed type would print -1.
    ZQ_Print(static_cast<unsigned long long>(-1));
    ZQ_Print(ZQ_ByteArray(std::vector<unsigned char> {0x0a, 0xff}));
    ZQ_Print(std::vector<std::wstring> {L"p", L"q"});
    // Elements of std::vector<bool> are read through proxy objects and not as plain bool
    // references, so this container is worth a line of its own.
    ZQ_Print(std::vector<bool> {true, false});
    ZQ_Print(ZQ_Array3D {{{ZQ_Any(1)}, {ZQ_Any(2)}}, {{ZQ_Any(L"z")}}});
    ZQ_PrintArray(std::vector<ZQ_Any> {ZQ_Any(L"e")});
}

static void ZQT_Cases()
{
    // Money in financial capitals.
    ZQT_CHECK("RMB 0", ZQ_ToRMBUpper(0.0), L"零元整");
    // An amount that ends in 角 or 分 carries no closing 整, unlike whole amounts.
    ZQT_CHECK("RMB -12.3", ZQ_ToRMBUpper(-12.3), L"负壹拾贰元叁角");
    ZQT_CHECK("RMB 1.05", ZQ_ToRMBUpper(1.05), L"壹元伍分");
    // Digits are read in groups of four: 10 and 0005 give 壹拾万, then a single 零 for the three
    // zeros, then 伍.
    ZQT_CHECK("RMB 100005", ZQ_ToRMBUpper(100005), L"壹拾万零伍元整");
    ZQT_CHECK("RMB of a text", ZQ_ToRMBUpper(L"2.5"), L"贰元伍角");
    ZQT_CHECK("RMB of a long long", ZQ_ToRMBUpper(30000000000LL), L"叁佰亿元整");
    // The amount rounds to zero cents, and the minus sign has to go with it.
    ZQT_CHECK("RMB of less than a cent below zero", ZQ_ToRMBUpper(-0.001), L"零元整");

    // Numbers in financial digits: zeros inside and between groups.
    ZQT_CHECK("upper 100005", ZQ_ToChineseUpper(100005), L"壹拾万零伍");
    ZQT_CHECK("upper 10000", ZQ_ToChineseUpper(10000), L"壹万");
    ZQT_CHECK("upper 1000000", ZQ_ToChineseUpper(1000000), L"壹佰万");
    ZQT_CHECK("upper 100000000", ZQ_ToChineseUpper(100000000), L"壹亿");
    ZQT_CHECK("upper 12345", ZQ_ToChineseUpper(12345), L"壹万贰仟叁佰肆拾伍");
    // The groups are 1, 0001 and 0000: 壹亿, then 零壹万, and nothing for the empty last group.
    ZQT_CHECK("upper 100010000", ZQ_ToChineseUpper(100010000), L"壹亿零壹万");
    ZQT_CHECK("upper 10010", ZQ_ToChineseUpper(10010), L"壹万零壹拾");
    ZQT_CHECK("upper 0", ZQ_ToChineseUpper(0), L"零");
    ZQT_CHECK("upper -3.14", ZQ_ToChineseUpper(-3.14), L"负叁点壹肆");
    ZQT_CHECK("upper 0.5 of a text", ZQ_ToChineseUpper(L"0.5"), L"零点伍");
    // 京 stands for 10^16, so the four groups below it are all empty and add no zero.
    ZQT_CHECK("upper 10^16", ZQ_ToChineseUpper(1e16), L"壹京");

    // Number conversions.
    ZQT_CHECK("ToStr rounded to 2", ZQ_ToStr(3.14159, true, 2), L"3.14");
    ZQT_CHECK("ToStr rounded to 0", ZQ_ToStr(3.14159, true, 0), L"3");
    ZQT_CHECK("ToInt of 12abc", ZQ_ToInt(L"12abc"), 12);
    ZQT_CHECK("ToInt of abc", ZQ_ToInt(std::wstring(L"abc")), 0);
    ZQT_CHECK("ToInt of -2.9", ZQ_ToInt(-2.9), -2);
    // A number outside the integer's range gives 0, whereas a text outside it is clamped to the
    // nearest limit, as the checks below show.
    ZQT_CHECK("ToInt of 1e20", ZQ_ToInt(1e20), 0);
    // 整数 is 64 bits wide in x64 programs and 32 bits in x86 ones; conversions take that width.
    const bool wide = sizeof(intptr_t) == 8;
    // 4294967298 is 2^32 + 2, so keeping the low 32 bits leaves 2.
    ZQT_CHECK("ToInt of a long long", ZQ_ToInt(4294967298LL), wide ? 4294967298LL : 2LL);
    ZQT_CHECK("ToInt of 1e10", ZQ_ToInt(1e10), wide ? 10000000000LL : 0LL);
    ZQT_CHECK("ToInt of a 10-digit text", ZQ_ToInt(L"9000000000"), wide ? 9000000000LL : 2147483647LL);
    ZQT_CHECK("ToInt of a 20-digit text", ZQ_ToInt(L"99999999999999999999"),
              wide ? 9223372036854775807LL : 2147483647LL);
    // The 64-bit minimum is written as a subtraction because 9223372036854775808 does not fit a
    // long long literal.
    ZQT_CHECK("ToInt of a negative 20-digit text", ZQ_ToInt(L"-99999999999999999999"),
              wide ? (-9223372036854775807LL - 1) : -2147483648LL);
    // Leading blanks are skipped, the sign is taken, and reading stops at the first character that
    // is no digit.
    ZQT_CHECK("ToInt of blanks and a sign", ZQ_ToInt(L"  -42x"), -42);
    ZQT_CHECK("ToInt of NaN", ZQ_ToInt(std::nan("")), 0);
    ZQT_CHECK("ToInt of true", ZQ_ToInt(true), 1);
    ZQT_CHECK("ToDouble of a text", ZQ_ToDouble(L"2.5x"), 2.5);
    // 2.125 is exact in binary, so this is a true tie: it goes away from zero to 2.13, where
    // rounding half to even would give 2.12.
    ZQT_CHECK("ToDouble rounded", ZQ_ToDouble(2.125, true, 2), 2.13);
    ZQT_CHECK("ToDouble not rounded", ZQ_ToDouble(2.125, false, 2), 2.125);
    ZQT_CHECK("ToDouble of a text rounded to 1", ZQ_ToDouble(L"2.25", true, 1), 2.3);
    ZQT_CHECK("ToDouble of an int ignores rounding", ZQ_ToDouble(7, true, 0), 7.0);
    ZQT_CHECK("ToFloat of a text", ZQ_ToFloat(L"0.5"), 0.5f);
    ZQT_CHECK("ToLongLong of a text", ZQ_ToLongLong(L"9000000000"), 9000000000LL);
    ZQT_CHECK("ToLongLong of -2.5", ZQ_ToLongLong(-2.5), -2LL);
    // 通用 values, as array elements, dictionary values and 遍历 elements are.
    ZQT_CHECK("ToInt of an any integer", ZQ_ToInt(ZQ_Any(5)) + 1, 6);
    ZQT_CHECK("ToInt of an any decimal", ZQ_ToInt(ZQ_Any(-2.9)), -2);
    ZQT_CHECK("ToInt of an any text", ZQ_ToInt(ZQ_Any(L"12abc")), 12);
    ZQT_CHECK("ToInt of an any logical", ZQ_ToInt(ZQ_Any(true)), 1);
    ZQT_CHECK("ToInt of an empty any", ZQ_ToInt(ZQ_Any()), 0);
    ZQT_CHECK("ToInt of a dictionary", ZQ_ToInt(ZQ_NewDictAny()), 0);
    ZQT_CHECK("ToDouble of an any text", ZQ_ToDouble(ZQ_Any(L"2.5")), 2.5);
    ZQT_CHECK("ToDouble of an any integer", ZQ_ToDouble(ZQ_Any(7)), 7.0);
    ZQT_CHECK("ToDouble of an any rounded", ZQ_ToDouble(ZQ_Any(L"2.125"), true, 2), 2.13);
    ZQT_CHECK("ToDouble of an empty any", ZQ_ToDouble(ZQ_Any()), 0.0);
    ZQT_CHECK("ToFloat of an any text", ZQ_ToFloat(ZQ_Any(L"0.5")), 0.5f);
    // The value needs more than 32 bits, so a detour through int would lose it.
    ZQT_CHECK("ToLongLong of an any integer", ZQ_ToLongLong(ZQ_Any(9000000000LL)), 9000000000LL);
    ZQT_CHECK("ToLongLong of an any text", ZQ_ToLongLong(ZQ_Any(L"-42")), -42LL);
    ZQT_CHECK("ToLongLong of a dictionary", ZQ_ToLongLong(ZQ_NewDictAny()), 0LL);

    // Display texts and appending.
    std::wstring out;
    ZQ_PrintMulti(out, 2);
    ZQT_CHECK("PrintMulti into an empty text", out, L"2");
    // The text still holds "2" from the call before, so a separator comes first; into an empty
    // text none is written. These two calls must stay in this order.
    ZQ_PrintMulti(out, L"x", true);
    ZQT_CHECK("PrintMulti appends", out, L"2, x, 真");
    ZQT_CHECK("display of bytes",
              ZQ_ToOutputStr(ZQ_ByteArray(std::vector<unsigned char> {0x0a, 0xff})), L"[0A FF]");
    ZQT_CHECK("display of an unsigned", ZQ_ToOutputStr(3u), L"3");
    ZQT_CHECK("display of a user type", ZQ_ToOutputStr(ZQT_UserType()), L"(user type)");
    ZQT_CHECK("display of a dictionary", ZQ_ToOutputStr(ZQ_NewDictAny()), L"[空]");
}

int wmain(int argc, wchar_t **argv)
{
    // The count is tested first because argv[1] is no text without an argument. This branch
    // returns before ZQT_Begin, so neither it nor the checks can add to the printed series.
    if (argc > 1 && std::wstring(argv[1]) == L"print") {
        ZQT_PrintSeries();
        return 0;
    }
    ZQT_Begin();
    ZQT_Cases();
    ZQT_End();
    return 0;
}
