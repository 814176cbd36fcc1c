/*
 * Gives a control its place in a parent, its inherited look and its mouse behaviour. A message
 * enters through Perform, passes WndProc, where dragging and hints see the mouse first, and
 * reaches a handler through Dispatch. Property setters store the new value first and then send a
 * CM_ message, so handlers read the new state and mostly just repaint. A control here has no
 * window of its own: it invalidates, updates and captures the mouse through its parent, so much of
 * the work is skipped while FParent is null. SetBounds is the single route for moves and size
 * changes, and the capture helpers share one global pointer with the destructor.
 */
#include "vcl/TControl.h"

#include "vcl/EInvalidOperation.h"
#include "vcl/MainThreadCheck.h"
#include "vcl/SavedDCState.h"
#include "vcl/TApplication.h"
#include "vcl/TControlActionLink.h"
#include "vcl/TCustomAction.h"
#include "vcl/TCustomForm.h"
#include "vcl/TDragMachine.h"
#include "vcl/TFont.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TSizeConstraints.h"
#include "vcl/TWinControl.h"
#include "win/Activation.h"
#include "win/Input.h"
#include "win/Painting.h"
#include "win/WindowLifetime.h"
#include "win/WindowPlacement.h"

#include <algorithm>

namespace
{
// Set for window-less controls only; a windowed control is found from the captured window handle
// instead. It may go stale, so read it through GetCaptureControl.
TControl* CaptureControl = nullptr;
}

TControl* GetCaptureControl()
{
    if (CaptureControl)
    {
        // The window system may have taken the capture away meanwhile.
        const HWND Captured = ::GetCapture();
        // A window-less control captured through its parent's window, so that is the handle to
        // compare; a windowed control is compared by its own.
        TWinControl* Holder = CaptureControl->Parent();
        if (auto* Win = dynamic_cast<TWinControl*>(CaptureControl))
            Holder = Win;
        if (!Holder || !Holder->HandleAllocated() || Holder->Handle() != Captured)
            CaptureControl = nullptr;
    }
    // Nothing is remembered, or it was just dropped as stale, so the window that really holds the
    // capture decides.
    if (!CaptureControl)
        return FindControl(::GetCapture());
    return CaptureControl;
}

// Lets go of the current capture before taking a new one. With null, or with a window-less control
// that has no parent, the capture is just released.
void SetCaptureControl(TControl* Control)
{
    vcl_detail::CheckMainThread();
    ::ReleaseCapture();
    CaptureControl = nullptr;
    if (!Control)
        return;
    if (auto* Win = dynamic_cast<TWinControl*>(Control))
    {
        ::SetCapture(Win->Handle());
        return;
    }
    if (Control->Parent())
    {
        // The captured handle names the parent, so the child itself must be remembered or
        // GetCaptureControl would report the parent.
        CaptureControl = Control;
        ::SetCapture(Control->Parent()->Handle());
    }
}

// Translates the MK_ flags of a mouse message. MK_SHIFT | MK_LBUTTON (0x0005), for example, gives
// ssShift and ssLeft.
TShiftState KeysToShiftState(WORD Keys)
{
    TShiftState Result;
    if (Keys & MK_SHIFT)
        Result << ssShift;
    if (Keys & MK_CONTROL)
        Result << ssCtrl;
    if (Keys & MK_LBUTTON)
        Result << ssLeft;
    if (Keys & MK_RBUTTON)
        Result << ssRight;
    if (Keys & MK_MBUTTON)
        Result << ssMiddle;
    // The MK_ flags have no bit for Alt, so it is read from the keyboard; a negative GetKeyState
    // means the key is down.
    if (GetKeyState(VK_MENU) < 0)
        Result << ssAlt;
    return Result;
}

