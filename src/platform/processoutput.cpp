#include "processoutput.h"

#include <QTextCodec>

#include <atomic>

namespace ZQPlatform {

namespace {

std::atomic<QTextCodec *> &codePageOverride()
{
    static std::atomic<QTextCodec *> codec {nullptr};
    return codec;
}

} // namespace

QTextCodec *localCodePage()
{
    QTextCodec *codec = codePageOverride().load();
    return codec ? codec : QTextCodec::codecForLocale();
}

void setLocalCodePageForTests(QTextCodec *codec)
{
    codePageOverride().store(codec);
}

QString decodeProcessOutput(const QByteArray &bytes)
{
    // Judged by the decoder's count of bad sequences, not by a U+FFFD in the result: a tool may
    // print that character itself.
    static QTextCodec *const utf8 = QTextCodec::codecForName("UTF-8");
    QTextCodec::ConverterState state;
    const QString text = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    return localCodePage()->toUnicode(bytes);
}

namespace {

// How many bytes at the end of `bytes` begin a UTF-8 sequence that the bytes do not finish
// (0 to 3).
int unfinishedUtf8Tail(const QByteArray &bytes)
{
    const int n = bytes.size();
    for (int back = 1; back <= 3 && back <= n; ++back) {
        const uchar c = uchar(bytes.at(n - back));
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for the lead
        const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

} // namespace

QString ProcessOutputStream::take(const QByteArray &bytes)
{
    m_pending += bytes;
    const int keep = unfinishedUtf8Tail(m_pending);
    if (keep == m_pending.size())
        return QString();
    const QString text = decodeProcessOutput(m_pending.left(m_pending.size() - keep));
    m_pending.remove(0, m_pending.size() - keep);
    return text;
}

QString ProcessOutputStream::flush()
{
    const QString text = m_pending.isEmpty() ? QString() : decodeProcessOutput(m_pending);
    m_pending.clear();
    return text;
}

} // namespace ZQPlatform
