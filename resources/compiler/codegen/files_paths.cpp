// ============================================================
// Path parts, file times and attributes
// ============================================================

// The name after the last separator; without withExt cut before its last ".".
std::wstring ZQ_GetFileName(const std::wstring &path, bool withExt = true)
{
    const std::wstring file = ZQ_NormalizePath(path);
    const size_t slash = file.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? file : file.substr(slash + 1);
    if (!withExt) {
        const size_t dot = name.find_last_of(L'.');
        if (dot != std::wstring::npos)
            name.erase(dot);
    }
    return name;
}

// The extension of the last path part (with its dot when withDot); empty when that part has no
// ".", even if a folder name has one.
std::wstring ZQ_GetFileExt(const std::wstring &path, bool withDot = false)
{
    const size_t slash = path.find_last_of(L"\\/");
    const size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return std::wstring();
    return path.substr(withDot ? dot : dot + 1);
}

// The folder part before the last separator; empty when there is none.
std::wstring ZQ_GetDirPath(const std::wstring &path)
{
    const std::wstring file = ZQ_NormalizePath(path);
    const size_t slash = file.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : file.substr(0, slash);
}

// p1 (normalised), "/" unless it is empty or ends with "\", then p2 as it is.
std::wstring ZQ_CombinePath(const std::wstring &p1, const std::wstring &p2)
{
    std::wstring out = ZQ_NormalizePath(p1);
    if (!out.empty() && out.back() != L'\\')
        out += L'/';
    return out + p2;
}

std::wstring ZQ_CombinePath(const std::wstring &p1, const std::wstring &p2, const std::wstring &p3)
{
    return ZQ_CombinePath(ZQ_CombinePath(p1, p2), p3);
}

std::wstring ZQ_CombinePath(const std::wstring &p1, const std::wstring &p2, const std::wstring &p3,
                            const std::wstring &p4)
{
    return ZQ_CombinePath(ZQ_CombinePath(p1, p2, p3), p4);
}

// A file time as local canonical date-time; empty when it cannot be converted.
static std::wstring ZQ_LocalFileTimeText(const FILETIME &utc)
{
    FILETIME local;
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st))
        return std::wstring();
    return ZQ_DateTimeText(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
}

// The last-write time; the format does not change the result.
std::wstring ZQ_GetFileModTime(const std::wstring &path,
                               const std::wstring &format = L"YYYY-MM-DD HH:mm:ss")
{
    (void)format;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(ZQ_NormalizePath(path).c_str(), GetFileExInfoStandard, &data))
        return std::wstring();
    return ZQ_LocalFileTimeText(data.ftLastWriteTime);
}

// The creation time; the format does not change the result.
std::wstring ZQ_GetFileCreateTime(const std::wstring &path,
                                  const std::wstring &format = L"YYYY-MM-DD HH:mm:ss")
{
    (void)format;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(ZQ_NormalizePath(path).c_str(), GetFileExInfoStandard, &data))
        return std::wstring();
    return ZQ_LocalFileTimeText(data.ftCreationTime);
}

// The attribute bits, -1 when the path does not exist.
int ZQ_GetFileAttr(const std::wstring &path)
{
    return static_cast<int>(GetFileAttributesW(ZQ_NormalizePath(path).c_str()));
}

static bool ZQ_HasFileAttribute(const std::wstring &path, DWORD bit)
{
    const DWORD attributes = GetFileAttributesW(ZQ_NormalizePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & bit);
}

static bool ZQ_SetFileAttribute(const std::wstring &path, DWORD bit, bool on)
{
    const std::wstring file = ZQ_NormalizePath(path);
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    return SetFileAttributesW(file.c_str(), on ? attributes | bit : attributes & ~bit) != FALSE;
}

bool ZQ_IsReadOnly(const std::wstring &path)
{
    return ZQ_HasFileAttribute(path, FILE_ATTRIBUTE_READONLY);
}

bool ZQ_IsHidden(const std::wstring &path)
{
    return ZQ_HasFileAttribute(path, FILE_ATTRIBUTE_HIDDEN);
}

bool ZQ_SetReadOnly(const std::wstring &path, bool readOnly)
{
    return ZQ_SetFileAttribute(path, FILE_ATTRIBUTE_READONLY, readOnly);
}

bool ZQ_SetHidden(const std::wstring &path, bool hidden)
{
    return ZQ_SetFileAttribute(path, FILE_ATTRIBUTE_HIDDEN, hidden);
}
