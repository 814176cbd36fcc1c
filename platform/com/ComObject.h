#pragma once
// The toolkit for writing COM objects.
//
// A class derives from ComObjectRoot and from the interfaces it implements, lists them in a
// member type `Interfaces`, and leaves QueryInterface, AddRef and Release to ComObject<T>:
//
//     class CTestObject : public ComObjectRoot, public ITestObject, public IConnectionPointContainer
//     {
//     public:
//         using Interfaces = InterfaceList<ITestObject, InterfaceVia<IDispatch, ITestObject>,
//                                          IConnectionPointContainer>;
//         HRESULT FinalConstruct();   // optional: runs after construction, a failure ends the object
//         void FinalRelease();        // optional: runs before destruction
//         ... the interface methods ...
//     };
//
//     ComObject<CTestObject>* object = nullptr;
//     ComObject<CTestObject>::CreateInstance(&object);              // reference count 0, like the platform's toolkit
//     ComObject<CTestObject>::CreateInstance(IID_ITestObject, &pv);  // one reference, through QueryInterface
//
// IID_IUnknown is answered with the first interface of the list. InterfaceVia<Base, Derived>
// answers the IID of Base with the pointer of Derived (for IDispatch of a dual interface, or any
// base interface reached through more than one path). While an object lives it holds a lock on
// the module it was made in (ThisComModule), so DllCanUnloadNow answers S_FALSE.

#include "com/ComModule.h"
#include "com/Unknown.h"

#include <atomic>
#include <new>

template <class... Entries>
struct InterfaceList
{};

template <class Base, class Derived>
struct InterfaceVia
{};

namespace com::detail
{
template <class Object, class Entry>
struct InterfaceEntryOf
{
    static bool Match(Object* object, REFIID riid, void** ppv)
    {
        if (riid != IID_Of<Entry>())
            return false;
        *ppv = static_cast<Entry*>(object);
        return true;
    }
    static IUnknown* Identity(Object* object) { return static_cast<Entry*>(object); }
};

template <class Object, class Base, class Derived>
struct InterfaceEntryOf<Object, InterfaceVia<Base, Derived>>
{
    static bool Match(Object* object, REFIID riid, void** ppv)
    {
        if (riid != IID_Of<Base>())
            return false;
        *ppv = static_cast<Base*>(static_cast<Derived*>(object));
        return true;
    }
    static IUnknown* Identity(Object* object) { return static_cast<Derived*>(object); }
};

template <class Object, class List>
struct InterfaceTable;

template <class Object, class First, class... Rest>
struct InterfaceTable<Object, InterfaceList<First, Rest...>>
{
    static IUnknown* Identity(Object* object) { return InterfaceEntryOf<Object, First>::Identity(object); }

    static HRESULT Query(Object* object, REFIID riid, void** ppv)
    {
        if (riid == IID_IUnknown)
        {
            *ppv = Identity(object);
            return S_OK;
        }
        const bool found = InterfaceEntryOf<Object, First>::Match(object, riid, ppv) ||
                           (InterfaceEntryOf<Object, Rest>::Match(object, riid, ppv) || ...);
        return found ? S_OK : E_NOINTERFACE;
    }
};
} // namespace com::detail

// Base of every object class: default construction hooks.
class ComObjectRoot
{
public:
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}

protected:
    ComObjectRoot() = default;
    ~ComObjectRoot() = default;
};

namespace com::detail
{
// Holds a lock on the module for the life of an object; a first base, so it is released last.
struct ModuleLockHolder
{
    ModuleLockHolder() { ThisComModule().Lock(); }
    ~ModuleLockHolder() { ThisComModule().Unlock(); }
    ModuleLockHolder(const ModuleLockHolder&) = delete;
    ModuleLockHolder& operator=(const ModuleLockHolder&) = delete;
};
} // namespace com::detail

// The creatable, reference-counted form of an object class T.
template <class T>
class ComObject final : private com::detail::ModuleLockHolder, public T
{
public:
    template <class... Args>
    explicit ComObject(Args&&... args) : T(std::forward<Args>(args)...)
    {}

    ~ComObject() = default;

    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        const HRESULT hr = com::detail::InterfaceTable<T, typename T::Interfaces>::Query(this, riid, ppvObject);
        if (SUCCEEDED(hr))
            AddRef();
        return hr;
    }

    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++FRefCount); }

    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG count = --FRefCount;
        if (count == 0)
        {
            // Guard against a reference taken and dropped again during FinalRelease.
            FRefCount = 1;
            this->FinalRelease();
            delete this;
        }
        return static_cast<ULONG>(count);
    }

    // The object's identity (its IUnknown).
    IUnknown* GetUnknown() { return com::detail::InterfaceTable<T, typename T::Interfaces>::Identity(this); }

    // Makes an object with reference count 0 after FinalConstruct succeeded.
    template <class... Args>
    static HRESULT CreateInstance(ComObject** pp, Args&&... args)
    {
        if (!pp)
            return E_POINTER;
        *pp = nullptr;
        auto* object = new (std::nothrow) ComObject(std::forward<Args>(args)...);
        if (!object)
            return E_OUTOFMEMORY;
        object->FRefCount = 1;
        const HRESULT hr = object->FinalConstruct();
        object->FRefCount = 0;
        if (FAILED(hr))
        {
            object->FRefCount = 1;
            object->FinalRelease();
            delete object;
            return hr;
        }
        *pp = object;
        return hr;
    }

    // Makes an object and hands out the interface riid with one reference.
    template <class... Args>
    static HRESULT CreateInstance(REFIID riid, void** ppv, Args&&... args)
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        ComObject* object = nullptr;
        HRESULT hr = CreateInstance(&object, std::forward<Args>(args)...);
        if (FAILED(hr))
            return hr;
        object->AddRef();
        hr = object->QueryInterface(riid, ppv);
        object->Release();
        return hr;
    }

private:
    std::atomic<LONG> FRefCount{0};
};
