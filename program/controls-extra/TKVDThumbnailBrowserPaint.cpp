// The thumbnail browser's cells: their size per view style, the three-state cell background
// built once per layout from the "thumbnailbrowser" record, the picture, icon or thumbnail of each
// cell, its captions, and the viewer's events handled for the browser.

#include "controls-extra/TKVDTBItem.h"
#include "controls-extra/TKVDThumbnailBrowser.h"
#include "controls/Drawfunction3.h"
#include "controls/TKVDThumbnailBrowserData.h"
#include "gdi/Blit.h"
#include "gdi/GdiPlus.h"
#include "gdi/Text.h"
#include "skin/SkinDraw.h"
#include "skin/TspPNGImageList.h"
#include "skin/TspSkinData.h"
#include "utils/QELUTILSGraphics.h"
#include "utils/QELUTILSShell.h"
#include "vcl/MathUtils.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TImageList.h"
#include "vcl/TMemoryStream.h"
#include "vcl/TStringList.h"
#include "win/Input.h"

#include <algorithm>

namespace
{
// One skin rectangle with its two client points.
struct TCellPart
{
    // The two points are relative to the rectangle's own top left corner, as the margin sums below
    // show; they are not positions in the skin picture.
    RECT R{};
    POINT LT{};
    POINT RB{};
    int Width() const { return R.right - R.left; }
    int Height() const { return R.bottom - R.top; }
    // The left margin plus the right one, so the border around the client area. A part 20 wide
    // with LT.x 3 and RB.x 16 gives 3 + (20 - 16) = 7.
    int HMargins() const { return LT.x + (Width() - RB.x); }
    int VMargins() const { return LT.y + (Height() - RB.y); }
};

// Cell states in the order of the cell bitmap.
enum TCellState
{
    // The values are used as numbers: BuildCellBitmap paints state N at N * FCellWidth and
    // DrawViewerItem copies from the same offset. They must stay consecutive from 0, and the width
    // factor of 3 in BuildCellBitmap has to match their count.
    csNormal = 0,
    csActive = 1,
    csSelected = 2
};

bool TopStyle(TBBView V)
{
    return V == tbbIconTop || V == tbbPreviewTop;
}

bool LeftStyle(TBBView V)
{
    return V == tbbIconLeft || V == tbbPreviewLeft;
}

// Picks the record's rectangle and points by layout family first and by state second. A view that
// is neither a top nor a left style falls through to the PWI fields, so a newly added view would
// also land there unless TopStyle or LeftStyle accepts it.
TCellPart PicturePart(const TKVDThumbnailBrowserData& D, TBBView V, int State)
{
    if (TopStyle(V))
        return State == csSelected ? TCellPart{D.PTSelectItemRect, D.PTLTSIPoint, D.PTRBSIPoint}
               : State == csActive ? TCellPart{D.PTActiveItemRect, D.PTLTSAPoint, D.PTRBSAPoint}
                                   : TCellPart{D.PTItemRect, D.PTLTIPoint, D.PTRBIPoint};
    if (LeftStyle(V))
        return State == csSelected ? TCellPart{D.PLSelectItemRect, D.PLLTSIPoint, D.PLRBSIPoint}
               : State == csActive ? TCellPart{D.PLActiveItemRect, D.PLLTSAPoint, D.PLRBSAPoint}
                                   : TCellPart{D.PLItemRect, D.PLLTIPoint, D.PLRBIPoint};
    return State == csSelected ? TCellPart{D.PWISelectItemRect, D.PWILTSIPoint, D.PWIRBSIPoint}
           : State == csActive ? TCellPart{D.PWIActiveItemRect, D.PWILTSAPoint, D.PWIRBSAPoint}
                               : TCellPart{D.PWIItemRect, D.PWILTIPoint, D.PWIRBIPoint};
}

// There is no caption part for tbbPreviewTopWithoutInfo: anything that is not a top style gets the
// PL fields. Callers therefore have to rule that view out themselves, as BuildCellBitmap and
// DrawViewerItem do.
TCellPart TextPart(const TKVDThumbnailBrowserData& D, TBBView V, int State)
{
    if (TopStyle(V))
        return State == csSelected ? TCellPart{D.PTSelectTextRect, D.PTLTSTPoint, D.PTRBSTPoint}
               : State == csActive ? TCellPart{D.PTActiveTextRect, D.PTLTATPoint, D.PTRBATPoint}
                                   : TCellPart{D.PTTextRect, D.PTLTTPoint, D.PTRBTPoint};
    return State == csSelected ? TCellPart{D.PLSelectTextRect, D.PLLTSTPoint, D.PLRBSTPoint}
           : State == csActive ? TCellPart{D.PLActiveTextRect, D.PLLTATPoint, D.PLRBATPoint}
                               : TCellPart{D.PLTextRect, D.PLLTTPoint, D.PLRBTPoint};
}

// Only measured for the height of a text line, never drawn.
const char* const kSampleText = "tyfl1q";

void DrawPart(const TspSkinPicture* Picture, TBitmap* Dest, const TRect& DestRect, const TCellPart& P)
{
    // The four corner points passed last are derived from the two client points: LT and RB as they
    // stand, the other two by mixing their coordinates. The part's client area is thus always an
    // upright rectangle.
    Drawfunction3::DrawSkinRect(Picture, Dest, DestRect, TRect(P.R.left, P.R.top, P.R.right, P.R.bottom),
                                TRect(P.LT.x, P.LT.y, P.RB.x, P.RB.y), TPoint(P.LT.x, P.LT.y), TPoint(P.RB.x, P.LT.y),
                                TPoint(P.LT.x, P.RB.y), TPoint(P.RB.x, P.RB.y));
}

void DrawLine(TCanvas* C, const String& Text, TRect R, UINT Format)
{
    // The text is shortened to the width of R with the font currently selected in C, so the caller
    // has to assign the font first. R is taken by value because DrawText gets its address.
    const String Clipped = QELUTILS::ClipString(Text, C, R.Width());
    DrawText(C->Handle(), Clipped.c_str(), static_cast<int>(Clipped.size()), &R, Format);
}
} // namespace

