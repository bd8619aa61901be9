// ============================================================
// Date and time: differences, arithmetic, formats, relative texts, parsing, work days,
// running time
// ============================================================

static int ZQ_ClampToInt(long long v)
{
    if (v > 2147483647LL)
        return 2147483647;
    if (v < -2147483647LL - 1)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

// The unit a word names: 's' seconds, 'm' minutes, 'h' hours, 'd' days, 'M' months, 'y' years,
// 0 for none. Whole words first, so that "month" is months although it begins like "minute";
// then the first character.
static char ZQ_TimeUnitOf(const std::wstring &unit)
{
    static const struct {
        const wchar_t *word;
        char unit;
    } words[] = {{L"\u79D2", 's'},    {L"second", 's'}, {L"seconds", 's'}, {L"s", 's'},
                 {L"\u5206", 'm'},    {L"minute", 'm'}, {L"minutes", 'm'}, {L"m", 'm'},
                 {L"\u65F6", 'h'},    {L"hour", 'h'},   {L"hours", 'h'},   {L"h", 'h'},
                 {L"\u65E5", 'd'},    {L"day", 'd'},    {L"days", 'd'},    {L"d", 'd'},
                 {L"\u6708", 'M'},    {L"month", 'M'},  {L"months", 'M'},  {L"M", 'M'},
                 {L"\u5E74", 'y'},    {L"year", 'y'},   {L"years", 'y'},   {L"y", 'y'}};
    if (unit.empty())
        return 0;
    for (const auto &w : words) {
        if (unit == w.word)
            return w.unit;
    }
    const std::wstring first = unit.substr(0, 1);
    for (const auto &w : words) {
        if (first == w.word)
            return w.unit;
    }
    return 0;
}

// end minus start in the unit, truncated toward zero; months and years by the calendar fields;
// an empty or unknown unit gives seconds.
int ZQ_GetTimeDiff(const std::wstring &start, const std::wstring &end, const std::wstring &unit)
{
    const ZQ_DateFields a = ZQ_ParseFields(start);
    const ZQ_DateFields b = ZQ_ParseFields(end);
    const long long diff = ZQ_FieldSeconds(b) - ZQ_FieldSeconds(a);
    switch (ZQ_TimeUnitOf(unit)) {
    case 'm':
        return ZQ_ClampToInt(diff / 60);
    case 'h':
        return ZQ_ClampToInt(diff / 3600);
    case 'd':
        return ZQ_ClampToInt(diff / 86400);
    case 'M':
        return ZQ_ClampToInt(12LL * (b.year - a.year) + (b.month - a.month));
    case 'y':
        return b.year - a.year;
    default:
        return ZQ_ClampToInt(diff);
    }
}

int ZQ_GetTimeDiff(const std::wstring &start, const std::wstring &end)
{
    return ZQ_GetTimeDiff(start, end, L"\u65E5");
}

// Adds amount to the field the unit's first character names (秒 分 时 日 月 年; another unit
// adds nothing) and normalises: 2024-01-31 plus one month is 2024-03-02.
std::wstring ZQ_TimeCalc(const std::wstring &dateTime, int amount, const std::wstring &unit)
{
    const ZQ_DateFields f = ZQ_ParseFields(dateTime);
    long long y = f.year, mo = f.month, d = f.day, h = f.hour, mi = f.minute, s = f.second;
    switch (unit.empty() ? 0 : unit[0]) {
    case L'\u79D2':
        s += amount;
        break;
    case L'\u5206':
        mi += amount;
        break;
    case L'\u65F6':
        h += amount;
        break;
    case L'\u65E5':
        d += amount;
        break;
    case L'\u6708':
        mo += amount;
        break;
    case L'\u5E74':
        y += amount;
        break;
    default:
        break;
    }
    return ZQ_DateTimeOfSeconds(ZQ_CivilSeconds(y, mo, d, h, mi, s));
}

static void ZQ_ReplaceAllText(std::wstring &text, const std::wstring &token,
                              const std::wstring &value)
{
    size_t at = 0;
    while ((at = text.find(token, at)) != std::wstring::npos) {
        text.replace(at, token.size(), value);
        at += value.size();
    }
}

// YYYY, MM, DD, HH, mm and ss of the parsed date-time replaced in the format, in that order.
std::wstring ZQ_FormatDateTime(const std::wstring &dateTime, const std::wstring &format)
{
    const ZQ_DateFields f = ZQ_ParseFields(dateTime);
    std::wstring out = format;
    wchar_t buffer[32];
    const struct {
        const wchar_t *token;
        const wchar_t *pattern;
        int value;
    } parts[] = {{L"YYYY", L"%04d", f.year}, {L"MM", L"%02d", f.month},
                 {L"DD", L"%02d", f.day},    {L"HH", L"%02d", f.hour},
                 {L"mm", L"%02d", f.minute}, {L"ss", L"%02d", f.second}};
    for (const auto &part : parts) {
        swprintf(buffer, 32, part.pattern, part.value);
        ZQ_ReplaceAllText(out, part.token, buffer);
    }
    return out;
}

static std::wstring ZQ_FormatText(const wchar_t *pattern, long long a, long long b = 0,
                                  long long c = 0)
{
    wchar_t buffer[128];
    swprintf(buffer, 128, pattern, a, b, c);
    return buffer;
}

// A relative text of the moment against now ("3分钟前", "2天后"); with detailed the exact
// distance or the date in brackets.
std::wstring ZQ_FriendlyTime(const std::wstring &dateTime, bool detailed)
{
    const ZQ_DateFields f = ZQ_ParseFields(dateTime);
    long long diff = ZQ_FieldSeconds(ZQ_NowFields()) - ZQ_FieldSeconds(f);
    const bool future = diff < 0;
    if (future)
        diff = -diff;
    const long long minutes = diff / 60;
    const long long hours = diff / 3600;
    const long long days = diff / 86400;
    const long long s = diff % 60;
    const long long mi = diff % 3600 / 60;
    if (future) {
        if (diff < 60)
            return detailed ? ZQ_FormatText(L"\u5373\u5C06 (%lld\u79D2\u540E)", diff)
                            : std::wstring(L"\u5373\u5C06");
        if (diff < 3600)
            return detailed ? ZQ_FormatText(L"%lld\u5206\u949F\u540E (%lld\u5206%lld\u79D2)",
                                            minutes, minutes, s)
                            : ZQ_FormatText(L"%lld\u5206\u949F\u540E", minutes);
        if (diff < 86400)
            return detailed ? ZQ_FormatText(L"%lld\u5C0F\u65F6\u540E (%lld\u65F6%lld\u5206)",
                                            hours, hours, mi)
                            : ZQ_FormatText(L"%lld\u5C0F\u65F6\u540E", hours);
        return detailed ? ZQ_FormatText(L"%lld\u5929\u540E (", days)
                + ZQ_DateText(f.year, f.month, f.day) + L")"
                        : ZQ_FormatText(L"%lld\u5929\u540E", days);
    }
    if (diff < 60)
        return detailed ? ZQ_FormatText(L"\u521A\u521A (%lld\u79D2\u524D)", diff)
                        : std::wstring(L"\u521A\u521A");
    if (diff < 3600)
        return detailed ? ZQ_FormatText(L"%lld\u5206\u949F\u524D (%lld\u5206%lld\u79D2)", minutes,
                                        minutes, s)
                        : ZQ_FormatText(L"%lld\u5206\u949F\u524D", minutes);
    if (diff < 86400)
        return detailed ? ZQ_FormatText(L"%lld\u5C0F\u65F6\u524D (%lld\u65F6%lld\u5206)", hours,
                                        hours, mi)
                        : ZQ_FormatText(L"%lld\u5C0F\u65F6\u524D", hours);
    const std::wstring clock = ZQ_FormatText(L"%02lld:%02lld:%02lld", f.hour, f.minute, f.second);
    if (diff < 172800)
        return detailed ? L"\u6628\u5929 " + clock : std::wstring(L"\u6628\u5929");
    if (diff < 259200)
        return detailed ? L"\u524D\u5929 " + clock : std::wstring(L"\u524D\u5929");
    if (diff < 604800)
        return detailed ? ZQ_FormatText(L"%lld\u5929\u524D (", days)
                + ZQ_DateText(f.year, f.month, f.day) + L")"
                        : ZQ_FormatText(L"%lld\u5929\u524D", days);
    if (detailed)
        return ZQ_DateTimeText(f.year, f.month, f.day, f.hour, f.minute, f.second);
    if (diff < 2592000)
        return ZQ_FormatText(L"%lld\u5468\u524D", days / 7);
    if (diff < 31536000)
        return ZQ_FormatText(L"%lld\u4E2A\u6708\u524D", days / 30);
    return ZQ_FormatText(L"%lld\u5E74\u524D", days / 365);
}

std::wstring ZQ_FriendlyTime(const std::wstring &dateTime)
{
    return ZQ_FriendlyTime(dateTime, false);
}

// Digits at text[at...] as a number (at most nine digits); false when there is no digit.
static bool ZQ_ReadDigits(const std::wstring &text, size_t &at, int &value)
{
    const size_t begin = at;
    value = 0;
    while (at < text.size() && text[at] >= L'0' && text[at] <= L'9' && at - begin < 9)
        value = value * 10 + (text[at++] - L'0');
    return at > begin;
}

// A run of the character c and spaces.
static void ZQ_SkipRun(const std::wstring &text, size_t &at, wchar_t c)
{
    while (at < text.size() && (text[at] == c || text[at] == L' '))
        ++at;
}

// Many date notations to the canonical date-time: year-month-day with an optional time,
// m/d/y (or y/m/d), 2024年3月5日, d.m.y (or y.m.d), 20240305, and English month names
// ("15-Mar-2024", "March 15, 2024"). A text none of them reads comes back unchanged.
std::wstring ZQ_ParseTime(const std::wstring &dateTime)
{
    const wchar_t *text = dateTime.c_str();
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    bool found = false;

    int a = 0, b = 0, c = 0;
    if (swscanf(text, L"%d-%d-%d %d:%d:%d", &a, &b, &c, &h, &mi, &s) >= 3 && a > 31) {
        y = a, mo = b, d = c;
        found = true;
    }
    if (!found) {
        h = mi = s = 0;
        a = b = c = 0;
        if (swscanf(text, L"%d/%d/%d", &a, &b, &c) >= 3) {
            if (a > 31)
                y = a, mo = b, d = c;
            else if (c > 31)
                mo = a, d = b, y = c;
            else
                mo = a, d = b, y = c + 2000;
            found = true;
        }
    }
    if (!found) {
        size_t at = dateTime.find_first_not_of(L' ');
        int year = 0, month = 0, day = 0;
        if (at != std::wstring::npos && ZQ_ReadDigits(dateTime, at, year)) {
            ZQ_SkipRun(dateTime, at, L'\u5E74');
            if (ZQ_ReadDigits(dateTime, at, month) && month >= 1 && month <= 12) {
                ZQ_SkipRun(dateTime, at, L'\u6708');
                if (ZQ_ReadDigits(dateTime, at, day) && day >= 1 && day <= 31) {
                    y = year, mo = month, d = day;
                    found = true;
                }
            }
        }
    }
    if (!found) {
        a = b = c = 0;
        if (swscanf(text, L"%d.%d.%d", &a, &b, &c) >= 3) {
            if (a > 31) {
                y = a, mo = b, d = c;
                found = true;
            } else if (c > 31) {
                d = a, mo = b, y = c;
                found = true;
            }
        }
    }
    if (!found && dateTime.size() >= 8) {
        bool digits = true;
        for (int i = 0; i < 8; ++i)
            digits = digits && dateTime[i] >= L'0' && dateTime[i] <= L'9';
        if (digits && swscanf(text, L"%4d%2d%2d", &a, &b, &c) == 3) {
            y = a, mo = b, d = c;
            found = true;
        }
    }
    if (!found) {
        static const wchar_t *const months[]
            = {L"jan", L"feb", L"mar", L"apr", L"may", L"jun",
               L"jul", L"aug", L"sep", L"oct", L"nov", L"dec"};
        std::wstring lower = dateTime;
        for (wchar_t &ch : lower) {
            if (ch >= L'A' && ch <= L'Z')
                ch = static_cast<wchar_t>(ch - L'A' + L'a');
        }
        for (int i = 0; i < 12 && !found; ++i) {
            const size_t at = lower.find(months[i]);
            if (at == std::wstring::npos)
                continue;
            found = true;
            mo = i + 1;
            // After the whole month word: "March 15" reads as "Mar 15".
            size_t after = at + 3;
            while (after < lower.size() && lower[after] >= L'a' && lower[after] <= L'z')
                ++after;
            const std::wstring rest = dateTime.substr(after);
            int day = 0;
            if (swscanf(dateTime.substr(0, at).c_str(), L"%d", &day) == 1 && day >= 1
                && day <= 31) {
                d = day;
                if (swscanf(rest.c_str(), L"-%d", &y) != 1 && swscanf(rest.c_str(), L" %d", &y) != 1)
                    swscanf(rest.c_str(), L", %d", &y);
            } else if (swscanf(rest.c_str(), L" %d, %d", &d, &y) != 2) {
                swscanf(rest.c_str(), L" %d %d", &d, &y);
            }
            if (y > 0 && y < 100)
                y += 2000;
        }
    }
    if (!found || y == 0 || mo == 0 || d == 0)
        return dateTime;
    if (y > 0 && y < 100)
        y += 2000;
    return ZQ_DateTimeText(y, mo, d, h, mi, s);
}

// The date days work days (Monday to Friday) after the start, or before it for a negative
// count; the start itself never counts.
std::wstring ZQ_GetWorkday(int days, const std::wstring &startDate)
{
    long long day = startDate.empty() ? ZQ_FieldDays(ZQ_NowFields())
                                      : ZQ_FieldDays(ZQ_ParseFields(startDate));
    const int step = days >= 0 ? 1 : -1;
    long long left = days >= 0 ? days : -static_cast<long long>(days);
    // Whole weeks at once: five work days each, whatever the day of the week.
    if (left > 5) {
        const long long weeks = (left - 1) / 5;
        day += step * weeks * 7;
        left -= weeks * 5;
    }
    while (left > 0) {
        day += step;
        if (ZQ_WeekdayOfDays(day) <= 5)
            --left;
    }
    return ZQ_DateOfDays(day);
}

std::wstring ZQ_GetWorkday(int days)
{
    return ZQ_GetWorkday(days, std::wstring());
}

// The work days after the earlier date up to and including the later one.
int ZQ_GetWorkdayCount(const std::wstring &startDate, const std::wstring &endDate)
{
    long long from = ZQ_FieldDays(ZQ_ParseFields(startDate));
    long long to = ZQ_FieldDays(ZQ_ParseFields(endDate));
    if (from > to)
        std::swap(from, to);
    long long count = (to - from) / 7 * 5;
    for (long long day = from + (to - from) / 7 * 7 + 1; day <= to; ++day) {
        if (ZQ_WeekdayOfDays(day) <= 5)
            ++count;
    }
    return ZQ_ClampToInt(count);
}

// Seconds since Windows started, taken when the program started.
static double g_StartupTime = GetTickCount64() / 1000.0;

// Seconds since Windows started; the format does not change the result.
double ZQ_GetStartupTime()
{
    return GetTickCount64() / 1000.0;
}

double ZQ_GetStartupTime(const std::wstring &format)
{
    (void)format;
    return ZQ_GetStartupTime();
}

double ZQ_GetStartupTime(const wchar_t *format)
{
    (void)format;
    return ZQ_GetStartupTime();
}

double ZQ_GetStartupTime(const ZQ_Any &format)
{
    (void)format;
    return ZQ_GetStartupTime();
}

// The program's running time: 毫秒/ms, 分/分钟/min, 时/小时/hour, 天/day; otherwise seconds.
double ZQ_GetRuntime(const std::wstring &unit)
{
    // x87 arithmetic (32-bit builds) keeps the quotient in extended precision while the stored
    // start was rounded to a double: within the first tick the difference can come out a hair
    // below zero.
    const double seconds = (std::max)(0.0, GetTickCount64() / 1000.0 - g_StartupTime);
    if (unit == L"\u6BEB\u79D2" || unit == L"ms")
        return seconds * 1000.0;
    if (unit == L"\u5206" || unit == L"\u5206\u949F" || unit == L"min")
        return seconds / 60.0;
    if (unit == L"\u65F6" || unit == L"\u5C0F\u65F6" || unit == L"hour")
        return seconds / 3600.0;
    if (unit == L"\u5929" || unit == L"day")
        return seconds / 86400.0;
    return seconds;
}

double ZQ_GetRuntime(const wchar_t *unit)
{
    return ZQ_GetRuntime(std::wstring(unit ? unit : L""));
}

double ZQ_GetRuntime(const ZQ_Any &unit)
{
    return ZQ_GetRuntime(unit.toStr());
}

double ZQ_GetRuntime()
{
    return ZQ_GetRuntime(std::wstring(L"\u79D2"));
}
