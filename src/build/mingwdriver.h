#pragma once

// The MinGW build driver: one resource compile and one g++ run that compiles and links the whole
// main unit, in a working folder of its own for each build. In a framework-split layout the
// parts whose gates say so are compiled one by one with g++ -c beside their sources, and one
// g++ run links the three objects; the objects of the fixed parts come back from the folder's
// object cache when their hash was built before. On this host the tools are Debian's
// cross compilers for the build's architecture; on Windows a g++.exe found beside the IDE, in
// the usual installation folders or on PATH.

#include "mingwtoolchain.h"
#include "toolchaindriver.h"

#include <QString>
#include <QStringList>

struct MinGWDriverOptions
{
    // The wait for the tools: slices of waitSliceMs, at most maxWaitSteps of them for each tool,
    // each letting the worker thread's queued calls in.
    int waitSliceMs = 1000;
    int maxWaitSteps = 120;
    // Searched before PATH for the tools (tests put stand-ins here).
    QStringList toolDirs;
    // Searched first for the Duilib and wxWidgets kits, before the folders near the IDE (tests
    // put their stand-in kits here).
    QStringList kitRoots;
    // "" for the IDE's settings file.
    QString settingsPath;
};

// The tools for arch ("x86" or "x64"). Missing ones: *error gets minGWNotFoundMessage.
ZQPlatform::MingwTools findMinGW(const QString &arch, QString *error,
                                 const QStringList &extraDirs = {});
QString minGWNotFoundMessage(const QString &arch);

// Marks a fresh executable as changed: on Windows the shell is told and the write time set; here
// only the modification time is set.
void touchExecutable(const QString &path);

class MinGWDriver final : public ToolchainDriver
{
public:
    explicit MinGWDriver(MinGWDriverOptions options = {});
    bool build(Compiler &controller, const ToolchainBuild &build, QStringList *errors) override;
    bool buildsFrameworkSplit() const override { return true; }

private:
    MinGWDriverOptions m_options;
};
