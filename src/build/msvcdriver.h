#pragma once

// The MSVC build driver: finds the tool chain (the tool-chain folder "toolchain" beside the IDE,
// or an installed Visual Studio), checks that every import library the program links can be
// found and that the UI back-end's library and the script engine are there, writes the resource
// script, and builds in one of three modes: a single file compiled and linked in one cl.exe run
// with the tool-chain folder, the framework split compiled part by part behind hash gates
// (msvcstepwise.h), or everything else through a batch script run by cmd.exe (msvcbatch.h); the
// finishing steps follow (msvcfinish.h). Off Windows no tool chain is found unless one is planted
// (tests): the build then ends with the host's notice.

#include "toolchaindriver.h"

#include <QString>

struct MsvcDriverOptions
{
    // The wait for the compiler: slices of waitSliceMs, counted as seconds, at most
    // maxWaitSeconds of them; each lets the worker thread's queued calls in.
    int waitSliceMs = 1000;
    int maxWaitSeconds = 60;
    int resourceTimeoutMs = 15000;
    // Each tool run of the stepwise build.
    int stepTimeoutMs = 300000;
    // "" for the IDE's settings file (the version values of the resource script).
    QString settingsPath;
};

class MsvcDriver final : public ToolchainDriver
{
public:
    explicit MsvcDriver(MsvcDriverOptions options = {});
    bool build(Compiler &controller, const ToolchainBuild &build, QStringList *errors) override;
    bool buildsFrameworkSplit() const override { return true; }

private:
    MsvcDriverOptions m_options;
};
