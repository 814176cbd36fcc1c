#pragma once
// Kind "gauge": a progress bar: the frame ("skinrect"), the area the progress fills and the picture
// of the progress, stretched or tiled along the bar, and the font of the percentage text.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinGaugeControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinGaugeControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT ProgressArea{};
    RECT ProgressRect{};
    bool ProgressStretch = false;
    bool Vertical = false;
    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
};
