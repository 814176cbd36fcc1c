// The timeline control's construction, the ruler's wiring, the layout of the head row, container
// and bars, both scroll bars, the head buttons, enabling, skin and the forwarded operations.

#include "timeline/TQELTimeLine3.h"

#include "controls/Drawfunction3.h"
#include "controls/TQELTimelineSkinData.h"
#include "gdi/DeviceContext.h"
#include "skin/TspSkinButton.h"
#include "skin/TspSkinScrollBar.h"
#include "utils/QELUTILSGraphics.h"
#include "vcl/ComponentClasses.h"
#include "vcl/MathUtils.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TImageList.h"
#include "vcl/TStringList.h"
#include "win/SystemMetrics.h"
#include "win/WindowLifetime.h"

#include <algorithm>
#include <cmath>

// The container has to exist before the setters below it run: several of them, SetHeadWidth among
// them, hold no value of their own and would do nothing without it. The horizontal bar is made
// first and stays hidden until a ruler gives it a range.
TQELTimeLine3::TQELTimeLine3(TComponent* AOwner) : TspSkinCustomControl(AOwner)
{
    SetTabStop(true);
    FHScrollBar = new TspSkinScrollBar(this);
    FHScrollBar->SetKind(sbHorizontal);
    FHScrollBar->SetParent(this);
    FHScrollBar->SetBounds(0, 0, FHScrollBar->Width(), GetSystemMetrics(SM_CYHSCROLL));
    FHScrollBar->SetVisible(false);
    FHScrollBar->OnChange = Bind(this, &TQELTimeLine3::HScrollChange);
    CreateContainer();
    SetDrawMoveRectIfSelectChange(true);
    SetUseLBoundWhenMoveSelection(true);
    SetUseRBoundWhenMoveSelection(true);
    SetSuperposition(spNone);
    SetHeadWidth(81);
    FButtonHint = std::make_unique<TStringList>();
    FButtonHint->OnChange = Bind(this, &TQELTimeLine3::SetButtonHint);
    SetButtonCount(3);
    SetControlStyle(TControlStyle{csOpaque, csDoubleClicks});
    IsHeadChange();
    FSkinDataName = "QELTimeline";
    SetResizeLine(true);
}

TQELTimeLine3::~TQELTimeLine3()
{
    // The ruler is not destroyed here, so its callbacks into this object must be cleared or they
    // would point at a dead timeline.
    if (FScale)
    {
        FScale->OnChangeArea = nullptr;
        FScale->OnChangeFullLine = nullptr;
        FScale->OnParentParam = nullptr;
        FScale->OnParentColor = nullptr;
        FScale->SetEventSender(nullptr);
        FScale = nullptr;
    }
    if (FContainer)
    {
        // The container must not call back for a new layout while it is being torn down.
        FContainer->OnLayoutChanged = nullptr;
        FContainer->OnHeadWidthChange = nullptr;
    }
    // The container was given the vertical bar through SetVScrollBar, so it goes before the bar
    // does.
    delete FContainer;
    FContainer = nullptr;
    delete FVScrollBar;
    FVScrollBar = nullptr;
    delete FHScrollBar;
    FHScrollBar = nullptr;
    FButtonHint.reset();
    // Slots emptied by Notification hold null, which delete accepts.
    for (auto It = FButtons.rbegin(); It != FButtons.rend(); ++It)
        delete *It;
    FButtons.clear();
    FButtonCount = 0;
    FSkinBackground.reset();
}

// Creates the line container and its vertical bar once; a second call returns at once. The
// container starts disabled unless a ruler is already attached.
void TQELTimeLine3::CreateContainer()
{
    if (FContainer)
        return;
    FContainer = new TQELLineContainer3(this);
    FContainer->SetEnabled(FScale != nullptr);
    FContainer->SetParent(this);
    FContainer->OnLayoutChanged = Bind(this, &TQELTimeLine3::VertScrollBarCreate);
    FContainer->OnHeadWidthChange = Bind(this, &TQELTimeLine3::LineHeaderChange);
    // Through these two callbacks the container's parameter object gets the timeline's values and
    // colours without knowing its class. The ruler gets the same two in CreateSlider, so both
    // sides work from one source.
    FContainer->Param()->GetParentParametr = Bind(this, &TQELTimeLine3::GetParentParametr);
    FContainer->Param()->GetParentColor = Bind(this, &TQELTimeLine3::GetParentColor);
    FContainer->Param()->Owner = this;
    FContainer->SetMoveOnlySelectedObject(true);
    FVScrollBar = new TspSkinScrollBar(this);
    FVScrollBar->SetSkinDataName("vscrollbar");
    FVScrollBar->SetKind(sbVertical);
    FVScrollBar->SetSkinData(SkinData());
    FVScrollBar->SetTop(-1);
    // The vertical bar drives the container directly, unlike the horizontal one, which goes
    // through HScrollChange to the ruler.
    FVScrollBar->OnChange = Bind(FContainer, &TQELLineContainer3::ScrollChange);
    FVScrollBar->SetParent(this);
    FContainer->SetVScrollBar(FVScrollBar);
    FContainer->SetTabStop(TabStop());
    // In the other modes the bar stays hidden until VertScrollBarCreate finds rows that do not
    // fit.
    if (FShowVScrol == svAlways)
        VertScrollBarCreate();
    else
        FVScrollBar->SetVisible(false);
    SetContainerEvent();
}

