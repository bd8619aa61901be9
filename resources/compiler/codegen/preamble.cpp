// ============================================================
// Generated Win32 program: build switches, headers and libraries
// ============================================================
#ifndef _CRT_SECURE_NO_WARNINGS
#define _CRT_SECURE_NO_WARNINGS
#endif
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
// Keeps the old Winsock header out of windows.h. Only MSVC needs it: MinGW's winsock2.h warns
// in every build when it is set.
#if defined(_MSC_VER) && !defined(_WINSOCKAPI_)
#define _WINSOCKAPI_
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <windowsx.h>
#include <shlobj.h>
#ifndef _WIN32_IE
#define _WIN32_IE 0x0500
#endif
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shobjidl.h>
#include <shlwapi.h>
#include <mmsystem.h>
#include <richedit.h>
#ifndef DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
DECLARE_HANDLE(DPI_AWARENESS_CONTEXT);
#define DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 ((DPI_AWARENESS_CONTEXT)-4)
#endif
#include <string>
#include <vector>
#include <initializer_list>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <cstdio>
#include <cwchar>
#include <iostream>
#include <io.h>
#include <fcntl.h>
#include <new>
#include <regex>
#include <tlhelp32.h>
#include <iphlpapi.h>
#include <wbemidl.h>
#include <comdef.h>
#ifndef WBEM_FLAG_FORWARD_ONLY
#define WBEM_FLAG_FORWARD_ONLY 0x00000020
#endif
#ifndef WBEM_FLAG_RETURN_IMMEDIAT
#define WBEM_FLAG_RETURN_IMMEDIAT 0x00000010
#endif
#include <icmpapi.h>
// WinINet and WinHTTP headers cannot share a unit under MinGW; WinINet's one function, the
// connection state, is loaded from the system's wininet.dll when it is asked for.
#include <winhttp.h>
#include <wincrypt.h>
#include <psapi.h>
#include <rpc.h>
#include <map>
#include <functional>
#include <memory>
#include <atomic>
#include <utility>

// The libraries the program links, one pragma each. MSVC reads the pragmas; the MinGW build
// passes the same list as -l options.
#pragma comment(lib, "user32.lib")
#pragma comment(lib, "gdi32.lib")
#pragma comment(lib, "comctl32.lib")
#pragma comment(lib, "comdlg32.lib")
#pragma comment(lib, "shell32.lib")
#pragma comment(lib, "shlwapi.lib")
#pragma comment(lib, "iphlpapi.lib")
#pragma comment(lib, "ws2_32.lib")
#pragma comment(lib, "winhttp.lib")
#pragma comment(lib, "advapi32.lib")
#pragma comment(lib, "crypt32.lib")
#pragma comment(lib, "winmm.lib")
#pragma comment(lib, "ole32.lib")
#pragma comment(lib, "oleaut32.lib")
#pragma comment(lib, "wbemuuid.lib")
#pragma comment(lib, "psapi.lib")
#pragma comment(lib, "dbghelp.lib")
#pragma comment(lib, "version.lib")
#pragma comment(lib, "imm32.lib")
#pragma comment(lib, "rpcrt4.lib")
#pragma comment(lib, "msimg32.lib")
#pragma comment(linker, "/manifestdependency:\"type='win32' name='Microsoft.Windows.Common-Controls' version='6.0.0.0' processorArchitecture='*' publicKeyToken='6595b64144ccf1df' language='*'\"")