// Plain bytes below 1024, then two decimals in units of 1024 or 1048576. 1023 gives "1023b", 1536
// gives "1.50 Kb", and exactly 1048576 is the first size shown in Mb.
String TKVDThumbnailBrowser::SizeText(std::int64_t Size)
{
    if (Size < 1024)
        return std::to_string(Size) + "b";
    if (Size < 1048576)
        return FloatToStrF(static_cast<double>(Size) / 1024.0, ffFixed, 4, 2) + " Kb";
    return FloatToStrF(static_cast<double>(Size) / 1048576.0, ffFixed, 4, 2) + " Mb";
}

// Scales W x H into the thumbnail box with its proportions kept and centres the result; the
// rectangle is relative to the box. In a 100 x 100 box a 200 x 100 picture becomes 100 x 50 at (0,
// 25). A zero or negative size skips the scaling, which also avoids dividing by zero, and yields
// an empty rectangle at the centre.
TRect TKVDThumbnailBrowser::FitRect(int W, int H, bool Enlarge) const
{
    const int TW = FThumbnailWidth, TH = FThumbnailHeight;
    int NW = 0, NH = 0;
    if (W > 0 && H > 0)
    {
        // Compares the width the picture would have at full box height with the box width. If it
        // is narrower, height is the limit, otherwise width is.
        if (MulDiv(W, TH, H) < TW)
        {
            NW = MulDiv(TH, W, H);
            NH = TH;
        }
        else
        {
            NW = TW;
            NH = MulDiv(TW, H, W);
        }
        // Without Enlarge a picture smaller than the box keeps its own size: 16 x 16 in a 100 x
        // 100 box stays so, at (42, 42). Larger pictures are still shrunk.
        if (!Enlarge && (W < NW || H < NH))
        {
            NW = W;
            NH = H;
        }
    }
    const int L = (TW - NW) / 2, T = (TH - NH) / 2;
    return TRect(L, T, L + NW, T + NH);
}

