// The ruler's data and properties, the position-pixel arithmetic, the view and axis rules, the
// frozen picture of an update and all drawing, plain and skinned.

#include "timeline/TQELScaleSlider3.h"

#include "controls/ControlCursors.h"
#include "controls/Drawfunction3.h"
#include "controls/TQELScaleSliderSkinData3.h"
#include "gdi/DeviceContext.h"
#include "gdi/Region.h"
#include "skin/TspSkinData.h"
#include "timeline/TimelineSkinDraw.h"
#include "utils/QELUTILSTime.h"
#include "vcl/ComponentClasses.h"
#include "vcl/MathUtils.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TScreen.h"
#include "vcl/TTimer.h"
#include "win/WindowRegion.h"

#include <algorithm>
#include <cmath>

using timeline_draw::DrawKeyed;
using timeline_draw::HasArea;

TQELScaleSlider3::TQELScaleSlider3(TComponent* AOwner)
    : TspSkinCustomControl(AOwner), FMarkers(std::make_unique<TQELMarkers3>())
{
    SetParentFont(false);
    SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks});
    FSkinDataName = "QELScaleSlider3";
    SetTabStop(true);
    FStartView = FMinPos;
    FEndView = FMaxPos;
    FEventSender = this;
    FTimer = new TTimer(this);
    // The timer is stopped before it gets its interval and handler, so creating the ruler starts
    // no ticking.
    FTimer->SetEnabled(false);
    FTimer->SetInterval(150);
    FTimer->SetOnTimer(Bind(this, &TQELScaleSlider3::OnTimer));
    FMarkers->SetOnChange(Bind(this, &TQELScaleSlider3::ChangeMarkerEvent));
    FSavedHint = Hint();
    if (Screen)
    {
        // The cursor numbers are slots of the global Screen object, shared by the whole program,
        // so another control that uses 15, 26 or 31 for a different cursor would clash with these.
        Screen->SetCursors(15, LoadControlCursor("IDC_HAND"));
        Screen->SetCursors(26, LoadControlCursor("IDC_CLOSEHAND"));
        Screen->SetCursors(31, LoadControlCursor("IDC_ZOOM"));
    }
}

TQELScaleSlider3::~TQELScaleSlider3()
{
    // The callbacks are dropped before anything is freed, because EndUpdate at the end would
    // otherwise still call the parent from a half-destroyed ruler.
    FEventSender = nullptr;
    OnParentParam = nullptr;
    OnParentColor = nullptr;
    OnChangeArea = nullptr;
    OnChangeFullLine = nullptr;
    delete FTimer;
    FTimer = nullptr;
    // Destroying the marker list clears it, and a clear notifies. Detaching first keeps that last
    // call from landing in ChangeMarkerEvent while the ruler is being torn down.
    FMarkers->SetOnChange(nullptr);
    FMarkers.reset();
    FScaleCache.reset();
    EndUpdate();
}

void TQELScaleSlider3::Notification(TComponent* AComponent, TOperation Operation)
{
    TspSkinCustomControl::Notification(AComponent, Operation);
    // When the component used as event sender is destroyed, the ruler becomes its own sender
    // again, so no dangling pointer is left. Only the ruler's own removal leaves the sender null.
    if (Operation == opRemove && AComponent == FEventSender)
        FEventSender = AComponent == this ? nullptr : this;
}

void TQELScaleSlider3::SetEventSender(TObject* Value)
{
    // Null selects the ruler itself. A foreign component is asked for a free notification, which
    // is what brings its destruction to Notification above.
    FEventSender = Value ? Value : this;
    if (auto* Component = dynamic_cast<TComponent*>(Value); Component && Component != this)
        Component->FreeNotification(this);
}

bool TQELScaleSlider3::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TQELScaleSliderSkinData3*>(Record) != nullptr;
}

TQELScaleSliderSkinData3* TQELScaleSlider3::SkinRecord() const
{
    return SkinRecordAs<TQELScaleSliderSkinData3>();
}

// ---- properties ----

