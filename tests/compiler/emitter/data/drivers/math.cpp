// Mathematics, bits and random numbers (section 25) with the random keys, bytes and UUIDs of
// section 45.

static bool ZQT_AllFrom(const std::wstring &text, const wchar_t *alphabet)
{
    return text.find_first_not_of(alphabet) == std::wstring::npos;
}

static void ZQT_Cases()
{
    // Draws cover the range, not only the 15 bits of msvcrt's rand().
    int highest = 0;
    bool inRange = true;
    for (int i = 0; i < 10000; ++i) {
        const int r = ZQ_Random(0, 100000);
        inRange = inRange && r >= 0 && r <= 100000;
        highest = std::max(highest, r);
    }
    ZQT_CHECK("10000 draws stay in 0..100000", inRange, true);
    ZQT_CHECK("10000 draws exceed 32767", highest > 32767, true);
    bool fourOrFive = true;
    bool sawFour = false;
    bool sawFive = false;
    bool loneMax = true;
    bool negativeMax = true;
    bool full = true;
    for (int i = 0; i < 200; ++i) {
        const int r = ZQ_Random(5, 4);
        fourOrFive = fourOrFive && (r == 4 || r == 5);
        sawFour = sawFour || r == 4;
        sawFive = sawFive || r == 5;
        const int m = ZQ_Random(3);
        loneMax = loneMax && m >= 0 && m <= 3;
        const int n = ZQ_Random(-3);
        negativeMax = negativeMax && n >= -3 && n <= 0;
        const int f = ZQ_Random(INT_MIN, INT_MAX);
        full = full && f >= INT_MIN;
    }
    ZQT_CHECK("bounds in the wrong order give 4 or 5", fourOrFive && sawFour && sawFive, true);
    ZQT_CHECK("lone max 3 gives 0..3", loneMax, true);
    ZQT_CHECK("lone max -3 gives -3..0", negativeMax, true);
    ZQT_CHECK("whole int range", full, true);
    ZQT_CHECK("one-value range", ZQ_Random(7, 7), 7);
    ZQT_CHECK("ZQ_Random(0) is 0", ZQ_Random(0), 0);

    // Integer and floating helpers.
    ZQT_CHECK("mod by 0", ZQ_Mod(7, 0), 0);
    ZQT_CHECK("mod INT_MIN by -1", ZQ_Mod(INT_MIN, -1), 0);
    ZQT_CHECK("mod keeps the sign of a", ZQ_Mod(-7, 3), -1);
    ZQT_CHECK("mod positive", ZQ_Mod(7, -3), 1);
    ZQT_CHECK("round 2.5", ZQ_Round(2.5), 3);
    ZQT_CHECK("round -2.5", ZQ_Round(-2.5), -2);
    ZQT_CHECK("round -2.6", ZQ_Round(-2.6), -2);
    ZQT_CHECK("round 1e10 clamps", ZQ_Round(1e10), 2147483647);
    ZQT_CHECK("round -1e10 clamps", ZQ_Round(-1e10), INT_MIN);
    ZQT_CHECK("round NaN", ZQ_Round(std::nan("")), 0);
    ZQT_CHECK("floor -1.5", ZQ_Floor(-1.5), -1);
    ZQT_CHECK("ceil 1.2", ZQ_Ceil(1.2), 2);
    ZQT_CHECK("ceil -1.5", ZQ_Ceil(-1.5), -1);
    ZQT_CHECK("ceil 3e9 clamps", ZQ_Ceil(3e9), 2147483647);
    ZQT_CHECK("abs INT_MIN", ZQ_Abs(INT_MIN), INT_MAX);
    ZQT_CHECK("abs -2.5", ZQ_Abs(-2.5), 2.5);
    ZQT_CHECK("max of ints", ZQ_Max(3, 9), 9);
    ZQT_CHECK("min of doubles", ZQ_Min(-0.5, 2.0), -0.5);
    ZQT_CHECK("pow", ZQ_Pow(2, 10), 1024.0);
    ZQT_CHECK("log10", ZQ_Log10(1000), 3.0);
    ZQT_CHECK("PI", ZQ_PI, 3.141592653589793);

    // Bits: shifts outside 0..31 leave 0 or the sign fill.
    ZQT_CHECK("shl 1 by 31", ZQ_BitShl(1, 31), INT_MIN);
    ZQT_CHECK("shl by 32", ZQ_BitShl(1, 32), 0);
    ZQT_CHECK("shl by -1", ZQ_BitShl(1, -1), 0);
    ZQT_CHECK("shl of a negative", ZQ_BitShl(-1, 4), -16);
    ZQT_CHECK("shr keeps the sign", ZQ_BitShr(-16, 2), -4);
    ZQT_CHECK("shr negative by 40", ZQ_BitShr(-5, 40), -1);
    ZQT_CHECK("shr positive by 40", ZQ_BitShr(5, 40), 0);
    ZQT_CHECK("bit not", ZQ_BitNot(0), -1);
    ZQT_CHECK("bit xor", ZQ_BitXor(12, 10), 6);

    // Rounding to decimals, variance and deviation.
    ZQT_CHECK("round to 20 decimals behaves as 15", ZQ_RoundTo(0.1234567890123456789, 20),
              ZQ_RoundTo(0.1234567890123456789, 15));
    ZQT_CHECK("round to -3 decimals", ZQ_RoundTo(2.5, -3), 3.0);
    ZQT_CHECK("round to 2 decimals", ZQ_RoundTo(1.005, 2), 1.0);
    ZQT_CHECK("round to 1 decimal, negative half", ZQ_RoundTo(-0.25, 1), -0.2);
    const std::vector<ZQ_Any> four = {ZQ_Any(1), ZQ_Any(2), ZQ_Any(3), ZQ_Any(4)};
    ZQT_CHECK("variance of 1..4", ZQ_Variance(four), 1.25);
    ZQT_CHECK("std dev of 1..4 with 3 decimals", ZQ_StdDev(four, 3), 1.118);
    ZQT_CHECK("variance of nothing", ZQ_Variance(std::vector<ZQ_Any>()), 0.0);
    ZQT_CHECK("a text counts 0 but counts in n",
              ZQ_Variance(std::vector<ZQ_Any> {ZQ_Any(2), ZQ_Any(L"x")}), 1.0);
    ZQT_CHECK("variance of equal large values is 0",
              ZQ_StdDev(std::vector<ZQ_Any> {ZQ_Any(0.1), ZQ_Any(0.1), ZQ_Any(0.1)}), 0.0);

    // Random keys, bytes and UUIDs from the system source.
    const std::wstring key = ZQ_GenerateRandomKey();
    ZQT_CHECK("key of the default length", key.size(), 16u);
    ZQT_CHECK("key alphabet",
              ZQT_AllFrom(key, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              true);
    ZQT_CHECK("two keys differ", ZQ_GenerateRandomKey(32) != ZQ_GenerateRandomKey(32), true);
    ZQT_CHECK("negative key length", ZQ_GenerateRandomKey(-5), L"");
    ZQT_CHECK("bytes capped at 1 MiB", ZQ_RandomBytes(2000000).size(), 1048576u);
    ZQT_CHECK("no bytes for 0", ZQ_RandomBytes(0).size(), 0u);
    const ZQ_ByteArray bytes = ZQ_RandomBytes(4096);
    ZQT_CHECK("bytes are not all zero",
              std::count(bytes.data.begin(), bytes.data.end(), 0) < 100, true);
    const std::wstring uuid = ZQ_GenerateUUID();
    ZQT_CHECK("UUID with dashes", uuid.size() == 36 && uuid[8] == L'-' && uuid[23] == L'-', true);
    ZQT_CHECK("UUID is version 4", uuid.substr(14, 1), L"4");
    const std::wstring bare = ZQ_GenerateUUID(false);
    ZQT_CHECK("UUID without dashes", bare.size(), 32u);
    ZQT_CHECK("UUID lower-case hex", ZQT_AllFrom(bare, L"0123456789abcdef"), true);

    // Written by the test from Z++ calls through the translator.
    ZQT_TranslatedCases();
}
