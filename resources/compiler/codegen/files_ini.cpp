// ============================================================
// Configuration (INI) file sections
// ============================================================

// Whether the file has a section of that name (compared without regard to case, as the profile
// functions compare). The names come from GetPrivateProfileSectionNamesW, read again with a
// larger buffer while they may have been cut.
bool ZQ_IniSectionExists(const std::wstring &filePath, const std::wstring &section)
{
    if (section.empty() || GetFileAttributesW(filePath.c_str()) == INVALID_FILE_ATTRIBUTES)
        return false;
    std::vector<wchar_t> names(4096);
    for (;;) {
        const DWORD length = GetPrivateProfileSectionNamesW(
            names.data(), static_cast<DWORD>(names.size()), filePath.c_str());
        if (length + 2 < names.size())
            break;
        if (names.size() >= (1u << 24))
            break;
        names.resize(names.size() * 4);
    }
    for (const wchar_t *name = names.data(); *name; name += wcslen(name) + 1) {
        if (CompareStringOrdinal(name, -1, section.c_str(), -1, TRUE) == CSTR_EQUAL)
            return true;
    }
    return false;
}
