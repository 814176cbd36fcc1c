#pragma once
// The tune request of an ATSC tuning space: a major and a minor channel and the locator.

#include "dshow/bda/TuneRequestBase.h"

namespace dshow::bda
{
class ATSCChannelTuneRequest : public TuneRequestBase<IATSCChannelTuneRequest>
{
public:
    using Interfaces =
        InterfaceList<IATSCChannelTuneRequest, InterfaceVia<IChannelTuneRequest, IATSCChannelTuneRequest>,
                      InterfaceVia<ITuneRequest, IATSCChannelTuneRequest>>;

    explicit ATSCChannelTuneRequest(ITuningSpace* space);

    HRESULT STDMETHODCALLTYPE Clone(ITuneRequest** newRequest) override;
    HRESULT STDMETHODCALLTYPE get_Channel(LONG* channel) override;
    HRESULT STDMETHODCALLTYPE put_Channel(LONG channel) override;
    HRESULT STDMETHODCALLTYPE get_MinorChannel(LONG* channel) override;
    HRESULT STDMETHODCALLTYPE put_MinorChannel(LONG channel) override;

private:
    LONG FChannel = -1;
    LONG FMinorChannel = -1;
};
} // namespace dshow::bda
