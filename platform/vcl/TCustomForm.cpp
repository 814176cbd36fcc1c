/*
 * Runs a top-level window that paints and hit-tests its own frame inside a borderless popup.
 * Visibility is the switch: Show and Hide change it, and CMVisibleChanged then places, creates,
 * shows and focuses the window, or hides it. A modeless Close asks CloseQuery and DoClose, then
 * hides, minimises, frees the form or ends the application. In a modal run Close just stores
 * FModalResult; the loop in ShowModal notices it and CloseModal decides whether it stands.
 * FActiveControl is kept while the form is inactive, so that WMActivate can give the focus back.
 */
#include "vcl/TCustomForm.h"

#include "gdi/Gdi.h"
#include "vcl/EInvalidOperation.h"
#include "vcl/MainThreadCheck.h"
#include "vcl/ShortCuts.h"
#include "vcl/TApplication.h"
#include "vcl/TCustomActionList.h"
#include "vcl/TFont.h"
#include "vcl/TScreen.h"
#include "win/Activation.h"
#include "win/Input.h"
#include "win/MessageQueue.h"
#include "win/Monitors.h"
#include "win/Painting.h"
#include "win/TerminationSignals.h"
#include "win/Thread.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <algorithm>
#include <vector>

namespace
{
// Shared by EraseBackground and WMNCHitTest, so that the painted close box and the area that
// reacts to a click begin at the same x.
constexpr int CloseButtonWidth = 22;

void Fill(HDC DC, const RECT& R, TColor Color)
{
    HBRUSH Brush = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color)));
    FillRect(DC, &R, Brush);
    DeleteObject(Brush);
}
} // namespace

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner)
{
    FFormState << fsCreating;
    FControlStyle << csAcceptsControls;
    SetVisible(false);
    SetColor(clBtnFace);
    SetParentFont(false);
    SetBounds(0, 0, 320, 240);
    if (Screen)
        Screen->AddForm(this);
    FFormState >> fsCreating;
}

// The order matters: OnDestroy runs while the form is still registered and its window still
// exists, then the screen and the application forget the pointer. The window goes last but still
// inside this destructor, because once it ends virtual calls no longer reach this class's
// overrides.
TCustomForm::~TCustomForm()
{
    if (OnDestroy)
        OnDestroy(this);
    if (Screen)
        Screen->RemoveForm(this);
    if (Application)
        Application->FormDestroyed(this);
    DestroyHandle();
}

void TCustomForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

int TCustomForm::FrameWidth() const
{
    switch (FBorderStyle)
    {
    case bsNone:
        return 0;
    case bsSizeable:
    case bsSizeToolWin:
        return 3;
    default:
        return 2;
    }
}

int TCustomForm::CaptionHeight() const
{
    switch (FBorderStyle)
    {
    case bsNone:
        return 0;
    case bsToolWindow:
    case bsSizeToolWin:
        return 18;
    default:
        return 22;
    }
}

// With the default bsSizeable the client area starts at (3, 25): a frame of 3, then the same frame
// plus a caption of 22 downwards.
TPoint TCustomForm::ClientOffset() const
{
    if (FCustomFrame)
        return TPoint(FFrameInsets.left, FFrameInsets.top);
    return TPoint(FrameWidth(), FrameWidth() + CaptionHeight());
}

TRect TCustomForm::ClientRect() const
{
    if (FCustomFrame)
        return TRect(0, 0, std::max(0, Width() - FFrameInsets.left - FFrameInsets.right),
                     std::max(0, Height() - FFrameInsets.top - FFrameInsets.bottom));
    // The frame counts on both sides, the caption once: a bsSizeable form of 320 by 240 leaves 314
    // by 212. A form smaller than its frame gives 0, not a negative size.
    const int F = FrameWidth();
    return TRect(0, 0, std::max(0, Width() - 2 * F), std::max(0, Height() - 2 * F - CaptionHeight()));
}

