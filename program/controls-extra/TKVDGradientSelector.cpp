/*
 * Draws a gradient preview ringed by eight direction arrows and turns clicks into a new direction
 * or colour. The arrow and swatch points are computed from the current size whenever they are
 * asked for, and Paint and the hit tests call the same methods, so the picture and the clickable
 * areas move together. MouseMove sets FHover, which decides both whether Paint shows the swatches
 * and whether MouseDown lets them be clicked. The direction number indexes the arrows, the swatch
 * table and TKVDGradientType alike, so their orders must agree.
 */
#include "controls-extra/TKVDGradientSelector.h"

#include "gdi/GdiPlus.h"
#include "vcl/ComponentClasses.h"
#include "vcl/TCanvas.h"
#include "vcl/TColorDialog.h"
#include "vcl/TScreen.h"
#include "win/Cursors.h"

#include <vector>

namespace
{
Gdiplus::Color ArgbOf(TColor Color)
{
    const int C = ColorToRGB(Color);
    return Gdiplus::Color(255, static_cast<BYTE>(C & 0xFF), static_cast<BYTE>((C >> 8) & 0xFF),
                          static_cast<BYTE>((C >> 16) & 0xFF));
}

// Outlines a swatch in the opposite of its fill so that its edge shows against the preview: white
// (255, 255, 255) gets a black outline.
Gdiplus::Color InvertedOf(TColor Color)
{
    const int C = ColorToRGB(Color);
    return Gdiplus::Color(255, static_cast<BYTE>(255 - (C & 0xFF)), static_cast<BYTE>(255 - ((C >> 8) & 0xFF)),
                          static_cast<BYTE>(255 - ((C >> 16) & 0xFF)));
}

template <size_t N>
std::vector<Gdiplus::PointF> PointsF(const std::array<TPoint, N>& Points)
{
    std::vector<Gdiplus::PointF> Result;
    for (const TPoint& P : Points)
        Result.emplace_back(static_cast<Gdiplus::REAL>(P.x), static_cast<Gdiplus::REAL>(P.y));
    return Result;
}

// Whether a point lies in the closed cardinal spline through the points.
template <size_t N>
bool InCurve(const std::array<TPoint, N>& Points, int X, int Y)
{
    // AddCurve leaves the spline open and CloseFigure joins the last point to the first with a
    // straight line. The order of the points therefore decides which side of the hit shape stays
    // straight and which sides bulge.
    const auto F = PointsF(Points);
    Gdiplus::GraphicsPath Path(Gdiplus::FillModeAlternate);
    Path.StartFigure();
    Path.AddCurve(F.data(), static_cast<INT>(F.size()));
    Path.CloseFigure();
    return Path.IsVisible(static_cast<Gdiplus::REAL>(X), static_cast<Gdiplus::REAL>(Y)) != FALSE;
}

// The swatch places of each direction: start, end.
constexpr int SwatchPlaces[8][2] = {{0, 1}, {4, 5}, {2, 3}, {6, 7}, {1, 0}, {5, 4}, {3, 2}, {7, 6}};
} // namespace

TKVDGradientSelector::TKVDGradientSelector(TComponent* AOwner)
    : TGraphicControl(AOwner), FColorDialog(std::make_unique<TColorDialog>(nullptr))
{
    Gdiplus::GdiplusStartupInput Input;
    Gdiplus::GdiplusStartup(&FGdiplusToken, &Input, nullptr);
    // MouseMove asks for crHandPoint over an arrow; this puts the system's hand behind that
    // number. Without a loaded cursor or a Screen object the existing entry stays.
    if (HCURSOR Hand = LoadCursor(nullptr, IDC_HAND); Hand && Screen)
        Screen->SetCursors(crHandPoint, Hand);
    // Run here for the gradient line, so that LineStart and LineEnd have values before the first
    // paint.
    SetGradientType(fromTop);
}

TKVDGradientSelector::~TKVDGradientSelector()
{
    FColorDialog.reset();
    Gdiplus::GdiplusShutdown(FGdiplusToken);
}

