// The line container's painting: the back buffer of background, caption and rows, the composed
// copy with drag feedback, guide lines and child controls, the moving-cursor mode, scrolling by
// the vertical bar and re-laying out after a zoom.

#include "timeline/TQELLineContainer3.h"

#include "controls/Drawfunction3.h"
#include "gdi/DeviceContext.h"
#include "gdi/GdiPlus.h"
#include "skin/TspSkinScrollBar.h"
#include "timeline/TQELScopedFlag.h"
#include "utils/QELUTILSGraphics.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "win/Painting.h"

#include <algorithm>
#include <cmath>

namespace
{
TQELLine3* PaintLine(TQELBaseLine3* Row)
{
    return Row && Row->ItemType == 0 ? static_cast<TQELLine3*>(Row) : nullptr;
}

// A dotted (or, for Step <= 0, solid) vertical line in Color.
void GuideLine(TCanvas* Canvas, int X, int Height, long Step, TColor Color)
{
    // The colour reaches the drawing routine as the context's background colour; the old one is
    // put back so that later drawing on the same canvas is not tinted.
    const COLORREF Old = SetBkColor(Canvas->Handle(), static_cast<COLORREF>(ColorToRGB(Color)));
    Drawfunction3::DrawDotVertLineRect(Canvas, X, 0, Height, Step);
    SetBkColor(Canvas->Handle(), Old);
}
// A canvas on the window's own device context, for drawing outside a paint message; the drawing
// shows when the context is given back, as the canvas goes.
class TWindowCanvas
{
public:
    // A null window or a failed GetDC leaves FDc null, and Canvas() then returns null, which
    // callers have to test.
    explicit TWindowCanvas(HWND Window) : FWindow(Window), FDc(Window ? GetDC(Window) : nullptr)
    {
        if (FDc)
            FCanvas.SetHandle(FDc);
    }
    ~TWindowCanvas()
    {
        // The canvas outlives this body by a moment, so it must let go of the handle before the
        // context is released.
        FCanvas.SetHandle(nullptr);
        if (FDc)
            ReleaseDC(FWindow, FDc);
    }
    // A copy would release the same device context a second time.
    TWindowCanvas(const TWindowCanvas&) = delete;
    TWindowCanvas& operator=(const TWindowCanvas&) = delete;
    TCanvas* Canvas() { return FDc ? &FCanvas : nullptr; }

private:
    HWND FWindow;
    HDC FDc;
    TCanvas FCanvas;
};
} // namespace

// Within Paint the drawing goes to the control's own canvas, which belongs to the paint message;
// at other times a window context is borrowed for the length of the call. Without a window handle
// Draw is not called.
void TQELLineContainer3::DrawOnWindow(const std::function<void(TCanvas*)>& Draw)
{
    if (FPainting)
    {
        Draw(Canvas());
        return;
    }
    if (!HandleAllocated())
        return;
    TWindowCanvas Window(Handle());
    if (TCanvas* C = Window.Canvas())
        Draw(C);
}

TColor TQELLineContainer3::AskColor(TQELTLIntColorParam3 Kind, int Index, TColor Fallback) const
{
    return FParam->GetParentColor ? FParam->GetParentColor(Kind, Index) : Fallback;
}

