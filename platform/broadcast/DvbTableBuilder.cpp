/*
 * Serialises the PSI/SI tables of one multiplex into complete sections, computed anew from the
 * description on every call. The constructor prepares one guide slot per service, and the EIT
 * methods look up guide and service by the same index. Payloads grow in a ByteWriter: nested loops
 * are bracketed by BeginLength and EndLength, descriptors are built in a writer of their own and
 * copied in by PutDescriptor, and SectionWriter adds the section framing. The table methods are
 * const and keep no state between calls, so when and how often a table is sent is up to the
 * caller.
 */
#include "broadcast/DvbTableBuilder.h"

#include <algorithm>
#include <string>

#include "mpeg/ByteWriter.h"
#include "mpeg/MpegNumbers.h"
#include "mpeg/SectionWriter.h"

namespace broadcast
{
namespace
{

// Used for both the SDT service descriptor and the NIT service list, so the two tables agree on a
// service's type.
uint8_t ServiceTypeByte(ServiceKind k)
{
    switch (k)
    {
    case ServiceKind::Television:
        return 0x01;
    case ServiceKind::Radio:
        return 0x02;
    case ServiceKind::Data:
        return 0x0C;
    }
    // Reached only by a value outside the enumerators; it is then announced as television.
    return 0x01;
}

// The length field is a single byte, so the payload must not exceed 255 bytes. Nothing is checked
// here; callers cut their texts beforehand.
void PutDescriptor(mpeg::ByteWriter& w, uint8_t tag, const std::vector<uint8_t>& payload)
{
    w.U8(tag);
    w.U8(static_cast<unsigned>(payload.size()));
    w.Bytes(payload);
}

std::vector<uint8_t> ToBytes(std::string_view s)
{
    return {s.begin(), s.end()};
}

// A long text cut at character boundaries into the texts of consecutive extended event
// descriptors (at most 16), each a DVB string of its own.
std::vector<std::string> ExtendedParts(const std::string& utf8)
{
    // descriptor payload: numbers, language, items length, text length, text <= 255 bytes
    constexpr std::size_t MaxRaw = 255 - 6 - 1; // room for the character table byte
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at < utf8.size() && parts.size() < 16)
    {
        // At most 248 bytes are taken per part. Text beyond 16 parts (16 x 248 = 3968 bytes) is
        // dropped, and an empty text gives no parts.
        std::size_t take = std::min(MaxRaw, utf8.size() - at);
        // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut moves back until the
        // next part begins with a whole character. For a two-byte character at offsets 247 and
        // 248, take drops from 248 to 247 and the character opens the next part.
        while (at + take < utf8.size() && take > 0 && (static_cast<unsigned char>(utf8[at + take]) & 0xC0) == 0x80)
            --take;
        parts.push_back(mpeg::SectionWriter::DvbText(utf8.substr(at, take)));
        at += take;
    }
    return parts;
}

// Appends the one delivery descriptor that fits the multiplex's standard. The fields are
// fixed-point BCD for satellite and cable but plain binary for terrestrial, so the scaling differs
// per case.
void PutDeliveryDescriptor(mpeg::ByteWriter& w, const MultiplexInfo& m)
{
    mpeg::ByteWriter d;
    switch (m.Std)
    {
    case Standard::DVBS:
    {
        // 11494000 kHz becomes 1149400, written as BCD 0x01149400 and read as 011.49400 GHz.
        d.U32(mpeg::SectionWriter::Bcd(m.FrequencyKHz / 10, 8)); // GHz with 5 decimals
        d.U16(0x0192);                                           // orbital position 19.2
        // Horizontal linear polarisation has no branch because it is the initial 0.
        unsigned pol = 0;
        if (m.Pol == Polarisation::LinearV)
            pol = 1;
        else if (m.Pol == Polarisation::CircularL)
            pol = 2;
        else if (m.Pol == Polarisation::CircularR)
            pol = 3;
        d.U8(0x80 | (pol << 5) | 0x01); // east, no roll-off, DVB-S, QPSK
        // Seven BCD digits fill the upper 28 bits and the FEC code the low four. A rate of 27500
        // kSym/s becomes 0275000 (027.5000 MSym/s), giving 0x02750003.
        d.U32((mpeg::SectionWriter::Bcd(static_cast<uint32_t>(m.SymbolRate) * 10, 7) << 4) | 0x3); // FEC 3/4
        PutDescriptor(w, mpeg::DescSatelliteDelivery, d.Take());
        break;
    }
    case Standard::DVBC:
    {
        // 346000 kHz becomes 3460000, written as 0x03460000 and read as 0346.0000 MHz.
        d.U32(mpeg::SectionWriter::Bcd(m.FrequencyKHz * 10, 8)); // MHz with 4 decimals
        d.U16(0xFFF2);                                           // outer FEC: RS(204/188)
        // Stays 0, which DVB defines as "not defined", for a constellation missing from the
        // switch.
        unsigned qam = 0;
        switch (m.Qam)
        {
        case 16:
            qam = 1;
            break;
        case 32:
            qam = 2;
            break;
        case 64:
            qam = 3;
            break;
        case 128:
            qam = 4;
            break;
        case 256:
            qam = 5;
            break;
        default:
            break;
        }
        d.U8(qam);
        // Same layout as for satellite, but the low four bits 0xF say that cable has no inner
        // coding: 6900 kSym/s gives 0x0069000F.
        d.U32((mpeg::SectionWriter::Bcd(static_cast<uint32_t>(m.SymbolRate) * 10, 7) << 4) | 0xF);
        PutDescriptor(w, mpeg::DescCableDelivery, d.Take());
        break;
    }
    case Standard::DVBT:
    {
        d.U32(m.FrequencyKHz * 100); // units of 10 Hz
        // The code counts down from 8 MHz: 8 gives 0, 7 gives 1, 6 gives 2. It sits in the top
        // three bits with the rest set to one, so 7 MHz yields 0x3F.
        const unsigned bandwidth = m.BandwidthMHz >= 8 ? 0 : 8 - static_cast<unsigned>(m.BandwidthMHz);
        d.U8((bandwidth << 5) | 0x1F);
        d.U8(0x80 | 0x02); // 64-QAM, non-hierarchical, code rate 2/3
        d.U8(0x02);        // guard 1/32, 8k mode, no other frequencies
        d.U32(0xFFFFFFFF);
        PutDescriptor(w, mpeg::DescTerrestrialDelivery, d.Take());
        break;
    }
    case Standard::ATSC:
        break;
    }
}
} // namespace

