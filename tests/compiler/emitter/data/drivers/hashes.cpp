// Hashes, HMAC, CRC-32, the text encodings and the two ciphers (section 44).

// The owner-draw block that defines it is not part of this driver.
std::map<HWND, std::wstring> g_labelTexts;

static void ZQT_Cases()
{
    // RFC 1321's suite.
    ZQT_CHECK("MD5 of empty", ZQ_MD5(L""), L"d41d8cd98f00b204e9800998ecf8427e");
    ZQT_CHECK("MD5 of a", ZQ_MD5(L"a"), L"0cc175b9c0f1b6a831c399e269772661");
    ZQT_CHECK("MD5 of abc", ZQ_MD5(L"abc"), L"900150983cd24fb0d6963f7d28e17f72");
    ZQT_CHECK("MD5 of message digest", ZQ_MD5(L"message digest"),
              L"f96b697d7cb7938d525a2f31aaf161d0");
    ZQT_CHECK("MD5 of a-z", ZQ_MD5(L"abcdefghijklmnopqrstuvwxyz"),
              L"c3fcd3d76192e4007dfb496cca67e13b");
    ZQT_CHECK("MD5 of A-Za-z0-9",
              ZQ_MD5(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              L"d174ab98d277d9f5a5611c2c9f419d9f");
    ZQT_CHECK("MD5 of eight times 1234567890",
              ZQ_MD5(L"1234567890123456789012345678901234567890"
                     L"1234567890123456789012345678901234567890"),
              L"57edf4a22be3c955ac49da2e2107b67a");
    // FIPS 180-4's examples, the multi-block ones included.
    ZQT_CHECK("SHA-1 of empty", ZQ_SHA1(L""), L"da39a3ee5e6b4b0d3255bfef95601890afd80709");
    ZQT_CHECK("SHA-1 of abc", ZQ_SHA1(L"abc"), L"a9993e364706816aba3e25717850c26c9cd0d89d");
    ZQT_CHECK("SHA-1 of two blocks",
              ZQ_SHA1(L"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              L"84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    ZQT_CHECK("SHA-256 of empty", ZQ_SHA256(L""),
              L"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    ZQT_CHECK("SHA-256 of abc", ZQ_SHA256(L"abc"),
              L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    ZQT_CHECK("SHA-256 of two blocks",
              ZQ_SHA256(L"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              L"248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    ZQT_CHECK("SHA-512 of empty", ZQ_SHA512(L""),
              L"cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
              L"47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e");
    ZQT_CHECK("SHA-512 of abc", ZQ_SHA512(L"abc"),
              L"ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
              L"2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
    ZQT_CHECK("SHA-512 of two blocks",
              ZQ_SHA512(L"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmn"
                        L"hijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu"),
              L"8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
              L"501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909");
    // A text is hashed as UTF-8: 中 is E4 B8 AD.
    ZQT_CHECK("MD5 of 中 is MD5 of its UTF-8", ZQ_MD5(L"\u4e2d"),
              L"aed1dfbc31703955e64806b799b67645");

    // RFC 2202 case 2 and RFC 4231 cases 2 and 6.
    ZQT_CHECK("HMAC-MD5 RFC 2202 case 2", ZQ_HMAC_MD5(L"what do ya want for nothing?", L"Jefe"),
              L"750c783e6ab0b503eaa86e310a5db738");
    ZQT_CHECK("HMAC-SHA1 RFC 2202 case 2", ZQ_HMAC_SHA1(L"what do ya want for nothing?", L"Jefe"),
              L"effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    ZQT_CHECK("HMAC-SHA256 RFC 4231 case 2",
              ZQ_HMAC_SHA256(L"what do ya want for nothing?", L"Jefe"),
              L"5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    ZQT_CHECK("HMAC-SHA256 RFC 4231 case 6 (131-byte key)",
              ZQ_HMAC_SHA256(ZQ_ByteArray(std::vector<unsigned char>(131, 0xAA)),
                             L"Test Using Larger Than Block-Size Key - Hash Key First"),
              L"60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    ZQT_CHECK("HMAC-SHA256 with an empty byte key",
              ZQ_HMAC_SHA256(ZQ_ByteArray(), L"what do ya want for nothing?"),
              ZQ_HMAC_SHA256(L"what do ya want for nothing?", L""));

    // The check value of CRC-32, negative where the integer has 32 bits.
#ifdef _WIN64
    ZQT_CHECK("CRC32 of 123456789", ZQ_CRC32(L"123456789"), static_cast<intptr_t>(3421780262LL));
#else
    ZQT_CHECK("CRC32 of 123456789", ZQ_CRC32(L"123456789"), static_cast<intptr_t>(-873187034));
#endif
    ZQT_CHECK("CRC32 of empty", ZQ_CRC32(L""), static_cast<intptr_t>(0));

    // Base64.
    ZQT_CHECK("Base64 of 中文", ZQ_Base64Encode(L"\u4e2d\u6587"), L"5Lit5paH");
    ZQT_CHECK("Base64 of ab", ZQ_Base64Encode(L"ab"), L"YWI=");
    ZQT_CHECK("Base64 back to 中文", ZQ_Base64Decode(L"5Lit5paH"), L"\u4e2d\u6587");
    ZQT_CHECK("Base64: first = ends, others skipped", ZQ_Base64Decode(L"YW\r\nJj=ZGVm"), L"abc");
    ZQT_CHECK("Base64: a lone trailing character gives nothing", ZQ_Base64Decode(L"YWJjZ"), L"abc");

    // URL.
    ZQT_CHECK("URL of space and 中", ZQ_URLEncode(L" \u4e2d"), L"%20%E4%B8%AD");
    ZQT_CHECK("URL keeps unreserved", ZQ_URLEncode(L"aZ9-_.~"), L"aZ9-_.~");
    ZQT_CHECK("URL of + and /", ZQ_URLEncode(L"+/"), L"%2B%2F");
    ZQT_CHECK("URL decode", ZQ_URLDecode(L"a+b%E4%B8%AD%41"), L"a b\u4e2dA");
    ZQT_CHECK("URL decode: cut short", ZQ_URLDecode(L"x%4"), L"x%4");
    ZQT_CHECK("URL decode: not hex", ZQ_URLDecode(L"%zz"), L"%zz");
    ZQT_CHECK("URL decode: one digit read, both taken", ZQ_URLDecode(L"%4g!"), L"\x04!");

    // HTML.
    ZQT_CHECK("HTML encode", ZQ_HTMLEncode(L"<a href=\"x\">'&\u4e2d"),
              L"&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#x4E2D;");
    ZQT_CHECK("HTML decode", ZQ_HTMLDecode(L"&#x4E2D;&#20013;&lt;&gt;&amp;&quot;&#39;&nbsp;|"),
              L"\u4e2d\u4e2d<>&\"' |");
    ZQT_CHECK("HTML decode: capital X and unknown names stay", ZQ_HTMLDecode(L"&#X4E2D;&foo;&"),
              L"&#X4E2D;&foo;&");
    ZQT_CHECK("HTML decode: above FFFF cut to one unit", ZQ_HTMLDecode(L"&#x1F600;"), L"\xF600");
    ZQT_CHECK("HTML decode: short hex form read as decimal fails", ZQ_HTMLDecode(L"&#x41;"),
              L"&#x41;");

    // Hexadecimal and \u.
    ZQT_CHECK("hex of abc中", ZQ_HexEncode(L"abc\u4e2d"), L"616263E4B8AD");
    ZQT_CHECK("hex decode ignores the odd last digit", ZQ_HexDecode(L"6162636"), L"abc");
    ZQT_CHECK("hex decode skips a bad pair", ZQ_HexDecode(L"61zz62"), L"ab");
    ZQT_CHECK("hex decode of UTF-8", ZQ_HexDecode(L"e4b8ad"), L"\u4e2d");
    ZQT_CHECK("unicode encode", ZQ_UnicodeEncode(L"a1 \u4e2d"), L"a1\\u0020\\u4E2D");
    ZQT_CHECK("unicode decode", ZQ_UnicodeDecode(L"\\u4e2d\\u0041b"), L"\u4e2dAb");
    ZQT_CHECK("unicode decode: cut short stays", ZQ_UnicodeDecode(L"x\\u4e2"), L"x\\u4e2");
    ZQT_CHECK("unicode decode: not hex stays", ZQ_UnicodeDecode(L"\\uzzzz"), L"\\uzzzz");

    // RC4's published keystream results, the XOR cipher, and empty keys.
    ZQT_CHECK("RC4 Key/Plaintext", ZQ_RC4Encrypt(L"Plaintext", L"Key"), L"BBF316E8D940AF0AD3");
    ZQT_CHECK("RC4 Wiki/pedia", ZQ_RC4Encrypt(L"pedia", L"Wiki"), L"1021BF0420");
    ZQT_CHECK("RC4 Secret/Attack at dawn", ZQ_RC4Encrypt(L"Attack at dawn", L"Secret"),
              L"45A01F645FC35B383552544B9BF5");
    ZQT_CHECK("RC4 with an empty key", ZQ_RC4Encrypt(L"Plaintext", L""), L"");
    ZQT_CHECK("XOR with itself", ZQ_XOREncrypt(L"abc", L"abc"), L"000000");
    ZQT_CHECK("XOR key repeats", ZQ_XOREncrypt(L"abc", L"A"), L"202322");
    ZQT_CHECK("XOR with an empty key", ZQ_XOREncrypt(L"abc", L""), L"");

    // File digests read the file's bytes; a missing file gives nothing.
#ifdef _WIN64
    const std::wstring abc = ZQT_WriteOwnFile(L"hashes_abc_x64.txt", "abc");
#else
    const std::wstring abc = ZQT_WriteOwnFile(L"hashes_abc_x86.txt", "abc");
#endif
    ZQT_CHECK("file SHA-256 of abc", ZQ_FileSHA256(abc), ZQ_SHA256(L"abc"));
    ZQT_CHECK("file SHA-256 value", ZQ_FileSHA256(abc),
              L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    ZQT_CHECK("file MD5 of abc", ZQ_FileMD5(abc), L"900150983cd24fb0d6963f7d28e17f72");
    ZQT_CHECK("file SHA-1 of abc", ZQ_FileSHA1(abc), L"a9993e364706816aba3e25717850c26c9cd0d89d");
    ZQT_CHECK("file SHA-256 of a missing file", ZQ_FileSHA256(abc + L".missing"), L"");
    DeleteFileW(abc.c_str());

    ZQT_TranslatedCases();
}
