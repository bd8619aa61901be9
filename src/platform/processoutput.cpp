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

} // namespace ZQPlatform
