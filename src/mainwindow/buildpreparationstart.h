#pragma once

// The IDE's start prepares what a first build needs: once MinGW is found for the architecture
// the IDE builds for by default, a stock new project (the skeleton of the Win32 look, in the
// user's private build folder) is built in the background at low priority, which leaves the
// shared precompiled preamble and runtime objects in place for every project after it.
// DA_ZOR_DISABLE_BUILD_PREPARATION=1 turns it off.

#include "buildrecords.h"

#include <QString>

class BuildPreparation;
class QObject;

// The build request of the stock project for platform ("x86" or "x64"), its skeleton written
// into root + "/prepared-" + platform where files are missing; false when a file cannot be
// written or the project does not merge.
bool preparationRequest(const QString &root, const QString &platform,
                        CompilerBuildRequest *request);

// The preparation, owned by `owner`; null when there is nothing to prepare (another tool chain
// by default, no MinGW, the switch, or the skeleton could not be written).
BuildPreparation *startBuildPreparation(QObject *owner);
