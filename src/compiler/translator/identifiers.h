#pragma once

// Turning Z++ names into C++ identifiers and handle-variable names, and user text into wide
// string literals. Stateless free functions that every generator calls: a name must come out
// the same wherever it is formed (a declaration, an expression, an event handler, a control
// table), so nothing else may form these names.

#include "buildrecords.h"

#include <QString>

// The C++ identifier of a user's name, one-to-one and as written (no Unicode normalisation: the
// checks hold names that differ only in their normal form apart): ASCII letters and
// digits stay, "_" stays unless "u" or "U" follows it, a code point beyond the basic plane
// becomes "_U" and its eight lower-case hex digits, every other code unit (punctuation, symbols,
// ideographs) "_u" and four; a result that does not begin with such an escape gets the prefix
// "zu_". So "按钮1" gives "_u6309_u94ae1", "time" gives "zu_time", "按钮1.单击" and "按钮1_单击"
// differ, and no user name equals a name of the C, C++ and Windows headers, their macros or the
// runtime, a keyword, or a generated name (each of those begins otherwise). "unnamed" for an
// empty name.
QString sanitizeIdentifier(const QString &name);
// The user's name that sanitizeIdentifier wrote as this identifier; empty for every other
// identifier (a runtime or header name, a generated one, a spelling sanitizeIdentifier does
// not write).
QString userNameOfIdentifier(const QString &identifier);
// Whether the text is an ASCII C++ name: letters, digits and "_", not beginning with a digit.
bool isCppIdentifier(const QString &text);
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
