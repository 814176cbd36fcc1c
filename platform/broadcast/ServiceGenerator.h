#pragma once
// Produces one service's elementary streams step by step: the test card encoded as MPEG-2 video,
// one Layer II tone per audio language, a teletext page, or, for a scrambled service, bytes no receiver can decode.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "broadcast/BroadcastTypes.h"
#include "mpeg/TsPacketizer.h"

namespace broadcast
{
class AudioEncoder;
class TeletextPage;
class TestCard;
class ToneGenerator;
class VideoEncoder;

struct StreamFormat
{
    int Width = 720;
    int Height = 576;
    int FrameRateNum = 25;
    int FrameRateDen = 1;
    int VideoBitRate = 2500000;
};

class ServiceGenerator
{
public:
    ServiceGenerator(const ServiceInfo& service, std::size_t index, const StreamFormat& format);
    ~ServiceGenerator();

    // Packets of picture `frame`, whose presentation time is pts (90 kHz), and of the audio
    // frames complete by the end of the step (endTicks, 90 kHz from the start); pcr (27 MHz) goes
    // on the first packet of the service's PCR stream.
    void Step(mpeg::TsPacketizer& ts, int64_t frame, int64_t endTicks, int64_t ptsOffset, int64_t pcr,
              const std::string& clockText);

private:
    struct Audio;
    const ServiceInfo& FService;
    StreamFormat FFormat;
    std::unique_ptr<TestCard> FCard;
    std::unique_ptr<VideoEncoder> FVideo;
    std::unique_ptr<TeletextPage> FTeletext;
    std::vector<std::unique_ptr<Audio>> FAudio;
    int64_t FSamplesDone = 0;
    uint32_t FScrambleSeed;
};
} // namespace broadcast
