// The line container's data, settings, numbering, inserting and removing rows, folding, visibility
// and height changes and the vertical layout primitives.

#include "timeline/TQELLineContainer3.h"

#include "controls/ControlCursors.h"
#include "gdi/GdiPlus.h"
#include "skin/TspSkinScrollBar.h"
#include "vcl/TBitmap.h"
#include "vcl/TFont.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "win/WindowLifetime.h"

#include <algorithm>

namespace
{
// The cast relies on ItemType alone, so a row's type value must match its class. Null passes
// through, which lets callers chain this with Item for an index that is out of range.
TQELLineGroup3* AsGroup(TQELBaseLine3* Row)
{
    return Row && Row->ItemType == 1 ? static_cast<TQELLineGroup3*>(Row) : nullptr;
}

TQELLine3* AsLine(TQELBaseLine3* Row)
{
    return Row && Row->ItemType == 0 ? static_cast<TQELLine3*>(Row) : nullptr;
}
} // namespace

TQELLineContainer3::TQELLineContainer3(TComponent* AOwner)
    : TspSkinCustomControl(AOwner), FParam(std::make_unique<TQELTimeLineParam3>()),
      FBoundMarkers(std::make_unique<TQELMarkers3>())
{
    // The token is kept for the shutdown at the end of the destructor.
    Gdiplus::GdiplusStartupInput Input;
    Gdiplus::GdiplusStartup(&FGdiplusToken, &Input, nullptr);
    // The rows reach the container only through this shared parameter object: it gives them the
    // row list itself, not a copy, and the callbacks for visibility, alignment and selection.
    FParam->Container = this;
    FParam->Owner = this;
    FParam->Items = &FItems;
    FParam->SetVisibleItem = Bind(this, &TQELLineContainer3::SetVisibleItem);
    FParam->CheckAlign = Bind(this, &TQELLineContainer3::CheckAlign);
    FParam->SelectItemInContainer = Bind(this, &TQELLineContainer3::SelectItemInContainer);
    FParam->DrawMoveRectIfSelectChange = true;
    FParam->UseLBoundWhenMoveSelection = true;
    FParam->UseRBoundWhenMoveSelection = true;
    FParam->LineHeight = 60;
    FParam->GroupHeight = 20;
    FParam->HeadWidth = 81;
    FParam->GroupHeadWidth = 20;
    FParam->Paragraph = 5;
    FParam->HeadStyle = lhtNone;
    // Starts at the end of the head; SetLineHeadWidth later moves it by the same amount as the
    // head.
    FMovingCursorPos = FParam->HeadWidth;
    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    SetControlStyle(TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks});
    SetTabStop(true);
    // The items' hints are shown as the control's own: the application shows a hint only for a
    // control whose ShowHint is set.
    TspSkinCustomControl::SetShowHint(FShowHint);
    // Every construction loads the cursor pictures into the same slots of the screen's table again.
    if (Screen)
    {
        const std::pair<int, const char*> Slots[] = {
            {15, "IDC_HAND"},      {22, "IDC_MOVEV"},  {23, "IDC_MOVER"},  {24, "IDC_MOVEL"}, {25, "IDC_MOVEH"},
            {26, "IDC_CLOSEHAND"}, {27, "IDC_MOVELB"}, {28, "IDC_MOVERB"}, {29, "IDC_MOVE"},  {30, "IDC_MOVE2"},
        };
        for (const auto& [Slot, Name] : Slots)
            Screen->SetCursors(Slot, LoadControlCursor(Name));
    }
}

TQELLineContainer3::~TQELLineContainer3()
{
    // The outside handlers are cleared first, so nothing that happens during the teardown reaches
    // them.
    OnLayoutChanged = nullptr;
    FParam->GetParentParametr = nullptr;
    FParam->GetParentColor = nullptr;
    FBackBuffer.reset();
    FComposed.reset();
    delete FTimer;
    FTimer = nullptr;
    // Rows must not call back into a half-destroyed container.
    FParam->SetVisibleItem = nullptr;
    FParam->SelectItemInContainer = nullptr;
    // With the count already at 1, a nested BeginUpdate or EndUpdate does not walk FItems, which
    // holds deleted rows while the loop below runs.
    FUpdateCount = 1;
    for (int I = LastIndex(); I >= 0; --I)
        delete FItems[I];
    FItems.clear();
    FBoundMarkers->SetOnChange(nullptr);
    FBoundMarkers.reset();
    // Comes after the rows are deleted, because lines own GDI+ pictures such as their cached
    // background and these must not outlive GDI+.
    Gdiplus::GdiplusShutdown(FGdiplusToken);
}

// Returns null for an index outside the list, including the -1 of the index conversions, so
// lookups need no range check of their own.
TQELBaseLine3* TQELLineContainer3::Item(int GlobalIndex) const
{
    return GlobalIndex >= 0 && GlobalIndex < ItemCount() ? FItems[GlobalIndex] : nullptr;
}

void TQELLineContainer3::SetVScrollBar(TspSkinScrollBar* Value)
{
    if (FVScrollBar == Value)
        return;
    FVScrollBar = Value;
    // Asks the bar to report its destruction, so that Notification can clear the pointer.
    if (Value)
        Value->FreeNotification(this);
}

void TQELLineContainer3::Notification(TComponent* AComponent, TOperation Operation)
{
    TspSkinCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // When the registered owner goes away the container takes its place, unless it is the
    // container itself that is being removed.
    if (AComponent == FParam->Owner)
        FParam->Owner = AComponent == this ? nullptr : this;
    if (AComponent == FVScrollBar)
        FVScrollBar = nullptr;
}

void TQELLineContainer3::CreateWnd()
{
    TspSkinCustomControl::CreateWnd();
    // The style is set on the window handle, so it has to be applied again each time the window is
    // created.
    SetWindowLong(Handle(), GWL_STYLE, GetWindowLong(Handle(), GWL_STYLE) | WS_CLIPCHILDREN);
}

