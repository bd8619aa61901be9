// The qrcode support library under wine: the matrix of fixed texts has its version's size, and
// texts of 1, 100 and 1,000 characters and a Chinese one, at each level, are written as BMP and
// PNG files into the folder of the first argument, which the test decodes with zbarimg.

// The test's texts: length characters of a fixed cycle, or the Chinese one for 0.
static std::wstring ZQT_QrText(int length)
{
    if (length == 0)
        return L"二维码生成库：你好，世界！";
    const std::wstring cycle
        = L"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz .,:;!?-";
    std::wstring text;
    for (int i = 0; i < length; ++i)
        text += cycle[static_cast<size_t>(i) % cycle.size()];
    return text;
}

static std::string ZQT_Bytes(const ZQ_ByteArray &bytes)
{
    return std::string(bytes.data.begin(), bytes.data.end());
}

static void ZQT_Cases()
{
    const std::wstring dir = __wargv[1];

    // Version sizes: 4 v + 17 modules a side.
    ZQT_CHECK("HELLO WORLD at M is version 1", ZQ_QR_EncodeMatrix(L"HELLO WORLD", 1).size(),
              21 * 21);
    ZQT_CHECK("HELLO WORLD at H is version 2", ZQ_QR_EncodeMatrix(L"HELLO WORLD", 3).size(),
              25 * 25);
    ZQT_CHECK("100 characters at Q are version 8", ZQ_QR_EncodeMatrix(ZQT_QrText(100), 2).size(),
              49 * 49);
    ZQT_CHECK("17 bytes fill version 1 at L", ZQ_QR_EncodeMatrix(ZQT_QrText(17), 0).size(),
              21 * 21);
    ZQT_CHECK("18 bytes need version 2 at L", ZQ_QR_EncodeMatrix(ZQT_QrText(18), 0).size(),
              25 * 25);
    const ZQ_ByteArray matrix = ZQ_QR_EncodeMatrix(L"HELLO WORLD", 1);
    // The finder's corner and the dark module beside the lower format bits.
    ZQT_CHECK("finder corner dark", matrix[0] == 1 && matrix[20] == 1 && matrix[20 * 21] == 1,
              true);
    ZQT_CHECK("finder ring light", matrix[1 * 21 + 1], 0);
    ZQT_CHECK("dark module", matrix[(21 - 8) * 21 + 8], 1);
    ZQT_CHECK("only 0 and 1",
              std::count_if(matrix.data.begin(), matrix.data.end(),
                            [](unsigned char b) { return b > 1; }),
              0);

    // What cannot be made gives nothing, and the program goes on.
    ZQT_CHECK("too long for version 40 at H", ZQ_QR_EncodeMatrix(ZQT_QrText(1300), 3).size(), 0);
    ZQT_CHECK("version 40 at L holds 2953 bytes", ZQ_QR_EncodeMatrix(ZQT_QrText(2953), 0).size(),
              177 * 177);
    ZQT_CHECK("bad level", ZQ_QR_EncodeMatrix(L"a", 4).size(), 0);
    ZQT_CHECK("bad format", ZQ_QR_EncodeMatrix(L"a", 0, L"GIF").size(), 0);
    ZQT_CHECK("bad colour", ZQ_QR_EncodeMatrix(L"a", 0, L"PNG", L"black").size(), 0);

    // The files zbarimg reads back.
    const int lengths[] = {1, 100, 1000, 0};
    for (int length : lengths) {
        for (int level = 0; level < 4; ++level) {
            for (const wchar_t *format : {L"BMP", L"PNG"}) {
                const std::wstring name = L"qr_" + std::to_wstring(length) + L"_"
                    + std::to_wstring(level) + L"." + format;
                const ZQ_ByteArray image = ZQ_QR_EncodeMatrix(ZQT_QrText(length), level, format);
                const std::string key = "written " + WideToUtf8(name);
                ZQT_CHECK(key.c_str(),
                          !image.empty()
                              && ZQT_WriteFileBytes(dir + L"\\" + name, ZQT_Bytes(image)),
                          true);
            }
        }
    }
    const ZQ_ByteArray bmp = ZQ_QR_EncodeMatrix(L"a", 0, L"BMP");
    ZQT_CHECK("BMP signature", bmp.size() > 2 && bmp[0] == 'B' && bmp[1] == 'M', true);
    const ZQ_ByteArray png = ZQ_QR_EncodeMatrix(L"a", 0, L"PNG");
    ZQT_CHECK("PNG signature", png.size() > 4 && png[1] == 'P' && png[2] == 'N' && png[3] == 'G',
              true);
    ZQT_CHECK("gradient written",
              ZQT_WriteFileBytes(
                  dir + L"\\qr_gradient.PNG",
                  ZQT_Bytes(ZQ_QR_EncodeMatrix(ZQT_QrText(100), 1, L"PNG",
                                               L"#000000,#FFFFEE,#0000A0", ZQ_QR_GRAD_VERTICAL))),
              true);
    ZQT_CHECK("colours written",
              ZQT_WriteFileBytes(dir + L"\\qr_colours.BMP",
                                 ZQT_Bytes(ZQ_QR_EncodeMatrix(ZQT_QrText(100), 1, L"bmp",
                                                              L"#003300, #FFFFFF,#330000",
                                                              ZQ_QR_GRAD_HORIZONTAL))),
              true);
}
