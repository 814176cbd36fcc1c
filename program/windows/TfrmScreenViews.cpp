// The screen window's views: full screen (the capture panel alone over the monitor, with the
// sliding full-screen bar and the hidden cursor), compact view, always on top; its sound; its
// caption buttons and skin frame handlers.

#include "windows/TfrmScreen.h"

#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/CStickyDialogManager.h"
#include "core/DataModule.h"
#include "core/QELRegistry.h"
#include "core/TFormMessageDlg.h"
#include "devices/CHestanWrapper.h"
#include "devices/_tagChannel.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "tuner/host/TCHestan4.h"
#include "vcl/TApplication.h"
#include "vcl/TMenuItem.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TTimer.h"
#include "vcl/TTrayIcon.h"
#include "win/Activation.h"
#include "win/Clock.h"
#include "win/Input.h"
#include "win/Monitors.h"
#include "win/Rects.h"
#include "win/SystemMetrics.h"
#include "win/WindowLifetime.h"
#include "win/WindowPlacement.h"
#include "windows/CVFPlayerWP.h"
#include "windows/TInfoPanel.h"
#include "windows/TNewTitleButton.h"
#include "windows/TfrmScreenBar.h"

#include <algorithm>

namespace screen_views
{
// Idle time before the bar slides out, and the slide steps.
constexpr DWORD BarIdleMs = 4000;
// Milliseconds between slide steps. Ten pixels a tick on the way in against five on the way out
// make the bar come about twice as fast as it goes.
constexpr unsigned SlideTickMs = 20;
// With the slide over, the timer only has to notice that the mouse has rested, so a bar's idle
// time is seen up to about a second late.
constexpr unsigned IdleTickMs = 1000;
constexpr int SlideInStep = 10;
constexpr int SlideOutStep = 5;
// Compact view: first size, and the minimum sizes of both views.
constexpr int CompactWidth = 250;
constexpr int CompactHeight = 200;
constexpr int CompactMinWidth = 240;
constexpr int CompactMinHeight = 180;
constexpr int NormalMinWidth = 360;
constexpr int NormalMinHeight = 310;
// Volume steps of the menu.
constexpr int VolumeStep = 5000;
// Upper end of the volume range. It is no multiple of the step: from 0, thirteen steps up give
// 65000, the fourteenth is cut to 65535, and a step down from there gives 60535.
constexpr int VolumeMax = 65535;

// Null without the data module. Callers either test the result or run only after AppDataModule was
// tested.
TAppActions* ViewActions()
{
    return AppDataModule ? AppDataModule->Actions : nullptr;
}

bool ViewHasState(int State)
{
    return AppDataModule && AppDataModule->Actions->HasState(State);
}

// Screen coordinates of a window. The rectangle starts zeroed, so a failed call leaves it empty
// and the PtInRect tests of the callers find no point inside it.
RECT ViewScreenRect(HWND Window)
{
    RECT R{};
    GetWindowRect(Window, &R);
    return R;
}
} // namespace screen_views

using namespace screen_views;

// Makes the cursor timer and the on-top menu item and wires the handlers. The startup item,
// SkinForm and the three caption buttons are used here without being made, so they must exist
// before this is called.
void TfrmScreen::MakeViewComponents()
{
    CursorTimer = new TTimer(this);
    CursorTimer->SetName("CursorTimer");
    // Stays off until EnterFullScreen sets the phase and the interval it needs and enables it.
    CursorTimer->SetEnabled(false);
    CursorTimer->SetInterval(BarIdleMs);
    CursorTimer->SetOnTimer(TNotifyEvent(this, &TfrmScreen::OnCursorTimer));
    ppmOnTop = new TMenuItem(this);
    ppmOnTop->SetName("ppmOnTop");
    ppmOnTop->SetCaption("Always on top");
    ppmOnTop->OnClick = TNotifyEvent(this, &TfrmScreen::ppmOnTopClick);
    ppiCompactStartup->SetCaption("Run in compact mode");
    ppiCompactStartup->OnClick = TNotifyEvent(this, &TfrmScreen::ppiCompactStartupClick);
    SkinForm->OnMaximize = TNotifyEvent(this, &TfrmScreen::SkinFormMaximize);
    SkinForm->OnSkinMenuOpen = TNotifyEvent(this, &TfrmScreen::OnSystemMenuOpen);
    for (TspSkinButton* Button : {btnMinimize, btnMaximize, btnClose})
        Button->OnClick = TNotifyEvent(this, &TfrmScreen::BtnClick);
}

