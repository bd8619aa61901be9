// Runtime of the thread support library (多线程操作): threads, thread pools, mutexes,
// semaphores, events, atomic integers and parallel loops.
//
// Every object lives behind a number handed out by a table of its kind, never behind a
// pointer: a thread that was joined, a pool that was destroyed or a lock that was released
// leaves its table, and every later call with its number answers false (or 0) instead of
// touching freed memory. A call holds its own reference to the object while it works, so an
// object destroyed by one thread while another waits on it stays alive until that wait ends.

#include <process.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Defined by the framework (the cross-thread UI invoke queue).
void ZQ_InvokeUI(std::function<void()> fn);

namespace {

// One table of objects of a kind, numbered from 1.
template<typename T> class ZQ_ThreadTable
{
public:
    intptr_t add(std::shared_ptr<T> object)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const intptr_t id = ++m_next;
        m_objects[id] = std::move(object);
        return id;
    }
    std::shared_ptr<T> find(intptr_t id)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_objects.find(id);
        return it == m_objects.end() ? nullptr : it->second;
    }
    std::shared_ptr<T> take(intptr_t id)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_objects.find(id);
        if (it == m_objects.end())
            return nullptr;
        std::shared_ptr<T> object = std::move(it->second);
        m_objects.erase(it);
        return object;
    }
    std::vector<std::pair<intptr_t, std::shared_ptr<T>>> takeAll()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<std::pair<intptr_t, std::shared_ptr<T>>> all(m_objects.begin(),
                                                                 m_objects.end());
        m_objects.clear();
        return all;
    }

private:
    std::mutex m_lock;
    std::map<intptr_t, std::shared_ptr<T>> m_objects;
    intptr_t m_next = 0;
};

// ---- threads ----

struct ZQ_ThreadRecord
{
    HANDLE handle = NULL;
    unsigned id = 0;
    std::function<void()> body;
    ~ZQ_ThreadRecord()
    {
        if (handle)
            CloseHandle(handle);
    }
};

ZQ_ThreadTable<ZQ_ThreadRecord> &ZQ_Threads()
{
    static ZQ_ThreadTable<ZQ_ThreadRecord> table;
    return table;
}

unsigned __stdcall ZQ_Thread_Main(void *parameter)
{
    // The record stays alive while the thread runs, whatever its table does meanwhile.
    std::shared_ptr<ZQ_ThreadRecord> *own
        = static_cast<std::shared_ptr<ZQ_ThreadRecord> *>(parameter);
    std::shared_ptr<ZQ_ThreadRecord> record = std::move(*own);
    delete own;
    try {
        if (record->body)
            record->body();
    } catch (...) {
        OutputDebugStringW(L"多线程操作: 线程函数抛出了未处理的异常\n");
    }
    record->body = nullptr;
    return 0;
}

bool ZQ_Thread_IsOwnThread(const ZQ_ThreadRecord &record)
{
    return record.id == GetCurrentThreadId();
}

// Waits for a thread to end, at most `ms` milliseconds (INFINITE for no limit).
bool ZQ_Thread_WaitFor(const ZQ_ThreadRecord &record, DWORD ms)
{
    return record.handle && WaitForSingleObject(record.handle, ms) == WAIT_OBJECT_0;
}

// ---- thread pools ----

struct ZQ_Pool
{
    std::mutex lock;
    std::condition_variable wake; // workers: a task, a resume or the end
    std::condition_variable idle; // waiters: no task queued or running
    std::deque<std::function<void()>> tasks;
    std::vector<std::thread> workers;
    std::vector<std::thread::id> workerIds;
    int running = 0;
    bool paused = false;
    bool stopping = false;

    void work()
    {
        std::unique_lock<std::mutex> guard(lock);
        while (true) {
            wake.wait(guard, [this] { return stopping || (!paused && !tasks.empty()); });
            if (tasks.empty() || (paused && !stopping))
                return;
            std::function<void()> task = std::move(tasks.front());
            tasks.pop_front();
            ++running;
            guard.unlock();
            try {
                task();
            } catch (...) {
                OutputDebugStringW(L"多线程操作: 线程池任务抛出了未处理的异常\n");
            }
            guard.lock();
            --running;
            if (tasks.empty() && running == 0)
                idle.notify_all();
        }
    }

    bool isWorker() const
    {
        const std::thread::id self = std::this_thread::get_id();
        return std::find(workerIds.begin(), workerIds.end(), self) != workerIds.end();
    }

