// What real broadcasts do to a demultiplexer, one synthetic stream each: a guide received from the
// middle of its cycle with sparse segments and a lost packet, present/following with section 0
// first, bytes after a section that are no stuffing, dates past 2038, and the audio stream types
// of Blu-ray-style streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "TSDemuxerTestSupport.h"
#include "media/ts/TSTableCollector.h"
#include "mpeg/ByteWriter.h"
#include "mpeg/SectionWriter.h"
#include "mpeg/TsPacketizer.h"

using namespace demuxtest;

namespace
{
class TSDemuxerFaultsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }
};

constexpr uint16_t StreamId = 0x0401;
constexpr uint16_t NetworkId = 0x2201;
constexpr uint16_t Service = 0x0101;
constexpr int64_t Day = 1718409600; // 2024-06-15 00:00 UTC

struct Event
{
    uint16_t Id = 0;
    int64_t Start = 0;
    std::string Title;
    std::string Text; // long texts make a section span packets
};

std::vector<uint8_t> EventSection(uint8_t tableId, uint8_t version, uint8_t number, uint8_t last, uint8_t segmentLast,
                                  uint8_t lastTableId, const std::vector<Event>& events)
{
    mpeg::ByteWriter w;
    w.U16(StreamId);
    w.U16(NetworkId);
    w.U8(segmentLast);
    w.U8(lastTableId);
    for (const Event& e : events)
    {
        w.U16(e.Id);
        std::vector<uint8_t> start;
        mpeg::SectionWriter::PutUtcTime(start, e.Start);
        w.Bytes(start);
        w.U24(0x003000);                                // 30 minutes
        const std::size_t loop = w.BeginLength(0x8000); // running
        mpeg::ByteWriter d;
        d.Text("eng");
        d.U8(static_cast<unsigned>(e.Title.size()));
        d.Text(e.Title);
        d.U8(static_cast<unsigned>(e.Text.size()));
        d.Text(e.Text);
        w.U8(mpeg::DescShortEvent);
        w.U8(static_cast<unsigned>(d.Size()));
        w.Bytes(d.Data());
        w.EndLength(loop);
    }
    return mpeg::SectionWriter::Long(tableId, Service, version, number, last, w.Take(), true);
}

// One packet of a PID carrying a section start: pointer field 0, the bytes given, stuffing.
std::vector<uint8_t> StartPacket(uint16_t pid, int cc, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> p = {mpeg::TsSyncByte, static_cast<uint8_t>(0x40 | (pid >> 8)), static_cast<uint8_t>(pid),
                              static_cast<uint8_t>(0x10 | (cc & 0x0F)), 0x00};
    p.insert(p.end(), payload.begin(), payload.end());
    p.resize(mpeg::TsPacketSize, 0xFF);
    return p;
}

void Push(media::TSTableCollector& c, const uint8_t* packet)
{
    const int pid = ((packet[1] & 0x1F) << 8) | packet[2];
    if (c.WantsPid(pid))
        c.Push(pid, packet);
}

void PushAll(media::TSTableCollector& c, const std::vector<uint8_t>& stream)
{
    for (std::size_t at = 0; at + mpeg::TsPacketSize <= stream.size(); at += mpeg::TsPacketSize)
        Push(c, &stream[at]);
}

std::vector<int> ScheduleIds(const media::TSTableCollector& c, bool* complete = nullptr)
{
    return c.Read([&](const media::TSTables& t) {
        std::vector<int> ids;
        auto it = t.Schedule.find(Service);
        if (it != t.Schedule.end())
            for (const media::TSEvent& e : it->second.Events)
                ids.push_back(e.EventId);
        if (complete)
            *complete = it != t.Schedule.end() && it->second.Complete;
        return ids;
    });
}

std::vector<LONG> StartOf(IDVBInfo* dvb, LONG t1, LONG t2, LONG event)
{
    LONG y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    VARIANT_BOOL utc = VARIANT_FALSE;
    EXPECT_EQ(dvb->GetEventStart(t1, t2, Service, event, &y, &mo, &d, &h, &mi, &s, &utc), S_OK);
    return {y, mo, d, h, mi, s};
}
} // namespace

