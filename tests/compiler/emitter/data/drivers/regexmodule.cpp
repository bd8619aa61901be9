// The regex support library under wine: a table of patterns and subjects with their results,
// groups, replacing and splitting, flags, the common checks, a subject of one million characters
// that libstdc++'s recursive matcher takes on the large stack, and an over-long subject refused
// while the program goes on.

static void ZQT_Cases()
{
    struct Row
    {
        const char *name;
        const wchar_t *pattern;
        const wchar_t *subject;
        int flags;
        const wchar_t *all; // every match, joined by |
        int position; // of the first match, -1 for none
    };
    const Row rows[] = {
        {"digits", L"\\d+", L"a1b22c333", 0, L"1|22|333", 1},
        {"no match", L"\\d", L"abc", 0, L"", -1},
        {"alternation and star", L"(a|b)*c", L"xxababcx", 0, L"ababc", 2},
        {"anchors without multi-line", L"^\\w+$", L"one\ntwo", 0, L"", -1},
        {"anchors multi-line", L"^\\w+$", L"one\ntwo", 2, L"one|two", 0},
        {"case", L"abc", L"xABCabc", 0, L"abc", 4},
        {"ignore case", L"abc", L"xABCabc", 1, L"ABC|abc", 1},
        {"Chinese class", L"[\u4E00-\u9FA5]+", L"ab中文cd汉字", 0, L"中文|汉字", 2},
        {"lazy", L"<.+?>", L"<a><b>", 0, L"<a>|<b>", 0},
        {"lookahead", L"\\d+(?=元)", L"3个 25元", 0, L"25", 3},
        {"backreference", L"(\\w)\\1", L"abccdeed", 0, L"cc|ee", 2},
        {"word boundary", L"\\bcat\\b", L"cat concat cat.", 0, L"cat|cat", 0},
    };
    for (const Row &row : rows) {
        const std::string name = row.name;
        ZQT_CHECK((name + ": all").c_str(),
                  ZQT_JoinTexts(ZQ_Regex_FindAll(row.subject, row.pattern, row.flags)), row.all);
        ZQT_CHECK((name + ": position").c_str(),
                  ZQ_Regex_FindPos(row.subject, row.pattern, row.flags), row.position);
        ZQT_CHECK((name + ": test").c_str(), ZQ_Regex_Test(row.subject, row.pattern, row.flags),
                  row.position >= 0);
    }

    ZQT_CHECK("full match", ZQ_Regex_FullMatch(L"12345", L"\\d+"), true);
    ZQT_CHECK("full match needs all", ZQ_Regex_FullMatch(L"12345a", L"\\d+"), false);
    ZQT_CHECK("find", ZQ_Regex_Find(L"价格 25 元", L"\\d+"), L"25");
    ZQT_CHECK("count", ZQ_Regex_Count(L"a1b2c3", L"\\d"), 3);
    ZQT_CHECK("positions", ZQT_JoinTexts(ZQ_Regex_Positions(L"a1b2c3", L"\\d")), L"1|3|5");

    // Groups.
    ZQT_CHECK("groups", ZQT_JoinTexts(ZQ_Regex_Groups(L"日期 2024-05-06", L"(\\d+)-(\\d+)-(\\d+)")),
              L"2024-05-06|2024|05|06");
    ZQT_CHECK("a group that took no part", ZQT_JoinTexts(ZQ_Regex_Groups(L"ac", L"a(b)?(c)")),
              L"ac||c");
    ZQT_CHECK("group text", ZQ_Regex_Group(L"2024-05", L"(\\d+)-(\\d+)", 2), L"05");
    ZQT_CHECK("no such group", ZQ_Regex_Group(L"2024-05", L"(\\d+)-(\\d+)", 3), L"");
    ZQT_CHECK("no such group says so", ZQ_Regex_GetError(), L"表达式没有第 3 组");
    ZQT_CHECK("all groups", ZQT_JoinTexts(ZQ_Regex_AllGroups(L"a=1, b=2, c=3", L"(\\w)=(\\d)", 2)),
              L"1|2|3");
    const std::vector<std::vector<ZQ_Any>> table = ZQ_Regex_MatchTable(L"a=1,b=2", L"(\\w)=(\\d)");
    ZQT_CHECK("match table", table.size() == 2 && ZQT_JoinTexts(table[1]) == L"b=2|b|2", true);

    // Replacing and splitting.
    ZQT_CHECK("replace with groups",
              ZQ_Regex_Replace(L"2024-05, 2025-06", L"(\\d+)-(\\d+)", L"$2/$1"),
              L"05/2024, 06/2025");
    ZQT_CHECK("replace whole and dollar", ZQ_Regex_Replace(L"a1", L"\\d", L"[$&]$$"), L"a[1]$");
    ZQT_CHECK("replace first", ZQ_Regex_ReplaceFirst(L"a1b2", L"\\d", L"#"), L"a#b2");
    ZQT_CHECK("remove takes no references", ZQ_Regex_Remove(L"a1b2$1", L"\\d"), L"ab$");
    ZQT_CHECK("split", ZQT_JoinTexts(ZQ_Regex_Split(L"a, b;c,,d", L"[,;]\\s*")), L"a|b|c||d");
    ZQT_CHECK("split without a match", ZQT_JoinTexts(ZQ_Regex_Split(L"abc", L",")), L"abc");
    ZQT_CHECK("split at the ends", ZQ_Regex_Split(L",a,", L",").size(), 3);
    ZQT_CHECK("escape", ZQ_Regex_Escape(L"1+1=2? (a)[b]{c}.$^|\\"),
              L"1\\+1=2\\? \\(a\\)\\[b\\]\\{c\\}\\.\\$\\^\\|\\\\");
    ZQT_CHECK("escaped matches literally", ZQ_Regex_Count(L"1+1 11", ZQ_Regex_Escape(L"1+1")), 1);

    // Bad patterns are errors, never an empty success.
    ZQT_CHECK("bad pattern", ZQ_Regex_IsValid(L"(a"), false);
    ZQT_CHECK("bad pattern says why", ZQ_Regex_GetError(), L"正则表达式“(a”有误：圆括号不配对");
    ZQT_CHECK("bad pattern count", ZQ_Regex_Count(L"aaa", L"a{2,1}"), -1);
    ZQT_CHECK("bad pattern replace keeps the text", ZQ_Regex_Replace(L"abc", L"[b", L"x"), L"abc");
    ZQT_CHECK("a good call clears the error",
              ZQ_Regex_IsValid(L"a+") && ZQ_Regex_GetError().empty(), true);

    // Common checks.
    ZQT_CHECK("email", ZQ_Regex_IsEmail(L"zhang.san@example.com.cn") && !ZQ_Regex_IsEmail(L"a@b"),
              true);
    ZQT_CHECK("mobile", ZQ_Regex_IsMobile(L"13812345678") && !ZQ_Regex_IsMobile(L"12812345678"),
              true);
    ZQT_CHECK("url",
              ZQ_Regex_IsUrl(L"https://example.com/a?b=1") && !ZQ_Regex_IsUrl(L"example.com"),
              true);
    ZQT_CHECK("id card checksum", ZQ_Regex_IsIdCard(L"11010519491231002X"), true);
    ZQT_CHECK("id card bad checksum", ZQ_Regex_IsIdCard(L"110105194912310021"), false);
    ZQT_CHECK("ip", ZQ_Regex_IsIPv4(L"192.168.0.255") && !ZQ_Regex_IsIPv4(L"256.1.1.1"), true);
    ZQT_CHECK("number", ZQ_Regex_IsNumber(L"-12.5") && !ZQ_Regex_IsNumber(L"1e5"), true);
    ZQT_CHECK("chinese", ZQ_Regex_IsChinese(L"中文") && !ZQ_Regex_IsChinese(L"中a"), true);
    ZQT_CHECK("extract numbers", ZQT_JoinTexts(ZQ_Regex_ExtractNumbers(L"温度 -3.5 到 12 度")),
              L"-3.5|12");
    ZQT_CHECK("extract chinese", ZQT_JoinTexts(ZQ_Regex_ExtractChinese(L"a中b文c")), L"中|文");
    ZQT_CHECK("extract emails",
              ZQT_JoinTexts(ZQ_Regex_ExtractEmails(L"写信给 a@b.cn 或 c.d@e.org。")),
              L"a@b.cn|c.d@e.org");
    ZQT_CHECK("extract urls",
              ZQT_JoinTexts(ZQ_Regex_ExtractUrls(L"见 http://a.cn/x 和 \"https://b.org\"")),
              L"http://a.cn/x|https://b.org");

    // The recursive matcher on a long subject: the main thread's stack would end the program.
    const size_t limit = static_cast<size_t>(ZQ_Regex_MaxSubject());
    ZQT_VALUE("limit", static_cast<int>(limit));
    std::wstring longest(limit, L'a');
    for (size_t i = 1; i < longest.size(); i += 2)
        longest[i] = L'b';
    ZQT_CHECK("the longest subject matches", ZQ_Regex_FullMatch(longest, L"(a|b)*c?"), true);
    ZQT_CHECK("and finds", ZQ_Regex_Find(longest + L"", L"(a|b)*").size() == limit, true);
    longest += L"a";
    ZQT_CHECK("one more is refused", ZQ_Regex_FullMatch(longest, L"(a|b)*c?"), false);
    ZQT_CHECK("refusal says why", ZQ_Regex_GetError(),
              L"待匹配的文本过长（" + std::to_wstring(limit + 1) + L" 个字符），本程序最多匹配 "
                  + std::to_wstring(limit) + L" 个字符");
    ZQT_CHECK("the program goes on", ZQ_Regex_Count(L"a1", L"\\d"), 1);
}