    // Ends the workers: with `discard` the queued tasks are dropped, otherwise they run first.
    // A pool ended from one of its own tasks lets that worker go instead of waiting for it.
    void stop(bool discard)
    {
        {
            std::lock_guard<std::mutex> guard(lock);
            if (discard)
                tasks.clear();
            stopping = true;
            paused = false;
        }
        wake.notify_all();
        const std::thread::id self = std::this_thread::get_id();
        for (std::thread &worker : workers) {
            if (worker.get_id() == self)
                worker.detach();
            else if (worker.joinable())
                worker.join();
        }
        workers.clear();
        std::lock_guard<std::mutex> guard(lock);
        tasks.clear();
        idle.notify_all();
    }
};

ZQ_ThreadTable<ZQ_Pool> &ZQ_Pools()
{
    static ZQ_ThreadTable<ZQ_Pool> table;
    return table;
}

// ---- locks, semaphores, events, atomics ----

struct ZQ_MutexRecord
{
    CRITICAL_SECTION section;
    std::atomic<DWORD> owner {0};
    int depth = 0; // touched only by the owner
    ZQ_MutexRecord() { InitializeCriticalSection(&section); }
    ~ZQ_MutexRecord() { DeleteCriticalSection(&section); }
};

ZQ_ThreadTable<ZQ_MutexRecord> &ZQ_Mutexes()
{
    static ZQ_ThreadTable<ZQ_MutexRecord> table;
    return table;
}

struct ZQ_WaitHandle
{
    HANDLE handle = NULL;
    explicit ZQ_WaitHandle(HANDLE h)
        : handle(h)
    {
    }
    ~ZQ_WaitHandle()
    {
        if (handle)
            CloseHandle(handle);
    }
};

ZQ_ThreadTable<ZQ_WaitHandle> &ZQ_Semaphores()
{
    static ZQ_ThreadTable<ZQ_WaitHandle> table;
    return table;
}

ZQ_ThreadTable<ZQ_WaitHandle> &ZQ_Events()
{
    static ZQ_ThreadTable<ZQ_WaitHandle> table;
    return table;
}

intptr_t ZQ_AddWaitHandle(ZQ_ThreadTable<ZQ_WaitHandle> &table, HANDLE handle)
{
    return handle ? table.add(std::make_shared<ZQ_WaitHandle>(handle)) : 0;
}

// A time-out in milliseconds; a negative one waits without limit.
DWORD ZQ_WaitMs(intptr_t timeout)
{
    return timeout < 0 ? INFINITE : static_cast<DWORD>(timeout);
}

bool ZQ_WaitOn(ZQ_ThreadTable<ZQ_WaitHandle> &table, intptr_t id, intptr_t timeout)
{
    const std::shared_ptr<ZQ_WaitHandle> object = table.find(id);
    return object && WaitForSingleObject(object->handle, ZQ_WaitMs(timeout)) == WAIT_OBJECT_0;
}

ZQ_ThreadTable<std::atomic<long long>> &ZQ_Atomics()
{
    static ZQ_ThreadTable<std::atomic<long long>> table;
    return table;
}

} // namespace

// ---- threads ----

intptr_t ZQ_Thread_Start(std::function<void()> fn)
{
    if (!fn)
        return 0;
    auto record = std::make_shared<ZQ_ThreadRecord>();
    record->body = std::move(fn);
    auto *own = new std::shared_ptr<ZQ_ThreadRecord>(record);
    // Suspended until its table entry exists, so that the thread can be asked about itself.
    const uintptr_t handle
        = _beginthreadex(NULL, 0, ZQ_Thread_Main, own, CREATE_SUSPENDED, &record->id);
    if (handle == 0) {
        delete own;
        return 0;
    }
    record->handle = reinterpret_cast<HANDLE>(handle);
    const intptr_t id = ZQ_Threads().add(record);
    ResumeThread(record->handle);
    return id;
}

// Waits for the thread to end and releases it; its number is no thread afterwards. A thread
// cannot wait for itself.
bool ZQ_Thread_Join(intptr_t handle)
{
    const std::shared_ptr<ZQ_ThreadRecord> record = ZQ_Threads().find(handle);
    if (!record || ZQ_Thread_IsOwnThread(*record) || !ZQ_Thread_WaitFor(*record, INFINITE))
        return false;
    return ZQ_Threads().take(handle) != nullptr;
}

