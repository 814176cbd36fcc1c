/*
 * Ties controls to windows: makes and destroys the windows, routes their messages to the owning
 * object, and lays out, paints and focuses the children. A message enters at ControlWindowProc,
 * which finds the object in a handle map; WndProc then filters focus and mouse messages, Dispatch
 * picks the handler, and DefaultHandler passes on what is left to the window's default procedure.
 * Children without a window of their own get their mouse and paint messages from the parent.
 * Windows are made on demand, the parent's before the child's.
 */
#include "vcl/TWinControl.h"

#include "gdi/Gdi.h"
#include "vcl/EInvalidOperation.h"
#include "vcl/MainThreadCheck.h"
#include "vcl/SavedDCState.h"
#include "vcl/TApplication.h"
#include "vcl/TCustomForm.h"
#include "vcl/TFont.h"
#include "vcl/TPopupMenu.h"
#include "vcl/TScreen.h"
#include "win/Activation.h"
#include "win/Cursors.h"
#include "win/Input.h"
#include "win/LastError.h"
#include "win/Painting.h"
#include "win/Rects.h"
#include "win/WindowLifetime.h"
#include "win/WindowMessaging.h"
#include "win/WindowPlacement.h"

#include <algorithm>
#include <set>
#include <unordered_map>

LRESULT ControlWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

namespace
{
// Built at first use, so it exists whenever the first message comes in. An entry lasts until
// WM_NCDESTROY, or until the control's destructor takes it out.
std::unordered_map<HWND, TWinControl*>& Windows()
{
    static std::unordered_map<HWND, TWinControl*> Map;
    return Map;
}

// The control whose window is being made: its first messages arrive before CreateWindowEx
// returns the handle.
TWinControl* CreationControl = nullptr;

void EnsureClass(const TCreateParams& Params)
{
    static std::set<String> Registered;
    // A class is registered once per name, so the first control to use a name settles the class
    // style and cursor for the later ones.
    if (Registered.count(Params.WinClassName))
        return;
    WNDCLASS Class;
    Class.style = Params.WindowClassStyle;
    Class.lpfnWndProc = &ControlWindowProc;
    Class.hCursor = LoadCursor(nullptr, IDC_ARROW);
    Class.lpszClassName = Params.WinClassName.c_str();
    if (!RegisterClass(&Class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw EInvalidOperation("Cannot register the window class " + Params.WinClassName);
    Registered.insert(Params.WinClassName);
}

void FillSolid(HDC DC, const RECT& R, TColor Color)
{
    HBRUSH Brush = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color)));
    FillRect(DC, &R, Brush);
    DeleteObject(Brush);
}
} // namespace

LRESULT ControlWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    auto It = Windows().find(Wnd);
    TWinControl* Control = nullptr;
    if (It != Windows().end())
        Control = It->second;
    else if (CreationControl)
    {
        // The first message of a new window binds it to the control being made. CreationControl is
        // cleared before the message is handled, so that a window created meanwhile is not bound
        // to the same control.
        Control = CreationControl;
        CreationControl = nullptr;
        Control->FHandle = Wnd;
        Windows()[Wnd] = Control;
    }
    if (!Control)
        return DefWindowProc(Wnd, Msg, WParam, LParam);
    TMessage Message;
    Message.Msg = Msg;
    Message.WParam = WParam;
    Message.LParam = LParam;
    try
    {
        // A procedure set as WindowProc takes the place of WndProc and sees each message first.
        if (Control->WindowProc())
            Control->WindowProc()(Message);
        else
            Control->WndProc(Message);
    }
    catch (...)
    {
        // With an application object the exception ends here, and the window system gets the
        // result set so far.
        if (Application)
            Application->HandleException(Control);
        else
            throw;
    }
    if (Msg == WM_NCDESTROY)
    {
        // WM_NCDESTROY is the last message of a window, so the entry must go now: the system may
        // give the same handle value to another window later. FHandle is cleared only if it still
        // names this window.
        Windows().erase(Wnd);
        if (Control->FHandle == Wnd)
            Control->FHandle = nullptr;
    }
    return Message.Result;
}

TWinControl* FindControl(HWND Handle)
{
    if (!Handle)
        return nullptr;
    auto It = Windows().find(Handle);
    return It == Windows().end() ? nullptr : It->second;
}

TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled)
{
    TWinControl* Window = FindControl(WindowFromPoint(Pos));
    if (!Window)
        return nullptr;
    // WindowFromPoint has already found the innermost window, so only its direct children are
    // searched. Without a hit the window's own control is the target.
    TControl* Control = Window->ControlAtPos(Window->ScreenToClient(Pos), AllowDisabled);
    return Control ? Control : Window;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    // Leave the parent while still a windowed control, so that it drops this one from its tab
    // order and its form forgets it as the focused control (~TControl would be too late).
    if (FParent)
        FParent->RemoveControl(this);
    // Children still placed here go with their parent.
    while (!FControls.empty())
    {
        TControl* Child = FControls.back();
        // Taking the child out first shortens the list, which ends the loop, and leaves the child
        // without a parent when its destructor runs.
        RemoveControl(Child);
        delete Child;
    }
    if (FHandle)
    {
        // This object is half gone: its window's last messages get the default handling.
        const HWND Wnd = FHandle;
        Windows().erase(Wnd);
        FHandle = nullptr;
        DestroyWindow(Wnd);
    }
}

