// ============================================================
// INI files (paths as given: a relative one is below the Windows folder)
// ============================================================
static std::vector<ZQ_Any> ZQ_SplitZeroList(const wchar_t *list, DWORD length, bool cutAtEquals)
{
    // The list is a run of entries, each closed by a zero, and length counts code units with those
    // zeros. With cutAtEquals, "a=1\0b=2\0" and length 8 give "a" and "b". A length of 0 gives an
    // empty vector.
    std::vector<ZQ_Any> items;
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (list[i] != L'\0')
            continue;
        // Two zeros in a row make an entry of no length, which is skipped.
        if (i > start) {
            std::wstring item(list + start, i - start);
            if (cutAtEquals) {
                // The cut is at the first "=", so "path=a=b" becomes "path"; an entry without "="
                // stays whole.
                const size_t equals = item.find(L'=');
                if (equals != std::wstring::npos)
                    item.resize(equals);
            }
            items.push_back(ZQ_Any(item));
        }
        start = i + 1;
    }
    // A final entry that runs up to length without a zero of its own is still kept.
    if (start < length)
        items.push_back(ZQ_Any(std::wstring(list + start, length - start)));
    return items;
}

// A missing file, section or key gives defaultValue. Windows drops one pair of quotation marks
// around a stored value, and a value longer than 4095 code units comes back cut to the buffer. The
// length comes from the returned count, not from a search for the zero.
std::wstring ZQ_ReadIni(const std::wstring &filePath, const std::wstring &section,
                        const std::wstring &key, const std::wstring &defaultValue = L"")
{
    std::vector<wchar_t> buffer(4096, L'\0');
    const DWORD length
        = GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(),
                                   buffer.data(), static_cast<DWORD>(buffer.size()),
                                   filePath.c_str());
    return std::wstring(buffer.data(), length);
}

// An empty value is passed as a pointer to an empty text, not as NULL, so the key stays in the
// file with nothing after "=". Only NULL removes it, which is what ZQ_DeleteIni relies on.
bool ZQ_WriteIni(const std::wstring &filePath, const std::wstring &section,
                 const std::wstring &key, const std::wstring &value)
{
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(),
                                      filePath.c_str())
        != FALSE;
}

bool ZQ_DeleteIni(const std::wstring &filePath, const std::wstring &section,
                  const std::wstring &key)
{
    // NULL in place of the value makes Windows remove the key instead of writing it.
    return WritePrivateProfileStringW(section.c_str(), key.c_str(), NULL, filePath.c_str())
        != FALSE;
}

bool ZQ_DeleteIniSection(const std::wstring &filePath, const std::wstring &section)
{
    // NULL in place of the key removes the section with all its keys, so the two NULLs must not be
    // swapped for empty texts.
    return WritePrivateProfileStringW(section.c_str(), NULL, NULL, filePath.c_str()) != FALSE;
}

std::vector<ZQ_Any> ZQ_GetIniSectionList(const std::wstring &filePath)
{
    std::vector<wchar_t> buffer(32768, L'\0');
    const DWORD length = GetPrivateProfileSectionNamesW(
        buffer.data(), static_cast<DWORD>(buffer.size()), filePath.c_str());
    // Section names are not cut at "=", since a name between brackets may hold one.
    return ZQ_SplitZeroList(buffer.data(), length, false);
}

std::vector<ZQ_Any> ZQ_GetIniKeyList(const std::wstring &filePath, const std::wstring &section)
{
    std::vector<wchar_t> buffer(65536, L'\0');
    // With NULL as the key, Windows lists the key names of the section, each closed by a zero,
    // instead of reading one value. The empty default makes a missing section come back as an
    // empty list.
    const DWORD length = GetPrivateProfileStringW(section.c_str(), NULL, L"", buffer.data(),
                                                  static_cast<DWORD>(buffer.size()),
                                                  filePath.c_str());
    return ZQ_SplitZeroList(buffer.data(), length, true);
}

