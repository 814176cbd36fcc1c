/*
 * Declares a COM object that offers clients both its own interface and connection points for
 * events, with a single number as its state.
 */
#pragma once
// The one class of the test server module.

#include "TestServerInterfaces.h"
#include "com/ComObject.h"
#include "com/ConnectionPointContainerImpl.h"
#include "com/Registration.h"

#include <atomic>

class TestObject : public ComObjectRoot, public ITestObject, public ConnectionPointContainerImpl
{
public:
    using Interfaces = InterfaceList<ITestObject, IConnectionPointContainer>;

    TestObject();

    static const ClassRegistration& GetRegistration();

    HRESULT STDMETHODCALLTYPE SetValue(LONG value) override;
    HRESULT STDMETHODCALLTYPE GetValue(LONG* value) override;
    HRESULT STDMETHODCALLTYPE Notify(LONG code, BSTR text) override;
    HRESULT STDMETHODCALLTYPE GetCallingThread(DWORD* threadId) override;

private:
    // Atomic, so a read and a write from different threads do not race.
    std::atomic<LONG> FValue{0};
    // Constructed before the constructor's body runs, which hands it to the container base.
    ConnectionPoint FEvents{this, IID__ITestEvents};
};