// ============================================================
// Text encodings
// ============================================================
// A support library may bring the same four functions; it then defines the guard first.
#ifndef ZQ_ENCODING_FUNCS_DEFINED
#define ZQ_ENCODING_FUNCS_DEFINED
static std::wstring ZQ_MultiByteToWide(UINT codePage, const std::string &text)
{
    if (text.empty())
        return std::wstring();
    const int length = MultiByteToWideChar(codePage, 0, text.c_str(), -1, NULL, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring result(length, L'\0');
    MultiByteToWideChar(codePage, 0, text.c_str(), -1, &result[0], length);
    result.resize(length - 1);
    return result;
}

static std::string ZQ_WideToMultiByte(UINT codePage, const std::wstring &text)
{
    if (text.empty())
        return std::string();
    const int length = WideCharToMultiByte(codePage, 0, text.c_str(), -1, NULL, 0, NULL, NULL);
    if (length <= 0)
        return std::string();
    std::string result(length, '\0');
    WideCharToMultiByte(codePage, 0, text.c_str(), -1, &result[0], length, NULL, NULL);
    result.resize(length - 1);
    return result;
}

static std::wstring Utf8ToWide(const std::string &text)
{
    return ZQ_MultiByteToWide(CP_UTF8, text);
}

static std::string WideToUtf8(const std::wstring &text)
{
    return ZQ_WideToMultiByte(CP_UTF8, text);
}

static std::wstring GbkToWide(const std::string &text)
{
    return ZQ_MultiByteToWide(936, text);
}

static std::string WideToGbk(const std::wstring &text)
{
    return ZQ_WideToMultiByte(936, text);
}
#endif

// Handler parameters with Chinese names reach the generated handlers under these ASCII names.
#define _u8282_u70b9 _node
#define _u884c _row
#define _u5217 _col
#define _u5f53_u524d_u7d22_u5f15 _zqSelIdx
#define _u5f53_u524d_u6587_u672c _zqSelText

#include <imm.h>
#ifdef _MSC_VER
// The GDI+ headers call min and max, which NOMINMAX takes away.
namespace Gdiplus {
using std::max;
using std::min;
} // namespace Gdiplus
#endif
#include <gdiplus.h>
#pragma comment(lib, "gdiplus.lib")

// ============================================================
// GDI+
// ============================================================
ULONG_PTR g_gdiplusToken = 0;

void ZQ_InitGdiPlus()
{
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&g_gdiplusToken, &input, NULL);
}

void ZQ_ShutdownGdiPlus()
{
    if (g_gdiplusToken != 0) {
        Gdiplus::GdiplusShutdown(g_gdiplusToken);
        g_gdiplusToken = 0;
    }
}

// ============================================================
// Design resources (":/..." paths)
// ============================================================
static bool ZQ_IsQtStyleResourcePath(const std::wstring &path)
{
    return path.size() >= 3 && path[0] == L':' && (path[1] == L'/' || path[1] == L'\\');
}

