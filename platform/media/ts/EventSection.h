#pragma once
// Reads one section of a DVB event information table from its bytes: the header fields that name
// its sub-table and segment, and its events with the texts of their short and extended event
// descriptors. Each section is read on its own as it arrives, so a guide fills section by section.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/ts/TSTables.h"

namespace media
{
struct EventSectionHeader
{
    int TableId = 0;
    int ServiceId = 0;
    int TransportStreamId = 0;
    int OriginalNetworkId = 0;
    int SegmentLastSection = 0;
    int LastTableId = 0;
};

// The header of a whole long section (CRC checked); false when it is too short to be one.
bool ReadEventSectionHeader(const uint8_t* section, std::size_t size, EventSectionHeader& header);

// Appends the section's events; an event whose lengths run past the section ends the list, a
// descriptor whose inner lengths lie is skipped.
void ReadEventSectionEvents(const uint8_t* section, std::size_t size, std::vector<TSEvent>& events);
} // namespace media
