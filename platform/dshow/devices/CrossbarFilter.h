#pragma once
// The crossbar of a simulated card (IAMCrossbar). Inputs: the tuner's picture, composite and
// S-video, and on cards with sound the tuner's sound (from the TV audio filter) and a line input;
// outputs: the picture and the sound to the capture filter. Routing the picture away from the
// tuner leaves the card with no picture source (noise); routing the sound away from the tuner
// silences the capture filter's sound.

#include "dshow/analog/Crossbar.h"
#include "dshow/devices/DeviceFilter.h"

namespace dshow::devices
{
class CrossbarFilter : public DeviceFilter, public IAMCrossbar
{
public:
    using Interfaces = InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>,
                                     InterfaceVia<IPersist, IBaseFilter>, IAMCrossbar>;

    explicit CrossbarFilter(std::shared_ptr<AnalogCard> card);

    HRESULT STDMETHODCALLTYPE get_PinCounts(LONG* OutputPinCount, LONG* InputPinCount) override;
    HRESULT STDMETHODCALLTYPE CanRoute(LONG OutputPinIndex, LONG InputPinIndex) override;
    HRESULT STDMETHODCALLTYPE Route(LONG OutputPinIndex, LONG InputPinIndex) override;
    HRESULT STDMETHODCALLTYPE get_IsRoutedTo(LONG OutputPinIndex, LONG* InputPinIndex) override;
    HRESULT STDMETHODCALLTYPE get_CrossbarPinInfo(BOOL IsInputPin, LONG PinIndex, LONG* PinIndexRelated,
                                                  LONG* PhysicalType) override;

private:
    struct Connector
    {
        PhysicalConnectorType Type;
        LONG Related;
    };
    bool IsVideo(PhysicalConnectorType type) const { return type < PhysConn_Audio_Tuner; }

    std::vector<Connector> FInputs;
    std::vector<Connector> FOutputs;
};
} // namespace dshow::devices
