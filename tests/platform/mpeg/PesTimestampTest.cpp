// The PTS of the first audio or video PES header, read from transport-stream packets the
// packetizer wrote (with and without a DTS, behind a PCR), and nothing from bytes that only look
// like a PES start.
#include <gtest/gtest.h>

#include <vector>

#include "mpeg/MpegNumbers.h"
#include "mpeg/PesTimestamp.h"
#include "mpeg/TsPacketizer.h"

TEST(PesTimestamp, FirstAudioOrVideoPtsOfTheBytes)
{
    const std::vector<uint8_t> payload(500, 0x11);
    struct Case
    {
        uint8_t StreamId;
        int64_t Pts;
        std::optional<int64_t> Dts;
    };
    for (const Case c : {Case{mpeg::StreamIdVideoFirst, 135000, std::nullopt},
                         Case{mpeg::StreamIdAudioFirst, (int64_t{1} << 33) - 1, std::nullopt},
                         Case{mpeg::StreamIdVideoFirst, 8589000000, int64_t{8588990000}}})
    {
        SCOPED_TRACE(c.Pts);
        std::vector<uint8_t> out;
        mpeg::TsPacketizer ts;
        ts.SetOutput(out);
        ts.AddPes(0x100, mpeg::StreamIdPrivate1, payload.data(), payload.size(), 42); // not audio or video
        ts.AddPes(0x101, c.StreamId, payload.data(), payload.size(), c.Pts, c.Dts, int64_t{27000000});
        ts.AddPes(0x101, c.StreamId, payload.data(), payload.size(), c.Pts + 3600);
        EXPECT_EQ(mpeg::FindPesPts(out.data(), out.size()), c.Pts);
    }
    // A start code and stream id with no valid header behind them, and too few bytes.
    const std::vector<uint8_t> lookalike = {0x00, 0x00, 0x01, 0xE0, 0x12, 0x34, 0x56, 0x78,
                                            0x9A, 0xBC, 0xDE, 0xF0, 0x12, 0x34, 0x56};
    EXPECT_EQ(mpeg::FindPesPts(lookalike.data(), lookalike.size()), std::nullopt);
    EXPECT_EQ(mpeg::FindPesPts(lookalike.data(), 4), std::nullopt);
    EXPECT_EQ(mpeg::FindPesPts(nullptr, 0), std::nullopt);
}