bool ZQ_IniKeyExists(const std::wstring &filePath, const std::wstring &section,
                     const std::wstring &key)
{
    // The default acts as a marker: ZQ_ReadIni hands it back when the key is not there. A key with
    // an empty value reads as an empty text, which differs from the marker, so it counts as
    // existing.
    const std::wstring missing = L"\uF000\uF001\uF002\uF003\uF004";
    return ZQ_ReadIni(filePath, section, key, missing) != missing;
}

// ============================================================
// Local addresses and network adapters
// ============================================================
static std::wstring ZQ_SockaddrToIpW(const SOCKADDR *sa)
{
    // A null address, a family other than IPv4 and IPv6, or a failed conversion all end in an
    // empty text, so callers can test for that alone.
    if (!sa)
        return std::wstring();
    // An IPv6 address needs at most 46 code units with its zero, so 64 is enough for both
    // families.
    wchar_t text[64] = {0};
    if (sa->sa_family == AF_INET) {
        IN_ADDR address = reinterpret_cast<const sockaddr_in *>(sa)->sin_addr;
        if (InetNtopW(AF_INET, &address, text, 64))
            return text;
    } else if (sa->sa_family == AF_INET6) {
        // Only the address bytes are converted. The scope number of a link-local address lies
        // elsewhere in the structure, so the text has no "%" part.
        IN6_ADDR address = reinterpret_cast<const sockaddr_in6 *>(sa)->sin6_addr;
        if (InetNtopW(AF_INET6, &address, text, 64))
            return text;
    }
    return std::wstring();
}

// Bytes 0x00, 0x1A, 0x2B become "00:1A:2B". A null mac or a len of 0 gives an empty text. The size
// test runs before each byte is added: 21 bytes make 62 code units and let one more in, so the
// text ends at 22 bytes or 65 code units.
static std::wstring ZQ_MacToStr(const BYTE *mac, ULONG len)
{
    std::wstring text;
    for (ULONG i = 0; mac && i < len && text.size() < 63; ++i) {
        wchar_t part[4];
        swprintf(part, 4, L"%02X", static_cast<unsigned int>(mac[i]));
        if (i > 0)
            text += L':';
        text += part;
    }
    return text;
}

// Whitespace inside the text stays. The second loop stops at from, so a text of nothing but
// whitespace ends with from equal to to and comes back empty.
static std::wstring ZQ_TrimW(const std::wstring &text)
{
    size_t from = 0;
    size_t to = text.size();
    while (from < to && iswspace(text[from]))
        ++from;
    while (to > from && iswspace(text[to - 1]))
        --to;
    return text.substr(from, to - from);
}

std::wstring ZQ_GetLocalIP(bool preferIPv4 = true)
{
    WSADATA wsa;
    // Each successful WSAStartup must be matched by one WSACleanup. After this point the function
    // has a single way out, at the bottom, and a new early return would break the pairing.
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return std::wstring();
    std::wstring result;
    char host[256] = {0};
    if (gethostname(host, sizeof(host)) == 0) {
        addrinfo hints;
        memset(&hints, 0, sizeof(hints));
        hints.ai_family = preferIPv4 ? AF_INET : AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo *found = NULL;
        if (getaddrinfo(host, NULL, &hints, &found) == 0) {
            // The loop ends with the first address that is not empty and not 127.0.0.1. A failed
            // conversion leaves result empty, so the search moves on to the next entry. The order
            // is the one getaddrinfo delivers.
            for (addrinfo *at = found; at && result.empty(); at = at->ai_next) {
                if (at->ai_family != AF_INET)
                    continue;
                const std::wstring ip = ZQ_SockaddrToIpW(at->ai_addr);
                if (ip != L"127.0.0.1")
                    result = ip;
            }
            // The text was copied into result, so the address list can go before the return.
            freeaddrinfo(found);
        }
    }
    WSACleanup();
    return result;
}

