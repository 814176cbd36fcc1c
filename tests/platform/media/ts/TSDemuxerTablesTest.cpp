// The demultiplexer reads back, through its COM interfaces, the tables the broadcast generator
// wrote: programs and their streams, services, providers, scrambling, network, the programme
// guide with its times and texts, and ATSC virtual channels.
#include <gtest/gtest.h>

#include "TSDemuxerTestSupport.h"
#include "broadcast/ProgrammeGuide.h"
#include "media/ts/TSTableCollector.h"

using namespace broadcast;
using namespace demuxtest;

namespace
{
// Generates broadcast streams from a known description, sends them through the receiving side and
// compares the tables read back with that description. Some tests go through the demultiplexer and
// its COM interfaces; others push packets straight into a TSTableCollector, which gives access to
// all the texts of an event and to the tables of other streams. CheckPrograms holds the program
// checks that the DVB and ATSC tests share. The expected guide comes from a ProgrammeGuide built
// with the schedule and start time of the stream, so both sides must use the same StartTime.
class TSDemuxerTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }
};

// The start of the generated streams in Unix seconds, the reference for the guide and for the
// received time.
int64_t StartUnix()
{
    return std::chrono::duration_cast<std::chrono::seconds>(StartTime().time_since_epoch()).count();
}

// The elementary streams a service's program map must list, in order: kind and PID.
std::vector<std::pair<LONG, LONG>> ExpectedStreams(const ServiceInfo& s)
{
    // CheckPrograms compares by index, so the order here is part of the expectation: video, then
    // the sound streams, then teletext. A video or teletext PID of 0 means that the service has no
    // such stream.
    std::vector<std::pair<LONG, LONG>> streams;
    if (s.VideoPid)
        streams.emplace_back(TS_STREAM_VIDEO, s.VideoPid);
    for (uint16_t pid : s.AudioPids)
        streams.emplace_back(TS_STREAM_AUDIO, pid);
    if (s.TeletextPid)
        streams.emplace_back(TS_STREAM_TELETEXT, s.TeletextPid);
    return streams;
}

// Compares the programs, their streams and their sound languages with the multiplex description. A
// failed ASSERT leaves only this helper; the calling test runs on.
void CheckPrograms(ITSDemuxer* demuxer, const MultiplexInfo& m)
{
    ComPtr<IPEGInfo> peg;
    ASSERT_EQ(demuxer->QueryInterface(IID_PPV_ARGS(&peg)), S_OK);
    VARIANT_BOOL complete = VARIANT_FALSE;
    peg->IsComplete(&complete);
    EXPECT_EQ(complete, VARIANT_TRUE);
    LONG value = 0;
    peg->GetTransportStreamId(&value);
    EXPECT_EQ(value, m.TransportStreamId);
    peg->GetProgramCount(&value);
    // Fatal, because the loop below pairs the programs with the services by position.
    ASSERT_EQ(value, static_cast<LONG>(m.Services.size()));
    for (std::size_t n = 0; n < m.Services.size(); ++n)
    {
        const ServiceInfo& s = m.Services[n];
        SCOPED_TRACE(s.Name);
        LONG id = 0, pid = 0;
        ASSERT_EQ(peg->GetProgramNumber(static_cast<LONG>(n), &id), S_OK);
        EXPECT_EQ(id, s.ServiceId);
        // The program's number and map PID are asked for by position; the calls after this take
        // the program number instead.
        peg->GetPmtPid(static_cast<LONG>(n), &pid);
        EXPECT_EQ(pid, s.PmtPid);
        peg->IsProgramComplete(id, &complete);
        EXPECT_EQ(complete, VARIANT_TRUE);
        peg->GetPcrPid(id, &pid);
        EXPECT_EQ(pid, s.PcrPid);

        const auto expected = ExpectedStreams(s);
        LONG count = 0;
        peg->GetStreamCount(id, &count);
        // Fatal, because the loop indexes expected up to the count that was read.
        ASSERT_EQ(count, static_cast<LONG>(expected.size()));
        for (LONG i = 0; i < count; ++i)
        {
            LONG kind = 0;
            peg->GetStreamType(id, i, &kind);
            peg->GetStreamPid(id, i, &pid);
            EXPECT_EQ(std::make_pair(kind, pid), expected[static_cast<std::size_t>(i)]);
        }
        // Sound streams have an index of their own that starts at 0, apart from the stream index
        // above: with video first, stream 1 is sound stream 0.
        peg->GetAudioStreamCount(id, &count);
        ASSERT_EQ(count, static_cast<LONG>(s.Languages.size()));
        for (LONG a = 0; a < count; ++a)
        {
            BSTR name = nullptr;
            ASSERT_EQ(peg->GetAudioStreamName(id, a, &name), S_OK);
            EXPECT_EQ(Text(name), s.Languages[static_cast<std::size_t>(a)]);
        }
    }
    // Indexes and numbers outside the tables are refused, the out values zeroed.
    LONG id = 99;
    // The first index past the end. The 99 set before shows that a refused call really writes 0.
    EXPECT_EQ(peg->GetProgramNumber(static_cast<LONG>(m.Services.size()), &id), E_INVALIDARG);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(peg->GetProgramNumber(-1, &id), E_INVALIDARG);
    EXPECT_EQ(peg->GetStreamCount(65535, &id), E_INVALIDARG);
    EXPECT_EQ(peg->GetStreamType(m.Services[0].ServiceId, 40, &id), E_INVALIDARG);
    BSTR name = nullptr;
    EXPECT_EQ(peg->GetAudioStreamName(m.Services[0].ServiceId, 9, &name), E_INVALIDARG);
    EXPECT_EQ(name, nullptr);
}
} // namespace

