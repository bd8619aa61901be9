#pragma once

// Small helpers shared by the support-library tests.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtGlobal>

#include "stdlibloader.h"

namespace StdlibTest {

// What one line of a syntax passes to the runtime function: in a form that ends in "...", the
// arguments after a callback are the callback's own (the thread and pool-task forms wrap them
// with the function into one callable).
inline QList<StdlibParamInfo> formParameters(const StdlibCommandInfo &command, const QString &form,
                                             bool onlyForm)
{
    QList<StdlibParamInfo> parameters = onlyForm ? command.paramSpecs : paramSpecsFromSyntax(form);
    if (!form.contains(QLatin1String("...")))
        return parameters;
    for (int i = 0; i < parameters.size(); ++i) {
        if (parameters.at(i).type == QStringLiteral("函数")
            || parameters.at(i).name.startsWith(QLatin1Char('&')))
            return parameters.mid(0, i + 1);
    }
    return parameters;
}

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
