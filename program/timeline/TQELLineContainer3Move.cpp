// The line container's row moves: a line to another place, into, out of or between groups; a
// group with all its lines; a clip to another line. They also complete the drops of row drags.

#include "timeline/TQELLineContainer3.h"

#include <algorithm>

namespace
{
// Gives null for a null row and for a row of another type, so the result of a lookup can be passed
// straight in and tested once.
TQELLineGroup3* GroupRow(TQELBaseLine3* Row)
{
    return Row && Row->ItemType == 1 ? static_cast<TQELLineGroup3*>(Row) : nullptr;
}

TQELLine3* LineRow(TQELBaseLine3* Row)
{
    return Row && Row->ItemType == 0 ? static_cast<TQELLine3*>(Row) : nullptr;
}

// Moves the entry at From to To (the index it has afterwards).
void MoveEntry(std::vector<TQELBaseLine3*>& Items, int From, int To)
{
    // To counts in the list after the erase. With A B C D, From 0 and To 2, the erase leaves B C D
    // and the insert gives B C A D, so A does stand at index 2.
    TQELBaseLine3* Row = Items[From];
    Items.erase(Items.begin() + From);
    Items.insert(Items.begin() + To, Row);
}
} // namespace

int TQELLineContainer3::AddLineToGroup(int LineIndex, int GroupIndex)
{
    TQELLine3* Line = GetLine(LineIndex);
    TQELLineGroup3* Group = GetGroup(GroupIndex);
    // The result tells only whether both indexes were found; MoveLine may still leave the row
    // where it is.
    if (!Line || !Group)
        return -1;
    MoveLine(Line, Group, Group->LineCount);
    LayoutChanged();
    Invalidate();
    return 0;
}

// P has two meanings. With a Group it is the place among that group's lines; without one it is a
// place in the whole list, a global index in mode 9 and otherwise a draw index that is converted
// first.
void TQELLineContainer3::MoveLine(TQELLine3* Line, TQELLineGroup3* Group, int P)
{
    if (!Line)
        return;
    P = std::max(P, 0);
    const int Fixed = GetFixedLines();
    const bool OldShown = Line->Expanded;
    const int C = Line->GlobalIndex;
    int G;
    bool E;
    if (Group)
    {
        // A header at 4 with 3 lines holds rows 5 to 7, so P = 3 gives Q = 8. A line already in
        // the group can go no further than 7. A line from above, say row 1, also gets 7, because
        // taking it out moves the group up one index; a line from row 10 gets 8.
        const int Q = std::min(P, Group->LineCount) + Group->GlobalIndex + 1;
        if (Group == Line->Group)
            G = std::min(Q, Group->GlobalIndex + Group->LineCount);
        else
            G = Q > C ? Q - 1 : Q;
        E = Group->Expanded;
    }
    else
    {
        G = FMode == 9 ? P : DrawIndexToGlobalIndex(P);
        E = true;
        // Going down, a target that is a group header means the place behind its whole group:
        // header at 5 with 2 lines makes G 7. A line leaving its own group for the row just behind
        // it gets one less, as the group shrinks by that line.
        if (C < G)
        {
            if (TQELLineGroup3* AtTarget = GroupRow(Item(G)))
                G += AtTarget->LineCount;
            else if (Line->Group && G == Line->Group->GlobalIndex + Line->Group->LineCount + 1)
                --G;
        }
    }
    if (G < 0 || G > LastIndex())
        return;
    TQELLineGroup3* OldGroup = Line->Group;
    // G was worked out from the old line counts, so they may change only from here on. Until the
    // row is moved, the counts and the order in FItems do not agree.
    if (OldGroup != Group)
    {
        if (OldGroup)
            OldGroup->SetLineCount(OldGroup->LineCount - 1);
        if (Group)
        {
            Group->SetLineCount(Group->LineCount + 1);
            Line->LineToGroup(Group->Index);
        }
        else
            Line->LineToGroup(-1);
    }
    // Index and expanded state can both stay as they are while the group changes, for instance
    // when the line right behind a group becomes its last line. Then no row moves and only the
    // membership has to be settled below.
    if (G != C || E != OldShown)
    {
        MoveLineInGlobalIndex(Line, Group ? Group->GlobalIndex : -1, Fixed, G);
        return;
    }
    if (OldGroup != Group)
    {
        // The joining line stands in the first scrolled place and is partly scrolled under the
        // last fixed row. The test for FFixedCount > 0 has to come before FFixedCount - 1 is used
        // as an index.
        if (Group && Group->GlobalIndex < FFixedCount && FFixedCount > 0 && G == FFixedCount &&
            Line->DrawRect.top < FItems[FFixedCount - 1]->DrawRect.bottom)
        {
            // The first scrolled line joins the last fixed group and becomes fixed with it.
            BeginUpdate();
            RenameGroup();
            SetFixedLines(Fixed);
            const int H = Line->GetHeight();
            const TRect R = Line->DrawRect;
            // The line goes down by its own height and the scroll position goes back by the same
            // amount, both within one update.
            Line->SetDrawRect(TRect(R.left, R.bottom, R.right, R.bottom + H), false);
            SetScrollBarPosition(ScrollBarPosition() - H);
            EndUpdate();
        }
        else
        {
            RenameGroup();
            SetFixedLines(Fixed);
        }
    }
    Invalidate();
}

