/*
 * Builds the borderless control panel and keeps it in step with the program. The constructor
 * creates the labels, buttons, track bars and timers, then subscribes to the event bus, whose
 * events switch the state display, the play bar and the play timer. Clicks on most buttons go
 * straight to the shared actions, while the bars go through handlers here and a TSeekBarDriver.
 * Timer1 also watches the disk during a recording or time shift, and ActionTimer carries out one
 * postponed job chosen by its Tag.
 */
#include "windows/TfrmControl.h"

#include "controls/TKVDMultyTrim.h"
#include "core/AppActions.h"
#include "core/AppEvents.h"
#include "core/AppStates.h"
#include "core/CEventsBase.h"
#include "core/CEventsManager.h"
#include "core/DataModule.h"
#include "core/LanguageData.h"
#include "core/TFormMessageDlg.h"
#include "devices/CHestanWrapper.h"
#include "devices/_tagChannel.h"
#include "lang/TsiLang.h"
#include "skin/SkinDraw.h"
#include "skin/SkinRecordLookup.h"
#include "skin/TspDataSkinButtonControl.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinStdLabel.h"
#include "utils/QELUTILSDisks.h"
#include "vcl/DateUtils.h"
#include "vcl/SysUtilsDateTime.h"
#include "vcl/TAction.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TImage.h"
#include "vcl/TImageList.h"
#include "vcl/TPicture.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "win/Activation.h"
#include "win/ScreenSaver.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"
#include "windows/ControlPanelTexts.h"
#include "windows/SkinnedChild.h"
#include "windows/StatePictures.h"
#include "windows/TfrmScreen.h"

#include <initializer_list>

TfrmControl* frmControl = nullptr;

namespace control_panel
{
// The panel as the screen skin draws it: 454 x 100 (as wide as the main window), the display
// window at the top left (8..308 x 8..54), a divider at x 313 and the right-hand column beyond it.
constexpr int PanelWidth = 454;
// The height has to hold both button rows and the play bar: the second row starts at 56 + 20 + 4 =
// 80 and ends at 100 with buttons of the default height.
constexpr int PanelHeight = 100;
// A button takes the size of its skin picture; these stand without one.
constexpr int ButtonWidth = 24;
constexpr int ButtonHeight = 20;
// Two pixels more than ButtonWidth, so neighbours of the default size do not touch. A wider skin
// picture does not move the next button.
constexpr int ButtonStep = 26;
constexpr int LeftRowTop = 56;
constexpr int RightColumn = 318;
constexpr int PlayBarTop = 82;
constexpr int VolumeTop = 40;
// The signal labels: captions right-aligned to x 310, values from x 326, rows 17 and 28.
constexpr int SignalCaptionRight = 310;
constexpr int SignalValueLeft = 326;
constexpr int QualityRow = 17;
constexpr int StrengthRow = 28;
constexpr int StateImageSize = 9;

// The label's height is fixed at 14; Skin may be null when there is no data module.
TspSkinStdLabel* PanelLabel(TfrmControl* Owner, TspSkinData* Skin, const char* Name, const char* SkinName,
                            const char* Caption, int Left, int Top, int Width)
{
    auto* Label = NewSkinnedChild<TspSkinStdLabel>(Owner, Skin, Name, SkinName, Left, Top, Width, 14);
    Label->SetCaption(Caption);
    return Label;
}

// True also proves that AppDataModule and its Actions exist, which is why callers use both without
// a check after it.
bool Running(int State)
{
    return AppDataModule && AppDataModule->Actions && AppDataModule->Actions->HasState(State);
}

// A picture button at the size of its skin picture, so that the picture shows whole.
TspSkinButton* PanelButton(TfrmControl* Owner, TspSkinData* Skin, const char* Name, const char* SkinName, int Left,
                           int Top)
{
    int Width = ButtonWidth, Height = ButtonHeight;
    // Without a record for SkinName the default size of 24 x 20 stands.
    if (const auto* Record = skin_ctl::FindRecord<TspDataSkinButtonControl>(Skin, SkinName))
    {
        Width = skin_draw::RectWidth(Record->SkinRect);
        Height = skin_draw::RectHeight(Record->SkinRect);
    }
    return NewSkinnedChild<TspSkinButton>(Owner, Skin, Name, SkinName, Left, Top, Width, Height);
}
} // namespace control_panel

