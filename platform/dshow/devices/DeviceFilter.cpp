/*
 * Ties a filter's run state to the card's stream: running registers the capture pins that Streams
 * accepts as sinks, and pausing a running filter or stopping it removes them. FStreaming remembers
 * which pins were registered, so StopStreaming removes exactly those and does nothing when called
 * again.
 */
#include "dshow/devices/DeviceFilter.h"

#include "com/TaskMemory.h"
#include "dshow/analog/PropertyPageIds.h"

namespace dshow::devices
{
DeviceFilter::DeviceFilter(std::shared_ptr<AnalogCard> card, std::vector<CLSID> pages)
    : BaseFilter(CLSID_Proxy), FCard(std::move(card)), FPages(std::move(pages))
{}

DeviceFilter::~DeviceFilter() = default;

void DeviceFilter::FinalRelease()
{
    // The card must not hand a step to a pin that is going away.
    Stop();
}

std::vector<BasePin*> DeviceFilter::Pins()
{
    std::vector<BasePin*> pins;
    for (const auto& pin : FPins)
        pins.push_back(pin.get());
    return pins;
}

HRESULT DeviceFilter::GetPages(CAUUID* pPages)
{
    if (!pPages)
        return E_POINTER;
    // Cleared first, so an empty list or a failed allocation leaves the caller with a count of 0
    // and a null pointer.
    pPages->cElems = 0;
    pPages->pElems = nullptr;
    if (FPages.empty())
        return S_OK;
    pPages->pElems = static_cast<GUID*>(CoTaskMemAlloc(FPages.size() * sizeof(GUID)));
    if (!pPages->pElems)
        return E_OUTOFMEMORY;
    for (std::size_t i = 0; i < FPages.size(); ++i)
        pPages->pElems[i] = FPages[i];
    pPages->cElems = static_cast<ULONG>(FPages.size());
    return S_OK;
}

void DeviceFilter::StopStreaming()
{
    for (CaptureOutputPin* pin : FStreaming)
        FCard->RemoveSink(pin);
    FStreaming.clear();
}

HRESULT DeviceFilter::OnPause()
{
    // Coming from stopped, no pin is registered yet, so only the check is needed.
    if (State() == State_Stopped)
        return Check();
    StopStreaming();
    return S_OK;
}

HRESULT DeviceFilter::OnRun(REFERENCE_TIME)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    // Asked before any pin is registered, so a refused run leaves no sink on the card.
    if (const HRESULT hr = CanRun(); FAILED(hr))
        return hr;
    for (BasePin* pin : Pins())
        if (auto* capture = dynamic_cast<CaptureOutputPin*>(pin); capture && Streams(*capture))
        {
            FStreaming.push_back(capture);
            FCard->AddSink(capture);
        }
    return S_OK;
}

HRESULT DeviceFilter::OnStop()
{
    StopStreaming();
    return S_OK;
}
} // namespace dshow::devices