// Two schedule tables of sparse segments (0x50: sections 0-1, 8, 16-18, 24; 0x51: 0, 8), received
// from the middle of the cycle. Every event is there after one cycle; a packet lost in the first
// cycle costs its section only until it comes round again; a new version replaces its table.
TEST_F(TSDemuxerFaultsTest, ScheduleFillsFromMidCycleAndRecoversALostSection)
{
    const std::string longText(200, 'x');
    struct Planned
    {
        uint8_t Table, Number, Last, SegmentLast;
        std::vector<Event> Events;
    };
    std::vector<Planned> cycle;
    uint16_t id = 1;
    auto events = [&](int count, int64_t start, bool longTexts) {
        std::vector<Event> list;
        for (int k = 0; k < count; ++k, ++id)
            list.push_back({id, start + k * 1800, "Title " + std::to_string(id), longTexts ? longText : "short"});
        return list;
    };
    const int64_t segment = 3 * 3600;
    cycle.push_back({0x50, 0, 24, 1, events(2, Day, false)});
    cycle.push_back({0x50, 1, 24, 1, events(3, Day + 3600, true)});
    cycle.push_back({0x50, 8, 24, 8, {}}); // an empty segment still sends its first section
    cycle.push_back({0x50, 16, 24, 18, events(1, Day + 2 * segment, false)});
    cycle.push_back({0x50, 17, 24, 18, events(3, Day + 2 * segment + 1800, true)});
    cycle.push_back({0x50, 18, 24, 18, events(1, Day + 2 * segment + 7200, false)});
    cycle.push_back({0x50, 24, 24, 24, events(2, Day + 3 * segment, false)});
    cycle.push_back({0x51, 0, 8, 0, events(2, Day + 4 * 86400, false)});
    cycle.push_back({0x51, 8, 8, 8, events(1, Day + 4 * 86400 + segment, false)});
    std::rotate(cycle.begin(), cycle.begin() + 4, cycle.end()); // tuned in at 0x50 section 17

    std::vector<uint8_t> firstPass, secondPass;
    std::size_t lostPacket = 0;
    mpeg::TsPacketizer ts(firstPass);
    std::vector<int> expected;
    for (const Planned& p : cycle)
    {
        if (p.Table == 0x50 && p.Number == 17)
            lostPacket = firstPass.size() / mpeg::TsPacketSize + 1; // the section's second packet
        ts.AddSection(mpeg::PidEit, EventSection(p.Table, 0, p.Number, p.Last, p.SegmentLast, 0x51, p.Events));
        for (const Event& e : p.Events)
            expected.push_back(e.Id);
    }
    ts.SetOutput(secondPass);
    for (const Planned& p : cycle)
        ts.AddSection(mpeg::PidEit, EventSection(p.Table, 0, p.Number, p.Last, p.SegmentLast, 0x51, p.Events));
    std::sort(expected.begin(), expected.end()); // ids rise with the start times
    ASSERT_GT(firstPass.size() / mpeg::TsPacketSize, lostPacket + 1) << "section 17 spans packets";

    {
        media::TSTableCollector collector;
        PushAll(collector, firstPass);
        bool complete = false;
        EXPECT_EQ(ScheduleIds(collector, &complete), expected);
        EXPECT_TRUE(complete);
        EXPECT_EQ(collector.TableErrors(), 0u);
    }

    media::TSTableCollector collector;
    std::vector<uint8_t> damaged = firstPass;
    damaged.erase(damaged.begin() + static_cast<long>(lostPacket * mpeg::TsPacketSize),
                  damaged.begin() + static_cast<long>((lostPacket + 1) * mpeg::TsPacketSize));
    PushAll(collector, damaged);
    bool complete = true;
    const std::vector<int> partial = ScheduleIds(collector, &complete);
    EXPECT_EQ(partial.size(), expected.size() - 3); // the three events of section 17
    EXPECT_FALSE(complete);
    EXPECT_EQ(collector.TableErrors(), 1u);
    PushAll(collector, secondPass);
    EXPECT_EQ(ScheduleIds(collector, &complete), expected);
    EXPECT_TRUE(complete);

    // Table 0x51 in a new version with one event: its old events go, those of 0x50 stay.
    std::vector<uint8_t> third;
    ts.SetOutput(third);
    ts.AddSection(mpeg::PidEit, EventSection(0x51, 1, 0, 0, 0, 0x51, {{900, Day + 5 * 86400, "New", ""}}));
    PushAll(collector, third);
    std::vector<int> after(expected.begin(), expected.end() - 3);
    after.push_back(900);
    EXPECT_EQ(ScheduleIds(collector, &complete), after);
    EXPECT_TRUE(complete);
}