void TQELScaleSlider3::SetMinPos(double V)
{
    if (V < 0)
        V = 0;
    // Positions are compared and stored rounded up, so the limits stay whole numbers and a change
    // within the same unit does nothing: 10.2 and 10.9 both count as 11.
    if (std::ceil(V) == std::ceil(FMinPos))
        return;
    FMinPos = std::ceil(V);
    if (FStartView < FMinPos)
        FStartView = FMinPos;
    // A view lying wholly before the new minimum opens up to the maximum instead of shrinking to
    // nothing: with a view of 0 to 50 and a maximum of 1000, a new minimum of 100 gives 100 to
    // 1000.
    if (FEndView < FMinPos)
        FEndView = FMaxPos;
    if (OnChangeArea)
        OnChangeArea(true);
    Invalidate();
}

void TQELScaleSlider3::SetMaxPos(double V)
{
    if (V < 0)
        V = 0;
    if (std::ceil(V) == std::ceil(FMaxPos))
        return;
    FMaxPos = std::ceil(V);
    if (FEndView > FMaxPos)
        FEndView = FMaxPos;
    // The mirror case of SetMinPos: with a view of 80 to 100, a new maximum of 50 first pulls the
    // end to 50, then sends the start back to the minimum.
    if (FStartView > FMaxPos)
        FStartView = FMinPos;
    if (OnChangeArea)
        OnChangeArea(true);
    Invalidate();
}

void TQELScaleSlider3::SetStartView(double V)
{
    // Only a change of the rounded value goes on to SetViewRange, which does the clamping,
    // repainting and notifying for both view setters.
    if (std::ceil(V) != std::ceil(FStartView))
        SetViewRange(std::ceil(V), FEndView);
}

void TQELScaleSlider3::SetEndView(double V)
{
    if (std::ceil(V) != std::ceil(FEndView))
        SetViewRange(FStartView, std::ceil(V));
}

void TQELScaleSlider3::SetCriticalPos(double V)
{
    if (std::ceil(V) == std::ceil(FCriticalPos))
        return;
    FCriticalPos = std::ceil(V);
    Invalidate();
}

void TQELScaleSlider3::SetSmallAreaSize(double V)
{
    // The small area may not reach past the critical position. A value that does is refused
    // outright, not cut down; -1 on either side means unset and skips the test. As the setter
    // keeps the critical position whole, rounding V up afterwards cannot carry it past.
    if (V != -1 && FCriticalPos != -1 && V > FCriticalPos)
        return;
    if (std::ceil(V) == std::ceil(FSmallAreaSize))
        return;
    FSmallAreaSize = std::ceil(V);
    Invalidate();
}

void TQELScaleSlider3::SetBigAreaSize(double V)
{
    if (std::ceil(V) == std::ceil(FBigAreaSize))
        return;
    FBigAreaSize = std::ceil(V);
    Invalidate();
}

void TQELScaleSlider3::SetScaleType(long V)
{
    // Negative types count as 0. DrawCaptions only asks whether the type is 0, for plain numbers,
    // or not, for time strings.
    V = std::max(V, 0L);
    if (V == FScaleType)
        return;
    FScaleType = V;
    Invalidate();
}

void TQELScaleSlider3::SetMainScaleTicks(bool V)
{
    if (V == FMainScaleTicks)
        return;
    FMainScaleTicks = V;
    Invalidate();
}

void TQELScaleSlider3::SetStringAddition(const String& V)
{
    if (V == FStringAddition)
        return;
    FStringAddition = V;
    Invalidate();
}

void TQELScaleSlider3::SetShowThumb(bool V)
{
    if (V == FShowThumb)
        return;
    FShowThumb = V;
    Invalidate();
}

void TQELScaleSlider3::SetThumbType(TKVDMTThumbType V)
{
    if (V == FThumbType)
        return;
    FThumbType = V;
    Invalidate();
}

void TQELScaleSlider3::SetCursorStyle(int V)
{
    if (V == FCursorStyle)
        return;
    FCursorStyle = V;
    if (OnParentParam)
        OnParentParam(ipCommand, 5);
    Invalidate();
}

void TQELScaleSlider3::SetStyle(TKVDBorderStyle V)
{
    if (V == FStyle)
        return;
    FStyle = V;
    ApplyRegion();
    Invalidate();
}

void TQELScaleSlider3::ApplyRegion()
{
    // Without a window there is nothing to shape yet. CreateWnd calls this again, so a style set
    // early, or a window created anew, still gets its region.
    if (!HandleAllocated())
        return;
    // The region's right and bottom edges are exclusive, hence the extra pixel. A null region
    // gives the window its full rectangle back. Windows owns the region after this call, so it
    // must not be deleted here.
    SetWindowRgn(Handle(),
                 FStyle == sFlatRoundRect ? CreateRoundRectRgn(0, 0, Width() + 1, Height() + 1, 5, 5) : nullptr, TRUE);
}

