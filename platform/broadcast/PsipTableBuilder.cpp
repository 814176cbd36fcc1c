/*
 * Serialises the channel list, programme events and time of a multiplex into ATSC table sections.
 * Tvct and Eit both label a service with SourceId, which is how a receiver joins a channel to its
 * events. Mgt calls both to announce their sizes, so it and the Eit calls whose sections go on air
 * need a time in the same slot; another slot gives another version and possibly other sizes. No
 * state is kept between calls.
 */
#include "broadcast/PsipTableBuilder.h"

#include "mpeg/ByteWriter.h"
#include "mpeg/MpegNumbers.h"
#include "mpeg/SectionWriter.h"

namespace broadcast
{
namespace
{
constexpr int64_t SlotSeconds = 3 * 3600;

// Rounds down to a three-hour UTC boundary; the second remainder keeps this true for times before
// 1970. For example 37800 (10:30) loses 5400 and gives 32400 (09:00).
int64_t SlotStart(int64_t unixTime)
{
    return unixTime - ((unixTime % SlotSeconds) + SlotSeconds) % SlotSeconds;
}

// Latin-1 text of an UTF-8 string (the ATSC string mode 0); other characters become '?'.
std::string Latin1(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size())
        {
            // A two-byte sequence such as C3 A9 gives (3 << 6) | 0x29 = 0xE9, which fits Latin-1.
            // Longer sequences yield one '?' at the lead byte, and their continuation bytes are
            // dropped.
            const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            out.push_back(cp < 0x100 ? static_cast<char>(cp) : '?');
            ++i;
        }
        else if ((c & 0xC0) != 0x80)
            out.push_back('?');
    }
    return out;
}

// A multiple string structure with one single-segment string per language.
std::vector<uint8_t> MultipleStrings(const std::vector<ProgrammeText>& texts, bool titles)
{
    mpeg::ByteWriter w;
    w.U8(static_cast<unsigned>(texts.size()));
    for (const ProgrammeText& t : texts)
    {
        std::string text = Latin1(titles ? t.Title : t.Description);
        // With three-letter language codes each string then takes at most 87 bytes, so a title in
        // two languages stays within 175 and fits the one-byte length that Eit writes.
        if (text.size() > 80)
            text.resize(80);
        w.Text(t.Language);
        w.U8(1);    // one segment
        w.U8(0x00); // no compression
        w.U8(0x00); // mode: Latin-1
        w.U8(static_cast<unsigned>(text.size()));
        w.Text(text);
    }
    return w.Take();
}

uint8_t AtscServiceType(ServiceKind k)
{
    switch (k)
    {
    case ServiceKind::Television:
        return 0x02;
    case ServiceKind::Radio:
        return 0x03;
    case ServiceKind::Data:
        return 0x04;
    }
    return 0x02;
}
} // namespace

PsipTableBuilder::PsipTableBuilder(const MultiplexInfo& multiplex, const DvbTableBuilder& guides)
    : FMultiplex(multiplex), FGuides(guides)
{}

Section PsipTableBuilder::Mgt(int64_t nowUnix) const
{
    mpeg::ByteWriter w;
    w.U8(0); // protocol version
    w.U16(1 + AtscEitCount);
    const Section vct = Tvct();
    w.U16(0x0000); // terrestrial VCT, current
    w.U16(0xE000 | mpeg::PidPsip);
    w.U8(0xE0);
    w.U32(static_cast<uint32_t>(vct.size()));
    w.U16(0xF000);
    for (int k = 0; k < AtscEitCount; ++k)
    {
        std::size_t bytes = 0;
        // The sections of all scheduled services share this PID and count towards the size, so the
        // EIT is built here just to be measured.
        for (const Section& s : Eit(k, nowUnix))
            bytes += s.size();
        w.U16(0x0100 + static_cast<unsigned>(k));
        w.U16(0xE000 | (PidAtscEitBase + k));
        // Must equal the five-bit version Eit computes, which moves on with each slot; slot number
        // 33 gives 1.
        w.U8(0xE0 | static_cast<unsigned>((SlotStart(nowUnix) / SlotSeconds) % 32));
        w.U32(static_cast<uint32_t>(bytes));
        w.U16(0xF000);
    }
    w.U16(0xF000);
    return mpeg::SectionWriter::Long(mpeg::TableMgt, 0, 0, 0, 0, w.Take(), true);
}

