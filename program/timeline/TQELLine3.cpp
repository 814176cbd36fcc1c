/*
 * Keeps a line's ordered list of clips and passes the line's own state on to them. Insertion and
 * deletion end in IndexSelectionList, so that a clip's Index equals its place in Selections, which
 * ActiveIndex, GetSelection and the mouse code rely on. Clips report back through the callbacks
 * bound in SetSelectionEvent: a redraw request reaches RedrawMe, a change passes SelectionChange
 * and goes on to the line's OnSelectionChange. The setters mostly ignore an unchanged value,
 * otherwise store it, repeat it on the clips and ask for a redraw.
 */
#include "timeline/TQELLine3.h"

#include "controls/TQELLineSkinData.h"
#include "gdi/GdiPlus.h"
#include "timeline/TQELLineGroup3.h"
#include "vcl/TControl.h"
#include "vcl/TFont.h"

#include <algorithm>
#include <cmath>

TQELLine3::TQELLine3()
{
    ItemType = 0;
    SkinName = "QELLine";
    SetHeightParagraph();
}

// Callbacks and borrowed pointers go first, because ClearSelections ends in RedrawMe and would
// otherwise report each clip through OnDeleteSelection while the line is half destroyed. Embedded
// controls are deleted here along with the line.
TQELLine3::~TQELLine3()
{
    OnRedraw = nullptr;
    SelectSelection = nullptr;
    Group = nullptr;
    ClearControls(true);
    OnDeleteSelection = nullptr;
    ClearSelections();
}

bool TQELLine3::IsSkinRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TQELLineSkinData*>(Record) != nullptr;
}

// Any index out of range gives nullptr, so the mouse code can pass the -1 of a missed hit test
// straight in.
TQELSelection3* TQELLine3::GetSelection(int I) const
{
    return I >= 0 && I < GetSelectionCount() ? Selections[static_cast<size_t>(I)].get() : nullptr;
}

int TQELLine3::GetSelectSelectionIndex() const
{
    return SelectSelection ? SelectSelection->Index : -1;
}

TQELSelection3* TQELLine3::AddSelection()
{
    return InsertSimpleSelection(GetSelectionCount());
}

TQELSelection3* TQELLine3::InsertSimpleSelection(int I)
{
    auto* Selection = new TQELSelection3();
    Selection->SetDrawRect(CreateNewSelectionRect(), false);
    SetSelectionProperty(Selection);
    InsertSelection(I, Selection);
    return Selection;
}

// A new clip starts with zero width, one pixel right of the last clip. If that clip ends at 120
// and the line is 40 high with offsets 2 and 3, the result is (121, 2, 121, 37).
TRect TQELLine3::CreateNewSelectionRect() const
{
    const int X = Selections.empty() ? 0 : Selections.back()->DrawRect.right + 1;
    return TRect(X, TopSelectionOffset, X, Height - BottomSelectionOffset);
}

// Takes ownership of the clip. The index is clamped, so with three clips 10 appends and -1 inserts
// at the front. The first clip put into a line without a current one becomes current.
void TQELLine3::InsertSelection(int I, TQELSelection3* Selection)
{
    if (!Selection)
        return;
    I = std::clamp(I, 0, GetSelectionCount());
    Selections.insert(Selections.begin() + I, std::unique_ptr<TQELSelection3>(Selection));
    // A pressed clip at or behind the insertion point moves up one place: with ActiveIndex 2, an
    // insertion at 1 makes it 3.
    if (ActiveIndex >= I)
        ++ActiveIndex;
    Selection->Line = this;
    Selection->SetHeaderWidth(HeadWidthOf() - OffsetX);
    Selection->Index = I;
    Selection->SetVisible(Visible);
    SetSelectionEvent(Selection);
    // Renumbers the clips behind the new one and, with ReindexSelection set, may move the new clip
    // away from I, so the Index set above is only provisional.
    IndexSelectionList();
    if (!SelectSelection)
        SelectSelection = Selection;
    RedrawMe();
}

