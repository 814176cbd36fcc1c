// The line container's hit test, presses, the mouse-operation modes, row drags and drops, height
// and head-width drags, auto-scroll, wheel, double click, context menu, keys, delayed hints,
// selection bookkeeping and the object queries.

#include "timeline/TQELLineContainer3.h"

#include "skin/TspSkinScrollBar.h"
#include "timeline/TQELScopedFlag.h"
#include "vcl/TApplication.h"
#include "vcl/TTimer.h"
#include "win/Input.h"

#include <algorithm>

namespace
{
// Together with LineOf this sorts rows by ItemType. Each helper gives null for a null row and for
// the other kind, so a call can serve directly as a condition.
TQELLineGroup3* GroupOf(TQELBaseLine3* Row)
{
    return Row && Row->ItemType == 1 ? static_cast<TQELLineGroup3*>(Row) : nullptr;
}

TQELLine3* LineOf(TQELBaseLine3* Row)
{
    return Row && Row->ItemType == 0 ? static_cast<TQELLine3*>(Row) : nullptr;
}

// Cursor slots of the container's own zones.
constexpr TCursor CursorRowHeight = 22;
constexpr TCursor CursorHeadWidth = 25;
constexpr TCursor CursorGrab = 26;
// Interval of the drag auto-scroll.
constexpr unsigned AutoScrollMs = 50;
} // namespace

// Returns 0 outside the control's inner area, 1 when the point is not on row G, 2 for a line's
// head, 3 for its clip area, 7 for the bottom edge and 8 for the head divider. A group supplies
// its own codes. The bottom edge is tested first and so wins over the group's parts and the
// divider.
int TQELLineContainer3::HitTest(int X, int Y, int G) const
{
    if (X < 2 || Y < 2 || X > Width() - 2 || Y > Height() - 2)
        return 0;
    TQELBaseLine3* Row = Item(G);
    if (!Row || !Row->Visible)
        return 1;
    const TRect& R = Row->DrawRect;
    // Right and bottom are exclusive, so of two rows meeting at Y 30 only the lower one is hit
    // there.
    if (X < R.left || X >= R.right || Y < R.top || Y >= R.bottom)
        return 1;
    // With a bottom of 60, Y 57 to 59 takes hold of the edge.
    if (FResizeLine && Y > R.bottom - 4)
        return 7;
    if (TQELLineGroup3* Group = GroupOf(Row))
        return Group->HitTest(TPoint(X, Y), nullptr);
    const int HW = FParam->HeadWidth;
    // The divider zone reaches into the clip area: a HeadWidth of 120 makes it X 113 to 123.
    if ((FParam->HeadStyle & 1) && HW - 8 < X && X < HW + 4)
        return 8;
    return X < HW ? 2 : 3;
}

// Windows sends no WM_SETCURSOR while the mouse is captured, so the message is performed by hand
// to show the cursor during a drag. The handle test keeps this from creating a window.
void TQELLineContainer3::ApplyCursorNow(TCursor Cursor)
{
    SetCursor(Cursor);
    if (HandleAllocated())
        Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle()), HTCLIENT);
}

// ---- pressing ----

