#include "windows/TSeekBarDriver.h"

#include "controls/TKVDMultyTrim.h"
#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "devices/CHestanWrapper.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "win/WindowMessages.h"
#include "windows/TfrmScreen.h"

#include <algorithm>
#include <utility>

namespace seek_bar
{
// The bar's scale: 0..10000 of the file or of the buffer.
constexpr double BarSteps = 10000;
constexpr double PerStep = 1.0 / BarSteps;
// The clock of a time shift lags the play position by this much.
constexpr double ClockLagMs = 500;
// How far before the time shift's live end a click at the bar's right end goes.
constexpr double LiveEndMarginMs = 40;

CHestanWrapper* Tuner()
{
    return frmScreen ? frmScreen->HestanWrapper() : nullptr;
}
} // namespace seek_bar

using namespace seek_bar;

TSeekBarDriver::TSeekBarDriver(TKVDMultyTrim* Bar, TTimer* PlayTimer) : FBar(Bar), FPlayTimer(PlayTimer) {}

bool TSeekBarDriver::Running(int State)
{
    return AppDataModule && AppDataModule->Actions && AppDataModule->Actions->HasState(State);
}

bool TSeekBarDriver::TimeshiftWindow(double& Begin, double& End, double& Current)
{
    Begin = End = Current = 0;
    CHestanWrapper* Wrapper = Tuner();
    if (!Wrapper)
        return false;
    Wrapper->GetTimeshiftWindow(Begin, End, Current);
    return Begin < End;
}

void TSeekBarDriver::SetUpTrackBar(TKVDMultyTrim* Bar)
{
    Bar->MoveZoomAreaByMouse = false;
    Bar->MoveMarkerByMouse = false;
    TKVDMTSelection* Filled = Bar->AddSelection(0, 0);
    Filled->StartLocked = true;
    Filled->EndLocked = true;
    Bar->JumpWhenClick = false;
}

