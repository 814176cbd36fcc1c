#pragma once
// The program's event bus. Windows subscribe for a record of callback slots, fill the slots they
// want and unsubscribe before they delete the record. FireEvent delivers at once, in the caller's
// thread; PostEventDelayed delivers 10 ms later on the user-interface thread.
//
// Subscribe, Unsubscribe and FireEvent belong to the user-interface thread. PostEventDelayed may be
// called from any thread: every posted event is kept (in the order of posting) and delivered
// exactly once, handed to the user-interface thread through the class library's queue, so the
// subscribers (windows) always run there.

#include "core/CEventsBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class CEventsManager
{
public:
    // The delay of a posted event in milliseconds.
    static constexpr unsigned PostDelay = 10;

    CEventsManager();
    // Frees the list; the subscriber records are not freed. Posted events not yet delivered are
    // dropped.
    ~CEventsManager();
    CEventsManager(const CEventsManager&) = delete;
    CEventsManager& operator=(const CEventsManager&) = delete;

    // A new record with all slots empty, appended to the end of the list. The caller owns it.
    CEventsBase* Subscribe();
    // Removes the record from the list (keeping the order of the rest); a null pointer or a record
    // not in the list is ignored. The record is not freed.
    void Unsubscribe(CEventsBase* Subscriber);

    // Delivers the event to every subscriber in the order of subscription before returning. A
    // subscriber whose callback throws is taken out of the list and the walk goes on with the
    // next. During a walk, a record unsubscribed is not called any more, and a record subscribed
    // hears the next event only.
    void FireEvent(std::int32_t Code, std::int32_t A, std::int32_t B);

    // Keeps a copy of the event and starts a delay thread; about 10 ms later the event is fired
    // on the user-interface thread. Returns at once.
    void PostEventDelayed(std::int32_t Code, std::int32_t A, std::int32_t B);

    // The number of records in the list.
    int SubscriberCount() const;

private:
    struct TPostQueue;

    void Compact();

    std::vector<CEventsBase*> FSubscribers; // removed entries are null while a walk runs
    int FWalkDepth = 0;
    std::shared_ptr<TPostQueue> FPosted;
};
