// Runtime of the http support library (HTTP支持库): requests in one call (GET, POST, PUT, PATCH,
// DELETE, any method with cookies, headers, proxy and time-out), downloads into a file, uploads
// of a file as a form, answers behind handles, and the request configuration HTTP请求配置类
// that reads the headers and cookies of its last answer.
//
// Every request is one exchange of the network library (WinHTTP; certificates are checked, a
// header that could end a line is refused, a download replaces its target only when complete).
// The network library's section follows this one in a program, so its functions are declared
// here. The last answer of the commands that return text stays with the thread for the
// HTTP获取… commands.

// Defined further on in the program (network library, memory blocks).
intptr_t ZQ_Network_HttpExchange(intptr_t session, const std::wstring &method,
                                 const std::wstring &url, const std::string &body,
                                 const std::vector<std::pair<std::wstring, std::wstring>> &headers,
                                 const std::wstring &proxy, const std::wstring &proxyUser,
                                 const std::wstring &proxyPassword, bool noRedirect,
                                 intptr_t timeoutMs, const std::wstring &saveTo,
                                 const std::function<void(long long, long long)> &progress);
intptr_t ZQ_Network_HttpFailure(const std::wstring &error);
bool ZQ_Network_HeaderAllowed(const std::wstring &name, const std::wstring &value);
std::vector<std::pair<std::wstring, std::wstring>> ZQ_Network_HttpHeaderList(intptr_t handle);
std::vector<std::pair<std::wstring, std::wstring>> ZQ_Network_HttpCookieList(intptr_t handle);
intptr_t ZQ_Network_HttpBodyBlock(intptr_t handle, intptr_t *size);
ZQ_ByteArray ZQ_Network_HttpBodyBytes(intptr_t handle);
void ZQ_Network_HttpTransfer(intptr_t handle, long long *received, long long *total,
                             double *bytesPerSecond);
intptr_t ZQ_HTTP_Response_GetStatusCode(intptr_t handle);
std::wstring ZQ_HTTP_Response_GetHeaders(intptr_t handle);
std::wstring ZQ_HTTP_Response_GetHeader(intptr_t handle, const std::wstring &name);
std::wstring ZQ_HTTP_Response_GetCookies(intptr_t handle);
std::wstring ZQ_HTTP_Response_GetBody(intptr_t handle);
std::wstring ZQ_HTTP_Response_GetContentType(intptr_t handle);
intptr_t ZQ_HTTP_Response_GetContentLength(intptr_t handle);
std::wstring ZQ_HTTP_Response_GetFinalUrl(intptr_t handle);
std::wstring ZQ_HTTP_Response_GetError(intptr_t handle);
bool ZQ_HTTP_Response_IsSuccess(intptr_t handle);
bool ZQ_HTTP_Response_Free(intptr_t handle);
void ZQ_HTTP_Response_FreeAll();
ZQ_ByteArray ZQ_ByteArrayFromMemory(intptr_t handle, intptr_t size);

typedef std::vector<std::pair<std::wstring, std::wstring>> ZQ_HttpPairs;

// The progress callback of HTTP请求_文本 and HTTP请求_字节集: bytes received, the total
// announced (-1 when none) and the caller's user data.
typedef void (*ZQ_HttpProgressFn)(intptr_t, intptr_t, intptr_t);

// What an HTTP请求配置类 object holds: the settings of its requests and its last answer.
struct ZQ_HttpConfigState
{
    ZQ_HttpPairs headers;
    ZQ_HttpPairs cookies;
    std::wstring proxy;
    std::wstring proxyUser;
    std::wstring proxyPassword;
    bool noRedirect = false;
    intptr_t timeout = 15000;
    std::wstring settingError; // a header refused while it was set
    // the last answer
    bool success = false;
    intptr_t statusCode = 0;
    std::wstring error;
    ZQ_HttpPairs answerHeaders;
    ZQ_HttpPairs answerCookies;
    long long downloaded = 0;
    long long total = -1;
    intptr_t speed = 0; // bytes per second
};

