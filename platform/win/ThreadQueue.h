#pragma once
// One thread's message queue: posted messages, the quit request, the thread's timers, work
// sent to the thread by other threads and the input events waiting to be routed. Everything here is read and changed under Waiter::Lock();
// only the owner thread retrieves from it. Queues are found by thread id while their thread lives.

#include "win/MessageQueue.h"
#include "win/Waiter.h"

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace WinKernel
{
class ThreadQueue
{
public:
    // Work for the owner thread, synchronous (a caller waits for it) or not.
    struct SentWork
    {
        enum class State
        {
            Pending,
            Done,
            Cancelled
        };
        std::function<void()> Work;
        bool Synchronous = false;
        State Status = State::Pending;
        std::exception_ptr Error;
        Waiter* Caller = nullptr;
        ULONGLONG Sequence = 0;     // input: when it was queued (see Post)
        InputEvent Event;           // input: what it is, as told
        std::function<void()> Drop; // input: what its drop does instead of its routing
    };
    using WorkList = std::vector<std::shared_ptr<SentWork>>;

    // Makes and enters the queue of a thread. Lock held.
    static std::shared_ptr<ThreadQueue> Create(DWORD threadId, Waiter& owner);
    // The live queue of a thread, or null. Lock held.
    static ThreadQueue* Find(DWORD threadId);

    ThreadQueue(DWORD threadId, Waiter& owner) : FThreadId(threadId), FOwner(owner) {}
    ThreadQueue(const ThreadQueue&) = delete;
    ThreadQueue& operator=(const ThreadQueue&) = delete;

    DWORD ThreadId() const { return FThreadId; }

    void Post(const MSG& msg);
    void AddWork(std::shared_ptr<SentWork> work);
    // An input event's routing (it posts the event's message), run by RunInput.
    void AddInput(std::shared_ptr<SentWork> route);
    void PostQuit(int exitCode);

    // Runs all work sent so far, releasing the lock while each item runs. True when any ran.
    bool RunSentWork(std::unique_lock<std::mutex>& lock);

    // Routes the oldest waiting input event, releasing the lock while it runs. True when one ran.
    // Input comes after the posted messages, as the system's input queue does: a retrieval routes
    // the next event only when no posted message passes its filter, so a message a program posts
    // while handling one input message is handled before the input that followed it. Repaints
    // (WM_PAINT) come after the input, as the system makes them only when nothing else waits: a
    // window repainted picture after picture never holds a key or a click back.
    bool RunInput(std::unique_lock<std::mutex>& lock);

    // The input events not routed yet and queued after the sequence given, oldest first. Lock held.
    std::vector<InputEvent> WaitingInput(ULONGLONG after) const;
    // Takes the input that would start something out of the queue (see WinKernel::DropWaitingInput):
    // the events go to dropped, whose drops the caller runs outside the lock, in order. Returns how
    // many posted messages went. Lock held.
    std::size_t DropInput(WorkList& dropped);

    // While held, the keyboard messages wait in the queue: retrievals pass over them (see
    // WinKernel::HoldKeyboardMessages). Returns the previous state. Lock held.
    bool HoldKeys(bool hold);

    // The next posted message for the filter. With remove it leaves the queue.
    bool TakePosted(MSG& msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);
    // The next message for the filter: a posted message, then WM_QUIT, then a due timer's
    // WM_TIMER. With remove it leaves the queue (a timer then starts its next interval).
    bool Take(MSG& msg, HWND filter, UINT filterMin, UINT filterMax, bool remove);

    // What the queue holds now, for a message pass (see WinKernel::MessagePass). Lock held.
    MessagePass Mark() const;
    // As TakePosted, RunInput and Take (removing, no filter), but only for what the mark saw
    // queued: a posted message or an input event queued since, and a timer due since, wait for a
    // later retrieval, and hold back nothing of the pass. A mark without input routes no input
    // event and passes over the messages an event's routing posted, but its repaints.
    bool TakePostedBefore(MSG& msg, const MessagePass& mark);
    bool RunInputBefore(std::unique_lock<std::mutex>& lock, MessagePass& mark);
    bool TakeBefore(MSG& msg, const MessagePass& mark);

    // Whether sent work waits to run. Lock held.
    bool HasSentWork() const { return !FSent.empty(); }

    // Whether a message of the kinds in the wake mask is waiting (input waiting to be routed counts
    // for QS_INPUT).
    bool HasInput(DWORD wakeMask) const;

    // When the next timer that passes the filter is due (NoDeadline when none).
    ULONGLONG NextTimerDue(HWND filter, UINT filterMin, UINT filterMax) const;

    // Thread timers (hwnd null: id assigned here unless nIDEvent names an existing one) and
    // window timers (id as given). Returns the id, 0 on failure.
    UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
    bool KillTimer(HWND hwnd, UINT_PTR id);
    // Removes every timer of a window (the window is being destroyed).
    void KillWindowTimers(HWND hwnd);
    // The TimerProc of a live timer, or null.
    TIMERPROC TimerProcOf(HWND hwnd, UINT_PTR id) const;

    // The owner thread ended: the queue leaves the table, callers waiting for sent work are
    // released. Returns the work that never ran, to be destroyed outside the lock.
    WorkList Close();

private:
    struct Timer
    {
        HWND Window;
        UINT_PTR Id;
        UINT Interval;
        ULONGLONG Due;
        TIMERPROC Proc;
    };

    struct Posted
    {
        MSG Msg;
        ULONGLONG Sequence; // the order in which it was queued, among posted messages and input
        bool FromInput;     // posted by an input event's routing (a key's or a click's message)
    };

    static bool Passes(HWND window, UINT message, HWND filter, UINT filterMin, UINT filterMax);
    // The due timer that passes the filter and is due first, at or before the time given.
    Timer* DueTimer(HWND filter, UINT filterMin, UINT filterMax, ULONGLONG by);
    void TakeTimer(MSG& msg, Timer& timer, ULONGLONG now, bool remove);
    void TakeQuit(MSG& msg, bool remove);
    // Whether a posted message waits for a retrieval now (held keys do not).
    bool Held(UINT message) const;
    // Whether a posted message not held back waits, among those queued by the sequence given
    // (repaints left out unless paints).
    bool PostedWaiting(ULONGLONG queuedBy = ~0ULL, bool paints = true) const;
    // Whether a posted message not held back, other than a repaint, waits that was queued after
    // the sequence given.
    bool PostedSince(ULONGLONG sequence) const;
    // Whether a posted message is a repaint that waits for input queued by the sequence given, or
    // for the message its routing posted.
    bool PaintWaitsForInput(UINT message, ULONGLONG inputQueuedBy = ~0ULL) const;

    const DWORD FThreadId;
    Waiter& FOwner;
    std::deque<Posted> FPosted;
    ULONGLONG FSequence = 0;
    // While an input event is routed on the owner thread: its sequence, which the messages the
    // routing posts take, so that they count as queued when the event was.
    ULONGLONG FRoutingSequence = 0;
    std::deque<std::shared_ptr<SentWork>> FSent;
    std::deque<std::shared_ptr<SentWork>> FInput;
    std::vector<Timer> FTimers;
    bool FQuit = false;
    int FQuitCode = 0;
    bool FClosed = false;
    bool FKeysHeld = false;
};
} // namespace WinKernel