// Keeps references to air and multiplex, so both must outlive the builder.
DvbTableBuilder::DvbTableBuilder(const Air& air, const MultiplexInfo& multiplex, int64_t airStartUnix)
    : FAir(air), FMultiplex(multiplex)
{
    for (const ServiceInfo& s : multiplex.Services)
    {
        const ScheduleInfo* schedule = s.Schedule.empty() ? nullptr : air.FindSchedule(s.Schedule);
        // A service without a schedule, or with one that is not found, still gets a null entry.
        // Skipping it would shift the guides of the services after it.
        FGuides.push_back(schedule ? std::make_unique<ProgrammeGuide>(*schedule, airStartUnix) : nullptr);
    }
}

Section DvbTableBuilder::Pat() const
{
    mpeg::ByteWriter w;
    if (FMultiplex.Std != Standard::ATSC)
    {
        // Programme number 0 points to the NIT rather than to a PMT. An ATSC multiplex carries no
        // NIT, so it gets no such entry.
        w.U16(0);
        w.U16(0xE000 | mpeg::PidNit);
    }
    for (const ServiceInfo& s : FMultiplex.Services)
    {
        w.U16(s.ServiceId);
        // A PID has 13 bits; 0xE000 sets the three reserved bits above it, here and in the other
        // tables.
        w.U16(0xE000 | s.PmtPid);
    }
    return mpeg::SectionWriter::Long(mpeg::TablePat, FMultiplex.TransportStreamId, 0, 0, 0, w.Take(), false);
}