// Works in two layers. The rows go into FBackBuffer, which is renewed only on Rebuild or when a
// bitmap is missing; the feedback goes onto FComposed, a fresh copy of it. A drag can thus redraw
// its marks with Rebuild false without painting a single row.
void TQELLineContainer3::RedrawContainer(bool Rebuild)
{
    const bool HasQuery = static_cast<bool>(FParam->GetParentParametr);
    if (HasQuery && Ask(ipScaleValue, 1.0) == Ask(ipScaleValue, 0.0))
        return;
    // During an update the last picture stays as it is. The moving cursor is the exception, since
    // it holds an update itself and its redraws must still get through.
    if (FUpdateCount > 0 && FBackBuffer && !FMovingCursor)
        return;
    if (Width() <= 0 || Height() <= 0)
        return;
    if (Rebuild || !FBackBuffer || !FComposed)
    {
        // Both bitmaps are made anew so that they fit the present size; zero or negative sizes
        // have been turned away above.
        FBackBuffer = std::make_unique<TBitmap>(Width(), Height());
        FComposed = std::make_unique<TBitmap>(Width(), Height());
        TCanvas* Canvas = FBackBuffer->Canvas();
        Gdiplus::Graphics Graphics(Canvas->Handle());
        Canvas->Font()->Assign(Font());
        // Without the timeline the background is the button face darkened, as the timeline paints
        // it without a skin.
        if (!(HasQuery && Ask(ipDrawBackground, 0) != 0))
        {
            const TColor Back = AskColor(cpBackground, 0, QELUTILS::ColorChannelsChange(clBtnFace, -25));
            Canvas->Brush()->SetColor(Back);
            Canvas->FillRect(TRect(0, 0, Width(), Height()));
        }
        Drawfunction3::DrawAlignText(Canvas, Caption(), TRect(0, 0, Width(), Height()), Font(), FTLTextAlign);
        // Painted from the last row to the first, so that the fixed rows at the front of the list
        // cover scrolled rows that reach beneath them.
        for (int I = LastIndex(); I >= 0; --I)
        {
            TQELBaseLine3* Row = FItems[I];
            const TRect& R = Row->DrawRect;
            // The bottom edge is exclusive: in a container 300 high, a row starting at 300 or
            // ending at 0 shows no pixel and is skipped.
            if (R.top >= Height() || R.bottom <= 0)
                continue;
            if (R.right < Width())
                Row->SetDrawRect(TRect(R.left, R.top, Width(), R.bottom), false);
            Row->Draw(FBackBuffer.get(), &Graphics);
        }
    }
    TCanvas* Out = FComposed->Canvas();
    // Starting from the clean back buffer wipes the feedback of the previous pass.
    Out->Draw(0, 0, FBackBuffer.get());
    if (FMode == 1000)
        DrawMoveLineRect(FComposed.get());
    else if (FMode == 1001)
        DrawMoveSelectionRect(FComposed.get(), false);
    else if (TQELLine3* Pressed = PaintLine(FPressedRow); Pressed && FMode == 2 &&
                                                          (Pressed->MouseState == 3 || Pressed->MouseState == 4) &&
                                                          Pressed->ActiveIndex >= 0)
        DrawMoveSelectionRect(FComposed.get(), true);
    if (FDropFlag)
        DrawDropSelectionRect(FComposed.get());
    // Guide lines of a changing clip's edges.
    const long DotStep = HasQuery ? static_cast<long>(std::trunc(Ask(ipScaleValue, -1.0))) : 0;
    const int HW = FParam->HeadWidth;
    for (int I = 0; I < FBoundMarkers->GetCount(); ++I)
    {
        // Marker values count from the right end of the row heads, so the head width is added
        // back; a negative value would fall on the heads and is left out.
        const int X = static_cast<int>(std::trunc(FBoundMarkers->GetMarker(I)->Value + HW));
        if (X >= HW)
            GuideLine(Out, X, Height(), DotStep, AskColor(cpFullLine, 0, clGreen));
    }
    // The ruler's markers drawn across the rows, and its cursor.
    if (HasQuery && Ask(ipScaleValue, -5.0) != 0)
    {
        const int Count = static_cast<int>(Ask(ipScaleMarkerCount, 0));
        // A count of 13 gives M = 0, 1 and 2; a count below 11 gives no pass at all.
        for (int M = 0; M <= Count - 11; ++M)
        {
            if (Ask(ipScaleMarkerFullDraw, M) == 0)
                continue;
            const double V = Ask(ipScaleMarkerPos, M);
            if (V < 0)
                continue;
            const int P = static_cast<int>(std::trunc(Ask(ipPosToPixel, V)));
            // Each marker asks for a dot step of its own, -12 for M = 2, while the other guide
            // lines share DotStep.
            if (P >= 0)
                GuideLine(Out, HW + P, Height(), static_cast<long>(std::trunc(Ask(ipScaleValue, -(10.0 + M)))),
                          AskColor(cpMarker, M, clGreen));
        }
    }
    if (HasQuery && Ask(ipCommand, 8.0) != 0)
    {
        const int P = static_cast<int>(std::trunc(Ask(ipScaleValue, 6.0)));
        if (P >= 0)
            GuideLine(Out, HW + P, Height(), DotStep, AskColor(cpCursor, 0, clGreen));
    }
    // The child controls are painted into the composed picture before it is copied, so the window
    // gets everything in one step and does not flicker.
    PaintControls(Out->Handle(), nullptr);
    DrawOnWindow([this](TCanvas* On) { On->Draw(0, 0, FComposed.get()); });
    if (FMovingCursorHold)
        DrawMoveCursor(FMovingCursorPos);
}

