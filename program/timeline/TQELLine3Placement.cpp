// A line's overlap rule: where a moved or resized clip may go (CorrectSuperPos, ExistFreeSpace),
// the reorder of spInsertAndMove (GetInsertSelectionIndex, SeparateContinualSelection) and the
// pixel placement that pushes neighbours aside (MoveSelection).

#include "timeline/TQELLine3.h"

#include <cmath>

// Corrects a proposed range in place: bounds first, then alignment, then neighbours. Type 3 moves
// the whole clip and may be refused; the other types adjust a single end against the neighbours
// and return true. After a refusal First and Second can already hold shifted values.
bool TQELLine3::CorrectSuperPos(double& First, double& Second, TQELSelection3* Selection, short Type, int AlignIndex,
                                bool Flag)
{
    const double MinPos = Ask(ipScaleValue, 4), MaxPos = Ask(ipScaleValue, 5);
    // Without Param both bounds apply.
    const bool UseL = !Param || Param->UseLBoundWhenMoveSelection;
    const bool UseR = !Param || Param->UseRBoundWhenMoveSelection;
    // A moved clip keeps its length: it is measured before the bounds touch either end.
    const double Len = Second - First;
    if (Type == 3)
    {
        if (UseL && First < MinPos)
            First = MinPos, Second = First + Len;
        else if (UseR && Second > MaxPos)
            Second = MaxPos, First = Second - Len;
    }
    else
    {
        if (UseL && First < MinPos)
            First = MinPos;
        if (UseR && Second > MaxPos)
            Second = MaxPos;
    }
    // Alignment runs after the first bounds check and may move the range again, which is why a
    // moved clip is checked against the bounds once more below.
    if (Ask(ipCommand, 7) > 0 && AlignIndex >= 0 && Param && Param->CheckAlign)
        Param->CheckAlign(First, Second, AlignIndex, Type, Flag, Selection);
    // Clips may overlap in this mode, so neighbours are not looked at.
    if (Superposition == spInsertIn)
        return true;
    if (Type == 3)
    {
        if (UseL && First < MinPos)
            First = MinPos, Second = First + Len;
        else if (UseR && Second > MaxPos)
        {
            Second = MaxPos;
            First = Second - Len;
            // The left bound wins for a clip longer than the scale: with a scale of 0 to 100 and a
            // length of 120 the range becomes -20 to 100, then 0 to 120.
            if (First < MinPos)
                First = MinPos, Second = First + Len;
        }
        if (!ExistFreeSpace(First, Second, Selection))
            return false;
        // ExistFreeSpace may have pushed the range past a bound, so both are tested again. A range
        // that starts at MinPos passes, which admits the overlong clip from above.
        if (UseR && Second > MaxPos && First > MinPos)
            return false;
        if (UseL && First < MinPos)
            return false;
        return true;
    }
    for (const auto& Other : Selections)
    {
        if (Other.get() == Selection)
            continue;
        const double S = Other->StartPos, E = Other->EndPos;
        if (Type == 1)
        {
            // First jumps behind a neighbour that it lies in or that the range covers: First 15
            // with a neighbour at 10 to 20 becomes 20. Later clips in the list are tested against
            // the corrected value.
            if ((S <= First && First < E) || (First <= S && Second > E))
                First = E;
        }
        else if ((S < First && First <= E) || (Second < S && First >= E))
            First = S;
    }
    return true;
}

// Finds room by moving the range at most once, keeping its length. Touching ends do not collide. A
// range 12 to 22 against a clip at 10 to 20 becomes 20 to 30; if another clip lies at 25 to 35,
// the second scan fails.
bool TQELLine3::ExistFreeSpace(double& Start, double& End, TQELSelection3* Selection)
{
    const double Len = End - Start;
    bool Moved = false;
    for (size_t I = 0; I < Selections.size(); ++I)
    {
        const TQELSelection3* Other = Selections[I].get();
        if (Other == Selection)
            continue;
        const double S = Other->StartPos, E = Other->EndPos;
        const bool Behind = (S < Start && Start < E) || (Start <= S && End >= E);
        const bool Before = !Behind && S < End && End < E;
        if (!Behind && !Before)
            continue;
        // A second collision means the gap next to the first neighbour is too small. This also
        // ends the rescanning, since the loop can restart only once.
        if (Moved)
            return false;
        Moved = true;
        if (Behind)
            Start = E, End = Start + Len;
        else
            End = S, Start = End - Len;
        // The loop's increment wraps this value to 0. Clips already passed must be tested again
        // because the range has moved.
        I = static_cast<size_t>(-1); // scan again from the first clip
    }
    return true;
}

// Gives the code that SeparateContinualSelection takes: the 1-based place of the clip under X,
// negative when that clip starts before the dragged one. Hitting the third clip gives 3 or -3;
// counting from 1 keeps 0 free for "no clip" and lets the first clip carry a sign.
int TQELLine3::GetInsertSelectionIndex(int X, TQELSelection3* Selection)
{
    if (!Selection)
        return 0;
    const double Pos = Ask(ipPixelToPos, X - HeadWidthOf());
    for (int I = 0; I < GetSelectionCount(); ++I)
    {
        const TQELSelection3* S = Selections[static_cast<size_t>(I)].get();
        if (S->StartPos <= Pos && Pos <= S->EndPos)
            return S->StartPos >= Selection->StartPos ? I + 1 : -(I + 1);
    }
    return Selection->Index + 1;
}

