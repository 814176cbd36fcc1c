#pragma once
// A window-less gauge: a bar (or the text alone) showing Progress between MinValue and MaxValue,
// with the percentage written across it when ShowText: in the back colour over the done part of a
// bar and in the fore colour over the rest.

#include "vcl/StdCtrlsTypes.h"
#include "vcl/TGraphicControl.h"

class TGauge : public TGraphicControl
{
public:
    explicit TGauge(TComponent* AOwner);

    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Progress() const { return FProgress; }
    void SetProgress(int Value);
    void AddProgress(int Value) { SetProgress(FProgress + Value); }
    // Progress as a whole percentage of the range.
    int PercentDone() const;
    TGaugeKind Kind() const { return FKind; }
    void SetKind(TGaugeKind Value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);
    TColor ForeColor() const { return FForeColor; }
    void SetForeColor(TColor Value);
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor Value);

protected:
    void Paint() override;

private:
    int FMinValue = 0;
    int FMaxValue = 100;
    int FProgress = 0;
    TGaugeKind FKind = gkHorizontalBar;
    bool FShowText = true;
    TColor FForeColor = clBlack;
    TColor FBackColor = clWhite;
};
