#include "buildpreparation.h"

#include <QPointer>
#include <QThread>

BuildPreparation::BuildPreparation(QObject *parent)
    : QObject(parent)
{
}

BuildPreparation::~BuildPreparation()
{
    stop();
}

bool BuildPreparation::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

bool BuildPreparation::start(const CompilerBuildRequest &request,
                             std::function<void(bool)> finished)
{
    if (isRunning())
        return false;
    stop();
    m_thread = new QThread;
    // The translator's recursion wants the build thread's stack of the IDE's worker.
    m_thread->setStackSize(32 * 1024 * 1024);
    m_compiler = new Compiler;
    // It goes once its build has ended: nothing it started would be kept.
    m_compiler->setBackgroundWork(false);
    m_compiler->moveToThread(m_thread);
    // A stop() before the outcome arrives deletes the thread.
    const QPointer<QThread> thread = m_thread;
    connect(m_compiler, QOverload<bool, QString, bool>::of(&Compiler::compileFinished), this,
            [thread, finished](bool success, const QString &, bool) {
                if (thread)
                    thread->quit();
                if (finished)
                    finished(success);
            });
    // The front end at low priority; the tools it starts run as any build's do: a Run that waits
    // for this preparation's preamble must not wait longer than its own compile would take.
    m_thread->start(QThread::LowestPriority);
    Compiler *compiler = m_compiler;
    QMetaObject::invokeMethod(
        m_compiler, [compiler, request] { compiler->applyBuildAndCompile(request); },
        Qt::QueuedConnection);
    return true;
}

void BuildPreparation::stop()
{
    if (!m_thread)
        return;
    if (m_thread->isRunning()) {
        // Delivered while the tools run: the driver lets queued calls in as it waits.
        QMetaObject::invokeMethod(m_compiler, "stop", Qt::QueuedConnection);
        m_thread->quit();
        m_thread->wait();
    }
    delete m_compiler;
    m_compiler = nullptr;
    delete m_thread;
    m_thread = nullptr;
}
