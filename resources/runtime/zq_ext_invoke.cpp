// ============================================================
// External DLL commands
// ============================================================
// A command of an external DLL library is a call of ZQ_Ext_Invoke_CallText with the DLL's path,
// the command text, the arguments as JSON and the name of the DLL's entry point. The entry point
// has the C calling convention:
//     int entry(const wchar_t *cmd, const wchar_t *argsJson, wchar_t *outBuf, int outCap)
// It writes its result into outBuf (4096 wide characters, zeroed) and returns a negative value
// on failure. Each DLL is loaded once and each entry point resolved once; both stay cached for
// the life of the program. ZQ_Ext_GetLastError tells why the calling thread's last call returned
// nothing; a call that succeeds clears it.

#include <windows.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

typedef int(__cdecl *ZQ_Ext_InvokeFn)(const wchar_t *, const wchar_t *, wchar_t *, int);

// Kept per thread, as Windows keeps GetLastError: a call on one thread neither clears nor
// overwrites what another thread is about to read.
static std::wstring &ZQ_Ext_LastErrorText()
{
    static thread_local std::wstring text;
    return text;
}

static void ZQ_Ext_SetLastError(const std::wstring &text)
{
    ZQ_Ext_LastErrorText() = text;
}

std::wstring ZQ_Ext_GetLastError()
{
    return ZQ_Ext_LastErrorText();
}

// Looks the entry point up, loading the DLL on first use. Failures are not cached, so a DLL
// that appears later is found by a later call.
static ZQ_Ext_InvokeFn ZQ_Ext_Resolve(const std::wstring &dllPath, const std::wstring &entry,
                                      std::wstring *error)
{
    static std::map<std::wstring, HMODULE> modules;
    static std::map<std::pair<std::wstring, std::wstring>, ZQ_Ext_InvokeFn> entries;
    static std::mutex cacheLock;

    std::lock_guard<std::mutex> lock(cacheLock);
    const std::pair<std::wstring, std::wstring> key(dllPath, entry);
    const auto known = entries.find(key);
    if (known != entries.end())
        return known->second;

    HMODULE module = nullptr;
    const auto loaded = modules.find(dllPath);
    if (loaded != modules.end()) {
        module = loaded->second;
    } else {
        module = LoadLibraryW(dllPath.c_str());
        if (!module) {
            *error = L"Cannot load DLL: " + dllPath + L" (entry point " + entry + L", error "
                + std::to_wstring(static_cast<unsigned long>(GetLastError())) + L")";
            return nullptr;
        }
        modules[dllPath] = module;
    }

    // Export names are 8-bit text; a name with other characters cannot name an export.
    std::string narrow;
    narrow.reserve(entry.size());
    bool plain = !entry.empty();
    for (wchar_t c : entry) {
        if (c <= 0 || c > 0x7F) {
            plain = false;
            break;
        }
        narrow.push_back(static_cast<char>(c));
    }
    FARPROC proc = plain ? GetProcAddress(module, narrow.c_str()) : nullptr;
    if (!proc) {
        *error = L"Entry point not found: " + entry + L" in DLL: " + dllPath;
        return nullptr;
    }
    const ZQ_Ext_InvokeFn fn = reinterpret_cast<ZQ_Ext_InvokeFn>(reinterpret_cast<void *>(proc));
    entries[key] = fn;
    return fn;
}

std::wstring ZQ_Ext_Invoke_CallText(const std::wstring &dllPath, const std::wstring &cmd,
                                    const std::wstring &argsJson,
                                    const std::wstring &entry = L"ZQ_Ext_Invoke")
{
    std::wstring error;
    const ZQ_Ext_InvokeFn fn = ZQ_Ext_Resolve(dllPath, entry, &error);
    if (!fn) {
        ZQ_Ext_SetLastError(error);
        return std::wstring();
    }

    const int capacity = 4096;
    std::vector<wchar_t> buffer(capacity, L'\0');
    const int rc = fn(cmd.c_str(), argsJson.c_str(), buffer.data(), capacity);
    if (rc < 0) {
        ZQ_Ext_SetLastError(L"DLL invoke returned error: " + std::to_wstring(rc));
        return std::wstring();
    }
    buffer[capacity - 1] = L'\0';
    ZQ_Ext_SetLastError(std::wstring());
    return std::wstring(buffer.data());
}