// Works outwards from the thumbnail size to the cell size, gives that to the viewer, then reads
// back the dimension the viewer may have changed and works inwards to the thumbnail again. The
// margins come from the normal state alone, so all states share one cell size.
void TKVDThumbnailBrowser::UpdateCellSize()
{
    const TKVDThumbnailBrowserData* D = Record();
    int Hp = 0, Vp = 0, LineHeight = 0;
    if (TopStyle(FViewStyle))
    {
        // Text can only be measured on a canvas, so a 1 x 1 bitmap carrying the control's font
        // stands in for one.
        TBitmap Probe(1, 1);
        Probe.Canvas()->Font()->Assign(Font());
        LineHeight = Probe.Canvas()->TextHeight(kSampleText);
    }
    if (TopStyle(FViewStyle))
    {
        // Without a skin record fixed margins apply, matching the plain frame DrawViewerItem
        // draws. A 100 x 100 thumbnail with a 13 pixel line then gives a cell of 102 x 117.
        Hp = D ? PicturePart(*D, FViewStyle, csNormal).HMargins() : 2;
        Vp = D ? PicturePart(*D, FViewStyle, csNormal).VMargins() + TextPart(*D, FViewStyle, csNormal).VMargins() : 4;
        FCellWidth = FThumbnailWidth + Hp;
        FCellHeight = FThumbnailHeight + Vp + LineHeight;
    }
    else if (LeftStyle(FViewStyle))
    {
        Hp = D ? PicturePart(*D, FViewStyle, csNormal).HMargins() : 4;
        Vp = D ? PicturePart(*D, FViewStyle, csNormal).VMargins() : 2;
        // The captions stand beside the picture, so their width and margins add to the cell width
        // and the height depends on the picture alone. With no record, a 100 pixel thumbnail and a
        // 150 pixel caption, the cell is 254 wide.
        FCellWidth = FThumbnailWidth + Hp + (D ? TextPart(*D, FViewStyle, csNormal).HMargins() : 0) + FCaptionWidth;
        FCellHeight = FThumbnailHeight + Vp;
    }
    else
    {
        Hp = D ? PicturePart(*D, FViewStyle, csNormal).HMargins() : 2;
        Vp = D ? PicturePart(*D, FViewStyle, csNormal).VMargins() : 2;
        FCellWidth = FThumbnailWidth + Hp;
        FCellHeight = FThumbnailHeight + Vp;
    }
    if (!FViewer)
        return;
    // Has to be evaluated before UpdateLayout, which passes these same numbers to the viewer and
    // would make both sides agree.
    const bool Different = FViewer->ItemHeight() != FCellHeight || FViewer->ItemWidth() != FCellWidth ||
                           FViewer->YBetweenItem() != FVerticalInterval ||
                           FViewer->XBetweenItem() != FHorizontalInterval;
    const int HeightBefore = FViewer->ItemHeight();
    FViewer->UpdateLayout(FCellWidth, FCellHeight, FHorizontalInterval, FVerticalInterval, true);
    if (FOrientation == Horizontal)
    {
        // UpdateLayout may settle on another item size than the one asked for. The viewer's value
        // wins here, and the thumbnail gets what remains after the margins.
        FCellHeight = FViewer->ItemHeight();
        FThumbnailHeight = FCellHeight - Vp;
    }
    else if (FAutoSizeThumbnail == astWidth)
    {
        FCellWidth = FViewer->ItemWidth();
        FThumbnailWidth = FCellWidth - Hp - (LeftStyle(FViewStyle) ? FCaptionWidth : 0);
    }
    if (Different || FViewer->ItemHeight() == HeightBefore)
    {
        // The value 2 makes the next paint rebuild the thumbnail queue from nothing;
        // DrawViewerItem reads it at the first visible item and resets it to 0.
        FThumbUpdate = 2;
        BuildCellBitmap();
    }
    // A left edge of -1 marks the cached rectangle as stale, so that DrawItemImage computes it
    // again for the current thumbnail size. FitRect centres inside the box and does not return -1
    // for a thumbnail itself.
    for (int I = 0; I < FViewer->Count(); ++I)
        if (TKVDTBItem* Rec = ItemRecord(I))
            Rec->ThumbRect.left = -1;
}

