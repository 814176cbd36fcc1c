#pragma once
// The common part of the three tuning spaces: names, network type, default locator and Clone,
// kept in a TuningSpaceRecord with the values of the derived kinds. A derived space makes the
// tune request of its kind. A tuning object is used by one thread at a time: no lock.

#include "com/Bstr.h"
#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/Property.h"
#include "dshow/bda/TuningRecords.h"

namespace dshow::bda
{
// Stores one number of a derived space; the spaces take any value, as the system's do.
inline HRESULT SetSpaceValue(LONG& field, LONG value)
{
    field = value;
    return S_OK;
}

template <class Itf>
class TuningSpaceBase : public ComObjectRoot, public Itf, public ITuningSpaceRecord
{
public:
    HRESULT STDMETHODCALLTYPE get_UniqueName(BSTR* name) override { return com::Out(name, FRecord.UniqueName); }
    HRESULT STDMETHODCALLTYPE put_UniqueName(BSTR name) override
    {
        FRecord.UniqueName = com::BstrToString(name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_FriendlyName(BSTR* name) override { return com::Out(name, FRecord.FriendlyName); }
    HRESULT STDMETHODCALLTYPE put_FriendlyName(BSTR name) override
    {
        FRecord.FriendlyName = com::BstrToString(name);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get__NetworkType(GUID* networkType) override
    {
        return com::Out(networkType, FRecord.NetworkType);
    }
    HRESULT STDMETHODCALLTYPE put__NetworkType(REFCLSID networkType) override
    {
        FRecord.NetworkType = networkType;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_DefaultLocator(ILocator** locator) override
    {
        if (!locator)
            return E_POINTER;
        *locator = nullptr;
        return FRecord.DefaultLocator ? MakeLocator(*FRecord.DefaultLocator, locator) : S_OK;
    }
    // Keeps the locator's values as they are now; a locator made elsewhere is refused.
    HRESULT STDMETHODCALLTYPE put_DefaultLocator(ILocator* locator) override
    {
        if (!locator)
        {
            FRecord.DefaultLocator.reset();
            return S_OK;
        }
        std::optional<LocatorRecord> record = RecordOf(locator);
        if (!record)
            return E_INVALIDARG;
        FRecord.DefaultLocator = *record;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(ITuningSpace** newSpace) override
    {
        if (!newSpace)
            return E_POINTER;
        return MakeTuningSpace(FRecord, newSpace);
    }

    TuningSpaceRecord Record() const override { return FRecord; }

protected:
    explicit TuningSpaceBase(const TuningSpaceRecord& record) : FRecord(record) {}
    // This space as ITuningSpace, for the requests it makes.
    ITuningSpace* Self() { return static_cast<Itf*>(this); }

    TuningSpaceRecord FRecord;
};
} // namespace dshow::bda
