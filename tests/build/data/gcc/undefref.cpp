// Links without the definition of a runtime function and without -lgdi32 for GetPixel.
#include <windows.h>
#include <string>

std::wstring ZQ_GetText(int h);

int wmain()
{
    std::wstring s = ZQ_GetText(1); // ZQ_LINE: 3
    COLORREF c = GetPixel(nullptr, 1, 2); // ZQ_LINE: 4
    return int(c + s.size());
}
