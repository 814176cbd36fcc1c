#include "windows/CPreviewSateThread.h"

#include "core/AppEvents.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "devices/CHestanWrapper.h"
#include "win/Clock.h"
#include "win/KernelObject.h"
#include "win/Synch.h"

namespace
{
// The watch's period, ms.
constexpr DWORD PreviewWatchPeriod = 1000;
// Still picture time before the loss is reported, ms.
constexpr DWORD PreviewLossDelay = 5000;
// The same after a channel change, counted from the tick that saw it, ms.
constexpr DWORD PreviewChannelGrace = 4000;
// A play time at or below this counts as still, ms.
constexpr double PreviewMovingMin = 100;
} // namespace

CPreviewSateThread::CPreviewSateThread(CHestanWrapper* Wrapper)
    : TThread(true), FWrapper(Wrapper), FWake(CreateEvent(nullptr, TRUE, FALSE, nullptr))
{
    Start();
}

CPreviewSateThread::~CPreviewSateThread()
{
    Stop();
    if (!Suspended())
        WaitFor();
    if (FWake)
        CloseHandle(FWake);
}

void CPreviewSateThread::Stop()
{
    Terminate();
    if (FWake)
        SetEvent(FWake);
}

void CPreviewSateThread::Execute()
{
    NameThreadForDebugging("_PreviewSateThread");
    if (!FWrapper)
        return;
    while (!Terminated())
    {
        WaitForSingleObject(FWake, PreviewWatchPeriod);
        if (Terminated())
            break;
        Synchronize(this, TThreadMethod(this, &CPreviewSateThread::Tick));
    }
}

void CPreviewSateThread::Tick()
{
    TAppActions* Actions = AppDataModule ? AppDataModule->Actions : nullptr;
    if (!Actions || Terminated() || !Actions->HasState(stTunerReady))
        return;
    FBusy = Actions->HasState(stBusy);
    if (!FBusy)
        FCurrentTime = FWrapper->GetPlayTime(false);
    const bool Moving = FCurrentTime > PreviewMovingMin && FCurrentTime != FPreviousTime;
    if (Moving)
    {
        // A still moment, if there was one, is over.
        FDeadline = 0;
        if (!Actions->HasState(stVideoPresent) || FCurrentTime < FPreviousTime)
        {
            Actions->IncludeState(stVideoPresent);
            AppDataModule->EventsManager->PostEventDelayed(evPreviewState, 0, 1);
            FReported = true;
        }
    }
    else if (FBusy)
        FDeadline = 0;
    else
    {
        const DWORD Now = GetTickCount();
        if (FDeadline == 0)
            FDeadline = Now + PreviewLossDelay;
        if (Actions->HasState(stChannelChanged))
        {
            FReported = true;
            FDeadline = Now + PreviewChannelGrace;
            Actions->ExcludeState(stChannelChanged, true);
        }
        // The picture counts as gone once it has stood still until the deadline, as its loss is
        // reported: a picture that stands for a moment (a busy machine, the live picture taking up
        // again after a time shift or a playback) keeps recording, the time shift and snapshots
        // offered, and a click on them is not lost to a panel greyed for that moment.
        const bool Lost = static_cast<std::int32_t>(Now - FDeadline) >= 0;
        if (Lost && Actions->HasState(stVideoPresent))
            Actions->ExcludeState(stVideoPresent, true);
        if (FReported && Lost)
        {
            FReported = false;
            AppDataModule->EventsManager->PostEventDelayed(evPreviewState, 0, 0);
            FDeadline = 0;
        }
    }
    FPreviousTime = FCurrentTime;
}
