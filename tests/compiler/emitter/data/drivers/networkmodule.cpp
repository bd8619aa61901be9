// The network support library under wine, against the test's loopback peers: TCP to the
// test's echo and as a server the test connects to, UDP to its echo, WebSocket to its echo and
// as a server, a secure WebSocket server whose certificate must be refused, handles that are no
// handles, and the shutdown that closes everything. Arguments: the folder, then the ports of
// the TCP echo, UDP echo, WebSocket echo, secure WebSocket echo (0 for none), and the ports the
// program listens on for the test's TCP and WebSocket clients.

#include <thread>

std::map<HWND, std::wstring> g_labelTexts; // the globals section of a program defines it

static intptr_t ZQT_Port(int index)
{
    return _wtoi(__wargv[index]);
}

static ZQ_ByteArray ZQT_Bytes(const char *bytes, size_t size)
{
    return ZQ_ByteArray(reinterpret_cast<const unsigned char *>(bytes), size);
}

static std::wstring ZQT_Hex(const ZQ_ByteArray &bytes)
{
    return ZQT_Text(std::string(reinterpret_cast<const char *>(bytes.ptr()), bytes.size()));
}

// The program's own WebSocket server echoing one message, for the program's client.
static void ZQT_EchoOnce(intptr_t server)
{
    const intptr_t client = ZQ_WebSocket_Accept(server, 10000);
    const std::wstring text = ZQ_WebSocket_Receive(client, 10000);
    ZQ_WebSocket_Send(client, L"回声:" + text);
    ZQ_WebSocket_Receive(client, 3000); // until the client closes
    ZQ_WebSocket_Close(client);
}

