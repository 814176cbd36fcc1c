/*
 * Walks a transport stream held in memory packet by packet and lets libdvbpsi rebuild its tables
 * into one Seen. Each table PID has a demultiplexing handle; when a new table turns up there,
 * OnNewTable attaches the decoder that fits its table id, while the PAT has a handle and decoder
 * of its own. A finished table comes back through a callback, which copies the wanted fields into
 * the Seen behind the data pointer and then deletes the table. The callbacks run inside
 * dvbpsi_packet_push, so the result is filled by the time the packet loop ends.
 */
#include "TableDecoder.h"

#include <cstdio>
#include <cstdlib>

#include <map>

extern "C" {
// libdvbpsi's headers need the base types first, in this order.
// clang-format off
#include <dvbpsi/dvbpsi.h>
#include <dvbpsi/psi.h>
#include <dvbpsi/descriptor.h>
#include <dvbpsi/demux.h>
#include <dvbpsi/pat.h>
#include <dvbpsi/sdt.h>
#include <dvbpsi/nit.h>
#include <dvbpsi/eit.h>
#include <dvbpsi/tot.h>
#include <dvbpsi/atsc_vct.h>
#include <dvbpsi/dr_40.h>
#include <dvbpsi/dr_48.h>
#include <dvbpsi/dr_4d.h>
#include <dvbpsi/dr_4e.h>
// clang-format on
}

