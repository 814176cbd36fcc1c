// Outputs receive exactly the packets of the PIDs added to them, whole and in order, however
// the stream is cut into samples.
#include <gtest/gtest.h>

#include "TSDemuxerTestSupport.h"
#include "media/ts/ITSDemuxerOutput.h"

using namespace broadcast;
using namespace demuxtest;

namespace
{
// Sends generated DVB-T streams through a demultiplexer and compares what the sinks of its outputs
// collected with a plain filter over the same bytes. NewOutput makes an output whose sink appends
// to a vector owned by the test, and PacketsOf works out the expected packets from the stream
// itself. An output gets its PIDs, or the order to follow the first program, before the data it is
// checked on is sent. The COM pointers are locals of the test bodies, so they are released before
// TearDown ends COM.
class TSDemuxerRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
    void TearDown() override { CoUninitialize(); }
};

// The reference result, worked out without the demultiplexer. The caller must pass the start of a
// packet as from, because the loop just steps by 188 and looks for no sync byte; a partial packet
// at the end is left out.
std::vector<uint8_t> PacketsOf(const std::vector<uint8_t>& stream, std::size_t from, const std::vector<int>& pids)
{
    std::vector<uint8_t> out;
    for (std::size_t at = from; at + 188 <= stream.size(); at += 188)
    {
        // The 13-bit PID is the low five bits of the second byte followed by the third: 0x41 0x00
        // gives 0x100, the flag bits above being masked off.
        const int pid = ((stream[at + 1] & 0x1F) << 8) | stream[at + 2];
        if (std::find(pids.begin(), pids.end(), pid) != pids.end())
            out.insert(out.end(), stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(at + 188));
    }
    return out;
}

// The sink keeps using received and calls after this returns, so both must outlive the output; the
// tests declare them before it.
ComPtr<ITSDemuxerOutput> NewOutput(ITSDemuxer* demuxer, std::vector<uint8_t>& received, int* calls = nullptr)
{
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(demuxer->CreateOutput(&unknown), S_OK);
    ComPtr<ITSDemuxerOutput> output;
    EXPECT_EQ(unknown.As(output), S_OK);
    output->SetPacketSink([&received, calls](const BYTE* p, std::size_t n) {
        EXPECT_EQ(n % 188, 0u);
        received.insert(received.end(), p, p + n);
        if (calls)
            ++*calls;
    });
    return output;
}
} // namespace

TEST_F(TSDemuxerRoutingTest, TwoOutputsGetTheirPidsAcrossOddSampleSizes)
{
    const Generated& g = Stream(Standard::DVBT, 1.0);
    const ServiceInfo& first = g.Multiplex->Services[0];
    const ServiceInfo& second = g.Multiplex->Services[1];
    struct Case
    {
        std::size_t StartOffset; // the stream begins mid-packet when not 0
        std::vector<std::size_t> Sizes;
    };
    for (const Case& c : {Case{0, {1, 187, 189, 1000, 3}}, Case{100, {4095, 7}}, Case{0, {188}}, Case{187, {1}}})
    {
        SCOPED_TRACE(c.StartOffset);
        ComPtr<ITSDemuxer> demuxer = NewDemuxer();
        std::vector<uint8_t> a, b;
        ComPtr<ITSDemuxerOutput> outA = NewOutput(demuxer.Get(), a);
        ComPtr<ITSDemuxerOutput> outB = NewOutput(demuxer.Get(), b);
        outA->AddPid(first.VideoPid);
        outA->AddPid(first.AudioPids[1]);
        outB->AddPid(second.AudioPids[0]);
        outB->AddPid(0);
        outB->AddPid(0); // twice is once
        // One past the largest 13-bit PID, 0x1FFF.
        EXPECT_EQ(outB->AddPid(0x2000), E_INVALIDARG);
        EXPECT_EQ(outB->AddPid(-1), E_INVALIDARG);

        const std::vector<uint8_t> stream(g.Stream.begin() + static_cast<long>(c.StartOffset), g.Stream.end());
        Feed(demuxer.Get(), stream, c.Sizes);
        // With 100 bytes cut off the front, the last 88 bytes of that packet come first and the
        // next packet starts at 88; an offset of 187 leaves a single byte to skip.
        const std::size_t firstWhole = c.StartOffset ? 188 - c.StartOffset : 0;
        EXPECT_EQ(a, PacketsOf(stream, firstWhole, {first.VideoPid, first.AudioPids[1]}));
        EXPECT_EQ(b, PacketsOf(stream, firstWhole, {second.AudioPids[0], 0}));
        // Two empty vectors would have compared equal above.
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(Counters(demuxer.Get()).SkippedBytes, firstWhole);
    }
}

