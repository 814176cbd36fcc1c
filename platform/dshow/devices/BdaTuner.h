#pragma once
// One simulated BDA network tuner, shared by its tuner filter, its receiver component (DVB-S tuners
// have one) and the signal statistics handed out: the tuning the network provider gave it, what
// the air answers to that (Air::Tune with the LNB rules), whether it is still plugged in, and its
// stream. While its transport output runs, the tuner takes steps of the locked multiplex
// (MultiplexSource) at real-time pace (StreamPump on the system clock) and hands each step to the
// running outputs; without a lock the pump runs on and delivers nothing. A new tuning reaches the
// stream at the next step, without a restart: another multiplex starts a new stream, flagged as a
// discontinuity.
//
// Pulling the device out (DeviceSet::Unplug) ends the stream at once: the outputs' downstream is
// flushed, so a delivery waiting for its consumer is let go, and the pump stops. The tuner stays
// unplugged for good; a device that comes back gets a new tuner object.
//
// Lock order: FPumpControl, then FSinks' locks or FSourceLock (never both at once).

#include "broadcast/Air.h"
#include "broadcast/DeviceListener.h"
#include "broadcast/DeviceSet.h"
#include "broadcast/MultiplexSource.h"
#include "broadcast/StreamPump.h"
#include "dshow/bda/BdaInterfaces.h"
#include "dshow/devices/BdaStreamSink.h"
#include "dshow/devices/BdaTunerFaults.h"
#include "dshow/devices/StreamSinks.h"
#include "dshow/graph/KsInterfaces.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace dshow::devices
{
class BdaTuner : public broadcast::DeviceListener
{
public:
    BdaTuner(broadcast::DeviceSet& devices, std::shared_ptr<const broadcast::Air> air, broadcast::DeviceInfo device);
    ~BdaTuner() override;
    BdaTuner(const BdaTuner&) = delete;
    BdaTuner& operator=(const BdaTuner&) = delete;

    const broadcast::DeviceInfo& Device() const { return FDevice; }
    BDAStandard Standard() const;
    // The class of the network provider whose output the tuner's input takes.
    const CLSID& ProviderClass() const;
    BdaTunerFaults Faults() const { return GetBdaTunerFaults(FDevice.DevicePath); }

    // DVB-S tuners come with a receiver component (their capture filter) between the tuner and
    // the transport stream.
    static bool HasReceiver(const broadcast::DeviceInfo& device);
    REGPINMEDIUM ReceiverMedium() const;

    bool Plugged() const { return FPlugged; }
    // S_OK, or E_DEVICE_NOT_CONNECTED once the tuner was pulled out.
    HRESULT Check() const;

    // E_INVALIDARG for a tuning of another standard.
    HRESULT Tune(const BDATuning& tuning);
    // What the tuner receives with its tuning now.
    broadcast::SignalReport Signal() const;

    // A running output joins or leaves the stream; RemoveSink returns when no step reaches it any more.
    void AddSink(BdaStreamSink* sink);
    void RemoveSink(BdaStreamSink* sink);

    // For runs on a test clock: true when every running tuner has delivered its stream up to the
    // clock's time (its pump waits for the clock), so advancing the clock is what moves the stream.
    static bool StreamsCaughtUp();

    void OnDeviceArrival(const broadcast::DeviceInfo& device) override;
    void OnDeviceRemoval(const broadcast::DeviceInfo& device) override;

private:
    void UpdatePump();
    int64_t Step();
    void ApplyDamage(std::vector<uint8_t>& bytes, const BdaTunerFaults& faults);
    bool CaughtUp() const;

    broadcast::DeviceSet& FDevices;
    std::shared_ptr<const broadcast::Air> FAir;
    broadcast::DeviceInfo FDevice;
    std::atomic<bool> FPlugged{true};

    std::mutex FPumpControl; // guarded by FPumpControl: FPump start and stop
    broadcast::StreamPump FPump;
    std::atomic<bool> FPumping{false}; // the pump runs (read by StreamsCaughtUp)

    mutable std::mutex FSourceLock; // guarded by FSourceLock: FReport, FSource, FStreamUs
    broadcast::SignalReport FReport;
    std::unique_ptr<broadcast::MultiplexSource> FSource;
    int64_t FStreamUs = 0;

    StreamSinks<BdaStreamSink> FSinks;

    uint64_t FSteps = 0;          // pump thread only
    uint32_t FNoise = 0x7F4A7C15; // pump thread only: bytes of damaged steps
};
} // namespace dshow::devices