void TQELLineContainer3::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A press only chooses the operation in FMode, which MouseMove and MouseUp then carry on: 1 is
    // a row drag not yet started, 2 a press the line handles itself, 3 a collapse or expand, 4 a
    // clip drag not yet started, 5 a height drag and 6 a head-width drag. 0 means idle.
    if (FUpdateCount > 0)
        return;
    // MouseMove returns while this is set, so a move arriving from within a focus change or a
    // handler cannot act on a half-prepared press.
    FInPress = true;
    FLastX = X;
    FLastY = Y;
    if (TabStop() && CanFocus())
        SetFocus();
    TQELDrawItem3* P = nullptr;
    for (int I = 0; I < ItemCount(); ++I)
    {
        TQELBaseLine3* Row = FItems[I];
        if (!Row->IsVisible())
            continue;
        const int Code = HitTest(X, Y, I);
        if (Code == 1)
            continue;
        if (Code > 1 && Code != 5)
            FPressedRow = Row;
        // FCursorAccepted holds the answer from the last hover, so an operation the application
        // refused there does not begin here.
        if (FCursorAccepted && (Code == 2 || Code == 4 || Code == 6))
        {
            // Mode 7 has no case in MouseMove, so a right press on a head never grows into a row
            // drag.
            FMode = Button == mbRight ? 7 : 1;
            FTargetIndex = I;
            P = Row;
        }
        else if (Code == 3)
        {
            TQELLine3* Line = LineOf(Row);
            FTargetIndex = I;
            const int F = Line->MouseDown(Button, Shift, X, Y);
            if (F >= 0 && Line->MouseState == 2 && FCursorAccepted)
            {
                FDragSelection = Line->GetSelection(F);
                // The landing starts at the clip's present edges, so until a step is accepted it
                // describes no movement.
                FParam->MoveStartPos = FDragSelection->StartPos;
                FParam->MoveEndPos = FDragSelection->EndPos;
                FMode = 4;
                P = FDragSelection;
            }
            else
            {
                P = Line;
                if (Line->ActiveIndex >= 0)
                {
                    FDragSelection = Line->GetSelection(F);
                    if (TQELSelection3* Active = Line->GetSelection(Line->ActiveIndex))
                    {
                        // Clip rectangles are measured from the right side of the head: with a
                        // HeadWidth of 120, X 200 is 80 in clip terms. Outside the active clip the
                        // line itself stays the pressed item.
                        const int B = X - FParam->HeadWidth;
                        if (B >= Active->DrawRect.left && B <= Active->DrawRect.right)
                            P = Active;
                    }
                }
                else
                    FDragSelection = nullptr;
                FMode = 2;
            }
        }
        else if (FCursorAccepted && Code == 7)
        {
            P = Row;
            FMode = 5;
            // MouseUp compares the height with this value, so a drag that ends at the old height
            // reports no resize.
            FPressHeight = Row->Height;
            FResized = false;
        }
        else if (FCursorAccepted && Code == 8)
        {
            P = Row;
            FMode = 6;
        }
        else if (Code == 5)
        {
            FMode = 3;
            P = Row;
            if (Row->Enabled)
                CollapseExpand(Row->GlobalIndex, !Row->Expanded);
        }
        break;
    }
    // Disabled items still reach OnItemMouseDown, but no operation starts from them.
    if (P && !P->Enabled)
        FMode = 0;
    if (ScrollBarVisible() && (FMode == 1 || FMode == 4))
    {
        // Auto-scroll shares its timer with the delayed hint. Stopping it and replacing the
        // handler also drops a hint still waiting to appear.
        FTimer->SetEnabled(false);
        FTimer->SetInterval(AutoScrollMs);
        FTimer->SetOnTimer(Bind(this, &TQELLineContainer3::OnTimer));
        FTimer->SetEnabled(true);
    }
    if (P && P->Enabled && FMode != 3 && FMode != 5)
    {
        // The pressed item is the object the operation moves: it becomes selected even with
        // MoveOnlySelectedObject, which turns away only other items asking while the operation
        // runs (else a press would undo its own selection and a click could never select).
        const TQELScopedFlag Selecting(FPressSelecting);
        P->SetSelected(true);
    }
    // Adding Left and Top turns the point into the parent's coordinates, as the other item mouse
    // events do.
    if (OnItemMouseDown)
        OnItemMouseDown(Sender(), Button, Shift, X + Left(), Y + Top(), P);
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    Invalidate();
    FInPress = false;
}

// ---- moving ----

void TQELLineContainer3::RaiseMoveDragEvents()
{
    // The handler's answer stays in FAccept, and MouseUp moves the row only if the last answer was
    // yes.
    FAccept = true;
    const int T = std::min(FTargetIndex, LastIndex());
    if (TQELLineGroup3* Group = GroupOf(FPressedRow))
    {
        if (OnMoveGroupDrag)
            OnMoveGroupDrag(Sender(), Group, GlobalIndexToGroupIndex(T), T, FAccept);
    }
    else if (TQELLine3* Line = LineOf(FPressedRow))
    {
        long InGroup = -1;
        // This turns a global index into a place within the group. With the header at 4, a target
        // of 7 gives 2, and the header itself gives 0.
        if (FSelectedGroup)
            InGroup = T - FSelectedGroup->GlobalIndex - (FSelectedGroup->GlobalIndex < T ? 1 : 0);
        if (OnMoveLineDrag)
            OnMoveLineDrag(Sender(), Line, FSelectedGroup, GlobalIndexToLineIndex(T), InGroup, T, FAccept);
    }
}

