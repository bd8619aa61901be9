#pragma once

// Decoding what child processes (tool-chain steps, built programs) write. Tools print UTF-8 when
// they can; older Windows tools print in the system's 8-bit code page (GBK on a Chinese
// system), so bytes that are not valid UTF-8 are read in that code page instead.

#include <QByteArray>
#include <QString>

class QTextCodec;

namespace ZQPlatform {

// The bytes as UTF-8 when they are valid UTF-8 (a U+FFFD written by the tool itself included),
// else in the local 8-bit code page. A leading byte-order mark is dropped.
QString decodeProcessOutput(const QByteArray &bytes);

// The local 8-bit code page: the system's ANSI code page on Windows, the locale's elsewhere.
QTextCodec *localCodePage();

// Makes localCodePage() return `codec` (for tests on a UTF-8 host); null restores the system's.
void setLocalCodePageForTests(QTextCodec *codec);

} // namespace ZQPlatform
