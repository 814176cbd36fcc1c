/*
 * Declares a ruler control that shares one set of press and position fields between the mouse
 * handlers, a timer and the host's calls. A left press stores a kind in FPressKind, mouse moves
 * act on that kind, and the release applies the result, reports it and returns the field to -1.
 * Thumb changes go through SetSelectPos, which applies the limits and asks the host and the
 * handler before it stores anything. View changes from zooming, scrolling and the moving cursor
 * end in SetViewRange. BeginMoveCursor and EndMoveCursor bracket a run of DrawMoveCursor calls,
 * during which mouse moves leave the ruler alone.
 */
#pragma once
// The time ruler of the timeline editor: one position axis MinPos..MaxPos of which the view
// StartView..EndView fills the control's width, with ticks and captions, three coloured areas, a
// critical line, markers, a moving cursor and a thumb at SelectPos. It converts positions to
// pixels for itself and, through the timeline control, for the rows below it. Alone it works
// without a host; a host sets the four links and the event sender. Data, conversions, the view
// rules and drawing are in TQELScaleSlider3.cpp; the mouse, the timer, the position setter, zoom
// and the moving cursor in TQELScaleSlider3Mouse.cpp.

#include "controls/TKVDBorderStyle.h"
#include "controls/TKVDMultyTrimTypes.h"
#include "skin/TspSkinCustomControl.h"
#include "timeline/TQELMarkers3.h"
#include "timeline/TQELTimelineTypes.h"

#include <memory>

class TBitmap;
class TTimer;
class TQELScaleSliderSkinData3;

using TQELPosChangingEvent = TClosure<void(TObject* Sender, double& NewPos, bool& Accept)>;
using TQELMarkerPosChangingEvent = TClosure<void(TObject* Sender, int Index, double& NewValue)>;
using TQELMarkerPosChangeEvent = TClosure<void(TObject* Sender, int Index)>;
using TQELParentParamLink = TClosure<double(TQELTLIntParam3 Kind, double Value)>;
using TQELParentColorLink = TClosure<TColor(TQELTLIntColorParam3 Kind, int Index)>;
using TQELChangeAreaLink = TClosure<void(bool ZoomChanged)>;
using TQELChangeFullLineLink = TClosure<void(bool Value)>;

class TQELScaleSlider3 : public TspSkinCustomControl
{
public:
    explicit TQELScaleSlider3(TComponent* AOwner);
    // Has to be defined where TBitmap is a complete type, because the unique_ptr members delete
    // their bitmaps there.
    ~TQELScaleSlider3() override;

    // Hit codes and press kinds.
    static constexpr int HitNone = 0;
    // HitTest returns HitNone, HitThumb, HitMarker or HitFixedMarker. PressZoom is no hit:
    // MouseMove turns a press into it once the pointer has been dragged far enough. FPressKind
    // holds the same codes, with -1 for no press.
    static constexpr int HitThumb = 1;
    static constexpr int HitMarker = 2;
    static constexpr int PressZoom = 3;
    static constexpr int HitFixedMarker = 4;

    double MinPos() const { return FMinPos; }
    void SetMinPos(double V);
    double MaxPos() const { return FMaxPos; }
    void SetMaxPos(double V);
    double SelectPos() const { return FSelectPos; }
    void SetSelectPos(double V);
    double StartView() const { return FStartView; }
    void SetStartView(double V);
    double EndView() const { return FEndView; }
    void SetEndView(double V);
    double MaxCursorPos() const { return FMaxCursorPos; }
    void SetMaxCursorPos(double V);
    double MinCursorPos() const { return FMinCursorPos; }
    void SetMinCursorPos(double V);
    double MoveCursorPos() const { return FMoveCursorPos; }
    double CriticalPos() const { return FCriticalPos; }
    void SetCriticalPos(double V);
    double SmallAreaSize() const { return FSmallAreaSize; }
    void SetSmallAreaSize(double V);
    double BigAreaSize() const { return FBigAreaSize; }
    void SetBigAreaSize(double V);
    long ScaleType() const { return FScaleType; }
    void SetScaleType(long V);
    bool MainScaleTicks() const { return FMainScaleTicks; }
    void SetMainScaleTicks(bool V);
    const String& StringAddition() const { return FStringAddition; }
    void SetStringAddition(const String& V);
    bool ShowThumb() const { return FShowThumb; }
    void SetShowThumb(bool V);
    TKVDMTThumbType ThumbType() const { return FThumbType; }
    void SetThumbType(TKVDMTThumbType V);
    int CursorStyle() const { return FCursorStyle; }
    void SetCursorStyle(int V);
    TKVDBorderStyle Style() const { return FStyle; }
    void SetStyle(TKVDBorderStyle V);
    // When false, a left press on the bare scale cannot become a zoom, and its release still moves
    // the thumb.
    bool ZoomByMouse = true;
    void SetEnabled(bool Value) override;
    void SetRulerFont(TFont* Value);

