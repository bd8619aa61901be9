// ============================================================
// Date and time: current moment, timestamps, fields, calendar
// ============================================================
// Dates are local. Calendar arithmetic works on day numbers of the proleptic Gregorian calendar
// (no C runtime range limits, month 13 is January of the next year, day 0 the last day of the
// previous month); real moments use the 64-bit time functions, so 32-bit programs reach past 2038.

static std::wstring ZQ_DateTimeText(long long y, long long mo, long long d, long long h,
                                    long long mi, long long s)
{
    wchar_t buffer[96];
    // The widths are minimums: short fields are padded with zeros, longer ones are printed whole.
    // Nothing is range-checked, so six zero fields give 0000-00-00 00:00:00.
    swprintf(buffer, 96, L"%04lld-%02lld-%02lld %02lld:%02lld:%02lld", y, mo, d, h, mi, s);
    return buffer;
}

static std::wstring ZQ_DateText(long long y, long long mo, long long d)
{
    wchar_t buffer[64];
    swprintf(buffer, 64, L"%04lld-%02lld-%02lld", y, mo, d);
    return buffer;
}

// Rounds down where C++ division rounds toward zero, which keeps dates before 1970 on the right
// day: -1 / 86400 is 0 in C++, but -1 here. b must not be 0.
static long long ZQ_FloorDiv(long long a, long long b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// For a positive b the result lies in 0 to b - 1, also for a negative a: -1 by 86400 gives 86399.
static long long ZQ_FloorMod(long long a, long long b)
{
    return a - ZQ_FloorDiv(a, b) * b;
}

// Day number (0 = 1970-01-01) of a date whose month and day may lie outside their ranges.
static long long ZQ_DaysFromCivil(long long y, long long m, long long d)
{
    // The year must take its carry before the next line overwrites m. Month 13 adds one year and
    // becomes 1; month 0 takes one year away and becomes 12.
    y += ZQ_FloorDiv(m - 1, 12);
    m = ZQ_FloorMod(m - 1, 12) + 1;
    // From here years start in March, so that a leap day is the last day of its year. January and
    // February therefore count to the year before.
    y -= m <= 2 ? 1 : 0;
    // The calendar repeats every 400 years, or 146097 days, so the rest works on a year within
    // that cycle (0 to 399).
    const long long era = ZQ_FloorDiv(y, 400);
    const long long yoe = y - era * 400;
    // Days from March 1 to the first of the month, without a table: March gives 0, April (153 + 2)
    // / 5 = 31, May (306 + 2) / 5 = 61.
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the count from 0000-03-01 to 1970-01-01. For 1970-01-01 the year is 1969, era 4,
    // yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 = 0. The day is simply added,
    // which is why day 0 or 32 runs into the neighbouring month.
    return era * 146097 + doe - 719468 + (d - 1);
}

// Inverse of ZQ_DaysFromCivil; the result is a real calendar date, so going there and back
// normalises out-of-range fields.
static void ZQ_CivilFromDays(long long z, int &y, int &m, int &d)
{
    z += 719468;
    const long long era = ZQ_FloorDiv(z, 146097);
    const long long doe = z - era * 146097;
    // The leap days are taken out before dividing by 365. Without the last term the final day of
    // the cycle, 146096, would come out as year 400 instead of 399.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March = 0. Day number 0 has doy 306, so mp is 1532 / 153 = 10, which the
    // lines below turn into day 1 of January.
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted to the previous March-based year, so they get the year
    // back.
    y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// 1 = Monday to 7 = Sunday of a day number.
static int ZQ_WeekdayOfDays(long long days)
{
    // Day 0 was a Thursday, hence the shift by 3: 0 + 3 + 1 = 4. The floor form keeps earlier days
    // right: day -4, a Sunday, gives 7.
    return static_cast<int>(ZQ_FloorMod(days + 3, 7)) + 1;
}

// Seconds on the calendar as written, with no time zone or daylight saving applied. Fields beyond
// their range carry over: hour 24 is hour 0 of the next day.
static long long ZQ_CivilSeconds(long long y, long long mo, long long d, long long h,
                                 long long mi, long long s)
{
    return ZQ_DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
}

static std::wstring ZQ_DateTimeOfSeconds(long long seconds)
{
    int y, m, d;
    // Floor division keeps the time of day positive before 1970: -1 second is day -1 with 86399
    // left, so 1969-12-31 23:59:59.
    ZQ_CivilFromDays(ZQ_FloorDiv(seconds, 86400), y, m, d);
    const long long rest = ZQ_FloorMod(seconds, 86400);
    return ZQ_DateTimeText(y, m, d, rest / 3600, rest / 60 % 60, rest % 60);
}

static std::wstring ZQ_DateOfDays(long long days)
{
    int y, m, d;
    ZQ_CivilFromDays(days, y, m, d);
    return ZQ_DateText(y, m, d);
}

// Reads "Y-M-D h:m:s" (absent fields stay 0). A text that holds no whole date but a time of day
// ("12:30" or "12:30:45") is read as that time with a zero date, not as a year.
static void ZQ_ParseDateTime(const std::wstring &text, int &year, int &month, int &day, int &hour,
                             int &minute, int &second)
{
    // swscanf leaves the fields it does not reach untouched, so they need their zeros beforehand.
    year = month = day = hour = minute = second = 0;
    const int read
        = swscanf(text.c_str(), L"%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    // Three fields make a whole date; a time that is missing or cut short keeps zeros for the
    // rest.
    if (read >= 3)
        return;
    int h = 0, mi = 0, s = 0;
    if (swscanf(text.c_str(), L"%d:%d:%d", &h, &mi, &s) >= 2) {
        // The first scan of "12:30" has already stored 12 as the year, so the date must be cleared
        // again.
        year = month = day = 0;
        hour = h;
        minute = mi;
        second = s;
    }
}

// Fields as read, not validated; 0 also stands for a field the text did not have.
struct ZQ_DateFields {
    int year, month, day, hour, minute, second;
};

static ZQ_DateFields ZQ_ParseFields(const std::wstring &text)
{
    ZQ_DateFields f;
    ZQ_ParseDateTime(text, f.year, f.month, f.day, f.hour, f.minute, f.second);
    return f;
}

static ZQ_DateFields ZQ_NowFields()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    // All six fields come from one clock reading, so a date cannot be paired with a time from
    // after midnight.
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

static long long ZQ_FieldSeconds(const ZQ_DateFields &f)
{
    return ZQ_CivilSeconds(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

// The time of day plays no part, and an out-of-range month or day is carried into a real date.
static long long ZQ_FieldDays(const ZQ_DateFields &f)
{
    return ZQ_DaysFromCivil(f.year, f.month, f.day);
}

// ---------- Current moment and timestamps ----------

std::wstring ZQ_GetTime()
{
    const ZQ_DateFields f = ZQ_NowFields();
    return ZQ_DateTimeText(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

std::wstring ZQ_GetDate()
{
    const ZQ_DateFields f = ZQ_NowFields();
    return ZQ_DateText(f.year, f.month, f.day);
}

// The format does not change the result.
std::wstring ZQ_FormatTime(const std::wstring &format)
{
    (void)format;
    return ZQ_GetTime();
}

// Unix time of a file time, in seconds or milliseconds; 0 before 1970.
static long long ZQ_FileTimeToUnix(const FILETIME &ft, bool ms)
{
    ULARGE_INTEGER value;
    value.LowPart = ft.dwLowDateTime;
    value.HighPart = ft.dwHighDateTime;
    // File times count 100-nanosecond steps from 1601, and this is their count at 1970-01-01. The
    // test comes first because the unsigned subtraction would wrap around.
    if (value.QuadPart < 116444736000000000ULL)
        return 0;
    const unsigned long long since = value.QuadPart - 116444736000000000ULL;
    // 10000 steps make a millisecond and 10000000 a second; fractions are dropped.
    return static_cast<long long>(ms ? since / 10000 : since / 10000000);
}

long long ZQ_GetTimestamp()
{
    FILETIME now;
    // System time is already UTC, so no time zone conversion is needed.
    GetSystemTimeAsFileTime(&now);
    return ZQ_FileTimeToUnix(now, false);
}

// The moment of a local date-time text ("Y-M-D h:m:s" or "Y/M/D h:m:s"), or now for an empty
// text; 0 when the text holds no date.
long long ZQ_GetTimestamp(const std::wstring &dateTime, bool ms = false)
{
    FILETIME utc;
    if (dateTime.empty()) {
        GetSystemTimeAsFileTime(&utc);
        return ZQ_FileTimeToUnix(utc, ms);
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    swscanf(dateTime.c_str(), L"%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    // A text like "2024/3/5" stops the first scan after the year, leaving month 0, which leads to
    // the slash form.
    if (y <= 0 || mo <= 0 || d <= 0) {
        y = mo = d = h = mi = s = 0;
        swscanf(dateTime.c_str(), L"%d/%d/%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
    }
    // The ranges are tested before the casts to WORD, where a negative number would turn into a
    // large positive one. Days are only held to 31 here; SystemTimeToFileTime refuses dates such
    // as February 30.
    if (y <= 0 || mo <= 0 || d <= 0 || y > 30827 || mo > 12 || d > 31 || h < 0 || h > 23
        || mi < 0 || mi > 59 || s < 0 || s > 59)
        return 0;
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    FILETIME local;
    if (!SystemTimeToFileTime(&st, &local))
        return 0;
    // When the conversion fails, the local time is used as if it were UTC.
    if (!LocalFileTimeToFileTime(&local, &utc))
        utc = local;
    return ZQ_FileTimeToUnix(utc, ms);
}

// Seconds since the epoch as local date-time; empty when the C runtime cannot convert it
// (before 1970 or after 3000).
std::wstring ZQ_TimestampToTime(long long timestamp)
{
    const __time64_t t = static_cast<__time64_t>(timestamp);
    struct tm local = {};
    if (timestamp < 0 || _localtime64_s(&local, &t) != 0)
        return std::wstring();
    // struct tm counts years from 1900 and months from 0: 124 and 2 mean March 2024.
    return ZQ_DateTimeText(local.tm_year + 1900LL, local.tm_mon + 1LL, local.tm_mday, local.tm_hour,
                           local.tm_min, local.tm_sec);
}

// Seconds since the epoch of a local date-time; -1 when the C runtime rejects it.
long long ZQ_TimeToTimestamp(const std::wstring &dateTime)
{
    const ZQ_DateFields f = ZQ_ParseFields(dateTime);
    struct tm local = {};
    local.tm_year = f.year - 1900;
    local.tm_mon = f.month - 1;
    local.tm_mday = f.day;
    local.tm_hour = f.hour;
    local.tm_min = f.minute;
    local.tm_sec = f.second;
    local.tm_isdst = -1; // the rule of that date, not of today
    const __time64_t t = _mktime64(&local);
    // A text without a date has year 0, which the C runtime rejects, so it gives -1 too.
    return t == static_cast<__time64_t>(-1) ? -1 : static_cast<long long>(t);
}

// ---------- Fields ----------

int ZQ_GetYear()
{
    return ZQ_NowFields().year;
}

int ZQ_GetYear(const std::wstring &dateTime)
{
    return ZQ_ParseFields(dateTime).year;
}

int ZQ_GetMonth()
{
    return ZQ_NowFields().month;
}

int ZQ_GetMonth(const std::wstring &dateTime)
{
    return ZQ_ParseFields(dateTime).month;
}

int ZQ_GetDay()
{
    return ZQ_NowFields().day;
}

int ZQ_GetDay(const std::wstring &dateTime)
{
    return ZQ_ParseFields(dateTime).day;
}

int ZQ_GetHour()
{
    return ZQ_NowFields().hour;
}

int ZQ_GetHour(const std::wstring &dateTime)
{
    return ZQ_ParseFields(dateTime).hour;
}

int ZQ_GetMinute()
{
    return ZQ_NowFields().minute;
}

int ZQ_GetMinute(const std::wstring &dateTime)
{
    return ZQ_ParseFields(dateTime).minute;
}

int ZQ_GetSecond()
{
    return ZQ_NowFields().second;
}

int ZQ_GetSecond(const std::wstring &dateTime)
{
    return ZQ_ParseFields(dateTime).second;
}

// 1 = Monday to 7 = Sunday.
int ZQ_GetWeekday()
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    // Windows numbers Sunday 0; the other days already match.
    return st.wDayOfWeek == 0 ? 7 : st.wDayOfWeek;
}

int ZQ_GetWeekday(const std::wstring &dateTime)
{
    // 2024-03-05 is day 19787, and 19790 leaves 1 when divided by 7, so the result is 2, Tuesday.
    return ZQ_WeekdayOfDays(ZQ_FieldDays(ZQ_ParseFields(dateTime)));
}

int ZQ_GetQuarter()
{
    // Months 1 to 3 give 1, and month 12 gives 11 / 3 + 1 = 4.
    return (ZQ_NowFields().month - 1) / 3 + 1;
}

int ZQ_GetQuarter(const std::wstring &dateTime)
{
    return (ZQ_ParseFields(dateTime).month - 1) / 3 + 1;
}

bool ZQ_IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool ZQ_IsLeapYear()
{
    return ZQ_IsLeapYear(ZQ_NowFields().year);
}

// Days of the month, 0 for a month outside 1 to 12.
int ZQ_GetMonthDays(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // The table holds the common-year length of February; the check above keeps the index inside
    // it.
    return month == 2 && ZQ_IsLeapYear(year) ? 29 : days[month - 1];
}

int ZQ_GetMonthDays()
{
    const ZQ_DateFields f = ZQ_NowFields();
    return ZQ_GetMonthDays(f.year, f.month);
}

// The lengths of the months before month plus day; nothing is validated.
int ZQ_GetDayOfYear(int year, int month, int day)
{
    // 2024-03-05 gives 5 + 31 + 29 = 65.
    int total = day;
    for (int m = 1; m < month && m <= 12; ++m)
        total += ZQ_GetMonthDays(year, m);
    return total;
}

int ZQ_GetDayOfYear()
{
    const ZQ_DateFields f = ZQ_NowFields();
    return ZQ_GetDayOfYear(f.year, f.month, f.day);
}

int ZQ_GetDayOfYear(const std::wstring &dateTime)
{
    const ZQ_DateFields f = ZQ_ParseFields(dateTime);
    return ZQ_GetDayOfYear(f.year, f.month, f.day);
}

// Seven-day blocks counted from January 1.
int ZQ_GetWeekOfYear()
{
    // Days 1 to 7 are week 1 and day 8 starts week 2, whatever their weekday, so these weeks need
    // not start on a Monday as those of ZQ_GetWeekFirstDay do. Day 366 falls in week 53.
    return (ZQ_GetDayOfYear() - 1) / 7 + 1;
}

int ZQ_GetWeekOfYear(const std::wstring &dateTime)
{
    return (ZQ_GetDayOfYear(dateTime) - 1) / 7 + 1;
}

int ZQ_GetAge(const std::wstring &birthDate)
{
    const ZQ_DateFields birth = ZQ_ParseFields(birthDate);
    const ZQ_DateFields now = ZQ_NowFields();
    int age = now.year - birth.year;
    // The year difference counts a birthday still to come, so it is taken off: born 2000-06-15, on
    // 2024-06-14 the age is 23.
    if (now.month < birth.month || (now.month == birth.month && now.day < birth.day))
        --age;
    return age;
}

// ---------- Calendar ----------

std::wstring ZQ_GetMonthFirstDay(const std::wstring &dateTime)
{
    const ZQ_DateFields f = ZQ_ParseFields(dateTime);
    return ZQ_DateText(f.year, f.month, 1);
}

std::wstring ZQ_GetMonthFirstDay()
{
    const ZQ_DateFields f = ZQ_NowFields();
    return ZQ_DateText(f.year, f.month, 1);
}

static std::wstring ZQ_LastDayOfMonth(int year, int month)
{
    // The day before the first of the next month, which covers leap years without a table.
    // December asks for month 13, which becomes January of the next year.
    return ZQ_DateOfDays(ZQ_DaysFromCivil(year, month + 1LL, 1) - 1);
}

std::wstring ZQ_GetMonthLastDay(const std::wstring &dateTime)
{
    const ZQ_DateFields f = ZQ_ParseFields(dateTime);
    return ZQ_LastDayOfMonth(f.year, f.month);
}

std::wstring ZQ_GetMonthLastDay()
{
    const ZQ_DateFields f = ZQ_NowFields();
    return ZQ_LastDayOfMonth(f.year, f.month);
}

static int ZQ_QuarterFirstMonth(int month)
{
    // The integer division drops the position within the quarter: August gives 7 / 3 * 3 + 1 = 7.
    return (month - 1) / 3 * 3 + 1;
}

std::wstring ZQ_GetQuarterFirstDay(const std::wstring &dateTime)
{
    const ZQ_DateFields f = ZQ_ParseFields(dateTime);
    return ZQ_DateText(f.year, ZQ_QuarterFirstMonth(f.month), 1);
}

std::wstring ZQ_GetQuarterFirstDay()
{
    const ZQ_DateFields f = ZQ_NowFields();
    return ZQ_DateText(f.year, ZQ_QuarterFirstMonth(f.month), 1);
}

std::wstring ZQ_GetQuarterLastDay(const std::wstring &dateTime)
{
    const ZQ_DateFields f = ZQ_ParseFields(dateTime);
    // The third month of the quarter: for August 7 + 2 = 9, so September 30.
    return ZQ_LastDayOfMonth(f.year, ZQ_QuarterFirstMonth(f.month) + 2);
}

std::wstring ZQ_GetQuarterLastDay()
{
    const ZQ_DateFields f = ZQ_NowFields();
    return ZQ_LastDayOfMonth(f.year, ZQ_QuarterFirstMonth(f.month) + 2);
}

std::wstring ZQ_GetYearFirstDay(int year)
{
    return ZQ_DateText(year, 1, 1);
}

std::wstring ZQ_GetYearFirstDay()
{
    return ZQ_GetYearFirstDay(ZQ_NowFields().year);
}

std::wstring ZQ_GetYearLastDay(int year)
{
    return ZQ_DateText(year, 12, 31);
}

std::wstring ZQ_GetYearLastDay()
{
    return ZQ_GetYearLastDay(ZQ_NowFields().year);
}

// Monday of the date's week.
std::wstring ZQ_GetWeekFirstDay(const std::wstring &dateTime)
{
    const long long days = ZQ_FieldDays(ZQ_ParseFields(dateTime));
    // Monday has weekday 1 and stays where it is; Tuesday 2024-03-05 goes back one day to
    // 2024-03-04. Day numbers let the week cross a month or year boundary.
    return ZQ_DateOfDays(days - ZQ_WeekdayOfDays(days) + 1);
}

std::wstring ZQ_GetWeekFirstDay()
{
    const long long days = ZQ_FieldDays(ZQ_NowFields());
    return ZQ_DateOfDays(days - ZQ_WeekdayOfDays(days) + 1);
}

// Sunday of the date's week.
std::wstring ZQ_GetWeekLastDay(const std::wstring &dateTime)
{
    const long long days = ZQ_FieldDays(ZQ_ParseFields(dateTime));
    // Sunday adds nothing; Tuesday 2024-03-05 adds 5 and gives 2024-03-10.
    return ZQ_DateOfDays(days + 7 - ZQ_WeekdayOfDays(days));
}

std::wstring ZQ_GetWeekLastDay()
{
    const long long days = ZQ_FieldDays(ZQ_NowFields());
    return ZQ_DateOfDays(days + 7 - ZQ_WeekdayOfDays(days));
}

bool ZQ_IsValidDate(const std::wstring &dateTime)
{
    const ZQ_DateFields f = ZQ_ParseFields(dateTime);
    // A date alone passes with its zero time, while a time alone fails on year 0. The day is
    // checked against its own month, so 2023-02-29 fails.
    return f.year >= 1 && f.month >= 1 && f.month <= 12 && f.day >= 1
        && f.day <= ZQ_GetMonthDays(f.year, f.month) && f.hour >= 0 && f.hour <= 23
        && f.minute >= 0 && f.minute <= 59 && f.second >= 0 && f.second <= 59;
}

bool ZQ_IsWorkday()
{
    // Only the weekday counts, Monday to Friday; public holidays are not considered.
    return ZQ_GetWeekday() <= 5;
}

bool ZQ_IsWorkday(const std::wstring &dateTime)
{
    return ZQ_GetWeekday(dateTime) <= 5;
}

bool ZQ_IsWeekend()
{
    return ZQ_GetWeekday() >= 6;
}

bool ZQ_IsWeekend(const std::wstring &dateTime)
{
    return ZQ_GetWeekday(dateTime) >= 6;
}

// Whether the date falls offset days from today.
static bool ZQ_IsDayFromToday(const std::wstring &dateTime, int offset)
{
    const ZQ_DateFields f = ZQ_ParseFields(dateTime);
    int y, m, d;
    // The offset is applied to the day number, so the day before March 1 is the last of February.
    // The text's fields are compared as written: 2024-02-30 matches no day, not even March 1.
    ZQ_CivilFromDays(ZQ_FieldDays(ZQ_NowFields()) + offset, y, m, d);
    return f.year == y && f.month == m && f.day == d;
}

bool ZQ_IsToday(const std::wstring &dateTime)
{
    return ZQ_IsDayFromToday(dateTime, 0);
}

bool ZQ_IsYesterday(const std::wstring &dateTime)
{
    return ZQ_IsDayFromToday(dateTime, -1);
}

bool ZQ_IsTomorrow(const std::wstring &dateTime)
{
    return ZQ_IsDayFromToday(dateTime, 1);
}

// -1 when time1 is earlier, 1 when later, 0 when equal.
int ZQ_CompareTime(const std::wstring &time1, const std::wstring &time2)
{
    // Missing times count as midnight, and two bare times compare within the same zero date.
    // Out-of-range fields carry, so 2024-01-32 equals 2024-02-01.
    const long long a = ZQ_FieldSeconds(ZQ_ParseFields(time1));
    const long long b = ZQ_FieldSeconds(ZQ_ParseFields(time2));
    return a < b ? -1 : (a > b ? 1 : 0);
}
