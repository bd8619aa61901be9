#pragma once

// The MinGW build driver: one resource compile and one g++ run that compiles and links the whole
// main unit, in a working folder of its own for each build. In a framework-split layout the
// parts whose gates say so are compiled side by side (at most three tools at once) with g++ -c
// beside their sources, and one g++ run links the objects; the objects of the fixed parts come
// back from the folder's object cache when their hash was built before, and the runtime's from
// a cache every project shares.
//
// The precompiled preamble is shared as well: one folder "preamble-<arch>-<key>" under the
// private build root per architecture, compiler, flags and preamble text holds pch.h, its
// pch.h.gch and the runtime objects compiled against it; the units find it through -I. At most
// two preambles per architecture are kept. On this host the tools are Debian's cross compilers
// for the build's architecture; on Windows a g++.exe found beside the IDE, in the usual
// installation folders or on PATH.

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
    // The optimisation flag of every unit. Programs whose speed nobody measures (tests that
    // build dozens of them) compile at a lower level in a fraction of the time; the objects and
    // the precompiled preamble are keyed by it, so no build takes another level's.
    QString optimisation = QStringLiteral("-O2");
};

// The tools for arch ("x86" or "x64"). Missing ones: *error gets minGWNotFoundMessage.
ZQPlatform::MingwTools findMinGW(const QString &arch, QString *error,
                                 const QStringList &extraDirs = {});
QString minGWNotFoundMessage(const QString &arch);

// Marks a fresh executable as changed: on Windows the shell is told and the write time set; here
// only the modification time is set.
void touchExecutable(const QString &path);

// The shared preamble folders a Clean removes: "preamble-*" in the private build root.
constexpr const char *sharedPreamblePattern = "preamble-*";
// The preambles kept per architecture.
constexpr int sharedPreamblesPerArch = 2;

class MinGWDriver final : public ToolchainDriver
{
public:
    explicit MinGWDriver(MinGWDriverOptions options = {});
    bool build(Compiler &controller, const ToolchainBuild &build, QStringList *errors) override;
    bool buildsFrameworkSplit() const override { return true; }
    bool sharesPrecompiledPreamble() const override { return true; }

private:
    MinGWDriverOptions m_options;
};