TQELSelection3* TQELLine3::DeleteSelection(int I, bool Free)
{
    if (I < 0 || I >= GetSelectionCount())
        return nullptr;
    // Ownership leaves the list first, and the clip lives on in Owned until the handler below has
    // seen it. During that call it is no longer in Selections.
    std::unique_ptr<TQELSelection3> Owned = std::move(Selections[static_cast<size_t>(I)]);
    Selections.erase(Selections.begin() + I);
    TQELSelection3* Selection = Owned.get();
    if (Selection == SelectSelection)
    {
        SelectSelection = Selections.empty() ? nullptr : Selections.front().get();
        ActiveIndex = Selections.empty() ? -1 : 0;
    }
    // Ends a drag or edge press in progress. MouseMove ignores state 1, so nothing more happens
    // until MouseUp sets the state back to 0.
    if (MouseState > 1 && MouseState != 6)
        MouseState = 1;
    if (OnDeleteSelection)
        OnDeleteSelection(Selection);
    TQELSelection3* Detached = nullptr;
    if (!Free)
    {
        Owned->OnRedraw = nullptr;
        Owned->Line = nullptr;
        Detached = Owned.release();
    }
    Owned.reset();
    if (I < ActiveIndex)
        --ActiveIndex;
    IndexSelectionList();
    RedrawMe();
    return Detached;
}

// Frees from the back. Here the clip is still in Selections when OnDeleteSelection runs, unlike in
// DeleteSelection.
void TQELLine3::ClearSelections()
{
    while (!Selections.empty())
    {
        if (OnDeleteSelection)
            OnDeleteSelection(Selections.back().get());
        Selections.pop_back();
    }
    SelectSelection = nullptr;
    ActiveIndex = -1;
    RedrawMe();
}

// To is the place the clip has after the move: moving 0 to 2 in A, B, C, D gives B, C, A, D. The
// renumbering is done here because IndexSelectionList could sort the clip back by its start
// position.
void TQELLine3::MoveSelection(int From, int To)
{
    if (Selections.empty())
        return;
    From = std::clamp(From, 0, GetSelectionCount() - 1);
    To = std::clamp(To, 0, GetSelectionCount() - 1);
    if (From == To)
        return;
    auto Moved = std::move(Selections[static_cast<size_t>(From)]);
    Selections.erase(Selections.begin() + From);
    Selections.insert(Selections.begin() + To, std::move(Moved));
    for (int I = 0; I < GetSelectionCount(); ++I)
        Selections[static_cast<size_t>(I)]->Index = I;
    RedrawMe();
}

void TQELLine3::IndexSelectionList()
{
    // The stable sort leaves clips with equal StartPos in their present order, so repeated calls
    // do not swap them.
    if (ReindexSelection)
        std::stable_sort(Selections.begin(), Selections.end(),
                         [](const auto& A, const auto& B) { return A->StartPos < B->StartPos; });
    for (int I = 0; I < GetSelectionCount(); ++I)
        Selections[static_cast<size_t>(I)]->Index = I;
}

void TQELLine3::SetSelectionProperty(TQELSelection3* Selection)
{
    Selection->Param = Param;
    Selection->TLTextAlign = TLTextAlign;
    Selection->Enabled = Enabled;
    Selection->Visible = Visible;
    Selection->Transparency = Transparency;
    Selection->SetShowHint(ShowHint);
    Selection->SetEvents();
    Selection->GetSkinData();
}

// Redraw and change notices are routed through this line, while the other handlers are handed to
// the clip directly. After one of those is replaced on the line, SetEvents has to run for existing
// clips to get it.
void TQELLine3::SetSelectionEvent(TQELSelection3* Selection)
{
    Selection->OnRedraw = TQELItemEvent(this, &TQELLine3::DrawSelection);
    Selection->OnSelectionChange = TQELSelectionChangeEvent(this, &TQELLine3::SelectionChange);
    Selection->OnSelectionChangeing = OnSelectionChangeing;
    Selection->OnAddEnvelopePoint = OnAddEnvelopePoint;
    Selection->OnDeleteEnvelopePoint = OnDeleteEnvelopePoint;
    Selection->OnChangeEnvelopePoint = OnChangeEnvelopePoint;
    Selection->SetEvents();
}

void TQELLine3::SetEvents()
{
    for (const auto& Selection : Selections)
        SetSelectionEvent(Selection.get());
}

void TQELLine3::SetVisibleSelection()
{
    for (const auto& Selection : Selections)
        Selection->SetVisible(Visible);
}

// The sign is dropped and the value capped at 1: -0.3 becomes 0.3 and 1.7 becomes 1. A redraw is
// requested only under spInsertIn.
void TQELLine3::SetTransparent(float T)
{
    T = std::min(std::fabs(T), 1.0f);
    Transparency = T;
    for (const auto& Selection : Selections)
        Selection->Transparency = T;
    if (Superposition == spInsertIn)
        RedrawMe();
}

void TQELLine3::DrawSelection(TQELDrawItem3*)
{
    RedrawMe();
}

