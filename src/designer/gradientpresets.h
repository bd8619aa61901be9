#pragma once

// The colour pairs of a label's "gradientPreset" in every designer: each preset is named after
// its pair's word ("蓝白渐变（垂直）" in the legacy designer; the native designer looks for the
// word anywhere in the text).

#include <QColor>

#include <array>

namespace ZQDesigner {

struct GradientColours
{
    const char *word; // UTF-8, "蓝白"
    QRgb start;
    QRgb end;
};

// The five pairs, in the order a text is searched for their words.
const std::array<GradientColours, 5> &gradientPresetColours();

} // namespace ZQDesigner
