// ============================================================
// Files and folders
// ============================================================
// Folder walks never descend into a reparse point (a folder link or junction): a link may lead
// outside the tree or back into it.

bool ZQ_DeleteFile(const std::wstring &path)
{
    return DeleteFileW(ZQ_NormalizePath(path).c_str()) != FALSE;
}

bool ZQ_CopyFile(const std::wstring &src, const std::wstring &dst, bool overwrite = true)
{
    return CopyFileW(ZQ_NormalizePath(src).c_str(), ZQ_NormalizePath(dst).c_str(),
                     overwrite ? FALSE : TRUE)
        != FALSE;
}

bool ZQ_MoveFile(const std::wstring &src, const std::wstring &dst, bool overwrite = false)
{
    DWORD flags = MOVEFILE_COPY_ALLOWED;
    if (overwrite)
        flags |= MOVEFILE_REPLACE_EXISTING;
    return MoveFileExW(ZQ_NormalizePath(src).c_str(), ZQ_NormalizePath(dst).c_str(), flags)
        != FALSE;
}

// Renames within the file's folder. A new name that holds a separator, a drive colon or ".."
// would move the file elsewhere: refused.
bool ZQ_RenameFile(const std::wstring &path, const std::wstring &newName)
{
    if (newName.empty() || newName.find_first_of(L"\\/:") != std::wstring::npos
        || newName.find(L"..") != std::wstring::npos)
        return false;
    const std::wstring from = ZQ_NormalizePath(path);
    const size_t slash = from.find_last_of(L'\\');
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : from.substr(0, slash + 1);
    return MoveFileW(from.c_str(), (folder + newName).c_str()) != FALSE;
}

// The size in bytes, -1 when the path is no readable file.
long long ZQ_FileSize(const std::wstring &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(ZQ_NormalizePath(path).c_str(), GetFileExInfoStandard, &data)
        || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    return static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32)
                                  | data.nFileSizeLow);
}