void TQELLineContainer3::Resize()
{
    TspSkinCustomControl::Resize();
    for (TQELBaseLine3* Row : FItems)
    {
        // Only the right edge follows the control's width; the vertical layout stays as it is.
        const TRect R = Row->DrawRect;
        Row->SetDrawRect(TRect(R.left, R.top, Width(), R.bottom), false);
    }
}

// A hidden bar is treated like a missing one: the position reads as 0 and attempts to set it are
// ignored.
bool TQELLineContainer3::ScrollBarVisible() const
{
    return FVScrollBar && FVScrollBar->Visible();
}

int TQELLineContainer3::ScrollBarPosition() const
{
    return ScrollBarVisible() ? FVScrollBar->Position() : 0;
}

void TQELLineContainer3::SetScrollBarPosition(int Value)
{
    if (ScrollBarVisible())
        FVScrollBar->SetPosition(Value);
}

void TQELLineContainer3::LayoutChanged()
{
    if (OnLayoutChanged)
        OnLayoutChanged();
}

// ---- settings ----

void TQELLineContainer3::SetLineHeadWidth(int W)
{
    const int Old = FParam->HeadWidth;
    if (W == Old)
        return;
    // Shifting by the difference keeps the cursor at its distance from the head: when the head
    // goes from 81 to 100, a position of 131 becomes 150.
    FMovingCursorPos += W - Old;
    // Stored before the lines are told, so a line that reports the same width back through
    // OnHeadWidth stops at the early return.
    FParam->HeadWidth = W;
    for (TQELBaseLine3* Row : FItems)
        if (TQELLine3* Line = AsLine(Row))
            Line->ChangeHeadWidth(W);
    if (OnHeadWidthChange)
        OnHeadWidthChange(this, W);
}

// Sets the height that InsertLine gives to new lines; lines already in the list keep theirs.
// SetGroupHeight works the same way for groups.
void TQELLineContainer3::SetLineHeight(int H)
{
    if (H >= 0 && H != FParam->LineHeight)
        FParam->LineHeight = H;
}

void TQELLineContainer3::SetGroupHeight(int H)
{
    if (H >= 0 && H != FParam->GroupHeight)
        FParam->GroupHeight = H;
}

void TQELLineContainer3::SetLeftParagraph(int P)
{
    if (P < 0 || P == FParam->Paragraph)
        return;
    for (TQELBaseLine3* Row : FItems)
        Row->SetParagraph(P);
    FParam->Paragraph = P;
}

void TQELLineContainer3::SetHeadStyle(TQELTLLineHeadType Value)
{
    if (Value != FParam->HeadStyle)
        FParam->HeadStyle = Value;
}

void TQELLineContainer3::SetTransparent(float T)
{
    // The sign is dropped and the value capped at 1, so -0.4 becomes 0.4 and 3 becomes 1. It is
    // kept for lines added later, which receive it in SetLineProperty.
    T = std::min(std::abs(T), 1.0f);
    FTransparent = T;
    for (TQELBaseLine3* Row : FItems)
        if (TQELLine3* Line = AsLine(Row))
            Line->SetTransparent(T);
}

void TQELLineContainer3::SetSuperPosition(TQELTLSuperposition Value)
{
    if (Value == FSuperposition)
        return;
    // Kept for lines added later as well as handed to the present ones.
    FSuperposition = Value;
    for (TQELBaseLine3* Row : FItems)
        if (TQELLine3* Line = AsLine(Row))
            Line->Superposition = Value;
}

void TQELLineContainer3::SetContainerCaption(const String& Value)
{
    SetCaption(Value);
    Invalidate();
}

void TQELLineContainer3::SetTLTextAlign(TKVDAlignStyle Value)
{
    if (Value == FTLTextAlign)
        return;
    FTLTextAlign = Value;
    Invalidate();
}

void TQELLineContainer3::SetContainerShowHint(bool Value)
{
    if (Value == FShowHint)
        return;
    // The items get the flag as well as the control, and rows added later read it from this field.
    FShowHint = Value;
    TspSkinCustomControl::SetShowHint(Value);
    for (TQELBaseLine3* Row : FItems)
        Row->SetShowHint(Value);
}

void TQELLineContainer3::SetContainerFont(TFont* Value)
{
    // The contents are copied into the control's own font, which SetItemProperty passes to rows
    // added later.
    Font()->Assign(Value);
    for (TQELBaseLine3* Row : FItems)
        Row->SetFont(Value);
    Invalidate();
}

void TQELLineContainer3::SetEnabled(bool Value)
{
    TspSkinCustomControl::SetEnabled(Value);
    for (TQELBaseLine3* Row : FItems)
        Row->SetEnabled(Value);
    if (FItems.empty())
        Invalidate();
}

// Hands the group's own Enabled state on to its lines; bound to the group's OnEnableGroup.
void TQELLineContainer3::SetEnableGroup(TQELLineGroup3* Group)
{
    for (int I = 0; I < Group->LineCount; ++I)
        if (TQELLine3* Line = Group->GetLine(I))
            Line->SetEnabled(Group->Enabled);
}

void TQELLineContainer3::SetPropertys()
{
    for (TQELBaseLine3* Row : FItems)
        if (TQELLine3* Line = AsLine(Row))
            SetLineProperty(Line);
        else
            SetGroupProperty(AsGroup(Row));
}

void TQELLineContainer3::SetEvents()
{
    for (TQELBaseLine3* Row : FItems)
        if (TQELLine3* Line = AsLine(Row))
            SetLineEvent(Line);
        else
            SetGroupEvent(AsGroup(Row));
}