// Hands the timeline's event handlers down to the container, its parameter object and the lines.
// They are assigned by value, so a handler set later on the timeline takes effect below only after
// this has run again.
void TQELTimeLine3::SetContainerEvent()
{
    if (!FContainer)
        return;
    TQELLineContainer3* C = FContainer;
    C->OnAddEnvelopePoint = OnAddEnvelopePoint();
    C->OnDeleteEnvelopePoint = OnDeleteEnvelopePoint();
    C->OnChangeEnvelopePoint = OnChangeEnvelopePoint();
    C->OnSelectionChange = OnSelectionChange();
    C->OnSelectionChangeing = OnSelectionChangeing();
    C->OnMoveSelDrag = OnMoveSelDrag();
    C->OnStartSelDrag = OnStartSelDrag();
    C->OnEndSelDrag = OnEndSelDrag();
    C->OnMoveLineDrag = OnMoveLineDrag();
    C->OnStartLineDrag = OnStartLineDrag();
    C->OnEndLineDrag = OnEndLineDrag();
    C->OnLineResizeing = OnLineResizeing();
    C->OnLineResize = OnLineResize();
    C->OnGroupExpand = OnGroupExpand();
    C->OnGroupExpanding = OnGroupExpanding();
    C->OnMoveGroupDrag = OnMoveGroupDrag();
    C->OnStartGroupDrag = OnStartGroupDrag();
    C->OnEndGroupDrag = OnEndGroupDrag();
    C->OnItemMouseDown = OnItemMouseDown();
    C->OnItemMouseUp = OnItemMouseUp();
    C->OnItemMouseMove = OnItemMouseMove();
    C->OnSelectItem = OnSelectItem();
    C->OnDropRectDraw = OnDropRectDraw();
    C->OnDragRectDraw = OnDragRectDraw();
    C->OnTryChangeCursor = OnTryChangeCursor();
    C->OnContainerContextPopup = OnContainerContextPopup();
    C->OnWMChar = OnWMChar();
    C->Param()->OnDblClick = OnItemDblClick();
    C->Param()->OnBeginDraw = OnBeginDraw();
    C->Param()->OnEndDraw = OnEndDraw();
    C->OnKeyDown = OnKeyDown;
    C->OnKeyPress = OnKeyPress;
    C->OnKeyUp = OnKeyUp;
    C->OnDragDrop = OnDragDrop;
    C->OnDragOver = OnDragOver;
    C->OnEndDrag = OnEndDrag;
    // The lines hand the envelope events on to their clips.
    for (TQELBaseLine3* Row : C->Items())
        if (Row->ItemType == 0)
        {
            auto* Line = static_cast<TQELLine3*>(Row);
            Line->OnAddEnvelopePoint = C->OnAddEnvelopePoint;
            Line->OnDeleteEnvelopePoint = C->OnDeleteEnvelopePoint;
            Line->OnChangeEnvelopePoint = C->OnChangeEnvelopePoint;
            Line->SetEvents();
        }
}

bool TQELTimeLine3::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    // A null record gives false as well, because dynamic_cast passes null through.
    return dynamic_cast<const TQELTimelineSkinData*>(Record) != nullptr;
}

TQELTimelineSkinData* TQELTimeLine3::TimelineRecord() const
{
    return SkinRecordAs<TQELTimelineSkinData>();
}

void TQELTimeLine3::CreateWnd()
{
    TspSkinCustomControl::CreateWnd();
    // The style can be set only once the base class has made the window, and it is set again for
    // each new handle. WS_CLIPCHILDREN keeps the timeline's painting off the child controls, which
    // reduces flicker.
    SetWindowLong(Handle(), GWL_STYLE, GetWindowLong(Handle(), GWL_STYLE) | WS_CLIPCHILDREN);
}

// Both sizes are left exactly as they come in.
void TQELTimeLine3::CalcSize(int&, int&) {}

// In normal running the erase is reported as done without painting anything, which avoids flicker;
// Paint fills the areas that no child covers. While designing, loading or updating, the base class
// erases as usual.
void TQELTimeLine3::WMEraseBkgnd(TMessage& Message)
{
    const TComponentState State = ComponentState();
    if (State.Contains(csDesigning) || State.Contains(csUpdating) || State.Contains(csInline) ||
        State.Contains(csReading))
    {
        TspSkinCustomControl::WMEraseBkgnd(Message);
        return;
    }
    Message.Result = 1;
}

// ---- the ruler ----

void TQELTimeLine3::SetScale(TQELScaleSlider3* Value)
{
    if (Value == FScale)
        return;
    if (FScale)
    {
        // The old ruler is not destroyed but moved to the timeline's own parent, with its
        // callbacks cleared so that it no longer steers this timeline.
        FScale->SetParent(Parent());
        FScale->OnChangeArea = nullptr;
        FScale->OnChangeFullLine = nullptr;
        FScale->OnParentParam = nullptr;
        FScale->OnParentColor = nullptr;
        FScale->SetEventSender(nullptr);
        FScale->RemoveFreeNotification(this);
    }
    FScale = Value;
    // Forces IsHeadChange to lay everything out again even though the head width is the same,
    // because the container's top depends on the ruler's height.
    FLastHeadWidth = -1;
    if (Value)
    {
        // Asks to be told when the ruler is destroyed, so that Notification can clear FScale.
        Value->FreeNotification(this);
        SetFullCursor(FFullCursor);
        CreateSlider();
    }
    if (FContainer)
    {
        // From here on the container accepts input only while a ruler is attached.
        FContainer->SetEnabled(FScale != nullptr);
        if (FScale)
            FContainer->BoundMarkers()->SetOnChange(Bind(this, &TQELTimeLine3::ChangeMarkerEvent));
        IsHeadChange();
    }
    SetContainerEvent();
    Invalidate();
}

// Expects FScale to be set; SetScale calls it only for a ruler that is not null. The timeline
// becomes the ruler's parent and receives its changes of view through ChangeArea and
// ChangeFullLine.
void TQELTimeLine3::CreateSlider()
{
    FScale->SetParent(this);
    FScale->OnChangeArea = Bind(this, &TQELTimeLine3::ChangeArea);
    FScale->OnChangeFullLine = Bind(this, &TQELTimeLine3::ChangeFullLine);
    FScale->OnParentParam = Bind(this, &TQELTimeLine3::GetParentParametr);
    FScale->OnParentColor = Bind(this, &TQELTimeLine3::GetParentColor);
    FScale->SetEventSender(this);
    if (FShowHScrol == svAlways)
        SetHScrolParameter();
    else
        FHScrollBar->SetVisible(false);
}

