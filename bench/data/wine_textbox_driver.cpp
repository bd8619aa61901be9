// The timed steps of bench_wine_textbox, joined after the runtime sections the benchmark names:
// each step is timed with QueryPerformanceCounter and printed as "<name>\t<microseconds>".

static double ZQB_Now()
{
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (double)now.QuadPart * 1e6 / (double)frequency.QuadPart;
}

static void ZQB_Print(const char *name, double microseconds)
{
    printf("%s\t%.1f\n", name, microseconds);
    fflush(stdout);
}

// Text of `characters` characters in lines of 10, CR LF between them.
static std::wstring ZQB_Text(size_t characters)
{
    std::wstring text;
    text.reserve(characters);
    int n = 0;
    while (text.size() + 12 < characters) {
        wchar_t line[16];
        swprintf(line, 16, L"如果 %05d\r\n", n++ % 100000);
        text += line;
    }
    text.resize(characters, L'x');
    return text;
}

int wmain()
{
    HWND parent = CreateWindowExW(0, L"STATIC", L"bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  640, 480, NULL, NULL, GetModuleHandleW(NULL), NULL);
    HWND box = ZQ_CreateVirtualTextBox(0, 0, 600, 400, parent, 1);
    ZQ_VTB_ShowLineNumbers(box, true);
    const int rounds = 5;

    // Wine loads the glyphs of a font on their first use: painted once before any timing.
    ZQ_VTB_SetText(box, ZQB_Text(1000));
    UpdateWindow(box);
    const std::wstring big = ZQB_Text(10000000);
    for (int i = 0; i < rounds; ++i) {
        ZQ_VTB_SetText(box, L"");
        UpdateWindow(box);
        const double start = ZQB_Now();
        ZQ_VTB_SetText(box, big);
        UpdateWindow(box);
        ZQB_Print("SetText 10M with first paint", ZQB_Now() - start);
    }

    ZQ_VTB_SetText(box, ZQB_Text(1000000));
    SetFocus(box);
    ZQ_VTB_SetCursorPos(box, 50000, 3);
    UpdateWindow(box);
    for (int i = 0; i < rounds; ++i) {
        const double start = ZQB_Now();
        SendMessageW(box, WM_CHAR, L'a', 0);
        UpdateWindow(box);
        ZQB_Print("typed character in 1M", ZQB_Now() - start);
    }

    ZQ_VTB_SetText(box, ZQB_Text(10000000));
    for (int i = 0; i < rounds; ++i) {
        const double start = ZQB_Now();
        const std::wstring line = ZQ_VTB_GetLineText(box, 300000);
        const double took = ZQB_Now() - start;
        if (line.empty())
            return 1;
        ZQB_Print("GetLineText of line 300000", took);
    }
    DestroyWindow(parent);
    return 0;
}
