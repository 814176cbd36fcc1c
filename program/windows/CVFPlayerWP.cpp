/*
 * Drives the hosted player through its COM interface and turns its play states, which may change
 * only some time after a call, into commands that wait for the state they need. OpenFile comes
 * first: Play, Pause, Stop and GetSnapShot do nothing until it has set IsFileOpen. The commands
 * clear the three flags on entry, so IsPlaying, IsStopped and IsPaused tell the last command and
 * not the player's present state. Placing goes from ApplySizeMode to PanelResize, which decides
 * last. Clicks on the player and on the bare panel around it end in the same handlers.
 */
#include "windows/CVFPlayerWP.h"

#include "com/ClassObjects.h"
#include "com/ValueHolders.h"
#include "vcl/EOleError.h"
#include "vcl/TApplication.h"
#include "vcl/TMouse.h"
#include "vcl/TThread.h"
#include "win/Clock.h"

CVFPlayerWP::CVFPlayerWP(TComponent* AOwner, REFCLSID PlayerClass) : TPanel(AOwner)
{
    SetColor(clBlack);
    SetBevelOuter(bvNone);
    SetCaption("");
    OnResize = Bind(this, &CVFPlayerWP::PanelResize);
    try
    {
        PlayerCtrl = new TCTamrinPlayerCtrl(this, PlayerClass);
        PlayerCtrl->SetParent(this);
        PlayerCtrl->SetAnchors(TAnchors());
        PlayerCtrl->SetTabStop(false);
        PlayerCtrl->OnPlayStop = Bind(this, &CVFPlayerWP::PlayerPlayStop);
    }
    catch (const EOleError&)
    {
        // The panel still works as an empty one: PlayState then answers stopped and OpenFile
        // returns false. Exceptions of other types leave the constructor.
        PlayerCtrl = nullptr;
    }
    CoCreateInstance(CLSID_Sivran3, nullptr, CLSCTX_INPROC_SERVER, IID_ISivran3, reinterpret_cast<void**>(&BackView));
    if (BackView)
    {
        BackView->put_formatWindowStyle(0);
        BackView->put_formatBackColor1(0);
        BackView->put_formatBackColor2(0xFFFF);
        BackView->put_formatShowBorder(VARIANT_FALSE);
    }
}

CVFPlayerWP::~CVFPlayerWP()
{
    *FAlive = false;
    // Events are unhooked before the player is deleted, so nothing raised while it goes down calls
    // into a half-destroyed panel.
    OnResize = nullptr;
    OnDblClick = nullptr;
    OnMouseDown = nullptr;
    if (PlayerCtrl)
    {
        PlayerCtrl->OnLButtonDblClk = nullptr;
        PlayerCtrl->OnLButtonDown = nullptr;
        PlayerCtrl->OnRButtonDown = nullptr;
        PlayerCtrl->OnRButtonUp = nullptr;
        PlayerCtrl->OnPlayStop = nullptr;
        delete PlayerCtrl;
        PlayerCtrl = nullptr;
    }
    BackView = nullptr;
}

LONG CVFPlayerWP::PlayState() const
{
    return PlayerCtrl ? PlayerCtrl->GetLongProperty(DISPID_TAMRINPLAYER_PLAYSTATE) : PlayStateStopped;
}

// The state is tested before the time, so a state already reached returns true without a sleep.
// Without a player the state reads as stopped, and a wait for paused gives up after one round.
template <class Predicate>
bool CVFPlayerWP::WaitForPlayState(Predicate Done)
{
    const DWORD Start = GetTickCount();
    while (!Done(PlayState()))
    {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
        // gives 0x20, which is 32 ms.
        if (GetTickCount() - Start >= PlayStateWaitMs)
            return false;
        ::Sleep(1);
        if (Application)
            Application->ProcessMessagesButInput();
        if (!PlayerCtrl)
            return false;
    }
    return true;
}

