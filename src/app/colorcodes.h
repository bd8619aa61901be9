#pragma once

// What the colour picker shows for a colour: its codes, the Z++ value, the rule whether light or
// dark text reads better on it, and the list of recently used colours. Pure functions.

#include <QColor>
#include <QList>
#include <QString>

namespace ZQ {

QString colorHexCode(const QColor &color); // "#RRGGBB", upper-case
QString colorRgbText(const QColor &color); // "r, g, b"
QString colorQtExpression(const QColor &color); // "QColor(r, g, b)"
QString colorZppValue(const QColor &color); // "整数 颜色 = 0xRRGGBB"

// 299 × red + 587 × green + 114 × blue; from 129000 on dark text reads better.
int colorBrightness(const QColor &color);
bool prefersDarkText(const QColor &color);
QString contrastHintText(const QColor &color);
QString contrastHintStyleSheet(const QColor &color);

// The style of a recent-colour button: the colour, or the empty look for a free place.
QString recentColorButtonStyle(const QColor &color);
QString emptyRecentColorButtonStyle();

constexpr int kMaxRecentColors = 12;
// recent with color put first (as RGB): unchanged when it holds that colour already, the oldest
// dropped past kMaxRecentColors.
QList<QColor> withRecentColor(const QList<QColor> &recent, const QColor &color);

} // namespace ZQ
