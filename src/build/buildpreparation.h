#pragma once

// One build in the background, on a thread of its own at low priority: the build of a stock
// program that leaves in the shared build folder what every project's first build needs — the
// precompiled preamble of the architecture and the runtime objects compiled against it — before
// the user's first Run asks for them. A build that needs them meanwhile waits for this one (the
// MinGW driver's precompiling lock) instead of compiling them a second time, and a preparation
// whose program is built already ends at the pipeline's unchanged-program shortcut.

#include "compiler.h"

#include <QObject>

#include <functional>

class QThread;

class BuildPreparation final : public QObject
{
public:
    explicit BuildPreparation(QObject *parent = nullptr);
    // Stops a build that still runs (its tools are killed) and waits for the thread.
    ~BuildPreparation() override;

    // Starts the build of request; false when a preparation runs already. `finished` is called
    // on this object's thread with the build's outcome.
    bool start(const CompilerBuildRequest &request, std::function<void(bool)> finished = {});
    bool isRunning() const;
    // Stops the build and waits for the thread to end.
    void stop();

private:
    QThread *m_thread = nullptr;
    Compiler *m_compiler = nullptr;
};
