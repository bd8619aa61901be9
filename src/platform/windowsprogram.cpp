#include "windowsprogram.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/types.h>
#endif

namespace ZQPlatform {

namespace {
bool needsVirtualDisplay(const QProcessEnvironment &env)
{
    return env.value(QStringLiteral("DISPLAY")).isEmpty()
           && env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

void addWineEnvironment(QProcessEnvironment &env, const QString &prefix)
{
    env.insert(QStringLiteral("WINEPREFIX"), prefix);
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // No Mono or Gecko installer dialogs: built programs need neither.
    env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
}
} // namespace

QString defaultWinePrefix()
{
    const QString fromEnv = qEnvironmentVariable("ZQ_WINEPREFIX");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/zelqora/wineprefix");
}

ProgramLaunch windowsProgramLaunch(const QString &exe, const QStringList &args,
                                   const QProcessEnvironment &base, const QString &winePrefix)
{
    ProgramLaunch launch;
    launch.environment = base;
#ifdef Q_OS_WIN
    Q_UNUSED(winePrefix);
    launch.program = exe;
    launch.arguments = args;
#else
    addWineEnvironment(launch.environment,
                       winePrefix.isEmpty() ? defaultWinePrefix() : winePrefix);
    launch.program = QStringLiteral("setsid");
    if (needsVirtualDisplay(base))
        launch.arguments << QStringLiteral("xvfb-run") << QStringLiteral("-a");
    launch.arguments << QStringLiteral("wine") << exe << args;
#endif
    return launch;
}

bool ensureWinePrefix(const QString &winePrefix, QString *error, int timeoutMs)
{
#ifdef Q_OS_WIN
    Q_UNUSED(winePrefix);
    Q_UNUSED(error);
    Q_UNUSED(timeoutMs);
    return true;
#else
    const QString prefix = winePrefix.isEmpty() ? defaultWinePrefix() : winePrefix;
    const QString marker = prefix + QStringLiteral("/system.reg");
    if (QFileInfo::exists(marker))
        return true;
    QDir().mkpath(QFileInfo(prefix).absolutePath());
    QLockFile lock(prefix + QStringLiteral(".lock"));
    lock.setStaleLockTime(timeoutMs + 10000);
    if (!lock.tryLock(timeoutMs)) {
        if (error)
            *error = QStringLiteral("等待 wine 环境创建超时：%1").arg(prefix);
        return false;
    }
    if (QFileInfo::exists(marker))
        return true;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    addWineEnvironment(env, prefix);
    QProcess boot;
    boot.setProcessEnvironment(env);
    boot.setProcessChannelMode(QProcess::MergedChannels);
    boot.start(QStringLiteral("wineboot"), {QStringLiteral("-i")});
    if (!boot.waitForStarted(10000)) {
        if (error)
            *error = QStringLiteral("无法启动 wineboot：%1").arg(boot.errorString());
        return false;
    }
    const bool finished = boot.waitForFinished(timeoutMs);
    if (!finished) {
        boot.kill();
        boot.waitForFinished(2000);
    }
    // wineboot returns before the server has flushed the registry; waiting for it makes the
    // marker file trustworthy for the next caller.
    QProcess server;
    server.setProcessEnvironment(env);
    server.start(QStringLiteral("wineserver"), {QStringLiteral("-w")});
    server.waitForFinished(timeoutMs);
    if (!QFileInfo::exists(marker)) {
        if (error)
            *error = QStringLiteral("wine 环境创建失败：%1\n%2")
                         .arg(prefix, QString::fromLocal8Bit(boot.readAll()));
        return false;
    }
    return true;
#endif
}

QStringList missingLaunchTools()
{
    QStringList missing;
#ifndef Q_OS_WIN
    const QStringList tools = {QStringLiteral("setsid"), QStringLiteral("wine"),
                               QStringLiteral("wineboot"), QStringLiteral("wineserver"),
                               QStringLiteral("xvfb-run")};
    for (const QString &tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    }
#endif
    return missing;
}

void killProcessTree(qint64 pid)
{
    if (pid <= 0)
        return;
#ifdef Q_OS_WIN
    QProcess::execute(QStringLiteral("taskkill"),
                      {QStringLiteral("/F"), QStringLiteral("/T"), QStringLiteral("/PID"),
                       QString::number(pid)});
#else
    // The launch made the process a session (and group) leader; the group holds wine's
    // children and the X server.
    ::kill(-static_cast<pid_t>(pid), SIGKILL);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
#endif
}

} // namespace ZQPlatform
