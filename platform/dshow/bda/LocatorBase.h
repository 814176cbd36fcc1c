#pragma once
// The common part of the four locators: carrier frequency, modulation and symbol rate, kept in a
// LocatorRecord with the values of the derived kinds; Clone copies the record. A tuning object is
// used by one thread at a time: no lock.

#include "com/ComObject.h"
#include "com/Property.h"
#include "dshow/bda/TuningRecords.h"

namespace dshow::bda
{
template <class Itf>
class LocatorBase : public ComObjectRoot, public Itf, public ILocatorRecord
{
public:
    HRESULT STDMETHODCALLTYPE get_CarrierFrequency(LONG* frequency) override
    {
        return com::Out(frequency, FRecord.CarrierFrequency);
    }
    HRESULT STDMETHODCALLTYPE put_CarrierFrequency(LONG frequency) override
    {
        FRecord.CarrierFrequency = frequency;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Modulation(ModulationType* modulation) override
    {
        return com::Out(modulation, static_cast<ModulationType>(FRecord.Modulation));
    }
    HRESULT STDMETHODCALLTYPE put_Modulation(ModulationType modulation) override
    {
        FRecord.Modulation = modulation;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_SymbolRate(LONG* rate) override { return com::Out(rate, FRecord.SymbolRate); }
    HRESULT STDMETHODCALLTYPE put_SymbolRate(LONG rate) override
    {
        FRecord.SymbolRate = rate;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(ILocator** newLocator) override
    {
        if (!newLocator)
            return E_POINTER;
        return MakeLocator(FRecord, newLocator);
    }

    LocatorRecord Record() const override { return FRecord; }

protected:
    explicit LocatorBase(const LocatorRecord& record) : FRecord(record) {}

    LocatorRecord FRecord;
};
} // namespace dshow::bda
