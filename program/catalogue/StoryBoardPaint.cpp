// The storyboard's painting: the cells in their four looks (from the skin record's strips, or
// frames in system colours without one), letterboxed pictures with badges, frame texts,
// captions, and the transition boxes with their composed previews.

#include "catalogue/StoryBoard.h"

#include "catalogue/TGellow3.h"
#include "controls/Drawfunction3.h"
#include "controls/TKVDStoryBoardSkinData.h"
#include "skin/SkinDraw.h"
#include "skin/TspSkinScrollBar.h"
#include "utils/QELUTILSGraphics.h"
#include "utils/VS3.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"
#include "vcl/TStringList.h"

#include <algorithm>

namespace
{
// The values double as column numbers in the prepared strips: CenerateSkinBitmap renders look k
// into column k and DrawItem copies from column Look. A new or reordered look must be changed in
// both places, along with the strips' width of four cells.
enum TLook
{
    lkNormal = 0,
    lkHover = 1,
    lkSelected = 2,
    lkDisabled = 3,
};

// One look of a skin part: its rectangle in the skin picture and the two corners of its content
// area, both measured from that rectangle's left top.
struct TLookRect
{
    RECT Rect;
    POINT LT;
    POINT RB;
};

// Any value without a case of its own, lkNormal included, gets the normal look; TransLook and
// CaptionLook do the same.
TLookRect FrameLook(const TKVDStoryBoardSkinData& R, int Look)
{
    switch (Look)
    {
    case lkHover:
        return {R.ActFrameRect, R.ActFrameLTPoint, R.ActFrameRBPoint};
    case lkSelected:
        return {R.SelFrameRect, R.SelFrameLTPoint, R.SelFrameRBPoint};
    case lkDisabled:
        return {R.DisFrameRect, R.DisFrameLTPoint, R.DisFrameRBPoint};
    }
    return {R.FrameRect, R.FrameLTPoint, R.FrameRBPoint};
}

TLookRect TransLook(const TKVDStoryBoardSkinData& R, int Look)
{
    switch (Look)
    {
    case lkHover:
        return {R.ActTransRect, R.ActTransLTPoint, R.ActTransRBPoint};
    case lkSelected:
        return {R.SelTransRect, R.SelTransLTPoint, R.SelTransRBPoint};
    case lkDisabled:
        return {R.DisTransRect, R.DisTransLTPoint, R.DisTransRBPoint};
    }
    return {R.TransRect, R.TransLTPoint, R.TransRBPoint};
}

TLookRect CaptionLook(const TKVDStoryBoardSkinData& R, int Look)
{
    switch (Look)
    {
    case lkHover:
        return {R.ActCaptionRect, R.ActCaptionLTPoint, R.ActCaptionRBPoint};
    case lkSelected:
        return {R.SelCaptionRect, R.SelCaptionLTPoint, R.SelCaptionRBPoint};
    case lkDisabled:
        return {R.DisCaptionRect, R.DisCaptionLTPoint, R.DisCaptionRBPoint};
    }
    return {R.CaptionRect, R.CaptionLTPoint, R.CaptionRBPoint};
}

int RectWidth(const RECT& R)
{
    return R.right - R.left;
}

int RectHeight(const RECT& R)
{
    return R.bottom - R.top;
}

// The content rectangle of a look drawn at R.
TRect LookContent(const TRect& R, const TLookRect& Look)
{
    // The borders keep their source size however large R is. For a look 50 wide with RB.x 46, the
    // right border is 4, so a cell ending at 200 has its content end at 200 + 46 - 50 = 196.
    return TRect(R.left + Look.LT.x, R.top + Look.LT.y, R.right + Look.RB.x - RectWidth(Look.Rect),
                 R.bottom + Look.RB.y - RectHeight(Look.Rect));
}

void SetSkinFont(TFont* Font, const String& Name, TspFontStyles Style, int Color, int Height)
{
    skin_draw::AssignSkinFont(Font, Name, Height, Style, Color);
}
} // namespace

bool StoryBoard::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TKVDStoryBoardSkinData*>(Record) != nullptr;
}

bool StoryBoard::IsPict(TspPngImage* Picture)
{
    return Picture && Picture->Width() > 0 && Picture->Height() > 0;
}

