#pragma once
// The capture filter of a simulated analog card. Inputs: the analog picture (and, on cards with
// sound, the analog sound) from the card's crossbar. Outputs by the card's kind:
//   MPEG2_PS              "Capture": YUY2 pictures, wired to the card's hardware encoder
//   MPEG2_TS              "Capture": the transport stream
//   NOSTREAM_AUDIO_NORMAL "Capture": YUY2 in two sizes; "Audio": PCM
//   NOSTREAM_AUDIO_NONE   "Capture": UYVY (the sound comes from the card's audio device)
// It answers the card's video decoder (IAMAnalogVideoDecoder; the standard is kept by the card,
// the picture keeps the card's size), the video standard as the kernel-streaming tuner property
// KSPROPERTY_TUNER_STANDARD, and the controls of every capture filter.

#include "com/Property.h"
#include "dshow/analog/AnalogVideoDecoder.h"
#include "dshow/devices/VideoCaptureFilterBase.h"
#include "dshow/graph/KsInterfaces.h"

namespace dshow::devices
{
class CaptureFilter : public VideoCaptureFilterBase, public IAMAnalogVideoDecoder, public IKsPropertySet
{
public:
    using Interfaces = InterfaceList<IBaseFilter, InterfaceVia<IMediaFilter, IBaseFilter>,
                                     InterfaceVia<IPersist, IBaseFilter>, IAMAnalogVideoDecoder, IAMDroppedFrames,
                                     IAMVideoProcAmp, IAMVideoControl, IKsPropertySet, ISpecifyPropertyPages>;

    explicit CaptureFilter(std::shared_ptr<AnalogCard> card);

    // IAMAnalogVideoDecoder
    HRESULT STDMETHODCALLTYPE get_AvailableTVFormats(LONG* lAnalogVideoStandard) override;
    HRESULT STDMETHODCALLTYPE put_TVFormat(LONG lAnalogVideoStandard) override;
    HRESULT STDMETHODCALLTYPE get_TVFormat(LONG* plAnalogVideoStandard) override;
    HRESULT STDMETHODCALLTYPE get_HorizontalLocked(LONG* plLocked) override;
    HRESULT STDMETHODCALLTYPE put_VCRHorizontalLocking(LONG lVCRHorizontalLocking) override;
    HRESULT STDMETHODCALLTYPE get_VCRHorizontalLocking(LONG* plVCRHorizontalLocking) override;
    HRESULT STDMETHODCALLTYPE get_NumberOfLines(LONG* plNumberOfLines) override;
    HRESULT STDMETHODCALLTYPE put_OutputEnable(LONG lOutputEnable) override;
    HRESULT STDMETHODCALLTYPE get_OutputEnable(LONG* plOutputEnable) override;

    // IKsPropertySet: PROPSETID_TUNER, KSPROPERTY_TUNER_STANDARD
    HRESULT STDMETHODCALLTYPE Set(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                                  LPVOID pPropData, DWORD cbPropData) override;
    HRESULT STDMETHODCALLTYPE Get(REFGUID guidPropSet, DWORD dwPropID, LPVOID pInstanceData, DWORD cbInstanceData,
                                  LPVOID pPropData, DWORD cbPropData, DWORD* pcbReturned) override;
    HRESULT STDMETHODCALLTYPE QuerySupported(REFGUID guidPropSet, DWORD dwPropID, DWORD* pTypeSupport) override;

    // IAMVideoProcAmp, by name beside the property set's members of the same name.
    using VideoCaptureFilterBase::Get;
    using VideoCaptureFilterBase::Set;

protected:
    HRESULT CanRun() override;

private:
    std::mutex FDecoderLock; // guarded by FDecoderLock: FVcrLocking, FOutputEnable
    com::Property<LONG> FVcrLocking{0};
    com::Property<LONG> FOutputEnable{1};
};
} // namespace dshow::devices
