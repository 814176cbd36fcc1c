// Drawing of the track bar: the strips with their background, selections and hover line, the
// markers, the thumb and the zoom area, from the record's pieces or plainly. Every element asks
// OnCustomDraw first and is drawn only when the handler leaves DefaultDraw set.

#include "controls/TKVDMultyTrim.h"

#include "controls/TKVDMultyTrimSkinData.h"
#include "gdi/GdiPlus.h"
#include "skin/SkinDraw.h"
#include "skin/SkinImage.h"
#include "skin/TspSkinData.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"

#include <algorithm>

namespace
{
// A piece of a skin picture fitted to W x H by the nine-part rule (corners kept, edges and client
// stretched). LeftOpen / RightOpen drop the left / right corners, for a selection cut by the view.
TspSkinPicture NinePartPiece(const TspSkinPicture& Picture, const RECT& R, RECT Cl, POINT LT, POINT RT, POINT LB,
                             POINT RB, int W, int H, bool LeftOpen = false, bool RightOpen = false)
{
    const int RW = skin_draw::RectWidth(R), RH = skin_draw::RectHeight(R);
    // Moving the corner points and the client's left to 0 leaves the left corners no width, so the
    // stretched middle runs up to the cut. The points arrive by value, so the record keeps its
    // own.
    if (LeftOpen)
        LT.x = LB.x = Cl.left = 0;
    if (RightOpen)
        RT.x = RB.x = Cl.right = RW;
    // Right and bottom points keep their distance from the far edge. A source 30 wide with RT.x
    // 25, fitted to W = 100, gives 100 - (30 - 25) = 95, so the corner stays 5 wide.
    const POINT NewRT{W - (RW - RT.x), RT.y};
    const POINT NewLB{LB.x, H - (RH - LB.y)};
    const POINT NewRB{W - (RW - RB.x), H - (RH - RB.y)};
    const RECT NewCl{Cl.left, Cl.top, W - (RW - Cl.right), H - (RH - Cl.bottom)};
    TspSkinPicture Piece;
    CreateSkinImage(LT, RT, LB, RB, Cl, LT, NewRT, NewLB, NewRB, NewCl, Piece, Picture, R, W, H, true, true, true, true,
                    true, true, spstFull);
    return Piece;
}

// Makes the pixels of the key colour (0x00BBGGRR) transparent.
void KeyOut(TspSkinPicture& Piece, int Key)
{
    // Only fully opaque pixels are compared, so a half-transparent pixel of the same colour stays.
    // The mask drops the top byte of Key, which holds no colour.
    for (int Y = 0; Y < Piece.Height(); ++Y)
        for (int X = 0; X < Piece.Width(); ++X)
            if ((Piece.Pixel(X, Y) >> 24) == 255 && static_cast<int>(Piece.PixelColor(X, Y)) == (Key & 0xFFFFFF))
                Piece.SetPixel(X, Y, 0);
}

// A piece at its own size, its key colour left out, at (X, Y).
void DrawKeyed(TCanvas* Canvas, const TspSkinPicture& Picture, const RECT& Src, int X, int Y, int Key)
{
    if (skin_draw::IsEmptyRect(Src))
        return;
    TspSkinPicture Piece = skin_draw::PicturePart(Picture, Src);
    KeyOut(Piece, Key);
    skin_draw::DrawPicture(Canvas, TRect(X, Y, X + Piece.Width(), Y + Piece.Height()), Piece);
}

// Rectangle outlines with the current pen, so the caller must set the pen's colour and width
// first.
void FillFramed(TCanvas* Canvas, const TRect& R, TColor Fill)
{
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(Fill);
    Canvas->Rectangle(R);
}

// System colours such as clBtnFace are indexes rather than RGB values, so ColorToRGB has to
// resolve them before GDI+ can use them.
Gdiplus::Color GdiColor(TColor Color)
{
    Gdiplus::Color C;
    C.SetFromCOLORREF(static_cast<COLORREF>(ColorToRGB(Color)));
    return C;
}
} // namespace

