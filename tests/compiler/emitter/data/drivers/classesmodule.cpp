// The classes support library under wine, against the test's loopback peers: HTTP类 with its
// session's cookies, bodies, redirects, time-out, a 1 MB download with progress (the test
// compares the file) and a refused certificate; TCP类 to the echo and as a server the test
// connects to, moved into a thread; UDP类 and WebSocket类 to their echoes; 对象类 on wine's
// Scripting.FileSystemObject; 定时器类 ticking on the UI thread; JSON类 through text and a file.
// Arguments: the folder, then the ports of the HTTP server, HTTPS server (0 for none), TCP
// echo, UDP echo, WebSocket echo and the port the program listens on for the test's client.

#include <thread>

// Runs the five groups of cases one after another in one process, with the addresses taken from
// the command line. ZQT_Cases fills g_dir and g_base first, since the HTTP, COM and JSON cases
// build their paths and URLs from them. Each group makes its own objects and checks the refusals
// along with the results: a call that fails gives an empty or false value, and the object's
// getError holds the reason. The timer cases also need a window and a message loop, which
// ZQT_MainProc and ZQT_Pump provide.
std::map<HWND, std::wstring> g_labelTexts; // the globals section of a program defines it

static std::wstring g_dir;
static std::wstring g_base;

// The path must begin with a slash, because g_base ends with the port number.
static std::wstring ZQT_Url(const wchar_t *path)
{
    return g_base + path;
}

// The index is the argument's place on the command line, where 0 is the program itself. A text
// that is no number gives port 0, and the index is not checked against the number of arguments.
static intptr_t ZQT_Port(int index)
{
    return _wtoi(__wargv[index]);
}

// The bytes are passed on with their count, so a zero byte among them does not end the string
// early.
static std::wstring ZQT_Hex(const ZQ_ByteArray &bytes)
{
    return ZQT_Text(std::string(reinterpret_cast<const char *>(bytes.ptr()), bytes.size()));
}