void TQELScaleSlider3::CreateWnd()
{
    TspSkinCustomControl::CreateWnd();
    ApplyRegion();
}

void TQELScaleSlider3::SetEnabled(bool Value)
{
    if (Value == Enabled())
        return;
    TspSkinCustomControl::SetEnabled(Value);
    Invalidate();
    if (OnParentParam)
        OnParentParam(ipCommand, 5);
}

void TQELScaleSlider3::SetRulerFont(TFont* Value)
{
    Font()->Assign(Value);
    if (OnParentParam)
        OnParentParam(ipHeadChanged, 0);
}

// ---- conversions ----

int TQELScaleSlider3::PosToPixel(double P, bool Clamp) const
{
    const double S = FStartView, E = FEndView;
    int X;
    // An empty view has no scale, so the position itself serves as the pixel. Otherwise, with a
    // view of 0 to 1000 on 500 pixels, 250.7 is cut to 250 and gives pixel 125. MulDiv keeps the
    // wide intermediate product, so long positions do not overflow.
    if (E == S)
        X = static_cast<int>(std::trunc(P));
    else
        X = MulDiv(static_cast<int>(std::trunc(P - S)), Width(), static_cast<int>(std::trunc(E - S)));
    return Clamp ? std::clamp(X, 0, Width()) : X;
}

double TQELScaleSlider3::PixelToPos(int X, bool Clamp) const
{
    if (Width() == 0)
        return X;
    // With a view of 100 to 300 on 400 pixels, pixel 50 gives 100 + 50 * 200 / 400 = 125. Clamping
    // holds the result within the whole range, not within the view, so a pixel outside the ruler
    // can still name a position out of sight.
    const double P = FStartView + X * (FEndView - FStartView) / Width();
    return Clamp ? std::clamp(P, FMinPos, FMaxPos) : P;
}

int TQELScaleSlider3::dPosTodPixel(double D) const
{
    if (FEndView == FStartView)
        return static_cast<int>(std::trunc(D));
    // Converts a length, not a place, so the view's start plays no part. The result is rounded to
    // the nearest pixel on both sides of zero, with exact halves going towards zero: 2.6 gives 3,
    // -2.6 gives -3 and 2.5 gives 2.
    const double V = Width() * D / (FEndView - FStartView);
    const int A = static_cast<int>(std::trunc(V));
    if (V - A > 0.5)
        return A + 1;
    if (V - A < -0.5)
        return A - 1;
    return A;
}

double TQELScaleSlider3::dPixelTodPos(int N) const
{
    if (Width() == 0 || FEndView == FStartView)
        return N;
    return N * (FEndView - FStartView) / Width();
}

// ---- view ----

void TQELScaleSlider3::SetViewRange(double Start, double End)
{
    // The old length must be read before the fields are overwritten; it decides the flag passed to
    // OnChangeArea below.
    const double OldSpan = FEndView - FStartView;
    FStartView = Start;
    FEndView = End;
    if (FStartView < FMinPos)
        FStartView = FMinPos;
    if (FEndView < FMinPos)
        FEndView = FMinPos;
    if (FStartView > FMaxPos)
        FStartView = FMaxPos;
    if (FEndView > FMaxPos)
        FEndView = FMaxPos;
    // Reversed ends are swapped after clamping, then the start is pulled back if less than one
    // unit is left, so the conversions never divide by an empty view: 40 to 40 becomes 39 to 40.
    if (FStartView > FEndView)
        std::swap(FStartView, FEndView);
    if (FEndView - 1 < FStartView)
        FStartView = FEndView - 1;
    Repaint();
    // The flag tells whether the length of the view changed and not just its place. Going from
    // 0..100 to 50..150 passes false, going to 0..200 passes true. The small tolerance absorbs
    // rounding in the subtraction.
    if (OnChangeArea)
        OnChangeArea(std::abs((FEndView - FStartView) - OldSpan) > 0.0001);
    if (OnViewRangeChange)
        OnViewRangeChange(SenderOf());
}

void TQELScaleSlider3::CorrectSelect(double& A, double& B)
{
    if (A > B)
        std::swap(A, B);
}

