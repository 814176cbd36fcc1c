// Drawing of the disk bar: the background, the used, free and remaining segments (plain bars or
// skin pieces with their caps clipped to the segment) and the legend row.

#include "controls-extra/TKVDDiskInfo.h"

#include "controls/TKVDDiskInfoSkinData.h"
#include "skin/SkinControlDraw.h"
#include "skin/SkinDraw.h"
#include "skin/TspSkinData.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// TColor keeps red in its lowest byte: 166 + 202 * 256 + 240 * 65536 = 15780518.
constexpr TColor UsedColor = static_cast<TColor>(15780518); // RGB(166, 202, 240)
constexpr TColor FreeColor = static_cast<TColor>(12639424); // RGB(192, 220, 192)
constexpr TColor RemainingColor = static_cast<TColor>(128); // RGB(128, 0, 0)

int Trunc(double V)
{
    return static_cast<int>(std::trunc(V));
}

// Columns [From, To) of a skin rectangle drawn at (X, 0) at their own size.
void DrawColumns(TCanvas* C, const TspSkinPicture& Picture, const RECT& R, int From, int To, int X)
{
    if (To <= From)
        return;
    skin_draw::DrawPicturePart(C, X, 0, Picture, RECT{R.left + From, R.top, R.left + To, R.bottom});
}

// A skin rectangle stretched to Width at (X, 0), at its own height.
void DrawStretched(TCanvas* C, const TspSkinPicture& Picture, const RECT& R, int X, int Width)
{
    if (Width <= 0 || skin_draw::IsEmptyRect(R))
        return;
    skin_draw::DrawPicture(C, TRect(X, 0, X + Width, skin_draw::RectHeight(R)), skin_draw::PicturePart(Picture, R));
}
} // namespace

// Each step paints over the one before: used fills the whole width, free covers it from the used
// boundary on, and remaining covers the start of the free part. Another order would hide segments.
void TKVDDiskInfo::DrawControl(TBitmap* B)
{
    if (!B)
        return;
    PrepareDrawCanvas(B);
    DrawUsedSpace(B);
    DrawFreeSpace(B);
    if (FEnableRemaining)
        DrawRemainingSpace(B);
    DrawLegendSpace(B);
}

void TKVDDiskInfo::PrepareDrawCanvas(TBitmap* B)
{
    if (!B)
        return;
    TCanvas* C = B->Canvas();
    const bool FromSkin = SkinData() && !ComponentState().Contains(csDesigning);
    // The plain segments fill with this brush and set only its colour, so the solid style must be
    // in place before them.
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(FromSkin ? static_cast<TColor>(SkinData()->SkinColors().cBtnFace) : clBtnFace);
    C->FillRect(TRect(0, 0, B->Width(), B->Height()));
}

void TKVDDiskInfo::DrawUsedSpace(TBitmap* B)
{
    if (!B)
        return;
    const int W = B->Width();
    TCanvas* C = B->Canvas();
    const TKVDDiskInfoSkinData* Record = DrawRecord();
    const TspSkinPicture* Picture = Record ? skin_ctl::RecordPicture(SkinData(), Record->PictureIndex) : nullptr;
    if (!Picture)
    {
        C->Brush()->SetColor(UsedColor);
        C->FillRect(TRect(0, 0, W, Trunc(B->Height() * 0.55)));
        return;
    }
    const int LW = skin_draw::RectWidth(Record->UsedLRect), RW = skin_draw::RectWidth(Record->UsedRRect);
    // The middle runs under both caps, so it has to be drawn first.
    DrawStretched(C, *Picture, Record->UsedMRect, 0, W);
    DrawColumns(C, *Picture, Record->UsedLRect, 0, LW, 0);
    DrawColumns(C, *Picture, Record->UsedRRect, 0, RW, W - RW);
}

void TKVDDiskInfo::DrawFreeSpace(TBitmap* B)
{
    if (!B)
        return;
    const int W = B->Width();
    TCanvas* C = B->Canvas();
    // The boundary between used and free: a width of 200 and a share of 0.75 put it at 150.
    const double P = W * FUsedShare;
    const TKVDDiskInfoSkinData* Record = DrawRecord();
    const TspSkinPicture* Picture = Record ? skin_ctl::RecordPicture(SkinData(), Record->PictureIndex) : nullptr;
    if (!Picture)
    {
        C->Brush()->SetColor(FreeColor);
        C->FillRect(TRect(Trunc(P), 0, W, Trunc(B->Height() * 0.55)));
        return;
    }
    const int LW = skin_draw::RectWidth(Record->FreeLRect), RW = skin_draw::RectWidth(Record->FreeRRect);
    // Once the boundary reaches the right cap's area, the cap's columns alone fill the rest.
    if (P < W - RW)
        DrawStretched(C, *Picture, Record->FreeMRect, Trunc(P), Trunc(W - P));
    // The left cap belongs to the control's left edge, not to the boundary, so only the columns
    // that the used part leaves uncovered are drawn: with a cap of 10 and P = 4, columns 4 to 9
    // appear at 4.
    if (P < LW)
        DrawColumns(C, *Picture, Record->FreeLRect, Trunc(P), Trunc(P) + Trunc(LW - P), Trunc(P));
    // The right cap whole while the boundary is left of it, else only its columns right of it.
    if (P <= W - RW)
        DrawColumns(C, *Picture, Record->FreeRRect, 0, RW, W - RW);
    else
    {
        // With W = 200, RW = 10 and P = 196, Count is 4 and columns 6 to 9 are drawn at 196.
        const int Count = Trunc(W - P);
        DrawColumns(C, *Picture, Record->FreeRRect, RW - Count, RW, Trunc(P));
    }
}

