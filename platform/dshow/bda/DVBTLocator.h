#pragma once
// The locator of a terrestrial DVB carrier (class CLSID_DVBTLocator): frequency and bandwidth.

#include "dshow/bda/LocatorBase.h"

namespace dshow::bda
{
class DVBTLocator : public LocatorBase<IDVBTLocator>
{
public:
    using Interfaces = InterfaceList<IDVBTLocator, InterfaceVia<IDigitalLocator, IDVBTLocator>,
                                     InterfaceVia<ILocator, IDVBTLocator>, ILocatorRecord>;

    DVBTLocator();
    explicit DVBTLocator(const LocatorRecord& record);

    HRESULT STDMETHODCALLTYPE get_Bandwidth(LONG* bandwidth) override;
    HRESULT STDMETHODCALLTYPE put_Bandwidth(LONG bandwidth) override;
};
} // namespace dshow::bda
