#include "media/ts/TSTableCollector.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <dvbpsi/dvbpsi.h>
#include <dvbpsi/psi.h>
#include <dvbpsi/descriptor.h>
#include <dvbpsi/demux.h>
#include <dvbpsi/pat.h>
#include <dvbpsi/pmt.h>
#include <dvbpsi/sdt.h>
#include <dvbpsi/nit.h>
#include <dvbpsi/eit.h>
#include <dvbpsi/tot.h>
#include <dvbpsi/atsc_mgt.h>
#include <dvbpsi/atsc_vct.h>
}

#include "media/ts/DvbText.h"
#include "media/ts/TSDemuxerInterfaces.h"
#include "mpeg/MpegNumbers.h"

namespace media
{
namespace
{
void CountError(dvbpsi_t* handle, const dvbpsi_msg_level_t level, const char*)
{
    if (level == DVBPSI_MSG_ERROR && handle && handle->p_sys)
        ++*static_cast<std::atomic<uint64_t>*>(handle->p_sys);
}

// Seconds since 1970 of a DVB time: 16-bit modified Julian date and 6 BCD digits hh mm ss.
int64_t DvbUtc(uint64_t raw)
{
    const auto mjd = static_cast<int64_t>((raw >> 24) & 0xFFFF);
    auto bcd = [](unsigned v) { return static_cast<int64_t>((v >> 4) * 10 + (v & 0xF)); };
    return (mjd - mpeg::MjdOfUnixEpoch) * 86400 + bcd((raw >> 16) & 0xFF) * 3600 + bcd((raw >> 8) & 0xFF) * 60 +
           bcd(raw & 0xFF);
}

int DvbDuration(uint32_t raw)
{
    auto bcd = [](unsigned v) { return static_cast<int>((v >> 4) * 10 + (v & 0xF)); };
    return bcd((raw >> 16) & 0xFF) * 3600 + bcd((raw >> 8) & 0xFF) * 60 + bcd(raw & 0xFF);
}

std::string Language(const uint8_t* p)
{
    std::string code;
    for (int i = 0; i < 3; ++i)
        if (p[i] >= 0x20 && p[i] < 0x7F)
            code.push_back(static_cast<char>(p[i]));
    return code;
}

bool HasDescriptor(const dvbpsi_descriptor_t* d, uint8_t tag)
{
    for (; d; d = d->p_next)
        if (d->i_tag == tag)
            return true;
    return false;
}

int StreamKind(const dvbpsi_pmt_es_t& es)
{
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

TSEvent ReadEvent(const dvbpsi_eit_event_t& e)
{
    TSEvent ev;
    std::vector<std::string> extendedLanguages; // languages whose extended text has begun
    ev.EventId = e.i_event_id;
    ev.StartUnix = DvbUtc(e.i_start_time);
    ev.DurationSeconds = DvbDuration(e.i_duration);
    for (const dvbpsi_descriptor_t* d = e.p_first_descriptor; d; d = d->p_next)
    {
        const uint8_t* p = d->p_data;
        const std::size_t n = d->i_length;
        if (!p)
            continue;
        if (d->i_tag == mpeg::DescShortEvent && n >= 5)
        {
            // ISO 639 code, name length, name, text length, text.
            const std::size_t nameLength = p[3];
            if (4 + nameLength + 1 > n)
                continue;
            const std::size_t textLength = p[4 + nameLength];
            if (5 + nameLength + textLength > n)
                continue;
            TSEventText text;
            text.Language = Language(p);
            text.Title = DecodeDvbText(p + 4, nameLength);
            text.Description = DecodeDvbText(p + 5 + nameLength, textLength);
            ev.Texts.push_back(std::move(text));
        }
        else if (d->i_tag == mpeg::DescExtendedEvent && n >= 6)
        {
            // Numbers, ISO 639 code, items, text: the text continues the description of that
            // language (the items are left out).
            const std::size_t itemsLength = p[4];
            if (5 + itemsLength + 1 > n)
                continue;
            const std::size_t textLength = p[5 + itemsLength];
            if (6 + itemsLength + textLength > n)
                continue;
            const std::string language = Language(p + 1);
            const std::string more = DecodeDvbText(p + 6 + itemsLength, textLength);
            auto it = std::find_if(ev.Texts.begin(), ev.Texts.end(),
                                   [&](const TSEventText& t) { return t.Language == language; });
            if (it == ev.Texts.end())
            {
                ev.Texts.push_back({language, "", ""});
                it = ev.Texts.end() - 1;
            }
            // The extended text follows the short description after a blank; its parts in
            // successive descriptors continue one another directly, as broadcast.
            const bool first = std::find(extendedLanguages.begin(), extendedLanguages.end(), language) ==
                               extendedLanguages.end();
            if (first)
            {
                extendedLanguages.push_back(language);
                if (!more.empty() && !it->Description.empty())
                    it->Description += ' ';
            }
            it->Description += more;
        }
    }
    return ev;
}

// Service type, provider and name of a service descriptor; false when it is malformed.
bool ReadServiceDescriptor(const dvbpsi_descriptor_t& d, TSService& s)
{
    const uint8_t* p = d.p_data;
    const std::size_t n = d.i_length;
    if (!p || n < 3)
        return false;
    const std::size_t providerLength = p[1];
    if (2 + providerLength + 1 > n)
        return false;
    const std::size_t nameLength = p[2 + providerLength];
    if (3 + providerLength + nameLength > n)
        return false;
    s.Type = p[0];
    s.Provider = DecodeDvbText(p + 2, providerLength);
    s.Name = DecodeDvbText(p + 3 + providerLength, nameLength);
    s.Described = true;
    return true;
}
} // namespace

// A demultiplexing handle of one of the fixed information PIDs, with its count of sub-tables.
struct TSTableCollector::SiDecoder
{
    TSTableCollector* Owner = nullptr;
    int Pid = 0;
    Handle H{nullptr, dvbpsi_delete};
    std::size_t Subtables = 0;
};

struct TSTableCollector::PmtDecoder
{
    TSTableCollector* Owner = nullptr;
    int Program = 0;
    int Pid = 0;
    Handle H{nullptr, dvbpsi_delete};
};

TSTableCollector::TSTableCollector() : FPat(nullptr, dvbpsi_delete)
{
    Start();
}

TSTableCollector::~TSTableCollector()
{
    Stop();
}

TSTableCollector::Handle TSTableCollector::NewHandle()
{
    Handle h(dvbpsi_new(CountError, DVBPSI_MSG_ERROR), dvbpsi_delete);
    if (h)
        h->p_sys = &FTableErrors;
    return h;
}

void TSTableCollector::Start()
{
    FPidRole.fill(RoleNone);
    FPat = NewHandle();
    if (FPat && dvbpsi_pat_attach(FPat.get(), OnPat, this))
        FPidRole[mpeg::PidPat] = RolePat;
    for (int pid : {mpeg::PidNit, mpeg::PidSdt, mpeg::PidEit, mpeg::PidTdt, mpeg::PidPsip})
    {
        auto d = std::make_unique<SiDecoder>();
        d->Owner = this;
        d->Pid = pid;
        d->H = NewHandle();
        if (!d->H || !dvbpsi_AttachDemux(d->H.get(), OnNewSubtable, d.get()))
            continue;
        FPidRole[static_cast<std::size_t>(pid)] = RoleSi;
        FSiDecoders.push_back(std::move(d));
    }
}

void TSTableCollector::Stop()
{
    for (auto& d : FPmtDecoders)
        dvbpsi_pmt_detach(d->H.get());
    FPmtDecoders.clear();
    FPmtByPid.clear();
    for (auto& d : FSiDecoders)
        dvbpsi_DetachDemux(d->H.get());
    FSiDecoders.clear();
    if (FPat)
        dvbpsi_pat_detach(FPat.get());
    FPat.reset();
    FScheduleParts.clear();
    FPidRole.fill(RoleNone);
}

void TSTableCollector::Reset()
{
    Stop();
    {
        std::lock_guard lock(FLock);
        FTables = TSTables{};
    }
    FTableErrors = 0;
    FRefusedTables = 0;
    Start();
}

void TSTableCollector::Push(int pid, const uint8_t* packet)
{
    // libdvbpsi takes a non-const pointer but only reads the packet.
    uint8_t* data = const_cast<uint8_t*>(packet);
    switch (FPidRole[static_cast<std::size_t>(pid & mpeg::MaxPid)])
    {
    case RolePat:
        dvbpsi_packet_push(FPat.get(), data);
        break;
    case RolePmt:
        if (auto it = FPmtByPid.find(pid); it != FPmtByPid.end())
            for (PmtDecoder* d : it->second)
                dvbpsi_packet_push(d->H.get(), data);
        break;
    case RoleSi:
        for (auto& d : FSiDecoders)
            if (d->Pid == pid)
                dvbpsi_packet_push(d->H.get(), data);
        break;
    case RoleNone:
        break;
    }
}

void TSTableCollector::OnPat(void* self, dvbpsi_pat_t* pat)
{
    auto* c = static_cast<TSTableCollector*>(self);
    std::vector<std::pair<int, int>> programs; // number, PMT PID
    for (dvbpsi_pat_program_t* p = pat->p_first_program; p; p = p->p_next)
    {
        if (p->i_number == 0)
            continue; // the network information PID
        if (std::any_of(programs.begin(), programs.end(), [&](auto& q) { return q.first == p->i_number; }))
            continue;
        if (programs.size() >= MaxPrograms)
        {
            ++c->FRefusedTables;
            continue;
        }
        programs.emplace_back(p->i_number, p->i_pid);
    }
    const int tsid = pat->i_ts_id;
    dvbpsi_pat_delete(pat);

    {
        std::lock_guard lock(c->FLock);
        std::vector<TSProgram> next;
        for (auto [number, pid] : programs)
        {
            const TSProgram* old = c->FTables.FindProgram(number);
            if (old && old->PmtPid == pid)
                next.push_back(*old);
            else
            {
                TSProgram p;
                p.Number = number;
                p.PmtPid = pid;
                next.push_back(p);
            }
        }
        c->FTables.PatReceived = true;
        c->FTables.TransportStreamId = tsid;
        c->FTables.Programs = std::move(next);
    }
    c->FollowPrograms(programs);
}

// Keeps one program-map decoder per program of the association table.
void TSTableCollector::FollowPrograms(const std::vector<std::pair<int, int>>& programs)
{
    std::vector<std::unique_ptr<PmtDecoder>> kept;
    for (auto& d : FPmtDecoders)
    {
        const bool still = std::any_of(programs.begin(), programs.end(),
                                       [&](auto& p) { return p.first == d->Program && p.second == d->Pid; });
        if (still)
            kept.push_back(std::move(d));
        else
            dvbpsi_pmt_detach(d->H.get());
    }
    for (const auto& program : programs)
    {
        const int number = program.first;
        const int pid = program.second;
        const bool have = std::any_of(kept.begin(), kept.end(),
                                      [&](auto& d) { return d->Program == number && d->Pid == pid; });
        if (have || pid == mpeg::PidPat || FPidRole[static_cast<std::size_t>(pid)] == RolePat ||
            FPidRole[static_cast<std::size_t>(pid)] == RoleSi)
            continue;
        auto d = std::make_unique<PmtDecoder>();
        d->Owner = this;
        d->Program = number;
        d->Pid = pid;
        d->H = NewHandle();
        if (!d->H || !dvbpsi_pmt_attach(d->H.get(), static_cast<uint16_t>(number), OnPmt, d.get()))
            continue;
        kept.push_back(std::move(d));
    }
    // The decoders being replaced may be pushing right now (a PAT inside a PMT PID cannot
    // happen: PID 0 is never a PMT PID), so swapping the lists here is safe.
    for (auto& [pid, list] : FPmtByPid)
        if (FPidRole[static_cast<std::size_t>(pid)] == RolePmt)
            FPidRole[static_cast<std::size_t>(pid)] = RoleNone;
    FPmtByPid.clear();
    FPmtDecoders = std::move(kept);
    for (auto& d : FPmtDecoders)
    {
        FPmtByPid[d->Pid].push_back(d.get());
        FPidRole[static_cast<std::size_t>(d->Pid)] = RolePmt;
    }
}

void TSTableCollector::OnPmt(void* decoder, dvbpsi_pmt_t* pmt)
{
    auto* d = static_cast<PmtDecoder*>(decoder);
    TSTableCollector* c = d->Owner;
    TSProgram read;
    read.Number = pmt->i_program_number;
    read.PmtPid = d->Pid;
    read.MapReceived = true;
    read.PcrPid = pmt->i_pcr_pid;
    read.HasCaDescriptor = HasDescriptor(pmt->p_first_descriptor, mpeg::DescCa);
    for (dvbpsi_pmt_es_t* es = pmt->p_first_es; es; es = es->p_next)
    {
        TSElementaryStream s;
        s.StreamType = es->i_type;
        s.Kind = StreamKind(*es);
        s.Pid = es->i_pid;
        for (const dvbpsi_descriptor_t* dd = es->p_first_descriptor; dd; dd = dd->p_next)
            if ((dd->i_tag == mpeg::DescLanguage || dd->i_tag == mpeg::DescTeletext) && dd->p_data &&
                dd->i_length >= 3 && s.Language.empty())
                s.Language = Language(dd->p_data);
        if (HasDescriptor(es->p_first_descriptor, mpeg::DescCa))
            read.HasCaDescriptor = true;
        read.Streams.push_back(std::move(s));
    }
    dvbpsi_pmt_delete(pmt);

    std::lock_guard lock(c->FLock);
    for (TSProgram& p : c->FTables.Programs)
        if (p.Number == read.Number && p.PmtPid == read.PmtPid)
            p = std::move(read);
}

void TSTableCollector::OnNewSubtable(dvbpsi_t* handle, uint8_t tableId, uint16_t extension, void* decoder)
{
    auto* d = static_cast<SiDecoder*>(decoder);
    TSTableCollector* c = d->Owner;
    bool wanted = false;
    switch (d->Pid)
    {
    case mpeg::PidNit: wanted = tableId == mpeg::TableNitActual; break;
    case mpeg::PidSdt: wanted = tableId == mpeg::TableSdtActual || tableId == mpeg::TableSdtOther; break;
    case mpeg::PidEit:
        wanted = tableId == mpeg::TableEitPresentFollowing ||
                 (tableId >= mpeg::TableEitScheduleFirst && tableId <= mpeg::TableEitScheduleLast);
        break;
    case mpeg::PidTdt: wanted = tableId == mpeg::TableTdt || tableId == mpeg::TableTot; break;
    case mpeg::PidPsip:
        wanted = tableId == mpeg::TableMgt || tableId == mpeg::TableTvct || tableId == mpeg::TableCvct;
        break;
    default: break;
    }
    if (!wanted)
        return;
    if (d->Subtables >= MaxSubtablesPerPid)
    {
        ++c->FRefusedTables;
        return;
    }
    bool attached = false;
    switch (tableId)
    {
    case mpeg::TableNitActual: attached = dvbpsi_nit_attach(handle, tableId, extension, OnNit, c); break;
    case mpeg::TableSdtActual:
    case mpeg::TableSdtOther: attached = dvbpsi_sdt_attach(handle, tableId, extension, OnSdt, c); break;
    case mpeg::TableTdt:
    case mpeg::TableTot: attached = dvbpsi_tot_attach(handle, tableId, extension, OnTot, c); break;
    case mpeg::TableMgt: attached = dvbpsi_atsc_AttachMGT(handle, tableId, extension, OnMgt, c); break;
    case mpeg::TableTvct:
    case mpeg::TableCvct: attached = dvbpsi_atsc_AttachVCT(handle, tableId, extension, OnVct, c); break;
    default: attached = dvbpsi_eit_attach(handle, tableId, extension, OnEit, c); break;
    }
    if (attached)
        ++d->Subtables;
}

void TSTableCollector::OnSdt(void* self, dvbpsi_sdt_t* sdt)
{
    auto* c = static_cast<TSTableCollector*>(self);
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
        for (const dvbpsi_descriptor_t* d = s->p_first_descriptor; d; d = d->p_next)
            if (d->i_tag == mpeg::DescService && !service.Described)
                ReadServiceDescriptor(*d, service);
        table.Services[service.Id] = std::move(service);
    }
    const bool actual = sdt->i_table_id == mpeg::TableSdtActual;
    dvbpsi_sdt_delete(sdt);

