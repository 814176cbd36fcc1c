/*
 * Builds the bar's controls in code and keeps clock, position bar and state display in step with
 * playback, recording or timeshift. Events from the bus enter through OnFilePlayer, OnRecord and
 * OnTimeshift, which switch the controls and start or stop PlayTimer; its ticks then move the
 * position bar and rewrite the clock, while Timer1 writes the wall clock when nothing runs. The
 * Tag of lblTime is the shared clock mode: events set it, a click cycles it and OnPlayTimer reads
 * it. Each show goes through FormShow, which places the window and replays the start and pause
 * events of an operation already under way.
 */
#include "windows/TfrmScreenBar.h"

#include "controls/TKVDMultyTrim.h"
#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/CEventsBase.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinControl.h"
#include "skin/TspSkinData.h"
#include "skin/TspSkinPanel.h"
#include "skin/TspSkinStdLabel.h"
#include "utils/QELUTILSTime.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/TAction.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TImage.h"
#include "vcl/TImageList.h"
#include "vcl/TPicture.h"
#include "vcl/TTimer.h"
#include "win/Clock.h"
#include "win/WindowMessages.h"
#include "win/WindowPlacement.h"
#include "windows/SkinnedChild.h"
#include "windows/StatePictures.h"
#include "windows/TSeekBarDriver.h"

#include <cmath>

namespace screen_bar
{
// The bar as stored: 1280 x 40, the buttons 30 x 26 in a row after the channel name, the play
// bar filling the room up to the volume bar at the right edge.
constexpr int DesignWidth = 1280;
constexpr int BarHeight = 40;
constexpr int ButtonTop = 7;
constexpr int FirstButtonLeft = 430;
constexpr int ButtonStep = 32;
constexpr int SliderTop = 13;
constexpr int SliderHeight = 14;
constexpr int VolumeWidth = 124;
// The 12 is the number of rows in the constructor's button table, so a button added there needs
// this raised too. The bar starts at 430 + 12 * 32 + 8 = 822 and, at the stored width, is 1280 -
// 140 - 822 = 318 wide, ending 8 pixels before the volume bar at 1148.
constexpr int PlayLeft = FirstButtonLeft + 12 * ButtonStep + 8;
constexpr int PlayRightMargin = VolumeWidth + 16;
// The state image's size and the state text's distance to its right.
constexpr int StateImageSize = 9;
constexpr int StateTextGap = 15;

constexpr auto Running = TSeekBarDriver::Running;
using QELUTILS::ClockText;

// The next clock mode of a click while an operation runs: first -> second -> wall clock -> first;
// any other value goes to the wall clock.
int NextMode(int Tag, int First, int Second)
{
    // During playback the clicks go -252, -253, -249 and back to -252. A mode left from another
    // operation takes one click to the wall clock and the next one into the cycle.
    if (Tag == First)
        return Second;
    if (Tag == Second)
        return tmWallClock;
    if (Tag == tmWallClock)
        return First;
    return tmWallClock;
}
} // namespace screen_bar

using namespace screen_bar;

