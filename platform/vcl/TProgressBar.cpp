/*
 * Keeps Position between Min and Max whichever of the three is set, and paints the share reached
 * from the left or from the bottom.
 */
#include "vcl/TProgressBar.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/TCanvas.h"

#include <algorithm>

TProgressBar::TProgressBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 150, 17);
    SetColor(clBtnFace);
}

void TProgressBar::SetMin(int Value)
{
    FMin = Value;
    // Raising Min above Max takes Max along: std::clamp in SetPosition needs a lower bound that
    // does not exceed the upper.
    FMax = std::max(FMax, FMin);
    SetPosition(FPosition);
    Invalidate();
}

void TProgressBar::SetMax(int Value)
{
    FMax = Value;
    FMin = std::min(FMin, FMax);
    SetPosition(FPosition);
    Invalidate();
}

void TProgressBar::SetPosition(int Value)
{
    FPosition = std::clamp(Value, FMin, FMax);
    Invalidate();
}

void TProgressBar::SetOrientation(TProgressBarOrientation Value)
{
    FOrientation = Value;
    Invalidate();
}

void TProgressBar::Paint()
{
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    vcl_stdctrls::DrawSunkenBox(C, R, Color());
    // At least 1, so equal Min and Max give an empty bar and no division by zero.
    const int Range = std::max(1, FMax - FMin);
    TRect Bar = R;
    // Widened because size times position can exceed an int; position 30 of 0 to 100 in 146 pixels
    // fills 43.
    if (FOrientation == pbHorizontal)
        Bar.right = R.left + static_cast<int>(static_cast<long long>(R.Width()) * (FPosition - FMin) / Range);
    else
        Bar.top = R.bottom - static_cast<int>(static_cast<long long>(R.Height()) * (FPosition - FMin) / Range);
    if (Bar.IsEmpty())
        return;
    C->Brush()->SetColor(clHighlight);
    C->FillRect(Bar);
}
