#pragma once

// Output conversions of argument texts.

#include <QString>
#include <QStringList>

// The argument text, or the text cast to a 64-bit integer when all of it (inside the parentheses
// that enclose all of it) is one call of the runtime's integer-returning functions.
QString integerOutputCast(const QString &text);
// Replaces each of the first `count` texts by "ZQ_ToOutputStr(" + integerOutputCast(text) + ")".
void wrapOutputArguments(QStringList &texts, int count);
