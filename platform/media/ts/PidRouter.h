#pragma once
// Sends the packets of chosen PIDs to the outputs that asked for them. Each output has a set of
// PIDs and a sink; while a sample is fed (Feed), the packets of each output are gathered and
// handed to its sink once, at the end of the sample. Outputs are added, changed and removed from
// any thread; a sink is never called after it was replaced or its output removed.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "media/ts/ITSDemuxerOutput.h"
#include "mpeg/MpegNumbers.h"

namespace media
{
class PidRouter
{
public:
    using OutputId = uint64_t;

    OutputId AddOutput();
    void RemoveOutput(OutputId id);
    // False for a PID outside 0..0x1FFF or an unknown output.
    bool AddPid(OutputId id, int pid);
    void SetSink(OutputId id, TSPacketSink sink);
    // The output takes the followed PIDs from now on (those set last, then every new set).
    void Follow(OutputId id);
    // The PIDs of the followed programme: every following output gets exactly these.
    void SetFollowedPids(const std::vector<int>& pids);

    // Routes the packets of one sample; holds the router's lock from construction to
    // destruction, where the gathered packets go to the sinks. Sinks must not call back into
    // the router.
    class Feed
    {
    public:
        explicit Feed(PidRouter& router) : FRouter(router), FLock(router.FLock) {}
        ~Feed();
        Feed(const Feed&) = delete;
        Feed& operator=(const Feed&) = delete;

        void Route(int pid, const uint8_t* packet)
        {
            for (Output* o : FRouter.FByPid[static_cast<std::size_t>(pid)])
                o->Staged.insert(o->Staged.end(), packet, packet + mpeg::TsPacketSize);
        }

    private:
        PidRouter& FRouter;
        std::lock_guard<std::mutex> FLock;
    };

private:
    struct Output
    {
        OutputId Id = 0;
        std::vector<int> Pids;
        TSPacketSink Sink;
        bool Follows = false;
        std::vector<uint8_t> Staged;
    };
    Output* Find(OutputId id);
    void SetPids(Output& o, const std::vector<int>& pids); // FLock held

    // guarded by FLock: FNextId, FOutputs, FByPid, FFollowed. Held while a Feed hands packets to the sinks,
    // so it comes first in the lock order of media/README.md.
    std::mutex FLock;
    OutputId FNextId = 1;
    std::vector<std::unique_ptr<Output>> FOutputs;
    std::array<std::vector<Output*>, mpeg::MaxPid + 1> FByPid;
    std::vector<int> FFollowed; // the PIDs of the followed programme
};
} // namespace media