Section PsipTableBuilder::Tvct() const
{
    mpeg::ByteWriter w;
    w.U8(0);
    // The channels in the order the description gives, else in that of the services (and PAT).
    std::vector<std::size_t> order = FMultiplex.ChannelOrder;
    if (order.empty())
        for (std::size_t i = 0; i < FMultiplex.Services.size(); ++i)
            order.push_back(i);
    w.U8(static_cast<unsigned>(order.size()));
    for (const std::size_t i : order)
    {
        const ServiceInfo& s = FMultiplex.Services[i];
        // Short name: seven UTF-16 code units, padded with zeros.
        for (std::size_t c = 0; c < 7; ++c)
            w.U16(c < s.Name.size() ? static_cast<unsigned char>(s.Name[c]) : 0);
        // Four reserved bits, then ten bits each for major and minor, so both must stay below
        // 1024; channel 7.1 becomes 0xF01C01.
        const uint32_t numbers = 0xF00000u | (static_cast<uint32_t>(s.MajorChannel) << 10) |
                                 static_cast<uint32_t>(s.MinorChannel);
        w.U24(numbers);
        w.U8(0x04); // 8-VSB
        w.U32(0);   // carrier frequency (unused)
        w.U16(FMultiplex.TransportStreamId);
        w.U16(s.ServiceId);
        w.U16((s.Scrambled ? 0x2000u : 0u) | 0x0C00u | 0x01C0u | AtscServiceType(s.Kind));
        // Taken from the service's index, not its place in the channel order, so reordering
        // channels keeps the link to the EIT: order {2, 0} writes 3, then 1.
        w.U16(SourceId(i));
        const std::size_t descriptors = w.BeginLength(0xFC00);
        // Collected apart because its length byte has to be written before it.
        mpeg::ByteWriter location;
        location.U16(0xE000 | s.PcrPid);
        location.U8(static_cast<unsigned>((s.VideoPid ? 1 : 0) + s.AudioPids.size()));
        if (s.VideoPid)
        {
            location.U8(mpeg::StreamTypeMpeg2Video);
            location.U16(0xE000 | s.VideoPid);
            location.U24(0);
        }
        for (std::size_t a = 0; a < s.AudioPids.size(); ++a)
        {
            location.U8(mpeg::StreamTypeMpeg1Audio);
            location.U16(0xE000 | s.AudioPids[a]);
            location.Text(s.Languages[a]);
        }
        w.U8(mpeg::DescServiceLocation);
        w.U8(static_cast<unsigned>(location.Size()));
        w.Bytes(location.Data());
        w.EndLength(descriptors, 0x03FF);
    }
    w.U16(0xFC00); // no additional descriptors
    return mpeg::SectionWriter::Long(mpeg::TableTvct, FMultiplex.TransportStreamId, 0, 0, 0, w.Take(), true);
}

std::vector<Section> PsipTableBuilder::Eit(int k, int64_t nowUnix) const
{
    const int64_t slotStart = SlotStart(nowUnix) + k * SlotSeconds;
    const int64_t slotEnd = slotStart + SlotSeconds;
    const auto version = static_cast<uint8_t>((SlotStart(nowUnix) / SlotSeconds) % 32);
    std::vector<Section> sections;
    for (std::size_t i = 0; i < FMultiplex.Services.size(); ++i)
    {
        const ProgrammeGuide* guide = FGuides.Guide(i);
        if (!guide)
            continue;
        std::vector<GuideEvent> events;
        // EventAt gives -1 both before and after the schedule; starting from 0 then finds the
        // events that begin later in the slot, or none once the schedule is over. An event already
        // running at slotStart is included, so one that crosses a slot boundary appears in both
        // EITs.
        for (int e = std::max(0, guide->EventAt(slotStart)); e >= 0 && e < guide->EventCount(); ++e)
        {
            const GuideEvent ev = guide->Event(e);
            if (ev.StartUnix >= slotEnd)
                break;
            if (ev.StartUnix + ev.DurationSeconds > slotStart)
                events.push_back(ev);
        }
        mpeg::ByteWriter w;
        w.U8(0);
        w.U8(static_cast<unsigned>(events.size()));
        for (const GuideEvent& ev : events)
        {
            w.U16(0xC000 | ev.EventId);
            // Seconds since 1980 with leap seconds counted: 1000000000 becomes 684035218.
            w.U32(static_cast<uint32_t>(ev.StartUnix - GpsEpochUnix + GpsUtcOffset));
            w.U24(0xC00000u | static_cast<uint32_t>(ev.DurationSeconds));
            const std::vector<uint8_t> title = MultipleStrings(*ev.Texts, true);
            w.U8(static_cast<unsigned>(title.size()));
            w.Bytes(title);
            w.U16(0xF000);
        }
        sections.push_back(mpeg::SectionWriter::Long(mpeg::TableAtscEit, SourceId(i), version, 0, 0, w.Take(), true));
    }
    return sections;
}

Section PsipTableBuilder::Stt(int64_t nowUnix) const
{
    mpeg::ByteWriter w;
    w.U8(0);
    w.U32(static_cast<uint32_t>(nowUnix - GpsEpochUnix + GpsUtcOffset));
    // Lets a receiver turn the GPS seconds back into UTC.
    w.U8(GpsUtcOffset);
    w.U16(0x6000); // daylight saving: not in effect
    return mpeg::SectionWriter::Long(mpeg::TableStt, 0, 0, 0, 0, w.Take(), true);
}
} // namespace broadcast
