// A broken expression and a block that is never closed.
void _u4E3B_u7A0B_u5E8F()
{
    int a = 1; // ZQ_LINE: 2
    if (a > 0) { // ZQ_LINE: 3
        a = a + ; // ZQ_LINE: 4
