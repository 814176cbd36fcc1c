// The screen window's program-wide keyboard map (the application's message handler) and the mouse
// on the picture and on the caption.

#include "windows/TfrmScreen.h"

#include "core/AppActions.h"
#include "core/AppStates.h"
#include "core/DataModule.h"
#include "core/TFormMessageDlg.h"
#include "devices/TfrmEPG.h"
#include "skin/TspDynamicSkinForm.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinHint.h"
#include "skin/TspSkinListView.h"
#include "tuner/host/TCHestan4.h"
#include "vcl/TApplication.h"
#include "vcl/TInPlaceTextEdit.h"
#include "vcl/TPanel.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TTimer.h"
#include "win/Activation.h"
#include "win/Input.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessages.h"
#include "win/WindowMessaging.h"
#include "windows/TFormAbout.h"
#include "windows/TfrmControl.h"
#include "windows/TfrmFavorites.h"
#include "windows/TfrmScreenBar.h"
#include "windows/TfrmSnapshots.h"

#include <memory>

namespace screen_keys
{
// The system command that moves a window by its caption.
constexpr WPARAM DragMoveCommand = 0xF012;
// The high 16 bits of a typed digit's channel code; the low 16 bits are the digit's character.
constexpr std::uint32_t DigitCodeBase = 0xFF05u << 16;
// Whose hint the skinned hint shows (its Tag).
constexpr std::intptr_t HintOfChannelList = 1;
constexpr std::intptr_t HintOfSnapshotList = 2;

bool KeyHeld(UINT Key)
{
    return (GetKeyState(static_cast<int>(Key)) & 0x8000) != 0;
}

// The channel code of a digit key of the main keys or of the numeric pad; 0 for other keys.
int DigitChannelCode(WORD Key)
{
    if (Key >= '0' && Key <= '9')
        return static_cast<int>(DigitCodeBase | Key);
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9)
        return static_cast<int>(DigitCodeBase | ('0' + (Key - VK_NUMPAD0)));
    return 0;
}
} // namespace screen_keys

void TfrmScreen::OnAppMessage(MSG& Msg, bool& Handled)
{
    switch (Msg.message)
    {
    case WM_NCLBUTTONDBLCLK:
        if (!AppClosing && AppDataModule && Msg.wParam == static_cast<WPARAM>(HTCAPTION) && HandleAllocated() &&
            Msg.hwnd == Handle())
        {
            AppDataModule->Actions->actFullScreen->Execute();
            Handled = true;
        }
        break;
    case WM_KEYDOWN:
        // Key commands stop once the program is closing; a box the close shows keeps its keys.
        if (AppClosing && !MessageDlgActive)
        {
            Handled = true;
            break;
        }
        if (FAboutBox)
        {
            if (Msg.wParam == VK_ESCAPE)
            {
                FAboutBox->Close();
                Handled = true;
            }
            break;
        }
        if (MessageDlgActive || !AppDataModule)
            break;
        if (frmFavorites && frmFavorites->lvChannels && frmFavorites->lvChannels->IsEditing())
        {
            // Only Delete goes straight to the edit box (it must not reach the list's commands).
            TInPlaceTextEdit* Editor = frmFavorites->lvChannels->EditControl();
            if (Msg.wParam == VK_DELETE && Editor)
            {
                SendMessage(Editor->Handle(), Msg.message, Msg.wParam, Msg.lParam);
                Handled = true;
            }
            break;
        }
        Handled = RunKeyDown(static_cast<WORD>(Msg.wParam));
        break;
    case WM_SYSKEYDOWN:
        RunSysKeyDown(Msg, Handled);
        break;
    case WM_MOUSEMOVE:
        OnScreenMouseMove(Msg.lParam, Msg.wParam);
        break;
    case WM_MOUSELEAVE:
        OnHintMouseLeave(Msg.hwnd);
        break;
    default:
        break;
    }
}

