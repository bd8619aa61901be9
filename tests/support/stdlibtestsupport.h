#pragma once

// Small helpers shared by the support-library tests.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>

namespace StdlibTest {

// Writes `bytes` to `path`, creating its folders; a test fixture that cannot be written is fatal.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
}

// Collects every log line while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines() const { return s_lines; }
    int count(const QString &needle) const
    {
        int n = 0;
        for (const QString &line : s_lines)
            n += line.contains(needle) ? 1 : 0;
        return n;
    }

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &msg)
    {
        s_lines.append(msg);
    }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

} // namespace StdlibTest