using namespace control_panel;

// The order matters: the skin comes before the controls that take it, the bars and timers before
// the driver that uses them, and the subscription last, so that no bus event meets a panel whose
// controls are not there yet.
TfrmControl::TfrmControl(TComponent* AOwner) : TStickyForm(AOwner)
{
    SetName("frmControl");
    SetBorderStyle(bsNone);
    SetBounds(0, 0, PanelWidth, PanelHeight);
    // The picture buttons say what they do in the hints of their actions; set before the buttons
    // are placed, which take it from the form.
    SetShowHint(true);
    TspSkinData* Skin = AppDataModule ? AppDataModule->ScreenSkinData : nullptr;
    // The panel is borderless: its skin form keeps the whole window for the background picture.
    SkinForm = new TspDynamicSkinForm(this);
    SkinForm->SetName("SkinForm");
    SkinForm->SetSizeable(false);
    SkinForm->SetSkinData(Skin);

    siLang = new TsiLang(this, "frmControl");
    siLang->SetName("siLang");
    // Text() looks these keys up later through GetTextOrDefault, so a new key used in this form
    // belongs in control_texts::Texts.
    for (const auto& Entry : control_texts::Texts)
        siLang->SetDefaultText(Entry.Key, Entry.Default);
    if (LanguageData)
        siLang->SetLangDispatcher(LanguageData->LangDispatcher());

    // The picture covers the whole panel, so a press beside the other controls lands on it and
    // Image1MouseDown turns it into a window move. What is shown over it must lie in front, hence
    // the BringToFront calls further down.
    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(this);
    Image1->SetBounds(0, 0, PanelWidth, PanelHeight);
    Image1->OnMouseDown = Bind(this, &TfrmControl::Image1MouseDown);
    lblTime = PanelLabel(this, Skin, "lblTime", "time", "00:00:00", 16, 12, 70);
    lblRecTime = PanelLabel(this, Skin, "lblRecTime", "rectime", "00:00:00", 120, 12, 70);
    lblRecTime->SetAlignment(taRightJustify);
    // The Tag holds which time the label shows; lblRecTimeClick switches it and a new playback
    // sets it back.
    lblRecTime->Tag = tmPlayPosition;
    lblRecTime->OnClick = Bind(this, &TfrmControl::lblRecTimeClick);
    imgState = new TImage(this);
    imgState->SetName("imgState");
    imgState->SetParent(this);
    imgState->SetBounds(16, 36, StateImageSize, StateImageSize);
    imgState->SetVisible(false);
    ilState = new TImageList(this);
    ilState->SetName("ilState");
    ilState->SetWidth(StateImageSize);
    ilState->SetHeight(StateImageSize);
    // The pictures are addressed by index: ShowState uses 2 for playing and 3 for surfing.
    AddStatePictures(ilState, 4);
    lblState = PanelLabel(this, Skin, "lblState", "statelabel", "", 31, 34, 80);
    lblState->SetVisible(false);
    lblChannelName = PanelLabel(this, Skin, "lblChannelName", "chnamelabel", "", 120, 34, 180);
    lblDTVQualityCaption = PanelLabel(this, Skin, "lblDTVQualityCaption", "statelabel", "", 250, QualityRow, 60);
    lblDTVQuality = PanelLabel(this, Skin, "lblDTVQuality", "statelabel", "", SignalValueLeft, QualityRow, 60);
    lblDTVStrengthCaption = PanelLabel(this, Skin, "lblDTVStrengthCaption", "statelabel", "", 250, StrengthRow, 60);
    lblDTVStrength = PanelLabel(this, Skin, "lblDTVStrength", "statelabel", "", SignalValueLeft, StrengthRow, 60);
    for (TspSkinStdLabel* Label : {lblDTVQualityCaption, lblDTVQuality, lblDTVStrengthCaption, lblDTVStrength})
        Label->SetVisible(false);
    PlaceButtons(Skin);

    slVolume = NewSkinnedChild<TKVDMultyTrim>(this, Skin, "slVolume", "slvolume", RightColumn, VolumeTop,
                                              PanelWidth - RightColumn - 8, 14);
    // The bar's value goes to the screen window's SetVolume unchanged, so this maximum is also the
    // loudest volume asked for.
    slVolume->SetMaxValue(65535);
    slVolume->SetEndView(65535);
    slVolume->SetHint("Volume");
    slVolume->OnChange = Bind(this, &TfrmControl::slVolumeChange);
    slVolume->OnMouseDown = Bind(this, &TfrmControl::SliderMouseDown);
    slPlay = NewSkinnedChild<TKVDMultyTrim>(this, Skin, "slPlay", "slplay", 8, PlayBarTop, 300, 14);
    // Must match the 10000 steps TSeekBarDriver counts in: 30 s into a file of 120 s puts the bar
    // at 2500.
    slPlay->SetMaxValue(10000);
    slPlay->SetEndView(10000);
    // Off until a playback starts or, in a time shift, until the driver sees the play position
    // move.
    slPlay->SetEnabled(false);
    slPlay->OnChange = Bind(this, &TfrmControl::slPlayChange);
    slPlay->OnStartDragButton = Bind(this, &TfrmControl::slPlayStartDragButton);
    slPlay->OnMouseUp = Bind(this, &TfrmControl::slPlayMouseUp);
    slPlay->OnMouseDown = Bind(this, &TfrmControl::SliderMouseDown);
    for (TKVDMultyTrim* Bar : {slPlay, slVolume})
        TSeekBarDriver::SetUpTrackBar(Bar);
    siLang->RegisterFormTexts();

    // Each timer is switched off first and on last, so it cannot tick before its interval and
    // handler are set.
    auto NewTimer = [this](const char* Name, unsigned Interval, bool Enabled, void (TfrmControl::*Handler)(TObject*)) {
        auto* Timer = new TTimer(this);
        Timer->SetName(Name);
        Timer->SetEnabled(false);
        Timer->SetInterval(Interval);
        Timer->SetOnTimer(Bind(this, Handler));
        Timer->SetEnabled(Enabled);
        return Timer;
    };
    Timer1 = NewTimer("Timer1", 900, true, &TfrmControl::Timer1Timer);
    PlayTimer = NewTimer("PlayTimer", 100, false, &TfrmControl::OnPlayTimer);
    // Takes the pointers to slPlay and PlayTimer, so both must exist by now. The form owns the
    // driver but the driver owns neither of them.
    FPlayBar = std::make_unique<TSeekBarDriver>(slPlay, PlayTimer);
    FPlayBar->OnPlaySeek = Bind(this, &TfrmControl::ShowSeekTarget);
    ActionTimer = NewTimer("ActionTimer", 10, false, &TfrmControl::OnActionTimer);
    ScreenSaverTimer = NewTimer("ScreenSaverTimer", 1000, false, &TfrmControl::OnScreenSaverTimer);
    DTVQualityTimer = NewTimer("DTVQualityTimer", 900, false, &TfrmControl::OnDTVQualityTimer);
    lblTime->SetCaption(TimeToStr(Now()));

    if (AppDataModule && AppDataModule->EventsManager)
    {
        // The subscriber is deleted by this form's destructor, after it has been taken off the
        // bus.
        FSubscriber = AppDataModule->EventsManager->Subscribe();
        FSubscriber->OnTunerStarted = Bind(this, &TfrmControl::OnTunerStarted);
        FSubscriber->OnFilePlayer = Bind(this, &TfrmControl::OnFilePlayer);
        FSubscriber->OnTaskDue = Bind(this, &TfrmControl::OnTaskDue);
        FSubscriber->OnChannelChange = Bind(this, &TfrmControl::OnChannelChange);
        FSubscriber->OnTunerStopped = Bind(this, &TfrmControl::OnTunerStopped);
        FSubscriber->OnTunerRestarted = Bind(this, &TfrmControl::OnTunerRestarted);
        FSubscriber->OnSurfingStarted = Bind(this, &TfrmControl::OnSurfingStarted);
        FSubscriber->OnSurfingStopped = Bind(this, &TfrmControl::OnSurfingStopped);
    }
}