// --- Full screen ---

void TfrmScreen::ToggleFullScreen()
{
    if (!AppDataModule || ViewHasState(stSurfing))
        return;
    // Remembered before the switch, since HidePanel changes what Visible() tells. The panel comes
    // back only if it was shown before.
    const bool InfoShown = InfoPanel->Visible();
    if (InfoShown)
        InfoPanel->HidePanel();
    if (ViewHasState(stFullScreen))
        LeaveFullScreen();
    else
        EnterFullScreen();
    if (InfoShown)
        InfoPanel->ShowPanel(true);
}

// Takes the capture panel's window out of the form and lays it over the monitor, then starts the
// bar and its timer. It uses the actions untested, so AppDataModule must exist, as
// ToggleFullScreen makes sure.
void TfrmScreen::EnterFullScreen()
{
    TAppActions* A = ViewActions();
    // Only the window's place in the z-order is given up here. The stAlwaysOnTop state stays set,
    // and LeaveFullScreen reads it to put the window back on top.
    if (A->HasState(stAlwaysOnTop))
        SetTopmost(false);
    // Must be taken before the panel is moved: these are its bounds inside the form, and
    // LeaveFullScreen has no other record of them.
    FFullScreenBounds = CapturePanel->BoundsRect();
    // The whole monitor and not its work area, so that the picture covers the taskbar too.
    const TRect Monitor = MonitorRect(false);
    TrayIcon->SetVisible(true);
    ShowWindow(Application->Handle(), SW_HIDE);

    // The panel leaves the window and covers the monitor as a window of its own.
    const HWND Panel = CapturePanel->Handle();
    // The tool window style keeps the panel, now a top-level window, off the taskbar and out of
    // the Alt+Tab list.
    SetWindowLong(Panel, GWL_EXSTYLE, GetWindowLong(Panel, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_TOOLWINDOW));
    ::SetParent(Panel, GetDesktopWindow());
    SetWindowPos(Panel, HWND_TOPMOST, Monitor.left, Monitor.top, Monitor.Width(), Monitor.Height(), SWP_SHOWWINDOW);

    A->IncludeState(stFullScreen);
    // Compact view resizes the form and swaps its skin, so it stays locked while the panel is out
    // of the form. LeaveFullScreen unlocks it.
    A->actCompactView->SetEnabled(false);

    if (!FScreenBar)
    {
        FScreenBar = new TfrmScreenBar(this);
        // The bar calls back into this window for the sound state, so these functions must not be
        // called once the window is gone.
        FScreenBar->GetScreenVolume = [this] { return static_cast<int>(GetVolume()); };
        FScreenBar->IsScreenMuted = [this] { return IsMuted(); };
        FScreenBar->SetPlacement(Monitor);
        const _tagChannel* Channel = AppDataModule->GetCurrentChannel();
        FScreenBar->SetChannelName(Channel ? Channel->name : String());
        FScreenBar->Show();
    }
    // The idle time counts from here, so the bar stays in view at first even if the mouse never
    // moves.
    FLastMouseMove = GetTickCount();
    CursorTimer->Tag = ctagIdle;
    CursorTimer->SetInterval(IdleTickMs);
    CursorTimer->SetEnabled(true);
}

