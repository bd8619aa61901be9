#include "labelgradients.h"

namespace ZQ {

namespace {

struct PresetPair
{
    const char *word; // UTF-8, "蓝白"
    unsigned start; // 0xRRGGBB
    unsigned end;
};

// In the order a text is searched for their words.
constexpr PresetPair pairs[] = {
    {"蓝白", 0x4169E1, 0xFFFFFF}, {"红橙", 0xFF4500, 0xFFA500}, {"绿青", 0x32CD32, 0x00CED1},
    {"紫粉", 0x9370DB, 0xFF69B4}, {"灰白", 0x808080, 0xFFFFFF},
};

} // namespace

bool labelGradientPreset(const QString &name, LabelGradient *gradient)
{
    for (const PresetPair &pair : pairs) {
        const QString word = QString::fromUtf8(pair.word);
        for (const bool vertical : {false, true}) {
            const QString suffix
                = vertical ? QStringLiteral("渐变（垂直）") : QStringLiteral("渐变（水平）");
            if (name == word + suffix) {
                *gradient = {pair.start, pair.end, vertical};
                return true;
            }
        }
    }
    return false;
}

bool labelGradientWithin(const QString &text, LabelGradient *gradient)
{
    for (const PresetPair &pair : pairs) {
        if (text.contains(QString::fromUtf8(pair.word))) {
            *gradient = {pair.start, pair.end, text.contains(QStringLiteral("垂直"))};
            return true;
        }
    }
    return false;
}

} // namespace ZQ