// Paints the cell background for the three states side by side once, so that drawing an item costs
// a single BitBlt. It has to run again whenever the cell size, the view style or the skin changes,
// since the result depends on all of them.
void TKVDThumbnailBrowser::BuildCellBitmap()
{
    FCellBitmap.reset();
    const TKVDThumbnailBrowserData* D = Record();
    // The old bitmap is already gone at this point, so without a record or a usable size
    // FCellBitmap stays null, and DrawViewerItem tests for that.
    if (!D || FCellWidth < 1 || FCellHeight < 1)
        return;
    const TspSkinPicture* Picture = SkinData() ? SkinData()->Picture(D->PictureIndex) : nullptr;
    const TCellPart Normal = PicturePart(*D, FViewStyle, csNormal);
    // Pw and Ph are the extent of the picture part, taken from the normal state for all three so
    // that the split between picture and caption does not move when the state changes.
    int Pw = FThumbnailWidth + Normal.HMargins();
    int Ph = FThumbnailHeight + Normal.VMargins();
    if (FOrientation == Horizontal && FViewer)
        Ph = TopStyle(FViewStyle) ? FCellHeight - TextPart(*D, FViewStyle, csNormal).VMargins() - FInfoLineHeight
                                  : FCellHeight;
    FCellBitmap = std::make_unique<TBitmap>(3 * FCellWidth, FCellHeight);
    for (int State = csNormal; State <= csSelected; ++State)
    {
        const int X = State * FCellWidth;
        DrawPart(Picture, FCellBitmap.get(), TRect(X, 0, X + Pw, Ph), PicturePart(*D, FViewStyle, State));
        if (FViewStyle == tbbPreviewTopWithoutInfo)
            continue;
        // The caption part takes whatever the picture part leaves over: the strip below it in the
        // top styles, the strip to its right in the left styles.
        const TRect TextDest = TopStyle(FViewStyle) ? TRect(X, Ph, X + Pw, FCellHeight)
                                                    : TRect(X + Pw, 0, X + FCellWidth, FCellHeight);
        DrawPart(Picture, FCellBitmap.get(), TextDest, TextPart(*D, FViewStyle, State));
    }
    // The height of one info line is measured with the record's second PL font. DrawViewerItem
    // uses FInfoLineHeight to place the caption of the top styles.
    skin_draw::AssignSkinFont(FCellBitmap->Canvas()->Font(), D->PLFontName1, D->PLFontHeight1, D->PLFontStyle1,
                              D->PLFontColor1);
    FInfoLineHeight = FCellBitmap->Canvas()->TextHeight(kSampleText);
}

// Decodes each PNG of the item icons into a GDI+ image ahead of painting. For any other kind of
// image list the vector stays empty, and DrawItemImage then draws through the image list itself.
void TKVDThumbnailBrowser::RebuildIconImages()
{
    FIconImages.clear();
    if (auto* Png = dynamic_cast<TspPNGImageList*>(FItemIcons))
        for (int I = 0; I < Png->PngImages()->Count(); ++I)
        {
            TMemoryStream Stream;
            Png->PngImages()->Items(I)->PngImage()->SaveToStream(&Stream);
            std::unique_ptr<Gdiplus::Image> Image(
                Gdiplus::Bitmap::FromMemory(Stream.Memory(), static_cast<std::size_t>(Stream.Size())));
            // A picture that failed to decode is still pushed, as null. Positions in FIconImages
            // must equal IconIndex, so leaving one out would shift every icon after it.
            if (Image && Image->GetLastStatus() != Gdiplus::Ok)
                Image.reset();
            FIconImages.push_back(std::move(Image));
        }
    Invalidate();
}

