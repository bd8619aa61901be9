#pragma once

// Which characters a Z++ name may hold, as the lexer reads names: the ASCII letters, digits and
// "_", and every character above U+007F except the full-width and mathematical marks that the
// lexer reads as operators (so "打开（" is the name 打开 followed by a parenthesis). Texts that
// become part of a name elsewhere (a menu item's event identifier is the tail of a handler's
// function name) are checked against the same rule.

#include <QChar>

namespace ZQ {

// Full-width and mathematical marks that end a name and are read as operators.
constexpr bool isWideOperatorChar(QChar c)
{
    switch (c.unicode()) {
    case 0x2260: // ≠
    case 0x2264: // ≤
    case 0x2265: // ≥
    case 0x2248: // ≈
    case 0x00D7: // ×
    case 0x00F7: // ÷
    case 0xFF01: // ！
    case 0xFF1D: // ＝
    case 0xFF08: // （
    case 0xFF09: // ）
    case 0xFF5B: // ｛
    case 0xFF5D: // ｝
    case 0x3010: // 【
    case 0x3011: // 】
    case 0xFF3B: // ［
    case 0xFF3D: // ］
    case 0xFF0C: // ，
    case 0xFF1B: // ；
    case 0xFF1A: // ：
    case 0x3002: // 。
        return true;
    default:
        return false;
    }
}

constexpr bool isZppNameChar(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80) {
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '_';
    }
    return !isWideOperatorChar(c);
}

} // namespace ZQ
