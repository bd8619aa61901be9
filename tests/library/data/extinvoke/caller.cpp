// A program that calls external DLL commands through the runtime text of generated programs,
// which is pasted in here as the emitter pastes it into the framework. Every case prints one
// line "name=<result>|<last error>" in UTF-8; the DLL's path is argv[1].

#include "zq_ext_invoke.cpp"

#include <cstdio>
#include <thread>

static void put(const char *name, const std::wstring &result)
{
    const std::wstring line = result + L"|" + ZQ_Ext_GetLastError();
    std::string utf8;
    const int n = WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), nullptr, 0,
                                      nullptr, nullptr);
    utf8.resize(size_t(n));
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), &utf8[0], n, nullptr,
                            nullptr);
    std::printf("%s=%s\n", name, utf8.c_str());
}

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2)
        return 2;
    const std::wstring dll = argv[1];
    const std::wstring missing = dll + L".missing.dll";

    put("normal", ZQ_Ext_Invoke_CallText(dll, L"echo", L"[1,\"a\"]"));
    put("chinese", ZQ_Ext_Invoke_CallText(dll, L"\u4E2D\u6587", L"[]"));
    put("negative", ZQ_Ext_Invoke_CallText(dll, L"fail", L"[]"));
    put("again", ZQ_Ext_Invoke_CallText(dll, L"echo", L"{}"));
    put("missingdll", ZQ_Ext_Invoke_CallText(missing, L"echo", L"[]"));
    put("missingentry", ZQ_Ext_Invoke_CallText(dll, L"echo", L"[]", L"No_Such_Entry"));
    put("otherentry", ZQ_Ext_Invoke_CallText(dll, L"echo", L"[]", L"Other_Invoke"));
    const std::wstring filled = ZQ_Ext_Invoke_CallText(dll, L"fill", L"[]");
    put("filllength",
        std::to_wstring(filled.size())
            + (filled.find_first_not_of(L'x') == std::wstring::npos ? L" x" : L" ?"));

    // The last-error text belongs to the thread that made the call.
    ZQ_Ext_Invoke_CallText(dll, L"echo", L"[]");
    std::wstring threadError;
    std::thread worker([&]() {
        ZQ_Ext_Invoke_CallText(dll, L"fail", L"[]");
        threadError = ZQ_Ext_GetLastError();
    });
    worker.join();
    put("threaded", threadError);
    std::fflush(stdout);
    return 0;
}
