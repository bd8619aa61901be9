// Undeclared names: a variable of the user, a runtime function that was not generated and a
// plain name.
#include <string>

std::wstring ZQ_GetText(int h);

void _u4E3B_u7A0B_u5E8F()
{
    int _u8BA1_u6570 = 0; // ZQ_LINE: 2
    _u8BA1_u6570 = _u603B_u6570 + 1; // ZQ_LINE: 3
    ZQ_ListView_AddRow(1, L"a"); // ZQ_LINE: 4
    int y = x; // ZQ_LINE: 5
}