void TQELLineContainer3::SetItemProperty(TQELBaseLine3* Row)
{
    // The row gets a bare pointer, while the container keeps ownership. The parameter object
    // therefore has to outlive the rows.
    Row->Param = FParam.get();
    Row->TLTextAlign = FTLTextAlign;
    Row->SetFont(Font());
    Row->SetEnabled(Enabled());
    Row->SetShowHint(FShowHint);
    Row->GetSkinData();
}

void TQELLineContainer3::SetLineProperty(TQELLine3* Line)
{
    SetItemProperty(Line);
    Line->SetTransparent(FTransparent);
    Line->Superposition = FSuperposition;
    Line->ReindexSelection = FReindexSelection;
    Line->ChangeHeadWidth(FParam->HeadWidth);
    Line->SetParagraph(FParam->Paragraph);
    Line->SetHeightParagraph();
}

void TQELLineContainer3::SetGroupProperty(TQELLineGroup3* Group)
{
    SetItemProperty(Group);
}

void TQELLineContainer3::SetItemEvent(TQELBaseLine3* Row)
{
    Row->OnRedraw = Bind(this, &TQELLineContainer3::DrawLine);
    Row->OnChangeHeight = Bind(this, &TQELLineContainer3::ChangeLineHeigh);
}

void TQELLineContainer3::SetLineEvent(TQELLine3* Line)
{
    Line->OnHeadWidth = Bind(this, &TQELLineContainer3::SetLineHeadWidth);
    Line->OnSelectionChange = Bind(this, &TQELLineContainer3::SelectionChange);
    Line->OnSelectionChangeing = Bind(this, &TQELLineContainer3::SelectionChangeing);
    Line->OnDeleteSelection = Bind(this, &TQELLineContainer3::DeleteSelectionInLine);
    // These three handlers are copied as they are now. If one is assigned to the container later,
    // lines already present get it only when SetEvents runs again.
    Line->OnAddEnvelopePoint = OnAddEnvelopePoint;
    Line->OnDeleteEnvelopePoint = OnDeleteEnvelopePoint;
    Line->OnChangeEnvelopePoint = OnChangeEnvelopePoint;
    SetItemEvent(Line);
    Line->SetEvents();
}

void TQELLineContainer3::SetGroupEvent(TQELLineGroup3* Group)
{
    Group->OnEnableGroup = Bind(this, &TQELLineContainer3::SetEnableGroup);
    Group->OnCollapseExpand = Bind(this, &TQELLineContainer3::CollapseExpand);
    Group->OnDeleteLine = Bind(this, &TQELLineContainer3::DeleteLine);
    SetItemEvent(Group);
}

void TQELLineContainer3::ChangeSkinData()
{
    TspSkinCustomControl::ChangeSkinData();
    for (TQELBaseLine3* Row : FItems)
    {
        // Each row fetches its skin record anew, and a line's height and indent are set again
        // afterwards.
        Row->GetSkinData();
        if (TQELLine3* Line = AsLine(Row))
            Line->SetHeightParagraph();
    }
    for (TQELBaseLine3* Row : FItems)
        Row->NeedRedraw = true;
    Invalidate();
}

// ---- rows and counts ----

TQELLineGroup3* TQELLineContainer3::AddGroup()
{
    // An index equal to the row count is past the last drawing position, so the group goes to the
    // end of the list.
    TQELLineGroup3* Group = InsertGroup(ItemCount());
    Invalidate();
    return Group;
}

TQELLineGroup3* TQELLineContainer3::InsertGroup(int Position)
{
    auto* Group = new TQELLineGroup3();
    // This rectangle serves to give the row its height; its place is worked out in the overload
    // below, once the row is in the list.
    Group->SetDrawRect(TRect(0, 0, 0, FParam->GroupHeight), false);
    SetGroupProperty(Group);
    InsertGroup(Position, Group);
    return Group;
}

void TQELLineContainer3::InsertGroup(int Position, TQELLineGroup3* Group)
{
    // Position counts a group together with its lines as one place, so a new group cannot land
    // between another group's lines.
    const int G = DrawIndexToGlobalIndex(Position);
    Group->GlobalIndex = G;
    // Read before the list changes, then set again after renumbering, because the stored count
    // includes the lines of fixed groups.
    const int Fixed = GetFixedLines();
    FItems.insert(FItems.begin() + G, Group);
    Group->SetDrawRect(RectForNewLine(G, Group), false);
    SetGroupEvent(Group);
    RenameGroup();
    SetFixedLines(Fixed);
    if (Group->Visible)
        ChangePosY(G + 1, LastIndex(), Group->Height, false);
    LayoutChanged();
    Invalidate();
}

TQELLine3* TQELLineContainer3::AddLine(TQELLineGroup3* Group)
{
    // Appends: behind the group's last line, or at the end of the list without a group.
    TQELLine3* Line = InsertLine(Group, Group ? Group->LineCount : ItemCount());
    Invalidate();
    return Line;
}

TQELLine3* TQELLineContainer3::InsertLine(TQELLineGroup3* Group, int Position)
{
    auto* Line = new TQELLine3();
    SetLineProperty(Line);
    Line->SetDrawRect(TRect(0, 0, 0, FParam->LineHeight), false);
    InsertLine(Group, Position, Line);
    return Line;
}

