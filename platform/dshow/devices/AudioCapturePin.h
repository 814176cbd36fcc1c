#pragma once
// The sound output of a card (its capture filter's audio pin) or of its separate audio device:
// 16-bit PCM at 48000 Hz, stereo or mono, one sample per step. The card's sound is heard while
// HasSound says so (the crossbar routes the tuner's sound, or the audio device's tuner input is
// enabled); otherwise the pin delivers silence.

#include "dshow/devices/CaptureOutputPin.h"

#include <functional>

namespace dshow::devices
{
class AudioCapturePin : public CaptureOutputPin
{
public:
    static constexpr int SampleRate = 48000;

    AudioCapturePin(BaseFilter& filter, std::shared_ptr<AnalogCard> card, std::string name,
                    std::function<bool()> hasSound);

    Feed Takes() const override { return Feed::Sound; }
    void DeliverStep(const broadcast::AnalogOutput& step, const StepTiming& timing) override;

    static MediaType PcmType(int sampleRate, int channels);

protected:
    void DecideBufferSize(ALLOCATOR_PROPERTIES& request) override;

private:
    std::function<bool()> FHasSound;
    std::vector<BYTE> FBuffer; // pump thread only
};
} // namespace dshow::devices
