// The line container's clip dragging: each drag step and its landing test, the drop, snapping
// to clips, ruler markers and the ruler cursor, the bound markers at a changing clip's edges and
// the landing test for clips dragged in from outside.

#include "timeline/TQELLineContainer3.h"

#include <algorithm>
#include <cmath>

namespace
{
// Null comes back for a missing row and for a row of another ItemType, so one null test in the
// caller covers both. The static cast rests on ItemType alone.
TQELLine3* AsTrack(TQELBaseLine3* Row)
{
    return Row && Row->ItemType == 0 ? static_cast<TQELLine3*>(Row) : nullptr;
}

// A candidate V captures P when P lies strictly within Interval of it; P then becomes V.
bool Capture(double V, double& P, int Interval)
{
    // With V 100 and Interval 5, a P of 95.5 becomes 100, while 95 and 105 are left as they are. A
    // P already equal to V counts as captured although its value does not change.
    if (V - Interval < P && P < V + Interval)
    {
        P = V;
        return true;
    }
    return false;
}
} // namespace

// ---- clip changes reported by lines ----

void TQELLineContainer3::SelectionChangeing(TObject*, TQELTLSelChanging Kind, TQELLine3* Line,
                                            TQELSelection3* Selection, double& SPos, double& EPos, double& FIN,
                                            double& FOUT)
{
    // The event comes first, so the markers below are placed from the edges and fades as the
    // handler leaves them.
    if (OnSelectionChangeing && Line)
        OnSelectionChangeing(Sender(), Kind, Line, Selection, SPos, EPos, FIN, FOUT);
    // Returning here leaves the earlier markers standing, since Clear comes only after this test.
    if (!FBoundMarkers || !FParam->GetParentParametr || Ask(ipCommand, 10) == 0)
        return;
    FBoundMarkers->Clear();
    switch (Kind)
    {
    case tscStart:
        FBoundMarkers->AddMarker(Ask(ipPosToPixel, SPos));
        break;
    case tscEnd:
        FBoundMarkers->AddMarker(Ask(ipPosToPixel, EPos));
        break;
    // Fades are lengths, not positions, so they are measured from the clip's drawn edge. A left
    // edge at 200 and a fade of 35.7 pixels put the marker at 235; for a fade-out, a right edge at
    // 400 puts it at 365.
    case tscFadeIn:
        if (Selection)
            FBoundMarkers->AddMarker(Selection->DrawRect.left + std::trunc(Ask(ipLenToPixel, FIN)));
        break;
    case tscFadeOut:
        if (Selection)
            FBoundMarkers->AddMarker(Selection->DrawRect.right - std::trunc(Ask(ipLenToPixel, FOUT)));
        break;
    default:
        break;
    }
}

void TQELLineContainer3::SelectionChange(TObject*, TQELTLSelChanging Kind, TQELLine3* Line, TQELSelection3* Selection,
                                         double SPos, double EPos, double FIN, double FOUT)
{
    if (FMode != 0)
        FBoundMarkers->Clear();
    if (OnSelectionChange)
        OnSelectionChange(Sender(), Kind, Line, Selection, SPos, EPos, FIN, FOUT);
}

// ---- one drag step and the drop ----

void TQELLineContainer3::SendOnMoveSelection()
{
    // One drag step turns the last pointer X into candidate edges, holds them to the scale limits,
    // asks the application and then tests the landing. The result waits in FDropKind, MoveStartPos
    // and MoveEndPos until DropSelection applies it to the clip.
    TQELSelection3* Clip = FDragSelection;
    TQELLine3* Target = AsTrack(Item(std::min(FTargetIndex, LastIndex())));
    if (!Clip || !Target)
        return;
    const double T = Ask(ipPixelToPos, FLastDragX - FParam->HeadWidth);
    // The offsets are the pointer's distance from each edge when the drag began. A clip from 100
    // to 160 grabbed at 120 has offsets 20 and -40, so a pointer at 150 gives 130 to 190.
    double S = T - FStartOffset;
    double E = T - FEndOffset;
    const double Len = Clip->EndPos - Clip->StartPos;
    // A limit slides the whole clip and keeps its length: with a left limit of 0, a clip of length
    // 60 at -10 goes to 0 and 60. Once the left limit has acted, the right one is not tested.
    if (S < Ask(ipScaleValue, 4) && FParam->UseLBoundWhenMoveSelection)
    {
        S = Ask(ipScaleValue, 4);
        E = S + Len;
    }
    else if (FParam->UseRBoundWhenMoveSelection && E > Ask(ipScaleValue, 5))
    {
        E = Ask(ipScaleValue, 5);
        S = E - Len;
    }
    FAccept = true;
    if (!Target->Enabled)
        FAccept = false;
    else if (OnMoveSelDrag)
        OnMoveSelDrag(Sender(), Clip, Target, S, E, FAccept);
    // A refused step keeps the landing of the last accepted one.
    if (!FAccept)
        return;
    // The direction is taken against the clip's stored start, not the previous step. A clip at 100
    // dragged to 140 and back to 120 still counts as moving right.
    FDropKind = CorrectSuperPos(S, E, S < Clip->StartPos, Target, Clip, -1);
    FParam->MoveStartPos = S;
    FParam->MoveEndPos = E;
}

