// Damaged and hostile streams are counted and skipped: random bytes, truncated and bit-flipped
// real streams, sections whose inner lengths lie (with a valid CRC), floods of tables. The tables
// stay readable from another thread while a stream is sent.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "TSDemuxerTestSupport.h"
#include "mpeg/SectionWriter.h"
#include "mpeg/TsPacketizer.h"

using namespace broadcast;
using namespace demuxtest;

namespace
{
class TSDemuxerRobustnessTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }
};

// A long-form section with a correct CRC.
std::vector<uint8_t> Section(uint8_t tableId, uint16_t extension, const std::vector<uint8_t>& body, uint8_t number = 0,
                             uint8_t last = 0)
{
    return mpeg::SectionWriter::Long(tableId, extension, 0, number, last, body, false);
}

// Reads every member of the table interfaces with indexes in and out of range.
void ReadEverything(ITSDemuxer* demuxer)
{
    ComPtr<IPEGInfo> peg;
    ComPtr<IDVBInfo> dvb;
    ComPtr<IATSCInfo> atsc;
    ASSERT_EQ(demuxer->QueryInterface(IID_PPV_ARGS(&peg)), S_OK);
    ASSERT_EQ(demuxer->QueryInterface(IID_PPV_ARGS(&dvb)), S_OK);
    ASSERT_EQ(demuxer->QueryInterface(IID_PPV_ARGS(&atsc)), S_OK);
    LONG count = 0, v = 0, a = 0, b = 0, c = 0;
    VARIANT_BOOL flag;
    BSTR text = nullptr;
    peg->GetProgramCount(&count);
    for (LONG n = -1; n <= count; ++n)
    {
        LONG id = 0;
        peg->GetProgramNumber(n, &id);
        peg->GetPmtPid(n, &v);
        peg->GetStreamCount(id, &v);
        for (LONG i = -1; i <= v; ++i)
        {
            peg->GetStreamType(id, i, &a);
            peg->GetStreamPid(id, i, &a);
            if (SUCCEEDED(peg->GetAudioStreamName(id, i, &text)))
                SysFreeString(text);
        }
        dvb->GetServiceName(-1, id, &text);
        SysFreeString(text);
        dvb->GetProviderName(-1, id, &text);
        SysFreeString(text);
        dvb->IsScrambled(-1, id, &flag);
        for (auto getIds : {&IDVBInfo::GetPresentTableIds, &IDVBInfo::GetScheduleTableIds})
        {
            ((*dvb).*getIds)(id, &a, &b, &c);
            dvb->GetEventCount(a, b, id, &v);
            for (LONG e = -1; e <= v; ++e)
            {
                LONG y, mo, d, h, mi, s;
                dvb->GetEventStart(a, b, id, e, &y, &mo, &d, &h, &mi, &s, &flag);
                dvb->GetEventDuration(a, b, id, e, &h, &mi, &s);
                if (SUCCEEDED(dvb->GetEventTitle(a, b, id, e, &text)))
                    SysFreeString(text);
                if (SUCCEEDED(dvb->GetEventDescription(a, b, id, e, &text)))
                    SysFreeString(text);
                if (SUCCEEDED(dvb->GetEventLanguage(a, b, id, e, 1, &text)))
                    SysFreeString(text);
            }
        }
    }
    atsc->GetChannelCount(&count);
    for (LONG n = -1; n <= count; ++n)
    {
        if (SUCCEEDED(atsc->GetChannelName(n, &text)))
            SysFreeString(text);
        atsc->GetChannelPcrPid(n, &v);
    }
}
} // namespace

TEST_F(TSDemuxerRobustnessTest, RandomBytesAreSkipped)
{
    std::mt19937 random(7);
    for (std::size_t size : {1u, 187u, 188u, 5000u, 200000u})
    {
        std::vector<uint8_t> bytes(size);
        for (auto& b : bytes)
            b = static_cast<uint8_t>(random());
        // Some sync bytes a packet apart, as garbage that looks like a stream would have.
        for (std::size_t at = 0; at + 188 < bytes.size() && size > 1000; at += 188 * 3)
            bytes[at] = 0x47, bytes[at + 188] = 0x47;
        ComPtr<ITSDemuxer> demuxer = NewDemuxer();
        Feed(demuxer.Get(), bytes, {size % 7 + 1, 333, 4096});
        ReadEverything(demuxer.Get());
        if (size >= 5000)
        {
            EXPECT_GT(Counters(demuxer.Get()).SyncLosses, 0u);
        }
    }
}