// For callers without a mouse message at hand: keys and buttons alike are read with GetKeyState.
TShiftState KeyboardStateToShiftState()
{
    TShiftState Result;
    if (GetKeyState(VK_SHIFT) < 0)
        Result << ssShift;
    if (GetKeyState(VK_CONTROL) < 0)
        Result << ssCtrl;
    if (GetKeyState(VK_MENU) < 0)
        Result << ssAlt;
    if (GetKeyState(VK_LBUTTON) < 0)
        Result << ssLeft;
    if (GetKeyState(VK_RBUTTON) < 0)
        Result << ssRight;
    if (GetKeyState(VK_MBUTTON) < 0)
        Result << ssMiddle;
    return Result;
}

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FConstraints(std::make_unique<TSizeConstraints>()), FFont(std::make_unique<TFont>())
{
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    // Font and Constraints hand out the live objects, so these hooks are how the control learns of
    // changes made directly on them.
    FFont->OnChange = Bind(this, &TControl::FontChanged);
    FConstraints->OnChange = Bind(this, &TControl::ConstraintsChanged);
    FWindowProc = Bind(this, &TControl::WndProc);
}

// Unhooks the control from everything shown here that may still point to it. Virtual calls made
// from here on reach TControl's own versions, since the derived parts are already destroyed.
TControl::~TControl()
{
    // Compares the raw pointer, which would otherwise dangle once the control is gone.
    if (CaptureControl == this)
        SetCaptureControl(nullptr);
    if (Application)
        Application->ControlDestroyed(this);
    TDragMachine::ControlDestroyed(this);
    SetAction(nullptr);
    if (FParent)
        FParent->RemoveControl(this);
}

// Leaves the old parent before joining the new one; null just detaches. FParent is not assigned
// here but left to RemoveControl and InsertControl.
void TControl::SetParent(TWinControl* AParent)
{
    if (FParent == AParent)
        return;
    vcl_detail::CheckMainThread();
    if (AParent == this)
        throw EInvalidOperation("A control cannot have itself as its parent");
    if (FParent)
        FParent->RemoveControl(this);
    if (AParent)
    {
        AParent->InsertControl(this);
        // These messages must follow InsertControl, because their handlers read the values from
        // FParent and return at once when it is null. Each is sent only while the matching
        // property still follows the parent.
        if (FParentFont)
            Perform(CM_PARENTFONTCHANGED, 0, 0);
        if (FParentColor)
            Perform(CM_PARENTCOLORCHANGED, 0, 0);
        if (FParentShowHint)
            Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        UpdateAnchorRules();
    }
}

// Fits the size to the constraints, stores it, then repaints and realigns. Unchanged bounds return
// early, so repeated calls cost no repaint and start no new alignment.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    FConstraints->Apply(AWidth, AHeight);
    if (AWidth < 0)
        AWidth = 0;
    if (AHeight < 0)
        AHeight = 0;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    const bool Resized = AWidth != FWidth || AHeight != FHeight;
    // Invalidates the old rectangle while the fields still hold it; the second call below covers
    // the new one. Passing false for opaque has the parent's background erased where the control
    // was.
    InvalidateControl(Visible(), false);
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    UpdateBoundsRect(BoundsRect());
    InvalidateControl(Visible(), false);
    // Must come after the fields are set, because it records BoundsRect as the new anchor base.
    UpdateAnchorRules();
    // A pure move skips this. On a size change the children are realigned before OnResize runs.
    if (Resized)
    {
        if (auto* Win = dynamic_cast<TWinControl*>(this))
            Win->Realign();
        Resize();
    }
    RequestAlign();
}

// Nothing to position without a window; windowed controls override this.
void TControl::UpdateBoundsRect(const TRect&) {}

TRect TControl::ClientRect() const
{
    return TRect(0, 0, FWidth, FHeight);
}

// Keeps the difference between outer and client width. With Width 200 and ClientWidth 184, a Value
// of 100 gives 200 - 184 + 100 = 116. Constraints still apply through SetBounds.
void TControl::SetClientWidth(int Value)
{
    SetWidth(FWidth - ClientWidth() + Value);
}

void TControl::SetClientHeight(int Value)
{
    SetHeight(FHeight - ClientHeight() + Value);
}