// Adapter lists can grow between the size query and the read: ask the size and retry, three
// tries in all. Empty when the list does not come.
static std::vector<unsigned char> ZQ_ReadAdapterList(bool addresses)
{
    // The gateway flag is what fills FirstGatewayAddress, which ZQ_EnumNetworkAdaptersJson walks.
    // The flags have no effect on the GetAdaptersInfo branch.
    const ULONG flags
        = GAA_FLAG_INCLUDE_PREFIX | GAA_FLAG_INCLUDE_GATEWAYS | GAA_FLAG_INCLUDE_ALL_INTERFACES;
    ULONG size = 0;
    std::vector<unsigned char> buffer;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // In the first round size is 0, so NULL is passed and the call only reports the size it
        // needs. The next round allocates that much and reads. Three tries are therefore one size
        // query and up to two reads.
        buffer.assign(size, 0);
        ULONG status;
        if (addresses)
            status = GetAdaptersAddresses(
                AF_UNSPEC, flags, NULL,
                size ? reinterpret_cast<IP_ADAPTER_ADDRESSES *>(buffer.data()) : NULL, &size);
        else
            status = GetAdaptersInfo(size ? reinterpret_cast<IP_ADAPTER_INFO *>(buffer.data())
                                          : NULL,
                                     &size);
        // The Next pointers and texts in the list point into this same buffer. Returning the local
        // vector keeps its heap block in place, so they stay valid; a copy of the vector would
        // still point into the old block. Callers must keep the vector alive while they walk it.
        if (status == ERROR_SUCCESS && !buffer.empty())
            return buffer;
        // Only "buffer too small" is worth another round. Any other status, such as no adapters at
        // all, ends the search.
        if (status != ERROR_BUFFER_OVERFLOW || size == 0)
            break;
    }
    return std::vector<unsigned char>();
}

std::wstring ZQ_GetLocalMAC()
{
    const std::vector<unsigned char> list = ZQ_ReadAdapterList(false);
    if (list.empty())
        return std::wstring();
    for (const IP_ADAPTER_INFO *adapter = reinterpret_cast<const IP_ADAPTER_INFO *>(list.data());
         adapter; adapter = adapter->Next) {
        // The six bytes printed below need AddressLength to be at least 6. The first Ethernet or
        // Wi-Fi adapter in the list's own order wins.
        if ((adapter->Type == MIB_IF_TYPE_ETHERNET || adapter->Type == IF_TYPE_IEEE80211)
            && adapter->AddressLength >= 6) {
            wchar_t text[24];
            swprintf(text, 24, L"%02X:%02X:%02X:%02X:%02X:%02X", adapter->Address[0],
                     adapter->Address[1], adapter->Address[2], adapter->Address[3],
                     adapter->Address[4], adapter->Address[5]);
            return text;
        }
    }
    return std::wstring();
}

// Only brackets and commas are added here, so the quotes around each item have to come from
// ZQ_JsonEscapeW. No items give "[]".
static std::wstring ZQ_JsonTextArray(const std::vector<std::wstring> &items)
{
    std::wstring out = L"[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += L',';
        out += ZQ_JsonEscapeW(items[i]);
    }
    return out + L"]";
}

