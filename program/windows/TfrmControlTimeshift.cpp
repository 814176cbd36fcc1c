// The control panel's time shift (start, pause, resume, stop), the play clock of playback,
// recording and time shift, and seeking with the play-position bar.

#include "windows/TfrmControl.h"

#include "controls/TKVDMultyTrim.h"
#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "devices/CHestanWrapper.h"
#include "skin/TspSkinStdLabel.h"
#include "utils/QELUTILSDisks.h"
#include "utils/QELUTILSTime.h"
#include "vcl/TApplication.h"
#include "vcl/TTimer.h"
#include "win/Clock.h"
#include "windows/TInfoPanel.h"
#include "windows/TSeekBarDriver.h"
#include "windows/TfrmScreen.h"

#include <algorithm>
#include <cctype>

namespace control_timeshift
{
// The paused start waits for this much play before it pauses the picture, and gives up after
// the tuner wrapper's own limit.
constexpr double PausedStartPlayMs = 800;
constexpr DWORD PausedStartLimitMs = CHestanWrapper::OperationTimeout;

CHestanWrapper* ShiftWrapper()
{
    return frmScreen ? frmScreen->HestanWrapper() : nullptr;
}

constexpr auto ShiftRunning = TSeekBarDriver::Running;
using QELUTILS::ClockText;

String UpperDrive(const String& Folder)
{
    String Drive = QELUTILS::DrivePart(Folder);
    std::transform(Drive.begin(), Drive.end(), Drive.begin(), [](unsigned char C) { return std::toupper(C); });
    return Drive;
}

} // namespace control_timeshift

using namespace control_timeshift;

void TfrmControl::StartTimeshift(bool StartPaused)
{
    CHestanWrapper* Tuner = ShiftWrapper();
    if (!Tuner || !AppDataModule)
        return;
    TAppActions* Actions = AppDataModule->Actions;
    // Resume of a paused time shift.
    if (!StartPaused && Actions->HasState(stPaused) && Actions->HasState(stTimeshift))
    {
        // Playing again before the wait for the tuner: a seek made during it plays on.
        Actions->ExcludeState(stPaused, true);
        Tuner->SetTimeshiftPaused(false);
        SetStateText("cStateTimeshift");
        Actions->ExcludeState(stBusy, true);
        AppDataModule->EventsManager->FireEvent(evTimeshift, ekTimeshiftResumed, 0);
        return;
    }
    lblRecTime->Tag = tmTimeshiftDelay;
    FPlayBar->RestartTimeshift();
    const String Folder = AppDataModule->Paths.TimeshiftFolder;
    FWatchDrive = UpperDrive(Folder);
    AppDataModule->Paths.DeleteFiles(Folder, "*.mem");
    Tuner->SetTimeshiftBufferPath(Folder);
    Tuner->SetTimeshiftMaxTime(static_cast<std::uint32_t>(std::max(0, AppDataModule->TimeshiftMaxTime)));
    Actions->IncludeState(stBusy);
    Tuner->StartTimeshift();
    if (StartPaused)
    {
        // The picture is paused once the player has shown some of the buffer. The wait holds the
        // user's input, so it ends as soon as the play can no longer come or is no longer wanted: a
        // tuner lost meanwhile, the paused start taken back (a stop run during the wait), and a
        // close (the program's own, or one the queued input asks, as every wait that holds input
        // asks). A player that never plays (a
        // preview that does not start) ends it at the wrapper's limit; the stop action then ends
        // the time shift.
        const DWORD Start = GetTickCount();
        bool Played = false;
        while (!(Played = Tuner->GetPlayTime(false) >= PausedStartPlayMs) && PausedStartMayGoOn(*Tuner) &&
               GetTickCount() - Start < PausedStartLimitMs)
        {
            Sleep(1);
            Application->ProcessMessagesButInput();
        }
        if (!Played)
        {
            if (ActionTimer->Tag == 0)
            {
                ActionTimer->Tag = atagTimeshiftFailed;
                ActionTimer->SetEnabled(true);
            }
            return;
        }
        AppDataModule->EventsManager->FireEvent(evTimeshift, ekTimeshiftStarted, 0);
        PauseTimeshift();
        Actions->IncludeState(stPaused);
    }
    else
    {
        AppDataModule->EventsManager->FireEvent(evTimeshift, ekTimeshiftStarted, 1);
        SetStateText("cStateTimeshift");
        Actions->ExcludeState(stBusy, true);
    }
    slPlay->SetValue(0);
    PlayTimer->SetEnabled(true);
    ShowState(1, StartPaused ? "cStatePaused" : "cStateTimeshift");
}

