/*
 * Keeps the preset table in a function-local static, built on the first call, so callers share one
 * array by reference for the program's lifetime.
 */
#include "gradientpresets.h"

namespace ZQDesigner {

const std::array<GradientColours, 5> &gradientPresetColours()
{
    static const std::array<GradientColours, 5> pairs = {{
        {"蓝白", qRgb(65, 105, 225), qRgb(255, 255, 255)},
        {"红橙", qRgb(255, 69, 0), qRgb(255, 165, 0)},
        {"绿青", qRgb(50, 205, 50), qRgb(0, 206, 209)},
        {"紫粉", qRgb(147, 112, 219), qRgb(255, 105, 180)},
        {"灰白", qRgb(128, 128, 128), qRgb(255, 255, 255)},
    }};
    return pairs;
}

} // namespace ZQDesigner
