#include "windowsprogram.h"
#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>

#ifndef Q_OS_WIN
#include <clocale>
#include <csignal>
#include <locale.h>
#include <mutex>
#include <sys/types.h>
#endif

namespace ZQPlatform {

namespace {
bool needsVirtualDisplay(const QProcessEnvironment &env)
{
    return env.value(QStringLiteral("DISPLAY")).isEmpty()
        && env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty();
}

#ifndef Q_OS_WIN
// Built programs are Chinese Windows programs: wine takes the system and user locale, and with
// them the ANSI code page (936), from the Unix locale it starts in. The host's own locale (often
// C.UTF-8) made them English programs with code page 1252. Only a locale the host has generated
// is of use: wine falls back to "C" for any other.
QString programLocale()
{
    static const QString name = [] {
        const char *const wanted = "zh_CN.UTF-8";
        const locale_t probe = newlocale(LC_ALL_MASK, wanted, static_cast<locale_t>(nullptr));
        if (!probe)
            return QString();
        freelocale(probe);
        return QString::fromLatin1(wanted);
    }();
    return name;
}
#endif

void addWineEnvironment(QProcessEnvironment &env, const QString &prefix)
{
    env.insert(QStringLiteral("WINEPREFIX"), prefix);
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // No Mono or Gecko installer dialogs: built programs need neither.
    env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    // wine's Direct3D (under Direct2D) presents a frame on a thread of its own, which meets the
    // program's thread inside Xlib: a window shown while a Direct2D control's frame is being
    // presented left both waiting for each other (the program hung). Presents on the drawing
    // thread cost these programs nothing. A setting of the user's own is kept.
    if (!env.contains(QStringLiteral("WINE_D3D_CONFIG")))
        env.insert(QStringLiteral("WINE_D3D_CONFIG"), QStringLiteral("csmt=0x0"));
#ifndef Q_OS_WIN
    const QString locale = programLocale();
    if (!locale.isEmpty()) {
        env.insert(QStringLiteral("LANG"), locale);
        env.insert(QStringLiteral("LC_ALL"), locale);
    }
#endif
}

#ifndef Q_OS_WIN
// wine's 64-bit loader. Debian's "wine" script prefers the 32-bit loader whenever it is
// installed, even where the kernel cannot execute it, so 64-bit work calls this one directly.
QString wine64Loader()
{
    static const QString loader = [] {
        QString found = QStandardPaths::findExecutable(QStringLiteral("wine64"));
        if (found.isEmpty())
            found = QStandardPaths::findExecutable(
                QStringLiteral("wine64"),
                {QStringLiteral("/usr/lib/wine"), QStringLiteral("/usr/lib64/wine"),
                 QStringLiteral("/usr/lib/x86_64-linux-gnu/wine")});
        return found;
    }();
    return loader;
}

// The loader command for a program (or for wineboot, exe empty): the 64-bit loader where the
// 32-bit one cannot run, else the "wine" script as installed.
QStringList wineCommand(const QString &exe, QProcessEnvironment &env)
{
    const bool use64 = !wine64Loader().isEmpty()
        && (exe.isEmpty() ? !hostRunsX86Programs() : peMachine(exe) == PeMachine::X64);
    if (!use64)
        return {QStringLiteral("wine")};
    env.insert(QStringLiteral("WINELOADER"), wine64Loader());
    return {wine64Loader()};
}

// Removes what an interrupted first boot left in `prefix`, so that the boot starts afresh. A
// folder that holds files but none of wine's is not a prefix and is left alone: the prefix
// path may come from the environment.
bool clearUnfinishedPrefix(const QString &prefix, QString *error)
{
    QDir dir(prefix);
    if (!dir.exists())
        return true;
    const QStringList entries
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    if (entries.isEmpty())
        return true;
    const bool wineMade = entries.contains(QStringLiteral("system.reg"))
        || entries.contains(QStringLiteral("drive_c"))
        || entries.contains(QStringLiteral("dosdevices"))
        || entries.contains(QStringLiteral(".update-timestamp"));
    if (wineMade && dir.removeRecursively())
        return true;
    if (error)
        *error = wineMade ? QStringLiteral("无法清除未完成的 wine 环境：%1").arg(prefix)
                          : QStringLiteral("wine 环境目录不是 wine 环境，未改动：%1").arg(prefix);
    return false;
}

// The families Chinese Windows programs ask GDI and DirectWrite for (the designers' default
// fonts, the dialog fonts, the system's message font), and the host's font each is drawn with.
// A fresh prefix has none of them, and wine then draws CJK text as boxes (DirectWrite draws no
// text at all); mapped to a CJK font of the host's fontconfig, both draw it. WenQuanYi Micro Hei
// (fonts-wqy-microhei), a TrueType font: with Noto Sans CJK's CFF outlines a rich edit took
// minutes over a line of 40,000 characters. Segoe UI draws the symbols of self-drawn caption
// buttons, which the CJK font lacks.
struct ProgramFont
{
    const char *family;
    const char *hostFace;
};
const char kCjkFace[] = "WenQuanYi Micro Hei";
const ProgramFont kProgramFonts[]
    = {{"Microsoft YaHei", kCjkFace}, {"Microsoft YaHei UI", kCjkFace},
       {"SimSun", kCjkFace},          {"NSimSun", kCjkFace},
       {"MS Shell Dlg", kCjkFace},    {"MS Shell Dlg 2", kCjkFace},
       {"Tahoma", kCjkFace},          {"宋体", kCjkFace},
       {"微软雅黑", kCjkFace},        {"Segoe UI", "DejaVu Sans"}};
// The stamp's text once the prefix holds the settings above; a prefix whose stamp holds less
// (made before they existed) gets them on its next use.
const char kStampText[] = "complete\nfonts 2\n";

// A .reg file in UTF-16 (the family names hold Chinese).
QByteArray programFontsRegistry()
{
    QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n");
    for (const ProgramFont &font : kProgramFonts)
        text += QStringLiteral("\"%1\"=\"%2\"\r\n")
                    .arg(QString::fromUtf8(font.family), QString::fromUtf8(font.hostFace));
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

// Writes the font replacements into the prefix's user registry through wine's own reg tool
// (the registry files belong to the wine server). env is the prefix's wine environment.
bool writeProgramFonts(const QString &prefix, QProcessEnvironment env, int timeoutMs,
                       QString *error)
{
    const QString file = prefix + QStringLiteral("/zelqora-fonts.reg");
    if (!ZQ::saveFileWhole(file, programFontsRegistry())) {
        if (error)
            *error = QStringLiteral("无法写入 wine 字体设置：%1").arg(file);
        return false;
    }
    // The loader wineboot ran with: wine's own reg tool is no file to read a machine from.
    QStringList command = wineCommand(QString(), env);
    QProcess reg;
    reg.setProcessEnvironment(env);
    reg.setProcessChannelMode(QProcess::MergedChannels);
    // A relative name: wine maps the working folder, whatever characters its path holds.
    reg.setWorkingDirectory(prefix);
    reg.start(command.takeFirst(),
              command << QStringLiteral("reg") << QStringLiteral("import")
                      << QStringLiteral("zelqora-fonts.reg"));
    const bool done = reg.waitForFinished(timeoutMs);
    if (!done) {
        reg.kill();
        reg.waitForFinished(2000);
    }
    QFile::remove(file);
    if (!done || reg.exitStatus() != QProcess::NormalExit || reg.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("wine 字体设置失败：%1\n%2")
                         .arg(prefix, QString::fromLocal8Bit(reg.readAll()));
        return false;
    }
    return true;
}

bool stampIsCurrent(const QString &stamp)
{
    QFile file(stamp);
    return file.open(QIODevice::ReadOnly) && file.read(256) == kStampText;
}
#endif
} // namespace

PeMachine peMachine(const QString &exe)
{
    QFile file(exe);
    if (!file.open(QIODevice::ReadOnly))
        return PeMachine::Unknown;
    const QByteArray dos = file.read(64);
    if (dos.size() < 64 || !dos.startsWith("MZ"))
        return PeMachine::Unknown;
    const quint32 peOffset = quint32(quint8(dos[60])) | quint32(quint8(dos[61])) << 8
        | quint32(quint8(dos[62])) << 16 | quint32(quint8(dos[63])) << 24;
    if (peOffset > 16 * 1024 * 1024 || !file.seek(peOffset))
        return PeMachine::Unknown;
    const QByteArray head = file.read(6);
    if (head.size() < 6 || !head.startsWith(QByteArray("PE\0\0", 4)))
        return PeMachine::Unknown;
    const quint16 machine = quint16(quint8(head[4])) | quint16(quint8(head[5])) << 8;
    if (machine == 0x014c)
        return PeMachine::X86;
    if (machine == 0x8664)
        return PeMachine::X64;
    return PeMachine::Unknown;
}

bool hostRunsX86Programs()
{
#ifdef Q_OS_WIN
    return true;
#else
    static bool runs = false;
    static std::once_flag once;
    std::call_once(once, [] {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        probe.setProcessEnvironment(env);
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QStringLiteral("wine"), {QStringLiteral("--version")});
        if (!probe.waitForFinished(20000)) {
            probe.kill();
            probe.waitForFinished(2000);
            return;
        }
        runs = probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0
            && probe.readAll().startsWith("wine-");
    });
    return runs;
#endif
}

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
    addWineEnvironment(launch.environment, winePrefix.isEmpty() ? defaultWinePrefix() : winePrefix);
    launch.program = QStringLiteral("setsid");
    if (needsVirtualDisplay(base))
        launch.arguments << QStringLiteral("xvfb-run") << QStringLiteral("-a");
    launch.arguments << wineCommand(exe, launch.environment) << exe << args;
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
    // wineboot writes system.reg early, so a first run interrupted half-way left a prefix that
    // looked complete forever. Only the stamp written after a finished boot counts.
    const QString stamp = winePrefixStamp(prefix);
    const QString marker = prefix + QStringLiteral("/system.reg");
    if (stampIsCurrent(stamp))
        return true;
    QDir().mkpath(QFileInfo(prefix).absolutePath());
    QLockFile lock(prefix + QStringLiteral(".lock"));
    lock.setStaleLockTime(timeoutMs + 10000);
    if (!lock.tryLock(timeoutMs)) {
        if (error)
            *error = QStringLiteral("等待 wine 环境创建超时：%1").arg(prefix);
        return false;
    }
    if (stampIsCurrent(stamp))
        return true;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    addWineEnvironment(env, prefix);
    // A prefix booted before the font settings existed keeps what it holds and only gets them.
    const bool booted = QFileInfo::exists(stamp);
    QProcess boot;
    bool bootFinished = true;
    if (!booted) {
        if (!clearUnfinishedPrefix(prefix, error))
            return false;
        boot.setProcessChannelMode(QProcess::MergedChannels);
        QStringList bootCommand = wineCommand(QString(), env);
        if (bootCommand.first() == QLatin1String("wine"))
            bootCommand = QStringList {QStringLiteral("wineboot")};
        bootCommand << QStringLiteral("-i");
        boot.setProcessEnvironment(env);
        boot.start(bootCommand.takeFirst(), bootCommand);
        if (!boot.waitForStarted(10000)) {
            if (error)
                *error = QStringLiteral("无法启动 wineboot：%1").arg(boot.errorString());
            return false;
        }
        bootFinished = boot.waitForFinished(timeoutMs);
        if (!bootFinished) {
            boot.kill();
            boot.waitForFinished(2000);
        }
    }
    // The registry files appear once the server has flushed them, checked below.
    const bool bootOk = booted || (bootFinished && boot.exitStatus() == QProcess::NormalExit);
    QString fontsError;
    const bool fontsOk = bootOk && writeProgramFonts(prefix, env, timeoutMs, &fontsError);
    // wineboot and reg return before the server has flushed the registry; waiting for it makes
    // the marker file and the settings trustworthy for the next caller.
    QProcess server;
    server.setProcessEnvironment(env);
    server.start(QStringLiteral("wineserver"), {QStringLiteral("-w")});
    server.waitForFinished(timeoutMs);
    if (!bootOk || !QFileInfo::exists(marker)) {
        if (error)
            *error = QStringLiteral("wine 环境创建失败：%1\n%2")
                         .arg(prefix, QString::fromLocal8Bit(boot.readAll()));
        return false;
    }
    if (!fontsOk) {
        if (error)
            *error = fontsError;
        return false;
    }
    if (!ZQ::saveFileWhole(stamp, kStampText)) {
        if (error)
            *error = QStringLiteral("无法写入 wine 环境标记：%1").arg(stamp);
        return false;
    }
    return true;
#endif
}

QString winePrefixStamp(const QString &winePrefix)
{
    const QString prefix = winePrefix.isEmpty() ? defaultWinePrefix() : winePrefix;
    return prefix + QStringLiteral("/.zelqora-prefix-complete");
}

QStringList missingLaunchTools()
{
    QStringList missing;
#ifndef Q_OS_WIN
    const QStringList tools
        = {QStringLiteral("setsid"), QStringLiteral("wine"), QStringLiteral("wineboot"),
           QStringLiteral("wineserver"), QStringLiteral("xvfb-run")};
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
    QProcess::execute(
        QStringLiteral("taskkill"),
        {QStringLiteral("/F"), QStringLiteral("/T"), QStringLiteral("/PID"), QString::number(pid)});
#else
    // The launch made the process a session (and group) leader; the group holds wine's
    // children and the X server.
    ::kill(-static_cast<pid_t>(pid), SIGKILL);
    ::kill(static_cast<pid_t>(pid), SIGKILL);
#endif
}

} // namespace ZQPlatform
