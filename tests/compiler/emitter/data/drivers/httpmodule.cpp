// The http support library under wine, against the test's loopback HTTP server: requests of
// every method with headers and cookies echoed, bodies in UTF-8 and GBK, a redirect followed
// and not, a server that never answers, chunked and gzip answers, a 1 MB download compared by
// the test and an interrupted one that leaves the old file, an upload, answers behind handles,
// the request configuration with its answer's headers and cookies, a header that could end a
// line, and an HTTPS server whose self-signed certificate is refused. Arguments: the folder,
// the HTTP port and the HTTPS port (0 for none).

std::map<HWND, std::wstring> g_labelTexts; // the globals section of a program defines it

static std::wstring g_dir;
static std::wstring g_base;

static std::wstring ZQT_Url(const wchar_t *path)
{
    return g_base + path;
}

static std::wstring ZQT_Path(const wchar_t *name)
{
    return g_dir + L"\\" + name;
}

static std::string ZQT_ReadBytes(const std::wstring &path)
{
    std::string bytes;
    HANDLE file
        = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, NULL) && read > 0)
        bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

static void ZQT_WriteBytes(const std::wstring &path, const std::string &bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, NULL);
    CloseHandle(file);
}

// Files left in the folder whose names begin with the download's temporary prefix.
static int ZQT_TemporaryFiles()
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(ZQT_Path(L"zqd*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int count = 0;
    do
        ++count;
    while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

static int g_progressCalls = 0;
static intptr_t g_progressDone = 0;
static intptr_t g_progressUser = 0;

static void ZQT_Progress(intptr_t done, intptr_t total, intptr_t user)
{
    ++g_progressCalls;
    g_progressDone = done;
    g_progressUser = user;
    (void)total;
}

static void ZQT_Cases()
{
    g_dir = __wargv[1];
    g_base = L"http://127.0.0.1:" + std::wstring(__wargv[2]);
    zu_ZQT_BigUrl = ZQT_Url(L"/big");
    ZQT_TranslatedCases();
    const std::wstring httpsPort = __wargv[3];

    // Bodies in the answer's charset, or UTF-8 when valid, else GBK.
    ZQT_CHECK("get utf8", ZQ_HTTP_Get(ZQT_Url(L"/utf8")), L"中文内容，UTF-8");
    ZQT_CHECK("last status", ZQ_HTTP_GetStatusCode(), 200);
    ZQT_CHECK("last success", ZQ_HTTP_IsSuccess(), true);
    ZQT_CHECK("last content type", ZQ_HTTP_GetContentType(), L"text/plain; charset=utf-8");
    ZQT_CHECK("last content length", ZQ_HTTP_GetContentLength(), 20);
    ZQT_CHECK("get gbk", ZQ_HTTP_Get(ZQT_Url(L"/gbk")), L"中文内容，GBK");
    ZQT_CHECK("gbk without charset", ZQ_HTTP_Get(ZQT_Url(L"/gbk-plain")), L"中文内容，GBK");
    ZQT_CHECK("chunked", ZQ_HTTP_Get(ZQT_Url(L"/chunked")), L"分块传输的内容");
    std::wstring packed;
    for (int i = 0; i < 50; ++i)
        packed += L"压缩过的内容";
    ZQT_CHECK("gzip decoded", ZQ_HTTP_Get(ZQT_Url(L"/gzip")) == packed, true);
    ZQT_CHECK("not found", ZQ_HTTP_Get(ZQT_Url(L"/nothing")), L"no such page");
    ZQT_CHECK("not found fails", ZQ_HTTP_IsSuccess(), false);
    ZQT_CHECK("not found says so", ZQ_HTTP_GetLastError(), L"服务器返回状态码 404");

    // Headers, cookies and bodies as the server saw them.
    ZQT_CHECK("get with headers", ZQ_HTTP_Get(ZQT_Url(L"/echo"), L"X-Test: one\r\nX-Other: two"),
              L"method=GET\nCookie=\nX-Test=one\nX-Other=two\nContent-Type=\nInjected=\nbody=");
    ZQT_CHECK("answer header", ZQ_HTTP_GetResponseHeader(L"x-answer"), L"yes");
    ZQT_CHECK("answer cookie", ZQ_HTTP_GetResponseCookie(L"session"), L"abc123");
    ZQT_CHECK("answer cookies", ZQ_HTTP_GetResponseCookie(), L"session=abc123; theme=dark");
    ZQT_CHECK("post", ZQ_HTTP_Post_Full(ZQT_Url(L"/echo"), L"名字=小明"),
              L"method=POST\nCookie=\nX-Test=\nX-Other=\nContent-Type=application/"
              L"x-www-form-urlencoded; charset=utf-8\nInjected=\nbody=名字=小明");
    ZQT_CHECK("request with cookies",
              ZQ_HTTP_Request_Full(ZQT_Url(L"/echo"), 1, L"数据", L"a=1; b=2", L"X-Test: full"),
              L"method=POST\nCookie=a=1; b=2\nX-Test=full\nX-Other=\nContent-Type=application/"
              L"x-www-form-urlencoded; charset=utf-8\nInjected=\nbody=数据");
    ZQT_CHECK("put json", ZQ_HTTP_Put(ZQT_Url(L"/echo"), L"{\"a\":1}"),
              L"method=PUT\nCookie=\nX-Test=\nX-Other=\nContent-Type=application/json; "
              L"charset=utf-8\nInjected=\nbody={\"a\":1}");
    ZQT_CHECK("patch", ZQ_HTTP_Patch(ZQT_Url(L"/echo"), L"x", L"text").substr(0, 13),
              L"method=PATCH\n");
    ZQT_CHECK("delete", ZQ_HTTP_Delete(ZQT_Url(L"/echo")).substr(0, 14), L"method=DELETE\n");
    ZQT_CHECK("header line without a colon", ZQ_HTTP_Get(ZQT_Url(L"/echo"), L"X-Test one"), L"");
    ZQT_CHECK("header line refused", ZQ_HTTP_GetLastError(), L"协议头应写成“名称: 值”：X-Test one");

    // Redirects followed and not; a server that never answers.
    ZQT_CHECK("redirect followed", ZQ_HTTP_Get(ZQT_Url(L"/redirect")), L"中文内容，UTF-8");
    ZQT_CHECK("final address", ZQ_HTTP_GetFinalUrl(), ZQT_Url(L"/utf8"));
    ZQT_CHECK("redirect off",
              ZQ_HTTP_Request_Full(ZQT_Url(L"/redirect"), 0, L"", L"", L"", 15000, true), L"moved");
    ZQT_CHECK("redirect off status", ZQ_HTTP_GetStatusCode(), 302);
    ZQT_CHECK("redirect off location", ZQ_HTTP_GetResponseHeader(L"Location"), L"/utf8");
    const ULONGLONG start = GetTickCount64();
    ZQT_CHECK("silent server", ZQ_HTTP_Request_Full(ZQT_Url(L"/silent"), 0, L"", L"", L"", 1000),
              L"");
    ZQT_CHECK("silent server times out", ZQ_HTTP_GetLastError(), L"请求超时");
    ZQT_CHECK("within the time-out", GetTickCount64() - start < 5000, true);
    // A peer that answers a byte every 200 ms (100 bytes): the limit holds for the whole
    // request, which ends long before the peer would.
    const ULONGLONG trickle = GetTickCount64();
    ZQT_CHECK("trickling body", ZQ_HTTP_Request_Full(ZQT_Url(L"/trickle"), 0, L"", L"", L"", 1000),
              L"");
    ZQT_CHECK("trickling body times out", ZQ_HTTP_GetLastError(), L"请求超时");
    ZQT_CHECK("trickling body ends near its limit", GetTickCount64() - trickle < 8000, true);
    const ULONGLONG trickleHead = GetTickCount64();
    ZQT_CHECK("trickling head",
              ZQ_HTTP_Request_Full(ZQT_Url(L"/trickle-head"), 0, L"", L"", L"", 1000), L"");
    ZQT_CHECK("trickling head times out", ZQ_HTTP_GetLastError(), L"请求超时");
    ZQT_CHECK("trickling head ends near its limit", GetTickCount64() - trickleHead < 8000, true);
    ZQT_CHECK("unknown access way", ZQ_HTTP_Request_Full(ZQT_Url(L"/echo"), 9), L"");
    ZQT_CHECK("no scheme", ZQ_HTTP_Get(L"127.0.0.1/echo"), L"");
    ZQT_CHECK("no scheme says so", ZQ_HTTP_GetLastError(),
              L"地址无效（应以 http:// 或 https:// 开头）");

    // Downloads: whole, and cut short over an old file that stays as it was.
    ZQT_CHECK("download", ZQ_HTTP_DownloadFile(ZQT_Url(L"/big"), ZQT_Path(L"big.bin")), true);
    ZQT_WriteBytes(ZQT_Path(L"old.bin"), "old content");
    ZQT_CHECK("broken download fails",
              ZQ_HTTP_DownloadFile(ZQT_Url(L"/broken"), ZQT_Path(L"old.bin")), false);
    ZQT_CHECK("old file whole", ZQT_ReadBytes(ZQT_Path(L"old.bin")), std::string("old content"));
    ZQT_CHECK("not found is not saved",
              ZQ_HTTP_DownloadFile(ZQT_Url(L"/nothing"), ZQT_Path(L"old.bin")), false);
    ZQT_CHECK("old file still whole", ZQT_ReadBytes(ZQT_Path(L"old.bin")),
              std::string("old content"));
    ZQT_CHECK("no temporary file left", ZQT_TemporaryFiles(), 0);

    // An upload as a form.
    ZQT_WriteBytes(ZQT_Path(L"上传.txt"),
                   "\xe4\xb8\x8a\xe4\xbc\xa0\xe7\x9a\x84\xe5\x86\x85\xe5\xae\xb9");
    ZQT_CHECK("upload", ZQ_HTTP_UploadFile(ZQT_Url(L"/upload"), ZQT_Path(L"上传.txt")),
              L"file=上传.txt\nsize=15\nsha1=1659410a4858053758ce1c1b4e13691cab6dc734");
    ZQT_CHECK("upload of nothing", ZQ_HTTP_UploadFile(ZQT_Url(L"/upload"), ZQT_Path(L"无.txt")),
              L"");

    // An answer behind a handle.
    const intptr_t answer = ZQ_HTTP_RequestEx(ZQT_Url(L"/echo"));
    ZQT_CHECK("handle status", ZQ_HTTP_Response_GetStatusCode(answer), 200);
    ZQT_CHECK("handle success", ZQ_HTTP_Response_IsSuccess(answer), true);
    ZQT_CHECK("handle header", ZQ_HTTP_Response_GetHeader(answer, L"X-ANSWER"), L"yes");
    ZQT_CHECK("handle headers",
              ZQ_HTTP_Response_GetHeaders(answer).find(L"Set-Cookie: theme=dark")
                  != std::wstring::npos,
              true);
    ZQT_CHECK("handle cookies", ZQ_HTTP_Response_GetCookies(answer), L"session=abc123; theme=dark");
    ZQT_CHECK("handle body", ZQ_HTTP_Response_GetBody(answer).substr(0, 11), L"method=GET\n");
    ZQT_CHECK("handle length", ZQ_HTTP_Response_GetContentLength(answer) > 0, true);
    ZQT_CHECK("handle final address", ZQ_HTTP_Response_GetFinalUrl(answer), ZQT_Url(L"/echo"));
    ZQT_CHECK("handle error", ZQ_HTTP_Response_GetError(answer), L"");
    ZQT_CHECK("handle freed", ZQ_HTTP_Response_Free(answer), true);
    ZQT_CHECK("handle freed once", ZQ_HTTP_Response_Free(answer), false);
    ZQT_CHECK("freed handle", ZQ_HTTP_Response_GetError(answer),
              L"无效的响应句柄 " + std::to_wstring(static_cast<long long>(answer)));
    ZQ_HTTP_Response_FreeAll();

    // The configuration: headers and cookies sent, the answer's headers and cookies read.
    ZQ_HttpRequestConfig config;
    config.SetHeader(L"X-Test", L"cfg").SetCookie(L"token", L"t1").SetTimeout(5000);
    ZQT_CHECK(
        "config request",
        ZQ_HTTP_RequestText(L"GET", ZQT_Url(L"/echo"), L"", config, &ZQT_Progress, 7),
        L"method=GET\nCookie=token=t1\nX-Test=cfg\nX-Other=\nContent-Type=\nInjected=\nbody=");
    ZQT_CHECK("config status", config.getStatusCode(), 200);
    ZQT_CHECK("config success", config.isSuccess(), true);
    ZQT_CHECK("config answer header", config.GetResponseHeader(L"x-answer"), L"yes");
    ZQT_CHECK("config header names",
              ZQT_JoinTexts(config.GetAllHeaderNames()).find(L"Set-Cookie") != std::wstring::npos,
              true);
    ZQT_CHECK("config cookie names", ZQT_JoinTexts(config.GetAllCookieNames()), L"session|theme");
    ZQT_CHECK("config cookie", config.GetResponseCookie(L"theme"), L"dark");
    ZQT_CHECK("progress called", g_progressCalls > 0, true);
    ZQT_CHECK("progress user data", g_progressUser, 7);
    ZQ_HttpRequestConfig bad;
    bad.SetHeader(L"X-Test", L"a\r\nInjected: 1");
    ZQT_CHECK("config refuses a line break", bad.getErrorMessage(),
              L"协议头名称或值不能含有回车或换行：X-Test");
    ZQT_CHECK("refused config sends nothing",
              ZQ_HTTP_RequestText(L"GET", ZQT_Url(L"/echo"), L"", bad), L"");
    ZQT_CHECK("refused config still says why", bad.getErrorMessage(),
              L"协议头名称或值不能含有回车或换行：X-Test");
    ZQ_HttpRequestConfig noRedirect;
    noRedirect.SetNoRedirect();
    ZQT_CHECK("config redirect off",
              ZQ_HTTP_RequestText(L"GET", ZQT_Url(L"/redirect"), L"", noRedirect), L"moved");
    ZQT_CHECK("config redirect off status", noRedirect.getStatusCode(), 302);

    // The byte requests: 1 MB whole, its progress in the configuration.
    ZQ_HttpRequestConfig download;
    g_progressCalls = 0;
    intptr_t count = 0;
    const intptr_t block
        = ZQ_HTTP_RequestBytes(L"GET", ZQT_Url(L"/big"), L"", &download, count, &ZQT_Progress, 0);
    const ZQ_ByteArray big = ZQ_ByteArrayFromMemory(block, count);
    bool same = big.size() == (1u << 20);
    for (size_t i = 0; same && i < big.size(); ++i)
        same = big[i] == static_cast<unsigned char>((i * 7) % 251);
    ZQT_CHECK("bytes of 1 MB", same, true);
    ZQT_CHECK("bytes progress to the end", g_progressDone, 1 << 20);
    ZQT_CHECK("bytes progress in steps", g_progressCalls > 1, true);
    ZQT_CHECK("configuration progress", download.getDownloadProgress(), 100);
    ZQT_CHECK("configuration bytes", download.getDownloadedBytes(), 1 << 20);
    ZQT_CHECK("configuration total", download.getTotalBytes(), 1 << 20);
    intptr_t size = -1;
    const ZQ_ByteArray small = ZQ_HTTP_RequestEx_Bytes(L"GET", ZQT_Url(L"/utf8"), &size);
    ZQT_CHECK("ex bytes size", size, 20);
    ZQT_CHECK("ex bytes", small.size(), 20u);

    // HTTPS with a self-signed certificate: refused, never accepted silently.
    if (httpsPort != L"0") {
        ZQT_CHECK("self-signed refused", ZQ_HTTP_Get(L"https://127.0.0.1:" + httpsPort + L"/utf8"),
                  L"");
        ZQT_CHECK("refusal names the certificate",
                  ZQ_HTTP_GetLastError().find(L"证书") != std::wstring::npos, true);
    }
}
