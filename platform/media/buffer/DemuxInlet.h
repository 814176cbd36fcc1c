#pragma once
// The link from a demultiplexer output to the buffer it feeds. The output keeps the packet sink
// (a function holding this inlet) for as long as it likes; the buffer cuts the link when it goes,
// so a late packet finds no buffer instead of a destroyed one. Each delivery tells whether it
// carries anything a reader can play.

#include "media/ts/TsProgramSynthesizer.h"

#include <functional>
#include <mutex>
#include <vector>

namespace media
{
class DemuxInlet
{
public:
    using Deliver = std::function<void(const std::uint8_t* data, std::size_t size, bool playable)>;

    DemuxInlet(Deliver deliver, bool audioOnly);

    // Called by the output with whole packets of its PIDs.
    void OnPackets(const std::uint8_t* data, std::size_t size);
    // After this no packet reaches the buffer.
    void Cut();

private:
    // guarded by FLock: FDeliver, FSynthesizer, FOut. Held while the buffer is fed, so it is taken
    // inside the packet router's lock and before the buffer's (lock order: media/README.md).
    std::mutex FLock;
    Deliver FDeliver;
    TsProgramSynthesizer FSynthesizer;
    std::vector<std::uint8_t> FOut;
};
} // namespace media