// Present and following read as soon as each of their sections arrived once, section 0 first; a
// new version replaces both.
TEST_F(TSDemuxerFaultsTest, PresentAndFollowingReadAfterOnePass)
{
    const auto present = EventSection(0x4E, 3, 0, 1, 1, 0x4E, {{10, Day + 3600, "Now", "on"}});
    const auto following = EventSection(0x4E, 3, 1, 1, 1, 0x4E, {{11, Day + 5400, "Next", "later"}});
    const auto moved = EventSection(0x4E, 4, 0, 1, 1, 0x4E, {{11, Day + 5400, "Next", "later"}});
    std::vector<std::vector<uint8_t>> streams(3);
    mpeg::TsPacketizer ts;
    for (std::size_t k = 0; k < 3; ++k)
    {
        ts.SetOutput(streams[k]);
        ts.AddSection(mpeg::PidEit, k == 0 ? present : k == 1 ? following : moved);
    }
    ComPtr<ITSDemuxer> demuxer = NewDemuxer();
    ComPtr<IDVBInfo> dvb;
    ASSERT_EQ(demuxer.As(dvb), S_OK);
    auto titles = [&] {
        LONG t1 = 0, t2 = 0, t3 = 0, count = 0;
        dvb->GetPresentTableIds(Service, &t1, &t2, &t3);
        dvb->GetEventCount(t1, t2, Service, &count);
        std::vector<std::string> list;
        for (LONG e = 0; e < count; ++e)
        {
            BSTR title = nullptr;
            dvb->GetEventTitle(t1, t2, Service, e, &title);
            list.push_back(Text(title));
        }
        return list;
    };
    Feed(demuxer.Get(), streams[0], {188});
    EXPECT_EQ(titles(), (std::vector<std::string>{"Now"}));
    Feed(demuxer.Get(), streams[1], {188});
    EXPECT_EQ(titles(), (std::vector<std::string>{"Now", "Next"}));
    Feed(demuxer.Get(), streams[2], {188});
    EXPECT_EQ(titles(), (std::vector<std::string>{"Next"}));
}

// Bytes after a section that are no stuffing: the sections after them are all delivered and the
// damage counts once. Time sections followed by four stray bytes, as a real multiplexer sends them;
// sections packed into one packet behind bytes that cannot start a section.
TEST_F(TSDemuxerFaultsTest, SectionsAfterStrayBytesAreKept)
{
    media::TSTableCollector collector;
    std::set<int64_t> times;
    for (int n = 0; n < 30; ++n)
    {
        std::vector<uint8_t> time;
        mpeg::SectionWriter::PutUtcTime(time, Day + n);
        std::vector<uint8_t> payload = mpeg::SectionWriter::Short(mpeg::TableTdt, time, false);
        if (n == 0)
            payload.insert(payload.end(), {0xDE, 0xAD, 0xBE, 0xEF}); // reads as the start of a long section
        const auto packet = StartPacket(mpeg::PidTdt, n, payload);
        Push(collector, packet.data());
        collector.Read([&](const media::TSTables& t) {
            if (t.UtcTimeUnix)
                times.insert(*t.UtcTimeUnix);
            return 0;
        });
    }
    EXPECT_EQ(times.size(), 30u);
    EXPECT_EQ(collector.TableErrors(), 1u);

    // Two service tables of other streams in one packet, then a header whose length exceeds any
    // section; the next packet's table still arrives.
    media::TSTableCollector packed;
    auto sdtOther = [](uint16_t stream) {
        return mpeg::SectionWriter::Long(mpeg::TableSdtOther, stream, 0, 0, 0, {0x22, 0x01, 0xFF}, true);
    };
    std::vector<uint8_t> payload = sdtOther(2);
    const auto second = sdtOther(3);
    payload.insert(payload.end(), second.begin(), second.end());
    payload.insert(payload.end(), {0x46, 0xFF, 0xFF, 0x00, 0x01});
    for (const auto& packet : {StartPacket(mpeg::PidSdt, 0, payload), StartPacket(mpeg::PidSdt, 1, sdtOther(4))})
        Push(packed, packet.data());
    packed.Read([](const media::TSTables& t) {
        EXPECT_EQ(t.SdtOther.size(), 3u);
        EXPECT_TRUE(t.SdtOther.count(2) && t.SdtOther.count(3) && t.SdtOther.count(4));
        return 0;
    });
    EXPECT_EQ(packed.TableErrors(), 1u);
}