void TCustomForm::SetCustomFrame(bool Value, const TRect& Insets)
{
    // Insets are dropped when the custom frame is turned off, so turning it off twice compares
    // equal and causes no second realign.
    const TRect NewInsets = Value ? Insets : TRect();
    if (FCustomFrame == Value && FFrameInsets == NewInsets)
        return;
    FCustomFrame = Value;
    FFrameInsets = NewInsets;
    Realign();
    Invalidate();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value)
{
    if (FBorderStyle == Value)
        return;
    FBorderStyle = Value;
    // CreateParams derives the extended window style from the border style, so an existing window
    // has to be made again; the client area changes size too, hence the realign.
    RecreateWnd();
    Realign();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value)
{
    FBorderIcons = Value;
    Invalidate();
}

void TCustomForm::SetFormStyle(TFormStyle Value)
{
    if (FFormStyle == Value)
        return;
    FFormStyle = Value;
    // The topmost state can change on a live window without making it again. Before there is a
    // handle, storing the value is enough, as CreateParams reads it.
    if (HandleAllocated())
        SetWindowPos(FHandle, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState Value)
{
    FWindowState = Value;
    // While the form is hidden the state is just stored; ShowWindowNow picks its show command from
    // it later.
    if (HandleAllocated() && Visible())
        ShowWindow(FHandle, Value == wsMinimized ? SW_MINIMIZE : Value == wsMaximized ? SW_MAXIMIZE : SW_RESTORE);
}

void TCustomForm::CreateParams(TCreateParams& Params)
{
    TWinControl::CreateParams(Params);
    // Replaces the styles the base class chose. Without caption or border styles the system
    // reserves no frame, so window and client coordinates coincide; the painting and the hit test
    // rely on that.
    Params.Style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    Params.ExStyle = 0;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    Params.WndParent = Application ? Application->Handle() : nullptr;
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin)
        Params.ExStyle |= WS_EX_TOOLWINDOW;
    if (FFormStyle == fsStayOnTop)
        Params.ExStyle |= WS_EX_TOPMOST;
    if (FBorderStyle == bsDialog)
        Params.ExStyle |= WS_EX_DLGMODALFRAME;
}