void TQELLineContainer3::InsertLine(TQELLineGroup3* Group, int Position, TQELLine3* Line)
{
    const int GroupIndex = Group ? Group->Index : -1;
    const int Fixed = GetFixedLines();
    const int G = IndexInGroupToGlobalIndex(Group, Position);
    // The container's final EndUpdate calls EndUpdate on all rows, so a line that joins during an
    // update needs its matching BeginUpdate.
    if (FUpdateCount > 0)
        Line->BeginUpdate();
    SetLineEvent(Line);
    Line->Group = Group;
    Line->LineToGroup(GroupIndex);
    Line->GlobalIndex = G;
    // Done while the line is not yet in the list. SetVisibleItem ignores a row that is not found
    // at its own index, so a callback from here does not disturb the layout.
    if (Group)
        Line->SetVisible(Group->HideLineIfHideGroup ? Group->Visible : true);
    FItems.insert(FItems.begin() + G, Line);
    Line->SetDrawRect(RectForNewLine(G, Line), false);
    // Must come before RenameGroup, which gives a group exactly the LineCount rows that follow it.
    // With the old count the group's last line would be set loose.
    if (Group)
        Group->SetLineCount(Group->LineCount + 1);
    RenameGroup();
    SetFixedLines(Fixed);
    // Rows below move only when the new line really takes up room; a line of a collapsed group
    // takes on the folded state instead.
    if ((!Group || Group->Expanded) && Line->Visible && G + 1 < ItemCount())
        ChangePosY(G + 1, LastIndex(), Line->Height, false);
    else if (Group)
        Line->ExpandCollapse(Group->Expanded);
    LayoutChanged();
    Invalidate();
}

// Drops the container's pointers to the row and to clips or hint items on it. It has to run before
// the row is deleted, because it reads the Line field of clips that may go with the row.
void TQELLineContainer3::ForgetRow(TQELBaseLine3* Row)
{
    if (FSelectSelection && FSelectSelection->Line == Row)
        FSelectSelection = nullptr;
    if (FDragSelection && FDragSelection->Line == Row)
        FDragSelection = nullptr;
    if (FDropLine == Row)
    {
        FDropLine = nullptr;
        FDropFlag = false;
    }
    if (FActiveRow == Row)
        FActiveRow = nullptr;
    if (FPressedRow == Row)
        FPressedRow = nullptr;
    if (FSelectedGroup == Row)
        FSelectedGroup = nullptr;
    if (FHintItem == Row || (FHintItem && FHintItem->Line == Row))
        FHintItem = nullptr;
}

// Removes the row and lowers Dh by the heights that disappear, but neither renumbers nor moves the
// rest; the callers do that. A visible, expanded group of height 20 deleted with two lines of 60
// gives -140.
void TQELLineContainer3::Delete(int G, int& Dh, bool WithLines)
{
    TQELBaseLine3* Row = Item(G);
    if (!Row)
    {
        Dh = 0;
        return;
    }
    if (TQELLineGroup3* Group = AsGroup(Row))
    {
        if (ItemIsVisible(Group))
            Dh -= Group->Height;
        if (WithLines)
            for (int I = 0; I < Group->LineCount && G + 1 < ItemCount(); ++I)
            {
                // The position stays the same because each erase moves the next line up to it. The
                // list end is checked in case LineCount is larger than what follows.
                TQELBaseLine3* LineRow = FItems[G + 1];
                ForgetRow(LineRow);
                if (ItemIsVisible(LineRow))
                    Dh -= LineRow->Height;
                FItems.erase(FItems.begin() + G + 1);
                delete LineRow;
            }
        --FGroupCount;
    }
    else if (TQELLine3* Line = AsLine(Row))
    {
        if (ItemIsVisible(Line))
            Dh -= Line->Height;
        // Keeps the group's count equal to the lines behind it, as RenameGroup expects.
        if (Line->Group)
            Line->Group->SetLineCount(Line->Group->LineCount - 1);
    }
    // The pressed row is compared by its place in the list.
    if (FPressedRow && FPressedRow->GlobalIndex == G)
        FPressedRow = nullptr;
    ForgetRow(Row);
    FItems.erase(FItems.begin() + G);
    delete Row;
}

void TQELLineContainer3::DeleteLine(int LineIndex)
{
    // LineIndex counts lines only, without the group rows between them, and has to be converted to
    // a place in the list.
    const int G = LineIndexToGlobalIndex(LineIndex);
    if (G < 0 || G >= ItemCount())
        return;
    int Dh = 0;
    Delete(G, Dh, false);
    const int Fixed = GetFixedLines();
    BeginUpdate();
    RenameGroup();
    SetFixedLines(Fixed);
    // Dh is negative, so the rows from the deleted place on move up. If the last row was deleted,
    // ChangePosY finds no valid range and returns.
    ChangePosY(G, LastIndex(), Dh, false);
    EndUpdate();
    LayoutChanged();
    Invalidate();
}

void TQELLineContainer3::DeleteGroup(int GroupIndex, bool WithLines)
{
    const int G = GroupIndexToGlobalIndex(GroupIndex);
    if (G < 0 || G >= ItemCount())
        return;
    // Taken while the group is still in the list, since GetFixedLines subtracts the LineCount of
    // the groups it finds there.
    const int Fixed = GetFixedLines();
    int Dh = 0;
    Delete(G, Dh, WithLines);
    BeginUpdate();
    // Without WithLines the group's lines are still in the list; here they lose their group and
    // are renumbered as loose lines.
    RenameGroup();
    SetFixedLines(Fixed);
    ChangePosY(G, LastIndex(), Dh, false);
    EndUpdate();
    LayoutChanged();
    Invalidate();
}

void TQELLineContainer3::Clear()
{
    // Has to be read before the rows go: a fixed group with three lines is stored as 4 and gives 1
    // here, which could not be worked out from an empty list. It is set again below, so the number
    // of fixed rows survives the clearing.
    const int Fixed = GetFixedLines();
    const int Saved = FUpdateCount;
    // Rows being destroyed must not call back into the layout.
    FUpdateCount = 1;
    for (int I = LastIndex(); I >= 0; --I)
    {
        TQELBaseLine3* Row = FItems[I];
        // Erased before it is deleted, so the list holds no dead pointer while the row is
        // destroyed. Going from the end leaves the places of the other rows unchanged.
        FItems.erase(FItems.begin() + I);
        delete Row;
    }
    FUpdateCount = Saved;
    FBoundMarkers->Clear();
    FGroupCount = 0;
    FDragSelection = nullptr;
    FSelectSelection = nullptr;
    FActiveRow = nullptr;
    FPressedRow = nullptr;
    FSelectedGroup = nullptr;
    FHintItem = nullptr;
    FDropLine = nullptr;
    SetFixedLines(Fixed);
    FDropFlag = false;
    Invalidate();
}

