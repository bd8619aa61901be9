// DA_ZOR_WNDPROC_END
// [section 53] end of the window procedure; DPI scaling: not written yet
