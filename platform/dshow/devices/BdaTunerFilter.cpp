/*
 * Connects the transport pin to its BdaTuner's stream when the filter runs and takes it out again
 * on pause, stop or final release. OnPause, OnRun and OnStop first go through WaitWhileHung, so a
 * Hang fault holds the call before it changes anything. FStreaming remembers whether the pin has
 * joined, which keeps AddSink and RemoveSink paired.
 */
#include "dshow/devices/BdaTunerFilter.h"

#include "dshow/analog/PropertyPageIds.h"
#include "dshow/devices/BdaSignalStatistics.h"
#include "dshow/graph/MediaGuids.h"
#include "dshow/graph/OwnedObject.h"

namespace dshow::devices
{
BdaTunerFilter::BdaTunerFilter(std::shared_ptr<BdaTuner> tuner)
    : BaseFilter(CLSID_Proxy), FTuner(std::move(tuner)),
      FInput(std::make_unique<OwnedObject<BdaTunerInputPin>>(Owner(), *this, FTuner->ProviderClass())),
      FOutput(std::make_unique<OwnedObject<BdaTransportPin>>(
          Owner(), *this, "MPEG2 Transport", KSDATAFORMAT_SUBTYPE_BDA_MPEG2_TRANSPORT,
          BdaTuner::HasReceiver(FTuner->Device()) ? std::optional(FTuner->ReceiverMedium()) : std::nullopt))
{}

BdaTunerFilter::~BdaTunerFilter() = default;

void BdaTunerFilter::FinalRelease()
{
    // The tuner must not hand a step to a pin that is going away.
    Stop();
}

std::vector<BasePin*> BdaTunerFilter::Pins()
{
    return {FInput.get(), FOutput.get()};
}

HRESULT BdaTunerFilter::GetControlNode(ULONG ulInputPinId, ULONG ulOutputPinId, ULONG ulNodeType,
                                       IUnknown** ppControlNode)
{
    if (!ppControlNode)
        return E_POINTER;
    *ppControlNode = nullptr;
    // The ids are positions in Pins(): 0 is the antenna input, 1 the transport output. Reordering
    // that list would break this check.
    if (ulInputPinId != 0 || ulOutputPinId != 1 || ulNodeType != BDA_NODE_TYPE_TUNER)
        return E_INVALIDARG;
    return ComObject<BdaSignalStatistics>::CreateInstance(IID_IUnknown, reinterpret_cast<void**>(ppControlNode),
                                                          FTuner);
}

HRESULT BdaTunerFilter::ApplyTuning(const BDATuning& tuning)
{
    return FTuner->Tune(tuning);
}

HRESULT BdaTunerFilter::GetPages(CAUUID* pPages)
{
    if (!pPages)
        return E_POINTER;
    // No pages is a success with an empty array, so the caller has nothing to free.
    pPages->cElems = 0;
    pPages->pElems = nullptr;
    return S_OK;
}

void BdaTunerFilter::StopStreaming()
{
    if (FStreaming)
        FTuner->RemoveSink(FOutput.get());
    FStreaming = false;
}

HRESULT BdaTunerFilter::OnPause()
{
    WaitWhileHung(FTuner->Device().DevicePath);
    // From stopped there is no stream to leave, so only the plug check matters. From running, the
    // pin leaves the stream, since a paused filter delivers nothing.
    if (State() == State_Stopped)
        return FTuner->Check();
    StopStreaming();
    return S_OK;
}

HRESULT BdaTunerFilter::OnRun(REFERENCE_TIME)
{
    WaitWhileHung(FTuner->Device().DevicePath);
    if (const HRESULT hr = FTuner->Check(); FAILED(hr))
        return hr;
    // A repeated run must not add the pin twice, and a pin whose Streams() is false is not added.
    if (FOutput->Streams() && !FStreaming)
    {
        FStreaming = true;
        FTuner->AddSink(FOutput.get());
    }
    return S_OK;
}

HRESULT BdaTunerFilter::OnStop()
{
    WaitWhileHung(FTuner->Device().DevicePath);
    StopStreaming();
    // Comes after WaitWhileHung and the removal, so HangAfterStop lets this stop finish and holds
    // the next run, pause or stop.
    NoteBdaTunerStopped(FTuner->Device().DevicePath);
    return S_OK;
}
} // namespace dshow::devices