static void ZQT_HttpCases(const std::wstring &httpsPort)
{
    ZQ_HttpClass http;
    http.setTimeout(5000).setHeader(L"X-Test", L"one").setHeader(L"X-Other", L"two");
    ZQT_CHECK("get with headers", http.get(ZQT_Url(L"/echo")),
              L"method=GET\nCookie=\nX-Test=one\nX-Other=two\nContent-Type=\nInjected=\nbody=");
    ZQT_CHECK("status", http.getStatusCode(), 200);
    ZQT_CHECK("success", http.isSuccess(), true);
    ZQT_CHECK("answer header", http.getHeader(L"x-answer"), L"yes");
    ZQT_CHECK("answer cookies", http.getCookies(), L"session=abc123; theme=dark");
    ZQT_CHECK("headers text",
              http.getHeaders().find(L"Set-Cookie: session=abc123") != std::wstring::npos, true);
    // The session sends back what the server set.
    ZQT_CHECK("session cookies sent back",
              http.get(ZQT_Url(L"/echo")).find(L"Cookie=session=abc123; theme=dark\n")
                  != std::wstring::npos,
              true);
    // The data stays with the object and is sent by post, which gets no body here. The request
    // after it passes its own data, and that takes its place.
    http.setPostData(L"名字=小明");
    ZQT_CHECK("post of the set data",
              http.post(ZQT_Url(L"/echo")).find(L"body=名字=小明") != std::wstring::npos, true);
    // Comparing with 0 asks for the method line at the very start of the echoed answer; a match
    // further on would not count.
    ZQT_CHECK("request with its own data",
              http.request(L"PUT", ZQT_Url(L"/echo"), L"新").find(L"method=PUT\n") == 0, true);
    ZQT_CHECK("body", http.getBody().find(L"body=新") != std::wstring::npos, true);
    ZQT_CHECK("utf8 body", http.get(ZQT_Url(L"/utf8")), L"中文内容，UTF-8");
    ZQT_CHECK("gbk body", http.get(ZQT_Url(L"/gbk")), L"中文内容，GBK");
    ZQT_CHECK("chunked body", http.get(ZQT_Url(L"/chunked")), L"分块传输的内容");
    std::wstring packed;
    for (int i = 0; i < 50; ++i)
        packed += L"压缩过的内容";
    ZQT_CHECK("gzip body", http.get(ZQT_Url(L"/gzip")) == packed, true);
    ZQT_CHECK("redirect followed", http.get(ZQT_Url(L"/redirect")), L"中文内容，UTF-8");
    // Called without an argument, it turns redirects off. The answer is then the 302 itself, with
    // its own body "moved" and its Location header, instead of the page it points to. They are
    // turned on again below for the cases that follow.
    http.setDisableRedirect();
    ZQT_CHECK("redirects off", http.getDisableRedirect(), true);
    ZQT_CHECK("redirect not followed", http.get(ZQT_Url(L"/redirect")), L"moved");
    ZQT_CHECK("redirect status", http.getStatusCode(), 302);
    ZQT_CHECK("redirect location", http.getHeader(L"Location"), L"/utf8");
    http.setDisableRedirect(false);
    // The time-outs are in milliseconds. The server never answers, so the request has to give up
    // after about 1000; the check allows up to 5000, so that a slow machine does not fail it.
    // Afterwards a longer time-out is set for the large download.
    http.setTimeout(1000);
    const ULONGLONG start = GetTickCount64();
    ZQT_CHECK("silent server", http.get(ZQT_Url(L"/silent")), L"");
    ZQT_CHECK("silent server times out", http.getError(), L"请求超时");
    ZQT_CHECK("within the time-out", GetTickCount64() - start < 5000, true);
    http.setTimeout(10000);

    // A megabyte into a file with progress, and into memory through 请求A.
    intptr_t calls = 0;
    intptr_t done = 0;
    intptr_t total = 0;
    ZQT_CHECK("download with progress",
              http.downloadWithProgress(ZQT_Url(L"/big"), g_dir + L"\\big.bin",
                                        [&](intptr_t d, intptr_t t) {
                                            ++calls;
                                            done = d;
                                            total = t;
                                        }),
              true);
    ZQT_CHECK("progress to the end", done, 1 << 20);
    ZQT_CHECK("progress total", total, 1 << 20);
    ZQT_CHECK("progress in steps", calls > 1, true);
    ZQT_CHECK("download speed", http.getDownloadSpeed() > 0, true);
    intptr_t size = 0;
    const intptr_t block = http.requestA(L"GET", ZQT_Url(L"/utf8"), &size);
    // The size is in bytes of UTF-8, not in characters: five Chinese characters and marks of 3
    // bytes each and the five of "UTF-8" make 20.
    ZQT_CHECK("requestA size", size, 20);
    // The block is handed over to ZQ_ByteArrayFromMemory by its address, so it is not freed here
    // and must not be used again.
    ZQT_CHECK("requestA bytes", ZQ_ByteArrayFromMemory(block, size).size(), 20u);
    ZQT_CHECK("plain download", http.download(ZQT_Url(L"/utf8"), g_dir + L"\\utf8.txt"), true);
    // Port 0 means the test has no HTTPS server, and both certificate cases are left out.
    if (httpsPort != L"0") {
        ZQT_CHECK("self-signed refused", http.get(L"https://127.0.0.1:" + httpsPort + L"/utf8"),
                  L"");
        ZQT_CHECK("refusal names the certificate",
                  http.getError().find(L"证书") != std::wstring::npos, true);
    }

    // A header that could end a line is refused, and so is every request until it is cleared.
    http.setHeader(L"X-Bad", L"a\r\nInjected: 1");
    // The error is there as soon as the header is set, before any request is made.
    ZQT_CHECK("line break refused", http.getError(), L"协议头名称或值不能含有回车或换行：X-Bad");
    ZQT_CHECK("refused header sends nothing", http.get(ZQT_Url(L"/echo")), L"");
    ZQT_CHECK("refused header fails", http.isSuccess(), false);
    // Clearing removes the refused header and the accepted ones with it: X-Test, set to "one" at
    // the start, is echoed as empty afterwards.
    http.clear();
    ZQT_CHECK("cleared", http.get(ZQT_Url(L"/echo")).find(L"X-Test=\n") != std::wstring::npos,
              true);
    // Each item is a whole header line, name and value separated by a colon, unlike the two
    // arguments of setHeader.
    std::vector<ZQ_Any> lines;
    lines.push_back(ZQ_Any(std::wstring(L"X-Test: 甲")));
    lines.push_back(ZQ_Any(std::wstring(L"X-Other: two")));
    http.setHeaderArray(lines);
    ZQT_CHECK("header array",
              http.get(ZQT_Url(L"/echo")).find(L"X-Other=two") != std::wstring::npos, true);
}