// Runs the same checks for three DVB standards. The sample sizes are unrelated to the packet size,
// so packets and sections are split at changing places, and the counters at the end prove that
// nothing was lost by it.
TEST_F(TSDemuxerTablesTest, DvbTablesReadBackWhatTheGeneratorWrote)
{
    for (Standard standard : {Standard::DVBT, Standard::DVBS, Standard::DVBC})
    {
        const Generated& g = Stream(standard, 2.3);
        const MultiplexInfo& m = *g.Multiplex;
        SCOPED_TRACE(StandardName(standard));
        ComPtr<ITSDemuxer> demuxer = NewDemuxer();
        ASSERT_TRUE(demuxer);
        Feed(demuxer.Get(), g.Stream, {1000, 7, 4096, 188 * 3 + 5, 65536});
        CheckPrograms(demuxer.Get(), m);

        ComPtr<IDVBInfo> dvb;
        ASSERT_EQ(demuxer->QueryInterface(IID_PPV_ARGS(&dvb)), S_OK);
        VARIANT_BOOL flag = VARIANT_FALSE;
        dvb->IsServiceTableComplete(&flag);
        EXPECT_EQ(flag, VARIANT_TRUE);
        LONG tsid = 0, onid = 0, nid = 0;
        dvb->GetStreamIds(&tsid, &onid);
        EXPECT_EQ(tsid, m.TransportStreamId);
        EXPECT_EQ(onid, m.NetworkId);
        // The network is looked up by the pair of ids just read. Both the original network id and
        // the network id are expected to equal the description's NetworkId.
        EXPECT_EQ(dvb->GetNetworkId(tsid, onid, &nid), S_OK);
        EXPECT_EQ(nid, m.NetworkId);

        const int64_t now = StartUnix();
        for (const ServiceInfo& s : m.Services)
        {
            SCOPED_TRACE(s.Name);
            BSTR text = nullptr;
            dvb->GetServiceName(-1, s.ServiceId, &text);
            EXPECT_EQ(Text(text), s.Name);
            dvb->GetProviderName(-1, s.ServiceId, &text);
            EXPECT_EQ(Text(text), s.Provider);
            LONG type = 0;
            dvb->GetServiceType(-1, s.ServiceId, &type);
            // The DVB service type: 1 for television, 2 for radio, and 12 for the remaining kinds.
            EXPECT_EQ(type, s.Kind == ServiceKind::Television ? 1 : s.Kind == ServiceKind::Radio ? 2 : 12);
            dvb->IsScrambled(-1, s.ServiceId, &flag);
            EXPECT_EQ(flag, s.Scrambled ? VARIANT_TRUE : VARIANT_FALSE);

            // Null for a service without a guide, which the branch below must leave before
            // schedule is dereferenced.
            const ScheduleInfo* schedule = TestAir()->FindSchedule(s.Schedule);
            dvb->HasScheduleTable(-1, s.ServiceId, &flag);
            EXPECT_EQ(flag, schedule ? VARIANT_TRUE : VARIANT_FALSE);
            LONG t1 = 0, t2 = 0, t3 = 0, count = 0;
            if (!schedule)
            {
                dvb->GetScheduleTableIds(s.ServiceId, &t1, &t2, &t3);
                // A third id of -1 is how the call reports that there is no such table.
                EXPECT_EQ(t3, -1);
                continue;
            }
            // Present and following: the event running at the start, then the next.
            dvb->HasPresentTable(-1, s.ServiceId, &flag);
            EXPECT_EQ(flag, VARIANT_TRUE);
            // The ids name the table: table id, transport stream and network. The first two, with
            // the service, then select the events in the calls that follow.
            dvb->GetPresentTableIds(s.ServiceId, &t1, &t2, &t3);
            EXPECT_EQ(t1, 0x4E);
            EXPECT_EQ(t2, m.TransportStreamId);
            EXPECT_EQ(t3, m.NetworkId);
            dvb->GetEventCount(t1, t2, s.ServiceId, &count);
            ASSERT_EQ(count, 2);
            LONG y, mo, d, h, mi, sec, hours, minutes, seconds;
            VARIANT_BOOL utc = VARIANT_FALSE;
            ASSERT_EQ(dvb->GetEventStart(t1, t2, s.ServiceId, 0, &y, &mo, &d, &h, &mi, &sec, &utc), S_OK);
            EXPECT_EQ(utc, VARIANT_TRUE);
            // The start is fixed by the test air: a programme begins exactly at noon UTC and runs
            // for 90 minutes.
            EXPECT_EQ(std::vector<LONG>({y, mo, d, h, mi, sec}), std::vector<LONG>({2024, 6, 15, 12, 0, 0}));
            dvb->GetEventDuration(t1, t2, s.ServiceId, 0, &hours, &minutes, &seconds);
            EXPECT_EQ(std::vector<LONG>({hours, minutes, seconds}), std::vector<LONG>({1, 30, 0}));

            // The schedule: every event of the days, in order, with its texts.
            ProgrammeGuide guide(*schedule, now);
            // This replaces the ids of the present/following table, so the same event calls now
            // read the schedule.
            dvb->GetScheduleTableIds(s.ServiceId, &t1, &t2, &t3);
            EXPECT_EQ(t1, 0x50);
            ASSERT_NE(t3, -1);
            dvb->GetEventCount(t1, t2, s.ServiceId, &count);
            // One pair of ids has to reach the whole guide, and the comparisons below rely on
            // event e being the same one on both sides.
            ASSERT_EQ(count, guide.EventCount());
            // A sample of the events, 0, 5, 10 and so on, keeps the number of COM calls down while
            // still covering the whole range.
            for (LONG e = 0; e < count; e += 5)
            {
                const GuideEvent ev = guide.Event(static_cast<int>(e));
                dvb->GetEventStart(t1, t2, s.ServiceId, e, &y, &mo, &d, &h, &mi, &sec, &utc);
                const std::time_t start = static_cast<std::time_t>(ev.StartUnix);
                std::tm tm{};
                gmtime_r(&start, &tm);
                // tm_year counts from 1900 and tm_mon from 0, so June 2024 is held as 124 and 5.
                // Seconds are not compared.
                EXPECT_EQ(std::vector<LONG>({y, mo, d, h, mi}),
                          std::vector<LONG>({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min}));
                BSTR title = nullptr, description = nullptr, language = nullptr, second = nullptr;
                dvb->GetEventTitle(t1, t2, s.ServiceId, e, &title);
                dvb->GetEventDescription(t1, t2, s.ServiceId, e, &description);
                dvb->GetEventLanguage(t1, t2, s.ServiceId, e, 0, &language);
                // The last index selects the language. The comparison with texts[1] needs
                // programmes that have texts in at least two languages.
                dvb->GetEventLanguage(t1, t2, s.ServiceId, e, 1, &second);
                const auto& texts = *ev.Texts;
                EXPECT_EQ(Text(title), texts[0].Title);
                EXPECT_EQ(Text(description), texts[0].Description);
                EXPECT_EQ(Text(language), texts[0].Language);
                EXPECT_EQ(Text(second), texts[1].Language);
            }
            BSTR title = nullptr;
            // The count is the first index past the end.
            EXPECT_EQ(dvb->GetEventTitle(t1, t2, s.ServiceId, count, &title), E_INVALIDARG);
            EXPECT_EQ(dvb->GetEventTitle(0x4E, 0x7FFF, s.ServiceId, 0, &title), E_INVALIDARG); // another stream
        }
        // A service the tables do not describe reads "Unknown", type 0.
        BSTR text = nullptr;
        // Unlike an index out of range, a service id that is not known is no error: the call
        // succeeds with a placeholder name.
        EXPECT_EQ(dvb->GetServiceName(-1, 4242, &text), S_OK);
        EXPECT_EQ(Text(text), "Unknown");
        const TSDemuxerCounters counters = Counters(demuxer.Get());
        // The packets are counted whole however the samples cut them: none is missed and none
        // counted twice.
        EXPECT_EQ(counters.Packets, g.Stream.size() / 188);
        EXPECT_EQ(counters.ContinuityErrors + counters.TableErrors + counters.SyncLosses, 0u);
    }
}