TEST_F(TSDemuxerRoutingTest, DetachedAndReleasedOutputsGetNothingMore)
{
    const Generated& g = Stream(Standard::DVBT, 1.0);
    const int pid = g.Multiplex->Services[0].VideoPid;
    ComPtr<ITSDemuxer> demuxer = NewDemuxer();
    std::vector<uint8_t> a, b;
    int callsA = 0, callsB = 0;
    ComPtr<ITSDemuxerOutput> outA = NewOutput(demuxer.Get(), a, &callsA);
    ComPtr<ITSDemuxerOutput> outB = NewOutput(demuxer.Get(), b, &callsB);
    outA->AddPid(pid);
    outB->AddPid(pid);
    // Rounded down to whole packets so that the second feed starts on a packet boundary: 18988
    // bytes give 9494, which holds 50 packets, so 9400.
    const std::size_t half = g.Stream.size() / 2 / 188 * 188;
    const std::vector<uint8_t> firstHalf(g.Stream.begin(), g.Stream.begin() + static_cast<long>(half));
    Feed(demuxer.Get(), firstHalf, {188 * 50});
    EXPECT_EQ(a, b);
    EXPECT_GT(callsA, 0);
    // One sink call per sample at most.
    EXPECT_LE(callsA, static_cast<int>((half + 188 * 50 - 1) / (188 * 50)));

    const int seenA = callsA, seenB = callsB;
    outA->SetPacketSink({});
    // NewOutput dropped its own references when it returned, so clearing this pointer is enough.
    outB = nullptr; // the last reference: the output leaves the router
    const std::vector<uint8_t> rest(g.Stream.begin() + static_cast<long>(half), g.Stream.end());
    Feed(demuxer.Get(), rest, {188 * 50});
    EXPECT_EQ(callsA, seenA);
    EXPECT_EQ(callsB, seenB);
}

TEST_F(TSDemuxerRoutingTest, SamplesWithoutBytesAreRefused)
{
    ComPtr<ITSDemuxer> demuxer = NewDemuxer();
    EXPECT_EQ(demuxer->SendData(nullptr), E_POINTER);
    ComPtr<IUnknown> notASample;
    // An output is a valid COM object but no sample. Were it not created, the null pointer would
    // give E_POINTER below and the check would still fail.
    demuxer->CreateOutput(&notASample);
    EXPECT_EQ(demuxer->SendData(notASample.Get()), E_INVALIDARG);
    ComPtr<IUnknown> empty = MakeSample(nullptr, 0);
    EXPECT_EQ(demuxer->SendData(empty.Get()), S_OK);
}

TEST_F(TSDemuxerRoutingTest, AFollowingOutputTakesTheFirstProgrammesStreamsOnceItsMapArrived)
{
    const Generated& g = Stream(Standard::DVBT, 1.0);
    const ServiceInfo& first = g.Multiplex->Services[0];
    ComPtr<ITSDemuxer> demuxer = NewDemuxer();
    std::vector<uint8_t> followed, late;
    ComPtr<ITSDemuxerOutput> early = NewOutput(demuxer.Get(), followed);
    ASSERT_EQ(early->FollowFirstProgram(), S_OK);
    Feed(demuxer.Get(), g.Stream, {1316});

    // The programme's video and sound, nothing of another programme, no tables; the packets
    // before its map arrived are not there.
    std::vector<int> pids{first.VideoPid};
    pids.insert(pids.end(), first.AudioPids.begin(), first.AudioPids.end());
    const std::vector<uint8_t> all = PacketsOf(g.Stream, 0, pids);
    // An empty result would pass the comparison of the tails, and one longer than all would put
    // its start before the beginning of all.
    ASSERT_FALSE(followed.empty());
    ASSERT_LE(followed.size(), all.size());
    EXPECT_TRUE(std::equal(followed.begin(), followed.end(), all.end() - static_cast<long>(followed.size())));

    // An output that follows later starts with the streams known by then.
    ComPtr<ITSDemuxerOutput> second = NewOutput(demuxer.Get(), late);
    // There is no Reset in between, so the program map of the first feed is still known and the
    // second pass must arrive from its first packet on.
    ASSERT_EQ(second->FollowFirstProgram(), S_OK);
    Feed(demuxer.Get(), g.Stream, {1316});
    EXPECT_EQ(late, PacketsOf(g.Stream, 0, pids));
}
