// A cmd.exe put beside the process driver: it must never be the one that runs.
#include <cstdio>

int wmain()
{
    std::fputs("stand-in cmd.exe\r\n", stdout);
    return 3;
}
