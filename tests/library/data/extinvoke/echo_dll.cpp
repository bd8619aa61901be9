// A DLL that serves external library commands through the ZQ_Ext_Invoke contract.
//   "echo"  -> "echo:" + cmd text + "|" + argsJson
//   "fail"  -> returns -7 and writes nothing
//   "fill"  -> fills the whole buffer with 'x' and no terminator
//   "中文"  -> "你好，世界"
// A second entry point, Other_Invoke, answers "other:" + cmd, so that entry points of one DLL
// are resolved separately.

#include <cwchar>
#include <string>

static int writeText(const std::wstring &text, wchar_t *out, int cap)
{
    if (cap <= 0)
        return -1;
    const size_t n = text.size() < size_t(cap - 1) ? text.size() : size_t(cap - 1);
    std::wmemcpy(out, text.data(), n);
    out[n] = L'\0';
    return int(n);
}

extern "C" __declspec(dllexport) int __cdecl ZQ_Ext_Invoke(const wchar_t *cmd,
                                                           const wchar_t *argsJson, wchar_t *out,
                                                           int cap)
{
    const std::wstring c = cmd ? cmd : L"";
    if (c == L"fail")
        return -7;
    if (c == L"fill") {
        for (int i = 0; i < cap; ++i)
            out[i] = L'x';
        return cap;
    }
    if (c == L"\u4E2D\u6587")
        return writeText(L"\u4F60\u597D\uFF0C\u4E16\u754C", out, cap);
    return writeText(L"echo:" + c + L"|" + (argsJson ? argsJson : L""), out, cap);
}

extern "C" __declspec(dllexport) int __cdecl Other_Invoke(const wchar_t *cmd, const wchar_t *,
                                                          wchar_t *out, int cap)
{
    return writeText(std::wstring(L"other:") + (cmd ? cmd : L""), out, cap);
}
