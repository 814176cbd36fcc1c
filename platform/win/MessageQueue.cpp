/*
 * Implements the message calls of a thread: posting, retrieving, dispatching, timers, and running
 * work on another thread. Queues are used under the one lock of Waiter::Lock; the hooks, the key
 * translator and the wait question share a lock of their own. A retrieval runs sent work first,
 * then takes posted messages, then routes input, then takes the rest, and GetMessage sleeps when
 * there is nothing. The installed callbacks are copied out under their lock and called after it is
 * released. Posting to a thread fails when ThreadQueue::Find knows no queue for it.
 */
#include "win/MessageQueue.h"

#include "win/Clock.h"
#include "win/LastError.h"
#include "win/Synch.h"
#include "win/Thread.h"
#include "win/ThreadQueue.h"
#include "win/ThreadState.h"
#include "win/WaitEngine.h"

#include <memory>
#include <mutex>

namespace WinKernel
{
namespace
{
struct HookHolder
{
    std::mutex Lock; // guarded by Lock: Hooks (the pointer; the hooks it points to are never changed)
    // Starts as an empty set, so CurrentHooks gives no null pointer and its users need to test
    // only the single hook.
    std::shared_ptr<const WindowHooks> Hooks = std::make_shared<WindowHooks>();
};

HookHolder& Hooks()
{
    static auto* holder = new HookHolder; // never destroyed: messages may be dispatched during exit
    return *holder;
}

// Hands out a shared reference, so a caller can go on using its hooks unlocked while
// SetWindowHooks puts others in place.
std::shared_ptr<const WindowHooks> CurrentHooks()
{
    auto& holder = Hooks();
    std::lock_guard guard(holder.Lock);
    return holder.Hooks;
}

// The calling thread's queue, made now if needed; null (ERROR_INVALID_THREAD_ID) once the
// thread is ending. Lock held.
ThreadQueue* OwnQueue()
{
    ThreadQueue* queue = ThreadState::Current().EnsureQueue();
    if (!queue)
        SetLastError(ERROR_INVALID_THREAD_ID);
    return queue;
}
// One retrieval that does not wait, in the queue's order: the work sent to the thread, a posted
// message, the routing of the next input event (which posts its message), then the rest (the quit
// request, a due timer). What each step takes is the caller's.
template <class TakePosted, class RunInput, class TakeRest>
BOOL PeekInOrder(LPMSG lpMsg, TakePosted takePosted, RunInput runInput, TakeRest takeRest)
{
    if (!lpMsg)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::unique_lock lock(Waiter::Lock());
    ThreadQueue* queue = OwnQueue();
    if (!queue)
        return FALSE;
    // Sent work and routed input may have posted a message, so after either the search starts
    // again from the top.
    for (;;)
    {
        if (queue->RunSentWork(lock))
            continue;
        if (takePosted(*queue))
            return TRUE;
        if (runInput(*queue, lock))
            continue;
        return takeRest(*queue) ? TRUE : FALSE;
    }
}

using Translator = std::function<BOOL(const MSG&)>;

std::shared_ptr<const Translator>& TranslatorSlot()
{
    static auto* slot = new std::shared_ptr<const Translator>; // never destroyed, as the hooks
    return *slot;
}

std::shared_ptr<const Translator> CurrentTranslator()
{
    std::lock_guard guard(Hooks().Lock);
    return TranslatorSlot();
}

using WaitTurnAnswer = std::function<bool()>;

// Guarded by the hooks' lock, as the translator.
std::shared_ptr<const WaitTurnAnswer>& WaitTurnSlot()
{
    static auto* slot = new std::shared_ptr<const WaitTurnAnswer>; // never destroyed, as the hooks
    return *slot;
}
} // namespace

void SetWaitTurnQuestion(std::function<bool()> mayGoOn)
{
    // An empty function clears the question, and WaitMayGoOn then says yes.
    auto shared = mayGoOn ? std::make_shared<const WaitTurnAnswer>(std::move(mayGoOn)) : nullptr;
    std::lock_guard guard(Hooks().Lock);
    WaitTurnSlot() = std::move(shared);
}

bool WaitMayGoOn()
{
    std::shared_ptr<const WaitTurnAnswer> answer;
    {
        std::lock_guard guard(Hooks().Lock);
        answer = WaitTurnSlot();
    }
    // Asked outside the lock: the answer may post, and post again from a nested wait.
    return !answer || (*answer)();
}

void SetKeyTranslator(std::function<BOOL(const MSG&)> translator)
{
    // An empty translator is stored as an empty function behind a non-null pointer, which is why
    // TranslateMessage tests both.
    auto shared = std::make_shared<const Translator>(std::move(translator));
    std::lock_guard guard(Hooks().Lock);
    TranslatorSlot() = std::move(shared);
}

void SetWindowHooks(WindowHooks hooks)
{
    auto shared = std::make_shared<const WindowHooks>(std::move(hooks));
    auto& holder = Hooks();
    std::lock_guard guard(holder.Lock);
    holder.Hooks = std::move(shared);
}
} // namespace WinKernel

