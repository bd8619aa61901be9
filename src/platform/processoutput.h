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

// The output of one channel of a running program, decoded as one stream: a pipe read may end
// inside a character, whose first bytes then wait for the rest instead of being decoded (and
// lost) on their own. Lines are not waited for: a prompt without a line feed shows at once.
class ProcessOutputStream
{
public:
    // The text of the bytes so far, up to the last complete UTF-8 character.
    QString take(const QByteArray &bytes);
    // The rest, decoded as it is; empties the stream.
    QString flush();

private:
    QByteArray m_pending;
};

// The local 8-bit code page: the system's ANSI code page on Windows, the locale's elsewhere.
QTextCodec *localCodePage();

// Makes localCodePage() return `codec` (for tests on a UTF-8 host); null restores the system's.
void setLocalCodePageForTests(QTextCodec *codec);

} // namespace ZQPlatform
