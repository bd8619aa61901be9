#pragma once

// A build controller whose builds are timed: when the tools started (the 70 % step: everything
// before is the front end) and how the build ended.

#include "compiler.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

struct TimedBuild
{
    TimedBuild()
    {
        QObject::connect(&compiler, &Compiler::compileProgress, [this](int percent, QString) {
            if (percent == 70 && toolsAt < 0)
                toolsAt = timer.elapsed();
        });
        QObject::connect(&compiler, QOverload<bool, QString, bool>::of(&Compiler::compileFinished),
                         [this](bool success, const QString &text, bool) {
                             ok = success;
                             message = text;
                         });
    }
    // One build of request; its wall time in milliseconds, its front end's in frontMs.
    qint64 run(const CompilerBuildRequest &request)
    {
        ok = false;
        toolsAt = -1;
        timer.start();
        compiler.applyBuildAndCompile(request);
        const qint64 total = timer.elapsed();
        frontMs = toolsAt < 0 ? total : toolsAt;
        return total;
    }

    QTemporaryDir dir;
    Compiler compiler;
    QElapsedTimer timer;
    qint64 toolsAt = -1;
    qint64 frontMs = 0; // of the last build: up to the tools' start
    bool ok = false;
    QString message;
};
