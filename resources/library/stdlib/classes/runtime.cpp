// Runtime of the classes support library (扩展类库): the library classes HTTP类, JSON类, TCP类,
// UDP类, WebSocket类, 对象类 (COM automation) and 定时器类.
//
// The classes are thin: each member calls a function defined before its class, on a state the
// object holds (the network library's connection state, the json library's document handle,
// an IDispatch pointer, the timers' table). A split build copies class definitions into the
// header the other units read, where only what precedes a class is declared; the functions
// before the classes keep every text and all logic out of those copies.
//
// The connection classes are movable, not copyable: a thread or task takes one over whole. The
// object moved from holds no state and answers every call with false and "连接对象已转移".
// The HTTP, JSON and COM objects share their session, document or object with their copies.

#include <type_traits>

// ============================================================
// HTTP类
// ============================================================
typedef std::vector<std::pair<std::wstring, std::wstring>> ZQ_HttpClassPairs;

// The network session an HTTP类 object and its copies share, with the cookies its answers set,
// by host: each host gets back only its own.
struct ZQ_HttpClassSession
{
    intptr_t handle = 0;
    std::map<std::wstring, ZQ_HttpClassPairs> cookies;
};

struct ZQ_HttpClassState
{
    std::shared_ptr<ZQ_HttpClassSession> session;
    ZQ_HttpClassPairs headers;
    std::wstring proxy;
    std::wstring proxyUser;
    std::wstring proxyPassword;
    intptr_t timeout = 30000;
    bool noRedirect = false;
    std::wstring postData;
    std::wstring postType;
    std::wstring settingError; // a header refused while it was set
    // the last answer
    intptr_t statusCode = 0;
    std::wstring body;
    std::wstring headerText;
    ZQ_HttpClassPairs answerHeaders;
    std::wstring cookies;
    std::wstring error;
    bool success = false;
    double speed = 0; // bytes per second
};

static void ZQ_HttpClass_CloseSession(ZQ_HttpClassSession *session)
{
    if (session->handle)
        ZQ_Network_HttpCloseSession(session->handle);
    delete session;
}

void ZQ_HttpClass_SetHeader(ZQ_HttpClassState &h, const std::wstring &name,
                            const std::wstring &value)
{
    if (!ZQ_Network_HeaderAllowed(name, value)) {
        h.settingError = L"\u534f\u8bae\u5934\u540d\u79f0\u6216\u503c\u4e0d\u80fd\u542b\u6709\u56de"
                         L"\u8f66\u6216\u6362\u884c\uff1a"
            + name;
        h.error = h.settingError;
        return;
    }
    for (auto &p : h.headers) {
        if (_wcsicmp(p.first.c_str(), name.c_str()) == 0) {
            p.second = value;
            return;
        }
    }
    h.headers.push_back(std::make_pair(name, value));
}

// Each element a "Name: value" text.
void ZQ_HttpClass_SetHeaders(ZQ_HttpClassState &h, const std::vector<ZQ_Any> &lines)
{
    for (const ZQ_Any &line : lines) {
        const std::wstring text = line.toStr();
        const size_t colon = text.find(L':');
        if (colon == std::wstring::npos || colon == 0) {
            h.settingError = L"\u534f\u8bae\u5934\u5e94\u5199\u6210\u201c\u540d\u79f0: \u503c"
                             L"\u201d\uff1a"
                + text;
            h.error = h.settingError;
            continue;
        }
        std::wstring name = text.substr(0, colon);
        std::wstring value = text.substr(colon + 1);
        while (!name.empty() && name.back() == L' ')
            name.pop_back();
        while (!value.empty() && value.front() == L' ')
            value.erase(0, 1);
        ZQ_HttpClass_SetHeader(h, name, value);
    }
}

void ZQ_HttpClass_SetProxy(ZQ_HttpClassState &h, const std::wstring &proxy,
                           const std::wstring &user, const std::wstring &password)
{
    h.proxy = proxy;
    h.proxyUser = user;
    h.proxyPassword = password;
}

void ZQ_HttpClass_SetPostData(ZQ_HttpClassState &h, const std::wstring &data,
                              const std::wstring &contentType)
{
    h.postData = data;
    h.postType = contentType;
}

// Everything back as a new object has it; the cookies go with the session.
void ZQ_HttpClass_Clear(ZQ_HttpClassState &h)
{
    h = ZQ_HttpClassState();
}

// The host of an address, in lower case ("" when it has none).
static std::wstring ZQ_HttpClass_Host(const std::wstring &url)
{
    const size_t scheme = url.find(L"://");
    const size_t start = scheme == std::wstring::npos ? 0 : scheme + 3;
    std::wstring host = url.substr(start, url.find_first_of(L"/?#", start) - start);
    const size_t at = host.rfind(L'@');
    if (at != std::wstring::npos)
        host = host.substr(at + 1);
    for (wchar_t &c : host)
        c = towlower(c);
    return host;
}

// One exchange on the object's session; its answer replaces the last one. Returns the handle
// of the response record, which the caller frees.
static intptr_t ZQ_HttpClass_Run(ZQ_HttpClassState &h, const std::wstring &method,
                                 const std::wstring &url, const std::wstring &data,
                                 const std::wstring &saveTo,
                                 const std::function<void(long long, long long)> &progress)
{
    if (!h.session || h.session->handle == 0) {
        h.session.reset(new ZQ_HttpClassSession, &ZQ_HttpClass_CloseSession);
        h.session->handle = ZQ_Network_HttpOpenSession();
    }
    intptr_t handle = 0;
    if (!h.settingError.empty()) {
        handle = ZQ_Network_HttpFailure(h.settingError);
    } else {
        ZQ_HttpClassPairs headers = h.headers;
        const std::wstring body
            = data.empty() && method != L"GET" && method != L"HEAD" ? h.postData : data;
        bool typed = false;
        for (const auto &p : headers)
            typed = typed || _wcsicmp(p.first.c_str(), L"Content-Type") == 0;
        std::wstring jar;
        for (const auto &c : h.session->cookies[ZQ_HttpClass_Host(url)])
            jar += (jar.empty() ? L"" : L"; ") + c.first + L"=" + c.second;
        if (!jar.empty()) {
            bool merged = false;
            for (auto &p : headers) {
                if (_wcsicmp(p.first.c_str(), L"Cookie") == 0) {
                    p.second = jar + L"; " + p.second;
                    merged = true;
                }
            }
            if (!merged)
                headers.push_back(std::make_pair(std::wstring(L"Cookie"), jar));
        }
        if (!body.empty() && !typed)
            headers.push_back(std::make_pair(
                std::wstring(L"Content-Type"),
                h.postType.empty()
                    ? std::wstring(L"application/x-www-form-urlencoded; charset=utf-8")
                    : h.postType));
        handle = ZQ_Network_HttpExchange(h.session->handle, method.empty() ? L"GET" : method, url,
                                         ZQ_WideToMultiByte(CP_UTF8, body), headers, h.proxy,
                                         h.proxyUser, h.proxyPassword, h.noRedirect, h.timeout,
                                         saveTo, progress);
    }
    h.statusCode = ZQ_HTTP_Response_GetStatusCode(handle);
    h.body = saveTo.empty() ? ZQ_HTTP_Response_GetBody(handle) : std::wstring();
    h.headerText = ZQ_HTTP_Response_GetHeaders(handle);
    h.answerHeaders = ZQ_Network_HttpHeaderList(handle);
    h.cookies = ZQ_HTTP_Response_GetCookies(handle);
    ZQ_HttpClassPairs &kept = h.session->cookies[ZQ_HttpClass_Host(url)];
    for (const auto &c : ZQ_Network_HttpCookieList(handle)) {
        bool replaced = false;
        for (auto &k : kept) {
            if (k.first == c.first) {
                k.second = c.second;
                replaced = true;
            }
        }
        if (!replaced)
            kept.push_back(c);
    }
    h.error = ZQ_HTTP_Response_GetError(handle);
    h.success = ZQ_HTTP_Response_IsSuccess(handle);
    long long received = 0;
    long long total = 0;
    ZQ_Network_HttpTransfer(handle, &received, &total, &h.speed);
    return handle;
}

