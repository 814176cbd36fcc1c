#pragma once
// The locator of a satellite transponder (class CLSID_DVBSLocator): frequency at the dish,
// polarisation and symbol rate.

#include "dshow/bda/LocatorBase.h"

namespace dshow::bda
{
class DVBSLocator : public LocatorBase<IDVBSLocator>
{
public:
    using Interfaces = InterfaceList<IDVBSLocator, InterfaceVia<IDigitalLocator, IDVBSLocator>,
                                     InterfaceVia<ILocator, IDVBSLocator>, ILocatorRecord>;

    DVBSLocator();
    explicit DVBSLocator(const LocatorRecord& record);

    HRESULT STDMETHODCALLTYPE get_SignalPolarisation(Polarisation* polarisation) override;
    HRESULT STDMETHODCALLTYPE put_SignalPolarisation(Polarisation polarisation) override;
};
} // namespace dshow::bda
