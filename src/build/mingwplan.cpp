#include "mingwplan.h"

#include "processoutput.h"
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

QProcessEnvironment toolEnvironment(const QProcessEnvironment &environment,
                                    const QString &toolFolder)
{
    QProcessEnvironment env = environment;
    const QString path = env.value(QStringLiteral("PATH"));
    env.insert(QStringLiteral("PATH"),
               path.isEmpty() ? toolFolder : toolFolder + QDir::listSeparator() + path);
    return env;
}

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

QString renderMinGWCommands(const MinGWPlan &plan)
{
    const auto quoted = [](QString text) {
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        text.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    };
    QString s;
    for (const MinGWStep &step : plan.steps) {
        if (!step.startEcho.isEmpty())
            s += step.startEcho + QLatin1Char('\n');
        QStringList parts {quoted(step.program)};
        for (const QString &argument : step.arguments)
            parts << quoted(argument);
        s += parts.join(QLatin1Char(' ')) + QLatin1Char('\n');
    }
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
    int group = 0;
    for (const MinGWStep &step : plan.steps) {
        if (step.group != 0 && step.group != group)
            s += QStringLiteral("rem The next steps run side by side, at most %1 at a time\n")
                     .arg(maxParallelTools);
        group = step.group;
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

namespace {

ZQPlatform::ToolGroupProcess *startTool(const MinGWPlan &plan, const MinGWStep &step,
                                        const QProcessEnvironment &env, const MinGWPlanHooks &hooks)
{
    if (!step.startEcho.isEmpty())
        hooks.echo(step.startEcho + QLatin1Char('\n'));
    auto *process = new ZQPlatform::ToolGroupProcess;
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setWorkingDirectory(plan.workingFolder);
    process->setProcessEnvironment(env);
    return process;
}

// A tool ended by a signal (stop(), a crash) has no exit code of its own.
int exitCodeOf(const QProcess *process)
{
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
}

// What a tool's end means for the plan: true to go on with the next step; otherwise the plan's
// exit code is in *result.
bool stepEnded(const MinGWPlan &plan, const MinGWStep &step, int code, const MinGWPlanHooks &hooks,
               MinGWPlanResult *result)
{
    if (step.optional) {
        if (code != 0)
            hooks.echo(step.failureEcho + QLatin1Char('\n'));
        else if (step.succeeded)
            step.succeeded();
        return true;
    }
    if (step.failureExitCode != 0) {
        if (code != 0) {
            hooks.echo(step.failureEcho + QLatin1Char('\n'));
            result->exitCode = step.failureExitCode;
            return false;
        }
        if (step.succeeded)
            step.succeeded();
        if (!step.successEcho.isEmpty())
            hooks.echo(step.successEcho + QLatin1Char('\n'));
        return true;
    }
    hooks.echo(QStringLiteral("\n[COMPILE_EXIT_CODE] %1\n[OUTPUT_FILE] %2\n")
                   .arg(code)
                   .arg(QFileInfo::exists(plan.outputPath) ? QStringLiteral("EXISTS")
                                                           : QStringLiteral("NOT_FOUND")));
    result->exitCode = code;
    return false;
}

// Passes on what a tool of a group wrote. An optional step's output (the precompiled preamble,
// whose failure the build passes over) is collected but is no diagnostic of the build.
void passOutput(const MinGWStep &step, const QString &text, const MinGWPlanHooks &hooks)
{
    const bool quiet = step.optional && hooks.translateOutput;
    if (quiet)
        hooks.translateOutput(false);
    hooks.echo(text);
    if (quiet)
        hooks.translateOutput(true);
}

// The steps [begin, end) of one group, side by side. *waited counts the plan's waiting steps.
MinGWPlanResult runGroup(const MinGWPlan &plan, int begin, int end, const QProcessEnvironment &env,
                         const MinGWPlanHooks &hooks, int waitSliceMs, int maxWaitSteps,
                         int *waited)
{
    struct Running
    {
        const MinGWStep *step;
        ZQPlatform::ToolGroupProcess *process;
        int waited;
    };
    MinGWPlanResult result;
    QList<Running> running;
    const auto endAll = [&] {
        for (const Running &r : qAsConst(running)) {
            ZQPlatform::killToolProcess(r.process);
            passOutput(*r.step, ZQPlatform::decodeProcessOutput(r.process->readAll()), hooks);
            delete r.process;
        }
        running.clear();
        hooks.watch(nullptr);
    };
    int next = begin;
    bool failed = false;
    while (next < end || !running.isEmpty()) {
        while (!failed && next < end && running.size() < maxParallelTools) {
            const MinGWStep &step = plan.steps.at(next++);
            auto *process = startTool(plan, step, env, hooks);
            hooks.watch(process);
            process->start(step.program, step.arguments, QIODevice::ReadWrite);
            if (!process->waitForStarted(30000)) {
                delete process;
                endAll();
                result.end = MinGWPlanEnd::FailedToStart;
                result.program = step.program;
                return result;
            }
            process->closeWriteChannel();
            running.append({&step, process, 0});
        }
        if (running.isEmpty())
            break;
        // One slice shared by the running tools; a tool that ends is taken at once.
        const int share = qMax(10, waitSliceMs / running.size());
        int ended = -1;
        for (int i = 0; i < running.size() && ended < 0; ++i) {
            QProcess *process = running.at(i).process;
            if (process->waitForFinished(share) || process->state() == QProcess::NotRunning)
                ended = i;
        }
        if (ended >= 0) {
            const Running r = running.takeAt(ended);
            passOutput(*r.step, ZQPlatform::decodeProcessOutput(r.process->readAll()), hooks);
            const int code = exitCodeOf(r.process);
            delete r.process;
            // The first failure is the plan's; the steps still running end first.
            MinGWPlanResult outcome;
            if (!stepEnded(plan, *r.step, code, hooks, &outcome) && !failed) {
                failed = true;
                result.exitCode = outcome.exitCode;
            }
            continue;
        }
        ++*waited;
        hooks.waitingStep(*waited);
        for (Running &r : running) {
            if (++r.waited >= maxWaitSteps) {
                endAll();
                result.end = MinGWPlanEnd::TimedOut;
                return result;
            }
        }
    }
    hooks.watch(nullptr);
    return result;
}

} // namespace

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

    QProcessEnvironment env = toolEnvironment(environment, plan.toolFolder);
    // The tools' temporary files (cc1plus writes megabytes of assembly) go into a folder of this
    // run, removed when it ends: a stopped tool cannot delete its own.
    QTemporaryDir toolTemp(working.filePath(QStringLiteral("zq_tmp_XXXXXX")));
    if (toolTemp.isValid()) {
        const QString temp = QDir::toNativeSeparators(toolTemp.path());
        for (const char *name : {"TMPDIR", "TMP", "TEMP"})
            env.insert(QString::fromLatin1(name), temp);
    }

    const auto stopped = [&hooks] { return hooks.stopped && hooks.stopped(); };
    int waited = 0;
    for (int s = 0; s < plan.steps.size();) {
        // A stop kills the running tools; an optional step's failure would otherwise go on to
        // the next tool as if nothing had happened.
        if (stopped()) {
            result.end = MinGWPlanEnd::Stopped;
            return result;
        }
        const MinGWStep &step = plan.steps.at(s);
        int groupEnd = s + 1;
        while (step.group != 0 && groupEnd < plan.steps.size()
               && plan.steps.at(groupEnd).group == step.group)
            ++groupEnd;
        if (groupEnd - s > 1) {
            const MinGWPlanResult group
                = runGroup(plan, s, groupEnd, env, hooks, waitSliceMs, maxWaitSteps, &waited);
            if (stopped()) {
                result.end = MinGWPlanEnd::Stopped;
                return result;
            }
            if (group.end != MinGWPlanEnd::Finished || group.exitCode != 0)
                return group;
            s = groupEnd;
            continue;
        }
        ++s;
        auto *process = startTool(plan, step, env, hooks);
        if (step.optional && hooks.translateOutput)
            hooks.translateOutput(false);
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
        // The limit holds for each tool: on a loaded machine the sum of a split build's tools
        // passed it while every one of them was progressing.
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
        const int code = exitCodeOf(process);
        hooks.release();
        if (step.optional && hooks.translateOutput)
            hooks.translateOutput(true);
        if (stopped()) {
            result.end = MinGWPlanEnd::Stopped;
            return result;
        }
        if (!stepEnded(plan, step, code, hooks, &result))
            return result;
    }
    return result;
}
