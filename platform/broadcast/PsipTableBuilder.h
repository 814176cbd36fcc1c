#pragma once
// The ATSC program and system information tables of one multiplex: MGT, TVCT, EIT-0..3 and STT.
#include <cstdint>
#include <vector>

#include "broadcast/DvbTableBuilder.h"

namespace broadcast
{
// EIT-k travels on PidAtscEitBase + k.
constexpr uint16_t PidAtscEitBase = 0x1D00;
constexpr int AtscEitCount = 4;
// Seconds between the GPS epoch (1980-01-06) and the Unix epoch, and the leap seconds since.
constexpr int64_t GpsEpochUnix = 315964800;
constexpr int GpsUtcOffset = 18;

class PsipTableBuilder
{
public:
    PsipTableBuilder(const MultiplexInfo& multiplex, const DvbTableBuilder& guides);

    Section Mgt(int64_t nowUnix) const;
    Section Tvct() const;
    // EIT-k: the events of each scheduled service in the k-th three-hour slot from the slot of now.
    std::vector<Section> Eit(int k, int64_t nowUnix) const;
    Section Stt(int64_t nowUnix) const;

    static uint16_t SourceId(std::size_t serviceIndex) { return static_cast<uint16_t>(serviceIndex + 1); }

private:
    const MultiplexInfo& FMultiplex;
    const DvbTableBuilder& FGuides;
};
} // namespace broadcast
