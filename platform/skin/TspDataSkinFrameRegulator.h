#pragma once
// Kind "frameregulator": a knob drawn from a strip of "framescount" frames.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinFrameRegulator : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinFrameRegulator(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT FramesRect{};
    int FramesCount = 1;
    bool FramesVertical = false;
};