// Besides the inherited work this sets FCaptionHeight, on which the row height, the hit test and
// the scroll range depend, and rebuilds the picture for empty transitions, which belongs to the
// current record.
void StoryBoard::GetSkinData()
{
    TspSkinCustomControl::GetSkinData();
    FEmptyTransPicture.reset();
    const TKVDStoryBoardSkinData* Record = StoryRecord();
    if (!Record)
    {
        if (!ComponentState().Contains(csDestroying) && !ComponentState().Contains(csDesigning))
            FCaptionHeight = Canvas()->TextHeight("tyfl1q");
        return;
    }
    Canvas()->Font()->SetHeight(Record->CaptionFontHeight);
    // The sample has letters reaching above and below the line, so the height suits any caption,
    // not just the one at hand.
    int Height = Canvas()->TextHeight("tyfl1q");
    if (Record->CaptionLTPoint.y > 0)
        Height += Record->CaptionLTPoint.y;
    // Positive borders are added to the text height: text of 13, a top border of 3 and a caption
    // look 20 high with RBPoint.y 17 give 13 + 3 + 3 = 19.
    if (RectHeight(Record->CaptionRect) - Record->CaptionRBPoint.y > 0)
        Height += RectHeight(Record->CaptionRect) - Record->CaptionRBPoint.y;
    FCaptionHeight = Height;
    const int W = RectWidth(Record->EmptyTransImage), H = RectHeight(Record->EmptyTransImage);
    if (W > 0 && H > 0 && SkinData()->Picture(Record->PictureIndex))
    {
        FEmptyTransPicture = std::make_unique<TBitmap>();
        FEmptyTransPicture->SetSize(W, H);
        Drawfunction3::DrawSkinRect(SkinData()->Picture(Record->PictureIndex), FEmptyTransPicture.get(),
                                    TRect(0, 0, W, H), TRect(Record->EmptyTransImage), TPoint(0, 0), TPoint(W, H));
        FEmptyTransPicture->SetTransparentColor(Record->TransparentColor);
        FEmptyTransPicture->SetTransparent(true);
    }
}

void StoryBoard::ChangeSkinData()
{
    TspSkinCustomControl::ChangeSkinData();
    ChangeSize();
    CenerateSkinBitmap();
    if (!ScrollBarShown())
        Redraw(false);
}

// Draws one piece of the record's skin picture into Dest, with LT and RB marking its content
// corners. Without a record or skin data the bitmap is left untouched.
void StoryBoard::CreateSkinBitmap(const TRect& SkinRect, const TPoint& LT, const TPoint& RB, TBitmap* Bitmap,
                                  const TRect& Dest)
{
    const TKVDStoryBoardSkinData* Record = StoryRecord();
    if (!Record || !SkinData())
        return;
    Drawfunction3::DrawSkinRect(SkinData()->Picture(Record->PictureIndex), Bitmap, Dest, SkinRect, LT, RB);
}

// Renders the four looks of the frame and of the transition box side by side once, so that
// painting a cell is a plain copy. With frames 100 wide, the selected look (2) takes the columns
// 200 to 300. The strips depend on the cell sizes and the record; without a record both stay null.
void StoryBoard::CenerateSkinBitmap()
{
    FFrameStrip.reset();
    FTransStrip.reset();
    const TKVDStoryBoardSkinData* Record = StoryRecord();
    if (!Record)
        return;
    FFrameStrip = std::make_unique<TBitmap>();
    FFrameStrip->SetSize(4 * FFrameWidth, FFrameHeight);
    FTransStrip = std::make_unique<TBitmap>();
    FTransStrip->SetSize(4 * FTransWidth, FTransHeight);
    for (int k = 0; k < 4; ++k)
    {
        const TLookRect F = FrameLook(*Record, k);
        CreateSkinBitmap(TRect(F.Rect), TPoint(F.LT.x, F.LT.y), TPoint(F.RB.x, F.RB.y), FFrameStrip.get(),
                         TRect(k * FFrameWidth, 0, (k + 1) * FFrameWidth, FFrameHeight));
        const TLookRect T = TransLook(*Record, k);
        CreateSkinBitmap(TRect(T.Rect), TPoint(T.LT.x, T.LT.y), TPoint(T.RB.x, T.RB.y), FTransStrip.get(),
                         TRect(k * FTransWidth, 0, (k + 1) * FTransWidth, FTransHeight));
    }
}