void TQELLineContainer3::MouseMove(TShiftState Shift, int X, int Y)
{
    // Windows can send a move without any movement. Dropping repeats of the last point, which
    // MouseDown also stores, keeps a still press from turning into a drag.
    if (FUpdateCount > 0 || FInPress || (X == FLastX && Y == FLastY))
        return;
    FLastX = X;
    FLastY = Y;
    bool Changed = false;
    switch (FMode)
    {
    case 5:
        ChangeSize(X, Y);
        Changed = true;
        LayoutChanged();
        break;
    case 1:
    {
        // The first real move asks the application whether the drag may start. Yes leads to mode
        // 1000. No leads to mode 8, which has no case here, so nothing more happens until the
        // release.
        FAccept = true;
        TQELBaseLine3* Row = Item(FTargetIndex);
        if (!Row)
        {
            FMode = 8;
            break;
        }
        if (GroupOf(Row) || !Row->Enabled)
        {
            if (OnStartGroupDrag && Row->Enabled)
                OnStartGroupDrag(Sender(), GroupOf(Row), FAccept);
        }
        else if (OnStartLineDrag)
            OnStartLineDrag(Sender(), LineOf(Row), FAccept);
        FMode = FAccept && Row->Enabled ? 1000 : 8;
        if (FMode != 1000)
            break;
        // The move that starts the drag is also handled as its first step.
        [[fallthrough]];
    }
    case 1000:
    {
        Changed = MoveLineTarget(X, Y);
        ApplyCursorNow(CursorGrab);
        // SelectGroupHeader stands on the left so that it runs even when Changed is already true;
        // the other way round, short-circuiting would skip it. It also needs the FTargetIndex that
        // MoveLineTarget has just updated.
        Changed = SelectGroupHeader(FTargetIndex, X, Y) || Changed;
        if (Changed)
            RaiseMoveDragEvents();
        break;
    }
    case 4:
    {
        FAccept = true;
        if (OnStartSelDrag)
            OnStartSelDrag(Sender(), LineOf(Item(FTargetIndex)), FDragSelection, FAccept);
        if (!FAccept || !FDragSelection)
        {
            FMode = 8;
            break;
        }
        ApplyCursorNow(CursorGrab);
        const double T = Ask(ipPixelToPos, X - FParam->HeadWidth);
        // These offsets are fixed once, at the start, and SendOnMoveSelection subtracts them on
        // every step so the clip keeps its place under the pointer.
        FStartOffset = T - FDragSelection->StartPos;
        FEndOffset = T - FDragSelection->EndPos;
        // Since X now equals FLastDragX, the pass through the next case makes a step only if the
        // pointer has already left the target row.
        FLastDragX = X;
        FMode = 1001;
        [[fallthrough]];
    }
    case 1001:
        if (FDragSelection)
        {
            const bool Moved = MoveLineTarget(X, Y);
            Changed = Moved || X != FLastDragX;
            FLastDragX = X;
            FTargetIndex = std::min(FTargetIndex, LastIndex());
            // Over a group row no step is made, so the last landing and its verdict stay in force.
            if (LineOf(Item(FTargetIndex)) && Changed)
            {
                FAccept = true;
                SendOnMoveSelection();
            }
        }
        break;
    case 6:
        SetLineHeadWidth(X);
        break;
    case 2:
        if (FPressedRow)
            FPressedRow->MouseMove(Shift, X, Y, OnTryChangeCursor, FCursorAccepted);
        break;
    case 0:
        HoverMove(Shift, X, Y);
        break;
    default:
        break;
    }
    if (Changed)
        Invalidate();
    TspSkinCustomControl::MouseMove(Shift, X, Y);
}

void TQELLineContainer3::HoverMove(TShiftState Shift, int X, int Y)
{
    // Each hover starts from acceptance and lets the handlers withdraw it. The result outlasts the
    // call, because the next MouseDown reads it.
    FCursorAccepted = true;
    TQELDrawItem3* Hover = nullptr;
    if (FItems.empty())
        SetCursor(crDefault);
    else
    {
        int Code = 1;
        for (int I = 0; I < ItemCount(); ++I)
        {
            TQELBaseLine3* Row = FItems[I];
            if (!Row->IsVisible() || (LineOf(Row) && !Row->Expanded))
                continue;
            Code = HitTest(X, Y, I);
            if (Code == 1)
                continue;
            switch (Code)
            {
            case 8:
                // The handler is asked before the cursor changes. A refusal leaves the cursor as
                // it is and also blocks the press that would start this operation.
                if (OnTryChangeCursor)
                    OnTryChangeCursor(Sender(), Row, tccHeadWidth, FCursorAccepted);
                if (FCursorAccepted)
                    SetCursor(CursorHeadWidth);
                break;
            case 7:
                if (OnTryChangeCursor)
                    OnTryChangeCursor(Sender(), Row, GroupOf(Row) ? tccGroupHeight : tccLineHeight, FCursorAccepted);
                if (FCursorAccepted)
                    SetCursor(CursorRowHeight);
                break;
            case 3:
            {
                TQELLine3* Line = LineOf(Row);
                // The line answers with the index of the clip under the pointer, or a negative
                // number, in which case the line itself is the hovered item.
                const int F = Line->MouseMove(Shift, X, Y, OnTryChangeCursor, FCursorAccepted);
                TQELSelection3* Clip = F >= 0 ? Line->GetSelection(F) : nullptr;
                Hover = Clip ? static_cast<TQELDrawItem3*>(Clip) : Line;
                break;
            }
            default:
                SetCursor(crDefault);
                break;
            }
            if (Code != 0 && Code != 3)
                Hover = Row;
            break;
        }
        if (Code == 0 || Code == 1)
        {
            SetCursor(crDefault);
            Hover = nullptr;
        }
    }
    // Only a change of item restarts the hint delay, so moving about within one clip does not keep
    // postponing its hint.
    if (Hover != FHintItem)
    {
        FHintItem = Hover;
        Application->CancelHint();
        if (Hover && Hover->Enabled && Hover->ShowHint && !Hover->Hint.empty())
        {
            SetHint(Hover->Hint);
            FTimer->SetEnabled(false);
            // A TTimer with an interval of 0 does not fire, so the pause is at least 1.
            FTimer->SetInterval(static_cast<unsigned>(std::max(Application->HintPause(), 1)));
            FTimer->SetOnTimer(Bind(this, &TQELLineContainer3::OnHTimer));
            FTimer->SetEnabled(true);
        }
        else
            SetHint("");
    }
    // This comes last so that it overrides any cursor the loop chose for a disabled item.
    if (Hover && !Hover->Enabled)
        SetCursor(crDefault);
    if (OnItemMouseMove)
        OnItemMouseMove(Sender(), Shift, X + Left(), Y + Top(), Hover);
}