void TQELLineContainer3::Paint()
{
    // While this flag is set, DrawOnWindow uses the canvas of the paint message instead of
    // fetching a window context.
    const TQELScopedFlag Painting(FPainting);
    // While an update is held, the last finished rows are shown again and nothing is rebuilt.
    // DrawMoveCursor copies the back buffer itself, so the two branches replace each other.
    if (FUpdateCount > 0 && FBackBuffer)
    {
        if (FMovingCursorHold)
            DrawMoveCursor(FMovingCursorPos);
        else
            Canvas()->Draw(0, 0, FBackBuffer.get());
        // The back buffer holds only background, caption and rows; the controls have to be added
        // each time it is shown.
        PaintControls(Canvas()->Handle(), nullptr);
        return;
    }
    RedrawContainer(true);
}

void TQELLineContainer3::WMPaint(TMessage& Message)
{
    TspSkinCustomControl::WMPaint(Message);
}

void TQELLineContainer3::WMEraseBkgnd(TMessage& Message)
{
    if (ComponentState().Contains(csDesigning))
    {
        TspSkinCustomControl::WMEraseBkgnd(Message);
        return;
    }
    // Tells Windows that the background is done. Paint covers the whole client area, and erasing
    // first would flicker.
    Message.Result = 1;
}

// ---- feedback ----

void TQELLineContainer3::DrawMoveLineRect(TBitmap* Bitmap)
{
    if (!FAccept || FItems.empty())
        return;
    TCanvas* Canvas = Bitmap->Canvas();
    TRect Bar;
    // Any target behind the last row is set to ItemCount, and this stays in FTargetIndex after the
    // painting. The bar then lies on the last row's bottom edge.
    if (FTargetIndex > LastIndex())
    {
        FTargetIndex = ItemCount();
        const TRect& R = FItems.back()->DrawRect;
        Bar = TRect(R.left, R.bottom - 1, R.right, R.bottom + 1);
    }
    else
    {
        const TRect& R = FItems[std::max(FTargetIndex, 0)]->DrawRect;
        // Two pixels high across the boundary: a row starting at 80 gets a bar from 79 to 81.
        Bar = TRect(R.left, R.top - 1, R.right, R.top + 1);
    }
    const COLORREF Old = SetBkColor(Canvas->Handle(),
                                    static_cast<COLORREF>(ColorToRGB(AskColor(cpMoveRect, 0, clBtnFace))));
    Drawfunction3::FillSolidRect(Canvas, Bar.left, Bar.top, Bar.right, Bar.bottom);
    SetBkColor(Canvas->Handle(), Old);
}

