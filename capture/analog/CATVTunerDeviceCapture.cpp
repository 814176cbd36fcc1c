// The capture thread's side of the engine: what it reads for each sample, under the engine lock.
#include "analog/CATVTunerDevice.h"

#include "common/QELVantorDevice.h"

// Copies the pointers that one sample needs. Video points at FVideoDescription itself, not at a
// copy, so the result holds only while the caller keeps FLock, as SampleReady does.
analog::PumpTargets CATVTunerDevice::Targets()
{
    analog::PumpTargets targets;
    targets.State = FState;
    targets.Preview = FPreviewReceiver.Get();
    targets.Capture = FCaptureReceiver.Get();
    targets.Demuxer = FDemuxer.Get();
    targets.VideoFormat = FVideoFormat.Get();
    targets.Video = &FVideoDescription;
    targets.AudioType = FCurrentAudioMediaType;
    targets.Deinterlace = FCatalogue.Deinterlace();
    return targets;
}

bool CATVTunerDevice::Streaming()
{
    return (FState & (DEVICE_STATE_PREVIEW | DEVICE_STATE_CAPTURE)) != 0;
}

void CATVTunerDevice::SampleReady(ISkelly* grabber, DWORD sinceStartMs)
{
    std::lock_guard lock(FLock);
    // Teardown clears FGrabber under this same lock, so a call that had to wait for the lock finds
    // it null and stops here.
    if (!Streaming() || !FGrabber || !grabber)
        return;
    const analog::PumpTargets targets = Targets();
    // The exchange clears the marker as it reads it, so each run restarts the pump once, before
    // its first sample is handled.
    if (FNewRun.exchange(false))
        FPump.Restart(targets, analog::PumpDump{FWriteDump, FDumpBase.Base()});
    LONG stream = 0;
    ComPtr<IMediaSample> sample;
    if (grabber->GetSample(&stream, &sample) == S_OK && sample)
        FPump.Handle(targets, stream, sample, sinceStartMs);
}

void CATVTunerDevice::NoDataSignal()
{
    SetLastError(-3, "No data signal detected.");
}

void CATVTunerDevice::ThreadEnding()
{
    // SampleReady uses FPump under this lock too.
    std::lock_guard lock(FLock);
    FPump.End();
}
