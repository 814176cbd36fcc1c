#pragma once
// What a simulated card is set to, shared by all filters of the card: the tuner (country, inputs
// and their type, mode, channel, frequency, fine tuning), the decoder's video standard, the
// crossbar's routes, the enabled inputs of its audio device and the bit rate of its MPEG encoder.
// Changes that move the picture (another frequency, another video route) or the stream (another
// bit rate) are reported through the callback, outside the lock.

#include "broadcast/Air.h"
#include "broadcast/BroadcastTypes.h"
#include "dshow/analog/TVTuner.h"
#include "dshow/devices/TunerChannelTable.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace dshow::devices
{
class CardSettings
{
public:
    static constexpr LONG InputCount = 2;      // tuner inputs: 0 antenna, 1 cable at first
    static constexpr LONG VideoTunerRoute = 0; // crossbar input of the tuner's picture
    static constexpr LONG AudioTunerRoute = 3; // crossbar input of the tuner's sound

    CardSettings(const broadcast::DeviceInfo& device, std::size_t audioInputs,
                 std::shared_ptr<const broadcast::Air> air, std::function<void()> pictureMoved);

    // Tuner.
    LONG CountryCode() const;
    void SetCountryCode(LONG code);
    TunerInputType InputType(LONG index) const;
    HRESULT SetInputType(LONG index, TunerInputType type);
    LONG ConnectedInput() const;
    HRESULT SetConnectedInput(LONG index);
    ChannelRange Range() const;
    // E_INVALIDARG outside the range of the connected input's type.
    HRESULT TuneChannel(LONG channel);
    LONG Channel() const;
    // Fine tuning: the tuner goes to exactly this frequency; the channel stays.
    void TuneFrequency(uint32_t hz);
    uint32_t VideoFrequencyHz() const;
    uint32_t AudioFrequencyHz() const;
    // What the tuner receives at its frequency: a station of its country's air (Air::TuneAnalog).
    broadcast::AnalogReport Signal() const;
    // Tunes the channel, then searches up to 1 MHz around its carrier for the strongest picture.
    bool AutoTune(LONG channel);
    // Keeps the current frequency as the fine tuning of the current channel.
    void StoreFineTuning();
    LONG TuningSpace() const;
    void SetTuningSpace(LONG space);
    AMTunerModeType Mode() const;
    HRESULT SetMode(AMTunerModeType mode);

    // Decoder.
    LONG AvailableStandards() const { return FAvailableStandards; }
    LONG Standard() const;
    HRESULT SetStandard(LONG standard);

    // Crossbar: the input routed to the video output and to the audio output (-1: none).
    LONG VideoRoute() const;
    LONG AudioRoute() const;
    void SetVideoRoute(LONG input);
    void SetAudioRoute(LONG input);
    // The frequency the picture comes from: the tuner's while the crossbar routes the tuner.
    uint32_t PictureFrequencyHz() const;

    // MPEG encoder: the video bit rate in bit/s.
    static constexpr LONG MinEncoderBitRate = 1000000;
    static constexpr LONG MaxEncoderBitRate = 15000000;
    static constexpr LONG EncoderBitRateStep = 100000;
    LONG EncoderBitRate() const;
    // E_INVALIDARG outside MinEncoderBitRate..MaxEncoderBitRate or off the step.
    HRESULT SetEncoderBitRate(LONG bitRate);

    // Audio device inputs.
    bool AudioInputEnabled(LONG index) const;
    void SetAudioInputEnabled(LONG index, bool enabled);

private:
    uint32_t CarrierOf(LONG channel) const; // FLock held
    void Moved();

    std::shared_ptr<const broadcast::Air> FAir;
    std::function<void()> FPictureMoved;
    LONG FAvailableStandards = 0;

    mutable std::mutex FLock; // guarded by FLock: every field below
    LONG FCountry = 1;
    TunerInputType FInputTypes[InputCount] = {TunerInputAntenna, TunerInputCable};
    LONG FConnectedInput = 0;
    LONG FChannel = 0;
    uint32_t FFrequency = 0;
    std::map<std::pair<LONG, LONG>, uint32_t> FFineTuning; // (country, channel) -> stored frequency
    LONG FTuningSpace = 0;
    AMTunerModeType FMode = AMTUNER_MODE_TV;
    LONG FStandard = 0;
    LONG FVideoRoute = VideoTunerRoute;
    LONG FAudioRoute = AudioTunerRoute;
    std::vector<bool> FAudioInputs;
    LONG FEncoderBitRate = 4000000;
};

// The AnalogVideoStandard bit of a standard's name ("PAL_B"), 0 for an unknown name.
LONG StandardBit(const std::string& name);
} // namespace dshow::devices
