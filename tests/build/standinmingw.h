#pragma once

// Stand-ins of the MinGW tools for tests of what the MinGW driver compiles: the compiler logs
// each run as one line of compiled.log beside itself (the unit it compiled, "main.cpp", "pch.h"
// or the main unit's preamble "units.h", or "link") and writes "MZ" to the file after -o; the
// compile of the unit ZQ_STANDIN_SLOW names takes ZQ_STANDIN_SECONDS, or, when ZQ_STANDIN_GATE
// names a file, lasts until that file exists (at most five minutes). The resource compiler logs
// "windres" and writes its object the same way.

#include "buildfiles.h"
#include "controllerharness.h"
#include "mingwdriver.h"
#include "mingwtoolchain.h"
#include "recordingdriver.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace BuildTest {

inline const char *standInCompilerScript()
{
    return "#!/bin/sh\n"
           "what=link\n"
           "for a; do case \"$a\" in *.cpp|*/pch.h|*/units.h) what=\"$(basename \"$a\")\";; "
           "esac; done\n"
           "echo \"$what\" >> \"$(dirname \"$0\")/compiled.log\"\n"
           "if [ \"$what\" = \"$ZQ_STANDIN_SLOW\" ]; then\n"
           "  if [ -n \"${ZQ_STANDIN_GATE:-}\" ]; then\n"
           "    i=0; while [ ! -e \"$ZQ_STANDIN_GATE\" ] && [ $i -lt 3000 ]; do sleep 0.1; "
           "i=$((i+1)); done\n"
           "  else sleep \"$ZQ_STANDIN_SECONDS\"; fi\n"
           "fi\n"
           "out=\nfor a; do [ \"$next\" = 1 ] && out=\"$a\"; next=; [ \"$a\" = -o ] && next=1; "
           "done\n"
           "printf MZ > \"$out\"\n";
}

// Writes the stand-ins of both architectures into folder; false when one cannot be written.
inline bool writeStandInMinGW(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    for (const char *arch : {"x64", "x86"}) {
        const QString name = QLatin1String(arch);
        if (!writeExecutableScript(folder + QLatin1Char('/') + ZQPlatform::mingwCompilerName(name),
                                   standInCompilerScript())
            || !writeExecutableScript(folder + QLatin1Char('/')
                                          + ZQPlatform::mingwResourceCompilerName(name),
                                      "#!/bin/sh\n"
                                      "echo windres >> \"$(dirname \"$0\")/compiled.log\"\n"
                                      "out=\nfor a; do [ \"$next\" = 1 ] && out=\"$a\"; next=; [ "
                                      "\"$a\" = -o ] && next=1; "
                                      "done\n"
                                      "printf RES > \"$out\"\n"))
            return false;
    }
    return true;
}

// The lines the stand-in compiler of folder logged since the last call, in order.
inline QStringList takeCompiledUnits(const QString &folder)
{
    const QString log = folder + QStringLiteral("/compiled.log");
    const QStringList lines
        = QString::fromUtf8(readAll(log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QFile::remove(log);
    return lines;
}

// The controller's MinGW driver takes the stand-ins of folder.
inline void useStandInMinGW(ControllerTest::ControllerThread &worker, const QString &folder,
                            const QString &settingsPath)
{
    MinGWDriverOptions options;
    options.toolDirs = QStringList {folder};
    options.settingsPath = settingsPath;
    worker.onWorker([&] {
        worker.compiler->setToolchainDriver(ToolchainKind::MinGW,
                                            std::make_unique<MinGWDriver>(options));
    });
}

} // namespace BuildTest