TfrmScreenBar::TfrmScreenBar(TComponent* AOwner) : TForm(AOwner)
{
    SetName("frmScreenBar");
    SetBorderStyle(bsNone);
    SetBounds(0, 0, DesignWidth, BarHeight);
    // The picture buttons say what they do in the hints of their actions; set before the buttons
    // are placed, which take it from the form.
    SetShowHint(true);
    // Without a data module the skin is null and the controls are still created; the later uses of
    // the module in this constructor are guarded in the same way.
    TspSkinData* Skin = AppDataModule ? AppDataModule->ScreenSkinData : nullptr;
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSizeable(false);
    SkinForm->SetDraggable(false);

    pnlBack = NewSkinnedChild<TspSkinPanel>(this, Skin, "pnlBack", "fscrpanel", 0, 0, DesignWidth, BarHeight);
    lblTime = NewSkinnedChild<TspSkinStdLabel>(this, Skin, "lblTime", "timefscr", 12, 10, 80, 18);
    lblTime->SetCaption("00:00:00");
    // The Tag is the only place the clock mode is kept, so whatever changes the mode must write it
    // here.
    lblTime->Tag = tmWallClock;
    lblTime->OnClick = Bind(this, &TfrmScreenBar::lblTimeClick);
    ilState = new TImageList(this);
    ilState->SetName("ilState");
    ilState->SetWidth(StateImageSize);
    ilState->SetHeight(StateImageSize);
    AddStatePictures(ilState, 3);
    imgState = new TImage(this);
    imgState->SetName("imgState");
    imgState->SetParent(this);
    imgState->SetBounds(110, 14, StateImageSize, StateImageSize);
    imgState->SetVisible(false);
    lblState = NewSkinnedChild<TspSkinStdLabel>(this, Skin, "lblState", "statelabelfscr", 125, 12, 80, 14);
    lblState->SetVisible(false);
    lblChannelName = NewSkinnedChild<TspSkinStdLabel>(this, Skin, "lblChannelName", "chnamelabelfscr", 210, 10, 210,
                                                      18);
    lblChannelName->SetEllipsisPosition(epEndEllipsis);

    // Pointers to members let one loop create each button, bind its action and store it in its own
    // field. The action is a member pointer because the actions object may not exist.
    struct TButtonPlace
    {
        TspSkinButton* TfrmScreenBar::*Field;
        const char* Name;
        const char* SkinName;
        TAction* TAppActions::*Action;
    };
    // The order of the rows is the order on the bar: btnPlay stands at 430 and btnMute, eleven
    // steps on, at 430 + 11 * 32 = 782.
    static const TButtonPlace Buttons[] = {
        {&TfrmScreenBar::btnPlay, "btnPlay", "btnplayfscr", &TAppActions::actPlay},
        {&TfrmScreenBar::btnPause, "btnPause", "btnpausefscr", &TAppActions::actPause},
        {&TfrmScreenBar::btnStop, "btnStop", "btnstopfscr", &TAppActions::actStop},
        {&TfrmScreenBar::btnRecord, "btnRecord", "btnrecordfscr", &TAppActions::actRecord},
        {&TfrmScreenBar::btnTimeshift, "btnTimeshift", "btntimeshiftfscr", &TAppActions::actTimeshift},
        {&TfrmScreenBar::btnPrevFile, "btnPrevFile", "btnprevfilefscr", &TAppActions::actPlayPrev},
        {&TfrmScreenBar::btnNextFile, "btnNextFile", "btnnextfilefscr", &TAppActions::actPlayNext},
        {&TfrmScreenBar::btnFiles, "btnFiles", "btnfilesfscr", &TAppActions::actShowFiles},
        {&TfrmScreenBar::btnChannelUp, "btnChannelUp", "btnchanelupfscr", &TAppActions::actChannelPrev},
        {&TfrmScreenBar::btnChannelDown, "btnChannelDown", "btnchaneldownfscr", &TAppActions::actChannelNext},
        {&TfrmScreenBar::btnBackChannel, "btnBackChannel", "btnprevchannelfscr", &TAppActions::actChannelBack},
        {&TfrmScreenBar::btnMute, "btnMute", "btnmuteofffscr", &TAppActions::actMute},
    };
    int Left = FirstButtonLeft;
    for (const TButtonPlace& Place : Buttons)
    {
        TspSkinButton* Button = NewSkinnedChild<TspSkinButton>(this, Skin, Place.Name, Place.SkinName, Left, ButtonTop,
                                                               30, 26);
        Button->SetParent(pnlBack);
        // The bounds are given again after the change of parent, so that they hold in the panel's
        // coordinates.
        Button->SetBounds(Left, ButtonTop, 30, 26);
        if (AppDataModule && AppDataModule->Actions)
            Button->SetAction(AppDataModule->Actions->*Place.Action);
        // The pictures say what a button does; the action's caption stays off the button.
        Button->SetCaption("");
        this->*Place.Field = Button;
        Left += ButtonStep;
    }

    slPlay = NewSkinnedChild<TKVDMultyTrim>(this, Skin, "slPlay", "slplayfscr", PlayLeft, SliderTop,
                                            DesignWidth - PlayRightMargin - PlayLeft, SliderHeight);
    slPlay->SetParent(pnlBack);
    // Anchored on both sides, this bar takes up the extra width of a wide monitor, while the
    // volume bar only moves. At 1920 pixels it grows by 640, from 318 to 958, and the volume bar
    // goes from 1148 to 1788.
    slPlay->SetAnchors(TAnchors{akLeft, akTop, akRight});
    slPlay->SetMaxValue(10000);
    slPlay->SetEndView(10000);
    slPlay->SetEnabled(false);
    slPlay->OnChange = Bind(this, &TfrmScreenBar::slPlayChange);
    slPlay->OnStartDragButton = Bind(this, &TfrmScreenBar::slPlayStartDragButton);
    slPlay->OnMouseUp = Bind(this, &TfrmScreenBar::slPlayMouseUp);
    slPlay->OnMouseDown = Bind(this, &TfrmScreenBar::SliderMouseDown);
    slVolume = NewSkinnedChild<TKVDMultyTrim>(this, Skin, "slVolume", "slvolumefscr", DesignWidth - VolumeWidth - 8,
                                              SliderTop, VolumeWidth, SliderHeight);
    slVolume->SetParent(pnlBack);
    slVolume->SetAnchors(TAnchors{akTop, akRight});
    // The same 0..65535 scale as GetScreenVolume and SetVolume, so values pass between them
    // without conversion.
    slVolume->SetMaxValue(65535);
    slVolume->SetEndView(65535);
    slVolume->OnChange = Bind(this, &TfrmScreenBar::slVolumeChange);
    slVolume->OnMouseDown = Bind(this, &TfrmScreenBar::SliderMouseDown);
    for (TKVDMultyTrim* Bar : {slPlay, slVolume})
        TSeekBarDriver::SetUpTrackBar(Bar);

    PlayTimer = new TTimer(this);
    PlayTimer->SetName("PlayTimer");
    // Starts off; a start event, or the check for a running operation below, switches it on.
    PlayTimer->SetEnabled(false);
    PlayTimer->SetInterval(100);
    PlayTimer->SetOnTimer(Bind(this, &TfrmScreenBar::OnPlayTimer));
    Timer1 = new TTimer(this);
    Timer1->SetName("Timer1");
    // Shorter than a second, so that the wall clock does not skip seconds in normal running.
    Timer1->SetInterval(900);
    Timer1->SetOnTimer(Bind(this, &TfrmScreenBar::Timer1Timer));
    // The driver works on the bar and the timer by pointer, so both must exist first. As a member
    // it is destroyed before the form's base class part.
    FPlayBar = std::make_unique<TSeekBarDriver>(slPlay, PlayTimer);
    FPlayBar->OnPlaySeek = [this](double Target) { SetTime(ClockText(Target)); };

    if (AppDataModule && AppDataModule->EventsManager)
    {
        // The handlers are bound to this form, so the subscription must not outlive it; the
        // destructor ends it.
        FSubscriber = AppDataModule->EventsManager->Subscribe();
        FSubscriber->OnFilePlayer = Bind(this, &TfrmScreenBar::OnFilePlayer);
        FSubscriber->OnRecord = Bind(this, &TfrmScreenBar::OnRecord);
        FSubscriber->OnTimeshift = Bind(this, &TfrmScreenBar::OnTimeshift);
    }
    // An operation that began before the subscription sends no start event here, so its effect on
    // timer and bar is made up for now.
    if (Running(stPlaying) || Running(stTimeshift))
    {
        PlayTimer->SetEnabled(true);
        slPlay->SetEnabled(true);
    }
    SetClientWidth(pnlBack->Width());
    SetClientHeight(pnlBack->Height());
    for (TspSkinControl* Control : std::initializer_list<TspSkinControl*>{btnMute, slPlay, slVolume})
        Control->SetAreaName("");
    SkinForm->SetSkinData(Skin);
}