// The inherited call paints first, because the cells are drawn over what it leaves in B.
void StoryBoard::CreateControlDefaultImage(TBitmap* B)
{
    TspSkinCustomControl::CreateControlDefaultImage(B);
    DrawInternalArea(B);
}

void StoryBoard::CreateControlSkinImage(TBitmap* B)
{
    TspSkinCustomControl::CreateControlSkinImage(B);
    DrawInternalArea(B);
}

// Walks the strip three times over: the items, the tail cell, then empty cells up to the control's
// edge. With a record the cells go into an inner bitmap the size of the skin's content area, which
// clips them so that they cannot paint over the border or the scroll bar.
void StoryBoard::DrawInternalArea(TBitmap* B)
{
    if (Width() == 0 || Height() == 0)
        return;
    // ChangeSize places the bar from the current size and ends with a redraw of its own, so this
    // pass draws no cells.
    if (FScrollBar->Left() < 0 || FScrollBar->Top() < 0)
    {
        ChangeSize();
        return;
    }
    const TKVDStoryBoardSkinData* Record = StoryRecord();
    TBitmap* Target = B;
    std::unique_ptr<TBitmap> Inner;
    TPoint L(0, 0);
    if (Record)
    {
        L = TPoint(Record->LTPoint.x, Record->LTPoint.y);
        const int SkinW = RectWidth(Record->SkinRect), SkinH = RectHeight(Record->SkinRect);
        int W = 0, H = 0;
        if (FScrollType == Vertical)
        {
            // A visible bar takes the place of the skin's right border. At width 400 with L.x 4
            // and a right border of 50 - 46 = 4, the inner width is 392; with a bar of 16 it is
            // 380.
            W = Width() - L.x - (ScrollBarShown() ? FScrollBar->Width() : SkinW - Record->RBPoint.x);
            H = Height() - (SkinH - Record->RBPoint.y) - Record->RTPoint.y;
        }
        else
        {
            H = Height() - L.y - (ScrollBarShown() ? FScrollBar->Height() : SkinH - Record->RBPoint.y);
            W = Width() - (SkinW - Record->RTPoint.x) - L.x;
        }
        if (W <= 0 || H <= 0)
            return;
        Inner = std::make_unique<TBitmap>();
        Inner->SetSize(W, H);
        Inner->Canvas()->Brush()->SetColor(Record->TransparentColor);
        // The background already in B is copied in first, since the inner bitmap later replaces
        // this whole area and the gaps between cells must show it.
        Inner->Canvas()->CopyRect(TRect(0, 0, W, H), B->Canvas(), TRect(L.x, L.y, L.x + W, L.y + H));
        Target = Inner.get();
    }
    // The cells' rectangles are the hit test's, in the control's coordinates; the inner bitmap
    // stands at (Lx, Ly), so they are drawn shifted back by that much.
    FDrawOffset = L;
    TRect Rect = SetFirstItemRect();
    // GetNextItemRect reads the row's top from FRowTop, so it has to be set before the first step.
    FRowTop = Rect.top;
    // Adding the offset brings the inner bitmap's edges back to the control's coordinates, in
    // which Rect is kept.
    const int TargetW = Target->Width() + L.x, TargetH = Target->Height() + L.y;
    for (SBItem* Item : FItems)
    {
        // DrawItem leaves the transition box in Rect, which is just what GetNextItemRect expects.
        DrawItem(Target, Item, Rect);
        Rect = GetNextItemRect(Rect);
        if (TargetW < Rect.left || TargetH < Rect.top)
            break;
    }
    if (Rect.left < TargetW && Rect.top < TargetH)
    {
        DrawItem(Target, FTailItem.get(), Rect);
        Rect = GetNextItemRect(Rect);
    }
    Target->Canvas()->Pen()->SetWidth(1);
    Target->Canvas()->Pen()->SetColor(clBtnShadow);
    // A null item draws an empty, disabled-looking cell, so the strip appears to go on to the
    // control's edge.
    while (Rect.left < Width() && Rect.top < Height())
    {
        DrawItem(Target, nullptr, Rect);
        const TRect Before = Rect;
        Rect = GetNextItemRect(Rect);
        // If a step moves neither right nor down, the loop would never end, so it stops here.
        if (Rect.left <= Before.left && Rect.top <= Before.top)
            break;
    }
    FDrawOffset = TPoint(0, 0);
    if (Inner)
        B->Canvas()->Draw(L.x, L.y, Inner.get());
}

