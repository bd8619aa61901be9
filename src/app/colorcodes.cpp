#include "colorcodes.h"

namespace ZQ {

namespace {
constexpr int kDarkTextBrightness = 129000;
}

QString colorHexCode(const QColor &color)
{
    return QStringLiteral("#%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString colorRgbText(const QColor &color)
{
    return QStringLiteral("%1, %2, %3").arg(color.red()).arg(color.green()).arg(color.blue());
}

QString colorQtExpression(const QColor &color)
{
    return QStringLiteral("QColor(%1)").arg(colorRgbText(color));
}

QString colorZppValue(const QColor &color)
{
    return QStringLiteral("整数 颜色 = 0x") + colorHexCode(color).mid(1);
}

int colorBrightness(const QColor &color)
{
    return 299 * color.red() + 587 * color.green() + 114 * color.blue();
}

bool prefersDarkText(const QColor &color)
{
    return colorBrightness(color) >= kDarkTextBrightness;
}

QString contrastHintText(const QColor &color)
{
    return prefersDarkText(color) ? QStringLiteral("文字对比度: 深色文字更清楚")
                                  : QStringLiteral("文字对比度: 浅色文字更清楚");
}

QString contrastHintStyleSheet(const QColor &color)
{
    // Dark text on a light ground of its own: the dialog's dark ground hid it.
    return prefersDarkText(color) ? QStringLiteral("color: #333; background-color: #f0f0f0;")
                                  : QStringLiteral("color: #fff; background-color: #333;");
}

QString recentColorButtonStyle(const QColor &color)
{
    return QStringLiteral("background-color: %1; border: 1px solid #999;")
        .arg(color.name(QColor::HexRgb));
}

QString emptyRecentColorButtonStyle()
{
    return QStringLiteral("background-color: #f0f0f0; border: 1px solid #ccc;");
}

QList<QColor> withRecentColor(const QList<QColor> &recent, const QColor &color)
{
    // By value: a colour set through the HSV editors equals the same colour set as RGB.
    const QRgb value = color.rgba();
    for (const QColor &held : recent) {
        if (held.rgba() == value)
            return recent;
    }
    QList<QColor> out = recent;
    out.prepend(color.toRgb());
    while (out.size() > kMaxRecentColors)
        out.removeLast();
    return out;
}

} // namespace ZQ
