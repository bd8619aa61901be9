// The serial support library under wine: COM9, which the test links to one end of a
// pseudo-terminal pair whose other end it serves (it answers PING with PONG and a block of bytes
// that starts with 0 with each byte plus one), opened at 9600 baud; bytes and texts go out and come
// back within their time-outs. Then the errors: a port that is not there, bad settings and handles.

static void ZQT_Cases()
{
    // Wine lists the ports its mount manager made at start, not a link of dosdevices: the list
    // is read for the test's log only.
    ZQT_VALUE("ports", ZQT_JoinTexts(ZQ_串口_枚举()));

    const intptr_t port = ZQ_串口_打开(L"COM9");
    ZQT_CHECK("COM9 opens at 9600", port != 0, true);
    ZQT_VALUE("open error", ZQ_串口_取错误信息());
    ZQT_CHECK("nothing waits at first", ZQ_串口_取可读字节数(port), 0);
    ZQT_CHECK("a read of nothing waits its time-out", ZQ_串口_读文本(port, 16, 200), L"");
    ZQT_CHECK("the text is written", ZQ_串口_写文本(port, L"PING\n"), 5);
    ZQT_CHECK("the answer is read", ZQ_串口_读文本(port, 5, 5000), L"PONG\n");

    ZQ_ByteArray bytes;
    for (unsigned char b : {0x00, 0x7F, 0xFE, 0x0D})
        bytes.append(b);
    ZQT_CHECK("the bytes are written", ZQ_串口_写字节集(port, bytes), 4);
    Sleep(300);
    ZQT_CHECK("the answer waits to be read", ZQ_串口_取可读字节数(port), 4);
    const ZQ_ByteArray answer = ZQ_串口_读字节集(port, 4, 2000);
    std::string got(answer.data.begin(), answer.data.end());
    ZQT_CHECK("each byte came back plus one", got, std::string("\x01\x80\xFF\x0E", 4));
    ZQT_CHECK("cleared", ZQ_串口_清空缓冲(port), true);
    ZQT_CHECK("a bad clearing mode", ZQ_串口_清空缓冲(port, 3), false);
    ZQT_CHECK("closed", ZQ_串口_关闭(port), true);
    ZQT_CHECK("a closed port writes no more", ZQ_串口_写文本(port, L"x"), -1);
    ZQT_CHECK("the closed port says why", ZQ_串口_取错误信息(), L"无效的串口句柄");
    ZQT_CHECK("closed twice", ZQ_串口_关闭(port), false);

    ZQT_CHECK("a port that is not there", ZQ_串口_打开(L"COM77"), 0);
    ZQT_CHECK("its message names it", ZQ_串口_取错误信息().rfind(L"无法打开串口 COM77（", 0) == 0,
              true);
    ZQT_VALUE("missing port error", ZQ_串口_取错误信息());
    ZQT_CHECK("bad settings", ZQ_串口_打开(L"COM9", 9600, 9), 0);
    ZQT_CHECK("bad settings say why", ZQ_串口_取错误信息().rfind(L"串口参数无效", 0) == 0, true);
    ZQT_CHECK("a read of no port", ZQ_串口_读字节集(4242, 1).size(), static_cast<size_t>(0));
    ZQT_CHECK("no count to read", ZQ_串口_读文本(4242, 0), L"");
}