// The whole control is composed in a bitmap and copied in one step, so half-drawn layers don't
// flicker on screen. An empty control leaves before a bitmap of no size is made.
void TKVDMultyTrim::Paint()
{
    // The skin pack's whole-control blending is not used: only the thumb follows AlphaBlend.
    if (Width() <= 0 || Height() <= 0)
        return;
    TBitmap B(Width(), Height());
    PaintControlImage(&B);
    Canvas()->Draw(0, 0, &B);
}

// This and CreateControlSkinImage share one routine, since the drawing methods ask DrawRecord
// themselves and fall back to plain shapes when it gives null.
void TKVDMultyTrim::CreateControlDefaultImage(TBitmap* B)
{
    PaintControl(B);
}

void TKVDMultyTrim::CreateControlSkinImage(TBitmap* B)
{
    PaintControl(B);
}

// DefaultDraw starts out true, so without a handler everything is drawn. UpScale tells the handler
// which strip is meant, true for the main one.
bool TKVDMultyTrim::CustomDraw(MTTypeDraw Type, int Index, bool UpScale, TCanvas* Cnv, const TRect& Rc)
{
    bool DefaultDraw = true;
    if (OnCustomDraw)
        OnCustomDraw(this, Type, Index, UpScale, Cnv, Rc, DefaultDraw);
    return DefaultDraw;
}

void TKVDMultyTrim::PaintControl(TBitmap* B)
{
    // What lies behind the control shows through the transparent parts of the pieces.
    FillBackground(B);
    // Later calls cover earlier ones. The zoom area must come after the main strip and its
    // selections but before the markers and thumbs, which would otherwise disappear under the view
    // window.
    DrawStrip(B, true);
    if (FShowZoom)
    {
        DrawZoomArea(B);
        DrawStrip(B, false);
    }
    DrawMarkers(B, true);
    if (FShowThumb)
        DrawThumb(B, true);
    if (FShowZoom)
    {
        DrawMarkers(B, false);
        if (FShowThumb)
            DrawThumb(B, false);
    }
}

