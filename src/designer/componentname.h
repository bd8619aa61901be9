#pragma once

// The rule every designer applies to a control's name, since the build takes that name for a
// variable of the generated code.

#include <QString>

namespace ZQDesigner {

// True when the text, trimmed, is exactly one Z++ identifier and no keyword of the language.
bool isValidComponentName(const QString &name);

} // namespace ZQDesigner
