// The storyboard's input: selection with the mouse and the keys, hover with hints and the
// transition preview's animation, the context menu message, the wheel and dragging.

#include "catalogue/StoryBoard.h"

#include "skin/TspSkinScrollBar.h"
#include "vcl/TApplication.h"
#include "vcl/TTimer.h"
#include "vcl/VclMessages.h"
#include "win/Input.h"
#include "win/WindowMessages.h"

#include <cstdlib>

// Keeps the press point and the left button for MouseMove, which starts an automatic drag from
// them. Selecting does not depend on which button was pressed.
void StoryBoard::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (TabStop())
        SetFocus();
    FMouseDownPoint = TPoint(X, Y);
    if (Button == mbLeft)
        FMouseDownFlag = true;
    SBItemType Type = sbiNone;
    SBItem* Item = HitTest(X, Y, Type);
    // Disabled parts and the part already selected are left alone, and so is the transition of the
    // last item, which has no next item to lead to.
    if (Item && Type == sbiFrame && Item->Frame != FSelectedFrame && Item->Frame->Enabled())
    {
        Select(Item, Item->Frame, nullptr);
        if (OnSelectItem)
            OnSelectItem(this, Item, sbiFrame);
    }
    else if (Item && Type == sbiTransition && Item->Transition != FSelectedTransition && Item->Transition->Enabled() &&
             !FItems.empty() && Item != FItems.back())
    {
        Select(Item, nullptr, Item->Transition);
        if (OnSelectItem)
            OnSelectItem(this, Item, sbiTransition);
    }
    if (Item)
        Redraw(false);
    if (FDragMode == dmManual && OnMouseDown)
    {
        // An OnSelectItem handler may have changed the list, so the item is looked up again before
        // it is handed on.
        Item = HitTest(X, Y, Type);
        OnMouseDown(this, Button, Shift, X, Y, Item, Type);
    }
}

// Compares the part under the pointer with the hovered one: hint, hint timer and preview start
// afresh only when it changes, so moving within a part does not reset them. Each branch clears the
// hover pointers it does not set.
void StoryBoard::MouseMove(TShiftState Shift, int X, int Y)
{
    SBItemType Type = sbiNone;
    SBItem* Item = HitTest(X, Y, Type);
    bool Changed = false;
    if (Item && Type == sbiTransition)
    {
        SBTransition* Transition = Item->Transition;
        if (Transition != FHoverTransition)
        {
            FPhase = 0.4;
            if (!FHoverTransition)
                FSavedHint = Hint();
            FHoverTransition = Transition;
            SetHint(Transition->Enabled() ? Transition->Hint() : String());
            FAnimTimer->SetEnabled(Transition->Duration() > 0 && Transition->Type() != -1);
            Changed = true;
        }
        FHoverFrame = nullptr;
    }
    else if (Item && Type == sbiFrame)
    {
        SBFrame* Frame = Item->Frame;
        if (Frame != FHoverFrame)
        {
            if (!FHoverFrame)
                FSavedHint = Hint();
            FHoverFrame = Frame;
            SetHint(Frame->Enabled() ? Frame->Hint() : String());
            Changed = true;
        }
        FHoverTransition = nullptr;
        FAnimTimer->SetEnabled(false);
    }
    else
    {
        if (Application)
            Application->HideHint();
        if (FHoverFrame || FHoverTransition)
            SetHint(FSavedHint);
        FHoverFrame = nullptr;
        FHoverTransition = nullptr;
        FAnimTimer->SetEnabled(false);
    }
    if (Changed)
    {
        if (Application)
            Application->HideHint();
        // Off and on again, so that the pause counts from the last change of part.
        FHintTimer->SetEnabled(false);
        FHintTimer->SetInterval(Application ? static_cast<unsigned>(Application->HintPause()) : 500u);
        FHintTimer->SetEnabled(true);
    }
    Redraw(false);
    // Automatic dragging needs more than 3 pixels of travel, so that a slightly shaky click is no
    // drag: pressed at x 100, 103 is still a click and 104 starts it. In that mode OnMouseMove is
    // not sent.
    if (FMouseDownFlag && FDragMode == dmAutomatic &&
        (std::abs(X - FMouseDownPoint.x) > 3 || std::abs(Y - FMouseDownPoint.y) > 3))
        BeginDrag(true);
    else if (FDragMode == dmManual && OnMouseMove)
        OnMouseMove(this, Shift, X, Y, Item, Type);
}

void StoryBoard::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FMouseDownFlag = false;
    SBItemType Type = sbiNone;
    SBItem* Item = HitTest(X, Y, Type);
    if (FDragMode == dmManual && OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y, Item, Type);
}

void StoryBoard::OnTimer(TObject* /*Sender*/)
{
    // From 0.4 at the start of a hover, about 70 steps of 0.02 reach 1.8 in 1.75 s; each later
    // round from -0.8 takes about 130 steps, 3.25 s.
    FPhase += FPhaseStep;
    if (FPhase >= 1.8)
        FPhase = -0.8;
    Redraw(true);
}