// Creates the buttons from a table, one row for each button that runs a shared action; the buttons
// after the loop are set up by hand. Adding an action button takes a field in the class and a row
// here.
void TfrmControl::PlaceButtons(TspSkinData* Skin)
{
    struct TButtonPlace
    {
        // A member pointer: says which field of the form receives the created button.
        TspSkinButton* TfrmControl::*Field;
        const char* Name;
        const char* SkinName;
        // Likewise the field of TAppActions to read, resolved against the live Actions object only
        // in the loop. This lets the table be static although the actions are made at run time.
        TAction* TAppActions::*Action;
        int Left;
        int Top;
    };
    // Turns a place in a row into an x: L(10) is 8 + 260 = 268 and R(4) is 318 + 104 = 422, which
    // leaves a button 24 wide 8 pixels short of the panel's right edge.
    auto L = [](int Index) { return 8 + Index * ButtonStep; };
    auto R = [](int Index) { return RightColumn + Index * ButtonStep; };
    constexpr int RowA = LeftRowTop;
    constexpr int RowB = LeftRowTop + ButtonHeight + 4;
    // The transport and channel buttons under the display window, the windows' buttons in the
    // right-hand column.
    static const TButtonPlace Buttons[] = {
        {&TfrmControl::btnSnaphot, "btnSnaphot", "btnsnapshot", &TAppActions::actShowSnapshots, R(0), RowA},
        {&TfrmControl::btnFavorites, "btnFavorites", "btnfavorites", &TAppActions::actShowFavorites, R(1), RowA},
        {&TfrmControl::btnFiles, "btnFiles", "btnfiles", &TAppActions::actShowFiles, L(7), RowA},
        {&TfrmControl::btnPrevFile, "btnPrevFile", "btnprevfile", &TAppActions::actPlayPrev, L(5), RowA},
        {&TfrmControl::btnNextFile, "btnNextFile", "btnnextfile", &TAppActions::actPlayNext, L(6), RowA},
        {&TfrmControl::btnSerfing, "btnSerfing", "btnserfing", &TAppActions::actChannelsSerfing, R(2), RowA},
        {&TfrmControl::btnScheduler, "btnScheduler", "btnscheduler", &TAppActions::actShowScheduller, R(3), RowA},
        {&TfrmControl::btnSettings, "btnSettings", "btnsettings", &TAppActions::actShowSettings, R(0), RowB},
        {&TfrmControl::btnFullScreen, "btnFullScreen", "btnfullscreen", &TAppActions::actFullScreen, R(1), RowB},
        {&TfrmControl::btnChannelUp, "btnChannelUp", "btnchannelup", &TAppActions::actChannelPrev, L(9), RowA},
        {&TfrmControl::btnChannelDown, "btnChannelDown", "btnchanneldown", &TAppActions::actChannelNext, L(8), RowA},
        {&TfrmControl::btnBackChannel, "btnBackChannel", "btnbackchannel", &TAppActions::actChannelBack, L(10), RowA},
        {&TfrmControl::btnRecord, "btnRecord", "btnrecord", &TAppActions::actRecord, L(0), RowA},
        {&TfrmControl::btnPause, "btnPause", "btnpause", &TAppActions::actPause, L(1), RowA},
        {&TfrmControl::btnTimeshift, "btnTimeshift", "btntimeshift", &TAppActions::actTimeshift, L(2), RowA},
        {&TfrmControl::btnStop, "btnStop", "btnstop", &TAppActions::actStop, L(3), RowA},
        {&TfrmControl::btnPlay, "btnPlay", "btnplay", &TAppActions::actPlay, L(4), RowA},
        {&TfrmControl::btnMute, "btnMute", "btnmuteon", &TAppActions::actMute, R(4), RowA},
        {&TfrmControl::spSkinButton21, "spSkinButton21", "btnclose", &TAppActions::actAppClose, R(3), RowB},
    };
    for (const TButtonPlace& Place : Buttons)
    {
        auto* Button = PanelButton(this, Skin, Place.Name, Place.SkinName, Place.Left, Place.Top);
        // Without the actions the button is still made, so the fields are never left null.
        if (AppDataModule && AppDataModule->Actions)
            Button->SetAction(AppDataModule->Actions->*Place.Action);
        // The pictures say what a button does; the action's caption stays off the button.
        Button->SetCaption("");
        this->*Place.Field = Button;
    }
    btnScheduler->OnClick = Bind(this, &TfrmControl::btnSchedulerClick);
    btnEPG = PanelButton(this, Skin, "btnEPG", "btnsettings", R(4), RowB);
    btnEPG->SetVisible(false);
    spSkinButton20 = PanelButton(this, Skin, "spSkinButton20", "btnminimize", R(2), RowB);
}

