// The crypto support library under wine: RFC 2202's HMAC vectors, Base64 and HTML tables, file
// digests, random bytes, the Authenticode check and AES with a pass text.

static ZQ_ByteArray ZQT_Repeat(unsigned char byte, size_t count)
{
    return ZQ_ByteArray(std::vector<unsigned char>(count, byte));
}

static ZQ_ByteArray ZQT_Ascii(const char *text)
{
    return ZQ_ByteArray((const unsigned char *)text, strlen(text));
}

static ZQ_ByteArray ZQT_Counting(size_t count)
{
    std::vector<unsigned char> bytes;
    for (size_t i = 1; i <= count; ++i)
        bytes.push_back((unsigned char)i);
    return ZQ_ByteArray(bytes);
}

static std::wstring ZQT_TempFile(const char *content)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"zqt_crypto_digest.txt";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    DWORD done = 0;
    WriteFile(file, content, (DWORD)strlen(content), &done, NULL);
    CloseHandle(file);
    return path;
}

static void ZQT_Cases()
{
    // RFC 2202, HMAC-MD5: the text form for keys and data that are text, bytes for the rest.
    ZQT_CHECK("HMAC-MD5 1", ZQ_Crypto_HMAC_MD5(L"Hi There", std::wstring(16, L'\x0b')),
              L"9294727a3638bb1c13f48ef8158bfc9d");
    ZQT_CHECK("HMAC-MD5 2", ZQ_Crypto_HMAC_MD5(L"what do ya want for nothing?", L"Jefe"),
              L"750c783e6ab0b503eaa86e310a5db738");
    ZQT_CHECK("HMAC-MD5 3", ZQ_Crypto_HMAC_Bytes(ZQT_Repeat(0xdd, 50), ZQT_Repeat(0xaa, 16), L"MD5"),
              L"56be34521d144c88dbb8c733f0e8b3f6");
    ZQT_CHECK("HMAC-MD5 4", ZQ_Crypto_HMAC_Bytes(ZQT_Repeat(0xcd, 50), ZQT_Counting(25), L"md5"),
              L"697eaf0aca3a3aea3a75164746ffaa79");
    ZQT_CHECK("HMAC-MD5 5", ZQ_Crypto_HMAC_MD5(L"Test With Truncation", std::wstring(16, L'\x0c')),
              L"56461ef2342edc00f9bab995690efd4c");
    ZQT_CHECK("HMAC-MD5 6",
              ZQ_Crypto_HMAC_Bytes(ZQT_Ascii("Test Using Larger Than Block-Size Key - Hash Key First"),
                                   ZQT_Repeat(0xaa, 80), L"MD5"),
              L"6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd");
    ZQT_CHECK("HMAC-MD5 7",
              ZQ_Crypto_HMAC_Bytes(ZQT_Ascii("Test Using Larger Than Block-Size Key and Larger Than "
                                             "One Block-Size Data"),
                                   ZQT_Repeat(0xaa, 80), L"MD5"),
              L"6f630fad67cda0ee1fb1f562db3aa53e");
    // RFC 2202, HMAC-SHA1.
    ZQT_CHECK("HMAC-SHA1 1", ZQ_Crypto_HMAC_Bytes(ZQT_Ascii("Hi There"), ZQT_Repeat(0x0b, 20), L"SHA1"),
              L"b617318655057264e28bc0b6fb378c8ef146be00");
    ZQT_CHECK("HMAC-SHA1 2",
              ZQ_Crypto_HMAC_Bytes(ZQT_Ascii("what do ya want for nothing?"), ZQT_Ascii("Jefe"), L"SHA-1"),
              L"effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    ZQT_CHECK("HMAC-SHA1 3", ZQ_Crypto_HMAC_Bytes(ZQT_Repeat(0xdd, 50), ZQT_Repeat(0xaa, 20), L"SHA1"),
              L"125d7342b9ac11cd91a39af48aa17b4f63f175d3");
    ZQT_CHECK("HMAC-SHA1 4", ZQ_Crypto_HMAC_Bytes(ZQT_Repeat(0xcd, 50), ZQT_Counting(25), L"SHA1"),
              L"4c9007f4026250c6bc8414f9bf50c86c2d7235da");
    ZQT_CHECK("HMAC-SHA1 5",
              ZQ_Crypto_HMAC_Bytes(ZQT_Ascii("Test With Truncation"), ZQT_Repeat(0x0c, 20), L"SHA1"),
              L"4c1a03424b55e07fe7f27be1d58bb9324a9a5a04");
    ZQT_CHECK("HMAC-SHA1 6",
              ZQ_Crypto_HMAC_Bytes(ZQT_Ascii("Test Using Larger Than Block-Size Key - Hash Key First"),
                                   ZQT_Repeat(0xaa, 80), L"SHA1"),
              L"aa4ae5e15272d00e95705637ce8a3b55ed402112");
    ZQT_CHECK("HMAC-SHA1 7",
              ZQ_Crypto_HMAC_Bytes(ZQT_Ascii("Test Using Larger Than Block-Size Key and Larger Than "
                                             "One Block-Size Data"),
                                   ZQT_Repeat(0xaa, 80), L"SHA1"),
              L"e8e99d0f45237d786d6bbaa7965c7808bbff1a91");
    ZQT_CHECK("HMAC with an unknown algorithm", ZQ_Crypto_HMAC_Bytes(ZQT_Ascii("a"), ZQT_Ascii("b"), L"MD4"),
              L"");
    ZQT_CHECK("HMAC with an empty key", ZQ_Crypto_HMAC_MD5(L"", L""), L"74e6f7298a9c2d168935f58c001bad88");

    // RFC 4648's Base64 table, both ways.
    const char *plain[] = {"", "f", "fo", "foo", "foob", "fooba", "foobar"};
    const wchar_t *coded[] = {L"", L"Zg==", L"Zm8=", L"Zm9v", L"Zm9vYg==", L"Zm9vYmE=", L"Zm9vYmFy"};
    for (int i = 0; i < 7; ++i) {
        const std::string name = std::string("Base64 of \"") + plain[i] + "\"";
        ZQT_CHECK((name + " encodes").c_str(), ZQ_Base64_编码(ZQT_Ascii(plain[i])), coded[i]);
        ZQT_CHECK((name + " decodes").c_str(), ZQ_Base64_解码(coded[i]) == ZQT_Ascii(plain[i]), true);
    }
    ZQT_CHECK("Base64 without padding", ZQ_Base64_解码(L"Zm8") == ZQT_Ascii("fo"), true);
    ZQT_CHECK("Base64 with line breaks", ZQ_Base64_解码(L"Zm9v\r\nYmFy") == ZQT_Ascii("foobar"), true);
    ZQT_CHECK("Base64 URL alphabet", ZQ_Base64_解码(L"-_8=").size(), (size_t)2);
    ZQT_CHECK("Base64 with a foreign character", ZQ_Base64_解码(L"Zm9v!").size(), (size_t)0);
    ZQT_CHECK("Base64 error text", ZQ_Crypto_LastError(), L"不是有效的 Base64 文本");
    ZQT_CHECK("Base64 after its padding", ZQ_Base64_解码(L"Zg==Zg==").size(), (size_t)0);
    ZQT_CHECK("Base64 of one lone character", ZQ_Base64_解码(L"Z").size(), (size_t)0);
    ZQT_CHECK("Base64 of all bytes", ZQ_Base64_解码(ZQ_Base64_编码(ZQT_Counting(255))) == ZQT_Counting(255), true);
    ZQT_CHECK("a success clears the error", ZQ_Crypto_LastError(), L"");

    // HTML entities.
    ZQT_CHECK("HTML encode", ZQ_Crypto_HTMLEncode(L"<a href=\"x\">&'中"),
              L"&lt;a href=&quot;x&quot;&gt;&amp;&#39;中");
    ZQT_CHECK("HTML decode named", ZQ_Crypto_HTMLDecode(L"&lt;b&gt; &amp; &quot;&apos;&nbsp;"),
              L"<b> & \"'\u00A0");
    ZQT_CHECK("HTML decode decimal", ZQ_Crypto_HTMLDecode(L"&#20013;&#25991;"), L"中文");
    ZQT_CHECK("HTML decode hexadecimal", ZQ_Crypto_HTMLDecode(L"&#x4E2D;&#X6587;"), L"中文");
    ZQT_CHECK("HTML decode beyond the basic plane", ZQ_Crypto_HTMLDecode(L"&#x1F600;"), L"\U0001F600");
    ZQT_CHECK("HTML decode once", ZQ_Crypto_HTMLDecode(L"&amp;lt;"), L"&lt;");
    ZQT_CHECK("HTML unknown entity stays", ZQ_Crypto_HTMLDecode(L"&unknown; & &#; &#0; &#xZZ;"),
              L"&unknown; & &#; &#0; &#xZZ;");
    ZQT_CHECK("HTML round trip", ZQ_Crypto_HTMLDecode(ZQ_Crypto_HTMLEncode(L"<>&\"' x")), L"<>&\"' x");

    // File digests.
    const std::wstring abc = ZQT_TempFile("abc");
    ZQT_CHECK("file SHA-256", ZQ_Crypto_FileDigest(abc),
              L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    ZQT_CHECK("file MD5", ZQ_Crypto_FileDigest(abc, L"MD5"), L"900150983cd24fb0d6963f7d28e17f72");
    ZQT_CHECK("file SHA-512",
              ZQ_Crypto_FileDigest(abc, L"SHA512").substr(0, 16), L"ddaf35a193617aba");
    ZQT_CHECK("file digest of a missing file", ZQ_Crypto_FileDigest(abc + L".none"), L"");
    ZQT_CHECK("file digest, unknown algorithm", ZQ_Crypto_FileDigest(abc, L"CRC"), L"");
    DeleteFileW(abc.c_str());

    // Random bytes.
    const std::wstring r1 = ZQ_Crypto_RandomHex(16);
    ZQT_CHECK("random hex length", r1.size(), (size_t)32);
    ZQT_CHECK("random hex differs", r1 != ZQ_Crypto_RandomHex(16), true);
    ZQT_CHECK("random hex of nothing", ZQ_Crypto_RandomHex(0), L"");

    // Authenticode: this driver is not signed.
    ZQT_CHECK("unsigned program", ZQ_Crypto_VerifyFileSignature(__wargv[0]), false);
    ZQT_CHECK("missing file", ZQ_Crypto_VerifyFileSignature(L"C:\\none\\none.exe"), false);
    ZQT_CHECK("signer of an unsigned program", ZQ_Crypto_GetSigner(__wargv[0]), L"");

    // AES with a pass text.
    const std::wstring text = L"机密文本 secret";
    const std::wstring c1 = ZQ_Crypto_AESEncrypt(text, L"口令");
    const std::wstring c2 = ZQ_Crypto_AESEncrypt(text, L"口令");
    ZQT_CHECK("AES gives a text", c1.empty(), false);
    ZQT_CHECK("AES round trip", ZQ_Crypto_AESDecrypt(c1, L"口令"), text);
    ZQT_CHECK("two encryptions differ", c1 != c2, true);
    ZQT_CHECK("the second decrypts too", ZQ_Crypto_AESDecrypt(c2, L"口令"), text);
    ZQT_CHECK("a caller's IV changes nothing", ZQ_Crypto_AESDecrypt(ZQ_Crypto_AESEncrypt(text, L"k", L"0123456789abcdef"), L"k"),
              text);
    ZQT_CHECK("wrong pass text", ZQ_Crypto_AESDecrypt(c1, L"口今"), L"");
    ZQT_CHECK("wrong pass text says so", ZQ_Crypto_LastError(), L"解密失败：密钥错误或密文已被改动");
    std::wstring tampered = c1;
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == L'A' ? L'B' : L'A';
    ZQT_CHECK("changed ciphertext", ZQ_Crypto_AESDecrypt(tampered, L"口令"), L"");
    ZQT_CHECK("not a ciphertext", ZQ_Crypto_AESDecrypt(L"abc", L"口令"), L"");
    ZQT_CHECK("not a ciphertext says so", ZQ_Crypto_LastError(), L"解密失败：不是 AES加密 得到的密文");
    ZQT_CHECK("empty text round trip", ZQ_Crypto_AESDecrypt(ZQ_Crypto_AESEncrypt(L"", L"k"), L"k"), L"");
    ZQT_CHECK("empty text round trip clears the error", ZQ_Crypto_LastError(), L"");
    const std::wstring longText(10000, L'中');
    ZQT_CHECK("long text round trip", ZQ_Crypto_AESDecrypt(ZQ_Crypto_AESEncrypt(longText, L""), L""), longText);
}