static void ZQT_Cases()
{
    const intptr_t tcpEcho = ZQT_Port(2);
    const intptr_t udpEcho = ZQT_Port(3);
    const intptr_t wsEcho = ZQT_Port(4);
    const intptr_t wssEcho = ZQT_Port(5);
    const intptr_t tcpListen = ZQT_Port(6);
    const intptr_t wsListen = ZQT_Port(7);

    // TCP client against the echo: text both ways in UTF-8, then bytes.
    const intptr_t tcp = ZQ_TCP_Connect(L"127.0.0.1", tcpEcho, 5000);
    ZQT_CHECK("tcp connects", tcp != 0, true);
    ZQT_CHECK("tcp is connected", ZQ_TCP_IsConnected(tcp), true);
    ZQT_CHECK("tcp remote port", ZQ_TCP_GetRemotePort(tcp), tcpEcho);
    ZQT_CHECK("tcp remote address", ZQ_TCP_GetRemoteAddress(tcp), L"127.0.0.1");
    ZQT_CHECK("tcp sends UTF-8 bytes", ZQ_TCP_Send(tcp, L"你好，TCP"), 12);
    std::wstring echoed;
    for (int i = 0; i < 20 && echoed.size() < 5; ++i)
        echoed += ZQ_TCP_Receive(tcp);
    ZQT_CHECK("tcp echo", echoed, L"你好，TCP");
    ZQ_TCP_SendBytes(tcp, ZQT_Bytes("\x01\x02\xff", 3));
    ZQT_CHECK("tcp bytes echo", ZQT_Hex(ZQ_TCP_ReceiveBytes(tcp)), L"01 02 ff");
    ZQ_TCP_SetTimeout(tcp, 5000, 300);
    const ULONGLONG quiet = GetTickCount64();
    ZQT_CHECK("tcp receive times out empty", ZQ_TCP_Receive(tcp), L"");
    ZQT_CHECK("tcp time-out says so", ZQ_Network_GetLastError(), L"接收超时");
    ZQT_CHECK("tcp time-out is the one set", GetTickCount64() - quiet < 3000, true);
    ZQT_CHECK("tcp close", ZQ_TCP_Close(tcp), true);
    ZQT_CHECK("closed handle is gone", ZQ_TCP_Send(tcp, L"x"), -1);
    ZQT_CHECK("closed handle error", ZQ_Network_GetLastError(),
              L"无效的网络句柄 " + std::to_wstring(static_cast<long long>(tcp)));
    ZQT_CHECK("refused connection", ZQ_TCP_Connect(L"127.0.0.1", ZQ_Network_GetFreePort(), 2000),
              0);
    ZQT_CHECK("bad port", ZQ_TCP_Connect(L"127.0.0.1", 70000), 0);
    ZQT_CHECK("bad port error", ZQ_Network_GetLastError(), L"端口号无效：70000");

    // TCP server: nothing pending returns at once; the test's client then says its line.
    const intptr_t server = ZQ_TCP_CreateServer(tcpListen);
    ZQT_CHECK("tcp server listens", server != 0, true);
    ZQT_CHECK("tcp server port", ZQ_TCP_GetLocalPort(server), tcpListen);
    ZQT_CHECK("port in use", ZQ_Network_IsPortFree(tcpListen), false);
    const intptr_t client = ZQ_TCP_Accept(server, 60000);
    ZQT_CHECK("tcp server accepts", client != 0, true);
    std::wstring heard;
    for (int i = 0; i < 20 && heard.size() < 4; ++i)
        heard += ZQ_TCP_Receive(client);
    ZQT_CHECK("tcp server hears the test", heard, L"来自测试");
    ZQ_TCP_Send(client, L"收到:" + heard);
    ZQ_TCP_Close(client);
    ZQT_CHECK("nothing pending", ZQ_TCP_HasPending(server), false);
    const ULONGLONG start = GetTickCount64();
    ZQT_CHECK("accept without wait", ZQ_TCP_Accept(server, 0), 0);
    ZQT_CHECK("accept returns at once", GetTickCount64() - start < 500, true);
    ZQ_TCP_Close(server);

    // UDP to the echo and back.
    const intptr_t udp = ZQ_UDP_Create(0);
    ZQT_CHECK("udp created", udp != 0 && ZQ_UDP_GetLocalPort(udp) > 0, true);
    ZQT_CHECK("udp sends", ZQ_UDP_SendTo(udp, L"127.0.0.1", udpEcho, L"你好，UDP"), 12);
    ZQT_CHECK("udp echo", ZQ_UDP_Receive(udp, 5000), L"你好，UDP");
    ZQT_CHECK("udp sender port", ZQ_UDP_GetSenderPort(udp), udpEcho);
    ZQT_CHECK("udp sender address", ZQ_UDP_GetSenderAddress(udp), L"127.0.0.1");
    ZQ_UDP_SendBytesTo(udp, L"127.0.0.1", udpEcho, ZQT_Bytes("\x00\x7f", 2));
    ZQT_CHECK("udp bytes echo", ZQT_Hex(ZQ_UDP_ReceiveBytes(udp, 5000)), L"00 7f");
    ZQT_CHECK("udp broadcast enabled", ZQ_UDP_EnableBroadcast(udp), true);
    ZQT_CHECK("udp quiet times out", ZQ_UDP_Receive(udp, 200), L"");
    ZQ_UDP_Close(udp);

    // WebSocket client against the echo: text, bytes, ping, close.
    const intptr_t ws = ZQ_WebSocket_Connect(L"ws://127.0.0.1:" + std::to_wstring(wsEcho) + L"/",
                                             L"X-Test: 1", 5000);
    ZQT_CHECK("ws connects", ws != 0, true);
    ZQT_CHECK("ws state open", ZQ_WebSocket_GetState(ws), 1);
    ZQT_CHECK("ws sends", ZQ_WebSocket_Send(ws, L"你好，WebSocket"), true);
    ZQT_CHECK("ws text echo", ZQ_WebSocket_Receive(ws, 5000), L"你好，WebSocket");
    ZQ_WebSocket_SendBytes(ws, ZQT_Bytes("\x10\x20", 2));
    ZQT_CHECK("ws bytes echo", ZQT_Hex(ZQ_WebSocket_ReceiveBytes(ws, 5000)), L"10 20");
    const std::wstring longText(70000, L'长');
    ZQ_WebSocket_Send(ws, longText);
    ZQT_CHECK("ws long message", ZQ_WebSocket_Receive(ws, 5000) == longText, true);
    ZQT_CHECK("ws ping answered", ZQ_WebSocket_Ping(ws, 5000), true);
    ZQT_CHECK("ws quiet times out", ZQ_WebSocket_Receive(ws, 200), L"");
    ZQT_CHECK("ws closes", ZQ_WebSocket_Close(ws), true);
    ZQT_CHECK("ws not a ws url", ZQ_WebSocket_Connect(L"http://127.0.0.1/"), 0);
    ZQT_CHECK("ws header line without a colon",
              ZQ_WebSocket_Connect(L"ws://127.0.0.1:" + std::to_wstring(wsEcho) + L"/", L"X-A b"),
              0);
    if (wssEcho != 0) {
        ZQT_CHECK(
            "wss self-signed refused",
            ZQ_WebSocket_Connect(L"wss://127.0.0.1:" + std::to_wstring(wssEcho) + L"/", L"", 5000),
            0);
        ZQT_CHECK("wss refusal names the certificate",
                  ZQ_Network_GetLastError().find(L"证书") != std::wstring::npos, true);
    }

    // The program's WebSocket server: the test's client, then the program's own client.
    const intptr_t wsServer = ZQ_WebSocket_CreateServer(wsListen);
    ZQT_CHECK("ws server listens", wsServer != 0, true);
    const intptr_t visitor = ZQ_WebSocket_Accept(wsServer, 60000);
    ZQT_CHECK("ws server accepts the test", visitor != 0, true);
    const std::wstring greeting = ZQ_WebSocket_Receive(visitor, 10000);
    ZQT_CHECK("ws server hears the test", greeting, L"测试客户端");
    ZQ_WebSocket_Send(visitor, L"收到:" + greeting);
    ZQ_WebSocket_Receive(visitor, 3000); // the test closes
    ZQ_WebSocket_Close(visitor);
    std::thread echo(ZQT_EchoOnce, wsServer);
    const intptr_t own
        = ZQ_WebSocket_Connect(L"ws://127.0.0.1:" + std::to_wstring(wsListen) + L"/");
    ZQ_WebSocket_Send(own, L"自己");
    ZQT_CHECK("own client and server", ZQ_WebSocket_Receive(own, 10000), L"回声:自己");
    ZQT_CHECK("own ping", ZQ_WebSocket_Ping(own, 5000), true);
    ZQ_WebSocket_Close(own, 1000, L"再见");
    echo.join();
    ZQ_WebSocket_Close(wsServer);

    // Names, ports and Base64.
    ZQT_CHECK("resolve", ZQ_Network_Resolve(L"localhost"), L"127.0.0.1");
    ZQT_CHECK("resolve nothing", ZQ_Network_Resolve(L"no-such-host.invalid"), L"");
    const intptr_t freePort = ZQ_Network_GetFreePort();
    ZQT_CHECK("free port", freePort > 0 && ZQ_Network_IsPortFree(freePort), true);
    ZQT_CHECK("base64", ZQ_Network_Base64Encode(L"你好"), L"5L2g5aW9");
    ZQT_CHECK("base64 back", ZQ_Network_Base64Decode(L"5L2g5aW9"), L"你好");

    // The shutdown closes every socket the program has open.
    const intptr_t last = ZQ_TCP_Connect(L"127.0.0.1", tcpEcho);
    ZQ_Network_ShutdownAll();
    ZQT_CHECK("shutdown closes", ZQ_TCP_Send(last, L"x"), -1);
    ZQT_CHECK("shutdown leaves it unconnected", ZQ_TCP_IsConnected(last), false);
}