TfrmScreenBar::~TfrmScreenBar()
{
    // The form owns the subscriber. It is taken off the bus before it is deleted, so that the
    // manager keeps no pointer to a freed object; if the manager has already gone, only the
    // deletion is left.
    if (FSubscriber)
    {
        if (AppDataModule && AppDataModule->EventsManager)
            AppDataModule->EventsManager->Unsubscribe(FSubscriber);
        delete FSubscriber;
        FSubscriber = nullptr;
    }
}

void TfrmScreenBar::CreateParams(TCreateParams& Params)
{
    TForm::CreateParams(Params);
    // Added after the base class has filled the parameters, and with OR, so that its other
    // extended styles stay.
    Params.ExStyle |= WS_EX_NOACTIVATE;
}

void TfrmScreenBar::DoShow()
{
    // Placement and content are settled before the base class handles the show.
    FormShow(this);
    TForm::DoShow();
}

void TfrmScreenBar::DoHide()
{
    if (FPlayBar)
        FPlayBar->EndDrag();
    TForm::DoHide();
}

// Runs on every show, since monitor, sound and operation may have changed while the bar was
// hidden. The steps depend on their order: the replayed events reset the clock text and its mode,
// so the true times are written after them.
void TfrmScreenBar::FormShow(TObject*)
{
    // 1. The clock, the state image and text and the channel name go to the skin's areas; a
    // missing or empty area leaves the control where it is.
    TspSkinData* Skin = AppDataModule ? AppDataModule->ScreenSkinData : nullptr;
    auto Area = [Skin](const char* Name, RECT& R) {
        return Skin && Skin->GetAreaRect(Name, R) && R.right > R.left && R.bottom > R.top;
    };
    RECT R{};
    if (Area("fscrtimearea", R))
        lblTime->SetBounds(R.left, R.top, lblTime->Width(), lblTime->Height());
    if (Area("stateareafscr", R))
    {
        imgState->SetBounds(R.left, R.top, StateImageSize, StateImageSize);
        // The text is centred on the image's height. A label 14 high gives (9 - 14) / 2 = -2 in
        // integer division, so it starts 2 pixels above the image; 15 to the right leaves a gap of
        // 6 after the 9 pixel image.
        lblState->SetBounds(R.left + StateTextGap, R.top + (StateImageSize - lblState->Height()) / 2, lblState->Width(),
                            lblState->Height());
    }
    if (Area("chnameareafscr", R))
        lblChannelName->SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top);

    // 2. The panel forms the bar and carries them.
    pnlBack->SetAlign(alTop);
    for (TControl* Control : std::initializer_list<TControl*>{lblTime, imgState, lblState, lblChannelName})
        Control->SetParent(pnlBack);

    // 3. Topmost along the bottom of the placement rectangle, not activated.
    const int Height = pnlBack->Height();
    // For a placement of (0, 0, 1920, 1080) and a panel 40 high, the window lies at y = 1040 and
    // is 1920 wide.
    SetWindowPos(Handle(), HWND_TOPMOST, FPlacement.left, FPlacement.bottom - Height,
                 FPlacement.right - FPlacement.left, Height, SWP_NOACTIVATE);

    // 4. The track bars lay themselves out again; the sound as the screen window has it.
    for (TKVDMultyTrim* Bar : {slPlay, slVolume})
    {
        Bar->SetWidth(Bar->Width() + 1);
        Bar->SetWidth(Bar->Width() - 1);
    }
    slVolume->SetValue(GetScreenVolume ? GetScreenVolume() : 0);
    btnMute->SetSkinDataName(IsScreenMuted && IsScreenMuted() ? "btnmuteofffscr" : "btnmuteonfscr");

    // 5. The clock at once.
    Timer1Timer(this);
    // The two calls share the cases: Timer1Timer writes only when nothing runs, OnPlayTimer only
    // while something does, and the latter also starts its timer again where needed.
    OnPlayTimer(this);

    // 6. The running operation as if its events had just come.
    if (Running(stPlaying))
    {
        // The start handler sets the clock to zero, so the position follows it. If playback is
        // paused, the pause handler then stops the timer and this position stays on the clock.
        OnFilePlayer(ekPlayStarted, 0);
        SetTime(ClockText(AppDataModule->PlayInfo.GetPosition()));
        if (Running(stPaused))
            OnFilePlayer(ekPlayPaused, 0);
    }
    else if (Running(stTimeshift))
    {
        OnTimeshift(ekTimeshiftStarted, 0);
        if (Running(stPaused))
            OnTimeshift(ekTimeshiftPaused, 0);
    }
    else if (Running(stRecording))
    {
        OnRecord(ekRecordStarted, 0);
        // The start handler has just stamped the present moment as the start; the real start tick
        // must replace it afterwards, or the elapsed time would count from the showing of the bar.
        FRecordStartTick = static_cast<std::int32_t>(AppDataModule->GetRecordStartTick());
        if (Running(stPaused))
        {
            OnRecord(ekRecordPaused, 0);
            // The timer is stopped during the pause, so the time reached is written once. A start
            // at tick 10000 and a pause at 75000 give 65000 ms, a little over a minute.
            SetTime(ClockText(static_cast<std::int32_t>(AppDataModule->GetPauseStartTick()) - FRecordStartTick));
        }
    }

    // 7. A wide clock keeps its right edge.
    if (lblTime->Width() > MaxTimeWidth)
        lblTime->SetLeft(lblTime->Left() - (lblTime->Width() - MaxTimeWidth));
    FShown = true;
    SetChannelName(lblChannelName->Caption());
}

