// ============================================================
// Mathematics, bit operations and pseudo-random numbers
// ============================================================
#include <climits>
#include <random>

const double ZQ_PI = 3.14159265358979323846;
const double ZQ_E = 2.71828182845904523536;

// Fills the buffer from the system's cryptographic source; false when the source fails (the
// buffer is then undefined). Defined with the random keys further down.
bool ZqSystemRandomFill(void *buffer, size_t size);

// A generator of the calling thread, seeded from the system source. Should that fail, the seed
// mixes clock, ids and a counter: draws stay usable, and nothing secret is made from them.
static std::mt19937 ZQ_NewRandomGenerator()
{
    unsigned int seed[8] = {0};
    if (!ZqSystemRandomFill(seed, sizeof seed)) {
        static std::atomic<unsigned int> counter(0);
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        seed[0] = now.LowPart;
        seed[1] = static_cast<unsigned int>(now.HighPart);
        seed[2] = GetCurrentThreadId();
        seed[3] = GetCurrentProcessId();
        seed[4] = GetTickCount();
        seed[5] = ++counter;
        seed[6] = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(&now));
        seed[7] = static_cast<unsigned int>(time(NULL));
    }
    std::seed_seq sequence(seed, seed + 8);
    return std::mt19937(sequence);
}

// 32 random bits from the thread's generator.
static unsigned int ZQ_RandomNext32()
{
    thread_local std::mt19937 generator = ZQ_NewRandomGenerator();
    return static_cast<unsigned int>(generator());
}

// A uniform number from 0 to bound - 1 (bound above 0), without the bias of a plain modulo.
static unsigned long long ZQ_RandomBelow(unsigned long long bound)
{
    if (bound <= 0x100000000ULL) {
        const unsigned long long reject = 0x100000000ULL % bound;
        for (;;) {
            const unsigned long long r = ZQ_RandomNext32();
            if (r >= reject)
                return r % bound;
        }
    }
    const unsigned long long reject = (0 - bound) % bound;
    for (;;) {
        const unsigned long long r
            = (static_cast<unsigned long long>(ZQ_RandomNext32()) << 32) | ZQ_RandomNext32();
        if (r >= reject)
            return r % bound;
    }
}

// A uniform integer from lo to hi inclusive, in whichever order the bounds come.
static long long ZQ_RandomRange(long long lo, long long hi)
{
    if (hi < lo)
        std::swap(lo, hi);
    const unsigned long long span
        = static_cast<unsigned long long>(hi) - static_cast<unsigned long long>(lo);
    const unsigned long long offset = span == ~0ULL
        ? (static_cast<unsigned long long>(ZQ_RandomNext32()) << 32) | ZQ_RandomNext32()
        : ZQ_RandomBelow(span + 1);
    return static_cast<long long>(static_cast<unsigned long long>(lo) + offset);
}

// From min to max inclusive; bounds in the wrong order are taken the other way round.
int ZQ_Random(int min, int max)
{
    return static_cast<int>(ZQ_RandomRange(min, max));
}

// From 0 to max inclusive; a negative max gives max to 0.
int ZQ_Random(int max)
{
    return static_cast<int>(ZQ_RandomRange(0, max));
}

int ZQ_Abs(int n)
{
    // The absolute value of the smallest int is not an int: the largest one stands for it.
    if (n == INT_MIN)
        return INT_MAX;
    return n < 0 ? -n : n;
}

double ZQ_Abs(double n)
{
    return std::fabs(n);
}

// On a tie the second argument.
int ZQ_Max(int a, int b)
{
    return a > b ? a : b;
}

double ZQ_Max(double a, double b)
{
    return a > b ? a : b;
}

int ZQ_Min(int a, int b)
{
    return a < b ? a : b;
}

double ZQ_Min(double a, double b)
{
    return a < b ? a : b;
}

// The three roundings truncate toward zero into the range of int (NaN gives 0).
// n + 0.5 truncated: 2.5 gives 3, -2.5 gives -2.
int ZQ_Round(double n)
{
    return ZQ_Any::truncToInt(n + 0.5);
}

