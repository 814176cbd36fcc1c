/*
 * Stores sections in slots indexed by section number and works out after each stored one whether
 * the sub-table is whole. The first section of another version or another last number empties all
 * slots, so sections of two versions never mix.
 */
#include "media/ts/SectionSet.h"

#include <algorithm>
#include <cstring>

#include "mpeg/MpegNumbers.h"

namespace media
{
namespace
{
constexpr int SegmentSize = 8;
} // namespace

void SectionSet::Clear()
{
    FVersion = -1;
    FLast = -1;
    FComplete = false;
    FSections.clear();
    FSegmentLast.fill(-1);
}

// An empty slot has size 0 and so never matches a real section.
bool SectionSet::Holds(const uint8_t* s, std::size_t size) const
{
    const std::size_t number = s[6];
    if (number >= FSections.size())
        return false;
    const std::vector<uint8_t>& stored = FSections[number];
    return stored.size() == size && std::memcmp(stored.data(), s, size) == 0;
}

SectionSet::Arrival SectionSet::Add(const uint8_t* s, std::size_t size, int segmentLast)
{
    const int version = (s[5] >> 1) & 0x1F;
    const int number = s[6];
    const int last = s[7];
    if (number > last)
        return Arrival::Repeat; // not a section of this table; the caller counts it
    Arrival arrival = Arrival::Added;
    if (version != FVersion || last != FLast)
    {
        arrival = FVersion < 0 ? Arrival::Added : Arrival::NewVersion;
        Clear();
        FVersion = version;
        FLast = last;
        FSections.resize(static_cast<std::size_t>(last) + 1);
    }
    std::vector<uint8_t>& stored = FSections[static_cast<std::size_t>(number)];
    if (!stored.empty())
    {
        // Equal size and equal CRC bytes stand for equal content here; Holds compares all the
        // bytes.
        if (stored.size() == size && std::memcmp(stored.data() + size - mpeg::SectionCrcSize,
                                                 s + size - mpeg::SectionCrcSize, mpeg::SectionCrcSize) == 0)
            return Arrival::Repeat;
        if (arrival == Arrival::Added)
            arrival = Arrival::Changed;
    }
    stored.assign(s, s + size);
    if (segmentLast >= 0)
    {
        // The last section of this section's segment: never before the section itself nor past
        // the segment or the table.
        const int segment = number / SegmentSize;
        // For number 10 and last 20 the segment is 1 and the upper bound 15, so a segmentLast of
        // 12 stays 12 and 40 becomes 15. number never exceeds either bound, as std::clamp
        // requires.
        const int bounded = std::clamp(segmentLast, number, std::min(last, segment * SegmentSize + SegmentSize - 1));
        FSegmentLast[static_cast<std::size_t>(segment)] = static_cast<int16_t>(bounded);
    }
    FComplete = ComputeComplete();
    return arrival;
}

bool SectionSet::ComputeComplete() const
{
    if (FLast < 0)
        return false;
    // One known segment end makes the whole table segmented. With last 20 and segment ends 1, 9
    // and 16, sections 0, 1, 8, 9 and 16 are enough.
    const bool segmented = std::any_of(FSegmentLast.begin(), FSegmentLast.end(), [](int16_t v) { return v >= 0; });
    for (int first = 0; first <= FLast; first += SegmentSize)
    {
        int end = std::min(FLast, first + SegmentSize - 1);
        if (segmented)
        {
            const int known = FSegmentLast[static_cast<std::size_t>(first / SegmentSize)];
            if (known < 0)
                return false; // no section of this segment yet
            end = known;
        }
        for (int n = first; n <= end; ++n)
            if (FSections[static_cast<std::size_t>(n)].empty())
                return false;
    }
    return true;
}
} // namespace media
