#pragma once

// The JSON form of a design component, shared by the design clipboard and the .zui design file.
// Numbers read from JSON come from other processes and foreign files: positions are clamped to
// ±32,767 and sizes to 1 … 32,767, as a Win32 window can hold them.

#include "buildrecords.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QVariant>

namespace DesignJson {

inline constexpr int maxCoordinate = 32767;

int clampedCoordinate(const QJsonValue &value, int fallback);
int clampedSize(const QJsonValue &value, int fallback);

} // namespace DesignJson

// One property value as JSON: null for an empty value, a font as its description text, anything
// else by Qt's conversion, and its text form where that conversion gives nothing (so no key is
// ever dropped).
QJsonValue designValueToJson(const QVariant &value);

// The clipboard's component object and back; the reader takes defaults for missing keys and keys
// of another type, and skips elements of "children" that are not objects.
QJsonObject designComponentToClipboardJson(const ZQ::DesignComponent &component);
ZQ::DesignComponent designComponentFromClipboardJson(const QJsonObject &object);