// Returns 0 for no landing, 1 for a landing at S and E as the line corrected them, and 2 for an
// insertion at FInsertIndex, which leaves S and E untouched. DropSelection branches on this value.
int TQELLineContainer3::CorrectSuperPos(double& S, double& E, bool MovingLeft, TQELBaseLine3* Row,
                                        TQELSelection3* Selection, int Key)
{
    TQELLine3* Line = AsTrack(Row);
    if (!Line)
        return 0;
    // Only a clip already on this line is reordered by insertion. One from another line or from
    // outside takes the line's own position test even in this mode.
    if (Selection && Selection->Line == Line && Line->Superposition == spInsertAndMove)
    {
        FInsertIndex = Line->GetInsertSelectionIndex(FLastDragX, FDragSelection);
        // An insertion right behind the clip's own index would change nothing: index 2 with
        // FInsertIndex 3 gives 0, with FInsertIndex 5 it gives 2.
        return FInsertIndex - 1 == Selection->Index ? 0 : 2;
    }
    // Key matters only when there is no clip object yet, as for a clip dragged in from outside.
    const int AlignKey = Selection ? Selection->AlignIndex : Key;
    return Line->CorrectSuperPos(S, E, Selection, 3, AlignKey, MovingLeft) ? 1 : 0;
}

void TQELLineContainer3::DropSelection()
{
    TQELLine3* Q = AsTrack(Item(std::min(FTargetIndex, LastIndex())));
    if (FDropKind == 0 || !Q)
        return;
    TQELLine3* R = AsTrack(FPressedRow);
    TQELSelection3* C = FDragSelection;
    if (!C || !R)
        return;
    // A clip put back exactly where it was ends here, without reindexing and without OnEndSelDrag.
    if (Q == R && C->StartPos == FParam->MoveStartPos && C->EndPos == FParam->MoveEndPos)
        return;
    if (Q != R)
    {
        // DeleteSelectionInLine clears the container's pointers to a clip it is told about, so the
        // selected state is noted before the removal and both pointers are set again after the
        // insertion.
        const bool WasSelected = FSelectSelection == C;
        // The clip object has to outlive its removal from R, because the same pointer goes into Q
        // next.
        R->DeleteSelection(C->Index, false);
        Q->InsertSelection(Q->GetSelectionCount(), C);
        if (WasSelected)
            FSelectSelection = C;
        FDragSelection = C;
    }
    if (FDropKind == 2)
    {
        const double T = Ask(ipPixelToPos, FLastDragX - FParam->HeadWidth) - FStartOffset;
        Q->SeparateContinualSelection(FInsertIndex, C, T, T);
    }
    else
        C->SetViewRect(FParam->MoveStartPos, FParam->MoveEndPos, true);
    FDropKind = 0;
    // This is set before the line is selected, because SelectItemInContainer selects a line's
    // SelectSelection again when that line becomes the active row.
    Q->SelectSelection = C;
    if (Q != R)
        Q->SetSelected(true);
    Q->IndexSelectionList();
    R->IndexSelectionList();
    if (OnEndSelDrag)
        OnEndSelDrag(Sender(), Q, C, R);
    Q->RedrawMe();
}

// ---- snapping ----

void TQELLineContainer3::CheckAlign(double& A, double& B, int Key, short Kind, bool MovingLeft,
                                    TQELSelection3* Selection)
{
    // Kinds 1 and 2 snap A alone, tested as a start or as an end edge. Kind 3 moves the whole
    // clip: the leading edge is tried first, the other only if that finds nothing.
    if ((!Selection || Selection->AlignIndex < 0) && Key < 0)
        return;
    // The fraction is dropped, so a captured clip gets a whole length. From 97.2 to 157.9 L is 60,
    // and a start captured at 100 puts the end at 160.
    const double L = std::trunc(B - A);
    const double OldA = A, OldB = B;
    bool Found = false;
    // Which edge the other follows after a capture: 1 the end follows the start, 2 the reverse.
    int Follow = 0;
    if (Kind == 1 || Kind == 3)
    {
        if (Kind == 3 && !MovingLeft)
        {
            Found = FindAlign(Selection, B, true, Key);
            Follow = 2;
        }
        else
        {
            Found = FindAlign(Selection, A, false, Key);
            Follow = 1;
        }
    }
    if (Kind == 2 || (Kind == 3 && !Found))
    {
        if (Kind == 2)
            Found = FindAlign(Selection, A, true, Key);
        else if (!MovingLeft)
        {
            Found = FindAlign(Selection, A, false, Key);
            Follow = 1;
        }
        else
        {
            Found = FindAlign(Selection, B, true, Key);
            Follow = 2;
        }
    }
    if (!Found || Kind != 3)
        return;
    // Only a capture that moved an edge re-derives the other one; otherwise the clip keeps its
    // exact length.
    if (Follow == 1 && A != OldA)
        B = A + L;
    else if (Follow == 2 && B != OldB)
        A = B - L;
}