int TQELScaleSlider3::CalcMinHeight()
{
    // A font height may be negative in the VCL, where the sign only selects how it is measured, so
    // its size is taken: -32 gives 32, while -12 gives the floor of 24.
    FMinHeight = std::max(std::abs(Font()->Height()), 24);
    return FMinHeight;
}

int TQELScaleSlider3::GetThumbWidth() const
{
    if (const TQELScaleSliderSkinData3* Record = SkinRecord())
        return Record->CursorRect.right - Record->CursorRect.left;
    return 8;
}

// ---- frozen picture ----

void TQELScaleSlider3::BeginUpdate()
{
    // Calls nest and only the outermost takes the picture. With no width or height there is none,
    // and drawing simply goes on live.
    if (++FUpdateCount == 1 && !FUpdateSnapshot && Width() > 0 && Height() > 0)
    {
        FUpdateSnapshot = std::make_unique<TBitmap>(Width(), Height());
        // The current look, drawn once more: our windows keep no readable screen copy of a child.
        DrawControl(FUpdateSnapshot.get());
    }
    if (OnParentParam)
        OnParentParam(ipCommand, 0);
}

void TQELScaleSlider3::EndUpdate()
{
    // A call without a matching BeginUpdate is ignored entirely, so the count never drops below
    // zero and the parent hears no stray command.
    if (FUpdateCount < 1)
        return;
    if (--FUpdateCount == 0 && FUpdateSnapshot)
    {
        FUpdateSnapshot.reset();
        Invalidate();
    }
    if (OnParentParam)
        OnParentParam(ipCommand, 1);
}

void TQELScaleSlider3::MarkerChange()
{
    if (OnChangeFullLine)
        OnChangeFullLine(true);
    Repaint();
}

void TQELScaleSlider3::ChangeMarkerEvent(TQELMarker3* Marker)
{
    // A null marker means a delete, a clear or a new active marker. There is no FullDraw flag to
    // ask then, so the full lines are refreshed in any case.
    if ((!Marker || Marker->FullDraw) && OnChangeFullLine)
        OnChangeFullLine(true);
    Invalidate();
}

void TQELScaleSlider3::Resize()
{
    TspSkinCustomControl::Resize();
    // The cached background was stretched for the old size; DrawScale builds it anew at the next
    // drawing. The two skin methods below drop it for the same reason.
    FScaleCache.reset();
    CalcMinHeight();
    if (OnChangeArea)
        OnChangeArea(true);
}

void TQELScaleSlider3::SetSkinData(TspSkinData* Value)
{
    TspSkinCustomControl::SetSkinData(Value);
    FScaleCache.reset();
}

void TQELScaleSlider3::ChangeSkinData()
{
    TspSkinCustomControl::ChangeSkinData();
    FScaleCache.reset();
}

void TQELScaleSlider3::WMEraseBkgnd(TMessage& Message)
{
    const TComponent* Holder = Owner();
    if (Holder && (Holder->ComponentState().Contains(csDesigning) || Holder->ComponentState().Contains(csUpdating) ||
                   Holder->ComponentState().Contains(csInline) || Holder->ComponentState().Contains(csReading)))
    {
        TspSkinCustomControl::WMEraseBkgnd(Message);
        return;
    }
    // A result of 1 tells Windows the background is done. The ruler paints its whole area itself,
    // so erasing first would only flicker.
    Message.Result = 1;
}

// ---- drawing ----

void TQELScaleSlider3::CreateControlDefaultImage(TBitmap* B)
{
    DrawControl(B);
}

void TQELScaleSlider3::CreateControlSkinImage(TBitmap* B)
{
    DrawControl(B);
}

