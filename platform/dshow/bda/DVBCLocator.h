#pragma once
// The locator of a cable DVB carrier (class CLSID_DVBCLocator): frequency, symbol rate and
// modulation, the members every locator has.

#include "dshow/bda/LocatorBase.h"

namespace dshow::bda
{
class DVBCLocator : public LocatorBase<IDVBCLocator>
{
public:
    using Interfaces = InterfaceList<IDVBCLocator, InterfaceVia<IDigitalLocator, IDVBCLocator>,
                                     InterfaceVia<ILocator, IDVBCLocator>, ILocatorRecord>;

    DVBCLocator();
    explicit DVBCLocator(const LocatorRecord& record);
};
} // namespace dshow::bda
