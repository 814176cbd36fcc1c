/*
 * Draws up to four small pictures in code and appends them to an image list in the fixed order of
 * the switch, so a picture's place after the list's earlier images is its case number. The mask
 * colour painted behind each picture becomes its transparent part.
 */
#include "windows/StatePictures.h"

#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TImageList.h"

namespace
{
constexpr int StatePictureSize = 9;
} // namespace

void AddStatePictures(TImageList* List, int Count)
{
    const TColor Mask = clBlack;
    for (int Index = 0; Index < Count && Index < 4; ++Index)
    {
        TBitmap Picture;
        Picture.SetSize(StatePictureSize, StatePictureSize);
        TCanvas* C = Picture.Canvas();
        C->Brush()->SetColor(Mask);
        C->FillRect(TRect{0, 0, StatePictureSize, StatePictureSize});
        switch (Index)
        {
        case 0:
            // TColor holds red in its low byte, so 0x2020E0 is red E0, green 20 and blue 20.
            C->Brush()->SetColor(static_cast<TColor>(0x2020E0));
            C->Pen()->SetColor(static_cast<TColor>(0x2020E0));
            C->Ellipse(0, 0, StatePictureSize, StatePictureSize);
            break;
        case 1:
            C->Brush()->SetColor(static_cast<TColor>(0x10B0F0));
            C->FillRect(TRect{1, 1, 4, 8});
            C->FillRect(TRect{5, 1, 8, 8});
            break;
        case 2:
        {
            C->Brush()->SetColor(static_cast<TColor>(0x30C040));
            C->Pen()->SetColor(static_cast<TColor>(0x30C040));
            const TPoint Points[] = {{1, 0}, {8, 4}, {1, 8}};
            C->Polygon(Points, 2);
            break;
        }
        default:
            C->Brush()->SetColor(static_cast<TColor>(0xF0A030));
            // The three steps stand on one base line: a fill stops short of its rectangle's
            // bottom, 9, so they are 3, 6 and 9 pixels high.
            C->FillRect(TRect{0, 6, 3, 9});
            C->FillRect(TRect{3, 3, 6, 9});
            C->FillRect(TRect{6, 0, 9, 9});
            break;
        }
        List->AddMasked(&Picture, Mask);
    }
}
