// Runtime of the network support library (网络支持库): TCP clients and servers, UDP, WebSocket
// clients (ws:// over Winsock, wss:// through WinHTTP) and servers, ping, and the HTTP exchange
// the http and classes libraries build on (WinHTTP, certificates always checked).
//
// Every connection is one ZQ_NetSocket held by a shared pointer: the free commands keep theirs
// in a table behind integer handles, the connection classes of the classes library hold theirs
// as a member (a moved-from object holds none and answers with "连接对象已转移"). The functions
// taking a ZQ_NetSocket are the one implementation of both. Every open socket and WinHTTP handle
// is registered, so that ZQ_Network_ShutdownAll can close all of them when the program ends;
// a socket is closed exactly once, by whoever takes it out of its slot first.
//
// The http library's section stands before this one in a program, so what both need (the
// response records and their functions) is defined here and declared there.

#include <zlib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

// Defined further on in the program (network status, memory blocks).
int ZQ_Ping(const std::wstring &host, int timeout);
intptr_t ZQ_ListMemoryBlock(void *block, size_t size);

enum ZQ_NetKind {
    ZQ_NET_NONE,
    ZQ_NET_MOVED, // the state of a moved-from connection object
    ZQ_NET_TCP,
    ZQ_NET_TCP_SERVER,
    ZQ_NET_UDP,
    ZQ_NET_WS, // over a socket of our own
    ZQ_NET_WS_SERVER,
    ZQ_NET_WSS // through WinHTTP
};

struct ZQ_NetSocket
{
    std::atomic<uintptr_t> sock {INVALID_SOCKET};
    int kind = ZQ_NET_NONE;
    intptr_t sendTimeout = 5000; // milliseconds; 0 or less waits without end
    intptr_t receiveTimeout = 5000;
    bool connected = false;
    std::wstring error;
    std::string textCarry; // the incomplete UTF-8 sequence that ended the last text received
    std::wstring senderAddress; // UDP: where the last datagram came from
    intptr_t senderPort = 0;
    // WebSocket
    int wsState = 0; // 0 not connected, 1 open, 2 closing, 3 closed
    intptr_t wsCloseCode = 0;
    std::string wsBuffer; // bytes read past the last frame
    std::deque<std::pair<int, std::string>> wsMessages; // messages that came in during a ping
    int wsPongs = 0;
    bool wsClient = false; // this end masks what it sends
    std::vector<std::pair<std::wstring, std::wstring>> wsHeaders; // the client's handshake
    HINTERNET wssHandle = NULL;
};

typedef std::shared_ptr<ZQ_NetSocket> ZQ_NetSocketPtr;

// ============================================================
// Registry, start and errors
// ============================================================
static std::mutex &ZQ_Net_RegistryLock()
{
    static std::mutex lock;
    return lock;
}

static std::set<ZQ_NetSocket *> &ZQ_Net_Sockets()
{
    static std::set<ZQ_NetSocket *> sockets;
    return sockets;
}

static std::set<HINTERNET> &ZQ_Net_InternetHandles()
{
    static std::set<HINTERNET> handles;
    return handles;
}

bool ZQ_Net_Startup()
{
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        WSADATA wsa;
        started = WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
    });
    return started;
}

// A WinHTTP handle the program opened; NULL is not tracked.
HINTERNET ZQ_Net_TrackInternet(HINTERNET handle)
{
    if (handle) {
        std::lock_guard<std::mutex> guard(ZQ_Net_RegistryLock());
        ZQ_Net_InternetHandles().insert(handle);
    }
    return handle;
}

// Closes a tracked handle unless the shutdown closed it already.
void ZQ_Net_CloseInternet(HINTERNET &handle)
{
    if (!handle)
        return;
    bool tracked = false;
    {
        std::lock_guard<std::mutex> guard(ZQ_Net_RegistryLock());
        tracked = ZQ_Net_InternetHandles().erase(handle) > 0;
    }
    if (tracked)
        WinHttpCloseHandle(handle);
    handle = NULL;
}

// Takes the socket out of its slot and closes it; the next taker finds nothing.
void ZQ_Net_CloseSocket(ZQ_NetSocket &s)
{
    const uintptr_t sock = s.sock.exchange(INVALID_SOCKET);
    if (sock != INVALID_SOCKET) {
        shutdown(static_cast<SOCKET>(sock), SD_BOTH);
        closesocket(static_cast<SOCKET>(sock));
    }
    ZQ_Net_CloseInternet(s.wssHandle);
    s.connected = false;
    if (s.wsState != 0)
        s.wsState = 3;
}

static void ZQ_Net_Release(ZQ_NetSocket *s)
{
    {
        std::lock_guard<std::mutex> guard(ZQ_Net_RegistryLock());
        ZQ_Net_Sockets().erase(s);
    }
    ZQ_Net_CloseSocket(*s);
    delete s;
}

ZQ_NetSocketPtr ZQ_Net_NewSocket(int kind)
{
    ZQ_NetSocketPtr s(new ZQ_NetSocket, &ZQ_Net_Release);
    s->kind = kind;
    std::lock_guard<std::mutex> guard(ZQ_Net_RegistryLock());
    ZQ_Net_Sockets().insert(s.get());
    return s;
}

// The state a connection object works on: its own, or this thread's moved-from state.
ZQ_NetSocket &ZQ_Net_Of(const ZQ_NetSocketPtr &s)
{
    if (s)
        return *s;
    thread_local ZQ_NetSocket moved;
    moved.kind = ZQ_NET_MOVED;
    moved.error = L"\u8fde\u63a5\u5bf9\u8c61\u5df2\u8f6c\u79fb"; // 连接对象已转移
    return moved;
}

// The last error of the free commands on this thread.
std::wstring &ZQ_Net_LastError()
{
    thread_local std::wstring error;
    return error;
}

bool ZQ_Net_Fail(ZQ_NetSocket &s, const std::wstring &message)
{
    if (s.kind != ZQ_NET_MOVED)
        s.error = message;
    ZQ_Net_LastError() = s.error;
    return false;
}

// False (with the moved-from error) for the state of a moved-from object.
static bool ZQ_Net_Usable(ZQ_NetSocket &s)
{
    if (s.kind == ZQ_NET_MOVED)
        return ZQ_Net_Fail(s, s.error);
    return true;
}

static bool ZQ_Net_Succeed(ZQ_NetSocket &s)
{
    s.error.clear();
    return true;
}

static std::wstring ZQ_Net_SocketErrorText(int code)
{
    switch (code) {
    case WSAECONNREFUSED:
        return L"\u5bf9\u65b9\u62d2\u7edd\u8fde\u63a5"; // 对方拒绝连接
    case WSAETIMEDOUT:
        return L"\u8fde\u63a5\u8d85\u65f6"; // 连接超时
    case WSAEADDRINUSE:
        return L"\u7aef\u53e3\u5df2\u88ab\u5360\u7528"; // 端口已被占用
    case WSAECONNRESET:
    case WSAECONNABORTED:
        return L"\u8fde\u63a5\u5df2\u88ab\u5bf9\u65b9\u91cd\u7f6e"; // 连接已被对方重置
    case WSAEHOSTUNREACH:
    case WSAENETUNREACH:
        return L"\u65e0\u6cd5\u5230\u8fbe\u5bf9\u65b9\u4e3b\u673a"; // 无法到达对方主机
    case WSAEACCES:
        return L"\u6ca1\u6709\u6743\u9650\uff08\u5e7f\u64ad\u9700\u5148\u542f\u7528\uff09";
    default:
        return L"\u7f51\u7edc\u9519\u8bef " + std::to_wstring(code); // 网络错误 n
    }
}

static bool ZQ_Net_FailSocket(ZQ_NetSocket &s, const std::wstring &what)
{
    return ZQ_Net_Fail(s, what + L"\uff1a" + ZQ_Net_SocketErrorText(WSAGetLastError()));
}

static bool ZQ_Net_ValidPort(ZQ_NetSocket &s, intptr_t port, bool zeroAllowed)
{
    if (port > 65535 || port < (zeroAllowed ? 0 : 1))
        return ZQ_Net_Fail(s, L"\u7aef\u53e3\u53f7\u65e0\u6548\uff1a" + std::to_wstring(port));
    return true;
}

static SOCKET ZQ_Net_Handle(const ZQ_NetSocket &s)
{
    return static_cast<SOCKET>(s.sock.load());
}

void ZQ_Network_ShutdownAll()
{
    std::vector<HINTERNET> handles;
    std::vector<uintptr_t> sockets;
    {
        std::lock_guard<std::mutex> guard(ZQ_Net_RegistryLock());
        for (ZQ_NetSocket *s : ZQ_Net_Sockets()) {
            const uintptr_t sock = s->sock.exchange(INVALID_SOCKET);
            if (sock != INVALID_SOCKET)
                sockets.push_back(sock);
        }
        handles.assign(ZQ_Net_InternetHandles().begin(), ZQ_Net_InternetHandles().end());
        ZQ_Net_InternetHandles().clear();
    }
    for (uintptr_t sock : sockets) {
        shutdown(static_cast<SOCKET>(sock), SD_BOTH);
        closesocket(static_cast<SOCKET>(sock));
    }
    for (HINTERNET handle : handles)
        WinHttpCloseHandle(handle);
}

// ============================================================
// Addresses, waits and text
// ============================================================
static std::wstring ZQ_Net_AddressText(const sockaddr *address)
{
    wchar_t text[INET6_ADDRSTRLEN] = {0};
    if (address->sa_family == AF_INET)
        InetNtopW(AF_INET, &reinterpret_cast<const sockaddr_in *>(address)->sin_addr, text,
                  INET6_ADDRSTRLEN);
    else if (address->sa_family == AF_INET6)
        InetNtopW(AF_INET6, &reinterpret_cast<const sockaddr_in6 *>(address)->sin6_addr, text,
                  INET6_ADDRSTRLEN);
    return text;
}

static intptr_t ZQ_Net_AddressPort(const sockaddr *address)
{
    if (address->sa_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in *>(address)->sin_port);
    if (address->sa_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6 *>(address)->sin6_port);
    return 0;
}

// The addresses of host for a socket type; an empty host is every local address (to listen).
static addrinfo *ZQ_Net_Resolve(ZQ_NetSocket &s, const std::wstring &host, intptr_t port, int type,
                                bool passive)
{
    if (!ZQ_Net_Startup()) {
        ZQ_Net_Fail(s, L"Winsock \u542f\u52a8\u5931\u8d25");
        return nullptr;
    }
    addrinfo hints;
    memset(&hints, 0, sizeof(hints));
    hints.ai_family = passive && host.empty() ? AF_INET : AF_UNSPEC;
    hints.ai_socktype = type;
    hints.ai_flags = passive ? AI_PASSIVE : 0;
    const std::string name = ZQ_WideToMultiByte(CP_UTF8, host);
    const std::string service = std::to_string(static_cast<long long>(port));
    addrinfo *found = nullptr;
    if (getaddrinfo(name.empty() ? nullptr : name.c_str(), service.c_str(), &hints, &found) != 0
        || !found) {
        ZQ_Net_Fail(s, L"\u65e0\u6cd5\u89e3\u6790\u4e3b\u673a\u540d\uff1a" + host);
        return nullptr;
    }
    return found;
}

// Waits until the socket can be read (or written); false when the time ran out.
static bool ZQ_Net_Wait(SOCKET sock, intptr_t timeoutMs, bool write = false)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(sock, &set);
    timeval limit;
    limit.tv_sec = static_cast<long>(timeoutMs / 1000);
    limit.tv_usec = static_cast<long>((timeoutMs % 1000) * 1000);
    const int ready = write ? select(0, nullptr, &set, nullptr, timeoutMs < 0 ? nullptr : &limit)
                            : select(0, &set, nullptr, nullptr, timeoutMs < 0 ? nullptr : &limit);
    return ready > 0;
}

// The milliseconds left until a deadline of GetTickCount64, -1 for none.
static intptr_t ZQ_Net_Left(ULONGLONG deadline)
{
    if (deadline == 0)
        return -1;
    const ULONGLONG now = GetTickCount64();
    return now >= deadline ? 0 : static_cast<intptr_t>(deadline - now);
}

static ULONGLONG ZQ_Net_Deadline(intptr_t timeoutMs)
{
    return timeoutMs > 0 ? GetTickCount64() + static_cast<ULONGLONG>(timeoutMs) : 0;
}

// Text from UTF-8 bytes that may stop inside a character: the incomplete tail waits in carry
// for the next bytes.
static std::wstring ZQ_Net_TextOf(std::string &carry, const char *data, size_t size)
{
    std::string bytes = carry + std::string(data, size);
    carry.clear();
    size_t cut = bytes.size();
    for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const unsigned char c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for the lead
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length > back)
            cut = bytes.size() - back;
        break;
    }
    carry = bytes.substr(cut);
    bytes.resize(cut);
    return ZQ_MultiByteToWide(CP_UTF8, bytes);
}

static void ZQ_Net_ApplyTimeouts(ZQ_NetSocket &s)
{
    const SOCKET sock = ZQ_Net_Handle(s);
    if (sock == INVALID_SOCKET)
        return;
    const DWORD send = static_cast<DWORD>(s.sendTimeout > 0 ? s.sendTimeout : 0);
    setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char *>(&send), sizeof(send));
}

// Sends all of the bytes; false when the connection failed on the way.
static bool ZQ_Net_SendAll(ZQ_NetSocket &s, const char *data, size_t size)
{
    const SOCKET sock = ZQ_Net_Handle(s);
    if (sock == INVALID_SOCKET)
        return ZQ_Net_Fail(s, L"\u672a\u8fde\u63a5"); // 未连接
    size_t sent = 0;
    while (sent < size) {
        const int chunk = static_cast<int>(std::min<size_t>(size - sent, 1 << 20));
        const int n = send(sock, data + sent, chunk, 0);
        if (n == SOCKET_ERROR) {
            const bool timedOut = WSAGetLastError() == WSAETIMEDOUT;
            if (!timedOut)
                s.connected = false;
            return ZQ_Net_FailSocket(
                s, timedOut ? L"\u53d1\u9001\u8d85\u65f6" : L"\u53d1\u9001\u5931\u8d25");
        }
        sent += static_cast<size_t>(n);
    }
    return ZQ_Net_Succeed(s);
}