namespace testing_support
{
namespace
{
// Turns a 40-bit DVB time into Unix seconds: the upper 16 bits are a Modified Julian Date, the
// lower 24 are hh:mm:ss in BCD, and day 40587 is 1 January 1970. For 0xC079124500 that is day
// 49273, so 8686 days and 45900 seconds, giving 750516300.
int64_t DvbTime(uint64_t raw)
{
    const auto mjd = static_cast<int64_t>(raw >> 24);
    auto bcd = [](unsigned v) { return static_cast<int>((v >> 4) * 10 + (v & 0xF)); };
    return (mjd - 40587) * 86400 + bcd((raw >> 16) & 0xFF) * 3600 + bcd((raw >> 8) & 0xFF) * 60 + bcd(raw & 0xFF);
}

std::string DvbString(const uint8_t* bytes, int length)
{
    std::string s(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    // A leading 0x15 is the DVB marker for UTF-8 text, not part of the string; other leading bytes
    // stay in.
    if (!s.empty() && s[0] == 0x15)
        s.erase(0, 1);
    return s;
}

EventSeen ReadEvent(dvbpsi_eit_event_t* e)
{
    EventSeen ev;
    ev.StartUnix = DvbTime(e->i_start_time);
    // With no date bits DvbTime counts from day 0 and returns a large negative number, so the
    // 40587 days are added back: 0x013000 gives 5400.
    const auto d = static_cast<int>(DvbTime(e->i_duration) + int64_t{40587} * 86400); // BCD hh:mm:ss only
    ev.DurationSeconds = d;
    for (dvbpsi_descriptor_t* d2 = e->p_first_descriptor; d2; d2 = d2->p_next)
        if (d2->i_tag == 0x4D)
            if (dvbpsi_short_event_dr_t* se = dvbpsi_DecodeShortEventDr(d2))
                ev.Texts[std::string(reinterpret_cast<char*>(se->i_iso_639_code), 3)] = {
                    DvbString(se->i_event_name, se->i_event_name_length), DvbString(se->i_text, se->i_text_length)};
    for (dvbpsi_descriptor_t* d2 = e->p_first_descriptor; d2; d2 = d2->p_next)
        if (d2->i_tag == 0x4E)
            if (dvbpsi_extended_event_dr_t* x = dvbpsi_DecodeExtendedEventDr(d2))
            {
                const std::string language(reinterpret_cast<char*>(x->i_iso_639_code), 3);
                int& count = ev.ExtendedCount[language];
                // The count doubles as the next number expected: 0, 1, 2 take it to 3, whereas 0
                // followed by 2 makes it -1, and it then stays -1 for that language.
                count = (count >= 0 && x->i_descriptor_number == count) ? count + 1 : -1;
                if (x->i_descriptor_number == x->i_last_descriptor_number && count != x->i_last_descriptor_number + 1)
                    count = -1;
                ev.Extended[language] += DvbString(x->i_text, x->i_text_length);
            }
    return ev;
}

void OnSdt(void* data, dvbpsi_sdt_t* sdt)
{
    // The extension of an SDT is its transport stream id, which keeps the tables of different
    // multiplexes apart.
    auto& services = static_cast<Seen*>(data)->Sdt[sdt->i_extension];
    for (dvbpsi_sdt_service_t* s = sdt->p_first_service; s; s = s->p_next)
    {
        ServiceSeen& seen = services[s->i_service_id];
        seen.FreeCa = s->b_free_ca;
        for (dvbpsi_descriptor_t* d = s->p_first_descriptor; d; d = d->p_next)
            if (d->i_tag == 0x48)
                if (dvbpsi_service_dr_t* sd = dvbpsi_DecodeServiceDr(d))
                {
                    seen.Type = sd->i_service_type;
                    seen.Name = DvbString(sd->i_service_name, sd->i_service_name_length);
                    seen.Provider = DvbString(sd->i_service_provider_name, sd->i_service_provider_name_length);
                }
    }
    dvbpsi_sdt_delete(sdt);
}

void OnNit(void* data, dvbpsi_nit_t* nit)
{
    auto* seen = static_cast<Seen*>(data);
    for (dvbpsi_descriptor_t* d = nit->p_first_descriptor; d; d = d->p_next)
        if (d->i_tag == 0x40)
            if (dvbpsi_network_name_dr_t* n = dvbpsi_DecodeNetworkNameDr(d))
                seen->NetworkName = DvbString(n->i_name_byte, n->i_name_length);
    // Emptied first, so that a table delivered again replaces the list instead of doubling it.
    seen->NetworkStreams.clear();
    for (dvbpsi_nit_ts_t* ts = nit->p_first_ts; ts; ts = ts->p_next)
        seen->NetworkStreams.push_back(ts->i_ts_id);
    dvbpsi_nit_delete(nit);
}

void OnEit(void* data, dvbpsi_eit_t* eit)
{
    auto* seen = static_cast<Seen*>(data);
    // The lookup creates the service's entry even when the table has no events, so an empty table
    // can be told from one that never came.
    auto& target = eit->i_table_id == 0x4E ? seen->PresentFollowing[eit->i_extension]
                                           : seen->Schedule[eit->i_extension];
    target.clear();
    for (dvbpsi_eit_event_t* e = eit->p_first_event; e; e = e->p_next)
        target.push_back(ReadEvent(e));
    dvbpsi_eit_delete(eit);
}

void OnTot(void* data, dvbpsi_tot_t* tot)
{
    // TDT and TOT both end up here, so the times stand in the order in which the tables were
    // decoded.
    static_cast<Seen*>(data)->Times.push_back(DvbTime(tot->i_utc_time));
    dvbpsi_tot_delete(tot);
}

void OnVct(void* data, dvbpsi_atsc_vct_t* vct)
{
    auto* seen = static_cast<Seen*>(data);
    seen->Channels.clear();
    for (dvbpsi_atsc_vct_channel_t* c = vct->p_first_channel; c; c = c->p_next)
    {
        ChannelSeen ch;
        for (int i = 0; i < 7; ++i)
        {
            // The short name is seven big-endian 16-bit units, padded with zeros: 0x00 0x41
            // becomes 'A', and zero units are dropped.
            const int unit = c->i_short_name[2 * i] << 8 | c->i_short_name[2 * i + 1];
            if (unit)
                ch.Name.push_back(static_cast<char>(unit));
        }
        ch.Major = c->i_major_number;
        ch.Minor = c->i_minor_number;
        ch.Program = c->i_program_number;
        ch.Type = c->i_service_type;
        ch.Scrambled = c->b_access_controlled;
        seen->Channels.push_back(ch);
    }
    dvbpsi_atsc_DeleteVCT(vct);
}

void OnPat(void* data, dvbpsi_pat_t* pat)
{
    auto& programs = static_cast<Seen*>(data)->Programs;
    programs.clear();
    for (dvbpsi_pat_program_t* p = pat->p_first_program; p; p = p->p_next)
        if (p->i_number != 0)
            programs.push_back(p->i_number);
    dvbpsi_pat_delete(pat);
}

// The demultiplexer calls this for a table id and extension it has no decoder for yet, so each
// service's EIT gets a decoder of its own. Table ids not listed get none, and their sections are
// ignored.
void OnNewTable(dvbpsi_t* h, uint8_t table, uint16_t extension, void* data)
{
    switch (table)
    {
    case 0x42:
    case 0x46:
        dvbpsi_sdt_attach(h, table, extension, OnSdt, data);
        break;
    case 0x40:
        dvbpsi_nit_attach(h, table, extension, OnNit, data);
        break;
    case 0x4E:
    case 0x50:
        dvbpsi_eit_attach(h, table, extension, OnEit, data);
        break;
    case 0x70:
    case 0x73:
        dvbpsi_tot_attach(h, table, extension, OnTot, data);
        break;
    case 0xC8:
        dvbpsi_atsc_AttachVCT(h, table, extension, OnVct, data);
        break;
    default:
        break;
    }
}

} // namespace

Seen DecodeTables(const std::vector<uint8_t>& ts)
{
    Seen seen;
    std::map<int, dvbpsi_t*> handles;
    for (int pid : {0x10, 0x11, 0x12, 0x14, 0x1FFB})
    {
        // The unary plus makes the lambda a plain function pointer, without which the conditional
        // has no common type with nullptr.
        dvbpsi_t* h = dvbpsi_new(
            getenv("PSIDEBUG") ? +[](dvbpsi_t*, const dvbpsi_msg_level_t, const char* m) { fprintf(stderr, "%s\n", m); }
                               : nullptr,
            getenv("PSIDEBUG") ? DVBPSI_MSG_DEBUG : DVBPSI_MSG_NONE);
        dvbpsi_AttachDemux(h, OnNewTable, &seen);
        handles[pid] = h;
    }
    dvbpsi_t* pat = dvbpsi_new(nullptr, DVBPSI_MSG_NONE);
    dvbpsi_pat_attach(pat, OnPat, &seen);
    // A trailing piece shorter than 188 bytes is left out, and an empty stream gives an empty
    // Seen.
    for (std::size_t at = 0; at + 188 <= ts.size(); at += 188)
    {
        // The PID is 13 bits across two bytes; the mask removes the flags above it, so 0x5F 0xFB
        // gives 0x1FFB.
        const int pid = (ts[at + 1] & 0x1F) << 8 | ts[at + 2];
        if (auto it = handles.find(pid); it != handles.end())
            dvbpsi_packet_push(it->second, const_cast<uint8_t*>(&ts[at]));
        else if (pid == 0)
            dvbpsi_packet_push(pat, const_cast<uint8_t*>(&ts[at]));
    }
    // Decoders are detached before their handle is deleted, and all of this happens before
    // returning because they hold the address of the local Seen.
    dvbpsi_pat_detach(pat);
    dvbpsi_delete(pat);
    for (auto& [pid, h] : handles)
    {
        dvbpsi_DetachDemux(h);
        dvbpsi_delete(h);
    }
    return seen;
}
} // namespace testing_support