// Draws the background, then the selections, then the hover line. A handler that refuses the
// background also suppresses the hover line, while the selections are still drawn and ask for
// themselves.
void TKVDMultyTrim::DrawStrip(TBitmap* B, bool Main)
{
    TCanvas* C = B->Canvas();
    const TRect Strip = Main ? FMainStrip : FZoomStrip;
    const TKVDMultyTrimSkinData* Record = DrawRecord();
    const TspSkinPicture* Picture = Record ? SkinData()->Picture(Record->PictureIndex) : nullptr;
    const bool Default = CustomDraw(mtdBackground, 0, Main, C, Strip);
    if (Default && Record)
    {
        // The fitted picture is built once and reused for both strips and later paints. It depends
        // on the record, the control's width, the strip's height and FShowZoom, so FBackground
        // must be emptied when one of these changes.
        if (Picture && !FBackground)
        {
            // With the zoom strip both strips cut their rows from the record's picture at its own
            // height; without it the picture is fitted to the strip.
            FBackground.emplace();
            CreateSkinControlImage(*Record, *Picture, B->Width(),
                                   FShowZoom ? skin_draw::RectHeight(Record->SkinRect) : Strip.Height(), *FBackground);
        }
        // With a TrackArea from 10 to 30 in a picture 60 high, the main strip shows rows 0 to 30
        // and the zoom strip rows 10 to 60. The track itself thus appears in both, and the zoom
        // strip begins directly with it.
        if (FBackground && !FShowZoom)
            skin_draw::DrawPicture(C, TRect(0, Strip.top, FBackground->Width(), Strip.top + FBackground->Height()),
                                   *FBackground);
        else if (FBackground && Main)
            skin_draw::DrawPicture(
                C, TRect(0, 0, FBackground->Width(), Record->TrackArea.bottom),
                skin_draw::PicturePart(*FBackground, RECT{0, 0, FBackground->Width(), Record->TrackArea.bottom}));
        else if (FBackground)
            skin_draw::DrawPicture(
                C, TRect(0, Strip.top, FBackground->Width(), Height()),
                skin_draw::PicturePart(*FBackground,
                                       RECT{0, Record->TrackArea.top, FBackground->Width(), FBackground->Height()}));
    }
    else if (Default)
    {
        const int Middle = Strip.top + Strip.Height() / 2;
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(Strip);
        // FrameRect draws with the brush and not the pen, which is why the brush changes colour
        // between the fill and the frame.
        C->Brush()->SetColor(clBtnShadow);
        C->FrameRect(Strip);
        // Shadow on the left and top and highlight on the right and bottom make the groove look
        // sunken. A strip from 0 to 20 has its middle at 10 and the groove from 9 to 11.
        const TRect Groove(4, Middle - 1, Strip.right - 4, Middle + 1);
        C->Pen()->SetWidth(1);
        C->Pen()->SetColor(clBtnShadow);
        C->MoveTo(Groove.left, Groove.bottom);
        C->LineTo(Groove.left, Groove.top);
        C->LineTo(Groove.right, Groove.top);
        C->Pen()->SetColor(clBtnHighlight);
        C->LineTo(Groove.right, Groove.bottom);
        C->LineTo(Groove.left, Groove.bottom);
    }

    DrawSelections(B, Main);

    // MouseMove sets the hover value one below the minimum when no edge is under the mouse. The
    // zoom strip also skips an edge that lies before the start of its view.
    if (!Default || FHoverValue < (Main ? FMinValue : FStartView))
        return;
    const int X = PixelOf(FHoverValue, Main, true, false);
    if (Record)
    {
        if (!Picture || skin_draw::IsEmptyRect(Record->ResizeBorderRect))
            return;
        // The column is two pixels wide and as high as the track, and it straddles X. Its key
        // colour is removed after fitting, so the strip shows through.
        TspSkinPicture Column;
        Column.SetSize(2, FTrackRect.Height());
        FitSkinPicturePart(Column, RECT{0, 0, 2, FTrackRect.Height()}, *Picture, Record->ResizeBorderRect, true, true);
        KeyOut(Column, Record->TransparentColor);
        // In the main strip the track starts FTrackRect.top below the strip's top; the zoom strip
        // starts with the track, so nothing is added there.
        const int Top = Strip.top + (Main ? FTrackRect.top : 0);
        skin_draw::DrawPicture(C, TRect(X - 1, Top, X + 1, Top + Column.Height()), Column);
        return;
    }
    const int Middle = Strip.top + Strip.Height() / 2;
    const int Half = static_cast<int>(FSizeSelectBar / 2);
    C->Pen()->SetColor(clRed);
    C->Pen()->SetWidth(2);
    // The line ends one pixel inside the selection bar at either end. The pen goes back to width 1
    // because later plain shapes draw on the same canvas.
    C->MoveTo(X, Middle + Half - 1);
    C->LineTo(X, Middle - Half + 1);
    C->Pen()->SetWidth(1);
}

