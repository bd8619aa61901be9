// The cross-thread UI invoke queue (section 14) and its list-view posters: workers hand work to
// the driver's main thread, which plays the user-interface thread with a main window that drains
// the queue.

// Defined by the owner-drawn label class, which this driver leaves out.
std::map<HWND, std::wstring> g_labelTexts;

struct ZQT_Job
{
    std::function<void()> body;
};

static DWORD WINAPI ZQT_JobMain(LPVOID parameter)
{
    ZQT_Job *job = static_cast<ZQT_Job *>(parameter);
    job->body();
    delete job;
    return 0;
}

static HANDLE ZQT_Start(std::function<void()> body)
{
    return CreateThread(NULL, 0, ZQT_JobMain, new ZQT_Job {std::move(body)}, 0, NULL);
}

static LRESULT CALLBACK ZQT_MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ZQ_INVOKE_UI) {
        ZQ_ProcessUIInvokeQueue();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

static HWND ZQT_MainWindow()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = ZQT_MainProc;
        wc.hInstance = GetModuleHandleW(NULL);
        wc.lpszClassName = L"ZQT_Main";
        RegisterClassW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, L"ZQT_Main", L"main", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, NULL, NULL,
                           GetModuleHandleW(NULL), NULL);
}

static size_t ZQT_QueueLength()
{
    ZQ_UIInvoke_Init();
    EnterCriticalSection(&g_uiInvokeCs);
    const size_t length = g_uiInvokeQueue.size();
    LeaveCriticalSection(&g_uiInvokeCs);
    return length;
}

static bool ZQT_WaitForQueueLength(size_t length)
{
    for (int i = 0; i < 2000; ++i) {
        if (ZQT_QueueLength() == length)
            return true;
        Sleep(5);
    }
    return false;
}