bool CVFPlayerWP::OpenFile(const String& Path)
{
    ClearCommandFlags();
    ITamrinPlayerCtrl* Player = PlayerCtrl ? PlayerCtrl->ControlInterface() : nullptr;
    VARIANT_BOOL Opened = VARIANT_FALSE;
    if (Player)
    {
        com::OwnedBstr Name(Path);
        if (FAILED(Player->OpenFile(Name.Get(), &Opened)))
            Opened = VARIANT_FALSE;
    }
    // A missing player ends here too, so Player is not null below this block.
    if (!Opened)
    {
        IsFileOpen = false;
        return false;
    }
    ComPtr<IUnknown> Format;
    Player->GetFileVideoFormat(&Format);
    if (!Format || !WaitForPlayState([](LONG State) { return State == PlayStatePaused; }))
    {
        // No picture to show, or the player never came to rest on it: the file is closed again.
        Player->CloseFile();
        IsFileOpen = false;
        return false;
    }
    // The sizes are read before ApplySizeMode because CentredRect computes with them. A failed
    // opening leaves the former sizes in place.
    VideoWidth = PlayerCtrl->GetLongProperty(DISPID_TAMRINPLAYER_VIDEOWIDTH);
    VideoHeight = PlayerCtrl->GetLongProperty(DISPID_TAMRINPLAYER_VIDEOHEIGHT);
    ApplySizeMode(); // forced: the picture size is new
    // A freshly opened file counts as stopped although the player itself rests in the paused
    // state, as it does after Stop.
    IsStopped = true;
    IsFileOpen = true;
    return true;
}

void CVFPlayerWP::Play()
{
    // Cleared ahead of the check, so the command without an open file leaves all three flags
    // false.
    ClearCommandFlags();
    if (!PlayerCtrl || !IsFileOpen)
        return;
    try
    {
        // There is no wait here: the flag tells only that the player accepted the call.
        IsPlaying = SUCCEEDED(PlayerCtrl->ControlInterface()->Play());
    }
    catch (...)
    {
        IsPlaying = false;
    }
}

void CVFPlayerWP::Pause()
{
    ClearCommandFlags();
    if (!PlayerCtrl || !IsFileOpen)
        return;
    if (PlayState() != PlayStatePaused)
    {
        PlayerCtrl->ControlInterface()->Pause();
        WaitForPlayState([](LONG State) { return State == PlayStatePaused; });
    }
    IsPaused = true;
}

void CVFPlayerWP::Stop()
{
    ClearCommandFlags();
    if (!PlayerCtrl || !IsFileOpen)
        return;
    ITamrinPlayerCtrl* Player = PlayerCtrl->ControlInterface();
    Player->Pause();
    // Stopped is accepted as well: a player that has reached its end may stay there, and waiting
    // for paused alone could cost the full 5000 ms.
    WaitForPlayState([](LONG State) { return State == PlayStatePaused || State == PlayStateStopped; });
    Player->Seek(0);
    if (PlayState() == PlayStateStopped)
    {
        // The player had stopped at the end: bring it to rest paused on the first picture.
        Player->Play();
        if (Application)
            Application->ProcessMessagesButInput();
        Player->Pause();
        WaitForPlayState([](LONG State) { return State == PlayStatePaused; });
        Player->Seek(0);
    }
    IsStopped = true;
}

void CVFPlayerWP::CloseFile()
{
    ClearCommandFlags();
    if (PlayerCtrl && IsFileOpen)
    {
        PlayerCtrl->ControlInterface()->CloseFile();
        if (BackView)
        {
            BackView->EndTrack();
            VARIANT Empty;
            VariantInit(&Empty);
            BackView->SetImage(Empty);
        }
    }
    IsFileOpen = false;
}

void CVFPlayerWP::SetSizeMode(short Mode)
{
    // OpenFile calls ApplySizeMode directly, past this check, because the picture size can change
    // while the mode stays.
    if (Mode == SizeMode)
        return;
    SizeMode = Mode;
    if (PlayerCtrl)
        ApplySizeMode();
}

// Each axis is settled on its own. A panel 800 wide with a picture 720 wide gives left 400 - 360 =
// 40 and right 760; a panel 500 high with a picture 576 high keeps top 0 and bottom 500. Halves
// are cut off: 801 and 720 give 40.5, so left is 40.
TRect CVFPlayerWP::CentredRect() const
{
    const int W = ClientWidth();
    const int H = ClientHeight();
    TRect R(0, 0, W, H);
    if (W >= VideoWidth + 1)
    {
        R.left = static_cast<int>(W * 0.5 - VideoWidth * 0.5);
        R.right = R.left + VideoWidth;
    }
    if (H >= VideoHeight + 1)
    {
        R.top = static_cast<int>(H * 0.5 - VideoHeight * 0.5);
        R.bottom = R.top + VideoHeight;
    }
    return R;
}

