/*
 * Passes a demultiplexer's packets through the synthesizer to the buffer under one lock, so Cut
 * waits out a delivery in progress and later packets are dropped unprocessed.
 */
#include "media/buffer/DemuxInlet.h"

namespace media
{
DemuxInlet::DemuxInlet(Deliver deliver, bool audioOnly) : FDeliver(std::move(deliver)), FSynthesizer(audioOnly) {}

void DemuxInlet::OnPackets(const std::uint8_t* data, std::size_t size)
{
    std::lock_guard lock(FLock);
    if (!FDeliver)
        return;
    FOut.clear();
    const bool playable = FSynthesizer.Process(data, size, FOut);
    if (!FOut.empty())
        FDeliver(FOut.data(), FOut.size(), playable);
}

void DemuxInlet::Cut()
{
    std::lock_guard lock(FLock);
    FDeliver = nullptr;
}
} // namespace media
