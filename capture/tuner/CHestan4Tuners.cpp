// The tuner control's works on the tuner list: detection (both servers made and asked for their
// devices), release, and starting and stopping the current tuner. Each runs with FLock held.

#include "tuner/CHestan4.h"

#include "com/ValueHolders.h"
#include "tuner/VantorServers.h"
#include "win/Invariant.h"

namespace
{
ULONG AppliedDeviceNum(IQELVantorDevice* device)
{
    ULONG applied = 0;
    if (device)
        device->get_appliedDeviceNum(&applied);
    return applied;
}
} // namespace

// Takes both devices as they are held now, whereas WorkDetectTuners passes a device only once its
// tuners are listed. A device change calls this after altering the list.
void CHestan4::MakeTunerLink()
{
    FTunerLink = std::make_unique<CTunerLink>(FATVDevice.Get(), FDTVDevice.Get(), &FTunerList);
}

void CHestan4::WorkDetectTuners()
{
    if (FLogFileEnabled && !FLog.IsOpen())
    {
        FLog.SetEnabled(true);
        // The path is a stem that each log extends: with "C:\logs\tuner" the control writes
        // tuner.log, and the servers are given tuner_ATV.log and tuner_DTV.log.
        FLog.SetPath(FLogFilePath + ".log");
        FLog.Open();
    }
    // Detection appends to the list, so the old entries, link and servers must go first, or a
    // second detection would list the same tuners twice.
    WorkReleaseTuners();
    FTunerStarted = false;
    PublishStarted();

    // Read once, so both branches below go by the same mask even if it is changed meanwhile.
    const LONG mask = FTunerTypeMask.load();
    const com::OwnedBstr atvLog(FLogFilePath + "_ATV.log");
    const com::OwnedBstr dtvLog(FLogFilePath + "_DTV.log");
    const VARIANT_BOOL logSwitch = FLogFileEnabled ? VARIANT_TRUE : VARIANT_FALSE;
    // The servers whose devices were listed: the link reaches those, even when the detection
    // of the other server fails afterwards.
    IQELVantorDevice* analogListed = nullptr;
    IQELVantorDevice* digitalListed = nullptr;
    // Captures by reference, so it links whatever is listed when it is called: after a digital
    // failure that is the analog device, or null if none was listed, and a null digital one. An
    // analog failure returns without calling it, and FTunerLink stays empty from the release
    // above.
    auto finish = [&] { FTunerLink = std::make_unique<CTunerLink>(analogListed, digitalListed, &FTunerList); };

    if (mask & TUNER_MASK_ATV)
    {
        if (FAILED(tuner::CreateAnalogServer(FATVServer, FATVDevice)))
        {
            Fire_OnError(TUNER_ERROR_ATV_SERVER, nullptr);
            return;
        }
        FATVDevice->put_logFileEnabled(logSwitch);
        FATVDevice->put_logFilePath(atvLog.Get());
        FLog.WriteLog("ATV: Detecting tuners...\r\n");
        const HRESULT hr = FATVDevice->DetectDevices();
        LONG number = 0;
        std::string text;
        if (ServerFailed(FATVDevice.Get(), hr, number, text))
        {
            ServerErrorFired(number, text, nullptr);
            return;
        }
        ULONG count = 0;
        FATVDevice->get_deviceCount(&count);
        FTunerList.Append(TUNER_TYPE_ATV, static_cast<LONG>(count));
        FLog.WriteLog("ATV: Detected %d tuners.\r\n", static_cast<int>(count));
        analogListed = FATVDevice.Get();
    }

    if (mask & TUNER_MASK_DTV)
    {
        if (FAILED(tuner::CreateDigitalServer(FDTVServer, FDTVDevice)))
        {
            Fire_OnError(TUNER_ERROR_DTV_SERVER, nullptr);
            finish();
            return;
        }
        FDTVDevice->put_logFileEnabled(logSwitch);
        FDTVDevice->put_logFilePath(dtvLog.Get());
        // Only the analog bit is taken out; any other bits set in the mask reach the digital
        // server unchanged, before it detects.
        tuner::SetDigitalDeviceMask(FDTVServer.Get(), mask & ~TUNER_MASK_ATV);
        FLog.WriteLog("DTV: Detecting tuners...\r\n");
        const HRESULT hr = FDTVDevice->DetectDevices();
        LONG number = 0;
        std::string text;
        if (ServerFailed(FDTVDevice.Get(), hr, number, text))
        {
            ServerErrorFired(number, text, nullptr);
            finish();
            return;
        }
        ULONG count = 0;
        FDTVDevice->get_deviceCount(&count);
        FTunerList.Append(TUNER_TYPE_DTV, static_cast<LONG>(count));
        FLog.WriteLog("DTV: Detected %d tuners.\r\n", static_cast<int>(count));
        digitalListed = FDTVDevice.Get();
    }

    // Must come before the listing, which finds each entry's device through FTunerLink.
    finish();
    ListTunersToLog();
}

