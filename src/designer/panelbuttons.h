#pragma once

// The small buttons of the designers' property panels ("…", "×", "默认"): as wide as their text
// in the panel's font plus a little room, whatever padding the application's style sheet gives
// push buttons (its 16 px at each side left "…" in a 24 px button as "..", and pushed the
// native panel's rows past the dock's width).

#include <QString>

class QPushButton;
class QWidget;

namespace ZQDesigner {

// A push button of that text with a padding of a few pixels, at least leastWidth wide and wide
// enough for its text, fitted again whenever its font changes (a row joins the panel, whose
// font is larger, after it was made).
QPushButton *panelButton(const QString &text, QWidget *parent, int leastWidth = 0);

} // namespace ZQDesigner
