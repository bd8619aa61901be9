#pragma once

// What the window-handle viewer shows and copies: the reading of a typed handle and the texts
// made from a window's fields. Pure functions, safe from any thread.

#include "windowlist.h"

#include <QString>

namespace ZQ {

// Reads text (surrounding white space ignored) as an unsigned hexadecimal number with an
// optional "0x" or "0X" and digits of either case. False for anything else: no digits, another
// character, a sign, more than 64 bits.
bool parseWindowHandle(const QString &text, quint64 *handle);

// "0x" + the handle in lower-case hexadecimal, at least eight digits (0x00001a2c).
QString windowHandleText(quint64 handle);
// The title, or "(无标题)" for a window without one (tree rows and status lines).
QString shownWindowTitle(const QString &title);
// "%1 (PID: %2)".
QString windowProcessText(const ZQPlatform::WindowInfo &window);
// "(%1, %2) %3 x %4": left and top edge, width and height.
QString windowRectText(const ZQPlatform::WindowInfo &window);

// text as the inside of a Z++ string literal: "\" as "\\", a double quote as \", a line feed as
// \n, a tab as \t; a carriage return is dropped (Z++ strings know no \r).
QString zppStringText(const QString &text);
// The nine Z++ declarations "// 窗口信息", 窗口句柄 ... 窗口高 of the window, each line ending
// with a line break; the texts are written as Z++ strings.
QString zppWindowBlock(const ZQPlatform::WindowInfo &window);

} // namespace ZQ
