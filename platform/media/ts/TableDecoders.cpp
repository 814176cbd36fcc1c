/*
 * Turns the complete sections of one sub-table into the plain structures the rest of the media
 * code uses, with libdvbpsi doing the parsing. Each decode function names a library decoder and a
 * callback; Gather or GatherSubtable sets that decoder up on a fresh handle, feeds it copies of
 * the sections and takes it down again, so no library state survives between calls. The callback
 * copies what is wanted out of the library's table, deletes that table and stores the copy in the
 * caller's optional. The optional stays empty when the callback never ran, for instance because an
 * allocation or attach failed. Error messages from the library go to the atomic counter passed in.
 */
#include "media/ts/TableDecoders.h"

#include <algorithm>
#include <cstring>
#include <memory>

extern "C" {
// libdvbpsi's headers need the base types first, in this order.
// clang-format off
#include <dvbpsi/dvbpsi.h>
#include <dvbpsi/psi.h>
#include <dvbpsi/descriptor.h>
#include <dvbpsi/demux.h>
#include <dvbpsi/pat.h>
#include <dvbpsi/pmt.h>
#include <dvbpsi/sdt.h>
#include <dvbpsi/nit.h>
#include <dvbpsi/atsc_mgt.h>
#include <dvbpsi/atsc_vct.h>
// clang-format on
}

#include "media/ts/DvbText.h"
#include "media/ts/TSDemuxerInterfaces.h"
#include "mpeg/MpegNumbers.h"