void TKVDDiskInfo::DrawRemainingSpace(TBitmap* B)
{
    if (!B)
        return;
    const int W = B->Width();
    TCanvas* C = B->Canvas();
    // The span [A, E) starts where the used part ends: a width of 200 with shares of 0.5 and 0.25
    // gives 100 and 150. When both are equal the span is empty and no skin piece is drawn.
    const int A = Trunc(W * FUsedShare);
    const int E = Trunc(W * FRemainingShare + A);
    const TKVDDiskInfoSkinData* Record = DrawRecord();
    const TspSkinPicture* Picture = Record ? skin_ctl::RecordPicture(SkinData(), Record->PictureIndex) : nullptr;
    if (!Picture)
    {
        C->Brush()->SetColor(RemainingColor);
        C->FillRect(TRect(A, 0, Trunc(W * FUsedShare + W * FRemainingShare), Trunc(B->Height() * 0.55)));
        return;
    }
    const int LW = skin_draw::RectWidth(Record->RemainingLRect), RW = skin_draw::RectWidth(Record->RemainingRRect);
    if (E - A > 0)
        DrawStretched(C, *Picture, Record->RemainingMRect, A, E - A);
    // The cap is again fixed to the control's left edge: a cap of 10 with A = 4 and E = 7 shows
    // columns 4 to 6 at 4.
    if (A < LW && A != E)
        DrawColumns(C, *Picture, Record->RemainingLRect, A, std::min(E, LW), A);
    // With W = 200 and RW = 10, a span from 150 to 195 takes cap columns 0 to 4, drawn at 190. A
    // span from 193 to 197 begins inside the cap and takes columns 3 to 6, drawn at 193.
    if (W - RW < E && A != E)
    {
        // The columns of the right cap that lie in the span, ending at its right end.
        const int From = A < W - RW ? 0 : RW + A - W;
        const int Count = A < W - RW ? RW + E - W : E - A;
        if (Count > 0)
            DrawColumns(C, *Picture, Record->RemainingRRect, From, From + Count, E - Count);
    }
}

void TKVDDiskInfo::DrawLegendSpace(TBitmap* B)
{
    if (!B)
        return;
    const int W = B->Width();
    TCanvas* C = B->Canvas();
    const TKVDDiskInfoSkinData* Record = DrawRecord();
    const TspSkinPicture* Picture = Record ? skin_ctl::RecordPicture(SkinData(), Record->PictureIndex) : nullptr;
    // The entries follow the order of the segments in the bar. A width of 300 puts three of them
    // at 10, 110 and 210, or two at 10 and 160.
    const int Column = FEnableRemaining ? W / 3 : W / 2;
    struct TEntry
    {
        int X;
        // Caption and Size refer to the control's own strings, which outlive this list because it
        // exists only during the call.
        const String& Caption;
        const String& Size;
        TColor Color;
        RECT Legend;
    };
    std::vector<TEntry> Entries;
    Entries.push_back({10, FCaptionUsed, FUsedText, UsedColor, Record ? Record->LegendUsedRect : RECT{}});
    if (FEnableRemaining)
        Entries.push_back({Column + 10, FCaptionRemaining, FRemainingText, RemainingColor,
                           Record ? Record->LegendRemainingRect : RECT{}});
    Entries.push_back({(FEnableRemaining ? 2 * Column : Column) + 10, FCaptionFree, FFreeText, FreeColor,
                       Record ? Record->LegendFreeRect : RECT{}});
    int Y = 0;
    if (Picture)
    {
        skin_draw::AssignSkinFont(C->Font(), Record->FontName, Record->FontHeight, Record->FontStyle,
                                  Record->FontColor);
        Y = skin_draw::RectHeight(Record->SkinRect) + 10;
    }
    else
        Y = Trunc(B->Height() * 0.55 + 10);
    for (const TEntry& E : Entries)
    {
        // Measured after the skin font is set, since the widths depend on it; the wider of the two
        // lines decides, so both fit.
        const int TW = std::max(C->TextWidth(E.Caption), C->TextWidth(E.Size));
        int TextX = E.X + 20;
        if (Picture)
        {
            skin_draw::DrawPicturePart(C, E.X, Y, *Picture, E.Legend);
            TextX = E.X + skin_draw::RectWidth(E.Legend) + 10;
        }
        else
        {
            // The previous entry left the brush clear, so the square needs it solid again.
            C->Brush()->SetStyle(bsSolid);
            C->Brush()->SetColor(E.Color);
            C->FillRect(TRect(E.X, Y, E.X + 10, Y + 10));
        }
        // A clear brush keeps the text from filling its own background.
        C->Brush()->SetStyle(bsClear);
        TRect Text(TextX, Y, TextX + TW, Y + 150);
        C->TextRect(Text, E.Caption + "\n" + E.Size, TTextFormat());
    }
}