// ============================================================
// Settings and answers shared by the commands and the configuration
// ============================================================
static std::wstring ZQ_Http_Trim(const std::wstring &text)
{
    const size_t from = text.find_first_not_of(L" \t\r\n");
    if (from == std::wstring::npos)
        return std::wstring();
    const size_t to = text.find_last_not_of(L" \t\r\n");
    return text.substr(from, to - from + 1);
}

static bool ZQ_Http_SameName(const std::wstring &a, const std::wstring &b)
{
    return _wcsicmp(a.c_str(), b.c_str()) == 0;
}

// Sets a pair of a list, replacing one of the same name (compared without case when asked).
static void ZQ_Http_Put(ZQ_HttpPairs &list, const std::wstring &name, const std::wstring &value,
                        bool ignoreCase)
{
    for (auto &p : list) {
        if (ignoreCase ? ZQ_Http_SameName(p.first, name) : p.first == name) {
            p.second = value;
            return;
        }
    }
    list.push_back(std::make_pair(name, value));
}

static std::wstring ZQ_Http_HeaderRefused(const std::wstring &name)
{
    return L"\u534f\u8bae\u5934\u540d\u79f0\u6216\u503c\u4e0d\u80fd\u542b\u6709\u56de\u8f66\u6216"
           L"\u6362\u884c\uff1a"
        + name;
}

// "Name: value" lines (CR LF or LF) into pairs; false with the reason for a line that is none.
static bool ZQ_Http_HeaderLines(const std::wstring &lines, ZQ_HttpPairs &headers,
                                std::wstring &error)
{
    size_t at = 0;
    while (at < lines.size()) {
        size_t end = lines.find_first_of(L"\r\n", at);
        if (end == std::wstring::npos)
            end = lines.size();
        const std::wstring line = ZQ_Http_Trim(lines.substr(at, end - at));
        at = end + 1;
        if (line.empty())
            continue;
        const size_t colon = line.find(L':');
        if (colon == std::wstring::npos || colon == 0) {
            error = L"\u534f\u8bae\u5934\u5e94\u5199\u6210\u201c\u540d\u79f0: \u503c\u201d\uff1a"
                + line;
            return false;
        }
        ZQ_Http_Put(headers, ZQ_Http_Trim(line.substr(0, colon)),
                    ZQ_Http_Trim(line.substr(colon + 1)), true);
    }
    return true;
}

// "a=1; b=2" into pairs.
static ZQ_HttpPairs ZQ_Http_CookiePairs(const std::wstring &text)
{
    ZQ_HttpPairs cookies;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(L';', at);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring piece = ZQ_Http_Trim(text.substr(at, end - at));
        const size_t equals = piece.find(L'=');
        if (equals != std::wstring::npos && equals > 0)
            ZQ_Http_Put(cookies, ZQ_Http_Trim(piece.substr(0, equals)),
                        ZQ_Http_Trim(piece.substr(equals + 1)), false);
        at = end + 1;
    }
    return cookies;
}

static std::wstring ZQ_Http_CookieText(const ZQ_HttpPairs &cookies)
{
    std::wstring text;
    for (const auto &c : cookies)
        text += (text.empty() ? L"" : L"; ") + c.first + L"=" + c.second;
    return text;
}

// The value of a name in a list (the last one of that name), empty when it is not there.
std::wstring ZQ_HttpPairs_Value(const ZQ_HttpPairs &list, const std::wstring &name, bool ignoreCase)
{
    std::wstring value;
    bool found = false;
    for (const auto &p : list) {
        if (ignoreCase ? ZQ_Http_SameName(p.first, name) : p.first == name) {
            value = found && ignoreCase ? value + L", " + p.second : p.second;
            found = true;
        }
    }
    return value;
}

// The names of a list in order, each once, as a text array.
std::vector<ZQ_Any> ZQ_HttpPairs_Names(const ZQ_HttpPairs &list, bool ignoreCase)
{
    std::vector<ZQ_Any> names;
    for (const auto &p : list) {
        bool seen = false;
        for (const ZQ_Any &n : names)
            seen = seen || (ignoreCase ? ZQ_Http_SameName(n.strVal, p.first) : n.strVal == p.first);
        if (!seen)
            names.push_back(ZQ_Any(p.first));
    }
    return names;
}