// ---- target tracking and row drops ----

bool TQELLineContainer3::MoveLineTarget(int X, int Y)
{
    (void)X;
    // Moves the target one acceptable row towards the pointer per call, so a fast pointer is
    // caught up with over several moves or timer ticks. The result says that the pointer was
    // outside the target row, even if no other row could be taken.
    const int T = std::min(FTargetIndex, LastIndex());
    if (T < 0)
        return false;
    const TRect& R = FItems[T]->DrawRect;
    int G = T;
    bool Tried = false;
    auto Acceptable = [this](int I) {
        TQELBaseLine3* Row = FItems[I];
        // A line whose Expanded is false is passed over. From target 3 with row 2 such a line,
        // moving up reaches row 1.
        return Row->Visible && (GroupOf(Row) || Row->Expanded);
    };
    if (Y < R.top)
    {
        Tried = true;
        bool Found = false;
        for (int K = 0; K < T; ++K)
            if (Acceptable(--G))
            {
                Found = true;
                break;
            }
        // The search has walked G to the top by now, so the old target is put back.
        if (!Found)
            G = T;
    }
    else if (Y > R.bottom)
    {
        Tried = true;
        bool Found = false;
        for (int K = T; K < LastIndex(); ++K)
            if (Acceptable(++G))
            {
                Found = true;
                break;
            }
        if (!Found)
            G = T;
    }
    FTargetIndex = std::max(G, 0);
    return Tried;
}

// Tracks the group a dragged line would join, with its header highlighted, and returns whether
// that changed. GetMoveParametr later reads FSelectedGroup to choose between a move into a group
// and a move outside one.
bool TQELLineContainer3::SelectGroupHeader(int G, int X, int Y)
{
    if (GroupOf(FPressedRow))
        return false;
    TQELBaseLine3* Row = Item(G);
    TQELLineGroup3* AsGroup = GroupOf(Row);
    // A group row counts only with the pointer on its head or box. Elsewhere on it, or with no row
    // at all, the highlight goes and the line would land outside groups.
    if (!Row || (AsGroup && AsGroup->HitTest(TPoint(X, Y), nullptr) != TQELLineGroup3::HitHead &&
                 AsGroup->HitTest(TPoint(X, Y), nullptr) != TQELLineGroup3::HitBox))
    {
        const bool Had = FSelectedGroup != nullptr;
        if (FSelectedGroup)
            FSelectedGroup->SelectHeader(false);
        FSelectedGroup = nullptr;
        return Had;
    }
    // Over a line the candidate is that line's own group, which is null for an ungrouped line.
    TQELLineGroup3* Target = AsGroup ? AsGroup : (LineOf(Row) ? LineOf(Row)->Group : nullptr);
    if (Target == FSelectedGroup)
        return false;
    if (FSelectedGroup)
        FSelectedGroup->SelectHeader(false);
    FSelectedGroup = Target;
    if (Target)
        Target->SelectHeader(true);
    return true;
}

