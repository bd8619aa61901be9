#pragma once

// The MinGW driver as tests make it. A tool's time limit is there for a hung tool, not to time a
// compile: the IDE's two minutes were too few for the runtime unit or the single-unit fallback of a
// generated program while every core of the machine was busy (the build failed as timed out), so
// a test's tools get ten minutes, or longer where a started program may take longer.

#include "compiler.h"
#include "crossbuild.h"
#include "mingwdriver.h"

#include <memory>

namespace ZQTest {

inline MinGWDriverOptions patientMinGWOptions(const QString &optimisation = QStringLiteral("-O2"))
{
    MinGWDriverOptions mingw;
    mingw.optimisation = optimisation;
    mingw.maxWaitSteps
        = qMax(mingw.maxWaitSteps, qMax(ZQTest::wineWaitMs(), 600000) / mingw.waitSliceMs);
    return mingw;
}

// The IDE's own build controller and drivers, with the patient MinGW driver.
inline Compiler *patientCompiler()
{
    auto *compiler = new Compiler;
    compiler->setToolchainDriver(ToolchainKind::MinGW,
                                 std::make_unique<MinGWDriver>(patientMinGWOptions()));
    return compiler;
}

} // namespace ZQTest
