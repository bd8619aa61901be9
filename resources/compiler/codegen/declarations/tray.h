// __DA_ZOR_TRAY_DECL__
intptr_t ZQ_Tray_AddIcon(const std::wstring&, const std::wstring& = L"");
void ZQ_Tray_Remove();
bool ZQ_Tray_ShowBalloon(const std::wstring&, const std::wstring&, int, int);
// The second argument defaults to true, so a call with the first argument alone passes true.
bool ZQ_Tray_BindWindowCloseToHide(intptr_t, bool = true);
bool ZQ_Tray_UnbindWindowCloseToHide(intptr_t);
intptr_t ZQ_Tray_SetIcon(intptr_t, const std::wstring&, const std::wstring& = L"", int = 1);