TQELLine3* TQELLineContainer3::GetLine(int LineIndex) const
{
    // An index that names no line becomes -1, then a null row and a null result.
    return AsLine(Item(LineIndexToGlobalIndex(LineIndex)));
}

TQELLineGroup3* TQELLineContainer3::GetGroup(int GroupIndex) const
{
    return AsGroup(Item(GroupIndexToGlobalIndex(GroupIndex)));
}

TQELLine3* TQELLineContainer3::GetActivedLine() const
{
    return AsLine(FActiveRow);
}

TQELLineGroup3* TQELLineContainer3::GetActivedGroup() const
{
    if (TQELLineGroup3* Group = AsGroup(FActiveRow))
        return Group;
    // For an active line this is the group it belongs to, or null for a loose line.
    if (TQELLine3* Line = AsLine(FActiveRow))
        return Line->Group;
    return nullptr;
}

// ---- numbering ----

void TQELLineContainer3::RenameGroup()
{
    // Rebuilds the numbering from the order of the list, in which a group is followed by its
    // LineCount lines. K counts the groups passed. For a group with two lines, a loose line and a
    // group with one line, the lines get 0, 1, 2 and 3 and the groups 0 and 1.
    int K = 0;
    const int N = ItemCount();
    int I = 0;
    while (I < N)
    {
        TQELBaseLine3* Row = FItems[I];
        Row->GlobalIndex = I;
        if (TQELLineGroup3* Group = AsGroup(Row))
        {
            int J = I + 1;
            for (; J <= I + Group->LineCount && J < N; ++J)
            {
                TQELBaseLine3* Member = FItems[J];
                Member->GlobalIndex = J;
                if (TQELLine3* Line = AsLine(Member))
                {
                    if (Line->Group != Group)
                        Line->NeedRedraw = true;
                    // Position decides membership: a line within the group's count belongs to it,
                    // whatever group it had before.
                    Line->Group = Group;
                }
                // K does not include the current group yet, hence the extra 1.
                Member->Index = J - K - 1;
            }
            Group->Index = K;
            ++K;
            I = J;
        }
        else
        {
            Row->Index = I - K;
            // A line met here lies outside the count of any group, so its Group pointer is out of
            // date. It is tested but not followed, because DeleteGroup may already have destroyed
            // that group.
            if (TQELLine3* Line = AsLine(Row); Line && Line->Group)
            {
                Line->Group = nullptr;
                Line->LineToGroup(-1);
                Line->NeedRedraw = true;
            }
            ++I;
        }
    }
    FGroupCount = K;
}

int TQELLineContainer3::GlobalIndexToLineIndex(int G) const
{
    TQELBaseLine3* Row = Item(G);
    // Relies on Index being current, so RenameGroup must have run since the last change of the
    // list.
    return AsLine(Row) ? Row->Index : -1;
}

int TQELLineContainer3::GlobalIndexToGroupIndex(int G) const
{
    TQELBaseLine3* Row = Item(G);
    return AsGroup(Row) ? Row->Index : -1;
}

int TQELLineContainer3::LineIndexToGlobalIndex(int N) const
{
    const int Count = ItemCount();
    if (N < 0 || N >= Count)
        return -1;
    // Shortcuts for a list without groups, where both numberings agree, and for one with nothing
    // but groups. Both depend on a current FGroupCount.
    if (FGroupCount == 0)
        return N;
    if (FGroupCount >= Count)
        return -1;
    // Each group at or before the target pushes it one place down. For group, line, line, group,
    // line, index 2 becomes 3 at the first group and 4 at the second.
    for (int I = 0; I <= N && I < Count; ++I)
        if (AsGroup(FItems[I]))
            ++N;
    return N < Count ? N : -1;
}

int TQELLineContainer3::GroupIndexToGlobalIndex(int K) const
{
    if (K < 0 || K >= FGroupCount)
        return -1;
    // Groups are found by the Index that RenameGroup gave them.
    for (int I = 0; I < ItemCount(); ++I)
        if (AsGroup(FItems[I]) && FItems[I]->Index == K)
            return I;
    return -1;
}

// Converts a drawing position, where a group with its lines counts as one, to a place in the list.
// With a group of two lines, a loose line and another group, position 1 gives 3 and position 2
// gives 4. Negative positions give the start, those beyond the last the end.
int TQELLineContainer3::DrawIndexToGlobalIndex(int T) const
{
    const int Count = ItemCount();
    if (T < 0)
        return 0;
    if (T >= Count)
        return Count;
    int I = 0;
    int C = 0;
    while (I < Count)
    {
        TQELBaseLine3* Row = FItems[I];
        if (TQELLineGroup3* Group = AsGroup(Row))
        {
            if (C == T)
                return I;
            ++C;
            // Skips the group's lines, which have no drawing position of their own.
            I += Group->LineCount + 1;
        }
        else if (TQELLine3* Line = AsLine(Row); Line && Line->Group)
            ++I;
        else
        {
            if (C == T)
                return I;
            ++C;
            ++I;
        }
    }
    return Count;
}

int TQELLineContainer3::IndexInGroupToGlobalIndex(TQELLineGroup3* Group, int P) const
{
    if (Group)
        return std::min(Group->GlobalIndex + P + 1, Group->GlobalIndex + Group->LineCount + 1);
    return DrawIndexToGlobalIndex(P);
}

// ---- visibility ----

