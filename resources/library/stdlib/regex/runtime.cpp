// Runtime of the regex support library (正则表达式库) on std::wregex (ECMAScript syntax):
// matching, finding the first and all matches, groups, replacing with group references ($1, $&,
// $$), splitting, and flags for letter case and multi-line anchors.
//
// libstdc++ matches recursively, a frame per character for patterns such as (a|b)*: on the main
// thread's stack a subject of 10,000 characters ends the program without a word. So every
// compilation and match runs on a thread of its own that reserves a large stack (1 GiB on x64,
// 256 MiB on x86), and a subject longer than what was measured safe there is refused with
// 正则_取错误信息 instead. Bad patterns are errors as well, never an empty success.

#include <functional>
#include <regex>

namespace {

thread_local std::wstring ZQ_Regex_Error;

#ifdef _WIN64
const size_t ZQ_Regex_Stack = 1024u * 1024u * 1024u;
// One million characters of (a|b)*c? matched on 1 GiB under wine.
const size_t ZQ_Regex_MaxLength = 1000000;
#else
const size_t ZQ_Regex_Stack = 256u * 1024u * 1024u;
// A quarter of the stack of x64, with a margin: 32-bit frames are smaller, not four times.
const size_t ZQ_Regex_MaxLength = 200000;
#endif

const int ZQ_REGEX_IGNORE_CASE = 1;
const int ZQ_REGEX_MULTILINE = 2;

bool ZQ_Regex_Fail(const std::wstring &message)
{
    ZQ_Regex_Error = message;
    OutputDebugStringW((L"正则表达式库: " + message + L"\n").c_str());
    return false;
}

std::wstring ZQ_Regex_Reason(std::regex_constants::error_type code)
{
    switch (code) {
    case std::regex_constants::error_collate:
        return L"无效的排序元素";
    case std::regex_constants::error_ctype:
        return L"无效的字符类";
    case std::regex_constants::error_escape:
        return L"无效的转义";
    case std::regex_constants::error_backref:
        return L"无效的反向引用";
    case std::regex_constants::error_brack:
        return L"方括号不配对";
    case std::regex_constants::error_paren:
        return L"圆括号不配对";
    case std::regex_constants::error_brace:
        return L"花括号不配对";
    case std::regex_constants::error_badbrace:
        return L"花括号中的次数无效";
    case std::regex_constants::error_range:
        return L"无效的字符范围";
    case std::regex_constants::error_space:
        return L"内存不足";
    case std::regex_constants::error_badrepeat:
        return L"重复符号前没有可重复的内容";
    case std::regex_constants::error_complexity:
        return L"匹配过于复杂";
    case std::regex_constants::error_stack:
        return L"匹配所需的栈空间不足";
    default:
        return L"表达式无效";
    }
}

struct ZQ_RegexJob
{
    const std::wstring *pattern;
    int flags;
    const std::function<void(const std::wregex &)> *work;
    bool ok = false;
    std::wstring error;
};

DWORD WINAPI ZQ_Regex_Thread(LPVOID parameter)
{
    ZQ_RegexJob &job = *static_cast<ZQ_RegexJob *>(parameter);
    try {
        std::regex_constants::syntax_option_type options = std::regex_constants::ECMAScript;
        if (job.flags & ZQ_REGEX_IGNORE_CASE)
            options |= std::regex_constants::icase;
        if (job.flags & ZQ_REGEX_MULTILINE)
            options |= std::regex_constants::multiline;
        const std::wregex expression(*job.pattern, options);
        (*job.work)(expression);
        job.ok = true;
    } catch (const std::regex_error &e) {
        job.error = L"正则表达式“" + *job.pattern + L"”有误：" + ZQ_Regex_Reason(e.code());
    } catch (const std::exception &) {
        job.error = L"正则运算失败（内存不足）";
    }
    return 0;
}

// Compiles the pattern and runs work with it on a thread with the large stack; false with the
// reason in 正则_取错误信息 when the subject is too long or the pattern bad.
bool ZQ_Regex_Run(const std::wstring &text, const std::wstring &pattern, int flags,
                  const std::function<void(const std::wregex &)> &work)
{
    if (text.size() > ZQ_Regex_MaxLength)
        return ZQ_Regex_Fail(L"待匹配的文本过长（" + std::to_wstring(text.size())
                             + L" 个字符），本程序最多匹配 " + std::to_wstring(ZQ_Regex_MaxLength)
                             + L" 个字符");
    ZQ_RegexJob job;
    job.pattern = &pattern;
    job.flags = flags;
    job.work = &work;
    HANDLE thread = CreateThread(NULL, ZQ_Regex_Stack, ZQ_Regex_Thread, &job,
                                 STACK_SIZE_PARAM_IS_A_RESERVATION, NULL);
    if (!thread)
        return ZQ_Regex_Fail(L"无法为正则匹配保留栈空间");
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    if (!job.ok)
        return ZQ_Regex_Fail(job.error);
    ZQ_Regex_Error.clear();
    return true;
}

typedef std::wsregex_iterator ZQ_RegexIterator;

// Every match of the pattern: its groups' texts and the position of the whole match.
struct ZQ_RegexMatch
{
    size_t position = 0;
    std::vector<std::wstring> groups;
};

bool ZQ_Regex_Matches(const std::wstring &text, const std::wstring &pattern, int flags,
                      std::vector<ZQ_RegexMatch> &matches, size_t limit = 0)
{
    matches.clear();
    return ZQ_Regex_Run(text, pattern, flags, [&](const std::wregex &expression) {
        for (ZQ_RegexIterator it(text.begin(), text.end(), expression), end; it != end; ++it) {
            ZQ_RegexMatch match;
            match.position = static_cast<size_t>(it->position(0));
            for (size_t g = 0; g < it->size(); ++g)
                match.groups.push_back((*it)[g].matched ? (*it)[g].str() : std::wstring());
            matches.push_back(match);
            if (limit && matches.size() >= limit)
                break;
        }
    });
}

std::vector<ZQ_Any> ZQ_Regex_Column(const std::vector<ZQ_RegexMatch> &matches, int group)
{
    std::vector<ZQ_Any> out;
    for (const ZQ_RegexMatch &match : matches) {
        if (group >= 0 && static_cast<size_t>(group) < match.groups.size())
            out.push_back(ZQ_Any(match.groups[static_cast<size_t>(group)]));
    }
    return out;
}

bool ZQ_Regex_Whole(const std::wstring &text, const std::wstring &pattern, int flags = 0)
{
    bool matched = false;
    if (!ZQ_Regex_Run(text, pattern, flags, [&](const std::wregex &expression) {
            matched = std::regex_match(text, expression);
        }))
        return false;
    return matched;
}

const wchar_t *const ZQ_Regex_Email
    = L"[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,}";
const wchar_t *const ZQ_Regex_Url = L"(https?|ftp)://[^\\s\"'<>]+";
const wchar_t *const ZQ_Regex_Chinese = L"[\u4E00-\u9FA5]+";
const wchar_t *const ZQ_Regex_Number = L"-?\\d+(\\.\\d+)?";

} // namespace