void TQELScaleSlider3::DrawControl(TBitmap* Bitmap)
{
    // During an update the frozen picture replaces all drawing, unless a moving cursor is active,
    // which has to be drawn live to follow its position.
    if (FUpdateSnapshot && FMovingCursor == 0 && Bitmap != FUpdateSnapshot.get())
    {
        Bitmap->Canvas()->Draw(0, 0, FUpdateSnapshot.get());
        return;
    }
    const TRect R(0, 0, Width(), Height());
    TCanvas* Canvas = Bitmap->Canvas();
    // DrawCaptions measures its text on this canvas, so the font must be in place before any step
    // runs.
    Canvas->Font()->Assign(Font());
    DrawScale(Bitmap, R);
    if (OnParentParam && OnParentParam(ipCommand, 10) != 0)
        for (int I = 0; I < OnParentParam(ipMarkerCount, 0); ++I)
        {
            // The parent answers in the ruler's own pixels, and a negative answer skips the line.
            // Left() is added here because DrawLineFromParent expects parent coordinates and takes
            // it off again.
            const int X = static_cast<int>(std::trunc(OnParentParam(ipMarkerPos, I)));
            if (X >= 0)
                DrawLineFromParent(Canvas, X + Left(), OnParentColor ? OnParentColor(cpFullLine, 0) : clGreen);
        }
    // From here each step paints over the ones before: the coloured areas cover the parent's
    // lines, the critical mark and captions lie on the areas, and the thumb comes last so that
    // nothing hides it.
    DrawSmallArea(Bitmap);
    DrawBigArea(Bitmap);
    DrawCriticalArea(Bitmap);
    DrawCriticalSection(Bitmap);
    DrawCaptions(Bitmap, R, FMainScaleTicks);
    DrawMarker(Bitmap, R);
    ShowMoveCursor(Bitmap, R);
    if (FShowThumb)
        DrawThumb(Bitmap, R);
}

void TQELScaleSlider3::DrawScale(TBitmap* Bitmap, const TRect& R)
{
    TCanvas* Canvas = Bitmap->Canvas();
    if (const TQELScaleSliderSkinData3* Record = SkinRecord())
    {
        // Stretching the skin is done once; later drawings only copy the result until a resize or
        // a skin change drops it.
        if (!FScaleCache)
        {
            FScaleCache = std::make_unique<TBitmap>(Bitmap->Width(), R.Height());
            DrawSkinRectImage(FScaleCache.get(), *Record, Record->SkinRect, 0, 0, Bitmap->Width(), R.Height());
        }
        Canvas->Draw(0, R.top, FScaleCache.get());
        return;
    }
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->FillRect(R);
    Drawfunction3::DrawFrameRect(Canvas, clBtnShadow, FStyle != sRect3D, R);
}

void TQELScaleSlider3::DrawLineFromParent(TCanvas* Canvas, int X, TColor Color)
{
    X -= Left();
    if (X < 0)
        return;
    // The line's colour is passed as the background colour of the device context, so the old one
    // is put back for whatever is drawn next.
    const COLORREF Old = SetBkColor(Canvas->Handle(), static_cast<COLORREF>(ColorToRGB(Color)));
    Drawfunction3::DrawDotVertLineRect(Canvas, X, 0, Height(), FCursorStyle);
    SetBkColor(Canvas->Handle(), Old);
}

void TQELScaleSlider3::DrawArea(TBitmap* Bitmap, int Left, int Right, const RECT& Source, const RECT& Client,
                                const POINT& LT, const POINT& RT, const POINT& LB, const POINT& RB, TColor Plain)
{
    const TQELScaleSliderSkinData3* Record = SkinRecord();
    if (Record && Right - Left > 0)
    {
        const int Top = Record->LTPoint.y;
        // The skin's lower border keeps its thickness at any ruler height: with a skin 30 high,
        // LBPoint.y at 26 and a ruler of 40, the border takes 4 and the area ends at 36.
        const int Bottom = Height() - ((Record->SkinRect.bottom - Record->SkinRect.top) - Record->LBPoint.y);
        const TspSkinData* Skin = SkinData();
        if (const TspSkinPicture* Picture = Skin ? Skin->Picture(Record->PictureIndex) : nullptr;
            Picture && Bottom > Top)
        {
            timeline_draw::StretchSkin(Picture, Bitmap, TRect(Left, Top, Right, Bottom), Source, Client, LT, RT, LB,
                                       RB);
            return;
        }
    }
    TCanvas* Canvas = Bitmap->Canvas();
    // Plain fill, also used under a skin whose picture is missing or whose borders leave no
    // height. One pixel row stays free at the top and bottom for the frame.
    Canvas->Brush()->SetColor(Plain);
    Canvas->FillRect(TRect(Left, 1, Right, Height() - 1));
}

void TQELScaleSlider3::DrawSmallArea(TBitmap* Bitmap)
{
    // An area ending at or before the start of the view has nothing to show, and the unset value
    // -1 fails this test too.
    if (!(FSmallAreaSize > FStartView))
        return;
    const TQELScaleSliderSkinData3* Record = SkinRecord();
    const int Right = PosToPixel(FSmallAreaSize);
    if (Record)
        DrawArea(Bitmap, Record->LTPoint.x, Right, Record->SelectAreaRect, Record->ClSARect, Record->LTSAPoint,
                 Record->RTSAPoint, Record->LBSAPoint, Record->RBSAPoint, clYellow);
    else
        DrawArea(Bitmap, 0, Right, RECT{}, RECT{}, POINT{}, POINT{}, POINT{}, POINT{}, clYellow);
}

