// A runtime function injected twice: once before and once after the user code.
#include <string>

std::wstring ZQ_GetText(int h)
{
    return std::wstring(h, L'x');
}

void _u4E3B_u7A0B_u5E8F()
{
    std::wstring s = ZQ_GetText(2); // ZQ_LINE: 12
}

std::wstring ZQ_GetText(int h)
{
    return std::wstring();
}