    TQELMarkers3* Markers() const { return FMarkers.get(); }
    int PressKind() const { return FPressKind; }
    int HitMarkerIndex() const { return FHitMarker; }
    bool PositionChanged() const { return FPositionChanged; }
    int MovingCursor() const { return FMovingCursor; }
    int UpdateCount() const { return FUpdateCount; }
    bool HasUpdateSnapshot() const { return FUpdateSnapshot != nullptr; }
    TTimer* Timer() const { return FTimer; }
    TQELScaleSliderSkinData3* SkinRecord() const;

    // Conversions.
    int PosToPixel(double Position, bool Clamp = false) const;
    double PixelToPos(int Pixel, bool Clamp = false) const;
    int dPosTodPixel(double Length) const;
    double dPixelTodPos(int Length) const;
    int FrameToX(double Position) const { return PosToPixel(Position, false); }
    double XToFrame(int Pixel) const { return PixelToPos(Pixel, false); }

    void SetViewRange(double Start, double End);
    static void CorrectSelect(double& A, double& B);
    int CalcMinHeight();
    int GetThumbWidth() const;
    void BeginUpdate();
    void EndUpdate();
    void MarkerChange();
    void ChangeMarkerEvent(TQELMarker3* Marker);

    // Interaction.
    int HitTest(int X, int Y);
    // The number picks the case in Zoomed: 0 halves the view around the thumb, 1 doubles it, 2
    // shows the whole range.
    void ZoomIn() { Zoomed(0); }
    void ZoomOut() { Zoomed(1); }
    void ZoomFull() { Zoomed(2); }
    void Zoomed(int Kind);
    void Scrolling(double Delta);
    void BeginMoveCursor();
    void EndMoveCursor();
    void DrawMoveCursor(double Position);
    void OnTimer(TObject* Sender);
    void OnHTimer(TObject* Sender);
    void Click() override;

    // The ruler's drawing onto a bitmap of its size (what the skinned base paints).
    void DrawControl(TBitmap* Bitmap);

    // Asked while the thumb is pressed, before the position is stored; the handler may change
    // NewPos or refuse it through Accept.
    TQELPosChangingEvent OnPosChanging;
    // Raised on mouse release when the position has changed, not for every step of a drag.
    TNotifyEvent OnPosChange;
    TQELMarkerPosChangingEvent OnMarkerPosChanging;
    TQELMarkerPosChangeEvent OnMarkerPosChange;
    TNotifyEvent OnViewRangeChange;