// Puts the line at G and gives it a rectangle taken from the visible row at the target; the rows
// in between are then shifted by the line's height instead of laying out the whole list.
void TQELLineContainer3::MoveLineInGlobalIndex(TQELLine3* Line, int GroupGlobal, int Fixed, int G)
{
    const int H = Line->GetHeight();
    const int C = Line->GlobalIndex;
    bool B = Line->Expanded;
    BeginUpdate();
    // Looked up before the row moves: taking a line from above the group lowers the header's index
    // by one, and GroupGlobal would then name another row.
    TQELLineGroup3* TargetGroup = GroupRow(Item(GroupGlobal));
    const bool E = GroupGlobal < 0 || !Item(GroupGlobal) ? true : Item(GroupGlobal)->Expanded;
    // A target line inside a collapsed group has no place of its own on screen, so its group's
    // header stands in for it.
    int D = G;
    if (TQELLine3* AtTarget = LineRow(Item(G)); AtTarget && AtTarget->Group && !AtTarget->Expanded)
        D = AtTarget->Group->GlobalIndex;
    TQELBaseLine3* Anchor = GetNextVisibleItem(D - 1);
    if (!Anchor)
        Anchor = GetPreviosVisibleItem(D + 1);
    if (!Anchor)
    {
        EndUpdate();
        return;
    }
    const TRect A = Anchor->DrawRect;
    const bool Up = C >= G;
    TRect R;
    R.left = A.left;
    R.right = A.right;
    if (Up)
    {
        R.top = A.top;
        R.bottom = E ? A.top + H : A.bottom;
    }
    else
    {
        R.bottom = A.bottom;
        R.top = E ? A.bottom - H : A.top;
    }
    MoveEntry(FItems, C, G);
    if (E != Line->Expanded)
        Line->ExpandCollapse(E);
    Line->SetDrawRect(R, false);
    Line->NeedRedraw = true;
    if (!TargetGroup)
        B = B && Line->Visible;
    else if (!TargetGroup->Visible && TargetGroup->HideLineIfHideGroup)
        B = false;
    RenameGroup();
    SetFixedLines(Fixed);
    const bool S = E && Line->Visible;
    if (S && !B)
        ChangePosY(Up ? G : C, LastIndex(), H, true);
    else if (B && !S)
        ChangePosY(Up ? C + 1 : C, LastIndex(), -H, true);
    else if (S && B)
    {
        if (Up)
            ChangePosY(G + 1, C, H, true);
        else
            ChangePosY(C, G - 1, -H, true);
    }
    if (TargetGroup && !Line->Visible && Line->Visible != TargetGroup->Visible)
        Line->SetVisible(TargetGroup->Visible);
    EndUpdate();
    Invalidate();
}

void TQELLineContainer3::MoveGroup(TQELLineGroup3* Group, int T)
{
    if (!Group)
        return;
    const int C = Group->GlobalIndex;
    int G = FMode == 9 ? T : DrawIndexToGlobalIndex(T);
    // As for a single line, a header as target on the way down stands for the end of its group, so
    // that the block does not land between a header and its lines.
    if (C < G)
        if (TQELLineGroup3* AtTarget = GroupRow(Item(G)))
            G += AtTarget->LineCount;
    if (G < 0 || G > LastIndex())
        return;
    if (G != C)
        MoveGroupInGlobalIndex(Group, G);
}