// Clips are tried before markers and markers before the cursor, and the first hit ends the search
// even if a later candidate lies nearer.
bool TQELLineContainer3::FindAlign(TQELSelection3* Selection, double& Position, bool IsEnd, int Key)
{
    const int Interval = static_cast<int>(std::trunc(Ask(ipPixelToLen, Ask(ipCommand, 7))));
    // True with Position unchanged means there is nothing to snap. CheckAlign then skips the
    // second edge and, seeing no edge moved, leaves the length alone.
    if (Key < 0 || Interval <= 0)
        return true;
    return FindAlignToSelection(Selection, Position, IsEnd, Interval, Key) || FindAlignToMarker(Position, Interval) ||
           FindAlignToCursor(Position, Interval);
}

bool TQELLineContainer3::FindAlignToSelection(TQELSelection3* Selection, double& Position, bool IsEnd, int Interval,
                                              int Key)
{
    if (Interval < 1 || Key < 0)
        return false;
    for (TQELBaseLine3* Row : FItems)
    {
        TQELLine3* Line = AsTrack(Row);
        if (!Line)
            continue;
        for (const auto& Clip : Line->Selections)
        {
            // The moving clip must not snap to its own old place. Group 0 is open to every key:
            // Key 3 meets groups 0 and 3 but not 2.
            if (Clip.get() == Selection || (Clip->AlignGroup != 0 && Clip->AlignGroup != Key))
                continue;
            // The opposite edge is tried first, so clips prefer to meet end to start before lining
            // up on the same side.
            const double First = IsEnd ? Clip->StartPos : Clip->EndPos;
            const double Second = IsEnd ? Clip->EndPos : Clip->StartPos;
            if (Capture(First, Position, Interval) || Capture(Second, Position, Interval))
                return true;
        }
    }
    return false;
}

bool TQELLineContainer3::FindAlignToMarker(double& Position, int Interval)
{
    if (Interval <= 0)
        return false;
    const int Count = static_cast<int>(Ask(ipScaleMarkerCount, 0));
    // The count runs ten ahead of the marker index: a count of 13 asks for markers 0, 1 and 2, and
    // one of 10 or less asks for none.
    for (int I = 10; I < Count; ++I)
    {
        const double V = Ask(ipScaleMarkerPos, I - 10);
        if (V >= 0 && Capture(V, Position, Interval))
            return true;
    }
    return false;
}

bool TQELLineContainer3::FindAlignToCursor(double& Position, int Interval)
{
    if (!FParam->AlignToCursor || Interval <= 0)
        return false;
    const double V = Ask(ipScaleValue, 8);
    return V >= 0 && Capture(V, Position, Interval);
}

// ---- clips dragged in from outside ----

void TQELLineContainer3::DragSelection(TQELDragDrop3& Record)
{
    // The incoming clip is centred on the pointer: position 200 and length 60 give 170 to 230. A
    // null Line and edges of -1 report that it cannot land.
    const double C = Ask(ipPixelToPos, Record.X - FParam->HeadWidth);
    double Start = C - Record.Length * 0.5;
    double End = Start + Record.Length;
    Record.Line = nullptr;
    Record.Start = Record.End = -1.0;
    for (int I = 0; I < ItemCount(); ++I)
    {
        TQELBaseLine3* Row = FItems[I];
        if (!Row->IsVisible() || !Row->Enabled)
            continue;
        const int Code = HitTest(Record.X, Record.Y, I);
        if (Code == 3)
        {
            if (CorrectSuperPos(Start, End, true, Row, nullptr, Record.Key) != 0)
            {
                Record.Line = Row;
                Record.Start = Start;
                Record.End = End;
            }
            break;
        }
        // A code above 1 other than 3 means the pointer is on a row but outside its clip area, so
        // no further row is tried.
        if (Code > 1)
            break;
    }
    if (!Record.SecondLine)
        return;
    // The second line starts again from the uncorrected centre, since Start and End may have been
    // shifted for the first. If both name the same row, the second landing is dropped.
    if (Record.SecondLine != Record.Line)
    {
        Record.SecondStart = C - Record.Length * 0.5;
        Record.SecondEnd = Record.SecondStart + Record.Length;
        if (CorrectSuperPos(Record.SecondStart, Record.SecondEnd, true, Record.SecondLine, nullptr, Record.Key) == 0)
        {
            Record.SecondLine = nullptr;
            Record.SecondStart = Record.SecondEnd = -1.0;
        }
    }
    else
    {
        Record.SecondLine = nullptr;
        Record.SecondStart = Record.SecondEnd = -1.0;
    }
}

// This form tests a row the caller already knows, with no hit test, and corrects S and E in place.
bool TQELLineContainer3::DragSelection(double& S, double& E, TQELBaseLine3* Row, int Key)
{
    return CorrectSuperPos(S, E, true, Row, nullptr, Key) != 0;
}
