#pragma once

// The named gradients a label's "gradientPreset" offers. A preset replaces both background
// colours and the direction; the designer's preview and the generated program read the same
// table.

#include <QString>

namespace ZQ {

struct LabelGradient
{
    unsigned start = 0; // 0xRRGGBB
    unsigned end = 0; // 0xRRGGBB
    bool vertical = false;
};

// The preset of that name; false for "无" and every name outside the table.
bool labelGradientPreset(const QString &name, LabelGradient *gradient);

// The native designer's reading: the first preset whose colour word the text holds, vertical
// when the text says "垂直"; false when it holds none.
bool labelGradientWithin(const QString &text, LabelGradient *gradient);

} // namespace ZQ
