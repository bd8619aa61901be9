// The thread support library under wine: threads started, joined and asked about, 8 threads
// counting 1,000 times each under one mutex, pools whose tasks all run before the wait returns,
// paused and resumed pools, a semaphore and an event handing work over in order, atomics,
// parallel loops; handles that were joined or destroyed answer false.

static void ZQT_Cases()
{
    // Threads.
    std::atomic<int> ran {0};
    // The lambda writes `ran` by reference, so the join has to come before `ran` is read.
    const intptr_t thread = ZQ_Thread_Start([&] { ran = 1; });
    ZQT_CHECK("a thread starts", thread != 0, true);
    // The ID is asked for before the join, because joining gives the handle up: the same call
    // answers 0 afterwards.
    ZQT_CHECK("its ID is another thread's",
              ZQ_Thread_GetId(thread) != 0 && ZQ_Thread_GetId(thread) != ZQ_Thread_CurrentId(),
              true);
    ZQT_CHECK("joined", ZQ_Thread_Join(thread), true);
    ZQT_CHECK("it ran", ran.load(), 1);
    ZQT_CHECK("a joined handle joins no more", ZQ_Thread_Join(thread), false);
    ZQT_CHECK("a joined handle has no ID", ZQ_Thread_GetId(thread), 0);
    ZQT_CHECK("a joined handle is not running", ZQ_Thread_IsRunning(thread), false);
    ZQT_CHECK("a joined handle cannot be suspended", ZQ_Thread_Suspend(thread), false);
    // An empty function is refused with handle 0 at the start; calling one inside a new thread
    // would throw std::bad_function_call there.
    ZQT_CHECK("no thread of no function", ZQ_Thread_Start(std::function<void()>()), 0);

    // The event begins unset, which keeps the sleeper blocked, and so alive, while it is asked
    // about, suspended and resumed.
    const intptr_t waiting = ZQ_Event_Create(true, false);
    const intptr_t sleeper = ZQ_Thread_Start([&] { ZQ_Event_Wait(waiting); });
    ZQT_CHECK("a waiting thread runs", ZQ_Thread_IsRunning(sleeper), true);
    ZQT_CHECK("suspended", ZQ_Thread_Suspend(sleeper), true);
    // Resuming has to come before the join: a thread left suspended never gets out of its wait,
    // even when the event is set.
    ZQT_CHECK("resumed", ZQ_Thread_Resume(sleeper), true);
    ZQ_Event_Set(waiting);
    ZQT_CHECK("the released thread is joined", ZQ_Thread_Join(sleeper), true);
    // Destroyed only after the join, when no thread waits on the event any more.
    ZQT_CHECK("the event destroyed", ZQ_Event_Destroy(waiting), true);
    ZQT_CHECK("a destroyed event is set no more", ZQ_Event_Set(waiting), false);

    std::vector<intptr_t> all;
    std::atomic<int> finished {0};
    for (int i = 0; i < 4; ++i)
        all.push_back(ZQ_Thread_Start([&] {
            // The sleep keeps the threads busy while JoinAll is entered, so a join that returned
            // early would show as a count below 4.
            Sleep(20);
            ++finished;
        }));
    ZQ_Thread_JoinAll(all);
    ZQT_CHECK("join all waits for all", finished.load(), 4);
    // Nobody waits for this thread once it is let go, so it captures nothing: it may still be
    // sleeping when later checks run.
    const intptr_t closed = ZQ_Thread_Start([] { Sleep(50); });
    ZQT_CHECK("a thread let go", ZQ_Thread_Close(closed), true);
    ZQT_CHECK("a thread let go is joined no more", ZQ_Thread_Join(closed), false);

    // 8 threads, 1,000 increments each, under one mutex.
    const intptr_t lock = ZQ_Mutex_Create();
    // A plain integer, not an atomic: only the mutex keeps the total right, and each lost update
    // would leave it below 8 x 1000 = 8000.
    long long counter = 0;
    std::vector<intptr_t> counters;
    for (int t = 0; t < 8; ++t)
        counters.push_back(ZQ_Thread_Start([&] {
            for (int i = 0; i < 1000; ++i) {
                ZQ_Mutex_Lock(lock);
                // Read and write are split, and at i = 0, 100, ..., 900 the thread offers its time
                // slice between them with the lock held. Without exclusion another thread could
                // read the same `seen`, and one increment would be lost.
                const long long seen = counter;
                if (i % 100 == 0)
                    Sleep(0);
                counter = seen + 1;
                ZQ_Mutex_Unlock(lock);
            }
        }));
    ZQ_Thread_JoinAll(counters);
    ZQT_CHECK("8 x 1000 increments under a mutex", counter, 8000LL);
    // Both calls succeed for the holder and leave two holds on the mutex. This thread keeps them
    // through the checks from other threads below.
    ZQT_CHECK("a mutex is locked twice by its holder",
              ZQ_Mutex_Lock(lock) && ZQ_Mutex_TryLock(lock), true);
    bool otherGot = true;
    const intptr_t other = ZQ_Thread_Start([&] {
        otherGot = ZQ_Mutex_TryLock(lock);
        if (!ZQ_Mutex_Unlock(lock))
            otherGot = otherGot || false;
    });
    ZQ_Thread_Join(other);
    ZQT_CHECK("another thread does not get a held mutex", otherGot, false);
    // Starts as true, so the expected false can only have been written by the other thread.
    bool strangerUnlocks = true;
    const intptr_t stranger = ZQ_Thread_Start([&] { strangerUnlocks = ZQ_Mutex_Unlock(lock); });
    ZQ_Thread_Join(stranger);
    ZQT_CHECK("only the holder unlocks", strangerUnlocks, false);
    // The two holds are given back one by one; the third unlock finds none left and answers false.
    ZQT_CHECK("unlocked once", ZQ_Mutex_Unlock(lock), true);
    ZQT_CHECK("unlocked twice", ZQ_Mutex_Unlock(lock), true);
    ZQT_CHECK("not held any more", ZQ_Mutex_Unlock(lock), false);
    ZQT_CHECK("the mutex destroyed", ZQ_Mutex_Destroy(lock), true);
    ZQT_CHECK("a destroyed mutex locks no more", ZQ_Mutex_Lock(lock), false);

    // Pools: every task ran when the wait returns.
    const intptr_t pool = ZQ_ThreadPool_Create(4);
    ZQT_CHECK("a pool of four", ZQ_ThreadPool_GetThreadCount(pool), 4);
    std::atomic<int> tasks {0};
    for (int i = 0; i < 200; ++i)
        ZQ_ThreadPool_Submit(pool, [&] {
            // Sleeps when the count it reads is a multiple of 20, 0 included, so tasks end
            // unevenly and the wait can meet both queued and running ones.
            if (tasks % 20 == 0)
                Sleep(1);
            ++tasks;
        });
    ZQ_ThreadPool_Wait(pool);
    ZQT_CHECK("all tasks ran before the wait returned", tasks.load(), 200);

    ZQT_CHECK("paused", ZQ_ThreadPool_Pause(pool), true);
    ZQT_CHECK("the pool says it is paused", ZQ_ThreadPool_IsPaused(pool), true);
    std::atomic<int> later {0};
    for (int i = 0; i < 10; ++i)
        ZQ_ThreadPool_Submit(pool, [&] { ++later; });
    // Time enough for four workers to take a task if the pause did not hold them.
    Sleep(200);
    ZQT_CHECK("a paused pool runs nothing", later.load(), 0);
    ZQT_CHECK("the pool resumed", ZQ_ThreadPool_Resume(pool), true);
    // The wait comes after the resume, since tasks queued during the pause cannot finish before
    // it.
    ZQ_ThreadPool_Wait(pool);
    ZQT_CHECK("the resumed pool ran the queued tasks", later.load(), 10);
    ZQT_CHECK("no task of no function", ZQ_ThreadPool_Submit(pool, std::function<void()>()), false);
    ZQ_ThreadPool_Destroy(pool);
    ZQT_CHECK("a destroyed pool takes no task", ZQ_ThreadPool_Submit(pool, [] {}), false);
    ZQT_CHECK("a destroyed pool has no threads", ZQ_ThreadPool_GetThreadCount(pool), 0);
    ZQT_CHECK("a destroyed pool pauses no more", ZQ_ThreadPool_Pause(pool), false);
    // Neither call has a result to check: the test is that both return for a pool that is already
    // gone.
    ZQ_ThreadPool_Wait(pool);
    ZQ_ThreadPool_Destroy(pool);

    // Destroying runs what is queued; forcing drops it.
    const intptr_t single = ZQ_ThreadPool_Create(1);
    std::atomic<int> queued {0};
    for (int i = 0; i < 5; ++i)
        ZQ_ThreadPool_Submit(single, [&] {
            // One worker at 10 ms a task needs about 50 ms for five, so tasks are normally still
            // queued when the pool is destroyed.
            Sleep(10);
            ++queued;
        });
    ZQ_ThreadPool_Destroy(single);
    ZQT_CHECK("destroying runs the queued tasks", queued.load(), 5);
    const intptr_t forced = ZQ_ThreadPool_Create(1);
    // Counts the tasks that ran, in spite of its name: 1 when the five queued ones are dropped, 6
    // if they ran too.
    std::atomic<int> dropped {0};
    const intptr_t gate = ZQ_Event_Create(true, false);
    const intptr_t started = ZQ_Event_Create(true, false);
    ZQ_ThreadPool_Submit(forced, [&] {
        ZQ_Event_Set(started);
        ZQ_Event_Wait(gate, 5000);
        ++dropped;
    });
    // Makes sure the first task is running and no longer queued; otherwise forcing could drop it
    // as well and the count would be 0.
    ZQ_Event_Wait(started, 5000);
    // The only worker is blocked at the gate, so these five stay in the queue.
    for (int i = 0; i < 5; ++i)
        ZQ_ThreadPool_Submit(forced, [&] { ++dropped; });
    // The gate is opened from another thread because this one is inside ForceDestroy, which has to
    // wait for the running task.
    const intptr_t opener = ZQ_Thread_Start([&] {
        Sleep(100);
        ZQ_Event_Set(gate);
    });
    ZQ_ThreadPool_ForceDestroy(forced);
    ZQ_Thread_Join(opener);
    ZQT_CHECK("forcing drops the queued tasks, not the running one", dropped.load(), 1);

    // A semaphore and an event hand work over in order.
    const intptr_t items = ZQ_Semaphore_Create(0, 10);
    const intptr_t done = ZQ_Event_Create();
    std::vector<int> order;
    const intptr_t consumer = ZQ_Thread_Start([&] {
        for (int i = 0; i < 3; ++i) {
            if (ZQ_Semaphore_Wait(items, 5000))
                order.push_back(i);
        }
        ZQ_Event_Set(done);
    });
    // A wait of 0 ms only polls: the count is still 0, so it takes nothing away from the consumer.
    ZQT_CHECK("nothing to take yet", ZQ_Semaphore_Wait(items, 0), false);
    ZQ_Semaphore_Release(items, 2);
    // Gives the consumer time to take both units and block in its third wait. 100 is added while
    // it is blocked, which gives 0, 1, 100, 2.
    Sleep(50);
    order.push_back(100);
    ZQ_Semaphore_Release(items);
    ZQT_CHECK("the event says the consumer is done", ZQ_Event_Wait(done, 5000), true);
    ZQ_Thread_Join(consumer);
    ZQT_CHECK("handed over in order",
              order.size() == 4 && order[0] == 0 && order[1] == 1 && order[2] == 100
                  && order[3] == 2,
              true);
    // The wait above used up the signal, so a second one finds the event unset.
    ZQT_CHECK("an automatic event lets one waiter through", ZQ_Event_Wait(done, 0), false);
    // Three units were released and three taken, so the count is 0; adding 20 would pass the
    // maximum of 10.
    ZQT_CHECK("a semaphore beyond its maximum", ZQ_Semaphore_Release(items, 20), false);
    ZQT_CHECK("no semaphore of a bad count", ZQ_Semaphore_Create(5, 2), 0);
    ZQT_CHECK("the semaphore destroyed", ZQ_Semaphore_Destroy(items), true);
    ZQT_CHECK("a destroyed semaphore waits no more", ZQ_Semaphore_Wait(items, 0), false);

    // Atomics and parallel loops.
    const intptr_t atom = ZQ_Atomic_Create(5);
    // Add answers the new value, 5 + 3 = 8, while Exchange answers the old one, 8, and leaves 1.
    // CompareExchange takes the expected value first: 1 becomes 7, and the second call still
    // expects 1, finds 7 and changes nothing.
    ZQT_CHECK("added", ZQ_Atomic_Add(atom, 3), 8LL);
    ZQT_CHECK("exchanged", ZQ_Atomic_Exchange(atom, 1), 8LL);
    ZQT_CHECK("compared and exchanged", ZQ_Atomic_CompareExchange(atom, 1, 7), true);
    ZQT_CHECK("not exchanged on a stale value", ZQ_Atomic_CompareExchange(atom, 1, 9), false);
    ZQT_CHECK("the value", ZQ_Atomic_Get(atom), 7LL);
    const intptr_t sum = ZQ_Atomic_Create();
    ZQT_CHECK("a parallel loop",
              ZQ_Thread_ParallelFor(
                  0, 1000, [&](intptr_t i) { ZQ_Atomic_Add(sum, static_cast<long long>(i)); }, 4),
              true);
    // The end of the range is exclusive: 0 + 1 + ... + 999 = 999 x 1000 / 2 = 499500.
    ZQT_CHECK("every index once", ZQ_Atomic_Get(sum), 499500LL);
    ZQT_CHECK("an empty range", ZQ_Thread_ParallelFor(5, 5, [](intptr_t) {}), false);
    ZQT_CHECK("the atomic destroyed", ZQ_Atomic_Destroy(atom), true);
    ZQT_CHECK("a destroyed atomic reads 0", ZQ_Atomic_Get(atom), 0LL);

    // The end of the program lets go of a thread that never ends, within its three seconds.
    const intptr_t stuck = ZQ_Thread_Start([] { Sleep(INFINITE); });
    // The handle is not kept, so this pool is left for the clean-up to deal with, beside the stuck
    // thread.
    ZQ_ThreadPool_Create(2);
    const ULONGLONG before = GetTickCount64();
    ZQ_Thread_CleanupAll();
    const ULONGLONG took = GetTickCount64() - before;
    // The lower bound sits a little under three seconds because the tick count moves in coarse
    // steps; the upper one leaves room for a slow host.
    ZQT_CHECK("clean-up waits for a stuck thread about three seconds", took >= 2900 && took < 6000,
              true);
    ZQT_CHECK("the stuck thread's handle is gone", ZQ_Thread_IsRunning(stuck), false);
}