// Turns the tracked target into arguments for MoveGroup or MoveLine. Only a result of 1 fills them
// in for use; 0 and -1 both make MoveElement leave everything in place.
int TQELLineContainer3::GetMoveParametr(int& GroupPosition, int& Target, int& Kind)
{
    bool Limited = false;
    int T = FTargetIndex;
    if (T > LastIndex())
    {
        T = LastIndex();
        Limited = true;
    }
    TQELBaseLine3* Row = Item(T);
    if (TQELLineGroup3* Dragged = GroupOf(FPressedRow))
    {
        Kind = 5;
        int Position;
        if (GroupOf(Row))
            Position = Row->GlobalIndex;
        else if (TQELLine3* Line = LineOf(Row))
        {
            // Dropping a group on one of its own lines, or on a line of the group right after it,
            // would not change the order.
            if (Line->Group == Dragged)
                return -1;
            if (Line->Group && Line->Group->Index == Dragged->Index + 1)
                return 0;
            // A group cannot land among another group's lines, so the position becomes that
            // group's header.
            Position = Line->Group ? Line->Group->GlobalIndex : T;
        }
        else
            return -1;
        if (Position == Dragged->GlobalIndex)
            return -1;
        // A downward move passes a position one lower: from 2 to 8 hands over 7. A target beyond
        // the last row was already cut to the last index and is not lowered again.
        if (Dragged->GlobalIndex < Position && !Limited)
            --Position;
        GroupPosition = -1;
        Target = Position;
        return 1;
    }
    if (!LineOf(FPressedRow))
        return -1;
    if (FSelectedGroup)
    {
        Kind = 6;
        GroupPosition = FSelectedGroup->GlobalIndex;
        // On the header the line goes first in the group. In a group that is not expanded it goes
        // last: header 4 with 3 lines gives 8. Otherwise it takes the target row's place.
        if (T == GroupPosition)
            Target = GroupPosition + 1;
        else if (!FSelectedGroup->Expanded)
            Target = GroupPosition + FSelectedGroup->LineCount + 1;
        else
            Target = T;
    }
    else
    {
        Kind = 7;
        GroupPosition = -1;
        Target = T;
    }
    return 1;
}

void TQELLineContainer3::MoveElement()
{
    BeginUpdate();
    int GroupPosition = -1, Target = 0, Kind = 0;
    if (GetMoveParametr(GroupPosition, Target, Kind) == 1)
    {
        const int SavedMode = FMode;
        // Mode 9 has no case in MouseMove, so a move that arrives while the row changes place does
        // nothing.
        FMode = 9;
        if (TQELLineGroup3* Group = GroupOf(FPressedRow))
        {
            // The old places are read before the move, because afterwards the row no longer holds
            // them and the event has to report them.
            const int OldIndex = Group->Index;
            const int OldGlobal = Group->GlobalIndex;
            MoveGroup(Group, Target);
            if (OnEndGroupDrag)
                OnEndGroupDrag(Sender(), Group, OldIndex, OldGlobal);
        }
        else if (TQELLine3* Line = LineOf(FPressedRow))
        {
            TQELLineGroup3* OldGroup = Line->Group;
            const int OldInGroup = Line->GetIndexInGroup();
            TQELLineGroup3* NewGroup = GroupOf(Item(GroupPosition));
            // Target is a global index while MoveLine takes a place within the group: header 4 and
            // target 5 give 0, the first place.
            const int Position = NewGroup ? Target - GroupPosition - 1 : Target;
            MoveLine(Line, NewGroup, Position);
            if (OnEndLineDrag)
                OnEndLineDrag(Sender(), Line, OldGroup, OldInGroup);
        }
        FMode = SavedMode;
    }
    EndUpdate();
}

// ---- height drags ----

void TQELLineContainer3::ChangeSize(int X, int Y)
{
    (void)X;
    TQELBaseLine3* Row = FPressedRow;
    if (!Row)
        return;
    // The minimum is applied before the event, so the handler is offered a valid height, and again
    // after it, in case the handler lowered it.
    const int Minimum = GroupOf(Row) ? FParam->GroupHeight : FParam->LineHeight;
    const TRect R = Row->DrawRect;
    if (Y < R.top + Minimum)
        Y = R.top + Minimum;
    long H = Y - R.top;
    FResized = true;
    if (OnLineResizeing)
        OnLineResizeing(Sender(), Row, H);
    H = std::max<long>(H, Minimum);
    Row->SetDrawRect(TRect(R.left, R.top, R.right, R.top + static_cast<int>(H)), false);
    SetFixedHeight();
    // R still holds the old rectangle, so the rows below move by the change in the bottom edge:
    // from 60 to 75 shifts them by 15.
    ChangePosY(Row->GlobalIndex + 1, LastIndex(), Row->DrawRect.bottom - R.bottom, false);
    RedrawContainer(true);
}

// ---- releasing ----

