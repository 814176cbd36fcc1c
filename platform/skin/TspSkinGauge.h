#pragma once
// A skinned progress bar: the "gauge" record gives the frame, the area the progress fills (it
// grows with the gauge as the client part does) and the progress picture, stretched or tiled
// along the filled part; the percentage is written in the middle when ShowPercent is set.
// Value is kept within MinValue..MaxValue.

#include "skin/TspSkinCustomControl.h"

class TspSkinGauge : public TspSkinCustomControl
{
public:
    explicit TspSkinGauge(TComponent* AOwner);

    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Value() const { return FValue; }
    void SetValue(int Value);
    bool ShowPercent() const { return FShowPercent; }
    void SetShowPercent(bool Value);
    bool Vertical() const { return FVertical; }
    void SetVertical(bool Value);
    // Done part, 0..100.
    int Percent() const;

protected:
    bool IsRecordOfKind(const TspDataSkinControl* Record) const override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;

private:
    // The filled part of Area.
    TRect FilledRect(const TRect& Area, bool Vert) const;
    void DrawPercent(TCanvas* Canvas);

    int FMinValue = 0;
    int FMaxValue = 100;
    int FValue = 0;
    bool FShowPercent = false;
    bool FVertical = false;
};