std::wstring ZQ_HttpClass_Request(ZQ_HttpClassState &h, const std::wstring &method,
                                  const std::wstring &url, const std::wstring &data)
{
    ZQ_HTTP_Response_Free(ZQ_HttpClass_Run(h, method, url, data, L"", nullptr));
    return h.body;
}

std::wstring ZQ_HttpClass_Get(ZQ_HttpClassState &h, const std::wstring &url)
{
    return ZQ_HttpClass_Request(h, L"GET", url, L"");
}

std::wstring ZQ_HttpClass_Post(ZQ_HttpClassState &h, const std::wstring &url,
                               const std::wstring &data)
{
    return ZQ_HttpClass_Request(h, L"POST", url, data);
}

// The body as a memory block (for 内存到字节集 and its kin), its size in *size.
intptr_t ZQ_HttpClass_RequestBlock(ZQ_HttpClassState &h, const std::wstring &method,
                                   const std::wstring &url, intptr_t *size)
{
    const intptr_t handle = ZQ_HttpClass_Run(h, method, url, L"", L"", nullptr);
    const intptr_t block = ZQ_Network_HttpBodyBlock(handle, size);
    ZQ_HTTP_Response_Free(handle);
    return block;
}

std::wstring ZQ_HttpClass_Header(const ZQ_HttpClassState &h, const std::wstring &name)
{
    std::wstring value;
    for (const auto &p : h.answerHeaders) {
        if (_wcsicmp(p.first.c_str(), name.c_str()) == 0)
            value += (value.empty() ? L"" : L", ") + p.second;
    }
    return value;
}

bool ZQ_HttpClass_Download(ZQ_HttpClassState &h, const std::wstring &url, const std::wstring &path,
                           const std::function<void(intptr_t, intptr_t)> &progress)
{
    std::function<void(long long, long long)> report;
    if (progress)
        report = [&progress](long long done, long long total) {
            progress(static_cast<intptr_t>(done), static_cast<intptr_t>(total));
        };
    ZQ_HTTP_Response_Free(ZQ_HttpClass_Run(h, L"GET", url, L"", path, report));
    return h.success;
}

// A progress callback of 下载带进度 as it is written: a function of the bytes received and the
// total, of the bytes received only, or of nothing.
template<typename F> std::function<void(intptr_t, intptr_t)> ZQ_HttpClass_Progress(F callback)
{
    return [callback](intptr_t done, intptr_t total) mutable {
        if constexpr (std::is_invocable<F &, intptr_t, intptr_t>::value)
            callback(done, total);
        else if constexpr (std::is_invocable<F &, intptr_t>::value)
            callback(done);
        else
            callback();
        (void)done;
        (void)total;
    };
}

class ZQ_HttpClass
{
public:
    ZQ_HttpClass &setHeader(const std::wstring &name, const std::wstring &value)
    {
        ZQ_HttpClass_SetHeader(state, name, value);
        return *this;
    }
    ZQ_HttpClass &setProxy(const std::wstring &proxy, const std::wstring &user = L"",
                           const std::wstring &password = L"")
    {
        ZQ_HttpClass_SetProxy(state, proxy, user, password);
        return *this;
    }
    ZQ_HttpClass &setTimeout(intptr_t milliseconds)
    {
        state.timeout = milliseconds;
        return *this;
    }
    ZQ_HttpClass &setDisableRedirect(bool disable = true)
    {
        state.noRedirect = disable;
        return *this;
    }
    ZQ_HttpClass &setPostData(const std::wstring &data, const std::wstring &contentType = L"")
    {
        ZQ_HttpClass_SetPostData(state, data, contentType);
        return *this;
    }
    std::wstring request(const std::wstring &method, const std::wstring &url,
                         const std::wstring &data = L"")
    {
        return ZQ_HttpClass_Request(state, method, url, data);
    }
    intptr_t requestA(const std::wstring &method, const std::wstring &url, intptr_t *size)
    {
        return ZQ_HttpClass_RequestBlock(state, method, url, size);
    }
    std::wstring get(const std::wstring &url) { return ZQ_HttpClass_Get(state, url); }
    std::wstring post(const std::wstring &url, const std::wstring &data = L"")
    {
        return ZQ_HttpClass_Post(state, url, data);
    }
    std::wstring getHeader(const std::wstring &name) const
    {
        return ZQ_HttpClass_Header(state, name);
    }
    bool download(const std::wstring &url, const std::wstring &path)
    {
        return ZQ_HttpClass_Download(state, url, path, nullptr);
    }
    bool downloadWithProgress(const std::wstring &url, const std::wstring &path)
    {
        return ZQ_HttpClass_Download(state, url, path, nullptr);
    }
    template<typename F>
    bool downloadWithProgress(const std::wstring &url, const std::wstring &path, F callback)
    {
        return ZQ_HttpClass_Download(state, url, path, ZQ_HttpClass_Progress(callback));
    }
    ZQ_HttpClass &setHeaderArray(const std::vector<ZQ_Any> &lines)
    {
        ZQ_HttpClass_SetHeaders(state, lines);
        return *this;
    }
    void clear() { ZQ_HttpClass_Clear(state); }
    intptr_t getStatusCode() const { return state.statusCode; }
    std::wstring getBody() const { return state.body; }
    std::wstring getHeaders() const { return state.headerText; }
    std::wstring getCookies() const { return state.cookies; }
    std::wstring getError() const { return state.error; }
    bool isSuccess() const { return state.success; }
    bool getDisableRedirect() const { return state.noRedirect; }
    double getDownloadSpeed() const { return state.speed; }

private:
    ZQ_HttpClassState state;
};