// Up to max bytes that arrive within the receive time-out; empty with the reason otherwise.
static bool ZQ_Net_ReceiveSome(ZQ_NetSocket &s, size_t max, std::string &out, intptr_t timeoutMs)
{
    out.clear();
    const SOCKET sock = ZQ_Net_Handle(s);
    if (sock == INVALID_SOCKET || !s.connected)
        return ZQ_Net_Fail(s, L"\u672a\u8fde\u63a5");
    if (!ZQ_Net_Wait(sock, timeoutMs > 0 ? timeoutMs : -1))
        return ZQ_Net_Fail(s, L"\u63a5\u6536\u8d85\u65f6"); // 接收超时
    out.resize(max > 0 ? max : 65536);
    const int n = recv(sock, &out[0], static_cast<int>(out.size()), 0);
    if (n == 0) {
        out.clear();
        s.connected = false;
        return ZQ_Net_Fail(s,
                           L"\u8fde\u63a5\u5df2\u88ab\u5bf9\u65b9\u5173\u95ed"); // 连接已被对方关闭
    }
    if (n == SOCKET_ERROR) {
        out.clear();
        s.connected = false;
        return ZQ_Net_FailSocket(s, L"\u63a5\u6536\u5931\u8d25");
    }
    out.resize(static_cast<size_t>(n));
    return ZQ_Net_Succeed(s);
}

// ============================================================
// TCP
// ============================================================
bool ZQ_NetTcp_Connect(ZQ_NetSocket &s, const std::wstring &host, intptr_t port, intptr_t timeoutMs)
{
    if (!ZQ_Net_Usable(s))
        return false;
    ZQ_Net_CloseSocket(s);
    s.textCarry.clear();
    if (!ZQ_Net_ValidPort(s, port, false))
        return false;
    addrinfo *found = ZQ_Net_Resolve(s, host, port, SOCK_STREAM, false);
    if (!found)
        return false;
    int lastError = WSAETIMEDOUT;
    for (addrinfo *a = found; a; a = a->ai_next) {
        SOCKET sock = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (sock == INVALID_SOCKET)
            continue;
        u_long nonBlocking = 1;
        ioctlsocket(sock, FIONBIO, &nonBlocking);
        bool open = connect(sock, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0;
        if (!open && WSAGetLastError() == WSAEWOULDBLOCK) {
            fd_set writable, failed;
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            FD_SET(sock, &writable);
            FD_SET(sock, &failed);
            timeval limit;
            limit.tv_sec = static_cast<long>(timeoutMs / 1000);
            limit.tv_usec = static_cast<long>((timeoutMs % 1000) * 1000);
            if (select(0, nullptr, &writable, &failed, timeoutMs > 0 ? &limit : nullptr) > 0
                && FD_ISSET(sock, &writable)) {
                int code = 0;
                int length = sizeof(code);
                getsockopt(sock, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&code), &length);
                open = code == 0;
                if (!open)
                    lastError = code;
            } else {
                int code = 0;
                int length = sizeof(code);
                if (getsockopt(sock, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&code), &length)
                        == 0
                    && code != 0)
                    lastError = code;
                else
                    lastError = WSAETIMEDOUT;
            }
        } else if (!open) {
            lastError = WSAGetLastError();
        }
        if (!open) {
            closesocket(sock);
            continue;
        }
        nonBlocking = 0;
        ioctlsocket(sock, FIONBIO, &nonBlocking);
        const BOOL noDelay = TRUE;
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&noDelay),
                   sizeof(noDelay));
        s.sock.store(sock);
        s.kind = ZQ_NET_TCP;
        s.connected = true;
        break;
    }
    freeaddrinfo(found);
    if (!s.connected) {
        WSASetLastError(lastError);
        return ZQ_Net_FailSocket(s, L"\u8fde\u63a5\u5931\u8d25"); // 连接失败
    }
    ZQ_Net_ApplyTimeouts(s);
    return ZQ_Net_Succeed(s);
}

// Listens on a port of a local address (every address when empty).
bool ZQ_NetTcp_Listen(ZQ_NetSocket &s, intptr_t port, intptr_t backlog, const std::wstring &address)
{
    if (!ZQ_Net_Usable(s))
        return false;
    ZQ_Net_CloseSocket(s);
    if (!ZQ_Net_ValidPort(s, port, true))
        return false;
    addrinfo *found = ZQ_Net_Resolve(s, address, port, SOCK_STREAM, true);
    if (!found)
        return false;
    SOCKET sock = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    bool ok = sock != INVALID_SOCKET;
    if (ok) {
        // Another program may not take over the port while this one listens on it.
        const BOOL exclusive = TRUE;
        setsockopt(sock, SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                   reinterpret_cast<const char *>(&exclusive), sizeof(exclusive));
        ok = bind(sock, found->ai_addr, static_cast<int>(found->ai_addrlen)) == 0
            && listen(sock, backlog > 0 ? static_cast<int>(backlog) : SOMAXCONN) == 0;
    }
    freeaddrinfo(found);
    if (!ok) {
        const int code = WSAGetLastError();
        if (sock != INVALID_SOCKET)
            closesocket(sock);
        WSASetLastError(code);
        return ZQ_Net_FailSocket(s, L"\u76d1\u542c\u5931\u8d25"); // 监听失败
    }
    s.sock.store(sock);
    s.kind
        = s.kind == ZQ_NET_WS_SERVER || s.kind == ZQ_NET_WS ? ZQ_NET_WS_SERVER : ZQ_NET_TCP_SERVER;
    return ZQ_Net_Succeed(s);
}

bool ZQ_NetTcp_HasPending(ZQ_NetSocket &s)
{
    if (!ZQ_Net_Usable(s))
        return false;
    const SOCKET sock = ZQ_Net_Handle(s);
    if (sock == INVALID_SOCKET || (s.kind != ZQ_NET_TCP_SERVER && s.kind != ZQ_NET_WS_SERVER))
        return ZQ_Net_Fail(s, L"\u5c1a\u672a\u76d1\u542c"); // 尚未监听
    s.error.clear();
    return ZQ_Net_Wait(sock, 0);
}

// The next connection of a listening socket, waiting at most timeoutMs (without end when
// negative); an unconnected state that says why when there is none.
ZQ_NetSocketPtr ZQ_NetTcp_Accept(ZQ_NetSocket &s, intptr_t timeoutMs)
{
    ZQ_NetSocketPtr connection = ZQ_Net_NewSocket(ZQ_NET_TCP);
    if (!ZQ_Net_Usable(s)) {
        connection->error = s.error;
        return connection;
    }
    const SOCKET sock = ZQ_Net_Handle(s);
    if (sock == INVALID_SOCKET || (s.kind != ZQ_NET_TCP_SERVER && s.kind != ZQ_NET_WS_SERVER)) {
        ZQ_Net_Fail(s, L"\u5c1a\u672a\u76d1\u542c");
        connection->error = s.error;
        return connection;
    }
    if (!ZQ_Net_Wait(sock, timeoutMs)) {
        ZQ_Net_Fail(s, L"\u6ca1\u6709\u5f85\u63a5\u53d7\u7684\u8fde\u63a5"); // 没有待接受的连接
        connection->error = s.error;
        return connection;
    }
    SOCKET accepted = accept(sock, nullptr, nullptr);
    if (accepted == INVALID_SOCKET) {
        ZQ_Net_FailSocket(s, L"\u63a5\u53d7\u8fde\u63a5\u5931\u8d25");
        connection->error = s.error;
        return connection;
    }
    const BOOL noDelay = TRUE;
    setsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char *>(&noDelay),
               sizeof(noDelay));
    connection->sock.store(accepted);
    connection->connected = true;
    connection->sendTimeout = s.sendTimeout;
    connection->receiveTimeout = s.receiveTimeout;
    ZQ_Net_ApplyTimeouts(*connection);
    s.error.clear();
    return connection;
}

intptr_t ZQ_NetTcp_Send(ZQ_NetSocket &s, const std::wstring &text)
{
    if (!ZQ_Net_Usable(s))
        return -1;
    const std::string bytes = ZQ_WideToMultiByte(CP_UTF8, text);
    return ZQ_Net_SendAll(s, bytes.data(), bytes.size()) ? static_cast<intptr_t>(bytes.size()) : -1;
}

intptr_t ZQ_NetTcp_SendBytes(ZQ_NetSocket &s, const ZQ_ByteArray &bytes)
{
    if (!ZQ_Net_Usable(s))
        return -1;
    return ZQ_Net_SendAll(s, reinterpret_cast<const char *>(bytes.ptr()), bytes.size())
        ? static_cast<intptr_t>(bytes.size())
        : -1;
}

std::wstring ZQ_NetTcp_Receive(ZQ_NetSocket &s, intptr_t maxBytes)
{
    std::string bytes;
    if (!ZQ_Net_Usable(s)
        || !ZQ_Net_ReceiveSome(s, static_cast<size_t>(maxBytes > 0 ? maxBytes : 65536), bytes,
                               s.receiveTimeout))
        return std::wstring();
    return ZQ_Net_TextOf(s.textCarry, bytes.data(), bytes.size());
}

