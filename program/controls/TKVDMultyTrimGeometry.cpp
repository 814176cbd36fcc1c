// Geometry of the track bar: where the strips, track, thumb, markers and view window lie, how
// values map to pixels and back, and what lies under a point.

#include "controls/TKVDMultyTrim.h"

#include "controls/TKVDMultyTrimSkinData.h"
#include "skin/SkinDraw.h"

#include <cmath>
#include <cstdlib>

namespace
{
// To the nearest integer, an exact half toward zero.
int RoundHalfTowardZero(double R)
{
    // Truncation drops the fraction and only a rest beyond one half moves the result outward: 2.5
    // gives 2, -2.5 gives -2 and 2.6 gives 3.
    const double T = std::trunc(R);
    const double Rest = R - T;
    long long N = static_cast<long long>(T);
    if (Rest > 0.5)
        ++N;
    else if (Rest < -0.5)
        --N;
    // Results outside the int range are pinned to its limits before the narrowing cast.
    if (N > INT32_MAX)
        return INT32_MAX;
    if (N < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(N);
}
} // namespace

int TKVDMultyTrim::ButtonWidth() const
{
    if (const auto* Record = DrawRecord())
        return skin_draw::RectWidth(FThumbType == ttTop ? Record->SmallButtonRect : Record->ButtonRect);
    // Without a record the thumb is half as wide as the main strip is high, since with the zoom
    // strip the main strip takes a third of the height.
    return FShowZoom ? Height() / 6 : Height() / 2;
}

int TKVDMultyTrim::ValueAt(int X, int Y, bool Absolute) const
{
    // These early returns cover cases without a usable scale: no width, an empty range, or a thumb
    // as wide as the control.
    if (Width() == 0)
        return X;
    if (FMinValue == FMaxValue)
        return 0;
    if (ButtonWidth() == Width())
        return FMaxValue / 2;
    int Low = FMinValue, High = FMaxValue;
    // An empty view cannot be scaled, so the lower half then uses the full range.
    if (FShowZoom && Y >= Height() / 2 && FStartView != FEndView)
        Low = FStartView, High = FEndView;
    // A track of no width (a control narrower than its thumb) maps every pixel to the low end.
    const int TrackWidth = FTrackRect.Width();
    if (TrackWidth <= 0)
        return Absolute ? Low : 0;
    // The product is formed in 64 bits because pixels times range can exceed an int. With the
    // range 0..9000 and a track from 12 to 312, X = 162 gives 150 * 9000 / 300 = 4500; as a
    // distance, 10 pixels are 300 units.
    const long long Pixel = Absolute ? static_cast<long long>(X) - FTrackRect.left : X;
    double R = static_cast<double>(Pixel * (static_cast<long long>(High) - Low)) / TrackWidth;
    if (Absolute)
        R += Low;
    return RoundHalfTowardZero(R);
}

int TKVDMultyTrim::PixelOf(int AValue, bool Main, bool Absolute, bool Clamp) const
{
    int Low = FMinValue, High = FMaxValue;
    if (!Main)
        Low = FStartView, High = FEndView;
    // An empty range has no scale, and this return also prevents a division by zero below.
    if (High == Low)
        return AValue;
    if (FMaxValue == 0)
        return 0;
    if (Clamp)
        AValue = AValue < Low ? Low : AValue > High ? High : AValue;
    const double Range = static_cast<double>(static_cast<long long>(High) - Low);
    const double Track = FTrackRect.Width();
    // The inverse of ValueAt. On a track from 12 to 312 with the view 4000..6000, the value 4500
    // lies at 300 * 500 / 2000 + 12 = 87. A distance leaves out both the low end and the track's
    // left edge.
    const double P = Absolute ? Track * (static_cast<double>(AValue) - Low) / Range : Track * AValue / Range;
    return RoundHalfTowardZero(P) + (Absolute ? FTrackRect.left : 0);
}

void TKVDMultyTrim::UpdateLayout()
{
    // The steps build on each other: strips, then the track inside the main strip, then the view
    // window, whose PixelOf calls read the new FTrackRect.
    const TKVDMultyTrimSkinData* Record = DrawRecord();
    const int W = Width(), H = Height();
    int ViewBottom = 0;
    if (!FShowZoom)
        FMainStrip = TRect(0, 0, W, H);
    else if (Record)
    {
        FMainStrip = TRect(0, 0, W, Record->TrackArea.bottom);
        // The zoom strip begins at its track's top. With H = 30, a picture 20 high and the track
        // at 8..12, it starts at 30 + 8 - 20 = 18, which is 6 below the main strip's bottom at 12.
        FZoomStrip = TRect(0, H + Record->TrackArea.top - skin_draw::RectHeight(Record->SkinRect), W, H);
        ViewBottom = FMainStrip.bottom + skin_draw::RectHeight(Record->ZoomMoveRect);
    }
    else
    {
        // A height of 60 gives strips at 0..20 and 40..60, with the view window at 20..26.
        FMainStrip = TRect(0, 0, W, H / 3);
        FZoomStrip = TRect(0, H * 2 / 3, W, H);
        ViewBottom = FMainStrip.Height() * 4 / 3;
    }
    const int MainHeight = FMainStrip.Height();
    // The right margin is half of what the picture has beside its track: a picture 100 wide with a
    // track 80 wide leaves 10, so a control 300 wide ends its track at 290.
    if (Record)
        FTrackRect = TRect(Record->TrackArea.left, Record->TrackArea.top,
                           W - (skin_draw::RectWidth(Record->SkinRect) - skin_draw::RectWidth(Record->TrackArea)) / 2,
                           Record->TrackArea.bottom);
    else
    {
        // Half a thumb plus two pixels stays free at both ends, so the thumb, centred on its
        // value, fits at the minimum and the maximum.
        const int T = ButtonWidth();
        const int Bar = static_cast<int>(FSizeSelectBar);
        FTrackRect = TRect(T / 2 + 2, (MainHeight - Bar) / 2, W - T / 2 - 2, (MainHeight + Bar) / 2);
    }
    // The view window spans the view on the main strip, from its bottom down.
    if (FShowZoom)
        FViewWindow = TRect(PixelOf(FStartView, true, true, false), FMainStrip.bottom,
                            PixelOf(FEndView, true, true, false), ViewBottom);
    else
        FViewWindow = TRect();

    const bool HasSmallButton = Record && !skin_draw::IsEmptyRect(Record->SmallButtonRect);
    if (FThumbType == ttTop)
    {
        if (HasSmallButton)
        {
            // The bottom is derived from the top so that an odd height is kept whole: 7 high
            // around 10 gives 7..14.
            FThumbTop = Record->YForThumb - skin_draw::RectHeight(Record->SmallButtonRect) / 2;
            FThumbBottom = FThumbTop + skin_draw::RectHeight(Record->SmallButtonRect);
        }
        else
            FThumbTop = 2, FThumbBottom = MainHeight / 2;
    }
    else if (HasSmallButton)
    {
        const int Middle = (FTrackRect.top + FTrackRect.bottom) / 2;
        FThumbBottom = Middle + skin_draw::RectHeight(Record->ButtonRect) / 2;
        FThumbTop = FThumbBottom - skin_draw::RectHeight(Record->ButtonRect);
    }
    else
        FThumbTop = 2, FThumbBottom = MainHeight - 2;

    if (Record && !skin_draw::IsEmptyRect(Record->MarkerRect))
    {
        FMarkerTop = Record->YForMarker - skin_draw::RectHeight(Record->MarkerRect) / 2;
        FMarkerBottom = FMarkerTop + skin_draw::RectHeight(Record->MarkerRect);
    }
    else
        FMarkerTop = FTrackRect.top, FMarkerBottom = FTrackRect.bottom;
    Invalidate();
}

// The first match wins, in the order thumb, selections, markers, view handles, view window. A
// lower index therefore wins where records overlap.
int TKVDMultyTrim::HitTest(int X, int Y, int& Index) const
{
    Index = 0;
    // A point of the zoom strip is handled as the same point of the main strip.
    const bool Zoom = FShowZoom && Y > FMainStrip.bottom && Y > FMarkerBottom;
    const int Sign = Zoom ? -1 : 1;
    // Moves the point up so that the zoom strip's top falls on the track's top, which lets one set
    // of vertical bounds serve both strips.
    const int SY = Zoom ? Y - FZoomStrip.top + FTrackRect.top : Y;
    const int V = ValueAt(X, Y, true);
    // Tolerances are pixels turned into values at the scale of the strip under Y. At 30 units a
    // pixel, the default 10 inside and 1 outside become 300 and 30, so a start edge at 3000 is
    // caught from 2970 to 3300.
    const int S10 = ValueAt(FInsideTolerance, Y, false);
    const int S1 = ValueAt(FOutsideTolerance, Y, false);

    if (SY >= FThumbTop && SY <= FThumbBottom && std::abs(ThumbPixel(!Zoom) - X) <= ButtonWidth() / 2)
        return 1 * Sign;

    if (SY >= FTrackRect.top && SY <= FTrackRect.bottom)
        for (int I = 0; I < FSelections->GetCount(); ++I)
        {
            const TKVDMTSelection* S = FSelections->GetSelection(I);
            Index = I;
            // Fade points are tested before the edges because on a new selection they coincide;
            // otherwise the edge would always win and the fade point could not be pulled away from
            // it.
            if (FUseFade && !S->FadeLocked)
            {
                if (V >= S->FadeIn() - S1 && V <= S->FadeIn() + S10)
                    return 4 * Sign;
                if (V >= S->FadeOut() - S10 && V <= S->FadeOut() + S1)
                    return 5 * Sign;
            }
            if (!S->StartLocked && V >= S->Start() - S1 && V <= S->Start() + S10)
                return 2 * Sign;
            if (!S->EndLocked && V >= S->End() - S10 && V <= S->End() + S1)
                return 3 * Sign;
        }

    if (SY >= FMarkerTop && SY <= FMarkerBottom)
        for (int I = 0; I < FMarkers->GetCount(); ++I)
        {
            const TKVDMTMarker* M = FMarkers->GetMarker(I);
            // The upper bound is excluded: with S10 at 300, a marker at 2000 is hit from 1700 to
            // 2299.
            if (M->Value() - S10 <= V && V < M->Value() + S10)
            {
                Index = I;
                return (M->Fixed() ? 10 : 9) * Sign;
            }
        }
    // The selection loop leaves its last index behind, which must not go out with a code that
    // belongs to no record.
    Index = 0;

    if (FShowZoom && !Zoom)
    {
        const TKVDMultyTrimSkinData* Record = DrawRecord();
        // Without a record the handles' zones are the main strip's height.
        auto NearHandleY = [&](const RECT& Piece) {
            if (!Record)
                return Y >= FMainStrip.top && Y < FMainStrip.bottom;
            const int Half = skin_draw::RectHeight(Piece) / 2;
            return Y >= Record->YForChangeZoomArea - Half && Y <= Record->YForChangeZoomArea + Half;
        };
        // The V < FEndView test keeps the right handle reachable in a narrow view: with 4000..4100
        // and S10 at 300, 4050 takes the left handle and 4100 the right.
        if (V >= FStartView - S10 && V < FStartView + S10 && V < FEndView &&
            NearHandleY(Record ? Record->ZoomRectLeft : RECT{}))
            return 6;
        if (V >= FEndView - S10 && V < FEndView + S10 && NearHandleY(Record ? Record->ZoomRectRight : RECT{}))
            return 7;
    }
    // Tested last, so that the handles at its ends take precedence over moving the whole view.
    if (FShowZoom && MouseSupport && MoveZoomAreaByMouse && FViewWindow.Contains(TPoint(X, Y)))
        return 8;
    return 0;
}
