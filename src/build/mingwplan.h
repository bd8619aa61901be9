#pragma once

// The steps of one MinGW build. On Windows the driver once wrote them into a batch file for
// cmd.exe; here they run directly as argument lists, no shell in between, while the batch text
// is still rendered for the build output so the user sees what ran. The exit codes and echo
// lines are the batch's: 254 when g++ is missing, 253 when the working folder cannot be
// entered, 252 when the resource compiler fails, else the exit code of g++.

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

struct MinGWStep
{
    QString startEcho; // echoed before the tool runs ("" for none)
    QString program;
    QStringList arguments;
    // The plan's exit code when the tool fails, with the echo that says so; 0: the tool's own
    // exit code ends the plan after the compile report (the g++ step).
    int failureExitCode = 0;
    // A failure is echoed and the plan goes on (the precompiled preamble: without it g++ reads
    // the header itself).
    bool optional = false;
    QString failureEcho;
    QString successEcho;
    // Consecutive steps of one group other than 0 run side by side, at most
    // maxParallelTools at a time; each one's output is passed on whole when it ends, so that
    // the diagnostics of two units never interleave. A failed step of a group ends the plan
    // once the steps already running have ended (their objects are good); the others do not
    // start.
    int group = 0;
    // Run once the tool succeeded, before any later step starts (the precompiled preamble is
    // put in place under its name for the units that include it).
    std::function<void()> succeeded;
};

// The tools a plan runs at once: the parts of a split build, on a machine that the IDE shares
// with the user's other work.
constexpr int maxParallelTools = 3;

struct MinGWPlan
{
    QString toolFolder; // put in front of PATH
    QString compiler; // must exist (254)
    QString workingFolder; // must exist (253); its *.o are removed first
    QString outputPath; // reported as [OUTPUT_FILE] EXISTS or NOT_FOUND
    QList<MinGWStep> steps;
};

// The plan as the batch file it replaces; every quoted value escaped for cmd.
QString renderMinGWBatch(const MinGWPlan &plan);
// The plan as it runs off Windows: per step its start line, then the program started with its
// arguments quoted.
QString renderMinGWCommands(const MinGWPlan &plan);

// environment with toolFolder in front of its PATH, as every tool of a plan runs.
QProcessEnvironment toolEnvironment(const QProcessEnvironment &environment,
                                    const QString &toolFolder);

// A text for cmd inside double quotes: '%' doubled, '!' escaped for delayed expansion.
QString cmdQuoted(const QString &text);

enum class MinGWPlanEnd {
    Finished, // exitCode holds the plan's exit code
    TimedOut, // the waiting steps ran out; the tool was killed
    FailedToStart, // `program` could not be started
    Stopped, // the hooks' stopped() said so after a tool ended; no further tool was started
};

struct MinGWPlanResult
{
    MinGWPlanEnd end = MinGWPlanEnd::Finished;
    int exitCode = 0;
    QString program; // the tool that could not start
};

// How the runner reaches the build controller: the process slot, the echo lines, and one call
// per waiting step (n from 1) in which the worker thread's events run.
struct MinGWPlanHooks
{
    std::function<void(QProcess *)> attach; // the process is started after this
    std::function<void()> release; // ends and deletes the attached process
    // The processes of a group of steps, which the runner reads itself; watch(nullptr) once the
    // group has ended. Stopping the build kills the watched ones.
    std::function<void(QProcess *)> watch;
    std::function<void(const QString &)> echo; // also each grouped step's output
    std::function<void(int)> waitingStep;
    std::function<bool()> stopped; // may be empty
    // Called with false before an optional step's tool starts and with true once it has been
    // released: what such a step writes is no diagnostic of the build. May be empty.
    std::function<void(bool)> translateOutput;
};

// Runs the plan. Each tool waits in slices of waitSliceMs; a tool still running after maxWaitSteps
// of them times the plan out (the waiting steps reported count on across the tools).
MinGWPlanResult runMinGWPlan(const MinGWPlan &plan, const QProcessEnvironment &environment,
                             const MinGWPlanHooks &hooks, int waitSliceMs, int maxWaitSteps);
