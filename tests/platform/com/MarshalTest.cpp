// Calls through a pointer marshalled to another thread run on the thread that owns the object.

#include "com/Marshal.h"
#include "TestServerInterfaces.h"
#include "com/Apartment.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/ThreadProxy.h"
#include "win/MessageQueue.h"
#include "win/Thread.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace
{
// The proxy of ITestObject: every call goes to the owner thread.
class TestObjectProxy final : public ThreadProxy<ITestObject>
{
public:
    using ThreadProxy::ThreadProxy;

    HRESULT STDMETHODCALLTYPE SetValue(LONG value) override
    {
        return CallOnOwner([=](ITestObject* target) { return target->SetValue(value); });
    }
    HRESULT STDMETHODCALLTYPE GetValue(LONG* value) override
    {
        return CallOnOwner([=](ITestObject* target) { return target->GetValue(value); });
    }
    HRESULT STDMETHODCALLTYPE Notify(LONG code, BSTR text) override
    {
        return CallOnOwner([=](ITestObject* target) { return target->Notify(code, text); });
    }
    HRESULT STDMETHODCALLTYPE GetCallingThread(DWORD* threadId) override
    {
        return CallOnOwner([=](ITestObject* target) { return target->GetCallingThread(threadId); });
    }
};
QEL_REGISTER_PROXY(ITestObject, TestObjectProxy);

// An in-process object that remembers the thread of its calls and of its final release.
class ThreadBound : public ComObjectRoot, public ITestObject
{
public:
    using Interfaces = InterfaceList<ITestObject>;
    static inline std::atomic<DWORD> ReleasedOn{0};

    void FinalRelease() { ReleasedOn = GetCurrentThreadId(); }
    HRESULT STDMETHODCALLTYPE SetValue(LONG value) override
    {
        FValue = value;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetValue(LONG* value) override
    {
        *value = FValue;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Notify(LONG, BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetCallingThread(DWORD* threadId) override
    {
        *threadId = GetCurrentThreadId();
        return S_OK;
    }

private:
    LONG FValue = 0;
};

ComPtr<ITestObject> NewObject()
{
    ComPtr<ITestObject> object;
    ComObject<ThreadBound>::CreateInstance(IID_ITestObject, reinterpret_cast<void**>(&object));
    return object;
}

// Retrieves messages (and so runs sent work) until done is set.
void PumpUntil(const std::atomic<bool>& done)
{
    MSG msg{};
    while (!done)
    {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
        std::this_thread::yield();
    }
}

class Marshalling : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        MSG msg{};
        PeekMessage(&msg, nullptr, 0, 0, 0); // gives this thread its message queue
    }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(Marshalling, CallsRunOnTheOwnerThreadWhileItPumps)
{
    ComPtr<ITestObject> object = NewObject();
    IStream* stream = nullptr;
    ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_ITestObject, object.Get(), &stream), S_OK);

    const DWORD owner = GetCurrentThreadId();
    std::atomic<bool> done{false};
    DWORD calledOn = 0;
    DWORD workerId = 0;
    HRESULT unmarshalled = E_FAIL, called = E_FAIL;
    LONG value = 0;
    std::thread worker([&] {
        CoInitialize(nullptr);
        workerId = GetCurrentThreadId();
        ComPtr<ITestObject> proxy;
        unmarshalled = CoGetInterfaceAndReleaseStream(stream, IID_ITestObject, reinterpret_cast<void**>(&proxy));
        if (proxy)
        {
            called = proxy->GetCallingThread(&calledOn);
            proxy->SetValue(77);
            proxy->GetValue(&value);
        }
        proxy = nullptr; // the last reference to the object goes on the owner thread
        CoUninitialize();
        done = true;
    });
    object = nullptr; // the proxy now holds the only reference
    PumpUntil(done);
    worker.join();

    EXPECT_EQ(unmarshalled, S_OK);
    EXPECT_EQ(called, S_OK);
    EXPECT_EQ(calledOn, owner);
    EXPECT_NE(calledOn, workerId);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(ThreadBound::ReleasedOn, owner);
}

TEST_F(Marshalling, SameThreadGetsTheObjectAndStreamsAreUsedOnce)
{
    ComPtr<ITestObject> object = NewObject();
    IStream* stream = nullptr;
    ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(IID_ITestObject, object.Get(), &stream), S_OK);
    stream->AddRef(); // keep it to try a second time
    ComPtr<ITestObject> same;
    ASSERT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_ITestObject, reinterpret_cast<void**>(&same)), S_OK);
    EXPECT_EQ(same.Get(), object.Get());
    EXPECT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_ITestObject, reinterpret_cast<void**>(&same)), E_UNEXPECTED);

    // Interfaces without a proxy are refused when marshalled, foreign streams when unmarshalled.
    EXPECT_EQ(CoMarshalInterThreadInterfaceInStream(IID_IStream, object.Get(), &stream), REGDB_E_IIDNOTREG);
    IStream* plain = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &plain), S_OK);
    EXPECT_EQ(CoGetInterfaceAndReleaseStream(plain, IID_ITestObject, reinterpret_cast<void**>(&same)), E_INVALIDARG);
}

TEST_F(Marshalling, CallsAfterTheOwnerEndedAreDisconnected)
{
    std::atomic<bool> marshalled{false}, release{false};
    IStream* stream = nullptr;
    std::thread owner([&] {
        CoInitialize(nullptr);
        MSG msg{};
        PeekMessage(&msg, nullptr, 0, 0, 0);
        ComPtr<ITestObject> object = NewObject();
        CoMarshalInterThreadInterfaceInStream(IID_ITestObject, object.Get(), &stream);
        marshalled = true;
        PumpUntil(release);
        CoUninitialize();
    });
    while (!marshalled)
        std::this_thread::yield();
    ComPtr<ITestObject> proxy;
    ASSERT_EQ(CoGetInterfaceAndReleaseStream(stream, IID_ITestObject, reinterpret_cast<void**>(&proxy)), S_OK);
    LONG value = -1;
    EXPECT_EQ(proxy->GetValue(&value), S_OK); // the owner pumps: answered there
    release = true;
    owner.join();
    EXPECT_EQ(proxy->GetValue(&value), RPC_E_DISCONNECTED);
    proxy = nullptr; // released here, as nobody else can any more
}
} // namespace