// SaveTasks runs only if the program's close has not saved already. The subscriber goes next, and
// the global pointer is cleared only if it still names this form.
TfrmControl::~TfrmControl()
{
    // Without the program's close (SaveTasksAtClose) there is no one to tell: a failure is logged.
    if (!FSavedAtClose && !SaveTasks() && AppDataModule)
        AppDataModule->WriteLog("tasks not saved: " + taskList.LastError());
    if (FSubscriber)
    {
        // Unsubscribing comes before the delete, or the bus would keep a pointer to a freed
        // subscriber. If the bus is already gone, only the delete is left to do.
        if (AppDataModule && AppDataModule->EventsManager)
            AppDataModule->EventsManager->Unsubscribe(FSubscriber);
        delete FSubscriber;
        FSubscriber = nullptr;
    }
    if (frmControl == this)
        frmControl = nullptr;
}

String TfrmControl::Text(const char* Key) const
{
    return siLang->GetTextOrDefault(Key);
}

// Joins the docking, refreshes the layout and places the signal labels on each showing, so their
// captions are read again in the current language.
void TfrmControl::DoShow()
{
    JoinScreenWindowDocking(this);
    // A width change forces the track bars' layout.
    for (TKVDMultyTrim* Bar : {slPlay, slVolume})
    {
        Bar->SetWidth(Bar->Width() + 1);
        Bar->SetWidth(Bar->Width() - 1);
    }
    for (TspSkinButton* Button : {btnSnaphot, btnFavorites, btnSerfing, btnScheduler, btnSettings})
        Button->SetMargin(0);
    PlaceSignalLabels();
    TStickyForm::DoShow();
}

