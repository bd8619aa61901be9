// The entry of a runtime test driver: runs ZQT_Cases and prints "done" at the end. A driver
// that needs its own entry defines ZQT_OWN_MAIN and calls ZQT_Begin and ZQT_End itself.

static void ZQT_Begin()
{
    _setmode(_fileno(stdout), _O_BINARY);
}

static void ZQT_End()
{
    ZQT_WriteLine("done");
}

#ifndef ZQT_OWN_MAIN
int wmain()
{
    ZQT_Begin();
    ZQT_Cases();
    ZQT_End();
    return 0;
}
#endif
