#pragma once
// A piece of PCM sound: an 18-byte WAVEFORMATEX header followed by the samples.

#include "media/core/MediaDataImpl.h"

class CQELAudioData : public media::MediaDataImpl<IQELAudioData>
{
public:
    using Interfaces = InterfaceList<IQELAudioData, InterfaceVia<IQELMediaData, IQELAudioData>>;

    HRESULT STDMETHODCALLTYPE get_ChannelsMask(LONG* mask) override { return com::Out(mask, FChannelsMask); }
    HRESULT STDMETHODCALLTYPE set_ChannelsMask(LONG mask) override;
    HRESULT STDMETHODCALLTYPE get_DataSize(LONG* size) override;

private:
    LONG FChannelsMask = 0;
};
