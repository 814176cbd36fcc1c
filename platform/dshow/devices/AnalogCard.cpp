/*
 * Runs a simulated capture card: pins join and leave as sinks, and UpdatePump starts, stops or
 * restarts the pump and its AnalogSource to suit them. On the pump thread, Step makes one
 * picture's worth of output under FSourceLock, releases the lock, applies the configured faults
 * and delivers the result to the sinks. Settings changes reach a running source through Retune.
 * Unplugging clears FPlugged before the pump is stopped, and from then on UpdatePump does not
 * start it again.
 */
#include "dshow/devices/AnalogCard.h"

#include "broadcast/WallTime.h"
#include "dshow/analog/AnalogVideoDecoder.h"
#include "dshow/devices/AirTap.h"
#include "dshow/devices/LiveDevices.h"
#include "dshow/graph/GraphErrors.h"
#include "mpeg/MpegNumbers.h"
#include "win/Clock.h"

#include <algorithm>

namespace dshow::devices
{
namespace
{
// The cards alive, for StreamsCaughtUp.
LiveDevices<AnalogCard>& Live()
{
    // Created on first use, so it exists before the first card adds itself.
    static LiveDevices<AnalogCard> live;
    return live;
}
} // namespace

// The settings and flags are initialised from the members, because the parameters have been moved
// from by then. The Retune callback uses FSourceLock and FSource, which are declared after
// FSettings and not yet built at that point, so CardSettings must not call it during its own
// construction.
AnalogCard::AnalogCard(broadcast::DeviceSet& devices, std::shared_ptr<const broadcast::Air> air,
                       broadcast::DeviceInfo device, std::optional<broadcast::DeviceInfo> audioDevice)
    : FDevices(devices), FAir(std::move(air)), FDevice(std::move(device)), FAudioDevice(std::move(audioDevice)),
      FSettings(FDevice, FAudioDevice ? FAudioDevice->AudioInputs.size() : 0, FAir, [this] { Retune(); })
{
    FPlugged = FDevices.IsPlugged(FDevice.DevicePath);
    FAudioPlugged = FAudioDevice && FDevices.IsPlugged(FAudioDevice->DevicePath);
    FDevices.AddListener(this);
    Live().Add(this);
}

AnalogCard::~AnalogCard()
{
    // The card leaves both lists first, so that neither can hand out a card being destroyed. The
    // pump needs an explicit stop because FSource and FSinks, which Step uses, are declared after
    // FPump and therefore destroyed before it.
    Live().Remove(this);
    FDevices.RemoveListener(this);
    std::lock_guard control(FPumpControl);
    FPumping = false;
    FPump.Stop();
}

bool AnalogCard::CaughtUp() const
{
    // A card whose pump is off has nothing to hand over and counts as caught up, so idle or
    // unplugged cards do not hold up a test clock.
    return !FPumping || FPump.WaitingForClock();
}

bool AnalogCard::StreamsCaughtUp()
{
    return Live().AllOf([](const AnalogCard* c) { return c->CaughtUp(); });
}

HRESULT AnalogCard::Check() const
{
    return FPlugged ? S_OK : E_DEVICE_NOT_CONNECTED;
}

int AnalogCard::PictureLines() const
{
    const LONG standard = FSettings.Standard();
    if (standard == 0)
        return 0;
    // Any non-zero standard without a bit in the 525-line mask counts as 625 lines.
    return (standard & AnalogVideoMask_525Lines) ? 525 : 625;
}

void AnalogCard::AddSink(CardSink* sink)
{
    FSinks.Add(sink);
    UpdatePump();
}

void AnalogCard::RemoveSink(CardSink* sink)
{
    // When the last stream pin leaves while a raw pin stays, UpdatePump restarts the card in raw
    // mode. A sink that was not registered changes nothing.
    if (FSinks.Remove(sink))
        UpdatePump();
}

void AnalogCard::UpdatePump()
{
    std::lock_guard control(FPumpControl);
    const std::vector<CardSink*> sinks = FSinks.Registered();
    const bool any = !sinks.empty();
    // One stream pin is enough to put the whole card into stream mode, whatever the other pins
    // take.
    const bool stream = std::any_of(sinks.begin(), sinks.end(),
                                    [](const CardSink* s) { return s->Takes() == CardSink::Feed::Stream; });
    if (!any || !FPlugged)
    {
        FPumping = false;
        FPump.Stop();
        std::lock_guard lock(FSourceLock);
        FSource.reset();
        return;
    }
    // A further pin of the same mode joins the running stream without a restart. A change of mode
    // falls through and replaces the source.
    if (FPump.Running() && stream == FStreamMode)
        return;
    // The pump is stopped before FSourceLock is taken, since Step takes that lock itself. With the
    // pump stopped, FSource and FSteps can be replaced without a step running in between.
    FPumping = false;
    FPump.Stop();
    {
        // The card makes its MPEG stream when a stream pin runs, else raw pictures and sound.
        broadcast::DeviceInfo info = FDevice;
        // Only the local copy is changed, so FDevice keeps its real type for a later start in
        // stream mode.
        if (!stream)
            info.AnalogType = broadcast::AnalogDeviceType::NOSTREAM_AUDIO_NORMAL;
        std::lock_guard lock(FSourceLock);
        try
        {
            // The pictures follow the decoder's standard: a card switched to NTSC makes 480 lines
            // at 29.97 per second from its next start on.
            FSource = std::make_unique<broadcast::AnalogSource>(FAir, info, broadcast::WallTimeNow(),
                                                                FSettings.EncoderBitRate(), PictureLines());
            FSource->SetFrequency(FSettings.CountryCode(), FSettings.PictureFrequencyHz());
        }
        catch (const std::exception&)
        {
            // The pump stays stopped without a source; the next pin that joins or leaves makes
            // UpdatePump try again.
            FSource.reset();
            return;
        }
    }
    FStreamMode = stream;
    FSteps = 0;
    FPumping = true;
    FPump.Start(true, [this] { return Step(); });
}

void AnalogCard::Retune()
{
    // Waits for a step being generated. With no source there is nothing to adjust, because
    // UpdatePump reads the current settings when it makes one.
    std::lock_guard lock(FSourceLock);
    if (!FSource)
        return;
    try
    {
        FSource->SetVideoBitRate(FSettings.EncoderBitRate());
    }
    catch (const std::exception&)
    {
        // The codec refused the rate: the stream goes on at the old one.
    }
    FSource->SetFrequency(FSettings.CountryCode(), FSettings.PictureFrequencyHz());
}

int64_t AnalogCard::Step()
{
    broadcast::AnalogOutput out;
    StepTiming timing;
    int64_t reachedUs = 0;
    AirPicture picture; // of the step, for a test's tap
    {
        std::lock_guard lock(FSourceLock);
        if (!FSource)
            return 0;
        // Length of one picture in microseconds, rounded down: 25 per second gives 40000, and
        // 30000/1001 gives 33366. The stop time below uses 100 ns units, hence the factor of 10.
        const int64_t frameUs = 1000000ll * FSource->FrameRateDen() / FSource->FrameRateNum();
        const int64_t frame = FSource->Frames();
        // The tap's values are taken before GenerateStep, while Frames() still gives the index of
        // the picture about to be made.
        picture.Pts = FSource->Clock().PicturePts(frame);
        picture.TimeOfDayMs = FSource->Clock().PictureTimeOfDayMs(frame);
        picture.FrameTicks = FSource->Clock().FrameTicks(frame + 1) - FSource->Clock().FrameTicks(frame);
        picture.Picture = FSource->Signal().Present;
        try
        {
            FSource->GenerateStep(out);
        }
        catch (const std::exception&)
        {
            // A step the generator could not make is lost; the stream goes on with the next.
            return FSource->StreamTimeMicroseconds() + frameUs;
        }
        reachedUs = FSource->StreamTimeMicroseconds();
        timing.Start = out.Timestamp100ns;
        timing.Stop = out.Timestamp100ns + frameUs * 10;
        timing.Width = FSource->Width();
        timing.Height = FSource->Height();
    }
    timing.KeyFrame = out.KeyFrame;
    timing.Discontinuity = out.Discontinuity;
    if (!FPlugged)
        return reachedUs;
    const CardFaults faults = Faults();
    // Counted before the faults are tested, so the first step is 1 and DropEvery = 10 drops steps
    // 10, 20 and so on. Stalled steps are counted here but not in FDropped.
    ++FSteps;
    if (faults.Stall)
        return reachedUs;
    if (faults.DropEvery > 0 && FSteps % static_cast<uint64_t>(faults.DropEvery) == 0)
    {
        ++FDropped;
        return reachedUs;
    }
    // Dropped steps never get here: with DropEvery and GarbageEvery both 10, no step is scrambled.
    ApplyDamage(out, faults);

    // FSourceLock is released by now: it must not be held together with the sinks' locks, and a
    // slow consumer would otherwise block Retune.
    FSinks.Dispatch([&](std::span<CardSink* const> sinks) {
        for (CardSink* sink : sinks)
            sink->DeliverStep(out, timing);
        ++FDelivered;
        FDeliveredBytes += static_cast<int64_t>(out.Stream.size() + out.Frame.size());
    });
    // The tick is taken after delivery, and stalled or dropped steps have returned earlier, so a
    // tap hears just of steps that went out.
    picture.Tick = GetTickCount64();
    TapAir(FDevice.DevicePath, picture);
    return reachedUs;
}

void AnalogCard::ApplyDamage(broadcast::AnalogOutput& out, const CardFaults& faults)
{
    if (faults.GarbageEvery > 0 && FSteps % static_cast<uint64_t>(faults.GarbageEvery) == 0)
    {
        auto scramble = [this](uint8_t* bytes, std::size_t size) {
            // Overwrites the second quarter of the buffer and leaves its start intact: of 1000
            // bytes, 250 to 499. An empty buffer is left alone. FNoise carries on from step to
            // step, so damaged steps differ.
            for (std::size_t i = size / 4; i < size / 2; ++i)
            {
                FNoise = FNoise * 1664525u + 1013904223u;
                bytes[i] = static_cast<uint8_t>(FNoise >> 24);
            }
        };
        scramble(out.Stream.data(), out.Stream.size());
        scramble(out.Frame.data(), out.Frame.size());
        scramble(reinterpret_cast<uint8_t*>(out.Pcm.data()), out.Pcm.size() * sizeof(int16_t));
    }
    // A lost packet in the middle of the step: the next one of its stream finds a counter gap.
    constexpr auto packet = static_cast<std::ptrdiff_t>(mpeg::TsPacketSize);
    // Removes the second packet, bytes 188 to 375 of the step. The minimum of three packets leaves
    // one on either side of the gap.
    if (faults.ContinuityErrors && out.Stream.size() >= 3 * mpeg::TsPacketSize)
        out.Stream.erase(out.Stream.begin() + packet, out.Stream.begin() + 2 * packet);
}

LONG AnalogCard::AverageFrameSize() const
{
    // The size covers stream and raw picture bytes after damage, not PCM sound. Before the first
    // delivery the result is 0, which avoids a division by zero.
    const LONG frames = FDelivered;
    return frames ? static_cast<LONG>(FDeliveredBytes / frames) : 0;
}

void AnalogCard::OnDeviceArrival(const broadcast::DeviceInfo&)
{
    // A card that was pulled out stays unplugged: the device that comes back is a new card.
}

void AnalogCard::OnDeviceRemoval(const broadcast::DeviceInfo& device)
{
    // Losing the separate audio device clears just its flag; the card's own stream goes on.
    if (FAudioDevice && device.DevicePath == FAudioDevice->DevicePath)
        FAudioPlugged = false;
    if (device.DevicePath != FDevice.DevicePath)
        return;
    FPlugged = false;
    // The pump is stopped inside the flush, so that a delivery waiting for its consumer is let go
    // and cannot hold up the stop.
    FSinks.FlushAround([this] {
        std::lock_guard control(FPumpControl);
        FPumping = false;
        FPump.Stop();
    });
}
} // namespace dshow::devices