HWND TWinControl::Handle()
{
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded()
{
    if (FHandle)
        return;
    // The parent's CreateHandle also makes the windows of its children, this one included. That is
    // why FHandle is tested again below: without the second test a second window would be made.
    if (FParent)
        FParent->HandleNeeded();
    if (!FHandle)
        CreateHandle();
}

void TWinControl::CreateHandle()
{
    vcl_detail::CheckMainThread();
    CreateWnd();
    // The children get their windows with their parent, in z-order.
    for (TControl* Child : FControls)
        if (auto* Win = dynamic_cast<TWinControl*>(Child))
            Win->HandleNeeded();
    if (!FControls.empty())
        Realign();
}

void TWinControl::CreateParams(TCreateParams& Params)
{
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    // With WS_CLIPCHILDREN the container's own painting leaves out the areas of its child windows.
    if (FControlStyle.Contains(csAcceptsControls))
        Params.Style |= WS_CLIPCHILDREN;
    if (!Enabled())
        Params.Style |= WS_DISABLED;
    if (FTabStop)
        Params.Style |= WS_TABSTOP;
    if (Visible())
        Params.Style |= WS_VISIBLE;
    const TRect R = FParent ? FParent->ChildWindowRect(this) : BoundsRect();
    Params.X = R.left;
    Params.Y = R.top;
    Params.Width = R.Width();
    Params.Height = R.Height();
    // Handle makes the parent's window if there is none yet. Without a parent the field is left
    // alone, and CreateWnd then refuses a WS_CHILD style that has no parent window.
    if (FParent)
        Params.WndParent = FParent->Handle();
    Params.WindowClassStyle = CS_VREDRAW | CS_HREDRAW;
    // Without CS_DBLCLKS a window gets a second plain button-down message in place of a double
    // click.
    if (FControlStyle.Contains(csDoubleClicks))
        Params.WindowClassStyle |= CS_DBLCLKS;
    Params.WinClassName = ClassName();
}

void TWinControl::CreateWnd()
{
    TCreateParams Params;
    CreateParams(Params);
    if (!Params.WndParent && (Params.Style & WS_CHILD))
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    EnsureClass(Params);
    CreateWindowHandle(Params);
    if (!FHandle)
        throw EInvalidOperation("Error creating window for '" + Name() + "'");
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params)
{
    FDefWndProc = &DefWindowProc;
    // Must be set right before CreateWindowEx, whose first messages already reach
    // ControlWindowProc and need to find the control.
    CreationControl = this;
    // A child window shows with its parent; a top-level window waits for Show.
    const DWORD Style = (Params.Style & WS_CHILD) ? Params.Style : (Params.Style & ~WS_VISIBLE);
    HWND Wnd = CreateWindowEx(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Style, Params.X,
                              Params.Y, Params.Width, Params.Height, Params.WndParent, nullptr, nullptr, Params.Param);
    // Cleared here as well, in case creation failed before a message could use it; otherwise the
    // next unknown window would be bound to this control.
    CreationControl = nullptr;
    // Covers a window whose messages have not passed through ControlWindowProc during creation, so
    // that it is entered in the map too.
    if (Wnd && !FHandle)
    {
        FHandle = Wnd;
        Windows()[Wnd] = this;
    }
}

void TWinControl::DestroyWnd()
{
    const HWND Wnd = FHandle;
    if (!Wnd)
        return;
    // Set while the window goes, so that code running on its last messages can tell the loss of a
    // window from the end of the control.
    FControlState << csDestroyingHandle;
    DestroyWindow(Wnd);
    FControlState >> csDestroyingHandle;
    FHandle = nullptr;
}

void TWinControl::DestroyHandle()
{
    if (FHandle)
        DestroyWnd();
}

void TWinControl::RecreateWnd()
{
    // Without a window there is nothing to renew: changed settings are picked up when the window
    // is first made. Child windows are destroyed along with this one and come back in
    // CreateHandle.
    if (!FHandle)
        return;
    DestroyHandle();
    HandleNeeded();
}

String TWinControl::GetText() const
{
    // Until a window exists the stored text counts; afterwards the window is asked, since its text
    // can change without SetTextInternal.
    if (!FHandle)
        return FText;
    const int Length = GetWindowTextLength(FHandle);
    // One character more than the text leaves room for the terminating null, which the resize
    // takes off again: "abc" needs a buffer of 4 and ends with length 3.
    String Result(static_cast<size_t>(Length) + 1, '\0');
    GetWindowText(FHandle, Result.data(), Length + 1);
    Result.resize(static_cast<size_t>(Length));
    return Result;
}

void TWinControl::SetTextInternal(const String& Value)
{
    FText = Value;
    if (FHandle)
        SetWindowText(FHandle, Value.c_str());
}

TRect TWinControl::ChildWindowRect(const TControl* Child) const
{
    // Bounds count from the client origin, window positions from the window's client corner. With
    // an offset of (2, 20), a child at (10, 10) has its window at (12, 30).
    const TPoint Offset = ClientOffset();
    TRect R = Child->BoundsRect();
    R.left += Offset.x;
    R.right += Offset.x;
    R.top += Offset.y;
    R.bottom += Offset.y;
    return R;
}

void TWinControl::UpdateBoundsRect(const TRect& R)
{
    if (!FHandle)
        return;
    // With a parent the stored bounds are used, shifted by the parent's client offset, and R is
    // not; only a window without a parent goes to R itself.
    const TRect W = FParent ? FParent->ChildWindowRect(this) : R;
    SetWindowPos(FHandle, nullptr, W.left, W.top, W.Width(), W.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::WMWindowPosChanged(TMessage& Message)
{
    // The default handling comes first because it sends WM_SIZE and WM_MOVE.
    DefaultHandler(Message);
    if (!FHandle)
        return;
    // Moves made by the window system (the user dragging a form) reach the bounds here.
    RECT W;
    GetWindowRect(FHandle, &W);
    // A child window handed to another parent (the desktop, for full screen) counts in that
    // parent's coordinates until it comes back. A parent without a window (its form is being
    // destroyed while this window, on the desktop, still goes) is not given one again here.
    const HWND WindowParent = FParent ? ::GetParent(FHandle) : nullptr;
    const HWND ParentWindow = FParent && FParent->HandleAllocated() ? FParent->Handle() : nullptr;
    if (ParentWindow && WindowParent == ParentWindow)
    {
        // Reverses ChildWindowRect. If the parent's client area starts at screen row 100 and the
        // offset is 20, a window at screen row 130 has P.y 30; the shift 30 - 130 - 20 = -120
        // gives a top of 10.
        POINT P{W.left, W.top};
        ::ScreenToClient(ParentWindow, &P);
        const TPoint Offset = FParent->ClientOffset();
        OffsetRect(&W, P.x - W.left - Offset.x, P.y - W.top - Offset.y);
    }
    else if (WindowParent && WindowParent != GetDesktopWindow())
    {
        POINT P{W.left, W.top};
        ::ScreenToClient(WindowParent, &P);
        OffsetRect(&W, P.x - W.left, P.y - W.top);
    }
    // Bounds that already match the fields need no further work, which ends the echo of a move
    // that was stored before the window followed.
    if (W.left == FLeft && W.top == FTop && W.right - W.left == FWidth && W.bottom - W.top == FHeight)
        return;
    const bool Resized = W.right - W.left != FWidth || W.bottom - W.top != FHeight;
    FLeft = W.left;
    FTop = W.top;
    FWidth = W.right - W.left;
    FHeight = W.bottom - W.top;
    // A plain move leaves the layout inside as it is; only a change of size runs it again.
    if (Resized)
    {
        Realign();
        Resize();
    }
}

void TWinControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent)
        return;
    if (FHandle && AParent && AParent->HandleAllocated())
    {
        TControl::SetParent(AParent);
        ::SetParent(FHandle, AParent->Handle());
        UpdateBoundsRect(BoundsRect());
        UpdateShowing();
        return;
    }
    // The new parent is null or has no window yet, so the window is given up here and made anew
    // later.
    if (FHandle && FParent)
        DestroyHandle();
    TControl::SetParent(AParent);
    // A parent without a window makes this one in its own CreateHandle.
    if (AParent && AParent->HandleAllocated())
        HandleNeeded();
}

bool TWinControl::Showing() const
{
    if (!Visible())
        return false;
    // The walk up ends at the topmost control, whose real window state decides; each control on
    // the way must be Visible as well.
    if (!FParent)
        return FHandle && IsWindowVisible(FHandle);
    return FParent->Showing();
}

TPoint TWinControl::ClientOrigin() const
{
    if (FHandle)
    {
        POINT P{0, 0};
        ::ClientToScreen(FHandle, &P);
        const TPoint Offset = ClientOffset();
        return TPoint(P.x + Offset.x, P.y + Offset.y);
    }
    return TControl::ClientOrigin();
}

void TWinControl::UpdateShowing()
{
    if (!FHandle || !FParent)
        return;
    const bool Show = Visible() && FParent->HandleAllocated();
    // SW_SHOWNA shows the window without activating it. Windows without a parent do not get here,
    // so showing them is left to other code.
    ShowWindow(FHandle, Show ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::InsertControl(TControl* AControl)
{
    vcl_detail::CheckMainThread();
    // The parent and the list entry must be in place before HandleNeeded below, which makes the
    // window inside the parent's.
    AControl->FParent = this;
    // The end of the list is the top of the z-order: ControlAtPos searches from there and
    // PaintControls draws it last.
    FControls.push_back(AControl);
    if (auto* Win = dynamic_cast<TWinControl*>(AControl))
        FTabList.push_back(Win);
    if (FHandle)
    {
        if (auto* Win = dynamic_cast<TWinControl*>(AControl))
            Win->HandleNeeded();
        else
            AControl->Invalidate();
    }
    AlignControl(AControl);
}

void TWinControl::RemoveControl(TControl* AControl)
{
    if (AControl->FParent != this)
        return;
    if (auto* Win = dynamic_cast<TWinControl*>(AControl))
    {
        // A control in destruction keeps its window here, and its own destructor takes the window
        // down.
        if (Win->FHandle && !Win->ComponentState().Contains(csDestroying))
            Win->DestroyHandle();
        FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), Win), FTabList.end());
        if (TCustomForm* Form = GetParentForm())
            Form->DefocusControl(Win);
    }
    else
        AControl->Invalidate();
    // The link is cut only now because the steps above, such as Invalidate and the window's last
    // messages, may still need the parent.
    FControls.erase(std::remove(FControls.begin(), FControls.end(), AControl), FControls.end());
    AControl->FParent = nullptr;
    Realign();
}

