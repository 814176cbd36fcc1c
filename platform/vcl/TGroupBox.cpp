/*
 * Draws an etched frame with a caption set into its top edge, and keeps child controls inside it.
 * Paint and AlignControls both rely on CaptionHeight, so the frame and the layout follow the font
 * together.
 */
#include "vcl/TGroupBox.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"

TGroupBox::TGroupBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle(
        TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csOpaque});
    SetBounds(0, 0, 185, 105);
    SetParentColor(true);
}

int TGroupBox::CaptionHeight() const
{
    // Measures a fixed "0", so the height doesn't depend on the caption and an empty one still
    // reserves its line.
    return vcl_stdctrls::MeasureText(Font(), "0", TTextFormat{tfSingleLine}).cy;
}

void TGroupBox::AlignControls(TControl* AControl, TRect& Rect)
{
    // With a caption height of 13, a 185 by 105 client area leaves (2, 15, 183, 103) for the
    // children.
    Rect = TRect(Rect.left + 2, Rect.top + CaptionHeight() + 2, Rect.right - 2, Rect.bottom - 2);
    TCustomControl::AlignControls(AControl, Rect);
}

void TGroupBox::Paint()
{
    TCanvas* C = Canvas();
    vcl_stdctrls::PrepareCanvas(C, this, Color());
    const int H = CaptionHeight();
    // The top line runs through the middle of the caption's height. The light frame, one pixel
    // further right and down, gives the etched look.
    TRect Frame(0, H / 2, Width() - 1, Height() - 1);
    Frame3D(C, Frame, clBtnShadow, clBtnShadow, 1);
    TRect Light(1, H / 2 + 1, Width(), Height());
    Frame3D(C, Light, clBtnHighlight, clBtnHighlight, 1);
    const String Text = Caption();
    if (Text.empty())
        return;
    const TSize Size = C->TextExtent(Text);
    TRect R(8, 0, 8 + Size.cx + 4, H);
    // Clears the frame line behind the caption, with 2 pixels to spare on each side of the text.
    C->FillRect(R);
    C->Brush()->SetStyle(bsClear);
    C->Font()->SetColor(vcl_stdctrls::TextColor(this));
    C->TextOut(10, 0, Text);
}
