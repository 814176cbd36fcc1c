#include "media/ts/SectionAssembler.h"

#include <algorithm>

#include "mpeg/Crc32.h"
#include "mpeg/MpegNumbers.h"

namespace media
{
namespace
{} // namespace

std::size_t SectionAssembler::SectionSize(const uint8_t* h)
{
    if (h[0] == 0xFF)
        return 0;
    const std::size_t length = ((h[1] & 0x0F) << 8) | h[2];
    const bool longForm = h[1] & 0x80;
    if (length > mpeg::MaxSectionLength ||
        (longForm && length < mpeg::LongSectionHeaderSize - mpeg::SectionHeaderSize + mpeg::SectionCrcSize))
        return 0;
    return mpeg::SectionHeaderSize + length;
}

void SectionAssembler::DropPartial()
{
    if (!FPartial.empty())
        ++FErrors;
    FPartial.clear();
    FNeed = 0;
}

void SectionAssembler::Push(const uint8_t* p, Sink& sink)
{
    const int control = (p[3] >> 4) & 0x3;
    if (!(control & 0x1) || (p[3] & 0xC0))
        return; // no payload, or scrambled (tables never are)
    std::size_t offset = 4;
    bool discontinuity = false;
    if (control & 0x2)
    {
        offset += 1 + p[4];
        discontinuity = p[4] > 0 && (p[5] & 0x80);
    }
    if (offset >= mpeg::TsPacketSize)
        return;

    const int cc = p[3] & 0x0F;
    if (FLastCc >= 0 && !discontinuity)
    {
        if (cc == FLastCc)
            return; // the same packet again
        if (cc != ((FLastCc + 1) & 0x0F))
            DropPartial(); // packets were lost inside the section
    }
    FLastCc = cc;

    const uint8_t* payload = p + offset;
    std::size_t size = mpeg::TsPacketSize - offset;
    if (!(p[1] & 0x40))
    {
        // A continuation: after a section ends here only stuffing may follow (a new section
        // would have set the start indicator).
        if (!FPartial.empty() && Append(payload, size))
        {
            Deliver(FPartial.data(), FNeed, sink);
            FPartial.clear();
            FNeed = 0;
        }
        return;
    }

    const std::size_t pointer = payload[0];
    ++payload;
    --size;
    if (pointer >= size)
    {
        if (FPartial.empty())
            ++FErrors; // the pointer field points outside the packet
        DropPartial();
        return;
    }
    if (!FPartial.empty())
    {
        // The bytes before the pointer end the section begun earlier; if they do not, it was
        // cut (or was no section) and is dropped.
        if (Append(payload, pointer))
        {
            Deliver(FPartial.data(), FNeed, sink);
            FPartial.clear();
            FNeed = 0;
        }
        else
            DropPartial();
    }
    StartSections(payload + pointer, size - pointer, sink);
}

bool SectionAssembler::Append(const uint8_t* data, std::size_t size)
{
    if (FNeed == 0)
    {
        const std::size_t take = std::min(size, mpeg::SectionHeaderSize - FPartial.size());
        FPartial.insert(FPartial.end(), data, data + take);
        data += take;
        size -= take;
        if (FPartial.size() < mpeg::SectionHeaderSize)
            return false;
        FNeed = SectionSize(FPartial.data());
        if (FNeed == 0)
        {
            FPartial.resize(1); // counted once by DropPartial
            DropPartial();
            return false;
        }
    }
    const std::size_t take = std::min(size, FNeed - FPartial.size());
    FPartial.insert(FPartial.end(), data, data + take);
    return FPartial.size() == FNeed;
}

void SectionAssembler::StartSections(const uint8_t* data, std::size_t size, Sink& sink)
{
    while (size > 0 && data[0] != 0xFF)
    {
        if (size < mpeg::SectionHeaderSize)
        {
            FPartial.assign(data, data + size); // the header goes on in the next packet
            return;
        }
        const std::size_t whole = SectionSize(data);
        if (whole == 0)
        {
            ++FErrors; // not a section: the rest of the packet is dropped
            return;
        }
        if (whole > size)
        {
            FPartial.reserve(whole);
            FPartial.assign(data, data + size);
            FNeed = whole;
            return;
        }
        Deliver(data, whole, sink);
        data += whole;
        size -= whole;
    }
}

void SectionAssembler::Deliver(const uint8_t* section, std::size_t size, Sink& sink)
{
    // Long sections and the time offset table end with a CRC; the other short ones have none.
    // A section that comes round again unchanged costs a compare.
    const bool hasCrc = (section[1] & 0x80) || section[0] == mpeg::TableTot;
    if (hasCrc)
    {
        if (size < mpeg::SectionHeaderSize + mpeg::SectionCrcSize)
        {
            ++FErrors;
            return;
        }
        if (sink.Holds(FPid, section, size))
            return;
        if (mpeg::Crc32(section, size) != 0)
        {
            ++FErrors;
            return;
        }
    }
    sink.OnSection(FPid, section, size);
}
} // namespace media