void TQELScaleSlider3::DrawBigArea(TBitmap* Bitmap)
{
    if (!(FBigAreaSize > FStartView))
        return;
    const TQELScaleSliderSkinData3* Record = SkinRecord();
    // The big area continues where the small one ends, or starts at the left edge when no small
    // one is set. Under a skin, a start of exactly 0 moves in past the left border.
    int Left = FSmallAreaSize == -1 ? 0 : PosToPixel(FSmallAreaSize);
    if (Record && Left == 0)
        Left = Record->LTPoint.x;
    // Past the critical position the rest is left to DrawCriticalArea. With a small area of 100, a
    // big one of 500 and a critical position of 400, yellow runs to 100, green to 400 and red to
    // 500.
    const int Right = FBigAreaSize > FCriticalPos && FCriticalPos > 0 ? PosToPixel(FCriticalPos)
                                                                      : PosToPixel(FBigAreaSize);
    if (Record)
        DrawArea(Bitmap, Left, Right, Record->BigSelectAreaRect, Record->ClBSRect, Record->LTBSPoint, Record->RTBSPoint,
                 Record->LBBSPoint, Record->RBBSPoint, clGreen);
    else
        DrawArea(Bitmap, Left, Right, RECT{}, RECT{}, POINT{}, POINT{}, POINT{}, POINT{}, clGreen);
}

void TQELScaleSlider3::DrawCriticalArea(TBitmap* Bitmap)
{
    if (!(FBigAreaSize > FStartView && FBigAreaSize > FCriticalPos && FCriticalPos > 0 && FCriticalPos < FEndView))
        return;
    const TQELScaleSliderSkinData3* Record = SkinRecord();
    int Left = PosToPixel(FCriticalPos);
    if (Record && Left == 0)
        Left = Record->LTPoint.x;
    const int Right = PosToPixel(FBigAreaSize);
    if (Record)
        DrawArea(Bitmap, Left, Right, Record->CriticalSelectAreaRect, Record->ClCSRect, Record->LTCSPoint,
                 Record->RTCSPoint, Record->LBCSPoint, Record->RBCSPoint, clRed);
    else
        DrawArea(Bitmap, Left, Right, RECT{}, RECT{}, POINT{}, POINT{}, POINT{}, POINT{}, clRed);
}

void TQELScaleSlider3::DrawCriticalSection(TBitmap* Bitmap)
{
    if (FCriticalPos == -1)
        return;
    const int X = PosToPixel(FCriticalPos);
    TCanvas* Canvas = Bitmap->Canvas();
    if (const TQELScaleSliderSkinData3* Record = SkinRecord())
    {
        const TspSkinData* Skin = SkinData();
        if (const TspSkinPicture* Picture = Skin ? Skin->Picture(Record->PictureIndex) : nullptr)
        {
            const int W = Record->CriticalLabelRect.right - Record->CriticalLabelRect.left;
            DrawKeyed(Canvas, *Picture, Record->CriticalLabelRect, X - W / 2, 0, Record->TransparentColor, Height());
        }
        return;
    }
    Canvas->Brush()->SetColor(clRed);
    // The right edge is exclusive, so the mark is three pixels wide and covers X - 2 to X.
    Canvas->FillRect(TRect(X - 2, 0, X + 1, Height()));
}