bool TQELLineContainer3::ItemIsVisible(TQELBaseLine3* Row) const
{
    if (!Row)
        return false;
    if (AsGroup(Row))
        return Row->Visible;
    if (!Row->Visible)
        return false;
    TQELLine3* Line = AsLine(Row);
    if (!Line || !Line->Group)
        return true;
    const TQELLineGroup3* Group = Line->Group;
    // Under a hidden group the lines stay in sight if HideLineIfHideGroup is off, even when the
    // group is collapsed. Under a visible group they show only while it is expanded.
    return (!Group->Visible && !Group->HideLineIfHideGroup) || (Group->Visible && Group->Expanded);
}

TQELBaseLine3* TQELLineContainer3::GetNextVisibleItem(TQELBaseLine3* Row) const
{
    if (!Row)
        return nullptr;
    // Starts from the row's GlobalIndex, so the numbering must be current.
    for (int I = Row->GlobalIndex + 1; I < ItemCount(); ++I)
        if (ItemIsVisible(FItems[I]))
            return FItems[I];
    return nullptr;
}

TQELBaseLine3* TQELLineContainer3::GetNextVisibleItem(int G) const
{
    if (FItems.empty() || G >= ItemCount())
        return nullptr;
    if (G < 0)
    {
        // An index before the list may yield the first row itself; from any valid index the search
        // begins behind that row.
        if (FItems[0]->Visible)
            return FItems[0];
        G = 0;
    }
    return GetNextVisibleItem(FItems[G]);
}

TQELBaseLine3* TQELLineContainer3::GetPreviosVisibleItem(TQELBaseLine3* Row) const
{
    if (!Row)
        return nullptr;
    // The minimum keeps the search inside the list when the row's index is beyond its end.
    for (int I = std::min(Row->GlobalIndex, ItemCount()) - 1; I >= 0; --I)
        if (ItemIsVisible(FItems[I]))
            return FItems[I];
    return nullptr;
}

TQELBaseLine3* TQELLineContainer3::GetPreviosVisibleItem(int G) const
{
    if (FItems.empty() || G < 0)
        return nullptr;
    if (G >= ItemCount())
    {
        // The counterpart for an index past the end: here the last row itself may be the answer.
        if (FItems.back()->Visible)
            return FItems.back();
        G = LastIndex();
    }
    return GetPreviosVisibleItem(FItems[G]);
}

// ---- fixed rows ----

void TQELLineContainer3::SetFixedLines(int N)
{
    if (N < 0)
        return;
    // N grows while the loop runs, because a fixed group takes its lines along: 2 for a group with
    // three lines and a loose line becomes 5. FFixedCount therefore counts list rows, and
    // GetFixedLines undoes the conversion.
    for (int I = 0; I < N && I < ItemCount(); ++I)
        if (TQELLineGroup3* Group = AsGroup(FItems[I]))
            N += Group->LineCount;
    FFixedCount = N;
    SetFixedHeight();
}

int TQELLineContainer3::GetFixedLines() const
{
    if (FFixedCount < 1)
        return 0;
    int N = FFixedCount;
    // The loop runs over the stored count, not over the shrinking N, so that each fixed group is
    // reached: 5 rows holding a group with three lines give 2 again.
    for (int I = 0; I < FFixedCount && I < ItemCount(); ++I)
        if (TQELLineGroup3* Group = AsGroup(FItems[I]))
            N -= Group->LineCount;
    return N;
}

int TQELLineContainer3::FixedBottom() const
{
    // Without fixed rows, or without any row that scrolls beneath them, there is no boundary to
    // report.
    if (FFixedCount == 0 || FFixedCount >= ItemCount())
        return 0;
    for (int I = FFixedCount - 1; I >= 0; --I)
        if (ItemIsVisible(FItems[I]))
            return FItems[I]->DrawRect.bottom;
    return 0;
}

void TQELLineContainer3::SetFixedHeight()
{
    const int Bottom = FixedBottom();
    // Scrolling lines are told where the fixed rows end; fixed lines get 0. It has to be repeated
    // whenever a fixed row moves or changes its height.
    for (int I = 0; I < ItemCount(); ++I)
        if (TQELLine3* Line = AsLine(FItems[I]))
            Line->SetFixedHeight(I < FFixedCount ? 0 : Bottom);
}

// ---- layout primitives ----

void TQELLineContainer3::Scroll(int Dy, int From)
{
    // Fixed rows are left out even if From lies among them. A positive Dy moves rows down.
    for (int I = std::max(From, FFixedCount); I < ItemCount(); ++I)
    {
        const TRect R = FItems[I]->DrawRect;
        FItems[I]->SetDrawRect(TRect(R.left, R.top + Dy, R.right, R.bottom + Dy), false);
    }
}

void TQELLineContainer3::ChangePosY(int From, int To, int Dy, bool Redraw)
{
    // An empty range behind the last row ends here too: with three rows, From 3 and To 2 are
    // swapped to 2 and 3, and 3 is beyond the last index.
    if (To < From && To >= 0)
        std::swap(From, To);
    if (From < 0 || To > LastIndex())
        return;
    // Bottom of the last row before From whose Visible flag is set (-1 when none).
    int PrevBottom = -1;
    for (int I = From - 1; I >= 0; --I)
        if (FItems[I]->Visible)
        {
            PrevBottom = FItems[I]->DrawRect.bottom;
            break;
        }
    // In state 0 and 1 each row is shifted from its own place by Dy; in state 2 the rows are
    // stacked under one another without using their old places.
    int S = 0;
    TRect R;
    for (int I = From; I <= To; ++I)
    {
        TQELBaseLine3* Row = FItems[I];
        if (!Row->Visible)
            continue;
        if (S == 2)
        {
            // Lines folded into a collapsed group take no room: they share the row above.
            if (!ItemIsVisible(Row) && AsLine(Row))
                ;
            else
            {
                // R still holds the rectangle of the row above, so this row continues directly
                // below it.
                R.top = R.bottom;
                R.bottom = R.top + Row->GetHeight();
            }
        }
        else
        {
            R = Row->DrawRect;
            R.top += Dy;
            R.bottom += Dy;
            if (I < FFixedCount)
            {
                // The first fixed row is pulled to the top with its height kept, so 20 to 80
                // becomes 0 to 60. The following fixed rows are set against the row above, which
                // leaves no gap between them.
                if (I == 0 || PrevBottom < 0)
                {
                    R.bottom -= R.top;
                    R.top = 0;
                }
                else if (R.top != PrevBottom)
                {
                    R.top = PrevBottom;
                    R.bottom = R.top + Row->GetHeight();
                }
            }
            else if (FScrollPos > 0 && S == 0 && I > 0 && I == FFixedCount)
            {
                S = 1;
                // The first scrolling row came out flush with the fixed rows although the list is
                // scrolled, so the scroll offset is still missing. With the fixed rows ending at
                // 60 and an offset of 30 it goes to 30, and the rest is stacked from there.
                if (R.top == std::max(PrevBottom, 0))
                {
                    S = 2;
                    R.top -= FScrollPos;
                    R.bottom -= FScrollPos;
                }
            }
        }
        Row->SetDrawRect(R, false);
        if (Redraw)
            Row->NeedRedraw = true;
        PrevBottom = Row->DrawRect.bottom;
    }
    SetFixedHeight();
}

