// A line's hit tests and mouse: the head, the clips' edges with their grab zones, bodies handed to
// the clips; the states of a press (2 a clip pressed, the container moves it; 3 left edge;
// 4 right edge; 5 the clip handles the input; 6 right button).

#include "timeline/TQELLine3.h"

#include "skin/TspSkinCustomControl.h"

#include <cmath>

// Tests one clip, and the order decides between overlapping zones: envelope points and segments
// beat the edges, edges beat the fade handles, and the body comes last. Right of the head, a null
// Item or one that is no clip gives Nothing.
int TQELLine3::HitTest(TPoint Point, TQELDrawItem3* Item)
{
    const int HeadW = HeadWidthOf();
    if (Point.x < HeadW)
        return 2;
    auto* Selection = dynamic_cast<TQELSelection3*>(Item);
    if (!Selection)
        return QELTLHit::Nothing;
    // The clip is asked in its own coordinates, without head width and band top, whereas R below
    // is shifted the other way, into container coordinates.
    const int Own = Selection->HitTest(TPoint(Point.x - HeadW, Point.y - DrawRect.top), nullptr);
    if (Own == QELTLHit::Point || Own == QELTLHit::Segment)
        return QELTLHit::LineEnvelope;
    TRect R = Selection->DrawRect;
    R.left += HeadW, R.right += HeadW, R.top += DrawRect.top, R.bottom += DrawRect.top;
    const int X = Point.x;
    auto OtherEndsAtOrRight = [&] {
        for (const auto& S : Selections)
            if (S.get() != Selection && S->DrawRect.right + HeadW >= X)
                return true;
        return false;
    };
    auto OtherStartsAtOrLeft = [&] {
        for (const auto& S : Selections)
            if (S.get() != Selection && S->DrawRect.left + HeadW <= X)
                return true;
        return false;
    };
    // For a clip drawn from 300 to 400 the left edge is grabbed at 300 to 302 and outside at 295
    // to 299, the right edge at 398 to 399 and outside at 400 to 405. The outer zones also depend
    // on where the other clips lie.
    if (R.left <= X && X < R.left + 3)
        return QELTLHit::LineLeft;
    if (R.left - 6 < X && X < R.left)
        return OtherEndsAtOrRight() ? QELTLHit::Nothing : QELTLHit::LineLeft;
    if (R.right - 3 < X && X < R.right)
        return QELTLHit::LineRight;
    if (R.right <= X && X < R.right + 6)
        return OtherStartsAtOrLeft() ? QELTLHit::Nothing : QELTLHit::LineRight;
    if (Own == QELTLHit::FadeIn || Own == QELTLHit::FadeOut)
        return QELTLHit::LineEnvelope;
    if (X >= R.left && X < R.right && Point.y >= R.top && Point.y < R.bottom)
        return QELTLHit::LineBody;
    return QELTLHit::Nothing;
}

// Finds the clip under the point and sets Index to it, or to -1. The current clip of a selected
// line is asked first and wins with any answer above LineBody. Another clip's body counts only
// where the first test found nothing, and the current clip's own body is the last resort.
int TQELLine3::FullHitTest(TPoint Point, int& Index)
{
    // Envelope hits are reported as body hits, so that callers pass the input on to the clip,
    // which handles its envelope itself.
    auto Reported = [](int Answer) { return Answer == QELTLHit::LineEnvelope ? QELTLHit::LineBody : Answer; };
    TQELSelection3* Current = Selected && SelectSelection && SelectSelection->Visible ? SelectSelection : nullptr;
    const int First = HitTest(Point, Current);
    if (Current && First > QELTLHit::LineBody)
    {
        Index = Current->Index;
        return Reported(First);
    }
    int Last = First;
    for (const auto& S : Selections)
    {
        if (S.get() == Current || !S->Enabled || !S->Visible)
            continue;
        Last = HitTest(Point, S.get());
        if (Last > QELTLHit::LineBody || (Last == QELTLHit::LineBody && First == QELTLHit::Nothing))
        {
            Index = S->Index;
            return Reported(Last);
        }
    }
    if (Current && First == QELTLHit::LineBody)
    {
        Index = Current->Index;
        return First;
    }
    Index = -1;
    return Last;
}

int TQELLine3::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!Visible)
        return -1;
    int Index = -1;
    const int Hit = FullHitTest(TPoint(X, Y), Index);
    TQELSelection3* Selection = GetSelection(Index);
    if (Hit == QELTLHit::LineBody && Selection)
    {
        ActiveIndex = Index;
        const int D = Selection->MouseDown(Button, Shift, X - HeadWidthOf(), Y - DrawRect.top);
        // The clip's refusal of the cursor cancels the press. A positive answer means that the
        // clip handles the drag itself (5); otherwise the button decides between 6 and 2.
        MouseState = !Selection->CursorAccepted ? 0 : D > 0 ? 5 : Button == mbRight ? 6 : 2;
    }
    else if ((Hit == QELTLHit::LineLeft || Hit == QELTLHit::LineRight) && Selection && CursorAccepted)
    {
        ActiveIndex = Index;
        if (Param)
        {
            // Seeds the shared positions with the clip's own, because MouseUp may write them back
            // even when the mouse never moved in between.
            Param->MoveStartPos = Selection->StartPos;
            Param->MoveEndPos = Selection->EndPos;
        }
        MouseState = Button == mbRight ? 6 : Hit == QELTLHit::LineLeft ? 3 : 4;
        Selection->BeginExternChange(MouseState == 4);
    }
    if (Hit == QELTLHit::Nothing)
        return -1;
    // A disabled line still reports the clip that was hit but starts no drag.
    if (!Enabled)
        MouseState = 0;
    return Index;
}

