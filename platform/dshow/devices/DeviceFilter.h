#pragma once
// The common part of the filters of a simulated card: the card they belong to, their pins, the
// property pages they list, and their share of the card's stream. While the filter runs, each of
// its capture pins that is connected to a sample-taking pin takes the card's steps; pausing or
// stopping ends that before the state changes.
//
// Once the card is pulled out, running or pausing answers E_DEVICE_NOT_CONNECTED, as do the
// device interfaces of the derived filters; stopping, pin enumeration, disconnection and release
// keep working.

#include "com/PropertyPages.h"
#include "dshow/devices/AnalogCard.h"
#include "dshow/devices/CaptureOutputPin.h"
#include "dshow/graph/BaseFilter.h"
#include "dshow/graph/OwnedObject.h"

#include <memory>
#include <vector>

namespace dshow::devices
{
class DeviceFilter : public BaseFilter, public ISpecifyPropertyPages
{
public:
    DeviceFilter(std::shared_ptr<AnalogCard> card, std::vector<CLSID> pages);
    ~DeviceFilter() override;

    std::vector<BasePin*> Pins() override;

    // ISpecifyPropertyPages
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pPages) override;

    void FinalRelease();

protected:
    AnalogCard& Card() const { return *FCard; }
    const std::shared_ptr<AnalogCard>& CardPtr() const { return FCard; }
    // S_OK while the device is there.
    virtual HRESULT Check() const { return FCard->Check(); }
    // Whether a connected capture pin takes the card's stream when the filter runs.
    virtual bool Streams(CaptureOutputPin& pin) const { return pin.Streams(); }
    // A last word before running (a card that refuses to run).
    virtual HRESULT CanRun() { return S_OK; }

    template <class Pin, class... Args>
    Pin* AddPin(Args&&... args)
    {
        auto pin = std::make_unique<OwnedObject<Pin>>(Owner(), *this, std::forward<Args>(args)...);
        Pin* raw = pin.get();
        FPins.push_back(std::move(pin));
        return raw;
    }

    HRESULT OnPause() override;
    HRESULT OnRun(REFERENCE_TIME start) override;
    HRESULT OnStop() override;

private:
    void StopStreaming();

    std::shared_ptr<AnalogCard> FCard;
    std::vector<CLSID> FPages;
    std::vector<std::unique_ptr<BasePin>> FPins;
    std::vector<CaptureOutputPin*> FStreaming; // guarded by the filter lock
};
} // namespace dshow::devices
