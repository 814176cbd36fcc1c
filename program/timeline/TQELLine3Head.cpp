// A line's head controls (placed relative to the head, cut at the band's bottom, narrowed to the
// head, and under the container's fixed lines clipped by a window region or hidden), the update
// bracket that defers that work, the band geometry, head width and group membership.

#include "timeline/TQELLine3.h"

#include "controls/TQELLineSkinData.h"
#include "gdi/GdiPlus.h"
#include "gdi/Region.h"
#include "skin/TspSkinCustomControl.h"
#include "timeline/TQELLineGroup3.h"
#include "vcl/TControl.h"
#include "vcl/TWinControl.h"
#include "win/WindowRegion.h"

#include <algorithm>
#include <cstdint>

// Returns the control's index, or -1 for null. Its present Left and Top are read as offsets inside
// PaintRect: a control at (5, 4) on a band painted from (10, 60) lands at (15, 64). Inside an
// update bracket it is added but stays hidden and unplaced.
int TQELLine3::AddControl(TControl* Control)
{
    if (!Control)
        return -1;
    Control->Hide();
    Controls.push_back(Control);
    if (Param && Param->Container)
        Control->SetParent(Param->Container);
    if (!Updating)
    {
        const bool Hidden = SetControlPos(Control, Control->Left() + PaintRect.left, Control->Top() + PaintRect.top,
                                          Control->Width(), Control->Height(), true, PaintRect);
        // SetControlPos does not look at Visible, so the line's own visibility is combined with
        // its answer here.
        Control->SetVisible(!Hidden && Visible && Expanded);
    }
    Control->Tag = reinterpret_cast<std::intptr_t>(this);
    Control->SetEnabled(Enabled);
    RedrawMe();
    return static_cast<int>(Controls.size()) - 1;
}

// Later controls move down one index. Without Free the control is merely forgotten: its parent and
// Tag stay as they are.
void TQELLine3::DeleteControl(int I, bool Free)
{
    if (I < 0 || I >= static_cast<int>(Controls.size()))
        return;
    TControl* Control = Controls[static_cast<size_t>(I)];
    Controls.erase(Controls.begin() + I);
    if (Free)
        delete Control;
}

void TQELLine3::ClearControls(bool Free)
{
    if (Free)
        for (auto It = Controls.rbegin(); It != Controls.rend(); ++It)
            delete *It;
    Controls.clear();
}

TControl* TQELLine3::GetControl(int I) const
{
    return I >= 0 && I < static_cast<int>(Controls.size()) ? Controls[static_cast<size_t>(I)] : nullptr;
}

// X and Y are relative to PaintRect, and a negative W or H keeps the present size. The result is
// false for a bad index and otherwise tells whether the control ended up hidden.
bool TQELLine3::SetControlPos(int I, int X, int Y, int W, int H)
{
    TControl* Control = GetControl(I);
    if (!Control)
        return false;
    if (W < 0)
        W = Control->Width();
    if (H < 0)
        H = Control->Height();
    return SetControlPos(Control, PaintRect.left + X, PaintRect.top + Y, W, H, true, DrawRect);
}

// Takes container coordinates and returns true when the control ends up hidden. R supplies the
// band's top for the cut at the bottom: with Height 40 and R.top 100, a control at Y 120 with H 30
// is cut to 20, and one at Y 145 to 0.
bool TQELLine3::SetControlPos(TControl* Control, int X, int Y, int W, int H, bool Notify, TRect R)
{
    if (!Control)
        return false;
    // Cut at the band's bottom.
    if (Y + H - R.top > Height)
        H = Y - R.top < Height ? Height + R.top - Y : 0;
    Control->Hide();
    const int HeadW = HeadWidthOf();
    bool KeptWidth = false;
    // With a head of 150, a control at X 120 and W 50 is narrowed to 30, unless the head may grow
    // and a handler is attached; then it keeps its 50.
    if (X + W > HeadW)
    {
        if ((HeadFlags & HeadMayGrow) && OnHeadWidth)
            KeptWidth = true;
        else
            W = std::max(0, HeadW - X);
    }
    auto* Windowed = dynamic_cast<TWinControl*>(Control);
    bool StayHidden = false;
    if (FixedHeight > Y && FixedHeight < Y + H)
    {
        // Under the fixed lines: a window keeps only its part below them, anything else hides.
        if (Windowed)
            SetWindowRgn(Windowed->Handle(), CreateRectRgn(0, FixedHeight - Y, W, H), TRUE);
        else
            StayHidden = true;
    }
    else if (Control->Top() < FixedHeight && FixedHeight < Control->Top() + Control->Height())
    {
        // Top and Height still describe the old place, since SetBounds comes later. A window that
        // was clipped there and no longer needs it gets its full area back.
        if (Windowed)
            SetWindowRgn(Windowed->Handle(), nullptr, TRUE);
        else
            StayHidden = true;
    }
    Control->SetBounds(X, Y, W, H);
    const int ContainerH = ContainerHeight();
    // Hidden when wholly under the fixed lines, below the container, on a band that lies outside
    // the view, during an update, or on a collapsed line. The bounds are set regardless, so the
    // position is kept for later.
    bool Hidden = StayHidden || FixedHeight >= Y + H || Y > ContainerH || DrawRect.bottom <= FixedHeight ||
                  DrawRect.top >= ContainerH || Updating || !Expanded;
    if (!Hidden)
    {
        if (Windowed)
            Control->Show();
        else if (FixedHeight < Y && Y < ContainerH)
            Control->Show();
        else
            Hidden = true;
    }
    if (PictureCache)
        Control->Invalidate();
    // Asks for a head just wide enough, 170 for X 120 and W 50. Callers that pass Notify as false
    // keep the wide control without this request.
    if (KeptWidth && Notify)
        OnHeadWidth(X + W);
    return Hidden;
}