// Undoes EnterFullScreen: the bar goes first, then the tray icon, z-order and cursor are put
// right, and last the panel returns to the form.
void TfrmScreen::LeaveFullScreen()
{
    TAppActions* A = ViewActions();
    // The bar may be leaving from inside a handler of its own, or from a wait one runs (a click on
    // its position bar pauses the picture, and Esc comes in meanwhile): hidden now, deleted once
    // no handler runs.
    if (FScreenBar)
    {
        // Has to come before Hide: it acts only while the bar is still the active window.
        GiveKeyboardToPicture();
        FScreenBar->Hide();
        if (Application)
            Application->ReleaseWhenIdle(FScreenBar);
        else
            delete FScreenBar;
        // Cleared at once, though the bar may live on until the application is idle. The next
        // cursor tick finds no bar, restores the cursor and leaves the timer off.
        FScreenBar = nullptr;
    }
    // In compact view the tray icon stays and the application window stays hidden, just as
    // SwitchCompactView set them.
    if (!A->HasState(stCompactView))
    {
        TrayIcon->SetVisible(false);
        ShowWindow(Application->Handle(), SW_SHOW);
    }
    if (A->HasState(stAlwaysOnTop))
        SetTopmost(true);
    SetPictureCursor(crDefault);

    // The panel comes back into the window where it was.
    const HWND Panel = CapturePanel->Handle();
    SetWindowLong(Panel, GWL_EXSTYLE, GetWindowLong(Panel, GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_TOOLWINDOW));
    // Topmost is taken off while the panel is still a window of its own, before it becomes a child
    // of the form again.
    SetWindowPos(Panel, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetParent(Panel, Handle());
    // The saved bounds are relative to the form, so they fit only after SetParent has made it the
    // parent again.
    CapturePanel->SetBoundsRect(FFullScreenBounds);
    SetWindowPos(Panel, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);

    A->ExcludeState(stFullScreen, true);
    A->actCompactView->SetEnabled(true);
}

void TfrmScreen::GiveKeyboardToPicture()
{
    // The bar has the keyboard only once one of its controls took the focus (Space gives it to its
    // pause button). As it goes the keyboard goes back to the full-screen picture, not to the first
    // window under it, hidden by the picture.
    if (FScreenBar && FScreenBar->HandleAllocated() && GetActiveWindow() == FScreenBar->Handle())
        ::SetFocus(CapturePanel->Handle());
}

TRect TfrmScreen::MonitorRect(bool WorkArea) const
{
    MONITORINFO Info;
    if (HMONITOR Monitor = MonitorFromWindow(const_cast<TfrmScreen*>(this)->Handle(), MONITOR_DEFAULTTONEAREST);
        Monitor && GetMonitorInfo(Monitor, &Info))
    {
        const RECT& R = WorkArea ? Info.rcWork : Info.rcMonitor;
        return TRect(R.left, R.top, R.right, R.bottom);
    }
    // Without monitor data the primary screen's full size is given, whichever area was asked for.
    return TRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

TWinControl* TfrmScreen::PictureControl() const
{
    return dxCapture ? static_cast<TWinControl*>(dxCapture) : static_cast<TWinControl*>(CapturePanel);
}

CVFPlayerWP* TfrmScreen::ScreenFilePlayer() const
{
    return FilePlayer;
}

// The file player is a window of its own beside the capture control, so both get the cursor.
// Otherwise it would change over one picture and not the other.
void TfrmScreen::SetPictureCursor(TCursor Cursor)
{
    PictureControl()->SetCursor(Cursor);
    if (CVFPlayerWP* Player = ScreenFilePlayer())
        Player->SetCursor(Cursor);
}

// --- The cursor and the full-screen bar ---

void TfrmScreen::OnScreenMouseMove(LPARAM Pos, WPARAM Buttons)
{
    // Windows also sends mouse-move messages when only the windows under a resting cursor change.
    // An unchanged position therefore counts as movement only with a button held, or the bar's own
    // slide could call it back.
    const bool Moved = Pos != FLastMousePos || (Buttons & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
    if (FScreenBar && Moved)
    {
        // Only a hidden bar is called in. One still visible, even while sliding out, keeps its
        // phase, and just the time of the last move is renewed.
        if (!FScreenBar->Visible() && CursorTimer->Tag != ctagSlideIn)
        {
            CursorTimer->Tag = ctagSlideIn;
            CursorTimer->SetInterval(SlideTickMs);
            SetPictureCursor(crDefault);
        }
        FLastMouseMove = GetTickCount();
    }
    FLastMousePos = Pos;
}

// One timer drives three phases kept in its Tag: idle leads to slide-out, slide-out ends in idle
// with the bar hidden, and OnScreenMouseMove starts slide-in, which ends in idle again. The timer
// is off while a tick is handled, so ticks can't overlap.
void TfrmScreen::OnCursorTimer(TObject*)
{
    CursorTimer->SetEnabled(false);
    if (!FScreenBar)
    {
        SetPictureCursor(crDefault);
        return;
    }
    const RECT Panel = ViewScreenRect(CapturePanel->Handle());
    const int BarTop = FScreenBar->Top();
    switch (static_cast<int>(CursorTimer->Tag))
    {
    case ctagSlideIn:
    {
        CursorTimer->SetInterval(SlideTickMs);
        // The bar's resting place. With the panel's bottom at 1080 and a bar 60 high the line is
        // 1020: from 1080 six ticks of 10 reach it, and the seventh finds nothing to move and goes
        // idle.
        const int Line = Panel.bottom - FScreenBar->Height();
        if (BarTop > Line)
        {
            if (!FScreenBar->Visible())
                FScreenBar->Show();
            // The limit keeps a last step from lifting the bar above its line when the distance is
            // no multiple of 10.
            FScreenBar->SetTop(std::max(BarTop - SlideInStep, Line));
        }
        else
        {
            CursorTimer->SetInterval(IdleTickMs);
            CursorTimer->Tag = ctagIdle;
        }
        break;
    }
    case ctagSlideOut:
        // The idle phase leaves a 4000 ms interval as the pause before the slide. The first tick
        // after it switches to the short one for the remaining steps.
        CursorTimer->SetInterval(SlideTickMs);
        FScreenBar->SetTop(BarTop + SlideOutStep);
        if (FScreenBar->Top() >= Panel.bottom)
        {
            GiveKeyboardToPicture();
            FScreenBar->Hide();
            CursorTimer->Tag = ctagIdle;
            // Nothing moves while the bar is away: the idle phase needs no 20 ms ticks.
            CursorTimer->SetInterval(IdleTickMs);
            // The cursor is hidden only if it rests on the picture or the file player, so it stays
            // visible over other windows, such as those on a second monitor. Without a player its
            // rectangle is empty and matches nothing.
            POINT Cursor{};
            GetCursorPos(&Cursor);
            CVFPlayerWP* Player = ScreenFilePlayer();
            const RECT PlayerRect = Player && Player->HandleAllocated() ? ViewScreenRect(Player->Handle()) : RECT{};
            const RECT Picture = ViewScreenRect(PictureControl()->Handle());
            if (PtInRect(&PlayerRect, Cursor) || PtInRect(&Picture, Cursor))
                SetPictureCursor(crNone);
        }
        break;
    default:
        // Idle: a bar left alone for 4000 ms slides out 4000 ms later, unless the mouse rests on
        // it or the window's menu is open. A bar already gone stays so.
        if (FScreenBar->Visible() && GetTickCount() - FLastMouseMove > BarIdleMs)
        {
            POINT Cursor{};
            GetCursorPos(&Cursor);
            const RECT Bar = ViewScreenRect(FScreenBar->Handle());
            const bool MenuOpen = SkinForm->SystemMenu() && SkinForm->SystemMenu()->Showing();
            if (!PtInRect(&Bar, Cursor) && !MenuOpen)
            {
                CursorTimer->Tag = ctagSlideOut;
                // This long interval is the wait before the first step. With the idle check once a
                // second, the bar starts to move about 8 to 9 seconds after the last mouse move.
                CursorTimer->SetInterval(BarIdleMs);
            }
        }
        break;
    }
    // Ticks go on only in full screen, so the timer stops by itself if the state ended meanwhile.
    CursorTimer->SetEnabled(ViewHasState(stFullScreen));
}

void TfrmScreen::SetScreenBarPauseSkin(const String& SkinName)
{
    if (!FScreenBar)
        return;
    FScreenBar->btnPause->SetSkinDataName(SkinName);
    FScreenBar->btnPause->Repaint();
}

void TfrmScreen::SetScreenBarChannelName(const String& Name)
{
    if (FScreenBar)
        FScreenBar->SetChannelName(Name.empty() ? Text("sNoChannels") : Name);
}

// --- Compact view and always on top ---

void TfrmScreen::SwitchCompactView()
{
    if (!AppDataModule)
        return;
    TAppActions* A = ViewActions();
    InfoPanel->HidePanel();
    // The state is read but not changed here, so at the call it must still tell the view being
    // left.
    if (!A->HasState(stCompactView))
    {
        FNormalBounds = BoundsRect();
        FNormalSkin = SkinForm->SkinData();
        SkinForm->SetSkinData(AppDataModule->ScreenSkinData);
        TrayIcon->SetVisible(true);
        // The minimum goes down before the bounds are set, because the first compact size of 250
        // by 200 lies below the normal minimum of 360 by 310.
        SkinForm->SetMinWidth(CompactMinWidth);
        SkinForm->SetMinHeight(CompactMinHeight);
        ppmTrayHide->SetCaption(Text("ppmTrayHide"));
        if (FCompactBounds.Width() <= 0 || FCompactBounds.Height() <= 0)
        {
            // No compact size is known yet, so the window goes to the lower right corner of the
            // work area. A work area of 1920 by 1040 gives left 1670, top 840.
            const TRect Work = MonitorRect(true);
            FCompactBounds = TRect(Work.right - CompactWidth, Work.bottom - CompactHeight, Work.right, Work.bottom);
        }
        SetBoundsRect(FCompactBounds);
        ShowWindow(Application->Handle(), SW_HIDE);
        FStickyManager->UpdateLayout();
        if (!A->HasState(stFullScreen) && !A->HasState(stAlwaysOnTop))
        {
            // The handler toggles, so it is called only with the state off. It also zeroes the
            // item's Tag, which is why the mark is set after it: 1 means that compact view, not
            // the user, put the window on top.
            ppmOnTopClick(this);
            ppmOnTop->Tag = 1;
        }
        return;
    }
    FCompactBounds = BoundsRect();
    SkinForm->SetSkinData(FNormalSkin ? FNormalSkin : AppDataModule->FormSkinData);
    TrayIcon->SetVisible(false);
    SetBoundsRect(FNormalBounds);
    ShowWindow(Application->Handle(), SW_SHOW);
    FStickyManager->UpdateLayout();
    Refresh();
    SetForegroundWindow(Handle());
    SkinForm->SetMinWidth(NormalMinWidth);
    SkinForm->SetMinHeight(NormalMinHeight);
    ReplaceMaximizeButton();
    // Takes back only what compact view switched on itself. A click by the user in between has
    // cleared the mark, and that choice stays.
    if (ppmOnTop->Tag == 1)
        ppmOnTopClick(this);
}

void TfrmScreen::ppmOnTopClick(TObject*)
{
    ppmOnTop->Tag = 0;
    TAppActions* A = ViewActions();
    if (!A)
        return;
    const bool OnTop = !A->HasState(stAlwaysOnTop);
    if (OnTop)
        A->IncludeState(stAlwaysOnTop);
    else
        A->ExcludeState(stAlwaysOnTop, true);
    ppmOnTop->SetChecked(OnTop);
    // In full screen only the state and the tick change. LeaveFullScreen applies the state to the
    // window later.
    if (A->HasState(stFullScreen))
        return;
    SetTopmost(OnTop);
    Application->NormalizeTopMosts();
}

// Changes the z-order alone, without moving or activating the window. The stAlwaysOnTop state is
// left to the callers.
void TfrmScreen::SetTopmost(bool Topmost)
{
    SetWindowPos(Handle(), Topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// --- Sound ---

void TfrmScreen::SetMute(bool Mute)
{
    // The wish is kept whichever source takes the mute: the file player while it plays, else the
    // tuner, and that only if its state differs.
    FMuteWish = Mute;
    CVFPlayerWP* Player = ScreenFilePlayer();
    if (Player && ViewHasState(stPlaying))
        Player->SetMute(Mute);
    else if (FHestanWrapper->IsMuted() != Mute)
        FHestanWrapper->SetMute(Mute);
    if (FScreenBar)
    {
        // The picture follows the state read back from the source in use, not the value asked for.
        FScreenBar->btnMute->SetSkinDataName(IsMuted() ? "btnmuteofffscr" : "btnmuteonfscr");
        FScreenBar->btnMute->Repaint();
    }
}

bool TfrmScreen::IsMuted()
{
    CVFPlayerWP* Player = ScreenFilePlayer();
    if (Player && ViewHasState(stPlaying))
        return Player->GetMute();
    return FHestanWrapper->IsMuted();
}

// Unlike the mute, the volume goes to the wrapper even while a file plays. That is why GetVolume
// can ask the wrapper alone.
void TfrmScreen::SetVolume(std::int32_t Volume)
{
    FHestanWrapper->SetVolume(Volume);
    CVFPlayerWP* Player = ScreenFilePlayer();
    if (Player && ViewHasState(stPlaying))
        Player->SetVolume(Volume);
}

std::int32_t TfrmScreen::GetVolume()
{
    return FHestanWrapper->GetVolume();
}

void TfrmScreen::ppiVolumeDownClick(TObject*)
{
    // Goes through the data module rather than this window's own SetVolume. A volume of 3000 would
    // fall to -2000 and is held at 0.
    if (AppDataModule)
        AppDataModule->SetVolume(std::max(0, static_cast<int>(GetVolume()) - VolumeStep));
}

void TfrmScreen::ppiVolumeUpClick(TObject*)
{
    if (AppDataModule)
        AppDataModule->SetVolume(std::min(VolumeMax, static_cast<int>(GetVolume()) + VolumeStep));
}

// --- Caption buttons and the skin frame ---

void TfrmScreen::BtnClick(TObject* Sender)
{
    TAppActions* A = ViewActions();
    auto* Button = dynamic_cast<TspSkinButton*>(Sender);
    if (!A || !Button || !Button->HandleAllocated())
        return;
    // A press dragged off the button before its release runs nothing.
    POINT Cursor{};
    GetCursorPos(&Cursor);
    const RECT R = ViewScreenRect(Button->Handle());
    if (!PtInRect(&R, Cursor))
        return;
    if (Button == btnMinimize)
        A->actAppMinimize->Execute();
    else if (Button == btnMaximize)
        A->actFullScreen->Execute();
    else if (Button == btnClose)
        A->actAppClose->Execute();
}

void TfrmScreen::ReplaceMaximizeButton()
{
    TNewTitleButton::ReplaceMaximize(SkinForm, [](TObject*) {
        // The actions are looked up at each click, so the button does nothing while there is no
        // data module.
        if (TAppActions* A = ViewActions())
            A->actFullScreen->Execute();
    });
}

void TfrmScreen::SkinFormMaximize(TObject*)
{
    // The window is never maximised: full screen takes that place.
    SkinForm->RestoreAll();
}

void TfrmScreen::OnSystemMenuOpen(TObject*)
{
    TAppActions* A = ViewActions();
    TPopupMenu* Menu = SkinForm->SystemMenu();
    if (!A || !Menu)
        return;
    for (int I = 0; I < Menu->Items()->Count(); ++I)
    {
        TMenuItem* Item = Menu->Items()->Items(I);
        if (Item->Name() != "DSF_MAXITEM")
            continue;
        // The item's own maximise handler is removed before the full-screen action takes over.
        // This runs at each opening of the menu, so it must also work on an item changed before.
        Item->OnClick = nullptr;
        Item->SetAction(A->actFullScreen);
    }
}

void TfrmScreen::ppiCompactStartupClick(TObject*)
{
    ppiCompactStartup->SetChecked(!ppiCompactStartup->Checked());
    if (!AppDataModule)
        return;
    QELRegistry* Settings = AppDataModule->UserSettings.get();
    // Bit 0 goes with the saved default tuner and bit 1 is compact startup. Ticking turns 0 into 3
    // after the question and 1 into 3 without it; unticking turns 3 into 1 and so keeps the
    // default tuner.
    int Value = Settings->ReadInteger("StartDefaultTuner", 0);
    if (ppiCompactStartup->Checked())
    {
        if ((Value & 1) == 0)
        {
            // Compact startup needs a default tuner. Any answer but OK takes the tick back and
            // leaves the stored value untouched.
            if (ShowMessageDlg(Text("msgCompactStartup"), 3, TMsgDlgButtons() << mbOK << mbNo) != mrOk)
            {
                ppiCompactStartup->SetChecked(false);
                return;
            }
            AppDataModule->SaveDefaultTuner();
            Value |= 1;
        }
        Value |= 2;
    }
    else
        Value &= ~2;
    Settings->WriteInteger("StartDefaultTuner", Value);
}
