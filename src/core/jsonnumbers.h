#pragma once

// Numbers read from JSON files written by hand or by other programs.

#include <QJsonValue>

namespace ZQ {

// A JSON number that is a whole number within int; the fallback for anything else (a text, a
// fraction, an infinite or too large number, a missing value).
int wholeJsonNumber(const QJsonValue &value, int fallback);

} // namespace ZQ
