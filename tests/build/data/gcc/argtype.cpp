// Arguments of the wrong type for runtime functions.
#include <string>

void ZQ_SetText(int h, const wchar_t *text);
std::wstring ZQ_GetText(int h);
void ZQ_Show(std::wstring text);

void _u4E3B_u7A0B_u5E8F()
{
    ZQ_SetText(1, 5); // ZQ_LINE: 3
    std::wstring s = ZQ_GetText(L"a"); // ZQ_LINE: 4
    ZQ_Show(5); // ZQ_LINE: 5
}
