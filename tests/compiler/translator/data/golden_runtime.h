// The runtime names the golden statement texts use, declared just enough for a syntax check.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct ZQ_Any
{
    ZQ_Any() {}
    template<typename T>
    ZQ_Any(const T &) {}
    template<typename T>
    ZQ_Any &operator=(const T &) { return *this; }
    ZQ_Any &operator=(const ZQ_Any &) = default;
    ZQ_Any(const ZQ_Any &) = default;
};
ZQ_Any operator+(const ZQ_Any &, const ZQ_Any &);

using ZQ_Array2D = std::vector<std::vector<ZQ_Any>>;
using ZQ_Array3D = std::vector<std::vector<std::vector<ZQ_Any>>>;
struct ZQ_ByteArray {};
struct ZQ_TcpClass {};
struct ZQ_DragDropClass {};
struct ZQ_User__u5b66_u751f_t {};

int ZQ_ArrayLen(const std::vector<ZQ_Any> &array);
// Chosen when the array is itself an element, as zu_row is in the nested for-each text; a real
// std::vector matches the other overload exactly.
int ZQ_ArrayLen(const ZQ_Any &array);
ZQ_Any ZQ_ArrayGet(const std::vector<ZQ_Any> &array, intptr_t index);
ZQ_Any ZQ_ArrayGet(const ZQ_Any &array, intptr_t index);
ZQ_Any ZQ_NewDictAny();
ZQ_Any ZQ_ParseJsonToAny(const std::wstring &text);
