// The tables of generated multiplexes read back with libdvbpsi's decoders match the description:
// services, providers, scrambling, network, programme guide in two languages, time; ATSC channels.
#include <gtest/gtest.h>

#include "TableDecoder.h"
#include "broadcast/BroadcastDescription.h"
#include "broadcast/MultiplexSource.h"

using namespace broadcast;
using namespace testing_support;

namespace
{
std::shared_ptr<const Air> LoadAir()
{
    return std::make_shared<const Air>(BroadcastDescription::LoadFile(BroadcastDescription::DefaultPath()).Air());
}

// Today at 12:02:30 UTC: programmes change on whole minutes counted from midnight, so the 2.3 s
// generated from half a minute past one cross no change and the present event stays the one at the start.
std::chrono::system_clock::time_point MiddayStart()
{
    using namespace std::chrono;
    return floor<days>(system_clock::now()) + hours(12) + minutes(2) + seconds(30);
}
} // namespace

TEST(PsiTablesTest, DvbTablesMatchTheDescription)
{
    auto air = LoadAir();
    int extendedSeen = 0; // long descriptions read back, over all multiplexes
    for (const MultiplexInfo& m : air->Info().Multiplexes)
    {
        if (m.Std == Standard::ATSC || !m.Locks || m.Services.size() < 3)
            continue;
        SCOPED_TRACE(m.NetworkName + " " + std::to_string(m.FrequencyKHz));
        const auto start = MiddayStart();
        MultiplexSource source(air, m, start);
        // libdvbpsi completes a table when its last section comes round the second time: two cycles.
        const Seen seen = DecodeTables(source.Generate(2.3));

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
                    // The long text comes whole out of its extended descriptors, numbered in turn.
                    if (t.ExtendedDescription.empty())
                    {
                        EXPECT_FALSE(events[i].Extended.count(t.Language));
                        continue;
                    }
                    EXPECT_EQ(events[i].Extended.at(t.Language), t.ExtendedDescription);
                    EXPECT_GE(events[i].ExtendedCount.at(t.Language), t.ExtendedDescription.size() > 249 ? 2 : 1);
                    ++extendedSeen;
                }
            }
        }
        // TDT and TOT carry the time of day of the stream.
        ASSERT_GE(seen.Times.size(), 2u);
        EXPECT_NEAR(static_cast<double>(seen.Times.front()), static_cast<double>(nowUnix), 1.0);
    }
    EXPECT_GT(extendedSeen, 0);
}

TEST(PsiTablesTest, AtscChannelTableMatchesTheDescription)
{
    auto air = LoadAir();
    for (const MultiplexInfo& m : air->Info().Multiplexes)
    {
        if (m.Std != Standard::ATSC || !m.Locks)
            continue;
        MultiplexSource source(air, m, std::chrono::system_clock::now());
        const Seen seen = DecodeTables(source.Generate(0.5));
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