void ZQ_Thread_JoinAll(const std::vector<intptr_t> &handles)
{
    for (const intptr_t handle : handles)
        ZQ_Thread_Join(handle);
}

void ZQ_Thread_JoinAll(const std::vector<ZQ_Any> &handles)
{
    for (const ZQ_Any &handle : handles)
        ZQ_Thread_Join(static_cast<intptr_t>(handle.toInt64()));
}

bool ZQ_Thread_Suspend(intptr_t handle)
{
    const std::shared_ptr<ZQ_ThreadRecord> record = ZQ_Threads().find(handle);
    return record && SuspendThread(record->handle) != static_cast<DWORD>(-1);
}

bool ZQ_Thread_Resume(intptr_t handle)
{
    const std::shared_ptr<ZQ_ThreadRecord> record = ZQ_Threads().find(handle);
    return record && ResumeThread(record->handle) != static_cast<DWORD>(-1);
}

// Ends the thread at once, wherever it stands: locks it holds stay taken. The last resort for
// a thread that does not come back.
bool ZQ_Thread_Terminate(intptr_t handle)
{
    const std::shared_ptr<ZQ_ThreadRecord> record = ZQ_Threads().find(handle);
    if (!record || ZQ_Thread_IsOwnThread(*record))
        return false;
    if (!ZQ_Thread_WaitFor(*record, 0) && !TerminateThread(record->handle, 1))
        return false;
    ZQ_Thread_WaitFor(*record, INFINITE);
    return ZQ_Threads().take(handle) != nullptr;
}

intptr_t ZQ_Thread_GetId(intptr_t handle)
{
    const std::shared_ptr<ZQ_ThreadRecord> record = ZQ_Threads().find(handle);
    return record ? static_cast<intptr_t>(record->id) : 0;
}

bool ZQ_Thread_IsRunning(intptr_t handle)
{
    const std::shared_ptr<ZQ_ThreadRecord> record = ZQ_Threads().find(handle);
    return record && WaitForSingleObject(record->handle, 0) == WAIT_TIMEOUT;
}

intptr_t ZQ_Thread_CurrentId()
{
    return static_cast<intptr_t>(GetCurrentThreadId());
}

// Lets go of a thread without waiting: it runs to its end on its own.
bool ZQ_Thread_Close(intptr_t handle)
{
    return ZQ_Threads().take(handle) != nullptr;
}

// ---- thread pools ----

intptr_t ZQ_ThreadPool_Create(intptr_t threadCount = 0)
{
    intptr_t count = threadCount;
    if (count <= 0)
        count = static_cast<intptr_t>(std::thread::hardware_concurrency());
    if (count <= 0)
        count = 2;
    if (count > 256)
        count = 256;
    auto pool = std::make_shared<ZQ_Pool>();
    try {
        std::lock_guard<std::mutex> guard(pool->lock);
        for (intptr_t i = 0; i < count; ++i) {
            pool->workers.emplace_back([pool] { pool->work(); });
            pool->workerIds.push_back(pool->workers.back().get_id());
        }
    } catch (...) {
        pool->stop(true);
        return 0;
    }
    return ZQ_Pools().add(pool);
}

intptr_t ZQ_ThreadPool_GetThreadCount(intptr_t handle)
{
    const std::shared_ptr<ZQ_Pool> pool = ZQ_Pools().find(handle);
    if (!pool)
        return 0;
    std::lock_guard<std::mutex> guard(pool->lock);
    return static_cast<intptr_t>(pool->workerIds.size());
}

bool ZQ_ThreadPool_Pause(intptr_t handle)
{
    const std::shared_ptr<ZQ_Pool> pool = ZQ_Pools().find(handle);
    if (!pool)
        return false;
    std::lock_guard<std::mutex> guard(pool->lock);
    pool->paused = true;
    return true;
}

bool ZQ_ThreadPool_Resume(intptr_t handle)
{
    const std::shared_ptr<ZQ_Pool> pool = ZQ_Pools().find(handle);
    if (!pool)
        return false;
    {
        std::lock_guard<std::mutex> guard(pool->lock);
        pool->paused = false;
    }
    pool->wake.notify_all();
    return true;
}

bool ZQ_ThreadPool_IsPaused(intptr_t handle)
{
    const std::shared_ptr<ZQ_Pool> pool = ZQ_Pools().find(handle);
    if (!pool)
        return false;
    std::lock_guard<std::mutex> guard(pool->lock);
    return pool->paused;
}

