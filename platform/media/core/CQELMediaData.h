#pragma once
// A plain media sample: bytes of a stream (program or transport stream) with a time stamp. The
// transport-stream demultiplexer reads its bytes through ITSDemuxerSample.

#include "media/core/MediaDataImpl.h"
#include "media/ts/TSDemuxerInterfaces.h"

class CQELMediaData : public media::MediaDataImpl<IQELMediaData>, public ITSDemuxerSample
{
public:
    using Interfaces = InterfaceList<IQELMediaData, ITSDemuxerSample>;

    HRESULT STDMETHODCALLTYPE GetSampleBytes(const BYTE** data, LONG* size) override;
};
