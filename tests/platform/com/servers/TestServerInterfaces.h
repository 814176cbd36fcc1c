#pragma once
// The interfaces and class ids of the test component servers, shared by the servers and the tests.

#include "com/Dispatch.h"

// The object of the test server: keeps a number, fires events, tells on which thread it runs.
struct ITestObject : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE SetValue(LONG value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetValue(LONG* value) = 0;
    // Fires _ITestEvents::OnNotify(code, text) to every connected sink.
    virtual HRESULT STDMETHODCALLTYPE Notify(LONG code, BSTR text) = 0;
    // The id of the thread the call runs on.
    virtual HRESULT STDMETHODCALLTYPE GetCallingThread(DWORD* threadId) = 0;
};
QEL_DECLARE_IID(ITestObject, "{5D3C58A1-7F0B-4E53-9A41-2B1E6C0D7A10}");

// Dispatch event interface of the test object.
struct _ITestEvents : public IDispatch
{};
QEL_DECLARE_IID(_ITestEvents, "{5D3C58A1-7F0B-4E53-9A41-2B1E6C0D7A11}");
constexpr DISPID DISPID_OnNotify = 1;

inline constexpr CLSID CLSID_TestObject = com::MakeGuid("{5D3C58A1-7F0B-4E53-9A41-2B1E6C0D7A20}");
inline constexpr GUID LIBID_TestServer = com::MakeGuid("{5D3C58A1-7F0B-4E53-9A41-2B1E6C0D7A30}");
// Registered by the server that has no DllGetClassObject.
inline constexpr CLSID CLSID_NoClassObject = com::MakeGuid("{5D3C58A1-7F0B-4E53-9A41-2B1E6C0D7A21}");