void TQELLineContainer3::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FUpdateCount > 0)
        return;
    // No real point matches -1, so the next move is handled even if the pointer has not moved
    // since the release.
    FLastX = -1;
    FLastY = -1;
    FTimer->SetEnabled(false);
    SetMouseCapture(false);
    if (FMode == 1000 && FAccept)
    {
        // Only the highlight is removed here. FSelectedGroup itself must last through MoveElement,
        // which reads it to decide where the line goes.
        if (FSelectedGroup)
            FSelectedGroup->SelectHeader(false);
        MoveElement();
        FSelectedGroup = nullptr;
        SetCursor(crDefault);
    }
    else if (FMode == 1001 && FDragSelection)
    {
        TQELLine3* Pressed = LineOf(FPressedRow);
        if (FAccept)
        {
            // The pressed line finishes its own mouse state before the drop, which may take the
            // clip away from it.
            if (Pressed)
                Pressed->MouseUp(Button, Shift, X, Y);
            DropSelection();
        }
        else if (Pressed)
        {
            // After a refused drag the line's MouseUp is not called, so its press state is reset
            // by hand.
            Pressed->ActiveIndex = -1;
            Pressed->MouseState = 0;
        }
        SetCursor(crDefault);
    }
    else if ((FMode == 4 || FMode == 2) && FPressedRow)
        FPressedRow->MouseUp(Button, Shift, X, Y);
    // The object is looked up after the drop, so the handler gets what now lies under the pointer.
    if (OnItemMouseUp)
        OnItemMouseUp(Sender(), Button, Shift, X + Left(), Y + Top(), GetObjectByCoordinate(X, Y));
    // A row whose height a drag changed is reported whether or not the application listens to
    // OnMouseUp.
    if (FResized && FPressedRow && FPressedRow->Height != FPressHeight && OnLineResize)
        OnLineResize(Sender(), FPressedRow, FPressedRow->Height);
    FResized = false;
    FDragSelection = nullptr;
    if (FSelectedGroup)
        FSelectedGroup->SelectHeader(false);
    FSelectedGroup = nullptr;
    // The mode is cleared only after the events above. Until then SelectItemInContainer treats the
    // operation as running and may turn away a selection made from a handler.
    FMode = 0;
    FBoundMarkers->Clear();
    FParam->MoveStartPos = -1.0;
    FParam->MoveEndPos = -1.0;
    Invalidate();
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- timer: auto-scroll and delayed hints ----

void TQELLineContainer3::OnTimer(TObject*)
{
    // A timer tick carries no coordinates and a resting pointer sends no moves, so the position is
    // read from the system.
    POINT Screen{};
    GetCursorPos(&Screen);
    const TPoint P = ScreenToClient(TPoint(Screen.x, Screen.y));
    int F = 0;
    // F is the bottom of the last fixed row, the line above which the pointer starts scrolling up.
    if (FFixedCount > 0 && !FItems.empty())
        F = FItems[std::min(FFixedCount, ItemCount()) - 1]->DrawRect.bottom;
    // Upward scrolling starts only for a row, or a clip on a row, below the fixed ones. During a
    // clip drag the clip's own line decides, not the pressed row.
    bool ScrolledRowDragged = FPressedRow && FPressedRow->GlobalIndex >= FFixedCount;
    if ((FMode == 4 || FMode == 1001) && FDragSelection && FDragSelection->Line)
        ScrolledRowDragged = FDragSelection->Line->GlobalIndex >= FFixedCount;
    bool Moved = false;
    if (P.y < F && ScrolledRowDragged)
    {
        SetScrollBarPosition(ScrollBarPosition() - FVScrollBar->SmallChange());
        // Scrolling moves the rows under a still pointer, so the target has to be worked out
        // again. The same follows a downward scroll.
        Moved = MoveLineTarget(P.x, P.y);
    }
    else if (P.y > Height() && ScrollBarVisible())
    {
        SetScrollBarPosition(ScrollBarPosition() + FVScrollBar->SmallChange());
        Moved = MoveLineTarget(P.x, P.y);
    }
    if (!Moved)
        return;
    FAccept = true;
    if (FDragSelection && (FMode == 4 || FMode == 1001))
    {
        if (TQELLine3* Line = LineOf(Item(std::min(FTargetIndex, LastIndex()))))
        {
            if (Line->Enabled)
            {
                // The drag step is repeated for the new target row although X has not changed, so
                // the landing follows the scroll.
                FAccept = true;
                SendOnMoveSelection();
            }
            else
                FAccept = false;
        }
        Invalidate();
    }
    else if (FMode == 1000)
        RaiseMoveDragEvents();
}

void TQELLineContainer3::OnHTimer(TObject*)
{
    // The timer repeats, so it is stopped first and the hint appears once.
    FTimer->SetEnabled(false);
    POINT Screen{};
    GetCursorPos(&Screen);
    Application->ActivateHint(TPoint(Screen.x, Screen.y));
}

// ---- wheel, double click, context menu, keys, hints ----

void TQELLineContainer3::MouseWheelHandler(TMessage& Message)
{
    TspSkinCustomControl::MouseWheelHandler(Message);
    if (!ScrollBarVisible())
        return;
    // The high word is signed, so turning the wheel back gives a negative Delta. One notch of 120
    // moves the position by 10, and a partial turn of 30 moves it by 2.
    const int Delta = static_cast<short>(HIWORD(Message.WParam));
    SetScrollBarPosition(ScrollBarPosition() - static_cast<int>(10.0 * Delta / 120.0));
}

