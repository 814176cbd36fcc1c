/*
 * Implements the test server's object and enters its class in the module under CLSID_TestObject. A
 * client sets and reads a number, asks which thread a call runs on, or has Notify pass a code and
 * a text to the sinks connected to the event connection point.
 */
#include "TestObject.h"

#include "com/ServerModule.h"
#include "win/Thread.h"

QEL_COM_SERVER_MODULE();
QEL_OBJECT_ENTRY_AUTO(CLSID_TestObject, TestObject);

TestObject::TestObject()
{
    // Makes the event interface known to the container base, through which clients look for
    // connection points.
    AddConnectionPoint(FEvents);
}

const ClassRegistration& TestObject::GetRegistration()
{
    // Built once, on the first call, so the returned reference stays valid afterwards.
    static const ClassRegistration registration = [] {
        ClassRegistration r;
        r.ProgId = "QELComTest.TestObject.1";
        r.VersionIndependentProgId = "QELComTest.TestObject";
        r.Description = "TestObject Object";
        r.ThreadingModel = "Apartment";
        r.TypeLib = LIBID_TestServer;
        r.TypeLibName = "QELComTest 1.0 Type Library";
        r.Subkeys = {"Programmable"};
        r.ClassValues = {{"ToolboxBitmap32", "", "%MODULE%, 1"}};
        r.Extra = {{"AppID\\" + com::GuidToString(LIBID_TestServer), "", "QELComTest"}};
        return r;
    }();
    return registration;
}

HRESULT TestObject::SetValue(LONG value)
{
    FValue = value;
    return S_OK;
}

HRESULT TestObject::GetValue(LONG* value)
{
    if (!value)
        return E_POINTER;
    *value = FValue;
    return S_OK;
}

HRESULT TestObject::Notify(LONG code, BSTR text)
{
    VARIANT args[2];
    VariantInit(&args[0]);
    args[0].vt = VT_I4;
    args[0].lVal = code;
    VariantInit(&args[1]);
    args[1].vt = VT_BSTR;
    // The text is only borrowed from the caller, so the arguments must not be cleared here: that
    // would free the caller's string.
    args[1].bstrVal = text;
    FEvents.InvokeSinks(DISPID_OnNotify, args, 2);
    return S_OK;
}

HRESULT TestObject::GetCallingThread(DWORD* threadId)
{
    if (!threadId)
        return E_POINTER;
    *threadId = GetCurrentThreadId();
    return S_OK;
}
