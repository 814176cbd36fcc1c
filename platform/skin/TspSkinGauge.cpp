/*
 * Keeps a value within its limits and draws it as the filled part of a bar, with or without a
 * skin. The setters correct the value and ask for a repaint. Both image methods then get the bar
 * from FilledRect and the text from DrawPercent, so the two looks show the same progress.
 */
#include "skin/TspSkinGauge.h"

#include "skin/SkinDraw.h"
#include "skin/SkinImage.h"
#include "skin/TspDataSkinGaugeControl.h"
#include "skin/TspSkinData.h"
#include "vcl/TBitmap.h"
#include "vcl/TCanvas.h"
#include "vcl/TFont.h"

#include <algorithm>

TspSkinGauge::TspSkinGauge(TComponent* AOwner) : TspSkinCustomControl(AOwner)
{
    FSkinDataName = "gauge";
    SetBounds(0, 0, 100, 16);
}

bool TspSkinGauge::IsRecordOfKind(const TspDataSkinControl* Record) const
{
    return dynamic_cast<const TspDataSkinGaugeControl*>(Record) != nullptr;
}

void TspSkinGauge::SetMinValue(int Value)
{
    FMinValue = Value;
    // A minimum above the maximum takes the maximum along, because std::clamp in SetValue needs
    // ordered limits: 150 set on 0..100 gives 150..150 and the value 150.
    FMaxValue = std::max(FMaxValue, FMinValue);
    SetValue(FValue);
    // SetValue returns early when the value stays the same, but the filled share has still changed
    // with the range.
    Invalidate();
}

void TspSkinGauge::SetMaxValue(int Value)
{
    FMaxValue = std::max(Value, FMinValue);
    SetValue(FValue);
    Invalidate();
}

void TspSkinGauge::SetValue(int Value)
{
    Value = std::clamp(Value, FMinValue, FMaxValue);
    if (Value == FValue)
        return;
    FValue = Value;
    Invalidate();
}

void TspSkinGauge::SetShowPercent(bool Value)
{
    FShowPercent = Value;
    Invalidate();
}

void TspSkinGauge::SetVertical(bool Value)
{
    FVertical = Value;
    Invalidate();
}

int TspSkinGauge::Percent() const
{
    if (FMaxValue <= FMinValue)
        return 0;
    // The division drops the fraction, so 199 of 0..200 gives 99, and 100 appears only at the
    // maximum.
    return static_cast<int>(static_cast<long long>(FValue - FMinValue) * 100 / (FMaxValue - FMinValue));
}

TRect TspSkinGauge::FilledRect(const TRect& Area, bool Vert) const
{
    // Equal limits would divide by zero; with 1 instead, the value equals the minimum and nothing
    // is filled.
    const long long Range = std::max(1, FMaxValue - FMinValue);
    if (Vert)
    {
        const int H = static_cast<int>(Area.Height() * static_cast<long long>(FValue - FMinValue) / Range);
        // Vertical bars grow upwards from the bottom edge: 30 of 0..100 in an area 50 high fills
        // the lowest 15 pixels.
        return TRect(Area.left, Area.bottom - H, Area.right, Area.bottom);
    }
    const int W = static_cast<int>(Area.Width() * static_cast<long long>(FValue - FMinValue) / Range);
    return TRect(Area.left, Area.top, Area.left + W, Area.bottom);
}

void TspSkinGauge::DrawPercent(TCanvas* Canvas)
{
    if (!FShowPercent)
        return;
    Canvas->Brush()->SetStyle(bsClear);
    TRect R(0, 0, Width(), Height());
    Canvas->TextRect(R, std::to_string(Percent()) + "%", TTextFormat{tfSingleLine, tfVerticalCenter, tfCenter});
}

void TspSkinGauge::CreateControlDefaultImage(TBitmap* B)
{
    TCanvas* C = B->Canvas();
    C->Brush()->SetColor(clWindow);
    C->FillRect(TRect(0, 0, B->Width(), B->Height()));
    C->Brush()->SetColor(clHighlight);
    C->FillRect(FilledRect(TRect(1, 1, B->Width() - 1, B->Height() - 1), FVertical));
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(TRect(0, 0, B->Width(), B->Height()));
    C->SetFont(DefaultFont());
    DrawPercent(C);
}

void TspSkinGauge::CreateControlSkinImage(TBitmap* B)
{
    const auto* Record = SkinRecordAs<TspDataSkinGaugeControl>();
    FillBackground(B);
    DrawSkinRectImage(B, *Record, Record->SkinRect, 0, 0, B->Width(), B->Height());
    const TspSkinPicture* Picture = SkinData()->Picture(Record->PictureIndex);
    const bool Vert = FVertical || Record->Vertical;
    // The progress area keeps its distances from the gauge's edges as the gauge grows.
    const int W = skin_draw::RectWidth(Record->SkinRect), H = skin_draw::RectHeight(Record->SkinRect);
    // With a SkinRect 100 wide and a ProgressArea ending at 96, a gauge 150 wide ends its area at
    // 150 - (100 - 96) = 146.
    const TRect Area = skin_draw::IsEmptyRect(Record->ProgressArea)
                           ? TRect(0, 0, B->Width(), B->Height())
                           : TRect(Record->ProgressArea.left, Record->ProgressArea.top,
                                   B->Width() - (W - Record->ProgressArea.right),
                                   B->Height() - (H - Record->ProgressArea.bottom));
    const TRect Filled = FilledRect(Area, Vert);
    if (Picture && !skin_draw::IsEmptyRect(Record->ProgressRect) && Filled.Width() > 0 && Filled.Height() > 0)
    {
        TspSkinPicture Part(Filled.Width(), Filled.Height());
        // Across the bar the picture is always stretched; ProgressStretch decides only the
        // direction in which the bar grows.
        FitSkinPicturePart(Part, RECT{0, 0, Part.Width(), Part.Height()}, *Picture, Record->ProgressRect,
                           Record->ProgressStretch || Vert, Record->ProgressStretch || !Vert);
        skin_draw::DrawPicture(B->Canvas(), Filled, Part);
    }
    ApplyCaptionFont(B->Canvas(), Record->FontName, Record->FontHeight, Record->FontStyle, Record->FontColor);
    DrawPercent(B->Canvas());
}
