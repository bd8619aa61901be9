#include "webbrowser.h"

#include <QProcess>
#include <QStandardPaths>

namespace ZQPlatform {

bool hasWebBrowser()
{
#ifdef Q_OS_WIN
    return true;
#else
    if (!qEnvironmentVariableIsEmpty("BROWSER"))
        return true;
    const QString mime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (mime.isEmpty())
        return false;
    for (const char *scheme : {"x-scheme-handler/https", "x-scheme-handler/http"}) {
        QProcess query;
        query.start(
            mime,
            {QStringLiteral("query"), QStringLiteral("default"), QString::fromLatin1(scheme)});
        // A quick lookup in the desktop's association files; a hang counts as no browser.
        if (!query.waitForFinished(3000)) {
            query.kill();
            query.waitForFinished(1000);
            return false;
        }
        if (!query.readAllStandardOutput().trimmed().isEmpty())
            return true;
    }
    return false;
#endif
}

} // namespace ZQPlatform
