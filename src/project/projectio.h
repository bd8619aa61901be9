#pragma once

// Decoding and writing the files of a project folder (they are read with ZQ::readRegularFile).

#include <QByteArray>
#include <QString>

namespace ZQ {

// Decodes every byte as UTF-8 (a NUL byte is a character like any other, a leading byte-order
// mark stays U+FEFF); malformed sequences become replacement characters.
QString decodeUtf8KeepingBom(const QByteArray &bytes);

// Creates a new file with text (UTF-8, no byte-order mark, text mode). Never opens an existing
// entry, not even a dangling link. A write that fails half-way removes the file again. On
// failure returns false and sets *error to the file system's text.
bool writeNewTextFile(const QString &path, const QString &text, QString *error = nullptr);

} // namespace ZQ
