// ============================================================
// Sound
// ============================================================
// A file that cannot be played gives false: without SND_NODEFAULT the system would play its
// default sound instead and report success.
bool ZQ_PlaySound(const std::wstring &path, bool async = true)
{
    const DWORD flags = SND_FILENAME | SND_NODEFAULT | (async ? SND_ASYNC : SND_SYNC);
    return PlaySoundW(path.c_str(), NULL, flags) != FALSE;
}

void ZQ_StopSound()
{
    PlaySoundW(NULL, NULL, 0);
}

void ZQ_Beep(int freq = 750, int duration = 300)
{
    Beep(static_cast<DWORD>(freq), static_cast<DWORD>(duration));
}

// ============================================================
// Registry
// ============================================================
// Registry views of the "Ex" functions: the 64-bit and the 32-bit view of a 64-bit Windows.
const int ZQ_REG_VIEW_DEFAULT = 0;
const int ZQ_REG_VIEW_WOW64_64 = KEY_WOW64_64KEY;
const int ZQ_REG_VIEW_WOW64_32 = KEY_WOW64_32KEY;

// The root of a location "ROOT\sub\key": the text before the first "\" (all of it without one)
// must be one of the root names exactly. Anything else is no root: reading "HKCUx\Software" or
// "HKEY_CURRENT_CONFIG\Software" as the current user's keys would write or delete keys the
// caller never named.
static HKEY _ZQ_ParseRegRoot(const std::wstring &path)
{
    const std::wstring root = path.substr(0, path.find(L'\\'));
    if (root == L"HKEY_LOCAL_MACHINE" || root == L"HKLM")
        return HKEY_LOCAL_MACHINE;
    if (root == L"HKEY_CURRENT_USER" || root == L"HKCU")
        return HKEY_CURRENT_USER;
    if (root == L"HKEY_CLASSES_ROOT" || root == L"HKCR")
        return HKEY_CLASSES_ROOT;
    if (root == L"HKEY_USERS" || root == L"HKU")
        return HKEY_USERS;
    return NULL;
}

// Everything after the first "\"; empty for a root alone.
static std::wstring _ZQ_ParseRegSubKey(const std::wstring &path)
{
    const size_t slash = path.find(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(slash + 1);
}

static REGSAM _ZQ_RegWow64ExtraSam(int viewFlags)
{
    if (viewFlags == KEY_WOW64_64KEY || viewFlags == KEY_WOW64_32KEY)
        return static_cast<REGSAM>(viewFlags);
    return 0;
}

static std::wstring _ZQ_RegReadIn(const std::wstring &path, const std::wstring &name,
                                  const std::wstring &defValue, REGSAM extraSam)
{
    const HKEY root = _ZQ_ParseRegRoot(path);
    if (!root)
        return defValue;
    HKEY key = NULL;
    if (RegOpenKeyExW(root, _ZQ_ParseRegSubKey(path).c_str(), 0, KEY_READ | extraSam, &key)
        != ERROR_SUCCESS)
        return defValue;
    std::vector<wchar_t> buffer(4096, L'\0');
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    const LONG status = RegQueryValueExW(key, name.c_str(), NULL, &type,
                                         reinterpret_cast<BYTE *>(buffer.data()), &bytes);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return defValue;
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // A value stored without its terminator ends at the byte count the system returned.
        const size_t count = (std::min)(static_cast<size_t>(bytes / sizeof(wchar_t)),
                                        buffer.size());
        std::wstring text(buffer.data(), count);
        const size_t zero = text.find(L'\0');
        if (zero != std::wstring::npos)
            text.resize(zero);
        return text;
    }
    if (type == REG_DWORD && bytes >= sizeof(DWORD)) {
        DWORD value = 0;
        memcpy(&value, buffer.data(), sizeof(DWORD));
        wchar_t number[16];
        swprintf(number, 16, L"%lu", static_cast<unsigned long>(value));
        return number;
    }
    return defValue;
}

