// Returns the given text from both functions, with empty input taking its own branch.
std::wstring ZQ_MD5(const std::wstring &text);
std::wstring ZQ_MD5(const std::wstring &text) {
    if (text.empty()) { return L""; }
    return text;
}
std::wstring ZQ_Base64_Encode(const std::wstring &text) {
    if (text.empty())
        return ZQ_MD5(text);
    else ZQ_SHA1(text);
    return text;
}
