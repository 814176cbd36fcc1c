/*
 * Offers the card's sound as 16-bit PCM and turns each pump step that has sound into one sample.
 * The formats are built once for the base pin; on delivery the stream's current format decides
 * whether the stereo frames are copied or averaged to mono. While the sound callback says no, the
 * sample keeps its length and times but holds zeros, so the stream goes on without a gap.
 */
#include "dshow/devices/AudioCapturePin.h"

#include "dshow/graph/DeviceGuids.h"
#include "dshow/graph/MediaGuids.h"

#include <algorithm>
#include <cstring>

namespace dshow::devices
{
namespace
{
// Mono first, stereo second: the stereo format is current, as the card delivers it.
std::vector<CaptureOutputPin::Format> PcmFormats()
{
    std::vector<CaptureOutputPin::Format> formats;
    for (int channels : {1, 2})
    {
        MediaType type = AudioCapturePin::PcmType(AudioCapturePin::SampleRate, channels);
        // The caps are made from the type before the next line moves it away.
        std::vector<BYTE> caps = AudioCaps(type);
        formats.push_back({std::move(type), std::move(caps)});
    }
    return formats;
}
} // namespace

MediaType AudioCapturePin::PcmType(int sampleRate, int channels)
{
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = static_cast<WORD>(channels);
    wfx.nSamplesPerSec = static_cast<DWORD>(sampleRate);
    wfx.wBitsPerSample = 16;
    // Two bytes per 16-bit sample: stereo gives blocks of 4 bytes and 48000 * 4 = 192000 bytes a
    // second.
    wfx.nBlockAlign = static_cast<WORD>(channels * 2);
    wfx.nAvgBytesPerSec = static_cast<DWORD>(sampleRate) * wfx.nBlockAlign;
    wfx.cbSize = 0;
    MediaType type(MEDIATYPE_Audio, MEDIASUBTYPE_PCM, FORMAT_WaveFormatEx, &wfx, sizeof wfx);
    type->lSampleSize = wfx.nBlockAlign;
    return type;
}

AudioCapturePin::AudioCapturePin(BaseFilter& filter, std::shared_ptr<AnalogCard> card, std::string name,
                                 std::function<bool()> hasSound)
    : CaptureOutputPin(filter, std::move(card), std::move(name), PcmFormats(), 1), FHasSound(std::move(hasSound))
{
    SetCategory(PIN_CATEGORY_CAPTURE);
}

void AudioCapturePin::DecideBufferSize(ALLOCATOR_PROPERTIES& request)
{
    // A picture period of sound at the lowest picture rate, with room to spare.
    request.cBuffers = std::max<LONG>(request.cBuffers, 4);
    // 48000 * 4 / 10 is 19200 bytes, 100 ms of stereo or 200 ms of mono; a larger size already in
    // the request is kept.
    request.cbBuffer = std::max<LONG>(request.cbBuffer, SampleRate * 4 / 10);
    request.cbAlign = 1;
    request.cbPrefix = 0;
}

void AudioCapturePin::DeliverStep(const broadcast::AnalogOutput& step, const StepTiming& timing)
{
    const auto* wfx = StreamFormat().Format<WAVEFORMATEX>();
    if (step.Pcm.empty() || !wfx)
        return;
    const std::size_t frames = step.Pcm.size() / 2; // the card's sound is stereo
    const bool mono = wfx->nChannels == 1;
    // Zeroing the whole buffer makes silence the default: 1920 frames take 3840 bytes in mono and
    // 7680 in stereo.
    FBuffer.assign(frames * (mono ? 2 : 4), 0);
    if (FHasSound && FHasSound())
    {
        auto* out = reinterpret_cast<int16_t*>(FBuffer.data());
        // The mono sum is formed in int, so 30000 and 32000 give 31000 without overflowing 16
        // bits.
        for (std::size_t i = 0; i < frames; ++i)
            if (mono)
                out[i] = static_cast<int16_t>((step.Pcm[2 * i] + step.Pcm[2 * i + 1]) / 2);
            else
            {
                out[2 * i] = step.Pcm[2 * i];
                out[2 * i + 1] = step.Pcm[2 * i + 1];
            }
    }
    // The last argument is the chunk size; passing the full length keeps the step in one piece.
    DeliverBytes(FBuffer.data(), FBuffer.size(), timing.Start, timing.Stop, timing.KeyFrame, timing.Discontinuity,
                 FBuffer.size());
}
} // namespace dshow::devices