void TQELTimeLine3::ChangeMarkerEvent(TQELMarker3*)
{
    // The check is needed because SetScale leaves the marker callback in place when the ruler is
    // taken away.
    if (FScale)
        FScale->Invalidate();
}

// Clears each held pointer when its component is destroyed, whoever destroys it, so that the null
// checks throughout the class can be relied on.
void TQELTimeLine3::Notification(TComponent* AComponent, TOperation Operation)
{
    TspSkinCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    if (AComponent == FImageList)
        FImageList = nullptr;
    if (AComponent == FScale)
    {
        FScale = nullptr;
        if (FContainer)
        {
            // Without a ruler the container has no axis to work on, so it is disabled and its
            // marker callback removed.
            FContainer->SetEnabled(false);
            FContainer->BoundMarkers()->SetOnChange(nullptr);
        }
    }
    if (AComponent == FContainer)
        FContainer = nullptr;
    if (AComponent == FVScrollBar)
        FVScrollBar = nullptr;
    if (AComponent == FHScrollBar)
        FHScrollBar = nullptr;
    // A destroyed button leaves a null slot instead of being erased, so the position of the others
    // still matches their Tag, hint and image index.
    for (auto& Button : FButtons)
        if (AComponent == Button)
            Button = nullptr;
}

// ---- layout ----

void TQELTimeLine3::IsHeadChange()
{
    if (!FContainer && FButtons.empty() && !FScale)
        return;
    if (!FContainer)
        return;
    // The layout depends on the head width and on which bars are visible. The bounds are set again
    // only when the head width changed or FLayoutDirty is set, so a caller that changed anything
    // else must set that flag first. The scroll bar check and the Zoom at the end run on each
    // call.
    const int HW = FContainer->GetLineHeaderWidth();
    const bool VVisible = FVScrollBar && FVScrollBar->Visible();
    const bool HVisible = FHScrollBar && FHScrollBar->Visible();
    const int VWidth = GetSystemMetrics(SM_CYVSCROLL);
    if (VVisible)
        FVScrollBar->SetWidth(VWidth);
    if (HW != FLastHeadWidth || FLayoutDirty)
    {
        FLastHeadWidth = HW;
        // Cleared before the work starts, because VertScrollBarCreate below may show or hide its
        // bar, set the flag again and call back into this method. The nested call then finds the
        // bar in its new state and the recursion ends.
        FLayoutDirty = false;
        int ContainerTop;
        if (FScale)
        {
            // The ruler is placed twice: first to settle its height, which decides the container's
            // top, and again below once the width left beside the vertical bar is known.
            FScale->SetBounds(HW, 0, FScale->Width(),
                              FScale->Height() == 0 ? FScale->CalcMinHeight() : FScale->Height());
            ContainerTop = FScale->Height();
        }
        else
            ContainerTop = HW / 3;
        int ContainerHeight;
        const int HHeight = HVisible ? FHScrollBar->Height() : 0;
        if (HVisible)
        {
            // With a height of 400, a ruler of 40 and a bar of 17, the container gets 343.
            ContainerHeight = Height() - ContainerTop - HHeight;
            // The bar stops short of the vertical one; Paint fills the corner left between them.
            FHScrollBar->SetBounds(0, Height() - HHeight, VVisible ? Width() - VWidth : Width(), HHeight);
        }
        else
            ContainerHeight = Height() - ContainerTop;
        int ContainerWidth;
        if (VVisible)
        {
            FVScrollBar->SetBounds(Width() - VWidth, FVScrollBar->Top(), VWidth, Height() - HHeight);
            ContainerWidth = Width() - VWidth;
        }
        else
            ContainerWidth = Width();
        if (FScale)
            FScale->SetBounds(HW, 0, ContainerWidth - HW, FScale->Height());
        // A control shorter than its head row would give a negative height, hence the lower limit
        // of 0.
        FContainer->SetBounds(0, ContainerTop, ContainerWidth, std::max(ContainerHeight, 0));
        if (FButtonCount > 0)
        {
            // Integer division may leave a few pixels over, and the last button takes them below.
            // With a head width of 80 and three buttons, the widths are 26, 26 and 28.
            const int W = HW / FButtonCount;
            int X = 0;
            for (TspSkinButton* Button : FButtons)
            {
                // X does not advance for a destroyed button, so its neighbours close the gap.
                if (!Button)
                    continue;
                Button->SetBounds(X, 0, W, ContainerTop);
                X += W;
            }
            if (TspSkinButton* Last = FButtons.empty() ? nullptr : FButtons.back())
                Last->SetBounds(Last->Left(), 0, HW - Last->Left(), ContainerTop);
        }
        else if (!FButtons.empty() && FButtons.front())
            FButtons.front()->SetBounds(0, 0, HW, ContainerTop);
    }
    // Must follow the bounds above, because it reads the container's new height.
    VertScrollBarCreate();
    FContainer->Zoom(false);
    FSkinBackground.reset();
}

void TQELTimeLine3::Resize()
{
    TspSkinCustomControl::Resize();
    // A resize leaves the head width as it is, so the flag is what makes the layout run.
    FLayoutDirty = true;
    IsHeadChange();
    if (FContainer && FContainer->UpdateCount() > 0)
        FContainer->RedrawLines(true);
}

