#pragma once
// Kind "boundlessslider": the marquee bar's moving thumb and the area it runs in.

#include "skin/TspDataSkinCustomControl.h"

class TKVDBoundlessSliderSkinData : public TspDataSkinCustomControl
{
public:
    explicit TKVDBoundlessSliderSkinData(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    RECT ThumbRect{};
    POINT ThumbLT{};
    POINT ThumbRB{};
    RECT ProgressArea{};
};
