// The runtime names the user-code sample's translation uses beyond those of the call fixture,
// declared just enough for a syntax check.
#pragma once

#include "calls_runtime.h"

#include <functional>
#include <vector>

struct ZQ_Any
{
    ZQ_Any() {}
    template<typename T>
    ZQ_Any(const T &) {}
};

intptr_t ZQ_Random(intptr_t low, intptr_t high);
void ZQ_SetTextStr(HWND control, const std::wstring &text);

extern HWND hwnd_u6309_u94ae1;