// Fits the horizontal bar to the ruler, in whole ruler units. For an axis from 0 to 1000 and a
// view from 200 to 450, the maximum is 1000, the page 250, the position 200, the large step 50 and
// the small step 12, which is 12.5 cut down.
void TQELTimeLine3::SetHScrolParameter()
{
    if (!FScale || !FHScrollBar)
        return;
    // The positions are floating point, so a view within 0.0001 of both ends counts as the whole
    // axis, and in svAuto mode the bar is hidden.
    const bool WholeAxis = std::abs(FScale->StartView() - FScale->MinPos()) <= 0.0001 &&
                           std::abs(FScale->EndView() - FScale->MaxPos()) <= 0.0001;
    if (FShowHScrol == svAlways || (FShowHScrol == svAuto && !WholeAxis))
    {
        const int Page = static_cast<int>(std::trunc(FScale->EndView() - FScale->StartView()));
        const int Max = static_cast<int>(std::trunc(FScale->MaxPos() - FScale->MinPos()));
        // While this is false HScrollChange ignores the bar, so setting its range and position
        // here does not scroll the ruler again.
        FScrollSync = false;
        if (FHScrollBar->Max() != Max)
            FHScrollBar->SetMax(Max);
        if (FHScrollBar->PageSize() != Page)
            FHScrollBar->SetPageSize(Page);
        const int Large = static_cast<int>(std::trunc((FScale->MaxPos() - FScale->MinPos()) * 0.05));
        // The lower limit of 1 keeps the arrows working in a view shorter than 20 units, where 5
        // percent would be cut to 0.
        const int Small = std::max(static_cast<int>(std::trunc((FScale->EndView() - FScale->StartView()) * 0.05)), 1);
        if (FHScrollBar->LargeChange() != Large)
            FHScrollBar->SetLargeChange(Large);
        if (FHScrollBar->SmallChange() != Small)
            FHScrollBar->SetSmallChange(Small);
        FHScrollBar->SetPosition(static_cast<int>(std::trunc(FScale->StartView())));
        if (!FHScrollBar->Visible())
        {
            // The bar takes height away from the container, so showing it needs a new layout.
            FHScrollBar->SetVisible(true);
            FLayoutDirty = true;
            IsHeadChange();
        }
        // The starting point from which HScrollChange measures the user's next movement.
        FLastHScrollPos = FHScrollBar->Position();
    }
    else
    {
        FLastHScrollPos = FHScrollBar->Position();
        FHScrollBar->SetVisible(false);
        FLayoutDirty = true;
        IsHeadChange();
    }
    FScrollSync = true;
}

void TQELTimeLine3::HScrollChange(TObject*)
{
    // The bar scrolls the view whatever its page size (a view of exactly 100 units included).
    if (!FScale || !FContainer || !FScrollSync)
        return;
    // The ruler is given a distance, not a position: a move of the bar from 200 to 230 scrolls by
    // 30. The position is read again afterwards because the scrolling can come back through
    // ChangeArea and move the bar.
    FScale->Scrolling(FHScrollBar->Position() - FLastHScrollPos);
    FLastHScrollPos = FHScrollBar->Position();
}

void TQELTimeLine3::ChangeArea(bool ZoomChanged)
{
    GetSkinData();
    if (!FScale || !FContainer)
        return;
    // The view was moved from the ruler's side, so the bar has to follow without scrolling the
    // ruler in turn.
    if (FHScrollBar->Position() != static_cast<int>(FScale->StartView()))
    {
        FScrollSync = false;
        SetHScrolParameter();
        FLastHScrollPos = static_cast<int>(std::trunc(FScale->StartView()));
        FScrollSync = true;
    }
    // Tells the container's parameter object whether this is a zoom or a plain scroll while the
    // rows are recalculated; it is set back to true at the end.
    FContainer->Param()->ScaleChanged = ZoomChanged;
    const bool WasVisible = FHScrollBar->Visible();
    if (ZoomChanged)
        SetHScrolParameter();
    // When the bar was shown or hidden, SetHScrolParameter has already gone through IsHeadChange
    // and so through the container's Zoom; a second pass is left out.
    if (!(ZoomChanged && WasVisible != FHScrollBar->Visible()))
        FContainer->Zoom(true);
    FContainer->Param()->ScaleChanged = true;
}

void TQELTimeLine3::ChangeFullLine(bool)
{
    GetSkinData();
    if (FContainer)
        FContainer->RedrawLines(false);
}