void TQELLineContainer3::DrawMoveSelectionRect(TBitmap* Bitmap, bool EdgeMode)
{
    TCanvas* Canvas = Bitmap->Canvas();
    const int HW = FParam->HeadWidth;
    TQELLine3* Line = PaintLine(Item(std::min(FTargetIndex, LastIndex())));
    if (Line && (FAccept || EdgeMode))
    {
        const TColor C = AskColor(cpMoveRect, 0, clBtnFace);
        bool DefaultDraw = true;
        if (FDropKind == 2)
        {
            // The sign of K tells the side of the neighbouring clip and its size tells which clip:
            // 3 means the right edge of clip 2, -3 the left edge of clip 2.
            const int K = FInsertIndex;
            TQELSelection3* Neighbour = Line->GetSelection(K > 0 ? K - 1 : -K - 1);
            if (!Neighbour)
                return;
            // The mark is four pixels wide and centred on the edge, so an edge at 200 gives 198 to
            // 202.
            const int X = (K > 0 ? Neighbour->DrawRect.right : Neighbour->DrawRect.left) + HW - 2;
            const TRect Mark(X, Line->DrawRect.top, X + 4, Line->DrawRect.bottom);
            if (OnDragRectDraw)
                OnDragRectDraw(Sender(), Canvas, Mark, DefaultDraw);
            if (DefaultDraw)
            {
                Drawfunction3::DrawFrameRect(Canvas, C, true, Mark);
                const int M = Line->DrawRect.top + Line->DrawRect.Height() / 2;
                const COLORREF Old = SetBkColor(Canvas->Handle(), static_cast<COLORREF>(ColorToRGB(C)));
                // A small wedge beside the mark, running away from it over the neighbouring clip.
                // Its columns are 4, 4, 2, 2 and 0 pixels high, because J / 2 is cut to a whole
                // number.
                for (int J = 0; J <= 4; ++J)
                {
                    const int Col = K <= 0 ? X + 4 + J : X - 1 - J;
                    Drawfunction3::FillSolidRect(Canvas, Col, M - 2 + J / 2, Col + 1, M + 2 - J / 2);
                }
                SetBkColor(Canvas->Handle(), Old);
            }
            return;
        }
        TRect R(static_cast<int>(std::trunc(Ask(ipPosToPixel, FParam->MoveStartPos) + HW)),
                Line->DrawRect.top + Line->TopSelectionOffset,
                static_cast<int>(std::trunc(Ask(ipPosToPixel, FParam->MoveEndPos) + HW)),
                Line->DrawRect.bottom - Line->BottomSelectionOffset);
        // The handler can clear DefaultDraw to replace the frame with its own drawing; without a
        // handler it stays true.
        if (OnDragRectDraw)
            OnDragRectDraw(Sender(), Canvas, R, DefaultDraw);
        if (DefaultDraw)
        {
            // Keeps the frame off the row heads: with heads 100 wide, a frame from 60 to 180 is
            // drawn from 100.
            R.left = std::max(R.left, HW);
            R.right = std::max(R.right, HW);
            Drawfunction3::DrawFrameRect(Canvas, C, true, R);
        }
        if (FMode != 0 && FParam->GetParentParametr && Ask(ipCommand, 10.0) != 0)
        {
            // The guide lines are drawn later in the same RedrawContainer pass, so they follow
            // this very frame. That code adds the head width again, hence the subtraction; the
            // extra 1 is there because R.right is exclusive.
            FBoundMarkers->Clear();
            FBoundMarkers->AddMarker(R.left - HW);
            FBoundMarkers->AddMarker(R.right - HW - 1);
        }
        return;
    }
    if (FMode != 0 && FSelectSelection && FDragSelection)
    {
        // With no accepting line, the guide lines fall back to the dragged clip's own edges, which
        // already count from the end of the heads.
        FBoundMarkers->Clear();
        FBoundMarkers->AddMarker(FDragSelection->DrawRect.left);
        FBoundMarkers->AddMarker(FDragSelection->DrawRect.right);
    }
}

// Only records the place; the frame itself is drawn by the next redraw. A line that is null,
// hidden or collapsed clears the mark, and the repaint in both cases removes an older frame.
void TQELLineContainer3::DrawDropRect(TQELLine3* Line, int Start, int End)
{
    if (Line && Line->IsLineVisible() && Line->Expanded)
    {
        FDropLine = Line;
        FDropStart = Start;
        FDropEnd = End;
        FDropFlag = true;
    }
    else
    {
        FDropFlag = false;
        FDropLine = nullptr;
    }
    Invalidate();
}

void TQELLineContainer3::DrawDropSelectionRect(TBitmap* Bitmap)
{
    // Tested again here, because the line can be hidden or collapsed between the call that set it
    // and this painting.
    if (!FDropLine || !FDropLine->Visible || !FDropLine->Expanded)
        return;
    TCanvas* Canvas = Bitmap->Canvas();
    const int HW = FParam->HeadWidth;
    const TColor C = AskColor(cpMoveRect, 0, clBtnFace);
    TRect R(static_cast<int>(std::trunc(Ask(ipPosToPixel, FDropStart) + HW)),
            FDropLine->DrawRect.top + FDropLine->TopSelectionOffset,
            static_cast<int>(std::trunc(Ask(ipPosToPixel, FDropEnd) + HW)),
            FDropLine->DrawRect.bottom - FDropLine->BottomSelectionOffset);
    bool DefaultDraw = true;
    if (OnDropRectDraw)
        OnDropRectDraw(Sender(), Canvas, R, DefaultDraw);
    if (!DefaultDraw)
        return;
    R.left = std::max(R.left, HW);
    R.right = std::max(R.right, HW);
    Drawfunction3::DrawFrameRect(Canvas, C, true, R);
}

