#pragma once
// Kind "framegauge": a gauge drawn from a strip of "framescount" frames.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinFrameGaugeControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinFrameGaugeControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT FramesRect{};
    int FramesCount = 1;
    bool FramesVertical = false;
};