// Works out how many pixels of rows do not fit and shows, sizes or hides the vertical bar to
// match. Hidden is the distance already scrolled off the top, and Over is the whole overflow,
// independent of the current scroll position.
void TQELTimeLine3::VertScrollBarCreate()
{
    if (!FContainer || !FVScrollBar)
        return;
    const int N = FContainer->ItemCount();
    const int F = FContainer->FixedCount();
    int Hidden = 0;
    int Over = 0;
    if (N > F && N > 0)
    {
        // P is the last visible fixed row and Q the first visible row after it. Scrolled rows
        // slide under the fixed ones, so the overlap is the distance scrolled: with P ending at 60
        // and Q starting at 20, it is 40.
        TQELBaseLine3* P = F > 0 ? FContainer->GetPreviosVisibleItem(F) : nullptr;
        TQELBaseLine3* Q = F > 0 ? FContainer->GetNextVisibleItem(F - 1) : nullptr;
        if (F > 0 && P && Q && P->DrawRect.bottom > Q->DrawRect.top)
            Hidden = P->DrawRect.bottom - Q->DrawRect.top;
        else if (TQELBaseLine3* First = FContainer->GetNextVisibleItem(-1); First && First->DrawRect.top < 0)
            Hidden = -First->DrawRect.top;
        TQELBaseLine3* Last = FContainer->GetPreviosVisibleItem(N);
        // With 40 hidden, the last row ending at 500 and a container 400 high, the overflow is
        // 140.
        Over = Hidden + (Last ? Last->DrawRect.bottom : 0) - FContainer->Height();
    }
    else if (FShowVScrol == svAuto)
    {
        if (FVScrollBar->Visible())
        {
            FVScrollBar->SetVisible(false);
            FVScrollBar->SetPosition(0);
            FLayoutDirty = true;
            IsHeadChange();
        }
        return;
    }
    const int CH = FContainer->Height();
    if ((Over > 0 && FShowVScrol == svAuto) || FShowVScrol == svAlways)
    {
        const int LineH = FContainer->GetLineHeight();
        FVScrollBar->SetSmallChange(std::max(LineH / 10, 1));
        FVScrollBar->SetLargeChange(LineH);
        // The page is the visible share of the content on a scale of 100: for 400 of 540 pixels it
        // is 74. The maximum is then 74 + 140 = 214, so the furthest position, maximum less page,
        // is 140, exactly the overflow.
        const int Page = CH + Over > 0 ? MulDiv(100, CH, CH + Over) : FVScrollBar->Max();
        const int Max = Over < 0 ? 0 : Page + Over;
        // Taking the page to 0 first means the new maximum is not set while the old, perhaps
        // larger, page is still in force.
        FVScrollBar->SetPageSize(0);
        FVScrollBar->SetMax(Max);
        FVScrollBar->SetPageSize(Page);
        // After rows were removed or the container grew, the old position may lie past the new
        // end.
        if (FVScrollBar->Position() > Max - Page)
            FVScrollBar->SetPosition(Max - Page);
        FContainer->SetScrollPosValue(FVScrollBar->Position());
        if (!FVScrollBar->Visible())
        {
            FVScrollBar->SetVisible(true);
            // The bar is visible by now, so the nested call through IsHeadChange does not come
            // back into this branch.
            FLayoutDirty = true;
            IsHeadChange();
        }
    }
    else if (FVScrollBar->Visible())
    {
        FVScrollBar->SetVisible(false);
        FVScrollBar->SetPosition(0);
        FContainer->SetScrollPosValue(0);
        // Moves the rows down by the distance that was scrolled, so none stays above the top with
        // no bar left to reach it.
        FContainer->ChangePosY(0, FContainer->ItemCount() - 1, Hidden, false);
        FLayoutDirty = true;
        IsHeadChange();
    }
}

void TQELTimeLine3::LineHeaderChange(TObject* Sender, long DeviceNum)
{
    IsHeadChange();
    // A null Sender still lays the head out again but raises no event.
    if (OnHeadChange && Sender)
        OnHeadChange(this, DeviceNum);
    Invalidate();
}

// ---- buttons ----

void TQELTimeLine3::SetButtonCount(int N)
{
    // A negative count shows no buttons, as 0 does.
    N = std::max(N, 0);
    // Keeps FButtons and FButtonCount in step: for a count above 0 there is one slot per button.
    // For 0 the list holds one disabled placeholder that is not counted.
    if (N != FButtonCount)
    {
        if (N > FButtonCount)
        {
            if (FButtonCount == 0)
            {
                // Only the placeholder can be in the list here. Deleting it may set its slot to
                // null through Notification, but the list keeps its size until it is cleared, so
                // the loop stays valid.
                for (TspSkinButton* Placeholder : FButtons)
                    delete Placeholder;
                FButtons.clear();
            }
            for (int I = FButtonCount; I < N; ++I)
            {
                auto* Button = new TspSkinButton(this);
                Button->SetUseSkinSize(false);
                Button->SetSkinData(SkinData());
                Button->SetSkinDataName("timeline_button");
                Button->SetParent(this);
                Button->SetTabStop(false);
                // OnTLButtonClick tells the buttons apart by this number, which is also the hint
                // and image index.
                Button->Tag = I;
                Button->OnClick = Bind(this, &TQELTimeLine3::OnTLButtonClick);
                Button->SetShowHint(FShowHintTL);
                Button->SetImageList(FImageList);
                Button->SetImageIndex(I);
                if (FButtonHint && I < FButtonHint->Count())
                    Button->SetHint(FButtonHint->Strings(I));
                FButtons.push_back(Button);
            }
        }
        else
        {
            // Removes from the end, so the buttons that stay keep their index and Tag.
            for (int I = static_cast<int>(FButtons.size()) - 1; I >= N; --I)
            {
                delete FButtons[I];
                FButtons.pop_back();
            }
            if (N == 0)
            {
                auto* Placeholder = new TspSkinButton(this);
                Placeholder->SetUseSkinSize(false);
                Placeholder->SetSkinDataName("timeline_button");
                Placeholder->SetSkinData(SkinData());
                Placeholder->SetParent(this);
                Placeholder->SetEnabled(false);
                FButtons.push_back(Placeholder);
            }
        }
        FButtonCount = N;
        FLayoutDirty = true;
        IsHeadChange();
    }
    Invalidate();
}

void TQELTimeLine3::SetButtonHint(TObject*)
{
    // Runs when the hint list changes. Buttons past the end of the list keep the hint they had.
    for (int I = 0; I < FButtonHint->Count() && I < FButtonCount; ++I)
        if (FButtons[I])
            FButtons[I]->SetHint(FButtonHint->Strings(I));
}

void TQELTimeLine3::SetImageList(TCustomImageList* V)
{
    if (V == FImageList)
        return;
    FImageList = V;
    if (V)
        V->FreeNotification(this);
    // The loop stops at FButtonCount, so the placeholder of an empty head gets no image.
    for (int I = 0; I < FButtonCount; ++I)
        if (FButtons[I])
        {
            FButtons[I]->SetImageList(V);
            FButtons[I]->SetImageIndex(I);
        }
}

void TQELTimeLine3::SetTLShowHint(bool V)
{
    if (V == FShowHintTL)
        return;
    FShowHintTL = V;
    if (FContainer)
        FContainer->SetContainerShowHint(V);
    for (int I = 0; I < FButtonCount; ++I)
        if (FButtons[I])
            FButtons[I]->SetShowHint(V);
}

