/*
 * Turns one service into transport packets, one picture period per call of Step. The constructor
 * builds just the sources the service has PIDs for; Step encodes the picture, adds the teletext
 * field, then catches up on audio. Encoders, teletext page, sample count and noise seed carry over
 * between calls, so steps must run in order, once per picture. A scrambled service has no sources
 * and sends pseudo-random bytes instead.
 */
#include "broadcast/ServiceGenerator.h"

#include "broadcast/AudioEncoder.h"
#include "broadcast/TeletextPage.h"
#include "broadcast/TestCard.h"
#include "broadcast/ToneGenerator.h"
#include "broadcast/VideoEncoder.h"
#include "mpeg/MpegNumbers.h"

namespace broadcast
{
namespace
{
// The page the PMT's teletext descriptor names as the initial one: 100.
constexpr int TeletextMagazine = 1;
constexpr int TeletextPageNumber = 0x00;
// What a scrambled service sends per second on its video PID.
constexpr int ScrambledBytesPerSecond = 250000;
} // namespace

struct ServiceGenerator::Audio
{
    Audio(double pitch) : Tone(pitch, AudioEncoder::SampleRate) {}
    ToneGenerator Tone;
    AudioEncoder Encoder;
};

ServiceGenerator::ServiceGenerator(const ServiceInfo& service, std::size_t index, const StreamFormat& format)
    : FService(service), FFormat(format), FScrambleSeed(0x9E3779B9u * static_cast<uint32_t>(index + 1))
{
    if (service.Scrambled)
        return;
    if (service.VideoPid)
    {
        FCard = std::make_unique<TestCard>(format.Width, format.Height, service.Name, static_cast<unsigned>(index));
        FVideo = std::make_unique<VideoEncoder>(format.Width, format.Height, format.FrameRateNum, format.FrameRateDen,
                                                format.VideoBitRate);
    }
    if (service.TeletextPid)
        FTeletext = std::make_unique<TeletextPage>(service.Name, TeletextMagazine, TeletextPageNumber);
    // A tone per service; the second language a fifth higher, the third an octave.
    const double base = 330.0 + 55.0 * static_cast<double>(index % 8);
    // The service with index 2 has a base of 440 Hz, so its second language sounds at 660 Hz and
    // its third at 880 Hz; a fifth language would repeat 440 Hz.
    const double intervals[] = {1.0, 1.5, 2.0, 2.5};
    for (std::size_t i = 0; i < service.AudioPids.size(); ++i)
        FAudio.push_back(std::make_unique<Audio>(base * intervals[i % 4]));
}

// Defined here, where the types held by unique_ptr are complete; the header just declares them.
ServiceGenerator::~ServiceGenerator() = default;

void ServiceGenerator::Step(mpeg::TsPacketizer& ts, int64_t frame, int64_t endTicks, int64_t ptsOffset, int64_t pcr,
                            const std::string& clockText)
{
    // Computed from the frame number rather than summed, so rounding does not accumulate: at
    // 30000/1001, frame 1 lies 3003 ticks after ptsOffset.
    const int64_t framePts = ptsOffset + frame * 90000 * FFormat.FrameRateDen / FFormat.FrameRateNum;
    bool pcrSent = false;
    if (FService.Scrambled)
    {
        // No key: the receiver sees scrambled payload only; the PCR stays readable.
        const int64_t bytes = ScrambledBytesPerSecond * FFormat.FrameRateDen / FFormat.FrameRateNum;
        std::vector<uint8_t> noise(static_cast<std::size_t>(bytes));
        for (uint8_t& b : noise)
        {
            FScrambleSeed = FScrambleSeed * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(FScrambleSeed >> 24);
        }
        // A service without video sends the noise on its PCR PID; the loop below then skips that
        // PID so that it is not filled twice.
        const uint16_t pid = FService.VideoPid ? FService.VideoPid : FService.PcrPid;
        ts.AddScrambled(pid, noise.data(), noise.size(), pid == FService.PcrPid ? std::optional(pcr) : std::nullopt);
        for (uint16_t audioPid : FService.AudioPids)
            if (audioPid != pid)
                ts.AddScrambled(audioPid, noise.data(), std::min<std::size_t>(noise.size(), 768), std::nullopt);
        return;
    }
    if (FVideo)
    {
        YuvPlanes picture = FVideo->Picture();
        // Painting has to come between Picture and Encode, as Encode takes no picture argument and
        // works on the planes filled here.
        FCard->Paint(picture, frame, clockText);
        const CodedPicture coded = FVideo->Encode();
        if (!coded.Data.empty())
            ts.AddPes(FService.VideoPid, mpeg::StreamIdVideoFirst, coded.Data.data(), coded.Data.size(), framePts,
                      std::nullopt, FService.PcrPid == FService.VideoPid ? std::optional(pcr) : std::nullopt,
                      coded.Key);
        pcrSent = FService.PcrPid == FService.VideoPid;
    }
    if (FTeletext)
    {
        // The page or the time-filling header with every picture, presented with it: a PES packet
        // of 184 bytes, one transport packet.
        const std::vector<uint8_t> page = FTeletext->DataField(clockText.substr(0, 8));
        // The 45-byte header and the data field of 1 + 3 * 46 = 139 bytes make up the 184.
        ts.AddPes(FService.TeletextPid, mpeg::StreamIdPrivate1, page.data(), page.size(), framePts, std::nullopt,
                  std::nullopt, false, TeletextPage::PesHeaderStuffing);
    }
    if (FAudio.empty())
        return;
    const int64_t samplesDue = endTicks * AudioEncoder::SampleRate / 90000;
    std::vector<int16_t> pcm(static_cast<std::size_t>(AudioEncoder::FrameSamples * AudioEncoder::Channels));
    // Audio frames do not line up with pictures: samples short of a full frame wait for a later
    // step.
    while (FSamplesDone + AudioEncoder::FrameSamples <= samplesDue)
    {
        const int64_t pts = ptsOffset + FSamplesDone * 90000 / AudioEncoder::SampleRate;
        for (std::size_t i = 0; i < FAudio.size(); ++i)
        {
            FAudio[i]->Tone.Fill(pcm.data(), AudioEncoder::FrameSamples, AudioEncoder::Channels);
            const std::vector<uint8_t> coded = FAudio[i]->Encoder.Encode(pcm.data());
            // Just the first frame on the PCR PID carries it, as pcr is a single value for the
            // whole step.
            const bool carriesPcr = !pcrSent && FService.AudioPids[i] == FService.PcrPid;
            ts.AddPes(FService.AudioPids[i], static_cast<uint8_t>(mpeg::StreamIdAudioFirst + i), coded.data(),
                      coded.size(), pts, std::nullopt, carriesPcr ? std::optional(pcr) : std::nullopt, true);
            pcrSent = pcrSent || carriesPcr;
        }
        // One count serves all languages, which keeps their time stamps equal.
        FSamplesDone += AudioEncoder::FrameSamples;
    }
}
} // namespace broadcast
