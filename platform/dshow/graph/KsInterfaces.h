#pragma once
// Kernel-streaming access on filters and pins: property sets (IKsPropertySet; the pin category is
// the property AMPROPERTY_PIN_CATEGORY of AMPROPSETID_Pin) and pin mediums (IKsPin), which say
// which device connection a pin belongs to: two pins with mediums connect only when the mediums
// are the same.

#include "com/Guid.h"
#include "com/Unknown.h"

inline constexpr GUID AMPROPSETID_Pin = com::MakeGuid("{9B00F101-1567-11D1-B3F1-00AA003761C5}");
constexpr DWORD AMPROPERTY_PIN_CATEGORY = 0;
constexpr DWORD AMPROPERTY_PIN_MEDIUM = 1;

// QuerySupported answers.
constexpr DWORD KSPROPERTY_SUPPORT_GET = 1;
constexpr DWORD KSPROPERTY_SUPPORT_SET = 2;

struct IKsPropertySet : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData,
                                          DWORD cbInstanceData, LPVOID pPropData, DWORD cbPropData) = 0;
    virtual HRESULT STDMETHODCALLTYPE Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData,
                                          DWORD cbInstanceData, LPVOID pPropData, DWORD cbPropData,
                                          DWORD* pcbReturned) = 0;
    virtual HRESULT STDMETHODCALLTYPE QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) = 0;
};
QEL_DECLARE_IID(IKsPropertySet, "{31EFAC30-515C-11D0-A9AA-00AA0061BE93}");

// One medium: the connection set, an id within it and flags.
struct REGPINMEDIUM
{
    CLSID clsMedium;
    DWORD dw1;
    DWORD dw2;
};

// The header of a list of items in task memory: Size bytes in all (header included), Count items
// following it.
struct KSMULTIPLE_ITEM
{
    ULONG Size;
    ULONG Count;
};
using PKSMULTIPLE_ITEM = KSMULTIPLE_ITEM*;

struct IKsPin : IUnknown
{
    // The pin's mediums as REGPINMEDIUM items after the header, in one CoTaskMemAlloc block.
    virtual HRESULT STDMETHODCALLTYPE KsQueryMediums(PKSMULTIPLE_ITEM* MediumList) = 0;
};
QEL_DECLARE_IID(IKsPin, "{B61178D1-A2D9-11CF-9E53-00AA00A216A1}");
