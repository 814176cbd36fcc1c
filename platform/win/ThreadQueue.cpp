#include "win/ThreadQueue.h"

#include "win/Clock.h"
#include "win/Thread.h"

#include <algorithm>
#include <map>

namespace WinKernel
{
namespace
{
std::map<DWORD, std::shared_ptr<ThreadQueue>>& Queues()
{
    static auto* queues = new std::map<DWORD, std::shared_ptr<ThreadQueue>>; // never destroyed
    return *queues;
}

// Posted work must not throw: an exception escaping it ends the process, as one escaping a
// thread does.
void RunPostedWork(const std::function<void()>& work) noexcept
{
    work();
}

constexpr UINT PaintMessage = 0x000F; // WM_PAINT

// Whether a message a routing posted is a press, a wheel's turn or a move: what a drop of the
// waiting input lets go (the releases stay).
bool StartsSomething(UINT message)
{
    switch (message)
    {
    case 0x0100: // WM_KEYDOWN
    case 0x0102: // WM_CHAR
    case 0x0104: // WM_SYSKEYDOWN
    case 0x0106: // WM_SYSCHAR
    case 0x00A0: // WM_NCMOUSEMOVE
    case 0x00A1: // WM_NCLBUTTONDOWN
    case 0x00A3: // WM_NCLBUTTONDBLCLK
    case 0x00A4: // WM_NCRBUTTONDOWN
    case 0x00A6: // WM_NCRBUTTONDBLCLK
    case 0x00A7: // WM_NCMBUTTONDOWN
    case 0x00A9: // WM_NCMBUTTONDBLCLK
    case 0x0200: // WM_MOUSEMOVE
    case 0x0201: // WM_LBUTTONDOWN
    case 0x0203: // WM_LBUTTONDBLCLK
    case 0x0204: // WM_RBUTTONDOWN
    case 0x0206: // WM_RBUTTONDBLCLK
    case 0x0207: // WM_MBUTTONDOWN
    case 0x0209: // WM_MBUTTONDBLCLK
    case 0x020A: // WM_MOUSEWHEEL
        return true;
    default:
        return false;
    }
}

bool StartsSomething(const InputEvent& event)
{
    using Kind = InputEvent::Kind;
    return event.What == Kind::Move || event.What == Kind::Press || event.What == Kind::Wheel ||
           event.What == Kind::KeyDown;
}

UINT_PTR NextThreadTimerId()
{
    static UINT_PTR next = 1; // under the lock
    return next++;
}
} // namespace

std::shared_ptr<ThreadQueue> ThreadQueue::Create(DWORD threadId, Waiter& owner)
{
    auto queue = std::make_shared<ThreadQueue>(threadId, owner);
    Queues()[threadId] = queue;
    return queue;
}

ThreadQueue* ThreadQueue::Find(DWORD threadId)
{
    auto& queues = Queues();
    auto it = queues.find(threadId);
    return it == queues.end() ? nullptr : it->second.get();
}

bool ThreadQueue::Passes(HWND window, UINT message, HWND filter, UINT filterMin, UINT filterMax)
{
    if (message == WM_QUIT)
        return true;
    const HWND threadOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));
    if (filter == threadOnly ? window != nullptr : (filter != nullptr && window != filter))
        return false;
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

bool ThreadQueue::HoldKeys(bool hold)
{
    const bool previous = FKeysHeld;
    FKeysHeld = hold;
    return previous;
}

bool ThreadQueue::Held(UINT message) const
{
    constexpr UINT KeyFirst = 0x0100; // WM_KEYFIRST
    constexpr UINT KeyLast = 0x0109;  // WM_KEYLAST
    return FKeysHeld && message >= KeyFirst && message <= KeyLast;
}

void ThreadQueue::Post(const MSG& msg)
{
    const bool routed = FRoutingSequence != 0 && GetCurrentThreadId() == FThreadId;
    FPosted.push_back(Posted{msg, routed ? FRoutingSequence : ++FSequence, routed});
    FOwner.Wake();
}

void ThreadQueue::AddWork(std::shared_ptr<SentWork> work)
{
    FSent.push_back(std::move(work));
    FOwner.Wake();
}

void ThreadQueue::AddInput(std::shared_ptr<SentWork> route)
{
    route->Sequence = ++FSequence;
    FInput.push_back(std::move(route));
    FOwner.Wake();
}

std::vector<InputEvent> ThreadQueue::WaitingInput(ULONGLONG after) const
{
    std::vector<InputEvent> events;
    for (const auto& item : FInput)
        if (item->Sequence > after)
        {
            events.push_back(item->Event);
            events.back().Sequence = item->Sequence;
        }
    return events;
}

std::size_t ThreadQueue::DropInput(WorkList& dropped)
{
    for (auto it = FInput.begin(); it != FInput.end();)
    {
        if (!StartsSomething((*it)->Event))
        {
            ++it;
            continue;
        }
        dropped.push_back(std::move(*it));
        it = FInput.erase(it);
    }
    return static_cast<std::size_t>(
        std::erase_if(FPosted, [](const Posted& p) { return p.FromInput && StartsSomething(p.Msg.message); }));
}

