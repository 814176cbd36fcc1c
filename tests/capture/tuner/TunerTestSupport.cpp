/*
 * Creates the tuner control for a test, records the events it fires and takes it down again. The
 * fixture resets both stub scripts, registers the module, makes the control by class id and
 * connects the log's sink; events then enter through the sink's Invoke, and tests read copies from
 * the log. Waits poll a condition while handling this thread's messages, because the control's
 * timer work arrives there. Taking down has a fixed order: release the tuners, wait until idle,
 * disconnect the sink, drop the control, and only then leave COM.
 */
#include "TunerTestSupport.h"

#include "com/Apartment.h"
#include "com/Bstr.h"
#include "com/ClassObjects.h"
#include "com/ComObject.h"
#include "com/ConnectionPoints.h"
#include "com/ServerLibrary.h"
#include "support/WithheldDeadline.h"
#include "win/MessageQueue.h"
#include "win/Thread.h"

#include <chrono>
#include <dirent.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace tuner_tests
{
namespace
{
// Holds a plain pointer to its log, so it must be disconnected from the control before the log
// goes away.
class EventSink : public ComObjectRoot, public _IHestan4Events
{
public:
    using Interfaces = InterfaceList<_IHestan4Events, InterfaceVia<IDispatch, _IHestan4Events>>;
    EventLog* Log = nullptr;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override
    {
        ReceivedEvent event;
        event.Id = id;
        // Taken inside the call, so it names the thread the event was delivered on, not the one
        // that reads the log later.
        event.Thread = GetCurrentThreadId();
        // Arguments arrive last first.
        for (UINT i = params ? params->cArgs : 0; i-- > 0;)
        {
            // With three arguments the loop visits 2, 1, 0, which puts Numbers in declared order.
            // The test comes before the decrement, so the unsigned counter ends cleanly at zero;
            // null params skip the loop.
            const VARIANT& arg = params->rgvarg[i];
            if (arg.vt == VT_I4)
                event.Numbers.push_back(arg.lVal);
            else if (arg.vt == VT_BSTR)
            {
                // By COM convention a null string means an empty one, so the text alone may not
                // tell which arrived. A second string argument would replace the first.
                event.NullText = arg.bstrVal == nullptr;
                event.Text = com::BstrToString(arg.bstrVal);
            }
        }
        if (Log)
            Log->Add(std::move(event));
        return S_OK;
    }
};
} // namespace

EventLog::EventLog()
{
    ComObject<EventSink>* sink = nullptr;
    ComObject<EventSink>::CreateInstance(&sink);
    sink->Log = this;
    // This reference is the log's own, given back by the destructor; FSink is a plain pointer and
    // counts nothing itself.
    sink->AddRef();
    FSink = sink->GetUnknown();
}

EventLog::~EventLog()
{
    FSink->Release();
}

IUnknown* EventLog::Sink() const
{
    return FSink;
}

std::vector<ReceivedEvent> EventLog::Events() const
{
    std::lock_guard guard(FLock);
    return FEvents;
}

std::vector<ReceivedEvent> EventLog::Of(DISPID id) const
{
    std::vector<ReceivedEvent> found;
    for (const ReceivedEvent& event : Events())
        if (event.Id == id)
            found.push_back(event);
    return found;
}

void EventLog::Clear()
{
    std::lock_guard guard(FLock);
    FEvents.clear();
}

void EventLog::Add(ReceivedEvent event)
{
    std::lock_guard guard(FLock);
    FEvents.push_back(std::move(event));
}

HestanFixture::HestanFixture()
{
    // The scripts are shared by the whole process, so they are cleared before the control exists
    // and can ask them anything.
    tuner_stubs::AnalogScript().Reset();
    tuner_stubs::DigitalScript().Reset();
    FInitialized = CoInitialize(nullptr) == S_OK;
    std::unique_ptr<ServerLibrary> module;
    std::string error;
    EXPECT_EQ(ServerLibrary::Load(QEL_HESTAN4_MODULE, module, error), S_OK) << error;
    if (module)
    {
        EXPECT_EQ(module->RegisterServer(), S_OK);
    }
    // The module was loaded here only to register it; the control below is found through its class
    // id.
    module.reset();
    EXPECT_EQ(CoCreateInstance(CLSID_CHestan4, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&FControl)), S_OK);
    ComPtr<IConnectionPointContainer> container;
    ComPtr<IConnectionPoint> point;
    if (FControl && SUCCEEDED(FControl.As(container)) &&
        SUCCEEDED(container->FindConnectionPoint(IID__IHestan4Events, &point)))
    {
        EXPECT_EQ(point->Advise(FEvents.Sink(), &FCookie), S_OK);
    }
}

HestanFixture::~HestanFixture()
{
    // Members are destroyed after this body, which would be after CoUninitialize, so the control
    // has to be let go here.
    Release();
    CoFreeUnusedLibraries();
    if (FInitialized)
        CoUninitialize();
}

void HestanFixture::Release()
{
    if (!FControl)
        return;
    FControl->ReleaseTuners();
    // Messages are handled while the sink is still connected, so events fired during the release
    // still reach the log. A second call to Release returns early, as the control is null by then.
    WaitIdle();
    ComPtr<IConnectionPointContainer> container;
    ComPtr<IConnectionPoint> point;
    if (SUCCEEDED(FControl.As(container)) && SUCCEEDED(container->FindConnectionPoint(IID__IHestan4Events, &point)))
        point->Unadvise(FCookie);
    FControl = nullptr;
}

bool HestanFixture::WaitIdle(DWORD timeoutMs)
{
    return PumpUntil(
        [&] {
            // Starts at a value that is not idle, so a failed query is not taken for the end of
            // the operation.
            LONG operation = -1;
            FControl->get_operation(&operation);
            return operation == TUNER_OP_NONE;
        },
        timeoutMs);
}

bool HestanFixture::Run(const std::function<HRESULT(IHestan4*)>& request, DWORD timeoutMs)
{
    // A refused request returns false at once, without waiting. True means only that the operation
    // ended, not that it succeeded; tests learn that from the error number or the events.
    if (FAILED(request(FControl.Get())))
        return false;
    return WaitIdle(timeoutMs);
}

LONG HestanFixture::LastErrorNumber() const
{
    LONG number = 0;
    FControl->GetLastError(&number, nullptr);
    return number;
}

void PumpFor(DWORD ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Runs at least once, so even 0 ms empties the queue. The short sleep keeps the wait from
    // using a whole processor.
    do
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < end);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    testing_support::WithheldDeadline limit{std::chrono::milliseconds(timeoutMs)};
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // timeout of 0. It runs on this thread, between slices of message handling.
    while (!done())
    {
        if (limit.Passed())
            return false;
        PumpFor(2);
    }
    return true;
}

int ThreadCount()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/task"))
    {
        // Linux lists one directory per thread here, the calling one included; the check on the
        // dot skips "." and "..". If the directory cannot be opened the count is 0.
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(dir);
    }
    return count;
}
} // namespace tuner_tests
