// Drawing of the boundless slider: the two built-in looks (gradient lines filled in the context's
// background colour), the frames, the lighting caption, and the skinned look with its wrap-around
// thumb.

#include "controls-extra/TKVDBoundlessSlider.h"

#include "controls/Drawfunction3.h"
#include "controls/TKVDBoundlessSliderSkinData.h"
#include "gdi/DeviceContext.h"
#include "skin/SkinControlDraw.h"
#include "skin/SkinDraw.h"
#include "skin/SkinImage.h"
#include "skin/TspSkinData.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"

#include <algorithm>
#include <cmath>

using Drawfunction3::FillSolidRect;

namespace
{
// Channels are kept as doubles so that a step is rounded only once, in StepColour.
struct TChannels
{
    double R, G, B;
};

TChannels ChannelsOf(TColor Color)
{
    // ColorToRGB turns system colours such as clBtnShadow into real ones; their raw values hold no
    // channels to split.
    const int C = ColorToRGB(Color);
    return TChannels{double(C & 0xFF), double((C >> 8) & 0xFF), double((C >> 16) & 0xFF)};
}

// The colour of a step: each channel truncated, its low 8 bits taken.
COLORREF StepColour(const TChannels& From, const TChannels& To, double Share)
{
    // Half-way from 128 to 255 is 191.5, which gives 191.
    auto Channel = [](double A, double B, double S) {
        return static_cast<COLORREF>(static_cast<int>(std::trunc(A + (B - A) * S)) & 0xFF);
    };
    return Channel(From.R, To.R, Share) | Channel(From.G, To.G, Share) << 8 | Channel(From.B, To.B, Share) << 16;
}

// Columns [From, To) of a picture drawn with their left edge at (X, Y).
void DrawColumns(TCanvas* C, const TspSkinPicture& Picture, int From, int To, int X, int Y)
{
    // An empty range draws nothing, so the wrapping code can pass both parts of a thumb without
    // testing whether one is empty.
    if (To <= From)
        return;
    skin_draw::DrawPicturePart(C, X, Y, Picture, RECT{From, 0, To, Picture.Height()});
}
} // namespace

// A is the left edge, B the top and W the width, but E depends on the look: for bsGradient it is
// the bottom edge, for bsThumbs the number of rows counted from B. A caller has to pass the one
// that suits FSliderStyle.
void TKVDBoundlessSlider::DrawGradient(TCanvas* Canvas, TColor First, TColor Second, int A, int B, int W, int E)
{
    if (W <= 0 || E <= 0)
        return;
    const TChannels C1 = ChannelsOf(First), C2 = ChannelsOf(Second);
    HDC DC = Canvas->Handle();
    const COLORREF Old = GetBkColor(DC);
    if (FSliderStyle == bsGradient)
    {
        // Centre out: one step per column pair; the centre has the first colour.
        const int N = W / 2, Centre = A + N;
        for (int I = 0; I < N; ++I)
        {
            SetBkColor(DC, StepColour(C1, C2, double(I) / N));
            FillSolidRect(Canvas, Centre - I, B, Centre - I + 1, E);
            FillSolidRect(Canvas, Centre + I, B, Centre + I + 1, E);
        }
    }
    else
    {
        // Top down: one step per row over E rows.
        for (int J = 0; J < E; ++J)
        {
            SetBkColor(DC, StepColour(C1, C2, double(J) / E));
            FillSolidRect(Canvas, A, B + J, A + W, B + J + 1);
        }
    }
    // The background colour carried the fill colour and is put back for whatever is drawn next on
    // this canvas.
    SetBkColor(DC, Old);
}