// Called with the row already at G in the list, so the searches look at the rows on either side of
// it. The result gives a place only; making room is left to the caller.
TRect TQELLineContainer3::RectForNewLine(int G, TQELBaseLine3* Row) const
{
    const TRect Start(0, 0, Width(), Row->Height);
    if (FItems.empty())
        return Start;
    TQELBaseLine3* P = GetPreviosVisibleItem(G);
    const TQELLine3* Line = AsLine(Row);
    // In these cases the row goes directly below the visible row above it, or to the top if there
    // is none.
    if ((Line && Line->Group) || (P && P->GlobalIndex >= FFixedCount) || G >= LastIndex())
    {
        if (P)
            return TRect(P->DrawRect.left, P->DrawRect.bottom, P->DrawRect.right, P->DrawRect.bottom + Row->Height);
        return Start;
    }
    // The row above is fixed or missing, and a fixed row's bottom does not show how far the list
    // is scrolled. The next row's top does, so the new row takes that place and the next one is
    // moved down later.
    if (TQELBaseLine3* N = GetNextVisibleItem(G))
        return TRect(N->DrawRect.left, N->DrawRect.top, N->DrawRect.right, N->DrawRect.top + Row->GetHeight());
    if (P)
        return TRect(P->DrawRect.left, P->DrawRect.bottom, P->DrawRect.right, P->DrawRect.bottom + Row->GetHeight());
    return Start;
}

// ---- folding, visibility and heights ----

void TQELLineContainer3::CollapseExpand(int G, bool Expand)
{
    // The handler is told the state opposite to the present one and can refuse by clearing Accept;
    // nothing has been changed at that point.
    bool Accept = true;
    TQELLineGroup3* Group = AsGroup(Item(G));
    if (OnGroupExpanding && Group)
        OnGroupExpanding(Sender(), Group, !Group->Expanded, Accept);
    if (!Accept || !Group)
        return;
    if (Group->LineCount > 0)
    {
        TRect R = Group->DrawRect;
        // Becomes the bottom edge of the group after the change. It stays -1 when no line is
        // visible, and the rows below are then left alone.
        int Last = -1;
        int F = 0;
        if (G < FFixedCount && FFixedCount > 0)
            F = FItems[std::min(FFixedCount, ItemCount()) - 1]->DrawRect.bottom;
        for (int I = 0; I < Group->LineCount; ++I)
        {
            TQELLine3* Line = Group->GetLine(I);
            if (!Line)
                break;
            Line->ExpandCollapse(Expand);
            if (Line->Visible && Group->Visible)
            {
                if (Expand)
                {
                    // When expanding, the lines are stacked below the head. When collapsing, R
                    // stays at the head and the lines all take its rectangle.
                    R.top = R.bottom;
                    R.bottom = R.top + Line->Height;
                }
                Last = R.bottom;
            }
            Line->SetDrawRect(Expand ? R : Group->DrawRect, false);
        }
        const int After = G + Group->LineCount + 1;
        TQELBaseLine3* N = GetNextVisibleItem(G + Group->LineCount);
        if (N && Last >= 0)
        {
            const int OldTop = N->DrawRect.top;
            SetFixedHeight();
            // Brings the next visible row to the group's new end. A head at 0 to 20 with two lines
            // of 60 expands to 140, so the row at 20 moves by 120; collapsing moves it back by
            // -120. Below a fixed group the scroll position is taken off too, because the next row
            // may be scrolled.
            ChangePosY(After, LastIndex(), Last - N->DrawRect.top - (G < FFixedCount ? ScrollBarPosition() : 0), false);
            LayoutChanged();
            // On collapsing, the next row had been scrolled under the group's fixed lines, so the
            // list goes back to its start. OldTop was saved because ChangePosY has already moved
            // the row.
            if (!Expand && OldTop < F && OldTop >= Group->DrawRect.bottom)
                SetScrollBarPosition(0);
        }
        else
            LayoutChanged();
    }
    Group->Expanded = Expand;
    Group->NeedRedraw = true;
    Invalidate();
    if (OnGroupExpand)
        OnGroupExpand(Sender(), Group, Group->Expanded);
}