void CVFPlayerWP::ApplySizeMode()
{
    if (!PlayerCtrl)
        return;
    if (SizeMode == 1)
    {
        // A client-aligned control takes its bounds from the panel, so the alignment has to go
        // before the rectangle is set.
        if (PlayerCtrl->Align() == alClient)
            PlayerCtrl->SetAlign(alNone);
        PlayerCtrl->SetAnchors(TAnchors());
        PlayerCtrl->SetBoundsRect(CentredRect());
        PlayerCtrl->Show();
    }
    else
        PlayerCtrl->SetBounds(PlayerCtrl->Left(), PlayerCtrl->Top(), ClientWidth(), ClientHeight());
    PanelResize(this);
}

void CVFPlayerWP::PanelResize(TObject*)
{
    if (!PlayerCtrl)
        return;
    // The picture must be smaller on both axes: 720 x 576 is centred in 800 x 600 but fills a
    // panel of 800 x 500, or one of exactly 720 x 576. The rectangle ApplySizeMode has just set is
    // then replaced by the client alignment.
    if (SizeMode == 1 && VideoWidth < ClientWidth() && VideoHeight < ClientHeight())
    {
        PlayerCtrl->SetAlign(alNone);
        PlayerCtrl->SetAnchors(TAnchors());
        PlayerCtrl->SetBoundsRect(CentredRect());
        PlayerCtrl->Show();
    }
    else if (PlayerCtrl->Align() != alClient)
        PlayerCtrl->SetAlign(alClient);
}

void CVFPlayerWP::SetVolume(int Volume)
{
    if (!PlayerCtrl)
        return;
    VARIANT Value;
    VariantInit(&Value);
    Value.vt = VT_I4;
    Value.lVal = Volume;
    PlayerCtrl->SetProperty(DISPID_TAMRINPLAYER_AUDIOVOLUME, Value);
}

bool CVFPlayerWP::GetMute() const
{
    // VARIANT_TRUE is -1, so the test is against 0 and not for 1.
    return PlayerCtrl && PlayerCtrl->GetLongProperty(DISPID_TAMRINPLAYER_AUDIOMUTE) != 0;
}

void CVFPlayerWP::SetMute(bool Mute)
{
    if (!PlayerCtrl)
        return;
    VARIANT Value;
    VariantInit(&Value);
    Value.vt = VT_BOOL;
    Value.boolVal = Mute ? VARIANT_TRUE : VARIANT_FALSE;
    PlayerCtrl->SetProperty(DISPID_TAMRINPLAYER_AUDIOMUTE, Value);
}

double CVFPlayerWP::GetPosition() const
{
    return PlayerCtrl ? PlayerCtrl->GetDoubleProperty(DISPID_TAMRINPLAYER_POSITION) : 0;
}

double CVFPlayerWP::GetDuration() const
{
    return PlayerCtrl ? PlayerCtrl->GetDoubleProperty(DISPID_TAMRINPLAYER_DURATION) : 0;
}

void CVFPlayerWP::Seek(double Position)
{
    if (PlayerCtrl)
        PlayerCtrl->ControlInterface()->Seek(Position);
}

ComPtr<IUnknown> CVFPlayerWP::GetSnapShot(bool Refresh)
{
    if (!PlayerCtrl || !IsFileOpen)
        return nullptr;
    ITamrinPlayerCtrl* Player = PlayerCtrl->ControlInterface();
    if (Refresh)
        Player->SnapShot(0, nullptr);
    com::OwnedVariant Value(VT_UNKNOWN);
    com::OwnedBstr Name("GetSnapShot");
    ComPtr<IUnknown> Result;
    // The type is checked before punkVal is read, because a variant of another type keeps
    // something else in the same union.
    if (SUCCEEDED(Player->GetAdditionalParam(Name.Get(), &Value.Value)) && Value.Value.vt == VT_UNKNOWN)
        Result = Value.Value.punkVal; // its own reference; the variant releases the other
    return Result;
}

void CVFPlayerWP::SetCursor(TCursor Cursor)
{
    TPanel::SetCursor(Cursor);
    if (PlayerCtrl)
        PlayerCtrl->SetCursor(Cursor);
}

TPoint CVFPlayerWP::MouseInPanel() const
{
    // Takes the cursor's place at the time of the call, not the coordinates the player sent. With
    // the panel's client origin at screen (100, 50), a cursor at (130, 90) gives (30, 40).
    return Mouse ? ScreenToClient(Mouse->CursorPos()) : TPoint(0, 0);
}