// Runs the queued tasks to their end, then ends the workers.
void ZQ_ThreadPool_Destroy(intptr_t handle)
{
    const std::shared_ptr<ZQ_Pool> pool = ZQ_Pools().take(handle);
    if (pool)
        pool->stop(false);
}

// Drops the queued tasks and ends the workers after the tasks they are running.
void ZQ_ThreadPool_ForceDestroy(intptr_t handle)
{
    const std::shared_ptr<ZQ_Pool> pool = ZQ_Pools().take(handle);
    if (pool)
        pool->stop(true);
}

bool ZQ_ThreadPool_Submit(intptr_t handle, std::function<void()> func)
{
    const std::shared_ptr<ZQ_Pool> pool = ZQ_Pools().find(handle);
    if (!pool || !func)
        return false;
    {
        std::lock_guard<std::mutex> guard(pool->lock);
        if (pool->stopping)
            return false;
        pool->tasks.push_back(std::move(func));
    }
    pool->wake.notify_one();
    return true;
}

// Returns when no task is queued or running any more (a paused pool keeps its waiters until it
// is resumed). From one of the pool's own tasks it returns at once: that task would wait for
// itself.
void ZQ_ThreadPool_Wait(intptr_t handle)
{
    const std::shared_ptr<ZQ_Pool> pool = ZQ_Pools().find(handle);
    if (!pool)
        return;
    std::unique_lock<std::mutex> guard(pool->lock);
    if (pool->isWorker())
        return;
    pool->idle.wait(guard,
                    [&] { return (pool->tasks.empty() && pool->running == 0) || pool->stopping; });
}

// ---- mutexes ----

intptr_t ZQ_Mutex_Create()
{
    return ZQ_Mutexes().add(std::make_shared<ZQ_MutexRecord>());
}

bool ZQ_Mutex_Lock(intptr_t handle)
{
    const std::shared_ptr<ZQ_MutexRecord> record = ZQ_Mutexes().find(handle);
    if (!record)
        return false;
    EnterCriticalSection(&record->section);
    record->owner = GetCurrentThreadId();
    ++record->depth;
    return true;
}

bool ZQ_Mutex_TryLock(intptr_t handle)
{
    const std::shared_ptr<ZQ_MutexRecord> record = ZQ_Mutexes().find(handle);
    if (!record || !TryEnterCriticalSection(&record->section))
        return false;
    record->owner = GetCurrentThreadId();
    ++record->depth;
    return true;
}

// Only the thread that holds the lock can release it.
bool ZQ_Mutex_Unlock(intptr_t handle)
{
    const std::shared_ptr<ZQ_MutexRecord> record = ZQ_Mutexes().find(handle);
    if (!record || record->owner != GetCurrentThreadId() || record->depth <= 0)
        return false;
    if (--record->depth == 0)
        record->owner = 0;
    LeaveCriticalSection(&record->section);
    return true;
}

bool ZQ_Mutex_Destroy(intptr_t handle)
{
    return ZQ_Mutexes().take(handle) != nullptr;
}

// ---- semaphores ----

intptr_t ZQ_Semaphore_Create(intptr_t initialCount = 0, intptr_t maximumCount = 1)
{
    if (initialCount < 0 || maximumCount <= 0 || initialCount > maximumCount)
        return 0;
    return ZQ_AddWaitHandle(ZQ_Semaphores(),
                            CreateSemaphoreW(NULL, static_cast<LONG>(initialCount),
                                             static_cast<LONG>(maximumCount), NULL));
}

bool ZQ_Semaphore_Wait(intptr_t handle, intptr_t timeout = -1)
{
    return ZQ_WaitOn(ZQ_Semaphores(), handle, timeout);
}

bool ZQ_Semaphore_Release(intptr_t handle, intptr_t count = 1)
{
    const std::shared_ptr<ZQ_WaitHandle> object = ZQ_Semaphores().find(handle);
    return object && count > 0 && ReleaseSemaphore(object->handle, static_cast<LONG>(count), NULL);
}

bool ZQ_Semaphore_Destroy(intptr_t handle)
{
    return ZQ_Semaphores().take(handle) != nullptr;
}

// ---- events ----

intptr_t ZQ_Event_Create(bool manualReset = false, bool initialState = false)
{
    return ZQ_AddWaitHandle(ZQ_Events(), CreateEventW(NULL, manualReset, initialState, NULL));
}

