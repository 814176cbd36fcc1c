/*
 * Simulates a digital tuner: Tune stores what the air reports for a request, and the pump turns
 * the locked multiplex into timed steps for the registered sinks. Adding or removing a sink starts
 * or stops the pump, while a new tuning is picked up by the next Step. FPumpControl orders
 * starting and stopping; FSourceLock guards the report, the source and the stream time and is
 * released before sinks are called. Once the device is removed, the tuner stays unplugged.
 */
#include "dshow/devices/BdaTuner.h"

#include "broadcast/WallTime.h"
#include "dshow/bda/BdaGuids.h"
#include "dshow/devices/AirTap.h"
#include "dshow/devices/BdaStreamTap.h"
#include "dshow/devices/CardMedium.h"
#include "dshow/devices/LiveDevices.h"
#include "dshow/graph/GraphErrors.h"
#include "mpeg/MpegNumbers.h"
#include "win/Clock.h"

#include <algorithm>

namespace dshow::devices
{
namespace
{
// A step's length when nothing is received: the multiplexes' picture period.
constexpr int64_t IdleStepUs = 40000;

// The tuners alive, for StreamsCaughtUp.
LiveDevices<BdaTuner>& Live()
{
    static LiveDevices<BdaTuner> live;
    return live;
}

broadcast::Standard BroadcastStandard(BDAStandard s)
{
    switch (s)
    {
    case BDAStandard::ATSC:
        return broadcast::Standard::ATSC;
    case BDAStandard::DVBS:
        return broadcast::Standard::DVBS;
    case BDAStandard::DVBT:
        return broadcast::Standard::DVBT;
    case BDAStandard::DVBC:
        break;
    }
    // Reached for cable and also for a value outside the enumeration.
    return broadcast::Standard::DVBC;
}

broadcast::TuneRequest RequestOf(const BDATuning& t)
{
    broadcast::TuneRequest q;
    q.Std = BroadcastStandard(t.Standard);
    q.FrequencyKHz = t.CarrierFrequency;
    // Only 1 to 4 are cast; other values, such as 0 or -1, become NotSet.
    q.Pol = t.Polarisation >= 1 && t.Polarisation <= 4 ? static_cast<broadcast::Polarisation>(t.Polarisation)
                                                       : broadcast::Polarisation::NotSet;
    q.SymbolRate = t.SymbolRate;
    // Negative oscillator and switch values are raised to 0, so -1 is passed on as 0.
    q.LnbLowKHz = std::max<LONG>(t.LowOscillator, 0);
    q.LnbHighKHz = std::max<LONG>(t.HighOscillator, 0);
    q.LnbSwitchKHz = std::max<LONG>(t.LNBSwitch, 0);
    q.BandwidthMHz = t.Bandwidth;
    q.Modulation = t.Modulation;
    q.PhysicalChannel = t.PhysicalChannel;
    return q;
}
} // namespace

BdaTuner::BdaTuner(broadcast::DeviceSet& devices, std::shared_ptr<const broadcast::Air> air,
                   broadcast::DeviceInfo device)
    : FDevices(devices), FAir(std::move(air)), FDevice(std::move(device))
{
    FPlugged = FDevices.IsPlugged(FDevice.DevicePath);
    FDevices.AddListener(this);
    Live().Add(this);
}

BdaTuner::~BdaTuner()
{
    // Leaving both lists first keeps callbacks and StreamsCaughtUp away from a tuner being
    // destroyed. The pump must stop before the members its steps use are gone.
    Live().Remove(this);
    FDevices.RemoveListener(this);
    std::lock_guard control(FPumpControl);
    FPump.Stop();
}

BDAStandard BdaTuner::Standard() const
{
    switch (FDevice.DigitalStandard)
    {
    case broadcast::Standard::ATSC:
        return BDAStandard::ATSC;
    case broadcast::Standard::DVBS:
        return BDAStandard::DVBS;
    case broadcast::Standard::DVBT:
        return BDAStandard::DVBT;
    case broadcast::Standard::DVBC:
        break;
    }
    return BDAStandard::DVBC;
}

const CLSID& BdaTuner::ProviderClass() const
{
    switch (Standard())
    {
    case BDAStandard::ATSC:
        return CLSID_ATSCNetworkProvider;
    case BDAStandard::DVBS:
        return CLSID_DVBSNetworkProvider;
    case BDAStandard::DVBT:
        return CLSID_DVBTNetworkProvider;
    case BDAStandard::DVBC:
        break;
    }
    return CLSID_DVBCNetworkProvider;
}

bool BdaTuner::HasReceiver(const broadcast::DeviceInfo& device)
{
    return device.Kind == broadcast::DeviceKind::DigitalTuner && device.DigitalStandard == broadcast::Standard::DVBS;
}

REGPINMEDIUM BdaTuner::ReceiverMedium() const
{
    // Computed from the device path and the connection kind, so both ends of the wiring get the
    // same medium without exchanging it.
    return CardMedium(FDevice.DevicePath, CardConnection::TunerTransport);
}

HRESULT BdaTuner::Check() const
{
    return FPlugged ? S_OK : E_DEVICE_NOT_CONNECTED;
}

HRESULT BdaTuner::Tune(const BDATuning& tuning)
{
    if (const HRESULT hr = Check(); FAILED(hr))
        return hr;
    if (tuning.Standard != Standard())
        return E_INVALIDARG;
    // The air is asked before the lock is taken, so a step is not held up meanwhile. A request
    // that locks on nothing still returns S_OK; the outcome shows in the report.
    const broadcast::SignalReport report = FAir->Tune(RequestOf(tuning));
    std::lock_guard lock(FSourceLock);
    FReport = report;
    return S_OK;
}

broadcast::SignalReport BdaTuner::Signal() const
{
    std::lock_guard lock(FSourceLock);
    return FReport;
}

void BdaTuner::AddSink(BdaStreamSink* sink)
{
    FSinks.Add(sink);
    UpdatePump();
}

void BdaTuner::RemoveSink(BdaStreamSink* sink)
{
    if (FSinks.Remove(sink))
        UpdatePump();
}

// Brings the pump in line with the sinks and the plug state, and may be called repeatedly. Step
// never takes FPumpControl, so stopping the pump while holding it cannot block a step that is
// finishing.
void BdaTuner::UpdatePump()
{
    std::lock_guard control(FPumpControl);
    const bool any = !FSinks.Registered().empty();
    if (!any || !FPlugged)
    {
        FPumping = false;
        FPump.Stop();
        // Taken only after the pump has stopped: a step in progress needs this lock, and waiting
        // for it with the lock held would deadlock.
        std::lock_guard lock(FSourceLock);
        FSource.reset();
        return;
    }
    // A further sink joins the stream as it runs; restarting here would reset the time for the
    // sinks already served.
    if (FPump.Running())
        return;
    {
        std::lock_guard lock(FSourceLock);
        // With no source left over, the first step on a locked tuning creates a new one and marks
        // a discontinuity.
        FSource.reset();
        FStreamUs = 0;
    }
    FSteps = 0;
    // Set before the start, so StreamsCaughtUp does not mistake a pump that is just starting for
    // an idle one.
    FPumping = true;
    FPump.Start(true, [this] { return Step(); });
}

// Makes one step and returns the stream time reached, in microseconds. Time also advances when
// nothing is received or sent: idle steps from the start return 40000, 80000 and so on.
int64_t BdaTuner::Step()
{
    std::vector<uint8_t> bytes;
    bool discontinuity = false;
    int64_t startUs = 0, reachedUs = 0;
    AirPicture picture; // of the step, for a test's tap
    picture.Picture = false;
    {
        std::lock_guard lock(FSourceLock);
        // The multiplex the tuning locks on now; another one than the stream's starts a new stream.
        const broadcast::MultiplexInfo* wanted = FReport.Locked ? FReport.Multiplex : nullptr;
        const broadcast::MultiplexInfo* streaming = FSource ? &FSource->Multiplex() : nullptr;
        // The comparison is by address, with null for no lock or no source. Losing the lock
        // therefore drops the source, and an unchanged multiplex keeps its stream.
        if (wanted != streaming)
        {
            FSource.reset();
            discontinuity = true;
            if (wanted)
                try
                {
                    FSource = std::make_unique<broadcast::MultiplexSource>(FAir, *wanted, broadcast::WallTimeNow());
                }
                catch (const std::exception&)
                {
                    // Without a source this step is idle, and the next one tries again because the
                    // wanted multiplex still differs.
                    FSource.reset();
                }
        }
        int64_t advanceUs = IdleStepUs;
        if (FSource)
        {
            // Time and frame number are read before GenerateStep moves the source on, so they
            // describe the picture about to be made.
            const int64_t before = FSource->StreamTimeMicroseconds();
            const int64_t frame = FSource->Frames();
            picture.Picture = true;
            picture.Pts = FSource->Clock().PicturePts(frame);
            picture.TimeOfDayMs = FSource->Clock().PictureTimeOfDayMs(frame);
            // The difference of two running totals, so the frame lengths add up without rounding
            // drift.
            picture.FrameTicks = FSource->Clock().FrameTicks(frame + 1) - FSource->Clock().FrameTicks(frame);
            try
            {
                FSource->GenerateStep(bytes);
            }
            catch (const std::exception&)
            {
                // A step the generator could not make is lost; the stream goes on with the next.
                bytes.clear();
            }
            // At least 1, so the returned time still rises when a failed step left the source's
            // clock where it was.
            advanceUs = std::max<int64_t>(FSource->StreamTimeMicroseconds() - before, 1);
        }
        // Each step starts where the last one ended, across retunes too: the third 40 ms step runs
        // from 80000 to 120000.
        startUs = FStreamUs;
        FStreamUs += advanceUs;
        reachedUs = FStreamUs;
    }
    const BdaTunerFaults faults = Faults();
    // Stalled and empty steps count as well, so GarbageEvery follows the pump's steps and not the
    // delivered ones.
    ++FSteps;
    // A stalled step has already been generated and timed, so when the stall ends the stream
    // resumes later in time instead of where it broke off.
    if (FPlugged && !faults.Stall && !bytes.empty())
    {
        ApplyDamage(bytes, faults);
        // Microseconds times 10 give the 100 ns units of the sinks: 40000 becomes 400000.
        FSinks.Dispatch([&](std::span<BdaStreamSink* const> sinks) {
            for (BdaStreamSink* sink : sinks)
                sink->DeliverStep(bytes, startUs * 10, reachedUs * 10, discontinuity);
            // Without sinks nothing was delivered, so the taps are not called either.
            if (sinks.empty())
                return;
            TapBdaStream(FDevice.DevicePath, bytes);
            if (picture.Picture)
            {
                picture.Tick = GetTickCount64();
                TapAir(FDevice.DevicePath, picture);
            }
        });
    }
    return reachedUs;
}

void BdaTuner::ApplyDamage(std::vector<uint8_t>& bytes, const BdaTunerFaults& faults)
{
    // FSteps was raised before this call, so a value of 5 hits steps 5, 10 and 15. The second
    // quarter is overwritten: bytes 250 to 499 of 1000, without regard to packet borders.
    if (faults.GarbageEvery > 0 && FSteps % static_cast<uint64_t>(faults.GarbageEvery) == 0)
        for (std::size_t i = bytes.size() / 4; i < bytes.size() / 2; ++i)
        {
            FNoise = FNoise * 1664525u + 1013904223u;
            bytes[i] = static_cast<uint8_t>(FNoise >> 24);
        }
    // A lost packet in the middle of the step: the next one of its stream finds a counter gap.
    constexpr auto packet = static_cast<std::ptrdiff_t>(mpeg::TsPacketSize);
    // Removes the second packet, bytes 188 to 375 with 188-byte packets. Requiring three leaves at
    // least one on either side of the gap.
    if (faults.ContinuityErrors && bytes.size() >= 3 * mpeg::TsPacketSize)
        bytes.erase(bytes.begin() + packet, bytes.begin() + 2 * packet);
}

bool BdaTuner::CaughtUp() const
{
    // A stopped pump counts as caught up; otherwise waiting would never end for a tuner without
    // sinks.
    return !FPumping || FPump.WaitingForClock();
}

bool BdaTuner::StreamsCaughtUp()
{
    return Live().AllOf([](const BdaTuner* t) { return t->CaughtUp(); });
}

void BdaTuner::OnDeviceArrival(const broadcast::DeviceInfo&)
{
    // A tuner that was pulled out stays unplugged: the device that comes back is a new tuner.
}

void BdaTuner::OnDeviceRemoval(const broadcast::DeviceInfo& device)
{
    if (device.DevicePath != FDevice.DevicePath)
        return;
    // Cleared before the pump stops, so a later AddSink cannot start it again and a step that has
    // not yet reached its delivery check sends nothing.
    FPlugged = false;
    // The pump is stopped inside the flush because a step may be held up in a sink, and the flush
    // lets it return.
    FSinks.FlushAround([this] {
        std::lock_guard control(FPumpControl);
        FPumping = false;
        FPump.Stop();
    });
}
} // namespace dshow::devices
