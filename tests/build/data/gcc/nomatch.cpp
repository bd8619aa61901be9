// A call that fits no overload.
void ZQ_MsgBox(const wchar_t *text);
void ZQ_MsgBox(const wchar_t *text, const wchar_t *title, int flags);

void _u4E3B_u7A0B_u5E8F()
{
    ZQ_MsgBox(); // ZQ_LINE: 9
}
