/*
 * Keeps the settings a card's filters share behind one mutex, with the tuned frequency following
 * country, input and channel. Changing any of those recomputes it through CarrierOf, which prefers
 * a stored fine tuning to the channel table, while TuneFrequency sets it directly. Setters that
 * affect the picture or the stream change the fields under the lock, release it and then call
 * Moved. The mutex is not recursive, so a callback that reads the settings back would deadlock if
 * Moved ran with the lock held.
 */
#include "dshow/devices/CardSettings.h"

#include "dshow/analog/AnalogVideoDecoder.h"

namespace dshow::devices
{
namespace
{
// The span applies to each side of the carrier: 2 MHz in steps of 62.5 kHz gives 33 probes, with
// the carrier itself as the 17th.
constexpr uint32_t AutoTuneSpanHz = 1000000;
constexpr uint32_t AutoTuneStepHz = 62500;
} // namespace

LONG StandardBit(const std::string& name)
{
    for (const AnalogVideoStandardName& named : AnalogVideoStandardNames)
        if (name == named.Name)
            return named.Standard;
    return 0;
}

CardSettings::CardSettings(const broadcast::DeviceInfo& device, std::size_t audioInputs,
                           std::shared_ptr<const broadcast::Air> air, std::function<void()> pictureMoved)
    : FAir(std::move(air)), FPictureMoved(std::move(pictureMoved)), FAudioInputs(audioInputs, false)
{
    // An unknown name contributes 0 and so leaves the mask as it was.
    for (const std::string& name : device.VideoFormats)
        FAvailableStandards |= StandardBit(name);
    if (!device.VideoFormats.empty())
        FStandard = StandardBit(device.VideoFormats.front());
    if (device.CountryCode > 0)
        FCountry = device.CountryCode;
    // The country has to be set by now, because CarrierOf looks the channel up by country. No fine
    // tuning is stored yet, so the table decides.
    FChannel = ChannelRangeFor(FInputTypes[0]).Min;
    FFrequency = CarrierOf(FChannel);
    if (!FAudioInputs.empty())
        FAudioInputs[0] = true; // the tuner's sound comes in on the first input
}

void CardSettings::Moved()
{
    // Calling an empty std::function would throw, so a card without a callback is allowed here.
    if (FPictureMoved)
        FPictureMoved();
}

uint32_t CardSettings::CarrierOf(LONG channel) const
{
    auto stored = FFineTuning.find({FCountry, channel});
    if (stored != FFineTuning.end())
        return stored->second;
    return ChannelVideoFrequencyHz(FCountry, FInputTypes[FConnectedInput], channel);
}

LONG CardSettings::CountryCode() const
{
    std::lock_guard lock(FLock);
    return FCountry;
}

void CardSettings::SetCountryCode(LONG code)
{
    {
        std::lock_guard lock(FLock);
        FCountry = code;
        // The channel number stays as it is; only its carrier is looked up again for the new
        // country.
        FFrequency = CarrierOf(FChannel);
    }
    Moved();
}

TunerInputType CardSettings::InputType(LONG index) const
{
    std::lock_guard lock(FLock);
    // A bad index is answered with cable, since this getter has no way to report an error.
    return index >= 0 && index < InputCount ? FInputTypes[index] : TunerInputCable;
}

HRESULT CardSettings::SetInputType(LONG index, TunerInputType type)
{
    if (index < 0 || index >= InputCount || (type != TunerInputCable && type != TunerInputAntenna))
        return E_INVALIDARG;
    {
        std::lock_guard lock(FLock);
        FInputTypes[index] = type;
        // An input that is not connected tunes nothing, so its type is just stored and no move is
        // reported.
        if (index != FConnectedInput)
            return S_OK;
        const ChannelRange range = ChannelRangeFor(type);
        // A channel that no longer fits drops to the lowest one, not to the nearest end: if the
        // new range were 2 to 69, channel 100 would become 2.
        if (FChannel < range.Min || FChannel > range.Max)
            FChannel = range.Min;
        FFrequency = CarrierOf(FChannel);
    }
    Moved();
    return S_OK;
}

LONG CardSettings::ConnectedInput() const
{
    std::lock_guard lock(FLock);
    return FConnectedInput;
}

HRESULT CardSettings::SetConnectedInput(LONG index)
{
    if (index < 0 || index >= InputCount)
        return E_INVALIDARG;
    {
        std::lock_guard lock(FLock);
        // Set before CarrierOf is called, which reads the type of the connected input.
        FConnectedInput = index;
        const ChannelRange range = ChannelRangeFor(FInputTypes[index]);
        if (FChannel < range.Min || FChannel > range.Max)
            FChannel = range.Min;
        FFrequency = CarrierOf(FChannel);
    }
    Moved();
    return S_OK;
}

ChannelRange CardSettings::Range() const
{
    std::lock_guard lock(FLock);
    return ChannelRangeFor(FInputTypes[FConnectedInput]);
}

HRESULT CardSettings::TuneChannel(LONG channel)
{
    {
        // The range check and the change share one lock, so the connected input cannot change
        // between them. A refused channel leaves the tuning alone and reports no move.
        std::lock_guard lock(FLock);
        const ChannelRange range = ChannelRangeFor(FInputTypes[FConnectedInput]);
        if (channel < range.Min || channel > range.Max)
            return E_INVALIDARG;
        FChannel = channel;
        FFrequency = CarrierOf(channel);
    }
    Moved();
    return S_OK;
}

LONG CardSettings::Channel() const
{
    std::lock_guard lock(FLock);
    return FChannel;
}

void CardSettings::TuneFrequency(uint32_t hz)
{
    {
        std::lock_guard lock(FLock);
        // Any value is taken; 0 counts as not tuned in AudioFrequencyHz, Signal and AutoTune.
        FFrequency = hz;
    }
    Moved();
}

uint32_t CardSettings::VideoFrequencyHz() const
{
    std::lock_guard lock(FLock);
    return FFrequency;
}

uint32_t CardSettings::AudioFrequencyHz() const
{
    std::lock_guard lock(FLock);
    // An untuned card gives 0 here, not the bare offset of the sound carrier.
    return FFrequency ? FFrequency + SoundCarrierOffsetHz(FStandard) : 0;
}

broadcast::AnalogReport CardSettings::Signal() const
{
    LONG country = 0;
    uint32_t hz = 0;
    {
        // Country and frequency are copied together so that they match, and the lock is free again
        // before the air is asked.
        std::lock_guard lock(FLock);
        country = FCountry;
        hz = FFrequency;
    }
    return hz ? FAir->TuneAnalog(country, hz) : broadcast::AnalogReport{};
}

// Returns false if the channel is out of range, has no carrier or no probe finds a station; in the
// last two cases the channel stays tuned. The search is centred on the channel's stored fine
// tuning if there is one. The result is not stored until StoreFineTuning is called.
bool CardSettings::AutoTune(LONG channel)
{
    if (FAILED(TuneChannel(channel)))
        return false;
    const uint32_t centre = VideoFrequencyHz();
    if (centre == 0)
        return false;
    const LONG country = CountryCode();
    uint32_t best = centre;
    int bestQuality = -1;
    for (uint32_t hz = centre - AutoTuneSpanHz; hz <= centre + AutoTuneSpanHz; hz += AutoTuneStepHz)
    {
        const broadcast::AnalogReport report = FAir->TuneAnalog(country, hz);
        // Starting from -1 lets a present station of quality 0 count. Among equals the lowest
        // frequency wins: qualities 40, 70, 70 select the second probe.
        if (report.Present && report.Quality > bestQuality)
        {
            bestQuality = report.Quality;
            best = hz;
        }
    }
    if (bestQuality < 0)
        return false;
    TuneFrequency(best);
    return true;
}

void CardSettings::StoreFineTuning()
{
    std::lock_guard lock(FLock);
    // Replaces an earlier value for this country and channel; CarrierOf returns it from the next
    // tuning on.
    FFineTuning[{FCountry, FChannel}] = FFrequency;
}

LONG CardSettings::TuningSpace() const
{
    std::lock_guard lock(FLock);
    return FTuningSpace;
}

void CardSettings::SetTuningSpace(LONG space)
{
    std::lock_guard lock(FLock);
    FTuningSpace = space;
}

AMTunerModeType CardSettings::Mode() const
{
    std::lock_guard lock(FLock);
    return FMode;
}

HRESULT CardSettings::SetMode(AMTunerModeType mode)
{
    if (mode != AMTUNER_MODE_DEFAULT && mode != AMTUNER_MODE_TV)
        return E_INVALIDARG;
    std::lock_guard lock(FLock);
    // The default mode is stored as TV, so Mode never returns AMTUNER_MODE_DEFAULT.
    FMode = AMTUNER_MODE_TV;
    return S_OK;
}

LONG CardSettings::Standard() const
{
    std::lock_guard lock(FLock);
    return FStandard;
}

// A single bit shares nothing with the number below it: 4 & 3 is 0 and passes, while 6 & 5 is 4,
// so a combination of two standards is refused.
HRESULT CardSettings::SetStandard(LONG standard)
{
    // One standard, one the card knows.
    if (standard == 0 || (standard & (standard - 1)) != 0 || (standard & FAvailableStandards) == 0)
        return E_INVALIDARG;
    // The mask tested above is written only in the constructor, so reading it needs no lock.
    std::lock_guard lock(FLock);
    FStandard = standard;
    return S_OK;
}

LONG CardSettings::VideoRoute() const
{
    std::lock_guard lock(FLock);
    return FVideoRoute;
}

LONG CardSettings::AudioRoute() const
{
    std::lock_guard lock(FLock);
    return FAudioRoute;
}

void CardSettings::SetVideoRoute(LONG input)
{
    {
        std::lock_guard lock(FLock);
        FVideoRoute = input;
    }
    Moved();
}

void CardSettings::SetAudioRoute(LONG input)
{
    std::lock_guard lock(FLock);
    // The sound route does not affect the picture, so no move is reported.
    FAudioRoute = input;
}

uint32_t CardSettings::PictureFrequencyHz() const
{
    std::lock_guard lock(FLock);
    // 0 means that no tuner picture is routed, or that the tuner has no frequency.
    return FVideoRoute == VideoTunerRoute ? FFrequency : 0;
}

LONG CardSettings::EncoderBitRate() const
{
    std::lock_guard lock(FLock);
    return FEncoderBitRate;
}

HRESULT CardSettings::SetEncoderBitRate(LONG bitRate)
{
    // 4000000 passes, 4050000 is off the step.
    if (bitRate < MinEncoderBitRate || bitRate > MaxEncoderBitRate || bitRate % EncoderBitRateStep != 0)
        return E_INVALIDARG;
    {
        std::lock_guard lock(FLock);
        // Setting the same rate again returns before Moved, so the callback runs only for a real
        // change.
        if (FEncoderBitRate == bitRate)
            return S_OK;
        FEncoderBitRate = bitRate;
    }
    Moved();
    return S_OK;
}

bool CardSettings::AudioInputEnabled(LONG index) const
{
    std::lock_guard lock(FLock);
    return index >= 0 && static_cast<std::size_t>(index) < FAudioInputs.size() && FAudioInputs[index];
}

void CardSettings::SetAudioInputEnabled(LONG index, bool enabled)
{
    std::lock_guard lock(FLock);
    // A bad index is ignored without an error.
    if (index >= 0 && static_cast<std::size_t>(index) < FAudioInputs.size())
        FAudioInputs[index] = enabled;
}
} // namespace dshow::devices
