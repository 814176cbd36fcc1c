/*
 * Holds the track bar's state and turns changes to it into repaints, layouts and events. Setters
 * return early when nothing changes; those that move geometry go through UpdateLayout, which ends
 * in a repaint, while those that alter only the look just invalidate. Changes inside the selection
 * and marker lists arrive through Changed. Events fire after the new state is stored, so a handler
 * reads current values.
 */
#include "controls/TKVDMultyTrim.h"

#include "controls/ControlCursors.h"
#include "controls/TKVDMultyTrimSkinData.h"
#include "gdi/GdiPlusTypes.h"
#include "skin/SkinDraw.h"
#include "vcl/ComponentClasses.h"
#include "vcl/TScreen.h"

TKVDMultyTrim::TKVDMultyTrim(TComponent* AOwner)
    : TspSkinCustomControl(AOwner), FSelections(std::make_unique<TKVDMTSelections>()),
      FMarkers(std::make_unique<TKVDMTMarkers>())
{
    Gdiplus::GdiplusStartupInput Input;
    Gdiplus::GdiplusStartup(&FGdiplusToken, &Input, nullptr);
    // Both handlers are bound before anything is inserted, because the lists copy them into each
    // new record.
    FSelections->OnChange = Bind(this, &TKVDMultyTrim::Changed);
    FMarkers->OnChange = Bind(this, &TKVDMultyTrim::Changed);
    FSkinDataName = "KVDMultyTrim";
    // Every construction loads the cursors into the same slots of the screen's table again.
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

TKVDMultyTrim::~TKVDMultyTrim()
{
    *FAlive = false;
    // Clearing still calls Changed on this control, so it happens here while the object's members
    // exist. The background goes before GDI+ shuts down, as no GDI+ object may outlive the
    // shutdown.
    FSelections->Clear();
    FMarkers->Clear();
    FBackground.reset();
    Gdiplus::GdiplusShutdown(FGdiplusToken);
}

void TKVDMultyTrim::Changed(TObject*)
{
    Invalidate();
}

void TKVDMultyTrim::SetValue(int Value)
{
    // Clamping comes before the comparison, so pushing past a limit the value already sits on
    // fires no event.
    if (Value > FMaxValue)
        Value = FMaxValue;
    else if (Value < FMinValue)
        Value = FMinValue;
    if (Value == FValue)
        return;
    FValue = Value;
    Invalidate();
    if (OnChange)
        OnChange(this);
}

void TKVDMultyTrim::SetMinValue(int Value)
{
    if (Value == FMinValue)
        return;
    FMinValue = Value;
    // The new minimum is already stored, so SetValue clamps against it and reports the moved value
    // through OnChange.
    if (FValue < Value)
        SetValue(Value);
    // One below the minimum means that nothing is hovered, so this marker value has to move with
    // the minimum.
    FHoverValue = Value - 1;
    Invalidate();
}

void TKVDMultyTrim::SetMaxValue(int Value)
{
    if (Value == FMaxValue)
        return;
    FMaxValue = Value;
    if (FValue > Value)
        SetValue(Value);
    Invalidate();
}

void TKVDMultyTrim::SetStartView(int Value)
{
    if (Value == FStartView)
        return;
    SetView(Value, FEndView);
}

void TKVDMultyTrim::SetEndView(int Value)
{
    if (Value == FEndView)
        return;
    SetView(FStartView, Value);
}

void TKVDMultyTrim::SetView(int AStart, int AEnd)
{
    // Both ends are clamped first and then put in order: with a range of 0..9000, a call with 9500
    // and 100 gives the view 100..9000.
    auto Fit = [this](int V) { return V < FMinValue ? FMinValue : V > FMaxValue ? FMaxValue : V; };
    FStartView = Fit(AStart);
    FEndView = Fit(AEnd);
    if (FEndView < FStartView)
        std::swap(FStartView, FEndView);
    UpdateLayout();
}

void TKVDMultyTrim::SetSizeSelectBar(unsigned Value)
{
    if (Value == FSizeSelectBar)
        return;
    FSizeSelectBar = Value;
    Invalidate();
}

void TKVDMultyTrim::SetUseFade(bool Value)
{
    if (Value == FUseFade)
        return;
    FUseFade = Value;
    FSelections->SetUseFade(Value);
    Invalidate();
}

void TKVDMultyTrim::SetShowThumb(bool Value)
{
    if (Value == FShowThumb)
        return;
    FShowThumb = Value;
    Invalidate();
}

void TKVDMultyTrim::SetShowBoundaryThumb(bool Value)
{
    if (Value == FShowBoundaryThumb)
        return;
    FShowBoundaryThumb = Value;
    Invalidate();
}

void TKVDMultyTrim::SetThumbType(TKVDMTThumbType Value)
{
    if (Value == FThumbType)
        return;
    FThumbType = Value;
    UpdateLayout();
}

void TKVDMultyTrim::SetCanFocused(bool Value)
{
    if (Value == FCanFocused)
        return;
    FCanFocused = Value;
    SetTabStop(Value);
}

void TKVDMultyTrim::SetShowZoom(bool Value)
{
    if (Value == FShowZoom)
        return;
    FShowZoom = Value;
    // The record gives another height with the zoom strip.
    GetSkinData();
    // The order matters: the size is computed from the record and FShowZoom, the old background no
    // longer fits it, and the layout reads the final height. Listeners are told last.
    UpdateSkinSize();
    DropBackground();
    UpdateLayout();
    if (OnChangeLinesCount)
        OnChangeLinesCount(this);
}

TKVDMTSelection* TKVDMultyTrim::AddSelection(int AStart, int AEnd)
{
    // Running from the end keeps the lower indexes valid while records are deleted. The strict
    // comparisons let ranges touch: 0..10 survives the insertion of 10..20. The event reports the
    // index the deleted record had.
    for (int I = FSelections->GetCount() - 1; I >= 0; --I)
    {
        const TKVDMTSelection* S = FSelections->GetSelection(I);
        if (AStart < S->End() && S->Start() < AEnd)
        {
            FSelections->Delete(I);
            if (OnDeleteSelection)
                OnDeleteSelection(this, I);
        }
    }
    // Without a record starting at or after AStart, the new one goes to the end.
    int Index = FSelections->GetCount();
    for (int I = 0; I < FSelections->GetCount(); ++I)
        if (FSelections->GetSelection(I)->Start() >= AStart)
        {
            Index = I;
            break;
        }
    TKVDMTSelection* Selection = FSelections->Insert(Index);
    // The fade points start out on the edges, so there is no ramp until one is moved.
    Selection->Set(AStart, AEnd, AStart, AEnd);
    if (OnInsertSelection)
        OnInsertSelection(this, Index);
    Invalidate();
    return Selection;
}

void TKVDMultyTrim::SelectMarker(int Index)
{
    if (Index == FSelectedMarker)
        return;
    FSelectedMarker = Index;
    if (OnSelectMarker)
        OnSelectMarker(this, Index);
    Invalidate();
}

bool TKVDMultyTrim::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (!Focused() || !FCanFocused)
        return TspSkinCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos);
    // Turning the wheel up lowers the value by one, and SetValue keeps it in range. OnLastChange
    // fires even when the value was already at its limit.
    SetValue(WheelDelta > 0 ? FValue - 1 : FValue + 1);
    if (OnLastChange)
        OnLastChange(this);
    return true;
}