// The index is the service's position in the multiplex and is not range-checked.
Section DvbTableBuilder::Pmt(std::size_t index) const
{
    const ServiceInfo& s = FMultiplex.Services[index];
    mpeg::ByteWriter w;
    w.U16(0xE000 | s.PcrPid);
    // The argument supplies the upper bits that share the 16-bit field with the length. The length
    // itself is known only at EndLength, so the two calls must pair up around the loop.
    const std::size_t programInfo = w.BeginLength(0xF000);
    if (s.Scrambled)
    {
        mpeg::ByteWriter ca;
        ca.U16(CaSystemId);
        // The wrap keeps the sum within 13 bits: 0x1FF0 + 16 would be 0x2000. Services 16
        // positions apart therefore share an ECM PID, such as 0x1FF2 for indexes 2 and 18.
        ca.U16(0xE000 | (EcmPidBase + index % 16));
        PutDescriptor(w, mpeg::DescCa, ca.Take());
    }
    w.EndLength(programInfo);
    // A PID of 0 means the service has no such stream; teletext below follows the same rule.
    if (s.VideoPid)
    {
        w.U8(mpeg::StreamTypeMpeg2Video);
        w.U16(0xE000 | s.VideoPid);
        w.U16(0xF000);
    }
    for (std::size_t i = 0; i < s.AudioPids.size(); ++i)
    {
        w.U8(mpeg::StreamTypeMpeg1Audio);
        w.U16(0xE000 | s.AudioPids[i]);
        const std::size_t info = w.BeginLength(0xF000);
        // Languages runs parallel to AudioPids and must have an entry for each audio PID.
        std::vector<uint8_t> language = ToBytes(s.Languages[i]);
        language.push_back(0); // audio type: undefined
        PutDescriptor(w, mpeg::DescLanguage, language);
        w.EndLength(info);
    }
    if (s.TeletextPid)
    {
        w.U8(mpeg::StreamTypePrivatePes);
        w.U16(0xE000 | s.TeletextPid);
        const std::size_t info = w.BeginLength(0xF000);
        std::vector<uint8_t> teletext = ToBytes(s.Languages.empty() ? "und" : s.Languages[0]);
        // The type fills the upper five bits and the magazine the lower three, giving 0x09.
        teletext.push_back((0x01 << 3) | 0x01); // initial page, magazine 1
        teletext.push_back(0x00);               // page 100
        PutDescriptor(w, mpeg::DescTeletext, teletext);
        w.EndLength(info);
    }
    return mpeg::SectionWriter::Long(mpeg::TablePmt, s.ServiceId, 0, 0, 0, w.Take(), false);
}

// Describes m, which may be another multiplex of the network, so the ids must come from m and not
// from FMultiplex.
Section DvbTableBuilder::Sdt(const MultiplexInfo& m, uint8_t tableId) const
{
    mpeg::ByteWriter w;
    w.U16(m.NetworkId);
    w.U8(0xFF);
    for (std::size_t i = 0; i < m.Services.size(); ++i)
    {
        const ServiceInfo& s = m.Services[i];
        w.U16(s.ServiceId);
        const bool hasSchedule = !s.Schedule.empty();
        // Bit 1 announces schedule EIT and bit 0 present/following EIT: 0xFF with a schedule, 0xFD
        // without. Bit 0 is set regardless, since EitPresentFollowing yields sections even for a
        // service without a guide.
        w.U8(0xFC | (hasSchedule ? 0x02 : 0x00) | 0x01);
        // 0x8000 is running status 4 in the top three bits; 0x1000 is the flag for scrambled
        // services.
        const std::size_t loop = w.BeginLength(0x8000 | (s.Scrambled ? 0x1000 : 0x0000)); // running
        mpeg::ByteWriter d;
        d.U8(ServiceTypeByte(s.Kind));
        // The limit of 60 for both texts keeps the descriptor far below 255 bytes, and each length
        // fits its byte.
        const std::string provider = mpeg::SectionWriter::DvbText(s.Provider, 60);
        const std::string name = mpeg::SectionWriter::DvbText(s.Name, 60);
        d.U8(static_cast<unsigned>(provider.size()));
        d.Text(provider);
        d.U8(static_cast<unsigned>(name.size()));
        d.Text(name);
        PutDescriptor(w, mpeg::DescService, d.Take());
        w.EndLength(loop);
    }
    return mpeg::SectionWriter::Long(tableId, m.TransportStreamId, 0, 0, 0, w.Take(), true);
}

Section DvbTableBuilder::SdtActual() const
{
    return Sdt(FMultiplex, mpeg::TableSdtActual);
}

std::vector<Section> DvbTableBuilder::SdtOther() const
{
    std::vector<Section> sections;
    for (const MultiplexInfo* m : FAir.SameNetwork(FMultiplex))
        if (m->SendsSdt) // a multiplex without an SDT of its own is described nowhere
            sections.push_back(Sdt(*m, mpeg::TableSdtOther));
    return sections;
}

Section DvbTableBuilder::Nit() const
{
    mpeg::ByteWriter w;
    const std::size_t network = w.BeginLength(0xF000);
    PutDescriptor(w, mpeg::DescNetworkName, ToBytes(mpeg::SectionWriter::DvbText(FMultiplex.NetworkName, 60)));
    w.EndLength(network);
    const std::size_t streams = w.BeginLength(0xF000);
    // This multiplex is put first by hand, which relies on SameNetwork leaving it out; otherwise
    // it would be listed twice. Unlike SdtOther, multiplexes without an SDT are included.
    std::vector<const MultiplexInfo*> all{&FMultiplex};
    for (const MultiplexInfo* m : FAir.SameNetwork(FMultiplex))
        all.push_back(m);
    for (const MultiplexInfo* m : all)
    {
        w.U16(m->TransportStreamId);
        w.U16(m->NetworkId);
        const std::size_t descriptors = w.BeginLength(0xF000);
        PutDeliveryDescriptor(w, *m);
        mpeg::ByteWriter list;
        for (const ServiceInfo& s : m->Services)
        {
            list.U16(s.ServiceId);
            list.U8(ServiceTypeByte(s.Kind));
        }
        // Three bytes per service, so one descriptor has room for 85 services.
        PutDescriptor(w, mpeg::DescServiceList, list.Take());
        w.EndLength(descriptors);
    }
    w.EndLength(streams);
    return mpeg::SectionWriter::Long(mpeg::TableNitActual, FMultiplex.NetworkId, 0, 0, 0, w.Take(), true);
}