void StoryBoard::OnHTimer(TObject* /*Sender*/)
{
    FHintTimer->SetEnabled(false);
    if (!Application)
        return;
    POINT P{};
    GetCursorPos(&P);
    Application->ActivateHint(TPoint(P.x, P.y));
}

void StoryBoard::CMHintShow(TMessage& Message)
{
    // HintData is a bare pointer with no sign of its type; a reader can tell a transition from a
    // frame through HoverTransition(). It is null when neither is hovered.
    if (auto* Info = reinterpret_cast<THintInfo*>(Message.LParam))
        Info->HintData = FHoverTransition ? static_cast<void*>(FHoverTransition) : static_cast<void*>(FHoverFrame);
    TspSkinCustomControl::CMHintShow(Message);
}

void StoryBoard::CMMouseLeave(TMessage& Message)
{
    TspSkinCustomControl::CMMouseLeave(Message);
    FHoverFrame = nullptr;
    FHoverTransition = nullptr;
    // Forgotten here, so that a press followed by leaving does not become a drag when the pointer
    // comes back.
    FMouseDownFlag = false;
    FAnimTimer->SetEnabled(false);
    FPhase = 0.4;
    Redraw(false);
}

void StoryBoard::CNKeyDown(TMessage& Message)
{
    WMChar(Message);
}

void StoryBoard::WMChar(TMessage& Message)
{
    const int Count = GetCount();
    // i runs from 0 to Count, where Count stands for the tail item; -1 means that no listed item
    // is selected. d is the step in items and m the part to land on: 0 the frame, 1 the
    // transition, 2 the neighbouring part, settled below, and -1 a key not handled here.
    int i = FSelectedItem == FTailItem.get() ? Count : IndexOfI(FSelectedItem);
    const bool OnTransition = FSelectedTransition != nullptr;
    int d = 0;
    int m = OnTransition ? 1 : 0;
    const int Cell = std::max(1, CellWidth());
    const int PerRow = std::max(1, FItemsPerRow);
    switch (static_cast<UINT>(Message.WParam))
    {
    case VK_PRIOR:
    case VK_NEXT:
        // A page is roughly the items that fit in view. With the default sizes a cell is 80 wide
        // and a row 14 + 40 + 10 + 5 = 69 high: a single row 400 wide gives 5, and a wrapped area
        // of 400 by 345 gives 138000 / 5520 = 25.
        d = FScrollType == Horizontal ? Width() / Cell
                                      : (Width() - FScrollBar->Width()) * Height() /
                                            std::max(1, Cell * (FCaptionHeight + FFrameHeight + FYBetweenItem + 5));
        if (Message.WParam == VK_PRIOR)
            d = -d;
        break;
    case VK_END:
        d = Count - 1 - i;
        break;
    case VK_HOME:
        d = -i;
        break;
    case VK_LEFT:
        d = -1, m = 2;
        break;
    case VK_RIGHT:
        d = 1, m = 2;
        break;
    case VK_UP:
        if (FScrollType == Vertical)
            d = -PerRow;
        else
            d = -1, m = 2;
        break;
    case VK_DOWN:
        if (FScrollType == Vertical)
            d = PerRow;
        else
            d = 1, m = 2;
        break;
    default:
        m = -1;
        break;
    }
    if (i + d < 0)
        d = -i;
    if (i + d > Count)
        d = Count - i;
    if (m >= 0 && i + d >= 0 && i + d <= Count)
    {
        // Frames and transitions alternate along the strip, so a side step may change the part
        // without changing the item. With ten items, Right goes from frame 3 to transition 3 (d
        // becomes 0), then to frame 4; Left goes back the same way.
        if (m == 2 && d != 0)
        {
            m = OnTransition ? 0 : 1;
            // Right from a frame to its own transition, left from a transition to its own frame.
            if ((m == 1 && d == 1) || (m == 0 && d == -1))
                d = 0;
        }
        else if (m == 2)
            m = OnTransition ? 1 : 0;
        i += d;
        // Keys do not stop on the last item's transition: forward passes on to the tail item, back
        // stops at the last frame. Right from the last frame has m = 1, d = 0 and ends at Count;
        // Left from the tail has d = -1 and ends at Count - 1.
        if (i == Count - 1 && m != 0)
        {
            m = 0;
            if (d >= 0)
                ++i;
        }
        SBItem* Item = i >= Count ? FTailItem.get() : FItems[static_cast<std::size_t>(std::max(i, 0))];
        if (m == 1)
            Select(Item, nullptr, Item->Transition);
        else
            Select(Item, Item->Frame, nullptr);
        if (!IsVisible(i))
            MakeVisible(i);
    }
    // The selection has already moved. Keys send no OnSelectItem, so this event is where a change
    // by keyboard can be noticed. A handler that sets Result keeps an unhandled key from the base
    // class.
    if (OnOnWMChar)
        OnOnWMChar(this, Message);
    if (m == -1 && Message.Result == 0)
        TspSkinCustomControl::CNKeyDown(Message);
    else
        Redraw(false);
}