// Event starts and the time tables past the 32-bit time_t limit and past the 16-bit date's wrap.
TEST_F(TSDemuxerFaultsTest, DatesPast2038ReadBackExactly)
{
    const struct
    {
        int64_t Unix;
        std::vector<LONG> Fields;
    } dates[] = {
        {2147483648, {2038, 1, 19, 3, 14, 8}},
        {2155593600, {2038, 4, 23, 0, 0, 0}},
        {3810479400, {2090, 9, 30, 18, 30, 0}},
    };
    std::vector<Event> events;
    for (std::size_t k = 0; k < std::size(dates); ++k)
        events.push_back({static_cast<uint16_t>(k + 1), dates[k].Unix, "Later", ""});
    std::vector<uint8_t> stream;
    mpeg::TsPacketizer ts(stream);
    ts.AddSection(mpeg::PidEit, EventSection(0x50, 0, 0, 0, 0, 0x50, events));
    ComPtr<ITSDemuxer> demuxer = NewDemuxer();
    Feed(demuxer.Get(), stream, {188});
    ComPtr<IDVBInfo> dvb;
    ASSERT_EQ(demuxer.As(dvb), S_OK);
    LONG t1 = 0, t2 = 0, t3 = 0, count = 0;
    dvb->GetScheduleTableIds(Service, &t1, &t2, &t3);
    dvb->GetEventCount(t1, t2, Service, &count);
    ASSERT_EQ(count, static_cast<LONG>(std::size(dates)));
    for (std::size_t k = 0; k < std::size(dates); ++k)
        EXPECT_EQ(StartOf(dvb.Get(), t1, t2, static_cast<LONG>(k)), dates[k].Fields);

    for (const auto& date : dates)
        for (bool offsetTable : {false, true})
        {
            std::vector<uint8_t> body;
            mpeg::SectionWriter::PutUtcTime(body, date.Unix);
            if (offsetTable)
                body.insert(body.end(), {0xF0, 0x00}); // no descriptors
            std::vector<uint8_t> times;
            mpeg::TsPacketizer tt(times);
            tt.AddSection(mpeg::PidTdt,
                          mpeg::SectionWriter::Short(offsetTable ? mpeg::TableTot : mpeg::TableTdt, body, offsetTable));
            media::TSTableCollector collector;
            PushAll(collector, times);
            EXPECT_EQ(collector.Read([](const media::TSTables& t) { return t.UtcTimeUnix; }), date.Unix);
        }
}

// Stream types 0x80-0x87 are audio under the HDMV registration; without it only the ATSC ones
// (AC-3 0x81, E-AC-3 0x87) are.
TEST_F(TSDemuxerFaultsTest, HdmvAudioStreamTypesReadAsAudio)
{
    std::vector<uint8_t> stream;
    mpeg::TsPacketizer ts(stream);
    ts.AddSection(mpeg::PidPat, mpeg::SectionWriter::Long(mpeg::TablePat, 1, 0, 0, 0,
                                                          {0x00, 0x01, 0xE1, 0x00, 0x00, 0x02, 0xE1, 0x01}, false));
    for (uint16_t program : {1, 2})
    {
        mpeg::ByteWriter w;
        w.U16(0xE000 | 0x1011); // PCR PID
        const std::size_t info = w.BeginLength(0xF000);
        if (program == 1)
        {
            w.U8(mpeg::DescRegistration);
            w.U8(4);
            w.Text("HDMV");
        }
        w.EndLength(info);
        for (unsigned type = 0x80; type <= 0x87; ++type)
        {
            w.U8(type);
            w.U16(0xE000 | (0x1000 + type));
            w.U16(0xF000);
        }
        ts.AddSection(static_cast<uint16_t>(0x100 + program - 1),
                      mpeg::SectionWriter::Long(mpeg::TablePmt, program, 0, 0, 0, w.Take(), false));
    }
    ComPtr<ITSDemuxer> demuxer = NewDemuxer();
    Feed(demuxer.Get(), stream, {188});
    ComPtr<IPEGInfo> peg;
    ASSERT_EQ(demuxer.As(peg), S_OK);
    for (LONG program : {1, 2})
    {
        SCOPED_TRACE(program);
        std::vector<LONG> kinds(8, -1);
        for (LONG i = 0; i < 8; ++i)
            peg->GetStreamType(program, i, &kinds[static_cast<std::size_t>(i)]);
        const LONG a = TS_STREAM_AUDIO, o = TS_STREAM_OTHER;
        const std::vector<LONG> expected = program == 1 ? std::vector<LONG>(8, a)
                                                        : std::vector<LONG>{o, a, o, o, o, o, o, a};
        EXPECT_EQ(kinds, expected);
    }
}