// Only marks the line and its clips as stale, without requesting a redraw.
void TQELLine3::FullRepaint()
{
    if (Superposition != spInsertIn || Selections.empty())
        return;
    NeedRedraw = true;
    for (const auto& Selection : Selections)
        Selection->NeedRedraw = true;
}

void TQELLine3::SelectionChange(TObject* Sender, TQELTLSelChanging Kind, TQELLine3* ALine, TQELSelection3* Selection,
                                double SPos, double EPos, double FIN, double FOUT)
{
    // A moved start can change the time order, so the clips are sorted and renumbered before the
    // handler sees them.
    if (Kind == tscStart)
        IndexSelectionList();
    if (OnSelectionChange)
        OnSelectionChange(Sender, Kind, ALine, Selection, SPos, EPos, FIN, FOUT);
}

void TQELLine3::GetSkinData()
{
    TQELDrawItem3::GetSkinData();
    for (const auto& Selection : Selections)
        Selection->GetSkinData();
}

void TQELLine3::SetSelected(bool Value)
{
    if (Value != Selected)
        TQELDrawItem3::SetSelected(Value);
}

void TQELLine3::SetVisible(bool Value)
{
    // A line cannot be shown while its group is hidden and set to hide its lines; the request is
    // dropped, not remembered.
    if (Value && Group && !Group->Visible && Group->HideLineIfHideGroup)
        return;
    if (Value == Visible)
        return;
    SetVisibleControl(Value);
    TQELDrawItem3::SetVisible(Value);
}

void TQELLine3::SetEnabled(bool Value)
{
    if (Value != Enabled)
    {
        Enabled = Value;
        BackgroundCache.reset();
        for (TControl* Control : Controls)
            Control->SetEnabled(Value);
        for (const auto& Selection : Selections)
            Selection->SetEnabled(Value);
    }
    RedrawMe();
}

void TQELLine3::SetFont(TFont* Value)
{
    if (!Value || Value == Font.get())
        return;
    Font->Assign(Value);
    for (const auto& Selection : Selections)
        Selection->SetFont(Value);
    RedrawMe();
}

void TQELLine3::SetShowHint(bool Value)
{
    if (Value == ShowHint)
        return;
    TQELDrawItem3::SetShowHint(Value);
    for (const auto& Selection : Selections)
        Selection->SetShowHint(Value);
}

bool TQELLine3::IsVisible()
{
    if (Group && !Expanded)
        return false;
    return TQELDrawItem3::IsVisible();
}

void TQELLine3::SetHeight(int Value)
{
    if (Value == Height)
        return;
    // With a handler attached the line leaves its height unchanged and only passes on the wish.
    // Otherwise an expanded line goes through SetDrawRect, which also resizes the clips (top 100
    // and Value 40 give bottom 140), and a collapsed one just records the number.
    if (OnChangeHeight)
        OnChangeHeight(nullptr, this, Value);
    else if (Expanded)
        SetDrawRect(TRect(DrawRect.left, DrawRect.top, DrawRect.right, DrawRect.top + Value), false);
    else
        Height = Value;
    RedrawMe();
}

void TQELLine3::ExpandCollapse(bool Expand)
{
    if (Expanded == Expand)
        return;
    // Must be set before SetVisibleControl, which shows controls only on an expanded line.
    Expanded = Expand;
    SetVisibleControl(Visible);
    for (const auto& Selection : Selections)
        Selection->SetHeaderWidth(HeadWidthOf() - OffsetX);
}

void TQELLine3::Zoom()
{
    for (const auto& Selection : Selections)
        Selection->Zoom();
    if (!Selections.empty())
        NeedRedraw = true;
    // Without a shared record Ask returns the probe value itself, so the test passes and the
    // background is rebuilt.
    if (Ask(ipScaleValue, 9) >= 0 || Ask(ipScaleValue, 10) >= 0)
    {
        BackgroundCache.reset();
        NeedRedraw = true;
    }
}

int TQELLine3::WidthHead()
{
    return HeadWidthOf();
}

bool TQELLine3::DblClick(TPoint Point)
{
    const int HeadW = HeadWidthOf();
    // Clips expect coordinates from the head's right edge and the band's top: with a head of 150
    // and a band at 60, point (200, 70) becomes (50, 10). The first clip that accepts ends the
    // search; otherwise the base class gets the original point. The answer is true in both cases.
    for (const auto& Selection : Selections)
        if (Selection->DblClick(TPoint(Point.x - HeadW, Point.y - DrawRect.top)))
            return true;
    TQELDrawItem3::DblClick(Point);
    return true;
}