// ============================================================
// JSON类: a document of the json library behind the object
// ============================================================
// The document an object and its copies share; freed with the last of them.
struct ZQ_JsonClassDocument
{
    int handle = 0;
};

struct ZQ_JsonClassState
{
    std::shared_ptr<ZQ_JsonClassDocument> document;
    std::wstring error;
};

static void ZQ_JsonClass_Free(ZQ_JsonClassDocument *document)
{
    if (document->handle)
        ZQ_JSON_Free(document->handle);
    delete document;
}

static void ZQ_JsonClass_Adopt(ZQ_JsonClassState &j, int handle)
{
    j.document.reset(new ZQ_JsonClassDocument, &ZQ_JsonClass_Free);
    j.document->handle = handle;
}

static int ZQ_JsonClass_Handle(const ZQ_JsonClassState &j)
{
    return j.document ? j.document->handle : 0;
}

// The document to write into: a new empty object for an object that holds none.
static int ZQ_JsonClass_Writable(ZQ_JsonClassState &j)
{
    if (ZQ_JsonClass_Handle(j) == 0)
        ZQ_JsonClass_Adopt(j, ZQ_JSON_NewObject());
    return ZQ_JsonClass_Handle(j);
}

static bool ZQ_JsonClass_Result(ZQ_JsonClassState &j, bool ok)
{
    j.error = ok ? std::wstring() : ZQ_JSON_GetError();
    return ok;
}

bool ZQ_JsonClass_Parse(ZQ_JsonClassState &j, const std::wstring &text)
{
    const int handle = ZQ_JSON_Parse(text);
    if (handle == 0) {
        j.document.reset();
        return ZQ_JsonClass_Result(j, false);
    }
    ZQ_JsonClass_Adopt(j, handle);
    return ZQ_JsonClass_Result(j, true);
}

bool ZQ_JsonClass_Load(ZQ_JsonClassState &j, const std::wstring &path, const std::wstring &encoding)
{
    const int handle = ZQ_JSON_LoadFile(path, encoding);
    if (handle == 0) {
        j.document.reset();
        return ZQ_JsonClass_Result(j, false);
    }
    ZQ_JsonClass_Adopt(j, handle);
    return ZQ_JsonClass_Result(j, true);
}

bool ZQ_JsonClass_Save(ZQ_JsonClassState &j, const std::wstring &path, bool pretty)
{
    return ZQ_JsonClass_Result(j, ZQ_JSON_SaveFile(ZQ_JsonClass_Writable(j), path, pretty));
}

std::wstring ZQ_JsonClass_GetString(ZQ_JsonClassState &j, const std::wstring &path,
                                    const std::wstring &fallback)
{
    return ZQ_JSON_GetString(ZQ_JsonClass_Handle(j), path, fallback);
}

intptr_t ZQ_JsonClass_GetInt(ZQ_JsonClassState &j, const std::wstring &path, intptr_t fallback)
{
    return ZQ_JSON_GetInt(ZQ_JsonClass_Handle(j), path, static_cast<int>(fallback));
}

double ZQ_JsonClass_GetDouble(ZQ_JsonClassState &j, const std::wstring &path, double fallback)
{
    return ZQ_JSON_GetDouble(ZQ_JsonClass_Handle(j), path, fallback);
}

bool ZQ_JsonClass_GetBool(ZQ_JsonClassState &j, const std::wstring &path, bool fallback)
{
    return ZQ_JSON_GetBool(ZQ_JsonClass_Handle(j), path, fallback);
}

// The elements of an array, the keys of an object, 0 for anything else.
intptr_t ZQ_JsonClass_Count(ZQ_JsonClassState &j, const std::wstring &path)
{
    const int handle = ZQ_JsonClass_Handle(j);
    if (handle == 0)
        return 0;
    const int length = ZQ_JSON_ArrayLength(handle, path);
    if (length >= 0)
        return length;
    return static_cast<intptr_t>(ZQ_JSON_GetKeys(handle, path).size());
}

void ZQ_JsonClass_SetString(ZQ_JsonClassState &j, const std::wstring &path,
                            const std::wstring &value)
{
    ZQ_JsonClass_Result(j, ZQ_JSON_SetString(ZQ_JsonClass_Writable(j), path, value));
}

void ZQ_JsonClass_SetInt(ZQ_JsonClassState &j, const std::wstring &path, intptr_t value)
{
    ZQ_JsonClass_Result(j, ZQ_JSON_SetInt(ZQ_JsonClass_Writable(j), path, static_cast<int>(value)));
}

void ZQ_JsonClass_SetDouble(ZQ_JsonClassState &j, const std::wstring &path, double value)
{
    ZQ_JsonClass_Result(j, ZQ_JSON_SetDouble(ZQ_JsonClass_Writable(j), path, value));
}

void ZQ_JsonClass_SetBool(ZQ_JsonClassState &j, const std::wstring &path, bool value)
{
    ZQ_JsonClass_Result(j, ZQ_JSON_SetBool(ZQ_JsonClass_Writable(j), path, value));
}

bool ZQ_JsonClass_Exists(ZQ_JsonClassState &j, const std::wstring &path)
{
    return ZQ_JsonClass_Handle(j) != 0 && ZQ_JSON_Has(ZQ_JsonClass_Handle(j), path);
}

bool ZQ_JsonClass_Remove(ZQ_JsonClassState &j, const std::wstring &path)
{
    if (ZQ_JsonClass_Handle(j) == 0)
        return false;
    return ZQ_JsonClass_Result(j, ZQ_JSON_Remove(ZQ_JsonClass_Handle(j), path));
}

std::wstring ZQ_JsonClass_Text(ZQ_JsonClassState &j, bool pretty)
{
    return ZQ_JsonClass_Handle(j) ? ZQ_JSON_ToText(ZQ_JsonClass_Handle(j), L"", pretty)
                                  : std::wstring();
}