void TfrmScreenBar::SetChannelName(const String& Text)
{
    lblChannelName->SetCaption(Text);
}

void TfrmScreenBar::SetTime(const String& Text)
{
    lblTime->SetCaption(Text);
}

void TfrmScreenBar::ShowWallClock()
{
    SetTime(TimeToStr(Now()));
}

void TfrmScreenBar::SetStateText(const char* Text)
{
    lblState->SetCaption(Text);
}

void TfrmScreenBar::ShowState(int ImageIndex, const char* Text)
{
    // Emptied first, so that the new image is not drawn over the pixels of the former one.
    imgState->Picture()->Bitmap()->SetSize(0, 0);
    ilState->GetBitmap(ImageIndex, imgState->Picture()->Bitmap());
    imgState->Invalidate();
    SetStateText(Text);
    imgState->SetVisible(true);
    lblState->SetVisible(true);
    imgState->BringToFront();
    lblState->BringToFront();
    lblChannelName->SetVisible(false);
}

void TfrmScreenBar::HideState()
{
    imgState->SetVisible(false);
    lblState->SetVisible(false);
    // SetChannelName writes the caption even while the label is hidden, so the name that reappears
    // is the latest one set.
    lblChannelName->SetVisible(true);
}

// Works as a one-shot timer: it is stopped on entry and each branch that wants another tick starts
// it again, so ticks do not pile up behind a slow one. With nothing running it stays off until an
// event starts it.
void TfrmScreenBar::OnPlayTimer(TObject*)
{
    PlayTimer->SetEnabled(false);
    const int Mode = static_cast<int>(lblTime->Tag);
    if (Running(stPlaying))
    {
        double Position = 0, Duration = 0;
        // The driver supplies both times. When it returns false the clock keeps its text, but the
        // timer goes on, so the next tick tries again. In the remaining mode a duration of 3600
        // and a position of 600 show 3000.
        if (FPlayBar->FollowPlay(Position, Duration))
        {
            if (Mode == tmPlayRemaining)
                SetTime(ClockText(Duration - Position));
            else if (Mode == tmPlayPosition)
                SetTime(ClockText(Position));
            else
                ShowWallClock();
        }
        PlayTimer->SetEnabled(true);
        return;
    }
    if (Running(stRecording))
    {
        // Leaves the timer off and the elapsed time standing; ekRecordResumed starts it again.
        if (Running(stPaused))
            return;
        // The subtraction is unsigned, so it survives the wrap of the tick count: a start at
        // 0xFFFFFF00 and a present tick of 0x100 give 0x200, or 512 ms.
        if (Mode == tmRecordElapsed)
            SetTime(ClockText(static_cast<std::int32_t>(GetTickCount() - static_cast<DWORD>(FRecordStartTick))));
        else
            ShowWallClock();
        PlayTimer->SetEnabled(true);
        return;
    }
    if (Running(stTimeshift))
    {
        double Begin = 0, End = 0, Current = 0, Length = 0, Behind = 0;
        TSeekBarDriver::TimeshiftWindow(Begin, End, Current);
        // Length and Behind come back from the driver; the delay behind the live picture is shown
        // with a minus sign in front.
        if (FPlayBar->FollowTimeshift(Begin, End, Current, Length, Behind))
        {
            if (Mode == tmTimeshiftLength)
                SetTime(ClockText(Length));
            else if (Mode == tmTimeshiftDelay)
                SetTime("-" + ClockText(Behind));
            else
                ShowWallClock();
        }
        PlayTimer->SetEnabled(true);
    }
}