// The handle of this thread's last answer (0 for none); a new one frees the old.
static intptr_t &ZQ_Http_LastAnswer()
{
    thread_local intptr_t last = 0;
    return last;
}

static void ZQ_Http_KeepAsLast(intptr_t handle)
{
    intptr_t &last = ZQ_Http_LastAnswer();
    if (last != 0 && last != handle)
        ZQ_HTTP_Response_Free(last);
    last = handle;
}

// The request body as bytes: UTF-8.
static std::string ZQ_Http_Utf8(const std::wstring &text)
{
    return ZQ_WideToMultiByte(CP_UTF8, text);
}

// The method of HTTP请求's 访问方式: 0 GET, 1 POST, 2 HEAD, 3 PUT, 4 DELETE, 5 PATCH, 6 OPTIONS.
static std::wstring ZQ_Http_MethodOf(intptr_t way)
{
    static const wchar_t *const methods[]
        = {L"GET", L"POST", L"HEAD", L"PUT", L"DELETE", L"PATCH", L"OPTIONS"};
    return way >= 0 && way < 7 ? methods[way] : L"";
}

// The Content-Type of PUT and PATCH's data kind: json, form, text, xml, or a type itself.
static std::wstring ZQ_Http_TypeOf(const std::wstring &kind)
{
    std::wstring k = ZQ_Http_Trim(kind);
    for (wchar_t &c : k)
        c = towlower(c);
    if (k.empty() || k == L"json")
        return L"application/json; charset=utf-8";
    if (k == L"form")
        return L"application/x-www-form-urlencoded; charset=utf-8";
    if (k == L"text")
        return L"text/plain; charset=utf-8";
    if (k == L"xml")
        return L"application/xml; charset=utf-8";
    return ZQ_Http_Trim(kind);
}

// One exchange with the headers, cookies and proxy given as the commands take them. A header
// line that is none, or a proxy kind WinHTTP cannot use, fails it before anything is sent.
static intptr_t ZQ_Http_Send(const std::wstring &method, const std::wstring &url,
                             const std::string &body, const std::wstring &contentType,
                             const std::wstring &cookies, const std::wstring &headerLines,
                             intptr_t timeout, bool noRedirect, const std::wstring &proxy,
                             const std::wstring &proxyUser, const std::wstring &proxyPassword,
                             intptr_t proxyKind, const std::wstring &saveTo,
                             const std::function<void(long long, long long)> &progress)
{
    ZQ_HttpPairs headers;
    std::wstring error;
    if (!ZQ_Http_HeaderLines(headerLines, headers, error))
        return ZQ_Network_HttpFailure(error);
    if (!contentType.empty() && ZQ_HttpPairs_Value(headers, L"Content-Type", true).empty())
        headers.push_back(std::make_pair(std::wstring(L"Content-Type"), contentType));
    if (!ZQ_Http_Trim(cookies).empty())
        ZQ_Http_Put(headers, L"Cookie", ZQ_Http_Trim(cookies), true);
    if (!proxy.empty() && proxyKind != 1)
        return ZQ_Network_HttpFailure(
            L"\u53ea\u652f\u6301 HTTP \u4ee3\u7406\uff08\u4ee3\u7406\u7c7b\u578b 1\uff09");
    return ZQ_Network_HttpExchange(0, method, url, body, headers, proxy, proxyUser, proxyPassword,
                                   noRedirect, timeout, saveTo, progress);
}

// The body of an answer as text; the answer stays the thread's last.
static std::wstring ZQ_Http_TextOf(intptr_t handle)
{
    ZQ_Http_KeepAsLast(handle);
    return ZQ_HTTP_Response_GetBody(handle);
}

// ============================================================
// The configuration object (HTTP请求配置类)
// ============================================================
void ZQ_HttpConfig_SetHeader(ZQ_HttpConfigState &c, const std::wstring &name,
                             const std::wstring &value)
{
    if (!ZQ_Network_HeaderAllowed(name, value)) {
        c.settingError = ZQ_Http_HeaderRefused(name);
        c.error = c.settingError;
        return;
    }
    ZQ_Http_Put(c.headers, name, value, true);
}