// Draws the selections in index order, each as a body with optional fades and boundary thumbs.
// Without a record these are rectangles and polygons; with one they are pieces of its picture.
void TKVDMultyTrim::DrawSelections(TBitmap* B, bool Main)
{
    TCanvas* C = B->Canvas();
    const TKVDMultyTrimSkinData* Record = DrawRecord();
    const TspSkinPicture* Picture = Record ? SkinData()->Picture(Record->PictureIndex) : nullptr;
    TRect Strip = Main ? FMainStrip : FZoomStrip;
    const int Low = Main ? FMinValue : FStartView, High = Main ? FMaxValue : FEndView;
    for (int I = 0; I < FSelections->GetCount(); ++I)
    {
        const TKVDMTSelection* S = FSelections->GetSelection(I);
        if (!Record)
        {
            const int Bar = static_cast<int>(FSizeSelectBar);
            // The bar is centred in the strip: with a strip from 0 to 40 and a bar of 10 it runs
            // from 15 to 25.
            const int Top = Strip.top + (Strip.Height() - Bar) / 2, Bottom = Strip.top + (Strip.Height() + Bar) / 2;
            auto X = [&](int V) { return PixelOf(V, Main, true, false); };
            auto Element = [&](MTTypeDraw Type, int A, int Z, TColor Fill) {
                const TRect R(X(A), Top, X(Z), Bottom);
                if (CustomDraw(Type, I, Main, C, R))
                    FillFramed(C, R, Fill);
            };
            C->Pen()->SetColor(clBlack);
            // With fades the body covers only FadeIn to FadeOut and the ramps fill the rest;
            // without them it spans Start to End. A handler for mtdSelection therefore gets
            // different bounds in the two cases.
            if (S->UseFade)
            {
                Element(mtdFadeIn, S->Start(), S->FadeIn(), clRed);
                Element(mtdFadeOut, S->FadeOut(), S->End(), clRed);
                Element(mtdSelection, S->FadeIn(), S->FadeOut(), clGreen);
            }
            else
                Element(mtdSelection, S->Start(), S->End(), clGreen);
            if (FShowBoundaryThumb)
            {
                const int W = ButtonWidth(), H = Strip.Height();
                const int L = X(S->Start()), R = X(S->End());
                C->Brush()->SetColor(clBtnFace);
                // Each flap is half a button wide and lies outside the selection. It is straight
                // down to mid-height and then slants in, so its lowest point marks the exact edge.
                if (CustomDraw(mtdLeftBoundary, I, Main, C, TRect(L - W / 2, Strip.top, L, Strip.bottom)))
                    C->Polygon({TPoint(L, Strip.top), TPoint(L - W / 2, Strip.top),
                                TPoint(L - W / 2, Strip.top + H / 2), TPoint(L, Strip.top + H)});
                if (CustomDraw(mtdRightBoundary, I, Main, C, TRect(R, Strip.top, R + W / 2, Strip.bottom)))
                    C->Polygon({TPoint(R, Strip.top), TPoint(R + W / 2, Strip.top),
                                TPoint(R + W / 2, Strip.top + H / 2), TPoint(R, Strip.top + H)});
            }
            continue;
        }
        // A record without a picture leaves nothing to cut pieces from, so the handlers aren't
        // asked for the selections either.
        if (!Picture)
            return;
        if (!Main)
            Strip = TRect(Strip.left, Strip.top - FTrackRect.top, Strip.right, Strip.bottom - FTrackRect.top);
        const int TrackMiddle = (Record->TrackArea.top + Record->TrackArea.bottom) / 2;
        auto X = [&](int V) { return PixelOf(V, Main, true, true); };
        // A selection the view cuts loses its rounded end there.
        const bool LeftOpen = !Main && S->Start() < Low, RightOpen = !Main && S->End() > High;
        // PlacedHeight is given apart from the piece because the pieces are used crosswise: the
        // ramps are cut from SelectionRect but placed at the height of FadeRect, and the body the
        // other way round.
        auto Element = [&](MTTypeDraw Type, int A, int Z, const RECT& Piece, const RECT& Cl, POINT LT, POINT RT,
                           POINT LB, POINT RB, int PlacedHeight, bool OpenL, bool OpenR) {
            const int Left = X(A), Right = X(Z);
            const int Top = Strip.top + TrackMiddle - PlacedHeight / 2;
            const TRect R(Left, Top, Right, Top + PlacedHeight);
            // An element wholly off the control is dropped before the handler is asked.
            if (Right <= 0 || Left > Width() || !CustomDraw(Type, I, Main, C, R))
                return;
            // A ramp of no length, with FadeIn equal to Start, ends here, after its handler has
            // been asked. NinePartPiece must not be given an empty size.
            if (skin_draw::IsEmptyRect(Piece) || R.Width() <= 0 || R.Height() <= 0)
                return;
            skin_draw::DrawPicture(
                C, R, NinePartPiece(*Picture, Piece, Cl, LT, RT, LB, RB, R.Width(), R.Height(), OpenL, OpenR));
        };
        const RECT& Sel = Record->SelectionRect;
        const RECT& Fade = Record->FadeRect;
        if (S->UseFade)
        {
            // Only the outer ends can be cut by the view, so the fade-in gets LeftOpen and the
            // fade-out RightOpen, while the body between them keeps its corners. Without fades the
            // body takes both.
            Element(mtdFadeIn, S->Start(), S->FadeIn(), Sel, Record->ClSelRect, Record->LTSelPoint, Record->RTSelPoint,
                    Record->LBSelPoint, Record->RBSelPoint, skin_draw::RectHeight(Fade), LeftOpen, false);
            Element(mtdFadeOut, S->FadeOut(), S->End(), Sel, Record->ClSelRect, Record->LTSelPoint, Record->RTSelPoint,
                    Record->LBSelPoint, Record->RBSelPoint, skin_draw::RectHeight(Fade), false, RightOpen);
            Element(mtdSelection, S->FadeIn(), S->FadeOut(), Fade, Record->ClFadeRect, Record->LTFadePoint,
                    Record->RTFadePoint, Record->LBFadePoint, Record->RBFadePoint, skin_draw::RectHeight(Sel), false,
                    false);
        }
        else
            Element(mtdSelection, S->Start(), S->End(), Fade, Record->ClFadeRect, Record->LTFadePoint,
                    Record->RTFadePoint, Record->LBFadePoint, Record->RBFadePoint, skin_draw::RectHeight(Sel), LeftOpen,
                    RightOpen);
        if (FShowBoundaryThumb)
        {
            const RECT& LB = Record->LeftBoundaryRect;
            const RECT& RB = Record->RightBoundaryRect;
            const int L = X(S->Start()), R = X(S->End());
            // Boundary pieces keep their own size, are centred on the track and lie outside the
            // selection: the left one ends at L and the right one begins at R.
            const int LTop = Strip.top + TrackMiddle - skin_draw::RectHeight(LB) / 2;
            const int RTop = Strip.top + TrackMiddle - skin_draw::RectHeight(RB) / 2;
            if (CustomDraw(mtdLeftBoundary, I, Main, C,
                           TRect(L - skin_draw::RectWidth(LB), LTop, L, LTop + skin_draw::RectHeight(LB))))
                DrawKeyed(C, *Picture, LB, L - skin_draw::RectWidth(LB), LTop, Record->TransparentColor);
            if (CustomDraw(mtdRightBoundary, I, Main, C,
                           TRect(R, RTop, R + skin_draw::RectWidth(RB), RTop + skin_draw::RectHeight(RB))))
                DrawKeyed(C, *Picture, RB, R, RTop, Record->TransparentColor);
        }
    }
}