// The line crosses the whole control, not just the preview, so the preview's edges show colours
// slightly inside the two ends. At 100 by 80, fromRight runs from (100, 40) to (0, 40). The points
// hold for the size at the time of the call, which is why Paint calls this again.
void TKVDGradientSelector::SetGradientType(TKVDGradientType Value)
{
    FGradientType = Value;
    const int W = Width(), H = Height();
    switch (Value)
    {
    case fromTopRight:
        FLineStart = TPoint(W, 0), FLineEnd = TPoint(0, H);
        break;
    case fromRight:
        FLineStart = TPoint(W, H / 2), FLineEnd = TPoint(0, H / 2);
        break;
    case fromDownRight:
        FLineStart = TPoint(W, H), FLineEnd = TPoint(0, 0);
        break;
    case fromDown:
        FLineStart = TPoint(W / 2, H), FLineEnd = TPoint(W / 2, 0);
        break;
    case fromDownLeft:
        FLineStart = TPoint(0, H), FLineEnd = TPoint(W, 0);
        break;
    case fromLeft:
        FLineStart = TPoint(0, H / 2), FLineEnd = TPoint(W, H / 2);
        break;
    case fromTopLeft:
        FLineStart = TPoint(0, 0), FLineEnd = TPoint(W, H);
        break;
    case fromTop:
    // A value outside the eight directions is drawn as fromTop; ArrowPoints falls back the same
    // way.
    default:
        FLineStart = TPoint(W / 2, 0), FLineEnd = TPoint(W / 2, H);
        break;
    }
}

void TKVDGradientSelector::SetStartColor(TColor Value)
{
    FStartColor = Value;
    Repaint();
}

void TKVDGradientSelector::SetEndColor(TColor Value)
{
    FEndColor = Value;
    Repaint();
}

void TKVDGradientSelector::SetBorderColor(TColor Value)
{
    FBorderColor = Value;
    Repaint();
}

TRect TKVDGradientSelector::PreviewRect() const
{
    // The margin of m on all sides is the strip the arrows stand in.
    return TRect(m, m, Width() - m, Height() - m);
}

// The first point of a side arrow is its tip at the preview's edge, and the other two form its
// base on the control's border. At 100 by 80, fromRight gives the tip (91, 40) and the base (100,
// 35) to (100, 45). The corner arrows are right triangles that fill the corner squares of the
// margin.
std::array<TPoint, 3> TKVDGradientSelector::ArrowPoints(int Direction) const
{
    const int W = Width(), H = Height(), h = m / 2;
    switch (Direction)
    {
    case fromTopRight:
        return {TPoint(W - m + 1, m), TPoint(W - m + 1, 0), TPoint(W + 1, m)};
    case fromRight:
        return {TPoint(W - m + 1, H / 2), TPoint(W, H / 2 - h), TPoint(W, H / 2 + h)};
    case fromDownRight:
        return {TPoint(W - m + 1, H - m + 1), TPoint(W, H - m + 1), TPoint(W - m, H)};
    case fromDown:
        return {TPoint(W / 2, H - m), TPoint(W / 2 - h, H), TPoint(W / 2 + h, H)};
    case fromDownLeft:
        return {TPoint(m, H - m + 1), TPoint(m, H), TPoint(0, H - m)};
    case fromLeft:
        return {TPoint(m, H / 2), TPoint(0, H / 2 + h), TPoint(0, H / 2 - h)};
    case fromTopLeft:
        return {TPoint(m, m), TPoint(0, m), TPoint(m, 0)};
    case fromTop:
    default:
        return {TPoint(W / 2, m), TPoint(W / 2 - h, 0), TPoint(W / 2 + h, 0)};
    }
}