// Each element a "Name: value" text.
void ZQ_HttpConfig_SetHeaders(ZQ_HttpConfigState &c, const std::vector<ZQ_Any> &lines)
{
    for (const ZQ_Any &line : lines) {
        const std::wstring text = line.toStr();
        const size_t colon = text.find(L':');
        if (colon == std::wstring::npos || colon == 0) {
            c.settingError = L"\u534f\u8bae\u5934\u5e94\u5199\u6210\u201c\u540d\u79f0: \u503c"
                             L"\u201d\uff1a"
                + text;
            c.error = c.settingError;
            continue;
        }
        ZQ_HttpConfig_SetHeader(c, ZQ_Http_Trim(text.substr(0, colon)),
                                ZQ_Http_Trim(text.substr(colon + 1)));
    }
}

void ZQ_HttpConfig_SetCookie(ZQ_HttpConfigState &c, const std::wstring &name,
                             const std::wstring &value)
{
    if (!ZQ_Network_HeaderAllowed(L"Cookie", name + value) || name.empty()
        || name.find_first_of(L"=; ") != std::wstring::npos) {
        c.settingError = L"Cookie \u540d\u79f0\u65e0\u6548\uff1a" + name;
        c.error = c.settingError;
        return;
    }
    ZQ_Http_Put(c.cookies, name, value, false);
}

void ZQ_HttpConfig_SetCookieText(ZQ_HttpConfigState &c, const std::wstring &text)
{
    for (const auto &p : ZQ_Http_CookiePairs(text))
        ZQ_HttpConfig_SetCookie(c, p.first, p.second);
}

// Takes in an answer: status, error, headers, cookies and the transfer's figures.
static void ZQ_HttpConfig_Take(ZQ_HttpConfigState &c, intptr_t handle)
{
    c.statusCode = ZQ_HTTP_Response_GetStatusCode(handle);
    c.error = ZQ_HTTP_Response_GetError(handle);
    c.success = ZQ_HTTP_Response_IsSuccess(handle);
    c.answerHeaders = ZQ_Network_HttpHeaderList(handle);
    c.answerCookies = ZQ_Network_HttpCookieList(handle);
    double speed = 0;
    ZQ_Network_HttpTransfer(handle, &c.downloaded, &c.total, &speed);
    c.speed = static_cast<intptr_t>(speed);
}

// One request with a configuration (or none); the configuration's figures follow the progress.
static intptr_t ZQ_HttpConfig_Request(ZQ_HttpConfigState *c, const std::wstring &method,
                                      const std::wstring &url, const std::wstring &body,
                                      ZQ_HttpProgressFn callback, intptr_t userData)
{
    ZQ_HttpConfigState none;
    ZQ_HttpConfigState &config = c ? *c : none;
    config.downloaded = 0;
    config.total = -1;
    const ULONGLONG started = GetTickCount64();
    const std::function<void(long long, long long)> progress = [&](long long done, long long all) {
        config.downloaded = done;
        config.total = all;
        const ULONGLONG spent = GetTickCount64() - started;
        config.speed
            = static_cast<intptr_t>(spent > 0 ? done * 1000 / static_cast<long long>(spent) : done);
        if (callback)
            callback(static_cast<intptr_t>(done), static_cast<intptr_t>(all), userData);
    };
    intptr_t handle = 0;
    if (!config.settingError.empty()) {
        handle = ZQ_Network_HttpFailure(config.settingError);
    } else {
        ZQ_HttpPairs headers = config.headers;
        if (!config.cookies.empty())
            ZQ_Http_Put(headers, L"Cookie", ZQ_Http_CookieText(config.cookies), true);
        if (!body.empty() && ZQ_HttpPairs_Value(headers, L"Content-Type", true).empty())
            headers.push_back(
                std::make_pair(std::wstring(L"Content-Type"),
                               std::wstring(L"application/x-www-form-urlencoded; charset=utf-8")));
        handle
            = ZQ_Network_HttpExchange(0, method.empty() ? L"GET" : method, url, ZQ_Http_Utf8(body),
                                      headers, config.proxy, config.proxyUser, config.proxyPassword,
                                      config.noRedirect, config.timeout, L"", progress);
    }
    ZQ_HttpConfig_Take(config, handle);
    ZQ_Http_KeepAsLast(handle);
    return handle;
}

