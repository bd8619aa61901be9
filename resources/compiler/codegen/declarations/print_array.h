// __DA_ZOR_PRINT_ARRAY_DECL__
void ZQ_Print(const std::wstring&);
void ZQ_Print(const std::string&);
void ZQ_Print(long long);
// On 64-bit Windows std::intptr_t is long long, so this repeats the declaration above; in a 32-bit
// build it is int and gives int arguments an exact match.
void ZQ_Print(std::intptr_t);
void ZQ_Print(unsigned long long);
void ZQ_Print(unsigned long);
void ZQ_Print(unsigned int);
void ZQ_Print(double);
void ZQ_Print(bool);
// Without this overload a window handle would fit the bool one, because pointers convert to bool.
void ZQ_Print(HWND);
void ZQ_Print(const ZQ_ByteArray&);
void ZQ_Print(const ZQ_Any&);
std::wstring ZQ_ToOutputStr(const std::wstring&);
std::wstring ZQ_ToOutputStr(const std::string&);
std::wstring ZQ_ToOutputStr(const char*);
std::wstring ZQ_ToOutputStr(const wchar_t*);
std::wstring ZQ_ToOutputStr(const ZQ_ByteArray&);
template<typename T>
std::wstring ZQ_ToOutputStr(const T& v);
// Preferred over the template below when both arguments are already std::wstring, so they are
// joined without passing through ZQ_ToOutputStr.
inline void ZQ_Print(const std::wstring& a1, const std::wstring& a2) { ZQ_Print(a1 + L" " + a2); }
// Takes two or more arguments of mixed types, turns each into text and prints them as one string
// with single spaces between them.
template<typename T1, typename T2, typename... Args>
inline void ZQ_Print(const T1& a1, const T2& a2, const Args&... rest) {
    std::wstring out = ZQ_ToOutputStr(a1) + L" " + ZQ_ToOutputStr(a2);
    // The braced list evaluates its elements from left to right, which keeps the arguments in
    // order. The leading 0 keeps the array from being empty when there are only two arguments.
    int _zq_dummy[] = {0, (out += L" " + ZQ_ToOutputStr(rest), 0)...};
    (void)_zq_dummy;
    // One std::wstring argument selects the plain overload, so the template does not call itself
    // again.
    ZQ_Print(out);
}
ZQ_Any ZQ_ArrayGet(const std::vector<ZQ_Any>& arr, int index);
ZQ_Any ZQ_ArrayGet(const std::vector<ZQ_Any>& arr, int index, const ZQ_Any& defaultVal);
ZQ_Any ZQ_ArrayGet(const std::wstring& str, int index);
ZQ_Any ZQ_ArrayGet(const ZQ_Any& val, int index);
void ZQ_ArrayPush(std::vector<ZQ_Any>& arr, const ZQ_Any& val);
// Each number of values up to ten has its own overload; a longer list has to be pushed in several
// calls.
void ZQ_ArrayPush(std::vector<ZQ_Any>& arr, const ZQ_Any& v1, const ZQ_Any& v2);
void ZQ_ArrayPush(std::vector<ZQ_Any>& arr, const ZQ_Any& v1, const ZQ_Any& v2, const ZQ_Any& v3);
void ZQ_ArrayPush(std::vector<ZQ_Any>& arr, const ZQ_Any& v1, const ZQ_Any& v2, const ZQ_Any& v3, const ZQ_Any& v4);
void ZQ_ArrayPush(std::vector<ZQ_Any>& arr, const ZQ_Any& v1, const ZQ_Any& v2, const ZQ_Any& v3, const ZQ_Any& v4, const ZQ_Any& v5);
void ZQ_ArrayPush(std::vector<ZQ_Any>& arr, const ZQ_Any& v1, const ZQ_Any& v2, const ZQ_Any& v3, const ZQ_Any& v4, const ZQ_Any& v5, const ZQ_Any& v6);
void ZQ_ArrayPush(std::vector<ZQ_Any>& arr, const ZQ_Any& v1, const ZQ_Any& v2, const ZQ_Any& v3, const ZQ_Any& v4, const ZQ_Any& v5, const ZQ_Any& v6, const ZQ_Any& v7);
void ZQ_ArrayPush(std::vector<ZQ_Any>& arr, const ZQ_Any& v1, const ZQ_Any& v2, const ZQ_Any& v3, const ZQ_Any& v4, const ZQ_Any& v5, const ZQ_Any& v6, const ZQ_Any& v7, const ZQ_Any& v8);
void ZQ_ArrayPush(std::vector<ZQ_Any>& arr, const ZQ_Any& v1, const ZQ_Any& v2, const ZQ_Any& v3, const ZQ_Any& v4, const ZQ_Any& v5, const ZQ_Any& v6, const ZQ_Any& v7, const ZQ_Any& v8, const ZQ_Any& v9);
void ZQ_ArrayPush(std::vector<ZQ_Any>& arr, const ZQ_Any& v1, const ZQ_Any& v2, const ZQ_Any& v3, const ZQ_Any& v4, const ZQ_Any& v5, const ZQ_Any& v6, const ZQ_Any& v7, const ZQ_Any& v8, const ZQ_Any& v9, const ZQ_Any& v10);
void ZQ_SetCheckBoxThreeState(HWND hwnd, bool enable);
bool ZQ_IsCheckBoxThreeState(HWND hwnd);
