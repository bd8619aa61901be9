#pragma once

// The project file (".zqproj"): a UTF-8 JSON object, written indented with four spaces, keys in
// ascending order and a final line feed. Reading accepts every object and fills what is missing
// or of another type with its default.

#include "projectinfo.h"

#include <QByteArray>
#include <QJsonObject>

namespace ZQ {

// The object written for a record (every field but path).
QJsonObject projectToJson(const ProjectInfo &info);

// The bytes of the project file for a record.
QByteArray projectFileBytes(const ProjectInfo &info);

// The record read from a project file's object; path stays empty. A missing "compiler" reads as
// the tool chain this host builds with. The window lists fall back on the older "uiFiles", and
// a "win32" back-end is inferred from the window files' extensions.
ProjectInfo projectFromJson(const QJsonObject &object);

// The extension of window design files for a back-end: ".xml" for "dezu" and "d2dwin", ".zqwin"
// for "zqwin", ".zui" for any other value.
QString windowFileExtension(const QString &uiBackend);

} // namespace ZQ
