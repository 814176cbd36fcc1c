/*
 * Builds control pictures of a requested size from a smaller element in a skin picture.
 * CreateSkinControlImage moves the record's corner points and client rectangle to the new size,
 * and CreateSkinImage then fits the client area, four edges and four corners one by one. All of
 * them go through FitSkinPicturePart, which copies pixel by pixel and stretches or tiles on each
 * axis separately.
 */
#include "skin/SkinImage.h"

#include "skin/TspDataSkinCustomControl.h"

#include <algorithm>
#include <limits>

namespace
{
// The skin text's numbers reach up to the largest LONG (its readers saturate there), so sums and
// differences of them are taken in 64 bits and clamped to the LONG range: that lies far outside
// every picture, and the fitting below clips to the pictures.
LONG Clamped(long long Value)
{
    return static_cast<LONG>(
        std::clamp<long long>(Value, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

RECT Offset(RECT Rc, LONG DX, LONG DY)
{
    // The leading 0LL makes the whole sum 64 bits wide before it is clamped.
    return RECT{Clamped(0LL + Rc.left + DX), Clamped(0LL + Rc.top + DY), Clamped(0LL + Rc.right + DX),
                Clamped(0LL + Rc.bottom + DY)};
}

bool IsZero(POINT P)
{
    return P.x == 0 && P.y == 0;
}
} // namespace

// Picks a source pixel for each target pixel, without smoothing. An empty or inverted rectangle on
// either side draws nothing, which also keeps the divisions and remainders below away from zero.
void FitSkinPicturePart(TspSkinPicture& Dst, RECT DstRect, const TspSkinPicture& Src, RECT SrcRect, bool StretchX,
                        bool StretchY)
{
    const long SW = static_cast<long>(SrcRect.right) - SrcRect.left;
    const long SH = static_cast<long>(SrcRect.bottom) - SrcRect.top;
    const long DW = static_cast<long>(DstRect.right) - DstRect.left;
    const long DH = static_cast<long>(DstRect.bottom) - DstRect.top;
    if (SW <= 0 || SH <= 0 || DW <= 0 || DH <= 0)
        return;
    // Only the loop bounds are clipped to the target picture. Offsets are still measured from the
    // unclipped DstRect, so a part that sticks out keeps its scale and tile phase.
    const long Y0 = DstRect.top < 0 ? 0 : DstRect.top;
    const long Y1 = DstRect.bottom > Dst.Height() ? Dst.Height() : DstRect.bottom;
    const long X0 = DstRect.left < 0 ? 0 : DstRect.left;
    const long X1 = DstRect.right > Dst.Width() ? Dst.Width() : DstRect.right;
    for (long Y = Y0; Y < Y1; ++Y)
    {
        const long OY = Y - DstRect.top;
        const long SY = SrcRect.top + (StretchY ? OY * SH / DH : OY % SH);
        for (long X = X0; X < X1; ++X)
        {
            const long OX = X - DstRect.left;
            // With a source 4 wide and a target 8 wide, offset 5 reads column 5 * 4 / 8 = 2 when
            // stretched and column 5 % 4 = 1 when tiled.
            const long SX = SrcRect.left + (StretchX ? OX * SW / DW : OX % SW);
            Dst.SetPixel(static_cast<int>(X), static_cast<int>(Y),
                         Src.Pixel(static_cast<int>(SX), static_cast<int>(SY)));
        }
    }
}

// Takes each layout twice, as it is in the skin element and as it should be in the new picture.
// Points and client rectangles are relative to the element's own top left corner; R says where
// that element lies in SB.
void CreateSkinImage(POINT LtPt, POINT RTPt, POINT LBPt, POINT RBPt, RECT ClRect, POINT NewLTPt, POINT NewRTPt,
                     POINT NewLBPt, POINT NewRBPt, RECT NewClRect, TspSkinPicture& B, const TspSkinPicture& SB, RECT R,
                     int W, int H, bool DrawClient, bool LeftStretch, bool TopStretch, bool RightStretch,
                     bool BottomStretch, bool ClientStretch, TspStretchType StretchType)
{
    B.SetSize(W, H);
    const LONG RW = Clamped(0LL + R.right - R.left);
    const LONG RH = Clamped(0LL + R.bottom - R.top);
    const LONG DX = R.left;
    const LONG DY = R.top;
    // Moves a source part from element coordinates to its place in SB; the target part needs no
    // shift because B holds this element alone.
    auto Part = [&](RECT Src, RECT Dst, bool SX, bool SY) {
        FitSkinPicturePart(B, Dst, SB, Offset(Src, DX, DY), SX, SY);
    };

    if (DrawClient)
    {
        // A stretch type limited to one direction tiles the other: spstVert stretches vertically
        // and repeats horizontally.
        const bool SX = ClientStretch && StretchType != spstVert;
        const bool SY = ClientStretch && StretchType != spstHorz;
        Part(ClRect, NewClRect, SX, SY);
    }
    // Each edge strip lies between two corner points. Where its thickness is the same in both
    // layouts, stretching and tiling agree across it, so the flag matters only along its length.
    Part(RECT{LtPt.x, 0, RTPt.x, ClRect.top}, RECT{NewLTPt.x, 0, NewRTPt.x, NewClRect.top}, TopStretch, TopStretch);
    Part(RECT{LBPt.x, ClRect.bottom, RBPt.x, RH}, RECT{NewLBPt.x, NewClRect.bottom, NewRBPt.x, H}, BottomStretch,
         BottomStretch);
    Part(RECT{0, LtPt.y, ClRect.left, LBPt.y}, RECT{0, NewLTPt.y, NewClRect.left, NewLBPt.y}, LeftStretch, LeftStretch);
    Part(RECT{ClRect.right, RTPt.y, RW, RBPt.y}, RECT{NewClRect.right, NewRTPt.y, W, NewRBPt.y}, RightStretch,
         RightStretch);
    // Corners keep their size.
    Part(RECT{0, 0, LtPt.x, LtPt.y}, RECT{0, 0, NewLTPt.x, NewLTPt.y}, false, false);
    // The corners are drawn last. If the new size is too small for both, the strip between them
    // turns inverted and is skipped, while the corners overlap.
    Part(RECT{RTPt.x, 0, RW, RTPt.y}, RECT{NewRTPt.x, 0, W, NewRTPt.y}, false, false);
    Part(RECT{0, LBPt.y, LBPt.x, RH}, RECT{0, NewLBPt.y, NewLBPt.x, H}, false, false);
    Part(RECT{RBPt.x, RBPt.y, RW, RH}, RECT{NewRBPt.x, NewRBPt.y, W, H}, false, false);
}

// A single point away from (0, 0) is enough to select the nine-part layout.
bool HasCornerPoints(const TspDataSkinCustomControl& Record)
{
    return !(IsZero(Record.LTPoint) && IsZero(Record.RTPoint) && IsZero(Record.LBPoint) && IsZero(Record.RBPoint));
}

void CreateSkinControlImage(const TspDataSkinCustomControl& Record, const TspSkinPicture& SB, int W, int H,
                            TspSkinPicture& B)
{
    const RECT R = Record.SkinRect;
    const long long RW = 0LL + R.right - R.left;
    const long long RH = 0LL + R.bottom - R.top;
    if (!HasCornerPoints(Record))
    {
        // Without corner points the element is copied at its own size to the top left, cut off
        // where it exceeds W x H and not enlarged where it is smaller.
        B.SetSize(W, H);
        FitSkinPicturePart(B, RECT{0, 0, Clamped(RW), Clamped(RH)}, SB, R, false, false);
        return;
    }
    // Right and bottom parts keep their distance from the element's right and bottom edges.
    auto FromRight = [&](LONG X) { return Clamped(W - (RW - X)); };
    // For an element 30 high, a point at 25 lies 5 above its bottom; at a new height of 50 it
    // moves to 50 - (30 - 25) = 45.
    auto FromBottom = [&](LONG Y) { return Clamped(H - (RH - Y)); };
    const POINT NewRT{FromRight(Record.RTPoint.x), Record.RTPoint.y};
    const POINT NewLB{Record.LBPoint.x, FromBottom(Record.LBPoint.y)};
    const POINT NewRB{FromRight(Record.RBPoint.x), FromBottom(Record.RBPoint.y)};
    const RECT NewCl{Record.ClRect.left, Record.ClRect.top, FromRight(Record.ClRect.right),
                     FromBottom(Record.ClRect.bottom)};
    // The left top point is passed for both layouts because distances from the left and top edges
    // do not change with the size.
    CreateSkinImage(Record.LTPoint, Record.RTPoint, Record.LBPoint, Record.RBPoint, Record.ClRect, Record.LTPoint,
                    NewRT, NewLB, NewRB, NewCl, B, SB, R, W, H, true, Record.LeftStretch, Record.TopStretch,
                    Record.RightStretch, Record.BottomStretch, Record.StretchEffect, Record.StretchType);
}