void TQELLineContainer3::SetVisibleItem(TQELDrawItem3* Item)
{
    auto* Row = dynamic_cast<TQELBaseLine3*>(Item);
    // Rows not (yet) in the list and clips are not laid out here.
    if (!Row || Row->GlobalIndex < 0 || Row->GlobalIndex >= ItemCount() || FItems[Row->GlobalIndex] != Row)
        return;
    BeginUpdate();
    const int H = Row->Height;
    const int G = Row->GlobalIndex;
    if (FPressedRow == Row)
        FPressedRow = nullptr;
    TRect R;
    // The row's Visible flag already has its new value here: a shown row needs a place, a hidden
    // one only gives up its height.
    if (Row->Visible)
        R = RectForNewLine(G, Row);
    const int Signed = Row->Visible ? H : -H;
    if (TQELLine3* Line = AsLine(Row))
    {
        // A shown line of a collapsed group is laid on the group's head, like the other folded
        // lines, and takes no room.
        if (Line->Visible)
            Line->SetDrawRect(Line->Expanded ? R : (Line->Group ? Line->Group->DrawRect : Line->DrawRect), false);
        if (Line->Expanded)
            ChangePosY(G + 1, LastIndex(), Signed, false);
    }
    else if (TQELLineGroup3* Group = AsGroup(Row))
    {
        if (Group->Visible)
            Group->SetDrawRect(R, false);
        if (Group->HideLineIfHideGroup)
        {
            // Only the head's own height is applied here, to the rows behind the group; each
            // line's height is dealt with when its own visibility change comes back to this method
            // through Param.
            Scroll(Signed, G + Group->LineCount + 1);
            for (int I = 0; I < Group->LineCount; ++I)
                if (TQELLine3* Line = Group->GetLine(I))
                    Line->SetVisible(Group->Visible);
        }
        else
        {
            Scroll(Signed, G + 1);
            int S = 0;
            for (int I = 0; I < Group->LineCount; ++I)
            {
                TQELLine3* Line = Group->GetLine(I);
                if (!Line)
                    break;
                if (!Group->Expanded)
                {
                    Line->SetDrawRect(RectForNewLine(Line->GlobalIndex, Line), false);
                    S += Line->Height;
                }
                // The indent and the group number apply only while the head is shown; without it
                // the lines look like loose ones, although Group still points to their group.
                Line->OffsetX = Group->Visible ? Line->Paragraph : 0;
                Line->LineToGroup(Group->Visible ? Group->Index : -1);
                Line->RedrawMe();
            }
            Scroll(S, G + Group->LineCount + 1);
        }
    }
    SetFixedHeight();
    LayoutChanged();
    EndUpdate();
    Invalidate();
}

void TQELLineContainer3::ChangeLineHeigh(TObject*, TQELBaseLine3* Row, long H)
{
    if (!Row || Row->GlobalIndex < 0)
        return;
    const int NewH = static_cast<int>(H);
    if (AsGroup(Row) || (Row->Expanded && Row->Visible))
    {
        // The old height is read before the rectangle changes. Growing from 60 to 100 moves the
        // rows below by 40.
        const int Old = Row->Height;
        const TRect R = Row->DrawRect;
        Row->SetDrawRect(TRect(R.left, R.top, R.right, R.top + NewH), false);
        if (Row->Visible && Row->Expanded)
            ChangePosY(Row->GlobalIndex + 1, LastIndex(), NewH - Old, false);
    }
    else
        Row->Height = NewH;
    LayoutChanged();
    if (OnLineResize)
        OnLineResize(Sender(), Row, NewH);
}

void TQELLineContainer3::MakeVisible(TQELBaseLine3* Row)
{
    // Fixed rows do not scroll, so there is nothing to do for them.
    if (!Row || !Row->Visible || Row->GlobalIndex < FFixedCount)
        return;
    int F = 0;
    for (int I = std::min(FFixedCount, ItemCount()) - 1; I >= 0; --I)
        if (ItemIsVisible(FItems[I]))
        {
            F = FItems[I]->DrawRect.bottom;
            break;
        }
    const int Top = Row->DrawRect.top;
    // The row is partly or wholly behind the fixed rows: with its top at 40 and the fixed rows
    // ending at 60, a scroll position of 100 becomes 80.
    if (Top < F)
    {
        SetScrollBarPosition(ScrollBarPosition() + (Top - F));
        return;
    }
    int Bottom = Row->DrawRect.bottom;
    if (TQELLineGroup3* Group = AsGroup(Row); Group && Group->Expanded && Group->LineCount > 0)
    {
        // An expanded group is brought into view together with its lines. If it is at least as
        // high as the control, its head is put below the fixed rows instead, so that the start of
        // the group shows.
        if (TQELLine3* LastLine = Group->GetLine(Group->LineCount - 1))
            Bottom = LastLine->DrawRect.bottom;
        if (Bottom - Top >= Height())
        {
            SetScrollBarPosition(ScrollBarPosition() + (Top - F));
            return;
        }
    }
    if (Bottom <= Height())
        return;
    // Scrolls just far enough to bring the lower edge into view: a bottom of 500 in a control 400
    // high adds 100. Without a visible scroll bar this has no effect.
    SetScrollBarPosition(ScrollBarPosition() + (Bottom - Height()));
}

void TQELLineContainer3::InvalidateTL()
{
    // Marks the rows themselves as outdated, which a plain Invalidate of the control does not do.
    for (TQELBaseLine3* Row : FItems)
        Row->NeedRedraw = true;
    Invalidate();
}

void TQELLineContainer3::DrawLine(TQELDrawItem3*)
{
    // The row that asks is not looked at; the whole control is invalidated.
    Invalidate();
}

void TQELLineContainer3::BeginUpdate()
{
    // Only the outermost call reaches the rows, so nested updates cost a counter step and each row
    // gets one BeginUpdate.
    if (++FUpdateCount == 1)
        for (TQELBaseLine3* Row : FItems)
            Row->BeginUpdate();
}

void TQELLineContainer3::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored, so the count cannot become negative.
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount > 0)
        return;
    // The rows leave update mode before the layout handler runs and the control is invalidated.
    for (TQELBaseLine3* Row : FItems)
        Row->EndUpdate();
    LayoutChanged();
    Invalidate();
}