// ---- the moving cursor ----

void TQELLineContainer3::BeginMoveCursor()
{
    FMovingCursor = true;
    // Repeated calls take just one update, which EndMoveCursor gives back once; a second
    // BeginUpdate here would never be matched.
    if (!FMovingCursorHold)
    {
        BeginUpdate();
        FMovingCursorHold = true;
    }
}

void TQELLineContainer3::DrawMoveCursor(double Position)
{
    if (FMovingCursorHold)
        FMovingCursorPos = Position;
    // Copying the back buffer first removes the line at the previous position. The range tests
    // come after the copy, so a cursor that leaves the visible range still disappears.
    DrawOnWindow([this, Position](TCanvas* On) {
        if (FBackBuffer)
            On->Draw(0, 0, FBackBuffer.get());
        if (!FMovingCursorHold)
            return;
        if (Position < Ask(ipScaleValue, 0.0))
            return;
        const int X = static_cast<int>(std::trunc(Ask(ipPosToPixel, Position) + FParam->HeadWidth));
        if (X < FParam->HeadWidth || X > Width() + 1)
            return;
        const long Step = FParam->GetParentParametr ? static_cast<long>(std::trunc(Ask(ipScaleValue, -1.0))) : 0;
        GuideLine(On, X, Height(), Step, AskColor(cpMoveCursor, 0, clGreen));
    });
}

void TQELLineContainer3::EndMoveCursor()
{
    FMovingCursor = false;
    if (FMovingCursorHold)
    {
        // Cleared before EndUpdate, since Paint and RedrawContainer draw the cursor as long as it
        // is set.
        FMovingCursorHold = false;
        EndUpdate();
    }
    if (FUpdateCount == 0)
    {
        if (FBackBuffer)
            DrawOnWindow([this](TCanvas* On) { On->Draw(0, 0, FBackBuffer.get()); });
        return;
    }
    // Other callers still hold updates. With three of them the count goes to 1, is released for
    // one redraw of the rows, is taken again and set back to 3, so their own EndUpdate calls still
    // match.
    const int Saved = FUpdateCount;
    FUpdateCount = 1;
    EndUpdate();
    RedrawLines(true);
    BeginUpdate();
    FUpdateCount = Saved;
}

// ---- scrolling and zoom ----

void TQELLineContainer3::ScrollChange(TObject*)
{
    if (!ScrollBarVisible())
        return;
    const int P = FVScrollBar->Position();
    // The rows are let out of their own update for the scroll and put back afterwards; each
    // EndUpdate here needs its BeginUpdate below.
    if (FUpdateCount > 0)
        for (TQELBaseLine3* Row : FItems)
            Row->EndUpdate();
    // The shift is old minus new: from 40 to 100 the rows move by -60, that is upwards. FScrollPos
    // must therefore keep the old value until this is done.
    Scroll(FScrollPos - P, 0);
    if (FUpdateCount > 0)
        for (TQELBaseLine3* Row : FItems)
            Row->BeginUpdate();
    FScrollPos = P;
    if (P == 0)
        LayoutChanged();
    RedrawLines(true);
}

void TQELLineContainer3::Zoom(bool Rebuild)
{
    // The cursor mode is left while the rows change scale, which lets its held update go, and is
    // entered again before the redraw. RedrawContainer accepts redraws during an update only while
    // FMovingCursor is set.
    const bool WasMoving = FMovingCursor;
    if (WasMoving)
        EndMoveCursor();
    for (TQELBaseLine3* Row : FItems)
        Row->Zoom();
    if (WasMoving)
        BeginMoveCursor();
    if (Rebuild)
        RedrawLines(true);
    else
        Invalidate();
}