// Draws a cell's frame, caption and transition box. On entry Rect is the frame in the control's
// coordinates, on return the transition box, whether or not anything was visible. Item may be null
// for an empty cell, or the tail item, whose transition is shown disabled and without content.
void StoryBoard::DrawItem(TBitmap* B, SBItem* Item, TRect& Rect)
{
    TCanvas* C = B->Canvas();
    const TKVDStoryBoardSkinData* Record = StoryRecord();
    const TPoint O = FDrawOffset;
    const TRect F = Rect;
    const TRect FD(F.left - O.x, F.top - O.y, F.right - O.x, F.bottom - O.y);
    const bool Tail = Item == FTailItem.get();
    const bool Focus = Focused();
    TColor PenColor = clHighlight;
    // A cell scrolled off to the left or top is skipped, but its transition box may still be in
    // view and is worked out below.
    if (F.right > 0 && F.bottom > 0)
    {
        const bool Enabled = Item && Item->Frame->Enabled();
        TRect Content;
        if (Record)
        {
            if (!FFrameStrip)
                CenerateSkinBitmap();
            int Look = lkNormal;
            // This test must come first: a null item is never enabled, so the later branches can
            // read Item->Frame. It also lets disabled win over selected, and selected over
            // hovered.
            if (!Enabled)
                Look = lkDisabled;
            else if (Item->Frame == FSelectedFrame)
                Look = lkSelected;
            else if (Item->Frame == FHoverFrame)
                Look = lkHover;
            if (FFrameStrip)
                C->CopyRect(TRect(FD.left, FD.top, FD.left + FFrameWidth, FD.top + FFrameHeight), FFrameStrip->Canvas(),
                            TRect(Look * FFrameWidth, 0, (Look + 1) * FFrameWidth, FFrameHeight));
            Content = LookContent(FD, FrameLook(*Record, Look));
        }
        else
        {
            if (Enabled)
            {
                int PenWidth = 1;
                // With FHideSelection set, the selection shows its thick pen only while the
                // control has the focus; a selected frame under the mouse then falls through to
                // the hover pen.
                if (Item->Frame == FSelectedFrame && (!FHideSelection || Focus))
                {
                    PenWidth = 2;
                    PenColor = Focus ? QELUTILS::ColorChannelsChange(clHighlight, -40) : clHighlight;
                }
                else if (Item->Frame == FHoverFrame)
                    PenWidth = 2;
                C->Pen()->SetColor(PenColor);
                C->Pen()->SetWidth(PenWidth);
                // Rectangle leaves out its right and bottom edge, and the thick pen is given one
                // pixel more on those sides.
                C->Rectangle(FD.left, FD.top, FD.right + (PenWidth == 2 ? 1 : 0), FD.bottom + (PenWidth == 2 ? 1 : 0));
                Drawfunction3::DrawFrameRect(C, PenColor, true, FD);
            }
            else
                Drawfunction3::DrawFrameRect(C, clBtnShadow, true, FD);
            C->Pen()->SetWidth(1);
            // The inset of 2 keeps the content clear of the outline, at either pen width.
            Content = TRect(FD.left + 2, FD.top + 2, FD.right - 2, FD.bottom - 2);
        }
        if (Item)
        {
            DrawFrameArea(C, Content, Item->Frame);
            // DrawFrameCaption fills a selected caption with the canvas's pen colour, so the
            // frame's colour is put back after the content has been drawn.
            C->Pen()->SetColor(PenColor);
            DrawFrameCaption(B, FD, Item->Frame);
            // The handler runs after the built-in drawing and can paint over it; the tail cell is
            // not reported to it.
            if (!Tail && OnDrawItem)
                OnDrawItem(this, Item, sbiFrame, C, Content);
        }
    }
    // This is computed from the untouched frame F and must happen before any return, as the caller
    // steps on from Rect.
    Rect = GetTransitionRect(F);
    if (Rect.right < 1 || Rect.bottom < 1)
        return;
    const TRect T(Rect.left - O.x, Rect.top - O.y, Rect.right - O.x, Rect.bottom - O.y);
    const bool Enabled = Item && Item->Transition->Enabled() && !Tail;
    TRect Content(T.left + 2, T.top + 2, T.right - 2, T.bottom - 2);
    if (Record)
    {
        int Look = lkNormal;
        if (!Enabled)
            Look = lkDisabled;
        else if (Item->Transition == FSelectedTransition)
            Look = lkSelected;
        else if (Item->Transition == FHoverTransition)
            Look = lkHover;
        if (FTransStrip)
            C->CopyRect(TRect(T.left, T.top, T.left + FTransWidth, T.top + FTransHeight), FTransStrip->Canvas(),
                        TRect(Look * FTransWidth, 0, (Look + 1) * FTransWidth, FTransHeight));
        Content = LookContent(T, TransLook(*Record, Look));
    }
    else if (Enabled)
    {
        int PenWidth = 1;
        TColor Pen = clHighlight;
        if (Item->Transition == FSelectedTransition && (!FHideSelection || Focus))
        {
            PenWidth = 2;
            Pen = Focus ? QELUTILS::ColorChannelsChange(clHighlight, -40) : clHighlight;
        }
        else if (Item->Transition == FHoverTransition)
            PenWidth = 2;
        C->Pen()->SetColor(Pen);
        C->Pen()->SetWidth(PenWidth);
        C->Rectangle(T.left, T.top, T.right + (PenWidth == 2 ? 1 : 0), T.bottom + (PenWidth == 2 ? 1 : 0));
        C->Pen()->SetWidth(1);
    }
    else
    {
        const TColor Shadow = SkinData() ? SkinData()->SkinColors().cBtnShadow : clBtnShadow;
        TRect Probe = Rect;
        // GetNextItemRect moves FRowTop when it wraps. This call is only a look ahead, so the
        // value is restored; otherwise the caller's own step would go down a second row.
        const int SavedRowTop = FRowTop;
        const TRect Next = GetNextItemRect(Probe);
        FRowTop = SavedRowTop;
        // The empty box is outlined only if another cell starts inside the control, so no box is
        // left hanging after the last visible cell.
        if (Next.left < Width() && Next.top < Height())
            Drawfunction3::DrawFrameRect(C, Shadow, true, T);
    }
    if (Item && !Tail)
    {
        DrawTransArea(C, Content, Item->Transition);
        if (OnDrawItem)
            OnDrawItem(this, Item, sbiTransition, C, Content);
    }
}

