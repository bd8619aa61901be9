// The entry of a runtime test driver: runs ZQT_Cases and prints "done" at the end. A driver
// that needs its own entry defines ZQT_OWN_MAIN and calls ZQT_Begin and ZQT_End itself; one
// that also puts up windows for the test's inspector defines ZQT_SHOW_MAIN and
// `static int ZQT_Show()`, which the argument "show" runs instead of the cases.

static void ZQT_Begin()
{
    _setmode(_fileno(stdout), _O_BINARY);
}

static void ZQT_End()
{
    ZQT_WriteLine("done");
}

#if defined(ZQT_SHOW_MAIN)
int wmain(int argc, wchar_t **argv)
{
    if (argc > 1 && std::wstring(argv[1]) == L"show")
        return ZQT_Show();
    ZQT_Begin();
    ZQT_Cases();
    ZQT_End();
    return 0;
}
#elif !defined(ZQT_OWN_MAIN)
int wmain()
{
    ZQT_Begin();
    ZQT_Cases();
    ZQT_End();
    return 0;
}
#endif