class ZQ_JsonClass
{
public:
    bool parse(const std::wstring &text) { return ZQ_JsonClass_Parse(state, text); }
    std::wstring getString(const std::wstring &path, const std::wstring &fallback = L"")
    {
        return ZQ_JsonClass_GetString(state, path, fallback);
    }
    intptr_t getInt(const std::wstring &path, intptr_t fallback = 0)
    {
        return ZQ_JsonClass_GetInt(state, path, fallback);
    }
    double getDouble(const std::wstring &path, double fallback = 0.0)
    {
        return ZQ_JsonClass_GetDouble(state, path, fallback);
    }
    bool getBool(const std::wstring &path, bool fallback = false)
    {
        return ZQ_JsonClass_GetBool(state, path, fallback);
    }
    intptr_t getCount(const std::wstring &path = L"") { return ZQ_JsonClass_Count(state, path); }
    ZQ_JsonClass &setString(const std::wstring &path, const std::wstring &value)
    {
        ZQ_JsonClass_SetString(state, path, value);
        return *this;
    }
    ZQ_JsonClass &setInt(const std::wstring &path, intptr_t value)
    {
        ZQ_JsonClass_SetInt(state, path, value);
        return *this;
    }
    ZQ_JsonClass &setDouble(const std::wstring &path, double value)
    {
        ZQ_JsonClass_SetDouble(state, path, value);
        return *this;
    }
    ZQ_JsonClass &setBool(const std::wstring &path, bool value)
    {
        ZQ_JsonClass_SetBool(state, path, value);
        return *this;
    }
    bool exists(const std::wstring &path) { return ZQ_JsonClass_Exists(state, path); }
    bool remove(const std::wstring &path) { return ZQ_JsonClass_Remove(state, path); }
    std::wstring toString(bool pretty = false) { return ZQ_JsonClass_Text(state, pretty); }
    bool loadFile(const std::wstring &path, const std::wstring &encoding = L"")
    {
        return ZQ_JsonClass_Load(state, path, encoding);
    }
    bool saveFile(const std::wstring &path, bool pretty = true)
    {
        return ZQ_JsonClass_Save(state, path, pretty);
    }
    bool isValid() const { return state.document && state.document->handle != 0; }
    std::wstring getError() const { return state.error; }

private:
    ZQ_JsonClassState state;
};

// ============================================================
// TCP类, UDP类, WebSocket类: connections of the network library
// ============================================================
class ZQ_TcpClass
{
public:
    ZQ_TcpClass()
        : s(ZQ_Net_NewSocket(ZQ_NET_TCP))
    {
    }
    ZQ_TcpClass(ZQ_TcpClass &&) = default;
    ZQ_TcpClass &operator=(ZQ_TcpClass &&) = default;
    ZQ_TcpClass(const ZQ_TcpClass &) = delete;
    ZQ_TcpClass &operator=(const ZQ_TcpClass &) = delete;

    bool connect(const std::wstring &host, intptr_t port, intptr_t timeout = 5000)
    {
        return ZQ_NetTcp_Connect(ZQ_Net_Of(s), host, port, timeout);
    }
    bool startListen(intptr_t port, const std::wstring &address = L"")
    {
        return ZQ_NetTcp_Listen(ZQ_Net_Of(s), port, 10, address);
    }
    bool listen(intptr_t port, intptr_t backlog = 10)
    {
        return ZQ_NetTcp_Listen(ZQ_Net_Of(s), port, backlog, L"");
    }
    ZQ_TcpClass accept(intptr_t timeout = -1)
    {
        return ZQ_TcpClass(ZQ_NetTcp_Accept(ZQ_Net_Of(s), timeout));
    }
    bool hasPendingConnection() { return ZQ_NetTcp_HasPending(ZQ_Net_Of(s)); }
    ZQ_TcpClass tryAccept() { return ZQ_TcpClass(ZQ_NetTcp_Accept(ZQ_Net_Of(s), 0)); }
    intptr_t send(const std::wstring &text) { return ZQ_NetTcp_Send(ZQ_Net_Of(s), text); }
    intptr_t sendBytes(const ZQ_ByteArray &bytes)
    {
        return ZQ_NetTcp_SendBytes(ZQ_Net_Of(s), bytes);
    }
    std::wstring receive(intptr_t maxBytes = 65536)
    {
        return ZQ_NetTcp_Receive(ZQ_Net_Of(s), maxBytes);
    }
    ZQ_ByteArray receiveBytes(intptr_t maxBytes = 65536)
    {
        return ZQ_NetTcp_ReceiveBytes(ZQ_Net_Of(s), maxBytes);
    }
    void close() { ZQ_NetSocket_Close(ZQ_Net_Of(s)); }
    bool setTimeout(intptr_t milliseconds)
    {
        return ZQ_NetSocket_SetTimeouts(ZQ_Net_Of(s), milliseconds, milliseconds);
    }
    bool isConnected() { return ZQ_NetSocket_IsConnected(ZQ_Net_Of(s)); }
    std::wstring getRemoteAddress() { return ZQ_NetSocket_RemoteAddress(ZQ_Net_Of(s)); }
    intptr_t getRemotePort() { return ZQ_NetSocket_RemotePort(ZQ_Net_Of(s)); }
    intptr_t getLocalPort() { return ZQ_NetSocket_LocalPort(ZQ_Net_Of(s)); }
    intptr_t getSocketHandle() { return ZQ_NetSocket_Handle(ZQ_Net_Of(s)); }
    std::wstring getError() { return ZQ_NetSocket_Error(ZQ_Net_Of(s)); }

private:
    explicit ZQ_TcpClass(ZQ_NetSocketPtr state)
        : s(std::move(state))
    {
    }
    ZQ_NetSocketPtr s;
};

class ZQ_UdpClass
{
public:
    ZQ_UdpClass()
        : s(ZQ_Net_NewSocket(ZQ_NET_UDP))
    {
    }
    ZQ_UdpClass(ZQ_UdpClass &&) = default;
    ZQ_UdpClass &operator=(ZQ_UdpClass &&) = default;
    ZQ_UdpClass(const ZQ_UdpClass &) = delete;
    ZQ_UdpClass &operator=(const ZQ_UdpClass &) = delete;

