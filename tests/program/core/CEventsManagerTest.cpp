/*
 * Checks how the event bus hands a code with two numbers to its subscriber records. Each record
 * offers one callback slot per event, and the code selects the slot. FireEvent calls the
 * subscribers directly in the order they subscribed. PostEventDelayed queues the event, which
 * arrives on the main thread once 10 ms have passed on the clock and CheckSynchronize has run. The
 * delay tests therefore advance a fake clock and then pump; the others need neither.
 */
#include "core/CEventsManager.h"
#include "core/AppEvents.h"

#include "vcl/TThread.h"
#include "win/FakeClock.h"
#include "win/Thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A subscriber record that the test owns, unsubscribed and deleted at the end.
struct TSubscription
{
    // Keeps a reference to the bus, so the bus must be declared first and outlive the
    // subscription.
    TSubscription(CEventsManager& Bus) : FBus(Bus), Record(Bus.Subscribe()) {}
    ~TSubscription()
    {
        // Unsubscribing comes before the delete, so the bus never holds a pointer to a freed
        // record. It also runs for records the bus has already dropped, which does nothing.
        FBus.Unsubscribe(Record);
        delete Record;
    }
    CEventsManager& FBus;
    CEventsBase* Record;
};

// Runs queued work on this (the main) thread until the condition holds or a real-time limit ends.
template <class Pred>
bool PumpUntil(Pred Done, std::chrono::milliseconds Limit = std::chrono::milliseconds(3000))
{
    // The limit runs on the real steady clock, so the wait ends even while the fake clock stands
    // still. A condition that is always false pumps for the whole limit, which is how the tests
    // show that nothing more arrives.
    const auto End = std::chrono::steady_clock::now() + Limit;
    while (!Done())
    {
        CheckSynchronize();
        if (std::chrono::steady_clock::now() > End)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}
} // namespace

TEST(CEventsManager, FiresToSubscribersInOrderAndOnlyThroughTheSelectedSlot)
{
    CEventsManager Bus;
    Bus.FireEvent(evRecord, 1, 2); // nobody subscribed: nothing happens

    std::vector<std::string> Heard;
    TSubscription A(Bus), B(Bus), C(Bus);
    A.Record->OnRecord = [&](std::int32_t a, std::int32_t b) {
        Heard.push_back("A" + std::to_string(a) + "," + std::to_string(b));
    };
    B.Record->OnRecord = [&](std::int32_t, std::int32_t) { Heard.push_back("B"); };
    C.Record->OnRecord = [&](std::int32_t, std::int32_t) { Heard.push_back("C"); };
    C.Record->OnTunerStarted = [&] { Heard.push_back("C-started"); };

    Bus.FireEvent(evRecord, ekRecordStarted, 600000);
    EXPECT_EQ(Heard, (std::vector<std::string>{"A10,600000", "B", "C"}));

    // Codes without a slot and empty slots reach nobody; a notify slot ignores a and b.
    Heard.clear();
    // The cast gives the list a single element type. evTimeshift has a slot, but no record here
    // fills it, so it covers the empty-slot case.
    for (std::int32_t Code : {1041, 1026, 1024, 1050, static_cast<std::int32_t>(evTimeshift)})
        Bus.FireEvent(Code, 1, 1);
    EXPECT_TRUE(Heard.empty());
    Bus.FireEvent(evTunerStarted, 7, 8);
    EXPECT_EQ(Heard, (std::vector<std::string>{"C-started"}));
}

TEST(CEventsManager, ThrowingSubscriberIsDroppedAndTheWalkGoesOn)
{
    CEventsManager Bus;
    std::vector<std::string> Heard;
    TSubscription A(Bus), B(Bus), C(Bus);
    A.Record->OnTaskDue = [&](std::int32_t, std::int32_t) { Heard.push_back("A"); };
    B.Record->OnTaskDue = [&](std::int32_t, std::int32_t) {
        Heard.push_back("B");
        throw std::runtime_error("B fails");
    };
    B.Record->OnFormatReady = [&] { Heard.push_back("B-format"); };
    C.Record->OnTaskDue = [&](std::int32_t, std::int32_t) {
        Heard.push_back("C");
        throw 42; // not even an exception class: still swallowed
    };

    // B and C both throw, yet the call returns normally and all three are heard. Only A stays
    // subscribed, so the count falls from 3 to 1.
    Bus.FireEvent(evTaskDue, 1, 5);
    EXPECT_EQ(Heard, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Bus.SubscriberCount(), 1);

    // B lost its whole subscription, not only the slot that threw.
    Heard.clear();
    Bus.FireEvent(evTaskDue, 1, 5);
    Bus.FireEvent(evFormatReady, 0, 0);
    EXPECT_EQ(Heard, (std::vector<std::string>{"A"}));

    // Unsubscribing a dropped record, twice, or null does nothing.
    Bus.Unsubscribe(B.Record);
    Bus.Unsubscribe(B.Record);
    Bus.Unsubscribe(nullptr);
    EXPECT_EQ(Bus.SubscriberCount(), 1);
}