void TCustomForm::EraseBackground(HDC DC)
{
    // Covers the whole window, frame included, so the frame has to be painted after this fill.
    RECT All{0, 0, Width(), Height()};
    Fill(DC, All, Color());
    if (FCustomFrame)
    {
        Perform(WM_NCPAINT, reinterpret_cast<WPARAM>(DC), 0);
        return;
    }
    if (FBorderStyle == bsNone)
        return;
    // A plain frame: a dark outline, the caption bar with the title and a close box.
    const int F = FrameWidth();
    Fill(DC, RECT{0, 0, Width(), F}, clGray);
    Fill(DC, RECT{0, Height() - F, Width(), Height()}, clGray);
    Fill(DC, RECT{0, 0, F, Height()}, clGray);
    Fill(DC, RECT{Width() - F, 0, Width(), Height()}, clGray);
    RECT Caption{F, F, Width() - F, F + CaptionHeight()};
    Fill(DC, Caption, FActive ? clActiveCaption : clInactiveCaption);
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(FActive ? clCaptionText : clInactiveCaptionText)));
    HGDIOBJ OldFont = SelectObject(DC, Font()->Handle());
    // The title stops 4 pixels short of the close box. On a bsSizeable form 320 wide the caption
    // spans 3 to 317, the title 9 to 291 and the box 295 to 315.
    RECT TextRect{Caption.left + 6, Caption.top, Caption.right - CloseButtonWidth - 4, Caption.bottom};
    const String Title = Text();
    DrawText(DC, Title.c_str(), -1, &TextRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (FBorderIcons.Contains(biSystemMenu))
    {
        RECT Box{Caption.right - CloseButtonWidth, Caption.top + 2, Caption.right - 2, Caption.bottom - 2};
        DrawText(DC, "\xC3\x97", -1, &Box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    // The form's font must not stay selected in a context that the caller goes on using.
    SelectObject(DC, OldFont);
}

void TCustomForm::Show()
{
    SetVisible(true);
    // Done apart from the visibility change, so that calling Show on a form already visible still
    // brings it to the front.
    if (HandleAllocated() && TakesActivation())
        SetForegroundWindow(FHandle);
}

bool TCustomForm::TakesActivation() const
{
    // Reads the live window's style, since a derived CreateParams may have added the flag. Without
    // a window yet the answer is true.
    return !FHandle || !(GetWindowLong(FHandle, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
}

void TCustomForm::Hide()
{
    SetVisible(false);
}

void TCustomForm::ApplyPosition()
{
    // Placement happens on the first showing only; after that the form comes back where it was
    // left.
    if (FPositioned)
        return;
    FPositioned = true;
    TRect Area(0, 0, Screen ? Screen->Width() : 1920, Screen ? Screen->Height() : 1080);
    const TCustomForm* Center = nullptr;
    switch (FPosition)
    {
    case poScreenCenter:
    case poDesktopCenter:
        if (Screen)
            Area = Screen->WorkAreaRect();
        break;
    case poMainFormCenter:
        Center = Application ? Application->MainForm() : nullptr;
        break;
    case poOwnerFormCenter:
        Center = dynamic_cast<TCustomForm*>(Owner());
        if (!Center && Application)
            Center = Application->MainForm();
        break;
    default:
        return;
    }
    // A main form asked to centre on itself, or a form with no other to centre on, uses Area as
    // set above: the whole screen from (0, 0).
    if (Center == this)
        Center = nullptr;
    if (Center)
        Area = Center->BoundsRect();
    // A 320 by 240 form in a 1920 by 1080 area at the origin lands at (800, 420). A form larger
    // than Area gets an offset to the left of or above it.
    SetBounds(Area.left + (Area.Width() - Width()) / 2, Area.top + (Area.Height() - Height()) / 2, Width(), Height());
    // A form centred on another that stands near the screen's edge stays whole on the screen.
    MakeFullyVisible();
}

void TCustomForm::MakeFullyVisible()
{
    if (!Screen)
        return;
    const TRect Kept = KeptInside(BoundsRect(), Screen->WorkAreaRect());
    if (!(Kept == BoundsRect()))
        SetBounds(Kept.left, Kept.top, Kept.Width(), Kept.Height());
}

void TCustomForm::ShowWindowNow()
{
    // Position comes before the handle because CreateParams takes the bounds from the form. OnShow
    // runs before ShowWindow, so what its handler changes is in place when the window appears.
    ApplyPosition();
    HandleNeeded();
    DoShow();
    // A form that takes no activation (a tool bar over another window) shows without it: the
    // keyboard stays where it was.
    const bool Activated = TakesActivation();
    const int Command = FWindowState == wsMinimized   ? SW_SHOWMINNOACTIVE
                        : FWindowState == wsMaximized ? SW_SHOWMAXIMIZED
                        : Activated                   ? SW_SHOW
                                                      : SW_SHOWNOACTIVATE;
    ShowWindow(FHandle, Command);
    if (FWindowState != wsMinimized && Activated)
    {
        SetForegroundWindow(FHandle);
        // The remembered control wins if it can still take the focus; otherwise a forward search
        // over the tab stops picks one, and a form without any takes the focus itself.
        TWinControl* Focus = FActiveControl;
        if (!Focus || !Focus->CanFocus())
            Focus = FindNextControl(nullptr, true, true, false);
        if (Focus)
            FocusControl(Focus);
        else
            ::SetFocus(FHandle);
    }
}

void TCustomForm::CMVisibleChanged(TMessage&)
{
    vcl_detail::CheckMainThread();
    if (Visible())
    {
        FFormState << fsVisible;
        ShowWindowNow();
    }
    else
    {
        FFormState >> fsVisible;
        // A form hidden before its window was ever made has nothing to hide, and OnHide does not
        // fire.
        if (HandleAllocated())
        {
            DoHide();
            ShowWindow(FHandle, SW_HIDE);
        }
    }
}

void TCustomForm::DoShow()
{
    if (OnShow)
        OnShow(this);
}

void TCustomForm::DoHide()
{
    if (OnHide)
        OnHide(this);
}

bool TCustomForm::CloseQuery()
{
    bool CanClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, CanClose);
    return CanClose;
}

void TCustomForm::DoClose(TCloseAction& Action)
{
    if (OnClose)
        OnClose(this, Action);
}

void TCustomForm::Close()
{
    // CloseQuery is not asked here: the loop in ShowModal sees the result and lets CloseModal ask,
    // so the user gets the question once.
    if (FFormState.Contains(fsModal))
    {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction Action = caHide;
    DoClose(Action);
    if (Action == caNone)
        return;
    // For the main form any action but caNone ends the application, caMinimize included.
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else if (Action == caHide)
        Hide();
    else if (Action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

void TCustomForm::Release()
{
    PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::CloseModal()
{
    // caNone stands for a refusal, whether from CloseQuery or from OnClose. It resets the result
    // to mrNone, which keeps the modal loop running.
    TCloseAction Action = caNone;
    if (CloseQuery())
    {
        Action = caHide;
        DoClose(Action);
    }
    switch (Action)
    {
    case caNone:
        FModalResult = mrNone;
        break;
    case caFree:
        // The release is only posted, and the loop ends before it fetches another message, so
        // ShowModal can still finish with this object.
        Release();
        break;
    default:
        break;
    }
}

int TCustomForm::ShowModal()
{
    vcl_detail::CheckMainThread();
    if (Visible() || !Enabled() || FFormState.Contains(fsModal))
        throw EInvalidOperation("Cannot make a visible window modal");
    // Once the screen is gone, a termination signal came or the program is on its way out, nobody
    // can see or answer the window: it returns as one closed without an answer, and one already
    // running ends the same way.
    if (WinUser::DisplayLost() || (Application && !Application->ModalAnswersWanted()))
        return mrCancel;
    if (Application)
        Application->CancelHint();
    // A control in another window that holds the mouse capture would otherwise keep receiving the
    // dialog's clicks.
    ReleaseCapture();
    const HWND Active = GetActiveWindow();
    HandleNeeded();
    // Every other window of the thread waits while the dialog is up: the forms, and the top-level
    // windows that no form stands for (the picture panel made a window of its own in full screen).
    const std::vector<HWND> Disabled = DisableThreadWindows(FHandle);
    // Touches only the windows this call disabled, and skips those destroyed while the dialog was
    // up.
    const auto Reenable = [&] {
        for (HWND Wnd : Disabled)
            if (IsWindow(Wnd))
                EnableWindow(Wnd, TRUE);
    };
    FFormState << fsModal;
    // Cleared before Show, so that an answer from an earlier run is gone and one set by OnShow
    // counts.
    FModalResult = mrNone;
    // The dialog's keys are its own, even when it opens under a loop that holds them (a menu's), and
    // so are its clicks under a wait that holds input.
    const bool KeysHeld = WinKernel::HoldKeyboardMessages(false);
    const int InputHeld = Application->ReleaseInputHold();
    try
    {
        Show();
        do
        {
            Application->HandleMessage();
            // Tested after each message. A lost display or an ending application forces mrCancel
            // without CloseModal, so an OnCloseQuery handler cannot keep the loop alive.
            if (!Application->ModalAnswersWanted() || WinUser::DisplayLost())
                FModalResult = mrCancel;
            else if (FModalResult != mrNone)
                CloseModal();
        } while (FModalResult == mrNone);
    }
    catch (...)
    {
        // An exception must not leave the other windows disabled or the input holds changed, so
        // the same state is restored before it travels on.
        WinKernel::HoldKeyboardMessages(KeysHeld);
        Application->RestoreInputHold(InputHeld);
        FFormState >> fsModal;
        Reenable();
        throw;
    }
    WinKernel::HoldKeyboardMessages(KeysHeld);
    Application->RestoreInputHold(InputHeld);
    // The other windows come back before the dialog goes, so that the activation can pass to one
    // of them.
    Reenable();
    Hide();
    FFormState >> fsModal;
    if (Active && IsWindow(Active))
        SetActiveWindow(Active);
    return FModalResult;
}

std::vector<HWND> TCustomForm::DisableThreadWindows(HWND Keep)
{
    struct TWalk
    {
        HWND Keep;
        std::vector<HWND> Disabled;
    } Walk{Keep, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND Wnd, LPARAM Param) -> BOOL {
            auto& W = *reinterpret_cast<TWalk*>(Param);
            // Windows already disabled are left out. When a second dialog opens over a first, it
            // disables and later enables the first one, while the windows behind stay as the first
            // dialog left them.
            if (Wnd != W.Keep && IsWindowVisible(Wnd) && IsWindowEnabled(Wnd))
                W.Disabled.push_back(Wnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&Walk));
    // Disabling waits until the enumeration is over, because EnableWindow sends messages whose
    // handlers could create or destroy windows.
    for (HWND Wnd : Walk.Disabled)
        EnableWindow(Wnd, FALSE);
    return Walk.Disabled;
}

void TCustomForm::SetActiveControl(TWinControl* Control)
{
    if (Control && Control != this && !ContainsControl(Control))
        throw EInvalidOperation("Invalid active control");
    FActiveControl = Control;
    // In an inactive form the choice is just remembered; WMActivate moves the focus once the form
    // becomes active.
    if (Control && Visible() && HandleAllocated() && FActive)
        FocusControl(Control);
}

void TCustomForm::FocusControl(TWinControl* Control)
{
    if (!Control || !Control->CanFocus())
        return;
    FActiveControl = Control;
    if (Visible())
        ::SetFocus(Control->Handle());
}

bool TCustomForm::SetFocusedControl(TWinControl* Control)
{
    FActiveControl = Control;
    if (FFocusedControl == Control)
        return true;
    TWinControl* Left = FFocusedControl;
    // Stored before CM_EXIT goes out, because an exit handler may move the focus again. If leaving
    // A for B makes A's handler focus C, the nested call enters C, and the outer call then finds C
    // here and does not enter B.
    FFocusedControl = Control;
    if (Left && ContainsControl(Left))
        Left->Perform(CM_EXIT, 0, 0);
    if (Control && FFocusedControl == Control)
        Control->Perform(CM_ENTER, 0, 0);
    return true;
}

void TCustomForm::DefocusControl(TWinControl* Control)
{
    // Also matches when Control is a container, such as a panel holding the active edit. No
    // CM_EXIT is sent; the pointers are just cleared so that they cannot outlive the control.
    if (FActiveControl && (FActiveControl == Control || Control->ContainsControl(FActiveControl)))
        FActiveControl = nullptr;
    if (FFocusedControl && (FFocusedControl == Control || Control->ContainsControl(FFocusedControl)))
        FFocusedControl = nullptr;
}

bool TCustomForm::IsShortCut(const TMessage& Message)
{
    if (OnShortCut)
    {
        TMessage Msg = Message;
        bool Handled = false;
        OnShortCut(Msg, Handled);
        if (Handled)
            return true;
    }
    TShiftState Shift = KeyboardStateToShiftState();
    // Shortcuts combine a key with Shift, Ctrl and Alt only; a mouse button held down would
    // otherwise stop the match.
    Shift >> ssLeft >> ssRight >> ssMiddle;
    const TShortCut Key = ::ShortCut(static_cast<WORD>(Message.WParam), Shift);
    // Asks the action lists owned by the form, in component order, and stops at the first that
    // takes the key.
    for (int I = 0; I < ComponentCount(); ++I)
        if (auto* List = dynamic_cast<TCustomActionList*>(Components(I)))
            if (List->IsShortCut(Key))
                return true;
    return false;
}

void TCustomForm::Activate()
{
    if (OnActivate)
        OnActivate(this);
}

void TCustomForm::Deactivate()
{
    if (OnDeactivate)
        OnDeactivate(this);
}

void TCustomForm::WMActivate(TMessage& Message)
{
    const bool NowActive = LOWORD(Message.WParam) != WA_INACTIVE;
    DefaultHandler(Message);
    // A repeated message with the same state stops here, so OnActivate and OnDeactivate fire once
    // per change. The repaint below is needed because the caption colours depend on FActive.
    if (NowActive == FActive)
        return;
    FActive = NowActive;
    InvalidateRect(FHandle, nullptr, TRUE);
    if (NowActive)
    {
        if (Screen)
            Screen->SetActiveForm(this);
        Activate();
        if (FActiveControl && FActiveControl->CanFocus() && FActiveControl->HandleAllocated())
            ::SetFocus(FActiveControl->Handle());
    }
    else
        Deactivate();
}

void TCustomForm::WMClose(TMessage&)
{
    Close();
}

void TCustomForm::WMNCHitTest(TMessage& Message)
{
    if (FBorderStyle == bsNone)
    {
        DefaultHandler(Message);
        return;
    }
    // The message carries signed screen coordinates, which can be negative on a monitor left of or
    // above the primary one.
    POINT P{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    ::ScreenToClient(FHandle, &P);
    const int F = FrameWidth();
    const bool Sizeable = FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin;
    // The grip is the frame plus 4 pixels each way: on a 320 by 240 bsSizeable form, x from 313
    // and y from 233. The caption there covers y 3 to 24, and its close area begins at x 295.
    if (Sizeable && P.x >= Width() - F - 4 && P.y >= Height() - F - 4)
        Message.Result = HTBOTTOMRIGHT;
    else if (P.y >= F && P.y < F + CaptionHeight())
        Message.Result = FBorderIcons.Contains(biSystemMenu) && P.x >= Width() - F - CloseButtonWidth ? HTCLOSE
                                                                                                      : HTCAPTION;
    else if (P.x < F || P.y < F || P.x >= Width() - F || P.y >= Height() - F)
        Message.Result = HTCLIENT;
    else
        Message.Result = HTCLIENT;
}

void TCustomForm::WMNCLButtonDown(TMessage& Message)
{
    if (Message.WParam == static_cast<WPARAM>(HTCLOSE))
    {
        // Posted, so this mouse message finishes first. Default handling of SC_CLOSE sends
        // WM_CLOSE, which leads to Close.
        PostMessage(FHandle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    DefaultHandler(Message);
}

void TCustomForm::WMWindowPosChanged(TMessage& Message)
{
    TWinControl::WMWindowPosChanged(Message);
    // Follows what really happened to the window, so that minimising or restoring from outside
    // SetWindowState is recorded as well.
    if (FHandle)
        FWindowState = IsIconic(FHandle) ? wsMinimized : IsZoomed(FHandle) ? wsMaximized : wsNormal;
}

void TCustomForm::Dispatch(TMessage& Message)
{
    switch (Message.Msg)
    {
    case WM_CLOSE:
        WMClose(Message);
        break;
    case WM_ACTIVATE:
        WMActivate(Message);
        break;
    case WM_NCHITTEST:
        WMNCHitTest(Message);
        break;
    case WM_NCLBUTTONDOWN:
        WMNCLButtonDown(Message);
        break;
    case CM_RELEASE:
        // No member may be touched after this line; the switch ends and the function returns at
        // once.
        delete this;
        break;
    default:
        TWinControl::Dispatch(Message);
        break;
    }
}
