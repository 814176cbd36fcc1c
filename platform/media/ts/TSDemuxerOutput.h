#pragma once
// An output of the demultiplexer (CTSDemuxer::CreateOutput): the PIDs added to it are routed to
// the packet sink attached to it. It stays routed until its last reference goes.
#include <memory>

#include "com/ComObject.h"
#include "media/ts/ITSDemuxerOutput.h"
#include "media/ts/PidRouter.h"

namespace media
{
class TSDemuxerOutput : public ComObjectRoot, public ITSDemuxerOutput
{
public:
    using Interfaces = InterfaceList<ITSDemuxerOutput>;

    // Binds a new object to its router (call once, right after creation).
    void Attach(std::shared_ptr<PidRouter> router);
    void FinalRelease();

    // E_INVALIDARG for a PID outside 0..0x1FFF.
    HRESULT STDMETHODCALLTYPE AddPid(LONG pid) override;
    HRESULT STDMETHODCALLTYPE SetPacketSink(TSPacketSink sink) override;
    HRESULT STDMETHODCALLTYPE FollowFirstProgram() override;

private:
    std::shared_ptr<PidRouter> FRouter;
    PidRouter::OutputId FId = 0;
};
} // namespace media
