// [section 19] setting and appending control text: not written yet

// ---------- Path normalisation ----------
// A design path (":/...") resolved to a real file, then every "/" turned into "\".
std::wstring ZQ_NormalizePath(const std::wstring &path)
{
    std::wstring out = ZQ_ResolveResourcePath(path);
    std::replace(out.begin(), out.end(), L'/', L'\\');
    return out;
}
