#pragma once

// Hand-overs between threads that the thread sanitizer can see.
//
// The system Qt is not built for the thread sanitizer, which therefore cannot see the locks of
// Qt's event queues, QThread::wait or QSemaphore: a queued call or signal looks like an
// unsynchronised hand-over. A test whose main is ZQ_HANDOVER_TEST_MAIN passes every delivery of
// an event, on every thread, through one standard mutex, which the sanitizer does see, so that
// it checks the hand-overs as the ordering they are. Calls the test thread sends, functions it
// runs on a worker and the end of a worker thread hand over through the same mutex.

#include <QCoreApplication>
#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#endif
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QtTest>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace ZQTest {

inline std::mutex &handOverLock()
{
    static std::mutex lock;
    return lock;
}

inline void handOver()
{
    const std::lock_guard<std::mutex> guard(handOverLock());
}

template<class Application> class HandOverApplicationOf : public Application
{
public:
    using Application::Application;

    bool notify(QObject *receiver, QEvent *event) override
    {
        handOver();
        const bool result = Application::notify(receiver, event);
        handOver();
        return result;
    }
};

using HandOverApplication = HandOverApplicationOf<QCoreApplication>;

// Under the thread sanitizer the threads' event loops are Qt's own rather than GLib's: GLib
// wakes a thread through an eventfd written outside Qt, which the sanitizer cannot pair with
// the event it announces; Qt's own loop does the same inside Qt Core. (CTest sets QT_NO_GLIB for
// every test of the TSan build; this keeps such a test the same when run by hand.)
inline void useQtEventLoopUnderThreadSanitizer()
{
#if defined(__SANITIZE_THREAD__)
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
#endif
}

// QTEST_MAIN with HandOverApplication: a QApplication in a test that links Qt Widgets (as
// QTEST_MAIN chooses), a QCoreApplication otherwise.
#if defined(QT_WIDGETS_LIB)
#define ZQ_HANDOVER_APPLICATION QApplication
#else
#define ZQ_HANDOVER_APPLICATION QCoreApplication
#endif
#define ZQ_HANDOVER_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        ZQTest::useQtEventLoopUnderThreadSanitizer();                                              \
        ZQTest::HandOverApplicationOf<ZQ_HANDOVER_APPLICATION> app(argc, argv);                    \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

// A slot of receiver by name, called from another thread as the GUI calls the build controller.
template<typename... Args>
bool handOverCall(QObject *receiver, const char *slot, Qt::ConnectionType type, Args... args)
{
    if (type == Qt::BlockingQueuedConnection) {
        // The arguments stay here and the answer is written before the wait ends.
        handOver();
        const bool called = QMetaObject::invokeMethod(receiver, slot, type, args...);
        handOver();
        return called;
    }
    // A queued call copies its arguments into the event it posts, and the receiver's thread may
    // deliver it before this call returns: the copy is made under the lock that the delivery
    // takes.
    const std::lock_guard<std::mutex> guard(handOverLock());
    return QMetaObject::invokeMethod(receiver, slot, type, args...);
}

// Runs functions posted to it as events, on its thread; the calling thread waits for each.
class WorkerContext : public QObject
{
public:
    struct RunEvent : QEvent
    {
        explicit RunEvent(const std::function<void()> &f)
            : QEvent(QEvent::User)
            , function(f)
        {
        }
        std::function<void()> function;
    };

    // Runs f on this object's thread and returns when it has run; what f and the events before
    // it did is then seen by the caller.
    void run(const std::function<void()> &f)
    {
        // Made before the hand-over, so the sanitizer sees it complete on the other side.
        auto *event = new RunEvent(f);
        handOver();
        std::unique_lock<std::mutex> lock(m_lock);
        m_done = false;
        QCoreApplication::postEvent(this, event);
        m_ran.wait(lock, [this] { return m_done; });
    }

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        static_cast<RunEvent *>(e)->function();
        const std::lock_guard<std::mutex> lock(m_lock);
        m_done = true;
        m_ran.notify_all();
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_ran;
    bool m_done = false;
};

// A running QThread with an event loop, for objects a test moves there. stop() (also the
// destructor) ends it; afterwards everything the thread did is seen by the test thread.
class WorkerThread
{
public:
    explicit WorkerThread(uint stackSize = 0)
    {
        if (stackSize)
            thread.setStackSize(stackSize);
        context.moveToThread(&thread);
        thread.start();
    }

    ~WorkerThread() { stop(); }

    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    // Runs f on the worker thread and waits for it.
    void onWorker(const std::function<void()> &f) { context.run(f); }

    void stop()
    {
        if (!thread.isRunning())
            return;
        QThread *const here = QThread::currentThread();
        onWorker([this, here] { context.moveToThread(here); });
        thread.quit();
        thread.wait();
        handOver();
    }

    QThread thread;
    WorkerContext context; // runs onWorker's functions on the worker thread
};

} // namespace ZQTest
