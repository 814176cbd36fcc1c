#pragma once
// The common part of the two tune requests: the tuning space that made the request and the
// locator put into it. The request holds the locator itself (its values may still change until
// the request is handed to a tuner, which copies them); Clone copies the locator. A tuning object
// is used by one thread at a time: no lock.

#include "com/ComObject.h"
#include "com/ComPtr.h"
#include "com/Property.h"
#include "dshow/bda/TuningInterfaces.h"

namespace dshow::bda
{
template <class Itf>
class TuneRequestBase : public ComObjectRoot, public Itf
{
public:
    HRESULT STDMETHODCALLTYPE get_TuningSpace(ITuningSpace** space) override { return com::Out(space, FSpace); }
    HRESULT STDMETHODCALLTYPE get_Locator(ILocator** locator) override { return com::Out(locator, FLocator); }
    HRESULT STDMETHODCALLTYPE put_Locator(ILocator* locator) override
    {
        FLocator = locator;
        return S_OK;
    }

protected:
    explicit TuneRequestBase(ITuningSpace* space) : FSpace(space) {}
    // A copy of the locator for a clone (null stays null).
    HRESULT CloneLocator(ComPtr<ILocator>& copy) const
    {
        copy = nullptr;
        return FLocator ? FLocator->Clone(&copy) : S_OK;
    }

    ComPtr<ITuningSpace> FSpace;
    ComPtr<ILocator> FLocator;
};
} // namespace dshow::bda