namespace media
{
namespace
{
using Handle = std::unique_ptr<dvbpsi_t, void (*)(dvbpsi_t*)>;

// Message callback of each handle. The counter travels in p_sys, which Gather fills in only after
// the handle exists, so a message that comes earlier finds it null and is not counted.
void CountError(dvbpsi_t* handle, const dvbpsi_msg_level_t level, const char*)
{
    if (level == DVBPSI_MSG_ERROR && handle && handle->p_sys)
        ++*static_cast<std::atomic<uint64_t>*>(handle->p_sys);
}

// A copy of a whole long section (CRC checked) as the library's gather functions take it.
dvbpsi_psi_section_t* LibrarySection(const std::vector<uint8_t>& s)
{
    // The section needs at least 12 bytes, 8 of header and 4 of CRC; shorter input would make the
    // reads and payload pointers below run outside it.
    dvbpsi_psi_section_t* p = dvbpsi_NewPSISection(static_cast<int>(s.size()));
    if (!p)
        return nullptr;
    std::memcpy(p->p_data, s.data(), s.size());
    p->i_table_id = s[0];
    p->b_syntax_indicator = (s[1] & 0x80) != 0;
    p->b_private_indicator = (s[1] & 0x40) != 0;
    // The length is 12 bits wide; the mask drops the flag bits that share its first byte. Bytes
    // 0xB0 0x1D give 0x01D, 29 bytes after the length field, so a section of 32.
    p->i_length = static_cast<uint16_t>(((s[1] & 0x0F) << 8) | s[2]);
    p->i_extension = static_cast<uint16_t>((s[3] << 8) | s[4]);
    // The version is the middle five bits and the lowest bit is current/next: 0xC3 gives version
    // 1, current.
    p->i_version = (s[5] >> 1) & 0x1F;
    p->b_current_next = (s[5] & 0x01) != 0;
    p->i_number = s[6];
    p->i_last_number = s[7];
    p->p_payload_start = p->p_data + 8;
    // One past the last payload byte, leaving out the CRC. In a 32-byte section the payload is
    // bytes 8 to 27.
    p->p_payload_end = p->p_data + s.size() - 4;
    const uint8_t* crc = s.data() + s.size() - 4;
    p->i_crc = (uint32_t{crc[0]} << 24) | (uint32_t{crc[1]} << 16) | (uint32_t{crc[2]} << 8) | crc[3];
    p->p_next = nullptr;
    return p;
}

// Hands the sections to a new decoder that attach puts on a handle of its own; the decoder's
// callback runs while the last one is gathered. detach takes the decoder off again.
template <class Attach, class Detach>
void Gather(const SectionList& sections, std::atomic<uint64_t>& errors, Attach&& attach, Detach&& detach)
{
    // The deleter frees the handle on each way out of this function, including the early returns.
    Handle h(dvbpsi_new(CountError, DVBPSI_MSG_ERROR), dvbpsi_delete);
    if (!h)
        return;
    // Set before attach so that errors reported while attaching are counted too.
    h->p_sys = &errors;
    if (!attach(h.get()))
        return;
    // The sections are already cut from their packets, so they go straight to the decoder's gather
    // function instead of through the library's packet input. One whose copy cannot be allocated
    // is skipped; the table then stays incomplete and the result empty.
    for (const std::vector<uint8_t>* s : sections)
        if (dvbpsi_psi_section_t* section = LibrarySection(*s))
            h->p_decoder->pf_gather(h.get(), section); // takes the section
    // The decoder has to be off the handle before the handle's own deleter runs at the end of the
    // scope.
    detach(h.get());
}

// The same for the tables a library demultiplexer hands to sub-table decoders.
template <class Attach, class Detach>
void GatherSubtable(const SectionList& sections, std::atomic<uint64_t>& errors, Attach&& attach, Detach&& detach)
{
    Gather(
        sections, errors,
        [&](dvbpsi_t* h) {
            // The library calls this function when it meets a sub-table that has no decoder yet.
            // It can stay empty because attach registers the one decoder needed, by table id and
            // extension, before the first section is gathered.
            if (!dvbpsi_AttachDemux(
                    h, [](dvbpsi_t*, uint8_t, uint16_t, void*) {}, nullptr))
                return false;
            if (attach(h))
                return true;
            // Gather does not call detach when attach fails, so the demultiplexer must be taken
            // off here.
            dvbpsi_DetachDemux(h);
            return false;
        },
        [&](dvbpsi_t* h) {
            // The sub-table decoder is registered inside the demultiplexer and so has to go first.
            detach(h);
            dvbpsi_DetachDemux(h);
        });
}

// Needs a list that is not empty. The first section speaks for the rest, which must belong to the
// same sub-table.
int TableId(const SectionList& sections)
{
    return sections.front()->at(0);
}

// The 16-bit field after the length, high byte first: 0x12 0x34 gives 0x1234. DecodePmt uses it as
// the program number.
int Extension(const SectionList& sections)
{
    return (sections.front()->at(3) << 8) | sections.front()->at(4);
}

// Reads three bytes, so callers check the descriptor's length first. Bytes outside printable ASCII
// are left out, which can make the code shorter than three letters or empty.
std::string Language(const uint8_t* p)
{
    std::string code;
    for (int i = 0; i < 3; ++i)
        if (p[i] >= 0x20 && p[i] < 0x7F)
            code.push_back(static_cast<char>(p[i]));
    return code;
}

// Walks the library's linked list; a null list simply has no such descriptor.
bool HasDescriptor(const dvbpsi_descriptor_t* d, uint8_t tag)
{
    for (; d; d = d->p_next)
        if (d->i_tag == tag)
            return true;
    return false;
}

// A registration descriptor naming the HDMV format (Blu-ray transport streams).
bool RegistersHdmv(const dvbpsi_descriptor_t* d)
{
    for (; d; d = d->p_next)
        if (d->i_tag == mpeg::DescRegistration && d->p_data && d->i_length >= 4)
        {
            // The format identifier is the first four bytes, high byte first: 48 44 4D 56 in hex,
            // the letters HDMV, make 0x48444D56.
            const uint32_t format = (uint32_t{d->p_data[0]} << 24) | (uint32_t{d->p_data[1]} << 16) |
                                    (uint32_t{d->p_data[2]} << 8) | d->p_data[3];
            if (format == mpeg::FormatIdentifierHdmv)
                return true;
        }
    return false;
}

// The HDMV audio range is tested before the switch because those numbers have that meaning only
// under an HDMV registration. Without one, the same number is judged by the switch alone.
int StreamKind(const dvbpsi_pmt_es_t& es, bool hdmv)
{
    if (hdmv && es.i_type >= mpeg::StreamTypeHdmvAudioFirst && es.i_type <= mpeg::StreamTypeHdmvAudioLast)
        return TS_STREAM_AUDIO;
    switch (es.i_type)
    {
    case mpeg::StreamTypeMpeg1Video:
    case mpeg::StreamTypeMpeg2Video:
    case mpeg::StreamTypeMpeg4Video:
    case mpeg::StreamTypeH264:
    case mpeg::StreamTypeH265:
        return TS_STREAM_VIDEO;
    case mpeg::StreamTypeMpeg1Audio:
    case mpeg::StreamTypeMpeg2Audio:
    case mpeg::StreamTypeAacAdts:
    case mpeg::StreamTypeAacLatm:
    case mpeg::StreamTypeAtscAc3:
    case mpeg::StreamTypeAtscEnhancedAc3:
        return TS_STREAM_AUDIO;
    case mpeg::StreamTypePrivatePes: // what it carries says a descriptor
        // Teletext is tested before audio, so a stream with descriptors of both sorts counts as
        // teletext.
        if (HasDescriptor(es.p_first_descriptor, mpeg::DescTeletext) ||
            HasDescriptor(es.p_first_descriptor, mpeg::DescVbiTeletext))
            return TS_STREAM_TELETEXT;
        if (HasDescriptor(es.p_first_descriptor, mpeg::DescAc3) ||
            HasDescriptor(es.p_first_descriptor, mpeg::DescEnhancedAc3) ||
            HasDescriptor(es.p_first_descriptor, mpeg::DescDts) || HasDescriptor(es.p_first_descriptor, mpeg::DescAac))
            return TS_STREAM_AUDIO;
        return TS_STREAM_OTHER;
    default:
        return TS_STREAM_OTHER;
    }
}

// Service type, provider and name of a service descriptor; false when it is malformed.
bool ReadServiceDescriptor(const dvbpsi_descriptor_t& d, TSService& s)
{
    // The layout is type, provider length, provider, name length, name. Nothing is written to s
    // until both lengths have been checked, so a malformed descriptor leaves its defaults in
    // place.
    const uint8_t* p = d.p_data;
    const std::size_t n = d.i_length;
    if (!p || n < 3)
        return false;
    const std::size_t providerLength = p[1];
    // Makes sure the name length byte exists before it is read. With a provider of 3 bytes it is
    // p[5], so n must be at least 6.
    if (2 + providerLength + 1 > n)
        return false;
    const std::size_t nameLength = p[2 + providerLength];
    // With a provider of 3 bytes and a name of 4, n must be at least 10; the name then starts at p
    // + 6.
    if (3 + providerLength + nameLength > n)
        return false;
    s.Type = p[0];
    s.Provider = DecodeDvbText(p + 2, providerLength);
    s.Name = DecodeDvbText(p + 3 + providerLength, nameLength);
    s.Described = true;
    return true;
}
} // namespace

std::optional<PatTable> DecodePat(const SectionList& sections, std::atomic<uint64_t>& errors)
{
    std::optional<PatTable> result;
    // The library takes a plain function pointer, so the lambda captures nothing and reaches the
    // result through the context pointer. That pointer to a local is valid because the callback
    // runs inside Gather.
    auto onPat = [](void* out, dvbpsi_pat_t* pat) {
        PatTable table;
        table.TransportStreamId = pat->i_ts_id;
        for (dvbpsi_pat_program_t* p = pat->p_first_program; p; p = p->p_next)
            if (p->i_number != 0) // the network information PID
                table.Programs.emplace_back(p->i_number, p->i_pid);
        // The callback owns the table it is given; everything needed has been copied by now.
        dvbpsi_pat_delete(pat);
        *static_cast<std::optional<PatTable>*>(out) = std::move(table);
    };
    Gather(
        sections, errors, [&](dvbpsi_t* h) { return dvbpsi_pat_attach(h, onPat, &result); },
        [](dvbpsi_t* h) { dvbpsi_pat_detach(h); });
    return result;
}

std::optional<TSProgram> DecodePmt(const SectionList& sections, int pid, std::atomic<uint64_t>& errors)
{
    // The map's sections do not carry the PID they came on, so it is passed into the callback next
    // to the place for the result.
    struct Out
    {
        int Pid;
        std::optional<TSProgram> Program;
    } out{pid, std::nullopt};
    auto onPmt = [](void* context, dvbpsi_pmt_t* pmt) {
        auto* o = static_cast<Out*>(context);
        TSProgram read;
        read.Number = pmt->i_program_number;
        read.PmtPid = o->Pid;
        read.MapReceived = true;
        read.PcrPid = pmt->i_pcr_pid;
        read.HasCaDescriptor = HasDescriptor(pmt->p_first_descriptor, mpeg::DescCa);
        // A registration at program level holds for all the program's streams; one among a
        // stream's own descriptors holds for that stream only.
        const bool hdmv = RegistersHdmv(pmt->p_first_descriptor);
        for (dvbpsi_pmt_es_t* es = pmt->p_first_es; es; es = es->p_next)
        {
            TSElementaryStream s;
            s.StreamType = es->i_type;
            s.Kind = StreamKind(*es, hdmv || RegistersHdmv(es->p_first_descriptor));
            s.Pid = es->i_pid;
            // Both descriptor types begin with a three-byte language code. The first that yields a
            // non-empty code wins; one with no printable byte lets the next be tried.
            for (const dvbpsi_descriptor_t* d = es->p_first_descriptor; d; d = d->p_next)
                if ((d->i_tag == mpeg::DescLanguage || d->i_tag == mpeg::DescTeletext) && d->p_data &&
                    d->i_length >= 3 && s.Language.empty())
                    s.Language = Language(d->p_data);
            // Conditional access may be signalled for the whole program or for a single stream;
            // either sets the program's flag.
            if (HasDescriptor(es->p_first_descriptor, mpeg::DescCa))
                read.HasCaDescriptor = true;
            read.Streams.push_back(std::move(s));
        }
        dvbpsi_pmt_delete(pmt);
        o->Program = std::move(read);
    };
    const auto program = static_cast<uint16_t>(Extension(sections));
    Gather(
        sections, errors, [&](dvbpsi_t* h) { return dvbpsi_pmt_attach(h, program, onPmt, &out); },
        [](dvbpsi_t* h) { dvbpsi_pmt_detach(h); });
    // A member of a local is not moved implicitly on return, hence the explicit move.
    return std::move(out.Program);
}

std::optional<TSServiceTable> DecodeSdt(const SectionList& sections, std::atomic<uint64_t>& errors)
{
    std::optional<TSServiceTable> result;
    auto onSdt = [](void* out, dvbpsi_sdt_t* sdt) {
        TSServiceTable table;
        table.TransportStreamId = sdt->i_extension;
        table.OriginalNetworkId = sdt->i_network_id;
        for (dvbpsi_sdt_service_t* s = sdt->p_first_service; s; s = s->p_next)
        {
            TSService service;
            service.Id = s->i_service_id;
            service.FreeCaMode = s->b_free_ca;
            service.ScheduleFlag = s->b_eit_schedule;
            service.PresentFollowingFlag = s->b_eit_present;
            // Described is set only by a well-formed descriptor, so after a malformed one the next
            // is still tried.
            for (const dvbpsi_descriptor_t* d = s->p_first_descriptor; d; d = d->p_next)
                if (d->i_tag == mpeg::DescService && !service.Described)
                    ReadServiceDescriptor(*d, service);
            // If a service id occurs twice, the later entry replaces the earlier.
            table.Services[service.Id] = std::move(service);
        }
        dvbpsi_sdt_delete(sdt);
        *static_cast<std::optional<TSServiceTable>*>(out) = std::move(table);
    };
    // Taken from the sections, so one function serves different table ids of this type. Detach
    // must name the same pair that attach registered.
    const auto tableId = static_cast<uint8_t>(TableId(sections));
    const auto extension = static_cast<uint16_t>(Extension(sections));
    GatherSubtable(
        sections, errors, [&](dvbpsi_t* h) { return dvbpsi_sdt_attach(h, tableId, extension, onSdt, &result); },
        [&](dvbpsi_t* h) { dvbpsi_sdt_detach(h, tableId, extension); });
    return result;
}

std::optional<NitTable> DecodeNit(const SectionList& sections, std::atomic<uint64_t>& errors)
{
    std::optional<NitTable> result;
    auto onNit = [](void* out, dvbpsi_nit_t* nit) {
        NitTable table;
        table.NetworkId = nit->i_network_id;
        // There is no break, so with several name descriptors the last one stays.
        for (const dvbpsi_descriptor_t* d = nit->p_first_descriptor; d; d = d->p_next)
            if (d->i_tag == mpeg::DescNetworkName && d->p_data)
                table.Name = DecodeDvbText(d->p_data, d->i_length);
        for (dvbpsi_nit_ts_t* ts = nit->p_first_ts; ts; ts = ts->p_next)
            table.Streams.push_back({ts->i_ts_id, ts->i_orig_network_id});
        dvbpsi_nit_delete(nit);
        *static_cast<std::optional<NitTable>*>(out) = std::move(table);
    };
    const auto tableId = static_cast<uint8_t>(TableId(sections));
    const auto extension = static_cast<uint16_t>(Extension(sections));
    GatherSubtable(
        sections, errors, [&](dvbpsi_t* h) { return dvbpsi_nit_attach(h, tableId, extension, onNit, &result); },
        [&](dvbpsi_t* h) { dvbpsi_nit_detach(h, tableId, extension); });
    return result;
}

std::optional<std::vector<int>> DecodeMgt(const SectionList& sections, std::atomic<uint64_t>& errors)
{
    std::optional<std::vector<int>> result;
    auto onMgt = [](void* out, dvbpsi_atsc_mgt_t* mgt) {
        std::vector<int> pids;
        // PIDs are kept in table order, repeats included; the type of table each one carries is
        // not kept.
        for (dvbpsi_atsc_mgt_table_t* t = mgt->p_first_table; t; t = t->p_next)
            pids.push_back(t->i_table_type_pid);
        dvbpsi_atsc_DeleteMGT(mgt);
        *static_cast<std::optional<std::vector<int>>*>(out) = std::move(pids);
    };
    const auto tableId = static_cast<uint8_t>(TableId(sections));
    const auto extension = static_cast<uint16_t>(Extension(sections));
    GatherSubtable(
        sections, errors, [&](dvbpsi_t* h) { return dvbpsi_atsc_AttachMGT(h, tableId, extension, onMgt, &result); },
        [&](dvbpsi_t* h) { dvbpsi_atsc_DetachMGT(h, tableId, extension); });
    return result;
}

std::optional<VctTable> DecodeVct(const SectionList& sections, std::atomic<uint64_t>& errors)
{
    std::optional<VctTable> result;
    auto onVct = [](void* out, dvbpsi_atsc_vct_t* vct) {
        VctTable table;
        // Terrestrial and cable tables share this decoder; the table id tells them apart.
        table.Cable = vct->i_table_id == mpeg::TableCvct;
        for (dvbpsi_atsc_vct_channel_t* ch = vct->p_first_channel; ch; ch = ch->p_next)
        {
            TSChannel channel;
            // The short name is a fixed-size array inside the channel, so sizeof passes its full
            // length in bytes, padding included.
            channel.Name = DecodeUtf16Be(ch->i_short_name, sizeof ch->i_short_name);
            channel.Major = ch->i_major_number;
            channel.Minor = ch->i_minor_number;
            channel.ProgramNumber = ch->i_program_number;
            channel.ServiceType = ch->i_service_type;
            channel.AccessControlled = ch->b_access_controlled;
            for (const dvbpsi_descriptor_t* d = ch->p_first_descriptor; d; d = d->p_next)
                if (d->i_tag == mpeg::DescServiceLocation && d->p_data && d->i_length >= 2)
                {
                    // The PID is 13 bits wide and the top three bits of the first byte are
                    // reserved: 0xE1 0x00 gives 0x100, PID 256. The first descriptor long enough
                    // is used.
                    channel.PcrPid = ((d->p_data[0] & 0x1F) << 8) | d->p_data[1];
                    break;
                }
            table.Channels.push_back(std::move(channel));
        }
        dvbpsi_atsc_DeleteVCT(vct);
        *static_cast<std::optional<VctTable>*>(out) = std::move(table);
    };
    const auto tableId = static_cast<uint8_t>(TableId(sections));
    const auto extension = static_cast<uint16_t>(Extension(sections));
    GatherSubtable(
        sections, errors, [&](dvbpsi_t* h) { return dvbpsi_atsc_AttachVCT(h, tableId, extension, onVct, &result); },
        [&](dvbpsi_t* h) { dvbpsi_atsc_DetachVCT(h, tableId, extension); });
    return result;
}
} // namespace media