// ---- matching ----

bool ZQ_Regex_Test(const std::wstring &text, const std::wstring &pattern, int flags = 0)
{
    bool found = false;
    if (!ZQ_Regex_Run(text, pattern, flags, [&](const std::wregex &expression) {
            found = std::regex_search(text, expression);
        }))
        return false;
    return found;
}

bool ZQ_Regex_FullMatch(const std::wstring &text, const std::wstring &pattern, int flags = 0)
{
    return ZQ_Regex_Whole(text, pattern, flags);
}

std::wstring ZQ_Regex_Find(const std::wstring &text, const std::wstring &pattern, int flags = 0)
{
    std::vector<ZQ_RegexMatch> matches;
    if (!ZQ_Regex_Matches(text, pattern, flags, matches, 1) || matches.empty())
        return std::wstring();
    return matches.front().groups.front();
}

// The position of the first match (0 for the first character), -1 when there is none.
int ZQ_Regex_FindPos(const std::wstring &text, const std::wstring &pattern, int flags = 0)
{
    std::vector<ZQ_RegexMatch> matches;
    if (!ZQ_Regex_Matches(text, pattern, flags, matches, 1) || matches.empty())
        return -1;
    return static_cast<int>(matches.front().position);
}

std::vector<ZQ_Any> ZQ_Regex_FindAll(const std::wstring &text, const std::wstring &pattern,
                                     int flags = 0)
{
    std::vector<ZQ_RegexMatch> matches;
    ZQ_Regex_Matches(text, pattern, flags, matches);
    return ZQ_Regex_Column(matches, 0);
}

