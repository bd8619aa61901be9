#pragma once

// The stepwise mode of an MSVC build, for the framework split: the tools started one by one in
// the tool-chain folder's environment or in the one captured from Visual Studio, each part
// compiled only when its gate says so and marked built right after, then the link. A failing
// step ends the build with its message; the parts before it stay built.

#include "msvcdriver.h"
#include "msvcplan.h"

#include <QStringList>

class Compiler;

// The tool key of the parts' gates: the tool chain and the options the parts and the
// precompiled header are compiled with, so that a part compiled under other ones (the other
// tool chain, the kit switched, other include folders) is neither taken for current nor taken
// from the object cache.
QString msvcPartToolKey(const MsvcBuildPlan &plan);

// The gates of the kit's and the engine's sources under the framework split (their hash files
// written), and the engine's objects, into the plan.
void evaluateSourceSetGates(MsvcBuildPlan *plan);

// Whether a split build has nothing to compile and an executable: then no tool runs.
bool stepwiseHasNothingToDo(const MsvcBuildPlan &plan);

// Runs the steps and, when the link left the executable, the finishing steps. False with the
// failure text in *errors.
bool runMsvcStepwise(Compiler &controller, const MsvcBuildPlan &plan,
                     const MsvcDriverOptions &options, QStringList *errors);
