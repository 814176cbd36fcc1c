#include "core/CEventsManager.h"

#include "utils/TTimerThread.h"

#include <algorithm>
#include <deque>
#include <mutex>

// Posted events waiting for delivery, shared with the delay threads and the deliveries queued on
// the user-interface thread, so that either may outlive the bus.
struct CEventsManager::TPostQueue
{
    struct TPending
    {
        std::int32_t Code;
        std::int32_t A;
        std::int32_t B;
    };

    std::mutex Lock; // guarded by Lock: Pending, Bus
    std::deque<TPending> Pending;
    CEventsManager* Bus = nullptr; // null once the bus is gone

    // Runs on the user-interface thread once per delay thread that ended: fires the oldest event.
    // Each post adds one event and one delay thread, so every event is fired once, in post order.
    void DeliverOldest()
    {
        TPending Event{};
        CEventsManager* Target = nullptr;
        {
            std::lock_guard<std::mutex> Guard(Lock);
            if (Pending.empty() || !Bus)
                return;
            Event = Pending.front();
            Pending.pop_front();
            Target = Bus;
        }
        Target->FireEvent(Event.Code, Event.A, Event.B);
    }
};

CEventsManager::CEventsManager() : FPosted(std::make_shared<TPostQueue>())
{
    FPosted->Bus = this;
}

CEventsManager::~CEventsManager()
{
    std::lock_guard<std::mutex> Guard(FPosted->Lock);
    FPosted->Bus = nullptr;
    FPosted->Pending.clear();
}

CEventsBase* CEventsManager::Subscribe()
{
    auto Record = std::make_unique<CEventsBase>();
    FSubscribers.push_back(Record.get());
    return Record.release();
}

void CEventsManager::Unsubscribe(CEventsBase* Subscriber)
{
    if (!Subscriber)
        return;
    auto It = std::find(FSubscribers.begin(), FSubscribers.end(), Subscriber);
    if (It == FSubscribers.end())
        return;
    if (FWalkDepth > 0)
        *It = nullptr; // the walk skips it; the list closes up when the walk ends
    else
        FSubscribers.erase(It);
}

void CEventsManager::FireEvent(std::int32_t Code, std::int32_t A, std::int32_t B)
{
    // Records subscribed during the walk stand behind Count and hear the next event only.
    const size_t Count = FSubscribers.size();
    ++FWalkDepth;
    for (size_t I = 0; I < Count; ++I)
    {
        CEventsBase* Record = FSubscribers[I];
        if (!Record)
            continue;
        try
        {
            Record->Dispatch(Code, A, B);
        }
        catch (...)
        {
            // A failing subscriber loses its whole subscription; the others still hear the event.
            if (I < FSubscribers.size() && FSubscribers[I] == Record)
                FSubscribers[I] = nullptr;
        }
    }
    if (--FWalkDepth == 0)
        Compact();
}

void CEventsManager::Compact()
{
    FSubscribers.erase(std::remove(FSubscribers.begin(), FSubscribers.end(), nullptr), FSubscribers.end());
}

void CEventsManager::PostEventDelayed(std::int32_t Code, std::int32_t A, std::int32_t B)
{
    {
        std::lock_guard<std::mutex> Guard(FPosted->Lock);
        FPosted->Pending.push_back({Code, A, B});
    }
    std::shared_ptr<TPostQueue> Posted = FPosted;
    new TTimerThread(
        false, [Posted] { TThread::Queue(nullptr, [Posted] { Posted->DeliverOldest(); }); }, PostDelay);
}

int CEventsManager::SubscriberCount() const
{
    return static_cast<int>(std::count_if(FSubscribers.begin(), FSubscribers.end(),
                                          [](const CEventsBase* Record) { return Record != nullptr; }));
}