void TfrmScreenBar::Timer1Timer(TObject*)
{
    // This timer keeps running during operations, so without the test it would overwrite the
    // position or elapsed time.
    if (!Running(stPlaying) && !Running(stRecording) && !Running(stTimeshift))
        ShowWallClock();
}

void TfrmScreenBar::lblTimeClick(TObject*)
{
    const int Tag = static_cast<int>(lblTime->Tag);
    int Next = tmWallClock;
    if (Running(stPlaying))
        Next = NextMode(Tag, tmPlayPosition, tmPlayRemaining);
    else if (Running(stTimeshift))
        Next = NextMode(Tag, tmTimeshiftDelay, tmTimeshiftLength);
    else if (Running(stRecording))
        Next = NextMode(Tag, tmRecordElapsed, tmRecordWallClock);
    // Only the mode changes here; the text follows at the next OnPlayTimer tick, and while that
    // timer is stopped it waits until it runs again.
    lblTime->Tag = Next;
}

void TfrmScreenBar::OnFilePlayer(std::int32_t Kind, std::int32_t)
{
    switch (Kind)
    {
    case ekPlayStarted:
        PlayTimer->SetEnabled(true);
        slPlay->SetValue(0);
        slPlay->SetEnabled(true);
        SetTime("00:00:00");
        lblTime->Tag = tmPlayPosition;
        ShowState(2, StatePlay);
        break;
    case ekPlayPaused:
        PlayTimer->SetEnabled(false);
        SetStateText(StatePause);
        break;
    case ekPlayResumed:
        PlayTimer->SetEnabled(true);
        SetStateText(StatePlay);
        break;
    case ekPlayStopped:
        PlayTimer->SetEnabled(false);
        slPlay->SetValue(0);
        slPlay->SetEnabled(false);
        // The zero stands only briefly: once no operation runs, the next Timer1 tick replaces it
        // with the wall clock.
        SetTime("00:00:00");
        lblTime->Tag = tmWallClock;
        HideState();
        break;
    // The clock mode is left alone, so a choice of remaining time or wall clock carries over to
    // the next file. The state image is still up from the start event, so only the text is set.
    case ekPlayNextFile:
        slPlay->SetValue(0);
        slPlay->SetEnabled(true);
        SetTime("00:00:00");
        SetStateText(StatePlay);
        break;
    default:
        break;
    }
}