using WinKernel::ThreadQueue;
using WinKernel::ThreadState;
using WinKernel::Waiter;

BOOL PostMessageToThreadQueue(DWORD threadId, const MSG& msg)
{
    // The time is stamped on a copy here, at posting, so a message that waits long still shows
    // when it was posted.
    MSG stamped = msg;
    stamped.time = GetTickCount();
    std::lock_guard guard(Waiter::Lock());
    ThreadQueue* queue = ThreadQueue::Find(threadId);
    if (!queue)
    {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    queue->Post(stamped);
    return TRUE;
}

BOOL PostThreadMessage(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    MSG msg;
    msg.message = Msg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return PostMessageToThreadQueue(idThread, msg);
}

// Waits until a message passes the filter. The result has three values: FALSE for WM_QUIT, -1 on
// an error and TRUE otherwise, so a loop that tests only for non-zero would go on after an error.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (!lpMsg)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    Waiter& waiter = ThreadState::Current().GetWaiter();
    std::unique_lock lock(Waiter::Lock());
    ThreadQueue* queue = WinKernel::OwnQueue();
    if (!queue)
        return -1;
    for (;;)
    {
        if (queue->RunSentWork(lock))
            continue;
        if (queue->TakePosted(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true))
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        if (queue->RunInput(lock))
            continue;
        if (queue->Take(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true))
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        // Sleeps no longer than the next timer that passes the filter. A wake does not say what
        // came, so the whole round is repeated.
        waiter.SleepUntil(lock, queue->NextTimerDue(hWnd, wMsgFilterMin, wMsgFilterMax));
    }
}

// Even without PM_REMOVE this runs sent work and may route input; only the message found stays in
// the queue.
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
    return WinKernel::PeekInOrder(
        lpMsg, [&](ThreadQueue& queue) { return queue.TakePosted(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, remove); },
        [](ThreadQueue& queue, std::unique_lock<std::mutex>& lock) { return queue.RunInput(lock); },
        [&](ThreadQueue& queue) { return queue.Take(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, remove); });
}

// Records where the queue stands now. PeekPassMessage hands that mark back to the queue with each
// retrieval, so that a pass can end although new messages keep arriving. Without a queue the pass
// is a default one.
WinKernel::MessagePass WinKernel::BeginMessagePass(bool withInput)
{
    std::lock_guard guard(Waiter::Lock());
    ThreadQueue* queue = WinKernel::OwnQueue();
    MessagePass pass = queue ? queue->Mark() : MessagePass{};
    pass.Input = withInput;
    return pass;
}

BOOL WinKernel::PeekPassMessage(LPMSG lpMsg, MessagePass& pass)
{
    return PeekInOrder(
        lpMsg, [&](ThreadQueue& queue) { return queue.TakePostedBefore(*lpMsg, pass); },
        [&](ThreadQueue& queue, std::unique_lock<std::mutex>& lock) { return queue.RunInputBefore(lock, pass); },
        [&](ThreadQueue& queue) { return queue.TakeBefore(*lpMsg, pass); });
}

std::vector<WinKernel::InputEvent> WinKernel::WaitingInput(ULONGLONG after)
{
    std::lock_guard guard(Waiter::Lock());
    ThreadQueue* queue = ThreadState::Current().Queue();
    return queue ? queue->WaitingInput(after) : std::vector<InputEvent>{};
}

