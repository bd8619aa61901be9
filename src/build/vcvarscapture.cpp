/*
 * Turns a vcvars script into a process environment: callLine() picks the script and its argument,
 * a temporary batch file runs it under cmd.exe, and parseSetOutput() reads what comes back.
 * captureVcvarsEnvironment() writes to its result only after the last check, so a failure leaves
 * the caller's environment alone. findToolOnPath() works on its own, on a PATH value such as the
 * one captured.
 */
#include "vcvarscapture.h"

#include "toolprocess.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The call line's target: for x86 the installation's vcvarsall.bat with the argument x86 when
// it exists (a 64-bit script was found, or the tool-chain folder's setenv.bat, which takes the
// argument too), else the script itself.
QString callLine(const QString &arch, const QString &scriptPath)
{
    const QString script = QDir::toNativeSeparators(QFileInfo(scriptPath).absoluteFilePath());
    if (arch == QLatin1String("x86")) {
        QString all = scriptPath;
        all.replace(QLatin1String("vcvars32.bat"), QLatin1String("vcvarsall.bat"),
                    Qt::CaseInsensitive);
        all.replace(QLatin1String("vcvars64.bat"), QLatin1String("vcvarsall.bat"),
                    Qt::CaseInsensitive);
        // With "vcvars64.bat" in the path the test is for "vcvarsall.bat" beside it. A path with
        // neither name is unchanged, so the test finds the script itself, which is then called
        // with x86.
        if (QFileInfo::exists(all))
            return QStringLiteral("call \"%1\" x86")
                .arg(QDir::toNativeSeparators(QFileInfo(all).absoluteFilePath()));
    }
    return QStringLiteral("call \"%1\"").arg(script);
}

} // namespace

QProcessEnvironment parseSetOutput(const QString &printout)
{
    QProcessEnvironment environment;
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\n|\r"));
    const QStringList lines = printout.split(lineEnds, Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString name = line.left(equals).trimmed();
        if (name.isEmpty() || !(name.at(0).isLetter() || name.at(0) == QLatin1Char('_')))
            continue;
        // The line is split at its first "=", so the value keeps later ones: "A=b=c" gives A the
        // value "b=c". A name printed twice keeps the later value.
        environment.insert(name, line.mid(equals + 1));
    }
    return environment;
}

bool captureVcvarsEnvironment(const QString &arch, const QString &scriptPath,
                              QProcessEnvironment *environment, QString *error,
                              const VcvarsCaptureOptions &options)
{
    if (scriptPath.isEmpty() || !QFileInfo(scriptPath).isFile()) {
        setError(error, QStringLiteral("vcvars 脚本不存在"));
        return false;
    }
    QTemporaryFile batch(QDir::tempPath() + QStringLiteral("/zq_vcvars_cap_XXXXXX.bat"));
    if (!batch.open()) {
        setError(error, QStringLiteral("无法创建临时脚本以初始化 VS 环境"));
        return false;
    }
    const QString text = QStringLiteral("@echo off\r\n") + callLine(arch, scriptPath)
        + QStringLiteral("\r\nset\r\n");
    batch.write(text.toUtf8());
    batch.flush();
    // Closing does not remove the file; the destructor of batch does. As cmd is declared after
    // batch it is destroyed first, so the script outlives the process that reads it.
    batch.close();

    QProcess cmd;
    cmd.setProcessChannelMode(QProcess::MergedChannels);
    cmd.setWorkingDirectory(QDir::tempPath());
    cmd.start(QStringLiteral("cmd.exe"),
              {QStringLiteral("/c"), QDir::toNativeSeparators(batch.fileName())});
    if (!cmd.waitForStarted(options.startTimeoutMs)) {
        setError(error, QStringLiteral("无法启动 cmd 初始化 VS 环境"));
        return false;
    }
    if (options.watch)
        options.watch(&cmd);
    const int slice = qMax(1, options.sliceMs);
    // Rounded up, so that the slices cover the whole time-out: 2500 ms in slices of 1000 gives 3.
    // The lower limit of 1 on slice also prevents a division by zero.
    const int slices = qMax(1, (options.finishTimeoutMs + slice - 1) / slice);
    const bool finished = waitForToolProcess(cmd, slices, slice);
    // Taken back before any of the returns below, because cmd is a local and the pointer handed
    // out would dangle.
    if (options.watch)
        options.watch(nullptr);
    if (!finished) {
        cmd.kill();
        cmd.waitForFinished(5000);
        setError(error, QStringLiteral("vcvars 执行超时"));
        return false;
    }
    if (cmd.exitStatus() != QProcess::NormalExit) {
        // Killed by Stop (or crashed): what it printed is not a whole environment.
        setError(error, QStringLiteral("vcvars 执行被中止"));
        return false;
    }
    // Decoded before the exit code is looked at, since the error text quotes the first 1500
    // characters, with the error stream merged in.
    const QString output = decodeLocalCodePageFirst(cmd.readAll());
    if (cmd.exitCode() != 0) {
        setError(error, QStringLiteral("退出码 %1：%2").arg(cmd.exitCode()).arg(output.left(1500)));
        return false;
    }
    *environment = parseSetOutput(output);
    return true;
}

QString findToolOnPath(const QString &tool, const QString &pathValue)
{
    const QStringList parts = pathValue.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString part : parts) {
        part = part.trimmed();
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        if (part.size() > 1 && part.startsWith(QLatin1Char('"')) && part.endsWith(QLatin1Char('"')))
            part = part.mid(1, part.size() - 2);
        if (part.isEmpty())
            continue;
        // Folders are tried in the order of the value and the first hit wins. No extension is
        // added, so the tool has to be given with its own.
        const QString candidate = QDir(part).filePath(tool);
        if (QFileInfo::exists(candidate))
            return QDir::toNativeSeparators(candidate);
    }
    return QString();
}
