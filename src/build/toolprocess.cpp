#include "toolprocess.h"

#include "processoutput.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTextCodec>

namespace {

bool ended(const QProcess &process)
{
    return process.state() == QProcess::NotRunning && process.error() != QProcess::FailedToStart;
}

} // namespace

bool waitForToolProcess(QProcess &process, int maxSlices, int sliceMs,
                        const std::function<void(int)> &afterSlice)
{
    for (int n = 1;; ++n) {
        if (process.state() == QProcess::NotRunning)
            return ended(process);
        if (process.waitForFinished(sliceMs) || ended(process))
            return true;
        if (process.state() == QProcess::NotRunning)
            return false; // it never started
        if (afterSlice)
            afterSlice(n);
        QCoreApplication::processEvents();
        if (n >= maxSlices)
            return ended(process);
    }
}

QString decodeLocalCodePageFirst(const QByteArray &bytes)
{
    QTextCodec *local = ZQPlatform::localCodePage();
    const QString text = local ? local->toUnicode(bytes) : QString::fromLocal8Bit(bytes);
    if (text.contains(QChar(0xFFFD)))
        return QString::fromUtf8(bytes);
    return text;
}
