/*
 * Turns bytes into wide text, one wchar_t per char; the macro keeps the helpers from being defined
 * twice in one translation unit.
 */
#ifndef ZQ_ENCODING_FUNCS_DEFINED
#define ZQ_ENCODING_FUNCS_DEFINED
static std::wstring Utf8ToWide(const std::string &s) {
    if (s.empty()) { return std::wstring(); }
    return std::wstring(s.begin(), s.end());
}
static std::string WideToUtf8(const std::wstring &w);
#endif
class ZQ_HttpClass {
public:
    std::wstring get(const std::string &body) { return ZQ_HTTP_Utf8ToWide(body) + Utf8ToWide(body); }
};