class ZQ_HttpRequestConfig
{
public:
    ZQ_HttpRequestConfig &SetHeader(const std::wstring &name, const std::wstring &value)
    {
        ZQ_HttpConfig_SetHeader(state, name, value);
        return *this;
    }
    ZQ_HttpRequestConfig &SetHeadersArray(const std::vector<ZQ_Any> &lines)
    {
        ZQ_HttpConfig_SetHeaders(state, lines);
        return *this;
    }
    ZQ_HttpRequestConfig &SetProxy(const std::wstring &proxy, const std::wstring &user = L"",
                                   const std::wstring &password = L"")
    {
        state.proxy = proxy;
        state.proxyUser = user;
        state.proxyPassword = password;
        return *this;
    }
    ZQ_HttpRequestConfig &SetNoRedirect(bool noRedirect = true)
    {
        state.noRedirect = noRedirect;
        return *this;
    }
    ZQ_HttpRequestConfig &SetTimeout(intptr_t milliseconds)
    {
        state.timeout = milliseconds;
        return *this;
    }
    ZQ_HttpRequestConfig &SetCookie(const std::wstring &name, const std::wstring &value)
    {
        ZQ_HttpConfig_SetCookie(state, name, value);
        return *this;
    }
    ZQ_HttpRequestConfig &SetCookieString(const std::wstring &cookies)
    {
        ZQ_HttpConfig_SetCookieText(state, cookies);
        return *this;
    }
    std::wstring GetResponseHeader(const std::wstring &name) const
    {
        return ZQ_HttpPairs_Value(state.answerHeaders, name, true);
    }
    std::vector<ZQ_Any> GetAllHeaderNames() const
    {
        return ZQ_HttpPairs_Names(state.answerHeaders, true);
    }
    std::wstring GetResponseCookie(const std::wstring &name) const
    {
        return ZQ_HttpPairs_Value(state.answerCookies, name, false);
    }
    std::vector<ZQ_Any> GetAllCookieNames() const
    {
        return ZQ_HttpPairs_Names(state.answerCookies, false);
    }
    bool isSuccess() const { return state.success; }
    intptr_t getStatusCode() const { return state.statusCode; }
    std::wstring getErrorMessage() const { return state.error; }
    bool getNoRedirect() const { return state.noRedirect; }
    intptr_t getDownloadedBytes() const { return static_cast<intptr_t>(state.downloaded); }
    intptr_t getTotalBytes() const { return static_cast<intptr_t>(state.total); }
    // 0 to 100; 0 while the total is unknown.
    intptr_t getDownloadProgress() const
    {
        if (state.total <= 0)
            return state.success ? 100 : 0;
        return static_cast<intptr_t>(
            std::min<long long>(100, state.downloaded * 100 / state.total));
    }
    intptr_t getDownloadSpeed() const { return state.speed; }

    ZQ_HttpConfigState state;
};

// ============================================================
// Requests with a configuration and a progress callback
// ============================================================
std::wstring ZQ_HTTP_RequestText(const std::wstring &method, const std::wstring &url,
                                 const std::wstring &body = L"")
{
    return ZQ_HTTP_Response_GetBody(ZQ_HttpConfig_Request(nullptr, method, url, body, nullptr, 0));
}

std::wstring ZQ_HTTP_RequestText(const std::wstring &method, const std::wstring &url,
                                 const std::wstring &body, ZQ_HttpRequestConfig *config,
                                 ZQ_HttpProgressFn callback = nullptr, intptr_t userData = 0)
{
    return ZQ_HTTP_Response_GetBody(ZQ_HttpConfig_Request(config ? &config->state : nullptr, method,
                                                          url, body, callback, userData));
}

std::wstring ZQ_HTTP_RequestText(const std::wstring &method, const std::wstring &url,
                                 const std::wstring &body, ZQ_HttpRequestConfig &config,
                                 ZQ_HttpProgressFn callback = nullptr, intptr_t userData = 0)
{
    return ZQ_HTTP_RequestText(method, url, body, &config, callback, userData);
}

