#pragma once

// Turning Z++ names into C++ identifiers and handle-variable names, and user text into wide
// string literals. Stateless free functions that every generator calls: a name must come out
// the same wherever it is formed (a declaration, an expression, an event handler, a control
// table), so nothing else may form these names.

#include "buildrecords.h"

#include <QString>

// A C++ identifier for a name: after NFC composition, ASCII letters, digits and "_" stay, every
// other letter or number becomes "_u" and four lower-case hex digits of its code unit, anything
// else (punctuation, symbols, each half of a surrogate pair) one "_". "unnamed" for an empty
// result. A result that would begin with a digit or be a C++ keyword gets a leading "_" ("1abc"
// gives "_1abc", "new" gives "_new"), so that it compiles.
QString sanitizeIdentifier(const QString &name);
// The name itself when it is empty or all ASCII; else sanitizeIdentifier. Used for members of
// library objects, written after the object and a dot.
QString sanitizeNonAsciiIdentifier(const QString &name);

// The handle variable of a main-window control: "hwnd" + name when the (sanitised) name begins
// with "_", else "hwnd_" + name.
QString controlHandleName(const QString &controlName);
// The handle variable of a control of another window: "hwnd_" + window + "_" + control, each
// without one leading "_".
QString subWindowControlHandleName(const QString &windowName, const QString &controlName);

// Whether the component sits on a page of a tab control (its "_parentTabWidget" is not blank).
bool designComponentOnTabPage(const ZQ::DesignComponent &component);

// Replaces decimal and hexadecimal numeric character references (&#65; &#x4E2D;); everything
// else, named references included, stays as written.
QString decodeNumericCharacterReferences(const QString &text);
// The body of a wide literal (no prefix, no quotes) for a design text: references decoded,
// backslash, quote, line feed and carriage return escaped, tabs kept.
QString escapeWideText(const QString &text);
// A complete wide literal L"..." for a text, taken as it is.
QString toWideStringLiteral(const QString &text);

// The window-style flags of a multi-line text box from its design properties, each preceded by
// " | ".
QString editControlStyleFlags(const ZQ::DesignComponent &component);
