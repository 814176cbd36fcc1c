#pragma once
// The locator of an ATSC carrier (class CLSID_ATSCLocator): frequency or physical channel,
// modulation (8-VSB or 16-VSB) and transport stream id.

#include "dshow/bda/LocatorBase.h"

namespace dshow::bda
{
class ATSCLocator : public LocatorBase<IATSCLocator>
{
public:
    using Interfaces = InterfaceList<IATSCLocator, InterfaceVia<IDigitalLocator, IATSCLocator>,
                                     InterfaceVia<ILocator, IATSCLocator>, ILocatorRecord>;

    ATSCLocator();
    explicit ATSCLocator(const LocatorRecord& record);

    HRESULT STDMETHODCALLTYPE get_PhysicalChannel(LONG* channel) override;
    HRESULT STDMETHODCALLTYPE put_PhysicalChannel(LONG channel) override;
    HRESULT STDMETHODCALLTYPE get_TSID(LONG* tsid) override;
    HRESULT STDMETHODCALLTYPE put_TSID(LONG tsid) override;
};
} // namespace dshow::bda
