// The tables of generated multiplexes read back with libdvbpsi's decoders match the description:
// services, providers, scrambling, network, programme guide in two languages, time; ATSC channels.
#include <gtest/gtest.h>

#include <map>

extern "C" {
#include <dvbpsi/dvbpsi.h>
#include <dvbpsi/psi.h>
#include <dvbpsi/descriptor.h>
#include <dvbpsi/demux.h>
#include <dvbpsi/sdt.h>
#include <dvbpsi/nit.h>
#include <dvbpsi/eit.h>
#include <dvbpsi/tot.h>
#include <dvbpsi/atsc_vct.h>
#include <dvbpsi/dr_40.h>
#include <dvbpsi/dr_48.h>
#include <dvbpsi/dr_4d.h>
}

#include "broadcast/BroadcastDescription.h"
#include "broadcast/MultiplexSource.h"

using namespace broadcast;

namespace
{
struct ServiceSeen
{
    std::string Name, Provider;
    int Type = 0;
    bool FreeCa = false;
};
struct EventSeen
{
    int64_t StartUnix = 0;
    int DurationSeconds = 0;
    std::map<std::string, std::pair<std::string, std::string>> Texts; // language -> title, text
};
struct ChannelSeen
{
    std::string Name;
    int Major = 0, Minor = 0, Program = 0, Type = 0;
    bool Scrambled = false;
};

// What the decoders delivered.
struct Seen
{
    std::map<int, std::map<int, ServiceSeen>> Sdt; // table id 0x42/0x46 keyed: tsid -> services
    std::string NetworkName;
    std::vector<int> NetworkStreams;
    std::map<int, std::vector<EventSeen>> PresentFollowing; // service -> events
    std::map<int, std::vector<EventSeen>> Schedule;
    std::vector<int64_t> Times;
    std::vector<ChannelSeen> Channels;
};

int64_t DvbTime(uint64_t raw)
{
    const auto mjd = static_cast<int64_t>(raw >> 24);
    auto bcd = [](unsigned v) { return static_cast<int>((v >> 4) * 10 + (v & 0xF)); };
    return (mjd - 40587) * 86400 + bcd((raw >> 16) & 0xFF) * 3600 + bcd((raw >> 8) & 0xFF) * 60 + bcd(raw & 0xFF);
}

std::string DvbString(const uint8_t* bytes, int length)
{
    std::string s(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
    if (!s.empty() && s[0] == 0x15)
        s.erase(0, 1);
    return s;
}

EventSeen ReadEvent(dvbpsi_eit_event_t* e)
{
    EventSeen ev;
    ev.StartUnix = DvbTime(e->i_start_time);
    const auto d = static_cast<int>(DvbTime(e->i_duration) + int64_t{40587} * 86400); // BCD hh:mm:ss only
    ev.DurationSeconds = d;
    for (dvbpsi_descriptor_t* d2 = e->p_first_descriptor; d2; d2 = d2->p_next)
        if (d2->i_tag == 0x4D)
            if (dvbpsi_short_event_dr_t* se = dvbpsi_DecodeShortEventDr(d2))
                ev.Texts[std::string(reinterpret_cast<char*>(se->i_iso_639_code), 3)] = {
                    DvbString(se->i_event_name, se->i_event_name_length), DvbString(se->i_text, se->i_text_length)};
    return ev;
}

void OnSdt(void* data, dvbpsi_sdt_t* sdt)
{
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
    seen->NetworkStreams.clear();
    for (dvbpsi_nit_ts_t* ts = nit->p_first_ts; ts; ts = ts->p_next)
        seen->NetworkStreams.push_back(ts->i_ts_id);
    dvbpsi_nit_delete(nit);
}

void OnEit(void* data, dvbpsi_eit_t* eit)
{
    auto* seen = static_cast<Seen*>(data);
    auto& target = eit->i_table_id == 0x4E ? seen->PresentFollowing[eit->i_extension] : seen->Schedule[eit->i_extension];
    target.clear();
    for (dvbpsi_eit_event_t* e = eit->p_first_event; e; e = e->p_next)
        target.push_back(ReadEvent(e));
    dvbpsi_eit_delete(eit);
}

void OnTot(void* data, dvbpsi_tot_t* tot)
{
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

void OnNewTable(dvbpsi_t* h, uint8_t table, uint16_t extension, void* data)
{
    switch (table)
    {
    case 0x42:
    case 0x46: dvbpsi_sdt_attach(h, table, extension, OnSdt, data); break;
    case 0x40: dvbpsi_nit_attach(h, table, extension, OnNit, data); break;
    case 0x4E:
    case 0x50: dvbpsi_eit_attach(h, table, extension, OnEit, data); break;
    case 0x70:
    case 0x73: dvbpsi_tot_attach(h, table, extension, OnTot, data); break;
    case 0xC8: dvbpsi_atsc_AttachVCT(h, table, extension, OnVct, data); break;
    default: break;
    }
}

Seen Decode(const std::vector<uint8_t>& ts)
{
    Seen seen;
    std::map<int, dvbpsi_t*> handles;
    for (int pid : {0x10, 0x11, 0x12, 0x14, 0x1FFB})
    {
        dvbpsi_t* h = dvbpsi_new(getenv("PSIDEBUG") ? +[](dvbpsi_t*, const dvbpsi_msg_level_t, const char* m) { fprintf(stderr, "%s\n", m); } : nullptr, getenv("PSIDEBUG") ? DVBPSI_MSG_DEBUG : DVBPSI_MSG_NONE);
        dvbpsi_AttachDemux(h, OnNewTable, &seen);
        handles[pid] = h;
    }
    for (std::size_t at = 0; at + 188 <= ts.size(); at += 188)
    {
        const int pid = (ts[at + 1] & 0x1F) << 8 | ts[at + 2];
        if (auto it = handles.find(pid); it != handles.end())
            dvbpsi_packet_push(it->second, const_cast<uint8_t*>(&ts[at]));
    }
    for (auto& [pid, h] : handles)
    {
        dvbpsi_DetachDemux(h);
        dvbpsi_delete(h);
    }
    return seen;
}

std::shared_ptr<const Air> LoadAir()
{
    return std::make_shared<const Air>(BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Air());
}
} // namespace

TEST(PsiTablesTest, DvbTablesMatchTheDescription)
{
    auto air = LoadAir();
    for (const MultiplexInfo& m : air->Info().Multiplexes)
    {
        if (m.Std == Standard::ATSC || !m.Locks || m.Services.size() < 3)
            continue;
        SCOPED_TRACE(m.NetworkName + " " + std::to_string(m.FrequencyKHz));
        const auto start = std::chrono::system_clock::now();
        MultiplexSource source(air, m, start);
        // libdvbpsi completes a table when its last section comes round the second time: two cycles.
        const Seen seen = Decode(source.Generate(2.3));

        // SDT actual: every service with name, provider, type and scrambling.
        ASSERT_TRUE(seen.Sdt.count(m.TransportStreamId));
        const auto& services = seen.Sdt.at(m.TransportStreamId);
        ASSERT_EQ(services.size(), m.Services.size());
        for (const ServiceInfo& s : m.Services)
        {
            const ServiceSeen& got = services.at(s.ServiceId);
            EXPECT_EQ(got.Name, s.Name);
            EXPECT_EQ(got.Provider, s.Provider);
            EXPECT_EQ(got.FreeCa, s.Scrambled);
            EXPECT_EQ(got.Type, s.Kind == ServiceKind::Television ? 1 : s.Kind == ServiceKind::Radio ? 2 : 12);
        }
        // SDT other and NIT name the other multiplexes of the network.
        const auto others = air->SameNetwork(m);
        EXPECT_EQ(seen.Sdt.size(), 1 + others.size());
        EXPECT_EQ(seen.NetworkName, m.NetworkName);
        EXPECT_EQ(seen.NetworkStreams.size(), 1 + others.size());

        // Programme guide: present event runs now; the schedule holds every event of the days.
        const int64_t nowUnix = std::chrono::duration_cast<std::chrono::seconds>(start.time_since_epoch()).count();
        for (const ServiceInfo& s : m.Services)
        {
            SCOPED_TRACE(s.Name);
            const ScheduleInfo* schedule = air->FindSchedule(s.Schedule);
            if (!schedule)
            {
                ASSERT_TRUE(seen.PresentFollowing.count(s.ServiceId)); // the table is there, empty
                EXPECT_TRUE(seen.PresentFollowing.at(s.ServiceId).empty());
                EXPECT_FALSE(seen.Schedule.count(s.ServiceId));
                continue;
            }
            const auto& pf = seen.PresentFollowing.at(s.ServiceId);
            ASSERT_EQ(pf.size(), 2u);
            EXPECT_LE(pf[0].StartUnix, nowUnix);
            EXPECT_GT(pf[0].StartUnix + pf[0].DurationSeconds, nowUnix);
            EXPECT_EQ(pf[1].StartUnix, pf[0].StartUnix + pf[0].DurationSeconds);

            const auto& events = seen.Schedule.at(s.ServiceId);
            ASSERT_EQ(events.size(), static_cast<std::size_t>(schedule->Days * 1440 / schedule->DurationMinutes));
            const int64_t midnight = nowUnix - nowUnix % 86400;
            for (std::size_t i = 0; i < events.size(); i += 7)
            {
                EXPECT_EQ(events[i].StartUnix, midnight + static_cast<int64_t>(i) * schedule->DurationMinutes * 60);
                EXPECT_EQ(events[i].DurationSeconds, schedule->DurationMinutes * 60);
                const auto& programme = schedule->Programmes[i % schedule->Programmes.size()];
                ASSERT_EQ(events[i].Texts.size(), programme.size());
                for (const ProgrammeText& t : programme)
                {
                    EXPECT_EQ(events[i].Texts.at(t.Language).first, t.Title);
                    EXPECT_EQ(events[i].Texts.at(t.Language).second, t.Description);
                }
            }
        }
        // TDT and TOT carry the time of day of the stream.
        ASSERT_GE(seen.Times.size(), 2u);
        EXPECT_NEAR(static_cast<double>(seen.Times.front()), static_cast<double>(nowUnix), 1.0);
    }
}

TEST(PsiTablesTest, AtscChannelTableMatchesTheDescription)
{
    auto air = LoadAir();
    for (const MultiplexInfo& m : air->Info().Multiplexes)
    {
        if (m.Std != Standard::ATSC || !m.Locks)
            continue;
        MultiplexSource source(air, m, std::chrono::system_clock::now());
        const Seen seen = Decode(source.Generate(0.5));
        ASSERT_EQ(seen.Channels.size(), m.Services.size());
        for (std::size_t i = 0; i < m.Services.size(); ++i)
        {
            const ServiceInfo& s = m.Services[i];
            EXPECT_EQ(seen.Channels[i].Name, s.Name.substr(0, 7));
            EXPECT_EQ(seen.Channels[i].Major, s.MajorChannel);
            EXPECT_EQ(seen.Channels[i].Minor, s.MinorChannel);
            EXPECT_EQ(seen.Channels[i].Program, s.ServiceId);
            EXPECT_EQ(seen.Channels[i].Scrambled, s.Scrambled);
            EXPECT_EQ(seen.Channels[i].Type, s.Kind == ServiceKind::Television ? 2 : 3);
        }
    }
}
