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
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "win/Clock.h"
#include "win/WindowMessages.h"
#include "windows/TInfoPanel.h"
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

bool ShiftRunning(int State)
{
    return AppDataModule && AppDataModule->Actions && AppDataModule->Actions->HasState(State);
}

// "hh:nn:ss" of a time in ms (never negative).
String ClockText(double Ms)
{
    return QELUTILS::TimeToStr(static_cast<std::int32_t>(std::max(0.0, std::min(Ms, 2147483647.0))), 0);
}

String UpperDrive(const String& Folder)
{
    String Drive = QELUTILS::DrivePart(Folder);
    std::transform(Drive.begin(), Drive.end(), Drive.begin(), [](unsigned char C) { return std::toupper(C); });
    return Drive;
}

// The time-shift buffer's window; false when it holds nothing yet (begin >= end).
bool ShiftWindow(double& Begin, double& End, double& Current)
{
    Begin = End = Current = 0;
    CHestanWrapper* Tuner = ShiftWrapper();
    if (!Tuner)
        return false;
    Tuner->GetTimeshiftWindow(Begin, End, Current);
    return Begin < End;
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
        Tuner->SetTimeshiftPaused(false);
        SetStateText("cStateTimeshift");
        Actions->ExcludeState(stBusy, true);
        AppDataModule->EventsManager->FireEvent(evTimeshift, ekTimeshiftResumed, 0);
        return;
    }
    lblRecTime->Tag = tmTimeshiftDelay;
    FTimeshiftLastPos = 0;
    const String Folder = AppDataModule->Paths.TimeshiftFolder;
    FWatchDrive = UpperDrive(Folder);
    AppDataModule->Paths.DeleteFiles(Folder, "*.mem");
    Tuner->SetTimeshiftBufferPath(Folder);
    Tuner->SetTimeshiftMaxTime(static_cast<std::uint32_t>(std::max(0, AppDataModule->TimeshiftMaxTime)));
    Actions->IncludeState(stBusy);
    Tuner->StartTimeshift();
    if (StartPaused)
    {
        // The picture is paused once the player has shown some of the buffer. A player that never
        // plays (a lost tuner, a preview that does not start) ends the wait at the wrapper's
        // limit; the stop action then ends the time shift.
        const DWORD Start = GetTickCount();
        bool Played = false;
        while (!(Played = Tuner->GetPlayTime(false) >= PausedStartPlayMs) &&
               GetTickCount() - Start < PausedStartLimitMs)
        {
            Sleep(1);
            Application->ProcessMessages();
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
    __tagPlayInfo& Play = AppDataModule->PlayInfo;
    if (Play.HasState(__tagPlayInfo::Ended) || Play.HasState(__tagPlayInfo::Idle) || Play.IndexChanged() ||
        !Play.HasState(__tagPlayInfo::Running))
        return;
    const double Duration = Play.Duration();
    if (Duration <= 0)
        return;
    const double Position = Play.GetPosition();
    slPlay->SetValue(static_cast<int>(Position / Duration * 10000));
    lblRecTime->SetCaption(ClockText(lblRecTime->Tag == tmPlayRemaining ? Duration - Position : Position));
}

void TfrmControl::TimeshiftTick()
{
    CHestanWrapper* Tuner = ShiftWrapper();
    if (!Tuner)
        return;
    double Begin = 0, End = 0, Current = 0;
    Tuner->GetTimeshiftWindow(Begin, End, Current);
    if (Begin >= Current && ShiftRunning(stPaused))
    {
        // The buffer has run past the paused picture: play on from a second before its end.
        Tuner->SeekTimeshift(static_cast<std::uint32_t>(std::max(0.0, End - Begin - 1000)));
        AppDataModule->Actions->actTimeshiftExecute(this);
        return;
    }
    if (Begin >= End)
        return;
    Current = Current > Begin ? Current - Begin : 0;
    End -= Begin;
    if (slPlay->Enabled() && slPlay->Tag != tmDragging)
        slPlay->SetValue(static_cast<int>(Current / End * 10000));
    else if (!slPlay->Enabled())
    {
        // The bar comes alive once the play position starts to move.
        if (FTimeshiftLastPos != 0)
            slPlay->SetEnabled(FTimeshiftLastPos < Current);
        FTimeshiftLastPos = static_cast<std::int32_t>(Current);
    }
    if (Current > 500)
        Current -= 500;
    if (lblRecTime->Tag == tmTimeshiftLength)
        lblRecTime->SetCaption(ClockText(End));
    else
        lblRecTime->SetCaption("-" + ClockText(std::max(0.0, End - Current)));
}

void TfrmControl::SeekTo(int Value)
{
    if (ShiftRunning(stPlaying) && AppDataModule->PlayInfo.HasState(__tagPlayInfo::Opened))
    {
        __tagPlayInfo& Play = AppDataModule->PlayInfo;
        const double Target = Value * 0.0001 * Play.Duration();
        Play.Command(__tagPlayInfo::CommandSeek, Target);
        lblRecTime->SetCaption(ClockText(lblRecTime->Tag == tmPlayRemaining ? Play.Duration() - Target : Target));
    }
    else if (ShiftRunning(stTimeshift))
    {
        double Begin = 0, End = 0, Current = 0;
        if (ShiftWindow(Begin, End, Current))
            ShiftWrapper()->SeekTimeshift(static_cast<std::uint32_t>(Value * 0.0001 * (End - Begin)));
    }
}

void TfrmControl::slPlayStartDragButton(TObject*)
{
    if (FSeekBusy || !AppDataModule)
        return;
    __tagPlayInfo& Play = AppDataModule->PlayInfo;
    if (ShiftRunning(stPlaying) && Play.HasState(__tagPlayInfo::Opened) && Play.HasState(__tagPlayInfo::Running))
    {
        PlayTimer->SetEnabled(false);
        Play.Command(__tagPlayInfo::CommandPause, 0);
    }
    else if (ShiftRunning(stTimeshift))
    {
        AppDataModule->Actions->IncludeState(stBusy);
        if (CHestanWrapper* Tuner = ShiftWrapper())
            Tuner->SetTimeshiftPaused(true);
    }
    if (slPlay->Tag != tmDragging)
    {
        slPlay->Repaint();
        slPlay->Tag = tmDragging;
        slPlayChange(slPlay);
    }
}

void TfrmControl::slPlayChange(TObject*)
{
    const int Value = slPlay->Value();
    if (TKVDMTSelection* Filled = slPlay->Selections()->GetSelection(0))
        Filled->SetEnd(Value);
    if (slPlay->Tag != tmDragging || !AppDataModule)
        return;
    slPlay->Repaint();
    SeekTo(Value);
}

void TfrmControl::slPlayMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    if (FSeekBusy || !AppDataModule)
        return;
    FSeekBusy = true;
    if (slPlay->Tag == tmDragging)
    {
        __tagPlayInfo& Play = AppDataModule->PlayInfo;
        if (ShiftRunning(stPlaying) && Play.HasState(__tagPlayInfo::Opened))
        {
            SeekTo(slPlay->Value());
            if (!Play.HasState(__tagPlayInfo::Paused))
            {
                Play.Command(__tagPlayInfo::CommandResume, 0);
                PlayTimer->SetEnabled(true);
            }
        }
        else if (ShiftRunning(stTimeshift))
        {
            double Begin = 0, End = 0, Current = 0;
            if (ShiftWindow(Begin, End, Current))
            {
                SeekTo(slPlay->Value());
                if (!ShiftRunning(stPaused))
                    ShiftWrapper()->SetTimeshiftPaused(false);
            }
        }
        if (!ShiftRunning(stPaused))
            AppDataModule->Actions->ExcludeState(stBusy, true);
    }
    slPlay->Tag = 0;
    FSeekBusy = false;
}

void TfrmControl::SliderMouseDown(TObject* Sender, TMouseButton, TShiftState, int X, int Y)
{
    auto* Bar = dynamic_cast<TKVDMultyTrim*>(Sender);
    if (!Bar || (Screen && Screen->Cursor() != crDefault))
        return;
    // A click jumps the track bar to the point and, on the thumb that is now there, starts a
    // drag; the handler is off meanwhile so that the made-up press does not come back here.
    const TMouseEvent Handler = Bar->OnMouseDown;
    const bool Jump = Bar->JumpWhenClick;
    Bar->OnMouseDown = nullptr;
    Bar->JumpWhenClick = true;
    const LPARAM Point = static_cast<LPARAM>((X & 0xFFFF) | ((Y & 0xFFFF) << 16));
    Bar->Perform(WM_MBUTTONUP, 1, Point);
    Bar->Perform(WM_MBUTTONDOWN, 1, Point);
    Bar->OnMouseDown = Handler;
    Bar->JumpWhenClick = Jump;
}