void TQELTimeLine3::OnTLButtonClick(TObject* Sender)
{
    const auto* Button = dynamic_cast<TspSkinButton*>(Sender);
    if (!Button)
        return;
    const int Tag = static_cast<int>(Button->Tag);
    // An assigned handler replaces the built-in zooming completely. Without one, buttons 0, 1 and
    // 2 zoom in, out and to the full axis, and further buttons do nothing.
    if (OnButtonClick)
    {
        OnButtonClick(this, Tag);
        return;
    }
    if (Tag == 0)
        ZoomIn();
    else if (Tag == 1)
        ZoomOut();
    else if (Tag == 2)
        ZoomFull();
}

// ---- settings ----

void TQELTimeLine3::SetDrawMoveRectIfSelectChange(bool V)
{
    // The value is kept here as well as passed on, so it is held even when there is no container.
    FDrawMoveRectIfSelectChange = V;
    if (FContainer)
        FContainer->SetDrawMoveRectIfSelectChange(V);
}

void TQELTimeLine3::SetUseLBoundWhenMoveSelection(bool V)
{
    FUseLBound = V;
    if (FContainer)
        FContainer->SetUseLBoundWhenMoveSelection(V);
}

void TQELTimeLine3::SetUseRBoundWhenMoveSelection(bool V)
{
    FUseRBound = V;
    if (FContainer)
        FContainer->SetUseRBoundWhenMoveSelection(V);
}

void TQELTimeLine3::SetFullCursor(bool V)
{
    // There is no test for an equal value: SetScale passes the value already held just to get the
    // repaint.
    FFullCursor = V;
    if (FContainer)
        FContainer->InvalidateTL();
    Invalidate();
}

void TQELTimeLine3::SetMovedMarker(bool V)
{
    FFullSelBound = V;
    if (FContainer)
        FContainer->InvalidateTL();
    Invalidate();
}

void TQELTimeLine3::SetReindexSelection(bool V)
{
    if (!FContainer || V == FContainer->GetReindexSelection())
        return;
    FContainer->SetReindexSelection(V);
    FContainer->SetPropertys();
}

void TQELTimeLine3::SetEnabled(bool Value)
{
    if (Value == Enabled())
        return;
    // The child controls are switched one by one, as each keeps an enabled state of its own.
    TspSkinCustomControl::SetEnabled(Value);
    if (FScale)
        FScale->SetEnabled(Value);
    if (FContainer)
    {
        FContainer->SetEnabled(Value);
        if (FContainer->UpdateCount() > 0)
            RedrawLines(true);
    }
    for (auto It = FButtons.rbegin(); It != FButtons.rend(); ++It)
        if (*It)
            (*It)->SetEnabled(Value);
    if (FVScrollBar)
        FVScrollBar->SetEnabled(Value);
    if (FHScrollBar)
        FHScrollBar->SetEnabled(Value);
}

void TQELTimeLine3::SetHeadWidth(int V)
{
    // The container holds this value, and without a container the call is dropped. The same goes
    // for the other setters here that have no field in the timeline.
    if (FContainer)
        FContainer->SetLineHeadWidth(V);
}

void TQELTimeLine3::SetHeadStyle(TQELTLLineHeadType V)
{
    if (FContainer)
        FContainer->SetHeadStyle(V);
}

void TQELTimeLine3::SetLineHeight(int V)
{
    if (FContainer)
        FContainer->SetLineHeight(V);
}

void TQELTimeLine3::SetGroupHeight(int V)
{
    if (FContainer)
        FContainer->SetGroupHeight(V);
}

void TQELTimeLine3::SetFixedLines(int V)
{
    if (FContainer)
        FContainer->SetFixedLines(V);
}

void TQELTimeLine3::SetTransparentCrossSelection(float V)
{
    if (FContainer)
        FContainer->SetTransparent(V);
}

void TQELTimeLine3::SetTLCaption(const String& V)
{
    if (FContainer && V != FContainer->GetContainerCaption())
        FContainer->SetContainerCaption(V);
}

void TQELTimeLine3::SetTLTextAlign(TKVDAlignStyle V)
{
    FTLTextAlign = V;
    if (FContainer)
        FContainer->SetTLTextAlign(V);
}

void TQELTimeLine3::SetResizeLine(bool V)
{
    FResizeLine = V;
    if (FContainer && FContainer->GetResizeLine() != V)
        FContainer->SetResizeLine(V);
}

void TQELTimeLine3::SetMoveOnlySelectedObject(bool V)
{
    if (FContainer)
        FContainer->SetMoveOnlySelectedObject(V);
}

void TQELTimeLine3::SetAlignToCursor(bool V)
{
    FAlignToCursor = V;
    if (FContainer)
        FContainer->Param()->AlignToCursor = V;
}

void TQELTimeLine3::SetShowVScrol(TQELTLScrollVisible V)
{
    if (V == FShowVScrol)
        return;
    FShowVScrol = V;
    // Applies the new mode at once by measuring the rows again, which shows or hides the bar as
    // needed.
    VertScrollBarCreate();
}

void TQELTimeLine3::SetShowHScrol(TQELTLScrollVisible V)
{
    if (V == FShowHScrol)
        return;
    FShowHScrol = V;
    // Has no effect without a ruler; the mode is then applied when one is attached or its view
    // changes.
    SetHScrolParameter();
}

void TQELTimeLine3::SetSuperposition(TQELTLSuperposition V)
{
    FSuperposition = V;
    if (FContainer)
        FContainer->SetSuperPosition(V);
}

void TQELTimeLine3::SetParagraph(int V)
{
    if (FContainer)
        FContainer->SetLeftParagraph(V);
}

void TQELTimeLine3::SetTLFont(TFont* V)
{
    // Assign copies the font's settings, so the timeline does not hold on to the caller's object.
    Font()->Assign(V);
    if (FContainer)
        FContainer->SetContainerFont(V);
}