// The body as a memory block for ZQ_ByteArrayFromMemory, its size in byteCount; 0 when empty.
intptr_t ZQ_HTTP_RequestBytes(const std::wstring &method, const std::wstring &url,
                              const std::wstring &body, void *config, intptr_t &byteCount,
                              ZQ_HttpProgressFn callback, intptr_t userData)
{
    ZQ_HttpRequestConfig *c = static_cast<ZQ_HttpRequestConfig *>(config);
    const intptr_t handle
        = ZQ_HttpConfig_Request(c ? &c->state : nullptr, method, url, body, callback, userData);
    return ZQ_Network_HttpBodyBlock(handle, &byteCount);
}

intptr_t ZQ_HTTP_RequestBytes(const std::wstring &method, const std::wstring &url,
                              const std::wstring &body, intptr_t &byteCount,
                              ZQ_HttpProgressFn callback, intptr_t userData)
{
    return ZQ_HTTP_RequestBytes(method, url, body, nullptr, byteCount, callback, userData);
}

// The same request called as it is written, the bytes as the result.
ZQ_ByteArray ZQ_HTTP_RequestBytes(const std::wstring &method, const std::wstring &url,
                                  const std::wstring &body, ZQ_HttpRequestConfig &config,
                                  ZQ_HttpProgressFn callback = nullptr, intptr_t userData = 0)
{
    const intptr_t handle
        = ZQ_HttpConfig_Request(&config.state, method, url, body, callback, userData);
    return ZQ_Network_HttpBodyBytes(handle);
}

ZQ_ByteArray ZQ_HTTP_RequestBytes(const std::wstring &method, const std::wstring &url,
                                  const std::wstring &body = L"")
{
    return ZQ_Network_HttpBodyBytes(ZQ_HttpConfig_Request(nullptr, method, url, body, nullptr, 0));
}

// ============================================================
// Requests in one call
// ============================================================
std::wstring ZQ_HTTP_Request_Full(const std::wstring &url, intptr_t way = 0,
                                  const std::wstring &data = L"", const std::wstring &cookies = L"",
                                  const std::wstring &headers = L"", intptr_t timeout = 15000,
                                  bool noRedirect = false, const std::wstring &proxy = L"",
                                  const std::wstring &proxyUser = L"",
                                  const std::wstring &proxyPassword = L"", intptr_t proxyKind = 1)
{
    const std::wstring method = ZQ_Http_MethodOf(way);
    return ZQ_Http_TextOf(ZQ_Http_Send(
        method, method.empty() ? L"" : url, ZQ_Http_Utf8(data),
        data.empty() ? L"" : L"application/x-www-form-urlencoded; charset=utf-8", cookies, headers,
        timeout, noRedirect, proxy, proxyUser, proxyPassword, proxyKind, L"", nullptr));
}

// As HTTP请求, the answer behind a handle for the HTTP响应_… commands (free it when done).
intptr_t ZQ_HTTP_RequestEx(const std::wstring &url, intptr_t way = 0,
                           const std::wstring &data = L"", const std::wstring &cookies = L"",
                           const std::wstring &headers = L"", intptr_t timeout = 15000,
                           bool noRedirect = false, const std::wstring &proxy = L"",
                           const std::wstring &proxyUser = L"",
                           const std::wstring &proxyPassword = L"", intptr_t proxyKind = 1)
{
    const std::wstring method = ZQ_Http_MethodOf(way);
    return ZQ_Http_Send(method, method.empty() ? L"" : url, ZQ_Http_Utf8(data),
                        data.empty() ? L"" : L"application/x-www-form-urlencoded; charset=utf-8",
                        cookies, headers, timeout, noRedirect, proxy, proxyUser, proxyPassword,
                        proxyKind, L"", nullptr);
}

