#include "inspector.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace ZQTest {

QString inspectorExe()
{
    const QString exe = QStringLiteral(ZQ_INSPECTOR_EXE);
    return !exe.isEmpty() && QFileInfo::exists(exe) ? exe : QString();
}

QStringList missingInspectorTools()
{
    QStringList missing = missingCrossTools();
    if (inspectorExe().isEmpty())
        missing << QStringLiteral(
            "zq_inspector.exe (needs x86_64-w64-mingw32-g++ when configuring)");
    return missing;
}

QString windowsPath(const QString &path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
#else
    // wine's drive Z: is the root of this machine.
    return QStringLiteral("Z:")
        + QFileInfo(path).absoluteFilePath().replace(QLatin1Char('/'), QLatin1Char('\\'));
#endif
}

Inspection inspect(const QStringList &steps, const WindowsProgram *program, int timeoutMs)
{
    Inspection result;
    const QString exe = inspectorExe();
    if (exe.isEmpty()) {
        result.log = QStringLiteral("the inspector was not built");
        return result;
    }
    // A step is a word; its options, "name=value", follow it.
    const auto isStep = [](const QString &arg) { return !arg.contains(QLatin1Char('=')); };
    QStringList args;
    for (int i = 0; i < steps.size(); ++i) {
        const QString &arg = steps.at(i);
        args << arg;
        if (arg != QLatin1String("wait") && arg != QLatin1String("msgbox"))
            continue;
        if (program)
            args << QStringLiteral("exe=") + windowsPath(program->exePath());
        bool timed = false;
        for (int k = i + 1; k < steps.size() && !isStep(steps.at(k)); ++k)
            timed = timed || steps.at(k).startsWith(QLatin1String("timeout="));
        if (!timed)
            args << QStringLiteral("timeout=%1").arg(wineWaitMs());
    }
    const WineRun run = runWindowsProgram(exe, args, timeoutMs < 0 ? 2 * wineWaitMs() : timeoutMs);
    result.log = QStringLiteral("inspector %1\n%2%3")
                     .arg(args.join(QLatin1Char(' ')), QString::fromUtf8(run.standardOutput),
                          QString::fromUtf8(run.standardError));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.standardOutput, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return result;
    result.steps = document.array();
    // The inspector stops at the first failing step and then ends with 1.
    result.ok = !run.timedOut && run.exitCode == 0;
    return result;
}

} // namespace ZQTest