bool TKVDMultyTrim::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TKVDMultyTrimSkinData*>(Record) != nullptr;
}

const TKVDMultyTrimSkinData* TKVDMultyTrim::DrawRecord() const
{
    // Null makes the geometry code fall back to its plain measures, as it does at design time or
    // with an empty picture rectangle.
    if (ComponentState().Contains(csDesigning))
        return nullptr;
    const auto* Record = SkinRecordAs<TKVDMultyTrimSkinData>();
    return Record && !skin_draw::IsEmptyRect(Record->SkinRect) ? Record : nullptr;
}

void TKVDMultyTrim::CalcSize(int& W, int& H)
{
    TspSkinCustomControl::CalcSize(W, H);
    // The zoom strip adds the track's height and the gap: a picture 20 high with its track at
    // 8..12 and a gap of 6 gives 20 + 12 + 6 - 8 = 30.
    if (const auto* Record = SkinRecordAs<TKVDMultyTrimSkinData>(); Record && FShowZoom)
        H = skin_draw::RectHeight(Record->SkinRect) + Record->TrackArea.bottom + Record->YBetweenScale -
            Record->TrackArea.top;
}

void TKVDMultyTrim::ChangeSkinData()
{
    TspSkinCustomControl::ChangeSkinData();
    // A control being destroyed needs no new layout or repaint.
    if (ComponentState().Contains(csDestroying))
        return;
    DropBackground();
    UpdateLayout();
}

void TKVDMultyTrim::SetSkinData(TspSkinData* Value)
{
    TspSkinCustomControl::SetSkinData(Value);
    UpdateLayout();
}

void TKVDMultyTrim::DropBackground()
{
    FBackground.reset();
}

void TKVDMultyTrim::Resize()
{
    // The background was built for the old size, and the layout is renewed before the base class
    // handles the resize.
    DropBackground();
    UpdateLayout();
    TspSkinCustomControl::Resize();
}

void TKVDMultyTrim::CMMouseLeave(TMessage& Message)
{
    TspSkinCustomControl::CMMouseLeave(Message);
    FHoverValue = FMinValue - 1;
    ApplyCursor(crDefault);
    Invalidate();
}

void TKVDMultyTrim::WMKillFocus(TMessage& Message)
{
    TspSkinCustomControl::WMKillFocus(Message);
    Invalidate();
}

void TKVDMultyTrim::ApplyCursor(TCursor Value)
{
    SetCursor(Value);
    // The message makes the window show the new cursor without waiting for the mouse to move. With
    // no window handle yet there is nothing to send it to.
    if (HandleAllocated())
        Perform(WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle()), HTCLIENT);
}

namespace Kvdmultytrim
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TKVDMultyTrim>("TKVDMultyTrim")});
}
} // namespace Kvdmultytrim