// Reads the collector directly, without the demultiplexer, so the stream has to be split into
// packets here. It starts on a packet boundary, so steps of 188 suffice.
TEST_F(TSDemuxerTablesTest, EventTextsOfEveryLanguageAndOtherStreamsAreKept)
{
    const Generated& g = Stream(Standard::DVBT, 2.3);
    media::TSTableCollector collector;
    for (std::size_t at = 0; at + 188 <= g.Stream.size(); at += 188)
    {
        const int pid = ((g.Stream[at + 1] & 0x1F) << 8) | g.Stream[at + 2];
        // The collector is given just the PIDs it asks for. The question is put again for each
        // packet, so the answer may change as tables arrive.
        if (collector.WantsPid(pid))
            collector.Push(pid, &g.Stream[at]);
    }
    const ServiceInfo& s = g.Multiplex->Services[0];
    const ScheduleInfo* schedule = TestAir()->FindSchedule(s.Schedule);
    ASSERT_TRUE(schedule);
    ProgrammeGuide guide(*schedule,
                         std::chrono::duration_cast<std::chrono::seconds>(StartTime().time_since_epoch()).count());
    // The tables are looked at inside the callback. A failed ASSERT in it ends the callback, not
    // the test.
    collector.Read([&](const media::TSTables& t) {
        const auto& events = t.Schedule.at(s.ServiceId).Events;
        ASSERT_EQ(events.size(), static_cast<std::size_t>(guide.EventCount()));
        for (std::size_t e = 0; e < events.size(); e += 9)
        {
            const auto& texts = *guide.Event(static_cast<int>(e)).Texts;
            // Fatal, because the loop indexes both lists with the same k.
            ASSERT_EQ(events[e].Texts.size(), texts.size());
            for (std::size_t k = 0; k < texts.size(); ++k)
            {
                EXPECT_EQ(events[e].Texts[k].Language, texts[k].Language);
                EXPECT_EQ(events[e].Texts[k].Title, texts[k].Title);
                EXPECT_EQ(events[e].Texts[k].Description, texts[k].Description); // UTF-8 with umlauts
            }
        }
        // The other multiplexes of the network: their service tables and the network table.
        const auto others = TestAir()->SameNetwork(*g.Multiplex);
        // One service table for each other multiplex of the network, filed under its transport
        // stream id.
        EXPECT_EQ(t.SdtOther.size(), others.size());
        for (const MultiplexInfo* o : others)
            EXPECT_EQ(t.SdtOther.at(o->TransportStreamId).Services.at(o->Services[0].ServiceId).Name,
                      o->Services[0].Name);
        EXPECT_EQ(t.NetworkName, g.Multiplex->NetworkName);
        ASSERT_TRUE(t.UtcTimeUnix);
        // The stream lasts 2.3 seconds, so the last time received may lie that far after the
        // start; 3 seconds allow for it.
        EXPECT_NEAR(static_cast<double>(*t.UtcTimeUnix), static_cast<double>(StartUnix()), 3.0);
    });
}