bool ZQ_DirExists(const std::wstring &path)
{
    const DWORD attributes = GetFileAttributesW(ZQ_NormalizePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// recursive creates every missing level.
bool ZQ_CreateDir(const std::wstring &path, bool recursive = true)
{
    const std::wstring dir = ZQ_NormalizePath(path);
    if (dir.empty())
        return false;
    if (!recursive)
        return CreateDirectoryW(dir.c_str(), NULL) != FALSE;
    for (size_t i = 0; i < dir.size(); ++i) {
        if (dir[i] != L'\\' && i + 1 != dir.size())
            continue;
        const std::wstring prefix = dir.substr(0, dir[i] == L'\\' ? i : i + 1);
        if (!prefix.empty() && prefix.back() != L':')
            CreateDirectoryW(prefix.c_str(), NULL);
    }
    return ZQ_DirExists(dir);
}

static bool ZQ_IsDotEntry(const wchar_t *name)
{
    return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0;
}

// Removes a folder link itself. Under wine that cannot be done: its RemoveDirectoryW deletes the
// folder the link leads to (when empty) and keeps the link, so there the link stays and the
// removal fails.
static bool ZQ_RemoveLink(const std::wstring &path)
{
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")
        != NULL;
    return !wine && RemoveDirectoryW(path.c_str()) != FALSE;
}

static bool ZQ_DeleteTree(const std::wstring &dir)
{
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (ZQ_IsDotEntry(entry.cFileName))
                continue;
            const std::wstring child = dir + L"\\" + entry.cFileName;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    ZQ_RemoveLink(child);
                else
                    DeleteFileW(child.c_str());
            } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                ZQ_DeleteTree(child);
            } else {
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    return RemoveDirectoryW(dir.c_str()) != FALSE;
}

// Without recursive only an empty folder goes. With it the contents go first; a folder link
// inside is removed itself, never what it leads to, and a link given as the path is only
// unlinked.
bool ZQ_DeleteDir(const std::wstring &path, bool recursive = false)
{
    std::wstring dir = ZQ_NormalizePath(path);
    while (dir.size() > 1 && dir.back() == L'\\' && dir[dir.size() - 2] != L':')
        dir.pop_back();
    if (dir.empty())
        return false;
    if (!recursive)
        return RemoveDirectoryW(dir.c_str()) != FALSE;
    const DWORD attributes = GetFileAttributesW(dir.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return ZQ_RemoveLink(dir);
    return ZQ_DeleteTree(dir);
}

// The files of dir matching filter ("*.*" when empty), bare names or, with fullPath, folder plus
// name; with recursive the files of the sub-folders follow, listed the same way.
std::vector<ZQ_Any> ZQ_GetFileList(const std::wstring &dir, const std::wstring &filter = L"*.*",
                                   bool recursive = false, bool fullPath = false)
{
    std::vector<ZQ_Any> files;
    std::wstring folder = ZQ_NormalizePath(dir);
    if (folder.empty())
        return files;
    if (folder.back() != L'\\')
        folder += L'\\';
    const std::wstring pattern = filter.empty() ? std::wstring(L"*.*") : filter;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + pattern).c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                files.push_back(
                    ZQ_Any(fullPath ? folder + entry.cFileName : std::wstring(entry.cFileName)));
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    if (!recursive)
        return files;
    find = FindFirstFileW((folder + L"*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                && !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                && !ZQ_IsDotEntry(entry.cFileName)) {
                const std::vector<ZQ_Any> inner
                    = ZQ_GetFileList(folder + entry.cFileName, pattern, true, fullPath);
                files.insert(files.end(), inner.begin(), inner.end());
            }
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    return files;
}

// The sub-folders of dir in the system's order; with recursive each is followed at once by its
// own list. Folder links are listed but not entered.
std::vector<ZQ_Any> ZQ_GetDirList(const std::wstring &dir, bool recursive = false,
                                  bool fullPath = false)
{
    std::vector<ZQ_Any> dirs;
    std::wstring folder = ZQ_NormalizePath(dir);
    if (folder.empty())
        return dirs;
    if (folder.back() != L'\\')
        folder += L'\\';
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return dirs;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || ZQ_IsDotEntry(entry.cFileName))
            continue;
        dirs.push_back(ZQ_Any(fullPath ? folder + entry.cFileName : std::wstring(entry.cFileName)));
        if (recursive && !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            const std::vector<ZQ_Any> inner = ZQ_GetDirList(folder + entry.cFileName, true, fullPath);
            dirs.insert(dirs.end(), inner.begin(), inner.end());
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return dirs;
}

std::wstring ZQ_GetCurrentDir()
{
    const DWORD length = GetCurrentDirectoryW(0, NULL);
    if (length == 0)
        return std::wstring();
    std::wstring dir(length, L'\0');
    const DWORD got = GetCurrentDirectoryW(length, &dir[0]);
    if (got == 0 || got >= length)
        return std::wstring();
    dir.resize(got);
    return ZQ_NormalizePath(dir);
}

bool ZQ_SetCurrentDir(const std::wstring &path)
{
    return SetCurrentDirectoryW(ZQ_NormalizePath(path).c_str()) != FALSE;
}

// The executable's folder, without a trailing separator.
std::wstring ZQ_GetAppDir()
{
    return ZQ_NormalizePath(ZQ_ExecutableFolder());
}

// The executable's full path.
std::wstring ZQ_GetAppPath()
{
    return ZQ_ExecutablePath();
}

// The temporary folder, ending with "\".
std::wstring ZQ_GetTempDir()
{
    wchar_t buffer[MAX_PATH + 1] = {0};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH)
        return std::wstring();
    return ZQ_NormalizePath(buffer);
}

static std::wstring ZQ_SpecialFolder(int csidl)
{
    wchar_t buffer[MAX_PATH] = {0};
    if (FAILED(SHGetFolderPathW(NULL, csidl, NULL, 0, buffer)))
        return std::wstring();
    return ZQ_NormalizePath(buffer);
}

std::wstring ZQ_GetDesktopPath()
{
    return ZQ_SpecialFolder(CSIDL_DESKTOP);
}

std::wstring ZQ_GetDocumentsPath()
{
    return ZQ_SpecialFolder(CSIDL_PERSONAL);
}

std::wstring ZQ_GetMusicPath()
{
    return ZQ_SpecialFolder(CSIDL_MYMUSIC);
}

std::wstring ZQ_GetPicturesPath()
{
    return ZQ_SpecialFolder(CSIDL_MYPICTURES);
}

std::wstring ZQ_GetVideosPath()
{
    return ZQ_SpecialFolder(CSIDL_MYVIDEO);
}

std::wstring ZQ_GetUserDir()
{
    return ZQ_SpecialFolder(CSIDL_PROFILE);
}

// The Downloads known folder; where the system has none, the profile's "Downloads".
std::wstring ZQ_GetDownloadsPath()
{
    typedef HRESULT(WINAPI * KnownFolderFn)(REFGUID, DWORD, HANDLE, PWSTR *);
    static const GUID downloads
        = {0x374DE290, 0x123F, 0x4565, {0x91, 0x64, 0x39, 0xC4, 0x92, 0x5E, 0x46, 0x7B}};
    if (HMODULE shell = GetModuleHandleW(L"shell32.dll")) {
        const KnownFolderFn known = reinterpret_cast<KnownFolderFn>(
            reinterpret_cast<void *>(GetProcAddress(shell, "SHGetKnownFolderPath")));
        PWSTR path = NULL;
        if (known && SUCCEEDED(known(downloads, 0, NULL, &path)) && path) {
            const std::wstring result = ZQ_NormalizePath(path);
            CoTaskMemFree(path);
            return result;
        }
        if (path)
            CoTaskMemFree(path);
    }
    const std::wstring profile = ZQ_GetUserDir();
    return profile.empty() ? std::wstring() : profile + L"\\Downloads";
}

std::wstring ZQ_GetSystemDir()
{
    wchar_t buffer[MAX_PATH] = {0};
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return std::wstring();
    return ZQ_NormalizePath(buffer);
}
