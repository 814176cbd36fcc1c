#pragma once
// What the tuner control's tests share: the control made from its module (registered into the
// test root), the stand-in servers' scripts reset, a sink that writes down every event with the
// thread it came on, and waits that run the calls the control's timer sends to this thread.

#include "StubDevice.h"
#include "com/ComPtr.h"
#include "support/ScopedTestRoot.h"
#include "tuner/IHestan4.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace tuner_tests
{
struct ReceivedEvent
{
    DISPID Id = 0;
    std::vector<LONG> Numbers;
    std::string Text;
    bool NullText = false;
    DWORD Thread = 0;
};

// A sink of _IHestan4Events.
class EventLog
{
public:
    EventLog();
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    IUnknown* Sink() const;
    std::vector<ReceivedEvent> Events() const;
    std::vector<ReceivedEvent> Of(DISPID id) const;
    void Clear();
    void Add(ReceivedEvent event);

private:
    mutable std::mutex FLock; // guarded by FLock: FEvents
    std::vector<ReceivedEvent> FEvents;
    IUnknown* FSink;
};

// A control made by class id from the module QELHestan4 registered in a fresh test root, with an
// EventLog connected. The thread that makes it owns it.
class HestanFixture
{
public:
    HestanFixture();
    ~HestanFixture();
    HestanFixture(const HestanFixture&) = delete;
    HestanFixture& operator=(const HestanFixture&) = delete;

    IHestan4* Control() const { return FControl.Get(); }
    EventLog& Events() { return FEvents; }
    const std::string& Root() const { return FRoot.Path(); }

    // Handles this thread's messages (the timer's ticks among them) until operation reads 0;
    // false after timeoutMs of real time and the time withheld (PumpUntil).
    bool WaitIdle(DWORD timeoutMs = 20000);
    // Issues a request and waits for its end.
    bool Run(const std::function<HRESULT(IHestan4*)>& request, DWORD timeoutMs = 20000);
    LONG LastErrorNumber() const;
    // Ends the threads and lets the control go (also done by the destructor).
    void Release();

private:
    testing_support::ScopedTestRoot FRoot;
    bool FInitialized = false;
    EventLog FEvents;
    ComPtr<IHestan4> FControl;
    DWORD FCookie = 0;
};

// Handles this thread's messages (sent work included) for a short real-time while.
void PumpFor(DWORD ms);
// Handles messages until done() or timeoutMs of real time (and the time the machine withheld
// from this process meanwhile: testing_support::WithheldDeadline).
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);
// Threads of the process (from /proc/self/task).
int ThreadCount();
} // namespace tuner_tests