    bool bind(intptr_t port, const std::wstring &address = L"")
    {
        return ZQ_NetUdp_Bind(ZQ_Net_Of(s), port, address);
    }
    intptr_t sendTo(const std::wstring &host, intptr_t port, const std::wstring &text)
    {
        return ZQ_NetUdp_SendTo(ZQ_Net_Of(s), host, port, text);
    }
    intptr_t sendBytesTo(const std::wstring &host, intptr_t port, const ZQ_ByteArray &bytes)
    {
        return ZQ_NetUdp_SendBytesTo(ZQ_Net_Of(s), host, port,
                                     reinterpret_cast<const char *>(bytes.ptr()), bytes.size());
    }
    std::wstring receiveFrom(intptr_t maxBytes = 65536)
    {
        return ZQ_NetUdp_Receive(ZQ_Net_Of(s), maxBytes);
    }
    ZQ_ByteArray receiveBytesFrom(intptr_t maxBytes = 65536)
    {
        std::string bytes;
        ZQ_NetUdp_ReceiveBytes(ZQ_Net_Of(s), maxBytes, bytes);
        return ZQ_ByteArray(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    }
    void close() { ZQ_NetSocket_Close(ZQ_Net_Of(s)); }
    bool setTimeout(intptr_t milliseconds)
    {
        return ZQ_NetSocket_SetTimeouts(ZQ_Net_Of(s), milliseconds, milliseconds);
    }
    bool enableBroadcast(bool enable = true)
    {
        return ZQ_NetUdp_EnableBroadcast(ZQ_Net_Of(s), enable);
    }
    bool setBroadcast(bool enable = true)
    {
        return ZQ_NetUdp_EnableBroadcast(ZQ_Net_Of(s), enable);
    }
    intptr_t getLocalPort() { return ZQ_NetSocket_LocalPort(ZQ_Net_Of(s)); }
    std::wstring getSenderAddress() { return ZQ_Net_Of(s).senderAddress; }
    intptr_t getSenderPort() { return ZQ_Net_Of(s).senderPort; }
    std::wstring getError() { return ZQ_NetSocket_Error(ZQ_Net_Of(s)); }

private:
    ZQ_NetSocketPtr s;
};

class ZQ_WebSocketClass
{
public:
    ZQ_WebSocketClass()
        : s(ZQ_Net_NewSocket(ZQ_NET_WS))
    {
    }
    ZQ_WebSocketClass(ZQ_WebSocketClass &&) = default;
    ZQ_WebSocketClass &operator=(ZQ_WebSocketClass &&) = default;
    ZQ_WebSocketClass(const ZQ_WebSocketClass &) = delete;
    ZQ_WebSocketClass &operator=(const ZQ_WebSocketClass &) = delete;

    bool connect(const std::wstring &url, intptr_t timeout = 5000)
    {
        return ZQ_NetWs_Connect(ZQ_Net_Of(s), url, timeout);
    }
    bool listen(intptr_t port, intptr_t backlog = 10)
    {
        return ZQ_NetWs_Listen(ZQ_Net_Of(s), port, backlog);
    }
    ZQ_WebSocketClass acceptWebSocket(intptr_t timeout = -1)
    {
        return ZQ_WebSocketClass(ZQ_NetWs_Accept(ZQ_Net_Of(s), timeout));
    }
    bool hasPendingConnection() { return ZQ_NetTcp_HasPending(ZQ_Net_Of(s)); }
    ZQ_WebSocketClass tryAcceptWebSocket()
    {
        return ZQ_WebSocketClass(ZQ_NetWs_Accept(ZQ_Net_Of(s), 0));
    }
    bool send(const std::wstring &text) { return ZQ_NetWs_SendText(ZQ_Net_Of(s), text); }
    bool sendBytes(const ZQ_ByteArray &bytes) { return ZQ_NetWs_SendBytes(ZQ_Net_Of(s), bytes); }
    std::wstring receive(intptr_t timeout = 0) { return ZQ_NetWs_Receive(ZQ_Net_Of(s), timeout); }
    ZQ_ByteArray receiveBytes(intptr_t timeout = 0)
    {
        return ZQ_NetWs_ReceiveBytes(ZQ_Net_Of(s), timeout);
    }
    void close(intptr_t code = 1000, const std::wstring &reason = L"")
    {
        ZQ_NetWs_Close(ZQ_Net_Of(s), code, reason);
    }
    ZQ_WebSocketClass &setHeader(const std::wstring &name, const std::wstring &value)
    {
        ZQ_NetWs_SetHeader(ZQ_Net_Of(s), name, value);
        return *this;
    }
    bool setTimeout(intptr_t milliseconds)
    {
        return ZQ_NetSocket_SetTimeouts(ZQ_Net_Of(s), milliseconds, milliseconds);
    }
    bool ping(intptr_t timeout = 0) { return ZQ_NetWs_Ping(ZQ_Net_Of(s), timeout); }
    bool isConnected() { return ZQ_NetWs_State(ZQ_Net_Of(s)) == 1; }
    intptr_t getState() { return ZQ_NetWs_State(ZQ_Net_Of(s)); }
    intptr_t getSocketHandle() { return ZQ_NetSocket_Handle(ZQ_Net_Of(s)); }
    std::wstring getError() { return ZQ_NetSocket_Error(ZQ_Net_Of(s)); }

private:
    explicit ZQ_WebSocketClass(ZQ_NetSocketPtr state)
        : s(std::move(state))
    {
    }
    ZQ_NetSocketPtr s;
};

// ============================================================
// 对象类: COM automation through IDispatch
// ============================================================
struct ZQ_ComState
{
    std::shared_ptr<IDispatch> object; // shared with the object's copies
    std::wstring error;
};

static void ZQ_Com_ReleaseObject(IDispatch *object)
{
    if (object)
        object->Release();
}

static bool ZQ_Com_Fail(ZQ_ComState &c, const std::wstring &message)
{
    c.error = message;
    return false;
}

static std::wstring ZQ_Com_HresultText(HRESULT hr)
{
    wchar_t code[16];
    swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(hr));
    std::wstring text = code;
    wchar_t *message = NULL;
    if (FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                           | FORMAT_MESSAGE_IGNORE_INSERTS,
                       NULL, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t *>(&message), 0,
                       NULL)
        && message) {
        std::wstring detail = message;
        while (!detail.empty() && (detail.back() == L'\n' || detail.back() == L'\r'))
            detail.pop_back();
        text += L" " + detail;
        LocalFree(message);
    }
    return text;
}

// COM is started once on each thread that uses an object (single-threaded apartment, as the
// automation servers expect); a thread COM runs otherwise keeps its apartment.
static void ZQ_Com_Start()
{
    thread_local bool started = false;
    if (!started) {
        CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
        started = true;
    }
}

static bool ZQ_Com_Adopt(ZQ_ComState &c, IUnknown *unknown)
{
    IDispatch *dispatch = NULL;
    const HRESULT hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(&dispatch));
    unknown->Release();
    if (FAILED(hr) || !dispatch)
        return ZQ_Com_Fail(c,
                           L"\u5bf9\u8c61\u4e0d\u652f\u6301\u81ea\u52a8\u5316\u8c03\u7528"
                           L"\uff08IDispatch\uff09");
    c.object.reset(dispatch, &ZQ_Com_ReleaseObject);
    c.error.clear();
    return true;
}

bool ZQ_Com_Create(ZQ_ComState &c, const std::wstring &progId, bool running)
{
    ZQ_Com_Start();
    c.object.reset();
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(progId.c_str(), &clsid))
        && FAILED(CLSIDFromString(progId.c_str(), &clsid)))
        return ZQ_Com_Fail(c, L"\u627e\u4e0d\u5230 COM \u7c7b\uff1a" + progId); // 找不到 COM 类
    IUnknown *unknown = NULL;
    const HRESULT hr = running
        ? GetActiveObject(clsid, NULL, &unknown)
        : CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                           reinterpret_cast<void **>(&unknown));
    if (FAILED(hr) || !unknown)
        return ZQ_Com_Fail(c,
                           (running ? L"\u6ca1\u6709\u6b63\u5728\u8fd0\u884c\u7684 "
                                    : L"\u65e0\u6cd5\u521b\u5efa ")
                               + progId + L"\uff1a" + ZQ_Com_HresultText(hr));
    return ZQ_Com_Adopt(c, unknown);
}