void TSeekBarDriver::JumpAndDrag(TObject* Sender, TMouseButton Button, int X, int Y)
{
    auto* Bar = dynamic_cast<TKVDMultyTrim*>(Sender);
    if (!Bar || (Screen && Screen->Cursor() != crDefault))
        return;
    // A press whose release has been handled already (a wait in a handler of the same press took
    // it in, and the bar let the mouse go) starts no drag: none would end it.
    if (Button == mbLeft && !Bar->MouseCapture())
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

bool TSeekBarDriver::FollowPlay(double& Position, double& Duration)
{
    __tagPlayInfo& Play = AppDataModule->PlayInfo;
    if (Play.HasState(__tagPlayInfo::Ended) || Play.HasState(__tagPlayInfo::Idle) || Play.IndexChanged() ||
        !Play.HasState(__tagPlayInfo::Running))
        return false;
    Duration = Play.Duration();
    if (Duration <= 0)
        return false;
    Position = Play.GetPosition();
    FBar->SetValue(static_cast<int>(Position / Duration * BarSteps));
    return true;
}

bool TSeekBarDriver::FollowTimeshift(double Begin, double End, double Current, double& Length, double& Behind)
{
    if (Begin >= End)
        return false;
    Current = Current > Begin ? Current - Begin : 0;
    Length = End - Begin;
    if (FBar->Enabled() && FBar->Tag != DragMark)
        FBar->SetValue(static_cast<int>(Current / Length * BarSteps));
    else if (!FBar->Enabled())
    {
        // The bar comes alive once the play position starts to move.
        if (FLastPosition != 0)
            FBar->SetEnabled(FLastPosition < Current);
        FLastPosition = static_cast<std::int32_t>(Current);
    }
    if (Current > ClockLagMs)
        Current -= ClockLagMs;
    Behind = std::max(0.0, Length - Current);
    return true;
}

void TSeekBarDriver::StartDrag()
{
    if (FBusy || FStarting || !AppDataModule)
        return;
    // The pause below waits for the player or the tuner while it handles the messages that come
    // in, and the release of a quick click is among them: the drag counts as begun before the
    // wait, and a release that comes during it is kept for the end of the start.
    FStarting = true;
    FEndAsked = false;
    const bool Begun = FBar->Tag != DragMark;
    FBar->Tag = DragMark;
    __tagPlayInfo& Play = AppDataModule->PlayInfo;
    if (Running(stPlaying) && Play.HasState(__tagPlayInfo::Opened) && Play.HasState(__tagPlayInfo::Running))
    {
        FPlayTimer->SetEnabled(false);
        Play.Command(__tagPlayInfo::CommandPause, 0);
    }
    else if (Running(stTimeshift))
    {
        AppDataModule->Actions->IncludeState(stBusy);
        if (CHestanWrapper* Wrapper = Tuner())
            Wrapper->SetTimeshiftPaused(true);
    }
    FStarting = false;
    if (!AppDataModule)
        return;
    if (Begun)
    {
        FBar->Repaint();
        Change();
    }
    if (std::exchange(FEndAsked, false))
        EndDrag();
}

void TSeekBarDriver::Change()
{
    const int Value = FBar->Value();
    if (TKVDMTSelection* Filled = FBar->Selections()->GetSelection(0))
        Filled->SetEnd(Value);
    // While the drag's pause is still on its way, the place is sought once it has come.
    if (FBar->Tag != DragMark || FStarting || !AppDataModule)
        return;
    FBar->Repaint();
    Seek(Value);
}

void TSeekBarDriver::EndDrag()
{
    if (FStarting)
    {
        FEndAsked = true;
        return;
    }
    if (FBusy || !AppDataModule)
        return;
    FBusy = true;
    if (FBar->Tag == DragMark)
    {
        __tagPlayInfo& Play = AppDataModule->PlayInfo;
        if (Running(stPlaying) && Play.HasState(__tagPlayInfo::Opened))
        {
            SeekPlay(FBar->Value());
            if (!Play.HasState(__tagPlayInfo::Paused))
            {
                Play.Command(__tagPlayInfo::CommandResume, 0);
                FPlayTimer->SetEnabled(true);
            }
        }
        else if (Running(stTimeshift))
        {
            double Begin = 0, End = 0, Current = 0;
            if (TimeshiftWindow(Begin, End, Current))
            {
                SeekTimeshift(FBar->Value(), Begin, End);
                if (!Running(stPaused))
                    Tuner()->SetTimeshiftPaused(false);
            }
        }
        if (!Running(stPaused))
            AppDataModule->Actions->ExcludeState(stBusy, true);
    }
    FBar->Tag = 0;
    FBusy = false;
}

void TSeekBarDriver::Seek(int Value)
{
    if (Running(stPlaying) && AppDataModule->PlayInfo.HasState(__tagPlayInfo::Opened))
        SeekPlay(Value);
    else if (Running(stTimeshift))
    {
        double Begin = 0, End = 0, Current = 0;
        if (TimeshiftWindow(Begin, End, Current))
            SeekTimeshift(Value, Begin, End);
    }
}

void TSeekBarDriver::SeekPlay(int Value)
{
    __tagPlayInfo& Play = AppDataModule->PlayInfo;
    const double Target = Value * PerStep * Play.Duration();
    Play.Command(__tagPlayInfo::CommandSeek, Target);
    if (OnPlaySeek)
        OnPlaySeek(Target);
}

void TSeekBarDriver::SeekTimeshift(int Value, double Begin, double End)
{
    // The bar's right end is the live end itself, where the buffer holds nothing to show yet (and
    // the tuner moves nothing): the picture goes to the newest the buffer holds.
    const double Offset = std::min(Value * PerStep * (End - Begin), End - Begin - LiveEndMarginMs);
    Tuner()->SeekTimeshift(static_cast<std::uint32_t>(std::max(0.0, Offset)));
}
