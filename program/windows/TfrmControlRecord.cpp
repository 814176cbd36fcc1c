// The control panel's recording: start (or resume), pause, stop, and the recording clock's ticks.

#include "windows/TfrmControl.h"

#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/CEventsManager.h"
#include "core/CRecordedFiles.h"
#include "core/DataModule.h"
#include "core/TFormMessageDlg.h"
#include "devices/CHestanWrapper.h"
#include "skin/TspSkinStdLabel.h"
#include "utils/QELUTILSDisks.h"
#include "utils/QELUTILSTime.h"
#include "vcl/SysUtilsFiles.h"
#include "vcl/TTimer.h"
#include "win/Clock.h"
#include "windows/TfrmScreen.h"

#include <algorithm>
#include <cctype>

namespace control_record
{
CHestanWrapper* RecordWrapper()
{
    return frmScreen ? frmScreen->HestanWrapper() : nullptr;
}

String UpperCase(String Text)
{
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return std::toupper(C); });
    return Text;
}
} // namespace control_record

using namespace control_record;

void TfrmControl::StartRecord()
{
    CHestanWrapper* Tuner = RecordWrapper();
    if (!Tuner || !AppDataModule)
        return;
    TAppActions* Actions = AppDataModule->Actions;
    // A paused recording goes on; the pause does not count on its clock.
    if (Tuner->IsRecordPaused() && Tuner->IsRecording())
    {
        Tuner->SetRecordPaused(false);
        PlayTimer->SetEnabled(true);
        SetStateText("cStateRecord");
        FRecordStartTick += static_cast<std::int32_t>(GetTickCount() - static_cast<DWORD>(FPauseStartTick));
        AppDataModule->EventsManager->FireEvent(evRecord, ekRecordResumed, FPauseStartTick);
        return;
    }
    const String FileName = AppDataModule->Paths.NextFileName(_tagPaths::RecordFileKind);
    if (FileName.empty())
    {
        // Every file name is taken: nothing is recorded.
        Actions->ExcludeState(stRecording, true);
        return;
    }
    FWatchDrive = UpperCase(QELUTILS::DrivePart(AppDataModule->Paths.RecordFolder));
    if (QELUTILS::DiskFree(FWatchDrive) < MinFreeBytes)
    {
        FWatchDrive.clear();
        Actions->ExcludeState(stRecording, true);
        ShowMessageDlg(Text("msgRecordFreeSpace"), 0, {mbOK});
        return;
    }
    // An error the tuner control reported before this recording (a time shift that did not
    // start, a busy request) was never read: it must not count as this recording's at its stop,
    // which would leave the file out of the list. The armed flag of a scheduled start stays.
    AppDataModule->ErrorInfo.Arm(AppDataModule->ErrorInfo.Armed());
    Tuner->StartRecord(FileName);
    if (Tuner->IsRecording())
    {
        FRecordStartTick = static_cast<std::int32_t>(GetTickCount());
        Actions->IncludeState(stRecording);
        PlayTimer->SetEnabled(true);
        AppDataModule->EventsManager->FireEvent(evRecord, ekRecordStarted, static_cast<std::int32_t>(FRecordLimitMs));
        ShowState(0, "cStateRecord");
    }
    else if (ActionTimer->Tag == 0)
    {
        // The error is reported once this handler has returned.
        ActionTimer->Tag = atagRecordFailed;
        ActionTimer->SetEnabled(true);
    }
}

void TfrmControl::StopRecord()
{
    FWatchDrive.clear();
    FinishRunningTask();
    CHestanWrapper* Tuner = RecordWrapper();
    if (Tuner)
        Tuner->StopRecord();
    if (AppDataModule && AppDataModule->Actions->HasState(stRecording))
    {
        AppDataModule->Actions->ExcludeState(stRecording, true);
        // A recording that ended with an error of the tuner control is not listed, nor one that
        // left no file (stopped before its first data came): Play offers only what can be played.
        if (AppDataModule->ErrorInfo.GetCode() == 0 && Tuner && frmScreen)
        {
            const String FileName = Tuner->GetRecordFileName();
            if (!FileName.empty() && FileExists(FileName))
                frmScreen->AddRecordedFile(FileName);
        }
        if (frmScreen && frmScreen->RecordedFiles()->Count() > 0)
            AppDataModule->Actions->IncludeState(stHasRecordedFile);
    }
    PlayTimer->SetEnabled(false);
    FRecordLimitMs = 0;
    FRecordStartTick = 0;
    lblRecTime->SetCaption("00:00:00");
    HideState();
    if (AppDataModule)
        AppDataModule->EventsManager->FireEvent(evRecord, ekRecordStopped, 0);
}

void TfrmControl::PauseRecord()
{
    CHestanWrapper* Tuner = RecordWrapper();
    if (!Tuner || !AppDataModule || !AppDataModule->Actions->HasState(stRecording))
        return;
    Tuner->SetRecordPaused(!AppDataModule->Actions->HasState(stPaused));
    PlayTimer->SetEnabled(!Tuner->IsRecordPaused());
    FPauseStartTick = static_cast<std::int32_t>(GetTickCount());
    SetStateText("cStatePaused");
    AppDataModule->EventsManager->FireEvent(evRecord, ekRecordPaused, 0);
}

void TfrmControl::RecordTick()
{
    const DWORD Elapsed = GetTickCount() - static_cast<DWORD>(FRecordStartTick);
    lblRecTime->SetCaption(QELUTILS::ClockText(static_cast<std::int32_t>(Elapsed)));
    if (FRecordLimitMs != 0 && FRecordLimitMs < Elapsed)
    {
        PlayTimer->SetEnabled(false);
        AppDataModule->Actions->actStopExecute(this);
    }
}

std::uint32_t TfrmControl::GetRecordStartTick()
{
    return static_cast<std::uint32_t>(FRecordStartTick);
}

std::uint32_t TfrmControl::GetPauseStartTick()
{
    return static_cast<std::uint32_t>(FPauseStartTick);
}
