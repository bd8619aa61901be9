// A program the runner starts: writes a line in UTF-8 to standard output, then either exits
// with 3 or (ZQ_SLEEPER) keeps running until it is stopped.
#include <windows.h>

static void say(const char *text)
{
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, DWORD(lstrlenA(text)), &written, nullptr);
}

int wmain()
{
#ifdef ZQ_SLEEPER
    say("ready\n");
    for (;;)
        Sleep(1000);
#else
    say("\xE4\xB8\xAD\xE6\x96\x87 output\n");
    return 3;
#endif
}
