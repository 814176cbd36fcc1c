/*
 * Draws a progress value as a framed bar, as a percentage text, or both. The setters keep
 * FMinValue <= FProgress <= FMaxValue and invalidate the control, and Paint derives the bar's
 * length and the text from these three values.
 */
#include "vcl/TGauge.h"

#include "vcl/StdCtrlsDraw.h"
#include "vcl/SysUtilsConvert.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"

#include <algorithm>

TGauge::TGauge(TComponent* AOwner) : TGraphicControl(AOwner)
{
    // Paint fills the whole client area, so the control can declare itself opaque.
    SetControlStyle(TControlStyle(ControlStyle()) << csOpaque);
    SetBounds(0, 0, 100, 100);
}

void TGauge::SetMinValue(int Value)
{
    FMinValue = Value;
    // Raises the maximum when the new minimum passes it, since std::clamp in SetProgress needs min
    // <= max. With 0..100, a minimum of 150 gives 150..150 and progress 150.
    FMaxValue = std::max(FMaxValue, Value);
    SetProgress(FProgress);
    Invalidate();
}

void TGauge::SetMaxValue(int Value)
{
    FMaxValue = Value;
    // Mirrors SetMinValue: a maximum below the minimum pulls the minimum down with it.
    FMinValue = std::min(FMinValue, Value);
    SetProgress(FProgress);
    Invalidate();
}

void TGauge::SetProgress(int Value)
{
    Value = std::clamp(Value, FMinValue, FMaxValue);
    if (Value == FProgress)
        return;
    FProgress = Value;
    Invalidate();
}

int TGauge::PercentDone() const
{
    const int Range = FMaxValue - FMinValue;
    if (Range <= 0)
        return 0;
    // Multiplies in long long so that the factor 100 can't overflow an int, then rounds down: 2 of
    // 0..3 gives 200 / 3 = 66.
    return static_cast<int>(static_cast<long long>(FProgress - FMinValue) * 100 / Range);
}

void TGauge::SetKind(TGaugeKind Value)
{
    FKind = Value;
    Invalidate();
}

void TGauge::SetShowText(bool Value)
{
    FShowText = Value;
    Invalidate();
}

void TGauge::SetForeColor(TColor Value)
{
    FForeColor = Value;
    Invalidate();
}

void TGauge::SetBackColor(TColor Value)
{
    FBackColor = Value;
    Invalidate();
}

void TGauge::Paint()
{
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBlack);
    C->FrameRect(R);
    R = TRect(R.left + 1, R.top + 1, R.right - 1, R.bottom - 1);
    C->Brush()->SetColor(FBackColor);
    C->FillRect(R);
    // At least 1, so an empty range doesn't divide by zero; Done is then 0 and the bar is empty.
    const int Range = std::max(1, FMaxValue - FMinValue);
    const long long Done = FProgress - FMinValue;
    TRect Bar = R;
    // A gauge 100 wide has an inner width of 98, so at 50 of 0..100 the bar is 98 * 50 / 100 = 49
    // pixels wide. The vertical bar grows upwards from the bottom.
    if (FKind == gkHorizontalBar)
        Bar.right = R.left + static_cast<int>(R.Width() * Done / Range);
    else if (FKind == gkVerticalBar)
        Bar.top = R.bottom - static_cast<int>(R.Height() * Done / Range);
    else
        Bar = TRect();
    if (!Bar.IsEmpty())
    {
        C->Brush()->SetColor(FForeColor);
        C->FillRect(Bar);
    }
    if (!FShowText)
        return;
    // The colour changes below act on the canvas's copy of the font and leave the control's own
    // Font alone.
    C->Font()->Assign(Font());
    C->Brush()->SetStyle(bsClear);
    const String Text = IntToStr(PercentDone()) + "%";
    if (FKind == gkText)
    {
        C->TextRect(R, Text, TTextFormat{tfSingleLine, tfCenter, tfVerticalCenter});
        return;
    }
    // Over the done part the text takes the back colour, over the rest the fore colour: it reads
    // wherever the bar ends.
    const TSize Size = C->TextExtent(Text);
    // Both TextRect calls use this one position, each clipped to its own rectangle, so the two
    // coloured parts join into a single text.
    const int X = (R.left + R.right - Size.cx) / 2;
    const int Y = (R.top + R.bottom - Size.cy) / 2;
    // With an empty bar, Rest is the whole inner area.
    const TRect Rest = FKind == gkHorizontalBar ? TRect(Bar.IsEmpty() ? R.left : Bar.right, R.top, R.right, R.bottom)
                                                : TRect(R.left, R.top, R.right, Bar.IsEmpty() ? R.bottom : Bar.top);
    if (!Bar.IsEmpty())
    {
        C->Font()->SetColor(FBackColor);
        C->TextRect(Bar, X, Y, Text);
    }
    if (!Rest.IsEmpty())
    {
        C->Font()->SetColor(FForeColor);
        C->TextRect(Rest, X, Y, Text);
    }
}