// Dispatches messages until every thread has ended; false when that takes more than 20 s.
static bool ZQT_PumpUntilEnded(const std::vector<HANDLE> &threads)
{
    const DWORD start = GetTickCount();
    while (WaitForMultipleObjects((DWORD)threads.size(), threads.data(), TRUE, 0)
           != WAIT_OBJECT_0) {
        if (GetTickCount() - start > 20000)
            return false;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    return true;
}

// Runs one ZQ_InvokeUI on a worker without dispatching anything on this thread; the text tells
// whether the worker returned within 10 s and on which thread the work ran.
static std::wstring ZQT_InvokeFromWorkerAlone()
{
    DWORD ranOn = 0;
    DWORD worker = 0;
    HANDLE thread = ZQT_Start([&] {
        worker = GetCurrentThreadId();
        ZQ_InvokeUI([&] { ranOn = GetCurrentThreadId(); });
    });
    const bool returned = WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
    CloseHandle(thread);
    if (!returned)
        return L"still waiting";
    return ranOn == worker ? L"returned, ran on the worker" : L"returned, ran elsewhere";
}

static void ZQT_Cases()
{
    const DWORD uiThread = GetCurrentThreadId();

    // No main window yet: the work runs on the worker, nothing is queued.
    ZQT_CHECK("before the main window exists", ZQT_InvokeFromWorkerAlone(),
              L"returned, ran on the worker");

    g_mainThreadId = uiThread;
    g_hWndMain = ZQT_MainWindow();
    bool ranAtOnce = false;
    ZQ_InvokeUI([&] { ranAtOnce = true; });
    ZQT_CHECK("on the UI thread: at once", ranAtOnce, true);
    ZQT_CHECK("on the UI thread: nothing queued", (int)ZQT_QueueLength(), 0);
    ZQ_InvokeUI(std::function<void()>());

    // Two workers at the same time: every request once, each worker's in its order, all on the
    // UI thread.
    std::vector<std::wstring> ran;
    int elsewhere = 0;
    std::vector<HANDLE> workers;
    for (const wchar_t *name : {L"a", L"b"}) {
        const std::wstring worker = name;
        workers.push_back(ZQT_Start([&, worker] {
            for (int i = 0; i < 40; ++i) {
                ZQ_InvokeUI([&, worker, i] {
                    ran.push_back(worker + std::to_wstring(i));
                    if (GetCurrentThreadId() != uiThread)
                        ++elsewhere;
                });
            }
        }));
    }
    ZQT_CHECK("both workers finished", ZQT_PumpUntilEnded(workers), true);
    for (HANDLE worker : workers)
        CloseHandle(worker);
    std::wstring order[2];
    for (const std::wstring &entry : ran)
        order[entry[0] == L'a' ? 0 : 1] += entry.substr(1) + L" ";
    std::wstring expected;
    for (int i = 0; i < 40; ++i)
        expected += std::to_wstring(i) + L" ";
    ZQT_CHECK("requests run", (int)ran.size(), 80);
    ZQT_CHECK("worker a's requests, once each and in order", order[0], expected);
    ZQT_CHECK("worker b's requests, once each and in order", order[1], expected);
    ZQT_CHECK("all on the UI thread", elsewhere, 0);

    // Requests of two workers waiting in the queue run in the order they entered it.
    for (const wchar_t *firstName : {L"a", L"b"}) {
        const std::wstring first = firstName;
        const std::wstring second = first == L"a" ? L"b" : L"a";
        std::wstring sequence;
        std::vector<HANDLE> posters;
        posters.push_back(ZQT_Start([&] { ZQ_InvokeUI([&] { sequence += first; }); }));
        const bool firstQueued = ZQT_WaitForQueueLength(1);
        posters.push_back(ZQT_Start([&] { ZQ_InvokeUI([&] { sequence += second; }); }));
        const bool bothQueued = ZQT_WaitForQueueLength(2);
        const bool aFirst = first == L"a";
        ZQT_CHECK(aFirst ? "a first: both requests queued" : "b first: both requests queued",
                  firstQueued && bothQueued, true);
        ZQT_CHECK(aFirst ? "a first: posters finished" : "b first: posters finished",
                  ZQT_PumpUntilEnded(posters), true);
        ZQT_CHECK(aFirst ? "a first: queue order" : "b first: queue order", sequence,
                  first + second);
        for (HANDLE poster : posters)
            CloseHandle(poster);
    }

    // A callable that throws does not keep its poster waiting.
    std::vector<HANDLE> thrower;
    thrower.push_back(ZQT_Start([] { ZQ_InvokeUI([] { throw 1; }); }));
    ZQT_CHECK("a throwing callable returns", ZQT_PumpUntilEnded(thrower), true);
    CloseHandle(thrower[0]);

    // The list-view posters: a worker's cell write and selection read run on the UI thread.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    const HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"", WS_CHILD | LVS_REPORT, 0, 0, 200, 100,
                                      g_hWndMain, NULL, GetModuleHandleW(NULL), NULL);
    ZQ_ListView_AddColumn(list, L"a");
    ZQ_ListView_AddRow(list, {L"r0"});
    ZQ_ListView_AddRow(list, {L"r1"});
    const auto fromWorker = [&](std::function<void()> body) {
        std::vector<HANDLE> worker {ZQT_Start(std::move(body))};
        const bool ended = ZQT_PumpUntilEnded(worker);
        CloseHandle(worker[0]);
        return ended;
    };
    int setAnswer = 99;
    int refusedAnswer = 99;
    int selectedNone = 99;
    ZQT_CHECK("list-view posters return", fromWorker([&] {
                  setAnswer = ZQ_ListView_SetSubItem(list, 1, 2, L"w");
                  refusedAnswer = ZQ_ListView_SetSubItem(list, -1, 0, L"x");
                  selectedNone = ZQ_ListView_GetSelectedIndex(list);
              }),
              true);
    ZQT_CHECK("a worker's cell write: 0", setAnswer, 0);
    ZQT_CHECK("a worker's refused cell write: -1", refusedAnswer, -1);
    ZQT_CHECK("the cell was set", ZQ_ListView_GetItemText(list, 1, 2), L"w");
    ZQT_CHECK("a worker reads no selection", selectedNone, -1);
    ZQ_SetSelectedIndex(list, 1);
    int selected = 99;
    fromWorker([&] { selected = ZQ_ListView_GetSelectedIndex(list); });
    ZQT_CHECK("a worker reads the UI thread's selection", selected,
              ZQ_ListView_GetSelectedIndex(list));
    ZQT_CHECK("which is row 1", selected, 1);

    // The main window goes away while a list-view request waits in the queue: it returns -1.
    {
        int answer = 99;
        HANDLE poster = ZQT_Start([&] { answer = ZQ_ListView_SetSubItem(list, 0, 0, L"late"); });
        const bool waiting = ZQT_WaitForQueueLength(1);
        DestroyWindow(g_hWndMain);
        const bool returned = WaitForSingleObject(poster, 10000) == WAIT_OBJECT_0;
        CloseHandle(poster);
        ZQT_CHECK("a queued cell write was waiting", waiting, true);
        ZQT_CHECK("main window destroyed: the cell write returns", returned, true);
        ZQT_CHECK("main window destroyed: its answer", answer, -1);
        int selectedLate = 99;
        HANDLE reader = ZQT_Start([&] { selectedLate = ZQ_ListView_GetSelectedIndex(list); });
        ZQT_CHECK("main window gone: the selection read returns",
                  WaitForSingleObject(reader, 10000) == WAIT_OBJECT_0, true);
        CloseHandle(reader);
        ZQT_CHECK("main window gone: no selection", selectedLate, -1);
        g_hWndMain = ZQT_MainWindow();
    }

    // The main window goes away while a request waits in the queue.
    const bool queued = [&] {
        DWORD ranOn = 0;
        DWORD worker = 0;
        HANDLE thread = ZQT_Start([&] {
            worker = GetCurrentThreadId();
            ZQ_InvokeUI([&] { ranOn = GetCurrentThreadId(); });
        });
        const bool waiting = ZQT_WaitForQueueLength(1);
        DestroyWindow(g_hWndMain);
        const bool returned = WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
        CloseHandle(thread);
        ZQT_CHECK("main window destroyed while queued: the poster returns", returned, true);
        ZQT_CHECK("the request then ran on the worker", ranOn != 0 && ranOn == worker, true);
        return waiting;
    }();
    ZQT_CHECK("the request was queued", queued, true);
    ZQT_CHECK("queue empty", (int)ZQT_QueueLength(), 0);

    // Posting after the main window is gone (its handle still set) does the work and returns.
    ZQT_CHECK("after the main window is destroyed", ZQT_InvokeFromWorkerAlone(),
              L"returned, ran on the worker");
}