// Value matters only on resume, where it is the tick at which the pause began.
void TfrmScreenBar::OnRecord(std::int32_t Kind, std::int32_t Value)
{
    switch (Kind)
    {
    case ekRecordStarted:
        PlayTimer->SetEnabled(true);
        FRecordStartTick = static_cast<std::int32_t>(GetTickCount());
        SetTime("00:00:00");
        lblTime->Tag = tmRecordElapsed;
        ShowState(0, StateRecord);
        break;
    case ekRecordPaused:
        SetStateText(StatePause);
        PlayTimer->SetEnabled(false);
        break;
    case ekRecordResumed:
        SetStateText(StateRecord);
        // The pause does not count: the start moves on by its length.
        FRecordStartTick += static_cast<std::int32_t>(GetTickCount() - static_cast<DWORD>(Value));
        PlayTimer->SetEnabled(true);
        break;
    case ekRecordStopped:
        PlayTimer->SetEnabled(false);
        lblTime->Tag = tmWallClock;
        HideState();
        break;
    default:
        break;
    }
}

void TfrmScreenBar::OnTimeshift(std::int32_t Kind, std::int32_t)
{
    switch (Kind)
    {
    case ekTimeshiftStarted:
        // The driver is reset before the timer starts, so that the first tick does not work with
        // the state of an earlier timeshift.
        FPlayBar->RestartTimeshift();
        slPlay->SetValue(0);
        PlayTimer->SetEnabled(true);
        lblTime->Tag = tmTimeshiftDelay;
        ShowState(1, StateTimeshift);
        break;
    case ekTimeshiftPaused:
        // Unlike a pause in playback or recording, this one leaves the timer running, so the bar
        // and the delay keep being updated.
        SetStateText(StatePause);
        break;
    case ekTimeshiftResumed:
        SetStateText(StateTimeshift);
        break;
    case ekTimeshiftStopped:
        PlayTimer->SetEnabled(false);
        slPlay->SetValue(0);
        slPlay->SetEnabled(false);
        lblTime->Tag = tmWallClock;
        HideState();
        break;
    default:
        break;
    }
}