// Covers the ATSC channel table and then what Reset leaves behind, using interface pointers
// obtained before the Reset.
TEST_F(TSDemuxerTablesTest, AtscChannelTableReadsBack)
{
    const Generated& g = Stream(Standard::ATSC, 0.6);
    const MultiplexInfo& m = *g.Multiplex;
    ComPtr<ITSDemuxer> demuxer = NewDemuxer();
    Feed(demuxer.Get(), g.Stream, {333, 1, 188, 9000});
    CheckPrograms(demuxer.Get(), m);
    ComPtr<IATSCInfo> atsc;
    ASSERT_EQ(demuxer->QueryInterface(IID_PPV_ARGS(&atsc)), S_OK);
    LONG count = 0;
    atsc->GetChannelCount(&count);
    ASSERT_EQ(count, static_cast<LONG>(m.Services.size()));
    for (LONG n = 0; n < count; ++n)
    {
        const ServiceInfo& s = m.Services[static_cast<std::size_t>(n)];
        BSTR name = nullptr;
        atsc->GetChannelName(n, &name);
        // The channel table has room for seven characters, so a longer name comes back cut:
        // "Channel One" as "Channel".
        EXPECT_EQ(Text(name), s.Name.substr(0, 7));
        VARIANT_BOOL scrambled = VARIANT_FALSE;
        atsc->IsChannelScrambled(n, &scrambled);
        EXPECT_EQ(scrambled, s.Scrambled ? VARIANT_TRUE : VARIANT_FALSE);
        LONG type = 0, pcr = 0;
        atsc->GetChannelServiceType(n, &type);
        // The ATSC service type differs from the DVB one: 2 is television and 3 is sound.
        EXPECT_EQ(type, s.Kind == ServiceKind::Television ? 2 : 3);
        atsc->GetChannelPcrPid(n, &pcr);
        EXPECT_EQ(pcr, s.PcrPid);
    }
    BSTR name = nullptr;
    EXPECT_EQ(atsc->GetChannelName(count, &name), E_INVALIDARG);
    // Reset forgets every table.
    ASSERT_EQ(demuxer->Reset(), S_OK);
    atsc->GetChannelCount(&count);
    EXPECT_EQ(count, 0);
    ComPtr<IPEGInfo> peg;
    demuxer.As(peg);
    peg->GetProgramCount(&count);
    EXPECT_EQ(count, 0);
    LONG tsid = 0;
    peg->GetTransportStreamId(&tsid);
    // The id is -1 and not 0 when no table has arrived, since 0 is itself a possible transport
    // stream id.
    EXPECT_EQ(tsid, -1);
}