void TKVDMultyTrim::DrawMarkers(TBitmap* B, bool Main)
{
    TCanvas* C = B->Canvas();
    const TKVDMultyTrimSkinData* Record = DrawRecord();
    const TspSkinPicture* Picture = Record ? SkinData()->Picture(Record->PictureIndex) : nullptr;
    const TRect Strip = Main ? FMainStrip : FZoomStrip;
    for (int I = 0; I < FMarkers->GetCount(); ++I)
    {
        const TKVDMTMarker* M = FMarkers->GetMarker(I);
        if (!Main && (M->Value() < FMinValue || M->Value() > FMaxValue))
            continue;
        const int X = PixelOf(M->Value(), Main, true, false);
        if (Record)
        {
            // Fixed is tested first, so a fixed marker keeps its own picture even while it is
            // selected.
            const RECT& Piece = M->Fixed()             ? Record->FixedMarkerRect
                                : I == FSelectedMarker ? Record->ActiveMarkerRect
                                                       : Record->MarkerRect;
            // YForMarker counts from the top of the whole picture, whereas the zoom strip begins
            // at TrackArea.top. With YForMarker 25, TrackArea.top 10 and the strip at 80, the
            // centre is 25 - 10 + 80 = 95.
            const int YCentre = Main ? Record->YForMarker : Record->YForMarker - Record->TrackArea.top + Strip.top;
            const int Left = X - skin_draw::RectWidth(Piece) / 2, Top = YCentre - skin_draw::RectHeight(Piece) / 2;
            // The handler is asked before the picture is tested, so it can draw markers even when
            // the record has no picture.
            if (CustomDraw(mtdMarker, I, Main, C,
                           TRect(Left, Top, Left + skin_draw::RectWidth(Piece), Top + skin_draw::RectHeight(Piece))) &&
                Picture)
                DrawKeyed(C, *Picture, Piece, Left, Top, Record->TransparentColor);
            continue;
        }
        const int Size = static_cast<int>(FSizeSelectBar);
        const int Middle = Strip.top + Strip.Height() / 2;
        // Adding the full Size after subtracting the half keeps an odd size whole: 9 gives X - 4
        // to X + 5.
        const TRect R(X - Size / 2, Middle - Size / 2, X - Size / 2 + Size, Middle - Size / 2 + Size);
        if (!CustomDraw(mtdMarker, I, Main, C, R))
            continue;
        // A loaded skin without a record for this control still lends its button colour, though
        // not in the designer.
        const bool HasSkin = SkinData() && !SkinData()->Empty() && !ComponentState().Contains(csDesigning);
        const TColor Face = HasSkin ? static_cast<TColor>(SkinData()->SkinColors().cBtnFace) : clBtnFace;
        C->Brush()->SetStyle(bsSolid);
        C->Brush()->SetColor(Face);
        // Pen and brush share a colour, so the diamond shows no outline. Plain markers look alike
        // whether fixed, selected or neither.
        C->Pen()->SetColor(Face);
        C->Polygon({TPoint(X, R.top), TPoint(R.right, Middle), TPoint(X, R.bottom), TPoint(R.left, Middle)});
    }
}