// Adds up positions through the chain of parents. With a parent origin of (100, 50), Left 10 and
// Top 20 give (110, 70). Without a parent, Left and Top are taken as the screen position.
TPoint TControl::ClientOrigin() const
{
    if (!FParent)
        return TPoint(FLeft, FTop);
    const TPoint P = FParent->ClientOrigin();
    return TPoint(P.x + FLeft, P.y + FTop);
}

TPoint TControl::ClientToScreen(const TPoint& Point) const
{
    const TPoint Origin = ClientOrigin();
    return TPoint(Point.x + Origin.x, Point.y + Origin.y);
}

TPoint TControl::ScreenToClient(const TPoint& Point) const
{
    const TPoint Origin = ClientOrigin();
    return TPoint(Point.x - Origin.x, Point.y - Origin.y);
}

// Adds Left and Top at each level until AParent is reached; null means the direct parent. Point
// (1, 1) in a control at (5, 6) on a panel at (10, 20) becomes (16, 27) in the panel's parent.
// Throws when AParent is not among the ancestors.
TPoint TControl::ClientToParent(const TPoint& Point, TWinControl* AParent) const
{
    if (!AParent)
        AParent = FParent;
    if (!AParent)
        throw EInvalidOperation("Control has no parent window");
    TPoint Result(Point.x, Point.y);
    const TControl* Control = this;
    while (Control && Control != AParent)
    {
        Result.x += Control->FLeft;
        Result.y += Control->FTop;
        Control = Control->FParent;
    }
    if (!Control)
        throw EInvalidOperation("Control is not a child of the given parent");
    return Result;
}

void TControl::SetAlign(TAlign Value)
{
    if (FAlign == Value)
        return;
    const TAlign Old = FAlign;
    FAlign = Value;
    // On leaving alNone, the bounds the control had on its own are recorded before RequestAlign
    // can change them.
    if (Old == alNone && FParent)
        UpdateAnchorRules();
    RequestAlign();
}

// Does not move the control: the present bounds become the base from which the new anchors count.
void TControl::SetAnchors(TAnchors Value)
{
    FAnchors = Value;
    UpdateAnchorRules();
}

// Records the bounds together with the parent's client size; edge distances follow from the two. A
// right edge at 280 in a parent 300 wide means a gap of 20.
void TControl::UpdateAnchorRules()
{
    // While the parent is aligning, bounds come from the layout itself and must not replace the
    // recorded base.
    if (!FParent || FParent->FAlignLevel > 0)
        return;
    const TRect R = FParent->ClientRect();
    FAnchorParentSize = TSize(R.Width(), R.Height());
    FAnchorBounds = BoundsRect();
}

void TControl::RequestAlign()
{
    if (FParent)
        FParent->AlignControl(this);
}