// Shows the frame's image with its badges or, when there is no image, its text. An image that
// cannot be converted leaves the area as it was, without falling back to the text.
void StoryBoard::DrawFrameArea(TCanvas* C, const TRect& Q, SBFrame* Frame)
{
    if (Frame->Image())
    {
        std::unique_ptr<TBitmap> Picture;
        if (!VS3::VideoDataToBitmap(Frame->Image(), Picture) || !Picture || Picture->Width() <= 0)
            return;
        const double A = static_cast<double>(Picture->Height()) / Picture->Width();
        const double QA = Q.Width() > 0 ? static_cast<double>(Q.Height()) / Q.Width() : 0;
        TRect Dest = Q;
        // The ratios are height by width. A 160 x 90 picture has 0.5625; in an area of 100 x 80
        // (0.8) it becomes 100 x 56 with 12 above and below. In 100 x 50 (0.5) the height limits
        // it instead, giving 88 x 50 with 6 at each side.
        if (QA >= A)
        {
            const int H = static_cast<int>(Q.Width() * A);
            Dest.top = Q.top + (Q.Height() - H) / 2;
            Dest.bottom = Dest.top + H;
        }
        else
        {
            const int W = static_cast<int>(Q.Height() / A);
            Dest.left = Q.left + (Q.Width() - W) / 2;
            Dest.right = Dest.left + W;
        }
        C->StretchDraw(Dest, Picture.get());
        // Both badges sit in the top right corner, the effect at the very edge. When there is an
        // effect, the colour correction badge moves left by that width so the two do not overlap.
        const int EffectWidth = Frame->Effect() ? FEffectImage->Width() : 0;
        if (Frame->ColorCorrection() && IsPict(FColorCorrectionImage.get()))
            C->Draw(Q.right - FColorCorrectionImage->Width() - EffectWidth, Q.top, FColorCorrectionImage.get());
        if (Frame->Effect() && IsPict(FEffectImage.get()))
            C->Draw(Q.right - FEffectImage->Width(), Q.top, FEffectImage.get());
        return;
    }
    if (Frame->Text().empty())
        return;
    // The font must be set before the text is split and measured, since both use this canvas.
    if (const TKVDStoryBoardSkinData* Record = StoryRecord())
        SetSkinFont(C->Font(), Record->TextFontName, Record->TextFontStyle, Record->TextFontColor,
                    Record->TextFontHeight);
    else
        C->Font()->SetColor(clBtnText);
    TStringList Lines;
    QELUTILS::ClipString(&Lines, Frame->Text(), C, FFrameWidth - 5, 3);
    const int H = C->TextHeight("tyfl1q");
    // The block of lines is centred as a whole: 3 lines of 13 in a height of 80 start (80 - 39) /
    // 2 = 20 below the top.
    const int Offset = (Q.Height() - Lines.Count() * H) / 2;
    // A clear brush keeps the text from painting a background over the frame; the solid style is
    // restored for later drawing on the same canvas.
    C->Brush()->SetStyle(bsClear);
    for (int k = 0; k < Lines.Count(); ++k)
    {
        TRect Band(Q.left, Q.top + Offset + k * H, Q.right, Q.top + Offset + (k + 1) * H);
        C->TextRect(Band, Lines.Strings(k), TTextFormat{tfCenter, tfSingleLine, tfNoClip, tfNoPrefix});
    }
    C->Brush()->SetStyle(bsSolid);
}