static void ZQT_SocketCases(intptr_t tcpEcho, intptr_t udpEcho, intptr_t wsEcho, intptr_t tcpListen)
{
    ZQ_TcpClass tcp;
    ZQT_CHECK("tcp connects", tcp.connect(L"127.0.0.1", tcpEcho), true);
    ZQT_CHECK("tcp connected", tcp.isConnected(), true);
    ZQT_CHECK("tcp remote",
              tcp.getRemoteAddress() + L":"
                  + std::to_wstring(static_cast<long long>(tcp.getRemotePort())),
              L"127.0.0.1:" + std::to_wstring(static_cast<long long>(tcpEcho)));
    ZQT_CHECK("tcp socket handle", tcp.getSocketHandle() != 0, true);
    tcp.send(L"你好，TCP类");
    std::wstring echoed;
    for (int i = 0; i < 20 && echoed.size() < 6; ++i)
        echoed += tcp.receive();
    ZQT_CHECK("tcp echo", echoed, L"你好，TCP类");

    // Moved into a thread as a thread start hands it over: the thread talks, the old one is
    // empty.
    std::shared_ptr<ZQ_TcpClass> __zq_sp_0 = std::make_shared<ZQ_TcpClass>(std::move(tcp));
    // The thread writes into this variable by reference, so it may be read only after join. The
    // connection is captured as a shared pointer by value, which keeps it alive for as long as the
    // thread's function exists.
    std::wstring heard;
    std::thread worker([__zq_sp_0, &heard]() {
        __zq_sp_0->send(L"线程里");
        for (int i = 0; i < 20 && heard.size() < 3; ++i)
            heard += __zq_sp_0->receive();
    });
    worker.join();
    ZQT_CHECK("moved connection talks in its thread", heard, L"线程里");
    // An object that has been moved from answers every call below with a failure and names the
    // reason. It cannot be used again by connecting it anew either.
    ZQT_CHECK("moved-from sends nothing", tcp.send(L"x"), -1);
    ZQT_CHECK("moved-from says so", tcp.getError(), L"连接对象已转移");
    ZQT_CHECK("moved-from connects not", tcp.connect(L"127.0.0.1", tcpEcho), false);
    ZQT_CHECK("moved-from is not connected", tcp.isConnected(), false);

    // A server: nothing pending returns at once; then the test's client.
    ZQ_TcpClass server;
    ZQT_CHECK("tcp listens", server.listen(tcpListen), true);
    ZQT_CHECK("tcp local port", server.getLocalPort(), tcpListen);
    const ULONGLONG start = GetTickCount64();
    // The test's client has not been told to come yet, so nothing can be pending. The answer is an
    // object without a connection, and the reason is asked from that object, not from the server.
    ZQ_TcpClass none = server.tryAccept();
    ZQT_CHECK("try accept returns at once", GetTickCount64() - start < 500, true);
    ZQT_CHECK("try accept gives nothing", none.isConnected(), false);
    ZQT_CHECK("try accept says why", none.getError(), L"没有待接受的连接");
    // The test's client connects once this file is there.
    ZQT_CHECK("client told to come",
              ZQT_WriteFileBytes(std::wstring(__wargv[1]) + L"\\tcp_accepting", "1"), true);
    // The marker file is written only once the server is listening, so the client cannot come too
    // early. The wait is bounded to 60 seconds, in case no client comes at all.
    ZQ_TcpClass client = server.accept(60000);
    ZQT_CHECK("tcp accepts", client.isConnected(), true);
    // TCP keeps no message boundaries, so one call may bring only part of the text. The loop
    // collects until the four characters are there and gives up after 20 calls.
    std::wstring said;
    for (int i = 0; i < 20 && said.size() < 4; ++i)
        said += client.receive();
    ZQT_CHECK("tcp hears the test", said, L"来自测试");
    client.send(L"收到:" + said);
    client.close();
    server.close();

    ZQ_UdpClass udp;
    // Port 0 leaves the choice of a free port to the system.
    ZQT_CHECK("udp binds", udp.bind(0), true);
    // The result counts the bytes sent: "你好，" has 9 in UTF-8, "UDP" 3 and "类" 3, together 15.
    ZQT_CHECK("udp sends", udp.sendTo(L"127.0.0.1", udpEcho, L"你好，UDP类"), 15);
    ZQT_CHECK("udp echo", udp.receiveFrom(), L"你好，UDP类");
    ZQT_CHECK("udp sender", udp.getSenderPort(), udpEcho);
    ZQT_CHECK("udp broadcast", udp.enableBroadcast(), true);
    // Nothing more is on its way, so the next call has to end through this time-out of 200
    // milliseconds, with an empty text and the reason.
    udp.setTimeout(200);
    ZQT_CHECK("udp quiet", udp.receiveFrom(), L"");
    ZQT_CHECK("udp quiet says so", udp.getError(), L"接收超时");
    udp.close();

    ZQ_WebSocketClass ws;
    ZQT_CHECK("ws state before", ws.getState(), 0);
    // Headers belong to the opening handshake, so they are set before connect.
    ws.setHeader(L"X-Test", L"1");
    ZQT_CHECK(
        "ws connects",
        ws.connect(L"ws://127.0.0.1:" + std::to_wstring(static_cast<long long>(wsEcho)) + L"/"),
        true);
    ZQT_CHECK("ws connected", ws.isConnected(), true);
    ZQT_CHECK("ws sends", ws.send(L"你好，WebSocket类"), true);
    ZQT_CHECK("ws echo", ws.receive(), L"你好，WebSocket类");
    // The length is given because the literal has a terminating zero, which would otherwise be a
    // third byte.
    ws.sendBytes(ZQ_ByteArray(reinterpret_cast<const unsigned char *>("\x05\x06"), 2));
    ZQT_CHECK("ws bytes echo", ZQT_Hex(ws.receiveBytes()), L"05 06");
    ZQT_CHECK("ws ping", ws.ping(), true);
    ws.close();
    ZQT_CHECK("ws closed", ws.getState(), 3);
    ZQT_CHECK("ws closed sends nothing", ws.send(L"x"), false);
    ZQ_WebSocketClass bad;
    bad.setHeader(L"X-Bad", L"a\nb");
    ZQT_CHECK("ws header refused", bad.getError(), L"协议头名称或值不能含有回车或换行：X-Bad");
    // The connection is already closed, so a failed ping alone would prove little. The message
    // checked after it shows that the move is recognised as the reason.
    ZQ_WebSocketClass moved = std::move(ws);
    ZQT_CHECK("ws moved-from", ws.ping(), false);
    ZQT_CHECK("ws moved-from says so", ws.getError(), L"连接对象已转移");
}