// Sends the present bounds through SetBounds again, so new limits take effect at once; if they
// already fit, nothing happens.
void TControl::ConstraintsChanged(TObject*)
{
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetVisible(bool Value)
{
    if (FVisible == Value)
        return;
    // Runs while FVisible still has the old value, so an override can compare or throw before
    // anything changes.
    VisibleChanging();
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
    // Showing or hiding a control can change the space left for its siblings.
    RequestAlign();
}

bool TControl::Showing() const
{
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool Value)
{
    if (FEnabled == Value)
        return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value)
{
    // An equal colour still goes through while ParentColor is on, because an explicit choice must
    // end the inheritance.
    if (FColor == Value && !FParentColor)
        return;
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

// Switching it on fetches the parent's colour at once; switching it off keeps the present one.
void TControl::SetParentColor(bool Value)
{
    if (FParentColor == Value)
        return;
    FParentColor = Value;
    if (Value && FParent)
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetFont(TFont* Value)
{
    FFont->Assign(Value);
}

void TControl::SetParentFont(bool Value)
{
    if (FParentFont == Value)
        return;
    FParentFont = Value;
    if (Value && FParent)
        Perform(CM_PARENTFONTCHANGED, 0, 0);
}

// A font change ends the inheritance from the parent, unless CMParentFontChanged is making that
// change itself.
void TControl::FontChanged(TObject*)
{
    if (!FUpdatingParentFont)
        FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetText(const String& Value)
{
    if (GetText() == Value)
        return;
    SetTextInternal(Value);
    Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetTextInternal(const String& Value)
{
    FText = Value;
}

void TControl::SetShowHint(bool Value)
{
    // Cleared before the comparison, so setting the value it already has still detaches the hint
    // from the parent.
    FParentShowHint = false;
    if (FShowHint == Value)
        return;
    FShowHint = Value;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value)
{
    if (FParentShowHint == Value)
        return;
    FParentShowHint = Value;
    if (Value && FParent)
        Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value)
{
    if (FCursor == Value)
        return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

// The menu is not owned. FreeNotification lets Notification clear the pointer when the menu goes
// away first.
void TControl::SetPopupMenu(TPopupMenu* Value)
{
    FPopupMenu = Value;
    if (Value)
        Value->FreeNotification(this);
}

TBasicAction* TControl::Action() const
{
    return FActionLink ? FActionLink->Action() : nullptr;
}

// Null drops the link; otherwise one link is created and reused for later actions. Change comes
// last, when the link already has its action.
void TControl::SetAction(TBasicAction* Value)
{
    if (!Value)
    {
        FActionLink.reset();
        return;
    }
    if (!FActionLink)
        FActionLink = std::make_unique<TControlActionLink>(this);
    FActionLink->SetAction(Value);
    Value->FreeNotification(this);
    FActionLink->Change();
}

// Copies the action's properties to the control. With CheckDefaults, values that were already
// customised stay: a caption that is not empty, a disabled or hidden state, a hint or an OnClick
// handler. Without it, all five are overwritten.
void TControl::ActionChange(TObject* Sender, bool CheckDefaults)
{
    auto* Action = dynamic_cast<TCustomAction*>(Sender);
    if (!Action)
        return;
    if (!CheckDefaults || Caption().empty())
        SetCaption(Action->Caption());
    if (!CheckDefaults || FEnabled)
        SetEnabled(Action->Enabled());
    if (!CheckDefaults || FHint.empty())
        SetHint(Action->Hint());
    if (!CheckDefaults || FVisible)
        SetVisible(Action->Visible());
    if (!CheckDefaults || !OnClick)
        OnClick = Action->OnExecute;
}

void TControl::InitiateAction()
{
    if (FActionLink)
        FActionLink->Update();
}

// Clears references to a component that is being removed, so neither the menu nor the action is
// used afterwards.
void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FPopupMenu)
        FPopupMenu = nullptr;
    if (FActionLink && AComponent == FActionLink->Action())
        FActionLink.reset();
}

void TControl::Invalidate()
{
    InvalidateControl(Visible(), FControlStyle.Contains(csOpaque));
}

// Marks the control's rectangle on the parent's window. Does nothing without a parent handle, as
// there are no pixels yet.
void TControl::InvalidateControl(bool IsVisible, bool IsOpaque)
{
    if (!IsVisible || !FParent || !FParent->HandleAllocated())
        return;
    // BoundsRect is relative to the parent's client area; the offset converts it to the
    // coordinates of the parent's window handle.
    const TPoint Offset = FParent->ClientOffset();
    RECT R = BoundsRect();
    R.left += Offset.x;
    R.right += Offset.x;
    R.top += Offset.y;
    R.bottom += Offset.y;
    // The last argument asks for the background to be erased, which an opaque control does not
    // need because it covers its whole rectangle.
    InvalidateRect(FParent->Handle(), &R, !IsOpaque);
}

void TControl::Update()
{
    if (FParent)
        FParent->Update();
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

void TControl::BringToFront()
{
    if (FParent)
        FParent->SetChildOrder(this, true);
}

void TControl::SendToBack()
{
    if (FParent)
        FParent->SetChildOrder(this, false);
}

// Calls the window procedure directly, without the message queue, so the handlers have finished
// when it returns. An empty FWindowProc falls back to WndProc.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage Message;
    Message.Msg = Msg;
    Message.WParam = WParam;
    Message.LParam = LParam;
    if (FWindowProc)
        FWindowProc(Message);
    else
        WndProc(Message);
    return Message.Result;
}

void TControl::WndProc(TMessage& Message)
{
    if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL)
    {
        if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK)
        {
            // An automatic drag swallows the press: Dispatch is not reached, so there is no
            // OnMouseDown and no click is prepared.
            if (FDragMode == dmAutomatic && FEnabled)
            {
                BeginDrag(false);
                return;
            }
            FControlState << csLButtonDown;
        }
        else if (Message.Msg == WM_LBUTTONUP)
            FControlState >> csLButtonDown;
        // During a drag the mouse belongs to the drag machine. The left button release still goes
        // on to Dispatch, so that DoMouseUp can drop the capture and clear csClicked.
        if (TDragMachine::Active())
        {
            TDragMachine::MouseMessage(this, Message);
            if (Message.Msg != WM_LBUTTONUP)
                return;
        }
        if (Application)
            Application->HintMouseMessage(this, Message);
    }
    Dispatch(Message);
}

// Numbers not listed go to DefaultHandler, among them CM_SHOWHINTCHANGED and CM_CURSORCHANGED,
// which the setters above send; a derived class must add its own case to react.
void TControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEMOVE:
        WMMouse(Message);
        break;
    case WM_CONTEXTMENU:
        WMContextMenu(Message);
        break;
    case CM_MOUSEENTER:
        CMMouseEnter(Message);
        break;
    case CM_MOUSELEAVE:
        CMMouseLeave(Message);
        break;
    case CM_HINTSHOW:
        CMHintShow(Message);
        break;
    case CM_ENABLEDCHANGED:
        CMEnabledChanged(Message);
        break;
    case CM_VISIBLECHANGED:
        CMVisibleChanged(Message);
        break;
    case CM_TEXTCHANGED:
        CMTextChanged(Message);
        break;
    case CM_FONTCHANGED:
        CMFontChanged(Message);
        break;
    case CM_COLORCHANGED:
        CMColorChanged(Message);
        break;
    case CM_PARENTFONTCHANGED:
        CMParentFontChanged(Message);
        break;
    case CM_PARENTCOLORCHANGED:
        CMParentColorChanged(Message);
        break;
    case CM_PARENTSHOWHINTCHANGED:
        CMParentShowHintChanged(Message);
        break;
    case CM_MOUSEWHEEL:
        CMMouseWheel(Message);
        break;
    default:
        DefaultHandler(Message);
        break;
    }
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::WMMouse(TMessage& Message)
{
    const TShiftState Shift = KeysToShiftState(static_cast<WORD>(Message.WParam));
    switch (Message.Msg)
    {
    case WM_LBUTTONDOWN:
        DoMouseDown(Message, mbLeft, Shift);
        break;
    case WM_LBUTTONDBLCLK:
        // The style controls DblClick alone. The press is handled either way, so the second
        // release of a double-click makes a Click of its own.
        if (FControlStyle.Contains(csDoubleClicks))
            DblClick();
        DoMouseDown(Message, mbLeft, TShiftState(Shift) << ssDouble);
        break;
    case WM_RBUTTONDOWN:
        DoMouseDown(Message, mbRight, Shift);
        break;
    case WM_RBUTTONDBLCLK:
        DoMouseDown(Message, mbRight, TShiftState(Shift) << ssDouble);
        break;
    case WM_MBUTTONDOWN:
        DoMouseDown(Message, mbMiddle, Shift);
        break;
    case WM_MBUTTONDBLCLK:
        DoMouseDown(Message, mbMiddle, TShiftState(Shift) << ssDouble);
        break;
    case WM_LBUTTONUP:
        DoMouseUp(Message, mbLeft);
        break;
    case WM_RBUTTONUP:
        DoMouseUp(Message, mbRight);
        break;
    case WM_MBUTTONUP:
        DoMouseUp(Message, mbMiddle);
        break;
    case WM_MOUSEMOVE:
        MouseMove(Shift, GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
        break;
    default:
        break;
    }
    DefaultHandler(Message);
}

// Capturing on the left press brings the release here even when the mouse has left the control.
// csClicked marks that a click has begun.
void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift)
{
    if (FControlStyle.Contains(csCaptureMouse) && Button == mbLeft)
        SetMouseCapture(true);
    if (FControlStyle.Contains(csClickEvents) && Button == mbLeft)
        FControlState << csClicked;
    MouseDown(Button, Shift, GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button)
{
    // The coordinates are signed: with the mouse captured, a release left of or above the control
    // gives negative values.
    const int X = GET_X_LPARAM(Message.LParam);
    const int Y = GET_Y_LPARAM(Message.LParam);
    if (Button == mbLeft)
    {
        // Capture and csClicked are both cleared before Click, so a handler that opens a window or
        // pumps messages starts from a clean state.
        if (FControlStyle.Contains(csCaptureMouse))
            SetMouseCapture(false);
        if (FControlState.Contains(csClicked))
        {
            FControlState >> csClicked;
            // Releasing outside cancels the click: in a control 75 wide, X = 80 skips Click, while
            // MouseUp below still runs.
            if (ClientRect().Contains(TPoint(X, Y)))
                Click();
        }
    }
    MouseUp(Button, KeysToShiftState(static_cast<WORD>(Message.WParam)), X, Y);
}

// Runs one branch at most. ActionChange may have copied the action's OnExecute into OnClick; the
// comparison recognises that copy and goes through the link instead.
void TControl::Click()
{
    // A handler of its own that differs from the action's wins; else the action runs.
    if (OnClick && Action() && !(OnClick == Action()->OnExecute))
        OnClick(this);
    else if (FActionLink)
        FActionLink->Execute(this);
    else if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    bool Handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
    return Handled;
}

void TControl::MouseWheelHandler(TMessage& Message)
{
    // The form gets the first say, then the control itself.
    TCustomForm* Form = GetParentForm();
    // A form has already been asked if it is this control, so it is skipped here and gets the
    // message once, below. A result of 0 means not handled.
    if (Form && Form != static_cast<TControl*>(this))
        Message.Result = Form->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
    if (Message.Result == 0)
        Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

// The low word of WParam holds the keys, the high word the signed delta: 0x00780008 is a delta of
// 120 with Ctrl down. Result is left alone when no handler takes the message.
void TControl::CMMouseWheel(TMessage& Message)
{
    const TShiftState Shift = KeysToShiftState(LOWORD(Message.WParam));
    const int Delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
    const TPoint Pos(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    if (DoMouseWheel(Shift, Delta, Pos))
        Message.Result = 1;
}

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled)
{
    if (OnContextPopup)
        OnContextPopup(this, MousePos, Handled);
}

void TControl::WMContextMenu(TMessage& Message)
{
    // A result other than 0 means the request has already been dealt with.
    if (Message.Result != 0)
        return;
    TPoint Pos(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    TPoint Client(-1, -1);
    // Position (-1, -1) means the menu was asked for from the keyboard. It then opens at the
    // control's centre, (40, 12) for a size of 80 by 24, while OnContextPopup still receives (-1,
    // -1).
    if (Pos.x == -1 && Pos.y == -1)
        Pos = ClientToScreen(TPoint(FWidth / 2, FHeight / 2));
    else
        Client = ScreenToClient(Pos);
    bool Handled = false;
    DoContextPopup(Client, Handled);
    if (Handled)
    {
        Message.Result = 1;
        return;
    }
    if (FPopupMenu && FPopupMenu->AutoPopup())
    {
        // Set before Popup, so that code run by the menu can find out which control it was opened
        // for.
        FPopupMenu->SetPopupComponent(this);
        FPopupMenu->Popup(Pos.x, Pos.y);
        Message.Result = 1;
    }
}

// The parent is told first, with this control in LParam. A parent that keeps this handler passes
// it on with its own pointer, so the outermost OnMouseEnter fires first.
void TControl::CMMouseEnter(TMessage&)
{
    if (FParent)
        FParent->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(this));
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TControl::CMMouseLeave(TMessage&)
{
    if (FParent)
        FParent->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(this));
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TControl::CMHintShow(TMessage&) {}

void TControl::CMEnabledChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMVisibleChanged(TMessage&)
{
    // Passes true instead of Visible(), because after hiding the flag is already false and the
    // vacated area would not be repainted. When hiding, it also counts as not opaque, so the
    // background is erased.
    InvalidateControl(true, FVisible && FControlStyle.Contains(csOpaque));
}

void TControl::CMTextChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMFontChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMColorChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMParentFontChanged(TMessage&)
{
    if (!FParentFont || !FParent)
        return;
    // Tells FontChanged that this change comes from the parent, so that ParentFont stays on.
    FUpdatingParentFont = true;
    FFont->Assign(FParent->Font());
    FUpdatingParentFont = false;
    FParentFont = true;
}

void TControl::CMParentColorChanged(TMessage&)
{
    if (!FParentColor || !FParent)
        return;
    // Written directly, because SetColor would switch ParentColor off.
    FColor = FParent->Color();
    Perform(CM_COLORCHANGED, 0, 0);
}

// Copies the value straight into the field: SetShowHint would end the inheritance. No
// CM_SHOWHINTCHANGED is sent on this path.
void TControl::CMParentShowHintChanged(TMessage&)
{
    if (FParentShowHint && FParent)
        FShowHint = FParent->ShowHint();
}

bool TControl::IsShowHintStored() const
{
    return !FParentShowHint;
}

bool TControl::MouseCapture() const
{
    return GetCaptureControl() == this;
}

// Releasing has no effect when another control holds the capture, so one control cannot take it
// from another by passing false.
void TControl::SetMouseCapture(bool Value)
{
    if (MouseCapture() == Value)
        return;
    SetCaptureControl(Value ? this : nullptr);
}

void TControl::BeginDrag(bool Immediate, int Threshold)
{
    TDragMachine::Begin(this, Immediate, Threshold);
}

bool TControl::Dragging() const
{
    return TDragMachine::Source() == this;
}

// Ignored unless this control is the source of the current drag.
void TControl::EndDrag(bool Drop)
{
    if (Dragging())
        TDragMachine::Finish(Drop);
}

// Without a handler the drop is refused. With one, Accept starts as true, so the handler has to
// clear it to refuse.
void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    Accept = false;
    if (OnDragOver)
    {
        Accept = true;
        OnDragOver(this, Source, X, Y, State, Accept);
    }
}

void TControl::DragDrop(TObject* Source, int X, int Y)
{
    if (OnDragDrop)
        OnDragDrop(this, Source, X, Y);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y)
{
    if (OnEndDrag)
        OnEndDrag(this, Target, X, Y);
}

// DragObject is passed by reference, so the handler can supply an object of its own.
void TControl::DoStartDrag(TDragObject*& DragObject)
{
    if (OnStartDrag)
        OnStartDrag(this, DragObject);
}

// Hands the device context over in WParam of WM_PAINT. TControl has no case for that message, so
// what gets drawn depends on the derived class.
void TControl::PaintTo(HDC DC, int X, int Y)
{
    vcl_detail::SavedDCState State(DC);
    State.Enter(X, Y, FWidth, FHeight);
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
}

// Climbs to the topmost ancestor and returns it if it is a form, otherwise null. A form without a
// parent returns itself; for a form placed inside another one, the outer form is returned.
TCustomForm* TControl::GetParentForm() const
{
    const TControl* Control = this;
    while (Control->FParent)
        Control = Control->FParent;
    return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Control));
}
