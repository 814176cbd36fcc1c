#pragma once
// The skinned horizontal track bar of the control panel and the full-screen bar (volume and play
// position): one value shown by a draggable thumb, ordered selections with optional fade-in and
// fade-out points, markers, and an optional second strip (the zoom strip) showing a part of the
// range, the view. It draws from its "multytrim" record (TKVDMultyTrimSkinData) when the skin
// holds one under SkinDataName, plainly otherwise.
//
// The parts: values, selections, markers and life cycle here and in TKVDMultyTrim.cpp; layout,
// value-to-pixel mapping and hit test in TKVDMultyTrimGeometry.cpp; drawing in
// TKVDMultyTrimPaint.cpp; the mouse in TKVDMultyTrimMouse.cpp.

#include "controls/TKVDMTMarkers.h"
#include "controls/TKVDMTSelections.h"
#include "controls/TKVDMultyTrimTypes.h"
#include "skin/TspSkinCustomControl.h"
#include "skin/TspSkinPicture.h"
#include "win/WinTypes.h"

#include <memory>
#include <optional>

class TKVDMultyTrimSkinData;

class TKVDMultyTrim : public TspSkinCustomControl
{
public:
    explicit TKVDMultyTrim(TComponent* AOwner);
    ~TKVDMultyTrim() override;

    // The full range and the value, always within it.
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Value() const { return FValue; }
    // Clamped to the range; repaints and fires OnChange when the stored value changes.
    void SetValue(int Value);
    // The view shown by the zoom strip, within the full range.
    int StartView() const { return FStartView; }
    void SetStartView(int Value);
    int EndView() const { return FEndView; }
    void SetEndView(int Value);
    void SetView(int AStart, int AEnd);

    unsigned SizeSelectBar() const { return FSizeSelectBar; }
    void SetSizeSelectBar(unsigned Value);
    bool UseFade() const { return FUseFade; }
    void SetUseFade(bool Value);
    bool ShowThumb() const { return FShowThumb; }
    void SetShowThumb(bool Value);
    bool ShowBoundaryThumb() const { return FShowBoundaryThumb; }
    void SetShowBoundaryThumb(bool Value);
    bool ShowZoom() const { return FShowZoom; }
    void SetShowZoom(bool Value);
    TKVDMTThumbType ThumbType() const { return FThumbType; }
    void SetThumbType(TKVDMTThumbType Value);
    bool CanFocused() const { return FCanFocused; }
    void SetCanFocused(bool Value);

    // Dragging a selection edge or fade point (a marker) also moves the value.
    bool MoveThumbIfMoveSelection = false;
    bool MoveThumbIfMoveMarker = false;
    // A click released without a drag moves the value there.
    bool JumpWhenClick = true;
    // The mouse can grab and drag anything at all.
    bool MouseSupport = true;
    bool MoveZoomAreaByMouse = true;
    bool MoveMarkerByMouse = true;

    TKVDMTSelections* Selections() const { return FSelections.get(); }
    TKVDMTMarkers* Markers() const { return FMarkers.get(); }
    // Deletes the selections the range overlaps, inserts a new one in Start order and returns it.
    TKVDMTSelection* AddSelection(int AStart, int AEnd);
    int SelectedMarker() const { return FSelectedMarker; }
    void SelectMarker(int Index);
    // The value under the mouse over a selection edge or fade point; MinValue - 1 when none.
    int HoverValue() const { return FHoverValue; }

    // Geometry (TKVDMultyTrimGeometry.cpp). The value at pixel X: of the full range, or of the
    // view in the lower half with ShowZoom; with Absolute, X is a client position, without it a
    // distance.
    int ValueAt(int X, int Y, bool Absolute) const;
    // The pixel of a value in the full range (Main) or the view; optionally clamped first.
    int PixelOf(int AValue, bool Main, bool Absolute, bool Clamp) const;
    int ThumbPixel(bool Main) const { return PixelOf(FValue, Main, true, false); }
    int ButtonWidth() const;
    // The element at a client point: a code 0..10 (negated in the zoom strip) and the index of
    // the selection or marker it belongs to.
    int HitTest(int X, int Y, int& Index) const;
    void UpdateLayout();
    const TRect& MainStrip() const { return FMainStrip; }
    const TRect& ZoomStrip() const { return FZoomStrip; }
    const TRect& TrackRect() const { return FTrackRect; }
    const TRect& ViewWindow() const { return FViewWindow; }

