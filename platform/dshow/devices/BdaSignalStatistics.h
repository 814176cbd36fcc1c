#pragma once
// The tuner node of a simulated BDA tuner (IBDA_Topology::GetControlNode 0 between input pin 0 and
// output pin 1): its signal statistics read what the tuner receives now. A test can have them
// report other values or fail (BdaTunerFaults); once the tuner is pulled out every read fails with
// E_DEVICE_NOT_CONNECTED.

#include "com/ComObject.h"
#include "dshow/bda/BdaInterfaces.h"
#include "dshow/devices/BdaTuner.h"

#include <memory>

namespace dshow::devices
{
class BdaSignalStatistics : public ComObjectRoot, public IBDA_SignalStatistics
{
public:
    using Interfaces = InterfaceList<IBDA_SignalStatistics>;

    explicit BdaSignalStatistics(std::shared_ptr<BdaTuner> tuner);

    HRESULT STDMETHODCALLTYPE get_SignalStrength(LONG* plDbStrength) override;
    HRESULT STDMETHODCALLTYPE get_SignalQuality(LONG* plPercentQuality) override;
    HRESULT STDMETHODCALLTYPE get_SignalPresent(BOOLEAN* pfPresent) override;
    HRESULT STDMETHODCALLTYPE get_SignalLocked(BOOLEAN* pfLocked) override;

private:
    HRESULT Readable() const;

    std::shared_ptr<BdaTuner> FTuner;
};
} // namespace dshow::devices
