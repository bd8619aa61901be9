#pragma once

// After the last tool of an MSVC build ran: the result, the parts now built, the framework
// objects kept in the object cache, what the program needs beside it (the project's resource
// folder, the Duilib DLL and layouts, the support libraries' DLLs, the engine's DLLs), the
// removal of intermediate files, and the executable's time stamp.

#include "msvcplan.h"

#include <QStringList>

class Compiler;

// exitCode: the build process's (direct and batch modes), or 0 when the stepwise link left the
// executable and 1 when it did not. True when the build succeeded; failure texts go to *errors.
bool finishMsvcBuild(Compiler &controller, const MsvcBuildPlan &plan, int exitCode,
                     QStringList *errors);