    void CalcSize(int& W, int& H) override;
    void ChangeSkinData() override;
    void SetSkinData(TspSkinData* Value) override;

    TNotifyEvent OnChange;
    TNotifyEvent OnLastChange;
    TNotifyEvent OnEndChangingValue;
    TNotifyEvent OnStartDragButton;
    TKVDMTIndexEvent OnInsertSelection;
    TKVDMTIndexEvent OnDeleteSelection;
    TKVDMTChangingSelectionEvent OnChangingSelection;
    TKVDMTIndexEvent OnChangeSelection;
    TKVDMTIndexEvent OnSelectMarker;
    TKVDMTChangingMarkerEvent OnChangingMarker;
    TKVDMTIndexEvent OnChangeMarker;
    TNotifyEvent OnChangeLinesCount;
    TKVDMTCustomDrawEvent OnCustomDraw;

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void Paint() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void Resize() override;
    void CMMouseLeave(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;

private:
    // The record the control draws from: found, of its kind, with a picture rectangle; else null.
    const TKVDMultyTrimSkinData* DrawRecord() const;
    void Changed(TObject* Sender);
    void DropBackground();
    // Sets a cursor slot (or a class-library cursor) and shows it at once.
    void ApplyCursor(TCursor Value);

    // Drawing (TKVDMultyTrimPaint.cpp).
    void PaintControl(TBitmap* B);
    bool CustomDraw(MTTypeDraw Type, int Index, bool UpScale, TCanvas* Cnv, const TRect& Rc);
    void DrawStrip(TBitmap* B, bool Main);
    void DrawSelections(TBitmap* B, bool Main);
    void DrawMarkers(TBitmap* B, bool Main);
    void DrawThumb(TBitmap* B, bool Main);
    void DrawZoomArea(TBitmap* B);

    // Mouse (TKVDMultyTrimMouse.cpp).
    void DragTo(int X);
    void DragSelection(int Code, int V, bool& Acept);

    int FMinValue = 0;
    int FMaxValue = 9000;
    int FValue = 0;
    int FStartView = 0;
    int FEndView = 9000;
    unsigned FSizeSelectBar = 10;
    bool FUseFade = false;
    bool FShowThumb = true;
    bool FShowBoundaryThumb = false;
    bool FShowZoom = false;
    bool FCanFocused = false;
    TKVDMTThumbType FThumbType = ttCenter;
    std::unique_ptr<TKVDMTSelections> FSelections;
    std::unique_ptr<TKVDMTMarkers> FMarkers;
    int FSelectedMarker = 0;
    int FHoverValue = -1;

    // The drag in progress: what was grabbed (a hit code, 0 none, 10 a fixed marker under the
    // mouse) and its selection, where on the thumb or view window the mouse took it, whether a
    // selection edge, fade point, marker or view handle moved since the press, and the value then.
    int FDragCode = 0;
    int FDragIndex = 0;
    int FGrabOffset = 0;
    bool FDraggingThumb = false;
    bool FDragged = false;
    int FValueAtPress = 0;

    // Layout (UpdateLayout).
    TRect FMainStrip;
    TRect FZoomStrip;
    TRect FTrackRect;
    TRect FViewWindow;
    int FThumbTop = 0;
    int FThumbBottom = 0;
    int FMarkerTop = 0;
    int FMarkerBottom = 0;
    int FInsideTolerance = 10;
    int FOutsideTolerance = 1;

    // The skinned background of a strip, built once until a resize or a skin change.
    std::optional<TspSkinPicture> FBackground;
    // GDI+ runs for the control's lifetime.
    ULONG_PTR FGdiplusToken = 0;
    // Cleared when the control goes, so that code after a user handler knows it still exists.
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

namespace Kvdmultytrim
{
// Puts the track bar on the palette page "KVDComponents".
void Register();
} // namespace Kvdmultytrim
