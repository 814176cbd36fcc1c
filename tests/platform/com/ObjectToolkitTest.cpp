/*
 * Defines two small COM classes in the test program, registers them under their class ids and
 * creates them through CoCreateInstance. One answers several interfaces and counts its final
 * releases, the other fails while being constructed. The tests follow identity, reference counting
 * and error results from there. Creating objects needs an initialised thread, which the fixture
 * provides and the last test does by hand.
 */
#include "com/Apartment.h"
#include "com/ClassObjects.h"
#include "com/ComError.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/Dispatch.h"
#include "com/ObjectMap.h"

#include <gtest/gtest.h>

namespace
{
struct IFirst : public IDispatch
{
    virtual HRESULT STDMETHODCALLTYPE First(LONG* value) = 0;
};
QEL_DECLARE_IID(IFirst, "{0B1D3A52-7C11-4E6E-8E39-1F64AF7C1001}");

struct ISecond : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Second(LONG* value) = 0;
};
QEL_DECLARE_IID(ISecond, "{0B1D3A52-7C11-4E6E-8E39-1F64AF7C1002}");

inline constexpr CLSID CLSID_Toolkit = com::MakeGuid("{0B1D3A52-7C11-4E6E-8E39-1F64AF7C1010}");
inline constexpr CLSID CLSID_Refusing = com::MakeGuid("{0B1D3A52-7C11-4E6E-8E39-1F64AF7C1011}");

// Shared by the whole program and never reset, so tests compare it with an earlier reading.
int FinalReleases = 0;

class Toolkit : public ComObjectRoot, public IFirst, public ISecond
{
public:
    using Interfaces = InterfaceList<IFirst, InterfaceVia<IDispatch, IFirst>, ISecond>;

    // IDispatch is no direct base but is reached through IFirst, so both requests end at the same
    // pointer. IUnknown is inherited twice, through IFirst and ISecond, and the object has to
    // settle on one of them.
    void FinalRelease() { ++FinalReleases; }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE First(LONG* value) override
    {
        *value = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Second(LONG* value) override
    {
        *value = 2;
        return S_OK;
    }
};
// Makes the class known under its id, so that CoCreateInstance finds it without further setup.
QEL_OBJECT_ENTRY_AUTO(CLSID_Toolkit, Toolkit);

class Refusing : public ComObjectRoot, public ISecond
{
public:
    using Interfaces = InterfaceList<ISecond>;
    // A failure here has to undo the creation and come out of CoCreateInstance unchanged.
    HRESULT FinalConstruct() { return E_OUTOFMEMORY; }
    HRESULT STDMETHODCALLTYPE Second(LONG*) override { return S_OK; }
};
QEL_OBJECT_ENTRY_AUTO(CLSID_Refusing, Refusing);

// Pairs every initialisation with its release, leaving the thread as it was for the Apartment
// test, which starts on an uninitialised one. Smart pointers local to a test are gone before
// TearDown runs.
class ComThread : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(ComThread, InProcessClassAnswersItsInterfacesWithOneIdentity)
{
    ComPtr<IFirst> first;
    ASSERT_EQ(CoCreateInstance(CLSID_Toolkit, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&first)), S_OK);
    ComPtr<ISecond> second;
    ASSERT_EQ(first.As(second), S_OK);
    LONG value = 0;
    second->Second(&value);
    EXPECT_EQ(value, 2);

    ComPtr<IUnknown> a, b;
    first->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
    second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
    // Two pointers belong to the same COM object exactly when their IUnknown pointers are equal,
    // whichever interface was asked.
    EXPECT_EQ(a.Get(), b.Get());

    ComPtr<IDispatch> dispatch;
    ASSERT_EQ(second->QueryInterface(IID_PPV_ARGS(&dispatch)), S_OK);
    EXPECT_EQ(static_cast<void*>(dispatch.Get()), static_cast<void*>(first.Get()));

    // Starts as a non-null value, so the check below proves that a failed query clears it.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(first->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(first->QueryInterface(IID_ISecond, nullptr), E_POINTER);

    const int before = FinalReleases;
    first = nullptr;
    second = nullptr;
    a = nullptr;
    b = nullptr;
    EXPECT_EQ(FinalReleases, before);
    // The other four pointers are gone, so this one holds the last reference.
    dispatch = nullptr;
    EXPECT_EQ(FinalReleases, before + 1);
}

TEST_F(ComThread, CreationFailuresReportTheirResult)
{
    ComPtr<ISecond> second;
    EXPECT_EQ(CoCreateInstance(CLSID_Refusing, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&second)), E_OUTOFMEMORY);
    EXPECT_FALSE(second);
    ComPtr<IUnknown> outer;
    ASSERT_EQ(CoCreateInstance(CLSID_Toolkit, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&outer)), S_OK);
    ComPtr<IUnknown> inner;
    // A non-null outer object asks for aggregation, which this class refuses.
    EXPECT_EQ(CoCreateInstance(CLSID_Toolkit, outer.Get(), CLSCTX_ALL, IID_PPV_ARGS(&inner)), CLASS_E_NOAGGREGATION);
    // The class lives in this process, so a search limited to local servers must not find it.
    EXPECT_EQ(CoCreateInstance(CLSID_Toolkit, nullptr, CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(&inner)), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_Toolkit, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&second)), S_OK);
    EXPECT_THROW(com::CheckResult(E_NOINTERFACE), ComError);
    try
    {
        com::CheckResult(E_POINTER);
    }
    catch (const ComError& error)
    {
        EXPECT_EQ(error.Error(), E_POINTER);
        EXPECT_EQ(error.ErrorMessage(), "Invalid pointer");
    }
}

TEST(Apartment, InitialisationIsCountedPerThread)
{
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(CLSID_Toolkit, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&object)), CO_E_NOTINITIALIZED);
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // S_FALSE means already initialised, but it still counts and needs its own CoUninitialize.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    // The refused change of mode does not count: two calls to CoUninitialize balance the two that
    // succeeded.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    CoUninitialize();
    EXPECT_TRUE(com::IsThreadInitialized());
    CoUninitialize();
    EXPECT_FALSE(com::IsThreadInitialized());
}
} // namespace