// The key the resource name is computed from: "/" separators, ASCII letters in lower case, UTF-8.
static std::string ZQ_ResourceUtf8LowerKey(const std::wstring &path)
{
    std::wstring key = path;
    for (wchar_t &c : key) {
        if (c == L'\\')
            c = L'/';
        else if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    if (key.empty())
        return std::string();
    const int length = WideCharToMultiByte(CP_UTF8, 0, key.c_str(), static_cast<int>(key.size()),
                                           NULL, 0, NULL, NULL);
    if (length <= 0)
        return std::string();
    std::string result(length, '\0');
    if (WideCharToMultiByte(CP_UTF8, 0, key.c_str(), static_cast<int>(key.size()), &result[0],
                            length, NULL, NULL)
        != length)
        return std::string();
    return result;
}

// The RCDATA name the build gives the resource of a path: "ZQRES_" and a 64-bit FNV-1a hash of
// the key. The build computes the same name when it embeds the file; both must agree bit for bit.
static std::wstring ZQ_ResourceRcNameForPath(const std::wstring &path)
{
    const std::string key = ZQ_ResourceUtf8LowerKey(path);
    unsigned long long hash = 1469598103934665603ULL;
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    wchar_t name[32];
    swprintf(name, 32, L"ZQRES_%llx", hash);
    return name;
}

// The executable's full path; a path longer than MAX_PATH is read whole.
static std::wstring ZQ_ExecutablePath()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length
            = GetModuleFileNameW(NULL, &buffer[0], static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::wstring();
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

static std::wstring ZQ_ExecutableFolder()
{
    const std::wstring path = ZQ_ExecutablePath();
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The path below the resource root: without ":/", with "\" separators and no leading separator.
// Empty when a segment is "..": such a path would reach files outside the resource folders.
static std::wstring ZQ_ResourceRelativePath(const std::wstring &path)
{
    std::wstring rel = path.substr(2);
    for (wchar_t &c : rel) {
        if (c == L'/')
            c = L'\\';
    }
    const size_t first = rel.find_first_not_of(L'\\');
    rel = first == std::wstring::npos ? std::wstring() : rel.substr(first);
    size_t start = 0;
    while (start <= rel.size()) {
        size_t end = rel.find(L'\\', start);
        if (end == std::wstring::npos)
            end = rel.size();
        if (rel.compare(start, end - start, L"..") == 0)
            return std::wstring();
        start = end + 1;
    }
    return rel;
}

// A readable file for a path of the design. A ":/..." path is looked up first as a resource
// embedded in the program (extracted into the temporary folder), then in the "resource" folder
// beside the executable. Whenever a step fails the path comes back unchanged, so the caller's
// open reports the failure.
static std::wstring ZQ_ResolveResourcePath(const std::wstring &path)
{
    if (!ZQ_IsQtStyleResourcePath(path))
        return path;
    const std::wstring rel = ZQ_ResourceRelativePath(path);
    if (rel.empty())
        return path;

    const std::wstring name = ZQ_ResourceRcNameForPath(path);
    HRSRC info = FindResourceW(NULL, name.c_str(), RT_RCDATA);
    if (!info) {
        const std::wstring folder = ZQ_ExecutableFolder();
        if (folder.empty())
            return path;
        const std::wstring file = folder + L"\\resource\\" + rel;
        const DWORD attributes = GetFileAttributesW(file.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return file;
        return path;
    }
    HGLOBAL loaded = LoadResource(NULL, info);
    const void *bytes = loaded ? LockResource(loaded) : NULL;
    const DWORD size = SizeofResource(NULL, info);
    if (!bytes || size == 0)
        return path;

    wchar_t temp[MAX_PATH + 1] = {0};
    const DWORD tempLength = GetTempPathW(MAX_PATH + 1, temp);
    if (tempLength == 0 || tempLength > MAX_PATH)
        return path;
    const std::wstring out = std::wstring(temp) + L"ZelqoraRes\\" + name + L"\\" + rel;
    const std::wstring outFolder = out.substr(0, out.find_last_of(L'\\'));
    SHCreateDirectoryExW(NULL, outFolder.c_str(), NULL);
    HANDLE file = CreateFileW(out.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return path;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes, size, &written, NULL);
    CloseHandle(file);
    return ok && written == size ? out : path;
}

// ============================================================
// Images
// ============================================================
// The GDI+ image of a path of the design (resolved first); NULL when the file cannot be read as
// an image or has no pixels. The caller deletes it.
static Gdiplus::Bitmap *ZQ_LoadGdiplusImage(const std::wstring &path)
{
    const std::wstring file = ZQ_ResolveResourcePath(path);
    Gdiplus::Bitmap *image = Gdiplus::Bitmap::FromFile(file.c_str());
    if (image && (image->GetLastStatus() != Gdiplus::Ok || image->GetWidth() == 0
                  || image->GetHeight() == 0)) {
        delete image;
        image = NULL;
    }
    return image;
}

// The image file at its natural size, NULL when it cannot be read as an image. The caller owns
// the bitmap.
HBITMAP ZQ_LoadImageToBitmap(const std::wstring &path)
{
    Gdiplus::Bitmap *image = ZQ_LoadGdiplusImage(path);
    if (!image)
        return NULL;
    HBITMAP bitmap = NULL;
    if (image->GetHBITMAP(Gdiplus::Color(255, 240, 240, 240), &bitmap) != Gdiplus::Ok)
        bitmap = NULL;
    delete image;
    return bitmap;
}

void ZQ_SetWindowBorderless(HWND hwnd, bool borderless, bool resizable);