static void ZQT_ComCases()
{
    ZQ_ComObject fso;
    ZQT_CHECK("com create", fso.create(L"Scripting.FileSystemObject"), true);
    ZQT_CHECK("com valid", fso.isValid(), true);
    // As text, a COM truth value comes back as 真 or 假; invokeBool gives the same answer as a bool.
    ZQT_CHECK("com method", fso.invoke(L"FolderExists", ZQ_Any(g_dir)), L"真");
    ZQT_CHECK("com method false", fso.invoke(L"FileExists", ZQ_Any(g_dir + L"\\无此文件")), L"假");
    ZQT_CHECK("com bool", fso.invokeBool(L"FolderExists", ZQ_Any(g_dir)), true);
    ZQ_ComObject folder = fso.getObject(L"GetFolder", ZQ_Any(g_dir));
    ZQT_CHECK("com sub-object", folder.isValid(), true);
    // This holds only if the folder passed as the first argument is itself named x64.
    ZQT_CHECK("com property", folder.getProperty(L"Name"), std::wstring(L"x64"));
    // A member that does not exist gives an empty text. That could also be a real result, so the
    // caller has to ask getError for the difference.
    ZQT_CHECK("com no such member", fso.invoke(L"无此成员"), L"");
    ZQT_CHECK("com no such member says so", fso.getError(), L"对象没有成员：无此成员");
    ZQ_ComObject unknown;
    ZQT_CHECK("com unknown progid", unknown.create(L"Zelqora.NoSuchObject"), false);
    ZQT_CHECK("com unknown progid says so", unknown.getError(),
              L"找不到 COM 类：Zelqora.NoSuchObject");
    fso.release();
    ZQT_CHECK("com released", fso.isValid(), false);
}

