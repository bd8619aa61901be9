// ---------- Window shortcuts ----------
void ZQ_Show(HWND hwnd)
{
    ShowWindow(hwnd, SW_SHOW);
}

void ZQ_Hide(HWND hwnd)
{
    ShowWindow(hwnd, SW_HIDE);
}

void ZQ_Enable(HWND hwnd)
{
    // Both calls return the earlier state, which these wrappers drop.
    EnableWindow(hwnd, TRUE);
}

void ZQ_Disable(HWND hwnd)
{
    // The window stays visible.
    EnableWindow(hwnd, FALSE);
}