void StoryBoard::WMContextMenu(TMessage& Message)
{
    if (Message.Result != 0)
        return;
    TPoint Pos(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    // (-1, -1) means that the keyboard asked for the menu; it is no screen point and is passed on
    // unconverted.
    if (Pos.x != -1 || Pos.y != -1)
        Pos = ScreenToClient(Pos);
    SBItemType Type = sbiNone;
    SBItem* Item = HitTest(Pos.x, Pos.y, Type);
    if (OnContextPopup)
        OnContextPopup(this, Pos, Item, Type);
}

void StoryBoard::MouseWheelHandler(TMessage& Message)
{
    TspSkinCustomControl::MouseWheelHandler(Message);
    if (!ScrollBarShown())
        return;
    // The high word is signed, as rolling back gives a negative value. A notch is 120 and moves
    // the bar by 10, so +240 at position 50 leads to 30.
    const int Delta = static_cast<short>(HIWORD(Message.WParam));
    FScrollBar->SetPosition(FScrollBar->Position() - Delta / 120 * 10);
}

void StoryBoard::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    // The timer scrolls the strip while the pointer rests near an edge. It has no drag source of
    // its own to report, so the source is kept below.
    FDragScrollTimer->SetEnabled(true);
    if (!OnDragOver)
        return;
    SBItemType Type = sbiNone;
    SBItem* Item = HitTest(X, Y, Type);
    FDragSource = Source;
    OnDragOver(this, Source, X, Y, State, Item, Type, Accept);
}

void StoryBoard::OnScrollTimer(TObject* /*Sender*/)
{
    POINT Screen{};
    GetCursorPos(&Screen);
    const TPoint P = ScreenToClient(TPoint(Screen.x, Screen.y));
    // Outside the control the timer ends itself; the next DragOver starts it again.
    if (P.x < 0 || P.y < 0 || P.x >= Width() || P.y >= Height())
    {
        FDragScrollTimer->SetEnabled(false);
        return;
    }
    const bool Vert = FScrollType == Vertical;
    const int Step = FScrollBar->Max() / 100;
    const int Before = FScrollBar->Position();
    // The edge zone is as wide as the gap between items: at a width of 400 and a gap of 10, x
    // below 10 scrolls back and x above 390 forward.
    if (Vert ? P.y < FYBetweenItem : P.x < FXBetweenItem)
        FScrollBar->SetPosition(Before - Step);
    else if (Vert ? P.y > Height() - FYBetweenItem : P.x > Width() - FXBetweenItem)
        FScrollBar->SetPosition(Before + Step);
    // Scrolling puts another part under a still pointer, so the handler is called as if the mouse
    // had moved. Its answer in Accept stays local and is not passed on.
    if (FScrollBar->Position() != Before && OnDragOver)
    {
        SBItemType Type = sbiNone;
        SBItem* Item = HitTest(P.x, P.y, Type);
        bool Accept = true;
        OnDragOver(this, FDragSource, P.x, P.y, dsDragMove, Item, Type, Accept);
    }
}

void StoryBoard::DoEndDrag(TObject* Target, int X, int Y)
{
    FDragScrollTimer->SetEnabled(false);
    SBItemType Type = sbiNone;
    SBItem* Item = HitTest(X, Y, Type);
    if (OnEndDrag)
        OnEndDrag(this, Target, X, Y, Item, Type);
}

void StoryBoard::DragDrop(TObject* Source, int X, int Y)
{
    SBItemType Type = sbiNone;
    SBItem* Item = HitTest(X, Y, Type);
    if (OnDragDrop)
        OnDragDrop(this, Source, X, Y, Item, Type);
}

void StoryBoard::Dispatch(TMessage& Message)
{
    switch (Message.Msg)
    {
    case WM_LBUTTONDBLCLK:
    {
        POINT Screen{};
        GetCursorPos(&Screen);
        const TPoint P = ScreenToClient(TPoint(Screen.x, Screen.y));
        SBItemType Type = sbiNone;
        SBItem* Item = HitTest(P.x, P.y, Type);
        if (OnDblClick)
            OnDblClick(this, Item, Type);
        // The message ends here and does not reach the base class.
        return;
    }
    case WM_KILLFOCUS:
        // The class library keeps its focus state from the message; the look changes with it.
        TspSkinCustomControl::Dispatch(Message);
        Redraw(false);
        return;
    case WM_ERASEBKGND:
        // Reports the background as erased, so that Windows does not clear it before each paint,
        // which would flicker.
        Message.Result = 1;
        return;
    case CM_FONTCHANGED:
        TspSkinCustomControl::Dispatch(Message);
        CMUpdate();
        return;
    default:
        TspSkinCustomControl::Dispatch(Message);
    }
}
