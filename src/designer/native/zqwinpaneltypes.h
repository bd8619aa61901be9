#pragma once

// Sets of control types (a bit per ZQWinControlType) for the property panel's tables.

#include <initializer_list>

namespace ZQWinPanelTypes {

constexpr unsigned of(std::initializer_list<int> types)
{
    unsigned bits = 0;
    for (int type : types)
        bits |= 1u << type;
    return bits;
}
constexpr unsigned range(int first, int last)
{
    unsigned bits = 0;
    for (int type = first; type <= last; ++type)
        bits |= 1u << type;
    return bits;
}
constexpr unsigned all = range(0, 10);
constexpr bool has(unsigned types, int type)
{
    return type >= 0 && type <= 10 && (types & (1u << type)) != 0;
}

} // namespace ZQWinPanelTypes