// Appends one event entry to body, which already holds the EIT header fields. The entry is built
// in a separate writer and copied over whole at the end.
void DvbTableBuilder::PutEvent(std::vector<uint8_t>& body, const GuideEvent& e, int runningStatus,
                               bool withExtended) const
{
    mpeg::ByteWriter w;
    w.U16(e.EventId);
    std::vector<uint8_t> start;
    mpeg::SectionWriter::PutUtcTime(start, e.StartUnix);
    w.Bytes(start);
    // The duration is written as BCD hours, minutes and seconds: 5400 s gives 0x01 0x30 0x00. Two
    // digits limit the hours to 99.
    const auto d = static_cast<uint32_t>(e.DurationSeconds);
    w.U8(mpeg::SectionWriter::Bcd(d / 3600, 2));
    w.U8(mpeg::SectionWriter::Bcd(d / 60 % 60, 2));
    w.U8(mpeg::SectionWriter::Bcd(d % 60, 2));
    // The status takes the top three bits and leaves the scrambling flag below it clear: 4 gives
    // 0x8000, 1 gives 0x2000.
    const std::size_t loop = w.BeginLength(static_cast<unsigned>(runningStatus) << 13);
    for (const ProgrammeText& t : *e.Texts)
    {
        mpeg::ByteWriter d2;
        d2.Text(t.Language);
        // One descriptor per language. The limits of 80 and 160 keep it under 255 bytes: 3 + 1 +
        // 80 + 1 + 160 = 245.
        const std::string title = mpeg::SectionWriter::DvbText(t.Title, 80);
        const std::string text = mpeg::SectionWriter::DvbText(t.Description, 160);
        d2.U8(static_cast<unsigned>(title.size()));
        d2.Text(title);
        d2.U8(static_cast<unsigned>(text.size()));
        d2.Text(text);
        PutDescriptor(w, mpeg::DescShortEvent, d2.Take());
    }
    if (withExtended)
        for (const ProgrammeText& t : *e.Texts)
        {
            const std::vector<std::string> parts = ExtendedParts(t.ExtendedDescription);
            for (std::size_t n = 0; n < parts.size(); ++n)
            {
                mpeg::ByteWriter x;
                // The descriptor's number is in the high four bits and the last number in the low
                // four: three parts give 0x02, 0x12, 0x22. The cap of 16 parts makes both fit, and
                // numbering restarts for each language.
                x.U8(static_cast<unsigned>(n << 4 | (parts.size() - 1)));
                x.Text(t.Language);
                x.U8(0); // no items
                x.U8(static_cast<unsigned>(parts[n].size()));
                x.Text(parts[n]);
                PutDescriptor(w, mpeg::DescExtendedEvent, x.Take());
            }
        }
    w.EndLength(loop);
    const std::vector<uint8_t>& bytes = w.Data();
    body.insert(body.end(), bytes.begin(), bytes.end());
}

std::vector<Section> DvbTableBuilder::EitPresentFollowing(std::size_t index, int64_t nowUnix) const
{
    const ServiceInfo& s = FMultiplex.Services[index];
    const ProgrammeGuide* guide = FGuides[index].get();
    const int present = guide ? guide->EventAt(nowUnix) : -1;
    // The version follows the present event's number, so receivers notice when the programme
    // changes. The field has five bits, hence the wrap: event 33 gives version 1.
    const auto version = static_cast<uint8_t>(present < 0 ? 0 : present % 32);
    std::vector<Section> sections;
    for (int n = 0; n < 2; ++n)
    {
        mpeg::ByteWriter w;
        w.U16(FMultiplex.TransportStreamId);
        w.U16(FMultiplex.NetworkId);
        w.U8(1);                              // segment last section number
        w.U8(mpeg::TableEitPresentFollowing); // last table id
        std::vector<uint8_t> body = w.Take();
        // Section 0 takes the present event and section 1 the one after it. With no present event,
        // or after the last one, the section is still sent, just without an event.
        const int event = present < 0 ? -1 : present + n;
        // Status 4 means running, 1 not running.
        if (guide && event >= 0 && event < guide->EventCount())
            PutEvent(body, guide->Event(event), n == 0 ? 4 : 1, false);
        sections.push_back(mpeg::SectionWriter::Long(mpeg::TableEitPresentFollowing, s.ServiceId, version,
                                                     static_cast<uint8_t>(n), 1, body, true));
    }
    return sections;
}

