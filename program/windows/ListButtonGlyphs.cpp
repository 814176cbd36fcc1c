/*
 * Draws each picture on a temporary bitmap and adds it to the image list, with one colour masked
 * out as background.
 */
#include "windows/ListButtonGlyphs.h"

#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TImageList.h"

namespace
{
constexpr int GlyphSize = 16;
// Never drawn with: the corners of every picture, made transparent.
constexpr TColor Mask = static_cast<TColor>(0xFF00FF);
// TColor keeps blue in the high byte and red in the low one: 0x2A30D0 is red D0, green 30, blue
// 2A.
constexpr TColor Red = static_cast<TColor>(0x2A30D0);
constexpr TColor Ink = static_cast<TColor>(0x4A3B2F);
} // namespace

void AddListButtonGlyphs(TImageList* List)
{
    List->SetWidth(GlyphSize);
    List->SetHeight(GlyphSize);
    // The order must follow TListButtonGlyph, because a picture's index comes from when it is
    // added.
    for (int Index : {lbgRemove, lbgClear})
    {
        TBitmap Picture;
        Picture.SetSize(GlyphSize, GlyphSize);
        TCanvas* C = Picture.Canvas();
        C->Brush()->SetColor(Mask);
        C->FillRect(TRect{0, 0, GlyphSize, GlyphSize});
        C->Pen()->SetWidth(2);
        if (Index == lbgClear)
        {
            // Three lines of a list, struck out.
            C->Pen()->SetColor(Ink);
            for (int Y : {4, 8, 12})
            {
                C->MoveTo(3, Y);
                C->LineTo(13, Y);
            }
        }
        C->Pen()->SetColor(Red);
        // The cross runs from 4 to 12; the single stroke runs from 2 to 14, past the list lines at
        // 3 to 13.
        const int Inset = Index == lbgRemove ? 4 : 2;
        C->MoveTo(Inset, Inset);
        C->LineTo(GlyphSize - Inset, GlyphSize - Inset);
        if (Index == lbgRemove)
        {
            C->MoveTo(GlyphSize - Inset, Inset);
            C->LineTo(Inset, GlyphSize - Inset);
        }
        List->AddMasked(&Picture, Mask);
    }
}