// The built-in HTTP请求Ex字节: the body as bytes, its size in *outSize. postBlock, when not 0,
// is a memory block of this program (as HTTP类.请求A gives one) that the request takes over as
// its body; any other integer is not read.
ZQ_ByteArray ZQ_HTTP_RequestEx_Bytes(
    const std::wstring &method, const std::wstring &url, intptr_t *outSize,
    const std::wstring &data = L"", const std::wstring &cookies = L"",
    const std::wstring &headers = L"", bool noRedirect = false, intptr_t postBlock = 0,
    intptr_t postLength = 0, const std::wstring &proxy = L"", const std::wstring &proxyUser = L"",
    const std::wstring &proxyPassword = L"", intptr_t proxyKind = 1, intptr_t timeout = 15000)
{
    std::string body = ZQ_Http_Utf8(data);
    std::wstring type = data.empty() ? L"" : L"application/x-www-form-urlencoded; charset=utf-8";
    if (postBlock != 0 && postLength > 0) {
        const ZQ_ByteArray posted = ZQ_ByteArrayFromMemory(postBlock, postLength);
        body.assign(reinterpret_cast<const char *>(posted.ptr()), posted.size());
        type = L"application/octet-stream";
    }
    const intptr_t handle
        = ZQ_Http_Send(method.empty() ? L"GET" : method, url, body, type, cookies, headers, timeout,
                       noRedirect, proxy, proxyUser, proxyPassword, proxyKind, L"", nullptr);
    ZQ_Http_KeepAsLast(handle);
    const ZQ_ByteArray bytes = ZQ_Network_HttpBodyBytes(handle);
    if (outSize)
        *outSize = static_cast<intptr_t>(bytes.size());
    return bytes;
}

std::wstring ZQ_HTTP_Get(const std::wstring &url, const std::wstring &headers = L"",
                         intptr_t timeout = 30000)
{
    return ZQ_Http_TextOf(ZQ_Http_Send(L"GET", url, std::string(), L"", L"", headers, timeout,
                                       false, L"", L"", L"", 1, L"", nullptr));
}

std::wstring ZQ_HTTP_Post_Full(const std::wstring &url, const std::wstring &data,
                               const std::wstring &contentType = L"",
                               const std::wstring &headers = L"", intptr_t timeout = 30000)
{
    return ZQ_Http_TextOf(ZQ_Http_Send(
        L"POST", url, ZQ_Http_Utf8(data),
        contentType.empty() ? L"application/x-www-form-urlencoded; charset=utf-8" : contentType,
        L"", headers, timeout, false, L"", L"", L"", 1, L"", nullptr));
}

std::wstring ZQ_HTTP_Put(const std::wstring &url, const std::wstring &data,
                         const std::wstring &kind = L"json", const std::wstring &headers = L"")
{
    return ZQ_Http_TextOf(ZQ_Http_Send(L"PUT", url, ZQ_Http_Utf8(data), ZQ_Http_TypeOf(kind), L"",
                                       headers, 30000, false, L"", L"", L"", 1, L"", nullptr));
}

std::wstring ZQ_HTTP_Patch(const std::wstring &url, const std::wstring &data,
                           const std::wstring &kind = L"json", const std::wstring &headers = L"")
{
    return ZQ_Http_TextOf(ZQ_Http_Send(L"PATCH", url, ZQ_Http_Utf8(data), ZQ_Http_TypeOf(kind), L"",
                                       headers, 30000, false, L"", L"", L"", 1, L"", nullptr));
}

std::wstring ZQ_HTTP_Delete(const std::wstring &url, const std::wstring &headers = L"")
{
    return ZQ_Http_TextOf(ZQ_Http_Send(L"DELETE", url, std::string(), L"", L"", headers, 30000,
                                       false, L"", L"", L"", 1, L"", nullptr));
}

// Saves the body of a 2xx answer into a file; the old file stays whole until the new one is.
bool ZQ_HTTP_DownloadFile(const std::wstring &url, const std::wstring &path,
                          const std::wstring &headers = L"", intptr_t timeout = 60000,
                          const std::wstring &proxy = L"")
{
    const intptr_t handle = ZQ_Http_Send(L"GET", url, std::string(), L"", L"", headers, timeout,
                                         false, proxy, L"", L"", 1, path, nullptr);
    ZQ_Http_KeepAsLast(handle);
    return ZQ_HTTP_Response_IsSuccess(handle);
}