// Tries the sources in order: a loaded thumbnail, the level-up icon, a system icon, and last a
// picture from ItemIcons. A is the picture area in bitmap coordinates, while ThumbRect is relative
// to it, which is why A's corner is added each time. G may be null; the thumbnail is then passed
// over and icons go through GDI.
void TKVDThumbnailBrowser::DrawItemImage(TKVDTBItem* Rec, TBitmap* Bmp, TRect A, Gdiplus::Graphics* G)
{
    const bool Preview = FViewStyle == tbbPreviewTop || FViewStyle == tbbPreviewTopWithoutInfo ||
                         FViewStyle == tbbPreviewLeft;
    if (Rec->Thumbnail && G && Preview)
    {
        // Computed on first use and kept until UpdateCellSize marks it stale. Enlarge is true, so
        // small pictures are scaled up to fill the box.
        if (Rec->ThumbRect.left == -1)
            Rec->ThumbRect = FitRect(Rec->ImageWidth, Rec->ImageHeight, true);
        const TRect& T = Rec->ThumbRect;
        G->DrawImage(Rec->Thumbnail.get(), Gdiplus::Rect(A.left + T.left, A.top + T.top, T.Width(), T.Height()), 0, 0,
                     static_cast<INT>(Rec->Thumbnail->GetWidth()), static_cast<INT>(Rec->Thumbnail->GetHeight()),
                     Gdiplus::UnitPixel, nullptr);
        return;
    }
    // The ".." entry is tested ahead of the general ShellIcon case because it uses image 0 of the
    // small icons instead of its IconIndex.
    if (Rec->ShellIcon == 1 && Rec->Name == "..")
    {
        if (!FSmallIcons)
            return;
        Rec->ThumbRect = FitRect(FSmallIcons->Width(), FSmallIcons->Height(), false);
        TBitmap Temp(FSmallIcons->Width(), FSmallIcons->Height());
        // White acts as the colour key. The image is drawn over a white ground which
        // SetTransparent then drops, so the cell background shows around the icon after
        // stretching.
        Temp.Canvas()->Brush()->SetColor(clWhite);
        Temp.Canvas()->FillRect(TRect(0, 0, Temp.Width(), Temp.Height()));
        FSmallIcons->Draw(Temp.Canvas(), 0, 0, 0);
        Temp.SetTransparentColor(clWhite);
        Temp.SetTransparent(true);
        const TRect& T = Rec->ThumbRect;
        Bmp->Canvas()->StretchDraw(TRect(A.left + T.left, A.top + T.top, A.left + T.right, A.top + T.bottom), &Temp);
        return;
    }
    if (Rec->ShellIcon == 1)
    {
        if (!FSystemIcons)
            return;
        // System icons are centred at their own size, never scaled: a 48 pixel icon in a 100 pixel
        // area starts 26 pixels in.
        FSystemIcons->Draw(Bmp->Canvas(), A.left + (A.Width() - FSystemIcons->Width()) / 2,
                           A.top + (A.Height() - FSystemIcons->Height()) / 2, Rec->IconIndex);
        return;
    }
    // An Association picture; without ItemIcons there is nothing to draw.
    if (!FItemIcons)
        return;
    Rec->ThumbRect = FitRect(FItemIcons->Width(), FItemIcons->Height(), false);
    const TRect& T = Rec->ThumbRect;
    const TRect Area(A.left + T.left, A.top + T.top, A.left + T.right, A.top + T.bottom);
    const std::size_t Index = static_cast<std::size_t>(Rec->IconIndex);
    // The sign test has to come along with the size test: a negative IconIndex turns into a huge
    // unsigned Index. A null entry is one that could not be decoded and goes on to the image list
    // below.
    if (G && Rec->IconIndex >= 0 && Index < FIconImages.size() && FIconImages[Index])
    {
        Gdiplus::Image* Image = FIconImages[Index].get();
        G->DrawImage(Image, Gdiplus::Rect(Area.left, Area.top, Area.Width(), Area.Height()), 0, 0,
                     static_cast<INT>(Image->GetWidth()), static_cast<INT>(Image->GetHeight()), Gdiplus::UnitPixel,
                     nullptr);
        return;
    }
    // The GDI way for image lists without decoded pictures, using the same white colour key as the
    // level-up icon.
    TBitmap Temp(FItemIcons->Width(), FItemIcons->Height());
    Temp.Canvas()->Brush()->SetColor(clWhite);
    Temp.Canvas()->FillRect(TRect(0, 0, Temp.Width(), Temp.Height()));
    FItemIcons->Draw(Temp.Canvas(), 0, 0, Rec->IconIndex);
    Temp.SetTransparentColor(clWhite);
    Temp.SetTransparent(true);
    Bmp->Canvas()->StretchDraw(Area, &Temp);
}

