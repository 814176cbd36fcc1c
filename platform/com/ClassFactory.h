#pragma once
// Class objects: IClassFactory and the factory the toolkit makes for every class of an object map.

#include "com/ComObject.h"

#include <atomic>

struct IClassFactory : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) = 0;
    virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) = 0;
};
QEL_DECLARE_IID(IClassFactory, "{00000001-0000-0000-C000-000000000046}");
using LPCLASSFACTORY = IClassFactory*;

// Makes objects of class T (as ComObject<T>). Objects are not aggregatable: a non-null outer
// unknown gives CLASS_E_NOAGGREGATION. A factory holds a lock on its module while it lives (so the
// module cannot be unloaded under a caller that holds it), and LockServer adds or removes one more.
template <class T>
class ClassFactory final : public IClassFactory
{
public:
    static HRESULT Create(REFIID riid, void** ppv)
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        auto* factory = new (std::nothrow) ClassFactory();
        if (!factory)
            return E_OUTOFMEMORY;
        factory->AddRef();
        const HRESULT hr = factory->QueryInterface(riid, ppv);
        factory->Release();
        return hr;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        if (riid != IID_IUnknown && riid != IID_IClassFactory)
            return E_NOINTERFACE;
        *ppvObject = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++FRefCount); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG count = --FRefCount;
        if (count == 0)
            delete this;
        return static_cast<ULONG>(count);
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        if (pUnkOuter)
            return CLASS_E_NOAGGREGATION;
        return ComObject<T>::CreateInstance(riid, ppvObject);
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override
    {
        if (fLock)
            ThisComModule().Lock();
        else
            ThisComModule().Unlock();
        return S_OK;
    }

private:
    ClassFactory() { ThisComModule().Lock(); }
    ~ClassFactory() { ThisComModule().Unlock(); }

    std::atomic<LONG> FRefCount{0};
};