void TQELLineContainer3::DblClickMessage(int X, int Y)
{
    if (FUpdateCount > 0)
        return;
    TQELDrawItem3* ItemHit = nullptr;
    int Code = 0;
    for (int I = 0; I < ItemCount(); ++I)
    {
        TQELBaseLine3* Row = FItems[I];
        if (!Row->IsVisible())
            continue;
        Code = HitTest(X, Y, I);
        if (Code == 0 || Code == 1)
            continue;
        if (Code == 3)
        {
            // In the clip area the line takes over completely: neither FMode nor OnDblClick is
            // touched here.
            LineOf(Row)->DblClick(TPoint(X, Y));
            return;
        }
        ItemHit = Row;
        break;
    }
    // Param is 1 for code 2 and 0 otherwise. Code 5 neither selects nor reports, and a double
    // click on no row still raises the event with a null item.
    const int Param = Code == 2 ? 1 : 0;
    if (ItemHit && Code != 5)
        ItemHit->SetSelected(true);
    FMode = 0;
    if (FParam->OnDblClick && Code != 5)
        FParam->OnDblClick(Sender(), ItemHit, Param);
}

void TQELLineContainer3::ContextMenuMessage(TMessage& Message)
{
    // A nonzero Result marks the message as already handled, so no second menu request is raised.
    if (Message.Result != 0)
        return;
    TPoint P(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)) + Top());
    if (P.x != -1 || P.y != -1)
        P = ScreenToClient(P);
    if (OnContainerContextPopup)
        OnContainerContextPopup(this, P);
}

void TQELLineContainer3::CNKeyDown(TMessage& Message)
{
    // The handler sees the key first and can keep it from the inherited handling by setting a
    // nonzero Result.
    if (OnWMChar)
        OnWMChar(Sender(), Message);
    if (Message.Result == 0)
        TspSkinCustomControl::CNKeyDown(Message);
}

void TQELLineContainer3::CMHintShow(TMessage& Message)
{
    if (auto* Info = reinterpret_cast<THintInfo*>(Message.LParam))
    {
        // The hint is shown on behalf of the Owner when that is a control, and the hovered item
        // travels along in HintData.
        Info->HintControl = dynamic_cast<TControl*>(FParam->Owner);
        Info->HintData = FHintItem;
    }
    TspSkinCustomControl::CMHintShow(Message);
}

void TQELLineContainer3::WndProc(TMessage& Message)
{
    switch (Message.Msg)
    {
    // Double clicks and menu requests end here and do not reach the inherited WndProc.
    case WM_LBUTTONDBLCLK:
        DblClickMessage(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)));
        return;
    case WM_CONTEXTMENU:
        ContextMenuMessage(Message);
        return;
    default:
        TspSkinCustomControl::WndProc(Message);
    }
}

void TQELLineContainer3::DragDrop(TObject* Source, int X, int Y)
{
    if (OnDragDrop)
        OnDragDrop(Sender(), Source, X + Left(), Y + Top());
}

void TQELLineContainer3::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    Accept = false;
    if (OnDragOver)
    {
        // With a handler the answer starts as yes, so it only has to refuse; without one a drag
        // over the control is refused.
        Accept = true;
        OnDragOver(Sender(), Source, X + Left(), Y + Top(), State, Accept);
    }
}

void TQELLineContainer3::DoEndDrag(TObject* Target, int X, int Y)
{
    if (OnEndDrag)
        OnEndDrag(Sender(), Target, X + Left(), Y + Top());
}

// ---- selection bookkeeping ----

void TQELLineContainer3::SelectItemInContainer(TObject*, TQELDrawItem3* ItemIn)
{
    // While an operation runs with this option set, another item's request to be selected is
    // undone at once. FPressSelecting lets the pressed item through.
    if (FMoveOnlySelectedObject && FMode != 0 && !FPressSelecting)
    {
        if (ItemIn)
            ItemIn->SetSelected(false);
        return;
    }
    auto* Clip = dynamic_cast<TQELSelection3*>(ItemIn);
    // Null means that nothing is to be selected: the old clip and the active row both lose their
    // selection, and the event reports null.
    if (!ItemIn || Clip)
    {
        if (FSelectSelection && FSelectSelection != Clip)
            FSelectSelection->SetSelected(false);
        if (Clip)
        {
            if (TQELLine3* Line = Clip->Line)
            {
                Line->SelectSelection = Clip;
                if (!Line->Selected)
                {
                    // The field is emptied first so that selecting the line finds no earlier clip
                    // to deselect. The new clip is stored right after.
                    FSelectSelection = nullptr;
                    Line->SetSelected(true);
                }
            }
        }
        else if (FActiveRow)
            FActiveRow->SetSelected(false);
        FSelectSelection = Clip;
        if (OnSelectItem)
            OnSelectItem(Sender(), ItemIn);
        return;
    }
    auto* Row = dynamic_cast<TQELBaseLine3*>(ItemIn);
    if (!Row || Row == FActiveRow)
        return;
    // The clip is remembered before the clearing below. It is restored only if it belongs to the
    // row now becoming active, so a clip on another row does not stay selected.
    TQELSelection3* Saved = FSelectSelection;
    if (FActiveRow)
        FActiveRow->SetSelected(false);
    if (FSelectSelection)
        FSelectSelection->SetSelected(false);
    FActiveRow = Row;
    FSelectSelection = nullptr;
    if (OnSelectItem)
        OnSelectItem(Sender(), Row);
    if (Saved && Saved->Line == Row)
        FSelectSelection = Saved;
    // A line that becomes active brings back its own remembered clip if that is not selected at
    // the moment.
    if (TQELLine3* Line = LineOf(Row); Line && Line->SelectSelection && !Line->SelectSelection->Selected)
        Line->SelectSelection->SetSelected(true);
}

