// The runtime names the call fixture's translation uses, declared just enough for a syntax check.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

template<typename T>
std::wstring ZQ_ToOutputStr(const T &value);
template<typename... T>
void ZQ_Print(const T &...values);
std::wstring ZQ_ToStr(long long value);
intptr_t ZQ_StrLen(const std::wstring &text, bool characters);
void ZQ_InfoBox(const std::wstring &text, const std::wstring &title = std::wstring());
bool ZQ_LoadWindow(const wchar_t *name, bool modal);
bool ZQ_Window_Show(const wchar_t *name, int how);
std::wstring ZQ_GetTime();
intptr_t ZQ_GetYear(const std::wstring &time);
std::wstring ZQ_GetText(HWND control);
int ZQ_GetWidth(HWND control);
void ZQ_MouseClick(int button, int x, int y);

extern HWND hwnd_u7f16_u8f91_u68461;