void TQELTimeLine3::SetSkinData(TspSkinData* Value)
{
    for (TspSkinButton* Button : FButtons)
        if (Button)
            Button->SetSkinData(Value);
    if (FVScrollBar)
        FVScrollBar->SetSkinData(Value);
    if (FHScrollBar)
        FHScrollBar->SetSkinData(Value);
    if (FContainer)
        FContainer->SetSkinData(Value);
    // Comes last, when the buttons, bars and container already have the new skin.
    TspSkinCustomControl::SetSkinData(Value);
}

void TQELTimeLine3::ChangeSkinData()
{
    GetSkinData();
    TspSkinCustomControl::ChangeSkinData();
    // Another skin may bring other sizes, so the layout is redone although the head width may be
    // the same.
    FLayoutDirty = true;
    IsHeadChange();
    Invalidate();
}

// Fills only what no child control covers: the corner between the two bars, the strip right of the
// head when there is no ruler, and the head when it has no button at all. The fill colour is
// passed as the canvas's background colour and the old one is put back at the end.
void TQELTimeLine3::Paint()
{
    GetSkinData();
    if (!FVScrollBar || !FHScrollBar || !FContainer)
        return;
    TCanvas* C = Canvas();
    const COLORREF Old = SetBkColor(C->Handle(), static_cast<COLORREF>(ColorToRGB(GetParentColor(cpBackground, 0))));
    const int HW = FContainer->GetLineHeaderWidth();
    const int Top = FContainer->Top();
    if (FVScrollBar->Visible() && FHScrollBar->Visible())
        Drawfunction3::FillSolidRect(C, FHScrollBar->Width(), FHScrollBar->Top(), Width(), Height());
    if (!FScale)
        Drawfunction3::FillSolidRect(C, HW, 0, Width(), Top);
    if (FButtonCount == 0 && FButtons.empty())
        Drawfunction3::FillSolidRect(C, 0, 0, HW, Top);
    SetBkColor(C->Handle(), Old);
}

// ---- forwarded operations ----

TQELLineGroup3* TQELTimeLine3::AddGroup()
{
    return Ready() ? FContainer->AddGroup() : nullptr;
}

TQELLineGroup3* TQELTimeLine3::InsertGroup(int Index)
{
    return Ready() ? FContainer->InsertGroup(Index) : nullptr;
}

void TQELTimeLine3::InsertGroup(int Index, TQELLineGroup3* Group)
{
    if (Ready())
        FContainer->InsertGroup(Index, Group);
}

void TQELTimeLine3::DeleteGroup(int Index, bool WithLines)
{
    if (Ready())
        FContainer->DeleteGroup(Index, WithLines);
}

void TQELTimeLine3::DeleteGroup(TQELLineGroup3* Group, bool WithLines)
{
    // Goes by the group's current Index, so the pointer must belong to a group of this timeline.
    if (Ready() && Group)
        FContainer->DeleteGroup(Group->Index, WithLines);
}

TQELLine3* TQELTimeLine3::AddLine(TQELLineGroup3* Group)
{
    return Ready() ? FContainer->AddLine(Group) : nullptr;
}

TQELLine3* TQELTimeLine3::InsertLine(TQELLineGroup3* Group, int Index)
{
    return Ready() ? FContainer->InsertLine(Group, Index) : nullptr;
}

void TQELTimeLine3::InsertLine(TQELLineGroup3* Group, int Index, TQELLine3* Line)
{
    if (Ready())
        FContainer->InsertLine(Group, Index, Line);
}

void TQELTimeLine3::DeleteLine(int Index)
{
    if (Ready())
        FContainer->DeleteLine(Index);
}

void TQELTimeLine3::DeleteLine(TQELLine3* Line)
{
    if (Ready() && Line)
        FContainer->DeleteLine(Line->Index);
}

int TQELTimeLine3::AddLineToGroup(int LineIndex, int GroupIndex)
{
    return Ready() ? FContainer->AddLineToGroup(LineIndex, GroupIndex) : -1;
}

void TQELTimeLine3::MoveLine(TQELLine3* Line, int GroupIndex, int Index)
{
    if (FContainer)
        FContainer->MoveLine(Line, FContainer->GetGroup(GroupIndex), Index);
}

void TQELTimeLine3::MoveLine(TQELLine3* Line, TQELLineGroup3* Group, int Index)
{
    if (FContainer)
        FContainer->MoveLine(Line, Group, Index);
}

void TQELTimeLine3::MoveLine(TQELLine3* Line, int Index)
{
    // Keeps the line in its present group and changes only its place.
    if (FContainer && Line)
        FContainer->MoveLine(Line, Line->Group, Index);
}

void TQELTimeLine3::MoveGroup(TQELLineGroup3* Group, int Index)
{
    if (FContainer)
        FContainer->MoveGroup(Group, Index);
}

void TQELTimeLine3::MoveSelection(TQELSelection3* Selection, TQELLine3* Line, int Index)
{
    if (FContainer)
        FContainer->MoveSelection(Selection, Line, Index);
}

// Record.Y arrives in timeline coordinates, but the container counts from its own top: with a top
// of 40, a Y of 100 becomes 60. The caller's Y is put back afterwards. X needs no shift, as the
// layout places the container at the left edge.
void TQELTimeLine3::CheckDragSelection(TQELDragDrop3& Record)
{
    if (!FContainer)
        return;
    const int Y = Record.Y;
    Record.Y = Y - FContainer->Top();
    // Clears the results of an earlier call, so -1 and a null line mean that nothing was found
    // this time.
    Record.Start = Record.End = Record.SecondStart = Record.SecondEnd = -1.0;
    Record.Line = nullptr;
    FContainer->DragSelection(Record);
    Record.Y = Y;
}