// Sends a file as a multipart form field; returns the body of the answer.
std::wstring ZQ_HTTP_UploadFile(const std::wstring &url, const std::wstring &filePath,
                                const std::wstring &field = L"file",
                                const std::wstring &headers = L"")
{
    std::wstring failure;
    std::string content;
    HANDLE file = CreateFileW(filePath.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    LARGE_INTEGER size;
    if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &size)) {
        failure = L"\u65e0\u6cd5\u6253\u5f00\u8981\u4e0a\u4f20\u7684\u6587\u4ef6\uff1a" + filePath;
    } else if (size.QuadPart > (static_cast<long long>(512) << 20)) {
        failure = L"\u8981\u4e0a\u4f20\u7684\u6587\u4ef6\u8d85\u8fc7 512 MB";
    } else {
        content.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!content.empty()
            && (!ReadFile(file, &content[0], static_cast<DWORD>(content.size()), &read, NULL)
                || read != content.size()))
            failure = L"\u8bfb\u53d6\u6587\u4ef6\u5931\u8d25\uff1a" + filePath;
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    const size_t slash = filePath.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? filePath : filePath.substr(slash + 1);
    // The field and file names stand in quotes in the part's head.
    if (failure.empty()
        && (field.find_first_of(L"\"\r\n") != std::wstring::npos
            || name.find_first_of(L"\"\r\n") != std::wstring::npos))
        failure = L"\u5b57\u6bb5\u540d\u6216\u6587\u4ef6\u540d\u4e0d\u80fd\u542b\u6709\u5f15\u53f7"
                  L"\u6216\u6362\u884c";
    if (!failure.empty())
        return ZQ_Http_TextOf(ZQ_Network_HttpFailure(failure));
    const std::wstring boundaryText = L"----ZelqoraBoundary"
        + std::to_wstring(static_cast<unsigned long long>(GetTickCount64()))
        + std::to_wstring(static_cast<unsigned long long>(GetCurrentThreadId()));
    const std::string boundary = ZQ_Http_Utf8(boundaryText);
    std::string body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\""
        + ZQ_Http_Utf8(field) + "\"; filename=\"" + ZQ_Http_Utf8(name)
        + "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    body += content;
    body += "\r\n--" + boundary + "--\r\n";
    return ZQ_Http_TextOf(ZQ_Http_Send(L"POST", url, body,
                                       L"multipart/form-data; boundary=" + boundaryText, L"",
                                       headers, 60000, false, L"", L"", L"", 1, L"", nullptr));
}

// ============================================================
// The last answer of this thread
// ============================================================
// A header of the last answer by name; all of them as "Name: value" lines for an empty name.
std::wstring ZQ_HTTP_GetResponseHeader(const std::wstring &name = L"")
{
    const intptr_t last = ZQ_Http_LastAnswer();
    return name.empty() ? ZQ_HTTP_Response_GetHeaders(last)
                        : ZQ_HTTP_Response_GetHeader(last, name);
}

// A cookie the last answer set by name; all of them as "a=1; b=2" for an empty name.
std::wstring ZQ_HTTP_GetResponseCookie(const std::wstring &name = L"")
{
    const intptr_t last = ZQ_Http_LastAnswer();
    if (name.empty())
        return ZQ_HTTP_Response_GetCookies(last);
    return ZQ_HttpPairs_Value(ZQ_Network_HttpCookieList(last), name, false);
}

intptr_t ZQ_HTTP_GetStatusCode()
{
    return ZQ_HTTP_Response_GetStatusCode(ZQ_Http_LastAnswer());
}

std::wstring ZQ_HTTP_GetLastError()
{
    const intptr_t last = ZQ_Http_LastAnswer();
    return last == 0 ? std::wstring() : ZQ_HTTP_Response_GetError(last);
}

bool ZQ_HTTP_IsSuccess()
{
    return ZQ_HTTP_Response_IsSuccess(ZQ_Http_LastAnswer());
}

std::wstring ZQ_HTTP_GetFinalUrl()
{
    return ZQ_HTTP_Response_GetFinalUrl(ZQ_Http_LastAnswer());
}

std::wstring ZQ_HTTP_GetContentType()
{
    return ZQ_HTTP_Response_GetContentType(ZQ_Http_LastAnswer());
}

intptr_t ZQ_HTTP_GetContentLength()
{
    return ZQ_HTTP_Response_GetContentLength(ZQ_Http_LastAnswer());
}