// Truncated toward zero: -1.5 gives -1.
int ZQ_Floor(double n)
{
    return ZQ_Any::truncToInt(n);
}

// The truncated value, plus 1 when n lies above it: 1.2 gives 2, -1.5 gives -1.
int ZQ_Ceil(double n)
{
    const int truncated = ZQ_Any::truncToInt(n);
    return n > truncated && truncated < INT_MAX ? truncated + 1 : truncated;
}

// The C remainder (the sign of a); 0 for a zero divisor. INT_MIN % -1 traps on x86 and x64
// although its remainder is 0.
int ZQ_Mod(int a, int b)
{
    if (b == 0 || b == -1)
        return 0;
    return a % b;
}

double ZQ_Pow(double base, double exponent)
{
    return std::pow(base, exponent);
}

double ZQ_Sqrt(double n)
{
    return std::sqrt(n);
}

double ZQ_Log(double n)
{
    return std::log(n);
}

double ZQ_Log10(double n)
{
    return std::log10(n);
}

double ZQ_Sin(double n)
{
    return std::sin(n);
}

double ZQ_Cos(double n)
{
    return std::cos(n);
}

double ZQ_Tan(double n)
{
    return std::tan(n);
}

double ZQ_Asin(double n)
{
    return std::asin(n);
}

double ZQ_Acos(double n)
{
    return std::acos(n);
}

double ZQ_Atan(double n)
{
    return std::atan(n);
}

int ZQ_BitAnd(int a, int b)
{
    return a & b;
}

int ZQ_BitOr(int a, int b)
{
    return a | b;
}

int ZQ_BitXor(int a, int b)
{
    return a ^ b;
}

int ZQ_BitNot(int a)
{
    return ~a;
}

// Shifting by 32 or more, or by a negative count, moves every bit out: 0.
int ZQ_BitShl(int a, int n)
{
    if (n < 0 || n > 31)
        return 0;
    return static_cast<int>(static_cast<unsigned int>(a) << n);
}

// Keeps the sign; a count outside 0 to 31 leaves only the sign fill (0 or -1).
int ZQ_BitShr(int a, int n)
{
    if (n < 0 || n > 31)
        return a < 0 ? -1 : 0;
    return a >> n;
}

// Rounded to decimals (0 to 15) places, halves toward positive infinity.
double ZQ_RoundTo(double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 15)
        decimals = 15;
    const double scale = std::pow(10.0, decimals);
    return std::floor(value * scale + 0.5) / scale;
}

// Population variance before rounding. An integer counts its value, anything else its floating
// payload: a logical value 1 or 0, a text 0.
static double ZQ_VarianceOf(const std::vector<ZQ_Any> &arr)
{
    if (arr.empty())
        return 0;
    double sum = 0;
    double squares = 0;
    for (const ZQ_Any &v : arr) {
        const double x = v.doubleVal;
        sum += x;
        squares += x * x;
    }
    const double n = static_cast<double>(arr.size());
    const double mean = sum / n;
    const double variance = squares / n - mean * mean;
    return variance < 0 ? 0 : variance;
}

// Rounded with ZQ_RoundTo when decimals is 0 or more.
double ZQ_Variance(const std::vector<ZQ_Any> &arr, int decimals)
{
    const double variance = ZQ_VarianceOf(arr);
    return decimals >= 0 ? ZQ_RoundTo(variance, decimals) : variance;
}

double ZQ_Variance(const std::vector<ZQ_Any> &arr)
{
    return ZQ_Variance(arr, -1);
}

double ZQ_StdDev(const std::vector<ZQ_Any> &arr, int decimals)
{
    const double deviation = std::sqrt(ZQ_VarianceOf(arr));
    return decimals >= 0 ? ZQ_RoundTo(deviation, decimals) : deviation;
}

double ZQ_StdDev(const std::vector<ZQ_Any> &arr)
{
    return ZQ_StdDev(arr, -1);
}