static bool _ZQ_RegSetIn(const std::wstring &path, const std::wstring &name, DWORD type,
                         const BYTE *data, DWORD size, REGSAM extraSam)
{
    const HKEY root = _ZQ_ParseRegRoot(path);
    if (!root)
        return false;
    HKEY key = NULL;
    if (RegCreateKeyExW(root, _ZQ_ParseRegSubKey(path).c_str(), 0, NULL, REG_OPTION_NON_VOLATILE,
                        KEY_WRITE | extraSam, NULL, &key, NULL)
        != ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExW(key, name.c_str(), 0, type, data, size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

static bool _ZQ_RegWriteTextIn(const std::wstring &path, const std::wstring &name,
                               const std::wstring &value, REGSAM extraSam)
{
    return _ZQ_RegSetIn(path, name, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)), extraSam);
}

static bool _ZQ_RegWriteNumberIn(const std::wstring &path, const std::wstring &name, int value,
                                 REGSAM extraSam)
{
    const DWORD number = static_cast<DWORD>(value);
    return _ZQ_RegSetIn(path, name, REG_DWORD, reinterpret_cast<const BYTE *>(&number),
                        sizeof(number), extraSam);
}

std::wstring ZQ_RegRead(const std::wstring &path, const std::wstring &name,
                        const std::wstring &defValue = L"")
{
    return _ZQ_RegReadIn(path, name, defValue, 0);
}

std::wstring ZQ_RegReadEx(const std::wstring &path, const std::wstring &name,
                          const std::wstring &defValue, int viewFlags)
{
    return _ZQ_RegReadIn(path, name, defValue, _ZQ_RegWow64ExtraSam(viewFlags));
}

bool ZQ_RegWrite(const std::wstring &path, const std::wstring &name, const std::wstring &value)
{
    return _ZQ_RegWriteTextIn(path, name, value, 0);
}

bool ZQ_RegWrite(const std::wstring &path, const std::wstring &name, int value)
{
    return _ZQ_RegWriteNumberIn(path, name, value, 0);
}

bool ZQ_RegWriteExStr(const std::wstring &path, const std::wstring &name,
                      const std::wstring &value, int viewFlags)
{
    return _ZQ_RegWriteTextIn(path, name, value, _ZQ_RegWow64ExtraSam(viewFlags));
}

bool ZQ_RegWriteExInt(const std::wstring &path, const std::wstring &name, int value,
                      int viewFlags)
{
    return _ZQ_RegWriteNumberIn(path, name, value, _ZQ_RegWow64ExtraSam(viewFlags));
}

// With a name one value goes; without one the key and everything below it. A tree deletion
// needs a key below the root: a root alone ("HKCU", "HKCU\", "HKCU\\") would empty the hive.
bool ZQ_RegDelete(const std::wstring &path, const std::wstring &name = L"")
{
    const HKEY root = _ZQ_ParseRegRoot(path);
    if (!root)
        return false;
    std::wstring subKey = _ZQ_ParseRegSubKey(path);
    if (!name.empty()) {
        HKEY key = NULL;
        if (RegOpenKeyExW(root, subKey.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return false;
        const LONG status = RegDeleteValueW(key, name.c_str());
        RegCloseKey(key);
        return status == ERROR_SUCCESS;
    }
    const size_t first = subKey.find_first_not_of(L'\\');
    if (first == std::wstring::npos)
        return false;
    subKey = subKey.substr(first, subKey.find_last_not_of(L'\\') - first + 1);
    return RegDeleteTreeW(root, subKey.c_str()) == ERROR_SUCCESS;
}

bool ZQ_RegKeyExists(const std::wstring &path)
{
    const HKEY root = _ZQ_ParseRegRoot(path);
    if (!root)
        return false;
    HKEY key = NULL;
    if (RegOpenKeyExW(root, _ZQ_ParseRegSubKey(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}