// A long description spread over several extended event descriptors reads back as the broadcaster
// wrote it: after the short description and a blank, its parts joined without anything between.
TEST_F(TSDemuxerTablesTest, LongDescriptionsJoinTheirPartsExactly)
{
    // Looks for the first DVB-T service whose opening programme has an extended description. The
    // loops have no break; the test for a null multiplex keeps later matches from replacing the
    // first.
    const MultiplexInfo* multiplex = nullptr;
    const ServiceInfo* service = nullptr;
    for (const MultiplexInfo& m : TestAir()->Info().Multiplexes)
        for (const ServiceInfo& s : m.Services)
            if (!multiplex && m.Std == Standard::DVBT && m.Locks && !s.Schedule.empty())
            {
                const ScheduleInfo* schedule = TestAir()->FindSchedule(s.Schedule);
                if (schedule && !schedule->Programmes.empty() &&
                    !schedule->Programmes[0][0].ExtendedDescription.empty())
                {
                    multiplex = &m;
                    service = &s;
                }
            }
    ASSERT_TRUE(service) << "the air has a DVB-T service with long programme texts";
    // Stream is asked for a standard and a length, not for a certain multiplex, so the one found
    // gets a source of its own, started at the same StartTime as the guide below.
    MultiplexSource source(TestAir(), *multiplex, StartTime());
    const std::vector<uint8_t> stream = source.Generate(2.3);
    media::TSTableCollector collector;
    for (std::size_t at = 0; at + 188 <= stream.size(); at += 188)
    {
        const int pid = ((stream[at + 1] & 0x1F) << 8) | stream[at + 2];
        if (collector.WantsPid(pid))
            collector.Push(pid, &stream[at]);
    }
    ProgrammeGuide guide(*TestAir()->FindSchedule(service->Schedule),
                         std::chrono::duration_cast<std::chrono::seconds>(StartTime().time_since_epoch()).count());
    collector.Read([&](const media::TSTables& t) {
        const auto& events = t.Schedule.at(service->ServiceId).Events;
        ASSERT_FALSE(events.empty());
        int checked = 0;
        // Goes through all the events instead of a sample, because texts without an extended
        // description are passed over.
        for (std::size_t e = 0; e < events.size(); ++e)
        {
            const auto& texts = *guide.Event(static_cast<int>(e)).Texts;
            for (std::size_t k = 0; k < texts.size(); ++k)
            {
                if (texts[k].ExtendedDescription.empty())
                    continue;
                // A descriptor's length is one byte, so a long text has to be split, possibly
                // inside a word. "Short." with the parts "A lo" and "ng story" must read "Short. A
                // long story".
                EXPECT_EQ(events[e].Texts[k].Description, texts[k].Description + " " + texts[k].ExtendedDescription);
                ++checked;
            }
        }
        // Without this the test would pass even if no text had been compared.
        EXPECT_GT(checked, 0);
    });
}