std::size_t WinKernel::DropWaitingInput()
{
    // Declared outside the lock, so the dropped items are also destroyed after it is released.
    ThreadQueue::WorkList dropped;
    std::size_t messages = 0;
    {
        std::lock_guard guard(Waiter::Lock());
        if (ThreadQueue* queue = ThreadState::Current().Queue())
            messages = queue->DropInput(dropped);
    }
    // Outside the lock: a drop keeps the key state as the routing would have.
    for (const auto& item : dropped)
        if (item->Drop)
            item->Drop();
    return dropped.size() + messages;
}

// Returns once something is waiting and leaves it in the queue. Sent work is run on the way but
// does not end the wait by itself.
BOOL WaitMessage()
{
    Waiter& waiter = ThreadState::Current().GetWaiter();
    std::unique_lock lock(Waiter::Lock());
    ThreadQueue* queue = WinKernel::OwnQueue();
    if (!queue)
        return FALSE;
    for (;;)
    {
        if (queue->RunSentWork(lock))
            continue;
        if (queue->HasInput(QS_ALLINPUT))
            return TRUE;
        waiter.SleepUntil(lock, queue->NextTimerDue(nullptr, 0, 0));
    }
}

DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask)
{
    using namespace WinKernel;
    WaitEngine::ObjectList objects;
    DWORD error = ERROR_SUCCESS;
    // One place fewer than MAXIMUM_WAIT_OBJECTS, since the message input takes part in the wait as
    // one more object.
    if (!WaitEngine::Resolve(nCount, pHandles, fWaitAll, MAXIMUM_WAIT_OBJECTS - 1, objects, error))
    {
        SetLastError(error);
        return WAIT_FAILED;
    }
    return WaitEngine::Wait(objects, fWaitAll != FALSE, dwMilliseconds, true, dwWakeMask);
}

// The quit request is not a posted message: a retrieval reaches it only when TakePosted finds
// nothing and no input is left to route.
void PostQuitMessage(int nExitCode)
{
    std::lock_guard guard(Waiter::Lock());
    if (ThreadQueue* queue = WinKernel::OwnQueue())
        queue->PostQuit(nExitCode);
}

BOOL TranslateMessage(const MSG* lpMsg)
{
    if (!lpMsg)
        return FALSE;
    auto translator = WinKernel::CurrentTranslator();
    return translator && *translator ? (*translator)(*lpMsg) : FALSE;
}

BOOL WinKernel::EnsureThreadQueue()
{
    std::lock_guard guard(Waiter::Lock());
    return ThreadState::Current().EnsureQueue() ? TRUE : FALSE;
}

// Reaches only the timers of the calling thread, which suffices on the window's own thread, as
// SetTimer lets no other thread set them.
void WinKernel::KillTimersOfWindow(HWND hwnd)
{
    std::lock_guard guard(Waiter::Lock());
    if (ThreadQueue* queue = ThreadState::Current().Queue())
        queue->KillWindowTimers(hwnd);
}

bool WinKernel::HoldKeyboardMessages(bool hold)
{
    std::lock_guard guard(Waiter::Lock());
    ThreadQueue* queue = ThreadState::Current().EnsureQueue();
    return queue ? queue->HoldKeys(hold) : false;
}