bool TWinControl::ContainsControl(const TControl* Control) const
{
    // A control counts as containing itself; null is contained in nothing.
    while (Control && Control != this)
        Control = Control->Parent();
    return Control != nullptr;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls) const
{
    // Searched from the back, so the topmost of overlapping children wins. Hidden children are
    // passed over, and so are disabled ones unless AllowDisabled is set, which lets a control
    // beneath them be hit. Only direct children are looked at.
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It)
    {
        TControl* Child = *It;
        if (!AllowWinControls && dynamic_cast<TWinControl*>(Child))
            continue;
        if (!Child->Visible() || (!AllowDisabled && !Child->Enabled()))
            continue;
        if (Child->BoundsRect().Contains(Pos))
            return Child;
    }
    return nullptr;
}

void TWinControl::SetChildOrder(TControl* Child, bool ToFront)
{
    auto It = std::find(FControls.begin(), FControls.end(), Child);
    if (It == FControls.end())
        return;
    // The list and the window order are changed together, as painting and hit testing follow the
    // list while the system stacks the windows.
    FControls.erase(It);
    if (ToFront)
        FControls.push_back(Child);
    else
        FControls.insert(FControls.begin(), Child);
    if (auto* Win = dynamic_cast<TWinControl*>(Child); Win && Win->FHandle)
        SetWindowPos(Win->FHandle, ToFront ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Child->Invalidate();
}

void TWinControl::SetTabStop(bool Value)
{
    if (FTabStop == Value)
        return;
    FTabStop = Value;
    if (FHandle)
    {
        // The style bit is changed on the living window, so it need not be made again.
        LONG Style = GetWindowLong(FHandle, GWL_STYLE);
        SetWindowLong(FHandle, GWL_STYLE, Value ? (Style | WS_TABSTOP) : (Style & ~WS_TABSTOP));
    }
}

int TWinControl::TabOrder() const
{
    if (!FParent)
        return -1;
    const auto& List = FParent->FTabList;
    auto It = std::find(List.begin(), List.end(), this);
    return It == List.end() ? -1 : static_cast<int>(It - List.begin());
}

void TWinControl::SetTabOrder(int Value)
{
    if (!FParent)
        return;
    auto& List = FParent->FTabList;
    auto It = std::find(List.begin(), List.end(), this);
    if (It == List.end())
        return;
    List.erase(It);
    // The list is one shorter after the erase. A negative or too large value means the end: with
    // four controls and Value 9, three remain and the control goes in at index 3.
    if (Value < 0 || Value > static_cast<int>(List.size()))
        Value = static_cast<int>(List.size());
    List.insert(List.begin() + Value, this);
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const
{
    for (TWinControl* Child : FTabList)
    {
        // Each child is followed at once by all its descendants, so the Tab order goes through a
        // container before it reaches the container's next sibling.
        List.push_back(Child);
        Child->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) const
{
    std::vector<TWinControl*> List;
    GetTabOrderList(List);
    if (List.empty())
        return nullptr;
    const int Count = static_cast<int>(List.size());
    int Start = static_cast<int>(std::find(List.begin(), List.end(), CurControl) - List.begin());
    // A null or unknown control starts the search just outside the list. With four entries,
    // forward starts at 3 and steps to (3 + 1) % 4 = 0, the first; backward starts at 0 and steps
    // to (0 + 3) % 4 = 3, the last.
    if (Start == Count)
        Start = GoForward ? Count - 1 : 0;
    int I = Start;
    for (int Step = 0; Step < Count; ++Step)
    {
        I = GoForward ? (I + 1) % Count : (I + Count - 1) % Count;
        TWinControl* Candidate = List[static_cast<size_t>(I)];
        // Once round without finding another control: the result is null and SelectNext leaves the
        // focus alone.
        if (Candidate == CurControl)
            break;
        // GetTabOrderList also returns deeper descendants; CheckParent narrows the choice to
        // direct children.
        if ((!CheckTabStop || Candidate->TabStop()) && (!CheckParent || Candidate->Parent() == this) &&
            Candidate->CanFocus())
            return Candidate;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop)
{
    if (TWinControl* Next = FindNextControl(CurControl, GoForward, CheckTabStop, false))
        Next->SetFocus();
}

bool TWinControl::Focused() const
{
    return FHandle && GetFocus() == FHandle;
}

bool TWinControl::CanFocus() const
{
    const TControl* Control = this;
    while (Control)
    {
        // One hidden or disabled ancestor is enough to refuse the focus. Whether a window exists
        // is not asked.
        if (!Control->Visible() || !Control->Enabled())
            return false;
        if (!Control->Parent())
            break;
        Control = Control->Parent();
    }
    return true;
}

void TWinControl::SetFocus()
{
    vcl_detail::CheckMainThread();
    // A control on a form leaves the change to the form, which keeps track of the focused control.
    // Only the form itself, or a control without one, sets the focus directly, and Handle then
    // makes the window if needed.
    if (TCustomForm* Form = GetParentForm(); Form && Form != this)
        Form->FocusControl(this);
    else if (CanFocus())
        ::SetFocus(Handle());
}

void TWinControl::EnableAlign()
{
    // Disabling is counted, so only the call that brings the count to 0 lays out, and only if a
    // request came in meanwhile.
    if (FAlignDisabled > 0 && --FAlignDisabled == 0 && FAlignPending)
        Realign();
}

void TWinControl::AlignControl(TControl*)
{
    if (FAlignLevel > 0)
        return;
    if (FAlignDisabled > 0)
    {
        FAlignPending = true;
        return;
    }
    Realign();
}

void TWinControl::Realign()
{
    // While a layout runs, the SetBounds calls on the children could ask for another one; ignoring
    // that keeps it from calling itself again.
    if (FAlignLevel > 0)
        return;
    if (FAlignDisabled > 0)
    {
        FAlignPending = true;
        return;
    }
    FAlignPending = false;
    TRect Rect = ClientRect();
    ++FAlignLevel;
    try
    {
        AlignControls(nullptr, Rect);
    }
    catch (...)
    {
        // The level must come down after an exception too, or each later layout would be taken for
        // a nested one and skipped.
        --FAlignLevel;
        throw;
    }
    --FAlignLevel;
}

void TWinControl::AlignControls(TControl*, TRect& Rect)
{
    // Anchor rules were taken against the client rectangle: a frame that a container takes off
    // for its aligned children (a panel's bevel, a group box's caption) must not move them.
    ApplyAnchors(ClientRect());
    // Each call shrinks Rect, so the order decides who gets the corners: top and bottom take the
    // full width, left and right the height between them. In 200 by 100, a top control 20 high and
    // a left one 50 wide leave 150 by 80 at (50, 20) for alClient.
    DoAlign(alTop, Rect);
    DoAlign(alBottom, Rect);
    DoAlign(alLeft, Rect);
    DoAlign(alRight, Rect);
    DoAlign(alClient, Rect);
}

void TWinControl::ApplyAnchors(const TRect& Client)
{
    for (TControl* Child : FControls)
    {
        // A stored parent size of 0 by 0 means that there is no anchor rule to apply. Aligned
        // children are left to DoAlign.
        if (Child->Align() != alNone || (Child->FAnchorParentSize.cx == 0 && Child->FAnchorParentSize.cy == 0))
            continue;
        const TAnchors A = Child->Anchors();
        const TRect& B = Child->FAnchorBounds;
        // Measured from the stored bounds and parent size rather than from the current ones, so
        // rounding does not add up over many resizes.
        const int DX = Client.Width() - Child->FAnchorParentSize.cx;
        const int DY = Client.Height() - Child->FAnchorParentSize.cy;
        int L = B.left, W = B.Width(), T = B.top, H = B.Height();
        if (A.Contains(akRight))
        {
            // When the parent grows from 200 to 260, DX is 60: a child anchored left and right
            // gets 60 wider, one anchored right moves by 60, one with neither moves by 30, and one
            // anchored left stays. The vertical part works the same way with DY.
            if (A.Contains(akLeft))
                W += DX;
            else
                L += DX;
        }
        else if (!A.Contains(akLeft))
            L += DX / 2;
        if (A.Contains(akBottom))
        {
            if (A.Contains(akTop))
                H += DY;
            else
                T += DY;
        }
        else if (!A.Contains(akTop))
            T += DY / 2;
        Child->SetBounds(L, T, W, H);
    }
}

void TWinControl::DoAlign(TAlign Kind, TRect& Rect)
{
    std::vector<TControl*> List;
    for (TControl* Child : FControls)
        if (Child->Align() == Kind && Child->Visible())
            List.push_back(Child);
    // The order on the edge follows where the controls are now.
    std::stable_sort(List.begin(), List.end(), [Kind](TControl* A, TControl* B) {
        switch (Kind)
        {
        case alTop:
            return A->Top() < B->Top();
        case alBottom:
            return A->Top() + A->Height() > B->Top() + B->Height();
        case alLeft:
            return A->Left() < B->Left();
        case alRight:
            return A->Left() + A->Width() > B->Left() + B->Width();
        default:
            return false;
        }
    });
    for (TControl* Child : List)
    {
        // The edges may already have taken more than there was, which makes Rect negative; the
        // sizes then stop at 0.
        const int W = std::max(0, Rect.Width());
        const int H = std::max(0, Rect.Height());
        switch (Kind)
        {
        case alTop:
            Child->SetBounds(Rect.left, Rect.top, W, Child->Height());
            // The height is read again after SetBounds, so the space taken off is the height the
            // child really has.
            Rect.top += Child->Height();
            break;
        case alBottom:
            Child->SetBounds(Rect.left, Rect.bottom - Child->Height(), W, Child->Height());
            Rect.bottom -= Child->Height();
            break;
        case alLeft:
            Child->SetBounds(Rect.left, Rect.top, Child->Width(), H);
            Rect.left += Child->Width();
            break;
        case alRight:
            Child->SetBounds(Rect.right - Child->Width(), Rect.top, Child->Width(), H);
            Rect.right -= Child->Width();
            break;
        case alClient:
            // Rect is not reduced here: several alClient children get the same rectangle and lie
            // on top of each other.
            Child->SetBounds(Rect.left, Rect.top, W, H);
            break;
        default:
            break;
        }
    }
}

void TWinControl::Invalidate()
{
    // An opaque control covers its whole area itself, so no background erase is asked for, which
    // avoids flicker.
    if (FHandle)
        InvalidateRect(FHandle, nullptr, !FControlStyle.Contains(csOpaque));
}

void TWinControl::Update()
{
    if (FHandle)
        UpdateWindow(FHandle);
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

void TWinControl::PaintTo(HDC DC, int X, int Y)
{
    vcl_detail::SavedDCState State(DC);
    State.Enter(X, Y, FWidth, FHeight);
    // Goes through WM_PRINT and not WM_PAINT because the picture goes to the caller's DC and must
    // include the windowed children.
    Perform(WM_PRINT, reinterpret_cast<WPARAM>(DC), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
}

void TWinControl::WMPrint(TMessage& Message)
{
    HDC DC = reinterpret_cast<HDC>(Message.WParam);
    const LPARAM Flags = Message.LParam;
    if ((Flags & PRF_CHECKVISIBLE) && !Visible())
        return;
    if (Flags & PRF_ERASEBKGND)
        EraseBackground(DC);
    if (Flags & PRF_CLIENT)
    {
        // A WM_PAINT with a DC in WParam makes PaintHandler draw there and leave out BeginPaint.
        TMessage Paint;
        Paint.Msg = WM_PAINT;
        Paint.WParam = Message.WParam;
        PaintHandler(Paint);
    }
    if (Flags & PRF_CHILDREN)
    {
        for (TControl* Child : FControls)
        {
            // Only windowed children are drawn here; those without a window have been drawn by
            // PaintHandler as part of the client area.
            auto* Win = dynamic_cast<TWinControl*>(Child);
            if (!Win || !Win->Visible())
                continue;
            const TRect R = ChildWindowRect(Win);
            vcl_detail::SavedDCState State(DC);
            State.Enter(R.left, R.top, R.Width(), R.Height());
            Win->Perform(WM_PRINT, Message.WParam, Flags & ~PRF_CHECKVISIBLE);
        }
    }
    Message.Result = 1;
}

void TWinControl::EraseBackground(HDC DC)
{
    RECT R{0, 0, FWidth, FHeight};
    FillSolid(DC, R, Color());
}

void TWinControl::WMEraseBkgnd(TMessage& Message)
{
    // A double-buffered control erases inside its memory picture in PaintHandler; erasing the
    // window here as well would flicker.
    if (!FDoubleBuffered)
        EraseBackground(reinterpret_cast<HDC>(Message.WParam));
    // A nonzero result reports the background as done, so BeginPaint does not ask for it again.
    Message.Result = 1;
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC DC, TControl* First)
{
    auto It = FControls.begin();
    // Painting starts at First and goes on to the topmost child. If First is not a child, nothing
    // is drawn.
    if (First)
        It = std::find(FControls.begin(), FControls.end(), First);
    const TPoint Offset = ClientOffset();
    for (; It != FControls.end(); ++It)
    {
        TControl* Child = *It;
        // Windowed children get paint messages of their own.
        if (dynamic_cast<TWinControl*>(Child) || !Child->Visible())
            continue;
        vcl_detail::SavedDCState State(DC);
        State.Enter(Offset.x + Child->Left(), Offset.y + Child->Top(), Child->Width(), Child->Height());
        Child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    }
}

void TWinControl::PaintHandler(TMessage& Message)
{
    HDC DC = reinterpret_cast<HDC>(Message.WParam);
    PAINTSTRUCT PS;
    // Without a DC in the message this is a real paint request of the window, which needs
    // BeginPaint and EndPaint. A given DC belongs to the caller, and drawing goes straight to it
    // even with double buffering on.
    const bool OwnPaint = DC == nullptr;
    if (OwnPaint)
        DC = BeginPaint(Handle(), &PS);
    if (DC)
    {
        if (FDoubleBuffered && OwnPaint)
        {
            // Everything goes into a picture first and reaches the window in one copy.
            HDC MemDC = CreateCompatibleDC(DC);
            // At least 1 by 1, so that a control of size zero still gets a bitmap of its own.
            HBITMAP Bitmap = CreateCompatibleBitmap(DC, std::max(1, FWidth), std::max(1, FHeight));
            HGDIOBJ Old = SelectObject(MemDC, Bitmap);
            // Only the invalid part is drawn and copied: a control that repaints one item of many
            // pays for that item (painting code may ask the canvas for its clip box).
            RECT Area = PS.rcPaint;
            if (IsRectEmpty(&Area))
                Area = RECT{0, 0, FWidth, FHeight};
            IntersectClipRect(MemDC, Area.left, Area.top, Area.right, Area.bottom);
            EraseBackground(MemDC);
            PaintWindow(MemDC);
            PaintControls(MemDC, nullptr);
            BitBlt(DC, Area.left, Area.top, Area.right - Area.left, Area.bottom - Area.top, MemDC, Area.left, Area.top,
                   SRCCOPY);
            // The bitmap has to leave the DC before it can be deleted.
            SelectObject(MemDC, Old);
            DeleteObject(Bitmap);
            DeleteDC(MemDC);
        }
        else
        {
            PaintWindow(DC);
            PaintControls(DC, nullptr);
        }
    }
    if (OwnPaint)
        EndPaint(FHandle, &PS);
}

void TWinControl::WMPaint(TMessage& Message)
{
    PaintHandler(Message);
}

bool TWinControl::IsControlMouseMsg(TMessage& Message)
{
    TControl* Target = nullptr;
    const TPoint Pos(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    TControl* Captured = GetCaptureControl();
    // A windowless child that holds the capture gets the message even when the pointer is outside
    // it. If the capture lies with some other control, Target stays null and the message stays
    // with this window.
    if (Captured && Captured != this && Captured->Parent() == this)
        Target = Captured;
    else if (!Captured || Captured == this)
        Target = ControlAtPos(Pos, false);
    if (!Target || dynamic_cast<TWinControl*>(Target))
        return false;
    // The child expects coordinates from its own corner: for a child at (30, 10), a click at (50,
    // 40) becomes (20, 30).
    const LPARAM Translated = MAKEPOINTLPARAM(Pos.x - Target->Left(), Pos.y - Target->Top());
    Message.Result = Target->Perform(Message.Msg, Message.WParam, Translated);
    return true;
}

void TWinControl::WndProc(TMessage& Message)
{
    switch (Message.Msg)
    {
    case WM_SETFOCUS:
        // If the form refuses the focus change, the message ends here and the control does not
        // react to it.
        if (TCustomForm* Form = GetParentForm(); Form && Form != this && !Form->SetFocusedControl(this))
            return;
        break;
    case WM_KILLFOCUS:
        // A loss of focus while csFocusing is set is swallowed, so neither the handler nor the
        // default procedure sees it.
        if (FControlState.Contains(csFocusing))
            return;
        break;
    case WM_NCHITTEST:
        break;
    default:
        // The wheel message is left out because it carries screen coordinates, not client ones.
        if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST && Message.Msg != WM_MOUSEWHEEL)
        {
            // The window's coordinates become client coordinates.
            const TPoint Offset = ClientOffset();
            if (Offset.x || Offset.y)
                Message.LParam = MAKEPOINTLPARAM(GET_X_LPARAM(Message.LParam) - Offset.x,
                                                 GET_Y_LPARAM(Message.LParam) - Offset.y);
            if (Application)
                Application->TrackMouseControl(this, Message);
            // A windowless child took the message, so this control must not handle it a second
            // time.
            if (IsControlMouseMsg(Message))
                return;
        }
        break;
    }
    TControl::WndProc(Message);
}

void TWinControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg)
    {
    case WM_PAINT:
        WMPaint(Message);
        break;
    case WM_ERASEBKGND:
        WMEraseBkgnd(Message);
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        WMPrint(Message);
        break;
    case WM_SETFOCUS:
        WMSetFocus(Message);
        break;
    case WM_KILLFOCUS:
        WMKillFocus(Message);
        break;
    case WM_WINDOWPOSCHANGED:
        WMWindowPosChanged(Message);
        break;
    case WM_SETCURSOR:
        WMSetCursor(Message);
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        WMKeyDown(Message);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        WMKeyUp(Message);
        break;
    case WM_CHAR:
        WMChar(Message);
        break;
    case WM_MOUSEWHEEL:
        WMMouseWheel(Message);
        break;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
        CNKeyDown(Message);
        break;
    case CM_ENTER:
        CMEnter(Message);
        break;
    case CM_EXIT:
        CMExit(Message);
        break;
    case CM_SHOWINGCHANGED:
        CMShowingChanged(Message);
        break;
    case CM_DIALOGKEY:
    {
        // Offered to the children in turn until one takes it.
        const std::vector<TControl*> Children = FControls;
        // Goes through a copy, since a handler may add or remove children.
        for (TControl* Child : Children)
            if (Child->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0)
            {
                Message.Result = 1;
                break;
            }
        break;
    }
    default:
        TControl::Dispatch(Message);
        break;
    }
}

void TWinControl::DefaultHandler(TMessage& Message)
{
    // Messages from CM_BASE upwards are the library's own and mean nothing to the window's default
    // procedure. Without a window there is nothing to call.
    if (!FHandle || Message.Msg >= CM_BASE)
        return;
    // This form of WM_PAINT only asks for drawing into a given DC; the default procedure would
    // treat it as a paint of the window itself.
    if (Message.Msg == WM_PAINT && Message.WParam)
        return;
    Message.Result = CallWindowProc(FDefWndProc ? FDefWndProc : &DefWindowProc, FHandle, Message.Msg, Message.WParam,
                                    Message.LParam);
}

void TWinControl::WMSetCursor(TMessage& Message)
{
    if (LOWORD(static_cast<DWORD_PTR>(Message.LParam)) == HTCLIENT && Screen)
    {
        // The screen's cursor goes before that of any control. Only when it is crDefault does the
        // child under the pointer decide, or this control if there is no child there.
        TCursor Cursor = Screen->Cursor();
        if (Cursor == crDefault)
        {
            POINT P;
            GetCursorPos(&P);
            TControl* Control = ControlAtPos(ScreenToClient(TPoint(P.x, P.y)), false);
            Cursor = Control ? Control->Cursor() : this->Cursor();
        }
        if (Cursor != crDefault)
        {
            ::SetCursor(Screen->Cursors(Cursor));
            // A nonzero result stops further processing, so that the default cursor does not
            // replace this one.
            Message.Result = 1;
            return;
        }
    }
    DefaultHandler(Message);
}

void TWinControl::WMSetFocus(TMessage& Message)
{
    DefaultHandler(Message);
    // Repainted, here and on the loss of focus, so that a mark of the focus can come and go.
    Invalidate();
}

void TWinControl::WMKillFocus(TMessage& Message)
{
    DefaultHandler(Message);
    Invalidate();
}

void TWinControl::CNKeyDown(TMessage& Message)
{
    const WORD Key = static_cast<WORD>(Message.WParam);
    // Shortcuts of the popup menus of the control and of its parents first (a list's F2 renames
    // through its menu's item), then of the form's menus and actions, then Tab moves the focus.
    for (TWinControl* Control = this; Control; Control = Control->Parent())
        if (TPopupMenu* Menu = Control->PopupMenu(); Menu && Menu->IsShortCut(Message))
        {
            Message.Result = 1;
            return;
        }
    if (TCustomForm* Form = GetParentForm(); Form && Form->IsShortCut(Message))
    {
        Message.Result = 1;
        return;
    }
    // GetKeyState is negative while a key is down, so Tab counts only without Ctrl and Alt. A
    // nonzero answer to CM_WANTSPECIALKEY means the control keeps the key for itself.
    if (Key == VK_TAB && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 &&
        Perform(CM_WANTSPECIALKEY, Key, 0) == 0)
    {
        if (TCustomForm* Form = GetParentForm())
        {
            // With Shift up the search goes forward, with Shift down backward.
            Form->SelectNext(this, GetKeyState(VK_SHIFT) >= 0, true);
            Message.Result = 1;
        }
        return;
    }
    // Enter and Escape go to the form's buttons (default and cancel) unless the control wants them.
    if ((Key == VK_RETURN || Key == VK_ESCAPE) && Perform(CM_WANTSPECIALKEY, Key, 0) == 0)
    {
        TCustomForm* Form = GetParentForm();
        // The result is set only if something on the form took the key; otherwise it goes on as a
        // normal key message.
        if (Form && Form->Perform(CM_DIALOGKEY, Key, Message.LParam) != 0)
            Message.Result = 1;
    }
}

bool TWinControl::DoKeyDown(TMessage& Message)
{
    TCustomForm* Form = GetParentForm();
    // With KeyPreview the form sees the key first and can consume it. The test against this keeps
    // the form from calling itself without end.
    if (Form && Form != this && Form->KeyPreview() && Form->DoKeyDown(Message))
        return true;
    WORD Key = static_cast<WORD>(Message.WParam);
    KeyDown(Key, KeyboardStateToShiftState());
    // A key changed by the handler is written back, so the default procedure works with the new
    // one; 0 means consumed. DoKeyUp and DoKeyPress follow the same rule.
    Message.WParam = Key;
    return Key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message)
{
    TCustomForm* Form = GetParentForm();
    if (Form && Form != this && Form->KeyPreview() && Form->DoKeyUp(Message))
        return true;
    WORD Key = static_cast<WORD>(Message.WParam);
    KeyUp(Key, KeyboardStateToShiftState());
    Message.WParam = Key;
    return Key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message)
{
    TCustomForm* Form = GetParentForm();
    if (Form && Form != this && Form->KeyPreview() && Form->DoKeyPress(Message))
        return true;
    char Key = static_cast<char>(Message.WParam);
    KeyPress(Key);
    // The cast by way of unsigned char keeps a character above 127 from being sign-extended where
    // char is signed: 0xE9 stays 0xE9.
    Message.WParam = static_cast<unsigned char>(Key);
    return Key == 0;
}

void TWinControl::WMKeyDown(TMessage& Message)
{
    if (!DoKeyDown(Message))
        DefaultHandler(Message);
}

void TWinControl::WMKeyUp(TMessage& Message)
{
    if (!DoKeyUp(Message))
        DefaultHandler(Message);
}

void TWinControl::WMChar(TMessage& Message)
{
    if (!DoKeyPress(Message))
        DefaultHandler(Message);
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
}

void TWinControl::WMMouseWheel(TMessage& Message)
{
    MouseWheelHandler(Message);
    // An unhandled wheel message goes to the default procedure, which passes it on to the parent
    // window, so that an outer control can scroll.
    if (Message.Result == 0)
        DefaultHandler(Message);
}

void TWinControl::CMEnter(TMessage&)
{
    DoEnter();
}

void TWinControl::CMExit(TMessage&)
{
    DoExit();
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TWinControl::CMShowingChanged(TMessage&)
{
    UpdateShowing();
}

void TWinControl::CMEnabledChanged(TMessage& Message)
{
    // A window disabled with the keyboard focus loses it, to no window: the keys would then reach
    // the active form as system keys only. The form takes the focus instead, when it is the active
    // window, and its keys go on reaching it (and the application's key handling).
    const HWND Focus = FHandle && !Enabled() ? GetFocus() : nullptr;
    // Found out before EnableWindow, as the focus may be gone afterwards. A focused window inside
    // this one counts too.
    const bool HadFocus = Focus && (Focus == FHandle || IsChild(FHandle, Focus));
    if (FHandle)
        EnableWindow(FHandle, Enabled());
    if (TCustomForm* Form = HadFocus ? GetParentForm() : nullptr; Form && Form != this)
    {
        Form->DefocusControl(this);
        // The form's window takes the focus only if no window has it now and the form is active,
        // so it is not taken from another window.
        if (!GetFocus() && Form->HandleAllocated() && GetActiveWindow() == Form->Handle() &&
            !Form->ComponentState().Contains(csDestroying))
            ::SetFocus(Form->Handle());
    }
    TControl::CMEnabledChanged(Message);
}

void TWinControl::CMVisibleChanged(TMessage&)
{
    // The form is told before the window is hidden, so that a hidden control does not stay its
    // focused one.
    if (!Visible())
        if (TCustomForm* Form = GetParentForm(); Form && Form != this)
            Form->DefocusControl(this);
    UpdateShowing();
}

void TWinControl::NotifyControls(UINT Msg)
{
    // A copy, because a child may change the list while it handles the message.
    const std::vector<TControl*> Children = FControls;
    for (TControl* Child : Children)
        Child->Perform(Msg, 0, 0);
}

void TWinControl::CMFontChanged(TMessage& Message)
{
    TControl::CMFontChanged(Message);
    // The children are told after the control's own handling, so they react to a parent that is
    // already up to date.
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message)
{
    TControl::CMColorChanged(Message);
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::WMContextMenu(TMessage& Message)
{
    if (Message.Result != 0)
        return;
    const int X = GET_X_LPARAM(Message.LParam);
    const int Y = GET_Y_LPARAM(Message.LParam);
    // The position (-1, -1) stands for a menu asked for by keyboard; there is no point to look up,
    // so this control handles it itself.
    if (X != -1 || Y != -1)
    {
        if (TControl* Child = ControlAtPos(ScreenToClient(TPoint(X, Y)), false))
        {
            // The child under the pointer goes first and gets the screen coordinates unchanged.
            if (Child->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam) != 0)
            {
                Message.Result = 1;
                return;
            }
        }
    }
    TControl::WMContextMenu(Message);
    // If no menu came up here, the default procedure passes the message on to the parent window.
    if (Message.Result == 0)
        DefaultHandler(Message);
}