std::vector<ZQ_Any> ZQ_Regex_Positions(const std::wstring &text, const std::wstring &pattern,
                                       int flags = 0)
{
    std::vector<ZQ_Any> out;
    std::vector<ZQ_RegexMatch> matches;
    ZQ_Regex_Matches(text, pattern, flags, matches);
    for (const ZQ_RegexMatch &match : matches)
        out.push_back(ZQ_Any(static_cast<int>(match.position)));
    return out;
}

int ZQ_Regex_Count(const std::wstring &text, const std::wstring &pattern, int flags = 0)
{
    std::vector<ZQ_RegexMatch> matches;
    if (!ZQ_Regex_Matches(text, pattern, flags, matches))
        return -1;
    return static_cast<int>(matches.size());
}

// ---- groups ----

// The whole first match, then each group (an empty text for a group that took part in nothing).
std::vector<ZQ_Any> ZQ_Regex_Groups(const std::wstring &text, const std::wstring &pattern,
                                    int flags = 0)
{
    std::vector<ZQ_Any> out;
    std::vector<ZQ_RegexMatch> matches;
    if (ZQ_Regex_Matches(text, pattern, flags, matches, 1) && !matches.empty()) {
        for (const std::wstring &group : matches.front().groups)
            out.push_back(ZQ_Any(group));
    }
    return out;
}

std::wstring ZQ_Regex_Group(const std::wstring &text, const std::wstring &pattern, int group,
                            int flags = 0)
{
    std::vector<ZQ_RegexMatch> matches;
    if (!ZQ_Regex_Matches(text, pattern, flags, matches, 1) || matches.empty())
        return std::wstring();
    const std::vector<std::wstring> &groups = matches.front().groups;
    if (group < 0 || static_cast<size_t>(group) >= groups.size())
        return ZQ_Regex_Fail(L"表达式没有第 " + std::to_wstring(group) + L" 组"), std::wstring();
    return groups[static_cast<size_t>(group)];
}

std::vector<ZQ_Any> ZQ_Regex_AllGroups(const std::wstring &text, const std::wstring &pattern,
                                       int group, int flags = 0)
{
    std::vector<ZQ_RegexMatch> matches;
    ZQ_Regex_Matches(text, pattern, flags, matches);
    return ZQ_Regex_Column(matches, group);
}

// One row per match: the whole match, then its groups.
std::vector<std::vector<ZQ_Any>> ZQ_Regex_MatchTable(const std::wstring &text,
                                                     const std::wstring &pattern, int flags = 0)
{
    std::vector<std::vector<ZQ_Any>> rows;
    std::vector<ZQ_RegexMatch> matches;
    ZQ_Regex_Matches(text, pattern, flags, matches);
    for (const ZQ_RegexMatch &match : matches) {
        std::vector<ZQ_Any> row;
        for (const std::wstring &group : match.groups)
            row.push_back(ZQ_Any(group));
        rows.push_back(row);
    }
    return rows;
}

// ---- replacing and splitting ----

// $1 to $99 are groups, $& the match, $$ a dollar sign. On a bad pattern the text comes back
// unchanged.
std::wstring ZQ_Regex_Replace(const std::wstring &text, const std::wstring &pattern,
                              const std::wstring &replacement, int flags = 0)
{
    std::wstring out;
    if (!ZQ_Regex_Run(text, pattern, flags, [&](const std::wregex &expression) {
            out = std::regex_replace(text, expression, replacement);
        }))
        return text;
    return out;
}

std::wstring ZQ_Regex_ReplaceFirst(const std::wstring &text, const std::wstring &pattern,
                                   const std::wstring &replacement, int flags = 0)
{
    std::wstring out;
    if (!ZQ_Regex_Run(text, pattern, flags, [&](const std::wregex &expression) {
            out = std::regex_replace(text, expression, replacement,
                                     std::regex_constants::format_first_only);
        }))
        return text;
    return out;
}