// Called by the viewer once per item. The first visible item opens a paint pass and the last one
// closes it; in between, all items share FGraphics. Each call lays down the background, then the
// picture, then the captions. If there is no visible item, DefaultDraw is left as the viewer set
// it.
void TKVDThumbnailBrowser::DrawViewerItem(TObject*, TBitmap* Bmp, TKVDListItem* Item, TRect DrawRect, bool& DefaultDraw)
{
    TKVDListItem* First = FViewer ? FViewer->FirstVisibleItem() : nullptr;
    if (!First)
        return;
    FListingDrawn = true;
    DefaultDraw = false;
    if (Item == First)
    {
        // Scrolling and layout changes only set FThumbUpdate, and the queue is adjusted here, once
        // per pass, when the visible range is known. 2 asks for a full rebuild, 1 for the
        // difference to the previous window.
        if (FThumbUpdate > 0)
        {
            UpdateThumbnailWindow(FThumbUpdate == 2);
            FThumbUpdate = 0;
        }
        FGraphics = std::make_unique<Gdiplus::Graphics>(Bmp->Canvas()->Handle());
    }
    auto* Rec = static_cast<TKVDTBItem*>(Item->Data);
    const TKVDThumbnailBrowserData* D = Record();
    const int L = DrawRect.left, T = DrawRect.top, R = DrawRect.right, B = DrawRect.bottom;
    TCanvas* C = Bmp->Canvas();
    TRect Picture, Text;
    bool HaveText = FViewStyle != tbbPreviewTopWithoutInfo;
    if (D)
    {
        // Selection takes precedence over hovering, so a selected cell looks the same under the
        // mouse.
        const int State = Item->Selected ? csSelected : Item->Hot ? csActive : csNormal;
        if (FCellBitmap)
            BitBlt(C->Handle(), L, T, FCellWidth, FCellHeight, FCellBitmap->Canvas()->Handle(), State * FCellWidth, 0,
                   SRCCOPY);
        const TCellPart P = PicturePart(*D, FViewStyle, State);
        // The offset is that of the current state, so a skin can shift the picture when a cell
        // becomes active or selected. The size stays the thumbnail size in every state.
        Picture = TRect(L + P.LT.x, T + P.LT.y, L + P.LT.x + FThumbnailWidth, T + P.LT.y + FThumbnailHeight);
        if (HaveText)
        {
            const TCellPart X = TextPart(*D, FViewStyle, State);
            // Turns the right and bottom margins of the caption part into positions counted back
            // from the cell's far edges, because the part is stretched to the cell.
            const int Right = R - (X.Width() - X.RB.x), Bottom = B - (X.Height() - X.RB.y);
            // In the top styles the caption is a single line resting on the bottom margin. In the
            // left styles it is a column FCaptionWidth wide, measured back from the right margin.
            if (TopStyle(FViewStyle))
                Text = TRect(L + X.LT.x, Bottom - FInfoLineHeight, Right, Bottom);
            else
                Text = TRect(Right - FCaptionWidth, T + X.LT.y, Right, Bottom);
        }
    }
    else
    {
        C->Pen()->SetColor(clBtnFace);
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Item->Selected ? QELUTILS::ColorChannelsChange(clWindow, -40) : clWindow);
        C->Rectangle(L, T, R, B);
        // One pixel is left for the frame, and the caption starts two pixels after the picture:
        // with a height of 100 the picture ends at T + 101 and the text begins at T + 103.
        Picture = TRect(L + 1, T + 1, L + 1 + FThumbnailWidth, T + 1 + FThumbnailHeight);
        Text = TopStyle(FViewStyle) ? TRect(L + 1, T + FThumbnailHeight + 3, R - 1, B - 1)
                                    : TRect(L + FThumbnailWidth + 3, T + 1, R - 1, B - 1);
    }
    if (Rec)
    {
        DrawItemImage(Rec, Bmp, Picture, FGraphics.get());
        if (HaveText && !Text.IsEmpty())
        {
            // A clear brush keeps the text from painting a box over the cell background. The old
            // style is put back below, since the canvas is shared with the items that follow.
            const TBrushStyle OldStyle = C->Brush()->Style();
            C->Brush()->SetStyle(bsClear);
            const bool LevelUp = IsLevelUp(Rec);
            // Caption 5 is the whole text of the level-up entry, whereas captions 0 to 4 are
            // prefixes put before a value.
            const String NameLine = LevelUp ? FItemCaptions->Strings(5) : FItemCaptions->Strings(0) + Rec->Name;
            if (TopStyle(FViewStyle))
            {
                if (D)
                    skin_draw::AssignSkinFont(C->Font(), D->PTFontName, D->PTFontHeight, D->PTFontStyle,
                                              D->PTFontColor);
                DrawLine(C, NameLine, Text, DT_SINGLELINE | DT_CENTER);
            }
            else
            {
                if (D)
                    skin_draw::AssignSkinFont(C->Font(), D->PLFontName, D->PLFontHeight, D->PLFontStyle,
                                              D->PLFontColor);
                int H = C->TextHeight(kSampleText);
                int Y = Text.top;
                // Y and H are captured by reference, so later changes to either affect the next
                // line. Y advances even when a line is not drawn. With H 13 and 39 pixels of room,
                // the lines at 0 and 13 appear, and the one at 26 does not, because its end must
                // lie above the bottom edge.
                auto Line = [&](const String& S) {
                    if (Y + H < Text.bottom)
                        DrawLine(C, S, TRect(Text.left, Y, Text.right, Y + H), DT_SINGLELINE);
                    Y += H;
                };
                Line(NameLine);
                if (!LevelUp)
                {
                    if (D)
                    {
                        skin_draw::AssignSkinFont(C->Font(), D->PLFontName1, D->PLFontHeight1, D->PLFontStyle1,
                                                  D->PLFontColor1);
                        Y += D->FirstTextInterval;
                    }
                    // The font may have just changed, so the line height is measured again before
                    // the detail lines.
                    H = C->TextHeight(kSampleText);
                    if (!Rec->IsFolder)
                    {
                        Line(FItemCaptions->Strings(1) + SizeText(Rec->Size));
                        // The picture dimensions are shown only once a thumbnail has been loaded;
                        // until then the dates move up by one line.
                        if (Rec->Thumbnail)
                            Line(FItemCaptions->Strings(2) + std::to_string(Rec->ImageWidth) + "x" +
                                 std::to_string(Rec->ImageHeight));
                        if (D)
                            Y += D->SecondTextInterval;
                    }
                    Line(FItemCaptions->Strings(3) + Rec->CreateDate);
                    Line(FItemCaptions->Strings(4) + Rec->ChangeDate);
                }
            }
            C->Brush()->SetStyle(OldStyle);
        }
    }
    // The graphics object was made from this bitmap's device context, so it is released at the end
    // of the pass and does not outlive it.
    if (Item == FViewer->LastVisibleItem())
        FGraphics.reset();
}

