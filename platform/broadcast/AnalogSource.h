#pragma once
// What an analog capture card delivers while tuned to a frequency, step by step (one picture
// period each): an MPEG-2 program stream, a transport stream, or raw YUY2 pictures with PCM
// sound, as its device type says. With no station in reach the picture is noise and the sound
// silence.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "broadcast/Air.h"
#include "broadcast/StreamClock.h"
#include "mpeg/TsPacketizer.h"

namespace broadcast
{
class AudioEncoder;
class DvbTableBuilder;
class ProgramStreamMuxer;
class TestCard;
class ToneGenerator;
class VideoEncoder;

struct AnalogOutput
{
    std::vector<uint8_t> Stream; // MPEG2_PS and MPEG2_TS devices
    std::vector<uint8_t> Frame;  // the other devices: one YUY2 picture
    std::vector<int16_t> Pcm;    // the other devices: interleaved stereo, 48 kHz
    int64_t Timestamp100ns = 0;  // stream time of the step's start
    bool Discontinuity = false;  // first step after tuning
    bool KeyFrame = false;       // the step's picture is a key picture (every raw picture is one)
};

class AnalogSource
{
public:
    static constexpr int DefaultVideoBitRate = 4000000;

    // videoBitRate: bit/s of the MPEG-2 video of the stream devices (the others ignore it).
    // lines: the line count of the decoder standard in force, which sets the pictures: 525
    // (NTSC, PAL_M, PAL_60) 720 x 480 at 30000/1001 per second, 625 720 x 576 at 25; 0 the
    // device's first standard.
    AnalogSource(std::shared_ptr<const Air> air, const DeviceInfo& device, std::chrono::system_clock::time_point start,
                 int videoBitRate = DefaultVideoBitRate, int lines = 0);
    ~AnalogSource();

    // Tunes to a video carrier with the tuner set to a country's channel plan (Air::TuneAnalog).
    void SetFrequency(int countryCode, uint32_t videoFrequencyHz);
    // Another video bit rate from the next step on: the video encoder starts again (with a
    // sequence header and a key picture); a raw device only keeps the number.
    void SetVideoBitRate(int bitRate);
    int VideoBitRate() const { return FVideoBitRate; }
    const AnalogReport& Signal() const { return FSignal; }

    void GenerateStep(AnalogOutput& out);
    int64_t StreamTimeMicroseconds() const;
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int FrameRateNum() const { return FRateNum; }
    int FrameRateDen() const { return FRateDen; }
    // The stream's time base: the time stamps and the clock on the pictures.
    const StreamClock& Clock() const { return *FClock; }
    // Pictures made so far (the next step makes picture Frames()).
    int64_t Frames() const { return FFrame; }

private:
    void PaintPicture(struct YuvPlanes& planes);

    std::shared_ptr<const Air> FAir;
    DeviceInfo FDevice;
    int64_t FStartMilliseconds;
    std::unique_ptr<StreamClock> FClock;
    int FWidth = 720;
    int FHeight = 576;
    int FRateNum = 25;
    int FRateDen = 1;
    int FVideoBitRate = DefaultVideoBitRate;
    AnalogReport FSignal;
    bool FTuned = false;
    std::unique_ptr<TestCard> FCard;
    std::unique_ptr<ToneGenerator> FTone;
    std::unique_ptr<VideoEncoder> FVideo;
    std::unique_ptr<AudioEncoder> FAudio;
    std::unique_ptr<ProgramStreamMuxer> FProgramStream;
    std::unique_ptr<MultiplexInfo> FTsLayout;
    std::unique_ptr<DvbTableBuilder> FTsTables;
    std::vector<uint8_t> FRawY, FRawU, FRawV;
    int64_t FFrame = 0;
    mpeg::TsPacketizer FTs;
    int64_t FSamplesDone = 0;
    uint32_t FNoiseSeed = 12345;
};
} // namespace broadcast