void TfrmScreenBar::slVolumeChange(TObject*)
{
    const int Value = slVolume->Value();
    if (AppDataModule)
        AppDataModule->SetVolume(Value);
    // The first selection is the filled part of the bar, and its end follows the value; a bar
    // without one is left as it is.
    if (TKVDMTSelection* Filled = slVolume->Selections()->GetSelection(0))
        Filled->SetEnd(Value);
}

// A drag passes through the driver in three steps: it starts here, slPlayChange reports the moves
// and slPlayMouseUp ends it. DoHide ends it as well, when no release arrives.
void TfrmScreenBar::slPlayStartDragButton(TObject*)
{
    FPlayBar->StartDrag();
}

void TfrmScreenBar::slPlayChange(TObject*)
{
    FPlayBar->Change();
}

void TfrmScreenBar::slPlayMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    FPlayBar->EndDrag();
}

void TfrmScreenBar::SliderMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y)
{
    // Serves both bars; Sender tells the driver which one was pressed.
    TSeekBarDriver::JumpAndDrag(Sender, Button, X, Y);
}

void TfrmScreenBar::Dispatch(TMessage& Message)
{
    // The double clicks are listed too, because Windows sends them in place of the second press.
    // As the base class does not see these messages, the default handling of a press on the frame
    // does not take place.
    switch (Message.Msg)
    {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK:
        Message.Result = 0;
        return;
    default:
        TForm::Dispatch(Message);
    }
}