std::vector<Section> DvbTableBuilder::EitSchedule(std::size_t index) const
{
    // Table 0x50 holds the first four days in 32 segments of three hours; each segment has up to
    // eight sections numbered from segment x 8, here one event per section.
    constexpr int64_t SegmentSeconds = 3 * 3600;
    constexpr int Segments = 32;
    const ServiceInfo& s = FMultiplex.Services[index];
    const ProgrammeGuide* guide = FGuides[index].get();
    std::vector<Section> sections;
    if (!guide || !s.SendsEitSchedule)
        return sections;
    std::vector<std::vector<GuideEvent>> segments(Segments);
    for (int i = 0; i < guide->EventCount(); ++i)
    {
        const GuideEvent e = guide->Event(i);
        // Counted from the guide's first start: an event seven hours in gives 25200 / 10800 =
        // segment 2.
        const int64_t segment = (e.StartUnix - guide->FirstStart()) / SegmentSeconds;
        // Stopping here rather than skipping relies on the events being in order of start time.
        if (segment >= Segments)
            break;
        // A segment owns just eight section numbers, so further events in the same three hours are
        // left out.
        if (segments[static_cast<std::size_t>(segment)].size() < 8)
            segments[static_cast<std::size_t>(segment)].push_back(e);
    }
    // The highest section number in use: three events in segment 2, with nothing later, give 2 x 8
    // + 3 - 1 = 18. The maximum is 31 x 8 + 7 = 255, which just fits the byte.
    int last = 0;
    for (int g = 0; g < Segments; ++g)
        if (!segments[static_cast<std::size_t>(g)].empty())
            last = g * 8 + static_cast<int>(segments[static_cast<std::size_t>(g)].size()) - 1;
    for (int g = 0; g < Segments; ++g)
    {
        const auto& events = segments[static_cast<std::size_t>(g)];
        for (std::size_t k = 0; k < events.size(); ++k)
        {
            mpeg::ByteWriter w;
            w.U16(FMultiplex.TransportStreamId);
            w.U16(FMultiplex.NetworkId);
            // Last section number used in this segment. It tells receivers that the gap up to the
            // next multiple of eight is intended and not a lost section.
            w.U8(static_cast<unsigned>(g * 8 + static_cast<int>(events.size()) - 1));
            w.U8(mpeg::TableEitScheduleFirst);
            std::vector<uint8_t> body = w.Take();
            PutEvent(body, events[k], 1, true);
            sections.push_back(mpeg::SectionWriter::Long(mpeg::TableEitScheduleFirst, s.ServiceId, 0,
                                                         static_cast<uint8_t>(g * 8 + static_cast<int>(k)),
                                                         static_cast<uint8_t>(last), body, true));
        }
    }
    return sections;
}

// A DVB TDT carries no CRC while the TOT does, hence the different last argument in the two
// methods.
Section DvbTableBuilder::Tdt(int64_t nowUnix) const
{
    std::vector<uint8_t> body;
    mpeg::SectionWriter::PutUtcTime(body, nowUnix);
    return mpeg::SectionWriter::Short(mpeg::TableTdt, body, false);
}

Section DvbTableBuilder::Tot(int64_t nowUnix) const
{
    mpeg::ByteWriter w;
    std::vector<uint8_t> time;
    mpeg::SectionWriter::PutUtcTime(time, nowUnix);
    w.Bytes(time);
    const std::size_t loop = w.BeginLength(0xF000);
    mpeg::ByteWriter offset; // local time offset: +01:00, no change announced
    offset.Text("DEU");
    offset.U8(0x02);
    offset.U16(0x0100);
    std::vector<uint8_t> change;
    // The change lies 365 days after the given time and moves along with it, and the offset after
    // it is the same, so receivers never reach a change.
    mpeg::SectionWriter::PutUtcTime(change, nowUnix + 365LL * 86400);
    offset.Bytes(change);
    offset.U16(0x0100);
    PutDescriptor(w, mpeg::DescLocalTimeOffset, offset.Take());
    w.EndLength(loop);
    return mpeg::SectionWriter::Short(mpeg::TableTot, w.Take(), true);
}
} // namespace broadcast