TEST(CEventsManager, ListChangesDuringAWalk)
{
    CEventsManager Bus;
    std::vector<std::string> Heard;
    auto A = std::make_unique<TSubscription>(Bus);
    TSubscription B(Bus);
    auto C = std::make_unique<TSubscription>(Bus);
    // Held outside the callback, so the new record stays subscribed after the callback returns. It
    // is declared after the bus and is therefore destroyed before it.
    std::unique_ptr<TSubscription> Late;
    bool Once = true;

    // A removes itself and C, and subscribes a new record; B still hears the event, C not, and
    // the new record hears the next event only.
    A->Record->OnPreviewState = [&](std::int32_t, std::int32_t) {
        Heard.push_back("A");
        // Another call would only add "A" to the list, which the second check would show, and not
        // subscribe again.
        if (!Once)
            return;
        Once = false;
        // Unsubscribing leaves the record itself alive, because A still owns it. The callback that
        // is running is stored in that record, so deleting it here would destroy the callback
        // during its own call.
        Bus.Unsubscribe(A->Record);
        Bus.Unsubscribe(C->Record);
        Late = std::make_unique<TSubscription>(Bus);
        Late->Record->OnPreviewState = [&](std::int32_t, std::int32_t) { Heard.push_back("Late"); };
    };
    B.Record->OnPreviewState = [&](std::int32_t, std::int32_t) { Heard.push_back("B"); };
    C->Record->OnPreviewState = [&](std::int32_t, std::int32_t) { Heard.push_back("C"); };

    Bus.FireEvent(evPreviewState, 0, 1);
    EXPECT_EQ(Heard, (std::vector<std::string>{"A", "B"}));
    Heard.clear();
    Bus.FireEvent(evPreviewState, 0, 1);
    EXPECT_EQ(Heard, (std::vector<std::string>{"B", "Late"}));
    // B and Late remain: three subscribed, two left and one joined.
    EXPECT_EQ(Bus.SubscriberCount(), 2);
}

TEST(CEventsManager, PostedEventsAllArriveInOrderOnTheUserInterfaceThreadAfterTheDelay)
{
    WinKernel::FakeClock Clock;
    CEventsManager Bus;
    TSubscription S(Bus);
    struct THeard
    {
        std::int32_t Code, A, B;
        DWORD Thread;
    };
    std::vector<THeard> Heard;
    S.Record->OnTaskDue = [&](std::int32_t a, std::int32_t b) {
        // The thread id is stored at delivery, so the check at the end can tell where the callback
        // ran, not where the event was posted.
        Heard.push_back({evTaskDue, a, b, GetCurrentThreadId()});
    };
    S.Record->OnPreviewState = [&](std::int32_t a, std::int32_t b) {
        Heard.push_back({evPreviewState, a, b, GetCurrentThreadId()});
    };
    S.Record->OnFormatReady = [&] { Heard.push_back({evFormatReady, 0, 0, GetCurrentThreadId()}); };

    // Three posts within one millisecond: none may be lost or repeated; one comes from a worker.
    Bus.PostEventDelayed(evTaskDue, 1, 77);
    std::thread Worker([&] { Bus.PostEventDelayed(evPreviewState, 0, 1); });
    // Joining before the third post fixes the posting order, so the order of arrival can be
    // checked exactly.
    Worker.join();
    Bus.PostEventDelayed(evFormatReady, 0, 0);

    // 9 ms is one short of the delay. The later step of 1 ms makes it 10, and only then may the
    // events arrive.
    Clock.Advance(9);
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(Heard.empty()) << "delivered before 10 ms";

    Clock.Advance(1);
    ASSERT_TRUE(PumpUntil([&] { return Heard.size() == 3; }));
    // Pumps on after the third event, so that a repeated delivery would raise the size above 3.
    PumpUntil([] { return false; }, std::chrono::milliseconds(20));
    ASSERT_EQ(Heard.size(), 3u);
    EXPECT_EQ(Heard[0].Code, evTaskDue);
    EXPECT_EQ(Heard[0].B, 77);
    EXPECT_EQ(Heard[1].Code, evPreviewState);
    EXPECT_EQ(Heard[1].B, 1);
    EXPECT_EQ(Heard[2].Code, evFormatReady);
    for (const THeard& H : Heard)
        EXPECT_EQ(H.Thread, MainThreadID);
}