int TQELTimeLine3::CheckDragSelection(double& Start, double& End, TQELLine3* Line, int Key)
{
    // Start and End are passed by reference, so the container can correct them. The answer is 1 or
    // 0, and 0 also stands for having no container.
    return FContainer ? (FContainer->DragSelection(Start, End, Line, Key) ? 1 : 0) : 0;
}

void TQELTimeLine3::DrawDropRect(TQELLine3* Line, int Start, int End)
{
    if (FContainer)
        FContainer->DrawDropRect(Line, Start, End);
}

TQELDrawItem3* TQELTimeLine3::GetObjectByCoordinate(int X, int Y) const
{
    // The same shift from timeline to container coordinates as in CheckDragSelection.
    return FContainer ? FContainer->GetObjectByCoordinate(X, Y - FContainer->Top()) : nullptr;
}

void TQELTimeLine3::GetOjectsListByCoordinate(int X, int Y, std::vector<TQELObjectEntry>* List) const
{
    if (FContainer && List)
        FContainer->GetOjectsListByCoordinate(X, Y - FContainer->Top(), *List);
}

TQELBaseLine3* TQELTimeLine3::GetNextVisibleItem(TQELBaseLine3* Item) const
{
    return FContainer ? FContainer->GetNextVisibleItem(Item) : nullptr;
}

TQELBaseLine3* TQELTimeLine3::GetPreviousVisibleItem(TQELBaseLine3* Item) const
{
    return FContainer ? FContainer->GetPreviosVisibleItem(Item) : nullptr;
}

int TQELTimeLine3::GetVSmallChange() const
{
    // A hidden bar gives a step of 0, so callers that scroll by this amount stay where they are.
    return FVScrollBar && FVScrollBar->Visible() ? FVScrollBar->SmallChange() : 0;
}

int TQELTimeLine3::GetVLargeChange() const
{
    return FVScrollBar && FVScrollBar->Visible() ? FVScrollBar->LargeChange() : 0;
}

double TQELTimeLine3::GetMoveCursorPos() const
{
    // The ruler's cursor has priority. The container's is used without a ruler, and -1 means there
    // is neither.
    if (FScale)
        return FScale->MoveCursorPos();
    return FContainer ? FContainer->MovingCursorPos() : -1;
}

// A moving cursor has to be taken off before the lines are redrawn and put back afterwards. The
// hold flag and update count are set to fixed values for that time and then restored to what was
// found, so a count of 3 is 1 during the redraw and 3 again at the end.
void TQELTimeLine3::RedrawLines(bool Full)
{
    if (!FContainer)
        return;
    if (!FContainer->MovingCursorActive())
    {
        FContainer->RedrawLines(Full);
        return;
    }
    const bool Hold = FContainer->MovingCursorHold();
    const int Count = FContainer->UpdateCount();
    FContainer->SetMovingCursorHold(true);
    FContainer->SetUpdateCount(1);
    FContainer->EndMoveCursor();
    FContainer->RedrawLines(Full);
    FContainer->BeginMoveCursor();
    FContainer->SetMovingCursorHold(Hold);
    FContainer->SetUpdateCount(Count);
}

void TQELTimeLine3::FullRedrawLines()
{
    if (!FContainer)
        return;
    // Follows the same steps as RedrawLines but invalidates the whole container instead of
    // redrawing its lines.
    if (!FContainer->MovingCursorActive())
    {
        FContainer->InvalidateTL();
        return;
    }
    const bool Hold = FContainer->MovingCursorHold();
    const int Count = FContainer->UpdateCount();
    FContainer->SetMovingCursorHold(true);
    FContainer->SetUpdateCount(1);
    FContainer->EndMoveCursor();
    FContainer->InvalidateTL();
    FContainer->BeginMoveCursor();
    FContainer->SetMovingCursorHold(Hold);
    FContainer->SetUpdateCount(Count);
}

void TQELTimeLine3::Clear()
{
    if (!FContainer)
        return;
    FContainer->Clear();
    // With the rows gone there is nothing left to scroll, so in svAuto mode this hides the bar and
    // resets it.
    VertScrollBarCreate();
    Invalidate();
}

// Each call picks its target anew, the ruler if there is one and otherwise the container. A ruler
// must therefore not be attached or removed between BeginUpdate and its EndUpdate, or the two
// calls would reach different objects.
void TQELTimeLine3::BeginUpdate()
{
    if (FScale)
        FScale->BeginUpdate();
    else if (FContainer)
        FContainer->BeginUpdate();
}

void TQELTimeLine3::EndUpdate()
{
    if (FScale)
        FScale->EndUpdate();
    else if (FContainer)
        FContainer->EndUpdate();
}

void TQELTimeLine3::ZoomIn()
{
    // Zooming belongs to the ruler, which reports the new view back through ChangeArea; without a
    // ruler nothing happens.
    if (FScale)
        FScale->ZoomIn();
}

void TQELTimeLine3::ZoomOut()
{
    if (FScale)
        FScale->ZoomOut();
}

void TQELTimeLine3::ZoomFull()
{
    if (FScale)
        FScale->ZoomFull();
}

void TQELTimeLine3::BeginMoveCursor()
{
    // Opens the period in which DrawMoveCursor passes positions on to the ruler. Outside the pair
    // of BeginMoveCursor and EndMoveCursor such calls are ignored.
    FMovingCursor = true;
    if (FScale)
        FScale->BeginMoveCursor();
}

void TQELTimeLine3::EndMoveCursor()
{
    FMovingCursor = false;
    if (FScale)
        FScale->EndMoveCursor();
}

void TQELTimeLine3::DrawMoveCursor(double Position)
{
    if (FMovingCursor && FScale)
        FScale->DrawMoveCursor(Position);
}

namespace Qeltimeline3
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TQELTimeLine3>("TQELTimeLine3")});
}
} // namespace Qeltimeline3
