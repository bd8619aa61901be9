#include "windowsroot.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex rootMutex;
QString testRoot;

bool onDriveC(const QString &path)
{
    return path.size() >= 3 && path.at(0).toLower() == QLatin1Char('c')
        && path.at(1) == QLatin1Char(':')
        && (path.at(2) == QLatin1Char('/') || path.at(2) == QLatin1Char('\\'));
}

} // namespace

namespace ZQPlatform {

QString hostWindowsPath(const QString &windowsPath)
{
    if (!onDriveC(windowsPath))
        return windowsPath;
    QString root;
    {
        QMutexLocker lock(&rootMutex);
        root = testRoot;
    }
    if (root.isEmpty()) {
#ifdef Q_OS_WIN
        return windowsPath;
#else
        return QString();
#endif
    }
    QString rest = windowsPath.mid(3);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return root + QLatin1Char('/') + rest;
}

void setWindowsRootForTests(const QString &folder)
{
    QMutexLocker lock(&rootMutex);
    testRoot = folder;
    while (testRoot.endsWith(QLatin1Char('/')))
        testRoot.chop(1);
}

} // namespace ZQPlatform