void TKVDMultyTrim::DrawThumb(TBitmap* B, bool Main)
{
    TCanvas* C = B->Canvas();
    const TKVDMultyTrimSkinData* Record = DrawRecord();
    const int W = ButtonWidth();
    // FThumbTop and FThumbBottom are measured in the main strip. With the track at 10 and the zoom
    // strip at 80 the shift is 70, which puts the thumb on the lower track at the same height.
    const int Shift = Main ? 0 : FZoomStrip.top - FTrackRect.top;
    const int Left = ThumbPixel(Main) - W / 2;
    const TRect R(Left, FThumbTop + Shift, Left + W, FThumbBottom + Shift);
    const bool Focus = Focused() && FCanFocused;
    // The flag doesn't tell which strip is being dragged, so both thumbs look active during a
    // drag.
    const bool Active = FDraggingThumb || Focus;
    if (!Record)
    {
        if (!CustomDraw(mtdThumb, 0, Main, C, R))
            return;
        C->Pen()->SetWidth(1);
        C->Pen()->SetColor(Active ? clNavy : clBtnShadow);
        // Focus wins over dragging: a thumb that has both gets the focus colour.
        FillFramed(C, R,
                   !Active ? clBtnFace
                   : Focus ? static_cast<TColor>(RGB(182, 189, 210))
                           : static_cast<TColor>(RGB(133, 147, 181)));
        return;
    }
    // This must precede the bitmaps below, which are created at the size of R.
    if (R.Width() <= 0 || R.Height() <= 0)
        return;
    const RECT& Piece = FThumbType == ttCenter ? (Active ? Record->ActiveButtonRect : Record->ButtonRect)
                                               : (Active ? Record->ActiveSmallButtonRect : Record->SmallButtonRect);
    TBitmap Thumb(R.Width(), R.Height());
    // The bitmap starts out filled with the key colour, so wherever the piece leaves it showing,
    // the thumb turns transparent once SetTransparent is on.
    Thumb.Canvas()->Brush()->SetColor(static_cast<TColor>(Record->TransparentColor & 0xFFFFFF));
    Thumb.Canvas()->FillRect(TRect(0, 0, R.Width(), R.Height()));
    if (!CustomDraw(mtdThumb, 0, Main, Thumb.Canvas(), TRect(0, 0, R.Width(), R.Height())))
        return;
    const TspSkinPicture* Picture = SkinData()->Picture(Record->PictureIndex);
    if (!Picture || skin_draw::IsEmptyRect(Piece))
        return;
    skin_draw::DrawPicture(Thumb.Canvas(), TRect(0, 0, R.Width(), R.Height()), skin_draw::PicturePart(*Picture, Piece));
    Thumb.SetTransparentColor(static_cast<TColor>(Record->TransparentColor & 0xFFFFFF));
    Thumb.SetTransparent(true);
    if (!AlphaBlend() || AlphaBlendValue() >= 255)
    {
        C->Draw(R.left, R.top, &Thumb);
        return;
    }
    // The thumb mixed over what is drawn under it by AlphaBlendValue.
    TBitmap Under(R.Width(), R.Height());
    // Under keeps the bare background, while Over gets the same background with the thumb on top.
    // Where the thumb is transparent both hold the same bytes, so mixing them changes nothing.
    Under.Canvas()->CopyRect(TRect(0, 0, R.Width(), R.Height()), C, R);
    TBitmap Over(R.Width(), R.Height());
    Over.Canvas()->CopyRect(TRect(0, 0, R.Width(), R.Height()), C, R);
    Over.Canvas()->Draw(0, 0, &Thumb);
    const int A = AlphaBlendValue();
    for (int Y = 0; Y < R.Height(); ++Y)
    {
        auto* Dst = static_cast<std::uint8_t*>(Over.ScanLine(Y));
        const auto* Src = static_cast<const std::uint8_t*>(Under.ScanLine(Y));
        // The loop runs over bytes and needs four per pixel in both bitmaps. At A = 128 a thumb
        // byte of 200 over 100 gives (200 * 128 + 100 * 127) / 255 = 150.
        for (int I = 0; I < R.Width() * 4; ++I)
            Dst[I] = static_cast<std::uint8_t>((Dst[I] * A + Src[I] * (255 - A)) / 255);
    }
    C->Draw(R.left, R.top, &Over);
}