void TQELScaleSlider3::DrawCaptions(TBitmap* Bitmap, const TRect& R, bool Top)
{
    const int W = Width();
    int Step = W / 100;
    // When a hundredth of the width covers less than one unit, ticks go one unit apart instead. On
    // 800 pixels showing 50 units the step of 8 is worth 0.5, so it becomes 16.
    if (std::trunc(dPixelTodPos(Step)) == 0)
        Step = dPosTodPixel(1.0);
    // A narrow ruler over a long view gives a step of 0 pixels: tick every pixel instead.
    Step = std::max(Step, 1);
    TCanvas* Canvas = Bitmap->Canvas();
    String Sample = FScaleType != 0 ? QELUTILS::TimeToStr(0, 1) : String("0");
    Sample += FStringAddition;
    // The sample stands for a typical caption, and two of its widths are the least distance
    // between captions.
    const int Gap = 2 * Canvas->TextWidth(Sample);
    const int H = Canvas->TextHeight(Sample);
    const COLORREF Tick = static_cast<COLORREF>(ColorToRGB(cl3DDkShadow));
    int Acc = 0;
    Canvas->Brush()->SetStyle(bsClear);
    for (int X = 0; X <= W; X += Step)
    {
        int S = 4;
        // Acc counts the pixels since the last captioned tick. With a step of 8 and a gap of 50,
        // the long ticks fall at 56, 112 and so on; the tick at 0 stays short because Acc starts
        // at 0.
        if (Acc >= Gap)
        {
            Acc = 0;
            S = 6;
        }
        int CaptionTop;
        const COLORREF Old = SetBkColor(Canvas->Handle(), Tick);
        if (Top)
        {
            Drawfunction3::FillSolidRect(Canvas, X, R.top + 1, X + 1, R.top + S);
            CaptionTop = R.top + S;
        }
        else
        {
            Drawfunction3::FillSolidRect(Canvas, X, R.bottom - S, X + 1, R.bottom - 1);
            CaptionTop = R.bottom - S - H;
        }
        SetBkColor(Canvas->Handle(), Old);
        if (S == 6)
        {
            const int P = static_cast<int>(std::trunc(PixelToPos(X, false)));
            String Text = FScaleType != 0 ? QELUTILS::TimeToStr(P, 1) : std::to_string(P);
            Text += FStringAddition;
            // A quarter of the gap is half the sample's width, which roughly centres the caption
            // on its tick. The rectangle clips text that would run out of the ruler.
            Canvas->TextRect(TRect(0, 0, Width(), Height()), X - Gap / 4, CaptionTop, Text);
        }
        Acc += Step;
    }
    Canvas->Brush()->SetStyle(bsSolid);
}

void TQELScaleSlider3::DrawTriangle(TCanvas* Canvas, int X, int Mode, const TRect& R)
{
    if (Mode == 2)
    {
        // Mode 2 draws both triangles by calling itself with 0, hanging from the top edge, and 1,
        // standing on the bottom edge.
        DrawTriangle(Canvas, X, 0, R);
        DrawTriangle(Canvas, X, 1, R);
        return;
    }
    const int Y0 = Mode == 0 ? R.top : R.bottom;
    const int Y1 = Mode == 0 ? R.top + 4 : R.bottom - 4;
    // Only the corners of the base are held inside the rectangle, the tip stays at X. Near the
    // left edge, with R.left 0 and X 2, the corner at -2 moves to 1.
    auto Edge = [&R](int V) {
        if (V <= R.left)
            return R.left + 1;
        if (V >= R.right)
            return R.right - 1;
        return V;
    };
    Canvas->Polygon({TPoint(Edge(X - 4), Y0), TPoint(X, Y1), TPoint(Edge(X + 4), Y0)});
}

void TQELScaleSlider3::DrawMarker(TBitmap* Bitmap, const TRect& R)
{
    if (!FMarkers || FMarkers->GetCount() == 0)
        return;
    TCanvas* Canvas = Bitmap->Canvas();
    const TQELScaleSliderSkinData3* Record = SkinRecord();
    const TspSkinData* Skin = SkinData();
    const TspSkinPicture* Picture = Record && Skin ? Skin->Picture(Record->PictureIndex) : nullptr;
    for (int I = 0; I < FMarkers->GetCount(); ++I)
    {
        const TQELMarker3* Marker = FMarkers->GetMarker(I);
        if (!Marker->Visible)
            continue;
        const int X = PosToPixel(Marker->Value);
        if (X < 0 || X > Width())
            continue;
        if (Record)
        {
            // Being active outranks being fixed, so a fixed marker that is active shows the active
            // image.
            const RECT& Element = I == FMarkers->ActivedMarker() ? Record->ActivedMarkerRect
                                  : Marker->Fixed                ? Record->FixedMarkerRect
                                                                 : Record->MarkerRect;
            const int W = Element.right - Element.left, H = Element.bottom - Element.top;
            if (Picture)
                DrawKeyed(Canvas, *Picture, Element, X - W / 2, Record->YForMarker - H / 2, Record->TransparentColor);
            continue;
        }
        const TColor C = I == FMarkers->ActivedMarker() ? clRed : clGreen;
        const COLORREF Old = SetBkColor(Canvas->Handle(), static_cast<COLORREF>(ColorToRGB(C)));
        Canvas->Font()->SetColor(C);
        Drawfunction3::DrawDotVertLineRect(Canvas, X, R.top, R.bottom, FCursorStyle);
        SetBkColor(Canvas->Handle(), Old);
        Canvas->Brush()->SetStyle(bsClear);
        // The caption takes the side away from the scale: near the bottom when the ticks hang from
        // the top, otherwise just under the top edge. The clear brush set above keeps the text
        // from blotting out what lies behind it.
        if (!Marker->Caption.empty())
            Canvas->TextOut(X + 7, R.top + (FMainScaleTicks ? R.bottom - R.top - 11 : 1), Marker->Caption);
        Canvas->Brush()->SetStyle(bsSolid);
        Canvas->Brush()->SetColor(C);
        Canvas->Pen()->SetColor(C);
        DrawTriangle(Canvas, X, 0, R);
    }
}