void TQELLineContainer3::DeleteSelectionInLine(TQELSelection3* Selection)
{
    // Clears the container's pointers to a clip that leaves its line. A drag of the selected clip
    // falls back to mode 2, so a later MouseUp does not try to drop it.
    if (Selection == FSelectSelection)
    {
        FSelectSelection = nullptr;
        if (FMode == 4 || FMode == 1001)
            FMode = 2;
    }
    if (Selection == FDragSelection)
        FDragSelection = nullptr;
    if (FHintItem == Selection)
        FHintItem = nullptr;
}

// ---- object queries ----

TQELDrawItem3* TQELLineContainer3::GetObjectByCoordinate(int X, int Y) const
{
    // Returns the first visible row at Y, or a clip on it. The edges are inclusive here, unlike in
    // HitTest, so at a shared border the earlier row wins.
    for (TQELBaseLine3* Row : FItems)
    {
        if (!Row->Visible || Y < Row->DrawRect.top || Y > Row->DrawRect.bottom)
            continue;
        TQELLine3* Line = LineOf(Row);
        if (!Line || X < FParam->HeadWidth)
            return Row;
        const int B = X - FParam->HeadWidth;
        TQELSelection3* Current = Line->SelectSelection;
        // Where clips overlap, the selected clip of a selected line is preferred, so it is tested
        // before the others and skipped in the loop below.
        if (Line->Selected && Current && Current->DrawRect.left <= B && B <= Current->DrawRect.right)
            return Current;
        for (const auto& Clip : Line->Selections)
        {
            if (Line->Selected && Clip.get() == Current)
                continue;
            if (Clip->DrawRect.left <= B && B <= Clip->DrawRect.right)
                return Clip.get();
        }
        return Line;
    }
    return nullptr;
}

// Appends whatever lies under the point without emptying List first: 0 marks a line, 1 another
// row, 2 a clip, 5 an envelope segment and 6 an envelope point. Rows are not cut off at the first
// hit, so a point on a shared border lists both.
void TQELLineContainer3::GetOjectsListByCoordinate(int X, int Y, std::vector<TQELObjectEntry>& List) const
{
    for (TQELBaseLine3* Row : FItems)
    {
        if (!Row->Visible || Y < Row->DrawRect.top || Y > Row->DrawRect.bottom)
            continue;
        TQELLine3* Line = LineOf(Row);
        List.push_back({Row, Line ? 0 : 1});
        if (!Line || X < FParam->HeadWidth)
            continue;
        const int B = X - FParam->HeadWidth;
        TQELSelection3* Current = Line->SelectSelection;
        // The line's remembered clip is listed ahead of the others, here even when the line is not
        // selected.
        if (Current && Current->DrawRect.left <= B && B <= Current->DrawRect.right)
            GetOjectsListByCoordinateInSelection(X, Y, List, Current);
        for (const auto& Clip : Line->Selections)
            if (Clip.get() != Current && Clip->DrawRect.left <= B && B <= Clip->DrawRect.right)
                GetOjectsListByCoordinateInSelection(X, Y, List, Clip.get());
    }
}

void TQELLineContainer3::GetOjectsListByCoordinateInSelection(int X, int Y, std::vector<TQELObjectEntry>& List,
                                                              TQELSelection3* Selection) const
{
    List.push_back({Selection, 2});
    // Envelopes are tested in the clip's painted area. With a HeadWidth of 120 and a PaintRect
    // left of 50, X 300 becomes 130; with the line's top at 60 and a PaintRect top of 4, Y 90
    // becomes 26.
    const int Px = X - FParam->HeadWidth - Selection->PaintRect.left;
    const int Py = Y - (Selection->Line ? Selection->Line->DrawRect.top : 0) - Selection->PaintRect.top;
    for (const auto& Envelope : Selection->Envelopes)
    {
        // An envelope hit on neither a point nor a segment is left out, though its clip is already
        // in the list.
        const int Hit = Envelope->HitTest(Px, Py);
        if (Hit == QELTLHit::Point)
            List.push_back({Envelope.get(), 6});
        else if (Hit == QELTLHit::Segment)
            List.push_back({Envelope.get(), 5});
    }
}