void ThreadQueue::PostQuit(int exitCode)
{
    FQuit = true;
    FQuitCode = exitCode;
    FOwner.Wake();
}

bool ThreadQueue::RunSentWork(std::unique_lock<std::mutex>& lock)
{
    bool ran = false;
    while (!FSent.empty())
    {
        std::shared_ptr<SentWork> item = std::move(FSent.front());
        FSent.pop_front();
        ran = true;
        lock.unlock();
        if (item->Synchronous)
        {
            try
            {
                item->Work();
            }
            catch (...)
            {
                item->Error = std::current_exception();
            }
        }
        else
        {
            RunPostedWork(item->Work);
        }
        item->Work = nullptr; // its captures die here, outside the lock
        lock.lock();
        item->Status = SentWork::State::Done;
        if (item->Caller)
            item->Caller->Wake();
    }
    return ran;
}

bool ThreadQueue::RunInput(std::unique_lock<std::mutex>& lock)
{
    if (FInput.empty())
        return false;
    std::shared_ptr<SentWork> item = std::move(FInput.front());
    FInput.pop_front();
    FRoutingSequence = item->Sequence;
    lock.unlock();
    RunPostedWork(item->Work);
    item->Work = nullptr; // its captures die here, outside the lock
    lock.lock();
    FRoutingSequence = 0;
    item->Status = SentWork::State::Done;
    return true;
}

bool ThreadQueue::PaintWaitsForInput(UINT message, ULONGLONG inputQueuedBy) const
{
    if (message != PaintMessage)
        return false;
    if (!FInput.empty() && FInput.front()->Sequence <= inputQueuedBy)
        return true;
    return std::any_of(FPosted.begin(), FPosted.end(), [inputQueuedBy](const Posted& p) {
        return p.FromInput && p.Sequence <= inputQueuedBy && p.Msg.message != PaintMessage;
    });
}

bool ThreadQueue::TakePosted(MSG& msg, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    // A retrieval of every message routes the input before a repaint, as only a filter that leaves
    // input out could leave it waiting.
    const bool inputFirst = filterMin == 0 && filterMax == 0;
    for (auto it = FPosted.begin(); it != FPosted.end(); ++it)
    {
        if (inputFirst && PaintWaitsForInput(it->Msg.message))
            continue;
        if (!Held(it->Msg.message) && Passes(it->Msg.hwnd, it->Msg.message, filter, filterMin, filterMax))
        {
            msg = it->Msg;
            if (remove)
                FPosted.erase(it);
            return true;
        }
    }
    return false;
}

void ThreadQueue::TakeQuit(MSG& msg, bool remove)
{
    msg = MSG{};
    msg.message = WM_QUIT;
    msg.wParam = static_cast<WPARAM>(FQuitCode);
    msg.time = static_cast<DWORD>(ClockNowMs());
    if (remove)
        FQuit = false;
}

ThreadQueue::Timer* ThreadQueue::DueTimer(HWND filter, UINT filterMin, UINT filterMax, ULONGLONG by)
{
    Timer* due = nullptr;
    for (auto& timer : FTimers)
    {
        if (timer.Due <= by && Passes(timer.Window, WM_TIMER, filter, filterMin, filterMax) &&
            (!due || timer.Due < due->Due))
            due = &timer;
    }
    return due;
}

void ThreadQueue::TakeTimer(MSG& msg, Timer& timer, ULONGLONG now, bool remove)
{
    msg = MSG{};
    msg.hwnd = timer.Window;
    msg.message = WM_TIMER;
    msg.wParam = timer.Id;
    msg.lParam = reinterpret_cast<LPARAM>(timer.Proc);
    msg.time = static_cast<DWORD>(now);
    if (remove)
        timer.Due = now + timer.Interval;
}

bool ThreadQueue::Take(MSG& msg, HWND filter, UINT filterMin, UINT filterMax, bool remove)
{
    if (TakePosted(msg, filter, filterMin, filterMax, remove))
        return true;
    if (FQuit)
    {
        TakeQuit(msg, remove);
        return true;
    }
    const ULONGLONG now = ClockNowMs();
    Timer* due = DueTimer(filter, filterMin, filterMax, now);
    if (!due)
        return false;
    TakeTimer(msg, *due, now, remove);
    return true;
}

MessagePass ThreadQueue::Mark() const
{
    return MessagePass{FSequence, ClockNowMs()};
}

bool ThreadQueue::TakePostedBefore(MSG& msg, const MessagePass& mark)
{
    // Newer messages are passed over: the message an input event's routing posted belongs to the
    // pass though others were posted before it.
    for (auto it = FPosted.begin(); it != FPosted.end(); ++it)
    {
        // A pass without input routes none: its repaints do not wait for it. It leaves the messages
        // a routing posted but the repaints: a click that moved the activation queued its windows'
        // repaints then, and a window has one queued, so one left waiting would keep its picture
        // standing until the wait ends.
        const bool paint = it->Msg.message == PaintMessage;
        if (Held(it->Msg.message) || it->Sequence > mark.Sequence || (it->FromInput && !mark.Input && !paint) ||
            (mark.Input && PaintWaitsForInput(it->Msg.message, mark.Sequence)))
            continue;
        msg = it->Msg;
        FPosted.erase(it);
        return true;
    }
    return false;
}

