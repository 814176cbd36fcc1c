#pragma once
// Kind "label": a text drawn on a skinned background, with its font.

#include "skin/TspDataSkinCustomControl.h"

class TspDataSkinLabelControl : public TspDataSkinCustomControl
{
public:
    explicit TspDataSkinLabelControl(const String& AIDName);

    void LoadFromFile(TCustomIniFile* IniFile) override;
    void SaveToFile(TCustomIniFile* IniFile) override;

    String FontName = "Arial";
    int FontHeight = 14;
    TspFontStyles FontStyle{};
    int FontColor = 0;
    int ActiveFontColor = 0;
};