void TQELLine3::SeparateContinualSelection(int Code, TQELSelection3* Selection, double Start, double End)
{
    if (!Selection || Code == 0 || std::abs(Code) > GetSelectionCount())
        return;
    // Length, target ends and clip start are copied first, because the loop below moves the target
    // too.
    const double Len = Selection->EndPos - Selection->StartPos;
    TQELSelection3* Target = Selections[static_cast<size_t>(std::abs(Code) - 1)].get();
    const double TStart = Target->StartPos, TEnd = Target->EndPos;
    const double ClipStart = Selection->StartPos;
    const bool Ok = TStart <= End && TEnd >= Start;
    if (!Ok)
    {
        // The neighbours stay where they are when the drop does not reach the target.
        Selection->SetViewRect(Start, End, true);
        return;
    }
    for (const auto& Other : Selections)
    {
        TQELSelection3* S = Other.get();
        if (S == Selection)
            continue;
        // The clips from the dragged one up to the target close the gap it leaves. With clips at
        // 0-10, 10-30 and 30-45 and the first dropped on the third, the others go to 0-20 and
        // 20-35 and the dragged one to 35-45.
        if (Code > 0 && S->StartPos >= ClipStart && S->EndPos <= TEnd)
            S->SetViewRect(S->StartPos - Len, S->EndPos - Len, true);
        else if (Code < 0 && S->StartPos <= ClipStart && S->EndPos >= TEnd)
            S->SetViewRect(S->StartPos + Len, S->EndPos + Len, true);
    }
    if (Code > 0)
        Selection->SetViewRect(TEnd - Len, TEnd, true);
    else
        Selection->SetViewRect(TStart, TStart + Len, true);
}

// A and B include the head width, while DrawRect is kept relative to the end of the head;
// PushNeighbours adds the same width back when it reads DrawRect.
void TQELLine3::PlaceSelection(TQELSelection3* Selection, long A, long B)
{
    const int HeadW = HeadWidthOf();
    Selection->SetDrawRect(TRect(static_cast<int>(A - HeadW), TopSelectionOffset, static_cast<int>(B - HeadW),
                                 Height - BottomSelectionOffset),
                           true);
}

bool TQELLine3::PushNeighbours(long A, long B, bool ToRight, TQELSelection3* Selection, long LeftBound, long RightBound,
                               bool Apply)
{
    // Marks left by the dry run would make the applying run skip the clips it has to move.
    for (const auto& S : Selections)
        S->LayoutMark = 0;
    // The clip itself ends up at this bounded range, while A and B go on as the span that grows
    // with each pushed neighbour.
    long BoundA = A, BoundB = B;
    if (A < LeftBound)
        BoundA = LeftBound, BoundB = LeftBound + (B - A);
    else if (B > RightBound)
        BoundA = RightBound - (B - A), BoundB = RightBound;
    const int HeadW = HeadWidthOf();
    for (;;)
    {
        TQELSelection3* Hit = nullptr;
        for (const auto& S : Selections)
        {
            if (S.get() == Selection || S->LayoutMark)
                continue;
            const long X = S->DrawRect.left + HeadW, Right = S->DrawRect.right + HeadW;
            if ((A <= X && X < B) || (X <= A && A < Right))
            {
                Hit = S.get();
                break;
            }
        }
        if (!Hit)
            break;
        // Each clip is pushed once. Its new place lies inside the grown span and would otherwise
        // hit again, and the marking makes the loop end.
        Hit->LayoutMark = 1;
        const long W = Hit->DrawRect.Width();
        if (ToRight)
        {
            // The neighbour goes to the far edge of the span: for a span of 100 to 150, a clip 20
            // wide is placed at 150 to 170 and the span then ends at 170, where it may reach the
            // next clip.
            const long From = B;
            B += W;
            if (B > RightBound)
                return false;
            if (Apply)
                PlaceSelection(Hit, From, B);
        }
        else
        {
            const long To = A;
            A -= W;
            if (A < LeftBound)
                return false;
            if (Apply)
                PlaceSelection(Hit, A, To);
        }
    }
    if (Apply)
        PlaceSelection(Selection, BoundA, BoundB);
    return true;
}

// A, B and both bounds are pixels that include the head width. With Test set, the answer comes
// from the dry run and nothing is placed.
bool TQELLine3::MoveSelection(long A, long B, bool Test, bool ToRight, TQELSelection3* Selection, long LeftBound,
                              long RightBound)
{
    if (!Selection)
        return false;
    // Decided by a dry run first, so that a refused move leaves every clip where it was.
    if (!PushNeighbours(A, B, ToRight, Selection, LeftBound, RightBound, false))
        return false;
    return Test || PushNeighbours(A, B, ToRight, Selection, LeftBound, RightBound, true);
}