std::wstring ZQ_EnumNetworkAdaptersJson(bool pretty = false)
{
    WSADATA wsa;
    // A failed start does not stop the listing; it only means that no WSACleanup is due at the
    // end.
    const bool started = WSAStartup(MAKEWORD(2, 2), &wsa) == 0;
    const std::vector<unsigned char> list = ZQ_ReadAdapterList(true);
    std::wstring out = L"[";
    int written = 0;
    // An empty list skips the loop, and the result is then "[]" even with pretty.
    for (const IP_ADAPTER_ADDRESSES *adapter
         = list.empty() ? NULL : reinterpret_cast<const IP_ADAPTER_ADDRESSES *>(list.data());
         adapter; adapter = adapter->Next) {
        if (adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK)
            continue;
        std::vector<std::wstring> ipv4, ipv6, gateways, dns;
        for (const IP_ADAPTER_UNICAST_ADDRESS *a = adapter->FirstUnicastAddress; a; a = a->Next) {
            const SOCKADDR *sa = a->Address.lpSockaddr;
            if (sa && sa->sa_family == AF_INET)
                ipv4.push_back(ZQ_SockaddrToIpW(sa));
            else if (sa && sa->sa_family == AF_INET6)
                ipv6.push_back(ZQ_SockaddrToIpW(sa));
        }
        // Gateways and DNS servers are not split by family: IPv4 and IPv6 addresses share one
        // array, in list order.
        for (const IP_ADAPTER_GATEWAY_ADDRESS_LH *g = adapter->FirstGatewayAddress; g; g = g->Next)
            gateways.push_back(ZQ_SockaddrToIpW(g->Address.lpSockaddr));
        for (const IP_ADAPTER_DNS_SERVER_ADDRESS *d = adapter->FirstDnsServerAddress; d;
             d = d->Next)
            dns.push_back(ZQ_SockaddrToIpW(d->Address.lpSockaddr));
        // The second column already holds finished JSON, an escaped text or an array, while the
        // first holds the bare name. That is why only member[0] is escaped when the object is put
        // together; escaping member[1] again would turn arrays into texts.
        const std::wstring members[][2] = {
            {L"name", ZQ_JsonEscapeW(adapter->FriendlyName ? adapter->FriendlyName : L"")},
            {L"desc", ZQ_JsonEscapeW(adapter->Description ? adapter->Description : L"")},
            {L"mac", ZQ_JsonEscapeW(ZQ_MacToStr(adapter->PhysicalAddress,
                                                adapter->PhysicalAddressLength))},
            {L"ipv4", ZQ_JsonTextArray(ipv4)},
            {L"ipv6", ZQ_JsonTextArray(ipv6)},
            {L"gateway", ZQ_JsonTextArray(gateways)},
            {L"dns", ZQ_JsonTextArray(dns)}};
        // The comma depends on the objects written, not on the place in the list, so a skipped
        // loopback adapter leaves no stray comma.
        if (written > 0)
            out += L',';
        if (pretty)
            ZQ_AppendJsonIndent(out, 1);
        out += L'{';
        bool first = true;
        for (const auto &member : members) {
            if (!first)
                out += L',';
            first = false;
            if (pretty)
                ZQ_AppendJsonIndent(out, 2);
            out += ZQ_JsonEscapeW(member[0]) + L":" + member[1];
        }
        if (pretty)
            ZQ_AppendJsonIndent(out, 1);
        out += L'}';
        ++written;
    }
    if (pretty && written > 0)
        out += L'\n';
    out += L']';
    if (started)
        WSACleanup();
    return out;
}

std::wstring ZQ_EnumNetworkAdaptersJson(const ZQ_Any &pretty)
{
    // The argument is a plain bool, so this picks the bool overload and does not call itself.
    return ZQ_EnumNetworkAdaptersJson(pretty.toInt() != 0 || pretty.boolVal);
}

