/*
 * Draws a text and keeps the label's bounds fitted to it. Changes of caption, font, wrapping or
 * auto-size lead to AdjustBounds, which measures the text and calls SetBounds. Measuring and
 * painting share the flags from TextFormat, so that the size matches what is drawn. FAdjusting
 * marks the label's own resize and stops SetBounds from starting another one.
 */
#include "vcl/TLabel.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetControlStyle(TControlStyle(ControlStyle()) << csReplicatable);
    SetBounds(0, 0, 65, 17);
    SetParentColor(true);
    AdjustBounds();
}

void TLabel::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    Invalidate();
}

void TLabel::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    AdjustBounds();
}

void TLabel::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetLayout(TTextLayout Value)
{
    FLayout = Value;
    Invalidate();
}

void TLabel::SetTransparent(bool Value)
{
    // csOpaque promises that the control covers its whole rectangle, which holds only while Paint
    // fills the background.
    FTransparent = Value;
    if (Value)
        SetControlStyle(TControlStyle(ControlStyle()) >> csOpaque);
    else
        SetControlStyle(TControlStyle(ControlStyle()) << csOpaque);
    Invalidate();
}

void TLabel::SetEllipsisPosition(TEllipsisPosition Value)
{
    FEllipsisPosition = Value;
    // An ellipsis only makes sense at a fixed width.
    if (Value != epNone)
        FAutoSize = false;
    Invalidate();
}

TTextFormat TLabel::TextFormat() const
{
    // tfNoPrefix draws an ampersand as it stands instead of underlining the next character.
    TTextFormat Format{tfNoPrefix};
    Format << (FAlignment == taCenter ? tfCenter : FAlignment == taRightJustify ? tfRight : tfLeft);
    if (FWordWrap)
        Format << tfWordBreak;
    else
        Format << tfSingleLine;
    switch (FEllipsisPosition)
    {
    case epPathEllipsis:
        Format << tfPathEllipsis;
        break;
    case epEndEllipsis:
        Format << tfEndEllipsis;
        break;
    case epWordEllipsis:
        Format << tfWordEllipsis;
        break;
    case epNone:
        break;
    }
    return Format;
}

void TLabel::AdjustBounds()
{
    if (!FAutoSize || FAdjusting)
        return;
    const TSize Size = vcl_stdctrls::MeasureText(Font(), Caption(), TextFormat(), FWordWrap ? Width() : 0);
    // The edge or centre that the text is aligned to stays in place. At Left 100, shrinking from
    // width 65 to 40 moves Left to 125 when right-justified and to 112 when centred.
    int NewLeft = Left();
    const int NewWidth = FWordWrap ? Width() : Size.cx;
    if (FAlignment == taRightJustify)
        NewLeft = Left() + Width() - NewWidth;
    else if (FAlignment == taCenter)
        NewLeft = Left() + (Width() - NewWidth) / 2;
    FAdjusting = true;
    SetBounds(NewLeft, Top(), NewWidth, Size.cy);
    FAdjusting = false;
}

void TLabel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    TGraphicControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    // A word-wrapped label keeps its width and takes the height of its lines.
    if (FWordWrap && FAutoSize && !FAdjusting)
        AdjustBounds();
}

void TLabel::CMTextChanged(TMessage& Message)
{
    TGraphicControl::CMTextChanged(Message);
    AdjustBounds();
}

void TLabel::CMFontChanged(TMessage& Message)
{
    TGraphicControl::CMFontChanged(Message);
    AdjustBounds();
}

void TLabel::Paint()
{
    TCanvas* C = Canvas();
    vcl_stdctrls::PrepareCanvas(C, this, Color());
    TRect R = ClientRect();
    if (!FTransparent)
        C->FillRect(R);
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(vcl_stdctrls::TextColor(this));
    const TTextFormat Format = TextFormat();
    if (FLayout != tlTop)
    {
        const TSize Size = vcl_stdctrls::MeasureText(Font(), Caption(), Format, FWordWrap ? R.Width() : 0);
        // In a height of 50, a text 20 high starts at 15 when centred and at 30 at the bottom.
        // Text taller than the label gives a negative offset, which is dropped so that its
        // beginning stays visible.
        const int Offset = FLayout == tlCenter ? (R.Height() - Size.cy) / 2 : R.Height() - Size.cy;
        R.top += Offset > 0 ? Offset : 0;
    }
    C->TextRect(R, Caption(), Format);
}