int TQELLine3::MouseMove(TShiftState Shift, int X, int Y, const TQELTryChangeCursor& TryChangeCursor, bool& Accept)
{
    if (!Visible || !Enabled)
        return -1;
    const int HeadW = HeadWidthOf();
    TQELSelection3* Active = GetSelection(ActiveIndex);
    switch (MouseState)
    {
    case 2:
        if (!Active)
            return -1;
        SetContainerCursor(crDefault);
        return ActiveIndex;
    case 5:
        if (Active)
            Active->MouseMove(Shift, X - HeadW, Y - DrawRect.top, TryChangeCursor, Accept);
        return ActiveIndex;
    case 3:
    case 4:
    {
        if (!Active || !Param)
            return -1;
        const double P = Ask(ipPixelToPos, X - HeadW);
        // References into the shared record: the corrections below change the record itself, which
        // MouseUp reads on release.
        double& MoveStart = Param->MoveStartPos;
        double& MoveEnd = Param->MoveEndPos;
        if (MouseState == 3)
        {
            // The moving edge goes to CorrectSuperPos as the first argument and the fixed one as
            // the second, so the two calls swap their order.
            MoveStart = P, MoveEnd = Active->EndPos;
            CorrectSuperPos(MoveStart, MoveEnd, Active, 1, Active->AlignIndex, true);
        }
        else
        {
            MoveStart = Active->StartPos, MoveEnd = P;
            CorrectSuperPos(MoveEnd, MoveStart, Active, 2, Active->AlignIndex, true);
        }
        const double Span = MoveEnd - MoveStart;
        // The clip may not become shorter than its fades, or than 1 without a larger fade limit.
        // Fades of 3.5 and 4 give a minimum of 7; if the drag leaves a span of 5, a right edge
        // with start 100 goes to 107 and a left edge with end 200 goes to 193.
        const double Fades = std::trunc(Active->FadeIn + Active->FadeOut);
        double Minimum = 0;
        if (Active->FadeEnabled && Fades > 0 && Fades > Span)
            Minimum = Fades;
        else if (Span < 1)
            Minimum = 1;
        if (Minimum > 0)
        {
            if (MouseState == 3)
                MoveStart = MoveEnd - Minimum;
            else
                MoveEnd = MoveStart + Minimum;
        }
        // In this mode the clip keeps its positions until MouseUp, and only the handler and the
        // container learn of the drag. The other mode changes the clip at every move.
        if (Param->DrawMoveRectIfSelectChange)
        {
            if (OnSelectionChangeing)
            {
                // The handler is given local values, so the clip's own fades stay as they are.
                double FI = Active->FadeIn, FO = Active->FadeOut;
                OnSelectionChangeing(Param->Owner, MouseState == 3 ? tscStart : tscEnd, this, Active, MoveStart,
                                     MoveEnd, FI, FO);
            }
            if (Param->Container)
                Param->Container->Invalidate();
        }
        else
        {
            Active->SetViewRect(MoveStart, MoveEnd, true);
            if (Active->NeedRedraw)
                RedrawMe();
        }
        return ActiveIndex;
    }
    case 0:
        break;
    // States 1 and 6 ignore movement: the press was ended by a deleted clip, or the right button
    // is down.
    default:
        return -1;
    }
    int Index = -1;
    const int Hit = FullHitTest(TPoint(X, Y), Index);
    TQELSelection3* Selection = GetSelection(Index);
    if (Hit == QELTLHit::LineBody && Selection)
    {
        Selection->MouseMove(Shift, X - HeadW, Y - DrawRect.top, TryChangeCursor, Accept);
        // Remembered for MouseDown, which begins an edge drag only after an accepted cursor.
        CursorAccepted = Accept;
        return Index;
    }
    if ((Hit == QELTLHit::LineLeft || Hit == QELTLHit::LineRight) && Selection)
    {
        if (TryChangeCursor)
            TryChangeCursor(Param ? Param->Owner : nullptr, Selection,
                            Hit == QELTLHit::LineLeft ? tccSelLeft : tccSelRight, Accept);
        CursorAccepted = Accept;
        if (Accept)
            SetContainerCursor(Hit == QELTLHit::LineLeft ? QELTLCursor::MoveLB : QELTLCursor::MoveRB);
        return Index;
    }
    SetContainerCursor(crDefault);
    return -1;
}

// Finishes the press and returns the index of the clip that was pressed, or -1. A hidden line
// returns before anything is reset.
int TQELLine3::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!Visible)
        return -1;
    const int Former = ActiveIndex;
    if (TQELSelection3* Active = GetSelection(ActiveIndex))
    {
        if (MouseState == 5)
            Active->MouseUp(Button, Shift, X - HeadWidthOf(), Y - DrawRect.top);
        else
        {
            // The dragged positions must reach the clip before the rounding below, which works on
            // the clip's own values: a left edge released at 12.7 ends at 12, one at -3.6 at -3.
            if ((MouseState == 3 || MouseState == 4) && Param && Param->DrawMoveRectIfSelectChange)
                Active->SetViewRect(Param->MoveStartPos, Param->MoveEndPos, true);
            // A released edge lands on a whole position (toward zero).
            if (MouseState == 3)
                Active->SetViewRect(std::trunc(Active->StartPos), Active->EndPos, true);
            else if (MouseState == 4)
                Active->SetViewRect(Active->StartPos, std::trunc(Active->EndPos), true);
            if (MouseState == 3 || MouseState == 4)
                Active->RedrawMe();
            if (Active->MouseState == -1)
                Active->EndExternChange();
        }
    }
    // Cleared even when no clip was pressed, so that the next MouseMove hovers again instead of
    // continuing a drag.
    ActiveIndex = -1;
    MouseState = 0;
    return Former;
}