void TQELLineContainer3::MoveGroupInGlobalIndex(TQELLineGroup3* Group, int G)
{
    const int Fixed = GetFixedLines();
    const int C = Group->GlobalIndex;
    const int N = Group->LineCount;
    // B - T is the height of the block on screen. Both edges are read before any rectangle
    // changes, as the shift at the end depends on them.
    const int B = FItems[std::min(C + N, LastIndex())]->DrawRect.bottom;
    const int T = Group->DrawRect.top;
    BeginUpdate();
    if (C < G)
        if (TQELLine3* AtTarget = LineRow(Item(G)); AtTarget && !AtTarget->Expanded && AtTarget->Group)
            G = AtTarget->Group->GlobalIndex;
    TQELBaseLine3* Anchor = GetNextVisibleItem(G - 1);
    if (!Anchor)
        Anchor = GetPreviosVisibleItem(G + 1);
    if (!Anchor)
    {
        EndUpdate();
        return;
    }
    // Going down, the block must pass the last line of the group it lands behind, not just that
    // group's header.
    if (TQELLineGroup3* AnchorGroup = GroupRow(Anchor); AnchorGroup && C < G)
        if (TQELBaseLine3* LastRow = Item(AnchorGroup->GlobalIndex + AnchorGroup->LineCount))
            Anchor = LastRow;
    // The block's new first index: moving down, the anchor row ends up just above it.
    const int NewPos = C < Anchor->GlobalIndex ? Anchor->GlobalIndex - N : Anchor->GlobalIndex;
    const TRect A = Anchor->DrawRect;
    const int Y = C < Anchor->GlobalIndex ? A.bottom : A.top;
    const int H = Group->GetHeight();
    // Moving the block: take it out whole and put it back at its new first index.
    std::vector<TQELBaseLine3*> Block(FItems.begin() + C, FItems.begin() + std::min(C + N + 1, ItemCount()));
    FItems.erase(FItems.begin() + C, FItems.begin() + C + static_cast<int>(Block.size()));
    const int Insert = std::clamp(NewPos, 0, ItemCount());
    FItems.insert(FItems.begin() + Insert, Block.begin(), Block.end());
    if (Group->Visible)
    {
        TRect R(A.left, Y, A.right, Y + H);
        Group->SetDrawRect(R, false);
        for (size_t I = 1; I < Block.size(); ++I)
        {
            TQELBaseLine3* Row = Block[I];
            if (Group->Expanded && ItemIsVisible(Row))
            {
                R = TRect(R.left, R.bottom, R.right, R.bottom + Row->GetHeight());
                Row->SetDrawRect(R, false);
            }
            else
                Row->SetDrawRect(Group->DrawRect, false);
        }
        RenameGroup();
        SetFixedLines(Fixed);
        // Moving down, the block was placed under the anchor's old bottom and rises with the rows
        // it passed.
        if (C < Insert)
            ChangePosY(C, Insert + N, T - B, true);
        else
            ChangePosY(Insert + N + 1, C + N, B - T, true);
    }
    else
    {
        RenameGroup();
        SetFixedLines(Fixed);
    }
    Group->NeedRedraw = true;
    EndUpdate();
    Invalidate();
}

void TQELLineContainer3::MoveSelection(TQELSelection3* Selection, TQELLine3* Line, int Index)
{
    if (!Selection || !Line || !Selection->Line)
        return;
    TQELLine3* From = Selection->Line;
    if (From == Line)
    {
        if (!Line->ReindexSelection)
            Line->MoveSelection(Selection->Index, Index);
        return;
    }
    // Read before the clip leaves its line. The same object is used again after DeleteSelection,
    // so that call must leave it alive.
    const bool WasSelected = Selection->Selected;
    From->DeleteSelection(Selection->Index, false);
    Line->InsertSelection(Index, Selection);
    if (WasSelected && !Line->Selected)
        Selection->SetSelected(false);
}
