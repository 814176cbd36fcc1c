#pragma once
// An output of the transport-stream demultiplexer. The packets of the PIDs added to an output go
// to the packet sink attached to it; a buffer receiver attaches itself as that sink when it is
// given the output (IQELVideoReceiver::AttachDemuxOutput).

#include "com/Unknown.h"

#include <cstddef>
#include <functional>

// Receives whole 188-byte transport packets, in stream order, on the thread that feeds the
// demultiplexer (ITSDemuxer::SendData).
using TSPacketSink = std::function<void(const BYTE* packets, std::size_t bytes)>;

struct ITSDemuxerOutput : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE AddPid(LONG pid) = 0;
    // Attaches the consumer of the routed packets; an empty function detaches it.
    virtual HRESULT STDMETHODCALLTYPE SetPacketSink(TSPacketSink sink) = 0;
    // From now on the output carries the video and sound streams of the stream's first programme
    // (the first of its program association table), as its tables arrive and whenever they change;
    // PIDs added by AddPid stay until the programme's streams replace them.
    virtual HRESULT STDMETHODCALLTYPE FollowFirstProgram() = 0;
};
QEL_DECLARE_IID(ITSDemuxerOutput, "{14F12690-3A1B-4A49-89B6-F1ACB3F2D6EC}");
