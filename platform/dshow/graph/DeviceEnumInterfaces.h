#pragma once
// The system device enumerator: ICreateDevEnum gives an IEnumMoniker over the devices of a
// category; each IMoniker reads its IPropertyBag (BindToStorage) and makes its filter
// (BindToObject).

#include "com/Variant.h"

struct IBindCtx;
struct IErrorLog;

struct IPropertyBag : IUnknown
{
    // *pVar is cleared first. E_INVALIDARG for a property the bag does not hold.
    virtual HRESULT STDMETHODCALLTYPE Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog* pErrorLog) = 0;
    virtual HRESULT STDMETHODCALLTYPE Write(LPCOLESTR pszPropName, VARIANT* pVar) = 0;
};
QEL_DECLARE_IID(IPropertyBag, "{55272A00-42CB-11CE-8135-00AA004BB851}");

// Of the moniker's members only the binding and the display name are kept here.
struct IMoniker : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE BindToObject(IBindCtx* pbc, IMoniker* pmkToLeft, REFIID riidResult,
                                                   void** ppvResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE BindToStorage(IBindCtx* pbc, IMoniker* pmkToLeft, REFIID riid, void** ppvObj) = 0;
    // A new task-memory text the caller frees (CoTaskMemFree).
    virtual HRESULT STDMETHODCALLTYPE GetDisplayName(IBindCtx* pbc, IMoniker* pmkToLeft, LPOLESTR* ppszDisplayName) = 0;
};
QEL_DECLARE_IID(IMoniker, "{0000000F-0000-0000-C000-000000000046}");

struct IEnumMoniker : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Next(ULONG celt, IMoniker** rgelt, ULONG* pceltFetched) = 0;
    virtual HRESULT STDMETHODCALLTYPE Skip(ULONG celt) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
    virtual HRESULT STDMETHODCALLTYPE Clone(IEnumMoniker** ppenum) = 0;
};
QEL_DECLARE_IID(IEnumMoniker, "{00000102-0000-0000-C000-000000000046}");

struct ICreateDevEnum : IUnknown
{
    // S_FALSE and a null enumerator when the category holds no device.
    virtual HRESULT STDMETHODCALLTYPE CreateClassEnumerator(REFCLSID clsidDeviceClass, IEnumMoniker** ppEnumMoniker,
                                                            DWORD dwFlags) = 0;
};
QEL_DECLARE_IID(ICreateDevEnum, "{29840822-5B84-11D0-BD3B-00A0C911CE86}");