bool TfrmControl::PausedStartMayGoOn(CHestanWrapper& Tuner)
{
    if (!Tuner.IsTunerStarted() || Tuner.Closing())
        return false;
    if (!AppDataModule || !AppDataModule->Actions->HasState(stPaused))
        return false;
    return !Application || Application->WaitMayGoOn();
}

void TfrmControl::StopTimeshift()
{
    PlayTimer->SetEnabled(false);
    FWatchDrive.clear();
    if (frmScreen && frmScreen->InfoPanel)
        frmScreen->InfoPanel->HidePanel();
    if (CHestanWrapper* Tuner = ShiftWrapper())
        Tuner->StopTimeshift();
    slPlay->SetValue(0);
    slPlay->SetEnabled(false);
    lblRecTime->SetCaption("00:00:00");
    HideState();
    if (AppDataModule)
        AppDataModule->EventsManager->FireEvent(evTimeshift, ekTimeshiftStopped, 0);
}

void TfrmControl::PauseTimeshift()
{
    if (!AppDataModule)
        return;
    AppDataModule->Actions->IncludeState(stBusy);
    if (CHestanWrapper* Tuner = ShiftWrapper())
        Tuner->SetTimeshiftPaused(true);
    SetStateText("cStatePaused");
    AppDataModule->EventsManager->FireEvent(evTimeshift, ekTimeshiftPaused, 0);
}

void TfrmControl::OnPlayTimer(TObject*)
{
    if (ShiftRunning(stPlaying))
        PlayTick();
    else if (ShiftRunning(stRecording))
        RecordTick();
    else if (ShiftRunning(stTimeshift))
        TimeshiftTick();
}

void TfrmControl::PlayTick()
{
    double Position = 0, Duration = 0;
    if (FPlayBar->FollowPlay(Position, Duration))
        lblRecTime->SetCaption(ClockText(lblRecTime->Tag == tmPlayRemaining ? Duration - Position : Position));
}

void TfrmControl::TimeshiftTick()
{
    CHestanWrapper* Tuner = ShiftWrapper();
    if (!Tuner)
        return;
    double Begin = 0, End = 0, Current = 0;
    // A pause longer than the time-shift length stays a pause: the buffer keeps the paused place
    // at its oldest picture, and the clock shows the whole length behind.
    Tuner->GetTimeshiftWindow(Begin, End, Current);
    double Length = 0, Behind = 0;
    if (!FPlayBar->FollowTimeshift(Begin, End, Current, Length, Behind))
        return;
    if (lblRecTime->Tag == tmTimeshiftLength)
        lblRecTime->SetCaption(ClockText(Length));
    else
        lblRecTime->SetCaption("-" + ClockText(Behind));
}

void TfrmControl::ShowSeekTarget(double Target)
{
    const double Duration = AppDataModule->PlayInfo.Duration();
    lblRecTime->SetCaption(ClockText(lblRecTime->Tag == tmPlayRemaining ? Duration - Target : Target));
}

void TfrmControl::slPlayStartDragButton(TObject*)
{
    FPlayBar->StartDrag();
}

void TfrmControl::slPlayChange(TObject*)
{
    FPlayBar->Change();
}

void TfrmControl::slPlayMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    FPlayBar->EndDrag();
}

void TfrmControl::SliderMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y)
{
    TSeekBarDriver::JumpAndDrag(Sender, Button, X, Y);
}