void CHestan4::ListTunersToLog()
{
    if (!FLog.IsOpen() || !FLog.Enabled())
        return;
    for (LONG i = 0; i < FTunerList.Count(); ++i)
    {
        const LONG type = FTunerList.Select(i);
        FLog.WriteLog("#%d - ", static_cast<int>(i));
        FLog.WriteLog(type == TUNER_TYPE_ATV ? "ATV - " : type == TUNER_TYPE_DTV ? "DTV - " : "unknown - ");
        IQELVantorDevice* device = FTunerLink ? FTunerLink->Device(type) : nullptr;
        // The name is read for the number set on the device, so each entry's own number is set
        // before DeviceName asks.
        if (device)
            device->put_deviceNum(static_cast<ULONG>(FTunerList.At(i).DeviceIndex));
        FLog.WriteLog("%s.\r\n", CTunerLink::DeviceName(device).c_str());
    }
}

void CHestan4::WorkReleaseTuners()
{
    // Comes first because stopping finds the device through the link and the list's current entry,
    // both dropped below.
    WorkStopTuner();
    FTunerLink.reset();
    FATVServer = nullptr;
    FATVDevice = nullptr;
    FDTVServer = nullptr;
    FDTVDevice = nullptr;
    FTunerList.Clear();
    FLog.WriteLog("\r\nReleased tuners.\r\n");
}

void CHestan4::WorkStartTuner()
{
    if (FTunerStarted)
        return;
    ComPtr<IQELVantorDevice> device = FTunerLink ? FTunerLink->CurrentDevice() : nullptr;
    if (!device)
    {
        // No server to start: the tuner is not started, and the host hears why.
        WorkError(TUNER_ERROR_NOT_STARTED, "\tError %d: Tuner is not started!\r\n");
        return;
    }
    const HRESULT hr = device->InitDevice();
    LONG number = 0;
    std::string text;
    if (ServerFailed(device.Get(), hr, number, text))
    {
        ServerErrorFired(number, text, nullptr);
        return;
    }
    FTSDemuxer = nullptr;
    // The demuxer is optional: without it the pointer stays null and the tuner still counts as
    // started.
    if (FAILED(device->GetControlInterface(DEVICE_CONTROL_TS_DEMUXER, &FTSDemuxer)))
        FTSDemuxer = nullptr;
    QEL_INVARIANT(FTunerLink && FLockOwner.load() == GetCurrentThreadId());
    // Set before PublishStarted, which copies the tuner's position and device only while this flag
    // is true. TellPullDuringWork reads that copy under FStartedLock when it cannot get the work
    // lock.
    FTunerStarted = true;
    PublishStarted();
    FLog.WriteLog("\r\nTuner started: #%d - %s.\r\n", static_cast<int>(AppliedDeviceNum(device.Get())),
                  CTunerLink::DeviceName(device.Get()).c_str());
}

// Does nothing unless a tuner is started, so release and device removal can call it freely. Call
// it before the current entry leaves the list, since the list's current type picks the device to
// stop.
void CHestan4::WorkStopTuner()
{
    if (!FTunerStarted)
        return;
    ComPtr<IQELVantorDevice> device = FTunerLink ? FTunerLink->CurrentDevice() : nullptr;
    if (FTunerLink)
        FLog.WriteLog("Tuner stopped: #%d.\r\n", static_cast<int>(AppliedDeviceNum(device.Get())));
    if (FPlayer)
        FPlayer->Stop();
    if (device)
        device->StopDevice();
    // The receivers, sources and demuxer are let go only after the player and the device have been
    // told to stop.
    FPreviewReceiver = nullptr;
    FPreviewSource = nullptr;
    FTimeShiftSource = nullptr;
    FCaptureReceiver = nullptr;
    FCaptureSource = nullptr;
    FTSDemuxer = nullptr;
    FTunerStarted = false;
    PublishStarted();
}