    std::lock_guard lock(c->FLock);
    if (actual)
    {
        c->FTables.SdtActual = std::move(table);
        c->FTables.SdtActualReceived = true;
    }
    else if (c->FTables.SdtOther.size() < MaxSubtablesPerPid || c->FTables.SdtOther.count(table.TransportStreamId))
        c->FTables.SdtOther[table.TransportStreamId] = std::move(table);
}

void TSTableCollector::OnNit(void* self, dvbpsi_nit_t* nit)
{
    auto* c = static_cast<TSTableCollector*>(self);
    std::string name;
    for (const dvbpsi_descriptor_t* d = nit->p_first_descriptor; d; d = d->p_next)
        if (d->i_tag == mpeg::DescNetworkName && d->p_data)
            name = DecodeDvbText(d->p_data, d->i_length);
    std::vector<TSNetworkStream> streams;
    for (dvbpsi_nit_ts_t* ts = nit->p_first_ts; ts; ts = ts->p_next)
        streams.push_back({ts->i_ts_id, ts->i_orig_network_id});
    const int networkId = nit->i_network_id;
    dvbpsi_nit_delete(nit);

    std::lock_guard lock(c->FLock);
    c->FTables.NitReceived = true;
    c->FTables.NetworkId = networkId;
    c->FTables.NetworkName = std::move(name);
    c->FTables.NetworkStreams = std::move(streams);
}

void TSTableCollector::OnEit(void* self, dvbpsi_eit_t* eit)
{
    auto* c = static_cast<TSTableCollector*>(self);
    std::vector<TSEvent> events;
    for (dvbpsi_eit_event_t* e = eit->p_first_event; e; e = e->p_next)
        events.push_back(ReadEvent(*e));
    const int tableId = eit->i_table_id;
    const int service = eit->i_extension;
    TSEventTable table;
    table.TransportStreamId = eit->i_ts_id;
    table.OriginalNetworkId = eit->i_network_id;
    dvbpsi_eit_delete(eit);

    if (tableId == mpeg::TableEitPresentFollowing)
    {
        table.TableId = mpeg::TableEitPresentFollowing;
        table.Events = std::move(events);
    }
    else
    {
        // The schedule of a service spans several table ids: merge them, in time order, each
        // event once.
        auto& parts = c->FScheduleParts[service];
        parts[tableId] = std::move(events);
        table.TableId = mpeg::TableEitScheduleFirst;
        for (auto& [id, part] : parts)
            table.Events.insert(table.Events.end(), part.begin(), part.end());
        std::stable_sort(table.Events.begin(), table.Events.end(),
                         [](const TSEvent& a, const TSEvent& b) { return a.StartUnix < b.StartUnix; });
        auto last = std::unique(table.Events.begin(), table.Events.end(), [](const TSEvent& a, const TSEvent& b) {
            return a.EventId == b.EventId && a.StartUnix == b.StartUnix;
        });
        table.Events.erase(last, table.Events.end());
    }

    std::lock_guard lock(c->FLock);
    auto& target = tableId == mpeg::TableEitPresentFollowing ? c->FTables.PresentFollowing : c->FTables.Schedule;
    target[service] = std::move(table);
}

void TSTableCollector::OnTot(void* self, dvbpsi_tot_t* tot)
{
    auto* c = static_cast<TSTableCollector*>(self);
    const int64_t utc = DvbUtc(tot->i_utc_time);
    dvbpsi_tot_delete(tot);
    std::lock_guard lock(c->FLock);
    c->FTables.UtcTimeUnix = utc;
}

void TSTableCollector::OnMgt(void* self, dvbpsi_atsc_mgt_t* mgt)
{
    auto* c = static_cast<TSTableCollector*>(self);
    std::vector<int> pids;
    for (dvbpsi_atsc_mgt_table_t* t = mgt->p_first_table; t; t = t->p_next)
        pids.push_back(t->i_table_type_pid);
    dvbpsi_atsc_DeleteMGT(mgt);
    std::lock_guard lock(c->FLock);
    c->FTables.MgtReceived = true;
    c->FTables.MgtTablePids = std::move(pids);
}

void TSTableCollector::OnVct(void* self, dvbpsi_atsc_vct_t* vct)
{
    auto* c = static_cast<TSTableCollector*>(self);
    std::vector<TSChannel> channels;
    for (dvbpsi_atsc_vct_channel_t* ch = vct->p_first_channel; ch; ch = ch->p_next)
    {
        TSChannel channel;
        channel.Name = DecodeUtf16Be(ch->i_short_name, sizeof ch->i_short_name);
        channel.Major = ch->i_major_number;
        channel.Minor = ch->i_minor_number;
        channel.ProgramNumber = ch->i_program_number;
        channel.ServiceType = ch->i_service_type;
        channel.AccessControlled = ch->b_access_controlled;
        for (const dvbpsi_descriptor_t* d = ch->p_first_descriptor; d; d = d->p_next)
            if (d->i_tag == mpeg::DescServiceLocation && d->p_data && d->i_length >= 2)
            {
                channel.PcrPid = ((d->p_data[0] & 0x1F) << 8) | d->p_data[1];
                break;
            }
        channels.push_back(std::move(channel));
    }
    const bool cable = vct->i_table_id == mpeg::TableCvct;
    dvbpsi_atsc_DeleteVCT(vct);
    std::lock_guard lock(c->FLock);
    c->FTables.VctReceived = true;
    c->FTables.CableVct = cable;
    c->FTables.Channels = std::move(channels);
}
} // namespace media