std::wstring ZQ_Regex_Remove(const std::wstring &text, const std::wstring &pattern, int flags = 0)
{
    std::wstring out;
    if (!ZQ_Regex_Run(text, pattern, flags, [&](const std::wregex &expression) {
            out = std::regex_replace(text, expression, std::wstring());
        }))
        return text;
    return out;
}

// The pieces between the matches; an empty match splits nowhere.
std::vector<ZQ_Any> ZQ_Regex_Split(const std::wstring &text, const std::wstring &pattern,
                                   int flags = 0)
{
    std::vector<ZQ_Any> pieces;
    std::vector<ZQ_RegexMatch> matches;
    if (!ZQ_Regex_Matches(text, pattern, flags, matches)) {
        pieces.push_back(ZQ_Any(text));
        return pieces;
    }
    size_t from = 0;
    for (const ZQ_RegexMatch &match : matches) {
        if (match.groups.front().empty())
            continue;
        pieces.push_back(ZQ_Any(text.substr(from, match.position - from)));
        from = match.position + match.groups.front().size();
    }
    pieces.push_back(ZQ_Any(text.substr(from)));
    return pieces;
}

// The text with every character that means something in a pattern escaped.
std::wstring ZQ_Regex_Escape(const std::wstring &text)
{
    std::wstring out;
    for (wchar_t c : text) {
        if (wcschr(L"\\^$.|?*+()[]{}/-", c) && c)
            out += L'\\';
        out += c;
    }
    return out;
}

bool ZQ_Regex_IsValid(const std::wstring &pattern)
{
    return ZQ_Regex_Run(std::wstring(), pattern, 0, [](const std::wregex &) {});
}

std::wstring ZQ_Regex_GetError()
{
    return ZQ_Regex_Error;
}

int ZQ_Regex_MaxSubject()
{
    return static_cast<int>(ZQ_Regex_MaxLength);
}

// ---- common checks and extractions ----

bool ZQ_Regex_IsEmail(const std::wstring &text)
{
    return ZQ_Regex_Whole(text, ZQ_Regex_Email);
}

bool ZQ_Regex_IsMobile(const std::wstring &text)
{
    return ZQ_Regex_Whole(text, L"1[3-9]\\d{9}");
}

bool ZQ_Regex_IsUrl(const std::wstring &text)
{
    return ZQ_Regex_Whole(text, ZQ_Regex_Url);
}

// Eighteen characters with a valid date and the ISO 7064 check character.
bool ZQ_Regex_IsIdCard(const std::wstring &text)
{
    if (!ZQ_Regex_Whole(text,
                        L"[1-9]\\d{5}(18|19|20)\\d{2}(0[1-9]|1[0-2])(0[1-9]|[12]\\d|3[01])"
                        L"\\d{3}[\\dXx]"))
        return false;
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    int sum = 0;
    for (int i = 0; i < 17; ++i)
        sum += (text[static_cast<size_t>(i)] - L'0') * weights[i];
    const wchar_t check = L"10X98765432"[sum % 11];
    return towupper(text[17]) == check;
}

bool ZQ_Regex_IsIPv4(const std::wstring &text)
{
    return ZQ_Regex_Whole(text,
                          L"((25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)\\.){3}"
                          L"(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)");
}

bool ZQ_Regex_IsNumber(const std::wstring &text)
{
    return ZQ_Regex_Whole(text, ZQ_Regex_Number);
}

bool ZQ_Regex_IsChinese(const std::wstring &text)
{
    return ZQ_Regex_Whole(text, ZQ_Regex_Chinese);
}

std::vector<ZQ_Any> ZQ_Regex_ExtractNumbers(const std::wstring &text)
{
    return ZQ_Regex_FindAll(text, ZQ_Regex_Number);
}

std::vector<ZQ_Any> ZQ_Regex_ExtractChinese(const std::wstring &text)
{
    return ZQ_Regex_FindAll(text, ZQ_Regex_Chinese);
}

std::vector<ZQ_Any> ZQ_Regex_ExtractEmails(const std::wstring &text)
{
    return ZQ_Regex_FindAll(text, ZQ_Regex_Email);
}

std::vector<ZQ_Any> ZQ_Regex_ExtractUrls(const std::wstring &text)
{
    return ZQ_Regex_FindAll(text, ZQ_Regex_Url);
}