TEST(CEventsManager, PostedEventOutlivingTheBusIsDropped)
{
    WinKernel::FakeClock Clock;
    int Heard = 0;
    {
        // The inner scope ends with the post still pending: first the subscription goes, then the
        // bus. Only afterwards does the clock reach the 10 ms.
        CEventsManager Bus;
        TSubscription S(Bus);
        S.Record->OnFormatReady = [&] { ++Heard; };
        Bus.PostEventDelayed(evFormatReady, 0, 0);
    }
    Clock.Advance(10);
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(Heard, 0);
}

TEST(CEventsManager, EachCodeSelectsItsOwnSlot)
{
    CEventsManager Bus;
    TSubscription S(Bus);
    std::vector<std::string> Heard;
    CEventsBase& R = *S.Record;
    // Both helpers build a callback that records its slot's name. Name is copied as a pointer,
    // which is fine for the string literals passed here. Value adds both numbers, so swapped
    // arguments would show as "Record 4 3" instead of "Record 3 4".
    auto Notify = [&](const char* Name) { return TEventsNotify([&Heard, Name] { Heard.push_back(Name); }); };
    auto Value = [&](const char* Name) {
        return TEventsValue([&Heard, Name](std::int32_t A, std::int32_t B) {
            Heard.push_back(std::string(Name) + " " + std::to_string(A) + " " + std::to_string(B));
        });
    };
    R.OnTunerStarted = Notify("TunerStarted");
    R.OnDeviceListChanged = Notify("DeviceListChanged");
    R.OnFormatReady = Notify("FormatReady");
    R.OnSurfingSnapshot = Value("SurfingSnapshot");
    R.OnSnapshotSaved = Value("SnapshotSaved");
    R.OnFilePlayer = Value("FilePlayer");
    R.OnTaskDue = Value("TaskDue");
    R.OnChannelChange = Value("ChannelChange");
    R.OnTunerStopped = Notify("TunerStopped");
    R.OnTunerRestarted = Notify("TunerRestarted");
    R.OnSurfingStarted = Notify("SurfingStarted");
    R.OnSurfingStopped = Notify("SurfingStopped");
    R.OnRecord = Value("Record");
    R.OnTimeshift = Value("Timeshift");
    R.OnOperationStopped = Value("OperationStopped");
    R.OnPreviewState = Value("PreviewState");

    // The codes are written as plain numbers, so a changed constant or a slot wired to another
    // code makes a row fail.
    const std::pair<std::int32_t, const char*> Table[] = {
        {1034, "TunerStarted"},        {1044, "DeviceListChanged"}, {1030, "FormatReady"},
        {1032, "SurfingSnapshot 3 4"}, {1035, "SnapshotSaved 3 4"}, {1025, "FilePlayer 3 4"},
        {1033, "TaskDue 3 4"},         {1036, "ChannelChange 3 4"}, {1038, "TunerStopped"},
        {1039, "TunerRestarted"},      {1048, "SurfingStarted"},    {1049, "SurfingStopped"},
        {1042, "Record 3 4"},          {1040, "Timeshift 3 4"},     {1047, "OperationStopped 3 4"},
        {1045, "PreviewState 3 4"},
    };
    for (const auto& [Code, Expected] : Table)
    {
        Heard.clear();
        Bus.FireEvent(Code, 3, 4);
        // Compares the whole list, so a code that also reached a second slot would fail too.
        EXPECT_EQ(Heard, std::vector<std::string>{Expected}) << Code;
    }
    Heard.clear();
    // Fires the codes from 1020 to 1055 that are not in the table: 36 codes less the table's 16
    // leaves 20. None of them may reach a slot, although all slots are filled.
    for (std::int32_t Code = 1020; Code <= 1055; ++Code)
        if (Code < 1025 || Code > 1049 || Code == 1026 || Code == 1027 || Code == 1028 || Code == 1029 ||
            Code == 1031 || Code == 1037 || Code == 1041 || Code == 1043 || Code == 1046)
            Bus.FireEvent(Code, 3, 4);
    EXPECT_TRUE(Heard.empty());
}
