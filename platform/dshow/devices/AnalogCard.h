#pragma once
// One simulated analog capture card (or camera), shared by all filters made for it: its settings,
// whether it is still plugged in, and its stream. While one of its output pins runs, the card takes
// steps of an AnalogSource at real-time pace (StreamPump on the system clock) and hands each step
// to the running pins: the MPEG stream when a stream pin runs (the encoder's output or the
// transport-stream capture pin), else raw pictures with PCM sound.
//
// Pulling the device out (DeviceSet::Unplug) ends the stream at once: the pins' downstream is
// flushed, so a delivery waiting for its consumer is let go, and the pump stops. The card stays
// unplugged for good; a device that comes back gets a new card.
//
// Lock order: FPumpControl, then FSinks' locks or FSourceLock (never both at once).

#include "broadcast/Air.h"
#include "broadcast/AnalogSource.h"
#include "broadcast/DeviceListener.h"
#include "broadcast/DeviceSet.h"
#include "broadcast/StreamPump.h"
#include "dshow/devices/CardFaults.h"
#include "dshow/devices/CardMedium.h"
#include "dshow/devices/CardSettings.h"
#include "dshow/devices/CardSink.h"
#include "dshow/devices/StreamSinks.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace dshow::devices
{
class AnalogCard : public broadcast::DeviceListener
{
public:
    // audioDevice: the separate audio capture device of a card that has no sound of its own.
    AnalogCard(broadcast::DeviceSet& devices, std::shared_ptr<const broadcast::Air> air, broadcast::DeviceInfo device,
               std::optional<broadcast::DeviceInfo> audioDevice);
    ~AnalogCard() override;
    AnalogCard(const AnalogCard&) = delete;
    AnalogCard& operator=(const AnalogCard&) = delete;

    const broadcast::DeviceInfo& Device() const { return FDevice; }
    const std::optional<broadcast::DeviceInfo>& AudioDevice() const { return FAudioDevice; }
    CardSettings& Settings() { return FSettings; }
    CardFaults Faults() const { return GetCardFaults(FDevice.DevicePath); }
    // The line count of the decoder's standard, which sets the card's pictures (AnalogSource): 525
    // or 625, 0 for a card without a standard (a camera).
    int PictureLines() const;
    REGPINMEDIUM Medium(CardConnection connection) const { return CardMedium(FDevice.DevicePath, connection); }

    bool Plugged() const { return FPlugged; }
    bool AudioDevicePlugged() const { return FAudioPlugged; }
    // S_OK, or E_DEVICE_NOT_CONNECTED once the card was pulled out.
    HRESULT Check() const;

    // A running pin joins or leaves the stream; RemoveSink returns when no step reaches it any more.
    void AddSink(CardSink* sink);
    void RemoveSink(CardSink* sink);

    // For runs on a test clock: true when every streaming card has handed over its stream up to
    // the clock's time (its pump waits for the clock), so that advancing the clock is what moves
    // the stream. A step's hand-over waits for its consumer on the clock: a clock moved on while
    // one waits can time it out, and the step is lost.
    static bool StreamsCaughtUp();

    // Frame statistics of the card's stream since the card was made.
    LONG FramesDropped() const { return FDropped; }
    LONG FramesDelivered() const { return FDelivered; }
    LONG AverageFrameSize() const;

    void OnDeviceArrival(const broadcast::DeviceInfo& device) override;
    void OnDeviceRemoval(const broadcast::DeviceInfo& device) override;

private:
    void UpdatePump();
    void Retune();
    int64_t Step();
    void ApplyDamage(broadcast::AnalogOutput& out, const CardFaults& faults);
    bool CaughtUp() const;

    broadcast::DeviceSet& FDevices;
    std::shared_ptr<const broadcast::Air> FAir;
    broadcast::DeviceInfo FDevice;
    std::optional<broadcast::DeviceInfo> FAudioDevice;
    CardSettings FSettings;
    std::atomic<bool> FPlugged{true};
    std::atomic<bool> FAudioPlugged{true};

    std::mutex FPumpControl; // guarded by FPumpControl: FPump start and stop, FStreamMode
    broadcast::StreamPump FPump;
    bool FStreamMode = false;
    std::atomic<bool> FPumping{false}; // the pump runs (read by StreamsCaughtUp)

    std::mutex FSourceLock; // guarded by FSourceLock: FSource
    std::unique_ptr<broadcast::AnalogSource> FSource;

    StreamSinks<CardSink> FSinks;

    std::atomic<LONG> FDropped{0};
    std::atomic<LONG> FDelivered{0};
    std::atomic<int64_t> FDeliveredBytes{0};
    uint64_t FSteps = 0;          // pump thread only
    uint32_t FNoise = 0x2545F491; // pump thread only: bytes of damaged steps
};
} // namespace dshow::devices
