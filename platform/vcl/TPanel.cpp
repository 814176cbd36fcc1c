/*
 * Draws a container framed by an outer bevel, a border and an inner bevel, with a one-line caption
 * in what remains. FrameSize adds up the same three parts that Paint draws, and AlignControls
 * insets the children by that sum. Setters that affect the frame therefore realign as well as
 * repaint, while the alignment of the caption needs only a repaint.
 */
#include "vcl/TPanel.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle(
        TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks});
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
}

void TPanel::SetBevelOuter(TBevelCut Value)
{
    FBevelOuter = Value;
    Realign();
    Invalidate();
}

void TPanel::SetBevelInner(TBevelCut Value)
{
    FBevelInner = Value;
    Realign();
    Invalidate();
}

void TPanel::SetBevelWidth(int Value)
{
    // A bevel is removed with bvNone, not with a width of zero.
    FBevelWidth = Value < 1 ? 1 : Value;
    Realign();
    Invalidate();
}

void TPanel::SetBorderWidth(int Value)
{
    FBorderWidth = Value < 0 ? 0 : Value;
    Realign();
    Invalidate();
}

void TPanel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}

int TPanel::FrameSize() const
{
    // With a border of 3 and a bevel width of 2, one bevel gives 5 and two give 7.
    int Size = FBorderWidth;
    if (FBevelOuter != bvNone)
        Size += FBevelWidth;
    if (FBevelInner != bvNone)
        Size += FBevelWidth;
    return Size;
}

void TPanel::AlignControls(TControl* AControl, TRect& Rect)
{
    const int Size = FrameSize();
    Rect = TRect(Rect.left + Size, Rect.top + Size, Rect.right - Size, Rect.bottom - Size);
    TCustomControl::AlignControls(AControl, Rect);
}

void TPanel::Paint()
{
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    // Each call shrinks R, so the next part is drawn inside it. bvSpace uses the panel's own
    // colour: it takes up room but shows no edge.
    auto Bevel = [&](TBevelCut Cut) {
        if (Cut == bvNone)
            return;
        if (Cut == bvSpace)
        {
            Frame3D(C, R, Color(), Color(), FBevelWidth);
            return;
        }
        const bool Raised = Cut == bvRaised;
        Frame3D(C, R, Raised ? clBtnHighlight : clBtnShadow, Raised ? clBtnShadow : clBtnHighlight, FBevelWidth);
    };
    Bevel(FBevelOuter);
    Frame3D(C, R, Color(), Color(), FBorderWidth);
    Bevel(FBevelInner);
    vcl_stdctrls::PrepareCanvas(C, this, Color());
    C->FillRect(R);
    const String Text = Caption();
    if (Text.empty())
        return;
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(vcl_stdctrls::TextColor(this));
    TTextFormat Format{tfSingleLine, tfVerticalCenter};
    Format << (FAlignment == taCenter ? tfCenter : FAlignment == taRightJustify ? tfRight : tfLeft);
    C->TextRect(R, Text, Format);
}