bool TfrmScreen::RunKeyDown(WORD Key)
{
    using screen_keys::KeyHeld;
    TAppActions* Actions = AppDataModule->Actions;
    const bool Ctrl = KeyHeld(VK_CONTROL);
    const bool LeftCtrl = KeyHeld(VK_LCONTROL);
    const bool Shift = KeyHeld(VK_SHIFT);
    switch (Key)
    {
    case VK_ESCAPE:
        if (!Actions->HasState(stFullScreen))
            return false;
        Actions->actFullScreen->Execute();
        return true;
    case VK_UP:
    case VK_DOWN:
        if (!frmFavorites || !frmFavorites->lvChannels->Focused() || !(LeftCtrl || Shift))
            return false;
        if (Key == VK_UP)
            frmFavorites->btnUpClick(frmFavorites->btnUp);
        else
            frmFavorites->btnDownClick(frmFavorites->btnDown);
        return true;
    case VK_PRIOR:
        if (Ctrl)
            Actions->actChannelBack->Execute();
        else if (!Shift)
        {
            Actions->StopSurfing();
            Actions->actChannelPrevExecute(Actions->actChannelPrev);
        }
        return true;
    case VK_NEXT:
        // The left Ctrl key holds the channel; the right one does not.
        if (!LeftCtrl && !Shift)
        {
            Actions->StopSurfing();
            Actions->actChannelNextExecute(Actions->actChannelNext);
        }
        return true;
    case VK_F7:
        // The handler itself, not the action, which does nothing while disabled: F7 pressed during
        // a channel change asks for the new channel's snapshot.
        if (!LeftCtrl && !Shift)
            Actions->actTakeSnapshotExecute(Actions->actTakeSnapshot);
        return true;
    case VK_F1:
        if (Ctrl)
            ppiAboutClick(this);
        else
            AppDataModule->ShowContextHelp();
        return true;
    case VK_RETURN:
        if (!Ctrl)
            return false;
        Actions->actCompactView->Execute();
        return true;
    case VK_SPACE:
        return RunSpaceKey();
    case 'P':
        if (!Ctrl)
            return false;
        if (frmFavorites)
            frmFavorites->ppiPropertiesClick(this);
        return true;
    case 'L':
        if (!Ctrl)
            return false;
        Actions->actShowFavorites->Execute();
        return true;
    case 'S':
        if (!Ctrl)
            return false;
        Actions->actShowSnapshots->Execute();
        return true;
    default:
        break;
    }
    if (const int Code = screen_keys::DigitChannelCode(Key))
    {
        GoToFavoriteChannel(Code);
        return true;
    }
    return false;
}

// Space pauses or resumes the running operation through its pause button, which takes the focus;
// the button itself handles a Space it already has the focus for.
bool TfrmScreen::RunSpaceKey()
{
    TAppActions* Actions = AppDataModule->Actions;
    TAction* Running = Actions->HasState(stPlaying)     ? Actions->actPlay
                       : Actions->HasState(stTimeshift) ? Actions->actTimeshift
                       : Actions->HasState(stRecording) ? Actions->actRecord
                                                        : nullptr;
    if (!Running)
        return false;
    TfrmScreenBar* Bar = Actions->HasState(stFullScreen) ? OwnedScreenBar() : nullptr;
    TspSkinButton* Button = Bar ? Bar->btnPause : (frmControl ? frmControl->btnPause : nullptr);
    if (!Button || Button->Focused())
        return false;
    if (Button->CanFocus())
        Button->SetFocus();
    if (!Actions->HasState(stPaused) || !Actions->actPause->Execute())
        Running->Execute();
    return true;
}

void TfrmScreen::RunSysKeyDown(MSG& Msg, bool& Handled)
{
    if (MessageDlgActive || !AppDataModule)
        return;
    if (AppClosing)
    {
        Handled = true;
        return;
    }
    switch (Msg.wParam)
    {
    case VK_RETURN:
        AppDataModule->Actions->actFullScreen->Execute();
        Handled = true;
        break;
    case VK_F4:
        Close();
        // A refused close ends here: the default Alt+F4 would ask the same question again.
        if (!AppClosing)
            Handled = true;
        break;
    case VK_F12:
    {
        auto Guide = std::make_unique<TfrmEPG>(this);
        // The guide reads the previewed service's events through the favourites window's digital
        // server wrapper (none for an analog tuner: the guide then keeps its waiting text).
        Guide->SetDTVWrapper(frmFavorites ? frmFavorites->GetDTVWrapper() : nullptr);
        Guide->ShowModal();
        break;
    }
    default:
        break;
    }
}

bool TfrmScreen::AsksToClose(const TWaitingInput& Input)
{
    // Only the application's main form closes the program.
    if (AppClosing || MessageDlgActive || !AppDataModule || Application->MainForm() != this)
        return false;
    TAction* Close = AppDataModule->Actions->actAppClose;
    // Alt+F4 closes the program only through the program-wide keyboard map: a window that put its
    // own map in place (a settings dialog, the guide) takes it for itself.
    if (!Input.Click)
        return Input.Key == VK_F4 && Input.Shift.Contains(ssAlt) && !Input.Shift.Contains(ssCtrl) &&
               Application->OnMessage == Bind(this, &TfrmScreen::OnAppMessage);
    // Pressed and let go over the same control, as a click of it is.
    TControl* Target = FindDragTarget(Input.Press, true);
    if (!Target || Target != FindDragTarget(Input.Release, true) || !Target->Enabled())
        return false;
    TCustomForm* Form = Target->GetParentForm();
    if (!Form || (Form != this && Form != frmControl) || !Form->HandleAllocated() || !IsWindowEnabled(Form->Handle()))
        return false;
    if (auto* Button = dynamic_cast<TspSkinButton*>(Target))
        return Button == btnClose || (Button->Action() == Close && Close->Enabled());
    if (Target != Form)
        return false;
    auto Hit = [Form](const TPoint& P) { return SendMessage(Form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(P.x, P.y)); };
    return Hit(Input.Press) == HTCLOSE && Hit(Input.Release) == HTCLOSE;
}

