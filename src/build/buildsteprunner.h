#pragma once

// One tool run of a stepwise MSVC build (a compile of one part, the link): started in the
// build's tool environment with the build folder as working folder, reported as progress,
// waited for with a time-out, its output kept in the controller's collected output and fed to
// the diagnostics.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class Compiler;

// Decodes one tool run's output (UTF-8, else the local code page), adds it to the collected
// build output (with a line feed when it has none) and translates it as it was. Output that is
// empty or white space is neither kept nor translated.
void forwardToolOutput(Compiler &controller, const QByteArray &bytes);

struct BuildStepRunner
{
    QProcessEnvironment environment;
    QString workingFolder; // the build folder
    Compiler *controller = nullptr;
    int timeoutMs = 300000;
    // The wait goes in slices with the worker thread's queued calls let in between, so Stop
    // (which kills the tool; the step then fails) and shutdown reach a long step.
    int sliceMs = 1000;

    // True when the tool ended normally with exit code 0. A tool still running at the time-out,
    // or one that cannot be started, is killed and the error list gets "<label> 超时（<s> 秒）".
    bool run(const QString &program, const QStringList &arguments, const QString &label) const;
};

// One source compiled by cl.exe: the base options (copied), the extra ones (the precompiled
// header pair "/Yupch.h", "/Fppch.pch"; none for compileSource), "/c", the source and
// "/Fo<object>".
struct SourceCompileStep
{
    QStringList baseOptions;
    QStringList extraOptions;
    const BuildStepRunner *runner = nullptr;
    QString compilerPath;

    bool compile(const QString &source, const QString &object, const QString &label) const;
};

SourceCompileStep compileSourceWithPch(const BuildStepRunner &runner, const QString &compilerPath,
                                       const QStringList &baseOptions,
                                       const QStringList &pchOptions);
SourceCompileStep compileSource(const BuildStepRunner &runner, const QString &compilerPath,
                                const QStringList &baseOptions);

// Cuts an option text into arguments at blanks and tabs outside double quotes; arguments keep
// their quotes, and one that begins with a quote ends after the next one.
QStringList splitQuotedCommandLine(const QString &text);