// Moves the controls along with the band by keeping their offset from the old PaintRect: when the
// top goes from 60 to 90, a control at 64 goes to 94. Inside an update only the wish is recorded,
// and EndUpdate carries it out.
void TQELLine3::SetViewRect(int L, int T, int R, int B)
{
    if (!Expanded || !Visible)
        return;
    if (Updating)
    {
        ViewRectPending = true;
        return;
    }
    if (!Param || !Param->Container || (B > FixedHeight && T < ContainerHeight()))
    {
        const TRect Reference(L, T, R, B);
        for (TControl* Control : Controls)
            SetControlPos(Control, L + Control->Left() - PaintRect.left, T + Control->Top() - PaintRect.top,
                          Control->Width(), Control->Height(), false, Reference);
        // Replaced only after the loop, which still needs the old origin. When the band is out of
        // view, controls and PaintRect both stay put, so the offsets remain valid for its return.
        PaintRect = Reference;
    }
    else
        SetVisibleControl(false);
}

void TQELLine3::SetVisibleControl(bool V)
{
    if (Updating)
    {
        // V is not remembered; EndUpdate decides from Visible and Expanded as they are by then.
        ControlsPending = true;
        return;
    }
    for (TControl* Control : Controls)
        Control->SetVisible(V && Expanded);
}

void TQELLine3::SetFixedHeight(int H)
{
    if (H == FixedHeight)
        return;
    // The new height is stored at once even during an update; the flag makes EndUpdate place the
    // controls again.
    if (Updating)
        FixedHeightPending = true;
    FixedHeight = H;
    if (DrawRect.top > 0 && DrawRect.top < H && DrawRect.bottom > 0 && DrawRect.bottom < H)
        SetViewRect(OffsetX, DrawRect.top, DrawRect.right, DrawRect.bottom);
}

void TQELLine3::LayOutForHeadWidth(int W)
{
    // Each line remembers the width it last laid out for: the shared record may already hold the
    // new width (the container writes it first), and every line must still follow.
    if (W == LaidOutHeadWidth)
        return;
    LaidOutHeadWidth = W;
    BackgroundCache.reset();
    NeedRedraw = true;
    if (Param)
        Param->HeadWidth = W;
    // Clips get the head width less the indent: 150 with OffsetX 12 gives 138.
    for (const auto& Selection : Selections)
        Selection->SetHeaderWidth(W - OffsetX);
    // Controls are only narrowed: at Left 100 with Width 60, a head of 140 leaves 40. A later,
    // wider head does not restore the former width.
    for (TControl* Control : Controls)
        if (Control->Left() + Control->Width() > W)
            Control->SetWidth(std::max(0, W - Control->Left()));
}

void TQELLine3::ChangeHeadWidth(int W)
{
    LayOutForHeadWidth(W);
}

void TQELLine3::SetHeightParagraph()
{
    if (const TQELLineSkinData* Record = SkinRecordAs<TQELLineSkinData>())
    {
        TopSelectionOffset = Record->TopSelectionOffset;
        BottomSelectionOffset = Record->BottomSelectionOffset;
    }
    else
    {
        TopSelectionOffset = 2;
        BottomSelectionOffset = 3;
    }
    // Changes only the vertical extent: Height 40 with offsets 2 and 3 puts the clips at 2 to 37,
    // with left and right kept.
    for (const auto& Selection : Selections)
        Selection->SetDrawRect(TRect(Selection->DrawRect.left, TopSelectionOffset, Selection->DrawRect.right,
                                     Height - BottomSelectionOffset),
                               true);
}