    // Links set by a host.
    TQELParentParamLink OnParentParam;
    TQELParentColorLink OnParentColor;
    TQELChangeAreaLink OnChangeArea;
    TQELChangeFullLineLink OnChangeFullLine;
    TObject* EventSender() const { return FEventSender; }
    void SetEventSender(TObject* Value);
    void SetSkinData(TspSkinData* Value) override;
    void ChangeSkinData() override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Resize() override;
    void WndProc(TMessage& Message) override;
    void CMHintShow(TMessage& Message) override;
    void WMEraseBkgnd(TMessage& Message) override;
    void CreateWnd() override;

private:
    void DrawScale(TBitmap* Bitmap, const TRect& R);
    void DrawCaptions(TBitmap* Bitmap, const TRect& R, bool Top);
    void DrawSmallArea(TBitmap* Bitmap);
    void DrawBigArea(TBitmap* Bitmap);
    void DrawCriticalArea(TBitmap* Bitmap);
    void DrawArea(TBitmap* Bitmap, int Left, int Right, const RECT& Source, const RECT& Client, const POINT& LT,
                  const POINT& RT, const POINT& LB, const POINT& RB, TColor Plain);
    void DrawCriticalSection(TBitmap* Bitmap);
    void DrawMarker(TBitmap* Bitmap, const TRect& R);
    void DrawTriangle(TCanvas* Canvas, int X, int Mode, const TRect& R);
    void DrawLineFromParent(TCanvas* Canvas, int X, TColor Color);
    void ShowMoveCursor(TBitmap* Bitmap, const TRect& R);
    void DrawThumb(TBitmap* Bitmap, const TRect& R);
    void ApplyRegion();
    void ShowCursorNow(TCursor Cursor);
    void StartAutoScroll(int Direction);
    // Supplies the sender for events: the host's object when one is set, otherwise the ruler. The
    // const_cast is needed because events take a non-const TObject.
    TObject* SenderOf() const { return FEventSender ? FEventSender : const_cast<TQELScaleSlider3*>(this); }

    double FMinPos = 0;
    double FMaxPos = 9000;
    double FSelectPos = 0;
    double FStartView = 0;
    double FEndView = 9000;
    // A negative cursor limit switches that limit off; SetSelectPos tests for >= 0.
    double FMaxCursorPos = -1;
    double FMinCursorPos = -1;
    double FMoveCursorPos = -1;
    double FCriticalPos = -1;
    double FSmallAreaSize = 0;
    double FBigAreaSize = 0;
    long FScaleType = 1;
    bool FMainScaleTicks = true;
    String FStringAddition;
    bool FShowThumb = true;
    TKVDMTThumbType FThumbType = ttCenter;
    int FCursorStyle = 1;
    TKVDBorderStyle FStyle = sRect3D;

    // Collects changes between a left press and the release, where it decides whether OnPosChange
    // is raised.
    bool FPositionChanged = false;
    int FMovingCursor = 0;
    int FUpdateCount = 0;
    // Becomes 1 when a marker is dragged and returns to -1 on release, so a marker press without
    // movement reports no change.
    int FMarkerMoved = -1;
    int FMinHeight = 24;
    // Pixels between the pointer and the centre of the grabbed thumb or marker, subtracted on each
    // move so that it does not jump.
    int FDragOffset = 0;
    // Pointer X of the last zoom step, moved along after each step so that steps build on one
    // another.
    int FZoomAnchorX = 0;
    // Units per pixel at the last zoom step; 9000 units over 900 pixels give 10.
    double FZoomUnitsPerPixel = 0;
    // With -1, mouse moves only update the pointer shape and the marker hint.
    int FPressKind = -1;
    int FHitMarker = -1;
    // The ruler's own hint while a marker's hint is shown in its place (FMarkerHintShown).
    String FSavedHint;
    bool FMarkerHintShown = false;
    std::unique_ptr<TQELMarkers3> FMarkers;
    std::unique_ptr<TBitmap> FUpdateSnapshot;
    std::unique_ptr<TBitmap> FScaleCache;
    TObject* FEventSender = nullptr;
    // One timer serves both the auto-scroll and the marker hint delay, so each start sets interval
    // and handler anew. The mouse handlers use it without a null test, so it must exist before
    // mouse messages arrive.
    TTimer* FTimer = nullptr;
    // Tag of the auto-scroll: -1 left, 1 right.
    int FScrollDirection = 0;
};

namespace Qelscaleslider3
{
// Puts the ruler on the palette page "KVDComponents".
void Register();
} // namespace Qelscaleslider3
