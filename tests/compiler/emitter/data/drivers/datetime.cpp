// Date and time and the window shortcuts (section 26).

// A relative text of the moment `seconds` ago, taken again when the clock ticked meanwhile.
static std::wstring ZQT_FriendlyAgo(long long seconds, bool detailed)
{
    std::wstring text;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::wstring now = ZQ_GetTime();
        text = ZQ_FriendlyTime(ZQ_TimeCalc(now, static_cast<int>(-seconds), L"\u79D2"), detailed);
        if (ZQ_GetTime() == now)
            break;
    }
    return text;
}

static void ZQT_Cases()
{
    // 64-bit moments: past 2038 in 32-bit programs too, milliseconds beyond 32 bits.
    ZQT_CHECK("2040 survives a timestamp round trip",
              ZQ_TimestampToTime(ZQ_TimeToTimestamp(L"2040-01-01 00:00:00")),
              L"2040-01-01 00:00:00");
    ZQT_CHECK("2040 is beyond 32 bits", ZQ_TimeToTimestamp(L"2040-01-01 00:00:00") > 2147483647LL,
              true);
    ZQT_CHECK("milliseconds now exceed 1.6e12", ZQ_GetTimestamp(L"", true) > 1600000000000LL,
              true);
    ZQT_CHECK("seconds now agree with milliseconds",
              ZQ_GetTimestamp(L"", true) / 1000 - ZQ_GetTimestamp() <= 1, true);
    ZQT_CHECK("slash and dash forms agree", ZQ_GetTimestamp(L"2024/03/05 10:00:00"),
              ZQ_GetTimestamp(L"2024-03-05 10:00:00"));
    ZQT_CHECK("one-argument timestamp is seconds",
              ZQ_GetTimestamp(L"2024-03-05 10:00:01") - ZQ_GetTimestamp(L"2024-03-05 10:00:00"),
              1LL);
    ZQT_CHECK("no date gives timestamp 0", ZQ_GetTimestamp(L"abc", true), 0LL);
    ZQT_CHECK("TimeToTimestamp rejects a zero date", ZQ_TimeToTimestamp(L"junk"), -1LL);
    ZQT_CHECK("TimestampToTime of a negative value", ZQ_TimestampToTime(-5), L"");

    // Fields.
    ZQT_CHECK("weekday of 2000-03-05", ZQ_GetWeekday(L"2000-03-05"), 7);
    ZQT_CHECK("2000-03-05 is weekend", ZQ_IsWeekend(L"2000-03-05"), true);
    ZQT_CHECK("1900-01-01 was a Monday", ZQ_GetWeekday(L"1900-01-01"), 1);
    ZQT_CHECK("2024-03-08 is a workday", ZQ_IsWorkday(L"2024-03-08"), true);
    ZQT_CHECK("a time of day is no year", ZQ_GetYear(L"12:30:45"), 0);
    ZQT_CHECK("the hour of a time of day", ZQ_GetHour(L"12:30:45"), 12);
    ZQT_CHECK("minute of a full text", ZQ_GetMinute(L"2024-03-05 10:42:07"), 42);
    ZQT_CHECK("quarter", ZQ_GetQuarter(L"2024-08-01"), 3);
    ZQT_CHECK("day of the year", ZQ_GetDayOfYear(L"2024-03-01"), 61);
    ZQT_CHECK("week of the year", ZQ_GetWeekOfYear(L"2024-01-08"), 2);
    const int year = ZQ_GetYear();
    ZQT_CHECK("age on a past birthday",
              ZQ_GetAge(std::to_wstring(year - 30) + L"-01-01"), 30);

    // Calendar.
    ZQT_CHECK("leap 2000", ZQ_IsLeapYear(2000), true);
    ZQT_CHECK("no leap 1900", ZQ_IsLeapYear(1900), false);
    ZQT_CHECK("February 2024", ZQ_GetMonthDays(2024, 2), 29);
    ZQT_CHECK("month 13 has no days", ZQ_GetMonthDays(2024, 13), 0);
    ZQT_CHECK("month last day", ZQ_GetMonthLastDay(L"2024-02-10"), L"2024-02-29");
    ZQT_CHECK("month first day", ZQ_GetMonthFirstDay(L"2024-02-10 08:00:00"), L"2024-02-01");
    ZQT_CHECK("quarter first day", ZQ_GetQuarterFirstDay(L"2024-05-10"), L"2024-04-01");
    ZQT_CHECK("quarter last day", ZQ_GetQuarterLastDay(L"2024-11-10"), L"2024-12-31");
    ZQT_CHECK("week first day of a Sunday", ZQ_GetWeekFirstDay(L"2000-03-05"), L"2000-02-28");
    ZQT_CHECK("week last day of a Monday", ZQ_GetWeekLastDay(L"2024-03-11"), L"2024-03-17");
    ZQT_CHECK("valid leap day", ZQ_IsValidDate(L"2024-02-29 23:59:59"), true);
    ZQT_CHECK("February 30 is invalid", ZQ_IsValidDate(L"2024-02-30"), false);
    ZQT_CHECK("hour 24 is invalid", ZQ_IsValidDate(L"2024-02-01 24:00:00"), false);
    ZQT_CHECK("today", ZQ_IsToday(ZQ_GetDate()), true);
    ZQT_CHECK("yesterday", ZQ_IsYesterday(ZQ_TimeCalc(ZQ_GetTime(), -1, L"\u65E5")), true);
    ZQT_CHECK("tomorrow", ZQ_IsTomorrow(ZQ_TimeCalc(ZQ_GetTime(), 1, L"\u65E5")), true);
    ZQT_CHECK("today is not tomorrow", ZQ_IsTomorrow(ZQ_GetDate()), false);
    ZQT_CHECK("compare earlier", ZQ_CompareTime(L"2024-01-01 10:00:00", L"2024-01-01 10:00:01"),
              -1);
    ZQT_CHECK("compare equal", ZQ_CompareTime(L"2024-01-01", L"2024-01-01 00:00:00"), 0);

    // Differences: whole words before first characters.
    const wchar_t *from = L"2024-01-31";
    const wchar_t *to = L"2024-02-01";
    ZQT_CHECK("diff in 月", ZQ_GetTimeDiff(from, to, L"\u6708"), 1);
    ZQT_CHECK("diff in month", ZQ_GetTimeDiff(from, to, L"month"), 1);
    ZQT_CHECK("diff in months", ZQ_GetTimeDiff(from, to, L"months"), 1);
    ZQT_CHECK("diff in M", ZQ_GetTimeDiff(from, to, L"M"), 1);
    ZQT_CHECK("diff in m", ZQ_GetTimeDiff(from, to, L"m"), 1440);
    ZQT_CHECK("diff in minute", ZQ_GetTimeDiff(from, to, L"minute"), 1440);
    ZQT_CHECK("diff in 分钟", ZQ_GetTimeDiff(from, to, L"\u5206\u949F"), 1440);
    ZQT_CHECK("diff in days by default", ZQ_GetTimeDiff(from, to), 1);
    ZQT_CHECK("diff in hours, backwards", ZQ_GetTimeDiff(to, from, L"h"), -24);
    ZQT_CHECK("diff in years", ZQ_GetTimeDiff(L"2020-12-31", L"2024-01-01", L"year"), 4);
    ZQT_CHECK("diff in seconds over a century clamps",
              ZQ_GetTimeDiff(L"1900-01-01", L"2040-01-01", L"s"), 2147483647);
    ZQT_CHECK("unknown unit gives seconds", ZQ_GetTimeDiff(from, to, L"?"), 86400);

    // Arithmetic and formats.
    ZQT_CHECK("January 31 plus a month", ZQ_TimeCalc(L"2024-01-31 00:00:00", 1, L"\u6708"),
              L"2024-03-02 00:00:00");
    ZQT_CHECK("a second into 1970", ZQ_TimeCalc(L"1969-12-31 23:59:59", 1, L"\u79D2"),
              L"1970-01-01 00:00:00");
    ZQT_CHECK("minus 25 hours", ZQ_TimeCalc(L"2024-03-01 01:00:00", -25, L"\u65F6"),
              L"2024-02-29 00:00:00");
    ZQT_CHECK("unknown unit adds nothing", ZQ_TimeCalc(L"2024-03-01 01:00:00", 5, L"x"),
              L"2024-03-01 01:00:00");
    ZQT_CHECK("format reproduces the canonical form",
              ZQ_FormatDateTime(L"2024-03-05 07:08:09", L"YYYY-MM-DD HH:mm:ss"),
              L"2024-03-05 07:08:09");
    ZQT_CHECK("format in another order",
              ZQ_FormatDateTime(L"2024-03-05 07:08:09", L"HH.mm DD/MM/YYYY ss ss"),
              L"07.08 05/03/2024 09 09");

    // Relative texts.
    ZQT_CHECK("90 minutes ago", ZQT_FriendlyAgo(90 * 60, false), L"1\u5C0F\u65F6\u524D");
    ZQT_CHECK("30 hours ago", ZQT_FriendlyAgo(30 * 3600, false), L"\u6628\u5929");
    ZQT_CHECK("125 seconds ago, detailed", ZQT_FriendlyAgo(125, true),
              L"2\u5206\u949F\u524D (2\u5206" L"5\u79D2)");
    ZQT_CHECK("20 days ago", ZQT_FriendlyAgo(20 * 86400, false), L"2\u5468\u524D");
    ZQT_CHECK("in two days", ZQT_FriendlyAgo(-2 * 86400 - 30, false), L"2\u5929\u540E");

    // Parsing many notations.
    ZQT_CHECK("parse 20240305", ZQ_ParseTime(L"20240305"), L"2024-03-05 00:00:00");
    ZQT_CHECK("parse 05.03.2024", ZQ_ParseTime(L"05.03.2024"), L"2024-03-05 00:00:00");
    ZQT_CHECK("parse 3/5/24", ZQ_ParseTime(L"3/5/24"), L"2024-03-05 00:00:00");
    ZQT_CHECK("parse 15-Mar-2024", ZQ_ParseTime(L"15-Mar-2024"), L"2024-03-15 00:00:00");
    ZQT_CHECK("parse March 15, 2024", ZQ_ParseTime(L"March 15, 2024"), L"2024-03-15 00:00:00");
    ZQT_CHECK("parse 2024年3月5日", ZQ_ParseTime(L"2024\u5E74" L"3\u6708" L"5\u65E5"),
              L"2024-03-05 00:00:00");
    ZQT_CHECK("parse with a time", ZQ_ParseTime(L"2024-3-5 6:07:08"), L"2024-03-05 06:07:08");
    ZQT_CHECK("parse nothing", ZQ_ParseTime(L""), L"");
    ZQT_CHECK("parse no date", ZQ_ParseTime(L"1.2.3"), L"1.2.3");

    // Work days.
    ZQT_CHECK("a work day after Friday", ZQ_GetWorkday(1, L"2024-03-08"), L"2024-03-11");
    ZQT_CHECK("a work day before Monday", ZQ_GetWorkday(-1, L"2024-03-11"), L"2024-03-08");
    ZQT_CHECK("six work days before Monday", ZQ_GetWorkday(-6, L"2024-03-11"), L"2024-03-01");
    ZQT_CHECK("ten work days after Friday", ZQ_GetWorkday(10, L"2024-03-08"), L"2024-03-22");
    ZQT_CHECK("zero work days", ZQ_GetWorkday(0, L"2024-03-09"), L"2024-03-09");
    ZQT_CHECK("a million work days ends",
              ZQ_GetWorkday(1000000, L"2024-03-08").empty(), false);
    ZQT_CHECK("work days Friday to Monday", ZQ_GetWorkdayCount(L"2024-03-08", L"2024-03-11"), 1);
    ZQT_CHECK("work days of one date", ZQ_GetWorkdayCount(L"2024-03-08", L"2024-03-08"), 0);
    ZQT_CHECK("work days after March 1 in March 2024",
              ZQ_GetWorkdayCount(L"2024-03-31", L"2024-03-01"), 20);

    // Running time.
    // The reading in milliseconds lies between two readings in seconds taken around it, however
    // long the machine kept the driver waiting in between.
    const double before = ZQ_GetRuntime();
    const double ms = ZQ_GetRuntime(L"ms");
    const double after = ZQ_GetRuntime();
    ZQT_CHECK("running time in ms is 1000 times",
              ms >= before * 1000 - 0.5 && ms <= after * 1000 + 0.5, true);
    ZQT_CHECK("running time from a value", ZQ_GetRuntime(ZQ_Any(L"\u79D2")) >= 0, true);
    ZQT_CHECK("startup time is positive", ZQ_GetStartupTime(L"x") > 0, true);

    // Window shortcuts.
    HWND window = CreateWindowW(L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    ZQ_Show(window);
    ZQT_CHECK("shown", IsWindowVisible(window) != FALSE, true);
    ZQ_Hide(window);
    ZQT_CHECK("hidden", IsWindowVisible(window) != FALSE, false);
    ZQ_Disable(window);
    ZQT_CHECK("disabled", IsWindowEnabled(window) != FALSE, false);
    ZQ_Enable(window);
    ZQT_CHECK("enabled", IsWindowEnabled(window) != FALSE, true);
    DestroyWindow(window);

    // Written by the test from Z++ calls through the translator.
    ZQT_TranslatedCases();
}