// Draws the caption 5 below the frame F, which is given in the bitmap's coordinates. The box
// behind it follows the text's width but is cut to the frame's width, so a long caption cannot run
// into the next cell.
void StoryBoard::DrawFrameCaption(TBitmap* B, const TRect& F, SBFrame* Frame)
{
    if (Frame->Caption().empty())
        return;
    TCanvas* C = B->Canvas();
    const TKVDStoryBoardSkinData* Record = StoryRecord();
    TRect Text;
    if (Record)
    {
        int Look = lkNormal;
        if (!Frame->Enabled())
            Look = lkDisabled;
        else if (Frame == FSelectedFrame)
            Look = lkSelected;
        else if (Frame == FHoverFrame)
            Look = lkHover;
        TLookRect R = CaptionLook(*Record, Look);
        // A look whose content corner lies beyond its own width cannot be laid out, so it is
        // replaced by an all-zero one: no box and no borders, just the text.
        if (RectWidth(R.Rect) - R.RB.x < 0)
            R = TLookRect{};
        SetSkinFont(C->Font(), Record->CaptionFontName, Record->CaptionFontStyle, Record->CaptionFontColor,
                    Record->CaptionFontHeight);
        const int W = C->TextWidth(Frame->Caption()), H = C->TextHeight("tyfl1q");
        // This is the left and right borders together: a look 20 wide with LT.x 4 and RB.x 16
        // gives 20 + 4 - 16 = 8.
        const int E = std::max(0, RectWidth(R.Rect) + static_cast<int>(R.LT.x) - static_cast<int>(R.RB.x));
        TRect Box((F.left + F.right - E) / 2 - W / 2 - R.LT.x, F.bottom + 5, 0,
                  F.bottom + 5 + H + R.LT.y + (RectHeight(R.Rect) - R.RB.y));
        Box.right = Box.left + W + E;
        Box.left = std::max(Box.left, F.left);
        Box.right = std::min(Box.right, F.right);
        if (RectWidth(R.Rect) > 0)
            CreateSkinBitmap(TRect(R.Rect), TPoint(R.LT.x, R.LT.y), TPoint(R.RB.x, R.RB.y), B, Box);
        // The text gets the whole frame width less the borders, not the box, and is centred in it.
        Text = TRect(F.left + R.LT.x, F.bottom + R.LT.y + 5, F.right + R.RB.x - RectWidth(R.Rect),
                     F.bottom + H + R.LT.y + 5);
    }
    else
    {
        const int W = C->TextWidth(Frame->Caption());
        const int Centre = (F.left + F.right) / 2;
        // The box leaves 2 at each side of the text, so a text 60 wide gets a box of 64 before the
        // cut to the frame.
        TRect Box(Centre - W / 2 - 2, F.bottom + 5, Centre - W / 2 - 2 + W + 4, F.bottom + FCaptionHeight + 5);
        Box.left = std::max(Box.left, F.left);
        Box.right = std::min(Box.right, F.right);
        if (Frame == FSelectedFrame)
        {
            // The pen still holds the colour DrawItem used for the frame, so frame and caption
            // match in both the focused and the unfocused state.
            C->Brush()->SetColor(C->Pen()->Color());
            C->Font()->SetColor(SkinData() ? SkinData()->SkinColors().cHighLightText : clHighlightText);
            C->Rectangle(Box);
        }
        else
            C->Font()->SetColor(clBtnText);
        Text = TRect(F.left + 1, F.bottom + 4, F.right - 1, F.bottom + FCaptionHeight + 6);
    }
    const String Clipped = QELUTILS::ClipString(Frame->Caption(), C, Text.Width());
    C->Brush()->SetStyle(bsClear);
    C->TextRect(Text, Clipped, TTextFormat{tfCenter, tfSingleLine, tfNoClip, tfNoPrefix});
    C->Brush()->SetStyle(bsSolid);
}

