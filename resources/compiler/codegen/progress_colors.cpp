// ============================================================
// Progress bar colours and states
// ============================================================
// The colour is kept (+ 1, so that black counts) for reading back.
void ZQ_ProgressBar_SetBarColor(HWND hwnd, COLORREF colour)
{
    SetPropW(hwnd, L"ZQ_PbBarColor", (HANDLE)(intptr_t)((colour & 0xFFFFFF) + 1));
    SendMessageW(hwnd, PBM_SETBARCOLOR, 0, (LPARAM)colour);
}
void ZQ_ProgressBar_SetBarColor(HWND hwnd, const std::wstring &colour)
{
    ZQ_ProgressBar_SetBarColor(hwnd, ZQ_ParseColorStr(colour));
}
void ZQ_ProgressBar_SetBarColor(intptr_t hwnd, COLORREF colour)
{
    ZQ_ProgressBar_SetBarColor((HWND)hwnd, colour);
}
void ZQ_ProgressBar_SetBarColor(intptr_t hwnd, const std::wstring &colour)
{
    ZQ_ProgressBar_SetBarColor((HWND)hwnd, colour);
}

void ZQ_ProgressBar_SetBkColor(HWND hwnd, COLORREF colour)
{
    SendMessageW(hwnd, PBM_SETBKCOLOR, 0, (LPARAM)colour);
}
void ZQ_ProgressBar_SetBkColor(HWND hwnd, const std::wstring &colour)
{
    ZQ_ProgressBar_SetBkColor(hwnd, ZQ_ParseColorStr(colour));
}
void ZQ_ProgressBar_SetBkColor(intptr_t hwnd, COLORREF colour)
{
    ZQ_ProgressBar_SetBkColor((HWND)hwnd, colour);
}
void ZQ_ProgressBar_SetBkColor(intptr_t hwnd, const std::wstring &colour)
{
    ZQ_ProgressBar_SetBkColor((HWND)hwnd, colour);
}

// 1 normal, 2 error, 3 paused.
// The bar takes the colour the program gave that state.
void ZQ_ProgressBar_SetState(HWND hwnd, int state)
{
    SendMessageW(hwnd, PBM_SETSTATE, (WPARAM)state, 0);
    ZQ_ProgressBar_ApplyStateColor(hwnd);
}
void ZQ_ProgressBar_SetState(intptr_t hwnd, int state)
{
    ZQ_ProgressBar_SetState((HWND)hwnd, state);
}
int ZQ_ProgressBar_GetState(HWND hwnd)
{
    return (int)SendMessageW(hwnd, PBM_GETSTATE, 0, 0);
}
int ZQ_ProgressBar_GetState(intptr_t hwnd)
{
    return ZQ_ProgressBar_GetState((HWND)hwnd);
}
void ZQ_ProgressBar_SetNormal(HWND hwnd)
{
    ZQ_ProgressBar_SetState(hwnd, PBST_NORMAL);
}
void ZQ_ProgressBar_SetNormal(intptr_t hwnd)
{
    ZQ_ProgressBar_SetState((HWND)hwnd, PBST_NORMAL);
}
void ZQ_ProgressBar_SetError(HWND hwnd)
{
    ZQ_ProgressBar_SetState(hwnd, PBST_ERROR);
}
void ZQ_ProgressBar_SetError(intptr_t hwnd)
{
    ZQ_ProgressBar_SetState((HWND)hwnd, PBST_ERROR);
}
void ZQ_ProgressBar_SetPaused(HWND hwnd)
{
    ZQ_ProgressBar_SetState(hwnd, PBST_PAUSED);
}
void ZQ_ProgressBar_SetPaused(intptr_t hwnd)
{
    ZQ_ProgressBar_SetState((HWND)hwnd, PBST_PAUSED);
}