void TfrmControl::DoHide()
{
    // A hidden panel gets no button release, so a drag under way is ended here; otherwise the
    // playback or time shift paused by StartDrag would stay paused. Without a drag this changes
    // nothing in the playback.
    if (FPlayBar)
        FPlayBar->EndDrag();
    TStickyForm::DoHide();
}

// Sets the captions and aligns their right edges to one x. The values return to zero until the
// next tick of DTVQualityTimer that finds the tuner free.
void TfrmControl::PlaceSignalLabels()
{
    lblDTVQualityCaption->SetCaption(Text("cQuality") + ":");
    lblDTVStrengthCaption->SetCaption(Text("cStrength") + ":");
    lblDTVQuality->SetCaption("0 %");
    lblDTVStrength->SetCaption("0 %");
    for (TspSkinStdLabel* Caption : {lblDTVQualityCaption, lblDTVStrengthCaption})
    {
        Caption->SetAutoSize(true);
        // The left edge is worked out from the width, so the caption and the automatic size must
        // be set first. A caption 42 wide starts at 310 - 42 = 268.
        Caption->SetLeft(SignalCaptionRight - Caption->Width());
    }
    lblDTVQualityCaption->SetTop(QualityRow);
    lblDTVQuality->SetBounds(SignalValueLeft, QualityRow, lblDTVQuality->Width(), lblDTVQuality->Height());
    lblDTVStrengthCaption->SetTop(StrengthRow);
    lblDTVStrength->SetBounds(SignalValueLeft, StrengthRow, lblDTVStrength->Width(), lblDTVStrength->Height());
    for (TspSkinStdLabel* Label : {lblDTVQualityCaption, lblDTVQuality, lblDTVStrengthCaption, lblDTVStrength})
        Label->BringToFront();
}

bool TfrmControl::CloseQuery()
{
    // The panel lives as long as the program: closing it closes the screen window.
    if (frmScreen)
        frmScreen->Close();
    // Refusing keeps this form open; it goes away with the program, not through its own close.
    return false;
}

