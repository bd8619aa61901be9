// ============================================================
// Cross-thread UI invoke queue
// ============================================================
// A worker hands work to the user-interface thread and waits until it is done: the request goes
// into a FIFO under one lock and the main window is woken with WM_ZQ_INVOKE_UI, whose handler
// drains the whole queue. The request lives on the poster's stack: the poster waits, so it
// stays valid, and the outcome is written into it.
#include <deque>

#ifndef WM_ZQ_INVOKE_UI
#define WM_ZQ_INVOKE_UI (WM_USER + 1001)
#endif

struct ZQ_UIInvokeItem
{
    int op = 0; // 1 set a list-view cell, 2 read a list view's selection, 100 run fn
    HWND hwnd = NULL;
    int p1 = 0;
    int p2 = 0;
    std::wstring text;
    std::function<void()> *fn = nullptr; // heap copy, run and released by the UI thread
    HANDLE evt = NULL; // auto-reset, signalled when the request is finished
    int result = 0;
    volatile LONG done = 0; // also set when finished, for a poster that got no event
};

static std::deque<ZQ_UIInvokeItem *> g_uiInvokeQueue;
static CRITICAL_SECTION g_uiInvokeCs;
static bool g_uiInvokeCsInit = false;

// Creates the lock once; several threads may arrive here at the same moment.
static void ZQ_UIInvoke_Init()
{
    static const bool created = [] {
        InitializeCriticalSectionAndSpinCount(&g_uiInvokeCs, 1000);
        g_uiInvokeCsInit = true;
        return true;
    }();
    (void)created;
}

static int ZQ_ListView_ApplySubItemText(HWND hwnd, int row, int column, const std::wstring &text);
HWND ZQ_ListView_ResolveVirtualProxy(HWND hwnd);

// Carries out one request on the calling thread, then reports it finished. A list-view request
// that runs away from the user-interface thread (its main window is gone) answers -1 without
// touching the list: a message sent to a thread that no longer dispatches would never return.
static void ZQ_UIInvoke_Run(ZQ_UIInvokeItem *item)
{
    const bool onUiThread = g_mainThreadId == 0 || g_mainThreadId == GetCurrentThreadId();
    switch (item->op) {
    case 100:
        if (item->fn) {
            // A throwing callable must not leave its poster waiting for ever.
            try {
                (*item->fn)();
            } catch (...) {
            }
            delete item->fn;
            item->fn = nullptr;
        }
        item->result = 0;
        break;
    case 1:
        item->result = onUiThread
            ? ZQ_ListView_ApplySubItemText(item->hwnd, item->p1, item->p2, item->text)
            : -1;
        break;
    case 2:
        item->result = onUiThread && IsWindow(item->hwnd)
            ? (int)SendMessageW(ZQ_ListView_ResolveVirtualProxy(item->hwnd), LVM_GETNEXTITEM, (WPARAM)-1,
                                MAKELPARAM(LVNI_SELECTED, 0))
            : -1;
        break;
    default:
        break;
    }
    // The poster may return as soon as it sees `done`: nothing of the request is touched after.
    HANDLE evt = item->evt;
    if (evt)
        SetEvent(evt);
    InterlockedExchange(&item->done, 1);
}

// Takes a request back out of the queue; false when the UI thread has already taken it.
static bool ZQ_UIInvoke_TakeBack(ZQ_UIInvokeItem *item)
{
    EnterCriticalSection(&g_uiInvokeCs);
    bool found = false;
    for (auto it = g_uiInvokeQueue.begin(); it != g_uiInvokeQueue.end(); ++it) {
        if (*it == item) {
            g_uiInvokeQueue.erase(it);
            found = true;
            break;
        }
    }
    LeaveCriticalSection(&g_uiInvokeCs);
    return found;
}

// Queues the request, wakes the main window and waits until the request is finished. When the
// main window cannot be woken (it is gone) or disappears while the request still waits in the
// queue, the request is carried out on the calling thread instead, as before the main window
// exists: a poster never waits for a window that will not answer.
static void ZQ_UIInvoke_PostAndWait(ZQ_UIInvokeItem *item)
{
    ZQ_UIInvoke_Init();
    item->evt = CreateEventW(NULL, FALSE, FALSE, NULL);
    EnterCriticalSection(&g_uiInvokeCs);
    g_uiInvokeQueue.push_back(item);
    LeaveCriticalSection(&g_uiInvokeCs);
    if (!PostMessageW(g_hWndMain, WM_ZQ_INVOKE_UI, 0, 0) && ZQ_UIInvoke_TakeBack(item)) {
        ZQ_UIInvoke_Run(item);
    } else {
        while (!InterlockedCompareExchange(&item->done, 0, 0)) {
            if (item->evt)
                WaitForSingleObject(item->evt, 50);
            else
                Sleep(1);
            if (!InterlockedCompareExchange(&item->done, 0, 0) && !IsWindow(g_hWndMain)
                && ZQ_UIInvoke_TakeBack(item))
                ZQ_UIInvoke_Run(item);
        }
    }
    if (item->evt)
        CloseHandle(item->evt);
    item->evt = NULL;
}

// Runs every queued request in arrival order; the main window procedure calls it on
// WM_ZQ_INVOKE_UI. The lock is not held while a request runs.
void ZQ_ProcessUIInvokeQueue()
{
    ZQ_UIInvoke_Init();
    while (true) {
        EnterCriticalSection(&g_uiInvokeCs);
        if (g_uiInvokeQueue.empty()) {
            LeaveCriticalSection(&g_uiInvokeCs);
            return;
        }
        ZQ_UIInvokeItem *item = g_uiInvokeQueue.front();
        g_uiInvokeQueue.pop_front();
        LeaveCriticalSection(&g_uiInvokeCs);
        ZQ_UIInvoke_Run(item);
    }
}

// Runs fn on the user-interface thread and returns when it has finished: at once on that thread
// itself, on the calling thread while there is no main window.
void ZQ_InvokeUI(std::function<void()> fn)
{
    if (!fn)
        return;
    if ((g_mainThreadId != 0 && g_mainThreadId == GetCurrentThreadId()) || g_hWndMain == NULL) {
        fn();
        return;
    }
    ZQ_UIInvokeItem item;
    item.op = 100;
    item.fn = new std::function<void()>(std::move(fn));
    ZQ_UIInvoke_PostAndWait(&item);
}