// The mouse left the channel list or the snapshot list while the skinned hint showed that list's
// hint: the hint goes and the list shows it again on the next hover.
void TfrmScreen::OnHintMouseLeave(HWND Window)
{
    if (!Window)
        return;
    for (TWinControl* List : {static_cast<TWinControl*>(frmFavorites ? frmFavorites->lvChannels : nullptr),
                              static_cast<TWinControl*>(frmSnapshots ? frmSnapshots->lvSnapshots : nullptr)})
        if (List && List->HandleAllocated() && List->Handle() == Window)
            EndListHint(List);
}

// The hint a list shows is of a row (and counts the rows): when a row goes, under a pointer that
// rests on it (a key deleted it), the hint goes too, and the list shows the row then under the
// pointer on the next move. Only the hint of that list: another window's hint stays.
void TfrmScreen::EndListHint(const TWinControl* List)
{
    if (!AppSkinHint || !List)
        return;
    if ((AppSkinHint->Tag == screen_keys::HintOfChannelList && frmFavorites && List == frmFavorites->lvChannels) ||
        (AppSkinHint->Tag == screen_keys::HintOfSnapshotList && frmSnapshots && List == frmSnapshots->lvSnapshots))
    {
        AppSkinHint->HideHint();
        OnListHintGone(AppSkinHint);
    }
}

// The list whose hint went (on the leave notice, or by itself once the pointer was away) shows it
// again on the next hover.
void TfrmScreen::OnListHintGone(TObject*)
{
    if (!AppSkinHint)
        return;
    if (AppSkinHint->Tag == screen_keys::HintOfChannelList && frmFavorites)
        frmFavorites->ResetHoverHint();
    else if (AppSkinHint->Tag == screen_keys::HintOfSnapshotList && frmSnapshots)
        frmSnapshots->ResetHoverItem();
    AppSkinHint->Tag = 0;
}

// --- Mouse on the picture and on the caption ---

void TfrmScreen::dxCaptureLButtonDown(TObject*, long, long)
{
    TAppActions* Actions = AppDataModule ? AppDataModule->Actions : nullptr;
    if (Actions && Actions->HasState(stSurfing))
    {
        // Surfing stops outside this event (the tuner control raised it).
        ActionTimer->SetEnabled(false);
        ActionTimer->Tag = atagStopSurfing;
        ActionTimer->SetEnabled(true);
        return;
    }
    if (Actions && Actions->HasState(stFullScreen))
    {
        if (SkinForm)
            SkinForm->CloseSkinMenu();
        return;
    }
    DragWindow(false);
}

void TfrmScreen::dxCaptureLButtonDblClk(TObject*, long, long)
{
    if (screen_keys::KeyHeld(VK_CONTROL))
    {
        if (AppDataModule)
            AppDataModule->Actions->actCompactView->Execute();
        return;
    }
    ToggleFullScreen();
}

void TfrmScreen::dxCaptureRButtonUp(TObject* Sender, long X, long Y)
{
    if (AppClosing || (AppDataModule && AppDataModule->Actions->HasState(stSurfing)))
        return;
    if (SkinForm)
        SkinForm->CloseSkinMenu();
    auto* Picture = dynamic_cast<TControl*>(Sender);
    if (!Picture)
        Picture = dxCapture ? static_cast<TControl*>(dxCapture) : CapturePanel;
    const TPoint At = Picture->ClientToScreen(TPoint(static_cast<int>(X), static_cast<int>(Y)));
    ScreenPopupMenu->Popup(At.x, At.y);
}

void TfrmScreen::lblCaptionMouseDown(TObject*, TMouseButton Button, TShiftState, int, int)
{
    if (Button == mbLeft)
        DragWindow(true);
}

void TfrmScreen::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int, int)
{
    if (Button == mbLeft)
        DragWindow(false);
}

void TfrmScreen::NoPreviewMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button == mbLeft)
        dxCaptureLButtonDown(Sender, X, Y);
    else if (Button == mbRight)
        dxCaptureRButtonUp(Sender, X, Y);
}

void TfrmScreen::NoPreviewDblClick(TObject* Sender, TQELGraphicControl*)
{
    dxCaptureLButtonDblClk(Sender, 0, 0);
}

void TfrmScreen::DragWindow(bool Post)
{
    ReleaseCapture();
    if (Post)
        PostMessage(Handle(), WM_SYSCOMMAND, screen_keys::DragMoveCommand, 0);
    else
        SendMessage(Handle(), WM_SYSCOMMAND, screen_keys::DragMoveCommand, 0);
}

TfrmScreenBar* TfrmScreen::OwnedScreenBar() const
{
    return FScreenBar;
}