// Swatches lie inside the preview, 2 pixels from its edge. At 100 by 80, place 1 has its corner at
// (40, 48) and ends at y 68, while the preview ends at 70.
std::array<TPoint, 4> TKVDGradientSelector::Swatch(int Place) const
{
    const int W = Width(), H = Height();
    TPoint Corner;
    switch (Place)
    {
    case 0:
        Corner = TPoint(W / 2 - s / 2, m + 2);
        break;
    case 1:
        Corner = TPoint(W / 2 - s / 2, H - m - s - 2);
        break;
    case 2:
        Corner = TPoint(W - m - s - 2, H / 2 - s / 2);
        break;
    case 3:
        Corner = TPoint(m + 2, H / 2 - s / 2);
        break;
    case 4:
        Corner = TPoint(W - m - s - 2, m + 2);
        break;
    case 5:
        Corner = TPoint(m + 2, H - m - s - 2);
        break;
    case 6:
        Corner = TPoint(W - m - s - 2, H - m - s - 2);
        break;
    default:
        Corner = TPoint(m + 2, m + 2);
        break;
    }
    // Corner is the top left one for all places; the other three follow from the swatch size.
    const TPoint TL = Corner, TR(Corner.x + s, Corner.y), BR(Corner.x + s, Corner.y + s), BL(Corner.x, Corner.y + s);
    // The corners in the order of the hit shape of each place.
    switch (Place)
    {
    case 0:
    case 7:
        return {TL, TR, BR, BL};
    case 2:
    case 4:
        return {TR, BR, BL, TL};
    case 6:
        return {BR, BL, TL, TR};
    // The side between the last and the first corner is the straight one in InCurve: the bottom
    // here, the left for 0 and 7, the top for 2 and 4, the right for 6. The drawn polygon is the
    // same square in any of these orders.
    default: // 1, 3, 5
        return {BL, TL, TR, BR};
    }
}

std::array<TPoint, 4> TKVDGradientSelector::StartSwatch() const
{
    // The mask keeps the row within the table's eight. Direction 1 (fromTopRight) gives place 4,
    // top right, and EndSwatch gives 5, bottom left.
    return Swatch(SwatchPlaces[FGradientType & 7][0]);
}

std::array<TPoint, 4> TKVDGradientSelector::EndSwatch() const
{
    return Swatch(SwatchPlaces[FGradientType & 7][1]);
}

bool TKVDGradientSelector::HitPreview(int X, int Y) const
{
    // The hit area of the preview uses W - 2m and H - 2m as its far corner.
    const int W = Width(), H = Height();
    const std::array<TPoint, 4> Area{TPoint(m, m), TPoint(W - 2 * m, m), TPoint(W - 2 * m, H - 2 * m),
                                     TPoint(m, H - 2 * m)};
    return InCurve(Area, X, Y);
}

// Neighbouring hit shapes may bulge into each other, so the order of the loop settles which arrow
// gets a shared point.
int TKVDGradientSelector::ArrowAt(int X, int Y) const
{
    for (int Direction = 0; Direction < 8; ++Direction)
        if (InCurve(ArrowPoints(Direction), X, Y))
            return Direction;
    return -1;
}

void TKVDGradientSelector::Resize()
{
    TGraphicControl::Resize();
    // Preview, arrows and swatches all derive from the size, so the whole picture is out of date
    // after a resize.
    Repaint();
}