void TfrmControl::Dispatch(TMessage& Message)
{
    // The message still goes on to the base class afterwards, unlike WM_TELLSTARTTASKS below,
    // which ends here.
    if (Message.Msg == WM_SETTINGCHANGE)
        ScreenSaverSettingsChanged();
    if (Message.Msg == WM_TELLSTARTTASKS)
    {
        TellStartTasks();
        return;
    }
    TStickyForm::Dispatch(Message);
}

void TfrmControl::Image1MouseDown(TObject*, TMouseButton Button, TShiftState, int, int)
{
    if (Button != mbLeft)
        return;
    // The press has given the mouse to this window; Windows can start its own move loop only once
    // that capture is released.
    ReleaseCapture();
    // Makes Windows move the panel as if it were held by a title bar. Posting lets this mouse
    // handler finish first, and the message then passes through TStickyForm::Dispatch, where the
    // docking handler can take it.
    PostMessage(Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

// Shows picture and text together. The picture is copied from ilState, so ImageIndex must be one
// that AddStatePictures has put there.
void TfrmControl::ShowState(int ImageIndex, const char* TextKey)
{
    // Emptying the bitmap first drops the former picture's pixels, so nothing of it remains under
    // the new one.
    imgState->Picture()->Bitmap()->SetSize(0, 0);
    ilState->GetBitmap(ImageIndex, imgState->Picture()->Bitmap());
    imgState->Invalidate();
    SetStateText(TextKey);
    imgState->SetVisible(true);
    lblState->SetVisible(true);
    imgState->BringToFront();
    lblState->BringToFront();
}

// Changes the words but not the picture or the visibility: a paused playback keeps the picture set
// when it started.
void TfrmControl::SetStateText(const char* TextKey)
{
    lblState->SetCaption(Text(TextKey));
}

void TfrmControl::HideState()
{
    imgState->SetVisible(false);
    lblState->SetVisible(false);
}

// Low means strictly less than MinFreeBytes. Nothing is low while no drive is watched or no byte
// has been written, and in those cases the disk is not asked at all.
bool TfrmControl::WatchedDriveLow(std::uint64_t WrittenBytes) const
{
    return !FWatchDrive.empty() && WrittenBytes > 0 && QELUTILS::DiskFree(FWatchDrive) < MinFreeBytes;
}

// Runs every 900 ms, a little faster than the seconds it shows, so the clock does not normally
// skip one.
void TfrmControl::Timer1Timer(TObject*)
{
    lblTime->SetCaption(TimeToStr(Now()));
    CHestanWrapper* Tuner = frmScreen ? frmScreen->HestanWrapper() : nullptr;
    if (!Tuner || !AppDataModule)
        return;
    // The disk watch: a recording or time shift that has begun to write stops before its drive
    // runs full.
    if (Running(stRecording))
    {
        // The recording is looked at first; the time shift's buffer is checked only when no
        // recording runs.
        if (WatchedDriveLow(Tuner->GetRecordFileSize()))
        {
            // The stop comes before the event, so subscribers hear of it after the stop action has
            // been run. The event's value packs two numbers: what happened in the upper 16 bits
            // and the reason in the lower 16.
            AppDataModule->Actions->actStopExecute(this);
            AppDataModule->EventsManager->FireEvent(evOperationStopped, evRecord,
                                                    (ekRecordStopped << 16) | nrLowDiskSpace);
        }
    }
    else if (Running(stTimeshift))
    {
        if (WatchedDriveLow(Tuner->GetTimeshiftBufferSize()))
        {
            AppDataModule->Actions->actStopExecute(this);
            AppDataModule->EventsManager->FireEvent(evOperationStopped, evTimeshift,
                                                    (ekTimeshiftStopped << 16) | nrLowDiskSpace);
        }
    }
}

// Runs one job put off until the caller that armed the timer has returned. The Tag names the job:
// the two failures are handled here and any other value is passed to OnTaskActionTimer.
void TfrmControl::OnActionTimer(TObject*)
{
    // Switched off before the work, since the message box below handles messages while it is open
    // and a further tick would start the same job again.
    ActionTimer->SetEnabled(false);
    switch (ActionTimer->Tag)
    {
    case atagRecordFailed:
    {
        // The tuner control did not start the recording: a scheduled one's task recorded nothing
        // and ends as aborted (first: the stop would read one whose planned end has passed as
        // complete), the stop action tidies up, then the user learns the control's error code.
        AbortQueuedTask();
        AppDataModule->Actions->actStopExecute(this);
        // Read before ErrorInfo is disarmed below, and shown to the user as a plain number after
        // the text.
        const std::int32_t Code = AppDataModule->ErrorInfo.GetCode();
        ShowMessageDlg(Text("msgRecordNotStarted") + std::to_string(Code), 1, {mbOK});
        AppDataModule->ErrorInfo.Arm(false);
        break;
    }
    case atagTimeshiftFailed:
    {
        ActionTimer->Tag = 0;
        TAppActions* Actions = AppDataModule->Actions;
        Actions->actStopExecute(this);
        // Still being in the state after the stop action shows that the action did not end the
        // time shift.
        if (Actions->HasState(stTimeshift))
        {
            // The stop action is not offered (a lost tuner disables it): the time shift ends here
            // as the action would end it.
            Actions->IncludeState(stBusy);
            // The pause goes before the time shift it belongs to, and stBusy spans the whole
            // teardown, so whoever asks for the state meanwhile sees an operation under way.
            Actions->ExcludeState(stPaused, false);
            StopTimeshift();
            Actions->ExcludeState(stTimeshift, true);
            Actions->ExcludeState(stBusy, true);
            if (btnPause)
            {
                // Puts the ordinary pause picture back, as the pause has ended with the time
                // shift.
                btnPause->SetSkinDataName("btnpause");
                btnPause->Repaint();
            }
        }
        break;
    }
    default:
        OnTaskActionTimer(static_cast<int>(ActionTimer->Tag));
        break;
    }
}

// Switches between two times: position and remaining time of a playback, or length and delay of a
// time shift. A mode left over from the other kind also ends in a valid one, because whatever is
// not the first value tested turns into it. When neither runs, a click changes nothing.
void TfrmControl::lblRecTimeClick(TObject*)
{
    const int Mode = static_cast<int>(lblRecTime->Tag);
    if (Running(stPlaying))
        lblRecTime->Tag = Mode == tmPlayRemaining ? tmPlayPosition : tmPlayRemaining;
    else if (Running(stTimeshift))
        lblRecTime->Tag = Mode == tmTimeshiftLength ? tmTimeshiftDelay : tmTimeshiftLength;
}

// Passes the value on as the volume and stretches the filled part from 0 to the thumb. The fill
// follows even without a screen window.
void TfrmControl::slVolumeChange(TObject*)
{
    const int Value = slVolume->Value();
    if (frmScreen)
        frmScreen->SetVolume(Value);
    if (TKVDMTSelection* Filled = slVolume->Selections()->GetSelection(0))
        Filled->SetEnd(Value);
}

// Everything shown follows the state read back after the change, not the one asked for, so the
// button and the action stay right if the window does not take the change.
void TfrmControl::SetMute(bool Mute)
{
    if (!frmScreen)
        return;
    frmScreen->SetMute(Mute);
    const bool Muted = frmScreen->IsMuted();
    btnMute->SetSkinDataName(Muted ? "btnmuteoff" : "btnmuteon");
    btnMute->Repaint();
    if (AppDataModule && AppDataModule->Actions)
        AppDataModule->Actions->actMute->SetChecked(Muted);
}

// Starts from the window's own state, so it also toggles correctly after a mute made elsewhere.
void TfrmControl::ToggleMute()
{
    if (frmScreen)
        SetMute(!frmScreen->IsMuted());
}

// The labels and their timer go together: the signal is polled only while a digital device is
// selected.
void TfrmControl::UpdateSignalLabels()
{
    const bool Digital = AppDataModule && AppDataModule->DeviceInfo.Type == 2;
    for (TspSkinStdLabel* Label : {lblDTVQualityCaption, lblDTVQuality, lblDTVStrengthCaption, lblDTVStrength})
        Label->SetVisible(Digital);
    DTVQualityTimer->SetEnabled(Digital);
}

void TfrmControl::OnDTVQualityTimer(TObject*)
{
    // Stopped during the query and started again at the end, so the 900 ms count from the end of
    // one query and a slow one cannot pile up ticks.
    DTVQualityTimer->SetEnabled(false);
    // The tuner's server is asked only while no operation of the tuner runs: the work holds the
    // server meanwhile (for good, when its device does not answer). The values shown stay.
    CHestanWrapper* Tuner = frmScreen ? frmScreen->HestanWrapper() : nullptr;
    // Without a screen window there is no wrapper that could be busy; the data module is then
    // asked, and without it both values show 0.
    if (!Tuner || !Tuner->IsBusy())
    {
        int Quality = 0;
        int Strength = 0;
        if (AppDataModule)
            AppDataModule->GetSignalInfo(Quality, Strength);
        lblDTVQuality->SetCaption(std::to_string(Quality) + " %");
        lblDTVStrength->SetCaption(std::to_string(Strength) + " dB");
    }
    DTVQualityTimer->SetEnabled(true);
}

// Sets the timer that holds the screen saver back to the system's current settings. If either
// setting cannot be read, the timer stays off.
void TfrmControl::ScreenSaverSettingsChanged()
{
    ScreenSaverTimer->SetEnabled(false);
    BOOL Active = FALSE;
    UINT TimeoutSeconds = 0;
    if (!SystemParametersInfo(SPI_GETSCREENSAVEACTIVE, 0, &Active, 0) ||
        !SystemParametersInfo(SPI_GETSCREENSAVETIMEOUT, 0, &TimeoutSeconds, 0))
        return;
    // Half the timeout in milliseconds, so the idle count is restarted well before it runs out:
    // 600 s gives a tick every 300000 ms.
    ScreenSaverTimer->SetInterval(TimeoutSeconds * 1000 / 2);
    ScreenSaverTimer->SetEnabled(Active != FALSE);
}

void TfrmControl::OnScreenSaverTimer(TObject*)
{
    // Switching the screen saver off and on restarts its idle count.
    SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, 0, nullptr, 0);
    SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, 1, nullptr, 0);
}