LRESULT DispatchMessage(const MSG* lpMsg)
{
    if (!lpMsg)
        return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0)
    {
        // Only the TimerProc of a live timer of this thread is called, never an address that
        // merely arrived in a message.
        TIMERPROC proc = nullptr;
        {
            // Only the lookup is locked. The procedure is called afterwards, because it may call
            // SetTimer or KillTimer, which take this same non-recursive lock.
            std::lock_guard guard(Waiter::Lock());
            if (ThreadQueue* queue = ThreadState::Current().Queue())
                proc = queue->TimerProcOf(lpMsg->hwnd, lpMsg->wParam);
        }
        // A timer killed while its message was waiting gives null, and one set again with another
        // procedure gives a different address; in both cases nothing is called.
        if (proc && reinterpret_cast<LPARAM>(proc) == lpMsg->lParam)
            proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
        return 0;
    }
    if (lpMsg->hwnd)
    {
        auto hooks = WinKernel::CurrentHooks();
        if (hooks->Dispatch)
            return hooks->Dispatch(*lpMsg);
    }
    return 0;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (hWnd)
    {
        auto hooks = WinKernel::CurrentHooks();
        // The timer goes into the calling thread's queue, so only the window's own thread may set
        // it. Until an OwnerThread hook is set, window timers are refused.
        if (!hooks->OwnerThread || hooks->OwnerThread(hWnd) != GetCurrentThreadId())
        {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    }
    std::lock_guard guard(Waiter::Lock());
    ThreadQueue* queue = WinKernel::OwnQueue();
    if (!queue)
        return 0;
    const UINT_PTR id = queue->SetTimer(hWnd, nIDEvent, uElapse, lpTimerFunc);
    if (id == 0)
        SetLastError(ERROR_INVALID_PARAMETER);
    return id;
}

// Looks only in the calling thread's queue; a timer of another thread is reported as
// ERROR_INVALID_PARAMETER.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    std::lock_guard guard(Waiter::Lock());
    ThreadQueue* queue = ThreadState::Current().Queue();
    if (!queue || !queue->KillTimer(hWnd, uIDEvent))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL RunOnThreadAndWait(DWORD threadId, std::function<void()> work)
{
    if (!work)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ThreadState& me = ThreadState::Current();
    // A call to the own thread runs at once, needs no queue, and lets an exception go straight to
    // the caller.
    if (threadId == me.Id())
    {
        work();
        return TRUE;
    }
    // Declared before the lock: whatever is left of the work dies after the lock is released.
    auto item = std::make_shared<ThreadQueue::SentWork>();
    item->Work = std::move(work);
    item->Synchronous = true;
    item->Caller = &me.GetWaiter();
    {
        std::unique_lock lock(Waiter::Lock());
        ThreadQueue* target = ThreadQueue::Find(threadId);
        if (!target)
        {
            SetLastError(ERROR_INVALID_THREAD_ID);
            return FALSE;
        }
        target->AddWork(item);
        ThreadQueue* own = me.Queue();
        // A wake can come for other reasons, such as work sent to this thread, so the state is
        // tested again each round.
        while (item->Status == ThreadQueue::SentWork::State::Pending)
        {
            // Work sent to us meanwhile runs now, so that calls between two threads cannot lock up.
            if (own && own->RunSentWork(lock))
                continue;
            me.GetWaiter().SleepUntil(lock, WinKernel::NoDeadline);
        }
    }
    if (item->Status == ThreadQueue::SentWork::State::Cancelled)
    {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    // An exception thrown by the work on the other thread surfaces here, in the caller.
    if (item->Error)
        std::rethrow_exception(item->Error);
    return TRUE;
}

// Queues input and returns at once. route is for the retrieval in the target thread that reaches
// the event, drop for DropWaitingInput when it discards the event instead; drop may be empty.
BOOL PostInputToThread(DWORD threadId, std::function<void()> route, WinKernel::InputEvent event,
                       std::function<void()> drop)
{
    if (!route)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto item = std::make_shared<ThreadQueue::SentWork>();
    item->Work = std::move(route);
    item->Event = event;
    item->Drop = std::move(drop);
    std::lock_guard guard(Waiter::Lock());
    ThreadQueue* target = ThreadQueue::Find(threadId);
    if (!target)
    {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    target->AddInput(std::move(item));
    return TRUE;
}

// The counterpart of RunOnThreadAndWait that does not wait: Synchronous and Caller are left at
// their defaults, and TRUE means only that the work was queued, not that it ran.
BOOL PostWorkToThread(DWORD threadId, std::function<void()> work)
{
    if (!work)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto item = std::make_shared<ThreadQueue::SentWork>();
    item->Work = std::move(work);
    std::lock_guard guard(Waiter::Lock());
    ThreadQueue* target = ThreadQueue::Find(threadId);
    if (!target)
    {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    target->AddWork(std::move(item));
    return TRUE;
}
