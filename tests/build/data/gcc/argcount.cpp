// Too few and too many arguments.
#include <string>

void ZQ_ListView_SetSubItem(int h, int row, int column, const wchar_t *text);
std::wstring ZQ_GetText(int h);

void _u4E3B_u7A0B_u5E8F()
{
    ZQ_ListView_SetSubItem(1, 2); // ZQ_LINE: 6
    std::wstring s = ZQ_GetText(1, 2); // ZQ_LINE: 7
}
