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
        if (!Actions->HasState(stVideoPresent) || FCurrentTime < FPreviousTime)
        {
            Actions->IncludeState(stVideoPresent);
            AppDataModule->EventsManager->PostEventDelayed(evPreviewState, 0, 1);
            FReported = true;
            FDeadline = 0;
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
        if (Actions->HasState(stVideoPresent))
            Actions->ExcludeState(stVideoPresent, true);
        if (FReported && static_cast<std::int32_t>(Now - FDeadline) >= 0)
        {
            FReported = false;
            AppDataModule->EventsManager->PostEventDelayed(evPreviewState, 0, 0);
            FDeadline = 0;
        }
    }
    FPreviousTime = FCurrentTime;
}