// ---- the viewer's events -----------------------------------------------------------------

void TKVDThumbnailBrowser::WireViewer()
{
    // These handlers do work of the browser's own; selection, double click and drag over also
    // raise the browser's matching event afterwards.
    FViewer->OnDrawItem = TKVDDrawItemEvent(this, &TKVDThumbnailBrowser::DrawViewerItem);
    FViewer->OnDblClick = TNotifyEvent(this, &TKVDThumbnailBrowser::ViewerDblClick);
    FViewer->OnChangeSelection = TNotifyEvent(this, &TKVDThumbnailBrowser::ViewerChangeSelection);
    FViewer->OnWMChar = TKVDWMCharEvent(this, &TKVDThumbnailBrowser::ViewerWMChar);
    FViewer->OnScroll = TNotifyEvent(this, &TKVDThumbnailBrowser::ViewerScroll);
    FViewer->OnDragOver = TDragOverEvent(this, &TKVDThumbnailBrowser::ViewerDragOver);
    // The rest reach the browser's own events, with the browser as Sender.
    FViewer->OnMouseDown = [this](TObject*, TMouseButton B, TShiftState S, int X, int Y) {
        if (OnMouseDown)
            OnMouseDown(this, B, S, X, Y);
    };
    FViewer->OnMouseMove = [this](TObject*, TShiftState S, int X, int Y) {
        if (OnMouseMove)
            OnMouseMove(this, S, X, Y);
    };
    FViewer->OnMouseUp = [this](TObject*, TMouseButton B, TShiftState S, int X, int Y) {
        if (OnMouseUp)
            OnMouseUp(this, B, S, X, Y);
    };
    FViewer->OnClick = [this](TObject*) {
        if (OnClick)
            OnClick(this);
    };
    FViewer->OnDragDrop = [this](TObject*, TObject* Source, int X, int Y) {
        if (OnDragDrop)
            OnDragDrop(this, Source, X, Y);
    };
    FViewer->OnStartDrag = [this](TObject*, TDragObject*& Object) {
        if (OnStartDrag)
            OnStartDrag(this, Object);
    };
    FViewer->OnEndDrag = [this](TObject*, TObject* Target, int X, int Y) {
        if (OnEndDrag)
            OnEndDrag(this, Target, X, Y);
    };
    // Key is passed on by reference, so a change made by the browser's handler reaches the viewer.
    FViewer->OnKeyDown = [this](TObject*, WORD& Key, TShiftState S) {
        if (OnKeyDown)
            OnKeyDown(this, Key, S);
    };
    FViewer->OnKeyPress = [this](TObject*, char& Key) {
        if (OnKeyPress)
            OnKeyPress(this, Key);
    };
    FViewer->OnKeyUp = [this](TObject*, WORD& Key, TShiftState S) {
        if (OnKeyUp)
            OnKeyUp(this, Key, S);
    };
    FViewer->OnMouseWheelHandler = [this](TObject*, bool& Acsept) {
        if (OnMouseWheelHandler)
            OnMouseWheelHandler(this, Acsept);
    };
}