void TKVDBoundlessSlider::DrawBorder(TCanvas* Canvas, int Left, int Top, int Right, int Bottom)
{
    switch (FBorderStyle)
    {
    case sRect3D:
    {
        // Light lines at the bottom and right with dark ones at the top and left make the bar look
        // sunken. Right and Bottom are exclusive, hence the - 1, and the first SetBkColor call
        // also returns the colour to restore.
        HDC DC = Canvas->Handle();
        const COLORREF Old = SetBkColor(DC, static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
        FillSolidRect(Canvas, Left, Bottom - 1, Right - 1, Bottom);
        FillSolidRect(Canvas, Right - 1, Top, Right, Bottom);
        SetBkColor(DC, static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
        FillSolidRect(Canvas, Left, Top, Right - 1, Top + 1);
        FillSolidRect(Canvas, Left, Top, Left + 1, Bottom - 1);
        SetBkColor(DC, Old);
        break;
    }
    case sFlatRect:
    case sFlatRoundRect:
        // A clear brush makes the shape an outline only; a solid one would paint over the bar
        // already drawn. The corner size of 5 is the one ApplyRegion gives the window, so the
        // round frame follows the window's edge.
        Canvas->Brush()->SetStyle(bsClear);
        Canvas->Pen()->SetColor(FColorBorder);
        Canvas->Pen()->SetWidth(1);
        if (FBorderStyle == sFlatRect)
            Canvas->Rectangle(Left, Top, Right, Bottom);
        else
            Canvas->RoundRect(Left, Top, Right, Bottom, 5, 5);
        Canvas->Brush()->SetStyle(bsSolid);
        break;
    }
}

void TKVDBoundlessSlider::DrawCaption(TCanvas* Canvas, int X0, int Y0, int Width, int Height, bool Lighting)
{
    const String Text = Caption();
    Canvas->SetFont(Font());
    const TSize Size = Canvas->TextExtent(Text);
    // The text is centred in the given area; one that is too long sticks out equally on both
    // sides.
    const int X = (Width - Size.cx) / 2 + X0, Y = (Height - Size.cy) / 2 + Y0;
    if (Lighting)
    {
        // Black, unless the right edge of a thumb is crossing the caption's left edge: then a grey
        // that rises to white and falls back to black while it passes.
        TColor Colour = clBlack;
        if (FThumbVisible)
            for (const TRect* R : {&FThumb, &FWrapped})
            {
                const int L = R->left;
                if (L < X && X < L + FThumbLength + 1)
                {
                    // S runs from 1/FThumbLength up to 1 as the thumb advances, so Level stays
                    // within 0 to 255. With X = 80 and length 20, a left edge of 64 gives S = 0.25
                    // and grey 127, and S = 0.5 gives white. A length of 0 fails the test above,
                    // so it is never divided by.
                    const double S = double(L + FThumbLength + 1 - X) / FThumbLength;
                    const int Level = S < 0.5 ? static_cast<int>(S * 2 * 255) : static_cast<int>((1 - S) * 2 * 255);
                    Colour = static_cast<TColor>(Level | Level << 8 | Level << 16);
                    break;
                }
            }
        Canvas->Font()->SetColor(Colour);
    }
    // Without the clear brush the text would be drawn on a filled box that hides the bar behind
    // it.
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->TextOut(X, Y, Text);
    Canvas->Brush()->SetStyle(bsSolid);
}

void TKVDBoundlessSlider::CreateControlDefaultImage(TBitmap* B)
{
    if (!Parent() || !B)
        return;
    const int W = B->Width(), H = B->Height(), TL = FThumbLength;
    TColor Back = FColorBack, Thumb = FColorThumb, ThumbEnd = FColorThumbEnd;
    // At run time the skin's colours replace the control's own; in the designer the control's own
    // colours stay visible.
    if (SkinData() && !ComponentState().Contains(csDesigning))
    {
        const TspSkinColors& Colors = SkinData()->SkinColors();
        Back = static_cast<TColor>(Colors.cWindow);
        Thumb = static_cast<TColor>(Colors.cBtnShadow);
        ThumbEnd = static_cast<TColor>(Colors.cWindow);
    }
    TCanvas* C = B->Canvas();
    C->Pen()->SetColor(Back);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Back);
    C->Rectangle(0, 0, W, H);
    const int Fill = FProgress ? ProgressWidth(W) : 0;
    if (FSliderStyle == bsGradient)
    {
        if (FThumbVisible)
        {
            if (FProgress)
                DrawGradient(C, Thumb, ThumbEnd, 1, 1, Fill, H - 1);
            else
            {
                // The thumb and its wrapped copy are both drawn whole and the bitmap's edges cut
                // them. At width 200 a thumb at 180..210 shows its left part at the right end, and
                // the copy at -20..10 shows the rest at the left.
                DrawGradient(C, Thumb, ThumbEnd, FThumb.left + 1, 1, TL - 2, H - 1);
                DrawGradient(C, Thumb, ThumbEnd, FWrapped.left + 1, 1, TL - 2, H - 1);
            }
        }
        DrawCaption(C, 0, 0, W, H, true);
    }
    else
    {
        const int Gap = ThumbGap();
        // The row fills the progress width and its last thumb is cut to fit: a fill of 50 with
        // length 10 and gap 2 starts thumbs at 0, 12, 24, 36 and 48, the last 2 pixels wide. The
        // test on TL + Gap stops the loop from running forever when the step is not positive.
        if (FProgress)
            for (int X = 0; X < Fill && TL + Gap > 0; X += TL + Gap)
                DrawGradient(C, Thumb, ThumbEnd, X, 2, std::min(TL, Fill - X), H - 2);
        else
            for (int I = 0; I < FThumbCount; ++I)
                DrawGradient(C, Thumb, ThumbEnd, FPosition + 2 + I * (TL + Gap), 2, TL, H - 4);
    }
    // The frame comes last so that the gradients cannot cover it.
    DrawBorder(C, 0, 0, W, H);
}

void TKVDBoundlessSlider::BuildThumbPicture(int Width, int Height)
{
    const TKVDBoundlessSliderSkinData* R = Record();
    const TspSkinPicture* Skin = R ? skin_ctl::RecordPicture(SkinData(), R->PictureIndex) : nullptr;
    // The picture is replaced and sized before anything can fail, so FThumbBitmap holds a value
    // after every call; CreateControlSkinImage uses it without another test.
    FThumbBitmap.emplace();
    FThumbBitmap->SetSize(std::max(Width, 0), std::max(Height, 0));
    const int TW = skin_draw::RectWidth(R ? R->ThumbRect : RECT{}),
              TH = skin_draw::RectHeight(R ? R->ThumbRect : RECT{});
    // Skin is set only when there is a record, so testing it first also guards the uses of R that
    // follow. The middle part between the corners must be at least one pixel each way.
    if (!Skin || Width < 1 || Height < 1 || TW < 1 || TH < 1 || R->ThumbRB.x - R->ThumbLT.x < 1 ||
        R->ThumbRB.y - R->ThumbLT.y < 1)
        return;
    // The corners outside ThumbLT..ThumbRB keep their size; the rest follows the record's switches.
    const POINT LT = R->ThumbLT, RB = R->ThumbRB;
    const POINT RT{RB.x, LT.y}, LB{LT.x, RB.y};
    // The right and bottom corners move by the difference in size: a skin thumb 20 wide built at
    // 50 moves its right corners by 30 pixels, leaving their size as it was.
    const int DW = Width - TW, DH = Height - TH;
    CreateSkinImage(LT, RT, LB, RB, RECT{LT.x, LT.y, RB.x, RB.y}, LT, POINT{RT.x + DW, RT.y}, POINT{LB.x, LB.y + DH},
                    POINT{RB.x + DW, RB.y + DH}, RECT{LT.x, LT.y, RB.x + DW, RB.y + DH}, *FThumbBitmap, *Skin,
                    R->ThumbRect, Width, Height, true, R->LeftStretch, R->TopStretch, R->RightStretch, R->BottomStretch,
                    R->StretchEffect, R->StretchType);
}

void TKVDBoundlessSlider::CreateThumbBitmap()
{
    FThumbBitmap.reset();
    const TKVDBoundlessSliderSkinData* R = Record();
    if (!R)
        return;
    // The margins around the progress area keep the skin's thickness at any control size. A skin
    // 100 wide with its area at 5..95 has margins of 5, so a control 200 wide gets an area of 190.
    const int TopM = R->ProgressArea.top, BottomM = skin_draw::RectHeight(R->SkinRect) - R->ProgressArea.bottom;
    const int LeftM = R->ProgressArea.left, RightM = skin_draw::RectWidth(R->SkinRect) - R->ProgressArea.right;
    const int ThumbWidth = FProgress ? ProgressWidth(Width() - LeftM - RightM) : skin_draw::RectWidth(R->ThumbRect);
    BuildThumbPicture(ThumbWidth, Height() - TopM - BottomM);
}

void TKVDBoundlessSlider::CreateControlSkinImage(TBitmap* B)
{
    TspSkinCustomControl::CreateControlSkinImage(B);
    const TKVDBoundlessSliderSkinData* R = Record();
    if (!R || !B)
        return;
    const int W = B->Width(), H = B->Height();
    const int LeftM = R->ProgressArea.left, TopM = R->ProgressArea.top;
    const int RightM = skin_draw::RectWidth(R->SkinRect) - R->ProgressArea.right;
    const int BottomM = skin_draw::RectHeight(R->SkinRect) - R->ProgressArea.bottom;
    TCanvas* C = B->Canvas();
    if (FThumbBitmap)
    {
        if (FProgress)
        {
            // The picture is rebuilt at each drawing because its width follows FPosition, and
            // SetPosition only repaints.
            BuildThumbPicture(ProgressWidth(W - LeftM - RightM), H - TopM - BottomM);
            skin_draw::DrawPicture(C, TRect(LeftM, TopM, LeftM + FThumbBitmap->Width(), TopM + FThumbBitmap->Height()),
                                   *FThumbBitmap);
        }
        else
        {
            // The position is the thumb's centre; what passes the right end of the area comes in at
            // its left end.
            const TspSkinPicture& Thumb = *FThumbBitmap;
            const int TW = Thumb.Width(), Half = TW / 2, Right = W - RightM;
            const int Start = FPosition - Half;
            // With the area at 10..190 and a thumb 20 wide, position 185 puts columns 0..15 at x =
            // 175 and the other 5 at x = 10. The clamp keeps the split inside the picture even
            // when the thumb lies wholly past the end.
            if (FPosition + Half > Right)
            {
                const int InPlace = std::clamp(Right - Start, 0, TW);
                DrawColumns(C, Thumb, 0, InPlace, Start, TopM);
                DrawColumns(C, Thumb, InPlace, TW, LeftM, TopM);
            }
            else if (Start < LeftM)
            {
                // This is the mirror case: position 12 puts columns 0..8 at x = 182 and the rest
                // at x = 10. Position 192 gives the same image through the branch above, so the
                // jump back by 180 in Timer1Timer does not show.
                const int Over = std::min(LeftM - Start, TW);
                DrawColumns(C, Thumb, 0, Over, Right - Over, TopM);
                DrawColumns(C, Thumb, Over, TW, LeftM, TopM);
            }
            else
                DrawColumns(C, Thumb, 0, TW, Start, TopM);
        }
    }
    C->SetFont(Font());
    // The caption is centred in the progress area and drawn over the thumb. It does not light up
    // here, since the skinned branch of Timer1Timer leaves FThumb and FWrapped alone.
    DrawCaption(C, LeftM, TopM, W - LeftM - RightM, H - TopM - BottomM, false);
}
