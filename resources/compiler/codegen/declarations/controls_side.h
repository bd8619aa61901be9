// ----- CreateControls / 设计器生成（controls TU）依赖的框架符号 -----
void ZQ_SetTooltip(HWND, const std::wstring&);
void ZQ_SetVisible(HWND, bool);
void ZQ_SetReadOnly(HWND, bool);
// Shares its name with the window overload above. The type of the first argument decides between
// them: an HWND selects the one without a result, a std::wstring path selects this one, which
// returns a bool.
bool ZQ_SetReadOnly(const std::wstring& path, bool readOnly);
HWND ZQ_CreateVirtualTextBox(int x, int y, int w, int h, HWND parent, int id);
void ZQ_VTB_ShowLineNumbers(HWND, bool);
void ZQ_VTB_SetReadOnly(HWND, bool);
void ZQ_VTB_SetSyntaxHighlight(HWND, bool);
void ZQ_ProgressBar_SetError(HWND);
void ZQ_ProgressBar_SetPaused(HWND);
void ZQ_TreeView_SetAutoSyncCheckbox(HWND, bool);
int ZQ_Tab_AddTab(HWND, const std::wstring&);
HWND ZQ_Tab_GetTabPanel(HWND, int index);
void ZQ_Tab_ResizePanels(HWND hwnd);
HBITMAP ZQ_LoadImageToBitmapScaled(const std::wstring& path, int width, int height);