void CVFPlayerWP::SetOnDblClick(const TTamrinPlayerMouseEvent& Handler)
{
    FOnDblClick = Handler;
    const bool Hook = static_cast<bool>(Handler);
    // Player and panel are both hooked, because a centred player leaves part of the panel
    // uncovered.
    if (PlayerCtrl)
        PlayerCtrl->OnLButtonDblClk = Hook ? Bind(this, &CVFPlayerWP::PlayerDblClick) : TTamrinPlayerMouseEvent();
    OnDblClick = Hook ? Bind(this, &CVFPlayerWP::PanelDblClick) : TNotifyEvent();
}

void CVFPlayerWP::SetOnLButtonDown(const TTamrinPlayerMouseEvent& Handler)
{
    FOnLButtonDown = Handler;
    const bool Hook = static_cast<bool>(Handler);
    if (PlayerCtrl)
        PlayerCtrl->OnLButtonDown = Hook ? Bind(this, &CVFPlayerWP::PlayerLButtonDown) : TTamrinPlayerMouseEvent();
    // OnMouseDown serves both buttons. It is taken only when free, and given up only when it is
    // the panel's own and the other button has no handler: after setting left and right, clearing
    // left keeps it and clearing right then frees it.
    const TMouseEvent Own = Bind(this, &CVFPlayerWP::PanelMouseDown);
    if (Hook && !OnMouseDown)
        OnMouseDown = Own;
    else if (!Hook && OnMouseDown == Own && !FOnRButtonDown)
        OnMouseDown = nullptr;
}

void CVFPlayerWP::SetOnRButtonDown(const TTamrinPlayerMouseEvent& Handler)
{
    FOnRButtonDown = Handler;
    const bool Hook = static_cast<bool>(Handler);
    if (PlayerCtrl)
        PlayerCtrl->OnRButtonDown = Hook ? Bind(this, &CVFPlayerWP::PlayerRButtonDown) : TTamrinPlayerMouseEvent();
    // Mirrors SetOnLButtonDown; a change to how the two share OnMouseDown has to be made in both.
    const TMouseEvent Own = Bind(this, &CVFPlayerWP::PanelMouseDown);
    if (Hook && !OnMouseDown)
        OnMouseDown = Own;
    else if (!Hook && OnMouseDown == Own && !FOnLButtonDown)
        OnMouseDown = nullptr;
}

void CVFPlayerWP::SetOnRButtonUp(const TTamrinPlayerMouseEvent& Handler)
{
    if (PlayerCtrl)
        PlayerCtrl->OnRButtonUp = Handler;
}

void CVFPlayerWP::SetOnPlayStop(const TTamrinPlayerNotifyEvent& Handler)
{
    FOnPlayStop = Handler;
}

void CVFPlayerWP::PlayerDblClick(TObject*, long, long)
{
    const TPoint P = MouseInPanel();
    if (FOnDblClick)
        FOnDblClick(PlayerCtrl, P.x, P.y);
}

void CVFPlayerWP::PanelDblClick(TObject*)
{
    // The zeros are never read: PlayerDblClick asks the mouse for the position.
    PlayerDblClick(this, 0, 0);
}

void CVFPlayerWP::PlayerLButtonDown(TObject*, long, long)
{
    const TPoint P = MouseInPanel();
    if (FOnLButtonDown)
        FOnLButtonDown(PlayerCtrl, P.x, P.y);
}

void CVFPlayerWP::PlayerRButtonDown(TObject*, long, long)
{
    const TPoint P = MouseInPanel();
    if (FOnRButtonDown)
        FOnRButtonDown(PlayerCtrl, P.x, P.y);
}

void CVFPlayerWP::PanelMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // X and Y come from the panel's own event, so they need no conversion. Other buttons are
    // ignored.
    if (Button == mbLeft && FOnLButtonDown)
        FOnLButtonDown(PlayerCtrl, X, Y);
    else if (Button == mbRight && FOnRButtonDown)
        FOnRButtonDown(PlayerCtrl, X, Y);
}

void CVFPlayerWP::PlayerPlayStop(TObject*)
{
    // Comes on the player's playing thread: the handler runs on the user-interface thread, and
    // only while the panel still exists.
    std::shared_ptr<bool> Alive = FAlive;
    // Queue does not wait, so the playing thread goes on at once. The lambda holds its own share
    // of the flag, since FAlive dies with the panel, and tests it first because FOnPlayStop is a
    // member of that panel.
    TThread::Queue(nullptr, [this, Alive] {
        if (*Alive && FOnPlayStop)
            FOnPlayStop(PlayerCtrl);
    });
}