static void ZQ_Com_ToVariant(const ZQ_Any &value, VARIANT &v)
{
    VariantInit(&v);
    switch (value.type) {
    case ZQ_Any::TypeInt:
        v.vt = VT_I4;
        v.lVal = value.intVal;
        break;
    case ZQ_Any::TypeDouble:
        v.vt = VT_R8;
        v.dblVal = value.doubleVal;
        break;
    case ZQ_Any::TypeBool:
        v.vt = VT_BOOL;
        v.boolVal = value.boolVal ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    default:
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(value.toStr().c_str());
        break;
    }
}

// Calls a member by name: a method or a property read (flags), or a property write. Arguments
// of type none end the list.
static bool ZQ_Com_Call(ZQ_ComState &c, const std::wstring &name, WORD flags,
                        const std::vector<ZQ_Any> &arguments, VARIANT &result)
{
    VariantInit(&result);
    if (!c.object)
        return ZQ_Com_Fail(c, L"\u5bf9\u8c61\u5c1a\u672a\u521b\u5efa\u6216\u5df2\u91ca\u653e");
    ZQ_Com_Start();
    DISPID id = 0;
    LPOLESTR member = const_cast<LPOLESTR>(name.c_str());
    // IID_NULL, spelled out: its definition lives in a library the program does not link.
    const IID none = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    HRESULT hr = c.object->GetIDsOfNames(none, &member, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        return ZQ_Com_Fail(c, L"\u5bf9\u8c61\u6ca1\u6709\u6210\u5458\uff1a" + name); // 对象没有成员
    std::vector<ZQ_Any> given;
    for (const ZQ_Any &a : arguments) {
        if (a.type == ZQ_Any::TypeNone)
            break;
        given.push_back(a);
    }
    // IDispatch takes the arguments in reverse order.
    std::vector<VARIANT> values(given.size());
    for (size_t i = 0; i < given.size(); ++i)
        ZQ_Com_ToVariant(given[i], values[given.size() - 1 - i]);
    DISPPARAMS parameters
        = {values.empty() ? NULL : values.data(), NULL, static_cast<UINT>(values.size()), 0};
    DISPID named = DISPID_PROPERTYPUT;
    if (flags & DISPATCH_PROPERTYPUT) {
        parameters.rgdispidNamedArgs = &named;
        parameters.cNamedArgs = 1;
    }
    EXCEPINFO exception;
    memset(&exception, 0, sizeof(exception));
    hr = c.object->Invoke(id, none, LOCALE_USER_DEFAULT, flags, &parameters,
                          (flags & DISPATCH_PROPERTYPUT) ? NULL : &result, &exception, NULL);
    for (VARIANT &v : values)
        VariantClear(&v);
    if (FAILED(hr)) {
        std::wstring detail = exception.bstrDescription ? std::wstring(exception.bstrDescription)
                                                        : ZQ_Com_HresultText(hr);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        return ZQ_Com_Fail(c, L"\u8c03\u7528 " + name + L" \u5931\u8d25\uff1a" + detail);
    }
    c.error.clear();
    return true;
}

static std::wstring ZQ_Com_Text(VARIANT &v)
{
    std::wstring text;
    if (v.vt == VT_BOOL) {
        text = v.boolVal ? L"\u771f" : L"\u5047"; // 真, 假
    } else if (v.vt != VT_EMPTY && v.vt != VT_NULL && v.vt != VT_DISPATCH && v.vt != VT_UNKNOWN) {
        VARIANT converted;
        VariantInit(&converted);
        if (SUCCEEDED(VariantChangeTypeEx(&converted, &v, LOCALE_INVARIANT, 0, VT_BSTR))
            && converted.bstrVal)
            text.assign(converted.bstrVal, SysStringLen(converted.bstrVal));
        VariantClear(&converted);
    }
    VariantClear(&v);
    return text;
}

std::wstring ZQ_Com_Invoke(ZQ_ComState &c, const std::wstring &name, WORD flags,
                           const std::vector<ZQ_Any> &arguments)
{
    VARIANT result;
    if (!ZQ_Com_Call(c, name, flags, arguments, result))
        return std::wstring();
    return ZQ_Com_Text(result);
}

intptr_t ZQ_Com_InvokeInt(ZQ_ComState &c, const std::wstring &name, WORD flags,
                          const std::vector<ZQ_Any> &arguments)
{
    VARIANT result;
    if (!ZQ_Com_Call(c, name, flags, arguments, result))
        return 0;
    VARIANT converted;
    VariantInit(&converted);
    intptr_t value = 0;
    if (SUCCEEDED(VariantChangeType(&converted, &result, 0, VT_I8)))
        value = static_cast<intptr_t>(converted.llVal);
    VariantClear(&converted);
    VariantClear(&result);
    return value;
}

bool ZQ_Com_InvokeBool(ZQ_ComState &c, const std::wstring &name, WORD flags,
                       const std::vector<ZQ_Any> &arguments)
{
    VARIANT result;
    if (!ZQ_Com_Call(c, name, flags, arguments, result))
        return false;
    VARIANT converted;
    VariantInit(&converted);
    const bool value = SUCCEEDED(VariantChangeType(&converted, &result, 0, VT_BOOL))
        && converted.boolVal != VARIANT_FALSE;
    VariantClear(&converted);
    VariantClear(&result);
    return value;
}

// The object a member gives (a method's result or a property's value), into `into`.
bool ZQ_Com_Object(ZQ_ComState &c, const std::wstring &name, const std::vector<ZQ_Any> &arguments,
                   ZQ_ComState &into)
{
    into.object.reset();
    VARIANT result;
    if (!ZQ_Com_Call(c, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments, result)) {
        into.error = c.error;
        return false;
    }
    if ((result.vt != VT_DISPATCH && result.vt != VT_UNKNOWN) || !result.punkVal) {
        VariantClear(&result);
        into.error = name + L" \u8fd4\u56de\u7684\u4e0d\u662f\u5bf9\u8c61"; // … 返回的不是对象
        c.error = into.error;
        return false;
    }
    IUnknown *unknown = result.punkVal;
    unknown->AddRef();
    VariantClear(&result);
    return ZQ_Com_Adopt(into, unknown);
}

bool ZQ_Com_Set(ZQ_ComState &c, const std::wstring &name, const ZQ_Any &value)
{
    VARIANT none;
    return ZQ_Com_Call(c, name, DISPATCH_PROPERTYPUT, {value}, none);
}

// The members the shortcuts of office documents call, by number.
enum ZQ_ComMember {
    ZQ_COM_COUNT,
    ZQ_COM_ITEM,
    ZQ_COM_VISIBLE,
    ZQ_COM_DISPLAY_ALERTS,
    ZQ_COM_SAVE,
    ZQ_COM_SAVE_AS,
    ZQ_COM_CLOSE,
    ZQ_COM_QUIT,
    ZQ_COM_FULL_NAME
};

const wchar_t *ZQ_Com_MemberName(int member)
{
    static const wchar_t *const names[]
        = {L"Count",  L"Item",  L"Visible", L"DisplayAlerts", L"Save",
           L"SaveAs", L"Close", L"Quit",    L"FullName"};
    return names[member];
}

// A method called for its effect; true when it succeeded.
bool ZQ_Com_Done(ZQ_ComState &c, int member, const ZQ_Any &argument)
{
    ZQ_Com_Invoke(c, ZQ_Com_MemberName(member), DISPATCH_METHOD, {argument});
    return c.error.empty();
}

class ZQ_ComObject
{
public:
    bool create(const std::wstring &progId) { return ZQ_Com_Create(state, progId, false); }
    bool connect(const std::wstring &progId) { return ZQ_Com_Create(state, progId, true); }
    std::wstring invoke(const std::wstring &name, const ZQ_Any &a1 = ZQ_Any(),
                        const ZQ_Any &a2 = ZQ_Any(), const ZQ_Any &a3 = ZQ_Any(),
                        const ZQ_Any &a4 = ZQ_Any(), const ZQ_Any &a5 = ZQ_Any(),
                        const ZQ_Any &a6 = ZQ_Any())
    {
        return ZQ_Com_Invoke(state, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                             {a1, a2, a3, a4, a5, a6});
    }
    intptr_t invokeInt(const std::wstring &name, const ZQ_Any &a1 = ZQ_Any(),
                       const ZQ_Any &a2 = ZQ_Any(), const ZQ_Any &a3 = ZQ_Any(),
                       const ZQ_Any &a4 = ZQ_Any())
    {
        return ZQ_Com_InvokeInt(state, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                {a1, a2, a3, a4});
    }
    bool invokeBool(const std::wstring &name, const ZQ_Any &a1 = ZQ_Any(),
                    const ZQ_Any &a2 = ZQ_Any(), const ZQ_Any &a3 = ZQ_Any(),
                    const ZQ_Any &a4 = ZQ_Any())
    {
        return ZQ_Com_InvokeBool(state, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                 {a1, a2, a3, a4});
    }
    ZQ_ComObject getObject(const std::wstring &name, const ZQ_Any &a1 = ZQ_Any(),
                           const ZQ_Any &a2 = ZQ_Any(), const ZQ_Any &a3 = ZQ_Any(),
                           const ZQ_Any &a4 = ZQ_Any())
    {
        ZQ_ComObject found;
        ZQ_Com_Object(state, name, {a1, a2, a3, a4}, found.state);
        return found;
    }
    std::wstring getProperty(const std::wstring &name, const ZQ_Any &a1 = ZQ_Any(),
                             const ZQ_Any &a2 = ZQ_Any())
    {
        return ZQ_Com_Invoke(state, name, DISPATCH_PROPERTYGET, {a1, a2});
    }
    bool setProperty(const std::wstring &name, const ZQ_Any &value)
    {
        return ZQ_Com_Set(state, name, value);
    }
    bool setPropertyBool(const std::wstring &name, bool value)
    {
        return ZQ_Com_Set(state, name, ZQ_Any(value));
    }
    bool setPropertyInt(const std::wstring &name, intptr_t value)
    {
        return ZQ_Com_Set(state, name, ZQ_Any(static_cast<int>(value)));
    }
    bool setPropertyDouble(const std::wstring &name, double value)
    {
        return ZQ_Com_Set(state, name, ZQ_Any(value));
    }
    void release() { state.object.reset(); }
    // Shortcuts of the office documents' members.
    intptr_t getCount()
    {
        return ZQ_Com_InvokeInt(state, ZQ_Com_MemberName(ZQ_COM_COUNT), DISPATCH_PROPERTYGET, {});
    }
    ZQ_ComObject getItem(const ZQ_Any &index)
    {
        return getObject(ZQ_Com_MemberName(ZQ_COM_ITEM), index);
    }
    bool setVisible(bool visible = true)
    {
        return ZQ_Com_Set(state, ZQ_Com_MemberName(ZQ_COM_VISIBLE), ZQ_Any(visible));
    }
    bool setDisplayAlerts(bool show = true)
    {
        return ZQ_Com_Set(state, ZQ_Com_MemberName(ZQ_COM_DISPLAY_ALERTS), ZQ_Any(show));
    }
    bool save() { return ZQ_Com_Done(state, ZQ_COM_SAVE, ZQ_Any()); }
    bool saveAs(const std::wstring &path)
    {
        return ZQ_Com_Done(state, ZQ_COM_SAVE_AS, ZQ_Any(path));
    }
    bool closeDocument() { return ZQ_Com_Done(state, ZQ_COM_CLOSE, ZQ_Any()); }
    bool quit() { return ZQ_Com_Done(state, ZQ_COM_QUIT, ZQ_Any()); }
    std::wstring getCurrentFilePath() { return getProperty(ZQ_Com_MemberName(ZQ_COM_FULL_NAME)); }
    bool isValid() const { return state.object != nullptr; }
    std::wstring getError() const { return state.error; }

private:
    ZQ_ComState state;
};

// ============================================================
// 定时器类: repeating timers whose callbacks run on the UI thread
// ============================================================
// The window procedure's placeholder timer class gives way to this one.
#define ZQ_TIMERCLASS_DEFINED

// Timers of the main window take identifiers from here on, out of the way of the program's own.
static const UINT_PTR ZQ_TIMERCLASS_FIRST_ID = 0x5A5A0000;

struct ZQ_TimerEntry
{
    std::function<void()> callback;
    UINT interval = 0;
    UINT_PTR systemId = 0; // SetTimer's identifier once it runs
    bool threadTimer = false; // on a thread without a main window: SetTimer(NULL, ...)
};

static std::mutex &ZQ_Timer_Lock()
{
    static std::mutex lock;
    return lock;
}

static std::map<intptr_t, ZQ_TimerEntry> &ZQ_Timer_Entries()
{
    static std::map<intptr_t, ZQ_TimerEntry> entries;
    return entries;
}

// Starts and stops asked for by other threads, carried out on the UI thread.
static std::vector<std::pair<intptr_t, bool>> &ZQ_Timer_Posted()
{
    static std::vector<std::pair<intptr_t, bool>> posted;
    return posted;
}

static bool ZQ_Timer_OnUiThread()
{
    return g_hWndMain && IsWindow(g_hWndMain)
        && GetWindowThreadProcessId(g_hWndMain, NULL) == GetCurrentThreadId();
}

static void CALLBACK ZQ_Timer_ThreadProc(HWND, UINT, UINT_PTR systemId, DWORD)
{
    std::function<void()> callback;
    {
        std::lock_guard<std::mutex> guard(ZQ_Timer_Lock());
        for (const auto &e : ZQ_Timer_Entries()) {
            if (e.second.threadTimer && e.second.systemId == systemId)
                callback = e.second.callback;
        }
    }
    if (callback)
        callback();
}

// Stops one timer on the thread it runs on; the entry is gone already.
static void ZQ_Timer_Kill(const ZQ_TimerEntry &entry)
{
    if (entry.systemId == 0)
        return;
    if (entry.threadTimer)
        KillTimer(NULL, entry.systemId);
    else if (g_hWndMain)
        KillTimer(g_hWndMain, entry.systemId);
}

static void ZQ_TimerClass_ProcessPosted()
{
    std::vector<std::pair<intptr_t, bool>> posted;
    std::vector<ZQ_TimerEntry> stopped;
    {
        std::lock_guard<std::mutex> guard(ZQ_Timer_Lock());
        posted.swap(ZQ_Timer_Posted());
        for (const auto &p : posted) {
            const auto it = ZQ_Timer_Entries().find(p.first);
            if (p.second && it != ZQ_Timer_Entries().end() && it->second.systemId == 0) {
                it->second.systemId = ZQ_TIMERCLASS_FIRST_ID + static_cast<UINT_PTR>(p.first);
                SetTimer(g_hWndMain, it->second.systemId, it->second.interval, NULL);
            } else if (!p.second) {
                ZQ_TimerEntry entry;
                entry.systemId = ZQ_TIMERCLASS_FIRST_ID + static_cast<UINT_PTR>(p.first);
                stopped.push_back(entry);
            }
        }
    }
    for (const ZQ_TimerEntry &entry : stopped)
        ZQ_Timer_Kill(entry);
}

static bool ZQ_TimerClass_TryHandleWmTimer(HWND hwnd, UINT_PTR timerId)
{
    if (hwnd != g_hWndMain || timerId < ZQ_TIMERCLASS_FIRST_ID)
        return false;
    std::function<void()> callback;
    {
        std::lock_guard<std::mutex> guard(ZQ_Timer_Lock());
        const auto it
            = ZQ_Timer_Entries().find(static_cast<intptr_t>(timerId - ZQ_TIMERCLASS_FIRST_ID));
        if (it == ZQ_Timer_Entries().end() || it->second.threadTimer) {
            if (timerId - ZQ_TIMERCLASS_FIRST_ID < 0x10000) {
                KillTimer(hwnd, timerId); // stopped while its message was on the way
                return true;
            }
            return false;
        }
        callback = it->second.callback;
    }
    if (callback)
        callback();
    return true;
}

// The identifier of a new timer (0 for an interval below 1 ms); on the UI thread it runs at
// once, from another thread as soon as the UI thread takes its message.
intptr_t ZQ_Timer_Start(std::set<intptr_t> &owned, intptr_t interval,
                        const std::function<void()> &callback)
{
    if (interval <= 0)
        return 0;
    static intptr_t next = 1;
    ZQ_TimerEntry entry;
    entry.callback = callback;
    entry.interval = static_cast<UINT>(interval);
    bool post = false;
    intptr_t id = 0;
    {
        std::lock_guard<std::mutex> guard(ZQ_Timer_Lock());
        id = next++;
        if (ZQ_Timer_OnUiThread()) {
            entry.systemId = ZQ_TIMERCLASS_FIRST_ID + static_cast<UINT_PTR>(id);
            SetTimer(g_hWndMain, entry.systemId, entry.interval, NULL);
        } else if (g_hWndMain && IsWindow(g_hWndMain)) {
            ZQ_Timer_Posted().push_back(std::make_pair(id, true));
            post = true;
        } else {
            entry.threadTimer = true;
            entry.systemId = SetTimer(NULL, 0, entry.interval, &ZQ_Timer_ThreadProc);
        }
        ZQ_Timer_Entries()[id] = entry;
    }
    if (post)
        PostMessageW(g_hWndMain, WM_USER + 1002, 0, 0);
    owned.insert(id);
    return id;
}

void ZQ_Timer_Stop(std::set<intptr_t> &owned, const std::vector<intptr_t> &ids)
{
    std::vector<ZQ_TimerEntry> stopped;
    bool post = false;
    {
        std::lock_guard<std::mutex> guard(ZQ_Timer_Lock());
        for (intptr_t id : ids) {
            owned.erase(id);
            const auto it = ZQ_Timer_Entries().find(id);
            if (it == ZQ_Timer_Entries().end())
                continue;
            if (it->second.threadTimer || ZQ_Timer_OnUiThread()) {
                stopped.push_back(it->second);
            } else if (g_hWndMain) {
                ZQ_Timer_Posted().push_back(std::make_pair(id, false));
                post = true;
            }
            ZQ_Timer_Entries().erase(it);
        }
    }
    for (const ZQ_TimerEntry &entry : stopped)
        ZQ_Timer_Kill(entry);
    if (post)
        PostMessageW(g_hWndMain, WM_USER + 1002, 0, 0);
}

bool ZQ_Timer_Running(const std::set<intptr_t> &owned)
{
    std::lock_guard<std::mutex> guard(ZQ_Timer_Lock());
    for (intptr_t id : owned) {
        if (ZQ_Timer_Entries().count(id))
            return true;
    }
    return false;
}

// The timers of one object (shared with its copies).
struct ZQ_TimerOwner
{
    std::set<intptr_t> ids;
};

class ZQ_TimerClass
{
public:
    ZQ_TimerClass()
        : owner(std::make_shared<ZQ_TimerOwner>())
    {
    }
    intptr_t start(intptr_t interval,
                   const std::function<void()> &callback = std::function<void()>())
    {
        return ZQ_Timer_Start(owner->ids, interval, callback);
    }
    void stop()
    {
        ZQ_Timer_Stop(owner->ids, std::vector<intptr_t>(owner->ids.begin(), owner->ids.end()));
    }
    void stop(const std::vector<intptr_t> &ids) { ZQ_Timer_Stop(owner->ids, ids); }
    bool isRunning() const { return ZQ_Timer_Running(owner->ids); }

private:
    std::shared_ptr<ZQ_TimerOwner> owner;
};