// The caller owns the returned reference and must release it; DrawTransArea hands it to a ComPtr
// with Attach, which adds no reference of its own. A failed conversion gives null.
IUnknown* StoryBoard::PictureVideoData(TspPngImage* Picture)
{
    TBitmap Bitmap;
    Bitmap.Assign(Picture);
    IUnknown* Frame = nullptr;
    if (!VS3::BitmapToVideoData(&Bitmap, &Frame, true, true))
        return nullptr;
    return Frame;
}

// The cases are tried in order: an empty transition shows the empty picture, a hovered one a
// preview composed for the current phase, and any other its stored picture, which is composed on
// first need.
void StoryBoard::DrawTransArea(TCanvas* C, const TRect& Q, SBTransition* Transition)
{
    // Unlike a frame's image, the preview fills Q without keeping its proportions. If the
    // conversion fails, nothing is drawn.
    auto StretchFrame = [C, &Q](IUnknown* Frame) {
        std::unique_ptr<TBitmap> Picture;
        if (VS3::VideoDataToBitmap(Frame, Picture) && Picture)
            C->StretchDraw(Q, Picture.get());
    };
    if (Transition->Type() == -1 || Transition->Duration() <= 0)
    {
        if (FEmptyTransPicture)
        {
            const int W = FEmptyTransPicture->Width(), H = FEmptyTransPicture->Height();
            // A picture smaller than the box both ways keeps its size and is centred: 16 x 16 in a
            // box of 40 x 30 is drawn at 12, 7. Otherwise it is stretched to fit.
            if (W < Q.Width() && H < Q.Height())
                C->Draw((Q.left + Q.right - W) / 2, (Q.top + Q.bottom - H) / 2, FEmptyTransPicture.get());
            else
                C->StretchDraw(Q, FEmptyTransPicture.get());
        }
        else if (IsPict(FTransImageEmpty.get()))
            C->StretchDraw(Q, FTransImageEmpty.get());
        return;
    }
    const bool Pictures = IsPict(FTransImageA.get()) && IsPict(FTransImageB.get()) && FComposer && FComposer->Exists();
    // The hovered preview depends on FPhase, so it is composed again at each paint and not stored.
    // This test comes before the stored picture, which would otherwise hide the animation.
    if (Transition == FHoverTransition && Pictures)
    {
        ComPtr<IUnknown> B, A, Result;
        B.Attach(PictureVideoData(FTransImageB.get()));
        A.Attach(PictureVideoData(FTransImageA.get()));
        if (A && B && FComposer->ComposeMedia(A, B, &Result, FPhase, Transition->Type()))
            StretchFrame(Result);
        return;
    }
    if (Transition->Picture())
    {
        StretchFrame(Transition->Picture());
        return;
    }
    if (!Pictures)
        return;
    ComPtr<IUnknown> B, A, Result;
    B.Attach(PictureVideoData(FTransImageB.get()));
    A.Attach(PictureVideoData(FTransImageA.get()));
    // On failure nothing is stored, so the next paint tries again.
    if (!A || !B || !FComposer->ComposeMedia(A, B, &Result, 0.45, Transition->Type()))
        return;
    // The still preview is kept in the transition, which spares later paints the composing. Code
    // that changes the transition's type must also drop this picture, or the old preview goes on
    // showing.
    Transition->SetPicture(Result);
    StretchFrame(Result);
}
