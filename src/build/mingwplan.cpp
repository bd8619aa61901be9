#include "mingwplan.h"

#include "toolgroupprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString quotedArguments(const MinGWStep &step)
{
    QStringList parts {QLatin1Char('"') + cmdQuoted(step.program) + QLatin1Char('"')};
    for (const QString &argument : step.arguments)
        parts << QLatin1Char('"') + cmdQuoted(argument) + QLatin1Char('"');
    return parts.join(QLatin1Char(' '));
}

QString echoLine(const QString &text)
{
    return QStringLiteral("echo \"%1\"\n").arg(cmdQuoted(text));
}

} // namespace

QString cmdQuoted(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Under EnableDelayedExpansion a '!' opens a variable even between quotes.
    s.replace(QLatin1Char('!'), QStringLiteral("^!"));
    // A quote would end the quoted text; cmd has no escape for it there.
    s.replace(QLatin1Char('"'), QStringLiteral("'"));
    return s;
}

QString renderMinGWBatch(const MinGWPlan &plan)
{
    QString s
        = QStringLiteral("@echo off\nsetlocal EnableDelayedExpansion\nchcp 65001 >nul 2>&1\n");
    s += QStringLiteral("set \"PATH=%1;%PATH%\"\n")
             .arg(cmdQuoted(QDir::toNativeSeparators(plan.toolFolder)));
    s += QStringLiteral("if not exist \"%1\" (\n").arg(cmdQuoted(plan.compiler));
    s += QStringLiteral("    ")
        + echoLine(QStringLiteral("[FATAL ERROR] g++.exe not found at: ") + plan.compiler);
    s += QStringLiteral("    exit /b 254\n)\n");
    s += QStringLiteral("cd /d \"%1\"\nif errorlevel 1 (\n").arg(cmdQuoted(plan.workingFolder));
    s += QStringLiteral("    ")
        + echoLine(QStringLiteral("[ERROR] Cannot change to build directory: ")
                   + plan.workingFolder);
    s += QStringLiteral("    exit /b 253\n)\ndel /q *.o 2>nul\n");
    for (const MinGWStep &step : plan.steps) {
        if (!step.startEcho.isEmpty())
            s += echoLine(step.startEcho);
        s += quotedArguments(step) + QStringLiteral(" 2>&1\n");
        if (step.optional) {
            s += QStringLiteral("if errorlevel 1 ") + echoLine(step.failureEcho);
            continue;
        }
        if (step.failureExitCode != 0) {
            s += QStringLiteral("if errorlevel 1 (\n    ") + echoLine(step.failureEcho);
            s += QStringLiteral("    exit /b %1\n)\n").arg(step.failureExitCode);
            if (!step.successEcho.isEmpty())
                s += echoLine(step.successEcho);
            continue;
        }
        s += QStringLiteral("set \"COMPILE_RESULT=%ERRORLEVEL%\"\necho.\n"
                            "echo [COMPILE_EXIT_CODE] %COMPILE_RESULT%\n");
        s += QStringLiteral("if exist \"%1\" (\n    echo [OUTPUT_FILE] EXISTS\n) else (\n"
                            "    echo [OUTPUT_FILE] NOT_FOUND\n)\n")
                 .arg(cmdQuoted(plan.outputPath));
        s += QStringLiteral("endlocal & exit /b %COMPILE_RESULT%\n");
    }
    return s;
}

MinGWPlanResult runMinGWPlan(const MinGWPlan &plan, const QProcessEnvironment &environment,
                             const MinGWPlanHooks &hooks, int waitSliceMs, int maxWaitSteps)
{
    MinGWPlanResult result;
    if (!QFileInfo(plan.compiler).isFile()) {
        hooks.echo(QStringLiteral("[FATAL ERROR] g++.exe not found at: %1\n").arg(plan.compiler));
        result.exitCode = 254;
        return result;
    }
    QDir working(plan.workingFolder);
    if (plan.workingFolder.isEmpty() || !working.exists()) {
        hooks.echo(QStringLiteral("[ERROR] Cannot change to build directory: %1\n")
                       .arg(plan.workingFolder));
        result.exitCode = 253;
        return result;
    }
    for (const QString &name : working.entryList({QStringLiteral("*.o")}, QDir::Files))
        working.remove(name);

    QProcessEnvironment env = environment;
    const QString path = env.value(QStringLiteral("PATH"));
    env.insert(QStringLiteral("PATH"),
               path.isEmpty() ? plan.toolFolder : plan.toolFolder + QDir::listSeparator() + path);
    // The tools' temporary files (cc1plus writes megabytes of assembly) go into a folder of this
    // run, removed when it ends: a stopped tool cannot delete its own.
    QTemporaryDir toolTemp(working.filePath(QStringLiteral("zq_tmp_XXXXXX")));
    if (toolTemp.isValid()) {
        const QString temp = QDir::toNativeSeparators(toolTemp.path());
        for (const char *name : {"TMPDIR", "TMP", "TEMP"})
            env.insert(QString::fromLatin1(name), temp);
    }

    int waited = 0;
    for (const MinGWStep &step : plan.steps) {
        if (!step.startEcho.isEmpty())
            hooks.echo(step.startEcho + QLatin1Char('\n'));
        if (step.optional && hooks.translateOutput)
            hooks.translateOutput(false);
        auto *process = new ZQPlatform::ToolGroupProcess;
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setWorkingDirectory(plan.workingFolder);
        process->setProcessEnvironment(env);
        hooks.attach(process);
        process->start(step.program, step.arguments, QIODevice::ReadWrite);
        if (!process->waitForStarted(30000)) {
            hooks.release();
            if (step.optional && hooks.translateOutput)
                hooks.translateOutput(true);
            result.end = MinGWPlanEnd::FailedToStart;
            result.program = step.program;
            return result;
        }
        process->closeWriteChannel();
        // The limit holds for each tool: the parts of a split build compile one after another,
        // and on a loaded machine their sum passed it while every one of them was progressing.
        int waitedForTool = 0;
        while (!process->waitForFinished(waitSliceMs)) {
            if (process->state() == QProcess::NotRunning)
                break;
            ++waited;
            ++waitedForTool;
            hooks.waitingStep(waited);
            if (waitedForTool >= maxWaitSteps) {
                hooks.release();
                if (step.optional && hooks.translateOutput)
                    hooks.translateOutput(true);
                result.end = MinGWPlanEnd::TimedOut;
                return result;
            }
        }
        // A tool ended by a signal (stop(), a crash) has no exit code of its own.
        const int code = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
        hooks.release();
        if (step.optional && hooks.translateOutput)
            hooks.translateOutput(true);
        if (step.optional) {
            if (code != 0)
                hooks.echo(step.failureEcho + QLatin1Char('\n'));
            continue;
        }
        if (step.failureExitCode != 0) {
            if (code != 0) {
                hooks.echo(step.failureEcho + QLatin1Char('\n'));
                result.exitCode = step.failureExitCode;
                return result;
            }
            if (!step.successEcho.isEmpty())
                hooks.echo(step.successEcho + QLatin1Char('\n'));
            continue;
        }
        hooks.echo(QStringLiteral("\n[COMPILE_EXIT_CODE] %1\n[OUTPUT_FILE] %2\n")
                       .arg(code)
                       .arg(QFileInfo::exists(plan.outputPath) ? QStringLiteral("EXISTS")
                                                               : QStringLiteral("NOT_FOUND")));
        result.exitCode = code;
        return result;
    }
    return result;
}