bool ThreadQueue::RunInputBefore(std::unique_lock<std::mutex>& lock, MessagePass& mark)
{
    // Input comes after the posted messages of the pass, as in RunInput; those posted since do
    // not hold it back (a picture's repaints would, for as long as pictures come), and repaints
    // never do. But what was posted since the pass routed an event (by the handler of that event's
    // message) does: the next pass takes that first.
    if (!mark.Input || FInput.empty() || FInput.front()->Sequence > mark.Sequence ||
        PostedWaiting(mark.Sequence, false) || (mark.InputRoutedAt != 0 && PostedSince(mark.InputRoutedAt)))
        return false;
    const bool ran = RunInput(lock);
    mark.InputRoutedAt = FSequence;
    return ran;
}

bool ThreadQueue::TakeBefore(MSG& msg, const MessagePass& mark)
{
    if (TakePostedBefore(msg, mark))
        return true;
    // The quit request comes once nothing posted waits, as in Take.
    if (FQuit && !PostedWaiting())
    {
        TakeQuit(msg, true);
        return true;
    }
    const ULONGLONG now = ClockNowMs();
    Timer* due = DueTimer(nullptr, 0, 0, std::min(now, mark.Tick));
    if (!due)
        return false;
    TakeTimer(msg, *due, now, true);
    return true;
}

bool ThreadQueue::PostedWaiting(ULONGLONG queuedBy, bool paints) const
{
    return std::any_of(FPosted.begin(), FPosted.end(), [this, queuedBy, paints](const Posted& p) {
        return !Held(p.Msg.message) && p.Sequence <= queuedBy && (paints || p.Msg.message != PaintMessage);
    });
}

bool ThreadQueue::PostedSince(ULONGLONG sequence) const
{
    return std::any_of(FPosted.begin(), FPosted.end(), [this, sequence](const Posted& p) {
        return !Held(p.Msg.message) && p.Sequence > sequence && p.Msg.message != PaintMessage;
    });
}

bool ThreadQueue::HasInput(DWORD wakeMask) const
{
    if ((wakeMask & ~(QS_TIMER | QS_SENDMESSAGE)) && (FQuit || PostedWaiting()))
        return true;
    if ((wakeMask & QS_INPUT) && !FInput.empty())
        return true;
    return (wakeMask & QS_TIMER) && NextTimerDue(nullptr, 0, 0) <= ClockNowMs();
}

ULONGLONG ThreadQueue::NextTimerDue(HWND filter, UINT filterMin, UINT filterMax) const
{
    ULONGLONG next = NoDeadline;
    for (const auto& timer : FTimers)
    {
        if (Passes(timer.Window, WM_TIMER, filter, filterMin, filterMax))
            next = std::min(next, timer.Due);
    }
    return next;
}

UINT_PTR ThreadQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    const ULONGLONG due = ClockNowMs() + elapse;
    auto it = std::find_if(FTimers.begin(), FTimers.end(),
                           [&](const Timer& timer) { return timer.Window == hwnd && timer.Id == id; });
    if (it != FTimers.end())
    {
        it->Interval = elapse;
        it->Due = due;
        it->Proc = proc;
        return id;
    }
    if (!hwnd)
        id = NextThreadTimerId();
    else if (id == 0)
        return 0;
    FTimers.push_back(Timer{hwnd, id, elapse, due, proc});
    return id;
}

bool ThreadQueue::KillTimer(HWND hwnd, UINT_PTR id)
{
    auto it = std::find_if(FTimers.begin(), FTimers.end(),
                           [&](const Timer& timer) { return timer.Window == hwnd && timer.Id == id; });
    if (it == FTimers.end())
        return false;
    FTimers.erase(it);
    return true;
}

void ThreadQueue::KillWindowTimers(HWND hwnd)
{
    std::erase_if(FTimers, [&](const Timer& timer) { return timer.Window == hwnd; });
}

TIMERPROC ThreadQueue::TimerProcOf(HWND hwnd, UINT_PTR id) const
{
    for (const auto& timer : FTimers)
    {
        if (timer.Window == hwnd && timer.Id == id)
            return timer.Proc;
    }
    return nullptr;
}

ThreadQueue::WorkList ThreadQueue::Close()
{
    WorkList dropped;
    if (FClosed)
        return dropped;
    FClosed = true;
    auto& queues = Queues();
    auto it = queues.find(FThreadId);
    if (it != queues.end() && it->second.get() == this)
        queues.erase(it);
    for (auto& item : FSent)
    {
        item->Status = SentWork::State::Cancelled;
        if (item->Caller)
            item->Caller->Wake();
        dropped.push_back(std::move(item));
    }
    FSent.clear();
    for (auto& item : FInput)
        dropped.push_back(std::move(item));
    FInput.clear();
    FPosted.clear();
    FTimers.clear();
    return dropped;
}
} // namespace WinKernel