void TKVDGradientSelector::Paint()
{
    // Refreshes the gradient line for the present size and for a direction that MouseDown stored
    // without going through the setter.
    SetGradientType(FGradientType);
    const int W = Width(), H = Height();
    if (W <= 0 || H <= 0)
        return;
    // This local hides the global Screen object used in the constructor.
    Gdiplus::Graphics Screen(Canvas()->Handle());
    Gdiplus::Bitmap Picture(W, H, Gdiplus::PixelFormat32bppARGB);
    Gdiplus::Graphics G(&Picture);
    if (Screen.GetLastStatus() != Gdiplus::Ok || G.GetLastStatus() != Gdiplus::Ok)
        return;
    const Gdiplus::RectF Preview(m, m, static_cast<Gdiplus::REAL>(W - 2 * m), static_cast<Gdiplus::REAL>(H - 2 * m));
    Gdiplus::LinearGradientBrush Gradient(
        Gdiplus::PointF(static_cast<Gdiplus::REAL>(FLineStart.x), static_cast<Gdiplus::REAL>(FLineStart.y)),
        Gdiplus::PointF(static_cast<Gdiplus::REAL>(FLineEnd.x), static_cast<Gdiplus::REAL>(FLineEnd.y)),
        ArgbOf(FStartColor), ArgbOf(FEndColor));
    G.FillRectangle(&Gradient, Preview);
    Gdiplus::Pen Border(ArgbOf(FBorderColor), 1);
    G.DrawRectangle(&Border, Preview);
    Gdiplus::SolidBrush White(Gdiplus::Color(255, 255, 255, 255));
    for (int Direction = 0; Direction < 8; ++Direction)
    {
        const auto F = PointsF(ArrowPoints(Direction));
        G.FillPolygon(&White, F.data(), static_cast<INT>(F.size()), Gdiplus::FillModeAlternate);
    }
    // The current arrow is filled a second time over its white one, so this has to follow the
    // loop.
    Gdiplus::SolidBrush Orange(Gdiplus::Color(255, 254, 154, 23));
    const auto Current = PointsF(ArrowPoints(FGradientType));
    G.FillPolygon(&Orange, Current.data(), static_cast<INT>(Current.size()), Gdiplus::FillModeAlternate);
    // The swatches come last because they lie on top of the preview.
    if (FHover)
    {
        const auto Start = PointsF(StartSwatch()), End = PointsF(EndSwatch());
        Gdiplus::SolidBrush StartBrush(ArgbOf(FStartColor)), EndBrush(ArgbOf(FEndColor));
        G.FillPolygon(&StartBrush, Start.data(), 4, Gdiplus::FillModeAlternate);
        G.FillPolygon(&EndBrush, End.data(), 4, Gdiplus::FillModeAlternate);
        Gdiplus::Pen StartPen(InvertedOf(FStartColor), 1), EndPen(InvertedOf(FEndColor), 1);
        G.DrawPolygon(&StartPen, Start.data(), 4);
        G.DrawPolygon(&EndPen, End.data(), 4);
    }
    Screen.DrawImage(&Picture, 0, 0);
}

void TKVDGradientSelector::MouseMove(TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseMove(Shift, X, Y);
    // The cursor goes back to the default first, so that it does not stay a hand once the mouse
    // has left an arrow.
    SetCursor(crDefault);
    FHover = HitPreview(X, Y);
    if (ArrowAt(X, Y) >= 0)
        SetCursor(crHandPoint);
    Repaint();
}

void TKVDGradientSelector::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    if (const int Direction = ArrowAt(X, Y); Direction >= 0)
    {
        // Paint sets the matching gradient line, so storing the direction is enough here.
        FGradientType = static_cast<TKVDGradientType>(Direction);
        Repaint();
        return;
    }
    // FHover dates from the last mouse move. Until a move has entered the preview no swatch is
    // shown, and a click on its place does nothing.
    if (!FHover)
        return;
    // Which swatch was hit is settled before the dialog opens; a point in both shapes counts as
    // the start colour.
    const bool Start = InCurve(StartSwatch(), X, Y);
    if (!Start && !InCurve(EndSwatch(), X, Y))
        return;
    // A cancelled dialog leaves both colours as they were.
    if (FColorDialog->Execute())
    {
        if (Start)
            FStartColor = FColorDialog->Color();
        else
            FEndColor = FColorDialog->Color();
    }
    Repaint();
}

void TKVDGradientSelector::CMMouseLeave(TMessage& Message)
{
    TGraphicControl::CMMouseLeave(Message);
    // No further mouse move arrives once the mouse is outside, so the swatches have to be switched
    // off here.
    FHover = false;
    Invalidate();
}

namespace Kvdgradientselector
{
void Register()
{
    RegisterComponents("KVDComponents", {ComponentClassOf<TKVDGradientSelector>("TKVDGradientSelector")});
}
} // namespace Kvdgradientselector
