/*
 * Draws a bevel with a pair of system colours that swap places between the lowered and the raised
 * style; the setters store a value and invalidate, and Paint chooses the lines for the shape.
 */
#include "vcl/TBevel.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner)
{
    SetControlStyle(TControlStyle(ControlStyle()) << csReplicatable);
    SetBounds(0, 0, 50, 50);
}

void TBevel::SetShape(TBevelShape Value)
{
    FShape = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value)
{
    FStyle = Value;
    Invalidate();
}

void TBevel::GetBevelColors(TColor& Dark, TColor& Light) const
{
    Dark = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
    Light = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
}

void TBevel::Paint()
{
    TCanvas* C = Canvas();
    TColor Dark = clBtnShadow, Light = clBtnHighlight;
    GetBevelColors(Dark, Light);
    const int W = Width(), H = Height();
    C->Pen()->SetWidth(1);
    C->Pen()->SetStyle(psSolid);
    auto Line = [C](TColor Color, int X1, int Y1, int X2, int Y2) {
        C->Pen()->SetColor(Color);
        C->MoveTo(X1, Y1);
        C->LineTo(X2, Y2);
    };
    TRect R(0, 0, W, H);
    switch (FShape)
    {
    case bsBox:
        Frame3D(C, R, Dark, Light, 1);
        break;
    case bsFrame:
    {
        // Two one-colour frames, shifted by one pixel, make a groove: at 50 x 50 the dark one uses
        // the rectangle 0 to 49 and the light one 1 to 50, drawn second so that it wins where they
        // cross.
        TRect Outer(0, 0, W - 1, H - 1);
        Frame3D(C, Outer, Dark, Dark, 1);
        TRect Inner(1, 1, W, H);
        Frame3D(C, Inner, Light, Light, 1);
        break;
    }
    case bsTopLine:
        // LineTo leaves out its end point, so ending at W still colours the last column, W - 1.
        Line(Dark, 0, 0, W, 0);
        Line(Light, 0, 1, W, 1);
        break;
    case bsBottomLine:
        // At a height of 50 the pair takes rows 48 and 49.
        Line(Dark, 0, H - 2, W, H - 2);
        Line(Light, 0, H - 1, W, H - 1);
        break;
    case bsLeftLine:
        Line(Dark, 0, 0, 0, H);
        Line(Light, 1, 0, 1, H);
        break;
    case bsRightLine:
        Line(Dark, W - 2, 0, W - 2, H);
        Line(Light, W - 1, 0, W - 1, H);
        break;
    case bsSpacer:
        break;
    }
}
