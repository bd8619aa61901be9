// VTB 查找桩函数
// Find functions of the virtual text box for programs without one.
static int ZQ_VTB_Find(HWND, const std::wstring &, bool = false)
{
    return -1;
}
static bool ZQ_VTB_FindNext(HWND)
{
    return false;
}
static bool ZQ_VTB_FindPrev(HWND)
{
    return false;
}