TEST_F(TSDemuxerRobustnessTest, TruncatedAndBitFlippedStreamsAreCountedAndSkipped)
{
    const std::vector<uint8_t>& clean = Stream(Standard::DVBT, 2.3).Stream;
    std::mt19937 random(11);
    for (int round = 0; round < 6; ++round)
    {
        std::vector<uint8_t> stream = clean;
        // Cut out runs of bytes (truncated packets and sections), then flip bits.
        for (int cut = 0; cut < 40; ++cut)
        {
            const std::size_t at = random() % (stream.size() - 400);
            stream.erase(stream.begin() + static_cast<long>(at),
                         stream.begin() + static_cast<long>(at + random() % 300));
        }
        const std::size_t flips = stream.size() / (round < 3 ? 2000 : 200);
        for (std::size_t f = 0; f < flips; ++f)
            stream[random() % stream.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        ComPtr<ITSDemuxer> demuxer = NewDemuxer();
        Feed(demuxer.Get(), stream, {random() % 5000 + 1});
        ReadEverything(demuxer.Get());
        const TSDemuxerCounters c = Counters(demuxer.Get());
        EXPECT_GT(c.SyncLosses, 0u);
        EXPECT_GT(c.ContinuityErrors + c.TransportErrors + c.TableErrors, 0u);
    }
}

TEST_F(TSDemuxerRobustnessTest, SectionsWhoseInnerLengthsLieAreReadWithinBounds)
{
    std::vector<uint8_t> stream;
    mpeg::TsPacketizer ts(stream);
    for (int round = 0; round < 3; ++round) // the tables come round, as broadcast
    {
        ts.AddSection(0x0000, Section(0x00, 7, {0x00, 0x01, 0xE1, 0x00})); // program 1, map on PID 0x100
        // Program map: an elementary-stream info length running past the section.
        ts.AddSection(0x100, Section(0x02, 1, {0xE1, 0x01, 0xF0, 0x00, 0x02, 0xE1, 0x01, 0xF0, 0xFF, 0x0A, 0x01}));
        // Service description: a service descriptor whose provider and name lengths exceed it.
        ts.AddSection(
            0x11, Section(0x42, 7, {0x00, 0x01, 0xFF, 0x00, 0x01, 0xFC, 0x80, 0x06, 0x48, 0x04, 0x01, 0x7F, 'A', 'B'}));
        // Events: a short event descriptor whose name length runs past it, another whose text does.
        const std::vector<uint8_t> eventBody = {
            0x00, 0x07, 0x00, 0x01, 0x01, 0x4E,                         // ts id, network id, last section, last table
            0x00, 0x01, 0xE8, 0x5E, 0x12, 0x00, 0x00, 0x01, 0x30, 0x00, // event 1, start, duration
            0x80, 0x0E,                                                 // running, descriptors length 14
            0x4D, 0x05, 'e',  'n',  'g',  0xF0, 'X',                    // name length 240 in 5 bytes
            0x4D, 0x05, 'd',  'e',  'u',  0x00, 0x40,                   // text length 64 in 5 bytes
        };
        ts.AddSection(0x12, Section(0x4E, 1, eventBody));
        // A section length of 4093 that the stream never completes.
        std::vector<uint8_t> huge = {0x42, 0xBF, 0xFD, 0, 7, 0xC1, 0, 0};
        huge.resize(300, 0xAB);
        ts.AddSection(0x11, huge);
    }
    ComPtr<ITSDemuxer> demuxer = NewDemuxer();
    Feed(demuxer.Get(), stream, {188});
    ReadEverything(demuxer.Get());
    ComPtr<IDVBInfo> dvb;
    demuxer.As(dvb);
    BSTR name = nullptr;
    dvb->GetServiceName(-1, 1, &name);
    EXPECT_EQ(Text(name), "Unknown"); // the lying descriptor is not read
    VARIANT_BOOL complete = VARIANT_FALSE;
    dvb->IsServiceTableComplete(&complete);
    EXPECT_EQ(complete, VARIANT_TRUE);
    LONG t1 = 0, t2 = 0, t3 = 0, events = 0;
    dvb->GetPresentTableIds(1, &t1, &t2, &t3);
    dvb->GetEventCount(t1, t2, 1, &events);
    EXPECT_EQ(events, 1); // the event is kept, its lying texts are not
    BSTR title = nullptr;
    EXPECT_EQ(dvb->GetEventTitle(t1, t2, 1, 0, &title), S_OK);
    EXPECT_EQ(Text(title), "");
    ComPtr<IPEGInfo> peg;
    demuxer.As(peg);
    LONG count = -1;
    peg->GetProgramCount(&count);
    EXPECT_EQ(count, 1);
}

TEST_F(TSDemuxerRobustnessTest, AFloodOfEventTablesIsBounded)
{
    // Every service id a table of its own: the decoders stop following new ones at the limit.
    std::vector<uint8_t> stream;
    mpeg::TsPacketizer ts(stream);
    for (uint32_t service = 0; service < 4200; ++service)
        ts.AddSection(0x12, Section(0x4E, static_cast<uint16_t>(service), {0, 7, 0, 1, 0, 0x4E}));
    ComPtr<ITSDemuxer> demuxer = NewDemuxer();
    Feed(demuxer.Get(), stream, {188 * 100});
    EXPECT_GT(Counters(demuxer.Get()).RefusedTables, 0u);
}

TEST_F(TSDemuxerRobustnessTest, TablesAreReadWhileAnotherThreadSends)
{
    const std::vector<uint8_t>& stream = Stream(Standard::DVBT, 2.3).Stream;
    ComPtr<ITSDemuxer> demuxer = NewDemuxer();
    std::atomic<bool> done{false};
    std::thread sender([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        Feed(demuxer.Get(), stream, {188 * 20 + 5});
        demuxer->Reset();
        Feed(demuxer.Get(), stream, {188 * 20 + 5});
        done = true;
        CoUninitialize();
    });
    int reads = 0;
    while (!done || reads == 0)
    {
        ReadEverything(demuxer.Get());
        ++reads;
    }
    sender.join();
    ComPtr<IPEGInfo> peg;
    demuxer.As(peg);
    VARIANT_BOOL complete = VARIANT_FALSE;
    peg->IsComplete(&complete);
    EXPECT_EQ(complete, VARIANT_TRUE);
}
