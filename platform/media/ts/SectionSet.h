#pragma once
// The sections of one sub-table (one table id and table id extension; for event tables also one
// transport stream and network) as they arrive: which of the sections its version announces are
// there, and their bytes. A section that comes round again with the same version and CRC costs a
// compare; a new version replaces the sub-table. It is complete when every section it announces
// has arrived: all numbers up to last_section_number, or, in event tables, each segment of eight
// up to the segment_last_section_number its sections give.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace media
{
class SectionSet
{
public:
    enum class Arrival
    {
        Repeat,     // the section is here already, unchanged
        Added,      // a section of this version not seen before
        Changed,    // a section seen before, with other content under the same version
        NewVersion, // the sub-table was replaced: this is the first section of the new version
    };

    SectionSet() { FSegmentLast.fill(-1); }

    // A long section, its CRC checked and its section_number not past last_section_number. segmentLast is the segment_last_section_number of event
    // tables, -1 for tables without segments.
    Arrival Add(const uint8_t* section, std::size_t size, int segmentLast = -1);
    // True when this very section (same bytes) is here.
    bool Holds(const uint8_t* section, std::size_t size) const;
    bool Complete() const { return FComplete; }
    int Version() const { return FVersion; }
    // Calls f(const std::vector<uint8_t>& section) for each section here, in number order.
    template <class F>
    void ForEach(F&& f) const
    {
        for (const auto& s : FSections)
            if (!s.empty())
                f(s);
    }
    void Clear();

private:
    bool ComputeComplete() const;

    int FVersion = -1;
    int FLast = -1;
    bool FComplete = false;
    std::vector<std::vector<uint8_t>> FSections; // by section number; empty until it arrives
    std::array<int16_t, 32> FSegmentLast{};      // per segment of eight; -1 while unknown
};
} // namespace media
