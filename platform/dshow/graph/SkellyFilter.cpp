/*
 * Passes samples from two input pins to the grabber and keeps stops and flushes from hanging on a
 * slow consumer. Both pins call DeliverSample, which counts itself in FInFlight and gives up when
 * the filter isn't accepting or the pin is flushing. OnPause and OnStop clear FAccepting before
 * ReleaseDeliveries waits for that count to reach zero; in the other order new deliveries could
 * keep it up.
 */
#include "dshow/graph/SkellyFilter.h"

#include "com/ObjectMap.h"
#include "dshow/graph/GraphErrors.h"
#include "dshow/graph/OwnedObject.h"
#include "win/Synch.h"

#include <chrono>
#include <thread>

namespace dshow
{
QEL_OBJECT_ENTRY_AUTO(CLSID_Skelly, SkellyFilter);

SkellyFilter::SkellyFilter()
    : BaseFilter(CLSID_Skelly), FVideo(std::make_unique<OwnedObject<SkellyInputPin>>(Owner(), *this, "Video", 1)),
      FAudio(std::make_unique<OwnedObject<SkellyInputPin>>(Owner(), *this, "Audio", 2))
{}

SkellyFilter::~SkellyFilter() = default;

void SkellyFilter::FinalRelease()
{
    Stop();
    CSkelly::FinalRelease();
}

std::vector<BasePin*> SkellyFilter::Pins()
{
    return {FVideo.get(), FAudio.get()};
}

HRESULT SkellyFilter::DeliverSample(IMediaSample* sample, LONG stream, const std::atomic<bool>& flushing)
{
    // Counted first, checked second: a stop or flush that clears the flags afterwards sees the
    // delivery and lets go of it.
    ++FInFlight;
    HRESULT hr = S_OK;
    // Not accepting outranks flushing: VFW_E_WRONG_STATE comes back when both hold, S_FALSE for a
    // flush alone.
    if (!FAccepting || flushing)
        hr = FAccepting ? S_FALSE : VFW_E_WRONG_STATE;
    else
        Deliver(sample, stream, DeliveryTimeoutMs);
    --FInFlight;
    return hr;
}

void SkellyFilter::ReleaseDeliveries()
{
    HANDLE done = nullptr, ready = nullptr;
    if (FAILED(GetEvents(&done, &ready)))
        return;
    // Signalled again each millisecond, since a delivery that is already counted may not have
    // started to wait at the first signal.
    while (FInFlight > 0)
    {
        SetEvent(done);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

HRESULT SkellyFilter::OnPause()
{
    FAccepting = false;
    ReleaseDeliveries();
    return S_OK;
}

HRESULT SkellyFilter::OnRun(REFERENCE_TIME)
{
    FAccepting = true;
    return S_OK;
}

HRESULT SkellyFilter::OnStop()
{
    FAccepting = false;
    ReleaseDeliveries();
    return S_OK;
}
} // namespace dshow