ZQ_ByteArray ZQ_NetTcp_ReceiveBytes(ZQ_NetSocket &s, intptr_t maxBytes)
{
    std::string bytes;
    if (!ZQ_Net_Usable(s)
        || !ZQ_Net_ReceiveSome(s, static_cast<size_t>(maxBytes > 0 ? maxBytes : 65536), bytes,
                               s.receiveTimeout))
        return ZQ_ByteArray();
    return ZQ_ByteArray(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}

bool ZQ_NetSocket_SetTimeouts(ZQ_NetSocket &s, intptr_t sendMs, intptr_t receiveMs)
{
    if (!ZQ_Net_Usable(s))
        return false;
    s.sendTimeout = sendMs;
    s.receiveTimeout = receiveMs;
    ZQ_Net_ApplyTimeouts(s);
    return ZQ_Net_Succeed(s);
}

void ZQ_NetSocket_Close(ZQ_NetSocket &s)
{
    if (ZQ_Net_Usable(s))
        ZQ_Net_CloseSocket(s);
}

bool ZQ_NetSocket_IsConnected(ZQ_NetSocket &s)
{
    return s.kind != ZQ_NET_MOVED && s.connected && ZQ_Net_Handle(s) != INVALID_SOCKET;
}

std::wstring ZQ_NetSocket_RemoteAddress(ZQ_NetSocket &s)
{
    sockaddr_storage address;
    int length = sizeof(address);
    if (!ZQ_Net_Usable(s) || ZQ_Net_Handle(s) == INVALID_SOCKET
        || getpeername(ZQ_Net_Handle(s), reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return std::wstring();
    return ZQ_Net_AddressText(reinterpret_cast<sockaddr *>(&address));
}

intptr_t ZQ_NetSocket_RemotePort(ZQ_NetSocket &s)
{
    sockaddr_storage address;
    int length = sizeof(address);
    if (!ZQ_Net_Usable(s) || ZQ_Net_Handle(s) == INVALID_SOCKET
        || getpeername(ZQ_Net_Handle(s), reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return 0;
    return ZQ_Net_AddressPort(reinterpret_cast<sockaddr *>(&address));
}

intptr_t ZQ_NetSocket_LocalPort(ZQ_NetSocket &s)
{
    sockaddr_storage address;
    int length = sizeof(address);
    if (!ZQ_Net_Usable(s) || ZQ_Net_Handle(s) == INVALID_SOCKET
        || getsockname(ZQ_Net_Handle(s), reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return 0;
    return ZQ_Net_AddressPort(reinterpret_cast<sockaddr *>(&address));
}

intptr_t ZQ_NetSocket_Handle(ZQ_NetSocket &s)
{
    const SOCKET sock = s.kind == ZQ_NET_MOVED ? INVALID_SOCKET : ZQ_Net_Handle(s);
    return sock == INVALID_SOCKET ? 0 : static_cast<intptr_t>(sock);
}

std::wstring ZQ_NetSocket_Error(ZQ_NetSocket &s)
{
    return s.error;
}

// ============================================================
// UDP
// ============================================================
bool ZQ_NetUdp_Bind(ZQ_NetSocket &s, intptr_t port, const std::wstring &address)
{
    if (!ZQ_Net_Usable(s))
        return false;
    ZQ_Net_CloseSocket(s);
    if (!ZQ_Net_ValidPort(s, port, true))
        return false;
    addrinfo *found = ZQ_Net_Resolve(s, address, port, SOCK_DGRAM, true);
    if (!found)
        return false;
    SOCKET sock = socket(found->ai_family, SOCK_DGRAM, IPPROTO_UDP);
    const bool ok = sock != INVALID_SOCKET
        && bind(sock, found->ai_addr, static_cast<int>(found->ai_addrlen)) == 0;
    freeaddrinfo(found);
    if (!ok) {
        const int code = WSAGetLastError();
        if (sock != INVALID_SOCKET)
            closesocket(sock);
        WSASetLastError(code);
        return ZQ_Net_FailSocket(s, L"\u7ed1\u5b9a\u7aef\u53e3\u5931\u8d25"); // 绑定端口失败
    }
    s.sock.store(sock);
    s.kind = ZQ_NET_UDP;
    s.connected = true;
    ZQ_Net_ApplyTimeouts(s);
    return ZQ_Net_Succeed(s);
}

// A socket of its own on any port when none was bound yet.
static bool ZQ_NetUdp_Ready(ZQ_NetSocket &s)
{
    if (!ZQ_Net_Usable(s))
        return false;
    if (ZQ_Net_Handle(s) != INVALID_SOCKET && s.kind == ZQ_NET_UDP)
        return true;
    return ZQ_NetUdp_Bind(s, 0, std::wstring());
}

intptr_t ZQ_NetUdp_SendBytesTo(ZQ_NetSocket &s, const std::wstring &host, intptr_t port,
                               const char *data, size_t size)
{
    if (!ZQ_NetUdp_Ready(s) || !ZQ_Net_ValidPort(s, port, false))
        return -1;
    addrinfo *found = ZQ_Net_Resolve(s, host, port, SOCK_DGRAM, false);
    if (!found)
        return -1;
    int sent = SOCKET_ERROR;
    for (addrinfo *a = found; a && sent == SOCKET_ERROR; a = a->ai_next) {
        if (a->ai_family == AF_INET)
            sent = sendto(ZQ_Net_Handle(s), data, static_cast<int>(size), 0, a->ai_addr,
                          static_cast<int>(a->ai_addrlen));
    }
    freeaddrinfo(found);
    if (sent == SOCKET_ERROR) {
        ZQ_Net_FailSocket(s, L"\u53d1\u9001\u5931\u8d25");
        return -1;
    }
    ZQ_Net_Succeed(s);
    return sent;
}

intptr_t ZQ_NetUdp_SendTo(ZQ_NetSocket &s, const std::wstring &host, intptr_t port,
                          const std::wstring &text)
{
    const std::string bytes = ZQ_WideToMultiByte(CP_UTF8, text);
    return ZQ_NetUdp_SendBytesTo(s, host, port, bytes.data(), bytes.size());
}

// One datagram within the receive time-out; its sender is kept.
bool ZQ_NetUdp_ReceiveBytes(ZQ_NetSocket &s, intptr_t maxBytes, std::string &out)
{
    out.clear();
    if (!ZQ_Net_Usable(s))
        return false;
    const SOCKET sock = ZQ_Net_Handle(s);
    if (sock == INVALID_SOCKET || s.kind != ZQ_NET_UDP)
        return ZQ_Net_Fail(s, L"\u5c1a\u672a\u7ed1\u5b9a\u7aef\u53e3"); // 尚未绑定端口
    if (!ZQ_Net_Wait(sock, s.receiveTimeout > 0 ? s.receiveTimeout : -1))
        return ZQ_Net_Fail(s, L"\u63a5\u6536\u8d85\u65f6");
    out.resize(maxBytes > 0 ? static_cast<size_t>(maxBytes) : 65536);
    sockaddr_storage from;
    int length = sizeof(from);
    const int n = recvfrom(sock, &out[0], static_cast<int>(out.size()), 0,
                           reinterpret_cast<sockaddr *>(&from), &length);
    if (n == SOCKET_ERROR) {
        out.clear();
        return ZQ_Net_FailSocket(s, L"\u63a5\u6536\u5931\u8d25");
    }
    out.resize(static_cast<size_t>(n));
    s.senderAddress = ZQ_Net_AddressText(reinterpret_cast<sockaddr *>(&from));
    s.senderPort = ZQ_Net_AddressPort(reinterpret_cast<sockaddr *>(&from));
    return ZQ_Net_Succeed(s);
}

std::wstring ZQ_NetUdp_Receive(ZQ_NetSocket &s, intptr_t maxBytes)
{
    std::string bytes;
    if (!ZQ_NetUdp_ReceiveBytes(s, maxBytes, bytes))
        return std::wstring();
    std::string carry; // a datagram is whole: nothing carries over
    return ZQ_Net_TextOf(carry, bytes.data(), bytes.size()) + ZQ_MultiByteToWide(CP_UTF8, carry);
}

bool ZQ_NetUdp_EnableBroadcast(ZQ_NetSocket &s, bool enable)
{
    if (!ZQ_NetUdp_Ready(s))
        return false;
    const BOOL value = enable ? TRUE : FALSE;
    if (setsockopt(ZQ_Net_Handle(s), SOL_SOCKET, SO_BROADCAST,
                   reinterpret_cast<const char *>(&value), sizeof(value))
        != 0)
        return ZQ_Net_FailSocket(s, L"\u8bbe\u7f6e\u5e7f\u64ad\u5931\u8d25");
    return ZQ_Net_Succeed(s);
}

// ============================================================
// WebSocket: handshake helpers
// ============================================================
static std::string ZQ_Net_Base64(const std::string &bytes)
{
    DWORD length = 0;
    const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
    if (bytes.empty()
        || !CryptBinaryToStringA(reinterpret_cast<const BYTE *>(bytes.data()),
                                 static_cast<DWORD>(bytes.size()), flags, NULL, &length))
        return std::string();
    std::string text(length, '\0');
    CryptBinaryToStringA(reinterpret_cast<const BYTE *>(bytes.data()),
                         static_cast<DWORD>(bytes.size()), flags, &text[0], &length);
    text.resize(length);
    while (!text.empty() && (text.back() == '\0' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

static std::string ZQ_Net_Sha1(const std::string &bytes)
{
    std::string digest;
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    if (CryptAcquireContextW(&provider, NULL, NULL, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
        if (CryptCreateHash(provider, CALG_SHA1, 0, 0, &hash)) {
            BYTE value[20];
            DWORD length = sizeof(value);
            if (CryptHashData(hash, reinterpret_cast<const BYTE *>(bytes.data()),
                              static_cast<DWORD>(bytes.size()), 0)
                && CryptGetHashParam(hash, HP_HASHVAL, value, &length, 0))
                digest.assign(reinterpret_cast<const char *>(value), length);
            CryptDestroyHash(hash);
        }
        CryptReleaseContext(provider, 0);
    }
    return digest;
}

static std::string ZQ_Net_RandomBytes(size_t count)
{
    std::string bytes(count, '\0');
    HCRYPTPROV provider = 0;
    if (CryptAcquireContextW(&provider, NULL, NULL, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
        CryptGenRandom(provider, static_cast<DWORD>(count), reinterpret_cast<BYTE *>(&bytes[0]));
        CryptReleaseContext(provider, 0);
    }
    return bytes;
}

static std::string ZQ_Net_AcceptKey(const std::string &key)
{
    return ZQ_Net_Base64(ZQ_Net_Sha1(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"));
}

static std::string ZQ_Net_Lower(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of a header in a head of "Name: value" lines, the name compared without case.
static std::string ZQ_Net_HeadValue(const std::string &head, const std::string &name)
{
    const std::string wanted = ZQ_Net_Lower(name);
    size_t at = head.find("\r\n");
    while (at != std::string::npos && at + 2 < head.size()) {
        const size_t end = head.find("\r\n", at + 2);
        const std::string line
            = head.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && ZQ_Net_Lower(line.substr(0, colon)) == wanted) {
            size_t from = colon + 1;
            while (from < line.size() && (line[from] == ' ' || line[from] == '\t'))
                ++from;
            size_t to = line.size();
            while (to > from && (line[to - 1] == ' ' || line[to - 1] == '\t'))
                --to;
            return line.substr(from, to - from);
        }
        at = end;
    }
    return std::string();
}

// Reads up to the blank line that ends an HTTP head; what follows it stays in the buffer.
static bool ZQ_Net_ReadHead(ZQ_NetSocket &s, std::string &head, ULONGLONG deadline)
{
    head.clear();
    s.connected = true;
    while (true) {
        const size_t end = s.wsBuffer.find("\r\n\r\n");
        if (end != std::string::npos) {
            head = s.wsBuffer.substr(0, end + 2);
            s.wsBuffer.erase(0, end + 4);
            return true;
        }
        if (s.wsBuffer.size() > 16384)
            return ZQ_Net_Fail(s, L"\u63e1\u624b\u5934\u8fc7\u957f"); // 握手头过长
        const intptr_t left = ZQ_Net_Left(deadline);
        std::string chunk;
        if (left == 0 || !ZQ_Net_ReceiveSome(s, 4096, chunk, left < 0 ? -1 : left))
            return ZQ_Net_Fail(s, L"\u63e1\u624b\u5931\u8d25\uff1a" + s.error);
        s.wsBuffer += chunk;
    }
}

// Splits ws://host:port/path; secure for wss://.
static bool ZQ_Net_SplitWsUrl(const std::wstring &url, bool &secure, std::wstring &host,
                              intptr_t &port, std::wstring &path)
{
    std::wstring rest;
    if (url.compare(0, 5, L"ws://") == 0) {
        secure = false;
        rest = url.substr(5);
    } else if (url.compare(0, 6, L"wss://") == 0) {
        secure = true;
        rest = url.substr(6);
    } else {
        return false;
    }
    const size_t slash = rest.find(L'/');
    std::wstring authority = rest.substr(0, slash);
    path = slash == std::wstring::npos ? L"/" : rest.substr(slash);
    port = secure ? 443 : 80;
    const size_t colon = authority.rfind(L':');
    if (colon != std::wstring::npos && authority.find(L']', colon) == std::wstring::npos) {
        port = _wtoi(authority.substr(colon + 1).c_str());
        authority = authority.substr(0, colon);
    }
    if (authority.size() > 1 && authority.front() == L'[' && authority.back() == L']')
        authority = authority.substr(1, authority.size() - 2);
    host = authority;
    return !host.empty() && port > 0 && port <= 65535;
}

bool ZQ_Network_HeaderAllowed(const std::wstring &name, const std::wstring &value);
static std::wstring ZQ_Net_HttpErrorText(DWORD code);

static bool ZQ_NetWs_ConnectSecure(ZQ_NetSocket &s, const std::wstring &host, intptr_t port,
                                   const std::wstring &path, intptr_t timeoutMs)
{
    HINTERNET session
        = ZQ_Net_TrackInternet(WinHttpOpen(L"Zelqora-ZPP/2.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                           WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    HINTERNET connection = NULL;
    HINTERNET request = NULL;
    bool ok = session != NULL;
    if (ok) {
        const int t = static_cast<int>(timeoutMs > 0 ? timeoutMs : 0);
        WinHttpSetTimeouts(session, t, t, t, t);
        connection = ZQ_Net_TrackInternet(
            WinHttpConnect(session, host.c_str(), static_cast<INTERNET_PORT>(port), 0));
        ok = connection != NULL;
    }
    if (ok) {
        request = ZQ_Net_TrackInternet(
            WinHttpOpenRequest(connection, L"GET", path.c_str(), NULL, WINHTTP_NO_REFERER,
                               WINHTTP_DEFAULT_ACCEPT_TYPES, WINHTTP_FLAG_SECURE));
        ok = request != NULL
            && WinHttpSetOption(request, WINHTTP_OPTION_UPGRADE_TO_WEB_SOCKET, NULL, 0);
    }
    std::wstring headers;
    for (const auto &h : s.wsHeaders)
        headers += h.first + L": " + h.second + L"\r\n";
    DWORD status = 0;
    if (ok)
        ok = WinHttpSendRequest(request,
                                headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                                headers.empty() ? 0 : static_cast<DWORD>(-1L), NULL, 0, 0, 0)
            && WinHttpReceiveResponse(request, NULL);
    const DWORD failure = ok ? 0 : GetLastError();
    if (ok) {
        DWORD size = sizeof(status);
        WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                            WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
        ok = status == 101;
    }
    if (ok) {
        s.wssHandle = ZQ_Net_TrackInternet(WinHttpWebSocketCompleteUpgrade(request, 0));
        ok = s.wssHandle != NULL;
    }
    ZQ_Net_CloseInternet(request);
    ZQ_Net_CloseInternet(connection);
    // The WebSocket handle keeps what it needs of the session.
    ZQ_Net_CloseInternet(session);
    if (!ok) {
        if (failure == 0 && status != 0)
            return ZQ_Net_Fail(s,
                               L"\u670d\u52a1\u5668\u672a\u540c\u610f\u5347\u7ea7\uff08"
                               L"\u72b6\u6001\u7801 "
                                   + std::to_wstring(status) + L"\uff09");
        return ZQ_Net_Fail(s, ZQ_Net_HttpErrorText(failure != 0 ? failure : GetLastError()));
    }
    s.kind = ZQ_NET_WSS;
    s.connected = true;
    s.wsState = 1;
    return ZQ_Net_Succeed(s);
}

bool ZQ_NetWs_Connect(ZQ_NetSocket &s, const std::wstring &url, intptr_t timeoutMs)
{
    if (!ZQ_Net_Usable(s))
        return false;
    ZQ_Net_CloseSocket(s);
    s.wsBuffer.clear();
    s.wsMessages.clear();
    s.wsCloseCode = 0;
    s.wsState = 0;
    bool secure = false;
    std::wstring host;
    std::wstring path;
    intptr_t port = 0;
    if (!ZQ_Net_SplitWsUrl(url, secure, host, port, path))
        return ZQ_Net_Fail(
            s, L"\u5730\u5740\u5e94\u4ee5 ws:// \u6216 wss:// \u5f00\u5934\uff1a" + url);
    for (const auto &h : s.wsHeaders) {
        if (!ZQ_Network_HeaderAllowed(h.first, h.second))
            return ZQ_Net_Fail(s,
                               L"\u534f\u8bae\u5934\u540d\u79f0\u6216\u503c\u4e0d\u80fd\u542b"
                               L"\u6709\u56de\u8f66\u6216\u6362\u884c\uff1a"
                                   + h.first);
    }
    if (secure)
        return ZQ_NetWs_ConnectSecure(s, host, port, path, timeoutMs);
    if (!ZQ_NetTcp_Connect(s, host, port, timeoutMs))
        return false;
    const std::string key = ZQ_Net_Base64(ZQ_Net_RandomBytes(16));
    std::string request = "GET " + ZQ_WideToMultiByte(CP_UTF8, path) + " HTTP/1.1\r\nHost: "
        + ZQ_WideToMultiByte(CP_UTF8, host) + ":" + std::to_string(static_cast<long long>(port))
        + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key
        + "\r\nSec-WebSocket-Version: 13\r\n";
    for (const auto &h : s.wsHeaders)
        request += ZQ_WideToMultiByte(CP_UTF8, h.first) + ": "
            + ZQ_WideToMultiByte(CP_UTF8, h.second) + "\r\n";
    request += "\r\n";
    std::string head;
    if (!ZQ_Net_SendAll(s, request.data(), request.size())
        || !ZQ_Net_ReadHead(s, head, ZQ_Net_Deadline(timeoutMs))) {
        ZQ_Net_CloseSocket(s);
        return false;
    }
    const bool upgraded = head.compare(0, 12, "HTTP/1.1 101") == 0
        && ZQ_Net_HeadValue(head, "Sec-WebSocket-Accept") == ZQ_Net_AcceptKey(key);
    if (!upgraded) {
        ZQ_Net_CloseSocket(s);
        return ZQ_Net_Fail(s, L"\u670d\u52a1\u5668\u672a\u540c\u610f\u5347\u7ea7\u4e3a WebSocket");
    }
    s.kind = ZQ_NET_WS;
    s.wsClient = true;
    s.wsState = 1;
    return ZQ_Net_Succeed(s);
}

bool ZQ_NetWs_Listen(ZQ_NetSocket &s, intptr_t port, intptr_t backlog)
{
    if (!ZQ_Net_Usable(s))
        return false;
    s.kind = ZQ_NET_WS_SERVER;
    return ZQ_NetTcp_Listen(s, port, backlog, std::wstring());
}

// The next WebSocket client of a listening socket, its handshake answered.
ZQ_NetSocketPtr ZQ_NetWs_Accept(ZQ_NetSocket &s, intptr_t timeoutMs)
{
    if (s.kind != ZQ_NET_WS_SERVER && s.kind != ZQ_NET_MOVED) {
        ZQ_NetSocketPtr none = ZQ_Net_NewSocket(ZQ_NET_WS);
        ZQ_Net_Fail(s, L"\u5c1a\u672a\u76d1\u542c");
        none->error = s.error;
        return none;
    }
    ZQ_NetSocketPtr c = ZQ_NetTcp_Accept(s, timeoutMs);
    c->kind = ZQ_NET_WS;
    if (!c->connected)
        return c;
    std::string head;
    if (!ZQ_Net_ReadHead(*c, head,
                         ZQ_Net_Deadline(s.receiveTimeout > 0 ? s.receiveTimeout : 5000))) {
        s.error = c->error;
        ZQ_Net_CloseSocket(*c);
        return c;
    }
    const std::string key = ZQ_Net_HeadValue(head, "Sec-WebSocket-Key");
    const bool valid = head.compare(0, 4, "GET ") == 0 && !key.empty()
        && ZQ_Net_Lower(ZQ_Net_HeadValue(head, "Upgrade")) == "websocket";
    if (!valid) {
        static const char refusal[] = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n"
                                      "Connection: close\r\n\r\n";
        ZQ_Net_SendAll(*c, refusal, sizeof(refusal) - 1);
        ZQ_Net_CloseSocket(*c);
        ZQ_Net_Fail(*c,
                    L"\u5bf9\u65b9\u4e0d\u662f WebSocket \u63e1\u624b"); // 对方不是 WebSocket 握手
        s.error = c->error;
        return c;
    }
    const std::string answer = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                               "Connection: Upgrade\r\nSec-WebSocket-Accept: "
        + ZQ_Net_AcceptKey(key) + "\r\n\r\n";
    if (!ZQ_Net_SendAll(*c, answer.data(), answer.size())) {
        s.error = c->error;
        ZQ_Net_CloseSocket(*c);
        return c;
    }
    c->wsState = 1;
    s.error.clear();
    return c;
}

// ============================================================
// WebSocket: frames
// ============================================================
// Largest message taken in: a peer cannot make the program hold more than this.
static const unsigned long long ZQ_NET_WS_MAX_MESSAGE = 64ull << 20;

static bool ZQ_NetWs_SendFrame(ZQ_NetSocket &s, int opcode, const char *data, size_t size)
{
    std::string frame;
    frame += static_cast<char>(0x80 | opcode);
    // A client masks what it sends; a server does not.
    const int maskBit = s.wsClient ? 0x80 : 0;
    if (size < 126) {
        frame += static_cast<char>(maskBit | static_cast<int>(size));
    } else if (size <= 0xFFFF) {
        frame += static_cast<char>(maskBit | 126);
        frame += static_cast<char>((size >> 8) & 0xFF);
        frame += static_cast<char>(size & 0xFF);
    } else {
        frame += static_cast<char>(maskBit | 127);
        const unsigned long long length = size;
        for (int i = 7; i >= 0; --i)
            frame += static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    const size_t start = frame.size() + (s.wsClient ? 4 : 0);
    if (s.wsClient)
        frame += ZQ_Net_RandomBytes(4);
    frame.append(data, size);
    for (size_t i = 0; s.wsClient && i < size; ++i)
        frame[start + i] = static_cast<char>(frame[start + i] ^ frame[start - 4 + i % 4]);
    return ZQ_Net_SendAll(s, frame.data(), frame.size());
}

// Makes sure count bytes are buffered, reading until the deadline.
static bool ZQ_NetWs_Fill(ZQ_NetSocket &s, size_t count, ULONGLONG deadline)
{
    while (s.wsBuffer.size() < count) {
        const intptr_t left = ZQ_Net_Left(deadline);
        if (left == 0)
            return ZQ_Net_Fail(s, L"\u63a5\u6536\u8d85\u65f6");
        std::string chunk;
        if (!ZQ_Net_ReceiveSome(s, 65536, chunk, left))
            return false;
        s.wsBuffer += chunk;
    }
    return true;
}

static bool ZQ_NetWs_ReadFrame(ZQ_NetSocket &s, ULONGLONG deadline, int &opcode, bool &fin,
                               std::string &payload)
{
    if (!ZQ_NetWs_Fill(s, 2, deadline))
        return false;
    const auto byte = [&s](size_t i) { return static_cast<unsigned char>(s.wsBuffer[i]); };
    fin = (byte(0) & 0x80) != 0;
    opcode = byte(0) & 0x0F;
    const bool masked = (byte(1) & 0x80) != 0;
    unsigned long long length = byte(1) & 0x7F;
    size_t head = 2;
    if (length == 126) {
        if (!ZQ_NetWs_Fill(s, 4, deadline))
            return false;
        length = (static_cast<unsigned long long>(byte(2)) << 8) | byte(3);
        head = 4;
    } else if (length == 127) {
        if (!ZQ_NetWs_Fill(s, 10, deadline))
            return false;
        length = 0;
        for (size_t i = 2; i < 10; ++i)
            length = (length << 8) | byte(i);
        head = 10;
    }
    if (length > ZQ_NET_WS_MAX_MESSAGE) {
        const char code[2] = {static_cast<char>(1009 >> 8), static_cast<char>(1009 & 0xFF)};
        ZQ_NetWs_SendFrame(s, 8, code, 2);
        ZQ_Net_CloseSocket(s);
        return ZQ_Net_Fail(s, L"\u6d88\u606f\u8fc7\u5927\uff0c\u8fde\u63a5\u5df2\u5173\u95ed");
    }
    const size_t maskAt = head;
    if (masked)
        head += 4;
    if (!ZQ_NetWs_Fill(s, head + static_cast<size_t>(length), deadline))
        return false;
    payload = s.wsBuffer.substr(head, static_cast<size_t>(length));
    for (size_t i = 0; masked && i < payload.size(); ++i)
        payload[i] = static_cast<char>(payload[i] ^ s.wsBuffer[maskAt + i % 4]);
    s.wsBuffer.erase(0, head + static_cast<size_t>(length));
    return true;
}

// The next data message (type 1 text, 2 bytes), answering pings on the way; with wantPong a
// pong ends the wait as type 10. False at the deadline, a close or a failure.
static bool ZQ_NetWs_Next(ZQ_NetSocket &s, ULONGLONG deadline, bool wantPong, int &type,
                          std::string &message)
{
    message.clear();
    int started = 0;
    while (true) {
        int opcode = 0;
        bool fin = false;
        std::string payload;
        if (!ZQ_NetWs_ReadFrame(s, deadline, opcode, fin, payload))
            return false;
        if (opcode == 9) {
            ZQ_NetWs_SendFrame(s, 10, payload.data(), payload.size());
            continue;
        }
        if (opcode == 10) {
            ++s.wsPongs;
            if (wantPong) {
                type = 10;
                return true;
            }
            continue;
        }
        if (opcode == 8) {
            s.wsCloseCode = payload.size() >= 2 ? (static_cast<unsigned char>(payload[0]) << 8)
                    | static_cast<unsigned char>(payload[1])
                                                : 1005;
            if (s.wsState == 1)
                ZQ_NetWs_SendFrame(s, 8, payload.data(), std::min<size_t>(payload.size(), 2));
            ZQ_Net_CloseSocket(s);
            s.wsState = 3;
            return ZQ_Net_Fail(s, L"\u8fde\u63a5\u5df2\u88ab\u5bf9\u65b9\u5173\u95ed");
        }
        if ((opcode == 1 || opcode == 2) && started == 0) {
            started = opcode;
            message = payload;
        } else if (opcode == 0 && started != 0
                   && message.size() + payload.size() <= ZQ_NET_WS_MAX_MESSAGE) {
            message += payload;
        } else {
            const char code[2] = {static_cast<char>(1002 >> 8), static_cast<char>(1002 & 0xFF)};
            ZQ_NetWs_SendFrame(s, 8, code, 2);
            ZQ_Net_CloseSocket(s);
            return ZQ_Net_Fail(s,
                               L"WebSocket \u534f\u8bae\u9519\u8bef\uff0c\u8fde\u63a5\u5df2"
                               L"\u5173\u95ed");
        }
        if (fin) {
            type = started;
            return true;
        }
    }
}

static bool ZQ_NetWs_Open(ZQ_NetSocket &s)
{
    if (!ZQ_Net_Usable(s))
        return false;
    if (s.wsState != 1 || (s.kind != ZQ_NET_WS && s.kind != ZQ_NET_WSS))
        return ZQ_Net_Fail(s, L"WebSocket \u672a\u8fde\u63a5"); // WebSocket 未连接
    return true;
}

static bool ZQ_NetWs_SendMessage(ZQ_NetSocket &s, bool binary, const std::string &bytes)
{
    if (!ZQ_NetWs_Open(s))
        return false;
    if (s.kind == ZQ_NET_WSS) {
        const DWORD result
            = WinHttpWebSocketSend(s.wssHandle,
                                   binary ? WINHTTP_WEB_SOCKET_BINARY_MESSAGE_BUFFER_TYPE
                                          : WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE,
                                   bytes.empty() ? NULL : const_cast<char *>(bytes.data()),
                                   static_cast<DWORD>(bytes.size()));
        if (result != NO_ERROR)
            return ZQ_Net_Fail(s,
                               L"\u53d1\u9001\u5931\u8d25\uff08WinHTTP \u9519\u8bef "
                                   + std::to_wstring(result) + L"\uff09");
        return ZQ_Net_Succeed(s);
    }
    return ZQ_NetWs_SendFrame(s, binary ? 2 : 1, bytes.data(), bytes.size()) && ZQ_Net_Succeed(s);
}

bool ZQ_NetWs_SendText(ZQ_NetSocket &s, const std::wstring &text)
{
    return ZQ_NetWs_SendMessage(s, false, ZQ_WideToMultiByte(CP_UTF8, text));
}

bool ZQ_NetWs_SendBytes(ZQ_NetSocket &s, const ZQ_ByteArray &bytes)
{
    return ZQ_NetWs_SendMessage(
        s, true, std::string(reinterpret_cast<const char *>(bytes.ptr()), bytes.size()));
}

static bool ZQ_NetWss_Receive(ZQ_NetSocket &s, std::string &message)
{
    message.clear();
    std::vector<char> buffer(65536);
    while (true) {
        DWORD read = 0;
        WINHTTP_WEB_SOCKET_BUFFER_TYPE type;
        const DWORD result = WinHttpWebSocketReceive(
            s.wssHandle, buffer.data(), static_cast<DWORD>(buffer.size()), &read, &type);
        if (result != NO_ERROR) {
            ZQ_Net_CloseSocket(s);
            return ZQ_Net_Fail(s,
                               L"\u63a5\u6536\u5931\u8d25\uff08WinHTTP \u9519\u8bef "
                                   + std::to_wstring(result) + L"\uff09");
        }
        if (type == WINHTTP_WEB_SOCKET_CLOSE_BUFFER_TYPE) {
            USHORT code = 1005;
            DWORD reasonLength = 0;
            WinHttpWebSocketQueryCloseStatus(s.wssHandle, &code, NULL, 0, &reasonLength);
            s.wsCloseCode = code;
            ZQ_Net_CloseSocket(s);
            return ZQ_Net_Fail(s, L"\u8fde\u63a5\u5df2\u88ab\u5bf9\u65b9\u5173\u95ed");
        }
        message.append(buffer.data(), read);
        if (message.size() > ZQ_NET_WS_MAX_MESSAGE) {
            ZQ_Net_CloseSocket(s);
            return ZQ_Net_Fail(s, L"\u6d88\u606f\u8fc7\u5927\uff0c\u8fde\u63a5\u5df2\u5173\u95ed");
        }
        if (type == WINHTTP_WEB_SOCKET_UTF8_MESSAGE_BUFFER_TYPE
            || type == WINHTTP_WEB_SOCKET_BINARY_MESSAGE_BUFFER_TYPE)
            return ZQ_Net_Succeed(s);
    }
}

// The bytes of the next message within timeoutMs (the connection's receive time-out when 0).
static bool ZQ_NetWs_ReceiveMessage(ZQ_NetSocket &s, intptr_t timeoutMs, std::string &message)
{
    message.clear();
    if (!ZQ_NetWs_Open(s))
        return false;
    if (!s.wsMessages.empty()) {
        message = s.wsMessages.front().second;
        s.wsMessages.pop_front();
        return ZQ_Net_Succeed(s);
    }
    if (s.kind == ZQ_NET_WSS)
        return ZQ_NetWss_Receive(s, message);
    int type = 0;
    const intptr_t wait = timeoutMs != 0 ? timeoutMs : s.receiveTimeout;
    return ZQ_NetWs_Next(s, ZQ_Net_Deadline(wait), false, type, message) && ZQ_Net_Succeed(s);
}

std::wstring ZQ_NetWs_Receive(ZQ_NetSocket &s, intptr_t timeoutMs)
{
    std::string message;
    if (!ZQ_NetWs_ReceiveMessage(s, timeoutMs, message))
        return std::wstring();
    return ZQ_MultiByteToWide(CP_UTF8, message);
}

ZQ_ByteArray ZQ_NetWs_ReceiveBytes(ZQ_NetSocket &s, intptr_t timeoutMs)
{
    std::string message;
    if (!ZQ_NetWs_ReceiveMessage(s, timeoutMs, message))
        return ZQ_ByteArray();
    return ZQ_ByteArray(reinterpret_cast<const unsigned char *>(message.data()), message.size());
}

// Sends a ping and waits for its pong; messages that arrive meanwhile wait for the next receive.
bool ZQ_NetWs_Ping(ZQ_NetSocket &s, intptr_t timeoutMs)
{
    if (!ZQ_NetWs_Open(s))
        return false;
    if (s.kind == ZQ_NET_WSS)
        return ZQ_Net_Fail(s,
                           L"wss \u8fde\u63a5\u7684\u5fc3\u8df3\u7531\u7cfb\u7edf\u7ef4\u6301"
                           L"\uff0c\u4e0d\u80fd\u624b\u52a8 Ping");
    const std::string token = ZQ_Net_RandomBytes(4);
    if (!ZQ_NetWs_SendFrame(s, 9, token.data(), token.size()))
        return false;
    const ULONGLONG deadline = ZQ_Net_Deadline(timeoutMs != 0 ? timeoutMs : s.receiveTimeout);
    while (true) {
        int type = 0;
        std::string message;
        if (!ZQ_NetWs_Next(s, deadline, true, type, message))
            return false;
        if (type == 10)
            return ZQ_Net_Succeed(s);
        s.wsMessages.push_back(std::make_pair(type, message));
    }
}

// Ends the connection with a close frame and waits a moment for the other side's answer.
bool ZQ_NetWs_Close(ZQ_NetSocket &s, intptr_t code, const std::wstring &reason)
{
    if (!ZQ_Net_Usable(s))
        return false;
    if (s.wsState == 1 && s.kind == ZQ_NET_WSS) {
        std::string text = ZQ_WideToMultiByte(CP_UTF8, reason).substr(0, 123);
        WinHttpWebSocketClose(s.wssHandle, static_cast<USHORT>(code),
                              text.empty() ? NULL : &text[0], static_cast<DWORD>(text.size()));
    } else if (s.wsState == 1 && s.kind == ZQ_NET_WS) {
        std::string payload;
        payload += static_cast<char>((code >> 8) & 0xFF);
        payload += static_cast<char>(code & 0xFF);
        payload += ZQ_WideToMultiByte(CP_UTF8, reason).substr(0, 123);
        s.wsState = 2;
        if (ZQ_NetWs_SendFrame(s, 8, payload.data(), payload.size())) {
            const ULONGLONG deadline = ZQ_Net_Deadline(1000);
            int opcode = 0;
            bool fin = false;
            std::string answer;
            while (ZQ_NetWs_ReadFrame(s, deadline, opcode, fin, answer) && opcode != 8) { }
        }
        s.wsCloseCode = code;
    }
    ZQ_Net_CloseSocket(s);
    s.wsState = 3;
    return ZQ_Net_Succeed(s);
}

intptr_t ZQ_NetWs_State(ZQ_NetSocket &s)
{
    return s.kind == ZQ_NET_MOVED ? 3 : s.wsState;
}

intptr_t ZQ_NetWs_CloseCode(ZQ_NetSocket &s)
{
    return s.wsCloseCode;
}

bool ZQ_NetWs_SetHeader(ZQ_NetSocket &s, const std::wstring &name, const std::wstring &value)
{
    if (!ZQ_Net_Usable(s))
        return false;
    if (!ZQ_Network_HeaderAllowed(name, value))
        return ZQ_Net_Fail(s,
                           L"\u534f\u8bae\u5934\u540d\u79f0\u6216\u503c\u4e0d\u80fd\u542b"
                           L"\u6709\u56de\u8f66\u6216\u6362\u884c\uff1a"
                               + name);
    for (auto &h : s.wsHeaders) {
        if (_wcsicmp(h.first.c_str(), name.c_str()) == 0) {
            h.second = value;
            return ZQ_Net_Succeed(s);
        }
    }
    s.wsHeaders.push_back(std::make_pair(name, value));
    return ZQ_Net_Succeed(s);
}

// ============================================================
// HTTP: one exchange through WinHTTP, its response behind a handle
// ============================================================
struct ZQ_HTTP_Response
{
    intptr_t statusCode = 0;
    std::wstring rawHeaders; // "Name: value" lines after the status line
    std::vector<std::pair<std::wstring, std::wstring>> headers;
    std::vector<std::pair<std::wstring, std::wstring>> cookies; // of the Set-Cookie headers
    std::wstring contentType;
    long long contentLength = -1; // -1 when the server did not say
    std::wstring finalUrl;
    std::wstring error;
    std::string body; // empty when it went to a file
    long long received = 0;
    double seconds = 0;
    bool success = false;
};

// A header name is a token and neither part may end a line: nothing the program is given can
// add a header of its own or end the head.
bool ZQ_Network_HeaderAllowed(const std::wstring &name, const std::wstring &value)
{
    if (name.empty())
        return false;
    for (wchar_t c : name) {
        if (c <= 32 || c >= 127 || c == L':')
            return false;
    }
    for (wchar_t c : value) {
        if (c == L'\r' || c == L'\n' || c == L'\0')
            return false;
    }
    return true;
}

static std::mutex &ZQ_Net_HttpLock()
{
    static std::mutex lock;
    return lock;
}

static std::map<intptr_t, std::shared_ptr<ZQ_HTTP_Response>> &ZQ_Net_Responses()
{
    static std::map<intptr_t, std::shared_ptr<ZQ_HTTP_Response>> responses;
    return responses;
}

static std::map<intptr_t, HINTERNET> &ZQ_Net_HttpSessions()
{
    static std::map<intptr_t, HINTERNET> sessions;
    return sessions;
}

static intptr_t ZQ_Net_NextHttpHandle()
{
    static intptr_t next = 1;
    return next++;
}

static HINTERNET ZQ_Net_OpenHttpSession()
{
    HINTERNET session
        = ZQ_Net_TrackInternet(WinHttpOpen(L"Zelqora-ZPP/2.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                           WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
#if defined(WINHTTP_OPTION_SECURE_PROTOCOLS) && defined(WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2)
    if (session) {
        DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
#ifdef WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3
        protocols |= WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
#endif
        if (!WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols,
                              sizeof(protocols))) {
            protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
            WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols,
                             sizeof(protocols));
        }
    }
#endif
    return session;
}

// A session whose connections last from one exchange to the next (an HTTP类 object keeps one).
intptr_t ZQ_Network_HttpOpenSession()
{
    HINTERNET session = ZQ_Net_OpenHttpSession();
    if (!session)
        return 0;
    std::lock_guard<std::mutex> guard(ZQ_Net_HttpLock());
    const intptr_t handle = ZQ_Net_NextHttpHandle();
    ZQ_Net_HttpSessions()[handle] = session;
    return handle;
}

void ZQ_Network_HttpCloseSession(intptr_t handle)
{
    HINTERNET session = NULL;
    {
        std::lock_guard<std::mutex> guard(ZQ_Net_HttpLock());
        const auto it = ZQ_Net_HttpSessions().find(handle);
        if (it == ZQ_Net_HttpSessions().end())
            return;
        session = it->second;
        ZQ_Net_HttpSessions().erase(it);
    }
    ZQ_Net_CloseInternet(session);
}

static std::wstring ZQ_Net_HttpErrorText(DWORD code)
{
    switch (code) {
    case ERROR_WINHTTP_TIMEOUT:
    case WSAETIMEDOUT: // what wine reports for the same
        return L"\u8bf7\u6c42\u8d85\u65f6"; // 请求超时
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
        return L"\u65e0\u6cd5\u89e3\u6790\u4e3b\u673a\u540d"; // 无法解析主机名
    case ERROR_WINHTTP_CANNOT_CONNECT:
        return L"\u65e0\u6cd5\u8fde\u63a5\u5230\u670d\u52a1\u5668"; // 无法连接到服务器
    case ERROR_WINHTTP_CONNECTION_ERROR:
        return L"\u8fde\u63a5\u4e2d\u65ad"; // 连接中断
    case ERROR_WINHTTP_SECURE_FAILURE:
    case ERROR_WINHTTP_SECURE_INVALID_CA:
    case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
    case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
    case ERROR_WINHTTP_SECURE_INVALID_CERT:
        return L"\u670d\u52a1\u5668\u8bc1\u4e66\u65e0\u6548\u6216\u4e0d\u53d7\u4fe1\u4efb";
    case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        // 安全连接失败：服务器证书无效、不受信任，或加密协议不匹配
        return L"\u5b89\u5168\u8fde\u63a5\u5931\u8d25\uff1a\u670d\u52a1\u5668\u8bc1\u4e66"
               L"\u65e0\u6548\u3001\u4e0d\u53d7\u4fe1\u4efb\uff0c\u6216\u52a0\u5bc6\u534f"
               L"\u8bae\u4e0d\u5339\u914d";
    case ERROR_WINHTTP_REDIRECT_FAILED:
        return L"\u91cd\u5b9a\u5411\u5931\u8d25"; // 重定向失败
    case ERROR_WINHTTP_INVALID_URL:
    case ERROR_WINHTTP_UNRECOGNIZED_SCHEME:
        return L"\u5730\u5740\u65e0\u6548\uff08\u5e94\u4ee5 http:// \u6216 https:// "
               L"\u5f00\u5934\uff09";
    case ERROR_WINHTTP_OPERATION_CANCELLED:
        return L"\u8bf7\u6c42\u5df2\u53d6\u6d88"; // 请求已取消
    default:
        return L"\u8bf7\u6c42\u5931\u8d25\uff08WinHTTP \u9519\u8bef " + std::to_wstring(code)
            + L"\uff09";
    }
}

static std::wstring ZQ_Net_QueryText(HINTERNET request, DWORD what, DWORD *index = nullptr)
{
    DWORD size = 0;
    WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, NULL, &size,
                        index ? index : WINHTTP_NO_HEADER_INDEX);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0)
        return std::wstring();
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (!WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, &text[0], &size,
                             index ? index : WINHTTP_NO_HEADER_INDEX))
        return std::wstring();
    text.resize(size / sizeof(wchar_t));
    return text;
}

static std::wstring ZQ_Net_Trim(const std::wstring &text)
{
    const size_t from = text.find_first_not_of(L" \t\r\n");
    if (from == std::wstring::npos)
        return std::wstring();
    const size_t to = text.find_last_not_of(L" \t\r\n");
    return text.substr(from, to - from + 1);
}

// The head of the answer: status, headers in order, cookies, type, length and final address.
static void ZQ_Net_ReadAnswerHead(HINTERNET request, ZQ_HTTP_Response &r)
{
    DWORD status = 0;
    DWORD size = sizeof(status);
    WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                        WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX);
    r.statusCode = static_cast<intptr_t>(status);
    const std::wstring raw = ZQ_Net_QueryText(request, WINHTTP_QUERY_RAW_HEADERS_CRLF);
    const size_t firstLine = raw.find(L"\r\n");
    r.rawHeaders = firstLine == std::wstring::npos ? std::wstring() : raw.substr(firstLine + 2);
    while (r.rawHeaders.size() >= 2
           && r.rawHeaders.compare(r.rawHeaders.size() - 2, 2, L"\r\n") == 0
           && (r.rawHeaders.size() < 4
               || r.rawHeaders.compare(r.rawHeaders.size() - 4, 4, L"\r\n\r\n") == 0))
        r.rawHeaders.resize(r.rawHeaders.size() - 2);
    size_t at = 0;
    while (at < r.rawHeaders.size()) {
        size_t end = r.rawHeaders.find(L"\r\n", at);
        if (end == std::wstring::npos)
            end = r.rawHeaders.size();
        const std::wstring line = r.rawHeaders.substr(at, end - at);
        const size_t colon = line.find(L':');
        if (colon != std::wstring::npos && colon > 0) {
            const std::wstring name = ZQ_Net_Trim(line.substr(0, colon));
            const std::wstring value = ZQ_Net_Trim(line.substr(colon + 1));
            r.headers.push_back(std::make_pair(name, value));
            if (_wcsicmp(name.c_str(), L"Set-Cookie") == 0) {
                const std::wstring pair = value.substr(0, value.find(L';'));
                const size_t equals = pair.find(L'=');
                if (equals != std::wstring::npos && equals > 0)
                    r.cookies.push_back(std::make_pair(ZQ_Net_Trim(pair.substr(0, equals)),
                                                       ZQ_Net_Trim(pair.substr(equals + 1))));
            }
        }
        at = end + 2;
    }
    r.contentType = ZQ_Net_QueryText(request, WINHTTP_QUERY_CONTENT_TYPE);
    const std::wstring length = ZQ_Net_QueryText(request, WINHTTP_QUERY_CONTENT_LENGTH);
    r.contentLength = length.empty() ? -1 : _wtoi64(length.c_str());
    std::vector<wchar_t> url(2048);
    DWORD urlSize = static_cast<DWORD>(url.size() * sizeof(wchar_t));
    if (!WinHttpQueryOption(request, WINHTTP_OPTION_URL, url.data(), &urlSize)
        && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        url.resize(urlSize / sizeof(wchar_t) + 1);
        urlSize = static_cast<DWORD>(url.size() * sizeof(wchar_t));
        if (!WinHttpQueryOption(request, WINHTTP_OPTION_URL, url.data(), &urlSize))
            urlSize = 0;
    }
    if (urlSize > 0 && url[0] != L'\0')
        r.finalUrl.assign(url.data(), wcsnlen(url.data(), urlSize / sizeof(wchar_t)));
}

// Follows the redirects of a request, for the final address where WinHTTP does not give it
// (wine): the context value is the response record.
static void CALLBACK ZQ_Net_HttpRedirected(HINTERNET, DWORD_PTR context, DWORD status,
                                           LPVOID information, DWORD)
{
    if (status != WINHTTP_CALLBACK_STATUS_REDIRECT || !context || !information)
        return;
    ZQ_HTTP_Response *r = reinterpret_cast<ZQ_HTTP_Response *>(context);
    const std::wstring location = static_cast<const wchar_t *>(information);
    if (location.find(L"://") != std::wstring::npos) {
        r->finalUrl = location;
    } else if (!location.empty() && location[0] == L'/') {
        const size_t scheme = r->finalUrl.find(L"://");
        const size_t path = scheme == std::wstring::npos ? std::wstring::npos
                                                         : r->finalUrl.find(L'/', scheme + 3);
        r->finalUrl = r->finalUrl.substr(0, path) + location;
    }
}

// The folder of a path, without its last separator.
static std::wstring ZQ_Net_FolderOf(const std::wstring &path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

// One HTTP exchange. The body goes to saveTo when that is set: into a temporary file of the
// same folder that replaces the target only when the whole answer (a 2xx one) has arrived, so
// that an interrupted download leaves the old file as it was. progress gets the bytes received
// and the total (-1 when unknown). Returns the handle of the response record.
// The time limit of a whole exchange. WinHTTP's own time-outs are per send and per receive,
// so a peer that trickles a byte a second keeps a request alive for ever; at the deadline the
// watch closes the request, which ends the call that waits on it.
struct ZQ_Net_HttpDeadline
{
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    std::atomic<bool> expired {false};
    HINTERNET request = NULL; // closed by the watch at the deadline
    std::thread watch;

    void start(HINTERNET handle, intptr_t timeoutMs)
    {
        request = handle;
        if (timeoutMs <= 0)
            return;
        watch = std::thread([this, timeoutMs] {
            std::unique_lock<std::mutex> lock(mutex);
            if (wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return done; }))
                return;
            expired = true;
            ZQ_Net_CloseInternet(request);
            request = NULL;
        });
    }
    ~ZQ_Net_HttpDeadline() { finish(); }
    // Ends the watch; the request handle, or NULL when the deadline closed it.
    HINTERNET finish()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        wake.notify_all();
        if (watch.joinable())
            watch.join();
        return request;
    }
};

// The request's send and the wait for its head, on their own thread; when the caller has
// given up (`abandoned`), the thread closes the handles it was left.
struct ZQ_Net_HeadCall
{
    std::mutex mutex;
    std::condition_variable wake;
    bool done = false;
    bool abandoned = false;
    DWORD error = 0;
    HINTERNET request = NULL;
    HINTERNET left = NULL;
    HINTERNET connection = NULL;
    HINTERNET session = NULL;
};

intptr_t ZQ_Network_HttpExchange(intptr_t session, const std::wstring &method,
                                 const std::wstring &url, const std::string &body,
                                 const std::vector<std::pair<std::wstring, std::wstring>> &headers,
                                 const std::wstring &proxy, const std::wstring &proxyUser,
                                 const std::wstring &proxyPassword, bool noRedirect,
                                 intptr_t timeoutMs, const std::wstring &saveTo,
                                 const std::function<void(long long, long long)> &progress)
{
    std::shared_ptr<ZQ_HTTP_Response> r = std::make_shared<ZQ_HTTP_Response>();
    ULONGLONG started = GetTickCount64();
    ZQ_Net_HttpDeadline deadline;
    DWORD failure = 0;
    HINTERNET ownSession = NULL;
    HINTERNET connection = NULL;
    HINTERNET request = NULL;
    HANDLE file = INVALID_HANDLE_VALUE;
    std::wstring temporary;

    std::wstring headerText;
    for (const auto &h : headers) {
        if (!ZQ_Network_HeaderAllowed(h.first, h.second)) {
            r->error = L"\u534f\u8bae\u5934\u540d\u79f0\u6216\u503c\u4e0d\u80fd\u542b\u6709"
                       L"\u56de\u8f66\u6216\u6362\u884c\uff1a"
                + h.first;
            break;
        }
        headerText += h.first + L": " + h.second + L"\r\n";
    }

    URL_COMPONENTS parts;
    memset(&parts, 0, sizeof(parts));
    parts.dwStructSize = sizeof(parts);
    wchar_t host[256] = {0};
    parts.lpszHostName = host;
    parts.dwHostNameLength = 256;
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (r->error.empty()) {
        if (url.empty() || !WinHttpCrackUrl(url.c_str(), 0, 0, &parts)
            || (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS))
            r->error = ZQ_Net_HttpErrorText(ERROR_WINHTTP_INVALID_URL);
    }
    HINTERNET sessionHandle = NULL;
    if (r->error.empty()) {
        std::lock_guard<std::mutex> guard(ZQ_Net_HttpLock());
        const auto it = ZQ_Net_HttpSessions().find(session);
        if (it != ZQ_Net_HttpSessions().end())
            sessionHandle = it->second;
    }
    if (r->error.empty() && !sessionHandle) {
        ownSession = ZQ_Net_OpenHttpSession();
        sessionHandle = ownSession;
        if (!sessionHandle)
            failure = GetLastError();
    }
    if (r->error.empty() && sessionHandle) {
        connection = ZQ_Net_TrackInternet(WinHttpConnect(sessionHandle, host, parts.nPort, 0));
        if (!connection)
            failure = GetLastError();
    }
    if (connection) {
        std::wstring object = parts.lpszUrlPath
            ? std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength)
            : std::wstring();
        if (parts.lpszExtraInfo)
            object += std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
        if (object.empty())
            object = L"/";
        request = ZQ_Net_TrackInternet(
            WinHttpOpenRequest(connection, method.empty() ? L"GET" : method.c_str(), object.c_str(),
                               NULL, WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                               parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
        if (!request)
            failure = GetLastError();
    }
    if (request) {
        r->finalUrl = url;
        DWORD_PTR context = reinterpret_cast<DWORD_PTR>(r.get());
        WinHttpSetOption(request, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof(context));
        WinHttpSetStatusCallback(request, &ZQ_Net_HttpRedirected, WINHTTP_CALLBACK_FLAG_REDIRECT,
                                 0);
        const int t = static_cast<int>(timeoutMs > 0 ? timeoutMs : 0);
        WinHttpSetTimeouts(request, t, t, t, t);
        // The wait for the answer's head has a time-out of its own.
        DWORD responseTimeout = static_cast<DWORD>(t);
        WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout,
                         sizeof(responseTimeout));
        // An answer's head is capped: a peer cannot make the exchange hold an endless one.
        DWORD headCap = 64 * 1024;
        WinHttpSetOption(request, WINHTTP_OPTION_MAX_RESPONSE_HEADER_SIZE, &headCap,
                         sizeof(headCap));
        // Cookies are the caller's to send (an HTTP类 object keeps those of its answers), the
        // same under every WinHTTP.
        DWORD noCookies = WINHTTP_DISABLE_COOKIES;
        WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &noCookies, sizeof(noCookies));
        if (noRedirect) {
            DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
            WinHttpSetOption(request, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof(policy));
        }
        // gzip and deflate answers are asked for and decoded: by WinHTTP where it can (Windows
        // 8.1 on), else by the exchange itself with zlib.
        DWORD decompression = WINHTTP_DECOMPRESSION_FLAG_GZIP | WINHTTP_DECOMPRESSION_FLAG_DEFLATE;
        if (!WinHttpSetOption(request, WINHTTP_OPTION_DECOMPRESSION, &decompression,
                              sizeof(decompression))) {
            bool asked = false;
            for (const auto &h : headers)
                asked = asked || _wcsicmp(h.first.c_str(), L"Accept-Encoding") == 0;
            if (!asked)
                headerText += L"Accept-Encoding: gzip, deflate\r\n";
        }
        if (!proxy.empty()) {
            WINHTTP_PROXY_INFO info;
            info.dwAccessType = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
            info.lpszProxy = const_cast<wchar_t *>(proxy.c_str());
            info.lpszProxyBypass = NULL;
            WinHttpSetOption(request, WINHTTP_OPTION_PROXY, &info, sizeof(info));
            if (!proxyUser.empty()) {
                WinHttpSetOption(request, WINHTTP_OPTION_PROXY_USERNAME,
                                 const_cast<wchar_t *>(proxyUser.c_str()),
                                 static_cast<DWORD>(proxyUser.size()));
                WinHttpSetOption(request, WINHTTP_OPTION_PROXY_PASSWORD,
                                 const_cast<wchar_t *>(proxyPassword.c_str()),
                                 static_cast<DWORD>(proxyPassword.size()));
            }
        }
        deadline.start(request, timeoutMs);
        // The request and the wait for the answer's head run on a thread of their own: a
        // closed handle does not end that wait everywhere (wine reads a trickling head to its
        // end), so the caller stops waiting at the deadline and leaves the handles to it.
        auto head = std::make_shared<ZQ_Net_HeadCall>();
        head->request = request;
        std::thread([head, headerText, body] {
            const BOOL sent = WinHttpSendRequest(
                head->request,
                headerText.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headerText.c_str(),
                headerText.empty() ? 0 : static_cast<DWORD>(-1L),
                body.empty() ? WINHTTP_NO_REQUEST_DATA : const_cast<char *>(body.data()),
                static_cast<DWORD>(body.size()), static_cast<DWORD>(body.size()), 0);
            const bool ok = sent && WinHttpReceiveResponse(head->request, NULL);
            const DWORD error = ok ? 0 : GetLastError();
            std::lock_guard<std::mutex> lock(head->mutex);
            head->done = true;
            head->error = ok ? 0 : (error != 0 ? error : ERROR_WINHTTP_TIMEOUT);
            if (head->abandoned) {
                ZQ_Net_CloseInternet(head->left);
                ZQ_Net_CloseInternet(head->connection);
                ZQ_Net_CloseInternet(head->session);
            }
            head->wake.notify_all();
        }).detach();
        std::unique_lock<std::mutex> lock(head->mutex);
        const auto finished = [&head] { return head->done; };
        bool inTime = true;
        if (timeoutMs > 0)
            inTime = head->wake.wait_until(lock,
                                           std::chrono::steady_clock::now()
                                               + std::chrono::milliseconds(timeoutMs),
                                           finished);
        else
            head->wake.wait(lock, finished);
        if (!inTime) {
            head->abandoned = true;
            head->left = deadline.finish(); // NULL when the watch closed it already
            deadline.expired = true;
            head->connection = connection;
            head->session = ownSession;
            request = NULL;
            connection = NULL;
            ownSession = NULL;
        } else if (head->error != 0) {
            failure = head->error;
        }
    }
    if (request && failure == 0) {
        ZQ_Net_ReadAnswerHead(request, *r);
        const bool keep = saveTo.empty() || (r->statusCode >= 200 && r->statusCode < 300);
        if (!saveTo.empty() && keep) {
            wchar_t name[MAX_PATH] = {0};
            const std::wstring folder = ZQ_Net_FolderOf(saveTo);
            if (GetTempFileNameW(folder.c_str(), L"zqd", 0, name) != 0) {
                temporary = name;
                file = CreateFileW(name, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, NULL);
            }
            if (file == INVALID_HANDLE_VALUE)
                r->error = L"\u65e0\u6cd5\u5199\u5165\u4fdd\u5b58\u4f4d\u7f6e\uff1a" + saveTo;
        }
        // A compressed answer that WinHTTP left as it came is inflated on the way.
        std::wstring encoding;
        for (const auto &h : r->headers) {
            if (_wcsicmp(h.first.c_str(), L"Content-Encoding") == 0)
                encoding = h.second;
        }
        const bool compressed = _wcsicmp(encoding.c_str(), L"gzip") == 0
            || _wcsicmp(encoding.c_str(), L"deflate") == 0;
        bool first = true;
        bool inflating = false;
        z_stream z;
        memset(&z, 0, sizeof(z));
        const auto deliver = [&](const char *data, size_t size) {
            if (file != INVALID_HANDLE_VALUE) {
                DWORD written = 0;
                if (!WriteFile(file, data, static_cast<DWORD>(size), &written, NULL)
                    || written != size)
                    r->error = L"\u5199\u5165\u6587\u4ef6\u5931\u8d25\uff1a" + saveTo;
            } else if (r->body.size() + size > (static_cast<size_t>(512) << 20)) {
                r->error = L"\u54cd\u5e94\u5185\u5bb9\u8d85\u8fc7 512 MB\uff0c\u8bf7\u6539\u7528"
                           L"\u4e0b\u8f7d\u5230\u6587\u4ef6";
            } else {
                r->body.append(data, size);
            }
        };
        std::vector<char> buffer(65536);
        std::vector<char> inflated(65536);
        while (keep && r->error.empty() && !deadline.expired) {
            // Only what has arrived is read: a read of a whole buffer waits (under wine) until
            // the buffer or the answer is complete, past the deadline.
            DWORD available = 0;
            if (!WinHttpQueryDataAvailable(request, &available)) {
                failure = GetLastError();
                break;
            }
            if (available == 0)
                break;
            DWORD read = 0;
            if (!WinHttpReadData(request, buffer.data(),
                                 available < buffer.size() ? available
                                                           : static_cast<DWORD>(buffer.size()),
                                 &read)) {
                failure = GetLastError();
                break;
            }
            if (read == 0)
                break;
            r->received += read;
            if (first && compressed && read >= 2) {
                const unsigned char b0 = static_cast<unsigned char>(buffer[0]);
                const unsigned char b1 = static_cast<unsigned char>(buffer[1]);
                const bool gzip = b0 == 0x1f && b1 == 0x8b;
                const bool zlib = (b0 & 0x0f) == 8 && (b0 * 256 + b1) % 31 == 0;
                inflating = (gzip || zlib) && inflateInit2(&z, 15 + 32) == Z_OK;
            }
            first = false;
            if (!inflating) {
                deliver(buffer.data(), read);
            } else {
                z.next_in = reinterpret_cast<Bytef *>(buffer.data());
                z.avail_in = read;
                do {
                    z.next_out = reinterpret_cast<Bytef *>(inflated.data());
                    z.avail_out = static_cast<uInt>(inflated.size());
                    const int result = inflate(&z, Z_NO_FLUSH);
                    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
                        r->error
                            = L"\u65e0\u6cd5\u89e3\u538b\u5e94\u7b54\u5185\u5bb9"; // 无法解压应答内容
                        break;
                    }
                    deliver(inflated.data(), inflated.size() - z.avail_out);
                    if (result == Z_STREAM_END)
                        break;
                } while (z.avail_out == 0 && r->error.empty());
            }
            if (progress)
                progress(r->received, r->contentLength);
        }
        if (inflating)
            inflateEnd(&z);
    }
    if (request)
        request = deadline.finish();
    if (deadline.expired) {
        // What came before the limit is no answer.
        r->error = ZQ_Net_HttpErrorText(ERROR_WINHTTP_TIMEOUT);
        r->body.clear();
    }
    if (file != INVALID_HANDLE_VALUE) {
        FlushFileBuffers(file);
        CloseHandle(file);
    }
    if (failure != 0 && r->error.empty())
        r->error = ZQ_Net_HttpErrorText(failure);
    if (!temporary.empty()) {
        const bool whole
            = r->error.empty() && (r->contentLength < 0 || r->received >= r->contentLength);
        if (!whole && r->error.empty())
            r->error = L"\u4e0b\u8f7d\u4e0d\u5b8c\u6574"; // 下载不完整
        if (!whole
            || !MoveFileExW(temporary.c_str(), saveTo.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            if (r->error.empty())
                r->error = L"\u65e0\u6cd5\u66ff\u6362\u76ee\u6807\u6587\u4ef6\uff1a" + saveTo;
            DeleteFileW(temporary.c_str());
        }
    }
    ZQ_Net_CloseInternet(request);
    ZQ_Net_CloseInternet(connection);
    ZQ_Net_CloseInternet(ownSession);
    r->seconds = (GetTickCount64() - started) / 1000.0;
    r->success = r->error.empty() && r->statusCode >= 200 && r->statusCode < 300;
    if (r->error.empty() && !r->success && r->statusCode >= 400)
        r->error = L"\u670d\u52a1\u5668\u8fd4\u56de\u72b6\u6001\u7801 "
            + std::to_wstring(static_cast<long long>(r->statusCode));
    std::lock_guard<std::mutex> guard(ZQ_Net_HttpLock());
    const intptr_t handle = ZQ_Net_NextHttpHandle();
    ZQ_Net_Responses()[handle] = r;
    return handle;
}

// A response record that only says why no exchange took place.
intptr_t ZQ_Network_HttpFailure(const std::wstring &error)
{
    std::shared_ptr<ZQ_HTTP_Response> r = std::make_shared<ZQ_HTTP_Response>();
    r->error = error;
    std::lock_guard<std::mutex> guard(ZQ_Net_HttpLock());
    const intptr_t handle = ZQ_Net_NextHttpHandle();
    ZQ_Net_Responses()[handle] = r;
    return handle;
}

static std::shared_ptr<ZQ_HTTP_Response> ZQ_Net_Response(intptr_t handle)
{
    std::lock_guard<std::mutex> guard(ZQ_Net_HttpLock());
    const auto it = ZQ_Net_Responses().find(handle);
    return it == ZQ_Net_Responses().end() ? std::make_shared<ZQ_HTTP_Response>() : it->second;
}

// The code page a Content-Type names; 0 when it names none.
static UINT ZQ_Net_CharsetOf(const std::wstring &contentType)
{
    std::wstring type = contentType;
    for (wchar_t &c : type)
        c = towlower(c);
    const size_t at = type.find(L"charset=");
    if (at == std::wstring::npos)
        return 0;
    std::wstring name = ZQ_Net_Trim(type.substr(at + 8));
    name = name.substr(0, name.find_first_of(L"; "));
    if (!name.empty() && name.front() == L'"')
        name = name.substr(1,
                           name.find(L'"', 1) == std::wstring::npos ? std::wstring::npos
                                                                    : name.find(L'"', 1) - 1);
    if (name == L"utf-8" || name == L"utf8")
        return CP_UTF8;
    if (name == L"gbk" || name == L"gb2312" || name == L"gb18030" || name == L"cp936")
        return name == L"gb18030" ? 54936 : 936;
    if (name == L"big5")
        return 950;
    if (name == L"iso-8859-1" || name == L"latin1")
        return 28591;
    if (name == L"shift_jis")
        return 932;
    return 0;
}

// Body bytes as text: the charset the answer names, else UTF-8 when the bytes are valid UTF-8,
// else GBK. A byte-order mark wins over both.
std::wstring ZQ_Network_HttpBodyText(const std::string &body, const std::wstring &contentType)
{
    if (body.size() >= 3 && static_cast<unsigned char>(body[0]) == 0xEF
        && static_cast<unsigned char>(body[1]) == 0xBB
        && static_cast<unsigned char>(body[2]) == 0xBF)
        return ZQ_MultiByteToWide(CP_UTF8, body.substr(3));
    UINT codePage = ZQ_Net_CharsetOf(contentType);
    if (codePage == 0)
        codePage = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, body.data(),
                                       static_cast<int>(body.size()), NULL, 0)
                > 0
            ? CP_UTF8
            : 936;
    return ZQ_MultiByteToWide(codePage, body);
}

intptr_t ZQ_HTTP_Response_GetStatusCode(intptr_t handle)
{
    return ZQ_Net_Response(handle)->statusCode;
}

std::wstring ZQ_HTTP_Response_GetHeaders(intptr_t handle)
{
    return ZQ_Net_Response(handle)->rawHeaders;
}

// A header of the answer by name (without case); several of one name are joined by ", ".
std::wstring ZQ_HTTP_Response_GetHeader(intptr_t handle, const std::wstring &name)
{
    const std::shared_ptr<ZQ_HTTP_Response> r = ZQ_Net_Response(handle);
    std::wstring value;
    for (const auto &h : r->headers) {
        if (_wcsicmp(h.first.c_str(), name.c_str()) == 0)
            value += (value.empty() ? L"" : L", ") + h.second;
    }
    return value;
}

// The answer's headers in order, as names and values.
std::vector<std::pair<std::wstring, std::wstring>> ZQ_Network_HttpHeaderList(intptr_t handle)
{
    return ZQ_Net_Response(handle)->headers;
}

// The cookies the answer set (the name and value of each Set-Cookie header), in order.
std::vector<std::pair<std::wstring, std::wstring>> ZQ_Network_HttpCookieList(intptr_t handle)
{
    return ZQ_Net_Response(handle)->cookies;
}

// The cookies the answer set, as "name=value; name=value".
std::wstring ZQ_HTTP_Response_GetCookies(intptr_t handle)
{
    std::wstring text;
    for (const auto &c : ZQ_Net_Response(handle)->cookies)
        text += (text.empty() ? L"" : L"; ") + c.first + L"=" + c.second;
    return text;
}

std::wstring ZQ_HTTP_Response_GetBody(intptr_t handle)
{
    const std::shared_ptr<ZQ_HTTP_Response> r = ZQ_Net_Response(handle);
    return ZQ_Network_HttpBodyText(r->body, r->contentType);
}

// The body bytes as a block for ZQ_ByteArrayFromMemory, its size in *size; 0 when empty.
intptr_t ZQ_Network_HttpBodyBlock(intptr_t handle, intptr_t *size)
{
    const std::shared_ptr<ZQ_HTTP_Response> r = ZQ_Net_Response(handle);
    if (size)
        *size = 0;
    if (r->body.empty())
        return 0;
    void *block = malloc(r->body.size());
    const intptr_t listed = block ? ZQ_ListMemoryBlock(block, r->body.size()) : 0;
    if (!listed) {
        free(block);
        return 0;
    }
    memcpy(block, r->body.data(), r->body.size());
    if (size)
        *size = static_cast<intptr_t>(r->body.size());
    return listed;
}

ZQ_ByteArray ZQ_Network_HttpBodyBytes(intptr_t handle)
{
    const std::shared_ptr<ZQ_HTTP_Response> r = ZQ_Net_Response(handle);
    return ZQ_ByteArray(reinterpret_cast<const unsigned char *>(r->body.data()), r->body.size());
}

std::wstring ZQ_HTTP_Response_GetContentType(intptr_t handle)
{
    return ZQ_Net_Response(handle)->contentType;
}

intptr_t ZQ_HTTP_Response_GetContentLength(intptr_t handle)
{
    const std::shared_ptr<ZQ_HTTP_Response> r = ZQ_Net_Response(handle);
    return static_cast<intptr_t>(r->contentLength >= 0 ? r->contentLength : r->received);
}

std::wstring ZQ_HTTP_Response_GetFinalUrl(intptr_t handle)
{
    return ZQ_Net_Response(handle)->finalUrl;
}

std::wstring ZQ_HTTP_Response_GetError(intptr_t handle)
{
    std::lock_guard<std::mutex> guard(ZQ_Net_HttpLock());
    const auto it = ZQ_Net_Responses().find(handle);
    return it == ZQ_Net_Responses().end() ? L"\u65e0\u6548\u7684\u54cd\u5e94\u53e5\u67c4 "
            + std::to_wstring(static_cast<long long>(handle))
                                          : it->second->error;
}

bool ZQ_HTTP_Response_IsSuccess(intptr_t handle)
{
    return ZQ_Net_Response(handle)->success;
}

// Bytes received, the total announced (-1 when none) and bytes per second of the exchange.
void ZQ_Network_HttpTransfer(intptr_t handle, long long *received, long long *total,
                             double *bytesPerSecond)
{
    const std::shared_ptr<ZQ_HTTP_Response> r = ZQ_Net_Response(handle);
    *received = r->received;
    *total = r->contentLength;
    *bytesPerSecond = r->seconds > 0 ? r->received / r->seconds : static_cast<double>(r->received);
}

bool ZQ_HTTP_Response_Free(intptr_t handle)
{
    std::lock_guard<std::mutex> guard(ZQ_Net_HttpLock());
    return ZQ_Net_Responses().erase(handle) > 0;
}

void ZQ_HTTP_Response_FreeAll()
{
    std::lock_guard<std::mutex> guard(ZQ_Net_HttpLock());
    ZQ_Net_Responses().clear();
}

// ============================================================
// The free commands: connections behind integer handles
// ============================================================
static std::mutex &ZQ_Net_TableLock()
{
    static std::mutex lock;
    return lock;
}

static std::map<intptr_t, ZQ_NetSocketPtr> &ZQ_Net_Table()
{
    static std::map<intptr_t, ZQ_NetSocketPtr> table;
    return table;
}

static intptr_t ZQ_Net_Add(const ZQ_NetSocketPtr &s)
{
    static intptr_t next = 1;
    std::lock_guard<std::mutex> guard(ZQ_Net_TableLock());
    const intptr_t handle = next++;
    ZQ_Net_Table()[handle] = s;
    return handle;
}

// The connection behind a handle; for an unknown one a state that fails every call and says so.
static ZQ_NetSocketPtr ZQ_Net_Find(intptr_t handle)
{
    {
        std::lock_guard<std::mutex> guard(ZQ_Net_TableLock());
        const auto it = ZQ_Net_Table().find(handle);
        if (it != ZQ_Net_Table().end())
            return it->second;
    }
    ZQ_NetSocketPtr invalid = std::make_shared<ZQ_NetSocket>();
    invalid->kind = ZQ_NET_MOVED;
    invalid->error = L"\u65e0\u6548\u7684\u7f51\u7edc\u53e5\u67c4 "
        + std::to_wstring(static_cast<long long>(handle)); // 无效的网络句柄
    ZQ_Net_LastError() = invalid->error;
    return invalid;
}

// The handle of a new connection, 0 (with the reason kept) when it failed.
static intptr_t ZQ_Net_Keep(const ZQ_NetSocketPtr &s, bool ok)
{
    if (!ok) {
        ZQ_Net_LastError() = s->error;
        return 0;
    }
    ZQ_Net_LastError().clear();
    return ZQ_Net_Add(s);
}

static bool ZQ_Net_Forget(intptr_t handle)
{
    ZQ_NetSocketPtr s;
    {
        std::lock_guard<std::mutex> guard(ZQ_Net_TableLock());
        const auto it = ZQ_Net_Table().find(handle);
        if (it == ZQ_Net_Table().end())
            return false;
        s = it->second;
        ZQ_Net_Table().erase(it);
    }
    ZQ_Net_CloseSocket(*s);
    return true;
}

std::wstring ZQ_Network_GetLastError()
{
    return ZQ_Net_LastError();
}

intptr_t ZQ_TCP_Connect(const std::wstring &host, intptr_t port, intptr_t timeout = 5000)
{
    ZQ_NetSocketPtr s = ZQ_Net_NewSocket(ZQ_NET_TCP);
    return ZQ_Net_Keep(s, ZQ_NetTcp_Connect(*s, host, port, timeout));
}

intptr_t ZQ_TCP_CreateServer(intptr_t port, intptr_t backlog = 10)
{
    ZQ_NetSocketPtr s = ZQ_Net_NewSocket(ZQ_NET_TCP_SERVER);
    return ZQ_Net_Keep(s, ZQ_NetTcp_Listen(*s, port, backlog, std::wstring()));
}

intptr_t ZQ_TCP_Accept(intptr_t server, intptr_t timeout = -1)
{
    ZQ_NetSocketPtr c = ZQ_NetTcp_Accept(*ZQ_Net_Find(server), timeout);
    return ZQ_Net_Keep(c, c->connected);
}

bool ZQ_TCP_HasPending(intptr_t server)
{
    return ZQ_NetTcp_HasPending(*ZQ_Net_Find(server));
}

intptr_t ZQ_TCP_Send(intptr_t handle, const std::wstring &text)
{
    return ZQ_NetTcp_Send(*ZQ_Net_Find(handle), text);
}

intptr_t ZQ_TCP_SendBytes(intptr_t handle, const ZQ_ByteArray &bytes)
{
    return ZQ_NetTcp_SendBytes(*ZQ_Net_Find(handle), bytes);
}

std::wstring ZQ_TCP_Receive(intptr_t handle, intptr_t maxBytes = 65536)
{
    return ZQ_NetTcp_Receive(*ZQ_Net_Find(handle), maxBytes);
}

ZQ_ByteArray ZQ_TCP_ReceiveBytes(intptr_t handle, intptr_t maxBytes = 65536)
{
    return ZQ_NetTcp_ReceiveBytes(*ZQ_Net_Find(handle), maxBytes);
}

bool ZQ_TCP_SetTimeout(intptr_t handle, intptr_t sendTimeout = 5000, intptr_t receiveTimeout = 5000)
{
    return ZQ_NetSocket_SetTimeouts(*ZQ_Net_Find(handle), sendTimeout, receiveTimeout);
}

bool ZQ_TCP_Close(intptr_t handle)
{
    return ZQ_Net_Forget(handle);
}

bool ZQ_TCP_IsConnected(intptr_t handle)
{
    return ZQ_NetSocket_IsConnected(*ZQ_Net_Find(handle));
}

std::wstring ZQ_TCP_GetRemoteAddress(intptr_t handle)
{
    return ZQ_NetSocket_RemoteAddress(*ZQ_Net_Find(handle));
}

intptr_t ZQ_TCP_GetRemotePort(intptr_t handle)
{
    return ZQ_NetSocket_RemotePort(*ZQ_Net_Find(handle));
}

intptr_t ZQ_TCP_GetLocalPort(intptr_t handle)
{
    return ZQ_NetSocket_LocalPort(*ZQ_Net_Find(handle));
}

intptr_t ZQ_TCP_GetSocket(intptr_t handle)
{
    return ZQ_NetSocket_Handle(*ZQ_Net_Find(handle));
}

// Bytes that can be read at once without waiting.
intptr_t ZQ_TCP_Available(intptr_t handle)
{
    const ZQ_NetSocketPtr s = ZQ_Net_Find(handle);
    u_long count = 0;
    if (ZQ_Net_Handle(*s) == INVALID_SOCKET
        || ioctlsocket(ZQ_Net_Handle(*s), FIONREAD, &count) != 0)
        return 0;
    return static_cast<intptr_t>(count);
}

intptr_t ZQ_UDP_Create(intptr_t port = 0)
{
    ZQ_NetSocketPtr s = ZQ_Net_NewSocket(ZQ_NET_UDP);
    return ZQ_Net_Keep(s, ZQ_NetUdp_Bind(*s, port, std::wstring()));
}

intptr_t ZQ_UDP_SendTo(intptr_t handle, const std::wstring &host, intptr_t port,
                       const std::wstring &text)
{
    return ZQ_NetUdp_SendTo(*ZQ_Net_Find(handle), host, port, text);
}

intptr_t ZQ_UDP_SendBytesTo(intptr_t handle, const std::wstring &host, intptr_t port,
                            const ZQ_ByteArray &bytes)
{
    return ZQ_NetUdp_SendBytesTo(*ZQ_Net_Find(handle), host, port,
                                 reinterpret_cast<const char *>(bytes.ptr()), bytes.size());
}

std::wstring ZQ_UDP_Receive(intptr_t handle, intptr_t timeout = 5000)
{
    const ZQ_NetSocketPtr s = ZQ_Net_Find(handle);
    s->receiveTimeout = timeout;
    return ZQ_NetUdp_Receive(*s, 65536);
}

ZQ_ByteArray ZQ_UDP_ReceiveBytes(intptr_t handle, intptr_t timeout = 5000)
{
    const ZQ_NetSocketPtr s = ZQ_Net_Find(handle);
    s->receiveTimeout = timeout;
    std::string bytes;
    if (!ZQ_NetUdp_ReceiveBytes(*s, 65536, bytes))
        return ZQ_ByteArray();
    return ZQ_ByteArray(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
}

std::wstring ZQ_UDP_GetSenderAddress(intptr_t handle)
{
    return ZQ_Net_Find(handle)->senderAddress;
}

intptr_t ZQ_UDP_GetSenderPort(intptr_t handle)
{
    return ZQ_Net_Find(handle)->senderPort;
}

bool ZQ_UDP_EnableBroadcast(intptr_t handle, bool enable = true)
{
    return ZQ_NetUdp_EnableBroadcast(*ZQ_Net_Find(handle), enable);
}

// Sends to every host of the local network (255.255.255.255) on a port.
intptr_t ZQ_UDP_Broadcast(intptr_t handle, intptr_t port, const std::wstring &text)
{
    const ZQ_NetSocketPtr s = ZQ_Net_Find(handle);
    if (!ZQ_NetUdp_EnableBroadcast(*s, true))
        return -1;
    return ZQ_NetUdp_SendTo(*s, L"255.255.255.255", port, text);
}

intptr_t ZQ_UDP_GetLocalPort(intptr_t handle)
{
    return ZQ_NetSocket_LocalPort(*ZQ_Net_Find(handle));
}

bool ZQ_UDP_Close(intptr_t handle)
{
    return ZQ_Net_Forget(handle);
}

// Extra handshake headers as "Name: value" lines.
static bool ZQ_Net_HeaderLines(ZQ_NetSocket &s, const std::wstring &lines)
{
    size_t at = 0;
    while (at < lines.size()) {
        size_t end = lines.find_first_of(L"\r\n", at);
        if (end == std::wstring::npos)
            end = lines.size();
        const std::wstring line = ZQ_Net_Trim(lines.substr(at, end - at));
        at = end + 1;
        if (line.empty())
            continue;
        const size_t colon = line.find(L':');
        if (colon == std::wstring::npos)
            return ZQ_Net_Fail(s,
                               L"\u534f\u8bae\u5934\u5e94\u5199\u6210\u201c\u540d\u79f0: "
                               L"\u503c\u201d\uff1a"
                                   + line);
        if (!ZQ_NetWs_SetHeader(s, ZQ_Net_Trim(line.substr(0, colon)),
                                ZQ_Net_Trim(line.substr(colon + 1))))
            return false;
    }
    return true;
}

intptr_t ZQ_WebSocket_Connect(const std::wstring &url, const std::wstring &headers = L"",
                              intptr_t timeout = 5000)
{
    ZQ_NetSocketPtr s = ZQ_Net_NewSocket(ZQ_NET_WS);
    return ZQ_Net_Keep(s, ZQ_Net_HeaderLines(*s, headers) && ZQ_NetWs_Connect(*s, url, timeout));
}

bool ZQ_WebSocket_Send(intptr_t handle, const std::wstring &text)
{
    return ZQ_NetWs_SendText(*ZQ_Net_Find(handle), text);
}

bool ZQ_WebSocket_SendBytes(intptr_t handle, const ZQ_ByteArray &bytes)
{
    return ZQ_NetWs_SendBytes(*ZQ_Net_Find(handle), bytes);
}

std::wstring ZQ_WebSocket_Receive(intptr_t handle, intptr_t timeout = 5000)
{
    return ZQ_NetWs_Receive(*ZQ_Net_Find(handle), timeout);
}

ZQ_ByteArray ZQ_WebSocket_ReceiveBytes(intptr_t handle, intptr_t timeout = 5000)
{
    return ZQ_NetWs_ReceiveBytes(*ZQ_Net_Find(handle), timeout);
}

bool ZQ_WebSocket_Ping(intptr_t handle, intptr_t timeout = 5000)
{
    return ZQ_NetWs_Ping(*ZQ_Net_Find(handle), timeout);
}

bool ZQ_WebSocket_Close(intptr_t handle, intptr_t code = 1000, const std::wstring &reason = L"")
{
    const ZQ_NetSocketPtr s = ZQ_Net_Find(handle);
    const bool closed = ZQ_NetWs_Close(*s, code, reason);
    return ZQ_Net_Forget(handle) && closed;
}

bool ZQ_WebSocket_IsConnected(intptr_t handle)
{
    return ZQ_NetWs_State(*ZQ_Net_Find(handle)) == 1;
}

intptr_t ZQ_WebSocket_GetState(intptr_t handle)
{
    return ZQ_NetWs_State(*ZQ_Net_Find(handle));
}

intptr_t ZQ_WebSocket_GetCloseCode(intptr_t handle)
{
    return ZQ_NetWs_CloseCode(*ZQ_Net_Find(handle));
}

intptr_t ZQ_WebSocket_CreateServer(intptr_t port, intptr_t backlog = 10)
{
    ZQ_NetSocketPtr s = ZQ_Net_NewSocket(ZQ_NET_WS_SERVER);
    return ZQ_Net_Keep(s, ZQ_NetWs_Listen(*s, port, backlog));
}

intptr_t ZQ_WebSocket_Accept(intptr_t server, intptr_t timeout = -1)
{
    ZQ_NetSocketPtr c = ZQ_NetWs_Accept(*ZQ_Net_Find(server), timeout);
    return ZQ_Net_Keep(c, c->wsState == 1);
}

bool ZQ_WebSocket_HasPending(intptr_t server)
{
    return ZQ_NetTcp_HasPending(*ZQ_Net_Find(server));
}

intptr_t ZQ_WebSocket_GetSocket(intptr_t handle)
{
    return ZQ_NetSocket_Handle(*ZQ_Net_Find(handle));
}

// ============================================================
// Names, ports, ping and Base64
// ============================================================
// The reply time of one ICMP echo in milliseconds, -1 without an answer in time.
intptr_t ZQ_Network_Ping(const std::wstring &host, intptr_t timeout = 3000)
{
    const int reply = ZQ_Ping(host, static_cast<int>(timeout));
    ZQ_Net_LastError() = reply < 0 ? L"\u6ca1\u6709\u5e94\u7b54\uff1a" + host : std::wstring();
    return reply;
}

std::vector<ZQ_Any> ZQ_Network_ResolveAll(const std::wstring &host)
{
    std::vector<ZQ_Any> addresses;
    ZQ_NetSocket scratch;
    addrinfo *found = ZQ_Net_Resolve(scratch, host, 0, SOCK_STREAM, false);
    if (!found)
        return addresses;
    for (addrinfo *a = found; a; a = a->ai_next) {
        const std::wstring text = ZQ_Net_AddressText(a->ai_addr);
        bool seen = false;
        for (const ZQ_Any &known : addresses)
            seen = seen || known.strVal == text;
        if (!seen && !text.empty())
            addresses.push_back(ZQ_Any(text));
    }
    freeaddrinfo(found);
    ZQ_Net_LastError().clear();
    return addresses;
}

// The first address of a host name, IPv4 before IPv6; empty when it has none.
std::wstring ZQ_Network_Resolve(const std::wstring &host)
{
    const std::vector<ZQ_Any> all = ZQ_Network_ResolveAll(host);
    for (const ZQ_Any &a : all) {
        if (a.strVal.find(L':') == std::wstring::npos)
            return a.strVal;
    }
    return all.empty() ? std::wstring() : all.front().strVal;
}

// Whether this program could listen on a TCP port of every local address now.
bool ZQ_Network_IsPortFree(intptr_t port)
{
    ZQ_NetSocket probe;
    const bool free = ZQ_NetTcp_Listen(probe, port, 1, std::wstring());
    ZQ_Net_CloseSocket(probe);
    return free;
}

// A TCP port that no program listens on now, as the system hands one out.
intptr_t ZQ_Network_GetFreePort()
{
    ZQ_NetSocket probe;
    if (!ZQ_NetTcp_Listen(probe, 0, 1, std::wstring()))
        return 0;
    const intptr_t port = ZQ_NetSocket_LocalPort(probe);
    ZQ_Net_CloseSocket(probe);
    return port;
}

// The UTF-8 bytes of a text in Base64.
std::wstring ZQ_Network_Base64Encode(const std::wstring &text)
{
    return ZQ_MultiByteToWide(CP_ACP, ZQ_Net_Base64(ZQ_WideToMultiByte(CP_UTF8, text)));
}

// The text whose UTF-8 bytes a Base64 text holds; empty for text that is no Base64.
std::wstring ZQ_Network_Base64Decode(const std::wstring &base64)
{
    DWORD length = 0;
    if (base64.empty()
        || !CryptStringToBinaryW(base64.c_str(), static_cast<DWORD>(base64.size()),
                                 CRYPT_STRING_BASE64, NULL, &length, NULL, NULL)) {
        ZQ_Net_LastError() = base64.empty() ? std::wstring() : L"\u4e0d\u662f Base64 \u6587\u672c";
        return std::wstring();
    }
    std::string bytes(length, '\0');
    CryptStringToBinaryW(base64.c_str(), static_cast<DWORD>(base64.size()), CRYPT_STRING_BASE64,
                         reinterpret_cast<BYTE *>(&bytes[0]), &length, NULL, NULL);
    bytes.resize(length);
    ZQ_Net_LastError().clear();
    return ZQ_MultiByteToWide(CP_UTF8, bytes);
}