void TQELScaleSlider3::ShowMoveCursor(TBitmap* Bitmap, const TRect& R)
{
    // Only the value 1 shows the moving cursor, though any value other than 0 already makes
    // DrawControl bypass the frozen picture.
    if (FMovingCursor != 1)
        return;
    const int X = PosToPixel(FMoveCursorPos);
    TCanvas* Canvas = Bitmap->Canvas();
    if (const TQELScaleSliderSkinData3* Record = SkinRecord())
    {
        const TspSkinData* Skin = SkinData();
        const TspSkinPicture* Picture = Skin ? Skin->Picture(Record->PictureIndex) : nullptr;
        if (!Picture)
            return;
        const RECT& E = FThumbType == ttCenter ? Record->MoveCursorRect : Record->SmallMoveCursorRect;
        const int W = E.right - E.left, H = E.bottom - E.top;
        // The large image is centred in the ruler's height, the small one on the line the skin
        // names for it. DrawThumb chooses between its two images the same way.
        const int Y = FThumbType == ttCenter ? R.top + (R.Height() - H) / 2 : Record->YForMoveCursor - H / 2;
        DrawKeyed(Canvas, *Picture, E, X - W / 2, Y, Record->TransparentColor);
        return;
    }
    const int B = 4, H = R.Height() - 4, T = R.top;
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->Pen()->SetColor(clBlack);
    Canvas->Polygon({TPoint(X - B, T + 2), TPoint(X - B, T + (2 * H) / 3), TPoint(X, T + H),
                     TPoint(X + B, T + (2 * H) / 3), TPoint(X + B, T + 2)});
}

void TQELScaleSlider3::DrawThumb(TBitmap* Bitmap, const TRect& R)
{
    const int X = PosToPixel(FSelectPos);
    TCanvas* Canvas = Bitmap->Canvas();
    if (const TQELScaleSliderSkinData3* Record = SkinRecord())
    {
        const TspSkinData* Skin = SkinData();
        const TspSkinPicture* Picture = Skin ? Skin->Picture(Record->PictureIndex) : nullptr;
        if (!Picture)
            return;
        const RECT& E = FThumbType == ttCenter ? Record->CursorRect : Record->SmallCursorRect;
        const int W = E.right - E.left, H = E.bottom - E.top;
        const int Y = FThumbType == ttCenter ? R.top + (R.Height() - H) / 2 : Record->YForSmallCursor - H / 2;
        DrawKeyed(Canvas, *Picture, E, X - W / 2, Y, Record->TransparentColor);
        return;
    }
    // Without a skin the thumb is 8 wide, so B is 4. In a ruler 24 high, H is 20: the sides run
    // from 2 down to 13 and the point ends at 20, the same outline as the moving cursor.
    const int B = GetThumbWidth() / 2, H = R.Height() - B, T = R.top;
    Canvas->Brush()->SetColor(clBtnFace);
    Canvas->Pen()->SetColor(clBlack);
    Canvas->Polygon({TPoint(X - B, T + 2), TPoint(X - B, T + (2 * H) / 3), TPoint(X, T + H),
                     TPoint(X + B, T + (2 * H) / 3), TPoint(X + B, T + 2)});
}

namespace Qelscaleslider3
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TQELScaleSlider3>("TQELScaleSlider3")});
}
} // namespace Qelscaleslider3
