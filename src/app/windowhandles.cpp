/*
 * Turns a window's handle, names and edges into the viewer's texts and into Z++ source, and reads
 * a typed handle back into a number. The functions keep no state.
 */
#include "windowhandles.h"

#include "textescape.h"

namespace ZQ {

bool parseWindowHandle(const QString &text, quint64 *handle)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    if (digits.isEmpty())
        return false;
    // Built apart from *handle, so a refused text leaves the caller's value as it was.
    quint64 value = 0;
    for (const QChar c : qAsConst(digits)) {
        const ushort u = c.unicode();
        int digit = -1;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'a' && u <= 'f')
            digit = u - 'a' + 10;
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        // A set bit among the top four would be lost by the next shift. That allows 16 significant
        // digits, while leading zeros cost nothing.
        if (digit < 0 || value >> 60)
            return false;
        // For "1A2C" the value goes 1, 26, 418, 6700.
        value = value << 4 | quint64(digit);
    }
    *handle = value;
    return true;
}

QString windowHandleText(quint64 handle)
{
    return QStringLiteral("0x%1").arg(handle, 8, 16, QLatin1Char('0'));
}

QString shownWindowTitle(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("(无标题)") : title;
}

QString windowProcessText(const ZQPlatform::WindowInfo &window)
{
    return QStringLiteral("%1 (PID: %2)").arg(window.processName).arg(window.processId);
}

QString windowRectText(const ZQPlatform::WindowInfo &window)
{
    // Edges may be negative: left -8 and right 1928 give a width of 1936.
    return QStringLiteral("(%1, %2) %3 x %4")
        .arg(window.left)
        .arg(window.top)
        .arg(window.right - window.left)
        .arg(window.bottom - window.top);
}

QString zppStringText(const QString &text)
{
    return escapedText(
        text, {{u'\\', "\\\\"}, {u'"', "\\\""}, {u'\n', "\\n"}, {u'\t', "\\t"}, {u'\r', ""}});
}

QString zppWindowBlock(const ZQPlatform::WindowInfo &window)
{
    // All nine texts go into a single arg call, so a title such as "50%4" stays as it is; with
    // chained calls its "%4" would be replaced by a later value. The numbers are made into strings
    // for that reason.
    return QStringLiteral("// 窗口信息\n"
                          "整数 窗口句柄 = %1\n"
                          "文本 窗口类名 = \"%2\"\n"
                          "文本 窗口标题 = \"%3\"\n"
                          "整数 进程ID = %4\n"
                          "文本 进程名 = \"%5\"\n"
                          "整数 窗口左 = %6\n"
                          "整数 窗口顶 = %7\n"
                          "整数 窗口宽 = %8\n"
                          "整数 窗口高 = %9\n")
        .arg(windowHandleText(window.handle), zppStringText(window.className),
             zppStringText(window.title), QString::number(window.processId),
             zppStringText(window.processName), QString::number(window.left),
             QString::number(window.top), QString::number(window.right - window.left),
             QString::number(window.bottom - window.top));
}

} // namespace ZQ