// ============================================================
// Public IP address
// ============================================================
// An answer is an address: a short text of hexadecimal digits, "." and ":". Each request gives
// up after 5 s (set on the request: wine keeps no time-outs of the session handle), and a body
// above 1 KiB is no address: nothing longer is read.
static std::wstring ZQ_GetPublicIP_FetchOnce(const std::wstring &serviceUrl)
{
    wchar_t host[256] = {0};
    wchar_t path[2048] = {0};
    wchar_t extra[2048] = {0};
    URL_COMPONENTS parts;
    memset(&parts, 0, sizeof(parts));
    parts.dwStructSize = sizeof(parts);
    // WinHttpCrackUrl copies the parts into these buffers because both a pointer and a size are
    // given. A part that does not fit makes the call fail, and the answer is then empty.
    parts.lpszHostName = host;
    parts.dwHostNameLength = 256;
    parts.lpszUrlPath = path;
    parts.dwUrlPathLength = 2048;
    parts.lpszExtraInfo = extra;
    parts.dwExtraInfoLength = 2048;
    if (serviceUrl.empty() || !WinHttpCrackUrl(serviceUrl.c_str(), 0, 0, &parts))
        return std::wstring();
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    // The query string comes apart from the path: "/ip?format=text" splits into "/ip" and
    // "?format=text". Both are needed for the request, and an address with neither asks for "/".
    std::wstring object = std::wstring(path) + extra;
    if (object.empty())
        object = L"/";

    std::wstring result;
    HINTERNET session = WinHttpOpen(L"Z++ PublicIP/2.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                    WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    HINTERNET connection = NULL;
    HINTERNET request = NULL;
    if (session) {
#if defined(WINHTTP_OPTION_SECURE_PROTOCOLS) && defined(WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2)
        DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1
            | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1;
        WinHttpSetOption(session, WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof(protocols));
#endif
        connection = WinHttpConnect(session, host, parts.nPort, 0);
    }
    if (connection)
        request = WinHttpOpenRequest(connection, L"GET", object.c_str(), NULL, WINHTTP_NO_REFERER,
                                     WINHTTP_DEFAULT_ACCEPT_TYPES,
                                     secure ? WINHTTP_FLAG_SECURE : 0);
    // The wait for the response head has a time-out of its own, which WinHttpSetTimeouts
    // leaves alone.
    DWORD responseTimeout = 5000;
    // The time-outs must be in place before the request goes out. The first step that fails skips
    // the rest, leaves result empty and falls through to the closing of the handles.
    if (request && WinHttpSetTimeouts(request, 5000, 5000, 5000, 5000)
        && WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &responseTimeout,
                            sizeof(responseTimeout))
        && WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA,
                              0, 0, 0)
        && WinHttpReceiveResponse(request, NULL)) {
        DWORD status = 0;
        DWORD size = sizeof(status);
        if (WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                                WINHTTP_NO_HEADER_INDEX)
            && status == 200) {
            const size_t limit = 1024;
            std::string body;
            bool tooLong = false;
            char chunk[512];
            DWORD got = 0;
            while (WinHttpReadData(request, chunk, sizeof(chunk), &got) && got > 0) {
                // The test comes before the append, so body never grows past 1024 bytes. Two full
                // chunks of 512 still pass; one byte more sets tooLong.
                if (body.size() + got > limit) {
                    tooLong = true;
                    break;
                }
                body.append(chunk, got);
            }
            // A body that was too long becomes an empty text and so fails the address test.
            // Trimming removes the line break that many services send after the address.
            const std::wstring text = tooLong ? std::wstring() : ZQ_TrimW(Utf8ToWide(body));
            bool address = !text.empty();
            // One other character, such as the "<" of an HTML page, refuses the whole text.
            for (wchar_t c : text) {
                if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f')
                      || (c >= L'A' && c <= L'F') || c == L'.' || c == L':'))
                    address = false;
            }
            if (address)
                result = text;
        }
    }
    // Handles are closed in the reverse order of opening. Each is NULL when its step was not
    // reached or failed.
    if (request)
        WinHttpCloseHandle(request);
    if (connection)
        WinHttpCloseHandle(connection);
    if (session)
        WinHttpCloseHandle(session);
    return result;
}

std::wstring ZQ_GetPublicIP(const std::wstring &serviceUrl = L"")
{
    // A service named by the caller is the only one asked; its failure does not fall back to the
    // list below.
    if (!serviceUrl.empty())
        return ZQ_GetPublicIP_FetchOnce(serviceUrl);
    static const wchar_t *const services[]
        = {L"https://api.ipify.org", L"https://checkip.amazonaws.com", L"https://icanhazip.com",
           L"https://ifconfig.me/ip", L"https://ipinfo.io/ip"};
    // Services are asked one after another on the calling thread until one gives an address, so
    // without a network the waits of all five can add up.
    for (const wchar_t *service : services) {
        const std::wstring ip = ZQ_GetPublicIP_FetchOnce(service);
        if (!ip.empty())
            return ip;
    }
    return std::wstring();
}