void TQELLine3::SetParagraph(int Value)
{
    if (Value == Paragraph)
        return;
    BackgroundCache.reset();
    Paragraph = Value;
    if (Group && Expanded)
    {
        for (TControl* Control : Controls)
            SetControlPos(Control, Value + Control->Left() - OffsetX, Control->Top(), Control->Width(),
                          Control->Height(), false, PaintRect);
        RedrawMe();
    }
}

void TQELLine3::LineToGroup(int GroupIndex)
{
    // The container sets Group before it calls this.
    if (GroupIndex >= 0)
        NeedRedraw = true;
    BackgroundCache.reset();
    // The indent applies only inside a group that is shown or that hides its lines along with
    // itself. Under a hidden group that leaves its lines visible, the line sits flush left.
    if (GroupIndex < 0 || !Group || (!Group->Visible && !Group->HideLineIfHideGroup))
        OffsetX = 0;
    else
        OffsetX = Paragraph;
    for (const auto& Selection : Selections)
        Selection->SetHeaderWidth(HeadWidthOf() - OffsetX);
    SetViewRect(OffsetX, DrawRect.top, DrawRect.right, DrawRect.bottom);
}

int TQELLine3::GetIndexInGroup() const
{
    return Group ? GlobalIndex - Group->GlobalIndex - 1 : Index;
}

bool TQELLine3::IsLineVisible() const
{
    if (!Visible || DrawRect.bottom < FixedHeight || DrawRect.right < 0)
        return false;
    if (Param && Param->Container)
        return DrawRect.top <= ContainerHeight() && DrawRect.left <= ContainerWidth();
    return true;
}

// Updating is a flag, not a depth count, so the first EndUpdate closes the bracket however often
// this was called.
void TQELLine3::BeginUpdate()
{
    Updating = 1;
    VisibleAtBeginUpdate = Visible && Expanded;
    ViewRectPending = false;
}

void TQELLine3::EndUpdate()
{
    // Must be cleared first, or the SetViewRect calls below would only mark themselves pending
    // again.
    Updating = 0;
    const TRect Band(OffsetX, DrawRect.top, DrawRect.right, DrawRect.bottom);
    if (Expanded)
    {
        const bool Pending = ViewRectPending || !(PaintRect == Band);
        if (Pending || FixedHeightPending)
        {
            FixedHeightPending = false;
            SetViewRect(Band.left, Band.top, Band.right, Band.bottom);
        }
    }
    else if (FixedHeightPending)
    {
        FixedHeightPending = false;
        SetViewRect(Band.left, Band.top, Band.right, Band.bottom);
    }
    ViewRectPending = false;
    if (ControlsPending)
    {
        ControlsPending = false;
        SetViewRect(Band.left, Band.top, Band.right, Band.bottom);
        // Touches visibility only if it differs from the state at BeginUpdate, because SetViewRect
        // has already shown or hidden each control according to its place.
        if ((Visible && Expanded) != VisibleAtBeginUpdate)
            SetVisibleControl(Visible);
    }
}

void TQELLine3::SetDrawRect(TRect Rect, bool)
{
    if (Rect.bottom < Rect.top)
        std::swap(Rect.top, Rect.bottom);
    // A hidden or collapsed line records the rectangle only. Width and Height keep their old
    // values, and the comparison with them further down notices the change once the line is shown.
    if (!Expanded || !Visible)
    {
        DrawRect = Rect;
        return;
    }
    const TRect Old = DrawRect;
    DrawRect = Rect;
    if (Rect.Width() != Old.Width() || Rect.Height() != Old.Height() || Rect.Width() != Width ||
        Rect.Height() != Height)
    {
        BackgroundCache.reset();
        Width = Rect.Width();
        if (Rect.Height() != Height)
        {
            Height = Rect.Height();
            for (const auto& Selection : Selections)
                Selection->SetDrawRect(TRect(Selection->DrawRect.left, TopSelectionOffset, Selection->DrawRect.right,
                                             Height - BottomSelectionOffset),
                                       true);
        }
        NeedRedraw = true;
    }
    // Runs even when the size is unchanged, as a purely vertical move must still carry the
    // controls along.
    SetViewRect(OffsetX, Rect.top, Rect.right, Rect.bottom);
}

// Starts right of the indent and reaches above the band by the skin's DrawOffset: top 100 with
// offset 2 gives 98. Without a skin record nothing is added.
TRect TQELLine3::GetRectForPaint()
{
    const TQELLineSkinData* Record = SkinRecordAs<TQELLineSkinData>();
    return TRect(DrawRect.left + OffsetX, DrawRect.top - (Record ? Record->DrawOffset : 0), DrawRect.right,
                 DrawRect.bottom);
}