// The level-up entry leads to the parent of the current folder, not to a PIDL of its own. Other
// folders are passed as a copy, so the record's own PIDL is not handed over.
void TKVDThumbnailBrowser::OpenItem(TKVDTBItem* Rec)
{
    if (IsLevelUp(Rec))
        ListFolder(ParentPIDL(FCurrentPIDL), false, false);
    else
        ListFolder(QELUTILS::CopyPIDL(Rec->PIDL), false, false);
}

void TKVDThumbnailBrowser::ViewerDblClick(TObject*)
{
    // The event carries no coordinates, so the cell is found from the cursor's screen position.
    // Only folders open here; OnDblClick follows in every case, also for files and empty space.
    POINT P{};
    GetCursorPos(&P);
    const TPoint Client = FViewer->ScreenToClient(TPoint(P.x, P.y));
    if (TKVDListItem* Item = FViewer->ItemAtPos(Client.x, Client.y))
        if (auto* Rec = static_cast<TKVDTBItem*>(Item->Data); Rec && Rec->IsFolder)
            OpenItem(Rec);
    if (OnDblClick)
        OnDblClick(this);
}

void TKVDThumbnailBrowser::ViewerChangeSelection(TObject*)
{
    // The level-up entry may be selected alone but not together with others, so it is dropped from
    // a multiple selection. It is looked for at index 0 only. This comes before OnChangeSelection,
    // so the handler sees the corrected selection.
    if (FViewer->MultySelect() && FViewer->Count() > 1)
    {
        TKVDListItem* First = FViewer->GetItem(0);
        if (First->Selected && IsLevelUp(static_cast<TKVDTBItem*>(First->Data)))
        {
            bool Others = false;
            for (int I = 1; I < FViewer->Count() && !Others; ++I)
                Others = FViewer->GetItem(I)->Selected;
            if (Others)
                First->SetSelected(false);
        }
    }
    if (OnChangeSelection)
        OnChangeSelection(this);
}

void TKVDThumbnailBrowser::ViewerWMChar(TObject*, TMessage& Msg)
{
    // Character 8 is Backspace and goes up one folder; 13 is Enter and acts on the first selected
    // item, opening a folder or raising OnRunFile for a file.
    if (Msg.WParam == 8)
    {
        if (FCurrentPIDL && FCurrentPIDL != FDesktopPIDL)
            ListFolder(ParentPIDL(FCurrentPIDL), false, false);
    }
    else if (Msg.WParam == 13)
    {
        if (TKVDListItem* Item = FViewer->FirstSelected())
            if (auto* Rec = static_cast<TKVDTBItem*>(Item->Data))
            {
                if (Rec->IsFolder)
                    OpenItem(Rec);
                else if (OnRunFile)
                    OnRunFile(this);
            }
    }
}

void TKVDThumbnailBrowser::ViewerScroll(TObject*)
{
    // A pending 2 must not be lowered to 1, or the full rebuild asked for by UpdateCellSize would
    // be lost.
    if (FThumbUpdate == 0)
        FThumbUpdate = 1;
}

void TKVDThumbnailBrowser::ViewerDragOver(TObject*, TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    // Items dragged from the viewer cannot be dropped back on it; this is settled without asking
    // OnDragOver.
    if (Source == FViewer)
    {
        Accept = false;
        return;
    }
    if (OnDragOver)
        OnDragOver(this, Source, X, Y, State, Accept);
}
