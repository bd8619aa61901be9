#include "buildsteprunner.h"

#include "compiler.h"
#include "processoutput.h"
#include "toolprocess.h"

#include <QCoreApplication>
#include <QProcess>

void forwardToolOutput(Compiler &controller, const QByteArray &bytes)
{
    const QString text = ZQPlatform::decodeProcessOutput(bytes);
    if (text.trimmed().isEmpty())
        return;
    controller.appendCollectedBuildOutput(
        text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n'));
    controller.translateCompilerOutput(text);
}

bool BuildStepRunner::run(const QString &program, const QStringList &arguments,
                          const QString &label) const
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    emit controller->compileProgress(72, QStringLiteral("编译步骤: %1").arg(label));
    process.start(program, arguments, QIODevice::ReadWrite);
    controller->watchToolProcess(&process);
    const int slice = qMax(1, sliceMs);
    const int slices = qMax(1, (timeoutMs + slice - 1) / slice);
    const bool finished = waitForToolProcess(process, slices, slice);
    controller->watchToolProcess(nullptr);
    if (finished) {
        forwardToolOutput(*controller, process.readAll());
        QCoreApplication::processEvents();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    process.kill();
    process.waitForFinished(5000);
    forwardToolOutput(*controller, process.readAll());
    controller->appendBuildError(
        QStringLiteral("%1 超时（%2 秒）").arg(label).arg(timeoutMs / 1000));
    return false;
}

bool SourceCompileStep::compile(const QString &source, const QString &object,
                                const QString &label) const
{
    QStringList arguments = baseOptions;
    arguments << extraOptions << QStringLiteral("/c") << source << QStringLiteral("/Fo") + object;
    return runner->run(compilerPath, arguments, label);
}

SourceCompileStep compileSourceWithPch(const BuildStepRunner &runner, const QString &compilerPath,
                                       const QStringList &baseOptions,
                                       const QStringList &pchOptions)
{
    return SourceCompileStep {baseOptions, pchOptions, &runner, compilerPath};
}

SourceCompileStep compileSource(const BuildStepRunner &runner, const QString &compilerPath,
                                const QStringList &baseOptions)
{
    return SourceCompileStep {baseOptions, {}, &runner, compilerPath};
}

QStringList splitQuotedCommandLine(const QString &text)
{
    QStringList arguments;
    const int n = text.size();
    int i = 0;
    const auto blank = [&](int at) {
        return text.at(at) == QLatin1Char(' ') || text.at(at) == QLatin1Char('\t');
    };
    while (i < n) {
        while (i < n && blank(i))
            ++i;
        if (i >= n)
            break;
        const int start = i;
        if (text.at(i) == QLatin1Char('"')) {
            const int close = text.indexOf(QLatin1Char('"'), i + 1);
            i = close < 0 ? n : close + 1;
        } else {
            bool quoted = false;
            while (i < n && (quoted || !blank(i))) {
                if (text.at(i) == QLatin1Char('"'))
                    quoted = !quoted;
                ++i;
            }
        }
        const QString argument = text.mid(start, i - start).trimmed();
        if (!argument.isEmpty())
            arguments << argument;
    }
    return arguments;
}