// Draws the funnel first, then the two view handles and last the view window, which covers the
// funnel's upper part because the funnel starts at the window's top.
void TKVDMultyTrim::DrawZoomArea(TBitmap* B)
{
    TCanvas* C = B->Canvas();
    const TKVDMultyTrimSkinData* Record = DrawRecord();
    const TRect Funnel(FTrackRect.left, FViewWindow.top, FTrackRect.right, FZoomStrip.top);
    if (CustomDraw(mtdFunnel, 0, true, C, Funnel))
    {
        const TColor Fill = Record ? static_cast<TColor>(Record->TriangleColor) : clBtnFace;
        const TColor Border = Record ? static_cast<TColor>(Record->TriangleBorderColor) : clBtnFace;
        // The points run round the shape from the window's top left down to the zoom strip, across
        // the track's width and back up. Their order matters: the sloping sides are 0 to 1 and 2
        // to 3, and only these get a border.
        const Gdiplus::PointF Points[] = {
            {static_cast<float>(FViewWindow.left), static_cast<float>(FViewWindow.top)},
            {static_cast<float>(FTrackRect.left), static_cast<float>(FZoomStrip.top)},
            {static_cast<float>(FTrackRect.right), static_cast<float>(FZoomStrip.top)},
            {static_cast<float>(FViewWindow.right), static_cast<float>(FViewWindow.top)},
        };
        // G works on the same device context as C, so it lives only in this block and is gone
        // before C draws again.
        Gdiplus::Graphics G(C->Handle());
        G.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        Gdiplus::SolidBrush Brush(GdiColor(Fill));
        G.FillPolygon(&Brush, Points, 4);
        Gdiplus::Pen Pen(GdiColor(Border), 1);
        G.DrawLine(&Pen, Points[0], Points[1]);
        G.DrawLine(&Pen, Points[2], Points[3]);
    }
    // Both ends are measured in the main strip, since the window marks there the part that the
    // zoom strip enlarges.
    const int Start = PixelOf(FStartView, true, true, false), End = PixelOf(FEndView, true, true, false);
    if (Record)
    {
        const TspSkinPicture* Picture = SkinData()->Picture(Record->PictureIndex);
        const RECT& L = Record->ZoomRectLeft;
        const RECT& R = Record->ZoomRectRight;
        // Both handles are centred on YForChangeZoomArea and lie outside the view: the left one
        // ends at Start and the right one begins at End.
        const int LTop = Record->YForChangeZoomArea - skin_draw::RectHeight(L) / 2;
        const int RTop = Record->YForChangeZoomArea - skin_draw::RectHeight(R) / 2;
        if (CustomDraw(mtdViewStart, 0, true, C,
                       TRect(Start - skin_draw::RectWidth(L), LTop, Start, LTop + skin_draw::RectHeight(L))) &&
            Picture)
            DrawKeyed(C, *Picture, L, Start - skin_draw::RectWidth(L), LTop, Record->TransparentColor);
        if (CustomDraw(mtdViewEnd, 0, true, C,
                       TRect(End, RTop, End + skin_draw::RectWidth(R), RTop + skin_draw::RectHeight(R))) &&
            Picture)
            DrawKeyed(C, *Picture, R, End, RTop, Record->TransparentColor);
        // The size test keeps NinePartPiece from fitting a picture to an empty window, which
        // happens when both ends of the view fall on one pixel.
        if (CustomDraw(mtdViewWindow, 0, true, C, FViewWindow) && Picture &&
            !skin_draw::IsEmptyRect(Record->ZoomMoveRect) && FViewWindow.Width() > 0 && FViewWindow.Height() > 0)
        {
            TspSkinPicture Piece = NinePartPiece(*Picture, Record->ZoomMoveRect, Record->ClZMRect, Record->LTZMPoint,
                                                 Record->RTZMPoint, Record->LBZMPoint, Record->RBZMPoint,
                                                 FViewWindow.Width(), FViewWindow.Height());
            KeyOut(Piece, Record->TransparentColor);
            skin_draw::DrawPicture(C, FViewWindow, Piece);
        }
        return;
    }
    const int W = ButtonWidth(), H = FMainStrip.Height();
    const bool HasSkin = SkinData() && !SkinData()->Empty();
    const TColor Face = HasSkin ? static_cast<TColor>(SkinData()->SkinColors().cBtnFace) : clBtnFace;
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Face);
    C->Pen()->SetColor(Face);
    // These handles are the boundary flaps turned upside down: the slant runs from the exact edge
    // at the top out to half a button's width at mid-height, and the lower half is straight.
    if (CustomDraw(mtdViewStart, 0, true, C, TRect(Start - W / 2, 0, Start, H)))
        C->Polygon({TPoint(Start, 0), TPoint(Start - W / 2, H / 2), TPoint(Start - W / 2, H), TPoint(Start, H)});
    if (CustomDraw(mtdViewEnd, 0, true, C, TRect(End, 0, End + W / 2, H)))
        C->Polygon({TPoint(End, 0), TPoint(End + W / 2, H / 2), TPoint(End + W / 2, H), TPoint(End, H)});
    if (CustomDraw(mtdViewWindow, 0, true, C, FViewWindow))
        C->FillRect(FViewWindow);
}