// The timers' UI thread: a window as the main window, its procedure handing WM_TIMER and the
// posted starts to the timer class as the program's window procedure does.
static LRESULT CALLBACK ZQT_MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A timer message the class does not know as its own goes on to the default procedure.
    if (message == WM_TIMER && ZQ_TimerClass_TryHandleWmTimer(hwnd, (UINT_PTR)wParam))
        return 0;
    // A timer started from another thread arrives as this message and is set up here, on the
    // window's thread. Without this branch such a start would never tick.
    if (message == WM_USER + 1002) {
        ZQ_TimerClass_ProcessPosted();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Runs the message loop until the condition holds or the time is up. Windows timers reach a window
// only through its thread's message loop, so simply sleeping would see no tick. The condition is
// asked between rounds, after all waiting messages are handled, and the short sleep keeps the loop
// from using a whole processor.
static void ZQT_Pump(const std::function<bool()> &until, DWORD milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    MSG msg;
    while (GetTickCount64() < end && !until()) {
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
}

static void ZQT_TimerCases()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = ZQT_MainProc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"ZQT_TimerWindow";
    RegisterClassW(&wc);
    // The window is never shown; it only has to exist, with its handle in g_hWndMain, before a
    // timer is started.
    g_hWndMain = CreateWindowW(L"ZQT_TimerWindow", L"", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, NULL,
                               NULL, wc.hInstance, NULL);
    const DWORD ui = GetCurrentThreadId();

    ZQ_TimerClass timer;
    int ticks = 0;
    // Starts as true and stays so only while each tick is on the UI thread; one tick elsewhere
    // turns it off for good.
    bool onUi = true;
    const intptr_t id = timer.start(50, [&]() {
        ++ticks;
        onUi = onUi && GetCurrentThreadId() == ui;
        // The timer is stopped from inside its own callback, which the class has to allow.
        if (ticks == 3)
            timer.stop();
    });
    ZQT_CHECK("timer id", id > 0, true);
    ZQT_CHECK("timer running", timer.isRunning(), true);
    ZQT_Pump([&] { return ticks >= 3; }, 5000);
    // The first pump ends at the third tick. These 200 milliseconds are four more intervals of 50,
    // time enough for a fourth tick to show if stopping had not worked.
    ZQT_Pump([] { return false; }, 200);
    ZQT_CHECK("three ticks", ticks, 3);
    ZQT_CHECK("ticks on the UI thread", onUi, true);
    ZQT_CHECK("stopped", timer.isRunning(), false);

    // Started from another thread, it still ticks on the UI thread.
    ZQ_TimerClass other;
    // Starts as false, so the check fails as well if there is no tick at all.
    bool otherOnUi = false;
    int otherTicks = 0;
    std::thread starter([&] {
        other.start(30, [&]() {
            ++otherTicks;
            otherOnUi = GetCurrentThreadId() == ui;
            other.stop();
        });
    });
    // The starting thread has ended before the messages are handled, so the ticks cannot depend on
    // it.
    starter.join();
    ZQT_Pump([&] { return otherTicks >= 1; }, 5000);
    other.stop();
    ZQT_CHECK("started elsewhere ticks", otherTicks >= 1, true);
    ZQT_CHECK("started elsewhere ticks on the UI thread", otherOnUi, true);
    // An interval of 0 is refused, and the id 0 says that no timer was made.
    ZQT_CHECK("no interval, no timer", timer.start(0, [] {}), 0);
    DestroyWindow(g_hWndMain);
    // The handle is no longer valid once the window is destroyed, so the global must not keep it.
    g_hWndMain = NULL;
}

static void ZQT_JsonCases()
{
    ZQ_JsonClass json;
    ZQT_CHECK("json empty invalid", json.isValid(), false);
    ZQT_CHECK(
        "json parse",
        json.parse(L"{\"用户\": {\"名字\": \"小明\", \"年龄\": 18, \"身高\": 1.75, \"会员\": true},"
                   L" \"列表\": [1, 2, 3]}"),
        true);
    ZQT_CHECK("json valid", json.isValid(), true);
    ZQT_CHECK("json text", json.getString(L"用户.名字"), L"小明");
    ZQT_CHECK("json int", json.getInt(L"用户.年龄"), 18);
    ZQT_CHECK("json double", json.getDouble(L"用户.身高"), 1.75);
    ZQT_CHECK("json bool", json.getBool(L"用户.会员"), true);
    ZQT_CHECK("json default", json.getString(L"用户.电话", L"无"), L"无");
    ZQT_CHECK("json count of an array", json.getCount(L"列表"), 3);
    // Without a path the members of the root are counted, here 用户 and 列表; what lies inside them
    // does not count.
    ZQT_CHECK("json count of the root", json.getCount(), 2);
    // Each setter returns the object, so the calls can be chained. 年龄 is replaced, while 城市, 分 and
    // 新 are new members.
    json.setString(L"用户.城市", L"北京")
        .setInt(L"用户.年龄", 19)
        .setDouble(L"分", 9.5)
        .setBool(L"新", false);
    ZQT_CHECK("json chained setters",
              json.getInt(L"用户.年龄") == 19 && json.getString(L"用户.城市") == L"北京"
                  && json.getDouble(L"分") == 9.5 && json.exists(L"新"),
              true);
    ZQT_CHECK("json remove", json.remove(L"列表"), true);
    ZQT_CHECK("json removed", json.exists(L"列表"), false);
    // The members come out in the order of their character codes and not in the order they were
    // set: 分 (5206), 新 (65B0), 用户 (7528). The text is therefore the same however the object was
    // built.
    ZQT_CHECK(
        "json to text", json.toString(),
        L"{\"分\":9.5,\"新\":false,\"用户\":{\"会员\":true,\"名字\":\"小明\",\"城市\":\"北京\","
        L"\"年龄\":19,\"身高\":1.75}}");
    const std::wstring path = g_dir + L"\\文档.json";
    ZQT_CHECK("json save", json.saveFile(path), true);
    ZQ_JsonClass loaded;
    ZQT_CHECK("json load", loaded.loadFile(path), true);
    // Both sides are written by the same function in a fixed order, so equal texts mean equal
    // contents.
    ZQT_CHECK("json round trip", loaded.toString(), json.toString());
    ZQ_JsonClass broken;
    ZQT_CHECK("json invalid text", broken.parse(L"{\"a\": }"), false);
    ZQT_CHECK("json invalid is not valid", broken.isValid(), false);
    ZQT_CHECK("json invalid says why", broken.getError().empty(), false);
    ZQ_JsonClass fresh;
    // A path on an empty object creates the levels it needs: "a" becomes an object that holds "b".
    fresh.setString(L"a.b", L"c");
    ZQT_CHECK("json set on nothing", fresh.toString(), L"{\"a\":{\"b\":\"c\"}}");
}

static void ZQT_Cases()
{
    // Both globals have to be set before the first group runs. The number of arguments is not
    // checked, so the program needs all seven; the ports are passed as TCP echo, UDP echo,
    // WebSocket echo and the port to listen on.
    g_dir = __wargv[1];
    g_base = L"http://127.0.0.1:" + std::wstring(__wargv[2]);
    ZQT_HttpCases(__wargv[3]);
    ZQT_SocketCases(ZQT_Port(4), ZQT_Port(5), ZQT_Port(6), ZQT_Port(7));
    ZQT_ComCases();
    ZQT_TimerCases();
    ZQT_JsonCases();
}