// Keeps the panel in step with the player. PlayTimer runs only while the file plays; during a
// pause the bar and the time therefore stay where they are.
void TfrmControl::OnFilePlayer(std::int32_t Kind, std::int32_t)
{
    switch (Kind)
    {
    case ekPlayStarted:
        PlayTimer->SetEnabled(true);
        slPlay->SetValue(0);
        slPlay->SetEnabled(true);
        lblRecTime->SetCaption("00:00:00");
        // Each new playback starts by showing the position, whatever the label showed before.
        lblRecTime->Tag = tmPlayPosition;
        ShowState(2, "cStatePlay");
        break;
    case ekPlayPaused:
        PlayTimer->SetEnabled(false);
        SetStateText("cStatePaused");
        break;
    case ekPlayResumed:
        PlayTimer->SetEnabled(true);
        SetStateText("cStatePlay");
        break;
    case ekPlayStopped:
        PlayTimer->SetEnabled(false);
        slPlay->SetValue(0);
        slPlay->SetEnabled(false);
        lblRecTime->SetCaption("00:00:00");
        HideState();
        break;
    // The next file of a running playback: the bar and the time start over, while the timer, the
    // state picture and the chosen time mode are left as they are.
    case ekPlayNextFile:
        slPlay->SetValue(0);
        slPlay->SetEnabled(true);
        lblRecTime->SetCaption("00:00:00");
        SetStateText("cStatePlay");
        break;
    default:
        break;
    }
}

void TfrmControl::OnChannelChange(std::int32_t Kind, std::int32_t Channel)
{
    if (Kind != ekChannelChanging)
        return;
    // The bus's value cannot carry the record: the changing channel is the favourites window's
    // selected one.
    (void)Channel;
    // With no current channel the former name stays on the label.
    if (_tagChannel* Record = AppDataModule ? AppDataModule->GetCurrentChannel() : nullptr)
        lblChannelName->SetCaption(Record->name);
    // The stop needs both states at once; a recording or a time shift alone is not stopped from
    // here.
    if (Running(stTimeshift) && Running(stRecording))
        AppDataModule->Actions->actStopExecute(this);
}

// Uses the same picture and label as the player's state, so whichever event comes last decides
// what is shown.
void TfrmControl::OnSurfingStarted()
{
    ShowState(3, "cStateSerfing");
}

void TfrmControl::OnSurfingStopped()
{
    HideState();
}