bool ZQ_Event_Set(intptr_t handle)
{
    const std::shared_ptr<ZQ_WaitHandle> object = ZQ_Events().find(handle);
    return object && SetEvent(object->handle);
}

bool ZQ_Event_Reset(intptr_t handle)
{
    const std::shared_ptr<ZQ_WaitHandle> object = ZQ_Events().find(handle);
    return object && ResetEvent(object->handle);
}

bool ZQ_Event_Wait(intptr_t handle, intptr_t timeout = -1)
{
    return ZQ_WaitOn(ZQ_Events(), handle, timeout);
}

bool ZQ_Event_Destroy(intptr_t handle)
{
    return ZQ_Events().take(handle) != nullptr;
}

// ---- atomic integers ----

intptr_t ZQ_Atomic_Create(long long initialValue = 0)
{
    return ZQ_Atomics().add(std::make_shared<std::atomic<long long>>(initialValue));
}

// Adds and returns the new value.
long long ZQ_Atomic_Add(intptr_t handle, long long value = 1)
{
    const std::shared_ptr<std::atomic<long long>> atom = ZQ_Atomics().find(handle);
    return atom ? atom->fetch_add(value) + value : 0;
}

long long ZQ_Atomic_Get(intptr_t handle)
{
    const std::shared_ptr<std::atomic<long long>> atom = ZQ_Atomics().find(handle);
    return atom ? atom->load() : 0;
}

// Sets and returns the value before.
long long ZQ_Atomic_Exchange(intptr_t handle, long long value)
{
    const std::shared_ptr<std::atomic<long long>> atom = ZQ_Atomics().find(handle);
    return atom ? atom->exchange(value) : 0;
}

// Sets the value only when it still is `expected`.
bool ZQ_Atomic_CompareExchange(intptr_t handle, long long expected, long long value)
{
    const std::shared_ptr<std::atomic<long long>> atom = ZQ_Atomics().find(handle);
    return atom && atom->compare_exchange_strong(expected, value);
}

bool ZQ_Atomic_Destroy(intptr_t handle)
{
    return ZQ_Atomics().take(handle) != nullptr;
}

// ---- parallel loops ----

// Calls fn for every index from `first` up to `last` (not included) on up to `threadCount`
// threads (0: one per processor) and returns when all are done; false for an empty range.
bool ZQ_Thread_ParallelFor(intptr_t first, intptr_t last, std::function<void(intptr_t)> fn,
                           intptr_t threadCount = 0)
{
    if (!fn || last <= first)
        return false;
    intptr_t count = threadCount > 0 ? threadCount
                                     : static_cast<intptr_t>(std::thread::hardware_concurrency());
    if (count <= 0)
        count = 2;
    count = std::min<intptr_t>(std::min<intptr_t>(count, 64), last - first);
    std::atomic<intptr_t> next {first};
    const auto run = [&] {
        for (intptr_t i = next++; i < last; i = next++) {
            try {
                fn(i);
            } catch (...) {
                OutputDebugStringW(L"多线程操作: 并行循环的函数抛出了未处理的异常\n");
            }
        }
    };
    std::vector<std::thread> helpers;
    for (intptr_t i = 1; i < count; ++i) {
        try {
            helpers.emplace_back(run);
        } catch (...) {
            break;
        }
    }
    run();
    for (std::thread &helper : helpers)
        helper.join();
    return true;
}

// ---- the end of the program ----

// After the message loop: pools finish the tasks they run (queued ones are dropped), threads
// get up to three seconds together to end and are let go after that, so that a thread that
// never returns cannot keep the program from ending.
void ZQ_Thread_CleanupAll()
{
    for (auto &entry : ZQ_Pools().takeAll())
        entry.second->stop(true);
    const ULONGLONG deadline = GetTickCount64() + 3000;
    for (auto &entry : ZQ_Threads().takeAll()) {
        const ZQ_ThreadRecord &record = *entry.second;
        if (ZQ_Thread_IsOwnThread(record))
            continue;
        const ULONGLONG now = GetTickCount64();
        ZQ_Thread_WaitFor(record, now < deadline ? static_cast<DWORD>(deadline - now) : 0);
    }
    ZQ_Mutexes().takeAll();
    ZQ_Semaphores().takeAll();
    ZQ_Events().takeAll();
    ZQ_Atomics().takeAll();
}
