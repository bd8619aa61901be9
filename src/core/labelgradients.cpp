#include "labelgradients.h"

namespace ZQ {

namespace {

struct Preset
{
    const char *name;
    LabelGradient gradient;
};

constexpr Preset presets[] = {
    {"蓝白渐变（水平）", {0x4169E1, 0xFFFFFF, false}},
    {"蓝白渐变（垂直）", {0x4169E1, 0xFFFFFF, true}},
    {"红橙渐变（水平）", {0xFF4500, 0xFFA500, false}},
    {"红橙渐变（垂直）", {0xFF4500, 0xFFA500, true}},
    {"绿青渐变（水平）", {0x32CD32, 0x00CED1, false}},
    {"绿青渐变（垂直）", {0x32CD32, 0x00CED1, true}},
    {"紫粉渐变（水平）", {0x9370DB, 0xFF69B4, false}},
    {"紫粉渐变（垂直）", {0x9370DB, 0xFF69B4, true}},
    {"灰白渐变（水平）", {0x808080, 0xFFFFFF, false}},
    {"灰白渐变（垂直）", {0x808080, 0xFFFFFF, true}},
};

} // namespace

bool labelGradientPreset(const QString &name, LabelGradient *gradient)
{
    for (const Preset &preset : presets) {
        if (name == QString::fromUtf8(preset.name)) {
            *gradient = preset.gradient;
            return true;
        }
    }
    return false;
}

} // namespace ZQ
